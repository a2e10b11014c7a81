// The BYK pictures of the measurement window: which BYK-mac files load by MeasureType and
// where a missing file stops, the four MTE display pictures, and the copy of pictures and
// the MTE store into the analysis buffer.

#include "gui/measurement/byk_image_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_exchange.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"

namespace gui::measurement {
namespace {

namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using gfx::RGB;

// The tests put bitmaps and raw stores into a fresh folder, or pictures straight into the holders,
// run the loading, rendering or copying code, and compare pixels and shared state. The data paths,
// the image states and the measurement result are global, so the fixture sets them before a test.
// ResultPath reads one text of that result; texts lie 128 bytes apart, so slot 2 starts at byte
// 256. A loaded picture has the same index in the holders, in SampleImageState and in these texts.
std::string ResultPath(int slot) { return std::string(&core::MeasurementResult.Texts[0][0] + 128 * slot); }

class BykImages : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::UniqueTempFolder("byk-images");
    // Leftovers of an earlier run would otherwise count as present files in the tests that need
    // one missing.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    core::DataPathTable.ImageDataFolder = folder_.string();
    // The prefix carries its own slash because result paths are made by plain joining, prefix plus
    // file name.
    core::DataPathTable.ImageDataPrefix = folder_.string() + "/";
    std::fill(std::begin(core::SampleImageState), std::end(core::SampleImageState), 0);
    core::ClearMeasurementResult();
  }
  void TearDown() override {
    core::DataPathTable.ImageDataFolder.clear();
    core::DataPathTable.ImageDataPrefix.clear();
    core::MeasureConditions.MeasureType = 0;
    std::filesystem::remove_all(folder_);
  }
  void Save(const std::string& name, int w, int h, gfx::Color c) {
    gfx::Image image = gfx::Image::Create(w, h);
    image.Fill(c);
    // A failed ASSERT leaves only this helper; the test is marked as failed but runs on.
    ASSERT_TRUE(image.Save(folder_ / name));
  }
  // An MTE store whose value at (column, row) is column + 2 row, with the scale factor.
  void WriteStore(const std::string& name, int offset, float factor) {
    std::vector<std::uint8_t> bytes(core::kMteImageStoreSize);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        // The largest value written, 900 + 639 + 2 * 479 = 2497, fits 16 bits, so no pixel wraps.
        const std::uint16_t v = static_cast<std::uint16_t>(offset + x + 2 * y);
        std::memcpy(&bytes[2 * (y * 640 + x)], &v, 2);
      }
    // The factor follows the 614,400 bytes of pixels, which are stored row by row, two bytes each.
    std::memcpy(&bytes[640 * 480 * 2], &factor, 4);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any code reads it.
    std::ofstream(folder_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::filesystem::path folder_;
  ImageHolders holders;
};

TEST_F(BykImages, BykMacFilesLoadByMeasureTypeAndStopAtTheFirstMissing) {
  struct Case {
    int type;
    bool missing_45;
    bool loaded[4];  // holders 1..4
  };
  // Type 1 takes the diffuse picture, type 4 the three others, type 3 all four. In the last row
  // only holder 2 fills although the di and 75 files exist: the 15 file is taken before the
  // missing 45 one, and nothing after the gap is loaded.
  const Case cases[] = {
      {0, false, {false, false, false, false}}, {2, false, {false, false, false, false}},
      {1, false, {true, false, false, false}},  {4, false, {false, true, true, true}},
      {3, false, {true, true, true, true}},     {3, true, {false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << (c.missing_45 ? " without 45" : ""));
    // The folder is emptied for each case; a 45 file left by the case before would hide the
    // missing one.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // A different red in each file shows which file reached which holder.
    Save("BYKMac_di.bmp", 64, 48, RGB(10, 0, 0));
    Save("BYKMac_15.bmp", 64, 48, RGB(20, 0, 0));
    if (!c.missing_45) Save("BYKMac_45.bmp", 64, 48, RGB(30, 0, 0));
    Save("BYKMac_75.bmp", 64, 48, RGB(40, 0, 0));
    // Holders, states and texts go back to empty, so whatever is found below was loaded by this
    // case.
    for (auto& h : holders) h.Destroy();
    std::fill(std::begin(core::SampleImageState), std::end(core::SampleImageState), 0);
    core::ClearMeasurementResult();
    core::MeasureConditions.MeasureType = c.type;
    LoadBykMacImages(holders);
    const gfx::Color colours[4] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0)};
    const char* names[4] = {"BYKMac_di.bmp", "BYKMac_15.bmp", "BYKMac_45.bmp", "BYKMac_75.bmp"};
    for (int h = 0; h < 4; ++h) {
      EXPECT_EQ(!holders[h].IsNull(), c.loaded[h]) << "holder " << h + 1;
      EXPECT_EQ(core::SampleImageState[h], c.loaded[h] ? 2 : 0) << "holder " << h + 1;
      if (c.loaded[h]) {
        EXPECT_EQ(holders[h].GetPixel(3, 3), colours[h]);
        EXPECT_EQ(ResultPath(h), core::DataPathTable.ImageDataPrefix + names[h]);
      } else {
        EXPECT_EQ(ResultPath(h), "");
      }
    }
  }
}

TEST_F(BykImages, MteStoresBecomeFourMirroredPicturesFromOneReadingPerAngle) {
  // The template must exist or rendering stops with a message. Its 8 x 8 size does not carry over:
  // the pictures come out at 640 x 480.
  Save("BLANK_BYK.bmp", 8, 8, RGB(1, 2, 3));
  WriteStore("BYKMTE_15D.dat", 100, 2.0f);
  WriteStore("BYKMTE_45D.dat", 900, 3.0f);
  testkit::Prompts prompts;
  RenderMteImages(holders);
  EXPECT_EQ(prompts.Count(), 0u);
  struct Expect {
    int holder, kind, offset;
    float factor;
    const char* file;
  };
  // Each store yields two pictures: kinds 1 and 3 from the 15 degree one, kinds 2 and 4 from the
  // 45 degree one. The offsets 100 and 900 keep the two stores apart.
  const Expect expects[4] = {{0, 1, 100, 2.0f, "BYKMTE_15I.bmp"},
                             {1, 3, 100, 2.0f, "BYKMTE_15M.bmp"},
                             {2, 2, 900, 3.0f, "BYKMTE_45I.bmp"},
                             {3, 4, 900, 3.0f, "BYKMTE_45M.bmp"}};
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.file);
    ASSERT_FALSE(holders[e.holder].IsNull());
    EXPECT_EQ(holders[e.holder].Width(), 640);
    EXPECT_EQ(holders[e.holder].Height(), 480);
    EXPECT_TRUE(std::filesystem::exists(folder_ / e.file));
    EXPECT_EQ(ResultPath(e.holder), core::DataPathTable.ImageDataPrefix + e.file);
    EXPECT_EQ(core::SampleImageState[e.holder], 2);
    const float k = static_cast<float>(std::pow(e.factor, 0.8));
    // The points include both side edges and the last row, where a wrong mirror or a shift by one
    // would show.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 10}, std::pair{300, 479}}) {
      // With offset 100, pixel (0, 0) shows store column 639, value 739, and pixel (639, 10) shows
      // column 0, value 100 + 20 = 120.
      const std::int32_t value = e.offset + (639 - x) + 2 * y;  // mirrored left to right
      std::int32_t rgb[3] = {0, 0, 0};
      core::MteValueToRgb(e.kind, &value, rgb, k);
      EXPECT_EQ(holders[e.holder].GetPixel(x, y), RGB(rgb[0], rgb[1], rgb[2])) << x << "," << y;
    }
  }
  // The 45 degree store is the one left in memory.
  std::uint16_t first;
  // The first value of a store is its offset, so 900 here means that the 15 degree store was read
  // earlier and then overwritten.
  std::memcpy(&first, core::MteImageStoreBuffer, 2);
  EXPECT_EQ(first, 900);
}

TEST_F(BykImages, PictureThatCannotBeSavedLeavesItsHolderEmptyAndTheOthersAreMade) {
  Save("BLANK_BYK.bmp", 8, 8, RGB(1, 2, 3));
  WriteStore("BYKMTE_15D.dat", 100, 2.0f);
  WriteStore("BYKMTE_45D.dat", 900, 3.0f);
  std::filesystem::create_directories(folder_ / "BYKMTE_15M.bmp");  // no file can be written there
  RenderMteImages(holders);
  EXPECT_FALSE(holders[0].IsNull());
  EXPECT_TRUE(holders[1].IsNull());
  EXPECT_FALSE(holders[2].IsNull());
  EXPECT_FALSE(holders[3].IsNull());
}

TEST_F(BykImages, MissingTemplateStopsTheMtePicturesWithAMessage) {
  testkit::Prompts prompts;
  RenderMteImages(holders);
  ASSERT_EQ(prompts.Texts(), std::vector<std::string>{"Can not find BYK image file."});
  for (const auto& h : holders) EXPECT_TRUE(h.IsNull());
  EXPECT_FALSE(std::filesystem::exists(folder_ / "BYKMTE_15I.bmp"));
  EXPECT_EQ(core::SampleImageState[0], 0);
}

// Pixel (x, y) of a test picture carries x and y in its red and green components.
gfx::Image Coded(int w, int h) {
  gfx::Image image = gfx::Image::Create(w, h);
  // Coordinates wrap at 256, so column 575 reads as 63 and row 431 as 175.
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) image.SetPixel(x, y, RGB(x % 256, y % 256, 7));
  return image;
}

TEST_F(BykImages, AnalysisBufferTakesTheCentreCropOrTheWholeSmallerPicture) {
  auto buffer = std::make_unique<engine::ImagePixels>();
  const auto reset = [&] {
    // No colour component is negative, so a cell that still holds -5 was not written.
    for (auto& cell : buffer->v) cell[0] = cell[1] = cell[2] = cell[3] = -5;
  };
  reset();
  holders[0] = Coded(640, 480);
  readings::FillAnalysisImageBuffer(0, holders, *buffer);
  // The 512 x 384 crop starts at ((640 - 512) / 2, (480 - 384) / 2) = (64, 48) and so ends at
  // (575, 431).
  EXPECT_EQ(buffer->at(0, 0)[0], 64);
  EXPECT_EQ(buffer->at(0, 0)[1], 48);
  EXPECT_EQ(buffer->at(511, 383)[0], 575 % 256);
  EXPECT_EQ(buffer->at(511, 383)[1], 431 % 256);
  EXPECT_EQ(buffer->at(511, 383)[2], 7);
  EXPECT_EQ(buffer->at(0, 0)[3], -5);  // channel 3 untouched

  reset();
  holders[3] = Coded(320, 240);  // kind 1: holder 4
  readings::FillAnalysisImageBuffer(1, holders, *buffer);
  // A picture smaller than the buffer is not centred: it keeps its coordinates from the top left,
  // and the cells beyond column 319 and row 239 stay as they were.
  EXPECT_EQ(buffer->at(319, 239)[0], 319 % 256);
  EXPECT_EQ(buffer->at(319, 239)[1], 239);
  EXPECT_EQ(buffer->at(320, 0)[0], -5);
  EXPECT_EQ(buffer->at(0, 240)[0], -5);

  reset();
  readings::FillAnalysisImageBuffer(2, holders, *buffer);  // holder 5 is empty
  EXPECT_EQ(buffer->at(0, 0)[0], -5);
}

TEST_F(BykImages, SparklePicturesFillOneChannelEachFromTheirRedComponent) {
  auto buffer = std::make_unique<engine::ImagePixels>();
  holders[1] = gfx::Image::Create(640, 480);
  // Green and blue are 99 in all three pictures, so taking the wrong component would show at once.
  holders[1].Fill(RGB(11, 99, 99));
  holders[2] = gfx::Image::Create(640, 480);
  holders[2].Fill(RGB(22, 99, 99));
  holders[3] = gfx::Image::Create(640, 480);
  holders[3].Fill(RGB(33, 99, 99));
  // Kind 3 merges holders 2, 3 and 4 into channels 0, 1 and 2 of the same cells.
  readings::FillAnalysisImageBuffer(3, holders, *buffer);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{511, 383}}) {
    EXPECT_EQ(buffer->at(x, y)[0], 11);
    EXPECT_EQ(buffer->at(x, y)[1], 22);
    EXPECT_EQ(buffer->at(x, y)[2], 33);
  }
}

TEST_F(BykImages, MteStoreFillsTheCentreUnmirroredAndAZeroFactorGivesZero) {
  WriteStore("BYKMTE_15D.dat", 100, 10.0f);
  // The store has to be in memory first, because kind 4 takes its values from the store buffer and
  // not from the holders.
  ASSERT_EQ(core::AccessMteImageStore(core::kMteImageRead, 0), 0);
  auto buffer = std::make_unique<engine::ImagePixels>();
  readings::FillAnalysisImageBuffer(4, holders, *buffer);
  // The factor 10 written above makes the scale 10 / 10 = 1. The first cell has the value 100 + 64
  // + 96 = 260 and so the level 100 * 2.6^0.714, cut to 197; a mirrored copy would start from 771
  // instead.
  const auto level = [](int v) { return static_cast<int>(100 * std::pow(v * (10.0 / 10.0) / 100, 0.714)); };
  EXPECT_EQ(buffer->at(0, 0)[0], level(100 + 64 + 2 * 48));
  EXPECT_EQ(buffer->at(0, 0)[2], level(100 + 64 + 2 * 48));
  EXPECT_EQ(buffer->at(511, 383)[1], level(100 + 575 + 2 * 431));

  // The Vexa window has no MTE kind.
  auto untouched = std::make_unique<engine::ImagePixels>();
  untouched->at(5, 5)[0] = -5;
  readings::FillAnalysisImageBuffer(4, holders, *untouched, false);
  EXPECT_EQ(untouched->at(5, 5)[0], -5);

  // A zero scale factor would divide by zero: those cells read 0.
  const float zero = 0.0f;
  // Only the factor in memory is changed; the next fill sees it without the file being read again.
  std::memcpy(core::MteImageStoreBuffer + 640 * 480 * 2, &zero, 4);
  readings::FillAnalysisImageBuffer(4, holders, *buffer);
  // The buffer is reused and this cell held 197, so the 0 is really written and not left over.
  EXPECT_EQ(buffer->at(0, 0)[0], 0);
}

}  // namespace
}  // namespace gui::measurement
