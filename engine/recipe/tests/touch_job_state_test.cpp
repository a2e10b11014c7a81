#include "engine/recipe/touch_job_state.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct WorkScreenJob : ::testing::Test {
  TouchJobState job{kWorkScreenLayout};
  StepFormula formula;
  WorkScreenJob() {
    for (int s = 0; s < 2; ++s) {
      formula.slots.Ids[s] = static_cast<std::int16_t>(s + 1);
      formula.slots.Layers[s] = static_cast<std::uint8_t>(s);
      formula.slots.Classes[s] = 0;
      formula.slots.Amounts[s] = 50;
    }
  }
  void Show(int step, bool append) {
    job.SetJob(108, append, 500, 0);  // the top target never set: 1000 g
    RowSource source;
    source.formula = &formula;
    source.step = step;
    source.quantity[0] = 400;
    source.quantity[1] = 200;
    source.quantity_before[0] = 400;
    source.quantity_before[1] = 200;
    job.ShowStep(step, source);
  }
};

TEST_F(WorkScreenJob, ViewsEditingAndSliders) {
  Show(-1, false);
  EXPECT_EQ(job.TargetVolume(1), 1000.0);
  EXPECT_FALSE(job.SetView(AmountView::kAddition));  // remake jobs have no ADDITION view
  EXPECT_TRUE(job.Editable());
  const int top_row = 14;
  EXPECT_TRUE(job.SlideRow(top_row, 1139, 0.1, false, 10));  // right arrow zone: +0.1
  EXPECT_NEAR(job.rows().rows()[top_row].actual, 500.1, 1e-9);
  EXPECT_TRUE(job.TypeRowAmount(top_row, "600", true, false));
  EXPECT_FALSE(job.TypeRowAmount(top_row, "600.05", true, false));
  EXPECT_FALSE(job.TypeRowAmount(top_row, "700", false, false));  // weighed or read: kept
  EXPECT_DOUBLE_EQ(job.rows().totals().actual[1], 600);

  // An append job's correction step edits the ADDITION view; ACTUAL follows.
  Show(2, true);
  EXPECT_EQ(job.view(), AmountView::kAddition);
  EXPECT_TRUE(job.TypeRowAmount(0, "30", true, false));
  EXPECT_DOUBLE_EQ(job.rows().rows()[0].actual, 30 + job.rows().rows()[0].remain);
  // Back on an earlier step nothing is editable.
  Show(1, true);
  EXPECT_FALSE(job.Editable());
  EXPECT_FALSE(job.SlideRow(0, 1139, 0.1, false, 10));
}

TEST_F(WorkScreenJob, ThicknessScalesTheTopCanOfThePrediction) {
  Show(-1, false);
  EXPECT_EQ(job.thickness(), 5);
  for (int tap = 0; tap < 6; ++tap) job.TapThickness(600, 8);  // right arrow: stops at 9
  EXPECT_EQ(job.thickness(), 9);
  EXPECT_FALSE(job.TapThickness(600, 8));
  const StepFormula f = job.PredictionFormula();
  EXPECT_DOUBLE_EQ(f.slots.Amounts[1], 100 * 1.8);  // the top can's only colorant, 1.8 times
  EXPECT_DOUBLE_EQ(f.slots.Amounts[0], 100);
  EXPECT_TRUE(job.TapThickness(0, 8));
  EXPECT_EQ(job.thickness(), 8);
}

}  // namespace
}  // namespace engine
