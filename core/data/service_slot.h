#pragma once
// What a lower folder must ask of a higher one (a window the data model opens, a library
// bound at run time) goes through one ServiceSlot: an interface with a working default,
// a null service refused, a reset for tests. Slots are namespace-scope objects, so all of them
// exist before main(); the program installs every one in app::InstallServices(), which first
// closes the registry. A slot used before it is installed reports it once and serves its
// default.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class ServiceSlotBase {
 public:
  explicit ServiceSlotBase(std::string_view name);
  ServiceSlotBase(const ServiceSlotBase&) = delete;
  ServiceSlotBase& operator=(const ServiceSlotBase&) = delete;

  const std::string& Name() const { return name_; }
  bool Installed() const;
  bool MadeAfterStartUp() const { return late_; }

 protected:
  ~ServiceSlotBase();
  // Called when the default is served; reports the first time only.
  void ReportDefaultUse();

  mutable std::mutex mutex_;
  bool installed_ = false;
  bool reported_ = false;

 private:
  std::string name_;
  bool late_ = false;  // made after the registry closed
};

template <class Interface>
class ServiceSlot final : public ServiceSlotBase {
 public:
  ServiceSlot(std::string_view name, std::shared_ptr<Interface> fallback)
      : ServiceSlotBase(name), fallback_(std::move(fallback)) {}

  // Installs `service`; false, keeping what was there, for a null service.
  bool Install(std::shared_ptr<Interface> service) {
    if (!service) return false;
    std::lock_guard lock(mutex_);
    current_ = std::move(service);
    installed_ = true;
    return true;
  }
  // Back to the default (tests).
  void Reset() {
    std::lock_guard lock(mutex_);
    current_.reset();
    installed_ = false;
    reported_ = false;
  }
  // The installed service, else the default (reported once).
  std::shared_ptr<Interface> Get() {
    {
      std::lock_guard lock(mutex_);
      if (current_) return current_;
    }
    ReportDefaultUse();
    return fallback_;
  }

 private:
  std::shared_ptr<Interface> fallback_;
  std::shared_ptr<Interface> current_;
};

// Every slot of the program exists: one made after this (a slot made on first use) is a
// fault that ServicesLeftAtDefault() names from then on, installed or not.
void CloseServiceRegistry();
// The names of the slots of the linked program still serving their default, and of those made
// after the registry closed ("<name> (made after start-up)").
std::vector<std::string> ServicesLeftAtDefault();

}  // namespace core
