/*
 * Writes history steps through AccessHistoryData and checks them twice: as raw bytes at fixed
 * offsets of the data, side and image files, and as fields of HistoryTable after a read. A step's
 * place is work × 10 + step, so works 0 to 199 with ten steps each fill 2,000 records. FillStep
 * supplies the values for both sides of the comparison. HistoryTable and the record buffers are
 * shared globals, so the tests clear or overwrite them between a write and the read that checks
 * it.
 */
#include "core/data/records/history_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"
#include "platform/text/text.h"

namespace core {
namespace {

using testing::F32At;
using testing::F64At;
using testing::I16At;
using testing::I32At;

// MeasureType 8 makes an access take in the three image files besides the two record files. A test
// that wants no images has to change it after SetUp.
class HistoryFilesTest : public testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    MeasureConditions.MeasureType = 8;
  }
  // A plain kHistoryWrite fails when a file is missing, so the tests that use it first lay out
  // zeroed files of 200 × 10 records. The argument limits how many image files are made.
  void CreateFamily(int images = 3) {
    const DataPathTableRecord& t = DataPathTable;
    Zeros(t.HSTdataPath, kHistoryRecordSize, 2000);
    Zeros(t.HSTSdataPath, kHistorySideRecordSize, 2000);
    const std::string* img[] = {&t.HSTdataImagePath, &t.HSTdataImage2Path, &t.HSTdataImage3Path};
    for (int a = 0; a < images; ++a) Zeros(*img[a], kImageDataRecordSize, 2000);
  }
  // Returns raw file bytes, bypassing the history code under test. The checks are EXPECT because a
  // fatal assertion can't be used in a function that returns a value; after a failed read the
  // vector is still zero and the comparisons fail as well.
  static std::vector<std::uint8_t> At(const std::string& path, std::uint64_t offset, std::size_t size) {
    platform::fs::RecordFile f;
    std::vector<std::uint8_t> bytes(size);
    EXPECT_TRUE(f.Open(path, size, platform::fs::RecordFile::Access::Read));
    EXPECT_EQ(f.ReadAt(offset, bytes), static_cast<long long>(size));
    return bytes;
  }
};

void FillStep(HistoryRecord& h, int seed) {
  std::memset(&h, 0, sizeof h);
  h.TrialSpectra[0][0] = seed + 0.5;
  h.ColourValues[0][3] = 1.75;
  for (int i = 0; i < kGroupedSlots; ++i) h.Formula.Ids[i] = seed + i, h.Formula.Amounts[i] = i * 2.0;
  h.StepValue = -1, h.StepInt16 = 86, h.TrialKind = 2;
  h.StepDoubles[2] = 30.08;
  h.SecondAmounts[14] = 31.12;
  h.SideDoubles[2] = 0.16;
  h.ThirdAmounts[0] = 0.24, h.FourthAmounts[14] = 2.40;
  h.Slots.Ids[0] = 7, h.Slots.Layers[14] = 1, h.Slots.Classes[0] = 3, h.Slots.Amounts[0] = 3.28;
  h.SecondSlotAmounts[14] = 5.60;
  h.SlotValueRows[0][59] = 0x56, h.SlotValueRows[1][59] = 0x68;
  h.ExtraIds[0] = 68, h.ExtraAmounts[9] = 7.44f, h.ExtraValues[9] = 7.84f;
  h.SideInt16[0] = 788, h.SideInt16[1] = 790;
  platform::text::CopyToField("step " + std::to_string(seed), h.Comment);
  h.SideDoubles2[0] = 10.64, h.SideDoubles2[1] = 10.72;
  // Gives each angle its own value, 0.5, 1.5 and 2.5, so that angles swapped between the image
  // files would be noticed.
  for (int a = 0; a < kImageAngles; ++a) h.ImageStats.HistogramRanges[a][0][0] = a + 0.5f;
  h.ImageValues[0] = 60.0f, h.TextureValues[9] = 1.25f;
}

TEST_F(HistoryFilesTest, GoldenOffsetsAndRoundTripOfWorks0And199) {
  CreateFamily();
  const DataPathTableRecord& t = DataPathTable;
  // The first and last work bound the files: step 9 is record 9 at byte 28,224 for work 0, and the
  // final record for work 199.
  for (int work : {0, 199}) {
    for (int step = 0; step < 10; ++step) {
      FillStep(HistoryTable[step], work * 10 + step);
      ASSERT_EQ(AccessHistoryData(work, step, kHistoryWrite), 0);
    }
    // Step 9 of work 199 is record 1,999, at offset 6,268,864 of HSTdata.
    const std::uint64_t record = work * 10 + 9;
    if (work == 199) {
      EXPECT_EQ(record * kHistoryRecordSize, 6268864u);
    }
    // Here the seed equals the record number, so the bytes also prove which step was stored.
    // Formula.Ids[14] of record 1,999 reads 1999 + 14 = 2013, and SecondAmounts[14] at 3128 takes
    // the last 8 of the 3,136 bytes.
    const auto r = At(t.HSTdataPath, record * kHistoryRecordSize, kHistoryRecordSize);
    EXPECT_EQ(F64At(r, 0), record + 0.5);
    EXPECT_EQ(F64At(r, 2480 + 24), 1.75);
    EXPECT_EQ(I32At(r, 2800), static_cast<int>(record));
    EXPECT_EQ(I32At(r, 2848 + 8), static_cast<int>(record) + 14);
    EXPECT_EQ(F64At(r, 2960 + 16), 28.0);
    EXPECT_EQ(I16At(r, 2984), -1);
    EXPECT_EQ(I16At(r, 2986), 86);
    EXPECT_EQ(I32At(r, 2988), 2);
    EXPECT_EQ(F64At(r, 3008), 30.08);
    EXPECT_EQ(F64At(r, 3128), 31.12);
    const auto s = At(t.HSTSdataPath, record * kHistorySideRecordSize, kHistorySideRecordSize);
    EXPECT_EQ(F64At(s, 16), 0.16);
    EXPECT_EQ(F64At(s, 24), 0.24);
    EXPECT_EQ(F64At(s, 256), 2.40);
    EXPECT_EQ(I16At(s, 264), 7);
    EXPECT_EQ(s[308], 1);
    EXPECT_EQ(s[309], 3);
    EXPECT_EQ(F64At(s, 328), 3.28);
    EXPECT_EQ(F64At(s, 560), 5.60);
    EXPECT_EQ(s[627], 0x56);
    EXPECT_EQ(s[687], 0x68);
    EXPECT_EQ(I16At(s, 688), 68);
    EXPECT_EQ(F32At(s, 744), 7.44f);
    EXPECT_EQ(F32At(s, 784), 7.84f);
    EXPECT_EQ(I16At(s, 788), 788);
    EXPECT_EQ(I16At(s, 790), 790);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s[808])), "step " + std::to_string(record));
    EXPECT_EQ(F64At(s, 1064), 10.64);
    EXPECT_EQ(F64At(s, 1072), 10.72);
    const auto im3 = At(t.HSTdataImage3Path, record * kImageDataRecordSize, kImageDataRecordSize);
    EXPECT_EQ(F32At(im3, 17696), 2.5f);
    const auto im1 = At(t.HSTdataImagePath, record * kImageDataRecordSize, kImageDataRecordSize);
    EXPECT_EQ(F32At(im1, 17720), 60.0f);
    EXPECT_EQ(F32At(im1, 17780), 1.25f);
  }
  for (int work : {0, 199}) {
    // Many fields are equal in each step, such as SideDoubles2[1], and would pass as left-overs of
    // the writing loop without this clear.
    ClearHistoryData(0);
    // Reads the ten steps before comparing, so a read that disturbs a neighbouring step is caught.
    for (int step = 0; step < 10; ++step) ASSERT_EQ(AccessHistoryData(work, step, kHistoryRead), 0);
    for (int step = 0; step < 10; ++step) {
      HistoryRecord expected;
      FillStep(expected, work * 10 + step);
      const HistoryRecord& h = HistoryTable[step];
      EXPECT_EQ(h.StepValue, -1);  // int16 -1 widens to int32 -1
      EXPECT_STREQ(h.Comment, expected.Comment);
      EXPECT_EQ(std::memcmp(&h.Formula, &expected.Formula, sizeof h.Formula), 0);
      EXPECT_EQ(std::memcmp(&h.Slots, &expected.Slots, sizeof h.Slots), 0);
      EXPECT_EQ(std::memcmp(h.FourthAmounts, expected.FourthAmounts, sizeof h.FourthAmounts), 0);
      EXPECT_EQ(h.SideDoubles2[1], 10.72);
      EXPECT_EQ(h.ExtraValues[9], 7.84f);
      EXPECT_EQ(h.ImageStats.HistogramRanges[2][0][0], 2.5f);
    }
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(HistoryFilesTest, CommentOfStepNineLeavesTheOthers) {
  CreateFamily();
  for (int step = 0; step < 10; ++step) {
    FillStep(HistoryTable[step], step);
    // Each step gets 127 copies of its own letter, 'a' for step 0 up to 'j' for step 9. A comment
    // that spilled into another record would bring a foreign letter or change the length.
    platform::text::CopyToField(std::string(127, static_cast<char>('a' + step)), HistoryTable[step].Comment);
    ASSERT_EQ(AccessHistoryData(42, step, kHistoryWrite), 0);
  }
  ClearHistoryData(0);
  for (int step = 0; step < 10; ++step) ASSERT_EQ(AccessHistoryData(42, step, kHistoryRead), 0);
  for (int step = 0; step < 10; ++step)
    EXPECT_EQ(std::string(HistoryTable[step].Comment), std::string(127, static_cast<char>('a' + step)));
}

TEST_F(HistoryFilesTest, WithoutImagesOnlyTwoFilesAndTheImageValuesStay) {
  MeasureConditions.MeasureType = 0;
  CreateFamily(0);
  FillStep(HistoryTable[3], 3);
  ASSERT_EQ(AccessHistoryData(1, 3, kHistoryWrite), 0);
  // Changes the table's copy after the write, so the 60.0 expected below has to be delivered by
  // the read.
  HistoryTable[3].ImageValues[0] = 0.0f;
  ASSERT_EQ(AccessHistoryData(1, 3, kHistoryRead), 0);
  EXPECT_EQ(HistoryTable[3].StepInt16, 86);
  // No image file is read: the values come from the angle-1 buffer as the write packed it.
  EXPECT_EQ(HistoryTable[3].ImageValues[0], 60.0f);
  EXPECT_FALSE(platform::fs::FileExists(DataPathTable.HSTdataImagePath));
}

TEST_F(HistoryFilesTest, CreationFailuresAndRanges) {
  ClearHistoryData(1);
  ASSERT_EQ(AccessHistoryData(3, 2, kHistoryWriteBuffers), 0);  // creates every file, images included
  for (const std::string* p : {&DataPathTable.HSTdataPath, &DataPathTable.HSTSdataPath, &DataPathTable.HSTdataImagePath,
                               &DataPathTable.HSTdataImage2Path, &DataPathTable.HSTdataImage3Path})
    EXPECT_TRUE(platform::fs::FileExists(*p)) << *p;
  // Work 3, step 2 is record 32, and a created file ends right behind the record written: 33
  // records, not the full 2,000.
  EXPECT_EQ(*platform::fs::FileSize(DataPathTable.HSTdataPath), 33 * kHistoryRecordSize);

  std::filesystem::remove(Host(DataPathTable.HSTdataPath));
  EXPECT_EQ(AccessHistoryData(3, 2, kHistoryWrite), -1);
  EXPECT_FALSE(platform::fs::FileExists(DataPathTable.HSTdataPath));
  std::filesystem::remove(Host(DataPathTable.HSTdataImage2Path));
  // Restores both removed files, so that after the second removal the read gets past HSTdata and
  // fails on the image file.
  ASSERT_EQ(AccessHistoryData(3, 2, kHistoryWriteBuffers), 0);
  std::filesystem::remove(Host(DataPathTable.HSTdataImage2Path));
  EXPECT_EQ(AccessHistoryData(3, 2, kHistoryRead), -1);
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Can not Open Histry Data File.", "Can not Open Histry Image Data File."}));

  // Drops the two earlier messages; the empty list at the end then shows that work or step numbers
  // out of range are refused silently.
  prompter_->Clear();
  for (auto [work, step] : {std::pair{-1, 0}, {200, 0}, {0, -1}, {0, 10}})
    for (int mode : {kHistoryRead, kHistoryWrite, kHistoryReadBuffers, kHistoryWriteBuffers})
      EXPECT_EQ(AccessHistoryData(work, step, mode), -1);
  // An unknown mode with a valid work and step counts as success and shows nothing.
  EXPECT_EQ(AccessHistoryData(0, 0, 9), 0);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace core
