/*
 * Ends the process through a replaceable service, whose default flushes all open output streams
 * before std::exit runs the static destructors.
 */
#include "core/data/program_exit.h"

#include <cstdio>
#include <cstdlib>

namespace core {

namespace {
ServiceSlot<ProgramExit> g_exit("the program exit", std::make_shared<ProcessExit>());
}  // namespace

void ProcessExit::Exit(int code) {
  std::fflush(nullptr);
  std::exit(code);
}

ServiceSlot<ProgramExit>& ProgramExitService() { return g_exit; }

void EndProgram(int code) { g_exit.Get()->Exit(code); }

}  // namespace core
