#pragma once
// Strings, version files and message texts shared by the updater's start-up and flows.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace updater {

inline constexpr char kAppName[] = "KVRUpdate";
inline constexpr char kNoVersion[] = "000000000000";

// A file that exists but cannot be read or written; the flows end with string 29.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, int error) : std::runtime_error(what), error_(error) {}
  int error() const { return error_; }

 private:
  int error_;
};

// Pieces between every single separator: two separators in a row give an empty piece,
// and an empty text gives one empty piece.
std::vector<std::string> SplitString(std::string_view text, char separator);

// Twelve ASCII digits. Versions go into URLs, paths and log lines, so nothing else passes.
bool IsVersion(std::string_view text);

// The first line, trimmed; kNoVersion when the file does not exist, "" for an empty file.
// Throws FileError when the file exists but cannot be read.
std::string ReadVersionLine(const std::filesystem::path& path);
// Every line, trimmed; empty when the file cannot be read.
std::vector<std::string> ReadTextLines(const std::filesystem::path& path);

// Writes `text` over the start of the file and keeps what lay beyond its end, through a
// temporary file renamed into place: a reader sees the old or the new file, never a part.
// Throws FileError when the file cannot be written.
void WriteVersionText(const std::filesystem::path& path, std::string_view text);
// Every line followed by CR LF, written the same way.
void WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The message of `id` in the user's language (Japanese under a "ja" locale, else English);
// "" for an id without a text.
std::string LoadMessageString(int id);
// The name of a decompression error code (platform::cab::ExtractError), as the messages of
// the extraction give it.
std::string FdiErrorName(int code);

// printf-style formatting into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace updater
