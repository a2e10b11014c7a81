#include "platform/fs/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>

namespace platform::fs {
namespace stdfs = std::filesystem;

namespace {

std::mutex root_mutex;
stdfs::path explicit_root;

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = FoldAscii(a[i]), y = FoldAscii(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool Exists(const stdfs::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Appends `component` to `base`, taking the name as it exists on disk when only its case
// differs. Returns false when nothing matches, so later components need no lookup.
bool AppendMatching(stdfs::path& base, const std::string& component) {
  stdfs::path exact = base / component;
  if (Exists(exact)) {
    base = std::move(exact);
    return true;
  }
  std::error_code ec;
  std::optional<std::string> best;
  for (stdfs::directory_iterator it(base.empty() ? stdfs::path(".") : base, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (EqualIgnoringCase(name, component) && (!best || name < *best)) best = std::move(name);
  }
  if (best) {
    base /= *best;
    return true;
  }
  base = std::move(exact);
  return false;
}

std::vector<std::string> SplitComponents(std::string_view rest) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

stdfs::path UniqueSibling(const stdfs::path& target) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 rng(std::random_device{}());
  return target.parent_path() / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "_" +
                                 std::to_string(counter.fetch_add(1)) + "_" + std::to_string(rng() % 100000));
}

std::atomic<shared_files::BeforeChange> before_change{nullptr};

void BeforeChange(int fd, const std::string& host_path) {
  if (const shared_files::BeforeChange hook = before_change.load(std::memory_order_acquire)) hook(fd, host_path);
}

// The crash tests' kill point: the n-th write ends the process (see crash_test).
std::atomic<std::uint64_t> kill_at{0};
std::atomic<std::uint64_t> tear_seed{0};
std::atomic<std::uint64_t> write_count{0};

[[noreturn]] void Die() {
  ::kill(::getpid(), SIGKILL);
  ::_exit(137);
}

// Counts one write of `n` bytes. Returns n, or at the kill point with a tear the bytes that
// go out before the process dies (at the kill point without a tear it dies at once).
std::size_t CountWrite(std::size_t n) {
  const std::uint64_t k = write_count.fetch_add(1, std::memory_order_relaxed) + 1;
  const std::uint64_t at = kill_at.load(std::memory_order_relaxed);
  if (at == 0 || k != at) return n;
  const std::uint64_t seed = tear_seed.load(std::memory_order_relaxed);
  if (seed == 0 || n < 2) Die();
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;  // splitmix64
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return 1 + static_cast<std::size_t>((z ^ (z >> 31)) % (n - 1));
}

// One write event around a call that cannot tear (rename, truncation, removal).
void CountEvent() { CountWrite(0); }

// Crash tests simulate a kill, which the page cache survives: they may leave the disk alone.
std::atomic<bool> flushes{true};
int Fsync(int fd) { return flushes.load(std::memory_order_relaxed) ? ::fsync(fd) : 0; }
// The data of a file (and its size), without its times.
int DataSync(int fd) { return flushes.load(std::memory_order_relaxed) ? ::fdatasync(fd) : 0; }
// Starts the write-back of a file without waiting, so that several files go out together.
void StartWriteBack(int fd) {
  if (flushes.load(std::memory_order_relaxed)) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool WriteAllRaw(int fd, const std::uint8_t* data, std::size_t n, off_t offset) {
  while (n > 0) {
    const ssize_t w = ::pwrite(fd, data, n, offset);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= static_cast<std::size_t>(w);
    offset += w;
  }
  return true;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t n, off_t offset) {
  const std::size_t allowed = CountWrite(n);
  if (allowed < n) {
    WriteAllRaw(fd, data, allowed, offset);
    Die();
  }
  return WriteAllRaw(fd, data, n, offset);
}

void SyncFolderOf(const stdfs::path& file) {
  const int dfd = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    Fsync(dfd);
    ::close(dfd);
  }
}

// Side journals of the record files. An entry is a 40-byte head and the bytes of one write,
// little-endian: "ORJ1", kind (1 bytes at an offset, 2 a new length), offset or length,
// byte count, checksum of the bytes, checksum of the head's first 32 bytes. A new entry
// overwrites the last one from offset 0: one write is in flight per file.
constexpr std::size_t kEntryHead = 40;
constexpr std::uint32_t kEntryBytes = 1, kEntryLength = 2;
constexpr char kEntryMagic[4] = {'O', 'R', 'J', '1'};

// A word-at-a-time hash: a torn entry (new bytes up to the tear, older ones after it) fails
// it, which is all it must do.
std::uint64_t Checksum(const std::uint8_t* p, std::size_t n) {
  constexpr std::uint64_t k1 = 0x9E3779B97F4A7C15ull, k2 = 0xC2B2AE3D27D4EB4Full;
  std::uint64_t h = k1 ^ (n * k2);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    h = std::rotl(h ^ (w * k2), 31) * k1;
  }
  for (; i < n; ++i) h = std::rotl(h ^ (p[i] * k2), 11) * k1;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutU64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetU32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
std::uint64_t GetU64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

stdfs::path JournalPathOf(const stdfs::path& file) {
  return file.parent_path() / ("." + file.filename().string() + ".journal");
}

void DefaultRecoveryReport(const std::string& text) { std::fprintf(stderr, "orbanth: %s\n", text.c_str()); }
std::atomic<RecoveryReporter> recovery_reporter{&DefaultRecoveryReport};

}  // namespace

struct JournalSlot {
  std::string data_path;  // the record file's host path
  int fd = -1;            // the journal
  int data_fd = -1;       // the record file, for the flush when its operation ends
  int users = 0;          // open RecordFiles writing through it
  bool kept = false;      // an operation removes it when it ends
};

namespace {

std::mutex journal_mutex;
std::map<std::string, std::unique_ptr<JournalSlot>> journals;  // by the record file's host path

thread_local int operation_depth = 0;
thread_local std::vector<JournalSlot*> operation_slots;
thread_local std::vector<stdfs::path> operation_new_files;  // made by the operation: their folders change

void RemoveJournal(std::map<std::string, std::unique_ptr<JournalSlot>>::iterator it) {
  JournalSlot& slot = *it->second;
  if (slot.fd >= 0) ::close(slot.fd);
  if (slot.data_fd >= 0) ::close(slot.data_fd);
  CountEvent();
  ::unlink(JournalPathOf(slot.data_path).c_str());
  journals.erase(it);
}

// Before a whole-file replacement or removal of `file`: a journal left for it must not be
// replayed onto the file that replaces it.
void DropJournalOf(const stdfs::path& file) {
  const stdfs::path journal = JournalPathOf(file);
  std::lock_guard lock(journal_mutex);
  if (auto it = journals.find(file.string()); it != journals.end()) {
    CountEvent();
    if (it->second->fd >= 0 && ::ftruncate(it->second->fd, 0) != 0) {
      // An entry that cannot be cleared must not outlive the file it was written for.
      ::unlink(journal.c_str());
    }
    return;
  }
  struct stat st;
  if (::lstat(journal.c_str(), &st) == 0) {
    CountEvent();
    ::unlink(journal.c_str());
  }
}

// Completes or discards the journal a killed writer left beside `file`. False when a whole
// entry could not be applied: the file may then hold a torn record.
bool RecoverJournal(const stdfs::path& file) {
  const stdfs::path journal = JournalPathOf(file);
  struct stat st;
  if (::lstat(journal.c_str(), &st) != 0) return true;  // the usual case
  {
    std::lock_guard lock(journal_mutex);
    if (journals.count(file.string()) != 0) return true;  // being written by this process
  }
  std::vector<std::uint8_t> entry(static_cast<std::size_t>(st.st_size));
  if (const int jfd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC); jfd >= 0) {
    const ssize_t got = ::pread(jfd, entry.data(), entry.size(), 0);
    entry.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    ::close(jfd);
  } else {
    entry.clear();
  }
  bool whole = entry.size() >= kEntryHead && std::memcmp(entry.data(), kEntryMagic, 4) == 0 &&
               GetU64(entry.data() + 32) == Checksum(entry.data(), 32);
  const std::uint32_t kind = whole ? GetU32(entry.data() + 4) : 0;
  const std::uint64_t at = whole ? GetU64(entry.data() + 8) : 0;
  const std::uint64_t count = whole ? GetU64(entry.data() + 16) : 0;
  whole = whole && (kind == kEntryBytes || kind == kEntryLength) && count <= entry.size() - kEntryHead &&
          at <= static_cast<std::uint64_t>(INT64_MAX) - count &&
          GetU64(entry.data() + 24) == Checksum(entry.data() + kEntryHead, count);
  std::string text;
  if (whole) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      recovery_reporter.load()(file.string() + ": an interrupted write could not be completed; the file is not read");
      return false;
    }
    BeforeChange(fd, file.string());
    bool ok = true, changed = false;
    if (kind == kEntryBytes) {
      std::vector<std::uint8_t> now(count);
      const ssize_t got = ::pread(fd, now.data(), count, static_cast<off_t>(at));
      changed = got != static_cast<ssize_t>(count) || std::memcmp(now.data(), entry.data() + kEntryHead, count) != 0;
      if (changed) ok = WriteAll(fd, entry.data() + kEntryHead, count, static_cast<off_t>(at));
    } else {
      struct stat info;
      changed = ::fstat(fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) != at;
      if (changed) {
        CountEvent();
        ok = ::ftruncate(fd, static_cast<off_t>(at)) == 0;
      }
    }
    ok = Fsync(fd) == 0 && ok;
    ::close(fd);
    if (!ok) {
      recovery_reporter.load()(file.string() + ": an interrupted write could not be completed; the file is not read");
      return false;
    }
    if (changed)
      text = file.string() + ": a write interrupted at byte " + std::to_string(at) + " (" + std::to_string(count) +
             " bytes) was completed from its journal";
  } else if (!entry.empty()) {
    text = file.string() + ": a write interrupted before it began was discarded; the file keeps its earlier bytes";
  }
  CountEvent();
  ::unlink(journal.c_str());
  SyncFolderOf(journal);
  if (!text.empty()) recovery_reporter.load()(text);
  return true;
}

}  // namespace

void SetRecoveryReporter(RecoveryReporter reporter) {
  recovery_reporter.store(reporter != nullptr ? reporter : &DefaultRecoveryReport);
}

namespace crash_test {
void KillAtWrite(std::uint64_t n, std::uint64_t seed) {
  write_count.store(0);
  tear_seed.store(seed);
  kill_at.store(n);
}
std::uint64_t WriteCount() { return write_count.load(); }
void SetFlushes(bool on) { flushes.store(on); }
}  // namespace crash_test

namespace shared_files {
void SetBeforeChange(BeforeChange hook) { before_change.store(hook, std::memory_order_release); }
}  // namespace shared_files

DurableOperation::DurableOperation() { ++operation_depth; }

namespace {

// The files of the last operation, written back while the program goes on, with the folders
// that gained a file; the next operation (or the end of the program) waits for them.
struct PendingFlush {
  std::mutex mutex;
  std::vector<int> files;
  std::vector<stdfs::path> folders;

  void Finish() {
    std::lock_guard lock(mutex);
    for (int fd : files) {
      DataSync(fd);
      ::close(fd);
    }
    files.clear();
    for (const stdfs::path& folder : folders) SyncFolderOf(folder / ".");
    folders.clear();
  }
  ~PendingFlush() { Finish(); }
};
PendingFlush pending_flush;

}  // namespace

DurableOperation::~DurableOperation() {
  if (--operation_depth > 0) return;
  std::vector<JournalSlot*> slots;
  slots.swap(operation_slots);
  std::vector<stdfs::path> made;
  made.swap(operation_new_files);
  // The operation before this one reaches the disk first: its write-back has had the time
  // this one took. So an operation is durable when the next one ends, and each waits for
  // little; a power cut loses at most the last operation (a kill loses only the write in flight).
  pending_flush.Finish();
  std::vector<int> files;
  {
    std::lock_guard lock(journal_mutex);
    for (JournalSlot* slot : slots) {
      const auto it = journals.find(slot->data_path);
      if (it == journals.end() || it->second.get() != slot) continue;
      if (slot->data_fd >= 0) {
        StartWriteBack(slot->data_fd);
        files.push_back(slot->data_fd);
        slot->data_fd = -1;
      }
      slot->kept = false;
      if (slot->users == 0) RemoveJournal(it);
    }
  }
  std::lock_guard lock(pending_flush.mutex);
  pending_flush.files = std::move(files);
  for (const stdfs::path& file : made)
    if (std::find(pending_flush.folders.begin(), pending_flush.folders.end(), file.parent_path()) ==
        pending_flush.folders.end())
      pending_flush.folders.push_back(file.parent_path());
}

void SetDriveRoot(stdfs::path root) {
  std::lock_guard lock(root_mutex);
  explicit_root = std::move(root);
}

stdfs::path DriveRoot() {
  {
    std::lock_guard lock(root_mutex);
    if (!explicit_root.empty()) return explicit_root;
  }
  if (const char* env = std::getenv("ORBANTH_ROOT"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return stdfs::path(xdg) / "orbanth";
  const char* home = std::getenv("HOME");
  return stdfs::path(home && *home ? home : "/tmp") / ".local" / "share" / "orbanth";
}

std::string SystemPath(const stdfs::path& host) {
  const stdfs::path path = host.lexically_normal();
  const stdfs::path root = DriveRoot().lexically_normal();
  const stdfs::path inside = path.lexically_relative(root);
  if (inside.empty() || *inside.begin() == "..") return host.string();
  auto part = inside.begin();
  const std::string drive = part->string();
  if (drive.size() != 1 || !std::isalpha(static_cast<unsigned char>(drive[0]))) return host.string();
  std::string out(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0]))));
  out += ":";
  for (++part; part != inside.end(); ++part) {
    if (part->empty()) continue;
    out += "\\" + part->string();
  }
  if (out.size() == 2) out += "\\";
  return out;
}

stdfs::path HostPath(std::string_view path) {
  stdfs::path base;
  std::string_view rest = path;
  bool matching = true;  // every component so far exists on disk
  const bool has_drive =
      path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (has_drive) {
    base = DriveRoot();
    const char letter = static_cast<char>(path[0] >= 'a' ? path[0] - 'a' + 'A' : path[0]);
    rest = path.substr(2);
    matching = AppendMatching(base, std::string(1, letter));
  } else if (!path.empty() && path[0] == '\\') {
    // A root-relative system path is on the current drive, C:, never the host's root.
    base = DriveRoot();
    matching = AppendMatching(base, "C");
  } else if (!path.empty() && path[0] == '/') {
    base = "/";
  }
  // ".." goes back one component by name, as Windows does: never above the drive folder
  // ("C:\.." is "C:\") nor the host root; only a relative path keeps a leading "..".
  struct Step {
    stdfs::path base;  // before the component
    bool matching;
  };
  std::vector<Step> steps;
  const bool relative = !has_drive && base.empty();
  for (const auto& part : SplitComponents(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!steps.empty()) {
        base = std::move(steps.back().base);
        matching = steps.back().matching;
        steps.pop_back();
      } else if (relative) {
        base /= part;
      }
      continue;
    }
    steps.push_back({base, matching});
    if (matching)
      matching = AppendMatching(base, part);
    else
      base /= part;
  }
  if (base.empty()) base = ".";
  return base.lexically_normal();
}

stdfs::path TempFolder() {
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) return tmp;
  return "/tmp";
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  return stdfs::is_regular_file(HostPath(path), ec);
}

bool FolderExists(std::string_view path) {
  std::error_code ec;
  return stdfs::is_directory(HostPath(path), ec);
}

std::optional<std::uint64_t> FileSize(std::string_view path) {
  // Record counts come from sizes: a write a killed writer left half done is settled first.
  const stdfs::path host = HostPath(path);
  if (!RecoverJournal(host)) return std::nullopt;
  std::error_code ec;
  const auto size = stdfs::file_size(host, ec);
  if (ec) return std::nullopt;
  return size;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  if (pattern == "*.") return name.find('.') == std::string_view::npos;
  // Iterative '*' matching with one back-track point.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "name.*" also matches "name" as on Windows: a trailing ".*" may match nothing.
  if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') return true;
  return p == pattern.size();
}

std::vector<FoundFile> FindFiles(std::string_view pattern) {
  const auto cut = pattern.find_last_of("\\/");
  const std::string_view folder = cut == std::string_view::npos ? std::string_view(".") : pattern.substr(0, cut + 1);
  const std::string_view mask = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  std::vector<FoundFile> found;
  std::error_code ec;
  for (stdfs::directory_iterator it(HostPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    FoundFile f;
    f.name = it->path().filename().string();
    if (f.name == "." || f.name == ".." || !WildcardMatch(mask, f.name)) continue;
    std::error_code e2;
    f.is_folder = it->is_directory(e2);
    if (!f.is_folder) f.size = it->file_size(e2);
    f.modified = it->last_write_time(e2);
    found.push_back(std::move(f));
  }
  std::sort(found.begin(), found.end(),
            [](const FoundFile& a, const FoundFile& b) { return LessIgnoringCase(a.name, b.name); });
  return found;
}

namespace {

// The bytes of the regular file `from` into the new file `to`, with its permissions; the
// source's holes stay holes. A data folder's work files are mostly image records never
// written, a gigabyte that a plain copy would write out as zeros.
bool CopyKeepingHoles(const stdfs::path& from, const stdfs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  int out = -1;
  bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) &&
            (out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) >= 0 &&
            ::fchmod(out, st.st_mode & 07777) == 0;
  std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
  for (off_t at = 0; ok && at < st.st_size;) {
    off_t data = ::lseek(in, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // a hole up to the end
    if (data < 0) data = at;                // a file system that tells no holes: all data
    off_t hole = ::lseek(in, data, SEEK_HOLE);
    if (hole < 0) hole = st.st_size;
    for (off_t p = data; ok && p < hole;) {
      const ssize_t n =
          ::pread(in, buffer.data(), static_cast<std::size_t>(std::min<off_t>(hole - p, buffer.size())), p);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;  // shortened meanwhile: the length below still holds
        break;
      }
      ok = WriteAllRaw(out, buffer.data(), static_cast<std::size_t>(n), p);
      p += n;
    }
    at = hole;
  }
  ok = ok && ::ftruncate(out, st.st_size) == 0;
  if (out >= 0 && ::close(out) != 0) ok = false;
  ::close(in);
  return ok;
}

}  // namespace

bool CopyFile(std::string_view from, std::string_view to, bool fail_if_exists) {
  const stdfs::path dst = HostPath(to);
  std::error_code ec;
  if (fail_if_exists && stdfs::exists(dst, ec)) return false;
  return CopyHostFile(HostPath(from), dst);
}

bool CopyHostFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  if (!stdfs::is_regular_file(from, ec)) return false;
  const stdfs::path tmp = UniqueSibling(to);
  CountEvent();
  if (!CopyKeepingHoles(from, tmp)) {
    stdfs::remove(tmp, ec);
    return false;
  }
  DropJournalOf(to);
  CountEvent();
  stdfs::rename(tmp, to, ec);
  if (ec) {
    std::error_code ignore;
    stdfs::remove(tmp, ignore);
    return false;
  }
  return true;
}

bool DeleteFile(std::string_view path) {
  const stdfs::path p = HostPath(path);
  std::error_code ec;
  if (stdfs::is_directory(stdfs::symlink_status(p, ec))) return false;
  DropJournalOf(p);
  CountEvent();
  return stdfs::remove(p, ec) && !ec;
}

bool MoveFile(std::string_view from, std::string_view to) {
  std::error_code ec;
  const stdfs::path dst = HostPath(to);
  if (stdfs::exists(dst, ec)) return false;  // as on Windows: never replaces
  CountEvent();
  stdfs::rename(HostPath(from), dst, ec);
  return !ec;
}

bool ReplaceFile(std::string_view from, std::string_view to) {
  const stdfs::path src = HostPath(from), dst = HostPath(to);
  std::error_code ec;
  if (!stdfs::is_regular_file(src, ec)) return false;
  DropJournalOf(dst);
  CountEvent();
  stdfs::rename(src, dst, ec);
  return !ec;
}

bool RenameHostDurably(const stdfs::path& from, const stdfs::path& to) {
  CountEvent();
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  SyncFolderOf(to);
  if (from.parent_path() != to.parent_path()) SyncFolderOf(from);
  return true;
}

bool RemoveHostFile(const stdfs::path& path) {
  CountEvent();
  return ::unlink(path.c_str()) == 0;
}

bool CreateFolder(std::string_view path) {
  const stdfs::path p = HostPath(path);
  std::error_code ec;
  stdfs::create_directories(p, ec);
  return stdfs::is_directory(p, ec);
}

namespace {
void DeleteTreeAt(const stdfs::path& p, DeleteTreeResult& result) {
  std::error_code ec;
  const auto status = stdfs::symlink_status(p, ec);
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory) {
      result.ok = false;
      result.not_deleted.push_back(p.string());
    }
    return;
  }
  if (stdfs::is_directory(status)) {  // a link to a folder is not a directory here
    std::vector<stdfs::path> children;
    for (stdfs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) children.push_back(it->path());
    if (ec) {
      result.ok = false;
      result.not_deleted.push_back(p.string());
      return;
    }
    for (const auto& child : children) DeleteTreeAt(child, result);
  }
  if (!stdfs::remove(p, ec) || ec) {
    result.ok = false;
    result.not_deleted.push_back(p.string());
  }
}
}  // namespace

DeleteTreeResult DeleteTree(std::string_view path) {
  DeleteTreeResult result;
  const stdfs::path p = HostPath(path);
  std::error_code ec;
  if (!stdfs::exists(stdfs::symlink_status(p, ec))) {
    result.ok = false;
    return result;
  }
  DeleteTreeAt(p, result);
  return result;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path, std::size_t limit) {
  const stdfs::path host = HostPath(path);
  // Looked at before the open, which would block on a FIFO without a writer.
  struct stat st;
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Swapped since the look: only what is still a regular file is read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    return std::nullopt;
  }
  // Read in blocks up to the end, whatever the size said: the file may grow or shrink, but
  // never past the limit.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (bytes.size() > limit) {
        ::close(fd);
        return std::nullopt;
      }
      bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    const ssize_t r = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  ::close(fd);
  bytes.resize(done);
  return bytes;
}

bool WriteFileAtomically(std::string_view path, std::span<const std::uint8_t> bytes) {
  const stdfs::path target = HostPath(path);
  const stdfs::path tmp = UniqueSibling(target);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size(), 0) && Fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) {
    DropJournalOf(target);
    CountEvent();
    ok = ::rename(tmp.c_str(), target.c_str()) == 0;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolderOf(target);
  return true;
}

bool WriteFileAtomically(std::string_view path, std::string_view text) {
  return WriteFileAtomically(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool AppendToFile(std::string_view path, std::string_view bytes) {
  const int fd = ::open(HostPath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  CountEvent();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    const ssize_t w = ::write(fd, data, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    data += w;
    left -= static_cast<std::size_t>(w);
  }
  return (::close(fd) == 0) && ok;
}

RecordFile::~RecordFile() { Close(); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(other.fd_),
      record_size_(other.record_size_),
      host_path_(std::move(other.host_path_)),
      journal_(other.journal_),
      entry_(std::move(other.entry_)) {
  other.fd_ = -1;
  other.journal_ = nullptr;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    record_size_ = other.record_size_;
    host_path_ = std::move(other.host_path_);
    journal_ = other.journal_;
    entry_ = std::move(other.entry_);
    other.fd_ = -1;
    other.journal_ = nullptr;
  }
  return *this;
}

bool RecordFile::Open(std::string_view path, std::size_t record_size, Access access) {
  return OpenHost(HostPath(path), record_size, access);
}

bool RecordFile::OpenHost(const std::filesystem::path& host_path, std::size_t record_size, Access access) {
  Close();
  if (record_size == 0) return false;
  int flags = O_CLOEXEC;
  switch (access) {
    case Access::Read:
      flags |= O_RDONLY;
      break;
    case Access::ReadWrite:
      flags |= O_RDWR;
      break;
    case Access::ReadWriteCreate:
      flags |= O_RDWR | O_CREAT;
      break;
  }
  if (!RecoverJournal(host_path)) return false;
  struct stat before;
  const bool made =
      access == Access::ReadWriteCreate && operation_depth > 0 && ::lstat(host_path.c_str(), &before) != 0;
  // Never O_TRUNC: writing one record must keep all the others.
  fd_ = ::open(host_path.c_str(), flags, 0644);
  if (fd_ < 0) return false;
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return false;
  }
  record_size_ = record_size;
  host_path_ = host_path.string();
  if (made) operation_new_files.push_back(host_path);
  return true;
}

void RecordFile::Close() {
  if (journal_ != nullptr) {
    std::lock_guard lock(journal_mutex);
    const auto it = journals.find(host_path_);
    if (it != journals.end() && it->second.get() == journal_ && --journal_->users == 0 && !journal_->kept)
      RemoveJournal(it);
    journal_ = nullptr;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool RecordFile::Journal(std::uint32_t kind, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (journal_ == nullptr) {
    std::lock_guard lock(journal_mutex);
    auto& slot = journals[host_path_];
    if (!slot) {
      CountEvent();
      const int fd = ::open(JournalPathOf(host_path_).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) {
        journals.erase(host_path_);
        return false;
      }
      slot = std::make_unique<JournalSlot>();
      slot->data_path = host_path_;
      slot->fd = fd;
      if (operation_depth > 0) {
        slot->kept = true;
        slot->data_fd = ::dup(fd_);
        operation_slots.push_back(slot.get());
      }
    }
    ++slot->users;
    journal_ = slot.get();
  }
  entry_.resize(kEntryHead + bytes.size());
  std::memcpy(entry_.data(), kEntryMagic, 4);
  PutU32(entry_.data() + 4, kind);
  PutU64(entry_.data() + 8, offset);
  PutU64(entry_.data() + 16, bytes.size());
  if (!bytes.empty()) std::memcpy(entry_.data() + kEntryHead, bytes.data(), bytes.size());
  PutU64(entry_.data() + 24, Checksum(entry_.data() + kEntryHead, bytes.size()));
  PutU64(entry_.data() + 32, Checksum(entry_.data(), 32));
  return WriteAll(journal_->fd, entry_.data(), entry_.size(), 0);
}

long long RecordFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  std::size_t done = 0;
  bool failed = fd_ < 0 || offset > static_cast<std::uint64_t>(INT64_MAX) - out.size();
  while (!failed && done < out.size()) {
    const ssize_t r = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      failed = true;
    } else if (r == 0) {
      break;
    } else {
      done += static_cast<std::size_t>(r);
    }
  }
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(failed ? 0 : done), out.end(), std::uint8_t{0});
  return failed ? -1 : static_cast<long long>(done);
}

long long RecordFile::Read(std::uint64_t n, std::span<std::uint8_t> out) {
  if (record_size_ == 0 || n > static_cast<std::uint64_t>(INT64_MAX) / record_size_) {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    return -1;
  }
  return ReadAt(n * record_size_, out);
}

bool RecordFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (fd_ < 0 || offset > static_cast<std::uint64_t>(INT64_MAX) - bytes.size()) return false;
  // Bytes the file already holds are not written again: a save that rewrites every record
  // of a file then leaves nothing to journal or to flush but what changed.
  if (!bytes.empty()) {
    entry_.resize(bytes.size());
    const ssize_t got = ::pread(fd_, entry_.data(), bytes.size(), static_cast<off_t>(offset));
    if (got == static_cast<ssize_t>(bytes.size()) && std::memcmp(entry_.data(), bytes.data(), bytes.size()) == 0)
      return true;
  }
  BeforeChange(fd_, host_path_);
  // The journal entry is whole before the record is touched; a folder where no journal can
  // be made still takes the write, as before.
  Journal(kEntryBytes, offset, bytes);
  return WriteAll(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
}

bool RecordFile::Write(std::uint64_t n, std::span<const std::uint8_t> record) {
  if (record_size_ == 0 || n > static_cast<std::uint64_t>(INT64_MAX) / record_size_) return false;
  return WriteAt(n * record_size_, record);
}

std::optional<std::uint64_t> RecordFile::SizeInBytes() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::uint64_t> RecordFile::Count() const {
  const auto size = SizeInBytes();
  if (!size) return std::nullopt;
  return *size / record_size_;
}

bool RecordFile::SetLength(std::uint64_t n) {
  if (fd_ < 0 || record_size_ == 0 || n > static_cast<std::uint64_t>(INT64_MAX) / record_size_) return false;
  BeforeChange(fd_, host_path_);
  // Journaled too: a replay of the last write must not grow a file that was cut after it.
  Journal(kEntryLength, n * record_size_, {});
  CountEvent();
  return ::ftruncate(fd_, static_cast<off_t>(n * record_size_)) == 0;
}

bool RecordFile::Flush() { return fd_ >= 0 && Fsync(fd_) == 0; }

}  // namespace platform::fs
