/*
 * Checks how a job's chosen candidate and its history steps are laid side by side, looked up by
 * colorant, scaled for a trend and deleted. The step table holds the candidate in row 0 and
 * history step t in row t + 1, all aligned to the key list in kColorantOrderRow, so one column
 * position means the same colorant in every row. Helpers build records in memory with -1 in the
 * unused ids. The fixture-based deletion test works instead on the global core::HistoryTable and
 * on record and picture files, so the files are made first, the steps written next, and the table
 * built before a step is deleted.
 */
#include "engine/recipe/touch_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/tests/data_test_support.h"

namespace engine {
namespace {

// The record is cleared explicitly, since an empty position is marked by id -1 and not by zeroed
// memory.
core::HistoryRecord EmptyStep() {
  core::HistoryRecord h;
  core::ClearHistoryStep(h);
  return h;
}

// An in-memory history in which every step starts empty, so a test fills just the steps it needs
// and the gaps between them count as missing steps.
struct Steps {
  core::HistoryRecord step[core::kHistorySteps];
  Steps() {
    for (auto& h : step) h = EmptyStep();
  }
  // Marks step t present and puts (group slot, id, amount) entries in its formula.
  core::HistoryRecord& Fill(int t, std::initializer_list<std::tuple<int, int, double>> grouped,
                            std::initializer_list<std::tuple<int, int, float>> additives = {}) {
    core::HistoryRecord& h = step[t];
    // Presence comes from the trial spectrum, not from the formula: Fill(0, {}) still gives a
    // present step, to which a test can then add slot entries.
    h.TrialSpectra[0][0] = 0.5;
    for (auto [slot, id, amount] : grouped) h.Formula.Ids[slot] = id, h.Formula.Amounts[slot] = amount;
    for (auto [i, id, amount] : additives) h.ExtraIds[i] = static_cast<std::int16_t>(id), h.ExtraAmounts[i] = amount;
    return h;
  }
};

// Builds a candidate from (group slot, id, amount) entries. Value-initialisation would leave each
// id at 0, which is a usable colorant id in these tests, so all three id arrays are set to -1
// before the entries go in.
core::OutputRecord Candidate(std::initializer_list<std::tuple<int, int, double>> grouped) {
  core::OutputRecord o{};
  for (auto& id : o.Formula.Ids) id = -1;
  for (auto& id : o.Slots.Ids) id = -1;
  for (auto& id : o.ExtraIds) id = -1;
  for (auto [slot, id, amount] : grouped) o.Formula.Ids[slot] = id, o.Formula.Amounts[slot] = amount;
  return o;
}

// The (id, layer, class) of the colorant list, -1 ids for the empty positions, up to the last
// listed one.
std::vector<std::tuple<int, int, int>> List(const StepColorantTable& t) {
  std::vector<std::tuple<int, int, int>> out;
  int last = -1;
  // Scans every column instead of stopping at the first empty one, because the two empty separator
  // positions between layers come before further entries.
  for (int k = 0; k < kHistoryColumns; ++k)
    if (!t[kColorantOrderRow][k].Empty()) last = k;
  for (int k = 0; k <= last; ++k) {
    const auto& e = t[kColorantOrderRow][k];
    out.emplace_back(e.id, e.layer, e.kind);
  }
  return out;
}

// The key order is layer, then class, then id, whatever slot a colorant was stored in. Colorant 7
// sits in slot 0 of the candidate and slot 1 of the batch, yet lands in column 1 of both rows,
// after colorant 2. The candidate row reads 300, 125, 50, empty; the batch row 310, 120, 40, 7.5.
TEST(StepColorantTable, TwoCoatRowsShareOneKeyOrderedListWithAmountsTimesTen) {
  Steps s;
  // Candidate and first batch use the same colorants in another order; an additive too.
  const core::OutputRecord cand = Candidate({{0, 7, 12.5}, {1, 2, 30.0}, {core::kFlopSlot0, 1, 5.0}});
  s.Fill(0, {{0, 2, 31.0}, {1, 7, 12.0}, {core::kFlopSlot0, 1, 4.0}}, {{0, 3, 0.75f}});
  const StepColorantTable t = BuildStepColorantTable(&cand, 0, s.step, 0);
  using E = std::tuple<int, int, int>;
  EXPECT_EQ(List(t), (std::vector<E>{{2, 0, 0}, {7, 0, 0}, {1, 0, 3}, {3, 0, 4}}));
  EXPECT_FLOAT_EQ(t[0][1].amount, 125.0f);  // 12.5 stored, shown as grams of 1,000
  EXPECT_FLOAT_EQ(t[0][0].amount, 300.0f);
  EXPECT_TRUE(t[0][3].Empty());  // the candidate has no additive
  EXPECT_FLOAT_EQ(t[1][3].amount, 7.5f);
  EXPECT_FLOAT_EQ(t[1][2].amount, 40.0f);
  // Rows 2 and up belong to steps 1 and later, which were not filled.
  for (int r = 2; r < kColorantOrderRow; ++r) EXPECT_TRUE(t[r][0].Empty()) << r;
}

// Layer is part of the key, so colorant 4 gets one column per layer. Class is too: effect 2 and
// additive 2 of the top layer stay apart as {2, 1, 1} and {2, 1, 4}.
TEST(StepColorantTable, ThreeCoatLayersAreSeparatedByTwoEmptyPositions) {
  Steps s;
  // Absorption 1-4 and flop 1 are the base; absorption 5-6, effects and flop 2-3 the top. Colorant 4
  // occurs in both layers.
  s.Fill(0, {{0, 4, 10.0}, {1, 9, 20.0}, {4, 4, 5.0}, {core::kMetallicSlot0, 2, 6.0}, {core::kFlopSlot0 + 1, 0, 1.0}},
         {{0, 1, 1.0f}, {6, 2, 2.0f}});
  const StepColorantTable t = BuildStepColorantTable(nullptr, -1, s.step, 4);
  using E = std::tuple<int, int, int>;
  EXPECT_EQ(List(t),
            (std::vector<E>{
                {4, 0, 0}, {9, 0, 0}, {1, 0, 4}, {-1, 0, 0}, {-1, 0, 0}, {4, 1, 0}, {2, 1, 1}, {0, 1, 3}, {2, 1, 4}}));
  EXPECT_TRUE(t[0][0].Empty());  // no candidate chosen
  // The arguments after the table are row, id, layer and class. The same colorant 4 gives 5.0 x 10
  // on layer 1 and 10.0 x 10 on layer 0.
  EXPECT_FLOAT_EQ(StepColorantAmount(t, 1, 4, 1, 0), 50.0);
  EXPECT_FLOAT_EQ(StepColorantAmount(t, 1, 4, 0, 0), 100.0);
  GroupTotal totals[kHistoryColumns];
  // The separator splits the row into two groups, and additives count in their layer's total: the
  // base is (10 + 20 + 1) x 10 = 310, the top (5 + 6 + 1 + 2) x 10 = 140.
  ASSERT_EQ(GroupTotals(t, 1, totals), 2);
  EXPECT_DOUBLE_EQ(totals[0].total, 310.0);
  EXPECT_DOUBLE_EQ(totals[1].total, 50.0 + 60.0 + 10.0 + 20.0);
}

TEST(StepColorantTable, MissingStepLeavesItsRowEmptyAndLaterColorantsAreListed) {
  Steps s;
  s.Fill(0, {{0, 1, 10.0}});
  s.Fill(1, {{0, 1, 11.0}});
  s.Fill(2, {{0, 1, 11.0}, {1, 8, 0.5}});  // colorant 8 only in correction 2
  s.Fill(4, {{0, 1, 12.0}});               // step 3 missing
  const StepColorantTable t = BuildStepColorantTable(nullptr, -1, s.step, 0);
  // A colorant that first appears in a later step still gets a list column, and the rows of the
  // steps before it stay empty there.
  EXPECT_EQ(t[kColorantOrderRow][1].id, 8);
  EXPECT_TRUE(t[1][1].Empty());
  EXPECT_TRUE(t[2][1].Empty());
  EXPECT_FLOAT_EQ(t[3][1].amount, 5.0f);
  EXPECT_TRUE(t[4][0].Empty());
  EXPECT_FLOAT_EQ(t[5][0].amount, 120.0f);
  // The search ends at the first gap: steps 0, 1, 2 and 4 are filled, but the missing step 3 makes
  // 2 the last filled one. The table itself still shows step 4, in row 5.
  EXPECT_EQ(LastFilledHistoryStep(s.step), 2);
}

TEST(StepColorantTable, SlotFormulasBringTheirLayersAndTheSeparatorDropsTheLastTwo) {
  // Thirty colorants: the candidate's 15 slots on layer 0 (class 0, ids 0..14) and 15 more on
  // layer 1 from the first batch; the separator after 15 pushes the last two out.
  core::OutputRecord cand = Candidate({});
  Steps s;
  core::HistoryRecord& h = s.Fill(0, {});
  for (int i = 0; i < core::kSlotCount; ++i) {
    cand.Slots.Ids[i] = static_cast<std::int16_t>(i), cand.Slots.Layers[i] = 0, cand.Slots.Amounts[i] = 1.0;
    h.Slots.Ids[i] = static_cast<std::int16_t>(i), h.Slots.Layers[i] = 1, h.Slots.Amounts[i] = 2.0;
  }
  // Id i of the top layer lands in column 15 + 2 + i, so id 12 takes column 29, the last one, and
  // ids 13 and 14 would need columns 30 and 31.
  const StepColorantTable t = BuildStepColorantTable(&cand, 108, s.step, 108);
  EXPECT_TRUE(t[kColorantOrderRow][15].Empty());
  EXPECT_TRUE(t[kColorantOrderRow][16].Empty());
  EXPECT_EQ(t[kColorantOrderRow][17].id, 0);
  EXPECT_EQ(t[kColorantOrderRow][29].id, 12);
  EXPECT_FLOAT_EQ(t[1][29].amount, 20.0f);
  // Ids 13 and 14 of the top are gone from the aligned row.
  for (const auto& e : t[1]) EXPECT_TRUE(e.Empty() || e.id < 13) << e.id;
}

// An unsupported coat type gives no entries at all, even for a formula with valid ids; the key
// list stays empty as well.
TEST(StepColorantTable, CoatTypesOutsideTheSplitLeaveRowsEmpty) {
  Steps s;
  s.Fill(0, {{0, 1, 10.0}});
  const core::OutputRecord cand = Candidate({{0, 1, 10.0}});
  const StepColorantTable t = BuildStepColorantTable(&cand, 200, s.step, 205);
  EXPECT_TRUE(t[0][0].Empty());
  EXPECT_TRUE(t[1][0].Empty());
  EXPECT_TRUE(t[kColorantOrderRow][0].Empty());
}

// A column maps to a step as first_shown + column - 1, column 0 being the candidate. With
// first_shown 1, column 2 is step 2 and may be deleted when last_filled is 2; with first_shown 0,
// column 1 is step 0 and is refused. Measured shows as TrialKind 2 and weighed as a set
// SideInt16[1].
TEST(StepDeletion, OnlyTheLastFilledColumnDeletesAndAppendModeWarns) {
  core::HistoryRecord measured = EmptyStep(), weighed = EmptyStep(), both = EmptyStep(), plain = EmptyStep();
  measured.TrialKind = 2;
  weighed.SideInt16[1] = 1;
  both.TrialKind = 2, both.SideInt16[0] = 3;
  struct Case {
    int column, first_shown, last_filled;
    bool append;
    const core::HistoryRecord* step;
    bool allowed;
    DeletionWarning warning;
  } cases[] = {
      {0, 0, -1, true, &plain, false, DeletionWarning::kNone},  // nothing filled
      {1, 0, 2, true, &plain, false, DeletionWarning::kNone},   // not the last step's column
      {2, 1, 2, true, &measured, true, DeletionWarning::kMeasured},
      {2, 1, 2, true, &both, true, DeletionWarning::kMeasured},  // measured wins over weighed
      {2, 1, 2, true, &weighed, true, DeletionWarning::kWeighed},
      {2, 1, 2, false, &both, true, DeletionWarning::kNone},  // outside append mode
      {1, 0, 0, true, &both, true, DeletionWarning::kNone},   // the first batch never warns
  };
  for (const Case& c : cases) {
    const StepDeletionPlan p = PlanStepDeletion(c.column, c.first_shown, c.last_filled, c.append, *c.step);
    EXPECT_EQ(p.allowed, c.allowed) << c.column << " " << c.last_filled;
    EXPECT_EQ(p.warning, c.warning) << c.column << " " << c.last_filled;
    if (p.allowed) {
      // The number shown to the user counts from 1, while steps count from 0.
      EXPECT_EQ(p.number, p.step + 1);
    }
  }
  StepDeletionPlan first{true, 0, 1, DeletionWarning::kNone};
  // The plan's warning and the second argument together choose the text: 0 gives the plain English
  // question, 12 the Vietnamese one that tells of the existing weight.
  EXPECT_EQ(StepDeletionQuestion(first, 0), "No.1 data will be delete. Are you OK(Y/N)?\n");
  first.warning = DeletionWarning::kWeighed;
  EXPECT_EQ(StepDeletionQuestion(first, 12), "Ban co xoa 1 khong?Da co trong luong!");
  EXPECT_EQ(StepDeletionQuestion(first, 3), "");
}

class HistoryStepDeleteTest : public core::testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    const core::DataPathTableRecord& t = core::DataPathTable;
    // The base SetUp has already run at this point, and the step, side-record and three image
    // files each get 2000 zeroed records for the test to read and write.
    Zeros(t.HSTdataPath, core::kHistoryRecordSize, 2000);
    Zeros(t.HSTSdataPath, core::kHistorySideRecordSize, 2000);
    for (const std::string* img : {&t.HSTdataImagePath, &t.HSTdataImage2Path, &t.HSTdataImage3Path})
      Zeros(*img, core::kImageDataRecordSize, 2000);
  }
};

TEST_F(HistoryStepDeleteTest, DeletesTheStepItsRowEveryPictureAndLowersTheCursors) {
  const int work = 3;
  // HistoryTable is global, so whatever an earlier test left in it is cleared before the steps are
  // filled and written.
  core::ClearHistoryData(0);
  for (int t = 0; t <= 4; ++t) {
    core::HistoryTable[t].TrialSpectra[0][0] = 0.4;
    core::HistoryTable[t].Formula.Ids[0] = 1;
    core::HistoryTable[t].Formula.Amounts[0] = 10.0 + t;
    ASSERT_EQ(core::AccessHistoryData(work, t, core::kHistoryWrite), 0);
  }
  StepColorantTable table = BuildStepColorantTable(nullptr, -1, core::HistoryTable, 0);
  ASSERT_FALSE(table[5][0].Empty());
  // Pictures of every type and view of step 4, and one of step 3 that must stay.
  std::vector<std::string> pictures;
  for (int variant = 0; variant <= 2; ++variant)
    for (int view = 0; view <= 9; ++view)
      pictures.push_back(core::BuildSampleImagePath(core::kImageSourceWork, 2, work, 4, variant, view));
  const std::string kept = core::BuildSampleImagePath(core::kImageSourceWork, 2, work, 3, 0, 0);
  for (const std::string& p : pictures) Put(p, {1, 2, 3});
  Put(kept, {1});

  HistoryCursor cursor{4, 4};
  // Step 4 is row 5 of the table, so that row empties while row 4, step 3, remains. Both cursors
  // stood on the deleted step and drop to 3.
  EXPECT_EQ(DeleteHistoryStep(work, 4, true, table, cursor), 0);
  EXPECT_EQ(cursor.last_filled, 3);
  EXPECT_EQ(cursor.current, 3);
  EXPECT_TRUE(table[5][0].Empty());
  EXPECT_FALSE(table[4][0].Empty());
  for (const std::string& p : pictures) EXPECT_FALSE(std::filesystem::exists(Host(p))) << p;
  EXPECT_TRUE(std::filesystem::exists(Host(kept)));
  // The stored step reads back as a never filled one.
  core::HistoryTable[4].TrialSpectra[0][0] = 9.0;
  // The 9.0 just put in memory makes step 4 look present, so the checks below pass only if the
  // read replaces it with the cleared record from the file.
  ASSERT_EQ(core::AccessHistoryData(work, 4, core::kHistoryRead), 0);
  EXPECT_FALSE(HistoryStepPresent(core::HistoryTable[4]));
  // The deletion stores the empty mark -1, not zeros, which would read back as colorant id 0.
  EXPECT_EQ(core::HistoryTable[4].Formula.Ids[0], -1);
  EXPECT_EQ(LastFilledHistoryStep(core::HistoryTable), 3);

  HistoryCursor behind{3, 2};
  // The current step is already below the deleted one, so it stays at 2; only last_filled is
  // lowered.
  DeleteHistoryStep(work, 3, false, table, behind);
  EXPECT_EQ(behind.last_filled, 2);
  EXPECT_EQ(behind.current, 2);
  EXPECT_TRUE(std::filesystem::exists(Host(kept)));  // pictures untouched without an imaging instrument
}

// The current step's entry at the given index names the colorant, which is then searched by id in
// the asked column's formula. Index 4 of step 1 holds colorant 7, so column 2 gives 6.0 x 10
// there, column 1 gives 5.0 x 10 from index 1, and column 0 the candidate's 4.0 x 10. A result of
// -1 means no entry, which keeps it apart from an amount of 0.
TEST(StepAmountLookup, ColorantsAreFoundByIdWhereverACorrectionPutThem) {
  Steps s;
  core::OutputRecord cand = Candidate({{1, 7, 4.0}});
  s.Fill(0, {{1, 7, 5.0}, {2, 8, 1.0}});
  s.Fill(1, {{4, 7, 6.0}}, {{0, 3, 0.5f}});  // colorant 7 moved from index 1 to index 4
  s.step[1].Slots.Ids[2] = 9, s.step[1].Slots.Layers[2] = 1, s.step[1].Slots.Classes[2] = 0;
  s.step[1].Slots.Amounts[2] = 2.5;
  s.step[0].Slots.Ids[4] = 9, s.step[0].Slots.Layers[4] = 1, s.step[0].Slots.Classes[4] = 0;
  s.step[0].Slots.Amounts[4] = 3.0;
  JobFormulas job{&cand, s.step, 1};
  int id = 0;
  EXPECT_DOUBLE_EQ(ReferenceAmountInColumn(job, 0, 2, 4, 0, 6, 10.0, id), 60.0);
  EXPECT_EQ(id, 7);
  EXPECT_DOUBLE_EQ(ReferenceAmountInColumn(job, 0, 1, 4, 0, 6, 10.0, id), 50.0);  // found at index 1
  EXPECT_DOUBLE_EQ(ReferenceAmountInColumn(job, 0, 0, 4, 0, 6, 10.0, id), 40.0);  // the candidate
  // The search range now starts at index 2, which leaves out index 1, where step 0 holds colorant
  // 7.
  EXPECT_DOUBLE_EQ(ReferenceAmountInColumn(job, 0, 1, 4, 2, 6, 10.0, id), -1.0);  // outside the range
  EXPECT_DOUBLE_EQ(ReferenceAmountInColumn(job, 0, 1, 0, 0, 6, 10.0, id), -1.0);  // empty reference slot
  // The id is reset to -1 on an empty reference, so the 7 found earlier does not linger.
  EXPECT_EQ(id, -1);
  EXPECT_DOUBLE_EQ(ReferenceAmountInColumn(job, 4, 2, 0, 0, 10, 10.0, id), 5.0);  // an additive
  EXPECT_DOUBLE_EQ(ReferenceAmountInColumn(job, 4, 1, 0, 0, 10, 10.0, id), -1.0);
  // Slot lookups also match layer and class: slot 2 of the current step names colorant 9 on layer
  // 1, and step 0 has it in slot 4 with 3.0 x 10.
  EXPECT_DOUBLE_EQ(ReferenceSlotAmountInColumn(job, 0, 1, 1, 2, 10.0, id), 30.0);
  EXPECT_EQ(id, 9);
  EXPECT_DOUBLE_EQ(ReferenceSlotAmountInColumn(job, 0, 0, 1, 2, 10.0, id), -1.0);  // the other layer
  EXPECT_EQ(FindSlotEntry(s.step[0].Slots, 0, 0, 9), -1);
  // Without a current step only the candidate's own column has amounts.
  job.current_step = -1;
  // The candidate now supplies the reference too: its index 1 holds colorant 7, hence 4.0 x 10.
  EXPECT_DOUBLE_EQ(ReferenceAmountInColumn(job, 0, 0, 1, 0, 6, 10.0, id), 40.0);
  EXPECT_DOUBLE_EQ(ReferenceAmountInColumn(job, 0, 1, 1, 0, 6, 10.0, id), -1.0);
  EXPECT_EQ(id, -1);
}

// The smallest scale is 3, so 0.1 gives 3 and 3.01 moves up to 4. A largest value of 0, one above
// 100 and NaN all fall to 100, so the scale stays finite and non-zero, but 100.5 lies slightly
// beyond it.
TEST(StepTrend, ScaleIsTheFirstSeriesValueNotBelowTheLargest) {
  const std::pair<double, double> cases[] = {{3.0, 3.0},    {3.01, 4.0},    {0.1, 3.0},     {0.0, 100.0}, {12.0, 12.0},
                                             {80.5, 100.0}, {100.0, 100.0}, {100.5, 100.0}, {NAN, 100.0}};
  for (auto [m, scale] : cases) EXPECT_DOUBLE_EQ(StepTrendScale(m), scale) << m;
}

}  // namespace
}  // namespace engine
