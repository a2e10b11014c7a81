// The BYK mac i: the hand-over of its measurement dialog and the stored-record read.
#include "instruments/byk_mac.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "instruments/byk_usb_link.h"
#include "instruments/sim/byk_devices.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

// A dialog that "measures" row g, band i = g + i / 100 and confirms (or cancels).
class FakeDialog : public BykMacDialogService {
 public:
  explicit FakeDialog(bool confirm, bool spectra = true) : confirm_(confirm), spectra_(spectra) {}
  bool Run() override {
    core::BykMacResultRecord& r = core::BykMacResult;
    slot_seen = r.SlotIndex;
    for (int g = 0; g < 6; ++g) {
      for (int i = 0; i < 31; ++i) r.Spectra[g][i] = g + i / 100.0;
    }
    r.SpectraValid = spectra_ ? 1 : 0;
    for (int k = 0; k < 10; ++k) r.Texture[k] = static_cast<float>(k + 1);
    r.ExposureTime[3] = 40;
    r.MeanGrey[0] = 17;
    r.DarkCurrent[1] = 2.5f;
    return confirm_;
  }
  int slot_seen = -9;

 private:
  bool confirm_, spectra_;
};

class BykMac : public testing_support::InstrumentTest {
 protected:
  void TearDown() override {
    BykMacDialog().Reset();
    core::MeasureConditions.MeasuredGeometryCount = 0;
    InstrumentTest::TearDown();
  }
};

TEST_F(BykMac, DialogHandOverByModelAndAngleCount) {
  struct Case {
    int model, angles, slot;
    bool six;
  } cases[] = {{12, 6, 2, true}, {14, 7, 7, true}, {12, 5, 3, false}, {13, 6, 4, false}};
  for (const Case& c : cases) {
    testing_support::ResetExchange();
    core::CurrentInstrumentModel = c.model;
    core::MeasureConditions.MeasuredGeometryCount = c.angles;
    auto dialog = std::make_shared<FakeDialog>(true);
    BykMacDialog().Install(dialog);
    core::AngleSpectra& out = c.slot == 7 ? core::MeasurementResult.Spectra : core::MeasurementBuffer.Slots[c.slot];
    out[5].fill(0.75);
    ASSERT_EQ(MeasureWithBykMacDialog(c.slot), 0) << c.model;
    EXPECT_EQ(dialog->slot_seen, c.slot);
    EXPECT_DOUBLE_EQ(out[0][3], c.six ? 0.03 : 1.03) << c.model;
    EXPECT_DOUBLE_EQ(out[4][0], c.six ? 4.0 : 5.0);
    EXPECT_DOUBLE_EQ(out[5][0], c.six ? 5.0 : 0.75);
    const core::TextureValues& t =
        c.slot == 7 ? core::MeasurementResult.TextureValues : core::SlotTextureValues[c.slot];
    EXPECT_EQ(t[9], 10.0f);
    EXPECT_EQ(core::DataReady.load(), 1);
    if (c.slot < 7) {
      EXPECT_EQ(core::MeasurementBuffer.SlotFilled[c.slot].load(), 1);
    }
    for (int s = 0; s < 7; ++s) {
      if (s != c.slot) {
        EXPECT_EQ(core::MeasurementBuffer.SlotFilled[s].load(), 0);
      }
    }
    EXPECT_EQ(core::ImageExposureTable[0][3], 40.0f);
    EXPECT_EQ(core::ImageExposureTable[1][0], 17.0f);
    EXPECT_EQ(core::ImageExposureTable[2][1], 2.5f);
  }
}

TEST_F(BykMac, CancelOrNoSpectraHandsNothingOver) {
  for (bool confirm : {false, true}) {
    testing_support::ResetExchange();
    BykMacDialog().Install(std::make_shared<FakeDialog>(confirm, /*spectra=*/false));
    core::SlotTextureValues[1].fill(3.0f);
    EXPECT_EQ(MeasureWithBykMacDialog(1), -1);
    EXPECT_EQ(core::MeasurementBuffer.Slots[1][0][0], 0.0);
    EXPECT_EQ(core::SlotTextureValues[1][0], 3.0f);
    EXPECT_EQ(core::DataReady.load(), 0);
  }
  // Without the dialog installed: a notice, and nothing measured.
  BykMacDialog().Reset();
  EXPECT_EQ(MeasureWithBykMacDialog(0), -1);
  EXPECT_EQ(prompter->Texts().size(), 1u);
}

TEST_F(BykMac, CopyStepAloneMovesTheLastRunsBlock) {
  FakeDialog(true).Run();  // fills the block as a confirmed run
  core::CurrentInstrumentModel = 13;
  ASSERT_EQ(CopyBykMacResult(4), 0);
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[4][0][2], 1.02);  // from 15 degrees on
  EXPECT_EQ(core::SlotTextureValues[4][0], 1.0f);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[4].load(), 1);
  EXPECT_EQ(core::DataReady.load(), 1);
  // A block without a run's spectra, or a slot outside 0..7, copies nothing.
  testing_support::ResetExchange();
  core::BykMacResult.SpectraValid = 0;
  EXPECT_EQ(CopyBykMacResult(5), -1);
  core::BykMacResult.SpectraValid = 1;
  EXPECT_EQ(CopyBykMacResult(8), -1);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[5].load(), 0);
  EXPECT_EQ(core::DataReady.load(), 0);
}

class BykMacFile : public BykMac {
 protected:
  void SetUp() override {
    BykMac::SetUp();
    folder_ = std::filesystem::temp_directory_path() / ("byk-mac-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    core::DataPathTable.ImageDataFolder = folder_.string();
    file_ = folder_ / "BYKMac.dat";
  }
  void TearDown() override {
    SetBykDataFileWait({});
    core::DataPathTable.ImageDataFolder.clear();
    std::filesystem::remove_all(folder_);
    BykMac::TearDown();
  }
  // `rows` lines of 31 cells (g * 10 + i / 10 percent) split at the byte 6, dated `age` hours back.
  void Write(int rows, int cells = 31, int age = 0) {
    {
      std::ofstream out(file_, std::ios::binary | std::ios::trunc);
      for (int g = 0; g < rows; ++g) {
        for (int i = 0; i < cells; ++i) out << (i ? "\x06" : "") << g * 10 + i / 10.0;
        out << "\r\n";
      }
    }
    std::filesystem::last_write_time(file_, std::filesystem::file_time_type::clock::now() - std::chrono::hours(age));
  }
  // The instrument writes `rows` lines at the first look.
  void WriteAtFirstLook(int rows, int cells = 31) {
    SetBykDataFileWait([this, rows, cells](int looks) {
      if (looks == 1) Write(rows, cells);
      return looks < 5;
    });
  }
  std::filesystem::path folder_, file_;
};

TEST_F(BykMacFile, WaitsForTheNewExportAndStoresSixGeometries) {
  Write(6, 31, 5);
  WriteAtFirstLook(6);
  ASSERT_EQ(ReadBykMacDataFile(3), 0);
  const core::AngleSpectra& slot = core::MeasurementBuffer.Slots[3];
  EXPECT_DOUBLE_EQ(slot[0][30], 0.03);
  EXPECT_DOUBLE_EQ(slot[5][10], 0.51);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 1);
  EXPECT_EQ(core::DataReady.load(), 1);

  // Slot 7 is the measurement result, with no slot flag.
  testing_support::ResetExchange();
  Write(6, 31, 5);
  WriteAtFirstLook(6);
  ASSERT_EQ(ReadBykMacDataFile(7), 0);
  EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[2][1], 0.201);
  for (auto& flag : core::MeasurementBuffer.SlotFilled) EXPECT_EQ(flag.load(), 0);
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST_F(BykMacFile, RefusalsStoreNothing) {
  // No file: its status cannot be read; silent in edition 16.
  EXPECT_EQ(ReadBykMacDataFile(0), -1);
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"BYK File is not Normal."});
  core::EditionCode = 16;
  EXPECT_EQ(ReadBykMacDataFile(0), -1);
  EXPECT_EQ(prompter->Texts().size(), 1u);
  core::EditionCode = core::kDefaultEditionCode;

  struct Case {
    int rows, cells;
    bool changes;
  } cases[] = {{10, 31, true}, {5, 31, true}, {6, 30, true}, {6, 31, false}};
  for (const Case& c : cases) {
    testing_support::ResetExchange();
    Write(6, 31, 5);
    if (c.changes)
      WriteAtFirstLook(c.rows, c.cells);
    else
      SetBykDataFileWait([](int looks) { return looks < 3; });  // the instrument never writes
    EXPECT_EQ(ReadBykMacDataFile(1), -1) << c.rows << " " << c.cells;
    EXPECT_EQ(core::MeasurementBuffer.Slots[1][0][0], 0.0);
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 0);
    EXPECT_EQ(core::DataReady.load(), 0);
  }
  EXPECT_EQ(prompter->Texts().size(), 1u);
}

std::string StoredRecord(bool header) {
  std::string answer = "Sample 12\tx\t";
  int cell = 2;
  if (header) {
    answer += "\nColumns\tunit\t";
    cell += 2;
  }
  // Six rows of 36 cells: 31 values (g * 10 + i / 10 percent), then five others.
  for (int g = 0; g < 6; ++g) {
    for (int i = 0; i < 36; ++i, ++cell) answer += std::to_string(i < 31 ? g * 10 + i / 10.0 : 999.0) + "\t";
  }
  while (cell < 60) answer += std::to_string(cell++) + "\t";
  return answer;
}

TEST_F(BykMac, StoredRecordFindsTheValuesAfterTheHeader) {
  sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  device.SetDeviceList("3\tBYK-mac\t", 1);
  device.SetAnswer("02 10 04 00 01 00", StoredRecord(true));
  core::SlotTextureValues[2].fill(7.0f);
  ASSERT_EQ(BykMacReadStoredRecord(2, 4, 1, 1), 0);
  const core::AngleSpectra& slot = core::MeasurementBuffer.Slots[2];
  EXPECT_DOUBLE_EQ(slot[0][0], 0.0);
  EXPECT_DOUBLE_EQ(slot[0][30], 0.03);
  EXPECT_DOUBLE_EQ(slot[5][10], 0.51);
  EXPECT_STREQ(core::MeasuredSampleLabel.Label, "Sample 12");
  // The texture cells count from the start of the answer (here row 1, bands 4..13):
  // Sg15 44, Si15 45, Sa15 46, ..., G 53, as written, unscaled.
  const core::TextureValues& t = core::SlotTextureValues[2];
  EXPECT_FLOAT_EQ(t[core::kTextureSg15], 10.4f);
  EXPECT_FLOAT_EQ(t[core::kTextureSi15], 10.5f);
  EXPECT_FLOAT_EQ(t[core::kTextureSa15], 10.6f);
  EXPECT_FLOAT_EQ(t[core::kTextureG], 11.3f);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 0);  // left to the caller
  EXPECT_EQ(device.OpenedDevices(), std::vector<int>{3});
  EXPECT_EQ(device.closes(), 1);
  // The set-up command, then the record command: 02 10 and the two positions, little-endian.
  EXPECT_EQ(device.Commands(), (std::vector<std::string>{"00 00", "02 10 04 00 01 00"}));
  EXPECT_EQ(device.AnswerCapacities(), (std::vector<int>{200, 8096}));

  // Empty cells before the header (two tabs in a row) are passed over, not a failure.
  device.SetAnswer("02 10 04 00 01 00",
                   "Sample 12\t\t\t" + StoredRecord(true).substr(std::string("Sample 12\t").size()));
  ASSERT_EQ(BykMacReadStoredRecord(2, 4, 1, 0), 0);
  EXPECT_DOUBLE_EQ(slot[5][10], 0.51);

  // No header: the values start at cell 0; texture flag 0 clears the texture.
  device.SetAnswer("02 10 04 00 01 00", StoredRecord(false).substr(std::string("Sample 12\tx\t").size()));
  ASSERT_EQ(BykMacReadStoredRecord(2, 4, 1, 0), 0);
  EXPECT_DOUBLE_EQ(slot[1][0], 0.1);
  EXPECT_EQ(core::SlotTextureValues[2][0], 0.0f);
}

TEST_F(BykMac, StoredRecordFailures) {
  {
    sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
    device.SetDeviceList("3\tBYK-mac\t", 1);
    device.SetAnswer("02 10 00 00 00 00", "", 5);
    EXPECT_EQ(BykMacReadStoredRecord(0, 0, 0, 1), -1);
    device.SetAnswer("02 10 00 00 00 00", "x\t\nCol\t1\t2\t3\t");  // too short for six rows
    core::MeasurementBuffer.Slots[0][0][0] = 0.4;
    EXPECT_EQ(BykMacReadStoredRecord(0, 0, 0, 1), -1);
    EXPECT_EQ(core::MeasurementBuffer.Slots[0][0][0], 0.4);
  }
  // No library: the record command fails; no message of its own.
  EXPECT_EQ(BykMacReadStoredRecord(0, 0, 0, 1), -1);
  EXPECT_TRUE(prompter->Texts().empty());
}

}  // namespace
}  // namespace instruments
