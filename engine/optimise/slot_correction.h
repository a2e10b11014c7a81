#pragma once
// The add-only correction of a measured trial whose formula is a SlotFormula (coat types
// 108, 109 and 200 to 205): which quantities to add to the base coat (layer 0) and the top
// coat (layer 1) in the can so that the predicted colour, and the appearance terms the job
// asks for, come closest to the job's aim. No colorant and no top-coat binder ends below
// its quantity in the can; a coat that would pass its batch size has its additions scaled
// back. The base-coat binder follows the base-coat pigments (shifted by the job's relative
// TCAM keep ratio); the top-coat binder is stepped on its own.

#include <cstdint>

namespace engine {

// job: the current work. value, second_ratio and unused: accepted, not used. ids, amounts
// (percent of the slot's coat; every group member's amount is replaced by its new percent),
// layers and classes: the 15 slots. additives: 5 base-coat then 5 top-coat additive percents,
// rescaled with their coat's binder percent. pass_limit: the most passes. mode 1 enlarges
// the upper limits by a quarter and damps the additions. first_total: the new total of the
// coat the trial's batch total describes (the top coat, or the only coat); second_total:
// the new base-coat total of a two-coat formula, 0 for a base-coat-only formula.
//
// 0 after a search, and 0 at once with nothing written for a formula without colorant; -1
// with nothing written when there is no measured trial, the coat batches do not allow a
// correction, or the coat type of the current work is not a slot coat type. A stop request
// ends the search early with the best formula found so far.
int OptimizeSlotCorrection(int job, double value, double second_ratio, const std::int16_t ids[15], double amounts[15],
                           const std::uint8_t layers[15], const std::uint8_t classes[15], const void* unused,
                           float additives[10], int pass_limit, int mode, double* first_total, double* second_total);

}  // namespace engine
