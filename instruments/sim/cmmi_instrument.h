#pragma once
// A CM36-dG in memory behind the stand-in of its maker's SDK: keeps the settings it is
// given, answers the queries from them, and delivers the curves set for each data kind.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dynlib/dynlib.h"
#include "platform/vendor/standin_hooks.h"

namespace instruments::sim {

class CmmiInstrument {
 public:
  explicit CmmiInstrument(const std::filesystem::path& standin);
  ~CmmiInstrument();
  CmmiInstrument(const CmmiInstrument&) = delete;
  CmmiInstrument& operator=(const CmmiInstrument&) = delete;

  bool installed() const { return library_.has_value(); }

  void SetModel(std::string name, int count = 39);
  // The value a getter reports ("GetAutoAverageTimes" ...), or a setter's stored value.
  void SetValue(const std::string& function, int value);
  int Value(const std::string& function) const;
  // The status an SDK function answers (default 0).
  void SetStatus(const std::string& function, int status);
  // The values of a data kind: `count` values, value i = base + i.
  void SetSpectrum(int kind, double base, int count = 39);
  // Polls that report busy before the measurement is done (-1: never done).
  void SetBusyPolls(int polls) { busy_polls_ = polls; }
  // The picture the finder (and a measurement) delivers: `width` x `height` pixels
  // 0x00RRGGBB, row by row from the top. None is set at first: the image calls fail. A
  // picture larger than the caller's buffer fails with status 25 and writes nothing.
  void SetImage(int width, int height, std::vector<std::uint32_t> pixels);

  // Every SDK function called, in order ("SetUv 15", "Connect COM3", ...).
  std::vector<std::string> Calls() const;

 private:
  static int Connect(void* self, const char* port);
  static int Disconnect(void* self);
  static int Call(void* self, const char* function, int value, int* out);
  static int Information(void* self, unsigned char* record, int size);
  static int Calibrate(void* self, int step);
  static int Poll(void* self, int* busy);
  static int Spectrum(void* self, int kind, double* values, int capacity, int* count);
  static int Image(void* self, unsigned char* pixels, int capacity, int* width, int* height);
  int StatusOf(const std::string& function) const;

  mutable std::mutex mutex_;
  std::optional<platform::dynlib::Library> library_;
  CmmiSdkDevice hooks_{};
  std::string model_ = "CM-36dG";
  int count_ = 39;
  std::map<std::string, int> values_;
  std::map<std::string, int> statuses_;
  std::map<int, std::vector<double>> spectra_;
  int busy_polls_ = 2;
  int image_width_ = 0, image_height_ = 0;
  std::vector<std::uint32_t> image_;
  std::vector<std::string> calls_;
};

}  // namespace instruments::sim
