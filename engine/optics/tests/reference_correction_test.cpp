#include "engine/optics/reference_correction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/data/state/reference_formula_set.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/models/two_coat_variant.h"
#include "engine/optics/tests/optics_fixture.h"

namespace engine {
namespace {

using testing::Formula;

// The weights and residuals a weighing of a small reference set would leave.
struct References {
  static constexpr int kMax = 4;
  int count = 0;
  double weights[kMax] = {};
  double weight_sum = 0.0;
  double self_weight = 1.0;
  core::AngleSpectra residual[kMax] = {};
  core::AngleSpectra substrate[kMax] = {};
  double scalar[kMax] = {};

  ReferenceWeighing Weighing() const { return {count, weights, weight_sum, self_weight, residual, substrate, scalar}; }
  // One reference of weight w with a uniform residual d.
  void One(double w, double d, double self) {
    count = 1;
    weights[0] = w;
    weight_sum = w;
    self_weight = self;
    for (auto& row : residual[0]) row.fill(d);
    scalar[0] = d;
  }
  // Two references of weight 1, residuals 0.1 and 0.3, over substrates 0.8 and 0.2.
  void Two() {
    count = 2;
    weights[0] = weights[1] = 1.0;
    weight_sum = 2.0;
    self_weight = 0.0;
    for (auto& row : residual[0]) row.fill(0.1);
    for (auto& row : residual[1]) row.fill(0.3);
    substrate[0] = testing::Filled(0.8);
    substrate[1] = testing::Filled(0.2);
    scalar[0] = 0.1, scalar[1] = 0.3;
  }
};

class ReferenceWeighingTest : public testing::OpticsTest {
 protected:
  core::AngleSpectra Apply(double value, const core::AngleSpectra& substrate) const {
    core::AngleSpectra r = testing::Filled(value);
    ApplyReferenceWeighing(refs.Weighing(), r, substrate);
    return r;
  }
  References refs;
};

TEST_F(ReferenceWeighingTest, AbsorbanceScaledByTheWeightedResidual) {
  // 0.6 has absorbance 1 on the scale 6.0; a weighted residual of 0.2 gives 6 × 10^-1.2.
  refs.One(1.0, 0.2, 0.0);
  EXPECT_NEAR(Apply(0.6, testing::Filled(0.5))[3][9], 0.378574, 5e-7);
  // One reference of weight w and self weight W0: the residual is diluted to w / (w + W0).
  refs.One(3.0, 0.1, 1.0);
  const double r = 0.4, a = -std::log10(r / 6.0);
  EXPECT_NEAR(Apply(r, testing::Filled(0.5))[0][0], 6.0 * std::pow(10.0, -a * (1.0 + 0.1 * 3.0 / 4.0)), 1e-14);
  // Bands without absorbance to scale stay as they are.
  EXPECT_EQ(Apply(0.0, testing::Filled(0.5))[0][0], 0.0);
}

TEST_F(ReferenceWeighingTest, NoWeightOrNoReferenceLeavesThePrediction) {
  refs.One(0.0, 0.3, 1.0);  // a reference without spectral data has weight 0
  EXPECT_EQ(Apply(0.4, testing::Filled(0.5))[2][2], 0.4);
  refs.count = 0;
  EXPECT_EQ(Apply(0.4, testing::Filled(0.5))[2][2], 0.4);
  core::AngleSpectra r = testing::Filled(0.4);
  ApplyReferenceWeighing(ReferenceWeighing{}, r, testing::Filled(0.5));
  EXPECT_EQ(r[2][2], 0.4);
}

TEST_F(ReferenceWeighingTest, DualConditionPairsAreReadAtThePredictionsSubstrate) {
  core::WorkTable[0].DualCondition = 1;
  refs.Two();
  const double r = 0.4, a = -std::log10(r / 6.0);
  // At a pair's substrate its own residual, weighted by the pair's first weight doubled.
  EXPECT_NEAR(Apply(r, testing::Filled(0.8))[1][1], 6.0 * std::pow(10.0, -a * (1.0 + 0.1)), 1e-14);
  EXPECT_NEAR(Apply(r, testing::Filled(0.2))[1][1], 6.0 * std::pow(10.0, -a * (1.0 + 0.3)), 1e-14);
  EXPECT_NEAR(Apply(r, testing::Filled(0.5))[1][1], 6.0 * std::pow(10.0, -a * (1.0 + 0.2)), 1e-14);
  // An odd count leaves the last reference without partner out; equal substrates in a pair
  // take the mean of its residuals.
  refs.count = 3;
  EXPECT_NEAR(Apply(r, testing::Filled(0.8))[1][1], 6.0 * std::pow(10.0, -a * (1.0 + 0.1)), 1e-14);
  refs.substrate[1] = testing::Filled(0.8);
  EXPECT_NEAR(Apply(r, testing::Filled(0.5))[1][1], 6.0 * std::pow(10.0, -a * (1.0 + 0.2)), 1e-14);
  core::WorkTable[0].DualCondition = 5;  // any other value: no residual
  EXPECT_EQ(Apply(r, testing::Filled(0.5))[1][1], r);
}

// A condition whose partner lies outside the work table counts as none, as the database stage
// reads it when it stores the references: they are weighed one by one, not in pairs.
TEST_F(ReferenceWeighingTest, ADualConditionWithoutAPartnerWorkWeighsTheReferencesSingly) {
  const int saved = core::CurrentWork;
  for (const auto& [work, dual] : {std::pair{core::kWorkCount - 1, 1}, std::pair{0, 2}}) {
    SCOPED_TRACE(work);
    core::CurrentWork = work;
    core::WorkTable[work].DualCondition = static_cast<std::int16_t>(dual);
    refs.Two();
    const double r = 0.4, a = -std::log10(r / 6.0);
    // Paired, the pair's own residual 0.1 would hold at its first substrate.
    EXPECT_NEAR(Apply(r, testing::Filled(0.8))[1][1], 6.0 * std::pow(10.0, -a * (1.0 + 0.2)), 1e-14);
    const double f = 30.0, b = -std::log10(f / 150.0);
    EXPECT_NEAR(ApplyReferenceWeighingToFlopFactor(refs.Weighing(), f), 150.0 * std::pow(10.0, -b * 1.2), 1e-12);
    core::WorkTable[work].DualCondition = 0;
  }
  core::CurrentWork = saved;
}

TEST_F(ReferenceWeighingTest, FlopFactor) {
  refs.One(1.0, 0.5, 1.0);
  const double f = 30.0, a = -std::log10(f / 150.0);
  EXPECT_NEAR(ApplyReferenceWeighingToFlopFactor(refs.Weighing(), f), 150.0 * std::pow(10.0, -a * 1.25), 1e-12);
  EXPECT_EQ(ApplyReferenceWeighingToFlopFactor(refs.Weighing(), 0.0), 0.0);
  // Pairs of a dual condition count by their first reference.
  core::WorkTable[0].DualCondition = 1;
  refs.count = 2, refs.scalar[1] = 9.0;
  EXPECT_NEAR(ApplyReferenceWeighingToFlopFactor(refs.Weighing(), f), 150.0 * std::pow(10.0, -a * 1.25), 1e-12);
  refs.count = 0;
  EXPECT_EQ(ApplyReferenceWeighingToFlopFactor(refs.Weighing(), f), f);
}

// Every model that corrects by the references, as a prediction of its own formula.
struct CorrectedEntry {
  const char* name;
  std::function<core::AngleSpectra()> predict;
};

std::vector<CorrectedEntry> CorrectedEntries() {
  Formula f;
  f.abs_ids[0] = testing::kBlue, f.abs_amounts[0] = 3.0;
  f.abs_ids[1] = testing::kYellow, f.abs_amounts[1] = 2.0;
  f.abs_ids[4] = testing::kRed, f.abs_amounts[4] = 6.0;
  f.met_ids[0] = testing::kAluminium, f.met_amounts[0] = 4.0;
  f.flop_ids[0] = testing::kWhite, f.flop_amounts[0] = 60.0;
  f.flop_ids[1] = testing::kFlop, f.flop_amounts[1] = 1.0;
  const core::AngleSpectra substrate = testing::Filled(0.5);
  auto grouped = [f, substrate](auto model) {
    return [f, substrate, model] {
      core::AngleSpectra r{};
      model(f.Groups(), r, substrate);
      return r;
    };
  };
  auto slots = [substrate](auto model) {
    return [substrate, model] {
      std::int16_t ids[15];
      double amounts[15] = {3.0, 4.0, 60.0, 2.0, 1.0};
      std::uint8_t layers[15] = {0, 0, 0, 1, 1}, classes[15] = {0, 1, 3, 0, 3};
      for (auto& id : ids) id = -1;
      ids[0] = testing::kBlue, ids[1] = testing::kAluminium, ids[2] = testing::kWhite;
      ids[3] = testing::kRed, ids[4] = testing::kFlop;
      core::AngleSpectra r{};
      model(ids, amounts, layers, classes, r, substrate);
      // The flop-control value rides along in a cell the five-angle prediction leaves alone.
      r[9][30] = FlopControlFactorOfSlots(ids, amounts, layers, classes);
      return r;
    };
  };
  using S = core::AngleSpectra;
  return {
      {"two-coat", grouped([](const GroupedFormula& g, S& r, const S& s) { SimulateTwoCoatReflectance(g, r, s, 0); })},
      {"solid", grouped([](const GroupedFormula& g, S& r, const S& s) { SimulateSolidReflectance(g, r, s); })},
      {"three-coat over its base",
       grouped([](const GroupedFormula& g, S& r, const S& s) { SimulateThreeCoatReflectance(g, r, s, 0); })},
      {"three-coat top layer",
       grouped([](const GroupedFormula& g, S& r, const S& s) { SimulateThreeCoatReflectance(g, r, s, 1); })},
      {"candy", grouped([](const GroupedFormula& g, S& r, const S& s) { SimulateCandyReflectance(g, r, s); })},
      {"two-coat variant",
       grouped([](const GroupedFormula& g, S& r, const S& s) { ComputeTwoCoatReflectanceVariant(g, r, s, 0); })},
      {"slots", slots(SimulateSlotsReflectance)},
      {"slots, three-coat", slots(SimulateSlotsReflectanceThreeCoat)},
  };
}

TEST_F(ReferenceWeighingTest, WithoutAReferenceSetEveryCorrectionLeavesItsPrediction) {
  for (const CorrectedEntry& entry : CorrectedEntries()) {
    core::ReferenceCorrectionSwitch = 0;
    const core::AngleSpectra plain = entry.predict();
    core::ReferenceCorrectionSwitch = 1;
    EXPECT_EQ(entry.predict(), plain) << entry.name;
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1) << entry.name;
  }
}

// With one reference holding residuals of every kind, each model scales the absorbance of
// every band it predicts (and the flop-control value) by one plus the blend of the last
// weighing. The set stays as it was after the test.
TEST_F(ReferenceWeighingTest, WithAReferenceEveryCorrectionBlendsItsResidual) {
  auto& set = core::ReferenceFormulaSet;
  const int saved_count = set.referenceCount;
  const core::AngleSpectra saved_residual = set.spectralResidual[0];
  const double saved_scalar = set.scalarResidual[0];
  set.referenceCount = 1;
  for (auto& row : set.spectralResidual[0]) row.fill(0.1);
  set.scalarResidual[0] = 0.2;
  for (const CorrectedEntry& entry : CorrectedEntries()) {
    core::ReferenceCorrectionSwitch = 0;
    const core::AngleSpectra plain = entry.predict();
    core::ReferenceCorrectionSwitch = 1;
    const core::AngleSpectra corrected = entry.predict();
    // The spectral and the flop-control weighing of one formula give the same weights.
    ASSERT_EQ(set.weightCount, 1) << entry.name;
    ASSERT_GT(set.weights[0], 0.0) << entry.name;
    const double blend = set.weights[0] / (set.weightSum + set.selfWeight);
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) {
        if (!(plain[g][b] > 0.0)) continue;
        const double a = -std::log10(plain[g][b] / 6.0);
        EXPECT_NEAR(corrected[g][b], 6.0 * std::pow(10.0, -a * (1.0 + 0.1 * blend)), 1e-12)
            << entry.name << " " << g << " " << b;
      }
    if (plain[9][30] > 0.0) {
      const double a = -std::log10(plain[9][30] / 150.0);
      EXPECT_NEAR(corrected[9][30], 150.0 * std::pow(10.0, -a * (1.0 + 0.2 * blend)), 1e-9) << entry.name;
    }
    EXPECT_NE(corrected, plain) << entry.name;
  }
  set.referenceCount = saved_count;
  set.spectralResidual[0] = saved_residual;
  set.scalarResidual[0] = saved_scalar;
}

// A hold keeps the correction off on its own thread only, nests, and leaves the shared switch
// as it was: the three-coat model predicts its layers uncorrected on every thread of a pool.
TEST(ReferenceCorrectionHoldTest, HoldsTheCorrectionOffOnItsThreadOnly) {
  const std::int32_t saved = core::ReferenceCorrectionSwitch.load();
  core::ReferenceCorrectionSwitch = 1;
  {
    ScopedReferenceCorrectionOff outer;
    EXPECT_FALSE(ReferenceCorrectionOn());
    bool other_thread = false;
    std::thread([&] { other_thread = ReferenceCorrectionOn(); }).join();
    EXPECT_TRUE(other_thread);
    {
      ScopedReferenceCorrectionOff inner;
      inner.End();
      inner.End();  // a second end changes nothing
      EXPECT_FALSE(ReferenceCorrectionOn()) << "the outer hold ended with the inner one";
    }
    outer.End();
    EXPECT_TRUE(ReferenceCorrectionOn());
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
  }
  EXPECT_TRUE(ReferenceCorrectionOn());
  core::ReferenceCorrectionSwitch = saved;
}

}  // namespace
}  // namespace engine
