/*
 * Checks the steps around a touch correction: whether a calculation may run, the volumes a step
 * starts from, the sparkle grades and texture kind of the target, the job presets per instrument,
 * and the default flop colorant. Most tests walk a table of cases and call one function per row,
 * with the expected result in the row's last fields. The preset test instead passes one record
 * through three calls, so its later checks build on what the earlier calls left. Placing and
 * removing the flop colorant are tested as a pair, because the removal needs the value that the
 * placement returns.
 */
#include "engine/recipe/touch_calculation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/data/correction_switches.h"
#include "core/data/sparkle_grade.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "engine/recipe/batch_amounts.h"

namespace engine {
namespace {

TEST(TouchCalculation, RefusalsByScreenModeAndTrialState) {
  struct Case {
    JobScreen screen;
    bool append;
    // Rows name only the leading members and the others take their defaults, so {-1} and {-1, 0,
    // 0, 0, true} differ in the fifth member, which alone turns a permitted calculation into a
    // refusal.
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
    // The null text of a permitted case is swapped for a word here, since a trace message can't be
    // built from a null pointer.
    SCOPED_TRACE(c.english ? c.english : "runs");
    // ASSERT leaves the test on a mismatch, so the block below never builds a string from a null
    // expected text.
    ASSERT_EQ(refusal.has_value(), c.english != nullptr);
    if (refusal) {
      EXPECT_EQ(std::string(refusal->For(0)), c.english);
    }
  }
  // The same state, worded for the work screen's remains case in Japanese.
  const auto japanese = CalculationRefusal(JobScreen::kWorkScreen, true, {1, 2, 2, 1});
  // The argument of For picks the language: 0 is English, 5 Japanese, 12 Vietnamese. Both texts
  // here mention the remaining paint, which the English row for this state does not, so each
  // language is pinned by its own literal.
  EXPECT_EQ(std::string(japanese->For(5)), "残塗料計量し、次の回に進んでから計算してくだい。");
  EXPECT_EQ(std::string(japanese->For(12)), "Hay can phan con lai va thuc hien buoc tiep theo.");
}

TEST(TouchCalculation, VolumesOfTheFirstAndLaterSteps) {
  // Every job type starts its first step from the targets with empty cans, the initial formula too.
  for (const CorrectionMode mode :
       {CorrectionMode::kRemake, CorrectionMode::kAppend, CorrectionMode::kInitialFormula}) {
    StepVolumes v;
    // A nonzero weight is planted so that the reset to 0 is visible; the first target must land in
    // current_volume and the second in base_current_volume.
    v.start_weight = 55;
    StartStepVolumes(0, mode, {800, 300}, v, &AdjustBatchAmount);
    EXPECT_EQ(v.current_volume, 800);
    EXPECT_EQ(v.start_weight, 0);
    EXPECT_EQ(v.base_current_volume, 300);
  }
  StepVolumes v;
  v.start_weight = 400;
  StartStepVolumes(2, CorrectionMode::kAppend, {500, 0}, v, &AdjustBatchAmount);
  // The expected value comes from the same function that is passed in, so this pins the arguments
  // (target 500, weight already in the can 400, step 2) and not the arithmetic of the adjustment.
  EXPECT_EQ(v.current_volume, AdjustBatchAmount(500, 400, 2));
  StepVolumes remake;
  remake.current_volume = 123;
  StartStepVolumes(2, CorrectionMode::kRemake, {500, 0}, remake, &AdjustBatchAmount);
  // A later remake step keeps its volume: 123 stays although the target is 500.
  EXPECT_EQ(remake.current_volume, 123);
}

TEST(TouchCalculationPreset, TheTargetsMissingGradesAndTheTextureKind) {
  // All values start at 0, which stands for a missing one: Sg15 is filled from 2 and 3, while Sg75
  // keeps its 4 although both of its inputs are present.
  float t[10] = {};
  t[core::kTextureSi15] = 2, t[core::kTextureSa15] = 3;                             // no grade: computed
  t[core::kTextureSi45] = 2, t[core::kTextureSg45] = 1.5f;                          // no area: left
  t[core::kTextureSi75] = 1, t[core::kTextureSa75] = 1, t[core::kTextureSg75] = 4;  // a grade: kept
  CompleteSparkleGrades(t);
  EXPECT_FLOAT_EQ(t[core::kTextureSg15], core::SparkleGradeFromSiSa(2, 3));
  EXPECT_FLOAT_EQ(t[core::kTextureSg45], 1.5f);
  EXPECT_FLOAT_EQ(t[core::kTextureSg75], 4);
  struct Case {
    int current, model;
    float sg15;
    bool bands, texture;
    int kind;
  };
  // For current 2 and model 12 the two flags decide: both give 2, texture alone 3, bands alone 1.
  // For current 1 and model 42, texture alone gives 0 while bands alone still gives 1.
  const Case cases[] = {
      {2, 0, 1, true, true, 0},                                 // an instrument without texture: colour only
      {0, 41, 1, false, true, 3}, {0, 41, 1, false, false, 0},  // texture the start lacks: colour only
      {2, 12, 0, true, true, 2},  {2, 12, 0, false, true, 3},  {2, 12, 0, true, false, 1},
      {1, 42, 0, false, true, 0}, {1, 42, 0, true, false, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CalculationTextureKind(c.current, c.model, c.sg15, c.bands, c.texture), c.kind)
        << c.current << " " << c.model;
}

TEST(TouchCalculationPreset, TheJobConditionOfEachInstrument) {
  // make_unique value-initialises the record, so the class rows expected to be 0 below start at 0.
  // The two weights set next are markers that show whether a preset overwrote them.
  auto w = std::make_unique<core::WorkRecord>();
  w->AngleWeights[0] = 55;
  w->TextureWeights[0] = 7;
  PresetTouchJobCondition(20, false, false, *w);  // an instrument without a preset keeps its weights
  EXPECT_EQ(w->PriorityOn, 1);
  EXPECT_EQ(w->Tolerance.DeltaEFormula, 2);
  EXPECT_EQ(w->AngleWeights[0], 55);
  EXPECT_EQ(w->ClassLists[0][0], 0);
  // Same record again: the marker 55 must now give way to 0 and the 7 to 0. The second argument
  // turns on the base switches, the third the top ones, which stay 0 until the last call.
  PresetTouchJobCondition(19, true, false, *w);
  const std::int16_t angles[6] = {0, 70, 0, 100, 0, 90};
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(w->AngleWeights[g], angles[g]) << g;
    EXPECT_EQ(w->Tolerance.GravFactor[g], angles[g]) << g;
  }
  EXPECT_EQ(w->TextureWeights[0], 0);
  EXPECT_EQ(w->PriorityIntensities[0], 100);
  EXPECT_EQ(w->PriorityIntensities[8], 0);
  EXPECT_EQ(core::BaseSwitch(*w)[4], 1) << "an append job corrects every class";
  EXPECT_EQ(w->ClassLists[0][4], 0) << "the job's class rows stay";
  EXPECT_EQ(core::TopSwitch(*w)[0], 0) << "screen three has no top layer";
  // Runs over the values of the previous preset, so intensity 0 has to drop from 100 to 40 rather
  // than be filled in from zero.
  PresetTouchJobCondition(41, true, true, *w);
  EXPECT_EQ(w->PriorityIntensities[0], 40);
  EXPECT_EQ(w->TextureWeights[1], 10);
  EXPECT_EQ(w->TextureWeights[3], 0);
  EXPECT_EQ(core::TopSwitch(*w)[3], 1);
  EXPECT_EQ(w->ClassLists[2][3], 0);
}

TEST(TouchCalculationPreset, TheDefaultFlopColorantAndItsFiller) {
  // Indexed by colorant id, so a slot holding id 6 is recognised by kinds[6], whereas the default
  // colorant 2 has kind 0.
  std::int16_t kinds[100] = {};
  kinds[6] = 4;  // a flop control of kind 4 already does the filler's work
  constexpr int kNone = -1, kFirstFlop = core::kFlopSlot0;
  struct Case {
    JobScreen screen;
    int coat, default_flop, first_flop;
    int kind4_layer;  // slot 2 holds flop control 6 in this layer (109), -1 not at all
    int placed;       // the grouped position or the slot filled
    bool filler;      // taken out again when the correction gives it no amount
  };
  const Case cases[] = {
      {JobScreen::kScreenThree, 3, 2, -1, -1, kFirstFlop, false},  // a solid keeps it
      {JobScreen::kScreenThree, 3, 2, 5, -1, kNone, false},        // has its own
      {JobScreen::kScreenThree, 3, -1, -1, -1, kNone, false},      // no default colorant
      {JobScreen::kWorkScreen, 4, 2, -1, -1, kFirstFlop, true},
      {JobScreen::kWorkScreen, 5, 2, -1, -1, kFirstFlop, true},
      {JobScreen::kScreenThree, 4, 2, -1, -1, kNone, false},  // screen three: solids only
      {JobScreen::kWorkScreen, 3, 2, -1, -1, kNone, false},
      {JobScreen::kWorkScreen, 109, 2, -1, -1, 2, true},       // the first empty slot
      {JobScreen::kScreenThree, 109, 2, -1, 0, kNone, false},  // kind 4 in the base: none
      {JobScreen::kScreenThree, 109, 2, -1, 1, 3, true},       // kind 4 only in the top
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.coat) + " case " + std::to_string(&c - cases);
    StepFormula f;
    f.grouped.Ids[kFirstFlop] = c.first_flop;
    // Slots 0 and 1 are occupied, so the first empty one is 2, or 3 when the kind 4 colorant takes
    // slot 2. That colorant blocks the filler from layer 0 but not from layer 1.
    f.slots.Ids[0] = 1, f.slots.Amounts[0] = 40.0;
    f.slots.Ids[1] = 3, f.slots.Amounts[1] = 10.0;
    if (c.kind4_layer >= 0) {
      f.slots.Ids[2] = 6, f.slots.Classes[2] = core::kFlopControl, f.slots.Amounts[2] = 5.0;
      f.slots.Layers[2] = static_cast<std::uint8_t>(c.kind4_layer);
    }
    const StepFormula before = f;
    const FlopFiller filler = PlaceDefaultFlopColorant(c.screen, c.coat, c.default_flop, kinds, f);
    const bool slots = c.coat == 109;
    if (c.placed == kNone) {
      // Comparing the whole struct also catches a change to an amount, layer or class, not just to
      // the id.
      EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0) << name;
      continue;
    }
    if (slots) {
      ASSERT_EQ(filler.slot, c.placed) << name;
      EXPECT_EQ(f.slots.Ids[c.placed], c.default_flop) << name;
      EXPECT_EQ(f.slots.Layers[c.placed], 0) << name;
      EXPECT_EQ(f.slots.Classes[c.placed], core::kFlopControl) << name;
    } else {
      EXPECT_EQ(f.grouped.Ids[c.placed], c.default_flop) << name;
    }
    // No amount was assigned since the placement, so a filler must go and its id return to -1. A
    // solid's colorant must survive the same call, although it has no amount either.
    RemoveFlopFiller(filler, f);
    const int id = slots ? f.slots.Ids[c.placed] : f.grouped.Ids[c.placed];
    EXPECT_EQ(id, c.filler ? -1 : c.default_flop) << name;
  }
  // With an amount the filler stays.
  StepFormula f;
  const FlopFiller filler = PlaceDefaultFlopColorant(JobScreen::kWorkScreen, 4, 2, kinds, f);
  // Stands in for the correction's result and has to come between placement and removal, since the
  // removal decides by the amount it finds.
  f.grouped.Amounts[kFirstFlop] = 1.5;
  RemoveFlopFiller(filler, f);
  EXPECT_EQ(f.grouped.Ids[kFirstFlop], 2);
}

}  // namespace
}  // namespace engine
