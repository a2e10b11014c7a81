// The tablet's weighing launch: what its policy changes against the standard window's.

#include "app/mainwindow/tools/weighing_launch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainwindow/tests/work_data_fixture.h"
#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/weighing_job.h"
#include "database/store/trial_fields.h"
#include "gui/weighing/weighing_dialog.h"
#include "platform/ui/styles.h"

namespace app {
namespace {

class TabletWeighingTest : public testing::WorkDataTest {
 protected:
  static constexpr int kWork = 2;
  void SetUp() override {
    WorkDataTest::SetUp();
    core::CurrentWork = kWork;
    core::ClearWorkSlot(kWork);
    core::ClearHistoryData(0);
    core::WorkTable[kWork].CoatType = 0;
    database::WorkBatchQuantity(core::WorkTable[kWork]) = 200.0;
    core::CurrentScaleModel = 1;
    core::ColorantCount[core::kFlopControl] = 10;
    for (int id = 0; id < 10; ++id) core::FfLayerRole[id] = 0;
    core::FfLayerRole[4] = 3;  // the clear component
    answers_.Answer(gui::weighing::kWeighingDialogId, [this] {
      seen_ = core::WeighingJob;
      ++opened_;
      return platform::ui::IDCANCEL;
    });
  }
  void TearDown() override {
    core::CurrentScaleModel = 0;
    WorkDataTest::TearDown();
  }
  bool Weigh(int layer) {
    return LaunchWeighing(
        kTabletWeighing, layer,
        {&gui::weighing::RunWeighing, [this](std::string_view t) { messages_.emplace_back(t); }, [] {}});
  }
  // The listed lines as (colorant, grams).
  std::vector<std::pair<int, double>> Lines() const {
    std::vector<std::pair<int, double>> out;
    for (const auto& c : seen_.components)
      if (c.colorant != -1) out.emplace_back(c.colorant, c.target_weight);
    return out;
  }
  static void Trial(core::HistoryRecord& h, std::initializer_list<std::pair<int, double>> slots) {
    for (auto& id : h.Formula.Ids) id = -1;
    std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
    int k = 0;
    for (const auto& [slot, percent] : slots) h.Formula.Ids[slot] = 10 + k++, h.Formula.Amounts[slot] = percent;
  }

  int opened_ = 0;
  core::WeighingJobRecord seen_{};
  std::vector<std::string> messages_;
};

TEST_F(TabletWeighingTest, TheClearLineFillsTheCountedPigmentUpTo100) {
  struct Case {
    const char* name;
    int coat, layer;
    std::initializer_list<std::pair<int, double>> slots;
    std::vector<std::pair<int, double>> lines;
  };
  const Case cases[] = {
      {"two-coat at 95 %", 1, 0, {{0, 95.0}}, {{10, 190.0}, {4, 10.0}}},
      {"two-coat at 99.95 %", 1, 0, {{0, 99.95}}, {{10, 199.9}}},
      // The second coat's absorption colorants are weighed but not counted.
      {"three-coat second coat", 4, 1, {{4, 30.0}, {core::kMetallicSlot0, 20.0}}, {{10, 60.0}, {11, 40.0}, {4, 160.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::WorkTable[kWork].CoatType = c.coat;
    core::CurrentHistoryStep = 1;
    core::HistoryRecord& h = core::HistoryTable[1];
    h.TrialKind = 2;
    Trial(h, c.slots);
    EXPECT_FALSE(Weigh(c.layer));  // cancelled
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].first, c.lines[i].first) << i;
      EXPECT_NEAR(lines[i].second, c.lines[i].second, 1e-9) << i;
    }
  }
}

// What the dialog is given, and what a cancelled weighing leaves: the candidate shown, and the
// first batch as it was in memory and on file.
TEST_F(TabletWeighingTest, ACandidateNeverReplacesAFirstBatchThatHoldsATrial) {
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  for (auto& id : core::OutputTable[0].Formula.Ids) id = -1;
  std::fill(std::begin(core::OutputTable[0].ExtraIds), std::end(core::OutputTable[0].ExtraIds), std::int16_t{-1});
  core::OutputTable[0].Formula.Ids[0] = 7, core::OutputTable[0].Formula.Amounts[0] = 50.0;
  int step_in_dialog = -2;
  answers_.Answer(gui::weighing::kWeighingDialogId, [&] {
    seen_ = core::WeighingJob;
    step_in_dialog = core::CurrentHistoryStep;
    return platform::ui::IDCANCEL;
  });

  // Measured first batch: it stays and is what is weighed.
  core::HistoryRecord& first = core::HistoryTable[0];
  first.TrialKind = 2;
  Trial(first, {{0, 100.0}});
  Weigh(0);
  EXPECT_EQ(step_in_dialog, 0);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].first, 10);
  EXPECT_EQ(first.Formula.Ids[0], 10);
  EXPECT_EQ(first.TrialKind, 2);
  EXPECT_EQ(core::CurrentHistoryStep, -1);

  // An empty first batch takes the candidate while the dialog is open, and gives it back on Cancel.
  first = core::HistoryRecord{};
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryWrite), 0);
  Weigh(0);
  EXPECT_EQ(step_in_dialog, 0);
  ASSERT_EQ(Lines().size(), 2u);  // the candidate's colorant and the clear line
  EXPECT_EQ(Lines()[0].first, 7);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  EXPECT_EQ(first.TrialKind, 0);
  EXPECT_EQ(first.Formula.Ids[0], 0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  EXPECT_EQ(first.TrialKind, 0);
  EXPECT_EQ(first.Formula.Ids[0], 0);
}

// A work of no coat type weighs the layers of the shown candidate's coat type.
TEST_F(TabletWeighingTest, AWorkOfNoCoatTypeIsWeighedByTheCandidatesCoatType) {
  core::WorkTable[kWork].CoatType = -1;
  core::CurrentOutput = 3;
  database::OutputCoatType(core::OutputTable[3]) = 4;  // three-coat
  core::CurrentHistoryStep = 0;
  core::HistoryTable[0].TrialKind = -1;
  Trial(core::HistoryTable[0], {{0, 40.0}, {4, 30.0}, {core::kMetallicSlot0, 20.0}});
  Weigh(1);
  EXPECT_EQ(Lines(), (std::vector<std::pair<int, double>>{{11, 60.0}, {12, 40.0}, {4, 160.0}}))
      << "the second coat of a three-coat formula";
}

TEST_F(TabletWeighingTest, NoScaleNoWeighing) {
  core::CurrentScaleModel = kNoScaleModel;
  core::CurrentHistoryStep = 1;
  EXPECT_FALSE(Weigh(0));
  EXPECT_EQ(opened_, 0);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Need Scale Setting."}));
}

}  // namespace
}  // namespace app
