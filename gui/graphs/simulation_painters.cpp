/*
 * Paints the simulation panels straight onto a canvas from parameter records, keeping no results
 * between calls. The graph painters save the canvas, clear the client area to black and then set a
 * mapping in which logical y grows upwards, so bars and curves are written as plain heights.
 * Plotted values become coordinates through ToPixel, after a stepped scale, a fixed factor or the
 * batch target has set their size. What is drawn later covers what came before, so grids go under
 * the data, and each way out of a painter restores the canvas it saved.
 */
#include "gui/graphs/simulation_painters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/colour/texture_difference.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/stepped_scale.h"

namespace gui::graphs {
namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);

std::string Printf(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

gfx::Font RegionFont(int region, int height) {
  if (region == 1)
    return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::HANGUL_CHARSET, "Dotumche");
  if (region == 2)
    return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::GB2312_CHARSET, "SimSun");
  return GothicFont(height);
}

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// Texts stand on black: a solid fill leaves its colour as the text background.
void Text(gfx::Canvas& dc, int x, int y, const std::string& text, gfx::Color colour) {
  dc.SetTextColor(colour);
  if (dc.GetBkMode() == gfx::OPAQUE) dc.SetBkColor(kBlack);
  dc.TextOut(x, y, text);
}

// Bar end of a value on a scale whose full length is `full` logical units.
int BarEnd(double value, double scale, double full) {
  // A scale of 0 gives a bar of no length instead of a division by zero. Otherwise 460 on a scale
  // of 500 with 1000 units ends at 920, and a value above the scale runs past the full length.
  if (!(scale != 0.0)) return 0;
  return ToPixel(full * value / scale);
}

void Anisotropic(gfx::Canvas& dc, int window_x, int window_y, gfx::Size client, int origin_x, int origin_y) {
  // The mode has to be set first, since GDI ignores extents under its fixed modes. The negative
  // viewport height turns the y axis upwards, and the origin is given in device pixels, not in
  // window units.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(window_x, window_y);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(origin_x, origin_y);
}

}  // namespace

int ToPixel(double v) {
  // This test has to come before the clamp: std::clamp hands a NaN through, and converting that to
  // int is undefined. An infinity lands on 0 as well, not on the limit.
  if (!std::isfinite(v)) return 0;
  constexpr double kLimit = 1e8;  // far outside every panel, well inside int
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

double SpectralPercentTop(double m) {
  static constexpr double kSteps[] = {0, 1, 2, 4, 5, 8, 10, 20, 30, 40, 50, 80, 100, 150, 200, 250, 300, 350, 400, 500};
  if (m == 0.0) return 100.0;
  // Each interval holds its lower end but not its upper one, so 96 gives 100 while 100 itself
  // moves up to 150. From 500 on no interval matches, and the fallback index 19 keeps the top at
  // 500.
  const int i = SteppedScaleIndex(kSteps, m, SteppedScaleRule{0, 18, 19, false, true});
  return kSteps[i];
}

double SpectralLogTop(double m) {
  static constexpr double kSteps[] = {0, 0.1, 0.2, 0.3, 0.5, 1, 2, 3, 4, 5};
  if (m == 0.0) return 1.0;
  // A largest value of 1.2 gives a top of 2. An infinite one fails every upper test and ends at
  // the fallback, 5.
  const int i = SteppedScaleIndex(kSteps, m, SteppedScaleRule{0, 8, 9, false, true});
  return kSteps[i];
}

double SparkleScale(double m) {
  static constexpr double kSteps[] = {0, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80};
  // Here the upper end belongs to the interval, so 8 stays on 8 while 8.1 goes to 10. The fallback
  // index 11 serves both 0 and values above 80.
  return kSteps[SteppedScaleIndex(kSteps, m, SteppedScaleRule{0, 10, 11, true})];
}

namespace {
constexpr float kCostLabelAngles[5] = {15, 25, 45, 75, 105};
}  // namespace

// With first_geometry 0 the rows show geometries 0, 2 and 4. The mask keeps 1 and 3 out of the
// ranges as well, so they cannot stretch a scale; a first_geometry of 1 would meet the mask and
// leave rows without curves. The last row's origin lies at 0.32 + 0.165 x 2 x 2 = 0.98 of the
// client height.
const SpectralGraphLayout kCostSpectralLayout = [] {
  SpectralGraphLayout l;
  l.rows = 3;
  l.row_step = 2;
  l.window_height = 735;
  l.origin_y = 0.32;
  l.row_pitch = 0.165;
  l.second_divisor = 100.0;
  l.skipped = (1u << 1) | (1u << 3);
  l.percent_frame = gfx::RGB(50, 250, 10);
  l.label_angles = kCostLabelAngles;
  l.percent_label = "%4.1f %3.0f deg.";
  l.log_label = "%4.2f %3.0f deg.";
  l.label_y = 220;
  l.label_colour = gfx::RGB(255, 255, 255);
  l.wavelength_axis = false;
  l.font_height = 14;
  return l;
}();

void PaintSpectralGraph(gfx::Canvas& dc, gfx::Size client, const SpectralGraphInput& in) {
  static const SpectralGraphLayout kStandard;
  const SpectralGraphLayout& lay = in.layout ? *in.layout : kStandard;
  dc.SaveDC();
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  const int geometries = std::clamp(in.geometries, 0, 10);
  const int bands = std::clamp(in.bands, 0, 31);
  const core::AngleSpectra* planes[4] = {in.target, in.start, in.prediction, in.black};
  const int plane_count = in.black ? 4 : 3;
  // Also guards the array index, since first_geometry is not clamped. A row that fails the test
  // still gets its grid, frame and label, but no curves.
  auto prepared = [&](int g) { return g >= 0 && g < geometries && (lay.skipped & (1u << g)) == 0; };

  // Percent and logarithmic planes; geometries and bands beyond the counts stay 0.
  float percent[4][10][31] = {};
  double logarithmic[4][10][31] = {};
  double m_percent = 0.0, m_log = 0.0;
  for (int k = 0; k < plane_count; ++k) {
    if (!planes[k]) continue;
    for (int g = 0; g < geometries; ++g) {
      if (!prepared(g)) continue;
      const double d = g == 0 ? 350.0 : g == 1 ? lay.second_divisor : 100.0;
      for (int b = 0; b < bands; ++b) {
        percent[k][g][b] = static_cast<float>((*planes[k])[g][b] * 100.0);
        // At geometry 2 a reading of 10 % gives -log10(0.1) = 1. A negative reading gives NaN,
        // which std::max leaves out in the argument order used below and ToPixel later puts at 0.
        const double l = -std::log10(percent[k][g][b] / d);
        logarithmic[k][g][b] = l;
        m_percent = std::max(m_percent, 1.2 * percent[k][g][b]);
        m_log = std::max(m_log, 1.2 * l);  // 0 % is infinite and takes the top step
      }
    }
  }
  // One top per side serves all the rows, and it also covers unskipped geometries that no row
  // shows. With a largest reading of 80 %, m_percent is 96, the top 100 and the factor 2, so that
  // reading is drawn 160 units up.
  const double top = SpectralPercentTop(m_percent);
  const double log_top = SpectralLogTop(m_log);
  const double factor = 200.0 / top, log_factor = 200.0 / log_top;

  static constexpr gfx::Color kCurve[4] = {gfx::RGB(50, 250, 10), gfx::RGB(170, 170, 170), gfx::RGB(220, 220, 0),
                                           gfx::RGB(0, 150, 150)};
  dc.SelectFont(RegionFont(in.font_region, lay.font_height));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  for (int row = 0; row < lay.rows; ++row) {
    const int a = in.first_geometry + row * lay.row_step;
    for (int side = 0; side < 2; ++side) {
      const int ox = ToPixel(client.cx * (side == 0 ? 0.05 : 0.55));
      const int oy = ToPixel(client.cy * (lay.origin_y + lay.row_pitch * row * lay.row_step));
      Anisotropic(dc, 700, lay.window_height, client, ox, oy);
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
      for (int x = 20; x < 300; x += 20) Line(dc, x, 0, x, 200);
      for (int y = 20; y < 200; y += 20) Line(dc, 0, y, 300, y);
      if (prepared(a)) {
        for (int k = 0; k < plane_count; ++k) {
          if (!planes[k]) continue;
          dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kCurve[k]});
          for (int b = 0; b + 1 < std::min(bands, 31); ++b) {
            // An infinite logarithm, from a 0 % reading, comes out of ToPixel as 0 and so lies on
            // the base line.
            const double y0 = side == 0 ? percent[k][a][b] * factor : logarithmic[k][a][b] * log_factor;
            const double y1 = side == 0 ? percent[k][a][b + 1] * factor : logarithmic[k][a][b + 1] * log_factor;
            Line(dc, 10 * b, ToPixel(y0), 10 * (b + 1), ToPixel(y1));
          }
        }
      }
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, side == 0 ? lay.percent_frame : gfx::RGB(255, 100, 100)});
      const gfx::Point border[5] = {{0, 0}, {0, 200}, {300, 200}, {300, 0}, {0, 0}};
      dc.Polyline(border);
      double angle = 0.0;
      // The layout's angles win over the input's. They have five entries, so with them geometry 5
      // and above is labelled 0 degrees.
      if (lay.label_angles)
        angle = a >= 0 && a < 5 ? lay.label_angles[a] : 0.0;
      else if (in.angles && a >= 0 && a < geometries)
        angle = in.angles[a];
      char label[64];
      std::snprintf(label, sizeof label, side == 0 ? lay.percent_label : lay.log_label, side == 0 ? top : log_top,
                    angle);
      Text(dc, 0, lay.label_y, label, lay.label_colour);
      if (lay.wavelength_axis)
        Text(dc, 0, side == 0 ? -5 : -3, "400nm     <- W.L.->     700nm", gfx::RGB(150, 150, 150));
    }
  }
  dc.RestoreDC();
}

void PaintBatchGauge(gfx::Canvas& dc, gfx::Size client, const BatchGaugeValues& v) {
  dc.SaveDC();
  dc.SelectFont(GothicFont(16));
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  if (!v.quantity_mode) {
    dc.RestoreDC();
    return;
  }
  dc.SetBkColor(kBlack);
  Anisotropic(dc, 2200, 300, client, ToPixel(client.cx * 0.1 / 2.2), client.cy);
  // The bars other than the fixed grey one are measured against the target. With a target of 0
  // they shrink to nothing and only the captions tell the amounts.
  const double t = v.target;
  const gfx::Color grey = gfx::RGB(100, 100, 100), current = gfx::RGB(120, 50, 80);
  dc.FillSolidRect(gfx::Rect{0, 260, 1000, 280}, grey);
  const int xc = BarEnd(v.current, t, 1000.0);
  dc.FillSolidRect(gfx::Rect{0, 260, xc, 280}, current);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, current});
  Line(dc, xc, 270, xc, 20);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, grey});
  Line(dc, 0, 270, 0, 20);
  Line(dc, 1000, 270, 1000, 20);
  Text(dc, 1030, 280, Printf(v.target_format, t), gfx::RGB(170, 170, 170));
  Text(dc, xc + 30, 255, Printf("Current = %8.2f", v.current), gfx::RGB(200, 110, 140));

  // Next turns yellow near the full batch and red past it.
  const int xn = BarEnd(v.next, t, 1000.0);
  // The colour follows the truncated bar end, not the amounts. With a target of 500, 449 ends at
  // 898 and stays cyan, 460 ends at 920 and is yellow, and 501 ends at 1002 and is red.
  const gfx::Color next_fill = xn < 900     ? gfx::RGB(100, 255, 255)
                               : xn <= 1000 ? gfx::RGB(255, 255, 100)
                                            : gfx::RGB(255, 30, 30);
  const gfx::Color next_text = xn > 1000 ? gfx::RGB(255, 100, 100) : next_fill;
  dc.FillSolidRect(gfx::Rect{0, 210, xn, 230}, next_fill);
  Text(dc, xn + 20, 230, Printf("Next = %8.2f", v.next), next_text);

  static constexpr const char* kLabels[5] = {"Color = %8.2f", "Metallic = %8.2f", "Pearl = %8.2f", "Flop = %8.2f",
                                             "Other = %8.2f"};
  const double values[5] = {v.classes[0], v.classes[1], v.classes[2], v.classes[3], v.other};
  const gfx::Color cyan = gfx::RGB(100, 200, 200);
  // The bars step down by 30 units from 180, so the fifth sits at 60 to 80, clear of the dump bar
  // at 20 to 40.
  for (int i = 0; i < (v.other_shown ? 5 : 4); ++i) {
    const int bottom = 180 - 30 * i;
    const int x = BarEnd(values[i], t, 1000.0);
    dc.FillSolidRect(gfx::Rect{0, bottom, x, bottom + 20}, cyan);
    Text(dc, x + 30, bottom + 20, Printf(kLabels[i], values[i]), cyan);
  }
  const int xd = BarEnd(v.dump, t, 1000.0);
  dc.FillSolidRect(gfx::Rect{0, 20, xd, 40}, gfx::RGB(200, 50, 50));
  Text(dc, xd + 30, 40, Printf("Dump = %8.2f", v.dump), gfx::RGB(50, 200, 50));
  dc.RestoreDC();
}

void PaintSparkleDifference(gfx::Canvas& dc, gfx::Size client, const SparkleDifferenceInput& in) {
  dc.SaveDC();
  dc.IntersectClipRect(0, 0, client.cx, client.cy);
  dc.SelectFont(GothicFont(26));
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  Anisotropic(dc, 760, 470, client, ToPixel(client.cx * 0.02), ToPixel(client.cy * 0.96));

  double d[9];
  double m = 0.0;
  for (int k = 0; k < 9; ++k) {
    d[k] = static_cast<double>(in.predicted[k] - in.target[k]);
    // Angles that are switched off count here too, so hiding one does not change the scale of the
    // others.
    m = std::max(m, std::fabs(d[k]));
  }
  const double dg = static_cast<double>(in.predicted[core::kTextureG] - in.target[core::kTextureG]);
  m = std::max(m, std::fabs(dg));
  const double s = SparkleScale(m);
  // Zero lies at 200 in all three fields and the full scale is 200 units. With s = 10 a difference
  // of 5 lands on 300 and one of -2.5 on 150.
  auto at = [s](double v) { return 200 + ToPixel(v * 200.0 / s); };

  // Strips two units high form a neutral ramp whose lightness rises from 0 to about 66.3 at the
  // top. The grid and the bars go over it.
  for (int i = 0; i < 200; ++i)
    dc.FillSolidRect(gfx::Rect{420, 2 * i, 540, 2 * i + 2}, graph_paint::LabDisplayColour({i / 3.0, 0.0, 0.0}));
  const gfx::Pen grid{gfx::PS_SOLID, 1, gfx::RGB(100, 100, 100)};
  dc.SelectPen(grid);
  constexpr double kPi = 3.1415926;
  for (int r = 20; r <= 200; r += 20)
    for (int j = 0; j <= 180; ++j) {
      const double t0 = kPi / 180.0 * (2 * j), t1 = kPi / 180.0 * (2 * j + 2);
      Line(dc, 200 + ToPixel(r * std::cos(t0)), 200 + ToPixel(r * std::sin(t0)), 200 + ToPixel(r * std::cos(t1)),
           200 + ToPixel(r * std::sin(t1)));
    }
  for (int k = 1; k <= 19; ++k) {
    if (k == 10) continue;
    Line(dc, 20 * k, 0, 20 * k, 400);
    Line(dc, 0, 20 * k, 400, 20 * k);
    Line(dc, 420, 20 * k, 540, 20 * k);
    Line(dc, 560, 20 * k, 605, 20 * k);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(150, 150, 150)});
  Line(dc, 0, 200, 400, 200);
  Line(dc, 200, 0, 200, 400);
  Line(dc, 420, 200, 540, 200);
  Line(dc, 560, 200, 605, 200);

  dc.SelectFont(GothicFont(24));
  // The plane plots Sa across and Si up, each read at its own position of the texture values.
  auto sg = [](int a) { return core::kTextureSg15 + 3 * a; };
  auto si = [](int a) { return core::kTextureSi15 + 3 * a; };
  auto sa = [](int a) { return core::kTextureSa15 + 3 * a; };
  for (int a = 0; a < 3; ++a) {
    if (!in.angle_shown[a]) continue;
    const int x = at(d[sa(a)]), y = at(d[si(a)]);
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(150, 150, 150)});
    Line(dc, x, 200, x, y);
    Line(dc, 200, y, x, y);
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 0)});
    Line(dc, 200, 200, x, y);
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 5, 5)});
    dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
    dc.Ellipse(x - 5, y - 5, x + 5, y + 5);
    // Opaque text would paint a black box over the marker. The mode stays transparent until the
    // captions further down set it back.
    dc.SetBkMode(gfx::TRANSPARENT);
    Text(dc, x - 7, y - 7, std::to_string(a + 1), gfx::RGB(50, 50, 50));
    Text(dc, x - 5, y - 5, std::to_string(a + 1), gfx::RGB(255, 255, 255));
    const float third = 100.0f / 3.0f;
    // The bars stand 8 units apart, the first from 434 to 459 and the second from 467 to 492. A
    // negative difference gives a bar that hangs below the zero line.
    dc.FillSolidRect(gfx::Rect{ToPixel(a * third) + 434, 200, ToPixel((a + 1) * third) + 426, at(d[sg(a)])},
                     gfx::RGB(0, 255, 0));
  }
  dc.FillSolidRect(gfx::Rect{572, 200, 593, at(dg)}, gfx::RGB(150, 150, 150));

  // The work's tolerance about the target: a contour in the plane and a box on the DG bar.
  if (in.tolerance[0] != 0.0f || in.tolerance[1] != 0.0f) {
    dc.SelectBrush(gfx::Brush::Null());
    for (int t = 0; t < 2; ++t) {
      const core::TextureTriple centre{in.target[si(t)], in.target[sa(t)], in.target[core::kTextureG]};
      core::ContourPoint points[180];
      core::TextureToleranceContour(centre, in.tolerance[t], points, t, 0);
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, t == 0 ? gfx::RGB(0, 255, 255) : gfx::RGB(0, 255, 0)});
      for (int k = 0; k < 180; ++k) {
        const core::ContourPoint& a = points[k];
        const core::ContourPoint& b = points[k == 179 ? 0 : k + 1];
        // The contour's offsets are Si first and Sa second.
        Line(dc, at(a.y), at(a.x), at(b.y), at(b.x));
      }
      // This call overwrites points, so the contour has to be on the canvas by now. The box takes
      // its two ends from points 45 and 135 of the new set.
      core::TextureToleranceContour(centre, in.tolerance[t], points, t, 1);
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(220, 220, 0)});
      dc.Rectangle(569, at(points[45].y), 596, at(points[135].y));
    }
  }

  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
  // Selected again because the tolerance branch may not have run. With the marker's white brush
  // still in place the rectangles would fill over the plots.
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(0, 0, 400, 400);
  dc.Rectangle(420, 0, 540, 400);
  dc.Rectangle(560, 0, 605, 400);

  dc.SelectFont(GothicFont(26));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  const gfx::Color yellow = gfx::RGB(255, 255, 0), white = gfx::RGB(230, 230, 230);
  Text(dc, 0, 435, Printf("SCALE:%4.1f", s), gfx::RGB(255, 0, 0));
  Text(dc, 300, 435, "DSa-DSi", yellow);
  Text(dc, 425, 435, "DSg", yellow);
  Text(dc, 558, 435, "DG", yellow);
  Text(dc, 365, 225, "Sa", yellow);
  Text(dc, 210, 390, "Si", yellow);
  Text(dc, 620, 435, Printf(" DT:%5.1f", in.distance), gfx::RGB(155, 255, 155));
  static constexpr const char* kAngles[3] = {"=15 Deg.=", "=45 Deg.=", "=75 Deg.="};
  static constexpr const char* kValues[3] = {"DSg:%5.1f", "DSa:%5.1f", "DSi:%5.1f"};
  for (int a = 0; a < 3; ++a) {
    const int y = 400 - 125 * a;
    Text(dc, 620, y, kAngles[a], white);
    const int shown[3] = {sg(a), sa(a), si(a)};
    for (int k = 0; k < 3; ++k) Text(dc, 620, y - 25 * (k + 1), Printf(kValues[k], d[shown[k]]), white);
  }
  Text(dc, 620, 25, Printf("DG :%5.1f", dg), white);
  dc.RestoreDC();
}

void PaintImageBandPanel(gfx::Canvas& dc, gfx::Size client, const ImageBandPanelInput& in) {
  dc.SaveDC();
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  const bool large = in.graph_simulation;
  if (large)
    Anisotropic(dc, 300, 380, client, ToPixel(static_cast<float>(client.cx) * in.origin_x_fraction),
                ToPixel(static_cast<float>(client.cy) * 0.9f));
  else
    Anisotropic(dc, in.bands_only ? 240 : 300, 350, client, 7,
                ToPixel(static_cast<float>(client.cy) * 325.0f / 350.0f));
  dc.FillSolidRect(gfx::Rect{0, 0, in.bands_only ? 210 : 260, 300}, kBlack);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
  for (int i = 1; i <= 6; ++i) Line(dc, 30 * i, 0, 30 * i, 300);
  for (int i = 1; i <= 9; ++i) {
    Line(dc, 0, 30 * i, 210, 30 * i);
    if (!in.bands_only) Line(dc, 230, 30 * i, 260, 30 * i);
  }
  // Target and prediction rise from 0, the difference from the centre line.
  auto column = [&](int x, float target, float prediction, float scale, float difference_scale) {
    // The cost chart draws a band at its full height, above the plot's frame too.
    auto height = [&](float v) { return in.bands_only ? ToPixel(v * scale) : std::clamp(ToPixel(v * scale), 0, 300); };
    // At the band factor of 5 a value of 60 fills the 300 units; at the gloss factor of 3 a value
    // of 100 does.
    const int t = height(target);
    const int p = height(prediction);
    // A prediction of 0 counts as none; otherwise the whole target would appear as a negative
    // difference. With target 20 and prediction 23 the bar rises 30 units at a factor of 10 and 60
    // at 20. The limit of 150 either way is the distance from the centre line to the frame.
    const int d = prediction == 0.0f ? 0 : std::clamp(ToPixel((prediction - target) * difference_scale), -150, 150);
    if (t != 0) dc.FillSolidRect(gfx::Rect{x, 0, x + 8, t}, gfx::RGB(80, 180, 80));
    if (p != 0) dc.FillSolidRect(gfx::Rect{x + 11, 0, x + 19, p}, gfx::RGB(150, 50, 50));
    if (d != 0) dc.FillSolidRect(gfx::Rect{x + 5, 150, x + 13, 150 + d}, gfx::RGB(220, 220, 100));
  };
  if (in.target[0] != 0.0f || in.bands_only)
    for (int b = 0; b < 7; ++b) column(30 * b + 5, in.target[b], in.prediction[b], 5.0f, large ? 20.0f : 10.0f);
  if (in.target_gloss != 0.0f && !in.bands_only) column(235, in.target_gloss, in.predicted_gloss, 3.0f, 20.0f);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, large ? gfx::RGB(110, 110, 110) : gfx::RGB(170, 170, 170)});
  // The empty brush keeps the frames from covering the bars drawn before them.
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(0, 0, 210, 300);
  if (in.bands_only) {
    dc.RestoreDC();
    return;
  }
  dc.Rectangle(230, 0, 260, 300);
  Line(dc, 0, 150, 210, 150);
  Line(dc, 230, 150, 260, 150);
  dc.SelectFont(GothicFont(in.caption_height));
  dc.SetBkMode(gfx::OPAQUE);
  const gfx::Color grey = gfx::RGB(200, 200, 200);
  const int caption_y = large ? 328 : 314;
  Text(dc, 0, caption_y, in.band_caption, grey);
  Text(dc, 230, caption_y, in.gloss_caption, grey);
  static constexpr const char* kScales[7] = {"1 ", "2 ", "4 ", "8 ", "16", "32", "64"};
  for (int b = 0; b < 7; ++b) Text(dc, 10 + 30 * b, -5, kScales[b], grey);
  dc.RestoreDC();
}

void PaintFormulaPanel(gfx::Canvas& dc, gfx::Size client, const FormulaPanelLines& panel) {
  dc.SaveDC();
  dc.SelectFont(RegionFont(panel.font_region, panel.font_height));
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  dc.SetBkColor(kBlack);
  for (const PanelLine& line : panel.lines) Text(dc, line.x, line.y, line.text, line.colour);
  // The rules come after the text so that they lie over it. The call saves and restores the canvas
  // itself, nested inside this painter's own pair.
  PaintFormulaPanelRules(dc, client, panel);
  dc.RestoreDC();
}

// No mapping is set and nothing is cleared here, so positions count in the units the canvas
// already has, and earlier drawing stays.
void PaintFormulaPanelRules(gfx::Canvas& dc, gfx::Size client, const FormulaPanelLines& panel) {
  dc.SaveDC();
  for (const PanelRule& rule : panel.rules) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, rule.colour});
    Line(dc, rule.x0, rule.y, rule.x1 < 0 ? client.cx : rule.x1, rule.y);
  }
  dc.RestoreDC();
}

}  // namespace gui::graphs
