// A CM-3600d simulator for trying the program without an instrument: prints the port's
// path (map it with ORBANTH_COM<n>) and serves until standard input closes.

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/process/program_info.h"
#include "sensorlib/sim/cm3600d_simulator.h"

int main(int argc, char** argv) {
  if (const auto answered = platform::process::AnswerHelpOrVersion(
          argc, argv, "orbanth-cm3600d-sim",
          "usage: orbanth-cm3600d-sim\n"
          "  Prints the path of its pseudo-terminal and serves until standard input closes.\n"
          "  Commands on standard input: white, black (what lies on the port), off, on.\n")) {
    return *answered;
  }
  sensorlib::sim::Cm3600dSimulator simulator;
  if (simulator.slave_path().empty()) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  std::printf("%s\n", simulator.slave_path().c_str());
  std::fflush(stdout);
  // Commands on standard input: "white", "black" choose what lies on the port; "off", "on".
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "white") simulator.SetCounts(sensorlib::sim::Cm3600dSimulator::WhiteTile());
    if (line == "black") simulator.SetCounts(sensorlib::sim::Cm3600dSimulator::BlackTrap());
    if (line == "off") simulator.SwitchOff(true);
    if (line == "on") simulator.SwitchOff(false);
  }
  return 0;
}
