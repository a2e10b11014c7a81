#pragma once
// CZQBaseCheck2 (dialog 301 "Base Data Check"): the colorant under check mixed with a partner
// over a calibration substrate, at one band and geometry (appearance/mixed_reflectance.h),
// with the substrate, partner, scale and 3D view controls.

#include <memory>

#include "gui/appearance/view_host.h"
#include "platform/ui/dialog.h"

namespace gui::appearance {

inline constexpr int kAngleCheckDialogId = 301;

namespace check {
inline constexpr int kGraph = 1387, kFlake = 1455;
inline constexpr int kGraphButtons[10] = {1463, 1464, 1465, 1466, 1467, 1468, 1478, 1480, 1482, 1484};
inline constexpr int kGraphLamps[10] = {1469, 1470, 1471, 1472, 1473, 1474, 1479, 1481, 1483, 1485};
inline constexpr int kScaleLamp = 1477, kWhiteLamp = 1800, kBlackLamp = 1801;
inline constexpr int kUp = 1793, kNt = 1794, kDown = 1795, kAuto = 1796;
inline constexpr int kWhite = 1475, kBlack = 1476;
inline constexpr int kType = 1804, kHiddenCombo = 1805, kPartnerNext = 1820, kPartnerPrevious = 1821;
inline constexpr int kWavelengthBar = 1056, kAngleBar = 1057, kWavelengthText = 1822, kAngleText = 1823;
inline constexpr int kTri = 1052, kAb = 1053, kLa = 1054, kLb = 1055;
inline constexpr int kViewH = 1050, kViewV = 1051, kMagnify = 1058;
inline constexpr int kToCg = 1035, kShader = 1036;
}  // namespace check

// Where the mouse reaches the graph: the picture's client rectangle moved by this offset.
inline constexpr platform::ui::Point kAngleCheckHitOffset{12, 12};

class CZQBaseCheck2 : public platform::ui::Dialog {
 public:
  explicit CZQBaseCheck2(platform::ui::Window parent = {});
  ~CZQBaseCheck2() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void PaintGraph();
  void PaintLamps();
  void PaintFlakePreview();
  void PaintMixedReflectanceGraph();
  void PaintSpectralPassFailGraph();
  void PaintIlluminantSurfaceGraph();
  void PaintIlluminantHemisphereGraph();
  void PaintIlluminantMapGraph();

  void OnGraphButton(int id);
  void OnScaleUp();
  void OnScaleNt();
  void OnScaleDown();
  void OnScaleAuto();
  void OnSubstrateWhite();
  void OnSubstrateBlack();
  void OnTypeChange();
  void OnPartnerNext();
  void OnPartnerPrevious();
  void OnToCg();
  void OnViewTri();
  void OnViewAb();
  void OnViewLa();
  void OnViewLb();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window sender, const platform::ui::CopyData& data);
  std::intptr_t OnViewSettingsChanged(std::uintptr_t wparam, std::intptr_t lparam);
  void OnDestroy();

  graphs::C3DSettingDialog* popup() const { return view_.popup(); }
  const ViewHost& view() const { return view_; }
  // On the graph (the offset rectangle) while a kind with a 3D view (0..3, 5) is shown.
  bool OverGraph(platform::ui::Point pt) const;

 private:
  void Preset(int button);
  void ScaleRepaint();
  std::string wavelength_text_, angle_text_;
  ViewHost view_;
};

}  // namespace gui::appearance
