// The defaults an emptied work starts from, shared by the picture-faced picker's deletion and
// the eight-language window's "DELETE", and the deletion itself on the work files.

#include "gui/pickers/work_deletion.h"

#include <gtest/gtest.h>

#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/pickers/tests/picker_fixture.h"

namespace gui::pickers {
namespace {

struct Emptied {
  int edition, paint;
  double ratio;
  int job_mode, fix_mode, coat_type;
};

// Every paint line of the two eight-language editions sets the colorant total, the third line
// of edition 5 at 100 % (colorants only); edition 13 sets 40 % on all four of its lines, the
// fourth among them, and corrects an emptied work for the batch by the effect value; its
// second line is solid only. A line past the edition's own keeps the cleared 0, and other
// editions set only the batch quantity.
constexpr Emptied kEmptied[] = {
    {5, 0, 40.0, 0, 0, 0},  {5, 1, 40.0, 0, 0, 0},  {5, 2, 100.0, 0, 0, 0}, {5, 3, 0.0, 0, 0, 0},
    {13, 0, 40.0, 1, 3, 0}, {13, 1, 40.0, 1, 3, 3}, {13, 2, 40.0, 1, 3, 0}, {13, 3, 40.0, 1, 3, 0},
    {13, 4, 0.0, 1, 3, 0},  {13, -1, 0.0, 1, 3, 0}, {3, 1, 0.0, 0, 0, 0},   {0, 2, 0.0, 0, 0, 0},
};

TEST(EmptiedWorkDefaults, ByEditionAndPaintSystem) {
  core::WorkRecord& w = core::WorkTable[199];
  for (const Emptied& c : kEmptied) {
    SCOPED_TRACE(::testing::Message() << "edition " << c.edition << " paint system " << c.paint);
    core::ClearWorkSlot(199);
    SetEmptiedWorkDefaults(w, c.edition, c.paint);
    EXPECT_EQ(engine::JobRatioPercent(w), c.ratio);
    EXPECT_EQ(DefaultColorantTotal(c.edition, c.paint), c.ratio);
    EXPECT_EQ(engine::BatchSize(w), 100.0);
    EXPECT_EQ(engine::CorrectionBasis(w), c.job_mode);
    EXPECT_EQ(core::FixControl(w)[4], c.fix_mode);
    EXPECT_EQ(w.CoatType, c.coat_type);
    EXPECT_EQ(IsSolidPaintSystem(c.edition, c.paint), c.coat_type == 3);
  }
  core::ClearWorkSlot(199);
}

class WorkDeletion : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    core::DataFolder = "C:\\Rd\\Data";
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  }
  void TearDown() override {
    core::EditionCode = 0;
    core::CurrentPaintSystem = 0;
    core::ClearTargetData(0);
    PickerTest::TearDown();
  }
};

TEST_F(WorkDeletion, TheFourthPlantLineStoresItsEmptiedWorksAtFortyPercent) {
  core::EditionCode = 13;
  core::CurrentPaintSystem = 3;
  core::WorkRecord& w = core::WorkTable[7];
  engine::JobRatioPercent(w) = 12.0;
  w.Name[0] = 'X';
  ASSERT_EQ(core::AccessTargetData(7, core::kTargetWrite), 0);
  std::int32_t marks[200] = {};
  marks[7] = 1;
  const DeletionResult result = DeleteMarkedWorks(marks);
  EXPECT_EQ(result.deleted, 1);
  EXPECT_EQ(result.failed, 0);
  core::ClearWorkSlot(7);
  ASSERT_EQ(core::AccessTargetData(7, core::kTargetRead), 0);
  EXPECT_EQ(w.Name[0], 0);
  EXPECT_EQ(engine::JobRatioPercent(w), 40.0);
  EXPECT_EQ(engine::BatchSize(w), 100.0);
  EXPECT_EQ(engine::CorrectionBasis(w), 1);
  EXPECT_EQ(core::FixControl(w)[4], core::kFixValue);
}

}  // namespace
}  // namespace gui::pickers
