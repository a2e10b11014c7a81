// The correction flow's shared rules: the row a correction starts from, the colorants it
// may add, the top-layer additive rule and the candy sweep's totals and choice.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/correction_flow.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"

namespace calc {
namespace {

TEST(CorrectionFlowTest, TheBaseFormulaComesFromTheRowBeforeTheTrialExceptForALaboratoryAppend) {
  struct Case {
    int trial, refinish, type, row;
  };
  const Case cases[] = {
      {0, 1, 1, 0},  // the first batch has no row before it
      {3, 1, 1, 2}, {3, 1, 0, 2},
      {3, 0, 0, 2}, {3, 0, 1, 0},  // "Laboratory Refinishing" with "APPEND": always the first batch
      {1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    CorrectionJob job;
    job.trial = c.trial, job.refinish_mode = c.refinish, job.correction_type = c.type;
    EXPECT_EQ(CorrectionBaseRow(job), c.row) << c.trial << " " << c.refinish << " " << c.type;
  }
  EXPECT_EQ(RowBefore(0), 0);
  EXPECT_EQ(RowBefore(4), 3);
}

TEST(CorrectionFlowTest, TheAddableColorantsAreTheSetUpsStateOneColorantsOfAKindAndLayer) {
  core::CorrectionSelection = core::CorrectionSelectionRecord{};
  core::CorrectionSelection.states[0][7] = 1;
  core::CorrectionSelection.states[0][3] = 1;
  core::CorrectionSelection.states[0][5] = 2;  // must-use marks are no additions
  core::CorrectionSelection.states[4 + 2][9] = 1;
  EXPECT_EQ(AddableColorants(0, 0), (std::vector<int>{3, 7}));
  EXPECT_EQ(AddableColorants(2, 1), (std::vector<int>{9}));
  EXPECT_TRUE(AddableColorants(2, 0).empty());
  core::CorrectionSelection = core::CorrectionSelectionRecord{};
}

class ShareTopLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = core::FfLayerRole[20];
    core::FfLayerRole[20] = 5;  // an "AUX" additive keeps its amount
    core::FfLayerRole[21] = core::FfLayerRole[22] = 0;
  }
  void TearDown() override { core::FfLayerRole[20] = saved_; }
  std::int16_t saved_ = 0;
};

TEST_F(ShareTopLayerTest, TheOtherAdditivesShareWhatTheColorantsLeaveOrGiveWayWhenThereIsNone) {
  const std::int16_t ids[5] = {20, 21, 22, -1, -1};
  const float amounts[5] = {4.0f, 1.0f, 2.0f, 0.0f, 0.0f};
  {
    // Colorants 90 with kind-5 additives of 4 leave 6 for the others, in proportion.
    double a = 60.0, b = 30.0;
    double* colorants[] = {&a, &b};
    float shared[5] = {9, 9, 9, 9, 9};
    ShareTopLayer(ids, amounts, shared, colorants, 2);
    EXPECT_FLOAT_EQ(shared[0], 4.0f);
    EXPECT_FLOAT_EQ(shared[1], 2.0f);
    EXPECT_FLOAT_EQ(shared[2], 4.0f);
    EXPECT_EQ(shared[3], 0.0f);
    EXPECT_EQ(a, 60.0);
    EXPECT_EQ(b, 30.0);
  }
  {
    // Colorants 98: the others get nothing and the colorants are scaled by 96 / 98.
    double a = 70.0, b = 28.0;
    double* colorants[] = {&a, &b};
    float shared[5];
    ShareTopLayer(ids, amounts, shared, colorants, 2);
    EXPECT_FLOAT_EQ(shared[0], 4.0f);
    EXPECT_EQ(shared[1], 0.0f);
    EXPECT_EQ(shared[2], 0.0f);
    EXPECT_NEAR(a, 70.0 * 96.0 / 98.0, 1e-5);
    EXPECT_NEAR(b, 28.0 * 96.0 / 98.0, 1e-5);
  }
  {
    // Only kind-5 additives hold an amount: nothing to divide, no NaN.
    const float only_kept[5] = {4.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    double a = 50.0;
    double* colorants[] = {&a};
    float shared[5];
    ShareTopLayer(ids, only_kept, shared, colorants, 1);
    for (float v : shared) EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(shared[1], 0.0f);
    EXPECT_FLOAT_EQ(shared[0], 4.0f);
  }
}

TEST(CorrectionFlowTest, TheSweepTotalsStepDownFromTheStartTotal) {
  const double r60[9] = {58, 52, 46, 40, 34, 28, 22, 16, 10};
  for (int i = 1; i <= 9; ++i) {
    EXPECT_NEAR(SweepTotal(60.0, i), r60[i - 1], 1e-9) << i;
    EXPECT_NEAR(SweepTotal(100.0, i), 100.0 - 10.0 * i, 1e-9) << i;
  }
}

TEST(CorrectionFlowTest, TheSweepStartsFromTheDesignatedEffectColorantsCalibrationOrNotAtAll) {
  const std::int32_t saved_index = core::StdMetallicIndex;
  const double saved[2] = {core::EmEbConc[3][2], core::EmEbConc[3][3]};
  core::StdMetallicIndex = -1;
  EXPECT_EQ(SweepStartTotal(), 0.0);
  core::StdMetallicIndex = 3;
  core::EmEbConc[3][2] = 40.0, core::EmEbConc[3][3] = 20.0;
  EXPECT_EQ(SweepStartTotal(), 60.0);
  core::EmEbConc[3][3] = 70.0;
  EXPECT_EQ(SweepStartTotal(), 100.0);
  core::EmEbConc[3][2] = core::EmEbConc[3][3] = 0.0;
  EXPECT_EQ(SweepStartTotal(), 0.0);
  core::StdMetallicIndex = saved_index;
  core::EmEbConc[3][2] = saved[0], core::EmEbConc[3][3] = saved[1];
}

TEST(CorrectionFlowTest, TheSweepRowIsTheLowestObjectiveOrTheHidingRuleWhichDecidesWhenBothAreOn) {
  core::ClearWorkSlot(0);
  CorrectionJob job;
  job.work = 0;
  job.geometries = 2;
  const double objective[kSweepRows] = {5, 4, 3, 1, 1, 2, 6, 7, 8, 9};
  double hiding[kSweepRows][10] = {};
  for (int i = 0; i < kSweepRows; ++i) hiding[i][0] = hiding[i][1] = 3.0 - 0.25 * i;
  core::WorkRecord& w = core::WorkTable[0];
  struct Case {
    std::int16_t minimum_de, hiding_power;
    double limit;
    int row;
  };
  const Case cases[] = {
      {1, 0, 0.0, 3},  // the lowest objective, the first on ties
      {0, 1, 1.0, 8},  // the first row whose differences are all within the limit
      {1, 1, 1.0, 8},  // both on: the hiding rule decides
      {0, 1, 0.2, 9},  // no row within the limit: the smallest largest difference
  };
  for (const Case& c : cases) {
    w.MinimumDeOptimize = c.minimum_de, w.HidingPowerOptimize = c.hiding_power, w.HidingPowerValue = c.limit;
    EXPECT_EQ(ChooseSweepRow(job, objective, hiding), c.row) << c.minimum_de << c.hiding_power << " " << c.limit;
  }
  // The work's dE* limits at the third to fifth geometry take over when a row meets all
  // three; a limit of 0 admits only 0, so then the overall limit decides again.
  job.geometries = 5;
  for (int i = 0; i < kSweepRows; ++i)
    for (int g = 0; g < 5; ++g) hiding[i][g] = 3.0 - 0.25 * i;
  w.MinimumDeOptimize = 0, w.HidingPowerOptimize = 1, w.HidingPowerValue = 1.0;
  w.AngleDeltaLimits[0][3] = w.AngleDeltaLimits[1][3] = w.AngleDeltaLimits[2][3] = 2.0f;
  EXPECT_EQ(ChooseSweepRow(job, objective, hiding), 4);
  w.AngleDeltaLimits[1][3] = 0.0f;
  EXPECT_EQ(ChooseSweepRow(job, objective, hiding), 8);
  core::ClearWorkSlot(0);
}

}  // namespace
}  // namespace calc
