// The shared three-coat stages on their own: lead sets, completed combinations, the
// representatives and the base cap, and the stages run with a recording form in place of
// the optimiser and the optics, so what each stage builds and keeps can be read directly.

#include "calc/three_coat_stages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "calc/tests/two_coat_fixture.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"

namespace calc {
namespace {

// Short names for the four colorant kinds. A kind is the first index of ids, amounts and the
// recording form's levels, and with the layer it picks a selection slot as layer * 4 + kind.
constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;

// Keeps the ids in the order given, which matters because the expected combinations below follow
// list order. It relies on a fresh ColorantLists starting with both counts at zero.
ColorantLists ListsOf(std::initializer_list<int> may, std::initializer_list<int> must = {}) {
  ColorantLists l;
  for (int id : may) l.may[l.may_count++] = id;
  for (int id : must) l.must[l.must_count++] = id;
  return l;
}

using Sets = std::vector<std::vector<int>>;

// Colorant ids 10, 11, ... stand for c1, c2, ...
ColorantLists MayUse(int v, int must = 0) {
  // May-use ids start at 10 and must-use ids at 50, so an expected set shows at once which list a
  // colorant came from.
  ColorantLists l;
  for (int i = 0; i < v; ++i) l.may[l.may_count++] = 10 + i;
  for (int i = 0; i < must; ++i) l.must[l.must_count++] = 50 + i;
  return l;
}

// The lead sets expected when the first q may-use colorants lead alone: q = 3 gives {10}, {11},
// {12}, and q = 0 gives no set.
Sets Singles(int q) {
  Sets s;
  for (int i = 0; i < q; ++i) s.push_back({10 + i});
  return s;
}

// One row of the lead table: v may-use and must must-use colorants with k per formula, then the
// sets the plan should hold and whether a trial has to find the leads instead.
struct LeadCase {
  int v, must, k;
  Sets sets;
  bool evaluate;
};

// Many may-use rows follow v - k + 1 leads, such as 4 - 2 + 1 = 3, and a result above four turns
// into a trial. The rows 1/2, 4/4, 5/4 and 6/5 (v/k) do not fit that formula, so the table itself
// is the rule and cannot be replaced by the formula here.
TEST(ThreeCoatLeadSets, FollowTheTableForEveryCount) {
  const LeadCase cases[] = {
      {3, 0, 0, {}, false},      // the kind is not used
      {0, 1, 2, {{50}}, false},  // must-use colorants form the one set
      {2, 3, 3, {{50, 51, 52}}, false},
      {0, 5, 5, {{50, 51, 52, 53, 54}}, false},  // more than three must-use: still the one set
      {1, 0, 2, Singles(1), false},
      {2, 0, 1, Singles(2), false},
      {2, 0, 2, Singles(1), false},
      {2, 0, 3, {}, false},
      {3, 0, 1, Singles(3), false},
      {3, 0, 3, Singles(1), false},
      {3, 0, 4, {}, false},
      {4, 0, 1, Singles(4), false},
      {4, 0, 2, Singles(3), false},
      {4, 0, 3, Singles(2), false},
      {4, 0, 4, {}, false},
      {5, 0, 2, Singles(4), false},
      {5, 0, 3, Singles(3), false},
      {5, 0, 4, {}, false},
      {6, 0, 3, Singles(4), false},
      {6, 0, 5, Singles(4), false},
      {5, 0, 1, {}, true},  // more leads possible than four: a trial
      {6, 0, 2, {}, true},
      {7, 0, 3, {}, true},
      {0, 0, 1, {}, true},  // nothing selected: a trial over no colorant
  };
  for (const LeadCase& c : cases) {
    const LeadSetPlan plan = PlanLeadSets(MayUse(c.v, c.must), c.k);
    // The comparison covers the order of the sets as well as their content. In the trial rows the
    // sets must be empty, since the leads are not known before the trial.
    EXPECT_EQ(plan.sets, c.sets) << "v " << c.v << " must " << c.must << " k " << c.k;
    EXPECT_EQ(plan.evaluate, c.evaluate) << "v " << c.v << " must " << c.must << " k " << c.k;
  }
}

// A pair could be reached from either of its colorants. Each set therefore skips the leads of the
// sets before it: {10, 11} is built behind 10 and is not built again as {11, 10} behind 11.
TEST(ThreeCoatLeadSets, CompleteEachCombinationBehindExactlyOneLead) {
  // Four may-use colorants, two per formula: leads c1, c2, c3 and the six pairs once each.
  const ColorantLists four = MayUse(4);
  const Sets leads = PlanLeadSets(four, 2).sets;
  Sets all;
  // Going through the sets in order and appending without removing duplicates means a pair built
  // twice would show up in the comparison.
  for (int j = 0; j < static_cast<int>(leads.size()); ++j)
    for (const auto& ids : CompletedCombinations(four, 2, leads, j)) all.push_back(ids);
  EXPECT_EQ(all, (Sets{{10, 11}, {10, 12}, {10, 13}, {11, 12}, {11, 13}, {12, 13}}));

  // Seven may-use colorants with four leads of a trial: set j takes no lead of sets 0..j.
  const ColorantLists seven = MayUse(7);
  // The leads stand in an arbitrary order here, not by id, so the exclusion has to go by position
  // in this list. For set 2 the leads 13, 10 and 16 are out, which leaves 11, 12, 14 and 15 as
  // partners.
  const Sets tried = {{13}, {10}, {16}, {11}};
  // Set 0 excludes nothing but its own lead, so the later leads 10, 11 and 16 still appear as
  // partners.
  EXPECT_EQ(CompletedCombinations(seven, 2, tried, 0),
            (Sets{{13, 10}, {13, 11}, {13, 12}, {13, 14}, {13, 15}, {13, 16}}));
  EXPECT_EQ(CompletedCombinations(seven, 2, tried, 2), (Sets{{16, 11}, {16, 12}, {16, 14}, {16, 15}}));
  EXPECT_EQ(CompletedCombinations(seven, 2, tried, 3), (Sets{{11, 12}, {11, 14}, {11, 15}}));

  // One must-use colorant, two per formula: combined with every may-use one in turn.
  const ColorantLists one_must = ListsOf({20, 21, 22}, {5});
  EXPECT_EQ(CompletedCombinations(one_must, 2, PlanLeadSets(one_must, 2).sets, 0), (Sets{{5, 20}, {5, 21}, {5, 22}}));
  // Two must-use colorants, three per formula: one set with both, then each may-use one.
  const ColorantLists two_must = ListsOf({20, 21}, {5, 7});
  EXPECT_EQ(CompletedCombinations(two_must, 3, PlanLeadSets(two_must, 3).sets, 0), (Sets{{5, 7, 20}, {5, 7, 21}}));
  // A lead that leaves too few colorants gives nothing.
  EXPECT_TRUE(CompletedCombinations(MayUse(2), 3, Singles(1), 0).empty());
}

// Work 0 as a clean three-coat job over the whole id range, with the marked colorants set.
class ThreeCoatJobTest : public ::testing::Test {
 protected:
  // Saves the global tables before overwriting them, because they are shared by the tests of the
  // process. The counts of 100 bring the ids used in these tests into range, and the zeroed ratios
  // let the factors come out as 1 until a test sets a ratio.
  void SetUp() override {
    core::ClearWorkSlot(0);
    core::CurrentWork = 0;
    core::WorkTable[0].CoatType = 4;
    // The comma operator finishes the save before the overwrite, so both can share one statement.
    for (int k = 0; k < 4; ++k) saved_counts_[k] = core::ColorantCount[k], core::ColorantCount[k] = 100;
    saved_marks_[0] = core::StdBlackIndex, saved_marks_[1] = core::StdMetallicIndex,
    saved_marks_[2] = core::StdTiO2Index;
    std::memcpy(saved_ratio_, core::ContentsRatioTable, sizeof saved_ratio_);
    core::StdBlackIndex = 0, core::StdMetallicIndex = 3, core::StdTiO2Index = 0;
    std::memset(core::ContentsRatioTable, 0, sizeof core::ContentsRatioTable);
    core::ClearCalcProgress();
  }
  // Undoes SetUp from the saved copies. TextureKind is set to 0 rather than restored, as SetUp
  // takes no copy of it.
  void TearDown() override {
    for (int k = 0; k < 4; ++k) core::ColorantCount[k] = saved_counts_[k];
    core::StdBlackIndex = saved_marks_[0], core::StdMetallicIndex = saved_marks_[1],
    core::StdTiO2Index = saved_marks_[2];
    std::memcpy(core::ContentsRatioTable, saved_ratio_, sizeof saved_ratio_);
    core::ClearWorkSlot(0);
    core::ClearCalcProgress();
    core::TextureKind = 0;
  }
  // Per-formula count and selection of a kind and layer of work 0.
  static void Select(int kind, int layer, int count, std::initializer_list<int> ids, int state = 1) {
    // State 1 marks a may-use and state 2 a must-use colorant; layer 0 is the base and layer 1 the
    // top. A second call for the same kind and layer replaces the count but adds to the marks, so
    // a test can build a mixed selection or switch a kind off with count 0 while its marks stay.
    core::WorkRecord& w = core::WorkTable[0];
    w.ColorantCounts[layer * 4 + kind] = count;
    for (int id : ids) w.SelectionStates[layer * 4 + kind][id] = state;
  }

 private:
  std::int32_t saved_counts_[4] = {};
  std::int32_t saved_marks_[3] = {};
  // The save and the restore copy as many bytes as this array has, so its shape has to match the
  // contents ratio table.
  double saved_ratio_[4][100] = {};
};

// A top-layer selection with the representative expected from the grouped thread and from the
// variant thread. An empty representative stands for no choice.
struct RepresentativeCase {
  std::string name;
  int metallics, pearls;
  std::vector<int> may_metallic, must_metallic, may_pearl, must_pearl;
  EffectRepresentative grouped, variant;
};

// The two forms differ where no effect colorant is called for or the standard one is not selected.
// With {1, 4} as may-use, the grouped form falls back to 1 while the variant goes without.
// Must-use colorants come before may-use ones, the standard metallic is preferred within its
// group, and a pearl in the formula outranks the metallics.
TEST_F(ThreeCoatJobTest, RepresentativeByTheTopLayersEffectCounts) {
  // The standard metallic is colorant 3.
  const RepresentativeCase cases[] = {
      {"NoEffect", 0, 0, {1, 3}, {}, {}, {}, {kMet, 3}, {}},
      {"StandardAmongMustUse", 2, 0, {}, {1, 3}, {}, {}, {kMet, 3}, {kMet, 3}},
      {"FirstMustUse", 2, 0, {3}, {2, 5}, {}, {}, {kMet, 2}, {kMet, 2}},
      {"StandardMayUse", 1, 0, {1, 3}, {}, {}, {}, {kMet, 3}, {kMet, 3}},
      {"StandardNotMayUse", 1, 0, {1, 4}, {}, {}, {}, {kMet, 1}, {}},
      {"NothingSelected", 1, 0, {}, {}, {}, {}, {}, {}},
      {"MustUsePearl", 1, 1, {3}, {}, {2, 4}, {6}, {kPearl, 6}, {kPearl, 6}},
  };
  const double target[3] = {50.0, 0.0, 0.0};
  for (const RepresentativeCase& c : cases) {
    // Marks add up over Select calls, so without this clear a case would also see the colorants of
    // the cases before it.
    core::ClearWorkSlot(0);
    // The empty lists set the counts alone, so the case with nothing selected still asks for one
    // metallic per formula.
    Select(kMet, 1, c.metallics, {});
    Select(kPearl, 1, c.pearls, {});
    for (int id : c.may_metallic) Select(kMet, 1, c.metallics, {id}, 1);
    for (int id : c.must_metallic) Select(kMet, 1, c.metallics, {id}, 2);
    for (int id : c.may_pearl) Select(kPearl, 1, c.pearls, {id}, 1);
    for (int id : c.must_pearl) Select(kPearl, 1, c.pearls, {id}, 2);
    for (bool grouped : {true, false}) {
      const EffectRepresentative r = ChooseEffectRepresentative(0, target, grouped);
      const EffectRepresentative& want = grouped ? c.grouped : c.variant;
      EXPECT_EQ(r.kind, want.kind) << c.name << (grouped ? " grouped" : " variant");
      EXPECT_EQ(r.id, want.id) << c.name << (grouped ? " grouped" : " variant");
    }
  }
}

TEST_F(ThreeCoatJobTest, RepresentativePearlIsTheNearestInHueWithTheLowerIdOnATie) {
  // Pearls 2 and 5 share one reference curve (second level, second geometry) of the
  // target's hue; pearl 1, of a lower id, is blue over black and of the target's hue over
  // white, which must not count: a pearl is compared by its panel over black.
  auto& spectra = core::EffectTables[1].LevelSpectraB;
  auto& over_white = core::EffectTables[1].LevelSpectraW;
  // The reference tables are global, so the curves changed below are copied first and put back at
  // the end of the test.
  const core::AngleSpectra saved[3] = {spectra[1][1], spectra[2][1], spectra[5][1]};
  const core::Spectrum31 saved_white = over_white[1][1][1];
  // One curve climbs from 0.1 to 0.7 over the 31 bands and the other falls from 0.7 to 0.1, which
  // puts their hues far apart. Pearls 2 and 5 get identical values, so their distances to the
  // target tie exactly.
  for (int b = 0; b < 31; ++b) {
    spectra[2][1][1][b] = spectra[5][1][1][b] = over_white[1][1][1][b] = 0.1 + 0.02 * b;
    spectra[1][1][1][b] = 0.7 - 0.02 * b;
  }
  testing::ResetFormulationConditions();  // the instrument and illuminant of the colour values
  double target[3];
  LabOf(spectra[2][1][1], target);
  target[0] += 10.0;  // lightness does not count
  double blue[3];
  LabOf(spectra[1][1][1], blue);
  // Guards the setup: if the two curves were close in a and b, pearl 1 could be rejected or chosen
  // by chance and the result would prove nothing.
  ASSERT_GT(std::hypot(blue[1] - target[1], blue[2] - target[2]), 10.0) << target[1] << " " << blue[1];
  // Select only marks the ids, so listing 5 first leaves no trace in the work record and cannot
  // settle the tie between 2 and 5.
  Select(kPearl, 1, 1, {5, 1, 2});
  for (bool grouped : {true, false}) {
    const EffectRepresentative r = ChooseEffectRepresentative(0, target, grouped);
    EXPECT_EQ(r.kind, kPearl);
    EXPECT_EQ(r.id, 2);
  }
  spectra[1][1] = saved[0], spectra[2][1] = saved[1], spectra[5][1] = saved[2];
  over_white[1][1][1] = saved_white;
}

// With nothing selected the answer is -1. Among may-use colorants the lowest id wins, 4 before 6,
// until a must-use one takes precedence even with a higher id.
TEST_F(ThreeCoatJobTest, TopFlopRepresentativeAndFactors) {
  EXPECT_EQ(TopFlopRepresentative(0), -1);
  Select(kFlop, 1, 1, {4, 6});
  EXPECT_EQ(TopFlopRepresentative(0), 4);
  Select(kFlop, 1, 1, {7}, 2);
  EXPECT_EQ(TopFlopRepresentative(0), 7) << "a must-use colorant first";
  Select(kFlop, 0, 1, {1}, 2);
  EXPECT_EQ(TopFlopRepresentative(0), 7) << "the base layer's selection is not read";

  EXPECT_EQ(BaseLayerFactor(), 1.0) << "no contents ratio: factor 1";
  // Ratios are percentages of the marked colorants, black 0 and metallic 3, so 80 becomes a factor
  // of 0.8 and 50 a factor of 0.5.
  core::ContentsRatioTable[kAbs][0] = 80.0;
  core::ContentsRatioTable[kMet][3] = 50.0;
  EXPECT_EQ(BaseLayerFactor(), 0.8);
  EXPECT_EQ(EffectFactor(), 0.5);
  // The ratios 80 and 50 stay in the table, so a factor of 1 here can only come from testing the
  // index before reading the table.
  core::StdBlackIndex = -1, core::StdMetallicIndex = -1;
  EXPECT_EQ(BaseLayerFactor(), 1.0) << "no marked colorant: factor 1, never colorant 0's";
  EXPECT_EQ(EffectFactor(), 1.0);
}

// The cap compares the base absorption amounts plus the white with the total. 140 against 100
// scales each by 100/140, so 20 becomes about 14.29; 90 stays as it is. With a factor of 0.5 the
// limit is 50, and the same 90 is scaled by 50/90.
TEST(ThreeCoatBaseCap, ScalesTheBaseLayerAboveItsTotalOnly) {
  FormulationJob job;
  ThreeCoatRun run;
  run.job = &job;
  run.total = 100.0;
  run.base_absorption = 2;
  // Builds a base layer of two absorption colorants and the white, which sits at flop-control
  // position 0, plus a metallic that the cap must leave alone.
  auto base = [](double a, double b, double white) {
    ClassListFormula f;
    f.ids[kAbs][0] = 1, f.amounts[kAbs][0] = a;
    f.ids[kAbs][1] = 2, f.amounts[kAbs][1] = b;
    f.ids[kFlop][0] = 0, f.amounts[kFlop][0] = white;
    f.ids[kMet][0] = 3, f.amounts[kMet][0] = 7.0;  // the representative
    return f;
  };
  ClassListFormula f = base(20.0, 15.0, 105.0);  // 140
  ApplyBaseCap(run, f);
  EXPECT_NEAR(f.amounts[kAbs][0] + f.amounts[kAbs][1] + f.amounts[kFlop][0], 100.0, 1e-12);
  EXPECT_NEAR(f.amounts[kAbs][0], 20.0 * 100.0 / 140.0, 1e-12);
  EXPECT_EQ(f.amounts[kMet][0], 7.0) << "the representative is not part of the cap";
  f = base(20.0, 15.0, 55.0);  // 90
  ApplyBaseCap(run, f);
  EXPECT_EQ(f.amounts[kFlop][0], 55.0);
  run.base_layer_factor = 0.5;  // the cap is total x the black's factor
  f = base(20.0, 15.0, 55.0);
  ApplyBaseCap(run, f);
  EXPECT_NEAR(f.amounts[kAbs][0] + f.amounts[kAbs][1] + f.amounts[kFlop][0], 50.0, 1e-12);
}

// A form that optimises nothing: it records every formula it is given (with TextureKind
// and CalcStage at that moment), predicts a flat curve whose level follows the formula's
// ids, so scores differ by combination, and sets the top flop-control amount to mark how
// far the optimisations of a stage have come.
class RecordingForm final : public ThreeCoatForm {
 public:
  struct Call {
    ThreeCoatStage stage;
    ClassListFormula f;
    int texture_kind, calc_stage;
  };
  explicit RecordingForm(bool grouped) : grouped_(grouped) {}
  // Mutable because the form's interface is const, while the recording has to grow during the
  // calls.
  mutable std::vector<Call> calls;
  // Scores by colorant: a smaller `level` is a better formula.
  mutable double level[4][100] = {};

  ThreadKind Kind() const override { return grouped_ ? ThreadKind::ThreeCoat : ThreadKind::Variant; }
  int Iterations(ThreeCoatStage) const override { return 1; }
  // With no colour difference here and no appearance terms below, the spectral distance set by the
  // levels is left to rank the formulas.
  bool AddsColourDifference(ThreeCoatStage) const override { return false; }
  bool CarriesTopFlopAmount() const override { return grouped_; }
  // The limit by kept holds the parent count within the entries that exist: from 25 kept the
  // variant takes 10, from 3 it takes 3.
  int ParentsWithoutTopAbsorption(int kept) const override { return std::min(grouped_ ? 1 : 10, kept); }
  // Covers absorption positions 0 to 3, the base layer's places; the top layer's absorption
  // colorants begin at position 4.
  void BaseStartAmounts(const ThreeCoatRun&, ClassListFormula& f) const override {
    for (int p = 0; p < 4; ++p)
      if (f.ids[kAbs][p] != -1) f.amounts[kAbs][p] = 5.0;
  }
  void AfterBaseCap(const ThreeCoatRun&, ClassListFormula&) const override {}
  // Stands in for the optimiser and the optics: it records the input, then fills the prediction
  // from the target and the summed levels, and returns no flop factor.
  void OptimizeAndPredict(const ThreeCoatRun& run, ThreeCoatStage stage, ClassListFormula& f,
                          core::AngleSpectra& prediction, double& flop_factor) const override {
    // The copy is taken before f is changed, so a recorded call holds the start amounts the stage
    // built and not the result.
    calls.push_back({stage, f, core::TextureKind, core::CalcProgressBlock.CalcStage.load()});
    double offset = 0.0;
    for (int k = 0; k < 4; ++k)
      for (int p = 0; p < 15; ++p)
        if (f.ids[k][p] != -1) offset += level[k][f.ids[k][p]];
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) prediction[g][b] = run.job->target[g][b] + offset;
    // Position 1 is the first top flop-control amount, after the white at 0. Where a stage hands
    // this amount on, the next call starts one higher.
    f.amounts[kFlop][1] += 1.0;
    flop_factor = 0.0;
  }
  double AppearanceTerms(const ThreeCoatRun&, const ClassListFormula&) const override { return 0.0; }
  void Show(ThreeCoatStage, const ClassListFormula&) const override {}

  // Returns copies in call order, so tests can check by index which loop of a stage runs outside
  // and which inside.
  std::vector<Call> Of(ThreeCoatStage stage) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.stage == stage) out.push_back(c);
    return out;
  }

 private:
  bool grouped_;
};

// Reads one kind's ids up to the first -1. Starting at 4 gives the top layer's absorption
// colorants, and starting at 1 skips the white among the flop-control ids.
std::vector<int> Ids(const ClassListFormula& f, int kind, int from = 0) {
  std::vector<int> ids;
  for (int p = from; p < 15 && f.ids[kind][p] != -1; ++p) ids.push_back(f.ids[kind][p]);
  return ids;
}

// Adds a flat target and five geometries to the clean job, so the recording form's offsets alone
// decide how the formulas rank.
class ThreeCoatStageFlowTest : public ThreeCoatJobTest {
 protected:
  void SetUp() override {
    ThreeCoatJobTest::SetUp();
    saved_conditions_ = core::MeasureConditions;
    core::MeasureConditions.GeometryCount = 5;
    job_.work = 0;
    job_.geometries = 5;
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) job_.target[g][b] = 0.4;
  }
  // Takes down in the reverse order of SetUp, the derived part before the base part.
  void TearDown() override {
    core::MeasureConditions = saved_conditions_;
    ThreeCoatJobTest::TearDown();
  }
  // Call this after the Select calls. A test that changes a selection later prepares a new run for
  // it.
  ThreeCoatRun Run(bool grouped) { return PrepareThreeCoatRun(job_, grouped); }
  // `parents` parent formulas in the top pool, absorption colorant 1 and the white, each
  // with its own score.
  static void Parents(ThreeCoatPools& pools, int parents, double absorption = 60.0) {
    for (int x = 0; x < parents; ++x) {
      ThreeCoatEntry e;
      e.f.ids[kAbs][0] = 1 + x, e.f.amounts[kAbs][0] = absorption;
      e.f.ids[kFlop][0] = 0, e.f.amounts[kFlop][0] = 100.0 - absorption;
      e.score = x;
      pools.top.Offer(e);
    }
    pools.parents = parents;
  }

  FormulationJob job_;
  core::MeasureConditionsRecord saved_conditions_{};
};

// With a top absorption count of 0 the stage copies the base pool and calls no optimiser. The form
// limits only the number of parents; all 25 entries stay in the top pool.
TEST_F(ThreeCoatStageFlowTest, TopLayerWithoutAbsorptionTakesTheBaseFormulasOver) {
  // 25 base formulas kept; the grouped thread goes on with the best alone, the variant
  // with the best ten.
  Select(kAbs, 0, 1, {});
  for (bool grouped : {true, false}) {
    RecordingForm form(grouped);
    ThreeCoatPools pools;
    for (int i = 0; i < 25; ++i) {
      ThreeCoatEntry e;
      e.f.ids[kAbs][0] = i, e.f.amounts[kAbs][0] = 1.0;
      // Entry 24 gets the lowest score, 1, though it is offered last, so it must end up first.
      e.score = 25 - i;
      pools.base.Offer(e);
    }
    const ThreeCoatRun run = Run(grouped);
    ASSERT_TRUE(TopAbsorptionStage(run, form, pools));
    EXPECT_TRUE(form.calls.empty());
    EXPECT_EQ(pools.top.Size(), 25);
    EXPECT_EQ(pools.parents, grouped ? 1 : 10);
    EXPECT_EQ(pools.top[0].f.ids[kAbs][0], 24) << "the best base formula first";
    EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), -1) << "no prediction rewrites the stage";
    EXPECT_EQ(core::CalcProgressBlock.stageCount[core::AbsorptionUpper].done.load(), 0);
  }
}

// The base count is 0, so the base stage leaves its pool empty. The top stage still needs
// something to build on and works from one empty entry, which gives three formulas for three
// colorants instead of none.
TEST_F(ThreeCoatStageFlowTest, EmptyBaseLayerHandsOneEmptyEntryToTheTopStage) {
  Select(kAbs, 1, 1, {4, 5, 6});
  RecordingForm form(true);
  ThreeCoatPools pools;
  const ThreeCoatRun run = Run(true);
  ASSERT_TRUE(BaseAbsorptionStage(run, form, pools));
  EXPECT_EQ(pools.base.Size(), 0);
  ASSERT_TRUE(TopAbsorptionStage(run, form, pools));
  const auto top = form.Of(ThreeCoatStage::TopAbsorption);
  ASSERT_EQ(top.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Ids(top[i].f, kAbs), std::vector<int>{}) << "an empty base layer";
    EXPECT_EQ(Ids(top[i].f, kAbs, 4), std::vector<int>{4 + i});
    EXPECT_EQ(top[i].f.amounts[kAbs][4], 0.1);
    EXPECT_EQ(top[i].f.ids[kFlop][0], 0) << "the white fills the base";
  }
  EXPECT_EQ(top[0].calc_stage, -1) << "-1 until the stage's first prediction";
  // The first call still read -1, so the stage number is written only after a prediction has been
  // made.
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 0);
  EXPECT_EQ(pools.parents, 3);
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::AbsorptionUpper].done.load(), 3);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 3);
}

// The levels make base 3 best, then 2, then 1, the reverse of the order offered. On top, colorant
// 5 has level 0 against 0.005 for 4, so base 3 with top 5 leads the six results.
TEST_F(ThreeCoatStageFlowTest, BaseAndTopStagesKeepTheBestAndCarryTheTopFlopAmountInGroupedForm) {
  Select(kAbs, 0, 1, {1, 2, 3});
  Select(kAbs, 1, 1, {4, 5});
  Select(kFlop, 1, 0, {6});  // a top flop-control representative, though no stage of its own
  Select(kMet, 1, 1, {3});
  for (bool grouped : {true, false}) {
    RecordingForm form(grouped);
    form.level[kAbs][3] = 0.001;  // colorant 3 makes the best base, the last one offered
    form.level[kAbs][2] = 0.01;
    form.level[kAbs][1] = 0.02;
    form.level[kAbs][4] = 0.005;
    ThreeCoatPools pools;
    const ThreeCoatRun run = Run(grouped);
    ASSERT_TRUE(BaseAbsorptionStage(run, form, pools));
    const auto base = form.Of(ThreeCoatStage::BaseAbsorption);
    ASSERT_EQ(base.size(), 3u);
    EXPECT_EQ(base[0].f.ids[kMet][0], 3) << "the representative in the base stage";
    EXPECT_EQ(base[0].f.ids[kFlop][0], 0);
    ASSERT_EQ(pools.base.Size(), 3);
    EXPECT_EQ(pools.base[0].f.ids[kAbs][0], 3);
    EXPECT_EQ(pools.base[1].f.ids[kAbs][0], 2);
    EXPECT_EQ(pools.base[2].f.ids[kAbs][0], 1);
    ASSERT_TRUE(TopAbsorptionStage(run, form, pools));
    const auto top = form.Of(ThreeCoatStage::TopAbsorption);
    ASSERT_EQ(top.size(), 6u) << "two top combinations on three bases";
    // The grouped form's amounts run 0 to 5 because each call adds 1. The base stage's calls added
    // 1 too, yet the first top call starts at 0, so the amount is carried within the stage and not
    // over from the base entries.
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(top[i].f.ids[kAbs][0], pools.base[i % 3].f.ids[kAbs][0]) << "bases inside, combinations outside";
      EXPECT_EQ(top[i].f.ids[kAbs][4], 4 + i / 3);
      EXPECT_EQ(top[i].f.ids[kFlop][1], 6);
      // The grouped form starts each optimisation from the previous one's top flop amount.
      EXPECT_EQ(top[i].f.amounts[kFlop][1], grouped ? i : 0.0) << i;
    }
    EXPECT_EQ(pools.top[0].f.ids[kAbs][0], 3);
    EXPECT_EQ(pools.top[0].f.ids[kAbs][4], 5);
    EXPECT_EQ(pools.parents, 6);
  }
}

// Four metallics taken two at a time give six pairs, and two parents make twelve formulas. Each
// metallic starts at 100 * 0.8 * 0.5 / 2 = 20, so the start amount is shared among the metallics
// of the formula.
TEST_F(ThreeCoatStageFlowTest, MetallicStageBuildsEveryPairOnceWithItsStartAmounts) {
  Select(kMet, 1, 2, {10, 11, 12, 13});
  core::ContentsRatioTable[kMet][3] = 50.0;  // EffectFactor 0.5
  RecordingForm form(false);
  ThreeCoatPools pools;
  Parents(pools, 2);
  const ThreeCoatRun run = Run(false);
  ASSERT_TRUE(MetallicLeadStage(run, form, pools));
  EXPECT_TRUE(form.calls.empty()) << "four colorants, two per formula: the leads need no trial";
  ASSERT_TRUE(MetallicStage(run, form, pools));
  const auto calls = form.Of(ThreeCoatStage::Metallic);
  ASSERT_EQ(calls.size(), 12u);
  const Sets pairs = {{10, 11}, {10, 12}, {10, 13}, {11, 12}, {11, 13}, {12, 13}};
  for (int i = 0; i < 12; ++i) {
    const ClassListFormula& f = calls[i].f;
    EXPECT_EQ(Ids(f, kMet), pairs[i % 6]) << i;
    EXPECT_EQ(f.ids[kAbs][0], 1 + i / 6) << "parent by parent";
    EXPECT_EQ(f.amounts[kMet][0], 100.0 * 0.8 * 0.5 / 2);
    EXPECT_EQ(f.ids[kFlop][0], 0);
    EXPECT_EQ(f.amounts[kFlop][0], 40.0) << "the white takes 100 - the absorption sum of 60";
    EXPECT_EQ(Ids(f, kPearl), std::vector<int>{});
  }
  // Each parent has its own pool, which keeps four of its six formulas.
  EXPECT_EQ(pools.metallic[0].Size(), 4);
  EXPECT_EQ(pools.metallic[1].Size(), 4);
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::MetallicUpper].done.load(), 12);
}

// Five possible leads are more than four, so each is tried on both parents. The levels run from
// 0.04 for colorant 10 down to 0 for 14, so 10 drops out and the others are kept best first.
TEST_F(ThreeCoatStageFlowTest, LeadTrialKeepsTheFourBestPerParent) {
  Select(kMet, 1, 1, {10, 11, 12, 13, 14});
  RecordingForm form(true);
  for (int id = 10; id <= 14; ++id) form.level[kMet][id] = 0.01 * (14 - id);  // 14 best
  ThreeCoatPools pools;
  Parents(pools, 2);
  const ThreeCoatRun run = Run(true);
  // The trial goes colorant by colorant over the parents, while the metallic stage goes parent by
  // parent. The leads are still stored for each parent separately.
  ASSERT_TRUE(MetallicLeadStage(run, form, pools));
  const auto lead = form.Of(ThreeCoatStage::MetallicLead);
  ASSERT_EQ(lead.size(), 10u) << "five colorants on two parents";
  EXPECT_EQ(lead[0].f.ids[kMet][0], 10);
  EXPECT_EQ(lead[1].f.ids[kMet][0], 10) << "parents inside, colorants outside";
  EXPECT_EQ(lead[0].f.amounts[kMet][0], 50.0);
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::MetallicPre].done.load(), 10);
  for (int x = 0; x < 2; ++x) EXPECT_EQ(pools.metallic_leads[x], (Sets{{14}, {13}, {12}, {11}}));
  ASSERT_TRUE(MetallicStage(run, form, pools));
  EXPECT_EQ(form.Of(ThreeCoatStage::Metallic).size(), 8u) << "the four leads alone, one formula each";
}

// Six pearls with one per formula need a trial, which keeps four leads. These meet the single
// metallic result, giving four formulas. The metallic amounts start at 0.6 of their former values:
// 5 becomes 3 and 3 becomes 1.8.
TEST_F(ThreeCoatStageFlowTest, PearlStagesBuildOnTheMetallicResultsUntouched) {
  Select(kPearl, 1, 1, {20, 21, 22, 23, 24, 25});
  RecordingForm form(true);
  ThreeCoatPools pools;
  Parents(pools, 1);
  // Starting from the parent's entry keeps its absorption colorant, white and score, so only the
  // metallics tell this result from the parent.
  ThreeCoatEntry e = pools.top[0];
  e.f.ids[kMet][0] = 10, e.f.amounts[kMet][0] = 5.0;
  e.f.ids[kMet][1] = 11, e.f.amounts[kMet][1] = 3.0;
  pools.metallic[0].Offer(e);
  const ThreeCoatRun run = Run(true);
  ASSERT_TRUE(PearlLeadStage(run, form, pools));
  const auto lead = form.Of(ThreeCoatStage::PearlLead);
  ASSERT_EQ(lead.size(), 6u);
  EXPECT_EQ(Ids(lead[0].f, kMet), std::vector<int>{}) << "the lead trial is on the parent formula";
  EXPECT_EQ(lead[0].f.amounts[kPearl][0], 1.0);
  ASSERT_EQ(pools.metallic[0].Size(), 1);
  EXPECT_EQ(pools.metallic[0][0].f.amounts[kMet][0], 5.0) << "the metallic results are not touched";
  ASSERT_TRUE(PearlStage(run, form, pools));
  const auto pearl = form.Of(ThreeCoatStage::Pearl);
  ASSERT_EQ(pearl.size(), 4u);
  EXPECT_EQ(pearl[0].f.amounts[kMet][0], 3.0);
  EXPECT_NEAR(pearl[0].f.amounts[kMet][1], 1.8, 1e-12);
  EXPECT_EQ(pearl[0].f.amounts[kPearl][0], 1.0);

  // Without pearls the pearl pools are the metallic pools.
  Select(kPearl, 1, 0, {});
  // Prepared anew after the count went to 0. The six pearls are still marked, so it is the count
  // that turns the pearl stages off.
  ThreeCoatRun none = Run(true);
  ThreeCoatPools same;
  Parents(same, 1);
  same.metallic[0].Offer(e);
  ASSERT_TRUE(PearlLeadStage(none, form, same));
  ASSERT_TRUE(PearlStage(none, form, same));
  ASSERT_EQ(same.pearl[0].Size(), 1);
  // The byte comparison also covers unused positions, so the entry has to pass through without any
  // rebuilding.
  EXPECT_EQ(std::memcmp(&same.pearl[0][0].f, &e.f, sizeof e.f), 0);
}

// With two flop-control colorants per formula and 40 as must-use, one place is left for 31, 32 or
// 33. The must-use colorant stands last here, unlike in the completed combinations above, where it
// comes first.
TEST_F(ThreeCoatStageFlowTest, FlopStageTakesMayUseFirstThenMustUseWithItsStartAmounts) {
  Select(kMet, 1, 1, {});
  Select(kPearl, 1, 1, {});
  Select(kFlop, 1, 2, {31, 32, 33});
  Select(kFlop, 1, 2, {40}, 2);
  RecordingForm form(false);
  ThreeCoatPools pools;
  Parents(pools, 2);
  for (int x = 0; x < 2; ++x) {
    ThreeCoatEntry e = pools.top[x];
    e.f.ids[kMet][0] = 10, e.f.amounts[kMet][0] = 10.0;
    e.f.ids[kPearl][0] = 20, e.f.amounts[kPearl][0] = 10.0;
    // The top layer has one pearl per formula, so this second one must not reach the flop stage's
    // formulas.
    e.f.ids[kPearl][1] = 21, e.f.amounts[kPearl][1] = 4.0;  // beyond the top pearl count
    pools.pearl[x].Offer(e);
  }
  const ThreeCoatRun run = Run(false);
  ASSERT_TRUE(FlopStage(run, form, pools));
  const auto calls = form.Of(ThreeCoatStage::Flop);
  ASSERT_EQ(calls.size(), 6u) << "three combinations, each on every entry of both parents";
  // The combination changes every two calls and the parent with every call, so combinations run
  // outside and parents inside.
  for (int i = 0; i < 6; ++i) {
    const ClassListFormula& f = calls[i].f;
    EXPECT_EQ(Ids(f, kFlop, 1), (std::vector<int>{31 + i / 2, 40})) << i;
    EXPECT_EQ(f.ids[kAbs][0], 1 + i % 2);
    EXPECT_NEAR(f.amounts[kFlop][1], 4.05, 1e-12);
    EXPECT_NEAR(f.amounts[kFlop][2], 4.05, 1e-12);
    EXPECT_EQ(Ids(f, kPearl), std::vector<int>{20}) << "pearls beyond the count are left out";
  }
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::FlopUpper].done.load(), 6);

  // Without flop-control colorants the flop pools are the pearl pools.
  Select(kFlop, 1, 0, {});
  // The copy keeps the pearl pools for comparison and brings along the flop pools of the run
  // above, so a size of 1 also shows that the old flop entries are gone.
  ThreeCoatPools same = pools;
  ASSERT_TRUE(FlopStage(Run(false), form, same));
  EXPECT_EQ(same.flop[1].Size(), 1);
  EXPECT_EQ(std::memcmp(&same.flop[1][0].f, &pools.pearl[1][0].f, sizeof pools.pearl[1][0].f), 0);
}

// Parent 0 offers ids 0, 1, 2 with scores 10, 9, 8, so they come out as 2, 1, 0. Parent 1 gives 4,
// 3 by the same rule. Id 5 sits in the third pool and is left out because parents is 2.
TEST_F(ThreeCoatStageFlowTest, FinalInputIsParentByParentInPoolOrder) {
  ThreeCoatPools pools;
  pools.parents = 2;
  int id = 0;
  for (int x = 0; x < 3; ++x)
    for (int j = 0; j < 3 - x; ++j) {
      ThreeCoatEntry e;
      e.f.ids[kAbs][0] = id++;
      e.score = 10.0 - j;  // offered worst first, kept best first
      pools.flop[x].Offer(e);
    }
  std::vector<int> order;
  for (const ClassListFormula& f : ThreeCoatFinalInput(pools)) order.push_back(f.ids[kAbs][0]);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 0, 4, 3})) << "the third pool lies beyond the parents";
}

TEST_F(ThreeCoatStageFlowTest, TextureKindIsOffForTheAbsorptionStagesOnly) {
  Select(kAbs, 0, 1, {1});
  Select(kAbs, 1, 1, {4});
  Select(kMet, 1, 1, {10, 11});
  core::TextureKind = 2;
  RecordingForm form(true);
  ThreeCoatPools pools;
  const ThreeCoatRun run = Run(true);
  {
    // Created after TextureKind is set to 2, and handed to the stages so that they can bring the
    // kind back once the absorption stages are done.
    ScopedTextureKind texture;
    ASSERT_TRUE(RunThreeCoatStages(run, form, texture, pools));
    EXPECT_EQ(core::TextureKind, 2);
  }
  // One base call, one top call and two metallic calls: two metallics with one per formula lead by
  // themselves, so no trial is run.
  ASSERT_EQ(form.calls.size(), 4u);
  EXPECT_EQ(form.calls[0].texture_kind, 0);
  EXPECT_EQ(form.calls[1].texture_kind, 0);
  EXPECT_EQ(form.calls[2].texture_kind, 2);
  EXPECT_EQ(form.calls[2].calc_stage, 2);
  // The stage number reaches 5 although the pearl and flop stages made no call. The two metallic
  // results pass through both stages and form the final input.
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 5);
  EXPECT_EQ(ThreeCoatFinalInput(pools).size(), 2u);
}

}  // namespace
}  // namespace calc
