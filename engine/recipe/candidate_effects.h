#pragma once
// The correction selection's candidate effects: for every named colorant of each category, how
// the predicted colour of the trial being corrected moves when that colorant's amount is
// stepped in 20 steps of one percent of the trial's total around its amount (or added from 0).
// Fills core::ColorantEffectTable and core::FlopEffectTable from core::CorrectionTrialFormula,
// the current work and core::TextureKind; both tables are cleared first, so that what is not
// computed reads 0. User-interface thread.

#include "core/data/formula_types.h"

namespace engine {

// The slot of candidate `id` of `category` in `trial` (the first empty slot of the category or
// the one that holds it) and its base amount (0 in an empty slot); -1 when the category is full.
int CandidateEffectSlot(const core::GroupedFormula& trial, int category, int id, double& base);

// Stepped formula `step` (0..19) of that candidate with step unit `unit`: the candidate at
// base + (step - 10) x unit (not below 0), the category's slots from its first still empty one
// on at 0, the rest as in `trial`; then scaled to `limit` (100 for 0) when its total normalised
// by the contents ratios exceeds `limit` as stored. False when the category is full.
bool CandidateStepFormula(const core::GroupedFormula& trial, int category, int id, int step, double unit, double limit,
                          core::GroupedFormula& out);

// Dialog 187's computation at opening; nothing for works of the slot coat types, whose
// predictions the grouped engines do not make (their tables stay 0). The candidates are
// spread over `threads` threads, the caller's among them (0 the machine's cores, 1 the
// caller's alone); the tables are the same to the bit either way.
void ComputeCandidateEffects(int threads = 0);

}  // namespace engine
