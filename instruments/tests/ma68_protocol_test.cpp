// The X-Rite MA-68 family against its simulator: the block read whole into the current slot,
// the BYK-mac layout, the one-shot MA-68DL, memory naming, and readings that are refused.

#include "instruments/ma68_protocol.h"

#include <gtest/gtest.h>

#include "core/data/state/device_exchange.h"
#include "instruments/protocols.h"
#include "instruments/sim/instrument_simulators.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

using namespace testing_support;

// The recorded block: band 0 reads 4.12, 5.00, 7.25, 9.80 and 12.00.
sim::Curves RecordedColumns() {
  // The ramp rises by 1 per curve and 0.1 per band, so curve 4 at band 30 is 20 + 4 + 3 = 27
  // percent. Band 0 is then replaced by the recorded values.
  sim::Curves columns = sim::RampCurves(5, 20.0);
  const double band0[] = {4.12, 5.00, 7.25, 9.80, 12.00};
  for (int g = 0; g < 5; ++g) columns[g][0] = band0[g];
  return columns;
}

TEST(Ma68Block, ParsesFieldsAtTheirOffsetsAndRefusesShortOrBrokenBlocks) {
  const std::string block = sim::Ma68Block(RecordedColumns());
  // The field of band b and curve g starts at 8 + 67b + 13g and is 7 wide. The last one starts at
  // 8 + 2010 + 52 = 2070 and ends at 2077, leaving two closing characters.
  ASSERT_EQ(block.size(), 2079u);
  EXPECT_EQ(block.substr(8, 7), "   4.12");
  core::AngleSpectra curves{};
  ASSERT_TRUE(ParseMa68Block(block, 31, curves));
  const double expected[] = {0.0412, 0.05, 0.0725, 0.098, 0.12};
  for (int g = 0; g < 5; ++g) EXPECT_DOUBLE_EQ(curves[g][0], expected[g]) << g;
  EXPECT_DOUBLE_EQ(curves[4][30], (24.0 + 3.0) / 100.0);

  core::AngleSpectra untouched{};
  untouched[0][0] = 0.5;
  // All fields are still complete at 2078 characters, but the length is checked against the whole
  // block.
  EXPECT_FALSE(ParseMa68Block(block.substr(0, 2078), 31, untouched));
  std::string broken = block;
  for (const char* field : {"  x.50 ", "    inf", "    nan", "       "}) {
    // Band 10, curve 2 starts at 8 + 670 + 26 = 704. Each pass overwrites the same seven
    // characters, so one field is bad at a time. "inf" and "nan" are included because the C number
    // parsers accept them.
    broken.replace(8 + 67 * 10 + 13 * 2, 7, field);
    EXPECT_FALSE(ParseMa68Block(broken, 31, untouched)) << field;
  }
  // Band 0 comes long before the broken field, so the kept 0.5 shows that nothing is stored until
  // the whole block has parsed.
  EXPECT_EQ(untouched[0][0], 0.5);
  // Fewer bands need only their lines.
  EXPECT_TRUE(ParseMa68Block(block.substr(0, Ma68BlockLength(3)), 3, curves));
}

TEST(Ma68Block, BykLayoutRepeatsTheFirstCurve) {
  core::AngleSpectra curves{};
  ASSERT_TRUE(ParseMa68Block(sim::Ma68Block(RecordedColumns()), 31, curves));
  // The five curves become six: curve 0 fills rows 0 and 1, and curves 1 to 4 move up one row, so
  // the 12 percent of curve 4 ends in row 5.
  ApplyByk6Layout(curves, 31);
  EXPECT_DOUBLE_EQ(curves[0][0], 0.0412);
  EXPECT_DOUBLE_EQ(curves[1][0], 0.0412);
  EXPECT_DOUBLE_EQ(curves[2][0], 0.05);
  EXPECT_DOUBLE_EQ(curves[5][0], 0.12);
}

// The first argument picks the step, 0 to 3. The zero-based position is sent one-based in two
// hexadecimal digits: 9 becomes 0A and 19 becomes 14. The name is right-aligned in 20 characters,
// so "RED" follows 17 blanks.
TEST(Ma68Naming, CommandsForPositionAndName) {
  EXPECT_EQ(Ma68NamingCommand(0, 0, ""), "01gc\r\n");
  EXPECT_EQ(Ma68NamingCommand(1, 0, ""), "00401gl\r\n");
  EXPECT_EQ(Ma68NamingCommand(2, 0, ""), "2001ga\r\n");
  EXPECT_EQ(Ma68NamingCommand(3, 0, ""), std::string(20, ' ') + "\r\n");
  EXPECT_EQ(Ma68NamingCommand(0, 9, ""), "0Agc\r\n");
  EXPECT_EQ(Ma68NamingCommand(0, 19, ""), "14gc\r\n");
  EXPECT_EQ(Ma68NamingCommand(3, 0, "RED"), std::string(17, ' ') + "RED\r\n");
}

class Ma68Reader : public InstrumentTest {
 protected:
  // The thread is left to the test, which can first set the slot, the request and the time limits
  // that the thread will read.
  void Open(int model) {
    ASSERT_FALSE(device.path().empty());
    device.Start();
    ASSERT_EQ(OpenInstrumentOn(device.path(), model), 1);
  }
  // The simulator lives until after TearDown, so the reader thread is stopped before its other end
  // goes away.
  sim::Ma68Simulator device{RecordedColumns()};
};

TEST_F(Ma68Reader, PushedBlockFillsTheCurrentSlotThenRaisesDataReady) {
  Open(0);
  // The slot is chosen before the thread starts, so the pushed block cannot land in slot 0.
  core::CurrentSlot = 2;
  StartInstrumentReaderThread();
  // Once the thread listens, the purge before its wait cannot take the block.
  ASSERT_TRUE(Eventually(InstrumentReaderAwaiting));
  device.Trigger();
  // DataReady comes last: once it is seen the slot and its flag are complete.
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(std::memory_order_acquire), 1);
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[2][0][0], 0.0412);
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[2][3][0], 0.098);
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[2][4][0], 0.12);
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[2][2][30], (22.0 + 3.0) / 100.0);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
  EXPECT_TRUE(device.Commands().empty());  // the MA-68II is never asked
  EXPECT_TRUE(InstrumentReaderRunning());
}

TEST_F(Ma68Reader, ShortBlockIsNoReadingAndEndsTheThread) {
  Open(0);
  device.TruncateBlocks(1500);
  // The shorter limit lets the read give up well within the 3 s wait below.
  InstrumentAnswerBodyLimitMs = 300;
  core::CurrentSlot = 1;
  core::MeasurementBuffer.Slots[1][0][0] = 0.7;
  StartInstrumentReaderThread();
  ASSERT_TRUE(Eventually(InstrumentReaderAwaiting));
  device.Trigger();
  // The rest of the block never comes: the bound ends the read, nothing is stored.
  ASSERT_TRUE(Eventually([] { return !InstrumentReaderRunning(); }, 3000));
  InstrumentAnswerBodyLimitMs = 5000;
  // A reading that broke off ends the thread with 1, whereas a requested stop gives 0. The limit
  // is restored only after the thread has ended, so the two do not meet on it.
  EXPECT_EQ(StopInstrumentReaderThread(), 1);
  EXPECT_EQ(core::DataReady.load(), 0);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 0);
  EXPECT_EQ(core::MeasurementBuffer.Slots[1][0][0], 0.7);
}

TEST_F(Ma68Reader, BandCountFromSettingsNeverPassesTheRow) {
  // The simulator sends 31 bands. A reader that believed the 500 would wait for lines that never
  // come, and DataReady would stay down.
  core::MeasureConditions.InstrumentBandCount = 500;
  Open(31);
  StartInstrumentReaderThread();
  ASSERT_TRUE(Eventually(InstrumentReaderAwaiting));
  device.Trigger();
  ASSERT_TRUE(Eventually(DataReady));
  // Model 31: six curves in the BYK-mac order.
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[0][1][0], 0.0412);
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[0][0][0], 0.0412);
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[0][5][0], 0.12);
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[0][5][30], (24.0 + 3.0) / 100.0);
}

TEST_F(Ma68Reader, DataLoadReadsOnceThenServesTheInstrumentAsAnMa68II) {
  Open(11);
  core::CurrentSlot = 4;
  core::MeasureRequest = 1;
  StartInstrumentReaderThread();
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::MeasureRequest.load(), 0);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[4].load(), 1);
  EXPECT_EQ(device.Commands(), std::vector<std::string>{"ms\r\n"});
  // The thread itself changes the model word while it runs, hence the atomic read.
  ASSERT_TRUE(Eventually([] { return testing_support::LiveModel() == 0; }));
  // Now a pushed block is taken without a request.
  core::DataReady = 0;
  core::CurrentSlot = 5;
  ASSERT_TRUE(Eventually(InstrumentReaderAwaiting));  // after the one-second pause
  device.Trigger();
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[5].load(), 1);
  // Still just the one "ms", so the second block was taken as pushed and not asked for.
  EXPECT_EQ(device.Commands().size(), 1u);
}

TEST_F(Ma68Reader, MemoryNamingSendsItsFourCommandsAndTouchesNoSlot) {
  Open(10);
  core::DeviceOperationCode = 1;
  core::MeasureRequest = 1;
  StartInstrumentReaderThread();
  // The commands are compared right after the request clears, so it may clear only once the fourth
  // command is out.
  ASSERT_TRUE(Eventually([] { return core::MeasureRequest.load() == 0; }));
  const std::vector<std::string> expected{"01gc\r\n", "00401gl\r\n", "2001ga\r\n", std::string(20, ' ') + "\r\n"};
  EXPECT_EQ(device.Commands(), expected);
  EXPECT_EQ(core::DataReady.load(), 0);
  // Naming shares the request word with measuring, so each slot flag is checked to show that no
  // reading was made of it.
  for (int s = 0; s < core::kMeasurementSlots; ++s) EXPECT_EQ(core::MeasurementBuffer.SlotFilled[s].load(), 0);
}

TEST_F(Ma68Reader, Ma61UnderAnotherOperationLeavesTheRequestWaiting) {
  device.Start();
  platform::serial::Port port;
  ASSERT_TRUE(port.Open(device.path()));
  std::stop_source stop;
  auto context = std::make_unique<ReaderContext>(port, stop.get_token());
  core::MeasureRequest = 1;
  core::DeviceOperationCode = 2;
  // The pass is called directly, without a thread, so its result can be checked with no timing
  // involved. The first model must leave the request standing, or the second would be tested
  // without one.
  for (int model : {10, 32}) EXPECT_EQ(Ma68Pass(*context, model), PassResult::kIdle) << model;
  EXPECT_EQ(core::MeasureRequest.load(), 1);
  EXPECT_EQ(core::DataReady.load(), 0);
  EXPECT_TRUE(device.Commands().empty());
}

TEST_F(Ma68Reader, SilentInstrumentStopsWithinOnePoll) {
  device.SetSilent(true);
  Open(0);
  StartInstrumentReaderThread();
  ASSERT_TRUE(Eventually(InstrumentReaderAwaiting));
  const auto start = Clock::now();
  EXPECT_EQ(StopInstrumentReaderThread(), 0);
  // The stop is noticed between polls of the port, so one poll interval plus 20 ms for scheduling
  // bounds the wait. Model 0 has no answer limit to run into here, because it waits for a block it
  // did not ask for.
  EXPECT_LE(MsSince(start), static_cast<long long>(kReaderPollMs) + 20);
  EXPECT_FALSE(InstrumentReaderRunning());
}

TEST_F(Ma68Reader, RequestedReadingFromASilentInstrumentGivesUpAtItsBound) {
  device.SetSilent(true);
  InstrumentAnswerLimitMs = 200;
  Open(1);
  // A request starts the answer limit, so silence now ends the thread with 1 after about 200 ms.
  core::MeasureRequest = 1;
  StartInstrumentReaderThread();
  ASSERT_TRUE(Eventually([] { return !InstrumentReaderRunning(); }, 3000));
  InstrumentAnswerLimitMs = 10000;
  EXPECT_EQ(StopInstrumentReaderThread(), 1);
  EXPECT_EQ(core::DataReady.load(), 0);
}

}  // namespace
}  // namespace instruments
