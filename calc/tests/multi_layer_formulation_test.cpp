/*
 * Builds small two-layer colour jobs whose target is the predicted spectrum of a known formula,
 * then checks that the multi-layer search prepares, combines, ranks and reports them as expected.
 * The usual path is to select colorants and make the target in work 0, call PrepareMultiLayerRun,
 * run stages 0 to 9 in order on one MultiLayerStages, and merge what is left with
 * GatherFinalInputSet. Each stage builds on the formulas kept by the earlier ones, so the order
 * matters. Later tests run the whole thread function and read the shared progress block and output
 * table. Jobs, standard colorant indices and concentration tables are global, so a test that
 * overwrites a shared table entry puts it back.
 */
#include "calc/multi_layer_formulation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <stop_token>
#include <thread>
#include <vector>

#include "calc/calc_worker.h"
#include "calc/formulation_pool.h"
#include "calc/tests/formulation_fixture.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"

namespace calc::testing {
namespace {

// Layer numbers as the slots store them. They index the layer of a selection and of a formula slot
// alike, so both sides of a comparison use the same constants.
constexpr int kBase = 0, kTop = 1;
constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;

// Fixture that resets work 0 to a two-layer job before each test and offers helpers to fill it.
// The helpers are static because they touch nothing but the global tables, which also lets a test
// call ResetJob again inside a loop over cases.
class MultiLayerTest : public FormulationTest {
 protected:
  void SetUp() override {
    FormulationTest::SetUp();
    ResetJob();
  }

  // A clean multi-layer job in work 0, its top layer's total 100.
  static void ResetJob() {
    ClearJobs();
    core::WorkTable[0].CoatType = 108;
    // This ratio is read back by PrepareMultiLayerRun as the top layer's total, while the base
    // layer's total comes from FormulaTotal or the hiding rule.
    core::LayerRatio(core::WorkTable[0]) = 100.0;
  }

  // Colorants per formula of a kind and layer of work 0, and colorants in `state`.
  static void Select(int layer, int kind, int per_formula, const std::vector<int>& ids = {}, int state = 1) {
    // The first call carries no ids, so the count per formula is stored even when `ids` is empty.
    // Calls add up: selecting {1, 2, 3} and later {4, 5, 6, 7} for the same group leaves seven
    // colorants selected. State 1 means may-use and state 2 must-use.
    SelectIn(layer, kind, per_formula, {});
    for (int id : ids) SelectIn(layer, kind, per_formula, {id}, state);
  }

  // A tinted metallic base with a flop control, under a tinted top layer.
  static KnownSlots Known() {
    KnownSlots k;
    // The slots follow the order in which the stages append groups: base absorption, base
    // metallic, base flop control, then the top layer. Tests compare slot by slot with this
    // formula, so a changed order here breaks them. The base amounts add up to 3 + 9 + 1 = 13.
    k.Add(1, 3.0, kBase, kAbs).Add(0, 9.0, kBase, kMet).Add(2, 1.0, kBase, kFlop).Add(2, 2.0, kTop, kAbs);
    return k;
  }
  // Work 0's target becomes the prediction of `k`; the job's total is its base layer's.
  static void MakeTarget(const KnownSlots& k) {
    MakeSlotJob(k, 108);
    // Top-layer slots are left out of the sum. For Known() the total becomes 13, not 15, since the
    // 2.0 of top absorption belongs to the other layer.
    double base = 0.0;
    for (int i = 0; i < k.n; ++i)
      if (k.s.Layers[i] == kBase) base += k.s.Amounts[i];
    core::FormulaTotal(core::WorkTable[0]) = base;
  }

  // A small job whose target is Known(): one of three base absorption colorants, one of two
  // metallics, a must-use base flop control, one of two top absorption colorants.
  static void MakeSmallJob() {
    // The choices multiply to 3 x 2 x 1 x 2 = 12 complete formulas, few enough to evaluate them
    // all. The evaluation counts expected in several tests follow from these lists, so a colorant
    // added here changes those numbers too.
    Select(kBase, kAbs, 1, {1, 2, 3});
    Select(kBase, kMet, 1, {0, 1});
    Select(kBase, kFlop, 1, {2}, 2);
    Select(kTop, kAbs, 1, {2, 3});
    MakeTarget(Known());
  }

  // Evaluations finished so far in one row of the progress block. Rows are named by kind of stage
  // and are not the stage numbers passed to RunMultiLayerStage.
  static int Done(int row) { return core::CalcProgressBlock.stageCount[row].done.load(); }

  // Runs stages `from` to `to` on `t`, checking that each leaves its CalcStage.
  static void RunStages(const MultiLayerRun& run, MultiLayerStages& t, int from, int to) {
    // A failed ASSERT returns from this helper and not from the calling test, so the test goes on
    // with the results of the stages that did run.
    for (int s = from; s <= to; ++s) {
      ASSERT_TRUE(RunMultiLayerStage(run, t, s));
      EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), s);
    }
  }
};

// Collects the colorants of one layer and class in slot order. The order is kept on purpose, since
// tests use it to check which colorant leads a group and which ends it.
std::vector<int> GroupIds(const MultiLayerFormula& f, int layer, int cls) {
  std::vector<int> ids;
  for (int k = 0; k < f.count; ++k)
    if (f.slots.Layers[k] == layer && f.slots.Classes[k] == cls) ids.push_back(f.slots.Ids[k]);
  return ids;
}

// ---- The values derived before the first stage.

TEST_F(MultiLayerTest, LayerTotalsFollowTheHidingRule) {
  const int metallic = core::StdMetallicIndex;
  ASSERT_GE(metallic, 0);
  // The hiding total is read from these two entries of the standard metallic, so the test
  // overwrites them and puts them back at the end. The checks in the loop are EXPECTs, which do
  // not leave the test early and so cannot skip that restoring step.
  const double saved[2] = {core::EmEbConc[metallic][2], core::EmEbConc[metallic][3]};
  // Inputs first, then what the run must hold. With the panel {3.5, 1.5} an active switch gives
  // 3.5 + 1.5 = 5 as both hiding and base total; {80, 30} gives 110, cut to 100. Without a switch
  // the hiding total is 0 and the base total is the formula total.
  struct Case {
    const char* name;
    int minimum_de, hiding_optimize;
    double hiding_power, formula_total, top_total, panel[2];
    bool no_standard_metallic;
    bool flag;
    double hiding_total, base_total;
  } cases[] = {
      {"no switch: the formula total", 0, 0, 0.0, 60.0, 30.0, {3.5, 1.5}, false, false, 0.0, 60.0},
      {"a formula total of 0 reads as 100", 0, 0, 0.0, 0.0, 0.0, {3.5, 1.5}, false, false, 0.0, 100.0},
      {"minimum dE: the second panel", 1, 0, 0.0, 60.0, 30.0, {3.5, 1.5}, false, true, 5.0, 5.0},
      {"hiding power optimised without a value is off", 0, 1, 0.0, 60.0, 30.0, {3.5, 1.5}, false, false, 0.0, 60.0},
      {"hiding power optimised with a value", 0, 1, 2.0, 60.0, 30.0, {3.5, 1.5}, false, true, 5.0, 5.0},
      {"the panel sum is cut at 100", 1, 0, 0.0, 60.0, 30.0, {80.0, 30.0}, false, true, 100.0, 100.0},
      {"an empty panel gives a base total of 0", 1, 0, 0.0, 60.0, 30.0, {0.0, 0.0}, false, true, 0.0, 0.0},
      {"no standard metallic: the formula total", 1, 0, 0.0, 60.0, 30.0, {3.5, 1.5}, true, false, 0.0, 60.0},
  };
  for (const Case& c : cases) {
    core::WorkRecord& w = core::WorkTable[0];
    w.MinimumDeOptimize = static_cast<std::int16_t>(c.minimum_de);
    w.HidingPowerOptimize = static_cast<std::int16_t>(c.hiding_optimize);
    w.HidingPowerValue = c.hiding_power;
    core::FormulaTotal(w) = c.formula_total;
    core::LayerRatio(w) = c.top_total;
    core::EmEbConc[metallic][2] = c.panel[0];
    core::EmEbConc[metallic][3] = c.panel[1];
    // An index of -1 means that no metallic is marked as standard. It holds just for the one call
    // that reads it; the table entries above are still written through the saved index.
    core::StdMetallicIndex = c.no_standard_metallic ? -1 : metallic;
    const MultiLayerRun run = PrepareMultiLayerRun(0);
    core::StdMetallicIndex = metallic;
    EXPECT_EQ(run.hiding_flag, c.flag) << c.name;
    EXPECT_DOUBLE_EQ(run.hiding_total, c.hiding_total) << c.name;
    EXPECT_DOUBLE_EQ(run.base_total, c.base_total) << c.name;
    EXPECT_DOUBLE_EQ(run.top_total, c.top_total) << c.name << ": the top total as stored";
    // The final stage gets its own input record, so the totals are checked a second time there. A
    // value that was right in the run but not handed over would otherwise go unseen.
    const FinalInput input = MultiLayerFinalInput(run, {});
    EXPECT_EQ(input.hiding, c.flag) << c.name;
    EXPECT_DOUBLE_EQ(input.hiding_total, c.hiding_total) << c.name;
    EXPECT_DOUBLE_EQ(input.base_layer_total, c.base_total) << c.name;
    EXPECT_DOUBLE_EQ(input.top_layer_total, c.top_total) << c.name;
  }
  core::EmEbConc[metallic][2] = saved[0];
  core::EmEbConc[metallic][3] = saved[1];
}

TEST_F(MultiLayerTest, FactorsRepresentativesAndTheTargetCopy) {
  const int black = core::StdBlackIndex, metallic = core::StdMetallicIndex;
  const double saved[2] = {core::ContentsRatioTable[kAbs][black], core::ContentsRatioTable[kMet][metallic]};
  core::WorkRecord& w = core::WorkTable[0];
  for (int g = 0; g < 5; ++g) w.TargetSpectra[g].fill(0.3);
  // One zero and one negative value, the two kinds that must be raised to 0.0001. They are raised
  // in the run's copy of the target and not in the work, which is compared afterwards.
  w.TargetSpectra[1][4] = 0.0;
  w.TargetSpectra[3][30] = -0.2;
  core::ContentsRatioTable[kAbs][black] = 0.0;
  core::ContentsRatioTable[kMet][metallic] = 0.0;
  MultiLayerRun run = PrepareMultiLayerRun(0);
  EXPECT_DOUBLE_EQ(run.base_factor, 1.0) << "a factor of 0 reads as 1";
  EXPECT_DOUBLE_EQ(run.effect_factor, 1.0);
  EXPECT_EQ(run.base_flop, -1);
  EXPECT_DOUBLE_EQ(run.job.target[1][4], 0.0001);
  EXPECT_DOUBLE_EQ(run.job.target[3][30], 0.0001);
  EXPECT_DOUBLE_EQ(run.job.target[2][4], 0.3);
  EXPECT_EQ(w.TargetSpectra[1][4], 0.0) << "the work's target keeps its values";
  EXPECT_EQ(w.TargetSpectra[3][30], -0.2);
  // Ten flags for the five measured angles: the first five are on and the rest off.
  for (int g = 0; g < 10; ++g) EXPECT_EQ(run.angle_flags[g], g < 5 ? 1 : 0) << g;

  // The table holds percentages, so 50 becomes a factor of 0.5 and 80 a factor of 0.8. An entry of
  // 0 was read as factor 1 above, which keeps the later divisions by the base factor defined.
  core::ContentsRatioTable[kAbs][black] = 50.0;
  core::ContentsRatioTable[kMet][metallic] = 80.0;
  core::StdBlackIndex = -1;  // unmarked: factor 1, no colorant read
  run = PrepareMultiLayerRun(0);
  EXPECT_DOUBLE_EQ(run.base_factor, 1.0);
  EXPECT_DOUBLE_EQ(run.effect_factor, 0.8);
  // With the index back, the same table entry of 50 now counts, which shows that the factor of 1
  // before came from the missing index and not from the table.
  core::StdBlackIndex = black;
  EXPECT_DOUBLE_EQ(PrepareMultiLayerRun(0).base_factor, 0.5);
  core::ContentsRatioTable[kAbs][black] = saved[0];
  core::ContentsRatioTable[kMet][metallic] = saved[1];

  // The base flop-control representative: the first must-use, else the first may-use, of
  // the base layer only.
  Select(kTop, kFlop, 1, {1}, 2);
  EXPECT_EQ(PrepareMultiLayerRun(0).base_flop, -1);
  // Selected as 5 then 3, and 3 is expected: the lowest id wins, not the order of selection. The
  // must-use top colorant 1 chosen before has no say, as it lies in the other layer.
  Select(kBase, kFlop, 1, {5, 3});
  EXPECT_EQ(PrepareMultiLayerRun(0).base_flop, 3);
  // Colorant 6 has the highest id of the three, so it can win only by being must-use.
  Select(kBase, kFlop, 1, {6}, 2);
  EXPECT_EQ(PrepareMultiLayerRun(0).base_flop, 6);
}

TEST_F(MultiLayerTest, EffectRepresentative) {
  const int saved = core::StdMetallicIndex;
  const int standard = 3, other = 2, later = 4;  // marked for these cases
  // Each case lists the metallics by state and the id expected. Must-use outranks may-use; within
  // the deciding group the standard is preferred, and without it the lowest id is taken. So
  // must-use {2, 3} with standard 3 gives 3, and may-use {4, 2} with standard 3 gives 2.
  struct Case {
    const char* name;
    int metallic_count;
    std::vector<int> must, may;
    int standard;
    int id;
  } cases[] = {
      {"must-use metallic before the standard one: the standard", 2, {other, standard}, {}, standard, standard},
      {"one must-use metallic", 1, {later}, {standard}, standard, later},
      {"no must-use: the standard when it may be used", 1, {}, {other, standard}, standard, standard},
      {"no must-use, no standard: the first may-use", 1, {}, {later, other}, standard, other},
      {"no metallic selected: none", 1, {}, {}, standard, -1},
      {"no effect counted: the standard", 0, {}, {}, standard, standard},
      {"no effect counted and no standard marked: none", 0, {}, {}, -1, -1},
  };
  for (const Case& c : cases) {
    ResetJob();
    // Sets the count even for cases with empty lists, which is what separates "one metallic wanted
    // but none selected" (no representative) from "no effect counted" (the standard metallic).
    Select(kBase, kMet, c.metallic_count);
    for (int id : c.must) Select(kBase, kMet, c.metallic_count, {id}, 2);
    for (int id : c.may) Select(kBase, kMet, c.metallic_count, {id}, 1);
    core::StdMetallicIndex = c.standard;
    const EffectRepresentative rep = ChooseEffectRepresentative(PrepareMultiLayerRun(0));
    core::StdMetallicIndex = saved;
    EXPECT_EQ(rep.id, c.id) << c.name;
    EXPECT_EQ(rep.kind, c.id < 0 ? -1 : kMet) << c.name;
  }
}

TEST_F(MultiLayerTest, PearlRepresentativeIsTheClosestInHueLowerIdOnTies) {
  // The target is a pearl's own curve over the black panel at the second level and
  // geometry, so that pearl has no hue difference at all; another pearl gets the same curve
  // to make a tie. Pearl 2's curve over the white panel is the target too, and must not count.
  auto& curves = core::EffectTables[1].LevelSpectraB;
  auto& over_white = core::EffectTables[1].LevelSpectraW;
  // Both curves overwritten below are kept here, because the effect tables are shared by the tests
  // that follow.
  const core::Spectrum31 saved = curves[6][1][1], saved_white = over_white[2][1][1];
  core::WorkRecord& w = core::WorkTable[0];
  for (int g = 0; g < 5; ++g) w.TargetSpectra[g] = curves[4][1][1];
  over_white[2][1][1] = curves[4][1][1];
  // With no metallic counted the choice falls to the pearls; a counted metallic would be looked at
  // instead of comparing hues.
  Select(kBase, kMet, 0);
  Select(kBase, kPearl, 1, {2, 4, 6});
  EXPECT_EQ(ChooseEffectRepresentative(PrepareMultiLayerRun(0)).id, 4) << "the closest over black, not the first";
  over_white[2][1][1] = saved_white;
  // Pearl 6 now has the same curve as pearl 4, so both differ from the target by exactly 0 and the
  // id has to decide.
  curves[6][1][1] = curves[4][1][1];
  EXPECT_EQ(ChooseEffectRepresentative(PrepareMultiLayerRun(0)).id, 4) << "equal differences: the lower id";
  // State 0 deselects pearl 4. Pearls 2 and 6 remain, and 6 still matches the target exactly.
  w.SelectionStates[kPearl][4] = 0;
  const EffectRepresentative rep = ChooseEffectRepresentative(PrepareMultiLayerRun(0));
  EXPECT_EQ(rep.id, 6);
  EXPECT_EQ(rep.kind, kPearl);
  // Pearl 3 is not the closest in hue, as pearl 6 still has no difference at all, yet it is taken
  // because must-use is looked at before the hue.
  Select(kBase, kPearl, 1, {3}, 2);
  EXPECT_EQ(ChooseEffectRepresentative(PrepareMultiLayerRun(0)).id, 3) << "a must-use pearl stands first";
  curves[6][1][1] = saved;
}

TEST_F(MultiLayerTest, CountsAreCheckedBeforeTheRun) {
  // Each group has a limit of its own, six for base absorption, and the count must also be large
  // enough to hold the group's must-use colorants. No may-use colorants are selected here, so the
  // check looks at counts and not at whether enough colorants exist.
  struct Case {
    const char* name;
    int layer, kind, count;
    std::vector<int> must;
    bool refused;
  } cases[] = {
      {"six base absorption colorants", kBase, kAbs, 6, {}, false},
      {"seven base absorption colorants", kBase, kAbs, 7, {}, true},
      {"four top metallics", kTop, kMet, 4, {}, true},
      {"a negative count", kTop, kPearl, -1, {}, true},
      {"two must-use of one", kBase, kPearl, 1, {1, 2}, true},
      {"two must-use of two", kTop, kFlop, 2, {1, 2}, false},
  };
  for (const Case& c : cases) {
    ResetJob();
    Select(c.layer, c.kind, c.count);
    for (int id : c.must) Select(c.layer, c.kind, c.count, {id}, 2);
    EXPECT_EQ(MultiLayerCountRefusal(0).has_value(), c.refused) << c.name;
  }
  // Fifteen slots over both layers fit, sixteen do not.
  ResetJob();
  // The base takes 6 + 3 + 3 + 1 = 13 slots and the two top colorants bring it to 15, the most
  // that fits. One top flop control more makes 16.
  Select(kBase, kAbs, 6), Select(kBase, kMet, 3), Select(kBase, kPearl, 3), Select(kBase, kFlop, 1);
  Select(kTop, kAbs, 2);
  EXPECT_FALSE(MultiLayerCountRefusal(0));
  Select(kTop, kFlop, 1);
  EXPECT_TRUE(MultiLayerCountRefusal(0));
  // The base flop-control representative holds a slot when the base takes no flop control.
  Select(kTop, kFlop, 0);
  // The base now counts 6 + 3 + 3 = 12 slots, the top 2, and the representative one more, again
  // 15. A third top absorption colorant gives 16, although the counts alone add up to 15.
  Select(kBase, kFlop, 0, {2});
  EXPECT_FALSE(MultiLayerCountRefusal(0));
  Select(kTop, kAbs, 3);
  EXPECT_TRUE(MultiLayerCountRefusal(0));
}

// For w at least n the entries are w - n + 1, the number of colorants that still have n - 1 others
// after them, as long as that is at most 4. Seven may-use with three each would give 5 and is -1.
// With fewer colorants than places, a single one still gives one lead set, while two for three
// places give none.
TEST(MultiLayerLeadSetsTest, FixedLeadSetsByMayUseCountAndCount) {
  // Rows w = 0 .. 7, columns n = 1 .. 3; -1 marks the cases chosen by trying each alone.
  const int table[8][3] = {{0, 0, 0}, {1, 1, 1},  {2, 1, 0},   {3, 2, 1},
                           {4, 3, 2}, {-1, 4, 3}, {-1, -1, 4}, {-1, -1, -1}};
  for (int w = 0; w < 8; ++w)
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(LeadSetCount(w, n), table[w][n - 1]) << "w " << w << " n " << n;
  EXPECT_EQ(LeadSetCount(30, 3), -1);
}

// ---- Start amounts of the stages that add colorants to kept formulas.

TEST_F(MultiLayerTest, StartAmountsOfTheAddedGroups) {
  Select(kBase, kMet, 2);
  Select(kBase, kPearl, 1);
  Select(kBase, kFlop, 2);
  Select(kTop, kAbs, 2);
  Select(kTop, kFlop, 2);
  Select(kBase, kFlop, 2, {5});  // the base flop-control representative
  MultiLayerRun run = PrepareMultiLayerRun(0);
  ASSERT_EQ(run.base_flop, 5);
  // The derived values are replaced by round numbers, so the start amounts can be worked out by
  // hand whatever the fixture's tables hold.
  run.base_total = 100.0;
  run.base_factor = 0.5;
  run.effect_factor = 2.0;

  MultiLayerFormula carried;
  carried.Append(1, kBase, kAbs, 10.0);
  carried.Append(2, kBase, kAbs, 5.0);
  carried.Append(3, kBase, kMet, 20.0);
  carried.Append(4, kBase, kPearl, 4.0);
  // The representative sits in the last slot with amount 0. It takes a slot without adding to the
  // sums, until the base flop-control stage puts the real colorants in its place.
  carried.Append(5, kBase, kFlop, 0.0);

  // The base flop control replaces the representative: t = (100 - (15 + 0.95 x 24) / 0.5) x 2.
  MultiLayerFormula f = LayerAdditionStart(run, carried, 5, {6, 7});
  ASSERT_EQ(f.count, 6);
  EXPECT_EQ(GroupIds(f, kBase, kFlop), (std::vector<int>{6, 7}));
  // Absorption is 10 + 5 = 15 and effects 20 + 4 = 24, so t = (100 - 37.8 / 0.5) x 2 = 48.8 and
  // each of the two colorants starts at 24.4. The formula has 4 + 2 = 6 slots because the
  // representative is gone.
  const double t = (100.0 - (15.0 + 0.95 * 24.0) / 0.5) * 2.0;
  EXPECT_DOUBLE_EQ(f.slots.Amounts[4], t / 2);
  EXPECT_DOUBLE_EQ(f.slots.Amounts[5], t / 2);
  // Carried formulas that use up the total: t is raised to 0.5.
  carried.slots.Amounts[2] = 80.0;
  f = LayerAdditionStart(run, carried, 5, {6, 7});
  // With 80 of metallic the base sum is 15 + 0.95 x 84 = 94.8, which divided by 0.5 is far above
  // 100. The negative rest is replaced by 0.5, shared by two colorants.
  EXPECT_DOUBLE_EQ(f.slots.Amounts[4], 0.25);

  // Top stages keep every group and start each new colorant at 0.5 / n.
  f.slots.Amounts[4] = 3.0;
  MultiLayerFormula top = LayerAdditionStart(run, f, 6, {3, 1});
  ASSERT_EQ(top.count, 8);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(top.slots.Amounts[k], f.slots.Amounts[k]) << "carried slot " << k;
  EXPECT_EQ(GroupIds(top, kTop, kAbs), (std::vector<int>{3, 1}));
  EXPECT_DOUBLE_EQ(top.slots.Amounts[6], 0.25);
  EXPECT_DOUBLE_EQ(top.slots.Amounts[7], 0.25);

  // The top-coat matting material starts at 0 while the target has a flop-control value.
  const std::int16_t role = core::FfLayerRole[2];
  // The role is set on colorant 2 alone, which makes colorant 1 the control. As long as the run
  // has no flop-control value, the role changes nothing and both start at 0.5 / 2.
  core::FfLayerRole[2] = 7;
  MultiLayerFormula flop = LayerAdditionStart(run, top, 9, {2, 1});
  EXPECT_DOUBLE_EQ(flop.slots.Amounts[8], 0.25);
  EXPECT_DOUBLE_EQ(flop.slots.Amounts[9], 0.25);
  run.flop_target = 1.5f;
  flop = LayerAdditionStart(run, top, 9, {2, 1});
  // Colorant 2 starts at 0 and colorant 1 keeps its 0.25: the share is not handed on to the other
  // colorant. The eight carried slots come first, so the new ones are 8 and 9.
  EXPECT_DOUBLE_EQ(flop.slots.Amounts[8], 0.0);
  EXPECT_DOUBLE_EQ(flop.slots.Amounts[9], 0.25);
  EXPECT_EQ(flop.slots.Layers[8], kTop);
  EXPECT_EQ(flop.slots.Classes[8], kFlop);
  core::FfLayerRole[2] = role;

  // Base effect groups: the metallic share with its floor of 2, the pearl stage's metallic
  // at 60 per cent.
  MultiLayerFormula parent;
  parent.Append(1, kBase, kAbs, 10.0);
  MultiLayerFormula met = EffectStart(run, parent, kMet, {3, 4});
  ASSERT_EQ(met.count, 4);
  // (100 - 10 / 0.5) x 2 = 160, shared by two metallics: 80 each.
  EXPECT_DOUBLE_EQ(met.slots.Amounts[1], (100.0 - 10.0 / 0.5) * 2.0 / 2);
  EXPECT_EQ(met.slots.Ids[3], 5);
  EXPECT_DOUBLE_EQ(met.slots.Amounts[3], 0.0) << "the representative at 0";
  // 60 / 0.5 = 120 exceeds the total, so the share would be negative and the floor of 2 applies,
  // giving 1 for each metallic.
  parent.slots.Amounts[0] = 60.0;
  met = EffectStart(run, parent, kMet, {3, 4});
  EXPECT_DOUBLE_EQ(met.slots.Amounts[1], 1.0) << "2 / n";
  met.slots.Amounts[1] = 10.0, met.slots.Amounts[2] = 5.0;
  parent.slots.Amounts[0] = 10.0;
  met.slots.Amounts[0] = 10.0;
  const MultiLayerFormula pearl = EffectStart(run, met, kPearl, {6});
  ASSERT_EQ(pearl.count, 5);
  EXPECT_EQ(GroupIds(pearl, kBase, kMet), (std::vector<int>{3, 4}));
  EXPECT_DOUBLE_EQ(pearl.slots.Amounts[1], 6.0);
  EXPECT_DOUBLE_EQ(pearl.slots.Amounts[2], 3.0);
  // The metallics go in at their reduced amounts, so the base sum is 10 + 6 + 3 = 19 and the pearl
  // starts at (100 - 38) x 2 = 124. The pearl is put before the representative, which stays in the
  // formula as its fifth slot.
  EXPECT_DOUBLE_EQ(pearl.slots.Amounts[3], (100.0 - 19.0 / 0.5) * 2.0);
  EXPECT_EQ(GroupIds(pearl, kBase, kFlop), (std::vector<int>{5}));
}

// ---- The stages on the synthetic set.

TEST_F(MultiLayerTest, StagesWriteTheirStageRowsAndSlotLayout) {
  MakeSmallJob();
  // A value other than 0, so a stage that changes the kind for its own use and does not put it
  // back is noticed after that very stage.
  core::TextureKind = 2;
  const MultiLayerRun run = PrepareMultiLayerRun(0);
  EXPECT_EQ(run.effect_id, 0) << "the metallic the target was made with is the standard";
  auto t = std::make_unique<MultiLayerStages>();
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  // Progress row and number of evaluations for each stage, in running order. A stage whose group
  // has a count of 0 evaluates nothing but still runs and sets its stage number.
  const int expected_rows[10][2] = {
      {core::AbsorptionLower, 3},  // three base absorption colorants
      {core::MetallicPre, 0},      // two may-use metallics, one each: two lead sets, nothing tried
      {core::MetallicLower, 6},    // each lead set on each of the three parents
      {core::PearlPre, 0},         // pearls not counted
      {core::PearlLower, 0},       {core::FlopLower, 6},  // the flop control on the six carried formulas
      {core::AbsorptionUpper, 12},                        // two top colorants on the six
      {core::MetallicUpper, 0},    {core::PearlUpper, 0}, {core::FlopUpper, 0},
  };
  int total = 0;
  for (int s = 0; s < 10; ++s) {
    ASSERT_TRUE(RunMultiLayerStage(run, *t, s));
    EXPECT_EQ(b.CalcStage.load(), s);
    EXPECT_EQ(Done(expected_rows[s][0]), expected_rows[s][1]) << "stage " << s;
    total += expected_rows[s][1];
    // The overall counter is the sum of the rows so far: 3, 9, 15 and finally 27.
    EXPECT_EQ(b.calculationsDone.load(), total) << "stage " << s;
    EXPECT_EQ(core::TextureKind, 2) << "back after stage " << s;
    if (s == 0) {
      ASSERT_EQ(t->parent_count, 3);
      for (int p = 0; p < 3; ++p) EXPECT_EQ(t->parents[p].f.count, 1) << "only the absorption slots are kept";
    }
  }
  // The last formula shown is the last one evaluated: a whole formula of the slot layout.
  const std::int16_t last_top = b.slotIds[3].load();
  EXPECT_EQ(b.slotClasses[1].load(), kMet);
  EXPECT_EQ(b.slotIds[2].load(), 2);
  EXPECT_EQ(b.slotClasses[2].load(), kFlop);
  EXPECT_EQ(b.slotLayers[2].load(), kBase);
  EXPECT_EQ(last_top, 3);
  EXPECT_EQ(b.slotLayers[3].load(), kTop);
  EXPECT_EQ(b.slotIds[4].load(), -1);

  const std::vector<MultiLayerEntry> set = GatherFinalInputSet(*t);
  ASSERT_EQ(set.size(), 12u) << "four per parent";
  // The entries come from three parents, each with its own list, so ascending scores show that the
  // lists were merged and sorted and not just joined.
  for (std::size_t i = 1; i < set.size(); ++i) EXPECT_LE(set[i - 1].score, set[i].score);
  const MultiLayerFormula& best = set[0].f;
  ASSERT_EQ(best.count, 4);
  // The target is this formula's own prediction, so no other combination should score better, and
  // its slots must come out in the same order.
  const KnownSlots known = Known();
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(best.slots.Ids[k], known.s.Ids[k]) << "slot " << k;
    EXPECT_EQ(best.slots.Layers[k], known.s.Layers[k]) << "slot " << k;
    EXPECT_EQ(best.slots.Classes[k], known.s.Classes[k]) << "slot " << k;
  }
}

TEST_F(MultiLayerTest, NoBaseAbsorptionGivesOneEmptyParent) {
  // Colorants 1 and 2 are selected but the count is 0, and the count decides. The single empty
  // parent lets the later stages add to something, where a parent count of 0 would end the search.
  Select(kBase, kAbs, 0, {1, 2});
  Select(kBase, kMet, 1, {0, 1});
  MakeTarget(Known());
  const MultiLayerRun run = PrepareMultiLayerRun(0);
  MultiLayerStages t;
  RunStages(run, t, 0, 2);
  EXPECT_EQ(Done(core::AbsorptionLower), 0);
  ASSERT_EQ(t.parent_count, 1);
  EXPECT_EQ(t.parents[0].f.count, 0);
  EXPECT_EQ(Done(core::MetallicLower), 2);
  ASSERT_EQ(t.metallic[0].Size(), 2);
  // No base flop control is selected either, so no representative slot is added next to the
  // metallic.
  EXPECT_EQ(t.metallic[0][0].f.count, 1) << "the metallic alone";
}

TEST_F(MultiLayerTest, TooFewBaseAbsorptionColorantsLeaveNothingToCarry) {
  // Three colorants per formula but just two selected, so no combination exists. This differs from
  // a count of 0: there is no parent, yet the stages still succeed and simply evaluate nothing.
  Select(kBase, kAbs, 3, {1, 2});
  Select(kBase, kMet, 1, {0});
  Select(kTop, kAbs, 1, {2});
  MakeTarget(Known());
  MultiLayerStages t;
  RunStages(PrepareMultiLayerRun(0), t, 0, 9);
  EXPECT_EQ(t.parent_count, 0);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
  EXPECT_TRUE(GatherFinalInputSet(t).empty());
}

// Lead sets and the combinations that complete them, on two parents.
TEST_F(MultiLayerTest, LeadSetsAndTheirCompletions) {
  // The counts are for two parents. With seven may-use colorants, each is tried alone (7), and the
  // four leads are completed to pairs without repeats: 6 + 5 + 4 + 3 = 18. Three colorants with
  // two leads give 2 + 1 = 3 pairs. A must-use colorant leads by itself and pairs with each of the
  // five others.
  struct Case {
    const char* name;
    int kind, n;
    std::vector<int> may, must;
    int lead_sets;         // per parent
    int tried, completed;  // evaluations of the lead stage and of the stage after it
  } cases[] = {
      {"three may-use, two each: two fixed lead sets", kMet, 2, {0, 1, 2}, {}, 2, 0, 2 * 3},
      {"seven may-use, two each: all tried, four lead", kMet, 2, {0, 1, 2, 3, 4, 5, 6}, {}, 4, 2 * 7, 2 * 18},
      {"two may-use, three each: no lead set", kMet, 3, {0, 1}, {}, 0, 0, 0},
      {"one must-use and five may-use pearls", kPearl, 2, {1, 2, 3, 4, 5}, {0}, 1, 0, 2 * 5},
  };
  for (const Case& c : cases) {
    ResetJob();
    Select(kBase, kAbs, 1, {1, 2});
    Select(kBase, c.kind, c.n, c.may);
    for (int id : c.must) Select(kBase, c.kind, c.n, {id}, 2);
    MakeTarget(Known());
    const MultiLayerRun run = PrepareMultiLayerRun(0);
    MultiLayerStages t;
    RunStages(run, t, 0, 4);
    ASSERT_EQ(t.parent_count, 2) << c.name;
    const bool pearl = c.kind == kPearl;
    const MultiLayerStages::LeadSets* leads = pearl ? t.pearl_leads : t.metallic_leads;
    for (int p = 0; p < 2; ++p) EXPECT_EQ(leads[p].count, c.lead_sets) << c.name;
    EXPECT_EQ(Done(pearl ? core::PearlPre : core::MetallicPre), c.tried) << c.name;
    EXPECT_EQ(Done(pearl ? core::PearlLower : core::MetallicLower), c.completed) << c.name;
    // Without lead sets the carried lists are empty, so the checks on group order would have
    // nothing to look at.
    if (c.lead_sets == 0) {
      EXPECT_EQ(t.carried[0].Size() + t.carried[1].Size(), 0) << c.name;
      continue;
    }
    for (int p = 0; p < 2; ++p) {
      // Gathers the first colorant of each lead set. A set drops duplicates, so equal sizes prove
      // that no two lead sets of a parent begin alike.
      std::set<int> starts;
      for (int i = 0; i < leads[p].count; ++i) starts.insert(leads[p].ids[i][0]);
      EXPECT_EQ(static_cast<int>(starts.size()), leads[p].count) << c.name << ": distinct lead sets";
      for (int j = 0; j < t.carried[p].Size(); ++j) {
        const std::vector<int> group = GroupIds(t.carried[p][j].f, kBase, c.kind);
        ASSERT_EQ(static_cast<int>(group.size()), c.n) << c.name;
        EXPECT_TRUE(starts.count(group[0])) << c.name << ": a group begins with its lead set";
      }
    }
  }
}

TEST_F(MultiLayerTest, LayerAdditionCombinationsPutMustUseLast) {
  // One parent and one carried formula; top flop control of two with one must-use and two
  // may-use colorants: two combinations, each a may-use colorant and then the must-use one.
  Select(kBase, kAbs, 1, {1});
  Select(kBase, kMet, 1, {0});
  Select(kTop, kFlop, 2, {1, 3});
  // The must-use colorant fills one of the two places and leaves the other to 1 or 3, hence two
  // combinations. Its id lies between the others, so finding it last is not a result of sorting by
  // id.
  Select(kTop, kFlop, 2, {2}, 2);
  MakeTarget(Known());
  MultiLayerStages t;
  RunStages(PrepareMultiLayerRun(0), t, 0, 9);
  EXPECT_EQ(Done(core::FlopUpper), 2);
  ASSERT_EQ(t.carried[0].Size(), 2);
  // Compared as a set because the order of the two entries depends on their scores, which this
  // test does not fix; the order inside each group still counts.
  std::set<std::vector<int>> groups;
  for (int j = 0; j < 2; ++j) groups.insert(GroupIds(t.carried[0][j].f, kTop, kFlop));
  EXPECT_EQ(groups, (std::set<std::vector<int>>{{1, 2}, {3, 2}}));
  // A stage whose count is 0 left the carried formulas without that group.
  EXPECT_TRUE(GroupIds(t.carried[0][0].f, kTop, kAbs).empty());
}

TEST_F(MultiLayerTest, FinalInputSetTakesTheTenBestOverAllParents) {
  MultiLayerStages t;
  t.parent_count = 4;
  // The numbers 1 to 12 are spread over four parents, with each row ascending. Merged correctly
  // they must come back as 1, 2, 3 and so on, and no parent may be taken as a block.
  const double scores[4][4] = {{5, 9, 12}, {1, 3}, {7, 8, 10, 11}, {2, 4, 6}};
  const int counts[4] = {3, 2, 4, 3};
  for (int p = 0; p < 4; ++p)
    for (int j = 0; j < counts[p]; ++j) {
      MultiLayerEntry e;
      // The parent's number serves as colorant id and so marks where an entry came from. Score 1
      // lies in row 1, so the first merged entry must carry id 1.
      e.f.Append(p, kBase, kAbs, j);
      e.score = scores[p][j];
      t.carried[p].Offer(e);
    }
  std::vector<MultiLayerEntry> set = GatherFinalInputSet(t);
  ASSERT_EQ(set.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(set[i].score, static_cast<double>(i + 1)) << i;
  EXPECT_EQ(set[0].f.slots.Ids[0], 1) << "entries move whole";

  MultiLayerStages three;
  three.parent_count = 2;
  // Offered as 4 and then 2, with 3 from the other parent. A set smaller than the final stage
  // could take is returned as it is, sorted, with no filler entries.
  for (double s : {4.0, 2.0}) three.carried[0].Offer(MultiLayerEntry{MultiLayerFormula{}, s, -1});
  three.carried[1].Offer(MultiLayerEntry{MultiLayerFormula{}, 3.0, -1});
  set = GatherFinalInputSet(three);
  ASSERT_EQ(set.size(), 3u);
  EXPECT_EQ(set[0].score, 2.0);
  EXPECT_EQ(set[2].score, 4.0);
}

TEST(MultiLayerPoolTest, ExchangeSortKeepsTheOrderOfEqualScores) {
  MultiLayerPool pool(3);
  // Tags 0 and 1 score 2.0 and tag 2 scores 1.0. Bringing tag 2 to the front swaps it with tag 0,
  // which lands at the end, so equal scores do not stay in the order they were offered. Results
  // depend on this order, and a stable sort would change them.
  for (int tag = 0; tag < 3; ++tag) pool.Offer(MultiLayerEntry{MultiLayerFormula{}, tag == 2 ? 1.0 : 2.0, tag});
  ASSERT_EQ(pool.Size(), 3);
  EXPECT_EQ(pool[0].tag, 2);
  EXPECT_EQ(pool[1].tag, 1) << "the exchange sort's order for equal scores";
  EXPECT_EQ(pool[2].tag, 0);
  pool.Offer(MultiLayerEntry{MultiLayerFormula{}, 2.0, 3});
  EXPECT_EQ(pool[2].tag, 0) << "an equal score does not replace the last";
  // The pool is full, so 1.5 pushes out the last entry, tag 0, and then moves ahead of tag 1.
  pool.Offer(MultiLayerEntry{MultiLayerFormula{}, 1.5, 4});
  EXPECT_EQ(pool[1].tag, 4);
  EXPECT_EQ(pool[2].tag, 1);
}

TEST_F(MultiLayerTest, StagesGiveTheSameFormulasOnAnyThreadCountAndAgain) {
  Select(kBase, kAbs, 1, {1, 2, 3});
  Select(kBase, kMet, 1, {0, 1});
  Select(kTop, kAbs, 1, {2, 3});
  MakeTarget(Known());
  auto run_all = [](int threads, MultiLayerStages& t) {
    FormulationPool pool(threads);
    MultiLayerRun run = PrepareMultiLayerRun(0);
    // The run keeps a plain pointer to a pool that lives in this lambda, so the run and its stages
    // must be finished before the lambda returns.
    run.job.pool = &pool;
    for (int s = 0; s < 10; ++s) EXPECT_TRUE(RunMultiLayerStage(run, t, s));
    return GatherFinalInputSet(t);
  };
  auto t = std::make_unique<MultiLayerStages>();
  const std::vector<MultiLayerEntry> one = run_all(1, *t);
  // Starting again on a used work area shows that the stages clear what an earlier run left there;
  // leftover entries would turn up in the second result.
  const std::vector<MultiLayerEntry> again = run_all(4, *t);  // the same work area, reused
  ASSERT_EQ(one.size(), again.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    // Scores are compared exactly and amounts byte by byte, without a tolerance. Even a different
    // order of summing floating-point values between threads would show up here.
    EXPECT_EQ(one[i].score, again[i].score) << i;
    const core::SlotFormula &x = one[i].f.slots, &y = again[i].f.slots;
    EXPECT_EQ(std::memcmp(x.Ids, y.Ids, sizeof x.Ids), 0) << i;
    EXPECT_EQ(std::memcmp(x.Layers, y.Layers, sizeof x.Layers), 0) << i;
    EXPECT_EQ(std::memcmp(x.Classes, y.Classes, sizeof x.Classes), 0) << i;
    EXPECT_EQ(std::memcmp(x.Amounts, y.Amounts, sizeof x.Amounts), 0) << i;
  }
}

TEST_F(MultiLayerTest, AppearanceTermsStayOutOfTheBaseAbsorptionStageOnly) {
  MakeSmallJob();
  // Measured image bands that no prediction matches, so the image term is large.
  core::WorkRecord& w = core::WorkTable[0];
  for (auto& angle : w.ImageStats.Rows)
    for (auto& row : angle)
      for (float& v : row) v = 40.0f;
  // Returns three scores of base absorption followed by two of the first parent's metallic
  // entries, so indices 0 to 2 and 3 to 4 can be compared separately. It uses EXPECT because a
  // gtest ASSERT cannot be used in a function that returns a value.
  auto scores = [](int texture_kind) {
    core::TextureKind = texture_kind;
    const MultiLayerRun run = PrepareMultiLayerRun(0);
    auto t = std::make_unique<MultiLayerStages>();
    std::vector<double> out;
    EXPECT_TRUE(RunMultiLayerStage(run, *t, 0));
    for (const MultiLayerEntry& e : t->base_absorption) out.push_back(e.score);
    EXPECT_EQ(core::TextureKind, texture_kind);
    // The lead stage has to run first, as the metallic stage completes the lead sets it leaves
    // behind.
    EXPECT_TRUE(RunMultiLayerStage(run, *t, 1) && RunMultiLayerStage(run, *t, 2));
    for (const MultiLayerEntry& e : t->metallic[0]) out.push_back(e.score);
    return out;
  };
  const std::vector<double> off = scores(0), on = scores(1);
  ASSERT_EQ(off.size(), 3u + 2u);
  ASSERT_EQ(on.size(), off.size());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(on[i], off[i]) << "base absorption entry " << i;
  // From the metallic lead stage on the image term enters the scores (and the optimiser's).
  for (int i = 3; i < 5; ++i) EXPECT_NE(on[i], off[i]) << "base metallic entry " << i - 3;
}

TEST_F(MultiLayerTest, AStopInTheBaseAbsorptionStageRestoresTheTextureKind) {
  MakeSmallJob();
  core::TextureKind = 2;
  std::stop_source stop;
  // The stop is requested before the stage begins, so the outcome does not depend on timing: the
  // stage returns false without one evaluation and must still put the texture kind back on that
  // early way out.
  stop.request_stop();
  MultiLayerRun run = PrepareMultiLayerRun(0);
  run.job.stop = stop.get_token();
  MultiLayerStages t;
  EXPECT_FALSE(RunMultiLayerStage(run, t, 0));
  EXPECT_EQ(core::TextureKind, 2);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
}

// ---- The thread from its start to its end.

TEST_F(MultiLayerTest, TheThreadRanksTheTargetsOwnFormulaFirst) {
  MakeSmallJob();
  core::TextureKind = 2;  // no image or texture data: the appearance terms stay out
  // A byte copy of the whole work record, so a change to a field that no check names is noticed as
  // well.
  const std::vector<unsigned char> before = WorkBytes(0);
  // Called directly on the test's own thread. A default-made stop token has no stop source behind
  // it, so this run can never be asked to stop.
  FormulateMultiLayerThread(std::stop_token{}, 1);

  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(b.CalcStage.load(), 11);
  EXPECT_EQ(core::TextureKind, 2);
  EXPECT_EQ(WorkBytes(0), before) << "the work is unchanged";
  // Twelve carried formulas, ten of them final candidates; the database check is off.
  EXPECT_EQ(Done(core::FinalMatch), 10);
  EXPECT_EQ(Done(core::DatabaseCheck), 0);
  // 3 base absorption, 6 metallic, 6 flop control and 12 top absorption evaluations, then 10 in
  // the final match: 37.
  EXPECT_EQ(b.calculationsDone.load(), 3 + 6 + 6 + 12 + 10);
  ASSERT_EQ(CandidateRows(), 10);
  for (int r = 1; r < 10; ++r)
    EXPECT_LE(core::OutputTable[r - 1].ImageValues[1], core::OutputTable[r].ImageValues[1]) << "row " << r;
  const core::OutputRecord& best = core::OutputTable[0];
  const KnownSlots known = Known();
  // Runs over all slots, beyond the four in use, so a stray colorant left in an unused slot fails
  // the test too.
  for (int k = 0; k < core::kSlotCount; ++k) {
    EXPECT_EQ(best.Slots.Ids[k], known.s.Ids[k]) << "slot " << k;
    EXPECT_EQ(best.Slots.Layers[k], known.s.Layers[k]) << "slot " << k;
    EXPECT_EQ(best.Slots.Classes[k], known.s.Classes[k]) << "slot " << k;
  }
  // The amounts come from an optimiser and need not equal the known ones exactly, so the match is
  // judged by a small colour difference.
  EXPECT_LT(WorstDeltaE(0), 0.5);
}

TEST_F(MultiLayerTest, TheFinalStageTakesEveryScoredEntryUpToTen) {
  // One metallic: one lead set, one formula per parent and nothing added after it.
  Select(kBase, kAbs, 1, {1, 2, 3});
  // With a single metallic each of the three parents yields one formula, so three entries reach
  // the final stage. That is below its ten, and no empty rows may be added to fill up.
  Select(kBase, kMet, 1, {0});
  MakeTarget(Known());
  FormulateMultiLayerThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(Done(core::MetallicLower), 3);
  EXPECT_EQ(Done(core::FinalMatch), 3);
  EXPECT_EQ(CandidateRows(), 3);
}

TEST_F(MultiLayerTest, AJobWhoseCountsDoNotFitIsRefused) {
  MakeSmallJob();
  // Together with 1 to 3 from the small job this selects seven colorants for a count of seven.
  // There are enough to choose from, so it is the limit of six that refuses the job.
  Select(kBase, kAbs, 7, {4, 5, 6, 7});
  FormulateMultiLayerThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcFailed);
  EXPECT_NE(CalcRefusalReason(), "");
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
  // The reason can still be read after the run has returned, so it is cleared here before another
  // test looks at it.
  ClearCalcRefusal();
}

TEST_F(MultiLayerTest, AStopHalfWayLeavesTheWorkAsItWas) {
  MakeSmallJob();
  core::TextureKind = 2;
  const std::vector<unsigned char> before = WorkBytes(0);
  ASSERT_TRUE(StartCalcWorker([](std::stop_token stop) { FormulateMultiLayerThread(stop, 2); }));
  // Waits until the base stages are behind the run, then stops it.
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  while (b.calculationsDone.load() < 10 && CalcWorkerRunning()) std::this_thread::yield();
  // Ten evaluations mean that the 3 + 6 of the base absorption and metallic stages are over. The
  // wait above also ends when the worker is no longer running, so a run that ends early fails a
  // check instead of hanging the test.
  StopCalcWorker();
  // The checks below read tables that the worker writes, so they must come after this wait.
  WaitCalcWorker();
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcStopped);
  EXPECT_LT(b.CalcStage.load(), 10) << "stopped among the combination stages";
  // 27 is the number of evaluations of the complete combination stages, so a smaller count shows
  // that the run was cut short before the final match.
  EXPECT_LT(b.calculationsDone.load(), 3 + 6 + 6 + 12);
  EXPECT_EQ(core::TextureKind, 2);
  EXPECT_EQ(WorkBytes(0), before);
  EXPECT_EQ(core::OutputTable[0].Slots.Ids[0], -1) << "no candidate written";
}

}  // namespace
}  // namespace calc::testing
