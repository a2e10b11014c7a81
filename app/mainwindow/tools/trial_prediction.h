#pragma once
// The prediction that ends an in-window correction: a trial's spectra predicted from its
// formula over the work's substrate (the step becomes a formula-set step) and its colour
// block against the target, per geometry dL*, da*, db* (trial minus target) and dE*ab, in the
// current illuminant and observer. User-interface thread only.

#include <array>
#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/work_tables.h"

namespace app {

// Predicts `formula` into the trial `h` (spectra, kind 1, colour block) and its dE per
// geometry into `de`.
void PredictTrialFormula(const core::WorkRecord& w, const core::GroupedFormula& formula, core::HistoryRecord& h,
                         double de[10]);

// As PredictTrialFormula, but only the measured part of the trial's spectra changes: the
// instrument's geometries and bands.
void PredictTrialMeasuredPart(const core::WorkRecord& w, const core::GroupedFormula& formula, core::HistoryRecord& h,
                              double de[10]);

// A shown candidate's or trial's formula predicted again over the work's substrate by the work's
// coat type: its spectra, its colour block against the target (current illuminant and
// observer) and, when the target has image data, its seven image bands per image and, on the
// instruments that measure texture, its texture values.
struct RecordParts {
  const core::GroupedFormula& formula;
  const core::SlotFormula& slots;
  core::AngleSpectra& spectra;
  double (&colour)[10][4];
  core::ImageStatFields& stats;
  float (&texture)[10];
};
void PredictRecordAppearance(const core::WorkRecord& w, RecordParts record);

// A grouped formula of identifiers and amounts.
core::GroupedFormula GroupedFormulaOf(const std::array<std::int32_t, core::kGroupedSlots>& ids,
                                      const std::array<double, core::kGroupedSlots>& amounts);

}  // namespace app
