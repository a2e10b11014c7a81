/*
 * Plays the instrument on a pseudo-terminal from a thread of its own. Serve collects bytes up to a
 * CR, passes the command to Answer and sends back what it returns. The setters run on the caller's
 * threads and change what the next answers contain, so they and Answer share one mutex. Answer
 * holds it for a whole reply, and a measurement therefore never mixes old and new counts.
 */
#include "sensorlib/sim/cm3600d_simulator.h"

#include <chrono>
#include <cstdio>

namespace sensorlib::sim {

Cm3600dSimulator::Cm3600dSimulator() : counts_(WhiteTile()) {
  // The thread starts in the constructor's body, after every member exists, because Serve uses the
  // terminal and the mutex at once.
  thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
}

Cm3600dSimulator::~Cm3600dSimulator() {
  thread_.request_stop();
  // The join comes before Close so that Serve can't use a terminal that is already closed.
  if (thread_.joinable()) thread_.join();
  pty_.Close();
}

void Cm3600dSimulator::SetIdentity(const std::string& unit_id, int code) {
  std::lock_guard lock(mutex_);
  unit_id_ = unit_id;
  code_ = code;
}

void Cm3600dSimulator::SetCounts(const PortCounts& counts) {
  std::lock_guard lock(mutex_);
  counts_ = counts;
}

void Cm3600dSimulator::SetZeroLevels(int level) {
  std::lock_guard lock(mutex_);
  zero_level_ = level;
}

void Cm3600dSimulator::FailNextMeasurement(const std::string& code) {
  std::lock_guard lock(mutex_);
  fail_next_ = code;
}

void Cm3600dSimulator::SetNotReady(int n) {
  std::lock_guard lock(mutex_);
  not_ready_ = n;
}

void Cm3600dSimulator::SetReset(bool reset) {
  std::lock_guard lock(mutex_);
  reset_ = reset;
}

void Cm3600dSimulator::SwitchOff(bool off) {
  std::lock_guard lock(mutex_);
  off_ = off;
}

void Cm3600dSimulator::ReplaceNextAnswer(const std::string& text) {
  std::lock_guard lock(mutex_);
  replace_next_ = text;
}

std::vector<std::string> Cm3600dSimulator::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

PortCounts Cm3600dSimulator::WhiteTile() {
  PortCounts c;
  for (int line = 0; line < 3; ++line)
    for (int ch = 0; ch < 40; ++ch) {
      // Bright in the middle of the range, weaker at the ends; the specular-excluded
      // illumination (line 1) and the UV-cut one (line 2) see less light.
      const int base = 30000 + 250 * (ch < 20 ? ch : 39 - ch);
      c.sample[line][ch] = line == 0 ? base : line == 1 ? base * 9 / 10 : base * 8 / 10;
      c.reference[line][ch] = 20000;
    }
  return c;
}

PortCounts Cm3600dSimulator::BlackTrap() {
  PortCounts c;
  for (int line = 0; line < 3; ++line)
    for (int ch = 0; ch < 40; ++ch) {
      c.sample[line][ch] = 0;
      c.reference[line][ch] = 20000;
    }
  return c;
}

// Takes no lock itself: Answer calls it with the mutex already held, and locking again would
// deadlock.
std::string Cm3600dSimulator::CountsLine(int line) const {
  std::string text = "OK00,";
  char cell[16];
  for (int i = 0; i < 80; ++i) {
    const int v = i < 40 ? counts_.sample[line][i] : counts_.reference[line][i - 40];
    // Negative counts travel as their 16-bit wrap-around.
    std::snprintf(cell, sizeof cell, i == 0 ? "%d" : ",%d", v < 0 ? v + 65535 : v);
    text += cell;
  }
  return text + "\r";
}

// The command is recorded even when the instrument is off. An empty result means silence, since
// Serve then sends nothing.
std::string Cm3600dSimulator::Answer(const std::string& command) {
  std::lock_guard lock(mutex_);
  commands_.push_back(command);
  if (off_) return {};
  if (!replace_next_.empty()) {
    // The replacement goes out as it stands, so it must bring its own CR, and the command's usual
    // effect is skipped: a replaced GAS leaves the reset flag set.
    std::string text = replace_next_;
    replace_next_.clear();
    return text;
  }
  const std::string name = command.substr(0, 3);
  if (name == "IDR") {
    char text[64];
    // Padding and cutting the unit id to eight characters keeps it at positions 12 to 19, and the
    // two-digit code at 5 and 6, whatever SetIdentity was given.
    std::snprintf(text, sizeof text, "OK00,%02d,1.00%-8.8s,CM-3600d,000\r", code_, unit_id_.c_str());
    return text;
  }
  if (name == "STR") return std::string("OK00,0,") + (reset_ ? '1' : '0') + "\r";
  if (name == "CPR") return "OK00,1,0\r";
  if (name == "CPS") return "OK00\r";
  if (name == "GAS") {
    reset_ = false;
    return "OK00\r";
  }
  if (name == "ZCR") {
    std::string text;
    for (int line = 0; line < 2; ++line) {
      text += "OK00";
      for (int i = 0; i < 80; ++i) text += "," + std::to_string(zero_level_);
      text += "\r";
    }
    return text;
  }
  if (name == "MES") {
    // Not-ready answers come first, so a queued failure waits until they are used up.
    if (not_ready_ > 0) {
      --not_ready_;
      return "ER28\r";
    }
    if (!fail_next_.empty()) {
      const std::string code = fail_next_;
      fail_next_.clear();
      return code + "\r";
    }
    // The character after "MES," sets the number of lines: two for '0' or a bare "MES", one for
    // '3', otherwise three.
    const char t = command.size() > 4 ? command[4] : '0';
    const int lines = t == '0' ? 2 : t == '3' ? 1 : 3;
    std::string text;
    for (int line = 0; line < lines; ++line) text += CountsLine(line);
    return text;
  }
  return "ER00\r";
}

void Cm3600dSimulator::Serve(std::stop_token stop) {
  std::string pending;
  while (!stop.stop_requested()) {
    const std::string got = pty_.ReceiveUntil("\r", 50);
    if (got.empty()) {
      // The slave end may not be open yet; the master then reports a hang-up at once.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    pending += got;
    // A command may arrive in pieces; without its CR it stays in pending for the next round.
    if (pending.back() != '\r') continue;
    pending.pop_back();
    const std::string answer = Answer(pending);
    pending.clear();
    if (!answer.empty()) pty_.Send(answer);
  }
}

}  // namespace sensorlib::sim
