#pragma once
// The intake of a folder another program writes into (a peer folder): what its names may
// be, which of its entries are files to read, how much of one is read, and when one is
// complete.
//
// - Names are joined to the folder's host path as they stand, never mapped: a name that
//   holds '\' or '/' is no file of the other program's system and is passed over, so no
//   name reaches outside the folder. Folders are passed over too.
// - Only a regular file is read, and never through a link: lstat, an open that neither
//   blocks (a FIFO) nor follows a link, and fstat that the open file is still a regular
//   one. A device or a FIFO put in a file's place never hangs the reader.
// - A read takes at most what the format can hold: a huge file is never read whole.
// - The settle rule (PeerIntake): a file moved into the folder is complete at once; one
//   closed after writing once it stayed closed for the settle time; one without such news
//   (there before the watch, no watch) once its size and last write stayed the same for
//   the settle time. A file written to waits for its close, however long its writer pauses;
//   only when it stayed the same for the writing mark's expiry (tens of seconds: a writer
//   that hangs, a truncate by path, a close the kernel's dropped news took) is it taken
//   without one. A file with news of its creation only is one made whole by link(2), which
//   is never closed in the folder: it is taken once it stayed the same for the creation
//   mark's expiry. While it is empty it may be a writer's new file whose first bytes are
//   still in the writer's buffer, and waits as one written to.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/folder_watch.h"

namespace platform::fs {

// A name as the other program's system can have it: not empty, no '\' or '/', not "." or "..".
bool IsPeerName(std::string_view name);

struct PeerEntry {
  std::string name;
  bool regular = true;  // false: a FIFO, a link, a socket or a device, never read
  std::uint64_t size = 0;
  std::filesystem::file_time_type modified{};  // the last write
};
// The entries of the folder (a host path) whose names are peer names matching `pattern`
// (WildcardMatch), beside sub-folders, sorted by name ignoring case. Links are not followed.
std::vector<PeerEntry> ListPeerFolder(const std::filesystem::path& folder, std::string_view pattern);

enum class PeerOpen {
  kOpened,
  kGone,        // not there any more
  kNotRegular,  // a FIFO, a link, a folder, a device: never a file of the other program
  kUnreadable,  // there, but it cannot be opened now (its rights): it may be later
};
// Opens a regular file for reading, without blocking and without following a link. `fd` is
// the open descriptor (close-on-exec) when kOpened, else -1.
PeerOpen OpenPeerFile(const std::filesystem::path& path, int& fd);

struct PeerRead {
  PeerOpen result = PeerOpen::kGone;
  std::vector<std::uint8_t> bytes;  // at most the limit
  bool more = false;                // the file holds more than the limit
};
// Reads at most `limit` bytes of a regular file, as OpenPeerFile opens it.
PeerRead ReadPeerFile(const std::filesystem::path& path, std::size_t limit);

// The name a peer file is kept under from its take until its answer is written: "." + name +
// ".taken", which no peer folder's pattern finds. The file renamed so (RenameHostDurably) is
// gone for the other program and is on disk as the mark of a request taken and not yet
// answered: one left standing at start was cut off by a kill.
std::string TakenName(std::string_view name);
// The name a taken name stands for; empty when `taken` is no such name.
std::string NameOfTaken(std::string_view taken);

inline constexpr std::uint32_t kDefaultPeerSettleMs = 250;
inline constexpr std::uint32_t kDefaultCreationExpiryMs = 1000;
inline constexpr std::uint32_t kDefaultWritingExpiryMs = 30000;

// What is known of a peer folder's files between polls, from its watch and its listings.
class PeerIntake {
 public:
  using Clock = std::chrono::steady_clock;

  // The folder's watch: its news tells which files are complete. Without one, every file is
  // judged by staying the same.
  void Watch(FolderWatch watch) { watch_ = std::move(watch); }
  FolderWatch& watch() { return watch_; }

  // Takes the watch's news since the last call.
  void TakeNews();
  // What the watch told no longer counts (it ended, it was made again, news was dropped):
  // files closed or moved in settle from now on, as files without news; but a file known to
  // be created or written to keeps its mark and still waits for its close (or its mark's
  // expiry), since its close may be among what was dropped.
  void ForgetNews();
  // Every mark forgotten: a start afresh.
  void Reset();

  // Judges a listing (after TakeNews): the entries that are complete, in the listing's
  // order; `at_once` entries count as complete whatever their state (those refused by name
  // or kind, which will never be read). Names no longer listed are forgotten, so a new file
  // of that name starts afresh. Notes when the first of the others will be complete.
  std::vector<PeerEntry> Complete(std::vector<PeerEntry> listed,
                                  const std::function<bool(const PeerEntry&)>& at_once = {});
  // When the first file waiting in the last listing will be complete; nothing when none waits.
  std::optional<Clock::time_point> next_complete() const { return next_complete_; }

  // A file taken (read and removed): it starts afresh if it comes again.
  void Forget(const std::string& name) { seen_.erase(name); }
  // A file that could be neither renamed nor deleted: passed over while it is listed.
  void PassOver(const std::string& name) { passed_over_.insert(name); }
  bool PassedOver(const std::string& name) const { return passed_over_.count(name) != 0; }

  void set_settle(std::chrono::milliseconds settle) { settle_ = settle; }
  void set_creation_expiry(std::chrono::milliseconds expiry) { creation_expiry_ = expiry; }
  void set_writing_expiry(std::chrono::milliseconds expiry) { writing_expiry_ = expiry; }
  // The clock of the settle time; tests step it by hand.
  void set_clock(std::function<Clock::time_point()> now) { now_ = std::move(now); }
  Clock::time_point Now() const { return now_(); }

 private:
  enum class Completion { kUnknown, kCreated, kWriting, kClosed, kMovedIn };
  struct SeenFile {
    Completion completion = Completion::kUnknown;
    bool listed = false;  // seen by a previous listing: the size and time below are its
    std::uint64_t size = 0;
    std::filesystem::file_time_type modified{};
    Clock::time_point since{};  // closed, created, last written to, or first listed with this size and time
  };

  // How long a file must stay the same before it is taken, by what the watch told of it.
  std::chrono::milliseconds Wait(Completion completion, std::uint64_t size) const;

  std::chrono::milliseconds settle_{kDefaultPeerSettleMs};
  std::chrono::milliseconds creation_expiry_{kDefaultCreationExpiryMs};
  std::chrono::milliseconds writing_expiry_{kDefaultWritingExpiryMs};
  std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
  std::map<std::string, SeenFile> seen_;
  std::set<std::string> passed_over_;
  std::optional<Clock::time_point> next_complete_;
  FolderWatch watch_;
};

}  // namespace platform::fs
