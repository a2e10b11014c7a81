#pragma once
// A five-angle colour sensor holding numbered records, as the touch edition reads it: the
// record query "001" + two hexadecimal digits + "ot\r\n" is answered with 13 bytes whose
// byte 10 is '1' when the record exists and '0' when not; "ms\r\n" answers the selected
// record's 2,079-byte block (the latest reading before any query). Record n holds its value
// (percent) at every band of column c plus c.

#include <map>
#include <optional>
#include <string>

#include "instruments/sim/line_simulator.h"

namespace instruments::sim {

class SensorMemorySimulator : public LineSimulator {
 public:
  SensorMemorySimulator(double latest, std::map<int, double> records) : latest_(latest), records_(std::move(records)) {}
  ~SensorMemorySimulator() override { Stop(); }
  // The text of every field of every block instead of the numbers (7 characters).
  void SetFieldText(std::string text);

 protected:
  std::optional<std::string> TakeCommand(std::string& pending) override { return TakeThrough(pending, "\n"); }
  std::string Answer(const std::string& command) override;

 private:
  double latest_;
  std::map<int, double> records_;
  int selected_ = 0;
  std::string field_text_;
};

}  // namespace instruments::sim
