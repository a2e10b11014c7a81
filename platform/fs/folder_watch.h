#pragma once
// What the kernel reports of the files in one folder (inotify): a file closed after writing
// or moved into the folder is complete; one created or written to may still be open for
// writing; one deleted or moved out is gone. Nothing here blocks: the owner takes the events
// when it polls.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

class FolderWatch {
 public:
  enum class Change {
    kWritten,    // created or written to
    kCompleted,  // closed after writing, or moved into the folder
    kGone,       // deleted or moved out
    kLost,       // events were dropped, or the watch ended (the folder went): earlier ones tell nothing now
  };
  struct Event {
    Change change;
    std::string name;  // the file's name in the folder; empty for kLost
  };

  FolderWatch() = default;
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

 private:
  void Close();

  int fd_ = -1;
  std::string folder_;
};

}  // namespace platform::fs
