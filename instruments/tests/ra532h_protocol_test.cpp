// The RA-532H protocol against its simulator on a pseudo-terminal.
#include "instruments/ra532h_protocol.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/state/vendor_readings.h"
#include "instruments/device_ports.h"
#include "instruments/sim/ra532h_device.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

// Runs commands against a simulator on a pseudo-terminal and checks what they leave in the shared
// core records. A test gives the simulator a payload under a command's wire code, calls
// Ra532hCommand with the command's index, then compares the return value (0 for success, 1 for
// failure) and the decoded globals. SetUp must name and open the port before a command can
// succeed; the packet test needs no device.
class Ra532h : public testing_support::InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    device.Start();
    platform::serial::SetComPortPath(3, device.path());
    core::CurrentSurfaceAnalyzer = 0;
    // The setting counts from zero, so 2 selects COM3, the port named above.
    core::SettingsBlock.SurfaceAnalyzerPortSetting = 2;
    ASSERT_EQ(OpenSurfaceAnalyzerPort(), 1);
    // These records are globals that outlive a test; clearing them lets later checks for 0.0 prove
    // that a command wrote nothing there.
    core::Ra532hWorkRecord = {};
    core::Ra532hRawBrdf = {};
  }
  void TearDown() override {
    CloseSurfaceAnalyzerPort();
    platform::serial::SetComPortPath(3, "");
    InstrumentTest::TearDown();
  }
  sim::Ra532hSimulator device;
};

TEST(Ra532hPackets, CommandBytes) {
  EXPECT_EQ(Ra532hPacket(10), (std::vector<std::uint8_t>{0x80, 0x0D, 0x00, 0x00, 0x01, 0x01}));
  EXPECT_EQ(Ra532hPacket(3), (std::vector<std::uint8_t>{0x80, 0xA4, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Ra532hPacket(9), (std::vector<std::uint8_t>{0x80, 0x0A, 0x00, 0x00, 0x01, 0x00}));
  // Every command: its code, and its one data byte where it has one (-1: none).
  constexpr int kTable[21][2] = {{0x22, -1}, {0x1F, 0}, {0xA0, 0},  {0xA4, -1}, {0xA5, -1}, {0xA3, -1}, {0x0C, 1},
                                 {0x0C, 0},  {0x0A, 1}, {0x0A, 0},  {0x0D, 1},  {0x0D, 0},  {0x0E, 1},  {0x0E, 0},
                                 {0x0F, 1},  {0x0F, 0}, {0x27, -1}, {0x29, -1}, {0x2A, -1}, {0x20, -1}, {0xAB, -1}};
  for (int c = 0; c < 21; ++c) {
    // The fifth byte counts the data bytes: {0x22, -1} gives 80 22 00 00 00, while {0x0C, 1} gives
    // 80 0C 00 00 01 01.
    std::vector<std::uint8_t> expected = {0x80, static_cast<std::uint8_t>(kTable[c][0]), 0x00, 0x00,
                                          static_cast<std::uint8_t>(kTable[c][1] < 0 ? 0 : 1)};
    if (kTable[c][1] >= 0) expected.push_back(static_cast<std::uint8_t>(kTable[c][1]));
    EXPECT_EQ(Ra532hPacket(c), expected) << c;
  }
  EXPECT_TRUE(Ra532hPacket(21).empty());
  EXPECT_TRUE(Ra532hPacket(-1).empty());
  EXPECT_EQ(Ra532hCommand(2), 1);  // no port open
}

TEST_F(Ra532h, ResultBlockDecodesGlossHazeClarityAndClampedProfiles) {
  sim::Ra532hReading reading;
  reading.gloss[0] = 81.5f, reading.gloss[1] = 60.0f, reading.gloss[2] = 95.25f;
  reading.haze = 12.0f;
  reading.clarity = {1.0f, 2.0f, 3.0f, 4.0f};
  reading.profile20[0] = 2345;  // 234.5 is above the scale: 200.0
  reading.profile20[1] = 1234;
  // Profiles travel in tenths, so 7 decodes to 0.7.
  reading.profile60[199] = 7;
  reading.cs20 = 0.5f, reading.cs60 = 0.25f;
  const std::string block = sim::Ra532hResultBlock(reading);
  ASSERT_EQ(block.size(), 844u);
  device.SetPayload(0xA0, block);
  ASSERT_EQ(Ra532hCommand(2), 0);
  const core::SurfaceResultRecord& v = core::Ra532hWorkRecord.values;
  EXPECT_EQ(v.gloss20, 81.5f);
  EXPECT_EQ(v.gloss60, 60.0f);
  EXPECT_EQ(v.gloss85, 95.25f);
  EXPECT_EQ(v.haze, 12.0f);
  EXPECT_EQ(v.clarity025, 1.0f);
  EXPECT_EQ(v.clarity200, 4.0f);
  EXPECT_EQ(v.brdf1d20[0], 200.0f);
  EXPECT_FLOAT_EQ(v.brdf1d20[1], 123.4f);
  EXPECT_FLOAT_EQ(v.brdf1d60[199], 0.7f);
  EXPECT_EQ(v.cs20, 0.5f);
  EXPECT_EQ(v.cs60, 0.25f);
  EXPECT_EQ(std::memcmp(core::Ra532hResultBlock, block.data(), 844), 0);
  // The explicit length 6 keeps the zero bytes, which would otherwise end the string early.
  EXPECT_EQ(device.Commands().back(), std::string("\x80\xA0\x00\x00\x01\x00", 6));

  // A block that stops short of its announced length is a failed command: nothing decoded.
  device.AnnounceLength(0xA0, 844);
  device.SetPayload(0xA0, block.substr(0, 830));
  // The earlier success left 60.0 here and the short block carries the same value, so only a
  // marker can show that nothing was decoded.
  core::Ra532hWorkRecord.values.gloss60 = -1;
  EXPECT_EQ(Ra532hCommand(2), 1);
  EXPECT_EQ(core::Ra532hWorkRecord.values.gloss60, -1.0f);
}

TEST_F(Ra532h, IdentificationTablesAndCrop) {
  // No payload: the identification holds the header, then zeros.
  ASSERT_EQ(Ra532hCommand(0), 0);
  const std::uint8_t expected[12] = {0x81, 0x22, 0, 0, 0};
  EXPECT_EQ(std::memcmp(core::Ra532hWorkRecord.identification, expected, 12), 0);

  std::vector<std::uint32_t> values(64 * 256);
  // Each entry holds its own row-major index, so a decoded value reveals its source cell: row 57,
  // column 227 holds 14819, read as 14.819.
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<std::uint32_t>(k);
  device.SetPayload(0xA4, sim::Ra532hTable(values));
  ASSERT_EQ(Ra532hCommand(3), 0);
  EXPECT_FLOAT_EQ(core::Ra532hRawBrdf.tables[0][57][227], (57 * 256 + 227) * 0.001f);
  EXPECT_EQ(core::Ra532hRawBrdf.tables[1][57][227], 0.0f);

  device.SetPayload(0xAB, std::string(4, '\0'));
  ASSERT_EQ(Ra532hCommand(20), 0);
  EXPECT_FLOAT_EQ(core::Ra532hRawBrdf.tables[0][0][0], (57 * 256 + 227) * 0.001f);
  // With zero offsets the crop reverses both axes: row 49 comes from 57 - 49 = 8 and column 199
  // from 227 - 199 = 28, giving 2.076.
  EXPECT_FLOAT_EQ(core::Ra532hRawBrdf.tables[0][49][199], (8 * 256 + 28) * 0.001f);
  EXPECT_EQ(core::Ra532hRawBrdf.tables[0][50][0], 0.0f);  // cleared outside the window

  // Offsets reaching outside the tables, and tables larger than 64 x 256, are refused.
  device.SetPayload(0xAB, std::string("\x00\x07\x00\x00", 4));
  EXPECT_EQ(Ra532hCommand(20), 1);
  // One entry more than the 16384 a table holds.
  values.push_back(1);
  device.SetPayload(0xA5, sim::Ra532hTable(values));
  EXPECT_EQ(Ra532hCommand(4), 1);
  // A partial decode would have left 0.001 here.
  EXPECT_EQ(core::Ra532hRawBrdf.tables[1][0][1], 0.0f);
}

TEST_F(Ra532h, CameraFrameTurnsYuvIntoRgb) {
  device.SetPayload(0xA3, sim::Ra532hFrame([](int r, int c) -> std::array<std::uint8_t, 3> {
                      if (r == 17 && c == 8) return {100, 128, 228};    // V' = 100: red
                      if (r == 176 && c == 127) return {50, 228, 128};  // U' = 100: blue
                      return {0, 128, 128};
                    }));
  ASSERT_EQ(Ra532hCommand(5), 0);
  const auto& px = core::Ra532hCameraFrame.pixels;
  // Group (17, 8) covers columns 16 and 17: pixels (0, 0) and (1, 0).
  EXPECT_EQ(px[0][0][0], 240);  // 100 + 140.2
  // The result is 28.6, so the fraction is dropped, not rounded.
  EXPECT_EQ(px[0][0][1], 28);   // 100 - 71.4
  EXPECT_EQ(px[0][0][2], 100);
  EXPECT_EQ(px[0][1][0], 240);
  // The visible window starts at row 17, column 16: row 176 becomes 159, and group 127 covers
  // columns 254 and 255, the latter becoming 239.
  EXPECT_EQ(px[159][239][2], 227);  // 50 + 177.2
  EXPECT_EQ(px[159][239][0], 50);
  EXPECT_EQ(px[80][80][0], 0);
}

TEST_F(Ra532h, SilentInstrumentFails) {
  // Silenced only after SetUp opened the port, so the failure comes from the unanswered command.
  device.SetSilent(true);
  EXPECT_EQ(Ra532hCommand(1), 1);
}

}  // namespace
}  // namespace instruments
