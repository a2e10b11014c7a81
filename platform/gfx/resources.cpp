/*
 * Keeps one process-wide table of pictures, keyed by id and by upper-case name. Registering,
 * looking up and clearing all hold its mutex, and names pass through Upper both ways so that
 * stored and searched keys agree. The copy a lookup returns is made under the lock, and changing
 * it leaves the table as it was.
 */
#include "platform/gfx/resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace platform::gfx {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<int, Image> by_id;
  std::map<std::string, Image> by_name;  // upper case
};

// Built at the first call, so registering from another file's static initialiser works too.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::string Upper(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

}  // namespace

void RegisterResource(int id, Image image) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // A second registration of an id replaces the first.
  r.by_id.insert_or_assign(id, std::move(image));
}

void RegisterResource(std::string name, Image image) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.by_name.insert_or_assign(Upper(name), std::move(image));
}

std::optional<Image> LoadResource(int id) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.by_id.find(id);
  if (it == r.by_id.end()) return std::nullopt;
  return it->second;
}

std::optional<Image> LoadResource(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.by_name.find(Upper(name));
  if (it == r.by_name.end()) return std::nullopt;
  return it->second;
}

void ClearResources() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.by_id.clear();
  r.by_name.clear();
}

}  // namespace platform::gfx
