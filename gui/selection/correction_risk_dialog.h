#pragma once
// CZQRISK, dialog 186 "Correction Risk": for the formula being simulated, how far half a
// percent too much or too little of each colorant moves its colour, as risk maps over three
// difference planes at the first five geometries, with the formula's and the last trial's
// colours. The manual simulation fills core::RiskFormula and runs it; nothing is read back.

#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::selection {

inline constexpr int kRiskDialogId = 186;
inline constexpr int kRiskPicture = 1798;

// Draws the fifteen panels from core::RiskDifferences, RiskMaps and RiskScale into `dc` over a
// client area of `width` x `height` pixels.
void DrawRiskPanels(platform::gfx::Canvas& dc, int width, int height);

class CZQRISK : public platform::ui::Dialog {
 public:
  explicit CZQRISK(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnPaint();

 private:
  // The panels change only when the dialog opens: they are drawn once and copied at each paint.
  platform::gfx::Image panels_;
};

}  // namespace gui::selection
