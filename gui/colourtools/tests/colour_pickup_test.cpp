// The colour pick-up over a generated image.

#include "gui/colourtools/colour_pickup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/data/colour_tool_exchange.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::colourtools {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace pickup;

// Drives the pick-up dialog over a small bitmap whose colours encode their own coordinates, so a
// picked colour proves which pixel was hit. PickupExchange carries the image path and starting
// colour in, and the picked colour out on OK. It is a global, so SetUp clears it and writes the
// bitmap anew before each test. A test that wants an image at opening must call Remember before it
// runs the dialog.
class ColourPickupTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::PickupExchange = core::PickupExchangeRecord{};
    // Pixel (c, r) holds RGB(2c, r, 7): every pixel tells where it was taken.
    std::filesystem::create_directories(platform::fs::HostPath("c:\\"));
    // Width and height differ, so swapped axes would show, and the largest red, 2 * 99 = 198,
    // still fits a byte.
    gfx::Image image = gfx::Image::Create(100, 80);
    for (int r = 0; r < 80; ++r)
      for (int c = 0; c < 100; ++c) image.SetPixel(c, r, gfx::RGB(2 * c, r, 7));
    ASSERT_TRUE(image.Save(platform::fs::HostPath("c:\\pick.bmp")));
  }
  static void Remember(const std::string& path) { platform::text::CopyToField(path, core::PickupExchange.path); }
  static std::vector<int> Picked(const ColorPickup& d) { return {d.picked()[0], d.picked()[1], d.picked()[2]}; }
};

TEST_F(ColourPickupTest, AClickTakesThePixelUnderItAtTheZoomShown) {
  Remember("c:\\pick.bmp");
  // Only red is set; green and blue are still zero from SetUp, hence {9, 0, 0} below.
  core::PickupExchange.red = 9;
  ColorPickup dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_TRUE(dlg.image_loaded());
    EXPECT_EQ(Picked(dlg), (std::vector<int>{9, 0, 0}));  // the caller's colour first
    for (int i = 0; i < 4; ++i) d.Click(kZoomIn);
    EXPECT_EQ(kPickupZoomFactors[dlg.zoom_level()], 2.0);
    // The image starts at (2, 7) in the window, so at zoom 2.0 this is column (102 - 2) / 2 = 50
    // and row (107 - 7) / 2 = 50.
    d.LeftClickAt({102, 107});
    EXPECT_EQ(Picked(dlg), (std::vector<int>{100, 50, 7}));  // column 50, row 50
    EXPECT_EQ(d.Pixel(kSwatch, 10, 10), gfx::RGB(100, 50, 7));
    // Beyond the last column or row, and left of the first: nothing is picked.
    for (ui::Point miss : {ui::Point{2 + 200, 20}, ui::Point{20, 7 + 160}, ui::Point{1, 20}, ui::Point{20, 6}}) {
      // At 2.0 the image is 200 by 160 on screen, so x = 202 and y = 167 are the first positions
      // past it, while x = 1 and y = 6 lie just before its origin. A miss must keep the earlier
      // pick, not clear it.
      d.LeftClickAt(miss);
      EXPECT_EQ(Picked(dlg), (std::vector<int>{100, 50, 7})) << miss.x << "," << miss.y;
    }
    d.Click(kZoomOne);
    d.LeftClickAt({2 + 99, 7 + 79});
    EXPECT_EQ(Picked(dlg), (std::vector<int>{198, 79, 7}));  // the last pixel at 1.0
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(core::PickupExchange.red, 198);
  EXPECT_EQ(core::PickupExchange.green, 79);
  EXPECT_EQ(core::PickupExchange.blue, 7);
}

TEST_F(ColourPickupTest, ZoomStaysInsideItsTableAndReturnHandsNothingBack) {
  Remember("c:\\pick.bmp");
  ColorPickup dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // More clicks than the table has levels, so the extra ones must leave the level at its end.
    for (int i = 0; i < 25; ++i) d.Click(kZoomIn);
    EXPECT_EQ(dlg.zoom_level(), kPickupZoomLevels - 1);
    for (int i = 0; i < 25; ++i) d.Click(kZoomOut);
    EXPECT_EQ(dlg.zoom_level(), 0);
    d.Click(kZoomOne);
    d.LeftClickAt({12, 17});
    EXPECT_EQ(Picked(dlg), (std::vector<int>{20, 10, 7}));
    d.Click(kClear);
    EXPECT_EQ(Picked(dlg), (std::vector<int>{0, 0, 0}));
    // Picks again after Clear so that Cancel has a colour to discard; without it the zero checked
    // below would prove nothing.
    d.LeftClickAt({12, 17});
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(core::PickupExchange.red, 0);
}

TEST_F(ColourPickupTest, AFileThatDoesNotLoadStaysRememberedAndIsTriedSilently) {
  testkit::Prompts prompts;
  std::string broken = "c:\\broken.bmp";
  ASSERT_TRUE(platform::fs::WriteFileAtomically(broken, std::string_view("not an image")));
  prompts.AnswerFile(broken);
  {
    ColorPickup dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      // No path was remembered, so the dialog opens without an image and paints plain grey.
      EXPECT_EQ(d.Pixel(kImage, 20, 20), gfx::RGB(110, 110, 110));  // nothing to show yet
      d.Click(kReference);
      EXPECT_FALSE(dlg.image_loaded());
      // With no image loaded, a click inside the picture area must leave the colour at zero.
      d.LeftClickAt({20, 20});
      EXPECT_EQ(Picked(dlg), (std::vector<int>{0, 0, 0}));
      d.Click(ui::IDCANCEL);
    });
  }
  ASSERT_EQ(prompts.Count(), 1u);
  // rfind with position 0 tests for a prefix only, leaving the rest of the message open.
  EXPECT_EQ(prompts.Texts()[0].rfind("Load image failed:\n", 0), 0u);
  // The path is kept although the load failed and the dialog was cancelled, unlike the colour,
  // which only OK hands back.
  EXPECT_EQ(platform::text::FromField(core::PickupExchange.path), broken);
  // Cleared so that the final count covers the second opening alone, which tries the same broken
  // path without a message.
  prompts.Clear();
  ColorPickup again;
  testkit::RunModal(again, [&](testkit::Driver& d) {
    EXPECT_FALSE(again.image_loaded());
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(ColourPickupTest, TheFileTypeChosenLastIsShownFirstUntilThePickUpCloses) {
  testkit::Prompts prompts;
  auto& scripted = prompts.Scripted();
  scripted.QueueFile("c:\\pick.bmp", 3);  // the user switches to PNG
  scripted.QueueFile(std::nullopt, 1);    // cancelled: the choice does not count
  scripted.QueueFile("c:\\pick.bmp");
  // Collects the type each file prompt was opened with, in order; the type the user then switches
  // to shows up only in the next request.
  auto shown_first = [&] {
    std::vector<int> v;
    for (const auto& r : scripted.Records())
      if (r.kind == platform::prompt::ScriptedPrompter::Kind::kFile) v.push_back(r.file.filter_index);
    return v;
  };
  {
    ColorPickup dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      for (int i = 0; i < 3; ++i) d.Click(kReference);
      EXPECT_EQ(dlg.file_type(), 3);
      d.Click(ui::IDCANCEL);
    });
  }
  // The first prompt starts at 0, the second at the 3 just chosen, and the third still at 3
  // because the cancelled switch to 1 was dropped.
  EXPECT_EQ(shown_first(), (std::vector<int>{0, 3, 3}));
  scripted.QueueFile(std::nullopt);
  ColorPickup again;
  testkit::RunModal(again, [&](testkit::Driver& d) {
    d.Click(kReference);
    d.Click(ui::IDCANCEL);
  });
  // The records of the first dialog are still in the list, so only the last entry belongs to this
  // opening.
  EXPECT_EQ(shown_first().back(), 0);  // a new opening starts from the first type
}

TEST_F(ColourPickupTest, Screenshot) {
  Remember("c:\\pick.bmp");
  ColorPickup dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int i = 0; i < 7; ++i) d.Click(kZoomIn);  // 4.0
    // At 4.0 this hits column 60, row 40, so the picture shows a picked colour of RGB(120, 40, 7).
    d.LeftClickAt({2 + 4 * 60, 7 + 4 * 40});
    EXPECT_TRUE(d.Screenshot("colour_pickup.png"));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::colourtools
