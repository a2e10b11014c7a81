#pragma once
// A hand-held MA-48 / MA-61 holding stored readings: a reading request "%03d%2sot\r\n"
// selects reading n (answered by a 13-byte acknowledgement), "ms\r\n" answers the selected
// reading's block. Reading n has the value readings[n - 1] (percent) at every band of its
// five columns.

#include <optional>
#include <string>
#include <vector>

#include "instruments/sim/line_simulator.h"

namespace instruments::sim {

class MemorySimulator : public LineSimulator {
 public:
  explicit MemorySimulator(std::vector<double> readings) : readings_(std::move(readings)) {}
  ~MemorySimulator() override { Stop(); }
  // The request for reading `n` goes unanswered (0: every request is answered).
  void SetSilentReading(int n);

 protected:
  std::optional<std::string> TakeCommand(std::string& pending) override { return TakeThrough(pending, "\n"); }
  std::string Answer(const std::string& command) override;

 private:
  std::vector<double> readings_;
  int selected_ = 1;
  int silent_reading_ = 0;
};

}  // namespace instruments::sim
