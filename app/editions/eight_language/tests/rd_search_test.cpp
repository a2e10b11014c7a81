// The eight-language window's searches. SEARCH COR on a small database set: the five nearest
// records by the sum of their differences become the candidates in ascending order, the history
// is emptied, and a search without hits keeps the stored candidates. SEARCH: the conditions and
// filter it stores, the worker it follows and stops, a remake's checks; and the CCM choice of
// each work.

#include "app/editions/eight_language/rd_search.h"

#include <gtest/gtest.h>

#include <string>

#include "app/editions/eight_language/tests/rd_window_fixture.h"
#include "app/mainwindow/tests/formulation_run_fixture.h"
#include "app/mainwindow/tests/send_command.h"
#include "core/data/state/database_set.h"
#include "core/data/state/rd_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"

namespace app::testing {
namespace {

using database::testing::PutEntry;
using database::testing::Sample;
using database::testing::StepSpec;
using platform::text::FromField;
// A work other than the first, so candidates or history stored under work 0 by mistake would be
// noticed.
constexpr int kWork = 5;

// An entry has the target's curve with its centre moved, so its distance from 12.0 decides its
// rank.
class RdSearchCorTest : public FormulationRunTest {
 protected:
  void SetUp() override {
    FormulationRunTest::SetUp();
    core::DBSetSelector = 0;
    core::TextureKind = 0;
    core::ClearWorkSlot(kWork);
    core::WorkTable[kWork].TargetSpectra = Sample(0.10, 0.50, 12.0);
    core::CurrentWork = kWork;
  }
  static StepSpec Metallic(double centre) {
    StepSpec s;
    s.coat_code = 0;
    s.spectra = Sample(0.10, 0.50, centre);
    return s;
  }
};

// The distances from 12.0 are 0.5, 0.3, 0.05, 0.2, 0.6 and 0.1 for E0 to E5. In ascending order
// that is E2, E5, E3, E1, E0, and E4 at 0.6 drops out as the sixth. Storage order differs from
// rank, so an unsorted result fails.
TEST_F(RdSearchCorTest, TheFiveNearestBecomeTheCandidatesInAscendingOrder) {
  // Six records, the nearest put in the middle.
  const double centres[6] = {12.5, 12.3, 12.05, 12.2, 12.6, 12.1};
  for (int e = 0; e < 6; ++e) PutEntry(e, {"E" + std::to_string(e), "", "", "", ""}, {Metallic(centres[e])});
  database::BuildSearchIndex(0);
  // A leftover history value that the search has to clear.
  core::HistoryTable[0].TrialKind = 2;
  EXPECT_EQ(rd::SearchCorrectionCandidates(kWork), "");
  const char* expected[5] = {"E2", "E5", "E3", "E1", "E0"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(FromField(core::OutputTable[c].HeaderText1), expected[c]) << c;
  EXPECT_EQ(core::OutputTable[5].PredictedSpectra[0][0], 0.0) << "only five";
  EXPECT_EQ(core::CurrentOutput, 0);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  // Reads the step back from the work's file, so the next check covers what was stored and not
  // just the table in memory.
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0) << "the history is emptied and stored";
}

// No entry is put, so the search can find nothing. The message is the return value, trailing
// blanks included, while a search with hits returns empty text.
TEST_F(RdSearchCorTest, WithoutAHitTheStoredCandidatesStay) {
  database::BuildSearchIndex(0);
  core::OutputTable[0].PredictedSpectra[0][0] = 0.3;
  ASSERT_EQ(core::AccessOutputData(kWork, core::kOutputWriteAll, 0), 0);
  EXPECT_EQ(rd::SearchCorrectionCandidates(kWork), "Nothing Data.     ");
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.3);
}

}  // namespace
}  // namespace app::testing

namespace app {
namespace {

namespace testkit = platform::testkit;
using namespace rd_testing;
using testing::SendCommand;

// Most checks share one record w, and some rely on what an earlier call left in it, so their order
// matters.
TEST(RdSearchTest, ConditionsFilterAndTextureKindBeforeTheSearchWorker) {
  core::WorkRecord w{};
  w.TextureValues[core::kTextureSg15] = 3.0f;
  w.CoatType = 0;
  EXPECT_EQ(rd::SearchTextureKind(w, 41), 3);
  EXPECT_EQ(rd::SearchTextureKind(w, 20), 0) << "texture only from a BYK Micro Tri Effect";
  w.CoatType = 3;
  EXPECT_EQ(rd::SearchTextureKind(w, 42), 0) << "a solid searches by colour alone";

  w.CoatType = 0;
  rd::SetSearchConditions(w, 3);
  EXPECT_EQ(std::vector<int>(w.Tolerance.GravFactor, w.Tolerance.GravFactor + 5),
            (std::vector<int>{90, 0, 100, 0, 90}));
  EXPECT_EQ(std::vector<int>(w.AngleWeights, w.AngleWeights + 5), (std::vector<int>{90, 0, 100, 0, 90}));
  EXPECT_EQ(std::vector<int>(w.PriorityIntensities, w.PriorityIntensities + 10),
            (std::vector<int>{50, 100, 100, 100, 100, 100, 100, 100, 0, 100}));
  EXPECT_EQ(std::vector<int>(w.TextureWeights, w.TextureWeights + 10),
            (std::vector<int>{0, 10, 10, 0, 10, 10, 0, 0, 0, 0}));
  EXPECT_EQ(w.PriorityOn, 1);
  // The 50 survives from the call with kind 3 above; kind 1 does not write this weight itself.
  rd::SetSearchConditions(w, 1);  // image bands only: the weights stay
  EXPECT_EQ(w.PriorityIntensities[0], 50);
  // Kind 0 does write them: the first intensity goes from 50 to 100, the last from 100 to 0, and
  // the texture weight from 10 to 0.
  rd::SetSearchConditions(w, 0);
  EXPECT_EQ(w.PriorityIntensities[0], 100);
  EXPECT_EQ(w.PriorityIntensities[9], 0);
  EXPECT_EQ(w.TextureWeights[1], 0);

  using F = database::DBCoatTypeFilter;
  // Lists the flags in the order the case table uses, so one comparison covers all seven.
  auto flags = [](const F& f) {
    return std::vector<int>{f.metallic_only,   f.metallic_and_pearl, f.pearl_only,  f.solid_only,
                            f.three_coat_only, f.candy_only,         f.high_complex};
  };
  // The second argument of SearchFilter is the previous search's filter. A solid one is passed in
  // each case below, so the metallic, three-coat and candy cases also show that its solid_only
  // flag is cleared, and 109 that it is carried over.
  const F solid = rd::SearchFilter(3, {});
  struct Case {
    int coat;
    std::vector<int> flags;
  };
  const Case cases[] = {{0, {1, 1, 1, 0, 0, 0, 0}},  {2, {1, 1, 1, 0, 0, 0, 0}}, {3, {0, 0, 0, 1, 0, 0, 0}},
                        {5, {0, 0, 0, 0, 1, 0, 0}},  {7, {0, 0, 0, 0, 0, 1, 0}}, {108, {0, 0, 0, 0, 0, 1, 1}},
                        {109, {0, 0, 0, 1, 0, 0, 0}}};  // 109 keeps the last search's flags
  for (const Case& c : cases) EXPECT_EQ(flags(rd::SearchFilter(c.coat, solid)), c.flags) << c.coat;
}

// Selection states are indexed by colorant class and id. They all start at 1, so an entry that
// reads 0 afterwards was cleared by the call.
TEST(RdSearchTest, SolidColorantSetsByPaintLine) {
  core::WorkRecord w{};
  std::fill(&w.SelectionStates[0][0], &w.SelectionStates[0][0] + 8 * 100, 1);
  rd::SetSolidColorantSet(w, 2);
  EXPECT_EQ(w.SelectionStates[0][11], 2);
  EXPECT_EQ(w.SelectionStates[0][12], 1);
  EXPECT_EQ(w.SelectionStates[0][13], 0);
  EXPECT_EQ(w.SelectionStates[3][0], 1);
  EXPECT_EQ(w.SelectionStates[1][0], 0) << "metallic colorants stay unselected";
  EXPECT_EQ(w.ColorantCounts[0], 3);
  // A second call replaces the set instead of adding to it: id 11, at 2 a moment ago, goes to 0.
  rd::SetSolidColorantSet(w, 0);
  EXPECT_EQ(w.SelectionStates[0][36], 2);
  EXPECT_EQ(w.SelectionStates[0][11], 0);
  EXPECT_EQ(w.SelectionStates[3][3], 1);
  rd::SetSolidColorantSet(w, 7);
  EXPECT_EQ(std::count(&w.SelectionStates[0][0], &w.SelectionStates[0][0] + 4 * 100, 0), 400);
}

// Three window sessions: a search that runs to its end, one stopped by the correction button, and
// one refused for lack of a target. The worker is rearmed before the second but not before the
// third, so the last count of 1 is still the second session's.
TEST_F(RdWindowTest, SearchRunsOnTheWorkerShutsTheGateAndRegion13StopsIt) {
  MeasuredFirstBatch();
  worker_.body = [] {
    core::OutputTable[0].Formula.Ids[0] = 7;
    core::OutputTable[0].Formula.Amounts[0] = 33.0;
    core::AccessOutputData(0, core::kOutputWriteAll, 0);
  };
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    Press(d, dlg, id::kSearch);
    ASSERT_EQ(worker_.started, (std::vector<std::string>{"DatabaseSearchThread"}));
    EXPECT_TRUE(dlg.Searching());
    EXPECT_EQ(dlg.CcmSelection(), 2);
    EXPECT_EQ(core::RdWindowCode, 2) << "the window's state word";
    EXPECT_EQ(d.TimerInterval(kRdPollTimer), 100u);
    EXPECT_EQ(core::WorkTable[0].Tolerance.GravFactor[0], 90);
    Press(d, dlg, id::kNextWork);  // the tables belong to the search
    EXPECT_EQ(core::CurrentWork, 0);
    // The worker has not been released yet, so this tick finds it running and keeps the timer
    // going.
    EXPECT_TRUE(d.FireTimer(kRdPollTimer));
    EXPECT_TRUE(dlg.Searching());
    Release();
    // The end of the search is noticed on a poll tick, which also stops the timer and loads the
    // candidates.
    ASSERT_TRUE(d.FireTimer(kRdPollTimer));
    EXPECT_FALSE(dlg.Searching());
    EXPECT_FALSE(d.TimerRunning(kRdPollTimer));
    EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 7) << "the candidates come back from the work's files";
    Press(d, dlg, id::kNextWork);
    EXPECT_EQ(core::CurrentWork, 1) << "the gate is open again";
  });

  worker_.Rearm();
  // The session above ended on work 1, but the measured batch is in work 0.
  core::CurrentWork = 0;
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    Press(d, dlg, id::kSearch);
    ASSERT_TRUE(dlg.Searching());
    Press(d, dlg, id::kCorrection);  // the calculation during the search
    EXPECT_FALSE(dlg.Searching());
    EXPECT_EQ(worker_.started.size(), 1u) << "no second worker beside a search";
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped) << "no running status is left behind";
    EXPECT_FALSE(d.TimerRunning(kRdPollTimer));
  });

  // A target whose first value is 0 counts as not entered, and the search ends in a prompt.
  core::WorkTable[0].TargetSpectra[0][0] = 0.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) { Press(d, dlg, id::kSearch); });
  EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{"Target Color Information not Input."}));
  EXPECT_EQ(worker_.started.size(), 1u);
}

// A remake work's search takes the conditions like any other, then asks for the target
// volume too before a worker starts.
TEST_F(RdWindowTest, ARemakeWorksSearchNeedsATargetVolume) {
  MeasuredFirstBatch();
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  w.CorrectionType = 1;  // two-coat by remake
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  for (const double volume : {0.0, 500.0}) {
    SCOPED_TRACE(volume);
    worker_.Rearm();
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      // Cleared with the window already open, so the prompts counted below are the search's own.
      prompts_.Clear();
      engine::BatchSize(core::WorkTable[0]) = volume;  // as typed: a work opens with 100 g in place of none
      Press(d, dlg, id::kSearch);
      // The choice and the conditions are stored even in the case that is then refused for its
      // volume of 0.
      EXPECT_EQ(dlg.CcmSelection(), 2);
      EXPECT_EQ(core::WorkTable[0].Tolerance.GravFactor[2], 100);
      if (volume == 0.0) {
        EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Please input Target Volume before Search."});
        EXPECT_TRUE(worker_.started.empty());
      } else {
        EXPECT_EQ(prompts_.Count(), 0u);
        EXPECT_EQ(worker_.started, std::vector<std::string>{"DatabaseSearchThread"});
      }
      // Lets a started worker finish and gives the window a tick to notice, so that no search is
      // pending when the session closes.
      Release();
      d.FireTimer(kRdPollTimer);
    });
  }
}

// The CCM choice belongs to the work: each work shows its own lamp.
TEST_F(RdWindowTest, TheCcmChoiceIsKeptPerWork) {
  // 0 stands for no choice; the two-coat button stores 3, the three-coat button 4, and a search 2.
  core::WorkTable[0].CcmSelection = 0;
  core::WorkTable[1].CcmSelection = 0;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    using namespace rd_ids;
    SendCommand(dlg, kTwoCoatCcm);
    EXPECT_EQ(dlg.CcmSelection(), 3);
    SendCommand(dlg, kNextWork);
    ASSERT_EQ(core::CurrentWork, 1);
    EXPECT_EQ(dlg.CcmSelection(), 0) << "the next work has chosen nothing yet";
    // Work 1 now holds 4, so going back has to bring up work 0's own 3 and not the choice made
    // last.
    SendCommand(dlg, kThreeCoatCcm);
    SendCommand(dlg, kPrevWork);
    ASSERT_EQ(core::CurrentWork, 0);
    EXPECT_EQ(dlg.CcmSelection(), 3);
    EXPECT_EQ(core::WorkTable[1].CcmSelection, 4);
  });
}

}  // namespace
}  // namespace app
