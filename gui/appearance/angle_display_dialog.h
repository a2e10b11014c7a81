#pragma once
// CZQSimulate5 (dialog 181 "Simulation"): the angle-resolved display of imported appearance
// rows, one geometry cell at a time (appearance/geometry_cells.h): the cell's L*a*b* table and
// its reflectance over angle and wavelength in a 3D box, with the view presets, bars, drags,
// the wheel and the shared view pop-up, and the CG hand-over "BRDF".

#include <memory>

#include "appearance/geometry_cells.h"
#include "gui/appearance/open.h"
#include "gui/appearance/view_host.h"
#include "platform/ui/dialog.h"

namespace gui::appearance {

inline constexpr int kAngleDisplayDialogId = 181;

namespace angle {
inline constexpr int kGraph = 1387, kLabTable = 1454, kColourStrip = 1455;
inline constexpr int kViewButtons[6] = {1463, 1464, 1465, 1466, 1467, 1468};
inline constexpr int kViewMarks[6] = {1469, 1470, 1471, 1472, 1473, 1474};
inline constexpr int kAutoMark = 1477;
inline constexpr int kUp = 1793, kNt = 1794, kDown = 1795, kAuto = 1796, kBrdf = 1035;
inline constexpr int kTri = 1052, kAb = 1053, kLa = 1054, kLb = 1055;
inline constexpr int kViewH = 1050, kViewV = 1051, kMagnify = 1058;
inline constexpr int kNextCell = 1820, kPreviousCell = 1821;
inline constexpr int kValueLists[4] = {1804, 1805, 1806, 1807};
// Role buttons [axis][option] and their marks.
inline constexpr int kRoleButtons[4][4] = {
    {1475, 1480, 1481, 1482}, {1476, 1483, 1484, 1485}, {1478, 1486, 1487, 1488}, {1479, 1489, 1490, 1491}};
int RoleMark(int axis, int option);
}  // namespace angle

// The reflectance graph's scale steps in percent (entry 0 only the first lower bound).
inline constexpr double kGraphScaleSteps[28] = {0,    1,    2,    4,     5,     8,     10,    20,    30,  40,
                                                50,   80,   100,  120,   150,   200,   250,   300,   400, 500,
                                                1000, 2000, 5000, 10000, 20000, 30000, 50000, 100000};
// The graph's index for the largest reflectance m (percent) under AngleScaleMode: modes 0 and 1
// the first bracket step[j] < m <= step[j + 1] (j + 1), else 27, and stored; mode 2 the stored
// index held to the table.
int RefGraphScaleIndex(double m);
// The L*a*b* graph's index for the largest |L*|, |a*|, |b*| m over the 20 steps 0 .. 5000 it
// shares with the bidirectional display: modes 0 and 1 the first j of 0..18 with
// step[j] <= m <= step[j + 1] (j + 1, else 19), stored; mode 2 the stored index held to 1..19.
int LabGraphScaleIndexFor(double m);

// The geometry cells the dialog built when it opened.
extern ::appearance::GeometryCellTable AngleDisplayCells;

// core::BrdfSampleCode from the current trial's (else the current output's) identifier record,
// as the appearance dialogs take it when they open.
void TakeCgSampleCode();

class CZQSimulate5 : public platform::ui::Dialog {
 public:
  explicit CZQSimulate5(platform::ui::Window parent = {});
  ~CZQSimulate5() override;

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void DrawAngleView();
  void DrawSelectionMarks();
  void DrawLabTable();
  void DrawReflectanceGraph();
  void DrawLabGraph();
  void DrawReflectanceMaps();
  void DrawColourImage();
  void DrawColourStrip();
  void BuildGeometryCells();

  void OnViewButton(int id);
  void OnScaleUp();
  void OnScaleNt();
  void OnScaleDown();
  void OnScaleAuto();
  void OnAxisRoleButton(int id);
  void OnAxisValueSelected(int id);
  void OnNextCell();
  void OnPreviousCell();
  void OnBrdf();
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

 private:
  void Preset(int button);
  void ScaleRepaint();
  ViewHost view_;
};

}  // namespace gui::appearance
