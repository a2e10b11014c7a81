/*
 * Checks what leaves the candidate list: the files written for the selected entries, the record
 * filled for one entry, and the picks handed to the file browser. The calls take their input from
 * core globals such as the export selection, the options and the dialog mode, so each test sets
 * those first. The fixture fills rows 0 to 2 and leaves only the formulation option on.
 */
#include "gui/candidates/candidate_exports.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/result_export_record.h"
#include "gui/candidates/tests/candidate_test_support.h"

namespace gui::candidates {
namespace {

class CandidateExportTest : public testing::CandidateTest {
 protected:
  void SetUp() override {
    CandidateTest::SetUp();
    for (int r = 0; r < 3; ++r) GroupedRow(r, r);
    core::DeltaEVariant = 0;
    std::fill(std::begin(core::CandidateExportOptions), std::end(core::CandidateExportOptions), 0);
    core::CandidateExportOptions[core::kExportFormulation] = 1;
  }
  // Sorts the names because a directory iterator gives them in no specified order. The csv folder
  // must exist, or the iterator throws.
  std::vector<std::string> CsvFiles() {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(Host(core::DataFolder + "\\csv")))
      names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CandidateExportTest, AWorkNamedWithSeparatorsExportsInsideCsv) {
  // Joined to the csv folder unchanged, this name would climb out and end as `x.txt` in the data
  // folder, which is checked for below.
  std::strcpy(core::WorkTable[0].Name, "..\\x");
  core::CandidateExportSelection[0] = core::CandidateExportSelection[2] = 1;
  const ExportCount count = ExportSelectedEntries();
  EXPECT_EQ(count.selected, 2);
  EXPECT_EQ(count.written, 2);
  const std::vector<std::string> files = CsvFiles();
  ASSERT_EQ(files.size(), 2u);
  for (const std::string& f : files) {
    EXPECT_EQ(f.find(".."), std::string::npos) << f;
    // `rfind` from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(f.rfind("EXPT_", 0), 0u) << f;
  }
  EXPECT_FALSE(std::filesystem::exists(Host(core::DataFolder + "\\x.txt")));
  // The three reports differ by count: all selected entries written, none selected, and fewer
  // written than selected.
  ReportExport(count);
  ReportExport({0, 0});
  ReportExport({2, 1});
  EXPECT_EQ(prompter_->Texts(), (std::vector<std::string>{"Data Export Completed.", "No Data Selected.",
                                                          "Data Export not Completed: 1 of 2 written."}));
}

TEST_F(CandidateExportTest, HistoryEntriesCarryTheWorksTextsAndTheStepsComment) {
  core::CandidateDialogMode = 1;
  std::strcpy(core::WorkTable[0].HeaderText3, "WORK-CODE");
  std::strcpy(core::HistoryTable[2].Comment, "second correction");
  FillResultRecord(2);
  // The record numbers entries from 1, so index 2 becomes 3.
  EXPECT_EQ(core::ResultExportRecord.Number, 3);
  EXPECT_STREQ(core::ResultExportRecord.HeaderText3, "WORK-CODE");
  EXPECT_STREQ(core::ResultExportRecord.Comment, "second correction");
  // Back in candidate mode the same call reads the output row, not the history step.
  core::CandidateDialogMode = 0;
  core::OutputTable[1].OutputMark2 = 44, core::OutputTable[1].OutputMark3 = 2;
  FillResultRecord(1);
  EXPECT_EQ(core::ResultExportRecord.DatabaseNumber, 44);
  EXPECT_EQ(core::ResultExportRecord.AbsorptionMetallicIds[0], 1);
}

TEST_F(CandidateExportTest, TheFileBrowserGetsTheSelectionInOrder) {
  // The picks come out in ascending entry order and -1 ends them.
  core::CandidateExportSelection[5] = core::CandidateExportSelection[1] = 1;
  HandOverToFileBrowser();
  EXPECT_EQ(core::MatchListSource, 0);
  EXPECT_EQ(core::MatchListPicks[0], 1);
  EXPECT_EQ(core::MatchListPicks[1], 5);
  EXPECT_EQ(core::MatchListPicks[2], -1);
}

}  // namespace
}  // namespace gui::candidates
