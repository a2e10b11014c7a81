// The measurement windows' average and grading, and where the next triggered reading goes.

#include "core/data/state/measure_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/data/settings_block.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"

namespace core {
namespace {

class SlotAverage : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMeasurementResult();
    std::fill(std::begin(SlotUse), std::end(SlotUse), 0);
    MeasureConditions.GeometryCount = 2;
    MeasureConditions.InstrumentBandCount = 31;
  }
  void TearDown() override { ClearMeasurementResult(); }
  // A reading of `value` at every geometry and band, used in the average.
  static void Fill(int slot, double value, int use = 1) {
    for (auto& row : MeasurementBuffer.Slots[slot]) row.fill(value);
    MeasurementBuffer.SlotFilled[slot] = 1;
    SlotUse[slot] = use;
  }
  static int Grade(int slot) { return MeasurementBuffer.SlotFilled[slot].load(); }
};

TEST_F(SlotAverage, MeanOfUsedFilledSlotsWithinTheInstrumentsCounts) {
  Fill(0, 0.30);
  Fill(1, 0.32);
  Fill(2, 0.90, 2);  // excluded by the user
  Fill(3, 0.90, 0);  // filled but not taken into the window
  SlotEffectValues[0][kTextureSg15] = 2.0f;
  SlotEffectValues[1][kTextureSg15] = 4.0f;
  MeasurementBuffer.Slots[0][5][0] = 0.7;  // beyond the geometry count: not averaged
  UpdateMeasurementAverage();
  EXPECT_DOUBLE_EQ(MeasurementResult.Spectra[0][0], 0.31);
  EXPECT_DOUBLE_EQ(MeasurementResult.Spectra[1][30], 0.31);
  EXPECT_EQ(MeasurementResult.Spectra[2][0], 0.0);
  EXPECT_EQ(MeasurementResult.Spectra[5][0], 0.0);
  EXPECT_FLOAT_EQ(MeasurementResult.TextureValues[kTextureSg15], 3.0f);
  const double expected = 300.0 / 31.0 * 31 * std::fabs(std::cbrt(0.31) - std::cbrt(0.30));
  EXPECT_NEAR(SlotDeviation[0][0], expected, 1e-12);
  EXPECT_NEAR(SlotDeviation[0][1], expected, 1e-12);
  EXPECT_EQ(SlotDeviation[2][0], 0.0);
  EXPECT_EQ(Grade(2), 1);  // an excluded slot keeps its state
}

TEST_F(SlotAverage, NothingCountingLeavesZeroAndCountsAreBounded) {
  MeasurementResult.Spectra[0][0] = 0.5;
  Fill(0, 0.4, 2);
  UpdateMeasurementAverage();
  EXPECT_EQ(MeasurementResult.Spectra[0][0], 0.0);
  // Counts from a file or the settings never index past a slot.
  Fill(1, 0.2);
  MeasureConditions.GeometryCount = 5000;
  MeasureConditions.InstrumentBandCount = 500;
  UpdateMeasurementAverage();
  EXPECT_DOUBLE_EQ(MeasurementResult.Spectra[9][30], 0.2);
  EXPECT_EQ(SlotBandCount(), 31);
  EXPECT_EQ(SlotGeometryCount(), 10);
}

TEST_F(SlotAverage, GradesByDeviationAndMarksTheWorst) {
  // Six close readings and one far off: the far one is graded 4, the others by their own
  // distance from the mean that it pulls.
  for (int s = 0; s < 6; ++s) Fill(s, 0.30);
  Fill(6, 0.33);
  UpdateMeasurementAverage();
  EXPECT_EQ(Grade(6), kSlotWorst);
  EXPECT_GT(SlotDeviation[6][0], 1.4);
  for (int s = 0; s < 6; ++s) {
    ASSERT_GE(SlotDeviation[s][0], 0.7);
    ASSERT_LT(SlotDeviation[s][0], 1.4);
    EXPECT_EQ(Grade(s), kSlotDeviating) << s;
  }
  // Re-grading starts from 1: once the far reading is excluded the rest agree.
  SlotUse[6] = 2;
  UpdateMeasurementAverage();
  for (int s = 0; s < 6; ++s) EXPECT_EQ(Grade(s), kSlotMeasured) << s;
  EXPECT_EQ(Grade(6), kSlotWorst);
}

TEST_F(SlotAverage, GradeBoundaries) {
  struct Case {
    double deviation;
    int grade;
  };
  for (const Case c :
       {Case{0.0, kSlotMeasured}, Case{0.6999, kSlotMeasured}, Case{0.7, kSlotDeviating}, Case{1.3999, kSlotDeviating},
        Case{1.4, kSlotMeasured}, Case{1.4001, kSlotFar}, Case{std::nan(""), kSlotMeasured}})
    EXPECT_EQ(SlotGradeOfDeviation(c.deviation), c.grade) << c.deviation;
}

TEST_F(SlotAverage, TwoFarReadingsOnlyTheLargestIsWorst) {
  Fill(0, 0.25);
  Fill(1, 0.30);
  Fill(2, 0.50);
  UpdateMeasurementAverage();
  EXPECT_EQ(Grade(2), kSlotWorst);
  EXPECT_EQ(Grade(0), kSlotFar);
}

TEST_F(SlotAverage, NextTriggeredSlotOrder) {
  EXPECT_EQ(NextTriggeredSlot(), 0);
  for (int s = 0; s < 7; ++s) Fill(s, 0.3);
  SlotUse[2] = 0;
  EXPECT_EQ(NextTriggeredSlot(), 2);  // the first unused slot first
  SlotUse[2] = 1;
  EXPECT_EQ(NextTriggeredSlot(), 6);  // all agree: the seventh
  MeasurementBuffer.SlotFilled[1] = 2;
  MeasurementBuffer.SlotFilled[5] = 3;
  EXPECT_EQ(NextTriggeredSlot(), 5);  // 3 before 2
  MeasurementBuffer.SlotFilled[4] = 4;
  SlotUse[4] = 2;
  EXPECT_EQ(NextTriggeredSlot(), 5);  // used slots before excluded ones
  MeasurementBuffer.SlotFilled[3] = 4;
  EXPECT_EQ(NextTriggeredSlot(), 3);
}

TEST_F(SlotAverage, GateAndPutClearsTheSlotValues) {
  EXPECT_TRUE(SlotGateOpen(0));
  EXPECT_FALSE(SlotGateOpen(3));
  SlotUse[2] = 2;
  EXPECT_TRUE(SlotGateOpen(3));
  EXPECT_FALSE(SlotGateOpen(7));
  SlotEffectValues[3][1] = 5.0f;
  SlotDeviation[3][1] = 2.0;
  ClearMeasurementResult();
  EXPECT_EQ(SlotUse[2], 2);
  EXPECT_EQ(SlotEffectValues[3][1], 0.0f);
  EXPECT_EQ(SlotDeviation[3][1], 0.0);
}

}  // namespace
}  // namespace core
