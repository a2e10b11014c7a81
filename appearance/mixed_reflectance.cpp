/*
 * Limits how much of a colorant a mixture may hold, predicts a triangular grid of two-colorant
 * mixtures from those limits, and picks a graph scale for a largest value. PredictMixedReflectance
 * works in the shared core::MixedReflectanceTable, so each call replaces the mixtures of the one
 * before.
 */
#include "appearance/mixed_reflectance.h"

#include <algorithm>

#include "core/data/formula_types.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/two_coat_model.h"

namespace appearance {

namespace {

constexpr int kAbsorption = 0, kMetallic = 1, kPearl = 2, kFlop = 3;

int SlotOf(int category) {
  switch (category) {
    case kAbsorption:
      return 0;
    case kMetallic:
      return core::kMetallicSlot0;
    case kPearl:
      return core::kPearlSlot0;
    default:
      return core::kFlopSlot0;
  }
}

}  // namespace

int AngleCheckPartnerCategory(int kind, int type_index) {
  if (type_index != 0 && type_index != 1) return -1;
  if (kind == kAbsorption || kind == kFlop) return type_index == 0 ? kMetallic : kPearl;
  if (kind == kMetallic || kind == kPearl) return type_index == 0 ? kAbsorption : kFlop;
  return -1;
}

double MixingMaximumAmount(int category, int number) {
  if (number < 0 || number >= core::kColorantSlots || category < 0 || category >= core::kColorantCategories) return 0;
  const double ratio = core::ContentsRatioTable[category][number];
  double amount = 0;
  if (category == kAbsorption || category == kFlop) {
    const double* level = category == kAbsorption ? core::ClLevelConc[number] : core::FfLevelConc[number];
    // With levels {3, 12, 20} the third is set, so 10 * 12 = 120 is later cut to 100; with {5, 8,
    // 0} the first level gives 50.
    amount = 10 * (level[2] != 0 ? level[1] : level[0]);
    // Reached when the chosen level is 0: an absorption colorant with {2, 0, 6} gets 4.0 * 2 = 8.
    if (amount == 0) amount = (category == kAbsorption ? 4.0 : 2.5) * level[0];
    amount = std::min(amount, 100.0);
  } else {
    amount = core::EffectTables[category - 1].LevelConc[number][2];
  }
  // A ratio of 0 leaves the amount whole, while 50 halves it.
  if (ratio != 0) amount = amount * ratio / 100;
  return amount;
}

double PredictMixedReflectance(int kind, int number, int partner_category, int partner_number, int substrate, int angle,
                               int band) {
  // Entries with i + j above 20 are not written below, so clearing keeps an earlier prediction out
  // of them.
  for (auto& row : core::MixedReflectanceTable) std::fill(std::begin(row), std::end(row), core::AngleSpectra{});
  core::GroupedFormula formula{};
  // Number 0 is a valid colorant, so an unused slot has to hold -1.
  std::fill(std::begin(formula.Ids), std::end(formula.Ids), -1);
  const bool own = kind >= 0 && kind < core::kColorantCategories;
  const bool partner = partner_category >= 0;
  if (own) formula.Ids[SlotOf(kind)] = number;
  if (partner) formula.Ids[SlotOf(partner_category)] = partner_number;
  const double first = own ? MixingMaximumAmount(kind, number) : 0;
  const double second = partner ? MixingMaximumAmount(partner_category, partner_number) : 0;
  const core::AngleSpectra& base = substrate == 1 ? core::StdSubstrateSpectraB : core::StdSubstrateSpectraW;
  angle = std::clamp(angle, 0, 9);
  band = std::clamp(band, 0, 30);
  double largest = 0;
  for (int i = 0; i <= 20; ++i)
    for (int j = 0; i + j <= 20; ++j) {
      // Both colorants share 20 steps: with first = 40 and i = 5 this one gets 10 percent, and j
      // can reach 15.
      if (own) formula.Amounts[SlotOf(kind)] = i / 20.0 * first;
      if (partner) formula.Amounts[SlotOf(partner_category)] = j / 20.0 * second;
      core::AngleSpectra& entry = core::MixedReflectanceTable[i][j];
      engine::SimulateTwoCoatReflectance(engine::GroupsOf(formula), entry, base, 0);
      entry[angle][band] *= 100;
      largest = std::max(largest, entry[angle][band]);
    }
  return largest;
}

int MixedGraphScaleStep(int mode, int& stored_step, double largest) {
  // Stays 24 when no interval holds the value, as above 500. A largest of 4.2 lies between entries
  // 8 and 9, giving step 9 and a full scale of 5.
  int automatic = 24;
  for (int k = 0; k <= 23; ++k)
    if (kReflectanceScaleTable[k] < largest && largest <= kReflectanceScaleTable[k + 1]) {
      automatic = k + 1;
      break;
    }
  int step = automatic;
  if (mode == 1) {
    stored_step = automatic;
  } else if (mode == 0) {
    // A stored 0 counts as nothing stored, so the automatic step is kept from here on.
    if (stored_step == 0) {
      stored_step = automatic;
    } else {
      step = stored_step;
    }
  } else if (mode == 2) {
    step = stored_step;
  }
  return std::clamp(step, 0, 24);
}

}  // namespace appearance
