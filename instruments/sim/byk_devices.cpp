#include "instruments/sim/byk_devices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace instruments::sim {
namespace {

void CopyText(const std::string& text, char* out, int capacity, int* length) {
  if (!out || capacity <= 0) return;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  if (length) *length = static_cast<int>(n);
}

template <class Fn>
Fn* Resolve(const std::optional<platform::dynlib::Library>& library, const char* name) {
  return library ? library->Function<Fn>(name) : nullptr;
}

}  // namespace

std::string HexBytes(const std::uint8_t* bytes, int length) {
  std::string out;
  char cell[4];
  for (int i = 0; i < length; ++i) {
    std::snprintf(cell, sizeof cell, i ? " %02X" : "%02X", bytes[i]);
    out += cell;
  }
  return out;
}

std::string BykPercentList(double percent, int count) {
  std::string out;
  char cell[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(cell, sizeof cell, i ? "\t%.4f" : "%.4f", percent);
    out += cell;
  }
  return out;
}

ScriptedBykUsb::ScriptedBykUsb(const std::filesystem::path& standin) {
  library_ = platform::dynlib::Library::Open(standin.string());
  auto* install = Resolve<BykUsbComInstallFn>(library_, "BYKComStandInInstall");
  if (!install) {
    library_.reset();
    return;
  }
  hooks_ = {this, &Open, &Close, &Fmt, &Raw, &Info, &List, &Version, &Settings};
  install(&hooks_);
  platform::dynlib::MapLibrary("bykusbcom.dll", standin);
}

ScriptedBykUsb::~ScriptedBykUsb() {
  if (auto* install = Resolve<BykUsbComInstallFn>(library_, "BYKComStandInInstall")) install(nullptr);
  platform::dynlib::MapLibrary("bykusbcom.dll", {});
}

void ScriptedBykUsb::SetDeviceList(std::string list, int count) {
  std::lock_guard lock(mutex_);
  list_ = std::move(list);
  list_count_ = count;
}

void ScriptedBykUsb::SetAnswer(const std::string& hex, std::string answer, int status) {
  std::lock_guard lock(mutex_);
  answers_[hex] = Answer{std::move(answer), {}, status};
}

void ScriptedBykUsb::SetRawAnswer(const std::string& hex, std::vector<std::uint8_t> bytes, int status) {
  std::lock_guard lock(mutex_);
  answers_[hex] = Answer{{}, std::move(bytes), status};
}

std::vector<std::string> ScriptedBykUsb::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}
std::vector<int> ScriptedBykUsb::AnswerCapacities() const {
  std::lock_guard lock(mutex_);
  return capacities_;
}
void ScriptedBykUsb::ClearCommands() {
  std::lock_guard lock(mutex_);
  commands_.clear();
  capacities_.clear();
}
std::vector<int> ScriptedBykUsb::OpenedDevices() const {
  std::lock_guard lock(mutex_);
  return opened_;
}
int ScriptedBykUsb::closes() const {
  std::lock_guard lock(mutex_);
  return closes_;
}
std::vector<std::string> ScriptedBykUsb::SettingsTexts() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

int ScriptedBykUsb::Open(void* self, int device, int* handle) {
  auto* d = static_cast<ScriptedBykUsb*>(self);
  std::lock_guard lock(d->mutex_);
  d->opened_.push_back(device);
  if (d->open_status_ != 0) return d->open_status_;
  if (handle) *handle = 7;
  return 0;
}
int ScriptedBykUsb::Close(void* self, int) {
  auto* d = static_cast<ScriptedBykUsb*>(self);
  std::lock_guard lock(d->mutex_);
  ++d->closes_;
  return 0;
}
int ScriptedBykUsb::Fmt(void* self, int, const unsigned char* command, int length, char* answer, int capacity,
                        int* answer_length) {
  auto* d = static_cast<ScriptedBykUsb*>(self);
  std::lock_guard lock(d->mutex_);
  const std::string hex = HexBytes(command, length);
  d->commands_.push_back(hex);
  d->capacities_.push_back(capacity);
  const auto it = d->answers_.find(hex);
  CopyText(it == d->answers_.end() ? std::string() : it->second.text, answer, capacity, answer_length);
  return it == d->answers_.end() ? 0 : it->second.status;
}
int ScriptedBykUsb::Raw(void* self, int, const unsigned char* command, int length, unsigned char* answer, int capacity,
                        int* answer_length) {
  auto* d = static_cast<ScriptedBykUsb*>(self);
  std::lock_guard lock(d->mutex_);
  const std::string hex = HexBytes(command, length);
  d->commands_.push_back(hex);
  d->capacities_.push_back(capacity);
  const auto it = d->answers_.find(hex);
  if (it == d->answers_.end()) return 0;
  const std::size_t n = std::min<std::size_t>(it->second.bytes.size(), static_cast<std::size_t>(capacity));
  std::memcpy(answer, it->second.bytes.data(), n);
  if (answer_length) *answer_length = static_cast<int>(n);
  return it->second.status;
}
int ScriptedBykUsb::Info(void*, int, char* text, int capacity, int* length) {
  CopyText("BYK-mac i", text, capacity, length);
  return 0;
}
int ScriptedBykUsb::List(void* self, char* text, int capacity, int* count) {
  auto* d = static_cast<ScriptedBykUsb*>(self);
  std::lock_guard lock(d->mutex_);
  CopyText(d->list_, text, capacity, nullptr);
  if (count) *count = d->list_count_;
  return 0;
}
int ScriptedBykUsb::Version(void* self, char* text, int capacity) {
  auto* d = static_cast<ScriptedBykUsb*>(self);
  std::lock_guard lock(d->mutex_);
  CopyText(d->version_, text, capacity, nullptr);
  return 0;
}

int ScriptedBykUsb::Settings(void* self, const char* text) {
  auto* d = static_cast<ScriptedBykUsb*>(self);
  std::lock_guard lock(d->mutex_);
  d->settings_.push_back(text ? text : "");
  return 0;
}

ScriptedBykXml::ScriptedBykXml(const std::filesystem::path& standin) {
  library_ = platform::dynlib::Library::Open(standin.string());
  auto* install = Resolve<BykCommunicationInstallFn>(library_, "BYKCommStandInInstall");
  if (!install) {
    library_.reset();
    return;
  }
  hooks_ = {this, &Init, &InitConnection, &DeinitConnection, &Deinit, &SendReceive, &SendReceiveBin, &WaitForEvent};
  install(&hooks_);
  platform::dynlib::MapLibrary("BYKCommunication.dll", standin);
}

ScriptedBykXml::~ScriptedBykXml() {
  if (auto* install = Resolve<BykCommunicationInstallFn>(library_, "BYKCommStandInInstall")) install(nullptr);
  platform::dynlib::MapLibrary("BYKCommunication.dll", {});
}

void ScriptedBykXml::SetAnswer(const std::string& needle, std::string answer, int status) {
  std::lock_guard lock(mutex_);
  answers_.push_back({needle, {std::move(answer), status}});
}
std::vector<std::string> ScriptedBykXml::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}
std::vector<std::string> ScriptedBykXml::ConnectionNames() const {
  std::lock_guard lock(mutex_);
  return connection_names_;
}
int ScriptedBykXml::deinits() const {
  std::lock_guard lock(mutex_);
  return deinits_;
}

int ScriptedBykXml::Init(void* self, const char* units, const char*) {
  auto* d = static_cast<ScriptedBykXml*>(self);
  std::lock_guard lock(d->mutex_);
  d->init_units_.push_back(units ? units : "");
  return d->init_status_;
}
std::vector<std::string> ScriptedBykXml::InitUnits() const {
  std::lock_guard lock(mutex_);
  return init_units_;
}
int ScriptedBykXml::WaitForEvent(void* self, const char*, int*, char*, int, int*) {
  auto* d = static_cast<ScriptedBykXml*>(self);
  std::lock_guard lock(d->mutex_);
  return d->event_kind_;
}
int ScriptedBykXml::InitConnection(void* self, const char* name) {
  auto* d = static_cast<ScriptedBykXml*>(self);
  std::lock_guard lock(d->mutex_);
  d->connection_names_.push_back(name ? name : "");
  if (d->failed_connections_ < 0) return 1;
  if (d->failed_connections_ > 0) {
    --d->failed_connections_;
    return 1;
  }
  return 0;
}
void ScriptedBykXml::DeinitConnection(void*, const char*) {}
void ScriptedBykXml::Deinit(void* self) {
  auto* d = static_cast<ScriptedBykXml*>(self);
  std::lock_guard lock(d->mutex_);
  ++d->deinits_;
}
int ScriptedBykXml::SendReceive(void* self, const char*, const char* command, int length, char* answer, int capacity,
                                int* answer_length) {
  auto* d = static_cast<ScriptedBykXml*>(self);
  std::lock_guard lock(d->mutex_);
  const std::string text(command, static_cast<std::size_t>(length));
  d->commands_.push_back(text);
  for (const auto& [needle, reply] : d->answers_) {
    if (text.find(needle) != std::string::npos) {
      CopyText(reply.first, answer, capacity, answer_length);
      return reply.second;
    }
  }
  CopyText("", answer, capacity, answer_length);
  return 0;
}
int ScriptedBykXml::SendReceiveBin(void* self, const char*, const unsigned char* command, int length,
                                   unsigned char* answer, int capacity, int* received) {
  auto* d = static_cast<ScriptedBykXml*>(self);
  std::lock_guard lock(d->mutex_);
  d->commands_.push_back("BIN " + HexBytes(command, length));
  if (d->image_.empty()) return -1;
  const std::size_t n = std::min<std::size_t>(d->image_.size(), static_cast<std::size_t>(capacity));
  std::memcpy(answer, d->image_.data(), n);
  if (received) *received = static_cast<int>(n);
  return 0;
}

}  // namespace instruments::sim
