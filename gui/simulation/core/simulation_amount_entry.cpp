// Typed amounts and bars moved by hand: a row's entry into the working block, then its change
// routine.

#include <algorithm>
#include <cstdlib>

#include "core/data/tables/coat_layout.h"
#include "gui/simulation/core/core_support.h"
#include "gui/simulation/core/manual_simulation_core.h"
#include "platform/text/text.h"

namespace gui::simulation {

using core_support::Format;

namespace {

// The typed text as the 64-character work buffer holds it, read by the rule of typed numbers
// (the dialogs refuse any other text before it comes here; 0 for none).
double ReadNumber(const std::string& text) { return platform::text::ParseNumber(text.substr(0, 63)).value_or(0.0); }

// The value as "%7.3f" writes it and reads back, as the boxes store it.
float ThreeDecimals(double v) { return static_cast<float>(std::atof(Format(v).c_str())); }

// A grouped slot row's change routine: its group and index in the group.
constexpr int kRowGroup[kSlotRows] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
constexpr int kRowIndex[kSlotRows] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 0, 1, 2, 0, 1, 2};

}  // namespace

// --- Entry and bars moved by hand.

platform::ui::NumberRange ManualSimulationCore::TypedRange(int row) const {
  namespace ui = platform::ui;
  const bool upper = UpperCoatRows() && (row == kDumpRow || row == kThicknessRow);
  const int as = upper ? (row == kDumpRow ? kCmaRow : kOtherRow) : row;
  const bool amount = as < kSlotRows || (Quantity() && as >= kClassRow0 && as < kCmaRow) ||
                      (Quantity() && as == kOtherRow && policy_.typed_quantities) ||
                      (Quantity() && as == kCmaRow && policy_.typed_coat_total);
  return (amount ? ui::kAmountRange : ui::kAnyNumber).Chars(63).Shown("%7.3f", 63);
}

unsigned ManualSimulationCore::EnterAmount(int row, const std::string& text) {
  if (row < 0 || row >= kAmountRows) return 0;
  if (UpperCoatRows() && (row == kDumpRow || row == kThicknessRow)) return UpperCoatRow(row, true, text, 0);
  const int ct = coat_type();
  const bool slot_form = SlotForm(ct);
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  if (row < kSlotRows) return EnterSlotAmount(row, text);
  const double v = ReadNumber(text);
  if (row < kCmaRow) return EnterClassAmount(row, v);
  switch (row) {
    case kCmaRow:
    case kOtherRow:
      if (!Quantity()) {
        // The typed percentage itself, not the bar's 0.01 steps: leaving the box unchanged
        // must not move the coat's total.
        const double limited = std::clamp(v, 0.0, 100.0);
        return MoveBarTo(row, BarPosition(limited, 100.0), limited);
      }
      if ((row == kOtherRow && policy_.typed_quantities) || (row == kCmaRow && policy_.typed_coat_total)) {
        const double added = std::max(v, 0.0);  // as the bar's amount: the base is added there
        return MoveBarTo(row, BarPosition(added, s_.QuantityScale), added);
      }
      s_.FormulaOrigin = 0;
      // Each row runs as its own bar does, so that the change re-sets the other row's bar.
      if (slot_form) return ApplySlotAmountChange(2, row == kCmaRow ? 0 : 1);
      return ApplyAmountChange(row == kCmaRow ? 5 : 6, 0);
    case kDumpRow:
      if (Quantity() && policy_.typed_quantities) {
        const double dump = std::clamp(v, 0.0, 100.0);
        return MoveBarTo(row, BarPosition(dump, s_.QuantityScale), dump);
      }
      return MoveBar(row, BarPosition(std::clamp(v, 0.0, 100.0), 100.0));
    case kThicknessRow:
      s_.FormulaOrigin = 0;
      s_.CoatThickness[c] = ThreeDecimals(std::clamp(v, 0.0, 100.0));
      return ApplyAmountChange(8, 0);
    case kOrientationRow:
      s_.FormulaOrigin = 0;
      // Every edition takes the span its bar shows, the negative half included, rather than
      // the thickness box's 0 to 100.
      s_.CoatOrientation[c] = ThreeDecimals(std::clamp(v, -10.0, 10.0));
      return ApplyAmountChange(9, 0);
    default:
      return 0;
  }
}

unsigned ManualSimulationCore::EnterSlotAmount(int row, const std::string& text) {
  const int ct = coat_type();
  const bool slot_form = SlotForm(ct);
  const int i = slot_form ? row : core::AmountRowSlot(ct, row);
  if (i < 0 || (slot_form ? s_.SlotFormulaIds[i] : s_.SlotIds[i]) == -1) return kRepaintTexts;
  s_.FormulaOrigin = 0;
  // Nothing can be taken out of a can: amounts and additions stop at 0.
  const double v = std::max(ReadNumber(text), 0.0);
  double& p = slot_form ? s_.SlotFormulaPercent[i] : s_.SlotPercent[i];
  double& q = slot_form ? s_.SlotFormulaQuantity[i] : s_.SlotQuantity[i];
  const double b = slot_form ? s_.SlotFormulaBaseQuantity[i] : s_.BaseSlotQuantity[i];
  if (!Quantity()) {
    p = v;
    // The bar's own scale, the one its drag reads: a typed amount puts the bar where
    // dragging to that amount would, rather than one full scale for every row.
    SetBar(row, v, slot_form ? SlotBarScale(i) : GroupedBarScale(i));
  } else {
    q = Additions() ? v + b : v;
    SetBar(row, q - (Additions() ? b : 0.0), s_.QuantityScale);
  }
  return slot_form ? ApplySlotAmountChange(0, i) : ApplyAmountChange(kRowGroup[row], kRowIndex[row]);
}

unsigned ManualSimulationCore::EnterClassAmount(int row, double v) {
  const bool slot_form = SlotForm(coat_type());
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  const int k = row - kClassRow0;
  if (!ClassHolds(k)) return kRepaintTexts;
  s_.FormulaOrigin = 0;
  if (!Quantity()) {
    const double limited = std::clamp(v, 0.0, 100.0);
    bars_[row] = BarPosition(limited, 100.0);
    SetClassPercent(k, limited);
  } else {
    // As on the slot rows, nothing can be taken out of a can: a class amount stops at 0.
    const double added = std::max(v, 0.0);
    // The quantity scale that the class bar's drag and every refresh use, not the class's
    // starting quantity: the bar must not jump at the next change.
    bars_[row] = BarPosition(added, s_.QuantityScale);
    s_.ClassQuantity[c][k] = added + (Additions() ? s_.BaseClassQuantity[c][k] : 0.0);
  }
  // A slot formula balances its own totals: the grouped routine would balance a formula the
  // slot form does not use.
  return slot_form ? ApplySlotAmountChange(1, k) : ApplyAmountChange(4, k);
}

int ManualSimulationCore::BarEnd(int row) const {
  if (row < kSlotRows) return kSlotBarEnd;
  // The upper coat's Other in that row is a share in per cent x 100 like the lower Other: on
  // the thickness bar's 5000 its thumb would stop at 50 %, and a step from there would set a
  // larger rest back to 50 %.
  if (UpperCoatRows() && row == kThicknessRow) return kBarFullScale;
  return row == kThicknessRow ? kThicknessBarEnd : row == kOrientationRow ? kOrientationBarEnd : kBarFullScale;
}

unsigned ManualSimulationCore::MoveBar(int row, int position) { return MoveBarTo(row, position, std::nullopt); }

unsigned ManualSimulationCore::MoveBarTo(int row, int position, std::optional<double> value) {
  if (row < 0 || row >= kAmountRows) return 0;
  if (UpperCoatRows() && (row == kDumpRow || row == kThicknessRow)) return UpperCoatRow(row, false, {}, position);
  const int ct = coat_type();
  const bool slot_form = SlotForm(ct);
  if (!slot_form && !core::IsGroupedCoatType(ct)) return 0;
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  int p = std::clamp(position, 0, BarEnd(row));
  const double qs = s_.QuantityScale;
  const double amount = value && Quantity() ? *value : p * qs / kBarFullScale;
  const double percent = value && !Quantity() ? *value : p * 100.0 / kBarFullScale;

  if (row < kSlotRows) return MoveSlotBar(row, p, amount);
  if (row < kCmaRow) return MoveClassBar(row, p, amount);
  s_.FormulaOrigin = 0;
  switch (row) {
    case kCmaRow:
      return MoveCmaBar(p, amount, percent, value.has_value());
    case kOtherRow:
      return MoveOtherBar(p, amount, percent);
    case kDumpRow:
      return MoveDumpBar(p, amount);
    case kThicknessRow:
      // Predicted at once in either form: a slot formula's panels would otherwise show the old
      // thickness until some other change.
      bars_[row] = p;
      s_.CoatThickness[c] = static_cast<float>(p) / 100.0f;
      return ApplyAmountChange(8, 0);
    case kOrientationRow:
      bars_[row] = p;
      s_.CoatOrientation[c] = static_cast<float>(p - 1000) / 100.0f;
      return ApplyAmountChange(9, 0);
    default:
      return 0;
  }
}

// A slot row's bar: in percent mode its coat (a slot formula's layers) held to 100 %.
unsigned ManualSimulationCore::MoveSlotBar(int row, int p, double amount) {
  const int ct = coat_type();
  const bool slot_form = SlotForm(ct);
  const int i = slot_form ? row : core::AmountRowSlot(ct, row);
  if (!slot_form && s_.SlotIds[i] == -1) {
    bars_[row] = 0;
    return 0;
  }
  bars_[row] = p;
  s_.FormulaOrigin = 0;
  if (!slot_form) {
    if (!Quantity()) {
      s_.SlotPercent[i] = p * GroupedBarScale(i) / kBarFullScale;
      // The moved slot's own coat is held to 100 %: scaling the other coat of a layered
      // build would change amounts the colourist did not touch.
      const int coat = CoatOfSlot(i);
      double sum = 0.0;
      for (int j = 0; j < core::kGroupedSlots; ++j)
        if (CoatOfSlot(j) == coat) sum += s_.SlotPercent[j];
      if (sum > 100.0)
        for (int j = 0; j < core::kGroupedSlots; ++j)
          if (CoatOfSlot(j) == coat) s_.SlotPercent[j] *= 100.0 / sum;
    } else {
      s_.SlotQuantity[i] = amount + (Additions() ? s_.BaseSlotQuantity[i] : 0.0);
    }
    return ApplyAmountChange(kRowGroup[row], kRowIndex[row]);
  }
  if (!Quantity()) {
    s_.SlotFormulaPercent[i] = p * SlotBarScale(i) / kBarFullScale;
    for (int l = 0; l < 2; ++l) {
      double sum = 0.0;
      for (int j = 0; j < core::kSlotCount; ++j)
        if (s_.SlotFormulaIds[j] != -1 && s_.SlotFormulaLayer[j] == l) sum += s_.SlotFormulaPercent[j];
      if (sum > 100.0)
        for (int j = 0; j < core::kSlotCount; ++j)
          if (s_.SlotFormulaIds[j] != -1 && s_.SlotFormulaLayer[j] == l) s_.SlotFormulaPercent[j] *= 100.0 / sum;
    }
  } else if (std::any_of(std::begin(s_.SlotFormulaIds), std::end(s_.SlotFormulaIds),
                         [](std::int32_t id) { return id != -1; })) {
    // A formula without a colorant has no batch to share: its bars take no quantity.
    s_.SlotFormulaQuantity[i] = amount + (Additions() ? s_.SlotFormulaBaseQuantity[i] : 0.0);
  }
  // Every edition brings the totals after a slot bar into agreement, as after a typed slot:
  // a repaint alone would leave the layer and class totals at sums the slots no longer hold.
  return ApplySlotAmountChange(0, i);
}

unsigned ManualSimulationCore::MoveClassBar(int row, int p, double amount) {
  const int ct = coat_type();
  const bool slot_form = SlotForm(ct);
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  const int k = row - kClassRow0;
  // A slot formula's class without a colorant is held at 0 as the grouped one is: its total
  // would have no slot to share it, and in quantity mode it would swell the coat's quantity
  // (and the batch OK stores) by colorant that no slot holds.
  if (!ClassHolds(k)) {
    bars_[row] = 0;
    return 0;
  }
  bars_[row] = p;
  s_.FormulaOrigin = 0;
  if (!Quantity())
    SetClassPercent(k, p / 100.0);
  else
    s_.ClassQuantity[c][k] = amount + (Additions() ? s_.BaseClassQuantity[c][k] : 0.0);
  return slot_form ? ApplySlotAmountChange(1, k) : ApplyAmountChange(4, k);
}

unsigned ManualSimulationCore::MoveCmaBar(int p, double amount, double percent, bool exact) {
  const int ct = coat_type();
  const bool slot_form = SlotForm(ct);
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  bars_[kCmaRow] = p;
  if (!Quantity()) {
    s_.CoatCmaPercent[c] = percent;
    if (slot_form) s_.LayerPercent[c] = s_.CoatCmaPercent[c];
  } else if (!slot_form && !exact) {
    // A grouped coat's bar shows its colorants (their addition under Add Only), so moving
    // it sets them and the batch follows with the coat's Other; taking the position for
    // the batch would drop the colorants by the whole Other at the first step.
    double colorants = 0.0, base = 0.0;
    for (int k = 0; k < 4; ++k) colorants += s_.ClassQuantity[c][k], base += s_.BaseClassQuantity[c][k];
    const double wanted = amount + (Additions() ? base : 0.0);
    if (colorants > 0.0)
      for (int k = 0; k < 4; ++k) s_.ClassQuantity[c][k] *= wanted / colorants;
    double now = 0.0;
    for (int k = 0; k < 4; ++k) now += s_.ClassQuantity[c][k];
    s_.CoatQuantity[c] = now + s_.OtherQuantity[c];
  } else if (!(slot_form && policy_.slot_cma_quantity_inert)) {
    s_.CoatQuantity[c] = amount + (Additions() ? s_.BaseCoatQuantity[c] : 0.0);
  }
  return slot_form ? ApplySlotAmountChange(2, 0) : ApplyAmountChange(5, 0);
}

unsigned ManualSimulationCore::MoveOtherBar(int p, double amount, double percent) {
  const int ct = coat_type();
  const bool slot_form = SlotForm(ct);
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  bars_[kOtherRow] = p;
  if (!Quantity()) {
    s_.CoatCmaPercent[c] = 100.0 - percent;
    if (slot_form) s_.LayerPercent[c] = s_.CoatCmaPercent[c];
  } else {
    s_.OtherQuantity[c] = amount + (Additions() ? s_.BaseOtherQuantity[c] : 0.0);
    for (int l = 0; l < 2; ++l)
      s_.CoatQuantity[l] = s_.ClassQuantity[l][0] + s_.ClassQuantity[l][1] + s_.ClassQuantity[l][2] +
                           s_.ClassQuantity[l][3] + s_.OtherQuantity[l];
  }
  return slot_form ? ApplySlotAmountChange(2, 1) : ApplyAmountChange(6, 0);
}

unsigned ManualSimulationCore::MoveDumpBar(int p, double amount) {
  const int ct = coat_type();
  const bool slot_form = SlotForm(ct);
  const int c = std::clamp(s_.ShownCoat, 0, 1);
  const double qs = s_.QuantityScale;
  // Percent mode dumps nothing, and the rescale that follows a dump would read the
  // percentages back from quantities the percent edits never reached: the bar returns to
  // 0 and the formula stays. A dump never takes the whole batch, or nothing would be left
  // to scale the formula back from.
  if (!Quantity()) {
    bars_[kDumpRow] = 0;
    return kRepaintTexts | kRepaintLamps;
  }
  const double dump = amount;
  const int coat = slot_form ? c : 0;
  if (dump > 0.0 && dump >= s_.CoatQuantity[coat] + s_.DumpQuantity[coat]) {
    bars_[kDumpRow] = BarPosition(s_.DumpQuantity[coat], qs);
    return kRepaintTexts;
  }
  bars_[kDumpRow] = p;
  if (!slot_form) {
    ScaleLowerCoatForDump(dump);
    return ApplyAmountChange(7, 0);
  }
  const double t0 = s_.CoatQuantity[c];
  if (t0 != 0.0) {
    const double t1 = t0 + s_.DumpQuantity[c] - dump;
    const double r = t1 / t0;
    s_.CoatQuantity[c] = t1;
    s_.OtherQuantity[c] *= r;
    for (int j = 0; j < core::kSlotCount; ++j)
      if (s_.SlotFormulaIds[j] != -1 && s_.SlotFormulaLayer[j] == c) s_.SlotFormulaQuantity[j] *= r;
  }
  s_.DumpQuantity[c] = dump;
  // The panels follow the dump at once, as after the grouped form's: left for the next
  // change, they would show a batch the layer no longer holds.
  return ApplySlotAmountChange(2, 2);
}

// Row 21 is the upper coat's CMA total, row 22 its Other: the change runs as the CMA or
// Other row of the upper coat, and the lower coat keeps its own class and coat bars. Both
// rows read and show quantities on the lower coat's quantity scale, the one the refresh
// places them with: an upper scale of their own would make a bar jump at the next refresh.
// Each coat's rows fit that coat with its own totals. Fitting one coat, the effect coat, with
// the first coat's totals from every row would leave a candy formula's upper rows without
// effect and would rescale a three-coat formula's upper coat from its lower coat's total; so
// the quantity fits keep the upper coat's figures too.
unsigned ManualSimulationCore::UpperCoatRow(int row, bool typed, const std::string& text, int position) {
  const int as = row == kDumpRow ? kCmaRow : kOtherRow;
  const std::array<int, kAmountRows> kept = bars_;
  s_.ShownCoat = 1;
  const unsigned repaint = typed ? EnterAmount(as, text) : MoveBar(as, position);
  const int own = bars_[as];
  s_.ShownCoat = 0;
  for (int r = kClassRow0; r <= kOtherRow; ++r) bars_[r] = kept[r];
  SetUpperCoatBars();
  // A dragged bar stays where the hand left it, a typed percentage where its value puts it;
  // only its twin follows the totals.
  if (policy_.lean_bar_refresh && (!typed || !Quantity())) bars_[row] = own;
  return repaint;
}

}  // namespace gui::simulation
