// The minimum-amount rule around a search, the appearance weights of the score and its colour
// term.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/tests/reference_band_kernels.h"
#include "engine/optimise/amount_search_support.h"

namespace engine {
namespace {

// What the rule handed to one run of the search. The number of records shows whether the second
// run was reached.
struct SearchCall {
  double total;
  int enforce_lower;
};

struct Grouped {
  // Only the first three ids of classes 1 to 3 are set to -1; the rest are zero-initialised and
  // lie beyond the ranges in kEverySlot.
  std::int32_t ids[4][6] = {{-1, -1, -1, -1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
  double amounts[4][6] = {};
  // The arguments refer to this object's own arrays, so the rule's changes show up in amounts and
  // the object must outlive the call.
  FormulaArgs Args() {
    FormulaArgs f;
    for (int c = 0; c < 4; ++c) f.ids[c] = ids[c], f.amounts[c] = amounts[c], f.counts[c] = kClassSlots[c];
    return f;
  }
  double Sum() const {
    double s = 0.0;
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < kClassSlots[c]; ++k) s += amounts[c][k];
    return s;
  }
};

// Each range is class, first entry, last entry, with the last one included: {0, 4, 5} covers
// absorption entries 4 and 5.
constexpr CoveredRange kEverySlot[] = {{0, 0, 5}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}};
constexpr CoveredRange kTopLayerOfThreeCoat[] = {{0, 4, 5}, {1, 0, 2}, {2, 0, 2}, {3, 1, 2}};

class MinimumAmountRuleTest : public ::testing::Test {
 protected:
  // The minima sit in a global table, so they are cleared on both sides of a test; otherwise a
  // minimum set in one test would raise amounts in another.
  void SetUp() override { std::memset(core::MinimumAmountTable, 0, sizeof core::MinimumAmountTable); }
  void TearDown() override { std::memset(core::MinimumAmountTable, 0, sizeof core::MinimumAmountTable); }

  // Runs the rule with a search that records its calls and changes nothing.
  std::vector<SearchCall> RunRule(Grouped& g, std::span<const CoveredRange> covered, double total) {
    std::vector<SearchCall> runs;
    // As the search leaves the amounts alone, any difference in g afterwards comes from the rule's
    // own step between the two runs.
    RunWithMinimumAmountRule(g.Args(), covered, total, [&](double t, int e) { runs.push_back({t, e}); });
    return runs;
  }
};

TEST_F(MinimumAmountRuleTest, NothingBelowItsMinimumStillGetsTheSecondRun) {
  Grouped g;
  g.ids[0][0] = 1, g.amounts[0][0] = 4.0;
  g.ids[3][0] = 2, g.amounts[3][0] = 6.0;
  core::MinimumAmountTable[0][1] = 2.0;
  const auto runs = RunRule(g, kEverySlot, 50.0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].enforce_lower, 0);
  EXPECT_EQ(runs[1].enforce_lower, 1);
  // The total is passed on as given; it is not replaced by the sum of the amounts, which is 10
  // here.
  EXPECT_EQ(runs[1].total, 50.0);
  EXPECT_EQ(g.amounts[0][0], 4.0);
  EXPECT_EQ(g.amounts[3][0], 6.0);
}

// The free amounts share what the raised ones leave of the earlier sum: (10 - 2) / 9 = 8/9,
// applied to 6 and 3 alike.
TEST_F(MinimumAmountRuleTest, RaisedAmountsArePaidForByTheFreeOnesAndTheTotalKept) {
  Grouped g;
  g.ids[0][0] = 1, g.amounts[0][0] = 1.0;  // below its minimum of 2
  g.ids[0][1] = 2, g.amounts[0][1] = 6.0;
  g.ids[1][0] = 3, g.amounts[1][0] = 3.0;
  core::MinimumAmountTable[0][1] = 2.0;
  const auto runs = RunRule(g, kEverySlot, 10.0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_DOUBLE_EQ(g.amounts[0][0], 2.0);
  EXPECT_DOUBLE_EQ(g.amounts[0][1], 6.0 * 8.0 / 9.0);
  EXPECT_DOUBLE_EQ(g.amounts[1][0], 3.0 * 8.0 / 9.0);
  EXPECT_NEAR(g.Sum(), 10.0, 1e-12);
}

TEST_F(MinimumAmountRuleTest, AMinimumIsLookedUpInTheSlotsOwnClass) {
  Grouped g;
  g.ids[0][0] = 5, g.amounts[0][0] = 1.0;  // absorption colorant 5 has no minimum
  g.ids[3][0] = 5, g.amounts[3][0] = 4.0;  // flop-control colorant 5 has 3: not below it
  core::MinimumAmountTable[3][5] = 3.0;
  // The total of 0 plays no part in the rescaling, which keeps the sum the amounts had before the
  // raise.
  RunRule(g, kEverySlot, 0.0);
  EXPECT_EQ(g.amounts[0][0], 1.0);
  EXPECT_EQ(g.amounts[3][0], 4.0);
  // The sum is now 1 + 2 = 3 and the raised slot takes all 3, so the free slot is scaled by (3 -
  // 3) / 1 = 0.
  g.amounts[3][0] = 2.0;  // now below
  RunRule(g, kEverySlot, 0.0);
  EXPECT_DOUBLE_EQ(g.amounts[3][0], 3.0);
  EXPECT_DOUBLE_EQ(g.amounts[0][0], 0.0);  // paid the whole raise of 1
}

// With no free amount left to pay for the raise, the sum goes from 2 to 2 + 3 = 5 and the second
// run is not made.
TEST_F(MinimumAmountRuleTest, WhenEverySlotIsRaisedTheRuleStopsAndTheTotalGrows) {
  Grouped g;
  g.ids[0][0] = 1, g.amounts[0][0] = 1.0;
  g.ids[0][1] = 2, g.amounts[0][1] = 1.0;
  core::MinimumAmountTable[0][1] = 2.0, core::MinimumAmountTable[0][2] = 3.0;
  const auto runs = RunRule(g, kEverySlot, 100.0);
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_EQ(g.amounts[0][0], 2.0);
  EXPECT_EQ(g.amounts[0][1], 3.0);
}

// Unlike the case where every slot is raised, the second run is still made. Scaling here would
// divide 0 by 0, hence the check for NaN.
TEST_F(MinimumAmountRuleTest, NothingFreeAndNothingRaisedKeepsTheAmounts) {
  Grouped g;
  g.ids[0][0] = 1;  // amount 0 and no minimum: free stays 0
  const auto runs = RunRule(g, kEverySlot, 100.0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(g.amounts[0][0], 0.0);
  EXPECT_FALSE(std::isnan(g.amounts[0][0]));
}

TEST_F(MinimumAmountRuleTest, ATotalOfZeroReachesTheSecondRunAs100) {
  Grouped g;
  g.ids[0][0] = 1, g.amounts[0][0] = 1.0;
  const auto runs = RunRule(g, kEverySlot, 0.0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].total, 0.0);
  EXPECT_EQ(runs[1].total, 100.0);
}

// Only entries 4 and 5 count: their sum of 4.5 is kept by raising the first to 1 and scaling the
// second by 3.5 / 4. Entry 0 stays at 0.5 although its minimum is 2.
TEST_F(MinimumAmountRuleTest, SlotsOutsideTheCoveredRangesAreNeitherRaisedNorRescaled) {
  Grouped g;
  g.ids[0][0] = 1, g.amounts[0][0] = 0.5;  // base layer of a three-coat formula
  g.ids[0][4] = 2, g.amounts[0][4] = 0.5;
  g.ids[0][5] = 3, g.amounts[0][5] = 4.0;
  core::MinimumAmountTable[0][1] = 2.0, core::MinimumAmountTable[0][2] = 1.0;
  RunRule(g, kTopLayerOfThreeCoat, 100.0);
  EXPECT_EQ(g.amounts[0][0], 0.5);
  EXPECT_DOUBLE_EQ(g.amounts[0][4], 1.0);
  EXPECT_DOUBLE_EQ(g.amounts[0][5], 3.5);
}

// A slot formula: ids, layers, classes, amounts.
struct Slots {
  std::int16_t ids[15];
  std::uint8_t layers[15] = {};
  std::uint8_t classes[15] = {};
  double amounts[15] = {};
  // An id of -1 marks an empty slot; zero-initialising would leave id 0 instead.
  Slots() {
    for (auto& id : ids) id = -1;
  }
  void Set(int s, int id, int layer, int cls, double amount) {
    ids[s] = static_cast<std::int16_t>(id), layers[s] = static_cast<std::uint8_t>(layer);
    classes[s] = static_cast<std::uint8_t>(cls), amounts[s] = amount;
  }
};

// The raise in layer 0 is paid for inside layer 0 only, so the slot in layer 1 keeps its 5.
TEST_F(MinimumAmountRuleTest, SlotRuleScalesEachLayerByItsOwnFactor) {
  Slots f;
  f.Set(0, 1, 0, 0, 1.0);  // raised to 2
  f.Set(1, 2, 0, 0, 9.0);
  f.Set(2, 3, 1, 1, 5.0);  // layer 1: nothing raised
  core::MinimumAmountTable[0][1] = 2.0;
  std::vector<SearchCall> runs;
  RunSlotWithMinimumAmountRule(f.ids, f.layers, f.classes, f.amounts, 0.0, [&](double t, int e) {
    runs.push_back({t, e});
  });
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].total, 100.0);
  EXPECT_EQ(f.amounts[0], 2.0);
  // free / (2 free + raised - before) = 9 / (18 + 2 - 10)
  EXPECT_DOUBLE_EQ(f.amounts[1], 9.0 * 9.0 / 10.0);
  // 5 / (10 + 0 - 5) = 1
  EXPECT_DOUBLE_EQ(f.amounts[2], 5.0);
}

// Layer 1 has free, raised and earlier sums of 0, so the factor would be 0 / 0. Layer 0 gets 3 /
// (6 + 0 - 3) = 1 and stays exactly as it was.
TEST_F(MinimumAmountRuleTest, SlotLayerWithNothingFreeKeepsItsAmountsInsteadOfNaN) {
  Slots f;
  f.Set(0, 1, 0, 0, 3.0);
  f.Set(1, 2, 1, 0, 0.0);  // top slots held at 0
  f.Set(2, 3, 1, 3, 0.0);
  RunSlotWithMinimumAmountRule(f.ids, f.layers, f.classes, f.amounts, 100.0, [](double, int) {});
  for (int s = 0; s < 3; ++s) EXPECT_FALSE(std::isnan(f.amounts[s])) << s;
  EXPECT_EQ(f.amounts[0], 3.0);
  EXPECT_EQ(f.amounts[1], 0.0);
}

// Layers are handled in order, and a layer with a raise but nothing free ends the rule at once:
// slot 1 keeps its 1 despite a minimum of 5, and only the first run is recorded.
TEST_F(MinimumAmountRuleTest, SlotLayerZeroThatCannotBeServedStopsBeforeLayerOne) {
  Slots f;
  f.Set(0, 1, 0, 0, 1.0);  // layer 0: the only slot is raised
  f.Set(1, 2, 1, 0, 1.0);  // layer 1 would be raised too
  core::MinimumAmountTable[0][1] = 5.0, core::MinimumAmountTable[0][2] = 5.0;
  std::vector<SearchCall> runs;
  RunSlotWithMinimumAmountRule(f.ids, f.layers, f.classes, f.amounts, 100.0, [&](double t, int e) {
    runs.push_back({t, e});
  });
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_EQ(f.amounts[0], 5.0);
  EXPECT_EQ(f.amounts[1], 1.0);
}

TEST(AppearanceWeightsTest, ByTextureKindPrioritiesAndTrialIndex) {
  struct Case {
    int kind;
    unsigned p0, p8, p9;
    int trial;
    AppearanceWeights expected;
  };
  // For the known kinds other than 0 the colour weight follows 0.5 + p0 / 200, so 50 gives 0.75,
  // and appearance takes the rest. Kind 2 splits image and texture as p8 to p9: 30 and 10 give
  // 0.75 and 0.25, while two zeros give halves. The multiplier is 1.5 up to trial 1, then 1.8, 2.0
  // and 2.2, where it stays.
  const Case cases[] = {
      {0, 80, 10, 10, 0, {1.0, 0.0, 0.0, 0.0, 1.5}}, {1, 50, 10, 10, -1, {0.75, 0.25, 1.0, 0.0, 1.5}},
      {2, 50, 0, 0, 1, {0.75, 0.25, 0.5, 0.5, 1.5}}, {2, 100, 30, 10, 2, {1.0, 0.0, 0.75, 0.25, 1.8}},
      {3, 0, 10, 10, 3, {0.5, 0.5, 0.0, 1.0, 2.0}},  {3, 0, 10, 10, 4, {0.5, 0.5, 0.0, 1.0, 2.2}},
      {7, 50, 10, 10, 9, {1.0, 0.0, 0.0, 0.0, 2.2}},  // unknown kind: colour only
  };
  for (const Case& c : cases) {
    const AppearanceWeights w = AppearanceWeightsOf(c.kind, c.p0, c.p8, c.p9, c.trial);
    // The trace number joins kind and trial; kind 1 with trial -1 reads as 99.
    SCOPED_TRACE(c.kind * 100 + c.trial);
    EXPECT_DOUBLE_EQ(w.colour, c.expected.colour);
    EXPECT_DOUBLE_EQ(w.appearance, c.expected.appearance);
    EXPECT_DOUBLE_EQ(w.image, c.expected.image);
    EXPECT_DOUBLE_EQ(w.texture, c.expected.texture);
    EXPECT_DOUBLE_EQ(w.multiplier, c.expected.multiplier);
  }
}

// Fixed reflectances whatever the kernels in place, so that only the score's own forms differ.
class FixedPredictor final : public FormulaPredictor {
 public:
  // Only a reference is kept, so the spectra must outlive the predictor.
  explicit FixedPredictor(const core::AngleSpectra& r) : r_(r) {}
  void Reflectance(const core::AngleSpectra&, core::AngleSpectra& out) const override { out = r_; }
  void ImageBands(ImageBandValues&, const double*) const override {}
  void Texture(core::TextureValues&, const double*) const override {}

 private:
  const core::AngleSpectra& r_;
};

// The program's form of the colour term (every geometry's L*a*b* at once) gives the reference
// kernels' colour differences to the bit: five geometries and ten (more than one block of
// lanes), with and without shifted target colours.
TEST(ScoreColourTermTest, ProgramFormGivesTheReferenceColourDifferences) {
  core::SettingsBlock = core::SettingsRecord{};
  core::SettingsBlock.IlluminantIndexSetting = -1;
  // 400 to 700 in steps of 10 makes 31 bands, which must agree with BandCount and the loops
  // filling the spectra below.
  for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
    range[0] = 400, range[1] = 700, range[2] = 10;
  core::CurrentWork = 0;
  core::TextureKind = 0;
  core::WorkRecord& job = core::WorkTable[0];
  job = core::WorkRecord{};
  core::AngleSpectra prediction{};
  // The factor runs from 0.9 to 1.17 without ever being exactly 1, and the added term varies with
  // the band, so prediction and target differ at every geometry.
  for (int g = 0; g < 10; ++g) {
    for (int b = 0; b < 31; ++b) {
      job.TargetSpectra[g][b] = 0.05 + 0.02 * b * (1.0 + 0.1 * g);
      prediction[g][b] = job.TargetSpectra[g][b] * (0.9 + 0.03 * g) + 0.004 * (b % 5);
    }
  }
  const FixedPredictor predictor(prediction);
  for (int geometries : {5, 10}) {
    for (double shift : {0.0, 1.5}) {
      core::MeasureConditions = core::MeasureConditionsRecord{};
      core::MeasureConditions.GeometryCount = geometries;
      core::MeasureConditions.BandCount = 31;
      job.Tolerance.OffsetL[1] = shift;
      AmountScore fast, reference;
      {
        // Each pass prepares its target inside a reuse scope of its own, so the second does not
        // share the first one's scope.
        const PredictionReuseScope scope;  // the prepared target
        ScoreFormula(predictor, PrepareSearchTarget(0), AppearanceWeights{}, kScoreAll, &fast);
      }
      {
        // The reference kernels are put in place before the target is prepared, so target and
        // prediction both go through them. Being declared first, they are also released last.
        const detail::reference::ScopedBandKernels use_reference;
        const PredictionReuseScope scope;
        ScoreFormula(predictor, PrepareSearchTarget(0), AppearanceWeights{}, kScoreAll, &reference);
      }
      SCOPED_TRACE(geometries * 10 + static_cast<int>(shift));
      // The whole array is compared byte by byte, including entries beyond the geometry count when
      // that is 5.
      EXPECT_EQ(std::memcmp(fast.delta_e, reference.delta_e, sizeof fast.delta_e), 0);
      // Guards against a hollow match: two arrays of zeros would pass the comparison above.
      EXPECT_GT(fast.delta_e[geometries - 1], 0.0);
      // The combined score only has to agree to a relative 1e-12, not to the bit.
      EXPECT_NEAR(fast.score, reference.score, 1e-12 * reference.score);
    }
  }
  // The job refers to the global work table, so this clears the target and the last shift of 1.5
  // for whatever runs next.
  job = core::WorkRecord{};
  core::MeasureConditions = core::MeasureConditionsRecord{};
}

}  // namespace
}  // namespace engine
