/*
 * Draws small scenes through Canvas and reads the pixels back, fixing which pixels fills, lines,
 * shapes, clips, mappings and blits may touch. The usual path is a blank picture, a canvas bound
 * to it, a few calls, and then a count, a set of positions or single pixels compared with values
 * worked out by hand. Many tests lean on the state of a new canvas: a black pen and one unit to a
 * pixel. Mapping, saved state and call lists are mostly checked on recording canvases, which need
 * no picture. The last test sends one scene through both the image backend and a QPainter and
 * compares the results.
 */
#include "platform/gfx/canvas.h"

#include <gtest/gtest.h>

#include <QPicture>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/gfx/qt_backend.h"

namespace platform::gfx {
namespace {

constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kRed = RGB(255, 0, 0);

Image Blank(int w, int h, Color c = kWhite) {
  Image img = Image::Create(w, h);
  img.Fill(c);
  return img;
}

// Counts over the whole picture, so a stray pixel far from the expected shape changes the result
// as well.
int Count(const Image& img, Color c) {
  int n = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) n += img.GetPixel(x, y) == c;
  return n;
}

// The pixels of colour c, as (x, y) pairs.
std::set<std::pair<int, int>> PixelsOf(const Image& img, Color c) {
  // A set drops the drawing order, and comparing two sets finds missing pixels and surplus ones
  // alike.
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (img.GetPixel(x, y) == c) out.insert({x, y});
  return out;
}

TEST(CanvasFill, FillRectPaintsExactlyItsAreaWithoutRightAndBottomEdges) {
  struct Case {
    Rect r;
    int pixels;
  };
  // Areas are cut to the 20 by 20 picture: {-5,-5,2,3} leaves columns 0..1 and rows 0..2, which is
  // 6 pixels, and {18,0,30,2} leaves 2 by 2. Equal left and right edges paint nothing.
  const Case cases[] = {
      {{0, 0, 10, 10}, 100}, {{3, 4, 4, 5}, 1}, {{5, 5, 5, 9}, 0}, {{-5, -5, 2, 3}, 6}, {{18, 0, 30, 2}, 4}};
  for (const Case& c : cases) {
    Image img = Blank(20, 20);
    {
      // The block ends the canvas before the pixels are counted, while the checks further down
      // read the picture with its canvas still alive; the result has to be there in both cases.
      Canvas dc(img);
      dc.FillRect(c.r, Brush::Solid(kRed));
    }
    EXPECT_EQ(Count(img, kRed), c.pixels) << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
  }
  Image img = Blank(20, 20);
  Canvas dc(img);
  dc.FillRect({0, 0, 10, 10}, Brush::Solid(kRed));
  EXPECT_EQ(img.GetPixel(9, 9), kRed);
  EXPECT_EQ(img.GetPixel(10, 9), kWhite);
  EXPECT_EQ(img.GetPixel(9, 10), kWhite);
}

TEST(CanvasFill, FillSolidRectLeavesItsColourAsTheBackground) {
  Image img = Blank(10, 10);
  Canvas dc(img);
  // Takes a position and a size, unlike FillRect, which takes edges: 3 wide and 2 high gives the 6
  // pixels.
  dc.FillSolidRect(1, 1, 3, 2, RGB(80, 80, 10));
  EXPECT_EQ(Count(img, RGB(80, 80, 10)), 6);
  EXPECT_EQ(dc.GetBkColor(), RGB(80, 80, 10));
}

TEST(CanvasFill, Draw3dRectPaintsTwoColouredFrame) {
  Image img = Blank(10, 10);
  Canvas dc(img);
  // Position and size again: the frame covers columns 1..5 and rows 1..4. Red gets 4 pixels on top
  // and 2 more on the left, black gets 4 on the right and 4 at the bottom, 14 together.
  dc.Draw3dRect(1, 1, 5, 4, kRed, kBlack);
  EXPECT_EQ(img.GetPixel(1, 1), kRed);
  EXPECT_EQ(img.GetPixel(4, 1), kRed);
  EXPECT_EQ(img.GetPixel(5, 1), kBlack);  // top-right corner belongs to the right edge
  EXPECT_EQ(img.GetPixel(1, 4), kBlack);  // bottom-left corner belongs to the bottom edge
  EXPECT_EQ(img.GetPixel(5, 4), kBlack);
  EXPECT_EQ(img.GetPixel(3, 2), kWhite);
  EXPECT_EQ(img.GetPixel(6, 1), kWhite);
  EXPECT_EQ(Count(img, kRed) + Count(img, kBlack), 14);
}

TEST(CanvasLines, LineLeavesOutItsLastPixel) {
  struct Case {
    Point from, to;
    std::vector<std::pair<int, int>> pixels;
  };
  // Direction matters: 2 to 7 sets columns 2..6, while 7 to 2 sets 7..3. In the sloped case y is x
  // / 3 rounded, giving 0, 0, 1, 1, 1, 2, and a line of no length sets nothing.
  const Case cases[] = {
      {{2, 5}, {7, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
      {{7, 5}, {2, 5}, {{7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {{4, 1}, {4, 5}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
      {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{6, 0}, {2, 4}, {{6, 0}, {5, 1}, {4, 2}, {3, 3}}},
      {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      {{3, 3}, {3, 3}, {}},
  };
  for (const Case& c : cases) {
    Image img = Blank(10, 10);
    Canvas dc(img);
    dc.MoveTo(c.from);
    dc.LineTo(c.to);
    const std::set<std::pair<int, int>> expected(c.pixels.begin(), c.pixels.end());
    EXPECT_EQ(PixelsOf(img, kBlack), expected)
        << "(" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y << ")";
    // The position becomes the end point although its pixel was not drawn, so the next LineTo
    // starts there and draws it once.
    EXPECT_EQ(dc.GetCurrentPosition(), c.to);
  }
}

TEST(CanvasLines, FarAwayEndsAreClippedWithoutWalkingTheWholeLine) {
  Image img = Blank(10, 10);
  Canvas dc(img);
  // The ends are 200 million pixels apart, so the product of two such distances no longer fits 32
  // bits. Both ends lie outside, hence all ten columns are set and no last pixel is missing.
  dc.MoveTo(-100000000, 5);
  dc.LineTo(100000000, 5);
  EXPECT_EQ(Count(img, kBlack), 10);
  dc.MoveTo(-100000000, -100000000);
  dc.LineTo(100000000, 100000000);
  EXPECT_EQ(img.GetPixel(3, 3), kBlack);
}

TEST(CanvasLines, PolylineAndPolylineTo) {
  Image img = Blank(10, 10);
  Canvas dc(img);
  const Point pts[] = {{1, 1}, {5, 1}, {5, 5}};
  EXPECT_TRUE(dc.Polyline(pts));
  // The joints are drawn once, the very last pixel not at all.
  EXPECT_EQ(PixelsOf(img, kBlack),
            (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}));
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{0, 0}));  // Polyline does not move the position
  dc.MoveTo(0, 8);
  const Point more[] = {{3, 8}};
  // Unlike Polyline it starts at the current position, so a single point is enough: (0,8) to (3,8)
  // sets columns 0..2 and moves the position.
  dc.PolylineTo(more);
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{3, 8}));
  EXPECT_EQ(img.GetPixel(2, 8), kBlack);
  EXPECT_EQ(img.GetPixel(3, 8), kWhite);
}

TEST(CanvasLines, DottedPenFollowsThePatternAndFillsGapsWhenOpaque) {
  for (int mode : {TRANSPARENT, OPAQUE}) {
    Image img = Blank(20, 3);
    Canvas dc(img);
    dc.SetBkMode(mode);
    dc.SetBkColor(kRed);
    dc.SelectPen({PS_DOT, 1, kBlack});
    dc.MoveTo(0, 1);
    dc.LineTo(12, 1);
    const Color gap = mode == OPAQUE ? kRed : kWhite;
    // Three pixels on, three off, counted from the start of the line, so 12 pixels hold two full
    // periods. The mode decides only about the gaps; the end pixel at 12 stays white either way.
    const Color expected[12] = {kBlack, kBlack, kBlack, gap, gap, gap, kBlack, kBlack, kBlack, gap, gap, gap};
    for (int x = 0; x < 12; ++x) EXPECT_EQ(img.GetPixel(x, 1), expected[x]) << "mode " << mode << " x " << x;
    EXPECT_EQ(img.GetPixel(12, 1), kWhite);
  }
}

TEST(CanvasLines, StyledPenWiderThanOneIsSolid) {
  Image img = Blank(20, 8);
  Canvas dc(img);
  dc.SelectPen({PS_DOT, 2, kBlack});
  dc.MoveTo(2, 4);
  dc.LineTo(16, 4);
  // Columns 2 and 15 are left out so that the test does not depend on how the ends of a wide line
  // are shaped.
  for (int x = 3; x < 15; ++x) EXPECT_EQ(img.GetPixel(x, 4), kBlack) << x;
  // The line is 14 pixels long, so a single row could not give more than 24.
  EXPECT_GT(Count(img, kBlack), 24);  // two rows thick
}

TEST(CanvasLines, NullPenDrawsNothing) {
  Image img = Blank(10, 10);
  Canvas dc(img);
  dc.SelectStockObject(NULL_PEN);
  dc.MoveTo(0, 0);
  dc.LineTo(9, 9);
  EXPECT_EQ(Count(img, kBlack), 0);
}

TEST(CanvasShapes, RectangleOutlineLiesInsideRightAndBottomEdges) {
  Image img = Blank(12, 10);
  Canvas dc(img);
  dc.SelectBrush(Brush::Solid(kRed));
  dc.Rectangle(2, 2, 8, 6);
  // The edges 8 and 6 are exclusive, so the outline runs through columns 2 and 7 and rows 2 and 5.
  // The second loop skips the corners, which the first has inserted.
  std::set<std::pair<int, int>> outline;
  for (int x = 2; x <= 7; ++x) outline.insert({x, 2}), outline.insert({x, 5});
  for (int y = 3; y <= 4; ++y) outline.insert({2, y}), outline.insert({7, y});
  EXPECT_EQ(PixelsOf(img, kBlack), outline);
  EXPECT_EQ(Count(img, kRed), 8);  // interior 3..6 x 3..4
}

TEST(CanvasShapes, RectangleWithoutPenFillsOnePixelLess) {
  Image img = Blank(12, 10);
  Canvas dc(img);
  dc.SelectStockObject(NULL_PEN);
  dc.SelectBrush(Brush::Solid(kRed));
  // Without a pen the fill covers columns 2..6 and rows 2..4, 15 pixels. The column and row that
  // the outline would take on the right and bottom stay empty, where FillRect with the same edges
  // would paint 24.
  dc.Rectangle(2, 2, 8, 6);
  EXPECT_EQ(Count(img, kRed), 5 * 3);
  EXPECT_EQ(img.GetPixel(7, 5), kWhite);
}

TEST(CanvasShapes, PolygonFillsInsideAndOutlinesThroughTheVertices) {
  // Filled alone, the square covers 0..9 both ways, 100 pixels. With a pen, four sides of 10
  // pixels run through the vertices and leave 81 inside, so 40 + 81 covers 11 by 11.
  const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  {
    Image img = Blank(12, 12);
    Canvas dc(img);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectBrush(Brush::Solid(kRed));
    dc.Polygon(square);
    EXPECT_EQ(Count(img, kRed), 100);
    EXPECT_EQ(img.GetPixel(10, 5), kWhite);
  }
  {
    Image img = Blank(12, 12);
    Canvas dc(img);
    dc.SelectBrush(Brush::Solid(kRed));
    dc.Polygon(square);
    EXPECT_EQ(Count(img, kBlack), 40);
    EXPECT_EQ(Count(img, kRed), 81);
    EXPECT_EQ(img.GetPixel(10, 10), kBlack);
  }
}

TEST(CanvasShapes, PolygonFillModes) {
  // A pentagram: its centre is outside under ALTERNATE and inside under WINDING.
  const Point star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
  // The outline winds twice around the centre: an even count is outside under ALTERNATE, a count
  // other than zero is inside under WINDING. The tip at (20,6) is enclosed once and is filled in
  // both modes.
  for (int mode : {ALTERNATE, WINDING}) {
    Image img = Blank(41, 40);
    Canvas dc(img);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectBrush(Brush::Solid(kRed));
    dc.SetPolyFillMode(mode);
    dc.Polygon(star);
    EXPECT_EQ(img.GetPixel(20, 20), mode == WINDING ? kRed : kWhite) << mode;
    EXPECT_EQ(img.GetPixel(20, 6), kRed);
  }
}

TEST(CanvasShapes, EllipseStaysInsideItsBox) {
  Image img = Blank(14, 12);
  Canvas dc(img);
  dc.SelectBrush(Brush::Solid(kRed));
  // The right and bottom edges are exclusive, so the outline may reach column 11 and row 8 but not
  // 12 or 9.
  dc.Ellipse(2, 1, 12, 9);
  for (const auto& [x, y] : PixelsOf(img, kBlack)) {
    EXPECT_GE(x, 2);
    EXPECT_LT(x, 12);
    EXPECT_GE(y, 1);
    EXPECT_LT(y, 9);
  }
  EXPECT_EQ(img.GetPixel(7, 5), kRed);
  EXPECT_EQ(img.GetPixel(2, 1), kWhite);  // corners stay outside
  EXPECT_EQ(img.GetPixel(2, 5), kBlack);  // leftmost column is on the outline
  EXPECT_EQ(img.GetPixel(11, 5), kBlack);
}

TEST(CanvasShapes, PieAndArcCoverTheirQuarter) {
  Image img = Blank(22, 22);
  Canvas dc(img);
  dc.SelectBrush(Brush::Solid(kRed));
  // Counter-clockwise from the right (3 o'clock) to the top (12 o'clock): the upper-right quarter.
  dc.Pie(0, 0, 21, 21, 21, 10, 10, 0);
  EXPECT_EQ(img.GetPixel(14, 6), kRed);
  EXPECT_EQ(img.GetPixel(6, 6), kWhite);
  EXPECT_EQ(img.GetPixel(14, 14), kWhite);
  Image arc = Blank(22, 22);
  Canvas adc(arc);
  // The same two points as for the pie, exchanged: the direction stays counter-clockwise, so the
  // other three quarters are drawn.
  adc.Arc(0, 0, 21, 21, 10, 0, 21, 10);  // from the top round the left and bottom to the right
  EXPECT_EQ(arc.GetPixel(0, 10), kBlack);
  EXPECT_EQ(arc.GetPixel(10, 20), kBlack);
  // The area counted, columns 13..21 and rows 0..7, keeps clear of both ends of the arc near
  // (10,0) and (20,10), so a pixel more or less at the ends does not matter.
  int upper_right = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 13; x < 22; ++x) upper_right += arc.GetPixel(x, y) == kBlack;
  EXPECT_EQ(upper_right, 0);
}

TEST(CanvasShapes, HatchedBrushPaintsLinesAndHonoursTheBackgroundMode) {
  int horizontal_transparent = 0;
  for (int mode : {TRANSPARENT, OPAQUE}) {
    // The horizontal hatch must come first, because its count in the transparent pass is what the
    // cross hatch has to exceed.
    for (int hatch : {HS_HORIZONTAL, HS_CROSS}) {
      Image img = Blank(16, 16);
      Canvas dc(img);
      dc.SetBkMode(mode);
      dc.SetBkColor(kRed);
      dc.FillRect({0, 0, 16, 16}, Brush::Hatched(hatch, kBlack));
      const int black = Count(img, kBlack);
      EXPECT_GT(black, 0);
      EXPECT_LT(black, 16 * 16 / 2);
      if (mode == OPAQUE) {
        // OPAQUE leaves no pixel untouched: lines and background together make 16 * 16. In the
        // transparent case the gaps keep the white of the picture instead.
        EXPECT_EQ(black + Count(img, kRed), 256);
      } else {
        EXPECT_EQ(black + Count(img, kWhite), 256);
        if (hatch == HS_HORIZONTAL)
          horizontal_transparent = black;
        else
          EXPECT_GT(black, horizontal_transparent);
      }
    }
  }
}

TEST(CanvasShapes, InvertRectAndPatBlt) {
  Image img = Blank(10, 10);
  Canvas dc(img);
  dc.FillSolidRect(0, 0, 5, 10, RGB(10, 20, 30));
  // Inverting takes each channel from 255, so (10,20,30) becomes (245,235,225) and the five white
  // pixels of row 0 turn black. PatBlt then adds 10 by 5 in rows the inversion did not touch,
  // which gives 55.
  dc.InvertRect({0, 0, 10, 1});
  EXPECT_EQ(img.GetPixel(0, 0), RGB(245, 235, 225));
  EXPECT_EQ(img.GetPixel(9, 0), kBlack);
  dc.PatBlt(0, 5, 10, 5, BLACKNESS);
  EXPECT_EQ(Count(img, kBlack), 5 + 50);
}

TEST(CanvasClip, OriginAndClipLetAControlDrawPastItsEdgesButNotPastTheParent) {
  // A 40x40 parent; a control at (10, 10) of 10x10; its canvas is clipped to the parent's
  // client area (0, 0)-(30, 30) only.
  Image parent = Blank(40, 40);
  // The clip is given in the parent's pixels and is not moved by the origin. The fill would reach
  // from -40 to 110 there and is cut to 30 by 30.
  Canvas dc(parent, {10, 10}, {0, 0, 30, 30});
  dc.FillRect({-50, -50, 100, 100}, Brush::Solid(kRed));
  EXPECT_EQ(Count(parent, kRed), 30 * 30);
  EXPECT_EQ(parent.GetPixel(29, 29), kRed);
  EXPECT_EQ(parent.GetPixel(30, 29), kWhite);

  Image fresh = Blank(40, 40);
  Canvas control(fresh, {10, 10}, {0, 0, 30, 30});
  control.MoveTo(0, 0);
  // The origin puts this line at (10,10) to (40,10) in the parent, so it ends at column 29, the
  // last one inside the clip.
  control.LineTo(30, 0);  // runs past the control's right edge at 10
  EXPECT_EQ(fresh.GetPixel(10, 10), kBlack);
  EXPECT_EQ(fresh.GetPixel(25, 10), kBlack);
  EXPECT_EQ(fresh.GetPixel(29, 10), kBlack);
  EXPECT_EQ(fresh.GetPixel(30, 10), kWhite);
  EXPECT_EQ(control.GetPixel(0, 0), kBlack);
  EXPECT_EQ(control.GetPixel(25, 0), CLR_INVALID);  // target x 35: outside the clip
}

TEST(CanvasClip, IntersectExcludeSelectAndRestore) {
  Image img = Blank(20, 20);
  Canvas dc(img);
  // Saved before the clip is narrowed, so that the restore below brings the unclipped state back.
  const int level = dc.SaveDC();
  EXPECT_EQ(level, 1);
  EXPECT_EQ(dc.IntersectClipRect(5, 5, 15, 15), SIMPLEREGION);
  // Cutting a 2 by 2 hole out of the 10 by 10 clip leaves 96 pixels and a region that is no longer
  // one rectangle, which the return value reports.
  EXPECT_EQ(dc.ExcludeClipRect(8, 8, 10, 10), COMPLEXREGION);
  dc.FillRect({0, 0, 20, 20}, Brush::Solid(kRed));
  EXPECT_EQ(Count(img, kRed), 100 - 4);
  EXPECT_EQ(img.GetPixel(8, 8), kWhite);
  Rect box;
  // The box is the bounding rectangle, so the hole does not shrink it; the return value still
  // tells that the region is complex.
  EXPECT_EQ(dc.GetClipBox(box), COMPLEXREGION);
  EXPECT_EQ(box, (Rect{5, 5, 15, 15}));
  EXPECT_FALSE(dc.PtVisible(9, 9));
  EXPECT_TRUE(dc.PtVisible(5, 5));

  // -1 takes back the most recent save. There was one, so the second attempt below finds nothing
  // to restore and returns false.
  EXPECT_TRUE(dc.RestoreDC(-1));
  dc.FillRect({0, 0, 20, 1}, Brush::Solid(kBlack));
  EXPECT_EQ(Count(img, kBlack), 20);  // the clip is gone again
  EXPECT_FALSE(dc.RestoreDC(-1));

  // Selecting replaces the clip, whereas the intersect and exclude calls change the one in force.
  // The new area is 4 by 2, hence 8 more black pixels.
  EXPECT_EQ(dc.SelectClipRect({0, 18, 4, 20}), SIMPLEREGION);
  dc.FillRect({0, 0, 20, 20}, Brush::Solid(kBlack));
  EXPECT_EQ(Count(img, kBlack), 20 + 8);
  dc.ResetClip();
  EXPECT_TRUE(dc.PtVisible(19, 19));
  EXPECT_EQ(dc.IntersectClipRect(30, 30, 40, 40), NULLREGION);
}

TEST(CanvasClip, ClipRectsFollowTheMappingMode) {
  Image img = Blank(100, 100);
  Canvas dc(img);
  dc.SetMapMode(MM_LOMETRIC);
  // The clip is turned into pixels when it is set: 254 tenths of a millimetre are one inch, 96
  // pixels, and going back to MM_TEXT afterwards does not change it. The bottom is negative
  // because y points up in this mode.
  dc.IntersectClipRect(0, 0, 254, -254);  // one inch square at the top left
  dc.SetMapMode(MM_TEXT);
  dc.FillRect({0, 0, 100, 100}, Brush::Solid(kRed));
  EXPECT_EQ(Count(img, kRed), 96 * 96);
}

TEST(CanvasMapping, ModesMapLogicalToDevicePixels) {
  struct Case {
    const char* name;
    int mode;
    Size win_ext, vp_ext;  // set when both are non-zero
    Point vp_org;
    Point logical, device;
  };
  // For twips a pixel is 1440 / 96 = 15 units, so 22 gives 1.47 and lands on 1, and -23 gives 1.53
  // and lands on 2. The far anisotropic point is 400 * 200 / 400 + 8 = 208 across and 800 * -400 /
  // 800 + 396 = -4 down.
  const Case cases[] = {
      {"text", MM_TEXT, {}, {}, {}, {12, -7}, {12, -7}},
      {"lometric", MM_LOMETRIC, {}, {}, {}, {254, -254}, {96, 96}},
      {"lometric y up", MM_LOMETRIC, {}, {}, {}, {0, 254}, {0, -96}},
      {"himetric", MM_HIMETRIC, {}, {}, {}, {2540, -5080}, {96, 192}},
      {"loenglish", MM_LOENGLISH, {}, {}, {}, {100, -50}, {96, 48}},
      {"hienglish", MM_HIENGLISH, {}, {}, {}, {1000, -1000}, {96, 96}},
      {"twips", MM_TWIPS, {}, {}, {}, {1440, -720}, {96, 48}},
      {"twips rounding", MM_TWIPS, {}, {}, {}, {22, -23}, {1, 2}},
      {"twips with origin", MM_TWIPS, {}, {}, {5, 7}, {0, 0}, {5, 7}},
      {"anisotropic", MM_ANISOTROPIC, {400, 800}, {200, -400}, {8, 396}, {0, 0}, {8, 396}},
      {"anisotropic far", MM_ANISOTROPIC, {400, 800}, {200, -400}, {8, 396}, {400, 800}, {208, -4}},
      // Isotropic: 500/1000 across but 400/1600 down; the across extent shrinks to 250.
      {"isotropic", MM_ISOTROPIC, {1000, 1600}, {500, -400}, {0, 400}, {1000, 1600}, {250, 0}},
      {"isotropic tall", MM_ISOTROPIC, {1000, 1000}, {100, -400}, {0, 0}, {1000, -1000}, {100, 100}},
  };
  for (const Case& c : cases) {
    auto dc = Canvas::Recording({100, 100});
    dc->SetMapMode(c.mode);
    // A zero extent marks a case that leaves the extents alone. The mode has been set before,
    // because the fixed modes ignore new extents.
    if (c.win_ext.cx != 0) {
      dc->SetWindowExt(c.win_ext.cx, c.win_ext.cy);
      dc->SetViewportExt(c.vp_ext.cx, c.vp_ext.cy);
    }
    dc->SetViewportOrg(c.vp_org.x, c.vp_org.y);
    EXPECT_EQ(dc->LPtoDP(c.logical), c.device) << c.name;
    // The round trip starts from the pixel, since many logical points share one: 22 twips map to
    // pixel 1, and nothing there tells 22 from 15.
    EXPECT_EQ(dc->LPtoDP(dc->DPtoLP(c.device)), c.device) << c.name;
  }
}

// Points mapped in a batch land where each maps alone; halves round up, also below zero
// (-2.5 to -2), and coordinates far outside stay within the limit.
TEST(CanvasMapping, BatchMappingAndRoundingOfHalves) {
  auto dc = Canvas::Recording({100, 100});
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowExt(4, 4);
  dc->SetViewportExt(2, -2);
  dc->SetViewportOrg(0, 0);
  EXPECT_EQ(dc->LPtoDP(Point{-5, 5}), (Point{-2, -2}));  // -2.5 both ways
  EXPECT_EQ(dc->LPtoDP(Point{-3, 3}), (Point{-1, -1}));  // -1.5
  EXPECT_EQ(dc->LPtoDP(Point{3, -3}), (Point{2, 2}));    // 1.5
  // Ratios of 11/3 and -5/7 leave fractions on both axes, so a batch that rounds differently
  // shows: x = -40 gives -142.67 and lands on -143, y = -40 gives 37.57 and lands on 38.
  dc->SetWindowExt(3, 7);
  dc->SetViewportExt(11, -5);
  dc->SetViewportOrg(4, 9);
  std::vector<Point> batch;
  for (int x = -40; x <= 40; x += 3)
    for (int y = -40; y <= 40; y += 7) batch.push_back({x, y});
  // Scaled by 11/3 this x passes 7 billion, more than a 32-bit int holds, so it has to be limited
  // to 1 << 28 before it is stored.
  batch.push_back({2000000000, -2000000000});
  std::vector<Point> one_by_one = batch;
  for (Point& p : one_by_one) p = dc->LPtoDP(p);
  // This overload changes the points in place, so the single results are taken from a copy made
  // before.
  dc->LPtoDP(std::span<Point>(batch));
  EXPECT_EQ(batch, one_by_one);
  EXPECT_LE(batch.back().x, 1 << 28);
}

TEST(CanvasMapping, IsotropicKeepsSignsAndReportsTheAdjustedExtent) {
  auto dc = Canvas::Recording();
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(1000, 1600);
  dc->SetViewportExt(500, -400);
  // The scales are 500/1000 and 400/1600; the smaller one, a quarter, is used for both axes. So
  // 500 shrinks to 250, while the minus sign of y and the window extent stay as they were set.
  EXPECT_EQ(dc->GetViewportExt(), (Size{250, -400}));
  EXPECT_EQ(dc->GetWindowExt(), (Size{1000, 1600}));
}

TEST(CanvasMapping, ExtentsAreFixedOutsideTheFreeModes) {
  auto dc = Canvas::Recording();
  dc->SetMapMode(MM_TWIPS);
  const Size before = dc->GetWindowExt();
  dc->SetWindowExt(10, 10);
  EXPECT_EQ(dc->GetWindowExt(), before);
  dc->SetMapMode(MM_ANISOTROPIC);  // keeps the extents it finds
  // The extents carried over from MM_TWIPS still map 1440 units to 96 pixels, with y pointing up.
  EXPECT_EQ(dc->LPtoDP(Point{1440, -1440}), (Point{96, 96}));
  // The setter returns the extent in force before the call. A window extent of zero would be a
  // divisor of zero in the mapping, so neither axis is changed, not even the valid 5.
  EXPECT_EQ(dc->SetWindowExt(0, 5), before);  // zero extents are refused
  EXPECT_EQ(dc->GetWindowExt(), before);
  // An unknown mode returns 0 and leaves the current one selected.
  EXPECT_EQ(dc->SetMapMode(99), 0);
  EXPECT_EQ(dc->GetMapMode(), MM_ANISOTROPIC);
}

TEST(CanvasMapping, ShapesUnderYUpMappingLandOnTheRightPixels) {
  Image img = Blank(100, 100);
  Canvas dc(img);
  dc.SetMapMode(MM_LOMETRIC);
  dc.FillRect({0, 0, 254, -127}, Brush::Solid(kRed));  // 1 inch wide, half an inch down
  EXPECT_EQ(Count(img, kRed), 96 * 48);
  dc.MoveTo(0, -254);
  // The end maps to column 96 and is left out as in MM_TEXT, so 95 is the last black pixel in row
  // 96.
  dc.LineTo(254, -254);
  EXPECT_EQ(img.GetPixel(95, 96), kBlack);
  EXPECT_EQ(img.GetPixel(96, 96), kWhite);
}

TEST(CanvasMapping, PenWidthScalesWithTheMapping) {
  Image img = Blank(60, 60);
  Canvas dc(img);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(10, 10);
  dc.SetViewportExt(40, 40);
  dc.SelectPen({PS_SOLID, 1, kBlack});  // one logical unit: four pixels
  dc.MoveTo(1, 5);
  dc.LineTo(12, 5);
  int rows = 0;
  // Column 25 lies well inside the line, which runs from column 4 to 48, so the count shows the
  // thickness and not the shape of the ends.
  for (int y = 0; y < 60; ++y) rows += img.GetPixel(25, y) == kBlack;
  EXPECT_EQ(rows, 4);
}

TEST(CanvasBlit, CopiesStretchesAndMirrorsFromAMemoryCanvas) {
  Image memory = Blank(4, 2);
  // One mark in the first corner and another in the opposite one are enough to tell a shifted,
  // stretched or mirrored copy from a right one.
  memory.SetPixel(0, 0, kRed);
  memory.SetPixel(3, 1, kBlack);
  Canvas mem(memory);

  Image screen = Blank(20, 10);
  Canvas dc(screen);
  EXPECT_TRUE(dc.BitBlt(1, 1, 4, 2, mem, 0, 0, SRCCOPY));
  EXPECT_EQ(screen.GetPixel(1, 1), kRed);
  EXPECT_EQ(screen.GetPixel(4, 2), kBlack);
  EXPECT_EQ(Count(screen, kRed), 1);

  // Doubling turns each source pixel into a 2 by 2 block: the red one covers columns 10..11 and
  // rows 0..1, and the black one ends at (17,3).
  EXPECT_TRUE(dc.StretchBlt(10, 0, 8, 4, mem, 0, 0, 4, 2, SRCCOPY));
  EXPECT_EQ(screen.GetPixel(10, 0), kRed);
  EXPECT_EQ(screen.GetPixel(11, 1), kRed);
  EXPECT_EQ(screen.GetPixel(12, 0), kWhite);
  EXPECT_EQ(screen.GetPixel(17, 3), kBlack);

  Image mirrored = Blank(4, 2);
  Canvas mdc(mirrored);
  // A negative width runs leftwards from column 3, so source column 0 lands on 3 and column 3 on
  // 0. The source here is the image itself, not a canvas on it.
  EXPECT_TRUE(mdc.StretchBlt(3, 0, -4, 2, memory, 0, 0, 4, 2, SRCCOPY));
  EXPECT_EQ(mirrored.GetPixel(3, 0), kRed);
  EXPECT_EQ(mirrored.GetPixel(0, 1), kBlack);
}

TEST(CanvasBlit, AnUnscaledCopyKeepsToTheClipAndTheSurface) {
  Image memory = Blank(4, 2, kRed);
  memory.SetPixel(3, 1, kBlack);
  Image screen = Blank(20, 10);
  Canvas dc(screen);
  dc.SelectClipRect(Rect{0, 0, 10, 10});
  // Of the target columns 8..11 the clip keeps 8 and 9, which gives 2 by 2 red pixels; the black
  // one would fall on column 11.
  EXPECT_TRUE(dc.BitBlt(8, 4, 4, 2, memory, 0, 0, SRCCOPY));  // half beyond the clip
  EXPECT_EQ(Count(screen, kRed), 4);
  EXPECT_EQ(screen.GetPixel(9, 5), kRed);
  EXPECT_EQ(screen.GetPixel(10, 4), kWhite);
  dc.SelectClipRect(Rect{0, 0, 20, 10});
  // Two columns and one row still lie on the surface, so the red count grows from 4 to 6.
  EXPECT_TRUE(dc.BitBlt(18, 9, 4, 2, memory, 0, 0, SRCCOPY));  // beyond the surface's corner
  EXPECT_EQ(screen.GetPixel(19, 9), kRed);
  EXPECT_EQ(Count(screen, kRed), 6);
}

TEST(CanvasBlit, RasterOperationsCombineSourceAndDestination) {
  struct Case {
    unsigned rop;
    Color expected;
  };
  // The channels differ in their bits so that the operations give different results: for red, F0
  // and 3C give 30 with AND, FC with OR and CC with XOR. DSTINVERT ignores the source, and
  // WHITENESS ignores both colours.
  const Color src = RGB(0xF0, 0x0F, 0x33), dst = RGB(0x3C, 0x3C, 0x0F);
  const Case cases[] = {
      {SRCCOPY, src},
      {SRCAND, RGB(0x30, 0x0C, 0x03)},
      {SRCPAINT, RGB(0xFC, 0x3F, 0x3F)},
      {SRCINVERT, RGB(0xCC, 0x33, 0x3C)},
      {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xCC)},
      {DSTINVERT, RGB(0xC3, 0xC3, 0xF0)},
      {WHITENESS, kWhite},
  };
  Image source = Blank(1, 1, src);
  for (const Case& c : cases) {
    Image target = Blank(1, 1, dst);
    Canvas dc(target);
    EXPECT_TRUE(dc.BitBlt(0, 0, 1, 1, source, 0, 0, c.rop));
    EXPECT_EQ(target.GetPixel(0, 0), c.expected) << std::hex << c.rop;
  }
}

TEST(CanvasState, SelectReturnsThePreviousObjectAndRestoreDCBringsStateBack) {
  auto dc = Canvas::Recording();
  EXPECT_EQ(dc->CurrentPen(), StockPen(BLACK_PEN));
  EXPECT_EQ(dc->CurrentBrush(), StockBrush(WHITE_BRUSH));
  const Pen red{PS_DASH, 1, kRed};
  EXPECT_EQ(dc->SelectPen(red), StockPen(BLACK_PEN));
  const int level = dc->SaveDC();
  dc->SelectPen(StockPen(WHITE_PEN));
  dc->SetTextColor(kRed);
  dc->SetMapMode(MM_TWIPS);
  dc->SaveDC();
  dc->SetBkMode(TRANSPARENT);
  // Going back to the first save also discards the one made after it, so the text colour, mapping
  // and background mode changed since then all return. The red pen was selected before the save
  // and therefore stays.
  EXPECT_TRUE(dc->RestoreDC(level));
  EXPECT_EQ(dc->CurrentPen(), red);
  EXPECT_EQ(dc->GetTextColor(), kBlack);
  EXPECT_EQ(dc->GetMapMode(), MM_TEXT);
  EXPECT_EQ(dc->GetBkMode(), OPAQUE);
  EXPECT_FALSE(dc->RestoreDC(level));  // that save was used up
  dc->SelectStockObject(NULL_BRUSH);
  EXPECT_EQ(dc->CurrentBrush().style, BS_NULL);
}

TEST(CanvasRecording, ListsTheCallsWithTheirArguments) {
  auto dc = Canvas::Recording();
  dc->SelectPen({PS_DOT, 1, RGB(250, 50, 250)});
  dc->MoveTo(40, 0);
  dc->LineTo(40, 1000);
  dc->SetBkColor(RGB(0, 0, 0));
  dc->SetTextColor(RGB(255, 0, 0));
  dc->TextOut(14, 14, "Final \"x\"");
  // The list shows edges, not the size that was passed: 1 + 3 and 2 + 4 give 4 and 6. Quotes
  // inside text are written with a backslash.
  dc->FillSolidRect(1, 2, 3, 4, RGB(1, 2, 3));
  dc->Draw3dRect(0, 0, 5, 5, RGB(1, 1, 1), RGB(2, 2, 2));
  const std::vector<std::string> expected = {
      "SelectPen(PS_DOT,1,RGB(250,50,250))",
      "MoveTo(40,0)",
      "LineTo(40,1000)",
      "SetBkColor(RGB(0,0,0))",
      "SetTextColor(RGB(255,0,0))",
      "TextOut(14,14,\"Final \\\"x\\\"\")",
      "FillSolidRect(1,2,4,6,RGB(1,2,3))",
      "Draw3dRect(0,0,5,5,RGB(1,1,1),RGB(2,2,2))",
  };
  EXPECT_EQ(dc->Calls(), expected);
  dc->ClearCalls();
  dc->SetRecording(false);
  dc->LineTo(0, 0);
  EXPECT_TRUE(dc->Calls().empty());
}

TEST(CanvasRecording, AnImageCanvasCanRecordAndReportsDrawing) {
  Image img = Blank(10, 10);
  Canvas dc(img);
  int draws = 0;
  dc.SetOnDraw([&draws] { ++draws; });
  dc.SetRecording(true);
  dc.SetTextColor(kRed);
  dc.MoveTo(0, 0);
  dc.LineTo(5, 0);
  dc.FillRect({0, 0, 2, 2}, Brush::Solid(kRed));
  // Four calls are listed but two of them draw: setting a colour and moving the position do not
  // run the callback. Recording does not replace drawing, as the black pixel below shows.
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(dc.Calls().size(), 4u);
  EXPECT_EQ(img.GetPixel(3, 0), kBlack);
}

TEST(CanvasDevice, DeviceCapsOfAnImage) {
  Image img = Blank(192, 96);
  Canvas dc(img);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 192);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 96);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
  // 192 pixels at 96 per inch are two inches, 50.8 millimetres, rounded to 51.
  EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 51);
  EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 0);
  EXPECT_FALSE(dc.IsPrinting());
}

TEST(CanvasTargets, CanvasesSharingAnImageAndAnImageGoingAway) {
  Image img = Blank(30, 10);
  Canvas a(img);
  Canvas b(img, {10, 0}, {0, 0, 30, 10});
  // Hatched fills go through the painter, which the two canvases hand to each other.
  a.FillRect({0, 0, 8, 8}, Brush::Hatched(HS_CROSS, kRed));
  // The canvases take turns, a then b then a, so each has to get its own origin and clip back
  // after the other has drawn.
  b.FillRect({0, 0, 8, 8}, Brush::Hatched(HS_CROSS, kBlack));
  a.FillRect({0, 8, 8, 10}, Brush::Hatched(HS_CROSS, kBlack));
  int red_in_a = 0, black_in_b = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      red_in_a += img.GetPixel(x, y) == kRed;
      black_in_b += img.GetPixel(10 + x, y) == kBlack;
    }
  // A single hatch line across the 8 by 8 area sets 8 pixels, so more than 8 means that more than
  // one line was painted. The last fill of a starts at row 8 and does not disturb this count.
  EXPECT_GT(red_in_a, 8);
  EXPECT_EQ(black_in_b, red_in_a);  // the same pattern, aligned to each canvas's own origin

  // Replacing the picture under a canvas rebinds it to the new one.
  img = Blank(8, 8, kBlack);
  a.FillRect({0, 0, 8, 8}, Brush::Hatched(HS_CROSS, kRed));
  EXPECT_GT(Count(img, kRed), 0);
  // The canvas reports the width of the new picture, 8, and no longer the 30 it was created with.
  EXPECT_EQ(a.GetDeviceCaps(HORZRES), 8);

  // Held by pointer so that the picture can be destroyed while its canvas lives on. The first
  // hatched fill puts the painter to use on it before that happens.
  auto orphan = std::make_unique<Image>(Blank(5, 5));
  Canvas c(*orphan);
  c.FillRect({0, 0, 5, 5}, Brush::Hatched(HS_CROSS, kRed));
  orphan.reset();
  c.FillRect({0, 0, 5, 5}, Brush::Hatched(HS_CROSS, kRed));  // does nothing, does not crash
  c.LineTo(4, 4);
  EXPECT_EQ(c.GetPixel(0, 0), CLR_INVALID);
}

// The printer backend draws through a painter alone; over a picture device (no pixels) it must
// put everything where the pixel-exact image backend does, give or take outline pixels.
TEST(CanvasBackends, PainterBackendMatchesTheImageBackend) {
  // Takes the base Canvas so that both backends receive the same calls. The mapping changes last,
  // because it stays in force and would move whatever followed.
  auto scene = [](Canvas& dc) {
    dc.FillRect({0, 0, 120, 80}, Brush::Solid(kBlack));
    dc.SelectPen({PS_SOLID, 1, RGB(0, 255, 255)});
    dc.SelectBrush(Brush::Solid(RGB(0, 0, 200)));
    dc.Rectangle(10, 10, 60, 50);
    dc.Ellipse(70, 10, 110, 50);
    dc.SelectPen({PS_SOLID, 3, RGB(0, 255, 0)});
    dc.MoveTo(10, 60);
    dc.LineTo(110, 70);
    Font f;
    f.face = "Arial";
    f.height = -14;
    dc.SelectFont(f);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.TextOut(15, 20, "Ab");
    dc.SetMapMode(MM_LOMETRIC);
    dc.FillRect({0, -180, 254, -200}, Brush::Solid(kRed));
  };
  // Qt needs its application object before fonts can be used, and the scene draws text.
  EnsureGuiApplication();
  Image direct = Blank(120, 80);
  {
    Canvas dc(direct);
    scene(dc);
  }
  // Stores painter commands instead of pixels. The blocks below matter: the painter must have
  // finished recording before the picture is played, and the canvas, declared after the painter,
  // is destroyed before it.
  QPicture picture;
  {
    QPainter painter(&picture);
    DeviceInfo info;
    // The size is handed over explicitly, matching the 120 by 80 image that the scene is compared
    // with.
    info.width = 120;
    info.height = 80;
    auto dc = MakePainterCanvas(painter, info);
    scene(*dc);
  }
  QImage replay(120, 80, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it is filled before the replay.
  replay.fill(Qt::white);
  {
    QPainter painter(&replay);
    picture.play(&painter);
  }
  const Image replayed = ImageAccess::FromQImage(replay);
  int differ = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) differ += direct.GetPixel(x, y) != replayed.GetPixel(x, y);
  // Up to a fiftieth of the 9600 pixels, fewer than 192, may differ along outlines and text. The
  // single pixels checked below lie at places that must match exactly, so a shape that is missing
  // or displaced is still noticed.
  EXPECT_LT(differ, 120 * 80 / 50);
  EXPECT_EQ(replayed.GetPixel(45, 40), RGB(0, 0, 200));
  EXPECT_EQ(replayed.GetPixel(90, 30), RGB(0, 0, 200));
  EXPECT_EQ(replayed.GetPixel(10, 10), RGB(0, 255, 255));
  EXPECT_EQ(replayed.GetPixel(50, 70), kRed);  // 180..200 tenths of a millimetre down: rows 68..75
}

}  // namespace
}  // namespace platform::gfx
