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
    job.ResetView();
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
  // A slider step changes the amount however little it moves: a trace goes to 0 at the left
  // end, and only a step that leaves the amount as it was changes nothing.
  EXPECT_TRUE(job.TypeRowAmount(top_row, "0.03", true, false));
  EXPECT_TRUE(job.SlideRow(top_row, 1049, 0.1, false, 10));  // left arrow zone: 0.03 - 0.1, held at 0
  EXPECT_DOUBLE_EQ(job.rows().rows()[top_row].actual, 0);
  EXPECT_FALSE(job.SlideRow(top_row, 1049, 0.1, false, 10));
  EXPECT_TRUE(job.TypeRowAmount(top_row, "600", true, false));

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

// Screen three takes a slider change only above 0.06 g; the work screen takes any change.
TEST(TouchJobSliders, ScreenThreeTakesASliderChangeOnlyAboveSixHundredthsOfAGram) {
  // A multi-layer job, which both screens show: one base-layer slot.
  StepFormula f;
  f.slots.Ids[0] = 4, f.slots.Layers[0] = 0, f.slots.Classes[0] = 0, f.slots.Amounts[0] = 90;
  for (const JobLayout* layout : {&kScreenThreeLayout, &kWorkScreenLayout}) {
    const bool three = layout == &kScreenThreeLayout;
    SCOPED_TRACE(three ? "screen three" : "work screen");
    TouchJobState job(*layout);
    job.SetJob(108, false, 1000, 1000);
    RowSource source;
    source.formula = &f;
    job.ShowStep(-1, source);
    // 0.05 g under the can's full scale: the right arrow's 0.1 g is held at the full scale.
    ASSERT_TRUE(job.TypeRowAmount(0, "999.95", true, false));
    EXPECT_EQ(job.SlideRow(0, 1139, 0.1, false, 10), !three);
    EXPECT_DOUBLE_EQ(job.rows().rows()[0].actual, three ? 999.95 : 1000.0);
    ASSERT_TRUE(job.TypeRowAmount(0, "999.8", true, false));
    EXPECT_TRUE(job.SlideRow(0, 1139, 0.1, false, 10));
    EXPECT_NEAR(job.rows().rows()[0].actual, 999.9, 1e-9);
  }
}

TEST(TouchJobSliders, ACellPastTheLastRowChangesNothing) {
  StepFormula f;
  f.grouped.Ids[0] = 4, f.grouped.Amounts[0] = 90;
  TouchJobState job(kScreenThreeLayout);
  job.SetJob(0, false, 1000, 1000);
  RowSource source;
  source.formula = &f;
  source.quantity[0] = 1000;
  job.ShowStep(-1, source);
  ASSERT_EQ(job.rows().rows().size(), 15u);
  const double total = job.rows().totals().actual[0];
  // The release cells under the fifteen rows: the total's track and the four below it.
  for (int row = 15; row < 20; ++row) EXPECT_FALSE(job.SlideRow(row, 1139, 0.1, false, 10)) << row;
  EXPECT_FALSE(job.SlideRow(-1, 1139, 0.1, false, 10));
  EXPECT_DOUBLE_EQ(job.rows().totals().actual[0], total);
  EXPECT_TRUE(job.SlideRow(0, 1139, 0.1, false, 10));  // the first row still steps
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
  // The engines get empty slots on the base layer, without a class; the stored formula keeps
  // its empty layers at 99.
  StepFormula stored;
  job.rows().Store(108, stored, nullptr);
  for (int s = 2; s < core::kSlotCount; ++s) {
    EXPECT_EQ(f.slots.Layers[s], 0) << s;
    EXPECT_EQ(f.slots.Classes[s], 99) << s;
    EXPECT_EQ(stored.slots.Layers[s], 99) << s;
  }
  EXPECT_EQ(f.slots.Layers[1], 1);
  EXPECT_TRUE(job.TapThickness(0, 8));
  EXPECT_EQ(job.thickness(), 8);
}

TEST_F(WorkScreenJob, TypedCanTotalsRescaleTheCanWithinItsRange) {
  Show(-1, false);
  const int top_row = 14;
  ASSERT_DOUBLE_EQ(job.CanTotal(1), 500);
  struct Case {
    const char* text;
    bool locked;
    bool changed;
    double total;
  };
  // The top can's ACTUAL range is 100 g to its 1000 g target.
  const Case cases[] = {{"50", false, true, 100},   {"1500", false, true, 1000}, {"1000.05", false, false, 1000},
                        {"400", true, false, 1000}, {"", false, true, 100},      {"250", false, true, 250}};
  for (const Case& c : cases) {
    EXPECT_EQ(job.TypeCanTotal(1, c.text, c.locked), c.changed) << c.text;
    EXPECT_NEAR(job.CanTotal(1), c.total, 1e-9) << c.text;
    EXPECT_NEAR(job.rows().rows()[top_row].actual, c.total, 1e-9) << "the only top row carries the total";
  }
  // The per-mille view has no total to type.
  ASSERT_TRUE(job.SetView(AmountView::kPerMille));
  EXPECT_FALSE(job.TypeCanTotal(1, "300", false));
  EXPECT_NEAR(job.rows().totals().actual[1], 250, 1e-9);
}

TEST_F(WorkScreenJob, TheTotalSliderMovesOnlyTheRemainOfAnOpenAppendStep) {
  // Step 2 of an append job: 400 g of the step before left in the base can.
  job.SetJob(108, true, 500, 0);
  RowSource source;
  StepAdditions additions;
  source.formula = source.previous = &formula;
  source.additions = &additions;
  source.step = 2;
  source.quantity[0] = 450;
  source.quantity_before[0] = 400;
  job.ShowStep(2, source);
  job.ResetView();
  EXPECT_FALSE(job.SlideCanTotal(0, 1040, 0.1, false, 10, true)) << "the ADDITION view";
  ASSERT_TRUE(job.SetView(AmountView::kRemain));
  const double remain = job.CanTotal(0);
  ASSERT_GT(remain, 0);
  EXPECT_FALSE(job.SlideCanTotal(0, 1040, 0.1, false, 10, false)) << "a weighed or read step";
  EXPECT_FALSE(job.SlideCanTotal(0, 1139, 0.1, false, 10, true)) << "the REMAIN total is its own maximum";
  EXPECT_TRUE(job.SlideCanTotal(0, 1040, 0.1, false, 10, true));  // left arrow: -0.1
  EXPECT_NEAR(job.CanTotal(0), remain - 0.1, 1e-9);
  const TouchRow& r = job.rows().rows()[0];
  EXPECT_NEAR(r.actual, r.addition + r.remain, 1e-9) << "ACTUAL follows the rescaled REMAIN";
  // A drag to the left end stops at a hundredth of the range's REMAIN total.
  EXPECT_TRUE(job.SlideCanTotal(0, 1000, 0.1, true, 10, true));
  EXPECT_NEAR(job.CanTotal(0), (remain - 0.1) / 100.0, 1e-9);
  // Remake jobs have no REMAIN view, so no total slider.
  Show(-1, false);
  EXPECT_FALSE(job.SlideCanTotal(0, 1040, 0.1, false, 10, true));
}

TEST(TouchRowDeletion, EachScreenRefusesWhatItsCansMustKeep) {
  StepFormula f;
  f.grouped.Ids[0] = 4, f.grouped.Amounts[0] = 90;
  f.grouped.Ids[1] = 5, f.grouped.Amounts[1] = 0.001;  // a trace
  f.slots.Ids[0] = 4, f.slots.Layers[0] = 0, f.slots.Amounts[0] = 100;
  struct Case {
    const JobLayout* layout;
    int coat;
    bool append;
    int step;
    int row;
    RowDeletion expected;
  };
  const Case cases[] = {
      // Screen three keeps a loaded base paint only on an append job's corrections, and always
      // asks for a trace.
      {&kScreenThreeLayout, 0, false, -1, 0, RowDeletion::kAsk},
      {&kScreenThreeLayout, 0, true, 0, 0, RowDeletion::kAsk},
      {&kScreenThreeLayout, 0, true, 1, 0, RowDeletion::kRefusedExisting},
      {&kScreenThreeLayout, 0, true, 1, 1, RowDeletion::kAsk},
      {&kScreenThreeLayout, 0, false, -1, 5, RowDeletion::kNothing},  // an empty row
      // The work screen keeps a loaded base paint only on an append job's corrections.
      {&kWorkScreenLayout, 4, false, -1, 0, RowDeletion::kAsk},
      {&kWorkScreenLayout, 4, true, 1, 0, RowDeletion::kRefusedExisting},
      {&kWorkScreenLayout, 108, false, -1, 0, RowDeletion::kRefusedSlotCoat},
  };
  for (const Case& c : cases) {
    TouchJobState job(*c.layout);
    job.SetJob(c.coat, c.append, 1000, 1000);
    RowSource source;
    source.formula = &f;
    source.step = c.step;
    source.quantity[0] = source.quantity[1] = 1000;
    job.ShowStep(c.step, source);
    job.ResetView();  // as the page is shown
    EXPECT_EQ(job.CheckRowDeletion(c.row), c.expected) << c.coat << " row " << c.row;
  }
  // A deleted row keeps its ADDITION and REMAIN, and leaves the can's ACTUAL total.
  TouchJobState job(kWorkScreenLayout);
  job.SetJob(4, false, 1000, 1000);
  RowSource source;
  source.formula = &f;
  job.ShowStep(-1, source);
  const double addition = job.rows().rows()[0].addition;
  job.DeleteRow(0);
  EXPECT_EQ(job.rows().rows()[0].colorant, -1);
  EXPECT_EQ(job.rows().rows()[0].category, 99);
  EXPECT_EQ(job.rows().rows()[0].addition, addition);
  EXPECT_NEAR(job.rows().totals().actual[0], job.rows().rows()[1].actual, 1e-9);
}

TEST(TouchRowDeletion, TheContextMenuRowOfEachScreen) {
  struct Case {
    const JobLayout* layout;
    int y, row;
  };
  const Case cases[] = {{&kScreenThreeLayout, 60, -1},  {&kScreenThreeLayout, 77, 0},   {&kScreenThreeLayout, 99, 1},
                        {&kScreenThreeLayout, 402, 14}, {&kScreenThreeLayout, 403, -1}, {&kWorkScreenLayout, 352, -1},
                        {&kWorkScreenLayout, 360, 14}};
  for (const Case& c : cases) EXPECT_EQ(ContextMenuRowAt(*c.layout, c.y), c.row) << c.y;
}

}  // namespace
}  // namespace engine
