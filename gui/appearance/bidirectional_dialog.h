#pragma once
// CZQSimulate6 (dialog 182 "Simulation"): the bidirectional display of goniometric appearance
// data. For an illuminant angle it shows the spectrum the goniometric model gives for every
// viewing direction of the hemisphere, as a colour quantity or a band's reflectance on a
// radial surface, as a log-reflectance relief, a colour dome, a flat colour map and a total
// image with the curved panel; or the goniometer's calibration coefficients the same way.

#include <memory>
#include <string>

#include "appearance/bidirectional_model.h"
#include "appearance/geometry_cells.h"
#include "gui/appearance/illuminant_painters.h"
#include "gui/appearance/open.h"
#include "gui/appearance/view_host.h"
#include "platform/ui/dialog.h"

namespace gui::appearance {

inline constexpr int kBidirectionalDialogId = 182;

namespace bidi {
inline constexpr int kGraph = 1387, kFlake = 1455;
inline constexpr int kViewButtons[6] = {1463, 1464, 1465, 1466, 1467, 1468};
inline constexpr int kViewMarks[6] = {1469, 1470, 1471, 1472, 1473, 1474};
inline constexpr int kAutoMark = 1477, kCalibration = 1478, kCalibrationMark = 1479;
inline constexpr int kRoleButtons[2] = {1475, 1476}, kRoleMarks[2] = {1800, 1801};
inline constexpr int kSelectorBar = 1056, kSelectorText = 1822, kIlluminantBar = 1057, kIlluminantText = 1823;
inline constexpr int kType = 1804, kPhai = 1805, kNextCell = 1820, kPreviousCell = 1821;
inline constexpr int kUp = 1793, kNt = 1794, kDown = 1795, kAuto = 1796, kToCg = 1035, kShader = 1036;
inline constexpr int kTri = 1052, kAb = 1053, kLa = 1054, kLb = 1055;
inline constexpr int kViewH = 1050, kViewV = 1051, kMagnify = 1058;
}  // namespace bidi

// The graph's scale index for the largest value m: modes 0 and 1 the first j of 0..18 with
// step[j] <= m <= step[j + 1] (j + 1), else 19; stored in mode 0, and in mode 1 when
// `automatic_stores` (the relief) or when m is past the table; mode 2 the stored index held to
// 1..19.
int Sim6ScaleIndexFor(double m, bool automatic_stores = false);

// The cells of the imported appearance rows (two cell axes, the other two order the members).
extern ::appearance::GeometryCellTable BidirectionalCells;

class CZQSimulate6 : public platform::ui::Dialog {
 public:
  explicit CZQSimulate6(platform::ui::Window parent = {});
  ~CZQSimulate6() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void DrawCurrentView();
  void DrawMarks();
  void DrawFlakePanel();
  void BuildGeometryCells();
  void DrawColourHemisphere();
  void DrawReflectanceHemisphere();
  void DrawReflectanceRelief();
  void DrawColourDome();
  void DrawColourMap();
  void DrawTotalImage();

  void OnViewButton(int id);
  void OnCalibrationCoef();
  void OnScaleUp();
  void OnScaleNt();
  void OnScaleDown();
  void OnScaleAuto();
  void OnTypeChange();
  void OnPhaiChange();
  void OnRoleButton1();
  void OnRoleButton2();
  void OnNextCell();
  void OnPreviousCell();
  void OnToCg();
  void OnShader();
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
  bool OverGraph(platform::ui::Point pt) const;
  const ::appearance::BidirectionalModel& model() const { return *model_; }
  // The last hemisphere drawn (for the view's tests).
  const HemisphereGrid& hemisphere() const { return *hemisphere_; }
  double hemisphere_radius_factor() const { return hemisphere_factor_; }
  double hemisphere_scale() const { return hemisphere_scale_; }

 private:
  void Preset(int button);
  void ScaleRepaint();
  void SetWavelengthSelector();
  void SetQuantitySelector();
  double CellMaximum(bool spectral) const;
  void DrawHemisphere(bool reflectance);
  void PanelSamples(bool profile);
  std::vector<GeometrySwatch> Swatches() const;

  std::string selector_text_, illuminant_text_;
  ViewHost view_;
  std::unique_ptr<::appearance::BidirectionalModel> model_;
  std::unique_ptr<HemisphereGrid> hemisphere_;
  double hemisphere_factor_ = 10, hemisphere_scale_ = 1;
  // The relief's and the colour grids' inputs when last computed: a drag redraws from them.
  struct GridKey {
    int mode = -1, angle = -1, selector = -1;
    bool operator==(const GridKey&) const = default;
  };
  std::unique_ptr<ReliefGrid> relief_;
  GridKey relief_key_;
  std::unique_ptr<ColourGrid> colours_;
  GridKey colours_key_;
  int colours_rows_ = -1;
  std::unique_ptr<PanelStrip> strip_;
  GridKey strip_key_;
  bool strip_profile_ = false;
};

}  // namespace gui::appearance
