// Record access: sets and paths, counts, reads with missing files, writes, truncation and
// the kept handles.

#include "database/store/record_access.h"

#include <cstring>

#include "database/store/tests/db_test_support.h"

namespace database::testing {
namespace {

// Adds a writer for files of uniform records, used where only sizes or stale contents matter.
class RecordAccessTest : public DatabaseTest {
 protected:
  // Replaces the file with `count` records of `size` bytes, each byte set to `fill`. A non-zero
  // fill lets a test notice stored bytes that reach a buffer when they should not.
  static void Records(const std::string& path, std::size_t size, int count, std::uint8_t fill = 0) {
    ASSERT_TRUE(platform::fs::WriteFileAtomically(
        path, std::vector<std::uint8_t>(size * static_cast<std::size_t>(count), fill)));
  }
};

TEST_F(RecordAccessTest, CountsFollowFileSizes) {
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), 0);
  // 479 bytes hold one whole index record of 240 and 239 bytes of a second. The incomplete one is
  // not counted.
  ASSERT_TRUE(platform::fs::WriteFileAtomically(SetFile("DBT.dat"), std::vector<std::uint8_t>(479)));
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), 1);
  Records(StepFile(3), 20584, 3);
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 1, 3, 0), 3);
  // Entry 4 has no step file. Part 1 reports that as -1, part 5 as a count of 0, so callers must
  // not treat the two alike.
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 1, 4, 0), -1);
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 5, 4, 0), 0);
  std::filesystem::remove(Host(SetFile("DBT.dat")));
  // An empty index file counts as 0, a missing one as -1.
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), -1);
  // Last index of the step file.
  EXPECT_EQ(AccessDatabaseRecord(kDbLastIndex, 2, 3, 3), -1);
  // The file holds steps 0 to 2. The last argument is the step that must exist: 2 and 0 both give
  // the last index 2, while 3 lies beyond it and fails.
  EXPECT_EQ(AccessDatabaseRecord(kDbLastIndex, 2, 3, 2), 2);
  EXPECT_EQ(AccessDatabaseRecord(kDbLastIndex, 2, 3, 0), 2);
  EXPECT_EQ(AccessDatabaseRecord(kDbLastIndex, 10, 3, 0), 0);
}

TEST_F(RecordAccessTest, InvalidSetsFailWithoutTouchingFiles) {
  // These selectors lie between or beyond the sets in use. The store must reject them before it
  // builds a path, hence no message and no new step file.
  for (int selector : {3, 5, 9, 20, 25, -1}) {
    core::DBSetSelector = static_cast<std::int16_t>(selector);
    EXPECT_EQ(AccessDatabaseRecord(kDbRead, 9, 0, 0), -1) << selector;
    EXPECT_EQ(AccessDatabaseRecord(kDbWrite, 9, 0, 0), -1) << selector;
  }
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(platform::fs::FileExists(StepFile(0)));
  // A reading folder without a path opens nothing.
  core::DBSetSelector = 10;
  EXPECT_EQ(AccessDatabaseRecord(kDbRead, 0, 0, 0), -1);
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), -1);
}

TEST_F(RecordAccessTest, ReadingFolderSetReadsItsOwnFiles) {
  const std::string folder = "D:\\Shared\\Read2";
  // Row 2 belongs to selector 12, as the reading folders are counted from 10.
  std::strcpy(DBReadingFolderTable[2], folder.c_str());
  std::vector<std::uint8_t> index(2 * 240, 0);
  // The second record starts at byte 240. Reading record 1 must find 77 there, while record 0
  // holds 0.
  PutI32(index.data(), 240, 77);
  std::filesystem::create_directories(Host(folder));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(folder + "\\DBT.dat", index));
  core::DBSetSelector = 12;
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), 2);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, 0, 1, 0), 0);
  EXPECT_EQ(I32At(std::vector<std::uint8_t>(core::DBIndexRecordBuffer, core::DBIndexRecordBuffer + 240), 0), 77);
  // A reading folder set has no image folder of its own in this case, which is reported as an
  // empty string.
  EXPECT_EQ(DatabaseImageFolder(12), "");
}

TEST_F(RecordAccessTest, MissingStepFileReadsAsDeletedStep) {
  // A non-zero fill reveals any byte the read leaves behind.
  std::memset(core::DBStepRecordBuffer, 0x5A, sizeof core::DBStepRecordBuffer);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, 0, 0), 0);
  std::vector<std::uint8_t> step(core::DBStepRecordBuffer, core::DBStepRecordBuffer + 20584);
  // The status is a two-byte field at 20576, and 9 means deleted. Its low byte is zeroed next,
  // after which the whole record must be zero.
  EXPECT_EQ(I16At(step, 20576), 9);
  step[20576] = 0;
  EXPECT_EQ(step, std::vector<std::uint8_t>(20584, 0));
}

TEST_F(RecordAccessTest, ImageRecordsFollowTheImageVariation) {
  core::MeasureConditions.MeasureType = 4;
  Records(StepFile(0), 20584, 1);
  // A leftover value in the third image angle. The missing DB2 file is no error, but the read has
  // to clear the block, or images of another step would appear to belong to this one.
  DBStepImageBlocks.Rows[2][0][0] = 9.0f;
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, 0, 0), 0);  // no DB2 file
  EXPECT_EQ(DBStepImageBlocks.Rows[2][0][0], 0.0f);

  // For header records the second image file is required. With it gone the read fails, but DBH.dat
  // is read earlier, so the header buffer already holds the new record.
  std::filesystem::remove(Host(SetFile("DBH2.dat")));
  Records(SetFile("DBH.dat"), 21444, 1, 0);
  core::DBHeaderRecordBuffer[0] = 'X';
  std::vector<std::uint8_t> dbh(21444, 0);
  dbh[0] = 'H';
  ASSERT_TRUE(platform::fs::WriteFileAtomically(SetFile("DBH.dat"), dbh));
  Records(SetFile("DBH3.dat"), 5920, 1);
  EXPECT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, 0, 0), -1);
  EXPECT_EQ(core::DBHeaderRecordBuffer[0], 'H');  // read before the failure

  // Variation 1: only the first angles, inside the header and step records.
  core::MeasureConditions.MeasureType = 1;
  Touch(SetFile("DBH2.dat"));
  // Different values for entry and step show that each block lands in its own record, at byte 2824
  // of the header and 2856 of the step.
  DBEntryImageBlocks.BandStats[0][0][0][0] = 1.5f;
  DBStepImageBlocks.BandStats[0][0][0][0] = 2.5f;
  ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartHeader, 0, 0), 0);
  ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartStep, 0, 0), 0);
  // With variation 1 no image record is appended and no DB2 step file is created.
  EXPECT_TRUE(Bytes(SetFile("DBH2.dat")).empty());
  EXPECT_FALSE(platform::fs::FileExists(SetFile("DB2000000000.dat")));
  EXPECT_FLOAT_EQ(F32At(Bytes(SetFile("DBH.dat")), 2824), 1.5f);
  EXPECT_FLOAT_EQ(F32At(Bytes(StepFile(0)), 2856), 2.5f);

  // Variation 4 writes and reads the second and third angles.
  core::MeasureConditions.MeasureType = 4;
  DBStepImageBlocks.Histogram[2][1][2][3] = 321;
  ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartStep, 0, 1), 0);
  // Step 1 is written into a DB2 file that did not exist, so the file grows to two records and the
  // place of step 0 is filled as well.
  EXPECT_EQ(Bytes(SetFile("DB2000000000.dat")).size(), 2u * 35440u);
  // Cleared so that both values below have to come from disk: the histogram from the DB2 file, the
  // band statistics from the step record itself.
  std::memset(&DBStepImageBlocks, 0, sizeof DBStepImageBlocks);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, 0, 1), 0);
  EXPECT_EQ(DBStepImageBlocks.Histogram[2][1][2][3], 321);
  EXPECT_FLOAT_EQ(DBStepImageBlocks.BandStats[0][0][0][0], 2.5f);
}

// A step with coat code 104 is stored as a mix: the common fields from the first buffer and the
// slot area from the second. This test plants conflicting values in both buffers to show where
// each part comes from.
TEST_F(RecordAccessTest, SlotViewStepIsWrittenFromBothBuffers) {
  core::ClearDbStepBuffers();
  PutF32(core::DBStepRecordBuffer, 0, 0.25f);
  PutI16(core::DBStepRecordBuffer, 20578, 104);
  PutI16(core::DBStepRecordBuffer, 20576, 1);
  // Bytes from 2600 on are used by both views. The file must show the 7 from the second buffer
  // there, not 12345.
  PutI32(core::DBStepRecordBuffer, 2600, 12345);  // grouped view: not written for 104
  PutI16(core::DBStepRecordBuffer2, 2600, 7);
  PutF32(core::DBStepRecordBuffer2, 2720, 33.0f);
  PutF32(core::DBStepRecordBuffer2, 0, 0.9f);  // spectra of the copy: not written
  // The mixing must not happen inside the caller's buffer, so the first buffer is compared byte
  // for byte after the write.
  const std::vector<std::uint8_t> before(core::DBStepRecordBuffer, core::DBStepRecordBuffer + 20584);
  ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartStep, 0, 0), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(core::DBStepRecordBuffer, core::DBStepRecordBuffer + 20584), before);
  const auto file = Bytes(StepFile(0));
  EXPECT_FLOAT_EQ(F32At(file, 0), 0.25f);
  EXPECT_EQ(I16At(file, 2600), 7);
  EXPECT_FLOAT_EQ(F32At(file, 2720), 33.0f);
  EXPECT_EQ(I16At(file, 20578), 104);
  EXPECT_EQ(I16At(file, 20576), 1);
  // Read back, the slot view is copied for the code 104.
  std::memset(core::DBStepRecordBuffer2, 0, sizeof core::DBStepRecordBuffer2);
  // The code 104 in the stored step makes the read fill the second buffer too; it was zeroed
  // above, so the 7 comes from the file.
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, 0, 0), 0);
  EXPECT_EQ(I16At(std::vector<std::uint8_t>(core::DBStepRecordBuffer2, core::DBStepRecordBuffer2 + 20584), 2600), 7);
}

TEST_F(RecordAccessTest, ReadsNeverLeaveAnEarlierRecord) {
  // The file and the buffer get different fills, 0x11 and 0x77. A zero after the failed read
  // therefore shows that the buffer was emptied, not left alone or filled from a neighbouring
  // step.
  Records(StepFile(0), 20584, 2, 0x11);
  std::memset(core::DBStepRecordBuffer, 0x77, sizeof core::DBStepRecordBuffer);
  // Two steps are stored, so step 2 is the first one out of range.
  EXPECT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, 0, 2), -1);  // past the last step
  EXPECT_EQ(core::DBStepRecordBuffer[100], 0);
  EXPECT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, 0, -1), -1);
  // A comment record the file does not hold reads as an empty comment.
  std::memset(core::DBCommentRecordBuffer, 0x77, sizeof core::DBCommentRecordBuffer);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartComment, 3, 0), 0);
  EXPECT_EQ(core::DBCommentRecordBuffer[0], 0);
  // In an empty comment record the auxiliary ids are -1, not 0, because 0 is a usable colorant id.
  EXPECT_EQ(I16At(std::vector<std::uint8_t>(core::DBCommentRecordBuffer, core::DBCommentRecordBuffer + 512), 256), -1);
  // A failed header read empties the groups it did not reach.
  std::memset(core::DBStepRecordBuffer, 0x77, sizeof core::DBStepRecordBuffer);
  EXPECT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 0, 0), -1);  // DBT.dat is empty
  // Part "all" fails at the index file, before any step is read, and still the step buffer must
  // not keep its old contents.
  EXPECT_EQ(core::DBStepRecordBuffer[100], 0);
}

TEST_F(RecordAccessTest, WriteFailuresNameTheFile) {
  // The write does not create a missing index file; it fails and names the file in a message.
  std::filesystem::remove(Host(SetFile("DBT.dat")));
  EXPECT_EQ(AccessDatabaseRecord(kDbWrite, 0, 0, 0), -1);
  std::filesystem::remove(Host(SetFile("DBH3.dat")));
  EXPECT_EQ(AccessDatabaseRecord(kDbWrite, 1, 0, 0), -1);
  // Entry -1 would lie before the start of the comment file. It is refused with its own message,
  // so the three failures give three texts in call order.
  EXPECT_EQ(AccessDatabaseRecord(kDbWrite, 6, -1, 0), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Can not Open DBT File.", "Can not Open DBH3 File.",
                                               "DBCM File is not Normal."}));
  // Part 1 writes DBH.dat before it reaches the missing DBH3.dat, and that record is not taken
  // back. A failed write can thus leave the files of one entry out of step.
  EXPECT_EQ(Bytes(SetFile("DBH.dat")).size(), 21444u);  // written before the failure
  EXPECT_EQ(AccessDatabaseRecord(8, 9, 0, 0), 0);       // ops above 7 do nothing
}

TEST_F(RecordAccessTest, TruncationSetsTheCounts) {
  Records(SetFile("DBT.dat"), 240, 10);
  // The third argument is the number of records to keep: 5 * 240 = 1200 bytes.
  ASSERT_EQ(AccessDatabaseRecord(kDbTruncate, 0, 5, 0), 0);
  EXPECT_EQ(Bytes(SetFile("DBT.dat")).size(), 1200u);
  Records(SetFile("DBCM.dat"), 512, 30);
  Records(StepFile(2), 20584, 4);
  // Part 8 shortens the comment file and the step file together. The comment file has ten records
  // per entry, so entry 2 with one step keeps 2 * 10 + 1 = 21 of its 30, and the step file keeps
  // one of four.
  ASSERT_EQ(AccessDatabaseRecord(kDbTruncate, 8, 2, 1), 0);
  EXPECT_EQ(Bytes(SetFile("DBCM.dat")).size(), 21u * 512u);
  EXPECT_EQ(Bytes(StepFile(2)).size(), 20584u);
}

TEST_F(RecordAccessTest, KeptHandlesReadWithoutTakingOverImages) {
  Records(SetFile("DBT.dat"), 240, 2);
  std::vector<std::uint8_t> step(2 * 20584, 0);
  // Both values go into the second step, which starts at byte 20584: the code 104 and a slot id of
  // 5.
  PutI16(step.data(), 20584 + 20578, 104);
  PutI16(step.data(), 20584 + 2600, 5);
  ASSERT_TRUE(platform::fs::WriteFileAtomically(StepFile(1), step));
  // Reads through kept handles need this call first, for the same part and entry as the reads that
  // follow.
  ASSERT_EQ(AccessDatabaseRecord(kDbOpenKept, 4, 1, 0), 0);
  std::memset(core::DBStepRecordBuffer2, 0, sizeof core::DBStepRecordBuffer2);
  ASSERT_EQ(AccessDatabaseRecord(kDbReadKept, 4, 1, 1), 0);
  // The slot bytes do arrive in the first buffer; a caller that wants the slot view must take it
  // from there, since the second buffer stays as it was.
  EXPECT_EQ(I16At(std::vector<std::uint8_t>(core::DBStepRecordBuffer, core::DBStepRecordBuffer + 20584), 2600), 5);
  EXPECT_EQ(core::DBStepRecordBuffer2[2600], 0);  // no slot-view copy through kept handles
  EXPECT_EQ(AccessDatabaseRecord(kDbReadKept, 4, 1, 2), -1);
  EXPECT_EQ(AccessDatabaseRecord(kDbCloseKept, 4, 0, 0), 0);
  // After closing, the same read that succeeded before must fail instead of using an old handle.
  EXPECT_EQ(AccessDatabaseRecord(kDbReadKept, 4, 1, 1), -1);
  // A missing step file: the step reads as deleted.
  EXPECT_EQ(AccessDatabaseRecord(kDbOpenKept, 2, 7, 0), 0);
  // The open itself succeeds without the file and already leaves a step with status 9 in the
  // buffer, like a plain read.
  EXPECT_EQ(I16At(std::vector<std::uint8_t>(core::DBStepRecordBuffer, core::DBStepRecordBuffer + 20584), 20576), 9);
  // The comment file is treated more strictly: if it is missing, opening it fails.
  std::filesystem::remove(Host(SetFile("DBCM.dat")));
  EXPECT_EQ(AccessDatabaseRecord(kDbOpenKept, 6, 0, 0), -1);
}

TEST_F(RecordAccessTest, OverlongPathsAreRefusedNotCut) {
  // The folder alone is 123 characters long, and the set and file name bring the index path to
  // 140. Cutting it would point to a different file, so the access has to fail.
  core::DataFolder = "C:\\" + std::string(120, 'x');
  core::BuildDataPaths();
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), -1);
  EXPECT_EQ(AccessDatabaseRecord(kDbWrite, 0, 0, 0), -1);
  // The failed count is silent and the failed write shows a message, so exactly one text is
  // expected from the two calls.
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not Open DBT File."});
}

}  // namespace
}  // namespace database::testing
