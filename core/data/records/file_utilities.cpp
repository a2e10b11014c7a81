#include "core/data/records/file_utilities.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/data/records/operation_log.h"
#include "core/data/records/path_helpers.h"
#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {

namespace {

bool IsLink(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_symlink(platform::fs::HostPath(path), ec);
}

std::string Join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  EnsureTrailingBackslash(path);
  return path.append(name);
}

// A host folder with '/' at its end.
std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

}  // namespace

int IsDirectory(std::string_view path) { return platform::fs::FolderExists(path) ? 1 : 0; }

// The program is installed outside the drive root, so its folder has no drive-letter form: it is given
// as a host path with '/' at the end, and its one user starts the updater beside it by that path.
std::string GetModuleFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string();
  return WithSeparator(exe.parent_path().string());
}

std::string GetTempFolder() { return WithSeparator(platform::fs::TempFolder().string()); }

std::string AppendCharIfMissing(std::string_view text, char ch) {
  std::string out(text);
  if (out.size() > 1 && out.back() != ch) out.push_back(ch);
  return out;
}

std::string RemoveTrailingChar(std::string_view text, char ch) {
  std::string out(text);
  if (out.size() > 1 && out.back() == ch) out.pop_back();
  return out;
}

std::string SplitFileName(std::string& path) {
  const auto cut = path.rfind('\\');
  if (cut == std::string::npos || cut == 0) return path;
  std::string name = path.substr(cut + 1);
  path.erase(cut + 1);
  return name;
}

std::string GetPathTail(std::string_view path) {
  const auto last = path.rfind('\\');
  if (last == std::string_view::npos || last == 0) return std::string(path);
  const auto before = path.rfind('\\', last - 1);
  if (before != std::string_view::npos && before > 0) return std::string(path.substr(before + 1));
  return std::string(path.substr(last + 1));
}

std::string SelectFolder(std::string_view initial_folder) {
  platform::prompt::FolderRequest request;
  request.title = "Please select";
  request.initial_folder = std::string(initial_folder);
  const auto chosen = platform::prompt::PickFolder(request);
  if (!chosen) return std::string(initial_folder);
  std::string path = *chosen;
  if (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':') path.pop_back();
  return path;
}

std::string BrowseForFile(std::string_view initial_text, std::string_view initial_name) {
  platform::prompt::FileRequest request;
  request.save = false;
  request.initial_name = std::string(initial_name);
  request.must_exist = false;
  return platform::prompt::PickFile(request).value_or(std::string(initial_text));
}

int DeleteFolderTree(std::string_view folder) {
  if (!platform::fs::FolderExists(folder)) return 0;
  // Everything goes, names beginning with '.' too, and a tree that could not be removed
  // whole gives 0: callers replace a folder only once the old one is really gone.
  return platform::fs::DeleteTree(folder).ok ? 1 : 0;
}

int CopyFolderTree(std::string_view source, std::string_view destination) {
  if (!platform::fs::FolderExists(source)) return 0;
  if (platform::fs::FolderExists(destination) || platform::fs::FileExists(destination) ||
      !platform::fs::CreateFolder(destination))
    return 0;
  for (const platform::fs::FoundFile& f : platform::fs::FindFiles(Join(source, "*"))) {
    if (f.name.empty() || f.name[0] == '.') continue;
    const std::string from = Join(source, f.name);
    const std::string to = Join(destination, f.name);
    if (f.is_folder) {
      // A linked folder is not copied: it may lead outside the source, or back into it.
      if (IsLink(from)) continue;
      if (!CopyFolderTree(from, to)) return 0;
    } else if (!platform::fs::CopyFile(from, to, false)) {
      return 0;
    }
  }
  return 1;
}

int MoveFileOrFolder(std::string_view source, std::string_view destination) {
  if (!platform::fs::FolderExists(source) && !platform::fs::FileExists(source)) return 0;
  if (platform::fs::FolderExists(destination))
    DeleteFolderTree(destination);
  else if (platform::fs::FileExists(destination))
    platform::fs::DeleteFile(destination);
  return platform::fs::MoveFile(source, destination) ? 1 : 0;
}

std::string ReadIniString(std::string_view section, std::string_view key, std::string_view ini_path) {
  return platform::ini::ReadString(platform::fs::HostPath(ini_path), section, key, "", 1024);
}

void WriteLogLine(std::string_view log_path, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string message = platform::text::FormatV(format, args);
  va_end(args);
  const std::string line = FormatLogLine(LogClockNow(), message);
  const auto first = log_path.find_first_not_of(" \t");
  const std::string_view path = first == std::string_view::npos
                                    ? std::string_view()
                                    : log_path.substr(first, log_path.find_last_not_of(" \t") - first + 1);
  if (path.empty()) {
    std::fputs(line.c_str(), stderr);
    return;
  }
  AppendLogLine(std::string(path), line);
}

}  // namespace core
