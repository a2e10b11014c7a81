// Totals and balancing: the class, CMA and layer totals of both formula forms after a change at
// one level, the conversions between percentages and quantities, and a dump's rescale.

#include <algorithm>

#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/recipe/amount_conversion.h"
#include "gui/simulation/core/core_support.h"
#include "gui/simulation/core/manual_simulation_core.h"

namespace gui::simulation {

using core_support::ClassOfSlot;
using core_support::OutputRecordOf;
using core_support::Trial;
using core_support::TrialRecord;

namespace {

constexpr int kGroupStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kGroupSize[4] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots, core::kEffectSlots};

}  // namespace

// --- Totals of the grouped formula.

// Each coat's class sums of the grouped formula as a change finds them, and the start formula
// that refills a coat left empty.
struct ManualSimulationCore::GroupedSums {
  const core::GroupedFormula* start = nullptr;
  double s[2][4] = {}, sq[2][4] = {};
  int n[2][4] = {};  // the class's slots the start formula uses
  bool has[2][4] = {};
  bool used(int i) const { return start && start->Ids[i] != -1; }
};

void ManualSimulationCore::UpdateFormulaTotals(int operation) {
  const int ct = coat_type();
  if (!core::IsGroupedCoatType(ct)) return;
  const int coats = TwoLayers() ? 2 : 1;
  GroupedSums g;
  if (core::HistoryRecord* trial = TrialRecord(Trial()))
    g.start = &trial->Formula;
  else if (core::OutputRecord* output = Trial() == -1 ? OutputRecordOf(core::CurrentOutput) : nullptr)
    g.start = &output->Formula;
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    const int l = CoatOfSlot(i), c = ClassOfSlot(i);
    if (l < 0) continue;
    g.has[l][c] = true;
    g.s[l][c] += s_.SlotPercent[i];
    g.sq[l][c] += s_.SlotQuantity[i];
    if (g.used(i)) ++g.n[l][c];
  }
  auto dump = [&] {
    for (int l = 0; l < coats; ++l) PercentsFromQuantities(l);
  };

  switch (operation) {
    case 0:
      SumGroupedClasses(g);
      break;
    case 1:
      FitGroupedClass(g);
      break;
    case 2:
      FitGroupedCoatTotal(g);
      break;
    case 3:
      if (!Quantity())
        PercentCoatTotal(g);
      else
        dump();
      break;
    case 4:
      dump();
      break;
    default:
      return;
  }
  // A coat fitted to its CMA total in percent mode takes its class totals along: class rows
  // left at their old sums would show colorant the slots no longer hold, and the Other bar,
  // read from them, would disagree with the Other text.
  if (!Quantity() && (operation == 2 || operation == 3)) {
    double sums[2][4] = {};
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      const int l = CoatOfSlot(i);
      if (l >= 0) sums[l][ClassOfSlot(i)] += s_.SlotPercent[i];
    }
    for (int l = 0; l < coats; ++l)
      for (int c = 0; c < 4; ++c)
        if (g.has[l][c]) s_.ClassPercent[l][c] = sums[l][c];
  }
  if (operation == 0 || operation == 1) {
    s_.CoatCmaPercent[0] = s_.CoatCmaPercent[1] = 0.0;
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      const int l = CoatOfSlot(i);
      if (l >= 0 && l < coats) s_.CoatCmaPercent[l] += s_.SlotPercent[i];
    }
  }
}

// A slot's amount changed: the class totals (percent mode) or the class and coat quantities
// follow the slots.
void ManualSimulationCore::SumGroupedClasses(const GroupedSums& g) {
  const int coats = TwoLayers() ? 2 : 1;
  const auto& s = g.s;
  const auto& sq = g.sq;
  const auto& has = g.has;
  if (!Quantity()) {
    for (int l = 0; l < 2; ++l)
      for (int c = 0; c < 4; ++c)
        if (has[l][c]) s_.ClassPercent[l][c] = s[l][c];
  } else {
    for (int l = 0; l < coats; ++l) {
      for (int c = 0; c < 4; ++c)
        if (has[l][c]) s_.ClassQuantity[l][c] = sq[l][c];
      s_.CoatQuantity[l] = s_.ClassQuantity[l][0] + s_.ClassQuantity[l][1] + s_.ClassQuantity[l][2] +
                           s_.ClassQuantity[l][3] + s_.OtherQuantity[l];
    }
  }
}

// A class total changed: its slots follow it.
void ManualSimulationCore::FitGroupedClass(const GroupedSums& g) {
  const int coats = TwoLayers() ? 2 : 1;
  const auto& s = g.s;
  const auto& n = g.n;
  if (!Quantity()) {
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      const int l = CoatOfSlot(i), c = ClassOfSlot(i);
      if (l < 0 || (coats == 2 && l != s_.ShownCoat)) continue;
      if (s[l][c] != 0.0)
        s_.SlotPercent[i] *= s_.ClassPercent[l][c] / s[l][c];
      else
        s_.SlotPercent[i] = n[l][c] != 0 && g.used(i) ? s_.ClassPercent[l][c] / n[l][c] : 0.0;
    }
  } else {
    for (int l = 0; l < 2; ++l) {
      s_.CoatQuantity[l] = s_.ClassQuantity[l][0] + s_.ClassQuantity[l][1] + s_.ClassQuantity[l][2] +
                           s_.ClassQuantity[l][3] + s_.OtherQuantity[l];
      for (int c = 0; c < 4; ++c)
        s_.ClassPercent[l][c] = s_.CoatQuantity[l] != 0.0 ? s_.ClassQuantity[l][c] / s_.CoatQuantity[l] * 100.0 : 0.0;
    }
    ScaleSlotQuantities(g);
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      const int l = CoatOfSlot(i);
      if (l >= 0 && l < coats && s_.CoatQuantity[l] != 0.0)
        s_.SlotPercent[i] = s_.SlotQuantity[i] / s_.CoatQuantity[l] * 100.0;
    }
  }
}

// A coat's CMA total or Other changed: its classes and slots follow it.
void ManualSimulationCore::FitGroupedCoatTotal(const GroupedSums& g) {
  const int coats = TwoLayers() ? 2 : 1;
  if (!Quantity()) {
    PercentCoatTotal(g);
    return;
  }
  for (int l = 0; l < 2; ++l) {
    const double d = s_.ClassQuantity[l][0] + s_.ClassQuantity[l][1] + s_.ClassQuantity[l][2] + s_.ClassQuantity[l][3] +
                     s_.OtherQuantity[l];
    for (int c = 0; c < 4; ++c)
      s_.ClassQuantity[l][c] = d == 0.0 ? 0.0 : s_.ClassQuantity[l][c] * s_.CoatQuantity[l] / d;
  }
  ScaleSlotQuantities(g);
  // Each coat with a total of its own: an upper coat is converted even when the lower
  // coat holds nothing.
  PercentsFromQuantities(0);
  if (coats == 2) PercentsFromQuantities(1);
}

void ManualSimulationCore::PercentsFromQuantities(int l) {
  if (s_.CoatQuantity[l] == 0.0) return;
  for (int i = 0; i < core::kGroupedSlots; ++i)
    if (CoatOfSlot(i) == l) s_.SlotPercent[i] = s_.SlotQuantity[i] / s_.CoatQuantity[l] * 100.0;
  for (int c = 0; c < 4; ++c) s_.ClassPercent[l][c] = s_.ClassQuantity[l][c] / s_.CoatQuantity[l] * 100.0;
  s_.CoatCmaPercent[l] = s_.ClassPercent[l][0] + s_.ClassPercent[l][1] + s_.ClassPercent[l][2] + s_.ClassPercent[l][3];
}

void ManualSimulationCore::ScaleSlotQuantities(const GroupedSums& g) {
  const auto& sq = g.sq;
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    const int l = CoatOfSlot(i), c = ClassOfSlot(i);
    if (l >= 0 && sq[l][c] != 0.0) s_.SlotQuantity[i] *= s_.ClassQuantity[l][c] / sq[l][c];
  }
}

// Each coat's slots to its CMA total in percent; a coat left empty is refilled from the start
// formula.
void ManualSimulationCore::PercentCoatTotal(const GroupedSums& g) {
  const int coats = TwoLayers() ? 2 : 1;
  const auto& s = g.s;
  const core::GroupedFormula* start = g.start;
  const double scale[2] = {s_.PercentScale, s_.UpperPercentScale};
  for (int l = 0; l < coats; ++l) {
    const double total = s[l][0] + s[l][1] + s[l][2] + s[l][3];
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      if (CoatOfSlot(i) != l) continue;
      if (total == 0.0)
        s_.SlotPercent[i] = scale[l] != 0.0 && start
                                ? start->Amounts[i] * (g.used(i) ? 1.0 : 0.0) * s_.CoatCmaPercent[l] / scale[l]
                                : 0.0;
      else
        s_.SlotPercent[i] *= s_.CoatCmaPercent[l] / total;
    }
  }
}

// --- Totals of the slot formula.

void ManualSimulationCore::UpdateSlotFormulaTotals(int operation) {
  if (!SlotForm(coat_type())) return;
  auto filled = [&](int i) { return SlotFilled(i); };
  switch (operation) {
    case 0:
      // Every edition recounts the class totals with the coats': a class row left at its old
      // sum would show colorant the slots no longer hold.
      SumSlotClasses(s_.ClassPercent, s_.SlotFormulaPercent);
      s_.LayerPercent[0] = s_.LayerPercent[1] = 0.0;
      for (int i = 0; i < core::kSlotCount; ++i)
        if (filled(i)) s_.LayerPercent[s_.SlotFormulaLayer[i]] += s_.SlotFormulaPercent[i];
      s_.CoatCmaPercent[0] = s_.LayerPercent[0];
      s_.CoatCmaPercent[1] = s_.LayerPercent[1];
      break;
    case 1:
      FitSlotClass();
      break;
    case 2:
      FitSlotLayerTotals();
      break;
    default:
      break;
  }
}

bool ManualSimulationCore::SlotFilled(int i) const { return s_.SlotFormulaIds[i] != -1 && s_.SlotFormulaLayer[i] < 2; }

void ManualSimulationCore::SumSlotClasses(double (*target)[4], const double* amounts) {
  for (int l = 0; l < 2; ++l)
    for (int k = 0; k < 4; ++k) target[l][k] = 0.0;
  for (int i = 0; i < core::kSlotCount; ++i)
    if (SlotFilled(i) && s_.SlotFormulaClass[i] < 4)
      target[s_.SlotFormulaLayer[i]][s_.SlotFormulaClass[i]] += amounts[i];
}

// Where the edition fits by coat code, a class row takes the slots that code gives it:
// a one-layer build its lower layer, the two-layer build its lower layer's absorption
// and its upper layer's effect classes, a database code none.
bool ManualSimulationCore::SlotTakenByClassRow(int i) const {
  const int shown = std::clamp(s_.ShownCoat, 0, 1);
  const int ct = coat_type();
  if (!SlotFilled(i)) return false;
  if (!policy_.class_fit_by_code) return s_.SlotFormulaLayer[i] == shown;
  const int l = s_.SlotFormulaLayer[i], k = s_.SlotFormulaClass[i];
  if (ct == 108) return l == 0;
  if (ct == 109) return (l == 0 && k == 0) || (l == 1 && k >= 1 && k <= 3);
  return false;
}

// A class total changed: the slots the class row takes follow it, and the CMA totals the slots.
void ManualSimulationCore::FitSlotClass() {
  const int shown = std::clamp(s_.ShownCoat, 0, 1);
  auto filled = [&](int i) { return SlotFilled(i); };
  auto taken = [&](int i) { return SlotTakenByClassRow(i); };
  double sum[5] = {}, quantity[5] = {};
  int count[5] = {};
  for (int i = 0; i < core::kSlotCount; ++i) {
    if (!taken(i)) continue;
    const int k = std::min<int>(s_.SlotFormulaClass[i], 4);
    sum[k] += s_.SlotFormulaPercent[i];
    quantity[k] += s_.SlotFormulaQuantity[i];
    ++count[k];
  }
  const bool fit_percent = !(Quantity() && policy_.class_quantity_fit_always);
  for (int i = 0; i < core::kSlotCount; ++i) {
    if (!taken(i)) continue;
    const int k = s_.SlotFormulaClass[i];
    if (k < 4 && fit_percent) {
      if (sum[k] != 0.0)
        s_.SlotFormulaPercent[i] *= s_.ClassPercent[shown][k] / sum[k];
      else if (count[k] != 0)
        s_.SlotFormulaPercent[i] = s_.ClassPercent[shown][k] / count[k];
    }
  }
  // The CMA totals follow the fitted slots, so that the CMA rows never read colorant the
  // slots no longer hold.
  for (int l = 0; l < 2; ++l) {
    if (!policy_.class_fit_by_code && l != shown) continue;
    s_.LayerPercent[l] = 0.0;
    for (int i = 0; i < core::kSlotCount; ++i)
      if (filled(i) && s_.SlotFormulaLayer[i] == l) s_.LayerPercent[l] += s_.SlotFormulaPercent[i];
    s_.CoatCmaPercent[l] = s_.LayerPercent[l];
  }
  if (Quantity()) FitSlotClassQuantities(quantity, count);
}

// The quantity-mode side of a class change, over the class row's slots' quantities and counts
// before it.
void ManualSimulationCore::FitSlotClassQuantities(const double quantity[5], const int count[5]) {
  const int shown = std::clamp(s_.ShownCoat, 0, 1);
  auto taken = [&](int i) { return SlotTakenByClassRow(i); };
  double& k_total = s_.CoatQuantity[shown];
  k_total = s_.ClassQuantity[shown][0] + s_.ClassQuantity[shown][1] + s_.ClassQuantity[shown][2] +
            s_.ClassQuantity[shown][3] + s_.OtherQuantity[shown];
  for (int k = 0; k < 4; ++k)
    s_.ClassPercent[shown][k] = k_total != 0.0 ? s_.ClassQuantity[shown][k] / k_total * 100.0 : 0.0;
  // A changed class quantity is shared over its slots in their proportions, equally
  // when they hold nothing.
  if (s_.AddOnly == 0 || policy_.class_quantity_fit_always) {
    for (int i = 0; i < core::kSlotCount; ++i) {
      if (!taken(i) || s_.SlotFormulaClass[i] >= 4) continue;
      const int k = s_.SlotFormulaClass[i];
      if (quantity[k] != 0.0)
        s_.SlotFormulaQuantity[i] *= s_.ClassQuantity[shown][k] / quantity[k];
      else
        s_.SlotFormulaQuantity[i] = s_.ClassQuantity[shown][k] / count[k];
    }
  }
}

// A layer's CMA total changed: its slots follow it, and the class totals the slots.
void ManualSimulationCore::FitSlotLayerTotals() {
  auto filled = [&](int i) { return SlotFilled(i); };
  double total[2] = {0.0, 0.0};
  for (int i = 0; i < core::kSlotCount; ++i)
    if (filled(i)) total[s_.SlotFormulaLayer[i]] += s_.SlotFormulaPercent[i];
  const core::SlotFormula* start = nullptr;
  if (core::HistoryRecord* trial = TrialRecord(Trial()))
    start = &trial->Slots;
  else if (core::OutputRecord* output = Trial() == -1 ? OutputRecordOf(core::CurrentOutput) : nullptr)
    start = &output->Slots;
  // Only a layer whose sum fell to 0 is rebuilt from the starting formula; the other
  // keeps its edits and is scaled.
  for (int l = 0; l < 2; ++l) {
    if (total[l] == 0.0) {
      if (!start) continue;
      for (int i = 0; i < core::kSlotCount; ++i)
        if (start->Ids[i] != -1 && start->Layers[i] == l && s_.LayerPercentScale[l] != 0.0)
          s_.SlotFormulaPercent[i] = start->Amounts[i] * s_.LayerPercent[l] / s_.LayerPercentScale[l];
    } else {
      for (int i = 0; i < core::kSlotCount; ++i)
        if (filled(i) && s_.SlotFormulaLayer[i] == l) s_.SlotFormulaPercent[i] *= s_.LayerPercent[l] / total[l];
    }
  }
  // The class totals follow the rescaled slots, so that no class row reads colorant the
  // slots no longer hold.
  SumSlotClasses(s_.ClassPercent, s_.SlotFormulaPercent);
  if (Quantity() && s_.AddOnly == 0) SumSlotClasses(s_.ClassQuantity, s_.SlotFormulaQuantity);
}

// Each coat's percentages from its own quantities and Other, so that an upper coat is
// never measured against the lower coat's batch.
void ManualSimulationCore::ConvertSlotQuantities() {
  const int ct = coat_type();
  std::int32_t no_additives[core::kExtraMaterials];
  std::fill(std::begin(no_additives), std::end(no_additives), -1);
  double a[core::kExtraMaterials] = {}, b[core::kExtraMaterials] = {}, cc[core::kExtraMaterials] = {};
  double scratch[core::kGroupedSlots] = {};
  const int parts_three[2] = {1, 2}, parts_candy[2] = {3, 4}, parts_one[1] = {0};
  const int* parts = core::IsThreeCoat(ct) ? parts_three : core::IsCandy(ct) ? parts_candy : parts_one;
  const int coats = TwoLayers() ? 2 : 1;
  for (int l = 0; l < coats; ++l) {
    double total = 0.0, base_addition = 0.0;
    engine::ConvertLayerFormulaAmounts(
        s_.SlotIds, s_.SlotPercent, s_.SlotQuantity, scratch, s_.SlotIds + core::kMetallicSlot0,
        s_.SlotPercent + core::kMetallicSlot0, s_.SlotQuantity + core::kMetallicSlot0, scratch + core::kMetallicSlot0,
        s_.SlotIds + core::kPearlSlot0, s_.SlotPercent + core::kPearlSlot0, s_.SlotQuantity + core::kPearlSlot0,
        scratch + core::kPearlSlot0, s_.SlotIds + core::kFlopSlot0, s_.SlotPercent + core::kFlopSlot0,
        s_.SlotQuantity + core::kFlopSlot0, scratch + core::kFlopSlot0, no_additives, a, b, cc, s_.OtherQuantity[l],
        0.0, total, base_addition, engine::kAmountQuantitiesToPercent, parts[l]);
  }
}

// A slot quantity is read back into percent of its own layer's total and Other, so that
// the prediction follows quantity-mode edits; where only the lower layer is read back,
// the upper layer keeps the percentages it has.
void ManualSimulationCore::ConvertSlotFormulaQuantities() {
  std::int32_t no_additives[core::kExtraMaterials];
  std::fill(std::begin(no_additives), std::end(no_additives), -1);
  double a[core::kExtraMaterials] = {}, b[core::kExtraMaterials] = {}, c[core::kExtraMaterials] = {};
  double scratch[core::kSlotCount] = {};
  const int layers = policy_.slot_conversion_lower_only ? 1 : 2;
  for (int layer = 0; layer < layers; ++layer) {
    double total = 0.0, base_addition = 0.0;
    engine::ConvertSlotFormulaAmounts(s_.SlotFormulaIds, s_.SlotFormulaLayer, s_.SlotFormulaClass,
                                      s_.SlotFormulaPercent, s_.SlotFormulaQuantity, scratch, no_additives, a, b, c,
                                      s_.OtherQuantity[layer], 0.0, total, base_addition, layer,
                                      engine::kAmountQuantitiesToPercent);
  }
}

void ManualSimulationCore::ScaleLowerCoatForDump(double new_dump) {
  const double d0 = s_.DumpQuantity[0];
  const double t0 = s_.CoatQuantity[0];
  const double t1 = t0 + d0 - new_dump;
  s_.DumpQuantity[0] = new_dump;
  s_.CoatQuantity[0] = t1;
  if (t0 == 0.0) return;
  const double r = t1 / t0;
  // The lower coat's own slots: every slot of one coat, the base layer of a layered build.
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    if (CoatOfSlot(i) != 0) continue;
    s_.SlotQuantity[i] *= r;
    s_.BaseSlotQuantity[i] *= r;
  }
  for (int k = 0; k < 4; ++k) {
    s_.ClassQuantity[0][k] *= r;
    s_.BaseClassQuantity[0][k] *= r;
  }
  s_.OtherQuantity[0] *= r;
  s_.BaseCoatQuantity[0] *= r;
  s_.BaseOtherQuantity[0] *= r;
}

bool ManualSimulationCore::ClassHolds(int k) const {
  if (SlotForm(coat_type())) {
    for (int i = 0; i < core::kSlotCount; ++i)
      if (s_.SlotFormulaIds[i] != -1 && s_.SlotFormulaClass[i] == k) return true;
    return false;
  }
  for (int j = kGroupStart[k]; j < kGroupStart[k] + kGroupSize[k]; ++j)
    if (s_.SlotIds[j] != -1) return true;
  return false;
}

// A class total of the shown coat in percent; the four stop at 100 together.
void ManualSimulationCore::SetClassPercent(int k, double percent) {
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  s_.ClassPercent[c][k] = percent;
  double sum = s_.ClassPercent[c][0] + s_.ClassPercent[c][1] + s_.ClassPercent[c][2] + s_.ClassPercent[c][3];
  if (sum > 100.0) {
    for (double& v : s_.ClassPercent[c]) v *= 100.0 / sum;
    sum = 100.0;
  }
  if (!SlotForm(coat_type())) s_.LayerPercent[c] = s_.CoatCmaPercent[c] = sum;
}

// Percent edits become quantities of each coat's own batch before the quantities are read
// back, so that entering quantity mode keeps them.
void ManualSimulationCore::DeriveQuantitiesFromPercent() {
  const int ct = coat_type();
  const int coats = TwoLayers() ? 2 : 1;
  double colorants[2] = {0.0, 0.0};
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    if (SlotForm(ct)) {
      if (s_.SlotFormulaIds[i] == -1 || s_.SlotFormulaLayer[i] >= 2) continue;
      const int l = s_.SlotFormulaLayer[i];
      s_.SlotFormulaQuantity[i] = s_.CoatQuantity[l] * s_.SlotFormulaPercent[i] / 100.0;
      colorants[l] += s_.SlotFormulaQuantity[i];
    } else if (core::IsGroupedCoatType(ct)) {
      const int l = CoatOfSlot(i);
      if (l < 0 || s_.SlotIds[i] == -1) continue;
      s_.SlotQuantity[i] = s_.CoatQuantity[l] * s_.SlotPercent[i] / 100.0;
      colorants[l] += s_.SlotQuantity[i];
    }
  }
  for (int l = 0; l < coats; ++l) s_.OtherQuantity[l] = std::max(s_.CoatQuantity[l] - colorants[l], 0.0);
}

}  // namespace gui::simulation
