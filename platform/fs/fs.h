#pragma once
// Files and folders under the system's path conventions.
//
// The system forms paths as Windows does: drive-letter paths ("C:\Corvane\RiVodi\WorkData")
// and backslash sub-paths. HostPath maps them onto this machine: drive X: is the folder X
// under the drive root (a path that begins with a backslash is on drive C:), backslashes
// become slashes, and a component that does not exist
// with its exact case is matched case-insensitively, since Windows names ignore case.
// Every function here that takes a path accepts both forms; host paths pass unchanged.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

// The drive root: set by the program (its --root option), else $ORBANTH_ROOT, else
// $XDG_DATA_HOME/orbanth, else ~/.local/share/orbanth.
void SetDriveRoot(std::filesystem::path root);
std::filesystem::path DriveRoot();

std::filesystem::path HostPath(std::string_view path);
// The reverse, for a path the user chose on the host: below a drive folder of the drive root
// ("<root>/C/Corvane/Line4") the drive-letter form ("C:\Corvane\Line4"), else the host path
// as it is.
std::string SystemPath(const std::filesystem::path& host);

// The folder of temporary files ($TMPDIR, else /tmp).
std::filesystem::path TempFolder();

bool FileExists(std::string_view path);    // a regular file (after links)
bool FolderExists(std::string_view path);  // a folder (after links)
// Completes or discards a killed writer's journal of the file first (see RecordFile).
std::optional<std::uint64_t> FileSize(std::string_view path);

struct FoundFile {
  std::string name;  // the name on disk, without folder
  bool is_folder = false;
  std::uint64_t size = 0;
  std::filesystem::file_time_type modified{};  // the last write
};
// Entries of the folder named by `pattern`'s folder part whose names match its last
// component, with Windows wildcard rules: '*' any run, '?' one character, case ignored,
// "*.*" matches every name (with or without a dot), "*." names without a dot.
// "." and ".." are never listed. Sorted by name, ignoring case.
std::vector<FoundFile> FindFiles(std::string_view pattern);
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Copies through a temporary file and a rename, so the target is never half written; the
// source's holes stay holes, and the copy has its permissions.
bool CopyFile(std::string_view from, std::string_view to, bool fail_if_exists = false);
// The same for host paths taken as they stand, never mapped.
bool CopyHostFile(const std::filesystem::path& from, const std::filesystem::path& to);
bool DeleteFile(std::string_view path);
bool MoveFile(std::string_view from, std::string_view to);
// Renames `from` over `to` in one step, replacing it: readers see the old or the new file.
bool ReplaceFile(std::string_view from, std::string_view to);
// For names another program chose: host paths taken as they stand, never mapped. Renames
// `from` over `to` in one step (a link is renamed as a link, never followed) and flushes the
// folder to disk before it returns, so the new name stands whatever ends the program or the
// machine next.
bool RenameHostDurably(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes the entry (a link as a link; never a folder).
bool RemoveHostFile(const std::filesystem::path& path);
// Creates the folder and its missing parents; true when the folder exists afterwards.
bool CreateFolder(std::string_view path);

struct DeleteTreeResult {
  bool ok = true;
  std::vector<std::string> not_deleted;  // host paths that remained
};
// Deletes a folder and everything in it. Links are removed as links: their targets are
// never entered or deleted.
DeleteTreeResult DeleteTree(std::string_view path);

// A regular file (after links) whole. Nothing for a folder, a FIFO or a device, which is
// never opened so that it could block or never end, nor for a file larger than `limit`.
inline constexpr std::size_t kReadWholeFileLimit = std::size_t{1} << 30;
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path, std::size_t limit = kReadWholeFileLimit);
// Writes a temporary file beside the target, flushes it to disk and renames it over the
// target: readers see the old or the new file, never a mix. A kill leaves at most a hidden
// temporary file (".<name>.tmp...") beside the target.
bool WriteFileAtomically(std::string_view path, std::span<const std::uint8_t> bytes);
bool WriteFileAtomically(std::string_view path, std::string_view text);

// Appends to the end of a file, creating it when missing. One write with O_APPEND, so
// lines that two programs append to a shared log never overwrite each other.
bool AppendToFile(std::string_view path, std::string_view bytes);

struct JournalSlot;

// A file of fixed-size records: record n lies at n * record_size. 64-bit offsets.
//
// What a kill leaves: every write (Write, WriteAt, SetLength) is the old or the new bytes,
// never a mix. Each goes first to a side journal beside the file (".<name>.journal": where,
// how long, checksums, the bytes) and then in place; the next open of the file completes a
// whole journal entry or discards a torn one (the file then still holds the old bytes),
// reports that once and removes the journal. A torn record is never read as data. The
// record sizes and offsets of the file itself do not change; the journal exists only while
// the file is written.
class RecordFile {
 public:
  enum class Access {
    Read,             // read only; the file must exist
    ReadWrite,        // the file must exist; never truncated
    ReadWriteCreate,  // created empty when missing; never truncated
  };

  RecordFile() = default;
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Completes or discards what a killed writer left in the file's journal first; fails when
  // that cannot be done, so that a torn record is never read.
  bool Open(std::string_view path, std::size_t record_size, Access access);
  // The same for a path already mapped onto this machine (HostPath), taken as it is.
  bool OpenHost(const std::filesystem::path& host_path, std::size_t record_size, Access access);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  std::size_t record_size() const { return record_size_; }

  // Reads out.size() bytes of record n (usually the whole record). Returns the bytes
  // read, or -1 on an error; a short read zero-fills the rest of `out`, so no bytes of
  // an earlier record can remain in the caller's buffer.
  long long Read(std::uint64_t n, std::span<std::uint8_t> out);
  bool Write(std::uint64_t n, std::span<const std::uint8_t> record);
  // The same at a byte offset, for files whose records do not share one size.
  long long ReadAt(std::uint64_t offset, std::span<std::uint8_t> out);
  bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

  // Whole records in the file; a trailing partial record is not counted.
  std::optional<std::uint64_t> Count() const;
  std::optional<std::uint64_t> SizeInBytes() const;
  // Sets the file to exactly n records: extended with zero bytes or cut.
  bool SetLength(std::uint64_t n);
  bool Flush();

 private:
  bool Journal(std::uint32_t kind, std::uint64_t offset, std::span<const std::uint8_t> bytes);

  int fd_ = -1;
  std::size_t record_size_ = 0;
  std::string host_path_;
  JournalSlot* journal_ = nullptr;   // the file's journal once written, shared by its writers
  std::vector<std::uint8_t> entry_;  // the journal entry being written
};

// One operation of the calling thread (a work save, a registration, a pack): the record
// files it writes keep their journals until it ends; then the write-back of its files
// starts and the journals go. Its files and the folders that gained a file are flushed to
// disk (fdatasync, fsync) when the next operation ends, or at the end of the program: a few flushes per operation, none
// per record, and an operation waits only for the one before it, whose write-back had its time. Nested operations join
// the outermost one.
class DurableOperation {
 public:
  DurableOperation();
  ~DurableOperation();
  DurableOperation(const DurableOperation&) = delete;
  DurableOperation& operator=(const DurableOperation&) = delete;
};

// What an open recovered from a killed writer's journal, one text per file; the default
// writes it to the standard error stream. nullptr restores the default.
using RecoveryReporter = void (*)(const std::string& text);
void SetRecoveryReporter(RecoveryReporter reporter);

namespace crash_test {
// For crash tests only: the process kills itself with SIGKILL at its n-th write through this
// module (1 is the first; 0 never). Writes are pwrites (data and journal), renames,
// truncations, removals and journal creations. With a non-zero `tear_seed` a data write that
// is hit first writes a part of its bytes chosen by the seed, as a kill inside a write can.
void KillAtWrite(std::uint64_t n, std::uint64_t tear_seed = 0);
// Writes since the start of the process or the last KillAtWrite.
std::uint64_t WriteCount();
// Off, flushes to disk (fsync) are skipped: a kill does not lose the page cache, and crash
// tests run quicker without them.
void SetFlushes(bool on);
}  // namespace crash_test

namespace shared_files {
// For tests that share one set of files between their processes through hard links: called
// with the descriptor and host path of a record file just before its bytes or length change,
// so that the hook can give the path a copy of its own and move the descriptor onto it (dup2)
// before the shared file is touched. nullptr (the program's) calls nothing.
using BeforeChange = void (*)(int fd, const std::string& host_path);
void SetBeforeChange(BeforeChange hook);
}  // namespace shared_files

}  // namespace platform::fs
