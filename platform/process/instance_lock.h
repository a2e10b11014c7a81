#pragma once
// One running copy of a program: an exclusive lock on a file, held for the life of the
// object. A second holder in this or another process is refused at once; the lock goes
// with the process however it ends, so a crashed copy never blocks the next one. The holder
// removes the file when it lets go, so an ended program leaves nothing behind.

#include <filesystem>
#include <system_error>

namespace platform::process {

class InstanceLock {
 public:
  // Creates the file (and its folder) when missing and tries to lock it without waiting.
  explicit InstanceLock(const std::filesystem::path& file);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another holder has the lock or the file cannot be opened.
  bool Held() const { return fd_ >= 0; }
  // True when the lock is not held only because another holder has it; otherwise Error()
  // says why the file could not be made or opened.
  bool HeldElsewhere() const;
  std::error_code Error() const { return error_; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  std::error_code error_;
};

}  // namespace platform::process
