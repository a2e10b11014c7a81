// The weighing of the reference formulas against a formula being predicted: shares, class
// ratios, totals and top-coat material, the data a reference needs, and the layering of the
// grouped and slot forms.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/data/state/reference_formula_set.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/reference_correction.h"
#include "engine/optics/tests/synthetic_colorants.h"

namespace engine {
namespace {

using core::ReferenceFormulaSet;
using testing::Formula;

class ReferenceWeighingSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(static_cast<void*>(&ReferenceFormulaSet), 0, sizeof ReferenceFormulaSet);
    core::ClearReferenceData();
    std::memcpy(saved_roles_, core::FfLayerRole, sizeof saved_roles_);
    std::memset(core::FfLayerRole, 0, sizeof core::FfLayerRole);
  }
  void TearDown() override {
    std::memcpy(core::FfLayerRole, saved_roles_, sizeof saved_roles_);
    std::memset(static_cast<void*>(&ReferenceFormulaSet), 0, sizeof ReferenceFormulaSet);
  }
  // Reference r with every kind of data and the composition of a single-layer formula of
  // one absorption colorant `id` at `total`.
  static void SingleColorant(int r, int id, double total) {
    auto& s = ReferenceFormulaSet;
    s.baseAmounts[0][r][id] = 1.0;
    s.baseClassRatios[r][0] = 1.0;
    s.baseTotal[r] = total;
    s.spectralResidual[r][0][0] = 0.1;
    s.imageBandResidual[r][0][0] = 0.1f;
    s.textureResidual[r][0] = 0.1f;
    s.scalarResidual[r] = 0.1;
    s.referenceCount = std::max(s.referenceCount, r + 1);
  }
  static Formula OneColorant(int id, double amount) {
    Formula f;
    f.abs_ids[0] = id, f.abs_amounts[0] = amount;
    return f;
  }
  std::int16_t saved_roles_[core::kColorantSlots];
};

TEST_F(ReferenceWeighingSetTest, AnEmptySetWeighsNothingButTheFormulaItself) {
  Formula f;
  f.abs_ids[0] = 3, f.abs_amounts[0] = 40.0;
  f.abs_ids[1] = 7, f.abs_amounts[1] = 20.0;
  f.met_ids[0] = 12, f.met_amounts[0] = 40.0;
  ReferenceFormulaSet.weights[5] = 9.0;  // a stale weight of an earlier weighing
  const ReferenceWeighing w = WeighReferencesGrouped(kReferenceWeighingTwoCoat, f.Groups(), kReferenceDataSpectra);
  EXPECT_EQ(w.count, 0);
  EXPECT_EQ(ReferenceFormulaSet.weightCount, 0);
  EXPECT_EQ(ReferenceFormulaSet.weightSum, 0.0);
  EXPECT_EQ(ReferenceFormulaSet.weights[5], 0.0);
  // Shares 0.4, 0.2 and 0.4, class ratios 0.6 and 0.4, total 100.
  const double s = 3.0 * (10.0 * (0.16 + 0.04) + 2.0 * 0.16) + 1.5 * (0.36 + 0.16) + 0.5 * 100.0 * 100.0;
  EXPECT_NEAR(ReferenceFormulaSet.selfWeight, std::sqrt(1.0 / s), 1e-15);
  EXPECT_EQ(w.self_weight, ReferenceFormulaSet.selfWeight);

  WeighReferencesGrouped(kReferenceWeighingTwoCoat, Formula{}.Groups(), kReferenceDataSpectra);
  EXPECT_EQ(ReferenceFormulaSet.selfWeight, 1000.0);
}

TEST_F(ReferenceWeighingSetTest, WeightsAreInverseDistances) {
  SingleColorant(0, 4, 50.0);   // the formula itself
  SingleColorant(1, 4, 150.0);  // total 100 away: distance 0.5 x 100^2 / 10000
  SingleColorant(2, 4, 250.0);  // total 200 away: distance 2
  SingleColorant(3, 5, 50.0);   // another colorant: distance 3 x 10 x (1 + 1)
  const ReferenceWeighing w =
      WeighReferencesGrouped(kReferenceWeighingTwoCoat, OneColorant(4, 50.0).Groups(), kReferenceDataSpectra);
  ASSERT_EQ(w.count, 4);
  EXPECT_EQ(w.weights[0], 100000.0);
  EXPECT_DOUBLE_EQ(w.weights[1], 2.0);
  EXPECT_DOUBLE_EQ(w.weights[2], 0.5);
  EXPECT_DOUBLE_EQ(w.weights[3], 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(w.weight_sum, 100000.0 + 2.0 + 0.5 + 1.0 / 60.0);
  EXPECT_EQ(ReferenceFormulaSet.weightSum, w.weight_sum);
}

TEST_F(ReferenceWeighingSetTest, TopCoatMaterialMismatchAddsTen) {
  core::FfLayerRole[9] = 2;  // "Top Coat"
  core::FfLayerRole[8] = 1;
  SingleColorant(0, 4, 50.0);
  Formula f = OneColorant(4, 50.0);
  // The third flop-control entry of a two-coat formula is its top-coat material; here at
  // no amount, so the composition stays that of the reference.
  f.flop_ids[2] = 9;
  WeighReferencesGrouped(kReferenceWeighingTwoCoat, f.Groups(), kReferenceDataSpectra);
  EXPECT_DOUBLE_EQ(ReferenceFormulaSet.weights[0], 0.1);
  ReferenceFormulaSet.topCoatMaterialId[0] = 9;
  WeighReferencesGrouped(kReferenceWeighingTwoCoat, f.Groups(), kReferenceDataSpectra);
  EXPECT_EQ(ReferenceFormulaSet.weights[0], 100000.0);
  // A colorant of another role is no top-coat material.
  f.flop_ids[2] = 8;
  WeighReferencesGrouped(kReferenceWeighingTwoCoat, f.Groups(), kReferenceDataSpectra);
  EXPECT_DOUBLE_EQ(ReferenceFormulaSet.weights[0], 0.1);

  // The first flop-control entry of a three-coat formula lies in its base layer and never
  // counts as its top-coat material; its second does.
  std::memset(static_cast<void*>(&ReferenceFormulaSet), 0, sizeof ReferenceFormulaSet);
  core::ClearReferenceData();
  Formula t;
  t.flop_ids[0] = 9;
  ReferenceFormulaSet.referenceCount = 1;
  ReferenceFormulaSet.spectralResidual[0][0][0] = 0.1;
  WeighReferencesGrouped(kReferenceWeighingThreeCoat, t.Groups(), kReferenceDataSpectra);
  EXPECT_EQ(ReferenceFormulaSet.weights[0], 100000.0);  // -1 and -1 are equal
  t.flop_ids[1] = 9;
  WeighReferencesGrouped(kReferenceWeighingThreeCoat, t.Groups(), kReferenceDataSpectra);
  EXPECT_DOUBLE_EQ(ReferenceFormulaSet.weights[0], 0.1);
}

TEST_F(ReferenceWeighingSetTest, AReferenceWithoutTheKindOfDataIsSkippedButCounted) {
  SingleColorant(0, 4, 50.0);
  SingleColorant(1, 4, 50.0);
  const struct {
    int kind;
    void (*drop)(int r);
  } cases[] = {
      {kReferenceDataSpectra, [](int r) { ReferenceFormulaSet.spectralResidual[r][0][0] = 0.0; }},
      {kReferenceDataImageBands, [](int r) { ReferenceFormulaSet.imageBandResidual[r][0][0] = 0.0f; }},
      {kReferenceDataTexture, [](int r) { ReferenceFormulaSet.textureResidual[r][0] = 0.0f; }},
      {kReferenceDataFlopFactor, [](int r) { ReferenceFormulaSet.scalarResidual[r] = 0.0; }},
  };
  for (const auto& c : cases) {
    SingleColorant(1, 4, 50.0);
    c.drop(1);
    const ReferenceWeighing w =
        WeighReferencesGrouped(kReferenceWeighingTwoCoat, OneColorant(4, 50.0).Groups(), c.kind);
    EXPECT_EQ(w.count, 2) << c.kind;
    EXPECT_EQ(w.weights[0], 100000.0) << c.kind;
    EXPECT_EQ(w.weights[1], 0.0) << c.kind;
    EXPECT_EQ(w.weight_sum, 100000.0) << c.kind;
    // The other kinds still weigh it.
    const int other = (c.kind + 1) % 4;
    EXPECT_EQ(WeighReferencesGrouped(kReferenceWeighingTwoCoat, OneColorant(4, 50.0).Groups(), other).weights[1],
              100000.0)
        << c.kind;
  }
}

// The layering of each grouped weighing, seen through the shares of the references it
// matches exactly.
TEST_F(ReferenceWeighingSetTest, GroupedWeighingsLayTheEntriesByCoatType) {
  Formula f;
  for (int i = 0; i < 6; ++i) f.abs_ids[i] = 10 + i, f.abs_amounts[i] = 1.0;
  for (int i = 0; i < 3; ++i) {
    f.met_ids[i] = 20 + i, f.met_amounts[i] = 1.0;
    f.prl_ids[i] = 30 + i, f.prl_amounts[i] = 1.0;
    f.flop_ids[i] = 40 + i, f.flop_amounts[i] = 1.0;
  }
  struct Entry {
    int cls, id, layer;
  };
  auto reference = [](std::vector<Entry> entries) {
    std::memset(static_cast<void*>(&ReferenceFormulaSet), 0, sizeof ReferenceFormulaSet);
    core::ClearReferenceData();
    auto& s = ReferenceFormulaSet;
    double totals[2] = {}, sums[2][4] = {};
    for (const Entry& e : entries) totals[e.layer] += 1.0, sums[e.layer][e.cls] += 1.0;
    for (const Entry& e : entries) (e.layer ? s.topAmounts : s.baseAmounts)[e.cls][0][e.id] = 1.0 / totals[e.layer];
    for (int k = 0; k < 4; ++k) {
      if (totals[0] > 0) s.baseClassRatios[0][k] = sums[0][k] / totals[0];
      if (totals[1] > 0) s.topClassRatios[0][k] = sums[1][k] / totals[1];
    }
    s.baseTotal[0] = totals[0], s.topTotal[0] = totals[1];
    s.spectralResidual[0][0][0] = 0.1;
    s.referenceCount = 1;
  };
  auto entries = [](std::initializer_list<std::tuple<int, int, int, int>> runs) {
    std::vector<Entry> out;  // (class, first id, count, layer)
    for (auto [cls, first, count, layer] : runs)
      for (int i = 0; i < count; ++i) out.push_back({cls, first + i, layer});
    return out;
  };
  const struct {
    int weighing;
    std::vector<Entry> layers;
  } cases[] = {
      {kReferenceWeighingTwoCoat, entries({{0, 10, 6, 0}, {1, 20, 3, 0}, {2, 30, 3, 0}, {3, 40, 3, 0}})},
      {kReferenceWeighingSolid, entries({{0, 10, 6, 0}, {3, 40, 1, 0}})},
      {kReferenceWeighingThreeCoat,
       entries({{0, 10, 4, 0}, {3, 40, 1, 0}, {0, 14, 2, 1}, {1, 20, 3, 1}, {2, 30, 3, 1}, {3, 41, 2, 1}})},
      {kReferenceWeighingCandy,
       entries({{0, 10, 4, 0}, {1, 20, 3, 0}, {2, 30, 3, 0}, {3, 40, 2, 0}, {0, 14, 2, 1}, {3, 42, 1, 1}})},
  };
  for (const auto& c : cases) {
    reference(c.layers);
    EXPECT_EQ(WeighReferencesGrouped(c.weighing, f.Groups(), kReferenceDataSpectra).weights[0], 100000.0) << c.weighing;
    for (const auto& other : cases) {
      if (other.weighing == c.weighing) continue;
      EXPECT_LT(WeighReferencesGrouped(other.weighing, f.Groups(), kReferenceDataSpectra).weights[0], 1.0)
          << c.weighing << " " << other.weighing;
    }
  }
  // An unknown weighing weighs nothing: the results stay those of the last weighing.
  const double last = ReferenceFormulaSet.weights[0];
  ReferenceFormulaSet.referenceCount = 0;
  EXPECT_EQ(WeighReferencesGrouped(9, f.Groups(), kReferenceDataSpectra).weights[0], last);
  EXPECT_EQ(ReferenceFormulaSet.weightCount, 1);
}

TEST_F(ReferenceWeighingSetTest, SlotFormulas) {
  SingleColorant(0, 4, 50.0);
  std::int16_t ids[15];
  double amounts[15] = {};
  std::uint8_t layers[15] = {}, classes[15] = {};
  for (auto& id : ids) id = -1;
  // Two slots of one id, layer and class: only the later one's share counts, but both
  // amounts make the total.
  ids[0] = 4, amounts[0] = 30.0;
  ids[1] = 4, amounts[1] = 20.0;
  ReferenceFormulaSet.baseAmounts[0][0][4] = 0.4;
  EXPECT_EQ(WeighReferencesSlots(ids, amounts, layers, classes, kReferenceDataSpectra).weights[0], 100000.0);
  // Slots of layer 2 or class 4 are ignored, whatever their amount.
  ids[2] = 5, amounts[2] = 100.0, layers[2] = 2;
  ids[3] = 6, amounts[3] = 100.0, classes[3] = 4;
  EXPECT_EQ(WeighReferencesSlots(ids, amounts, layers, classes, kReferenceDataSpectra).weights[0], 100000.0);
  // A colorant id outside 0..99 gives no share, but its amount counts in the total.
  ids[4] = 150, amounts[4] = 50.0;
  ReferenceFormulaSet.baseAmounts[0][0][4] = 0.2;
  ReferenceFormulaSet.baseClassRatios[0][0] = 1.0;
  ReferenceFormulaSet.baseTotal[0] = 100.0;
  EXPECT_EQ(WeighReferencesSlots(ids, amounts, layers, classes, kReferenceDataSpectra).weights[0], 100000.0);
}

}  // namespace
}  // namespace engine
