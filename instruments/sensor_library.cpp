#include "instruments/sensor_library.h"

#include <optional>

#include "instruments/cm3600d_driver.h"
#include "platform/dynlib/dynlib.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

struct Binding {
  std::optional<platform::dynlib::Library> library;
  int (*open)(int, int) = nullptr;
  int (*send)(const char*, char*, int) = nullptr;
  int (*close)(int) = nullptr;
  void (*set_reporter)(void (*)(const char*)) = nullptr;
  bool tried = false;
};

// The library's error texts go through the program's prompter (desktop, scripted or
// unattended) in place of a box of its own.
void ReportLibraryText(const char* text) {
  platform::prompt::MessageBox(text ? text : "", "", platform::prompt::MB_OK | platform::prompt::MB_ICONEXCLAMATION);
}

Binding& Bound() {
  static Binding binding;
  if (!binding.tried) {
    binding.tried = true;
    binding.library = platform::dynlib::Library::Open("Dravik");
    if (binding.library) {
      binding.open = binding.library->Function<int(int, int)>("OpenToCmd");
      binding.send = binding.library->Function<int(const char*, char*, int)>("SendToCmd");
      binding.close = binding.library->Function<int(int)>("CloseToCmd");
      binding.set_reporter = binding.library->Function<void(void (*)(const char*))>("DravikSetReporter");
      if (binding.set_reporter) binding.set_reporter(&ReportLibraryText);
    }
  }
  return binding;
}

constexpr int kCommunicationFailure = -3;

}  // namespace

int SensorOpenToCmd(int port, int baud) {
  // The reader thread measures model 25 through the library once its port is open.
  InstallCm3600dDriver();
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
