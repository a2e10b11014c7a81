// The damped correction: refusals, the bounds every quantity keeps, the volume limit and
// the damping by the work's number of corrections and its Dumper.

#include "engine/optimise/damped_correction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/correction_switches.h"
#include "core/data/tables/amount_search_tables.h"
#include "engine/optimise/correction_support.h"
#include "engine/optimise/tests/correction_fixture.h"

namespace engine::testing {
namespace {

constexpr double kUntouched = -123.0;

struct Outcome {
  int result = 0;
  Trial corrected;
  double total = kUntouched;
};

class DampedCorrectionTest : public CorrectionTest {
 protected:
  void SetUp() override {
    CorrectionTest::SetUp();
    trial_ = TwoCoatTrial();
    SetFirstBatch(trial_, 500.0);
    SetTarget(0, TwoCoatAim());
    core::WorkTable[0].DumperSetting = -50;  // shown 0: nothing held back
    core::AdditionAllowance[0] = 50.0;       // room for the aim's larger colorant share
  }
  void TearDown() override {
    core::AdditionAllowance[0] = 0.0;
    CorrectionTest::TearDown();
  }
  Outcome Correct(int iterations = 3, int mode = 0) const {
    Outcome o;
    o.corrected = trial_;
    Formula& f = o.corrected.f;
    o.result = DampedCorrectionSearch(0, 0.0, f.abs_ids, f.abs_amounts, trial_.counts[0], f.met_ids, f.met_amounts,
                                      trial_.counts[1], f.prl_ids, f.prl_amounts, trial_.counts[2], f.flop_ids,
                                      f.flop_amounts, trial_.counts[3], iterations, mode, &o.total);
    return o;
  }
  // Quantity in the can of entry (cls, pos).
  static double Quantity(const Trial& t, int cls, int pos, double total) { return t.Amount(cls, pos) * total / 100.0; }
  static constexpr std::pair<int, int> kMembers[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}};

  Trial trial_;
};

TEST_F(DampedCorrectionTest, RefusesWithoutRoomOrTrialAndWritesNothing) {
  struct Case {
    const char* what;
    double batch, batch_size;
    int trial_index;
  } cases[] = {{"batch equals the batch size", 1000.0, 1000.0, 1},
               {"batch above the batch size", 1200.0, 1000.0, 1},
               {"empty batch", 0.0, 1000.0, 1},
               {"no batch size", 500.0, 0.0, 1},
               {"no measured trial", 500.0, 1000.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeightBeforeAdding(core::HistoryTable[0]) = c.batch;
    BatchSize(core::WorkTable[0]) = c.batch_size;
    core::CurrentHistoryStep = c.trial_index;
    const Outcome o = Correct();
    EXPECT_EQ(o.result, kCorrectionRefused);
    EXPECT_EQ(o.total, kUntouched);
    for (auto [cls, pos] : kMembers) EXPECT_EQ(o.corrected.Amount(cls, pos), trial_.Amount(cls, pos));
  }
}

TEST_F(DampedCorrectionTest, AddsTowardsTheAimAndKeepsLockedAndSwitchedOffMembers) {
  const double before = CorrectionScorer(0).Score(GroupedPredictor(trial_.f.Groups()));
  const Outcome free = Correct();
  ASSERT_EQ(free.result, 0);
  EXPECT_LT(CorrectionScorer(0).Score(GroupedPredictor(free.corrected.f.Groups())), before);
  EXPECT_GT(free.total, 500.0);
  EXPECT_LE(free.total, 1000.0);
  for (auto [cls, pos] : kMembers)
    EXPECT_GE(Quantity(free.corrected, cls, pos, free.total), Quantity(trial_, cls, pos, 500.0) - 1e-9);
  EXPECT_GT(Quantity(free.corrected, 0, 0, free.total), Quantity(trial_, 0, 0, 500.0) + 0.1);  // more blue

  // Blue locked and the metallic class switched off: both keep their quantities in the can.
  core::WorkRecord& w = core::WorkTable[0];
  w.FormulaSlotFlags[0] = 1;
  w.ClassLists[1][1] = 0;
  const Outcome held = Correct();
  ASSERT_EQ(held.result, 0);
  EXPECT_NEAR(Quantity(held.corrected, 0, 0, held.total), 15.0, 1e-9);
  EXPECT_NEAR(Quantity(held.corrected, 1, 0, held.total), 40.0, 1e-9);
  w.FormulaSlotFlags[0] = 0;
}

TEST_F(DampedCorrectionTest, ATotalPastTheBatchSizeIsScaledBackToIt) {
  BatchSize(core::WorkTable[0]) = 503.0;
  const Outcome o = Correct();
  ASSERT_EQ(o.result, 0);
  EXPECT_LE(o.total, 503.0 + 1e-9);
  EXPECT_GT(o.total, 500.0);
}

// The search is the same whatever the Dumper; only what it found is held back afterwards.
TEST_F(DampedCorrectionTest, HoldsBackAShareOfEveryAdditionByTrialIndexAndDumper) {
  struct Case {
    int trial_index;
    std::int16_t dumper;  // shown value minus 50
    double share;
  } cases[] = {{1, 0, 0.2}, {1, -50, 0.0}, {1, 50, 0.4}, {2, 0, 0.08}, {5, 0, 0.01}, {6, 0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "trial " << c.trial_index << " dumper " << c.dumper);
    core::CurrentHistoryStep = c.trial_index;
    WeightBeforeAdding(core::HistoryTable[c.trial_index - 1]) = 500.0;
    core::WorkTable[0].DumperSetting = -50;
    const Outcome full = Correct(1);
    core::WorkTable[0].DumperSetting = c.dumper;
    const Outcome damped = Correct(1);
    ASSERT_EQ(full.result, 0);
    ASSERT_EQ(damped.result, 0);
    double held_back = 0.0;
    for (auto [cls, pos] : kMembers) {
      const double start = Quantity(trial_, cls, pos, 500.0);
      const double added = Quantity(full.corrected, cls, pos, full.total) - start;
      EXPECT_NEAR(Quantity(damped.corrected, cls, pos, damped.total), start + added * (1.0 - c.share), 1e-7);
      held_back += added * c.share;
    }
    EXPECT_NEAR(damped.total, full.total - held_back, 1e-7);
  }
}

// Without passes the result is the subset search's start; mode 1 leaves it undamped.
TEST_F(DampedCorrectionTest, NoPassesGiveTheStartDampedOnlyInModeZero) {
  core::WorkTable[0].DumperSetting = 0;
  const Outcome plain = Correct(0, 0);
  const Outcome wide = Correct(0, 1);
  ASSERT_EQ(plain.result, 0);
  ASSERT_EQ(wide.result, 0);
  for (auto [cls, pos] : kMembers) {
    const double start = Quantity(trial_, cls, pos, 500.0);
    const double added = Quantity(wide.corrected, cls, pos, wide.total) - start;
    EXPECT_GE(added, -1e-9);
    EXPECT_NEAR(Quantity(plain.corrected, cls, pos, plain.total), start + 0.8 * added, 1e-7);
  }
}

// A negative limit is no limit: the passes go on where a limit of 0 runs none.
TEST_F(DampedCorrectionTest, ANegativeIterationLimitSearchesUntilSettled) {
  const Outcome start = Correct(0);
  const Outcome searched = Correct(-1);
  ASSERT_EQ(start.result, 0);
  ASSERT_EQ(searched.result, 0);
  EXPECT_LT(CorrectionScorer(0).Score(GroupedPredictor(searched.corrected.f.Groups())),
            CorrectionScorer(0).Score(GroupedPredictor(start.corrected.f.Groups())));
}

// The shade offsets come from the work in hand, not from the job whose target is aimed at.
TEST_F(DampedCorrectionTest, AimsAtTheTargetShiftedByTheCurrentWorksOffsets) {
  // Work 1 is the batch in hand; job 0 keeps the target.
  SetUpJob(1);
  core::AdditionAllowance[1] = 50.0;
  core::CurrentWork = 1;
  const Outcome plain = Correct();
  auto lighter = [](int work, float dl) {
    for (float& o : core::WorkTable[work].Tolerance.OffsetL) o = dl;
  };
  lighter(0, 5.0f);
  const Outcome job_shifted = Correct();
  lighter(0, 0.0f);
  lighter(1, 5.0f);
  const Outcome work_shifted = Correct();
  lighter(1, 0.0f);
  core::AdditionAllowance[1] = 0.0;
  core::CurrentWork = 0;
  ASSERT_EQ(plain.result, 0);
  ASSERT_EQ(job_shifted.result, 0);
  ASSERT_EQ(work_shifted.result, 0);
  EXPECT_EQ(job_shifted.total, plain.total);
  bool moved = work_shifted.total != plain.total;
  for (auto [cls, pos] : kMembers) {
    EXPECT_EQ(job_shifted.corrected.Amount(cls, pos), plain.corrected.Amount(cls, pos));
    moved = moved || work_shifted.corrected.Amount(cls, pos) != plain.corrected.Amount(cls, pos);
  }
  EXPECT_TRUE(moved) << "the current work's offsets must move the aim";
}

}  // namespace
}  // namespace engine::testing
