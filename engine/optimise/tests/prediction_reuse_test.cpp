// What a search reuses (the colorants' amount-free curve lanes, the effect panels' shapes,
// the target's objective terms, its recent scores) changes no result: predictions and
// optimisations with reuse give bit for bit what the full computation gives.

#include "engine/optics/prediction_reuse.h"

#include <array>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/optical_tables.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/tests/recovery_fixture.h"
#include "engine/optimise/two_coat_search.h"

namespace engine::optimise_testing {
namespace {

bool SameBits(const core::AngleSpectra& a, const core::AngleSpectra& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class PredictionReuseTest : public RecoveryTest {
 protected:
  void TearDown() override {
    SetPredictionReuse(true);
    RecoveryTest::TearDown();
  }
  // The two-coat search cases: work 0's target of black, two tints and a metallic, and a start
  // of the same colorants.
  static Formula TwoCoatSearchStart(double black, double tint1, double tint2, double metallic) {
    Formula known, start;
    known.Add(0, kBlack, 0.3).Add(0, kTint1, 3.0).Add(0, kTint2, 1.5).Add(1, 0, 8.0);
    MakeTarget(known, 0);
    start.Add(0, kBlack, black).Add(0, kTint1, tint1).Add(0, kTint2, tint2).Add(1, 0, metallic);
    return start;
  }
};

// Random formulas of every group, amounts from nothing to well above the top calibration
// levels (where the curves are compressed toward the top level), entries left empty at
// random; one scope spans them all, so each prediction meets lanes kept from other amounts.
std::vector<Formula> RandomFormulas(int count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> amount(0.0, 1.0);
  std::vector<Formula> formulas;
  for (int n = 0; n < count; ++n) {
    Formula f;
    auto pick = [&](int cls, int ids, double top) {
      const int id = static_cast<int>(rng() % ids);
      const double a = rng() % 8 == 0 ? 0.0 : top * amount(rng);
      f.Add(cls, id, a);
    };
    for (int k = 0, m = static_cast<int>(rng() % 4); k < m; ++k) pick(0, 4, 70.0);
    if (rng() % 3 != 0) pick(1, 4, 15.0);
    if (rng() % 2 != 0) pick(2, 4, 15.0);
    for (int k = 0, m = static_cast<int>(rng() % 3); k < m; ++k) pick(3, 4, 60.0);
    formulas.push_back(f);
  }
  return formulas;
}

TEST_F(PredictionReuseTest, GroupedModelsPredictTheFullComputationsBits) {
  const std::vector<Formula> formulas = RandomFormulas(120, 58);
  core::AngleSpectra substrate{};
  for (int g = 0; g < 10; ++g) substrate[g].fill(0.3 + 0.02 * g);
  for (int coat : {0, 3, 4, 5, 6, 7}) {
    core::WorkTable[0].CoatType = coat;
    std::vector<core::AngleSpectra> full(formulas.size());
    for (std::size_t i = 0; i < formulas.size(); ++i)
      SimulateFormulaReflectance(formulas[i].View(), full[i], i % 2 ? substrate : core::AngleSpectra{});
    int differing = 0;
    {
      const PredictionReuseScope reuse;
      for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < formulas.size(); ++i) {
          core::AngleSpectra got{};
          SimulateFormulaReflectance(formulas[i].View(), got, i % 2 ? substrate : core::AngleSpectra{});
          if (!SameBits(got, full[i])) ++differing;
        }
      }
    }
    EXPECT_EQ(differing, 0) << "coat type " << coat;
  }
}

TEST_F(PredictionReuseTest, SlotModelsPredictTheFullComputationsBits) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> amount(0.0, 40.0);
  for (bool three_coat : {false, true}) {
    int differing = 0;
    for (int n = 0; n < 60; ++n) {
      std::int16_t ids[15];
      double amounts[15] = {};
      std::uint8_t layers[15] = {}, classes[15] = {};
      std::fill(std::begin(ids), std::end(ids), std::int16_t{-1});
      for (int s = 0; s < 5; ++s) {
        ids[s] = static_cast<std::int16_t>(rng() % 4);
        classes[s] = static_cast<std::uint8_t>(s == 2 ? 1 : s == 4 ? 3 : 0);
        layers[s] = static_cast<std::uint8_t>(s >= 3 ? 1 : 0);
        amounts[s] = classes[s] == 1 ? amount(rng) / 3.0 : amount(rng);
      }
      core::AngleSpectra full{}, got{};
      const core::AngleSpectra substrate{};
      auto predict = [&](core::AngleSpectra& out) {
        if (three_coat)
          SimulateSlotsReflectanceThreeCoat(ids, amounts, layers, classes, out, substrate);
        else
          SimulateSlotsReflectance(ids, amounts, layers, classes, out, substrate);
      };
      predict(full);
      {
        const PredictionReuseScope reuse;
        predict(got);
        predict(got);
      }
      if (!SameBits(got, full)) ++differing;
    }
    EXPECT_EQ(differing, 0) << (three_coat ? "three-coat variant" : "multi-layer");
  }
}

// A scope keeps each colorant's curves at its last amounts. A flop-control entry asks for its
// curves at its own amount and then at its group's total: an own amount met before, followed
// by a total not met before, must not overwrite the curves it was just handed.
TEST_F(PredictionReuseTest, CurvesKeptByAmountComeBackUnchangedWhileTheNextAmountIsFormed) {
  core::WorkTable[0].CoatType = 0;
  const double flop_amounts[][2] = {{1.0, 2.0}, {4.0, 4.0}, {1.0, 5.0}, {4.0, 2.5}, {1.0, 2.0}, {7.0, 0.5}};
  std::vector<Formula> formulas;
  for (const auto& a : flop_amounts) {
    Formula f;
    f.Add(0, kTint1, 3.0).Add(0, kTint2, 1.0).Add(1, 1, 5.0).Add(3, kFlop1, a[0]).Add(3, kWhite, a[1]);
    formulas.push_back(f);
  }
  std::vector<core::AngleSpectra> full(formulas.size());
  for (std::size_t i = 0; i < formulas.size(); ++i) SimulateFormulaReflectance(formulas[i].View(), full[i], {});
  const PredictionReuseScope reuse;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    core::AngleSpectra got{};
    SimulateFormulaReflectance(formulas[i].View(), got, {});
    EXPECT_TRUE(SameBits(got, full[i])) << "formula " << i;
  }
}

// What a scope kept belongs to the tables it was formed from: the next scope forms it again.
TEST_F(PredictionReuseTest, AScopeAfterTheTablesChangedPredictsFromTheNewTables) {
  core::WorkTable[0].CoatType = 0;
  Formula f;
  f.Add(0, kTint1, 12.0).Add(0, kTint2, 4.0).Add(1, 1, 5.0).Add(2, 2, 3.0).Add(3, kFlop1, 8.0);
  core::AngleSpectra before{};
  {
    const PredictionReuseScope reuse;
    SimulateFormulaReflectance(f.View(), before, {});
  }
  const auto saved_cl = std::to_array(core::ClLevelConc[kTint1]);
  const auto saved_metal = std::to_array(core::EffectTables[0].LevelConc[1]);
  core::ClLevelConc[kTint1][2] *= 1.5;
  core::EffectTables[0].LevelConc[1][1] *= 1.2;
  core::AngleSpectra full{}, reused{};
  SimulateFormulaReflectance(f.View(), full, {});
  {
    const PredictionReuseScope reuse;
    SimulateFormulaReflectance(f.View(), reused, {});
  }
  std::copy(saved_cl.begin(), saved_cl.end(), core::ClLevelConc[kTint1]);
  std::copy(saved_metal.begin(), saved_metal.end(), core::EffectTables[0].LevelConc[1]);
  EXPECT_FALSE(SameBits(full, before));  // the change reaches the prediction
  EXPECT_TRUE(SameBits(reused, full));
}

struct OptimisationCase {
  int coat_type;
  Formula known, start;
};

std::vector<OptimisationCase> OptimisationCases() {
  std::vector<OptimisationCase> cases;
  Formula known, start;
  known.Add(0, kTint1, 3.0).Add(0, kTint2, 1.5).Add(0, kBlack, 0.4).Add(1, 1, 6.0);
  start.Add(0, kTint1, 2.2).Add(0, kTint2, 2.0).Add(0, kBlack, 0.6).Add(1, 1, 6.1);
  cases.push_back({0, known, start});
  Formula known_flop = known, start_flop = start;
  known_flop.Add(2, 2, 2.0).Add(3, kFlop1, 1.0);
  start_flop.Add(2, 2, 1.5).Add(3, kFlop1, 1.4);
  cases.push_back({0, known_flop, start_flop});
  Formula solid, solid_start;
  solid.Add(0, kTint1, 2.0).Add(0, kTint2, 1.0).Add(0, kTint3, 0.3).Add(3, kWhite, 96.7);
  solid_start.Add(0, kTint1, 1.5).Add(0, kTint2, 1.4).Add(0, kTint3, 0.5).Add(3, kWhite, 96.6);
  cases.push_back({3, solid, solid_start});  // the Newton step
  Formula solid4 = solid, solid4_start = solid_start;
  solid4.Add(0, kBlack, 0.2), solid4_start.Add(0, kBlack, 0.4);
  cases.push_back({3, solid4, solid4_start});  // the coordinate search
  for (int coat : {4, 6}) cases.push_back({coat, known_flop, start_flop});
  return cases;
}

// A few sweeps: enough for the moves, their ladders and the restarts of the entries.
Formula Optimised(const OptimisationCase& c) {
  Formula f = c.start;
  FormulaArgs a = f.Args();
  OptimizeFormula(0, 0.0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                  a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], 3);
  return f;
}

TEST_F(PredictionReuseTest, OptimisationsEndOnTheFullComputationsAmountsWithFewerPredictions) {
  for (const OptimisationCase& c : OptimisationCases()) {
    MakeTarget(c.known, c.coat_type);
    SetPredictionReuse(false);
    const std::int64_t before_full = ScorePredictionCount();
    const Formula full = Optimised(c);
    const std::int64_t full_predictions = ScorePredictionCount() - before_full;
    SetPredictionReuse(true);
    const std::int64_t before_reuse = ScorePredictionCount();
    const Formula reused = Optimised(c);
    const std::int64_t reused_predictions = ScorePredictionCount() - before_reuse;
    EXPECT_EQ(std::memcmp(full.amounts, reused.amounts, sizeof full.amounts), 0) << "coat type " << c.coat_type;
    EXPECT_LE(reused_predictions, full_predictions) << "coat type " << c.coat_type;
    if (c.coat_type == 0) {
      EXPECT_LT(reused_predictions, full_predictions);  // the moves' entries are answered
    }
  }
}

// The recent scores answer the amounts and kind they were made for, to the bit, until kKept
// later scores replace them; without a scope they keep nothing.
TEST_F(PredictionReuseTest, RecentScoresAnswerTheirOwnAmountsUntilReplaced) {
  constexpr int kCount = 4;
  auto amounts_of = [](double first) { return std::array<double, kCount>{first, 1.0, 2.0, 0.0}; };
  auto score_of = [](double value) {
    AmountScore a;
    a.score = value;
    a.prediction[4][30] = value;
    return a;
  };
  {
    const PredictionReuseScope scope;
    RecentScores recent;
    const auto kept = amounts_of(0.5), claimed = amounts_of(0.25);
    *recent.Claim(kept.data(), kCount, kScoreAll) = score_of(7.0);
    AmountScore* slot = recent.Claim(claimed.data(), kCount, kScoreColour);
    ASSERT_NE(slot, nullptr);
    *slot = score_of(9.0);
    const AmountScore* found = recent.Find(kept.data(), kCount, kScoreAll);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->score, 7.0);
    EXPECT_EQ(found->prediction[4][30], 7.0);
    EXPECT_EQ(recent.Find(claimed.data(), kCount, kScoreColour), slot);
    auto negative_zero = kept;
    negative_zero[3] = -0.0;
    const struct {
      const double* amounts;
      int count, kind;
    } misses[] = {{kept.data(), kCount, kScoreColour},
                  {claimed.data(), kCount, kScoreAll},
                  {kept.data(), kCount - 1, kScoreAll},
                  {negative_zero.data(), kCount, kScoreAll}};
    for (const auto& m : misses) EXPECT_EQ(recent.Find(m.amounts, m.count, m.kind), nullptr);
    // kKept - 2 more leave the claimed entry the oldest; one more replaces the first kept.
    for (int i = 0; i < RecentScores::kKept - 2; ++i) {
      const auto other = amounts_of(10.0 + i);
      *recent.Claim(other.data(), kCount, kScoreAll) = score_of(i);
    }
    EXPECT_NE(recent.Find(kept.data(), kCount, kScoreAll), nullptr);
    const auto last = amounts_of(-1.0);
    *recent.Claim(last.data(), kCount, kScoreAll) = score_of(5.0);
    EXPECT_EQ(recent.Find(kept.data(), kCount, kScoreAll), nullptr);
    ASSERT_NE(recent.Find(claimed.data(), kCount, kScoreColour), nullptr);
    EXPECT_EQ(recent.Find(claimed.data(), kCount, kScoreColour)->score, 9.0);
    const auto eleven = amounts_of(11.0);
    ASSERT_NE(recent.Find(eleven.data(), kCount, kScoreAll), nullptr);
    EXPECT_EQ(recent.Find(eleven.data(), kCount, kScoreAll)->score, 1.0);
  }
  RecentScores outside;
  const auto amounts = amounts_of(0.5);
  EXPECT_EQ(outside.Claim(amounts.data(), kCount, kScoreAll), nullptr);
  EXPECT_EQ(outside.Find(amounts.data(), kCount, kScoreAll), nullptr);
}

TEST_F(PredictionReuseTest, SlotOptimisationsEndOnTheFullComputationsAmounts) {
  for (int coat : {108, 109}) {
    core::WorkTable[0].CoatType = coat;
    std::int16_t ids[15];
    std::fill(std::begin(ids), std::end(ids), std::int16_t{-1});
    double known[15] = {}, start[15] = {};
    std::uint8_t layers[15] = {}, classes[15] = {};
    const int slot_ids[5] = {kTint1, kTint2, 1, kTint3, kFlop1};
    const double amounts[5] = {3.0, 1.5, 9.0, 0.6, 2.0};
    const int slot_classes[5] = {0, 0, 1, 0, 3};
    for (int i = 0; i < 5; ++i) {
      ids[i] = static_cast<std::int16_t>(slot_ids[i]);
      known[i] = amounts[i];
      start[i] = amounts[i] * (i % 2 ? 1.3 : 0.8);
      layers[i] = static_cast<std::uint8_t>(i >= 3 ? 1 : 0);
      classes[i] = static_cast<std::uint8_t>(slot_classes[i]);
    }
    auto& w = core::WorkTable[0];
    if (coat == 109)
      SimulateSlotsReflectanceThreeCoat(ids, known, layers, classes, w.TargetSpectra, w.SubstrateSpectra);
    else
      SimulateSlotsReflectance(ids, known, layers, classes, w.TargetSpectra, w.SubstrateSpectra);
    auto optimised = [&](bool reuse) {
      SetPredictionReuse(reuse);
      std::array<double, 15> a;
      std::copy(std::begin(start), std::end(start), a.begin());
      OptimizeSlotFormula(0, 0.0, 100.0, ids, layers, classes, a.data(), 3);
      return a;
    };
    const std::array<double, 15> full = optimised(false), reused = optimised(true);
    EXPECT_EQ(std::memcmp(full.data(), reused.data(), sizeof full), 0) << "coat type " << coat;
    EXPECT_NE(std::memcmp(full.data(), start, sizeof start), 0) << "the search moved";
  }
}

// A kernel run the scope kept answers with the result and the layer tables of the full
// computation, also where other runs came between, and where the result is its own background
// (the inputs are those before the run).
TEST_F(PredictionReuseTest, KeptKernelRunsGiveTheFullComputationsResultAndLayerTables) {
  struct Run {
    core::AngleSpectra result{};
    std::array<core::AngleSpectra, kLayerTableCount> tables{};
  };
  auto tables = [] {
    std::array<core::AngleSpectra, kLayerTableCount> t;
    std::copy(std::begin(PredictionLayerTables), std::end(PredictionLayerTables), t.begin());
    return t;
  };
  Formula a, b;
  a.Add(0, kTint1, 3.0).Add(0, kTint2, 1.0).Add(1, 1, 5.0).Add(3, kFlop1, 2.0);
  b.Add(0, kTint1, 3.0).Add(0, kTint2, 1.5).Add(2, 2, 4.0);
  core::AngleSpectra substrate{};
  for (int g = 0; g < 10; ++g) substrate[g].fill(0.25 + 0.03 * g);
  // In place: the result written over its background.
  auto in_place = [&](const Formula& f) {
    Run r;
    r.result = substrate;
    ComputeTwoCoatReflectance(f.View(), r.result, r.result, 0);
    r.tables = tables();
    return r;
  };
  auto over_substrate = [&](const Formula& f) {
    Run r;
    ComputeTwoCoatReflectance(f.View(), r.result, substrate, 0);
    r.tables = tables();
    return r;
  };
  const Run full_a = over_substrate(a), full_b = over_substrate(b), full_in_place = in_place(a);
  const PredictionReuseScope reuse;
  const std::vector<const Formula*> order = {&a, &b, &a, &a, &b, &a};
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      const Run got = pass == 0 ? over_substrate(*order[i]) : in_place(*order[i]);
      const Run& want = pass == 1 ? full_in_place : order[i] == &a ? full_a : full_b;
      if (pass == 1 && order[i] != &a) continue;
      EXPECT_TRUE(SameBits(got.result, want.result)) << "pass " << pass << " run " << i;
      for (int t = 0; t < kLayerTableCount; ++t)
        EXPECT_TRUE(SameBits(got.tables[t], want.tables[t])) << "pass " << pass << " run " << i << " table " << t;
    }
  }
}

// Runs whose effect groups did not move take the effect part the scope kept: they still give
// the full computation's result and layer tables, with either group alone or both, one entry
// or several, and where runs of other effect groups, or none, came between.
TEST_F(PredictionReuseTest, RunsThatKeepTheirEffectGroupsGiveTheFullComputationsBits) {
  auto with = [](double tint, double flop, int effect) {
    Formula f;
    f.Add(0, kTint1, 3.0).Add(0, kTint2, tint);
    if (effect == 1) f.Add(1, 1, 5.0).Add(1, 2, 2.0).Add(2, 2, 4.0);
    if (effect == 2) f.Add(1, 1, 5.0);
    if (effect == 3) f.Add(2, 2, 3.0).Add(2, 3, 1.0);
    return f.Add(3, kFlop1, flop);
  };
  const std::vector<Formula> order = {with(1.0, 2.0, 1), with(1.4, 2.0, 1), with(1.4, 2.6, 1), with(1.0, 2.0, 0),
                                      with(1.0, 2.0, 1), with(1.0, 2.0, 2), with(0.7, 2.0, 2), with(1.4, 2.6, 1),
                                      with(1.0, 2.0, 3), with(0.7, 3.0, 3), with(0.7, 3.0, 2)};
  core::AngleSpectra substrate{};
  for (int g = 0; g < 10; ++g) substrate[g].fill(0.25 + 0.03 * g);
  auto run = [&](const Formula& f, std::array<core::AngleSpectra, kLayerTableCount + 1>& out) {
    ComputeTwoCoatReflectance(f.View(), out[0], substrate, 0);
    std::copy(std::begin(PredictionLayerTables), std::end(PredictionLayerTables), out.begin() + 1);
  };
  std::vector<std::array<core::AngleSpectra, kLayerTableCount + 1>> full(order.size()), got(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) run(order[i], full[i]);
  {
    const PredictionReuseScope reuse;
    for (std::size_t i = 0; i < order.size(); ++i) run(order[i], got[i]);
  }
  for (std::size_t i = 0; i < order.size(); ++i)
    for (int t = 0; t <= kLayerTableCount; ++t)
      EXPECT_TRUE(SameBits(got[i][t], full[i][t])) << "run " << i << (t == 0 ? " result" : " table ") << t - 1;
}

// One two-coat search of `f`, the amounts searched in place.
void SearchTwoCoat(Formula& f, int sweeps, int enforce_lower) {
  FormulaArgs a = f.Args();
  TwoCoatAmountSearch(0, 0.0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                      a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], sweeps, enforce_lower);
}

// A sweep's move that starts from the start amounts makes the trials its ranking made: the
// first sweep takes the ranked-first move's line search from the ranking. Here that move walks
// further than the recent scores reach.
TEST_F(PredictionReuseTest, TheFirstSweepTakesTheRankedFirstMoveFromTheRanking) {
  const Formula start = TwoCoatSearchStart(1.0, 1.0, 12.0, 10.0);
  struct Run {
    Formula f;
    std::int64_t predictions;
  };
  auto search = [&](bool reuse, int sweeps) {
    SetPredictionReuse(reuse);
    Run r{start, 0};
    const std::int64_t before = ScorePredictionCount();
    {
      const PredictionReuseScope scope;
      SearchTwoCoat(r.f, sweeps, 0);
    }
    r.predictions = ScorePredictionCount() - before;
    return r;
  };
  const Run full_ranking = search(false, 0), full_sweep = search(false, 1);
  const Run reused_ranking = search(true, 0), reused_sweep = search(true, 1);
  EXPECT_EQ(std::memcmp(full_sweep.f.amounts, reused_sweep.f.amounts, sizeof full_sweep.f.amounts), 0);
  const std::int64_t full = full_sweep.predictions - full_ranking.predictions;
  const std::int64_t reused = reused_sweep.predictions - reused_ranking.predictions;
  EXPECT_LT(reused, full - RecentScores::kKept);
}

// An optimisation's second run (after the minimum-amount rule) starts where its first ended and
// takes the scores the first kept: its start score, at least, costs no prediction.
TEST_F(PredictionReuseTest, TheSecondRunOfAnOptimisationTakesTheFirstRunsScores) {
  const Formula start = TwoCoatSearchStart(0.5, 2.0, 2.3, 8.0);
  Formula apart = start;
  std::int64_t before = ScorePredictionCount();
  {
    const PredictionReuseScope scope;
    SearchTwoCoat(apart, 3, 0);
    SearchTwoCoat(apart, 3, 1);  // no minimum amounts: the rule changes nothing
  }
  const std::int64_t apart_predictions = ScorePredictionCount() - before;
  Formula together = start;
  before = ScorePredictionCount();
  FormulaArgs a = together.Args();
  OptimizeTwoCoat(0, 0.0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                  a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], 3);
  EXPECT_LT(ScorePredictionCount() - before, apart_predictions);
  EXPECT_EQ(std::memcmp(apart.amounts, together.amounts, sizeof apart.amounts), 0);
}

// Each thread keeps its own: four threads optimising at once end where one thread ends.
TEST_F(PredictionReuseTest, OptimisationsOnFourThreadsEndOnTheFullComputationsAmounts) {
  const OptimisationCase c = OptimisationCases()[1];
  MakeTarget(c.known, c.coat_type);
  SetPredictionReuse(false);
  const Formula full = Optimised(c);
  SetPredictionReuse(true);
  std::vector<int> differing(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      const Formula got = Optimised(c);
      if (std::memcmp(got.amounts, full.amounts, sizeof full.amounts) != 0) ++differing[t];
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(differing, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace engine::optimise_testing
