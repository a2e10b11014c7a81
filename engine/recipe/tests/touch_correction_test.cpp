#include "engine/recipe/touch_correction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/tables/coat_layout.h"

namespace engine {
namespace {

// A two-coat formula: absorption entries and an optional flop control and additive.
StepFormula Grouped(std::initializer_list<double> absorption, double flop = -1, float additive = -1) {
  StepFormula f;
  int i = 0;
  for (const double a : absorption) {
    f.grouped.Ids[i] = i;
    f.grouped.Amounts[i++] = a;
  }
  if (flop >= 0) {
    f.grouped.Ids[core::kFlopSlot0] = 1;
    f.grouped.Amounts[core::kFlopSlot0] = flop;
  }
  if (additive >= 0) {
    f.additive_ids[0] = 3;
    f.additives[0] = additive;
  }
  return f;
}

// Hooks whose optimiser gives fixed amounts, counting its calls.
struct FakeOptimiser {
  StepFormula result;
  int calls = 0, last_iterations = 0;
  int correct_result = 0;
  CorrectionHooks Hooks() {
    CorrectionHooks h;
    h.optimise = [this](StepFormula& f, int iterations) {
      ++calls;
      last_iterations = iterations;
      for (int i = 0; i < core::kGroupedSlots; ++i) f.grouped.Amounts[i] = result.grouped.Amounts[i];
      for (int i = 0; i < core::kSlotCount; ++i) f.slots.Amounts[i] = result.slots.Amounts[i];
    };
    h.correct = [this](StepFormula&, StepVolumes& v) {
      ++calls;
      if (correct_result == 0) v.current_volume = 777;
      return correct_result;
    };
    return h;
  }
};

TEST(TouchCorrection, RemakeFirstStepBlendsThenFitsToTheLoadedTotal) {
  // 0.35 x 10 + 0.65 x 20 = 16.5 and 0.35 x 50 + 0.65 x 40 = 43.5: the blend keeps the loaded 60.
  const StepFormula loaded = Grouped({10, 50});
  FakeOptimiser fake;
  fake.result = Grouped({20, 40});
  StepFormula working = loaded;
  StepAdditions additions;
  StepVolumes volumes;
  CorrectionRequest request;
  request.loaded = &loaded;
  ASSERT_EQ(CorrectStepByType(request, fake.Hooks(), working, additions, volumes), CorrectionStatus::kDone);
  EXPECT_DOUBLE_EQ(working.grouped.Amounts[0], 16.5);
  EXPECT_DOUBLE_EQ(working.grouped.Amounts[1], 43.5);
  EXPECT_EQ(fake.last_iterations, 10);
  // A later step takes the optimised amounts, only fitted.
  request.step = 3;
  working = loaded;
  CorrectStepByType(request, fake.Hooks(), working, additions, volumes);
  EXPECT_DOUBLE_EQ(working.grouped.Amounts[0], 20);
}

TEST(TouchCorrection, BlendWeightsAndFitsByCoatTypeAndScreen) {
  struct Case {
    const char* name;
    int coat_type;
    JobScreen screen;
    double loaded_flop, optimised_flop;
    double expect_absorption, expect_flop;
  } cases[] = {
      // Two-coat on screen three: flop control 0.6 / 0.4, then all scaled to the loaded 40.
      {"two-coat", 0, JobScreen::kScreenThree, 20, 10, 20 * 40.0 / 36, 16 * 40.0 / 36},
      // Solid: 0.2 / 0.8 for both.
      {"solid", 3, JobScreen::kScreenThree, 20, 10, 20 * 40.0 / 32, 12 * 40.0 / 32},
      // The work screen leaves one-layer formulas as optimised.
      {"work screen two-coat", 0, JobScreen::kWorkScreen, 20, 10, 20, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StepFormula loaded = Grouped({20}, c.loaded_flop);
    StepFormula f = Grouped({20}, c.optimised_flop);
    FitRemake(LayerPlan(c.coat_type), c.screen, true, loaded, f);
    EXPECT_NEAR(f.grouped.Amounts[0], c.expect_absorption, 1e-9);
    EXPECT_NEAR(f.grouped.Amounts[core::kFlopSlot0], c.expect_flop, 1e-9);
  }
}

TEST(TouchCorrection, ZeroTotalsAndTheAdditiveRefill) {
  // A solid whose optimised colorants total 0: flop control 1 takes the loaded total.
  StepFormula loaded = Grouped({30, 10}, 5);
  StepFormula f = Grouped({0, 0}, 0);
  FitRemake(LayerPlan(3), JobScreen::kScreenThree, false, loaded, f);
  EXPECT_EQ(f.grouped.Amounts[0], 0);
  EXPECT_EQ(f.grouped.Amounts[core::kFlopSlot0], 45);

  // Additives fill exactly 100 - colorants from their loaded proportions.
  loaded = Grouped({60}, -1, 20);
  loaded.additive_ids[1] = 4;
  loaded.additives[1] = 20;
  f = loaded;
  f.grouped.Amounts[0] = 90;  // optimised; fitted back to 60
  FitRemake(LayerPlan(0), JobScreen::kScreenThree, false, loaded, f);
  EXPECT_DOUBLE_EQ(f.grouped.Amounts[0], 60);
  EXPECT_FLOAT_EQ(f.additives[0] + f.additives[1], 40);

  // Slot layers: a base blended to 120 is capped at 100 and keeps its additives as loaded.
  StepFormula slots;
  for (int s = 0; s < 2; ++s) {
    slots.slots.Ids[s] = static_cast<std::int16_t>(s);
    slots.slots.Layers[s] = 0;
    slots.slots.Amounts[s] = 60;
  }
  slots.additive_ids[0] = 1;
  slots.additives[0] = 7;
  StepFormula blended = slots;
  FitRemake(LayerPlan(108), JobScreen::kScreenThree, true, slots, blended);
  EXPECT_DOUBLE_EQ(blended.slots.Amounts[0] + blended.slots.Amounts[1], 100);
  EXPECT_FLOAT_EQ(blended.additives[0], 7);
}

TEST(TouchCorrection, SimpleScaleUpAddsPercentOfTheSpan) {
  // 400 g to 1000 g of 60 % colorants and 30 % additives: additions are percent x 6 g, rest 60 g.
  StepFormula stored = Grouped({40, 20}, -1, 30);
  FakeOptimiser fake;
  StepFormula working = stored;
  StepAdditions additions;
  StepVolumes volumes;
  volumes.start_weight = 400;
  CorrectionRequest request;
  request.mode = CorrectionMode::kAppend;
  request.append_kind = 4;
  request.step = 2;
  request.target_volume = 1000;
  ASSERT_EQ(CorrectStepByType(request, fake.Hooks(), working, additions, volumes), CorrectionStatus::kDone);
  EXPECT_DOUBLE_EQ(additions.grouped[0], 240);
  EXPECT_DOUBLE_EQ(additions.grouped[1], 120);
  EXPECT_FLOAT_EQ(additions.additives[0], 180);
  EXPECT_NEAR(volumes.rest_addition, 60, 1e-9);
  EXPECT_EQ(volumes.current_volume, 1000);
  EXPECT_EQ(fake.calls, 0);  // the formula stays as loaded
}

TEST(TouchCorrection, WorkScreenScalesEachCanWithItsOwnVolumes) {
  StepFormula stored;
  stored.slots.Ids[0] = 1;
  stored.slots.Layers[0] = 0;
  stored.slots.Amounts[0] = 100;
  stored.slots.Ids[1] = 2;
  stored.slots.Layers[1] = 1;
  stored.slots.Amounts[1] = 50;
  StepAdditions additions;
  StepVolumes volumes;
  volumes.base_start_weight = 100;
  volumes.start_weight = 200;
  SimpleScaleUp(LayerPlan(108), JobScreen::kWorkScreen, stored, 1000, 500, additions, volumes);
  EXPECT_DOUBLE_EQ(additions.slots[0], 400);  // base: 100 % of 500 - 100
  EXPECT_DOUBLE_EQ(additions.slots[1], 400);  // top: 50 % of 1000 - 200
  EXPECT_DOUBLE_EQ(volumes.rest_addition, 400);
  EXPECT_DOUBLE_EQ(volumes.base_rest_addition, 0);
  EXPECT_EQ(volumes.base_current_volume, 500);
  EXPECT_EQ(volumes.current_volume, 1000);
}

TEST(TouchCorrection, RefusalsChangeNothing) {
  struct Case {
    int append_kind;
    int correct_result;
    double start_weight;
    CorrectionStatus status;
  } cases[] = {
      {0, -1, 0, CorrectionStatus::kWeightSettingWrong},
      {2, -1, 0, CorrectionStatus::kWeightSettingWrongEnglish},
      {3, 0, 500, CorrectionStatus::kDone},  // equal to the target runs
      {3, 0, 501, CorrectionStatus::kTargetBelowCurrent},
      {4, 0, 501, CorrectionStatus::kTargetBelowCurrent},
      {0, 0, 0, CorrectionStatus::kDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.append_kind);
    FakeOptimiser fake;
    fake.correct_result = c.correct_result;
    fake.result = Grouped({1});
    StepFormula working = Grouped({50, 50});
    StepAdditions additions;
    additions.grouped[0] = 9;
    StepVolumes volumes;
    volumes.start_weight = c.start_weight;
    CorrectionRequest request;
    request.mode = CorrectionMode::kAppend;
    request.append_kind = c.append_kind;
    request.step = 1;
    request.target_volume = 500;
    EXPECT_EQ(CorrectStepByType(request, fake.Hooks(), working, additions, volumes), c.status);
    if (c.status != CorrectionStatus::kDone) {
      EXPECT_EQ(working.grouped.Amounts[0], 50);
      EXPECT_EQ(additions.grouped[0], 9);
      EXPECT_EQ(volumes.current_volume, 0);
    }
  }
  EXPECT_EQ(std::string(CorrectionMessage(CorrectionStatus::kWeightSettingWrong, 5)),
            "目標量を増やしてから、計算してください。");
  EXPECT_EQ(std::string(CorrectionMessage(CorrectionStatus::kWeightSettingWrongEnglish, 5)),
            "Weight Setting is Wrong!");
}

// On the work screen the dump and the simple scale up also refuse a base coat that starts above
// its own target, and the dump optimises with a thousand iterations; screen three weighs only
// the top coat and dumps with ten.
TEST(TouchCorrection, TheWorkScreenRefusesABaseAboveItsTargetAndDumpsAThousandTimes) {
  struct Case {
    JobScreen screen;
    AppendKind kind;
    double base_start_weight;
    CorrectionStatus status;
    int iterations;  // of the optimiser, 0 when it does not run
  } cases[] = {
      {JobScreen::kWorkScreen, AppendKind::kUpToLimitWithDump, 401, CorrectionStatus::kTargetBelowCurrent, 0},
      {JobScreen::kWorkScreen, AppendKind::kSimpleScaleUp, 401, CorrectionStatus::kTargetBelowCurrent, 0},
      {JobScreen::kWorkScreen, AppendKind::kUpToLimitWithDump, 400, CorrectionStatus::kDone, 1000},
      {JobScreen::kScreenThree, AppendKind::kUpToLimitWithDump, 401, CorrectionStatus::kDone, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.screen) << " " << static_cast<int>(c.kind) << " "
                                      << c.base_start_weight);
    FakeOptimiser fake;
    fake.result = Grouped({50, 50});
    StepFormula working = Grouped({50, 50});
    StepAdditions additions;
    StepVolumes volumes;
    volumes.start_weight = 500;
    volumes.base_start_weight = c.base_start_weight;
    CorrectionRequest request;
    request.coat_type = core::GroupedCoatTypeOf(core::CoatFamily::kThreeCoat);
    request.mode = CorrectionMode::kAppend;
    request.append_kind = static_cast<int>(c.kind);
    request.step = 1;
    request.target_volume = 500;
    request.base_target_volume = 400;
    request.screen = c.screen;
    EXPECT_EQ(CorrectStepByType(request, fake.Hooks(), working, additions, volumes), c.status);
    EXPECT_EQ(fake.last_iterations, c.iterations);
    if (c.status != CorrectionStatus::kDone) {
      EXPECT_EQ(volumes.current_volume, 0);
    }
  }
}

// The dump re-optimises a grouped formula only: a slot formula keeps its amounts on either
// screen, and its additives are normalised to what its layers leave.
TEST(TouchCorrection, TheDumpLeavesASlotFormulaAsItIs) {
  for (const JobScreen screen : {JobScreen::kWorkScreen, JobScreen::kScreenThree}) {
    SCOPED_TRACE(static_cast<int>(screen));
    FakeOptimiser fake;  // its result would empty every slot
    StepFormula working;
    working.slots.Ids[0] = 1, working.slots.Layers[0] = 0, working.slots.Amounts[0] = 60;
    working.slots.Ids[1] = 2, working.slots.Layers[1] = 1, working.slots.Amounts[1] = 30;
    working.additive_ids[0] = 3, working.additives[0] = 20;
    working.additive_ids[5] = 4, working.additives[5] = 35;
    StepAdditions additions;
    StepVolumes volumes;
    CorrectionRequest request;
    request.coat_type = 108;
    request.mode = CorrectionMode::kAppend;
    request.append_kind = static_cast<int>(AppendKind::kUpToLimitWithDump);
    request.step = 1;
    request.target_volume = request.base_target_volume = 500;
    request.screen = screen;
    ASSERT_EQ(CorrectStepByType(request, fake.Hooks(), working, additions, volumes), CorrectionStatus::kDone);
    EXPECT_EQ(fake.calls, 0);
    EXPECT_EQ(working.slots.Amounts[0], 60);
    EXPECT_EQ(working.slots.Amounts[1], 30);
    EXPECT_FLOAT_EQ(working.additives[0], 40);
    EXPECT_FLOAT_EQ(working.additives[5], 70);
  }
}

// The work screen's first remake step of a layered grouped formula: every colorant, flop control
// included, blended 0.35 / 0.65; the base fitted to its loaded total, the top capped at 100 only;
// each layer's additives refilled to what its colorants leave. A candy base holds its effects.
TEST(TouchCorrection, TheWorkScreenFitsEachLayerOfItsFirstStep) {
  struct Entry {
    int slot;
    double loaded, optimised, fitted;
  };
  struct Additive {
    int index;
    float loaded, refilled;
  };
  struct Case {
    const char* name;
    int coat_type;
    std::vector<Entry> entries;
    std::vector<Additive> additives;
  };
  const int flop = core::kFlopSlot0, metallic = core::kMetallicSlot0;
  const Case cases[] = {
      // Base 33 + 23 (0.35 x 10 + 0.65 x 30, not screen three's 0.6) back to 30; top 49.5 + 39.5 = 89 kept.
      {"three-coat",
       4,
       {{0, 20, 40, 33 * 30 / 56.0}, {flop, 10, 30, 23 * 30 / 56.0}, {4, 30, 60, 49.5}, {metallic, 20, 50, 39.5}},
       {{0, 10, 70}, {5, 5, 11}}},
      // A top blend of 147.5 goes to 100, and its additive has nothing left to fill.
      {"three-coat over 100", 4, {{4, 30, 100, 75.5 / 1.475}, {metallic, 20, 100, 72 / 1.475}}, {{5, 5, 5}}},
      // Candy: metallic with the base absorption back to 30; absorption 5 alone on top.
      {"candy", 6, {{0, 20, 40, 33 * 30 / 69.0}, {metallic, 10, 50, 36 * 30 / 69.0}, {4, 10, 20, 16.5}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepFormula loaded, f;
    for (const Entry& e : c.entries) {
      loaded.grouped.Ids[e.slot] = f.grouped.Ids[e.slot] = e.slot;
      loaded.grouped.Amounts[e.slot] = e.loaded;
      f.grouped.Amounts[e.slot] = e.optimised;
    }
    for (const Additive& a : c.additives) {
      loaded.additive_ids[a.index] = f.additive_ids[a.index] = 1;
      loaded.additives[a.index] = f.additives[a.index] = a.loaded;
    }
    FitRemake(LayerPlan(c.coat_type), JobScreen::kWorkScreen, true, loaded, f);
    for (const Entry& e : c.entries) EXPECT_NEAR(f.grouped.Amounts[e.slot], e.fitted, 1e-9) << e.slot;
    for (const Additive& a : c.additives) EXPECT_FLOAT_EQ(f.additives[a.index], a.refilled) << a.index;
  }
}

TEST(TouchCorrection, InitialFormulaRaisesTinyAmountsBeforeTheUnderTint) {
  StepFormula zero = Grouped({0.0, 30}, -1, -0.5f);
  StepFormula working = Grouped({5, 5});
  bool under_tinted = false;
  CorrectionHooks hooks;
  hooks.under_tint = [&](StepFormula& f) {
    under_tinted = true;
    EXPECT_EQ(f.grouped.Amounts[0], 0.001);
  };
  CorrectionRequest request;
  request.mode = CorrectionMode::kInitialFormula;
  request.step_zero = &zero;
  StepAdditions additions;
  StepVolumes volumes;
  CorrectStepByType(request, hooks, working, additions, volumes);
  EXPECT_TRUE(under_tinted);
  EXPECT_EQ(working.additives[0], 0);
}

TEST(TouchCorrection, NormaliseAdditivesByLayer) {
  // Three-coat: base absorption 1-4 with additives 1-5, top absorption 5-6 with additives 6-10.
  StepFormula f = Grouped({50, 0, 0, 0, 80});
  f.additive_ids[0] = 1;
  f.additives[0] = 10;
  f.additive_ids[5] = 2;
  f.additives[5] = 10;
  NormaliseAdditives(LayerPlan(4), f);
  EXPECT_FLOAT_EQ(f.additives[0], 50);
  EXPECT_FLOAT_EQ(f.additives[5], 20);
}

TEST(TouchSteps, DifferenceScaleAndTheTonerDecision) {
  const std::pair<double, double> scales[] = {{0, 2}, {2, 2}, {2.01, 5}, {5, 5}, {5.01, 10}, {200, 200}, {250, 200}};
  for (const auto& [m, scale] : scales) EXPECT_EQ(DifferenceScale(m), scale) << m;
  struct Case {
    bool automatic, solid;
    double before, after;
    bool runs;
  } cases[] = {{true, false, 1.0, 0.9, true},   {true, false, 1.0, 0.7, false}, {true, true, 0.5, 0.45, true},
               {false, false, 1.0, 0.9, false}, {true, false, 0.0, 0.9, false}, {true, false, 2.0, 0.9, false}};
  for (const Case& c : cases) EXPECT_EQ(TonerAddOnRuns(c.automatic, c.solid, c.before, c.after), c.runs) << c.after;
}

// The initial-charge check follows the append kinds with and up to limit when the job asks for
// it, and sees the corrected formula; another correction type keeps the loaded formula.
TEST(TouchCorrection, TheInitialChargeCheckFollowsTheLimitedAppendsOnlyWhenAsked) {
  struct Case {
    int append_kind;
    bool asked, checked;
  };
  const Case cases[] = {{0, true, true}, {2, true, true}, {0, false, false}, {1, true, false}, {3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.append_kind);
    FakeOptimiser fake;
    fake.result = Grouped({1});
    CorrectionHooks hooks = fake.Hooks();
    int checks = 0;
    float checked_volume_seen = 0;
    hooks.initial_charge = [&](const StepFormula& corrected) {
      ++checks;
      checked_volume_seen = corrected.additives[0];
    };
    StepFormula working = Grouped({20, 20}, -1, 10.0f);
    StepAdditions additions;
    StepVolumes volumes;
    CorrectionRequest request;
    request.mode = CorrectionMode::kAppend;
    request.append_kind = c.append_kind;
    request.step = 1;
    request.target_volume = 500;
    request.initial_charge_check = c.asked;
    EXPECT_EQ(CorrectStepByType(request, hooks, working, additions, volumes), CorrectionStatus::kDone);
    EXPECT_EQ(checks, c.checked ? 1 : 0);
    if (c.checked) {
      EXPECT_FLOAT_EQ(checked_volume_seen, 60.0f) << "after the additives were normalised";
    }
  }
  FakeOptimiser fake;
  fake.result = Grouped({1});
  StepFormula working = Grouped({20, 20});
  StepAdditions additions;
  StepVolumes volumes;
  CorrectionRequest request;
  request.mode = CorrectionMode::kNone;
  EXPECT_EQ(CorrectStepByType(request, fake.Hooks(), working, additions, volumes), CorrectionStatus::kDone);
  EXPECT_EQ(fake.calls, 0);
  EXPECT_EQ(working.grouped.Amounts[0], 20);
}

}  // namespace
}  // namespace engine
