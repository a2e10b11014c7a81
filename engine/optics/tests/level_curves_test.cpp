#include "engine/optics/level_curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/optics/coefficient_curves.h"
#include "engine/optics/concentration_curves.h"
#include "engine/optics/tests/optics_fixture.h"

namespace engine {
namespace {

using testing::OpticsTest;

// One colorant slot with chosen level values at every geometry and band.
class LevelCurvesTest : public OpticsTest {
 protected:
  static constexpr int kId = 40;
  static void SetLevels(core::AngleSpectra* table, double y0, double y1, double y2) {
    for (int g = 0; g < 10; ++g) {
      table[0][g].fill(y0);
      table[1][g].fill(y1);
      table[2][g].fill(y2);
    }
  }
};

TEST_F(LevelCurvesTest, EffectDensityIsPiecewiseLinearAndProportionalBelowTheFirstLevel) {
  core::EmLevelConc[kId][0] = 2, core::EmLevelConc[kId][1] = 5, core::EmLevelConc[kId][2] = 10;
  SetLevels(MetallicDensityTable[kId], 0.3, 0.6, 0.9);
  core::Spectrum31 d{};
  const double expected[][2] = {{2, 0.3}, {5, 0.6}, {10, 0.9}, {1, 0.15}, {20, 1.5}, {7.5, 0.75}};
  for (const auto& e : expected) {
    ColorantConcentrationCurve(d, kId, 1, e[0], 0);
    EXPECT_NEAR(d[0], e[1], 1e-12) << e[0];
    EXPECT_NEAR(d[30], e[1], 1e-12);
  }
  // Pearl: always the level-0 density times c / L0.
  core::EpLevelConc[kId][0] = 4, core::EpLevelConc[kId][1] = 8, core::EpLevelConc[kId][2] = 16;
  SetLevels(PearlDensityTable[kId], 0.2, 99.0, 99.0);
  for (double c : {1.0, 4.0, 6.0, 30.0}) {
    ColorantConcentrationCurve(d, kId, 0, c, 1);
    EXPECT_NEAR(d[5], 0.2 * c / 4.0, 1e-12);
  }
}

TEST_F(LevelCurvesTest, RInfinitySchemes) {
  SetLevels(AbsorptionRInfinityTable[kId], 0.5, 0.4, 0.3);
  core::ClLevelConc[kId][0] = 10, core::ClLevelConc[kId][1] = 30, core::ClLevelConc[kId][2] = 60;
  // Three levels: through every level, flat from the top level, c limited to 100.
  EXPECT_NEAR(ColorantConstantAtBand(kId, 0, 0, 10, 0), 0.5, 1e-12);
  EXPECT_NEAR(ColorantConstantAtBand(kId, 0, 0, 30, 0), 0.4, 1e-12);
  EXPECT_NEAR(ColorantConstantAtBand(kId, 0, 0, 60, 0), 0.3, 1e-12);
  EXPECT_EQ(ColorantConstantAtBand(kId, 0, 0, 80, 0), 0.3);
  EXPECT_EQ(ColorantConstantAtBand(kId, 0, 0, 150, 0), ColorantConstantAtBand(kId, 0, 0, 100, 0));
  // Two levels, selector 0: the shrunken values, symmetric about L1.
  core::ClLevelConc[kId][2] = 0;
  const double m = 0.45, a = 0.2 * 0.5 + 0.8 * m, b = 0.2 * 0.4 + 0.8 * m;
  EXPECT_NEAR(ColorantConstantAtBand(kId, 0, 0, 10, 0), a, 1e-12);
  EXPECT_NEAR(ColorantConstantAtBand(kId, 0, 0, 30, 0), b, 1e-12);
  EXPECT_NEAR(ColorantConstantAtBand(kId, 0, 0, 50, 0), a, 1e-12);
  // One level or none: y0 whatever c.
  core::ClLevelConc[kId][1] = 0;
  EXPECT_EQ(ColorantConstantAtBand(kId, 0, 0, 77, 0), 0.5);
  core::ClLevelConc[kId][0] = 0;
  EXPECT_EQ(ColorantConstantAtBand(kId, 0, 0, 3, 0), 0.5);
  // Two levels, selector 1: piecewise linear and flat outside.
  SetLevels(FlopControlRInfinityTable[kId], 0.8, 0.6, 0.0);
  core::FfLevelConc[kId][0] = 2, core::FfLevelConc[kId][1] = 4;
  EXPECT_EQ(ColorantConstantAtBand(kId, 3, 7, 1, 1), 0.8);
  EXPECT_NEAR(ColorantConstantAtBand(kId, 3, 7, 3, 1), 0.7, 1e-12);
  EXPECT_EQ(ColorantConstantAtBand(kId, 3, 7, 9, 1), 0.6);
}

TEST_F(LevelCurvesTest, DensitySchemes) {
  SetLevels(AbsorptionDensityTable[kId], 10.0, 0.0, 0.0);
  // No level: level 0 taken as 100 percent; one level: proportional, limited to 15.
  EXPECT_NEAR(ColorantAbsorbanceAtBand(kId, 0, 0, 50, 0), 5.0, 1e-12);
  core::ClLevelConc[kId][0] = 10;
  EXPECT_NEAR(ColorantAbsorbanceAtBand(kId, 0, 0, 5, 0), 5.0, 1e-12);
  EXPECT_EQ(ColorantAbsorbanceAtBand(kId, 0, 0, 20, 0), 15.0);
  // Three levels on one power law: the law is reproduced below, between and above.
  core::ClLevelConc[kId][1] = 20, core::ClLevelConc[kId][2] = 40;
  SetLevels(AbsorptionDensityTable[kId], 0.2, 0.2 * std::pow(2.0, 0.8), 0.2 * std::pow(4.0, 0.8));
  for (double c : {4.0, 10.0, 15.0, 20.0, 30.0, 60.0})
    EXPECT_NEAR(ColorantAbsorbanceAtBand(kId, 0, 0, c, 0), 0.2 * std::pow(c / 10.0, 0.8), 1e-12) << c;
  // Falling densities between levels 0 and 1 switch to the lines below L1 only.
  SetLevels(AbsorptionDensityTable[kId], 0.5, 0.4, 0.8);
  EXPECT_NEAR(ColorantAbsorbanceAtBand(kId, 0, 0, 5, 0), 0.25, 1e-12);
  EXPECT_NEAR(ColorantAbsorbanceAtBand(kId, 0, 0, 15, 0), 0.45, 1e-12);
  EXPECT_NEAR(ColorantAbsorbanceAtBand(kId, 0, 0, 30, 0), 0.4 * std::pow(1.5, 1.0), 1e-12);
  // Zero densities have no power law and give 0, not a non-number.
  SetLevels(AbsorptionDensityTable[kId], 0.0, 0.0, 0.0);
  core::ClLevelConc[kId][2] = 0;
  EXPECT_EQ(ColorantAbsorbanceAtBand(kId, 0, 0, 15, 0), 0.0);
}

TEST_F(LevelCurvesTest, QuadraticFitThroughTheLevels) {
  core::EmLevelConc[kId][0] = 2, core::EmLevelConc[kId][1] = 5, core::EmLevelConc[kId][2] = 10;
  SetLevels(MetallicFilmReflectanceTable[kId], 0.2, 0.5, 0.6);
  core::Spectrum31 f{};
  for (const auto& e : {std::pair{2.0, 0.2}, std::pair{5.0, 0.5}, std::pair{10.0, 0.6}}) {
    ColorantQuadraticFit(f, kId, 0, e.first, 0);
    EXPECT_NEAR(f[3], e.second, 1e-12);
  }
  // The line through levels 0 and 1 has a negative intercept: proportional below L0.
  ColorantQuadraticFit(f, kId, 0, 1.0, 0);
  EXPECT_NEAR(f[3], 0.1, 1e-12);
  ColorantQuadraticFit(f, kId, 0, 0.001, 0);
  EXPECT_EQ(f[3], 0.001);
  // Above L2 the parabola is followed without limit (it falls again).
  ColorantQuadraticFit(f, kId, 0, 20.0, 0);
  EXPECT_LT(f[3], 0.5);
}

TEST_F(LevelCurvesTest, ShorterBandCountsLeaveTheRestOfTheCurve) {
  core::MeasureConditions.BandCount = 16;
  core::EmLevelConc[kId][0] = 2, core::EmLevelConc[kId][1] = 5, core::EmLevelConc[kId][2] = 10;
  core::Spectrum31 d;
  d.fill(-7.0);
  ColorantConcentrationCurve(d, kId, 0, 3.0, 0);
  EXPECT_EQ(d[15], 0.0);
  EXPECT_EQ(d[16], -7.0);
  EXPECT_EQ(d[30], -7.0);
  core::MeasureConditions.BandCount = 99;  // never more than the 31 of a curve
  core::Spectrum31 s{}, k{};
  ColorantCurvesAtConcentration(s, k, testing::kBlue, 0, 3.0, 0);
  EXPECT_GT(s[30], 0.0);
}

class KubelkaCurvesTest : public OpticsTest {};

TEST_F(KubelkaCurvesTest, FlopControlCurvesAreAQuarterOfTheUnscaledOnes) {
  core::Spectrum31 s{}, k{}, su{}, ku{};
  for (double c : {1.0, 5.0, 30.0}) {
    ColorantCurvesAtConcentration(s, k, testing::kFlop, 2, c, 1);
    ColorantCurvesAtConcentrationUnscaled(su, ku, testing::kFlop, 2, c, 1);
    for (int b = 0; b < 31; ++b) {
      EXPECT_EQ(s[b], 0.25 * su[b]);
      EXPECT_EQ(k[b], 0.25 * ku[b]);
    }
  }
  ColorantCurvesAtConcentration(s, k, testing::kBlue, 2, 5.0, 0);
  ColorantCurvesAtConcentrationUnscaled(su, ku, testing::kBlue, 2, 5.0, 0);
  EXPECT_EQ(s, su);
}

TEST_F(KubelkaCurvesTest, KubelkaStepReproducesTheFilmOverWhite) {
  // S·X and K·X at a level put back over the white substrate give (1 - t) R∞ + t Gw.
  core::Spectrum31 s{}, k{};
  ColorantCurvesAtConcentration(s, k, testing::kRed, 1, 5.0, 0);
  for (int b : {0, 12, 30}) {
    const double r = AbsorptionRInfinityTable[testing::kRed][1][1][b];
    const double t = std::pow(0.1, AbsorptionDensityTable[testing::kRed][1][1][b]);
    const double gw = core::StdSubstrateSpectraW[1][b];
    const double x = k[b] / s[b];
    EXPECT_NEAR(1.0 + x - std::sqrt(x * x + 2.0 * x), r, 1e-12);
    const double ri = r, e = std::exp(s[b] * (1.0 / ri - ri)), a = e * (1.0 / ri - gw);
    EXPECT_NEAR(((ri - gw) / ri - a * ri) / (ri - gw - a), (1.0 - t) * r + t * gw, 1e-12);
  }
}

// The Kubelka step of a band from the public single-band R-infinity and density.
double StepScatter(int id, int g, int b, double c) {
  const double r = ColorantConstantAtBand(id, g, b, c, 0);
  const double t = std::pow(0.1, ColorantAbsorbanceAtBand(id, g, b, c, 0));
  const double gw = core::StdSubstrateSpectraW[g][b];
  const double rw = (1.0 - t) * r + t * gw;
  return std::log((r - gw) * (1.0 / r - rw) / ((r - rw) * (1.0 / r - gw))) / (1.0 / r - r);
}

TEST_F(KubelkaCurvesTest, CompressionAboveTheTopLevel) {
  const int id = testing::kBlue;  // levels 2, 5 and 10 percent
  core::Spectrum31 s_top{}, k_top{}, s{}, k{};
  ColorantCurvesAtConcentration(s_top, k_top, id, 2, 10.0, 0);
  ColorantCurvesAtConcentration(s, k, id, 2, 30.0, 0);
  for (int b : {1, 15, 29}) {
    EXPECT_NEAR(s_top[b], StepScatter(id, 2, b, 10.0), 1e-12);
    const double q = StepScatter(id, 2, b, 30.0) / s_top[b];
    EXPECT_GT(q, 1.0);
    EXPECT_NEAR(s[b], s_top[b] * std::pow(q, 0.4), 1e-12);
  }
  // Without any level the top level is 100 percent: nothing below it is compressed.
  const int bare = 43;
  for (int l = 0; l < 3; ++l) {
    AbsorptionRInfinityTable[bare][l][2].fill(0.3);
    AbsorptionDensityTable[bare][l][2].fill(0.4);
  }
  ColorantCurvesAtConcentration(s, k, bare, 2, 90.0, 0);
  EXPECT_NEAR(s[3], StepScatter(bare, 2, 3, 90.0), 1e-12);
}

TEST_F(KubelkaCurvesTest, FirstBandsAreRepairedFromTheirNeighbours) {
  const int id = 42;
  core::ClLevelConc[id][0] = 5;
  for (int g = 0; g < 10; ++g) {
    AbsorptionRInfinityTable[id][0][g].fill(0.3);
    AbsorptionDensityTable[id][0][g].fill(0.2);
    AbsorptionRInfinityTable[id][0][g][0] = 0.0;  // no solution at band 0
  }
  core::Spectrum31 s{}, k{};
  ColorantCurvesAtConcentration(s, k, id, 0, 5.0, 0);
  EXPECT_NE(s[0], 0.0);
  EXPECT_NEAR(s[0], 2.0 * s[1] - s[2], 1e-15);
  EXPECT_NEAR(k[0], 2.0 * k[1] - k[2], 1e-15);
  // Band 1 without solution between two bands with: their mean.
  for (int g = 0; g < 10; ++g) AbsorptionRInfinityTable[id][0][g][0] = 0.3, AbsorptionRInfinityTable[id][0][g][1] = 0.0;
  ColorantCurvesAtConcentration(s, k, id, 0, 5.0, 0);
  EXPECT_NEAR(s[1], (s[0] + s[2]) / 2.0, 1e-15);
  // A flop-control colorant's curves are the quarter of its unscaled ones, repaired bands too.
  core::FfLevelConc[id][0] = 5;
  for (int g = 0; g < 10; ++g) {
    FlopControlRInfinityTable[id][0][g].fill(0.3);
    FlopControlDensityTable[id][0][g].fill(0.2);
    FlopControlRInfinityTable[id][0][g][0] = 0.0;
  }
  core::Spectrum31 us{}, uk{};
  ColorantCurvesAtConcentration(s, k, id, 0, 5.0, 1);
  ColorantCurvesAtConcentrationUnscaled(us, uk, id, 0, 5.0, 1);
  EXPECT_NEAR(us[0], 2.0 * us[1] - us[2], 1e-15);
  for (int b = 0; b < kMaxBands; ++b) {
    EXPECT_EQ(s[b], 0.25 * us[b]) << b;
    EXPECT_EQ(k[b], 0.25 * uk[b]) << b;
  }
}

TEST_F(KubelkaCurvesTest, SolidSeriesInterpolation) {
  const int id = testing::kBlue;
  for (int l = 0; l < 7; ++l) {
    SolidScatterOverWhiteTable[id][l][0].fill(1.0 + l);
    SolidAbsorbOverWhiteTable[id][l][0].fill(10.0 * l);
  }
  core::Spectrum31 s{}, k{};
  // Levels 1..6 at 1, 2, 5, 10, 20, 40 percent: the top level 40 sets the scale.
  SolidSeriesCurvesAt(s, k, id, 0, 40.0, 1);
  EXPECT_EQ(s[0], 6.0);  // at the top level: the level-5 curves
  SolidSeriesCurvesAt(s, k, id, 0, 0.5, 1);
  EXPECT_EQ(s[0], 2.0);  // at or below level 1: the level-1 curves
  SolidSeriesCurvesAt(s, k, id, 0, 3.5, 1);
  EXPECT_NEAR(s[0], 3.5, 1e-12);  // halfway between levels 2 (2 %) and 3 (5 %)
  EXPECT_NEAR(k[0], 25.0, 1e-12);
  s.fill(-1.0);
  SolidSeriesCurvesAt(s, k, id, 0, 3.5, 7);
  EXPECT_EQ(s[0], -1.0);  // an unknown kind leaves the outputs
  for (double& c : core::ClStepShare1[id]) c = 0.0;
  SolidSeriesCurvesAt(s, k, id, 0, 3.5, 1);
  EXPECT_EQ(s[0], 0.0);
}

TEST_F(KubelkaCurvesTest, PearlPowerLawPassesBothMixtureLevels) {
  const int id = testing::kPearlId;
  for (int g = 0; g < 10; ++g) {
    PearlScatterTable[id][0][g].fill(0.4), PearlScatterTable[id][1][g].fill(0.9);
    PearlAbsorbTable[id][0][g].fill(0.1), PearlAbsorbTable[id][1][g].fill(0.0);
  }
  core::Spectrum31 s{}, k{};
  PearlCurvesAtConcentration(s, k, id, 0, 3.0, 1);
  EXPECT_NEAR(s[0], 0.4, 1e-12);
  PearlCurvesAtConcentration(s, k, id, 0, 6.0, 1);
  EXPECT_NEAR(s[0], 0.9, 1e-12);
  EXPECT_EQ(k[0], 0.0);
  EXPECT_LE(ColorantAbsorbanceAtBandTwoLevel(testing::kBlack, 0, 0, 1e6, 0), 15.0);
}

class CoefficientCurvesTest : public OpticsTest {};

TEST_F(CoefficientCurvesTest, TransmissionThroughThePanels) {
  const int id = testing::kAluminium;  // panels at 3 and 6 percent with 0.55 and 0.35
  core::Spectrum31 t{};
  ColorantCoefficientCurves(t, id, 0, 0.0, 0, 0);
  EXPECT_EQ(t[0], 1.0);
  ColorantCoefficientCurves(t, id, 0, 3.0, 0, 0);
  EXPECT_NEAR(t[0], 0.55, 1e-15);
  ColorantCoefficientCurves(t, id, 0, 6.0, 0, 0);
  EXPECT_NEAR(t[0], 0.35, 1e-15);
  const double slope = (0.35 - 0.55) / 3.0;
  ColorantCoefficientCurves(t, id, 0, 16.0, 0, 0);
  EXPECT_NEAR(t[0], 0.35 + 3.0 * slope, 1e-15);
  ColorantCoefficientCurves(t, id, 0, 500.0, 0, 0);
  EXPECT_EQ(t[0], 0.0);
  // Pearl with its second panel at 100 percent or more: flat above it.
  core::EpEbConc[testing::kPearlId][2] = 100.0;
  ColorantCoefficientCurves(t, testing::kPearlId, 0, 140.0, 1, 0);
  EXPECT_EQ(t[0], 0.35);
  // Only the second panel: a nearly flat line, also below it.
  core::EmEbConc[id][0] = 0.0;
  ColorantCoefficientCurves(t, id, 0, 2.0, 0, 0);
  EXPECT_NEAR(t[0], 0.35 + 0.004, 1e-15);
  // Power-law form: through both panels and limited to 0.01..0.99.
  core::EmEbConc[id][0] = 3.0;
  ColorantTransmissionPowerCurve(t, id, 0, 3.0, 0, 0);
  EXPECT_NEAR(t[0], 0.55, 1e-12);
  ColorantTransmissionPowerCurve(t, id, 0, 0.0, 0, 0);
  EXPECT_EQ(t[0], 0.99);
  // Another category selects no tables: only the limits act on what the curve holds.
  t[0] = 1.5, t[1] = -0.5, t[2] = 0.5;
  ColorantTransmissionPowerCurve(t, id, 0, 3.0, 2, 0);
  EXPECT_EQ(t[0], 0.99);
  EXPECT_EQ(t[1], 0.01);
  EXPECT_EQ(t[2], 0.5);
}

}  // namespace
}  // namespace engine
