/*
 * Builds an output file under its target path plus ".part" and moves it over the target in Commit.
 * Calls run Open, then WriteAt or Append, then Commit; the string helpers supply a usable name and
 * its path in the output folder. A failure sets failed_, after which WriteAt, Append and Commit
 * return false at once, and the destructor deletes whatever temp_ still names.
 */
#include "appearance/cg/cg_file.h"

#include <system_error>

#include "platform/prompt/prompt.h"

namespace appearance {

namespace stdfs = std::filesystem;

void ShowCgMessage(std::string_view text) { platform::prompt::MessageBox(text, "", platform::prompt::MB_OK); }

CgFile::~CgFile() {
  // The handle is closed before the remove, because Windows normally refuses to delete a file that
  // is still open.
  if (file_.IsOpen()) file_.Close();
  if (!temp_.empty()) {
    std::error_code ec;
    stdfs::remove(temp_, ec);
  }
}

void CgFile::Fail(const char* text) {
  if (!failed_) ShowCgMessage(text);
  failed_ = true;
}

bool CgFile::Open(std::string_view path) {
  target_ = platform::fs::HostPath(path);
  temp_ = target_;
  // The suffix goes on the full target path, so both names share a directory and the rename stays
  // within it.
  temp_ += ".part";
  std::error_code ec;
  stdfs::remove(temp_, ec);
  if (stdfs::is_directory(target_, ec) ||
      !file_.Open(temp_.string(), 1, platform::fs::RecordFile::Access::ReadWriteCreate)) {
    temp_.clear();
    Fail(messages_.open);
    return false;
  }
  return true;
}

bool CgFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (failed_ || !file_.IsOpen()) return false;
  if (!file_.WriteAt(offset, bytes)) {
    Fail(messages_.write);
    return false;
  }
  // end_ is the furthest byte written, not the last position: after 10 bytes at 100, a rewrite at
  // 0 leaves it at 110, where Append continues.
  if (offset + bytes.size() > end_) end_ = offset + bytes.size();
  return true;
}

bool CgFile::Append(std::span<const std::uint8_t> bytes) { return WriteAt(end_, bytes); }

bool CgFile::Append(std::string_view text) {
  return Append(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool CgFile::Commit() {
  if (failed_ || !file_.IsOpen()) return false;
  const bool flushed = file_.Flush();
  file_.Close();
  std::error_code ec;
  if (flushed) stdfs::rename(temp_, target_, ec);
  if (!flushed || ec) {
    Fail(messages_.write);
    return false;
  }
  // An empty temp_ tells the destructor that nothing is left to remove.
  temp_.clear();
  return true;
}

bool WriteCgFileImage(std::string_view path, std::span<const std::uint8_t> image, const CgFileMessages& messages) {
  CgFile file(messages);
  return file.Open(path) && file.WriteAt(0, image) && file.Commit();
}

std::string CgFileName(std::string_view name) {
  std::string out(name);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        (i == 0 && c == '.'))
      out[i] = '_';
  }
  return out;
}

std::string BrdfFolder() {
  static constexpr char kFolder[] = "c:\\Corvane\\BRDF\\";
  // Made here rather than left to fail at the first write: on a new machine the folder is not
  // there yet, and the export would be lost with only an open error.
  platform::fs::CreateFolder(kFolder);
  return kFolder;
}

std::string BrdfFilePath(std::string_view name, std::string_view extension) {
  std::string path = BrdfFolder();
  path.append(name);
  path.append(extension);
  return path;
}

}  // namespace appearance
