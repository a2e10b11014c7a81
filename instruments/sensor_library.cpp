#include "instruments/sensor_library.h"

#include <optional>

#include "platform/dynlib/dynlib.h"

namespace instruments {
namespace {

struct Binding {
  std::optional<platform::dynlib::Library> library;
  int (*open)(int, int) = nullptr;
  int (*send)(const char*, char*, int) = nullptr;
  int (*close)(int) = nullptr;
  bool tried = false;
};

Binding& Bound() {
  static Binding binding;
  if (!binding.tried) {
    binding.tried = true;
    binding.library = platform::dynlib::Library::Open("Dravik");
    if (binding.library) {
      binding.open = binding.library->Function<int(int, int)>("OpenToCmd");
      binding.send = binding.library->Function<int(const char*, char*, int)>("SendToCmd");
      binding.close = binding.library->Function<int(int)>("CloseToCmd");
    }
  }
  return binding;
}

constexpr int kCommunicationFailure = -3;

}  // namespace

int SensorOpenToCmd(int port, int baud) {
  const Binding& b = Bound();
  return b.open ? b.open(port, baud) : kCommunicationFailure;
}

int SensorSendToCmd(const char* command, char* reply, int length) {
  const Binding& b = Bound();
  if (!b.send) {
    if (reply && length > 0) reply[0] = '\0';
    return kCommunicationFailure;
  }
  return b.send(command, reply, length);
}

int SensorCloseToCmd(int port) {
  const Binding& b = Bound();
  return b.close ? b.close(port) : kCommunicationFailure;
}

void UnloadSensorLibrary() {
  Binding& b = Bound();
  b = Binding{};
}

}  // namespace instruments
