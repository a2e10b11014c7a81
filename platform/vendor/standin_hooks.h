#pragma once
// The stand-ins of the instrument makers' libraries (libbykusbcom.so, libbykcommunication.so,
// libcmmisdk_x86.so) export the vendors' calls in their shapes and forward each to a device
// that a test build installs through the one extra export named below. With no device
// installed every call answers as a library that finds no instrument. The stand-ins are not
// on the program's library path: a program without the vendors' libraries reports them
// missing, and a test maps the Windows names to the stand-ins' files.
//
// Plain C shapes only, as they cross a library boundary.

#include <cstdint>

extern "C" {

// bykusbcom: every call returns a status, 0 success.
struct BykUsbComDevice {
  void* context;
  int (*open)(void* context, int device, int* handle);
  int (*close)(void* context, int handle);
  int (*fmt_command)(void* context, int handle, const unsigned char* command, int length, char* answer, int capacity,
                     int* answer_length);
  int (*raw_command)(void* context, int handle, const unsigned char* command, int length, unsigned char* answer,
                     int capacity, int* answer_length);
  int (*info)(void* context, int handle, char* text, int capacity, int* length);
  int (*list_devices)(void* context, char* text, int capacity, int* count);
  int (*version)(void* context, char* text, int capacity);
  int (*settings)(void* context, const char* text);
};
// Installs `device` (nullptr: none). Exported as "BYKComStandInInstall".
typedef void BykUsbComInstallFn(const BykUsbComDevice* device);

// BYKCommunication: the XML link.
struct BykCommunicationDevice {
  void* context;
  int (*init)(void* context, const char* units, const char* key);
  int (*init_connection)(void* context, const char* name);
  void (*deinit_connection)(void* context, const char* name);
  void (*deinit)(void* context);
  int (*send_receive)(void* context, const char* name, const char* command, int length, char* answer, int capacity,
                      int* answer_length);
  int (*send_receive_bin)(void* context, const char* name, const unsigned char* command, int length,
                          unsigned char* answer, int capacity, int* received);
  int (*wait_for_event)(void* context, const char* name, int* value, char* data, int capacity, int* length);
};
typedef void BykCommunicationInstallFn(const BykCommunicationDevice* device);  // "BYKCommStandInInstall"

// CMMISDK_x86: the instrument SDK of the CM36-dG. Every call returns a status; 0 and 1 are
// success. `call` serves the setters and getters by the SDK function's name, with one value
// in and one out; the measuring calls have their own shapes.
struct CmmiSdkDevice {
  void* context;
  int (*connect)(void* context, const char* port);
  int (*disconnect)(void* context);
  int (*call)(void* context, const char* function, int value, int* out);
  // Instrument information: 64 bytes, the value count first, the model name from byte 28.
  int (*information)(void* context, unsigned char* record, int size);
  int (*calibrate)(void* context, int step);  // 0 zero, 1 white, 2 gloss
  int (*poll)(void* context, int* busy);
  // Spectral values of a data kind (count at most `capacity`), written to `values`.
  int (*spectrum)(void* context, int kind, double* values, int capacity, int* count);
  int (*image)(void* context, unsigned char* pixels, int capacity, int* width, int* height);
};
typedef void CmmiSdkInstallFn(const CmmiSdkDevice* device);  // "CMMISDKStandInInstall"
}
