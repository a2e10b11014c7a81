// The bidirectional display over a five-angle side (light at -45 degrees), unit calibration
// coefficients and a small import of appearance rows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/data/records/delimited_text.h"
#include "core/data/settings_block.h"
#include "core/data/state/bidirectional_state.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_sides.h"
#include "gui/appearance/bidirectional_dialog.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/common/tests/view_button_pictures.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::appearance {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace bidi;

constexpr float kAspecular[5] = {15, 25, 45, 75, 110};

class BidirectionalTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::SettingsBlock.WavelengthRange[0] = 390;
    core::SettingsBlock.WavelengthRange[1] = 730;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.RgbWorkingSpaceSetting = 14;
    core::SettingsBlock.GradationAngle = 45;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.InstrumentBandCount = 35;
    core::CurrentSide = 0;
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    std::memset(core::SideSampleName, 0, sizeof core::SideSampleName);
    auto& w = core::SettingsBlock.WorkingGeometry;
    for (int g = 0; g < 5; ++g) {
      w.IncidenceTheta[g] = -45;
      w.DetectionTheta[g] = 45 - kAspecular[g];
      // A blue metallic: bright near the highlight, dark at the flop.
      for (int b = 0; b < 35; ++b)
        core::SideSpectra[0][g][b] =
            (1.1 * std::exp(-kAspecular[g] / 25.0) + 0.04) * (0.3 + 0.7 * std::exp(-std::pow((b - 7) / 6.0, 2)));
    }
    for (auto& row : core::RuduMachineParams.PtbCorrection)
      for (double& v : row) v = 1.0;
    // 2 phai-in x 4 theta-in cells, each of 3 phai-out x 2 theta-out members.
    auto& s = core::SpectralRowTable;
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    int e = 0;
    for (float pi : {0.0f, 180.0f})
      for (float po : {0.0f, 90.0f, 180.0f})
        for (float ti : {15.0f, 30.0f, 45.0f, 60.0f})
          for (float to : {40.0f, -20.0f}) {
            s.Extra[0][e] = ti;
            s.Extra[1][e] = pi;
            s.Extra[2][e] = to;
            s.Extra[3][e] = po;
            for (int v = 0; v < 41; ++v) s.Values[e][v] = 60.0f;
            s.Colour[e][0] = 40.0f + e % 7;
            ++e;
          }
    s.RowCount = e;
    core::Sim6CalibrationView = 0;
    core::Sim6ScaleMode = 0;
    core::Sim6ScaleIndex = 0;
  }
  void TearDown() override {
    std::memset(static_cast<void*>(&core::SpectralRowTable), 0, sizeof core::SpectralRowTable);
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    core::Sim6CalibrationView = 0;
    DriveRootTest::TearDown();
  }
};

TEST(Sim6Scale, ChoosesTheStepThatHoldsTheLargestValue) {
  const struct {
    int mode, stored;
    double m;
    int index, stored_after;
    bool relief = false;
  } cases[] = {
      {0, 5, 0, 1, 1},            // nothing imported: S = 1
      {0, 5, 100, 12, 12},        // exactly a step
      {0, 5, 100.01, 13, 13},     // just above it: 125
      {0, 5, 6000, 19, 19},       // beyond the table: 5000
      {1, 5, 100, 12, 5},         // automatic: the index keeps its value
      {1, 5, 3000, 19, 5},        // ... also on the last step
      {1, 5, 6000, 19, 19},       // ... but not past the table
      {1, 5, 100, 12, 12, true},  // the relief stores its automatic choice
      {2, 0, 100, 1, 0},          // manual before any choice: held to the first step
      {2, 25, 100, 19, 25},       // manual past the table: held to the last
      {0, 5, NAN, 19, 19},        // no finite value: the last step
  };
  for (const auto& c : cases) {
    core::Sim6ScaleMode = c.mode;
    core::Sim6ScaleIndex = c.stored;
    EXPECT_EQ(Sim6ScaleIndexFor(c.m, c.relief), c.index) << c.m;
    EXPECT_EQ(core::Sim6ScaleIndex, c.stored_after) << c.m;
  }
  EXPECT_EQ(core::Sim6ScaleSteps[12], 100);
  EXPECT_EQ(core::Sim6ScaleSteps[13], 125);
  core::Sim6ScaleMode = 0;
}

TEST_F(BidirectionalTest, OpeningBuildsCellsAndModelsAndTheViewsSwitch) {
  CZQSimulate6 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::BrdfImageDisplayMode, 0);
    EXPECT_EQ(core::Sim6IlluminantAngle, 45);
    EXPECT_EQ(d.Text(kIlluminantText), "45");
    EXPECT_EQ(d.Text(kSelectorText), "L*");
    EXPECT_EQ(core::Sim6GeometryCount, 5);
    EXPECT_EQ(core::Sim6BandCount, 35);
    EXPECT_TRUE(dlg.model().measured);
    gui::testing::ExpectViewButtonPictures(d, kTri, kAb, kLa, kLb);
    // Cells over phai in and theta in; members ordered by theta out, then phai out.
    EXPECT_EQ(BidirectionalCells.LastCell, 7);
    ASSERT_EQ(BidirectionalCells.CellMemberRows[0].size(), 6u);
    const auto& steps = BidirectionalCells.CellMemberSteps[0];
    for (std::size_t n = 1; n < steps.size(); ++n) EXPECT_LT(steps[n - 1], steps[n]);
    EXPECT_EQ(d.Get<ui::ComboBox>(kPhai).GetCount(), 2);
    EXPECT_FALSE(d.Visible(kPhai));
    // The colour hemisphere of L*: the cell's L* up to 46 puts S at 50.
    EXPECT_EQ(dlg.hemisphere_scale(), 50);
    EXPECT_GT(dlg.hemisphere().value[0][9], 10.0f);
    EXPECT_TRUE(d.Screenshot("bidirectional_lab.png"));

    d.Click(kViewButtons[1]);
    EXPECT_EQ(core::BrdfImageDisplayMode, 1);
    EXPECT_EQ(d.Text(kSelectorText), "390nm");
    // The import's 60 % is 0.6 as the goniometric spectra hold it: S = 1.
    EXPECT_EQ(dlg.hemisphere_scale(), 1);
    d.Scroll(kSelectorBar, ui::SB_RIGHT);
    EXPECT_EQ(core::Sim6SelectorIndex, 34);
    EXPECT_EQ(d.Text(kSelectorText), "730nm");
    d.Scroll(kSelectorBar, ui::SB_LINERIGHT);
    EXPECT_EQ(core::Sim6SelectorIndex, 34);
    d.Scroll(kSelectorBar, ui::SB_LEFT);
    EXPECT_TRUE(d.Screenshot("bidirectional_ref.png"));

    const char* shots[4] = {"bidirectional_relief.png", "bidirectional_dome.png", "bidirectional_map.png",
                            "bidirectional_total.png"};
    for (int kind = 2; kind <= 5; ++kind) {
      d.Click(kViewButtons[kind]);
      EXPECT_EQ(core::BrdfImageDisplayMode, kind);
      EXPECT_TRUE(d.Screenshot(shots[kind - 2]));
    }
    // The quantity selector in the L*a*b* graph: End stops at "h Deg.".
    d.Click(kViewButtons[0]);
    d.Scroll(kSelectorBar, ui::SB_RIGHT);
    EXPECT_EQ(core::Sim6SelectorIndex, 4);
    EXPECT_EQ(d.Text(kSelectorText), "h Deg.");
    d.Scroll(kIlluminantBar, ui::SB_THUMBPOSITION, 0);
    EXPECT_EQ(d.Text(kIlluminantText), " 0");
    d.Scroll(kIlluminantBar, ui::SB_RIGHT);
    EXPECT_EQ(core::Sim6IlluminantAngle, 4);
    d.Click(ui::IDCANCEL);
  });
}

// The wavelength selector's last band is the instrument's of the measuring conditions.
TEST_F(BidirectionalTest, TheWavelengthSelectorEndsAtTheInstrumentsLastBand) {
  const auto conditions = core::MeasureConditions;
  for (const int bands : {35, 31}) {
    CZQSimulate6 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      core::MeasureConditions.InstrumentBandCount = bands;
      d.Click(kViewButtons[1]);
      d.Scroll(kSelectorBar, ui::SB_RIGHT);
      EXPECT_EQ(core::Sim6SelectorIndex, bands - 1);
      EXPECT_EQ(d.Text(kSelectorText), platform::text::Format("%3dnm", 390 + 10 * (bands - 1)));
      d.Click(ui::IDCANCEL);
    });
  }
  core::MeasureConditions = conditions;
}

TEST_F(BidirectionalTest, CalibrationViewOfUnitCoefficientsIsAHemisphereAt800) {
  core::Sim6CalibrationView = 1;
  std::memset(static_cast<void*>(&core::SpectralRowTable), 0, sizeof core::SpectralRowTable);
  CZQSimulate6 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kSelectorText), "390nm");
    EXPECT_EQ(dlg.hemisphere_scale(), 1);
    EXPECT_EQ(dlg.hemisphere_radius_factor(), 1000);
    for (int l = 0; l <= 72; l += 6)
      for (int i = 0; i <= 18; i += 3) EXPECT_NEAR(dlg.hemisphere().value[l][i] * 1000.0, 800.0, 1e-3) << l << i;
    EXPECT_EQ(d.Pixel(kCalibrationMark, 2, 2), platform::gfx::RGB(250, 100, 250));
    EXPECT_TRUE(d.Screenshot("bidirectional_calibration.png"));
    // View kind 0 is already selected: its button changes nothing.
    d.Click(kViewButtons[0]);
    EXPECT_EQ(core::Sim6CalibrationView, 1);
    // Calibration Coef. keeps the view kind; the view kind's own button still does nothing.
    d.Click(kViewButtons[3]);
    EXPECT_EQ(core::Sim6CalibrationView, 0);
    d.Click(kCalibration);
    EXPECT_EQ(core::Sim6CalibrationView, 1);
    EXPECT_EQ(core::BrdfImageDisplayMode, 3);
    d.Click(kViewButtons[3]);
    EXPECT_EQ(core::Sim6CalibrationView, 1);
    d.Click(kViewButtons[2]);
    EXPECT_EQ(core::Sim6CalibrationView, 0);
    d.Click(ui::IDCANCEL);
  });
  // The calibration flag and the scale outlive the dialog; the view kind is reset by the next opening.
  EXPECT_EQ(core::Sim6CalibrationView, 0);
}

TEST_F(BidirectionalTest, ScaleButtonsStopAtTheirViewsLimits) {
  CZQSimulate6 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kViewButtons[1]);
    core::Sim6ScaleIndex = 18;
    d.Click(kUp);
    d.Click(kUp);
    EXPECT_EQ(core::Sim6ScaleIndex, 19);
    EXPECT_EQ(core::Sim6ScaleMode, 2);
    d.Click(kViewButtons[2]);
    core::Sim6ScaleIndex = 14;
    d.Click(kUp);
    d.Click(kUp);
    EXPECT_EQ(core::Sim6ScaleIndex, 15);
    core::Sim6ScaleIndex = 2;
    d.Click(kDown);
    d.Click(kDown);
    EXPECT_EQ(core::Sim6ScaleIndex, 1);
    d.Click(kAuto);
    EXPECT_EQ(core::Sim6ScaleMode, 1);
    EXPECT_EQ(d.Pixel(kAutoMark, 2, 2), platform::gfx::RGB(0, 255, 0));
    d.Click(kAuto);
    EXPECT_EQ(core::Sim6ScaleMode, 0);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(BidirectionalTest, PointerWorksOnlyOnTheOffsetGraphOfA3DView) {
  CZQSimulate6 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_FALSE(dlg.OverGraph({10, 10}));
    EXPECT_TRUE(dlg.OverGraph({13, 13}));
    d.Drag({100, 100}, {125, 100});
    EXPECT_EQ(d.Get<ui::ScrollBar>(kViewH).GetScrollPos(), 362);
    d.Click(kLb);
    EXPECT_EQ(core::View3DState.turnAngle, 0);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kViewH).GetScrollPos(), 405);
    d.Click(kViewButtons[4]);
    EXPECT_FALSE(dlg.OverGraph({100, 100}));
    core::View3DState.scaleX = 2;
    d.Click(kTri);
    EXPECT_EQ(core::View3DState.scaleX, 1);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kViewH).GetScrollPos(), 405);  // kind 4 moves no bar
    // Elsewhere "AB" looks from where its bar says.
    d.Click(kViewButtons[5]);
    d.Click(kAb);
    EXPECT_EQ(core::View3DState.turnAngle, d.Get<ui::ScrollBar>(kViewH).GetScrollPos() - 405);
    d.Click(ui::IDCANCEL);
  });
}

// A click of the other button off the graph starts no drag, so its release ends none.
TEST_F(BidirectionalTest, AReleaseEndsOnlyADragThatItsButtonOrTheOtherStarted) {
  CZQSimulate6 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    auto bar = [&](int id) { return d.Get<ui::ScrollBar>(id).GetScrollPos(); };
    const ui::Point off{5, 5};
    d.Mouse(ui::WM_RBUTTONDOWN, {100, 100}, ui::MK_RBUTTON);
    d.LeftClickAt(off);
    d.Mouse(ui::WM_MOUSEMOVE, {100, 130}, ui::MK_RBUTTON);
    EXPECT_EQ(bar(kMagnify), 110) << "the zoom drag goes on";
    d.Mouse(ui::WM_RBUTTONUP, {100, 130});
    EXPECT_FALSE(d.HasCapture());

    d.Mouse(ui::WM_LBUTTONDOWN, {100, 100}, ui::MK_LBUTTON);
    d.RightClickAt(off);
    d.Mouse(ui::WM_MOUSEMOVE, {125, 100}, ui::MK_LBUTTON);
    EXPECT_EQ(bar(kViewH), 362) << "the turn drag goes on";
    // Both running: either release ends both.
    d.Mouse(ui::WM_RBUTTONDOWN, {125, 100}, ui::MK_RBUTTON | ui::MK_LBUTTON);
    d.Mouse(ui::WM_LBUTTONUP, {125, 100}, ui::MK_RBUTTON);
    d.Mouse(ui::WM_MOUSEMOVE, {160, 160}, ui::MK_RBUTTON);
    EXPECT_EQ(bar(kViewH), 362);
    EXPECT_EQ(bar(kMagnify), 110);
    EXPECT_FALSE(d.HasCapture());
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(BidirectionalTest, OpenersSetTheCalibrationViewOrKeepIt) {
  testkit::ModalAnswers answers;
  int seen = -1;
  answers.Answer(kBidirectionalDialogId, [&] {
    seen = core::Sim6CalibrationView;
    return static_cast<int>(ui::IDCANCEL);
  });
  RunSimulation6(1);  // "Calibration Data Viewing"
  EXPECT_EQ(seen, 1);
  RunSimulation6();  // the confocal viewer's "Color Graph 2" keeps what the last caller left
  EXPECT_EQ(seen, 1);
  RunSimulation6(0);  // "Graph -2"
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(answers.Answered().size(), 3u);
}

}  // namespace
}  // namespace gui::appearance
