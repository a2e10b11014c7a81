/*
 * Repeats a cycle of scaling the working amounts to the total, predicting their reflectance,
 * scoring it against the target and drawing new amounts for the next pass. The timed entry just
 * picks a seed and hands over to the seeded one. The best set is held apart from the working set,
 * so a poor draw costs nothing, and it is copied to the caller's arrays at the very end, also
 * after a stop request.
 */
#include "engine/optimise/random_restart_search.h"

#include <algorithm>
#include <ctime>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/recipe/formula_objectives.h"
#include "platform/crt/crt.h"

namespace engine {

void RandomRestartSearch(int job, int passes, const std::int32_t* absIds, double* absAmounts, int absCount,
                         const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                         double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                         int flopCount) {
  // The time usually counts in whole seconds, so two calls within the same second draw the same
  // numbers.
  RandomRestartSearchSeeded(static_cast<unsigned>(std::time(nullptr)), job, passes, absIds, absAmounts, absCount,
                            metIds, metAmounts, metCount, pearlIds, pearlAmounts, pearlCount, flopIds, flopAmounts,
                            flopCount);
}

void RandomRestartSearchSeeded(unsigned seed, int job, int passes, const std::int32_t* absIds, double* absAmounts,
                               int absCount, const std::int32_t* metIds, double* metAmounts, int metCount,
                               const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                               const std::int32_t* flopIds, double* flopAmounts, int flopCount) {
  const PredictionReuseScope reuse;  // what the search predicts again, kept
  const std::int32_t* ids[kClassCount] = {absIds, metIds, pearlIds, flopIds};
  double* amounts[kClassCount] = {absAmounts, metAmounts, pearlAmounts, flopAmounts};
  int counts[kClassCount] = {absCount, metCount, pearlCount, flopCount};
  // The counts index the fixed rows below, so they are cut to what each group can hold; a negative
  // count becomes an empty group.
  for (int c = 0; c < kClassCount; ++c) counts[c] = std::clamp(counts[c], 0, kClassSlots[c]);
  const int w = std::clamp(job, 0, core::kWorkCount - 1);
  const core::WorkRecord& work = core::WorkTable[w];
  const int geometries = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);

  // 1. The total and the target's L*a*b*.
  const double t = core::FormulaTotal(work) != 0.0 ? core::FormulaTotal(work) : 100.0;
  core::ColourTriple target_lab[10] = {};
  for (int g = 0; g < geometries; ++g) {
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(work.TargetSpectra[g], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    core::XYZToLab(xyz, target_lab[g], core::kIlluminantCurrent, core::kObserverCurrent);
  }

  // 2. Boxes around the given amounts.
  double low[kClassCount][6] = {}, high[kClassCount][6] = {};
  double working[kClassCount][6] = {}, best_amounts[kClassCount][6] = {};
  for (int c = 0; c < kClassCount; ++c) {
    // Slots past the count are copied too, because the prediction is given whole groups and not
    // just the used entries.
    for (int k = 0; k < kClassSlots[c]; ++k) working[c][k] = amounts[c][k];
    for (int k = 0; k < counts[c]; ++k) {
      const double a = amounts[c][k];
      if (a < 0.001) {
        amounts[c][k] = working[c][k] = 0.001;
        low[c][k] = 0.001;
        high[c][k] = c == 3 ? 2.0 : 0.5;
      } else {
        // An amount of 1.0 gets the box 0.3 to 2.0. An amount of 0.1 gets 0.03 to 0.5, because the
        // upper edge has a floor that leaves small amounts room to grow.
        high[c][k] = std::max(2.0 * a, 0.5);
        low[c][k] = 0.3 * a;
        if (high[c][k] - low[c][k] > 3.0) low[c][k] = high[c][k] - 3.0;
      }
    }
  }

  // 3. The generator.
  platform::crt::CrtSrand(seed);

  // Multiplies the used amounts by one factor, so their proportions stay: a weighted sum of 80
  // against a total of 100 scales each by 1.25. The boxes therefore bound the draw, not the scaled
  // amounts. A sum of zero or less is left alone, as there is nothing to divide by.
  auto rescale = [&]() {
    double s = 0.0;
    for (int c = 0; c < kClassCount; ++c)
      for (int k = 0; k < counts[c]; ++k) s += WeightedAmount(c, ids[c][k], working[c][k], true);
    if (s <= 0.0) return;
    for (int c = 0; c < kClassCount; ++c)
      for (int k = 0; k < counts[c]; ++k) working[c][k] *= t / s;
  };
  auto keep = [&]() {
    for (int c = 0; c < kClassCount; ++c)
      for (int k = 0; k < counts[c]; ++k) best_amounts[c][k] = working[c][k];
  };

  // With no pass the start itself, rescaled, is the answer.
  rescale();
  // Keeping the start here also covers a stop request that arrives before the first pass.
  keep();

  // 4. Passes.
  double best = 0.0;
  core::AngleSpectra prediction{};
  for (int pass = 0; pass < passes; ++pass) {
    if (core::SearchStopRequested()) break;
    // The first pass scores the start, which is already scaled; later passes find a raw draw here.
    if (pass > 0) rescale();
    const GroupedFormula formula = {
        {ids[0], working[0], 6}, {ids[1], working[1], 3}, {ids[2], working[2], 3}, {ids[3], working[3], 3}};
    SimulateFormulaReflectance(formula, prediction, work.SubstrateSpectra);
    NoteSearchPrediction();
    double delta_e[10] = {};
    for (int g = 0; g < geometries; ++g) {
      core::ColourTriple xyz{}, lab{};
      core::SpectrumToXYZ(prediction[g], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
      core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
      delta_e[g] = core::DeltaEab(lab, target_lab[g]);
    }
    core::WriteLivePrediction(prediction, delta_e, geometries, core::MeasureConditions.BandCount);
    const double score = FormulaObjective(delta_e, work.TargetSpectra, prediction);
    // The first score is taken unconditionally, because the initial best of 0 is a placeholder
    // that a positive score could not beat.
    if (pass == 0 || score < best) {
      best = score;
      keep();
    }
    // Tested after the keep, so the set that ends the search is the one returned.
    if (best < kRandomRestartGoodEnough) break;
    for (int c = 0; c < kClassCount; ++c)
      for (int k = 0; k < counts[c]; ++k) {
        // The cast forces a floating division; r runs from 0 to 1, both ends included. The loop
        // order decides which number goes to which colorant, so changing it changes the result for
        // a given seed.
        const double r = platform::crt::CrtRand() / static_cast<double>(platform::crt::CRT_RAND_MAX);
        // In a box from 0.3 to 2.0, r = 0.5 gives 1.15.
        working[c][k] = low[c][k] + (high[c][k] - low[c][k]) * r;
      }
  }

  // 5. The best amounts.
  for (int c = 0; c < kClassCount; ++c)
    for (int k = 0; k < counts[c]; ++k) amounts[c][k] = best_amounts[c][k];
}

}  // namespace engine
