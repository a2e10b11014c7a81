// The tablet window's survey of the optical model over the stored works.

#include "app/editions/tablet/tablet_accuracy.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/mainwindow/tests/work_data_fixture.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "database/store/tests/db_test_support.h"

namespace app {
namespace {

class TabletAccuracyTest : public testing::WorkDataTest {
 protected:
  // Work `w` with a measured target (or none) and a first batch of colorant `id` (-1 none).
  static void Work(int w, bool target, int id) {
    core::ClearWorkSlot(w);
    if (target) core::WorkTable[w].TargetSpectra = database::testing::Sample(0.2 + 0.05 * w, 0.5, 12.0);
    ASSERT_EQ(core::AccessTargetData(w, core::kTargetWrite), 0);
    core::ClearHistoryData(0);
    core::HistoryTable[0].Formula.Ids[0] = id;
    core::HistoryTable[0].Formula.Amounts[0] = 100.0;
    ASSERT_EQ(core::AccessHistoryData(w, 0, core::kHistoryWrite), 0);
  }
};

TEST_F(TabletAccuracyTest, WorksWithATargetAndAFirstBatchAreAveragedOverFiveGeometries) {
  EXPECT_EQ(TabletAccuracyText(TabletAccuracySurvey({})), "TE: 0.00 V0: 0.00 V1: 0.00 V2: 0.00 V3: 0.00 V4: 0.00")
      << "no work takes part";

  core::MeasureConditions.GeometryCount = 3;
  Work(0, true, 3);   // predicted exactly
  Work(1, true, 4);   // predicted lighter
  Work(2, false, 5);  // no target: left out
  Work(3, true, -1);  // no first batch: left out
  core::CurrentWork = 1;
  // Each work by its own coat type, not the current work's; a slot-form work takes no part.
  core::WorkTable[0].CoatType = 3;
  core::WorkTable[1].CoatType = 0;
  Work(4, true, 6);
  core::WorkTable[4].CoatType = 108;
  std::vector<std::pair<int, int>> asked;  // (colorant, coat type)
  const auto predict = [&](const core::GroupedFormula& f, core::AngleSpectra& result, const core::AngleSpectra&,
                           int coat_type) {
    asked.emplace_back(f.Ids[0], coat_type);
    const int w = f.Ids[0] == 3 ? 0 : 1;
    result = core::WorkTable[w].TargetSpectra;
    if (w == 1)
      for (auto& curve : result)
        for (double& r : curve) r *= 1.2;
  };
  const TabletAccuracy a = TabletAccuracySurvey(predict);
  EXPECT_EQ(a.works, 2);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{3, 3}, {4, 0}}));
  EXPECT_GT(a.average[0], 0.0);
  EXPECT_EQ(a.average[3], 0.0) << "three geometries measured";
  EXPECT_EQ(a.average[4], 0.0);
  EXPECT_DOUBLE_EQ(a.total, (a.average[0] + a.average[1] + a.average[2]) / 5.0);
  EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 4) << "the current work's first batch is back";
}

}  // namespace
}  // namespace app
