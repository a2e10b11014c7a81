// The flop bar drawn through the canvas and written straight into the image give the same
// pixels under the charts' mapping.

#include "gui/graphs/flop_gradient.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::graphs {
namespace {

namespace gfx = platform::gfx;

// Paints three bars at the same positions into two images of equal size, one through the canvas
// painter and one through the direct one, then counts the pixels that differ. Both images get a
// canvas with identical mapping, since the direct painter also takes its placement from the
// canvas.
TEST(FlopGradient, TheDirectBarHasTheCanvasBarsPixels) {
  const std::int32_t c[5][3] = {{250, 10, 3}, {200, 40, 90}, {130, 130, 131}, {60, 200, 17}, {5, 255, 250}};
  const std::int32_t* colours[5] = {c[0], c[1], c[2], c[3], c[4]};
  for (const gfx::Size size : {gfx::Size{301, 173}, gfx::Size{1075, 960}, gfx::Size{90, 40}}) {
    gfx::Image through = gfx::Image::Create(size.cx, size.cy), direct = gfx::Image::Create(size.cx, size.cy);
    for (gfx::Image* image : {&through, &direct}) {
      gfx::Canvas dc(*image);
      dc.SetMapMode(gfx::MM_ANISOTROPIC);
      dc.SetWindowExt(4000, 1700);
      dc.SetViewportExt(size.cx, -size.cy);
      dc.SetViewportOrg(static_cast<int>(0.05 * size.cx), static_cast<int>(0.96 * size.cy));
      // At 301x173 the origin is (15, 166), so the last point maps to about x 315, y -2, which
      // puts a position outside the image under test too.
      for (const gfx::Point at : {gfx::Point{100, 200}, gfx::Point{1733, 901}, gfx::Point{3990, 1650}})
        if (image == &through)
          PaintFlopGradientBar(dc, at.x, at.y, 25, colours);
        else
          PaintFlopGradientBarInto(*image, dc, at.x, at.y, 25, colours);
    }
    int differing = 0, painted = 0;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        differing += through.GetPixel(x, y) != direct.GetPixel(x, y);
        painted += through.GetPixel(x, y) != gfx::RGB(0, 0, 0);
      }
    EXPECT_EQ(differing, 0) << size.cx << "x" << size.cy;
    // Without this check two blank images would agree and the comparison would pass.
    EXPECT_GT(painted, 0) << size.cx << "x" << size.cy;
  }
}

}  // namespace
}  // namespace gui::graphs
