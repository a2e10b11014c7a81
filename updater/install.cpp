#include "updater/install.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/data/records/file_utilities.h"
#include "platform/cab/cab.h"
#include "updater/helpers.h"

namespace updater {

namespace stdfs = std::filesystem;

PrivateFolder::PrivateFolder(const stdfs::path& parent, const std::string& prefix) {
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

PrivateFolder::~PrivateFolder() {
  if (!path_.empty()) core::DeleteFolderTree(path_.string());
}

bool SafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '\\' || name.front() == '/' || name.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = name.find_first_of("\\/", start);
    const std::string part = name.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (at == std::string::npos) return true;
    start = at + 1;
  }
}

std::string CheckCabinet(const stdfs::path& cabinet, const stdfs::path& signature, const Expectation& expected,
                         const std::vector<PublicKey>& keys) {
  const VerifyResult v = VerifyCabinet(cabinet, signature, expected, keys);
  if (!v.ok) return v.message;
  const platform::cab::CabResult tested = platform::cab::Test(cabinet);
  // Named by its file: the cabinet checked is the flow's private copy, whose folder tells the
  // user nothing.
  if (!tested.ok) return Format(LoadMessageString(9).c_str(), cabinet.filename().c_str()) + " " + tested.message;
  std::vector<platform::cab::CabEntry> entries;
  const platform::cab::CabResult listed = platform::cab::List(cabinet, entries);
  if (!listed.ok) return listed.message;
  for (const auto& e : entries)
    if (!SafeEntryName(e.name)) return cabinet.filename().string() + " holds an unsafe entry name: " + e.name;
  return {};
}

Swapper::~Swapper() {
  if (!committed_) Rollback();
}

bool Swapper::Move(const stdfs::path& from, const stdfs::path& to, std::string& message) {
  if (::rename(from.c_str(), to.c_str()) == 0) {
    done_.push_back({from, to});
    return true;
  }
  message = Format("[UPDATE] MoveFileOW %s->%s failed LastErr=%d", from.c_str(), to.c_str(), errno);
  return false;
}

bool Swapper::Swap(const stdfs::path& staged, const stdfs::path& live, std::string& message) {
  const std::size_t mark = done_.size();
  const auto undo_this = [&] {
    while (done_.size() > mark) {
      const Step s = done_.back();
      done_.pop_back();
      ::rename(s.to.c_str(), s.from.c_str());
    }
    return false;
  };
  std::error_code ec;
  const stdfs::path backup = live.string() + "_last";
  if (stdfs::symlink_status(backup, ec).type() != stdfs::file_type::not_found &&
      !Move(backup, scratch_ / ("older" + std::to_string(counter_++)), message))
    return undo_this();
  if (stdfs::symlink_status(live, ec).type() != stdfs::file_type::not_found && !Move(live, backup, message))
    return undo_this();
  if (!Move(staged, live, message)) return undo_this();
  return true;
}

void Swapper::Rollback() {
  while (!done_.empty()) {
    const Step s = done_.back();
    done_.pop_back();
    ::rename(s.to.c_str(), s.from.c_str());
  }
}

void Swapper::Commit() {
  committed_ = true;
  done_.clear();
  std::error_code ec;
  for (int i = 0; i < counter_; ++i) {
    const stdfs::path older = scratch_ / ("older" + std::to_string(i));
    if (stdfs::is_directory(stdfs::symlink_status(older, ec)))
      core::DeleteFolderTree(older.string());
    else
      stdfs::remove(older, ec);
  }
}

}  // namespace updater
