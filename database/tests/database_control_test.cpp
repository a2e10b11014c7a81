// The standard database window's operations without the window: the searches over several
// sets, the entry serial numbers and the clean-up of the measurement tool's images.

#include "database/database_control.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/data/records/sample_images.h"
#include "database/store/control_state.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_test_support.h"

namespace database::testing {
namespace {

// Drives the control's set search, serial numbering and image deletion against stored records and
// files. Entry builds trials and texts in the work data and registers them through
// ManageDatabaseEntry, while Serial and SerialOf plant and read back codes through the shared
// DBHeader3RecordBuffer. The helpers choose the set by writing the global DBSetSelector, so a
// choice stays in force after the helper returns.
class ControlTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    DBControlState = DBControlStateRecord{};
    ClearAppendMode();
  }
  // A new entry of `set` under header text 3 `code` with `steps` measured trials.
  static void Entry(int set, const char* code, int steps = 1) {
    MakeWork(0, Sample(0.2, 0.5, 12));
    core::ClearHistoryData(0);
    // The third Sample argument grows with the trial, 12 for the first and 12.1 for the second, so
    // the steps of one entry are not equal.
    for (int t = 0; t < steps; ++t) MakeTrial(t, Sample(0.2, 0.5, 12 + t * 0.1), 2);
    ClearPatterns();
    Texts("", "", code, "", "");
    core::DBSetSelector = static_cast<std::int16_t>(set);
    ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  }
  static void Serial(int entry, const char* code) {
    core::DBSetSelector = 0;
    // The record is read first because the write stores the whole part: only the 16 bytes of item
    // 3 are meant to change. A code may have at most 15 characters, since SerialOf needs the zero
    // left behind it.
    ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, entry, 0), 0);
    char* item = reinterpret_cast<char*>(core::DBHeader3RecordBuffer + layout::Item16(3));
    std::memset(item, 0, 16);
    std::memcpy(item, code, std::strlen(code));
    ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartHeader, entry, 0), 0);
  }
  static std::string SerialOf(int entry) {
    core::DBSetSelector = 0;
    EXPECT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, entry, 0), 0);
    return reinterpret_cast<const char*>(core::DBHeader3RecordBuffer + layout::Item16(3));
  }
};

TEST_F(ControlTest, SearchesMergeTheChosenSetsInOrderWithTheirCodes) {
  Entry(0, "RED G", 2);
  Entry(2, "RED U");
  Entry(1, "RED P");
  ManageDatabaseEntry(4, 0, 0);
  DBControlState.useGeneral = DBControlState.usePrivate = DBControlState.useUser = 1;
  DBControlState.stepMode = 1;  // the last step only
  ClearPatterns();
  std::strcpy(DBSearchCriteria.header_pattern3, "RED*");
  ASSERT_EQ(RunControlSearch(ControlSearch::kText), ControlSearchResult::kDone);
  std::vector<std::vector<int>> hits;
  for (int i = 0; i < DBHitTable.count; ++i)
    hits.push_back({DBHitTable.entry[i], DBHitTable.step[i], DBHitTable.set_code[i]});
  // Each row is entry, step and set code. The entry of set 0 has two steps, so its last is step 1.
  // Set 2 was filled before set 1, yet the hits follow the set codes.
  EXPECT_EQ(hits, (std::vector<std::vector<int>>{{0, 1, 0}, {0, 0, 1}, {0, 0, 2}}));
  EXPECT_EQ(DBControlState.hitsKept, 1);
  EXPECT_EQ(DBReadingFolderCount, 0);

  DBControlState.useGeneral = DBControlState.usePrivate = DBControlState.useUser = 0;
  EXPECT_EQ(RunControlSearch(ControlSearch::kText), ControlSearchResult::kNoSet);
}

TEST_F(ControlTest, SerialNumbersContinueAfterTheLargestCode) {
  for (const char* code : {"A", "B", "C", "D"}) Entry(0, code);
  Serial(0, "PRXABC0000041");  // 13 characters: counts
  Serial(1, "PRXABC00007");    // another length: ignored
  EXPECT_EQ(NextSerialNumber(), 42);
  EXPECT_EQ(AssignSerialNumbers("PR", "XYZW", 42), 44);
  EXPECT_EQ(SerialOf(0), "PRXABC0000041");
  EXPECT_EQ(SerialOf(1), "PRXABC00007");
  // Entries 0 and 1 keep their codes, so entry 2 takes 42, entry 3 takes 43, and the call returned
  // 44 as the next number. Only the first three characters of XYZW appear, followed by seven
  // digits.
  EXPECT_EQ(SerialOf(2), "PRXYZ0000042");
  EXPECT_EQ(SerialOf(3), "PRXYZ0000043");
  EXPECT_EQ(core::DBSetSelector, 0);
}

TEST_F(ControlTest, MeasurementToolImagesGoByMeasureType) {
  // View suffixes 0 none, 1 _M, 2-4 _S15 _S45 _S75, 5 _C2, 6 _C3, 7 _LAB.
  const auto path = [](int sample, int view) { return core::BuildSampleImagePath(6, sample, 0, 0, 0, view); };
  struct Case {
    int type;
    std::vector<std::pair<int, int>> deleted;  // (sample, view)
  } cases[] = {
      {0, {}},
      {1, {{0, 1}, {1, 1}}},
      {3, {{0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {0, 4}, {1, 4}}},
      {8, {{0, 0}, {1, 0}, {1, 5}, {1, 6}, {1, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // All sixteen files are made again for each case, because the case before may have deleted
    // some of them.
    for (int sample = 0; sample < 2; ++sample)
      for (int view = 0; view <= 7; ++view) Touch(path(sample, view));
    DeleteMeasurementToolImages(c.type);
    for (int sample = 0; sample < 2; ++sample)
      for (int view = 0; view <= 7; ++view) {
        const bool gone = std::find(c.deleted.begin(), c.deleted.end(), std::pair{sample, view}) != c.deleted.end();
        // Checked for every file, so an image deleted beyond the list fails the test just as a
        // forgotten one does.
        EXPECT_EQ(platform::fs::FileExists(path(sample, view)), !gone) << sample << " " << view;
      }
  }
}

}  // namespace
}  // namespace database::testing
