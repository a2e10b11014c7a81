#pragma once
// The trace log "Log.txt" of long unattended runs and the database time stamp
// "DataBase\DataBaseInfo.txt" of the data folder. Both are called from the
// user-interface thread only.

#include <cstdint>
#include <ctime>
#include <string>

namespace core {

// Operations of WriteTraceLog.
inline constexpr int kTraceOpen = 0;    // text: the folder that holds Log.txt
inline constexpr int kTraceAppend = 2;  // text: the comment of one record
inline constexpr int kTraceClose = 3;

// Records are appended at the end of the file, so earlier runs' records stay. A log that
// cannot be opened loses its records silently.
void WriteTraceLog(int op, int type, int first, int second, const char* text);

// ctime's 24 characters and its line feed, in the C locale whatever the process's locale is.
std::string CTimeText(const std::tm& time);

// One record as it is written: the ctime text with its line feed, then
// " type:%d N1:%d N2:%d COM:%s" and CR LF, cut to 127 bytes.
std::string FormatTraceRecord(const std::tm& time, int type, int first, int second, const char* text);

// Operations of AccessDbUpdateTime.
inline constexpr int kDbTimeRead = 0;
inline constexpr int kDbTimeWrite = 1;

inline constexpr std::size_t kDbTimeBufferSize = 256;

// Read: copies the second line of the stamp file (the time text with its LF) into
// `buffer`, 256 bytes. Write: stamps the current local time. A file that cannot be
// opened shows "Can't Open Time File!!" and leaves `buffer` as it was.
void AccessDbUpdateTime(int op, char* buffer);

// Write with a given time instead of the clock's, for a data folder whose bytes must not
// depend on when it was made. False after the message.
bool WriteDbUpdateTime(const std::tm& time);

// The stamp file's path under DataFolder.
std::string DbUpdateTimePath();

}  // namespace core
