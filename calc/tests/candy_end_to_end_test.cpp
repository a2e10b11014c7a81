// The candy thread from start to end on the synthetic set: a target made from a known candy
// formula is found again, the pooled run gives the one-thread run's candidates, and a stop
// ends the run without touching the work.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <stop_token>
#include <vector>

#include "calc/calc_worker.h"
#include "calc/candy_formulation.h"
#include "calc/tests/formulation_fixture.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kFlop = core::kFlopControl;

std::set<int> IdsOf(const std::int32_t* ids, int n) {
  std::set<int> s;
  for (int k = 0; k < n; ++k)
    if (ids[k] != -1) s.insert(ids[k]);
  return s;
}

class CandyEndToEndTest : public FormulationTest {
 protected:
  void SetUp() override {
    FormulationTest::SetUp();
    saved_white_maximum_ = core::MaximumAmountTable[kFlop][kWhite];
    // The white has no step amounts to derive a limit from; give it one.
    core::MaximumAmountTable[kFlop][kWhite] = 100.0;
  }
  void TearDown() override {
    core::MaximumAmountTable[kFlop][kWhite] = saved_white_maximum_;
    FormulationTest::TearDown();
  }

  static constexpr int kWhite = 0;

  // A tint and the standard metallic over the white in the base layer, another tint on top.
  static Known Target() {
    Known k;
    k.f.ids[kAbs][0] = 1, k.f.amounts[kAbs][0] = 2.0;
    k.f.ids[kMet][0] = 0, k.f.amounts[kMet][0] = 6.0;
    k.f.ids[kFlop][0] = kWhite, k.f.amounts[kFlop][0] = 92.0;
    k.f.ids[kAbs][4] = 2, k.f.amounts[kAbs][4] = 3.0;
    k.f.counts[kAbs] = 1, k.f.counts[kMet] = 1, k.f.counts[kFlop] = 1;
    return k;
  }
  // Two base tints, the metallic and the white held, two top tints.
  static void MakeJob(std::initializer_list<int> top_tints = {2, 4}) {
    MakeGroupedJob(Target(), 6);
    SelectIn(0, kAbs, 1, {1, 3});
    SelectIn(0, kMet, 1, {0}, 2);
    SelectIn(0, kFlop, 1, {kWhite}, 2);
    SelectIn(1, kAbs, 1, top_tints);
  }
  static int Done(int slot) { return core::CalcProgressBlock.stageCount[slot].done.load(); }

 private:
  double saved_white_maximum_ = 0.0;
};

TEST_F(CandyEndToEndTest, FindsTheTargetsOwnFormulaFirst) {
  MakeJob();
  core::TextureKind = 2;  // no image or texture data: the appearance terms stay out
  const std::vector<unsigned char> work_before = WorkBytes(0);
  FormulateCandyThread(std::stop_token{}, 4);

  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(b.CalcStage.load(), 9);
  EXPECT_EQ(core::TextureKind, 2);
  EXPECT_TRUE(WorkBytes(0) == work_before) << "the work, its target included, is left as it was";

  // Two parents; the held metallic and white give one formula each in the metallic and the
  // flop-control stage; two top tints on the two ranked base formulas.
  EXPECT_EQ(Done(core::AbsorptionLower), 2);
  EXPECT_EQ(Done(core::MetallicPre), 0);
  EXPECT_EQ(Done(core::MetallicLower), 2);
  EXPECT_EQ(Done(core::FlopLower), 2);
  EXPECT_EQ(Done(core::AbsorptionUpper), 4);
  EXPECT_EQ(Done(core::FinalMatch), 4);

  ASSERT_EQ(CandidateRows(), 4);
  const core::OutputRecord& best = core::OutputTable[0];
  EXPECT_EQ(IdsOf(best.Formula.Ids, 4), std::set<int>{1});
  EXPECT_EQ(IdsOf(best.Formula.Ids + 4, 2), std::set<int>{2});
  EXPECT_EQ(best.Formula.Ids[core::kMetallicSlot0], 0);
  EXPECT_EQ(best.Formula.Ids[core::kFlopSlot0], kWhite);
  EXPECT_LT(WorstDeltaE(0), 0.5);
}

// The pooled run must give the one-thread run's candidates value by value.
TEST_F(CandyEndToEndTest, ThePoolGivesTheOneThreadCandidates) {
  MakeJob({2});
  FormulateCandyThread(std::stop_token{}, 1);
  const int rows = CandidateRows();
  ASSERT_GT(rows, 0);
  const std::vector<core::OutputRecord> one(core::OutputTable, core::OutputTable + rows);
  const int calculations = core::CalcProgressBlock.calculationsDone.load();
  core::ClearCalcProgress();
  core::ClearOutputData(0);
  FormulateCandyThread(std::stop_token{}, 4);
  ASSERT_EQ(CandidateRows(), rows);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), calculations);
  for (int r = 0; r < rows; ++r)
    EXPECT_EQ(std::memcmp(&one[r], &core::OutputTable[r], sizeof(core::OutputRecord)), 0) << "row " << r;
}

// A stop requested during the n-th evaluation: in the base absorption stage (appearance
// terms off) and in the metallic stage.
TEST_F(CandyEndToEndTest, AStopHalfWayLeavesTheWorkAndItsOutputs) {
  for (int stop_at : {1, 3}) {
    SCOPED_TRACE(stop_at);
    ClearJobs();
    MakeJob();
    core::TextureKind = 3;
    core::OutputTable[0].Formula.Ids[0] = 5;  // the outputs of an earlier run
    core::OutputTable[0].ImageValues[1] = 7.0f;
    const std::vector<unsigned char> work_before = WorkBytes(0);
    std::stop_source source;
    int evaluations = 0;
    FormulateCandyThread(source.get_token(), 1,
                         [&](const CandyRun& run, const CandyStep& step, CandyFormula& f, const CandyEvaluate& own) {
                           if (++evaluations == stop_at) source.request_stop();
                           return own(run, step, f);
                         });
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
    EXPECT_EQ(core::TextureKind, 3) << "restored";
    EXPECT_EQ(evaluations, stop_at) << "nothing is evaluated after the stop";
    EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), stop_at == 1 ? 0 : 2)
        << "a stopped stage counts nothing";
    EXPECT_TRUE(WorkBytes(0) == work_before);
    EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 5);
    EXPECT_EQ(core::OutputTable[0].ImageValues[1], 7.0f);
  }
}

TEST_F(CandyEndToEndTest, AJobBeyondTheLayoutIsRefusedWithItsReason) {
  MakeJob();
  SelectIn(0, kFlop, 3, {1, 2, 3});
  ASSERT_TRUE(StartCalcWorker([](std::stop_token stop) { FormulateCandyThread(stop, 1); }));
  WaitCalcWorker();
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcFailed);
  EXPECT_NE(CalcRefusalReason().find("flop-control"), std::string::npos) << CalcRefusalReason();
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
  ClearCalcRefusal();
}

}  // namespace
}  // namespace calc::testing
