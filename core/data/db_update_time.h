#pragma once
// The database information file "<DataFolder>\DataBase\DataBaseInfo.txt": line 1
// "DB Final Update Time:", line 2 the time of the last change of the database.

#include <string_view>

namespace core {

inline constexpr int kDbUpdateTimeRead = 0;
inline constexpr int kDbUpdateTimeWrite = 1;

// Op 0 copies line 2 (at most 255 characters, up to and with its LF) into `buffer`, NUL
// filled; op 1 writes the file anew for the current local time. Any other op does nothing.
// A file that cannot be opened shows "Can't Open Time File!!" and leaves `buffer` as it was.
void AccessDbUpdateTime(int op, char (&buffer)[256]);

// Op 1 with a given time text (the 24 characters of the C library's time text): the writer
// of a data folder whose bytes must not depend on the clock. False after the message.
bool WriteDbUpdateTime(std::string_view time_text);

}  // namespace core
