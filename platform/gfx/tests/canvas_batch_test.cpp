// The batch calls must draw what the runs of single calls they replace draw, pixel for pixel,
// under every mapping, clip, pen and brush the graphs use.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace platform::gfx {
namespace {

constexpr Color kWhite = RGB(255, 255, 255);

// The name is more than a label for failure messages: tests compare it as text to exempt "null
// pen" from a check and to pick the setups for the large coloured batch, so a renamed entry has to
// be renamed there too.
struct DrawSetup {
  const char* name;
  std::function<void(Canvas&)> apply;
};

// Mappings, clips, pens and brushes the batches are checked under.
const std::vector<DrawSetup>& DrawSetups() {
  // Built on the first call and kept, so the returned reference stays valid. The entry that
  // changes nothing has to stay first, because tests take DrawSetups()[0] as the plain setup and
  // draw nothing with it to get a blank picture to compare with.
  static const std::vector<DrawSetup> setups = {
      {"plain thin pen", [](Canvas&) {}},
      {"y up, scaled, offset",
       [](Canvas& dc) {
         // The mode is set before the extents, which are refused while a fixed mapping is in
         // force. Here x is halved and moved by 20, y is halved, flipped and moved by 90, so
         // (10,90) lands on (25,45).
         dc.SetMapMode(MM_ANISOTROPIC);
         dc.SetWindowExt(300, 200);
         dc.SetViewportExt(150, -100);
         dc.SetViewportOrg(20, 90);
       }},
      {"clipped to one rectangle", [](Canvas& dc) { dc.IntersectClipRect(7, 9, 101, 77); }},
      {"clipped to two rectangles",
       [](Canvas& dc) {
         // The hole lies inside the first rectangle, so a line crossing it has to stop and resume
         // with its slope unchanged.
         dc.IntersectClipRect(5, 5, 100, 80);
         dc.ExcludeClipRect(30, 20, 60, 50);
       }},
      {"dotted opaque pen",
       [](Canvas& dc) {
         // Width 1 keeps the dots, since a wider styled pen draws solid. With OPAQUE the gaps are
         // painted too, so a batch that starts the pattern at another pixel differs in two
         // colours.
         dc.SelectPen(Pen{PS_DOT, 1, RGB(200, 0, 0)});
         dc.SetBkMode(OPAQUE);
         dc.SetBkColor(RGB(0, 0, 200));
       }},
      {"wide pen",
       [](Canvas& dc) {
         dc.SelectPen(Pen{PS_SOLID, 3, RGB(0, 120, 0)});
       }},
      {"null pen",
       [](Canvas& dc) {
         dc.SelectPen(Pen{PS_NULL, 0, 0});
       }},
      {"null brush", [](Canvas& dc) { dc.SelectBrush(Brush::Null()); }},
      {"hatched brush", [](Canvas& dc) { dc.SelectBrush(Brush::Hatched(HS_CROSS, RGB(0, 0, 0))); }},
  };
  return setups;
}

// Draws with `draw` after `setup` on a fresh white picture.
Image Draw(const DrawSetup& setup, const std::function<void(Canvas&)>& draw) {
  // The size matters to the callers: the segments and boxes below are chosen to cross the edges of
  // 120 by 100 pixels.
  Image img = Image::Create(120, 100);
  img.Fill(kWhite);
  Canvas dc(img);
  dc.SelectPen(Pen{PS_SOLID, 0, RGB(10, 20, 30)});
  dc.SelectBrush(Brush::Solid(RGB(250, 200, 0)));
  // Runs after the default pen and brush are selected, so a setup can replace either one and the
  // others still get a known pair.
  setup.apply(dc);
  draw(dc);
  // The result is handed out before dc is destroyed, so drawing still held by the canvas has to
  // reach the picture here.
  dc.Flush();
  return img;
}

// The first differing pixel as text, empty when the pictures are equal.
std::string Difference(const Image& a, const Image& b) {
  // The loops are bounded by the size of a, so b must be at least as large. Rows are walked from
  // the top, so the text names the topmost differing pixel, and the leftmost one in that row.
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return std::to_string(x) + "," + std::to_string(y);
  return {};
}

// Every slope and direction, zero-length ones, and ones that leave the picture at either end.
const std::vector<Point> kSegments = [] {
  // Two neighbouring points make one segment, so the list must keep an even length. These 12
  // points and the 400 generated ones give 206 segments.
  std::vector<Point> p = {{0, 0},    {119, 99}, {10, 90}, {90, 10}, {-20, 50}, {200, 50},
                          {60, -10}, {60, 130}, {33, 33}, {33, 33}, {5, 70},   {70, 72}};
  // A fixed seed repeats the same segments in each run, and unsigned arithmetic wraps without
  // undefined behaviour. The results run from -70 to 189, which puts ends beyond all four sides of
  // the picture.
  unsigned seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % 260) - 70;
  };
  // Braces evaluate their elements from left to right, so x takes the first number and y the
  // second with any compiler. Arguments in parentheses would have no such order.
  for (int i = 0; i < 400; ++i) p.push_back({next(), next()});
  return p;
}();

TEST(CanvasBatch, SegmentsDrawWhatMoveToAndLineToDraw) {
  for (const DrawSetup& setup : DrawSetups()) {
    const Image single = Draw(setup, [](Canvas& dc) {
      for (std::size_t i = 0; i < kSegments.size(); i += 2) {
        dc.MoveTo(kSegments[i]);
        dc.LineTo(kSegments[i + 1]);
      }
    });
    // Declared outside the lambda because the canvas, and its position with it, is gone once Draw
    // returns.
    Point end{};
    const Image batch = Draw(setup, [&](Canvas& dc) {
      EXPECT_TRUE(dc.PolySegments(kSegments));
      end = dc.GetCurrentPosition();
    });
    EXPECT_EQ(Difference(single, batch), "") << setup.name;
    // Two blank pictures would also compare equal, so the single calls must have left a mark; a
    // null pen rightly leaves none. The name is turned into a std::string because comparing two
    // char pointers would compare addresses.
    if (setup.name != std::string("null pen")) {
      EXPECT_NE(Difference(single, Draw(setup, [](Canvas&) {})), "") << setup.name << " draws nothing";
    }
    // The batch leaves the position where the last LineTo would, in logical coordinates, also
    // under the flipped mapping.
    EXPECT_EQ(end.x, kSegments.back().x);
    EXPECT_EQ(end.y, kSegments.back().y);
  }
  Image img = Image::Create(10, 10);
  img.Fill(kWhite);
  Canvas dc(img);
  // The third point has no partner, so the whole call is refused. Pixel (0,0) is where the
  // complete pair (0,0)-(9,9) would start, and it must stay white.
  const Point odd[3] = {{0, 0}, {9, 9}, {0, 9}};
  EXPECT_FALSE(dc.PolySegments(odd));
  EXPECT_FALSE(dc.PolySegments({}));
  EXPECT_EQ(img.GetPixel(0, 0), kWhite);
}

// A shallow line that enters the picture across its top edge sets there the pixels that the
// same line sets inside a larger picture: the clip cuts, it does not move the line's start.
TEST(CanvasLinesClip, AShallowLineKeepsItsPixelsWhereItEntersThePicture) {
  for (bool batch : {false, true}) {
    Image small = Image::Create(100, 10), large = Image::Create(100, 40);
    small.Fill(kWhite);
    large.Fill(kWhite);
    // The line rises 20 rows over 99 columns and reaches row 0 near x = 57, so it has to enter the
    // small picture with a fraction of a row already accumulated.
    const Point line[2] = {{0, -12}, {99, 8}};
    for (Image* img : {&small, &large}) {
      Canvas dc(*img);
      // The origin moves the line down by 20, to (0,8)-(99,28), so it starts inside the large
      // picture and row y of the small one matches row y + 20 here.
      if (img == &large) dc.SetViewportOrg(0, 20);
      if (batch) {
        dc.PolySegments(line);
      } else {
        dc.MoveTo(line[0]);
        dc.LineTo(line[1]);
      }
      dc.Flush();
    }
    int set = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(small.GetPixel(x, y), large.GetPixel(x, y + 20)) << x << "," << y << (batch ? " batch" : "");
        set += small.GetPixel(x, y) != kWhite;
      }
    // Guards against two blank pictures passing as equal. From about x = 57 to 98 the line sets
    // some 42 pixels, one per column.
    EXPECT_GT(set, 40);
  }
}

TEST(CanvasBatch, PolyPolylineDrawsWhatEachPolylineDrawsAndRefusesBadCounts) {
  const std::vector<Point> points = {{2, 2}, {100, 8}, {60, 90}, {5, 95}, {110, 50}, {20, 30}, {90, 90}, {90, 10}};
  const std::vector<int> counts = {3, 2, 3};
  for (const DrawSetup& setup : DrawSetups()) {
    const Image single = Draw(setup, [&](Canvas& dc) {
      // Starting from a known position makes the closing LineTo show a batch that moved it: the
      // last line would then begin at some other point than (1,1).
      dc.MoveTo(1, 1);
      std::size_t at = 0;
      for (int c : counts) {
        dc.Polyline(std::span(points).subspan(at, static_cast<std::size_t>(c)));
        at += static_cast<std::size_t>(c);
      }
      dc.LineTo(40, 1);  // the position is kept across the batch
    });
    const Image batch = Draw(setup, [&](Canvas& dc) {
      dc.MoveTo(1, 1);
      EXPECT_TRUE(dc.PolyPolyline(points, counts));
      dc.LineTo(40, 1);
    });
    EXPECT_EQ(Difference(single, batch), "") << setup.name;
  }
  // The first list holds a polyline of one point, the second asks for 9 points where there are 8.
  // Both begin with a valid polyline, which must not be drawn either.
  const int one[] = {3, 1}, too_many[] = {5, 4};
  for (std::span<const int> bad : {std::span<const int>(one), std::span<const int>(too_many)}) {
    Image img = Image::Create(120, 100);
    img.Fill(kWhite);
    Canvas dc(img);
    EXPECT_FALSE(dc.PolyPolyline(points, bad));
    dc.Flush();
    EXPECT_EQ(Difference(img, Draw(DrawSetups()[0], [](Canvas&) {})), "");
  }
}

// Each polyline in its own colour draws what Polyline draws with that colour selected, one
// after the other: also a batch large enough to be drawn in bands on several threads, whose
// lines overlap and cross the bands' edges.
TEST(CanvasBatch, ColouredPolylinesDrawWhatEachPolylineDrawsInItsColour) {
  // SelectPen returns the pen it replaces, so selecting a dummy one reads back what the setup left
  // selected. The starting pen is the same as in Draw, for setups that do not touch it.
  auto pen_of = [](const DrawSetup& setup) {
    Image img = Image::Create(1, 1);
    Canvas dc(img);
    dc.SelectPen(Pen{PS_SOLID, 0, RGB(10, 20, 30)});
    setup.apply(dc);
    return dc.SelectPen(Pen{});
  };
  auto check = [&](const DrawSetup& setup, const std::vector<Point>& points, const std::vector<int>& counts) {
    std::vector<Color> colours;
    // Neighbouring polylines get different colours, so a wrong drawing order shows where they
    // cross: polyline 1 gets (37,11,90), and polyline 7 gets (3,77,90) because 259 wraps at 256.
    for (std::size_t i = 0; i < counts.size(); ++i)
      colours.push_back(RGB(static_cast<int>(i * 37 % 256), static_cast<int>(i * 11 % 256), 90));
    const Pen pen = pen_of(setup);
    const Image single = Draw(setup, [&](Canvas& dc) {
      std::size_t at = 0;
      for (std::size_t i = 0; i < counts.size(); ++i) {
        // Style and width come from the setup and the colour from the list, so a null pen still
        // draws nothing and a wide one stays wide.
        dc.SelectPen(Pen{pen.style, pen.width, colours[i]});
        dc.Polyline(std::span(points).subspan(at, static_cast<std::size_t>(counts[i])));
        at += static_cast<std::size_t>(counts[i]);
      }
    });
    const Image batch = Draw(setup, [&](Canvas& dc) { EXPECT_TRUE(dc.PolyPolylineColours(points, counts, colours)); });
    EXPECT_EQ(Difference(single, batch), "") << setup.name << " with " << counts.size() << " polylines";
  };
  const std::vector<Point> few = {{2, 2}, {100, 8}, {60, 90}, {5, 95}, {110, 50}, {20, 30}, {90, 90}, {90, 10}};
  for (const DrawSetup& setup : DrawSetups()) check(setup, few, {3, 2, 3});
  std::vector<int> counts(70000, 4);
  std::vector<Point> many;
  // The 412 points repeat after 103 polylines of four, so the same shapes are drawn over and over
  // in other colours and the final pixels depend on the order.
  for (std::size_t i = 0; i < 4 * counts.size(); ++i) many.push_back(kSegments[i % kSegments.size()]);
  for (const char* name : {"plain thin pen", "clipped to one rectangle", "clipped to two rectangles"})
    for (const DrawSetup& setup : DrawSetups())
      if (setup.name == std::string(name)) check(setup, many, counts);

  Image img = Image::Create(120, 100);
  img.Fill(kWhite);
  Canvas dc(img);
  // Two polylines but one colour: the call is refused whole, so even the polyline that has a
  // colour leaves no pixel.
  const Color one[] = {RGB(0, 0, 0)};
  EXPECT_FALSE(dc.PolyPolylineColours(few, std::vector<int>{3, 2}, one)) << "a colour short";
  dc.Flush();
  EXPECT_EQ(Difference(img, Draw(DrawSetups()[0], [](Canvas&) {})), "");
}

TEST(CanvasBatch, EllipsesDrawWhatEllipseDrawsAtEveryBox) {
  // Many boxes of few sizes, as the graphs' dots are; some reversed, empty or partly outside.
  std::vector<Rect> boxes;
  for (int k = 0; k < 40; ++k) {
    // Three widths and an extra row for odd k give six box shapes in all. For k = 1 the box is
    // (27,45)-(33,52), 6 wide and 7 high.
    const int x = (k * 37) % 130 - 10, y = (k * 53) % 110 - 8, size = k % 3 == 0 ? 10 : k % 3 == 1 ? 6 : 7;
    boxes.push_back({x, y, x + size, y + size + (k % 2)});
  }
  boxes.push_back({50, 50, 40, 38});  // reversed corners
  boxes.push_back({20, 20, 20, 30});  // empty
  for (const DrawSetup& setup : DrawSetups()) {
    const Image single = Draw(setup, [&](Canvas& dc) {
      for (const Rect& r : boxes) dc.Ellipse(r);
    });
    const Image batch = Draw(setup, [&](Canvas& dc) { EXPECT_TRUE(dc.Ellipses(boxes)); });
    EXPECT_EQ(Difference(single, batch), "") << setup.name;
    // This holds for the null pen and the null brush as well, since the fill or the outline
    // remains.
    EXPECT_NE(Difference(single, Draw(setup, [](Canvas&) {})), "") << setup.name << " draws nothing";
  }
  // One canvas whose pen and brush change between batches of the same box sizes.
  auto sequence = [&](bool batch) {
    // One canvas lives through six pen and brush pairs while the same box sizes return, so a shape
    // remembered by its size alone would come back in the wrong colours.
    return Draw(DrawSetups()[0], [&](Canvas& dc) {
      const Pen pens[3] = {Pen{PS_SOLID, 0, RGB(1, 2, 3)}, Pen{PS_SOLID, 3, RGB(0, 90, 0)}, Pen{PS_NULL, 0, 0}};
      const Brush brushes[2] = {Brush::Solid(RGB(9, 9, 200)), Brush::Null()};
      for (const Pen& pen : pens)
        for (const Brush& brush : brushes) {
          dc.SelectPen(pen);
          dc.SelectBrush(brush);
          if (batch) {
            dc.Ellipses(boxes);
          } else {
            for (const Rect& r : boxes) dc.Ellipse(r);
          }
          // Shifting by (3,2) after each pair, in both variants, keeps a later batch from hiding
          // the earlier one completely.
          dc.OffsetViewportOrg(3, 2);
        }
    });
  };
  EXPECT_EQ(Difference(sequence(false), sequence(true)), "");
}

TEST(CanvasBatch, RecordingListsOneCallPerBatch) {
  auto dc = Canvas::Recording({40, 40});
  dc->SetRecording(true);
  const Point seg[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  const int counts[1] = {4};
  const Rect boxes[2] = {{0, 0, 4, 4}, {10, 10, 16, 16}};
  dc->PolySegments(seg);
  dc->PolyPolyline(seg, counts);
  dc->Ellipses(boxes);
  // The text is compared literally, so the notation is part of what is tested: points and boxes in
  // parentheses, lists in brackets, and one entry for a batch however many shapes it holds.
  const std::vector<std::string> expected = {"PolySegments([(1,2),(3,4),(5,6),(7,8)])",
                                             "PolyPolyline([(1,2),(3,4),(5,6),(7,8)],[4])",
                                             "Ellipses([(0,0,4,4),(10,10,16,16)])"};
  EXPECT_EQ(dc->Calls(), expected);
}

}  // namespace
}  // namespace platform::gfx
