/*
 * Checks solid formulation from its single rules up to whole runs of the worker. The rule tests
 * pass a hand-made WorkingFormula straight to the start, substitution, series and concentration
 * functions, which change it in place or return a verdict. The middle tests prepare a
 * FormulationJob from the work table and hand it to the final steps or the linked search. The
 * end-to-end tests set up a job in work 1, run FormulateSolidThread and read the progress block
 * and the output table. Much of the input is global state, so the fixture puts substitutes, names,
 * limits, paint system and edition back after each test.
 */
#include "calc/solid_formulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stop_token>
#include <vector>

#include "calc/tests/formulation_fixture.h"
#include "core/data/edition.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_substitutes.h"
#include "database/store/trial_fields.h"
#include "engine/optimise/optimizer_entry.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kFlop = core::kFlopControl;

// Clean substitution tables, names and switches around each test.
class SolidRulesTest : public FormulationTest {
 protected:
  // The copies are taken after the base set-up, so TearDown restores the state that set-up left.
  // The substitution tables are not copied but reset on both sides, so a test may fill them
  // freely.
  void SetUp() override {
    FormulationTest::SetUp();
    core::ResetLowAmountSubstitutes();
    core::ResetHighAmountSubstitutes();
    std::memcpy(saved_names_, core::ColorantName, sizeof saved_names_);
    std::memcpy(saved_limits_, core::ColorantSubNameLimit, sizeof saved_limits_);
    saved_line_ = core::CurrentPaintSystem;
    saved_edition_ = core::EditionCode;
  }
  void TearDown() override {
    core::ResetLowAmountSubstitutes();
    core::ResetHighAmountSubstitutes();
    std::memcpy(core::ColorantName, saved_names_, sizeof saved_names_);
    std::memcpy(core::ColorantSubNameLimit, saved_limits_, sizeof saved_limits_);
    core::CurrentPaintSystem = saved_line_;
    core::EditionCode = saved_edition_;
    FormulationTest::TearDown();
  }

  // Two absorption colorants and the white at flop-control position 0.
  static WorkingFormula Candidate(double a0, double a1, double white) {
    WorkingFormula f;
    f.ids[kAbs][0] = 1, f.amounts[kAbs][0] = a0;
    f.ids[kAbs][1] = 2, f.amounts[kAbs][1] = a1;
    f.ids[kFlop][0] = 0, f.amounts[kFlop][0] = white;
    // The counts cover positions, not valid ids: a test may set the white's id to -1 and the
    // position still counts.
    f.counts[kAbs] = 2, f.counts[kFlop] = 1;
    return f;
  }

 private:
  // The memcpy calls take their length from these arrays, so the dimensions have to match those of
  // the core tables.
  char saved_names_[4][100][64];
  double saved_limits_[4][100];
  std::int16_t saved_line_ = 0;
  std::int32_t saved_edition_ = 0;
};

// The expected white equals white factor x (total - absorption / black factor): for 10 + 10 with
// factors 0.5 and 0.9 that is 0.9 x (100 - 40) = 54. Absorption of exactly total x black factor,
// 50 in the third row, is kept and gives white 0. Above that limit the absorption is scaled to
// total x white factor with its proportions kept, so 60 and 40 become 48 and 32, while 30 and 30
// are scaled up to 50 and 50.
TEST_F(SolidRulesTest, TheWhiteFillsTheRestOrTheAbsorptionIsScaledDown) {
  struct Case {
    const char* name;
    std::vector<double> absorption;
    double black_factor, white_factor;
    std::vector<double> absorption_after;
    double white;
  } cases[] = {
      {"rest to the white", {20.0, 30.0}, 1.0, 1.0, {20.0, 30.0}, 50.0},
      {"factors on the rest", {10.0, 10.0}, 0.5, 0.9, {10.0, 10.0}, 54.0},
      {"no rest is not negative", {30.0, 20.0}, 0.5, 0.8, {30.0, 20.0}, 0.0},
      {"over the total: scaled to total x white factor", {60.0, 40.0}, 0.9, 0.8, {48.0, 32.0}, 0.0},
      {"over total x black factor", {30.0, 30.0}, 0.5, 1.0, {50.0, 50.0}, 0.0},
  };
  for (const Case& c : cases) {
    std::vector<double> a = c.absorption;
    // Starts at a value no row expects, so a rule that left the white unwritten would show.
    double white = -1.0;
    SolidStartRule(a.data(), static_cast<int>(a.size()), white, 100.0, c.black_factor, c.white_factor);
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], c.absorption_after[k], 1e-12) << c.name;
    EXPECT_NEAR(white, c.white, 1e-12) << c.name;
  }
}

TEST_F(SolidRulesTest, EachEditionSubstitutesByItsOwnChecks) {
  core::LowAmountSubstitute[kAbs][1] = 5;
  core::LowAmountSubstitute[kAbs][2] = 6;
  core::LowAmountSubstitute[kFlop][0] = 3;
  core::HighAmountSubstitute[kAbs][5] = 7;  // the low substitute of 1, when it is too much
  // With a limit of 0 every positive amount of colorant 5 is too much, so a low amount of colorant
  // 1 can go on from 5 to 7 within one call.
  core::HighAmountLimit[kAbs][5] = 0;
  core::HighAmountSubstitute[kFlop][0] = 4;
  core::HighAmountLimit[kFlop][0] = 90;
  core::ColorantSubNameLimit[kAbs][1] = 2.5;
  // A limit of 0 can't be undercut by a positive amount, so edition 12 keeps 0.5 of colorant 2,
  // although its table names a substitute.
  core::ColorantSubNameLimit[kAbs][2] = 0.0;
  core::ColorantSubNameLimit[kFlop][0] = 0.2;
  struct Case {
    const char* name;
    int edition;
    double a0, a1, white;
    int ids[3];  // absorption 0, 1, white after the rule
    bool changed;
  } cases[] = {
      {"17: below 1.0 replaced", 17, 0.4, 3.0, 96.6, {5, 2, 0}, true},
      {"17: exactly 1.0 kept", 17, 1.0, 3.0, 96.0, {1, 2, 0}, false},
      {"17: a small white", 17, 3.0, 3.0, 0.5, {1, 2, 3}, true},
      {"12: below the colorant's own limit", 12, 2.0, 0.5, 97.5, {5, 2, 0}, true},
      {"12: a colorant without a limit is never low", 12, 3.0, 0.5, 0.1, {1, 2, 3}, true},
      {"12: nothing below its limit", 12, 3.0, 3.0, 94.0, {1, 2, 0}, false},
      {"3: a large white first, then the low and high checks per position", 3, 0.4, 3.0, 96.6, {7, 2, 4}, true},
      {"3: a small white", 3, 3.0, 3.0, 0.5, {1, 2, 3}, true},
      {"another edition runs none", 5, 0.4, 0.4, 0.2, {1, 2, 0}, false},
  };
  for (const Case& c : cases) {
    // The rule overwrites the ids, so each row needs a fresh candidate.
    WorkingFormula f = Candidate(c.a0, c.a1, c.white);
    EXPECT_EQ(ApplySubstitutionRule(c.edition, f, 2), c.changed) << c.name;
    EXPECT_EQ(f.ids[kAbs][0], c.ids[0]) << c.name;
    EXPECT_EQ(f.ids[kAbs][1], c.ids[1]) << c.name;
    EXPECT_EQ(f.ids[kFlop][0], c.ids[2]) << c.name;
    EXPECT_EQ(f.amounts[kAbs][0], c.a0) << c.name << ": the amount is kept";
    EXPECT_EQ(f.amounts[kFlop][0], c.white) << c.name;
  }
}

TEST_F(SolidRulesTest, ASubstituteThatNamesNoColorantIsNone) {
  // Both absorption amounts lie below edition 17's limit of 1.0, so the table is consulted. The
  // entry 120 lies past the 100 colorants of a kind and -1 names none, so the ids stay and the
  // rule reports no change.
  core::LowAmountSubstitute[kAbs][1] = 120;
  core::LowAmountSubstitute[kAbs][2] = -1;
  WorkingFormula f = Candidate(0.1, 0.1, 99.8);
  f.ids[kFlop][0] = -1;  // no selectable white
  EXPECT_FALSE(ApplySubstitutionRule(17, f, 2));
  EXPECT_EQ(f.ids[kAbs][0], 1);
  EXPECT_EQ(f.ids[kFlop][0], -1);
}

TEST_F(SolidRulesTest, TheSeriesRuleDropsCandidatesWithTooLittleOfTheSeries) {
  // Only a name that begins with "4" counts towards the series. Colorant 2 has its 4 at the end,
  // so the first row reaches 9.9 + 70.0 = 79.9 and is dropped, while 10.0 + 70.0 = 80 is kept.
  std::snprintf(core::ColorantName[kAbs][1], 64, "4-RED");
  std::snprintf(core::ColorantName[kAbs][2], 64, "RED-4");
  std::snprintf(core::ColorantName[kFlop][0], 64, "4-WHITE");
  struct Case {
    const char* name;
    double a0, a1, white;
    int line, mode;
    bool dropped;
  } cases[] = {
      {"79.9 of the series", 9.9, 20.0, 70.0, 1, 0, true},
      {"the job switches the rule off", 9.9, 20.0, 70.0, 1, 1, false},
      {"exactly 80", 10.0, 20.0, 70.0, 1, 0, false},
      {"a colorant line without the rule", 9.9, 20.0, 70.0, 3, 0, false},
      {"line 0", 5.0, 0.0, 5.0, 0, 0, true},
      {"line 2", 5.0, 0.0, 5.0, 2, 0, true},
  };
  for (const Case& c : cases) {
    core::CurrentPaintSystem = static_cast<std::int16_t>(c.line);
    core::SeriesRuleMode(core::WorkTable[0]) = static_cast<std::int16_t>(c.mode);
    EXPECT_EQ(SeriesRuleDrops(Candidate(c.a0, c.a1, c.white), 2, 0), c.dropped) << c.name;
  }
}

TEST(SolidConcentrationLevels, PassZeroGoesDownAndPassOneSpreadsAroundTheChosenLevel) {
  // Pass zero gives 90 down to 10. Pass one moves in steps of 2 % of the chosen level, from 8 %
  // above at step 1 to 8 % below at step 9, with step 5 on the level itself; around 70 that is 70
  // x 1.08 = 75.6 down to 70 x 0.92 = 64.4. Results are held between 10 and 100, which is why the
  // lists around 100 and 10 repeat their end value.
  for (int i = 1; i <= 9; ++i) EXPECT_DOUBLE_EQ(ConcentrationLevel(0, i, 100.0), 100.0 - 10.0 * i);
  const double around70[9] = {75.6, 74.2, 72.8, 71.4, 70.0, 68.6, 67.2, 65.8, 64.4};
  const double around100[9] = {100, 100, 100, 100, 100, 98, 96, 94, 92};
  const double around10[9] = {10.8, 10.6, 10.4, 10.2, 10, 10, 10, 10, 10};
  for (int i = 1; i <= 9; ++i) {
    EXPECT_NEAR(ConcentrationLevel(1, i, 70.0), around70[i - 1], 1e-9) << i;
    EXPECT_NEAR(ConcentrationLevel(1, i, 100.0), around100[i - 1], 1e-9) << i;
    EXPECT_NEAR(ConcentrationLevel(1, i, 10.0), around10[i - 1], 1e-9) << i;
  }
}

TEST(SolidConcentrationLevels, ALaterStepWinsOnlyWhenStrictlyLower) {
  const double equal[10] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(BestConcentrationStep(equal, 10), 0);
  // The lowest value, 3, stands at 3, 4 and 6, and the first of them is returned. Likewise the tie
  // at 1 and 2 does not move the choice on from 1.
  const double third[10] = {5, 4, 4, 3, 3, 6, 3, 9, 9, 9};
  EXPECT_EQ(BestConcentrationStep(third, 10), 3);
  const double last[10] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 1};
  EXPECT_EQ(BestConcentrationStep(last, 10), 9);
}

TEST_F(SolidRulesTest, TheWhiteIsTheFirstSelectableFlopControlColorant) {
  EXPECT_EQ(SolidWhite(0), -1);
  // Colorant 1 has state 0 and is passed over. Both may-use and must-use count as selectable, and
  // the lower number wins whatever the order of these assignments.
  core::WorkTable[0].SelectionStates[kFlop][5] = 1;
  core::WorkTable[0].SelectionStates[kFlop][3] = 2;
  core::WorkTable[0].SelectionStates[kFlop][1] = 0;
  EXPECT_EQ(SolidWhite(0), 3);
}

// A solid formula: the standard black, two tints and the white (flop control 0).
Known SolidFormula(double scale = 1.0) {
  Known k;
  // The amounts add up to 100 x scale. At scale 1 the black's 0.4 lies below edition 17's limit of
  // 1.0, which the substitution test below relies on.
  k.Add(kAbs, 0, 0.4 * scale).Add(kAbs, 1, 4.0 * scale).Add(kAbs, 2, 2.0 * scale).Add(kFlop, 0, 93.6 * scale);
  return k;
}

// Passes the four groups of a working formula to the optimiser in index order and lets it change
// the amounts in place. It serves as the reference for what the final steps should arrive at.
void Optimize(int work, double total, WorkingFormula& f, int iterations) {
  engine::OptimizeFormula(work, total, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1],
                          f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3], iterations);
}

TEST_F(SolidRulesTest, AFinalCandidateWithASubstituteIsOptimisedOnceMore) {
  MakeGroupedJob(SolidFormula(), 3);
  const FormulationJob job = PrepareFormulationJob(ThreadKind::Solid, 0);
  core::EditionCode = 17;
  core::LowAmountSubstitute[kAbs][0] = 3;
  WorkingFormula f = SolidFormula().f;
  WorkingFormula expected = f;
  // The id is exchanged by hand and the formula optimised with 4 iterations. The amounts are
  // compared for exact equality, so the iteration count here has to match the one used by the
  // final steps.
  expected.ids[kAbs][0] = 3;
  Optimize(0, job.total, expected, 4);
  ASSERT_TRUE(SolidFinalSteps(job, f));
  EXPECT_EQ(f.ids[kAbs][0], 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(f.amounts[kAbs][k], expected.amounts[kAbs][k]) << k;
  EXPECT_EQ(f.amounts[kFlop][0], expected.amounts[kFlop][0]);

  core::ResetLowAmountSubstitutes();
  WorkingFormula kept = SolidFormula().f;
  ASSERT_TRUE(SolidFinalSteps(job, kept));
  EXPECT_EQ(kept.amounts[kAbs][0], 0.4) << "without a substitution nothing is optimised";
}

TEST_F(SolidRulesTest, TheTouchEditionDropsACandidateOutsideTheSeries) {
  MakeGroupedJob(SolidFormula(), 3);
  // One prepared job serves the three calls, and changes made after its preparation take effect.
  // Edition, paint system and rule mode are therefore read when the final steps run, not stored at
  // preparation.
  const FormulationJob job = PrepareFormulationJob(ThreadKind::Solid, 0);
  core::EditionCode = 3;
  core::CurrentPaintSystem = 1;
  WorkingFormula f = SolidFormula().f;
  EXPECT_FALSE(SolidFinalSteps(job, f));
  core::SeriesRuleMode(core::WorkTable[0]) = 1;
  EXPECT_TRUE(SolidFinalSteps(job, f));
  core::SeriesRuleMode(core::WorkTable[0]) = 0;
  core::EditionCode = 17;
  EXPECT_TRUE(SolidFinalSteps(job, f)) << "the series rule is the touch edition's";
}

// A linked job: the search ends on a formula no worse than its start, at one of the totals
// its second pass tried around the level the first pass chose.
TEST_F(SolidRulesTest, TheLinkedJobsSearchEndsAtATriedLevelNoWorseThanItsStart) {
  Known at70;
  // 2.8 + 67.2 is a total of 70 with 4 % absorption. The search starts below from the same
  // proportions at 100, so it has to change the total to get back to the target's own formula.
  at70.Add(kAbs, 1, 2.8).Add(kFlop, 0, 67.2);
  MakeGroupedJob(at70, 3, 1);
  MakeGroupedJob(at70, 3, 0);
  core::FormulaTotal(core::WorkTable[0]) = 100.0;
  // The link and the total are written before PrepareFormulationJob, which takes them into the
  // job.
  core::DualJobLink(core::WorkTable[0]) = 1;
  const FormulationJob job = PrepareFormulationJob(ThreadKind::Solid, 0);
  ASSERT_EQ(job.linked, 1);
  WorkingFormula f = at70.f;
  f.amounts[kAbs][0] = 4.0, f.amounts[kFlop][0] = 96.0;
  // Scored before the search, because the search overwrites f.
  const double before = LinkedJobScore(job, f);
  ASSERT_TRUE(ConcentrationSearch(job, f));
  EXPECT_LE(LinkedJobScore(job, f), before);
  bool tried = std::fabs(f.Total() - 100.0) < 1e-6;
  // The first pass can settle on 100 or one of the tens below it, and the second tries nine levels
  // around that choice. The final total has to be one of those values or the untouched starting
  // total.
  for (int chosen = 10; chosen <= 100; chosen += 10)
    for (int i = 1; i <= 9; ++i) tried = tried || std::fabs(f.Total() - ConcentrationLevel(1, i, chosen)) < 1e-6;
  EXPECT_TRUE(tried) << f.Total();
  EXPECT_EQ(job.total, 100.0);
}

TEST_F(SolidRulesTest, EqualScoresAtEveryStepKeepTheStartingFormula) {
  // Without a target and without colorants every step scores the same.
  core::DualJobLink(core::WorkTable[0]) = 1;
  const FormulationJob job = PrepareFormulationJob(ThreadKind::Solid, 0);
  WorkingFormula f;
  // One position in each group is counted, but no colorant is named there. If a tie counted as an
  // improvement, the 10 and 90 would come back rescaled to another total.
  f.counts[kAbs] = 1, f.counts[kFlop] = 1;
  f.amounts[kAbs][0] = 10.0, f.amounts[kFlop][0] = 90.0;
  ASSERT_TRUE(ConcentrationSearch(job, f));
  EXPECT_EQ(f.amounts[kAbs][0], 10.0);
  EXPECT_EQ(f.amounts[kFlop][0], 90.0);
}

// End to end: a solid job of work 1, named by the launcher's work index.
class SolidEndToEndTest : public SolidRulesTest {
 protected:
  static void MakeJob() {
    // Three absorption colorants are asked for: black 0 is must-use and 1, 2 and 3 are may-use, so
    // two of three are chosen, giving three combinations. Both 0 and 4 are offered as white, which
    // lets the tests see that the first is taken.
    SelectIn(0, kAbs, 3, {0}, 2, 1);
    SelectIn(0, kAbs, 3, {1, 2, 3}, 1, 1);
    SelectIn(0, kFlop, 1, {0, 4}, 1, 1);
    MakeGroupedJob(SolidFormula(), 3, 1);
    core::WorkTable[0].CoatType = 3;  // the work shown, which is not the job
    core::CurrentWork = 0;
    // Names the job for the worker. ClearCalcProgress wipes the progress block, so a test that
    // clears it has to set this index again before the next run.
    core::CalcProgressBlock.workIndex = 1;
  }
};

TEST_F(SolidEndToEndTest, FindsTheTargetsOwnFormulaFirst) {
  MakeJob();
  core::TextureKind = 2;
  // Compared after the run to show that the worker leaves the job's work record as it found it.
  const std::vector<unsigned char> work_before = WorkBytes(1);
  FormulateSolidThread(std::stop_token{}, 1);

  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(b.CalcStage.load(), 7);
  EXPECT_EQ(core::TextureKind, 2);
  EXPECT_EQ(WorkBytes(1), work_before);
  EXPECT_EQ(b.stageCount[core::AbsorptionLower].done.load(), 3) << "C(3, 2) with the must-use black";
  EXPECT_EQ(b.stageCount[core::FinalMatch].done.load(), 3);
  ASSERT_EQ(CandidateRows(), 3);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(core::OutputTable[r].Formula.Ids[0], 0) << "row " << r;
    EXPECT_EQ(core::OutputTable[r].Formula.Ids[core::kFlopSlot0], 0) << "row " << r << ": the first white";
  }
  core::OutputRecord& best = core::OutputTable[0];
  // The possible sets are 0-1-2, 0-1-3 and 0-2-3. The first is the one the target was made from,
  // so it has to be in the best row.
  EXPECT_EQ(std::vector<int>(best.Formula.Ids, best.Formula.Ids + 3), (std::vector<int>{0, 1, 2}));
  EXPECT_LT(WorstDeltaE(0), 0.5);
  EXPECT_EQ(database::OutputCoatType(best), 3);
  EXPECT_EQ(static_cast<float>(b.bestScore.load()), best.ImageValues[1]) << "the best candidate's score";
}

TEST_F(SolidEndToEndTest, AZeroTargetValueIsFlooredOnlyInTheThreadsCopy) {
  MakeJob();
  // Set after MakeJob, which fills in the target. The zero must still be there after the run, yet
  // the scores of the three rows have to be finite.
  core::WorkTable[1].TargetSpectra[2][7] = 0.0;
  FormulateSolidThread(std::stop_token{}, 1);
  EXPECT_EQ(core::WorkTable[1].TargetSpectra[2][7], 0.0);
  ASSERT_EQ(CandidateRows(), 3);
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(std::isfinite(core::OutputTable[r].ImageValues[1])) << "row " << r;
}

TEST_F(SolidEndToEndTest, TheTouchEditionCountsButDoesNotWriteCandidatesOutsideTheSeries) {
  MakeJob();
  core::EditionCode = 3;
  core::CurrentPaintSystem = 1;  // no colorant's name begins with "4"
  FormulateSolidThread(std::stop_token{}, 1);
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(b.stageCount[core::FinalMatch].done.load(), 3) << "dropped candidates are counted";
  // Three absorption combinations and three final matches: a dropped candidate still moves the
  // progress on, so the count reaches its total although no row is written.
  EXPECT_EQ(b.calculationsDone.load(), 3 + 3);
  EXPECT_EQ(CandidateRows(), 0);

  core::ClearCalcProgress();
  core::CalcProgressBlock.workIndex = 1;
  // The mode belongs to the job's own record in work 1; setting it in work 0, the work shown,
  // would not reach this run.
  core::SeriesRuleMode(core::WorkTable[1]) = 1;
  FormulateSolidThread(std::stop_token{}, 1);
  EXPECT_EQ(CandidateRows(), 3) << "the job switches the rule off";
}

TEST_F(SolidEndToEndTest, ThePoolGivesTheOneThreadCandidates) {
  MakeJob();
  FormulateSolidThread(std::stop_token{}, 1);
  ASSERT_EQ(CandidateRows(), 3);
  // The rows are copied out and the table cleared before the second run, so rows left by the first
  // cannot pass for the pool's result. The comparison is byte for byte, so order and scores must
  // not depend on the number of threads.
  std::vector<core::OutputRecord> one(core::OutputTable, core::OutputTable + 3);
  core::ClearCalcProgress();
  core::ClearOutputData(0);
  core::CalcProgressBlock.workIndex = 1;
  FormulateSolidThread(std::stop_token{}, 4);
  ASSERT_EQ(CandidateRows(), 3);
  EXPECT_EQ(std::memcmp(one.data(), core::OutputTable, 3 * sizeof(core::OutputRecord)), 0);
}

TEST_F(SolidEndToEndTest, AStopHalfWayRestoresTheTextureKindAndLeavesTheTables) {
  MakeJob();
  core::TextureKind = 1;
  // A mark in the first output row: a stopped run must not write or clear the table, so 42 has to
  // survive.
  core::OutputTable[0].ImageValues[1] = 42.0f;
  const std::vector<unsigned char> work_before = WorkBytes(1);
  std::stop_source stop;
  // The callback asks for the stop while the absorption stage is still under way, so the final
  // matches are not reached and their count stays 0.
  FormulateSolidThread(stop.get_token(), 1, [&](long long taken) {
    if (taken == 1) stop.request_stop();
  });
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcStopped);
  EXPECT_EQ(b.CalcStage.load(), 0);
  EXPECT_EQ(b.stageCount[core::FinalMatch].done.load(), 0);
  EXPECT_EQ(core::TextureKind, 1) << "restored although the absorption stage did not end";
  EXPECT_EQ(WorkBytes(1), work_before);
  EXPECT_EQ(core::OutputTable[0].ImageValues[1], 42.0f);
}

TEST_F(SolidEndToEndTest, NoAbsorptionColorantsGiveNoCandidates) {
  MakeJob();
  // Both the requested count and the four selections from MakeJob are taken back. An empty
  // absorption group is not a failure: the run ends as done, with nothing counted and no row
  // written.
  core::WorkTable[1].ColorantCounts[kAbs] = 0;
  for (int id : {0, 1, 2, 3}) core::WorkTable[1].SelectionStates[kAbs][id] = 0;
  FormulateSolidThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::AbsorptionLower].done.load(), 0);
  EXPECT_EQ(CandidateRows(), 0);
}

}  // namespace
}  // namespace calc::testing
