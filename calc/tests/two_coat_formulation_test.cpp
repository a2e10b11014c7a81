#include "calc/two_coat_formulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <stop_token>
#include <vector>

#include "calc/calc_worker.h"
#include "calc/candidate_output.h"
#include "calc/tests/two_coat_fixture.h"
#include "core/data/state/candidate_partner_tables.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"

namespace calc::testing {
namespace {

std::set<int> IdsOf(const std::int32_t* ids, int n) {
  std::set<int> s;
  for (int k = 0; k < n; ++k)
    if (ids[k] != -1) s.insert(ids[k]);
  return s;
}

// What a run leaves, for comparing two runs value by value.
struct RunResult {
  std::vector<core::OutputRecord> rows;
  int done[core::kStageSlotCount] = {};
  int calculations = 0;
};

RunResult Snapshot(int rows) {
  RunResult r;
  r.rows.assign(core::OutputTable, core::OutputTable + rows);
  for (int s = 0; s < core::kStageSlotCount; ++s) r.done[s] = core::CalcProgressBlock.stageCount[s].done.load();
  r.calculations = core::CalcProgressBlock.calculationsDone.load();
  return r;
}

int RowCount() {
  int n = 0;
  while (n < core::kOutputCount && core::OutputTable[n].Formula.Ids[0] != -1) ++n;
  return n;
}

// Three absorption colorants (two per formula), three metallics (one), two flop controls
// (one); the target is made from one of the combinations. Three bases keep the run short;
// the flop stage still gives each base more variants than it keeps.
class TwoCoatEndToEndTest : public TwoCoatTest {
 protected:
  static Known Target() {
    Known k;
    k.Add(core::kAbsorption, 2, 3.0).Add(core::kAbsorption, 4, 1.5);
    k.Add(core::kMetallic, 1, 9.0).Add(core::kFlopControl, 2, 1.2);
    return k;
  }
  static void MakeJob() {
    Select(core::kAbsorption, 2, {1, 2, 4});
    Select(core::kMetallic, 1, {0, 1, 2});
    Select(core::kFlopControl, 1, {1, 2});
    MakeTarget(Target());
  }
};

TEST_F(TwoCoatEndToEndTest, FindsTheTargetsOwnFormulaFirst) {
  MakeJob();
  core::TextureKind = 2;  // no image or texture data: the appearance terms stay out
  const core::AngleSpectra target_before = core::WorkTable[0].TargetSpectra;
  // On two threads: the pool gives the one-thread candidates (below).
  FormulateTwoCoatThread(std::stop_token{}, 2);

  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(b.CalcStage.load(), 7);
  EXPECT_EQ(core::CurrentOutput, 0);
  EXPECT_EQ(core::TextureKind, 2) << "restored after the absorption stage";
  EXPECT_EQ(core::WorkTable[0].TargetSpectra, target_before);

  // C(3,2) absorption combinations, each a base; three metallic starts per base without
  // screening (each base keeps its three variants); two flop-control choices on each of the
  // nine; a candidate per kept flop variant, four of the six per base.
  EXPECT_EQ(b.stageCount[core::AbsorptionLower].done.load(), 3);
  EXPECT_EQ(b.stageCount[core::MetallicPre].done.load(), 0);
  EXPECT_EQ(b.stageCount[core::MetallicLower].done.load(), 9);
  EXPECT_EQ(b.stageCount[core::FlopLower].done.load(), 18);
  EXPECT_EQ(b.stageCount[core::FinalMatch].done.load(), 12);
  EXPECT_EQ(b.stageCount[core::DatabaseCheck].done.load(), 0);
  EXPECT_EQ(b.calculationsDone.load(), 3 + 9 + 18 + 12);

  const int rows = RowCount();
  ASSERT_EQ(rows, 12);
  for (int r = 1; r < rows; ++r)
    EXPECT_LE(core::OutputTable[r - 1].ImageValues[1], core::OutputTable[r].ImageValues[1]) << "row " << r;
  const core::OutputRecord& best = core::OutputTable[0];
  const Known known = Target();
  EXPECT_EQ(IdsOf(best.Formula.Ids, 6), IdsOf(known.f.ids[0], known.f.counts[0]));
  EXPECT_EQ(IdsOf(best.Formula.Ids + core::kMetallicSlot0, 3), IdsOf(known.f.ids[1], 1));
  EXPECT_EQ(IdsOf(best.Formula.Ids + core::kFlopSlot0, 3), IdsOf(known.f.ids[3], 1));
  for (int g = 0; g < 5; ++g) EXPECT_LT(best.ColourValues[g][3], 0.5) << "geometry " << g;
  double total = 0.0;
  for (double a : best.Formula.Amounts) total += a;
  EXPECT_NEAR(total, known.Total(), 1e-6) << "the candidate keeps the job's ratio";
}

// The pooled run must give the one-thread run's candidates value by value; on a smaller job
// than the end-to-end one, since it takes two runs. Three bases share each stage among the
// threads, and six flop variants per base compete for its four places, so the order in which
// the threads hand their results in would show.
TEST_F(TwoCoatEndToEndTest, ThePoolGivesTheOneThreadCandidates) {
  Select(core::kAbsorption, 2, {2, 4, 6});
  Select(core::kMetallic, 1, {0, 1, 2});
  Select(core::kFlopControl, 1, {1, 2});
  MakeTarget(Target());
  FormulateTwoCoatThread(std::stop_token{}, 1);
  const int rows = RowCount();
  ASSERT_GT(rows, 0);
  const RunResult one = Snapshot(rows);
  core::ClearCalcProgress();
  core::ClearOutputData(0);
  FormulateTwoCoatThread(std::stop_token{}, 4);
  ASSERT_EQ(RowCount(), rows);
  const RunResult pooled = Snapshot(rows);
  EXPECT_EQ(std::memcmp(one.done, pooled.done, sizeof one.done), 0);
  EXPECT_EQ(one.calculations, pooled.calculations);
  for (int r = 0; r < rows; ++r) {
    const core::OutputRecord &x = one.rows[r], &y = pooled.rows[r];
    EXPECT_EQ(std::memcmp(&x.PredictedSpectra, &y.PredictedSpectra, sizeof x.PredictedSpectra), 0) << r;
    EXPECT_EQ(std::memcmp(&x.ColourValues, &y.ColourValues, sizeof x.ColourValues), 0) << r;
    EXPECT_EQ(std::memcmp(&x.Formula, &y.Formula, sizeof x.Formula), 0) << r;
    EXPECT_EQ(std::memcmp(&x.ImageValues, &y.ImageValues, sizeof x.ImageValues), 0) << r;
  }
}

TEST_F(TwoCoatEndToEndTest, AStopEndsTheRunWithItsStatusAndRestoresTheTextureKind) {
  MakeJob();
  core::TextureKind = 3;
  std::stop_source stop;
  stop.request_stop();
  FormulateTwoCoatThread(stop.get_token(), 2);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
  EXPECT_EQ(core::TextureKind, 3);
  EXPECT_EQ(core::CurrentOutput, -1);
}

TEST_F(TwoCoatEndToEndTest, ASecondStartIsRefusedWhileOneRuns) {
  MakeJob();
  core::TextureKind = 1;
  ASSERT_TRUE(StartTwoCoatFormulation(1));
  EXPECT_TRUE(TwoCoatFormulationRunning());
  EXPECT_FALSE(StartTwoCoatFormulation(1));
  StopTwoCoatFormulation();
  WaitTwoCoatFormulation();
  EXPECT_FALSE(TwoCoatFormulationRunning());
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
  EXPECT_EQ(core::TextureKind, 1);
}

// Small jobs: one absorption stage shape each.
class TwoCoatStagesTest : public TwoCoatTest {};

TEST_F(TwoCoatStagesTest, NoAbsorptionColorantsGiveOneEmptyBase) {
  Known k;
  k.Add(core::kMetallic, 0, 10.0);
  Select(core::kAbsorption, 0, {1, 2});
  Select(core::kMetallic, 1, {0});
  MakeTarget(k);
  FormulateTwoCoatThread(std::stop_token{}, 1);
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(b.stageCount[core::AbsorptionLower].done.load(), 0);
  EXPECT_EQ(b.stageCount[core::MetallicLower].done.load(), 1);
  EXPECT_EQ(b.stageCount[core::FinalMatch].done.load(), 1);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], -1);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kMetallicSlot0], 0);
  EXPECT_EQ(core::OutputTable[1].Formula.Ids[core::kMetallicSlot0], -1) << "one candidate only";
}

TEST_F(TwoCoatStagesTest, MustUseColorantsStandInEveryCombination) {
  // n = 3 with one must-use and four may-use absorption colorants: C(4, 2) combinations.
  Known k;
  k.Add(core::kAbsorption, 5, 2.0).Add(core::kAbsorption, 1, 1.0).Add(core::kAbsorption, 3, 0.5);
  k.Add(core::kMetallic, 0, 8.0);
  Select(core::kAbsorption, 3, {1, 2, 3, 4});
  Select(core::kAbsorption, 3, {5}, 2);
  Select(core::kMetallic, 1, {0});
  MakeTarget(k);
  FormulateTwoCoatThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::AbsorptionLower].done.load(), 6);
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::FinalMatch].done.load(), 6);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(core::OutputTable[r].Formula.Ids[0], 5) << "row " << r;
  EXPECT_EQ(IdsOf(core::OutputTable[0].Formula.Ids, 6), (std::set<int>{1, 3, 5}));
}

// Two flop-control colorants a formula, one of them must-use, three may-use: each may-use
// colorant is tried once, ahead of the must-use one, and never twice in one formula.
TEST_F(TwoCoatStagesTest, FlopControlTriesEachMayUseColorantAheadOfTheMustUseOne) {
  Known k;
  k.Add(core::kAbsorption, 3, 2.0).Add(core::kMetallic, 1, 9.0);
  k.Add(core::kFlopControl, 2, 1.0).Add(core::kFlopControl, 5, 1.0);
  Select(core::kAbsorption, 1, {3});
  Select(core::kMetallic, 1, {1});
  Select(core::kFlopControl, 2, {1, 2, 3});
  Select(core::kFlopControl, 2, {5}, 2);
  MakeTarget(k);
  FormulateTwoCoatThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::FlopLower].done.load(), 3);
  ASSERT_EQ(RowCount(), 3);
  std::set<int> tried;
  for (int r = 0; r < 3; ++r) {
    const std::int32_t* flop = core::OutputTable[r].Formula.Ids + core::kFlopSlot0;
    EXPECT_EQ(flop[1], 5) << "row " << r;
    EXPECT_EQ(flop[2], -1) << "row " << r;
    tried.insert(flop[0]);
  }
  EXPECT_EQ(tried, (std::set<int>{1, 2, 3}));
}

TEST_F(TwoCoatStagesTest, TooFewColorantsEndWithoutCandidates) {
  Select(core::kAbsorption, 3, {1, 2});
  Known k;
  k.Add(core::kAbsorption, 1, 2.0);
  MakeTarget(k);
  FormulateTwoCoatThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], -1);
}

// A count beyond its group would write past the formula's places: the job is refused before
// anything runs. Must-use colorants beyond a count are no refusal: that class gives nothing.
TEST_F(TwoCoatStagesTest, CountsBeyondTheGroupsAreRefused) {
  struct Case {
    int cls, count;
  };
  for (const Case c : {Case{core::kAbsorption, 7}, Case{core::kMetallic, 4}, Case{core::kPearl, 4},
                       Case{core::kFlopControl, 4}, Case{core::kMetallic, -1}}) {
    ClearJobs();
    Select(core::kAbsorption, 1, {1, 2});
    Select(c.cls, c.count, {3, 4, 5, 6, 7});
    FormulateTwoCoatThread(std::stop_token{}, 1);
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcFailed) << c.cls << " " << c.count;
    EXPECT_NE(CalcRefusalReason(), "");
    EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
  }
  ClearJobs();
  Known k;
  k.Add(core::kAbsorption, 1, 2.0);
  Select(core::kAbsorption, 1, {1, 2}, 2);
  MakeTarget(k);
  FormulateTwoCoatThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0) << "two must-use colorants for one place";
}

// The flop companion's amount goes on from one optimisation to the next. One base (one
// absorption colorant), two metallic starts taken without screening and a flop companion
// that no formula counts: the second metallic variant starts its companion where the first
// variant's optimisation left it. The reference follows the stages by hand.
TEST_F(TwoCoatStagesTest, TheFlopCompanionStartsWhereTheLastOptimisationLeftIt) {
  Known k;
  k.Add(core::kAbsorption, 3, 2.0).Add(core::kMetallic, 1, 9.0).Add(core::kFlopControl, 2, 1.5);
  Select(core::kAbsorption, 1, {3});
  Select(core::kMetallic, 1, {1, 4});
  Select(core::kFlopControl, 0, {2});
  MakeTarget(k);
  const TwoCoatRun run = PrepareTwoCoatRun(0);
  ASSERT_EQ(run.flop_companion, 2);
  auto optimize = [](TwoCoatFormula& f, double ratio, int iterations) {
    engine::OptimizeFormula(0, ratio, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1],
                            f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3], iterations);
  };
  core::AngleSpectra prediction{};

  // The absorption stage's one combination, with the effect companion and the flop companion.
  const int may_metallic[2] = {1, 4};
  TwoCoatFormula base = Known{}
                            .Add(core::kAbsorption, 3, 0.0)
                            .Add(core::kMetallic, StandardOrFirst(may_metallic, 2), 0.0)
                            .Add(core::kFlopControl, 2, 0.0)
                            .f;
  engine::EstimateStartAmounts(1, 0, base.ids[0], base.amounts[0], base.counts[0], base.ids[1], base.amounts[1],
                               base.counts[1], base.ids[2], base.amounts[2], base.counts[2], base.ids[3],
                               base.amounts[3], base.counts[3]);
  const double start_sum = base.Sum(0) + base.Sum(1);
  ASSERT_NE(start_sum, 0.0);
  base.amounts[0][0] *= run.ratio / start_sum;
  base.amounts[1][0] *= run.ratio / start_sum;
  ApplyStartFactors(base, true);
  ScreenFormula(run, base, 2, false, prediction);

  // The metallic stage: each start alone; the companion from 0, then from the first result.
  double companion = 0.0;
  std::vector<TwoCoatFormula> finals;
  for (int metallic : may_metallic) {
    TwoCoatFormula f = base;
    f.PutOnly(core::kMetallic, metallic, std::max(EffectShare(run, f.Sum(core::kAbsorption)), 2.0));
    f.PutOnly(core::kFlopControl, 2, companion);
    ScreenFormula(run, f, 4, true, prediction);
    companion = f.amounts[core::kFlopControl][0];
    // No flop-control colorant is counted, so the candidate goes on without the companion.
    f.ClearGroup(core::kFlopControl);
    const double total = f.Total();
    for (int g = 0; g < 2; ++g) f.amounts[g][0] *= run.start_ratio / total;
    ApplyStartFactors(f, true);
    optimize(f, run.start_ratio, 20);
    finals.push_back(f);
  }

  FormulateTwoCoatThread(std::stop_token{}, 4);
  ASSERT_EQ(RowCount(), 2);
  for (const TwoCoatFormula& f : finals) {
    const int r = core::OutputTable[0].Formula.Ids[core::kMetallicSlot0] == f.ids[core::kMetallic][0] ? 0 : 1;
    const core::GroupedFormula& row = core::OutputTable[r].Formula;
    ASSERT_EQ(row.Ids[core::kMetallicSlot0], f.ids[core::kMetallic][0]);
    EXPECT_EQ(row.Amounts[0], f.amounts[core::kAbsorption][0]) << "metallic " << f.ids[core::kMetallic][0];
    EXPECT_EQ(row.Amounts[core::kMetallicSlot0], f.amounts[core::kMetallic][0])
        << "metallic " << f.ids[core::kMetallic][0];
  }
}

// The run's set-up from the job.
class TwoCoatRunTest : public TwoCoatTest {};

TEST_F(TwoCoatRunTest, WorkingRatioFollowsTheJobsSwitches) {
  const int metallic = core::StdMetallicIndex;
  ASSERT_GE(metallic, 0);
  const double saved[2] = {core::EmEbConc[metallic][2], core::EmEbConc[metallic][3]};
  struct Case {
    const char* name;
    int minimum_de, hiding_power;
    double hiding_limit, keep_ratio, panel_metallic, panel_black, ratio;
  } cases[] = {
      {"keep ratio 0 reads as 100", 0, 0, 0.0, 0.0, 3.5, 1.5, 100.0},
      {"keep ratio", 0, 0, 0.0, 40.0, 3.5, 1.5, 40.0},
      {"minimum dE takes the second panel", 1, 0, 0.0, 40.0, 3.5, 1.5, 5.0},
      {"the panel sum is cut at 100", 1, 0, 0.0, 40.0, 80.0, 30.0, 100.0},
      {"hiding power without a limit is off", 0, 1, 0.0, 40.0, 3.5, 1.5, 40.0},
      {"hiding power with a limit", 0, 1, 1.0, 40.0, 3.5, 1.5, 5.0},
      {"an empty panel reads as 100", 1, 0, 0.0, 40.0, 0.0, 0.0, 100.0},
  };
  for (const Case& c : cases) {
    core::WorkRecord& w = core::WorkTable[0];
    w.MinimumDeOptimize = static_cast<std::int16_t>(c.minimum_de);
    w.HidingPowerOptimize = static_cast<std::int16_t>(c.hiding_power);
    w.HidingPowerValue = c.hiding_limit;
    w.KeepRatio = c.keep_ratio;
    core::EmEbConc[metallic][2] = c.panel_metallic;
    core::EmEbConc[metallic][3] = c.panel_black;
    const TwoCoatRun run = PrepareTwoCoatRun(0);
    EXPECT_DOUBLE_EQ(run.start_ratio, c.ratio) << c.name;
    EXPECT_DOUBLE_EQ(run.ratio, c.ratio) << c.name;
  }
  core::EmEbConc[metallic][2] = saved[0];
  core::EmEbConc[metallic][3] = saved[1];
}

TEST_F(TwoCoatRunTest, TargetIsFlooredOnItsOwnCopyAndTheFlopCompanionPrefersMustUse) {
  core::WorkRecord& w = core::WorkTable[0];
  for (int g = 0; g < 5; ++g) w.TargetSpectra[g].fill(0.3);
  w.TargetSpectra[1][4] = 0.0;
  w.TargetSpectra[3][30] = -0.2;
  TwoCoatRun run = PrepareTwoCoatRun(0);
  EXPECT_EQ(run.flop_companion, -1);
  EXPECT_DOUBLE_EQ(run.target[1][4], 0.0001);
  EXPECT_DOUBLE_EQ(run.target[3][30], 0.0001);
  EXPECT_DOUBLE_EQ(run.target[2][4], 0.3);
  EXPECT_EQ(w.TargetSpectra[1][4], 0.0) << "the work's table keeps its value";
  EXPECT_EQ(w.TargetSpectra[3][30], -0.2);
  for (int g = 0; g < 5; ++g) EXPECT_EQ(run.angle_flags[g], 1);
  EXPECT_EQ(run.angle_flags[5], 0);

  Select(core::kFlopControl, 1, {1, 4});
  Select(core::kFlopControl, 1, {6}, 2);
  EXPECT_EQ(PrepareTwoCoatRun(0).flop_companion, 6);
  w.SelectionStates[core::kFlopControl][6] = 0;
  EXPECT_EQ(PrepareTwoCoatRun(0).flop_companion, 1);
}

TEST_F(TwoCoatRunTest, TheEffectCompanionIsAMetallicFirstThenAPearl) {
  // A standard metallic with a higher id than others, so that "standard" and "first" differ.
  const int saved_standard = core::StdMetallicIndex, standard = 5;
  core::StdMetallicIndex = standard;
  struct Case {
    const char* name;
    int metallics, pearls;
    std::initializer_list<int> may_metallic, must_metallic, must_pearl;
    int id, category;
  } cases[] = {
      {"the standard metallic among may-use ones", 1, 1, {1, standard, 3}, {}, {}, standard, core::kMetallic},
      {"the first may-use metallic otherwise", 1, 0, {1, 3}, {}, {}, 1, core::kMetallic},
      {"must-use metallics before may-use ones", 1, 0, {standard}, {2, 3}, {}, 2, core::kMetallic},
      {"a must-use pearl before the hue choice", 0, 1, {}, {}, {5, 6}, 5, core::kPearl},
      {"no effect asked for", 0, 0, {1}, {}, {5}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearJobs();
    Select(core::kMetallic, c.metallics, c.may_metallic);
    Select(core::kMetallic, c.metallics, c.must_metallic, 2);
    Select(core::kPearl, c.pearls, {1, 2});
    Select(core::kPearl, c.pearls, c.must_pearl, 2);
    const EffectCompanion companion = ChooseEffectCompanion(PrepareTwoCoatRun(0));
    EXPECT_EQ(companion.id, c.id);
    EXPECT_EQ(companion.category, c.category);
  }
  core::StdMetallicIndex = saved_standard;
}

TEST_F(TwoCoatRunTest, ThePearlCompanionIsTheClosestInHueOverBlackLowerIdOnTies) {
  // The target is pearl 4's panel over black at the second level; pearl 2's panel over white
  // is the target too, and must not count.
  auto& over_black = core::EpLevelSpectraB;
  auto& over_white = core::EpLevelSpectraW;
  const core::Spectrum31 saved = over_black[6][1][1], saved_white = over_white[2][1][1];
  core::WorkRecord& w = core::WorkTable[0];
  for (int g = 0; g < 5; ++g) w.TargetSpectra[g] = over_black[4][1][1];
  over_white[2][1][1] = over_black[4][1][1];
  Select(core::kPearl, 1, {2, 4, 6});
  EffectCompanion companion = ChooseEffectCompanion(PrepareTwoCoatRun(0));
  over_white[2][1][1] = saved_white;
  EXPECT_EQ(companion.category, core::kPearl);
  EXPECT_EQ(companion.id, 4) << "the closest over black, not the first";
  over_black[6][1][1] = over_black[4][1][1];
  companion = ChooseEffectCompanion(PrepareTwoCoatRun(0));
  over_black[6][1][1] = saved;
  EXPECT_EQ(companion.id, 4) << "equal differences: the lower id";
  core::MeasureConditions.GeometryCount = 1;
  EXPECT_EQ(ChooseEffectCompanion(PrepareTwoCoatRun(0)).category, -1) << "no second geometry to compare at";
}

TEST_F(TwoCoatRunTest, EffectShareCountsAgainstTheStandardColorantsStrength) {
  TwoCoatRun run;
  run.ratio = 60.0;
  EXPECT_DOUBLE_EQ(EffectShare(run, 20.0), 40.0);
  run.black_factor = 0.5;
  run.metallic_factor = 2.0;
  EXPECT_DOUBLE_EQ(EffectShare(run, 20.0), 40.0);
  EXPECT_DOUBLE_EQ(EffectShare(run, 40.0), -40.0) << "no floor of its own";
}

TEST(TwoCoatCountsTest, CombinationCounts) {
  EXPECT_EQ(CombinationCount(40, 6), 3838380);
  EXPECT_EQ(CombinationCount(100, 3), 161700);
  EXPECT_EQ(CombinationCount(4, 2), 6);
  EXPECT_EQ(CombinationCount(5, 0), 1);
  EXPECT_EQ(CombinationCount(2, 3), 0);
  EXPECT_EQ(CombinationCount(3, -1), 0);
}

TEST(RatioSweepTest, CoarseRatiosAndFineRanges) {
  const double expected60[9] = {58, 52, 46, 40, 34, 28, 22, 16, 10};
  EXPECT_DOUBLE_EQ(SweepStep(60.0), 4.0);
  for (int i = 1; i <= 9; ++i) EXPECT_NEAR(CoarseSweepRatio(60.0, i), expected60[i - 1], 1e-12) << i;
  double rc, lo, hi;
  FineSweepRange(60.0, 3, rc, lo, hi);
  EXPECT_NEAR(rc, 46.0, 1e-12);
  EXPECT_NEAR(lo, 40.0, 1e-12);
  EXPECT_NEAR(hi, 52.0, 1e-12);
  EXPECT_NEAR((hi - lo) / 20.0, 0.6, 1e-12);

  EXPECT_DOUBLE_EQ(SweepStep(95.0), 0.5);
  EXPECT_NEAR(CoarseSweepRatio(95.0, 1), 86.0, 1e-12);
  EXPECT_NEAR(CoarseSweepRatio(95.0, 9), 10.0, 1e-12);
  FineSweepRange(95.0, 0, rc, lo, hi);
  EXPECT_NEAR(rc, 95.5, 1e-12);
  EXPECT_NEAR(lo, 86.0, 1e-12);
  EXPECT_DOUBLE_EQ(hi, 100.0) << "105 is cut";
  // A small ratio: the step is half of it.
  EXPECT_DOUBLE_EQ(SweepStep(10.0), 5.0);
  FineSweepRange(10.0, 9, rc, lo, hi);
  EXPECT_GE(lo, 0.0);
}

TEST(RatioSweepTest, SlotChoiceBySwitches) {
  const double none[3] = {0, 0, 0};
  double objective[10] = {5, 4, 3, 6, 7, 3, 8, 9, 9, 9};
  double hiding[10][10] = {};
  for (int i = 0; i < 10; ++i)
    for (int g = 0; g < 5; ++g) hiding[i][g] = 3.0 - 0.2 * i;  // thinner films hide worse at small i
  hiding[6][2] = 0.9;
  for (int g = 0; g < 5; ++g) hiding[7][g] = 0.8;
  // Minimum dE alone: equal objectives in slots 2 and 5 choose 2.
  EXPECT_EQ(ChooseSweepSlot(10, objective, hiding, 5, true, false, 0.0, none), 2);
  // Hiding power alone: the first slot at most 1.0 at every geometry.
  EXPECT_EQ(ChooseSweepSlot(10, objective, hiding, 5, false, true, 1.0, none), 7);
  // None qualifies: the smallest worst geometry, the first of equal values.
  EXPECT_EQ(ChooseSweepSlot(10, objective, hiding, 5, false, true, 0.1, none), 7);
  // Per-geometry limits of the third to fifth geometries take over when one qualifies.
  const double limits[3] = {1.5, 1.5, 1.5};
  EXPECT_EQ(ChooseSweepSlot(10, objective, hiding, 5, false, true, 1.0, limits), 7);
  hiding[4][2] = hiding[4][3] = hiding[4][4] = 1.0;
  EXPECT_EQ(ChooseSweepSlot(10, objective, hiding, 5, false, true, 1.0, limits), 4);
  // Both switches: the smaller slot of the two choices.
  EXPECT_EQ(ChooseSweepSlot(10, objective, hiding, 5, true, true, 1.0, none), 2);
  objective[9] = 0.0;
  EXPECT_EQ(ChooseSweepSlot(10, objective, hiding, 5, true, true, 1.0, none), 7);
}

TEST(RatioSweepTest, TheWorksAngleLimitsAreTheHidingLimits) {
  core::WorkRecord w{};
  // Only the dE* column counts; dL*, da*, db* beside it are no hiding limits.
  for (int k = 0; k < 3; ++k) w.AngleDeltaLimits[k][0] = w.AngleDeltaLimits[k][1] = w.AngleDeltaLimits[k][2] = 9.0f;
  double limits[3];
  HidingLimitsOf(w, limits);
  EXPECT_EQ(limits[0], 0.0);
  EXPECT_EQ(limits[2], 0.0);
  w.AngleDeltaLimits[0][3] = 1.5f, w.AngleDeltaLimits[1][3] = 1.25f, w.AngleDeltaLimits[2][3] = 2.0f;
  HidingLimitsOf(w, limits);
  EXPECT_EQ(limits[0], 1.5);
  EXPECT_EQ(limits[1], 1.25);
  EXPECT_EQ(limits[2], 2.0);
}

}  // namespace
}  // namespace calc::testing
