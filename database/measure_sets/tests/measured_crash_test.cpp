// Kills in the middle of storing a measured record and of deleting records: the set's main
// file and its companions always hold records that belong together.

#include <string>
#include <vector>

#include "database/measure_sets/measure_set_list.h"
#include "database/measure_sets/measured_support.h"
#include "database/measure_sets/tests/measured_fixture.h"
#include "platform/fs/tests/crash_harness.h"
#include "platform/prompt/prompt.h"

namespace database::testing {
namespace {

namespace ch = platform::fs::crash_harness;

class MeasuredCrashTest : public MeasuredSetTest {
 protected:
  // Four records whose gloss companion records carry their numbers.
  void MakeNumberedSet() {
    MakeSet(4);
    std::vector<std::uint8_t> gloss(4 * codec::gloss::kSize, 0);
    for (int i = 0; i < 4; ++i)
      gloss[static_cast<std::size_t>(i) * codec::gloss::kSize] = static_cast<std::uint8_t>(i + 1);
    Put(Companion(), gloss);
  }
  static std::string Companion() { return core::CompanionPath(kSet, "mdat3"); }

  // What the list shows after its open: `min`..`max` records, each with its own gloss record
  // (a new record's is empty).
  static bool SetAgrees(int min, int max) {
    if (!OpenMeasureSetList()) return false;
    const int count = core::MeasureDataSetRecordCount;
    const auto gloss = Bytes(Companion());
    // A companion shorter than the main file reads as empty records past its end.
    if (count < min || count > max || gloss.size() > static_cast<std::size_t>(count) * codec::gloss::kSize)
      return false;
    for (int i = 0; i < count; ++i) {
      const std::string id = Stored(i).id;
      const std::size_t at = static_cast<std::size_t>(i) * codec::gloss::kSize;
      const int tag = at < gloss.size() ? gloss[at] : 0;
      const bool numbered = id.size() == 3 && id[0] == 'S';
      if (numbered ? tag != std::stoi(id.substr(1)) : tag != 0) return false;
    }
    return true;
  }

  ch::Run SetRun(const char* name) {
    ch::Run run;
    run.name = name;
    run.folder = Host("C:\\m");
    run.record_size = [](const std::string& rel) {
      if (rel == "Lot.mdat") return std::size_t{codec::set::kSize};
      if (rel == "Lot.mdat3") return std::size_t{codec::gloss::kSize};
      return std::size_t{0};
    };
    run.kill_points = 100;
    return run;
  }
};

TEST_F(MeasuredCrashTest, StoringARecordKeepsItsCompanionsInStep) {
  MakeNumberedSet();
  ASSERT_TRUE(OpenMeasureSetList());
  ch::Run run = SetRun("store a measured record");
  run.operation = [] {
    const int position = ProposeMeasureSetSave();
    codec::PutText("NEW ONE", core::IdDialogRecord, codec::set::kId, codec::set::kIdWidth);
    return position >= 0 && StoreMeasureSetRecord(position);
  };
  run.read_back = [] { return SetAgrees(4, 5); };  // in a child: the open moves the list's marks
  const ch::Table t = ch::RunKillPoints(run);
  EXPECT_EQ(t.corrupt, 0);
  EXPECT_EQ(t.unreadable, 0);
  EXPECT_GT(t.new_state, 0);
}

TEST_F(MeasuredCrashTest, DeletingRecordsSwapsTheWholeFamilyOrNothing) {
  MakeNumberedSet();
  ch::Run run = SetRun("delete measured records (2 of 4)");
  run.operation = [] { return CompactMeasureSet(kSet, {true, false, true, false}); };
  run.read_back = [] { return SetAgrees(2, 4); };
  run.read_in_parent = true;
  const ch::Table t = ch::RunKillPoints(run);
  EXPECT_EQ(t.corrupt, 0);
  EXPECT_EQ(t.unreadable, 0) << "a kill among the renames must not pair records with another's companions";
  EXPECT_GT(t.old_state, 0);
  EXPECT_GT(t.new_state, 0);
}

// Each record's "_M" image is as wide as its number: after any kill and the next open, every
// record's image is its own and the freed positions have none.
TEST_F(MeasuredCrashTest, DeletingRecordsMovesEveryImageWithItsRecord) {
  MakeNumberedSet();
  ch::Run run = SetRun("delete measured records with their images (2 of 4)");
  run.operation = [] {
    if (!OpenMeasureSetList()) return false;
    ToggleMeasureSelectMode();
    core::MeasureSetMarks[0] = core::kMarkSelected;
    core::MeasureSetMarks[2] = core::kMarkSelected;
    return DeleteSelectedMeasureRecords() == 2;
  };
  run.read_back = [] {
    if (!SetAgrees(2, 4)) return false;
    const int count = core::MeasureDataSetRecordCount;
    for (int i = 0; i < 4; ++i) {
      const int width = PictureWidth(ImagePath(i, 1));
      if (i >= count ? width != 0 : width != std::stoi(Stored(i).id.substr(1))) return false;
    }
    return true;
  };
  // The images pass through hidden names while they move: the readers judge them.
  run.checked_by_readers = [](const std::string& rel) { return rel.find(".bmp") != std::string::npos; };
  prompter_->QueueAnswer(platform::prompt::IDYES);
  const ch::Table t = ch::RunKillPoints(run);
  EXPECT_EQ(t.corrupt, 0);
  EXPECT_EQ(t.unreadable, 0) << "an image left under another record's number";
  EXPECT_GT(t.old_state, 0);
  EXPECT_GT(t.new_state, 0);
}

}  // namespace
}  // namespace database::testing
