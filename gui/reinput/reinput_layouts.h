#pragma once
// What the Re-Input dialog's forms, faces and sheets share: the rows' colorant groups, and the
// layouts the dialog takes by its variant.

#include "core/data/formula_types.h"
#include "gui/reinput/reinput_dialog.h"
#include "platform/ui/dialog.h"

namespace gui::reinput {

inline constexpr int kGroupFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
inline constexpr int kGroupRows[4] = {6, 3, 3, 3};
inline constexpr const char* kDigits[6] = {"1", "2", "3", "4", "5", "6"};

inline int GroupOf(int row) {
  for (int g = 3; g >= 0; --g)
    if (row >= kGroupFirst[g]) return g;
  return 0;
}

// The standard forms (reinput_forms.cpp): the template of each dialog id, and the sheets of
// the layered forms.
const platform::ui::DialogTemplate& TemplateOf(int dialog_id);
extern const LayerSheet kThreeLayerSheet;
extern const LayerSheet kCandyLayerSheet;

// The eight-language edition's picture faces (reinput_faces.cpp).
extern const ReinputFace kEditionFace;
extern const ReinputFace kThreeCoatFace;
extern const ReinputFace kSlotFace;

}  // namespace gui::reinput
