#pragma once
// The USB link to the BYK-Gardner instruments through the maker's library "bykusbcom.dll",
// bound at run time. Every operation creates its own binding, which loads the library, and
// releases it when done; without the library every call answers kBykLibraryMissing and the
// callers report the instrument as not connected. User-interface thread only.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dynlib/dynlib.h"

namespace instruments {

inline constexpr int kBykLibraryMissing = 2051;
// The settling time after listing and after opening a device (tests shorten it).
inline std::atomic<std::uint32_t> BykLinkSettleMs{500};

class BykUsbComLib {
 public:
  BykUsbComLib();  // loads the library and resolves its eight calls
  ~BykUsbComLib() = default;
  BykUsbComLib(const BykUsbComLib&) = delete;
  BykUsbComLib& operator=(const BykUsbComLib&) = delete;

  bool Loaded() const { return library_.has_value(); }

  int Open(int device, int* handle);
  int Close(int handle);
  int FmtCommand(int handle, const std::uint8_t* command, int length, char* answer, int capacity, int* answer_length);
  int RawCommand(int handle, const std::uint8_t* command, int length, std::uint8_t* answer, int capacity,
                 int* answer_length);
  int Info(int handle, char* text, int capacity, int* length);
  int ListDevices(char* text, int capacity, int* count);
  int VersionDLL(char* text, int capacity);
  int Settings(const char* text);

 private:
  std::optional<platform::dynlib::Library> library_;
  int (*open_)(int, int*) = nullptr;
  int (*close_)(int) = nullptr;
  int (*fmt_)(int, const std::uint8_t*, int, char*, int, int*) = nullptr;
  int (*raw_)(int, const std::uint8_t*, int, std::uint8_t*, int, int*) = nullptr;
  int (*info_)(int, char*, int, int*) = nullptr;
  int (*list_)(char*, int, int*) = nullptr;
  int (*version_)(char*, int) = nullptr;
  int (*settings_)(const char*) = nullptr;
};

// The device list: fields separated by tabs, a number field before each name field.
// The number before the first field that starts with "BYK-multi" and is followed by a tab;
// -1 when there is none, when that field is the first one, or beyond 20 fields.
int FindBykMultiDevice(std::string_view list);
// The decimal number in the first field (before the first tab); 0 when it holds none.
int FirstListedDeviceNumber(std::string_view list);

// The connection message of the BYK drivers in the user's language, with `error_number`
// in the English text; `open_failed_japanese` picks the Japanese open-failure text. Not
// shown in edition 16.
void ShowBykConnectionMessage(int error_number, bool open_failed_japanese = false);

// One command's answer text, at most `capacity` bytes (kept terminated).
struct BykAnswer {
  int status = 0;
  std::string text;
};

// An open link to the 3-angle instrument: the binding and the device handle, closed and
// released on destruction on every return path.
class BykMultiLink {
 public:
  // 0 open; -4 no device listed; -1 the open failed. `multi_only` takes the device
  // number from the "BYK-multi" entry alone (-1 when none), else falls back to the first.
  int Open(bool multi_only);
  ~BykMultiLink();
  // FmtCommand with `bytes`; the answer is cut at its terminator or at `capacity`.
  BykAnswer Command(std::vector<std::uint8_t> bytes, int capacity);
  BykUsbComLib* binding() { return binding_ ? &*binding_ : nullptr; }
  int handle() const { return handle_; }

 private:
  std::optional<BykUsbComLib> binding_;
  int handle_ = 0;
  bool open_ = false;
};

}  // namespace instruments
