#pragma once
// Ending the program from inside a flow (a restore, a deletion of the user data, a change
// of area or paint type): one service, so that tests see the request instead of an exit.

#include "core/data/service_slot.h"

namespace core {

class ProgramExit {
 public:
  virtual ~ProgramExit() = default;
  virtual void Exit(int code) = 0;
};

// Flushes the standard streams and ends the process with the code.
class ProcessExit final : public ProgramExit {
 public:
  void Exit(int code) override;
};

ServiceSlot<ProgramExit>& ProgramExitService();
void EndProgram(int code);

}  // namespace core
