#pragma once
// The weighing edition's main-window words that its panels and handlers share. Set and read on
// the user-interface thread only.

#include <cstddef>
#include <cstdint>

namespace core {

// The automatic second pass of a solid formulation: 0 until it has run, 1 after (until the
// next formulation click).
extern std::int32_t CcmSecondPass;
// The colorant line of a solid formulation started from the picture: 0 "SOLID CCM", 1 "HG WHITE CCM".
extern std::int32_t CcmLine;
// 1 while a user-database record is edited in the window; history stepping is refused then.
extern std::int32_t UserDbEditMode;
// What the running job is: 0 a formulation or correction, 1 the automatic toner addition,
// 2 the search and correction.
extern std::int32_t ProgressPanelMode;
// -1 when a toner or search-and-correction job starts, 0 on its first poll, 1 afterwards.
extern std::int32_t FirstTickFlag;
// 0 nothing runs, 1 a correction, 2 a database search (the formula panel's status text).
extern std::int32_t CalcActivityState;
// Which modal child the window has open: 0 none, 3 the colour-difference viewer, 4 a
// simulation dialog.
extern std::int32_t ChildWindowCode;
// What the start of the window's calculation timer returned; the timer is killed through it.
extern std::uintptr_t WpxCalcTimerHandle;
// The batch quantities of APPEND in grams, the single or first coat then the second coat: the
// settings' two default quantities as they stood when the window opened or the options closed.
extern float DefaultBatchQuantity[2];

}  // namespace core
