#pragma once
// The formulation worker of the three-coat variant (coat type 109): the layers of the
// three-coat colours in the 15-slot form, each slot with its colorant's layer and class,
// so the top layer is not held to the grouped form's group sizes. It runs the stages of
// three_coat_stages.h on class lists of 15 positions, lays each formula into slots for the
// slot optimiser and the variant's model, and takes the optimised slots back by class.

#include <optional>
#include <stop_token>
#include <string>

#include "calc/three_coat_stages.h"
#include "core/data/formula_types.h"

namespace calc {

// The slot form of the stages: start amounts from the solid solver, the slot optimiser
// with the two totals, the variant's model over the work's substrate as stored.
const ThreeCoatForm& VariantThreeCoatForm();

// How class lists are laid into slots, each range up to its first empty position:
//   TopAbsorption  base absorption (layer 0), top absorption (layer 1), the white, metallic, pearl
//   Common         base absorption, the white, top absorption, metallic, pearl
//   WithTopFlop    Common, then the top flop-control colorants
enum class VariantLayout { TopAbsorption, Common, WithTopFlop };
core::SlotFormula LayOutVariant(const ClassListFormula& f, VariantLayout layout);

// Slot sorting: each colorant of `slots` with its amount to the next free position of its
// class list, base absorption from 0, top absorption from 4, the base's flop control from
// 0, the top's from 1, metallic and pearl from 0.
ClassListFormula SortVariantSlots(const core::SlotFormula& slots);

// The first total of every optimisation and the start rules: the work's FormulaTotal (0
// reads as 100), or under "Minimum DE* Optimize" or a hiding-power optimisation the
// standard metallic's EB2 panel total, at most 100.
double VariantTotal(int work);

// Counts the shared check leaves to this thread: the top absorption colorants fit
// positions 4 to 14 and the whole formula, white included, fits the 15 slots.
std::optional<std::string> VariantCountRefusal(int work);

// The worker body: one formulation of core::CurrentWork to its end or to a stop.
void FormulateThreeCoatVariantThread(std::stop_token stop, int threads = 0);

}  // namespace calc
