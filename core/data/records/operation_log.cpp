/*
 * Formats a message, stamps it with the local time, cuts it to the limit and appends it to the log
 * in DataFolder; the result of the append is ignored, so logging never fails its caller.
 */
#include "core/data/records/operation_log.h"

#include <cstdarg>

#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace core {

namespace {

constexpr std::size_t kMessageLimit = 1023;

}  // namespace

std::tm LogClockNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string FormatLogLine(const std::tm& time, std::string_view message) {
  char stamp[32];
  // When strftime returns 0 the array's contents are unspecified, so it is made an empty text.
  if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &time) == 0) stamp[0] = 0;
  const std::string_view cut = message.substr(0, platform::text::FitOnBoundary(message, kMessageLimit));
  std::string line;
  // The 24 covers the bracket, 19 stamp characters, "] " and CR LF.
  line.reserve(cut.size() + 24);
  line.append("[").append(stamp).append("] ").append(cut).append("\r\n");
  return line;
}

bool AppendLogLine(const std::string& path, std::string_view line) { return platform::fs::AppendToFile(path, line); }

void WriteUserOperationLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string message = platform::text::FormatV(format, args);
  va_end(args);
  AppendLogLine(DataFolder + "\\useroperation.log", FormatLogLine(LogClockNow(), message));
}

}  // namespace core
