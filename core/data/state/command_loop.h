#pragma once
// The command-file edition's paint line and the globals of its command loop: another
// program drops command files into a folder, the main window reads one into the
// CommandTable, runs it and answers in status and result files. Written only by the
// protocol on the user-interface thread (and by the main window at start).

#include <cstdint>

namespace core {

// The paint line the installation serves, 0..4; it picks the data folder and the command
// and output folders (number PaintLine + 1). Program data, fixed at build time in the
// delivered configuration; only tests change it.
inline constexpr std::int32_t kDeliveredPaintLine = 3;
extern std::int32_t PaintLine;

// CommandTable: row r holds line r + 1 of the command file, at most 127 characters and a
// NUL. Overflow (a 61st line, or a line of 128 or more characters) is marked by '1' in
// row 59 column 0.
inline constexpr int kCommandRows = 60;
inline constexpr int kCommandColumns = 128;
extern char CommandTable[kCommandRows][kCommandColumns];

// CommandState values: the timer polls at 0 and executes at 1; 9 and 2 keep a nested
// timer call from polling or executing again.
inline constexpr std::int32_t kCommandIdle = 0;
inline constexpr std::int32_t kCommandReadDone = 1;
inline constexpr std::int32_t kCommandExecuting = 2;
inline constexpr std::int32_t kCommandPolling = 9;
extern std::int32_t CommandState;

// The number of the command file taken last ("COM007.txt" gives 7): it names the work
// (CommandNumber - 1) and the status and result files.
extern std::int32_t CommandNumber;

}  // namespace core
