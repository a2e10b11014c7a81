#include "platform/fs/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/fs/fs.h"

namespace platform::fs {
namespace {

constexpr std::uint32_t kWatched = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

FolderWatch::FolderWatch(std::string_view folder) : folder_(folder) {
  if (folder.empty()) return;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  if (::inotify_add_watch(fd_, HostPath(folder).c_str(), kWatched) < 0) Close();
}

FolderWatch::~FolderWatch() { Close(); }

FolderWatch::FolderWatch(FolderWatch&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_)) {}

FolderWatch& FolderWatch::operator=(FolderWatch&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    folder_ = std::move(other.folder_);
  }
  return *this;
}

void FolderWatch::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::vector<FolderWatch::Event> FolderWatch::Take() {
  std::vector<Event> events;
  alignas(inotify_event) char buffer[16 * 1024];
  bool ended = false;
  while (fd_ >= 0 && !ended) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EAGAIN: nothing more for now
    for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(n);) {
      inotify_event header;
      std::memcpy(&header, buffer + at, sizeof header);
      const char* name = buffer + at + sizeof(inotify_event);
      at += sizeof(inotify_event) + header.len;
      if (header.mask & IN_Q_OVERFLOW) {
        events.push_back({Change::kLost, {}});
        continue;
      }
      if (header.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
        ended = true;
        continue;
      }
      if ((header.mask & IN_ISDIR) || header.len == 0) continue;
      Event e{Change::kWritten, std::string(name, ::strnlen(name, header.len))};
      if (header.mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
        e.change = Change::kCompleted;
      else if (header.mask & (IN_DELETE | IN_MOVED_FROM))
        e.change = Change::kGone;
      events.push_back(std::move(e));
    }
  }
  if (ended) {
    Close();
    events.push_back({Change::kLost, {}});
  }
  return events;
}

}  // namespace platform::fs
