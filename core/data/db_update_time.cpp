/*
 * Writes and reads back the small text file that tells when the database last changed. Both
 * directions take the path from DataFolder at the time of the call, and both report a failure to
 * open with the same message.
 */
#include "core/data/db_update_time.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "core/data/record_io.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"

namespace core {

namespace {

std::string InfoPath() { return DataFolder + "\\DataBase\\DataBaseInfo.txt"; }

constexpr std::string_view kCantOpen = "Can't Open Time File!!";

}  // namespace

bool WriteDbUpdateTime(std::string_view time_text) {
  // The folder must exist: the file is created, never its folder.
  const std::string path = InfoPath();
  // The error_code form makes a failed query come back as false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(platform::fs::HostPath(path).parent_path(), ec)) {
    record_io::Report(kCantOpen);
    return false;
  }
  // The time ends in a bare LF and an empty CRLF line follows. The reader stops at that first LF,
  // so the text it returns has no CR.
  std::string text = "DB Final Update Time:\r\n";
  text.append(time_text);
  text += "\n\r\n";
  if (!platform::fs::WriteFileAtomically(path, text)) {
    record_io::Report(kCantOpen);
    return false;
  }
  return true;
}

void AccessDbUpdateTime(int op, char (&buffer)[256]) {
  if (op == kDbUpdateTimeWrite) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // %e pads the day to two places, which keeps the text at 24 characters for a four-digit year,
    // well inside the 32 bytes.
    char text[32] = {};
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    WriteDbUpdateTime(text);
    return;
  }
  if (op != kDbUpdateTimeRead) return;
  const auto bytes = platform::fs::ReadWholeFile(InfoPath());
  if (!bytes) {
    record_io::Report(kCantOpen);
    return;
  }
  // Zeroed, and filled to at most 255 characters, so the text always ends in NUL.
  char line[256] = {};
  std::size_t at = 0;
  // Line 1 is skipped (at most 255 characters, as a line read of that buffer takes it).
  for (std::size_t taken = 0; at < bytes->size() && taken < 255; ++taken)
    if ((*bytes)[at++] == '\n') break;
  // Starts where the first loop stopped: after the heading written above, 21 characters and CRLF,
  // that is offset 23. A file with no second line gives an empty text.
  for (std::size_t n = 0; at < bytes->size() && n < 255; ++n) {
    line[n] = static_cast<char>((*bytes)[at++]);
    if (line[n] == '\n') break;
  }
  // Copies all 256 bytes, so nothing of an earlier, longer text remains in the caller's buffer.
  std::memcpy(buffer, line, sizeof line);
}

}  // namespace core
