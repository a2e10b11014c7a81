/*
 * Checks the image paths that BuildSampleImagePath forms from a source, part, number, sub-number,
 * variant and view, and the choice CurrentSampleImagePath makes for the viewer. The inputs are
 * partly process-wide globals: the data folders, the settings block, the database set and the
 * current work, history step and output. A test therefore sets the globals first, rebuilds the
 * path table if a folder changed, and then compares against paths written out in full.
 */
#include "core/data/records/sample_images.h"

#include <gtest/gtest.h>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/work_tables.h"
#include "platform/text/text.h"

namespace core {
namespace {

class SampleImagePathTest : public ::testing::Test {
 protected:
  // The folders are assigned before BuildDataPaths because the table is derived from them; a test
  // that changes DataFolder later has to rebuild it.
  void SetUp() override {
    SettingsBlock = SettingsRecord{};
    DataFolder = PrimaryDataFolder = "D:\\Paint";
    BuildDataPaths();
  }
  void TearDown() override { DBSetSelector = 0; }
};

// Numbers are padded by source: 7 becomes 007 in work data, 1234 becomes 00001234 in the database.
// For primary data, sub-number 21 with variant 1 ends in T1B, and 11 with variant 2 in B0D. Views
// 7 and 8 change the extension to .lab and .dat.
TEST_F(SampleImagePathTest, FormsOfTheTable) {
  const std::string img = "D:\\Paint\\ImageData\\";
  struct Case {
    int source, part, number, sub, variant, view, set;
    std::string path;
  } cases[] = {
      {0, 1, 7, 12, 0, 3, 0, img + "WorkData\\OD\\IWO007_C012T_S45.bmp"},
      {0, 0, 7, 0, 2, 7, 0, img + "WorkData\\TD\\IWT007_TARGD.lab"},
      {0, 2, 7, 3, 1, 1, 0, img + "WorkData\\HD\\IWH007_H003S_M.bmp"},
      {0, 0, 7, 0, 5, 0, 0, ""},
      {1, 1, 1234, 3, 2, 0, 2, img + "DataBaseU\\IDB00001234_H03S.bmp"},
      {1, 0, 1234, 0, 0, 5, 0, img + "DataBase\\IDB00001234_TT_C2.bmp"},
      {1, 0, 1234, 0, 0, 0, 3, ""},
      {2, 2, 5, 21, 1, 0, 0, img + "PrimaryData\\EM\\IPP005_MT1B.bmp"},
      {2, 2, 5, 11, 2, 0, 0, img + "PrimaryData\\EP\\IPP005_MB0D.bmp"},
      {2, 3, 2, 13, 2, 0, 0, img + "PrimaryData\\FF\\IPF002_MM3D.bmp"},
      {2, 3, 2, -2, 0, 0, 0, ""},
      {2, 0, 2, 13, 0, 0, 0, img + "PrimaryData\\CL\\IPC002_M13W.bmp"},
      {2, 1, 9, -1, 1, 8, 0, img + "PrimaryData\\EM\\IPM009_MSRB_15D.dat"},
      {4, 0, 0, 0, 0, 1, 0, img + "BLANK_BYK.bmp"},
      {4, 0, 0, 0, 0, 3, 0, ""},
      {5, 0, 0, 0, 0, 2, 0, img + "Default_S15.bmp"},
      {6, 1, 0, 0, 0, 6, 0, img + "WorkData\\MV\\IMV_B_C3.bmp"},
      {7, 0, 0, 0, 0, 0, 0, img + "WorkData\\MV\\IMV_TARGET.bmp"},
      {9, 0, 0, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // The set is no argument of the call but a global, so it must be assigned before each one; set
    // 2 turns DataBase into DataBaseU.
    DBSetSelector = static_cast<std::int16_t>(c.set);
    EXPECT_EQ(BuildSampleImagePath(c.source, c.part, c.number, c.sub, c.variant, c.view), c.path)
        << c.source << "/" << c.part << "/" << c.sub << "/" << c.variant;
  }
}

TEST_F(SampleImagePathTest, ImagesBesideTheMeasuredDataFiles) {
  // Source 3 takes its folder and stem from the data set path, source 8 from the data file path.
  // The stem keeps its dot, so Panel.mdat gives "Panel._00042".
  platform::text::CopyToField("C:\\Data\\Panel.mdat", SettingsBlock.MeasureDataSetPath);
  platform::text::CopyToField("C:\\Data\\Form.mdat", SettingsBlock.MeasureDataFilePath);
  EXPECT_EQ(BuildSampleImagePath(3, 0, 42, 0, 0, 2), "C:\\Data\\IMD_Panel._00042_S15.bmp");
  EXPECT_EQ(BuildSampleImagePath(8, 1, 42, 0, 0, 2), "C:\\Data\\IMD_Form._00042_S15T.bmp");
  // A long data folder gives a long path, never a cut one.
  DataFolder = "D:\\" + std::string(200, 'p');
  BuildDataPaths();
  EXPECT_EQ(BuildSampleImagePath(0, 0, 1, 0, 0, 0), DataFolder + "\\ImageData\\WorkData\\TD\\IWT001_TARGT.bmp");
}

TEST_F(SampleImagePathTest, TheViewerSelection) {
  CurrentWork = 4;
  // With history step -1 the output number 3 is used (C003); once the step is 2, the history image
  // H002 is.
  CurrentHistoryStep = -1;
  CurrentOutput = 3;
  std::string path = "unchanged";
  ImageViewerArgs = {6, 0, 0, 0, 0};
  CurrentSampleImagePath(0, 0, path);
  EXPECT_EQ(path, "unchanged");
  ImageViewerArgs = {2, 0, 0, 0, 0};
  CurrentSampleImagePath(0, 1, path);
  EXPECT_EQ(path, "D:\\Paint\\ImageData\\WorkData\\OD\\IWO004_C003S_M.bmp");
  CurrentHistoryStep = 2;
  ImageViewerArgs = {1, 0, 0, 0, 0};
  CurrentSampleImagePath(0, 0, path);
  EXPECT_EQ(path, "D:\\Paint\\ImageData\\WorkData\\HD\\IWH004_H002T.bmp");
  ImageViewerArgs = {3, 0, 1, 11, 8};  // metallic image 11 is level 21
  CurrentSampleImagePath(0, 0, path);
  EXPECT_EQ(path, "D:\\Paint\\ImageData\\PrimaryData\\EM\\IPM008_MT1W.bmp");
  path = "unchanged";
  ImageViewerArgs = {3, 0, 0, 4, 8};  // absorption has no image 4
  CurrentSampleImagePath(0, 0, path);
  EXPECT_EQ(path, "unchanged");
  // TearDown resets only the set selector, so these globals are put back here for the tests that
  // follow.
  CurrentWork = 0;
  CurrentHistoryStep = 0;
  CurrentOutput = -1;
}

}  // namespace
}  // namespace core
