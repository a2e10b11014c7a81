#include "engine/recipe/touch_calculation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/recipe/batch_amounts.h"

namespace engine {
namespace {

TEST(TouchCalculation, RefusalsByScreenModeAndTrialState) {
  struct Case {
    JobScreen screen;
    bool append;
    TrialState trial;
    const char* english;  // nullptr: calculation runs
  } cases[] = {
      {JobScreen::kScreenThree, false, {-1}, nullptr},
      {JobScreen::kScreenThree,
       false,
       {-1, 0, 0, 0, true},
       "Formulation has been changed.Please weigh and measure the actual color!"},
      {JobScreen::kScreenThree, false, {0, 2, 0}, "Actual color measure already completed."},
      {JobScreen::kScreenThree, false, {1, 1, 3}, "Already Weighed."},
      {JobScreen::kScreenThree, true, {1, 1, 3}, nullptr},  // final weighed: the next correction may run
      {JobScreen::kScreenThree,
       true,
       {1, 2, 2},
       "Actual color is already measured. Please calculate in the next step."},
      {JobScreen::kScreenThree,
       true,
       {1, 2, 1},
       "Actual color is already measured. Please weigh the remains and calculate in the next step."},
      {JobScreen::kScreenThree,
       true,
       {1, 1, 2},
       "Already Weighed. Please measure the actual color and calculate in the next step."},
      {JobScreen::kWorkScreen, false, {0, 1, 0, 1}, "Already Weighed."},
      {JobScreen::kWorkScreen, true, {1, 2, 2, 1}, "Actual color is already measured."},
      {JobScreen::kWorkScreen, true, {1, 1, 3, 3}, "Already Weighed."},  // unlike screen three
      {JobScreen::kWorkScreen, true, {1, 1, 2, 2}, "Already Weighed. Please measure the actual color."},
      {JobScreen::kWorkScreen, true, {1, 1, 0, 0}, nullptr},
  };
  for (const Case& c : cases) {
    const auto refusal = CalculationRefusal(c.screen, c.append, c.trial);
    SCOPED_TRACE(c.english ? c.english : "runs");
    ASSERT_EQ(refusal.has_value(), c.english != nullptr);
    if (refusal) {
      EXPECT_EQ(std::string(refusal->In(0)), c.english);
    }
  }
  // The same state, worded for the work screen's remains case in Japanese.
  const auto japanese = CalculationRefusal(JobScreen::kWorkScreen, true, {1, 2, 2, 1});
  EXPECT_EQ(std::string(japanese->In(5)), "残塗料計量し、次の回に進んでから計算してくだい。");
  EXPECT_EQ(std::string(japanese->In(12)), "Hay can phan con lai va thuc hien buoc tiep theo.");
}

TEST(TouchCalculation, VolumesOfTheFirstAndLaterSteps) {
  // Every job type starts its first step from the targets with empty cans, the initial formula too.
  for (const CorrectionMode mode :
       {CorrectionMode::kRemake, CorrectionMode::kAppend, CorrectionMode::kInitialFormula}) {
    StepVolumes v;
    v.start_weight = 55;
    StartStepVolumes(0, mode, {800, 300}, v, &AdjustBatchAmount);
    EXPECT_EQ(v.current_volume, 800);
    EXPECT_EQ(v.start_weight, 0);
    EXPECT_EQ(v.base_current_volume, 300);
  }
  StepVolumes v;
  v.start_weight = 400;
  StartStepVolumes(2, CorrectionMode::kAppend, {500, 0}, v, &AdjustBatchAmount);
  EXPECT_EQ(v.current_volume, AdjustBatchAmount(500, 400, 2));
  StepVolumes remake;
  remake.current_volume = 123;
  StartStepVolumes(2, CorrectionMode::kRemake, {500, 0}, remake, &AdjustBatchAmount);
  EXPECT_EQ(remake.current_volume, 123);
}

}  // namespace
}  // namespace engine
