// The database information file: written with a given time text, read back as its second
// line, and the failures that show their message.

#include "core/data/db_update_time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"

namespace core {
namespace {

class DbUpdateTimeTest : public testing::DataFolderTest {
 protected:
  std::string Info() const { return DataFolder + "\\DataBase\\DataBaseInfo.txt"; }
};

TEST_F(DbUpdateTimeTest, TheTimeLineReadsBackWithItsLineFeed) {
  std::filesystem::create_directories(Host(DataFolder + "\\DataBase"));
  ASSERT_TRUE(WriteDbUpdateTime("Thu Jan  1 00:00:00 2026"));
  const std::string expected = "DB Final Update Time:\r\nThu Jan  1 00:00:00 2026\n\r\n";
  const std::vector<std::uint8_t> bytes = Bytes(Info());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  char text[256];
  std::memset(text, 'x', sizeof text);
  AccessDbUpdateTime(kDbUpdateTimeRead, text);
  EXPECT_STREQ(text, "Thu Jan  1 00:00:00 2026\n");
  EXPECT_EQ(text[255], 0) << "the rest of the buffer is cleared";

  // Op 1 writes the clock's time in the same 24-character form.
  AccessDbUpdateTime(kDbUpdateTimeWrite, text);
  AccessDbUpdateTime(kDbUpdateTimeRead, text);
  EXPECT_EQ(std::strlen(text), 25u);
  EXPECT_EQ(text[24], '\n');
  EXPECT_TRUE(Shown().empty());
}

TEST_F(DbUpdateTimeTest, EmptyAndMissingFiles) {
  std::filesystem::create_directories(Host(DataFolder + "\\DataBase"));
  char text[256] = "kept";
  // A file whose second line is empty gives an empty text and no message.
  Put(Info(), {'D', 'B', '\r', '\n'});
  AccessDbUpdateTime(kDbUpdateTimeRead, text);
  EXPECT_STREQ(text, "");
  EXPECT_TRUE(Shown().empty());

  std::filesystem::remove(Host(Info()));
  std::strcpy(text, "kept");
  AccessDbUpdateTime(kDbUpdateTimeRead, text);
  EXPECT_STREQ(text, "kept") << "an unreadable file leaves the buffer";
  std::filesystem::remove_all(Host(DataFolder + "\\DataBase"));
  EXPECT_FALSE(WriteDbUpdateTime("Thu Jan  1 00:00:00 2026"));
  EXPECT_FALSE(std::filesystem::exists(Host(Info())));
  AccessDbUpdateTime(7, text);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Can't Open Time File!!", "Can't Open Time File!!"}));
}

}  // namespace
}  // namespace core
