#include "instruments/sim/ma98_device.h"

#include <cstdio>
#include <iterator>

#include "instruments/xrite_usb_link.h"

namespace instruments::sim {
namespace {

// The instrument's own names of its 19 geometries, 45-degree illumination first. The
// simulator keeps them itself, so a wrong name in the program finds no result.
constexpr const char* kGeometryNames[] = {
    "45as-15",     "45as15",        "45as25",         "45as45",          "45as75",          "45as110", "45as25az90",
    "45as25az-90", "45as60az125.3", "45as60az-125.3", "15as-45",         "15as-15",         "15as15",  "15as45",
    "15as80",      "15as38.3az43",  "15as38.3az-43",  "15as46.9az104.5", "15as46.9az-104.5"};

// Counts the opens of the device it stands for.
class CountingTransport : public platform::usb::LoopbackTransport {
 public:
  CountingTransport(Responder responder, bool present, std::function<void()> on_open)
      : LoopbackTransport(std::move(responder), present), on_open_(std::move(on_open)) {}
  bool Open(std::uint16_t vendor, std::uint16_t product, std::string& error) override {
    on_open_();
    return vendor == kXriteVendorId && product == kMa98ProductId && LoopbackTransport::Open(vendor, product, error);
  }

 private:
  std::function<void()> on_open_;
};

}  // namespace

std::unique_ptr<platform::usb::Transport> Ma98Device::MakeTransport() {
  bool present;
  {
    std::lock_guard lock(mutex_);
    present = present_;
  }
  return std::make_unique<CountingTransport>([this](std::string_view packet) { return Respond(packet); }, present,
                                             [this] {
                                               std::lock_guard lock(mutex_);
                                               ++opens_;
                                             });
}

void Ma98Device::SetPresent(bool present) {
  std::lock_guard lock(mutex_);
  present_ = present;
}
void Ma98Device::SetTriggered(bool triggered) {
  std::lock_guard lock(mutex_);
  triggered_ = triggered;
}
void Ma98Device::SetBothLamps(bool both) {
  std::lock_guard lock(mutex_);
  both_ = both;
}
void Ma98Device::SetMeasureStatus(int status) {
  std::lock_guard lock(mutex_);
  measure_status_ = status;
}
void Ma98Device::SetValueCount(int count) {
  std::lock_guard lock(mutex_);
  value_count_ = count;
}

std::vector<std::string> Ma98Device::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

int Ma98Device::Opens() const {
  std::lock_guard lock(mutex_);
  return opens_;
}

std::vector<std::string> Ma98Device::Respond(std::string_view packet) {
  if (packet.size() < 6 || packet[0] != '~' || packet.back() != '\x7F') return {};
  const std::string command(packet.substr(5, packet.size() - 6));
  std::lock_guard lock(mutex_);
  commands_.push_back(command);
  std::string reply;
  if (command == "measure triggered?") {
    reply = triggered_ ? "OK 0" : "OK 1";
    triggered_ = false;
  } else if (command == "measure") {
    char text[32];
    std::snprintf(text, sizeof text, "OK %x", static_cast<unsigned>(measure_status_));
    reply = text;
  } else if (command == "ParamGet MeasLampSelect") {
    reply = both_ ? "OK 0 BOTH" : "OK 0 45";
  } else if (command.starts_with("GetResult Refl ")) {
    const std::string name = command.substr(15);
    int index = -1;
    for (int i = 0; i < static_cast<int>(std::size(kGeometryNames)); ++i)
      if (name == kGeometryNames[i]) index = i;
    if (index < 0) return {XritePacket("ER 1")};
    reply = "OK 0";
    for (int b = 0; b < value_count_; ++b) {
      char value[32];
      std::snprintf(value, sizeof value, " %.2f", Value(index, b));
      reply += value;
    }
  } else {
    reply = "ER 1";
  }
  return {XritePacket(reply)};
}

}  // namespace instruments::sim
