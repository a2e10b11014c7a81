// The base-paint price panel on the recording canvas, and a picture.

#include "gui/graphs/touch_dev_price_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/data/tables/colorant_tables.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::graphs {
namespace {

namespace gfx = platform::gfx;

// The colour tables are globals, so the fixture fills them before each test and builds the list
// from them. Entries 0 to 14 go into row 0 and 15 to 20 into row 2 at the same column numbers,
// which leaves row 1 and the first 15 columns of row 2 nameless.
class PriceListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    for (int i = 0; i < 21; ++i) {
      std::snprintf(core::ColorantName[i < 15 ? 0 : 2][i], 64, "%s %02d", i < 15 ? "WHITE" : "PEARL", i);
      // Prices rise by 1 from 10.25, so a price identifies its entry: entry 20 costs 30.25 and is
      // printed as 30.2.
      core::ColorantCost[i < 15 ? 0 : 2][i] = 10.25f + static_cast<float>(i);
    }
    list = core::BuildPriceList();
  }
  // Blank the names again so that later tests in the same program don't find these colours. The
  // costs keep the values set above.
  void TearDown() override { std::memset(core::ColorantName, 0, sizeof core::ColorantName); }
  core::PriceList list;
};

TEST_F(PriceListTest, RowsHighlightAndPages) {
  auto dc = gfx::Canvas::Recording({1280, 768});
  // Entry 20 is the 21st and last, and it stands in the first row of page 1, so a page holds 20
  // rows and pages count from 0.
  PaintPriceList(*dc, {}, {.list = &list, .page = 1, .selected = 20});
  const auto calls = dc->Calls();
  auto has = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) != calls.end(); };
  // The name padded to 27 characters, four blanks, the price in six.
  const std::string pearl = "● PEARL 20" + std::string(19, ' ') + "    " + "  30.2/Kg";
  EXPECT_TRUE(has("TextOut(867,83,\"" + pearl + "\")"));
  // The row after the last entry is still drawn, with its bullet and unit but a blank name and
  // price.
  EXPECT_TRUE(has("TextOut(867,105,\"●                                      /Kg\")"));
  EXPECT_TRUE(has("SetTextColor(RGB(230,200,30))"));
  EXPECT_TRUE(has("TextOut(1027,528,\" 2/ 2\")"));
  // Japanese prices without decimals; layout 1 without highlight and unit.
  EXPECT_EQ(PriceRowText(&list.entries[0], 5), "● WHITE 00" + std::string(19, ' ') + "    " + "    10/Kg");
  dc = gfx::Canvas::Recording({1280, 768});
  PaintPriceList(*dc, {}, {.list = &list, .selected = 0, .layoutVersion = 1});
  const auto flat = dc->Calls();
  // Entry 0 is passed as selected, so the zero count comes from the layout and not from a missing
  // selection.
  EXPECT_EQ(std::count(flat.begin(), flat.end(), "SetTextColor(RGB(230,200,30))"), 0);
  EXPECT_EQ(std::count(flat.begin(), flat.end(), "TextOut(957,563,\"/Kg\")"), 0);
}

TEST_F(PriceListTest, Picture) {
  gfx::Image image = gfx::Image::Create(1280, 600);
  {
    gfx::Canvas dc(image);
    dc.FillSolidRect(gfx::Rect{0, 0, 1280, 600}, gfx::RGB(52, 50, 50));
    PaintPriceList(dc, {}, {.list = &list, .selected = 3});
    dc.Flush();
  }
  EXPECT_TRUE(image.Save(platform::testkit::ScreenshotDir() / "touch_price_list.png"));
}

}  // namespace
}  // namespace gui::graphs
