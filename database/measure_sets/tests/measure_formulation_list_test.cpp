// The measure-and-formulation list's commands against a general set with one registered
// work of three steps: storing entries as records, loading records back as new entries,
// deleting records with both sides' images, and the bitmap names.

#include "database/measure_sets/measure_formulation_list.h"

#include "core/data/records/history_files.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/state/database_set.h"
#include "core/data/state/measured_lists.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_test_support.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database::testing {
namespace {

namespace codec = core::measure_codec;
constexpr const char* kFile = "C:\\Corvane\\RiVodi\\Match\\Pairs.mdat";

class MeasureFormulationTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    platform::text::CopyToField(kFile, core::SettingsBlock.MeasureDataFilePath);
    std::filesystem::create_directories(Host("C:\\Corvane\\RiVodi\\Match"));
    Touch(kFile);
    core::MatchListSelectMode = 0;
    std::fill(std::begin(core::MatchListPicks), std::end(core::MatchListPicks), -1);
    MakeWork(0, Sample(0.20, 0.50, 12.0));
    MakeTrial(0, Sample(0.21, 0.50, 12.0), 2);
    MakeTrial(1, Sample(0.20, 0.52, 12.2), 3);
    MakeTrial(2, Sample(0.20, 0.50, 11.8), 4);
    Texts("2CM/P", "VOR-123", "RED PEARL 7", "BASE", "MAKER");
    ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
    ASSERT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), 1);
  }
  static codec::MeasureFormulationSummary Stored(int i) {
    const auto bytes = Bytes(kFile);
    codec::MeasureFormulationSummary m{};
    if (bytes.size() >= static_cast<std::size_t>(i + 1) * 41200)
      codec::Unpack(std::span(bytes).subspan(static_cast<std::size_t>(i) * 41200, 41200), m);
    return m;
  }
  static std::string Image(int record, int side, int view) {
    return core::BuildSampleImagePath(core::kImageSourceMeasureFile, side, record, 0, 0, view);
  }
  static void Picture(const std::string& path, int width) {
    std::filesystem::create_directories(Host(path).parent_path());
    ASSERT_TRUE(platform::gfx::Image::Create(width, 2).Save(Host(path)));
  }
  static void Put(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(Host(path).parent_path());
    ASSERT_TRUE(platform::fs::WriteFileAtomically(path, bytes));
  }
  static int PictureWidth(const std::string& path) {
    platform::gfx::Image image;
    return image.Load(Host(path)) ? image.Width() : 0;
  }
};

TEST_F(MeasureFormulationTest, EntriesStoredAsRecordsLoadBackAsNewEntries) {
  ASSERT_TRUE(OpenMeasureFormulationList());
  EXPECT_EQ(core::MeasureDataRecordCount, 0);
  core::MatchListSource = 2;
  core::MatchListPicks[0] = 0, core::MatchListPickSteps[0] = 0;
  core::MatchListPicks[1] = 0, core::MatchListPickSteps[1] = 2;
  EXPECT_EQ(SaveMeasureFormulationRecords(), 2);
  EXPECT_EQ(core::MeasureDataRecordCount, 2);
  EXPECT_EQ(core::MatchFileMarks[0], 0);
  EXPECT_EQ(core::MatchFileMarks[2], core::kMarkSelected);
  const auto first = Stored(0), third = Stored(1);
  EXPECT_EQ(first.headers[0], "2CM/P");
  EXPECT_EQ(first.headers[2], "RED PEARL 7");
  const core::AngleSpectra trial = Sample(0.20, 0.50, 11.8);
  EXPECT_FLOAT_EQ(third.trial[4][20], static_cast<float>(trial[4][20]));
  EXPECT_FLOAT_EQ(third.target[0][3], static_cast<float>(Sample(0.20, 0.50, 12.0)[0][3]));

  // Both records back as entries 1 and 2, one restart message.
  core::ClearMarks(core::MatchFileMarks);
  core::MatchFileMarks[0] = core::kMarkSelected;
  core::MatchFileMarks[1] = core::kMarkHit;
  ASSERT_TRUE(LoadMeasureFormulationRecords());
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), 3);
  EXPECT_EQ(core::MatchListPicks[0], 1);
  EXPECT_EQ(core::MatchListPicks[1], 2);
  const auto shown = Shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Please Restart Tessaline"), 1);
  const auto dbt = Bytes(SetFile("DBT.dat"));
  ASSERT_EQ(dbt.size(), 3u * 240u);
  EXPECT_EQ(I32At(dbt, 2 * 240), 2);  // the new entry's index names it
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dbt.data()) + 2 * 240 + 4), "2CM/P");

  // Export (txt) of both records into the common file: two results with their header texts.
  int terms[12] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(ExportMeasureFormulationText(terms), 2);
  const std::string common = TextOf(core::DataFolder + "\\Csv\\EXPORT.txt");
  std::size_t found = 0;
  for (std::size_t at = 0; (at = common.find("RED PEARL 7", at)) != std::string::npos; ++at) ++found;
  EXPECT_EQ(found, 2u) << common;
  EXPECT_EQ(Shown().back(), "Data Text Out Completed.");
  EXPECT_EQ(core::SettingsBlock.DialogOptionBytes[24 + 10], 1);

  // Files that cannot be made are said, and the records are not called exported.
  platform::text::CopyToField(core::DataFolder + "\\Missing", core::SettingsBlock.ExportFolder);
  terms[10] = 0;
  EXPECT_EQ(ExportMeasureFormulationText(terms), 0);
  EXPECT_EQ(Shown().back(), "Nothing was exported.\n2 entries could not be written.");
  core::SettingsBlock.ExportFolder[0] = '\0';

  // Nothing marked: the message, and the list stays open.
  core::ClearMarks(core::MatchFileMarks);
  EXPECT_FALSE(LoadMeasureFormulationRecords());
  EXPECT_EQ(Shown().back(), "Data not exist! please choose right data");
  // An empty pick list stores nothing and leaves the mark.
  std::fill(std::begin(core::MatchListPicks), std::end(core::MatchListPicks), -1);
  core::MatchFileMarks[1] = core::kMarkSelected;
  EXPECT_EQ(SaveMeasureFormulationRecords(), 0);
  EXPECT_EQ(core::MatchFileMarks[1], core::kMarkSelected);
  EXPECT_EQ(core::MeasureDataRecordCount, 2);
}

// Save and Load read and write the picks through the current output; afterwards the window
// still shows the candidate the person chose.
TEST_F(MeasureFormulationTest, SaveAndLoadOfOutputsLeaveTheShownCandidate) {
  ASSERT_TRUE(OpenMeasureFormulationList());
  core::CurrentWork = 0;
  core::MatchListSource = 0;
  core::CurrentOutput = 3;
  core::CurrentHistoryStep = -1;
  core::MatchListPicks[0] = 0, core::MatchListPicks[1] = 5;
  // A candidate the window holds but the work's files do not: the record takes the stored
  // output, the window keeps its own.
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  core::OutputTable[5].PredictedSpectra[0][0] = 0.25;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  core::OutputTable[5].PredictedSpectra[0][0] = 0.77;
  ASSERT_EQ(SaveMeasureFormulationRecords(), 2);
  EXPECT_EQ(core::CurrentOutput, 3);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  EXPECT_DOUBLE_EQ(core::OutputTable[5].PredictedSpectra[0][0], 0.77);
  EXPECT_FLOAT_EQ(Stored(1).trial[0][0], 0.25f);
  core::ClearMarks(core::MatchFileMarks);
  core::MatchFileMarks[0] = core::kMarkSelected;
  core::MatchFileMarks[1] = core::kMarkHit;
  ASSERT_TRUE(LoadMeasureFormulationRecords());
  EXPECT_EQ(core::CurrentOutput, 3);
}

TEST_F(MeasureFormulationTest, HistoryStepsLoadBackInRecordOrderAndTheLastBecomesCurrent) {
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  core::CurrentWork = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  for (int t = 0; t < 3; ++t) ASSERT_EQ(core::AccessHistoryData(0, t, core::kHistoryWrite), 0);
  const core::AngleSpectra step0 = core::HistoryTable[0].TrialSpectra, step2 = core::HistoryTable[2].TrialSpectra;
  ASSERT_TRUE(OpenMeasureFormulationList());
  core::MatchListSource = 1;
  core::CurrentHistoryStep = 1;
  core::MatchListPicks[0] = 2, core::MatchListPicks[1] = 0;
  ASSERT_EQ(SaveMeasureFormulationRecords(), 2);
  EXPECT_EQ(core::CurrentHistoryStep, 1);  // Save reads the picks; the shown step stays
  EXPECT_FLOAT_EQ(Stored(0).trial[2][5], static_cast<float>(step2[2][5]));

  core::ClearMarks(core::MatchFileMarks);
  core::MatchFileMarks[0] = core::kMarkSelected;
  core::MatchFileMarks[1] = core::kMarkHit;
  ASSERT_TRUE(LoadMeasureFormulationRecords());
  // Record 0 becomes step 0 and record 1 step 1; the last stored step is the current trial.
  EXPECT_EQ(core::CurrentHistoryStep, 1);
  EXPECT_NEAR(core::HistoryTable[0].TrialSpectra[2][5], step2[2][5], 1e-6);
  EXPECT_NEAR(core::HistoryTable[1].TrialSpectra[2][5], step0[2][5], 1e-6);
  core::HistoryTable[0].TrialSpectra = {};
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_NEAR(core::HistoryTable[0].TrialSpectra[2][5], step2[2][5], 1e-6) << "the step is in the work files";
}

TEST_F(MeasureFormulationTest, TextExportPrintsEachHeaderTextWholeBesideItsCaption) {
  // The third header text is longer than the second's 32-byte field.
  const std::string headers[5] = {"VOR-123", "MAKER-X", "PEARL RED METALLIC SPECIAL EDITION 2024", "BASE", "CAR"};
  std::vector<std::uint8_t> bytes(41200, 0);
  for (int n = 0; n < 5; ++n)
    codec::PutText(headers[n], bytes, core::measure_data_layout::kHeaderTexts[n],
                   core::measure_data_layout::kHeaderTextWidths[n]);
  // The record's comment holds up to 255 characters; the export prints it whole.
  const std::string comment = std::string(150, 'c') + "END";
  codec::PutText(comment, bytes, core::measure_data_layout::kComment, core::measure_data_layout::kCommentSize);
  Put(kFile, bytes);
  const char* captions[5] = {"Color Code", "Color Name", "Maker", "Kind", "Car"};
  for (int n = 0; n < 5; ++n) platform::text::CopyToField(captions[n], core::SettingsBlock.TermCaptions[n]);
  ASSERT_TRUE(OpenMeasureFormulationList());
  core::MatchFileMarks[0] = core::kMarkSelected;
  int terms[12] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  ASSERT_EQ(ExportMeasureFormulationText(terms), 1);
  const std::string text = TextOf(core::DataFolder + "\\Csv\\EXPORT.txt");
  EXPECT_NE(text.find(comment + "\r\n"), std::string::npos) << text;
  // The captions pair with the header texts as the list's rows show them.
  const int shown_with[5] = {2, 0, 1, 3, 4};
  for (int n = 0; n < 5; ++n)
    EXPECT_NE(text.find(std::string(captions[n]) + ":\t" + headers[shown_with[n]] + "\r\n"), std::string::npos)
        << captions[n] << "\n"
        << text;
}

TEST_F(MeasureFormulationTest, DeleteMovesBothSidesImagesAndSearchMatchesNames) {
  std::vector<std::uint8_t> bytes(4 * 41200, 0);
  for (int i = 0; i < 4; ++i)
    codec::PutText(platform::text::Format("PAIR-%d", i), std::span(bytes).subspan(static_cast<std::size_t>(i) * 41200),
                   0, 64);
  ASSERT_TRUE(platform::fs::WriteFileAtomically(kFile, bytes));
  for (int i = 0; i < 4; ++i) {
    Picture(Image(i, 0, 0), 10 + i);
    Picture(Image(i, 1, 0), 20 + i);
  }
  ASSERT_TRUE(OpenMeasureFormulationList());
  EXPECT_EQ(core::MatchListTop, 0);
  EXPECT_EQ(SearchMeasureFormulationFile("NONE,PAIR-2"), 1);
  EXPECT_EQ(core::MatchFileMarks[2], core::kMarkHit);
  core::MatchListSelectMode = 1;
  core::ClearMarks(core::MatchFileMarks);
  EXPECT_EQ(core::MatchListTop, 2);  // the search moved to its first hit
  core::MatchListTop = 0;
  ToggleMatchRow(1, false);
  EXPECT_EQ(core::MatchFileMarks[1], 2);  // multiple selection marks 2
  prompter_->QueueAnswer(platform::prompt::IDYES);
  EXPECT_EQ(DeleteSelectedMatchRecords(), 1);
  EXPECT_EQ(core::MeasureDataRecordCount, 3);
  EXPECT_EQ(Stored(1).name, "PAIR-2");
  EXPECT_EQ(PictureWidth(Image(1, 0, 0)), 12);
  EXPECT_EQ(PictureWidth(Image(1, 1, 0)), 22);
  EXPECT_EQ(PictureWidth(Image(2, 1, 0)), 23);
  EXPECT_FALSE(platform::fs::FileExists(Image(3, 0, 0)));
  EXPECT_FALSE(platform::fs::FileExists(Image(3, 1, 0)));
}

TEST_F(MeasureFormulationTest, SaveAndLoadCarryTheMeasurementImageFileWhole) {
  // An entry of a spectral-image installation, with both sides' measurement image files.
  core::MeasureConditions.MeasureType = 7;
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  const int entry = AccessDatabaseRecord(kDbCount, 0, 0, 0) - 1;
  ASSERT_EQ(entry, 1);
  auto file_of = [](int seed) {
    std::vector<std::uint8_t> bytes(3 * 6240);  // three rows of 520 L*a*b* pixels stand for the images
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((i * 31 + seed) % 251);
    return bytes;
  };
  auto entry_lab = [](int side, int e) {
    return core::BuildSampleImagePath(core::kImageSourceDatabase, side, e, 0, 0, 7);
  };
  const auto target = file_of(1), trial = file_of(2);
  Put(entry_lab(0, entry), target);
  Put(entry_lab(1, entry), trial);
  // A measurement image file left at the record position by an earlier record.
  Put(Image(0, 0, 7), file_of(3));

  ASSERT_TRUE(OpenMeasureFormulationList());
  core::MatchListSource = 2;
  core::MatchListPicks[0] = entry, core::MatchListPickSteps[0] = 0;
  ASSERT_EQ(SaveMeasureFormulationRecords(), 1);
  EXPECT_EQ(Image(0, 0, 7), "C:\\Corvane\\RiVodi\\Match\\IMD_Pairs._00000_LABS.lab");
  EXPECT_EQ(Bytes(Image(0, 0, 7)), target);
  EXPECT_EQ(Bytes(Image(0, 1, 7)), trial);

  // Loaded back as a new entry, each side's file arrives unchanged.
  core::ClearMarks(core::MatchFileMarks);
  core::MatchFileMarks[0] = core::kMarkSelected;
  ASSERT_TRUE(LoadMeasureFormulationRecords());
  const int loaded = core::MatchListPicks[0];
  ASSERT_EQ(loaded, 2);
  EXPECT_EQ(Bytes(entry_lab(0, loaded)), target);
  EXPECT_EQ(Bytes(entry_lab(1, loaded)), trial);

  // Without the file on a side the record keeps none there (no earlier sample's).
  std::filesystem::remove(Host(entry_lab(1, entry)));
  core::MatchListPicks[0] = entry;  // Load used the picks as its own table
  core::ClearMarks(core::MatchFileMarks);
  core::MatchFileMarks[0] = core::kMarkSelected;
  ASSERT_EQ(SaveMeasureFormulationRecords(), 1);
  EXPECT_EQ(Bytes(Image(0, 0, 7)), target);
  EXPECT_FALSE(platform::fs::FileExists(Image(0, 1, 7)));
}

TEST_F(MeasureFormulationTest, SavingOverAnInnerRecordKeepsTheCountWhenTheCompanionIsNew) {
  ASSERT_TRUE(platform::fs::WriteFileAtomically(kFile, std::vector<std::uint8_t>(5 * 41200, 0)));
  core::MeasureConditions.MeasureType = 3;  // the image companion does not exist yet
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  ASSERT_TRUE(OpenMeasureFormulationList());
  ASSERT_EQ(core::MeasureDataRecordCount, 5);
  core::ClearMarks(core::MatchFileMarks);
  core::MatchFileMarks[1] = core::kMarkSelected;
  core::MatchListSource = 2;
  core::MatchListPicks[0] = 1, core::MatchListPickSteps[0] = 0;
  std::filesystem::remove(Host(core::CompanionPath(kFile, "mdat2")));
  ASSERT_EQ(SaveMeasureFormulationRecords(), 1);
  EXPECT_EQ(core::MeasureDataRecordCount, 5);
  EXPECT_EQ(Stored(1).headers[0], "2CM/P");
  EXPECT_EQ(core::MatchFileMarks[2], core::kMarkSelected);
}

TEST_F(MeasureFormulationTest, DataEditRunsTheEditorOnTheImageViewFilesAndWritesBackOnOk) {
  core::MeasureConditions.MeasureType = 7;
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  auto entry_image = [](int side, int view) {
    return core::BuildSampleImagePath(core::kImageSourceDatabase, side, 1, 0, 0, view);
  };
  auto view_file = [](int side, int view) {
    return core::BuildSampleImagePath(core::kImageSourceDatabaseView, side, 0, 0, 0, view);
  };
  const std::vector<std::uint8_t> target_lab(6240, 7), trial_lab(6240, 8), edited_lab(6240, 9);
  Put(entry_image(0, 7), target_lab);
  Put(entry_image(1, 7), trial_lab);
  Picture(entry_image(0, 0), 40);
  Picture(view_file(1, 5), 3);  // a picture of the record edited before
  ASSERT_TRUE(OpenMeasureFormulationList());
  core::MatchListSource = 2;
  core::MatchListPicks[0] = 1, core::MatchListPickSteps[0] = 0;
  ASSERT_EQ(SaveMeasureFormulationRecords(), 1);
  const auto stored = Bytes(kFile);

  // Refused in select mode, and without a record marked exactly 1.
  int runs = 0;
  auto never = [&runs] { return ++runs, platform::prompt::IDOK; };
  core::MatchListSelectMode = 1;
  EXPECT_FALSE(EditMeasureFormulationRecord(never));
  EXPECT_EQ(Shown().back(), "Turn Off Select Mode and try again!");
  core::MatchListSelectMode = 0;
  core::ClearMarks(core::MatchFileMarks);
  core::MatchFileMarks[0] = 2;
  EXPECT_FALSE(EditMeasureFormulationRecord(never));
  EXPECT_EQ(Shown().back(), "Data not exist! please choose right data");
  EXPECT_EQ(runs, 0);

  // The editor sees the record's own pictures and measurement image files; Cancel keeps all.
  core::MatchFileMarks[0] = core::kMarkSelected;
  core::DBSetSelector = 0;
  auto edit = [&](int answer) {
    return [&, answer] {
      ++runs;
      EXPECT_EQ(core::DBSetSelector, 2);
      EXPECT_EQ(PictureWidth(view_file(0, 0)), 40);
      EXPECT_FALSE(platform::fs::FileExists(view_file(1, 5)));
      EXPECT_EQ(Bytes(view_file(0, 7)), target_lab);
      EXPECT_EQ(Bytes(view_file(1, 7)), trial_lab);
      Put(view_file(1, 7), edited_lab);
      return answer;
    };
  };
  EXPECT_FALSE(EditMeasureFormulationRecord(edit(platform::prompt::IDCANCEL)));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Bytes(Image(0, 1, 7)), trial_lab);

  // OK without other changes writes the record back as it was, with the edited file.
  std::filesystem::remove(Host(kFile));
  EXPECT_FALSE(EditMeasureFormulationRecord(edit(platform::prompt::IDOK)));  // a record that does not read
  EXPECT_EQ(runs, 1);
  Put(kFile, stored);
  EXPECT_TRUE(EditMeasureFormulationRecord(edit(platform::prompt::IDOK)));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Bytes(kFile), stored);
  EXPECT_EQ(Bytes(Image(0, 1, 7)), edited_lab);
  EXPECT_EQ(Bytes(Image(0, 0, 7)), target_lab);
  EXPECT_EQ(PictureWidth(Image(0, 0, 0)), 40);
}

TEST(MeasureFormulationBitmaps, HeaderTextsCannotLeaveTheBmpFolder) {
  core::DataFolder = "C:\\Corvane\\RiVodi";
  const std::string headers[5] = {"H1", "..\\..\\evil", "a/b", "H4", std::string(80, 'x')};
  struct Case {
    int terms[5];
    const char* name;
  } cases[] = {
      {{0, 0, 0, 0, 0}, "C:\\Corvane\\RiVodi\\Bmp\\BMP00007"},
      {{1, 1, 0, 0, 0}, "C:\\Corvane\\RiVodi\\Bmp\\BMP00007_a_b_H1"},
  };
  for (const Case& c : cases) EXPECT_EQ(MeasureFormulationBitmapName(7, headers, c.terms), c.name);
  // Term B names "..\..\evil": what is left stays in the Bmp folder.
  const int b[5] = {0, 1, 0, 0, 0};
  const std::string name = MeasureFormulationBitmapName(7, headers, b);
  const std::string prefix = "C:\\Corvane\\RiVodi\\Bmp\\BMP00007_";
  ASSERT_EQ(name.rfind(prefix, 0), 0u);
  EXPECT_EQ(name.find_first_of("\\/", prefix.size()), std::string::npos) << name;
  EXPECT_EQ(name.find(".."), std::string::npos) << name;
  const int e[5] = {0, 0, 0, 0, 1};
  EXPECT_EQ(MeasureFormulationBitmapName(7, headers, e).size(), prefix.size() + 32);
}

}  // namespace
}  // namespace database::testing
