// The measurement images of the weighing edition's memory window: loading by MeasureType,
// taking a measured-data record's images, writing on OK, and the MTE images of the BYK
// micro TRI effect instruments.

#include "gui/readings/wpx_measurement_images.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/file_utilities.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/data_file_picker.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/readings/compact_measure_wpx.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::readings {
namespace {

namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

class WpxImagesTest : public testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::DataFolder = "C:\\Data";
    core::BuildDataPaths();
    core::CurrentWork = 2;
    core::ImageViewerArgs = {};  // the target of the current work
    std::fill(std::begin(core::MeasurementResult.ViewerArgs), std::end(core::MeasurementResult.ViewerArgs), 0);
    for (auto& s : core::SampleImageState) s = 0;
    for (int n = 1; n <= 5; ++n) core::MeasurementImagePath(n)[0] = '\0';
    platform::text::CopyToField("C:\\m\\Lot.mdat", core::SettingsBlock.MeasureDataSetPath);
  }
  static std::string Sample(int kind) {
    std::string path;
    core::CurrentSampleImagePath(0, kind, path);
    return path;
  }
  static void Picture(const std::string& path, int width, int height = 3) {
    ASSERT_FALSE(path.empty());
    std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
    ASSERT_TRUE(gfx::Image::Create(width, height).Save(platform::fs::HostPath(path)));
  }
  static int Width(const std::string& path) {
    gfx::Image image;
    return image.Load(platform::fs::HostPath(path)) ? image.Width() : 0;
  }
  static std::string Path(int n) { return core::MeasurementImagePath(n); }
  // Two stores: column c of row r holds c (15 degrees) or 600 - c (45); a factor that keeps
  // the values within the colour scales.
  static constexpr float kFactor = 40.0f;
  static void WriteStores() {
    for (int angle = 0; angle < 2; ++angle) {
      std::vector<std::uint8_t> bytes(core::kMteImageStoreSize);
      for (int r = 0; r < kWpxMteHeight; ++r)
        for (int c = 0; c < kWpxMteWidth; ++c) {
          const int v = angle == 0 ? c : 600 - std::min(c, 600);
          bytes[(static_cast<std::size_t>(r) * kWpxMteWidth + static_cast<std::size_t>(c)) * 2] =
              static_cast<std::uint8_t>(v & 0xFF);
          bytes[(static_cast<std::size_t>(r) * kWpxMteWidth + static_cast<std::size_t>(c)) * 2 + 1] =
              static_cast<std::uint8_t>(v >> 8);
        }
      std::memcpy(bytes.data() + kWpxMteWidth * kWpxMteHeight * 2, &kFactor, sizeof kFactor);
      const std::string store =
          core::DataPathTable.ImageDataPrefix + (angle == 0 ? "BYKMTE_15D.dat" : "BYKMTE_45D.dat");
      ASSERT_TRUE(platform::fs::WriteFileAtomically(store, bytes));
    }
  }
  WpxMeasurementImages images;
};

TEST_F(WpxImagesTest, OpeningLoadsTheKindsOfTheMeasureTypeAndOkCarriesTheWriteDecision) {
  for (int kind = 0; kind <= 6; ++kind) Picture(Sample(kind), 10 + kind);
  std::snprintf(core::PickedDataFilePath, sizeof core::PickedDataFilePath, "C:\\earlier\\pick.bmp");
  images.LoadInitial(0);
  EXPECT_EQ(core::PickedDataFilePath[0], '\0');
  for (int n = 0; n < 5; ++n) EXPECT_EQ(core::SampleImageState[n], 0);

  images.LoadInitial(3);  // "_M", "_S15", "_S45", "_S75"
  for (int n = 0; n < 4; ++n) EXPECT_EQ(core::SampleImageState[n], 1) << n;
  EXPECT_EQ(core::SampleImageState[4], 0);
  EXPECT_EQ(images.image(1).Width(), 11);
  EXPECT_EQ(images.image(4).Width(), 14);
  EXPECT_EQ(Path(1), Sample(1));
  EXPECT_EQ(Path(4), Sample(4));
  EXPECT_EQ(core::LastImagePath, Sample(4));

  // Image 2 new: it and the loaded images after it are written; image 1 before it is not.
  images.image(1) = gfx::Image::Create(31, 3);
  images.image(2) = gfx::Image::Create(32, 3);
  images.image(3) = gfx::Image::Create(33, 3);
  core::SampleImageState[1] = 2;
  images.WriteOnAccept(3, 0);
  EXPECT_EQ(Width(Sample(1)), 11);
  EXPECT_EQ(Width(Sample(2)), 32);
  EXPECT_EQ(Width(Sample(3)), 33);
  EXPECT_EQ(Width(Sample(4)), 14);  // rewritten from the loaded picture

  // A cleared image deletes its file and those visited after it.
  core::SampleImageState[1] = -1;
  images.WriteOnAccept(4, 0);
  EXPECT_TRUE(platform::fs::FileExists(Sample(0)));
  EXPECT_FALSE(platform::fs::FileExists(Sample(2)));
  EXPECT_FALSE(platform::fs::FileExists(Sample(4)));
}

TEST_F(WpxImagesTest, ARecordsImagesAreTakenAsNewWithTheTwoAngleImageInPathThree) {
  const auto record = [](int kind) {
    return core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, 4, 0, 0, kind);
  };
  Picture(record(0), 20);
  Picture(record(5), 25);
  core::SampleImageState[2] = 1;
  images.TakeFromRecord(4, 5);
  EXPECT_EQ(core::SampleImageState[0], 2);
  EXPECT_EQ(core::SampleImageState[3], 2);
  EXPECT_EQ(core::SampleImageState[2], 0);  // the states start from none
  EXPECT_EQ(images.image(4).Width(), 25);
  EXPECT_EQ(Path(3), record(5));
  EXPECT_EQ(Path(4), "");
  EXPECT_EQ(std::string(core::PickedDataFilePath), record(0));  // the first image's file
  // On OK they become the sample's.
  images.WriteOnAccept(5, 0);
  EXPECT_EQ(Width(Sample(0)), 20);
  EXPECT_EQ(Width(Sample(5)), 25);
  // A record without images takes nothing.
  images.TakeFromRecord(7, 5);
  EXPECT_EQ(core::SampleImageState[0], 0);
}

TEST_F(WpxImagesTest, MteImagesArePaintedMirroredFromTheStoresOverTheBlankPicture) {
  testkit::Prompts prompts;
  EXPECT_FALSE(images.BuildMteImages());
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Can not find BYK image file."});
  EXPECT_EQ(core::SampleImageState[0], 0);

  Picture(core::BuildSampleImagePath(core::kImageSourceBlank, 0, 0, 0, 0, 1), kWpxMteWidth, kWpxMteHeight);
  WriteStores();
  ASSERT_TRUE(images.BuildMteImages());
  auto colour = [&](int scale, int value) {
    std::int32_t rgb[3] = {0, 0, 0};
    core::MteValueToRgb(scale, &value, rgb, kFactor);
    return gfx::RGB(rgb[0], rgb[1], rgb[2]);
  };
  // x = 0 shows column 639.
  EXPECT_EQ(images.image(1).GetPixel(0, 7), colour(1, 639));
  EXPECT_EQ(images.image(1).GetPixel(639, 7), colour(1, 0));
  EXPECT_EQ(images.image(2).GetPixel(100, 7), colour(3, 539));
  EXPECT_EQ(images.image(3).GetPixel(639, 7), colour(2, 600));
  EXPECT_EQ(images.image(4).GetPixel(0, 7), colour(4, 0));
  EXPECT_NE(colour(1, 639), colour(1, 0));
  EXPECT_NE(colour(1, 189), colour(1, 300));
  for (int n = 0; n < 4; ++n) EXPECT_EQ(core::SampleImageState[n], 2) << n;
  EXPECT_EQ(Path(1), core::DataPathTable.ImageDataPrefix + "BYKMTE_15I.bmp");
  EXPECT_EQ(Width(Path(4)), kWpxMteWidth);

  // The status panel shows the centres of images 1 and 3 with their labels.
  gfx::Image panel = gfx::Image::Create(400, 260);
  {
    gfx::Canvas dc(panel);
    images.DrawMteImages(dc, gfx::Rect{0, 0, 400, 260});
    dc.Flush();
  }
  ASSERT_TRUE(panel.Save(testkit::ScreenshotDir() / "wpx_mte_panel.png"));
  EXPECT_EQ(panel.GetPixel(2, 2), gfx::RGB(0, 0, 0));
  // Panel x 30 + 300 shows image 1 at 150 + 300 = 450, i.e. column 189.
  EXPECT_EQ(panel.GetPixel(330, 50), colour(1, 189));
  EXPECT_EQ(panel.GetPixel(330, 150), colour(2, 600 - 189));
}

// The window measures what its argument words name: a trial's pictures go to the trial's
// files, whatever sample the image viewer was last set to.
TEST_F(WpxImagesTest, ATrialsImagesAreItsOwnWhateverTheViewerShowedLast) {
  core::CurrentHistoryStep = 0;
  core::ImageViewerArgs.source = 1;
  const std::string trial = Sample(0);
  core::ImageViewerArgs.source = 0;
  const std::string target = Sample(0);
  ASSERT_NE(trial, target);
  Picture(trial, 17);
  Picture(target, 12);
  core::MeasurementResult.ViewerArgs[0] = 1;  // a trial
  images.LoadInitial(2);
  EXPECT_EQ(images.image(1).Width(), 17);
  EXPECT_EQ(Path(1), trial);
  images.image(1) = gfx::Image::Create(23, 3);
  core::SampleImageState[0] = 2;
  images.WriteOnAccept(2, 0);
  EXPECT_EQ(Width(trial), 23);
  EXPECT_EQ(Width(target), 12);  // the target's picture stays
  EXPECT_EQ(core::ImageViewerArgs.source, 0);
  core::MeasurementResult.ViewerArgs[0] = 0;
  core::CurrentHistoryStep = -1;
}

// A trial measured while the work has no trial yet becomes its first trial: OK writes the
// new images as that trial's, and the work is left without a current trial as before.
TEST_F(WpxImagesTest, FirstTrialsImagesAreWrittenAsTrialOne) {
  Picture(core::BuildSampleImagePath(core::kImageSourceBlank, 0, 0, 0, 0, 1), kWpxMteWidth, kWpxMteHeight);
  WriteStores();
  core::CurrentInstrumentModel = 41;
  core::CurrentLanguage = 0;
  core::MeasureConditions = core::MeasureConditionsRecord{};
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.MeasureType = 3;
  core::MeasurementResult.ViewerArgs[0] = 1;  // a trial
  core::ImageViewerArgs.source = 1;
  core::CurrentHistoryStep = -1;
  core::ClearMeasurementBuffer();
  // The library is absent: the read fails and slot 0 keeps this reading.
  for (int g = 0; g < 5; ++g) core::MeasurementBuffer.Slots[0][g].fill(0.3);
  core::MeasurementBuffer.SlotFilled[0] = 1;
  testkit::Prompts prompts;
  CZQMeasureDlgWpx dialog;
  const int result = testkit::RunModal(dialog, [&](testkit::Driver& d) {
    d.LeftClickAt({200, 620});  // DATALOAD
    ASSERT_EQ(core::SampleImageState[0], 2);
    d.LeftClickAt({600, 670});  // OK
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  core::CurrentHistoryStep = 0;
  const std::string first_trial = Sample(1);
  core::CurrentHistoryStep = -1;
  EXPECT_EQ(Width(first_trial), kWpxMteWidth);
  EXPECT_FALSE(platform::fs::FileExists(Sample(1)));  // not the candidate's picture
  core::CurrentInstrumentModel = 0;
  core::MeasureConditions = core::MeasureConditionsRecord{};
  core::MeasurementResult.ViewerArgs[0] = 0;
  core::ImageViewerArgs = {};
}

}  // namespace
}  // namespace gui::readings
