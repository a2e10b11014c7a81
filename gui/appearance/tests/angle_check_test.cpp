// The base-data angle check over empty colorant tables (every mixture is the bare substrate).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/angle_display_state.h"
#include "core/data/state/appearance_simulation.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/work_tables.h"
#include "gui/appearance/angle_check_dialog.h"
#include "gui/appearance/illuminant_painters.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/common/tests/view_button_pictures.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/canvas.h"
#include "platform/testkit/driver.h"

namespace gui::appearance {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace check;

class AngleCheckTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 3;
    core::MeasureConditions.MeasuredGeometryCount = 3;
    core::MeasureConditions.BandCount = 31;
    core::CheckKind = 1;  // a metallic: its partners are absorption or flop agents
    core::CheckNumber = 0;
  }
};

TEST_F(AngleCheckTest, OpeningAndTheControls) {
  const std::int32_t step = core::CurrentHistoryStep;
  const float value = core::HistoryTable[1].ImageValues[0];
  core::CurrentHistoryStep = 1;
  const std::int32_t code = 0x00012345;
  std::memcpy(&core::HistoryTable[1].ImageValues[0], &code, sizeof code);
  CZQBaseCheck2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::BrdfSampleCode, code) << "the current trial's sample code, for the CG hand-over";
    // The view presets are picture buttons; the partner's category a drop-down.
    for (const int id : {kTri, kAb, kLa, kLb})
      EXPECT_EQ(d.Get<ui::Button>(id).GetButtonStyle() & ui::BS_TYPEMASK, ui::BS_OWNERDRAW) << id;
    gui::testing::ExpectViewButtonPictures(d, kTri, kAb, kLa, kLb);
    EXPECT_EQ(d.Get<ui::ComboBox>(kType).GetStyle() & 0x3u, ui::CBS_DROPDOWN);
    EXPECT_EQ(core::BrdfImageDisplayMode, 0);
    EXPECT_EQ(core::AppearanceSimulation.SimScaleMode, 0);
    EXPECT_NE(core::AppearanceSimulation.SimScaleIndex, 0);  // the first paint fixed it
    EXPECT_EQ(d.Get<ui::ComboBox>(kType).GetLBText(0), "ABSORPTION");
    EXPECT_EQ(d.Text(kWavelengthText), "400nm");
    // Scale: Up stops at 24, Down at 1, NT sets 0; Auto from manual goes automatic, then normal.
    // (Each press predicts the 231 mixtures again: start the walks near their ends.)
    core::AppearanceSimulation.SimScaleIndex = 23;
    d.Click(kUp);
    d.Click(kUp);
    EXPECT_EQ(core::AppearanceSimulation.SimScaleIndex, 24);
    core::AppearanceSimulation.SimScaleIndex = 2;
    d.Click(kDown);
    d.Click(kDown);
    EXPECT_EQ(core::AppearanceSimulation.SimScaleIndex, 1);
    d.Click(kAuto);
    EXPECT_EQ(core::AppearanceSimulation.SimScaleMode, 1);
    d.Click(kAuto);
    EXPECT_EQ(core::AppearanceSimulation.SimScaleMode, 0);
    d.Click(kNt);
    EXPECT_EQ(core::AppearanceSimulation.SimScaleMode, 0);
    // Partners stop at 0 and 99.
    d.Click(kPartnerPrevious);
    EXPECT_EQ(core::AngleCheckPartnerNumber, 0);
    // Substrate: only the lamps change.
    d.Click(kBlack);
    EXPECT_EQ(core::AngleCheckSubstrate, 1);
    // The bands' End is the last band; the angle's End is geometry 4, held to the geometries.
    d.Scroll(kWavelengthBar, ui::SB_RIGHT);
    EXPECT_EQ(d.Text(kWavelengthText), "700nm");
    d.Scroll(kAngleBar, ui::SB_RIGHT);
    EXPECT_EQ(core::AngleCheckAngleIndex, 2);
    // A second press of the shown graph does nothing; another graph resets the scale mode.
    d.Click(kUp);
    d.Click(kGraphButtons[0]);
    EXPECT_EQ(core::AppearanceSimulation.SimScaleMode, 2);
    d.Click(kGraphButtons[4]);
    EXPECT_EQ(core::BrdfImageDisplayMode, 4);
    EXPECT_EQ(core::AppearanceSimulation.SimScaleMode, 0);
    d.Click(ui::IDCANCEL);
  });
  core::CurrentHistoryStep = step;
  core::HistoryTable[1].ImageValues[0] = value;
}

// The preview shows the current appearance sample's rows below the chosen angle: none at
// angle 0 (the picture of an all-zero record), the first two after the angle bar moved to 2
// and a repaint.
TEST_F(AngleCheckTest, FlakePreviewShowsTheSampleRowsBelowTheAngle) {
  core::CurrentSide = 0;
  core::SettingsBlock.IlluminantIndexSetting = -1;  // D65, 10 degrees
  auto& geometry = core::SettingsBlock.WorkingGeometry;
  for (int r = 0; r < 3; ++r) {
    for (int b = 0; b < core::kSideRowValues; ++b) core::SideSpectra[0][r][b] = 0.6;
    // Light at 45 degrees on the far side, views at 75, 45 and 15 degrees on the near side.
    geometry.IncidenceTheta[r] = 45.0f, geometry.IncidencePhi[r] = 180.0f;
    geometry.DetectionTheta[r] = 75.0f - 30.0f * static_cast<float>(r), geometry.DetectionPhi[r] = 0.0f;
  }
  CZQBaseCheck2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const ui::Rect r = d.Get<ui::Window>(kFlake).GetClientRect();
    auto picture = [&] {
      std::vector<platform::gfx::Color> pixels;
      for (int x = 0; x < r.Width(); x += 2)
        for (int y = 0; y < r.Height(); y += 2) pixels.push_back(d.Pixel(kFlake, x, y));
      return pixels;
    };
    d.Paint();
    const auto empty = picture();
    d.Scroll(kAngleBar, ui::SB_THUMBPOSITION, 2);
    EXPECT_EQ(picture(), empty) << "the angle bar repaints the graph only";
    dlg.Invalidate();
    d.Paint();
    EXPECT_NE(picture(), empty);
    d.Click(ui::IDCANCEL);
  });
  for (int r = 0; r < 3; ++r)
    for (int b = 0; b < core::kSideRowValues; ++b) core::SideSpectra[0][r][b] = 0;
  core::SettingsBlock.WorkingGeometry = {};
  core::SettingsBlock.IlluminantIndexSetting = 0;
}

TEST_F(AngleCheckTest, SpectralGraphJudgesWhatTheViewerLastCompared) {
  // The record holds the sample images: kept off the stack.
  const auto fresh = std::make_unique<core::ColorDiffDataRecord>();
  core::ColorDiffDataRecord& data = core::ColorDiffData();
  data = *fresh;
  data.Compared = true;
  for (int g = 0; g < 3; ++g)
    for (int b = 0; b < 31; ++b) data.TargetSpectra[g][b] = data.TrialSpectra[g][b] = 0.5;
  core::ColorDiffAutoScale = 1;
  core::ColorDiffScaleIndex = 3;
  core::FirstShownGeometry = 2;
  CZQBaseCheck2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::FirstShownGeometry, 0);  // the opening shows the first five geometries
    d.Click(kGraphButtons[2]);
    // A largest target of exactly 50 % takes the step 50.
    EXPECT_EQ(core::ReflectanceScaleSteps[static_cast<std::size_t>(core::ColorDiffScaleIndex)], 50);
    EXPECT_TRUE(d.Screenshot("angle_check_spectral.png"));
    d.Click(ui::IDCANCEL);
  });
  data = *fresh;
  core::ColorDiffAutoScale = 0;
}

TEST_F(AngleCheckTest, IlluminantGraphsShowTheUprightLightAndTheFrames) {
  CZQBaseCheck2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The surface graph sets the step to 1 in the normal state and leaves it when manual.
    core::AppearanceSimulation.SimScaleIndex = 9;
    d.Click(kGraphButtons[4]);
    EXPECT_EQ(core::AppearanceSimulation.SimScaleIndex, 1);
    EXPECT_TRUE(d.Screenshot("angle_check_surface.png"));
    d.Click(kGraphButtons[5]);
    core::AppearanceSimulation.SimScaleMode = 2;
    core::AppearanceSimulation.SimScaleIndex = 9;
    dlg.PaintGraph();
    EXPECT_EQ(core::AppearanceSimulation.SimScaleIndex, 9);
    // The hemisphere: black patches, and the light at theta 0 straight up the z axis.
    d.Click(kGraphButtons[6]);
    const ui::Rect r = d.Control(kGraph).GetClientRect();
    EXPECT_EQ(d.Pixel(kGraph, r.Width() / 2 + 60, r.Height() / 2 - 40), platform::gfx::RGB(0, 0, 0));
    EXPECT_TRUE(d.Screenshot("angle_check_hemisphere.png"));
    // The map: its white frame and centre axes over black.
    d.Click(kGraphButtons[8]);
    EXPECT_EQ(d.Pixel(kGraph, r.Width() / 2, r.Height() / 2 + 20), platform::gfx::RGB(255, 255, 255));
    EXPECT_TRUE(d.Screenshot("angle_check_map.png"));
    d.Click(ui::IDCANCEL);
  });
}

// The light's dot: the angle check fills it with the last patch's colour, the gonio
// simulation white. Only the last patch is coloured, far from the dot, so the fill shows which.
TEST(IlluminantDomeTest, LightDotTakesTheLastPatchColourOrWhite) {
  namespace gfx = platform::gfx;
  ColourGrid grid;
  grid.c[119][29] = {0, 0, 200};
  const gfx::Rect client{0, 0, 400, 400};
  // The dialog's first view, as it opens: the dome is drawn through the shared 3-D view.
  core::View3DStateRecord& view = core::View3DState;
  view = {};
  view.viewerDistance = 1500, view.offsetX = view.offsetY = view.offsetZ = -150;
  view.tiltAngle = 15, view.turnAngle = -45;
  view.scaleX = view.scaleY = view.scaleZ = 1.0;
  double u = 0, v = 0;
  graphs::ViewProjection(core::View3DState).Project(0, 0, 1100, u, v);
  graphs::MapToPlotRect(client, 3600, 3600, 1, -1, 0.5f, 0.5f, 1, u, v);
  gfx::Point p;
  ASSERT_TRUE(graphs::ToPixel(u, v, p));
  const struct {
    DomeDot dot;
    gfx::Color fill;
  } cases[] = {{DomeDot::kLastPatch, gfx::RGB(0, 0, 200)}, {DomeDot::kWhite, gfx::RGB(255, 255, 255)}};
  for (const auto& c : cases) {
    gfx::Image image = gfx::Image::Create(client.Width(), client.Height());
    {
      gfx::Canvas dc(image);
      PaintColourDome(dc, client, grid, 0, c.dot);
    }
    // Beside the upright light line, inside the dot's outline.
    EXPECT_EQ(image.GetPixel(p.x + 2, p.y - 2), c.fill);
  }
}

TEST_F(AngleCheckTest, MouseHitsTheOffsetGraphAndTheWheelSetsThePerspective) {
  CZQBaseCheck2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const ui::Rect r = d.Control(kGraph).GetClientRect();
    EXPECT_FALSE(dlg.OverGraph({12, 100}));
    EXPECT_TRUE(dlg.OverGraph({13, 100}));
    EXPECT_TRUE(dlg.OverGraph({r.Width() + 11, 100}));
    // A left release during a zoom drag alone leaves the zoom running; the right release ends it.
    ASSERT_TRUE(d.Mouse(ui::WM_RBUTTONDOWN, {100, 100}, ui::MK_RBUTTON));
    EXPECT_TRUE(dlg.view().RightDragging());
    d.Mouse(ui::WM_LBUTTONUP, {100, 100}, ui::MK_RBUTTON);
    EXPECT_TRUE(dlg.view().RightDragging());
    EXPECT_TRUE(d.HasCapture());
    // Pressed left too: the left release ends both drags.
    d.Mouse(ui::WM_LBUTTONDOWN, {100, 100}, ui::MK_LBUTTON | ui::MK_RBUTTON);
    EXPECT_TRUE(dlg.view().LeftDragging());
    d.Mouse(ui::WM_LBUTTONUP, {100, 100}, ui::MK_RBUTTON);
    EXPECT_FALSE(dlg.view().Dragging());
    EXPECT_FALSE(d.HasCapture());
    d.Mouse(ui::WM_RBUTTONUP, {100, 100});
    d.Wheel({100, 100}, 120);
    EXPECT_NEAR(core::View3DState.scaleX, 1.0074, 1e-4);
    EXPECT_NEAR(core::View3DState.viewerDistance, 6528, 1);
    // Kind 4 has no 3D view: nothing reacts.
    d.Click(kGraphButtons[4]);
    EXPECT_FALSE(dlg.OverGraph({100, 100}));
    d.Click(kGraphButtons[0]);
    EXPECT_TRUE(d.Screenshot("angle_check.png"));
    d.Click(ui::IDCANCEL);
  });
}

// The turn drag and the wheel take the view past what the bars can show: the bars stop at
// their ends, the angles, the perspective's scales and the distance follow the computed
// positions.
TEST_F(AngleCheckTest, DragsAndTheWheelGoOnPastTheEndsOfTheBars) {
  CZQBaseCheck2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // "TRI": turn bar 360, tilt bar 375, magnification 100.
    ASSERT_TRUE(d.Mouse(ui::WM_LBUTTONDOWN, {100, 100}, ui::MK_LBUTTON));
    d.Mouse(ui::WM_MOUSEMOVE, {100 + 10 * 400, 100 - 10 * 400}, ui::MK_LBUTTON);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kViewH).GetScrollPos(), 716);  // the last position of a page of 5
    EXPECT_EQ(core::View3DState.turnAngle, 760 - 405);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kViewV).GetScrollPos(), 0);
    EXPECT_EQ(core::View3DState.tiltAngle, -25 - 360);
    d.Mouse(ui::WM_LBUTTONUP, {100, 100});
    ASSERT_TRUE(d.Mouse(ui::WM_RBUTTONDOWN, {100, 100}, ui::MK_RBUTTON));
    d.Mouse(ui::WM_MOUSEMOVE, {100, 100 + 3 * 350}, ui::MK_RBUTTON);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kMagnify).GetScrollPos(), 396);
    EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 4.0) << "the magnification stays within its bar";
    d.Mouse(ui::WM_RBUTTONUP, {100, 100});
    // The perspective bar starts at 200; its last position with a page of 5 is 396, so the 21st
    // notch gives 406 and q = 606.
    for (int notch = 0; notch < 21; ++notch) d.Wheel({100, 100}, 120);
    EXPECT_NEAR(core::View3DState.scaleX, std::pow(606.0 / 400.0, 0.3), 1e-9);
    EXPECT_NEAR(core::View3DState.viewerDistance, 6000.0 * std::pow(606.0 / 400.0, 606.0 / 120.0), 1e-6);
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::appearance
