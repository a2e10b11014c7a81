/*
 * Checks the joint formulation, which scores whole formulas of absorption, metallic, pearl and
 * flop-control colorants together instead of one kind at a time. The checks climb from the
 * start-amount rule and the progress rows, through the order of enumeration and the texture term
 * of the score, to complete runs of the thread function. The complete runs use a target mixed from
 * a known formula that is itself among the combinations, so the right winner is known beforehand.
 * The tests work through shared global tables (work, output, progress, contents ratios, texture
 * kind), so a test sets what it depends on before the call and reads the results back from the
 * same globals.
 */
#include "calc/two_coat_joint_formulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stop_token>
#include <utility>
#include <vector>

#include "calc/tests/formulation_fixture.h"
#include "core/data/tables/amount_search_tables.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/texture_prediction.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;

// Runs with a contents ratio table of zeros, where a ratio of 0 leaves an amount alone, so only
// ratios a test sets itself can change the start amounts. The table is global: TearDown puts the
// saved copy back before the base fixture is torn down, or later tests would start from zeros.
class JointRulesTest : public FormulationTest {
 protected:
  void SetUp() override {
    FormulationTest::SetUp();
    std::memcpy(saved_ratios_, core::ContentsRatioTable, sizeof saved_ratios_);
    std::memset(core::ContentsRatioTable, 0, sizeof core::ContentsRatioTable);
  }
  void TearDown() override {
    std::memcpy(core::ContentsRatioTable, saved_ratios_, sizeof saved_ratios_);
    FormulationTest::TearDown();
  }

 private:
  double saved_ratios_[4][100];
};

// With a total of 100, the absorption sum counts for at most 90 when the effect share is worked
// out. 50 + 45 = 95 is therefore taken as 90, and the remaining 10 is split over two effect
// colorants as 5 each, while the absorption amounts stay at 95. Without effect colorants the
// absorption is scaled to the total instead: 20 and 30 become 40 and 60. The contents ratio comes
// after that scaling, as 40 x 50 / 100 = 20 shows; applied before it, the result would be 25 and
// 75.
TEST_F(JointRulesTest, StartAmountsShareTheTotalAndTakeTheContentsRatio) {
  struct Case {
    const char* name;
    std::vector<double> absorption;
    int metallics, pearls;
    double ratio_of_first;  // contents ratio of absorption colorant 1
    std::vector<double> absorption_after;
    double effect_each;
  } cases[] = {
      {"effect share capped at 0.9 x total", {50.0, 45.0}, 1, 1, 0.0, {50.0, 45.0}, 5.0},
      {"effect share below the cap", {30.0, 20.0}, 2, 0, 0.0, {30.0, 20.0}, 25.0},
      {"no effect colorants: brought to the total", {20.0, 30.0}, 0, 0, 0.0, {40.0, 60.0}, 0.0},
      {"a zero sum is left unscaled", {0.0, 0.0}, 0, 0, 0.0, {0.0, 0.0}, 0.0},
      {"a contents ratio of 50 halves, 0 keeps", {20.0, 30.0}, 0, 0, 50.0, {20.0, 60.0}, 0.0},
  };
  for (const Case& c : cases) {
    core::ContentsRatioTable[kAbs][1] = c.ratio_of_first;
    WorkingFormula f;
    // Ids start at 1 so that the first colorant is the one whose contents ratio the case sets.
    for (std::size_t k = 0; k < c.absorption.size(); ++k) f.ids[kAbs][k] = 1 + static_cast<int>(k);
    std::copy(c.absorption.begin(), c.absorption.end(), f.amounts[kAbs]);
    f.counts[kAbs] = static_cast<int>(c.absorption.size());
    // The start of 7.0 matches no expected effect amount, so an amount the rule failed to write
    // would show.
    for (int k = 0; k < c.metallics; ++k) f.ids[kMet][k] = k, f.amounts[kMet][k] = 7.0;
    for (int k = 0; k < c.pearls; ++k) f.ids[kPearl][k] = k, f.amounts[kPearl][k] = 7.0;
    f.counts[kMet] = c.metallics, f.counts[kPearl] = c.pearls;
    f.ids[kFlop][0] = 1, f.amounts[kFlop][0] = 1.5, f.counts[kFlop] = 1;
    JointStartRule(f, 100.0);
    for (std::size_t k = 0; k < c.absorption.size(); ++k)
      EXPECT_NEAR(f.amounts[kAbs][k], c.absorption_after[k], 1e-12) << c.name;
    for (int k = 0; k < c.metallics; ++k) EXPECT_NEAR(f.amounts[kMet][k], c.effect_each, 1e-12) << c.name;
    for (int k = 0; k < c.pearls; ++k) EXPECT_NEAR(f.amounts[kPearl][k], c.effect_each, 1e-12) << c.name;
    EXPECT_EQ(f.amounts[kFlop][0], 1.5) << c.name << ": flop control keeps its start";
  }
}

TEST_F(JointRulesTest, EachKindsRowShowsItsPositionWithinTheKind) {
  // Both arrays run absorption, metallic, pearl, flop control. The index counts from 0 and the row
  // shows index + 1, so absorption index 2 appears as 3.
  const int counts[4] = {2, 1, 0, 1};
  const long long index[4] = {2, 1, 0, 0};
  // A marker no index here could produce: it tells a row that was left alone from one that was
  // reset to 0.
  core::CalcProgressBlock.stageCount[core::PearlLower].done = 77;
  ShowJointDone(counts, index);
  const auto& s = core::CalcProgressBlock.stageCount;
  EXPECT_EQ(s[core::AbsorptionLower].done.load(), 3);
  EXPECT_EQ(s[core::MetallicLower].done.load(), 2);
  EXPECT_EQ(s[core::PearlLower].done.load(), 77) << "a kind without colorants leaves its row";
  EXPECT_EQ(s[core::FlopLower].done.load(), 1);
}

// The joint enumeration: what is evaluated, in which order.
class JointEnumerationTest : public FormulationTest {
 protected:
  using Formula = std::vector<std::vector<int>>;  // the ids of each kind
  // Collects the ids of the formulas in visiting order, cut to the count of each kind, so an
  // unused kind becomes an empty list. The callback returns true after each one to keep the
  // enumeration going.
  static std::vector<Formula> Enumerate() {
    std::vector<Formula> out;
    ForEachJointFormula(BuildJointLists(0), [&](const WorkingFormula& f, const long long*) {
      Formula ids(4);
      for (int g = 0; g < 4; ++g)
        for (int k = 0; k < f.counts[g]; ++k) ids[g].push_back(f.ids[g][k]);
      out.push_back(ids);
      return true;
    });
    return out;
  }
};

// Four absorption colorants give 6 pairs and two metallics double that to 12. The metallic changes
// fastest and starts again at 0 for the next pair; the kinds without a selection contribute empty
// groups and do not bring the product to 0.
TEST_F(JointEnumerationTest, AbsorptionIsOutermostAndTheInnerKindsStartAgain) {
  SelectIn(0, kAbs, 2, {0, 1, 2, 3});
  SelectIn(0, kMet, 1, {0, 1});
  const std::vector<std::pair<std::vector<int>, int>> expected = {{{0, 1}, 0}, {{0, 1}, 1}, {{0, 2}, 0}, {{0, 2}, 1},
                                                                  {{0, 3}, 0}, {{0, 3}, 1}, {{1, 2}, 0}, {{1, 2}, 1},
                                                                  {{1, 3}, 0}, {{1, 3}, 1}, {{2, 3}, 0}, {{2, 3}, 1}};
  EXPECT_EQ(BuildJointLists(0).Formulas(), 12);
  const std::vector<Formula> got = Enumerate();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i][kAbs], expected[i].first) << "formula " << i;
    EXPECT_EQ(got[i][kMet], std::vector<int>{expected[i].second}) << "formula " << i;
    EXPECT_TRUE(got[i][kPearl].empty() && got[i][kFlop].empty()) << "formula " << i;
  }
}

// Colorant 6 is a must-use and takes the first place although its id is the largest. The other two
// places are filled from 1, 2 and 4, which gives 3 groups, and two flop controls make 6 formulas.
TEST_F(JointEnumerationTest, MustUseColorantsBeginEveryGroup) {
  SelectIn(0, kAbs, 3, {6}, 2);
  SelectIn(0, kAbs, 3, {1, 2, 4});
  SelectIn(0, kFlop, 1, {1, 2});
  const std::vector<Formula> got = Enumerate();
  const std::vector<std::vector<int>> absorption = {{6, 1, 2}, {6, 1, 2}, {6, 1, 4}, {6, 1, 4}, {6, 2, 4}, {6, 2, 4}};
  ASSERT_EQ(got.size(), absorption.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i][kAbs], absorption[i]) << "formula " << i;
    EXPECT_EQ(got[i][kFlop], std::vector<int>{static_cast<int>(1 + i % 2)}) << "formula " << i;
  }
}

// The absorption alone would give 3 pairs, but one pearl cannot fill a group of two, so the
// product is 0 and the callback is not reached.
TEST_F(JointEnumerationTest, AKindWithTooFewColorantsLeavesNothingToEvaluate) {
  SelectIn(0, kAbs, 2, {0, 1, 2});
  SelectIn(0, kPearl, 2, {3});
  EXPECT_EQ(BuildJointLists(0).Formulas(), 0);
  EXPECT_TRUE(Enumerate().empty());
}

// The appearance terms enter every combination's score when the mode and the target allow.
TEST_F(JointRulesTest, TheTextureTermEntersTheScoreWhenTheModeAndTheTargetAllowIt) {
  Known k;
  k.Add(kAbs, 2, 3.0).Add(kMet, 1, 9.0).Add(kFlop, 2, 1.2);
  MakeGroupedJob(k, 0);
  core::WorkRecord& w = core::WorkTable[0];
  // The job is prepared once, before the target gets its texture values, so the last expectations
  // need the score to read those values from the work record at the time of the call.
  const FormulationJob job = PrepareFormulationJob(ThreadKind::Joint, 0);
  core::TextureKind = 0;
  const double plain = JointFormulaScore(job, k.f);
  EXPECT_TRUE(std::isfinite(plain));
  core::TextureKind = 3;
  EXPECT_EQ(JointFormulaScore(job, k.f), plain) << "no texture values on the target";
  for (int i = 0; i < 10; ++i) w.TextureValues[i] = 1.0f + 0.5f * i;
  core::TextureValues predicted{}, measured{};
  PredictTexture(k.f.View(), predicted, w.SubstrateSpectra[2].data());
  std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), measured.begin());
  const double texture = engine::TextureValuesDistance(measured, predicted);
  // A distance of 0 would let the next expectation pass even if the term were left out.
  ASSERT_GT(texture, 0.0);
  EXPECT_DOUBLE_EQ(JointFormulaScore(job, k.f), plain + texture);
  core::TextureKind = 1;
  EXPECT_EQ(JointFormulaScore(job, k.f), plain) << "image bands only, and the target has none";
}

// End to end: a two-coat job with joint enumeration whose target is made from a known formula.
class JointEndToEndTest : public FormulationTest {
 protected:
  // The ids lie within the selections of MakeJob, so this exact formula is one of the 12
  // enumerated.
  static Known Target() {
    Known k;
    k.Add(kAbs, 1, 2.5).Add(kAbs, 3, 1.0).Add(kMet, 0, 9.0);
    return k;
  }
  static void MakeJob() {
    SelectIn(0, kAbs, 2, {0, 1, 2, 3});
    SelectIn(0, kMet, 1, {0, 1});
    MakeGroupedJob(Target(), 0);
    core::WorkTable[0].JobFlags[2] = 1;
  }
};

TEST_F(JointEndToEndTest, FindsTheTargetsOwnFormulaFirst) {
  MakeJob();
  core::TextureKind = 2;
  const std::vector<unsigned char> work_before = WorkBytes(0);
  FormulateTwoCoatJointThread(std::stop_token{}, 1);

  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(b.CalcStage.load(), 7);
  EXPECT_EQ(core::TextureKind, 2);
  EXPECT_EQ(WorkBytes(0), work_before) << "the work, its target included, is left as it was";
  // The total counter covers enumeration and final match together; taking off the final match
  // leaves the 6 x 2 = 12 enumerated formulas.
  EXPECT_EQ(b.calculationsDone.load() - b.stageCount[core::FinalMatch].done.load(), 12);
  // Each kind's row ends at its last combination's position.
  EXPECT_EQ(b.stageCount[core::AbsorptionLower].done.load(), 6);
  EXPECT_EQ(b.stageCount[core::MetallicLower].done.load(), 2);
  EXPECT_EQ(b.stageCount[core::PearlLower].done.load(), 0);
  EXPECT_EQ(b.stageCount[core::FlopLower].done.load(), 0);

  ASSERT_EQ(CandidateRows(), 12);
  const core::OutputRecord& best = core::OutputTable[0];
  EXPECT_EQ(std::vector<int>(best.Formula.Ids, best.Formula.Ids + 2), (std::vector<int>{1, 3}));
  EXPECT_EQ(best.Formula.Ids[core::kMetallicSlot0], 0);
  EXPECT_LT(WorstDeltaE(0), 0.5);
}

// 6 absorption pairs, 2 metallics and 2 flop controls make 24 formulas, more than the final stage
// accepts. The counter therefore ends at 24 + 20 = 44, with 20 candidate rows.
TEST_F(JointEndToEndTest, TheFinalStageTakesTheBestTwenty) {
  SelectIn(0, kAbs, 2, {0, 1, 2, 3});
  SelectIn(0, kMet, 1, {0, 1});
  SelectIn(0, kFlop, 1, {1, 2});
  Known k = Target();
  k.Add(kFlop, 2, 1.0);
  MakeGroupedJob(k, 0);
  FormulateTwoCoatJointThread(std::stop_token{}, 0);
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(b.stageCount[core::FinalMatch].done.load(), 20) << "24 kept, 20 taken";
  EXPECT_EQ(b.calculationsDone.load(), 24 + 20);
  EXPECT_EQ(b.stageCount[core::FlopLower].done.load(), 2);
  EXPECT_EQ(CandidateRows(), 20);
}

TEST_F(JointEndToEndTest, ThePoolGivesTheOneThreadCandidates) {
  MakeJob();
  FormulateTwoCoatJointThread(std::stop_token{}, 1);
  const int rows = CandidateRows();
  ASSERT_GT(rows, 0);
  std::vector<core::OutputRecord> one(core::OutputTable, core::OutputTable + rows);
  // Progress and candidates are cleared between the runs so that rows left by the first cannot
  // pass for results of the second.
  core::ClearCalcProgress();
  core::ClearOutputData(0);
  FormulateTwoCoatJointThread(std::stop_token{}, 4);
  ASSERT_EQ(CandidateRows(), rows);
  // A comparison of bytes allows no rounding difference, so the number of threads may change
  // neither the amounts nor the ranking.
  EXPECT_EQ(std::memcmp(one.data(), core::OutputTable, rows * sizeof(core::OutputRecord)), 0);
}

TEST_F(JointEndToEndTest, AStopHalfWayLeavesTheWorkAndTheCandidatesAsTheyWere) {
  MakeJob();
  core::TextureKind = 3;
  core::OutputTable[0].ImageValues[1] = 42.0f;  // last run's candidate
  const std::vector<unsigned char> work_before = WorkBytes(0);
  std::stop_source stop;
  long long seen = 0;
  FormulateTwoCoatJointThread(stop.get_token(), 1, [&](long long taken) {
    seen = taken;
    // The stop is requested from inside the progress callback. The run may report a little more
    // before it notices, hence at least 3 seen and fewer than 12 done.
    if (taken == 3) stop.request_stop();
  });
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcStopped);
  EXPECT_GE(seen, 3);
  EXPECT_LT(b.calculationsDone.load(), 12) << "the stage did not run to its end";
  EXPECT_EQ(b.CalcStage.load(), 0);
  EXPECT_EQ(core::TextureKind, 3);
  EXPECT_EQ(WorkBytes(0), work_before);
  EXPECT_EQ(core::OutputTable[0].ImageValues[1], 42.0f) << "the candidates were not touched";
}

TEST_F(JointEndToEndTest, AJobWithTooManyMustUseColorantsIsRefused) {
  MakeJob();
  // Two colorants are marked as must-use for a group with one place. This is refused as a failure
  // before anything is calculated.
  SelectIn(0, kMet, 1, {0, 1}, 2);
  FormulateTwoCoatJointThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcFailed);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
}

TEST_F(JointEndToEndTest, NoCombinationEndsWithoutCandidates) {
  MakeJob();
  // A pearl is asked for but none is selected, so there are 12 x 0 = 0 formulas. Unlike the
  // must-use conflict, this ends as a completed run with an empty result.
  SelectIn(0, kPearl, 1, {});
  FormulateTwoCoatJointThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
  EXPECT_EQ(CandidateRows(), 0);
}

}  // namespace
}  // namespace calc::testing
