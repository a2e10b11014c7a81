#pragma once
// Pieces shared by the coordinate amount searches of the layered formulas (three-coat,
// candy and slot formulas) and of the converted-formula family: runs of slots of one colorant group, the colorant
// limits they derive from the calibration data, the start amount of a flop adjuster, their score and their passes.

#include <algorithm>
#include <cstdint>

#include "core/data/tables/amount_search_tables.h"
#include "engine/optimise/amount_search_support.h"

namespace engine {

// A run of consecutive entries of one colorant group in a 15-entry amount array.
struct SlotRange {
  int first = 0, count = 0;
};

inline double RangeSum(SlotRange r, const double* v) {
  double sum = 0;
  for (int i = 0; i < r.count; ++i) sum += v[r.first + i];
  return sum;
}

inline void ScaleRange(SlotRange r, double factor, double* v) {
  for (int i = 0; i < r.count; ++i) v[r.first + i] *= factor;
}

// A slot's amount after a step: the step on the moved slot, a negative result raised to 0.001.
inline double SteppedAmount(double current, bool moved, double step) {
  double t = current;
  if (moved) {
    t += step;
    if (t < 0) t = 0.001;
  }
  return t;
}

// The moving rule on one slot: SteppedAmount, then at most `maximum` and, with
// `enforce_lower`, at least `minimum`.
inline double MovedAmount(double current, bool moved, double step, double maximum, double minimum, bool enforce_lower) {
  double t = SteppedAmount(current, moved, step);
  if (t > maximum) t = maximum;
  if (enforce_lower && t < minimum) t = minimum;
  return t;
}

// The ratio rule on one slot of a group of `count`: a flagged slot at its start proportion of
// `fixed_sum` + step (when `fixed_sum` is not 0), the others at step / count; a negative
// result raised to 0.001.
inline double RatioAmount(bool flagged, double start, double fixed_sum, double step, int count) {
  double t = (fixed_sum != 0 && flagged) ? (fixed_sum + step) * start / fixed_sum : step / count;
  if (t < 0) t = 0.001;
  return t;
}

// The number of colorants from entry `first` up to the first empty one (-1), at most `size`:
// a colorant behind an empty entry of its group takes no part.
inline int LeadingCount(const std::int32_t* ids, int first, int size) {
  int n = 0;
  while (n < size && ids[first + n] != -1) ++n;
  return n;
}

inline bool ValidColorant(int id) { return id >= 0 && id < 100; }

// Per colorant of a category; 0 (or 1 for the factor) for an id outside the tables.
double MaximumLimitOf(int category, int id);    // MaximumAmountTable, 0 = not set
double MinimumLimitOf(int category, int id);    // MinimumAmountTable, 0 = none
double ContentsFactorOf(int category, int id);  // ContentsRatio / 100, 1 when not set
int FlopKindOf(int id);                         // the flop-control colorant's layer role

// Derived maxima when no MaximumLimit is set: 4 x the third (else the second) calibration
// level of an absorption colorant, 0 without either; 1.2 x the third level of a metallic or
// pearl colorant; the largest of a flop-control colorant's seven step amounts.
double AbsorptionLevelMaximum(int id);
double EffectLevelMaximum(int category, int id);
double FlopStepMaximum(int id);
// The third variant level of a metallic or pearl colorant (its step amounts).
double EffectVariantLevel(int category, int id);

// The start amount of a flop adjuster (layer role 7) for the flop target `target`, from its
// seven calibration amounts `c` and their flop values `f` (descending): the first amount
// above the first value, the last below the last, else the mean of the bracketing pair; 0
// when no pair brackets it.
double FlopAdjusterStart(const double c[7], const double f[7], double target);
// The same from the colorant's tables.
double FlopAdjusterStartOf(int id, double target);

// The target of the layered searches: the job's own, without a linked second target.
SearchTarget PrepareLayeredTarget(int job);

// The score of the layered searches: colour x wC + (image x wI + texture x wT) x wA, with
// no appearance multiplier, plus |flop factor - flop target| when the target is not 0.
// `flop_factor` is called only then.
template <typename FlopFactor>
void ScoreLayered(const FormulaPredictor& formula, const SearchTarget& target, const AppearanceWeights& weights,
                  double flop_target, FlopFactor&& flop_factor, AmountScore* out) {
  ScoreFormula(formula, target, weights, kScoreAll, out);
  if (flop_target != 0) {
    const double d = flop_factor() - flop_target;
    out->score += d < 0 ? -d : d;
  }
}

// ScoreLayered of the 15 grouped slots (absorption, metallic, pearl and flop control, as in
// core's slot layout): amounts[s] of colorant ids[s]. Returns the score.
double ScoreGroupedSlots(const std::int32_t ids[15], const double amounts[15], const SearchTarget& target,
                         const AppearanceWeights& weights, double flop_target, AmountScore* out);

// The appearance weights of the layered searches: those of the job, multiplier 1.
AppearanceWeights LayeredWeights(int job);

// The passes of a coordinate search over `components` (slots, in the order a pass visits
// them): every step of kStepSizes on each component, a step repeated while its trial is
// accepted. `try_step(component, step)` builds and scores a trial and returns its score;
// `accept()` takes the last trial. A trial is accepted when it is below the best score by
// at least `min_gain` (any improvement when 0). Passes run while the pass counter differs
// from `iteration_limit` and the best score is at least `stop_score`, and end after a pass
// that leaves the best score as it was after the previous one (0 before the first). A stop
// request ends the search between evaluations. Returns the best score.
struct PassRules {
  double stop_score = kStopScore;
  double min_gain = 0.0001;
  double* previous = nullptr;  // the previous-pass score carried in and out, when given
};
template <typename TryStep, typename Accept>
double RunCoordinatePasses(const int* components, int count, int iteration_limit, double best, const PassRules& rules,
                           TryStep&& try_step, Accept&& accept) {
  double local_previous = 0;
  double& previous = rules.previous ? *rules.previous : local_previous;
  for (int pass = 0; pass != iteration_limit && best >= rules.stop_score; ++pass) {
    for (int i = 0; i < count; ++i) {
      for (double step : kStepSizes) {
        for (;;) {
          if (core::SearchStopRequested()) return best;
          const double score = try_step(components[i], step);
          const bool better = rules.min_gain > 0 ? score < best && best - score >= rules.min_gain : score < best;
          if (!better) break;
          best = score;
          accept();
        }
      }
    }
    if (best == previous) break;
    previous = best;
  }
  return best;
}

// RunCoordinatePasses over the grouped slots of colorants `ids`, scored by ScoreGroupedSlots:
// from the start amounts in `current`, which end as the best ones. `build(current, slot,
// step, trial)` fills a trial; an accepted trial becomes the current amounts and the live
// prediction.
template <typename BuildTrial>
void RunGroupedSlotPasses(const std::int32_t ids[core::kGroupedSlots], double current[core::kGroupedSlots],
                          const SearchTarget& target, double flop_target, const int* components, int count,
                          int iteration_limit, BuildTrial&& build) {
  double trial[core::kGroupedSlots];
  std::copy(current, current + core::kGroupedSlots, trial);
  const AppearanceWeights weights = LayeredWeights(target.job);
  AmountScore spare;
  const AmountScore* scored = &spare;  // the last score, scored in place where it is kept
  RecentScores recent;                 // trials clamped to a bound come back
  auto score = [&](const double* amounts) {
    scored = &recent.FindOrMake(amounts, core::kGroupedSlots, kScoreAll, spare, [&](AmountScore* out) {
      ScoreGroupedSlots(ids, amounts, target, weights, flop_target, out);
    });
    return scored->score;
  };
  RunCoordinatePasses(
      components, count, iteration_limit, score(current), PassRules{},
      [&](int slot, double step) {
        build(current, slot, step, trial);
        return score(trial);
      },
      [&] {
        std::copy(trial, trial + core::kGroupedSlots, current);
        PublishLivePrediction(*scored);
      });
}

}  // namespace engine
