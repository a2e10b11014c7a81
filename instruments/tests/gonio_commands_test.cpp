/*
 * Checks the goniometer's command layer in two stages: first command texts, reply parsing and
 * GP-IB error texts as plain function calls, then whole exchanges with the simulated machine. The
 * exchange tests pass much of their input through core globals such as the home offsets, the
 * machine state and the settings, and read results back from there, so these have to be set before
 * the call under test. The closing test covers the arithmetic for rotation, tilt and reflection,
 * and needs no simulator.
 */
#include "instruments/gonio/gonio_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/measure_geometry.h"
#include "core/data/state/gonio_state.h"
#include "instruments/gonio/gonio_angle_tables.h"
#include "instruments/gonio/gonio_calibration.h"
#include "instruments/gonio/gonio_sequence.h"
#include "instruments/gonio/gpib_layer.h"
#include "instruments/tests/gonio_test_support.h"

namespace {

using namespace instruments::gonio;

TEST(GonioCommandTextTest, ArmsStepsAndFilters) {
  // M, the arm number, then the angle in tenths of a degree on four digits. Negative angles are
  // moved up by a full turn: -45 becomes 315.0 and is sent as 3150.
  EXPECT_EQ(ArmCommandRounded(2, -45.0), "M23150");
  EXPECT_EQ(ArmCommandRounded(1, 135.0), "M11350");
  EXPECT_EQ(ArmCommandRounded(1, 44.96), "M10450");  // "%4.0f" rounds
  // 44.96 degrees is 449.6 tenths: cutting gives 0449 where the rounded form gives 0450.
  EXPECT_EQ(ArmCommandTruncated(1, 44.96), "M10449");
  EXPECT_EQ(ArmCommandTruncated(2, -45.0), "M23150");  // never a sign
  // The full turn is taken off first: 361.5 becomes 1.5 degrees, sent as 0015.
  EXPECT_EQ(ArmCommandWrapped(2, 361.5), "M20015");
  EXPECT_EQ(StepCommand(1, -7), "N1B00007");
  EXPECT_EQ(StepCommand(2, 120), "N2F00120");
  EXPECT_EQ(StepCommand(1, 0), std::nullopt);
  EXPECT_EQ(StepsFor(0.03, 0.036), 0);  // no tilt command for it
  // Steps are cut towards zero and not rounded: -1.0 / 0.024 is about -41.7 and gives -41, just as
  // 0.03 / 0.036 gives 0.
  EXPECT_EQ(StepsFor(-1.0, 0.024), -41);
  EXPECT_EQ(CommandTimeout("A3"), 6000);
  EXPECT_EQ(CommandTimeout("M20450"), 20000);
  EXPECT_EQ(CommandTimeout("MEA"), 10000);
  EXPECT_EQ(CommandTimeout("RAG"), 1000);
}

TEST(GonioCommandTextTest, RepliesAreReadAtTheirFixedPositions) {
  const struct {
    const char* line;
    int status;
  } statuses[] = {{"$OK", 0}, {"EO1", 1}, {"EO2", 2}, {"EO3", 3}, {"EO4", -1}, {"", -1}, {"E", -1}};
  for (const auto& s : statuses) EXPECT_EQ(ParseStatusLine(s.line), s.status) << s.line;
  EXPECT_EQ(ParseDataValue("D001 12345"), 12345.0);
  EXPECT_EQ(ParseDataValue("D001"), 0.0);  // a short line reads as 0
  EXPECT_EQ(ParseDataCount("L034 62001xx"), 62001);
  EXPECT_EQ(ParseAngleTenths("1350 extra"), 1350);
}

TEST(GpibErrorTextTest, ReturnCodesAndStatusBits) {
  std::string out;
  EXPECT_EQ(GpibErrorText("GpTalk", 0x0100, out), 0);
  EXPECT_EQ(out, "GpTalk : 正常終了しました。 -- [SRQ]を受信<STATUS>");
  EXPECT_EQ(GpibErrorText("GpListen", 0x00FE, out), 1);
  EXPECT_EQ(out, "GpListen : タイムアウトしました。");
  out = "before";
  EXPECT_EQ(GpibErrorText("GpGet", 5, out), 1);
  EXPECT_EQ(out, "before");
  EXPECT_EQ(GpibErrorText("GpPoll", 0x0305, out), 1);
  // The low byte is the return code and the high byte holds the status bits. Code 5 has no text,
  // so the string passed in stays and only the suffix for bits 0x01 and 0x02 is added; a caller
  // reusing the string keeps its old contents.
  EXPECT_EQ(out, "before -- [SRQ]と[IFC]を受信<STATUS>");
  EXPECT_EQ(GpibErrorText("GpGet", 201, out), 1);
  EXPECT_EQ(out, "GpGet : 他のイベントが実行中です｡");
}

class GonioExchangeTest : public instruments::gonio_testing::GonioTest {};

TEST_F(GonioExchangeTest, HomeProceduresFollowTheOptionUnit) {
  // Entry 0 is the tilt offset with the tilt and rotate unit, entry 1 the rotation offset, and
  // entry 2 the tilt offset when the tilt unit is fitted alone. The sign picks the direction
  // letter, F or B.
  core::AxisHomeOffsets[0] = 31;
  core::AxisHomeOffsets[1] = -2;
  core::AxisHomeOffsets[2] = 25;
  core::GonioMachineState.OptionUnit = core::kOptionTiltRotate;
  core::GonioMachineState.TiltRotatePosition[0] = 5;
  HomeTilt();
  HomeRotation();
  EXPECT_EQ(sim_->Commands(), (std::vector<std::string>{"N1Z", "N1F00031", "N2Z", "N2B00002"}));
  EXPECT_EQ(core::GonioMachineState.TiltRotatePosition[0], 0);
  sim_->ClearCommands();
  core::GonioMachineState.OptionUnit = core::kOptionTilt;
  HomeTilt();
  HomeRotation();  // no rotate unit
  EXPECT_EQ(sim_->Commands(), (std::vector<std::string>{"N1Z", "N1F00025"}));
  core::AxisHomeOffsets[1] = 1;
}

TEST_F(GonioExchangeTest, AMeasurementReadsItsStatusAndThirtyFiveLines) {
  sim_->SetModel([](double, double, double, double, int band) { return 0.5 + 0.01 * band; });
  const MeasureReply reply = MeasureOnce();
  EXPECT_EQ(reply.wait_result, 0);
  EXPECT_EQ(reply.status, 0);
  // Readings are whole numbers in units of 1/10000: 0.5 arrives as 5000 and band 34, at 0.84, as
  // 8400.
  EXPECT_EQ(reply.readings[0], 5000);
  EXPECT_EQ(reply.readings[34], 8400);
  // A second activity is refused while one owns the goniometer.
  auto owner = GonioActivity::TryBegin(GonioActivityKind::kMaintenance);
  ASSERT_TRUE(owner);
  EXPECT_FALSE(GonioActivity::TryBegin(GonioActivityKind::kPositioning));
  EXPECT_EQ(StartGonioRun(false), GonioRunRefusal::kBusy);
  EXPECT_EQ(StartGonioRun(true), GonioRunRefusal::kBusy);
  EXPECT_EQ(OnCalibration(), GonioActivity::kBusyText);
  EXPECT_EQ(OnSamplePosition(), GonioActivity::kBusyText);
  EXPECT_EQ(sim_->CountOf("CAW"), 0);
}

TEST_F(GonioExchangeTest, AngleTablesFollowTheCoordinateModeAndTheSettingsKeepTheMeasuringKind) {
  // A stale flag and angle are planted so that the rebuild has something to clear even though no
  // geometry is defined.
  core::GeometryErrorFlags[0] = 1;
  core::RuduAngleTable[0][0] = 5;
  RebuildAngleTables();  // an empty definition
  EXPECT_EQ(core::RuduAngleTable[0][0], 0.0f);
  EXPECT_EQ(core::GeometryErrorFlags[0], 0);
  Rudu(0, 45, 30, 0, 0);
  RebuildAngleTables();
  EXPECT_EQ(core::RuduAngleTable[0][1], 30.0f);
  EXPECT_EQ(core::MachineTargetTable[0][1], 30.0f);
  float back[4] = {};
  core::ConvertGonioAngles(0, core::NormAngleTable[0], back);
  EXPECT_NEAR(back[0], 45, 0.01);
  EXPECT_NEAR(back[1], 30, 0.01);
  // Kept in NORMAL coordinates the other way round.
  core::SettingsBlock.GeometryCoordinateSetting = 0;
  RebuildAngleTables();
  EXPECT_EQ(core::NormAngleTable[0][1], 30.0f);

  core::SettingsBlock.MeasureKindSetting = 3;
  std::vector<std::uint8_t> image(core::kSettingsBlockSize);
  core::PackSettings(core::SettingsBlock, image);
  EXPECT_EQ(image[0x902], 3);
  EXPECT_EQ(image[0x903], 0);
  auto back_block = std::make_unique<core::SettingsRecord>();
  core::UnpackSettings(image, *back_block);
  EXPECT_EQ(back_block->MeasureKindSetting, 3);
}

TEST(GonioRunRulesTest, RotationAndTiltCompensation) {
  EXPECT_DOUBLE_EQ(RotationStep(350, 10, 0), 340);
  // The step is the first angle minus the second. With mode 0, -340 gains a full turn and becomes
  // 20, but -80 stays; with mode 1, -80 becomes 280 too. A positive 340 is not shortened to -20.
  EXPECT_DOUBLE_EQ(RotationStep(10, 350, 0), 20);
  EXPECT_DOUBLE_EQ(RotationStep(10, 350, 1), 20);
  EXPECT_DOUBLE_EQ(RotationStep(90, 10, 0), 80);
  EXPECT_DOUBLE_EQ(RotationStep(10, 90, 0), -80);
  EXPECT_DOUBLE_EQ(RotationStep(10, 90, 1), 280);
  auto& tilt = core::RuduMachineParams.TiltCompensation;
  for (int i = 0; i < 15; ++i) tilt[i] = static_cast<float>(10 * i - 70);
  // Entry i belongs to the nominal tilt 10 * i - 70, so entry 9 is 20. It reads 1 too high, and
  // the target is lowered by as much: 20 - 1 = 19.
  tilt[9] = 21;  // measured 21 at the nominal 20
  EXPECT_DOUBLE_EQ(CompensateTiltTarget(0, 20), 19);
  EXPECT_DOUBLE_EQ(CompensateTiltTarget(-95, 20), 20);  // outside the table: unchanged
  EXPECT_DOUBLE_EQ(CompensateTiltTarget(0, 90), 90);
  // At normal incidence the factor is ((n - 1) / (n + 1)) squared: (0.5 / 2.5) squared is 0.04.
  EXPECT_NEAR(FresnelFactor(1.5, 0), 0.04, 1e-12);
}

}  // namespace
