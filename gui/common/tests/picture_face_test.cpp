// The picture face: its click table (bounds, order, guards) and the picture drawn in place.

#include "gui/common/picture_face.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "gui/common/tests/click_table.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui {
namespace {

namespace gfx = platform::gfx;

bool g_open = false;
bool Open() { return g_open; }

// Area 2 lies inside area 1's right part, so only its part outside area 1 can reach it; area 3
// is guarded, area 4 lies under it and takes over when the guard refuses; area 6 is area 5's
// place, which it has only while area 5's guard refuses.
constexpr ClickArea kAreas[] = {
    {{10, 10, 50, 30}, 1},   {{40, 20, 80, 40}, 2},         {{100, 10, 120, 20}, 3, Open},
    {{100, 10, 130, 25}, 4}, {{150, 10, 170, 20}, 5, Open}, {{150, 10, 170, 20}, 6},
};

TEST(PictureFaceClicks, FirstAreaWhoseGuardLetsItWins) {
  struct Case {
    int x, y;
    bool open;
    int action;
  };
  const Case cases[] = {
      {10, 10, false, 1}, {50, 30, false, 1},  // corners belong to the area
      {9, 10, false, 0},  {51, 30, false, 2},  // one pixel beyond: outside, or the next area
      {45, 25, false, 1},                      // both hold it: the first wins
      {80, 40, false, 2}, {81, 40, false, 0},  {80, 41, false, 0},
      {110, 15, true, 3}, {110, 15, false, 4},  // the guard refuses: the area below acts
      {125, 15, true, 4}, {0, 0, true, 0},     {200, 200, false, 0},
  };
  for (const Case& k : cases) {
    g_open = k.open;
    EXPECT_EQ(HitArea(kAreas, {k.x, k.y}), k.action) << k.x << "," << k.y << (k.open ? " open" : " shut");
  }
  EXPECT_EQ(HitArea(kAreas, {0, 0}, -1), -1) << "the caller's answer for no area";
  EXPECT_EQ(HitArea({}, {10, 10}), 0);
}

// A command is pressed where its first row acting now is the first to hold the point; a row
// whose guard refuses offers nothing, and a command that no row offers presses nothing.
TEST(PictureFaceClicks, ACommandIsPressedWhereItsRowActs) {
  struct Page {
    std::vector<platform::ui::Point> released;
    void OnLButtonUp(unsigned, platform::ui::Point p) { released.push_back(p); }
  } page;
  for (const bool open : {true, false}) {
    g_open = open;
    for (const int id : {1, 2, 3, 4, 6}) {
      const auto p = testing::PointOfCommand(kAreas, id);
      if (id == 3 && !open) {
        EXPECT_FALSE(p) << "a guard that refuses offers no point";
        continue;
      }
      if (id == 6 && open) {
        EXPECT_FALSE(p) << "the guarded row before it takes the whole place";
        continue;
      }
      ASSERT_TRUE(p) << id;
      EXPECT_EQ(HitArea(kAreas, *p), id) << id << (open ? " open" : " shut");
    }
  }
  g_open = true;
  ASSERT_TRUE(testing::ClickCommand(page, kAreas, 2));
  ASSERT_EQ(page.released.size(), 1u);
  EXPECT_FALSE(kAreas[0].rect.Contains(page.released[0])) << "area 1 would take it";
  EXPECT_NONFATAL_FAILURE(testing::ClickCommand(page, kAreas, 9), "command 9");
  EXPECT_EQ(page.released.size(), 1u);
}

// A drawn face's label wider than its button is set smaller: it keeps clear of the button's
// edges, and a label that fits is drawn as it is.
TEST(DrawnFace, LabelsStayInsideTheirButtons) {
  const gfx::Color fill = gfx::RGB(70, 96, 130);
  const DrawnButton buttons[] = {{{32, 20, 148, 53}, "Measure Target", fill},
                                 {{200, 20, 316, 53}, "Sent to Dunmark", fill},
                                 {{400, 20, 520, 53}, "Exit", fill}};
  const gfx::Image face = DrawnFace(600, 80, "", buttons);
  for (const DrawnButton& b : buttons) {
    int inked = 0;
    for (int y = b.rect.top + 2; y <= b.rect.bottom - 2; ++y) {
      for (int x : {b.rect.left + 1, b.rect.left + 2, b.rect.right - 2, b.rect.right - 1})
        EXPECT_EQ(face.GetPixel(x, y), fill) << b.label << " touches its edge at " << x << "," << y;
      for (int x = b.rect.left + 3; x < b.rect.right - 2; ++x) inked += face.GetPixel(x, y) != fill;
    }
    EXPECT_GT(inked, 40) << b.label << " is drawn";
  }
}

class PictureFaceTest : public testing::DriveRootTest {};

TEST_F(PictureFaceTest, PictureIsDrawnAtTheOriginAndStripsInPlace) {
  gfx::Image picture = gfx::Image::Create(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) picture.SetPixel(x, y, gfx::RGB(10 * x, 20 * y, 200));
  std::filesystem::create_directories(root_ / "C");
  ASSERT_TRUE(picture.Save(platform::fs::HostPath("C:\\face.bmp")));

  PictureFace face;
  face.Load("C:\\face.bmp");
  ASSERT_FALSE(face.image().IsNull());

  gfx::Image client = gfx::Image::Create(20, 20);
  {
    gfx::Canvas dc(client);
    dc.FillSolidRect(gfx::Rect{0, 0, 20, 20}, gfx::RGB(0, 0, 0));
    face.Draw(dc);
    dc.Flush();
  }
  EXPECT_EQ(client.GetPixel(0, 0), gfx::RGB(0, 0, 200));
  EXPECT_EQ(client.GetPixel(7, 5), gfx::RGB(70, 100, 200));
  EXPECT_EQ(client.GetPixel(8, 5), gfx::RGB(0, 0, 0)) << "nothing beyond the picture";

  {
    gfx::Canvas dc(client);
    dc.FillSolidRect(gfx::Rect{0, 0, 20, 20}, gfx::RGB(0, 0, 0));
    face.DrawStrip(dc, 2, 1, 3, 2);
    dc.Flush();
  }
  EXPECT_EQ(client.GetPixel(2, 1), gfx::RGB(20, 20, 200));
  EXPECT_EQ(client.GetPixel(4, 2), gfx::RGB(40, 40, 200));
  EXPECT_EQ(client.GetPixel(5, 2), gfx::RGB(0, 0, 0));
  EXPECT_EQ(client.GetPixel(1, 1), gfx::RGB(0, 0, 0));

  // A picture that is not there draws nothing and replaces the one before.
  face.Load("C:\\missing.bmp");
  EXPECT_TRUE(face.image().IsNull());
  gfx::Canvas dc(client);
  dc.FillSolidRect(gfx::Rect{0, 0, 20, 20}, gfx::RGB(0, 0, 0));
  face.Draw(dc);
  dc.Flush();
  EXPECT_EQ(client.GetPixel(0, 0), gfx::RGB(0, 0, 0));
}

}  // namespace
}  // namespace gui
