#include "platform/fs/folder_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/fs/fs.h"

namespace platform::fs {
namespace {

constexpr std::uint32_t kWatched = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

// Waits on the inotify descriptor beside the owner. Level-triggered: once it has told, it
// waits for the owner's Take before it looks again, so it never spins on events not taken.
struct FolderWatch::Notifier {
  std::mutex mutex;
  std::condition_variable taken;
  bool armed = true;
  bool stopping = false;
  int stop_fd = -1;
  std::thread thread;

  void Run(int fd, const std::function<void()>& news) {
    for (;;) {
      {
        std::unique_lock lock(mutex);
        taken.wait(lock, [&] { return armed || stopping; });
        if (stopping) return;
      }
      pollfd fds[2] = {{fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents != 0) return;
      if (fds[0].revents & POLLIN) {
        {
          std::lock_guard lock(mutex);
          armed = false;
        }
        news();
      }
      if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
    }
  }
};

FolderWatch::FolderWatch(std::string_view folder) : folder_(folder) {
  if (folder.empty()) return;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  if (::inotify_add_watch(fd_, HostPath(folder).c_str(), kWatched) < 0) Close();
}

FolderWatch::FolderWatch() = default;

FolderWatch::~FolderWatch() { Close(); }

FolderWatch::FolderWatch(FolderWatch&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_)), notifier_(std::move(other.notifier_)) {}

FolderWatch& FolderWatch::operator=(FolderWatch&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    folder_ = std::move(other.folder_);
    notifier_ = std::move(other.notifier_);
  }
  return *this;
}

void FolderWatch::StopNotifier() {
  if (!notifier_) return;
  {
    std::lock_guard lock(notifier_->mutex);
    notifier_->stopping = true;
  }
  notifier_->taken.notify_all();
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(notifier_->stop_fd, &one, sizeof one);
  if (notifier_->thread.joinable()) notifier_->thread.join();
  ::close(notifier_->stop_fd);
  notifier_.reset();
}

void FolderWatch::Close() {
  StopNotifier();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void FolderWatch::NotifyOnNews(std::function<void()> news) {
  StopNotifier();
  if (fd_ < 0 || !news) return;
  auto notifier = std::make_unique<Notifier>();
  notifier->stop_fd = ::eventfd(0, EFD_CLOEXEC);
  if (notifier->stop_fd < 0) return;
  notifier->thread = std::thread([n = notifier.get(), fd = fd_, news = std::move(news)] { n->Run(fd, news); });
  notifier_ = std::move(notifier);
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
      if (header.mask & IN_CREATE)
        e.change = Change::kCreated;
      else if (header.mask & IN_MOVED_TO)
        e.change = Change::kMovedIn;
      else if (header.mask & IN_CLOSE_WRITE)
        e.change = Change::kClosed;
      else if (header.mask & (IN_DELETE | IN_MOVED_FROM))
        e.change = Change::kGone;
      events.push_back(std::move(e));
    }
  }
  if (ended) {
    Close();
    events.push_back({Change::kLost, {}});
  } else if (notifier_) {
    {
      std::lock_guard lock(notifier_->mutex);
      notifier_->armed = true;
    }
    notifier_->taken.notify_all();
  }
  return events;
}

}  // namespace platform::fs
