// The weighing and eight-language windows' list of a BYK micro TRI's stored readings, the
// pick read into slot 0, and the weighing window's image analysis buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "core/colour/tristimulus.h"
#include "core/data/edition.h"
#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/compact_measure_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/readings/analysis_image_buffer.h"
#include "gui/readings/compact_measure_rd.h"
#include "gui/readings/compact_measure_wpx.h"
#include "gui/readings/tests/stored_readings_fixture.h"
#include "platform/testkit/driver.h"

namespace gui::readings {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

class StoredReadingList : public testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 and the 10-degree observer
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    instruments::UnloadBykCommunication();
    core::ClearMeasurementResult();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 6;
    core::MeasureConditions.BandCount = 31;
    core::MeasureConditions.InstrumentBandCount = 31;
    core::CurrentLanguage = 0;
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    core::EditionCode = 5;
    core::CurrentInstrumentModel = 33;
    core::DataReady = 0;
    std::fill(std::begin(core::WpxSlotSelected), std::end(core::WpxSlotSelected), 0);
    std::fill(std::begin(core::RdSlotSelected), std::end(core::RdSlotSelected), 0);
    ASSERT_TRUE(device.installed());
    if (ScriptsThreeReadings()) testing::ScriptThreeStoredReadings(device);
  }
  virtual bool ScriptsThreeReadings() const { return true; }
  void TearDown() override {
    instruments::UnloadBykCommunication();
    core::ClearMeasurementResult();
    core::CurrentInstrumentModel = 0;
    core::EditionCode = core::kDefaultEditionCode;
    DriveRootTest::TearDown();
  }
  // The list entry of the reading now in slot 0 holds its colours, `geometries` of them.
  static void ExpectListedAsSlotZero(int entry, int geometries) {
    for (int g = 0; g < geometries; ++g) {
      const core::ColourTriple lab = core::SpectrumToLab(core::MeasurementBuffer.Slots[0][g]);
      ASSERT_GT(lab[0], 1.0) << g;
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(core::MeasureMemoryList.Entries[entry].Lab[g][c], lab[c], 1e-3) << g;
    }
  }
  instruments::sim::ScriptedBykXml device{BYKCOMMUNICATION_STANDIN};
  testkit::Prompts prompts;
};

TEST_F(StoredReadingList, TheWeighingWindowListsTheReadingsAndReadsThePickIntoSlotZero) {
  const auto picker = testing::PlayPicker(ui::IDOK, 2);
  CZQMeasureDlgWpx dlg;
  testkit::RunModal(dlg, [&](testkit::Driver&) {
    dlg.ListInstrumentReadings();
    ASSERT_EQ(picker->runs, 1);
    EXPECT_FALSE(picker->byk);
    EXPECT_EQ(picker->kind_shown, core::kMasterPickMeasure);
    EXPECT_EQ(picker->count_shown, 3);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(std::string(core::MeasureMemoryList.Entries[r].Name), std::to_string(31 + r));
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(testing::HoldsStoredSpectrum(core::MeasurementBuffer.Slots[0], 3, k)) << k;
    ExpectListedAsSlotZero(2, 6);
    EXPECT_EQ(core::WpxSlotSelected[0], 1);
    EXPECT_NEAR(core::MeasurementResult.Spectra[3][8], core::MeasurementBuffer.Slots[0][3][8], 1e-12);
    dlg.OnCancel();
  });
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(StoredReadingList, TheEightLanguageWindowListsFiveGeometriesInTheBykPicker) {
  const auto picker = testing::PlayPicker(ui::IDOK, 0);
  CZQMeasureDlgRd dlg;
  testkit::RunModal(dlg, [&](testkit::Driver&) {
    const int deinits = device.deinits();
    dlg.ListInstrumentReadings();
    ASSERT_EQ(picker->runs, 1);
    EXPECT_TRUE(picker->byk);
    EXPECT_EQ(picker->count_shown, 3);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(testing::HoldsStoredSpectrum(core::MeasurementBuffer.Slots[0], 1, k)) << k;
    ExpectListedAsSlotZero(0, 5);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(core::MeasureMemoryList.Entries[r].Lab[5][0], 0.0f);  // five geometries
    EXPECT_GT(core::MeasureMemoryList.Entries[2].Lab[4][0], core::MeasureMemoryList.Entries[0].Lab[4][0]);
    EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], core::MeasurementBuffer.Slots[0][0][0], 1e-12);
    EXPECT_EQ(core::RdSlotSelected[0], 1);
    EXPECT_GT(device.deinits(), deinits) << "the connection is closed after the read";
    dlg.OnCancel();
  });
  EXPECT_EQ(prompts.Count(), 0u);
}

// Neither window changes its data without a readable pick; the weighing window keeps what
// slot 0 held.
TEST_F(StoredReadingList, APickBeyondTheListOrNoPickerLeavesSlotZero) {
  struct Case {
    bool played;
    bool eight_language;
    const char* message;
  };
  const Case cases[] = {
      {true, false, kNoMeasuringDataText},
      {true, true, kNoMeasuringDataText},
      {false, false, nullptr},  // the real pickers, a row below the readings, then Return
      {false, true, nullptr},
  };
  for (const Case& c : cases) {
    std::shared_ptr<testing::PlayedPicker> picker;
    if (c.played) picker = testing::PlayPicker(ui::IDOK, 3);
    if (!c.played)
      testkit::OnNextModal([](testkit::Driver& d) {
        d.Click(1162 + 5);  // picks nothing: the picker stays open
        d.Click(ui::IDCANCEL);
      });
    prompts.Clear();
    core::MeasurementBuffer.Slots[0][0].fill(0.3);
    const auto check = [&] {
      EXPECT_EQ(core::MeasurementBuffer.Slots[0][0][0], 0.3);
      EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.0);
    };
    if (c.eight_language) {
      CZQMeasureDlgRd dlg;
      testkit::RunModal(dlg, [&](testkit::Driver&) {
        dlg.ListInstrumentReadings();
        check();
        dlg.OnCancel();
      });
    } else {
      CZQMeasureDlgWpx dlg;
      testkit::RunModal(dlg, [&](testkit::Driver&) {
        dlg.ListInstrumentReadings();
        check();
        dlg.OnCancel();
      });
    }
    ASSERT_EQ(prompts.Count(), c.message ? 1u : 0u) << c.eight_language;
    if (c.message) {
      EXPECT_EQ(prompts.Texts()[0], c.message);
    }
  }
}

// An instrument whose 3rd and 7th stored readings carry the same name.
class NamedStoredReadings : public StoredReadingList {
 protected:
  bool ScriptsThreeReadings() const override { return false; }
};

// Opened for a target, the window takes the stored reading named as the work by itself; of
// two such readings the later one (the highest entry) wins. A trial opening asks nothing.
TEST_F(NamedStoredReadings, TheEightLanguageWindowOpensOnTheTargetsReadingNamedAsTheWork) {
  device.SetAnswer("RetrieveMeasurementIdList",
                   "<L><Guid Name=\"a\" Id=\"71\" /><Guid Name=\"b\" Id=\"72\" /><Guid Name=\"c\" Id=\"77\" />"
                   "<Guid Name=\"d\" Id=\"74\" /><Guid Name=\"e\" Id=\"75\" /><Guid Name=\"f\" Id=\"76\" />"
                   "<Guid Name=\"g\" Id=\"77\" /></L>");
  std::string rows;
  for (int k = 0; k < 3; ++k) {
    rows += "<Spectrum>";
    for (int b = 0; b < 31; ++b) rows += "<Float Value=\"45.0\" />";
    rows += "</Spectrum>";
  }
  device.SetAnswer("Value=\"77\"",
                   "<?xml version=\"1.0\"?><A><D><MeasureValue Name=\"g\" TimeStamp=\"2026-12-27T10:20:30\">" + rows +
                       "</MeasureValue><String Value=\"OK\" /></D></A>");
  std::snprintf(core::WorkTable[0].Name, sizeof core::WorkTable[0].Name, "%s", "77");
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    core::ClearMeasurementResult();
    core::MeasurementResult.ViewerArgs[0] = kind;
    const std::size_t sent = device.Commands().size();
    CZQMeasureDlgRd dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      if (kind == 0) {
        EXPECT_EQ(core::RdSelectedMemoryIndex, 6);
        EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], 0.45, 1e-6);
        EXPECT_NEAR(core::MeasurementResult.Spectra[0][30], 0.45, 1e-6);
      } else {
        EXPECT_EQ(core::RdSelectedMemoryIndex, -1);
        EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.0);
        EXPECT_EQ(device.Commands().size(), sent);
      }
      d.Escape();
    });
  }
  // A target opening for a work without a name still lists the readings, and takes none.
  core::WorkTable[0].Name[0] = '\0';
  core::ClearMeasurementResult();
  core::MeasurementResult.ViewerArgs[0] = 0;
  const std::size_t sent = device.Commands().size();
  CZQMeasureDlgRd dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_GT(device.Commands().size(), sent);
    EXPECT_EQ(core::RdSelectedMemoryIndex, -1);
    EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.0);
    d.Escape();
  });
}

void PutStoreValue(int column, int row, std::uint16_t v) {
  std::memcpy(core::MteImageStoreBuffer + 2 * (static_cast<std::size_t>(row) * 640 + column), &v, 2);
}

TEST(WeighingImageAnalysis, TypeFourConvertsTheCentreOfTheImageStore) {
  std::memset(core::MteImageStoreBuffer, 0, core::kMteImageStoreSize);
  const float factor = 10.0f;  // levels 100 * (v / 100)^0.714
  std::memcpy(core::MteImageStoreBuffer + 2 * 640 * 480, &factor, 4);
  PutStoreValue(64, 48, 100);
  PutStoreValue(64 + 511, 48 + 383, 50);
  PutStoreValue(63, 48, 400);  // outside the centre
  engine::ImagePixels& buffer = ImageAnalysisBuffer();
  buffer.at(0, 0)[3] = 77;
  buffer.at(1, 0)[0] = 55;
  CZQMeasureDlgWpx dlg;
  dlg.FillImageAnalysisData(4);
  for (int ch = 0; ch < 3; ++ch) {
    EXPECT_EQ(buffer.at(0, 0)[ch], 100) << ch;
    EXPECT_EQ(buffer.at(511, 383)[ch], static_cast<int>(100 * std::pow(0.5, 0.714))) << ch;
    EXPECT_EQ(buffer.at(1, 0)[ch], 0) << ch;
  }
  EXPECT_EQ(buffer.at(0, 0)[3], 77);  // the fourth channel is not written
}

}  // namespace
}  // namespace gui::readings
