// The sample images of both measurement windows: the cells and captions each window's layout
// gives per MeasureType, centre crops of small and large pictures, what is left out, and the
// Vexa window's sample-image view for instrument models whose image pane is painted otherwise
// in the measurement window.

#include "gui/measurement/sample_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/data/records/vexa_primary.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vexa_view_state.h"
#include "gui/measurement/vexa_measure_dialog.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/reader_thread.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::measurement {
namespace {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace testkit = platform::testkit;
using gfx::RGB;

constexpr gfx::Size kPane{1200, 900};

// The drawing calls that place text and pictures, without the raster operation.
std::vector<std::string> Placed(const gfx::Canvas& dc) {
  std::vector<std::string> out;
  for (const std::string& c : dc.Calls()) {
    if (c.rfind("TextOut(", 0) == 0) out.push_back(c);
    if (c.rfind("BitBlt(", 0) == 0) out.push_back(c.substr(0, c.rfind(',')) + ")");
  }
  return out;
}

// Holder k (index 0..4) is (1100 + 20k) x (800 + 20k), so each crop's source origin names it.
struct Holders {
  Holders() {
    for (int k = 0; k < 5; ++k) images[k] = gfx::Image::Create(1100 + 20 * k, 800 + 20 * k);
  }
  gfx::Image images[5];
  std::int32_t states[5] = {1, 1, 1, 1, 1};
};

std::vector<std::string> Paint(const SampleImageLayout& layout, int type, const Holders& h, gfx::Size size = kPane) {
  auto dc = gfx::Canvas::Recording(size);
  DrawSampleImages(*dc, size, layout, type, h.images, h.states, "pictures/sample_M.bmp");
  const std::vector<std::string> calls = dc->Calls();
  EXPECT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(),
            "FillSolidRect(0,0," + std::to_string(size.cx) + "," + std::to_string(size.cy) + ",RGB(0,0,0))");
  return Placed(*dc);
}

TEST(SampleImages, CellsAndCaptionsOfBothWindows) {
  struct Case {
    const char* window;
    const SampleImageLayout* layout;
    int type;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // One 640 x 480 monochrome picture, centred, under its path.
      {"base",
       &kMeasureSampleImages,
       1,
       {"TextOut(280,5,\"pictures/sample_M.bmp\")", "BitBlt(280,210,640,480,image,230,160)"}},
      // 2 x 2 of 320 x 240: sparkle 15, 45 on top, 75 and the monochrome picture below.
      {"base",
       &kMeasureSampleImages,
       3,
       {"TextOut(280,5,\"Reading Data\")", "BitBlt(280,210,320,240,image,400,290)",
        "BitBlt(600,210,320,240,image,410,300)", "BitBlt(280,450,320,240,image,420,310)",
        "BitBlt(600,450,320,240,image,390,280)"}},
      {"base",
       &kMeasureSampleImages,
       4,
       {"TextOut(280,5,\"Reading Data\")", "BitBlt(280,210,320,240,image,400,290)",
        "BitBlt(600,210,320,240,image,410,300)", "BitBlt(280,450,320,240,image,420,310)",
        "BitBlt(600,450,320,240,image,390,280)"}},
      // Three angles of 212 x 480 in a 636-wide block.
      {"base",
       &kMeasureSampleImages,
       6,
       {"TextOut(282,5,\"Reading Data\")", "BitBlt(282,210,212,480,image,444,160)",
        "BitBlt(494,210,212,480,image,474,190)", "BitBlt(706,210,212,480,image,484,200)"}},
      {"base",
       &kMeasureSampleImages,
       5,
       {"TextOut(280,5,\"Reading Data\")", "BitBlt(280,210,320,480,image,390,160)",
        "BitBlt(600,210,320,480,image,420,190)"}},
      // The Vexa window: smaller cells, every block 10 pixels below the centre.
      {"vexa",
       &kVexaSampleImages,
       1,
       {"TextOut(344,5,\"pictures/sample_M.bmp\")", "BitBlt(344,268,512,384,image,294,208)"}},
      {"vexa",
       &kVexaSampleImages,
       3,
       {"TextOut(88,5,\"BYK-MAC Reading Data\")", "BitBlt(88,76,512,384,image,304,218)",
        "BitBlt(600,76,512,384,image,314,228)", "BitBlt(88,460,512,384,image,324,238)",
        "BitBlt(600,460,512,384,image,294,208)"}},
      {"vexa",
       &kVexaSampleImages,
       4,
       {"TextOut(344,5,\"BYK-MAC Reading Data\")", "BitBlt(344,268,256,192,image,432,314)",
        "BitBlt(600,268,256,192,image,442,324)", "BitBlt(344,460,256,192,image,452,334)",
        "BitBlt(600,460,256,192,image,422,304)"}},
      {"vexa",
       &kVexaSampleImages,
       6,
       {"TextOut(342,5,\"Reading Data\")", "BitBlt(342,268,172,384,image,464,208)",
        "BitBlt(514,268,172,384,image,494,238)", "BitBlt(686,268,172,384,image,504,248)"}},
      {"vexa",
       &kVexaSampleImages,
       7,
       {"TextOut(344,5,\"Reading Data\")", "BitBlt(344,268,256,384,image,422,208)",
        "BitBlt(600,268,256,384,image,452,238)"}},
  };
  const Holders holders;
  for (const Case& c : cases)
    EXPECT_EQ(Paint(*c.layout, c.type, holders), c.expected) << c.window << " MeasureType " << c.type;
}

TEST(SampleImages, OnePictureIsCroppedFromItsCentreOrShownWholeByType) {
  Holders small;
  small.images[0] = gfx::Image::Create(200, 100);
  // MeasureType 1 takes the full cell from the picture's centre: only the picture's own
  // pixels are copied, the rest of the cell stays black.
  EXPECT_EQ(Paint(kMeasureSampleImages, 1, small), (std::vector<std::string>{"TextOut(280,5,\"pictures/sample_M.bmp\")",
                                                                             "BitBlt(500,400,200,100,image,0,0)"}));
  // MeasureType 2 shows it whole, centred, with the caption over the picture.
  EXPECT_EQ(Paint(kMeasureSampleImages, 2, small), (std::vector<std::string>{"TextOut(500,5,\"pictures/sample_M.bmp\")",
                                                                             "BitBlt(500,400,200,100,image,0,0)"}));
  EXPECT_EQ(Paint(kVexaSampleImages, 2, small), (std::vector<std::string>{"TextOut(500,5,\"pictures/sample_M.bmp\")",
                                                                          "BitBlt(500,410,200,100,image,0,0)"}));
  // A larger picture under MeasureType 2 is capped at the window's cell.
  const Holders large;
  EXPECT_EQ(Paint(kMeasureSampleImages, 2, large), (std::vector<std::string>{"TextOut(280,5,\"pictures/sample_M.bmp\")",
                                                                             "BitBlt(280,210,640,480,image,230,160)"}));
  EXPECT_EQ(Paint(kVexaSampleImages, 2, large), (std::vector<std::string>{"TextOut(344,5,\"pictures/sample_M.bmp\")",
                                                                          "BitBlt(344,268,512,384,image,294,208)"}));
  // A picture wider than the cell but lower: cropped across, whole and centred down.
  Holders wide;
  wide.images[0] = gfx::Image::Create(1000, 300);
  EXPECT_EQ(Paint(kVexaSampleImages, 1, wide)[1], "BitBlt(344,310,512,300,image,244,0)");
}

TEST(SampleImages, HoldersNotShownAreLeftOut) {
  for (const auto* layout : {&kMeasureSampleImages, &kVexaSampleImages}) {
    // Without its one picture MeasureType 1 and 2 show neither picture nor caption.
    for (int type : {1, 2}) {
      for (std::int32_t state : {0, -1}) {
        Holders h;
        h.states[0] = state;
        EXPECT_TRUE(Paint(*layout, type, h).empty()) << type << " state " << state;
      }
      Holders no_picture;
      no_picture.images[0].Destroy();
      EXPECT_TRUE(Paint(*layout, type, no_picture).empty()) << type;
    }
    // A cleared holder 1 under MeasureType 3: the caption and the three sparkle pictures stay.
    Holders cleared;
    cleared.states[0] = -1;
    const std::vector<std::string> placed = Paint(*layout, 3, cleared);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0].rfind("TextOut(", 0), 0u);
    // MeasureType 0 and unknown types: a black pane only.
    const Holders all;
    for (int type : {0, 9, -1}) EXPECT_TRUE(Paint(*layout, type, all).empty()) << type;
  }
}

TEST(SampleImages, CaptionIsYellowGothicOnBlack) {
  const Holders h;
  auto dc = gfx::Canvas::Recording(kPane);
  DrawSampleImages(*dc, kPane, kVexaSampleImages, 5, h.images, h.states, "");
  const std::vector<std::string> calls = dc->Calls();
  const auto at = [&](const std::string& call) {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == call) return static_cast<int>(i);
    return -1;
  };
  const int text = at("TextOut(344,5,\"Reading Data\")");
  ASSERT_GE(text, 0);
  EXPECT_GE(at("SetTextColor(RGB(255,255,0))"), 0);
  EXPECT_LT(at("SetTextColor(RGB(255,255,0))"), text);
  EXPECT_LT(at("SetBkColor(RGB(0,0,0))"), text);
  EXPECT_GE(at("SetBkColor(RGB(0,0,0))"), 0);
  EXPECT_GE(at("SelectFont(14,0,0,0,400,0,0,0,128,\"MS Gothic\")"), 0);
}

// The Vexa window's sample-image view.
class VexaSampleImageView : public ::testing::Test {
 protected:
  void SetUp() override {
    core::VexaView = 5;
    core::VexaZoomLevel = 0;
    core::SettingsBlock.InstrumentPortSetting = 0;
    saved_type_ = core::MeasureConditions.MeasureType;
  }
  void TearDown() override {
    instruments::StopInstrumentReaderThread();
    instruments::CloseInstrumentPort();
    core::ClearMeasurementResult();
    core::MeasureConditions.MeasureType = saved_type_;
    std::memset(core::SampleImageState, 0, sizeof core::SampleImageState);
    std::memset(core::VexaPrimaryRecord, 0, sizeof core::VexaPrimaryRecord);
    SetModel(0);
  }
  static void SetModel(int m) {
    core::CurrentInstrumentModel = m;
    instruments::LoadInstrumentGeometry();
  }
  static gfx::Image Solid(gfx::Color c) {
    gfx::Image image = gfx::Image::Create(600, 600);
    image.Fill(c);
    return image;
  }
  int saved_type_ = 0;
  testkit::Prompts prompts;
};

TEST_F(VexaSampleImageView, DrawsTheSampleImagesWhateverTheInstrumentModel) {
  const gfx::Color colours[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
  // Models 41 and 43 paint the measurement window's image pane with their own views; 0 is a
  // model with the sample images there too.
  for (int model : {41, 43, 0}) {
    SetModel(model);
    core::MeasureConditions.MeasureType = 4;
    CZQMeasureDlgMarrett dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      for (int k = 0; k < 4; ++k) {
        dlg.Holder(k) = Solid(colours[k]);
        core::SampleImageState[k] = 2;
      }
      d.Click(kVexaViewSpImg);
      ASSERT_EQ(core::VexaView, 5);
      // 256 x 192 cells in a 512 x 384 block 10 pixels below the centre: sparkle 15 and 45 on
      // top, 75 and the colour picture below.
      const ui::Rect pane = d.Control(kMeasureImagePane).GetClientRect();
      const int x0 = (pane.Width() - 512) / 2, y0 = (pane.Height() - 384) / 2 + 10;
      const auto at = [&](int x, int y) { return d.Pixel(kMeasureImagePane, x0 + x, y0 + y); };
      EXPECT_EQ(at(128, 96), colours[1]) << model;
      EXPECT_EQ(at(384, 96), colours[2]) << model;
      EXPECT_EQ(at(128, 288), colours[3]) << model;
      EXPECT_EQ(at(384, 288), colours[0]) << model;
      EXPECT_EQ(at(384, 0), colours[2]) << model;
      EXPECT_EQ(at(384, -1), RGB(0, 0, 0)) << model;
      EXPECT_EQ(at(384, 383), colours[0]) << model;
      EXPECT_EQ(at(384, 384), RGB(0, 0, 0)) << model;
      if (model == 41) {
        EXPECT_TRUE(d.Screenshot("vexa_sample_images_model41.png"));
      }
      d.Click(ui::IDCANCEL);
    });
  }
}

TEST_F(VexaSampleImageView, ClearingTheImageRepaintsTheViewShown) {
  SetModel(0);
  core::MeasureConditions.MeasureType = 3;
  CZQMeasureDlgMarrett dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int k = 0; k < 4; ++k) {
      dlg.Holder(k) = Solid(RGB(200, 0, 0));
      core::SampleImageState[k] = 2;
    }
    // The frequency view is shown: clearing the image data repaints it, not the sample images.
    d.Click(kVexaViewFreq);
    const ui::Rect pane = d.Control(kMeasureImagePane).GetClientRect();
    const auto grid = [&] {
      std::vector<gfx::Color> pixels;
      for (int x = 1; x < pane.Width() - 1; x += 23)
        for (int y = 1; y < pane.Height() - 1; y += 23) pixels.push_back(d.Pixel(kMeasureImagePane, x, y));
      return pixels;
    };
    const std::vector<gfx::Color> before = grid();
    prompts.Answer(platform::prompt::IDYES);
    d.Click(kMeasureClearImage);
    EXPECT_EQ(core::SampleImageState[0], -1);
    EXPECT_EQ(core::SampleImageState[1], 2);
    EXPECT_EQ(grid(), before);
    // What the measurement window's handlers call to repaint its image pane repaints the view
    // shown here, not the sample images.
    dlg.DrawImagePanel();
    EXPECT_EQ(grid(), before);
    // Back on the sample images the sparkle pictures are still drawn, the cleared one is not
    // (512 x 384 cells in a 1024 x 768 block).
    d.Click(kVexaViewSpImg);
    const int xm = (pane.Width() - 1024) / 2 + 512, ym = (pane.Height() - 768) / 2 + 10 + 384;
    EXPECT_EQ(d.Pixel(kMeasureImagePane, xm - 2, ym - 2), RGB(200, 0, 0));
    EXPECT_EQ(d.Pixel(kMeasureImagePane, xm + 2, ym - 2), RGB(200, 0, 0));
    EXPECT_EQ(d.Pixel(kMeasureImagePane, xm - 2, ym + 2), RGB(200, 0, 0));
    EXPECT_EQ(d.Pixel(kMeasureImagePane, xm + 2, ym + 2), RGB(0, 0, 0));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::measurement
