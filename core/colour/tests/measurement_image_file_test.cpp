/*
 * Takes one measurement image through AccessMeasureImageFile, writing with mode 1 and reading with
 * mode 0, and checks the file, the L*a*b* table and the XYZ table that reading fills. The global
 * settings and both tables are shared state, so the measure type, illuminant and observer are set
 * before the calls, and the write must come before the read.
 */
#include "core/colour/measurement_image_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/colour/cielab.h"
#include "core/data/records/measurement_files.h"
#include "core/data/tests/data_test_support.h"

namespace core {
namespace {

using testing::F32At;

class MeasurementImageFileTest : public testing::DataFolderTest {};

TEST_F(MeasurementImageFileTest, ImagesFollowTheMeasureTypeAndReadWithTheirXyz) {
  const std::string path = "C:\\img\\S1.dat";
  MeasureConditions.MeasureType = 4;
  EXPECT_EQ(AccessMeasureImageFile(path, 0), -1);  // no image to read, but no file either
  MeasureConditions.MeasureType = 7;
  SettingsBlock.IlluminantIndexSetting = -1;
  SettingsBlock.ObserverSetting = 0;
  for (auto& image : MeasurementImageTable)
    for (auto& row : image)
      for (auto& pixel : row) pixel[0] = pixel[1] = pixel[2] = 0.0f;
  MeasurementImageTable[1][719][519][0] = 100.0f;  // a white pixel
  MeasurementImageTable[1][719][518][0] = 50.0f;
  MeasurementImageTable[1][719][518][1] = 20.0f;
  MeasurementImageTable[1][719][518][2] = -30.0f;
  std::filesystem::create_directories(Host("C:\\img"));
  ASSERT_EQ(AccessMeasureImageFile(path, 1), 0);
  // One image is 720 · 520 pixels of three 4-byte floats, 4492800 bytes. The white pixel is the
  // last of the second image, so its L* starts 12 bytes before the end.
  EXPECT_EQ(platform::fs::FileSize(path).value_or(0), 8985600u);  // two images
  EXPECT_EQ(F32At(Bytes(path), 8985600 - 12), 100.0f);

  // Wiped in memory, so that the 100 found below can only come from the file.
  MeasurementImageTable[1][719][519][0] = 0.0f;
  ASSERT_EQ(AccessMeasureImageFile(path, 0), 0);
  EXPECT_EQ(MeasurementImageTable[1][719][519][0], 100.0f);
  // The white pixel gives the white point of the current illuminant and observer, every
  // pixel converts back to its L*a*b*.
  const float* white = MeasurementImageXyzTable[1][719][519];
  EXPECT_NEAR(white[1], 100.0f, 1e-4);
  ColourTriple white_point;
  LabToXYZ({100.0, 0.0, 0.0}, white_point, kIlluminantCurrent, kObserverCurrent);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(white[c], white_point[c], 1e-3) << c;
  EXPECT_GT(white[0], 90.0f);
  const float* pixel = MeasurementImageXyzTable[1][719][518];
  ColourTriple lab;
  XYZToLab({pixel[0], pixel[1], pixel[2]}, lab, kIlluminantCurrent, kObserverCurrent);
  EXPECT_NEAR(lab[0], 50.0, 1e-4);
  EXPECT_NEAR(lab[1], 20.0, 1e-4);
  EXPECT_NEAR(lab[2], -30.0, 1e-4);
}

}  // namespace
}  // namespace core
