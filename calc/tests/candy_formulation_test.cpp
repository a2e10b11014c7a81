/*
 * Checks the candy formulation from its parts up to its whole stage sequence: how colorants are
 * combined, which representatives stand in for later stages, which jobs are refused, how formulas
 * are scored, and what each stage hands to the next. The sequence tests swap the optical
 * evaluation for a score made from colorant ids, so the number and order of tries can be worked
 * out by hand. Evaluations are recorded as they start and compared with the progress counters and
 * the formulas left for the final stage. Jobs live in global tables, so selections must be written
 * before the run is prepared.
 */
#include "calc/candy_formulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <stop_token>
#include <utility>
#include <vector>

#include "calc/formulation_pool.h"
#include "calc/tests/formulation_fixture.h"
#include "core/data/flop_target.h"
#include "engine/optics/models/flop_control_factor.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
// The top layer's selection sets follow the four base-layer sets, hence the offset of 4. These
// index selections, not the groups inside a formula.
constexpr int kTopAbs = 4 + kAbs, kTopFlop = 4 + kFlop;

// Keeps the given order, which matters because the enumeration tests expect combinations in list
// order.
ColorantLists Lists(std::vector<int> may, std::vector<int> must = {}) {
  ColorantLists l;
  for (int id : may) l.may[l.may_count++] = id;
  for (int id : must) l.must[l.must_count++] = id;
  return l;
}

// Skips empty entries (-1) and forgets positions, so formulas can be compared by content whatever
// slot a colorant sits in.
std::set<int> IdsOf(const std::int32_t* ids, int n) {
  std::set<int> s;
  for (int k = 0; k < n; ++k)
    if (ids[k] != -1) s.insert(ids[k]);
  return s;
}

// ---- The enumeration rules of the effect and top-layer stages.

struct LeadCase {
  const char* name;
  // Colorants per formula, with must-use ones included in the number.
  int n;
  ColorantLists lists;
  bool by_evaluation;
  std::vector<std::vector<int>> sets;  // when not by evaluation
  std::vector<int> per_set;            // completions of each set
};

// With five may-use colorants and two places, 14 needs no lead set of its own: its pairs are
// formed under 10 to 13, giving 4 + 3 + 2 + 1 = 10 formulas. With must-use 5 and three places, the
// single set {5} is completed by any two of four, so 6 ways. A lead set that already fills the
// formula has itself as its one completion.
TEST(CandyEnumerationTest, LeadSetsAndTheirCompletions) {
  const LeadCase cases[] = {
      {"five may-use, two per formula", 2, Lists({10, 11, 12, 13, 14}), false, {{10}, {11}, {12}, {13}}, {4, 3, 2, 1}},
      {"one must-use, three per formula", 3, Lists({20, 21, 22, 23}, {5}), false, {{5}}, {6}},
      {"two must-use fill the formula", 2, Lists({20, 21}, {5, 7}), false, {{5, 7}}, {1}},
      {"one may-use whatever the count", 2, Lists({30}), false, {{30}}, {0}},
      {"fewer may-use than the count", 3, Lists({30, 31}), false, {}, {}},
      {"seven may-use: chosen by evaluation", 2, Lists({1, 2, 3, 4, 5, 6, 7}), true, {}, {}},
      {"four sets exactly", 1, Lists({1, 2, 3, 4}), false, {{1}, {2}, {3}, {4}}, {1, 1, 1, 1}},
  };
  for (const LeadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LeadSets l = LeadSetsFor(c.n, c.lists);
    EXPECT_EQ(l.by_evaluation, c.by_evaluation);
    // The sets are only known after the lead evaluation has run, so there is nothing more to
    // compare.
    if (c.by_evaluation) continue;
    ASSERT_EQ(l.count, static_cast<int>(c.sets.size()));
    for (int k = 0; k < l.count; ++k) {
      ASSERT_EQ(l.size, static_cast<int>(c.sets[k].size()));
      for (int i = 0; i < l.size; ++i) EXPECT_EQ(l.ids[k][i], c.sets[k][i]);
      const auto completions = CompletionsOf(c.n, c.lists, l, k);
      EXPECT_EQ(static_cast<int>(completions.size()), c.per_set[k]) << "set " << k;
      for (const auto& ids : completions)
        for (int i = 0; i < l.size; ++i) EXPECT_EQ(ids[i], c.sets[k][i]) << "the lead ids come first";
    }
  }
}

// Five colorants give 5 x 4 / 2 = 10 pairs. Each pair is stored smaller id first, so 10+11 and
// 11+10 would count as the same and the failed insert would reveal it.
TEST(CandyEnumerationTest, CompletionsFormEveryPairOnce) {
  const ColorantLists lists = Lists({10, 11, 12, 13, 14});
  const LeadSets l = LeadSetsFor(2, lists);
  std::set<std::pair<int, int>> pairs;
  for (int k = 0; k < l.count; ++k)
    for (const auto& ids : CompletionsOf(2, lists, l, k)) {
      // Two colorants per formula leave the third place empty.
      EXPECT_EQ(ids[2], -1);
      EXPECT_TRUE(pairs.insert({std::min(ids[0], ids[1]), std::max(ids[0], ids[1])}).second)
          << ids[0] << "+" << ids[1] << " formed twice";
    }
  EXPECT_EQ(pairs.size(), 10u);
}

// Seven colorants have 21 pairs. The three that are not leads (2, 4 and 5) could form 3 among
// themselves, which are left out, so 18 remain: 6 + 5 + 4 + 3 over the four leads.
TEST(CandyEnumerationTest, EvaluatedLeadSetsNeverPairTwoOtherColorants) {
  // Seven may-use colorants; the evaluation kept 5, 2, 6 and 0 (list positions), best first.
  const ColorantLists lists = Lists({1, 2, 3, 4, 5, 6, 7});
  LeadSets l;
  l.size = 1;
  l.count = 4;
  // These are the ids at list positions 5, 2, 6 and 0, deliberately out of list order, so the
  // result cannot depend on leads being sorted.
  const int leads[4] = {6, 3, 7, 1};
  for (int k = 0; k < 4; ++k) l.ids[k][0] = leads[k];
  int total = 0;
  for (int k = 0; k < 4; ++k) {
    const auto completions = CompletionsOf(2, lists, l, k);
    EXPECT_EQ(static_cast<int>(completions.size()), 6 - k) << "set " << k;
    total += static_cast<int>(completions.size());
    for (const auto& ids : completions) {
      EXPECT_EQ(ids[0], leads[k]);
      // The loop includes j == k, so a lead is not paired with itself either.
      for (int j = 0; j <= k; ++j) EXPECT_NE(ids[1], leads[j]) << "an earlier lead is not formed again";
    }
  }
  EXPECT_EQ(total, 18);
}

// Must-use 5 takes one of the two places and the may-use colorants take turns in the other.
// Without a must-use colorant, three may-use ones give three pairs; a single one cannot fill two
// places and gives no combination.
TEST(CandyEnumerationTest, BaseFlopCombinationsPutTheMustUseColorantsLast) {
  const auto combos = BaseFlopCombinations(2, Lists({3, 8}, {5}));
  ASSERT_EQ(combos.size(), 2u);
  EXPECT_EQ(combos[0], (std::array<int, 3>{3, 5, -1}));
  EXPECT_EQ(combos[1], (std::array<int, 3>{8, 5, -1}));
  EXPECT_EQ(BaseFlopCombinations(2, Lists({3, 8, 9})).size(), 3u);
  EXPECT_TRUE(BaseFlopCombinations(2, Lists({3})).empty());
}

// An empty combination and no combination differ: the first still lets the top-layer stage run
// once per base formula, the second leaves it nothing to try. The former comes from a count of 0,
// the latter from a count that the colorants cannot fill.
TEST(CandyEnumerationTest, TopLayerChoices) {
  // Absorption: must-use first, one empty combination without a top absorption count.
  const auto one = TopAbsorptionCombinations(1, Lists({2, 4, 6}));
  ASSERT_EQ(one.size(), 3u);
  EXPECT_EQ(one[2], (std::array<int, 2>{6, -1}));
  const auto with_must = TopAbsorptionCombinations(2, Lists({2, 4}, {7}));
  ASSERT_EQ(with_must.size(), 2u);
  EXPECT_EQ(with_must[0], (std::array<int, 2>{7, 2}));
  EXPECT_EQ(TopAbsorptionCombinations(0, Lists({2, 4})), (std::vector<std::array<int, 2>>{{-1, -1}}));
  EXPECT_TRUE(TopAbsorptionCombinations(2, Lists({2})).empty());

  // Flop control: no count means one pass without, whatever is marked may-use.
  EXPECT_EQ(TopFlopChoices(0, Lists({1, 2})), std::vector<int>{-1});
  EXPECT_EQ(TopFlopChoices(1, Lists({1, 2}, {3})), std::vector<int>{3});
  EXPECT_EQ(TopFlopChoices(1, Lists({1, 2})), (std::vector<int>{1, 2}));
  EXPECT_TRUE(TopFlopChoices(1, Lists({})).empty());
}

// ---- The job's set-up.

class CandyTest : public FormulationTest {
 protected:
  // The tests below change the standard indices and the contents ratios, which are global, so
  // their values are kept for TearDown.
  void SetUp() override {
    FormulationTest::SetUp();
    core::WorkTable[0].CoatType = 6;
    saved_metallic_ = core::StdMetallicIndex;
    saved_black_ = core::StdBlackIndex;
    std::memcpy(saved_contents_, core::ContentsRatioTable, sizeof saved_contents_);
  }
  void TearDown() override {
    core::StdMetallicIndex = saved_metallic_;
    core::StdBlackIndex = saved_black_;
    std::memcpy(core::ContentsRatioTable, saved_contents_, sizeof saved_contents_);
    FormulationTest::TearDown();
  }
  // State 1 marks a colorant as may-use, state 2 as must-use.
  static void SelectSet(int set, int per_formula, std::initializer_list<int> ids, int state = 1) {
    Select(set, per_formula, ids, state);
  }
  // A candy formula: a tint and the standard metallic over the white in the base layer,
  // another tint on top.
  static Known KnownCandy() {
    // The base layer sums to 2 + 6 + 92 = 100; the top tint's 3.0 comes on top of that. Entry 4 of
    // the absorption group is the top layer's first place and is not included in counts[kAbs],
    // which stays 1.
    Known k;
    k.f.ids[kAbs][0] = 1, k.f.amounts[kAbs][0] = 2.0;
    k.f.ids[kMet][0] = 0, k.f.amounts[kMet][0] = 6.0;
    k.f.ids[kFlop][0] = 0, k.f.amounts[kFlop][0] = 92.0;
    k.f.ids[kAbs][4] = 2, k.f.amounts[kAbs][4] = 3.0;
    k.f.counts[kAbs] = 1, k.f.counts[kMet] = 1, k.f.counts[kFlop] = 1;
    return k;
  }

 private:
  int saved_metallic_ = -1, saved_black_ = -1;
  double saved_contents_[4][100] = {};
};

// Must-use metallics come before may-use ones, and within the deciding list the standard metallic
// comes before the first id. Without any effect count the standard metallic is taken even if it is
// not marked. A count with nothing marked gives -1 for both id and kind.
TEST_F(CandyTest, TheEffectRepresentativeFollowsTheCounts) {
  const int standard = 2;
  core::StdMetallicIndex = standard;
  struct Case {
    const char* name;
    int n_m, n_p;
    std::vector<int> may_metallic, must_metallic, must_pearl;
    int id, kind;
  };
  const Case cases[] = {
      {"no effect counts: the standard metallic", 0, 0, {1, 3}, {}, {}, standard, kMet},
      {"the standard metallic among may-use ones", 1, 0, {1, standard, 3}, {}, {}, standard, kMet},
      {"the first may-use metallic otherwise", 2, 0, {1, 3}, {}, {}, 1, kMet},
      {"one must-use metallic", 2, 0, {standard}, {4}, {}, 4, kMet},
      {"the standard metallic among must-use ones", 2, 0, {}, {1, standard}, {}, standard, kMet},
      {"the first must-use metallic otherwise", 3, 0, {standard}, {3, 5}, {}, 3, kMet},
      {"no metallic selected", 1, 0, {}, {}, {}, -1, -1},
      {"a must-use pearl replaces the hue choice", 0, 1, {}, {}, {6}, 6, kPearl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing keeps marks of the previous case out of this one; the coat type is written again
    // afterwards.
    ClearJobs();
    core::WorkTable[0].CoatType = 6;
    SelectSet(kMet, c.n_m, {});
    for (int id : c.may_metallic) core::WorkTable[0].SelectionStates[kMet][id] = 1;
    for (int id : c.must_metallic) core::WorkTable[0].SelectionStates[kMet][id] = 2;
    // Pearls are marked in every case, also where their count is 0, so the metallic cases show too
    // that a marked but uncounted pearl is ignored.
    SelectSet(kPearl, c.n_p, {1, 2, 3});
    for (int id : c.must_pearl) core::WorkTable[0].SelectionStates[kPearl][id] = 2;
    const EffectRepresentative r = ChooseEffectRepresentative(0, core::WorkTable[0].TargetSpectra);
    EXPECT_EQ(r.id, c.id);
    EXPECT_EQ(r.kind, c.kind);
  }
  // An unmarked standard metallic is no representative, never colorant 0.
  ClearJobs();
  core::StdMetallicIndex = -1;
  EXPECT_EQ(ChooseEffectRepresentative(0, core::WorkTable[0].TargetSpectra).kind, -1);
}

// Only the hue over black decides. Pearl 3 and its copy 6 both match the target exactly, and the
// tie goes to the smaller id.
TEST_F(CandyTest, ThePearlRepresentativeIsTheClosestInHueAndTheFirstOfEqualOnes) {
  // The target is pearl 3's reference colour, its panel over black; pearl 6 is given the same
  // reference. Pearl 1's panel over white is the target too, and must not count.
  auto& over_black = core::EpLevelSpectraB;
  auto& over_white = core::EpLevelSpectraW;
  // Both entries are saved by value before being overwritten, because the table is shared with the
  // other tests.
  const core::AngleSpectra saved = over_black[6][1], saved_white = over_white[1][1];
  over_black[6][1] = over_black[3][1];
  over_white[1][1] = over_black[3][1];
  // A copy, so putting the table entries back below cannot change the target.
  const core::AngleSpectra target = over_black[3][1];
  SelectSet(kPearl, 1, {1, 6, 3, 5});
  EffectRepresentative r = ChooseEffectRepresentative(0, target);
  // Restored before the second choice, which needs pearl 6 with its own colour again.
  over_black[6][1] = saved;
  over_white[1][1] = saved_white;
  EXPECT_EQ(r.kind, kPearl);
  EXPECT_EQ(r.id, 3) << "the closest over black; of equal hue differences the smaller id";
  // Without the twin, pearl 5's own colour as the target makes pearl 5 the choice.
  r = ChooseEffectRepresentative(0, over_black[5][1]);
  EXPECT_EQ(r.id, 5);
}

TEST_F(CandyTest, TheBaseFlopRepresentativeIsTheFirstMustUseThenMayUseColorant) {
  // -1 means that no flop-control colorant is selected, so it cannot be mistaken for colorant 0.
  EXPECT_EQ(ChooseBaseFlopRepresentative(0), -1);
  SelectSet(kFlop, 1, {2, 4});
  EXPECT_EQ(ChooseBaseFlopRepresentative(0), 2);
  SelectSet(kFlop, 1, {5}, 2);
  EXPECT_EQ(ChooseBaseFlopRepresentative(0), 5);
  SelectSet(kTopFlop, 1, {0}, 2);
  EXPECT_EQ(ChooseBaseFlopRepresentative(0), 5) << "the top layer's selection is not the base's";
}

// An empty string means that the job fits. The refused counts lie one above what the layout holds
// (4 and 2 absorption, 2 and 1 flop-control colorants for base and top, 3 metallics) or below 0.
// More must-use colorants than the count are refused too, such as two for one place or one for a
// count of 0.
TEST_F(CandyTest, JobsBeyondTheLayoutAreRefused) {
  EXPECT_EQ(CandyJobProblem(0), "");
  struct Case {
    int set, count;
    std::vector<int> must;
  };
  const Case refused[] = {{kAbs, 5, {}}, {kTopAbs, 3, {}},  {kFlop, 3, {}},     {kTopFlop, 2, {}},
                          {kMet, 4, {}}, {kMet, 1, {1, 2}}, {kTopFlop, 0, {1}}, {kPearl, -1, {}}};
  for (const Case& c : refused) {
    ClearJobs();
    SelectSet(c.set, c.count, {});
    for (int id : c.must) core::WorkTable[0].SelectionStates[c.set][id] = 2;
    EXPECT_NE(CandyJobProblem(0), "") << "set " << c.set << " count " << c.count;
  }
  // The largest job that still fits: each of the five counts is at its limit, and the three
  // must-use metallics exactly fill their count.
  ClearJobs();
  SelectSet(kAbs, 4, {1, 2, 3, 4, 5});
  SelectSet(kTopAbs, 2, {1, 2});
  SelectSet(kFlop, 2, {1}, 2);
  SelectSet(kTopFlop, 1, {1}, 2);
  SelectSet(kMet, 3, {1, 2, 3}, 2);
  EXPECT_EQ(CandyJobProblem(0), "");
}

// ---- The thread's own scores.

TEST_F(CandyTest, OnlyTheTopLayerStageAddsTheFlopControlTerm) {
  // The term is the distance between the formula's flop-control factor and the job's target: a
  // target 0.3 above the factor raises the score by 0.3. A step without flop_term gives the same
  // score as before the target was set.
  MakeGroupedJob(KnownCandy(), 6);
  const CandyRun run = PrepareCandyRun(0);
  CandyStep top, base;
  top.flop_term = true;  // no iterations: the amounts stay as given
  for (CandyStep* s : {&top, &base})
    for (int g = 0; g < 5; ++g) s->mask[g] = 1;
  CandyFormula f = KnownCandy().f;
  // Moves the formula away from the one the job's target was made from, which has 3.0 here.
  f.amounts[kAbs][4] = 4.0;
  const double factor = FlopControlFactor(f.View());
  const double without = EvaluateCandyStep(run, top, f);
  // Written after the run was prepared and after the first score, so the evaluation has to pick it
  // up from the job. It is stored as a float, which is why the check below allows 1e-6.
  core::FlopTarget(core::WorkTable[0]) = static_cast<float>(factor + 0.3);
  EXPECT_NEAR(EvaluateCandyStep(run, top, f) - without, 0.3, 1e-6);
  EXPECT_DOUBLE_EQ(EvaluateCandyStep(run, base, f), without);
}

// Halving all amounts changes the sum from 100 to 50 but not the proportions, so after scaling to
// the total both must score alike. Exchanging tint 1 for 3 changes the colour and must score
// higher, which means worse.
TEST_F(CandyTest, TheBaseRankingScoresAFormulaBroughtToTheTotal) {
  MakeGroupedJob(KnownCandy(), 6);
  const CandyRun run = PrepareCandyRun(0);
  CandyFormula base = KnownCandy().f;
  // The ranking is about the base layer, so the top tint is removed by clearing both its id and
  // its amount.
  base.ids[kAbs][4] = -1, base.amounts[kAbs][4] = 0.0;
  CandyFormula half = base;
  for (auto& group : half.amounts)
    for (double& a : group) a /= 2.0;
  EXPECT_NEAR(RankCandyBase(run, half), RankCandyBase(run, base), 1e-9);
  CandyFormula other = base;
  other.ids[kAbs][0] = 3;
  EXPECT_GT(RankCandyBase(run, other), RankCandyBase(run, base));
  // Scaling would divide by the sum, which is 0 here and could turn the score into NaN.
  const double empty = RankCandyBase(run, CandyFormula{});
  EXPECT_FALSE(std::isnan(empty)) << "a sum of 0 is not scaled";
}

// ---- The stage sequence, with a stand-in evaluation that records what each stage offers.

struct Seen {
  // The stage the step claims to be in, kept apart from the progress value below so that the two
  // can be compared.
  int stage;
  int calc_stage;
  CandyFormula f;
};

class CandyStagesTest : public CandyTest {
 protected:
  void SetUp() override {
    CandyTest::SetUp();
    MakeGroupedJob(KnownCandy(), 6);
  }
  // The evaluation: optional changes of the amounts, then a score from the ids.
  std::function<void(int stage, CandyFormula&)> optimise = [](int, CandyFormula&) {};
  // Lower is better, and amounts play no part. Each id plus 1 is weighted by its position, so an
  // empty entry (-1) adds nothing and smaller ids win. Id 3 in the first entry of group 1 adds 4 x
  // 7 x 0.001 = 0.028.
  std::function<double(const CandyFormula&)> score = [](const CandyFormula& f) {
    double s = 0.0;
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < 6; ++k) s += (f.ids[g][k] + 1) * (g * 6 + k + 1) * 0.001;
    return s;
  };
  std::vector<Seen> seen;

  bool Run(std::vector<CandyFormula>& final_input) {
    CandyRun run = PrepareCandyRun(0);
    // One thread keeps the recorded evaluations in order and lets the list be filled without a
    // lock. The pool is local and must live until the stages have returned.
    FormulationPool pool(1);
    run.job.pool = &pool;
    run.evaluate = [this](const CandyRun&, const CandyStep& step, CandyFormula& f) {
      // Recording comes before optimise, otherwise the tests would see the amounts an evaluation
      // ended with instead of those it started from.
      seen.push_back({step.stage, core::CalcProgressBlock.CalcStage.load(), f});
      optimise(step.stage, f);
      return score(f);
    };
    run.rank = [this](const CandyRun&, const CandyFormula& f) { return score(f); };
    return RunCandyStages(
        run, [] {}, [] {}, final_input);
  }
  // The pointers refer into the recorded list, so they hold only until another evaluation is
  // added.
  std::vector<const Seen*> OfStage(int stage) const {
    std::vector<const Seen*> out;
    for (const Seen& s : seen)
      if (s.stage == stage) out.push_back(&s);
    return out;
  }
  static int Done(int slot) { return core::CalcProgressBlock.stageCount[slot].done.load(); }
};

TEST_F(CandyStagesTest, TheAbsorptionStageHoldsTheRepresentativesFixed) {
  core::StdBlackIndex = 0;
  core::ContentsRatioTable[kAbs][0] = 50.0;  // BaseLayerFactor 0.5
  core::ContentsRatioTable[kMet][core::StdMetallicIndex] = 0.0;
  core::FormulaTotal(core::WorkTable[0]) = 80.0;
  SelectSet(kAbs, 2, {1, 2, 3, 4});
  SelectSet(kMet, 2, {3, 5}, 2);
  // A count of 0 with marked colorants: the representative is still chosen from them for the
  // absorption stage.
  SelectSet(kFlop, 0, {2, 4});
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  const auto stage0 = OfStage(0);
  ASSERT_EQ(stage0.size(), 6u);
  EXPECT_EQ(Done(core::AbsorptionLower), 6);
  for (std::size_t i = 0; i < stage0.size(); ++i) {
    const CandyFormula& f = stage0[i]->f;
    EXPECT_EQ(stage0[i]->calc_stage, 0);
    EXPECT_EQ(f.ids[kMet][0], 3) << "the first must-use metallic stands for the effects";
    EXPECT_EQ(f.counts[kMet], 1);
    EXPECT_EQ(f.counts[kPearl], 0);
    const double absorption = f.amounts[kAbs][0] + f.amounts[kAbs][1];
    EXPECT_NEAR(f.amounts[kMet][0], 80.0 - absorption / 0.5, 1e-9) << "the effect share";
    EXPECT_EQ(f.ids[kFlop][0], 2) << "the first flop-control colorant, although none is counted";
    EXPECT_EQ(f.counts[kFlop], 1);
    EXPECT_EQ(f.ids[kAbs][4], -1);
    EXPECT_EQ(f.ids[kFlop][2], -1);
    if (i == 0) {
      EXPECT_EQ(f.amounts[kFlop][0], 0.0) << "the first combination starts it at 0";
    }
  }
  // Combinations are tried in list order, from {1, 2} first to {3, 4} last.
  EXPECT_EQ(IdsOf(stage0[0]->f.ids[kAbs], 6), (std::set<int>{1, 2}));
  EXPECT_EQ(IdsOf(stage0[5]->f.ids[kAbs], 6), (std::set<int>{3, 4}));
  // Nothing of the flop representative reaches the final stage without a flop-control count.
  ASSERT_FALSE(final_input.empty());
  for (const CandyFormula& f : final_input) EXPECT_EQ(f.ids[kFlop][0], -1);
}

// The standard metallic only helps to judge the absorption colorants. With no effect count it is
// taken out again, so the final formulas hold absorption alone.
TEST_F(CandyStagesTest, NoEffectCountsGiveOneEntryPerParentWithTheStandardMetallic) {
  SelectSet(kAbs, 1, {1, 2, 3});
  SelectSet(kMet, 0, {1, 2});
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  for (const Seen* s : OfStage(0)) EXPECT_EQ(s->f.ids[kMet][0], core::StdMetallicIndex);
  EXPECT_EQ(seen.size(), 3u) << "only the absorption stage evaluates";
  EXPECT_EQ(Done(core::MetallicLower) + Done(core::PearlLower) + Done(core::FlopLower), 0);
  ASSERT_EQ(final_input.size(), 3u) << "one base formula per parent, no top layer";
  std::set<int> absorption;
  for (const CandyFormula& f : final_input) {
    EXPECT_EQ(f.ids[kMet][0], -1);
    EXPECT_EQ(f.ids[kAbs][1], -1);
    EXPECT_EQ(f.ids[kAbs][4], -1);
    absorption.insert(f.ids[kAbs][0]);
  }
  EXPECT_EQ(absorption, (std::set<int>{1, 2, 3}));
  // The progress value still moves on to the top-layer stage, although nothing is evaluated there.
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 6);
}

// Two of eight colorants give 28 formulas, of which ten go on. As no later stage is selected,
// these parents reach the final input directly and in ranking order.
TEST_F(CandyStagesTest, TheTenBestAbsorptionFormulasBecomeTheParents) {
  SelectSet(kAbs, 2, {0, 1, 2, 3, 4, 5, 6, 7});
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  const auto stage0 = OfStage(0);
  ASSERT_EQ(stage0.size(), 28u);
  std::vector<std::pair<double, std::set<int>>> best;
  for (const Seen* s : stage0) best.push_back({score(s->f), IdsOf(s->f.ids[kAbs], 6)});
  // Stable, so formulas of equal score keep the order in which they were evaluated, which is the
  // order expected of the parents as well.
  std::stable_sort(best.begin(), best.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ASSERT_EQ(final_input.size(), 10u);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(IdsOf(final_input[k].ids[kAbs], 6), best[k].second) << "parent " << k;
}

// One empty parent instead of none, since otherwise the metallic stage would have nothing to build
// on and no formula would come out.
TEST_F(CandyStagesTest, NoAbsorptionCountGivesOneEmptyParent) {
  SelectSet(kAbs, 0, {1, 2});
  SelectSet(kMet, 1, {1, 2});
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  EXPECT_EQ(Done(core::AbsorptionLower), 0);
  const auto metallic = OfStage(2);
  ASSERT_EQ(metallic.size(), 2u) << "one parent, two lead sets of one id";
  for (const Seen* s : metallic) EXPECT_EQ(IdsOf(s->f.ids[kAbs], 6), std::set<int>{});
  EXPECT_EQ(final_input.size(), 2u);
}

// Seven metallics are too many for direct lead sets, so each is first tried alone on both parents.
// The four best lead, and each parent then gets 6 + 5 + 4 + 3 = 18 pairs.
TEST_F(CandyStagesTest, MetallicLeadsByEvaluationAndCompletionCounts) {
  SelectSet(kAbs, 1, {1, 2});
  SelectSet(kMet, 2, {0, 1, 2, 3, 4, 5, 6});
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  const auto lead = OfStage(1);
  ASSERT_EQ(lead.size(), 14u) << "seven colorants on two parents";
  EXPECT_EQ(Done(core::MetallicPre), 14);
  for (std::size_t i = 0; i < lead.size(); ++i) {
    // With two parents, evaluations 0 and 1 try colorant 0, 2 and 3 try colorant 1, and so on.
    EXPECT_EQ(lead[i]->f.ids[kMet][0], static_cast<int>(i / 2)) << "colorant outermost, parent innermost";
    EXPECT_EQ(lead[i]->f.counts[kMet], 1);
    EXPECT_EQ(lead[i]->calc_stage, 1);
  }
  // The stand-in score grows with the ids: the leads are 0, 1, 2 and 3.
  EXPECT_EQ(Done(core::MetallicLower), 2 * 18);
  for (const Seen* s : OfStage(2)) {
    EXPECT_LE(std::min(s->f.ids[kMet][0], s->f.ids[kMet][1]), 3) << "two non-lead colorants are never paired";
    EXPECT_NE(s->f.ids[kMet][0], s->f.ids[kMet][1]);
  }
  EXPECT_EQ(Done(core::PearlPre) + Done(core::PearlLower) + Done(core::FlopLower), 0);
  EXPECT_EQ(final_input.size(), 8u) << "four metallic formulas on each of two parents";
}

// The base flop representative's amount is not reset between evaluations: each lead and
// completion evaluation starts it where the optimisation before left it, and a lead stage
// that runs starts it at 0.
TEST_F(CandyStagesTest, TheFlopRepresentativeStartsWhereTheLastOptimisationLeftIt) {
  SelectSet(kAbs, 1, {1, 2});
  SelectSet(kMet, 2, {0, 1, 2, 3, 4, 5, 6});
  SelectSet(kFlop, 0, {2});
  int evaluations = 0;
  // Each evaluation leaves its own running number as the amount, so the start value of the next
  // one shows where it came from.
  optimise = [&evaluations](int, CandyFormula& f) { f.amounts[kFlop][0] = ++evaluations; };
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  ASSERT_EQ(OfStage(1).size(), 14u);
  ASSERT_FALSE(OfStage(2).empty());
  bool first_lead = true;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].stage != 1 && seen[i].stage != 2) continue;
    // The absorption stage takes evaluations 0 and 1, so the first lead evaluation is number 2 and
    // starts at 0, not at the 2 left behind. Number 3 starts at 3, and the first completion,
    // number 16, starts at 16 without a reset.
    ASSERT_EQ(seen[i].f.ids[kFlop][0], 2);
    // Evaluation i leaves i + 1 behind.
    EXPECT_EQ(seen[i].f.amounts[kFlop][0], first_lead ? 0.0 : static_cast<double>(i))
        << "evaluation " << i << " of stage " << seen[i].stage;
    first_lead = false;
  }
}

// With one thread the optimisations run one after another, so each finds the one before it
// shown and counted: in a stage taken over in order and in one that carries the flop
// representative's amount on.
TEST_F(CandyStagesTest, EachOptimisationIsShownAndCountedAsItEnds) {
  SelectSet(kAbs, 1, {1, 2});
  SelectSet(kMet, 2, {0, 1, 2, 3, 4, 5, 6});
  SelectSet(kFlop, 0, {2});
  // Ties each stage to its own progress counter. Looking up a stage that is not listed would
  // throw, hence the early return for later stages below.
  const std::map<int, int> row = {{0, core::AbsorptionLower}, {1, core::MetallicPre}, {2, core::MetallicLower}};
  struct Progress {
    int done, total, shown_absorption, shown_metallic;
  };
  std::vector<Progress> at;
  optimise = [&](int stage, CandyFormula&) {
    if (stage > 2) return;
    const core::CalcProgressRecord& b = core::CalcProgressBlock;
    // Read at the start of an optimisation, so it shows what the earlier ones have already
    // published.
    at.push_back({Done(row.at(stage)), b.calculationsDone.load(), b.absorptionIds[0].load(), b.metallicIds[0].load()});
  };
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  ASSERT_EQ(OfStage(0).size(), 2u);
  ASSERT_EQ(OfStage(1).size(), 14u);
  ASSERT_FALSE(OfStage(2).empty());
  std::map<int, int> of_stage;
  for (std::size_t i = 0; i < at.size(); ++i) {
    const int stage = seen[i].stage;
    // The stage's own count restarts at 0 with each stage, while the total below runs on across
    // stages.
    EXPECT_EQ(at[i].done, of_stage[stage]++) << "evaluation " << i << " of stage " << stage;
    EXPECT_EQ(at[i].total, static_cast<int>(i));
    if (i == 0) continue;
    // Ids are not changed by this optimiser, so the recorded start of the previous evaluation also
    // describes the formula it ended with.
    EXPECT_EQ(at[i].shown_absorption, seen[i - 1].f.ids[kAbs][0]) << "evaluation " << i;
    EXPECT_EQ(at[i].shown_metallic, seen[i - 1].f.ids[kMet][0]) << "evaluation " << i;
  }
}

TEST_F(CandyStagesTest, EffectAmountsStartFromTheSharesAndTheirFloors) {
  SelectSet(kAbs, 1, {1});
  SelectSet(kMet, 2, {1, 2});
  SelectSet(kPearl, 1, {3});
  SelectSet(kFlop, 2, {1, 2});
  // With ratios of 0 the absorption counts at its plain amount, so the shares below follow from
  // simple subtraction: 100 - 99 = 1.
  std::memset(core::ContentsRatioTable, 0, sizeof core::ContentsRatioTable);
  // The stand-in optimiser leaves 99 of absorption, so the metallic share (1) is raised to
  // 2 and split; the metallic completion leaves 3 and 2, and the pearl stage 10 of pearl.
  optimise = [](int stage, CandyFormula& f) {
    if (stage == 0) f.amounts[kAbs][0] = 99.0;
    if (stage == 2) f.amounts[kMet][0] = 3.0, f.amounts[kMet][1] = 2.0;
    if (stage == 4) f.amounts[kPearl][0] = 10.0;
  };
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  const auto metallic = OfStage(2);
  ASSERT_EQ(metallic.size(), 1u);
  EXPECT_DOUBLE_EQ(metallic[0]->f.amounts[kMet][0], 1.0);
  EXPECT_DOUBLE_EQ(metallic[0]->f.amounts[kMet][1], 1.0);
  const auto pearl = OfStage(4);
  ASSERT_EQ(pearl.size(), 1u);
  // The pearl stage starts the metallics at 60 % of what their own stage left: 3 becomes 1.8 and 2
  // becomes 1.2, together the 3.0 used in the pearl share below.
  EXPECT_DOUBLE_EQ(pearl[0]->f.amounts[kMet][0], 1.8);
  EXPECT_DOUBLE_EQ(pearl[0]->f.amounts[kMet][1], 1.2);
  EXPECT_DOUBLE_EQ(pearl[0]->f.amounts[kPearl][0], 2.0) << "100 - 99 - 3.0 is below the floor of 2";
  const auto flop = OfStage(5);
  ASSERT_EQ(flop.size(), 1u);
  EXPECT_EQ(flop[0]->f.ids[kFlop][0], 1);
  EXPECT_EQ(flop[0]->f.ids[kFlop][1], 2);
  // Absorption of 99 and pearl of 10 already exceed the total, so the floor of 0.5 is split over
  // the two flop-control colorants.
  EXPECT_DOUBLE_EQ(flop[0]->f.amounts[kFlop][0], 0.25) << "a share below 0.5 starts at 0.5 / n_f";
  EXPECT_DOUBLE_EQ(flop[0]->f.amounts[kFlop][1], 0.25);
  EXPECT_EQ(flop[0]->f.ids[kPearl][0], 3);
  EXPECT_DOUBLE_EQ(flop[0]->f.amounts[kPearl][0], 10.0) << "the pearl formula enters unchanged";
}

TEST_F(CandyStagesTest, TheTopLayerTriesEveryChoiceOnEveryCarriedFormula) {
  // Two parents with four metallic formulas each: eight carried base formulas.
  SelectSet(kAbs, 1, {1, 2});
  SelectSet(kMet, 1, {0, 1, 2, 3});
  SelectSet(kTopAbs, 1, {4, 5, 6});
  SelectSet(kTopFlop, 1, {1, 3});
  // One must-use colorant fills the single place, so the may-use ones 1 and 3 are not tried and
  // the stage has one flop-control choice.
  core::WorkTable[0].SelectionStates[kTopFlop][2] = 2;
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  const auto top = OfStage(6);
  ASSERT_EQ(top.size(), 24u) << "3 x 1 x 8";
  EXPECT_EQ(Done(core::AbsorptionUpper), 24);
  for (std::size_t i = 0; i < top.size(); ++i) {
    // The base formula changes fastest: evaluations 0 to 7 use top colorant 4, 8 to 15 use 5 and
    // 16 to 23 use 6.
    EXPECT_EQ(top[i]->f.ids[kAbs][4], 4 + static_cast<int>(i / 8)) << "absorption outermost";
    EXPECT_EQ(top[i]->f.ids[kAbs][5], -1);
    EXPECT_EQ(top[i]->f.ids[kFlop][2], 2) << "the must-use top flop-control colorant";
    EXPECT_EQ(top[i]->f.amounts[kAbs][4], 0.0);
    EXPECT_EQ(top[i]->calc_stage, 6);
  }
  EXPECT_EQ(final_input.size(), 24u) << "all kept";
}

// Three parents with four metallics each give twelve base formulas, of which the ten best ranked
// go on. Five top colorants on those make 50 tries, ten more than are kept.
TEST_F(CandyStagesTest, TheTopLayerPoolKeepsTheFortyBest) {
  SelectSet(kAbs, 1, {1, 2, 3});
  SelectSet(kMet, 1, {0, 1, 2, 3});
  SelectSet(kTopAbs, 1, {2, 3, 4, 5, 6});
  SelectSet(kTopFlop, 0, {1, 2});
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  const auto top = OfStage(6);
  ASSERT_EQ(top.size(), 50u) << "five top colorants on ten of twelve base formulas";
  for (const Seen* s : top) EXPECT_EQ(s->f.ids[kFlop][2], -1) << "no top flop-control count, no colorant";
  ASSERT_EQ(final_input.size(), 40u);
  std::vector<double> kept, best;
  for (const CandyFormula& f : final_input) kept.push_back(score(f));
  for (const Seen* s : top) best.push_back(score(s->f));
  std::sort(best.begin(), best.end());
  best.resize(40);
  // Exact comparison of doubles is fine here, because both lists come from the same score of the
  // same ids.
  EXPECT_EQ(kept, best) << "the forty best, best first";
}

// One top flop-control colorant is required but none is marked, so there is no choice to try. The
// stages still end normally and return true; only the result is empty.
TEST_F(CandyStagesTest, TooFewTopFlopControlColorantsLeaveTheFinalStageEmpty) {
  SelectSet(kAbs, 1, {1, 2});
  SelectSet(kTopAbs, 1, {3});
  SelectSet(kTopFlop, 1, {});
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  EXPECT_EQ(Done(core::AbsorptionUpper), 0);
  EXPECT_TRUE(final_input.empty());
}

// Six metallics and six pearls are enough to bring in both lead stages, so each of the stages 0 to
// 6 evaluates something.
TEST_F(CandyStagesTest, TheStagesWriteTheirValuesInOrder) {
  SelectSet(kAbs, 1, {1, 2});
  SelectSet(kMet, 1, {0, 1, 2, 3, 4, 5});
  SelectSet(kPearl, 1, {0, 1, 2, 3, 4, 5});
  SelectSet(kFlop, 1, {1, 2});
  SelectSet(kTopAbs, 1, {3});
  std::vector<CandyFormula> final_input;
  ASSERT_TRUE(Run(final_input));
  int last = -1;
  std::set<int> stages;
  for (const Seen& s : seen) {
    EXPECT_EQ(s.calc_stage, s.stage);
    // Stages may repeat but not go back, so no evaluation of an earlier stage may follow a later
    // one.
    EXPECT_GE(s.stage, last);
    last = s.stage;
    stages.insert(s.stage);
  }
  EXPECT_EQ(stages, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  // The pearl lead stage screens each pearl on each parent; the completion then starts
  // from every metallic formula of a parent.
  EXPECT_EQ(Done(core::PearlPre), 6 * 2);
}

// Builds its own run instead of using Run(), because it needs a stop token and has to count the
// calls of the two appearance switches.
TEST_F(CandyStagesTest, AStopEndsTheStagesAtTheNextEvaluation) {
  SelectSet(kAbs, 1, {1, 2, 3});
  SelectSet(kMet, 1, {0, 1, 2});
  std::stop_source source;
  CandyRun run = PrepareCandyRun(0);
  FormulationPool pool(1);
  run.job.pool = &pool;
  run.job.stop = source.get_token();
  int evaluations = 0;
  run.evaluate = [&](const CandyRun&, const CandyStep&, CandyFormula&) {
    // The three absorption tries come first, so the fourth evaluation is the first of the metallic
    // stage and the stop falls inside a stage, not between two.
    if (++evaluations == 4) source.request_stop();
    return 1.0;
  };
  run.rank = [](const CandyRun&, const CandyFormula&) { return 1.0; };
  int off = 0, on = 0;
  std::vector<CandyFormula> final_input;
  EXPECT_FALSE(RunCandyStages(
      run, [&] { ++off; }, [&] { ++on; }, final_input));
  EXPECT_EQ(evaluations, 4) << "nothing is evaluated after the stop";
  EXPECT_EQ(off, 1);
  // The switch back must also happen on the way out after a stop, or the appearance terms would
  // stay off.
  EXPECT_EQ(on, 1) << "the appearance terms are switched back on";
  EXPECT_TRUE(final_input.empty());
}

}  // namespace
}  // namespace calc::testing
