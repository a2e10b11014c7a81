// The tablet window's "Search" and "S.A.C." over database entries of the three sets: which
// hits become outputs, their order by the match score, and the failures; and the two buttons in
// the window, the second handing the hits to the worker.

#include "app/editions/tablet/tablet_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/editions/tablet/tests/tablet_window_fixture.h"
#include "app/mainwindow/tests/stored_entries.h"
#include "app/mainwindow/tests/work_data_fixture.h"
#include "core/colour/flop_match_score.h"
#include "core/data/records/output_files.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"

namespace app {
namespace {

using database::DBHitTable;
using database::testing::Sample;
using database::testing::StepSpec;

// Exercises the tablet search at three levels: its small lookup functions alone, whole searches
// over entries the tests store themselves, and button clicks in the running window. The search
// tests follow one order: store entries, build the index, then search work 0. Results come back
// partly as a returned hit count and partly through global tables in core and database, so the
// assertions read those tables directly. The callbacks of a search are recorded by the fixture
// instead of reaching a window.
TEST(TabletSearchTables, TypesFiltersAndAngleWeights) {
  const struct {
    bool target, header, texture;
    int type;
  } types[] = {{false, true, true, 0},
               {true, false, false, 1},
               {true, true, false, 2},
               {true, false, true, 7},
               {true, true, true, 8}};
  // Without a target the type is 0 even when header and texture are both set; with one, header and
  // texture choose between 1, 2, 7 and 8.
  for (const auto& t : types) EXPECT_EQ(TabletSearchType(t.target, t.header, t.texture), t.type);

  EXPECT_EQ(TabletSearchFilter(-1).solid_only, 1) << "a free coat searches every kind";
  EXPECT_EQ(TabletSearchFilter(-1).high_complex, 1);
  EXPECT_EQ(TabletSearchFilter(1).high_complex, 0);
  EXPECT_EQ(TabletSearchFilter(109).three_coat_only, 1);
  EXPECT_EQ(TabletSearchFilter(42).metallic_only, 0);

  // Model 19 weighs geometries 2, 4 and 6 alike: 33 % each (integer part); the geometries
  // beyond the count keep what they had.
  std::int16_t w[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  // Indices count from 0, so geometries 2, 4 and 6 are w[1], w[3] and w[5], each 100 / 3 cut to
  // 33. The starting 9s tell written places from untouched ones: the other geometries within the
  // count of 6 become 0, and the last four stay 9.
  TabletAngleWeights(19, 6, w);
  const std::int16_t expected[10] = {0, 33, 0, 33, 0, 33, 9, 9, 9, 9};
  EXPECT_TRUE(std::equal(std::begin(w), std::end(w), std::begin(expected)));
  // The array still holds 0 and 33 in its first two places from the call above, so a 100 in both
  // can only come from this call.
  TabletAngleWeights(34, 2, w);  // the first two geometries of model 34 weigh nothing
  EXPECT_EQ(w[0], 100);
  EXPECT_EQ(w[1], 100);
}

// Gives each test a fresh work 0 with a known target, helpers to store entries at a chosen
// distance from it, and a recording view. The records are not cleared between two searches of one
// test, so message counts add up.
class TabletSearchTest : public testing::WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    MakeWork(0, target_, 1);
    core::CurrentWork = 0;
    core::MeasureConditions.GeometryCount = 5;
  }
  // The lambdas capture the fixture, so a view must not outlive its test. The amount is cut to a
  // whole number to give a plain text such as "amount 1000".
  TabletSearchView View() {
    return {[this] { events_.push_back("list"); },
            [this](int kind) { events_.push_back("busy " + std::to_string(kind)); },
            [this](std::string_view text) { messages_.emplace_back(text); },
            [this](double amount) { events_.push_back("amount " + std::to_string(static_cast<int>(amount))); }};
  }
  // Entry `entry` of `set`, one step `shift` away from the target, its comment naming both.
  static void Put(int set, int entry, double shift, int coat_code = 0) {
    StepSpec s;
    s.spectra = Sample(0.2 + shift, 0.5, 12.0);
    s.coat_code = static_cast<std::int16_t>(coat_code);
    s.comment = std::to_string(set) + ":" + std::to_string(entry);
    core::DBSetSelector = static_cast<std::int16_t>(set);
    database::testing::PutEntry(entry, {"", "", "", "", ""}, {s});
    core::DBSetSelector = 0;
  }
  // Call it after the last entry is stored and before the search. A failed assertion here leaves
  // just this helper; the calling test runs on.
  static void BuildIndex() { ASSERT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0); }
  // Scores a sample against the target with the core's own function, so the order of the outputs
  // is checked without reading a stored score. The colour result is not used.
  double Difference(const core::AngleSpectra& sample) const {
    int colour[3] = {};
    double d = 0.0;
    core::MatchScore(0, target_, sample, colour, d);
    return d;
  }

  // Initialised before SetUp runs, which already hands it to MakeWork.
  core::AngleSpectra target_ = Sample(0.2, 0.5, 12.0);
  std::vector<std::string> events_, messages_;
};

TEST_F(TabletSearchTest, TwentyFiveHitsKeepTheTwentyClosestAsOutputsInScoreOrder) {
  // 25 entries spread over the three sets, their distances scrambled across the sets.
  std::vector<double> shifts;
  for (int i = 0; i < 25; ++i) {
    // 7 and 25 share no factor, so i * 7 % 25 takes each value from 0 to 24 once: the shifts are
    // distinct, from 0.001 to 0.049 in steps of 0.002. For i = 0, 1, 2, 3 they are 0.001, 0.015,
    // 0.029 and 0.043.
    const double shift = 0.002 * ((i * 7) % 25) + 0.001;
    shifts.push_back(shift);
    // i % 3 picks the set and i / 3 the entry, so i = 0, 1, 2 fill entry 0 of three different
    // sets. The private set ends with nine entries, the other two with eight each.
    Put(i % 3 == 0 ? database::kPrivateSet : i % 3 == 1 ? database::kUserSet : database::kGeneralSet, i / 3, shift);
  }
  BuildIndex();
  engine::BatchSize(core::WorkTable[0]) = 0.0;
  // Both words start away from the values a search might leave, so the checks below can tell a
  // reset candidate from a history step left alone.
  core::CurrentOutput = 4;
  core::CurrentHistoryStep = 1;

  ASSERT_EQ(TabletSearchToOutputs(0, View()), kTabletSearchOutputs);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(core::CurrentOutput, 0) << "the first result is the chosen candidate";
  EXPECT_EQ(core::CurrentHistoryStep, 1) << "a trial on show stays on show";
  core::CurrentHistoryStep = -1;
  EXPECT_EQ(DBHitTable.count, 25) << "every hit stays listed";
  std::sort(shifts.begin(), shifts.end());
  // The 20th smallest shift is 0.002 * 19 + 0.001 = 0.039; the next is 0.041, so the 1e-6
  // tolerance below cannot let a dropped entry through.
  const double cut = shifts[kTabletSearchOutputs - 1];
  double previous = -1.0;
  for (int m = 0; m < kTabletSearchOutputs; ++m) {
    const core::OutputRecord& o = core::OutputTable[m];
    const double d = Difference(o.PredictedSpectra);
    EXPECT_GE(d, previous) << "output " << m;
    previous = d;
    EXPECT_LE(o.PredictedSpectra[0][0] - target_[0][0], cut + 1e-6) << "output " << m << " is one of the 20 closest";
    EXPECT_EQ(o.OutputMark1, 0) << "coat code 0 is a two-coat";
    EXPECT_EQ(o.OutputMark5, 1);
    EXPECT_EQ(o.OutputMark4, DBHitTable.set_code[m]);
  }
  for (int m = kTabletSearchOutputs; m < core::kOutputCount; ++m) {
    EXPECT_EQ(core::OutputTable[m].PredictedSpectra[0][0], 0.0) << m;
    EXPECT_EQ(core::OutputTable[m].OutputMark2, -1) << m;
  }
  EXPECT_EQ(engine::BatchSize(core::WorkTable[0]), 1000.0) << "a work without an amount gets 1000 g";
  EXPECT_NE(std::find(events_.begin(), events_.end(), "amount 1000"), events_.end());
  EXPECT_EQ(core::CurrentOutput, 0);

  // What was stored is what the work's output file gives back.
  const std::string first = platform::text::FromField(core::OutputTable[0].Comment);
  // Emptying the table first makes the comparison depend on the read, not on what the search left
  // in memory.
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(platform::text::FromField(core::OutputTable[0].Comment), first);
  EXPECT_EQ(platform::text::FromField(core::OutputTable[19].Comment).empty(), false);
}

TEST_F(TabletSearchTest, OneHitKeepsItsSearchScoreAndNoHitSaysSoAndStoresNothing) {
  Put(database::kUserSet, 0, 0.004, 2);
  BuildIndex();
  core::WorkTable[0].CoatType = 4;
  ASSERT_EQ(TabletSearchToOutputs(0, View()), 1);
  EXPECT_EQ(DBHitTable.set_code[0], database::kUserSet);
  EXPECT_EQ(database::OutputCoatType(core::OutputTable[0]), 4) << "coat code 2 is a three-coat";

  MakeWork(0, Sample(0.9, 0.0, 3.0), 3);  // a solid work nothing is stored for
  engine::BatchSize(core::WorkTable[0]) = 0.0;
  EXPECT_EQ(TabletSearchToOutputs(0, View()), 0);
  // The count covers both searches, so it also shows that the one with a hit gave no message.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Nothing Data.     ");
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.0);
  EXPECT_EQ(engine::BatchSize(core::WorkTable[0]), 0.0) << "without a hit the amount stays 0";
}

TEST_F(TabletSearchTest, AnAdditivePlaceWithoutIdAndAmountIsEmpty) {
  StepSpec s;
  s.aux = {{4, 5, 1.5f}, {4, 6, 2.0f}, {4, 0, 0.0f}, {4, 0, 3.0f}};
  // Stored directly, since Put has no way to pass additives.
  core::DBSetSelector = database::kPrivateSet;
  database::testing::PutEntry(0, {"", "", "", "", ""}, {s});
  core::DBSetSelector = 0;
  BuildIndex();
  ASSERT_EQ(TabletSearchToOutputs(0, View()), 1);
  const core::OutputRecord& o = core::OutputTable[0];
  // The third place (id 0, amount 0) becomes -1, while the fourth (id 0, amount 3) keeps id 0. The
  // six places the step does not give are -1 too.
  const std::int16_t ids[10] = {5, 6, -1, 0, -1, -1, -1, -1, -1, -1};  // colorant 0 with an amount stays
  for (int a = 0; a < 10; ++a) EXPECT_EQ(o.ExtraIds[a], ids[a]) << a;
  EXPECT_EQ(o.ExtraAmounts[3], 3.0f);
}

TEST_F(TabletSearchTest, SearchAndCorrectionHandsTheTenClosestOverOrRefuses) {
  // The shift falls as the entry number rises: entry 0 lies 0.015 away and entry 14 only 0.001, so
  // storage order is the reverse of the expected order.
  for (int i = 0; i < 15; ++i) Put(database::kGeneralSet, i, 0.001 * (15 - i));
  BuildIndex();
  ASSERT_EQ(TabletSearchForCorrection(0, View()), kTabletSacHits);
  // Here the hit list itself is cut to the hits handed over, unlike the search to outputs, which
  // keeps all 25 listed.
  EXPECT_EQ(DBHitTable.count, kTabletSacHits);
  EXPECT_EQ(DBHitTable.entry[0], 14) << "the closest first";
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::DatabaseCheck].total.load(), kTabletSacHits);
  EXPECT_EQ(core::CalcProgressBlock.totalCalculationLoad, kTabletSacHits);
  EXPECT_EQ(core::CalcProgressBlock.workIndex.load(), 0);
  EXPECT_TRUE(messages_.empty());

  // A two-coat work without a target is refused; a solid one is searched without the test.
  core::WorkTable[0].TargetSpectra = {};
  // A refusal and an empty search both return 0; the texture kind and the message tell them apart.
  EXPECT_EQ(TabletSearchForCorrection(0, View()), 0);
  EXPECT_EQ(core::TextureKind, -1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Nothing Target Information.");
  core::WorkTable[0].CoatType = 3;
  EXPECT_EQ(TabletSearchForCorrection(0, View()), 0);
  EXPECT_EQ(core::TextureKind, 0);
  EXPECT_EQ(messages_.back(), "Nothing Data.     ") << "no solid entry to hand over";
}

}  // namespace
}  // namespace app

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = kvrs_ids;

using tablet_testing::TabletWindowTest;

TEST_F(TabletWindowTest, SearchShowsTheClosestStoredFormulaAndSacStartsTheWorkerAtItsPeriod) {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra = database::testing::Sample(0.2, 0.5, 12.0);
  w.CoatType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  // A named local, so the stored entries last until the window has closed.
  const testing::StoredEntries entries(3);
  // The script starts once the start-up loader has finished and a poll tick has completed the
  // start-up. An assertion that fails inside leaves the script alone; RunTablet still closes the
  // window, and TearDown releases the worker.
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    // The window's own option words: the cost and texture lines on, the delete switch off.
    EXPECT_EQ(core::TabletOptionSwitches[5], 1);
    EXPECT_EQ(core::TabletOptionSwitches[7], 1);
    EXPECT_EQ(core::TabletOptionSwitches[9], 0);
    d.Click(id::kSearch);
    EXPECT_EQ(core::CurrentOutput, 0);
    EXPECT_EQ(platform::text::FromField(core::OutputTable[0].Comment), "entry 2") << "the closest first";
    EXPECT_EQ(platform::text::FromField(core::OutputTable[2].Comment), "entry 0");
    EXPECT_TRUE(dlg.Core().MayAct());
    d.Screenshot("tablet-search.png");

    d.Click(id::kSac);
    // The scripted worker stays busy until Release, which holds the window in its calculating
    // state for the checks that follow.
    ASSERT_EQ(worker_.started, (std::vector<std::string>{"SearchAndCorrectThread"}));
    EXPECT_EQ(d.TimerInterval(kTabletPollTimer), 400u);
    EXPECT_EQ(database::DBHitTable.count, 3);
    // The handed-over search left the outputs to the worker; a search now would fill them.
    d.Click(id::kSearch);
    // The first search had put "entry 2" here, so an empty comment shows both that the handover
    // cleared it and that this click did not search again.
    EXPECT_EQ(platform::text::FromField(core::OutputTable[0].Comment), "") << "no search while the worker runs";
    Release();
    // Release has to come first: the tick after it is where the window is expected to end the
    // calculation.
    ASSERT_TRUE(d.FireTimer(kTabletPollTimer));
    EXPECT_FALSE(dlg.Core().Calc().Active());
  });
}

}  // namespace
}  // namespace app
