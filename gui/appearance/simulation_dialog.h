#pragma once
// CZQSimulate3 (dialog 149 "Simulation"): the layer-model simulation of a measured effect
// colour. The finish is split into base and top (appearance/layer_simulation.h), edited
// layer by layer and angle by angle through edits and bars with undo and redo, shown in
// pictures, and on OK handed back as the current measurement.

#include <memory>
#include <string>

#include "gui/appearance/open.h"
#include "gui/appearance/view_host.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::appearance {

inline constexpr int kSimulation3DialogId = 149;
// The installation's background of the CIELAB diagram, drawn at its own size.
inline constexpr char kCielabDiagramBitmap[] = "c:\\Corvane\\Information\\Graph\\CIELAB3.bmp";

namespace sim {
// Pictures.
inline constexpr int kGraph = 1387, kLabTable = 1454, kTravelStrip = 1455, kAnglePlot = 1456;
inline constexpr int kDiagram = 1478, kSparkleMap = 1479, kHistoryStrip = 1502;
// Colour edits L*, a*, b*, C*, h and their bars.
inline constexpr int kColourEdits[5] = {1439, 1441, 1443, 1445, 1447};
inline constexpr int kColourBars[5] = {1388, 1398, 1408, 1418, 1428};
inline constexpr int kColourStrips[5] = {1490, 1491, 1492, 1493, 1494};
inline constexpr int kSaEdits[3] = {1449, 1451, 1453}, kSaBars[3] = {1448, 1450, 1452};
inline constexpr int kSiEdits[3] = {1458, 1460, 1462}, kSiBars[3] = {1457, 1459, 1461};
inline constexpr int kGEdit = 1505, kGBar = 1504;
// Transparences All, -15, 15, 25, 45, 75, 110.
inline constexpr int kTransparenceEdits[7] = {1514, 1516, 1517, 1518, 1519, 1520, 1521};
inline constexpr int kTransparenceBars[7] = {1390, 1392, 1394, 1396, 1480, 1513, 1515};
inline constexpr int kReflectEdit = 1529, kTopoEdit = 1530, kReflectBar = 1531, kTopoBar = 1532;
inline constexpr int kHistoryBar = 1503, kAngleBar = 1978, kIlluminationBar = 2765;
inline constexpr int kViewH = 1050, kViewV = 1051, kMagnifyBar = 1058, kPanY = 1056, kPanX = 2766;
inline constexpr int kModelCombo = 2856, kMagnificationCombo = 2857;
// Buttons.
inline constexpr int kGraphButtons[6] = {1463, 1464, 1465, 1466, 1467, 1468};
inline constexpr int kGraphMarks[6] = {1469, 1470, 1471, 1472, 1473, 1474};
inline constexpr int kTri = 1052, kAb = 1053, kLa = 1054, kLb = 1055;
inline constexpr int kUp = 1793, kNt = 1794, kDown = 1795, kAuto = 1796, kAutoMark = 1477;
inline constexpr int kReset = 1475, kSet = 2758, kUndo = 2756, kRedo = 2757;
inline constexpr int kAngleButtons[7] = {1501, 1495, 1496, 1497, 1498, 1499, 1500};
inline constexpr int kAngleMarks[7] = {2749, 2750, 2751, 2752, 2753, 2754, 2755};
inline constexpr int kPickButtons[7] = {1506, 1507, 1508, 1509, 1510, 1511, 1512};
inline constexpr int kLayerButtons[4] = {2843, 2844, 2845, 2846};
inline constexpr int kLayerMarks[4] = {1522, 1523, 1524, 1525};
inline constexpr int kMono = 2847, kDoubleBase = 2848, kDoubleTop = 2849;
inline constexpr int kModeMarks[3] = {1526, 1527, 1528};
inline constexpr int kActive = 2850, kActiveMark = 1533;
inline constexpr int kShader = 1476, kCgOutput = 1035, kCalculator = 2859;
inline constexpr int kDataFile = 2759, kColorReading = 2760, kFlopReading = 2761, kImageReading = 2762;
inline constexpr int kDatabaseReading = 2840, kDbDisplay3D = 2841, kDbDisplay2D = 2842;
}  // namespace sim

// The colour under a pixel of the diagram picture (of client size `client`) at the diagram's
// scale: in the a*b* square, or in the strip along the L* axis of the L*C* diagram.
struct DiagramPick {
  int plane;  // -1 none, else kPlaneA (a* and b*) or kPlaneL
  double a, b, L;
};
DiagramPick PickOnDiagram(int x, int y, double scale, platform::gfx::Size client);

class CZQSimulate3 : public platform::ui::Dialog {
 public:
  explicit CZQSimulate3(platform::ui::Window parent = {});
  ~CZQSimulate3() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void DrawGraph();
  void DrawSelectionMarks();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnParameterEditKillFocus(int id);
  void OnGraphKindButton(int id);
  void OnAngleButton(int id);
  void OnPickButton(int id);
  void OnDisplayLayerButton(int id);
  void OnScaleUp();
  void OnScaleNt();
  void OnScaleDown();
  void OnScaleAuto();
  void OnReset();
  void OnSet();
  void OnUndo();
  void OnRedo();
  void OnMonoLayerMode();
  void OnDoubleLayerBaseMode();
  void OnDoubleLayerTopMode();
  void OnLayerModelChange();
  void OnMagnificationChange();
  void OnActive();
  void OnColorValueCalculator();
  void OnDataFile();
  void OnColorReading();
  void OnFlopReading();
  void OnImageReading();
  void OnDatabaseReading();
  void OnDbDisplay3D();
  void OnDbDisplay2D();
  void OnCgOutput();
  void OnShader();
  void OnViewTri();
  void OnViewAb();
  void OnViewLa();
  void OnViewLb();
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

  // The layer-model operations as the handlers run them.
  void ApplyParameterEdit(int kind, int index);
  void ResetToStandard();
  void SelectAngle(int selection);
  void PickColourOnGraph(int x, int y);
  void PickColourFromImage(int selection);
  void RecordHistory();
  void RestoreHistory();

  graphs::C3DSettingDialog* popup() const { return view_.popup(); }
  // Over the main graph while it shows the colour image or the L*a*b* graph.
  bool OverGraph(platform::ui::Point pt) const;

 private:
  void ShowColourValues(int layer, int selection);  // edits and bars
  void ShowEffectValues(int layer);
  void ShowTransparences(const char* format);
  void ShowGains();
  void RepaintAfterEdit();
  void RepaintColour();
  void RepaintSparkle();
  void FullRepaint();
  void GraphRepaint();
  void DrawLabDiagram();
  void DrawHistoryStrip();
  void DrawColorScales();
  void Preset(int button);
  void Pan(platform::ui::ScrollBar bar, int code, int pos, int largest, std::int32_t& offset);
  void SetTransparenceBars();
  void FillMark(int id, unsigned colour);
  int DisplayRow() const;
  platform::ui::Rect ChildRect(int id) const;  // a control's rectangle in client pixels
  bool ReadMeasurement();                      // CMeasureData with MeasureDataPick -1; true on IDOK

  std::string colour_text_[5], sa_text_[3], si_text_[3], g_text_, transparence_text_[7], reflect_text_, topo_text_;
  ViewHost view_;
  std::unique_ptr<platform::gfx::Image> background_;
  bool background_tried_ = false;
  // The pictures a loaded measured-data record carries, in the measurement windows' holder
  // order; the diagram's background is kept apart so that a record never replaces it.
  platform::gfx::Image record_images_[5];
  void LoadRecordImages(int record);
};

}  // namespace gui::appearance
