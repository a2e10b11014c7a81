#include "instruments/gonio/gonio_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/data/measure_geometry.h"
#include "core/data/state/gonio_state.h"
#include "instruments/tests/gonio_test_support.h"
#include "platform/fs/fs.h"

namespace {

using instruments::gonio::MachineParamPath;
using instruments::gonio::ReadWriteClbFile;
using instruments::gonio::RUDU_Read_Write_MachineParam;
using instruments::gonio_testing::HostBytes;
using instruments::gonio_testing::WriteHostBytes;

class GonioFilesTest : public instruments::gonio_testing::GonioTest {};

TEST_F(GonioFilesTest, WritesAreExactImagesAndKeepALongerFilesTail) {
  // A longer file keeps its tail; the record and the reserved bytes go back as read.
  std::vector<char> image = HostBytes(MachineParamPath());
  ASSERT_EQ(image.size(), core::kMachineParamFileSize);
  image[40] = 0x5A;                                   // reserved 36..935
  image[151373] = 0x33;                               // reserved 151372..151375
  for (int i = 0; i < 10; ++i) image.push_back('T');  // a tail beyond the record
  WriteHostBytes(MachineParamPath(), image);
  ASSERT_EQ(RUDU_Read_Write_MachineParam(0), 0);
  EXPECT_EQ(core::AxisHomeOffsets[2], 0);  // the file's tilt-unit offset, not the start value 25
  core::RuduMachineParams.TiltHomeInterval = 7;
  core::RuduMachineParams.GonioAngleLimits[2] = 55.5f;
  ASSERT_EQ(RUDU_Read_Write_MachineParam(1), 0);
  const std::vector<char> written = HostBytes(MachineParamPath());
  ASSERT_EQ(written.size(), core::kMachineParamFileSize + 10);
  EXPECT_EQ(written[40], 0x5A);
  EXPECT_EQ(written[151373], 0x33);
  EXPECT_EQ(written.back(), 'T');
  std::int32_t interval = 0;
  std::memcpy(&interval, written.data() + 65520, 4);
  EXPECT_EQ(interval, 7);
  float limit = 0;
  std::memcpy(&limit, written.data() + 151368, 4);
  EXPECT_EQ(limit, 55.5f);
  // Fields at their byte offsets, little-endian, whatever the record's layout in memory.
  core::RuduMachineParams.PtbMeasured[39][34] = -2.5;
  core::RuduMachineParams.RotationMode = 1;
  ASSERT_EQ(RUDU_Read_Write_MachineParam(1), 0);
  const std::vector<char> fields = HostBytes(MachineParamPath());
  const auto f64 = [&](std::size_t at) {
    double v = 0;
    std::memcpy(&v, fields.data() + at, 8);
    return v;
  };
  EXPECT_EQ(f64(936), 0.333333);     // SampleNdFactor[0]
  EXPECT_EQ(f64(968), 0.333333);     // ReferenceNdFactor[0]
  EXPECT_EQ(f64(1000), 0.01);        // G1Factor
  EXPECT_EQ(f64(45936), 1.0);        // McCorrection
  EXPECT_EQ(f64(116480), 1.0);       // PtbCorrection
  EXPECT_EQ(f64(151360 - 8), -2.5);  // the last of PtbMeasured
  EXPECT_EQ(fields[65592], 1);       // RotationMode
  std::int32_t tilt_last = 0;
  std::memcpy(&tilt_last, fields.data() + 65532 + 14 * 4, 4);
  float tilt = 0;
  std::memcpy(&tilt, &tilt_last, 4);
  EXPECT_EQ(tilt, 70.0f);  // TiltCompensation[14]
  ASSERT_EQ(RUDU_Read_Write_MachineParam(0), 0);
  EXPECT_EQ(core::GonioLimits.Tilt, 55.5f);  // the conversion's limits follow the file
  EXPECT_EQ(core::RuduMachineParams.PtbMeasured[39][34], -2.5);

  // At most the record's length: exactly the record.
  WriteHostBytes(MachineParamPath(), std::vector<char>(100, 1));
  ASSERT_EQ(RUDU_Read_Write_MachineParam(1), 0);
  EXPECT_EQ(HostBytes(MachineParamPath()).size(), core::kMachineParamFileSize);
  WriteHostBytes(core::DataPathTable.CalibPath, std::vector<char>(8, 0));
  core::ClbBlock[39][34] = 0.25;
  ASSERT_EQ(ReadWriteClbFile(1), 0);
  const std::vector<char> clb = HostBytes(core::DataPathTable.CalibPath);
  ASSERT_EQ(clb.size(), core::kClbFileSize);
  double last = 0;
  std::memcpy(&last, clb.data() + core::kClbFileSize - 8, 8);
  EXPECT_EQ(last, 0.25);
}

TEST_F(GonioFilesTest, MissingAndShortFilesAreReportedAndLeaveNoMix) {
  const auto host = platform::fs::HostPath(MachineParamPath());
  std::filesystem::remove(host);
  EXPECT_EQ(RUDU_Read_Write_MachineParam(1), -1);
  EXPECT_FALSE(std::filesystem::exists(host));  // a write never creates it
  EXPECT_EQ(RUDU_Read_Write_MachineParam(0), -1);
  EXPECT_FALSE(core::RuduMachineParamsLoaded);
  EXPECT_EQ(RUDU_Read_Write_MachineParam(2), 0);  // any other mode touches no file

  // A short file: nothing of it is kept, and a measurement refuses to start.
  core::RuduMachineParams.HoldingTime = 9;
  std::vector<char> front(1000, 0);
  front[936] = 1;
  WriteHostBytes(MachineParamPath(), front);
  EXPECT_EQ(RUDU_Read_Write_MachineParam(0), -1);
  EXPECT_EQ(core::RuduMachineParams.HoldingTime, 0);
  EXPECT_EQ(core::RuduMachineParams.SampleNdFactor[0], 0.0);
  EXPECT_FALSE(core::RuduMachineParamsLoaded);
  Rudu(0, 45, 0);
  EXPECT_EQ(instruments::gonio::StartGonioRun(false), instruments::gonio::GonioRunRefusal::kNoMachineParameters);

  std::filesystem::remove(platform::fs::HostPath(core::DataPathTable.CalibPath));
  EXPECT_EQ(ReadWriteClbFile(0), -1);
  EXPECT_FALSE(core::ClbBlockLoaded);
  const auto texts = prompter_->Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Can not oepn RUDU Machine Parameter file."), 2);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Can not Open CLB File."), 1);
}

}  // namespace
