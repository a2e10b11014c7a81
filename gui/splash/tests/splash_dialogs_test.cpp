// The splash dialogs of three editions: the data folder they choose and the settings they read
// and write while they open, the picture and the 200 ms timer, the data-model load they run and
// what they leave in the tables, and Esc before the load.

#include "gui/splash/splash_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/master_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/reference_colour_list.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::splash {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using platform::text::CopyToField;
using platform::text::FromField;

// The settings copy on the first drive, which names the data folder, paint system and language.
// The copy under the chosen folder has the same file name and layout but is a separate file, and
// the tests give the two different values to tell which one was read.
constexpr const char* kSystemCopy = "C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat";

// Turns a drive path such as C:\... into the file below the test's drive root. The standard
// library calls here need the host path, while the code under test is given the drive path.
std::filesystem::path Host(const std::string& path) { return platform::fs::HostPath(path); }

// Replaces the whole file: opening the stream truncates it, so no field of an earlier table row
// survives into the next one.
void WriteSettings(const std::string& path, const core::SettingsRecord& block) {
  std::vector<std::uint8_t> bytes(core::kSettingsBlockSize);
  core::PackSettings(block, bytes);
  std::filesystem::create_directories(Host(path).parent_path());
  std::ofstream(Host(path), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The buffer starts as zeros and the read is not checked, so a missing file is unpacked from zero
// bytes. Tests therefore write the copy first and look for values that differ from what was
// stored.
core::SettingsRecord ReadSettings(const std::string& path) {
  std::ifstream in(Host(path), std::ios::binary);
  std::vector<std::uint8_t> bytes(core::kSettingsBlockSize);
  in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  core::SettingsRecord block;
  core::UnpackSettings(bytes, block);
  return block;
}

// An illuminant file under the data folder, so that no message box over the splash repaints it.
void WriteIlluminants(const std::string& data_folder) {
  // The path hangs on the folder passed in, so this must be the folder the dialog will choose, not
  // the one the first-drive settings happen to name.
  const std::string path = data_folder + "\\Master\\Illuminant.dat";
  std::filesystem::create_directories(Host(path).parent_path());
  const std::vector<char> records(100 * core::kIlluminantRecordSize, 0);
  std::ofstream(Host(path), std::ios::binary).write(records.data(), records.size());
}

// A splash picture of `width` x 300 in one colour, with the edition's name on it.
void WriteBitmap(const std::string& path, int width, gfx::Color colour, const char* label = "") {
  // The width doubles as the picture's identity: tests that never let the timer fire compare
  // Bitmap().Width() to learn which file was loaded, for example 30 for English and 32 for French.
  gfx::Image image = gfx::Image::Create(width, 300);
  {
    // The canvas lives in its own block so that drawing is flushed and the canvas is gone before
    // the image is saved.
    gfx::Canvas dc(image);
    dc.FillSolidRect({0, 0, width, 300}, colour);
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SetTextColor(gfx::RGB(255, 255, 255));
    dc.SelectFont(gfx::Font::Create(36, 0, 0, 0, gfx::FW_BOLD, false, false, false, gfx::ANSI_CHARSET, "Arial"));
    // The label starts at x = 230, so it shows on the 600-pixel picture and falls outside the
    // 200-pixel ones.
    dc.TextOut(230, 200, label);
    dc.Flush();
  }
  std::filesystem::create_directories(Host(path).parent_path());
  // A failed save marks the test as failed but returns from this helper alone; the calling test
  // runs on.
  ASSERT_TRUE(image.Save(Host(path)));
}

// What the data folder's own settings copy says, so that the live words show where they came from.
struct DataCopy {
  // These defaults differ from the first-drive copy that Settings() writes: mix and decimals are 1
  // against 0, the measure type 6 against 1. A live word of 1 or 6 has therefore come from the
  // data folder's copy.
  std::int16_t correction_mix = 1, weight_decimals = 1, delta_e = 7, instrument = 0;
  std::int32_t measure_type = 6;
};

// The dialog works on global state in core, so the fixture saves the globals it changes, gives
// them recognisable start values and puts them back. Tests write the two settings copies with
// Settings(), run a splash with the Recording() loads, then compare globals, files and the
// recorded calls.
class SplashTest : public testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    saved_edition_ = core::EditionCode;
    saved_data_folder_ = core::DataFolder;
    saved_primary_folder_ = core::PrimaryDataFolder;
    saved_language_ = core::CurrentLanguage;
    saved_measure_type_ = core::MeasureConditions.MeasureType;
    saved_paint_system_ = core::CurrentPaintSystem;
    saved_delta_e_ = core::DeltaEVariant;
    // A folder that is in no edition's list, so a test that still finds it afterwards knows the
    // dialog kept the old folder.
    core::DataFolder = "C:\\Before";
    core::PrimaryDataFolder = core::DataFolder;
    core::CurrentLanguage = 0;
    // 5 is neither the first drive's measure type (1) nor the data copy's (6), so finding 5 later
    // means the dialog left the word alone.
    core::MeasureConditions.MeasureType = 5;
    std::fill(std::begin(core::DbMasterTable[0]), std::end(core::DbMasterTable[0]), 0);
  }
  void TearDown() override {
    core::EditionCode = saved_edition_;
    core::DataFolder = saved_data_folder_;
    core::PrimaryDataFolder = saved_primary_folder_;
    core::CurrentLanguage = saved_language_;
    core::MeasureConditions.MeasureType = saved_measure_type_;
    core::CurrentPaintSystem = saved_paint_system_;
    core::DeltaEVariant = saved_delta_e_;
    core::DBViewSet = 0;
    // The settings block is reset to a default record, not restored from a saved one, so a later
    // test starts with nothing from this one.
    core::SettingsBlock = core::SettingsRecord{};
    // The path table is derived from the data folder, so it is rebuilt after DataFolder has been
    // put back.
    core::BuildDataPaths();
    DriveRootTest::TearDown();
  }

  // The system copy with the data folder, paint system and language; and the copy under `folder`.
  void Settings(const std::string& data_folder, std::int16_t paint_system, std::int16_t language,
                const std::string& folder, DataCopy data = {}) {
    // Writes two files for one scenario. `data_folder` is just the text stored on the first drive;
    // `folder` is where the second copy goes and must be the folder the dialog is expected to end
    // up with, which can differ when the stored text matches no entry.
    core::SettingsRecord system;
    CopyToField(data_folder, system.DataFolderSetting);
    system.PaintSystemSetting = paint_system;
    system.LanguageSetting = language;
    system.CorrectionMixSetting = 0;
    system.WeightDecimalsSetting = 0;
    system.MeasureTypeSetting = 1;
    WriteSettings(kSystemCopy, system);
    core::SettingsRecord own;
    own.CorrectionMixSetting = data.correction_mix;
    own.WeightDecimalsSetting = data.weight_decimals;
    own.DeltaEVariantSetting = data.delta_e;
    own.InstrumentModelSetting = data.instrument;
    own.MeasureTypeSetting = data.measure_type;
    // The second copy names its own folder, so the DataFolderSetting in memory shows which of the
    // two copies was loaded last.
    CopyToField(folder, own.DataFolderSetting);
    WriteSettings(folder + "\\WorkData\\OCdata.dat", own);
  }

  // Opens the splash, runs `check` while it waits for its timer, then presses Esc.
  int OpenAndEscape(CSprush& dlg, const std::function<void(testkit::Driver&)>& check = {}) {
    // Returns the dialog's result code. The timer is not fired here, so what a test sees
    // afterwards is the work of opening alone.
    return testkit::RunModal(dlg, [&](testkit::Driver& d) {
      if (check) check(d);
      d.Escape();
    });
  }

  // Loads that record their order and what the splash had set around each of them.
  calc::StartupLoads Recording() {
    // The stubs succeed without touching any table, so table contents found after a run were put
    // there by the dialog itself. They capture the fixture and must not outlive it.
    calc::StartupLoads loads;
    loads.work_data = [this](std::stop_token) {
      calls_.push_back("work");
      return true;
    };
    loads.primary_data = [this](std::stop_token) {
      calls_.push_back("primary");
      // Sampled at this stage because the colorant name choice has to be in the settings block
      // before the primary data is loaded.
      name_choice_ = core::SettingsBlock.MaterialNameSetting;
      return true;
    };
    loads.optical_constants = [this](std::stop_token) {
      calls_.push_back("constants");
      return true;
    };
    loads.gamut = [this](std::stop_token) {
      calls_.push_back("gamut");
      return true;
    };
    loads.database_index = [this](std::stop_token) {
      calls_.push_back("index");
      // Sampled during the load because the weighing edition sets the view set back to 0
      // afterwards; a check after closing could not see the 2.
      view_set_ = core::DBViewSet;
      // The load runs on the user-interface thread inside the modal dialog, so this hook is how a
      // test can look at the screen while the splash is still up.
      if (during_index_) during_index_();
      return true;
    };
    return loads;
  }

  int saved_edition_ = 0;
  std::string saved_data_folder_, saved_primary_folder_;
  std::int32_t saved_language_ = 0, saved_measure_type_ = 0, saved_delta_e_ = 0;
  std::int16_t saved_paint_system_ = 0;
  std::vector<std::string> calls_;
  // -1 means that the stage has not run; the values the tests expect are 0, 1 and 2.
  int name_choice_ = -1, view_set_ = -1;
  // Tests store lambdas here that refer to locals of one loop pass, so they clear it as soon as
  // the dialog has returned.
  std::function<void()> during_index_;
  testkit::Prompts prompts_;
};

// The expected folders by paint-system number, spelled out here so that a change to the edition's
// own list makes the tests fail.
const std::string kWpx[] = {"C:\\WPX_Solvent", "C:\\WPX_Water", "C:\\WPX_Industrial", "C:\\WPX_Plastic"};

TEST_F(SplashTest, TheWeighingEditionChoosesItsPaintSystemAndKeepsTheChoiceAtTheFirstDrive) {
  struct Case {
    std::string stored_folder;
    std::int16_t stored_index;
    int index;
    std::string system_folder_after;  // the data folder the system copy then holds
  };
  // In the first row the stored text equals entry 1, so index 1 replaces the stored 4 and is
  // written back. In the third the text matches nothing and index 3 is within the four entries:
  // the live folder becomes entry 3, yet the first drive keeps its old text. Index 7 is outside
  // the list, so both index and text are rewritten to entry 0.
  const Case cases[] = {
      {kWpx[1], 4, 1, kWpx[1]},  // the folder decides over the stored index
      {kWpx[0], 3, 0, kWpx[0]},
      {"C:\\Elsewhere", 3, 3, "C:\\Elsewhere"},  // neither entry 0 nor 1: the index stands
      {kWpx[3], 3, 3, kWpx[3]},
      {kWpx[2], 2, 2, kWpx[2]},          // only entries 0 and 1 are compared
      {"C:\\Elsewhere", 7, 0, kWpx[0]},  // out of the list: entry 0, written back too
      {"C:\\Elsewhere", -1, 0, kWpx[0]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored_folder + " " + std::to_string(c.stored_index));
    const std::string folder = c.index < 4 ? kWpx[c.index] : "";
    Settings(c.stored_folder, c.stored_index, 2, folder);
    // Cleared for each row, otherwise the block left by the previous row could satisfy the checks
    // below.
    core::SettingsBlock = core::SettingsRecord{};
    CWpxSprush dlg(Recording());
    EXPECT_EQ(OpenAndEscape(dlg,
                            [&](testkit::Driver& d) {
                              EXPECT_TRUE(d.TimerRunning(kSplashTimerId));
                              EXPECT_EQ(d.TimerInterval(kSplashTimerId), kSplashTimerMs);
                            }),
              ui::IDCANCEL);
    EXPECT_EQ(core::CurrentPaintSystem, c.index);
    EXPECT_EQ(core::DataFolder, folder);
    EXPECT_EQ(core::PrimaryDataFolder, folder);
    EXPECT_EQ(core::DataPathTable.OCdataPath, folder + "\\WorkData\\OCdata.dat");
    const core::SettingsRecord system = ReadSettings(kSystemCopy);
    EXPECT_EQ(system.PaintSystemSetting, c.index);
    EXPECT_EQ(FromField(system.DataFolderSetting), c.system_folder_after);
    // The language was stored as 2 and must survive, since writing back the paint-system choice
    // rewrites the same file.
    EXPECT_EQ(system.LanguageSetting, 2);
    // The block in memory is the paint system's own, and the live words come from it.
    EXPECT_EQ(FromField(core::SettingsBlock.DataFolderSetting), folder);
    EXPECT_EQ(core::CurrentCorrectionMix, 1);
    EXPECT_EQ(core::CurrentWeightDecimals, 1);
    EXPECT_EQ(core::DeltaEVariant, 7);
    EXPECT_EQ(core::MeasureConditions.MeasureType, 6);
  }
  // Esc before the timer: nothing was loaded.
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(prompts_.Count(), 0u);
}

TEST_F(SplashTest, TheFiveLanguageEditionComparesThreeEntriesAndRunsInEnglishOutsideItsLanguages) {
  const std::string osd[] = {"C:\\OSD_Solvent", "C:\\OSD_Water", "C:\\OSD_Industrial", "C:\\OSD_Plastic"};
  WriteBitmap("C:\\Corvane\\TL_OSD\\VLD_SPLUSH_E.bmp", 30, gfx::RGB(0, 0, 255));
  WriteBitmap("C:\\Corvane\\TL_OSD\\VLD_SPLUSH_F.bmp", 32, gfx::RGB(0, 255, 0));

  // Entry 2 is matched here although the stored index is 0; in the weighing edition, which
  // compares two entries, the index would have stood. Language 9 lies outside 0 to 4.
  Settings(osd[2], 0, 9, osd[2]);
  {
    COsdSprush dlg(Recording());
    EXPECT_EQ(OpenAndEscape(dlg), ui::IDCANCEL);
    EXPECT_EQ(core::CurrentPaintSystem, 2);
    EXPECT_EQ(core::DataFolder, osd[2]);
    EXPECT_EQ(core::CurrentLanguage, 0);
    EXPECT_EQ(dlg.Bitmap().Width(), 30);  // English
    EXPECT_EQ(ReadSettings(kSystemCopy).LanguageSetting, 9);
    // 3 is in neither settings copy (1 and 6) nor the start value (5): this edition sets it
    // regardless of what is stored.
    EXPECT_EQ(core::MeasureConditions.MeasureType, 3);
    EXPECT_EQ(core::CurrentCorrectionMix, 0);  // the weighing words stay those of the first drive
  }
  // Out of the list: entry 0 becomes the data and the primary-data folder of the first drive.
  Settings("C:\\Elsewhere", 4, 2, osd[0]);
  {
    COsdSprush dlg(Recording());
    // Enter ends it as Esc does, through the hidden OK button, before anything is loaded.
    EXPECT_EQ(testkit::RunModal(dlg, [](testkit::Driver& d) { d.Enter(); }), ui::IDOK);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(core::DataFolder, osd[0]);
    EXPECT_EQ(dlg.Bitmap().Width(), 32);  // French
    const core::SettingsRecord system = ReadSettings(kSystemCopy);
    EXPECT_EQ(system.PaintSystemSetting, 0);
    EXPECT_EQ(FromField(system.DataFolderSetting), osd[0]);
    EXPECT_EQ(FromField(system.PrimaryDataFolderSetting), osd[0]);
  }
}

TEST_F(SplashTest, TheEightLanguageEditionTakesItsStoredIndexWritesNothingAndFollowsTheInstrument) {
  WriteBitmap("C:\\Corvane\\TL_RDM\\SPLASH IMAGE_ENG.BMP", 30, gfx::RGB(0, 0, 255));
  WriteBitmap("C:\\Corvane\\TL_RDM\\SPLASH IMAGE_KOR.BMP", 34, gfx::RGB(0, 255, 0));
  struct Case {
    int edition;
    std::int16_t index;
    std::int16_t language;
    std::int16_t instrument;
    std::string folder;  // the data folder chosen
    int live_index;
    int bitmap_width;
    int measure_type;  // 5 before the dialog opened
  };
  // Edition 5 has three folders, so index 3 falls back to 0, while edition 13 accepts index 3.
  // Instruments 41 and 12 give measure type 3, 20 and 34 give 0, and instrument 0 leaves the 5
  // from before. Of the languages used, 6 has its own picture of width 34; 0 to 3 show the English
  // one.
  const Case cases[] = {
      {5, 2, 1, 41, "C:\\TL_TORNEC", 2, 30, 3}, {5, 3, 2, 12, "C:\\TL_RDM", 0, 30, 3},  // the list of 3 has no entry 3
      {13, 3, 3, 20, "C:\\TL_PX318", 3, 30, 0}, {13, 1, 6, 0, "C:\\TL_2K_SOLID", 1, 34, 5},
      {7, 1, 0, 34, "C:\\Before", 1, 30, 0},  // no list for the edition: the folder stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    core::EditionCode = c.edition;
    // Folder and measure type are set again for each row, because the last two rows expect one of
    // them unchanged and would otherwise see the previous row's result.
    core::DataFolder = "C:\\Before";
    core::MeasureConditions.MeasureType = 5;
    DataCopy data;
    data.instrument = c.instrument;
    data.correction_mix = 1;
    // "C:\\Stored" never appears among the expected folders: this edition goes by the index and
    // does not use the stored text.
    Settings("C:\\Stored", c.index, c.language, c.folder, data);
    const core::SettingsRecord before = ReadSettings(kSystemCopy);
    CRdmSprush dlg(Recording());
    EXPECT_EQ(OpenAndEscape(dlg), ui::IDCANCEL);
    EXPECT_EQ(core::DataFolder, c.folder);
    // PrimaryDataFolder is not reset between rows, so in the last row it must be brought from the
    // previous row's folder to "C:\\Before" even though the edition has no list.
    EXPECT_EQ(core::PrimaryDataFolder, c.folder);
    EXPECT_EQ(core::CurrentPaintSystem, c.live_index);
    EXPECT_EQ(dlg.Bitmap().Width(), c.bitmap_width);
    EXPECT_EQ(core::MeasureConditions.MeasureType, c.measure_type);
    EXPECT_EQ(core::DeltaEVariant, 7);
    EXPECT_EQ(core::CurrentCorrectionMix, 0);
    // Compares the whole block, so a change to any byte of the first-drive copy would fail, not
    // just one to the fields named in this test.
    EXPECT_EQ(std::memcmp(ReadSettings(kSystemCopy).Image, before.Image, core::kSettingsBlockSize), 0);
  }
}

// A record of the master table with display text `text`.
void MasterText(int row, const char* text) {
  // The row is zeroed first, so the text at offset 65 is followed by zeros and an empty `text`
  // simply clears the row.
  std::fill(std::begin(core::DbMasterTable[row]), std::end(core::DbMasterTable[row]), 0);
  std::memcpy(core::DbMasterTable[row] + 65, text, std::strlen(text));
}

void WriteMasterFile() {
  // Borrows the live table to lay out four records, then saves them under DataPathTable.DB_mPath.
  // The path table must already be built for the folder the dialog will choose.
  MasterText(0, "A1:BETA:C3");
  MasterText(1, "PLAIN");
  MasterText(2, "ONE:TWO");
  MasterText(3, "A:B:C:D");
  std::vector<std::uint8_t> bytes(4 * core::kDbMasterEntrySize);
  for (int r = 0; r < 4; ++r)
    std::memcpy(&bytes[r * core::kDbMasterEntrySize], core::DbMasterTable[r], core::kDbMasterEntrySize);
  std::filesystem::create_directories(Host(core::DataPathTable.DB_mPath).parent_path());
  std::ofstream(Host(core::DataPathTable.DB_mPath), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Clears the borrowed rows, so that texts found after the run can only have been read back from
  // the file.
  for (int r = 0; r < 4; ++r) MasterText(r, "");
}

std::string MasterTextOf(int row) {
  // The length is bounded by the 60-character field, because a completely filled field need not
  // hold a terminating zero.
  return std::string(reinterpret_cast<const char*>(core::DbMasterTable[row] + 65),
                     strnlen(reinterpret_cast<const char*>(core::DbMasterTable[row] + 65), 60));
}

void WriteReferenceColours(const std::string& path, const std::vector<std::string>& names) {
  std::filesystem::create_directories(Host(path).parent_path());
  std::ofstream out(Host(path), std::ios::binary);
  for (const std::string& name : names) {
    // Each record is zero apart from the name at its start. The order of `names` is the record
    // order, which the list later reports as `number`.
    std::vector<char> record(core::kMeasureDataSetRecordSize, 0);
    std::memcpy(record.data(), name.data(), name.size());
    out.write(record.data(), record.size());
  }
}

TEST_F(SplashTest, TheTimerShowsThePictureLoadsTheDataModelOnceAndCloses) {
  for (const int language : {0, 5}) {
    SCOPED_TRACE(language);
    calls_.clear();
    Settings(kWpx[1], 1, static_cast<std::int16_t>(language), kWpx[1]);
    WriteBitmap("C:\\Corvane\\TL_WPX\\WPX_SPLUSH_ENG.bmp", 600, gfx::RGB(200, 30, 30), "Orbanth WPX");
    WriteBitmap("C:\\Corvane\\TL_WPX\\WPX_SPLUSH.bmp", 200, gfx::RGB(30, 30, 200));
    // The dialog would set the folder itself, but WriteMasterFile() needs the path table before
    // the dialog exists.
    core::DataFolder = kWpx[1];
    core::BuildDataPaths();
    WriteIlluminants(kWpx[1]);
    WriteMasterFile();
    WriteReferenceColours(kWpx[1] + "\\Measure\\JVQ\\JVQ.mdat", {"B", "A", "C"});
    // Leftovers of an earlier session, each different from the value checked after the load, so
    // that a reset that does not happen is noticed.
    core::CurrentWork = 7, core::CurrentHistoryStep = 3, core::CurrentOutput = 4;
    core::LowAmountSubstitute[2][5] = 9;
    core::BaseDataReady.store(0);
    core::ReferenceCorrectionSwitch.store(1);
    core::DBViewSet = 1;

    CWpxSprush dlg(Recording());
    // The hook runs inside the load, outside the script's own parameter list, so the script hands
    // over the driver through this pointer before it fires the timer.
    testkit::Driver* driver = nullptr;
    gfx::Color shown{}, beside_picture{};
    during_index_ = [&] {
      // The picture stays while the load runs; a timer message now does nothing.
      shown = driver->Pixel(100, 20);
      // x = 700 lies beyond both pictures (600 and 200 wide) and x = 100 lies within both, so the
      // pair shows the picture at its own width, not stretched over the surface.
      beside_picture = driver->Pixel(700, 20);
      // A second timer message in the middle of the load. If it started another load, the list of
      // calls checked below would hold more than five entries.
      dlg.OnTimer(kSplashTimerId);
      if (language == 0) {
        EXPECT_TRUE(driver->Screenshot("splash_weighing_edition.png"));
      }
    };
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      driver = &d;
      // Nothing drawn before the timer.
      EXPECT_NE(d.Pixel(100, 20), gfx::RGB(200, 30, 30));
      // No key is sent after this, so the IDOK result comes from the load ending the dialog by
      // itself.
      EXPECT_TRUE(d.FireTimer(kSplashTimerId));
    });
    during_index_ = nullptr;
    EXPECT_EQ(result, ui::IDOK);
    EXPECT_EQ(calls_, (std::vector<std::string>{"work", "primary", "constants", "gamut", "index"}));
    EXPECT_EQ(shown, language == 5 ? gfx::RGB(30, 30, 200) : gfx::RGB(200, 30, 30));
    EXPECT_NE(beside_picture, shown);
    // Language 5 is the Japanese case: it keeps name choice 0, its own picture and the unshortened
    // master texts.
    EXPECT_EQ(name_choice_, language == 5 ? 0 : 1);
    EXPECT_EQ(view_set_, 2);
    EXPECT_EQ(core::DBViewSet, 0);
    EXPECT_EQ(core::BaseDataReady.load(), 1);
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 0);
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(core::CurrentOutput, 0);
    EXPECT_EQ(core::LowAmountSubstitute[2][5], -1);
    EXPECT_EQ(FromField(core::SettingsBlock.TermCaptions[0]), "Product ID");
    EXPECT_EQ(FromField(core::SettingsBlock.TermCaptions[4]), "Car Maker Color Code");
    if (language == 5) {
      EXPECT_EQ(MasterTextOf(0), "A1:BETA:C3");
      EXPECT_EQ(MasterTextOf(2), "ONE:TWO");
    } else {
      EXPECT_EQ(MasterTextOf(0), "A1:C3");
      EXPECT_EQ(MasterTextOf(1), "PLAIN");
      EXPECT_EQ(MasterTextOf(2), "ONE");
      // "A:B:C:D" loses its fourth part as well as its second.
      EXPECT_EQ(MasterTextOf(3), "A:C");
    }
    // The file holds B, A, C as records 0, 1, 2. After sorting by name, `number` still gives the
    // record's place in the file, hence 1, 0, 2.
    EXPECT_EQ(FromField(core::ReferenceColourList[0].name), "A");
    EXPECT_EQ(core::ReferenceColourList[0].number, 1);
    EXPECT_EQ(FromField(core::ReferenceColourList[1].name), "B");
    EXPECT_EQ(core::ReferenceColourList[1].number, 0);
    EXPECT_EQ(FromField(core::ReferenceColourList[2].name), "C");
    EXPECT_EQ(core::ReferenceColourList[2].number, 2);
    EXPECT_EQ(core::ReferenceColourList[3].name[0], 0);
  }
}

TEST_F(SplashTest, TheOtherEditionsLoadWithTheirOwnDatabaseSetAndPicture) {
  WriteBitmap("C:\\Corvane\\TL_OSD\\VLD_SPLUSH_E.bmp", 200, gfx::RGB(200, 30, 30));
  WriteBitmap("C:\\Corvane\\TL_RDM\\SPLASH IMAGE_ENG.BMP", 200, gfx::RGB(200, 30, 30));
  struct Case {
    const char* name;
    int edition;
    bool drawn;
    int view_set_during, view_set_after;
  };
  // The view set starts at 1 in each row. The eight-language edition sets 2 and leaves it there,
  // unlike the weighing edition, while the five-language edition never changes the 1.
  const Case cases[] = {
      {"eight-language", 5, true, 2, 2},
      {"five-language", 4, false, 1, 1},  // the picture only in edition 2; the set untouched
      {"five-language", 2, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.edition));
    core::EditionCode = c.edition;
    core::DBViewSet = 1;
    calls_.clear();
    const bool rdm = c.edition == 5;
    const std::string folder = rdm ? "C:\\TL_RDM" : "C:\\OSD_Solvent";
    Settings(folder, 0, 0, folder);
    WriteIlluminants(folder);
    std::unique_ptr<CSprush> dlg;
    if (rdm)
      dlg = std::make_unique<CRdmSprush>(Recording());
    else
      dlg = std::make_unique<COsdSprush>(Recording());
    testkit::Driver* driver = nullptr;
    gfx::Color shown{};
    during_index_ = [&] { shown = driver->Pixel(100, 20); };
    prompts_.Clear();
    const int result = testkit::RunModal(*dlg, [&](testkit::Driver& d) {
      driver = &d;
      d.FireTimer(kSplashTimerId);
    });
    during_index_ = nullptr;
    EXPECT_EQ(result, ui::IDOK);
    EXPECT_EQ(calls_.size(), 5u);
    // Compares two truth values, so the undrawn row is checked too. Its picture file exists, which
    // leaves the edition code as the reason for not drawing it.
    EXPECT_EQ(shown == gfx::RGB(200, 30, 30), c.drawn);
    EXPECT_EQ(view_set_, c.view_set_during);
    EXPECT_EQ(core::DBViewSet, c.view_set_after);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
  }
}

TEST_F(SplashTest, WithTheSystemLoadersAMissingDataFolderIsReportedAndTheSplashStillCloses) {
  // The stored text matches nothing and index 0 is valid, so the dialog chooses entry 0. The
  // second copy is written to another folder, which leaves entry 0 without settings or data.
  Settings("C:\\Elsewhere", 0, 0, "C:\\Nowhere");  // no copy under entry 0
  calc::StartupLoads loads = calc::SystemStartupLoads();
  // Counts the one replaced stage, showing that the sequence still reaches it after earlier
  // loaders have reported missing files.
  int constants = 0;
  // The optical constants of an empty colorant set are the base-data tests' matter.
  loads.optical_constants = [&](std::stop_token) { return ++constants, true; };
  CWpxSprush dlg(loads);
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) { d.FireTimer(kSplashTimerId); });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(constants, 1);
  EXPECT_GT(prompts_.Count(), 0u);  // the loaders told the user what they could not read
  EXPECT_EQ(core::DataFolder, kWpx[0]);
  EXPECT_EQ(core::ReferenceColourList[0].name[0], 0);
  // The ready flag is set even though data was missing: it says that the load has finished, not
  // that everything was found.
  EXPECT_EQ(core::BaseDataReady.load(), 1);
}

TEST(SplashReferenceColours, ALongFileFillsTheListAndAnEmptyOneLeavesItEmpty) {
  const std::filesystem::path root = testing::UniqueTempFolder("orbanth_splash_reference_colours");
  std::filesystem::remove_all(root);
  // This test does not use the fixture, so it must set the drive root itself before the first path
  // is translated.
  platform::fs::SetDriveRoot(root);
  testkit::Prompts prompts;
  std::vector<std::string> names;
  // Writes 3,005 records with falling names, N99999 down to N96995. All numbers have five digits,
  // so text order equals numeric order and sorting reverses the file.
  for (int i = 0; i < core::kReferenceColourEntries + 5; ++i) names.push_back("N" + std::to_string(99999 - i));
  WriteReferenceColours("C:\\Ref\\Long.mdat", names);
  BuildReferenceColourList("C:\\Ref\\Long.mdat");
  // The first 3,000 records, sorted: the last of them has the smallest name.
  EXPECT_EQ(FromField(core::ReferenceColourList[0].name), "N" + std::to_string(99999 - 2999));
  EXPECT_EQ(core::ReferenceColourList[0].number, 2999);
  EXPECT_EQ(core::ReferenceColourList[2999].number, 0);

  WriteReferenceColours("C:\\Ref\\Empty.mdat", {});
  BuildReferenceColourList("C:\\Ref\\Empty.mdat");
  // The list was full a moment ago, so an empty first name shows that the old entries are cleared
  // even when there is nothing to read.
  EXPECT_EQ(core::ReferenceColourList[0].name[0], 0);
  EXPECT_EQ(core::ReferenceColourList[2999].number, 0);
  EXPECT_EQ(prompts.Count(), 0u);

  BuildReferenceColourList("C:\\Ref\\Missing.mdat");  // reported by the file routine
  EXPECT_EQ(prompts.Count(), 1u);
  EXPECT_EQ(core::ReferenceColourList[0].name[0], 0);
  std::filesystem::remove_all(root);
}

TEST(SplashMasterTexts, TheThirdPartReplacesTheSecond) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"A:B:C", "A:C"}, {"ABC", "ABC"}, {"A:B", "A"}, {":B:C", ":C"}, {"A::C", "A:C"}, {"A:B:C:D", "A:C"}};
  // Without a colon the text stays; with one colon the text ends before it, so "A:B" gives "A".
  // With two, the third part moves up behind the first colon, also when the first or second part
  // is empty: ":B:C" gives ":C" and "A::C" gives "A:C".
  for (const auto& c : cases) {
    std::uint8_t field[60] = {};
    std::memcpy(field, c.in, std::strlen(c.in));
    std::fill(field + 59, field + 60, 'Z');  // the walk stops before the end of a three-part text
    ShortenMasterDisplayText(field);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field)), c.out) << c.in;
    // The last byte was 'Z' and must be 0 for "ABC" too, so even a text that is otherwise left
    // alone has its field terminated.
    EXPECT_EQ(field[59], 0) << c.in;
  }
}

}  // namespace
}  // namespace gui::splash
