// Which colorants are complete for a calculation kind, and the disk-space report.

#include "database/maintenance/primary_completeness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/data/tables/colorant_tables.h"
#include "database/store/tests/db_test_support.h"

namespace database::testing {
namespace {

class PrimaryCompletenessTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    Fill(1.0);
  }
  void TearDown() override {
    Fill(0.0);
    DatabaseTest::TearDown();
  }
  // Every value the checks read of colorant 4 of each category set to v.
  static void Fill(double v) {
    const int c = 4;
    for (int b = 0; b < 3; ++b) core::ClLevelSpectraW[c][b][0][0] = core::ClLevelSpectraB[c][b][0][0] = v;
    for (int b = 0; b < 7; ++b) core::ClStepSpectraW[c][b][0][0] = core::ClStepSpectraB[c][b][0][0] = v;
    for (double& k : core::ClLevelConc[c]) k = v;
    for (double& k : core::ClStepShare1[c]) k = v;
    for (core::EffectColorantTables& t : core::EffectTables) {
      for (int b = 0; b < 3; ++b) {
        t.LevelSpectraW[c][b][0][0] = t.LevelSpectraB[c][b][0][0] = v;
        t.LevelBands1W[c][b][3][0] = t.LevelBands1B[c][b][3][0] = static_cast<float>(v);
        t.LevelConc[c][b] = v;
      }
      for (int b = 0; b < 2; ++b) {
        t.EbSpectraW[c][b][0][0] = t.EbSpectraB[c][b][0][0] = v;
        t.EbBands1W[c][b][3][0] = t.EbBands1B[c][b][3][0] = static_cast<float>(v);
      }
      for (double& k : t.EbConc[c]) k = v;
    }
    core::ColorantName[3][c][0] = v != 0.0 ? 'F' : '\0';
  }
};

TEST_F(PrimaryCompletenessTest, TheEffectCategoriesTestDifferentBlocks) {
  for (int kind : {0, 1, 2}) {
    for (int category : {0, 1, 2, 3}) EXPECT_EQ(CheckPrimaryDataComplete(category, kind, 4), 0) << category << kind;
  }
  core::EffectTables[0].LevelSpectraB[4][2][0][0] = 0;  // set 2, block 3
  core::EffectTables[1].LevelSpectraB[4][2][0][0] = 0;
  EXPECT_EQ(CheckPrimaryDataComplete(1, 0, 4), 0);
  EXPECT_EQ(CheckPrimaryDataComplete(2, 0, 4), -1);
  Fill(1.0);
  core::EffectTables[0].EbSpectraB[4][0][0][0] = 0;  // set 4, block 1
  core::EffectTables[1].EbSpectraB[4][0][0][0] = 0;
  EXPECT_EQ(CheckPrimaryDataComplete(1, 0, 4), -1);
  EXPECT_EQ(CheckPrimaryDataComplete(2, 0, 4), 0);
  Fill(1.0);
  // Image values count for kind 1 only; a NaN counts as a value.
  core::EffectTables[0].EbBands1B[4][1][3][0] = 0;
  core::EffectTables[1].LevelConc[4][0] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CheckPrimaryDataComplete(1, 0, 4), 0);
  EXPECT_EQ(CheckPrimaryDataComplete(1, 1, 4), -1);
  EXPECT_EQ(CheckPrimaryDataComplete(2, 1, 4), 0);
}

TEST_F(PrimaryCompletenessTest, AbsorptionKindsAndFlopControlNames) {
  // Extended data only: complete for kind 2, not for 0 and 1.
  for (int b = 0; b < 3; ++b) core::ClLevelSpectraW[4][b][0][0] = 0;
  EXPECT_EQ(CheckPrimaryDataComplete(0, 0, 4), -1);
  EXPECT_EQ(CheckPrimaryDataComplete(0, 1, 4), -1);
  EXPECT_EQ(CheckPrimaryDataComplete(0, 2, 4), 0);
  EXPECT_EQ(CheckPrimaryDataComplete(0, 7, 4), 0);
  core::ClStepShare1[4][2] = 0;
  EXPECT_EQ(CheckPrimaryDataComplete(0, 2, 4), -1);
  // An unnamed flop-control colorant is incomplete for every kind; other categories and
  // colorants outside the table are always complete.
  core::ColorantName[3][4][0] = '\0';
  for (int kind : {0, 1, 2, 5}) EXPECT_EQ(CheckPrimaryDataComplete(3, kind, 4), -1) << kind;
  EXPECT_EQ(CheckPrimaryDataComplete(4, 0, 4), 0);
  EXPECT_EQ(CheckPrimaryDataComplete(0, 0, 100), 0);
  EXPECT_EQ(CheckPrimaryDataComplete(0, 0, -1), 0);
}

TEST_F(PrimaryCompletenessTest, DiskSpaceInWholeMiB) {
  EXPECT_EQ(FreeSpaceMiB(2147483648ull), 2048);
  EXPECT_EQ(FreeSpaceMiB(1048575), 0);
  EXPECT_EQ(FreeSpaceMiB(std::numeric_limits<std::uint64_t>::max()), std::numeric_limits<int>::max());
  std::filesystem::create_directories(Host("C:\\"));
  EXPECT_GE(FormatDiskSpaceReport(0), 0);
  EXPECT_EQ(FormatDiskSpaceReport(8), -1);
  EXPECT_EQ(FormatDiskSpaceReport(24), -1);
  EXPECT_EQ(FormatDiskSpaceReport(23), -1);  // no Z: folder under the drive root
}

}  // namespace
}  // namespace database::testing
