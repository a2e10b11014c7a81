/*
 * Supplies helper values for texture prediction: corrected colorant amounts, hiding from density
 * and amount, interpolation between two substrates, and slots sorted by layer and class. SortSlots
 * stores the result of EffectiveAmount beside each plain amount; Total sums the corrected amounts,
 * whereas Groups hands on the plain ones. Most results depend on global tables and measurement
 * conditions, so they change with the current settings.
 */
#include "engine/texture/prediction_support.h"

#include <algorithm>
#include <cmath>

#include "core/data/records/parameter_file.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/optical_tables.h"

namespace engine::texture_detail {

bool ValidColorant(int id) { return id >= 0 && id < core::kColorantSlots; }

double EffectiveAmount(int category, int id, double amount) {
  if (!ValidColorant(id) || category < 0 || category >= core::kColorantCategories) return 0.0;
  double c = static_cast<double>(core::AmountFactorTables[category][id]) * amount;
  // A ratio of 50 doubles the amount; zero means no correction and must not reach the division.
  const double ratio = core::ContentsRatioTable[category][id];
  if (ratio != 0.0) c = (100.0 / ratio) * c;
  return c;
}

double SaturationAmount() {
  const int black = core::StdBlackIndex;
  if (!ValidColorant(black)) return 100.0;
  const double second = core::ClLevelConc[black][1];
  // Four times the second calibration amount, or the first if the second is zero, capped at 100:
  // 10 gives 40, 30 gives 100.
  const double s = 4.0 * (second != 0.0 ? second : core::ClLevelConc[black][0]);
  return std::min(s, 100.0);
}

double WhiteLevel() { return ConditionedStdSubstrateSpectraW()[2][14]; }
double BlackLevel() { return ConditionedStdSubstrateSpectraB()[2][14]; }

int MeasurementBandCount() { return std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31); }

double HidingWeight(int effect_class, int id, double amount, double metallic_total) {
  if (!ValidColorant(id)) return 0.0;
  const core::EffectColorantTables& t = core::EffectTables[effect_class];
  const auto& density = effect_class == 0 ? MetallicDensityTable[id] : PearlDensityTable[id];
  const int n = MeasurementBandCount();
  double m[4] = {0.0, 0.0, 0.0, 0.0};
  for (int k = 1; k <= 3; ++k) {
    double s = 0.0;
    for (int b = 0; b < n; ++b) s += density[k - 1][2][b];
    // Mean density over the bands in use; without bands it is zero, and so is the hiding.
    m[k] = n > 0 ? s / n : 0.0;
  }
  const double l1 = t.LevelConc[id][0], l2 = t.LevelConc[id][1], l3 = t.LevelConc[id][2];
  double y;
  // Strictly increasing amounts above zero keep every divisor below positive.
  if (!(0.0 < l1 && l1 < l2 && l2 < l3)) {
    // Without increasing calibration amounts only the highest panel's hiding is known.
    y = amount > 0.0 ? m[3] : 0.0;
  } else if (amount < l1) {
    y = m[1] / l1 * amount;
  } else if (amount < l2) {
    y = (m[2] - m[1]) / (l2 - l1) * (amount - l1) + m[1];
  } else if (amount < l3) {
    y = (m[3] - m[2]) / (l3 - l2) * (amount - l2) + m[2];
  } else {
    // Beyond the last calibration amount the final segment's slope continues from m[3].
    y = (m[3] - m[2]) / (l3 - l2) * (amount - l3) + m[3];
  }
  // Density to hidden share: a density of 1 hides 0.9, a density of 2 hides 0.99.
  const double hiding = 1.0 - std::pow(0.1, y);
  if (effect_class != 0) return hiding;
  const double share = metallic_total != 0.0 ? amount / metallic_total : 0.0;
  return hiding * std::pow(std::max(share, 0.0), 0.5);
}

double AcrossSubstrates(double vb, double vw, double x) {
  const double w = WhiteLevel(), b = BlackLevel();
  // Equal levels leave no slope to compute. Otherwise x at the black level gives vb, at the white
  // level vw, and values outside continue the line.
  if (w == b) return vb;
  return (vw - vb) / (w - b) * (x - b) + vb;
}

double SlotLists::Total(int layer, int cls) const {
  const Group& g = groups[layer * 4 + cls];
  double s = 0.0;
  for (int i = 0; i < g.count; ++i) s += g.effective[i];
  return s;
}

LayerGroups SlotLists::Groups() const {
  auto layer = [this](int first) -> GroupedFormula {
    auto group = [this](int k) -> ColorantGroup { return {groups[k].ids, groups[k].amounts, groups[k].count}; };
    return {group(first), group(first + 1), group(first + 2), group(first + 3)};
  };
  return {layer(0), layer(4)};
}

SlotLists SortSlots(const std::int16_t* ids, const double* amounts, const std::uint8_t* layers,
                    const std::uint8_t* classes) {
  SlotLists lists;
  for (int i = 0; i < 15; ++i) {
    // Skips empty slots and keeps the group index within 0 to 7: layer 1 with class 2 goes to
    // group 6.
    if (ids[i] == -1 || layers[i] > 1 || classes[i] > 3) continue;
    const int cls = classes[i];
    const int category = cls;  // the class byte is the colorant category
    lists.groups[layers[i] * 4 + cls].Add(ids[i], amounts[i], EffectiveAmount(category, ids[i], amounts[i]));
  }
  return lists;
}

}  // namespace engine::texture_detail
