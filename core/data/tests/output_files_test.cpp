/*
 * Writes output results through AccessOutputData and AccessOutputRecord, then checks them twice:
 * as raw bytes at fixed file offsets and as fields read back into OutputTable. One output is
 * spread over a data file, a complex data file and an image file per angle, all using the same
 * record number, work * outputs per work + output. The tests share global state (OutputTable,
 * OutputRecordBuffers, CurrentOutput and the measure type), so each sets what it depends on before
 * a call. Files are normally created first, because most modes fail when one is missing.
 */
#include "core/data/records/output_files.h"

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

// Runs each test in a data folder with measure type 8, which has three image angles, so an output
// also has a record in three image files. A test that needs fewer angles changes the type itself.
class OutputFilesTest : public testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    MeasureConditions.MeasureType = 8;
  }
  // Makes zero-filled files with room for all 200 works of one kind: 200 * 100 = 20000 records for
  // kind 0 and 200 * 20 = 4000 for kind 1. With full-size files, even the last work can be read or
  // written without extending them.
  void CreateKind(int kind, int images = 3) {
    const std::uint64_t n = 200ull * OutputCountOfKind(kind);
    const DataPathTableRecord& t = DataPathTable;
    Zeros(kind ? t.OPT_CdataPath : t.OPTdataPath, kOutputRecordSize, n);
    Zeros(kind ? t.OPTCMPLX_CdataPath : t.OPTCMPLXdataPath, kOutputComplexRecordSize, n);
    const std::string* img[2][3] = {{&t.OPTdataImagePath, &t.OPTdataImage2Path, &t.OPTdataImage3Path},
                                    {&t.OPT_CdataImagePath, &t.OPT_CdataImage2Path, &t.OPT_CdataImage3Path}};
    for (int a = 0; a < images; ++a) Zeros(*img[kind][a], kImageDataRecordSize, n);
  }
  // Reads one record straight from disk, past the code under test, so that a matching mistake in
  // writing and reading cannot hide. The checks are EXPECTs because the function returns a value,
  // which a fatal ASSERT does not allow.
  static std::vector<std::uint8_t> Record(const std::string& path, std::size_t size, std::uint64_t n) {
    platform::fs::RecordFile f;
    std::vector<std::uint8_t> r(size);
    EXPECT_TRUE(f.Open(path, size, platform::fs::RecordFile::Access::Read));
    EXPECT_EQ(f.Read(n, r), static_cast<long long>(size));
    return r;
  }
};

// Builds a record whose values follow from the seed, so the same call later gives the expected
// result. Clearing the whole object first also zeroes any padding, which the memcmp checks of
// Formula and Slots rely on.
void FillOutput(OutputRecord& o, int seed) {
  std::memset(&o, 0, sizeof o);
  o.PredictedSpectra[9][30] = seed + 0.5;
  o.ColourValues[9][3] = seed + 0.25;
  // With seed 199, Ids[14] is 213 and Amounts[14] is 14.5; a distinct value per slot exposes
  // swapped or shifted slots.
  for (int i = 0; i < kGroupedSlots; ++i) o.Formula.Ids[i] = seed + i, o.Formula.Amounts[i] = i + 0.5;
  platform::text::CopyToField("one", o.HeaderText1);
  platform::text::CopyToField("two", o.HeaderText2);
  platform::text::CopyToField(std::string(40, '3'), o.HeaderText3);  // the record keeps 32 bytes
  platform::text::CopyToField("four", o.HeaderText4);
  platform::text::CopyToField("five", o.HeaderText5);
  o.Slots.Ids[14] = 14, o.Slots.Layers[14] = 1, o.Slots.Classes[0] = 2, o.Slots.Amounts[14] = 0.75;
  platform::text::CopyToField("comment " + std::to_string(seed), o.Comment);
  o.ComplexValue440 = 0.1;  // not a float: comes back rounded
  o.ComplexBlock444[319] = 0xC4;
  o.ExtraIds[9] = 9, o.ExtraAmounts[9] = 1.5f;
  o.OutputMark1 = 11, o.OutputMark2 = 123456, o.OutputMark3 = 3, o.OutputMark4 = 4, o.OutputMark5 = 1;
  o.ComplexValue840[7] = 0x84, o.ComplexValue848[19] = 0x85;
  o.ComplexBlocks868[0][15] = 0x86, o.ComplexBlocks868[1][15] = 0x87;
  // Angle a gets a + 10, so the three image files differ and the third must hold 12.
  for (int a = 0; a < kImageAngles; ++a) o.ImageStats.Rows[a][0][0] = a + 10.0f;
  o.ImageValues[2] = 2.5f, o.TextureValues[0] = 3.5f;
}

// Works 0 and 199 are the two ends of each file. The offsets are written as plain numbers, so a
// layout change in the record code fails here even if it still round-trips.
TEST_F(OutputFilesTest, GoldenOffsetsAndRoundTripBothKindsWorks0And199) {
  CreateKind(0);
  CreateKind(1);
  const DataPathTableRecord& t = DataPathTable;
  for (int kind : {0, 1}) {
    const int n = OutputCountOfKind(kind);
    for (int work : {0, 199}) {
      for (int i = 0; i < n; ++i) FillOutput(OutputTable[i], work + i);
      ASSERT_EQ(AccessOutputData(work, kOutputWriteAll, kind), 0);
      // The last output of the work: for work 199 this is 199 * 100 + 99 = 19999 in kind 0 and 199
      // * 20 + 19 = 3999 in kind 1.
      const std::uint64_t last = static_cast<std::uint64_t>(work) * n + n - 1;
      const auto r = Record(kind ? t.OPT_CdataPath : t.OPTdataPath, kOutputRecordSize, last);
      const int seed = work + n - 1;
      // The predicted spectra are doubles of 31 bands an angle, so [9][30] is at 8 * 309 = 2472.
      // The colour values follow at 2480, four an angle, which puts [9][3] at 2480 + 8 * 39 =
      // 2792.
      EXPECT_EQ(F64At(r, 2472), seed + 0.5);
      EXPECT_EQ(F64At(r, 2792), seed + 0.25);
      EXPECT_EQ(I32At(r, 2800), seed);
      EXPECT_EQ(I32At(r, 2824), seed + 6);
      EXPECT_EQ(I32At(r, 2836), seed + 9);
      EXPECT_EQ(I32At(r, 2856), seed + 14);
      EXPECT_EQ(F64At(r, 2864), 0.5);
      EXPECT_EQ(F64At(r, 2912), 6.5);
      EXPECT_EQ(F64At(r, 2936), 9.5);
      EXPECT_EQ(F64At(r, 2976), 14.5);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[2984])), "one");
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[3048])), "two");
      // Forty characters were set, but 32 fill the field with no terminator in it; the zero at
      // 3112 shows that the rest did not spill over.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[3080]), 32), std::string(32, '3'));
      EXPECT_EQ(r[3112], 0);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[3144])), "four");
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[3176])), "five");
      const auto c = Record(kind ? t.OPTCMPLX_CdataPath : t.OPTCMPLXdataPath, kOutputComplexRecordSize, last);
      // Slots are packed as 15 two-byte ids (bytes 0 to 29), then 15 layers from 30 and the
      // classes from 45. The last layer and first class therefore sit next to each other at 44 and
      // 45.
      EXPECT_EQ(I16At(c, 28), 14);
      EXPECT_EQ(c[44], 1);
      EXPECT_EQ(c[45], 2);
      EXPECT_EQ(F64At(c, 64 + 112), 0.75);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&c[184])), "comment " + std::to_string(seed));
      EXPECT_EQ(F32At(c, 440), 0.1f);
      EXPECT_EQ(c[763], 0xC4);
      EXPECT_EQ(I16At(c, 782), 9);
      EXPECT_EQ(F32At(c, 820), 1.5f);
      EXPECT_EQ(I16At(c, 824), 11);
      EXPECT_EQ(I32At(c, 828), 123456);
      EXPECT_EQ(I16At(c, 832), 3);
      EXPECT_EQ(I16At(c, 834), 4);
      EXPECT_EQ(I16At(c, 836), 1);
      EXPECT_EQ(c[847], 0x84);
      EXPECT_EQ(c[867], 0x85);
      EXPECT_EQ(c[883], 0x86);
      EXPECT_EQ(c[899], 0x87);
      const auto im = Record(kind ? t.OPT_CdataImage3Path : t.OPTdataImage3Path, kImageDataRecordSize, last);
      // The row statistics come after a grid of 4 * 7 * 14 floats, 1568 bytes.
      EXPECT_EQ(F32At(im, 1568), 12.0f);
      const auto im1 = Record(kind ? t.OPT_CdataImagePath : t.OPTdataImagePath, kImageDataRecordSize, last);
      // The image and texture values, which belong to the output as a whole, are looked up in the
      // first angle's file: value 2 at 17720 + 8, the first texture value at 17744.
      EXPECT_EQ(F32At(im1, 17728), 2.5f);
      EXPECT_EQ(F32At(im1, 17744), 3.5f);
    }
    // Reading starts after both works are written, so a write of work 199 that damaged work 0
    // would be noticed.
    for (int work : {0, 199}) {
      // Without the clear, the table would still hold the values just written and a read that did
      // nothing would pass.
      ClearOutputData(0);
      ASSERT_EQ(AccessOutputData(work, kOutputReadAll, kind), 0);
      for (int i = 0; i < n; ++i) {
        OutputRecord expected;
        FillOutput(expected, work + i);
        const OutputRecord& o = OutputTable[i];
        EXPECT_EQ(std::memcmp(&o.Formula, &expected.Formula, sizeof o.Formula), 0);
        EXPECT_EQ(std::memcmp(&o.Slots, &expected.Slots, sizeof o.Slots), 0);
        EXPECT_STREQ(o.Comment, expected.Comment);
        EXPECT_EQ(o.ComplexValue440, static_cast<double>(0.1f));
        EXPECT_EQ(o.OutputMark2, 123456);
        EXPECT_EQ(o.ComplexBlocks868[1][15], 0x87);
        EXPECT_EQ(o.ComplexBlock444[319], 0xC4);
        EXPECT_EQ(std::string(o.HeaderText3), std::string(32, '3'));
        EXPECT_EQ(o.ImageStats.Rows[2][0][0], 12.0f);
        EXPECT_EQ(o.TextureValues[0], 3.5f);
      }
    }
  }
  EXPECT_TRUE(Shown().empty());
}

// Neighbouring outputs use different fill characters, from '!' on, so a comment that is cut, runs
// over or lands in the next record is caught. The cycle of 90 repeats '!' first at output 90.
TEST_F(OutputFilesTest, CommentsOf127CharactersSurviveAllOutputs) {
  CreateKind(0);
  for (int i = 0; i < 100; ++i) {
    FillOutput(OutputTable[i], i);
    platform::text::CopyToField(std::string(127, static_cast<char>('!' + i % 90)), OutputTable[i].Comment);
  }
  ASSERT_EQ(AccessOutputData(17, kOutputWriteAll, 0), 0);
  ClearOutputData(0);
  ASSERT_EQ(AccessOutputData(17, kOutputReadAll, 0), 0);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(std::string(OutputTable[i].Comment), std::string(127, static_cast<char>('!' + i % 90))) << i;
}

TEST_F(OutputFilesTest, CorrectionKindReadsItsTwentyRecords) {
  CreateKind(1);
  for (int i = 0; i < 20; ++i) FillOutput(OutputTable[i], 1000 + i);
  ASSERT_EQ(AccessOutputData(3, kOutputWriteAll, 1), 0);
  EXPECT_EQ(I32At(Record(DataPathTable.OPT_CdataPath, kOutputRecordSize, 60), 2800), 1000);
  EXPECT_EQ(I32At(Record(DataPathTable.OPT_CdataPath, kOutputRecordSize, 79), 2800), 1019);
  // Seed 5 in all 100 entries marks the table; after the read, entries 0 to 19 must change and the
  // rest must not.
  for (int i = 0; i < 100; ++i) FillOutput(OutputTable[i], 5);
  ASSERT_EQ(AccessOutputData(3, kOutputReadAll, 1), 0);
  EXPECT_EQ(OutputTable[19].Formula.Ids[0], 1019);
  EXPECT_EQ(OutputTable[20].Formula.Ids[0], 5);  // entries 20 to 99 keep what they held
  EXPECT_EQ(OutputTable[99].Formula.Ids[0], 5);
}

// Refusal means -1 with no message shown and no change to the record buffer. The work, the output
// and the kind are each tried out of range.
TEST_F(OutputFilesTest, SingleOutputModesRefuseNoneAndOutOfRange) {
  CreateKind(0);
  FillOutput(OutputTable[0], 50);
  ASSERT_EQ(AccessOutputData(0, kOutputWriteAll, 0), 0);  // work 0's first output, which -1 used to read
  // A marker byte: a refused call that still read or packed a record would overwrite it.
  std::memset(OutputRecordBuffers[0], 0x3C, kOutputRecordSize);
  CurrentOutput = -1;
  EXPECT_EQ(AccessOutputData(7, kOutputReadCurrent, 0), -1);
  EXPECT_EQ(AccessOutputData(7, kOutputWriteCurrent, 0), -1);
  EXPECT_EQ(OutputRecordBuffers[0][0], 0x3C);
  CurrentOutput = 100;
  EXPECT_EQ(AccessOutputData(7, kOutputReadCurrent, 0), -1);
  // Output 20 exists in kind 0 but is one past the end in kind 1, so the limit has to follow the
  // kind.
  CurrentOutput = 20;
  EXPECT_EQ(AccessOutputData(7, kOutputReadCurrent, 1), -1);  // 20 correction outputs a work
  EXPECT_EQ(AccessOutputData(200, kOutputReadAll, 0), -1);
  EXPECT_EQ(AccessOutputData(-1, kOutputWriteAll, 0), -1);
  EXPECT_EQ(AccessOutputData(0, kOutputReadAll, 2), -1);
  EXPECT_EQ(AccessOutputRecord(0, 100, kOutputRecordRead, 0), -1);
  EXPECT_EQ(AccessOutputRecord(0, -1, kOutputRecordWrite, 1), -1);
  // An operation number of 4 here, or 2 for a single record, is not treated as a failure: the call
  // returns 0 and shows nothing.
  EXPECT_EQ(AccessOutputData(0, 4, 0), 0);
  EXPECT_EQ(AccessOutputRecord(0, 0, 2, 0), 0);
  EXPECT_TRUE(Shown().empty());

  CurrentOutput = 0;
  ASSERT_EQ(AccessOutputData(0, kOutputReadCurrent, 0), 0);
  EXPECT_EQ(I32At(std::vector<std::uint8_t>(OutputRecordBuffers[0], OutputRecordBuffers[0] + kOutputRecordSize), 2800),
            50);
  // The id 50 was set in table entry 0 alone, so finding it in record 19999 shows that the
  // single-output write takes its data from the first entry, with CurrentOutput choosing just the
  // place in the file.
  CurrentOutput = 99;
  ASSERT_EQ(AccessOutputData(199, kOutputWriteCurrent, 0), 0);
  EXPECT_EQ(I32At(Record(DataPathTable.OPTdataPath, kOutputRecordSize, 19999), 2800), 50);
}

// Tells apart what each write may create: the current-output write makes a missing image file but
// not a missing data file, while AccessOutputRecord makes them all. It also checks when the
// listener is told.
TEST_F(OutputFilesTest, ModeThreeCreatesImageFilesButNeedsTheDataFiles) {
  struct Counter : OutputsWrittenListener {
    int told = 0;
    void OutputsWritten() override { ++told; }
  };
  const auto counter = std::make_shared<Counter>();
  ASSERT_TRUE(OutputsWrittenService().Install(counter));
  MeasureConditions.MeasureType = 1;
  // Both data files exist but are empty, which is enough for the write to succeed and extend them.
  Zeros(DataPathTable.OPTdataPath, kOutputRecordSize, 0);
  Zeros(DataPathTable.OPTCMPLXdataPath, kOutputComplexRecordSize, 0);
  CurrentOutput = 2;
  ASSERT_EQ(AccessOutputData(4, kOutputWriteCurrent, 0), 0);
  EXPECT_EQ(counter->told, 1);
  // Output 2 of work 4 is record 4 * 100 + 2 = 402, so the new file is 403 records long. Measure
  // type 1 has one angle, hence no second image file.
  EXPECT_EQ(*platform::fs::FileSize(DataPathTable.OPTdataImagePath), 403 * kImageDataRecordSize);
  EXPECT_FALSE(platform::fs::FileExists(DataPathTable.OPTdataImage2Path));
  // Writing all of a work's results tells too; reading them does not.
  ASSERT_EQ(AccessOutputData(4, kOutputWriteAll, 0), 0);
  EXPECT_EQ(counter->told, 2);
  ASSERT_EQ(AccessOutputData(4, kOutputReadAll, 0), 0);
  EXPECT_EQ(counter->told, 2);

  std::filesystem::remove(Host(DataPathTable.OPTdataPath));
  EXPECT_EQ(AccessOutputData(4, kOutputWriteCurrent, 0), -1);
  EXPECT_EQ(AccessOutputData(4, kOutputWriteAll, 0), -1);
  EXPECT_EQ(AccessOutputData(4, kOutputReadAll, 0), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Can not Open Output Data File.", "Can not Open Output Data File.",
                                               "Can not Open Output Data File."}));
  EXPECT_FALSE(platform::fs::FileExists(DataPathTable.OPTdataPath));
  EXPECT_EQ(counter->told, 2);  // failed writes tell nobody
  // The service outlives this test, so the counter is taken out before other tests write outputs.
  OutputsWrittenService().Reset();

  // A single record creates whatever is missing.
  prompter_->Clear();
  ASSERT_EQ(AccessOutputRecord(4, 2, kOutputRecordWrite, 1), 0);
  EXPECT_TRUE(platform::fs::FileExists(DataPathTable.OPT_CdataPath));
  EXPECT_TRUE(platform::fs::FileExists(DataPathTable.OPT_CdataImagePath));
  ASSERT_EQ(AccessOutputRecord(4, 2, kOutputRecordRead, 1), 0);
}

// The message depends on the mode and kind as well as on the missing file, so each pairing is
// spelled out. For instance, a missing complex file is worded differently when all outputs of kind
// 0 are read.
TEST_F(OutputFilesTest, FailureTextsOfEachFile) {
  struct Case {
    int mode, kind, missing;  // 0 output, 1 complex, 2 to 4 image angles 1 to 3
    const char* text;
  };
  const Case cases[] = {
      {kOutputReadAll, 0, 1, "Can not Open Output Complex Data File."},
      {kOutputReadAll, 1, 1, "Can not Open Output Complex File."},
      {kOutputReadCurrent, 0, 1, "Can not Open Output Complex File."},
      {kOutputWriteAll, 0, 1, "Can not Open Output Complex File."},
      {kOutputReadAll, 0, 3, "Can not Open Output2 Image Data File."},
      {kOutputReadAll, 0, 4, "Can not Open Output Image Data File."},
      {kOutputReadCurrent, 0, 3, "Can not Open Output Image Data File."},
      {kOutputWriteAll, 0, 4, "Can not Open Output Image Data File."},
  };
  // A valid output is needed for the current-output cases; an out-of-range one would return -1
  // before any message, as the refusal test shows.
  CurrentOutput = 0;
  for (const Case& c : cases) {
    // Starting from an empty folder restores the file that the previous case removed, leaving
    // exactly one missing.
    std::filesystem::remove_all(Host(DataFolder + "\\WorkData"));
    CreateKind(c.kind);
    const DataPathTableRecord& t = DataPathTable;
    const std::string* files[2][5] = {
        {&t.OPTdataPath, &t.OPTCMPLXdataPath, &t.OPTdataImagePath, &t.OPTdataImage2Path, &t.OPTdataImage3Path},
        {&t.OPT_CdataPath, &t.OPTCMPLX_CdataPath, &t.OPT_CdataImagePath, &t.OPT_CdataImage2Path,
         &t.OPT_CdataImage3Path}};
    std::filesystem::remove(Host(*files[c.kind][c.missing]));
    prompter_->Clear();
    EXPECT_EQ(AccessOutputData(1, c.mode, c.kind), -1);
    // Comparing the whole list also proves that a single message is shown, with no further ones
    // after the first failure.
    EXPECT_EQ(Shown(), std::vector<std::string>{c.text}) << c.mode << " " << c.kind << " " << c.missing;
  }
}

}  // namespace
}  // namespace core
