// The manual simulation opened from the standard window: it works on the current trial, and
// what OK stores is the trial step the window saves and shows.

#include <gtest/gtest.h>

#include "app/editions/standard/standard_window_access.h"
#include "app/editions/standard/tests/standard_fake.h"
#include "core/data/records/history_files.h"
#include "platform/testkit/driver.h"

namespace app {
namespace {

using database::testing::Sample;

class ManualSimulationTest : public testing::StandardTest {};

TEST_F(ManualSimulationTest, OkStoresTheEditedTrialStep) {
  constexpr int kWork = 4;
  core::CurrentWork = kWork;
  MakeWork(kWork, Sample(0.2, 0.5, 12.0));
  core::CurrentHistoryStep = 0;
  core::HistoryRecord& h = core::HistoryTable[0];
  for (auto& id : h.Formula.Ids) id = -1;
  for (auto& id : h.ExtraIds) id = -1;
  h.Formula.Ids[0] = 0;
  h.Formula.Amounts[0] = 10.0;
  platform::testkit::Prompts prompts;
  platform::testkit::OnNextModal([](platform::testkit::Driver& d) {
    EXPECT_EQ(d.dialog().GetDlgCtrlID(), 130);
    EXPECT_EQ(d.Text(1001), " 10.000");
    d.Type(1001, "25");
    d.Leave(1001);
    d.Click(1072);
  });
  Simulation2FromMainWindow(window_);
  EXPECT_EQ(platform::testkit::PendingModalScripts(), 0u);
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 25.0);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].Formula.Amounts[0], 25.0);
  EXPECT_TRUE(window_.Saw("panels"));
}

}  // namespace
}  // namespace app
