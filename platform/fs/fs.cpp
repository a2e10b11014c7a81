#include "platform/fs/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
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

bool WriteAll(int fd, const std::uint8_t* data, std::size_t n, off_t offset) {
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

void SyncFolderOf(const stdfs::path& file) {
  const int dfd = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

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
  std::error_code ec;
  const auto size = stdfs::file_size(HostPath(path), ec);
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

bool CopyFile(std::string_view from, std::string_view to, bool fail_if_exists) {
  const stdfs::path src = HostPath(from), dst = HostPath(to);
  std::error_code ec;
  if (fail_if_exists && stdfs::exists(dst, ec)) return false;
  if (!stdfs::is_regular_file(src, ec)) return false;
  const stdfs::path tmp = UniqueSibling(dst);
  if (!stdfs::copy_file(src, tmp, stdfs::copy_options::overwrite_existing, ec)) {
    stdfs::remove(tmp, ec);
    return false;
  }
  stdfs::rename(tmp, dst, ec);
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
  return stdfs::remove(p, ec) && !ec;
}

bool MoveFile(std::string_view from, std::string_view to) {
  std::error_code ec;
  const stdfs::path dst = HostPath(to);
  if (stdfs::exists(dst, ec)) return false;  // as on Windows: never replaces
  stdfs::rename(HostPath(from), dst, ec);
  return !ec;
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

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path) {
  // A folder opens as a stream but its first read throws: it is no file to read.
  const stdfs::path host = HostPath(path);
  std::error_code ec;
  if (stdfs::is_directory(host, ec)) return std::nullopt;
  std::ifstream in(host, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteFileAtomically(std::string_view path, std::span<const std::uint8_t> bytes) {
  const stdfs::path target = HostPath(path);
  const stdfs::path tmp = UniqueSibling(target);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size(), 0) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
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

RecordFile::RecordFile(RecordFile&& other) noexcept : fd_(other.fd_), record_size_(other.record_size_) {
  other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    record_size_ = other.record_size_;
    other.fd_ = -1;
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
  // Never O_TRUNC: writing one record must keep all the others.
  fd_ = ::open(host_path.c_str(), flags, 0644);
  if (fd_ < 0) return false;
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return false;
  }
  record_size_ = record_size;
  return true;
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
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
  return ::ftruncate(fd_, static_cast<off_t>(n * record_size_)) == 0;
}

bool RecordFile::Flush() { return fd_ >= 0 && ::fsync(fd_) == 0; }

}  // namespace platform::fs
