// The 24 amount texts in the active mode.

#include <algorithm>

#include "core/data/tables/coat_layout.h"
#include "gui/simulation/core/core_support.h"
#include "gui/simulation/core/manual_simulation_core.h"

namespace gui::simulation {

using core_support::Format;

// --- Amount texts.

bool ManualSimulationCore::AmountModesInRange() const {
  return s_.AmountMode == 0 || (s_.AmountMode == 1 && (s_.AddOnly == 0 || s_.AddOnly == 1));
}

bool ManualSimulationCore::HasAmountRows() const {
  const int ct = coat_type();
  return SlotForm(ct) || core::IsGroupedCoatType(ct);
}

std::array<std::string, kAmountRows> ManualSimulationCore::AmountTexts() const {
  std::array<std::string, kAmountRows> texts;
  const int ct = coat_type();
  const bool slot_form = SlotForm(ct);
  if (!slot_form && !core::IsGroupedCoatType(ct)) return texts;
  // The mode words and the shown coat only ever hold 0 or 1; should one hold another value, the
  // boxes read as percent and the coat stays in range instead of keeping texts of another state
  // (the cost simulation asks AmountModesInRange first and then writes none).
  const bool percent = !Quantity() || policy_.texts_in_percent;
  for (int row = 0; row < kSlotRows; ++row) {
    const int i = slot_form ? row : core::AmountRowSlot(ct, row);
    const double p = slot_form ? s_.SlotFormulaPercent[i] : s_.SlotPercent[i];
    const double q = slot_form ? s_.SlotFormulaQuantity[i] : s_.SlotQuantity[i];
    const double b = slot_form ? s_.SlotFormulaBaseQuantity[i] : s_.BaseSlotQuantity[i];
    texts[row] = Format(percent ? p : Additions() ? q - b : q);
  }
  const int shown = std::clamp(s_.ShownCoat, 0, 1);
  auto coat_texts = [&](int c, int class_row0, int cma_row, int other_row) {
    double shown_sum = 0.0;
    for (int k = 0; k < 4; ++k) {
      // A class the coat cannot hold reads 0.
      const bool held = slot_form || !TwoLayers() || !core::CoatLayoutOf(ct).layer[c].kinds[k].Empty();
      const double v = !held     ? 0.0
                       : percent ? s_.ClassPercent[c][k]
                                 : s_.ClassQuantity[c][k] - (Additions() ? s_.BaseClassQuantity[c][k] : 0.0);
      shown_sum += v;
      if (class_row0 >= 0) texts[class_row0 + k] = Format(v);
    }
    // Under Add Only the CMA row reads the colorants' addition, as its bar, which moving sets,
    // unless the edition shows a grouped coat's whole addition there, the Other's included.
    const bool whole_coat = Additions() && !percent && !slot_form && policy_.cma_addition_whole_coat;
    texts[cma_row] = Format(percent      ? s_.CoatCmaPercent[c]
                            : whole_coat ? s_.CoatQuantity[c] - s_.BaseCoatQuantity[c]
                                         : shown_sum);
    texts[other_row] = Format(percent       ? 100.0 - s_.CoatCmaPercent[c]
                              : Additions() ? s_.OtherQuantity[c] - s_.BaseOtherQuantity[c]
                                            : s_.OtherQuantity[c]);
  };
  if (UpperCoatRows()) {
    coat_texts(0, kClassRow0, kCmaRow, kOtherRow);
    coat_texts(1, -1, kDumpRow, kThicknessRow);
    return texts;
  }
  const int c = !slot_form && !TwoLayers() ? 0 : shown;
  coat_texts(c, kClassRow0, kCmaRow, kOtherRow);
  texts[kDumpRow] = Format(s_.DumpQuantity[c]);
  texts[kThicknessRow] = Format(s_.CoatThickness[policy_.one_coat_thickness_text ? c : shown]);
  texts[kOrientationRow] = Format(s_.CoatOrientation[shown]);
  return texts;
}

}  // namespace gui::simulation
