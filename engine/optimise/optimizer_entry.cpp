#include "engine/optimise/optimizer_entry.h"

#include <algorithm>

#include "core/data/work_tables.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/solid_search.h"
#include "engine/optimise/two_coat_search.h"

namespace engine {

void OptimizeFormula(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                     const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                     double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                     int flopCount, int iterationLimit) {
  const int w = core::CurrentWork;
  if (w < 0 || w >= core::kWorkCount) return;
  switch (core::WorkTable[w].CoatType) {
    case 0:
    case 1:
    case 2:
      OptimizeTwoCoat(job, total, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                      pearlCount, flopIds, flopAmounts, flopCount, iterationLimit);
      return;
    case 3:
      OptimizeSolid(job, total, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                    pearlCount, flopIds, flopAmounts, flopCount, iterationLimit);
      return;
    default:
      // The wrappers of codes 4..7 join here as their searches land; other codes leave
      // the amounts as passed.
      return;
  }
}

namespace {

FormulaArgs Args(const std::int32_t* absIds, double* absAmounts, int absCount, const std::int32_t* metIds,
                 double* metAmounts, int metCount, const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                 const std::int32_t* flopIds, double* flopAmounts, int flopCount) {
  FormulaArgs f;
  f.ids[0] = absIds, f.ids[1] = metIds, f.ids[2] = pearlIds, f.ids[3] = flopIds;
  f.amounts[0] = absAmounts, f.amounts[1] = metAmounts, f.amounts[2] = pearlAmounts, f.amounts[3] = flopAmounts;
  f.counts[0] = absCount, f.counts[1] = metCount, f.counts[2] = pearlCount, f.counts[3] = flopCount;
  return f;
}

constexpr CoveredRange kTwoCoatCovered[] = {{0, 0, 5}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}};
constexpr CoveredRange kSolidCovered[] = {{0, 0, 5}, {3, 0, 2}};

}  // namespace

void OptimizeTwoCoat(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                     const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                     double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                     int flopCount, int iterationLimit) {
  const FormulaArgs f = Args(absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                             pearlCount, flopIds, flopAmounts, flopCount);
  RunWithMinimumAmountRule(f, kTwoCoatCovered, total, [&](double t, int enforce_lower) {
    TwoCoatAmountSearch(job, t, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                        pearlCount, flopIds, flopAmounts, flopCount, iterationLimit, enforce_lower);
  });
}

void OptimizeSolid(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                   const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                   double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                   int flopCount, int iterationLimit) {
  const FormulaArgs f = Args(absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                             pearlCount, flopIds, flopAmounts, flopCount);
  const bool newton = absCount == 3 && core::WorkTable[std::clamp(job, 0, core::kWorkCount - 1)].DualCondition == 0;
  RunWithMinimumAmountRule(f, kSolidCovered, total, [&](double t, int enforce_lower) {
    if (newton &&
        SolidAmountNewton(job, t, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                          pearlCount, flopIds, flopAmounts, flopCount, iterationLimit, enforce_lower) == 0)
      return;
    SolidAmountSearch(job, t, absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds, pearlAmounts,
                      pearlCount, flopIds, flopAmounts, flopCount, iterationLimit, enforce_lower);
  });
}

}  // namespace engine
