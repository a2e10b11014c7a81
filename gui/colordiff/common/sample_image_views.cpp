/*
 * Draws the two samples of a comparison side by side, the standard left and the sample right,
 * either as colours worked out from spectra or from the stored image planes. Both painters clear
 * the client to black first and then test the record, so a record that fails the test leaves a
 * black area. The spectral picture goes through tristimulus values to the shared flake painter,
 * while the pixel picture is set point by point and followed by two bar charts. Changes to the
 * device context sit between SaveDC and RestoreDC, so the caller gets its state back.
 */
#include "gui/colordiff/common/sample_image_views.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/tristimulus.h"
#include "gui/colordiff/common/comparison_data.h"
#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/graphs/flake_painters.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

// The presence flags must equal exactly 1, and a record holding both images still fails until it
// has been compared.
bool ImagesComplete(const core::ColorDiffDataRecord& d) {
  return d.Compared && d.TargetImagePresent == 1 && d.TrialImagePresent == 1;
}

// Needs only a compared record, not the images, since the colours come from the spectra alone.
void PaintColourImage(gfx::Canvas& dc, const gfx::Rect& client, const core::ColorDiffDataRecord& d,
                      int geometry_count) {
  const DeviceFrame frame(dc);
  // Filled on every paint, not only on a full repaint: the picture is composed in a fresh
  // bitmap each time, and drawing over the mode shown before would leave its remains around
  // the panels.
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!d.Compared) return;
  const int w = client.right - client.left, h = client.bottom - client.top;
  // The count sizes both the span over the spectra and the tristimulus list, so the two must use
  // the same clamped value.
  const int count = std::clamp(geometry_count, 0, 10);
  // Centres a block of two panels, each 175 wide and 480 high: a client of 800 by 600 gives x0 =
  // 225 and y0 = 60. A smaller client gives negative offsets, and the block then overhangs on both
  // sides.
  const int x0 = (w - 350) / 2, y0 = (h - 480) / 2;
  for (int s = 0; s < 2; ++s) {
    const core::AngleSpectra& spectra = s == 0 ? d.TargetSpectra : d.TrialSpectra;
    const std::vector<core::ColourTriple> xyz = CurrentXYZ(spectra, count);
    graphs::FlakeImageLayout layout;
    layout.target = client;
    layout.logical_width = w, layout.logical_height = h;
    layout.origin_x = 0.0f, layout.origin_y = 1.0f;
    layout.x_left = x0 + 175 * s, layout.x_right = x0 + 175 * (s + 1);
    layout.y0 = y0, layout.y1 = y0 + 480;
    layout.band_count = 500;
    // Saved and restored per side, so the second panel sets its mapping from the same starting
    // state as the first.
    const int saved = dc.SaveDC();
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(w, h);
    // The negated height makes y grow upward from the client's bottom edge, where the origin is
    // put next.
    frame.SetViewportExt(dc, w, -h);
    frame.SetViewportOrg(dc, client.left, client.top + h);
    graphs::PaintFlakeBands(dc, layout, std::span<const core::Spectrum31>(spectra.data(), count), xyz, 1, 0);
    dc.RestoreDC(saved);
  }
}

void PaintPixelImage(gfx::Canvas& dc, const gfx::Rect& client, const core::ColorDiffDataRecord& d, int variant) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!ImagesComplete(d)) return;
  const int w = client.right - client.left, h = client.bottom - client.top;
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(25));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  const int l = client.left, t = client.top;
  // Polyline does not close a figure, so the first corner is repeated as the fifth point.
  const gfx::Point frame[5] = {
      {l + 10, t + 16}, {l + 10, t + 440}, {l + w - 10, t + 440}, {l + w - 10, t + 16}, {l + 10, t + 16}};
  dc.Polyline(frame);
  // Each side's left half, pixel by pixel.
  for (int s = 0; s < 2; ++s) {
    const core::ColorDiffImage& im = d.Images[s];
    // The two halves meet at the middle of the client: the left one starts half an image width
    // before it, the right one on it.
    const int xs = s == 0 ? l + (w - core::kDiffImageWidth) / 2 : l + w / 2;
    const int half = core::kDiffImageWidth / 2;
    double lo = 0, hi = 0;
    // The brightness view is stretched per image, with the limits taken over just the half that is
    // drawn. The two sides can therefore show the same grey for different stored values.
    if (variant == 1) {
      lo = hi = im.Grey[0][0] * 2.55;
      for (int x = 0; x < half; ++x)
        for (int y = 0; y < core::kDiffImageHeight; ++y) {
          const double v = im.Grey[x][y] * 2.55;
          lo = std::min(lo, v), hi = std::max(hi, v);
        }
      // A uniform image would divide by zero below; the widened range paints it black instead.
      if (lo == hi) hi = lo + 1;
    }
    for (int x = 0; x < half; ++x)
      for (int y = 0; y < core::kDiffImageHeight; ++y) {
        gfx::Color c;
        if (variant == 0) {
          c = gfx::RGB(im.Rgb[x][y][0] & 255, im.Rgb[x][y][1] & 255, im.Rgb[x][y][2] & 255);
        } else if (variant == 1) {
          // With lo = 51 and hi = 153, a scaled value of 102 gives 255 * 51 / 102 = 127.5, which
          // is cut to grey 127.
          const float f = static_cast<float>(255 * (im.Grey[x][y] * 2.55 - lo)) / static_cast<float>(hi - lo);
          const int k = std::clamp(static_cast<int>(f), 0, 255);
          c = gfx::RGB(k, k, k);
        } else if (variant == 2) {
          // The test looks one row ahead, so the last row has no partner and stays black.
          if (y + 1 >= core::kDiffImageHeight) continue;
          // The last column and row of the plane were never computed: they count as 0.
          const bool inside = x + 1 < core::kDiffImageWidth;
          const float b = inside ? im.Gradient[x][y] : 0.0f;
          const float b2 = inside && y + 2 < core::kDiffImageHeight ? im.Gradient[x][y + 1] : 0.0f;
          // Marks where the gradient changes sign towards the next row: 0.3 followed by -0.1 is
          // yellow, -0.2 followed by 0 is blue. A pixel whose own gradient is 0 is black whatever
          // follows.
          c = b > 0 && b2 <= 0 ? gfx::RGB(255, 255, 0) : b < 0 && b2 >= 0 ? gfx::RGB(0, 0, 255) : gfx::RGB(0, 0, 0);
        } else {
          // Other variants leave the picture area black, but the frame and the charts are still
          // painted.
          continue;
        }
        dc.SetPixel(xs + x, t + 36 + y, c);
      }
  }
  // The particle charts share one scale.
  float m = 0;
  for (const core::ColorDiffImage& im : d.Images)
    for (int i = 0; i < 7; ++i) m = std::max(m, im.Sparkle[3][i]);
  // The largest value of both images reaches 360 of the chart's 400 units: m = 8 gives s = 45.
  // When no value is above 0 the factor is 0 and no bar is drawn.
  const float s = m > 0 ? 400.0f / m * 0.9f : 0.0f;
  for (int side = 0; side < 2; ++side) {
    const core::ColorDiffImage& im = d.Images[side];
    const int chart = dc.SaveDC();
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    // A chart is laid out in 600 by 1300 units stretched over the whole client, so it scales with
    // the window, unlike the pixel images above. Its origin lies 98% of the way down, with y
    // upward.
    dc.SetWindowExt(600, 1300);
    dc.SetViewportExt(w, -h);
    dc.SetViewportOrg(l + static_cast<int>((side == 0 ? 0.1 : 0.55) * w), t + static_cast<int>(0.98 * h));
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
    for (int x = 30; x <= 210; x += 30) dc.MoveTo(x, 0), dc.LineTo(x, 400);
    for (int y = 40; y <= 360; y += 40) dc.MoveTo(0, y), dc.LineTo(210, y);
    for (int i = 0; i < 7; ++i) {
      const float v = std::max(im.Sparkle[3][i], 0.0f);
      const int height = static_cast<int>(v * s);
      if (height > 0) dc.FillSolidRect(gfx::Rect{30 * i + 5, 0, 30 * i + 25, height}, gfx::RGB(100, 200, 100));
    }
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(220, 220, 0)});
    for (int i = 0; i < 6; ++i) {
      // The clamp comes before the conversion to int, so a huge value cannot overflow it. Six
      // segments join the seven points.
      dc.MoveTo(30 * i + 10, static_cast<int>(std::clamp(5.0f * im.Scales[3][i][12], -30000.0f, 30000.0f)));
      dc.LineTo(30 * (i + 1) + 10, static_cast<int>(std::clamp(5.0f * im.Scales[3][i + 1][12], -30000.0f, 30000.0f)));
    }
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
    const gfx::Point box[5] = {{0, 0}, {0, 400}, {210, 400}, {210, 0}, {0, 0}};
    dc.Polyline(box);
    // Has to follow the bars, because a solid fill leaves its colour as the text background.
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetTextColor(gfx::RGB(255, 0, 0));
    dc.TextOut(0, 440, "Particle");
    dc.SetTextColor(gfx::RGB(255, 255, 0));
    dc.TextOut(5, 390, Format("FRACTAL DIM = %6.4f", im.Scales[3][0][13]));
    dc.RestoreDC(chart);
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
