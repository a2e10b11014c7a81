#pragma once
// Small utilities on paths, folders, INI files and a time-stamped log file, used by the
// unattended merge mode, the cabinet packing and the transfers.

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace core {

int IsDirectory(std::string_view path);  // 1 an existing folder, else 0
std::string GetModuleFolder();           // the running program's folder, ending with a separator
std::string GetTempFolder();             // the temporary-files folder, ending with a separator

// The text with `ch` appended when it is longer than one character and does not end with it.
std::string AppendCharIfMissing(std::string_view text, char ch);
// The text without its last character when longer than one character and ending with `ch`.
std::string RemoveTrailingChar(std::string_view text, char ch);
// Returns the part after the last backslash and shortens `path` to the part up to and
// including it; when that backslash is the first character or there is none, returns the
// whole path and leaves `path` as it is.
std::string SplitFileName(std::string& path);
// Folder and file name (the part after the second-to-last backslash), see the rules there.
std::string GetPathTail(std::string_view path);

// The folder picker titled "Please select"; the initial folder when the user cancels.
std::string SelectFolder(std::string_view initial_folder);
// The open-file picker; the initial text when the user cancels.
std::string BrowseForFile(std::string_view initial_text, std::string_view initial_name);

// Deletes the folder with everything in it; links are removed as links, never followed.
// 1 when the folder is gone, 0 when it did not exist or anything could not be deleted.
int DeleteFolderTree(std::string_view folder);
// Creates `destination` (which must not exist yet) and copies the tree of `source` into
// it; linked folders are not entered. 1 done, 0 on the first failure.
int CopyFolderTree(std::string_view source, std::string_view destination);
// Replaces `destination` (a folder or a file) by `source` renamed; 0 when the source is
// missing or the rename fails.
int MoveFileOrFolder(std::string_view source, std::string_view destination);

// The key's value (at most 1,023 characters), "" when the key or the file is missing.
std::string ReadIniString(std::string_view section, std::string_view key, std::string_view ini_path);

// Appends "[%Y-%m-%d %H:%M:%S] message\r\n" to the log file (created when missing); the
// message is the format with its arguments, cut to 1,023 characters. An empty or blank
// path sends the line to the debug output (stderr) instead. A file that cannot be opened drops
// the line. Texts from outside belong in the arguments ("%s"), never in the format.
void WriteLogLine(std::string_view log_path, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace core
