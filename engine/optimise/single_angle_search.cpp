/*
 * Runs three independent coordinate searches, one per geometry, and adds up their best scores as a
 * measure of how well the combination can match. The start amounts are normalised once and copied,
 * and each search begins again from that copy. RunCoordinatePasses drives the search through two
 * callbacks: one builds and scores a trial, the other adopts it as the new best.
 */
#include "engine/optimise/single_angle_search.h"

#include <algorithm>

#include "core/colour/colour_types.h"
#include "core/colour/tristimulus.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/two_coat_at_angle.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optimise/converted_search.h"
#include "engine/optimise/grouped_working.h"
#include "engine/optimise/layered_search_support.h"
#include "engine/recipe/formula_objectives.h"

namespace engine {

using namespace grouped_working;

double SingleAngleAmountSearch(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                               const std::int32_t* metIds, double* metAmounts, int metCount,
                               const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                               const std::int32_t* flopIds, double* flopAmounts, int flopCount, int iterationLimit) {
  const PredictionReuseScope reuse;  // what the search predicts again, kept
  const FormulaArgs f = ArgsOf(absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                               pearlCount, flopIds, flopAmounts, flopCount);
  const Working w(f);
  job = std::clamp(job, 0, core::kWorkCount - 1);
  core::WorkRecord& jw = core::WorkTable[job];
  if (total == 0) total = 100;

  // The factors serve as divisors, so slots without a colorant hold 1 and not 0.
  double factor[kSlots], upper[kSlots] = {}, lower[kSlots] = {};
  for (int s = 0; s < kSlots; ++s) factor[s] = 1;
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) {
      const int s = kOffset[c] + i;
      factor[s] = ContentsFactorOf(c, w.ids[s]);
      upper[s] = ConvertedUpperLimit(c, w.ids[s]);
      lower[s] = MinimumLimitOf(c, w.ids[s]);
    }

  // Start amounts: the as-is total brought to the total, nothing below 0.001, in place.
  double as_is = 0;
  // Dividing by the contents factor gives the as-is amount: 30 with a factor of 0.5 counts as 60.
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) as_is += f.amounts[c][i] / factor[kOffset[c] + i];
  // The sum above must be taken from the amounts as passed, since this call changes them in place;
  // the start is read only afterwards, so it holds the normalised amounts.
  BringStartToTotal(f, w, as_is, total);
  double start[kSlots], best_amounts[kSlots], trial[kSlots];
  ReadAmounts(f, w, start);

  // A first band of 0 at the first geometry means there is no target spectrum, and the target's
  // colour values are used instead. The choice holds for the whole run, so scores of the two kinds
  // are never compared or added.
  const bool spectral = jw.TargetSpectra[0][0] != 0;
  auto score_at = [&](const double* amounts, int g) {
    core::Spectrum31 predicted{};
    ComputeTwoCoatReflectanceAtAngle(w.View(amounts), predicted, jw.SubstrateSpectra[g], g);
    if (spectral) return SpectralColourDistance(jw.TargetSpectra[g], predicted);
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(predicted, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    const core::ColourTriple aim{core::WorkTable[job].TargetColourValues[g][0],
                                 core::WorkTable[job].TargetColourValues[g][1],
                                 core::WorkTable[job].TargetColourValues[g][2]};
    return XyzError(aim, xyz, 1);
  };

  int components[kSlots];
  const int count = ListComponents(w, components);
  double previous = 0;  // carried from one geometry to the next
  PassRules rules;
  // The rules keep the address, so the variable has to outlive all three searches.
  rules.previous = &previous;
  double sum = 0;
  for (int g = 1; g <= 3; ++g) {
    std::copy(start, start + kSlots, best_amounts);
    std::copy(start, start + kSlots, trial);
    // Scores the untouched start, the mark that the first trial has to beat.
    const double best = score_at(best_amounts, g);
    sum += RunCoordinatePasses(
        components, count, iterationLimit, best, rules,
        [&](int moved, double step) {
          // The trial is built from the best amounts, so a rejected trial leaves no trace in the
          // next one. With a total of 100 and an as-is sum of 125, each amount is then multiplied
          // by 0.8; a sum of 0 is not scaled.
          const double trial_as_is =
              StepWithinClassMaximum(w, jw, best_amounts, moved, step, upper, lower, factor, trial);
          if (trial_as_is != 0)
            for (double& t : trial) t *= total / trial_as_is;
          return score_at(trial, g);
        },
        [&] { std::copy(trial, trial + kSlots, best_amounts); });
  }
  return sum;
}

}  // namespace engine
