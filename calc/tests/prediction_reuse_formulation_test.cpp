// What the searches reuse changes no formulation: the two-coat job's candidates with reuse,
// on one thread and on four, are the full computation's to the bit.

#include <cstring>
#include <stop_token>
#include <vector>

#include "calc/tests/two_coat_fixture.h"
#include "engine/optics/prediction_reuse.h"

namespace calc::testing {
namespace {

struct Candidates {
  std::vector<core::OutputRecord> rows;
  int calculations = 0;
};

Candidates Formulate(bool reuse, int threads) {
  core::ClearCalcProgress();
  core::ClearOutputData(0);
  engine::SetPredictionReuse(reuse);
  FormulateTwoCoatThread(std::stop_token{}, threads);
  engine::SetPredictionReuse(true);
  Candidates c;
  for (int r = 0; r < core::kOutputCount && core::OutputTable[r].Formula.Ids[0] != -1; ++r)
    c.rows.push_back(core::OutputTable[r]);
  c.calculations = core::CalcProgressBlock.calculationsDone.load();
  return c;
}

using PredictionReuseFormulationTest = TwoCoatTest;

TEST_F(PredictionReuseFormulationTest, CandidatesWithReuseAreTheFullComputationsOnOneAndFourThreads) {
  Select(core::kAbsorption, 2, {2, 4});  // one base: its metallic and flop variants still share the pool
  Select(core::kMetallic, 1, {0, 1, 2});
  Select(core::kFlopControl, 1, {1, 2});
  Known target;
  target.Add(core::kAbsorption, 2, 3.0).Add(core::kAbsorption, 4, 1.5);
  target.Add(core::kMetallic, 1, 9.0).Add(core::kFlopControl, 2, 1.2);
  MakeTarget(target);
  const Candidates full = Formulate(false, 1);
  ASSERT_GT(full.rows.size(), 0u);
  for (int threads : {1, 4}) {
    const Candidates reused = Formulate(true, threads);
    ASSERT_EQ(reused.rows.size(), full.rows.size()) << threads << " threads";
    EXPECT_EQ(reused.calculations, full.calculations) << threads << " threads";
    for (std::size_t r = 0; r < full.rows.size(); ++r) {
      const core::OutputRecord &x = full.rows[r], &y = reused.rows[r];
      EXPECT_EQ(std::memcmp(&x.PredictedSpectra, &y.PredictedSpectra, sizeof x.PredictedSpectra), 0) << r;
      EXPECT_EQ(std::memcmp(&x.ColourValues, &y.ColourValues, sizeof x.ColourValues), 0) << r;
      EXPECT_EQ(std::memcmp(&x.Formula, &y.Formula, sizeof x.Formula), 0) << r;
      EXPECT_EQ(std::memcmp(&x.ImageValues, &y.ImageValues, sizeof x.ImageValues), 0) << r;
    }
  }
}

}  // namespace
}  // namespace calc::testing
