/*
 * Plays the sensor's side of two commands: a record query moves the selection, and a block request
 * formats whatever is selected. Any other command gets an empty answer.
 */
#include "instruments/sim/sensor_memory_simulator.h"

#include <cstdio>
#include <cstdlib>

namespace instruments::sim {

void SensorMemorySimulator::SetFieldText(std::string text) {
  std::lock_guard lock(mutex_);
  // Padding or cutting to 7 characters matches the width of "%7.2f", so the block keeps its 2,079
  // bytes: 2 + 31 * (6 + 5 * 7 + 4 * 6 + 2).
  text.resize(7, ' ');
  field_text_ = std::move(text);
}

std::string SensorMemorySimulator::Answer(const std::string& command) {
  std::lock_guard lock(mutex_);
  if (command == "ms\r\n") {
    const auto it = records_.find(selected_);
    const double value = selected_ == 0 || it == records_.end() ? latest_ : it->second;
    std::string block = "\r\n";
    for (int b = 0; b < 31; ++b) {
      char line[80];
      std::snprintf(line, sizeof line, "%-6d", 400 + 10 * b);
      std::string text = line;
      for (int c = 0; c < 5; ++c) {
        std::snprintf(line, sizeof line, "%7.2f", value + c);
        text += field_text_.empty() ? std::string(line) : field_text_;
        if (c < 4) text += "      ";
      }
      block += text + "\r\n";
    }
    return block;
  }
  if (command.size() == 9 && command.compare(0, 3, "001") == 0 && command.compare(5, 4, "ot\r\n") == 0) {
    const int n = static_cast<int>(std::strtol(command.substr(3, 2).c_str(), nullptr, 16));
    const bool present = records_.contains(n);
    // A query for an absent record leaves the earlier selection in force.
    if (present) selected_ = n;
    return std::string("ACK0000000") + (present ? "1" : "0") + "\r\n";
  }
  return {};
}

}  // namespace instruments::sim
