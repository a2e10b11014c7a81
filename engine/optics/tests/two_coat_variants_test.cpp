// The one-geometry formulation of the two-coat model and the alternative two-coat kernel.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/optics/km_primitives.h"
#include "engine/optics/models/model_support.h"
#include "engine/optics/models/two_coat_at_angle.h"
#include "engine/optics/models/two_coat_variant.h"
#include "engine/optics/tests/optics_fixture.h"

namespace engine {
namespace {

using testing::Formula;

// Checks two two-coat kernels against values rebuilt from reference panels and the film
// primitives: the first fixture predicts a single geometry, the second a whole set of geometries.
// The Predict helpers hand a formula's groups and a substrate to the kernel, which also leaves its
// film constants in the global PredictionLayerTables. Several tests read those tables right after
// a prediction, so the order of the Predict calls matters: a later call can replace what an
// earlier one left.
class AtAngleTest : public testing::OpticsTest {
 protected:
  static core::Spectrum31 Predict(const Formula& f, const core::Spectrum31& substrate, int g) {
    core::Spectrum31 r;
    // A band that the kernel leaves unwritten keeps -1 and so stands out against an expected
    // reflectance.
    r.fill(-1.0);
    ComputeTwoCoatReflectanceAtAngle(f.Groups(), r, substrate, g);
    return r;
  }
  static core::Spectrum31 Flat(double v) {
    core::Spectrum31 s;
    s.fill(v);
    return s;
  }
  // Tests switch a group off by setting its id to -1 while its amount stays, so the id alone has
  // to decide whether a slot counts.
  static Formula Effect() {
    Formula f;
    f.abs_ids[0] = testing::kBlue, f.abs_amounts[0] = 2.0;
    f.met_ids[0] = testing::kAluminium, f.met_amounts[0] = 5.0;
    f.flop_ids[0] = testing::kFlop, f.flop_amounts[0] = 2.0;
    return f;
  }
};

TEST_F(AtAngleTest, WithoutEffectPigmentTheAbsorptionFilmLiesOverTheClearReading) {
  Formula f = Effect();
  f.met_ids[0] = -1;
  f.flop_ids[0] = -1;
  const int g = 2;
  const double bg = 0.5;
  // Has to run before the loop, since it fills the table entries of geometry 2 from which the
  // expected film is built.
  const core::Spectrum31 r = Predict(f, Flat(bg), g);
  for (int b = 0; b < 31; ++b) {
    // Places the background between the B panel (0) and the W panel (1); the clear panel is then
    // read at the same place. With panels of 0.03 and 0.83, for example, a background of 0.5 gives
    // 0.47 / 0.80 = 0.5875.
    const double pos =
        (bg - core::StdSubstrateSpectraB[g][b]) / (core::StdSubstrateSpectraW[g][b] - core::StdSubstrateSpectraB[g][b]);
    const double clear = core::ReferencePanelSpectraB[g][b] +
                         (core::ReferencePanelSpectraW[g][b] - core::ReferencePanelSpectraB[g][b]) * pos;
    // One colorant: the film's constants are the top film's.
    const double film = LayerReflectanceOverBackground(PredictionLayerTables[kRecordTopScatter][g][b],
                                                       PredictionLayerTables[kRecordTopAbsorb][g][b], 1.0, clear);
    EXPECT_NEAR(r[b], film, 1e-12);
    EXPECT_LT(r[b], clear);
  }
  // A flop-control colorant enters the film but brings no factor without effect pigment.
  f.flop_ids[0] = testing::kFlop, f.flop_amounts[0] = 2.0;
  // Rewrites the tables, so the factors checked below belong to the formula with the flop-control
  // colorant.
  const core::Spectrum31 with_flop = Predict(f, Flat(bg), g);
  EXPECT_NE(with_flop[7], r[7]);
  for (int b = 0; b < 31; ++b) EXPECT_EQ(PredictionLayerTables[kRecordFlopFactor][g][b], 1.0);
}

TEST_F(AtAngleTest, FlopFactorIsOneFromTheSixthGeometryOnAndTheSubstrateRule) {
  testing::SetInstrument(7);
  const Formula f = Effect();
  // The result is dropped: the call is made for the factor it leaves in the table, which is read
  // before the next prediction.
  Predict(f, Flat(0.5), 1);
  EXPECT_LT(PredictionLayerTables[kRecordFlopFactor][1][10], 1.0);
  Predict(f, Flat(0.5), 6);
  EXPECT_EQ(PredictionLayerTables[kRecordFlopFactor][6][10], 1.0);
  core::Spectrum31 marker = Flat(0.3);
  // Band 0 alone is zero and the rest stay at 0.3, yet the result must equal the one over the
  // standard W substrate: the first band decides that the whole substrate is replaced.
  marker[0] = 0.0;
  EXPECT_EQ(Predict(f, marker, 3), Predict(f, core::StdSubstrateSpectraW[3], 3));
}

TEST_F(AtAngleTest, SelectedFlopControlColorantUnlessTheCheckDialogIsOpen) {
  const Formula f = Effect();
  const core::Spectrum31 plain = Predict(f, Flat(0.5), 2);
  // Set only after the unselected baseline is taken, because the selection is global state that
  // the next prediction reads.
  core::WorkTable[0].SelectionStates[core::kFlopControl][testing::kFlop] = 3;
  const core::Spectrum31 selected = Predict(f, Flat(0.5), 2);
  const double qw = 0.48 / 0.5, qb = 0.43 / 0.45;  // level 1 over level 0 of the fixture's panels
  // The two ratios, 0.96 and about 0.956, are blended by the substrate's place between the panels:
  // a substrate of 0.03 would give qb, the W panel's own value qw.
  const double pos = (0.5 - 0.03) / (core::StdSubstrateSpectraW[2][0] - 0.03);
  EXPECT_NEAR(selected[0], plain[0] * ((qw - qb) * pos + qb), 1e-12);
  core::PrimaryDataCheckActive = 1;
  EXPECT_EQ(Predict(f, Flat(0.5), 2), plain);
  // A selected colorant without a seven-level reading is neutral.
  core::PrimaryDataCheckActive = 0;
  for (auto& geometry : core::FfStepSpectraW[testing::kFlop][0]) geometry.fill(0.0);
  for (auto& geometry : core::FfStepSpectraB[testing::kFlop][0]) geometry.fill(0.0);
  EXPECT_EQ(Predict(f, Flat(0.5), 2), plain);
}

class VariantTest : public testing::OpticsTest {
 protected:
  static core::AngleSpectra Predict(const Formula& f, const core::AngleSpectra& substrate) {
    core::AngleSpectra r = testing::Filled(-1.0);
    ComputeTwoCoatReflectanceVariant(f.Groups(), r, substrate, 0);
    return r;
  }
};

TEST_F(VariantTest, AbsorptionOnlyLiesOnAFixedUnderlayer) {
  Formula f;
  f.abs_ids[0] = testing::kRed, f.abs_amounts[0] = 3.0;
  const core::AngleSpectra r = Predict(f, testing::Filled(0.6));
  // The underlayer of amount 0.4 and the top film of amount 1 share the same constants
  // here (one colorant at its own amount and at the total).
  for (int g = 0; g < 5; ++g) {
    for (int b = 0; b < 31; b += 10) {
      const double s = PredictionLayerTables[kRecordTopScatter][g][b],
                   k = PredictionLayerTables[kRecordTopAbsorb][g][b];
      // Films are stacked from the bottom: amount 0.4 over the substrate of 0.6, then amount 1
      // over that result. The surface correction comes once, after both, and not between them.
      const double under = LayerReflectanceOverBackground(s, k, 0.4, 0.6);
      EXPECT_NEAR(r[g][b], SaundersonCorrect(LayerReflectanceOverBackground(s, k, 1.0, under), g, 1, 1), 1e-12);
    }
  }
}

TEST_F(VariantTest, EffectFormulaIsPhysicalAndCorrectedOnce) {
  Formula f;
  f.abs_ids[0] = testing::kBlue, f.abs_amounts[0] = 2.0;
  f.met_ids[0] = testing::kAluminium, f.met_amounts[0] = 4.0;
  f.prl_ids[0] = testing::kPearlId, f.prl_amounts[0] = 2.0;
  f.flop_ids[0] = testing::kFlop, f.flop_amounts[0] = 1.0;
  // Deviation data for the mixture with the standard metallic.
  core::ClEbShare1[testing::kBlue][1] = 5.0, core::ClEbShare2[testing::kBlue][1] = 5.0;
  for (auto& row : MetallicMixDeviationOverWhiteTable[testing::kBlue]) row.fill(0.05);
  for (auto& row : MetallicMixDeviationOverBlackTable[testing::kBlue]) row.fill(0.05);
  const core::AngleSpectra r = Predict(f, testing::Filled(0.5));
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) {
      EXPECT_TRUE(std::isfinite(r[g][b]));
      EXPECT_GT(r[g][b], 0.0);
      EXPECT_LT(r[g][b], 1.0);
    }
  // The selected flop-control colorant is left out while the check dialog is open.
  core::WorkTable[0].SelectionStates[core::kFlopControl][testing::kFlop] = 3;
  // The reference r was made before anything was selected, so exact equality shows that the
  // selection has no effect while the dialog flag is set.
  core::PrimaryDataCheckActive = 1;
  EXPECT_EQ(Predict(f, testing::Filled(0.5)), r);
}

}  // namespace
}  // namespace engine
