/*
 * Values a slot formula in two passes. The first picks the usable slots, finds each one's top
 * level and sums the amounts; the second reads each curve at that sum, so no curve can be read
 * until the first pass ends. A grouped formula is laid into slots and takes the same path.
 */
#include "engine/optics/models/flop_control_factor.h"

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/models/model_support.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/optics_access.h"
#include "engine/optics/reference_correction.h"

namespace engine {

namespace {

// The colorant's value at total concentration t, from its level L (the top level) down.
double ValueAt(int c, int top, double t) {
  const double* conc = core::FfStepConc[c];
  const double* v = core::FfStepG[c];
  const double ct = conc[top], vt = v[top];
  if (t >= ct) {
    // A top level at 100 percent leaves no room for the fall toward 100 percent.
    if (ct >= 100.0) return vt;
    // Above the top level the value falls to a quarter over the first third of the way to 100
    // percent, then runs to 0.5. With ct 40 and vt 8, e is 60: 8 at 40, 2 at 60, 0.5 at 100.
    const double e = ct + (100.0 - ct) / 3.0;
    if (t < e) return vt + (vt - vt / 4.0) / (ct - e) * (t - ct);
    return vt / 4.0 + (vt / 4.0 - 0.5) / (e - 100.0) * (t - e);
  }
  for (int i = 0; i < top; ++i) {
    if (conc[i] <= t && t < conc[i + 1]) return v[i] + (v[i + 1] - v[i]) / (conc[i + 1] - conc[i]) * (t - conc[i]);
  }
  // A total below the first level's concentration matches no segment.
  return 0.0;
}

}  // namespace

double FlopControlFactorOfSlots(const std::int16_t ids[15], const double amounts[15], const std::uint8_t layers[15],
                                const std::uint8_t classes[15]) {
  int colorant[15], top[15];
  double amount[15];
  int usable = 0;
  double total = 0.0;
  for (int slot = 0; slot < 15; ++slot) {
    if (layers[slot] != 1 || classes[slot] != 3) continue;
    const int c = ids[slot];
    if (!detail::ValidColorant(c) || core::FfStepG[c][0] == 0.0) continue;
    int level = 6;
    for (int l = 1; l <= 5; ++l) {
      if (core::FfStepConc[c][l] != 0.0 && core::FfStepConc[c][l + 1] == 0.0) {
        level = l;
        break;
      }
    }
    colorant[usable] = c;
    top[usable] = level;
    amount[usable] = amounts[slot];
    total += amounts[slot];
    ++usable;
  }
  double value = 0.0;
  for (int r = 0; r < usable; ++r) {
    const double f = ValueAt(colorant[r], top[r], total);
    // Amounts 3 and 1 with readings 8 and 4 give 7; a zero total takes the plain mean, which
    // avoids dividing by zero.
    value += total != 0.0 ? f * amount[r] / total : f / usable;
  }
  if (ReferenceCorrectionOn()) value = CorrectFlopFactorByReferences(ids, amounts, layers, classes, value);
  return value;
}

double FlopControlFactor(const GroupedFormula& formula) {
  std::int16_t ids[15];
  double amounts[15];
  std::uint8_t layers[15], classes[15];
  const core::WorkRecord* work = detail::CurrentWorkRecord();
  LayeredGroupedSlots(work ? work->CoatType : -1, formula, ids, amounts, layers, classes);
  return FlopControlFactorOfSlots(ids, amounts, layers, classes);
}

}  // namespace engine
