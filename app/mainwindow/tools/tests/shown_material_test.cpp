// The material of the five-language windows' "BRDF": which record, which spectra, and where the
// sample's first image value goes.

#include "app/mainwindow/tools/shown_material.h"

#include <gtest/gtest.h>

#include "core/data/settings_block.h"
#include "core/data/work_tables.h"

namespace app {
namespace {

class ShownMaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = core::MeasureConditions;
    core::MeasureConditions.GeometryCount = 5;
    core::HistoryTable[2] = {};
    core::OutputTable[3] = {};
    Fill(core::HistoryTable[2], core::HistoryTable[2].TrialSpectra, 0.25f);
    Fill(core::OutputTable[3], core::OutputTable[3].PredictedSpectra, 0.5f);
  }
  void TearDown() override {
    core::MeasureConditions = saved_;
    core::HistoryTable[2] = {};
    core::OutputTable[3] = {};
  }
  // Spectra base + geometry + band / 100, image rows by angle and band, first image value 42.
  template <typename Record>
  static void Fill(Record& r, core::AngleSpectra& spectra, float base) {
    for (std::size_t g = 0; g < spectra.size(); ++g)
      for (std::size_t b = 0; b < 31; ++b) spectra[g][b] = base + static_cast<double>(g) + static_cast<double>(b) / 100;
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 8; ++b) r.ImageStats.Rows[a][3][b] = base + static_cast<float>(10 * a + b);
    r.ImageValues[0] = 42.0f;
    for (int t = 0; t < 10; ++t) r.TextureValues[t] = base + static_cast<float>(t);
  }
  core::MeasureConditionsRecord saved_;
};

TEST_F(ShownMaterialTest, TheShownStepOrCandidateWithItsImageValueInPlace) {
  struct Case {
    int step, candidate, bands, replaced;
    float base;
  } cases[] = {
      {2, 7, 31, 0, 0.25f},   // a step wins over the candidate
      {-1, 3, 16, 1, 0.5f},   // the candidate, sixteen bands, the second angle's first value
      {-1, 3, 31, -1, 0.5f},  // no value replaced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step * 100 + c.candidate);
    const auto m = ShownMaterialOf(c.step, c.candidate, c.bands, c.replaced);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->spectra.size(), 100u);
    EXPECT_DOUBLE_EQ(m->spectra[4][c.bands - 1], c.base + 4 + (c.bands - 1) / 100.0);
    if (c.bands < 31) {
      EXPECT_EQ(m->spectra[4][c.bands], 0.0) << "bands past the count stay empty";
    }
    EXPECT_EQ(m->spectra[5][0], 0.0) << "geometries past the instrument's stay empty";
    for (int a = 0; a < 3; ++a) {
      const float first = a == c.replaced ? 42.0f : c.base + static_cast<float>(10 * a);
      EXPECT_FLOAT_EQ(m->image_bands[a][0], first) << a;
      EXPECT_FLOAT_EQ(m->image_bands[a][6], c.base + static_cast<float>(10 * a + 6)) << a;
    }
    EXPECT_FLOAT_EQ(m->texture[9], c.base + 9);
    EXPECT_EQ(m->colours[0][0], 0.0);
  }
  // Nothing shown: no step, no candidate; or a step beyond the history.
  EXPECT_FALSE(ShownMaterialOf(-1, -1, 31, 0));
  EXPECT_FALSE(ShownMaterialOf(core::kHistorySteps, 3, 31, 0));
  EXPECT_FALSE(ExportShownMaterial(-1, core::kOutputCount, 31, 0));
}

}  // namespace
}  // namespace app
