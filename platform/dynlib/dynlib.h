#pragma once
// Run-time binding of shared libraries that the system asks for by their Windows names,
// so that a missing vendor library is a result to report, never a failed start.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::dynlib {

// A loaded library. Movable, not copyable; unloads on destruction, so symbols taken from
// it must not outlive it.
class Library {
 public:
  // `name`: a path (holding '/'), opened as it is; or a Windows or Linux library name,
  // mapped by LinuxNameFor and looked for in: the environment's ORBANTH_LIBRARY_PATH
  // folders, the folders of SetLibrarySearchPath, the executable's folder, then the
  // system loader's own search. A file found but not loadable ends the search with its
  // loader message. Symbols bind at once and stay private to the library.
  static std::optional<Library> Open(const std::string& name, std::string* error = nullptr);

  ~Library();
  Library(Library&& other) noexcept;
  Library& operator=(Library&& other) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // nullptr when the library has no such symbol.
  void* Symbol(const std::string& name, std::string* error = nullptr) const;
  template <class F>
  F* Function(const std::string& name, std::string* error = nullptr) const {
    return reinterpret_cast<F*>(Symbol(name, error));
  }
  // The file that was loaded.
  const std::filesystem::path& path() const { return path_; }

 private:
  Library(void* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}

  void* handle_ = nullptr;
  std::filesystem::path path_;
};

// An explicit Linux file (a path, or a file name to search for) for a Windows library name;
// names compare without regard to case. An empty path removes the mapping.
void MapLibrary(const std::string& windows_name, const std::filesystem::path& linux_file);
// The mapped file, else "lib" + lower-case base name + ".so" ("BykDiffCalculation.dll" ->
// "libbykdiffcalculation.so"). A leading Windows folder is dropped; a name that already is
// a Linux library name ("libfoo.so", "libfoo.so.1") is returned unchanged.
std::string LinuxNameFor(const std::string& windows_name);
void SetLibrarySearchPath(std::vector<std::filesystem::path> folders);

}  // namespace platform::dynlib
