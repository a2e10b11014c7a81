#pragma once
// What a formula produced (its prediction or measurement, image statistics, colour block and
// value blocks) is void once the formula is entered anew by a Re-Input.

#include <cstring>

#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"

namespace app {

template <typename Row>
void ClearDerived(Row& r, core::AngleSpectra& spectra) {
  spectra = core::AngleSpectra{};
  r.ImageStats = core::ImageStatFields{};
  std::memset(r.ColourValues, 0, sizeof r.ColourValues);
  std::memset(r.ImageValues, 0, sizeof r.ImageValues);
  std::memset(r.TextureValues, 0, sizeof r.TextureValues);
  std::memset(r.MemoryBlock, 0, sizeof r.MemoryBlock);
}

// A trial entered anew is no trial any more: made by no calculation, from no candidate, with
// nothing measured, so no later step takes it for a measured batch.
inline void DiscardReenteredTrial(core::HistoryRecord& h) {
  h.TrialKind = 0;
  h.StepValue = -1;
  core::TrialMeasuredMark(h) = 0;
  ClearDerived(h, h.TrialSpectra);
}

}  // namespace app
