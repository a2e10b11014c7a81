#include "instruments/sim/line_simulator.h"

namespace instruments::sim {

LineSimulator::~LineSimulator() { Stop(); }

void LineSimulator::Start() {
  if (running_.exchange(true)) return;
  thread_ = std::thread([this] { Loop(); });
}

void LineSimulator::Stop() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
}

void LineSimulator::HangUp() {
  Stop();
  device_.Close();
}

std::vector<std::string> LineSimulator::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

void LineSimulator::ClearCommands() {
  std::lock_guard lock(mutex_);
  commands_.clear();
}

std::optional<std::string> LineSimulator::TakeThrough(std::string& pending, std::string_view terminators) {
  const std::size_t at = pending.find_first_of(terminators);
  if (at == std::string::npos) return std::nullopt;
  std::string command = pending.substr(0, at + 1);
  pending.erase(0, at + 1);
  return command;
}

void LineSimulator::Loop() {
  std::string pending;
  while (running_) {
    pending += device_.Receive(4096, 10);
    Tick();
    while (auto command = TakeCommand(pending)) {
      {
        std::lock_guard lock(mutex_);
        commands_.push_back(*command);
      }
      if (silent_) continue;
      const std::string answer = Answer(*command);
      if (!answer.empty()) device_.Send(answer);
    }
  }
}

}  // namespace instruments::sim
