// The measurement windows' result graph: the order of the reflectance view, the points, joins,
// labels and full scale of the L*a*b* view (recorded drawing calls), and, in the live windows,
// the presets, graph-mode buttons, bars, drags, wheel and the pop-up's messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vexa_view_state.h"
#include "core/data/work_tables.h"
#include "gui/graphs/view3d_settings.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/vexa_measure_dialog.h"
#include "platform/gfx/canvas.h"
#include "platform/testkit/driver.h"
#include "platform/ui/message_map.h"

namespace gui::measurement {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

// Illumination at -45 degrees, detection in the plane at these elevations; kind 8 unless given.
void SetGeometries(const std::vector<float>& detection, const std::vector<int>& kinds = {}) {
  // All ten entries are written, so geometries of an earlier, longer list do not linger. A kinds
  // list shorter than the detection list is filled up with 8, and entries past the detection list
  // get kind 0.
  auto& block = core::SettingsBlock;
  auto& g = block.WorkingGeometry;
  for (int i = 0; i < 10; ++i) {
    const bool set = i < static_cast<int>(detection.size());
    // With illumination at -45 the specular direction is +45, so the aspecular angle is 45 minus
    // the detection angle: 30 gives 15, -65 gives 110 and 60 gives -15. The expected angles in the
    // tests below follow from this.
    g.IncidenceTheta[i] = set ? -45.0f : 0.0f;
    g.IncidencePhi[i] = 0;
    g.DetectionTheta[i] = set ? detection[i] : 0.0f;
    g.DetectionPhi[i] = 0;
    block.GeometryKinds[i] = !set ? 0 : i < static_cast<int>(kinds.size()) ? kinds[i] : 8;
  }
  core::MeasureConditions.GeometryCount = static_cast<int>(detection.size());
  core::MeasureConditions.InstrumentBandCount = 31;
}

// Flat greys, lighter with each geometry, so every point lies apart.
void SetGreyResult(int count) {
  // Both clears are needed: the L*a*b* values in ResultLab outlive the first and go with the
  // second.
  core::ClearMeasurementResult();
  core::ClearMeasurementSlotValues();
  // Geometry 0 gets 0.05, geometry 4 gets 0.41 and geometry 9 gets 0.86. DrawLab relies on the
  // distance between points, because it identifies a point by its centre.
  for (int g = 0; g < count; ++g) core::MeasurementResult.Spectra[g].fill(0.05 + 0.09 * g);
}

// The order is three offsets, three scales, tilt, roll, turn and viewer distance. These are the
// values of kLabPresets[0], set without opening a window.
void SetLabView() { core::View3DState = {0, 0, -1000, 1, 1, 1, 15, 0, -45, 5000}; }

struct LabDrawing {
  std::vector<std::pair<int, int>> centres;  // circle centres in drawing order
  std::vector<std::string> labels;
  // An end that meets no circle centre is given as -1, so a stray green line shows up as a wrong
  // pair instead of being dropped.
  std::vector<std::pair<int, int>> joins;  // point indices of the green lines
  std::string scale;
};

// Draws the view on a recording canvas of 400 by 300 and reads the result back from the text of
// the recorded calls. Lines are collected with their pixel ends first and turned into point
// indices once the circle centres are known.
LabDrawing DrawLab() {
  auto dc = gfx::Canvas::Recording({400, 300});
  PaintLabView(*dc, {400, 300});
  LabDrawing out;
  std::string pen;
  std::pair<int, int> from{};
  std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> green;
  for (const std::string& c : dc->Calls()) {
    int a = 0, b = 0, r = 0, s = 0;
    char text[64] = {};
    // A LineTo call does not name its pen, so the last selected one is remembered. The colour then
    // separates the joins from the grid and the axes.
    if (c.rfind("SelectPen(", 0) == 0) pen = c;
    // The start point changes on MoveTo alone, so a green line is taken to run from the last
    // MoveTo and not from the end of the line before it.
    if (std::sscanf(c.c_str(), "MoveTo(%d,%d)", &a, &b) == 2) from = {a, b};
    if (std::sscanf(c.c_str(), "LineTo(%d,%d)", &a, &b) == 2 && pen.find("RGB(50,250,10)") != std::string::npos)
      green.push_back({from, {a, b}});
    // The recorded numbers are the corners of the bounding box. The centre lies 5 to the right of
    // and below the first corner.
    if (std::sscanf(c.c_str(), "Ellipse(%d,%d,%d,%d)", &a, &b, &r, &s) == 4) out.centres.push_back({a + 5, b + 5});
    // The text is read up to its closing quote, at most 63 characters, which leaves room for the
    // terminator in the buffer of 64. An empty text does not match and is passed over.
    if (std::sscanf(c.c_str(), "TextOut(%d,%d,\"%63[^\"]\")", &a, &b, text) == 3) {
      const std::string t = text;
      if (t.rfind("SCALE:", 0) == 0) {
        out.scale = t;
      } else {
        out.labels.push_back(t);
      }
    }
  }
  // The first centre that matches wins, so two points on the same pixel would both be reported as
  // the earlier one.
  auto index = [&](std::pair<int, int> p) {
    for (std::size_t i = 0; i < out.centres.size(); ++i)
      if (out.centres[i] == p) return static_cast<int>(i);
    return -1;
  };
  for (const auto& [p, q] : green) out.joins.push_back({index(p), index(q)});
  return out;
}

// The globals these tests change, given back afterwards so that later tests find them as
// they were.
struct SavedState {
  // The arrays are copied here, while the other values are taken by the member initialisers below.
  // Both happen at construction, so the object has to exist before a test changes any of these
  // globals.
  SavedState() {
    const auto& g = core::SettingsBlock.WorkingGeometry;
    for (int i = 0; i < 10; ++i) {
      geometry[i][0] = g.IncidenceTheta[i];
      geometry[i][1] = g.IncidencePhi[i];
      geometry[i][2] = g.DetectionTheta[i];
      geometry[i][3] = g.DetectionPhi[i];
      kinds[i] = core::SettingsBlock.GeometryKinds[i];
    }
  }
  ~SavedState() {
    auto& g = core::SettingsBlock.WorkingGeometry;
    for (int i = 0; i < 10; ++i) {
      g.IncidenceTheta[i] = geometry[i][0];
      g.IncidencePhi[i] = geometry[i][1];
      g.DetectionTheta[i] = geometry[i][2];
      g.DetectionPhi[i] = geometry[i][3];
      core::SettingsBlock.GeometryKinds[i] = kinds[i];
    }
    core::MeasureConditions = conditions;
    core::CurrentWork = work;
    core::CurrentInstrumentModel = model;
    core::SettingsBlock.IlluminantIndexSetting = illuminant;
    core::View3DState = view;
    core::VexaView = vexa_view;
    // The graph mode is set to 0 instead of being given back, so a test that ends in the L*a*b*
    // view does not hand that mode on.
    core::MeasureGraphMode = 0;
  }
  float geometry[10][4] = {};
  std::int32_t kinds[10] = {};
  core::MeasureConditionsRecord conditions = core::MeasureConditions;
  std::int32_t work = core::CurrentWork;
  std::int32_t model = core::CurrentInstrumentModel;
  decltype(core::SettingsBlock.IlluminantIndexSetting) illuminant = core::SettingsBlock.IlluminantIndexSetting;
  core::View3DStateRecord view = core::View3DState;
  decltype(core::VexaView) vexa_view = core::VexaView;
};

class GraphView : public ::testing::Test {
 protected:
  void SetUp() override {
    // The snapshot comes first, because the lines after it already overwrite the geometries, the
    // conditions and the view.
    saved_ = std::make_unique<SavedState>();
    core::CurrentWork = -1;                           // the current illuminant and observer:
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 and the 10-degree observer
    core::CurrentInstrumentModel = 12;                // no reader thread
    core::MeasureConditions.MeasureType = 0;
    core::MeasurementResult.ViewerArgs[0] = 0;  // a target: "TARGET COLOR"
    SetGeometries({30, 20, 0, -30, -65});
    SetGreyResult(5);
    SetLabView();
  }
  void TearDown() override {
    // SavedState does not hold the result, the slot values or the slot use, so these are emptied
    // here before the saved globals are given back.
    core::ClearMeasurementResult();
    core::ClearMeasurementSlotValues();
    std::fill(std::begin(core::SlotUse), std::end(core::SlotUse), 0);
    saved_.reset();
  }
  std::unique_ptr<SavedState> saved_;
  testkit::Prompts prompts;
};

// ReflectanceViewGeometries returns how many geometries are shown and fills two parallel arrays
// with their indices and aspecular angles, in ascending order of angle. The arrays hold ten
// entries, one for each possible geometry.
TEST_F(GraphView, ReflectanceViewOrdersTheShownGeometriesByAspecularAngle) {
  struct Case {
    std::vector<float> detection;
    std::vector<int> kinds;
    std::vector<int> geometries;
    std::vector<float> angles;
  };
  // In the last row the detection angles give 110, 45, -15, 15, 25, 75 and 15. Indices 1 and 4
  // drop out by their kinds, and the rest sort to 2, 3, 6, 5, 0. Geometries 3 and 6 share 15
  // degrees and keep their index order.
  const Case cases[] = {
      {{30, 20, 0, -30, -65}, {}, {0, 1, 2, 3, 4}, {15, 25, 45, 75, 110}},
      {{60, 30, 20, 0, -30, -65}, {}, {0, 1, 2, 3, 4, 5}, {-15, 15, 25, 45, 75, 110}},
      // Out of order, a geometry of kind 0 and one of kind 2 left out, kinds 3, 4, 7 kept.
      {{-65, 0, 60, 30, 20, -30, 30}, {3, 0, 4, 7, 2, 8, 8}, {2, 3, 6, 5, 0}, {-15, 15, 15, 75, 110}},
  };
  for (const Case& c : cases) {
    SetGeometries(c.detection, c.kinds);
    int geometry[10] = {};
    float angle[10] = {};
    const int n = ReflectanceViewGeometries(geometry, angle);
    // A wrong count has to stop the test here, since the loop below uses it to index the expected
    // lists.
    ASSERT_EQ(n, static_cast<int>(c.geometries.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(geometry[i], c.geometries[i]) << i;
      EXPECT_NEAR(angle[i], c.angles[i], 1e-3) << i;
    }
  }
  // With its one geometry of kind 0 the view has nothing to show, and the count is 0.
  SetGeometries({30}, {0});
  int geometry[10] = {};
  float angle[10] = {};
  EXPECT_EQ(ReflectanceViewGeometries(geometry, angle), 0);
}

TEST_F(GraphView, LabViewJoinsEachSeriesAndLabelsTheAspecularAngles) {
  struct Case {
    std::vector<float> detection;
    std::vector<std::pair<int, int>> joins;
    std::vector<std::string> labels;
  };
  // The first five geometries form one chain. A sixth at -15 degrees gets a point and a label but
  // no join. Ten geometries make two chains of five, with no line from point 4 to point 5. Labels
  // are padded to five characters, hence the blank before 15.0 and none before 110.0.
  const Case cases[] = {
      {{30, 20, 0, -30, -65}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, {" 15.0", " 25.0", " 45.0", " 75.0", "110.0"}},
      {{30, 20, 0, -30, -65, 60},
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
       {" 15.0", " 25.0", " 45.0", " 75.0", "110.0", "-15.0"}},
      {{30, 20, 0, -30, -65, 30, 20, 0, -30, -65},
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 6}, {6, 7}, {7, 8}, {8, 9}},
       {" 15.0", " 25.0", " 45.0", " 75.0", "110.0", " 15.0", " 25.0", " 45.0", " 75.0", "110.0"}},
  };
  for (const Case& c : cases) {
    SetGeometries(c.detection);
    // The result has to cover as many geometries as were just set, ten in the last case, while the
    // fixture fills only five.
    SetGreyResult(static_cast<int>(c.detection.size()));
    const LabDrawing drawing = DrawLab();
    EXPECT_EQ(drawing.centres.size(), c.detection.size());
    EXPECT_EQ(drawing.joins, c.joins);
    EXPECT_EQ(drawing.labels, c.labels);
  }
}

TEST_F(GraphView, LabViewFullScaleFollowsTheLargestValue) {
  // A value equal to a step stays on it, and one just above moves to the next: 100 gives 100,
  // 100.5 gives 125. Small values do not go below 1, and 250 is held at 200.
  const std::pair<double, double> table[] = {{0, 1},       {0.5, 1},   {95, 100}, {100, 100},
                                             {100.5, 125}, {200, 200}, {250, 200}};
  for (const auto& [m, s] : table) EXPECT_EQ(LabViewScale(m), s) << m;

  // A result of L*a*b* values only: the view draws ResultLab, its largest |a*| sets the scale.
  core::ClearMeasurementResult();
  const double lab[5][3] = {{50, 10, 5}, {45, -250, 3}, {40, 8, 2}, {35, 7, 1}, {30, 6, 0}};
  for (int g = 0; g < 5; ++g)
    for (int k = 0; k < 3; ++k) core::ResultLab[g][k] = lab[g][k];
  // The largest magnitude is 250, from the negative a* of the second point, and the scale is held
  // at 200. Without the sign removed, the largest value would be the L* of 50.
  LabDrawing drawing = DrawLab();
  EXPECT_EQ(drawing.scale, "SCALE:200.0");
  EXPECT_EQ(drawing.centres.size(), 5u);

  // Now 100.5 is the largest magnitude, since the remaining values reach 50 at most, and the next
  // step up is 125.
  core::ResultLab[1][1] = -100.5;
  EXPECT_EQ(DrawLab().scale, "SCALE:125.0");

  // Neither spectra nor L*a*b* values: the grid stays, no point is drawn.
  core::ClearMeasurementSlotValues();
  drawing = DrawLab();
  // With nothing to measure the largest value is 0, for which LabViewScale gives 1. The number is
  // padded to four characters, hence the blank after the colon.
  EXPECT_EQ(drawing.scale, "SCALE: 1.0");
  EXPECT_TRUE(drawing.centres.empty());
  EXPECT_TRUE(drawing.labels.empty());
}

// The offset of -1000 from SetLabView is still in force. That the points land on 200, 150, half of
// 400 by 300, shows that a scale of 0 takes the offset away along with the point.
TEST_F(GraphView, LabViewWithZeroScalesPutsEveryPointOnTheCentre) {
  core::View3DState.scaleX = core::View3DState.scaleY = core::View3DState.scaleZ = 0;
  const LabDrawing drawing = DrawLab();
  ASSERT_EQ(drawing.centres.size(), 5u);
  for (const auto& c : drawing.centres) EXPECT_EQ(c, (std::pair<int, int>{200, 150}));
}

TEST_F(GraphView, LabViewLeavesOutWhatLiesBehindTheEye) {
  // Counts the lines drawn while a white pen is selected. The arrow accounts for all of them:
  // three when it is drawn, none when it is left out.
  auto white_lines = [] {
    auto dc = gfx::Canvas::Recording({400, 300});
    PaintLabView(*dc, {400, 300});
    int lines = 0;
    bool white = false;
    for (const std::string& c : dc->Calls()) {
      if (c.rfind("SelectPen(", 0) == 0) white = c.find("RGB(255,255,255)") != std::string::npos;
      if (white && c.rfind("LineTo(", 0) == 0) ++lines;
    }
    return lines;
  };
  // Seen from above: the L* arrow's tip lies 1300 units towards the eye at 5000.
  core::View3DState = {0, 0, -1000, 1, 1, 1, 90, 0, 90, 5000};
  // The tip at 1300 is still 3700 units in front of the eye, so the arrow is drawn.
  EXPECT_EQ(white_lines(), 3);
  // Magnified five times it would lie behind the eye and mirror: the arrow is left out.
  core::View3DState.scaleX = core::View3DState.scaleY = core::View3DState.scaleZ = 5;
  // Five times 1300 is 6500, beyond the eye at 5000. The whole arrow goes, not just the part
  // behind the eye.
  EXPECT_EQ(white_lines(), 0);
}

struct Preset {
  // Counted from the first view button, kMeasureViewTri, which relies on the four view buttons
  // having consecutive ids.
  int button;
  double distance, offsets[3], elevation, azimuth;
  // Positions of the azimuth, elevation and magnification bars, in that order.
  int bars[3];
};

// Compares the shared view state and the window's three bars together, so a preset that sets the
// view but forgets its bars, or the reverse, fails. The roll is 0 in all presets.
void ExpectPreset(testkit::Driver& d, const Preset& p, double scale = 1) {
  const auto& v = core::View3DState;
  EXPECT_EQ(v.viewerDistance, p.distance);
  EXPECT_EQ(v.offsetX, p.offsets[0]);
  EXPECT_EQ(v.offsetY, p.offsets[1]);
  EXPECT_EQ(v.offsetZ, p.offsets[2]);
  EXPECT_EQ(v.tiltAngle, p.elevation);
  EXPECT_EQ(v.rollAngle, 0);
  EXPECT_EQ(v.turnAngle, p.azimuth);
  EXPECT_EQ(v.scaleX, scale);
  EXPECT_EQ(v.scaleY, scale);
  EXPECT_EQ(v.scaleZ, scale);
  EXPECT_EQ(d.Get<ui::ScrollBar>(kMeasureAzimuthBar).GetScrollPos(), p.bars[0]);
  EXPECT_EQ(d.Get<ui::ScrollBar>(kMeasureElevationBar).GetScrollPos(), p.bars[1]);
  EXPECT_EQ(d.Get<ui::ScrollBar>(kMeasureMagnificationBar).GetScrollPos(), p.bars[2]);
}

// Azimuth bars stand at the angle plus 405 and elevation bars at the angle plus 360, so -45 gives
// 360 and 15 gives 375. An azimuth of 270 is shown as its equivalent -90, which gives 315, while
// the view itself keeps 270.
constexpr Preset kReflectancePresets[] = {
    {0, 1500, {-150, -150, -150}, 15, -45, {360, 375, 100}},
    {1, 1500, {-150, -150, -150}, 90, 270, {315, 450, 100}},
    {2, 1500, {-150, -150, -150}, 0, 270, {315, 360, 100}},
    {3, 1500, {-150, -150, -150}, 0, 0, {405, 360, 100}},
};
// The same two sums hold here: an azimuth of 90 gives 495. Distance and offsets differ from the
// reflectance presets, so a preset applied in the wrong graph mode is noticed.
constexpr Preset kLabPresets[] = {
    {0, 5000, {0, 0, -1000}, 15, -45, {360, 375, 100}},
    {1, 5000, {0, 0, -1000}, 90, 90, {495, 450, 100}},
    {2, 5000, {0, 0, -1000}, 0, 90, {495, 360, 100}},
    {3, 5000, {0, 0, -1000}, 0, 0, {405, 360, 100}},
};

// The pane's rectangle comes in screen coordinates, while the tests pass mouse positions relative
// to the dialog.
ui::Rect PaneRect(testkit::Driver& d, int id) {
  ui::Rect r = d.Control(id).GetWindowRect();
  d.dialog().ScreenToClient(&r);
  return r;
}

// The pop-up is found by its caption and belongs to a running measurement window, so this is to be
// called from inside a RunModal script. It is found there even while it is still hidden.
graphs::C3DSettingDialog& Popup() {
  ui::Window w = ui::FindWindow("", "3DControl");
  EXPECT_TRUE(w);
  return *dynamic_cast<graphs::C3DSettingDialog*>(w.GetDialog());
}

TEST_F(GraphView, PresetsAndGraphModeButtonsSetTheViewAndTheBars) {
  core::MeasureGraphMode = 1;  // left by an earlier window
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Opening the window sets the mode back to 0, whatever was left in the global.
    EXPECT_EQ(core::MeasureGraphMode, 0);
    ExpectPreset(d, kReflectancePresets[0]);
    // The view buttons are the pop-up's picture buttons, at the pictures' size.
    for (int id = kMeasureViewTri; id <= kMeasureViewTri + 3; ++id) {
      const auto button = d.Get<ui::Button>(id);
      // The low four bits of a button's style hold its type, the higher ones are separate flags,
      // so the mask comes before the comparison.
      EXPECT_EQ(button.GetButtonStyle() & 0xF, ui::BS_OWNERDRAW) << id;
      const ui::Rect r = button.GetWindowRect();
      EXPECT_EQ(r.Width(), 39) << id;
      EXPECT_EQ(r.Height(), 38) << id;
    }
    for (const Preset& p : kReflectancePresets) {
      // The scale is disturbed before each click, so the check that follows proves that the preset
      // puts it back to 1.
      core::View3DState.scaleX = 3;
      d.Click(kMeasureViewTri + p.button);
      ExpectPreset(d, p);
    }
    // "Ref." in mode 0 keeps the mode and still applies "TRI".
    d.Click(kMeasureGraphRef);
    EXPECT_EQ(core::MeasureGraphMode, 0);
    ExpectPreset(d, kReflectancePresets[0]);
    d.Click(kMeasureGraphLab);
    EXPECT_EQ(core::MeasureGraphMode, 1);
    ExpectPreset(d, kLabPresets[0]);
    for (const Preset& p : kLabPresets) {
      d.Click(kMeasureViewTri + p.button);
      ExpectPreset(d, p);
    }
    // The presets leave the pop-up's bars alone.
    EXPECT_EQ(Popup().Positions(), (graphs::ViewBarPositions{360, 360, 100, 200}));
    d.Click(kMeasureGraphRef);
    EXPECT_EQ(core::MeasureGraphMode, 0);
    ExpectPreset(d, kReflectancePresets[0]);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(GraphView, BarsTurnTiltAndMagnifyFromTheClampedPosition) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    auto& v = core::View3DState;
    auto bar = [&](int id) { return d.Get<ui::ScrollBar>(id).GetScrollPos(); };
    // The first scroll goes to 0, and the line step after it would go to -1 but is held at 0. The
    // view therefore turns to 0 - 405 = -405. A page is 5 steps, which gives -400.
    d.Scroll(kMeasureAzimuthBar, ui::SB_LEFT);
    d.Scroll(kMeasureAzimuthBar, ui::SB_LINELEFT);
    EXPECT_EQ(bar(kMeasureAzimuthBar), 0);
    EXPECT_EQ(v.turnAngle, -405);
    d.Scroll(kMeasureAzimuthBar, ui::SB_PAGERIGHT);
    EXPECT_EQ(v.turnAngle, -400);
    d.Scroll(kMeasureAzimuthBar, ui::SB_ENDSCROLL);
    EXPECT_EQ(v.turnAngle, -400);
    d.Scroll(kMeasureAzimuthBar, ui::SB_RIGHT);  // the bar stops at 716, the view uses 720
    EXPECT_EQ(bar(kMeasureAzimuthBar), 716);
    EXPECT_EQ(v.turnAngle, 315);
    // The tracked position is used directly: 500 - 405 = 95.
    d.Scroll(kMeasureAzimuthBar, ui::SB_THUMBTRACK, 500);
    EXPECT_EQ(v.turnAngle, 95);

    // The elevation angle is the position minus 360, so the ends 0 and 720 give -360 and 360.
    d.Scroll(kMeasureElevationBar, ui::SB_TOP);
    EXPECT_EQ(v.tiltAngle, -360);
    d.Scroll(kMeasureElevationBar, ui::SB_LINEDOWN);
    EXPECT_EQ(v.tiltAngle, -359);
    d.Scroll(kMeasureElevationBar, ui::SB_BOTTOM);
    EXPECT_EQ(v.tiltAngle, 360);

    // The scale is the position divided by 100 and goes to all three axes. Position 0 is allowed
    // and gives a scale of 0; a page of 5 then gives 0.05.
    d.Scroll(kMeasureMagnificationBar, ui::SB_LEFT);
    EXPECT_EQ(v.scaleX, 0);
    EXPECT_EQ(v.scaleZ, 0);
    d.Scroll(kMeasureMagnificationBar, ui::SB_PAGERIGHT);
    EXPECT_DOUBLE_EQ(v.scaleY, 0.05);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(GraphView, DragsMoveTheBarsByWholeStepsAndCaptureOnlyForTheNamedWindows) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const ui::Rect graph = PaneRect(d, kMeasureGraphPane);
    const ui::Point start{graph.left + 20, graph.top + 20};
    auto bar = [&](int id) { return d.Get<ui::ScrollBar>(id).GetScrollPos(); };
    auto& v = core::View3DState;

    d.Mouse(ui::WM_LBUTTONDOWN, start, ui::MK_LBUTTON);
    EXPECT_TRUE(d.HasCapture());
    // One bar step takes ten pixels, counted from where the button went down and cut to whole
    // steps: 25 and 21 pixels both give 2, 19 gives 1. From the start position of 360, moving back
    // to 19 therefore lowers the bar from 362 to 361 instead of adding another step.
    const std::pair<int, int> steps[] = {{25, 362}, {21, 362}, {19, 361}};
    for (const auto& [dx, expected] : steps) {
      d.Mouse(ui::WM_MOUSEMOVE, {start.x + dx, start.y}, ui::MK_LBUTTON);
      EXPECT_EQ(bar(kMeasureAzimuthBar), expected) << dx;
      EXPECT_EQ(v.turnAngle, expected - 405) << dx;
      // The drag also moves the pop-up's bar, so both windows show the same azimuth.
      EXPECT_EQ(Popup().Positions().h, expected) << dx;
    }
    EXPECT_EQ(bar(kMeasureElevationBar), 375);
    // The 35 pixels upward cut to 3 whole steps, so the bar goes from 375 to 372 and the tilt
    // becomes 372 - 360 = 12. The horizontal distance is still 19, which leaves the azimuth at
    // 361.
    d.Mouse(ui::WM_MOUSEMOVE, {start.x + 19, start.y - 35}, ui::MK_LBUTTON);
    EXPECT_EQ(bar(kMeasureElevationBar), 372);
    EXPECT_EQ(v.tiltAngle, 12);
    d.Mouse(ui::WM_LBUTTONUP, {start.x + 19, start.y - 35});
    EXPECT_FALSE(d.HasCapture());
    // After the button is released a further move no longer turns the view, though it lies 80
    // pixels from the start.
    d.Mouse(ui::WM_MOUSEMOVE, {start.x + 80, start.y});
    EXPECT_EQ(bar(kMeasureAzimuthBar), 361);

    // The window is titled "TARGET COLOR": the zoom drag captures the mouse for it.
    d.Mouse(ui::WM_RBUTTONDOWN, start, ui::MK_RBUTTON);
    EXPECT_TRUE(d.HasCapture());
    // Zooming takes three pixels for one step: 30 pixels down add 10 to the bar at 100, and the
    // scale becomes 1.1.
    d.Mouse(ui::WM_MOUSEMOVE, {start.x, start.y + 30}, ui::MK_RBUTTON);
    EXPECT_EQ(bar(kMeasureMagnificationBar), 110);
    EXPECT_DOUBLE_EQ(v.scaleX, 1.1);
    EXPECT_EQ(Popup().Positions().m, 110);
    d.Mouse(ui::WM_RBUTTONUP, {start.x, start.y + 30});
    EXPECT_FALSE(d.HasCapture());

    // Under another caption the drag runs without a capture.
    dlg.SetWindowText("TRIAL COLOR C1");
    d.Mouse(ui::WM_RBUTTONDOWN, start, ui::MK_RBUTTON);
    EXPECT_FALSE(d.HasCapture());
    // Nine pixels upward take off 3 steps, from 110 to 107. The drag works as before even though
    // the mouse is not captured.
    d.Mouse(ui::WM_MOUSEMOVE, {start.x, start.y - 9}, ui::MK_RBUTTON);
    EXPECT_EQ(bar(kMeasureMagnificationBar), 107);
    d.Mouse(ui::WM_RBUTTONUP, {start.x, start.y - 9});
    // Without a capture the release still has to end the drag: this move of 90 pixels would
    // otherwise shift the bar by 30 steps.
    d.Mouse(ui::WM_MOUSEMOVE, {start.x, start.y + 90});
    EXPECT_EQ(bar(kMeasureMagnificationBar), 107);

    // Outside the graph neither button starts a drag.
    d.Mouse(ui::WM_LBUTTONDOWN, {graph.left + 20, graph.top - 2}, ui::MK_LBUTTON);
    d.Mouse(ui::WM_MOUSEMOVE, {graph.left + 80, graph.top - 2}, ui::MK_LBUTTON);
    d.Mouse(ui::WM_LBUTTONUP, {graph.left + 80, graph.top - 2});
    EXPECT_EQ(bar(kMeasureAzimuthBar), 361);
    d.Click(ui::IDCANCEL);
  });
}

// The slot panel takes its edges in the measurement window, not in the Vexa window; a drag
// starts only strictly inside the graph.
TEST_F(GraphView, SlotRowAndGraphEdges) {
  // The inner function keeps its own copy of the flag, because it runs after the outer call has
  // returned.
  auto script = [](bool edge_toggles) {
    return [edge_toggles](testkit::Driver& d) {
      const ui::Rect slots = PaneRect(d, kMeasureSlotPane);
      // Three sixteenths down the panel is a height that falls on the row of slot 0.
      const int row1 = slots.top + slots.Height() * 3 / 16;
      core::SlotUse[0] = 1;
      d.LeftClickAt({slots.left, row1});
      // A click that counts switches the slot between 1 and 2. Where the edge counts, two clicks
      // go 1, 2, 1. Where it does not, the first changes nothing and the second gives 2, so the
      // two windows end on different values.
      EXPECT_EQ(core::SlotUse[0], edge_toggles ? 2 : 1);
      d.LeftClickAt({slots.left + 5, row1});
      EXPECT_EQ(core::SlotUse[0], edge_toggles ? 1 : 2);
      const ui::Rect graph = PaneRect(d, kMeasureGraphPane);
      // The left edge itself is outside for a drag, and one pixel further in is inside. The
      // capture shows whether a drag has begun.
      d.Mouse(ui::WM_LBUTTONDOWN, {graph.left, graph.top + 20}, ui::MK_LBUTTON);
      EXPECT_FALSE(d.HasCapture());
      d.Mouse(ui::WM_LBUTTONUP, {graph.left, graph.top + 20});
      d.Mouse(ui::WM_LBUTTONDOWN, {graph.left + 1, graph.top + 20}, ui::MK_LBUTTON);
      EXPECT_TRUE(d.HasCapture());
      d.Mouse(ui::WM_LBUTTONUP, {graph.left + 1, graph.top + 20});
      d.Click(ui::IDCANCEL);
    };
  };
  {
    // The inner block ends the first window's lifetime before the second window is created.
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, script(true));
  }
  CZQMeasureDlgMarrett vexa;
  testkit::RunModal(vexa, script(false));
}

TEST_F(GraphView, WheelMovesThePerspectiveOfThePopup) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const ui::Rect graph = PaneRect(d, kMeasureGraphPane);
    const ui::Point in{graph.left + 30, graph.top + 30};
    graphs::C3DSettingDialog& popup = Popup();
    auto& v = core::View3DState;
    struct Case {
      int bar;
      short delta;
      int bar_after;
      double scale, distance;
    };
    // One wheel notch moves the bar by 10. With r = (position + 200) / 400 the scale is r to the
    // power 0.3, and the distance is 6000 times r to the power (position + 200) / 120. Position
    // 200 gives r = 1 and so 1.0 and 6000; position 0 gives r = 0.5 and so 0.8123 and 1889.9. From
    // 390 the bar stops at 396, but the view is computed with 400: r = 1.5 and 45562.5.
    const Case cases[] = {
        {190, 120, 200, 1.0, 6000.0},
        {10, -120, 0, 0.8123, 1889.9},
        {390, 120, 396, 1.1293, 45562.5},
        // At the bar's end the value used is 10 more than the bar can show.
        {396, 120, 396, std::pow(606 / 400.0, 0.3), 6000 * std::pow(606 / 400.0, 606 / 120.0)},
    };
    for (const Case& c : cases) {
      popup.SetBarPosition(graphs::kView3DBarPerspective, c.bar);
      d.Wheel(in, c.delta);
      EXPECT_EQ(popup.Positions().p, c.bar_after) << c.bar;
      EXPECT_NEAR(v.scaleX, c.scale, 1e-4) << c.bar;
      EXPECT_NEAR(v.scaleZ, c.scale, 1e-4) << c.bar;
      // The tolerance grows with the expected distance, since the cases run from about 1900 to
      // more than 45000.
      EXPECT_NEAR(v.viewerDistance, c.distance, c.distance * 1e-5) << c.bar;
    }
    const double distance = v.viewerDistance;
    // Two pixels above the graph the wheel leaves the view as it was.
    d.Wheel({graph.left + 30, graph.top - 2}, 120);
    EXPECT_EQ(v.viewerDistance, distance);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(GraphView, PopupMessagesSetTheBarsAndAlwaysAnswerOne) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The first three numbers go to the azimuth, elevation and magnification bars in that order.
    // The structure is passed by address, so it has to live until SendMessage returns, which
    // happens after the window has handled it.
    const auto data = ui::CopyData::OfInts(0, {300, 400, 150, 250});
    EXPECT_EQ(ui::Window(dlg).SendMessage(ui::WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&data)), 1);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kMeasureAzimuthBar).GetScrollPos(), 300);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kMeasureElevationBar).GetScrollPos(), 400);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kMeasureMagnificationBar).GetScrollPos(), 150);
    EXPECT_EQ(ui::Window(dlg).SendMessage(graphs::kViewRedrawMessage, 0, 1), 1);
    EXPECT_EQ(ui::Window(dlg).SendMessage(graphs::kViewRedrawMessage, 0, 0), 1);

    // A view change made in the pop-up reaches the window's bars without an error box.
    graphs::C3DSettingDialog& popup = Popup();
    // The handler is called directly for one step to the right. The pop-up's own bar stood at 360,
    // so the window's bar goes to 361, replacing the 300 set by the message above.
    popup.OnHScroll(ui::SB_LINERIGHT, 0, popup.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarHorizontal));
    EXPECT_EQ(d.Get<ui::ScrollBar>(kMeasureAzimuthBar).GetScrollPos(), 361);
    EXPECT_EQ(prompts.Count(), 0u);

    // A double-click in the graph shows the pop-up.
    EXPECT_FALSE(popup.IsWindowVisible());
    const ui::Rect graph = PaneRect(d, kMeasureGraphPane);
    d.DoubleClickAt({graph.left + 10, graph.top + 10});
    EXPECT_TRUE(popup.IsWindowVisible());
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(GraphView, LabViewOfFiveAnglesInTheWindow) {
  // A warm metallic: light and saturated near the specular, darker and greyer far from it.
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) core::MeasurementResult.Spectra[g][b] = (0.08 + 0.02 * b) * (1.0 - 0.18 * g);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kMeasureGraphLab);
    const ui::Rect graph = PaneRect(d, kMeasureGraphPane);
    // Black behind the grid in the corner, the scale text in red near the top left.
    EXPECT_EQ(d.Pixel(graph.left + 2, graph.bottom - 3), gfx::RGB(0, 0, 0));
    bool red = false;
    // The search covers a small box and stops at the first red pixel, because the exact pixels of
    // the text depend on how the font is drawn.
    for (int y = 15; y < 28 && !red; ++y)
      for (int x = 15; x < 60 && !red; ++x) red = d.Pixel(graph.left + x, graph.top + y) == gfx::RGB(255, 0, 0);
    EXPECT_TRUE(red);
    EXPECT_TRUE(d.Screenshot("measure_graph_lab_five_angles.png"));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(GraphView, VexaWindowPresetsFollowTheVexaView) {
  core::VexaView = 3;
  CZQMeasureDlgMarrett dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Opening the window changes the view from 3 to 5, in which the presets are those of the
    // measurement window.
    EXPECT_EQ(core::VexaView, 5);
    ExpectPreset(d, kReflectancePresets[0]);

    // In the L* 3D view every preset has its own distance, offsets and scales 0.9.
    core::VexaView = 2;
    // The azimuth and elevation bars follow the same sums as before, so an azimuth of 0 gives 405.
    // The magnification bar stands at 60 while the scale is 0.9; the division by 100 does not hold
    // for these presets.
    const Preset vexa[] = {
        {0, 4000, {-500, -500, -250}, 15, -45, {360, 375, 60}},
        {1, 4000, {-500, -500, -250}, 90, 0, {405, 450, 60}},
    };
    for (const Preset& p : vexa) {
      d.Click(kMeasureViewTri + p.button);
      ExpectPreset(d, p, 0.9);
    }
    // There the drags act on the image pane.
    const ui::Rect pane = PaneRect(d, kMeasureImagePane);
    // The last preset left the azimuth bar at 405. Thirty pixels make 3 steps, so the bar goes to
    // 408 and the turn to 3.
    d.Drag({pane.left + 10, pane.top + 10}, {pane.left + 40, pane.top + 10});
    EXPECT_EQ(d.Get<ui::ScrollBar>(kMeasureAzimuthBar).GetScrollPos(), 408);
    EXPECT_EQ(core::View3DState.turnAngle, 3);

    // In the other image views the presets do nothing; the graph-mode buttons still switch.
    core::VexaView = 4;
    d.Click(kMeasureViewTri);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kMeasureAzimuthBar).GetScrollPos(), 408);
    EXPECT_EQ(core::View3DState.turnAngle, 3);
    EXPECT_EQ(core::View3DState.viewerDistance, 4000);
    d.Click(kMeasureGraphLab);
    EXPECT_EQ(core::MeasureGraphMode, 1);
    EXPECT_EQ(core::View3DState.turnAngle, 3);

    // The mode is still 1 from the click above, so back in view 5 the second button applies the
    // L*a*b* preset.
    core::VexaView = 5;
    d.Click(kMeasureViewTri + 1);
    ExpectPreset(d, kLabPresets[1]);

    // "Sp. Img." from another view brings the graph back to its oblique view.
    core::VexaView = 4;
    d.Click(kVexaViewSpImg);
    EXPECT_EQ(core::VexaView, 5);
    ExpectPreset(d, kLabPresets[0]);

    // "L* 3D" starts its view from the oblique preset too.
    d.Click(kMeasureViewTri + 1);
    d.Click(kVexaViewL3d);
    EXPECT_EQ(core::VexaView, 2);
    ExpectPreset(d, vexa[0], 0.9);
    // Its view lamp lights yellow, the lamp of the zoom level cyan, the others stay black.
    const auto lamp = [&](int id) {
      const ui::Rect r = d.Get<ui::Window>(id).GetClientRect();
      return d.Pixel(id, r.Width() / 2, r.Height() / 2);
    };
    // The view lamps are numbered like the views, so view 2 lights the third one.
    EXPECT_EQ(lamp(kVexaViewLamp + 2), gfx::RGB(255, 255, 0));
    EXPECT_EQ(lamp(kVexaViewLamp + 4), gfx::RGB(0, 0, 0));
    EXPECT_EQ(lamp(kVexaZoomLamp + core::VexaZoomLevel), gfx::RGB(0, 255, 255));
    // The remainder by 6 picks the neighbouring zoom lamp and wraps from 5 to 0, so the check
    // stays within the six lamps at any level from 0 to 5.
    EXPECT_EQ(lamp(kVexaZoomLamp + (core::VexaZoomLevel + 1) % 6), gfx::RGB(0, 0, 0));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::measurement
