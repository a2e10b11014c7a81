// The memory-reading measurement windows, headless: the five-language window against a
// simulated MA-48 holding four readings, and the eight-language window's work-data
// exchange files.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/compact_measure_state.h"
#include "core/data/state/instrument_memory.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/tables/language_table.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/recipe/work_data_exchange.h"
#include "gui/common/tests/owner_draw_test_support.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/readings/compact_measure_byk3.h"
#include "gui/readings/compact_measure_qt.h"
#include "gui/readings/compact_measure_rd.h"
#include "gui/readings/compact_measure_wpx.h"
#include "gui/readings/measure_data_dialog.h"
#include "instruments/byk_usb_link.h"
#include "instruments/instrument_models.h"
#include "instruments/memory_link.h"
#include "instruments/sim/byk_devices.h"
#include "instruments/sim/memory_simulator.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/serial/serial.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::readings {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using Clock = std::chrono::steady_clock;

class CompactMeasureTest : public testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::ClearMeasurementResult();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.MeasuredGeometryCount = 5;
    core::CurrentLanguage = 0;
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    core::CurrentPaintSystem = 0;
    core::EditionCode = 5;
    // A work named by an earlier test would make a target opening ask the instrument library.
    core::ClearTargetData(0);
    core::ClearHistoryData(0);
    for (int i = 0; i < core::kReceivedReadings; ++i) {
      core::ReceivedSpectra[i] = {};
      core::ReceivedNames[i][0] = core::ReceivedDateTimes[i][0] = '\0';
    }
    instruments::MemoryPauseLimitMs = 0;
    instruments::MemoryAnswerLimitMs = 400;
  }
  void TearDown() override {
    platform::serial::SetComPortPath(1, "");
    instruments::MemoryPauseLimitMs = 0xFFFFFFFFu;
    instruments::MemoryAnswerLimitMs = 5000;
    core::CurrentInstrumentModel = 0;
    core::EditionCode = core::kDefaultEditionCode;
    core::ClearTargetData(0);
    core::ClearHistoryData(0);
    DriveRootTest::TearDown();
  }
  static int Grade(int s) { return core::MeasurementBuffer.SlotFilled[s].load(); }
};

// --- the five-language window

constexpr ui::Point kLoadLast{90, 282};
constexpr ui::Point kOkRegion{290, 282};
constexpr ui::Point kReturnRegion{385, 282};
constexpr ui::Point kClearRegion{700, 170};
constexpr ui::Point kStepRegion{700, 244};

TEST_F(CompactMeasureTest, FourStoredReadingsAreAveragedAndGraded) {
  // Mean 0.388; distances 0.377, 1.134, 1.514 and 2.967 give the grades 1 to 4.
  instruments::sim::MemorySimulator device({38.60, 38.20, 38.00, 40.40});
  device.Start();
  platform::serial::SetComPortPath(1, device.path());
  core::CurrentInstrumentModel = 1;
  // The MA-48's five geometries, for the flake pictures.
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.RgbWorkingSpaceSetting = 14;
  instruments::LoadInstrumentGeometry();
  ASSERT_EQ(core::MeasureConditions.GeometryCount, 5);
  core::ReceivedSpectra[0][0].fill(0.5);  // a row from an earlier opening, for the list
  core::ReceivedSpectra[0][2].fill(0.3);
  std::snprintf(core::ReceivedNames[0], sizeof core::ReceivedNames[0], "PANEL 7");
  std::snprintf(core::ReceivedDateTimes[0], sizeof core::ReceivedDateTimes[0], "2026/12/01 10:15:00");
  CZQMeasureDlgQt dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_TRUE(d.LeftClickAt(kLoadLast));
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Grade(s), s + 1) << s;
    for (int s = 4; s < core::kMeasurementSlots; ++s) EXPECT_EQ(Grade(s), 0) << s;
    for (int g = 0; g < 5; ++g) EXPECT_NEAR(core::MeasurementResult.Spectra[g][15], 0.388, 1e-12) << g;
    EXPECT_NEAR(core::QtDeviationTable[3][0], 2.967, 1e-3);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("compact_measure_qt_readings.png"));
    d.LeftClickAt(kOkRegion);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], 0.388, 1e-12);
  EXPECT_EQ(device.Commands().size(), 8u);
}

TEST_F(CompactMeasureTest, ASilentThirdExchangeKeepsTwoReadingsAndReturns) {
  instruments::sim::MemorySimulator device({38.60, 38.20, 38.00, 40.40});
  device.SetSilentReading(3);
  device.Start();
  platform::serial::SetComPortPath(1, device.path());
  core::CurrentInstrumentModel = 1;
  CZQMeasureDlgQt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto start = Clock::now();
    d.LeftClickAt(kLoadLast);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
    EXPECT_GT(Grade(0), 0);
    EXPECT_GT(Grade(1), 0);
    for (int s = 2; s < core::kMeasurementSlots; ++s) EXPECT_EQ(Grade(s), 0) << s;
    EXPECT_NEAR(core::MeasurementResult.Spectra[2][0], (0.386 + 0.382) / 2, 1e-12);
    d.Escape();
  });
  // RETURN leaves nothing for the caller.
  EXPECT_EQ(core::MeasurementResult.Spectra[2][0], 0.0);
  EXPECT_EQ(Grade(0), 0);
}

TEST_F(CompactMeasureTest, ReadingNumberPagesRoundAndPicksRows) {
  core::CurrentInstrumentModel = 1;
  core::ReceivedSpectra[6][1].fill(0.25);
  core::MeasurementResult.Spectra[1].fill(0.7);
  CZQMeasureDlgQt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::QtReadingNumber, 0);
    d.RightClickAt(kStepRegion);  // down from 0 goes round to 10
    EXPECT_EQ(core::QtReadingNumber, 10);
    d.LeftClickAt(kStepRegion);  // up from 10 goes to the last reading
    EXPECT_EQ(core::QtReadingNumber, 0);
    d.RightClickAt({100, 100});  // the right button acts in the step region only
    EXPECT_EQ(core::QtReadingNumber, 0);

    d.DoubleClickAt({10, 10});  // outside the cells
    EXPECT_EQ(core::MeasurementResult.Spectra[1][0], 0.7);
    d.DoubleClickAt({300, 400});  // row 7
    EXPECT_EQ(core::QtReadingNumber, 7);
    EXPECT_EQ(core::MeasurementResult.Spectra[1][5], 0.25);
    d.DoubleClickAt({100, 350});  // row 1, empty: the result becomes zero
    EXPECT_EQ(core::QtReadingNumber, 1);
    EXPECT_EQ(core::MeasurementResult.Spectra[1][5], 0.0);
    d.LeftClickAt(kReturnRegion);
  });
}

TEST_F(CompactMeasureTest, ASerialInstrumentsMemoryIsNotReportedCleared) {
  core::CurrentInstrumentModel = 1;
  core::ReceivedSpectra[0][0].fill(0.5);
  testkit::Prompts prompts;
  prompts.Answer(ui::IDYES);
  CZQMeasureDlgQt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.LeftClickAt(kClearRegion);
    d.Escape();
  });
  ASSERT_EQ(prompts.Texts().size(), 2u);
  EXPECT_EQ(prompts.Texts()[0], "Are you sure Data Clear?");
  EXPECT_NE(prompts.Texts()[1], "Data Delete Completed.");
  EXPECT_EQ(core::ReceivedSpectra[0][0][0], 0.5);  // the list stays
}

// A BYK 3-angle instrument (model 19) on the USB library's stand-in: `stored` readings in
// its memory, reading n at 10 + n percent at every band, named "Panel n".
class CompactQtBykMacTest : public CompactMeasureTest {
 protected:
  void SetUp() override {
    CompactMeasureTest::SetUp();
    instruments::BykLinkSettleMs = 0;
    core::CurrentInstrumentModel = 19;
    core::MeasureConditions.GeometryCount = 6;
    device_.SetDeviceList("2\tBYK-multi\t", 1);
  }
  void TearDown() override {
    instruments::BykLinkSettleMs = 500;
    CompactMeasureTest::TearDown();
  }
  void Store(int stored) {
    device_.SetAnswer("E8 03 00 00", std::to_string(stored));
    for (int n = 1; n <= std::min(stored, 12); ++n) {
      char hex[32];
      for (int p = 0; p < 3; ++p) {
        std::snprintf(hex, sizeof hex, "FF 23 %02X %02X 00", p, n + 1);
        device_.SetAnswer(hex, instruments::sim::BykPercentList(10.0 + n));
      }
      std::snprintf(hex, sizeof hex, "E9 03 %02X 00", n);
      device_.SetAnswer(hex, "\nPanel " + std::to_string(n));
    }
  }
  instruments::sim::ScriptedBykUsb device_{BYKUSBCOM_STANDIN};
};

constexpr ui::Point kLoadStored{190, 282};

TEST_F(CompactQtBykMacTest, TwentyFiveStoredReadingsFillTheTenRowsAndTheHeaderKeepsItsNumber) {
  ASSERT_TRUE(device_.installed());
  Store(25);
  CZQMeasureDlgQt dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int k = 0; k < 3; ++k) d.LeftClickAt(kStepRegion);
    ASSERT_EQ(core::QtReadingNumber, 3);
    d.LeftClickAt(kLoadStored);
    EXPECT_EQ(core::QtReadingNumber, 3);  // the header shows the number from before
    for (int r = 1; r <= 10; ++r) {
      EXPECT_NEAR(core::ReceivedSpectra[r - 1][1][0], (10.0 + r) / 100, 1e-9) << r;
      EXPECT_EQ(std::string(core::ReceivedNames[r - 1]), "Panel " + std::to_string(r));
    }
    // The result is the last row read; nothing beyond the tenth was asked for.
    EXPECT_NEAR(core::MeasurementResult.Spectra[1][0], 0.20, 1e-9);
    for (const std::string& command : device_.Commands()) EXPECT_NE(command, "FF 23 00 0C 00");
    d.LeftClickAt(kOkRegion);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_NEAR(core::MeasurementResult.Spectra[1][0], 0.20, 1e-9);
}

TEST_F(CompactQtBykMacTest, DeleteClearsTheListOnlyWhenTheInstrumentClearedItsMemory) {
  ASSERT_TRUE(device_.installed());
  const struct {
    const char* name;
    int clear_status;
    const char* message;
    bool list_cleared;
  } cases[] = {
      {"cleared", 0, "Data Delete Completed.", true},
      {"the clear command refused", 5, "Data Delete Failed.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device_.SetAnswer("F3 03", "", c.clear_status);
    device_.ClearCommands();
    core::ReceivedSpectra[4][0].fill(0.5);
    std::snprintf(core::ReceivedNames[4], sizeof core::ReceivedNames[4], "PANEL 5");
    testkit::Prompts prompts;
    prompts.Answer(ui::IDYES);
    CZQMeasureDlgQt dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.LeftClickAt(kClearRegion);
      d.Escape();
    });
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Are you sure Data Clear?", c.message}));
    EXPECT_EQ(device_.Commands(), (std::vector<std::string>{"EE 03", "F3 03"}));
    EXPECT_EQ(core::ReceivedSpectra[4][0][0] == 0.0, c.list_cleared);
    EXPECT_EQ(core::ReceivedNames[4][0] == '\0', c.list_cleared);
  }
}

// Si and Sa of both angles all different, so that a swapped pair shows.
void SetDistinctSparkleFigures() {
  core::TextureValues& t = core::MeasurementResult.TextureValues;
  t[core::kTextureSi15] = 1.25f;
  t[core::kTextureSa15] = 7.5f;
  t[core::kTextureSi45] = 2.5f;
  t[core::kTextureSa45] = 8.75f;
}

TEST_F(CompactMeasureTest, FiveLanguageEffectModelShowsEachSparkleFigureUnderItsOwnName) {
  core::CurrentInstrumentModel = 41;
  SetDistinctSparkleFigures();
  CZQMeasureDlgQt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    auto dc = gfx::Canvas::Recording({1000, 700});
    dlg.DrawCurrentReading(*dc);
    const std::vector<std::string> calls = dc->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TextOut(210,80,\"Si15: 1.25       Sa15: 7.50\")"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TextOut(210,40,\"Si45: 2.50       Sa45: 8.75\")"), calls.end());
    d.dialog().EndDialog(ui::IDCANCEL);
  });
}

TEST_F(CompactMeasureTest, FiveLanguageWithoutItsPictureDrawsItsCommandsWhereTheyAreClicked) {
  // No face picture is installed here, and the command-file window's language 5 has none at
  // all. Inside each command's corner lies its drawn fill; a click there acts as the command.
  const struct {
    int language;
    ui::Point inside;
    gfx::Color fill;
    int result;
  } cases[] = {{0, {248, 267}, gfx::RGB(60, 140, 80), ui::IDOK},
               {5, {248, 267}, gfx::RGB(60, 140, 80), ui::IDOK},
               {0, {341, 267}, gfx::RGB(150, 80, 70), ui::IDCANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    core::CurrentLanguage = c.language;
    core::CurrentInstrumentModel = 1;
    CZQMeasureDlgQt dlg;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      const gfx::Rect client = d.dialog().GetClientRect();
      EXPECT_GT(client.right, 873);
      EXPECT_GT(client.bottom, 609);
      EXPECT_EQ(d.Pixel(c.inside.x, c.inside.y), c.fill);
      EXPECT_EQ(d.Pixel(567, 155), gfx::RGB(70, 110, 150)) << "DATA CLEAR is drawn";
      d.LeftClickAt(c.inside);
    });
    EXPECT_EQ(result, c.result);
  }
}

TEST(CompactGraphScale, TakesTheFirstStepThatHoldsTheLargestValue) {
  const struct {
    double m, scale;
  } cases[] = {{0, 400}, {5, 10}, {45, 50}, {50, 50}, {50.01, 80}, {100, 100}, {399, 400}, {400, 400}, {400.5, 400}};
  for (const auto& c : cases) EXPECT_EQ(GraphScale(c.m), c.scale) << c.m;
}

// --- the eight-language window and its exchange files

constexpr ui::Point kExportRegion{674, 173};
constexpr ui::Point kImportRegion{674, 203};

class WorkExchangeTest : public CompactMeasureTest {
 protected:
  void SetUp() override {
    CompactMeasureTest::SetUp();
    core::DataFolder = "C:\\Corvane\\RiVodi";
    std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder));
    core::BuildDataPaths();
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    core::CurrentInstrumentModel = 41;  // the exchange regions are tested for models 41 and 42 only
    core::ClearTargetData(0);
    core::ClearHistoryData(0);
  }
  // Work 0 with a target and three measured steps, in memory and in its files.
  void StoreWork() {
    core::WorkRecord& w = core::WorkTable[0];
    std::snprintf(w.Name, sizeof w.Name, "WORK A");
    for (int g = 0; g < 5; ++g) w.TargetSpectra[g].fill(0.5 - g / 64.0);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    for (int k = 0; k < core::kHistorySteps; ++k) {
      core::HistoryRecord& h = core::HistoryTable[k];
      if (k < 3) {
        for (int g = 0; g < 5; ++g) h.TrialSpectra[g].fill(0.25 + k / 32.0);
        h.Formula.Ids[0] = 10 + k;
        h.Formula.Amounts[0] = 12.5 * (k + 1);
      }
      ASSERT_EQ(core::AccessHistoryData(0, k, core::kHistoryWrite), 0);
    }
  }
  std::filesystem::path Host(const std::string& path) { return platform::fs::HostPath(path); }
  std::string ExportPath() { return engine::WorkDataExchangePath(false); }
  std::string ImportPath() { return engine::WorkDataExchangePath(true); }
  // Clicks the regions in a fresh dialog; the message texts shown but the instrument
  // library's own (a target opening looks for the work's reading in a library that is
  // missing here).
  std::vector<std::string> Run(std::initializer_list<ui::Point> clicks, int measure_kind = 0) {
    testkit::Prompts prompts;
    core::MeasurementResult.ViewerArgs[0] = measure_kind;
    {
      CZQMeasureDlgRd dlg;
      testkit::RunModal(dlg, [&](testkit::Driver& d) {
        for (ui::Point p : clicks) d.LeftClickAt(p);
        d.Enter();
      });
    }
    std::vector<std::string> texts = prompts.Texts();
    std::erase(texts, std::string("Init Fail."));
    return texts;
  }
};

TEST_F(WorkExchangeTest, ExportOfThreeStepsRestoresTheWorkOnImport) {
  StoreWork();
  // An older, longer export: none of its records may survive.
  std::filesystem::create_directories(Host(ExportPath()).parent_path());
  std::ofstream(Host(ExportPath()), std::ios::binary) << std::string(5 * 41200, '\0');

  EXPECT_EQ(Run({kExportRegion}), std::vector<std::string>{"Work Data Export Completed."});
  EXPECT_TRUE(ExportPath().ends_with("\\WorkData\\Export\\B_WD001.dat"));
  ASSERT_EQ(std::filesystem::file_size(Host(ExportPath())), 123600u);

  // The work is lost here; the file comes back through the Import folder.
  core::ClearTargetData(0);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  for (int k = 0; k < core::kHistorySteps; ++k) ASSERT_EQ(core::AccessHistoryData(0, k, core::kHistoryWrite), 0);
  std::filesystem::copy_file(Host(ExportPath()), Host(ImportPath()));

  EXPECT_EQ(Run({kImportRegion}), std::vector<std::string>{"Work Data Import Completed."});
  EXPECT_EQ(core::CurrentHistoryStep, 2);
  EXPECT_EQ(core::MeasurementResult.Spectra[4][0], 0.5 - 4 / 64.0);  // the target is shown
  // What the work files hold now, read back from them.
  core::ClearTargetData(0);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_STREQ(core::WorkTable[0].Name, "WORK A");
  for (int g = 0; g < 5; ++g) EXPECT_EQ(core::WorkTable[0].TargetSpectra[g][30], 0.5 - g / 64.0);
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(core::AccessHistoryData(0, k, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[k].TrialSpectra[3][12], 0.25 + k / 32.0) << k;
    EXPECT_EQ(core::HistoryTable[k].Formula.Ids[0], 10 + k);
    EXPECT_EQ(core::HistoryTable[k].Formula.Amounts[0], 12.5 * (k + 1));
  }
}

TEST_F(WorkExchangeTest, ExportTakesTheMeasuredResultAsTargetAndTrial) {
  // No stored target and nothing measured.
  EXPECT_EQ(Run({kExportRegion}), std::vector<std::string>{"Target not yet measured."});
  EXPECT_FALSE(std::filesystem::exists(Host(ExportPath())));

  // A measured trial with no current step: the result is the target and the trial of step 0.
  core::MeasurementResult.Spectra[0].fill(0.375);
  testkit::Prompts prompts;
  core::MeasurementResult.ViewerArgs[0] = 1;
  {
    CZQMeasureDlgRd dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      // The window averages only a loaded slot; the caller's measurement stands as it is.
      d.LeftClickAt(kExportRegion);
      d.Enter();
    });
  }
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Work Data Export Completed."});
  EXPECT_EQ(core::WorkTable[0].TargetSpectra[0][3], 0.375);
  EXPECT_EQ(core::CurrentHistoryStep, 0);
  EXPECT_EQ(core::HistoryTable[0].TrialSpectra[0][3], 0.375);
  EXPECT_EQ(std::filesystem::file_size(Host(ExportPath())), 41200u);
}

TEST_F(WorkExchangeTest, FileNamesFollowThePaintTypeAndLanguagesWithoutMessagesStaySilent) {
  StoreWork();
  core::CurrentPaintSystem = 1;
  core::CurrentLanguage = 7;
  EXPECT_TRUE(Run({kExportRegion}).empty());
  EXPECT_TRUE(std::filesystem::exists(Host(core::DataFolder + "\\WorkData\\Export\\S_WD001.dat")));
  EXPECT_TRUE(std::filesystem::is_directory(Host(core::DataFolder + "\\WorkData\\Import")));
  // No file to import: the record routine says so in every language, the window in its own.
  EXPECT_EQ(Run({kImportRegion}), std::vector<std::string>{"Can not Open Measure Data file."});
  core::CurrentLanguage = 0;
  EXPECT_EQ(Run({kImportRegion}),
            (std::vector<std::string>{"Can not Open Measure Data file.", "Work Data Import file nothing."}));
  core::CurrentPaintSystem = 2;  // no exchange name
  EXPECT_EQ(engine::WorkDataExchangePath(false), "");
  EXPECT_EQ(Run({kImportRegion}), std::vector<std::string>{"Work Data Import file nothing."});
}

TEST_F(WorkExchangeTest, AnExportThatCannotWriteItsFileLeavesTheWorkAsItWas) {
  // A file stands where the Export folder would be made.
  std::filesystem::create_directories(Host(core::DataFolder + "\\WorkData"));
  std::ofstream(Host(core::DataFolder + "\\WorkData\\Export")) << "x";
  core::MeasurementResult.Spectra[0].fill(0.375);
  EXPECT_EQ(Run({kExportRegion}, 1), std::vector<std::string>{"File System Error."});
  EXPECT_EQ(core::WorkTable[0].TargetSpectra[0][3], 0.0);
  EXPECT_EQ(core::HistoryTable[0].TrialSpectra[0][3], 0.0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::WorkTable[0].TargetSpectra[0][3], 0.0);
  EXPECT_EQ(core::HistoryTable[0].TrialSpectra[0][3], 0.0);
}

TEST_F(WorkExchangeTest, AnInvalidImportFileChangesNothing) {
  StoreWork();
  std::vector<std::uint8_t> good(41200, 0);
  auto nan_spectrum = good;
  const float nan = std::nanf("");
  std::memcpy(nan_spectrum.data() + 288, &nan, 4);
  auto bad_id = good;
  const std::int32_t id = -7;
  std::memcpy(bad_id.data() + 39576, &id, 4);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"part of a record", std::vector<std::uint8_t>(41201, 0)},
      {"eleven records", std::vector<std::uint8_t>(11 * 41200, 0)},
      {"a spectrum that is not a number", nan_spectrum},
      {"an id below -1", bad_id},
  };
  std::filesystem::create_directories(Host(ImportPath()).parent_path());
  for (const auto& c : cases) {
    EXPECT_FALSE(engine::ValidExchangeRecords(c.bytes)) << c.what;
    std::ofstream(Host(ImportPath()), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    const std::vector<std::string> texts = Run({kImportRegion});
    ASSERT_EQ(texts.size(), 1u) << c.what;
    EXPECT_NE(texts[0], "Work Data Import Completed.") << c.what;
    EXPECT_STREQ(core::WorkTable[0].Name, "WORK A") << c.what;
    EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 11) << c.what;
  }
  EXPECT_TRUE(engine::ValidExchangeRecords(good));
}

// --- the eight-language window's own commands

// Every area of the three faces presses a command that its dialog's map runs (OK and RETURN
// the dialog's own): none falls through to nothing.
TEST_F(CompactMeasureTest, EveryAreaOfTheFacesPressesACommandOfItsMap) {
  const auto expect_handled = [](const ui::Dialog& dlg, std::span<const ClickArea> areas, const char* face) {
    for (const ClickArea& a : areas) {
      if (a.action == ui::IDOK || a.action == ui::IDCANCEL) continue;
      EXPECT_NE(dlg.CommandEntry(a.action), nullptr) << face << " " << a.action;
    }
  };
  core::CurrentInstrumentModel = 1;
  CZQMeasureDlgQt qt;
  testkit::RunModal(qt, [&](testkit::Driver& d) {
    expect_handled(qt, CompactQtClickAreas(), "five-language");
    d.Escape();
  });
  CZQMeasureDlgRd rd;
  testkit::RunModal(rd, [&](testkit::Driver& d) {
    expect_handled(rd, CompactRdClickAreas(), "eight-language");
    d.Escape();
  });
  core::CurrentInstrumentModel = 12;
  CZQMeasureDlgWpx wpx;
  testkit::RunModal(wpx, [&](testkit::Driver& d) {
    expect_handled(wpx, CompactWpxClickAreas(), "weighing");
    expect_handled(wpx, CompactWpxDoubleClickAreas(), "weighing, double click");
    d.Escape();
  });
}

TEST_F(CompactMeasureTest, EightLanguageRegionsFollowTheModel) {
  // Region 11 lies inside region 15; the point beside it is in region 15 only.
  constexpr ui::Point kRegion11{690, 270}, kRegion15Only{716, 245};
  const struct {
    int model;
    ui::Point at;
    bool asks;
  } cases[] = {{41, kRegion15Only, true},
               {42, kRegion11, true},
               {1, kRegion15Only, false},
               {1, kRegion11, true},
               {1, kExportRegion, false}};
  // A trial opening asks the instrument nothing, so the only question is the region's.
  core::MeasurementResult.ViewerArgs[0] = 1;
  for (const auto& c : cases) {
    testkit::Prompts prompts;
    prompts.Answer(ui::IDNO);
    core::CurrentInstrumentModel = c.model;
    CZQMeasureDlgRd dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.LeftClickAt(c.at);
      d.Escape();
    });
    // The missing XML library says "Init Fail." the first time the program binds it, whichever
    // test that is; only the region's question counts here.
    std::vector<std::string> asked = prompts.Texts();
    std::erase(asked, std::string("Init Fail."));
    EXPECT_EQ(asked, c.asks ? std::vector<std::string>{"OK?"} : std::vector<std::string>{})
        << c.model << " at " << c.at.x << "," << c.at.y;
  }
}

TEST_F(CompactMeasureTest, EightLanguageWithoutItsPictureDrawsOkAndReturnWhereTheyAreClicked) {
  // No face picture is installed here. Inside each command's corner lies its drawn fill; the
  // click there ends the dialog as that command does.
  const struct {
    ui::Point inside;
    gfx::Color fill;
    int result;
  } cases[] = {{{399, 536}, gfx::RGB(60, 140, 80), ui::IDOK}, {{584, 536}, gfx::RGB(150, 80, 70), ui::IDCANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    core::CurrentInstrumentModel = 1;
    CZQMeasureDlgRd dlg;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      // The window holds the lowest and rightmost commands whole, whatever the font makes of it.
      const gfx::Rect client = d.dialog().GetClientRect();
      EXPECT_GT(client.bottom, 585);
      EXPECT_GT(client.right, 732);
      EXPECT_EQ(d.Pixel(c.inside.x, c.inside.y), c.fill);
      d.LeftClickAt(c.inside);
    });
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(CompactMeasureTest, EightLanguageEffectModelShowsEachSparkleFigureUnderItsOwnName) {
  core::CurrentInstrumentModel = 41;
  core::WorkTable[0].CoatType = 0;  // not solid
  SetDistinctSparkleFigures();
  CZQMeasureDlgRd dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    auto dc = gfx::Canvas::Recording({1000, 700});
    dlg.DrawCurrentReading(*dc);
    const std::vector<std::string> calls = dc->Calls();
    for (const char* line : {"TextOut(130,-85,\"   Si:  1.25\")", "TextOut(130,-100,\"   Sa:  7.50\")",
                             "TextOut(130,-130,\"   Si:  2.50\")", "TextOut(130,-145,\"   Sa:  8.75\")"}) {
      EXPECT_NE(std::find(calls.begin(), calls.end(), line), calls.end()) << line;
    }
    d.dialog().EndDialog(ui::IDCANCEL);
  });
}

// The instrument picture's frame lies over the memory delete and, for the effect instruments,
// the work exchange commands; the drawn face shows them above the picture.
TEST_F(CompactMeasureTest, EightLanguageCommandsUnderTheInstrumentPictureStayVisible) {
  const struct {
    int model;
    ui::Point inside;  // a corner of the command's area, under the picture's frame
  } cases[] = {{41, {628, 166}}, {41, {628, 196}}, {42, {674, 244}}, {1, {675, 255}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inside.y);
    core::CurrentInstrumentModel = c.model;
    CZQMeasureDlgRd dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      gfx::Rect picture = d.dialog().GetDlgItem(kCompactRdPicture).GetWindowRect();
      d.dialog().ScreenToClient(&picture);
      ASSERT_TRUE(picture.Contains(c.inside));
      EXPECT_EQ(d.Pixel(c.inside.x, c.inside.y), gfx::RGB(70, 110, 150));
      d.Escape();
    });
  }
}

TEST(CompactRdFace, PictureByEditionModelAndLanguage) {
  const struct {
    int edition, model, language;
    const char* path;
  } faces[] = {
      {5, 34, 5, "C:\\Corvane\\TL_RDM\\TARGET COLORM_JPN.BMP"},
      {5, 42, 6, "C:\\Corvane\\TL_RDM\\TARGET COLORE_KOR.BMP"},
      {5, 41, 0, "C:\\Corvane\\TL_RDM\\TARGET COLOR_ENG.BMP"},
      {5, 33, 11, "C:\\Corvane\\TL_RDM\\TARGET COLOR_ENG.BMP"},
      {8, 12, 5, "C:\\Corvane\\TL_STD\\MEASURE COLOR_MAC_ENG.BMP"},
      {10, 19, 0, "C:\\Corvane\\TL_STD\\MEASURE COLOR_ENG.BMP"},
      {10, 34, 0, ""},
      {13, 34, 6, "C:\\Corvane\\TL_RDM\\TARGET COLOR2_KOR.BMP"},
      {13, 12, 5, "C:\\Corvane\\TL_RDM\\TARGET COLOR2_ENG.BMP"},
      {0, 12, 0, ""},
  };
  for (const auto& f : faces)
    EXPECT_EQ(CompactRdFacePath(f.edition, f.model, f.language), f.path) << f.edition << " " << f.model;
}

// Only the three-angle instrument without the BYK-mac layout and the MA68-compatible micro tri
// instruments take a memory clear; the others are told so and keep the data.
TEST_F(CompactMeasureTest, EightLanguageMemoryClearByModel) {
  constexpr ui::Point kDeleteRegion{690, 270};
  const std::string kRefused = "This instrument's memory cannot be cleared from here.";
  for (const auto& [model, clears] :
       std::vector<std::pair<int, bool>>{{20, true}, {34, true}, {42, true}, {19, false}, {33, false}, {41, false}}) {
    testkit::Prompts prompts;
    prompts.Answer(ui::IDYES);
    core::CurrentInstrumentModel = model;
    CZQMeasureDlgRd dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.LeftClickAt(kDeleteRegion);
      d.Escape();
    });
    const std::vector<std::string> asked = prompts.Texts();
    ASSERT_FALSE(asked.empty()) << model;
    EXPECT_EQ(std::find(asked.begin(), asked.end(), kRefused) == asked.end(), clears) << model;
  }
}

TEST_F(CompactMeasureTest, EightLanguageReadingNumbersStopAtTheirBounds) {
  for (int edition : {5, 8}) {
    core::EditionCode = edition;
    CZQMeasureDlgRd dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      for (int i = 0; i < 25; ++i) d.LeftClickAt({320, 50});  // next
      EXPECT_EQ(core::RdReadingNumber, edition == 5 ? 10 : 20);
      d.LeftClickAt({190, 50});  // previous
      EXPECT_EQ(core::RdReadingNumber, edition == 5 ? 9 : 19);
      d.LeftClickAt({250, 50});  // last reading
      EXPECT_EQ(core::RdReadingNumber, 0);
      d.LeftClickAt({190, 50});  // previous stops at 0
      EXPECT_EQ(core::RdReadingNumber, 0);
      d.Escape();
    });
  }
}

// The three-angle instrument in its own geometries: DATALOAD takes the reading on its display,
// the numbered DATALOAD with number 0 the newest stored one (found through the stored count).
TEST_F(CompactMeasureTest, EightLanguageThreeAngleLastIsTheDisplayedReadingAndNumberZeroTheNewestStored) {
  instruments::BykLinkSettleMs = 0;
  instruments::sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  ASSERT_TRUE(device.installed());
  device.SetDeviceList("2\tBYK-multi\t", 1);
  const std::string display = instruments::sim::BykPercentList(10);
  device.SetAnswer("EB 00", display + "\t" + display + "\t" + display);
  device.SetAnswer("E8 03 00 00", "1");
  for (const char* part : {"FF 23 00 02 00", "FF 23 01 02 00", "FF 23 02 02 00"})
    device.SetAnswer(part, instruments::sim::BykPercentList(20));
  testkit::Prompts prompts;
  core::CurrentInstrumentModel = 20;
  CZQMeasureDlgRd dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.LeftClickAt({500, 350});  // DATALOAD
    EXPECT_EQ(device.Commands(), std::vector<std::string>{"EB 00"});
    device.ClearCommands();
    d.LeftClickAt({500, 420});  // the numbered DATALOAD, number 0
    const std::vector<std::string> sent = device.Commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "E8 03 00 00");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "EB 00"), 0);
    d.Escape();
  });
  EXPECT_EQ(prompts.Count(), 0u);
  instruments::BykLinkSettleMs = 500;
}

TEST_F(CompactMeasureTest, EightLanguageLoadAveragesTheCallersSlotAndClearsOnRequest) {
  testkit::Prompts prompts;
  core::CurrentInstrumentModel = 12;  // no memory routine: slot 0 stays as the caller put it
  core::MeasurementBuffer.Slots[0][2].fill(0.42);
  core::MeasurementBuffer.SlotFilled[0] = 1;
  core::SlotTextureValues[0][4] = 1.5f;
  CZQMeasureDlgRd dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.LeftClickAt({500, 350});  // load the last reading
    EXPECT_EQ(core::MeasurementResult.Spectra[2][7], 0.42);
    EXPECT_EQ(core::MeasurementResult.TextureValues[4], 1.5f);
    EXPECT_EQ(core::RdSlotSelected[0], 1);
    prompts.Answer(ui::IDYES);
    d.LeftClickAt({500, 490});  // data clear
    EXPECT_EQ(core::MeasurementResult.Spectra[2][7], 0.0);
    EXPECT_EQ(Grade(0), 0);
    d.LeftClickAt({450, 560});  // OK
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Are you sure (Data Clear) ?"});
  core::SlotTextureValues[0] = {};
}

}  // namespace
}  // namespace gui::readings

namespace gui::readings {
namespace {

// --- the weighing window

constexpr ui::Point kWpxLoad{200, 620};
constexpr ui::Point kWpxOk{600, 670};

// No face picture is installed here: the weighing window draws its commands where they are
// clicked, and grows to hold the lowest and rightmost whole.
TEST_F(CompactMeasureTest, WeighingWithoutItsPictureDrawsItsCommandsWhereTheyAreClicked) {
  const struct {
    ui::Point inside;
    gfx::Color fill;
    int result;
  } cases[] = {{{560, 646}, gfx::RGB(60, 140, 80), ui::IDOK}, {{692, 646}, gfx::RGB(150, 80, 70), ui::IDCANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    core::CurrentInstrumentModel = 12;
    CZQMeasureDlgWpx dlg;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      const gfx::Rect client = d.dialog().GetClientRect();
      EXPECT_GT(client.bottom, 705);
      EXPECT_GT(client.right, 809);
      EXPECT_EQ(d.Pixel(c.inside.x, c.inside.y), c.fill);
      EXPECT_NE(d.Pixel(30, 620), d.Pixel(10, 620)) << "DATALOAD is drawn";
      d.LeftClickAt(c.inside);
    });
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(CompactMeasureTest, WeighingChecksAReadingForValuesOfZeroOrBelow) {
  core::CurrentInstrumentModel = 12;  // no memory routine: the check runs on what slot 0 holds
  for (bool retry : {true, false}) {
    core::ClearMeasurementResult();
    for (int g = 0; g < 5; ++g) core::MeasurementBuffer.Slots[0][g].fill(0.3);
    core::MeasurementBuffer.Slots[0][3][17] = 0.0;
    core::MeasurementBuffer.SlotFilled[0] = 1;
    testkit::Prompts prompts;
    prompts.Answer(retry ? ui::IDYES : ui::IDNO);
    CZQMeasureDlgWpx dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.LeftClickAt(kWpxLoad);
      d.Escape();
      if (retry) {
        EXPECT_EQ(core::MeasurementBuffer.Slots[0][0][0], 0.0);  // dropped
        EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.0);
      }
    });
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Measurement error. Retry the measurement?"});
    if (!retry) {
      EXPECT_EQ(core::WpxSlotSelected[0], 1);
    }
  }
  // Without a retry the value becomes 0.01 and the reading is averaged.
  core::ClearMeasurementResult();
  for (int g = 0; g < 5; ++g) core::MeasurementBuffer.Slots[0][g].fill(0.3);
  core::MeasurementBuffer.Slots[0][3][17] = -0.2;
  core::MeasurementBuffer.SlotFilled[0] = 1;
  testkit::Prompts prompts;
  prompts.Answer(ui::IDNO);
  CZQMeasureDlgWpx dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.LeftClickAt(kWpxLoad);
    d.LeftClickAt(kWpxOk);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::MeasurementResult.Spectra[3][17], 0.01);
  EXPECT_EQ(core::MeasurementResult.Spectra[3][16], 0.3);
}

TEST_F(CompactMeasureTest, WeighingNumberBoxStopsAndTheOverwriteQuestionHolds) {
  core::CurrentInstrumentModel = 19;
  core::WorkTable[0].TargetSpectra[0][0] = 0.4;  // a target is stored
  core::QtDeviationTable[2][3] = 1.5;            // left by an earlier averaging
  testkit::Prompts prompts;
  prompts.Answer(ui::IDOK);
  prompts.Answer(ui::IDNO);
  CZQMeasureDlgWpx dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::QtDeviationTable[2][3], 0.0);
    d.LeftClickAt({50, 550});  // CD at 0
    EXPECT_EQ(core::RdReadingNumber, 0);
    for (int i = 0; i < 12; ++i) d.LeftClickAt({360, 550});  // CU stops at 10
    EXPECT_EQ(core::RdReadingNumber, 10);
    d.LeftClickAt({480, 670});  // LIST: the three-angle instruments have none
    d.LeftClickAt(kWpxOk);      // overwrite the target? No: the window stays
    EXPECT_TRUE(d.dialog().IsModalRunning());
    prompts.Answer(ui::IDYES);
    d.LeftClickAt(kWpxOk);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"BYK Tri can not use this function.",
                                                       "Existing data will be overwrite. Is it OK?",
                                                       "Existing data will be overwrite. Is it OK?"}));
}

TEST_F(CompactMeasureTest, WeighingShowsThePictureOfAModelItKnowsAndWhiteOtherwise) {
  const struct {
    int model;
    bool picture;
  } cases[] = {{19, true}, {41, true}, {2, false}, {26, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    core::CurrentInstrumentModel = c.model;
    CZQMeasureDlgWpx dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      // Left of the drawn plate's caption, below its frame: the plate's grey, or the white fill.
      const gfx::Color at = d.Pixel(kCompactWpxPicture, 6, 28);
      EXPECT_EQ(at, c.picture ? gfx::RGB(200, 204, 210) : gfx::RGB(255, 255, 255));
      d.Escape();
    });
  }
}

}  // namespace
}  // namespace gui::readings

namespace gui::readings {
namespace {

// --- the tablet window

TEST(CompactByk3, ListRowsAreThirtyPixelsFromY75CountedTowardsZero) {
  const struct {
    int x, y, count, row;
  } cases[] = {{100, 75, 20, 0},   {100, 104, 20, 0},  {100, 105, 20, 1}, {100, 46, 20, 0}, {100, 44, 20, -1},
               {100, 645, 20, 19}, {100, 675, 20, -1}, {100, 135, 2, -1}, {100, 134, 2, 1}, {560, 100, 20, -1},
               {5, 100, 20, -1},   {6, 100, 20, 0},    {100, 100, 0, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(Byk3ListRow({c.x, c.y}, c.count), c.row) << c.x << "," << c.y << " of " << c.count;
}

// The eight-language window's mean carries the slots' texture values into the result; the
// tablet window's mean leaves the result's texture values as they were.
TEST_F(CompactMeasureTest, OnlyTheTabletMeanKeepsTheResultsTextureValues) {
  core::ClearMeasurementBuffer();
  for (auto& row : core::MeasurementBuffer.Slots[0]) row.fill(0.4);
  core::MeasurementBuffer.SlotFilled[0].store(1);
  std::fill(std::begin(core::RdSlotSelected), std::end(core::RdSlotSelected), 0);
  core::RdSlotSelected[0] = 1;
  core::SlotTextureValues[0] = {};
  core::SlotTextureValues[0][4] = 1.5f;
  {
    CZQMeasureDlgRd rd;
    core::MeasurementResult.TextureValues.fill(9.0f);
    rd.AverageReadings();
    EXPECT_EQ(core::MeasurementResult.TextureValues[4], 1.5f);
    EXPECT_EQ(core::MeasurementResult.TextureValues[0], 0.0f);
  }
  {
    CZQMeasureDialogByk3 tablet;
    core::MeasurementBuffer.SlotFilled[0].store(1);
    core::MeasurementResult.TextureValues.fill(9.0f);
    tablet.AverageReadings();
    EXPECT_EQ(core::MeasurementResult.TextureValues[4], 9.0f);
    EXPECT_EQ(core::MeasurementResult.TextureValues[0], 9.0f);
    EXPECT_NEAR(core::MeasurementResult.Spectra[2][7], 0.4, 1e-12);
    EXPECT_EQ(Grade(0), 1);
  }
  core::SlotTextureValues[0] = {};
  core::ClearMeasurementBuffer();
}

TEST_F(CompactMeasureTest, TabletButtonsSpeakTheLanguageAndCancelEmptiesTheResult) {
  const struct {
    int language;
    const char *last, *cancel;
  } cases[] = {{core::kLanguageJapanese, "直近計測色読込", "戻る"},
               {core::kLanguageChinese, "直近計測色加載", "返回"},
               {core::kLanguageKorean, "Last Reading", "Cancel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    core::CurrentLanguage = c.language;
    core::CurrentInstrumentModel = 12;
    core::MeasurementResult.ViewerArgs[0] = 1;
    core::MeasurementResult.Spectra[0].fill(0.3);
    core::MeasurementBuffer.SlotFilled[0] = 1;
    CZQMeasureDialogByk3 dlg;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(d.Text(kCompactByk3LastReading), c.last);
      EXPECT_EQ(d.Text(ui::IDCANCEL), c.cancel);
      EXPECT_EQ(dlg.GetWindowText(), "TRIAL COLOR");
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(result, ui::IDCANCEL);
    EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.0);
    EXPECT_EQ(Grade(0), 0);
  }
  core::CurrentLanguage = 0;
}

// The tablet window's buttons: raised, sunken only while a focused button is pressed, and
// a focus frame inside a focused one.
TEST_F(CompactMeasureTest, TabletButtonEdgesFollowFocusAndPress) {
  const gfx::Color white = gfx::RGB(255, 255, 255), dark = gfx::RGB(64, 64, 64);
  const auto cases = gui::testing::OwnerButtonCases(white, dark);  // at (0, 0), the edge itself
  core::CurrentInstrumentModel = 12;
  CZQMeasureDialogByk3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.state);
      gfx::Image button = gui::testing::DrawnOwnerButton(dlg, ui::IDOK, c.state, 60, 20);
      EXPECT_EQ(button.GetPixel(0, 0), c.corner);
      // The dotted focus frame inverts every other pixel of its edge.
      EXPECT_EQ(button.GetPixel(3, 3) != button.GetPixel(4, 3), c.frame);
    }
    d.Escape();
  });
}

TEST_F(CompactMeasureTest, TabletDeleteWithoutAClearCommandKeepsTheData) {
  core::CurrentInstrumentModel = 12;
  core::MeasurementResult.Spectra[0].fill(0.3);
  testkit::Prompts prompts;
  prompts.Answer(ui::IDYES);
  CZQMeasureDialogByk3 dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kCompactByk3DeleteAll);
    EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.3);
    d.Click(kCompactByk3ListReadings);  // nothing to list: the list shows empty, no row picks
    EXPECT_TRUE(dlg.list_mode());
    d.LeftClickAt({100, 80});
    EXPECT_TRUE(dlg.list_mode());
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Are you sure (Data Clear) ?"});
  EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.3);
}

TEST_F(CompactMeasureTest, TabletFailedReadKeepsTheResultAndItsName) {
  // No instrument answers here: both reads fail, and the earlier reading in slot 0 must not
  // pass for the one asked for.
  for (int model : {19, 33}) {
    SCOPED_TRACE(model);
    core::CurrentInstrumentModel = model;
    core::MeasurementResult.Spectra[0].fill(0.3);
    core::MeasurementBuffer.Slots[0][0].fill(0.6);
    testkit::Prompts prompts;
    for (int i = 0; i < 4; ++i) prompts.Answer(ui::IDOK);
    CZQMeasureDialogByk3 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(kCompactByk3LastReading);
      EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.3);
      d.Click(ui::IDOK);
    });
    EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.3);
  }
  core::MeasurementBuffer.Slots[0][0].fill(0.0);
}

// A three-angle instrument holding three readings: a target opening takes the one named like
// the work, blank-filled to 20 characters (the unfilled "ABC" above it is not that name);
// a row picked from the list is read next, and Cancel empties the result again.
TEST_F(CompactMeasureTest, TabletTargetTakesTheWorksReadingAndARowPickedFromTheList) {
  instruments::BykLinkSettleMs = 0;
  instruments::sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  ASSERT_TRUE(device.installed());
  device.SetDeviceList("2\tBYK-multi\t", 1);
  device.SetAnswer("E8 03 00 00", "3");
  const std::string padded = "ABC" + std::string(17, ' ');
  device.SetAnswer("E9 03 01 00", "\n" + padded);
  device.SetAnswer("E9 03 02 00", "\nXYZ");
  device.SetAnswer("E9 03 03 00", "\nABC");
  char hex[32];
  for (int p = 0; p < 3; ++p) {
    // Stored reading n answers its parts at n + 1: reading 1 holds 40 %, reading 2 holds 20 %.
    std::snprintf(hex, sizeof hex, "FF 23 %02X 02 00", p);
    device.SetAnswer(hex, instruments::sim::BykPercentList(40));
    std::snprintf(hex, sizeof hex, "FF 23 %02X 03 00", p);
    device.SetAnswer(hex, instruments::sim::BykPercentList(20));
  }
  core::CurrentInstrumentModel = 20;
  core::MeasureConditions.GeometryCount = 6;
  core::MeasureConditions.BandCount = 31;
  std::snprintf(core::WorkTable[0].Name, sizeof core::WorkTable[0].Name, "ABC");
  testkit::Prompts prompts;
  CZQMeasureDialogByk3 dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::RdSelectedMemoryIndex, 0);
    EXPECT_EQ(dlg.shown_reading_name(), padded);
    EXPECT_NEAR(core::MeasurementResult.Spectra[1][10], 0.4, 1e-9);
    d.Click(kCompactByk3ListReadings);
    EXPECT_TRUE(dlg.list_mode());
    EXPECT_FALSE(d.Control(kCompactByk3ListReadings).IsWindowVisible());
    EXPECT_TRUE(d.LeftClickAt({100, 110}));  // the second row from the top: entry 1
    EXPECT_FALSE(dlg.list_mode());
    EXPECT_EQ(dlg.shown_reading_name(), "XYZ");
    EXPECT_NEAR(core::MeasurementResult.Spectra[1][10], 0.2, 1e-9);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(core::MeasurementResult.Spectra[1][10], 0.0);
  EXPECT_TRUE(prompts.Texts().empty());
  EXPECT_STREQ(core::WorkTable[0].Name, "ABC");
  instruments::BykLinkSettleMs = 500;
}

// Only a target opening asks the instrument, also for a work without a name (which then takes
// nothing); a trial opening reads nothing.
TEST_F(CompactMeasureTest, TabletOpeningAsksTheInstrumentOnlyForATarget) {
  instruments::BykLinkSettleMs = 0;
  instruments::sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  device.SetDeviceList("2\tBYK-multi\t", 1);
  device.SetAnswer("E8 03 00 00", "1");
  device.SetAnswer("E9 03 01 00", "\n");
  core::CurrentInstrumentModel = 19;
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    device.ClearCommands();
    core::MeasurementResult.ViewerArgs[0] = kind;
    CZQMeasureDialogByk3 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) { d.Click(ui::IDOK); });
    EXPECT_EQ(device.Commands().empty(), kind != 0);
    EXPECT_EQ(core::RdSelectedMemoryIndex, -1);
  }
  instruments::BykLinkSettleMs = 500;
}

// The face picture is drawn into its own frame from the frame's corner; the frame is black
// beyond it.
TEST_F(CompactMeasureTest, TabletFacePictureFillsItsFrame) {
  const gfx::Color green = gfx::RGB(20, 180, 40);
  gfx::Image picture = gfx::Image::Create(24, 16);
  picture.Fill(green);
  const std::string path = "C:\\Corvane\\TL_STD\\MEASURE COLOR_CUSTOM.BMP";
  std::filesystem::create_directories(platform::fs::HostPath("C:\\Corvane\\TL_STD"));
  ASSERT_TRUE(picture.Save(platform::fs::HostPath(path)));
  core::CurrentInstrumentModel = 21;
  core::MeasurementResult.ViewerArgs[0] = 1;
  CZQMeasureDialogByk3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_EQ(d.Pixel(kCompactByk3Face, 2, 2), green);
    EXPECT_EQ(d.Pixel(kCompactByk3Face, 30, 30), gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(kCompactByk3Panel, 2, 2), gfx::RGB(52, 52, 52));
    d.Escape();
  });
  std::filesystem::remove(platform::fs::HostPath(path));
}

TEST_F(CompactMeasureTest, MeasuredDataListLoadFillsSlotZeroAndAverages) {
  constexpr const char* kSet = "C:\\m\\Lot.mdat";
  platform::text::CopyToField(kSet, core::SettingsBlock.MeasureDataSetPath);
  std::filesystem::create_directories(platform::fs::HostPath("C:\\m"));
  std::vector<std::uint8_t> bytes(core::measure_codec::set::kSize);
  core::measure_codec::MeasureSetRecord r{};
  r.id = "LISTED";
  for (auto& row : r.spectra) std::fill(std::begin(row), std::end(row), 0.25f);
  r.texture[core::kTextureSi15] = 4.5f;
  core::measure_codec::Pack(r, bytes);
  ASSERT_TRUE(platform::fs::WriteFileAtomically(kSet, bytes));
  core::SlotTextureValues[0].fill(9.0f);  // an earlier reading's figures in slot 0
  testkit::Prompts prompts;
  core::CurrentInstrumentModel = 12;
  CZQMeasureDlgRd dlg;
  testkit::RunModal(dlg, [&](testkit::Driver&) {
    testkit::OnNextModal([](testkit::Driver& list) {
      list.Click(kMeasureTopOfFileId);
      list.Click(kMeasureRowButtonFirst);
      list.Click(kMeasureLoadId);
    });
    dlg.LoadFromMeasuredDataList();
    EXPECT_EQ(core::MeasureListLoaded, 0);
    EXPECT_EQ(Grade(0), 1);
    EXPECT_NEAR(core::MeasurementResult.Spectra[3][10], 0.25, 1e-6);
    EXPECT_FLOAT_EQ(core::MeasurementResult.TextureValues[core::kTextureSi15], 4.5f) << "the record's own figures";
    // A list left with Return changes nothing.
    core::MeasurementResult.Spectra[3][10] = 0.0;
    testkit::OnNextModal([](testkit::Driver& list) { list.Click(ui::IDCANCEL); });
    dlg.LoadFromMeasuredDataList();
    EXPECT_EQ(core::MeasurementResult.Spectra[3][10], 0.0);
    dlg.OnCancel();
  });
  EXPECT_TRUE(prompts.Texts().empty());
}

// --- what the memory windows share

// The stored-number buttons (CD, LR, CU) stop at 0 and at the edition's highest number; the
// model box lists the edition's models with the current one chosen, and a choice becomes the
// current model.
template <class Window>
void ExpectNumberButtonsAndModelBox(int top, int models) {
  core::RdReadingNumber = 0;
  core::CurrentInstrumentModel = 3;
  Window dlg;
  testkit::Prompts prompts;  // the settings write finds no settings file here and says so
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto press = [&](int id) { d.dialog().SendMessage(ui::WM_COMMAND, static_cast<std::uintptr_t>(id)); };
    press(kCompactPreviousNumber);
    EXPECT_EQ(core::RdReadingNumber, 0);
    for (int k = 0; k < 25; ++k) press(kCompactNextNumber);
    EXPECT_EQ(core::RdReadingNumber, top);
    press(kCompactPreviousNumber);
    EXPECT_EQ(core::RdReadingNumber, top - 1);
    press(kCompactLastNumber);
    EXPECT_EQ(core::RdReadingNumber, 0);
    // The box is hidden: its choice arrives as the selection change it sends.
    ui::ComboBox models_box = d.Get<ui::ComboBox>(kCompactModelCombo);
    EXPECT_EQ(models_box.GetCount(), models);
    EXPECT_EQ(models_box.GetCurSel(), 3);
    models_box.SetCurSel(4);
    d.dialog().SendMessage(ui::WM_COMMAND, static_cast<std::uintptr_t>(kCompactModelCombo | (ui::CBN_SELCHANGE << 16)));
    EXPECT_EQ(core::CurrentInstrumentModel, 4);
    d.dialog().EndDialog(ui::IDCANCEL);
  });
}

TEST_F(CompactMeasureTest, NumberButtonsAndModelBoxByEdition) {
  const struct {
    const char* window;
    int edition;
    void (*check)(int top, int models);
    int top;
  } kCases[] = {
      {"eight-language, edition 5", 5, ExpectNumberButtonsAndModelBox<CZQMeasureDlgRd>, 10},
      {"eight-language, edition 8", 8, ExpectNumberButtonsAndModelBox<CZQMeasureDlgRd>, 20},
      {"weighing", 8, ExpectNumberButtonsAndModelBox<CZQMeasureDlgWpx>, 10},
      {"tablet, edition 5", 5, ExpectNumberButtonsAndModelBox<CZQMeasureDialogByk3>, 10},
      {"tablet, edition 8", 8, ExpectNumberButtonsAndModelBox<CZQMeasureDialogByk3>, 20},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.window);
    core::EditionCode = c.edition;
    c.check(c.top, 28);
  }
}

TEST_F(CompactMeasureTest, FiveLanguageModelBoxHasTwentyTwoModelsAndNoChoiceBeyond) {
  core::CurrentInstrumentModel = 25;
  CZQMeasureDlgQt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const ui::ComboBox models_box = d.Get<ui::ComboBox>(kCompactModelCombo);
    EXPECT_EQ(models_box.GetCount(), 22);
    EXPECT_EQ(models_box.GetCurSel(), -1);
    d.dialog().EndDialog(ui::IDCANCEL);
  });
  EXPECT_EQ(core::CurrentInstrumentModel, 25);
}

}  // namespace
}  // namespace gui::readings
