// The bidirectional display's models over a five-angle side (light at -45 degrees).

#include "appearance/bidirectional_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "appearance/tests/appearance_fixture.h"
#include "core/colour/gonio_tables.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_sides.h"

namespace {

using namespace appearance;

constexpr float kAspecular[5] = {15, 25, 45, 75, 110};

class BidirectionalModelTest : public appearance_test::AppearanceTest {
 protected:
  void SetUp() override {
    AppearanceTest::SetUp();
    core::MeasureConditions.InstrumentBandCount = 35;
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    for (int g = 0; g < 5; ++g) {
      Geometry(g, -45, 0, 45 - kAspecular[g], 0);
      // Bright at the highlight and falling toward the flop, bluish.
      for (int b = 0; b < 35; ++b)
        core::SideSpectra[0][g][b] = (0.9 * std::exp(-kAspecular[g] / 30.0) + 0.05) * (b < 12 ? 1.0 : 0.6);
    }
    for (auto& row : coefficients_)
      for (double& v : row) v = 1.0;
  }
  void TearDown() override {
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    AppearanceTest::TearDown();
  }
  double coefficients_[40][35];
};

TEST_F(BidirectionalModelTest, CountsGeometriesAndBandsWithinTheirTables) {
  Geometry(6, -45, 0, 10, 0);  // after the all-zero row 5: not counted
  EXPECT_EQ(MeasuredGeometryCount(), 5);
  const struct { int bands, expected; } cases[] = {{35, 35}, {31, 31}, {1, 2}, {0, 2}, {-3, 2}, {40, 35}};
  for (const auto& c : cases) {
    core::MeasureConditions.InstrumentBandCount = c.bands;
    EXPECT_EQ(BidirectionalBandCount(), c.expected) << c.bands;
  }
}

TEST_F(BidirectionalModelTest, LogHeightsAreFiniteAndPlaceOneAtTheTop) {
  const struct {
    double v;
    float h;
  } cases[] = {{1, 10}, {0.1, 5}, {0.01, 0}, {0, -10}, {-0.5, -10}, {NAN, -10}, {INFINITY, 30}};
  for (const auto& c : cases) EXPECT_NEAR(LogReflectanceHeight(c.v), c.h, 1e-5) << c.v;
}

TEST_F(BidirectionalModelTest, NodeColoursFollowTheModeAndVanishAtGrazingLight) {
  const auto model = BuildBidirectionalModel(0, coefficients_);
  EXPECT_TRUE(model->measured);
  EXPECT_TRUE(model->calibration);
  EXPECT_EQ(model->geometry_count, 5);
  EXPECT_GT(model->group_count, 0);
  for (int mode = 0; mode < 3; ++mode) {
    // Near the highlight of a light at 45 degrees every model has a colour ...
    const NodeColour lit = IlluminantNodeColour(*model, mode, 45, 60, 180);
    EXPECT_GT(lit.r + lit.g + lit.b, 0) << mode;
    // ... and a light at 90 degrees gives black in every mode.
    const NodeColour grazing = IlluminantNodeColour(*model, mode, 90, 30, 180);
    EXPECT_EQ(grazing.r + grazing.g + grazing.b, 0) << mode;
  }
  const NodeColour none = IlluminantNodeColour(*model, 7, 45, 30, 180);
  EXPECT_EQ(none.r + none.g + none.b, 0);
  // The measured swatch is the side's own colour; the model's at a measured geometry is near it.
  const NodeColour measured = MeasuredGeometryColour(*model, 0);
  const NodeColour modelled = MeasuredGeometryModelColour(*model, 0, 0);
  EXPECT_GT(measured.b, 0);
  EXPECT_NEAR(modelled.b, measured.b, 20);
}

TEST_F(BidirectionalModelTest, CalibrationOfOnesEvaluatesToOneEverywhere) {
  const auto model = BuildBidirectionalModel(0, coefficients_);
  for (const double theta : {0.0, 30.0, 60.0})
    for (const double phi : {0.0, 90.0, 200.0}) {
      double g[4] = {45, 0, theta, phi};
      double s[35] = {};
      core::EvaluateGonioSpectrumIn(model->calibration_set, g, s, 35);
      EXPECT_NEAR(s[10], 1.0, 1e-9) << theta << " " << phi;
    }
}

TEST_F(BidirectionalModelTest, PanelSamplesRunFromTheTiltedEndAndCarryTheirSpectra) {
  const auto model = BuildBidirectionalModel(0, coefficients_);
  double s[35] = {};
  int bands = 0;
  // Sample 0 is tilted 45 degrees: with the light 45 degrees off the view it is lit head-on.
  const NodeColour first = PanelSampleColour(*model, 0, 0, 45, s, &bands);
  EXPECT_EQ(bands, 35);
  EXPECT_GT(first.r + first.g + first.b, 0);
  for (int mode : {1, 2}) {
    PanelSampleColour(*model, mode, 450, 45, s, &bands);
    EXPECT_EQ(bands, 31) << mode;
  }
  PanelSampleColour(*model, 9, 0, 45, s, &bands);
  EXPECT_EQ(bands, 0);
}

}  // namespace
