// The touch weighing flow on a simulated scale: row order, correction targets, the gauge's
// ranges, the tare loop, and what COMPLETE and TERMINATE hand back.

#include "instruments/touch_weighing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/data/edition.h"
#include "core/data/scale_link.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/work_tables.h"
#include "instruments/device_ports.h"
#include "instruments/scale_protocol.h"
#include "instruments/sim/instrument_simulators.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

using namespace testing_support;
using platform::prompt::IDNO;
using platform::prompt::IDYES;

// One primary of a job: category, index, layer, target grams, recipe percent.
struct Primary {
  int category, index, layer;
  double target, percent;
};
core::TouchWeighingJobRecord Job(int mode, std::initializer_list<Primary> primaries) {
  core::TouchWeighingJobRecord job;
  core::ClearTouchWeighingJob(job);
  job.mode = mode;
  int p = 0;
  for (const Primary& x : primaries) {
    job.category[p] = x.category;
    job.colorantIndex[p] = x.index;
    job.layer[p] = x.layer;
    job.target[p] = x.target;
    job.recipePercent[p] = x.percent;
    job.batchTotal += x.target;
    ++p;
  }
  return job;
}

std::vector<int> Order(const core::WeighingRows& rows, int count) {
  std::vector<int> order;
  for (int r = 0; r < count; ++r) order.push_back(rows[r].primary);
  return order;
}

TEST(WeighingRows, LargestFirstTiesKeptLayerZeroAdditivesLast) {
  // p0 additive layer 0, p1 10 g, p2 30 g, p3 10 g (ties p1), p4 additive layer 1 at 20 g,
  // p5 additive layer 0 larger than p0, p6 target 0.
  core::TouchWeighingJobRecord job = Job(1, {{4, 0, 0, 1, 1},
                                             {0, 3, 0, 10, 10},
                                             {1, 4, 0, 30, 30},
                                             {2, 5, 0, 10, 10},
                                             {4, 1, 1, 20, 20},
                                             {4, 2, 0, 5, 5},
                                             {0, 7, 0, 0, 0}});
  int count = 0;
  const core::WeighingRows rows = core::BuildWeighingRows(job, count);
  EXPECT_EQ(count, 7);
  // p1 and p3 tie: the swap that lifts p4 past p1 leaves p3 ahead.
  EXPECT_EQ(Order(rows, count), (std::vector<int>{2, 4, 3, 1, 6, 5, 0}));
  EXPECT_EQ(rows[count].primary, -1);
  EXPECT_DOUBLE_EQ(rows[0].T, 30.0);
  core::SetWeighingTolerances(job);
  EXPECT_DOUBLE_EQ(job.tolerance[1], 0.1);
  EXPECT_DOUBLE_EQ(job.tolerance[6], 0.0);  // nothing to weigh, no tolerance

  core::TouchWeighingJobRecord empty = Job(1, {});
  core::BuildWeighingRows(empty, count);
  EXPECT_EQ(count, 0);
}

TEST(WeighingRows, CorrectionTopsUpToTheMostOverWeighedPrimary) {
  struct Case {
    const char* name;
    int mode;
    std::vector<double> W, P, C;
    std::vector<double> CT;
  };
  const std::vector<Case> cases = {
      // p1 has 30 g for 20 %: ratio 150 sets the batch, the others go to 150 x P / 100.
      {"one over", 1, {50, 30, 20}, {50, 20, 30}, {0, 0, 0}, {25, 0, 25}},
      {"in proportion", 1, {50, 20, 30}, {50, 20, 30}, {0, 0, 0}, {0, 0, 0}},
      // The grams already in the can count in mode 11.
      {"additions", 11, {0, 10, 0}, {50, 20, 30}, {50, 20, 30}, {25, 0, 15}},
      // A 0 % row has no share: left out (target 0), the rest still corrected.
      {"zero percent", 1, {10, 5, 7}, {50, 50, 0}, {0, 0, 0}, {0, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::WeighingRows rows{};
    for (int r = 0; r < 3; ++r) rows[r] = {.primary = r, .W = c.W[r], .CW = 1, .P = c.P[r], .C = c.C[r]};
    core::ComputeCorrectionTargets(rows, c.mode);
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(rows[r].CT, c.CT[r], 1e-9) << r;
      EXPECT_NEAR(rows[r].T, c.CT[r] + c.W[r], 1e-9) << r;
      EXPECT_TRUE(std::isfinite(rows[r].T));
      EXPECT_EQ(rows[r].CW, 0.0);
    }
  }
}

TEST(WeighingGauge, RangesBandsAndLowerLimit) {
  const std::vector<std::pair<double, double>> automatic = {{0, 10},        {9.99, 10},     {10, 20},    {-10, 20},
                                                            {49999, 50000}, {50000, 50000}, {1e6, 50000}};
  for (auto [w, range] : automatic) {
    EXPECT_EQ(core::AutomaticGaugeRange(w).range, range) << w;
    EXPECT_EQ(core::AutomaticGaugeRange(w).ticks, 10);
  }
  // The end position's target 0: one tick of 0.1 g.
  EXPECT_NEAR(core::TargetGaugeRange(0).range, 0.1, 1e-6);
  EXPECT_EQ(core::TargetGaugeRange(0).ticks, 1);
  EXPECT_NEAR(core::TargetGaugeRange(0.5).range, 0.6, 1e-6);
  EXPECT_EQ(core::TargetGaugeRange(0.5).ticks, 6);
  EXPECT_EQ(core::TargetGaugeRange(0.6).ticks, 6);  // 0.7f / 0.1 is just below 7
  EXPECT_EQ(core::TargetGaugeRange(0.8).ticks, 8);
  EXPECT_NEAR(core::TargetGaugeRange(100).range, 110, 1e-4);
  EXPECT_EQ(core::TargetGaugeRange(100).ticks, 11);

  EXPECT_DOUBLE_EQ(core::GaugeLowerLimit(100), 90);
  EXPECT_DOUBLE_EQ(core::GaugeLowerLimit(5), 4);
  EXPECT_DOUBLE_EQ(core::GaugeLowerLimit(0.5), 0);
  using core::GaugeBand;
  EXPECT_EQ(core::BarBand(80, 100, 90, 0.1), GaugeBand::kUnder);
  EXPECT_EQ(core::BarBand(95, 100, 90, 0.1), GaugeBand::kShort);
  EXPECT_EQ(core::BarBand(99.9, 100, 90, 0.1), GaugeBand::kOnTarget);
  EXPECT_EQ(core::BarBand(100.2, 100, 90, 0.1), GaugeBand::kOver);
}

class WeighingSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::prompt::InstallPrompter(prompter);
    core::EditionCode = core::kDefaultEditionCode;
    core::CurrentLanguage = 0;
    core::CurrentHistoryStep = 0;
    core::WriteScaleReading({});
    device.SetReading(0.0, true);
    device.Start();
    platform::serial::SetComPortPath(2, device.path());
    core::SettingsBlock.ScalePortSetting = 1;
    core::CurrentScaleModel = 101;
  }
  void TearDown() override {
    if (session) session->StopReader();
    StopScaleReaderThread();
    CloseScalePort();
    platform::prompt::InstallPrompter(nullptr);
    platform::serial::SetComPortPath(2, "");
    core::CurrentScaleModel = 0;
    core::WriteScaleReading({});
  }
  void Open(core::TouchWeighingJobRecord j) {
    job = j;
    WeighingSession::Hooks hooks;
    hooks.primaryName = [](int category, int index) { return "C" + std::to_string(category) + std::to_string(index); };
    hooks.writeExport = [this] { ++exports; };
    hooks.timer = [this](bool on) { timer_on = on; };
    hooks.flush = [this] {
      shown.push_back(session->state().status);
      session->TakeRepaints();
    };
    session.emplace(job, hooks);
    session->Open();
  }
  // Puts `grams` on the scale and waits until the reader has published it.
  void Pour(double grams) {
    device.SetReading(grams, true);
    ASSERT_TRUE(Eventually([&] { return std::abs(core::CurrentScaleWeight().grams - grams) < 1e-9; }));
  }
  int Zeros() const {
    const auto c = device.Commands();
    return static_cast<int>(std::count(c.begin(), c.end(), std::string("Z\r\n")));
  }

  sim::ScaleSimulator device{101};
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter = std::make_shared<platform::prompt::ScriptedPrompter>();
  core::TouchWeighingJobRecord job;
  std::optional<WeighingSession> session;
  int exports = 0;
  bool timer_on = false;
  std::vector<int> shown;  // the status at each drawing before the scale blocks
};

TEST_F(WeighingSessionTest, WeighingWalksContainerAndRowsAndCompleteHandsBackGrams) {
  Open(Job(1, {{0, 1, 0, 10, 20}, {1, 2, 0, 40, 80}}));
  session->OnWeighing();
  ASSERT_TRUE(timer_on);
  EXPECT_EQ(session->state().step, 0);  // the container first
  EXPECT_EQ(Zeros(), 0);                // first step of a new job: no tare at the start
  Pour(25.0);
  session->OnNext();  // container 25 g, then the 40 g row (sorted first)
  EXPECT_FLOAT_EQ(job.containerWeight, 25.0f);
  EXPECT_EQ(session->state().step, 1);
  session->Tick();
  EXPECT_EQ(session->state().status, 3);
  EXPECT_EQ(session->state().itemName, "C12");
  EXPECT_DOUBLE_EQ(session->state().gaugeTarget, 40.0);
  EXPECT_DOUBLE_EQ(session->state().lowerLimit, 36.0);
  Pour(-2.0);  // a negative weight commits nothing
  session->OnNext();
  EXPECT_DOUBLE_EQ(session->state().rows[0].W, 0.0);
  Pour(9.5);
  session->OnNext();  // to the end position
  EXPECT_EQ(session->state().step, 3);
  session->Tick();
  EXPECT_EQ(session->state().status, 0);
  EXPECT_DOUBLE_EQ(session->state().gaugeTarget, 0.0);
  session->OnNext();  // nothing beyond the end
  EXPECT_EQ(session->state().step, 3);

  prompter->QueueAnswer(IDYES);
  EXPECT_EQ(session->OnComplete(), kWeighingOk);
  EXPECT_EQ(exports, 1);
  EXPECT_DOUBLE_EQ(job.actual[0], 9.5);
  EXPECT_DOUBLE_EQ(job.actual[1], 0.0);
  EXPECT_FALSE(timer_on);
  EXPECT_FALSE(ScaleReaderRunning());
  EXPECT_EQ(prompter->Unanswered(), 0u);
}

TEST_F(WeighingSessionTest, CorrectionTopsUpAfterOverWeighingAndTerminateClears) {
  Open(Job(1, {{0, 1, 0, 50, 50}, {0, 2, 0, 30, 30}, {0, 3, 0, 20, 20}}));
  session->mutable_state().rows[0].W = 50;
  session->mutable_state().rows[1].W = 45;  // over-weighed: 150 % of its share
  session->mutable_state().rows[2].W = 20;
  session->OnCorrection();  // no container yet
  EXPECT_EQ(prompter->Texts().back(), "No Measured Container Data.");
  EXPECT_EQ(session->state().function, kFunctionNone);
  job.containerWeight = 12.0f;
  session->OnCorrection();
  const auto& rows = session->state().rows;
  EXPECT_NEAR(rows[0].CT, 25.0, 1e-9);
  EXPECT_NEAR(rows[1].CT, 0.0, 1e-9);
  EXPECT_NEAR(rows[2].CT, 10.0, 1e-9);
  EXPECT_EQ(session->state().step, 1);  // the first row with something to top up
  session->Tick();
  EXPECT_DOUBLE_EQ(session->state().gaugeTarget, 25.0);
  // WEIGHING while CORRECTION runs: refused, CORRECTION stays active.
  session->OnWeighing();
  EXPECT_EQ(prompter->Texts().back(), "Before start, you have to stop Other Function.");
  EXPECT_EQ(session->state().function, kFunctionCorrection);
  EXPECT_EQ(session->OnTerminate(), kWeighingCancel);
  EXPECT_TRUE(std::all_of(job.actual.begin(), job.actual.end(), [](double a) { return a == 0.0; }));
  EXPECT_FALSE(ScaleReaderRunning());
}

TEST_F(WeighingSessionTest, TheStatusLineIsDrawnBeforeEveryWaitOnTheScale) {
  core::CurrentHistoryStep = 1;  // a correction step: WEIGHING tares at its start
  Open(Job(1, {{0, 1, 0, 10, 100}}));
  session->OnWeighing();
  // "Tearing Please" before the connection check, "Tearing Progressing" during the tare.
  EXPECT_EQ(shown, (std::vector<int>{1, 2}));
  shown.clear();
  session->OnWeighing();  // finish: "Weighing Completed." while the reader stops, then the tare
  EXPECT_EQ(shown, (std::vector<int>{5, 2}));
  EXPECT_EQ(session->state().status, 0);
}

TEST_F(WeighingSessionTest, TareStopsBelowThresholdOrAfterFiveRounds) {
  Open(Job(1, {{0, 1, 0, 10, 100}}));
  device.SetZeroWeight(0.2);
  session->ZeroReset();
  EXPECT_EQ(Zeros(), 1);
  device.ClearCommands();
  device.SetZeroWeight(0.3);  // not below 0.3: every round
  session->ZeroReset();
  EXPECT_EQ(Zeros(), 5);
  EXPECT_EQ(session->state().status, 0);
  EXPECT_EQ(session->state().zeroResetActive, 0);
  // "Tearing Progressing" was drawn before the tare; the cleared line and gauge are asked for after it.
  const unsigned after = session->TakeRepaints();
  EXPECT_TRUE(after & kRepaintStatus);
  EXPECT_TRUE(after & kRepaintGauge);
}

TEST_F(WeighingSessionTest, CompleteRefusesAllZeroAndAsksInAdditionsMode) {
  Open(Job(1, {}));
  prompter->QueueAnswer(IDYES);
  prompter->QueueAnswer(platform::prompt::IDOK);
  EXPECT_EQ(session->OnComplete(), kWeighingStays);
  EXPECT_EQ(prompter->Texts().back(), "All weighed results are zero, please weigh again");
  core::TouchWeighingJobRecord additions = Job(11, {{0, 1, 0, 10, 100}});
  additions.allowZeroResult = 1;
  Open(additions);
  prompter->QueueAnswer(IDYES);
  prompter->QueueAnswer(IDYES);
  EXPECT_EQ(session->OnComplete(), kWeighingOk);
  EXPECT_EQ(prompter->Texts().back(), "All weighed results are zero, are you sure?");
  // Another language cannot confirm.
  core::CurrentLanguage = 3;
  Open(Job(1, {{0, 1, 0, 10, 100}}));
  EXPECT_EQ(session->OnComplete(), kWeighingStays);
  EXPECT_EQ(prompter->Unanswered(), 0u);
  EXPECT_EQ(prompter->Pending(), 0u);
}

TEST_F(WeighingSessionTest, HiddenCompleteAllOnlyInDemonstration) {
  Open(Job(1, {{0, 1, 0, 10, 100}}));
  session->FillAllTargets();
  EXPECT_DOUBLE_EQ(job.actual[0], 0.0);
  EXPECT_FLOAT_EQ(job.containerWeight, 0.0f);
  WeighingSession::Hooks hooks;
  hooks.demonstration = true;
  session.emplace(job, hooks);
  session->Open();
  session->FillAllTargets();
  EXPECT_DOUBLE_EQ(job.actual[0], 10.0);
  EXPECT_EQ(session->state().step, 2);
}

TEST_F(WeighingSessionTest, LeftOverSharesTheCanBelowTheContainerAsZero) {
  core::TouchWeighingJobRecord left = Job(2, {{0, 1, 0, 60, 60}, {0, 2, 0, 40, 40}});
  left.containerWeight = 20.0f;
  Open(left);
  session->OnNext();  // no steps in left over
  session->OnLeftOver();
  ASSERT_EQ(session->state().function, kFunctionLeftOver);
  Pour(70.0);  // 50 g of paint
  session->Tick();
  EXPECT_NEAR(session->state().rows[0].W, 30.0, 1e-9);
  EXPECT_NEAR(session->state().rows[1].W, 20.0, 1e-9);
  Pour(10.0);  // under the container
  session->Tick();
  EXPECT_EQ(session->state().rows[0].W, 0.0);
  Pour(70.0);
  session->Tick();
  prompter->QueueAnswer(IDYES);
  EXPECT_EQ(session->OnComplete(), kWeighingOk);
  EXPECT_EQ(exports, 0);  // left over exports nothing
  EXPECT_NEAR(job.batchTotal, 50.0, 1e-9);
  EXPECT_NEAR(job.actual[0], 30.0, 1e-9);
}

}  // namespace
}  // namespace instruments
