// The add-only correction of slot formulas.

#include "engine/optimise/slot_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stop_token>
#include <vector>

#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optimise/correction_support.h"
#include "engine/optimise/tests/correction_fixture.h"

namespace engine::testing {
namespace {

// Checks that the slot correction only ever adds to what is in the can. Amounts are percentages of
// a coat, so the tests convert them to quantities with the coat totals that the correction
// returns, and compare those with the quantities before it. The fixture puts a top coat of 400 and
// a base coat of 300 in the first history record and simulates a target from an aim formula.
// CorrectSlots then corrects a copy of the start, which leaves the start at hand for comparison.
// The later tests vary one rule at a time, and the last one mixes them over random batches.
constexpr double kUntouched = -123.0;

struct Slots {
  std::int16_t ids[15];
  double amounts[15] = {};
  std::uint8_t layers[15] = {};
  std::uint8_t classes[15] = {};
  float additives[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // An id of -1 marks a slot as empty, whatever its amount, layer and class hold.
  Slots() { std::fill(std::begin(ids), std::end(ids), std::int16_t{-1}); }
  void Set(int i, int id, int layer, int cls, double amount) {
    ids[i] = static_cast<std::int16_t>(id), layers[i] = static_cast<std::uint8_t>(layer);
    classes[i] = static_cast<std::uint8_t>(cls), amounts[i] = amount;
  }
};

struct SlotOutcome {
  int result = 0;
  Slots corrected;
  // Both totals start at the sentinel, so a test can tell a total that was never written from one
  // written as 0.
  double first = kUntouched, second = kUntouched;
  // Quantity of slot i in its coat after the correction.
  double Quantity(int i) const {
    // A second total of 0 means the formula has no top coat, and the first total then belongs to
    // the base coat. Otherwise layer 0 takes the second total and layer 1 the first: 3 percent of
    // a base coat of 300 is 9.
    const bool base_only = second == 0.0;
    const double total = corrected.layers[i] == 0 && !base_only ? second : first;
    return corrected.amounts[i] * total / 100.0;
  }
};

SlotOutcome CorrectSlots(const Slots& s, int passes = 4, int mode = 0) {
  SlotOutcome o;
  // The correction writes into this copy through the pointers below, so the caller's s stays the
  // start formula.
  o.corrected = s;
  Slots& c = o.corrected;
  o.result = OptimizeSlotCorrection(core::CurrentWork, 0.0, 0.0, c.ids, c.amounts, c.layers, c.classes, nullptr,
                                    c.additives, passes, mode, &o.first, &o.second);
  return o;
}

// The mean colour difference of a slot formula against the work's target.
double MeanDeltaE(const Slots& s) {
  const core::WorkRecord& w = core::WorkTable[0];
  core::AngleSpectra r{};
  SimulateSlotsReflectance(s.ids, s.amounts, s.layers, s.classes, r, w.SubstrateSpectra);
  double sum = 0.0;
  // A plain mean over the five angles, each with the same weight.
  for (int g = 0; g < 5; ++g) sum += core::DeltaEab(core::SpectrumToLab(r[g]), core::SpectrumToLab(w.TargetSpectra[g]));
  return sum / 5.0;
}

// Base coat: blue, yellow and aluminium; top coat: red.
Slots TwoLayerSlots() {
  // The base pigments sum to 11 percent, which leaves 89 percent binder; the top coat holds 1
  // percent red and 99 percent binder.
  Slots s;
  s.Set(0, kBlue, 0, 0, 3.0);
  s.Set(1, kYellow, 0, 0, 2.0);
  s.Set(2, kAluminium, 0, 1, 6.0);
  s.Set(3, kRed, 1, 0, 1.0);
  return s;
}

// The expected output is the rank of each amount in ascending order, not the list of sorted
// indices. For 5, 1, 3 the ranks are 2, 0, 1, while the sorted indices would be 1, 2, 0. Equal
// amounts keep their order, as 3, 3 gives 0, 1.
TEST(CorrectionVisitOrderTest, MembersAreVisitedAtTheirSortedPositions) {
  struct Case {
    std::vector<double> amounts;
    std::vector<int> visit;
  };
  const Case cases[] = {{{5, 1, 3}, {2, 0, 1}}, {{3, 1, 2}, {2, 0, 1}},       {{2, 1}, {1, 0}}, {{1, 2}, {0, 1}},
                        {{3, 3}, {0, 1}},       {{4, 3, 2, 1}, {3, 2, 1, 0}}, {{7}, {0}}};
  for (const Case& c : cases) {
    // Filled with -1, which is no valid position, so an entry left unwritten fails the comparison.
    std::vector<int> visit(c.amounts.size(), -1);
    CorrectionVisitOrder(c.amounts.data(), static_cast<int>(c.amounts.size()), visit.data());
    EXPECT_EQ(visit, c.visit) << c.amounts[0];
  }
}

class SlotCorrectionTest : public CorrectionTest {
 protected:
  void SetUp() override {
    CorrectionTest::SetUp();
    core::WorkTable[0].CoatType = 108;
    WeightBeforeAdding(core::HistoryTable[0]) = 400.0;      // the top coat
    BaseWeightBeforeAdding(core::HistoryTable[0]) = 300.0;  // the base coat
    slots_ = TwoLayerSlots();
    // The aim differs from the start only in the blue, 4.5 instead of 3 percent, so adding blue is
    // the direct way to the target.
    Slots aim = slots_;
    aim.amounts[0] = 4.5;
    SetSlotTarget(aim);
  }
  // Replaces the target of work 0, simulated over the substrate that work has at the time of the
  // call. A test that wants another aim calls it again after SetUp.
  static void SetSlotTarget(const Slots& aim) {
    core::WorkRecord& w = core::WorkTable[0];
    SimulateSlotsReflectance(aim.ids, aim.amounts, aim.layers, aim.classes, w.TargetSpectra, w.SubstrateSpectra);
  }
  Slots slots_;
};

TEST_F(SlotCorrectionTest, AddsToEachCoatAndBringsTheColourCloser) {
  const SlotOutcome o = CorrectSlots(slots_);
  ASSERT_EQ(o.result, 0);
  EXPECT_LT(MeanDeltaE(o.corrected), MeanDeltaE(slots_));
  EXPECT_GT(o.second, 300.0);  // the base coat grew
  EXPECT_LE(o.second, 1000.0);
  EXPECT_GE(o.first, 400.0);
  // The blue starts at 3 percent of 300, which is 9.
  EXPECT_GT(o.Quantity(0), 3.0 * 3.0 + 0.1);
  // Quantities are compared because a percentage may fall while its coat grows. One percent is 3
  // in the base coat and 4 in the top coat, where slot 3 lies.
  for (int i = 0; i < 4; ++i) EXPECT_GE(o.Quantity(i), slots_.amounts[i] * (i == 3 ? 4.0 : 3.0) - 1e-9) << i;
}

TEST_F(SlotCorrectionTest, FormulasAndBatchWordsThatAllowNoCorrection) {
  // No colorant at all: nothing to do, nothing written.
  const SlotOutcome empty = CorrectSlots(Slots{});
  // An empty formula counts as success with 0, unlike the refusals below, which return -1.
  EXPECT_EQ(empty.result, 0);
  EXPECT_EQ(empty.first, kUntouched);
  EXPECT_EQ(empty.second, kUntouched);
  EXPECT_EQ(empty.corrected.additives[0], 1.0f);

  struct Case {
    const char* name;
    int coat;
    int trial_index;
    double top_batch, base_batch;
  };
  const Case cases[] = {{"not a slot coat type", 4, 1, 400, 300},
                        {"no measured trial", 108, 0, 400, 300},
                        {"top coat full", 108, 1, 1000, 300},
                        {"no base coat in the can", 109, 1, 400, 0},
                        {"base coat full", 200, 1, 400, 1000}};
  // All four inputs are set again for each case, so none carries over from the case before.
  for (const Case& c : cases) {
    core::WorkTable[0].CoatType = c.coat;
    core::CurrentHistoryStep = c.trial_index;
    WeightBeforeAdding(core::HistoryTable[0]) = c.top_batch;
    BaseWeightBeforeAdding(core::HistoryTable[0]) = c.base_batch;
    const SlotOutcome o = CorrectSlots(slots_);
    EXPECT_EQ(o.result, -1) << c.name;
    EXPECT_EQ(o.first, kUntouched) << c.name;
    EXPECT_EQ(o.second, kUntouched) << c.name;
    EXPECT_EQ(std::memcmp(&o.corrected, &slots_, sizeof slots_), 0) << c.name;
  }
}

TEST_F(SlotCorrectionTest, ABaseCoatOnlyFormulaHasNoSecondTotalAndKeepsTheTopAdditives) {
  Slots base_only = slots_;
  // Clearing the id is enough to empty the slot; its amount of 1 stays in the array but takes no
  // part in the binder sum below.
  base_only.ids[3] = -1;
  Slots aim = base_only;
  aim.amounts[0] = 4.5;
  SetSlotTarget(aim);
  const SlotOutcome o = CorrectSlots(base_only);
  ASSERT_EQ(o.result, 0);
  // The second total is really written as 0, not left at the sentinel, and Quantity() depends on
  // that to recognise a formula with one coat.
  EXPECT_EQ(o.second, 0.0);
  ASSERT_GT(o.first, 400.0);  // the only coat is the trial's batch
  // The binder percent of the coat changed; the coat's additives follow it, the others stay.
  const double r0 = 100.0 - 11.0;
  const double binder = 100.0 - (o.corrected.amounts[0] + o.corrected.amounts[1] + o.corrected.amounts[2]);
  // The first five additives belong to the base coat and scale with its binder percent. If the
  // pigments rose from 11 to 12 percent, each would be multiplied by 88 / 89.
  for (int a = 0; a < 5; ++a) EXPECT_NEAR(o.corrected.additives[a], (a + 1) * binder / r0, 1e-4) << a;
  for (int a = 5; a < 10; ++a) EXPECT_EQ(o.corrected.additives[a], a + 1.0f) << a;
}

TEST_F(SlotCorrectionTest, ATopCoatOnlyFormulaCanOnlyAddBinder) {
  Slots top_only;
  top_only.Set(0, kRed, 1, 0, 2.0);
  top_only.Set(1, kBlue, 1, 0, 1.0);
  Slots aim = top_only;
  aim.amounts[0] = 1.0;  // the aim is lighter: only more binder helps
  SetSlotTarget(aim);
  const SlotOutcome o = CorrectSlots(top_only);
  ASSERT_EQ(o.result, 0);
  // The red was 2 percent of 400 and the blue 1 percent. Added binder lowers both percentages but
  // leaves the quantities at 8 and 4.
  EXPECT_NEAR(o.Quantity(0), 8.0, 1e-9);
  EXPECT_NEAR(o.Quantity(1), 4.0, 1e-9);
  EXPECT_GT(o.first, 400.0);
  // The base coat is reported at its weight in the can even though the formula has no slot in it.
  EXPECT_DOUBLE_EQ(o.second, 300.0);
}

TEST_F(SlotCorrectionTest, FixedAndSwitchedOffMembersNeverMove) {
  core::FixFlags(core::WorkTable[0])[0] = 1;  // the first absorption member of each coat
  core::WorkTable[0].ClassLists[1][1] = 0;    // no metallic correction in the base coat
  Slots aim = slots_;
  // The aim raises all three base pigments, so the blue and the aluminium would have a reason to
  // move if they were free. Only the yellow is, starting from 2 percent of 300 = 6.
  aim.amounts[0] = 4.0, aim.amounts[2] = 7.0, aim.amounts[1] = 3.5;
  SetSlotTarget(aim);
  const SlotOutcome o = CorrectSlots(slots_);
  ASSERT_EQ(o.result, 0);
  EXPECT_NEAR(o.Quantity(0), 9.0, 1e-9);
  EXPECT_NEAR(o.Quantity(2), 18.0, 1e-9);
  EXPECT_NEAR(o.Quantity(3), 4.0, 1e-9);  // the red is the top coat's first absorption member
  EXPECT_GT(o.Quantity(1), 6.0 + 0.1);
}

TEST_F(SlotCorrectionTest, DampingKeepsItsShareOfEveryAdditionAndOfTheBinders) {
  struct Case {
    int trial_index;
    int dumper;
    double kept;
  };
  Slots aim = slots_;
  // Less red cannot be reached by taking red out, so the top coat has to grow by binder, which the
  // check of the top total needs.
  aim.amounts[0] = 4.5, aim.amounts[3] = 0.5;
  SetSlotTarget(aim);
  auto quantities = [&](int trial_index, int dumper, double* top, double* base) {
    core::CurrentHistoryStep = trial_index;
    // The history step counts from 1 and the table from 0. The copy gives the chosen trial the
    // same batch weights as the first, so only the damping differs between runs.
    core::HistoryTable[trial_index - 1] = core::HistoryTable[0];
    core::WorkTable[0].DumperSetting = static_cast<std::int16_t>(dumper);
    const SlotOutcome o = CorrectSlots(slots_, 2, 1);
    EXPECT_EQ(o.result, 0);
    *top = o.first, *base = o.second;
    std::vector<double> q;
    for (int i = 0; i < 4; ++i) q.push_back(o.Quantity(i));
    return q;
  };
  const double start[4] = {9.0, 6.0, 18.0, 4.0};
  // A setting of -50 is the undamped reference. With 0.6 kept, a base coat that would grow from
  // 300 to 320 ends at 312.
  for (const Case& c : {Case{1, 0, 0.8}, Case{3, 0, 0.95}, Case{1, 50, 0.6}, Case{7, 0, 1.0}}) {
    double top_full = 0, base_full = 0, top = 0, base = 0;
    const std::vector<double> full = quantities(c.trial_index, -50, &top_full, &base_full);
    const std::vector<double> damped = quantities(c.trial_index, c.dumper, &top, &base);
    // Without a real addition the checks below would compare zero with zero and pass for any
    // share.
    ASSERT_GT(base_full, 300.5);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(damped[i] - start[i], (full[i] - start[i]) * c.kept, 1e-9) << "t=" << c.trial_index << " " << i;
    // The totals shrink with the additions, binders included.
    EXPECT_NEAR(base - 300.0, (base_full - 300.0) * c.kept, 1e-9) << c.trial_index;
    EXPECT_NEAR(top - 400.0, (top_full - 400.0) * c.kept, 1e-9) << c.trial_index;
  }
}

TEST_F(SlotCorrectionTest, AKeepRatioNeverTakesBaseCoatBinderOutOfTheCan) {
  // Only the top coat may be corrected; with the base-coat binder following the pigments
  // at 1 / 1.1 of its start proportion, an unchanged base coat still holds all its binder.
  TcamKeepRatio(core::WorkTable[0]) = 10.0;
  for (int c = 0; c < 4; ++c) core::WorkTable[0].ClassLists[1][c] = 0;
  Slots aim = slots_;
  aim.amounts[3] = 2.0;
  SetSlotTarget(aim);
  const SlotOutcome o = CorrectSlots(slots_);
  ASSERT_EQ(o.result, 0);
  ASSERT_GT(o.Quantity(3), 4.1);  // the top coat was corrected
  // The base binder starts at 267. Divided by 1.1 it would be about 242.7, and with 33 of pigment
  // the coat would total only 275.7, less than the can holds.
  EXPECT_DOUBLE_EQ(o.second, 300.0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(o.corrected.amounts[i], slots_.amounts[i], 1e-12) << i;
}

TEST_F(SlotCorrectionTest, ThePanelShowsTheJobsOwnPredictionForADualConditionJob) {
  // Work 0 is paired with work 1, whose substrate is black.
  core::WorkRecord& partner = core::WorkTable[1];
  SetUpJob(1);
  for (auto& curve : partner.SubstrateSpectra) curve.fill(0.04);
  partner.TargetSpectra = core::WorkTable[0].TargetSpectra;
  core::WorkTable[0].DualCondition = 1;
  const SlotOutcome o = CorrectSlots(slots_);
  ASSERT_EQ(o.result, 0);
  ASSERT_GT(o.second, 300.0);
  core::AngleSpectra own{}, other{};
  const Slots& c = o.corrected;
  SimulateSlotsReflectance(c.ids, c.amounts, c.layers, c.classes, own, core::WorkTable[0].SubstrateSpectra);
  SimulateSlotsReflectance(c.ids, c.amounts, c.layers, c.classes, other, partner.SubstrateSpectra);
  for (int g = 0; g < 5; ++g) {
    // Makes sure the two substrates give visibly different predictions; otherwise the next check
    // could not tell whose prediction is shown.
    ASSERT_GT(std::abs(own[g][20] - other[g][20]), 1e-3) << g;
    for (int b = 0; b < 31; b += 5) EXPECT_NEAR(core::LivePrediction.Spectra[g][b].load(), own[g][b], 1e-5) << g;
    const double de =
        core::DeltaEab(core::SpectrumToLab(own[g]), core::SpectrumToLab(core::WorkTable[0].TargetSpectra[g]));
    EXPECT_NEAR(core::LivePrediction.DeltaE[g].load(), de, 1e-3) << g;
  }
}

TEST_F(SlotCorrectionTest, AStopRequestEndsWithTheStartFormula) {
  std::stop_source stop;
  stop.request_stop();
  // The stop is requested before the search begins, and the scope must stay alive during the call
  // for the search to see it.
  core::ScopedSearchStop scope(stop.get_token());
  const SlotOutcome o = CorrectSlots(slots_);
  // A stop counts as success: the totals are written as the weights in the can, not left at the
  // sentinel as in a refusal.
  ASSERT_EQ(o.result, 0);
  EXPECT_DOUBLE_EQ(o.first, 400.0);
  EXPECT_DOUBLE_EQ(o.second, 300.0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(o.corrected.amounts[i], slots_.amounts[i], 1e-12);
}

TEST_F(SlotCorrectionTest, NothingFallsBelowTheCanAndNoCoatPassesItsSizeOverRandomBatches) {
  std::mt19937 rng(1227);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  static constexpr int kIds[4][2] = {
      {kBlue, kYellow}, {kAluminium, kAluminium + 1}, {kPearlId, kPearlId + 1}, {kWhite, kFlop}};
  int grown = 0;
  for (int round = 0; round < 12; ++round) {
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = round % 2 == 0 ? 108 : 109;
    Slots s;
    const int n = 2 + static_cast<int>(rng() % 6);
    for (int i = 0; i < n; ++i) {
      const int cls = static_cast<int>(rng() % 4);
      // Up to seven slots of at most 4.1 percent leave each coat mostly binder. The same colorant
      // may turn up in several slots.
      s.Set(i, kIds[cls][rng() % 2], static_cast<int>(rng() % 2), cls, 0.1 + 4.0 * unit(rng));
    }
    const double top = 50 + 800 * unit(rng), base = 50 + 800 * unit(rng);
    WeightBeforeAdding(core::HistoryTable[0]) = top;
    BaseWeightBeforeAdding(core::HistoryTable[0]) = base;
    // Each batch size is at least 2 percent above the weight in the can, since a full coat would
    // be refused with -1.
    BatchSize(w) = top * (1.02 + unit(rng));
    BaseBatchSize(w) = base * (1.02 + unit(rng));
    TcamKeepRatio(w) = unit(rng) < 0.5 ? 0.0 : 20.0 * unit(rng);
    for (int c = 0; c < 4; ++c) {
      w.ClassLists[1][c] = static_cast<std::int16_t>(unit(rng) < 0.8);
      w.ClassLists[3][c] = static_cast<std::int16_t>(unit(rng) < 0.8);
    }
    for (auto& f : core::FixFlags(w)) f = unit(rng) < 0.15;
    w.DumperSetting = static_cast<std::int16_t>(static_cast<int>(rng() % 101) - 50);
    Slots aim = s;
    // Factors from 0.5 to 2 make some aims ask for less pigment than the can holds, which only
    // binder can approach.
    for (int i = 0; i < n; ++i) aim.amounts[i] *= 0.5 + 1.5 * unit(rng);
    SetSlotTarget(aim);

    const SlotOutcome o = CorrectSlots(s, 1, static_cast<int>(rng() % 2));
    ASSERT_EQ(o.result, 0) << round;
    const bool base_only = o.second == 0.0;
    for (int i = 0; i < n; ++i) {
      // The random layers can leave the top coat empty; the base coat then starts from the top
      // batch weight.
      const double batch = s.layers[i] == 0 && !base_only ? base : top;
      EXPECT_GE(o.Quantity(i), s.amounts[i] * batch / 100.0 - 1e-9) << round << " slot " << i;
    }
    if (base_only) {
      EXPECT_LE(o.first, BatchSize(w) + 1e-9) << round;
    } else {
      EXPECT_LE(o.first, BatchSize(w) + 1e-9) << round;
      EXPECT_LE(o.second, BaseBatchSize(w) + 1e-9) << round;
      EXPECT_GE(o.second, base - 1e-9) << round;  // binder is never taken out
    }
    EXPECT_GE(o.first, top - 1e-9) << round;
    if (o.first > top + 1e-6 || (!base_only && o.second > base + 1e-6)) ++grown;
  }
  // The bounds above would also hold if nothing were ever added, so more than half of the twelve
  // rounds must grow a coat.
  EXPECT_GT(grown, 6);
}

}  // namespace
}  // namespace engine::testing
