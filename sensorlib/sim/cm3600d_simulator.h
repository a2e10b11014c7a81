#pragma once
// A CM-3600d on a pseudo-terminal: it answers the raw protocol the colour-sensor library
// speaks (IDR, STR, CPR, CPS, GAS, ZCR, MES) from counts the caller sets, and can play an
// instrument that is not ready, refuses, is not a CM-3600d, or is switched off.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "instruments/sim/pty_device.h"

namespace sensorlib::sim {

// What lies on the port: counts of the 40 sample and 40 reference channels per
// illumination (answer line 0, 1, 2).
struct PortCounts {
  std::array<std::array<int, 40>, 3> sample{};
  std::array<std::array<int, 40>, 3> reference{};
};

class Cm3600dSimulator {
 public:
  Cm3600dSimulator();  // serves at once; slave_path() names the port
  ~Cm3600dSimulator();
  Cm3600dSimulator(const Cm3600dSimulator&) = delete;
  Cm3600dSimulator& operator=(const Cm3600dSimulator&) = delete;

  const std::string& slave_path() const { return pty_.slave_path(); }

  // The identification: unit id (positions 12-19) and instrument code (positions 5-6).
  void SetIdentity(const std::string& unit_id, int code);
  void SetCounts(const PortCounts& counts);
  void SetZeroLevels(int level);
  // The next MES answers "ER07" on its first line.
  void FailNextMeasurement(const std::string& code);
  // The next `n` MES commands answer "ER28" (not ready) first.
  void SetNotReady(int n);
  // STR position 7: '1' after a reset, until the gain table arrives.
  void SetReset(bool reset);
  // A switched-off instrument reads commands and answers nothing.
  void SwitchOff(bool off);
  // An answer to send in place of the next one (for short or garbled lines).
  void ReplaceNextAnswer(const std::string& text);

  // Every command received, without its CR, in order.
  std::vector<std::string> Commands() const;

  // The counts of a white tile, a black trap and a sample, as the tests and the program use them.
  static PortCounts WhiteTile();
  static PortCounts BlackTrap();

 private:
  void Serve(std::stop_token stop);
  std::string Answer(const std::string& command);
  std::string CountsLine(int line) const;

  instruments::sim::PtyDevice pty_;
  mutable std::mutex mutex_;
  std::string unit_id_ = "K0000001";
  int code_ = 2;
  PortCounts counts_;
  int zero_level_ = 20000;
  std::string fail_next_;
  int not_ready_ = 0;
  bool reset_ = true;
  bool off_ = false;
  std::string replace_next_;
  std::vector<std::string> commands_;
  std::jthread thread_;
};

}  // namespace sensorlib::sim
