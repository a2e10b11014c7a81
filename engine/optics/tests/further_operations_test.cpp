// Operations that no model calls but that are complete: the remaining solvers and film
// variants, the geometry path factors and the further curve schemes.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/optics/concentration_curves.h"
#include "engine/optics/curve_by_mode.h"
#include "engine/optics/effect_layer_curves.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/layer_solvers.h"
#include "engine/optics/level_curves.h"
#include "engine/optics/tests/optics_fixture.h"

namespace engine {
namespace {

using testing::OpticsTest;

class FurtherOperationsTest : public OpticsTest {};

TEST_F(FurtherOperationsTest, AFailedSolveLeavesNoFilmNotTheLastBand) {
  double sx = 0.7, kx = 0.3;
  // e >= 0.01: readings that no film over these backgrounds gives.
  EXPECT_EQ(KubelkaMunkLayerConstantsFromTwoBackgrounds(0.6, 0.1, 0.2, 0.9, &sx, &kx), -1);
  EXPECT_EQ(sx, 0.0);
  EXPECT_EQ(kx, 0.0);
  sx = 0.7, kx = 0.3;
  EXPECT_EQ(KubelkaMunkLayerConstantsStrict(0.5, 0.5, 0.9, 0.1, &sx, &kx), -1);  // equal readings: no rule here
  EXPECT_EQ(sx, 0.0);
  double r = -1.0;
  EXPECT_EQ(RInfinityOrHidingFraction(0.5, 0.2, 0.9, 0.05, &r, nullptr, 0), 0);
  double expected = 0.0;
  RInfinityFromTwoBackgroundsStrict(0.5, 0.2, 0.9, 0.05, &expected);
  EXPECT_EQ(r, expected);
}

TEST_F(FurtherOperationsTest, FilmsPerBandAndPerGeometry) {
  testing::ResetAll();
  testing::SetInstrument(3);
  double s[31], k[31], x[31], out[31], bg[31];
  for (int b = 0; b < 31; ++b) s[b] = 1.0 + 0.1 * b, k[b] = 0.2, x[b] = 0.5, bg[b] = 0.6, out[b] = -1.0;
  k[4] = 0.0;
  core::MeasureConditions.BandCount = 10;
  LayerReflectanceOverBackgroundBands(s, k, x, out, bg);
  EXPECT_EQ(out[4], 0.6);
  EXPECT_EQ(out[10], -1.0);
  // The band form has the plain amount in the exponent: the exponent variant with both exponents 1.
  EXPECT_NEAR(out[0], LayerReflectanceOverBackgroundExp(s[0], k[0], x[0], bg[0], 1.0, 1.0), 1e-15);
  double sg[10] = {1, 1, 1}, kg[10] = {0.2, 0.2, 0.2}, xg[10] = {1, 1, 1}, bgg[10] = {0.5, 0.5, 0.5}, og[10] = {};
  EXPECT_EQ(KubelkaMunkLayerOverGeometries(sg, kg, xg, bgg, og), 0);
  EXPECT_NEAR(og[2], KubelkaMunkLayerReflectance(1.0, 0.2, 0.5), 1e-15);
  kg[1] = 0.0;
  EXPECT_EQ(KubelkaMunkLayerOverGeometries(sg, kg, xg, bgg, og), -1);
  EXPECT_EQ(og[2], 0.5);  // every background copied
}

TEST_F(FurtherOperationsTest, GeometryPathFactors) {
  testing::SetGeometry(0, 15.0);  // illumination -45, detection 30
  ComputeGeometryPathFactors();
  EXPECT_NEAR(GeometryPathFactorTables[kPathAngleFromSpecular][0], 15.0, 1e-5);
  EXPECT_EQ(GeometryPathFactorTables[kPathIncidenceAngle][0], 45.0);  // folded to the positive side
  EXPECT_NEAR(GeometryPathFactorTables[kPathAzimuthDifference][0], 0.0, 1e-12);
  EXPECT_NEAR(GeometryPathFactorTables[kPathDetectionAngle][0], 30.0, 1e-5);
  const double fi = 1.0 / std::cos(45.0 * 3.1415926 / 180.0), fd = 1.0 / std::cos(30.0 * 3.1415926 / 180.0);
  EXPECT_NEAR(GeometryPathFactorTables[kPathMeanFactor][0], (fi + fd) / (fi + 1.0), 1e-6);
}

TEST_F(FurtherOperationsTest, FurtherConcentrationSchemes) {
  const int id = testing::kBlue;
  for (int l = 0; l < 3; ++l)
    for (int g = 0; g < 10; ++g) {
      AbsorptionScatterTable[id][l][g].fill(1.0 + l);
      AbsorptionAbsorbTable[id][l][g].fill(0.5 * (1 + l));
    }
  core::Spectrum31 s{}, k{};
  // By levels: linear between the levels (2, 5, 10), flat beyond, times c / 100.
  ColorantCurvesByLevels(s, k, id, 0, 3.5, 0);
  EXPECT_NEAR(s[0], 1.5 * 0.035, 1e-15);
  ColorantCurvesByLevels(s, k, id, 0, 50.0, 0);
  EXPECT_NEAR(s[0], 3.0 * 0.5, 1e-15);
  // Level blend: x between levels 0 and 1, compressed above level 1's share.
  ColorantCurvesLevelBlend(s, k, id, 0, 5.0);
  EXPECT_NEAR(s[0], 0.05 * 2.0 + 0.95 * 1.0, 1e-15);
  // The clear-layer mixture of mode 2.
  ClearLayerScatterTable[0].fill(0.2);
  ClearLayerMixCurves(s, k, id, 0, 40.0, 0.0, 2);
  EXPECT_NEAR(s[0], 0.4 * 1.0 + 0.6 * 0.2, 1e-15);
  // Flop control by geometry: from geometry 5 on the concentration is taken as it is.
  testing::SetInstrument(7);
  for (int g = 0; g < 10; ++g) FlopControlScatterTable[testing::kFlop][0][g].fill(2.0);
  FlopControlCurvesByGeometry(s, k, testing::kFlop, 6, 30.0);
  EXPECT_NEAR(s[0], 0.3 * 2.0, 1e-15);
  FlopControlCurvesByGeometry(s, k, testing::kFlop, 0, 2.0);  // at level 0's concentration
  EXPECT_NEAR(s[0], 0.02 * 2.0, 1e-15);
  // The smooth variant equals the first scheme up to the top level.
  core::Spectrum31 s1{}, k1{};
  ColorantCurvesAtConcentrationSmooth(s, k, id, 1, 3.0, 0);
  ColorantCurvesAtConcentrationUnscaled(s1, k1, id, 1, 3.0, 0);
  EXPECT_NEAR(s[9], s1[9], 1e-12);
}

TEST_F(FurtherOperationsTest, FurtherLevelSchemes) {
  const int id = 44;
  core::ClLevelConc[id][0] = 10, core::ClLevelConc[id][1] = 20, core::ClLevelConc[id][2] = 40;
  for (int g = 0; g < 10; ++g) {
    AbsorptionRInfinityTable[id][0][g].fill(0.5), AbsorptionRInfinityTable[id][1][g].fill(0.4);
    AbsorptionRInfinityTable[id][2][g].fill(0.3);
    AbsorptionDensityTable[id][0][g].fill(0.2), AbsorptionDensityTable[id][1][g].fill(0.4);
    AbsorptionDensityTable[id][2][g].fill(0.8);
  }
  core::Spectrum31 v{};
  ColorantConstantCurveLinear(v, id, 0, 60.0, 0);
  EXPECT_NEAR(v[0], 0.3 - 0.1 / 20.0 * 20.0, 1e-15);
  ColorantAbsorbanceCurveLinear(v, id, 0, 1000.0, 0);
  EXPECT_EQ(v[0], 15.0);
  EXPECT_NEAR(ColorantAbsorbanceAtBandPowerLaw(id, 0, 0, 30.0, 0), 0.4 * 1.5, 1e-12);
  // The quadratic R-infinity rises again above the top level.
  EXPECT_GT(ColorantConstantAtBandQuadratic(id, 0, 0, 80.0, 0), 0.3);
}

TEST_F(FurtherOperationsTest, CurvePairCompressionAndAttenuation) {
  core::Spectrum31 first, second;
  first.fill(0.4), second.fill(28.0);
  CompressCurvePair(first, second, 0);
  EXPECT_NEAR(second[0], 7.0 * std::pow(4.0, 0.5), 1e-12);
  EXPECT_NEAR(first[0], 0.1 * std::pow(4.0, 1.1), 1e-12);
  first.fill(0.4);
  CompressCurvePair(first, second, 9);  // another selector changes nothing
  EXPECT_EQ(first[0], 0.4);
  // Attenuation toward the reference curve: a value of 0 keeps the curve.
  core::AngleSpectra curve = testing::Filled(0.5), value = testing::Filled(0.0);
  AttenuationReference = testing::Filled(0.2);
  AttenuateTowardReference(curve, value);
  EXPECT_EQ(curve[0][0], 0.5);
  value = testing::Filled(0.1);
  AttenuateTowardReference(curve, value);
  EXPECT_LT(curve[0][0], 0.5);
  EXPECT_GT(curve[0][0], 0.2);
  EXPECT_EQ(curve[5][0], 0.5);  // geometries beyond the fifth have no constants: unchanged
  AttenuationReference = testing::Filled(0.0);
}

TEST_F(FurtherOperationsTest, PearlLayerUsesItsPanelRatios) {
  // A ratio of 1.1 over white at every level, and one of exactly 0 over black (counted as 1).
  for (int side = 0; side < 2; ++side)
    for (int l = 0; l < 3; ++l)
      for (int g = 0; g < 10; ++g) PearlPanelRatioTables[side][testing::kPearlId][l][g].fill(side == 0 ? 1.1 : 0.0);
  core::AngleSpectra over{}, w{}, k{};
  PearlLayerReflectance(testing::kPearlId, 5.0, over, w, k, testing::Filled(0.5));
  core::Spectrum31 film{}, density{};
  ColorantQuadraticFit(film, testing::kPearlId, 2, 5.0, 1);
  ColorantConcentrationCurve(density, testing::kPearlId, 2, 5.0, 1);
  for (int b : {0, 15, 30}) {
    const double t = std::pow(10.0, -density[b]);
    EXPECT_NEAR(w[2][b], ((1.0 - t) * film[b] + t * core::ReferencePanelSpectraW[2][b]) * 1.1, 1e-12);
    EXPECT_NEAR(k[2][b], (1.0 - t) * film[b] + t * core::ReferencePanelSpectraB[2][b], 1e-12);
  }
}

}  // namespace
}  // namespace engine
