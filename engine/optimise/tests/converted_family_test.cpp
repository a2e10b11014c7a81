// The converted-formula search, its add-only variant, the constrained and single-angle
// searches built on it, and the under-tint of a formula.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/colour/tristimulus.h"
#include "engine/optics/models/two_coat_at_angle.h"
#include "engine/optimise/constrained_search.h"
#include "engine/optimise/converted_search.h"
#include "engine/optimise/layered_search_support.h"
#include "engine/optimise/single_angle_search.h"
#include "engine/optimise/tests/recovery_fixture.h"
#include "engine/optimise/under_tint.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"

namespace engine::optimise_testing {
namespace {

class ConvertedFamilyTest : public RecoveryTest {
 protected:
  // The standard two-coat combination of these tests: two tints and a metallic.
  static Formula Tints(double t1, double t2, double metallic) {
    Formula f;
    f.Add(0, kTint1, t1).Add(0, kTint2, t2).Add(1, 0, metallic);
    return f;
  }
  static void Converted(Formula& f, int limit) {
    FormulaArgs a = f.Args();
    OptimizeConvertedFormula(0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                             a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], limit);
  }
  static int Alt(Formula& f, double total, int limit) {
    FormulaArgs a = f.Args();
    return ConvertedFormulaSearchAlt(0, total, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1],
                                     a.ids[2], a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], limit);
  }
  static void Constrained(Formula& f, double total, std::int32_t a0, std::int32_t a1, std::int32_t a2, std::int32_t a3,
                          int limit) {
    const std::int32_t rules[4] = {a0, a1, a2, a3};
    FormulaArgs a = f.Args();
    OptimizeFormulaConstrained(0, total, rules, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1],
                               a.counts[1], a.ids[2], a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3],
                               limit);
  }
  static double ConvertedScoreOf(const Formula& f) { return ConvertedScore(f.View(), PrepareLayeredTarget(0)); }
};

TEST_F(ConvertedFamilyTest, ConvertedStartCapsTheAsIsTotalAndFloorsTheAmounts) {
  // Plain sum 60, as-is 120 with a contents ratio of 50: scaled by 100 / 120.
  core::ContentsRatioTable[core::kAbsorption][kTint1] = core::ContentsRatioTable[core::kAbsorption][kTint2] = 50;
  Formula f = Tints(30, 30, 0.0);
  f.counts[1] = 0;
  f.amounts[1][0] = 5;  // a class with count 0 is not touched
  f.Add(3, kFlop1, 0.0);
  Converted(f, 0);
  EXPECT_DOUBLE_EQ(f.amounts[0][0], 25);
  EXPECT_DOUBLE_EQ(f.amounts[0][1], 25);
  EXPECT_EQ(f.amounts[1][0], 5);
  EXPECT_EQ(f.amounts[3][0], 0.001);
}

TEST_F(ConvertedFamilyTest, ConvertedSearchFindsThePlacedColour) {
  const Formula known = Tints(3.0, 1.5, 8.0);
  MakeTarget(known, 0);
  Formula f = Tints(2.4, 2.0, 7.2);
  const double before = ConvertedScoreOf(f);
  Converted(f, 1000);
  const double after = ConvertedScoreOf(f);
  EXPECT_LT(after, kStopScore) << "from " << before;
  for (int k = 0; k < 2; ++k) EXPECT_NEAR(f.amounts[0][k], known.amounts[0][k], 0.3);
  EXPECT_NEAR(f.amounts[1][0], 8.0, 0.3);
}

TEST_F(ConvertedFamilyTest, AddOnlyConvertRunsOnlyForAGrowingBatch) {
  struct Case {
    double left, batch;
  };
  const Case refused[] = {{0, 100}, {50, 0}, {50, 50}, {60, 50}};
  for (const Case& c : refused) {
    core::CurrentHistoryStep = 0;
    WeightBeforeAdding(core::HistoryTable[0]) = c.left;
    BatchSize(core::WorkTable[0]) = c.batch;
    Formula f = Tints(3, 2, 0.0001);
    EXPECT_EQ(Alt(f, 100, 10), -1) << c.left << " " << c.batch;
    EXPECT_EQ(f.amounts[1][0], 0.0001);
  }
  core::CurrentHistoryStep = -1;  // no trial
  Formula f = Tints(3, 2, 1);
  EXPECT_EQ(Alt(f, 100, 10), -1);
}

TEST_F(ConvertedFamilyTest, AddOnlyConvertReadsATotalOf0As100) {
  core::CurrentHistoryStep = 0;
  WeightBeforeAdding(core::HistoryTable[0]) = 50;
  BatchSize(core::WorkTable[0]) = 100;
  for (double total : {0.0, 100.0}) {
    Formula f = Tints(3, 2, 0);
    f.counts[1] = 0;
    EXPECT_EQ(Alt(f, total, 0), 0);
    EXPECT_DOUBLE_EQ(f.amounts[0][0], 60) << total;
    EXPECT_DOUBLE_EQ(f.amounts[0][1], 40) << total;
  }
  // A search: every improvement is taken, the total is kept, the result is finite.
  MakeTarget(Tints(3.0, 1.5, 8.0), 0);
  Formula f = Tints(2.5, 2.5, 7.5);
  const double before = ConvertedScoreOf(f);
  EXPECT_EQ(Alt(f, 12.5, 100), 0);
  EXPECT_NEAR(f.Total(), 12.5, 1e-9);
  EXPECT_LT(ConvertedScoreOf(f), before);
}

TEST_F(ConvertedFamilyTest, ConstrainedStartIsScaledToTheTotal) {
  struct Case {
    double total;
    double given[3];
    double expect[3];
  };
  const Case cases[] = {
      {0, {40, 20, 20}, {50, 25, 25}},         // 0 means 100: scaled by 100 / 80
      {80, {40, 20, 20}, {40, 20, 20}},        // already at the total
      {50, {0, 0, 0}, {0.001, 0.001, 0.001}},  // nothing to scale; every amount floored
  };
  for (const Case& c : cases) {
    Formula f = Tints(c.given[0], c.given[1], c.given[2]);
    Constrained(f, c.total, kRuleFixed, kRuleFixed, kRuleFixed, kRuleFixed, 100);  // no class moves
    EXPECT_DOUBLE_EQ(f.amounts[0][0], c.expect[0]) << c.total;
    EXPECT_DOUBLE_EQ(f.amounts[0][1], c.expect[1]) << c.total;
    EXPECT_DOUBLE_EQ(f.amounts[1][0], c.expect[2]) << c.total;
  }
}

TEST_F(ConvertedFamilyTest, ConstrainedRulesHoldOrTieTheClasses) {
  const Formula known = Tints(3.0, 1.5, 8.0);
  MakeTarget(known, 0);
  // Effect classes held: the metallic comes back as scaled to the total, the tints move.
  {
    Formula f = Tints(2.0, 2.5, 8.0);
    const double before = ConvertedScoreOf(f);
    Constrained(f, 12.5, kRuleFree, kRuleFixed, kRuleFixed, kRuleFree, 1000);
    EXPECT_EQ(f.amounts[1][0], 8.0);
    EXPECT_LT(ConvertedScoreOf(f), before);
    EXPECT_NE(f.amounts[0][0], 2.0);
  }
  // Absorption as a whole class: its proportions stand while its total moves.
  {
    Formula f = Tints(2.0, 1.0, 8.0);
    Constrained(f, 11.0, kRuleWholeClass, kRuleFixed, kRuleFixed, kRuleFree, 1000);
    EXPECT_NEAR(f.amounts[0][0] / f.amounts[0][1], 2.0, 1e-9);
    EXPECT_NE(f.amounts[0][0] + f.amounts[0][1], 3.0);
    EXPECT_EQ(f.amounts[1][0], 8.0);
  }
}

TEST_F(ConvertedFamilyTest, SingleAngleScoresGeometriesOneToThreeFromTheSameStart) {
  const Formula known = Tints(3.0, 1.5, 8.0);
  MakeTarget(known, 0);
  auto run = [](Formula& f, double total, int limit) {
    FormulaArgs a = f.Args();
    return SingleAngleAmountSearch(0, total, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1],
                                   a.ids[2], a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], limit);
  };
  auto start_scores = [](const Formula& f, bool spectral) {
    const core::WorkRecord& w = core::WorkTable[0];
    double sum = 0;
    for (int g = 1; g <= 3; ++g) {
      core::Spectrum31 p{};
      ComputeTwoCoatReflectanceAtAngle(f.View(), p, w.SubstrateSpectra[g], g);
      if (spectral) {
        sum += SpectralColourDistance(w.TargetSpectra[g], p);
      } else {
        core::ColourTriple xyz{};
        core::SpectrumToXYZ(p, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
        const auto& t = core::WorkTable[0].TargetColourValues[g];
        sum += XyzError({t[0], t[1], t[2]}, xyz, 1);
      }
    }
    return sum;
  };
  // Total 0 with an as-is total of 6.25: the amounts are brought to 100 in place.
  Formula f = Tints(1.0, 0.25, 5.0);
  const double no_pass = run(f, 0, 0);
  EXPECT_DOUBLE_EQ(f.amounts[0][0], 16);
  EXPECT_DOUBLE_EQ(f.amounts[1][0], 80);
  EXPECT_NEAR(no_pass, start_scores(f, true), 1e-9);
  // A search lowers every geometry's score; the caller still gets the start amounts.
  Formula g = Tints(2.5, 2.0, 8.0);
  const double start = start_scores(g, true);
  const double searched = run(g, 12.5, 100);
  EXPECT_LT(searched, start);
  EXPECT_DOUBLE_EQ(g.amounts[0][0], 2.5);
  // A target given as colour values is scored by the colour difference.
  for (int geometry = 0; geometry < 10; ++geometry) {
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(core::WorkTable[0].TargetSpectra[geometry], xyz, core::kIlluminantCurrent,
                        core::kObserverCurrent);
    for (int k = 0; k < 3; ++k) core::WorkTable[0].TargetColourValues[geometry][k] = xyz[k];
  }
  core::WorkTable[0].TargetSpectra[0][0] = 0;
  Formula h = Tints(2.5, 2.0, 8.0);
  EXPECT_NEAR(run(h, 12.5, 0), start_scores(h, false), 1e-9);
}

class UnderTintTest : public ConvertedFamilyTest {
 protected:
  static void UnderTint(Formula& f) {
    FormulaArgs a = f.Args();
    EXPECT_EQ(UnderTintFormula(0, 100, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1],
                               a.ids[2], a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3]),
              1);
  }
  // The constrained optimisation the under-tint starts from, on a copy.
  static Formula Optimised(Formula f) {
    Constrained(f, f.Total(), kRuleFree, kRuleFixed, kRuleFixed, kRuleFree, 1000);
    return f;
  }
  static double Lowered(double a, double total, double exponent) { return total * std::pow(a / total, exponent); }
  // The clamp at the end: no colorant above 100 without a limit of its own.
  static double Clamped(double a) { return std::min(a, 100.0); }
};

TEST_F(UnderTintTest, ATargetReachedAtOnceIsLoweredOnce) {
  // An all-zero target: every prediction is above it, so the first test passes. (The
  // optimisation drives the tints up towards black, so the clamp acts as well.)
  Formula f = Tints(3.0, 1.5, 8.0);
  f.Add(3, kFlop1, 1.0);
  const double total = f.Total();
  const Formula opt = Optimised(f);
  UnderTint(f);
  EXPECT_DOUBLE_EQ(f.amounts[0][0], Clamped(Lowered(opt.amounts[0][0], total, 1.04)));
  EXPECT_DOUBLE_EQ(f.amounts[0][1], Clamped(Lowered(opt.amounts[0][1], total, 1.04)));
  EXPECT_DOUBLE_EQ(f.amounts[3][0], Clamped(Lowered(opt.amounts[3][0], total, 1.08)));
  EXPECT_EQ(f.amounts[1][0], 8.0);  // metallic as given
  EXPECT_EQ(f.amounts[0][2], 0.0);  // empty entries keep 0
}

TEST_F(UnderTintTest, ATargetNeverReachedIsLoweredThreeTimesAndClamped) {
  // A target above every prediction: both tests fail.
  for (auto& row : core::WorkTable[0].TargetSpectra) row.fill(1.0);
  core::MaximumAmountTable[core::kAbsorption][kTint2] = 0.01;  // a limit of its own
  Formula f = Tints(3.0, 1.5, 8.0);
  f.Add(3, kFlop1, 1.0);  // no limit of its own: clamped at 100, not at 0
  const double total = f.Total();
  const Formula opt = Optimised(f);
  UnderTint(f);
  auto three = [&](double a, double e1, double e2) {
    return Lowered(Lowered(Lowered(a, total, e1), total, e2), total, e2);
  };
  EXPECT_DOUBLE_EQ(f.amounts[0][0], Clamped(three(opt.amounts[0][0], 1.04, 1.02)));
  EXPECT_GT(f.amounts[0][1], 0.0);
  EXPECT_LE(f.amounts[0][1], 0.01);
  EXPECT_DOUBLE_EQ(f.amounts[3][0], Clamped(three(opt.amounts[3][0], 1.08, 1.04)));
  EXPECT_GT(f.amounts[3][0], 0.0);
}

}  // namespace
}  // namespace engine::optimise_testing
