#include "core/colour/colour_rendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/colour/colour_temperature.h"
#include "core/colour/tests/colord_reference.h"

namespace core {
namespace {

std::vector<double> Reference(double T, int type) {
  std::vector<double> spd(kSpdPoints);
  ReferenceIlluminantSPD(spd.data(), T, type);
  return spd;
}

TEST(ColourRenderingTables, TestColourSamplesAgreeWithColordToItsTwoDecimals) {
  const auto sets = testing::ReadCgatsSets(std::string(testing::kColordRef) + "/ref/CIE-TCS.sp");
  ASSERT_EQ(sets.size(), 15u);  // colord carries the skin sample too
  for (int sample = 0; sample < kTestColourSamples; ++sample) {
    ASSERT_EQ(sets[sample].size(), 95u);  // 360..830 nm
    for (int w = 0; w < kSpdPoints; ++w) {
      SCOPED_TRACE(::testing::Message() << "TCS" << sample + 1 << " at " << 380 + 5 * w << " nm");
      EXPECT_NEAR(TestColourSampleTable[w][sample], sets[sample][4 + w], 0.005 + 1e-9);
    }
  }
  // The values the text prints.
  EXPECT_EQ(TestColourSampleTable[0][0], 0.219);
  EXPECT_EQ(TestColourSampleTable[0][13], 0.036);
  EXPECT_EQ(TestColourSampleTable[0][14], 0.131);
  EXPECT_EQ(TestColourSampleTable[80][14], 0.611);
}

TEST(ColourRenderingTables, DaylightComponentsAgreeWithColord) {
  const auto sets = testing::ReadCgatsSets(std::string(testing::kColordRef) + "/ref/CIE-1986-daylight-SPD.cmf");
  ASSERT_EQ(sets.size(), 3u);
  for (int component = 0; component < 3; ++component) {
    ASSERT_EQ(sets[component].size(), static_cast<std::size_t>(kDaylightBasisRows));
    for (int row = 0; row < kDaylightBasisRows; ++row) {
      SCOPED_TRACE(::testing::Message() << "S" << component << " at " << 300 + 5 * row << " nm");
      EXPECT_DOUBLE_EQ(DaylightBasisTable[row][component], sets[component][row]);
    }
  }
}

TEST(ReferenceIlluminantSPD, IsNormalisedAt560nm) {
  for (double T : {1000.0, 2856.0, 6504.0, 30000.0}) EXPECT_DOUBLE_EQ(Reference(T, kReferencePlanckian)[36], 100.0);
  for (double T : {4000.0, 6504.0, 7000.0, 12000.0, 25000.0})
    EXPECT_DOUBLE_EQ(Reference(T, kReferenceDaylight)[36], 100.0) << T;
}

TEST(ReferenceIlluminantSPD, DaylightOutsideItsRangeIsDark) {
  for (double T : {3999.0, 25001.0}) {
    const std::vector<double> spd = Reference(T, kReferenceDaylight);
    for (double v : spd) EXPECT_EQ(v, 0.0);
  }
}

TEST(ReferenceIlluminantSPD, DaylightAt7000KBelongsToTheLowerRange) {
  // The two chromaticity polynomials differ slightly at 7000 K, so the SPD jumps there.
  const std::vector<double> at = Reference(7000.0, kReferenceDaylight);
  const std::vector<double> below = Reference(7000.0 - 1e-7, kReferenceDaylight);
  const std::vector<double> above = Reference(7000.0 + 1e-7, kReferenceDaylight);
  double to_below = 0.0, to_above = 0.0;
  for (int i = 0; i < kSpdPoints; ++i) {
    to_below = std::fmax(to_below, std::fabs(at[i] - below[i]));
    to_above = std::fmax(to_above, std::fabs(at[i] - above[i]));
  }
  EXPECT_LT(to_below, 1e-8);
  EXPECT_GT(to_above, 1e-5);
}

TEST(ReferenceIlluminantSPD, DaylightAt6504KIsCieD65) {
  // D65 is the daylight of 6504 K; colord carries the CIE table (to its rounding).
  const std::vector<double> d65 = testing::ColordIlluminant("CIE-D65");
  ASSERT_EQ(d65.size(), 81u);
  const std::vector<double> spd = Reference(6504, kReferenceDaylight);
  for (int i = 0; i < kSpdPoints; ++i) EXPECT_NEAR(spd[i], d65[i] / d65[36] * 100.0, 0.15) << 380 + 5 * i;
}

TEST(ColourRenderingIndex, TheReferenceRendersEverySampleAt100) {
  struct Case {
    double T;
    int type, observer;
  } cases[] = {{3000, kReferencePlanckian, 0},
               {3000, kReferencePlanckian, 1},
               {6500, kReferenceDaylight, 0},
               {12000, kReferenceDaylight, 0}};
  // (Daylight is defined by its 2° chromaticity: seen by the 10° observer its temperature,
  // and so its reference, differ.)
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.T << " K, type " << c.type << ", observer " << c.observer);
    double indices[kTestColourSamples];
    const double ra = ColourRenderingIndex(Reference(c.T, c.type).data(), 0, indices, c.observer);
    EXPECT_NEAR(ra, 100.0, 0.05);
    for (double r : indices) EXPECT_NEAR(r, 100.0, 0.2);
  }
}

// A Planckian radiator whose correlated colour temperature is `cct`.
std::vector<double> PlanckianWithCct(double cct) {
  double T = cct;
  for (int i = 0; i < 5; ++i) {
    double result[2];
    CorrelatedColourTemperature(Reference(T, kReferencePlanckian).data(), result, 0);
    T += cct - result[0];
  }
  return Reference(T, kReferencePlanckian);
}

// Whether the index measured a Planckian radiator against itself (a Planckian reference).
bool PlanckianReferenceUsed(double cct, int mode) {
  const std::vector<double> spd = PlanckianWithCct(cct);
  double result[2];
  CorrelatedColourTemperature(spd.data(), result, 0);
  EXPECT_NEAR(result[0], cct, 1e-6);
  double indices[kTestColourSamples];
  ColourRenderingIndex(spd.data(), mode, indices, 0);
  for (double r : indices)
    if (std::fabs(r - 100.0) > 0.05) return false;
  return true;
}

TEST(ColourRenderingIndex, ModesSwitchTheReferenceAtTheirTemperatures) {
  EXPECT_FALSE(PlanckianReferenceUsed(4998.00001, 0));
  EXPECT_TRUE(PlanckianReferenceUsed(4997.9, 0));
  EXPECT_FALSE(PlanckianReferenceUsed(4603.00001, 1));
  EXPECT_TRUE(PlanckianReferenceUsed(4602.9, 1));
  EXPECT_TRUE(PlanckianReferenceUsed(9000, 2));
  EXPECT_FALSE(PlanckianReferenceUsed(4500, 3));
}

TEST(ColourRenderingIndex, PublishedGeneralIndexOfF1AndF2) {
  // Published Ra of CIE F1 and F2: 75.85 and 64.23, computed at 1 nm. Summed at the 5 nm of
  // the sample tables, as the method specifies, they come out 0.02 and 0.07 lower.
  struct Case {
    const char* name;
    double ra;
  } cases[] = {{"CIE-F1", 75.85}, {"CIE-F2", 64.23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> spd = testing::ColordIlluminant(c.name);
    ASSERT_EQ(spd.size(), 81u);
    double indices[kTestColourSamples];
    EXPECT_NEAR(ColourRenderingIndex(spd.data(), 0, indices, 0), c.ra, 0.1);
    EXPECT_LT(indices[8], 0.0);  // both render saturated red (R9) badly
  }
}

TEST(ColourRenderingIndex, NoIndexWithoutAReference) {
  double indices[kTestColourSamples];
  for (double& r : indices) r = 7.0;
  // Mode 3 asks for daylight at 3000 K, which does not exist; mode 5 does not exist.
  EXPECT_EQ(ColourRenderingIndex(Reference(3000, kReferencePlanckian).data(), 3, indices, 0), 0.0);
  for (double r : indices) EXPECT_EQ(r, 0.0);
  for (double& r : indices) r = 7.0;
  EXPECT_EQ(ColourRenderingIndex(Reference(3000, kReferencePlanckian).data(), 5, indices, 0), 0.0);
  for (double r : indices) EXPECT_EQ(r, 0.0);
}

}  // namespace
}  // namespace core
