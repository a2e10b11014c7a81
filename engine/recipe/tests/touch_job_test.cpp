#include "engine/recipe/touch_job.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TouchGuidance, OneAndTwoLayerSets) {
  struct Case {
    const char* name;
    const JobLayout* layout;
    bool append;
    int step;
    GuidanceFlags flags;
    int expected;
  } cases[] = {
      {"nothing yet", &kScreenThreeLayout, false, -1, {}, 1},
      {"edited before the first step", &kScreenThreeLayout, false, -1, {true}, 2},
      {"trial 3 untouched", &kScreenThreeLayout, false, 3, {}, 6},
      {"remake weighed", &kScreenThreeLayout, false, 0, {true, false, 1}, 3},
      {"remake weighed and read", &kScreenThreeLayout, false, 0, {true, true, 1}, 5},
      {"append weighed and read", &kScreenThreeLayout, true, 2, {true, true, 1}, 4},
      {"append left-over weighed", &kScreenThreeLayout, true, 2, {true, false, 2}, 3},
      {"append left-over and read", &kScreenThreeLayout, true, 2, {true, true, 2}, 5},
      {"remake final", &kScreenThreeLayout, false, 2, {true, true, 3}, 0},
      {"work screen top weighed only", &kWorkScreenLayout, false, 0, {true, false, 0, 1}, 2},
      {"work screen both weighed", &kWorkScreenLayout, false, 0, {true, false, 1, 1}, 4},
      {"work screen later step untouched", &kWorkScreenLayout, true, 4, {}, 8},
      {"work screen base final", &kWorkScreenLayout, true, 1, {true, false, 3, 0}, 10},
      {"work screen append both left-overs", &kWorkScreenLayout, true, 1, {true, false, 2, 2}, 4},
      {"work screen append read, base left-over", &kWorkScreenLayout, true, 1, {true, true, 2, 1}, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(GuidanceStep(*c.layout, c.append, c.step, c.flags), c.expected) << c.name;
}

TEST(TouchEditing, PermissionTargetAndThickness) {
  struct Case {
    bool append;
    AmountView view;
    int step, furthest;
    bool editable;
  } cases[] = {
      {false, AmountView::kActual, 5, 9, true},   {false, AmountView::kAddition, 0, 0, false},
      {true, AmountView::kActual, -1, -1, true},  {true, AmountView::kAddition, 0, 0, false},
      {true, AmountView::kAddition, 3, 3, true},  {true, AmountView::kActual, 3, 3, false},
      {true, AmountView::kAddition, 2, 3, false},  // gone back to an earlier step
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsFormulationEditable(c.append, c.view, c.step, c.furthest), c.editable) << c.step << c.furthest;

  EXPECT_EQ(ShownTargetVolume(0), 1000.0);
  EXPECT_EQ(ShownTargetVolume(450), 450.0);
  EXPECT_FALSE(AcceptTargetVolume(0));
  EXPECT_FALSE(AcceptTargetVolume(-5));

  // Thickness step 9 scales the top can's colorants by 1.8; the base never, nor an additive.
  const LayerPlan plan(108);
  StepFormula f;
  f.slots.Ids[0] = 1, f.slots.Layers[0] = 0, f.slots.Amounts[0] = 40;
  f.slots.Ids[1] = 2, f.slots.Layers[1] = 1, f.slots.Amounts[1] = 50;
  f.additive_ids[0] = 4, f.additives[0] = 5;
  f.additive_ids[5] = 3, f.additives[5] = 10;
  ScaleTopForThickness(plan, 9, f);
  EXPECT_DOUBLE_EQ(f.slots.Amounts[1], 90);
  EXPECT_FLOAT_EQ(f.additives[5], 10);
  EXPECT_FLOAT_EQ(f.additives[0], 5);
  EXPECT_EQ(f.slots.Amounts[0], 40);
  EXPECT_EQ(OverCoatFactor(5), 1.0);
  EXPECT_EQ(OverCoatFactor(0), 0.0);
}

TEST(TouchSliders, ThumbsAndAmounts) {
  const SliderTrack t = SliderTrack::ForCell(1048, 1140, 10);  // 1058 .. 1130
  EXPECT_EQ(ThumbPosition(t, 0, 100), 1058);
  EXPECT_EQ(ThumbPosition(t, 50, 100), 1094);
  EXPECT_EQ(ThumbPosition(t, 99.5, 100), 1120);  // within 1 of the full scale
  // A scale under 1 g puts an empty row at the right end, as does one of 0 or below (the can
  // holds its target), which is not divided by; a negative value stays at the left.
  EXPECT_EQ(ThumbPosition(t, 0, 0.5), 1120);
  EXPECT_EQ(ThumbPosition(t, 5, 0), 1120);
  EXPECT_EQ(ThumbPosition(t, 5, -20), 1120);
  EXPECT_EQ(ThumbPosition(t, -3, 0), 1058);
  EXPECT_EQ(ThumbPosition(t, -3, 10), 1058);
  // Taps: arrow zones by one step, the track by five towards the pointer; kept in 0..f.
  EXPECT_DOUBLE_EQ(SliderValueAt(t, 10, 100, 1135, 0.1, false), 10.1);
  EXPECT_DOUBLE_EQ(SliderValueAt(t, 10, 100, 1120, 0.1, false), 10.5);
  EXPECT_DOUBLE_EQ(SliderValueAt(t, 10, 100, 1050, 0.2, false), 9.8);
  EXPECT_DOUBLE_EQ(SliderValueAt(t, 0.05, 100, 1050, 0.1, false), 0);
  EXPECT_DOUBLE_EQ(SliderValueAt(t, 100, 100, 1139, 0.1, false), 100);
  // A drag maps the track onto 0..f.
  EXPECT_DOUBLE_EQ(SliderValueAt(t, 0, 124, 1089, 0, true), 62);
  EXPECT_DOUBLE_EQ(SliderValueAt(t, 0, 124, 2000, 0, true), 124);
  // Thickness: positions 0..9 on the work screen's track.
  const int thumb = 8;
  EXPECT_EQ(ThicknessPositionAt(kWorkScreenLayout, thumb, 0), 0);
  EXPECT_EQ(ThicknessPositionAt(kWorkScreenLayout, thumb, 596), 9);
  for (int p = 0; p < 9; ++p)
    EXPECT_EQ(ThicknessPositionAt(kWorkScreenLayout, thumb, ThicknessThumbPosition(kWorkScreenLayout, thumb, p)), p);
}

TEST(TouchSliders, TypedAmountsAndRescaling) {
  EXPECT_EQ(TypedRowAmount("-5", 3, 100, false), 0.0);
  EXPECT_EQ(TypedRowAmount("", 3, 100, false), 0.0);
  EXPECT_EQ(TypedRowAmount("12.34", 12.30, 100, false), std::nullopt);
  EXPECT_EQ(TypedRowAmount("12.4", 12.30, 100, false), 12.4);
  EXPECT_EQ(TypedRowAmount("900", 1, 500, true), 500.0);
  EXPECT_EQ(TypedRowAmount("900", 1, 500, false), 900.0);
  EXPECT_EQ(TypedRowAmount(" 12,5 ", 3, 100, false), 12.5);  // a decimal comma reads as a point

  double can[3] = {10, 30, 60};
  RescaleCan(can, 50);
  EXPECT_DOUBLE_EQ(can[2], 30);
  double empty[2] = {0, 0};
  RescaleCan(empty, 50);
  EXPECT_EQ(empty[0], 0);
}

TEST(TouchWeighing, FinalWeighingOfACan) {
  // A correction step with pending additions: targets include them, the batch is V + A and the
  // can ends at Q + S - A.
  CanWeighing job{WeighKind::kFinal, 1000, 400};
  job.pending = true;
  CanLine lines[2] = {{60, 0, 30}, {40, 0, 0}};
  WeighingPlan plan = PlanCanWeighing(job, lines);
  EXPECT_DOUBLE_EQ(plan.targets[0], 60 * 600 / 100.0 + 30);
  EXPECT_DOUBLE_EQ(plan.targets[1], 240);
  EXPECT_DOUBLE_EQ(plan.batch, 630);
  EXPECT_DOUBLE_EQ(plan.in_can[0], 240);
  lines[0].weighed = 390;
  lines[1].weighed = 240;
  EXPECT_DOUBLE_EQ(ApplyCanWeighing(job, plan, lines), 400 + 630 - 30);
  EXPECT_DOUBLE_EQ(lines[0].percent, (240 + 390 - 30) * 100.0 / 1000);
  EXPECT_DOUBLE_EQ(lines[1].percent, (160 + 240) * 100.0 / 1000);

  // A first weighing takes the weighed proportions and the sum weighed.
  CanWeighing first{WeighKind::kFinal, 500};
  first.first_weighing = true;
  CanLine fresh[2] = {{50}, {50}};
  plan = PlanCanWeighing(first, fresh);
  EXPECT_DOUBLE_EQ(plan.batch, 500);
  fresh[0].weighed = 300;
  fresh[1].weighed = 100;
  EXPECT_DOUBLE_EQ(ApplyCanWeighing(first, plan, fresh), 400);
  EXPECT_DOUBLE_EQ(fresh[0].percent, 75);

  // Pending additions equal to everything in the can: no division by zero, the formula stays.
  CanWeighing empty_can{WeighKind::kFinal, 100, 0};
  empty_can.pending = true;
  CanLine one[1] = {{100, 0, 100}};
  plan = PlanCanWeighing(empty_can, one);
  one[0].weighed = 100;
  EXPECT_DOUBLE_EQ(ApplyCanWeighing(empty_can, plan, one), 0);
  EXPECT_EQ(one[0].percent, 100);

  // A final weighing of nothing leaves the can as it was, whether it was the job's first
  // weighing or additions were pending.
  for (const bool first_weighing : {true, false}) {
    SCOPED_TRACE(first_weighing);
    CanWeighing unweighed{WeighKind::kFinal, 1000, 400};
    unweighed.first_weighing = first_weighing;
    unweighed.pending = !first_weighing;
    CanLine kept[2] = {{60, 0, 30}, {40, 0, 0}};
    plan = PlanCanWeighing(unweighed, kept);
    EXPECT_DOUBLE_EQ(ApplyCanWeighing(unweighed, plan, kept), 400);
    EXPECT_EQ(kept[0].percent, 60);
    EXPECT_EQ(kept[1].percent, 40);
  }
}

TEST(TouchWeighing, BatchAndCorrectionWeighings) {
  struct Case {
    WeighKind kind;
    double expected_batch;
  } batches[] = {{WeighKind::kRemakeBatch, 800}, {WeighKind::kFirstBatch, 500}, {WeighKind::kCorrection, 36}};
  for (const Case& c : batches) {
    CanWeighing job{c.kind, 800, 500, 400, 36};
    CanLine lines[2] = {{75, 70, 30}, {25, 30, 6}};
    const WeighingPlan plan = PlanCanWeighing(job, lines);
    EXPECT_DOUBLE_EQ(plan.batch, c.expected_batch);
    if (c.kind == WeighKind::kCorrection) {
      EXPECT_DOUBLE_EQ(plan.targets[0], 30);  // the step's addition
      EXPECT_DOUBLE_EQ(plan.in_can[0], 280);  // 70 % of the 400 g before
    } else {
      EXPECT_DOUBLE_EQ(plan.targets[1], 25 * c.expected_batch / 100);
    }
  }
  // A batch stores the weighed proportions; nothing weighed changes nothing.
  CanWeighing batch{WeighKind::kFirstBatch, 800, 500};
  CanLine lines[2] = {{75, 0, 0, 390}, {25, 0, 0, 130}};
  EXPECT_DOUBLE_EQ(ApplyCanWeighing(batch, PlanCanWeighing(batch, lines), lines), 520);
  EXPECT_DOUBLE_EQ(lines[0].percent, 75);
  CanLine nothing[1] = {{60}};
  EXPECT_DOUBLE_EQ(ApplyCanWeighing(batch, PlanCanWeighing(batch, nothing), nothing), 500);
  EXPECT_EQ(nothing[0].percent, 60);
  // A correction: the can holds what was there plus what was weighed.
  CanWeighing correction{WeighKind::kCorrection, 800, 0, 400, 36};
  CanLine added[2] = {{0, 70, 30, 32}, {0, 30, 6, 4}};
  EXPECT_DOUBLE_EQ(ApplyCanWeighing(correction, PlanCanWeighing(correction, added), added), 436);
  EXPECT_DOUBLE_EQ(added[0].percent, (280 + 32) * 100.0 / 436);
  EXPECT_DOUBLE_EQ(added[0].addition, 32);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(TouchEditing, TypedTotalsAndTargetVolumes) {
  EXPECT_EQ(TypedCanTotal("50", 500, AmountView::kActual, false, 100, 1000), 100.0);
  EXPECT_EQ(TypedCanTotal("1500", 500, AmountView::kActual, false, 100, 1000), 1000.0);
  EXPECT_EQ(TypedCanTotal("750,5", 500, AmountView::kActual, false, 100, 1000), 750.5);
  EXPECT_EQ(TypedCanTotal("500.05", 500, AmountView::kActual, false, 100, 1000), std::nullopt);
  EXPECT_EQ(TypedCanTotal("700", 500, AmountView::kPerMille, false, 0, 1000), std::nullopt);
  EXPECT_EQ(TypedCanTotal("700", 500, AmountView::kActual, true, 100, 1000), std::nullopt);
  EXPECT_EQ(TypedCanTotal("700", 0, AmountView::kRemain, false, 0, 0), std::nullopt);

  struct Case {
    TargetVolumeEdit edit;
    TargetVolumeCheck check;
  } cases[] = {
      {{500.05, 500}, TargetVolumeCheck::kUnchanged},
      {{0, 500}, TargetVolumeCheck::kNotPositive},
      {{-20, 500}, TargetVolumeCheck::kNotPositive},
      {{80, 500, true, 100}, TargetVolumeCheck::kBelowFirstQuantity},
      {{250, 500, true, 0, 2, 300}, TargetVolumeCheck::kBelowPreviousQuantity},
      {{250, 500, false, 0, 2, 300}, TargetVolumeCheck::kAccepted},
      {{800, 500, true, 100, 2, 300}, TargetVolumeCheck::kAccepted},
      {{500.08, 500}, TargetVolumeCheck::kUnchanged},
      {{500.08, 500, false, 0, -1, 0, 0.06}, TargetVolumeCheck::kAccepted},
      {{500.05, 500, false, 0, -1, 0, 0.06}, TargetVolumeCheck::kUnchanged},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckTargetVolume(c.edit), c.check) << c.edit.typed;
  EXPECT_STREQ(TargetVolumeMessage(TargetVolumeCheck::kBelowFirstQuantity, 1, 0),
               "Please set target quantity should not be smaller than first quantity.");
  EXPECT_STREQ(TargetVolumeMessage(TargetVolumeCheck::kBelowPreviousQuantity, 0, 5),
               "目標量は残塗料量より大きい値を入力してください。");
  EXPECT_STREQ(TargetVolumeMessage(TargetVolumeCheck::kBelowFirstQuantity, 0, 5),
               "目標量は初回作成量より大きい値を入力してください。");
}

}  // namespace
}  // namespace engine
