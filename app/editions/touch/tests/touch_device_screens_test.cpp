// The touch device and management screens: the weighing screen's colour check and its run,
// the sensor-memory screen, colour management, data management and configuration.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/editions/touch/hrw_dialog04.h"
#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/hrw_dialog06.h"
#include "app/editions/touch/hrw_dialog07.h"
#include "app/editions/touch/hrw_measure.h"
#include "app/editions/touch/hrw_weighing.h"
#include "app/editions/touch/touch_menu_window.h"
#include "app/editions/touch/touch_page.h"
#include "app/mainwindow/tests/calc_test_support.h"
#include "core/colour/tristimulus.h"
#include "core/data/global_objects.h"
#include "core/data/program_exit.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "core/data/touch_weighing_job.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/click_table.h"
#include "instruments/byk_mac.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/ui/user_input.h"

namespace app::touch {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::prompt::IDNO;
using platform::prompt::IDYES;

// --- The weighed formula and the gauge's text colour.

core::TouchWeighingJobRecord JobOf(int mode, std::initializer_list<std::array<double, 4>> primaries) {
  core::TouchWeighingJobRecord job;
  core::ClearTouchWeighingJob(job);
  job.mode = mode;
  int p = 0;
  for (const auto& [category, index, actual, target] : primaries) {
    job.category[p] = static_cast<int>(category);
    job.colorantIndex[p] = static_cast<int>(index);
    job.actual[p] = actual;
    job.target[p] = target;
    ++p;
  }
  return job;
}

TEST(WeighedFormula, AmountsAreSharesOfEverythingInTheCanAndOnTheScale) {
  // Absorption 0/3 with 30 g, metallic 1/2 with 10 g, an additive with 10 g.
  const core::TouchWeighingJobRecord job = JobOf(1, {{0, 3, 30, 40}, {1, 2, 10, 10}, {4, 1, 10, 10}});
  struct Case {
    const char* what;
    int current;
    double scale;
    double absorption, metallic;
  };
  const Case cases[] = {
      {"nothing on the scale: the additive only thins the others", -1, 0.0, 60.0, 20.0},
      {"the weight being poured counts for its primary", 0, 50.0, 80.0, 10.0},
      {"a negative weight leaves the total but still lowers its primary", 0, -10.0, 40.0, 20.0},
  };
  for (const Case& c : cases) {
    WeighedFormula f;
    ASSERT_TRUE(BuildWeighedFormula({&job, c.current, c.scale, 0, nullptr, nullptr}, f)) << c.what;
    EXPECT_EQ(f.grouped.Ids[0], 3) << c.what;
    EXPECT_NEAR(f.grouped.Amounts[0], c.absorption, 1e-9) << c.what;
    EXPECT_EQ(f.grouped.Ids[core::kMetallicSlot0], 2) << c.what;
    EXPECT_NEAR(f.grouped.Amounts[core::kMetallicSlot0], c.metallic, 1e-9) << c.what;
    EXPECT_EQ(f.grouped.Ids[core::kFlopSlot0], -1) << c.what << ": an additive is no colorant of the formula";
  }
  WeighedFormula empty;
  const core::TouchWeighingJobRecord nothing = JobOf(1, {{0, 3, 0, 40}});
  EXPECT_FALSE(BuildWeighedFormula({&nothing, -1, -5.0, 0, nullptr, nullptr}, empty)) << "nothing weighed yet";
  EXPECT_FALSE(BuildWeighedFormula({&job, -1, 0.0, 8, nullptr, nullptr}, empty)) << "a coat type without a model";
}

TEST(WeighedFormula, ShapeByCoatTypeAndTheFirstFifteenOnly) {
  core::TouchWeighingJobRecord job = JobOf(1, {});
  for (int p = 0; p < 20; ++p) {
    job.category[p] = 0;
    job.colorantIndex[p] = p;
    job.actual[p] = 1.0;
    job.layer[p] = p % 2;
  }
  job.layer[0] = 1;
  WeighedFormula f;
  ASSERT_TRUE(BuildWeighedFormula({&job, -1, 0.0, 108, nullptr, nullptr}, f));
  ASSERT_TRUE(f.slot_form);
  EXPECT_NEAR(f.total, 15.0, 1e-9) << "primaries 16 to 20 never take part";
  EXPECT_EQ(f.slots.Ids[14], 14);
  EXPECT_EQ(f.slots.Layers[0], 1);
  EXPECT_NEAR(f.slots.Amounts[3], 100.0 / 15, 1e-9);
  // A three-coat job whose first primary is on the top layer fills the absorption group from
  // position 4 on; the group's positions end there.
  ASSERT_TRUE(BuildWeighedFormula({&job, -1, 0.0, 4, nullptr, nullptr}, f));
  EXPECT_EQ(f.grouped.Ids[0], -1);
  EXPECT_EQ(f.grouped.Ids[4], 0);
  EXPECT_EQ(f.grouped.Ids[5], 1);
  // Left over: the history step's percentages at the same positions.
  job.mode = core::kWeighLeftOver;
  core::GroupedFormula history{};
  for (int s = 0; s < core::kGroupedSlots; ++s) history.Amounts[s] = 10.0 + s;
  ASSERT_TRUE(BuildWeighedFormula({&job, -1, 0.0, 0, &history, nullptr}, f));
  EXPECT_EQ(f.grouped.Amounts[2], 12.0);
}

TEST(WeighingGaugeText, ExactlyTheLowerToleranceEdgeIsYellowTextOnAGreenBar) {
  instruments::WeighingScreenState s;
  s.gaugeMode = 2;
  s.step = 1;
  s.gaugeTarget = 10.0;
  s.lowerLimit = 9.0;
  s.tolerance = 0.1;
  EXPECT_EQ(core::BarBand(9.9, 10.0, 9.0, 0.1), core::GaugeBand::kOnTarget);
  EXPECT_EQ(ActualTextColour(s, 9.9), gfx::RGB(200, 200, 80));
  EXPECT_EQ(ActualTextColour(s, 10.0), gfx::RGB(80, 200, 80));
  EXPECT_EQ(ActualTextColour(s, 10.2), gfx::RGB(200, 80, 80));
  EXPECT_EQ(ActualTextColour(s, -0.1), gfx::RGB(50, 50, 220));
  s.step = 0;  // the container: grey whatever the weight
  EXPECT_EQ(ActualTextColour(s, 50.0), gfx::RGB(180, 180, 180));
  // The displayed weight adds what the row already holds.
  s.function = instruments::kFunctionWeighing;
  s.step = 1;
  s.rows[0].W = 4.0;
  EXPECT_EQ(DisplayedWeight(s, 1.5), 5.5);
  s.function = instruments::kFunctionCorrection;
  s.rows[0].CW = 2.0;
  EXPECT_EQ(DisplayedWeight(s, 1.5), 3.5);
}

// --- The screens over a data folder.

class RecordedExit final : public core::ProgramExit {
 public:
  void Exit(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

class TouchScreensTest : public app::testing::CalcFolderTest {
 protected:
  void SetUp() override {
    CalcFolderTest::SetUp();
    core::CurrentLanguage = 0;
    core::Area = 0;
    core::PaintType = 0;
    core::TouchGeneration = 1;
    core::ProgramExitService().Install(exit_);
  }
  void TearDown() override {
    core::ProgramExitService().Reset();
    core::TouchWeighingJob = {};
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    core::CurrentOutput = -1;
    CalcFolderTest::TearDown();
  }
  // Both settings files of paint line 1 as an installation has them, from the block as it
  // stands; the menu window reads them first.
  void PutSettingsFiles() {
    core::DataFolder = "C:\\Corvane\\Paint1";
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    std::snprintf(core::SettingsBlock.DataFolderSetting, sizeof core::SettingsBlock.DataFolderSetting, "%s",
                  core::DataFolder.c_str());
    std::vector<std::uint8_t> bytes(core::kSettingsBlockSize);
    core::PackSettings(core::SettingsBlock, bytes);
    Put("C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat", bytes);
    Put("C:\\Corvane\\Paint1\\WorkData\\OCdata.dat", bytes);
  }
  // Runs `script` on the configuration screen, shown and painted, inside the menu window's loop
  // (`d` drives the window, `page` the screen).
  void OnConfigurationScreen(
      const std::function<void(HRWDialog07&, platform::testkit::Driver& d, platform::testkit::Driver& page)>& script) {
    COrbanthDlgZQ window;
    core::StartupLoaded = 1;
    platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
      window.ShowScreen(7, 0);
      d.Paint();
      HRWDialog07& config = window.Screen7();
      platform::testkit::Driver page(config);
      script(config, d, page);
      window.EndDialog(0);
    });
    core::StartupLoaded = 0;
  }
  // Both MTE image stores in the image folder: column 639 bright, every other column dark;
  // scale factor 1.
  static void PutBrightColumnStores() {
    std::string store(core::kMteImageStoreSize, '\0');
    for (int y = 0; y < 480; ++y) store[static_cast<std::size_t>(2 * (y * 640 + 639) + 1)] = '\x40';
    const float factor = 1.0f;
    std::memcpy(store.data() + 2 * 640 * 480, &factor, sizeof factor);
    for (const char* name : {"BYKMTE_15D.dat", "BYKMTE_45D.dat"})
      std::ofstream(Host(core::DataPathTable.ImageDataPrefix + name), std::ios::binary) << store;
  }
  std::shared_ptr<RecordedExit> exit_ = std::make_shared<RecordedExit>();
};

TEST_F(TouchScreensTest, WeighingDemonstrationFillsTheTargetsAndCompleteExportsThem) {
  std::strcpy(core::ColorantName[0][3], "WHITE");
  std::strcpy(core::ColorantName[1][2], "SILVER");
  core::TouchWeighingJob = JobOf(1, {{0, 3, 0, 40}, {1, 2, 0, 10}});
  core::TouchWeighingJob.batchTotal = 50;
  HRWWeighing screen({}, WeighingOptions{true});
  const int result = platform::testkit::RunModal(screen, [&](platform::testkit::Driver& d) {
    d.Paint();
    d.Screenshot("touch_weighing.png");
    d.DoubleClickAt({50, 70});  // the hidden zone
    prompter_->QueueAnswer(IDYES);
    d.LeftClickAt({1100, 700});  // COMPLETE
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::TouchWeighingJob.actual[0], 40.0);
  EXPECT_EQ(core::TouchWeighingJob.actual[1], 10.0);
  const auto bytes = platform::fs::ReadWholeFile("C:\\Corvane\\Communication\\Export.dat");
  ASSERT_TRUE(bytes.has_value());
  const std::string text(bytes->begin(), bytes->end());
  EXPECT_NE(text.find("01\tWHITE\t00040.0\r\n02\tSILVE\t00010.0\r\n"), std::string::npos) << text;
}

TEST_F(TouchScreensTest, TheWeighingTableShowsEachColorantsChipAndAnAdditiveBlack) {
  std::strcpy(core::ColorantName[0][3], "WHITE");
  std::strcpy(core::ColorantName[3][2], "THINNER");
  // The swatch is the second block of the primary data; a solid work's absorption chip is the
  // third block of the step series. The other blocks are dark, so a chip from them shows.
  std::array<core::AngleSpectra, 3> kept_level;
  std::copy_n(core::ClLevelSpectraW[3], 3, kept_level.begin());
  const auto kept_step = core::ClStepSpectraW[3][2];
  const auto fill = [](core::AngleSpectra& a, double r) {
    for (auto& g : a) g.fill(r);
  };
  struct Case {
    const char* what;
    bool solid;
  };
  for (const Case c : {Case{"two-coat work", false}, Case{"solid work", true}}) {
    for (auto& block : core::ClLevelSpectraW[3]) fill(block, 0.02);
    fill(core::ClStepSpectraW[3][2], 0.02);
    fill(c.solid ? core::ClStepSpectraW[3][2] : core::ClLevelSpectraW[3][1], 0.85);
    int coat = 0;
    while (core::IsSolid(coat) != c.solid || !core::IsGroupedCoatType(coat)) ++coat;
    core::WorkTable[core::CurrentWork].CoatType = coat;
    core::TouchWeighingJob = JobOf(1, {{0, 3, 1, 40}, {4, 2, 1, 10}});
    core::TouchWeighingJob.layer[1] = 1;  // a top additive is weighed (the base ones are not listed)
    core::TouchWeighingJob.batchTotal = 50;
    HRWWeighing screen({}, WeighingOptions{true});
    platform::testkit::RunModal(screen, [&](platform::testkit::Driver& d) {
      // Light at 45 degrees, views at 75, 45 and 15: the chip's flake bands have in-plane geometries.
      const auto kept_geometry = core::SettingsBlock.WorkingGeometry;
      const float detection[3] = {75, 45, 15};
      for (int g = 0; g < 3; ++g) {
        auto& w = core::SettingsBlock.WorkingGeometry;
        w.IncidenceTheta[g] = 45, w.IncidencePhi[g] = 180, w.DetectionTheta[g] = detection[g], w.DetectionPhi[g] = 0;
      }
      core::MeasureConditions.GeometryCount = 3;
      core::MeasureConditions.BandCount = 31;
      core::SettingsBlock.IlluminantIndexSetting = -1;
      core::SettingsBlock.ObserverSetting = 1;
      screen.Invalidate(false);
      d.Paint();
      if (!c.solid) d.Screenshot("touch_weighing_chips.png");
      const core::WeighingRow* rows = screen.Session().state().rows.data();
      int additives = 0;
      for (int i = 0; i < 2; ++i) {
        ASSERT_GE(rows[i].primary, 0);
        additives += core::TouchWeighingJob.category[static_cast<std::size_t>(rows[i].primary)] == 4;
        const int y = 160 + static_cast<int>((i + 1) * 20.4f);
        const gfx::Color chip = d.Pixel(60, y);
        if (core::TouchWeighingJob.category[static_cast<std::size_t>(rows[i].primary)] == 4)
          EXPECT_EQ(chip, gfx::RGB(0, 0, 0)) << "an additive has no colour of its own";
        else
          EXPECT_GT(gfx::GetRValue(chip), 150) << c.what << ": the white's light chip";
      }
      EXPECT_EQ(additives, 1);
      core::SettingsBlock.WorkingGeometry = kept_geometry;
      d.LeftClickAt({1100, 60});  // TERMINATE
    });
  }
  std::copy_n(kept_level.begin(), 3, core::ClLevelSpectraW[3]);
  core::ClStepSpectraW[3][2] = kept_step;
}

// While a primary is weighed every tick predicts again and redraws the colour panels; with
// nothing in the can and nothing on the scale there is no prediction, and the panels keep
// what they showed.
TEST_F(TouchScreensTest, AWeighingTickRedrawsTheColourPanelsOnlyWithSomethingWeighed) {
  const std::int16_t kept_switch = core::SettingsBlock.IndicatorSetting;
  core::SettingsBlock.IndicatorSetting = 0;  // the colour check is on
  core::WorkTable[core::CurrentWork].CoatType = 0;
  const gfx::Color marker = gfx::RGB(1, 2, 3);
  for (const double in_can : {0.0, 10.0}) {
    core::TouchWeighingJob = JobOf(1, {{0, 3, 0, 40}});
    core::TouchWeighingJob.batchTotal = 40;
    HRWWeighing screen;
    platform::testkit::RunModal(screen, [&](platform::testkit::Driver& d) {
      d.Paint();
      instruments::WeighingScreenState& s = screen.Session().mutable_state();
      s.function = instruments::kFunctionWeighing;
      s.step = 1;
      s.phase = 3;
      core::TouchWeighingJob.actual[0] = in_can;
      {
        ui::ClientDC dc(screen);
        dc.FillSolidRect(gfx::Rect{860, 458, 875, 472}, marker);  // the HILITE chart's centre
      }
      screen.OnTimer(1);
      if (in_can > 0)
        EXPECT_NE(d.Pixel(867, 465), marker) << "the prediction redraws its charts";
      else
        EXPECT_EQ(d.Pixel(867, 465), marker) << "nothing weighed: the charts stay as they were";
      d.LeftClickAt({1100, 60});  // TERMINATE
    });
  }
  core::SettingsBlock.IndicatorSetting = kept_switch;
}

TEST(TouchWeighingFace, ClickAreasPressTheirCommands) {
  HRWWeighing screen;
  struct Case {
    ui::Point at;
    int command;
  } releases[] = {{{800, 574}, kWeighingButton},
                  {{1250, 736}, kCompleteButton},
                  {{1240, 600}, 0},  // beside the narrower left-over button
                  {{1250, 629}, kZeroResetButton},
                  {{1100, 58}, kTerminateButton},
                  {{34, 151}, kWeighingRow0},
                  {{467, 578}, kWeighingRow0 + 20},
                  {{100, 171}, 0},  // between two rows
                  {{468, 200}, 0},
                  {{500, 300}, kNextButton}};
  for (const Case& c : releases) EXPECT_EQ(gui::HitArea(screen.Hits(), c.at), c.command) << c.at.x << "," << c.at.y;
  EXPECT_EQ(gui::HitArea(HRWWeighing::DoubleHits(), {50, 70}), kDemonstrationFill);
  EXPECT_EQ(gui::HitArea(HRWWeighing::DoubleHits(), {1246, 380}), kAppearancePanel);
  EXPECT_EQ(gui::HitArea(HRWWeighing::DoubleHits(), {500, 300}), 0);
}

TEST_F(TouchScreensTest, WeighingOutsideADemonstrationIgnoresTheHiddenZoneAndTerminateClears) {
  core::TouchWeighingJob = JobOf(11, {{0, 3, 5, 40}});
  HRWWeighing screen;
  const int result = platform::testkit::RunModal(screen, [&](platform::testkit::Driver& d) {
    // Every area presses a command of the screen's map (none falls through to the default).
    gui::testing::ExpectNoRowGated(screen, screen.Hits());
    gui::testing::ExpectNoRowGated(screen, HRWWeighing::DoubleHits());
    d.DoubleClickAt({50, 70});
    EXPECT_EQ(screen.Session().state().rows[0].W, 0.0);
    d.Enter();  // the keys never end the screen
    d.Escape();
    EXPECT_TRUE(screen.IsModalRunning());
    d.LeftClickAt({1100, 60});  // TERMINATE
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(core::TouchWeighingJob.actual[0], 0.0);
}

TEST_F(TouchScreensTest, SensorMemoryScreenStepsWithinItsRangeAndOkStoresIntoTheSample) {
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 31;
  core::ClearMeasurementResult();
  HRWMeasure screen({}, kMeasureTarget);
  const int result = platform::testkit::RunModal(screen, [&](platform::testkit::Driver& d) {
    d.Paint();
    EXPECT_EQ(d.Pixel(850 + 150, 168 + 80), gfx::RGB(90, 170, 120)) << "the sensor's display in its picture box";
    // The box spans 168 to 494 down: the background shows just above and below it.
    const gfx::Image background = LoadTouchPicture(ScreenBitmapName("MEASURE"));
    ASSERT_FALSE(background.IsNull());
    for (const int y : {167, 495}) EXPECT_EQ(d.Pixel(860, y), background.GetPixel(860, y)) << y;
    for (const int y : {168, 494}) EXPECT_NE(d.Pixel(860, y), background.GetPixel(860, y)) << y;
    d.Screenshot("touch_measure.png");
    // A framed window with a title bar and close box, not a bare pop-up over the screen.
    EXPECT_EQ(screen.GetStyle() & (ui::WS_CAPTION | ui::WS_SYSMENU), ui::WS_CAPTION | ui::WS_SYSMENU);
    gui::testing::ExpectNoRowGated(screen, screen.Hits());
    d.LeftClickAt({50, 560});  // one back from LATEST stays at LATEST
    EXPECT_EQ(screen.SelectedReading(), 0);
    for (int i = 0; i < 25; ++i) d.LeftClickAt({120, 560});
    EXPECT_EQ(screen.SelectedReading(), 20);
    d.LeftClickAt({340, 154});  // row 0 of the list: an empty reading
    EXPECT_EQ(screen.SelectedReading(), 1);
    core::MeasurementResult.Spectra[1][5] = 0.25;
    core::MeasurementResult.Spectra[4][5] = 0.75;  // beyond the geometries in use
    d.LeftClickAt({24, 653});                      // OK
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::WorkTable[kJob].TargetSpectra[1][5], 0.25);
  EXPECT_EQ(core::WorkTable[kJob].TargetSpectra[4][5], 0.0);
  EXPECT_EQ(MeasureListRow(154), 0);
  EXPECT_EQ(MeasureListRow(183), 0);
  EXPECT_EQ(MeasureListRow(184), 1);
  EXPECT_EQ(MeasureListRow(750), -1) << "the bottom edge names no row";
  EXPECT_EQ(MeasureSampleSpectra(7), nullptr);
}

// The screen's words exist in its three languages only: under another one the state line is
// only cleared and LATEST is not drawn, while a chosen reading's number still shows and the
// last reading's row (y 728) takes the mark.
TEST_F(TouchScreensTest, SensorMemoryScreenDrawsItsWordsOnlyInItsLanguagesAndMarksTheLastRow) {
  HRWMeasure screen({}, kMeasureTarget);
  platform::testkit::RunModal(screen, [&](platform::testkit::Driver& d) {
    const auto holds = [&](gfx::Rect box, gfx::Color colour) {
      for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
          if (d.Pixel(x, y) == colour) return true;
      return false;
    };
    const gfx::Rect state{50, 420, 400, 452}, number{68, 558, 150, 576};
    const gfx::Color state_text = gfx::RGB(230, 180, 30), state_back = gfx::RGB(71, 68, 67),
                     number_back = gfx::RGB(118, 117, 118), mark = gfx::RGB(230, 52, 230);
    d.Paint();
    EXPECT_TRUE(holds(state, state_text)) << "BEFORE MEASURE";
    EXPECT_TRUE(holds(number, number_back)) << "LATEST";
    core::CurrentLanguage = 3;
    screen.OnPaint();
    EXPECT_FALSE(holds(state, state_text));
    EXPECT_TRUE(holds(state, state_back)) << "the cleared line";
    EXPECT_FALSE(holds(number, number_back));
    for (int i = 0; i < 25; ++i) d.LeftClickAt({120, 560});  // on to the last reading
    ASSERT_EQ(screen.SelectedReading(), 20);
    screen.OnPaint();
    EXPECT_TRUE(holds(number, number_back)) << "a number shows in every language";
    EXPECT_TRUE(holds({350, 728, 380, 742}, mark));
    EXPECT_FALSE(holds({350, 698, 380, 712}, mark));
    core::CurrentLanguage = 0;
    d.LeftClickAt({1120, 70});  // RETURN
  });
}

TEST_F(TouchScreensTest, SensorMemoryScreenShowsTheSamplesStoredPicturesInItsPictureView) {
  core::CurrentInstrumentModel = 41;
  core::CurrentWork = kJob;
  // The target's 15 degree picture ("_M") exists, its 45 degree one ("_S45") does not.
  const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, 0, kJob, 0, 0, 1);
  std::filesystem::create_directories(Host(path).parent_path());
  gfx::Image picture = gfx::Image::Create(400, 300);
  {
    gfx::Canvas c(picture);
    c.FillSolidRect(gfx::Rect{0, 0, 400, 300}, gfx::RGB(0, 0, 255));
    c.FillSolidRect(gfx::Rect{59, 84, 341, 216}, gfx::RGB(255, 0, 0));  // the centre 282 x 132
  }
  ASSERT_TRUE(picture.Save(platform::fs::HostPath(path)));
  HRWMeasure screen({}, kMeasureTarget);
  platform::testkit::RunModal(screen, [&](platform::testkit::Driver& d) {
    EXPECT_EQ(screen.PictureFlag(0), 1);
    EXPECT_EQ(screen.PictureFlag(2), 0);
    d.LeftClickAt({100, 400});  // the view switch
    d.Paint();
    EXPECT_EQ(d.Pixel(200, 200), gfx::RGB(255, 0, 0)) << "the picture's centre";
    EXPECT_EQ(d.Pixel(200, 320), gfx::RGB(0, 0, 0)) << "no 45 degree picture: black";
    d.Screenshot("touch_measure_pictures.png");
    d.LeftClickAt({1120, 70});  // RETURN
  });
  core::CurrentInstrumentModel = 0;
}

// What a sensor read or delete tells the painter where the maker's library is not installed.
TEST_F(TouchScreensTest, SensorMemoryLibraryInstrumentsAreAskedAndTheirFailuresSaid) {
  const std::string question = "All Data in Sensor Delete will start.";
  const std::string refused = "This function can not use for your Colorimetric Sensor.";
  const std::string failed = "All Data in Sensor Delete Failed.";
  struct Case {
    int model;
    int answer;
    std::string last;  // the last message after the question
    int read_state;    // after DATA READING
  };
  // The BYK mac i's measurement dialog is cancelled.
  struct Cancelled final : instruments::BykMacDialogService {
    bool Run() override { return false; }
  };
  auto& dialog = instruments::BykMacDialog();
  const auto kept = dialog.Installed() ? dialog.Get() : nullptr;
  dialog.Install(std::make_shared<Cancelled>());
  for (const Case& c : {Case{10, IDYES, refused, kMeasureFinished}, Case{12, IDYES, refused, kMeasuring},
                        Case{11, IDYES, refused, kMeasureFinished}, Case{33, IDYES, failed, kMeasureNotFinished},
                        Case{19, IDYES, failed, kMeasureNotFinished}, Case{33, IDNO, question, kMeasureNotFinished}}) {
    SCOPED_TRACE(c.model);
    core::CurrentInstrumentModel = c.model;
    prompter_->Clear();
    HRWMeasure screen({}, kMeasureTarget);
    platform::testkit::RunModal(screen, [&](platform::testkit::Driver& d) {
      prompter_->QueueAnswer(c.answer);
      d.LeftClickAt({1000, 620});  // ALL MEASURED DATA DELETE
      std::vector<std::string> texts = prompter_->Texts();
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.front(), question);
      EXPECT_EQ(texts.back(), c.last);
      prompter_->Clear();
      d.LeftClickAt({200, 560});  // DATA READING
      EXPECT_EQ(screen.ReadState(), c.read_state);
      texts = prompter_->Texts();
      const bool measure_error = std::find(texts.begin(), texts.end(), "Measure Error!!") != texts.end();
      EXPECT_EQ(measure_error, c.model == 12) << "only the BYK mac i's cancelled dialog is a measure error";
      d.LeftClickAt({1120, 70});  // RETURN
    });
  }
  if (kept)
    dialog.Install(kept);
  else
    dialog.Reset();
  core::CurrentInstrumentModel = 0;
}

TEST_F(TouchScreensTest, SensorMemoryOkStoresTheFirstReadingsTextureForTheEffectInstruments) {
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 31;
  for (int model : {41, 10}) {
    SCOPED_TRACE(model);
    core::CurrentInstrumentModel = model;
    std::fill(std::begin(core::WorkTable[kJob].TextureValues), std::end(core::WorkTable[kJob].TextureValues), 0.5f);
    for (int k = 0; k < 10; ++k) core::SlotTextureValues[0][static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
    core::MeasurementResult.TextureValues.fill(9.0f);  // the mean of the slots is not what is stored
    HRWMeasure screen({}, kMeasureTarget);
    EXPECT_EQ(platform::testkit::RunModal(screen,
                                          [&](platform::testkit::Driver& d) {
                                            d.LeftClickAt({24, 653});
                                          }),
              ui::IDOK);
    EXPECT_EQ(core::WorkTable[kJob].TextureValues[0], model == 41 ? 1.0f : 0.5f);
    EXPECT_EQ(core::WorkTable[kJob].TextureValues[9], model == 41 ? 10.0f : 0.5f);
  }
  core::SlotTextureValues[0] = {};
  core::CurrentInstrumentModel = 0;
}

// The micro TRI Effect's stores become four pictures of the current set; OK keeps them and the
// stores with the sample. A history step's new pictures go to the second set.
TEST_F(TouchScreensTest, SensorMemoryEffectStoresBecomePicturesThatOkKeepsWithTheSample) {
  core::CurrentInstrumentModel = 41;
  core::CurrentWork = kJob;
  core::CurrentHistoryStep = 0;
  const std::string images = core::DataPathTable.ImageDataPrefix;
  std::filesystem::create_directories(Host(images));
  gfx::Image canvas = gfx::Image::Create(640, 480);
  canvas.Fill(gfx::RGB(0, 0, 0));
  ASSERT_TRUE(canvas.Save(Host(images + "BLANK_BYK.bmp")));
  PutBrightColumnStores();
  for (int mode : {kMeasureTarget, kMeasureHistoryStep}) {
    SCOPED_TRACE(mode);
    const int first = mode == kMeasureHistoryStep ? 4 : 0;
    const int part = mode == kMeasureHistoryStep ? 2 : 0;
    const auto sample = [&](int image) { return Host(core::BuildSampleImagePath(0, part, kJob, 0, 0, image)); };
    std::filesystem::create_directories(sample(1).parent_path());  // the installation's work image folder
    HRWMeasure screen({}, mode);
    EXPECT_EQ(platform::testkit::RunModal(screen,
                                          [&](platform::testkit::Driver& d) {
                                            screen.ImportMteImages();
                                            for (int k = 0; k < 8; ++k)
                                              EXPECT_EQ(screen.PictureFlag(k), k / 4 == first / 4 ? 2 : 0) << k;
                                            const gfx::Image& a = screen.Picture(first);
                                            EXPECT_NE(a.GetPixel(0, 10), gfx::RGB(0, 0, 0)) << "mirrored: column 639";
                                            EXPECT_EQ(a.GetPixel(639, 10), a.GetPixel(600, 10));
                                            // The result names the pictures built last.
                                            EXPECT_EQ(std::string(core::MeasurementResult.ImageNames[3]),
                                                      images + "BYKMTE_45M.bmp");
                                            d.LeftClickAt({24, 653});  // OK
                                          }),
              ui::IDOK);
    for (int image : {1, 2, 3, 4, 8, 9}) EXPECT_TRUE(std::filesystem::exists(sample(image))) << image;
    EXPECT_EQ(std::filesystem::file_size(sample(8)), core::kMteImageStoreSize);
    EXPECT_TRUE(std::filesystem::exists(Host(images + "BYKMTE_45M.bmp")));
  }
  core::CurrentInstrumentModel = 0;
}

// Without the installation's blank canvas the import says so, in English whatever the language,
// and stops with the set as it was; a canvas smaller than the stores keeps its size, the part of
// the store beyond it left out.
TEST_F(TouchScreensTest, SensorMemoryEffectImportNeedsTheBlankCanvasAndKeepsItsSize) {
  core::CurrentInstrumentModel = 41;
  core::CurrentWork = kJob;
  core::CurrentLanguage = 12;
  const std::string images = core::DataPathTable.ImageDataPrefix;
  std::filesystem::create_directories(Host(images));
  PutBrightColumnStores();
  HRWMeasure screen({}, kMeasureTarget);
  platform::testkit::RunModal(screen, [&](platform::testkit::Driver& d) {
    prompter_->Clear();
    screen.ImportMteImages();
    EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"Can not find BYK image file."});
    EXPECT_EQ(prompter_->Captions(), std::vector<std::string>{"Tavrin"});
    for (int k = 0; k < 8; ++k) EXPECT_EQ(screen.PictureFlag(k), 0) << k;
    EXPECT_FALSE(std::filesystem::exists(Host(images + "BYKMTE_15I.bmp")));

    gfx::Image small = gfx::Image::Create(320, 240);
    small.Fill(gfx::RGB(0, 0, 0));
    ASSERT_TRUE(small.Save(Host(images + "BLANK_BYK.bmp")));
    prompter_->Clear();
    screen.ImportMteImages();
    EXPECT_TRUE(prompter_->Texts().empty());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(screen.PictureFlag(k), 2) << k;
    EXPECT_EQ(screen.Picture(0).Width(), 320);
    EXPECT_EQ(screen.Picture(0).Height(), 240);
    EXPECT_NE(screen.Picture(0).GetPixel(0, 239), gfx::RGB(0, 0, 0)) << "store column 639";
    gfx::Image saved;
    ASSERT_TRUE(saved.Load(Host(images + "BYKMTE_45M.bmp")));
    EXPECT_EQ(saved.Width(), 320);
    EXPECT_EQ(saved.Height(), 240);
    d.LeftClickAt({1120, 70});  // RETURN
  });
  core::CurrentLanguage = 0;
  core::CurrentInstrumentModel = 0;
}

TEST_F(TouchScreensTest, ColourManagementRefusesReadsOfAUsedWorkAndPicksWorksByRow) {
  EXPECT_EQ(ColourManagementWorkAt(0), 0);
  EXPECT_EQ(ColourManagementWorkAt(23), 0);
  EXPECT_EQ(ColourManagementWorkAt(24), 1);
  EXPECT_EQ(ColourManagementWorkAt(471), 20);
  core::CurrentOutput = 0;
  core::OutputTable[0].Formula.Ids[core::kPearlSlot0] = 4;  // the chosen candidate holds a formula
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(4, 0);
    d.Paint();
    ASSERT_TRUE(window.Screen4().IsWindowVisible());
    platform::testkit::Driver page(window.Screen4());
    // Every area presses a command of the page's map; the page has no busy gate of its own.
    gui::testing::ExpectRowsGated(window.Screen4(), window.Screen4().Hits(),
                                  {screen4::kReadStandard, screen4::kReadCompare, screen4::kPrint, screen4::kClear,
                                   screen4::kWorkList, screen4::kView, screen4::kUsedWorkRefusal});
    for (ui::Point p : {ui::Point{900, 480}, ui::Point{1100, 480}, ui::Point{1100, 550}}) {  // the reads, DATA CLEAR
      const std::size_t shown = Shown().size();
      page.LeftClickAt(p);
      ASSERT_EQ(Shown().size(), shown + 1) << p.x << "," << p.y;
      EXPECT_EQ(Shown().back(), "ALREADY USED");
    }
    core::OutputTable[0].Formula.Ids[core::kPearlSlot0] = -1;
    const auto label = [&] {
      ui::Point origin;
      const gfx::Image* image = ui::input::BackingImage(window.Screen4(), &origin);
      std::vector<gfx::Color> pixels;
      for (int y = 78; y < 100; ++y)
        for (int x = 30; x < 200; ++x) pixels.push_back(image->GetPixel(origin.x + x, origin.y + y));
      return pixels;
    };
    const std::vector<gfx::Color> before = label();
    page.LeftClickAt({40, 121 + 24 * kJob});  // the work of the row
    EXPECT_EQ(core::CurrentWork, kJob);
    d.Paint();
    const std::vector<gfx::Color> chosen = label();
    EXPECT_NE(chosen, before) << "the header's work number follows the row chosen";
    window.Screen4().Invalidate(false);
    d.Paint();
    EXPECT_EQ(label(), chosen);
    // The window has read the (empty) settings: the colour conditions go in afterwards.
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.ObserverSetting = core::kObserver10;
    core::SettingsBlock.IlluminantIndexSetting = -1;  // no user row: D65
    core::CurrentHistoryStep = -1;
    core::WorkTable[kJob].TargetSpectra[1].fill(0.4);
    core::OutputTable[0].PredictedSpectra[1].fill(0.5);
    window.Screen4().PaintDifferenceView();
    EXPECT_GT(window.Screen4().Values().compare[0][0], window.Screen4().Values().standard[0][0]);
    d.Paint();
    d.Screenshot("touch_colour_management.png");
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
}

// Shown after another screen chose candidate 0, the page takes the work's own chosen candidate
// (its note is that candidate's comment); a car maker picked in the box keeps its list index.
TEST_F(TouchScreensTest, ColourManagementTakesTheWorksCandidateAndKeepsTheCarMakersIndex) {
  const core::StringList codes = core::CarMakerCodes, names = core::CarMakerNamesOther;
  core::CarMakerRegion = -1;
  core::CarMakerCodes = {"T01", "N02"};
  core::CarMakerNamesOther = {"Toyota", "Nissan"};
  core::WorkRecord& w = core::WorkTable[kJob];
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::CurrentWork = kJob;
    w.SelectedOutput = 3;
    core::CurrentOutput = 0;
    core::HitDisplayRows[3][14] = "fourth candidate";
    window.ShowScreen(4, 0);
    HRWDialog04& page = window.Screen4();
    EXPECT_EQ(core::CurrentOutput, 3);
    EXPECT_EQ(page.GetDlgItemText(screen4::kNote), "fourth candidate");
    auto maker = page.GetDlgItem<ui::ComboBox>(screen4::kCarMaker);
    ASSERT_EQ(maker.GetCount(), 3);
    for (const auto& [item, code, index] : {std::tuple{2, "N02", 1}, std::tuple{0, "", -1}}) {
      maker.SetCurSel(item);
      page.OnSelChangeCarMaker();
      EXPECT_STREQ(w.HeaderText5, code);
      EXPECT_EQ(JobCarMakerNo(w), index);
    }
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
  core::HitDisplayRows[3][14].clear();
  w.SelectedOutput = -1;
  core::CarMakerCodes = codes;
  core::CarMakerNamesOther = names;
}

// Texts longer than the work's fields: the fields keep what they hold (63 and 127 characters),
// while the candidate's comment and the printed sheet take the texts as typed.
TEST_F(TouchScreensTest, ColourManagementCutsOnlyTheWorksFieldsOfLongTexts) {
  core::WorkRecord& w = core::WorkTable[kJob];
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::CurrentWork = kJob;
    w.SelectedOutput = 2;
    window.ShowScreen(4, 0);
    HRWDialog04& page = window.Screen4();
    const std::string code(70, 'C'), note = std::string(127, 'n') + "END";
    page.SetDlgItemText(screen4::kColourCode, code);
    page.SetDlgItemText(screen4::kNote, note);
    page.ExchangeWorkFields(1);
    EXPECT_EQ(std::string(JobColorCode(w)), code.substr(0, 63));
    EXPECT_EQ(std::string(w.LongText), note.substr(0, 127));
    EXPECT_EQ(core::HitDisplayRows[2][14], note);
    const gui::reports::ColourSheetInput in = page.SheetInput();
    EXPECT_EQ(in.colourCode, code);
    EXPECT_EQ(in.note, note);
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
  core::HitDisplayRows[2][14].clear();
  w.SelectedOutput = -1;
}

// A double click on the appearance panel steps its render mode and redraws the square behind
// it, which reaches over the NOTE caption: the caption stays.
TEST_F(TouchScreensTest, ColourManagementKeepsTheNoteCaptionWhenThePanelIsRedrawn) {
  core::AppearanceRenderMode = 0;
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(4, 0);
    d.Paint();
    HRWDialog04& page = window.Screen4();
    const auto caption = [&] {
      ui::Point origin;
      const gfx::Image* image = ui::input::BackingImage(page, &origin);
      std::vector<gfx::Color> pixels;
      for (int y = 44; y < 64; ++y)
        for (int x = 865; x < 905; ++x) pixels.push_back(image->GetPixel(origin.x + x, origin.y + y));
      return pixels;
    };
    const std::vector<gfx::Color> before = caption();
    ASSERT_TRUE(std::ranges::find(before, gfx::RGB(250, 250, 250)) != before.end()) << "the caption is drawn";
    page.OnLButtonDblClk(0, {1000, 200});
    EXPECT_EQ(core::AppearanceRenderMode, 1);
    EXPECT_EQ(caption(), before);
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
  core::AppearanceRenderMode = 0;
}

// The header's three boxes stand on the captions' row, each right of its caption; the edits
// leave the comparison panel and the appearance panel below them uncovered.
TEST_F(TouchScreensTest, ColourManagementBoxesStandBesideTheirCaptionsAboveThePanels) {
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(4, 0);
    HRWDialog04& page = window.Screen4();
    const ui::Rect panels[2] = {{330, 80, 850, 600}, {848, 73, 1233, 409}};  // the larger appearance panel
    struct Case {
      int id;
      int caption_x;  // English
    };
    for (const Case c : {Case{screen4::kCarMaker, 430}, Case{screen4::kColourCode, 686}, Case{screen4::kNote, 865}}) {
      SCOPED_TRACE(c.id);
      ui::Rect box = page.GetDlgItem(c.id).GetWindowRect();
      page.ScreenToClient(&box);
      EXPECT_LT(box.top, 62) << "on the captions' row (y 44)";
      EXPECT_GT(box.left, c.caption_x) << "right of its caption";
      if (c.id == screen4::kCarMaker) continue;  // its rectangle holds the dropped list
      for (const ui::Rect& p : panels)
        EXPECT_TRUE(box.right <= p.left || box.left >= p.right || box.bottom <= p.top || box.top >= p.bottom)
            << "covers the panel from " << p.left << "," << p.top;
    }
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
}

// The appearance panel's leaders follow the render mode (none, but a frame, for the larger
// panel), and the sparkle view keeps the L*a*b* table beside its charts.
// Runs `check` on screen four as the main window shows and paints it: the page, the picture
// it is painted into and where the page starts in it.
void OnPaintedColourManagement(const std::function<void(HRWDialog04&, const gfx::Image&, ui::Point)>& check) {
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(4, 0);
    d.Paint();
    HRWDialog04& page = window.Screen4();
    ui::Point origin;
    const gfx::Image* image = ui::input::BackingImage(page, &origin);
    ASSERT_NE(image, nullptr);
    check(page, *image, origin);
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
}

TEST_F(TouchScreensTest, ColourManagementLeadersFollowTheRenderModeAndTheSparkleViewKeepsTheTable) {
  core::CurrentInstrumentModel = 41;
  core::AppearanceRenderMode = 0;
  OnPaintedColourManagement([](HRWDialog04& page, const gfx::Image& image, ui::Point origin) {
    const auto at = [&](int x, int y) { return image.GetPixel(origin.x + x, origin.y + y); };
    const gfx::Color leader = gfx::RGB(140, 140, 140);
    EXPECT_EQ(at(1170, 190), leader);  // HILITE's leader, flake strips
    // The READ STANDARD and READ COMPARE captions below the panel.
    const auto caption_pixels = [&] {
      int n = 0;
      for (int y = 483; y < 503; ++y)
        for (int x = 861; x < 1234; ++x) n += at(x, y) == gfx::RGB(200, 200, 200) ? 1 : 0;
      return n;
    };
    const int captions = caption_pixels();
    ASSERT_GT(captions, 20);
    platform::testkit::Driver panel(page);
    panel.DoubleClickAt({1000, 200});
    EXPECT_EQ(core::AppearanceRenderMode, 1);
    EXPECT_EQ(at(1150, 200), leader);  // SHADE's leader leads the ray-traced picture
    panel.DoubleClickAt({1000, 200});
    EXPECT_EQ(core::AppearanceRenderMode, 2);
    EXPECT_EQ(at(1000, 408), leader);  // the frame of the larger panel
    EXPECT_NE(at(1150, 200), leader);
    EXPECT_NE(at(1170, 190), leader);
    EXPECT_EQ(caption_pixels(), captions) << "a double click keeps the button captions";
    panel.DoubleClickAt({1000, 200});
    ASSERT_EQ(core::AppearanceRenderMode, 0);
    EXPECT_NE(at(1000, 73), leader) << "the larger panel's frame goes with it";
    panel.LeftClickAt({600, 100});  // the sparkle view
    ASSERT_EQ(page.ViewMode(), 1);
    int bright = 0;
    for (int y = 107; y < 122; ++y)
      for (int x = 345; x < 600; ++x) bright += gfx::GetRValue(at(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(bright, 20);  // the HILITE L* line
  });
  core::AppearanceRenderMode = 0;
}

// The value tables are written in English, Japanese and Vietnamese only; with another language
// both views keep their charts and numbers of the ΔE lines but show no table.
TEST_F(TouchScreensTest, ColourManagementTablesOnlyInTheScreensLanguages) {
  core::CurrentInstrumentModel = 41;
  const int language = core::CurrentLanguage;
  for (const int code : {static_cast<int>(core::kLanguageEnglish), static_cast<int>(core::kLanguageItalian)}) {
    SCOPED_TRACE(code);
    core::CurrentLanguage = code;
    const bool tables = code == core::kLanguageEnglish;
    OnPaintedColourManagement([&](HRWDialog04& page, const gfx::Image& image, ui::Point origin) {
      const auto bright = [&](int x0, int y0, int x1, int y1, int level) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) n += gfx::GetRValue(image.GetPixel(origin.x + x, origin.y + y)) > level;
        return n;
      };
      ASSERT_EQ(page.ViewMode(), 0);
      EXPECT_EQ(bright(345, 88, 590, 330, 200) > 20, tables) << "the L*a*b* table";
      platform::testkit::Driver panel(page);
      panel.LeftClickAt({600, 100});  // the sparkle view
      ASSERT_EQ(page.ViewMode(), 1);
      EXPECT_EQ(bright(345, 88, 590, 330, 200) > 20, tables) << "the L*a*b* table";
      EXPECT_EQ(bright(600, 380, 840, 500, 240) > 20, tables) << "the sparkle table";
    });
  }
  core::CurrentLanguage = language;
  core::CurrentInstrumentModel = 0;
}

// A reading hands over the sample's image data with its curves both ways, and the compare's
// pictures load after it for the picture-giving sensors.
TEST_F(TouchScreensTest, ColourManagementReadingsCarryTheImageDataAndLoadTheirPictures) {
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 31;
  core::MeasureConditions.MeasureType = 3;  // pictures 1..4: "_M" is picture A
  core::CurrentInstrumentModel = 41;
  core::CurrentOutput = 0;
  core::WorkRecord& w = core::WorkTable[kJob];
  w.TargetSpectra[1].fill(0.4);
  w.ImageStats.Rows[0][0][0] = 3.5f;
  w.TextureValues[core::kTextureSg15] = 2.0f;
  // The compare's picture A (step 0 of the work) exists.
  const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, 2, kJob, 0, 0, 1);
  std::filesystem::create_directories(Host(path).parent_path());
  gfx::Image picture = gfx::Image::Create(200, 200);
  gfx::Canvas(picture).FillSolidRect(gfx::Rect{0, 0, 200, 200}, gfx::RGB(0, 200, 0));
  ASSERT_TRUE(picture.Save(platform::fs::HostPath(path)));
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(4, 0);
    d.Paint();
    HRWDialog04& page = window.Screen4();
    core::CurrentWork = kJob;
    core::CurrentHistoryStep = -1;
    core::CurrentInstrumentModel = 41;
    core::MeasureConditions.GeometryCount = 3;
    core::MeasureConditions.BandCount = 31;
    core::MeasureConditions.MeasureType = 3;
    // The window has read the (empty) settings: the colour conditions go in afterwards.
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.ObserverSetting = core::kObserver10;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    // The standard: the screen opens on the target's image data and OK takes the reading's.
    platform::testkit::OnNextModal([&](platform::testkit::Driver& m) {
      EXPECT_FLOAT_EQ(core::MeasurementResult.Rows[0][0][0], 3.5f);
      EXPECT_FLOAT_EQ(core::MeasurementResult.TextureValues[core::kTextureSg15], 2.0f);
      core::MeasurementResult.Rows[0][0][0] = 4.5f;
      core::MeasurementResult.TextureValues[core::kTextureSg15] = 2.5f;
      m.LeftClickAt({24, 653});  // OK
    });
    page.ReadStandard();
    EXPECT_FLOAT_EQ(w.ImageStats.Rows[0][0][0], 4.5f);
    EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSg15], 2.5f);
    // The compare, without a step: it becomes step 0 with the reading's curves and image data.
    platform::testkit::OnNextModal([&](platform::testkit::Driver& m) {
      core::MeasurementResult.Spectra[1].fill(0.5);
      core::MeasurementResult.Rows[0][0][0] = 6.0f;
      m.LeftClickAt({24, 653});
    });
    page.ReadCompare();
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    const core::HistoryRecord& step = core::HistoryTable[0];
    EXPECT_EQ(step.TrialKind, 2);
    EXPECT_DOUBLE_EQ(step.TrialSpectra[1][5], 0.5);
    EXPECT_FLOAT_EQ(step.ImageStats.Rows[0][0][0], 6.0f);
    EXPECT_GT(step.ColourValues[1][0], 0.0) << "lighter than the standard";
    EXPECT_EQ(page.Pictures(1).loaded[0], 1) << "the compare's picture A";
    EXPECT_EQ(page.Pictures(1).loaded[2], 0) << "no picture C on file";
    EXPECT_EQ(page.Pictures(0).loaded[0], 0) << "the standard has none";
    // The sample-picture side panel: the compare's 15 degree quadrant shows its picture.
    page.OnLButtonUp(0, {600, 500});  // the view switch
    ASSERT_EQ(page.ViewMode(), 1);
    d.Paint();
    platform::testkit::Driver pd(page);
    EXPECT_EQ(pd.Pixel(1046, 145), gfx::RGB(0, 200, 0));
    EXPECT_EQ(pd.Pixel(917, 145), gfx::RGB(0, 0, 0)) << "the standard's quadrant stays black";
    d.Screenshot("touch_colour_management_pictures.png");
    // DATA CLEAR empties the work, and its pictures go from the panel with it.
    const int status = core::PaintDataSetStatus;
    core::PaintDataSetStatus = 0;  // the test folder has no paint data set, which clears nothing
    prompter_->QueueAnswer(IDYES);
    page.ClearWorkData();
    core::PaintDataSetStatus = status;
    EXPECT_EQ(Shown().back(), "Data Delete Completed.");
    EXPECT_EQ(page.Pictures(1).loaded[0], 0);
    d.Paint();
    EXPECT_EQ(platform::testkit::Driver(page).Pixel(1046, 145), gfx::RGB(0, 0, 0));
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
  core::CurrentInstrumentModel = 0;
  core::MeasureConditions.MeasureType = 0;
}

TEST(TouchDataManagement, PaintTypeCodesAndTheUpdateWarning) {
  EXPECT_EQ(TouchPaintTypeCode("C:\\TL_HRW_DATA").code, "KST");
  EXPECT_FALSE(TouchPaintTypeCode("C:\\TL_HRW_DATA").wqb);
  EXPECT_EQ(TouchPaintTypeCode("C:\\TL_HRW_DATA5").code, "SLT");
  EXPECT_TRUE(TouchPaintTypeCode("C:\\TL_HRW_DATA5").wqb);
  EXPECT_EQ(TouchPaintTypeCode("C:\\tl_hrw_data1").code, "") << "the names compare case-sensitively";
  EXPECT_EQ(TouchPaintTypeCode("C:\\TL_HRW_DATA1", PaintSeriesRow{"ORX", "WQB"}).code, "ORX")
      << "a paint-series row wins";
  EXPECT_EQ(TouchPaintTypeCode("C:\\TL_HRW_DATA1", PaintSeriesRow{"", "FQN"}).code, "")
      << "also a row without a code: the paint line is not supported";
  {
    // The running paint line's own row wins over the data folder's name; without one the name counts.
    const std::string folder = core::DataFolder;
    const int paint_type = core::PaintType;
    core::DataFolder = "C:\\TL_HRW_DATA";
    core::PaintType = 1;
    core::PaintSeriesList[0] = {"KST", "PLX"};
    core::PaintSeriesList[1] = {"FQN", "WQB"};
    EXPECT_EQ(RunningPaintTypeCode().code, "PLX");
    EXPECT_TRUE(RunningPaintTypeCode().wqb);
    core::PaintSeriesList[0].clear();
    core::PaintSeriesList[1].clear();
    EXPECT_EQ(RunningPaintTypeCode().code, "KST");
    EXPECT_FALSE(RunningPaintTypeCode().wqb);
    core::DataFolder = folder;
    core::PaintType = paint_type;
  }
  EXPECT_EQ(SplitUpdateDate("202401").day, "");
  EXPECT_EQ(SplitUpdateDate("20240105123000").month, "01");
  // Without a version file the date line stays empty rather than showing its separators.
  for (const auto& [language, date, line] : {std::tuple{core::kLanguageEnglish, "20240105", "2024/01/05"},
                                             {core::kLanguageJapanese, "20240105", "2024年01月05日"},
                                             {core::kLanguageVietnamese, "202401", "2024/01/"},
                                             {core::kLanguageEnglish, "", ""}}) {
    core::CurrentLanguage = language;
    EXPECT_EQ(UpdateDateLine(date), line) << language << " " << date;
  }
  core::CurrentLanguage = core::kLanguageEnglish;

  std::tm now_tm{};
  now_tm.tm_year = 2024 - 1900;
  now_tm.tm_mon = 1;
  now_tm.tm_mday = 4;
  now_tm.tm_isdst = -1;
  const std::time_t now = std::mktime(&now_tm);  // 4 February 2024, midnight
  struct Case {
    const char* date;
    int update_message;
    bool overdue;
  };
  const Case cases[] = {
      // Exactly 30 days is not overdue.
      {"", 1, true},         {"20240105", 0, false}, {"20240104", 0, true}, {"20240104", 1, false},
      {"00000000", 0, true}, {"00000000", 1, false}, {"21010101", 0, true}, {"20241305", 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsUpdateOverdue(c.date, c.update_message, now), c.overdue) << c.date << " " << c.update_message;
}

TEST_F(TouchScreensTest, DataManagementKeepsTheLogInSealedAndRefusesAnUnknownPaintLine) {
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(6, 0);
    d.Paint();
    d.Screenshot("touch_data_management.png");
    platform::testkit::Driver page(window.Screen6());
    gui::testing::ExpectNoRowGated(window.Screen6(), window.Screen6().Hits());
    page.Type(screen6::kPassword, "s3cret");
    page.Leave(screen6::kPassword);
    EXPECT_EQ(core::UploadPasswordText().value_or(""), "s3cret");
    EXPECT_EQ(std::string(core::SettingsBlock.UploadPassword).find("s3cret"), std::string::npos)
        << "the settings field never holds the password in clear";
    page.LeftClickAt({350, 110});  // the corner of ONLINE UPDATE
    EXPECT_EQ(Shown().back(), "Update failed. PaintType C:\\Corvane\\RiVodi is not supported");
    const std::size_t shown = Shown().size();
    page.LeftClickAt({780, 130});  // between the columns
    prompter_->QueueAnswer(IDNO);
    page.LeftClickAt({1000, 500});  // DELETE ALL USER DATA, answered No
    EXPECT_EQ(Shown().size(), shown + 1);
    EXPECT_TRUE(exit_->codes.empty());
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
}

// The version file's first line is read trimmed, as every screen reads it; a generation
// without a picture set draws no face.
TEST_F(TouchScreensTest, DataManagementTrimsTheUpdateDateAndHasNoFaceOutsideThePictureSets) {
  const std::string line = "  20240105 \r\n2.1\r\n";
  Put("C:\\Corvane\\RiVodi\\KVRUpdate.txt", std::vector<std::uint8_t>(line.begin(), line.end()));
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog06& page = window.Screen6();
    window.ShowScreen(6, 0);
    EXPECT_EQ(page.UpdateDate(), "20240105");
    const gfx::Color marker = gfx::RGB(1, 2, 3);
    for (const int generation : {1, 2}) {
      core::TouchGeneration = static_cast<std::int16_t>(generation);
      page.OnInitDialog();
      {
        ui::ClientDC dc(page);
        dc.FillSolidRect(gfx::Rect{351, 111, 360, 118}, marker);  // the frame of ONLINE UPDATE
      }
      page.PaintScreen();
      platform::testkit::Driver d(page);
      if (generation == 1)
        EXPECT_NE(d.Pixel(355, 114), marker) << "the face covers the page";
      else
        EXPECT_EQ(d.Pixel(355, 114), marker) << "no picture set, no face";
    }
    core::TouchGeneration = 1;
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
}

TEST_F(TouchScreensTest, TheOverdueWarningFollowsTheUnsavedUpdateMessageChoice) {
  const std::string old_date = "20000101\r\n";
  Put("C:\\Corvane\\RiVodi\\KVRUpdate.txt", std::vector<std::uint8_t>(old_date.begin(), old_date.end()));
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog06& page = window.Screen6();
    window.ShowScreen(6, 0);
    page.PaintScreen();
    EXPECT_TRUE(page.OverdueWarningDrawn());
    window.ShowScreen(7, 0);
    platform::testkit::Driver(window.Screen7()).Choose(screen7::kUpdateMessage, 1);  // "Nonexistence", not saved
    window.ShowScreen(6, 0);
    page.PaintScreen();
    EXPECT_FALSE(page.OverdueWarningDrawn());
    EXPECT_EQ(core::SettingsBlock.WorkScreenChoices[2], 0) << "nothing was saved";
    // Screen one's information panel follows the same choice.
    window.ShowScreen(1, 0);
    window.Screen1().PaintInfoPanel();
    EXPECT_FALSE(window.Screen1().OverdueWarningDrawn());
    window.ShowScreen(7, 0);
    platform::testkit::Driver(window.Screen7()).Choose(screen7::kUpdateMessage, 0);
    window.ShowScreen(1, 0);
    window.Screen1().PaintInfoPanel();
    EXPECT_TRUE(window.Screen1().OverdueWarningDrawn());
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
}

// Entry i + 1 of screen one's person list is record i of the person store, so the list
// ends at the first empty record; a chosen entry becomes the work's person in charge.
TEST_F(TouchScreensTest, ScreenOneListsThePersonsUpToTheFirstEmptyRecord) {
  std::vector<std::uint8_t> store(3400, 0);
  for (const auto& [record, name] : {std::pair{0, "ANNA"}, {1, "BEN"}, {3, "CARL"}})
    std::memcpy(store.data() + 34 * record, name, std::strlen(name));
  Put(core::DataPathTable.PIC_mPath, store);
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(1, 0);
    ui::ComboBox list = window.Screen1().GetDlgItem<ui::ComboBox>(kPersonListId);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetLBText(0), "");
    EXPECT_EQ(list.GetLBText(2), "BEN");
    EXPECT_EQ(list.GetCurSel(), 0);
    platform::testkit::Driver(window.Screen1()).Choose(kPersonListId, 2);
    EXPECT_STREQ(core::WorkPersonInCharge(core::CurrentWork), "BEN");
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
}

TEST(TouchConfiguration, PaintTypeRowsOfEveryAreaGoBothWays) {
  for (int area = 0; area < 4; ++area) {
    for (int row = 0; row < 8; ++row) {
      int variant = -1;
      const int p = RowToPaintType(area, row, variant);
      if (p < 0) continue;
      EXPECT_EQ(PaintTypeToRow(area, p, variant), row) << area << " " << row;
    }
  }
  int variant = 0;
  EXPECT_EQ(RowToPaintType(0, 4, variant), 3);
  EXPECT_EQ(variant, 1);
  EXPECT_EQ(PaintTypeToRow(3, 0, 0), -1);
  EXPECT_EQ(DefaultPaintTypeRow(3).paint_type, 3);
  EXPECT_EQ(RowOfInstrument(1, 19), -1);
  EXPECT_EQ(InstrumentOfRow(1, 2).model, 41);
  EXPECT_EQ(RowOfScale(1, 100), 3);
  EXPECT_EQ(RowOfScale(1, 55), 0);
  EXPECT_EQ(LanguageOfRow(RowOfLanguage(12)), 12);
  // The list's rows are Japanese, English, Vietnamese; another language shows the first row, and
  // a row outside the list is English.
  for (const auto& [code, row] : {std::pair{5, 0}, {0, 1}, {12, 2}, {1, 0}, {9, 0}})
    EXPECT_EQ(RowOfLanguage(code), row);
  for (const auto& [row, code] : {std::pair{0, 5}, {1, 0}, {2, 12}, {-1, 0}, {3, 0}})
    EXPECT_EQ(LanguageOfRow(row), code);
}

// A caption wider than the room before its control is condensed to end inside that room; one
// that fits is drawn as plain text is.
TEST(TouchConfiguration, CaptionsKeepClearOfTheControlBesideThem) {
  const auto ink = [](std::string_view text, int room) {
    gfx::Image image = gfx::Image::Create(400, 30);
    gfx::Canvas dc(image);
    dc.FillSolidRect(gfx::Rect{0, 0, 400, 30}, gfx::RGB(191, 191, 191));
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SetTextColor(gfx::RGB(55, 55, 55));
    TextOutWithin(dc, "Meiryo UI", 17, 400, 10, 5, text, room);
    dc.Flush();
    int right = -1;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 400; ++x)
        if (image.GetPixel(x, y) != gfx::RGB(191, 191, 191)) right = std::max(right, x);
    return right;
  };
  const int natural = ink("WEIGHING SIMULATION", 0);
  ASSERT_GT(natural, 10 + 100) << "the case needs a caption wider than its room";
  const int fitted = ink("WEIGHING SIMULATION", 100);
  EXPECT_LT(fitted, 10 + 100);
  EXPECT_GT(fitted, 10 + 70) << "condensed, not cut short";
  EXPECT_EQ(ink("AREA", 100), ink("AREA", 0));
}

// The pages are made before the start-up load fills the colorant names; the price list still
// lists the colorants when the configuration screen is shown.
TEST_F(TouchScreensTest, ThePriceListListsTheColorantsTheStartUpLoadNamed) {
  std::memset(core::ColorantName, 0, sizeof core::ColorantName);
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    HRWDialog07& config = window.Screen7();
    gui::testing::ExpectNoRowGated(config, config.Hits());
    EXPECT_EQ(config.Prices().count, 0);
    for (int i = 0; i < 3; ++i) std::snprintf(core::ColorantName[3][i], 64, "FLOP%d", i);
    std::snprintf(core::ColorantName[0][4], 64, "RED");
    window.ShowScreen(7, 0);
    d.Paint();
    ASSERT_EQ(config.Prices().count, 4);
    EXPECT_EQ(config.Prices().entries[0].category, 0);
    EXPECT_EQ(config.Prices().entries[0].index, 4);
    EXPECT_EQ(config.Prices().entries[3].category, 3);
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
}

// A colorimeter chosen in its list redraws the captions over the page as it stands; a paint
// that follows (a message box closing over the page, a screen change) still draws the picture.
TEST_F(TouchScreensTest, ConfigurationRepaintsThePictureAfterAColorimeterChoice) {
  OnConfigurationScreen([](HRWDialog07& config, platform::testkit::Driver& d, platform::testkit::Driver& page) {
    const ui::Point panel{300, 590};  // the settings' grey panel, clear of labels and controls
    const gfx::Color picture = page.Pixel(panel.x, panel.y);
    {
      // What the window system leaves of a page it asks to paint again.
      ui::ClientDC dc(config.GetDlgItem(kCanvasId));
      dc.FillSolidRect(gfx::Rect{panel.x - 5, panel.y - 5, panel.x + 5, panel.y + 5}, gfx::RGB(1, 2, 3));
    }
    ASSERT_NE(page.Pixel(panel.x, panel.y), picture);
    ASSERT_NE(config.Values().instrument_row, 0);
    ASSERT_TRUE(page.Choose(screen7::kColorimeter, 0));  // "BYK mac i"
    config.Invalidate(true);
    d.Paint();
    EXPECT_EQ(page.Pixel(panel.x, panel.y), picture);
  });
}

// The configuration captions of two lines in English and Vietnamese are one line between them
// in Japanese; two Vietnamese captions are one line too. A language the edition does not speak
// takes the English captions.
TEST_F(TouchScreensTest, ConfigurationCaptionsTakeTheirLinesByLanguage) {
  struct Case {
    int language;
    std::vector<std::string> drawn, not_drawn;
  };
  const Case cases[] = {
      {0,
       {"TextOut(430,85,\"PREPARATION\")", "TextOut(430,101,\"METHOD\")", "TextOut(70,423,\"THE NUMBER OF\")",
        "TextOut(70,439,\"COLOR MATCHING\")", "TextOut(430,553,\"in charge\")"},
       {"TextOut(430,94,"}},
      {1, {"TextOut(430,85,\"PREPARATION\")", "TextOut(430,537,\"Person\")"}, {}},
      {5,
       {"TextOut(430,94,\"作業モード\")", "TextOut(70,431,\"調色件数表示\")", "TextOut(430,545,\"ワーク担当者\")"},
       {"TextOut(430,85,", "TextOut(430,101,"}},
      {12,
       {"TextOut(430,85,\"CHE DO LAM VIEC\")", "TextOut(430,101,\"PHUONG PHAP\")",
        "TextOut(70,431,\"SO LUONG MAU SAC\")", "TextOut(430,545,\"Nguoi lam viec\")"},
       {"TextOut(70,423,", "TextOut(430,537,"}},
  };
  for (const Case& c : cases) {
    core::CurrentLanguage = c.language;
    OnConfigurationScreen([&](HRWDialog07& config, platform::testkit::Driver&, platform::testkit::Driver&) {
      // The page draws through its own device context.
      ui::input::RecordDrawing(config, true);
      config.PaintLabels();
      const std::vector<std::string> calls = ui::input::RecordedDrawing(config);
      ui::input::RecordDrawing(config, false);
      const auto drawn = [&](const std::string& call) {
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& d) { return d.rfind(call, 0) == 0; });
      };
      for (const std::string& call : c.drawn) EXPECT_TRUE(drawn(call)) << c.language << " " << call;
      for (const std::string& call : c.not_drawn) EXPECT_FALSE(drawn(call)) << c.language << " " << call;
    });
  }
  core::CurrentLanguage = 0;
}

// A colorimeter list left without a choice changes neither stored word; the live model still
// takes the stored one and the stored measure type the live one, so the data folder's file
// keeps its model.
TEST_F(TouchScreensTest, ConfigurationSavedWithNoColorimeterChosenKeepsTheStoredModel) {
  core::SettingsBlock.InstrumentModelSetting = 41;  // the second layout's third colorimeter
  core::SettingsBlock.MeasureTypeSetting = 3;
  PutSettingsFiles();
  OnConfigurationScreen([&](HRWDialog07& config, platform::testkit::Driver&, platform::testkit::Driver& page) {
    page.Get<ui::ComboBox>(screen7::kColorimeter).SetCurSel(-1);
    ui::Window(config).SendMessage(ui::WM_COMMAND, screen7::kColorimeter | (ui::CBN_SELCHANGE << 16));
    ASSERT_EQ(config.Values().instrument_row, -1);
    core::CurrentInstrumentModel = 12;  // live values the stored ones do not share
    core::MeasureConditions.MeasureType = 5;
    config.SaveConfiguration();
    EXPECT_EQ(Shown().back(), "Configration Settings Stored.");
    EXPECT_EQ(core::CurrentInstrumentModel, 41);
  });
  core::SettingsRecord stored;
  core::UnpackSettings(Bytes("C:\\Corvane\\Paint1\\WorkData\\OCdata.dat"), stored);
  EXPECT_EQ(stored.InstrumentModelSetting, 41);
  EXPECT_EQ(stored.MeasureTypeSetting, 5);
}

// A choice in one list takes only that list: the search lists' loaded values (which their single
// rows do not show) stay until the user picks one of those lists, which stores its row.
TEST_F(TouchScreensTest, AChoiceInOneListKeepsTheLoadedSearchElements) {
  for (int k = 0; k < 3; ++k) core::SettingsBlock.WorkScreenChoices[3 + k] = static_cast<std::int16_t>(2 + k);
  PutSettingsFiles();
  OnConfigurationScreen([&](HRWDialog07& config, platform::testkit::Driver&, platform::testkit::Driver& page) {
    const auto search = [&] {
      const auto& v = config.Values();
      return std::vector<int>{v.search[0], v.search[1], v.search[2]};
    };
    ASSERT_EQ(search(), (std::vector<int>{2, 3, 4}));
    ASSERT_TRUE(page.Choose(screen7::kScale, 2));
    ASSERT_TRUE(page.Choose(screen7::kCostDisplay, 1));
    EXPECT_EQ(config.Values().scale_row, 2);
    EXPECT_EQ(config.Values().cost, 1);
    EXPECT_EQ(search(), (std::vector<int>{2, 3, 4}));
    ASSERT_TRUE(page.Choose(screen7::kSearchSecond, 0));
    EXPECT_EQ(search(), (std::vector<int>{2, 0, 4}));
    config.SaveConfiguration();
  });
  EXPECT_EQ(core::SettingsBlock.WorkScreenChoices[3], 2);
  EXPECT_EQ(core::SettingsBlock.WorkScreenChoices[4], 0);
  EXPECT_EQ(core::SettingsBlock.WorkScreenChoices[5], 4);
}

// The first generation's price edit: a decimal comma reads as a point; a text that is no
// number is refused and the price stays.
TEST_F(TouchScreensTest, ATypedPriceTakesADecimalCommaAndRefusesAWord) {
  std::memset(core::ColorantName, 0, sizeof core::ColorantName);
  std::snprintf(core::ColorantName[0][4], 64, "RED");
  float& cost = core::ColorantCost[0][4];
  cost = 1.0f;
  OnConfigurationScreen([&](HRWDialog07& config, platform::testkit::Driver&, platform::testkit::Driver& page) {
    // The first generation's layout, which shows the price edit.
    core::TouchGeneration = 0;
    config.GetDlgItem(screen7::kPrice).ShowWindow(ui::SW_SHOW);
    ASSERT_EQ(config.Prices().count, 1);
    ASSERT_TRUE(page.Type(screen7::kPrice, "2,5"));
    page.Leave(screen7::kPrice);
    EXPECT_FLOAT_EQ(cost, 2.5f);
    const std::size_t said = Shown().size();
    ASSERT_TRUE(page.Type(screen7::kPrice, "12abc"));
    page.Leave(screen7::kPrice);
    EXPECT_FLOAT_EQ(cost, 2.5f);
    EXPECT_EQ(Shown().size(), said + 1) << "the refusal is said";
    // A negative price is refused rather than made 0, and so is one past the float.
    for (const char* typed : {"-2", "3.4e39"}) {
      ASSERT_TRUE(page.Type(screen7::kPrice, typed));
      page.Leave(screen7::kPrice);
      EXPECT_FLOAT_EQ(cost, 2.5f) << typed;
    }
    ASSERT_EQ(Shown().size(), said + 3);
    EXPECT_EQ(Shown()[said + 1], "Enter a number of at least 0.");
    EXPECT_EQ(Shown()[said + 2], "Enter a number.");
  });
  cost = 0.0f;
}

TEST_F(TouchScreensTest, ConfigurationQuantitiesPricesAndALanguageChangeThatEndsTheProgram) {
  core::SettingsBlock.InstrumentModelSetting = 19;  // not a colorimeter of the second layout
  core::SettingsBlock.DefaultQuantity = 300;
  core::SettingsBlock.SecondDefaultQuantity = 300;
  core::SettingsBlock.CorrectionMixSetting = 1;
  std::memset(core::ColorantName, 0, sizeof core::ColorantName);  // only these 21 are priced
  for (int i = 0; i < 21; ++i) std::snprintf(core::ColorantName[i < 15 ? 0 : 2][i], 64, "BASE%02d", i);
  PutSettingsFiles();
  COrbanthDlgZQ window;
  core::StartupLoaded = 1;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    HRWDialog07& config = window.Screen7();
    EXPECT_EQ(config.Values().instrument_row, 2) << "a colorimeter the layout lacks becomes its third one";
    window.ShowScreen(7, 0);
    d.Paint();
    d.Screenshot("touch_configuration.png");
    platform::testkit::Driver page(config);
    // The wired state is grey text on the indicator's grey, not on the black of the patch beside it.
    for (int x = 383; x < 420; ++x) EXPECT_NE(page.Pixel(x, 268), gfx::RGB(0, 0, 0)) << x;
    // The patch itself is black for a wired colorimeter and yellow for a wireless one, also after
    // a whole repaint has drawn the controls over the page.
    ui::Rect patch = config.GetDlgItem(screen7::kIndicator).GetWindowRect();
    config.ScreenToClient(&patch);
    const ui::Point centre{(patch.left + patch.right) / 2, (patch.top + patch.bottom) / 2};
    EXPECT_EQ(page.Pixel(centre.x, centre.y), gfx::RGB(0, 0, 0));
    config.ToggleConnection();
    EXPECT_EQ(page.Pixel(centre.x, centre.y), gfx::RGB(255, 255, 0));
    config.Invalidate(false);
    d.Paint();
    EXPECT_EQ(page.Pixel(centre.x, centre.y), gfx::RGB(255, 255, 0));
    {
      // "(Wireless)" ends before the address box: with the box out of the way the page beside
      // the state is the picture.
      ui::Window address = config.GetDlgItem(screen7::kAddress);
      ui::Rect box = address.GetWindowRect();
      config.ScreenToClient(&box);
      address.ShowWindow(ui::SW_HIDE);
      config.Invalidate(true);
      d.Paint();
      const gfx::Image art = LoadTouchPicture(ScreenBitmapName("CONFIG"));
      ASSERT_FALSE(art.IsNull());
      for (int x = box.left; x < box.left + 12; ++x)
        for (int y = 263; y < 283; ++y) EXPECT_EQ(page.Pixel(x, y), art.GetPixel(x, y + 120)) << x << "," << y;
      address.ShowWindow(ui::SW_SHOW);
    }
    config.ToggleConnection();
    EXPECT_EQ(config.Prices().count, 21);
    EXPECT_EQ(config.Prices().lastPage, 1);
    page.LeftClickAt({1080, 530});  // the next price page
    EXPECT_EQ(config.PricePage(), 1);
    page.LeftClickAt({870, 78});  // its first row: entry 20
    EXPECT_EQ(config.SelectedPrice(), 20);
    page.LeftClickAt({1080, 530});  // no page after the last
    EXPECT_EQ(config.PricePage(), 1);

    // Typed numbers: a decimal comma reads as a point; a text that is no number is refused
    // and the quantity stays.
    page.Type(screen7::kDefaultBase, "75,5");
    page.Leave(screen7::kDefaultBase);
    EXPECT_EQ(core::SettingsBlock.DefaultQuantity, 75.5f);
    page.Type(screen7::kDefaultBase, "many");
    page.Leave(screen7::kDefaultBase);
    EXPECT_EQ(core::SettingsBlock.DefaultQuantity, 75.5f);
    EXPECT_NE(Shown().back(), "Cannot < 50");
    page.Type(screen7::kDefaultBase, "30");
    page.Leave(screen7::kDefaultBase);
    EXPECT_EQ(Shown().back(), "Cannot < 50");
    EXPECT_EQ(core::SettingsBlock.DefaultQuantity, 50.0f);
    page.Choose(screen7::kFirstStepBase, 4);  // 300 g over a default of 50 g
    EXPECT_EQ(Shown().back(), "Please select first quantity should not be bigger than default quantity.");
    EXPECT_EQ(page.Get<ui::ComboBox>(screen7::kFirstStepBase).GetCurSel(), 0);
    page.Choose(screen7::kFirstStepTop, 3);  // 200 g under a default of 300 g
    EXPECT_EQ(core::SettingsBlock.WorkScreenBytes[4], 3);

    page.Choose(screen7::kLanguage, 0);  // 日本語: the lists speak Japanese at once
    EXPECT_EQ(page.Get<ui::ComboBox>(screen7::kScale).GetLBText(4), "メトラー(BBA242)");
    EXPECT_EQ(page.Get<ui::ComboBox>(screen7::kScale).GetLBText(2), "ザルトリウス(MZ-R)");
    page.Choose(screen7::kLanguage, 2);  // VIETNAM, at once
    EXPECT_EQ(core::CurrentLanguage, 12);
    page.LeftClickAt({700, 570});  // SAVE CONFIG.
    EXPECT_EQ(Shown().back(), "Da thay doi ngon ngu, Hay khoi dong lai he thong.");
    EXPECT_EQ(exit_->codes, std::vector<int>{0});
    window.EndDialog(0);
  });
  core::StartupLoaded = 0;
  core::CurrentLanguage = 0;
  // The data folder's file took the colorimeter put in its place and the first-step choice.
  core::SettingsRecord stored;
  core::UnpackSettings(Bytes("C:\\Corvane\\Paint1\\WorkData\\OCdata.dat"), stored);
  EXPECT_EQ(stored.InstrumentModelSetting, 41);
  EXPECT_EQ(stored.WorkScreenBytes[4], 3);
  EXPECT_EQ(stored.DefaultQuantity, 50.0f);
}

}  // namespace
}  // namespace app::touch
