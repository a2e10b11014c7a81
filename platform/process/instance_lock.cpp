#include "platform/process/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform::process {

namespace {

// Whether the name still leads to the locked file: a holder that let go meanwhile removed it,
// and a lock on the removed file would shut no one else out.
bool StillNamed(int fd, const std::filesystem::path& file) {
  struct stat held, named;
  return ::fstat(fd, &held) == 0 && ::stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& file) : file_(file) {
  std::error_code made;
  std::filesystem::create_directories(file.parent_path(), made);
  // A few rounds at most: each one lost means another holder ended just then.
  for (int round = 0; round < 100; ++round) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      // The folder's own failure says more than the open's "no such file".
      error_ = made ? made : std::error_code(errno, std::generic_category());
      return;
    }
    // flock belongs to the open file description: a second open of the same file conflicts
    // even inside one process, and a started child program does not inherit it (O_CLOEXEC).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      error_ = std::error_code(errno, std::generic_category());
      ::close(fd);
      return;
    }
    if (StillNamed(fd, file)) {
      fd_ = fd;
      error_.clear();
      return;
    }
    ::close(fd);
  }
  error_ = std::make_error_code(std::errc::resource_unavailable_try_again);
}

bool InstanceLock::HeldElsewhere() const { return error_ == std::errc::resource_unavailable_try_again; }

InstanceLock::~InstanceLock() {
  if (fd_ < 0) return;
  // Removed while still locked: whoever opened the name before sees it gone once it gets the
  // lock, and tries again on a new file.
  ::unlink(file_.c_str());
  ::close(fd_);
}

}  // namespace platform::process
