#pragma once
// The converted-formula search: the amounts of a colorant combination whose predicted
// colour comes closest to the colour the caller placed in the current work's target (in
// convert mode the prediction of the formula being converted). A plain coordinate search
// colorant by colorant over the step sizes; the constrained and single-angle searches are
// built on the same skeleton. Also the add-only variant for a batch that can only grow.

#include <cstdint>

#include "engine/optimise/amount_search_support.h"

namespace engine {

// The score of the converted-formula family: the colour term plus, as TextureKind asks, the
// image and texture terms, unweighted.
double ConvertedScore(const GroupedFormula& formula, const SearchTarget& target);

// The upper limit of a colorant in these searches: its MaximumLimit, 100 when not set.
double ConvertedUpperLimit(int category, int id);

// Arguments: `job` (callers pass CurrentWork), the four groups (ids, amounts in and out,
// counts; only the first count entries are read or written) and the most sweeps (a negative
// limit sets none). The as-is total (contents-corrected) is capped at 100 and every amount
// below 0.001 raised to 0.001, in place, before the search.
void OptimizeConvertedFormula(int job, const std::int32_t* absIds, double* absAmounts, int absCount,
                              const std::int32_t* metIds, double* metAmounts, int metCount,
                              const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                              const std::int32_t* flopIds, double* flopAmounts, int flopCount, int iterationLimit);

// The add-only variant: runs only when the current trial's paint left in the can T and the
// work's batch quantity Q are both set and Q / T > 1 (else -1, amounts untouched). Every
// amount keeps at least amount x T / Q, every trial is scaled to `total` (0 read as 100),
// any improvement is taken and the search ends below 0.2. Returns 0 after a search.
int ConvertedFormulaSearchAlt(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                              const std::int32_t* metIds, double* metAmounts, int metCount,
                              const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                              const std::int32_t* flopIds, double* flopAmounts, int flopCount, int iterationLimit);

}  // namespace engine
