#pragma once
// State of the unattended database-merge window (user-interface thread only), and the
// words through which it hands its check flags and levels to the database check.

#include <cstdint>

namespace core {

// The step the merge run is at: 0 waiting for a command, 1 merge program to start, 2 paint
// line data to load, 3 waiting for the merge program, 4 merged database to read, 5 filter,
// tags and cabinet (6 to 8 inside it); 9 while the condition file is read.
extern std::int16_t MergeStep;
// 1 while a step runs, so a timer tick during the modal database check starts nothing.
extern std::int16_t MergeBusy;

inline constexpr int kMergeCommandTextSize = 32;
// The last command file's lines joined without their line ends, zero-terminated.
extern char MergeCommandText[kMergeCommandTextSize];

inline constexpr int kConditionRows = 10;
inline constexpr int kConditionRowSize = 32;
inline constexpr int kConditionOverflowRow = 9;
// One row per condition-file line: 0 paint-type code, 1 double check ("1" on), 2 illegal
// check, 3..7 check levels (2 coat, solid, 3 coat, candy, D effect); row 9 "1" when the file
// did not fit.
extern char ConditionTable[kConditionRows][kConditionRowSize];

// Read by the database check: automatic mode 1 starts the check by itself with these.
struct DBCheckAutoParamsRecord {
  std::int16_t automatic = 0;
  std::int16_t double_check = 0;
  std::int16_t illegal_check = 0;
  std::int16_t level[5] = {};  // 2 coat, solid, 3 coat, candy, D effect
  std::int16_t further[2] = {};
};
extern DBCheckAutoParamsRecord DBCheckAutoParams;

}  // namespace core
