// The three-coat thread (coat type 4) and the three-coat variant thread (coat type 109) end
// to end on the synthetic set: each formulates a target made from a known formula, ranks a
// candidate of it first, and leaves the work as it was; a stop ends the run early with
// everything restored; the pool gives the one-thread candidates.

#include "calc/three_coat_formulation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "calc/calc_worker.h"
#include "calc/tests/formulation_fixture.h"
#include "calc/three_coat_variant_formulation.h"
#include "core/data/state/calc_progress.h"
#include "core/data/work_tables.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kFlop = core::kFlopControl;

using Thread = void (*)(std::stop_token, int);

// One base absorption colorant of two, one top absorption colorant of two and one top
// metallic of two; the target is a white base tinted by absorption 1 under absorption 4
// and metallic 1.
class ThreeCoatEndToEndTest : public FormulationTest {
 protected:
  static void Select() {
    SelectIn(0, kAbs, 1, {1, 3});
    SelectIn(1, kAbs, 1, {4, 5});
    SelectIn(1, kMet, 1, {0, 1});
  }
  static void MakeThreeCoatJob() {
    Known k;
    k.Add(kAbs, 1, 3.0);
    k.f.ids[kAbs][4] = 4, k.f.amounts[kAbs][4] = 5.0;
    k.Add(kMet, 1, 4.0).Add(kFlop, 0, 97.0);
    MakeGroupedJob(k, 4);
    core::FormulaTotal(core::WorkTable[0]) = 100.0;  // the base layer's total
    Select();
  }
  static void MakeVariantJob() {
    KnownSlots k;
    k.Add(1, 3.0, 0, kAbs).Add(0, 97.0, 0, kFlop).Add(4, 5.0, 1, kAbs).Add(1, 4.0, 1, kMet);
    MakeSlotJob(k, 109);
    core::FormulaTotal(core::WorkTable[0]) = 100.0;
    Select();
  }
  static int Done(int slot) { return core::CalcProgressBlock.stageCount[slot].done.load(); }
};

// Both threads run the same stages on this job: 2 base formulas, 2 x 2 top formulas (the
// four parents), the two metallic leads without a trial, two metallic formulas per parent
// kept for the final stage.
void ExpectStageCounts() {
  const auto& b = core::CalcProgressBlock;
  EXPECT_EQ(b.stageCount[core::AbsorptionLower].done.load(), 2);
  EXPECT_EQ(b.stageCount[core::AbsorptionUpper].done.load(), 4);
  EXPECT_EQ(b.stageCount[core::MetallicPre].done.load(), 0);
  EXPECT_EQ(b.stageCount[core::MetallicUpper].done.load(), 8);
  EXPECT_EQ(b.stageCount[core::PearlPre].done.load(), 0);
  EXPECT_EQ(b.stageCount[core::PearlUpper].done.load(), 0);
  EXPECT_EQ(b.stageCount[core::FlopUpper].done.load(), 0);
  EXPECT_EQ(b.stageCount[core::FinalMatch].done.load(), 8);
  EXPECT_EQ(b.stageCount[core::DatabaseCheck].done.load(), 0);
  EXPECT_EQ(b.calculationsDone.load(), 2 + 4 + 8 + 8);
}

TEST_F(ThreeCoatEndToEndTest, ThreeCoatThreadRanksTheKnownFormulaFirst) {
  MakeThreeCoatJob();
  core::TextureKind = 2;  // no image or texture data: no appearance term
  const std::vector<unsigned char> work_before = WorkBytes(0);
  FormulateThreeCoatThread(std::stop_token{}, 1);

  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone) << CalcRefusalReason();
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 7);
  EXPECT_EQ(core::TextureKind, 2);
  EXPECT_TRUE(WorkBytes(0) == work_before) << "the work, its target included, is left as it was";
  ExpectStageCounts();
  ASSERT_EQ(CandidateRows(), 8);
  EXPECT_LT(WorstDeltaE(0), 0.5);
  const core::GroupedFormula& best = core::OutputTable[0].Formula;
  EXPECT_EQ(best.Ids[0], 1);
  EXPECT_EQ(best.Ids[4], 4);
  EXPECT_EQ(best.Ids[core::kMetallicSlot0], 1);
  EXPECT_EQ(best.Ids[core::kFlopSlot0], 0) << "the white fills the base";
}

TEST_F(ThreeCoatEndToEndTest, VariantThreadRanksTheKnownFormulaFirst) {
  MakeVariantJob();
  core::TextureKind = 2;
  const std::vector<unsigned char> work_before = WorkBytes(0);
  FormulateThreeCoatVariantThread(std::stop_token{}, 1);

  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone) << CalcRefusalReason();
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 7);
  EXPECT_EQ(core::TextureKind, 2);
  EXPECT_TRUE(WorkBytes(0) == work_before);
  ExpectStageCounts();
  ASSERT_EQ(CandidateRows(), 8);
  EXPECT_LT(WorstDeltaE(0), 0.5);
  std::set<std::pair<int, int>> base, top;  // (class, id) by layer
  const core::SlotFormula& best = core::OutputTable[0].Slots;
  for (int s = 0; s < core::kSlotCount; ++s)
    if (best.Ids[s] != -1) (best.Layers[s] == 0 ? base : top).insert({best.Classes[s], best.Ids[s]});
  EXPECT_EQ(base, (std::set<std::pair<int, int>>{{kAbs, 1}, {kFlop, 0}}));
  EXPECT_EQ(top, (std::set<std::pair<int, int>>{{kAbs, 4}, {kMet, 1}}));
}

// A run stopped while its stages run ends with CalcStatus -1, TextureKind as it found it
// and the work and the candidate table untouched.
TEST_F(ThreeCoatEndToEndTest, StopHalfWayRestoresEverything) {
  for (Thread thread : {&FormulateThreeCoatThread, &FormulateThreeCoatVariantThread}) {
    ClearJobs();
    if (thread == &FormulateThreeCoatThread)
      MakeThreeCoatJob();
    else
      MakeVariantJob();
    core::TextureKind = 3;
    core::OutputTable[0].Formula.Ids[0] = 77;  // a previous run's candidate
    const std::vector<unsigned char> work_before = WorkBytes(0);
    std::stop_source stop;
    std::thread worker([&] { thread(stop.get_token(), 1); });
    // Stop once the base stage has evaluated a formula; far from the final stage.
    while (core::CalcProgressBlock.calculationsDone.load() < 1) std::this_thread::yield();
    stop.request_stop();
    worker.join();
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
    EXPECT_EQ(core::TextureKind, 3);
    EXPECT_LT(core::CalcProgressBlock.calculationsDone.load(), 2 + 4 + 8);
    EXPECT_TRUE(WorkBytes(0) == work_before);
    EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 77) << "the candidate table is not touched";
  }
}

TEST_F(ThreeCoatEndToEndTest, PoolGivesTheOneThreadCandidates) {
  for (Thread thread : {&FormulateThreeCoatThread, &FormulateThreeCoatVariantThread}) {
    std::vector<core::OutputRecord> runs[2];
    int done[2][core::kStageSlotCount] = {};
    for (int r = 0; r < 2; ++r) {
      ClearJobs();
      if (thread == &FormulateThreeCoatThread)
        MakeThreeCoatJob();
      else
        MakeVariantJob();
      thread(std::stop_token{}, r == 0 ? 1 : 3);
      ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
      runs[r].assign(core::OutputTable, core::OutputTable + CandidateRows());
      for (int s = 0; s < core::kStageSlotCount; ++s) done[r][s] = core::CalcProgressBlock.stageCount[s].done.load();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    EXPECT_EQ(std::memcmp(done[0], done[1], sizeof done[0]), 0);
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
      const core::OutputRecord &x = runs[0][i], &y = runs[1][i];
      EXPECT_EQ(std::memcmp(&x.PredictedSpectra, &y.PredictedSpectra, sizeof x.PredictedSpectra), 0) << i;
      EXPECT_EQ(std::memcmp(&x.ColourValues, &y.ColourValues, sizeof x.ColourValues), 0) << i;
      EXPECT_EQ(std::memcmp(&x.Formula, &y.Formula, sizeof x.Formula), 0) << i;
      EXPECT_EQ(std::memcmp(&x.Slots.Ids, &y.Slots.Ids, sizeof x.Slots.Ids), 0) << i;
      EXPECT_EQ(std::memcmp(&x.Slots.Amounts, &y.Slots.Amounts, sizeof x.Slots.Amounts), 0) << i;
      EXPECT_EQ(std::memcmp(&x.ImageValues, &y.ImageValues, sizeof x.ImageValues), 0) << i;
    }
  }
}

TEST_F(ThreeCoatEndToEndTest, CountsThatDoNotFitAreRefused) {
  struct Case {
    Thread thread;
    int layer, kind, count;
  };
  const Case cases[] = {
      {&FormulateThreeCoatThread, 1, kFlop, 3},         // positions 1 and 2 only
      {&FormulateThreeCoatThread, 0, kAbs, 5},          // the base's four positions
      {&FormulateThreeCoatVariantThread, 1, kAbs, 12},  // positions 4 to 14
      {&FormulateThreeCoatVariantThread, 1, kMet, 13},  // with the white 16 slots
  };
  for (const Case& c : cases) {
    ClearJobs();
    if (c.thread == &FormulateThreeCoatThread)
      MakeThreeCoatJob();
    else
      MakeVariantJob();
    SelectIn(c.layer, c.kind, c.count, {});
    c.thread(std::stop_token{}, 1);
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcFailed) << c.count;
    EXPECT_FALSE(CalcRefusalReason().empty());
    EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
  }
  ClearCalcRefusal();
}

}  // namespace
}  // namespace calc::testing
