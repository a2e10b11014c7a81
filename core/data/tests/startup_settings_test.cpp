// The settings part of start-up: what it reads and sets, in which order, and where it stops.

#include "core/data/startup_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace core {
namespace {

using platform::text::CopyToField;
using platform::text::FromField;
using S = StartupStep;

const std::string kSystemCopy = "C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat";
const std::string kLine = "C:\\Line2";
const std::string kLineCopy = kLine + "\\WorkData\\OCdata.dat";
// Compared whole with the shown messages, so the spelling here has to stay the same as in the
// message the start-up code shows.
constexpr char kOpenFailed[] = "Can not oepn Operation Information file.";

// Each test writes the settings copies it needs, runs ReadStartupSettings with a recording hook,
// and compares the steps told, the messages shown and the global settings afterwards.
class StartupSettingsTest : public testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // A test starts without a system copy unless it writes one itself.
    std::filesystem::remove(Host(kSystemCopy));
  }

  static void WriteCopy(const std::string& path, const SettingsRecord& block) {
    std::vector<std::uint8_t> bytes(kSettingsBlockSize);
    PackSettings(block, bytes);
    Put(path, bytes);
  }

  // The system copy names the line's folder; the line's own copy holds the data words.
  static void WriteBothCopies() {
    SettingsRecord system{};
    CopyToField(kLine, system.DataFolderSetting);
    system.LanguageSetting = 5;
    // The two copies differ in this word, 7 here and 11 in the line's copy, so the live value
    // tells which copy it came from.
    system.DeltaEVariantSetting = 7;
    SetRanges(system);
    WriteCopy(kSystemCopy, system);

    SettingsRecord data{};
    CopyToField(kLine, data.DataFolderSetting);
    data.LanguageSetting = 9;  // only the system copy's language is live
    data.DeltaEVariantSetting = 11;
    data.InstrumentModelSetting = 41;
    data.MeasureTypeSetting = 3;
    data.GeometryCoordinateSetting = 1;
    data.CharacterSetSetting = 2;
    CopyToField("Own Caption", data.TermCaptions[1]);
    SetRanges(data);
    // The step alone differs from the system copy's: (700 - 400) / 20 + 1 = 16 bands, where a step
    // of 10 would give 31.
    data.DataWavelengthRange[2] = 20;  // 400 to 700 nm in 16 bands
    WriteCopy(kLineCopy, data);
  }

  // The three words are first wavelength, last wavelength and step.
  static void SetRanges(SettingsRecord& block) {
    const std::int32_t range[3] = {400, 700, 10};
    std::copy(range, range + 3, block.WavelengthRange);
    std::copy(range, range + 3, block.DataWavelengthRange);
  }

  // Steps with every step it can take recorded.
  StartupSettingsSteps Recorded(StartupSettingsSteps steps) {
    // The hook appends to told_ of this fixture and nothing clears it between runs, so a test that
    // runs the steps more than once must clear told_ itself.
    steps.before_step = [this](S s) { told_.push_back(s); };
    return steps;
  }

  std::vector<S> told_;
};

TEST_F(StartupSettingsTest, TheStandardStepsReadBothCopiesAndSetTheWordsInOrder) {
  WriteBothCopies();
  // 31 is the count for the system copy's step of 10, so the 16 expected below shows that the
  // line's range was taken.
  MeasureConditions.BandCount = 31;
  const StartupSettingsResult result =
      ReadStartupSettings(Recorded({.all_live_values = true, .open_trace_log = true, .fill_term_captions = true}));

  EXPECT_EQ(result, StartupSettingsResult::kRead);
  EXPECT_TRUE(Shown().empty());
  // The order matters: the folder must be known before the line's copy can be found in it, and the
  // live values come from that copy.
  EXPECT_EQ(told_, (std::vector<S>{S::kSystemCopy, S::kFolders, S::kDataCopy, S::kLiveValues, S::kTraceLog,
                                   S::kGeometry, S::kDataPaths, S::kTermCaptions}));
  EXPECT_EQ(DataFolder, kLine);
  EXPECT_EQ(PrimaryDataFolder, kLine);  // the system copy names none
  EXPECT_EQ(CurrentLanguage, 5);
  EXPECT_EQ(CurrentInstrumentModel, 41);
  EXPECT_EQ(DeltaEVariant, 11);
  EXPECT_EQ(MeasureConditions.MeasureType, 3);
  EXPECT_EQ(CurrentGeometryCoordinates, 1);
  EXPECT_EQ(CurrentCharacterSet, 2);
  EXPECT_EQ(MeasureConditions.BandCount, 16);
  EXPECT_EQ(DataPathTable.cldataPath, kLine + "\\PrimaryData\\cldata.dat");
  EXPECT_TRUE(platform::fs::FileExists(kLine + "\\Log.txt"));
  // The trace log step left the log open, so it is closed here rather than staying open past the
  // test.
  WriteTraceLog(kTraceClose, 0, 0, 0, nullptr);
  // Only blank captions are filled in: caption 0 was empty in the line's copy and gets the
  // standard text, while caption 1 keeps its own.
  EXPECT_EQ(FromField(SettingsBlock.TermCaptions[0]), "Product ID");
  EXPECT_EQ(FromField(SettingsBlock.TermCaptions[1]), "Own Caption");
}

TEST_F(StartupSettingsTest, AWindowsOwnFoldersAreWrittenBackAndOnlyTheDifferenceIsTakenLive) {
  WriteBothCopies();
  DeltaEVariant = 0;
  // The line's copy holds 3, so an 8 that survives shows the measure type was not taken, while
  // DeltaEVariant goes from 0 to 11.
  MeasureConditions.MeasureType = 8;
  int more = 0;
  const StartupSettingsResult result =
      ReadStartupSettings(Recorded({.choose_folders =
                                        [] {
                                          DataFolder = kLine;
                                          PrimaryDataFolder = kLine;
                                          // This folder differs from the live one and is in
                                          // neither copy on disk, so finding it in the system copy
                                          // later proves that the block was written back after the
                                          // choice.
                                          CopyToField("C:\\Line9", SettingsBlock.PrimaryDataFolderSetting);
                                          return true;
                                        },
                                    .write_system_copy = true,
                                    .more_live_values = [&] { ++more; }}));
  EXPECT_EQ(result, StartupSettingsResult::kRead);
  EXPECT_EQ(told_, (std::vector<S>{S::kSystemCopy, S::kFolders, S::kWriteSystemCopy, S::kDataCopy, S::kLiveValues,
                                   S::kGeometry, S::kDataPaths}));
  EXPECT_EQ(more, 1);
  EXPECT_EQ(DeltaEVariant, 11);
  EXPECT_EQ(MeasureConditions.MeasureType, 8);  // only the standard steps take it
  EXPECT_FALSE(platform::fs::FileExists(kLine + "\\Log.txt"));
  EXPECT_EQ(FromField(SettingsBlock.TermCaptions[0]), "");

  // The choice went back to the system copy before the line's copy was read.
  SettingsBlock = SettingsRecord{};
  // The block was just emptied, so the folder checked next can come only from the file.
  ASSERT_EQ(AccessSettingsFile(kSettingsReadSystem), 0);
  EXPECT_EQ(FromField(SettingsBlock.PrimaryDataFolderSetting), "C:\\Line9");
}

TEST_F(StartupSettingsTest, MissingSettingsAndFoldersStopWhereTheStepsSay) {
  struct Case {
    const char* name;
    bool system_copy, line_copy, folder_found, stop_without_data_copy;
    StartupSettingsResult result;
    std::vector<S> told;
    std::vector<std::string> shown;
  };
  // The full run when the optional steps (writing the system copy, trace log, captions) are not
  // asked for.
  const std::vector<S> all = {S::kSystemCopy, S::kFolders, S::kDataCopy, S::kLiveValues, S::kGeometry, S::kDataPaths};
  const Case cases[] = {
      {"no system copy: the steps go on",
       false,
       true,
       true,
       false,
       StartupSettingsResult::kSystemCopyUnreadable,
       all,
       {kOpenFailed}},
      {"no folder: nothing after the choice",
       true,
       true,
       false,
       false,
       StartupSettingsResult::kNoFolder,
       {S::kSystemCopy, S::kFolders},
       {}},
      {"no line copy, stopping",
       true,
       false,
       true,
       true,
       StartupSettingsResult::kDataCopyUnreadable,
       {S::kSystemCopy, S::kFolders, S::kDataCopy},
       {kOpenFailed}},
      {"no line copy, going on",
       true,
       false,
       true,
       false,
       StartupSettingsResult::kDataCopyUnreadable,
       all,
       {kOpenFailed}},
      {"neither copy: the first failure is told",
       false,
       false,
       true,
       false,
       StartupSettingsResult::kSystemCopyUnreadable,
       all,
       {kOpenFailed, kOpenFailed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each row, because an earlier row may have removed either copy.
    WriteBothCopies();
    if (!c.system_copy) std::filesystem::remove(Host(kSystemCopy));
    if (!c.line_copy) std::filesystem::remove(Host(kLineCopy));
    prompter_->Clear();
    told_.clear();
    SettingsBlock = SettingsRecord{};
    // With neither copy readable nothing fills the block from a file, so the later steps work with
    // the ranges set here.
    SetRanges(SettingsBlock);
    DataFolder = "C:\\Before";
    // No copy holds -3, so finding it afterwards means the live values were never set.
    DeltaEVariant = -3;
    DataPathTable.cldataPath.clear();

    const StartupSettingsResult result =
        ReadStartupSettings(Recorded({.choose_folders =
                                          [&] {
                                            // Returning false ends the run with kNoFolder, before
                                            // the line's copy is tried.
                                            if (!c.folder_found) return false;
                                            DataFolder = PrimaryDataFolder = kLine;
                                            return true;
                                          },
                                      .stop_without_data_copy = c.stop_without_data_copy}));
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(told_, c.told);
    // Each unreadable copy shows its own message, so the row with neither expects two, although
    // the result names only the first failure.
    EXPECT_EQ(Shown(), c.shown);
    // The data paths are the last step of a full run, so a row ending there ran through;
    // cldataPath, cleared above, is filled only then.
    const bool went_on = c.told.back() == S::kDataPaths;
    EXPECT_EQ(DataPathTable.cldataPath.empty(), !went_on);
    // Without the line's copy the block keeps what the system copy gave it.
    EXPECT_EQ(DeltaEVariant, !went_on ? -3 : c.line_copy ? 11 : c.system_copy ? 7 : 0);
  }
}

}  // namespace
}  // namespace core
