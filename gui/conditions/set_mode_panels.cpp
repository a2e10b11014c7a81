/*
 * Draws the job condition's weights and the target's tolerance solids onto black panels. The
 * weight and sparkle painters save the canvas, set up a logical coordinate system through Begin,
 * draw bars, frames and labels in fixed logical units, and restore the canvas at the end, so the
 * panel's pixel size only affects the scaling. The tolerance painter sets no mapping itself: it
 * hands the pixel rectangle and a placement per chart to DrawToleranceSolids. Nothing is kept
 * between calls.
 */
#include "gui/conditions/set_mode_panels.h"

#include <algorithm>

#include "gui/graphs/tolerance_solids.h"
#include "platform/text/text.h"

namespace gui::conditions {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

gfx::Font Gothic(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// A filled rectangle in logical units, outline in the fill's colour.
void Bar(gfx::Canvas& dc, int x0, int y0, int x1, int y1, gfx::Color c) {
  dc.SelectPen({gfx::PS_SOLID, 0, c});
  dc.SelectBrush(gfx::Brush::Solid(c));
  dc.Rectangle(x0, y0, x1, y1);
}

// The null brush leaves the inside untouched, which matters because the frames are drawn over bars
// that are already there.
void Outline(gfx::Canvas& dc, int x0, int y0, int x1, int y1, gfx::Color c) {
  dc.SelectPen({gfx::PS_SOLID, 0, c});
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(x0, y0, x1, y1);
}

void Label(gfx::Canvas& dc, int x, int y, gfx::Color c, const std::string& text) {
  dc.SetTextColor(c);
  dc.TextOut(x, y, text);
}

// Shares of `n` weights in whole percent; `equal` each when they sum to 0.
void Shares(const std::int32_t* w, int n, int equal, int* out) {
  // Integer division truncates, so the shares may add up to less than 100: weights 1, 1, 1 give
  // 33, 33, 33. The zero test also prevents a division by zero.
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += w[i];
  for (int i = 0; i < n; ++i) out[i] = sum == 0 ? equal : w[i] * 100 / sum;
}

// The fill comes before the mapping mode because `rect` is in the caller's units. The anisotropic
// mode must be set before the callers' window and viewport extents, which GDI ignores in the fixed
// modes. Callers save the canvas first, since nothing is put back here.
void Begin(gfx::Canvas& dc, const gfx::Rect& rect, int font_height) {
  dc.SelectFont(Gothic(font_height));
  dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
}

}  // namespace

void PaintWeightPanel(gfx::Canvas& dc, const gfx::Rect& rect, const engine::JobCondition& jc, int count,
                      int first_visible) {
  const int saved = dc.SaveDC();
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  Begin(dc, rect, 16);
  // The panel is 2100 by 310 units. The negative viewport height with the origin at the bottom
  // edge makes y grow upwards, and the origin's offset leaves a left margin of about 50 units.
  dc.SetWindowExt(2100, 310);
  dc.SetViewportExt(w, -h);
  dc.SetViewportOrg(rect.left + static_cast<int>(w * 0.05 / 2.1), rect.bottom);
  const gfx::Color grey = gfx::RGB(100, 100, 100);

  // The clamp keeps the division below from hitting zero and the loops inside the ten-entry
  // arrays. Five geometries give columns 400 units wide, ten give 200.
  const int n = std::clamp(count, 1, engine::kJobWeightCount);
  const int d = 2000 / n;
  dc.SelectPen({gfx::PS_SOLID, 0, grey});
  // Grid lines at 10 to 90 percent; the band from 200 to 300 has one unit per percent.
  for (int y = 210; y <= 290; y += 10) {
    dc.MoveTo(0, y);
    dc.LineTo(2000, y);
  }
  int share[engine::kJobWeightCount] = {};
  Shares(jc.angleWeights, n, 100 / n, share);
  for (int i = 0; i < n; ++i) {
    // The bar is centred in its column and takes two fifths of it: with five geometries the first
    // runs from 120 to 280.
    const int x = d * i + d / 2 - d / 5;
    Bar(dc, x, 200, x + 2 * (d / 5), 200 + share[i], gfx::RGB(100, 250, 80));
  }
  Outline(dc, 0, 200, 2000, 300, grey);
  const int v = first_visible;
  // The frame spans five columns from `v` with 50 units to spare on both sides. With five
  // geometries and v = 0 it runs from 70 to 1930.
  Outline(dc, d * v + d / 2 - d / 5 - 50, 195, d * (v + 4) + d / 2 + d / 5 + 50, 305, gfx::RGB(220, 220, 0));

  const gfx::Color fill = gfx::RGB(120, 50, 80), first = gfx::RGB(170, 170, 170), second = gfx::RGB(200, 110, 140);
  const std::int32_t* pw = jc.priorityWeights;
  // Colour against image, colour value against colour difference.
  struct Pair {
    int bottom, share;
    const char *left, *right;
  };
  // The first two priority weights are percentages already and need no normalising. A value of 30
  // fills the bar to 300, prints 30 beside the fill's end and 70 to the right of the bar.
  for (const Pair& p : {Pair{170, pw[0], "Image = %d", "Color = %d"}, Pair{130, pw[1], "C.D. = %d", "C.V. = %d"}}) {
    Bar(dc, 0, p.bottom, 1000, p.bottom + 15, grey);
    Bar(dc, 0, p.bottom, 10 * p.share, p.bottom + 15, fill);
    Label(dc, 1030, p.bottom + 15, first, Format(p.left, 100 - p.share));
    Label(dc, 10 * p.share + 30, p.bottom - 2, second, Format(p.right, p.share));
  }
  // Held in thousandths, the bar's own unit. Weights 1 and 2 give 333: the fill ends there and the
  // labels read 33 and 67, the second taken as the complement so that the two add up to 100.
  const int sd = pw[2] + pw[3] == 0 ? 0 : pw[2] * 1000 / (pw[2] + pw[3]);
  Bar(dc, 0, 90, 1000, 105, grey);
  Bar(dc, 0, 90, sd, 105, fill);
  Label(dc, 1030, 105, first, Format("S.D. = %d", 100 - sd / 10));
  Label(dc, sd + 30, 88, second, Format("C.D. = %d", sd / 10));

  int bhsf[4];
  Shares(pw + 4, 4, 25, bhsf);
  const gfx::Color segment[4] = {gfx::RGB(200, 100, 100), gfx::RGB(200, 200, 200), gfx::RGB(200, 200, 100), grey};
  Bar(dc, 0, 50, 1000, 65, grey);
  for (int s = 0, x = 0; s < 4; ++s) {
    // The last segment always runs to 1000 and takes up what truncation lost. Weights 1, 1, 1, 3
    // give shares 16, 16, 16, 50, so it starts at 480 and closes the bar.
    const int end = s == 3 ? 1000 : x + 10 * bhsf[s];
    Bar(dc, x, 50, end, 65, segment[s]);
    x = end;
  }
  Label(dc, 1030, 65, first, "B : H : S : F =");
  Label(dc, 1030, 48, second, Format("%d : %d : %d : %d", bhsf[0], bhsf[1], bhsf[2], bhsf[3]));

  int ik[2];
  Shares(pw + 8, 2, 50, ik);
  Bar(dc, 0, 10, 1000, 25, grey);
  // Only the first share is filled; the grey left over stands for the second. Weights 3 and 1 fill
  // 750 units.
  Bar(dc, 0, 10, 10 * ik[0], 25, gfx::RGB(200, 100, 100));
  Label(dc, 1030, 25, first, Format("Image:I.BYK=%d:%d", ik[0], ik[1]));
  dc.RestoreDC(saved);
}

void PaintToleranceChart(gfx::Canvas& dc, const gfx::Rect& rect, const core::ToleranceRecord& record,
                         const core::ColourTriple (&lab)[10], int count, int first_visible) {
  dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
  for (int k = 0; k < 5; ++k) {
    // The clamp keeps the index inside the ten colours; near the end the last geometry repeats, so
    // a first row of 7 shows 7, 8, 9, 9, 9.
    const int g = std::clamp(first_visible + k, 0, 9);
    graphs::ToleranceSolidMapping mapping;
    mapping.range_x = 3600;
    mapping.range_y = 18000;
    mapping.origin_x = 0.5f;
    // The charts are spaced evenly, with origins at 0.12, 0.317, 0.514, 0.711 and 0.908.
    mapping.origin_y = static_cast<float>(0.12 + 0.197 * k);
    graphs::ToleranceSolidOptions options;
    options.stacked_panel = k;
    graphs::DrawToleranceSolids(dc, rect, {&record, g, count, lab[g]}, mapping, options);
  }
}

void PaintSparkleWeights(gfx::Canvas& dc, const gfx::Rect& rect, const engine::JobCondition& jc) {
  static const char* const kLabels[engine::kJobWeightCount] = {"Sg 15", "Sa 15", "Si 15", "Sg 45", "Sa 45",
                                                               "Si 45", "Sg 75", "Sa 75", "Si 75", "G"};
  const int saved = dc.SaveDC();
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  Begin(dc, rect, 32);
  // Here y grows downwards, unlike the weight panel, so weight 0 is the top row. Ten rows of 100
  // units fit in the height with 40 units left for the margins.
  dc.SetWindowExt(230, 1040);
  dc.SetViewportExt(w, h);
  dc.SetViewportOrg(rect.left + static_cast<int>(w * 0.15 / 2.5), rect.top + static_cast<int>(h * 0.02 / 1.04));
  const gfx::Color grey = gfx::RGB(100, 100, 100);
  dc.SelectPen({gfx::PS_SOLID, 0, grey});
  for (int x = 20; x <= 180; x += 20) {
    dc.MoveTo(x, 0);
    dc.LineTo(x, 1000);
  }
  Outline(dc, 0, 0, 200, 1000, grey);
  for (int i = 0; i < engine::kJobWeightCount; ++i) {
    const int weight = jc.sparkleWeights[i];
    // One weight step is 20 units, the spacing of the grid lines, and a weight of 10 reaches the
    // frame at 200. Within its row the name is placed at 5, the bar from 37 to 67 and the number
    // at 69.
    Bar(dc, 0, 100 * i + 37, 20 * weight, 100 * i + 67, gfx::RGB(220, 220, 80));
    Label(dc, 5, 100 * i + 5, gfx::RGB(120, 230, 230), kLabels[i]);
    Label(dc, 20 * weight - 10, 100 * i + 69, gfx::RGB(120, 230, 230), Format("%d", weight));
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::conditions
