// Stand-in of BYKCommunication: the vendor's calls, forwarded to the installed device.
#include <cstring>

#include "platform/vendor/standin_hooks.h"

namespace {
const BykCommunicationDevice* device = nullptr;
constexpr int kFailed = 1;
}  // namespace

extern "C" {

void BYKCommStandInInstall(const BykCommunicationDevice* d) { device = d; }

int init(const char* units, const char* key) {
  return device && device->init ? device->init(device->context, units, key) : 0;
}
int deInit() {
  if (device && device->deinit) device->deinit(device->context);
  return 0;
}
int initConnection(const char* name) {
  return device && device->init_connection ? device->init_connection(device->context, name) : kFailed;
}
int deinitConnection(const char* name) {
  if (device && device->deinit_connection) device->deinit_connection(device->context, name);
  return 0;
}
int enableTCPIPConnections() { return 0; }
int setIPAddressRange(unsigned char, unsigned char, unsigned char, unsigned char) { return 0; }
int waitForEventDataEx(int, int* kind, const char* name, int, int* value, char* data, int size, int* length) {
  if (device && device->wait_for_event) {
    *kind = device->wait_for_event(device->context, name, value, data, size, length);
    return *kind;
  }
  *kind = 0;
  return 0;
}
int getConnectionInfo(const char*, char* buffer, int size) {
  if (buffer && size > 0) buffer[0] = '\0';
  return 0;
}
int listAllInstruments(char* buffer, int size, int* length) {
  if (buffer && size > 0) buffer[0] = '\0';
  if (length) *length = 0;
  return 0;
}
int SendReceive(const char* name, const char* command, int length, char* answer, int capacity, int* answer_length) {
  if (!device || !device->send_receive) return kFailed;
  return device->send_receive(device->context, name, command, length, answer, capacity, answer_length);
}
int SendReceiveBin(const char* name, const unsigned char* command, int length, unsigned char* answer, int capacity,
                   int* received, int, int, int) {
  if (!device || !device->send_receive_bin) return -1;
  return device->send_receive_bin(device->context, name, command, length, answer, capacity, received);
}
}
