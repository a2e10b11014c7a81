/*
 * Checks two small text files kept in the data folder: the trace log and the database's update
 * time stamp. The trace log is driven through one function whose operation code opens, appends or
 * closes, and the open log is state that lasts from call to call, so the order of calls decides
 * what is written. The time stamp is written and read back through a caller's buffer, once with
 * the current time and once with a given one. Both formats are compared byte by byte, line ends
 * included, and the recording prompter shows which failures reach the user.
 */
#include "core/data/records/trace_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"

namespace core {
namespace {

class TraceLogTest : public testing::DataFolderTest {
 protected:
  // The log is closed before the base class takes the data folder down. An open log would
  // otherwise carry over into the next test.
  void TearDown() override {
    WriteTraceLog(kTraceClose, 0, 0, 0, "");
    DataFolderTest::TearDown();
  }
  std::string LogPath() const { return DataFolder + "\\Log.txt"; }
  std::string LogText() const {
    const auto b = Bytes(LogPath());
    return std::string(b.begin(), b.end());
  }
};

TEST_F(TraceLogTest, RecordsAreAppendedBehindEarlierRuns) {
  const std::string older = "an earlier run's records\r\n";
  Put(LogPath(), std::vector<std::uint8_t>(older.begin(), older.end()));

  WriteTraceLog(kTraceOpen, 0, 0, 0, DataFolder.c_str());
  WriteTraceLog(kTraceAppend, 0, 0, 0, "Wake Up");
  WriteTraceLog(kTraceAppend, 2, 7, -1, "Process Start");
  WriteTraceLog(kTraceClose, 0, 0, 0, "");
  WriteTraceLog(kTraceAppend, 0, 0, 0, "lost");  // closed: dropped silently
  WriteTraceLog(kTraceOpen, 0, 0, 0, DataFolder.c_str());
  WriteTraceLog(kTraceAppend, 0, 0, 0, "Process Complete");
  WriteTraceLog(1, 0, 0, 0, "op 1 does nothing");

  const std::string text = LogText();
  ASSERT_EQ(text.substr(0, older.size()), older);
  const std::string records = text.substr(older.size());
  // Group 1 is the 24-character time with a blank-padded day, as in "Mon Dec  7 09:05:03 2026". A
  // bare LF follows it, while the record itself ends in CR LF. Groups 2 to 4 are the numbers, with
  // an optional minus sign, and group 5 is the comment.
  static const std::regex record(
      R"(([A-Z][a-z]{2} [A-Z][a-z]{2} [ 123]\d \d{2}:\d{2}:\d{2} \d{4})\n type:(-?\d+) N1:(-?\d+) N2:(-?\d+) COM:([^\r]*)\r\n)");
  std::vector<std::string> comments;
  std::vector<std::string> numbers;
  // The iterator skips text that does not match, so the bytes consumed so far are compared with
  // each match's position and at the end with the whole length. Stray bytes between or after the
  // records would show up there.
  std::size_t consumed = 0;
  for (std::sregex_iterator it(records.begin(), records.end(), record), end; it != end; ++it) {
    EXPECT_EQ(static_cast<std::size_t>(it->position()), consumed) << "records back to back";
    consumed += it->length();
    EXPECT_EQ((*it)[1].length(), 24);
    comments.push_back((*it)[5]);
    numbers.push_back(std::string((*it)[2]) + "," + std::string((*it)[3]) + "," + std::string((*it)[4]));
  }
  EXPECT_EQ(consumed, records.size());
  // Neither the record sent after the close nor the one with operation 1 is in the list.
  EXPECT_EQ(comments, (std::vector<std::string>{"Wake Up", "Process Start", "Process Complete"}));
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(numbers[1], "2,7,-1");
}

TEST_F(TraceLogTest, AppendWithoutAnOpenLogWritesNothing) {
  // Closing first makes the test independent of what ran before it, and shows that a close without
  // an open log does no harm.
  WriteTraceLog(kTraceClose, 0, 0, 0, "");
  WriteTraceLog(kTraceAppend, 0, 0, 0, "nowhere");
  EXPECT_FALSE(platform::fs::FileExists(LogPath()));
  // A folder that does not exist: the open fails silently, and so do the records.
  WriteTraceLog(kTraceOpen, 0, 0, 0, "C:\\NoSuchFolder");
  WriteTraceLog(kTraceAppend, 0, 0, 0, "nowhere");
  EXPECT_FALSE(platform::fs::FolderExists("C:\\NoSuchFolder"));
  EXPECT_TRUE(prompter_->Records().empty());
}

TEST(TraceRecordTest, RecordIsCutTo127Bytes) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. Weekday 1
  // is Monday; the formatter is given it, not asked to work it out.
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 7, t.tm_wday = 1, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 3;
  EXPECT_EQ(FormatTraceRecord(t, 0, 0, 0, "Wake Up"), "Mon Dec  7 09:05:03 2026\n type:0 N1:0 N2:0 COM:Wake Up\r\n");
  // The time, its LF and the fields up to "COM:" take 24 + 1 + 22 = 47 bytes, so at most 80 of the
  // 300 comment characters fit.
  EXPECT_EQ(FormatTraceRecord(t, 0, 0, 0, std::string(300, 'c').c_str()).size(), 127u);
}

class DbUpdateTimeTest : public testing::DataFolderTest {};

TEST_F(DbUpdateTimeTest, WrittenStampReadsBackAsTheTimeWithItsLineFeed) {
  ASSERT_TRUE(platform::fs::CreateFolder(DataFolder + "\\DataBase"));
  char buffer[kDbTimeBufferSize];
  // Filled with a visible character, so that the zero checked in the last byte must have come from
  // the read.
  std::memset(buffer, '#', sizeof buffer);
  AccessDbUpdateTime(kDbTimeWrite, nullptr);
  const auto bytes = Bytes(DbUpdateTimePath());
  const std::string file(bytes.begin(), bytes.end());
  // 21 characters of heading with CR LF, then 24 characters of time with an LF, then a closing CR
  // LF: 50 bytes. The time's own LF is therefore at offset 47.
  ASSERT_EQ(file.size(), 23u + 25u + 2u);
  EXPECT_EQ(file.substr(0, 23), "DB Final Update Time:\r\n");
  EXPECT_EQ(file.substr(47), "\n\r\n");
  AccessDbUpdateTime(kDbTimeRead, buffer);
  EXPECT_EQ(std::string(buffer), file.substr(23, 25)) << "the LF is kept, the CR LF after it is not";
  EXPECT_EQ(buffer[kDbTimeBufferSize - 1], 0);

  // A longer old file is replaced, not overwritten in place.
  Put(DbUpdateTimePath(), std::vector<std::uint8_t>(500, 'z'));
  AccessDbUpdateTime(kDbTimeWrite, nullptr);
  EXPECT_EQ(Bytes(DbUpdateTimePath()).size(), 50u);
  EXPECT_TRUE(prompter_->Records().empty());
}

TEST_F(DbUpdateTimeTest, EmptySecondLineAndMissingFolder) {
  ASSERT_TRUE(platform::fs::CreateFolder(DataFolder + "\\DataBase"));
  const std::string one_line = "DB Final Update Time:\r\n";
  Put(DbUpdateTimePath(), std::vector<std::uint8_t>(one_line.begin(), one_line.end()));
  // A file with a heading but no second line counts as read: the old text is replaced by an empty
  // string and no message appears.
  char buffer[kDbTimeBufferSize] = "old";
  AccessDbUpdateTime(kDbTimeRead, buffer);
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(prompter_->Records().empty());

  DataFolder = "C:\\Corvane\\Elsewhere";  // no DataBase folder there
  // When the file cannot be opened, the read leaves the caller's buffer alone. The write and the
  // read report it with the same text, hence two equal messages.
  std::strcpy(buffer, "kept");
  AccessDbUpdateTime(kDbTimeWrite, nullptr);
  AccessDbUpdateTime(kDbTimeRead, buffer);
  EXPECT_STREQ(buffer, "kept");
  EXPECT_EQ(prompter_->Texts(), (std::vector<std::string>{"Can't Open Time File!!", "Can't Open Time File!!"}));
}

TEST_F(DbUpdateTimeTest, AGivenTimeGivesTheSameBytesEveryTime) {
  std::tm t{};
  // 1 January 2026 was a Thursday, weekday 4. The hours, minutes and seconds stay zero from the
  // initialiser.
  t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 1, t.tm_wday = 4;
  EXPECT_FALSE(WriteDbUpdateTime(t)) << "no DataBase folder yet";
  ASSERT_TRUE(platform::fs::CreateFolder(DataFolder + "\\DataBase"));
  ASSERT_TRUE(WriteDbUpdateTime(t));
  const auto bytes = Bytes(DbUpdateTimePath());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "DB Final Update Time:\r\nThu Jan  1 00:00:00 2026\n\r\n");
  // The one message belongs to the first attempt, before the folder existed; the successful write
  // adds none.
  EXPECT_EQ(prompter_->Texts(), (std::vector<std::string>{"Can't Open Time File!!"}));
}

}  // namespace
}  // namespace core
