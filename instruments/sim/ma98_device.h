#pragma once
// A simulated X-Rite MA-98 behind the loop-back USB transport: it unpacks each packet and
// answers the text commands the program uses. Result curves: geometry name i of the full list
// has value 10 + i + b / 10 percent at band b.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/usb/usb.h"

namespace instruments::sim {

class Ma98Device {
 public:
  // A transport for XriteUsbLink::SetTransportFactory; every one speaks to this device.
  std::unique_ptr<platform::usb::Transport> MakeTransport();

  void SetPresent(bool present);
  void SetTriggered(bool triggered);  // an operator measured on the instrument
  void SetBothLamps(bool both);
  void SetMeasureStatus(int status);  // the status word of "measure"
  // The "GetResult Refl" replies carry only this many values (31 normally).
  void SetValueCount(int count);
  static double Value(int full_list_index, int band) { return 10.0 + full_list_index + band / 10.0; }

  std::vector<std::string> Commands() const;  // payloads received, in order
  int Opens() const;

 private:
  std::vector<std::string> Respond(std::string_view packet);

  mutable std::mutex mutex_;
  bool present_ = true;
  bool triggered_ = false;
  bool both_ = true;
  int measure_status_ = 0;
  int value_count_ = 31;
  int opens_ = 0;
  std::vector<std::string> commands_;
};

}  // namespace instruments::sim
