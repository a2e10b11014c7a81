#include "instruments/sim/memory_simulator.h"

#include <cstdlib>

#include "instruments/sim/instrument_simulators.h"

namespace instruments::sim {

void MemorySimulator::SetSilentReading(int n) {
  std::lock_guard lock(mutex_);
  silent_reading_ = n;
}

std::string MemorySimulator::Answer(const std::string& command) {
  std::lock_guard lock(mutex_);
  if (command == "ms\r\n") {
    const double value =
        selected_ >= 1 && selected_ <= static_cast<int>(readings_.size()) ? readings_[selected_ - 1] : 0.0;
    return Ma68Block(Curves(5, std::vector<double>(31, value)));
  }
  if (command.size() == 9 && command.compare(5, 4, "ot\r\n") == 0) {
    const int n = std::atoi(command.substr(0, 3).c_str());
    if (n == silent_reading_) return {};
    selected_ = n;
    return "ACK00000000\r\n";
  }
  return {};
}

}  // namespace instruments::sim
