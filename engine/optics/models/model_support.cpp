/*
 * Prepares colorant groups and places concentrations on level scales. A group is first turned into
 * effective amounts and their sum; the absorption reweighting then changes those amounts in place
 * and needs that sum to match them. The segment search stands apart and yields a level and a
 * fraction for interpolation.
 */
#include "engine/optics/models/model_support.h"

#include <algorithm>
#include <cmath>

#include "core/data/records/parameter_file.h"
#include "core/data/state/calculation_state.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"

namespace engine::detail {

void MakeEffectiveGroup(const ColorantGroup& group, int category, bool apply_factors_always, EffectiveGroup* out) {
  const int count = std::clamp(group.count, 0, kGroupEntries);
  const bool factors = apply_factors_always || core::BaseDataInProgress.load(std::memory_order_relaxed) != 1;
  out->count = count;
  out->list_end = count;
  out->sum = 0.0;
  for (int i = 0; i < kGroupEntries; ++i) {
    out->present[i] = false;
    out->id[i] = -1;
    out->amount[i] = 0.0;
  }
  for (int i = 0; i < count; ++i) {
    const int id = group.ids[i];
    if (!ValidColorant(id)) {
      // Only the first invalid id sets list_end, and later valid entries still count: valid,
      // invalid, valid gives count 3, list_end 1, and entries 0 and 2 present.
      if (out->list_end == count) out->list_end = i;
      continue;
    }
    double a = group.amounts[i];
    if (factors) a = static_cast<double>(core::AmountFactorTables[category][id]) * a;
    const double ratio = core::ContentsRatioTable[category][id];
    if (ratio != 0.0) a = (100.0 / ratio) * a;
    out->present[i] = true;
    out->id[i] = id;
    out->amount[i] = a;
    out->sum += a;
  }
}

void ReweightAbsorption(EffectiveGroup* ga) {
  const double a_sum = ga->sum;
  if (a_sum == 0.0) return;
  double share[kGroupEntries] = {}, weight[kGroupEntries] = {}, weight_sum = 0.0;
  for (int i = 0; i < ga->count; ++i) {
    if (!ga->present[i]) continue;
    share[i] = ga->amount[i] / a_sum;
    weight[i] = 0.5 * std::pow(share[i], 0.7) + 0.5 * share[i];
    weight_sum += weight[i];
  }
  for (int i = 0; i < ga->count; ++i) {
    if (!ga->present[i]) continue;
    weight[i] = weight[i] / weight_sum;
    // The old amount is share times a_sum, so the total is kept up to rounding and sum still
    // holds: 8 and 2 become about 7.6 and 2.4.
    ga->amount[i] = share[i] != 0.0 ? (weight[i] / share[i]) * ga->amount[i] : 0.0;
  }
}

bool FlopLevelSegment(const double conc[7], double c, int* level, double* fraction) {
  if (conc[1] == 0.0) return false;
  auto segment = [&](int l) {
    const double span = conc[l + 1] - conc[l];
    *level = l;
    *fraction = span != 0.0 ? (c - conc[l]) / span : 0.0;
    return true;
  };
  // Below a present level 0 no segment brackets c: the first one, extended downward, keeps the
  // coefficient next to its lowest levels, where the loop below would extrapolate the top
  // segment or run toward a level that is absent.
  if (c < conc[0]) return segment(0);
  for (int l = 0; l <= 5; ++l) {
    if (conc[l + 1] == 0.0) {
      // Past the last filled level the segment below it is extended: levels 10, 20, 40 and c 50
      // give level 1, fraction 1.5. The test of conc[1] at the top keeps l - 1 from becoming -1.
      if (c >= conc[l]) return segment(l - 1);
    } else if (conc[l] <= c && c < conc[l + 1]) {
      return segment(l);
    }
  }
  return segment(5);
}

}  // namespace engine::detail
