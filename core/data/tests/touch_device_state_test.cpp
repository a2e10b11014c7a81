// The colour-matching count of the touch edition's data clear.

#include "core/data/touch_device_state.h"

#include <gtest/gtest.h>

#include "core/data/formula_types.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"

namespace core::testing {
namespace {

// The date is packed as year * 10000 + month * 100 + day, so 5 January 2021 becomes 20210105. The
// total rises in each case. The year count restarts at 1 on a new year, and the month count
// restarts when the month or the year differs, as from 20210131 to 20210201.
TEST(MatchingCount, YearAndMonthRestartUnlessTheyMatch) {
  struct Case {
    const char* name;
    MatchingCount before;
    int y, m, d;
    MatchingCount after;
  };
  const Case cases[] = {
      {"never counted", {0, 0, 0, 0}, 2021, 1, 5, {1, 1, 1, 20210105}},
      {"same month", {7, 3, 2, 20210103}, 2021, 1, 5, {8, 4, 3, 20210105}},
      {"next month", {7, 3, 2, 20210131}, 2021, 2, 1, {8, 4, 1, 20210201}},
      // March a year later is not the same month.
      {"same month a year on", {7, 3, 2, 20210320}, 2022, 3, 15, {8, 1, 1, 20220315}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MatchingCount n = AdvanceMatchingCount(c.before, c.y, c.m, c.d);
    EXPECT_EQ(n.total, c.after.total);
    EXPECT_EQ(n.year, c.after.year);
    EXPECT_EQ(n.month, c.after.month);
    EXPECT_EQ(n.date, c.after.date);
  }
}

TEST(MatchingCount, OnlyACalculatedFormulaCounts) {
  // This step meets all the conditions: a reflectance above zero, kind 2, and one group (index 1)
  // with both an ID and an amount. Each copy below breaks one of them, so a failure points at the
  // rule that changed.
  MatchingStep step{.firstReflectance = 0.3, .kind = 2, .firstIds = {-1, 4, -1, -1}, .firstAmounts = {0, 12.5, 0, 0}};
  EXPECT_TRUE(CountsAsColourMatching(step));
  MatchingStep compare_only = step;
  compare_only.firstIds[1] = -1;
  EXPECT_FALSE(CountsAsColourMatching(compare_only));
  MatchingStep no_amounts = step;
  no_amounts.firstAmounts[1] = 0;
  EXPECT_FALSE(CountsAsColourMatching(no_amounts));
  MatchingStep other_kind = step;
  other_kind.kind = 1;
  EXPECT_FALSE(CountsAsColourMatching(other_kind));
  MatchingStep unmeasured = step;
  unmeasured.firstReflectance = 0;
  EXPECT_FALSE(CountsAsColourMatching(unmeasured));
}

class ColourMatchingCountTest : public DataFolderTest {};

TEST_F(ColourMatchingCountTest, CountsInTheMasterFileOnlyAndNeverAfterAFailedRead) {
  const std::string master = "C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat";
  // No master file: nothing is written.
  EXPECT_EQ(CountColourMatching(2021, 1, 5), -1);
  EXPECT_FALSE(platform::fs::FileExists(master));
  prompter_->Clear();

  // The block is packed before the memory count is set to 99, so the file and the memory disagree.
  // A 1 in the file afterwards shows that the count was taken from the file, and the 99 that the
  // memory was not refreshed from it.
  std::vector<std::uint8_t> bytes(kSettingsBlockSize);
  PackSettings(SettingsBlock, bytes);
  Put(master, bytes);
  SettingsBlock.WorkCountTotal = 99;  // the memory copy is not the file's
  EXPECT_EQ(CountColourMatching(2021, 1, 5), 0);
  EXPECT_EQ(SettingsBlock.WorkCountTotal, 99);
  const auto after = Bytes(master);
  // Four adjacent 32-bit values: the three counts, then the packed date.
  EXPECT_EQ(I32At(after, 0x0CF8), 1);
  EXPECT_EQ(I32At(after, 0x0CFC), 1);
  EXPECT_EQ(I32At(after, 0x0D00), 1);
  EXPECT_EQ(static_cast<std::uint32_t>(I32At(after, 0x0D04)), 20210105u);
}

TEST_F(ColourMatchingCountTest, EveryPictureOfTheClearedWorkGoes) {
  const std::vector<std::string> mine = {
      BuildSampleImagePath(kImageSourceWork, 0, 3, 0, 0, 0),   // the target's picture (view 0)
      BuildSampleImagePath(kImageSourceWork, 0, 3, 0, 0, 1),   // "_M"
      BuildSampleImagePath(kImageSourceWork, 0, 3, 0, 2, 0),   // the "D" picture
      BuildSampleImagePath(kImageSourceWork, 1, 3, 57, 1, 6),  // a candidate's "_C3"
      BuildSampleImagePath(kImageSourceWork, 2, 3, 9, 0, 8),   // a step's "_15D" store
  };
  // Differs from the first picture of the cleared work only in the third argument, 4 instead of 3,
  // so the deletion has to go by that number.
  const std::string other = BuildSampleImagePath(kImageSourceWork, 0, 4, 0, 0, 0);
  for (const std::string& path : mine) Put(path, {1, 2, 3});
  Put(other, {1});
  // The result is the number of pictures removed, one for each path in the list.
  EXPECT_EQ(DeleteWorkSamplePictures(3), 5);
  for (const std::string& path : mine) EXPECT_FALSE(platform::fs::FileExists(path)) << path;
  EXPECT_TRUE(platform::fs::FileExists(other));
}

TEST(MatchingCount, StepZeroFactsFromTheGroupHeads) {
  static HistoryRecord h{};
  // The record starts out zeroed, and -1 is what marks a slot without an ID, so the slots are
  // emptied first.
  for (auto& id : h.Formula.Ids) id = -1;
  h.TrialSpectra[0][0] = 0.4;
  h.TrialKind = 2;
  // The pearl group's first slot arrives as index 2 of the step. The ID 9 in slot 1 must not show
  // up as the first ID of group 0, which stays -1.
  h.Formula.Ids[kPearlSlot0] = 7;
  h.Formula.Amounts[kPearlSlot0] = 3.5;
  h.Formula.Ids[1] = 9;  // not a group's first slot
  const MatchingStep m = MatchingStepOf(h);
  EXPECT_EQ(m.firstIds[0], -1);
  EXPECT_EQ(m.firstIds[2], 7);
  EXPECT_TRUE(CountsAsColourMatching(m));
}

}  // namespace
}  // namespace core::testing
