/*
 * Lists another program's folder, judges which of its files are finished, and reads a file with an
 * upper bound on its bytes. A poll runs TakeNews and then Complete on a listing from
 * ListPeerFolder. Both work on seen_: the watch's news sets a mark and a start time per name, and
 * Complete adds the listed size and last write and weighs the time passed against Wait. Reading
 * keeps no state and goes through OpenPeerFile.
 */
#include "platform/fs/peer_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/fs/fs.h"

namespace platform::fs {
namespace {

constexpr std::string_view kTakenSuffix = ".taken";

std::string Lower(std::string_view text) {
  std::string out(text);
  // Only A to Z change, so the order does not depend on the locale and bytes of multi-byte
  // characters stay as they are.
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

}  // namespace

bool IsPeerName(std::string_view name) {
  // No file of the other program's system holds a path separator in its name; here one can.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string_view::npos;
}

std::string TakenName(std::string_view name) { return "." + std::string(name) + std::string(kTakenSuffix); }

std::string NameOfTaken(std::string_view taken) {
  // The name between dot and suffix must hold at least one character: ".a.taken" (8 characters)
  // gives "a", while "..taken" (7) gives nothing.
  if (taken.size() <= 1 + kTakenSuffix.size() || taken[0] != '.' || !taken.ends_with(kTakenSuffix)) return {};
  return std::string(taken.substr(1, taken.size() - 1 - kTakenSuffix.size()));
}

std::vector<PeerEntry> ListPeerFolder(const std::filesystem::path& folder, std::string_view pattern) {
  std::vector<PeerEntry> files;
  if (folder.empty()) return files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    PeerEntry f{.name = it->path().filename().string()};
    if (!IsPeerName(f.name) || !WildcardMatch(pattern, f.name)) continue;
    std::error_code e;
    // Looks at the entry itself, so a link to a folder is listed as not regular instead of being
    // left out as a folder.
    const auto type = it->symlink_status(e).type();
    if (e || type == std::filesystem::file_type::directory) continue;
    f.regular = type == std::filesystem::file_type::regular;
    if (f.regular) {
      f.size = it->file_size(e);
      f.modified = it->last_write_time(e);
    }
    files.push_back(std::move(f));
  }
  std::sort(files.begin(), files.end(),
            [](const PeerEntry& a, const PeerEntry& b) { return Lower(a.name) < Lower(b.name); });
  return files;
}

PeerOpen OpenPeerFile(const std::filesystem::path& path, int& fd) {
  fd = -1;
  struct stat before {};
  if (::lstat(path.c_str(), &before) != 0) return errno == ENOENT ? PeerOpen::kGone : PeerOpen::kUnreadable;
  if (!S_ISREG(before.st_mode)) return PeerOpen::kNotRegular;
  // Non-blocking, so that a FIFO put in its place since the look cannot hang the reader.
  const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (opened < 0) {
    if (errno == ENOENT) return PeerOpen::kGone;
    // ELOOP here means that a link took the file's place after lstat.
    return errno == ELOOP ? PeerOpen::kNotRegular : PeerOpen::kUnreadable;
  }
  struct stat st {};
  // The path may name another file by now, so the kind is checked again on the descriptor, which a
  // rename cannot redirect.
  if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(opened);
    return PeerOpen::kNotRegular;
  }
  fd = opened;
  return PeerOpen::kOpened;
}

PeerRead ReadPeerFile(const std::filesystem::path& path, std::size_t limit) {
  PeerRead read;
  int fd = -1;
  read.result = OpenPeerFile(path, fd);
  if (read.result != PeerOpen::kOpened) return read;
  // One byte past the limit tells whether there is more.
  read.bytes.resize(limit + 1);
  std::size_t done = 0;
  while (done < read.bytes.size()) {
    // One read may return less than asked, so the loop goes on until end of file or a full buffer.
    const ssize_t r = ::read(fd, read.bytes.data() + done, read.bytes.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ::close(fd);
      read.bytes.clear();
      read.result = PeerOpen::kUnreadable;
      return read;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  ::close(fd);
  // With a limit of 4, a file of 10 bytes fills the 5-byte buffer and sets more, and 4 bytes are
  // kept; a file of exactly 4 leaves it false.
  read.more = done > limit;
  read.bytes.resize(std::min(done, limit));
  return read;
}

void PeerIntake::TakeNews() {
  const Clock::time_point now = now_();
  for (const auto& event : watch_.Take()) {
    using Change = FolderWatch::Change;
    switch (event.change) {
      case Change::kLost:
        ForgetNews();
        break;
      case Change::kGone:
        seen_.erase(event.name);
        break;
      case Change::kCreated:
        seen_[event.name].completion = Completion::kCreated;
        seen_[event.name].since = now;
        break;
      case Change::kWritten:
        seen_[event.name].completion = Completion::kWriting;
        seen_[event.name].since = now;
        break;
      case Change::kClosed:
        seen_[event.name].completion = Completion::kClosed;
        seen_[event.name].since = now;
        break;
      case Change::kMovedIn:
        // No start time is needed, since Complete does not let this mark wait; ForgetNews sets one
        // if it takes the mark away.
        seen_[event.name].completion = Completion::kMovedIn;
        break;
    }
  }
}

void PeerIntake::ForgetNews() {
  const Clock::time_point now = now_();
  for (auto& [name, seen] : seen_)
    if (seen.completion == Completion::kClosed || seen.completion == Completion::kMovedIn)
      seen.completion = Completion::kUnknown, seen.since = now;
}

void PeerIntake::Reset() {
  seen_.clear();
  passed_over_.clear();
  next_complete_.reset();
}

std::chrono::milliseconds PeerIntake::Wait(Completion completion, std::uint64_t size) const {
  switch (completion) {
    case Completion::kWriting:
      return writing_expiry_;
    case Completion::kCreated:
      // Empty, it may be a writer's new file whose bytes are all still in its buffer.
      return size == 0 ? writing_expiry_ : creation_expiry_;
    default:
      return settle_;
  }
}

std::vector<PeerEntry> PeerIntake::Complete(std::vector<PeerEntry> listed,
                                            const std::function<bool(const PeerEntry&)>& at_once) {
  const Clock::time_point now = now_();
  const auto is_listed = [&](const std::string& n) {
    return std::any_of(listed.begin(), listed.end(), [&](const PeerEntry& f) { return f.name == n; });
  };
  // Both clean-ups must come before the loop below, which moves names out of the listing.
  std::erase_if(passed_over_, [&](const std::string& n) { return !is_listed(n); });
  std::erase_if(seen_, [&](const auto& entry) { return !is_listed(entry.first); });
  next_complete_.reset();
  std::vector<PeerEntry> complete;
  for (auto& file : listed) {
    if (PassedOver(file.name)) continue;
    SeenFile& seen = seen_[file.name];
    const bool same = seen.listed && seen.size == file.size && seen.modified == file.modified;
    // A file that changes while marked as written to keeps its mark from the change on.
    if (!same && seen.completion != Completion::kClosed && seen.completion != Completion::kMovedIn) seen.since = now;
    seen.listed = true, seen.size = file.size, seen.modified = file.modified;
    const std::chrono::milliseconds wait = Wait(seen.completion, file.size);
    const bool settles = seen.completion != Completion::kMovedIn;
    if ((at_once && at_once(file)) || !settles || now - seen.since >= wait) {
      complete.push_back(std::move(file));
    } else {
      const Clock::time_point at = seen.since + wait;
      // The earliest time wins, so a caller that sleeps until then misses no file that settles
      // sooner.
      if (!next_complete_ || at < *next_complete_) next_complete_ = at;
    }
  }
  return complete;
}

}  // namespace platform::fs
