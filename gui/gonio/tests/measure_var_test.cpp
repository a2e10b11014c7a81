// The appearance measurement window on the goniometer simulator: its graph areas, mouse
// operation, the measuring-sequence page and the LED page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/colour/gamut_solids.h"
#include "core/colour/illuminant_file.h"
#include "core/data/global_objects.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/led_mixer_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/state/measure_var_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/side_images.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/common/tests/view_button_pictures.h"
#include "gui/gonio/gonio_painters.h"
#include "gui/gonio/graph_areas.h"
#include "gui/gonio/led_mixer.h"
#include "gui/gonio/measure_define_dialog.h"
#include "gui/gonio/measure_var_dialog.h"
#include "gui/gonio/tests/window_settings.h"
#include "instruments/tests/gonio_test_support.h"
#include "platform/gfx/resources.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::gonio {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

// Six geometries of one incidence, side A a red flop and side B a bluer one.
void FixtureSides() {
  // One detection angle per row in ascending order; the row number r also drives the colours and
  // spectra below, so row 0 is the lightest and most saturated for side A.
  const float detection[6] = {-60, -30, -20, 0, 30, 65};
  for (int r = 0; r < 6; ++r) {
    auto& w = core::SettingsBlock.WorkingGeometry;
    w.IncidenceTheta[r] = 45;
    w.IncidencePhi[r] = 0;
    w.DetectionTheta[r] = detection[r];
    w.DetectionPhi[r] = 0;
    // Columns 0 and 2 of the row take the two theta angles; the other columns are left as they
    // were.
    core::NormAngleTable[r][0] = 45, core::NormAngleTable[r][2] = detection[r];
    for (int s = 0; s < 2; ++s) {
      // s is 0 for side A and 1 for side B. Row 0 gives L*a*b* 70, 40, 15 for side A and 65, 20,
      // -10 for side B; row 5 gives 25, 15, 5 and 20, -5, -20. The largest |a*| is therefore 40,
      // on which the axis check of the four-area test depends.
      double* c = core::SideColourValues[s][r];
      c[core::kSideL] = 70 - 9 * r - 5 * s;
      c[core::kSideA] = 40 - 5 * r - 20 * s;
      c[core::kSideB] = 15 - 2 * r - 25 * s;
      c[core::kSideY] = 40 - 5 * r;
      // The tristimulus values are set by simple factors and not computed from L*a*b*, so the two
      // sets do not agree with one another. Tests may rely on the numbers but not on a conversion
      // between them.
      c[core::kSideX] = c[core::kSideY] * 1.1, c[core::kSideZ] = c[core::kSideY] * (0.8 + 0.3 * s);
      c[core::kSideSmallX] = 0.42 - 0.1 * s, c[core::kSideSmallY] = 0.33;
      c[core::kSideU] = 0.25 - 0.05 * s, c[core::kSideV] = 0.48;
      // Chroma is taken from a* and b*, so those two must be stored first. Side A's row 0 gives
      // hypot(40, 15), about 42.7.
      c[core::kSideC] = std::hypot(c[core::kSideA], c[core::kSideB]);
      c[core::kSideH] = 20 + 200 * s;
      // Side A's reflectance rises over the 35 bands from 0.1 to 0.7, and side B's falls from 0.7
      // to 0.1. The last factor dims the rows: row 5 is half of row 0, so side A runs there from
      // 0.05 to 0.35.
      for (int j = 0; j < 35; ++j) core::SideSpectra[s][r][j] = (0.1 + 0.6 * (s ? 34 - j : j) / 34.0) * (1 - 0.1 * r);
    }
  }
}

// The current user light source an equal-energy light while the test runs.
struct LightSourceOfOnes {
  // The whole table is copied in the initialiser, before the body overwrites one spectrum; the
  // copy must come first or the ones would be what is restored.
  LightSourceOfOnes() : saved(core::UserIlluminantTable) {
    // The clamp keeps the index inside 0..99 whatever the setting holds: a setting of 120 changes
    // entry 99, a negative one entry 0.
    double* spd = core::UserIlluminantTable.Spd[std::clamp(core::SettingsBlock.IlluminantIndexSetting, 0, 99)];
    std::fill(spd, spd + core::kSpdPoints, 1.0);
  }
  // Runs on leaving the test's scope, also after an early return from a failed assertion, so later
  // tests find the table as it was.
  ~LightSourceOfOnes() { core::UserIlluminantTable = saved; }
  core::UserIlluminantTableRecord saved;
};

// The window works on global records, which outlive a test in the same process. The fixture puts
// the graph settings and the geometry back to a known start, so that a test's result does not
// depend on the tests run before it.
class MeasureVarTest : public instruments::gonio_testing::GonioTest {
 protected:
  void SetUp() override {
    // The base set-up goes first; run after the lines below, it could overwrite what they set.
    GonioTest::SetUp();
    core::GonioGraphSettings = core::GonioGraphSettingsRecord{};
    core::SettingsBlock.GeometryCoordinateSetting = 0;
    // With the geometry zeroed no row is defined, so a test that needs rows defines them itself
    // through Rudu, FixtureSides or the record.
    std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
  }
};

TEST_F(MeasureVarTest, FourAreasOfAFixtureSideAndTheirMouseOperation) {
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The fixture is filled inside the modal run because opening the window clears the sides;
    // filled before RunModal, the colours and spectra would be lost.
    FixtureSides();
    EXPECT_TRUE(dlg.graph_page().IsWindowVisible());
    EXPECT_FALSE(dlg.led_page().IsWindowVisible());
    EXPECT_FALSE(dlg.measure_page().IsWindowVisible());
    // The dialog and its pages are separate windows, so there are two drivers: d sends to the
    // frame, which holds the areas and the tabs, and page to the controls of the graph page.
    testkit::Driver page(dlg.graph_page());
    // The view presets show their pictures at the pictures' size.
    gui::testing::ExpectViewButtonPictures(page, c1::kTri, c1::kAb, c1::kLa, c1::kLb);
    page.Click(c1::kSideB);  // both sides
    dlg.DrawGraphAreas();
    d.Screenshot("gonio_window_3d_areas.png");
    const int choices[4] = {0, 7, 14, 5};  // L*a*b* 2D, REF 2D, L*a*b*-Seq, Yxy 2D
    for (int k = 0; k < 4; ++k) page.Choose(c1::kAreaCombo[k], choices[k]);
    // A position in the combo list is not the graph kind: position 14, chosen for area 2, is
    // stored as kind 11.
    EXPECT_EQ(core::AppearancePaneGraphKinds[2], 11);
    d.Screenshot("gonio_window_2d_areas.png");
    // The plane of area 0 chose a symmetric a* axis for |a*| 40: span 80 ... wait, 2 x 40 = 80.
    EXPECT_EQ(core::AreaScaleSettings.scaleSpan[0][0], 80.0f);
    // The start is minus half the span, so the axis runs from -40 to 40 with zero in the middle.
    EXPECT_EQ(core::AreaScaleSettings.scaleStart[0][0], -40.0f);

    // Back to a 3D kind in area 0: a 25-pixel drag turns it by two degrees and back exactly.
    page.Choose(c1::kAreaCombo[0], 1);
    // 40 pixels inside the frame's top left corner, which lies in area 0, whose 3D kind can be
    // turned.
    const ui::Point start{kFrameLeft + 40, kFrameTop + 40};
    const double before = core::AppearanceViewSets[0][0].turnAngle;
    d.Mouse(ui::WM_LBUTTONDOWN, start, ui::MK_LBUTTON);
    EXPECT_EQ(dlg.drag().rotateDragging, 1);
    d.Mouse(ui::WM_MOUSEMOVE, {start.x + 25, start.y}, ui::MK_LBUTTON);
    // The comparison is exact on purpose: the angle after the move back must equal the starting
    // one to the last bit, so a drag may leave no rounding residue behind.
    EXPECT_EQ(core::AppearanceViewSets[0][0].turnAngle, before + 2);
    d.Mouse(ui::WM_MOUSEMOVE, start, ui::MK_LBUTTON);
    EXPECT_EQ(core::AppearanceViewSets[0][0].turnAngle, before);
    d.Mouse(ui::WM_LBUTTONUP, start);
    EXPECT_EQ(dlg.drag().rotateDragging, 0);

    // A click on a 2D area selects it and starts nothing.
    const auto& g = core::GonioGraphSettings;
    // The split is kept as a fraction of the graph width and turned into pixels here. A point 20
    // pixels to the right of it falls in area 1, which still has its 2D kind.
    const int w = SplitPixels(g.graphWidth, g.splitX);
    d.Mouse(ui::WM_LBUTTONDOWN, {kFrameLeft + w + 20, kFrameTop + 20}, ui::MK_LBUTTON);
    d.Mouse(ui::WM_LBUTTONUP, {kFrameLeft + w + 20, kFrameTop + 20});
    EXPECT_EQ(core::AppearanceGraphPane, 1);
    EXPECT_EQ(dlg.drag().rotateDragging, 0);

    // The split crossing dragged far away stops at 0.93.
    const int h = SplitPixels(g.graphHeight, g.splitY);
    // The point where the vertical and the horizontal split meet; pressing there takes hold of
    // both, so a single drag changes splitX and splitY together.
    const ui::Point cross{kFrameLeft + w, kFrameBottomMargin + h};
    d.Mouse(ui::WM_LBUTTONDOWN, cross, ui::MK_LBUTTON);
    // 3000 pixels is far more than the window holds, so the wanted fraction exceeds the limit on
    // both axes and the clamp must act on both.
    d.Mouse(ui::WM_MOUSEMOVE, {cross.x + 3000, cross.y + 3000}, ui::MK_LBUTTON);
    d.Mouse(ui::WM_LBUTTONUP, {cross.x + 3000, cross.y + 3000});
    EXPECT_FLOAT_EQ(g.splitX, kSplitMax);
    EXPECT_FLOAT_EQ(g.splitY, kSplitMax);
    d.Click(ui::IDCANCEL);
  });
  // Checked after RunModal has returned: closing the window must switch drawing off in the global
  // record.
  EXPECT_EQ(core::GonioGraphSettings.drawingEnabled, 0);
}

// Paints the areas into images without a window and compares pixels, so that a curve or point
// drawn for a side that is switched off shows up as a difference.
TEST_F(MeasureVarTest, WithBothSidesOffAnAreaShowsItsAxesOnly) {
  FixtureSides();
  ResetAllAreaViews();
  // The spectral surfaces draw a row line per row even without sides: their own test.
  for (int kind : {0, 2, 5, 7, 15, 1, 3, 6}) {
    // Paints area 0 for a given row count and side choice; -1 stands for no side and 2 for both.
    auto paint = [&](int rows, int sides) {
      gfx::Image image = gfx::Image::Create(300, 240);
      PaintGonioArea(image, {rows, sides, 0, kind});
      return image;
    };
    // The axes are held further down for the comparison. Without this reset the next kind would
    // start with the held axes of the kind before and choose none of its own.
    core::AreaScaleSettings = core::AreaScaleSettingsRecord{};
    // Side A's values still choose the automatic axes; with those axes held, the picture
    // without sides is the picture without rows.
    const gfx::Image off = paint(6, -1);
    // Held axes make the pictures comparable: with zero rows the automatic choice could differ,
    // and moved axis lines would count as differing pixels.
    for (auto& axis : core::AreaScaleSettings.scaleFixed[0]) axis = 1;
    const gfx::Image empty = paint(0, 0), shown = paint(6, 2);
    // The first count must be zero and the second must not. The second guards the first, because
    // an area that drew nothing at all would also match its empty picture.
    int differ_empty = 0, differ_shown = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 300; ++x) {
        differ_empty += off.GetPixel(x, y) != empty.GetPixel(x, y);
        differ_shown += off.GetPixel(x, y) != shown.GetPixel(x, y);
      }
    EXPECT_EQ(differ_empty, 0) << kind;
    EXPECT_GT(differ_shown, 0) << kind;
  }
}

// The run goes on in a worker thread, while the page follows it through a timer and the progress
// value. The test holds the exchange mutex to keep the worker from ending too early and fires the
// timer by hand, so the outcome does not depend on timing.
TEST_F(MeasureVarTest, MeasureStartOnTheSimulatorCompletesAndASecondStartIsRefused) {
  Rudu(0, 45, 0);
  Rudu(1, 45, 15);
  testkit::Prompts prompts;
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(mv::kTab, 3);
    testkit::Driver page(dlg.measure_page());
    EXPECT_TRUE(dlg.measure_page().IsWindowVisible());
    {
      // The worker waits at its first exchange while the page is asked a second time.
      std::lock_guard hold(instruments::gonio::GpibExchangeMutex());
      page.Click(c2::kStart);
      // With the worker held the run cannot have ended, so the timer must be going as soon as
      // Start returns.
      EXPECT_TRUE(page.TimerRunning(c2::kProgressTimer));
      page.Click(c2::kStart);
      // Simulate is refused during a run just as a second Start is; the two clicks account for the
      // two busy texts expected at the end.
      page.Click(c2::kSimulate);
    }
    page.Screenshot("gonio_measure_page_running.png");
    while (core::SequenceProgress.load() != core::kSequenceEnded) std::this_thread::yield();
    // The page learns of the end when its timer fires: it then stops the timer and gives the
    // completion message.
    page.FireTimer(c2::kProgressTimer);
    EXPECT_FALSE(page.TimerRunning(c2::kProgressTimer));
    // The start lamp stays lit after the run until the next start or stop.
    EXPECT_EQ(page.Pixel(c2::kStartLamp, 1, 1), gfx::RGB(0, 255, 0));
    EXPECT_EQ(page.Pixel(c2::kStopLamp, 1, 1), gfx::RGB(0, 0, 0));
    // No run is going at this point. Stop still swaps the lamps, start to black and stop to red,
    // and adds no message.
    page.Click(c2::kStop);
    EXPECT_EQ(page.Pixel(c2::kStartLamp, 1, 1), gfx::RGB(0, 0, 0));
    EXPECT_EQ(page.Pixel(c2::kStopLamp, 1, 1), gfx::RGB(255, 0, 0));
    page.Screenshot("gonio_measure_page_done.png");
    // A next run counts from 0, and its end is seen although it came before the timer's first look.
    {
      std::lock_guard hold(instruments::gonio::GpibExchangeMutex());
      page.Click(c2::kStart);
      // Start must have set the progress back before it returns. If the old end value stood, the
      // next timer tick would take the new run for finished.
      EXPECT_LT(core::SequenceProgress.load(), core::kSequenceEnded);
    }
    // The join stands outside the block that holds the mutex; joining while holding it would wait
    // forever for a worker that waits for the same mutex.
    instruments::gonio::JoinGonioRun();
    page.FireTimer(c2::kProgressTimer);
    EXPECT_FALSE(page.TimerRunning(c2::kProgressTimer));
    d.Click(ui::IDCANCEL);
  });
  // Four messages in order: two refusals from the first run, then one completion for each of the
  // two runs.
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{instruments::gonio::GonioActivity::kBusyText,
                                                       instruments::gonio::GonioActivity::kBusyText,
                                                       "Measure Completed.", "Measure Completed."}));
  // The run filled side A, the current side, down to its second geometry row.
  EXPECT_NE(core::SideSpectra[0][1][core::kSideBand400], 0.0);
  EXPECT_EQ(core::SideSpectra[1][0][core::kSideBand400], 0.0);  // the other side is left alone
}

TEST_F(MeasureVarTest, OffLineTheRunCommandsOnlySayOffLine) {
  // The model is set before the settings are saved, because the window reads the saved copies when
  // it opens.
  core::SettingsBlock.GonioModelSetting = core::kGonioModelOffLine;
  testkit::Prompts prompts;
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(mv::kTab, 3);
    testkit::Driver page(dlg.measure_page());
    for (int id : {c2::kStart, c2::kStop, c2::kSimulate}) page.Click(id);
    // The coordinate choice needs no instrument: it takes effect off-line and adds no fourth
    // message.
    page.Click(c2::kRudu);
    EXPECT_EQ(core::PageCoordinateMode, 1);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>(3, "DIZ Off-Line Mode"));
  // The setting is global, so it is put back for the tests that follow.
  core::SettingsBlock.GonioModelSetting = 0;
}

// Opened from the start menu nothing has read the settings yet: the window takes its folders,
// its measuring type and its tables from the settings copies itself.
TEST_F(MeasureVarTest, TheWindowReadsItsSettingsAndTablesWhenOpenedFirst) {
  // A value other than zero goes into the saved copies here; the memory is set to 0 after saving,
  // so a 6 at the end can only have come from the copies.
  core::MeasureConditions.MeasureType = 6;
  // An off-line goniometer with the tilt unit: the step constants are the tilt unit's.
  core::SettingsBlock.GonioModelSetting = core::kGonioModelOffLine;
  core::SettingsBlock.GonioOptionSetting = core::kOptionTilt;
  testing::SaveWindowSettings();
  // From here down to the prompts the values in memory are spoilt on purpose. The checks pass only
  // if opening the window reads the copies and loads or builds the tables again.
  core::DataFolder = "C:";
  core::MeasureConditions.MeasureType = 0;
  std::fill(std::begin(core::ColorantCount), std::end(core::ColorantCount), 0);
  // 1.0 differs from both expected step angles, so an entry the window leaves untouched is
  // noticed.
  std::fill(std::begin(core::AxisStepAngles), std::end(core::AxisStepAngles), 1.0);
  core::OptimalSolidTriangleCount = 0;
  testkit::Prompts prompts;
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(mv::kDataPath), "C:\\GonioData");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(core::DataFolder, "C:\\GonioData");
  EXPECT_EQ(core::MeasureConditions.MeasureType, 6);
  EXPECT_EQ(core::ColorantCount[0], 100) << "the primary data are loaded";
  EXPECT_GT(core::OptimalSolidTriangleCount, 0) << "the colour-space bodies are built";
  EXPECT_DOUBLE_EQ(core::AxisStepAngles[0], 0.048);
  EXPECT_DOUBLE_EQ(core::AxisStepAngles[2], 0.036);
  // Opening with an off-line instrument must not ask or report anything.
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{});
}

TEST_F(MeasureVarTest, TheConfigurationPageListsAndScrollsTheDefinition) {
  // 25 rows, more than one page of the list shows; the detection angle runs from 10 to 58 degrees
  // in steps of 2.
  for (int r = 0; r < 25; ++r) Rudu(r, 45, 10 + 2 * r, r % 5);
  core::SelectedGeometry = 3;
  testkit::ModalAnswers answers;
  // The define dialog would otherwise wait for a user. The answer is registered before the page
  // can open it and closes it with Cancel.
  answers.Answer(kMeasureDefineDialogId, [] { return ui::IDCANCEL; });
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(mv::kTab, 2);
    // Set once more after the window has opened and changed its tab, so the painted list has row 3
    // selected whatever those steps did to it.
    core::SelectedGeometry = 3;
    testkit::Driver page(dlg.config_page());
    page.Paint();
    page.Screenshot("gonio_config_page.png");
    page.Scroll(c3::kListBar, ui::SB_PAGEDOWN);
    // A page is 20 rows, so one page down from the top shows row 20 first.
    EXPECT_EQ(core::GeometryListTop, 20);
    page.Scroll(c3::kListBar, ui::SB_BOTTOM);
    // The last position is the last row, 25 - 1 = 24, and not the last full page; a further line
    // down stays there.
    EXPECT_EQ(core::GeometryListTop, 24);
    page.Scroll(c3::kListBar, ui::SB_LINEDOWN);
    EXPECT_EQ(core::GeometryListTop, 24);
    page.Choose(c3::kAperture, 1);
    EXPECT_EQ(core::ApertureSize, 1);
    page.Click(c3::kDefine);
    // The list goes back to its top after the define dialog, even though that was left with
    // Cancel.
    EXPECT_EQ(core::GeometryListTop, 0);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(answers.Answered(), std::vector<int>{kMeasureDefineDialogId});
}

// With no geometry defined, the configuration page's list bar has the empty range.
TEST_F(MeasureVarTest, TheConfigurationPagesBarIsEmptyWithoutAGeometry) {
  testkit::ModalAnswers answers;
  answers.Answer(kMeasureDefineDialogId, [] { return ui::IDCANCEL; });
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(mv::kTab, 2);
    // Emptied after opening, since the window reads its settings then; the paint that follows has
    // to bring the bar into line with the empty list.
    std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
    testkit::Driver(dlg.config_page()).Paint();
    ui::ScrollInfo info;
    ASSERT_TRUE(dlg.config_page().GetDlgItem<ui::ScrollBar>(c3::kListBar).GetScrollInfo(&info, ui::SIF_RANGE));
    EXPECT_EQ(info.nMin, 0);
    // The upper end is the row count less one, which gives -1 for no rows. An upper end of 0 would
    // still offer one position.
    EXPECT_EQ(info.nMax, -1);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MeasureVarTest, TheDataPageSavesClearsAndReadsBackASide) {
  Rudu(0, 45, 15);
  Rudu(1, 45, 30);
  testkit::Prompts prompts;
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(mv::kTab, 1);
    testkit::Driver page(dlg.data_page());
    // Filled after opening, which clears the sides. Row 1, band 5 becomes 0.2 + 0.05 + 0.1 = 0.35,
    // the value followed through save, clear and read.
    for (int r = 0; r < 2; ++r)
      for (int j = 0; j < 35; ++j) core::SideSpectra[0][r][j] = 0.2 + 0.01 * j + 0.1 * r;
    // The percent sign is deliberate: a name used as a format string on its way would not come
    // back unchanged. The page is made to take the text by leaving the field.
    page.Type(c4::kSampleName, "flop 100% red");
    page.Leave(c4::kSampleName);
    EXPECT_STREQ(core::SideSampleName[0], "flop 100% red");
    std::filesystem::create_directories(platform::fs::HostPath("C:\\GonioData\\csv"));
    // Queues the path for the next file dialog, so it must stand before the click that opens that
    // dialog.
    prompts.AnswerFile("C:\\GonioData\\csv\\sideA.dat");
    page.Click(c4::kSave);
    EXPECT_TRUE(std::filesystem::exists(platform::fs::HostPath("C:\\GonioData\\csv\\sideA.dat")));
    // One save writes two files: the chosen one and a second beside it, with _ER added to the name
    // and the extension .csv.
    EXPECT_TRUE(std::filesystem::exists(platform::fs::HostPath("C:\\GonioData\\csv\\sideA_ER.csv")));
    EXPECT_EQ(page.Text(c4::kSavePath), "C:\\GonioData\\csv\\sideA.dat");
    EXPECT_EQ(dlg.data_page().GetDlgItem(c4::kSavePath).GetStyle() & ui::ES_READONLY, 0u) << "a plain edit";
    const double kept = core::SideSpectra[0][1][5];
    // Clear asks first; without a Yes waiting in the queue the side would not be emptied.
    prompts.Answer(ui::IDYES);
    page.Click(c4::kClear);
    EXPECT_EQ(core::SideSpectra[0][1][5], 0.0);
    EXPECT_EQ(core::SideSampleName[0][0], 0);
    EXPECT_EQ(core::GonioGraphSettings.showSideA, 1);  // the only side is shown again
    prompts.AnswerFile("C:\\GonioData\\csv\\sideA.dat");
    page.Click(c4::kFileRead);
    // The tolerance leaves room for values rounded in the file.
    EXPECT_NEAR(core::SideSpectra[0][1][5], kept, 1e-4);
    // The side remembers the bare file name, without its folder.
    EXPECT_EQ(core::SideFileName[0], "sideA.dat");
    page.Click(c4::kSideB);
    EXPECT_EQ(core::CurrentSide, 1);
    page.Paint();
    page.Screenshot("gonio_data_page.png");
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MeasureVarTest, TheDataPagePreviewShowsSideAOnTheLeftAndSideBOnTheRight) {
  // Three in-plane geometries under 45 degrees; only side A holds spectra.
  core::SettingsBlock.RgbWorkingSpaceSetting = 14;
  auto& w = core::SettingsBlock.WorkingGeometry;
  const float detection[3] = {30, 0, -30};
  for (int r = 0; r < 3; ++r) {
    w.IncidenceTheta[r] = 45;
    w.IncidencePhi[r] = 180;
    w.DetectionTheta[r] = detection[r];
  }
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Filled before the tab is changed, so the page already has the spectra when it is first
    // shown; side B stays as opening left it, empty.
    for (int r = 0; r < 3; ++r)
      for (int j = 0; j < 35; ++j) core::SideSpectra[0][r][j] = 0.6;
    d.Choose(mv::kTab, 1);
    testkit::Driver page(dlg.data_page());
    dlg.data_page().Invalidate();
    page.Paint();
    const ui::Rect box = dlg.data_page().GetDlgItem(c4::kPreview).GetClientRect();
    const int y = box.Height() / 2;
    // 3/10 and 7/10 of the width lie well inside the left and the right half: in a box 200 pixels
    // wide they are x = 60 and x = 140.
    const gfx::Color a = page.Pixel(c4::kPreview, box.Width() * 3 / 10, y);
    // The sum of the three channels can reach 765; more than 60 just says that something other
    // than black is drawn, without fixing a colour.
    EXPECT_GT(gfx::GetRValue(a) + gfx::GetGValue(a) + gfx::GetBValue(a), 60);
    EXPECT_EQ(page.Pixel(c4::kPreview, box.Width() * 7 / 10, y), gfx::RGB(0, 0, 0));
    // Cleared, side A goes black as well.
    testkit::Prompts prompts;
    prompts.Answer(ui::IDYES);
    page.Click(c4::kClear);
    EXPECT_EQ(page.Pixel(c4::kPreview, box.Width() * 3 / 10, y), gfx::RGB(0, 0, 0));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MeasureVarTest, ANewDataFolderIsCheckedBuiltAndOnlyThenSaved) {
  ASSERT_TRUE(platform::fs::CreateFolder("C:\\Corvane\\RiVodi\\WorkData"));
  // A file of exactly the settings block's length, so that the primary data folder holds a
  // settings file of the proper size.
  ASSERT_TRUE(platform::fs::WriteFileAtomically("C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat",
                                                std::string(core::kSettingsBlockSize, '\0')));
  ASSERT_TRUE(platform::fs::CreateFolder("C:\\RiVodi\\DataType"));
  ASSERT_TRUE(platform::fs::WriteFileAtomically("C:\\RiVodi\\DataType\\Readme.txt", "template"));
  testkit::Prompts prompts;
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The path is acted on when the field is left, not while it is typed, so both steps belong
    // together.
    auto settle = [&](const char* text) {
      d.Type(mv::kDataPath, text);
      d.Leave(mv::kDataPath);
    };
    settle("C:\\GonioData");  // unchanged: nothing is asked
    EXPECT_EQ(prompts.Count(), 0u);
    // With No nothing may change: the folder in memory stays, the field shows the old path again
    // and no folder is made on disk.
    prompts.Answer(ui::IDNO);
    settle("C:\\NewData");
    EXPECT_EQ(core::DataFolder, "C:\\GonioData");
    EXPECT_EQ(d.Text(mv::kDataPath), "C:\\GonioData");
    EXPECT_FALSE(platform::fs::FolderExists("C:\\NewData"));
    // Four questions follow when the folder is new. Yes goes to creating it and the first No to
    // copying the primary data; the order of the queue decides which question gets which answer.
    for (int answer : {ui::IDYES, ui::IDNO, ui::IDNO, ui::IDNO}) prompts.Answer(answer);
    core::SideFileName[0] = "old.csv";
    settle("C:\\NewData");
    EXPECT_EQ(core::DataFolder, "C:\\NewData");
    EXPECT_EQ(core::SideFileName[0], "") << "the cleared side names no file";
    EXPECT_TRUE(platform::fs::FolderExists("C:\\NewData\\ImageData\\WorkData\\TD"));
    // The template file arrives although copying the primary data was declined, so the two copies
    // are independent.
    EXPECT_TRUE(platform::fs::FileExists("C:\\NewData\\Readme.txt"));
    // A marker file names its folder; any other file is refused.
    prompts.AnswerFile("D:\\Paint\\AB.pit");
    d.Click(mv::kRef);
    EXPECT_EQ(core::DataFolder, "C:\\NewData");
    prompts.AnswerFile("D:\\Paint\\A.pit");
    d.Click(mv::kRef);
    EXPECT_EQ(core::DataFolder, "D:\\Paint");
    d.Click(ui::IDCANCEL);
  });
  const std::vector<std::string> texts = prompts.Texts();
  // One question for the refused folder, four for the accepted one and the message about the
  // marker file make at least six.
  ASSERT_GE(texts.size(), 6u);
  EXPECT_EQ(texts[0], "Nothing Data Path. Do you want to create new Data File?");
  // texts[1] is the creation question again, asked a second time for the same folder and answered
  // Yes.
  EXPECT_EQ(texts[2], "Do you want to copy Primary Data File?");
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "Choose the reference file of a data folder (a one-character name with .pit)."),
            texts.end());
  // The folder is blanked in memory before the file is read, so the comparison below proves what
  // was written to disk.
  core::SettingsBlock.DataFolderSetting[0] = 0;
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadSystem), 0);
  EXPECT_STREQ(core::SettingsBlock.DataFolderSetting, "D:\\Paint");
}

TEST_F(MeasureVarTest, LedChannelEditsRoundAndSlidersRecomputeTheMix) {
  // The mixer state is global and outlives the window, so it starts from a fresh record.
  core::LedMixerState = core::LedMixerStateRecord{};
  const LightSourceOfOnes light;
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(mv::kTab, 4);
    testkit::Driver page(dlg.led_page());
    page.Type(c5::kChannelEdit, "12.346");
    page.Leave(c5::kChannelEdit);
    // A typed intensity is rounded to two decimals, 12.346 to 12.35, and shown six characters
    // wide.
    EXPECT_EQ(core::LedMixerState.Intensity[0], 12.35);
    EXPECT_EQ(page.Text(c5::kChannelEdit), " 12.35");
    // The slider counts tenths of a percent step: 12.35 times 10 is 123.5, and the bar stands at
    // 123. The stored intensity keeps the finer value.
    EXPECT_EQ(page.Get<ui::ScrollBar>(c5::kChannelBar).GetScrollPos(), 123);
    page.Type(c5::kX, "0.41237");
    page.Leave(c5::kX);
    // The typed coordinate keeps four decimals: 0.41237 becomes 0.4124.
    EXPECT_EQ(core::LedMixerState.TypedX, 0.4124);
    // Control numbers run on from the first channel's, so + 2 is the third channel. Position 500
    // gives 50.0, shown with one decimal where a typed value has two.
    page.Scroll(c5::kChannelBar + 2, ui::SB_THUMBPOSITION, 500);
    EXPECT_EQ(core::LedMixerState.Intensity[2], 50.0);
    EXPECT_EQ(page.Text(c5::kChannelEdit + 2), " 50.0");
    // The mix is computed from the whole set of intensities, so the 12.35 typed into the first
    // channel counts here too.
    const core::Spectrum81 expected = MixChannelSpectra(core::LedMixerState.Intensity);
    EXPECT_EQ(core::LedMixerState.MixedSpectrum, expected);
    // The two spectra have different steps. Entry 8 of the mix is 380 + 8 x 5 = 420 nm; in the
    // side's row, at 10 nm a band, that is two bands past 400 nm.
    EXPECT_EQ(core::SideSpectra[0][0][core::kSideBand400 + 2], expected[8]);
    page.Click(c5::kFixButton + 4);
    EXPECT_EQ(core::LedMixerState.Fixed[4], 1);
    page.Screenshot("gonio_led_page.png");
    d.Click(ui::IDCANCEL);
  });
}

// A slider move refreshes the figures against the targets of the last Calc.: a target typed
// since is only typed, the target spectrum stays as read until the next Calc. normalises it, and
// the sample targets stay those Calc. took. A new page keeps the search targets; Clear zeroes them.
TEST_F(MeasureVarTest, LedSlidersMeasureAgainstTheTargetsOfTheLastCalc) {
  core::LedMixerState = core::LedMixerStateRecord{};
  const LightSourceOfOnes light;
  std::filesystem::create_directories(platform::fs::HostPath("C:\\GonioData\\csv"));
  std::string target = "nm\tvalue\r\n";
  // Writes 81 lines from 380 to 780 nm, each with the value 2, so a normalised spectrum would be
  // told from the one read.
  for (int i = 0; i < core::kLedPoints; ++i) target += platform::text::Format("%d\t2\r\n", 380 + 5 * i);
  instruments::gonio_testing::WriteHostBytes("C:\\GonioData\\csv\\target.txt",
                                             std::vector<char>(target.begin(), target.end()));
  testkit::Prompts prompts;
  testing::SaveWindowSettings();
  // A reference to the live record, so each check sees the state at that moment, also in the
  // second window.
  const core::LedMixerStateRecord& s = core::LedMixerState;
  {
    CMeasureVar dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Choose(mv::kTab, 4);
      testkit::Driver page(dlg.led_page());
      page.Type(c5::kX, "0.4");
      page.Leave(c5::kX);
      page.Type(c5::kY, "0.4");
      page.Leave(c5::kY);
      page.Scroll(c5::kChannelBar, ui::SB_THUMBPOSITION, 300);
      EXPECT_EQ(s.SearchX, 0) << "typed, not searched for";
      EXPECT_EQ(s.TargetLab[0][0], 0) << "no Calc. has taken the sample targets";
      page.Click(c5::kCalc);
      EXPECT_EQ(s.SearchX, 0.4);
      EXPECT_EQ(s.SearchY, 0.4);
      // Kept for comparison after the next slider move. It must not be zero, or the later check
      // that it stayed would prove nothing.
      const double red_a = s.TargetLab[0][1];
      EXPECT_NE(red_a, 0);
      prompts.AnswerFile("C:\\GonioData\\csv\\target.txt");
      page.Click(c5::kTargetRead);
      page.Type(c5::kX, "0.3");
      page.Leave(c5::kX);
      page.Scroll(c5::kChannelBar + 3, ui::SB_THUMBPOSITION, 800);
      EXPECT_EQ(s.TypedX, 0.3);
      EXPECT_EQ(s.SearchX, 0.4);
      // Entry 40 is 580 nm, the middle of the range.
      EXPECT_EQ(s.TargetSpectrum[40], 2) << "normalised only at Calc.";
      EXPECT_EQ(s.TargetLab[0][1], red_a);
      EXPECT_NE(s.Mix[0].lab[1], red_a) << "the mix moved";
      d.Click(ui::IDCANCEL);
    });
  }
  // The first window has been destroyed by now, so a search target that is still there was kept in
  // the global state and not in the page.
  CMeasureVar again;
  testkit::RunModal(again, [&](testkit::Driver& d) {
    d.Choose(mv::kTab, 4);
    testkit::Driver page(again.led_page());
    EXPECT_EQ(s.TypedX, 0);
    EXPECT_EQ(s.SearchX, 0.4);
    page.Click(c5::kClear);
    EXPECT_EQ(s.SearchX, 0);
    EXPECT_EQ(s.SearchY, 0);
    d.Click(ui::IDCANCEL);
  });
  // The file dialog was answered from the queue and leaves no text; an empty list means no message
  // appeared.
  EXPECT_TRUE(prompts.Texts().empty());
}

// Controls the page places by the table (dialog units).
TEST_F(MeasureVarTest, LedPageLabelsAndLightSliderStandWhereTheTableSays) {
  // The page is built but not opened: its template alone gives the positions.
  const CMeasureVarC5 page(nullptr);
  const ui::DialogTemplate* t = page.GetTemplate();
  ASSERT_NE(t, nullptr);
  const struct {
    int id;
    const char* text;
    int x, y;
  } cases[] = {{-1, "Ra Type", 6, 33}, {c5::kLightBar, "", 72, 263}, {c5::kLightEdit, "", 35, 263}};
  for (const auto& c : cases) {
    const ui::ControlTemplate* found = nullptr;
    // Labels share the id -1, so a label is told by its text as well; for the other controls the
    // id is enough and the text in the table is not compared.
    for (const ui::ControlTemplate& control : t->controls)
      if (control.id == c.id && (c.id != -1 || control.text == c.text)) found = &control;
    // Stops the test before the pointer is used when no control matches.
    ASSERT_NE(found, nullptr) << c.id << c.text;
    EXPECT_EQ(found->x, c.x) << c.id << c.text;
    EXPECT_EQ(found->y, c.y) << c.id << c.text;
  }
}

TEST_F(MeasureVarTest, LedChannelFilesRoundTripAndTheTargetReadSkipsItsHeader) {
  core::LedMixerState = core::LedMixerStateRecord{};
  const LightSourceOfOnes light;
  std::filesystem::create_directories(platform::fs::HostPath("C:\\GonioData\\csv"));
  testkit::Prompts prompts;
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(mv::kTab, 4);
    testkit::Driver page(dlg.led_page());
    page.Scroll(c5::kChannelBar + 1, ui::SB_THUMBPOSITION, 437);
    // A copy, not a reference, since Clear empties the live spectrum before the import is compared
    // with it.
    const core::Spectrum81 mixed = core::LedMixerState.MixedSpectrum;
    prompts.AnswerFile("C:\\GonioData\\csv\\channels.txt");
    page.Click(c5::kExport);
    const std::vector<char> bytes = instruments::gonio_testing::HostBytes("C:\\GonioData\\csv\\channels.txt");
    const std::string text(bytes.begin(), bytes.end());
    // rfind with position 0 looks at the start of the text alone, so this tests how the file
    // begins: one line per channel, the value six wide with two decimals.
    EXPECT_EQ(text.rfind("Ch.1\t  0.00\r\nCh.2\t 43.70\r\n", 0), 0u);
    // The eleventh channel is the last; a blank line divides the channels from the spectrum, which
    // starts at 380 nm.
    EXPECT_NE(text.find("Ch.11\t  0.00\r\n\r\n380nm\t"), std::string::npos);
    EXPECT_NE(text.find("\r\n780nm\t"), std::string::npos);

    // Clear empties both sides' first rows whole, also outside 400..700 nm.
    core::SideSpectra[0][0][0] = core::SideSpectra[1][0][core::kSideRowValues - 1] = 0.25;
    page.Click(c5::kClear);
    EXPECT_EQ(core::LedMixerState.Intensity[1], 0);
    EXPECT_EQ(core::SideSpectra[0][0][0], 0);
    EXPECT_EQ(core::SideSpectra[1][0][core::kSideRowValues - 1], 0);
    prompts.AnswerFile("C:\\GonioData\\csv\\channels.txt");
    page.Click(c5::kImport);
    EXPECT_EQ(core::LedMixerState.Intensity[1], 43.7);
    // An import shows the file's two decimals, where the same value set by the slider is shown
    // with one.
    EXPECT_EQ(page.Text(c5::kChannelEdit + 1), " 43.70") << "the field as written";
    EXPECT_EQ(page.Get<ui::ScrollBar>(c5::kChannelBar + 1).GetScrollPos(), 437);
    // 5e-5 is half a unit in the fourth decimal, the most that rounding to four decimals can
    // change a value.
    for (int i = 0; i < core::kLedPoints; ++i) ASSERT_NEAR(core::LedMixerState.MixedSpectrum[i], mixed[i], 5e-5) << i;

    // A header line, then 81 values; without the header every value moves one point down.
    std::string target = "nm\tvalue\r\n";
    // The value is the point's number plus one, so a shift by one point shows in the first and
    // last entries.
    for (int i = 0; i < core::kLedPoints; ++i) target += platform::text::Format("%d\t%d\r\n", 380 + 5 * i, i + 1);
    instruments::gonio_testing::WriteHostBytes("C:\\GonioData\\csv\\target.txt",
                                               std::vector<char>(target.begin(), target.end()));
    prompts.AnswerFile("C:\\GonioData\\csv\\target.txt");
    page.Click(c5::kTargetRead);
    EXPECT_EQ(core::LedMixerState.TargetSpectrum[0], 1);
    EXPECT_EQ(core::LedMixerState.TargetSpectrum[80], 81);
    const std::string headless = target.substr(target.find("\r\n") + 2);
    instruments::gonio_testing::WriteHostBytes("C:\\GonioData\\csv\\target.txt",
                                               std::vector<char>(headless.begin(), headless.end()));
    prompts.AnswerFile("C:\\GonioData\\csv\\target.txt");
    page.Click(c5::kTargetRead);
    // The first line is dropped without looking at it. Here that loses the value 1 of 380 nm,
    // entry 0 takes the 2 of 385 nm, and entry 80, left without a line, is 0 and not the earlier
    // 81.
    EXPECT_EQ(core::LedMixerState.TargetSpectrum[0], 2);
    EXPECT_EQ(core::LedMixerState.TargetSpectrum[80], 0);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(MeasureVarTest, TheMeasurementWindowStartsFromTheSideAndHandsItsReadingBackOnOk) {
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(mv::kTab, 1);
    testkit::Driver page(dlg.data_page());
    core::CurrentSide = 0;
    for (int r = 0; r < 2; ++r)  // the window's opening cleared the sides
      for (int j = 0; j < 35; ++j) core::SideSpectra[0][r][j] = 0.2 + 0.01 * j;
    core::MeasureConditions.GeometryCount = 2;  // the window's opening read the settings' counts
    // 31 bands in 10 nm steps cover 400 to 700 nm, a part of the side's 35 bands.
    core::MeasureConditions.BandCount = 31;
    core::MeasureConditions.InstrumentBandCount = 31;
    double seen = 0;
    std::string text;
    // A function takes the measurement window's place: it notes what the page hands over,
    // overwrites the results and returns Cancel, so any 0.5 in the side afterwards would be a
    // fault of the page.
    dlg.data_page().SetMeasureWindow([&] {
      seen = core::MeasurementResult.Spectra[1][0];  // the side's 400 nm value of row 1
      text = platform::text::FromField(core::MeasurementResult.Texts[0]);
      for (auto& row : core::MeasurementResult.Spectra) row.fill(0.5);
      return static_cast<int>(ui::IDCANCEL);
    });
    platform::text::CopyToField("panel 7", core::SideSampleName[0]);
    page.Click(c4::kMeasureDlg);
    // Band 0 of the result is 400 nm, while the side's rows begin earlier; the hand-over has to
    // shift by kSideBand400.
    EXPECT_DOUBLE_EQ(seen, 0.2 + 0.01 * core::kSideBand400);
    // The field takes no more than 64 characters of the path, so the expected text is cut in the
    // same way.
    EXPECT_EQ(text, core::SideImagePath(0, 0).substr(0, 64)) << "the side's image base path, not its name";
    EXPECT_DOUBLE_EQ(core::SideSpectra[0][1][core::kSideBand400], seen) << "Cancel keeps the side";
    // The measurement window writes the side's image file; side B's was there before.
    core::MeasureConditions.MeasureType = 2;
    // Writes an image to the path the page loads from. Different widths, 140 for side B and 250
    // for side A, let the checks below tell which file was loaded.
    auto save = [](int side, int width) {
      const auto host = platform::fs::HostPath(core::SideImagePath(side, 0));
      std::filesystem::create_directories(host.parent_path());
      gfx::Image image = gfx::Image::Create(width, 120);
      image.Fill(side == 0 ? gfx::RGB(200, 60, 40) : gfx::RGB(40, 90, 200));
      ASSERT_TRUE(image.Save(host));
    };
    save(1, 140);
    // Slots type 2 loads nothing into: side A's are marked absent, side B's keep their images.
    for (int side = 0; side < 2; ++side) {
      core::SideImages[side][2] = gfx::Image::Create(30, 30);
      core::SideImagePresent[side][2] = 1;
    }
    dlg.data_page().SetMeasureWindow([&] {
      for (auto& row : core::MeasurementResult.Spectra) row.fill(0.5);
      // Side A's file comes into being during the measurement, so the page must load the images
      // after the window has returned and not before.
      save(0, 250);
      return static_cast<int>(ui::IDOK);
    });
    page.Click(c4::kMeasureDlg);
    // 30 bands past 400 nm is 700 nm, the last of the 31 measured bands.
    EXPECT_DOUBLE_EQ(core::SideSpectra[0][1][core::kSideBand400 + 30], 0.5);
    // A flat reflectance of 0.5 gives Y = 50, and L* = 116 x 0.5^(1/3) - 16 = 92.07 - 16 = 76.07.
    // The row's colour has to be recomputed from the new spectrum for this.
    EXPECT_NEAR(core::SideColourValues[0][1][core::kSideL], 76.07, 0.05) << "the row's colour follows";
    EXPECT_EQ(core::SideFilled[0], 1);
    ASSERT_EQ(core::SideImagePresent[0][0], 1);
    EXPECT_EQ(core::SideImages[0][0].Width(), 250);
    ASSERT_EQ(core::SideImagePresent[1][0], 1) << "both sides are loaded";
    EXPECT_EQ(core::SideImages[1][0].Width(), 140);
    EXPECT_EQ(core::SideImagePresent[0][2], 0);
    EXPECT_EQ(core::SideImagePresent[1][2], 1);
    EXPECT_EQ(core::SideImages[1][2].Width(), 30);
    // The Image Graph area shows them.
    core::AppearancePaneGraphKinds[0] = 17;
    dlg.DrawGraphAreas();
    d.Screenshot("gonio_image_graph_window.png");
    d.Click(ui::IDCANCEL);
  });
}

// The shader viewer is handed every geometry row of the measurement, not just the rows the
// colour matching uses.
TEST_F(MeasureVarTest, ShaderHandsEveryMeasuredRowToTheViewer) {
  FixtureSides();
  testing::SaveWindowSettings();
  std::filesystem::create_directories(platform::fs::HostPath("C:\\Corvane\\Information"));
  testkit::Prompts prompts;
  // A copy of the global conditions, put back at the end because the loop changes both counts.
  const auto conditions = core::MeasureConditions;
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    struct Case {
      int measured, matching;
    };
    // The first case decides: with 6 measured and 5 matching rows the counts differ, and a viewer
    // file made from the wrong one would have 5 columns. The other two cover equal counts.
    for (const Case c : {Case{6, 5}, Case{5, 5}, Case{3, 3}}) {
      core::MeasureConditions.MeasuredGeometryCount = c.measured;
      core::MeasureConditions.GeometryCount = c.matching;
      d.Click(mv::kShader);
      std::ifstream in(platform::fs::HostPath("C:\\Corvane\\Information\\Rlzd_A.csv"));
      std::string line;
      // Skips lines until the one that begins with "Theta in"; the loop needs no body, as the
      // condition does the reading.
      while (std::getline(in, line) && line.rfind("Theta in", 0) != 0) {
      }
      // The label is followed by a comma and a value for each row, so six rows make six commas.
      EXPECT_EQ(std::count(line.begin(), line.end(), ','), c.measured) << c.measured << " rows";
    }
    d.Click(ui::IDCANCEL);
  });
  core::MeasureConditions = conditions;
}

}  // namespace
}  // namespace gui::gonio
