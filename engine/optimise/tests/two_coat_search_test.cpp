// The prepared target, the score and the two-coat search and step on the synthetic set.

#include "engine/optimise/two_coat_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>

#include "core/colour/cielab.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/tests/recovery_fixture.h"

namespace engine::optimise_testing {
namespace {

// Reference formula most tests aim at: 0.3, 3.0 and 1.5 in class 0 and 8.0 in class 1, so Total()
// is 12.8. Tests address entries by the order of these Add calls, so reordering them changes which
// amount amounts[0][1] names.
Formula KnownTwoCoat() {
  Formula f;
  f.Add(0, kBlack, 0.3).Add(0, kTint1, 3.0).Add(0, kTint2, 1.5).Add(1, 0, 8.0);
  return f;
}

// Args() exposes the formula's own arrays, so f is both the start and the result of the search.
void Search(Formula& f, double total, int iteration_limit, int enforce_lower = 0) {
  FormulaArgs a = f.Args();
  TwoCoatAmountSearch(0, total, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                      a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], iteration_limit, enforce_lower);
}

using SearchTargetTest = RecoveryTest;

TEST_F(SearchTargetTest, ChromaAndHueOffsetsMoveATargetOnThePositiveAAxisAlongAAndB) {
  // A target given as colour values only, at h = 0.
  core::ColourTriple xyz{};
  core::LabToXYZ({50.0, 20.0, 0.0}, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  for (int g = 0; g < 5; ++g)
    for (int k = 0; k < 3; ++k) core::WorkTable[0].TargetColourValues[g][k] = xyz[k];
  // Prepared before any offset is stored, so it gives the baseline the shifted target is compared
  // with.
  SearchTarget plain = PrepareSearchTarget(0);
  EXPECT_FALSE(plain.shifted);
  EXPECT_NEAR(plain.lab[1][1], 20.0, 1e-6);
  EXPECT_NEAR(plain.lab[1][2], 0.0, 1e-6);

  // The index is the geometry: chroma moves in geometry 1 and hue in geometry 2, which leaves
  // geometry 0 untouched as the control.
  core::WorkTable[0].Tolerance.OffsetC[1] = 3.0f;
  core::WorkTable[0].Tolerance.OffsetH[2] = 2.0f;
  // The target has to be prepared again, because plain was built before the offsets went into the
  // work table.
  const SearchTarget t = PrepareSearchTarget(0);
  EXPECT_TRUE(t.shifted);
  EXPECT_NEAR(t.lab[1][1], 23.0, 1e-5);  // chroma along +a*
  EXPECT_NEAR(t.lab[1][2], 0.0, 1e-5);
  EXPECT_NEAR(t.lab[2][1], 20.0, 1e-5);  // hue along +b*
  // At h = 0 the hue direction is +b*, so an offset of 2 takes (20, 0) to (20, 2).
  EXPECT_NEAR(t.lab[2][2], 2.0, 1e-5);
  EXPECT_NEAR(t.lab[0][1], 20.0, 1e-6);  // other geometries stay
}

TEST_F(SearchTargetTest, AShiftedTargetIsScoredByTheMeanColourDifference) {
  MakeTarget(KnownTwoCoat(), 0);
  Formula f = KnownTwoCoat();
  f.amounts[0][1] = 2.5;
  AmountScore unshifted;
  ScoreAmounts(f.View(), PrepareSearchTarget(0), AppearanceWeights{}, kScoreAll, &unshifted);
  // An offset in a single geometry is enough to switch the whole score, not just that geometry, to
  // the mean of the five differences.
  core::WorkTable[0].Tolerance.OffsetL[4] = 0.5f;
  const SearchTarget t = PrepareSearchTarget(0);
  AmountScore shifted;
  ScoreAmounts(f.View(), t, AppearanceWeights{}, kScoreAll, &shifted);
  double mean = 0.0;
  for (int g = 0; g < 5; ++g) mean += shifted.delta_e[g];
  EXPECT_DOUBLE_EQ(shifted.score, mean / 5.0);
  EXPECT_NE(shifted.score, unshifted.score);
}

// The formula scored here matches neither work's target, so both halves of the mean contribute.
TEST_F(SearchTargetTest, ADualLinkScoresTheMeanOfBothWorks) {
  Formula other = KnownTwoCoat();
  other.amounts[0][1] = 4.0;
  MakeTarget(KnownTwoCoat(), 0, 0);
  MakeTarget(other, 0, 1);
  Formula f = KnownTwoCoat();
  f.amounts[0][2] = 2.5;
  auto colour_of = [&](int job) {
    AmountScore s;
    ScoreAmounts(f.View(), PrepareSearchTarget(job), AppearanceWeights{}, kScoreAll, &s);
    return s.score;
  };
  // Both single scores must be taken before DualCondition is set: colour_of prepares job 0 afresh
  // and would otherwise already return the joint score.
  const double own = colour_of(0), linked_alone = colour_of(1);
  core::WorkTable[0].DualCondition = 1;
  const SearchTarget t = PrepareSearchTarget(0);
  EXPECT_EQ(t.linked, 1);
  AmountScore both;
  ScoreAmounts(f.View(), t, AppearanceWeights{}, kScoreAll, &both);
  EXPECT_NEAR(both.score, (own + linked_alone) / 2.0, 1e-12);
  // One prediction is made for each of the two works.
  EXPECT_EQ(both.predictions, 2);
  // Work 0 has no previous work: a link to it counts as none.
  core::WorkTable[0].DualCondition = 2;
  // A value of 1 linked work 0 to work 1 above; a value of 2 looks for the work before, and -1
  // stands for no link.
  EXPECT_EQ(PrepareSearchTarget(0).linked, -1);
}

TEST_F(SearchTargetTest, TheTextureTermCountsOnlyWhenTheJobHasMeasuredTexture) {
  MakeTarget(KnownTwoCoat(), 0);
  Formula f = KnownTwoCoat();
  f.amounts[1][0] = 7.0;
  core::TextureKind = 3;
  core::AppearancePriority(core::WorkTable[0])[0] = 0;  // colour and appearance half each
  core::CurrentHistoryStep = 2;                         // appearance x 1.8
  // The target and weights are prepared before any texture value is stored and are reused after
  // it, so the test also requires that scoring itself notices the measured texture.
  const SearchTarget t = PrepareSearchTarget(0);
  const AppearanceWeights w = AppearanceWeightsFor(0);
  AmountScore all, colour, appearance;
  ScoreAmounts(f.View(), t, w, kScoreAll, &all);
  EXPECT_DOUBLE_EQ(all.score, 0.5 * all.colour);  // no measured texture: no texture term
  for (int k = 0; k < 10; ++k) core::WorkTable[0].TextureValues[k] = 5.0f + k;
  for (auto& v : core::WorkTable[0].TextureWeights) v = 10;
  ScoreAmounts(f.View(), t, w, kScoreAll, &all);
  ScoreAmounts(f.View(), t, w, kScoreColour, &colour);
  ScoreAmounts(f.View(), t, w, kScoreAppearance, &appearance);
  EXPECT_DOUBLE_EQ(colour.score, 0.5 * colour.colour);
  EXPECT_GT(appearance.score, 0.0);
  // The two partial scores must add up to the full one, so a search that scores one part at a time
  // stays comparable with one that scores both.
  EXPECT_DOUBLE_EQ(all.score, colour.score + appearance.score);
}

using TwoCoatSearchTest = RecoveryTest;

// The state is filled by hand rather than by a search: current and saved both hold the target's
// own formula, and an upper limit of 50 is far from every amount, so no bound interferes with the
// moves.
TEST_F(TwoCoatSearchTest, AMoveThatFindsNothingBetterScoresNineTimesAndChangesNothing) {
  MakeTarget(KnownTwoCoat(), 0);
  const Formula known = KnownTwoCoat();
  TwoCoatSearchState s;
  s.target = PrepareSearchTarget(0);
  for (int c = 0; c < 4; ++c) {
    s.ids[c] = known.ids[c];
    s.counts[c] = known.counts[c];
    for (int k = 0; k < known.counts[c]; ++k) {
      s.current[c][k] = s.saved[c][k] = known.amounts[c][k];
      s.upper[c][k] = 50.0;
    }
  }
  s.total = known.Total();
  const double stage0 = TwoCoatAmountStep(0, s, 0, 0, 0.0, kScoreAll);
  // The amounts are those the target was made from, so the starting score is practically zero and
  // no move can improve on it.
  EXPECT_LT(stage0, 1e-9);
  const std::int64_t before = ScorePredictionCount();
  const double moved = TwoCoatAmountStep(1, s, 0, 1, 123.0, kScoreAll);
  EXPECT_EQ(ScorePredictionCount() - before, 9);
  EXPECT_GE(moved, stage0);
  // Compared exactly, not within a tolerance: a rejected move has to put the old amounts back
  // rather than recompute them.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(s.current[0][k], known.amounts[0][k]);
  EXPECT_EQ(s.current[1][0], 8.0);
  // The live table holds the entry prediction.
  EXPECT_NEAR(core::LivePrediction.Spectra[2][10].load(), core::WorkTable[0].TargetSpectra[2][10], 1e-6);
  // It shows the instrument's bands of each curve, not the calculation's.
  core::MeasureConditions.InstrumentBandCount = 16;
  // The -1 marks show which bands get written. With 16 instrument bands, band 10 is refreshed and
  // band 20, past the count, keeps its mark.
  core::LivePrediction.Spectra[2][10].store(-1.0f);
  core::LivePrediction.Spectra[2][20].store(-1.0f);
  TwoCoatAmountStep(0, s, 0, 0, 0.0, kScoreAll);
  EXPECT_NEAR(core::LivePrediction.Spectra[2][10].load(), core::WorkTable[0].TargetSpectra[2][10], 1e-6);
  EXPECT_EQ(core::LivePrediction.Spectra[2][20].load(), -1.0f);
}

TEST_F(TwoCoatSearchTest, NoSweepKeepsTheStartAmountsAndASumAbove100IsScaledTo100) {
  MakeTarget(KnownTwoCoat(), 0);
  Formula f = KnownTwoCoat();
  Search(f, 0.0, 0);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(f.amounts[0][k], KnownTwoCoat().amounts[0][k]);
  Formula big;
  big.Add(0, kTint1, 60.0).Add(0, kTint2, 40.0).Add(1, 0, 100.0);
  core::MaximumAmountTable[1][0] = 100.0;  // no bound pins the metallic
  // The amounts add up to 200, so each is halved: 60, 40 and 100 become 30, 20 and 50.
  Search(big, 0.0, 0);
  EXPECT_DOUBLE_EQ(big.amounts[0][0], 30.0);
  EXPECT_DOUBLE_EQ(big.amounts[0][1], 20.0);
  EXPECT_DOUBLE_EQ(big.amounts[1][0], 50.0);
}

TEST_F(TwoCoatSearchTest, ANegativeSweepLimitSearchesUntilASweepChangesNothing) {
  MakeTarget(KnownTwoCoat(), 0);
  Formula start = KnownTwoCoat();
  start.amounts[0][1] = 2.2;
  Formula unlimited = start, large = start;
  Search(unlimited, 0.0, -1);
  Search(large, 0.0, 1000);
  // Without this check the comparison below would also pass if neither search moved at all.
  EXPECT_NE(unlimited.amounts[0][1], start.amounts[0][1]);
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < start.counts[c]; ++k) EXPECT_DOUBLE_EQ(unlimited.amounts[c][k], large.amounts[c][k]);
}

// Scaling to a total divides by the current sum, which is zero here; the finite check catches a
// NaN or infinity from that division.
TEST_F(TwoCoatSearchTest, AmountsThatSumToZeroTakeTheTotalArgument) {
  MakeTarget(KnownTwoCoat(), 0);
  Formula f;
  f.Add(0, kBlack, 0.0).Add(0, kTint1, 0.0).Add(0, kTint2, 0.0).Add(1, 0, 0.0);
  Search(f, 12.8, 3);
  EXPECT_NEAR(f.Total(), 12.8, 1e-9);
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < f.counts[c]; ++k) EXPECT_TRUE(std::isfinite(f.amounts[c][k]));
}

TEST_F(TwoCoatSearchTest, AFixFlagWithoutAModeHoldsTheSlotAtItsStartAmount) {
  MakeTarget(KnownTwoCoat(), 0);
  Formula f = KnownTwoCoat();
  f.amounts[0][1] = 2.2, f.amounts[0][2] = 2.3;  // same total
  // The flag is set while the fix mode is left alone, so the flag by itself has to hold the slot.
  core::FixFlags(core::WorkTable[0])[1] = 1;     // absorption slot 1
  Search(f, 0.0, 50);
  EXPECT_DOUBLE_EQ(f.amounts[0][1], 2.2);
  EXPECT_LE(f.Total(), KnownTwoCoat().Total() + 1e-9);  // the fixed slot stays out of the rescale to the total
  EXPECT_NE(f.amounts[0][2], 2.3);                      // the others still move
}

TEST_F(TwoCoatSearchTest, TheEffectVolumeModeKeepsTheEffectTotal) {
  Formula known;
  known.Add(0, kTint1, 2.0).Add(0, kTint3, 1.0).Add(1, 0, 6.0).Add(2, 1, 3.0);
  MakeTarget(known, 0);
  Formula f;
  f.Add(0, kTint1, 1.5).Add(0, kTint3, 1.0).Add(1, 0, 4.0).Add(2, 1, 5.5);
  core::FixControl(core::WorkTable[0])[4] = core::kFixVolume;  // no flag: every effect slot counts as fixed
  // The start effect total is 4.0 + 5.5 = 9.5 while the target was made with 9.0. Keeping 9.5
  // therefore shows that the mode holds the sum even where another sum would suit the target.
  Search(f, 0.0, 20);
  EXPECT_NEAR(f.amounts[1][0] + f.amounts[2][0], 9.5, 1e-9);
  EXPECT_NE(f.amounts[1][0], 4.0);  // the two still trade against each other
  EXPECT_NE(f.amounts[0][0], 1.5);
}

TEST_F(TwoCoatSearchTest, TheCurrentTrialsMaximumBoundsASlotAndTinyLimitsCountAsNone) {
  MakeTarget(KnownTwoCoat(), 0);
  // Selects HistoryTable[0] as the current trial, whose limits are set next.
  core::CurrentHistoryStep = 0;
  core::TrialAmountUpper(core::HistoryTable[0])[1] = 2.0;  // absorption slot 1, known at 3
  core::TrialAmountLower(core::HistoryTable[0])[2] = 1e-9;
  Formula f = KnownTwoCoat();
  // 1.8 + 2.7 equals the known 3.0 + 1.5, so the total is right from the start and only the split
  // between the slots is off.
  f.amounts[0][1] = 1.8, f.amounts[0][2] = 2.7;
  // The last argument enforces minimum amounts, which brings the 1e-9 lower limit into play.
  Search(f, 0.0, 50, 1);
  EXPECT_LE(f.amounts[0][1], 2.0 + 1e-12);
  EXPECT_GT(f.amounts[0][1], 1.8);  // it moves up to its bound
  // The search reads the limits without writing them.
  EXPECT_EQ(core::TrialAmountLower(core::HistoryTable[0])[2], 1e-9);
}

TEST_F(TwoCoatSearchTest, AStopRequestEndsTheOptimisationWithAWholeFormula) {
  MakeTarget(KnownTwoCoat(), 0);
  Formula f = KnownTwoCoat();
  f.amounts[0][1] = 2.2, f.amounts[0][2] = 2.3;
  std::stop_source stop;
  stop.request_stop();
  const std::int64_t before = ScorePredictionCount();
  {
    // The scope needs its own block: the stop applies while it lives, and the last check of the
    // test expects it to have ended.
    core::ScopedSearchStop scope(stop.get_token());
    FormulaArgs a = f.Args();
    OptimizeTwoCoat(0, 0.0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                    a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], 100);
  }
  EXPECT_LE(ScorePredictionCount() - before, 1);  // the start score only
  EXPECT_DOUBLE_EQ(f.amounts[0][1], 2.2);
  // The start amounts already add up to 12.8, so an interrupted run must still return a formula
  // with the full total.
  EXPECT_NEAR(f.Total(), KnownTwoCoat().Total(), 1e-9);
  EXPECT_FALSE(core::SearchStopRequested());  // the scope is gone
}

TEST_F(TwoCoatSearchTest, CoatTypesWithoutAGroupedSearchLeaveTheAmounts) {
  MakeTarget(KnownTwoCoat(), 0);
  for (int coat_type : {108, 200, -1}) {
    core::WorkTable[0].CoatType = coat_type;
    Formula f = KnownTwoCoat();
    f.amounts[0][1] = 2.2;
    FormulaArgs a = f.Args();
    const std::int64_t before = ScorePredictionCount();
    // Goes through the general entry point, because the choice by coat type is what is tested; the
    // unchanged prediction count proves that nothing was scored on the way.
    OptimizeFormula(0, 0.0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                    a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], 100);
    EXPECT_EQ(ScorePredictionCount(), before) << coat_type;
    EXPECT_EQ(f.amounts[0][1], 2.2) << coat_type;
  }
}

}  // namespace
}  // namespace engine::optimise_testing
