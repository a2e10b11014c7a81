// The program's CM-3600d driver through the library, on the simulator.

#include <memory>
#include <stop_token>

#include "core/data/settings_block.h"
#include "core/data/state/device_ports.h"
#include "core/data/state/measurement_buffer.h"
#include "instruments/cm3600d_driver.h"
#include "instruments/reader_thread.h"
#include "platform/prompt/prompt.h"
#include "sensorlib/tests/session_fixture.h"

namespace sensorlib::testing {
namespace {

using sim::Cm3600dSimulator;

// Each test starts from the same program-wide state, because the globals in `core` outlive a test
// and the driver both reads and writes them. The base `SetUp` goes first, since it loads the
// library and opens the port the driver talks through.
class Cm3600dDriver : public DravikSession {
 protected:
  void SetUp() override {
    DravikSession::SetUp();
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    // -7.0 lies outside the readings compared here, so a curve the driver never wrote can be told
    // from one it filled.
    for (auto& slot : core::MeasurementBuffer.Slots)
      for (auto& curve : slot) curve.fill(-7.0);
    for (auto& f : core::MeasurementBuffer.SlotFilled) f.store(0);
    for (auto& c : core::CalibrationDone) c.store(0);
    // The two flags start opposite to how a finished request leaves them (`DataReady` 1,
    // `MeasureRequest` 0), so a test sees both change.
    core::DataReady = 0;
    core::MeasureRequest = 1;
    // Operation 0 makes `Cm3600dMeasureOrCalibrate` measure into `CurrentSlot`; operation 1 makes
    // it calibrate, and `CurrentSlot` then picks the step.
    core::DeviceOperationCode = 0;
    core::CurrentSlot = 2;
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    DravikSession::TearDown();
  }

  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

TEST_F(Cm3600dDriver, MeasuresBothDataSetsIntoTheSlot) {
  Calibrate();
  sim_.SetCounts(Cm3600dSimulator::WhiteTile());
  // The argument names a second slot to mark as filled: the reading goes into slot 2, the current
  // one, and slot 3 is marked along with it. The call with 7 further down leaves slot 3 unmarked.
  EXPECT_EQ(instruments::Cm3600dMeasureOrCalibrate(3), 0);
  EXPECT_TRUE(prompter_->Texts().empty());
  // The library still holds the reading: what it answers is what the slot holds.
  const std::vector<double> sci = Values(Send("MDR,00").text);
  const std::vector<double> sce = Values(Send("MDR,10").text);
  ASSERT_EQ(sci.size(), 39u);
  const core::AngleSpectra& slot = core::MeasurementBuffer.Slots[2];
  for (int b = 0; b < 31; ++b) {
    // The reply has 39 values in percent and a curve takes 31 of them as fractions, skipping the
    // first four: band 0 is value 4, band 30 is value 34, and 85.27 is stored as 0.8527. Curve 0
    // holds SCI, curves 1 to 4 repeat the same SCE values, and 5 to 9 keep their filler.
    EXPECT_NEAR(slot[0][b], sci[4 + b] / 100, 1e-12) << b;
    for (int g = 1; g <= 4; ++g) EXPECT_NEAR(slot[g][b], sce[4 + b] / 100, 1e-12) << g << " " << b;
    for (int g = 5; g < 10; ++g) EXPECT_EQ(slot[g][b], -7.0);
  }
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 1);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 1);
  EXPECT_EQ(core::DataReady.load(), 1);
  EXPECT_EQ(core::MeasureRequest.load(), 0);

  // Cleared so that the second call has to show its own effect, not what the first one left.
  core::DataReady = 0;
  core::MeasurementBuffer.SlotFilled[3] = 0;
  EXPECT_EQ(instruments::Cm3600dMeasureOrCalibrate(7), 0);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 0);
  EXPECT_EQ(core::DataReady.load(), 1);

  // With no slot to store into, the named slot is not marked as measured either.
  core::CurrentSlot = 9;
  EXPECT_EQ(instruments::Cm3600dMeasureOrCalibrate(3), -1);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 0);
}

TEST_F(Cm3600dDriver, RefusesToMeasureWithoutCalibration) {
  // Conditions are set but neither `UZC` nor `CAL` is sent, so the library answers the status
  // query with "not calibrated".
  ASSERT_EQ(Send("CPS,01,4,0,999,0").result, 0);
  EXPECT_EQ(instruments::Cm3600dMeasureOrCalibrate(7), -1);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"No Cariblation"});
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 0);
  EXPECT_EQ(core::MeasurementBuffer.Slots[2][0][0], -7.0);
  // A refused request is finished too: the flags end as after a success, and only the -1, the
  // prompt and the unfilled slot tell them apart.
  EXPECT_EQ(core::DataReady.load(), 1);
  EXPECT_EQ(core::MeasureRequest.load(), 0);
  const std::vector<std::string> sent = sim_.Commands();
  // Counting over the whole session works because this test never calibrates; `UZC` and `CAL`
  // would each send three `MES,0`.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "MES,0"), 0);
}

TEST_F(Cm3600dDriver, AFailedStatusIsNotACalibration) {
  Calibrate();
  ::setenv("DRAVIK_LINE_TIMEOUT_MS", "200", 1);
  // The calibration is valid, but the status query now gets no answer, and the driver has to treat
  // that like a missing calibration.
  sim_.SwitchOff(true);
  EXPECT_EQ(instruments::Cm3600dMeasureOrCalibrate(7), -1);
  // The library's report through the program's prompter, then the driver's.
  const std::vector<std::string> texts = prompter_->Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Communication Error\nFunction: Communication TimeOut");
  EXPECT_EQ(texts[1], "No Cariblation");
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 0);
}

TEST_F(Cm3600dDriver, AFailedMeasurementShowsTheInstrumentsWords) {
  Calibrate();
  // The status check still passes here, so the refusal comes from the measurement itself and
  // brings a different text from the "No Cariblation" of a failed check.
  sim_.FailNextMeasurement("ER07");
  EXPECT_EQ(instruments::Cm3600dMeasureOrCalibrate(7), -1);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"No Carribrate Data."});
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 0);
  const std::vector<std::string> sent = sim_.Commands();
  EXPECT_EQ(sent.back(), "MES,0");  // no data set was read
}

TEST_F(Cm3600dDriver, CalibrationStepsReportAndMarkTheirStep) {
  ASSERT_EQ(Send("CPS,01,4,0,999,0").result, 0);
  // In calibration, slot 0 is the zero step, slot 1 the white step, and slot 2 only asks for the
  // status.
  core::DeviceOperationCode = 1;
  core::CurrentSlot = 0;
  sim_.SetCounts(Cm3600dSimulator::BlackTrap());
  EXPECT_EQ(instruments::Cm3600dMeasureOrCalibrate(7), 0);
  EXPECT_EQ(core::CalibrationDone[0].load(), 1);
  core::CurrentSlot = 1;
  // A white reading that is too dark fails the step, and says so.
  sim_.SetCounts(Cm3600dSimulator::BlackTrap());
  // The return value is 0 although the step failed; the failure shows in `CalibrationDone` and the
  // prompt.
  EXPECT_EQ(instruments::Cm3600dMeasureOrCalibrate(7), 0);
  EXPECT_EQ(core::CalibrationDone[1].load(), 0);
  sim_.SetCounts(Cm3600dSimulator::WhiteTile());
  EXPECT_EQ(instruments::Cm3600dMeasureOrCalibrate(7), 0);
  EXPECT_EQ(core::CalibrationDone[1].load(), 1);
  EXPECT_EQ(prompter_->Texts(),
            (std::vector<std::string>{"Zero Calibration Complete", "Zero or White Calibration Error.",
                                      "White Calibration Complete\r\nPush Calibration button"}));
  EXPECT_EQ(core::DataReady.load(), 1);
  EXPECT_EQ(core::MeasureRequest.load(), 0);

  const std::size_t before = sim_.Commands().size();
  core::CurrentSlot = 2;
  EXPECT_EQ(instruments::Cm3600dMeasureOrCalibrate(7), 0);
  const std::vector<std::string> sent = sim_.Commands();
  // Exactly one more command, so the last step queries the status without measuring again.
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(sent.back(), "STR");
}

// The window drives this instrument itself: a request the reader finds (one left over from a
// request-driven instrument) sends nothing and hands nothing over.
TEST_F(Cm3600dDriver, TheReaderPassLeavesALeftOverRequestAlone) {
  // With a valid calibration in place, a missing one can't be the reason that the pass sends
  // nothing.
  Calibrate();
  sim_.SetCounts(Cm3600dSimulator::WhiteTile());
  const std::size_t before = sim_.Commands().size();
  std::stop_source stop;
  // No stop is ever requested on this source, so `kIdle` is not the result of a stop.
  instruments::ReaderContext context(core::DevicePortHandle, stop.get_token());
  for (int op : {0, 1}) {
    core::DeviceOperationCode = op;
    core::MeasureRequest = 1;
    EXPECT_EQ(instruments::Cm3600dReaderPass(context, instruments::kCm3600dModel), instruments::PassResult::kIdle);
    EXPECT_EQ(sim_.Commands().size(), before) << op;
    // The request stays pending, whereas a direct call to `Cm3600dMeasureOrCalibrate` clears it.
    EXPECT_EQ(core::MeasureRequest.load(), 1) << op;
    EXPECT_EQ(core::DataReady.load(), 0) << op;
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 0) << op;
    EXPECT_EQ(core::CalibrationDone[0].load(), 0) << op;
  }
  EXPECT_TRUE(prompter_->Texts().empty());
}

// The parser returns how many values it stored, so a broken reply shows as a low count: "nan"
// after 5.23 gives 1.
TEST(Cm3600dMdrParse, ValuesCarryTwoDecimals) {
  double v[300];
  // A first value below 10 has a blank at position 6; 85.27 is kept as written.
  ASSERT_EQ(instruments::ParseMdrValues("OK00,  5.23, 85.27,100.00", v, 300), 3);
  EXPECT_DOUBLE_EQ(v[0], 5.23);
  EXPECT_NEAR(v[1], 85.27, 1e-12);
  EXPECT_NEAR(v[2], 100.0, 1e-12);
  // A value the library's layout never gives ends the parse.
  EXPECT_EQ(instruments::ParseMdrValues("OK00,  5.23,nan", v, 300), 1);
  EXPECT_EQ(instruments::ParseMdrValues("ER07", v, 300), 0);
}

}  // namespace
}  // namespace sensorlib::testing
