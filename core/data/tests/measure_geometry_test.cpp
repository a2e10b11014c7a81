/*
 * Checks two linked calculations. UpdateMeasureGeometry turns the geometry rows and wavelength
 * ranges of SettingsBlock into the counts and aspecular angles of MeasureConditions, repairing
 * unusable ranges in place. ConvertGonioAngles changes polar angles into goniometer settings
 * (direction 0) and back (direction 1), and its result depends on the globals GeometryOpticalMode
 * and GonioLimits. The tests set these inputs first, because each call works from their current
 * state.
 */
#include "core/data/measure_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/data/settings_block.h"

namespace core {
namespace {

class MeasureGeometryTest : public ::testing::Test {
 protected:
  // Starts each test from empty records, reflection mode and unset limits. The ranges run from 400
  // to 700 in steps of 10, which gives 31 bands.
  void SetUp() override {
    core::SettingsBlock = core::SettingsRecord{};
    core::MeasureConditions = core::MeasureConditionsRecord{};
    for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
      range[0] = 400, range[1] = 700, range[2] = 10;
    GeometryOpticalMode = 0;
    GonioLimits = GonioLimitSettings{};
  }
  static void Row(int row, std::int32_t code, float theta_i, float theta_d) {
    core::SettingsBlock.GeometryKinds[row] = code;
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[row] = theta_i;
    core::SettingsBlock.WorkingGeometry.DetectionTheta[row] = theta_d;
  }
};

TEST_F(MeasureGeometryTest, CountsAndAspecularAngles) {
  struct Case {
    std::vector<std::int32_t> codes;
    int measured, matching, reflectance, lab;
  };
  const Case cases[] = {
      {{8, 8, 8, 8, 8}, 5, 5, 5, 5},
      {{2}, 5, 5, 0, 0},     // one matching row counts as five
      {{1, 5}, 5, 5, 0, 1},  // no matching row: five; measured raised to five
      {{2, 2, 2, 2, 2, 2, 1}, 7, 6, 0, 0},
      {{4, 3, 7, 6, 2, 2, 2}, 7, 5, 3, 2},
  };
  for (const Case& c : cases) {
    // Row writes just the rows a case names, so without a fresh start the seven rows of a longer
    // case would leak into a shorter one.
    SetUp();
    const float detection[10] = {-15, 15, 25, 45, 75, 110, 30, 0, 5, 6};
    // With the light at -45, the expected angle is 45 minus the detection angle. A listed 15
    // becomes a detection angle of -30 and an aspecular angle of 75.
    for (std::size_t r = 0; r < c.codes.size(); ++r) Row(static_cast<int>(r), c.codes[r], -45.0f, detection[r] - 45.0f);
    core::SettingsBlock.GeometryKinds[10] = 8;  // beyond row 9: never counted
    UpdateMeasureGeometry();
    const auto& mc = core::MeasureConditions;
    EXPECT_EQ(mc.MeasuredGeometryCount, c.measured);
    EXPECT_EQ(mc.GeometryCount, c.matching);
    EXPECT_EQ(mc.ReflectanceGraphCount, c.reflectance);
    EXPECT_EQ(mc.LabGraphCount, c.lab);
    // Angles are packed without gaps, so k advances on matching rows alone. In the last case rows
    // 0, 3, 4, 5 and 6 fill places 0 to 4 with 105, 45, 15, -20 and 60. Places left over must be
    // zero, even where the count was raised to five.
    int k = 0;
    for (std::size_t r = 0; r < c.codes.size(); ++r)
      if (c.codes[r] == 2 || c.codes[r] == 4 || c.codes[r] == 6 || c.codes[r] == 8) {
        EXPECT_EQ(mc.AspecularAngles[k++], 45.0f - (detection[r] - 45.0f));
      }
    for (; k < 10; ++k) EXPECT_EQ(mc.AspecularAngles[k], 0.0f);
  }
}

TEST_F(MeasureGeometryTest, ADefinitionInGoniometerSettingsGivesTheSameMatchingAngles) {
  // In-plane geometries, written once as polar angles and once as the goniometer's settings.
  const float normal[][4] = {{-45, 0, 30, 0}, {-45, 0, -30, 0}, {-45, 0, 0, 0}, {-15, 0, 45, 0}, {-45, 0, 75, 0}};
  // Each value is the mirrored light angle minus the detection angle: 45 - 30 = 15 and 45 + 30 =
  // 75. The last two reach -30 differently, as 15 - 45 and 45 - 75, so a light angle fixed at 45
  // would fail.
  const float expected[] = {15, 75, 45, -30, -30};
  auto& w = core::SettingsBlock.WorkingGeometry;
  for (int r = 0; r < 5; ++r) {
    float rudu[4] = {};
    ConvertGonioAngles(0, normal[r], rudu);
    w.IncidenceTheta[r] = rudu[0], w.IncidencePhi[r] = rudu[1];
    w.DetectionTheta[r] = rudu[2], w.DetectionPhi[r] = rudu[3];
    core::SettingsBlock.GeometryKinds[r] = 2;
  }
  // Marks the rows as goniometer settings; they must be turned back into polar angles before the
  // aspecular angles are taken.
  core::SettingsBlock.GeometryCoordinateSetting = 1;
  UpdateMeasureGeometry();
  for (int r = 0; r < 5; ++r) EXPECT_NEAR(core::MeasureConditions.AspecularAngles[r], expected[r], 0.011) << r;
}

TEST_F(MeasureGeometryTest, EmptyListGetsTheStandardGeometry) {
  // Left-overs from an earlier list, here and in the next line, have to be replaced. With no rows
  // at all the counts stay 0 instead of being raised to five.
  core::MeasureConditions.AspecularAngles[3] = 9;
  core::SettingsBlock.WorkingGeometry.DetectionTheta[1] = 30;
  UpdateMeasureGeometry();
  const auto& mc = core::MeasureConditions;
  EXPECT_EQ(mc.MeasuredGeometryCount, 0);
  EXPECT_EQ(mc.GeometryCount, 0);
  EXPECT_EQ(mc.AspecularAngles[3], 0.0f);
  for (int row : {0, 1}) {
    EXPECT_EQ(core::SettingsBlock.WorkingGeometry.IncidenceTheta[row], -45.0f);
    EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[row], 0.0f);
  }
}

TEST_F(MeasureGeometryTest, BandCountsNeverExceedASpectrumRow) {
  struct Case {
    std::int32_t start, end, step;
    int bands;
  };
  // The count is (end - start) / interval + 1 in whole numbers: 305 / 10 + 1 gives 31. The range
  // 380 to 780 would need 41 bands, more than a row holds, and comes back as 31.
  const Case cases[] = {
      {400, 700, 20, 16}, {400, 705, 10, 31}, {400, 700, 10, 31}, {380, 780, 10, 31}, {400, 550, 10, 16},
  };
  for (const Case& c : cases) {
    auto& s = core::SettingsBlock;
    s.WavelengthRange[0] = c.start, s.WavelengthRange[1] = c.end, s.WavelengthRange[2] = c.step;
    s.DataWavelengthRange[0] = c.start, s.DataWavelengthRange[1] = c.end, s.DataWavelengthRange[2] = c.step;
    UpdateMeasureGeometry();
    EXPECT_EQ(core::MeasureConditions.InstrumentBandCount, c.bands) << c.start << "-" << c.end;
    EXPECT_EQ(core::MeasureConditions.InstrumentBandCount2, c.bands);
    EXPECT_EQ(core::MeasureConditions.BandCount, c.bands);
  }
  // Ranges no row can hold are repaired, whatever their values (no overflow, no division trap).
  const Case broken[] = {{INT32_MIN, 700, -1, 31}, {INT32_MIN, INT32_MAX, 1, 31},
                         {400, INT32_MAX, 1, 31},  {700, 400, 10, 31},
                         {300, 700, 10, 31},       {400, 700, -10, 31}};
  // Reversed, negative and oversized ranges end at the same start and interval. A difference such
  // as 700 - INT32_MIN doesn't fit 32 bits, so the check can't rest on plain int arithmetic.
  for (const Case& c : broken) {
    auto& s = core::SettingsBlock;
    s.WavelengthRange[0] = c.start, s.WavelengthRange[1] = c.end, s.WavelengthRange[2] = c.step;
    UpdateMeasureGeometry();
    EXPECT_EQ(core::MeasureConditions.InstrumentBandCount, 31) << c.start << "-" << c.end << "/" << c.step;
    EXPECT_EQ(s.WavelengthRange[0], 400);
    EXPECT_EQ(s.WavelengthRange[2], 10);
  }
  // An interval of 0 repairs the range.
  core::SettingsBlock.WavelengthRange[2] = 0;
  // The odd start of 123 shows that an interval of 0 replaces the whole range and not just the
  // interval.
  core::SettingsBlock.DataWavelengthRange[0] = 123, core::SettingsBlock.DataWavelengthRange[2] = 0;
  UpdateMeasureGeometry();
  EXPECT_EQ(core::MeasureConditions.InstrumentBandCount, 31);
  EXPECT_EQ(core::MeasureConditions.BandCount, 31);
  for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange}) {
    EXPECT_EQ(range[0], 400);
    EXPECT_EQ(range[1], 700);
    EXPECT_EQ(range[2], 10);
  }
}

struct Conversion {
  int direction;
  float in[4];
  float out[4];
  int result;
};

TEST_F(MeasureGeometryTest, WorkedConversions) {
  // The first four cases are two conversions and their inverses. The last two aren't a mirror
  // pair: a polar angle of -45 at azimuth 0 returns as 45 at azimuth 180, which is the same
  // direction.
  const Conversion cases[] = {
      {0, {45, 0, 30, 180}, {45, 30, 0, 180}, 0},
      {1, {45, 30, 0, 180}, {45, 0, 30, 180}, 0},
      {0, {45, 90, 15, 0}, {43.08f, 3.84f, -14.51f, 285}, 0},
      {1, {43.08f, 3.84f, -14.51f, 285}, {45, 90, 15, 0}, 0},
      {0, {45, 0, 45, 0}, {-45, 45, 0, 0}, -1},  // the detector on the light
      {0, {-45, 0, 30, 0}, {45, 30, 0, 0}, 0},
      {1, {45, 30, 0, 0}, {45, 180, 30, 0}, 0},
  };
  for (const Conversion& c : cases) {
    float out[4] = {9, 9, 9, 9};
    EXPECT_EQ(ConvertGonioAngles(c.direction, c.in, out), c.result);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(out[i], c.out[i], 0.011)
          << c.direction << " " << c.in[0] << "," << c.in[1] << "," << c.in[2] << "," << c.in[3] << " [" << i << "]";
  }
  EXPECT_NEAR(GonioConversionTrace.IncidenceElevation, 45.0, 1e-9);  // of the last direction-0 call
  // The light at -45 and the detector at 30 in the same plane are 75 degrees apart. The
  // direction-1 case that ran afterwards must leave this trace untouched.
  EXPECT_NEAR(GonioConversionTrace.Separation, 75.0, 1e-4);
}

TEST_F(MeasureGeometryTest, ZeroInputAndLimits) {
  const float zero[4] = {0, 0, 0, 0};
  float out[4] = {1, 2, 3, 4};
  for (int direction : {0, 1}) {
    EXPECT_EQ(ConvertGonioAngles(direction, zero, out), 0);
    // For all-zero input the fourth output isn't written, so the 4 from the start survives both
    // directions.
    EXPECT_EQ(out[3], 4.0f);
  }
  // Reflection: an unset, exact or out-of-range illumination limit acts as 75.01.
  const float steep[4] = {75.005f, 0, 10, 180};
  // The light angle of 75.005 lies between 75 and 75.01, so it passes only if each of these limits
  // is replaced by 75.01.
  for (float limit : {0.0f, 75.0f, 95.0f}) {
    GonioLimits.Illumination = limit;
    EXPECT_EQ(ConvertGonioAngles(0, steep, out), 0) << limit;
  }
  GonioLimits.Illumination = 60;
  EXPECT_EQ(ConvertGonioAngles(0, steep, out), -1);
  EXPECT_NEAR(out[0], 75.01f, 0.011);  // the angles are delivered all the same
  // Transmission: unset acts as 105.01, a lower bound on the illumination angle.
  GeometryOpticalMode = 1;
  GonioLimits.Illumination = 0;
  const float through[4] = {45, 0, 30, 180};
  EXPECT_EQ(ConvertGonioAngles(0, through, out), -1);
  // These are the goniometer settings of the same geometry, as in the first worked conversion.
  const float goniometer[4] = {45, 30, 0, 180};
  EXPECT_EQ(ConvertGonioAngles(1, goniometer, out), -1);  // both directions agree
}

TEST_F(MeasureGeometryTest, EqualHorizontalComponentsGiveNumbers) {
  // The sines of 30 and 150 are both 0.5 and the azimuths are equal, so the horizontal parts
  // cancel out. The return code is left unchecked, since the point is that no NaN or infinity
  // comes out.
  const float in[4] = {30, 45, 150, 45};
  float out[4];
  ConvertGonioAngles(0, in, out);
  for (float v : out) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace core
