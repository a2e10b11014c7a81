#pragma once
// A simulated serial device on a pseudo-terminal: a thread takes each command the program
// sends and writes the device's answer. Each instrument family fills in how a command is
// framed and what the device answers.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "instruments/sim/pty_device.h"

namespace instruments::sim {

class LineSimulator {
 public:
  LineSimulator() = default;
  virtual ~LineSimulator();
  LineSimulator(const LineSimulator&) = delete;
  LineSimulator& operator=(const LineSimulator&) = delete;

  const std::string& path() const { return device_.slave_path(); }
  void Start();
  // Ends the thread; the line stays open. Every simulator's destructor calls it first, as the
  // thread runs the simulator's own answers.
  void Stop();

  // The commands received so far, in order.
  std::vector<std::string> Commands() const;
  void ClearCommands();
  // A silent device takes commands and never answers.
  void SetSilent(bool silent) { silent_ = silent; }
  // Bytes sent unasked (an operator measuring on the instrument).
  bool SendUnasked(std::string_view bytes) { return device_.Send(bytes); }
  // The device is unplugged: the program's end sees a dead line.
  void HangUp();

 protected:
  // Takes one whole command off the front of `pending`, or nothing while it is incomplete.
  virtual std::optional<std::string> TakeCommand(std::string& pending) = 0;
  // The answer to a command (empty: none). Runs on the simulator's thread.
  virtual std::string Answer(const std::string& command) = 0;
  // Called every poll of the thread (about every 10 ms), for devices that send by themselves.
  virtual void Tick() {}
  // Takes up to and including the first of `terminators`.
  static std::optional<std::string> TakeThrough(std::string& pending, std::string_view terminators);

  bool silent() const { return silent_; }

  PtyDevice device_;
  mutable std::mutex mutex_;  // guards the subclasses' settings too

 private:
  void Loop();
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> silent_{false};
  std::vector<std::string> commands_;
};

}  // namespace instruments::sim
