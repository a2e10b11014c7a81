/*
 * Provides the shared score and upper limit of converted formulas, and two coordinate searches
 * built on them. OptimizeConvertedFormula keeps the contents-corrected total at or below 100,
 * while ConvertedFormulaSearchAlt rescales every trial to a given total and derives lower bounds
 * from a partly used batch. Both read the caller's amounts into best_amounts, let
 * RunCoordinatePasses score trials built from it, copy accepted trials back into it, and write it
 * out at the end.
 */
#include "engine/optimise/converted_search.h"

#include <algorithm>

#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optimise/grouped_working.h"
#include "engine/optimise/layered_search_support.h"
#include "engine/recipe/job_fields.h"

namespace engine {

using namespace grouped_working;

double ConvertedScore(const GroupedFormula& formula, const SearchTarget& target) {
  // With every weight at 1 no part of the score is favoured, so scores from different searches
  // that use this function compare directly.
  AppearanceWeights plain;
  plain.colour = plain.appearance = plain.image = plain.texture = plain.multiplier = 1.0;
  AmountScore scored;
  ScoreAmounts(formula, target, plain, kScoreAll, &scored);
  return scored.score;
}

double ConvertedUpperLimit(int category, int id) {
  // A table limit of 0 means none is set; 100 then stands in, so callers can compare without a
  // special case.
  const double limit = MaximumLimitOf(category, id);
  return limit != 0 ? limit : 100.0;
}

void OptimizeConvertedFormula(int job, const std::int32_t* absIds, double* absAmounts, int absCount,
                              const std::int32_t* metIds, double* metAmounts, int metCount,
                              const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                              const std::int32_t* flopIds, double* flopAmounts, int flopCount, int iterationLimit) {
  const PredictionReuseScope reuse;  // what the search predicts again, kept
  const FormulaArgs f = ArgsOf(absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                               pearlCount, flopIds, flopAmounts, flopCount);
  const Working w(f);
  const SearchTarget target = PrepareLayeredTarget(job);
  core::WorkRecord& jw = core::WorkTable[target.job];

  // Start amounts: the as-is total at most 100, nothing below 0.001, in the caller's arrays.
  double as_is = 0;
  // The sum is completed before any amount changes, so every amount below gets the same factor.
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) as_is += f.amounts[c][i] / ContentsFactorOf(c, f.ids[c][i]);
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) {
      double& a = f.amounts[c][i];
      // A corrected total of 125 turns an amount of 50 into 40. The 0.001 floor comes after the
      // scaling, since scaling could push a small amount back below it.
      if (as_is > 100) a *= 100 / as_is;
      if (a < 0.001) a = 0.001;
    }

  double best_amounts[kSlots], trial[kSlots], upper[kSlots] = {}, factor[kSlots];
  ReadAmounts(f, w, best_amounts);
  std::copy(best_amounts, best_amounts + kSlots, trial);
  // `factor` has no initial values, so only slots of colorants in use hold a valid one.
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) {
      const int s = kOffset[c] + i;
      upper[s] = ConvertedUpperLimit(c, w.ids[s]);
      factor[s] = ContentsFactorOf(c, w.ids[s]);
    }

  int components[kSlots];
  const int count = ListComponents(w, components);
  const double best = ConvertedScore(w.View(best_amounts), target);
  RunCoordinatePasses(
      components, count, iterationLimit, best, PassRules{},
      [&](int moved, double step) {
        // The total returned is at most 100 after the scaling below, which takes all slots by one
        // factor: a total of 125 multiplies each by 0.8.
        const double total = StepWithinClassMaximum(w, jw, best_amounts, moved, step, upper, nullptr, factor, trial);
        if (total > 100)
          for (int s = 0; s < kSlots; ++s) trial[s] *= 100 / total;
        return ConvertedScore(w.View(trial), target);
      },
      [&] { std::copy(trial, trial + kSlots, best_amounts); });
  WriteAmounts(f, w, best_amounts);
}

int ConvertedFormulaSearchAlt(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                              const std::int32_t* metIds, double* metAmounts, int metCount,
                              const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                              const std::int32_t* flopIds, double* flopAmounts, int flopCount, int iterationLimit) {
  const PredictionReuseScope reuse;  // what the search predicts again, kept
  // Every refusal returns -1 before the first write, so the caller's amounts are then unchanged.
  // Both indices are checked before their tables are read.
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return -1;
  const int step = core::CurrentHistoryStep;
  if (step < 0 || step >= core::kHistorySteps) return -1;
  const double left = WeightBeforeAdding(core::HistoryTable[step]);
  const double batch = BatchSize(core::WorkTable[core::CurrentWork]);
  // The batch must be larger than what is left. The zero tests come first to avoid the division,
  // and the negated comparison also refuses a ratio that is not a number.
  if (left == 0 || batch == 0 || !(batch / left > 1)) return -1;
  // A formula total of 0 stands for 100; taken as 0 it would scale every amount away.
  if (total == 0) total = 100;

  const FormulaArgs f = ArgsOf(absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                               pearlCount, flopIds, flopAmounts, flopCount);
  const Working w(f);
  const SearchTarget target = PrepareLayeredTarget(job);

  double lower[kSlots] = {}, best_amounts[kSlots], trial[kSlots];
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) {
      double& a = f.amounts[c][i];
      if (a < 0.001) a = 0.001;
      // The bound is the share of the amount still present: 20 with 50 left of a batch of 100
      // gives 10. It comes from the amount before the scaling to `total`.
      lower[kOffset[c] + i] = a * left / batch;
    }
  ReadAmounts(f, w, best_amounts);
  double sum = 0;
  for (double a : best_amounts) sum += a;
  // Amounts adding up to 80 with a total of 100 are multiplied by 1.25. Only the working copy is
  // scaled; the caller's arrays get their result from WriteAmounts.
  if (sum != 0)
    for (double& a : best_amounts) a *= total / sum;
  std::copy(best_amounts, best_amounts + kSlots, trial);

  int components[kSlots];
  const int count = ListComponents(w, components);
  const double best = ConvertedScore(w.View(best_amounts), target);
  // The other search keeps the default PassRules; here a stop score and a zero minimum gain
  // replace them.
  PassRules rules;
  rules.stop_score = 0.2;
  rules.min_gain = 0;  // any improvement
  RunCoordinatePasses(
      components, count, iterationLimit, best, rules,
      [&](int moved, double s) {
        double plain = 0;
        // Only the moved slot is stepped and held to its lower bound; the rescale then shifts all
        // of them. From 60 and 40 with a total of 100, a step of 10 on the first gives 70 and 40,
        // then about 63.6 and 36.4.
        for (int i = 0; i < kSlots; ++i) {
          trial[i] = best_amounts[i];
          if (i == moved) {
            trial[i] += s;
            if (trial[i] < lower[i]) trial[i] = lower[i];
          }
          plain += trial[i];
        }
        if (plain != 0)
          for (double& t : trial) t *= total / plain;
        return ConvertedScore(w.View(trial), target);
      },
      [&] { std::copy(trial, trial + kSlots, best_amounts); });
  WriteAmounts(f, w, best_amounts);
  return 0;
}

}  // namespace engine
