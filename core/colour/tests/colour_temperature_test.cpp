/*
 * Checks the isotemperature table, the correlated colour temperature searched in it, McCamy's
 * approximation and the coarseness mean. Planckian spectra with a known temperature are generated
 * and fed back through the calculation, and published illuminants give independent targets.
 * Results arrive as a pair, the temperature in kelvin and the distance from the Planckian locus,
 * which tells how meaningful the temperature is. Observer 0 is the 2° observer and 1 the 10° one;
 * others have no table.
 */
#include "core/colour/colour_temperature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/colour/colour_rendering.h"
#include "core/colour/tests/colord_reference.h"

namespace core {
namespace {

std::vector<double> Planckian(double T) {
  std::vector<double> spd(kSpdPoints);
  ReferenceIlluminantSPD(spd.data(), T, kReferencePlanckian);
  return spd;
}

struct CheckRow {
  int observer, row;
  // m is the reciprocal temperature in units of 1e-6 per kelvin, ten times the row number in these
  // rows: row 20 has m = 200, which is 5000 K.
  double m, u, v, t;
};

TEST(IsotemperatureTable, MatchesThePublishedCheckRows) {
  // The rows as printed with the system (six significant digits). Two 10° entries differ
  // from the computation in the last printed digit: row 20 v is 0.3232305 (on the rounding
  // boundary) and row 64 t is 0.0081094, which the rounding of the other values absorbs.
  const CheckRow rows[] = {
      {0, 0, 0, 0.180046, 0.263577, -4.09562},    {0, 20, 200, 0.211423, 0.323126, -0.981592},
      {0, 64, 640, 0.349746, 0.360483, 0.012722}, {1, 0, 0, 0.177107, 0.265867, -3.15533},
      {1, 20, 200, 0.212334, 0.32323, -0.898173}, {1, 64, 640, 0.350279, 0.360752, 0.008108},
  };
  for (const CheckRow& c : rows) {
    SCOPED_TRACE(::testing::Message() << "observer " << c.observer << " row " << c.row);
    const IsotemperatureRow& r = IsotemperatureTable(c.observer)[c.row];
    EXPECT_EQ(r.m, c.m);
    EXPECT_NEAR(r.u, c.u, 1e-6);
    EXPECT_NEAR(r.v, c.v, 1e-6);
    // Relative above 1 and absolute below it, because the printed values have six significant
    // digits: at -4.09562 the margin is 6.1e-6.
    EXPECT_NEAR(r.t, c.t, 1.5e-6 * std::fmax(1.0, std::fabs(c.t)));
  }
  EXPECT_EQ(IsotemperatureTable(2), nullptr);
}

TEST(IsotemperatureTable, SlopeChangesSignWhereTheLinesPassTheVertical) {
  const IsotemperatureRow* two = IsotemperatureTable(0);
  const IsotemperatureRow* ten = IsotemperatureTable(1);
  // For the 2° observer the sign changes between m = 610 and 620, about 1639 and 1613 K; for the
  // 10° observer it comes one row later.
  EXPECT_LT(two[61].t, 0.0);
  EXPECT_GT(two[62].t, 0.0);
  EXPECT_LT(ten[62].t, 0.0);
  EXPECT_GT(ten[63].t, 0.0);
}

TEST(CorrelatedColourTemperature, PlanckianRadiatorsGiveTheirTemperature) {
  for (int observer : {0, 1}) {
    // 5000 K falls exactly on row 20, whereas 2856 K (m ≈ 350.1) lies between two rows and so
    // exercises the interpolation.
    for (double T : {5000.0, 2856.0}) {
      SCOPED_TRACE(::testing::Message() << "observer " << observer << " T " << T);
      double result[2] = {-1, -1};
      CorrelatedColourTemperature(Planckian(T).data(), result, observer);
      EXPECT_NEAR(result[0], T, 0.01);
      EXPECT_LT(result[1], 1e-6);
    }
  }
}

TEST(CorrelatedColourTemperature, PublishedTemperaturesOfCieIlluminants) {
  // CIE 15: D65 6504 K, F1 6430 K, F2 4230 K, within the rounding of the published values.
  struct Case {
    const char* name;
    double cct, tolerance;
  } cases[] = {{"CIE-D65", 6504, 1.5}, {"CIE-F1", 6430, 5}, {"CIE-F2", 4230, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> spd = testing::ColordIlluminant(c.name);
    ASSERT_EQ(spd.size(), 81u);
    double result[2] = {0, 0};
    CorrelatedColourTemperature(spd.data(), result, 0);
    EXPECT_NEAR(result[0], c.cct, c.tolerance);
  }
}

TEST(CorrelatedColourTemperature, LightsOutsideTheTableEndAtTheSignChange) {
  double result[2] = {0, 0};
  CorrelatedColourTemperature(Planckian(1500).data(), result, 0);
  // 1500 K is m ≈ 667, past the last checked row at 640. The search stops at the sign change
  // instead, and 1e6 / 620 ≈ 1613 K.
  EXPECT_NEAR(result[0], 1613, 1.0);
  EXPECT_GT(result[1], 1e-3);
}

TEST(CorrelatedColourTemperature, NoLightOrNoObserverGivesZero) {
  const std::vector<double> dark(kSpdPoints, 0.0);
  // Starting from 1 proves that the zeros are written and not merely left in place; the pair is
  // reset before the second call for the same reason.
  double result[2] = {1, 1};
  CorrelatedColourTemperature(dark.data(), result, 0);
  EXPECT_EQ(result[0], 0.0);
  EXPECT_EQ(result[1], 0.0);
  result[0] = result[1] = 1;
  CorrelatedColourTemperature(Planckian(5000).data(), result, 2);
  EXPECT_EQ(result[0], 0.0);
  EXPECT_EQ(result[1], 0.0);
}

// The formula is an approximation, so about 5 K above the true 2856 K is the expected answer.
TEST(CctMcCamy, IlluminantAGivesAbout2861K) { EXPECT_NEAR(CctMcCamy(Planckian(2856).data()), 2861, 0.5); }

TEST(CoarsenessFromTexture, IsTheMeanOfSg15AndGraininess) {
  const float texture[10] = {3, 9, 9, 9, 9, 9, 9, 9, 9, 5};
  // The first and last elements alone count, (3 + 5) / 2 = 4; the nines between them would raise
  // the mean if they were included.
  EXPECT_DOUBLE_EQ(CoarsenessFromTexture(texture), 4.0);
  // Summed in single precision: 0.1f + 0.2f is not 0.3 in double.
  const float small[10] = {0.1f, 0, 0, 0, 0, 0, 0, 0, 0, 0.2f};
  EXPECT_EQ(CoarsenessFromTexture(small), static_cast<double>(0.1f + 0.2f) / 2.0);
}

}  // namespace
}  // namespace core
