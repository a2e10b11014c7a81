#include "platform/cab/cab.h"

#include <dirent.h>
#include <fcntl.h>
#include <libgcab.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/text/text.h"

namespace platform::cab {
namespace {

namespace stdfs = std::filesystem;

// A cabinet stores names of at most 255 bytes and sizes in 32 bits.
constexpr std::size_t kMaxName = 255;
constexpr std::uintmax_t kMaxFileSize = 0xFFFFFFFFu;

struct GObjectUnref {
  void operator()(void* p) const {
    if (p) g_object_unref(p);
  }
};
template <class T>
using GRef = std::unique_ptr<T, GObjectUnref>;

class Error {
 public:
  Error() = default;
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  ~Error() {
    if (error_) g_error_free(error_);
  }
  GError** out() { return &error_; }
  std::string text() const { return error_ ? error_->message : "unknown error"; }
  bool is(GQuark domain, int code) const { return error_ && error_->domain == domain && error_->code == code; }
  bool in(GQuark domain) const { return error_ && error_->domain == domain; }

 private:
  GError* error_ = nullptr;
};

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.release();
    }
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

CabResult Ok() { return {true, {}}; }
CabResult Fail(std::string message, int pack_error = 0) { return {false, std::move(message), pack_error}; }
CabResult FailExtract(std::string message, int extract_error) { return {false, std::move(message), 0, extract_error}; }

std::string SysError(int err) { return std::generic_category().message(err); }

// The folder components of a cabinet name. "." and empty components are dropped; a name
// that is absolute, has a drive prefix or a ".." component, or is empty, has none.
std::optional<std::vector<std::string>> SplitName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return std::nullopt;
  if (name.size() >= 2 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return std::nullopt;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  if (parts.empty()) return std::nullopt;
  return parts;
}

std::string JoinStored(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += '\\';
    out += p;
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

// Names without the UTF-8 flag are in the packing system's code page; cabinets made on
// Japanese Windows carry Shift-JIS there.
std::string DecodedName(GCabFile* file) {
  std::string raw = gcab_file_get_name(file);
  if ((gcab_file_get_attributes(file) & GCAB_FILE_ATTRIBUTE_NAME_IS_UTF) || IsValidUtf8(raw)) return raw;
  if (auto utf8 = platform::text::Cp932ToUtf8(raw)) return *utf8;
  return raw;
}

// Calls `f(GCabFile*)` for each entry in stored order.
template <class F>
void ForEachFile(GCabCabinet* cabinet, F&& f) {
  GPtrArray* folders = gcab_cabinet_get_folders(cabinet);
  for (guint i = 0; folders && i < folders->len; ++i) {
    GSList* files = gcab_folder_get_files(static_cast<GCabFolder*>(g_ptr_array_index(folders, i)));
    for (GSList* p = files; p; p = p->next) f(static_cast<GCabFile*>(p->data));
    g_slist_free(files);
  }
}

struct Loaded {
  GRef<GInputStream> stream;
  GRef<GCabCabinet> cabinet;
};

CabResult Load(const stdfs::path& path, Loaded& loaded) {
  Error error;
  GRef<GFile> file(g_file_new_for_path(path.c_str()));
  loaded.stream.reset(G_INPUT_STREAM(g_file_read(file.get(), nullptr, error.out())));
  if (!loaded.stream)
    return FailExtract("Cannot open cabinet " + path.string() + ": " + error.text(), kCabinetNotFound);
  loaded.cabinet.reset(gcab_cabinet_new());
  if (!gcab_cabinet_load(loaded.cabinet.get(), loaded.stream.get(), nullptr, error.out())) {
    const int kind = error.is(GCAB_ERROR, GCAB_ERROR_FORMAT)          ? kNotACabinet
                     : error.is(GCAB_ERROR, GCAB_ERROR_NOT_SUPPORTED) ? kUnknownCabinetVersion
                                                                      : kCorruptCabinet;
    return FailExtract("Cannot read cabinet " + path.string() + ": " + error.text(), kind);
  }
  return Ok();
}

std::string RandomSuffix() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 rng{std::random_device{}()};
  std::string s(10, 'x');
  for (auto& c : s) c = kChars[rng() % (sizeof kChars - 1)];
  return s;
}

stdfs::path TemporaryNameBeside(const stdfs::path& final_path) {
  const stdfs::path folder = final_path.has_parent_path() ? final_path.parent_path() : stdfs::path(".");
  return folder / ("." + final_path.filename().string() + ".tmp-" + RandomSuffix());
}

std::optional<std::string> ExistingNameIgnoringCase(int parent, const std::string& name) {
  int dup = ::dup(parent);
  if (dup < 0) return std::nullopt;
  DIR* dir = ::fdopendir(dup);
  if (!dir) {
    ::close(dup);
    return std::nullopt;
  }
  ::rewinddir(dir);
  std::optional<std::string> found;
  while (dirent* e = ::readdir(dir)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The name to use for `name` inside `parent`: a missing name matches an existing entry that
// differs only in ASCII case, as Windows names ignore case and cabinets made there do not
// keep it consistent.
std::string ResolveCase(int parent, const std::string& name) {
  struct stat st;
  if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return name;
  return ExistingNameIgnoringCase(parent, name).value_or(name);
}

// Opens the folder `wanted` inside `parent`, creating it if missing, never through a link.
Fd OpenSubfolder(int parent, const std::string& wanted, int& err) {
  const std::string name = ResolveCase(parent, wanted);
  if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
    err = errno;
    return Fd();
  }
  int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) err = errno;
  return Fd(fd);
}

// What an entry carries besides its bytes: the packer's local date and time (to the two
// seconds a cabinet keeps) and the read-only bit. Hidden, system and archive have no
// counterpart here.
struct Stamp {
  std::optional<std::tm> local;
  bool read_only = false;
};

Stamp StampOf(GCabFile* file) {
  Stamp stamp;
  stamp.read_only = (gcab_file_get_attributes(file) & GCAB_FILE_ATTRIBUTE_RDONLY) != 0;
  // The library hands the stored fields back labelled UTC; they are the packer's local time.
  if (GDateTime* dt = gcab_file_get_date_time(file)) {
    std::tm t{};
    t.tm_year = g_date_time_get_year(dt) - 1900;
    t.tm_mon = g_date_time_get_month(dt) - 1;
    t.tm_mday = g_date_time_get_day_of_month(dt);
    t.tm_hour = g_date_time_get_hour(dt);
    t.tm_min = g_date_time_get_minute(dt);
    t.tm_sec = g_date_time_get_second(dt);
    t.tm_isdst = -1;
    g_date_time_unref(dt);
    stamp.local = t;
  }
  return stamp;
}

// The entry's time becomes the file's modification time (its access time stays); a time
// that cannot be set leaves the extraction's own, as the bytes are what counts. It cannot
// become the creation time as well: Linux gives no call that sets a file's birth time.
void ApplyStamp(int dir, const std::string& name, const Stamp& stamp) {
  if (stamp.local) {
    std::tm t = *stamp.local;
    const std::time_t when = std::mktime(&t);
    if (when != static_cast<std::time_t>(-1)) {
      const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
      ::utimensat(dir, name.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
  }
  struct stat st;
  if (stamp.read_only && ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
    ::fchmodat(dir, name.c_str(), st.st_mode & 07555, 0);
}

void AppendLine(std::string& message, const std::string& line) {
  if (!message.empty()) message += '\n';
  message += line;
}

}  // namespace

struct Packer::State {
  stdfs::path cabinet, temp;
  bool temp_created = false;
  GRef<GFileOutputStream> out;
  std::optional<CabResult> place_failure;
  GRef<GCabFolder> folder{gcab_folder_new(GCAB_COMPRESSION_MSZIP)};
  std::size_t count = 0;

  void Discard() {
    out.reset();
    if (temp_created) {
      std::error_code ignored;
      stdfs::remove(temp, ignored);
    }
    temp_created = false;
  }
  ~State() { Discard(); }
};

Packer::Packer() = default;
Packer::~Packer() = default;

CabResult Packer::Open(const stdfs::path& cabinet) {
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.cabinet = cabinet;
  // The library seeks back to fill in the header, so the temporary is a GIO file stream;
  // creating it fails rather than reuse a name that exists.
  for (int attempt = 0; attempt < 100; ++attempt) {
    Error create_error;
    s.temp = TemporaryNameBeside(cabinet);
    GRef<GFile> temp_file(g_file_new_for_path(s.temp.c_str()));
    s.out.reset(g_file_create(temp_file.get(), G_FILE_CREATE_NONE, nullptr, create_error.out()));
    if (s.out) {
      s.temp_created = true;
      return Ok();
    }
    if (g_error_matches(*create_error.out(), G_IO_ERROR, G_IO_ERROR_EXISTS)) continue;
    if (g_error_matches(*create_error.out(), G_IO_ERROR, G_IO_ERROR_TOO_MANY_OPEN_FILES))
      return Fail("Cannot create a temporary for " + cabinet.string() + ": " + create_error.text(), 4);
    s.place_failure = Fail("Cannot create " + cabinet.string() + ": " + create_error.text(), 6);
    return Ok();
  }
  return Fail("Cannot create a temporary for " + cabinet.string() + ": no free temporary name", 4);
}

CabResult Packer::Add(const FileToPack& f) {
  if (!state_) return Fail("No cabinet is open", 6);
  const auto parts = SplitName(f.name_in_cabinet);
  if (!parts) return Fail("Invalid name in cabinet: \"" + f.name_in_cabinet + "\"", 1);
  const std::string stored = JoinStored(*parts);
  if (stored.size() > kMaxName) return Fail("Name too long for a cabinet: " + stored, 9);

  std::error_code ec;
  const auto status = stdfs::status(f.source, ec);
  if (ec || !stdfs::is_regular_file(status))
    return Fail("Cannot pack " + f.source.string() + ": " + (ec ? ec.message() : "not a regular file"), 1);
  const auto size = stdfs::file_size(f.source, ec);
  if (ec) return Fail("Cannot pack " + f.source.string() + ": " + ec.message(), 1);
  if (size > kMaxFileSize) return Fail("Cannot pack " + f.source.string() + ": larger than a cabinet holds", 9);

  Error error;
  GRef<GFile> source(g_file_new_for_path(f.source.c_str()));
  GRef<GCabFile> entry(gcab_file_new_with_file(stored.c_str(), source.get()));
  if (!gcab_folder_add_file(state_->folder.get(), entry.get(), FALSE, nullptr, error.out()))
    return Fail("Cannot pack " + f.source.string() + ": " + error.text(), 2);
  ++state_->count;
  return Ok();
}

CabResult Packer::Write(const PackProgress& progress) {
  if (!state_) return Fail("No cabinet is open", 6);
  State& s = *state_;
  if (s.place_failure) return *s.place_failure;
  if (!s.out) return Fail("Cannot write cabinet " + s.cabinet.string() + ": already written", 6);
  Error error;
  GRef<GCabCabinet> cab(gcab_cabinet_new());
  if (!gcab_cabinet_add_folder(cab.get(), s.folder.get(), error.out())) {
    s.Discard();
    return Fail("Cannot build cabinet " + s.cabinet.string() + ": " + error.text(), 8);
  }
  auto discard = [&](std::string message) {
    s.Discard();
    return Fail("Cannot write cabinet " + s.cabinet.string() + ": " + message, 6);
  };
  // The library calls back as it starts on each file, in the order the files were added.
  struct Step {
    const PackProgress* progress;
    std::size_t index, total;
  } step{&progress, 0, s.count};
  const GCabFileCallback each = [](GCabFile*, gpointer data) -> gboolean {
    auto* at = static_cast<Step*>(data);
    if (*at->progress) (*at->progress)(at->index, at->total);
    ++at->index;
    return TRUE;
  };
  GOutputStream* stream = G_OUTPUT_STREAM(s.out.get());
  if (!gcab_cabinet_write_simple(cab.get(), stream, each, &step, nullptr, error.out())) return discard(error.text());
  // Writing closes the stream; the data is made durable through a second descriptor.
  if (!g_output_stream_is_closed(stream) && !g_output_stream_close(stream, nullptr, error.out()))
    return discard(error.text());
  s.out.reset();
  Fd written(::open(s.temp.c_str(), O_RDONLY | O_CLOEXEC));
  if (!written || ::fsync(written.get()) != 0) return discard(SysError(errno));
  written.reset();
  if (::rename(s.temp.c_str(), s.cabinet.c_str()) != 0) return discard(SysError(errno));
  s.temp_created = false;
  return Ok();
}

CabResult Create(const stdfs::path& cabinet, const std::vector<FileToPack>& files) {
  Packer packer;
  if (auto r = packer.Open(cabinet); !r.ok) return r;
  for (const auto& f : files)
    if (auto r = packer.Add(f); !r.ok) return r;
  return packer.Write();
}

CabResult List(const stdfs::path& cabinet, std::vector<CabEntry>& entries) {
  entries.clear();
  Loaded loaded;
  if (auto r = Load(cabinet, loaded); !r.ok) return r;
  ForEachFile(loaded.cabinet.get(), [&](GCabFile* f) { entries.push_back({DecodedName(f), gcab_file_get_size(f)}); });
  return Ok();
}

CabResult Test(const stdfs::path& cabinet) {
  Loaded loaded;
  if (auto r = Load(cabinet, loaded); !r.ok) return r;

  // Without a target folder each entry is decompressed into memory; the previous entry's
  // bytes are dropped as the next begins so that a large cabinet is not held whole.
  struct State {
    GCabFile* previous = nullptr;
    GBytes* empty = nullptr;
  } state;
  state.empty = g_bytes_new(nullptr, 0);
  auto on_file = [](GCabFile* file, gpointer data) -> gboolean {
    if (gcab_file_get_size(file) == 0) return FALSE;  // nothing to decompress (see Extract)
    auto* s = static_cast<State*>(data);
    if (s->previous) gcab_file_set_bytes(s->previous, s->empty);
    s->previous = file;
    return TRUE;
  };
  Error error;
  const bool ok = gcab_cabinet_extract(loaded.cabinet.get(), nullptr, on_file, nullptr, &state, nullptr, error.out());
  g_bytes_unref(state.empty);
  if (!ok) return Fail("Cabinet " + cabinet.string() + " is damaged: " + error.text());
  return Ok();
}

CabResult Extract(const stdfs::path& cabinet, const stdfs::path& destination_folder, const ExtractProgress& progress) {
  Loaded loaded;
  if (auto r = Load(cabinet, loaded); !r.ok) return r;

  std::error_code ec;
  stdfs::create_directories(destination_folder, ec);
  if (ec) return FailExtract("Cannot create " + destination_folder.string() + ": " + ec.message(), kUserAbort);
  Fd root(::open(destination_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root) return FailExtract("Cannot open " + destination_folder.string() + ": " + SysError(errno), kUserAbort);

  // Entries are first decompressed under plain numbered names into a private folder
  // inside the destination (same file system, so they can be renamed into place), and
  // only moved to their real names once the whole cabinet has checked out.
  std::string staging_template = (destination_folder / ".cab-extract-XXXXXX").string();
  if (!::mkdtemp(staging_template.data()))
    return FailExtract("Cannot extract into " + destination_folder.string() + ": " + SysError(errno), kUserAbort);
  const stdfs::path staging(staging_template);
  const std::string staging_name = staging.filename().string();
  struct RemoveStaging {
    const stdfs::path& path;
    ~RemoveStaging() {
      std::error_code ignored;
      stdfs::remove_all(path, ignored);
    }
  } remove_staging{staging};

  struct Planned {
    std::string staged;
    std::string name;
    std::vector<std::string> parts;
    bool empty = false;
    Stamp stamp;
  };
  struct State {
    const std::string* staging_name;
    std::vector<Planned> planned;
    std::vector<std::string> refused;
  } state{&staging_name, {}, {}};

  auto on_file = [](GCabFile* file, gpointer data) -> gboolean {
    auto* s = static_cast<State*>(data);
    std::string name = DecodedName(file);
    auto parts = SplitName(name);
    if (!parts || (*parts)[0] == *s->staging_name) {
      s->refused.push_back(std::move(name));
      // Still decompressed (into staging, never moved), so that damage in a refused
      // entry's data stops the whole extraction as it would anywhere else.
      if (gcab_file_get_size(file) == 0) return FALSE;
      gcab_file_set_extract_name(file, ("refused-" + std::to_string(s->refused.size())).c_str());
      return TRUE;
    }
    std::string staged = std::to_string(s->planned.size());
    // Empty entries are made here, not by the library: libgcab 1.5 goes back to the first
    // block for an empty entry stored before a longer one at the same offset, and drops
    // its decompressor state without freeing it when it does.
    const bool empty = gcab_file_get_size(file) == 0;
    if (!empty) gcab_file_set_extract_name(file, staged.c_str());
    s->planned.push_back({std::move(staged), std::move(name), std::move(*parts), empty, StampOf(file)});
    return empty ? FALSE : TRUE;
  };

  Error error;
  GRef<GFile> staging_file(g_file_new_for_path(staging.c_str()));
  if (!gcab_cabinet_extract(loaded.cabinet.get(), staging_file.get(), on_file, nullptr, &state, nullptr, error.out())) {
    // Bytes that cannot be put into the staging folder are the target file's failure; the
    // rest is the cabinet's data.
    const int kind = error.in(G_IO_ERROR)                             ? kTargetFile
                     : error.is(GCAB_ERROR, GCAB_ERROR_NOT_SUPPORTED) ? kBadCompressionType
                                                                      : kCorruptCabinet;
    return FailExtract("Cannot extract " + cabinet.string() + ": " + error.text(), kind);
  }

  Fd staged_dir(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!staged_dir) return FailExtract("Cannot extract " + cabinet.string() + ": " + SysError(errno), kUserAbort);
  for (const auto& p : state.planned) {
    if (!p.empty) continue;
    Fd made(::openat(staged_dir.get(), p.staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!made) return FailExtract("Cannot extract \"" + p.name + "\": " + SysError(errno), kUserAbort);
  }

  std::string message;
  for (const auto& name : state.refused)
    AppendLine(message, "Refused entry \"" + name + "\": it would land outside " + destination_folder.string());

  for (std::size_t index = 0; index < state.planned.size(); ++index) {
    const Planned& p = state.planned[index];
    if (progress) progress(index, state.planned.size(), p.name);
    int err = 0;
    Fd dir(::dup(root.get()));
    for (std::size_t i = 0; dir && i + 1 < p.parts.size(); ++i) dir = OpenSubfolder(dir.get(), p.parts[i], err);
    // The first entry that cannot be placed ends the copy: the entries after it stay out.
    if (!dir) {
      AppendLine(message, "Cannot extract \"" + p.name + "\": " + SysError(err ? err : errno));
      return FailExtract(std::move(message), kUserAbort);
    }
    ApplyStamp(staged_dir.get(), p.staged, p.stamp);
    const std::string leaf = ResolveCase(dir.get(), p.parts.back());
    // renameat replaces a link at the target itself, never the file it points to.
    if (::renameat(staged_dir.get(), p.staged.c_str(), dir.get(), leaf.c_str()) != 0) {
      AppendLine(message, "Cannot extract \"" + p.name + "\": " + SysError(errno));
      return FailExtract(std::move(message), kUserAbort);
    }
  }
  // A refused entry is a file that could not be created where its name points.
  if (!message.empty()) return FailExtract(std::move(message), kUserAbort);
  return Ok();
}

CabResult FilesUnder(const stdfs::path& folder, std::vector<FileToPack>& files) {
  files.clear();
  std::vector<FileToPack> out;
  std::error_code ec;
  stdfs::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code status_error;
    const auto status = it->symlink_status(status_error);
    if (status_error) return Fail("Cannot read " + it->path().string() + ": " + status_error.message());
    if (!stdfs::is_regular_file(status)) continue;
    std::string name;
    for (const auto& part : it->path().lexically_relative(folder)) {
      if (!name.empty()) name += '\\';
      name += part.string();
    }
    out.push_back({std::move(name), it->path()});
  }
  if (ec) return Fail("Cannot read " + folder.string() + ": " + ec.message());
  std::sort(out.begin(), out.end(),
            [](const FileToPack& a, const FileToPack& b) { return a.name_in_cabinet < b.name_in_cabinet; });
  files = std::move(out);
  return Ok();
}

}  // namespace platform::cab
