#include "engine/optics/reference_correction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/optics/tests/fake_references.h"
#include "engine/optics/tests/optics_fixture.h"

namespace engine {
namespace {

using testing::FakeReferences;
using testing::Formula;

class ReferenceCorrectionTest : public testing::OpticsTest {
 protected:
  void SetUp() override {
    OpticsTest::SetUp();
    FakeReferences::Install();
  }
  core::AngleSpectra Correct(double value, const core::AngleSpectra& substrate, int kind = 0) {
    Formula f;
    core::AngleSpectra r = testing::Filled(value);
    CorrectPredictionByReferences(f.abs_ids, f.abs_amounts, f.met_ids, f.met_amounts, f.prl_ids, f.prl_amounts,
                                  f.flop_ids, f.flop_amounts, r, substrate, kind);
    return r;
  }
  FakeReferences& refs = FakeReferences::Get();
};

TEST_F(ReferenceCorrectionTest, AbsorbanceScaledByTheWeightedResidual) {
  // 0.6 has absorbance 1 on the scale 6.0; a weighted residual of 0.2 gives 6 × 10^-1.2.
  refs.One(1.0, 0.2, 0.0);
  EXPECT_NEAR(Correct(0.6, testing::Filled(0.5))[3][9], 0.378574, 5e-7);
  // One reference of weight w and self weight W0: the residual is diluted to w / (w + W0).
  refs.One(3.0, 0.1, 1.0);
  const double r = 0.4, a = -std::log10(r / 6.0);
  EXPECT_NEAR(Correct(r, testing::Filled(0.5))[0][0], 6.0 * std::pow(10.0, -a * (1.0 + 0.1 * 3.0 / 4.0)), 1e-14);
  EXPECT_EQ(refs.grouped_kinds.back(), 0);
  Correct(r, testing::Filled(0.5), 1);
  EXPECT_EQ(refs.grouped_kinds.back(), 1);
}

TEST_F(ReferenceCorrectionTest, NoWeightNoReferenceOrNoServiceLeavesThePrediction) {
  refs.One(0.0, 0.3, 1.0);  // a reference without spectral data has weight 0
  EXPECT_EQ(Correct(0.4, testing::Filled(0.5))[2][2], 0.4);
  refs.count = 0;
  EXPECT_EQ(Correct(0.4, testing::Filled(0.5))[2][2], 0.4);
  InstallReferenceWeighing({});
  EXPECT_EQ(Correct(0.4, testing::Filled(0.5))[2][2], 0.4);
}

TEST_F(ReferenceCorrectionTest, DualConditionPairsAreReadAtThePredictionsSubstrate) {
  core::WorkTable[0].DualCondition = 1;
  refs.count = 2;
  refs.weights[0] = refs.weights[1] = 1.0;
  refs.weight_sum = 2.0;
  refs.self_weight = 0.0;
  for (auto& row : refs.residual[0]) row.fill(0.1);
  for (auto& row : refs.residual[1]) row.fill(0.3);
  refs.substrate[0] = testing::Filled(0.8);
  refs.substrate[1] = testing::Filled(0.2);
  const double r = 0.4, a = -std::log10(r / 6.0);
  // At a pair's substrate its own residual, weighted by the pair's first weight doubled.
  EXPECT_NEAR(Correct(r, testing::Filled(0.8))[1][1], 6.0 * std::pow(10.0, -a * (1.0 + 0.1)), 1e-14);
  EXPECT_NEAR(Correct(r, testing::Filled(0.2))[1][1], 6.0 * std::pow(10.0, -a * (1.0 + 0.3)), 1e-14);
  EXPECT_NEAR(Correct(r, testing::Filled(0.5))[1][1], 6.0 * std::pow(10.0, -a * (1.0 + 0.2)), 1e-14);
  // An odd count leaves the last reference without partner out; equal substrates in a pair
  // take the mean of its residuals.
  refs.count = 3;
  EXPECT_NEAR(Correct(r, testing::Filled(0.8))[1][1], 6.0 * std::pow(10.0, -a * (1.0 + 0.1)), 1e-14);
  refs.substrate[1] = testing::Filled(0.8);
  EXPECT_NEAR(Correct(r, testing::Filled(0.5))[1][1], 6.0 * std::pow(10.0, -a * (1.0 + 0.2)), 1e-14);
  core::WorkTable[0].DualCondition = 5;  // any other value: no residual
  EXPECT_EQ(Correct(r, testing::Filled(0.5))[1][1], r);
}

TEST_F(ReferenceCorrectionTest, SlotFormAndFlopFactor) {
  refs.One(1.0, 0.5, 1.0);
  std::int16_t ids[15];
  double amounts[15] = {};
  std::uint8_t layers[15] = {}, classes[15] = {};
  for (auto& id : ids) id = -1;
  ids[0] = 3, layers[0] = 1, classes[0] = 3, amounts[0] = 2.0;
  ids[1] = 4, layers[1] = 0, classes[1] = 0;
  ids[2] = 5, layers[2] = 2, classes[2] = 0;  // layer 2 is skipped
  const double f = 30.0, a = -std::log10(f / 150.0);
  EXPECT_NEAR(CorrectFlopFactorByReferences(ids, amounts, layers, classes, f), 150.0 * std::pow(10.0, -a * 1.25), 1e-12);
  EXPECT_EQ(refs.core_data.back(), 3);
  EXPECT_EQ(refs.last_core_counts[7], 1);
  EXPECT_EQ(refs.last_core_counts[0], 1);
  EXPECT_EQ(refs.last_core_counts[4], 0);
  EXPECT_EQ(CorrectFlopFactorByReferences(ids, amounts, layers, classes, 0.0), 0.0);
}

}  // namespace
}  // namespace engine
