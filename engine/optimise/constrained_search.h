#pragma once
// The converted-formula search with the amounts first brought to a given total and a rule
// per colorant class that says how the search may move it.

#include <cstdint>

namespace engine {

// ClassRules codes, one per class (absorption, metallic, pearl, flop control): 0 each
// colorant freely; 1 the whole class in its start proportions (absorption, metallic; a
// pearl or flop-control class with code 1 moves its first colorant only); 2 metallic and
// pearl jointly (visited through metallic); 3 not at all. Other values move nothing.
inline constexpr int kRuleFree = 0, kRuleWholeClass = 1, kRuleJoint = 2, kRuleFixed = 3;

// Arguments: `job` (callers pass CurrentWork), `total` (0 means 100), the four rule codes,
// the four groups (only the first count entries are read or written) and the most sweeps.
// The amounts are scaled to the total when their plain sum differs from it and is not 0,
// and raised to at least 0.001, in place, before the search; at the end the arrays hold
// the best amounts found.
void OptimizeFormulaConstrained(int job, double total, const std::int32_t rules[4], const std::int32_t* absIds,
                                double* absAmounts, int absCount, const std::int32_t* metIds, double* metAmounts,
                                int metCount, const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                                const std::int32_t* flopIds, double* flopAmounts, int flopCount, int iterationLimit);

}  // namespace engine
