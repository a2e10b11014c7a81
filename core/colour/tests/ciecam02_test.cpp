/*
 * Checks the CIECAM02 forward model against a published worked example, against Little CMS and at
 * its edge cases. ComputeCIECAM02 takes its white point from a built-in illuminant or from a row
 * of the global user table chosen by the global settings, and leaves its answer in the global
 * CIECAM02Result. The fixture therefore resets settings and table around each test, and assertions
 * must read the result before the next call overwrites it. The hue quadrature and composition
 * functions work on their arguments alone and are tested without the fixture.
 */
#include "core/colour/ciecam02.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstring>

#include "core/colour/illuminant_file.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"

namespace core {
namespace {

class Ciecam02Test : public ::testing::Test {
 protected:
  // The indices are set to -1 so that a test starts with no user illuminant row selected; a test
  // that needs one sets its index and fills the row itself.
  void SetUp() override {
    SettingsBlock = SettingsRecord{};
    SettingsBlock.IlluminantIndexSetting = -1;
    SettingsBlock.TestIlluminant1Setting = -1;
    SettingsBlock.TestIlluminant2Setting = -1;
    UserIlluminantTable = UserIlluminantTableRecord{};
  }
  void TearDown() override {
    SettingsBlock = SettingsRecord{};
    UserIlluminantTable = UserIlluminantTableRecord{};
  }
};

TEST_F(Ciecam02Test, WorkedExampleOfCie159) {
  // CIE 159:2004: XYZ 19.31/23.93/10.14, white 98.88/90/32.03, LA 200, Yb 18, average
  // surround. The white is not a built-in one, so it comes from a user illuminant row.
  SettingsBlock.IlluminantIndexSetting = 5;
  // The first index is the observer (0 for 2°, 1 for 10°), the second the row named by the
  // setting, the third X, Y or Z.
  UserIlluminantTable.WhitePoint[0][5][0] = 98.88;
  UserIlluminantTable.WhitePoint[0][5][1] = 90.0;
  UserIlluminantTable.WhitePoint[0][5][2] = 32.03;
  // After the observer come LA, F, Yb, c and Nc; F 1, c 0.69 and Nc 1 describe the average
  // surround.
  ComputeCIECAM02({19.31, 23.93, 10.14}, kIlluminantCurrent, kObserver2, 200, 1, 18, 0.69, 1);
  const CIECAM02ResultRecord& r = CIECAM02Result;
  EXPECT_NEAR(r.J, 48.0314, 5e-4);
  EXPECT_NEAR(r.C, 38.7789, 5e-4);
  EXPECT_NEAR(r.h, 191.0452, 5e-4);
  EXPECT_EQ(r.Yw, 90.0);
  EXPECT_EQ(r.Yb, 18.0);
}

TEST_F(Ciecam02Test, AgreesWithLittleCmsOnJChUnderD65) {
  // Little CMS implements CIE 159 without this system's hue-quadrature split; J, C and h
  // are the same model.
  const ColourTriple white = IlluminantWhitePoint(kIlluminantD65, kObserver10);
  cmsViewingConditions vc{};
  vc.whitePoint = {white[0], white[1], white[2]};
  // Yb 20 and the average surround match what the four zeros passed to ComputeCIECAM02 below stand
  // for, and La matches its 64. A change on one side needs the same change on the other.
  vc.Yb = 20;
  vc.La = 64;
  vc.surround = AVG_SURROUND;
  // Lets the library derive the degree of adaptation from the surround and La instead of taking a
  // fixed value.
  vc.D_value = D_CALCULATE;
  cmsHANDLE model = cmsCIECAM02Init(nullptr, &vc);
  ASSERT_NE(model, nullptr);
  const ColourTriple samples[] = {{41.2, 21.3, 1.9}, {35.8, 71.5, 11.9}, {18.0, 7.2, 95.0},
                                  {5.0, 5.2, 5.6},   {60.0, 62.0, 30.0}, {12.0, 8.0, 30.0}};
  for (const ColourTriple& xyz : samples) {
    SCOPED_TRACE(::testing::Message() << xyz[0] << " " << xyz[1] << " " << xyz[2]);
    const cmsCIEXYZ in{xyz[0], xyz[1], xyz[2]};
    cmsJCh jch{};
    cmsCIECAM02Forward(model, &in, &jch);
    ComputeCIECAM02(xyz, kIlluminantD65, kObserver10, 64, 0, 0, 0, 0);
    EXPECT_NEAR(CIECAM02Result.J, jch.J, 1e-6 * 100);
    EXPECT_NEAR(CIECAM02Result.C, jch.C, 1e-4);
    EXPECT_NEAR(CIECAM02Result.h, jch.h, 1e-4);
  }
  cmsCIECAM02Done(model);
}

TEST_F(Ciecam02Test, TheWhiteItselfHasLightness100) {
  for (int illuminant : {kIlluminantA, kIlluminantC, kIlluminantD65, kIlluminantF6, kIlluminantF10}) {
    const ColourTriple white = IlluminantWhitePoint(illuminant, kObserver2);
    ComputeCIECAM02(white, illuminant, kObserver2, 100, 0, 0, 0, 0);
    // J is 100 · (A / Aw)^(c·z), so equal achromatic responses give 100 whatever the exponent.
    EXPECT_DOUBLE_EQ(CIECAM02Result.A, CIECAM02Result.Aw);
    EXPECT_DOUBLE_EQ(CIECAM02Result.J, 100.0);
  }
}

TEST_F(Ciecam02Test, ZeroViewingParametersTakeTheDefaults) {
  ComputeCIECAM02({20, 21, 22}, kIlluminantD65, kObserver2, 50, 0, 0, 0, 0);
  EXPECT_EQ(CIECAM02Result.F, 1.0);
  EXPECT_EQ(CIECAM02Result.Yb, 20.0);
  EXPECT_EQ(CIECAM02Result.c, 0.69);
  EXPECT_EQ(CIECAM02Result.Nc, 1.0);
  EXPECT_EQ(CIECAM02Result.LA, 50.0);
  EXPECT_EQ(CIECAM02Result.X, 20.0);
}

TEST_F(Ciecam02Test, NoAdaptingLuminanceGivesAnAllZeroRecord) {
  ComputeCIECAM02({20, 21, 22}, kIlluminantD65, kObserver2, 50, 0, 0, 0, 0);
  // Makes sure the record holds values first; otherwise the zeros below could be left over from an
  // untouched record.
  ASSERT_NE(CIECAM02Result.J, 0.0);
  ComputeCIECAM02({20, 21, 22}, kIlluminantD65, kObserver2, 0, 0, 0, 0, 0);
  double values[71];
  // Copies the record out as plain doubles so that its fields can be checked in one loop; this
  // relies on it starting with 71 doubles.
  std::memcpy(values, &CIECAM02Result, sizeof values);
  for (int i = 0; i < 71; ++i) EXPECT_EQ(values[i], 0.0) << i;
}

TEST_F(Ciecam02Test, TestIlluminant2UsesItsWholeWhitePoint) {
  SettingsBlock.TestIlluminant2Setting = 7;
  // Three values that differ from one another, so a swapped or partly copied white point would
  // show.
  UserIlluminantTable.WhitePoint[1][7][0] = 101.5;
  UserIlluminantTable.WhitePoint[1][7][1] = 100.0;
  UserIlluminantTable.WhitePoint[1][7][2] = 64.25;
  ComputeCIECAM02({30, 30, 30}, kIlluminantTest2, kObserver10, 100, 0, 0, 0, 0);
  EXPECT_EQ(CIECAM02Result.Xw, 101.5);
  EXPECT_EQ(CIECAM02Result.Yw, 100.0);
  EXPECT_EQ(CIECAM02Result.Zw, 64.25);
}

TEST(Ciecam02HueQuadrature, SplitsTheLastSegmentAt360Degrees) {
  // Red starts at 20.14°, so smaller angles belong to the blue-to-red segment and count as h +
  // 360. H climbs to 400 there and restarts at 0.
  EXPECT_NEAR(CIECAM02HueQuadrature(0.0), 385.9, 1e-12);
  EXPECT_NEAR(CIECAM02HueQuadrature(359.9999), 385.9, 1e-3);
  EXPECT_NEAR(CIECAM02HueQuadrature(20.1399), 400.0, 1e-3);
  EXPECT_NEAR(CIECAM02HueQuadrature(20.14), 0.0, 1e-12);
  EXPECT_NEAR(CIECAM02HueQuadrature(90.0), 100.0, 1e-12);
  EXPECT_NEAR(CIECAM02HueQuadrature(164.25), 200.0, 1e-12);
  EXPECT_NEAR(CIECAM02HueQuadrature(237.53), 300.0, 1e-12);
}

TEST(Ciecam02HueQuadrature, CompositionSharesTheNeighbouringUniqueHues) {
  struct Case {
    double H, red, yellow, green, blue;
  } cases[] = {{150, 0, 50, 50, 0}, {350, 50, 0, 0, 50}, {50, 50, 50, 0, 0}, {250, 0, 0, 50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.H);
    double red, yellow, green, blue;
    // H 150 is halfway from yellow (100) to green (200), hence 50 each; H 350 lies between blue
    // (300) and red (400).
    CIECAM02HueComposition(c.H, red, yellow, green, blue);
    EXPECT_DOUBLE_EQ(red, c.red);
    EXPECT_DOUBLE_EQ(yellow, c.yellow);
    EXPECT_DOUBLE_EQ(green, c.green);
    EXPECT_DOUBLE_EQ(blue, c.blue);
  }
}

}  // namespace
}  // namespace core
