// The angle-resolved display over a small import of appearance rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "appearance/cg/spectral_export.h"
#include "core/data/records/delimited_text.h"
#include "core/data/settings_block.h"
#include "core/data/state/angle_display_state.h"
#include "core/data/state/cg_image_bands.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "gui/appearance/angle_display_dialog.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/common/tests/view_button_pictures.h"
#include "platform/testkit/driver.h"

namespace gui::appearance {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace angle;

TEST(RefGraphScale, ChoosesTheStepAboveTheLargestReflectance) {
  const struct {
    int mode, stored;
    double m;
    int index;
  } cases[] = {
      {0, 5, 100, 12},     // 100 %: the step 100
      {1, 5, 100.5, 13},   // just above: 120
      {0, 5, 0, 27},       // an empty cell: the largest step
      {0, 5, 200000, 27},  // beyond the table
      {2, 19, 50, 19},     // fixed: the stored index
      {2, 40, 50, 27},     // held to the table
  };
  for (const auto& c : cases) {
    core::AngleScaleMode = c.mode;
    core::AngleScaleIndex = c.stored;
    EXPECT_EQ(RefGraphScaleIndex(c.m), c.index) << c.m;
  }
  EXPECT_EQ(kGraphScaleSteps[12], 100);
  EXPECT_EQ(kGraphScaleSteps[13], 120);
  core::AngleScaleMode = 0;
}

TEST(AngleLabGraphScale, SmallestStepNotBelowTheLargestValue) {
  const struct {
    int mode, stored;
    double m;
    int index;
  } cases[] = {
      {0, 5, 0, 1},        // no rows: SCALE: 1.0
      {1, 5, 100, 12},     // on a step: that step
      {0, 5, 100.01, 13},  // a hair above: 125
      {0, 5, 6000, 19},    // beyond: 5000
      {2, 27, 50, 19},     // REF Graph's index 27 in manual mode: the largest step
      {2, 0, 50, 1},
  };
  for (const auto& c : cases) {
    core::AngleScaleMode = c.mode;
    core::AngleScaleIndex = c.stored;
    EXPECT_EQ(LabGraphScaleIndexFor(c.m), c.index) << c.m;
  }
  core::AngleScaleMode = 0;
}

class AngleDisplayTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    auto& s = core::SpectralRowTable;
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    // 2 phai-in x 3 phai-out x 4 theta-in values, each at two theta-out angles.
    int e = 0;
    for (float pi : {0.0f, 180.0f})
      for (float po : {0.0f, 90.0f, 180.0f})
        for (float ti : {15.0f, 30.0f, 45.0f, 60.0f})
          for (float to : {-20.0f, 40.0f}) {
            s.Extra[0][e] = ti;
            s.Extra[1][e] = pi;
            s.Extra[2][e] = to;
            s.Extra[3][e] = po;
            for (int w = 0; w < 41; ++w) s.Values[e][w] = 20.0f + w + (to > 0 ? 30.0f : 0.0f);
            s.Colour[e][0] = 40.0f + e % 7;
            ++e;
          }
    s.RowCount = e;
  }
  void TearDown() override {
    std::memset(static_cast<void*>(&core::SpectralRowTable), 0, sizeof core::SpectralRowTable);
    DriveRootTest::TearDown();
  }
};

TEST_F(AngleDisplayTest, CellsStepAndTheReflectanceGraphScales) {
  core::AngleScaleMode = 0;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 2;
  const std::int32_t code = 0x00012345;
  std::memcpy(&core::OutputTable[2].ImageValues[0], &code, sizeof code);
  CZQSimulate5 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::BrdfSampleCode, code) << "the shown candidate's sample code, for the CG hand-over";
    EXPECT_EQ(AngleDisplayCells.LastCell, 23);
    // The L*a*b* graph of every row: L* up to 46 gives the step 50.
    EXPECT_EQ(core::AngleScaleIndex, 10);
    EXPECT_TRUE(d.Screenshot("angle_display_lab_graph.png"));
    EXPECT_EQ(d.Get<ui::ComboBox>(kValueLists[0]).GetCount(), 4);
    EXPECT_EQ(d.Get<ui::ComboBox>(kValueLists[0]).GetLBText(0), " 15.0");
    d.Click(kViewButtons[1]);
    EXPECT_EQ(core::BrdfDisplayMode, 1);
    EXPECT_EQ(core::AngleScaleIndex, 12);  // largest 90 %: between 80 and 100
    for (int i = 0; i < 30; ++i) d.Click(kNextCell);
    EXPECT_EQ(core::CurrentCell, 23);
    d.Click(kPreviousCell);
    EXPECT_EQ(core::CurrentCell, 22);
    // Up stops at 19 in this view and switches Auto off.
    d.Click(kAuto);
    EXPECT_EQ(core::AngleScaleMode, 1);
    for (int i = 0; i < 12; ++i) d.Click(kUp);
    EXPECT_EQ(core::AngleScaleIndex, 19);
    EXPECT_EQ(core::AngleAutoScale, 0);
    // A role button moves only the marks; the cells stay as built.
    d.Click(kRoleButtons[0][3]);
    EXPECT_EQ(core::AxisRoles[0], 3);
    EXPECT_EQ(AngleDisplayCells.LastCell, 23);
    d.Click(kRoleButtons[0][2]);
    EXPECT_TRUE(d.Screenshot("angle_display.png"));
    d.Click(ui::IDCANCEL);
  });
  core::OutputTable[2].ImageValues[0] = 0.0f;
  core::CurrentOutput = 0;
}

// A row whose colour is not a number fits no step: the L*a*b* graph takes the largest, 5000,
// whatever the other rows hold.
TEST_F(AngleDisplayTest, ALabValueWithoutAMagnitudeTakesTheLargestScale) {
  core::AngleScaleMode = 0;
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    core::SpectralRowTable.Colour[3][1] = bad;
    CZQSimulate5 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(core::AngleScaleIndex, 19) << bad;
      d.Click(ui::IDCANCEL);
    });
  }
}

// The exporter's worker is held back, so the material it was handed can be read.
class HeldCgRunner final : public ::appearance::CgProgressRunner {
 public:
  void Run(::appearance::CgWorker) override { ++runs; }
  int runs = 0;
};

// "BRDF" hands over the CG image bands as floats, the sample code bit for bit in the first.
TEST_F(AngleDisplayTest, BrdfHandsOverTheCgImageBandsUnderTheSampleCode) {
  const auto runner = std::make_shared<HeldCgRunner>();
  ::appearance::CgProgressRunners().Install(runner);
  const core::SettingsRecord settings = core::SettingsBlock;
  core::SettingsBlock.CgOutputTypeSetting = 2;  // the spectral export, which runs on a worker
  core::SettingsBlock.BrdfResourceSetting = 3;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 7; ++b) core::CgImageBands[a][b] = 1.5 + 10 * a + b;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 2;
  const std::int32_t code = 0x00012345;
  std::memcpy(&core::OutputTable[2].ImageValues[0], &code, sizeof code);
  CZQSimulate5 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kBrdf);
    d.Click(ui::IDCANCEL);
  });
  ::appearance::CgProgressRunners().Reset();
  core::SettingsBlock = settings;
  core::OutputTable[2].ImageValues[0] = 0.0f;
  core::CurrentOutput = 0;
  for (auto& row : core::CgImageBands) std::fill(std::begin(row), std::end(row), 0.0);
  ASSERT_EQ(runner->runs, 1);
  ::appearance::CgTransferred handed;
  ::appearance::TakeOverCgSample(handed);
  std::int32_t first = 0;
  std::memcpy(&first, &handed.image_bands[0], sizeof first);
  EXPECT_EQ(first, code);
  for (int k = 1; k < 21; ++k) EXPECT_EQ(handed.image_bands[k], 1.5f + 10 * (k / 7) + k % 7) << k;
}

// TRI, AB, LA and LB show their released pictures, each button the size of its picture.
TEST_F(AngleDisplayTest, TheViewButtonsShowTheirPictures) {
  CZQSimulate5 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    gui::testing::ExpectViewButtonPictures(d, kTri, kAb, kLa, kLb);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(AngleDisplayTest, DoubleClickShowsTheViewSettingsAtTheRightEdge) {
  CZQSimulate5 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_NE(dlg.popup(), nullptr);
    EXPECT_FALSE(dlg.popup()->IsWindowVisible());
    d.DoubleClickAt({200, 200});
    const ui::Rect own = dlg.GetWindowRect(), shown = dlg.popup()->GetWindowRect();
    EXPECT_TRUE(dlg.popup()->IsWindowVisible());
    EXPECT_EQ(shown.left, own.right - 360);
    EXPECT_EQ(shown.top, own.top);
    d.Click(ui::IDCANCEL);
  });
}

// Releasing the other button leaves a drag running: a zoom survives a left release and a turn
// a right release; the drag's own release then ends it.
TEST_F(AngleDisplayTest, ADragEndsOnlyWithItsOwnButton) {
  struct Case {
    bool zoom;  // a right (zoom) drag, else a left (turn) drag
    unsigned down, other_up, own_up;
    int bar;
  };
  const Case cases[] = {{true, ui::WM_RBUTTONDOWN, ui::WM_LBUTTONUP, ui::WM_RBUTTONUP, kMagnify},
                        {false, ui::WM_LBUTTONDOWN, ui::WM_RBUTTONUP, ui::WM_LBUTTONUP, kViewV}};
  for (const Case& c : cases) {
    CZQSimulate5 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      auto bar = d.Get<ui::ScrollBar>(c.bar);
      const int start = bar.GetScrollPos();
      d.Mouse(c.down, {200, 200});
      d.Mouse(c.other_up, {200, 200});
      d.Mouse(ui::WM_MOUSEMOVE, {200, 230});
      // 30 pixels down: 10 magnification steps, or 3 degrees of tilt.
      EXPECT_EQ(bar.GetScrollPos(), start + (c.zoom ? 10 : 3)) << c.zoom;
      d.Mouse(c.own_up, {200, 230});
      d.Mouse(ui::WM_MOUSEMOVE, {200, 290});
      EXPECT_EQ(bar.GetScrollPos(), start + (c.zoom ? 10 : 3)) << c.zoom;
      d.Click(ui::IDCANCEL);
    });
  }
}

// The bars stop at their ends, the view does not: a drag past the end of the turn bar turns by
// the whole drag, and a wheel notch over the perspective bar's end takes the step past it.
TEST_F(AngleDisplayTest, TheViewFollowsADragAndAWheelNotchPastTheBarsEnds) {
  CZQSimulate5 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Mouse(ui::WM_LBUTTONDOWN, {200, 200});
    d.Mouse(ui::WM_MOUSEMOVE, {4200, 200});  // 400 steps right of the TRI position 360
    auto turn = d.Get<ui::ScrollBar>(kViewH);
    EXPECT_LT(turn.GetScrollPos(), 760);
    EXPECT_EQ(core::View3DState.turnAngle, 760 - 405);
    d.Mouse(ui::WM_LBUTTONUP, {4200, 200});

    // The bar's last position (its page short of 400) and a notch past it.
    auto perspective = dlg.popup()->GetDlgItem<ui::ScrollBar>(gui::graphs::kView3DBarPerspective);
    dlg.popup()->SetBarPosition(gui::graphs::kView3DBarPerspective, 400);
    const int end = perspective.GetScrollPos();
    d.Wheel({200, 200}, 120);
    const double b = end + 10 + 200;
    EXPECT_DOUBLE_EQ(core::View3DState.scaleX, std::pow(b / 400, 0.3));
    EXPECT_DOUBLE_EQ(core::View3DState.viewerDistance, 6000 * std::pow(b / 400, b / 120));
    EXPECT_EQ(perspective.GetScrollPos(), end);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(AngleDisplayTest, FiveAngleMapsColourTheReflectanceAndItsDifference) {
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::MeasureConditions = core::MeasureConditionsRecord{};
  core::MeasureConditions.GeometryCount = 5;
  core::MeasurementResult = core::MeasurementResultRecord{};
  // The measurement and the display's own table equal: the upper map at the reference
  // maximum (red), the difference map at zero (blue).
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) core::MeasurementResult.Spectra[g][b] = core::AngleViewSpectra[g][b] = 0.5;
  CZQSimulate5 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kViewButtons[2]);
    const ui::Rect r = d.Control(kGraph).GetClientRect();
    const int x = r.Width() * 275 / 600, upper = r.Height() * 230 / 1020, lower = r.Height() * 725 / 1020;
    EXPECT_EQ(d.Pixel(kGraph, x, upper), platform::gfx::RGB(255, 0, 0));
    EXPECT_EQ(d.Pixel(kGraph, x, lower), platform::gfx::RGB(0, 0, 255));
    EXPECT_TRUE(d.Screenshot("angle_display_maps.png"));
    // The colour strip beside the buttons and the colour image: the grey of a flat 50 %.
    const ui::Rect strip = d.Control(kColourStrip).GetClientRect();
    EXPECT_NE(d.Pixel(kColourStrip, strip.Width() / 2, strip.Height() / 2), platform::gfx::RGB(0, 0, 0));
    d.Click(kViewButtons[3]);
    EXPECT_NE(d.Pixel(kGraph, r.Width() / 3, r.Height() / 2), platform::gfx::RGB(0, 0, 0));
    EXPECT_TRUE(d.Screenshot("angle_display_colour_image.png"));
    d.Click(ui::IDCANCEL);
  });
  core::AngleViewSpectra = {};
  core::MeasurementResult = core::MeasurementResultRecord{};
}

// The maps' reference maximum runs over the instrument's bands: a peak past them leaves the
// flat 50 % at the top of the ramp; the calculation's band count plays no part.
TEST_F(AngleDisplayTest, TheMapsReferenceRunsOverTheInstrumentsBands) {
  core::SettingsBlock.IlluminantIndexSetting = -1;
  struct Case {
    int instrument, calculation;
    bool peak_counts;
  };
  for (const Case c : {Case{16, 31, false}, Case{31, 16, true}}) {
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.InstrumentBandCount = c.instrument;
    core::MeasureConditions.BandCount = c.calculation;
    core::MeasurementResult = core::MeasurementResultRecord{};
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) core::MeasurementResult.Spectra[g][b] = core::AngleViewSpectra[g][b] = 0.5;
    core::MeasurementResult.Spectra[0][20] = 1.0;
    CZQSimulate5 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(kViewButtons[2]);
      const ui::Rect r = d.Control(kGraph).GetClientRect();
      const bool red = d.Pixel(kGraph, r.Width() * 275 / 600, r.Height() * 230 / 1020) == platform::gfx::RGB(255, 0, 0);
      EXPECT_EQ(red, !c.peak_counts) << c.instrument << "/" << c.calculation;
      d.Click(ui::IDCANCEL);
    });
  }
  core::AngleViewSpectra = {};
  core::MeasurementResult = core::MeasurementResultRecord{};
  core::MeasureConditions = core::MeasureConditionsRecord{};
}

}  // namespace
}  // namespace gui::appearance
