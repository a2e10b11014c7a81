// The optimisers find known amounts again: the target of each case is the optics engine's
// prediction of a known formula, and the optimiser starts from other amounts of the same
// combination with the same total.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/tests/recovery_fixture.h"

namespace engine::optimise_testing {
namespace {

struct RecoveryCase {
  std::string name;
  int coat_type;
  Formula known;
  Formula start;
  double amount_tolerance;  // per amount, percent of the formula
};

Formula TwoCoat(double black, double tint1, double tint2, double metallic) {
  Formula f;
  f.Add(0, kBlack, black).Add(0, kTint1, tint1).Add(0, kTint2, tint2).Add(1, 0, metallic);
  return f;
}

std::vector<RecoveryCase> Cases() {
  std::vector<RecoveryCase> cases;
  cases.push_back({"TwoCoatThreeTintsAndAMetallic", 0, TwoCoat(0.3, 3.0, 1.5, 8.0), TwoCoat(0.5, 2.2, 2.0, 8.1), 0.2});
  {
    Formula known, start;
    known.Add(0, kTint1, 2.0).Add(0, kTint3, 1.0).Add(1, 0, 6.0).Add(2, 1, 3.0);
    start.Add(0, kTint1, 1.5).Add(0, kTint3, 1.4).Add(1, 0, 5.0).Add(2, 1, 4.1);
    cases.push_back({"TwoCoatWithMetallicAndPearl", 1, known, start, 0.15});
  }
  {
    Formula known, start;
    known.Add(0, kTint2, 2.5).Add(1, 0, 7.0).Add(3, kFlop1, 1.5);
    start.Add(0, kTint2, 2.0).Add(1, 0, 8.0).Add(3, kFlop1, 1.0);
    cases.push_back({"TwoCoatWithFlopControl", 2, known, start, 0.15});
  }
  {
    // Three absorption colorants: the Newton step.
    Formula known, start;
    known.Add(0, kBlack, 0.4).Add(0, kTint1, 4.0).Add(0, kTint2, 2.0).Add(3, kWhite, 93.6);
    start.Add(0, kBlack, 0.8).Add(0, kTint1, 3.0).Add(0, kTint2, 3.0).Add(3, kWhite, 93.2);
    cases.push_back({"SolidNewton", 3, known, start, 0.1});
  }
  {
    Formula known, start;
    known.Add(0, kTint1, 5.0).Add(0, kTint3, 2.0).Add(3, kWhite, 93.0);
    start.Add(0, kTint1, 3.5).Add(0, kTint3, 3.0).Add(3, kWhite, 93.5);
    cases.push_back({"SolidSearchTwoTints", 3, known, start, 0.1});
  }
  {
    Formula known, start;
    known.Add(0, kBlack, 0.3).Add(0, kTint1, 2.0).Add(0, kTint2, 3.0).Add(0, kTint3, 1.0).Add(3, kWhite, 93.7);
    // The three tints overlap, so colours below the threshold span a wider range of amounts.
    start.Add(0, kBlack, 0.4).Add(0, kTint1, 2.2).Add(0, kTint2, 2.8).Add(0, kTint3, 1.2).Add(3, kWhite, 93.4);
    cases.push_back({"SolidSearchFourColorants", 3, known, start, 0.25});
  }
  return cases;
}

// The case's name, not its bytes: they hold addresses, which would change the test's listed name.
void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << c.name; }

class AmountRecoveryTest : public RecoveryTest, public ::testing::WithParamInterface<RecoveryCase> {
 protected:
  // The case's search from its start against the target of its known amounts.
  static Formula Recover(const RecoveryCase& c) {
    MakeTarget(c.known, c.coat_type);
    Formula f = c.start;
    FormulaArgs a = f.Args();
    OptimizeFormula(0, 0.0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                    a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], 100);
    return f;
  }
};

TEST_P(AmountRecoveryTest, RecoversTheKnownAmounts) {
  const RecoveryCase& c = GetParam();
  ASSERT_NEAR(c.start.Total(), c.known.Total(), 1e-9) << "a case keeps the total";
  MakeTarget(c.known, c.coat_type);
  const double before = ScoreOf(c.start);
  ASSERT_GT(before, kStopScore) << "a case starts away from the target";
  const Formula f = Recover(c);
  const double after = ScoreOf(f);
  EXPECT_LT(after, kStopScore) << "from " << before;
  for (int cls = 0; cls < 4; ++cls)
    for (int k = 0; k < f.counts[cls]; ++k)
      EXPECT_NEAR(f.amounts[cls][k], c.known.amounts[cls][k], c.amount_tolerance) << "class " << cls << " slot " << k;
  EXPECT_NEAR(f.Total(), c.known.Total(), 1e-6);
}

// The program's band kernels find the amounts that the reference kernels find, as shown.
TEST_P(AmountRecoveryTest, FindsTheReferenceKernelsAmountsToTheHundredth) {
  ExpectTheReferenceKernelsAmounts([&] { return Recover(GetParam()).Amounts(); });
}

INSTANTIATE_TEST_SUITE_P(Searches, AmountRecoveryTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RecoveryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::optimise_testing
