/*
 * Chooses the amount search for a formula by coat type and runs it under the minimum-amount rule.
 * OptimizeFormula passes its arguments to one entry per coat family. Each entry names the ranges
 * the rule covers and wraps its search in a lambda, which the rule calls with a total and the
 * enforce_lower flag. The searches work on the caller's amount arrays, so results come back
 * through those arrays and no entry returns a status. OptimizeSlotFormula follows the same pattern
 * with a rule of its own, and OptimizeFormula does not lead to it.
 */
#include "engine/optimise/optimizer_entry.h"

#include <algorithm>

#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/candy_search.h"
#include "engine/optimise/grouped_working.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/slot_search.h"
#include "engine/optimise/solid_search.h"
#include "engine/optimise/three_coat_search.h"
#include "engine/optimise/two_coat_search.h"

namespace engine {

void OptimizeFormula(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                     const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                     double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                     int flopCount, int iterationLimit) {
  // The coat type comes from the current work, while `job` is passed on to the search and takes no
  // part in the choice. Without a valid current work the amounts stay as passed.
  const int w = core::CurrentWork;
  if (w < 0 || w >= core::kWorkCount) return;
  const int coat = core::WorkTable[w].CoatType;
  if (core::IsTwoCoat(coat)) {
    OptimizeTwoCoat(job, total, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                    pearlCount, flopIds, flopAmounts, flopCount, iterationLimit);
  } else if (core::IsSolid(coat)) {
    OptimizeSolid(job, total, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                  pearlCount, flopIds, flopAmounts, flopCount, iterationLimit);
  } else if (core::IsThreeCoat(coat)) {
    // The layered entries need one more argument than the others, the layer ratio, which is read
    // for `job` and not for the current work.
    OptimizeThreeCoat(job, total, LayerRatioOf(job), absIds, absAmounts, absCount, metIds, metAmounts, metCount,
                      pearlIds, pearlAmounts, pearlCount, flopIds, flopAmounts, flopCount, iterationLimit);
  } else if (core::IsCandy(coat)) {
    OptimizeCandy(job, total, LayerRatioOf(job), absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds,
                  pearlAmounts, pearlCount, flopIds, flopAmounts, flopCount, iterationLimit);
  }
  // Other codes (the slot-formula coat types among them) leave the amounts as passed.
}

namespace {

// Each entry is a colorant class followed by its first and last position, both included: {0, 0, 5}
// covers all six absorption entries.
constexpr CoveredRange kTwoCoatCovered[] = {{0, 0, 5}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}};
// Metallic and pearl are not listed, so the rule does not cover them here, although the search
// still receives their arrays.
constexpr CoveredRange kSolidCovered[] = {{0, 0, 5}, {3, 0, 2}};

}  // namespace

void OptimizeTwoCoat(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                     const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                     double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                     int flopCount, int iterationLimit) {
  const FormulaArgs f = grouped_working::ArgsOf(absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds,
                                                pearlAmounts, pearlCount, flopIds, flopAmounts, flopCount);
  // The second run starts where the first ended and comes back to some of its last trials.
  RecentScores kept;
  // The search must use `t`, the total the rule hands in, and not the outer `total`. `kept` is
  // declared outside the lambda because one made inside would be empty again at the second run.
  RunWithMinimumAmountRule(f, kTwoCoatCovered, total, [&](double t, int enforce_lower) {
    TwoCoatAmountSearch(job, t, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                        pearlCount, flopIds, flopAmounts, flopCount, iterationLimit, enforce_lower, &kept);
  });
}

void OptimizeSolid(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                   const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                   double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                   int flopCount, int iterationLimit) {
  const FormulaArgs f = grouped_working::ArgsOf(absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds,
                                                pearlAmounts, pearlCount, flopIds, flopAmounts, flopCount);
  // The Newton solver is tried just for exactly three absorption colorants and no dual condition.
  // The choice is made once and holds for each run of the rule; the clamp keeps an invalid job
  // from reading outside WorkTable.
  const bool newton = absCount == 3 && core::WorkTable[std::clamp(job, 0, core::kWorkCount - 1)].DualCondition == 0;
  RunWithMinimumAmountRule(f, kSolidCovered, total, [&](double t, int enforce_lower) {
    // A result of 0 means the solver has done this run, and the step search is skipped. Any other
    // result falls through to SolidAmountSearch, so one run may end by the solver and another by
    // the search.
    if (newton &&
        SolidAmountNewton(job, t, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                          pearlCount, flopIds, flopAmounts, flopCount, iterationLimit, enforce_lower) == 0)
      return;
    SolidAmountSearch(job, t, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                      pearlCount, flopIds, flopAmounts, flopCount, iterationLimit, enforce_lower);
  });
}

double LayerRatioOf(int job) {
  // An invalid job reads the nearest work: -1 gives the ratio of work 0.
  const double ratio = core::LayerRatio(core::WorkTable[std::clamp(job, 0, core::kWorkCount - 1)]);
  return ratio != 0.0 ? ratio : 100.0;
}

void OptimizeThreeCoat(int job, double total, double layerRatio, const std::int32_t* absIds, double* absAmounts,
                       int absCount, const std::int32_t* metIds, double* metAmounts, int metCount,
                       const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount, const std::int32_t* flopIds,
                       double* flopAmounts, int flopCount, int iterationLimit) {
  // Positions count inside each class, so {3, 1, 2} means the second and third flop-control
  // entries. Absorption 0 to 3 and flop control 0 belong to the base coat and are left out.
  static constexpr CoveredRange kTopLayer[] = {{0, 4, 5}, {1, 0, 2}, {2, 0, 2}, {3, 1, 2}};
  const FormulaArgs f = grouped_working::ArgsOf(absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds,
                                                pearlAmounts, pearlCount, flopIds, flopAmounts, flopCount);
  RunWithMinimumAmountRule(f, kTopLayer, total, [&](double t, int enforce_lower) {
    ThreeCoatAmountSearch(job, t, layerRatio, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds,
                          pearlAmounts, pearlCount, flopIds, flopAmounts, flopCount, iterationLimit, enforce_lower);
  });
}

void OptimizeCandy(int job, double total, double layerRatio, const std::int32_t* absIds, double* absAmounts,
                   int absCount, const std::int32_t* metIds, double* metAmounts, int metCount,
                   const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount, const std::int32_t* flopIds,
                   double* flopAmounts, int flopCount, int iterationLimit) {
  // Here the base coat is covered, so absorption 4 and 5 and flop control 2, which lie in the top
  // coat, are left out.
  static constexpr CoveredRange kBaseLayer[] = {{0, 0, 3}, {1, 0, 2}, {2, 0, 2}, {3, 0, 1}};
  const FormulaArgs f = grouped_working::ArgsOf(absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds,
                                                pearlAmounts, pearlCount, flopIds, flopAmounts, flopCount);
  RunWithMinimumAmountRule(f, kBaseLayer, total, [&](double t, int enforce_lower) {
    CandyAmountSearch(job, t, layerRatio, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds,
                      pearlAmounts, pearlCount, flopIds, flopAmounts, flopCount, iterationLimit, enforce_lower);
  });
}

void OptimizeSlotFormula(int job, double total, double layerRatio, const std::int16_t ids[15],
                         const std::uint8_t layers[15], const std::uint8_t classes[15], double amounts[15],
                         int iterationLimit) {
  // Slots have no fixed place per class, so the rule gets the layer and class of each slot instead
  // of a table of ranges. The search must receive the same `layers` and `classes`, or the two
  // would group the slots differently.
  RunSlotWithMinimumAmountRule(ids, layers, classes, amounts, total, [&](double t, int enforce_lower) {
    SlotAmountSearch(job, t, layerRatio, ids, amounts, layers, classes, iterationLimit, enforce_lower);
  });
}

}  // namespace engine
