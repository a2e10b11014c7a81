// The weighing window's "Search" over database entries of the three sets: the dropped and the
// kept formulas, the outputs in score order, the radar lock and the refusals.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/editions/weighing/wpx_search.h"
#include "app/mainwindow/tests/work_data_fixture.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/database_set.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"
#include "database/store/trial_fields.h"
#include "platform/text/text.h"

namespace app {
namespace {

using database::testing::Sample;
using database::testing::StepSpec;

// Stores a few database entries at chosen distances from one target, indexes them, runs the
// weighing window's searches on work 0 and compares the global output, work and progress tables
// with the expected ranking. Put writes the entries, BuildIndex follows the last of them, and only
// then does a search run. Each stored formula carries its set and entry number in its comment
// text, so CommentOf tells which entry reached an output row. Window() turns the window's
// callbacks into recorded messages, progress texts and counters.
class WpxDatabaseSearchTest : public testing::WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    // The price table is global and one test overwrites prices in it, so the whole table is kept
    // here and put back in TearDown.
    std::memcpy(saved_costs_, core::ColorantCost, sizeof saved_costs_);
    MakeWork(0, target_, 0);
    // Put stores its entries under the same maker text. The radar lock depends on it: the first
    // test empties this field and the lock no longer appears.
    platform::text::CopyToField("27TOYOTA", core::WorkTable[0].HeaderText4);
    core::CurrentWork = 0;
    // -1 means that no correction step is shown. With a step of 1 the search is refused as
    // correction work.
    core::CurrentHistoryStep = -1;
    core::CurrentLanguage = 0;
    core::WorkTable[0].WorkEditionFlag = 0;
  }
  void TearDown() override {
    std::memcpy(core::ColorantCost, saved_costs_, sizeof saved_costs_);
    core::WorkTable[0].WorkEditionFlag = 0;
    core::CurrentLanguage = 0;
    WorkDataTest::TearDown();
  }
  // The lambdas are matched to the window's members by position and capture the fixture, so the
  // returned window must not outlive the test that asked for it.
  WpxSearchWindow Window() {
    return {[this](std::string_view text) { messages_.emplace_back(text); },
            [this] { ++panels_; },
            [this] { ++repaints_; },
            {},
            [this](std::string_view text) { progress_.emplace_back(text); }};
  }
  // Entry `entry` of `set` with the maker "27", `shift` from the target, of absorption colorant `colorant`.
  static void Put(int set, int entry, double shift, int colorant, const char* item64 = "") {
    StepSpec s;
    s.spectra = Sample(0.2 + shift, 0.5, 12.0);
    // The first number is the colorant category and the second its id, the same pair that indexes
    // ColorantCost. Pricing ColorantCost[0][5] therefore decides about entries stored with
    // colorant 5.
    s.formula = {{0, colorant, 60.0f}, {1, 2, 40.0f}};
    s.comment = std::to_string(set) + ":" + std::to_string(entry);
    database::DBHeader3Record items{};
    platform::text::CopyToField(item64, items.item64[0]);
    platform::text::CopyToField("2", items.item16[0]);
    // The selector names the set that PutEntry writes to. It is switched just for this write and
    // goes back to 0 afterwards, so the set of one entry does not carry over into later database
    // calls.
    core::DBSetSelector = static_cast<std::int16_t>(set);
    database::testing::PutEntry(entry, {"", "", "", "27TOYOTA", ""}, {s}, &items);
    core::DBSetSelector = 0;
  }
  // A failed ASSERT leaves just this helper. The calling test goes on, and its later expectations
  // then fail as well.
  static void BuildIndex() { ASSERT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0); }
  static std::string CommentOf(int row) { return platform::text::FromField(core::OutputTable[row].Comment); }

  core::AngleSpectra target_ = Sample(0.2, 0.5, 12.0);
  // The dimensions have to match core::ColorantCost, because both copies use the size of this
  // array.
  float saved_costs_[core::kColorantCategories][106];
  std::vector<std::string> messages_, progress_;
  int panels_ = 0, repaints_ = 0;
};

// The private entry is the closest of all with a shift of 0.0005, yet its colorant costs -1 and it
// is dropped. The rest rank by shift across the sets: 0.001 and 0.003 from the general set, then
// 0.004 from the user set.
TEST_F(WpxDatabaseSearchTest, KeptFormulasBecomeOutputsInScoreOrderAndARadarBestLocksTheWork) {
  core::ColorantCost[0][5] = -1.0f;  // not for sale
  core::ColorantCost[0][6] = 0.0f;   // free: offered
  core::ColorantCost[0][7] = 3.0f;
  Put(database::kPrivateSet, 0, 0.0005, 5);
  Put(database::kUserSet, 0, 0.004, 6);
  Put(database::kGeneralSet, 0, 0.001, 7, "77/1");
  Put(database::kGeneralSet, 1, 0.003, 7);
  BuildIndex();

  ASSERT_EQ(WpxSearchTarget(0, Window()), WpxSearchEnd::kStored);
  EXPECT_EQ(CommentOf(0), "0:0");
  EXPECT_EQ(CommentOf(1), "0:1");
  EXPECT_EQ(CommentOf(2), "2:0") << "a colorant of cost 0 is offered";
  EXPECT_EQ(CommentOf(3), "") << "a colorant of negative cost is not";
  EXPECT_EQ(core::OutputTable[0].OutputMark4, database::kGeneralSet);
  EXPECT_EQ(core::OutputTable[2].OutputMark4, database::kUserSet);
  EXPECT_EQ(core::WorkTable[0].WorkEditionFlag, 1) << "the best general formula is a radar formula";
  ASSERT_EQ(messages_.size(), 1u);
  // rfind with position 0 tests for a prefix, so the text after the first line of the message is
  // left open.
  EXPECT_EQ(messages_[0].rfind("Because of safety, it is color matching function is disable\r\n", 0), 0u);
  EXPECT_EQ(core::CurrentOutput, 0);
  EXPECT_EQ(core::WorkTable[0].SelectedOutput, 0);
  EXPECT_EQ(core::CalcActivityState, 0);
  EXPECT_EQ(repaints_, 1);

  // The outputs are on file.
  core::ClearOutputData(0);
  // The table was cleared just before, so the comment found below can only have come from the
  // file.
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(CommentOf(2), "2:0");

  // Without a car maker the work is never a radar work, and a search clears the lock.
  core::WorkTable[0].HeaderText4[0] = '\0';
  messages_.clear();
  // Database and index are unchanged from the first search. Only the maker is gone, and the flag
  // that was 1 has to drop to 0.
  ASSERT_EQ(WpxSearchTarget(0, Window()), WpxSearchEnd::kStored);
  EXPECT_EQ(core::WorkTable[0].WorkEditionFlag, 0);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(WpxDatabaseSearchTest, RefusalsAndEmptySearchesSayOnceAndStoreNothing) {
  Put(database::kGeneralSet, 0, 0.001, 7);
  BuildIndex();
  const struct {
    bool measured;
    int step;
    int coat;
    const char* message;
    WpxSearchEnd end;
  } cases[] = {
      {false, -1, 0, "Target Color not Measure.", WpxSearchEnd::kRefused},
      {true, 1, 0, "Search Function can not use during correction work.", WpxSearchEnd::kRefused},
      {true, -1, 6, "Nothing Data.     ", WpxSearchEnd::kNothing},  // no candy entry
  };
  for (const auto& c : cases) {
    // A default AngleSpectra is all zeros, which counts as a target that was not measured.
    MakeWork(0, c.measured ? target_ : core::AngleSpectra{}, c.coat);
    core::CurrentHistoryStep = c.step;
    messages_.clear();
    EXPECT_EQ(WpxSearchTarget(0, Window()), c.end) << c.message;
    ASSERT_EQ(messages_.size(), 1u) << c.message;
    EXPECT_EQ(messages_[0], c.message);
    // A zero in the first predicted value marks an output row as empty.
    EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.0) << c.message;
    EXPECT_EQ(core::CalcActivityState, 0) << c.message;
  }
  // Other languages are not told.
  core::CurrentLanguage = 3;
  messages_.clear();
  // The work is still that of the last case, coat type 6 with no step, so the result is kNothing
  // again and just the message is missing.
  EXPECT_EQ(WpxSearchTarget(0, Window()), WpxSearchEnd::kNothing);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(WpxDatabaseSearchTest, SearchAndCorrectionHandsOverTheTenBestOrStoresARadarFormulaAsItStands) {
  // The shift falls as the number rises: entry 0 lies 0.015 away, entry 14 only 0.001. The ten
  // best are therefore entries 14 down to 5.
  for (int i = 0; i < 15; ++i) Put(database::kGeneralSet, i, 0.001 * (15 - i), 7);
  BuildIndex();
  int hits = 0;
  ASSERT_EQ(WpxPrepareSearchAndCorrection(0, Window(), hits), WpxSacEnd::kLaunch);
  EXPECT_EQ(hits, kWpxSacHits);
  EXPECT_EQ(database::DBHitTable.count, kWpxSacHits);
  EXPECT_EQ(database::DBHitTable.entry[0], 14) << "the closest first";
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::DatabaseCheck].total.load(), kWpxSacHits);
  EXPECT_EQ(core::CalcProgressBlock.totalCalculationLoad, kWpxSacHits);
  EXPECT_EQ(core::CalcProgressBlock.workIndex.load(), 0);
  EXPECT_EQ(core::FirstTickFlag, -1);
  EXPECT_EQ(core::ProgressPanelMode, 2);
  EXPECT_EQ(progress_, (std::vector<std::string>{"SAC Caluclation Start.."}));
  EXPECT_EQ(core::CalcProgressBlock.absorptionIds[0].load(), -1) << "no formula worked on yet";
  EXPECT_EQ(core::CalcProgressBlock.flopIds[2].load(), -1);
  EXPECT_EQ(core::CalcProgressBlock.slotIds[14].load(), -1);
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.0) << "the worker makes the outputs";
  EXPECT_TRUE(messages_.empty());

  // The closest entry is a radar formula: the ten hits are stored as they are, the work locked.
  Put(database::kGeneralSet, 15, 0.0001, 7, "77/1");
  // The index was built before entry 15 existed and has to be built again for the search to find
  // it.
  BuildIndex();
  // Entry 15 at 0.0001 now leads, so rows 0 to 9 hold entries 15 down to 6, and entry 5, the tenth
  // hit before, falls out.
  ASSERT_EQ(WpxPrepareSearchAndCorrection(0, Window(), hits), WpxSacEnd::kRadar);
  // The hit count reports 0 although ten outputs are stored, as nothing is handed over for
  // correction.
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(core::WorkTable[0].WorkEditionFlag, 1);
  EXPECT_EQ(CommentOf(0), "0:15");
  EXPECT_EQ(CommentOf(9), "0:6");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            "Formulations for Millimeter-wave radar have limited\r\ncolor correction functions to keep safe.\r\n"
            "Please make paint according to the non corrected formula.");
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(CommentOf(9), "0:6") << "on file";

  // A locked work is corrected no more.
  messages_.clear();
  // The lock set by the previous call is still on the work, which is what refuses this one.
  EXPECT_EQ(WpxPrepareSearchAndCorrection(0, Window(), hits), WpxSacEnd::kRefused);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("millimeter-wave radar corresponding type"), std::string::npos);
}

// An output filled from a hit takes the formula of the form its coat code names; a code of no
// coat the window knows gives neither a formula nor a coat type.
TEST_F(WpxDatabaseSearchTest, AHitOfAnUnknownCoatCodeFillsNoFormula) {
  struct Case {
    std::int16_t code;
    bool grouped, slots;  // which form of the output holds the stored colorant
  };
  for (const Case c : {Case{0, true, false}, Case{104, false, true}, Case{201, false, false}, Case{7, false, false}}) {
    SCOPED_TRACE(c.code);
    StepSpec s;
    s.coat_code = c.code;
    s.formula = {{0, 7, 60.0f}};
    core::DBSetSelector = static_cast<std::int16_t>(database::kGeneralSet);
    database::testing::PutEntry(0, {"", "", "", "27TOYOTA", ""}, {s});
    core::DBSetSelector = 0;
    // The hit row is written by hand, pointing to entry 0, step 0 of the general set, so this test
    // needs neither an index nor a search.
    database::DBHitTable.entry[0] = 0, database::DBHitTable.step[0] = 0;
    database::DBHitTable.set_code[0] = static_cast<std::int16_t>(database::kGeneralSet);
    core::ClearOutputData(0);
    // The coat type of a cleared output is read before the fill, so the check below compares with
    // it instead of assuming its value.
    const std::int16_t cleared = database::OutputCoatType(core::OutputTable[0]);
    const core::ColourTriple lab[10] = {};
    // The return value is 1 for the unknown codes 201 and 7 too, so a caller cannot tell from it
    // that no formula was taken.
    ASSERT_EQ(WpxFillOutputFromHit(0, 0, lab), 1);
    core::OutputRecord& out = core::OutputTable[0];
    EXPECT_EQ(out.Formula.Ids[0] == 7, c.grouped);
    EXPECT_EQ(out.Slots.Ids[0] == 7, c.slots);
    if (!c.grouped && !c.slots) {
      EXPECT_EQ(database::OutputCoatType(out), cleared);
      for (int k = 0; k < core::kSlotCount; ++k) EXPECT_EQ(out.Slots.Ids[k], -1) << k;
    }
  }
}

// What a search stores goes with the work: a reloaded work keeps the radar lock and the spray
// instructions of its best formula's entry.
TEST_F(WpxDatabaseSearchTest, TheLockAndTheSprayInstructionsOfTheBestEntryComeBackWithTheWork) {
  StepSpec s;
  s.spectra = Sample(0.2005, 0.5, 12.0);
  s.formula = {{0, 7, 60.0f}, {1, 2, 40.0f}};
  database::DBHeader3Record items{};
  platform::text::CopyToField("77/1", items.item64[0]);
  platform::text::CopyToField("2", items.item16[0]);
  platform::text::CopyToField("07", items.item16[1]);
  platform::text::CopyToField("12.5", items.item16[2]);
  platform::text::CopyToField("8", items.item16[3]);
  platform::text::CopyToField("2", items.item16[4]);
  platform::text::CopyToField("3", items.item16[7]);
  core::DBSetSelector = static_cast<std::int16_t>(database::kGeneralSet);
  database::testing::PutEntry(0, {"", "", "", "27TOYOTA", ""}, {s}, &items);
  core::DBSetSelector = 0;
  BuildIndex();

  ASSERT_EQ(WpxSearchTarget(0, Window()), WpxSearchEnd::kStored);
  core::ClearWorkSlot(0);
  // The slot was cleared first, so the flag and the spray fields below come from the target file.
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(core::WorkTable[0].WorkEditionFlag, 1);
  // Spray field i is item16[i + 1]: items 1 to 4 and 7 fill fields 0 to 3 and 6. Items 5 and 6
  // were not set and come back empty.
  EXPECT_EQ(WpxSprayFields(core::WorkTable[0]), (std::array<std::string, 7>{"07", "12.5", "8", "2", "", "", "3"}));
  // The entry's level code goes with the stored formula, for the toner addition to read.
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  // The level code is stored as two bytes, low byte first.
  EXPECT_EQ(core::OutputTable[0].ComplexValue848[0] | (core::OutputTable[0].ComplexValue848[1] << 8), 2);
}

TEST_F(WpxDatabaseSearchTest, CorrectedOutputsTakeTheLevelCodeOfTheirEntryPastEmptyOutputs) {
  const auto put = [](int entry, const char* level) {
    StepSpec s;
    s.spectra = Sample(0.2, 0.5, 12.0);
    s.formula = {{0, 7, 60.0f}, {1, 2, 40.0f}};
    database::DBHeader3Record items{};
    platform::text::CopyToField(level, items.item16[0]);
    core::DBSetSelector = static_cast<std::int16_t>(database::kGeneralSet);
    database::testing::PutEntry(entry, {"", "", "", "27TOYOTA", ""}, {s}, &items);
    core::DBSetSelector = 0;
  };
  put(0, "3122");
  put(1, "1100");
  core::ClearOutputData(0);
  // Outputs 0 and 2 hold corrected formulas; output 1 is empty and must not end the walk.
  const int rows[] = {0, 2};
  for (int k = 0; k < 2; ++k) {
    core::OutputRecord& o = core::OutputTable[rows[k]];
    o.PredictedSpectra = target_;
    // These marks lead back to the source entry: output 0 to entry 0 with level 3122, output 2 to
    // entry 1 with level 1100.
    o.OutputMark2 = k;
    o.OutputMark3 = 0;
    o.OutputMark4 = static_cast<std::int16_t>(database::kGeneralSet);
  }
  const auto level = [](int row) {
    const core::OutputRecord& o = core::OutputTable[row];
    // For 3122 the bytes are 50 and 12, since 12 * 256 + 50 = 3122.
    return static_cast<std::int16_t>(o.ComplexValue848[0] | (o.ComplexValue848[1] << 8));
  };

  EXPECT_EQ(WpxBalanceOutputsByLevelCode(0), 0);
  EXPECT_EQ(level(0), 0);

  // The argument 5 takes in the empty output 1 as well as 0 and 2. The result counts the outputs
  // that received a code, here 2.
  EXPECT_EQ(WpxBalanceOutputsByLevelCode(5), 2);
  EXPECT_EQ(level(0), 3122);
  EXPECT_EQ(level(1), 0);
  EXPECT_EQ(level(2), 1100);
}

}  // namespace
}  // namespace app
