#pragma once
// The eight-language window's trial pager and work deletion on the shared work tables. The
// history of a work grows only through the next-trial step: a step opens when the one before it
// was measured, as a copy of the formula it corrects (or, appending in the laboratory, of the
// first batch), and the first batch opens from the shown candidate.

#include <functional>

namespace app::rd {

inline constexpr int kRdLastTrial = 5;

// The next-trial step from the current trial of `work` with `candidate` shown. `confirm_change`
// is asked when the first batch came from another candidate; true to step anyway. True when
// the window stepped; the opened step is stored.
bool NextTrial(int work, int candidate, const std::function<bool()>& confirm_change);

// Empties `work` (target, outputs, history, their picture files) and gives it the edition's
// defaults; the candidate view of candidate 0 follows.
void DeleteWork(int work, int edition, int paint_system);

}  // namespace app::rd
