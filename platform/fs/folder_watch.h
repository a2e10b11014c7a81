#pragma once
// What the kernel reports of the files in one folder (inotify): a file moved into the folder
// is complete; one closed after writing is complete unless it is opened and written again;
// one written to is open for writing until its close; one created is either a writer's new
// file (write news or its close follow) or a file made whole by link(2), which is never
// opened in the folder; one deleted or moved out is gone.
// Nothing here blocks the owner: it takes the events when it polls, and may ask to be told
// from a thread of the watch's own when there is something to take.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

class FolderWatch {
 public:
  enum class Change {
    kCreated,  // created: by a writer's open, or whole by link(2)
    kWritten,  // written to (or truncated): open for writing until it is closed
    kClosed,   // closed after writing
    kMovedIn,  // moved into the folder: written elsewhere, whole
    kGone,     // deleted or moved out
    kLost,     // events were dropped, or the watch ended (the folder went): earlier ones tell nothing now
  };
  struct Event {
    Change change;
    std::string name;  // the file's name in the folder; empty for kLost
  };

  FolderWatch();
  // Watches the folder (a system or host path); not watching when it is empty or does not
  // exist, or when the kernel refuses.
  explicit FolderWatch(std::string_view folder);
  ~FolderWatch();
  FolderWatch(FolderWatch&& other) noexcept;
  FolderWatch& operator=(FolderWatch&& other) noexcept;
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool Watching() const { return fd_ >= 0; }
  // The folder as given.
  const std::string& folder() const { return folder_; }

  // The events since the last call, in the order they happened. Files only: sub-folders are
  // not reported. After a kLost that ended the watch, Watching() is false.
  std::vector<Event> Take();

  // Calls `news` from a thread of the watch's own when events wait to be taken: once, and
  // again only after the next Take. The call must not block; it usually posts a task to the
  // owner's thread. Ends with the watch (or a later call); does nothing when not watching.
  void NotifyOnNews(std::function<void()> news);

 private:
  struct Notifier;
  void Close();
  void StopNotifier();

  int fd_ = -1;
  std::string folder_;
  std::unique_ptr<Notifier> notifier_;
};

}  // namespace platform::fs
