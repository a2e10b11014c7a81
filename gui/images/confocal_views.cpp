/*
 * Paints the pictures of the folder viewer from the loaded images and the analysed maps. The image
 * painters clear their rectangle first and leave out an image that is null, so a partly filled
 * folder still gives a picture. The height view reads the heights and edge classes, so it needs
 * AnalyseConfocalHeights to have run. The Lab box is handed on to the painter of the sample
 * image's planes.
 */
#include "gui/images/confocal_views.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/images/sample_image_graphs.h"
#include "gui/images/view_plot.h"

namespace gui::images::microscope {

namespace gfx = platform::gfx;

namespace {

gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void Title(gfx::Canvas& dc, const char* text) {
  dc.SelectFont(GothicFont(16));
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.TextOut(10, 5, text);
}

}  // namespace

void PaintConfocalImage(gfx::Canvas& dc, const gfx::Rect& r, int mode, ConfocalImages images) {
  static constexpr const char* kTitles[kConfocalImageCount] = {"OPTICS IMAGE", "LASER IMAGE", "OPTICS AND LASER IMAGE",
                                                               "HEIGHT IMAGE", ""};
  dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  if (mode < 0 || mode >= kConfocalImageCount) return;
  if (*kTitles[mode]) Title(dc, kTitles[mode]);
  const gfx::Image* image = images[mode];
  if (!image || image->IsNull()) return;
  // An image larger than the rectangle gets a negative offset and is cut evenly: 1024 wide in 800
  // starts at -112.
  image->Draw(dc, (r.Width() - image->Width()) / 2, (r.Height() - image->Height()) / 2);
}

void PaintConfocalAllImages(gfx::Canvas& dc, const gfx::Rect& r, ConfocalImages images) {
  dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  Title(dc, "ALL IMAGE");
  const int W = r.Width(), H = r.Height();
  for (int k = 0; k < 4; ++k) {
    const gfx::Image* image = images[k];
    if (!image || image->IsNull()) continue;
    const int w = image->Width(), h = image->Height();
    // The left tiles end and the right tiles begin at W / 2, since (W - w) / 2 + w / 2 is the
    // centre. Source and target have the same size, so nothing is scaled.
    const int x = k % 2 == 0 ? (W - w) / 2 : W / 2, y = k < 2 ? (H - h) / 2 : H / 2;
    image->Draw(dc, gfx::Rect{x, y, x + w / 2, y + h / 2}, gfx::Rect{0, 0, w / 2, h / 2});
  }
}

void PaintConfocalHeight3D(gfx::Canvas& dc, const gfx::Rect& r, const ConfocalMaps& maps) {
  dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  dc.IntersectClipRect(r);
  const ViewPlot p{r, 1800, 1800};
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
  // The grid stops one step short of 1024, 768 and 512; the frame drawn afterwards supplies those
  // far edges.
  for (int i = 0; i <= 31; ++i) {
    p.Line(dc, 32 * i, 0, 0, 32 * i, 768, 0);
    p.Line(dc, 32 * i, 0, 0, 32 * i, 0, 512);
  }
  for (int j = 0; j <= 23; ++j) {
    p.Line(dc, 0, 32 * j, 0, 1024, 32 * j, 0);
    p.Line(dc, 0, 32 * j, 0, 0, 32 * j, 512);
  }
  for (int k = 0; k <= 15; ++k) {
    p.Line(dc, 0, 0, 32 * k, 0, 768, 32 * k);
    p.Line(dc, 0, 0, 32 * k, 1024, 0, 32 * k);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(150, 150, 150)});
  // The two wall paths repeat their last point to fill five entries, which adds only a line of no
  // length.
  static constexpr int kFrame[3][5][3] = {
      {{0, 0, 0}, {0, 768, 0}, {1024, 768, 0}, {1024, 0, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 512}, {0, 768, 512}, {0, 768, 0}, {0, 768, 0}},
      {{0, 0, 0}, {0, 0, 512}, {1024, 0, 512}, {1024, 0, 0}, {1024, 0, 0}},
  };
  for (const auto& path : kFrame)
    for (int k = 0; k < 4; ++k)
      p.Line(dc, path[k][0], path[k][1], path[k][2], path[k + 1][0], path[k + 1][1], path[k + 1][2]);
  DotCloud dots(r);
  for (int x = 0; x < core::kConfocalWidth; ++x)
    for (int y = 0; y < core::kConfocalHeight; ++y) {
      gfx::Point q;
      // Border pixels keep class 0 from the analysis and are therefore drawn. Scaled heights reach
      // at most 500 and stay within the 512 box.
      if (maps.marks[x][y] <= 5 && p.Map(x, y, maps.height[x][y], q)) dots.Add(q);
    }
  dots.Paint(dc, gfx::RGB(220, 220, 0));
}

void PaintConfocalLabBox(gfx::Canvas& dc, const gfx::Rect& r) {
  // The optics image's statistics are the shared ones: the sample image's plane view shows them.
  PaintDistributionPlanes(dc, r, ColourSpace::kLab);
}

}  // namespace gui::images::microscope
