#include "instruments/gonio/gonio_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "instruments/gonio/gonio_commands.h"
#include "instruments/gonio/gpib_layer.h"
#include "instruments/tests/gonio_test_support.h"

namespace {

using namespace instruments::gonio;

class GonioSequenceTest : public instruments::gonio_testing::GonioTest {
 protected:
  // The commands from the first `first` on.
  std::vector<std::string> After(const std::string& first) const {
    const auto all = sim_->Commands();
    auto it = std::find(all.begin(), all.end(), first);
    return {it, all.end()};
  }
};

TEST_F(GonioSequenceTest, WithoutABoundBoardNothingIsMeasuredOrCleared) {
  InstallGpibBoard(nullptr);
  core::SideSpectra[0][0][0] = 0.7;
  Rudu(0, 45, 0);
  EXPECT_EQ(GpibOpen(), kGpibNoBoard);
  EXPECT_EQ(StartGonioRun(false), GonioRunRefusal::kNoGoniometer);
  EXPECT_NE(GonioRunRefusalText(GonioRunRefusal::kNoGoniometer), "");
  // The dry run walks the sequence all the same, each command completing at once.
  ASSERT_EQ(StartGonioRun(true), GonioRunRefusal::kNone);
  JoinGonioRun();
  EXPECT_EQ(core::SequenceProgress, core::kSequenceEnded);
  EXPECT_EQ(core::SideSpectra[0][0][0], 0.7);
  EXPECT_EQ(core::SideFilled[0], 0);
}

TEST_F(GonioSequenceTest, AMeasurementRunStoresCalibratedSpectraColoursAndEncoders) {
  // Side B holds an earlier measurement that a run on side A must keep.
  core::SideSpectra[1][0][0] = 0.42;
  core::SideFilterCode[1][0] = 11;
  sim_->SetModel([](double illuminant, double receiver, double, double, int band) {
    return illuminant == 45 && receiver == 0 ? 0.9 : 0.5 + 0.005 * band;
  });
  Rudu(0, 45, 0);
  Rudu(1, -30, 15);
  Rudu(2, 60, -20);
  Run();
  EXPECT_EQ(core::SideSpectra[0][0][10], 0.9);  // a reading of 9000 in "T%-Air"
  EXPECT_NEAR(core::SideSpectra[0][1][34], 0.5 + 0.005 * 34, 1e-12);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(core::SideFilterCode[0][r], 1) << r;
  EXPECT_EQ(core::SideFilterCode[0][3], 0);
  EXPECT_EQ(core::SideFilled[0], 1);
  EXPECT_GT(core::SideColourValues[0][0][core::kSideY], 80);
  EXPECT_NEAR(core::SideColourValues[0][0][core::kSideL], 100 * std::cbrt(0.9) * 1.16 - 16, 0.5);
  // The last geometry's arms, read back by "RAG" and "IAG" (a negative arm is sent + 360).
  EXPECT_EQ(core::SideReceiveReading[0][2], 3400);
  EXPECT_EQ(core::SideIlluminantReading[0][2], 400);
  EXPECT_EQ(core::SideReceiveReading[0][1], 150);
  EXPECT_EQ(core::SideSpectra[1][0][0], 0.42);
  EXPECT_EQ(core::SideFilterCode[1][0], 11);
  // The order of one geometry: arms, measurement, encoders.
  const auto sent = After("M10150");
  ASSERT_GE(sent.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 5),
            (std::vector<std::string>{"M10150", "M23300", "MEA", "RAG", "IAG"}));
  EXPECT_EQ(sim_->CountOf("MEA"), 3);
}

TEST_F(GonioSequenceTest, RangingWalksTheSampleFiltersThenTakesG1) {
  sim_->SetModel([](double, double, double, double, int) { return 0.9; });
  sim_->SetCounts(1e7, 40000);  // over range through A5, within it through A2 with G1
  Rudu(0, 45, 0);
  Run();
  EXPECT_EQ(core::SideFilterCode[0][0], 16);
  EXPECT_EQ(core::SideOverRange[0][0], 0);
  EXPECT_NEAR(core::SideSpectra[0][0][0], 0.9, 0.9 * 0.02);  // five digits of a small ratio
  // The filter commands after the first reading: up the sample wheel, A2 with G1, then back.
  std::vector<std::string> filters;
  for (const auto& c : After("MEA")) {
    if (c[0] == 'A' || c[0] == 'B' || c.starts_with("G1")) filters.push_back(c);
  }
  EXPECT_EQ(filters, (std::vector<std::string>{"A2", "A3", "A4", "A5", "A2", "G1N", "A1", "G1F"}));
  EXPECT_EQ(sim_->CountOf("MEA"), 6);
  EXPECT_EQ(sim_->CountOf("TST"), 5);
  EXPECT_EQ(sim_->SampleFilter(), 1);
  EXPECT_FALSE(sim_->G1In());
}

TEST_F(GonioSequenceTest, ExhaustedRangingKeepsTheFiltersOfTheReadingAndMarksTheRow) {
  sim_->SetModel([](double, double, double, double, int) { return 0.9; });
  sim_->SetCounts(1e9, 1e8);  // beyond every sample and reference filter
  Rudu(0, 45, 0);
  Run();
  EXPECT_EQ(core::SideFilterCode[0][0], 29);  // A5 with G1 and B5, as measured
  EXPECT_EQ(core::SideOverRange[0][0], 1);
  EXPECT_EQ(sim_->CountOf("MEA"), 9);  // A1..A5, A2 + G1 .. A5 + G1 with B2..B5 on the way
}

TEST_F(GonioSequenceTest, FlaggedRowsAreSkippedAndTheTiltStepsFollowTheUnit) {
  core::GonioMachineState.OptionUnit = core::kOptionTilt;
  Rudu(0, 45, 0, 30);
  Rudu(1, 45, 0, 10);
  Rudu(2, 45, 0, 10.03f);
  RebuildAngleTables();
  core::GeometryErrorFlags[1] = 1;
  core::SideColourValues[0][1][core::kSideL] = 55;  // from an earlier measurement
  ASSERT_EQ(StartGonioRun(false), GonioRunRefusal::kNone);
  JoinGonioRun();
  EXPECT_EQ(core::SideFilterCode[0][1], 99);
  EXPECT_EQ(core::SideSpectra[0][1][0], 0.0);
  EXPECT_EQ(core::SideColourValues[0][1][core::kSideL], 0.0) << "no colour of the earlier sample stays";
  EXPECT_EQ(sim_->CountOf("MEA"), 2);
  // 30 degrees of 0.036: 833 steps forward from home; then back to 10.03: -554.7 steps.
  EXPECT_EQ(sim_->CountOf("N1F00833"), 1);
  EXPECT_EQ(sim_->CountOf("N1B00554"), 1);
}

TEST_F(GonioSequenceTest, TheTiltIsReHomedAfterItsIntervalOfMoves) {
  core::GonioMachineState.OptionUnit = core::kOptionTilt;
  core::RuduMachineParams.TiltHomeInterval = 3;
  for (int r = 0; r < 6; ++r) Rudu(r, 45, 0, static_cast<float>(r + 1));
  Run();
  // Homes at the start and before the fifth geometry (after the fourth move).
  EXPECT_EQ(sim_->CountOf("N1Z"), 2);
  const auto sent = sim_->Commands();
  const auto second_home = std::find(std::find(sent.begin(), sent.end(), "N1Z") + 1, sent.end(), "N1Z");
  ASSERT_NE(second_home, sent.end());
  EXPECT_EQ(std::count(sent.begin(), second_home, "MEA"), 4);
  sim_->ClearCommands();
  Run(true);
  // The simulation re-homes once the count reaches the interval: before the fourth.
  const auto moved = sim_->Commands();
  const auto home = std::find(std::find(moved.begin(), moved.end(), "N1Z") + 1, moved.end(), "N1Z");
  ASSERT_NE(home, moved.end());
  EXPECT_EQ(std::count_if(moved.begin(), home, [](const std::string& c) { return c.starts_with("M1"); }), 3);
  EXPECT_EQ(sim_->CountOf("N1Z"), 2);
}

TEST_F(GonioSequenceTest, ASimulationMovesWithoutMeasuringOrClearingEitherSide) {
  core::SideSpectra[0][0][0] = 0.3;
  core::SideSpectra[1][0][0] = 0.4;
  core::SideFilterCode[0][0] = 12;
  Rudu(0, 45.06f, -30.01f);
  Rudu(1, -45, 0);
  Run(true);
  EXPECT_EQ(sim_->CountOf("MEA"), 0);
  EXPECT_EQ(sim_->CountOf("M20450"), 1);  // truncated, not rounded
  EXPECT_EQ(sim_->CountOf("M13299"), 1);
  EXPECT_EQ(sim_->CountOf("M23150"), 1);
  EXPECT_EQ(core::SideSpectra[0][0][0], 0.3);
  EXPECT_EQ(core::SideSpectra[1][0][0], 0.4);
  EXPECT_EQ(core::SideFilterCode[0][0], 12);
  EXPECT_EQ(core::GonioMachineState.StatusWords[2], 2);
}

TEST_F(GonioSequenceTest, AGoniometerThatStopsAnsweringEndsTheRunWithoutStoringZeros) {
  Rudu(0, 45, 0);
  Rudu(1, 30, 0);
  sim_->SetAnswering(false);
  Run();
  EXPECT_EQ(core::SideFilled[0], 0);
  EXPECT_EQ(core::SideFilterCode[0][0], 0);
  EXPECT_NE(LastGonioRunError(), "");
}

TEST_F(GonioSequenceTest, AStopRequestEndsTheRunAfterTheGeometryInProgress) {
  // The stop arrives while the first geometry is being measured.
  sim_->SetModel([](double, double, double, double, int) {
    core::MeasureRunState = 2;
    return 0.5;
  });
  Rudu(0, 45, 0);
  Rudu(1, 30, 0);
  Rudu(2, 15, 0);
  Run();
  EXPECT_EQ(sim_->CountOf("MEA"), 1);
  EXPECT_EQ(core::SideSpectra[0][0][0], 0.5);
  EXPECT_EQ(core::SideFilled[0], 1);  // a stopped run ends as a finished one
  EXPECT_EQ(core::SequencePoint.load(), 0);
}

TEST_F(GonioSequenceTest, MeasuringKindsScaleTheReading) {
  sim_->SetModel([](double, double, double, double, int) { return 0.5; });
  core::GonioMachineState.OptionUnit = core::kOptionTilt;
  Rudu(0, 45, 0, 85);
  const struct {
    int kind;
    double expect;
  } kinds[] = {
      {core::kMeasureReflectanceNormal, 0.5 * kWhiteReference[5] / std::cos(80 * 3.1415926 / 180)},
      {core::kMeasureReflectanceSpecular, 0.5 * FresnelFactor(kGlassRefractiveIndex[5], 45)},
      {core::kMeasureTransmissionDiffuse, 0.5 * kDiffuseReference[5]},
  };
  for (const auto& k : kinds) {
    core::MeasureKind = k.kind;
    Run();
    EXPECT_NEAR(core::SideSpectra[0][0][5], k.expect, 1e-12) << k.kind;
  }
}

}  // namespace
