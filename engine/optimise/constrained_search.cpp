/*
 * Searches formula amounts by coordinate steps, where a rule per colorant class decides what a
 * step may change. The start amounts are first brought to the total in the caller's arrays, then
 * read into best_amounts, from which the proportions for group moves are taken once. Each trial
 * starts from best_amounts, applies the class rules, and is scored by ConvertedScore; an accepted
 * trial replaces best_amounts. Only the final best_amounts are written back.
 */
#include "engine/optimise/constrained_search.h"

#include <algorithm>

#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optimise/converted_search.h"
#include "engine/optimise/grouped_working.h"
#include "engine/optimise/layered_search_support.h"

namespace engine {

using namespace grouped_working;

void OptimizeFormulaConstrained(int job, double total, const std::int32_t rules[4], const std::int32_t* absIds,
                                double* absAmounts, int absCount, const std::int32_t* metIds, double* metAmounts,
                                int metCount, const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                                const std::int32_t* flopIds, double* flopAmounts, int flopCount, int iterationLimit) {
  const PredictionReuseScope reuse;  // what the search predicts again, kept
  const FormulaArgs f = ArgsOf(absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                               pearlCount, flopIds, flopAmounts, flopCount);
  const Working w(f);
  const SearchTarget target = PrepareLayeredTarget(job);
  core::WorkRecord& jw = core::WorkTable[target.job];
  // Must come before BringStartToTotal, which would otherwise receive 0 as its goal.
  if (total == 0) total = 100;

  // Start amounts: the plain sum brought to the total, nothing below 0.001, in place.
  double sum = 0;
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) sum += f.amounts[c][i];
  BringStartToTotal(f, w, sum, total);

  double best_amounts[kSlots], trial[kSlots], upper[kSlots] = {};
  ReadAmounts(f, w, best_amounts);
  std::copy(best_amounts, best_amounts + kSlots, trial);
  // Shares of the start amounts: in the colorant's class, and in the metallic and pearl pair.
  double class_share[kSlots] = {}, joint_share[kSlots] = {};
  // Shares stay those of the start throughout the search. Start amounts of 30 and 10 give 0.75 and
  // 0.25, so a class step of 4 adds 3 and 1.
  double class_sum[kClassCount] = {};
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) class_sum[c] += best_amounts[kOffset[c] + i];
  const double pair_sum = class_sum[1] + class_sum[2];
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) {
      const int s = kOffset[c] + i;
      upper[s] = ConvertedUpperLimit(c, w.ids[s]);
      class_share[s] = class_sum[c] != 0 ? best_amounts[s] / class_sum[c] : 0;
      if ((c == 1 || c == 2) && pair_sum != 0) joint_share[s] = best_amounts[s] / pair_sum;
    }

  auto class_maximum = [&](int c) { LimitToClassMaximum(w, jw, c, trial); };
  auto free_move = [&](int c, int moved, double step) {
    StepClass(w, c, best_amounts, moved, step, upper, nullptr, nullptr, nullptr, trial);
    class_maximum(c);
  };
  // The shares of a class add up to 1, so its sum changes by the step before the class maximum
  // applies. Slot limits in `upper` are not consulted here.
  auto whole_class_move = [&](int c, double step) {
    for (int i = 0; i < w.counts[c]; ++i) {
      const int s = kOffset[c] + i;
      trial[s] = best_amounts[s] + step * class_share[s];
    }
    class_maximum(c);
  };
  // Both classes are divided by the worse ratio of sum to maximum, which keeps the proportions
  // between them. Sums of 50 and 20 with maxima of 40 and 25 give ratios 1.25 and 0.8, so the sums
  // become 40 and 16. A maximum of 0 sets no limit.
  auto joint_move = [&](double step) {
    double r = 0;
    for (int c : {1, 2}) {
      double s_sum = 0;
      for (int i = 0; i < w.counts[c]; ++i) {
        const int s = kOffset[c] + i;
        trial[s] = best_amounts[s] + step * joint_share[s];
        s_sum += trial[s];
      }
      const double maximum = core::ClassMaximum(jw)[c];
      r = std::max(r, maximum != 0 ? s_sum / maximum : 0.0);
    }
    if (r > 1)
      for (int c : {1, 2})
        for (int i = 0; i < w.counts[c]; ++i) trial[kOffset[c] + i] /= r;
  };

  // The classes a pass visits: colorant by colorant, or once for a class moved as a whole.
  int components[kSlots], count = 0;
  for (int c = 0; c < kClassCount; ++c) {
    const int rule = rules[c];
    if (rule == kRuleFixed || w.counts[c] == 0) continue;
    // A class moved as a whole is listed once, through its first slot; listing each colorant would
    // repeat the same move.
    const bool single = rule == kRuleWholeClass || (rule == kRuleJoint && (c == 1 || c == 2));
    for (int i = 0; i < (single ? 1 : w.counts[c]); ++i) components[count++] = kOffset[c] + i;
  }
  auto class_of = [](int slot) { return slot < kOffset[1] ? 0 : slot < kOffset[2] ? 1 : slot < kOffset[3] ? 2 : 3; };

  const double best = ConvertedScore(w.View(best_amounts), target);
  RunCoordinatePasses(
      components, count, iterationLimit, best, PassRules{},
      [&](int moved, double step) {
        const int visited = class_of(moved);
        // `trial` still holds the last candidate, accepted or not. Resetting it also keeps classes
        // that no branch touches at their best amounts.
        std::copy(best_amounts, best_amounts + kSlots, trial);
        // Four branches in class order; a later branch overwrites what an earlier one wrote.
        for (int c = 0; c < kClassCount; ++c) {
          switch (rules[c]) {
            case kRuleFree:
              free_move(c, moved, step);
              break;
            case kRuleWholeClass:
              if (c == 0 || c == 1) {
                // The visited check keeps a step meant for another class from moving this one.
                // free_move needs no such check, since it passes the moved slot on to StepClass.
                if (visited == c) whole_class_move(c, step);
              } else {
                free_move(c, moved, step);
              }
              break;
            case kRuleJoint:
              // With the joint rule on both classes this runs twice in one trial. The second run
              // gives the same result, because joint_move starts from best_amounts and not from
              // `trial`.
              if ((c == 1 || c == 2) && visited == 1) joint_move(step);
              break;
            default:
              break;
          }
        }
        return ConvertedScore(w.View(trial), target);
      },
      [&] { std::copy(trial, trial + kSlots, best_amounts); });
  WriteAmounts(f, w, best_amounts);
}

}  // namespace engine
