#include "database/store/record_access.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/settings_block.h"
#include "database/store/db_records.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"

namespace database {

namespace {

using platform::fs::RecordFile;

struct Groups {
  bool index = false, header = false, comment = false, step = false;
};

Groups GroupsOf(int op, int part) {
  Groups g;
  g.index = part == 0 || part == 3 || part == 4 || part == 5 || part == 9;
  g.header = part == 1 || part == 3 || part == 5 || part == 7 || part == 9 || (part == 8 && (op == 0 || op == 1));
  g.comment = part == 6 || part == 7 || part == 8 || part == 9;
  g.step = part == 2 || part == 4 || part == 5 || part == 8 || part == 9;
  return g;
}

int ImageVariation() { return core::MeasureConditions.MeasureType; }
bool ImageRecordsInUse() { return ImageVariation() >= 3 && ImageVariation() <= 8; }

// A file of a set, with the texts its failures show.
struct FileKind {
  const char* open;
  const char* position;
  const char* write;
};
constexpr FileKind kIndexFile{"Can not Open DBT File.", "DBT File is not Normal.", "Can not Write DBT File."};
constexpr FileKind kHeaderFile{"Can not Open DBH File.", "DBH File is not Normal.", "Can not Write DBH File."};
constexpr FileKind kHeader3File{"Can not Open DBH3 File.", "DBH3 File is not Normal.", "Can not Write DBH3 File."};
constexpr FileKind kHeaderImageFile{"Can not Open DBH2 File.", "DBH2 File is not Normal.", "Can not Write DBH2 File."};
constexpr FileKind kCommentFile{"Can not Open DBCM File.", "DBCM File is not Normal.", "Can not Write DBCM File."};
constexpr FileKind kStepFile{"Can not Open DB File.", "DB File is not Normal.", "Can not Write DB File."};
constexpr FileKind kStepImageFile{"Can not Open DB2 File.", "DB2 File is not Normal.", "Can not Write DB2 File."};

bool PathFits(const std::string& path, std::size_t longest = kMaxDatabasePath) {
  return !path.empty() && path.size() <= longest;
}

bool OpenFile(RecordFile& file, const std::string& path, std::size_t size, RecordFile::Access access) {
  return PathFits(path) && file.Open(path, size, access);
}

// Record n of `size` bytes as a byte offset; nothing for a negative record number.
std::optional<std::uint64_t> Offset(long long n, std::size_t size) {
  if (n < 0) return std::nullopt;
  return static_cast<std::uint64_t>(n) * size;
}

// The files a read session keeps open: the set's shared files and the last entries' step
// files, so that a search that reads many entries opens each file once.
struct SessionFile {
  std::string path;
  RecordFile file;
};
constexpr std::size_t kSessionFiles = 8;
int SessionDepth = 0;
int RecordsOnlySessions = 0;
std::vector<SessionFile> SessionFiles;

// Searches leave only the records in the buffers (their callers reload what they need),
// so their reads skip the conversion of image records into the in-memory image blocks.
bool ImageBlocksWanted() { return RecordsOnlySessions == 0; }

constexpr std::size_t kStepHead = layout::kStepImage;
constexpr std::size_t kStepTail = kDBStepRecordSize - layout::kStepStatus;

// The parts of one step that ReadStepForColourSearch reads, read ahead; `ok` only when
// every part read in the plain case.
struct AheadStep {
  std::int32_t entry;
  std::int32_t step;
  bool ok;
  long long comment_got;
  std::uint8_t header[layout::kHeaderTargetSpectra];
  std::uint8_t comment[kDBCommentRecordSize];
  std::uint8_t head[kStepHead];
  std::uint8_t tail[kStepTail];
};
std::vector<AheadStep> Ahead;  // the first AheadCount hold the steps read ahead
std::size_t AheadCount = 0;
std::size_t AheadNext = 0;
int AheadSelector = -1;
std::string AheadHeader3Path;
bool AheadHeaderTexts = false;

std::size_t HeaderBytes(bool header_texts) {
  return header_texts ? static_cast<std::size_t>(layout::kHeaderTargetSpectra) : 1;
}

// Within a session each folder is mapped onto this machine once: a file whose name is
// there exactly opens without mapping every component of its path again; any other file
// (a name that differs in case, a folder that is missing) opens the usual way.
struct SessionFolder {
  std::string folder;
  std::filesystem::path host;
};
std::vector<SessionFolder> SessionFolders;

void CloseSessionFiles() {
  SessionFiles.clear();
  SessionFolders.clear();
  AheadCount = 0;
  AheadNext = 0;
}

// The host path of `path` through the session's folders; nothing for a path whose last
// component is not a plain name.
std::optional<std::filesystem::path> SessionHostPath(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos || cut == 0 || cut + 1 >= path.size()) return std::nullopt;
  const std::string_view folder = std::string_view(path).substr(0, cut);
  const std::string name = path.substr(cut + 1);
  if (name == "." || name == "..") return std::nullopt;
  const SessionFolder* known = nullptr;
  for (const SessionFolder& f : SessionFolders)
    if (f.folder == folder) known = &f;
  if (known == nullptr) {
    SessionFolders.push_back({std::string(folder), platform::fs::HostPath(folder)});
    known = &SessionFolders.back();
  }
  return known->host / name;
}

bool OpenInSession(RecordFile& file, const std::string& path, std::size_t size) {
  if (const auto host = SessionHostPath(path); host && file.OpenHost(*host, size, RecordFile::Access::Read))
    return true;
  return file.Open(path, size, RecordFile::Access::Read);
}

// A file opened for reading for one read: taken from the session when one is open.
class ReadFile {
 public:
  bool Open(const std::string& path, std::size_t size, std::size_t longest = kMaxDatabasePath) {
    if (!PathFits(path, longest)) return false;
    if (SessionDepth == 0) {
      file_ = &local_;
      return local_.Open(path, size, RecordFile::Access::Read);
    }
    for (SessionFile& f : SessionFiles)
      if (f.path == path && f.file.record_size() == size) return (file_ = &f.file), true;
    RecordFile opened;
    if (!OpenInSession(opened, path, size)) return false;
    if (SessionFiles.size() == kSessionFiles) SessionFiles.erase(SessionFiles.begin() + 3);  // keep the shared files
    SessionFiles.push_back({path, std::move(opened)});
    file_ = &SessionFiles.back().file;
    return true;
  }
  RecordFile& file() { return *file_; }

 private:
  RecordFile local_;
  RecordFile* file_ = nullptr;
};

// How a record that lies beyond the end of its file reads. The main records (index,
// header, step) do not exist there: the read fails. The companion records may be absent
// by design (a single-step entry writes no comment records, image records follow the image
// variation): they read as empty. Either way the buffer never keeps an earlier record.
enum class Beyond { Fails, ReadsEmpty };

// Bytes read, or -1. A failure zero-fills the buffer; a partial record is zero-filled
// past the bytes read.
long long ReadRecord(RecordFile& file, long long n, std::span<std::uint8_t> buffer, Beyond beyond) {
  const auto offset = Offset(n, buffer.size());
  const long long got = offset ? file.ReadAt(*offset, buffer) : -1;
  if (got < 0 || (got == 0 && beyond == Beyond::Fails)) {
    std::memset(buffer.data(), 0, buffer.size());
    return -1;
  }
  return got;
}

long long ReadOneRecord(const std::string& path, long long n, std::span<std::uint8_t> buffer, Beyond beyond,
                        std::size_t longest = kMaxDatabasePath) {
  ReadFile file;
  if (!file.Open(path, buffer.size(), longest)) {
    std::memset(buffer.data(), 0, buffer.size());
    return -1;
  }
  return ReadRecord(file.file(), n, buffer, beyond);
}

// The comment buffer after a read: a record the file does not hold is an empty comment,
// with its auxiliary-material ids -1.
void CommentRead(long long got) {
  if (got == 0) core::ClearDbCommentBuffer();
}

// Opens for writing (created only when `create`), writes record n, reports a failure.
bool WriteOneRecord(const std::string& path, long long n, std::span<const std::uint8_t> record, bool create,
                    const FileKind& kind) {
  RecordFile file;
  if (!OpenFile(file, path, record.size(),
                create ? RecordFile::Access::ReadWriteCreate : RecordFile::Access::ReadWrite)) {
    core::record_io::Report(kind.open);
    return false;
  }
  const auto offset = Offset(n, record.size());
  if (!offset) {
    core::record_io::Report(kind.position);
    return false;
  }
  if (!file.WriteAt(*offset, record)) {
    core::record_io::Report(kind.write);
    return false;
  }
  return true;
}

bool TruncateFile(const std::string& path, std::size_t size, long long count, const FileKind& kind) {
  RecordFile file;
  if (!OpenFile(file, path, size, RecordFile::Access::ReadWrite)) {
    core::record_io::Report(kind.open);
    return false;
  }
  if (count < 0 || !file.SetLength(static_cast<std::uint64_t>(count))) {
    core::record_io::Report(kind.position);
    return false;
  }
  return true;
}

long long CommentRecord(int entry, int step) {
  if (entry < 0 || step < 0) return -1;
  return static_cast<long long>(entry) * 10 + step;
}

// Image angles 2 and 3 of a set of blocks.
void ZeroAngles23(core::ImageStatFields& f) {
  for (int a = 1; a < 3; ++a) {
    std::memset(f.BandStats[a], 0, sizeof f.BandStats[a]);
    std::memset(f.Rows[a], 0, sizeof f.Rows[a]);
    std::memset(f.Histogram[a], 0, sizeof f.Histogram[a]);
    std::memset(f.HistogramRanges[a], 0, sizeof f.HistogramRanges[a]);
  }
}

void ZeroStepImages() {
  std::memset(DBStepImageRecordBuffer, 0, sizeof DBStepImageRecordBuffer);
  ZeroAngles23(DBStepImageBlocks);
}

// A missing step file: the step reads as deleted. Its image blocks go too, or a deleted step
// would show the images of the step read before it.
void MarkStepMissing() {
  std::memset(core::DBStepRecordBuffer, 0, sizeof core::DBStepRecordBuffer);
  std::memset(&DBStepImageBlocks, 0, sizeof DBStepImageBlocks);
  SetLoadedStepStatus(kStatusDeleted);
}

std::span<std::uint8_t> Bytes(std::uint8_t* p, std::size_t n) { return std::span<std::uint8_t>(p, n); }

void ZeroFrom(const Groups& g, int from) {
  // Groups in their order: 0 index, 1 header, 2 comment, 3 step.
  if (from <= 0 && g.index) std::memset(core::DBIndexRecordBuffer, 0, sizeof core::DBIndexRecordBuffer);
  if (from <= 1 && g.header) {
    std::memset(core::DBHeaderRecordBuffer, 0, sizeof core::DBHeaderRecordBuffer);
    std::memset(core::DBHeader3RecordBuffer, 0, sizeof core::DBHeader3RecordBuffer);
  }
  if (from <= 2 && g.comment) std::memset(core::DBCommentRecordBuffer, 0, sizeof core::DBCommentRecordBuffer);
  if (from <= 3 && g.step) std::memset(core::DBStepRecordBuffer, 0, sizeof core::DBStepRecordBuffer);
}

int Read(const Groups& g, int entry, int step, const DBFilePaths& p) {
  if (g.index && ReadOneRecord(p.index, entry, core::DBIndexRecordBuffer, Beyond::Fails, p.longest_path) < 0) {
    ZeroFrom(g, 1);
    return -1;
  }
  if (g.header) {
    if (ReadOneRecord(p.header, entry, core::DBHeaderRecordBuffer, Beyond::Fails, p.longest_path) < 0) {
      std::memset(core::DBHeader3RecordBuffer, 0, sizeof core::DBHeader3RecordBuffer);
      ZeroFrom(g, 2);
      return -1;
    }
    if (ReadOneRecord(p.header3, entry, core::DBHeader3RecordBuffer, Beyond::ReadsEmpty, p.longest_path) < 0) {
      ZeroFrom(g, 2);
      return -1;
    }
    // The record always holds the first angle; taking it over whatever the image
    // variation keeps a later rewrite of this header from storing another entry's block.
    if (ImageBlocksWanted()) {
      UnpackImageStatBlock(
          std::span<const std::uint8_t>(core::DBHeaderRecordBuffer + layout::kHeaderTargetImage, kImageStatBlockSize),
          DBEntryImageBlocks, 0);
      if (!ImageRecordsInUse()) ZeroAngles23(DBEntryImageBlocks);
    }
    if (ImageRecordsInUse()) {
      ReadFile file;
      if (!file.Open(p.header_image, kDBImageRecordSize, p.longest_path)) {
        ZeroFrom(g, 2);
        return -1;
      }
      // A record that cannot be read leaves zero blocks, not another entry's images.
      ReadRecord(file.file(), entry, DBHeaderImageRecordBuffer, Beyond::ReadsEmpty);
      if (ImageBlocksWanted()) UnpackImageRecord(DBHeaderImageRecordBuffer, DBEntryImageBlocks);
    }
  }
  if (g.comment) {
    const long long got = ReadOneRecord(p.comment, CommentRecord(entry, step), core::DBCommentRecordBuffer,
                                        Beyond::ReadsEmpty, p.longest_path);
    if (got < 0) {
      ZeroFrom(g, 3);
      return -1;
    }
    CommentRead(got);
  }
  if (g.step) {
    {
      ReadFile file;
      if (!file.Open(p.step, kDBStepRecordSize, p.longest_path)) {
        MarkStepMissing();
        return 0;
      }
      if (ReadRecord(file.file(), step, core::DBStepRecordBuffer, Beyond::Fails) < 0) return -1;
    }
    if (LoadedStepCoatCode() >= kSlotViewCoatCodes)
      std::memcpy(core::DBStepRecordBuffer2, core::DBStepRecordBuffer, kDBStepRecordSize);
    if (ImageBlocksWanted()) {
      UnpackImageStatBlock(
          std::span<const std::uint8_t>(core::DBStepRecordBuffer + layout::kStepImage, kImageStatBlockSize),
          DBStepImageBlocks, 0);
      if (!ImageRecordsInUse()) ZeroAngles23(DBStepImageBlocks);
    }
    if (ImageRecordsInUse()) {
      ReadFile images;
      if (!images.Open(p.step_image, kDBImageRecordSize, p.longest_path)) {
        ZeroStepImages();
        return 0;
      }
      if (ReadRecord(images.file(), step, DBStepImageRecordBuffer, Beyond::ReadsEmpty) < 0) {
        ZeroStepImages();
        return -1;
      }
      if (ImageBlocksWanted()) UnpackImageRecord(DBStepImageRecordBuffer, DBStepImageBlocks);
    }
  }
  return 0;
}

// The step record as it goes to the file in the slot-view case.
std::uint8_t SlotViewRecord[kDBStepRecordSize];

int Write(const Groups& g, int entry, int step, const DBFilePaths& p) {
  CloseSessionFiles();
  if (g.index && !WriteOneRecord(p.index, entry, core::DBIndexRecordBuffer, false, kIndexFile)) return -1;
  if (g.header) {
    PackImageStatBlock(DBEntryImageBlocks, 0,
                       Bytes(core::DBHeaderRecordBuffer + layout::kHeaderTargetImage, kImageStatBlockSize));
    if (!WriteOneRecord(p.header, entry, core::DBHeaderRecordBuffer, false, kHeaderFile)) return -1;
    if (!WriteOneRecord(p.header3, entry, core::DBHeader3RecordBuffer, false, kHeader3File)) return -1;
    if (ImageRecordsInUse()) {
      PackImageRecord(DBEntryImageBlocks, DBHeaderImageRecordBuffer);
      if (!WriteOneRecord(p.header_image, entry, DBHeaderImageRecordBuffer, false, kHeaderImageFile)) return -1;
    }
  }
  if (g.comment &&
      !WriteOneRecord(p.comment, CommentRecord(entry, step), core::DBCommentRecordBuffer, false, kCommentFile))
    return -1;
  if (g.step) {
    std::span<const std::uint8_t> record;
    if (LoadedStepCoatCode() >= kSlotViewCoatCodes) {
      // Spectra, colour values and words from the step buffer, the formula from the slot
      // view; the step buffer itself stays as it is. The rest of the record is the step
      // buffer's as well: callers fill that buffer before a write and set only the formula
      // of the slot view, whose tail is whatever record was read last.
      std::memcpy(SlotViewRecord, core::DBStepRecordBuffer, kDBStepRecordSize);
      std::memcpy(SlotViewRecord + layout::kStepFormulaArea, core::DBStepRecordBuffer2 + layout::kStepFormulaArea,
                  layout::kStepFormulaAreaSize);
      PackImageStatBlock(DBStepImageBlocks, 0, Bytes(SlotViewRecord + layout::kStepImage, kImageStatBlockSize));
      record = SlotViewRecord;
    } else {
      PackImageStatBlock(DBStepImageBlocks, 0,
                         Bytes(core::DBStepRecordBuffer + layout::kStepImage, kImageStatBlockSize));
      record = core::DBStepRecordBuffer;
    }
    if (!WriteOneRecord(p.step, step, record, true, kStepFile)) return -1;
    if (ImageRecordsInUse()) {
      PackImageRecord(DBStepImageBlocks, DBStepImageRecordBuffer);
      if (!WriteOneRecord(p.step_image, step, DBStepImageRecordBuffer, true, kStepImageFile)) return -1;
    }
  }
  return 0;
}

long long CountOf(const std::string& path, std::size_t size) {
  if (!PathFits(path)) return -1;
  const auto bytes = platform::fs::FileSize(path);
  if (!bytes) return -1;
  return static_cast<long long>(*bytes / size);
}

int Count(int part, const DBFilePaths& p) {
  long long count = 0;
  if (part == 0)
    count = CountOf(p.index, kDBIndexRecordSize);
  else if (part == 1)
    count = CountOf(p.step, kDBStepRecordSize);
  else
    return 0;
  if (count > 0x7FFFFFFF) count = 0x7FFFFFFF;
  return static_cast<int>(count);
}

int Truncate(const Groups& g, int entry, int step, const DBFilePaths& p) {
  CloseSessionFiles();
  if (g.index && !TruncateFile(p.index, kDBIndexRecordSize, entry, kIndexFile)) return -1;
  if (g.header) {
    if (!TruncateFile(p.header, kDBHeaderRecordSize, entry, kHeaderFile)) return -1;
    if (!TruncateFile(p.header_image, kDBImageRecordSize, entry, kHeaderImageFile)) return -1;
    if (!TruncateFile(p.header3, kDBHeader3RecordSize, entry, kHeader3File)) return -1;
  }
  if (g.comment && !TruncateFile(p.comment, kDBCommentRecordSize, CommentRecord(entry, step), kCommentFile)) return -1;
  if (g.step) {
    if (!TruncateFile(p.step, kDBStepRecordSize, step, kStepFile)) return -1;
    if (ImageRecordsInUse() && !TruncateFile(p.step_image, kDBImageRecordSize, step, kStepImageFile)) return -1;
  }
  return 0;
}

// The handles that ops 4 to 6 keep between calls.
struct KeptHandles {
  RecordFile index, header, header3, header_image, comment, step, step_image;
};
KeptHandles Kept;

int OpenKept(const Groups& g, const DBFilePaths& p) {
  using A = RecordFile::Access;
  if (g.index && !OpenFile(Kept.index, p.index, kDBIndexRecordSize, A::Read)) return -1;
  if (g.header) {
    if (!OpenFile(Kept.header, p.header, kDBHeaderRecordSize, A::Read)) return -1;
    if (!OpenFile(Kept.header3, p.header3, kDBHeader3RecordSize, A::Read)) return -1;
    if (ImageRecordsInUse() && !OpenFile(Kept.header_image, p.header_image, kDBImageRecordSize, A::Read)) return -1;
  }
  if (g.comment && !OpenFile(Kept.comment, p.comment, kDBCommentRecordSize, A::Read)) return -1;
  if (g.step) {
    if (!OpenFile(Kept.step, p.step, kDBStepRecordSize, A::Read)) {
      MarkStepMissing();
      return 0;
    }
    if (ImageRecordsInUse() && !OpenFile(Kept.step_image, p.step_image, kDBImageRecordSize, A::Read)) {
      std::memset(DBStepImageRecordBuffer, 0, sizeof DBStepImageRecordBuffer);
      SetLoadedStepStatus(kStatusDeleted);
      return 0;
    }
  }
  return 0;
}

long long ReadKeptRecord(RecordFile& file, long long n, std::span<std::uint8_t> buffer, Beyond beyond) {
  if (!file.IsOpen()) {
    std::memset(buffer.data(), 0, buffer.size());
    return -1;
  }
  return ReadRecord(file, n, buffer, beyond);
}

int ReadKept(const Groups& g, int entry, int step) {
  constexpr Beyond kFails = Beyond::Fails, kEmpty = Beyond::ReadsEmpty;
  if (g.index && ReadKeptRecord(Kept.index, entry, core::DBIndexRecordBuffer, kFails) < 0) return -1;
  if (g.header) {
    if (ReadKeptRecord(Kept.header, entry, core::DBHeaderRecordBuffer, kFails) < 0) return -1;
    if (ReadKeptRecord(Kept.header3, entry, core::DBHeader3RecordBuffer, kEmpty) < 0) return -1;
    if (ImageRecordsInUse() && ReadKeptRecord(Kept.header_image, entry, DBHeaderImageRecordBuffer, kEmpty) < 0)
      return -1;
  }
  if (g.comment) {
    const long long got = ReadKeptRecord(Kept.comment, CommentRecord(entry, step), core::DBCommentRecordBuffer, kEmpty);
    if (got < 0) return -1;
    CommentRead(got);
  }
  if (g.step) {
    if (ReadKeptRecord(Kept.step, step, core::DBStepRecordBuffer, kFails) < 0) return -1;
    if (ImageRecordsInUse() && ReadKeptRecord(Kept.step_image, step, DBStepImageRecordBuffer, kEmpty) < 0) return -1;
  }
  return 0;
}

int CloseKept(const Groups& g) {
  if (g.index) Kept.index.Close();
  if (g.header) {
    Kept.header.Close();
    Kept.header3.Close();
    Kept.header_image.Close();
  }
  if (g.comment) Kept.comment.Close();
  if (g.step) {
    Kept.step.Close();
    Kept.step_image.Close();
  }
  return 0;
}

int LastIndex(int part, int step, const DBFilePaths& p) {
  const std::string* path = nullptr;
  std::size_t size = 0;
  switch (part) {
    case 0:
    case 3:
    case 4:
    case 5:
    case 9:
      path = &p.index, size = kDBIndexRecordSize;
      break;
    case 1:
    case 7:
      path = &p.header, size = kDBHeaderRecordSize;
      break;
    case 2:
      path = &p.step, size = kDBStepRecordSize;
      break;
    case 6:
    case 8:
      path = &p.comment, size = kDBCommentRecordSize;
      break;
    default:
      return 0;
  }
  RecordFile file;
  if (!OpenFile(file, *path, size, RecordFile::Access::Read)) return -1;
  const auto count = file.Count();
  if (!count) return -1;
  if (step < 0 || static_cast<std::uint64_t>(step) >= *count) return -1;
  return static_cast<int>(*count - 1);
}

std::string FromTable(const std::string& path) { return path.substr(0, std::min<std::size_t>(path.size(), 128)); }

}  // namespace

DatabaseReadSession::DatabaseReadSession(bool records_only) : records_only_(records_only) {
  if (SessionDepth++ == 0) SessionFiles.reserve(kSessionFiles);
  if (records_only_) ++RecordsOnlySessions;
}
DatabaseReadSession::~DatabaseReadSession() {
  if (records_only_) --RecordsOnlySessions;
  if (--SessionDepth == 0) CloseSessionFiles();
}

bool ResolveDatabasePaths(int selector, int entry, DBFilePaths& p) {
  const auto& t = core::DataPathTable;
  const std::string number = platform::text::Format("%09d.dat", entry);
  if (selector >= 0 && selector <= 2) {
    const std::string* set[3][9] = {{&t.DBHPath, &t.DBH2Path, &t.DBH3Path, &t.DBPrefix, &t.DB2Prefix, &t.DBTPath,
                                     &t.DBT2Path, &t.DBCMPath, &t.DBSMPath},
                                    {&t.DBHPathP, &t.DBH2PathP, &t.DBH3PathP, &t.DBPrefixP, &t.DB2PrefixP, &t.DBTPathP,
                                     &t.DBT2PathP, &t.DBCMPathP, &t.DBSMPathP},
                                    {&t.DBHPathU, &t.DBH2PathU, &t.DBH3PathU, &t.DBPrefixU, &t.DB2PrefixU, &t.DBTPathU,
                                     &t.DBT2PathU, &t.DBCMPathU, &t.DBSMPathU}};
    const auto& s = set[selector];
    p.header = FromTable(*s[0]);
    p.header_image = FromTable(*s[1]);
    p.header3 = FromTable(*s[2]);
    p.step = FromTable(*s[3]) + number;
    p.step_image = FromTable(*s[4]) + number;
    p.index = FromTable(*s[5]);
    p.index2 = FromTable(*s[6]);
    p.comment = FromTable(*s[7]);
    p.spare = FromTable(*s[8]);
    return true;
  }
  if (selector >= kReadingFolderSet0 && selector < kReadingFolderSet0 + kReadingFolders) {
    const char* folder = DBReadingFolderTable[selector - kReadingFolderSet0];
    const std::string f(folder, ::strnlen(folder, sizeof DBReadingFolderTable[0]));
    p = DBFilePaths{};
    if (f.empty()) return true;  // every file then fails to open
    p.header = f + "\\DBH.dat";
    p.header_image = f + "\\DBH2.dat";
    p.header3 = f + "\\DBH3.dat";
    p.index = f + "\\DBT.dat";
    p.comment = f + "\\DBCM.dat";
    p.spare = f + "\\DBSM.dat";
    p.step = f + "\\DB" + number;
    p.step_image = f + "\\DB2" + number;
    p.index2.clear();  // the second index belongs to the three installed sets only
    return true;
  }
  return false;
}

std::string DatabaseImageFolder(int selector) {
  const auto& t = core::DataPathTable;
  switch (selector) {
    case kGeneralSet:
      return t.ImageDataBaseFolder;
    case kPrivateSet:
      return t.ImageDataBasePFolder;
    case kUserSet:
      return t.ImageDataBaseUFolder;
    default:
      return "";
  }
}

int AccessDatabaseRecord(int op, int part, int entry, int step) {
  DBFilePaths paths;
  if (!ResolveDatabasePaths(core::DBSetSelector, entry, paths)) return -1;
  return AccessDatabaseFiles(op, part, entry, step, paths);
}

int AccessDatabaseFiles(int op, int part, int entry, int step, const DBFilePaths& paths) {
  const Groups g = GroupsOf(op, part);
  switch (op) {
    case kDbRead:
      return Read(g, entry, step, paths);
    case kDbWrite:
      return Write(g, entry, step, paths);
    case kDbCount:
      return Count(part, paths);
    case kDbTruncate:
      return Truncate(g, entry, step, paths);
    case kDbOpenKept:
      return OpenKept(g, paths);
    case kDbReadKept:
      return ReadKept(g, entry, step);
    case kDbCloseKept:
      return CloseKept(g);
    case kDbLastIndex:
      return LastIndex(part, step, paths);
    default:
      return op > kDbLastIndex ? 0 : -1;
  }
}

namespace {

// What a read ahead puts into the buffers (the extra header is the caller's).
void TakeAheadStep(const AheadStep& ahead, bool header_texts) {
  std::memcpy(core::DBHeaderRecordBuffer, ahead.header, HeaderBytes(header_texts));
  std::memcpy(core::DBCommentRecordBuffer, ahead.comment, sizeof ahead.comment);  // zero-filled past a short read
  CommentRead(ahead.comment_got);
  std::memcpy(core::DBStepRecordBuffer, ahead.head, kStepHead);
  std::memcpy(core::DBStepRecordBuffer + layout::kStepStatus, ahead.tail, kStepTail);
  if (LoadedStepCoatCode() >= kSlotViewCoatCodes)
    std::memcpy(core::DBStepRecordBuffer2, core::DBStepRecordBuffer, kDBStepRecordSize);
}

}  // namespace

void ReadAheadForColourSearch(std::span<const std::pair<int, int>> steps, bool header_texts) {
  AheadCount = 0;
  AheadNext = 0;
  if (SessionDepth == 0 || ImageBlocksWanted() || ImageRecordsInUse() || steps.empty()) return;
  DBFilePaths p;
  if (!ResolveDatabasePaths(core::DBSetSelector, 0, p)) return;
  // The set's shared files are opened here; each thread opens the step files of its share.
  RecordFile header, comment;
  if (!PathFits(p.header) || !PathFits(p.comment) || !OpenInSession(header, p.header, kDBHeaderRecordSize) ||
      !OpenInSession(comment, p.comment, kDBCommentRecordSize))
    return;
  // The step files' folder, mapped once; a step file elsewhere is read as usual.
  const std::size_t cut = p.step.find_last_of("\\/");
  const auto step_folder_host = SessionHostPath(p.step);
  if (!step_folder_host || cut == std::string::npos) return;
  const std::string step_folder = p.step.substr(0, cut + 1);
  const std::filesystem::path folder_host = step_folder_host->parent_path();
  AheadHeader3Path = p.header3;
  if (Ahead.size() < steps.size()) Ahead.resize(steps.size());
  AheadSelector = core::DBSetSelector;
  AheadHeaderTexts = header_texts;
  const int selector = core::DBSetSelector;
  const std::size_t header_bytes = HeaderBytes(header_texts);
  auto read_one = [&](std::size_t i) {
    AheadStep& a = Ahead[i];
    a.entry = steps[i].first;
    a.step = steps[i].second;
    a.ok = false;
    const auto header_at = Offset(a.entry, kDBHeaderRecordSize);
    const auto comment_at = Offset(CommentRecord(a.entry, a.step), kDBCommentRecordSize);
    const auto step_at = Offset(a.step, kDBStepRecordSize);
    if (!header_at || !comment_at || !step_at) return;
    DBFilePaths paths;
    if (!ResolveDatabasePaths(selector, a.entry, paths) || !PathFits(paths.step) ||
        paths.step.size() <= step_folder.size() || paths.step.compare(0, step_folder.size(), step_folder) != 0)
      return;
    const std::string name = paths.step.substr(step_folder.size());
    if (name.find_first_of("\\/") != std::string::npos || name == "." || name == "..") return;
    if (header.ReadAt(*header_at, std::span<std::uint8_t>(a.header, header_bytes)) !=
        static_cast<long long>(header_bytes))
      return;
    a.comment_got = comment.ReadAt(*comment_at, a.comment);
    if (a.comment_got < 0) return;
    RecordFile file;
    if (!file.OpenHost(folder_host / name, kDBStepRecordSize, RecordFile::Access::Read)) return;
    a.ok = file.ReadAt(*step_at, a.head) == static_cast<long long>(kStepHead) &&
           file.ReadAt(*step_at + layout::kStepStatus, a.tail) == static_cast<long long>(kStepTail);
  };
  const unsigned machine = static_cast<unsigned>(platform::thread::MachineThreads());
  const std::size_t threads = std::min<std::size_t>(machine, (steps.size() + 31) / 32);
  std::atomic<std::size_t> next{0};
  auto share = [&] {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < steps.size();) read_one(i);
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
      try {
        helpers.emplace_back(share);
      } catch (const std::system_error&) {
        break;  // its share goes to the others
      }
    }
    share();
  }
  AheadCount = steps.size();
}

int ReadStepForColourSearch(int entry, int step, bool header_texts, bool header3) {
  const AheadStep* ahead = nullptr;
  if (AheadNext < AheadCount && Ahead[AheadNext].entry == entry && Ahead[AheadNext].step == step &&
      AheadSelector == core::DBSetSelector && AheadHeaderTexts == header_texts) {
    ahead = &Ahead[AheadNext++];
    if (!ahead->ok) ahead = nullptr;
  }
  if (ahead != nullptr && !header3) {
    // The plain case read ahead: the extra header file only has to open.
    ReadFile file;
    if (file.Open(AheadHeader3Path, kDBHeader3RecordSize)) {
      TakeAheadStep(*ahead, header_texts);
      return 0;
    }
  }
  DBFilePaths p;
  if (!ResolveDatabasePaths(core::DBSetSelector, entry, p)) return -1;
  const Groups g = GroupsOf(kDbRead, kPartHeaderCommentStep);
  // Anything but the plain case (a read that fails, a short or missing record, image
  // records in use) is the whole read, which gives that case's buffers and result.
  if (SessionDepth == 0 || ImageBlocksWanted() || ImageRecordsInUse()) return Read(g, entry, step, p);
  const auto whole = [&] { return Read(g, entry, step, p); };
  if (ahead != nullptr) {
    if (ReadOneRecord(p.header3, entry, core::DBHeader3RecordBuffer, Beyond::ReadsEmpty) < 0) return whole();
    TakeAheadStep(*ahead, header_texts);
    return 0;
  }
  {
    // The header only has to exist, or give its texts.
    ReadFile file;
    const std::size_t n = header_texts ? static_cast<std::size_t>(layout::kHeaderTargetSpectra) : 1;
    const auto offset = Offset(entry, kDBHeaderRecordSize);
    if (!offset || !file.Open(p.header, kDBHeaderRecordSize)) return whole();
    if (file.file().ReadAt(*offset, std::span<std::uint8_t>(core::DBHeaderRecordBuffer, n)) !=
        static_cast<long long>(n))
      return whole();
  }
  if (header3) {
    if (ReadOneRecord(p.header3, entry, core::DBHeader3RecordBuffer, Beyond::ReadsEmpty) < 0) return whole();
  } else {
    ReadFile file;
    if (!file.Open(p.header3, kDBHeader3RecordSize)) return whole();
  }
  const long long got =
      ReadOneRecord(p.comment, CommentRecord(entry, step), core::DBCommentRecordBuffer, Beyond::ReadsEmpty);
  if (got < 0) return whole();
  CommentRead(got);
  {
    // The step's spectra, formula and words, without its image.
    ReadFile file;
    const auto offset = Offset(step, kDBStepRecordSize);
    if (!offset || !file.Open(p.step, kDBStepRecordSize)) return whole();
    constexpr std::size_t kHead = kStepHead, kTail = kStepTail;
    if (file.file().ReadAt(*offset, std::span<std::uint8_t>(core::DBStepRecordBuffer, kHead)) !=
            static_cast<long long>(kHead) ||
        file.file().ReadAt(*offset + layout::kStepStatus,
                           std::span<std::uint8_t>(core::DBStepRecordBuffer + layout::kStepStatus, kTail)) !=
            static_cast<long long>(kTail))
      return whole();
  }
  if (LoadedStepCoatCode() >= kSlotViewCoatCodes)
    std::memcpy(core::DBStepRecordBuffer2, core::DBStepRecordBuffer, kDBStepRecordSize);
  return 0;
}

}  // namespace database
