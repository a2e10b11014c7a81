#pragma once
// The autocapture check: the effect type each usable work's formula implies against the
// automatic grading of its target from its sample image and spectra, counted into
// core::CaptureCheckResults and written line by line to "<DataFolder>\Csv\Check_MorP.csv".
//
// A work without a usable image (missing, unreadable, larger than the 1024 x 768 capture
// buffer or smaller than the analysis window) is written with zero image figures and its
// LabR as 0, and kept out of the statistics.

#include <functional>

#include "core/data/formula_types.h"

namespace engine {

// 0 neither, 1 metallic, 2 metallic and pearl, 3 pearl.
int EffectTypeOf(const core::GroupedFormula& formula);

// Runs the check; `after_work` is told after each graded work (the dialog repaints its panels).
// False when the result file cannot be written ("Can't Open Result !!" has been said).
bool RunAutocaptureCheck(const std::function<void(int work)>& after_work = {});

}  // namespace engine
