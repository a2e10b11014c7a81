#include "core/data/service_slot.h"

#include <cstdio>

namespace core {

namespace {

// Slots are namespace-scope objects of their owners; they register while the program's
// static objects are made, so the list holds every slot of the linked program. The registry
// is made with the first slot, so it outlives them all.
std::vector<const ServiceSlotBase*>& Registry() {
  static std::vector<const ServiceSlotBase*> slots;
  return slots;
}
bool g_closed = false;  // guarded by RegistryMutex()
std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

ServiceSlotBase::ServiceSlotBase(std::string_view name) : name_(name) {
  std::lock_guard lock(RegistryMutex());
  late_ = g_closed;
  Registry().push_back(this);
}

ServiceSlotBase::~ServiceSlotBase() {
  std::lock_guard lock(RegistryMutex());
  auto& slots = Registry();
  std::erase(slots, this);
}

void CloseServiceRegistry() {
  std::lock_guard lock(RegistryMutex());
  g_closed = true;
}

bool ServiceSlotBase::Installed() const {
  std::lock_guard lock(mutex_);
  return installed_;
}

void ServiceSlotBase::ReportDefaultUse() {
  {
    std::lock_guard lock(mutex_);
    if (reported_) return;
    reported_ = true;
  }
  std::fprintf(stderr, "orbanth: %s is used before the program installed it; its default serves.\n", name_.c_str());
}

std::vector<std::string> ServicesLeftAtDefault() {
  std::lock_guard lock(RegistryMutex());
  std::vector<std::string> names;
  for (const ServiceSlotBase* slot : Registry()) {
    if (slot->MadeAfterStartUp())
      names.push_back(slot->Name() + " (made after start-up)");
    else if (!slot->Installed())
      names.push_back(slot->Name());
  }
  return names;
}

}  // namespace core
