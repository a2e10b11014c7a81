#include "platform/process/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform::process {

InstanceLock::InstanceLock(const std::filesystem::path& file) {
  std::error_code made;
  std::filesystem::create_directories(file.parent_path(), made);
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
  fd_ = fd;
}

bool InstanceLock::HeldElsewhere() const { return error_ == std::errc::resource_unavailable_try_again; }

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform::process
