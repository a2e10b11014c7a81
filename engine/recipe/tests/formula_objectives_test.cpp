#include "engine/recipe/formula_objectives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "engine/optics/tests/reference_band_kernels.h"

namespace engine {
namespace {

class FormulaObjectivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.IlluminantIndexSetting = -1;  // built-in D65 for code 99
    for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
      range[0] = 400, range[1] = 700, range[2] = 10;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::CurrentWork = 0;
    core::WorkTable[0] = core::WorkRecord{};
    core::CurrentInstrumentModel = 0;
    core::DeltaEVariant = 0;
    const float detection[5] = {30, 20, 0, -30, -65};
    for (int i = 0; i < 5; ++i) {
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[i] = -45;
      core::SettingsBlock.WorkingGeometry.DetectionTheta[i] = detection[i];
    }
    for (auto& curve : target)
      for (int b = 0; b < 31; ++b) curve[b] = 0.2 + 0.01 * b;
    prediction = target;
  }
  void TearDown() override {
    core::WorkTable[0] = core::WorkRecord{};
    core::MeasureConditions = core::MeasureConditionsRecord{};
  }
  core::AngleSpectra target{}, prediction{};
};

TEST_F(FormulaObjectivesTest, GeometryWeightsOfTheStandardInstrument) {
  const double expected[5] = {0.5133, 0.6645, 0.9672, 0.7319, 0.8167};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(GeometryWeight(i), expected[i], 5e-5) << i;
  auto& g = core::SettingsBlock.WorkingGeometry;
  g.IncidenceTheta[5] = 0, g.DetectionTheta[5] = 38;
  g.IncidenceTheta[6] = 10, g.DetectionTheta[6] = 10;
  g.IncidenceTheta[7] = -38, g.DetectionTheta[7] = 38;
  EXPECT_DOUBLE_EQ(GeometryWeight(5), 1.0);
  EXPECT_DOUBLE_EQ(GeometryWeight(6), 0.5);
  EXPECT_DOUBLE_EQ(GeometryWeight(7), 0.5);
}

TEST_F(FormulaObjectivesTest, FormulaObjectiveWeights) {
  double d[10] = {1, 2, 3, 4, 5};
  // Unset weights: 1 / count; the target carries no spectrum, so only the differences count.
  target[0][0] = 0.0;
  EXPECT_DOUBLE_EQ(FormulaObjective(d, target, prediction), 3.0);
  // A negative sum of weights counts as unset too.
  core::WorkTable[0].AngleWeights[0] = -3;
  EXPECT_DOUBLE_EQ(FormulaObjective(d, target, prediction), 3.0);
  const std::int16_t w[5] = {1, 1, 2, 0, 0};
  for (int i = 0; i < 5; ++i) core::WorkTable[0].AngleWeights[i] = w[i];
  EXPECT_DOUBLE_EQ(FormulaObjective(d, target, prediction), (1 + 2 + 6) / 4.0);
  // The two-first-geometries instruments drop them without renormalising.
  core::CurrentInstrumentModel = 21;
  EXPECT_DOUBLE_EQ(FormulaObjective(d, target, prediction), 6 / 4.0);
}

TEST_F(FormulaObjectivesTest, FormulaObjectiveSpectralTermsStayFinite) {
  double d[10] = {};
  EXPECT_DOUBLE_EQ(FormulaObjective(d, target, prediction), 0.0);
  // A model that answers 0 or a negative reflectance must not turn the score into NaN.
  prediction[1][5] = 0.0;
  prediction[2][6] = -0.01;
  const double v = FormulaObjective(d, target, prediction);
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_GT(v, 0.0);
  target[0][0] = 0.0;
  target[3][3] = -1.0;
  EXPECT_TRUE(std::isfinite(FormulaObjective(d, target, prediction)));
}

// The target prepared once gives every objective to the bit: bands at and below the log
// floor, a target without spectrum, the priority criterion (with its differences written).
TEST_F(FormulaObjectivesTest, PreparedTargetGivesTheSameObjective) {
  target[1][3] = 0.0;
  target[2][4] = -0.2;
  target[4][30] = 1e-9;
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) prediction[g][b] = target[g][b] * (1.0 + 0.013 * (g + 1)) + 0.001 * b;
  for (int priority : {0, 1}) {
    core::WorkTable[0].PriorityOn = static_cast<std::uint8_t>(priority);
    core::WorkTable[0].PriorityIntensities[1] = 100;
    core::WorkTable[0].PriorityIntensities[3] = 10;
    for (double first : {0.2, 0.0}) {
      target[0][0] = first;
      FormulaObjectiveTarget prepared;
      PrepareFormulaObjectiveTarget(target, prepared);
      double d1[10] = {1, 2, 3, 4, 5}, d2[10] = {1, 2, 3, 4, 5};
      const double plain = FormulaObjective(d1, target, prediction);
      const double fast = FormulaObjective(d2, target, prepared, prediction);
      EXPECT_EQ(std::memcmp(&plain, &fast, sizeof plain), 0) << priority << " " << first;
      EXPECT_EQ(std::memcmp(d1, d2, sizeof d1), 0) << priority << " " << first;
      EXPECT_GT(plain, 0.0);
    }
  }
}

// The program's lane form of the log-spectral terms against the reference kernels' form:
// bands above, at and below the log floor (0, negative, tiny), plain and prepared targets.
TEST_F(FormulaObjectivesTest, LaneFormAgreesWithTheReferenceAtTheLogFloor) {
  target[1][3] = 0.0;
  target[4][30] = 1e-9;
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) prediction[g][b] = target[g][b] * (1.0 + 0.017 * (g + 1)) - 0.0004 * b;
  prediction[0][2] = 0.0, prediction[2][7] = -0.3, prediction[3][30] = 2e-7, prediction[4][0] = 1e-6;
  auto both = [&](double* values) {
    FormulaObjectiveTarget prepared;
    PrepareFormulaObjectiveTarget(target, prepared);
    double d1[10] = {1, 2, 3, 4, 5}, d2[10] = {1, 2, 3, 4, 5};
    values[0] = FormulaObjective(d1, target, prediction);
    values[1] = FormulaObjective(d2, target, prepared, prediction);
  };
  double fast[2], reference[2];
  both(fast);
  {
    const detail::reference::ScopedBandKernels use_reference;
    both(reference);
  }
  for (int k = 0; k < 2; ++k) EXPECT_NEAR(fast[k], reference[k], 1e-12 * reference[k]) << k;
}

TEST_F(FormulaObjectivesTest, CriterionObjective) {
  double d[10];
  for (double& x : d) x = -1;
  // Equal colours: every part 0, and the hue difference is 0, not NaN.
  EXPECT_DOUBLE_EQ(CriterionObjective(0, d, target, prediction), 0.0);
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(d[i], 0.0);
  EXPECT_EQ(d[5], -1.0);  // only the matching geometries are written

  // A lightness step only in geometry 0, P1 = 100 (colour part only), P2 alone: E.
  for (int b = 0; b < 31; ++b) prediction[0][b] *= 1.1;
  core::WorkTable[0].PriorityIntensities[1] = 100;
  core::WorkTable[0].PriorityIntensities[2] = 10;
  const double score5 = CriterionObjective(0, d, target, prediction);
  EXPECT_NEAR(score5, d[0] * 0.1, 1e-12);  // default weight of geometry 0 of five is 0.1
  core::MeasureConditions.GeometryCount = 6;
  const double score6 = CriterionObjective(0, d, target, prediction);
  EXPECT_NEAR(score6, d[0] * 0.05, 1e-12);
  core::MeasureConditions.GeometryCount = 4;
  EXPECT_NEAR(CriterionObjective(0, d, target, prediction), d[0] * 0.25, 1e-12);

  // Bands at or below 0 enter the spectral term as 0: P3 alone gives R.
  core::MeasureConditions.GeometryCount = 5;
  core::WorkTable[0].PriorityIntensities[2] = 0;
  core::WorkTable[0].PriorityIntensities[3] = 10;
  prediction = target;
  prediction[0][0] = -0.5;
  const double t0 = 100.0 * std::pow(target[0][0], 1.0 / 3.0);
  EXPECT_NEAR(CriterionObjective(0, d, target, prediction), 0.1 * std::sqrt(t0 * t0 / 31.0), 1e-12);
}

TEST_F(FormulaObjectivesTest, PriorityOnReplacesTheObjective) {
  core::WorkTable[0].PriorityOn = 1;
  core::WorkTable[0].PriorityIntensities[1] = 100;
  core::WorkTable[0].PriorityIntensities[2] = 10;
  for (int b = 0; b < 31; ++b) prediction[2][b] *= 0.9;
  double d[10] = {9, 9, 9, 9, 9};
  const double v = FormulaObjective(d, target, prediction);
  EXPECT_EQ(d[0], 0.0);  // overwritten by the criterion
  EXPECT_GT(d[2], 0.0);
  EXPECT_NEAR(v, d[2] * 0.25, 1e-12);
}

TEST_F(FormulaObjectivesTest, ImageBandDifferenceByMeasureType) {
  float rows[3][4][8] = {};
  ImageBandValues predicted{};
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 7; ++k) predicted[a][k] = 7.0f;  // each angle differs by 7 in all bands
  const double one = std::sqrt(7.0 * 49.0) / 7.0 * 0.01;
  struct Case {
    int measure_type;
    int angles;
  };
  for (const Case c : {Case{0, 3}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{6, 2}, Case{8, 2}, Case{9, 3}}) {
    core::MeasureConditions.MeasureType = c.measure_type;
    EXPECT_NEAR(ImageBandDifference(rows, predicted), c.angles * one, 1e-12) << c.measure_type;
  }
}

TEST_F(FormulaObjectivesTest, TextureValuesDistance) {
  core::TextureValues a{}, b{};
  a[core::kTextureG] = 2.0f;
  // Unset weights: 0.1 each, the graininess term three times.
  EXPECT_NEAR(TextureValuesDistance(a, b), 0.1 * std::sqrt(4.0 * 3.0 * 0.1), 1e-12);
  a[core::kTextureSi45] = 1.0f;
  core::WorkTable[0].TextureWeights[core::kTextureSi45] = 1;  // all weight on Si45
  EXPECT_NEAR(TextureValuesDistance(a, b), 0.1, 1e-12);
  // The custom variant ignores the weights and the sparkle grades.
  core::DeltaEVariant = 3;
  core::TextureValues c = a;
  c[core::kTextureSg15] = 50.0f;
  EXPECT_DOUBLE_EQ(TextureValuesDistance(a, b), TextureValuesDistance(c, b));
}

TEST_F(FormulaObjectivesTest, DatabaseScoresTexturePart) {
  core::TextureValues a{}, b{};
  a[core::kTextureSi15] = 3.0f;
  a[core::kTextureSa15] = 2.0f;
  double d[10];
  // Equal spectra: the colour criterion is 0; P0 = 0, so the texture part weighs 100/150.
  const double t = DbMatchScore(d, target, prediction, a, b) * 150.0 / 100.0;  // P8 = P9 = 0: T / 2
  EXPECT_GT(t, 0.0);
  core::WorkTable[0].PriorityIntensities[8] = 10;  // only the image share, which enters as 0
  EXPECT_DOUBLE_EQ(DbMatchScore(d, target, prediction, a, b), 0.0);
  core::WorkTable[0].PriorityIntensities[9] = 10;
  EXPECT_NEAR(DbMatchScore(d, target, prediction, a, b) * 150.0 / 100.0, t, 1e-12);  // T / 2 again

  float rows[3][4][8] = {};
  ImageBandValues predicted{};
  core::WorkTable[0].PriorityIntensities[8] = core::WorkTable[0].PriorityIntensities[9] = 0;
  EXPECT_DOUBLE_EQ(DbMatchScoreByKind(d, target, prediction, rows, predicted, a, b, 7), 0.0);
  EXPECT_NEAR(DbMatchScoreByKind(d, target, prediction, rows, predicted, a, b, 2), t * 100.0 / 200.0, 1e-12);
}

TEST_F(FormulaObjectivesTest, SpectralDistances) {
  int enabled[10] = {1, 1, 1, 1, 1};
  EXPECT_DOUBLE_EQ(MultiAngleSpectralError(prediction, target, 0, enabled), 0.0);
  // 400 and 410 nm carry no weight in mode 0.
  for (auto& curve : prediction) curve[0] = 0.9, curve[1] = 0.01;
  EXPECT_DOUBLE_EQ(MultiAngleSpectralError(prediction, target, 0, enabled), 0.0);
  EXPECT_GT(MultiAngleSpectralError(prediction, target, 1, enabled), 0.0);
  int none[10] = {};
  EXPECT_DOUBLE_EQ(MultiAngleSpectralError(prediction, target, 1, none), 0.0);
  EXPECT_DOUBLE_EQ(MultiAngleSpectralError(prediction, target, 2, enabled), 0.0);

  EXPECT_DOUBLE_EQ(SpectralColourDistance(target[0], target[0]), 0.0);
  core::Spectrum31 negative = target[0];
  negative[10] = -0.2;
  EXPECT_TRUE(std::isfinite(SpectralColourDistance(negative, target[0])));

  const core::ColourTriple x = {20, 30, 40}, y = {20, 30, 40};
  EXPECT_DOUBLE_EQ(XyzError(x, y, 0), 0.0);
  const core::ColourTriple z = {27, 30, 40};
  EXPECT_NEAR(XyzError(z, x, 0), 3.0 - std::pow(20.0, 1.0 / 3.0), 1e-12);
}

}  // namespace
}  // namespace engine
