#pragma once
// Helpers over path texts (backslash separators, as the system forms them) and folders:
// the folder picker and the listing of a folder's files with Windows wildcard patterns.

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Returns the part after the last backslash and leaves the part before it (without the
// backslash) in `path`; without a backslash returns the whole path and empties `path`.
std::string SplitLastPathComponent(std::string& path);

// Appends "\" to a path of two or more characters that does not end with one.
void EnsureTrailingBackslash(std::string& path);

// The folder picker, opened at `initial_folder`; the chosen folder without a trailing
// backslash unless it is a drive root ("C:\"); empty when the user cancels.
std::string BrowseForFolder(std::string_view title, std::string_view initial_folder, bool new_style);

// Appends the files of `folder` that match `pattern` (full paths or bare names) to `list`;
// with `recurse`, also those of the subfolders whose own names match the pattern.
// Names beginning with '.' are never listed or entered, nor are linked folders entered.
// 1 on success (also when nothing matches), 0 when the folder cannot be listed.
int ListFiles(std::string_view folder, std::vector<std::string>& list, std::string_view pattern, bool full_path,
              bool recurse);

// The first file (not folder) of `folder` that matches `pattern`, or "".
std::string FindFirstMatchingFile(std::string_view folder, std::string_view pattern, bool full_path);

}  // namespace core
