// "Data Load" of the measurement window with a BYK micro TRI: the instrument's stored readings
// listed in the master picker, and the picked one read into the current slot.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/texture_values.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/vexa_measure_dialog.h"
#include "gui/readings/tests/stored_readings_fixture.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/sim/byk_devices.h"
#include "instruments/sim/instrument_simulators.h"
#include "platform/serial/serial.h"
#include "platform/testkit/driver.h"

namespace gui::measurement {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

class StoredReadingLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    instruments::UnloadBykCommunication();
    core::ClearMeasurementResult();
    core::CurrentSlot = 0;
    core::DataReady = 0;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.InstrumentLinkSetting = 0;
    core::CurrentInstrumentModel = 33;
    instruments::LoadInstrumentGeometry();
    core::MeasureConditions.MeasureType = 0;
    ASSERT_TRUE(device.installed());
  }
  void TearDown() override {
    instruments::UnloadBykCommunication();
    core::ClearMeasurementResult();
    core::CurrentSlot = 0;
    core::DataReady = 0;
    core::CurrentInstrumentModel = 0;
  }
  // Slot 0 holding an earlier reading (0.5 everywhere) and current: the two load numbers
  // typed and "Memory Data Load" pressed.
  static void LoadOverAnEarlierReading(testkit::Driver& d, const char* first, const char* second) {
    for (auto& row : core::MeasurementBuffer.Slots[0]) row.fill(0.5);
    core::CurrentSlot = 0;
    d.Type(kMeasureLoadNumber1, first);
    d.Leave(kMeasureLoadNumber1);
    d.Type(kMeasureLoadNumber2, second);
    d.Leave(kMeasureLoadNumber2);
    d.Click(kMeasureMemoryDataLoad);
  }

  // "Memory Data Load" by number over a slot that holds an earlier reading: a stored number
  // replaces it and moves on; a number beyond the instrument's memory leaves it as it was,
  // after the instrument's own message and the window's.
  void ExpectStoredNumberLoads(const char* stored, const char* beyond, const std::string& instrument_message) {
    for (const bool loaded : {true, false}) {
      const char* number = loaded ? stored : beyond;
      SCOPED_TRACE(number);
      core::ClearMeasurementResult();
      prompts.Clear();
      CZQMeasureDlg dlg;
      testkit::RunModal(dlg, [&](testkit::Driver& d) {
        LoadOverAnEarlierReading(d, "0", number);
        EXPECT_EQ(core::MeasurementBuffer.Slots[0][0][0] == 0.5, !loaded);
        EXPECT_EQ(core::SlotUse[0], loaded ? 1 : 0);
        EXPECT_EQ(core::CurrentSlot.load(), loaded ? 1 : 0);
        d.Click(ui::IDCANCEL);
      });
      if (loaded)
        EXPECT_EQ(prompts.Count(), 0u) << ::testing::PrintToString(prompts.Texts());
      else
        EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{instrument_message, "No Data."}));
    }
  }

  instruments::sim::ScriptedBykXml device{BYKCOMMUNICATION_STANDIN};
  testkit::Prompts prompts;
};

TEST_F(StoredReadingLoad, TheListShowsEachReadingsColoursAndAPickFillsTheCurrentSlot) {
  testing::ScriptThreeStoredReadings(device);
  const auto picker = testing::PlayPicker(ui::IDOK, 1);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::CurrentSlot = 2;
    d.Click(kMeasureDataLoad);
    ASSERT_EQ(picker->runs, 1);
    EXPECT_FALSE(picker->byk);
    EXPECT_EQ(picker->kind_shown, core::kMasterPickMeasure);
    EXPECT_EQ(picker->count_shown, 3);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(std::string(core::MeasureMemoryList.Entries[r].Name), std::to_string(31 + r));
    EXPECT_EQ(core::MeasureMemoryList.Entries[3].Name[0], '\0');
    // Reading 2 in slot 3 (index 2), marked, averaged, and the next slot current.
    const core::AngleSpectra& slot = core::MeasurementBuffer.Slots[2];
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(testing::HoldsStoredSpectrum(slot, 2, k)) << k;
    EXPECT_EQ(core::SlotUse[2], 1);
    EXPECT_GE(core::MeasurementBuffer.SlotFilled[2].load(), 1);
    EXPECT_EQ(core::CurrentSlot.load(), 3);
    EXPECT_NEAR(core::MeasurementResult.Spectra[4][7], slot[4][7], 1e-12);
    // Its list entry holds the colours of what was read, every geometry of model 33.
    const core::MeasureMemoryEntry& entry = core::MeasureMemoryList.Entries[1];
    for (int g = 0; g < 6; ++g) {
      const std::span<const double> curve(slot[g].data(), 31);
      const core::ColourTriple lab = core::SpectrumToLab(curve);
      ASSERT_GT(lab[0], 1.0) << g;
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(entry.Lab[g][c], lab[c], 1e-3) << g;
      core::ColourTriple xyz;
      core::SpectrumToXYZ(curve, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
      int rgb[3];
      core::XYZToDisplayRGB(xyz, rgb);
      for (int c = 0; c < 3; ++c) EXPECT_EQ(entry.Rgb[g][c], rgb[c]) << g;
    }
    EXPECT_LT(core::MeasureMemoryList.Entries[0].Lab[0][0], entry.Lab[0][0]);
    EXPECT_LT(entry.Lab[0][0], core::MeasureMemoryList.Entries[2].Lab[0][0]);
    EXPECT_TRUE(d.Screenshot("measure_window_stored_reading_2.png"));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Count(), 0u) << prompts.Texts().front();
}

// A Micro Tri Effect's answer for reading 2: its spectra, sparkle figures and exposure times.
std::string EffectReadingAnswer() {
  std::string rows;
  for (int k = 0; k < 3; ++k) {
    rows += "<Spectrum>";
    for (int b = 0; b < 31; ++b) rows += "<Float Value=\"" + std::to_string(testing::StoredPercent(2, k)) + "\" />";
    rows += "</Spectrum>";
  }
  std::string scales = "<FloatCollection>", times = "<FloatCollection><Float Value=\"5\" /><Float Value=\"6\" />";
  for (int i = 0; i < 6; ++i) scales += "<ScaleValue Value=\"" + std::to_string(i + 1) + "\" />";
  return "<?xml version=\"1.0\"?><A><D><MeasureValue Name=\"b\">" + rows + scales + "</FloatCollection>" + times +
         "</FloatCollection></MeasureValue><String Value=\"OK\" /></D></A>";
}

// The Vexa window reads a Micro Tri Effect's stored reading like a Micro Tricolor's: its
// holders keep the sample's own pictures.
TEST_F(StoredReadingLoad, VexaWindowMakesNoInstrumentPictures) {
  device.SetAnswer("RetrieveMeasurementIdList",
                   "<L><Guid Name=\"a\" Id=\"31\" /><Guid Name=\"b\" Id=\"32\" /><Guid Name=\"c\" Id=\"33\" /></L>");
  // Reading 2 as a Micro Tri Effect keeps it, with its sparkle figures and exposure times.
  device.SetAnswer("Value=\"32\"", EffectReadingAnswer());
  core::CurrentInstrumentModel = 41;
  instruments::LoadInstrumentGeometry();
  core::MeasureConditions.MeasureType = 3;
  CZQMeasureDlgMarrett dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(kMeasureLoadNumber2, "2");
    d.Leave(kMeasureLoadNumber2);
    d.Click(kMeasureMemoryDataLoad);
    EXPECT_EQ(core::SlotUse[0], 1);
    EXPECT_TRUE(testing::HoldsStoredSpectrum(core::MeasurementBuffer.Slots[0], 2, 0));
    for (int h = 0; h < 5; ++h) EXPECT_EQ(core::SampleImageState[h], 0) << h;
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Count(), 0u) << prompts.Texts().front();
  core::MeasureConditions.MeasureType = 0;
}

// What is not a usable pick leaves the window's slots, result and current slot as they were.
TEST_F(StoredReadingLoad, NoUsablePickChangesNothing) {
  struct Case {
    bool played;
    int answer, picked;
    const char* message;  // the one message shown, or null
  };
  const Case cases[] = {
      {true, ui::IDOK, 3, readings::kNoMeasuringDataText},  // the fourth entry: beyond the three readings
      {true, ui::IDCANCEL, 0, nullptr},                     // closed without a pick
      {false, 0, 0, nullptr},                               // the real picker, a row below its readings
  };
  testing::ScriptThreeStoredReadings(device);
  for (const Case& c : cases) {
    std::shared_ptr<testing::PlayedPicker> picker;
    if (c.played) picker = testing::PlayPicker(c.answer, c.picked);
    if (!c.played)
      testkit::OnNextModal([](testkit::Driver& d) {
        d.Click(1162 + 5);  // picks nothing: the picker stays open
        d.Click(ui::IDCANCEL);
      });
    core::ClearMeasurementResult();
    prompts.Clear();
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      core::CurrentSlot = 1;
      d.Click(kMeasureDataLoad);
      for (int s = 0; s < core::kMeasurementSlots; ++s) {
        EXPECT_EQ(core::MeasurementBuffer.Slots[s][0][0], 0.0) << s;
        EXPECT_EQ(core::MeasurementBuffer.SlotFilled[s].load(), 0) << s;
        EXPECT_EQ(core::SlotUse[s], 0) << s;
      }
      EXPECT_EQ(core::CurrentSlot.load(), 1);
      EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.0);
      d.Click(ui::IDCANCEL);
    });
    if (picker) {
      EXPECT_EQ(picker->runs, 1);
    }
    ASSERT_EQ(prompts.Count(), c.message ? 1u : 0u) << c.picked;
    if (c.message) {
      EXPECT_EQ(prompts.Texts()[0], c.message);
    }
  }
}

// An empty memory still opens the picker, empty: cancelling it or picking its nothing leaves
// the slot as it was.
TEST_F(StoredReadingLoad, AnInstrumentWithoutStoredReadingsOpensAnEmptyPicker) {
  struct Case {
    int answer;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {ui::IDCANCEL, {"No stored data in BYK Micro Tri"}},
      {ui::IDOK, {"No stored data in BYK Micro Tri", readings::kNoMeasuringDataText}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    prompts.Clear();
    device.SetAnswer("RetrieveMeasurementIdList", "<L></L>");
    const auto picker = testing::PlayPicker(c.answer, 0);
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(kMeasureDataLoad);
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(picker->runs, 1);
    EXPECT_EQ(core::MeasureMemoryList.Count, 0);
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
    EXPECT_EQ(prompts.Texts(), c.messages);
  }
}

// An instrument that does not answer the connection has no memory to list: the window says so
// and opens no picker, rather than an empty list that passes for an empty memory.
TEST_F(StoredReadingLoad, AnInstrumentNotConnectedSaysSoAndOpensNoPicker) {
  device.SetFailedConnections(-1);
  const auto picker = testing::PlayPicker(ui::IDOK, 0);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kMeasureDataLoad);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(picker->runs, 0);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
  // After the notice of the failed connection that opening the window gives.
  ASSERT_FALSE(prompts.Texts().empty());
  EXPECT_EQ(prompts.Texts().back(), readings::kConnectionErrorText);
  EXPECT_EQ(prompts.Texts().size(), 2u);
}

// A BYK mac i's stored record, addressed by the two load numbers: a read that fails leaves an
// earlier reading in the slot as it was, and says so, instead of taking it as the record.
TEST_F(StoredReadingLoad, ABykMacRecordThatIsNotReadIsNoLoadedReading) {
  std::string record = "Panel 9\tx\t\nColumns\tunit\t";
  for (int cell = 0; cell < 6 * 36; ++cell) record += (cell % 36 < 31 ? "40" : "0") + std::string("\t");
  struct Case {
    int status;
    double slot_value;  // slot 0's first value afterwards
    bool loaded;
    std::vector<std::string> messages;
  };
  const Case cases[] = {{0, 0.4, true, {}}, {5, 0.5, false, {"No Data."}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    instruments::sim::ScriptedBykUsb mac(BYKUSBCOM_STANDIN);
    ASSERT_TRUE(mac.installed());
    mac.SetDeviceList("3\tBYK-mac\t", 1);
    mac.SetAnswer("02 10 02 00 01 00", c.status == 0 ? record : "", c.status);
    core::ClearMeasurementResult();
    core::CurrentInstrumentModel = 12;
    instruments::LoadInstrumentGeometry();
    prompts.Clear();
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      LoadOverAnEarlierReading(d, "3", "2");
      EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[0][0][0], c.slot_value);
      EXPECT_EQ(core::SlotUse[0], c.loaded ? 1 : 0);
      EXPECT_EQ(core::CurrentSlot.load(), c.loaded ? 1 : 0);
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(prompts.Texts(), c.messages);
  }
}

TEST_F(StoredReadingLoad, AStoredNumberBeyondTheMemoryIsNoLoadedReading) {
  testing::ScriptThreeStoredReadings(device);
  ExpectStoredNumberLoads("2", "4", "input number[4] > max number[3] in memory");
}

// The CM-M6 refuses such a number with its own message and a result of 0.
TEST_F(StoredReadingLoad, ACmM6NumberBeyondItsMemoryIsNoLoadedReading) {
  instruments::sim::CmM6Simulator m6;
  m6.SetStoredRecords(3);
  m6.Start();
  platform::serial::SetComPortPath(1, m6.path());
  core::SettingsBlock.InstrumentPortSetting = 0;
  core::CurrentInstrumentModel = 36;  // its readings do not start at 0
  instruments::LoadInstrumentGeometry();
  ExpectStoredNumberLoads("2", "5", "CM-M6 has only 3 data.\nCannot load No. 5 data");
  instruments::CloseInstrumentPort();
  platform::serial::SetComPortPath(1, "");
}

// The sparkle figures a BYK reading brings into a slot are averaged into the result, which the
// values panel shows and OK hands over: a slot reading and a stored reading of a Micro Tri
// Effect, and a BYK mac i's stored record.
TEST_F(StoredReadingLoad, ASlotsSparkleFiguresReachTheResult) {
  device.SetAnswer("RetrieveMeasurementIdList",
                   "<L><Guid Name=\"a\" Id=\"31\" /><Guid Name=\"b\" Id=\"32\" /><Guid Name=\"c\" Id=\"33\" /></L>");
  device.SetAnswer("Value=\"32\"", EffectReadingAnswer());
  device.SetAnswer("PerformMeasure", EffectReadingAnswer());
  std::string record = "Panel 9\tx\t\nColumns\tunit\t";
  // Cells 44 to 53 of the record are its ten texture values.
  for (int cell = 4; cell < 4 + 6 * 36; ++cell)
    record += (cell >= 44 && cell < 54 ? std::to_string(cell - 42) : (cell - 4) % 36 < 31 ? "40" : "0") + "\t";
  instruments::sim::ScriptedBykUsb mac(BYKUSBCOM_STANDIN);
  ASSERT_TRUE(mac.installed());
  mac.SetDeviceList("3\tBYK-mac\t", 1);
  mac.SetAnswer("02 10 02 00 01 00", record, 0);
  const struct {
    int model;
    int button;  // a slot button, or memory data load
  } cases[] = {{41, kMeasureSlotButton1}, {41, kMeasureMemoryDataLoad}, {12, kMeasureMemoryDataLoad}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.model << " " << c.button);
    core::ClearMeasurementResult();
    for (auto& t : core::SlotTextureValues) t = {};
    core::CurrentInstrumentModel = c.model;
    instruments::LoadInstrumentGeometry();
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      core::CurrentSlot = 0;
      d.Type(kMeasureLoadNumber1, "3");
      d.Leave(kMeasureLoadNumber1);
      d.Type(kMeasureLoadNumber2, "2");
      d.Leave(kMeasureLoadNumber2);
      d.Click(c.button);
      ASSERT_EQ(core::SlotUse[0], 1);
      const core::TextureValues& read = core::SlotTextureValues[0];
      ASSERT_NE(read[core::kTextureSa15], 0.0f);
      EXPECT_EQ(core::MeasurementResult.TextureValues, read);
      for (int p = 0; p < 10; ++p) EXPECT_EQ(core::SlotEffectValues[0][p], read[static_cast<std::size_t>(p)]) << p;
      d.Click(ui::IDCANCEL);
    });
  }
}

}  // namespace
}  // namespace gui::measurement
