#include "platform/dynlib/dynlib.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace platform::dynlib {
namespace {

namespace fs = std::filesystem;

struct Registry {
  std::mutex mutex;
  std::map<std::string, fs::path> mapped;  // lower-case Windows base name -> Linux file
  std::vector<fs::path> search_path;
};

Registry& State() {
  static Registry r;
  return r;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string BaseName(const std::string& name) {
  const auto slash = name.find_last_of("\\/");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool IsLinuxLibraryName(const std::string& lower) {
  return lower.ends_with(".so") || lower.find(".so.") != std::string::npos;
}

std::string LoaderMessage() {
  const char* e = ::dlerror();
  return e ? e : "unknown loader error";
}

// The file the loader actually mapped (the system search only gives the bare name).
fs::path LoadedPath(void* handle, const fs::path& fallback) {
  link_map* map = nullptr;
  if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name) {
    return map->l_name;
  }
  return fallback;
}

std::vector<fs::path> SearchFolders() {
  std::vector<fs::path> folders;
  if (const char* env = std::getenv("ORBANTH_LIBRARY_PATH")) {
    std::string_view rest = env;
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      const std::string_view part = rest.substr(0, colon);
      if (!part.empty()) folders.emplace_back(part);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  {
    std::lock_guard lock(State().mutex);
    folders.insert(folders.end(), State().search_path.begin(), State().search_path.end());
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back(exe.parent_path());
  return folders;
}

}  // namespace

std::optional<Library> Library::Open(const std::string& name, std::string* error) {
  constexpr int kFlags = RTLD_NOW | RTLD_LOCAL;
  if (name.empty()) {
    SetError(error, "no library name");
    return std::nullopt;
  }
  auto open_file = [&](const fs::path& file) -> std::optional<Library> {
    if (void* h = ::dlopen(file.c_str(), kFlags)) return Library(h, LoadedPath(h, file));
    SetError(error, "cannot load " + file.string() + ": " + LoaderMessage());
    return std::nullopt;
  };

  if (name.find('/') != std::string::npos) return open_file(name);
  const std::string file = LinuxNameFor(name);
  if (file.find('/') != std::string::npos) return open_file(file);

  std::string looked_in;
  for (const auto& folder : SearchFolders()) {
    const fs::path candidate = folder / file;
    std::error_code ec;
    if (fs::exists(candidate, ec)) return open_file(candidate);
    looked_in += folder.string() + ", ";
  }
  if (void* h = ::dlopen(file.c_str(), kFlags)) return Library(h, LoadedPath(h, file));
  const std::string message = LoaderMessage();
  if (message.find("No such file") == std::string::npos) {
    SetError(error, "cannot load " + file + " (for " + name + "): " + message);
  } else {
    SetError(error,
             "library " + name + " not found: no " + file + " in " + looked_in + "or the system's library folders");
  }
  return std::nullopt;
}

Library::~Library() {
  if (handle_) ::dlclose(handle_);
}

Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    if (handle_) ::dlclose(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

void* Library::Symbol(const std::string& name, std::string* error) const {
  // A null handle would make dlsym search every loaded library.
  if (!handle_) {
    SetError(error, "no library loaded");
    return nullptr;
  }
  ::dlerror();
  void* symbol = ::dlsym(handle_, name.c_str());
  if (!symbol) SetError(error, "no entry " + name + " in " + path_.string() + ": " + LoaderMessage());
  return symbol;
}

void MapLibrary(const std::string& windows_name, const std::filesystem::path& linux_file) {
  const std::string key = Lower(BaseName(windows_name));
  std::lock_guard lock(State().mutex);
  if (linux_file.empty()) {
    State().mapped.erase(key);
  } else {
    State().mapped[key] = linux_file;
  }
}

std::string LinuxNameFor(const std::string& windows_name) {
  const std::string base = BaseName(windows_name);
  std::string lower = Lower(base);
  {
    std::lock_guard lock(State().mutex);
    if (auto it = State().mapped.find(lower); it != State().mapped.end()) return it->second.string();
  }
  if (lower.empty() || IsLinuxLibraryName(lower)) return base;
  if (lower.ends_with(".dll")) lower.resize(lower.size() - 4);
  return "lib" + lower + ".so";
}

void SetLibrarySearchPath(std::vector<std::filesystem::path> folders) {
  std::lock_guard lock(State().mutex);
  State().search_path = std::move(folders);
}

}  // namespace platform::dynlib
