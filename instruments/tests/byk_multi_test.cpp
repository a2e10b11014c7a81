// The BYK 3-angle instruments over the USB library: a scripted BYK-multi behind the
// library's stand-in, and the answers when the library is missing.
#include "instruments/byk_multi.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/byk_usb_link.h"
#include "instruments/memory_link.h"
#include "instruments/sim/byk_devices.h"
#include "instruments/tests/instrument_test_support.h"
#include "instruments/three_angle.h"

namespace instruments {
namespace {

using sim::BykPercentList;
using sim::ScriptedBykUsb;

class BykMulti : public testing_support::InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    BykLinkSettleMs = 0;
    core::CurrentLanguage = 0;
    core::EditionCode = core::kDefaultEditionCode;
    core::CurrentInstrumentModel = 19;
  }
  void TearDown() override {
    BykLinkSettleMs = 500;
    core::EditionCode = core::kDefaultEditionCode;
    InstrumentTest::TearDown();
  }
  // An instrument with one stored reading of 10 %, 1 % and 0.1 % at the three angles.
  void StoreOneReading(ScriptedBykUsb& device, int record_byte = 2) {
    device.SetDeviceList("2\tBYK-multi\t", 1);
    device.SetAnswer("E8 03 00 00", "1");
    char hex[32];
    const double percent[3] = {10, 1, 0.1};
    for (int p = 0; p < 3; ++p) {
      std::snprintf(hex, sizeof hex, "FF 23 %02X %02X 00", p, record_byte);
      device.SetAnswer(hex, BykPercentList(percent[p]));
    }
    device.SetAnswer("E9 03 01 00", "\nPanel 7");
    device.SetAnswer("EA 03 01 00", "\n27.12.26");
    device.SetAnswer("EB 03 01 00", "\n10:20:30");
  }
};

TEST(ThreeAngle, AbsorbanceInterpolationOfTheLayouts) {
  // Layout A with 10 %, 1 %, 0.1 % at 15, 45 and 110 degrees.
  core::AngleSpectra rows{};
  rows[1].fill(0.1);
  rows[3].fill(0.01);
  rows[5].fill(0.001);
  CompleteThreeAngleSpectra(19, rows);
  EXPECT_NEAR(rows[2][10], 0.0464, 5e-5);
  EXPECT_NEAR(rows[4][10], 0.00193, 5e-6);
  EXPECT_NEAR(rows[0][10], 0.1122, 5e-5);

  // Layout C from constant rows stays constant; B leaves row 5 alone.
  core::AngleSpectra c{};
  for (int g : {2, 3, 4}) c[g].fill(0.3);
  CompleteThreeAngleSpectra(21, c);
  for (int g = 0; g < 6; ++g) EXPECT_NEAR(c[g][7], 0.3, 1e-12) << g;
  core::AngleSpectra b{};
  b[5].fill(0.77);
  b[0].fill(0.5), b[2].fill(0.5), b[4].fill(0.5);
  CompleteThreeAngleSpectra(20, b);
  EXPECT_EQ(b[5][3], 0.77);
  EXPECT_NEAR(b[1][3], 0.5, 1e-12);

  // A measured 0 (45 degrees) counts as absorbance 10: finite values on the way to 1e-10.
  core::AngleSpectra z{};
  z[1].fill(0.1);
  z[5].fill(0.001);
  CompleteThreeAngleSpectra(19, z);
  EXPECT_NEAR(z[2][0], 1e-4, 1e-12);
  EXPECT_NEAR(z[4][5], std::pow(10.0, -(10 - 7 * 46.5 / 65)), 1e-15);

  // Smoothing the lowest row: ends and the three-point mean, from the old values.
  core::AngleSpectra s{};
  for (int i = 0; i < 31; ++i) s[1][i] = i % 2 ? 0.3 : 0.6;
  s[3].fill(0.1), s[5].fill(0.1);
  CompleteThreeAngleSpectra(33, s);
  EXPECT_DOUBLE_EQ(s[1][0], 0.6);
  EXPECT_DOUBLE_EQ(s[1][1], (0.6 + 0.3 + 0.6) / 3);
  EXPECT_DOUBLE_EQ(s[1][30], (0.3 + 0.6) / 2);

  core::AngleSpectra other{};
  other[0].fill(0.4);
  CompleteThreeAngleSpectra(12, other);
  EXPECT_EQ(other[1][0], 0.0);
}

TEST(BykDeviceList, FindsTheBykMultiNumber) {
  EXPECT_EQ(FindBykMultiDevice("2\tBYK-multi\t"), 2);
  EXPECT_EQ(FindBykMultiDevice("3\tBYK-mac\t11\tBYK-multi 2\t"), 11);
  EXPECT_EQ(FindBykMultiDevice("BYK-multi\t4\t"), -1);
  EXPECT_EQ(FindBykMultiDevice("5\tBYK-mac\t"), -1);
  EXPECT_EQ(FindBykMultiDevice("2\tBYK-multi"), -1);  // not followed by a tab
  EXPECT_EQ(FirstListedDeviceNumber("5\tBYK-mac\t"), 5);
  std::string long_list;
  for (int i = 0; i < 11; ++i) long_list += std::to_string(i) + "\tX\t";
  EXPECT_EQ(FindBykMultiDevice(long_list + "12\tBYK-multi\t"), -1);  // beyond 20 fields
}

TEST_F(BykMulti, NewestStoredReadingFillsSixCompletedRows) {
  ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  ASSERT_TRUE(device.installed());
  StoreOneReading(device);
  core::MeasurementBuffer.Slots[0][7].fill(0.5);  // not a row of the instrument: keeps
  ASSERT_EQ(BykMacMeasure(0, 0), 0);

  const core::AngleSpectra& slot = core::MeasurementBuffer.Slots[0];
  for (int band : {0, 15, 30}) {
    EXPECT_NEAR(slot[0][band], 0.1122, 5e-5);
    EXPECT_NEAR(slot[1][band], 0.1, 1e-12);
    EXPECT_NEAR(slot[2][band], 0.0464, 5e-5);
    EXPECT_NEAR(slot[3][band], 0.01, 1e-12);
    EXPECT_NEAR(slot[4][band], 0.00193, 5e-6);
    EXPECT_NEAR(slot[5][band], 0.001, 1e-12);
  }
  EXPECT_EQ(slot[7][0], 0.5);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 1);
  EXPECT_EQ(core::DataReady.load(), 1);
  EXPECT_STREQ(core::MeasuredSampleLabel.Label, "Panel 7");
  EXPECT_STREQ(core::MeasuredSampleLabel.Date, "27.12.26");
  EXPECT_STREQ(core::MeasuredSampleLabel.Time, "10:20:30");
  // The part reads address the record plus one, the text reads the record itself.
  EXPECT_EQ(device.Commands(),
            (std::vector<std::string>{"E8 03 00 00", "FF 23 00 02 00", "FF 23 01 02 00", "FF 23 02 02 00",
                                      "E9 03 01 00", "EA 03 01 00", "EB 03 01 00"}));
  EXPECT_EQ(device.OpenedDevices(), std::vector<int>{2});
  EXPECT_EQ(device.closes(), 1);
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST_F(BykMulti, NegativeRecordChecksEveryPartAndModelsPickTheirRows) {
  ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  StoreOneReading(device, 4);
  core::CurrentInstrumentModel = 20;
  core::MeasurementResult.Spectra[5].fill(0.25);
  ASSERT_EQ(BykMacMeasure(7, -3), 0);
  EXPECT_EQ(device.Commands(), (std::vector<std::string>{"FF 23 00 04 00", "FF 23 01 04 00", "FF 23 02 04 00",
                                                         "E9 03 03 00", "EA 03 03 00", "EB 03 03 00"}));
  // Model 20: rows 0, 2, 4 measured, 1 and 3 computed, row 5 of the result untouched.
  EXPECT_NEAR(core::MeasurementResult.Spectra[0][3], 0.1, 1e-12);
  EXPECT_NEAR(core::MeasurementResult.Spectra[1][3], 0.0464, 5e-5);
  EXPECT_EQ(core::MeasurementResult.Spectra[5][3], 0.25);
  for (auto& flag : core::MeasurementBuffer.SlotFilled) EXPECT_EQ(flag.load(), 0);
  EXPECT_EQ(core::DataReady.load(), 1);

  // A part with 29 tabs is a failed reading: -3, nothing written.
  device.SetAnswer("FF 23 01 04 00", BykPercentList(1, 30));
  core::DataReady = 0;
  core::MeasurementResult.Spectra[0].fill(0.9);
  EXPECT_EQ(BykMacMeasure(7, -3), -3);
  EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.9);
  EXPECT_EQ(core::DataReady.load(), 0);
}

TEST_F(BykMulti, ShortPartIsRefusedAlsoForTheNewestReading) {
  ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  StoreOneReading(device);
  device.SetAnswer("FF 23 00 02 00", BykPercentList(10, 12));
  EXPECT_EQ(BykMacMeasure(3, 0), -3);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 0);
  EXPECT_EQ(core::MeasurementBuffer.Slots[3][1][0], 0.0);
}

TEST_F(BykMulti, FailuresAndTheirMessages) {
  ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  // An empty memory.
  device.SetDeviceList("5\tBYK-mac\t", 1);
  device.SetAnswer("E8 03 00 00", "0");
  EXPECT_EQ(BykMacMeasure(0, 0), -2);
  EXPECT_EQ(device.OpenedDevices(), std::vector<int>{5});  // the first listed device
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"Data Empty!"});
  // A failing command: -2, the device closed.
  device.SetAnswer("E8 03 00 00", "", 9);
  EXPECT_EQ(BykMacMeasure(0, 0), -2);
  EXPECT_EQ(device.closes(), 2);
  // The probe.
  EXPECT_EQ(BykMacMeasure(-1, 0), 0);
  device.SetAnswer("EE 03", "", 3);
  EXPECT_EQ(BykMacMeasure(-1, 0), -2);
  // A refused open, and an empty list.
  device.SetOpenStatus(4);
  EXPECT_EQ(BykMacMeasure(0, 0), -1);
  EXPECT_EQ(prompter->Texts().back(), "Please check Spectrophotometer connection ! (Error 2)");
  device.SetDeviceList("", 0);
  EXPECT_EQ(BykMacMeasure(0, 0), -4);
  EXPECT_EQ(prompter->Texts().back(), "Please check Spectrophotometer connection ! (Error 1)");
  // Edition 16 says nothing; the codes stay.
  core::EditionCode = 16;
  const std::size_t shown = prompter->Texts().size();
  EXPECT_EQ(BykMacMeasure(0, 0), -4);
  EXPECT_EQ(prompter->Texts().size(), shown);
}

// The touch screens' sensor read says its failure in a box of the edition's title.
TEST_F(BykMulti, TheTouchReadsFailureCarriesTheTouchTitle) {
  ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  device.SetDeviceList("5\tBYK-mac\t", 1);
  device.SetOpenStatus(4);
  std::int32_t flags[7] = {};
  EXPECT_EQ(ReadStoredReadings(MemoryFamily::kTouch, flags, 0), 0);
  ASSERT_FALSE(prompter->Texts().empty());
  EXPECT_EQ(prompter->Texts().back(), "Open Port Failer!!");
  EXPECT_EQ(prompter->Captions().back(), "Tavrin");
}

TEST_F(BykMulti, DisplayReadingTakesAllPartsInOneAnswer) {
  ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  device.SetDeviceList("2\tBYK-multi\t", 1);
  device.SetAnswer("EB 00", BykPercentList(10) + "\t" + BykPercentList(1) + "\t" + BykPercentList(0.1));
  ASSERT_EQ(BykMacMeasure(-2, 0), 0);
  EXPECT_EQ(device.Commands(), std::vector<std::string>{"EB 00"});
  EXPECT_NEAR(core::MeasurementBuffer.Slots[0][4][9], 0.00193, 5e-6);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 1);
}

TEST_F(BykMulti, WholeAnswerVariantReadsThePartsWithOneCommand) {
  ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  StoreOneReading(device);
  device.SetAnswer("EB 00", BykPercentList(10) + "\t" + BykPercentList(1) + "\t" + BykPercentList(0.1));
  ASSERT_EQ(BykMacMeasureWhole(1, 0), 0);
  // The count and the texts as in the part read; the parts from EB 00 alone.
  EXPECT_EQ(device.Commands(),
            (std::vector<std::string>{"E8 03 00 00", "EB 00", "E9 03 01 00", "EA 03 01 00", "EB 03 01 00"}));
  EXPECT_NEAR(core::MeasurementBuffer.Slots[1][1][5], 0.1, 1e-12);
  EXPECT_NEAR(core::MeasurementBuffer.Slots[1][4][5], 0.00193, 5e-6);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 1);
  EXPECT_STREQ(core::MeasuredSampleLabel.Label, "Panel 7");

  // A short answer leaves the slot and its flag alone.
  device.SetAnswer("EB 00", BykPercentList(10) + "\t" + BykPercentList(1));
  core::MeasurementBuffer.SlotFilled[2] = 0;
  EXPECT_EQ(BykMacMeasureWhole(2, -1), -3);
  EXPECT_EQ(device.Commands().back(), "EB 03 01 00");
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 0);
  EXPECT_EQ(core::MeasurementBuffer.Slots[2][1][0], 0.0);
}

TEST_F(BykMulti, WithoutTheLibraryEveryOperationReportsNoDevice) {
  // No stand-in mapped: the library is missing, ListDevices answers 2051 and the count stays 0.
  BykUsbComLib binding;
  EXPECT_FALSE(binding.Loaded());
  int count = 0;
  char list[200] = {};
  EXPECT_EQ(binding.ListDevices(list, 200, &count), kBykLibraryMissing);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(BykMacMeasure(0, 0), -4);
  EXPECT_EQ(BykMacCountStored(), -4);
  EXPECT_EQ(BykMacClearMemory(), -4);
  EXPECT_EQ(BykMacSendMultiControl(5, 0), -4);
  EXPECT_EQ(prompter->Texts(), (std::vector<std::string>{"Please check Spectrophotometer connection ! (Error 1)",
                                                         "Please check Spectrophotometer connection ! (Error 11)",
                                                         "Please check Spectrophotometer connection ! (Error 7)",
                                                         "Please check Spectrophotometer connection ! (Error 3)"}));
}

TEST_F(BykMulti, MemoryAndSettingsCommands) {
  ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  device.SetDeviceList("2\tBYK-multi\t", 1);
  EXPECT_EQ(BykMacSendMultiControl(5, 0), 0);
  EXPECT_EQ(BykMacSendMultiControl(100, 1), 0);
  const char names[2][21] = {"abc", "12345678901234567890"};
  EXPECT_EQ(BykMacSendNameList(names, 2), 0);
  EXPECT_EQ(BykMacClearMemory(), 0);
  EXPECT_EQ(device.Commands(),
            (std::vector<std::string>{
                "04 00 05 00", "06 00 64 00", "F0 03 61 62 63 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                "F0 03 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 37 38 39 30", "EE 03", "F3 03"}));

  // 25 stored readings: 20 entries, each addressed with the byte u + 1 throughout.
  device.SetAnswer("E8 03 00 00", "25");
  EXPECT_EQ(BykMacCountStored(), 25);
  for (int r = 1; r <= 20; ++r) {
    char hex[32];
    for (int p = 0; p < 3; ++p) {
      std::snprintf(hex, sizeof hex, "FF 23 %02X %02X 00", p, r);
      device.SetAnswer(hex, BykPercentList(p == 0 ? r : 1));
    }
  }
  device.SetAnswer("E9 03 14 00", "\nLast one");
  core::CurrentInstrumentModel = 20;
  core::InstrumentMemoryList list;
  list.Entries[0].Values[5][0] = 9;
  EXPECT_EQ(BykMacReadMemory(list, true, false, false), 20);
  EXPECT_STREQ(list.Entries[19].Texts[0], "Last one");
  EXPECT_STREQ(list.Entries[19].Texts[1], "");
  EXPECT_NEAR(list.Entries[19].Values[0][0], 0.2, 1e-6);
  EXPECT_EQ(list.Entries[0].Values[5][0], 0.0f);  // model 20 has no row 5

  // Refused open with no BYK-multi listed: Open gets -1, the failed-open message.
  device.SetDeviceList("5\tBYK-mac\t", 1);
  device.SetOpenStatus(3);
  EXPECT_EQ(BykMacCountStored(), -1);
  EXPECT_EQ(device.OpenedDevices().back(), -1);
  EXPECT_EQ(prompter->Texts().back(), "Please check Spectrophotometer connection ! (Error 12)");
}

}  // namespace
}  // namespace instruments
