#include "instruments/sim/cmmi_instrument.h"

#include <algorithm>
#include <cstring>

namespace instruments::sim {

CmmiInstrument::CmmiInstrument(const std::filesystem::path& standin) {
  library_ = platform::dynlib::Library::Open(standin.string());
  auto* install = library_ ? library_->Function<CmmiSdkInstallFn>("CMMISDKStandInInstall") : nullptr;
  if (!install) {
    library_.reset();
    return;
  }
  hooks_ = {this, &Connect, &Disconnect, &Call, &Information, &Calibrate, &Poll, &Spectrum, &Image};
  install(&hooks_);
  platform::dynlib::MapLibrary("CMMISDK_x86.dll", standin);
}

CmmiInstrument::~CmmiInstrument() {
  if (library_) {
    if (auto* install = library_->Function<CmmiSdkInstallFn>("CMMISDKStandInInstall")) install(nullptr);
  }
  platform::dynlib::MapLibrary("CMMISDK_x86.dll", {});
}

void CmmiInstrument::SetModel(std::string name, int count) {
  std::lock_guard lock(mutex_);
  model_ = std::move(name);
  count_ = count;
}
void CmmiInstrument::SetValue(const std::string& function, int value) {
  std::lock_guard lock(mutex_);
  values_[function] = value;
}
int CmmiInstrument::Value(const std::string& function) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(function);
  return it == values_.end() ? 0 : it->second;
}
void CmmiInstrument::SetStatus(const std::string& function, int status) {
  std::lock_guard lock(mutex_);
  statuses_[function] = status;
}
void CmmiInstrument::SetSpectrum(int kind, double base, int count) {
  std::lock_guard lock(mutex_);
  std::vector<double>& values = spectra_[kind];
  values.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = base + i;
}
void CmmiInstrument::SetImage(int width, int height, std::vector<std::uint32_t> pixels) {
  std::lock_guard lock(mutex_);
  pixels.resize(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
  image_width_ = width;
  image_height_ = height;
  image_ = std::move(pixels);
}
std::vector<std::string> CmmiInstrument::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}
int CmmiInstrument::StatusOf(const std::string& function) const {
  const auto it = statuses_.find(function);
  return it == statuses_.end() ? 0 : it->second;
}

int CmmiInstrument::Connect(void* self, const char* port) {
  auto* d = static_cast<CmmiInstrument*>(self);
  std::lock_guard lock(d->mutex_);
  d->calls_.push_back(std::string("Connect ") + port);
  return d->StatusOf("Connect");
}
int CmmiInstrument::Disconnect(void* self) {
  auto* d = static_cast<CmmiInstrument*>(self);
  std::lock_guard lock(d->mutex_);
  d->calls_.push_back("Disconnect");
  return 0;
}
int CmmiInstrument::Call(void* self, const char* function, int value, int* out) {
  auto* d = static_cast<CmmiInstrument*>(self);
  std::lock_guard lock(d->mutex_);
  const std::string name = function;
  d->calls_.push_back(name + (out ? "" : " " + std::to_string(value)));
  const int status = d->StatusOf(name);
  if (status != 0 && status != 1) return status;
  if (out) {
    // A getter reports what its setter stored, or the value set for it.
    std::string setter = name;
    if (setter.rfind("Get", 0) == 0) setter.replace(0, 3, "Set");
    const auto own = d->values_.find(name);
    const auto stored = d->values_.find(setter);
    *out = own != d->values_.end() ? own->second : stored != d->values_.end() ? stored->second : 0;
  } else {
    d->values_[name] = value;
  }
  return status;
}
int CmmiInstrument::Information(void* self, unsigned char* record, int size) {
  auto* d = static_cast<CmmiInstrument*>(self);
  std::lock_guard lock(d->mutex_);
  d->calls_.push_back("GetInstrumentInformation");
  if (size < 64) return 25;
  std::memset(record, 0, 64);
  std::memcpy(record, &d->count_, sizeof d->count_);
  std::memcpy(record + 28, d->model_.data(), std::min<std::size_t>(d->model_.size(), 35));
  return d->StatusOf("GetInstrumentInformation");
}
int CmmiInstrument::Calibrate(void* self, int step) {
  auto* d = static_cast<CmmiInstrument*>(self);
  std::lock_guard lock(d->mutex_);
  d->calls_.push_back("Calibrate " + std::to_string(step));
  return d->StatusOf("Calibrate");
}
int CmmiInstrument::Poll(void* self, int* busy) {
  auto* d = static_cast<CmmiInstrument*>(self);
  std::lock_guard lock(d->mutex_);
  if (d->busy_polls_ > 0) --d->busy_polls_;
  *busy = d->busy_polls_ != 0 ? 1 : 0;
  return 0;
}
int CmmiInstrument::Spectrum(void* self, int kind, double* values, int capacity, int* count) {
  auto* d = static_cast<CmmiInstrument*>(self);
  std::lock_guard lock(d->mutex_);
  d->calls_.push_back("Spectrum " + std::to_string(kind));
  const int status = d->StatusOf("Spectrum " + std::to_string(kind));
  if (status != 0 && status != 1) return status;
  const auto it = d->spectra_.find(kind);
  const int n = it == d->spectra_.end() ? 0 : std::min(capacity, static_cast<int>(it->second.size()));
  if (n > 0) std::memcpy(values, it->second.data(), sizeof(double) * static_cast<std::size_t>(n));
  *count = n;
  return status;
}

int CmmiInstrument::Image(void* self, unsigned char* pixels, int capacity, int* width, int* height) {
  auto* d = static_cast<CmmiInstrument*>(self);
  std::lock_guard lock(d->mutex_);
  d->calls_.push_back("GetImage");
  const int status = d->StatusOf("GetImage");
  if (status != 0 && status != 1) return status;
  if (d->image_.empty()) return 10;
  const std::size_t bytes = d->image_.size() * sizeof(std::uint32_t);
  if (capacity < 0 || bytes > static_cast<std::size_t>(capacity)) return 25;
  std::memcpy(pixels, d->image_.data(), bytes);
  *width = d->image_width_;
  *height = d->image_height_;
  return status;
}

}  // namespace instruments::sim
