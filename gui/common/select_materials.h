#pragma once
// CSelectMaterials (dialog 351 "Sel"): the small pop-up that asks which colorant class a formula
// slot is to take before a colorant is picked for it. It opens with its top-left corner at the
// mouse pointer and ends at the first click with 100 + the class (Absorption, Metallic, Pearl,
// Flop CTRL.); Enter, Esc and the close box end it with an answer outside 100..103.

#include "platform/ui/dialog.h"

namespace gui {

inline constexpr int kSelectMaterialsDialogId = 351;
inline constexpr int kClassChoiceBase = 100;  // ClassChoiceResult = 100 + ColorantCategory index
inline constexpr int kAbsorptionChoiceId = 2565;
inline constexpr int kMetallicChoiceId = 2566;
inline constexpr int kPearlChoiceId = 2567;
inline constexpr int kFlopControlChoiceId = 2568;

class CSelectMaterials : public platform::ui::Dialog {
 public:
  explicit CSelectMaterials(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  bool PreTranslateMessage(platform::ui::Msg& msg) override;
  void OnAbsorption();
  void OnMetallic();
  void OnPearl();
  void OnFlopControl();
  const platform::ui::MessageMap* GetMessageMap() const override;
};

// Runs the chooser: the chosen class 0..3, or -1 when none was chosen (the caller then gives up
// the whole slot edit).
int AskColorantClass();

}  // namespace gui
