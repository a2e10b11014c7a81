// The direct reading and calibration of the memory-reading windows against simulated
// instruments: the CM-512m3 and the i7 on a pseudo-terminal, the MA-98 on the loop-back USB.

#include "instruments/direct_measure.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/sim/instrument_simulators.h"
#include "instruments/sim/ma98_device.h"
#include "instruments/tests/instrument_test_support.h"
#include "instruments/xrite_usb_link.h"

namespace instruments {
namespace {

using namespace testing_support;

// The timing limits, the trigger setting and the calibration modes are globals that outlive a
// test, so SetUp gives them values for quick runs and TearDown puts values back for whatever runs
// next. The 400 ms answer limits decide how long a silent simulator holds up a test.
class DirectMeasureTest : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    core::ClearMeasurementBuffer();
    MemoryPauseLimitMs = 0;
    MemoryAnswerLimitMs = 400;
    MemoryAnswerBodyLimitMs = 400;
    core::SettingsBlock.MeasureTriggerSetting = 0;
    CalibrationModeOf(MemoryFamily::kQt) = 0;
    CalibrationModeOf(MemoryFamily::kRd) = 0;
  }
  void TearDown() override {
    for (MemoryFamily f : {MemoryFamily::kQt, MemoryFamily::kRd}) CloseMeasurePort(MemoryLinkOf(f));
    XriteLink.Close();
    XriteUsbLink::SetTransportFactory(nullptr);
    MemoryPauseLimitMs = 0xFFFFFFFFu;
    MemoryAnswerLimitMs = 5000;
    MemoryAnswerBodyLimitMs = 5000;
    CalibrationModeOf(MemoryFamily::kQt) = 0;
    CalibrationModeOf(MemoryFamily::kRd) = 0;
    InstrumentTest::TearDown();
  }
  // The family's port opened on the simulator, as the window does before the call.
  void Open(sim::LineSimulator& device, int model, MemoryFamily family) {
    platform::serial::SetComPortPath(1, device.path());
    core::CurrentInstrumentModel = model;
    // A fatal assertion in a helper leaves only the helper, so a test goes on after a failed open
    // and its later expectations fail as well. The path and the model are set first because
    // OpenMeasurePort is given neither.
    ASSERT_EQ(OpenMeasurePort(MemoryLinkOf(family)), 1);
  }
  // Builds one curve of 31 equal bands per value, in percent: 40 is later expected as 0.40 in a
  // slot. As the curves are flat, checking bands 0 and 30 covers both ends with the same expected
  // number.
  static sim::Curves Flat(std::initializer_list<double> values) {
    sim::Curves curves;
    for (double v : values) curves.push_back(std::vector<double>(31, v));
    return curves;
  }
  static const core::AngleSpectra& Slot(int s) { return core::MeasurementBuffer.Slots[s]; }
};

TEST(DecodeMeasureAnswer, MessagesAndResultsOfTheStatusCodes) {
  // The prefix alone settles the result of a code without a message: OK09 still gives 0 and ER07
  // still gives -1. Of the OK codes listed, just OK00 counts as success with 1. The entry
  // "OK02,rest" shows that text behind the four characters does not disturb the decoding.
  struct Case {
    const char* answer;
    int result;
    const char* message;  // "=" : unchanged
  } cases[] = {
      {"OK00", 1, "OK"},
      {"OK01", 0, "Need White Carribration."},
      {"OK02,rest", 0, "Low Lamp Power."},
      {"OK04", 0, "Low Lamp Poer an Voltage."},
      {"OK09", 0, "="},
      {"ER00", -1, "Not Complete Operation."},
      {"ER06", -1, "Illegal Data."},
      {"ER07", -1, "="},
  };
  for (const Case& c : cases) {
    char message[kMeasureMessageSize];
    // A known text is put in first, so that a code which must leave the message alone can be told
    // from one that writes an empty or wrong text.
    std::strcpy(message, "before");
    EXPECT_EQ(DecodeMeasureAnswer(c.answer, message), c.result) << c.answer;
    EXPECT_STREQ(message, std::strcmp(c.message, "=") == 0 ? "before" : c.message) << c.answer;
  }
}

TEST_F(DirectMeasureTest, Cm512ReadingIsExtrapolatedAndAWarningFollowsIt) {
  sim::KonicaSimulator device(4, Flat({40, 30, 20}));
  // OK02 decodes to 0, not 1, yet the reading must still be stored and return 1: the warning is
  // shown in addition to the result and does not replace it.
  device.SetStatus("OK02");
  device.Start();
  Open(device, 4, MemoryFamily::kQt);
  ASSERT_EQ(MeasureOrCalibrate(MemoryFamily::kQt, 2), 1);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 1);
  for (int b : {0, 30}) {
    EXPECT_NEAR(Slot(2)[1][b], 0.40, 1e-9);
    EXPECT_NEAR(Slot(2)[3][b], 0.20, 1e-9);
    // The three curves land in geometries 1 to 3, and 0 and 4 are computed from them. Carrying on
    // the even steps of 0.10 would give 0.50 and 0.10; the expected 0.4619 and 0.1246 pin down a
    // different extrapolation.
    EXPECT_NEAR(Slot(2)[0][b], 0.4619, 5e-5);
    EXPECT_NEAR(Slot(2)[4][b], 0.1246, 5e-5);
  }
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"Low Lamp Power."});
  EXPECT_EQ(device.Commands(), (std::vector<std::string>{"MES\r", "&\r", "&\r", "&\r", "&\r", "&\r", "&\r"}));
}

TEST_F(DirectMeasureTest, Cm512ErrorStoresNothingAndCalibrationReportsTheAnswer) {
  sim::KonicaSimulator device(4, Flat({40, 30, 20}));
  device.SetStatus("ER02");
  device.Start();
  Open(device, 4, MemoryFamily::kWpx);
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kWpx, 0), -1);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
  EXPECT_EQ(Slot(0)[1][0], 0.0);
  EXPECT_EQ(prompter->Texts().back(), "Miss Flashing.");

  CalibrationModeOf(MemoryFamily::kWpx) = 1;  // the weighing window shares the mode of the others
  device.SetStatus("OK00");
  device.ClearCommands();
  // In calibration mode the second argument selects the calibration step, while in a CM-512m3 or
  // i7 reading it is the slot to fill. Step 1 sends just UZC, with no MES before it.
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kWpx, 1), 1);
  EXPECT_EQ(device.Commands(), std::vector<std::string>{"UZC\r"});
  EXPECT_EQ(prompter->Texts().back(), "OK");
  device.SetStatus("ER04");
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kWpx, 0), -1);
  EXPECT_EQ(prompter->Texts().back(), "Not Completed White Carribration.");
  // A step the instrument has no command for sends nothing.
  device.ClearCommands();
  // A result of 1 therefore does not prove that the instrument did anything; a closed port and a
  // model the family does not drive return it too.
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kWpx, 5), 1);
  EXPECT_TRUE(device.Commands().empty());
}

TEST_F(DirectMeasureTest, SilentInstrumentEndsWithinTheWaitAndAClosedPortDoesNothing) {
  sim::KonicaSimulator device(4, Flat({40, 30, 20}));
  device.SetSilent(true);
  device.Start();
  Open(device, 4, MemoryFamily::kQt);
  const auto start = Clock::now();
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kQt, 0), -1);
  // A pushed reading that never comes ends as nothing to do.
  core::CurrentInstrumentModel = 10;
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kQt, 0), 1);
  // Both waits have to fit in here: one for the answer to MES, one for the pushed reading. With
  // the 400 ms limits of SetUp they do, whereas a single wait at the 5000 ms set in TearDown would
  // overrun the bound.
  EXPECT_LT(MsSince(start), 3000);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
  EXPECT_TRUE(prompter->Texts().empty());

  CloseMeasurePort(MemoryLinkOf(MemoryFamily::kQt));
  core::CurrentInstrumentModel = 4;
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kQt, 0), 1);
  // Models the window family does not drive: nothing, 1.
  core::CurrentInstrumentModel = 15;
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kQt, 0), 1);
  // One MES for four calls: the pushed model, the closed port and the undriven model must not have
  // written anything to the line.
  EXPECT_EQ(device.Commands(), std::vector<std::string>{"MES\r"});
}

TEST_F(DirectMeasureTest, I7ReadingMixesBothListsIntoGeometryOne) {
  sim::I7Simulator device(Flat({50, 40}));
  device.Start();
  Open(device, 9, MemoryFamily::kRd);
  ASSERT_EQ(MeasureOrCalibrate(MemoryFamily::kRd, 4), 1);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[4].load(), 1);
  for (int b : {0, 30}) {
    EXPECT_NEAR(Slot(4)[0][b], 0.40, 1e-12);
    // Geometry 0 takes the second list and geometries 2 to 4 the first, while geometry 1 is the
    // mean of both: (50 + 40) / 2 = 45 percent, stored as 0.45.
    EXPECT_NEAR(Slot(4)[1][b], 0.45, 1e-12);
    for (int g = 2; g <= 4; ++g) EXPECT_NEAR(Slot(4)[g][b], 0.50, 1e-12);
  }
  // An answer cut before list B, and one cut after 15 characters, are no reading.
  for (std::size_t cut : {300u, 15u}) {
    core::ClearMeasurementBuffer();
    device.TruncateMeasurement(cut);
    EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kRd, 1), -1) << cut;
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 0) << cut;
    EXPECT_EQ(prompter->Texts().back(), "Measure Failed...") << cut;
  }
}

TEST_F(DirectMeasureTest, I7CalibrationStepsOfBothVariants) {
  sim::I7Simulator device(Flat({50, 40}));
  device.Start();
  Open(device, 9, MemoryFamily::kQt);
  CalibrationModeOf(MemoryFamily::kQt) = 1;
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kQt, 0), 1);
  EXPECT_EQ(device.Commands(), (std::vector<std::string>{"config -mode dual\r", "whitecal\r"}));
  EXPECT_EQ(prompter->Texts().back(), "White Calibrate Completed.");
  // The two families differ in the style of the box: the information icon bit must be clear here
  // and set for kByk3 below, so the style is masked instead of compared whole.
  EXPECT_EQ(prompter->Styles().back() & platform::prompt::MB_ICONINFORMATION, 0u);
  CloseMeasurePort(MemoryLinkOf(MemoryFamily::kQt));

  Open(device, 9, MemoryFamily::kByk3);
  CalibrationModeOf(MemoryFamily::kByk3) = 1;
  device.ClearCommands();
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kByk3, 1), 1);
  EXPECT_EQ(device.Commands(), (std::vector<std::string>{"config -mode dual\r", "blackcal\r"}));
  EXPECT_EQ(prompter->Texts().back(), "Black Calibrate Completed.");
  EXPECT_NE(prompter->Styles().back() & platform::prompt::MB_ICONINFORMATION, 0u);
  // A calibration the instrument does not answer is not reported as done.
  device.SetSilent(true);
  // The box from the black calibration is still the last one in the list, so the number of boxes
  // is compared; looking at the last text could not show that nothing new appeared.
  const std::size_t shown = prompter->Texts().size();
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kByk3, 0), -1);
  EXPECT_EQ(prompter->Texts().size(), shown);
}

// Replaces the serial line by a simulated USB device, so these tests never call Open:
// MeasureOrCalibrate opens and closes the link itself. The factory captures this fixture, and the
// inherited TearDown removes it while usb still exists.
class DirectMa98Test : public DirectMeasureTest {
 protected:
  void SetUp() override {
    DirectMeasureTest::SetUp();
    XriteUsbLink::SetTransportFactory([this] { return usb.MakeTransport(); });
  }
  static double Stored(int full_index, int band) { return sim::Ma98Device::Value(full_index, band) / 100.0; }
  sim::Ma98Device usb;
};

TEST_F(DirectMa98Test, TriggeredReadingFillsTheCurrentSlotInTheModelsOrder) {
  struct Case {
    int model;
    // The position in the list is the geometry in the slot and the number is the simulator's
    // index. Model 18 leaves out index 0, so its geometry 0 holds index 1; for model 16 geometry 6
    // holds index 10.
    std::vector<int> names;  // full-list index per geometry
  } cases[] = {{18, {1, 2, 3, 4, 5}}, {17, {0, 1, 2, 3, 4, 5}}, {16, {0, 1, 2, 3, 4, 5, 10, 11, 12, 13}}};
  for (const Case& c : cases) {
    usb.SetTriggered(true);
    core::ClearMeasurementBuffer();
    core::DataReady = 0;
    core::CurrentInstrumentModel = c.model;
    // The target differs from the 0 passed as second argument, which proves that this instrument
    // fills CurrentSlot and not the slot named in the call.
    core::CurrentSlot = 3;
    ASSERT_EQ(MeasureOrCalibrate(MemoryFamily::kRd, 0), 1) << c.model;
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 1) << c.model;
    EXPECT_EQ(core::DataReady.load(), 1);
    for (std::size_t g = 0; g < c.names.size(); ++g)
      EXPECT_DOUBLE_EQ(Slot(3)[g][7], Stored(c.names[g], 7)) << c.model << " " << g;
    EXPECT_EQ(XriteLink.IsOpen(), 0);
  }
  // Slot 7 is the measurement result, which has no filled flag.
  core::CurrentInstrumentModel = 18;
  core::CurrentSlot = 7;
  usb.SetTriggered(true);
  ASSERT_EQ(MeasureOrCalibrate(MemoryFamily::kByk3, 0), 1);
  EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[0][0], Stored(1, 0));
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST_F(DirectMa98Test, ButtonModeAbsentInstrumentAndNoTrigger) {
  core::CurrentInstrumentModel = 15;
  core::CurrentSlot = 0;
  core::SettingsBlock.MeasureTriggerSetting = 1;
  // All three situations in this test return 1, so the return value cannot tell a caller whether a
  // reading arrived; the filled flag and DataReady do. In button mode the USB link must not even
  // be opened.
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kRd, 0), 1);
  EXPECT_EQ(usb.Opens(), 0);

  core::SettingsBlock.MeasureTriggerSetting = 0;
  usb.SetPresent(false);
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kRd, 0), 1);
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"MA98 Connection Error."});

  usb.SetPresent(true);
  usb.SetTriggered(false);
  EXPECT_EQ(MeasureOrCalibrate(MemoryFamily::kRd, 0), 1);
  const auto commands = usb.Commands();
  // The wait for the trigger is bounded by a count of 100 queries, after which the link is closed
  // again and the slot stays empty.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "measure triggered?"), 100);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
  EXPECT_EQ(core::DataReady.load(), 0);
  EXPECT_EQ(XriteLink.IsOpen(), 0);
}

}  // namespace
}  // namespace instruments
