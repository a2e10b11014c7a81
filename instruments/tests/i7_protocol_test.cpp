// The i7 against its simulator: two curves over five geometries, the calibration steps, and
// answers that are refused.

#include "instruments/i7_protocol.h"

#include <gtest/gtest.h>

#include "instruments/sim/instrument_simulators.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

using namespace testing_support;

class I7Reader : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    device.Start();
    ASSERT_EQ(OpenInstrumentOn(device.path(), 9), 1);
    StartInstrumentReaderThread();
  }
  void Request(int slot, int operation = 0) {
    core::CurrentSlot = slot;
    core::DeviceOperationCode = operation;
    core::MeasureRequest.store(1, std::memory_order_release);
  }
  sim::I7Simulator device{{std::vector<double>(31, 40.0), std::vector<double>(31, 38.0)}};
};

TEST_F(I7Reader, MeasurementSpreadsTheTwoCurves) {
  Request(2);
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 1);
  const double expected[] = {0.38, 0.394, 0.40, 0.40, 0.40};
  for (int g = 0; g < 5; ++g) EXPECT_NEAR(core::MeasurementBuffer.Slots[2][g][7], expected[g], 1e-12) << g;
  EXPECT_EQ(core::MeasureRequest.load(), 0);
  EXPECT_EQ(device.Commands(), std::vector<std::string>{"measure\r"});
}

TEST_F(I7Reader, NeedsCalibrationEmptiesTheSlotAndGoesOn) {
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
    if (!InstrumentReaderRunning()) StartInstrumentReaderThread();
    core::MeasurementBuffer.Slots[0][0][0] = 0.25;
    device.TruncateMeasurement(length);
    Request(0);
    ASSERT_TRUE(Eventually([] { return !InstrumentReaderRunning(); }));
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
  ASSERT_TRUE(Eventually([&] { return device.Commands().size() >= 2; }));
  EXPECT_EQ(device.Commands()[1], "config -mode dual\r");
  EXPECT_EQ(core::MeasureRequest.load(), 1);
}

}  // namespace
}  // namespace instruments
