// The electronic scales: each code's reply parsed from its simulator, the commands' bytes,
// the software tare of scale 108, the display scale, and the reader thread's modes.

#include "instruments/scale_protocol.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/device_ports.h"
#include "core/data/state/measurement_buffer.h"
#include "instruments/device_ports.h"
#include "instruments/sim/instrument_simulators.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

using namespace testing_support;

class ScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::prompt::InstallPrompter(prompter);
    core::EditionCode = core::kDefaultEditionCode;  // edition 16, set by other tests, hides the messages
    core::WriteScaleReading({});
    core::ScaleSoftwareTare = 0.0;
    core::CurrentWeightDecimals = 0;
  }
  void TearDown() override {
    StopScaleReaderThread();
    CloseScalePort();
    platform::prompt::InstallPrompter(nullptr);
    platform::serial::SetComPortPath(2, "");
    core::CurrentScaleModel = 0;
    core::DeviceOperationCode = 0;
    core::WriteScaleReading({});
    core::ScaleSoftwareTare = 0.0;
  }
  // Names COM2 for the scale and selects its code.
  void Select(sim::ScaleSimulator& device, int code) {
    device.Start();
    platform::serial::SetComPortPath(2, device.path());
    core::SettingsBlock.ScalePortSetting = 1;
    core::CurrentScaleModel = code;
  }
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter = std::make_shared<platform::prompt::ScriptedPrompter>();
};

TEST_F(ScaleTest, EveryCodeReadsItsStableWeight) {
  for (int code = 100; code <= 108; ++code) {
    SCOPED_TRACE(code);
    sim::ScaleSimulator device(code);
    device.SetReading(12.34, true);
    Select(device, code);
    ASSERT_EQ(OpenScalePort(), 1);
    EXPECT_EQ(core::DevicePortOpen, 1);
    // 107 answers the continuous read; the fresh read does not parse it.
    const int command = code == 107 ? kScaleReadContinuous : kScaleReadFresh;
    ASSERT_EQ(ScaleCommand(code, command), 0);
    const core::ScaleReadingRecord r = core::ReadScaleReading();
    EXPECT_EQ(r.Status, 1);
    EXPECT_NEAR(r.Weight, 12.34, 1e-9);
    // The reply as received (scale 108: its stream from after the first line feed).
    const std::string reply(r.ReplyText, strnlen(r.ReplyText, 64));
    EXPECT_TRUE(reply.starts_with(sim::ScaleSimulator::ReplyLine(code, 12.34, true))) << reply;
    CloseScalePort();
  }
}

TEST(ScaleReplies, StatusAndValueByCode) {
  {
    const ScaleParse p = ParseScaleReply(100, kScaleReadFresh, "ST,+00012.34  g\r\n");
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.value, "+00012.34");
    EXPECT_DOUBLE_EQ(LeadingNumber(p.value), 12.34);
  }
  EXPECT_EQ(ParseScaleReply(100, kScaleReadFresh, "US,+00012.34  g\r\n").status, -1);
  EXPECT_EQ(ParseScaleReply(101, kScaleReadFresh, "S D      12.34 g\r\n").status, -1);
  // Scale 104 keeps only digits, point and minus; 102, 103, 105, 106 drop only "+", blanks, "g".
  EXPECT_DOUBLE_EQ(LeadingNumber(ParseScaleReply(104, kScaleReadFresh, "N   -12.5 g\r\n").value), -12.5);
  for (int code : {102, 103, 105, 106}) {
    EXPECT_EQ(LeadingNumber(ParseScaleReply(code, kScaleReadFresh, "N   12.5 g\r\n").value), 0.0) << code;
    EXPECT_DOUBLE_EQ(LeadingNumber(ParseScaleReply(code, kScaleReadFresh, "+  12.5 g\r\n").value), 12.5) << code;
  }
  // The display scale's keys, and its listening parse.
  EXPECT_EQ(ParseScaleReply(107, kScaleReadContinuous, "C\r\n").status, 3);
  EXPECT_EQ(ParseScaleReply(107, kScaleReadContinuous, "N\r\n").status, 2);
  EXPECT_EQ(ParseScaleReply(107, kScaleReadContinuous, "S,0012.34,U\r\n").status, -1);
  const ScaleParse key = ParseScaleReply(107, kScaleListen, "C\r\n");
  EXPECT_EQ(key.status, 1);
  EXPECT_EQ(key.key, 'C');
  EXPECT_EQ(ParseScaleReply(100, kScaleListen, "ST,+00012.34  g\r\n").status, 0);
  EXPECT_EQ(LeadingNumber(""), 0.0);
  EXPECT_EQ(LeadingNumber("inf"), 0.0);
  EXPECT_DOUBLE_EQ(LeadingNumber("  -0.01g"), -0.01);
}

TEST(ScaleCommands, BytesByCodeAndCommand) {
  EXPECT_EQ(ScaleCommandBytes(100, kScaleZero, 0, 0, ""), "Z\r\n");
  EXPECT_EQ(ScaleCommandBytes(104, kScaleReadFresh, 0, 0, ""), "\x1bP\r\n");
  EXPECT_EQ(ScaleCommandBytes(106, kScaleReadContinuous, 0, 0, ""), "B\r");
  EXPECT_EQ(ScaleCommandBytes(103, kScaleCalibrate, 0, 0, ""), "\x1bZ\r\n");
  EXPECT_EQ(ScaleCommandBytes(108, kScaleReadFresh, 0, 0, ""), "");
  EXPECT_EQ(ScaleCommandBytes(101, 8, 0, 0, ""), "OFF\r\n");
  // The preset: two decimals below 1000 g, one from 1000 g on, always ten bytes.
  EXPECT_EQ(ScaleCommandBytes(107, kScalePreset, 1234.56, 1, ""), "P+1234.6\r\n");
  EXPECT_EQ(ScaleCommandBytes(107, kScalePreset, 12.345, 1, ""), "P+012.35\r\n");
  EXPECT_EQ(ScaleCommandBytes(107, kScalePreset, 12345.6, 0, ""), "P+12345.6\r");
  EXPECT_EQ(ScaleCommandBytes(100, kScalePreset, 12.0, 0, ""), "");
  // The display text fills its 80 characters.
  const std::string text = ScaleCommandBytes(107, kScaleDisplayText, 0, 0, "WEIGHING COMPLETED  ");
  EXPECT_EQ(text.size(), 84u);
  EXPECT_EQ(text.substr(0, 22), "S1WEIGHING COMPLETED  ");
  EXPECT_EQ(text.substr(82), "\r\n");
}

// Every code's zero, read and calibrate bytes, as each scale expects them.
TEST(ScaleCommands, ZeroReadAndCalibrateForEveryCode) {
  struct Row {
    int code;
    const char* zero;
    const char* read;
    const char* calibrate;
  } rows[] = {
      {100, "Z\r\n", "Q\r\n", "CAL\r\n"},
      {101, "Z\r\n", "SI\r\n", "CAL\r\n"},
      {102, "\x1bT\r\n", "\x1bP\r\n", "\x1bZ\r\n"},
      {103, "T1\r\n", "O8\r\n", "\x1bZ\r\n"},
      {104, "\x1bT\r\n", "\x1bP\r\n", "\x1bZ\r\n"},
      {105, "\x1bT\r\n", "\x1bP\r\n", "\x1bZ\r\n"},
      {106, "T\r", "B\r", "C\r"},
      {107, "Z\r\n", "R\r\n", ""},
      {108, "", "", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ScaleCommandBytes(r.code, kScaleZero, 0, 0, ""), r.zero) << r.code;
    EXPECT_EQ(ScaleCommandBytes(r.code, kScaleReadContinuous, 0, 0, ""), r.read) << r.code;
    EXPECT_EQ(ScaleCommandBytes(r.code, kScaleReadFresh, 0, 0, ""), r.read) << r.code;
    EXPECT_EQ(ScaleCommandBytes(r.code, kScaleCalibrate, 0, 0, ""), r.calibrate) << r.code;
    // The plain texts go to every scale alike.
    EXPECT_EQ(ScaleCommandBytes(r.code, 4, 0, 0, "") + ScaleCommandBytes(r.code, 5, 0, 0, "") +
                  ScaleCommandBytes(r.code, 6, 0, 0, "") + ScaleCommandBytes(r.code, 7, 0, 0, ""),
              "P\r\nQ\r\nC\r\nON\r\n")
        << r.code;
  }
  EXPECT_EQ(ScaleCommandBytes(107, kScaleEnd, 0, 0, ""), "E\r\n");
  EXPECT_EQ(ScaleCommandBytes(104, kScaleEnd, 0, 0, ""), "");
}

TEST_F(ScaleTest, SilentScaleTimesOutWithinItsBoundAndLeavesTheReading) {
  sim::ScaleSimulator device(100);
  device.SetSilent(true);
  Select(device, 100);
  ASSERT_EQ(OpenScalePort(), 1);
  core::PublishScaleReading("ST,+00001.00  g", 1.0, 1, 0, true);
  const auto start = Clock::now();
  EXPECT_EQ(ScaleCommand(100, kScaleReadFresh), 1);
  // 10 ms a byte plus one second for the one byte asked at a time.
  EXPECT_LT(MsSince(start), 1500);
  EXPECT_EQ(core::ReadScaleReading().Status, 1);
  EXPECT_EQ(core::ReadScaleReading().Weight, 1.0);
  CloseScalePort();
  // CheckScaleConnection reports the silence.
  EXPECT_EQ(CheckScaleConnection(), -1);
  EXPECT_EQ(prompter->Texts(),
            std::vector<std::string>{"Please check Power switch, Cable Connection, Port Number Setting etc."});
}

TEST_F(ScaleTest, OverlongOrBrokenOffRepliesWhileListening) {
  sim::ScaleSimulator device(107);
  device.SetSilent(true);
  Select(device, 107);
  ASSERT_EQ(OpenScalePort(), 1);
  // No line feed within 301 bytes: unstable, weight 0.0, the command still completes.
  core::PublishScaleReading("S,0005.00,S", 5.0, 1, 'N', true);
  device.SendUnasked(std::string(400, '1'));
  EXPECT_EQ(ScaleCommand(107, kScaleListen), 0);
  EXPECT_EQ(core::ReadScaleReading().Status, -1);
  EXPECT_EQ(core::ReadScaleReading().Weight, 0.0);
  // Only the verdict changes: the last reply and the key stay.
  EXPECT_STREQ(core::ReadScaleReading().ReplyText, "S,0005.00,S");
  EXPECT_EQ(core::ReadScaleReading().Key, 'N');
  core::DevicePortHandle.Purge(true, false);
  // A line that stops half-way is no reading: the record stays.
  core::PublishScaleReading("S,0005.00,S", 5.0, 1, 0, true);
  device.SendUnasked("S,0012.");
  EXPECT_EQ(ScaleCommand(107, kScaleListen), 1);
  EXPECT_EQ(core::ReadScaleReading().Status, 1);
  EXPECT_EQ(core::ReadScaleReading().Weight, 5.0);
  // The display scale's key while listening.
  device.SendUnasked("N\r\n");
  EXPECT_EQ(ScaleCommand(107, kScaleListen), 0);
  EXPECT_EQ(core::ReadScaleReading().Key, 'N');
  EXPECT_EQ(core::ReadScaleReading().Status, 1);
}

TEST_F(ScaleTest, DisplayScaleKeyPressNeedsNoLine) {
  sim::ScaleSimulator device(107);
  Select(device, 107);
  ASSERT_EQ(OpenScalePort(), 1);
  core::SetScaleStatus(3);
  device.ClearCommands();
  EXPECT_EQ(ScaleCommand(107, kScaleReadContinuous), 0);
  EXPECT_TRUE(device.Commands().empty());
  EXPECT_EQ(core::ReadScaleReading().Status, 3);
  // The preset goes out as ten bytes.
  core::SetScalePresetWeight(1234.56);
  core::CurrentWeightDecimals = 1;
  EXPECT_EQ(ScaleCommand(107, kScalePreset), 0);
  ASSERT_TRUE(Eventually([&] { return !device.Commands().empty(); }));
  EXPECT_EQ(device.Commands()[0], "P+1234.6\r\n");
}

TEST_F(ScaleTest, ContinuousReadingKeepsTheKeyAndTheDisplaySettings) {
  sim::ScaleSimulator device(107);
  Select(device, 107);
  ASSERT_EQ(OpenScalePort(), 1);
  device.SendUnasked("C\r\n");
  ASSERT_EQ(ScaleCommand(107, kScaleListen), 0);
  ASSERT_EQ(core::ReadScaleReading().Key, 'C');
  core::SetScalePresetWeight(250.0);
  // A reading overwrites reply, status and weight only.
  device.SetReading(12.5, true);
  ASSERT_EQ(ScaleCommand(107, kScaleReadContinuous), 0);
  const core::ScaleReadingRecord r = core::ReadScaleReading();
  EXPECT_EQ(r.Status, 1);
  EXPECT_DOUBLE_EQ(r.Weight, 12.5);
  EXPECT_EQ(r.Key, 'C');
  EXPECT_DOUBLE_EQ(r.PresetWeight, 250.0);
  // A key carries no value: the weight before it stays.
  device.SendUnasked("N\r\n");
  ASSERT_EQ(ScaleCommand(107, kScaleReadContinuous), 0);
  EXPECT_EQ(core::ReadScaleReading().Status, 2);
  EXPECT_DOUBLE_EQ(core::ReadScaleReading().Weight, 12.5);
  // A fresh reading starts from a cleared record.
  ASSERT_EQ(ScaleCommand(107, kScaleReadFresh), 0);
  EXPECT_EQ(core::ReadScaleReading().Key, 0);
  EXPECT_EQ(core::ReadScaleReading().PresetWeight, 0.0);
}

TEST_F(ScaleTest, Scale108TaresInSoftware) {
  sim::ScaleSimulator device(108);
  device.SetReading(5.0, true);
  Select(device, 108);
  ASSERT_EQ(OpenScalePort(), 1);
  ASSERT_EQ(ScaleCommand(108, kScaleZero), 0);
  EXPECT_DOUBLE_EQ(core::ScaleSoftwareTare.load(), 5.0);
  ASSERT_EQ(ScaleCommand(108, kScaleReadFresh), 0);
  EXPECT_EQ(core::ReadScaleReading().Status, 1);
  EXPECT_DOUBLE_EQ(core::ReadScaleReading().Weight, 0.0);
  // The scale itself at 0.00 drops the tare: later readings are absolute.
  device.SetReading(0.0, true);
  ASSERT_TRUE(Eventually([] { return ScaleCommand(108, kScaleReadFresh) == 0 && core::ScaleSoftwareTare == 0.0; }));
  device.SetReading(2.5, true);
  ASSERT_TRUE(Eventually([] {
    return ScaleCommand(108, kScaleReadFresh) == 0 && std::abs(core::ReadScaleReading().Weight - 2.5) < 1e-9;
  }));
}

TEST_F(ScaleTest, ZeroingEndsOnlyOnAStableZeroAndNeverOnAClearedWeight) {
  sim::ScaleSimulator device(100);
  device.SetReading(5.0, true);
  device.SetZeroWeight(-0.01);  // the scale settles just off zero first
  Select(device, 100);
  core::ScaleThreadMode = 0;
  StartScaleReaderThread();
  // A window's timer: status 1 with 0.0 would end the zeroing; it must come only from the scale.
  bool seen_minus = false;
  ASSERT_TRUE(Eventually([&] {
    const core::ScaleReadingRecord r = core::ReadScaleReading();
    if (r.Status == 1 && r.Weight == 0.0) ADD_FAILURE() << "zero reported while the scale shows " << r.ReplyText;
    if (r.Status == 1 && std::abs(r.Weight + 0.01) < 1e-9) seen_minus = true;
    return seen_minus;
  }));
  EXPECT_TRUE(ScaleReaderRunning());  // -0.01 keeps it zeroing
  device.SetZeroWeight(0.0);
  ASSERT_TRUE(Eventually([] { return !ScaleReaderRunning(); }));
  EXPECT_EQ(core::ReadScaleReading().Status, 1);
  EXPECT_EQ(core::ReadScaleReading().Weight, 0.0);
  EXPECT_EQ(core::DevicePortOpen, 0);  // the thread closed the port
}

TEST_F(ScaleTest, ContinuousReadingStopsPromptlyAndSettledReadingEnds) {
  sim::ScaleSimulator device(101);
  device.SetReading(7.5, false);
  Select(device, 101);
  core::ScaleThreadMode = 1;
  StartScaleReaderThread();
  ASSERT_TRUE(Eventually([] { return core::ReadScaleReading().Status == -1; }));
  EXPECT_DOUBLE_EQ(core::ReadScaleReading().Weight, 7.5);
  device.SetSilent(true);  // a blocked read must not hold the stop
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto start = Clock::now();
  StopScaleReaderThread();
  EXPECT_LT(MsSince(start), 300);
  CloseScalePort();

  device.SetSilent(false);
  core::ScaleThreadMode = 2;
  StartScaleReaderThread();
  ASSERT_TRUE(Eventually([] { return core::ReadScaleReading().Status == -1; }));
  device.SetReading(7.5, true);
  ASSERT_TRUE(Eventually([] { return !ScaleReaderRunning(); }));
  EXPECT_EQ(core::ReadScaleReading().Status, 1);
}

TEST_F(ScaleTest, ThreadReportsAPortItCannotOpen) {
  platform::serial::SetComPortPath(2, "/nonexistent/scale");
  core::SettingsBlock.ScalePortSetting = 1;
  core::CurrentScaleModel = 100;
  core::ScaleThreadMode = 2;
  StartScaleReaderThread();
  ASSERT_TRUE(Eventually([] { return !ScaleReaderRunning(); }));
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"Scale Control fail."});
  // A mode outside 0..2 ends at once without a word.
  core::ScaleThreadMode = 5;
  StartScaleReaderThread();
  ASSERT_TRUE(Eventually([] { return !ScaleReaderRunning(); }));
  EXPECT_EQ(prompter->Texts().size(), 1u);
}

}  // namespace
}  // namespace instruments
