// The change routines: a change's totals, then the bars it did not originate, then one prediction.

#include <algorithm>

#include "gui/simulation/core/core_support.h"
#include "gui/simulation/core/manual_simulation_core.h"

namespace gui::simulation {

using core_support::EmptyControlRange;

// --- Change routines.

unsigned ManualSimulationCore::ApplyAmountChange(int group, int index) {
  if (group < 0 || group > 9) return 0;
  if (group <= 3 && Quantity()) ConvertSlotQuantities();
  static constexpr int kOperation[8] = {0, 0, 0, 0, 1, 2, 3, 4};
  if (group <= 7) UpdateFormulaTotals(kOperation[group]);
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  const bool lean = policy_.lean_bar_refresh;
  switch (group) {
    case 0:
    case 1:
    case 2:
    case 3:
      SetClassBars(-1);
      if (lean) break;
      SetCmaBar();
      SetOtherBar(group);
      break;
    case 4:
      SetSlotBars();
      SetClassBars(index);
      if (lean) break;
      SetCmaBar();
      SetOtherBar(group);
      break;
    case 5:
      SetSlotBars();
      SetClassBars(-1);
      SetOtherBar(group);
      break;
    case 6:
      SetSlotBars();
      SetClassBars(-1);
      SetCmaBar();
      break;
    case 7:
      SetSlotBars();
      SetClassBars(-1);
      // The dump scaled the colorants, which the CMA bar shows (as its text does) and which
      // moving it sets.
      if (Quantity()) SetCmaBar();
      break;
    case 8:
      bars_[kThicknessRow] = BarPositionAt(s_.CoatThickness[c] * 100.0, kThicknessBarEnd);
      break;
    case 9:
      bars_[kOrientationRow] = BarPositionAt(s_.CoatOrientation[c] * 100.0 + 1000.0, kOrientationBarEnd);
      break;
    default:
      break;
  }
  // Under the lean table the upper coat's rows move only with an upper-coat change, which
  // sets them itself.
  if (!lean) SetUpperCoatBars();
  Recompute();
  return kRepaintAll;
}

unsigned ManualSimulationCore::ApplySlotAmountChange(int kind, int index) {
  if (kind == 0 && Quantity()) ConvertSlotFormulaQuantities();
  const bool other_row = kind == 2 && index == 1;
  // Also in quantity mode: a slot formula's CMA total is the sum of its slots wherever it is
  // shown or stored, and Other leaves the slots' percentages; a total read from the quantities
  // would disagree with them.
  if (!(other_row && policy_.slot_other_balances_nothing)) UpdateSlotFormulaTotals(kind);
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  const bool lean = policy_.lean_bar_refresh;
  // The lean table: a slot edit re-sets the class bars alone, a class total the slots and
  // the other classes, a CMA, Other or Dump change the slots, the classes and the one coat
  // row it leaves stale.
  const bool slot_bars = !lean || kind != 0;
  for (int i = 0; i < core::kSlotCount && slot_bars; ++i) {
    if (s_.SlotFormulaIds[i] == -1 || (s_.SlotFormulaLayer[i] != c && !policy_.slot_bars_by_layer)) continue;
    if (!Quantity())
      SetBar(i, s_.SlotFormulaPercent[i], SlotBarScale(i));
    else
      SetBar(i, s_.SlotFormulaQuantity[i] - (Additions() ? s_.SlotFormulaBaseQuantity[i] : 0.0), s_.QuantityScale);
  }
  if (lean)
    SetClassBars(kind == 1 ? index : -1);
  else if (kind == 0 || kind == 2)
    SetClassBars(-1);
  // A CMA change moves the Other bar and an Other change the CMA bar, as in the grouped
  // form, so that neither is left where the value before the change put it.
  const bool cma_bar = lean ? kind == 2 && (index == 1 || (index == 2 && Quantity()))
                            : kind == 0 || kind == 1 || (kind == 2 && index == 1);
  const bool other_bar = lean ? kind == 2 && index == 0 : kind == 0 || kind == 1 || (kind == 2 && index == 0);
  SetSlotCoatBars(cma_bar, other_bar, index);
  if (!lean) SetUpperCoatBars();
  if (policy_.slot_refresh_empties_control_range) EmptyControlRange();
  Recompute();
  return kRepaintAll;
}

// The CMA and Other bars of a slot formula's change, those the change asks for; `index` 2 is a
// dump.
void ManualSimulationCore::SetSlotCoatBars(bool cma_bar, bool other_bar, int index) {
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  const bool lean = policy_.lean_bar_refresh;
  const double sum = s_.ClassQuantity[c][0] + s_.ClassQuantity[c][1] + s_.ClassQuantity[c][2] + s_.ClassQuantity[c][3];
  if (lean && !(index == 2 && Quantity())) {
    // The lean table's CMA and Other bars read what the colorants hold, as the grouped form's
    // do: an Other that balances nothing leaves the CMA bar where the slots put it, and the
    // quantity-mode CMA bar shows the colorants its text shows, not the batch with its Other.
    const double gp = SlotLayerPercent(c);
    const double gb = s_.BaseClassQuantity[c][0] + s_.BaseClassQuantity[c][1] + s_.BaseClassQuantity[c][2] +
                      s_.BaseClassQuantity[c][3];
    const double t = s_.CoatQuantity[c], tb = s_.BaseCoatQuantity[c];
    if (!Quantity()) {
      if (cma_bar) SetBar(kCmaRow, gp, 100.0);
      if (other_bar) SetBar(kOtherRow, 100.0 - gp, 100.0);
    } else {
      if (cma_bar) SetBar(kCmaRow, sum - (Additions() ? gb : 0.0), s_.QuantityScale);
      if (other_bar) SetBar(kOtherRow, (t - sum) - (Additions() ? tb - gb : 0.0), s_.QuantityScale);
    }
  } else if (!Quantity()) {
    if (cma_bar) SetBar(kCmaRow, s_.LayerPercent[c], 100.0);
    if (other_bar) SetBar(kOtherRow, 100.0 - s_.LayerPercent[c], 100.0);
  } else if (!Additions()) {
    if (cma_bar) SetBar(kCmaRow, s_.CoatQuantity[c], s_.QuantityScale);
    if (other_bar) SetBar(kOtherRow, s_.CoatQuantity[c] - sum, s_.QuantityScale);
  } else {
    if (cma_bar) SetBar(kCmaRow, s_.CoatQuantity[c] - s_.BaseCoatQuantity[c], s_.QuantityScale);
    if (other_bar) SetBar(kOtherRow, s_.OtherQuantity[c] - s_.BaseOtherQuantity[c], s_.QuantityScale);
  }
}

}  // namespace gui::simulation
