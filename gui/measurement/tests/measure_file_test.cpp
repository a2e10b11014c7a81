// "Measure File" in the measurement window, headless: a record of the measured-data store
// taken in place of a reading, with the pictures stored beside the store for it.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/colour/measurement_image_file.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/readings/measure_data_dialog.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::measurement {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
namespace codec = core::measure_codec;

// SetUp writes the store under this path and also names it in the settings block, so the file on
// disk and the path the settings give are the same.
constexpr const char* kSet = "C:\\m\\Lot.mdat";

// The texts are read as one block in strides of 128 characters, so slot 3 begins at character 384.
// The length is bounded by the stride, so a text that fills its field without a terminator does
// not run on into the next slot.
std::string ResultPath(int slot) {
  const char* p = &core::MeasurementResult.Texts[0][0] + 128 * slot;
  return std::string(p, strnlen(p, 128));
}

class MeasureFile : public testing::DriveRootTest {
 protected:
  void SetUp() override {
    // The base fixture goes first here and last in TearDown, so the store is written, and the
    // globals are reset, while its set-up is in force.
    DriveRootTest::SetUp();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.MeasuredGeometryCount = 5;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    platform::text::CopyToField(kSet, core::SettingsBlock.MeasureDataSetPath);
    core::CurrentInstrumentModel = 24;  // no reader thread, no port
    core::MeasureListScrollMode = 1;
    core::MeasureListTop = 0;
    core::ClearMeasurementResult();
    std::filesystem::create_directories(platform::fs::HostPath("C:\\m"));
    // Two packed records lie back to back. The second occupies kSize to 2 * kSize, which ends
    // exactly at the end of the buffer.
    std::vector<std::uint8_t> bytes(2 * codec::set::kSize);
    static codec::MeasureSetRecord r;
    for (int i = 0; i < 2; ++i) {
      // The record is static and keeps its contents between passes, so it is emptied before each
      // fill.
      r = codec::MeasureSetRecord{};
      r.id = platform::text::Format("PANEL-%02d", i + 1);
      // The level tells the records apart: 0.2 in the first, 0.3 in the second. The load test
      // looks for 0.3.
      for (int g = 0; g < 5; ++g)
        for (int b = 0; b < 31; ++b) r.spectra[g][b] = 0.2f + 0.1f * static_cast<float>(i);
      codec::Pack(r, std::span(bytes).subspan(static_cast<std::size_t>(i) * codec::set::kSize, codec::set::kSize));
    }
    ASSERT_TRUE(platform::fs::WriteFileAtomically(kSet, bytes));
  }
  void TearDown() override {
    core::MeasureConditions.MeasureType = 0;
    core::CurrentInstrumentModel = 0;
    core::ClearMeasurementResult();
    DriveRootTest::TearDown();
  }
  // The picture of record `record`'s image kind, `w` pixels wide.
  static std::string StorePicture(int record, int kind, int w) {
    // Records count from 0, so record 1 is "PANEL-02". The image is saved under the host path, but
    // the store's own path is returned, since that is the form the result texts are compared with.
    const std::string path = core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, record, 0, 0, kind);
    gfx::Image image = gfx::Image::Create(w, 40);
    image.Fill(gfx::RGB(20 * kind, 90, 200));
    EXPECT_TRUE(image.Save(platform::fs::HostPath(path))) << path;
    return path;
  }
  // "Measure File", then the list's second record loaded.
  static void LoadSecondRecord(testkit::Driver& d) {
    // The script for the list is set before the click, because the list runs as a modal window
    // inside that click. Going to the top of the file first makes the second row button stand for
    // record 1.
    testkit::OnNextModal([](testkit::Driver& list) {
      list.Click(readings::kMeasureTopOfFileId);
      list.Click(readings::kMeasureRowButtonFirst + 1);
      list.Click(readings::kMeasureLoadId);
    });
    d.Click(kMeasureFile);
    EXPECT_EQ(core::MeasureListLoaded, 1);
  }
  testkit::Prompts prompts;
};

// For this type kinds 1 to 4 go to holders 0 to 3. Kind 3 exists for record 0 alone, so holder 2
// has to end up empty and must not borrow the other record's picture.
TEST_F(MeasureFile, RecordsPicturesFillTheirHoldersAndAMissingOneLeavesItsHolderEmpty) {
  core::MeasureConditions.MeasureType = 3;  // "_M", "_S15", "_S45", "_S75"
  const std::string m = StorePicture(1, 1, 110), s15 = StorePicture(1, 2, 120), s75 = StorePicture(1, 4, 140);
  StorePicture(0, 3, 130);  // another record's "_S45"
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // A picture of the window's own sample in the third holder goes.
    dlg.Holder(2) = gfx::Image::Create(8, 8);
    core::SampleImageState[2] = 1;
    LoadSecondRecord(d);
    EXPECT_EQ(core::SlotUse[0], 1);
    EXPECT_FLOAT_EQ(static_cast<float>(core::MeasurementResult.Spectra[0][0]), 0.3f);
    const int states[5] = {2, 2, 0, 2, 0};
    // Each stored picture has its own width, so the width shows which file a holder received: 140
    // in holder 3 is kind 4. An empty holder counts as 0.
    const int widths[5] = {110, 120, 0, 140, 0};
    for (int h = 0; h < 5; ++h) {
      EXPECT_EQ(core::SampleImageState[h], states[h]) << h;
      EXPECT_EQ(dlg.Holder(h).IsNull() ? 0 : dlg.Holder(h).Width(), widths[h]) << h;
    }
    EXPECT_EQ(ResultPath(0), m);
    EXPECT_EQ(ResultPath(1), s15);
    EXPECT_EQ(ResultPath(3), s75);
    // The gap stays where it is: the missing picture leaves slot 2 blank and the next path remains
    // in slot 3.
    EXPECT_EQ(ResultPath(2), "");
    // The path kept here is that of the first holder's picture, not of the one with the highest
    // kind.
    EXPECT_EQ(core::LastImagePath, m);
    ASSERT_TRUE(d.Screenshot("measure_file_pictures.png"));
    d.Click(ui::IDCANCEL);
  });
}

// Record 1 does have a picture for the first holder, 100 pixels wide, so a width still at 8 shows
// that leaving the list loaded nothing.
TEST_F(MeasureFile, ListLeftWithoutLoadChangesNoPicture) {
  core::MeasureConditions.MeasureType = 2;
  StorePicture(1, 0, 100);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    dlg.Holder(0) = gfx::Image::Create(8, 8);
    core::SampleImageState[0] = 1;
    testkit::OnNextModal([](testkit::Driver& list) { list.Click(ui::IDCANCEL); });
    d.Click(kMeasureFile);
    EXPECT_EQ(core::SlotUse[0], 0);
    EXPECT_EQ(core::SampleImageState[0], 1);
    EXPECT_EQ(dlg.Holder(0).Width(), 8);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MeasureFile, ColourImageTypesTakeTheBaseAndColourPictures) {
  struct Case {
    int type;
    int states[5];
    // Result slots and holders are numbered differently here: slot 2 takes the path of holder 3,
    // and slot 3 that of holder 4.
    int slots[4];  // the holder whose picture's path each result slot takes, -1 not taken
    bool reads_lab;
  };
  const Case cases[] = {
      {1, {2, 0, 0, 0, 0}, {0, -1, -1, -1}, false},
      {5, {2, 0, 0, 2, 0}, {0, -1, 3, -1}, false},
      {7, {2, 0, 0, 2, 0}, {0, -1, 3, -1}, true},
      {8, {2, 0, 0, 2, 2}, {0, -1, 3, 4}, true},
  };
  // Kind 0 (base), 1 "_M", 5 "_C2", 6 "_C3" for record 1, and its measurement image file.
  const std::string base = StorePicture(1, 0, 100), mark = StorePicture(1, 1, 101);
  const std::string c2 = StorePicture(1, 5, 105), c3 = StorePicture(1, 6, 106);
  // One cell of the image table serves as a marker. It is 42.5 when the file is written and set to
  // 0 before each load, so it reads 42.5 again only if the load brought the file back.
  float& lab = core::MeasurementImageTable[0][0][0][0];
  lab = 42.5f;
  core::MeasureConditions.MeasureType = 8;  // three images written
  ASSERT_EQ(core::AccessMeasureImageFile(core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, 1, 0, 0, 7), 1),
            0);
  for (const Case& c : cases) {
    core::MeasureConditions.MeasureType = c.type;
    // Paths left by the previous case would otherwise satisfy the checks of the next one.
    core::ClearMeasurementResult();
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      lab = 0.0f;
      LoadSecondRecord(d);
      EXPECT_EQ(lab, c.reads_lab ? 42.5f : 0.0f) << c.type;
      for (int h = 0; h < 5; ++h) EXPECT_EQ(core::SampleImageState[h], c.states[h]) << c.type << " " << h;
      // Type 1 shows the "_M" picture in the first holder, the other types the base picture.
      const std::string by_holder[5] = {c.type == 1 ? mark : base, "", "", c2, c3};
      for (int s = 0; s < 4; ++s) {
        if (c.slots[s] >= 0) {
          EXPECT_EQ(ResultPath(s), by_holder[c.slots[s]]) << c.type << " " << s;
        }
      }
      d.Click(ui::IDCANCEL);
    });
  }
  lab = 0.0f;
}

}  // namespace
}  // namespace gui::measurement
