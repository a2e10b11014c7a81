#pragma once
// The user operation log "useroperation.log" in the data folder: one line per notable
// operation or error, "[%Y-%m-%d %H:%M:%S] message" with CR LF, only ever appended to.
// The updater appends to the same file.

#include <ctime>
#include <string>
#include <string_view>

namespace core {

// Appends one line; the message is the format with its arguments, cut to 1,023
// characters. A log that cannot be opened loses the line. Texts that come from files or
// users go in the arguments ("%s"), never in the format.
void WriteUserOperationLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The line for a time and a message, as both logs write it.
std::string FormatLogLine(const std::tm& time, std::string_view message);
// The current local time, as the log lines carry it.
std::tm LogClockNow();
// Appends `line` to the file at `path`, creating it; false when it cannot be opened.
bool AppendLogLine(const std::string& path, std::string_view line);

}  // namespace core
