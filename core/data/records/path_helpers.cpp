/*
 * Splits and completes backslash-separated path texts, opens the folder picker and searches
 * folders. Both searches complete the folder with a backslash first, so the same text serves as
 * prefix for the pattern and for full paths. Nothing is kept between calls.
 */
#include "core/data/records/path_helpers.h"

#include <filesystem>
#include <system_error>

#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace core {

namespace {

// The error_code overload makes a failed query count as no link instead of throwing.
bool IsLink(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_symlink(platform::fs::HostPath(path), ec);
}

}  // namespace

std::string SplitLastPathComponent(std::string& path) {
  const auto cut = path.rfind('\\');
  if (cut == std::string::npos) {
    std::string whole = std::move(path);
    // A moved-from string has unspecified content, so it is emptied explicitly.
    path.clear();
    return whole;
  }
  // "C:\Data\" has its cut at 7, giving an empty tail and leaving "C:\Data".
  std::string tail = path.substr(cut + 1);
  path.erase(cut);
  return tail;
}

void EnsureTrailingBackslash(std::string& path) {
  if (path.size() > 1 && path.back() != '\\') path.push_back('\\');
}

// The toolkit's folder picker has one style, and it always carries the path field the
// new-style flag asks for, so the flag changes nothing here.
std::string BrowseForFolder(std::string_view title, std::string_view initial_folder, bool /*new_style*/) {
  platform::prompt::FolderRequest request;
  request.title = std::string(title);
  request.initial_folder = std::string(initial_folder);
  std::string path = platform::prompt::PickFolder(request).value_or(std::string());
  // "C:\" keeps its backslash because "C:" alone means the drive's current folder.
  if (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':') path.pop_back();
  return path;
}

int ListFiles(std::string_view folder, std::vector<std::string>& list, std::string_view pattern, bool full_path,
              bool recurse) {
  std::string base(folder);
  EnsureTrailingBackslash(base);
  if (!platform::fs::FolderExists(base)) return 0;
  for (const platform::fs::FoundFile& f : platform::fs::FindFiles(base + std::string(pattern))) {
    // This also drops "." and "..", which would otherwise recurse without end.
    if (f.name.empty() || f.name[0] == '.') continue;
    const std::string path = base + f.name;
    // Bare names from subfolders carry no folder part, and a nested call's 0 is ignored.
    if (!f.is_folder)
      list.push_back(full_path ? path : f.name);
    else if (recurse && !IsLink(path))
      ListFiles(path, list, pattern, full_path, recurse);
  }
  return 1;
}

std::string FindFirstMatchingFile(std::string_view folder, std::string_view pattern, bool full_path) {
  std::string base(folder);
  EnsureTrailingBackslash(base);
  // The first match follows the order FindFiles returns, unsorted.
  for (const platform::fs::FoundFile& f : platform::fs::FindFiles(base + std::string(pattern)))
    if (!f.name.empty() && f.name[0] != '.' && !f.is_folder) return full_path ? base + f.name : f.name;
  return std::string();
}

}  // namespace core
