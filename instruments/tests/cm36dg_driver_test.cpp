// The CM36-dG driver over its SDK: an instrument in memory behind the SDK's stand-in, and
// the answers without the SDK.
#include "instruments/cm36dg_driver.h"

#include <gtest/gtest.h>

#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "instruments/sim/cmmi_instrument.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

// Unloads the SDK on both sides of a test, so that whether it is present depends on the test
// itself and not on the one before.
class Cm36dg : public testing_support::InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    UnloadCmmiSdk();
    // The setting counts from 0, so 2 is the port that appears as COM3 in the call list.
    core::SettingsBlock.InstrumentPortSetting = 2;
    core::Cm36dgMeasurementType = 0;
  }
  void TearDown() override {
    UnloadCmmiSdk();
    // The polling test lowers this global limit to 20 ms. Restoring it here also works when an
    // assertion ends that test early.
    Cm36dgPollLimitMs = 30000;
    InstrumentTest::TearDown();
  }
  // Kind 10 at 4000 + i, kind 11 at 2000 + i (percent x 100), gloss 87.
  static void Curves(sim::CmmiInstrument& sdk) {
    // Value i is the start plus i, so a result shows which index it came from: slot band 0 comes
    // from value 4, and 4004 / 100 = 40.04.
    sdk.SetSpectrum(10, 4000);
    sdk.SetSpectrum(11, 2000);
    sdk.SetSpectrum(0, 87, 1);
  }
};

TEST_F(Cm36dg, WithoutTheSdkEveryKindFails) {
  EXPECT_EQ(CmmiSdkApplySetting(111, 0), 1);
  EXPECT_EQ(CmmiSdkApplySetting(0, 0), 1);
  EXPECT_EQ(CmmiSdkApplySetting(54, 0), 1);
  EXPECT_EQ(core::DataReady.load(), 0);
}

TEST_F(Cm36dg, SettingsAndQueries) {
  sim::CmmiInstrument sdk(CMMISDK_STANDIN);
  ASSERT_TRUE(sdk.installed());
  EXPECT_EQ(CmmiSdkApplySetting(111, 0), 0);
  EXPECT_EQ(CmmiSdkApplySetting(3, 6), 1);  // outside the list: no SDK call
  EXPECT_EQ(CmmiSdkApplySetting(2, 3), 0);
  // The queries in this test answer 10 plus the choice for a value they recognise: choice 3 set
  // above reads back as 13, and choice 1 further down as 11.
  EXPECT_EQ(CmmiSdkApplySetting(54, 0), 13);
  EXPECT_EQ(CmmiSdkApplySetting(3, 1), 0);  // LMAV is area 3
  EXPECT_EQ(CmmiSdkApplySetting(55, 0), 11);
  // A value of -99 from the SDK comes back as 99, apart from the 10 + choice answers.
  sdk.SetValue("GetMeasurementArea", -99);
  EXPECT_EQ(CmmiSdkApplySetting(55, 0), 99);
  EXPECT_EQ(CmmiSdkApplySetting(4, 3), 0);
  // What reaches the SDK is its own value and not the choice number: choice 3 is sent as 15.
  EXPECT_EQ(sdk.Value("SetUv"), 15);
  EXPECT_EQ(CmmiSdkApplySetting(56, 0), 13);
  sdk.SetValue("GetUv", 5);  // not in the list
  EXPECT_EQ(CmmiSdkApplySetting(56, 0), 0);
  EXPECT_EQ(CmmiSdkApplySetting(1, 1), 0);
  EXPECT_EQ(CmmiSdkApplySetting(51, 0), 11);
  EXPECT_EQ(CmmiSdkApplySetting(99, 0), 1);
  // An SDK status other than success becomes the plain result 1; the number 50 is not passed on.
  sdk.SetStatus("SetUv", 50);
  EXPECT_EQ(CmmiSdkApplySetting(4, 0), 1);
  EXPECT_EQ(sdk.Calls().front(), "Connect COM3");
  // The refused choice 6 must not reach the SDK as an area of -1.
  for (const std::string& call : sdk.Calls()) EXPECT_NE(call, "SetMeasurementArea -1");
}

TEST_F(Cm36dg, ReflectanceFillsFiveGeometriesAndGloss) {
  sim::CmmiInstrument sdk(CMMISDK_STANDIN);
  Curves(sdk);
  sdk.SetValue("GetCalibrationStatus", 0);  // zero calibration required: only a diagnostic
  // The second argument is the target slot when the first is 0.
  ASSERT_EQ(CmmiSdkApplySetting(0, 3), 0);
  const core::AngleSpectra& slot = core::MeasurementBuffer.Slots[3];
  EXPECT_DOUBLE_EQ(slot[0][0], 40.04);  // value 4 (400 nm) / 100
  EXPECT_DOUBLE_EQ(slot[0][30], 40.34);
  // Band 10 is value 14 of kind 11, so 2014 / 100 = 20.14, and the same curve goes into geometries
  // 1 to 4.
  for (int g = 1; g <= 4; ++g) EXPECT_DOUBLE_EQ(slot[g][10], 20.14);
  EXPECT_EQ(core::SurfaceResult.gloss60, 87.0f);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 1);
  EXPECT_EQ(core::DataReady.load(), 1);
  EXPECT_EQ(sdk.Calls().back(), "Disconnect");

  // The CM-3630A delivers one set: geometries 1..4 are zero.
  sdk.SetModel("CM-3630A");
  // Target 7 lands in MeasurementResult and not in one of the buffer's slots.
  ASSERT_EQ(CmmiSdkApplySetting(0, 7), 0);
  EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[0][0], 40.04);
  EXPECT_EQ(core::MeasurementResult.Spectra[2][0], 0.0);
}

TEST_F(Cm36dg, SpectrumErrorsShortCountsAndPollingFailTheMeasurement) {
  sim::CmmiInstrument sdk(CMMISDK_STANDIN);
  Curves(sdk);
  sdk.SetStatus("Spectrum 11", 45);
  EXPECT_EQ(CmmiSdkMeasureReflectance(1), 1);
  sdk.SetStatus("Spectrum 11", 0);
  // Bands 0 to 30 are read from values 4 to 34, so a curve needs at least 35 values and 20 are
  // refused.
  sdk.SetSpectrum(11, 2000, 20);
  EXPECT_EQ(CmmiSdkMeasureReflectance(1), 1);
  sdk.SetModel("CM-2600d");
  EXPECT_EQ(CmmiSdkMeasureReflectance(1), 1);
  sdk.SetModel("CM-36dG");
  sdk.SetSpectrum(11, 2000);
  Cm36dgPollLimitMs = 20;
  // With -1 the instrument stays busy for good, so the 20 ms limit is what ends the call.
  sdk.SetBusyPolls(-1);
  EXPECT_EQ(CmmiSdkMeasureReflectance(1), 1);
  // Checked once after all the failures: none of them may have marked or filled slot 1, even
  // though kind 10 was readable throughout.
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 0);
  EXPECT_EQ(core::MeasurementBuffer.Slots[1][0][0], 0.0);
  EXPECT_EQ(core::DataReady.load(), 0);
  EXPECT_EQ(sdk.Calls().back(), "Disconnect");
}

TEST_F(Cm36dg, TransmittanceAndCalibration) {
  sim::CmmiInstrument sdk(CMMISDK_STANDIN);
  sdk.SetSpectrum(16, 1000);
  core::Cm36dgMeasurementType = 1;
  ASSERT_EQ(CmmiSdkApplySetting(0, 2), 0);
  // Transmittance has a single curve, copied into all five geometries. Band 1 is value 5, so 1005
  // / 100 = 10.05.
  for (int g = 0; g < 5; ++g) EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[2][g][1], 10.05);

  // With this code set, the same call (0, 0) calibrates instead of measuring, and CurrentSlot
  // selects which CalibrationDone flag it sets; 1 is the white one.
  core::DeviceOperationCode = 1;
  core::CurrentSlot = 1;
  core::Cm36dgMeasurementType = 0;
  ASSERT_EQ(CmmiSdkApplySetting(0, 0), 0);
  EXPECT_EQ(core::CalibrationDone[1].load(), 1);
  EXPECT_EQ(prompter->Texts().back(), "White Calibration Complete");
  sdk.SetStatus("Calibrate", 100);
  core::CurrentSlot = 0;
  // A failed calibration still returns 0. The flag and the message, which carries the SDK status
  // 100, are what tell it from a good one.
  ASSERT_EQ(CmmiSdkApplySetting(0, 0), 0);
  EXPECT_EQ(core::CalibrationDone[0].load(), 0);
  EXPECT_EQ(prompter->Texts().back(), "100:Connection Faild.");
}

}  // namespace
}  // namespace instruments
