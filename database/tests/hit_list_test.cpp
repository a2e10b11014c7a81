// The hit list of the database list windows: sorted positions, removal with the sort tables,
// status changes once per step and set, the history load and the list exports.

#include "database/hit_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/state/hit_load_state.h"
#include "core/data/work_tables.h"
#include "database/exchange/export_support.h"
#include "database/hit_list_exports.h"
#include "database/hit_loading.h"
#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace database::testing {
namespace {

std::vector<int> Positions(int count) {
  std::vector<int> hits;
  for (int p = 0; p < count; ++p) hits.push_back(HitAtListPosition(p));
  return hits;
}

std::vector<int> Entries() {
  std::vector<int> e;
  for (int i = 0; i < DBHitTable.count; ++i) e.push_back(DBHitTable.entry[i]);
  return e;
}

std::int16_t StoredStatus(int entry, int step) {
  EXPECT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, entry, step), 0);
  return LoadedStepStatus();
}

class HitListTest : public DatabaseTest {
 protected:
  // Ten one-step entries; entry i has the first header text `texts[i]`.
  void PutTen(const std::vector<std::string>& texts) {
    for (int i = 0; i < 10; ++i)
      PutEntry(i, {i < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(i)] : "t", "", "", "", ""},
               {StepSpec{}});
    ClearHitTable();
    for (int i = 0; i < 10; ++i) {
      DBHitTable.entry[i] = i;
      DBHitTable.step[i] = 0;
      DBHitTable.set_code[i] = kGeneralSet;
      DBHitTable.score[i] = i;
    }
    DBHitTable.count = 10;
  }
  static void Sort(int state) {
    ASSERT_TRUE(PrepareSortColumn(SortColumnOfState(state)));
    ListSortState = state;
  }
  void TearDown() override {
    CloseHitList();
    DatabaseTest::TearDown();
  }
};

TEST_F(HitListTest, TextSortShowsHitsByCharacterCodesAndNeedsNoTarget) {
  PutTen({"abc", "ABD", "ab"});
  DBHitTable.count = 3;
  OpenHitList();
  EXPECT_FALSE(HitListTargets().colour);
  EXPECT_FALSE(PrepareSortColumn(SortColumnOfState(kSortColour)));  // no target: no colour order
  EXPECT_EQ(Positions(3), (std::vector<int>{0, 1, 2}));
  Sort(5);  // "Sort2": the text at byte 0
  EXPECT_EQ(Positions(3), (std::vector<int>{1, 2, 0}));
  EXPECT_STREQ(SortKeyOf(1)->text0, "ABD");
  EXPECT_EQ(HitAtListPosition(3), -1);
  EXPECT_EQ(HitAtListPosition(0, false), 0);  // the compact list never sorts
}

TEST_F(HitListTest, RemovalKeepsSortedOrderAndLaterSortsMatchTheOpeningsOrder) {
  PutTen({"j", "b", "h", "a", "e", "c", "i", "d", "g", "f"});
  OpenHitList();
  Sort(5);
  // By text: a(3) b(1) c(5) d(7) e(4) f(9) g(8) h(2) i(6) j(0).
  ASSERT_EQ(Positions(10), (std::vector<int>{3, 1, 5, 7, 4, 9, 8, 2, 6, 0}));
  ListCurrentPosition = 4;  // shows entry 4
  RemoveHitsFromList({3, 4, 7, 7});
  EXPECT_EQ(Entries(), (std::vector<int>{0, 1, 2, 5, 6, 8, 9}));
  EXPECT_EQ(DBHitTable.count, 7);
  EXPECT_EQ(DBHitTable.entry[7], -1);
  EXPECT_EQ(DBHitTable.score[3], 5.0);  // the columns move with their hits
  EXPECT_EQ(ListCurrentPosition, 2);    // entries 3 and 7 stood before it
  std::vector<int> shown;
  for (int h : Positions(7)) shown.push_back(DBHitTable.entry[h]);
  EXPECT_EQ(shown, (std::vector<int>{1, 5, 9, 8, 2, 6, 0}));
}

TEST_F(HitListTest, AColumnFirstSortedAfterARemovalHasTheOpeningsTieOrder) {
  // Keys b, b, a: the loop orders them 2, 1, 0; sorting b, b alone would give 0, 1.
  PutTen({"b", "b", "a"});
  DBHitTable.count = 3;
  OpenHitList();
  RemoveHitsFromList({2});
  Sort(5);
  EXPECT_EQ(Positions(2), (std::vector<int>{1, 0}));
}

TEST_F(HitListTest, ColourSortUsesTheOpeningsTargetAndUnreadableHitsGoLast) {
  PutTen({});
  // Trials further and further from the target, entry 6 closest.
  for (int i = 0; i < 10; ++i) {
    StepSpec s;
    s.spectra = Sample(0.2 + 0.02 * std::abs(i - 6), 0.5, 12.0);
    PutEntry(i, {"t"}, {s});
  }
  DBHitTable.entry[2] = 55;  // no such entry
  MakeWork(0, Sample(0.2, 0.5, 12.0));
  OpenHitList();
  ASSERT_TRUE(HitListTargets().colour);
  Sort(kSortColour);
  const std::vector<int> order = Positions(10);
  EXPECT_EQ(order.front(), 6);
  EXPECT_EQ(order.back(), 2);
  EXPECT_LT(SortKeyOf(6)->colour_key, SortKeyOf(0)->colour_key);
  EXPECT_NEAR(SortKeyOf(6)->colour_difference[0], 0.0f, 1e-4);
}

// The keys by the tolerance's formula come as one batch per thread: each must still be that
// formula's difference of its own hit and geometry, against the opening's target.
TEST_F(HitListTest, FormulaKeysAreTheTolerancesFormulaForEveryHitAndGeometry) {
  PutTen({});
  std::vector<core::AngleSpectra> trials;
  for (int i = 0; i < 10; ++i) {
    StepSpec s;
    s.spectra = Sample(0.15 + 0.03 * i, 0.3 + 0.05 * (i % 4), 6.0 + 2.0 * i);
    trials.push_back(s.spectra);
    PutEntry(i, {"t"}, {s});
  }
  const core::AngleSpectra target = Sample(0.2, 0.5, 12.0);
  for (const int formula : {core::kDeltaE2000, core::kDeltaECmc}) {
    SCOPED_TRACE(formula);
    MakeWork(0, target);
    core::WorkTable[0].Tolerance.DeltaEFormula = static_cast<std::int16_t>(formula);
    OpenHitList();
    Sort(kSortColour);
    for (int i = 0; i < 10; ++i)
      for (int g = 0; g < 5; ++g) {
        const core::ColourTriple hit = StoredLab(trials[static_cast<std::size_t>(i)][static_cast<std::size_t>(g)]);
        const core::ColourTriple aim = core::SpectrumToLab(target[static_cast<std::size_t>(g)]);
        core::ColourTriple w;
        const double want = core::ColourDifference(hit, aim, w, formula, 0);
        ASSERT_NEAR(SortKeyOf(i)->formula_difference[g], want, 1e-6 * want) << "hit " << i << " geometry " << g;
        EXPECT_NEAR(SortKeyOf(i)->colour_difference[g], core::DeltaEab(hit, aim), 1e-5) << "hit " << i;
      }
    CloseHitList();
  }
}

TEST_F(HitListTest, DeleteAllSelectedStoresStatusNineOncePerStepAndSet) {
  PutTen({});
  // The same entry numbers in the user set: a merged list deletes each hit in its own set.
  core::DBSetSelector = kUserSet;
  for (const char* f : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
    Touch(SetFile(f, "DataBaseU"));
  PutEntry(4, {"user"}, {StepSpec{}});
  core::DBSetSelector = kGeneralSet;
  DBHitTable.set_code[4] = kUserSet;
  DBHitTable.entry[8] = 3;  // entry 3, step 0 listed twice: it must stay deleted
  OpenHitList();
  for (int h : {3, 4, 7, 8}) DBHitTable.selected[h] = 1;
  EXPECT_EQ(MarkedHitCount(), 4);
  EXPECT_TRUE(DeleteHitSteps(MarkedHits()).empty());
  RemoveHitsFromList(MarkedHits());
  SetAllMarks(0);
  EXPECT_EQ(Entries(), (std::vector<int>{0, 1, 2, 5, 6, 9}));
  EXPECT_EQ(StoredStatus(3, 0), kStatusDeleted);
  EXPECT_EQ(StoredStatus(7, 0), kStatusDeleted);
  EXPECT_EQ(StoredStatus(4, 0), 1);  // the general entry 4 was not listed
  core::DBSetSelector = kUserSet;
  EXPECT_EQ(StoredStatus(4, 0), kStatusDeleted);
  core::DBSetSelector = kGeneralSet;
  // A second deletion from a list of deleted data makes the step live again.
  ClearHitTable();
  DBHitTable.entry[0] = 3, DBHitTable.step[0] = 0, DBHitTable.count = 1;
  EXPECT_TRUE(DeleteHitSteps({0, 0}).empty());
  EXPECT_EQ(StoredStatus(3, 0), 0);
  // A step that is not there fails and is reported back.
  DBHitTable.entry[0] = 77;
  EXPECT_EQ(DeleteHitSteps({0}), std::vector<int>{0});
}

TEST_F(HitListTest, MarksBelongToHitsAndCurrentRowStaysVisible) {
  PutTen({});
  OpenHitList();
  ToggleMark(2);
  ToggleMark(12);  // past the list: nothing
  EXPECT_EQ(MarkedHits(), std::vector<int>{2});
  InvertMarks();
  EXPECT_EQ(MarkedHitCount(), 9);
  ListPagePosition = 0, ListCurrentPosition = 7;
  EXPECT_TRUE(KeepCurrentRowVisible());
  EXPECT_EQ(ListPagePosition, 3);
  ListCurrentPosition = 1;
  EXPECT_TRUE(KeepCurrentRowVisible());
  EXPECT_EQ(ListPagePosition, 1);
  EXPECT_FALSE(KeepCurrentRowVisible());
}

class HistoryLoadTest : public HitListTest {
 protected:
  void SetUp() override {
    HitListTest::SetUp();
    core::HitLoadTarget[0] = 0;
    core::CurrentWork = 5;
    core::ClearWorkSlot(5);
    for (int t = 0; t < core::kHistorySteps; ++t) core::HistoryTable[t].TrialKind = 77;
  }
  // Entry 1 with `steps` steps (the second deleted), beside entry 0 whose texts differ.
  void PutSteps(int steps, std::int16_t coat_code, const std::string& first_text = "RED",
                const std::vector<std::string>& other_texts = {"OTHER", "X", "", "", ""}) {
    PutEntry(0, other_texts, {StepSpec{}});
    std::vector<StepSpec> specs(static_cast<std::size_t>(steps));
    for (int s = 0; s < steps; ++s) {
      specs[static_cast<std::size_t>(s)].coat_code = coat_code;
      specs[static_cast<std::size_t>(s)].formula = {{0, 1, 30.0f, 0}, {1, 2, 10.0f + s, 1}};
    }
    specs[1].status = kStatusDeleted;
    PutEntry(1, {first_text, "R-1", "", "", ""}, specs);
    ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
    MakeSearchIndexCurrent(kGeneralSet);
    ClearHitTable();
    DBHitTable.entry[0] = 1, DBHitTable.step[0] = 2, DBHitTable.count = 1;
  }
};

TEST_F(HistoryLoadTest, ThreeLiveStepsFillTrialRowsZeroToTwoOnly) {
  PutSteps(4, kCoatTwoCoat);
  const HistoryLoadResult r = LoadSearchEntryWithHistory(0, "");
  EXPECT_EQ(r.outcome, HistoryLoadResult::kDone);
  EXPECT_EQ(r.steps_loaded, 3);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(core::HistoryTable[t].TrialKind, 2) << t;
  for (int t = 3; t < core::kHistorySteps; ++t) EXPECT_EQ(core::HistoryTable[t].TrialKind, 77) << t;
  // Rows follow the live steps: the deleted step 1 is skipped, step 3 is row 2.
  EXPECT_EQ(core::HistoryTable[2].Formula.Amounts[core::kMetallicSlot0], 13.0);
  EXPECT_EQ(core::CurrentHistoryStep, 2);
  EXPECT_EQ(Entries(), (std::vector<int>{1, 1, 1}));  // the header search replaced the list
}

TEST_F(HistoryLoadTest, AHeaderTextThatFillsItsFieldFindsItsOwnSteps) {
  // The other entry differs from it only in the field's last character, so a pattern one
  // character short would list it too.
  PutSteps(3, kCoatTwoCoat, std::string(64, 'R'), {std::string(63, 'R') + "S", "R-1", "", "", ""});
  const HistoryLoadResult r = LoadSearchEntryWithHistory(0, "");
  EXPECT_EQ(r.steps_listed, 2);
  EXPECT_EQ(r.steps_loaded, 2);
  EXPECT_EQ(Entries(), (std::vector<int>{1, 1}));
}

TEST_F(HistoryLoadTest, SlotStepsKeepTheirSlotsAndTheWorkTakesTheirCoatType) {
  PutSteps(3, kCoatMultiLayer);
  ASSERT_EQ(LoadSearchEntryWithHistory(0, "").steps_loaded, 2);
  EXPECT_EQ(core::WorkTable[5].CoatType, 108);
  const core::SlotFormula& s = core::HistoryTable[1].Slots;
  EXPECT_EQ(s.Ids[1], 2);
  EXPECT_EQ(s.Layers[1], 1);
  EXPECT_EQ(s.Classes[1], 1);
  EXPECT_EQ(s.Amounts[1], 12.0);
  EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], -1);  // no slot ids read as grouped ids
}

TEST_F(HistoryLoadTest, TwelveStepsLoadTenAndSaySo) {
  PutSteps(10, kCoatTwoCoat);
  // The index has room for ten steps; a step file can hold more.
  for (int extra : {10, 11, 12}) {
    ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeaderCommentStep, 1, 0), 0);
    ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartStep, 1, extra), 0);
    ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartComment, 1, extra), 0);
  }
  ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
  MakeSearchIndexCurrent(kGeneralSet);
  const HistoryLoadResult r = LoadSearchEntryWithHistory(0, "");
  EXPECT_EQ(r.steps_listed, 12);
  EXPECT_EQ(r.steps_loaded, 10);
  EXPECT_EQ(core::CurrentHistoryStep, 9);
  EXPECT_NE(std::find(Shown().begin(), Shown().end(), "The entry has 12 steps; the work keeps the first 10."),
            Shown().end());
}

TEST_F(HistoryLoadTest, AWorkWithDataIsKeptOnNo) {
  PutSteps(3, kCoatTwoCoat);
  std::strcpy(core::WorkTable[5].Name, "W");
  prompter_->QueueAnswer(platform::prompt::IDNO);
  EXPECT_EQ(LoadSearchEntryWithHistory(0, "Tavrin").outcome, HistoryLoadResult::kKept);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 77);
  EXPECT_EQ(prompter_->Captions().back(), "Tavrin");
}

TEST_F(HitListTest, ExportsWriteMarkedHitsInRecordingOrderAndLeaveOutUnreadableOnes) {
  PutTen({"a", "b", "c", "d", "e", "f", "g", "P-104", "i", "j"});
  PutEntry(7, {"x", "1G3", "P-104"}, {StepSpec{}});
  OpenHitList();
  Sort(5);
  for (int h : {2, 5, 7}) DBHitTable.selected[h] = 1;
  DBHitTable.entry[5] = 99;  // cannot be read
  int terms[12] = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ExportHitListText(terms, HitExportVariant{}), 2);
  EXPECT_TRUE(std::filesystem::exists(Host(core::DataFolder + "\\Csv\\EXPT_-0103_.txt")));
  EXPECT_FALSE(std::filesystem::exists(Host(core::DataFolder + "\\Csv\\EXPT_-0106_.txt")));
  EXPECT_EQ(Shown().back(), "Data Text Out Completed.\n1 entries could not be read and were left out.");
  EXPECT_EQ(core::SettingsBlock.DialogOptionBytes[24 + 2], 1);  // the terms were kept

  // Bitmaps: a written picture counts, a missing template is said, not counted.
  std::filesystem::create_directories(Host(core::DataFolder + "\\Bmp"));
  const int bitmap_terms[5] = {1, 0, 1, 0, 0};
  EXPECT_EQ(ExportHitListBitmaps(bitmap_terms, HitExportVariant{}), 0);
  EXPECT_EQ(Shown().back().rfind("Nothing was exported.\n2 bitmaps could not be written.", 0), 0u);
  std::filesystem::create_directories(Host(core::DataFolder + "\\ImageData"));
  ASSERT_TRUE(platform::gfx::Image::Create(40, 320).Save(Host(core::DataFolder + "\\ImageData\\BLANK2.bmp")));
  EXPECT_EQ(ExportHitListBitmaps(bitmap_terms, HitExportVariant{}), 2);
  // Hit 7: header text 1 (byte 96) P-104, header text 3 (byte 64) 1G3.
  EXPECT_TRUE(std::filesystem::exists(Host(core::DataFolder + "\\Bmp\\BMP00007_P-104_1G3.bmp")));
  SetAllMarks(0);
  EXPECT_EQ(ExportHitListBitmaps(bitmap_terms, HitExportVariant{}), 0);
  EXPECT_EQ(Shown().back(), "No Selected.");
}

// A result file that cannot be made is said, and the closing message does not call the
// entries written: per-entry files in a missing export folder, and a collecting file that
// cannot take the place of a folder of its name.
TEST_F(HitListTest, TextExportSaysWhichEntriesCouldNotBeWritten) {
  PutTen({});
  OpenHitList();
  for (int h : {1, 4}) DBHitTable.selected[h] = 1;
  int terms[12] = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  platform::text::CopyToField(core::DataFolder + "\\Missing", core::SettingsBlock.ExportFolder);
  auto cant_open = [this] {
    const std::vector<std::string> shown = Shown();
    return std::count(shown.begin(), shown.end(), "Can't Open Result !!");
  };
  EXPECT_EQ(ExportHitListText(terms, HitExportVariant{}), 0);
  EXPECT_EQ(cant_open(), 2);
  EXPECT_EQ(Shown().back(), "Nothing was exported.\n2 entries could not be written.");

  core::SettingsBlock.ExportFolder[0] = '\0';
  DBHitTable.selected[4] = 0;
  EXPECT_EQ(ExportHitListText(terms, HitExportVariant{}), 1);
  EXPECT_EQ(Shown().back(), "Data Text Out Completed.");

  terms[10] = 1;
  std::filesystem::create_directories(Host(core::DataFolder + "\\Csv\\EXPORT.txt"));
  EXPECT_EQ(ExportHitListText(terms, HitExportVariant{}), 0);
  EXPECT_EQ(cant_open(), 3);
  EXPECT_EQ(Shown().back(), "Nothing was exported.\n1 entries could not be written.");
}

TEST(HitBitmapNameTest, HeaderTextsNameTheFileInsideBmp) {
  core::DataFolder = "C:\\D";
  const int terms[5] = {1, 0, 1, 0, 0};
  const std::string texts[5] = {"P-104", "x", "1G3", "", ""};
  EXPECT_EQ(ListBitmapName(7, texts, terms), "C:\\D\\Bmp\\BMP00007_P-104_1G3");
  const std::string hostile[5] = {"..\\x", "", "../../etc", "", ""};
  const std::string name = ListBitmapName(3, hostile, terms);
  EXPECT_EQ(name.rfind("C:\\D\\Bmp\\BMP00003_", 0), 0u);
  EXPECT_EQ(name.find('\\', 12), std::string::npos);
  EXPECT_EQ(name.find('/'), std::string::npos);
  EXPECT_EQ(name.find(".."), std::string::npos);
}

}  // namespace
}  // namespace database::testing
