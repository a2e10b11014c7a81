// Linked into every test program: each test process works in a drive root of its own under
// the temporary folder, removed when it ends. ctest runs many test processes side by side, and
// in one shared root a case that writes, replaces or removes a file would change what a case
// of another process reads; nor does a test touch the user's data. A root set by the caller
// is kept.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateRoot {
 public:
  PrivateRoot() {
    if (const char* set = std::getenv("ORBANTH_ROOT"); set != nullptr && *set != '\0') return;
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    std::string name = ((error ? std::filesystem::path("/tmp") : temp) / "orbanth-test-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) return;
    path_ = name;
    owner_ = ::getpid();
    ::setenv("ORBANTH_ROOT", name.c_str(), 1);
  }
  ~PrivateRoot() {
    // A forked child that exits leaves the root to the process that made it.
    if (path_.empty() || ::getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateRoot(const PrivateRoot&) = delete;
  PrivateRoot& operator=(const PrivateRoot&) = delete;

 private:
  std::filesystem::path path_;
  pid_t owner_ = 0;
};

const PrivateRoot kPrivateRoot;

}  // namespace
