#pragma once
// A formula as the reflectance models, the appearance predictions and the reference
// correction take it: four colorant groups (absorption, metallic, pearl, flop control),
// each an array of colorant ids (-1 for an empty entry), an array of amounts in percent
// and a count. A view: the arrays belong to the caller and are never written through it.
//
// The stored form of the work, output and history tables has 6 absorption entries and 3 of
// each other group, all counted (GroupsOf). The entries that take that form (Simulate...,
// Predict..., FlopControlFactor, FormulaCost) expect it, and read entries by position
// where they split a formula into its coats; the kernels (Compute...) read the first
// `count` entries of each group.

#include <cstdint>

#include "core/data/formula_types.h"

namespace engine {

struct ColorantGroup {
  const std::int32_t* ids = nullptr;
  const double* amounts = nullptr;
  int count = 0;
};

struct GroupedFormula {
  ColorantGroup absorption;
  ColorantGroup metallic;
  ColorantGroup pearl;
  ColorantGroup flop_control;
};

// A stored grouped formula as its four groups of 6, 3, 3 and 3 entries.
inline GroupedFormula GroupsOf(const core::GroupedFormula& f) {
  return {{&f.Ids[0], &f.Amounts[0], core::kAbsorptionSlots},
          {&f.Ids[core::kMetallicSlot0], &f.Amounts[core::kMetallicSlot0], core::kEffectSlots},
          {&f.Ids[core::kPearlSlot0], &f.Amounts[core::kPearlSlot0], core::kEffectSlots},
          {&f.Ids[core::kFlopSlot0], &f.Amounts[core::kFlopSlot0], core::kEffectSlots}};
}

// A formula of two layers as eight groups: the base layer's four, then the top layer's.
struct LayerGroups {
  GroupedFormula base;
  GroupedFormula top;
};

}  // namespace engine
