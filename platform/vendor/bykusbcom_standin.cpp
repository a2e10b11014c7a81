// Stand-in of bykusbcom: the vendor's calls, forwarded to the installed device.
#include <cstring>

#include "platform/vendor/standin_hooks.h"

namespace {
const BykUsbComDevice* device = nullptr;
constexpr int kNoDevice = 2;  // the library's status for an instrument that is not there
}  // namespace

extern "C" {

void BYKComStandInInstall(const BykUsbComDevice* d) { device = d; }

int BYKCom_Open(int number, int* handle) {
  return device && device->open ? device->open(device->context, number, handle) : kNoDevice;
}
int BYKCom_Close(int handle) { return device && device->close ? device->close(device->context, handle) : 0; }
int BYKCom_FmtCommand(int handle, const unsigned char* command, int length, char* answer, int capacity,
                      int* answer_length) {
  if (!device || !device->fmt_command) return kNoDevice;
  return device->fmt_command(device->context, handle, command, length, answer, capacity, answer_length);
}
int BYKCom_RawCommand(int handle, const unsigned char* command, int length, unsigned char* answer, int capacity,
                      int* answer_length) {
  if (!device || !device->raw_command) return kNoDevice;
  return device->raw_command(device->context, handle, command, length, answer, capacity, answer_length);
}
int BYKCom_Info(int handle, char* text, int capacity, int* length) {
  if (!device || !device->info) return kNoDevice;
  return device->info(device->context, handle, text, capacity, length);
}
int BYKCom_ListDevices(char* text, int capacity, int* count) {
  if (device && device->list_devices) return device->list_devices(device->context, text, capacity, count);
  if (text && capacity > 0) text[0] = '\0';
  if (count) *count = 0;
  return 0;
}
int BYKCom_VersionDLL(char* text, int capacity) {
  if (device && device->version) return device->version(device->context, text, capacity);
  if (text && capacity > 0) text[0] = '\0';
  return 0;
}
int BYKCom_Settings(const char* text) {
  return device && device->settings ? device->settings(device->context, text) : 0;
}
}
