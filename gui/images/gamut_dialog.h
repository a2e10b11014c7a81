#pragma once
// CZQGamut (dialog 339 "Gamut Simulation"): the colours three absorption pigments and one
// metallic or pearl pigment reach, as the faces of their mixing tetrahedron in a turnable
// CIELAB view per measuring geometry, with the work's target, an L* cursor with the gamut's
// outline at that lightness and a legend of the chosen pigments.

#include "core/data/state/gamut_state.h"
#include "gui/images/gamut_calculation.h"
#include "gui/images/open.h"
#include "gui/images/viewer_dialog.h"
#include "platform/ui/dialog.h"

namespace gui::images {

inline constexpr int kGamutDialogId = 339;
inline constexpr int kGamutPlot = 1723, kGamutLegend = 1724;
inline constexpr int kGamutLightnessBar = 1056, kGamutAngleBar = 1057, kGamutBackground = 1602;

// The coating a work's coat type lights: -1 keeps the previous one.
int GamutCoatingOf(int coat_type);
// 1 for the instruments whose stored geometries begin one later.
int GamutGeometryOffset(int instrument_model);
// Full amounts of the selection from the colorants' calibration levels and contents ratios.
GamutAmounts GamutAmountsOf(const core::GamutSelection& selection);

class CZQGamut : public ViewerDialog {
 public:
  explicit CZQGamut(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override;  // Calculation (also Enter)

  void CalculateGamut();
  void RedrawPlot();
  void PaintPlot();
  void PaintLegend();
  void PaintIndicators();
  void LabelAngleButtons();
  void ChoosePigment(int kind, int slot);

 private:
  void OnPaint();
  void OnClear();
  void OnPigment(int id);
  void OnDisplayToggle(int id);
  void OnAngleToggle(int id);
  void OnFaceToggle(int id);
  void OnCoating(int id);
  void OnBackground();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar) { view_.HScroll(code, pos, bar); }
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void TargetColours();
};

}  // namespace gui::images
