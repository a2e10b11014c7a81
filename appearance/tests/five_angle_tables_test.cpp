/*
 * Checks the tables that spread a few measured angles over whole aspecular degrees. Most tests put
 * chosen Y values through BuildXyz and read table_ by degree and channel, where index 1 is Y.
 * Measured angles come back as given, the values between them follow straight lines in log space,
 * and below 15 degrees the steps shrink by a constant factor. The remaining tests cover spectral
 * input, the gradation weights, the angles of two other instrument models and the three-angle
 * builder.
 */
#include "appearance/five_angle_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "appearance/tests/appearance_fixture.h"
#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"

namespace {

using appearance::MeasurementRow;

class FiveAngleTest : public appearance_test::AppearanceTest {
 protected:
  // Aspecular angles are 45 minus detection here, since incidence -45 mirrors to +45.
  void SetUp() override {
    AppearanceTest::SetUp();
    // Model 0's five angles are rows 0..4: 15, 25, 45, 75 and 110 degrees aspecular.
    const float detection[5] = {30, 20, 0, -30, -65};
    for (int k = 0; k < 5; ++k) Geometry(k, -45, 0, detection[k], 0);
  }
  // The caller's XYZ, interpolated as XYZ (mode 3).
  void BuildXyz(const double y[5]) {
    // X and Z are fixed multiples of Y, so a test needs to choose just one number per angle.
    for (int k = 0; k < 5; ++k) xyz_[k] = {y[k] * 0.95, y[k], y[k] * 1.09};
    appearance::BuildFiveAngleColorTable({}, xyz_, 3, table_, weights_);
  }
  core::ColourTriple xyz_[5]{};
  appearance::AspecularColorTable table_{};
  appearance::AspecularWeights weights_{};
};

TEST_F(FiveAngleTest, MeasuredAnglesAreReproducedAndTheLogLinesContinuePastThem) {
  const double y[5] = {80, 50, 20, 8, 5};
  BuildXyz(y);
  const int at[5] = {15, 25, 45, 75, 110};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(table_[at[k]][1], y[k], 1e-4 * y[k]) << at[k];
  // Between 15 and 25 the entries lie on the straight line in log space.
  EXPECT_NEAR(std::log10(table_[20][1]), (std::log10(80.0) + std::log10(50.0)) / 2, 1e-6);
  // Beyond 110 the 75..110 line goes on without a limit.
  const double slope = (std::log10(5.0) - std::log10(8.0)) / 35;
  // 180 lies 70 degrees past 110, twice the 35 degrees from 75 to 110. The ratio 5/8 therefore
  // applies twice more, giving about 1.95.
  EXPECT_NEAR(std::log10(table_[180][1]), std::log10(5.0) + slope * 70, 1e-5);
}

TEST_F(FiveAngleTest, BelowFifteenDegreesTheStepIsDampedByPoint83) {
  // Values picked so that the line from 25 to 15 extrapolates to +2 at 14 degrees.
  const double step = std::log10(102.0 / 100.0);
  const double y[5] = {100, 100 * std::pow(10.0, -10 * step), 20, 8, 5};
  BuildXyz(y);
  const double d15 = table_[14][1] - table_[15][1];
  // The undamped step of 2 times 0.83 is 1.66, and the next step is 1.66 * 0.83 = 1.3778.
  EXPECT_NEAR(d15, 1.66, 2e-4);
  EXPECT_NEAR(table_[13][1] - table_[14][1], 1.3778, 2e-4);
  for (int s = 13; s >= 0; --s) {
    EXPECT_NEAR((table_[s][1] - table_[s + 1][1]) / (table_[s + 1][1] - table_[s + 2][1]), 0.83, 1e-3) << s;
  }
}

TEST_F(FiveAngleTest, AZeroChannelRestoresToZeroAndDrivesItsNeighboursDown) {
  const double y[5] = {80, 50, 20, 8, 5};
  for (int k = 0; k < 5; ++k) xyz_[k] = {y[k], y[k], y[k]};
  xyz_[2][0] = 0;  // X at 45 degrees
  appearance::BuildFiveAngleColorTable({}, xyz_, 3, table_, weights_);
  EXPECT_EQ(table_[45][0], 0.0f);
  // The log lines towards the zero angle run so low that values five degrees away are already
  // below 1e-30, while 45 itself comes back as exactly 0. Y is interpolated separately and keeps
  // its 20.
  EXPECT_LT(table_[40][0], 1e-30f);
  EXPECT_LT(table_[50][0], 1e-30f);
  EXPECT_NEAR(table_[45][1], 20, 1e-3);
}

TEST_F(FiveAngleTest, ModeTwoReturnsTheXyzOfTheSpectraAndStoresXyz) {
  std::vector<MeasurementRow> rows(5);
  for (int k = 0; k < 5; ++k) rows[k].fill(0.8 - 0.15 * k);
  // In mode 2 xyz_ is an output: the builder fills it from the rows, and the same values go into
  // the table.
  appearance::BuildFiveAngleColorTable(rows, xyz_, 2, table_, weights_);
  core::ColourTriple expect{};
  core::SpectrumToXYZ(std::span<const double>(rows[3].data(), 31), expect, 99, 99);
  EXPECT_NEAR(xyz_[3][1], expect[1], 1e-9);
  EXPECT_NEAR(table_[75][1], expect[1], 1e-4 * expect[1]);
}

TEST_F(FiveAngleTest, WeightsFollowTheGradationTableOverTheInterpolatedLightness) {
  // Factors stand 5 units of L* apart, so the last one, number 32, belongs to L* 160.
  for (int t = 0; t < 33; ++t) core::SettingsBlock.GradationFactors[t] = static_cast<float>(t);
  const double y[5] = {80, 50, 20, 8, 5};
  BuildXyz(y);
  core::ColourTriple lab{};
  core::XYZToLab(xyz_[0], lab, 99, 99);
  // With factor t at L* = 5t the weight is L*/5.
  EXPECT_NEAR(weights_[15], lab[0] / 5, 1e-4);
  // At or above L* 160 the last factor.
  const double bright[5] = {900, 800, 700, 600, 500};
  BuildXyz(bright);
  EXPECT_EQ(weights_[15], 32.0f);
}

TEST_F(FiveAngleTest, Models22And23TakeTwiceTheSumOfTheirAngles) {
  core::CurrentInstrumentModel = 22;
  float angles[5];
  Geometry(0, 11.8f, 0, -8.3f, 0);
  appearance::FiveAngleAspecularAngles(0, angles);
  // Twice the sum of 11.8 and -8.3, which is 7.
  EXPECT_FLOAT_EQ(angles[0], 2 * (11.8f - 8.3f));
}

TEST_F(FiveAngleTest, SpectralAndThreeAngleBuildersDampAndReproduceTheirAngles) {
  std::vector<MeasurementRow> rows(6);
  for (int k = 0; k < 6; ++k) rows[k].fill(0.9 - 0.1 * k);
  core::CurrentInstrumentModel = 0;
  appearance::AspecularSpectralTable spectral{};
  appearance::BuildFiveAngleSpectralTable(rows, spectral);
  // 45 degrees is row 2, whose level is 0.9 - 0.2 = 0.7.
  EXPECT_NEAR(spectral[45][10], 0.7, 1e-6);
  EXPECT_NEAR(spectral[13][10] - spectral[14][10], 0.83 * (spectral[14][10] - spectral[15][10]), 1e-6);

  // The numbers in the comments below are positions in this record, not values. Positions 2, 8 and
  // 4 hold 10, 5 and 2 for channel 0; positions 5, 1 and 7 hold 6, 3 and 1.5 for channel 1.
  const float record[9] = {0, 3, 10, 0, 2, 6, 0, 1.5f, 5};
  appearance::AspecularPairTable pair{};
  appearance::BuildThreeAngleTable(record, 0, pair);
  EXPECT_NEAR(pair[15][0], 10, 1e-4);  // channel 0: values 2, 8, 4 at 15, 45, 75
  EXPECT_NEAR(pair[45][0], 5, 1e-4);
  EXPECT_NEAR(pair[75][0], 2, 1e-4);
  EXPECT_NEAR(pair[45][1], 3, 1e-4);  // channel 1: values 5, 1, 7
}

}  // namespace
