#pragma once
// What the openers of the accuracy check hand it. User-interface thread. The check shows
// neither the image statistics, colour-distribution histograms and their ranges nor the sample
// pictures of standard and trial, which the openers hand over all the same.

#include <cstdint>
#include <string>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/work_tables.h"

namespace core {

struct AccuracyInputRecord {
  AngleSpectra StandardSpectra{};
  AngleSpectra TrialSpectra{};
  AngleSpectra SubstrateSpectra{};  // [0][0] exactly 0: the white calibration substrate
  std::int32_t GroupedIds[kGroupedSlots]{};
  std::int32_t StructureCode = 0;  // 0 two-coat, 1 solid, 2 three-coat, 3 candy; 104.. slot codes
  // What the openers hand the check besides: the header texts (product name, colour code,
  // product ID, car maker, maker's code), per image angle the seven band values of standard
  // and trial (percent), the grouped amounts and the slot formula.
  std::string Texts[5];
  float StandardBands[3][7]{}, TrialBands[3][7]{};
  double GroupedAmounts[kGroupedSlots]{};
  std::int16_t SlotIds[kSlotCount]{};
  std::uint8_t SlotLayers[kSlotCount]{}, SlotClasses[kSlotCount]{};
  double SlotAmounts[kSlotCount]{};
  // The four image-statistics parts of the three image angles, of the standard and the trial.
  ImageStatFields StandardImageStats{}, TrialImageStats{};
  // The sample pictures of the standard and the trial, in the order of the image variation's
  // views; empty past those it has.
  std::string StandardImagePaths[4], TrialImagePaths[4];
};

// Filled by each opener right before it runs the accuracy check; the check only reads it.
extern AccuracyInputRecord AccuracyInput;
// Every field of AccuracyInput empty, without a temporary of its size on the stack.
void ClearAccuracyInput();
// The sample-picture paths of AccuracyInput: one pair per view of the MeasureType's image
// variation (SampleImageViews), the standard's picture (source, standard_part, number) and the
// trial's (source, trial_part, number, trial_sub), both of variant 0; the other slots empty.
void FillAccuracyImagePaths(int source, int standard_part, int trial_part, int number, int trial_sub);

}  // namespace core
