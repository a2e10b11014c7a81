/*
 * Holds the substitute table and restores it to its empty state.
 */
#include "core/data/colorant_substitutes.h"

namespace core {

namespace {

constexpr SubstituteTable NoSubstitutes() {
  SubstituteTable t{};
  // The zeroed table will not do as empty, because 0 is a valid colorant number.
  for (auto& category : t)
    for (auto& id : category) id = -1;
  return t;
}

}  // namespace

SubstituteTable LowAmountSubstitute = NoSubstitutes();

void ResetLowAmountSubstitutes() { LowAmountSubstitute = NoSubstitutes(); }

}  // namespace core
