// The amount bars, each placed on the scale its moves are read back with, and the upper coat's
// rows of an edition without a shown coat.

#include <algorithm>

#include "core/data/tables/coat_layout.h"
#include "gui/simulation/core/manual_simulation_core.h"

namespace gui::simulation {

// --- Bars.

// Every bar is set on the scale its moves are read back with (the capped percent scale, the
// whole class total), at the opening as after each change, so a bar touched first does not
// jump.
void ManualSimulationCore::SetSlotBars() {
  const int ct = coat_type();
  for (int row = 0; row < kSlotRows; ++row) {
    const int i = SlotForm(ct) ? row : core::AmountRowSlot(ct, row);
    if (i < 0) continue;
    const double p = SlotForm(ct) ? s_.SlotFormulaPercent[i] : s_.SlotPercent[i];
    const double q = SlotForm(ct) ? s_.SlotFormulaQuantity[i] : s_.SlotQuantity[i];
    const double b = SlotForm(ct) ? s_.SlotFormulaBaseQuantity[i] : s_.BaseSlotQuantity[i];
    if (!Quantity())
      SetBar(row, p, SlotForm(ct) ? SlotBarScale(i) : GroupedBarScale(i));
    else
      SetBar(row, Additions() ? q - b : q, s_.QuantityScale);
  }
}

void ManualSimulationCore::SetClassBars(int skip_class, bool empty_hidden) {
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  const bool shown = ClassBarsShown();
  for (int k = 0; k < 4; ++k) {
    if (k == skip_class) continue;
    if (!shown) {
      if (empty_hidden) bars_[kClassRow0 + k] = 0;
    } else if (!Quantity())
      bars_[kClassRow0 + k] = BarPositionAt(s_.ClassPercent[c][k] * 100.0, kBarFullScale);
    else
      SetBar(kClassRow0 + k, s_.ClassQuantity[c][k] - (Additions() ? s_.BaseClassQuantity[c][k] : 0.0),
             s_.QuantityScale);
  }
}

void ManualSimulationCore::SetCmaBar() {
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  const double(&classes)[4] = Quantity() ? s_.ClassQuantity[c] : s_.ClassPercent[c];
  const double sum = classes[0] + classes[1] + classes[2] + classes[3];
  const double& base = s_.BaseClassQuantity[c][0];
  const double base_sum = base + s_.BaseClassQuantity[c][1] + s_.BaseClassQuantity[c][2] + s_.BaseClassQuantity[c][3];
  if (!Quantity())
    SetBar(kCmaRow, sum, 100.0);
  else
    SetBar(kCmaRow, sum - (Additions() ? base_sum : 0.0), s_.QuantityScale);
}

void ManualSimulationCore::SetOtherBar(int group) {
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  const double(&classes)[4] = Quantity() ? s_.ClassQuantity[c] : s_.ClassPercent[c];
  const double sum = classes[0] + classes[1] + classes[2] + classes[3];
  const double base_sum =
      s_.BaseClassQuantity[c][0] + s_.BaseClassQuantity[c][1] + s_.BaseClassQuantity[c][2] + s_.BaseClassQuantity[c][3];
  // In quantity mode the bar is the coat's rest at its current total, at opening as at every
  // refresh: the upper coat's total at opening is never recorded, so a bar measured from it
  // would sit at 0 whatever the coat holds.
  if (!Quantity())
    SetBar(kOtherRow, 100.0 - sum, 100.0);
  else if (!Additions())
    SetBar(kOtherRow, s_.CoatQuantity[c] - sum, s_.QuantityScale);
  else if (group == 5)
    SetBar(kOtherRow, (s_.CoatQuantity[c] - sum) - (s_.BaseCoatQuantity[c] - base_sum), s_.QuantityScale);
  else
    SetBar(kOtherRow, s_.OtherQuantity[c] - s_.BaseOtherQuantity[c], s_.QuantityScale);
}

void ManualSimulationCore::InitAmountBars() {
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  SetSlotBars();
  SetClassBars(-1, true);
  // A layered grouped formula whose class rows address no one coat opens them on the lower
  // coat's quantities; in percent mode its group sums are 0 (they are the one-coat types'),
  // which puts the CMA total at 0 and Other at 100 %.
  const bool layered_grouped = !ClassBarsShown() && !SlotForm(coat_type());
  if (layered_grouped && Quantity())
    for (int k = 0; k < 4; ++k)
      SetBar(kClassRow0 + k, s_.ClassQuantity[0][k] - (Additions() ? s_.BaseClassQuantity[0][k] : 0.0),
             s_.QuantityScale);
  if (layered_grouped && !Quantity()) {
    SetBar(kCmaRow, 0.0, 100.0);
    SetBar(kOtherRow, 100.0, 100.0);
  } else if (SlotForm(coat_type())) {
    if (!Quantity()) {
      SetBar(kCmaRow, s_.LayerPercent[c], 100.0);
      SetBar(kOtherRow, 100.0 - s_.LayerPercent[c], 100.0);
    } else if (policy_.slot_cma_quantity_inert && !Additions()) {
      SetBar(kCmaRow, s_.ClassQuantity[c][0] + s_.ClassQuantity[c][1] + s_.ClassQuantity[c][2] + s_.ClassQuantity[c][3],
             s_.QuantityScale);
      SetBar(kOtherRow, s_.OtherQuantity[c], s_.QuantityScale);
    } else {
      SetBar(kCmaRow, s_.CoatQuantity[c] - (Additions() ? s_.BaseCoatQuantity[c] : 0.0), s_.QuantityScale);
      SetBar(kOtherRow, s_.OtherQuantity[c] - (Additions() ? s_.BaseOtherQuantity[c] : 0.0), s_.QuantityScale);
    }
  } else {
    SetCmaBar();
    SetOtherBar(0);
  }
  bars_[kDumpRow] = 0;
  bars_[kThicknessRow] = BarPositionAt(s_.CoatThickness[c] * 100.0, kThicknessBarEnd);
  bars_[kOrientationRow] = BarPositionAt(s_.CoatOrientation[c] * 100.0 + 1000.0, kOrientationBarEnd);
  SetUpperCoatBars();
}

// --- The upper coat's rows of an edition without a shown coat.

bool ManualSimulationCore::UpperCoatRows() const {
  return policy_.upper_coat_rows && (TwoLayers() || SlotForm(coat_type()));
}

// The opening places rows 21 and 22 here as well, where the upper coat's changes put them:
// a bar opened at 0 or at the film thickness would jump at the first change.
void ManualSimulationCore::SetUpperCoatBars() {
  if (!UpperCoatRows()) return;
  const int shown = s_.ShownCoat;
  const int lower_cma = bars_[kCmaRow], lower_other = bars_[kOtherRow];
  s_.ShownCoat = 1;
  if (!Quantity()) {
    // A slot formula's upper CMA bar reads what its slots hold, which an upper Other leaves.
    const double cma = SlotForm(coat_type()) && policy_.lean_bar_refresh ? SlotLayerPercent(1)
                       : SlotForm(coat_type())                           ? s_.LayerPercent[1]
                                                                         : s_.CoatCmaPercent[1];
    SetBar(kCmaRow, cma, 100.0);
    SetBar(kOtherRow, 100.0 - cma, 100.0);
  } else {
    // Both forms: the colorants without the Other, as the row's text reads.
    SetCmaBar();
    SetOtherBar(0);
  }
  s_.ShownCoat = shown;
  bars_[kDumpRow] = bars_[kCmaRow];
  bars_[kThicknessRow] = bars_[kOtherRow];
  bars_[kCmaRow] = lower_cma;
  bars_[kOtherRow] = lower_other;
}

}  // namespace gui::simulation
