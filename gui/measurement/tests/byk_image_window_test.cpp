// A BYK-mac reading into slot 1 of the measurement window brings the pictures that the
// BYK-mac dialog wrote at its OK into the holders and the image statistics.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/measurement/measure_dialog.h"
#include "instruments/byk_mac.h"
#include "instruments/instrument_models.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::measurement {
namespace {

namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
namespace ui = platform::ui;

// Confirms with spectra and, as the real dialog does at OK, leaves its pictures behind.
class PicturingDialog : public instruments::BykMacDialogService {
 public:
  explicit PicturingDialog(std::filesystem::path folder) : folder_(std::move(folder)) {}
  bool Run() override {
    core::BykMacResultRecord& r = core::BykMacResult;
    // Spectrum g starts at 20 + g and rises by 0.1 a step, for example Spectra[2][5] = 22.5, so
    // every value is positive and the spectra differ.
    for (int g = 0; g < 6; ++g)
      for (int i = 0; i < 31; ++i) r.Spectra[g][i] = 20 + g + i / 10.0;
    r.SpectraValid = 1;
    const char* names[4] = {"BYKMac_di.bmp", "BYKMac_15.bmp", "BYKMac_45.bmp", "BYKMac_75.bmp"};
    for (int k = 0; k < 4; ++k) {
      gfx::Image image = gfx::Image::Create(640, 480);
      // The red levels are 60, 100, 140 and 180 in file order, which lets a test tell from one
      // pixel which file a holder got.
      image.Fill(gfx::RGB(60 + 40 * k, 90, 120));
      // Every ninth column, from column 0, is nearly white, so the image statistics get a picture
      // with contrast instead of one flat colour.
      for (int x = 0; x < 640; x += 9)
        for (int y = 0; y < 480; ++y) image.SetPixel(x, y, gfx::RGB(240, 240, 240));
      image.Save(folder_ / names[k]);
    }
    // The count lets a test check that a click really ran the dialog, and how often.
    ++runs;
    return true;
  }
  int runs = 0;

 private:
  std::filesystem::path folder_;
};

// The window works on process-wide state, so the fixture sets the paths, model and results before
// each test and undoes them afterwards. The pictures reach the window only through the folder that
// PicturingDialog shares with it.
class BykMacWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::UniqueTempFolder("byk-mac-window");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    core::DataPathTable.ImageDataFolder = folder_.string();
    core::DataPathTable.ImageDataPrefix = folder_.string() + "/";
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::CurrentInstrumentModel = 12;
    // The call takes no model, so the current model has to be set before it.
    instruments::LoadInstrumentGeometry();
    core::ClearMeasurementResult();
    std::fill(std::begin(core::SampleImageState), std::end(core::SampleImageState), 0);
  }
  void TearDown() override {
    // The installed dialog belongs to a process-wide service; without this reset a later test
    // could run this one's dialog.
    instruments::BykMacDialog().Reset();
    core::CurrentInstrumentModel = 0;
    core::MeasureConditions.MeasureType = 0;
    core::DataPathTable.ImageDataFolder.clear();
    core::DataPathTable.ImageDataPrefix.clear();
    core::ClearMeasurementResult();
    core::DataReady = 0;
    core::CurrentSlot = 0;
    // A slot left marked as filled would carry this test's reading into the next one.
    for (int s = 0; s < 7; ++s) core::MeasurementBuffer.SlotFilled[s].store(0);
    std::filesystem::remove_all(folder_);
  }
  static bool HasStatistics(int angle) {
    const auto& h = core::MeasurementResult.Histograms[angle];
    const std::int16_t* first = &h[0][0][0];
    // The angle's histograms are scanned as one flat run of 8000 values from the first element; a
    // single nonzero value counts as statistics, and an angle without analysis stays at the zeros
    // set by the clearing in SetUp.
    return std::any_of(first, first + 8000, [](std::int16_t v) { return v != 0; });
  }
  std::filesystem::path folder_;
  testkit::Prompts prompts;
};

TEST_F(BykMacWindow, ReadingIntoSlotOneLoadsThePicturesAndAnalysesBothAngles) {
  core::MeasureConditions.MeasureType = 3;  // diffuse and sparkle pictures
  auto dialog = std::make_shared<PicturingDialog>(folder_);
  instruments::BykMacDialog().Install(dialog);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kMeasureSlotButton1);
    EXPECT_EQ(dialog->runs, 1);
    for (int h = 0; h < 4; ++h) {
      EXPECT_EQ(core::SampleImageState[h], 2) << h;
      EXPECT_FALSE(dlg.Holder(h).IsNull()) << h;
    }
    // Holder index 2 has the red 60 + 40 * 2 = 140; column 1 lies between the bright stripes at 0
    // and 9, so the fill colour shows.
    EXPECT_EQ(dlg.Holder(2).GetPixel(1, 1), gfx::RGB(140, 90, 120));  // BYKMac_45
    EXPECT_EQ(std::string(&core::MeasurementResult.Texts[0][0]), core::DataPathTable.ImageDataPrefix + "BYKMac_di.bmp");
    EXPECT_TRUE(HasStatistics(0));
    EXPECT_TRUE(HasStatistics(1));
    // Diffuse and sparkle pictures fill the first two angles only; the third has no picture and
    // must stay zero.
    EXPECT_FALSE(HasStatistics(2));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(BykMacWindow, ReadingIntoALaterSlotLeavesThePicturesAlone) {
  core::MeasureConditions.MeasureType = 3;
  auto dialog = std::make_shared<PicturingDialog>(folder_);
  instruments::BykMacDialog().Install(dialog);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kMeasureSlotButton1);
    // The first reading set these states to 2. Zeroing them makes a second load visible, since
    // loading would set them to 2 again.
    for (auto& h : {0, 1, 2, 3}) core::SampleImageState[h] = 0;
    // Slot buttons have consecutive numbers, so this one is slot 2.
    d.Click(kMeasureSlotButton1 + 1);
    EXPECT_EQ(dialog->runs, 2);
    EXPECT_EQ(core::SampleImageState[0], 0);
    d.Click(ui::IDCANCEL);
  });
}

// Written into the result itself, the average over the slots at once replaced the reading.
TEST_F(BykMacWindow, LoadedReadingGoesIntoTheCurrentSlotAndTheResult) {
  struct Case {
    int model;
    // The last case repeats model 13 with the memory button, which has to end in the same slot as
    // the ordinary load.
    int button;
  } cases[] = {{12, kMeasureDataLoad}, {13, kMeasureDataLoad}, {14, kMeasureDataLoad}, {13, kMeasureMemoryDataLoad}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "model " << c.model << " button " << c.button);
    core::CurrentInstrumentModel = c.model;
    instruments::LoadInstrumentGeometry();
    core::ClearMeasurementResult();
    // A new dialog for each case starts its run count at 0, so the check for one run holds every
    // time.
    auto dialog = std::make_shared<PicturingDialog>(folder_);
    instruments::BykMacDialog().Install(dialog);
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(c.button);
      ASSERT_EQ(dialog->runs, 1);
      EXPECT_EQ(core::SlotUse[0], 1);
      EXPECT_EQ(core::CurrentSlot.load(), 1);
      const double first = core::MeasurementBuffer.Slots[0][0][0];
      EXPECT_GT(first, 0.0);
      // With one slot in use the average over the slots equals the reading itself, so the slot and
      // the result must agree.
      EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[0][0], first);
      d.Click(ui::IDCANCEL);
    });
    // Both values go back to 0 so that the next case loads into slot 1 again and cannot pass on
    // the marks of this one.
    core::CurrentSlot = 0;
    core::SlotUse[0] = 0;
  }
}

}  // namespace
}  // namespace gui::measurement
