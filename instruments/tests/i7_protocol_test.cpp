// The i7 against its simulator: two curves over five geometries, the calibration steps, and
// answers that are refused.

#include "instruments/i7_protocol.h"

#include <gtest/gtest.h>

#include "instruments/sim/instrument_simulators.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

using namespace testing_support;

// One list: four leading fields, the 31 band values (`first` at 400 nm, then 30.00), six
// trailing fields; `values` band fields in all.
std::string I7List(const std::string& first, int values = 31) {
  // Four one-digit fields take 8 characters and each five-character value 6 with its comma, so
  // value b starts at 8 + 6 * b.
  std::string list = "1,2,3,4,";
  for (int b = 0; b < values; ++b) list += (b == 0 ? first : std::string("30.00")) + ",";
  return list + "0,0,0,0,0,0,0,0";
}

// An answer as the instrument lays it out: list A from byte 18, list B from byte 397.
std::string I7Answer(const std::string& a = I7List("50.00"), const std::string& b = I7List("40.00")) {
  // A plain list A is 209 characters and ends at byte 227; the resize pads with spaces up to list
  // B, and would cut a list that ran past byte 397.
  std::string answer = std::string(18, '#') + a;
  answer.resize(397, ' ');
  return answer + b + "\r\n>";
}

// Readings arrive in percent and come out as fractions, 50.00 as 0.50. The cut at 300 falls
// between the lists, so A is whole and B absent. The cut at 120 leaves B 18 whole values and
// "30.0". The long field is still 50 as a number, so only its length can refuse it.
TEST(I7Answer, ListsAtTheirPositionsAndFieldRules) {
  std::string carriage_return = I7List("50.00");
  carriage_return[3] = '\r';  // closes a field as a comma does
  struct Case {
    const char* what;
    std::string answer;
    bool ok;
    double a0, b0;
  } cases[] = {
      {"plain", I7Answer(), true, 0.50, 0.40},
      {"spaces and line feeds are skipped", I7Answer(I7List(" 5\n0.0 0")), true, 0.50, 0.40},
      {"a carriage return separates", I7Answer(carriage_return), true, 0.50, 0.40},
      {"no second list", I7Answer().substr(0, 300), false, 0, 0},
      {"a second list short of its values", I7Answer(I7List("50.00"), I7List("40.00", 20).substr(0, 120)), false, 0, 0},
      {"a field too long for its cell", I7Answer(I7List("0000000000050.00")), false, 0, 0},
      {"a value that is no number", I7Answer(I7List("abc")), false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double a[31] = {}, b[31] = {};
    ASSERT_EQ(ReadI7Lists(c.answer, a, b), c.ok);
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(a[0], c.a0);
    EXPECT_DOUBLE_EQ(b[0], c.b0);
    EXPECT_DOUBLE_EQ(a[30], 0.30);
    EXPECT_DOUBLE_EQ(b[1], 0.30);
  }
  // The reader's five geometries: list B, a mixture, then list A three times.
  core::AngleSpectra curves{};
  // With A at 0.50 and B at 0.40 the mixture is 0.35 + 0.12 = 0.47.
  ASSERT_TRUE(ParseI7Answer(I7Answer(), curves));
  EXPECT_DOUBLE_EQ(curves[0][0], 0.40);
  EXPECT_DOUBLE_EQ(curves[1][0], 0.7 * 0.50 + 0.3 * 0.40);
  for (int g = 2; g <= 4; ++g) EXPECT_DOUBLE_EQ(curves[g][0], 0.50);
  core::AngleSpectra kept{};
  kept[0][0] = 0.9;
  EXPECT_FALSE(ParseI7Answer(I7Answer().substr(0, 300), kept));
  // A refused answer must leave the caller's curves as they were.
  EXPECT_EQ(kept[0][0], 0.9);
}

// Runs the real reader thread against the simulated device; tests talk to it only through the
// shared request and result state.
class I7Reader : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    // The device has to be running before its path is opened; 9 is the i7's index in the
    // instrument table.
    device.Start();
    ASSERT_EQ(OpenInstrumentOn(device.path(), 9), 1);
    StartInstrumentReaderThread();
  }
  void Request(int slot, int operation = 0) {
    core::CurrentSlot = slot;
    core::DeviceOperationCode = operation;
    // Stored last and with release order, so a reader that acquires the flag also sees the slot
    // and the operation. For a calibration the slot carries the step.
    core::MeasureRequest.store(1, std::memory_order_release);
  }
  // Flat curves, A at 40 % and B at 38 %, so any band can stand for the whole curve.
  sim::I7Simulator device{{std::vector<double>(31, 40.0), std::vector<double>(31, 38.0)}};
};

TEST_F(I7Reader, MeasurementSpreadsTheTwoCurves) {
  Request(2);
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 1);
  // B alone gives 0.38, the mixture 0.7 * 0.40 + 0.3 * 0.38 = 0.394, and A alone 0.40.
  const double expected[] = {0.38, 0.394, 0.40, 0.40, 0.40};
  for (int g = 0; g < 5; ++g) EXPECT_NEAR(core::MeasurementBuffer.Slots[2][g][7], expected[g], 1e-12) << g;
  EXPECT_EQ(core::MeasureRequest.load(), 0);
  EXPECT_EQ(device.Commands(), std::vector<std::string>{"measure\r"});
}

TEST_F(I7Reader, AnAnswerThatStopsBeforeItsPromptIsReadAsFarAsItCame) {
  // Only the closing prompt is missing; both lists arrive whole, so the measurement counts and no
  // message appears.
  device.DropPrompt();
  Request(3);
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 1);
  EXPECT_NEAR(core::MeasurementBuffer.Slots[3][0][7], 0.38, 1e-12);
  EXPECT_TRUE(prompter->Texts().empty());
  EXPECT_TRUE(InstrumentReaderRunning());
}

TEST_F(I7Reader, NeedsCalibrationEmptiesTheSlotAndGoesOn) {
  // An earlier measurement in the slot, so that the checks below show it being cleared and not
  // merely never filled.
  core::MeasurementBuffer.Slots[1][0][0] = 0.5;
  core::MeasurementBuffer.SlotFilled[1] = 1;
  device.SetMeasureFlags("09");
  Request(1);
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 0);
  EXPECT_EQ(core::MeasurementBuffer.Slots[1][0][0], 0.0);
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"Need Calibration."});
  EXPECT_TRUE(InstrumentReaderRunning());
}

TEST_F(I7Reader, ShortAnswerOrMissingSecondListEndsTheThread) {
  for (std::size_t length : {18u, 300u}) {  // 19 characters with the prompt; no second list
    SCOPED_TRACE(length);
    // The first length ends the thread, so the second needs a new one.
    if (!InstrumentReaderRunning()) StartInstrumentReaderThread();
    // A marker value: a failed measurement must leave the slot's old data alone, unlike a request
    // for calibration, which clears it.
    core::MeasurementBuffer.Slots[0][0][0] = 0.25;
    device.TruncateMeasurement(length);
    Request(0);
    ASSERT_TRUE(Eventually([] { return !InstrumentReaderRunning(); }));
    // The thread has already ended by itself, which the stop reports as -1.
    EXPECT_EQ(StopInstrumentReaderThread(), -1);
    EXPECT_EQ(prompter->Texts().back(), "Measure Failed...");
    EXPECT_EQ(core::DataReady.load(), 0);
    EXPECT_EQ(core::MeasurementBuffer.Slots[0][0][0], 0.25);
  }
}

TEST_F(I7Reader, CalibrationReadsItsFlag) {
  struct Case {
    int step;
    const char* flags;
    int done;
    const char* text;
  } cases[] = {{1, "01", 1, "Zero Calibration Completed."},
               {1, "10", 0, "Zero Calibration Failer..."},
               {0, "10", 1, "White Calibration Completed."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // Left set by the previous case, it would end the wait below before the new answer came.
    core::DataReady = 0;
    device.ClearCommands();
    device.SetCalibrationFlags(c.flags);
    Request(c.step, 1);
    ASSERT_TRUE(Eventually(DataReady));
    EXPECT_EQ(core::CalibrationDone[c.step].load(), c.done);
    EXPECT_EQ(prompter->Texts().back(), c.text);
    EXPECT_EQ(device.Commands(),
              (std::vector<std::string>{"config -mode dual\r", c.step == 0 ? "whitecal\r" : "blackcal\r"}));
  }
  // Another step repeats the configuration on every pass and keeps the request.
  device.ClearCommands();
  Request(4, 1);
  // DataReady is no use here, since the request never completes; a second command proves that the
  // reader came round again.
  ASSERT_TRUE(Eventually([&] { return device.Commands().size() >= 2; }));
  EXPECT_EQ(device.Commands()[1], "config -mode dual\r");
  EXPECT_EQ(core::MeasureRequest.load(), 1);
}

}  // namespace
}  // namespace instruments
