// What the searches reuse and how many threads run them change no formulation: the two-coat
// job's candidates with reuse and without, on one thread, on four and on the machine's, are
// the same to the bit; and the program's band kernels give the candidates of the reference
// kernels as they are shown (amounts to 0.01, colour differences to 0.01).

#include <cmath>
#include <cstring>
#include <stop_token>
#include <vector>

#include "calc/tests/two_coat_fixture.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/tests/reference_band_kernels.h"

namespace calc::testing {
namespace {

struct Candidates {
  std::vector<core::OutputRecord> rows;
  int calculations = 0;
};

// threads: the evaluation threads, 0 the machine's.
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

class PredictionReuseFormulationTest : public TwoCoatTest {
 protected:
  void SetUp() override {
    TwoCoatTest::SetUp();
    Select(core::kAbsorption, 2, {2, 4});  // one base: its metallic and flop variants still share the pool
    Select(core::kMetallic, 1, {0, 1, 2});
    Select(core::kFlopControl, 1, {1, 2});
    Known target;
    target.Add(core::kAbsorption, 2, 3.0).Add(core::kAbsorption, 4, 1.5);
    target.Add(core::kMetallic, 1, 9.0).Add(core::kFlopControl, 2, 1.2);
    MakeTarget(target);
  }
};

TEST_F(PredictionReuseFormulationTest, CandidatesAreTheSameWithReuseAndWithoutOnOneFourAndEveryThread) {
  const Candidates full = Formulate(false, 1);
  ASSERT_GT(full.rows.size(), 0u);
  for (bool reuse : {true, false}) {
    for (int threads : {1, 4, 0}) {
      if (!reuse && threads == 1) continue;  // the runs' yardstick
      const Candidates c = Formulate(reuse, threads);
      ASSERT_EQ(c.rows.size(), full.rows.size()) << threads << " threads, reuse " << reuse;
      EXPECT_EQ(c.calculations, full.calculations) << threads << " threads, reuse " << reuse;
      for (std::size_t r = 0; r < full.rows.size(); ++r) {
        const core::OutputRecord &x = full.rows[r], &y = c.rows[r];
        EXPECT_EQ(std::memcmp(&x.PredictedSpectra, &y.PredictedSpectra, sizeof x.PredictedSpectra), 0) << r;
        EXPECT_EQ(std::memcmp(&x.ColourValues, &y.ColourValues, sizeof x.ColourValues), 0) << r;
        EXPECT_EQ(std::memcmp(&x.Formula, &y.Formula, sizeof x.Formula), 0) << r;
        EXPECT_EQ(std::memcmp(&x.ImageValues, &y.ImageValues, sizeof x.ImageValues), 0) << r;
      }
    }
  }
}

TEST_F(PredictionReuseFormulationTest, CandidatesAreTheReferenceKernelsAsShown) {
  Candidates reference;
  {
    const engine::detail::reference::ScopedBandKernels use_reference;
    reference = Formulate(true, 1);
  }
  const Candidates c = Formulate(true, 1);
  ASSERT_GT(reference.rows.size(), 0u);
  ASSERT_EQ(c.rows.size(), reference.rows.size());
  const auto shown = [](double v) { return std::llround(v * 100.0); };
  for (std::size_t r = 0; r < c.rows.size(); ++r) {
    const core::OutputRecord &x = c.rows[r], &y = reference.rows[r];
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      EXPECT_EQ(x.Formula.Ids[i], y.Formula.Ids[i]) << "candidate " << r << " entry " << i;
      EXPECT_EQ(shown(x.Formula.Amounts[i]), shown(y.Formula.Amounts[i]))
          << "candidate " << r << " entry " << i << ": " << x.Formula.Amounts[i] << ", reference "
          << y.Formula.Amounts[i];
    }
    for (int g = 0; g < 10; ++g)
      EXPECT_EQ(shown(x.ColourValues[g][3]), shown(y.ColourValues[g][3]))
          << "candidate " << r << " geometry " << g << ": " << x.ColourValues[g][3] << ", reference "
          << y.ColourValues[g][3];
  }
}

}  // namespace
}  // namespace calc::testing
