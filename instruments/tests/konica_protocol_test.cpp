// The CM-512m3 and CM-2600d against their simulator, and the curve derivations and answer
// parsing on their own.

#include "instruments/konica_protocol.h"

#include <gtest/gtest.h>

#include <cmath>

#include "instruments/sim/instrument_simulators.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

using namespace testing_support;

// Rows 1 to 3 hold measured curves, and rows 0 and 4 are extended from them along straight lines
// in -log10. Band 1 turns 0.4, 0.2 and 0.1 into 0.398, 0.699 and 1.0, a step of 0.301. Row 0 lies
// half a step below, 0.398 - 0.151 = 0.247. Row 4 lies 7/6 of a step above, 1.0 + 0.351 = 1.351.
TEST(Cm512Derivation, ExtrapolatesInTheAbsorbanceDomain) {
  core::AngleSpectra curves{};
  curves[1][0] = curves[2][0] = curves[3][0] = 0.5;
  curves[1][1] = 0.4, curves[2][1] = 0.2, curves[3][1] = 0.1;
  curves[1][2] = 0.0, curves[2][2] = 0.2, curves[3][2] = -1.0;  // no logarithm: absorbance 10
  DeriveCm512Geometries(curves, 31);
  EXPECT_NEAR(curves[0][0], 0.5, 1e-12);
  EXPECT_NEAR(curves[4][0], 0.5, 1e-12);
  EXPECT_NEAR(-std::log10(curves[0][1]), 0.247, 1e-3);
  EXPECT_NEAR(curves[0][1], 0.566, 1e-3);
  EXPECT_NEAR(-std::log10(curves[4][1]), 1.351, 1e-3);
  EXPECT_NEAR(curves[4][1], 0.0445, 1e-4);
  // Zero and negative reflectances must not leak an infinity or a NaN into the derived rows, where
  // every later calculation would inherit it.
  EXPECT_TRUE(std::isfinite(curves[0][2]) && std::isfinite(curves[4][2]));
}

TEST(KonicaAnswers, DataAnswersAreParsedWholeOrRefused) {
  double curve[31] = {};
  std::string answer = "OK00,";
  // Fields are percentages with a leading blank, and the last one ends in a carriage return
  // instead of a comma.
  for (int b = 0; b < 31; ++b) answer += " 50.00" + std::string(b < 30 ? "," : "\r");
  ASSERT_TRUE(ParseCm512DataAnswer(answer, 31, curve));
  EXPECT_DOUBLE_EQ(curve[30], 0.5);
  curve[0] = 0.9;
  // The first 100 characters hold the status, 13 whole fields and part of the 14th. The 0.9
  // planted in band 0 shows that the good fields before the cut are not stored either.
  EXPECT_FALSE(ParseCm512DataAnswer(answer.substr(0, 100), 31, curve));
  EXPECT_EQ(curve[0], 0.9);

  // CM-2600d: the second line starts after the 40th separator of the first.
  std::string line1 = "OK00,1,2,3,4", line2 = "0,1,2,3,4";
  // Five leading fields, 31 bands and the four trailing letters added below make up the 40 fields
  // of the first line, whose line end counts as the 40th separator.
  for (int b = 0; b < 31; ++b) line1 += ",40.00", line2 += ",38.00";
  core::AngleSpectra curves{};
  ASSERT_TRUE(ParseCm2600dAnswer(line1 + ",a,b,c,d\r\n" + line2 + "\r", curves));
  EXPECT_DOUBLE_EQ(curves[0][0], 0.40);
  // The first line fills row 0 alone, while the single curve of the second line is copied to rows
  // 1 to 4.
  for (int g = 1; g <= 4; ++g) EXPECT_DOUBLE_EQ(curves[g][30], 0.38);
  // A first line short of its 40 fields, a missing second line, or a field too long for its
  // cell is no reading.
  core::AngleSpectra kept{};
  kept[0][0] = 0.9;
  EXPECT_FALSE(ParseCm2600dAnswer(line1 + "\r\n" + line2 + "\r", kept));
  EXPECT_FALSE(ParseCm2600dAnswer(line1 + ",a,b,c,d\r\n", kept));
  // Dropping the nine characters "0,1,2,3,4" from line2 lets the 16-character field take the place
  // of the first band.
  EXPECT_FALSE(ParseCm2600dAnswer(line1 + ",a,b,c,d\r\n0,1,2,3,4,1234567890123456" + line2.substr(9) + "\r", kept));
  EXPECT_EQ(kept[0][0], 0.9);
}

class KonicaReader : public InstrumentTest {
 protected:
  // The failed assertion would leave only this helper, so the thread is not started on a line that
  // did not open, and the test's own waits then fail.
  void Run(sim::KonicaSimulator& device, int model) {
    device.Start();
    ASSERT_EQ(OpenInstrumentOn(device.path(), model), 1);
    StartInstrumentReaderThread();
  }
  // The slot and the operation are written before the release store, so a thread that sees the
  // request through an acquire load also sees what was asked for.
  void Request(int slot, int operation = 0) {
    core::CurrentSlot = slot;
    core::DeviceOperationCode = operation;
    core::MeasureRequest.store(1, std::memory_order_release);
  }
};

TEST_F(KonicaReader, Cm512MeasuresThreeAnglesAndShowsARemark) {
  sim::KonicaSimulator device(
      4, {std::vector<double>(31, 40.0), std::vector<double>(31, 20.0), std::vector<double>(31, 10.0)});
  device.SetStatus("OK01");
  Run(device, 4);
  Request(3);
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::MeasureRequest.load(), 0);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 1);
  const auto& slot = core::MeasurementBuffer.Slots[3];
  EXPECT_DOUBLE_EQ(slot[1][5], 0.40);
  EXPECT_DOUBLE_EQ(slot[3][30], 0.10);
  // The outer rows are derived on the way into the slot: 40, 20 and 10 percent give the same 0.566
  // and 0.0445 as the derivation test above.
  EXPECT_NEAR(slot[0][0], 0.566, 1e-3);
  EXPECT_NEAR(slot[4][0], 0.0445, 1e-4);
  EXPECT_EQ(device.Commands(), (std::vector<std::string>{"MES\r", "&\r", "&\r", "&\r", "&\r", "&\r", "&\r"}));
  // The text is compared without another wait, so the box has to come before DataReady. A remark
  // such as OK01 does not cost the reading.
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"Need White Carribration."});
}

TEST_F(KonicaReader, Cm512ErrorAndCalibration) {
  sim::KonicaSimulator device(4, sim::RampCurves(3, 30.0));
  Run(device, 4);
  // A calibration step outside 0..1 sends nothing and keeps the request.
  Request(2, 1);
  // Nothing signals that a request was ignored, so a fixed pause gives the thread time to act
  // wrongly.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(device.Commands().empty());
  EXPECT_EQ(core::MeasureRequest.load(), 1);
  Request(1, 1);
  // With operation 1 the slot number serves as the calibration step. This model's calibration does
  // not raise DataReady, so the cleared request is the sign to wait for.
  ASSERT_TRUE(Eventually([] { return core::MeasureRequest.load() == 0; }));
  EXPECT_EQ(device.Commands(), std::vector<std::string>{"UZC\r"});
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"OK"});
  EXPECT_EQ(core::DataReady.load(), 0);
  // An ER answer to a measurement shows its text and ends the thread with -1.
  device.SetStatus("ER02");
  Request(0);
  ASSERT_TRUE(Eventually([] { return !InstrumentReaderRunning(); }));
  EXPECT_EQ(StopInstrumentReaderThread(), -1);
  EXPECT_EQ(prompter->Texts().back(), "Miss Flashing.");
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
}

TEST_F(KonicaReader, Cm2600MeasuresBothLinesAndMarksAnErrorSlotEmpty) {
  sim::KonicaSimulator device(26, {std::vector<double>(31, 40.0), std::vector<double>(31, 38.0)});
  Run(device, 26);
  Request(1);
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 1);
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[1][0][10], 0.40);
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[1][4][10], 0.38);
  EXPECT_EQ(device.Commands(), std::vector<std::string>{"MES\r\n"});

  core::DataReady = 0;
  // The flag is set beforehand so that the zero below proves the error cleared it. DataReady is
  // lowered for a similar reason: left at 1, it would end the next wait at once.
  core::MeasurementBuffer.SlotFilled[3] = 1;
  device.SetStatus("ER10");
  Request(3);
  // An ER answer still raises DataReady here, and the empty slot flag is what tells the consumer
  // that no curve came. The CM-512m3 ends its thread instead.
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 0);
  EXPECT_EQ(core::MeasureRequest.load(), 0);
  EXPECT_EQ(prompter->Texts().back(), "No Data.");
  EXPECT_TRUE(InstrumentReaderRunning());  // the thread goes on
}

TEST_F(KonicaReader, Cm2600CalibrationRecordsEachStep) {
  sim::KonicaSimulator device(26, sim::RampCurves(2, 30.0));
  Run(device, 26);
  Request(0, 1);
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::CalibrationDone[0].load(), 1);
  ASSERT_EQ(prompter->Texts().size(), 1u);
  EXPECT_EQ(prompter->Texts().back(), "Zero Calibration Completed. \r\n Normal.");
  core::DataReady = 0;
  device.SetStatus("ER24");
  Request(1, 1);
  ASSERT_TRUE(Eventually(DataReady));
  EXPECT_EQ(core::CalibrationDone[1].load(), 0);
  ASSERT_EQ(prompter->Texts().size(), 2u);
  EXPECT_EQ(prompter->Texts().back(), "White Calibration Failer....\r\n Not Completed White Calibration.");
  EXPECT_EQ(device.Commands(), (std::vector<std::string>{"UZC\r\n", "CAL\r\n"}));

  // The edition without instrument boxes records the steps the same and shows nothing.
  core::EditionCode = 16;
  prompter->Clear();
  // Both passes use step 0, so the ER24 pass must take back the 1 that the OK00 pass leaves.
  for (const auto& [status, done] : {std::pair{"OK00", 1}, std::pair{"ER24", 0}}) {
    core::DataReady = 0;
    device.SetStatus(status);
    Request(0, 1);
    ASSERT_TRUE(Eventually(DataReady)) << status;
    EXPECT_EQ(core::CalibrationDone[0].load(), done) << status;
    EXPECT_EQ(core::MeasureRequest.load(), 0) << status;
  }
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST_F(KonicaReader, Cm2600MeasurementConditionOnTheCallersThread) {
  sim::KonicaSimulator device(26, sim::RampCurves(2, 30.0));
  device.Start();
  // No reader thread is started, since the call below does its own exchange on the port.
  ASSERT_EQ(OpenInstrumentOn(device.path(), 26), 1);
  EXPECT_EQ(SetCm2600dMeasurementCondition(), 0);
  EXPECT_EQ(device.Commands(), std::vector<std::string>{"CPS,0,1\r\n"});
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"Measurement Condition Setting Completed。\r\n Normal."});
  core::CurrentInstrumentModel = 4;
  EXPECT_EQ(SetCm2600dMeasurementCondition(), 0);  // another model: nothing sent
  // Both calls return 0, so only the unchanged command count shows that the second one sent
  // nothing.
  EXPECT_EQ(device.Commands().size(), 1u);
}

}  // namespace
}  // namespace instruments
