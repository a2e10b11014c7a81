/*
 * Checks the two conversions from Si and Sa to a sparkle grade at known points and where their
 * branches meet, then that reading a primary data record replaces its stored grades with computed
 * ones.
 */
#include "core/data/sparkle_grade.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/records/data_paths.h"
#include "core/data/records/primary_data.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/tests/primary_fixture.h"

namespace core {
namespace {

TEST(SparkleGradeTest, BothConversions) {
  EXPECT_FLOAT_EQ(SparkleGradeFromSiSa(4, 4), 0.6f);
  EXPECT_FLOAT_EQ(SparkleGradeFromSiSa(1, 1), static_cast<float>(0.2 * std::pow(0.35, 5)));
  // The expected values fit c = 0.35 * sqrt(Si * Sa), with 0.2 * c^5 below 1 and c - 0.8 above:
  // here c = 0.7 gives 0.033614, and (4, 4) gives 1.4 - 0.8 = 0.6.
  EXPECT_FLOAT_EQ(SparkleGradeFromSiSa(4, 1), 0.033614f);
  EXPECT_EQ(SparkleGradeFromSiSaLinear(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(SparkleGradeFromSiSaLinear(4, 4), 0.6f);
  // Both sides of c = 1 meet at 0.2.
  const float at_one = static_cast<float>(1.0 / 0.35);
  EXPECT_NEAR(SparkleGradeFromSiSa(at_one * 0.9999f, at_one), 0.2f, 1e-4);
  EXPECT_NEAR(SparkleGradeFromSiSa(at_one * 1.0001f, at_one), 0.2f, 1e-4);
}

class LoaderGradeTest : public testing::DataFolderTest {};

TEST_F(LoaderGradeTest, TheLoaderRecomputesTheGrades) {
  BuildDataPaths();
  testing::RecordBytes e(640);
  // The stored grades 9.0 and 0.05 are far from what Si and Sa yield, so a loader that kept them
  // would fail.
  e.F32(0, 9.0f).F32(4, 1.0f).F32(8, 4.0f).F32(12, 0.05f);  // Sg15, Sa15, Si15, Sg45
  testing::PutRecord(DataPathTable.emdataImgEPath, 0, e);
  MeasureConditions.MeasureType = 3;
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kMetallic, 0), 0);
  const TextureValues& v = EmLevelTextureW[0][0];
  EXPECT_EQ(v[kTextureSi15], 4.0f);
  EXPECT_EQ(v[kTextureSa15], 1.0f);
  EXPECT_FLOAT_EQ(v[kTextureSg15], 0.033614f);
  // Sg45 from the floored Si45 and Sa45 (0.1 each): 0.2 * 0.035^5.
  EXPECT_FLOAT_EQ(v[kTextureSg45], static_cast<float>(0.2 * std::pow(0.035, 5)));
}

}  // namespace
}  // namespace core
