#pragma once
// The empty work files of the windows' test cases, shared by the cases of one ctest run. ctest
// runs each case in a process of its own, and each case's data folder got 130 MB of empty
// records of its own (an empty record is not zeros, so it cannot be a hole): at eight cases at
// a time a gigabyte of the temporary folder. Under ctest, ORBANTH_SHARED_WORK_FILES names the
// build, and the run's first and last tests remove the shared set (see cmake/orbanth.cmake).
// There, once a fixture has called ShareEmptyWorkFiles, core::CreateEmptyWorkFiles links the
// shared files into the data folder and writes the rest as always; the first case's files
// become the shared set. A record file is copied under its own name just before a case first
// changes it, so no case sees another's writes. A test that changes a data folder's work files
// other than through platform::fs::RecordFile must not share them.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/work_files.h"
#include "platform/fs/fs.h"

namespace core::testing {

namespace shared_work_files {

// The shared files this process has linked or published, by device and inode.
struct Registry {
  std::mutex mutex;
  std::set<std::pair<dev_t, ino_t>> files;
};
inline Registry& Shared() {
  static Registry registry;
  return registry;
}

inline std::pair<dev_t, ino_t> Identity(const struct stat& st) { return {st.st_dev, st.st_ino}; }

inline void Register(const std::filesystem::path& file, bool shared) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return;
  std::lock_guard lock(Shared().mutex);
  if (shared)
    Shared().files.insert(Identity(st));
  else
    Shared().files.erase(Identity(st));
}

[[noreturn]] inline void Fail(const std::string& why) {
  std::fprintf(stderr, "shared work files: %s\n", why.c_str());
  std::abort();
}

// Before a record file changes: while the descriptor is on a shared file, its name gets a copy
// of its own (unless an earlier change gave it one) and the descriptor moves onto that.
inline void Unshare(int fd, const std::string& host_path) {
  struct stat open_file;
  if (::fstat(fd, &open_file) != 0) return;
  std::lock_guard lock(Shared().mutex);
  if (Shared().files.count(Identity(open_file)) == 0) return;
  struct stat named;
  const bool still_shared = ::stat(host_path.c_str(), &named) == 0 && Identity(named) == Identity(open_file);
  // Writing on would change the files of every other case of the run.
  if (still_shared && !platform::fs::CopyHostFile(host_path, host_path)) Fail("cannot copy " + host_path);
  const int own = ::open(host_path.c_str(), O_RDWR | O_CLOEXEC);
  if (own < 0 || ::dup2(own, fd) < 0) Fail("cannot open the copy " + host_path);
  ::close(own);
}

// The record files of the empty set that hold more than zeros: its image files (and the
// tolerance file) are holes, which cost nothing.
inline std::vector<std::filesystem::path> SharedFiles() {
  const DataPathTableRecord& t = DataPathTable;
  std::vector<std::filesystem::path> files;
  for (const std::string* path : {&t.TDdataPath, &t.TDCdataPath, &t.OPTdataPath, &t.OPTCMPLXdataPath, &t.OPT_CdataPath,
                                  &t.OPTCMPLX_CdataPath, &t.HSTdataPath, &t.HSTSdataPath})
    files.push_back(platform::fs::HostPath(*path));
  return files;
}

// Where the run's shared set lives: the build's and the user's own, so that another build's
// run or another user's leaves it alone. The clearing tests name the same folder.
inline std::filesystem::path Folder(const std::string& build) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return (ec ? std::filesystem::path("/tmp") : temp) /
         ("orbanth-work-files-" + build + "-" + std::to_string(::getuid()));
}

inline bool Later(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The first case's fresh files become the run's set, unless another case's did first.
inline void Publish(const std::vector<std::filesystem::path>& files, const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path making = folder.string() + ".making-" + std::to_string(::getpid());
  std::filesystem::remove_all(making, ec);
  bool published = std::filesystem::create_directory(making, ec);
  for (const std::filesystem::path& file : files) {
    Register(file, true);  // before it is shared: no write may reach it unnoticed
    published = published && ::link(file.c_str(), (making / file.filename()).c_str()) == 0;
  }
  published = published && ::rename(making.c_str(), folder.c_str()) == 0;
  if (!published) {
    std::filesystem::remove_all(making, ec);
    for (const std::filesystem::path& file : files) Register(file, false);
  }
}

// The stand-in of core::CreateEmptyWorkFiles: a fresh data folder gets the run's set linked in
// before the writer runs, which then finds every shared record as it would write it.
inline int LinkThenWrite(EmptyWorkFilesWriter write) {
  namespace stdfs = std::filesystem;
  const char* build = std::getenv("ORBANTH_SHARED_WORK_FILES");
  if (build == nullptr || *build == '\0') return write();
  const stdfs::path folder = Folder(build);
  const std::vector<stdfs::path> files = SharedFiles();
  std::error_code ec;
  // A folder that holds any of them already (records of a case's own, or the set linked before)
  // neither links nor publishes: the writer overwrites what is there, never shortening it.
  bool fresh = true;
  for (const stdfs::path& file : files) fresh = fresh && !stdfs::exists(file, ec);
  if (!fresh) return write();
  struct stat set;
  const auto found_set = [&] { return ::stat(folder.c_str(), &set) == 0 && S_ISDIR(set.st_mode); };
  bool found = found_set();
  int lock = -1;
  if (!found) {
    // The run's first cases start together: one writes the set while the others wait for it.
    lock = ::open((folder.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    found = found_set();
  }
  if (found) {
    for (const stdfs::path& file : files) {
      const stdfs::path from = folder / file.filename();
      struct stat st;
      if (::stat(from.c_str(), &st) != 0) continue;
      // Its files were last written before they were linked into the set's folder.
      if (Later(st.st_mtim, set.st_mtim)) Fail(from.string() + " was changed after it was shared");
      Register(from, true);  // before the link: no write may reach it unnoticed
      stdfs::create_directories(file.parent_path(), ec);
      // On another file system the link fails, and the writer writes the file.
      ::link(from.c_str(), file.c_str());
    }
  }
  const int result = write();
  if (result == 0 && !found) Publish(files, folder);
  if (lock >= 0) ::close(lock);
  return result;
}

}  // namespace shared_work_files

// Lets core::CreateEmptyWorkFiles of this process share the run's empty work files (above);
// outside ctest it writes them as always.
inline void ShareEmptyWorkFiles() {
  platform::fs::shared_files::SetBeforeChange(&shared_work_files::Unshare);
  SetEmptyWorkFilesStandIn(&shared_work_files::LinkThenWrite);
}

}  // namespace core::testing
