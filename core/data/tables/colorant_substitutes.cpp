/*
 * Defines the substitute and limit tables and restores their start values; each reset replaces
 * whole tables.
 */
#include "core/data/tables/colorant_substitutes.h"

namespace core {

namespace {

// Value-initialising leaves 0, a valid colorant number, so every entry is overwritten with -1.
constexpr SubstituteTable NoSubstitutes() {
  SubstituteTable t{};
  for (auto& category : t)
    for (auto& id : category) id = -1;
  return t;
}

}  // namespace

SubstituteTable LowAmountSubstitute = NoSubstitutes();
SubstituteTable HighAmountSubstitute = NoSubstitutes();
SubstituteTable HighAmountLimit{};

void ResetLowAmountSubstitutes() { LowAmountSubstitute = NoSubstitutes(); }

void ResetHighAmountSubstitutes() {
  HighAmountSubstitute = NoSubstitutes();
  HighAmountLimit = SubstituteTable{};
}

}  // namespace core
