/*
 * Sets the start amounts of a joint formula in place and publishes how far the enumeration has
 * come. Amounts are first fitted to the total and only then scaled by contents ratios, so the
 * finished sum can differ from the total.
 */
#include "engine/threads/two_coat_joint_formulation.h"

#include <algorithm>
#include <atomic>

#include "core/data/calc_progress.h"
#include "core/data/colorant_tables.h"

namespace engine {

namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
// The progress row of each kind.
constexpr int kDoneRow[4] = {core::AbsorptionLower, core::MetallicLower, core::PearlLower, core::FlopLower};

}  // namespace

void JointStartRule(TwoCoatFormula& f, double total) {
  const int effect = f.counts[kMet] + f.counts[kPearl];
  if (effect != 0) {
    // The cap limits only what is counted; the absorption amounts stay as they are. With 95 of
    // 100, two effect colorants still get 5 each.
    const double s = std::min(f.Sum(kAbs), 0.9 * total);
    for (int g : {kMet, kPearl})
      for (int k = 0; k < f.counts[g]; ++k) f.amounts[g][k] = (total - s) / effect;
  } else if (f.counts[kAbs] != 0) {
    // An all-zero start stays zero, which avoids dividing by zero.
    const double s = f.Sum(kAbs);
    if (s != 0.0)
      for (int k = 0; k < f.counts[kAbs]; ++k) f.amounts[kAbs][k] *= total / s;
  }
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < f.counts[g]; ++k) {
      const int id = f.ids[g][k];
      // Checked before the id indexes the ratio table.
      if (id < 0 || id >= core::kColorantSlots) continue;
      const double factor = core::ContentsRatioTable[g][id];
      if (factor != 0.0) f.amounts[g][k] *= factor / 100.0;
    }
}

void ShowJointDone(const int counts[4], const long long index[4]) {
  for (int g = 0; g < 4; ++g)
    if (counts[g] > 0)
      core::CalcProgressBlock.stageCount[kDoneRow[g]].done.store(static_cast<std::int32_t>(index[g] + 1),
                                                                  std::memory_order_relaxed);
}

}  // namespace engine
