// The three-coat, slot-formula and candy models, the flop-control value, and the dispatch
// of a prediction by coat type.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/colour/geometry_angles.h"
#include "engine/optics/effect_layer_curves.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/tests/optics_fixture.h"

namespace engine {
namespace {

using testing::Formula;
using testing::kAluminium;
using testing::kBlack;
using testing::kBlue;
using testing::kFlop;
using testing::kPearlId;
using testing::kRed;
using testing::kWhite;
using testing::kYellow;

// Checks the layered paint predictions by rebuilding what each high-level model should give from
// lower-level layer calls and comparing the two. A formula is written either as grouped arrays,
// where the position of an entry decides its layer, or as slots that carry their layer and class
// explicitly. The helpers of the test classes run a model into an output prefilled with -1, so a
// model that writes nothing can be recognised. Models and tests also share global state: the
// colorant tables, the work record, the reference correction switch and the layer tables that a
// prediction leaves behind. The order of writes, predictions and table reads in a test therefore
// matters.
void ExpectEqualInRange(const core::AngleSpectra& a, const core::AngleSpectra& b, double tolerance = 0.0) {
  // With the default tolerance of 0 the values must be equal, and a NaN on either side fails.
  // ASSERT_NEAR leaves only this helper at the first mismatch; the calling test runs on.
  for (int g = 0; g < 5; ++g)
    for (int b2 = 0; b2 < 31; ++b2) ASSERT_NEAR(a[g][b2], b[g][b2], tolerance) << g << "," << b2;
}

// A three-coat formula: a tinted white base under a metallic top layer.
Formula ThreeCoat() {
  // Position decides the layer: absorption entries 0 to 3 and flop entry 0 form the base, while
  // absorption entries 4 and 5, the metallic entry and flop entry 1 form the top. The base amounts
  // add up to 100 (3 + 2 + 95).
  Formula f;
  f.abs_ids[0] = kBlue, f.abs_amounts[0] = 3.0;
  f.abs_ids[1] = kYellow, f.abs_amounts[1] = 2.0;
  f.flop_ids[0] = kWhite, f.flop_amounts[0] = 95.0;
  f.abs_ids[4] = kRed, f.abs_amounts[4] = 10.0;
  f.met_ids[0] = kAluminium, f.met_amounts[0] = 4.0;
  f.flop_ids[1] = kFlop, f.flop_amounts[1] = 1.0;
  return f;
}

class ThreeCoatTest : public testing::OpticsTest {
 protected:
  static core::AngleSpectra Predict(const Formula& f, const core::AngleSpectra& substrate, int variant) {
    // Reflectances are not expected at -1, so an element the model leaves alone stands out in a
    // comparison.
    core::AngleSpectra r = testing::Filled(-1.0);
    SimulateThreeCoatReflectance(f.Groups(), r, substrate, variant);
    return r;
  }
};

// Rebuilds the base as a solid formula of its own and expects the same spectra, so variant 2 must
// ignore the red, aluminium and flop-control entries of the top.
TEST_F(ThreeCoatTest, VariantTwoIsTheSolidBaseCoat) {
  const Formula f = ThreeCoat();
  // The switch is on during the prediction, yet the result must match a solid computed with it
  // off. The variant therefore has to work as if it were 0 and leave the caller's value of 1 in
  // place afterwards.
  core::ReferenceCorrectionSwitch = 1;
  const core::AngleSpectra base = Predict(f, testing::Filled(0.4), 2);
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
  core::ReferenceCorrectionSwitch = 0;
  Formula solid;
  // Just the four base positions are copied; entry 4, the red of the top layer, would change the
  // solid.
  for (int i = 0; i < 4; ++i) solid.abs_ids[i] = f.abs_ids[i], solid.abs_amounts[i] = f.abs_amounts[i];
  solid.flop_ids[0] = f.flop_ids[0], solid.flop_amounts[0] = f.flop_amounts[0];
  core::AngleSpectra expected{};
  SimulateSolidReflectance(solid.Groups(), expected, testing::Filled(0.4));
  ExpectEqualInRange(base, expected);
}

TEST_F(ThreeCoatTest, TheTopLayerTakesEntriesFiveAndSixAtNinetyPercent) {
  const Formula f = ThreeCoat();
  const core::AngleSpectra substrate = testing::Filled(0.5);
  const core::AngleSpectra r = Predict(f, substrate, 1);
  // Variant 1 does not depend on the base-coat entries.
  Formula other = f;
  // Both edits touch base positions only: black replaces blue, and white drops from 95 to 10.
  other.abs_ids[0] = kBlack, other.flop_amounts[0] = 10.0;
  ExpectEqualInRange(Predict(other, substrate, 1), r);
  const std::int32_t abs_ids[1] = {kRed}, met_ids[1] = {kAluminium}, flop_ids[1] = {kFlop};
  // The red of entry 4 enters at 10.0 * 0.9 = 9.0, while the metallic and flop-control amounts go
  // in unscaled at 4.0 and 1.0.
  const double abs_amounts[1] = {9.0}, met_amounts[1] = {4.0}, flop_amounts[1] = {1.0};
  core::AngleSpectra expected{};
  const GroupedFormula top{{abs_ids, abs_amounts, 1}, {met_ids, met_amounts, 1}, {}, {flop_ids, flop_amounts, 1}};
  ComputeThreeCoatReflectance(top, expected, substrate, 1);
  ExpectEqualInRange(r, expected);
  // Variant 0 lays the same top layer over the predicted base coat.
  const core::AngleSpectra base = Predict(f, substrate, 2);
  // Passing the base prediction where the substrate stood gives the stacking: variant 0 equals
  // variant 2 followed by the top-layer computation.
  ComputeThreeCoatReflectance(top, expected, base, 1);
  ExpectEqualInRange(Predict(f, substrate, 0), expected);
}

// Runs one layer without metallic or pearl entries through both kernels. Both write the flop
// factor into the same global table, so the two-coat value has to be checked before the three-coat
// call replaces it with 1.
TEST_F(ThreeCoatTest, ATopLayerWithoutEffectPigmentHasFlopFactorOne) {
  const std::int32_t abs_ids[1] = {kRed}, flop_ids[2] = {kFlop, kFlop};
  const double abs_amounts[1] = {2.0}, flop_amounts[2] = {1.0, 2.0};
  core::AngleSpectra r{};
  const GroupedFormula layer{{abs_ids, abs_amounts, 1}, {}, {}, {flop_ids, flop_amounts, 2}};
  ComputeTwoCoatReflectance(layer, r, testing::Filled(0.5), 1);
  EXPECT_LT(PredictionLayerTables[kRecordFlopFactor][2][5], 1.0);
  // A copy is needed because the next call reuses r as its output.
  const core::AngleSpectra two_coat = r;
  ComputeThreeCoatReflectance(layer, r, testing::Filled(0.5), 1);
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) EXPECT_EQ(PredictionLayerTables[kRecordFlopFactor][g][b], 1.0);
  EXPECT_NE(r[2][5], two_coat[2][5]);  // the two-coat kernel applied its factor (and limit)
}

// Slot formulas.
struct Slots {
  // Parallel arrays describe up to 15 colorants, and index i means the same slot in all of them.
  // In these tests layer 0 is the base and 1 the top; class 0 is absorption, 1 metallic, 2 pearl
  // and 3 flop control or white.
  std::int16_t ids[15];
  double amounts[15] = {};
  std::uint8_t layers[15] = {};
  std::uint8_t classes[15] = {};
  int n = 0;
  // An id of -1 marks an empty slot. Zero cannot serve, since the other arrays already default to
  // 0 and an id of 0 would look like an entry.
  Slots() {
    for (auto& id : ids) id = -1;
  }
  // Appends at position n and returns the object so that calls can be chained. There is no bounds
  // check: callers must stay within 15 entries and pass values that fit the narrower array types.
  Slots& Add(int id, double amount, int layer, int colorant_class) {
    ids[n] = static_cast<std::int16_t>(id), amounts[n] = amount;
    layers[n] = static_cast<std::uint8_t>(layer), classes[n] = static_cast<std::uint8_t>(colorant_class);
    ++n;
    return *this;
  }
};

class SlotModelsTest : public testing::OpticsTest {
 protected:
  static core::AngleSpectra MultiLayer(const Slots& s, const core::AngleSpectra& substrate) {
    core::AngleSpectra r = testing::Filled(-1.0);
    SimulateSlotsReflectance(s.ids, s.amounts, s.layers, s.classes, r, substrate);
    return r;
  }
  static core::AngleSpectra ThreeCoatSlots(const Slots& s, const core::AngleSpectra& substrate) {
    core::AngleSpectra r = testing::Filled(-1.0);
    SimulateSlotsReflectanceThreeCoat(s.ids, s.amounts, s.layers, s.classes, r, substrate);
    return r;
  }
  // Computes one layer of absorption and metallic colorants over a background, without pearl or
  // flop entries. Giving it the result of an earlier call as background builds a stack by hand. A
  // null array goes with a count of 0.
  static core::AngleSpectra Layer(const std::int32_t* abs, const double* abs_amounts, int n_abs,
                                  const std::int32_t* met, const double* met_amounts, int n_met,
                                  const core::AngleSpectra& background) {
    core::AngleSpectra r{};
    ComputeTwoCoatReflectance(GroupedFormula{{abs, abs_amounts, n_abs}, {met, met_amounts, n_met}, {}, {}}, r,
                              background, 0);
    return r;
  }
  // A flop adjuster (kind 7) with offsets and coefficients at levels that differ by geometry.
  static int Adjuster(int id, double scale) {
    testing::BuildFlopControl(id, 0.01, true);
    core::FfLayerRole[id] = 7;
    // Offsets grow with level and geometry so that a wrong index shows: at scale 1, level 0 at
    // geometry 0 holds 0.01 and level 2 at geometry 4 holds 0.15. A negative scale gives an
    // adjuster that lowers the curve.
    for (int l = 0; l < 3; ++l)
      for (int g = 0; g < 10; ++g) FlopControlOffsetTable[id][l][g].fill(scale * 0.01 * (l + 1) * (g + 1));
    return id;
  }
};

// The two slot models treat an empty formula differently: the multi-layer one returns the
// substrate after the Saunderson correction, the three-coat one does not touch the output.
TEST_F(SlotModelsTest, EmptyFormulas) {
  const core::AngleSpectra substrate = testing::Filled(0.45);
  const core::AngleSpectra r = MultiLayer(Slots{}, substrate);
  for (int g = 0; g < 5; ++g) EXPECT_NEAR(r[g][9], SaundersonCorrect(0.45, g, 1, 1), 1e-15);
  EXPECT_EQ(ThreeCoatSlots(Slots{}, substrate)[2][2], -1.0);  // left as the caller passed it
  // Layers and classes outside the form are skipped.
  Slots odd;
  // Layer 2 and class 4 are the first values past the accepted ranges 0 to 1 and 0 to 3. With both
  // entries skipped, the formula must behave as an empty one.
  odd.Add(kBlue, 5.0, 2, 0).Add(kRed, 5.0, 0, 4);
  ExpectEqualInRange(MultiLayer(odd, substrate), r);
}

// With one layer missing, the other lies directly on the substrate: a lone top matches the
// two-coat kernel called with a last argument of 1, and a lone base matches the solid computation.
TEST_F(SlotModelsTest, ThreeCoatVariantWithOneLayerOnly) {
  const core::AngleSpectra substrate = testing::Filled(0.45);
  Slots top;
  top.Add(kRed, 2.0, 1, 0).Add(kAluminium, 4.0, 1, 1);
  core::AngleSpectra expected{};
  const std::int32_t abs[1] = {kRed}, met[1] = {kAluminium};
  const double abs_amounts[1] = {2.0}, met_amounts[1] = {4.0};
  ComputeTwoCoatReflectance(GroupedFormula{{abs, abs_amounts, 1}, {met, met_amounts, 1}, {}, {}}, expected, substrate,
                            1);
  ExpectEqualInRange(ThreeCoatSlots(top, substrate), expected);
  Slots base;
  base.Add(kBlue, 3.0, 0, 0).Add(kWhite, 97.0, 0, 3);
  const std::int32_t base_abs[1] = {kBlue}, base_flop[3] = {kWhite, -1, -1};
  const double base_abs_amounts[1] = {3.0}, base_flop_amounts[3] = {97.0, 0, 0};
  ComputeSolidReflectance(GroupedFormula{{base_abs, base_abs_amounts, 1}, {}, {}, {base_flop, base_flop_amounts, 1}},
                          expected, substrate);
  ExpectEqualInRange(ThreeCoatSlots(base, substrate), expected);
}

// Within a reuse scope a base layer predicted as before answers from what the scope kept:
// every prediction and its layer tables are the full computation's, where a top slot moved,
// where a base slot moved, and where a formula without a top layer shares a kept base (its own
// base's tables are the ones left).
TEST_F(SlotModelsTest, KeptBaseLayersGiveTheFullComputation) {
  const core::AngleSpectra substrate = testing::Filled(0.4);
  Slots a;
  a.Add(kAluminium, 5.0, 0, 1).Add(kBlue, 2.0, 0, 0).Add(kRed, 3.0, 1, 0).Add(kPearlId, 1.0, 1, 2);
  Slots top_moved = a, base_moved = a, base_only;
  // Slot 2 is the red of the top layer, so the base stays identical to that of a and can be
  // answered from the scope.
  top_moved.amounts[2] = 3.5;
  // Slot 0 is the aluminium of the base, so a result kept for the base of a must not be used here.
  base_moved.amounts[0] = 5.5;
  base_only.Add(kAluminium, 5.0, 0, 1).Add(kBlue, 2.0, 0, 0);
  struct Run {
    core::AngleSpectra result;
    std::vector<core::AngleSpectra> tables;
  };
  auto run = [&](const Slots& s) {
    // The prediction has to come before the copy of the tables, which are global and overwritten
    // by the next run.
    const core::AngleSpectra result = MultiLayer(s, substrate);
    return Run{result, {std::begin(PredictionLayerTables), std::end(PredictionLayerTables)}};
  };
  auto same = [](const core::AngleSpectra& x, const core::AngleSpectra& y) {
    for (int g = 0; g < 5; ++g)
      if (std::memcmp(x[g].data(), y[g].data(), sizeof(double) * 31) != 0) return false;
    return true;
  };
  // Formulas come back after others have run in between, which tests both reuse of a kept base and
  // the switch away from it.
  const std::vector<const Slots*> order = {&a, &top_moved, &a, &base_only, &top_moved, &base_moved, &a, &base_only};
  std::vector<Run> full;
  // The reference runs must finish before the scope below is created; inside it they could
  // themselves be answered from kept results.
  for (const Slots* s : order) full.push_back(run(*s));
  const PredictionReuseScope scope;
  // The second pass meets bases already kept during the first, so even its first run can be an
  // answer from the scope.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      const Run got = run(*order[i]);
      EXPECT_TRUE(same(got.result, full[i].result)) << "pass " << pass << " run " << i;
      for (int t = 0; t < kLayerTableCount; ++t)
        EXPECT_TRUE(same(got.tables[t], full[i].tables[t])) << "pass " << pass << " run " << i << " table " << t;
    }
  }
}

// Within a reuse scope a solid base predicted as before answers from what the scope kept:
// the three-coat predictions, grouped and in slots, are the full computation's where a top
// entry moved, where a base entry or the white moved and where the substrate changed.
TEST_F(SlotModelsTest, KeptSolidBasesGiveTheFullComputation) {
  const core::AngleSpectra substrates[2] = {testing::Filled(0.3), testing::Filled(0.0)};
  // The declarators are initialised from left to right, so a is complete when the others copy it.
  Formula a = ThreeCoat(), top_moved = a, base_moved = a, white_moved = a;
  top_moved.abs_amounts[4] = 12.0;
  base_moved.abs_amounts[0] = 3.5;
  white_moved.flop_amounts[0] = 90.0;
  Slots sa;
  // Red stands at 9.0 because the grouped form takes its 10.0 at ninety percent. The moved tops
  // need not correspond (11.0 here, 12.0 * 0.9 = 10.8 there), as each form is compared only with
  // its own full runs.
  sa.Add(kBlue, 3.0, 0, 0).Add(kWhite, 95.0, 0, 3).Add(kRed, 9.0, 1, 0).Add(kAluminium, 4.0, 1, 1);
  Slots s_top = sa, s_base = sa, s_white = sa;
  s_top.amounts[2] = 11.0;
  s_base.amounts[0] = 3.5;
  s_white.amounts[1] = 90.0;
  struct Step {
    const Formula* grouped;
    const Slots* slots;
    int substrate;
  };
  const Step order[] = {{&a, &sa, 0},
                        {&top_moved, &s_top, 0},
                        {&a, &sa, 0},
                        {&a, &sa, 1},
                        {&base_moved, &s_base, 0},
                        {&white_moved, &s_white, 0},
                        {&top_moved, &s_top, 0},
                        {&a, &sa, 0}};
  auto predict = [&](const Step& step, bool slots) {
    // The comparison below covers the whole object, so elements that the model does not write need
    // the same known content in both runs.
    core::AngleSpectra r = testing::Filled(-1.0);
    if (slots)
      SimulateSlotsReflectanceThreeCoat(step.slots->ids, step.slots->amounts, step.slots->layers, step.slots->classes,
                                        r, substrates[step.substrate]);
    else
      SimulateThreeCoatReflectance(step.grouped->Groups(), r, substrates[step.substrate], 0);
    return r;
  };
  // The scope is created inside the loop body and ends with it, so the reference runs of the slot
  // form are again made outside that scope.
  for (const bool slots : {false, true}) {
    std::vector<core::AngleSpectra> full;
    for (const Step& step : order) full.push_back(predict(step, slots));
    const PredictionReuseScope scope;
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < std::size(order); ++i) {
        const core::AngleSpectra got = predict(order[i], slots);
        EXPECT_EQ(std::memcmp(&got, &full[i], sizeof got), 0) << (slots ? "slots" : "grouped") << " run " << i;
      }
    }
    // The base moved the prediction, so a base answered wrongly would show.
    EXPECT_NE(std::memcmp(&full[4], &full[0], sizeof full[0]), 0);
  }
}

TEST_F(SlotModelsTest, TopAbsorptionOverAnEffectBaseActsAtOneThird) {
  const core::AngleSpectra substrate = testing::Filled(0.5);
  Slots s;
  s.Add(kAluminium, 5.0, 0, 1).Add(kBlue, 3.0, 1, 0);
  const std::int32_t met[1] = {kAluminium}, abs[1] = {kBlue};
  // An amount of 3.0 acts as 3.0 * 0.33 = 0.99.
  const double met_amounts[1] = {5.0}, third[1] = {3.0 * 0.33};
  const core::AngleSpectra base = Layer(nullptr, nullptr, 0, met, met_amounts, 1, substrate);
  ExpectEqualInRange(MultiLayer(s, substrate), Layer(abs, third, 1, nullptr, nullptr, 0, base));
  // An effect colorant in the top layer lifts the rule.
  s.Add(kPearlId, 1.0, 1, 2);
  const core::AngleSpectra with_pearl = MultiLayer(s, substrate);
  core::AngleSpectra expected{};
  const std::int32_t pearl[1] = {kPearlId};
  const double full[1] = {3.0}, pearl_amounts[1] = {1.0};
  // The same base is used again, but the blue now enters at its full 3.0 beside the pearl.
  ComputeTwoCoatReflectance(GroupedFormula{{abs, full, 1}, {}, {pearl, pearl_amounts, 1}, {}}, expected, base, 0);
  ExpectEqualInRange(with_pearl, expected);
}

TEST_F(SlotModelsTest, FlopAdjustersReshapeTheBaseAbout33Degrees) {
  const int a1 = Adjuster(26, 1.0), a2 = Adjuster(27, -0.5);
  const core::AngleSpectra substrate = testing::Filled(0.5);
  Slots base_only;
  base_only.Add(kAluminium, 5.0, 0, 1).Add(kBlue, 1.0, 0, 0);
  const core::AngleSpectra p = MultiLayer(base_only, substrate);
  Slots s = base_only;
  // The adjusters total T = 1 + 3 = 4, which gives the weights 1/4 and 3/4.
  s.Add(a1, 1.0, 1, 3).Add(a2, 3.0, 1, 3).Add(kRed, 2.0, 1, 0);
  const core::AngleSpectra r = MultiLayer(s, substrate);
  // Both curves at T = 4, weighted 0.25 and 0.75; the 33-degree value between 25 and 45 degrees.
  core::AngleSpectra o1, o2, c1, c2;
  // Both curves are read at the total of 4, not at the adjuster's own amount of 1 or 3.
  FlopControlOffsetCurves(o1, a1, 4.0), FlopControlOffsetCurves(o2, a2, 4.0);
  FlopCoefficientCurves(c1, a1, 4.0), FlopCoefficientCurves(c2, a2, 4.0);
  const double al = core::AspecularAngle(1), ah = core::AspecularAngle(2);
  for (int b = 0; b < 31; b += 6) {
    // Linear interpolation in angle: with 25 and 45 degrees the fraction is 8 / 20 = 0.4, so
    // values of 0.5 and 0.3 would give a pivot of 0.42.
    const double v = p[1][b] + (p[2][b] - p[1][b]) / (ah - al) * (33.0 - al);
    for (int h = 0; h < 5; ++h) {
      const double f = 0.25 * c1[h][b] + 0.75 * c2[h][b], a = 0.25 * o1[h][b] + 0.75 * o2[h][b];
      // The base's distance from the pivot v is multiplied by f, then v is put back and the offset
      // a added. A factor of 1 and an offset of 0 would return the base unchanged.
      EXPECT_NEAR(r[h][b], (p[h][b] - v) * f + v + a, 1e-12) << h << "," << b;
    }
  }
  // The other top-layer colorants do not change the result; an adjuster of amount 0 is ignored.
  Slots s2 = base_only;
  s2.Add(a1, 1.0, 1, 3).Add(a2, 3.0, 1, 3).Add(kYellow, 6.0, 1, 0);
  ExpectEqualInRange(MultiLayer(s2, substrate), r);
  Slots zero = base_only;
  // With its amount at 0 the adjuster no longer replaces the ordinary top layer, so the red counts
  // again and the result is that of a plain top.
  zero.Add(a1, 0.0, 1, 3).Add(kRed, 2.0, 1, 0);
  Slots plain_top = base_only;
  plain_top.Add(kRed, 2.0, 1, 0);
  ExpectEqualInRange(MultiLayer(zero, substrate), MultiLayer(plain_top, substrate));
}

// The geometries become 40, 55, 70, 85 and 100 degrees, so index 0 is nearest to 33 and p[0]
// serves as the pivot. A single adjuster has weight 1 and is read at its own amount of 2.
TEST_F(SlotModelsTest, WithoutAPairBracketing33DegreesTheNearestGeometryStandsIn) {
  const int a1 = Adjuster(26, 1.0);
  for (int g = 0; g < 5; ++g) testing::SetGeometry(g, 40.0 + 15.0 * g);  // every angle above 33
  const core::AngleSpectra substrate = testing::Filled(0.5);
  Slots base_only;
  base_only.Add(kAluminium, 5.0, 0, 1);
  const core::AngleSpectra p = MultiLayer(base_only, substrate);
  Slots s = base_only;
  s.Add(a1, 2.0, 1, 3);
  const core::AngleSpectra r = MultiLayer(s, substrate);
  core::AngleSpectra o, c;
  FlopControlOffsetCurves(o, a1, 2.0), FlopCoefficientCurves(c, a1, 2.0);
  for (int h = 0; h < 5; ++h) EXPECT_NEAR(r[h][4], (p[h][4] - p[0][4]) * c[h][4] + p[0][4] + o[h][4], 1e-12);
}

TEST_F(SlotModelsTest, FifteenSlotsOfOneLayerAndClassFormOneGroup) {
  Slots s;
  // Odd slots repeat blue and even ones take ids 10, 12 up to 24, so the group fills all 15 places
  // and contains duplicates.
  for (int i = 0; i < 15; ++i) s.Add(i % 2 ? kBlue : 10 + i, 0.5 + 0.1 * i, 0, 0);
  std::int32_t ids[15];
  // The slot ids are 16 bits wide while the layer computation takes 32-bit ids, hence the copy by
  // element.
  for (int i = 0; i < 15; ++i) ids[i] = s.ids[i];
  const core::AngleSpectra substrate = testing::Filled(0.5);
  ExpectEqualInRange(MultiLayer(s, substrate), Layer(ids, s.amounts, 15, nullptr, nullptr, 0, substrate));
}

TEST_F(SlotModelsTest, CandyLayout) {
  Formula f;
  for (int i = 0; i < 6; ++i) f.abs_ids[i] = 10 + i, f.abs_amounts[i] = 1.0 + i;
  f.met_ids[0] = kAluminium, f.met_amounts[0] = 3.0;
  // Pearl entry 0 and flop entry 1 stay unset, which shows that gaps in the groups take up no
  // slot.
  f.prl_ids[1] = kPearlId, f.prl_amounts[1] = 1.0;
  f.flop_ids[0] = kFlop, f.flop_amounts[0] = 1.0;
  f.flop_ids[2] = kWhite, f.flop_amounts[2] = 0.5;
  std::int16_t ids[15];
  double amounts[15];
  std::uint8_t layers[15], classes[15];
  CandySlots(f.Groups(), ids, amounts, layers, classes);
  // The base comes first: absorption entries 0 to 3, metallic, pearl and flop entry 0. Absorption
  // entries 4 and 5 and flop entry 2 follow as the top, and -1 closes the list.
  const int expected_ids[11] = {10, 11, 12, 13, kAluminium, kPearlId, kFlop, 14, 15, kWhite, -1};
  const int expected_layers[10] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
  const int expected_classes[10] = {0, 0, 0, 0, 1, 2, 3, 0, 0, 3};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(ids[i], expected_ids[i]) << i;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(layers[i], expected_layers[i]);
    EXPECT_EQ(classes[i], expected_classes[i]);
  }
  // The candy model is the slot model of that layout.
  core::AngleSpectra candy{}, slots{};
  SimulateCandyReflectance(f.Groups(), candy, testing::Filled(0.5));
  SimulateSlotsReflectance(ids, amounts, layers, classes, slots, testing::Filled(0.5));
  ExpectEqualInRange(candy, slots);
}

class FlopControlValueTest : public testing::OpticsTest {
 protected:
  static constexpr int kId = 25;
  void SetUp() override {
    // The fixture's set-up runs first so that the levels written below are the ones left in the
    // tables.
    OpticsTest::SetUp();
    // Concentrations 0, 2, 4 and 8 carry the values 40, 30, 20 and 10; the zeros behind them fill
    // the remaining places.
    const double conc[7] = {0, 2, 4, 8, 0, 0, 0}, values[7] = {40, 30, 20, 10, 0, 0, 0};
    for (int l = 0; l < 7; ++l) core::FfStepConc[kId][l] = conc[l], core::FfStepG[kId][l] = values[l];
  }
  static double Value(std::initializer_list<std::pair<int, double>> top, int layer = 1) {
    Slots s;
    for (const auto& [id, amount] : top) s.Add(id, amount, layer, 3);
    return FlopControlFactorOfSlots(s.ids, s.amounts, s.layers, s.classes);
  }
};

TEST_F(FlopControlValueTest, WorkedValues) {
  // Between levels the value is linear: 3 lies halfway between 2 and 4, so the result is halfway
  // between 30 and 20.
  EXPECT_NEAR(Value({{kId, 3.0}}), 25.0, 1e-12);
  EXPECT_NEAR(Value({{kId, 8.0}}), 10.0, 1e-12);
  // Beyond the top level of 8 the value drops from 10 to 0.5 at 100 percent, but not along a
  // straight line, which would give about 8.76 at 20.
  EXPECT_NEAR(Value({{kId, 20.0}}), 7.065, 5e-4);
  EXPECT_NEAR(Value({{kId, 100.0}}), 0.5, 1e-12);
  EXPECT_EQ(Value({}), 0.0);
  EXPECT_EQ(Value({{kId, 3.0}}, 0), 0.0);  // the base layer takes no part
}

// The first case works out as 5 + 7.5 = 12.5. With all amounts at 0 there is no total to weight
// by, so a plain mean is taken instead of dividing by zero.
TEST_F(FlopControlValueTest, SeveralColorantsAndTheirAbsence) {
  // Both read at T = 4, weighted 0.25 and 0.75; the fixture's kFlop has levels 0, 1, 2, 4, 8.
  EXPECT_NEAR(Value({{kId, 1.0}, {kFlop, 3.0}}), 0.25 * 20.0 + 0.75 * 10.0, 1e-12);
  // All amounts 0: the plain mean of the values at concentration 0.
  EXPECT_NEAR(Value({{kId, 0.0}, {kFlop, 0.0}}), 40.0, 1e-12);
  // A colorant without flop-control data neither counts nor adds to T.
  EXPECT_NEAR(Value({{kId, 3.0}, {kWhite, 50.0}}), 25.0, 1e-12);
  // A top level at 100 percent has no fall beyond it.
  core::FfStepConc[kId][3] = 100.0;
  EXPECT_NEAR(Value({{kId, 100.0}}), 10.0, 1e-12);
}

TEST_F(FlopControlValueTest, GroupedFormulaByCoatType) {
  Formula f;
  f.flop_ids[0] = kFlop, f.flop_amounts[0] = 3.0;
  f.flop_ids[1] = kId, f.flop_amounts[1] = 3.0;
  f.flop_ids[2] = kId, f.flop_amounts[2] = 5.0;
  // The function receives only the formula, so the coat type has to be set in the work record
  // before the call.
  auto value = [&](int coat) {
    core::WorkTable[0].CoatType = coat;
    return FlopControlFactor(f.Groups());
  };
  // For coat type 4 flop entries 1 and 2 count: T = 3 + 5 = 8 and both read 10. For type 6 only
  // entry 2 is left, and T = 5 gives 17.5.
  EXPECT_NEAR(value(4), Value({{kId, 3.0}, {kId, 5.0}}), 1e-12);  // flop control 1 lies in the base
  EXPECT_NEAR(value(6), Value({{kId, 5.0}}), 1e-12);              // only flop control 3 is on top
  EXPECT_EQ(value(0), 0.0);
}

class DispatchTest : public testing::OpticsTest {
 protected:
  // Takes the coat type, and with it the model, from the current work's record; ByCode below
  // passes the type as an argument instead.
  static core::AngleSpectra ByWork(const Formula& f) {
    core::AngleSpectra r = testing::Filled(-1.0);
    SimulateFormulaReflectance(f.Groups(), r, testing::Filled(0.5));
    return r;
  }
  static core::AngleSpectra ByCode(const Formula& f, int coat) {
    core::AngleSpectra r = testing::Filled(-1.0);
    SimulateReflectanceByCoatType(f.Groups(), r, testing::Filled(0.5), coat);
    return r;
  }
};

TEST_F(DispatchTest, CoatTypesChooseTheirModels) {
  const Formula f = ThreeCoat();
  core::AngleSpectra expected{};
  SimulateTwoCoatReflectance(f.Groups(), expected, testing::Filled(0.5), 0);
  for (int coat : {0, 1, 2}) {
    core::WorkTable[0].CoatType = coat;
    ExpectEqualInRange(ByWork(f), expected);
  }
  core::WorkTable[0].CoatType = 3;
  const core::AngleSpectra solid = ByWork(f);
  ExpectEqualInRange(solid, ByCode(f, 3));
  // Makes sure the two models differ for this formula; otherwise the matches around it could not
  // tell which one was chosen.
  EXPECT_NE(solid[2][2], expected[2][2]);
  for (int dual : {1, 2}) {
    core::WorkTable[0].DualCondition = static_cast<std::int16_t>(dual);
    ExpectEqualInRange(ByWork(f), expected);  // a solid colour with a dual condition: two-coat
    // The reference is computed inside the loop because the solid model itself depends on the dual
    // condition, which has to be the same for both sides.
    ExpectEqualInRange(ByCode(f, 3), [&] {
      // the coat-type entry ignores the dual condition (whose transparent solid model then applies)
      core::AngleSpectra r{};
      SimulateSolidReflectance(f.Groups(), r, testing::Filled(0.5));
      return r;
    }());
  }
  // The dual condition is cleared so that it does not carry over into the three-coat cases.
  core::WorkTable[0].DualCondition = 0;
  for (int variant : {0, 1}) {
    // Coat type 4 selects variant 0, the top over the base coat, and type 5 selects variant 1, the
    // top directly over the substrate.
    core::WorkTable[0].CoatType = 4 + variant;
    core::AngleSpectra three{};
    SimulateThreeCoatReflectance(f.Groups(), three, testing::Filled(0.5), variant);
    ExpectEqualInRange(ByWork(f), three);
  }
  // For a coat type without a model both entry points leave the output as the caller passed it,
  // here still -1.
  for (int coat : {108, 109, 200, -1}) {
    core::WorkTable[0].CoatType = coat;
    EXPECT_EQ(ByWork(f)[0][0], -1.0);
    EXPECT_EQ(ByCode(f, coat)[0][0], -1.0);
  }
  core::CurrentWork = 500;  // a work outside the table predicts nothing
  EXPECT_EQ(ByWork(f)[0][0], -1.0);
}

}  // namespace
}  // namespace engine
