// The CM-M6 packets, and measuring and loading stored records against its simulator.

#include "instruments/cm_m6_protocol.h"

#include <gtest/gtest.h>

#include "core/data/state/device_exchange.h"
#include "instruments/sim/instrument_simulators.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

using namespace testing_support;

// Pins the byte layout: a four-letter command, little-endian 32-bit fields with the length given
// twice, parameters from byte 20 and the checksum in the last four bytes. With one parameter that
// is 20 + 4 + 4 = 28 bytes.
TEST(CmM6Packets, StatusRequestAndRecordInsertion) {
  std::uint8_t packet[kCmM6PacketSize];
  ASSERT_EQ(BuildCmM6Packet("STSG", 0, {1}, packet), 28u);
  const std::uint8_t expected[24] = {'S', 'T', 'S', 'G', 4, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(packet, packet + 24), std::vector<std::uint8_t>(expected, expected + 24));
  // The checksum is the plain sum of all bytes before it. Here the letters add up to 321 and the
  // rest to 11, so 332 is stored as 76, 1, 0, 0.
  std::uint32_t sum = 0;
  for (std::uint8_t b : expected) sum += b;
  EXPECT_EQ(packet[24] | (packet[25] << 8) | (packet[26] << 16) | (packet[27] << 24), static_cast<int>(sum));
  EXPECT_TRUE(CheckCmM6Checksum(packet, 28));
  // Turns 'G' into 'F', which lowers the sum by 1 while the stored checksum stays the same.
  packet[3] ^= 1;
  EXPECT_FALSE(CheckCmM6Checksum(packet, 28));

  // Record 3 goes after the first parameter; both lengths grow by 2.
  ASSERT_EQ(BuildCmM6Packet("VALG", 3, {11, 0, 2}, packet), 38u);
  // Three parameters take 12 bytes and the record number 2 more, hence 14. The record sits at
  // bytes 24 and 25, which moves the later parameters to 26 and 30 and the checksum to 34.
  EXPECT_EQ(packet[4], 14);
  EXPECT_EQ(packet[8], 14);
  EXPECT_EQ(packet[20], 11);
  EXPECT_EQ(packet[24], 3);
  EXPECT_EQ(packet[25], 0);
  EXPECT_EQ(packet[30], 2);
  // Eleven parameters do not fit the packet.
  EXPECT_EQ(BuildCmM6Packet("MEAS", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, packet), 0u);
}

TEST(CmM6Packets, SpectrumRepliesAreCheckedWhole) {
  std::string data;
  for (int b = 0; b < 31; ++b) {
    // The instrument sends percent as 8-byte doubles, 40 to 70 here; decoding divides by 100, so
    // the last band becomes 0.70.
    const double v = 40.0 + b;
    data.append(reinterpret_cast<const char*>(&v), 8);
  }
  std::string reply = sim::CmM6Simulator::Reply("MSCG", data);
  ASSERT_EQ(reply.size(), kCmM6SpectrumReplySize);
  double values[31] = {};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.data());
  ASSERT_TRUE(DecodeCmM6Spectrum(bytes, reply.size(), values));
  EXPECT_DOUBLE_EQ(values[30], 0.70);
  // The exact reply length is a precondition: one byte less is refused although the bytes present
  // are good.
  EXPECT_FALSE(DecodeCmM6Spectrum(bytes, reply.size() - 1, values));
  reply[40] ^= 1;
  EXPECT_FALSE(DecodeCmM6Spectrum(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size(), values));
}

// Connects a simulated instrument on a serial line and keeps its command log, which lets the tests
// check the conversation as well as the stored readings.
class CmM6Measure : public InstrumentTest {
 protected:
  void Open(int model) {
    device.Start();
    // An ASSERT in a helper leaves only the helper. If opening fails, the failure is recorded but
    // the test body still runs on.
    ASSERT_EQ(OpenInstrumentOn(device.path(), model), 1);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Drops the parameters, so that commands can be counted and compared by their four letters.
    for (const std::string& c : device.Commands()) names.push_back(c.substr(0, 4));
    return names;
  }
  sim::CmM6Simulator device;
};

// Geometries 0 to 5 come from set 0 and 6 to 9 from set 1, whose own numbering starts again at 0:
// slot geometry 9 is entry 3 of set 1.
TEST_F(CmM6Measure, NewMeasurementFillsTenGeometriesFromTwoSets) {
  Open(35);
  ASSERT_EQ(MeasureCmM6(2, 0), 0);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 1);
  EXPECT_EQ(core::DataReady.load(), 1);
  const auto& slot = core::MeasurementBuffer.Slots[2];
  EXPECT_DOUBLE_EQ(slot[5][3], sim::CmM6Simulator::Value(0, 5, 3) / 100.0);
  EXPECT_DOUBLE_EQ(slot[6][0], sim::CmM6Simulator::Value(1, 0, 0) / 100.0);
  EXPECT_DOUBLE_EQ(slot[9][30], sim::CmM6Simulator::Value(1, 3, 30) / 100.0);
  const std::vector<std::string> names = Names();
  // Stops before names[1] is read from a list that may be too short, and prints the commands that
  // did arrive.
  ASSERT_GE(names.size(), 4u) << ::testing::PrintToString(names);
  EXPECT_EQ(names.front(), "COMS");
  EXPECT_EQ(names[1], "MEAS");
  EXPECT_EQ(names.back(), "COMS");
  // One request per geometry, with no repeats when the replies are whole.
  EXPECT_EQ(std::count(names.begin(), names.end(), "MSCG"), 10);
}

TEST_F(CmM6Measure, BykModeFillsSixAndAShortReplyIsAskedAgain) {
  // The first two spectrum replies come back short. Each costs one more request, which gives the 6
  // + 2 counted at the end.
  device.SetShortSpectra(2);
  Open(36);
  // A leftover in a geometry this mode does not measure; it has to be zeroed, or an old reading
  // would pass for part of the new one.
  core::MeasurementBuffer.Slots[0][7][0] = 0.9;
  ASSERT_EQ(MeasureCmM6(0, 0), 0);
  const auto& slot = core::MeasurementBuffer.Slots[0];
  EXPECT_DOUBLE_EQ(slot[0][0], sim::CmM6Simulator::Value(2, 0, 0) / 100.0);
  EXPECT_DOUBLE_EQ(slot[5][30], sim::CmM6Simulator::Value(2, 5, 30) / 100.0);
  EXPECT_EQ(slot[7][0], 0.0);  // geometries 6..9 are zero
  const std::vector<std::string> names = Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "MSCG"), 6 + 2);
}

TEST_F(CmM6Measure, StoredRecordsAndTheirLabel) {
  device.SetStoredRecords(3);
  Open(35);
  // A second argument above 0 asks for that stored record instead of a new measurement, and target
  // 7 is the single result outside the slots.
  ASSERT_EQ(MeasureCmM6(7, 2), 0);
  EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[1][0], sim::CmM6Simulator::Value(0, 1, 0) / 100.0);
  // The label names the record and its time, without padding: 9:5:2, not 09:05:02.
  EXPECT_STREQ(core::MeasuredSampleLabel.Label, "No.2 2026/12/27 9:5:2");
  for (int s = 0; s < core::kMeasurementSlots; ++s) EXPECT_EQ(core::MeasurementBuffer.SlotFilled[s].load(), 0);

  // The good load above raised the flag. It is cleared by hand so that the check below speaks for
  // the refused load alone.
  core::DataReady = 0;
  // Asking for a record that is not there returns 0 like a good load. A caller has to look at
  // DataReady or the slot to know whether data came.
  EXPECT_EQ(MeasureCmM6(1, 5), 0);
  EXPECT_EQ(prompter->Texts().back(), "CM-M6 has only 3 data.\nCannot load No. 5 data");
  EXPECT_EQ(core::DataReady.load(), 0);
  device.SetStoredRecords(0);
  EXPECT_EQ(MeasureCmM6(1, 1), 0);
  EXPECT_EQ(prompter->Texts().back(), "No data in CM-M6");
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 0);
  EXPECT_EQ(Names().back(), "COMS");  // memory access ended
}

TEST_F(CmM6Measure, UnfinishedMeasurementIsNoReading) {
  // With -1 the simulator never reports the measurement as complete, so the poll count has to end
  // the wait.
  device.SetPollsToComplete(-1);
  Open(35);
  core::MeasurementBuffer.Slots[3][0][0] = 0.3;
  // Global, and set back by hand right after the call; keep any ASSERT out of between, or later
  // tests would run with 5 polls.
  CmM6StatusPolls = 5;
  EXPECT_EQ(MeasureCmM6(3, 0), -5);
  CmM6StatusPolls = 100;
  EXPECT_EQ(device.Commands().back().substr(0, 4), "COMS");  // measuring mode ended
  // The old value survives, so the slot is not touched before the measurement is known to be
  // complete.
  EXPECT_EQ(core::MeasurementBuffer.Slots[3][0][0], 0.3);
  EXPECT_EQ(core::DataReady.load(), 0);
}

TEST_F(CmM6Measure, WrongCallsAndADeadInstrument) {
  Open(35);
  EXPECT_EQ(MeasureCmM6(-1, 0), -1);
  // Targets run from 0 to 7; -1 and 8 are the first values outside on either side. A wrong model
  // gives the same -1.
  EXPECT_EQ(MeasureCmM6(8, 0), -1);
  core::CurrentInstrumentModel = 0;
  EXPECT_EQ(MeasureCmM6(0, 0), -1);
  core::CurrentInstrumentModel = 35;
  device.SetSilent(true);
  CmM6AnswerLimitMs = 100;
  const auto start = Clock::now();
  EXPECT_EQ(MeasureCmM6(0, 0), -4);
  // Shows that the 100 ms limit is the one in force: a wait at the usual 3000 ms would overrun
  // this bound.
  EXPECT_LT(MsSince(start), 1000);
  CmM6AnswerLimitMs = 3000;
  EXPECT_EQ(prompter->Texts().back(), "Please check Spectrophotometer connection ! (Error 1)");
  // The five languages and Japanese say it in their own words, and only English names the error.
  const struct {
    int language;
    const char* text;
  } kCases[] = {{3, "Bitte die Spektrophotometerverbindung uberprufen !"},
                {5, "分光光度計の接続を確認してください。"},
                {6, "Please check Spectrophotometer connection !"},
                {12, "Please check Spectrophotometer connection !"}};
  CmM6AnswerLimitMs = 100;
  // The instrument is still silent, so every language takes the timeout path and returns -4; only
  // the wording differs.
  for (const auto& c : kCases) {
    core::CurrentLanguage = c.language;
    EXPECT_EQ(MeasureCmM6(0, 0), -4);
    EXPECT_EQ(prompter->Texts().back(), c.text) << c.language;
  }
  core::CurrentLanguage = 0;
  CmM6AnswerLimitMs = 3000;
  // Now the line itself breaks, where before it was open without answers. Both give -4.
  device.HangUp();
  EXPECT_EQ(MeasureCmM6(0, 0), -4);
}

// The edition without instrument boxes gets the same results and no message.
TEST_F(CmM6Measure, SilentEditionKeepsTheResultsAndShowsNothing) {
  // Edition 16 suppresses the boxes but must leave the result codes as they are, so the calls
  // below repeat the failures that show messages elsewhere.
  core::EditionCode = 16;
  device.SetStoredRecords(3);
  Open(35);
  EXPECT_EQ(MeasureCmM6(1, 5), 0);  // only 3 records
  device.SetStoredRecords(0);
  EXPECT_EQ(MeasureCmM6(1, 1), 0);  // none at all
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 0);
  device.SetSilent(true);
  CmM6AnswerLimitMs = 100;
  EXPECT_EQ(MeasureCmM6(0, 0), -4);
  device.HangUp();
  EXPECT_EQ(MeasureCmM6(0, 0), -4);  // the line itself fails
  // Checked at the end over all the calls, so one box from any of them fails the test.
  EXPECT_TRUE(prompter->Texts().empty()) << ::testing::PrintToString(prompter->Texts());
}

}  // namespace
}  // namespace instruments
