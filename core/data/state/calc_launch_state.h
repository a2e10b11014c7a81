#pragma once
// What a main window knows about the one calculation it launched, beside the progress
// record (calc_progress.h). Written and read on the user-interface thread only: the
// launcher sets them, the window's poll timer and paint read them.

#include <cstdint>

namespace core {

// What the running worker is: 0 formulation or correction through the formula, 1 correction
// by added weight, 2 search and correction.
inline constexpr std::int32_t kLaunchFormulation = 0;
inline constexpr std::int32_t kLaunchWeightCorrection = 1;
inline constexpr std::int32_t kLaunchSearchCorrection = 2;
extern std::int32_t CalcLaunchMode;

// -1 when a worker is launched, so that the first progress drawing is a full one; the poll
// turns it to 0 for that drawing and to 1 for every later one, and back to 0 after each.
extern std::int32_t ProgressTick;

// 1 from the launch of a formulation (or of the search and correction) until the poll has
// handled its end: the window's paint then draws the progress panel in place of the
// formula list.
extern std::int32_t CalcLaunched;

// What the window is busy with, for the formula panel's caption: 0 nothing, 1 calculation,
// 2 search, 3 colour difference, 4 simulation.
extern std::int32_t WorkProgressKind;

// The multi-sequence run: the works of a list calculated one after the other. The mode is
// 0 for single calculations, 1 for the run; the pick flags (1 = the work takes part) are set
// by the window's selection; the list holds the picked works in work order (-1 after the
// last), with the count and the position reached.
extern std::int32_t MultiSequenceMode;
extern std::int16_t MultiPickFlags[200];
extern std::int32_t MultiSequenceList[200];
extern std::int32_t MultiSequenceCount;
extern std::int32_t MultiSequenceIndex;

// 1 when the Set Mode dialog's calculation schedule has at least one work marked.
extern std::int32_t ScheduleCalculationFlag;

}  // namespace core
