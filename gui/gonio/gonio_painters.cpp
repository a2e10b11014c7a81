/*
 * Paints one graph area of the window into an image: the area is cleared to black, the row count
 * clamped, and the kind's family decides which painter runs. The plane and curve painters here
 * work in plot units, 0..1000 each way with y upwards, and leave the step to pixels to PlotMap.
 * Each of them settles its scales from the measured values first, because grid, labels and data
 * all depend on them, and draws the data last so that it lies on top. Without rows they still draw
 * the empty diagram and stop before the data. Spans and starts are shared through
 * core::AreaScaleSettings, which fixed scales read and the automatic spectral scales write.
 */
#include "gui/gonio/gonio_painters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/measure_sides.h"
#include "gui/gonio/gonio_3d_painters.h"
#include "gui/gonio/gonio_panels.h"
#include "gui/gonio/graph_areas.h"
#include "gui/gonio/painter_support.h"
#include "gui/gonio/spectrum_locus.h"
#include "platform/text/text.h"

namespace gui::gonio {

namespace gfx = platform::gfx;
using platform::text::Format;

using namespace painter;

namespace {

// --- colour planes with a lightness bar (kinds 0, 2, 5)

// What differs among the three planes; the rest of their layout is shared.
struct PlaneVariant {
  int kind;
  int h, v, bar;     // value indexes of the plane axes and the bar
  // At 0.1 the plot starts 140 of the 1400 units in, which leaves room for the vertical axis
  // labels at negative x.
  double origin_x;   // fraction of the width at plot x 0
  bool one_scale;    // one common scale whatever the area's aspect
  int label_height;  // pixels, or plot units when the plane follows the aspect
  // In plot units; the labels start here, in the gap between the plot's right edge at 1000 and the
  // bar's left edge at 1150.
  int bar_label_x;
  const char* bar_format;
  int dot, mark;  // half-sizes: pixels, or plot units when the plane follows the aspect
};
constexpr PlaneVariant kPlanes[] = {
    {0, core::kSideA, core::kSideB, core::kSideL, 0.1, true, 10, 1050, "%5.1f", 3, 5},
    {2, core::kSideU, core::kSideV, core::kSideL, 0.1, true, 10, 1080, "%5.1f", 3, 5},
    {5, core::kSideSmallX, core::kSideSmallY, core::kSideY, 0.06, false, 20, 1110, "%3.0f", 6, 10},
};
// The plot's 1000 units stand for 0..0.85 in both x and y, so x = 0.34 lies at unit 400.
// Background, labels and locus all use this extent and must agree on it.
constexpr double kChromaticityExtent = 0.85;

void FillPlot(gfx::Canvas& dc, const PlotMap& m, double x0, double y0, double x1, double y1, gfx::Color c) {
  dc.FillSolidRect(m.Cell(x0, y0, x1, y1), c);
}

// When ScreenColour raises its flag and a retry is allowed, the cell takes the colour of a point
// at L* 65 with a fifth of its a and b, which keeps the hue direction. The second call passes
// false, so the recursion goes one level deep at the most.
gfx::Color LabCellColour(double l, double a, double b, bool retry) {
  core::ColourTriple xyz{};
  core::LabToXYZ({l, a, b}, xyz, 2, 1);
  bool zero = false;
  const gfx::Color c = ScreenColour(xyz, 1.0, &zero);
  return zero && retry ? LabCellColour(65, 0.2 * a, 0.2 * b, false) : c;
}

// The locus of `observer` in plot units of the plane's axes.
LocusLine PlotLocus(int observer, bool luv, const Axis& ax, const Axis& ay) {
  // The points are rescaled in this function's own variable, so the next call starts again from
  // the chromaticities SpectrumLocus returns.
  LocusLine plot = SpectrumLocus(observer);
  for (LocusPoint& q : plot) {
    double x = q.x, y = q.y;
    if (luv) {
      // The denominator X + 15Y + 3Z with Z written as 1 - x - y. For x = y = 1/3 it is 6.333,
      // which gives u' = 0.2105 and v' = 0.4737.
      const double d = x + 15 * y + 3 * (1 - x - y);
      x = 4 * q.x / d;
      y = 9 * q.y / d;
      q = {static_cast<float>(ax.Plot(x)), static_cast<float>(ay.Plot(y))};
    } else {
      q = {x * 1000 / kChromaticityExtent, y * 1000 / kChromaticityExtent};
    }
  }
  return plot;
}

// Each cell takes the colour of its lower left corner. The a*b* plane is filled completely; the
// two chromaticity planes fill only cells inside the spectrum locus, and the rest stays the black
// that PaintGonioArea laid down.
void PaintPlaneBackground(gfx::Canvas& dc, const PlotMap& m, const PlaneVariant& pv, const Axis& ax, const Axis& ay,
                          double lightness) {
  if (pv.kind == 0) {
    for (int i = 0; i < 200; ++i)
      for (int j = 0; j < 200; ++j)
        FillPlot(dc, m, 5 * i, 5 * j, 5 * i + 5, 5 * j + 5,
                 LabCellColour(lightness, i / 200.0 * ax.span + ax.start, j / 200.0 * ay.span + ay.start, true));
    return;
  }
  const bool luv = pv.kind == 2;
  // The scan works on the locus in plot units, the same units as the cell corners tested below, so
  // the locus has to go through the same axes as the cells. The chromaticity diagram has a
  // constant extent and ignores the axes passed to PlotLocus.
  const LocusScan scan = luv ? ScanLocus(PlotLocus(0, true, ax, ay), 5001, 140, 141)
                             : ScanLocus(PlotLocus(1, false, ax, ay), 1000, 135, 136);
  // 500 x 500 cells of 2 units cover the plot; c counts columns to the right and r rows upwards.
  for (int c = 0; c < 500; ++c)
    for (int r = 0; r < 500; ++r) {
      if (!scan.Inside(2 * c, 2 * r)) continue;
      core::ColourTriple xyz{};
      if (luv) {
        core::LuvToXYZ({lightness, c / 500.0 * ax.span + ax.start, r / 500.0 * ay.span + ay.start}, xyz, 2, 1);
      } else {
        // A cell's x and y with z = 1 - x - y, times 100, make a triple that sums to 100. Column
        // 200 gives x = 200 / 500 * 0.85 = 0.34.
        const double x = c / 500.0 * kChromaticityExtent, y = r / 500.0 * kChromaticityExtent;
        xyz = {100 * x, 100 * y, 100 * (1 - x - y)};
      }
      FillPlot(dc, m, 2 * c, 2 * r, 2 * c + 2, 2 * r + 2, ScreenColour(xyz, luv ? 0.5 : 0.8));
    }
}

void PaintPlaneBar(gfx::Canvas& dc, const PlotMap& m, const PlaneVariant& pv, const Axis& az) {
  // The grey ramp depends on the height alone and not on the Y scale: it runs from 0 at the bottom
  // to 254 in the last step, since 499 / 500 * 255 is cut to a whole number.
  if (pv.kind == 5) {
    for (int i = 0; i < 500; ++i) {
      const int g = static_cast<int>(i / 500.0 * 255);
      FillPlot(dc, m, 1150, 2 * i, 1250, 2 * i + 2, gfx::RGB(g, g, g));
    }
    return;
  }
  // The bar stops brightening at L* 65.
  for (int i = 0; i < 200; ++i)
    FillPlot(dc, m, 1150, 5 * i, 1250, 5 * i + 5,
             LabCellColour(std::min(i / 200.0 * az.span + az.start, 65.0), 0, 0, false));
}

void PaintPlaneGrid(gfx::Canvas& dc, const PlotMap& m, const PlaneVariant& pv) {
  const gfx::Pen grid{gfx::PS_SOLID, 1, kGridColour}, white{gfx::PS_SOLID, 1, kWhite};
  dc.SelectPen(grid);
  if (pv.kind == 0) {
    for (int i = 1; i < 20; ++i) {
      dc.SelectPen(i == 10 ? white : grid);
      Line(dc, m.P(50 * i, 0), m.P(50 * i, 1000));
    }
    for (int i = 1; i < 20; ++i) {
      dc.SelectPen(i == 10 ? white : grid);
      Line(dc, m.P(0, 50 * i), m.P(1000, 50 * i));
      // Back to the grid pen before the bar's line, as the middle pass would otherwise draw it
      // white.
      dc.SelectPen(grid);
      Line(dc, m.P(1150, 50 * i), m.P(1250, 50 * i));
    }
  } else if (pv.kind == 2) {
    for (int i = 1; i < 10; ++i) Line(dc, m.P(100 * i, 0), m.P(100 * i, 1000));
    for (int i = 1; i < 10; ++i) Line(dc, m.P(0, 100 * i), m.P(1000, 100 * i));
    for (int i = 1; i < 20; ++i) Line(dc, m.P(1150, 50 * i), m.P(1250, 50 * i));
  } else {
    // Seventeen steps of 0.05 make up the extent of 0.85. Positions are cut to whole units, so
    // step 1 lies at 58 and step 17 at 1000; the labels use the same formula to stay on their
    // lines.
    auto at = [](int i) { return static_cast<int>(i / 17.0 * 1000); };
    for (int i = 1; i <= 16; ++i) Line(dc, m.P(at(i), 0), m.P(at(i), 1000));
    for (int i = 1; i <= 16; ++i) {
      Line(dc, m.P(0, at(i)), m.P(1000, at(i)));
      Line(dc, m.P(1150, at(i)), m.P(1250, at(i)));
    }
  }
}

void PaintPlaneLabels(gfx::Canvas& dc, const PlotMap& m, const PlaneVariant& pv, const Axis& ax, const Axis& ay,
                      const Axis& az) {
  // Positions are plot units, so negative ones fall left of or below the plot. The small offsets
  // shift the text relative to its grid line, because TextOut gets a corner and not a centre.
  auto text = [&](double x, double y, const std::string& s) {
    const gfx::Point p = m.P(x, y);
    dc.TextOut(p.x, p.y, s);
  };
  if (pv.kind == 0) {
    for (int p = 0; p <= 1000; p += 50) text(-85, p + 5, Format("%3.0f", ay.Value(p)));
    for (int p = 0; p <= 1000; p += 50) text(p - 15, -5, Format("%3.0f", ax.Value(p)));
  } else if (pv.kind == 2) {
    for (int p = 0; p <= 1000; p += 100) text(-75, p + 5, Format("%4.2f", ay.Value(p)));
    for (int p = 0; p <= 1000; p += 100) text(p - 30, -8, Format("%4.2f", ax.Value(p)));
  } else {
    auto at = [](int i) { return static_cast<int>(i / 17.0 * 1000); };
    for (int i = 0; i <= 17; ++i) text(-42, at(i) + 12, Format("%4.2f", i / 17.0 * kChromaticityExtent));
    for (int i = 0; i <= 17; ++i) text(at(i) - 12, -5, Format("%4.2f", i / 17.0 * kChromaticityExtent));
  }
  // The Y bar's labels leave its start out.
  for (int p = 0; p <= 1000; p += 50)
    text(pv.bar_label_x, p + 5, Format(pv.bar_format, pv.kind == 5 ? p / 1000.0 * az.span : az.Value(p)));
}

// The axes are resolved before anything is drawn, since background, bar, labels and dots read
// them. The later layers then cover the earlier ones: cells, bar, grid, labels, circles, frames,
// locus outline and at last the measured points.
void PaintPlane(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a, const PlaneVariant& pv) {
  const int area = a.area_index;
  // Two variants always keep equal units in both directions; the third does so only while the
  // area's aspect mode is 0.
  const bool one_scale = pv.one_scale || core::GonioGraphSettings.aspectMode[area] == 0;
  PlotMap m(w, h, 1400, 1100, pv.origin_x, 0.95, one_scale);
  // The diagram's logical mapping puts its origin on a whole pixel.
  if (!pv.one_scale) m.ox = static_cast<int>(m.ox), m.oy = static_cast<int>(m.oy);
  Axis ax, ay, az;
  if (pv.kind == 0) {
    // Magnitudes are collected, not signed values, because the a and b axes must reach equally far
    // on both sides of zero.
    double mx = 0, my = 0, mz = 0;
    ForCountedValues(a, [&](int s, int r) {
      mx = std::max(mx, std::fabs(Colour(s, r, pv.h)));
      my = std::max(my, std::fabs(Colour(s, r, pv.v)));
      mz = std::max(mz, std::fabs(Colour(s, r, pv.bar)));
    });
    ax = ResolveAxis(area, 0, SymmetricAxis(mx));
    ay = ResolveAxis(area, 1, SymmetricAxis(my));
    az = ResolveAxis(area, 2, FromZeroAxis(mz));
  } else if (pv.kind == 2) {
    // The lows start at 1 and the highs at 0, so without any counted value the difference is -1
    // and RangeAxis chooses nothing.
    double hx = 0, lx = 1, hy = 0, ly = 1, mz = 0;
    ForCountedValues(a, [&](int s, int r) {
      hx = std::max(hx, std::fabs(Colour(s, r, pv.h)));
      lx = std::min(lx, std::fabs(Colour(s, r, pv.h)));
      hy = std::max(hy, std::fabs(Colour(s, r, pv.v)));
      ly = std::min(ly, std::fabs(Colour(s, r, pv.v)));
      mz = std::max(mz, std::fabs(Colour(s, r, pv.bar)));
    });
    ax = ResolveAxis(area, 0, RangeAxis(hx, lx));
    ay = ResolveAxis(area, 1, RangeAxis(hy, ly));
    az = ResolveAxis(area, 2, FromZeroAxis(mz));
  } else {
    ax = ay = Axis{kChromaticityExtent, 0};
    double mz = 0;
    ForCountedValues(a, [&](int s, int r) { mz = std::max(mz, Colour(s, r, pv.bar)); });
    AxisChoice c = FromZeroAxis(mz);
    // With no positive Y among the counted values the bar is offered 0..100 instead of no choice.
    if (!c.found) c = {true, 100, 0};
    az = ResolveAxis(area, 2, c);
    // A fixed Y bar keeps its start in thousandths of its span.
    if (core::AreaScaleSettings.scaleFixed[area][2])
      az.start = core::AreaScaleSettings.scaleStart[area][2] / 1000.0 * az.span;
  }
  PaintPlaneBackground(dc, m, pv, ax, ay, core::GonioGraphSettings.backgroundLightness);
  PaintPlaneBar(dc, m, pv, az);
  PaintPlaneGrid(dc, m, pv);
  // Variants that follow the aspect give the label height in plot units, so it is scaled by the
  // vertical factor. The lower bound of 1 keeps a tiny area from asking for a font of height 0.
  LabelFont(dc, pv.one_scale ? pv.label_height : std::max(1, static_cast<int>(pv.label_height * m.sy)));
  PaintPlaneLabels(dc, m, pv, ax, ay, az);
  const gfx::Pen grid{gfx::PS_SOLID, 1, kGridColour}, white{gfx::PS_SOLID, 1, kWhite};
  if (pv.kind == 0) {
    dc.SelectPen(grid);
    // Ten circles of equal chroma steps around the plot's middle, with radii 50 to 500; the
    // largest one touches the frame. They are rings round a = b = 0 as long as both axes are
    // symmetric.
    for (int k = 1; k <= 10; ++k) {
      const double r = 50 * k;
      // Each circle is made of 360 chords of one degree. Its points go through the plot map, so
      // the circles share the grid's scale.
      for (int d = 0; d < 360; ++d) {
        auto at = [&](int deg) {
          return m.P(static_cast<int>(r * std::cos(deg * kPlanePi / 180)) + 500,
                     static_cast<int>(r * std::sin(deg * kPlanePi / 180)) + 500);
        };
        Line(dc, at(d), at(d + 1));
      }
    }
  }
  dc.SelectPen(white);
  const gfx::Point frame[] = {m.P(0, 0), m.P(0, 1000), m.P(1000, 1000), m.P(1000, 0), m.P(0, 0)};
  dc.Polyline(frame);
  const gfx::Point bar[] = {m.P(1150, 0), m.P(1150, 1000), m.P(1250, 1000), m.P(1250, 0), m.P(1150, 0)};
  dc.Polyline(bar);
  if (pv.kind == 5) {
    const LocusLine plot = PlotLocus(1, false, ax, ay);
    auto at = [&](int i) { return m.P(static_cast<int>(plot[i].x), static_cast<int>(plot[i].y)); };
    for (int i = 0; i + 1 < kLocusPoints; ++i) Line(dc, at(i), at(i + 1));
    // Joins the two ends of the open locus with a straight line, which closes the outline.
    Line(dc, at(0), at(kLocusPoints - 1));
  }
  // Everything above is drawn without rows too; from here on row 0 is read.
  if (a.rows <= 0) return;
  // A negative result means that no row is to be marked.
  const int selected = SelectedRow(a.rows);
  // Dots of the plane that follows the aspect are sized in plot units.
  auto dot = [&](const gfx::Point& plot, int d) {
    if (pv.one_scale) return Dot(dc, m.P(plot.x, plot.y), d);
    const gfx::Rect r = m.Cell(plot.x - d, plot.y - d, plot.x + d, plot.y + d);
    dc.Ellipse(r.left, r.top, r.right, r.bottom);
  };
  for (int side = 0; side < 2; ++side) {
    if (!SideDrawn(side, a.sides)) continue;
    // On this plane a side whose first row has lightness 0 counts as empty and is skipped;
    // otherwise its rows would all be drawn as if measured.
    if (pv.kind == 5 && Colour(side, 0, core::kSideL) == 0) continue;
    const SideStyle& st = kSideStyles[side];
    auto plane_point = [&](int r) -> gfx::Point {
      return {static_cast<int>(ax.Plot(Colour(side, r, pv.h))), static_cast<int>(ay.Plot(Colour(side, r, pv.v)))};
    };
    // Spreads the rows evenly across the bar's 100 units, so with five rows they stand 25 apart
    // and row 2 falls on 1200. The single-row case also avoids a division by zero.
    auto bar_point = [&](int r) -> gfx::Point {
      // A single row stands in the bar's middle.
      const int x = a.rows > 1 ? 1150 + static_cast<int>(100.0 / (a.rows - 1) * r) : 1200;
      return {x, static_cast<int>(az.Plot(Colour(side, r, pv.bar)))};
    };
    auto line = [&](const gfx::Point& p, const gfx::Point& q) { Line(dc, m.P(p.x, p.y), m.P(q.x, q.y)); };
    dc.SelectPen({gfx::PS_SOLID, 1, st.line});
    dc.SelectBrush(gfx::Brush::Solid(st.dot));
    // Lines come before dots so that the dots cover the joints, and the selected row's larger
    // marks follow after all rows of the side.
    for (int r = 0; r + 1 < a.rows; ++r) line(plane_point(r), plane_point(r + 1));
    for (int r = 0; r < a.rows; ++r) dot(plane_point(r), pv.dot);
    for (int r = 0; r + 1 < a.rows; ++r) line(bar_point(r), bar_point(r + 1));
    for (int r = 0; r < a.rows; ++r) dot(bar_point(r), pv.dot);
    if (selected >= 0) {
      dc.SelectPen(white);
      dc.SelectBrush(gfx::Brush::Solid(st.mark));
      dot(plane_point(selected), pv.mark);
      dot(bar_point(selected), pv.mark);
    }
  }
}

// --- curves over wavelength (kinds 7, 15) and over the rows (kinds 11..14)

// The logical window of the curve graphs: 1100 units each way, the plot 0..1000 with margins
// of 50, y upwards. Only the Iso and An-iso buttons set the aspect (0 and 1), and a canvas
// has no earlier mapping of its own to keep, so any value but 0 is drawn anisotropic.
// The window opens every area with 0 (isotropic) and its options page sets only 0 and 1, so no
// other value arises; one would be drawn anisotropic rather than in the context's own unmapped
// pixels, which would put the plot upside down in the area's corner.
PlotMap CurveWindow(int w, int h, int area) {
  return PlotMap(w, h, 1100, 1100, 50.0 / 1100, 1050.0 / 1100, core::GonioGraphSettings.aspectMode[area] == 0);
}

// A pen width in logical units of the curve window.
int LogicalWidth(const PlotMap& m, int width) {
  // Scales by the smaller of the two factors so that a stretched window does not thicken the
  // curves, and never goes below 1. A width of 8 at factors 0.5 and 0.9 becomes 4.
  return std::max(1, static_cast<int>(std::lround(width * std::min(m.sx, m.sy))));
}

// DecadeLines gives heights as fractions of the plot, so 0.25 becomes unit 250. The caller's pen
// is used as it stands.
void DrawDecadeGrid(gfx::Canvas& dc, const PlotMap& m, int span) {
  for (double v : DecadeLines(span)) {
    const int y = static_cast<int>(v * 1000);
    Line(dc, m.P(0, y), m.P(1000, y));
  }
}

void DrawPlotFrame(gfx::Canvas& dc, const PlotMap& m, gfx::Color c) {
  dc.SelectPen({gfx::PS_SOLID, 1, c});
  const gfx::Point frame[] = {m.P(0, 0), m.P(0, 1000), m.P(1000, 1000), m.P(1000, 0), m.P(0, 0)};
  dc.Polyline(frame);
}

// Leaves the text colour red, so text in another colour must be drawn before it or set its own
// colour again.
void DrawScaleCaption(gfx::Canvas& dc, const PlotMap& m, const std::string& text) {
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  const gfx::Point caption = m.P(0, 1040);
  dc.TextOut(caption.x, caption.y, text);
}

}  // namespace

// A fixed scale takes its stored span, or the automatic step when that span is not positive, and
// its start in thousandths of the span: a stored 200 with span 50 starts at 10. An automatic scale
// starts at 0. The span returned is the divisor in the curve painters, so empty_step has to be
// positive.
ValueScale ResolveValueScale(int area, int axis, double largest, double empty_step, bool write) {
  auto& s = core::AreaScaleSettings;
  const double step = largest > 0 ? PickScaleStep(largest) : empty_step;
  if (s.scaleFixed[area][axis]) {
    const double span = s.scaleSpan[area][axis] > 0 ? s.scaleSpan[area][axis] : step;
    return {span, s.scaleStart[area][axis] / 1000.0 * span};
  }
  // Only an automatic scale gets here, so a fixed one is never overwritten. Callers pass false for
  // a quantity the area does not draw, which leaves its stored scale untouched.
  if (write) {
    s.scaleSpan[area][axis] = static_cast<float>(step);
    s.scaleStart[area][axis] = 0;
  }
  return {step, 0};
}

std::vector<SpectralBand> SpectralBands() {
  // The rows hold the measurement range (the one a loaded file sets), not the calculation
  // range the matching uses.
  const auto& range = core::SettingsBlock.WavelengthRange;
  // The clamp bounds the loop below whatever count the instrument settings hold.
  const int n = std::clamp<int>(core::MeasureConditions.InstrumentBandCount2, 0, core::kSideRowValues);
  std::vector<SpectralBand> bands;
  // Only bands on the rows' fixed layout; a range off it falls back to 400..700 nm.
  for (int b = 0; b < n && range[2] > 0; ++b) {
    // Start plus whole steps: with a start of 400 and a step of 10, band 5 is 450 nm.
    const int nm = range[0] + b * range[2];
    const int slot = core::SideBandOf(nm);
    if (slot >= 0) bands.push_back({nm, slot});
  }
  // Two bands are the least that make a curve. PaintSpectral divides by the band count minus 1 and
  // relies on this fallback to 31 bands of 10 nm.
  if (bands.size() < 2) {
    bands.clear();
    for (int b = 0; b < 31; ++b) bands.push_back({400 + 10 * b, core::kSideBand400 + b});
  }
  return bands;
}

// Variant 0 draws reflectance, 1 draws K/S and 2 both. Both scales are always worked out, but only
// those of drawn quantities are written back to the area's settings. The maxima run over all rows
// of the counted sides, not just the selected row.
SpectralScales ChooseSpectralScales(int area, int variant, int rows, int sides) {
  const std::vector<SpectralBand> bands = SpectralBands();
  double largest[2] = {0, 0};  // reflectance in percent, K/S
  for (int side = 0; side < 2; ++side) {
    if (!SideCounts(side, sides)) continue;
    for (int r = 0; r < std::clamp(rows, 0, core::kSideRows); ++r)
      for (const SpectralBand& b : bands) {
        const double v = core::SideSpectra[side][r][b.slot];
        largest[0] = std::max(largest[0], SpectralQuantity(v, false));
        largest[1] = std::max(largest[1], SpectralQuantity(v, true));
      }
  }
  SpectralScales sc;
  sc.ref = ResolveValueScale(area, 1, largest[0], 100, variant != 1);
  sc.ks = ResolveValueScale(area, 2, largest[1], ScaleStepTable[0], variant != 0);
  return sc;
}

// Gives the range as whole powers of ten. Both extremes start at 0, so the range always takes in
// 10 to the power 0 and, after the widening at the end, spans at least two decades; PaintSpectral
// can therefore divide by the span.
DecadeRange ChooseLogSpectralDecades(int variant, int rows, int sides) {
  const std::vector<SpectralBand> bands = SpectralBands();
  double high = 0, low = 0;
  for (int side = 0; side < 2; ++side) {
    if (!SideDrawn(side, sides)) continue;
    for (int r = 0; r < std::clamp(rows, 0, core::kSideRows); ++r)
      for (const SpectralBand& b : bands) {
        const double v = LogQuantity(core::SideSpectra[side][r][b.slot], variant == 1);
        if (core::SideSpectra[side][r][b.slot] <= 0 || v <= 0) continue;  // no logarithm
        high = std::max(high, std::log10(v));
        low = std::min(low, std::log10(v));
      }
  }
  // The casts cut toward zero and the extra decade then makes room. Values from 0.05 to 80 have
  // logarithms -1.30 and 1.90, which become -1 and 1 and give the range -2..2.
  return {static_cast<int>(low) - 1, static_cast<int>(high) + 1};
}

// The logarithmic graph names its two exponents, not the values they stand for. The other captions
// show spans only, so a start other than 0 does not appear in them.
std::string SpectralCaption(int kind, int variant, const SpectralScales& sc, const DecadeRange& d) {
  if (kind == 15) return Format("SCALE:%4.1f - %4.1f", static_cast<double>(d.bottom), static_cast<double>(d.top));
  if (variant == 2) return Format("SCALE Ref:%4.1f K/S:%5.2f", sc.ref.span, sc.ks.span);
  return Format("SCALE:%4.1f", variant == 1 ? sc.ks.span : sc.ref.span);
}

namespace {

struct ColumnRgb {
  float c[3];
};
// Maps 500 columns onto the first 320 locus points: column 250 takes point 160 and column 499
// point 319. The column is clamped, so any index is accepted.
ColumnRgb SpectrumColumnRgb(int column) {
  const LocusPoint& p = SpectrumLocus(0)[std::clamp(column, 0, 499) * 320 / 500];
  const double d = p.x + 15 * p.y + 3 * (1 - p.x - p.y);
  core::ColourTriple xyz{};
  core::LuvToXYZ({100, 4 * p.x / d, 9 * p.y / d}, xyz, 99, 99);
  // Scales the triple so that its largest component is 100, which evens out the brightness between
  // columns; a triple without a positive component is left as it is.
  const double top = std::max({xyz[0], xyz[1], xyz[2]});
  if (top > 0)
    for (double& c : xyz) c *= 100 / top;
  ColumnRgb rgb;
  core::XYZToWorkingRGB(xyz, rgb.c);
  return rgb;
}

// Brightness rises with the row, by the factor (row + 50) / 1200. A full channel gives 10 at row 0
// and 116 at row 499. Negative components, which colours outside the working space produce, are
// cut to 0, and the upper limit keeps a channel within 255.
gfx::Color ShadeRow(const ColumnRgb& rgb, int row) {
  auto channel = [&](float c) { return std::min(static_cast<int>(std::max(c, 0.0f) * 255 * (row + 50) / 1200), 255); };
  return gfx::RGB(channel(rgb.c[0]), channel(rgb.c[1]), channel(rgb.c[2]));
}

}  // namespace

gfx::Color SpectrumColumnColour(int column, int row) { return ShadeRow(SpectrumColumnRgb(column), row); }

// Keeps the converted colour of a column, so that At can shade any number of rows without
// converting again. At gives the same colours as SpectrumColumnColour.
SpectrumColumnShade SpectrumColumnShadeOf(int column) {
  const ColumnRgb c = SpectrumColumnRgb(column);
  return {{c.c[0], c.c[1], c.c[2]}};
}

gfx::Color SpectrumColumnShade::At(int row) const { return ShadeRow(ColumnRgb{{rgb[0], rgb[1], rgb[2]}}, row); }

namespace {

void PaintSpectral(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  const int area = a.area_index;
  const bool log = a.kind == 15;
  int variant = std::clamp<int>(core::GonioGraphSettings.valueVariant[area], 0, 2);
  if (log && variant == 2) variant = 0;  // the logarithmic graph has no combined variant
  const PlotMap m = CurveWindow(w, h, area);
  const std::vector<SpectralBand> bands = SpectralBands();
  const int n = static_cast<int>(bands.size());
  // Only the scales of the graph being drawn are chosen; the other set stays at its defaults and
  // is not used. Choosing the linear scales also stores the automatic ones for the area.
  const SpectralScales sc = log ? SpectralScales{} : ChooseSpectralScales(area, variant, a.rows, a.sides);
  const DecadeRange dec = log ? ChooseLogSpectralDecades(variant, a.rows, a.sides) : DecadeRange{};
  const int decades = dec.top - dec.bottom;
  // The background: one conversion a column, darker toward the bottom.
  for (int i = 0; i < 500; ++i) {
    // Row 499 is the brightest of a column, so if it comes out black all rows below it do too and
    // the column can be skipped.
    const gfx::Color top = SpectrumColumnColour(i, 499);
    if (top == gfx::RGB(0, 0, 0)) continue;
    for (int j = 0; j < 500; ++j)
      dc.FillSolidRect(m.Cell(2 * i, 2 * j, 2 * i + 2, 2 * j + 2), SpectrumColumnColour(i, j));
  }
  const gfx::Pen grid{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};
  const gfx::Pen hundred{gfx::PS_SOLID, 1, log ? gfx::RGB(220, 220, 0) : gfx::RGB(180, 180, 0)};
  if (!log) {
    dc.SelectPen(grid);
    for (int y = 100; y < 1000; y += 100) Line(dc, m.P(0, y), m.P(1000, y));
  }
  LabelFont(dc, std::max(1, static_cast<int>(32 * m.sy)));
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  // The first band stands on the left edge and the last on the right. With 31 bands, band 15 lies
  // at 500 and band 10 at 333.
  auto x_of = [&](int b) { return b * 1000 / (n - 1); };
  for (int b = 0; b < n; ++b) {
    const int x = x_of(b);
    // Whole hundreds of nanometres get the brighter pen and a label. These labels must precede the
    // scale caption, which changes the text colour.
    if (bands[b].nm % 100 == 0) {
      dc.SelectPen(hundred);
      const gfx::Point p = m.P(x - 25, -10);
      dc.TextOut(p.x, p.y, Format("%3dnm", bands[b].nm));
    } else {
      dc.SelectPen(grid);
    }
    Line(dc, m.P(x, 0), m.P(x, 1000));
  }
  if (log) DrawDecadeGrid(dc, m, decades);  // with the pen of the last wavelength line
  DrawPlotFrame(dc, m, gfx::RGB(170, 170, 170));
  DrawScaleCaption(dc, m, SpectralCaption(a.kind, variant, sc, dec));
  if (a.rows <= 0) return;
  // Turns a stored reflectance into a plot height. On the logarithmic graph with range -2..2, a
  // quantity of 10 stands at (1 + 2) * 1000 / 4 = 750. What has no logarithm stands where the
  // quantity 1 would, here at 500. K/S below the scale's start is held at the bottom edge, while
  // reflectance may leave the plot.
  auto y_of = [&](double r, bool ks) {
    double y;
    if (log) {
      const double v = LogQuantity(r, variant == 1);
      y = (r > 0 && v > 0 ? std::log10(v) - dec.bottom : -dec.bottom) * 1000 / decades;
    } else if (ks) {
      y = std::max((SpectralQuantity(r, true) - sc.ks.start) * 1000 / sc.ks.span, 0.0);
    } else {
      y = (SpectralQuantity(r, false) - sc.ref.start) * 1000 / sc.ref.span;
    }
    // The limit comes before the cast, because converting a double that does not fit into int is
    // undefined.
    return static_cast<int>(std::clamp(y, -32000.0, 32000.0));
  };
  struct CurvePens {
    gfx::Color ref, ks;
    int ref_width, ks_width;
  };
  // [selected][side]; the K/S curves of the other rows are thinner than their reflectance.
  const CurvePens pens[2][2] = {
      {{gfx::RGB(200, 200, 200), log ? gfx::RGB(200, 200, 200) : gfx::RGB(180, 180, 0), log ? 1 : 2, 1},
       {log ? gfx::RGB(250, 100, 250) : gfx::RGB(200, 100, 200), log ? gfx::RGB(250, 100, 250) : gfx::RGB(0, 170, 170),
        log ? 1 : 2, 1}},
      {{gfx::RGB(250, 250, 150), log ? gfx::RGB(250, 250, 150) : gfx::RGB(120, 200, 50), log ? 8 : 5, log ? 8 : 5},
       {gfx::RGB(255, 50, 255), log ? gfx::RGB(255, 50, 255) : gfx::RGB(120, 200, 50), log ? 8 : 5, log ? 8 : 5}},
  };
  // The logarithmic graph draws its single curve through the reflectance branch, also when the
  // quantity is K/S; y_of picks the quantity by the variant.
  const bool show_ref = log || variant != 1, show_ks = !log && variant != 0;
  auto curve = [&](int side, int row, const CurvePens& p) {
    const double* v = core::SideSpectra[side][row];
    for (int b = 0; b + 1 < n; ++b) {
      const int x1 = x_of(b), x2 = x_of(b + 1);
      const double r1 = v[bands[b].slot], r2 = v[bands[b + 1].slot];
      if (show_ref) {
        dc.SelectPen({gfx::PS_SOLID, LogicalWidth(m, p.ref_width), p.ref});
        Line(dc, m.P(x1, y_of(r1, false)), m.P(x2, y_of(r2, false)));
      }
      if (show_ks) {
        dc.SelectPen({gfx::PS_SOLID, LogicalWidth(m, p.ks_width), p.ks});
        Line(dc, m.P(x1, y_of(r1, true)), m.P(x2, y_of(r2, true)));
      }
    }
  };
  // A side must be both switched on and filled; an empty one would otherwise appear as flat
  // curves.
  auto drawn = [&](int side) { return SideDrawn(side, a.sides) && core::SideHoldsData(side); };
  // All rows of both sides go first and the selected row is drawn again afterwards with wider
  // pens, so that no other curve covers it.
  for (int side = 0; side < 2; ++side)
    if (drawn(side))
      for (int r = 0; r < a.rows; ++r) curve(side, r, pens[0][side]);
  const int selected = SelectedRow(a.rows);
  if (selected < 0) return;
  for (int side = 0; side < 2; ++side)
    if (drawn(side)) curve(side, selected, pens[1][side]);
}

// --- colour values over the row sequence (kinds 11..14)

// A sequence kind: its three values, how a value stands on the plot and its caption.
struct SequenceVariant {
  int kind;
  int values[3];
  int data_value;  // a side holds data when its row 0 has this value
  // Picks how the scales are gathered and whether the grid shows decades. SequencePlotY goes by
  // the kind number instead, so a changed mapping needs the matching case there as well.
  enum Mapping { kLabCentred, kLChHalves, kFromZero, kDecades } mapping;
};
constexpr SequenceVariant kSequences[] = {
    {11, {core::kSideL, core::kSideA, core::kSideB}, core::kSideL, SequenceVariant::kLabCentred},
    {12, {core::kSideL, core::kSideC, core::kSideH}, core::kSideL, SequenceVariant::kLChHalves},
    {13, {core::kSideX, core::kSideY, core::kSideZ}, core::kSideX, SequenceVariant::kFromZero},
    {14, {core::kSideX, core::kSideY, core::kSideZ}, core::kSideX, SequenceVariant::kDecades},
};

// The default of 100 keeps the spans above zero without data, as SequencePlotY divides by them.
double StepOrDefault(double largest) { return largest > 0 ? PickScaleStep(largest) : 100; }

// No logarithm of 0 or below: those stand at 0.
double Decade(double v) { return v > 0 ? std::log10(v) : 0; }

}  // namespace

// Works the scales out afresh from the rows on each call and neither reads nor stores the area's
// scale settings. An unknown kind gets the default scales.
SequenceScales ChooseSequenceScales(int kind, int rows, int sides) {
  SequenceScales sc;
  const SequenceVariant* sv = nullptr;
  for (const SequenceVariant& v : kSequences)
    if (v.kind == kind) sv = &v;
  if (!sv) return sc;
  double first = 0, second = 0, low = 0, high = 0;
  for (int side = 0; side < 2; ++side) {
    if (!SideDrawn(side, sides)) continue;
    for (int r = 0; r < std::clamp(rows, 0, core::kSideRows); ++r) {
      const double v0 = Colour(side, r, sv->values[0]), v1 = Colour(side, r, sv->values[1]),
                   v2 = Colour(side, r, sv->values[2]);
      switch (sv->mapping) {
        case SequenceVariant::kLabCentred:
        case SequenceVariant::kLChHalves:
          // The first value is drawn upwards from 0, so its signed maximum is enough. The other
          // two share one span and may be negative, hence their magnitudes.
          first = std::max(first, v0);
          second = std::max({second, std::fabs(v1), std::fabs(v2)});
          break;
        case SequenceVariant::kFromZero:
          first = std::max({first, v0, v1, v2});
          break;
        case SequenceVariant::kDecades:
          for (double v : {v0, v1, v2})
            if (v > 0) {
              high = std::max(high, std::log10(v));
              low = std::min(low, std::log10(v));
            }
          break;
      }
    }
  }
  // All four members are filled whatever the mapping; those it did not gather come from zeros and
  // so get their defaults.
  sc.first = StepOrDefault(first);
  sc.second = StepOrDefault(second);
  // As the extremes start at 0, the top is at least 1 and the bottom at most -1. Values from 0.5
  // to 95 have logarithms -0.30 and 1.98 and give the range -1..2.
  sc.top = static_cast<int>(high) + 1;
  sc.bottom = static_cast<int>(low) - 1;
  return sc;
}

int SequencePlotY(int kind, const SequenceScales& sc, int curve, double v) {
  const double span = sc.top - sc.bottom;
  double y = 0;
  switch (kind) {
    case 11:
      // Curve 0 uses the full height from 0; the other two have their zero at 500. With a second
      // span of 50, a value of -20 stands at 30 * 500 / 50 = 300.
      y = curve == 0 ? v * 1000 / sc.first : (v + sc.second) * 500 / sc.second;
      break;
    case 12:
      // Curve 1 rises from the bottom and fills only the lower half: 40 on a span of 100 stands at
      // 200. Curve 2 has its zero in the middle, so its positive values fill the upper half.
      y = curve == 0 ? v * 1000 / sc.first : curve == 1 ? v * 500 / sc.second : (v + sc.second) * 500 / sc.second;
      break;
    case 13:
      y = v * 1000 / sc.first;
      break;
    default:
      // With the range -1..2 a value of 10 stands at (1 + 1) * 1000 / 3, cut to 666. Values of 0
      // or below stand at 333, the same height as a value of 1.
      y = (Decade(v) - sc.bottom) * 1000 / span;
      break;
  }
  return static_cast<int>(std::clamp(y, -32000.0, 32000.0));
}

// For the linear kinds only the span of the first value is shown; the second span, where a kind
// uses one, stays out of the caption.
std::string SequenceCaption(int kind, const SequenceScales& sc) {
  if (kind == 14) return Format("SCALE:from%4.1f to%4.1f", static_cast<double>(sc.bottom), static_cast<double>(sc.top));
  return Format("SCALE:%4.1f", sc.first);
}

namespace {

void PaintSequence(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a, const SequenceVariant& sv) {
  const PlotMap m = CurveWindow(w, h, a.area_index);
  const SequenceScales sc = ChooseSequenceScales(sv.kind, a.rows, a.sides);
  const gfx::Pen grid{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};
  dc.SelectPen(grid);
  // The columns follow the measurement's bands, not the rows.
  const int bands = std::clamp<int>(core::MeasureConditions.BandCount, 0, core::kSideRowValues);
  // Starts at 1 because the frame draws the left edge; with a band count of 0 or 1 there are no
  // columns, and no division by zero either.
  for (int k = 1; k < bands; ++k) {
    const int x = k * 1000 / bands;
    Line(dc, m.P(x, 0), m.P(x, 1000));
  }
  if (sv.mapping == SequenceVariant::kDecades) {
    DrawDecadeGrid(dc, m, sc.top - sc.bottom);
  } else {
    for (int y = 100; y < 1000; y += 100) Line(dc, m.P(0, y), m.P(1000, y));
  }
  DrawPlotFrame(dc, m, gfx::RGB(170, 170, 170));
  LabelFont(dc, std::max(1, static_cast<int>(32 * m.sy)));
  DrawScaleCaption(dc, m, SequenceCaption(sv.kind, sc));
  if (a.rows <= 0) return;
  static constexpr gfx::Color kCurveColours[3] = {gfx::RGB(200, 200, 200), gfx::RGB(255, 100, 100),
                                                  gfx::RGB(220, 220, 0)};
  // A single row stands at the left edge.
  auto x_of = [&](int r) { return a.rows > 1 ? r * 1000 / (a.rows - 1) : 0; };
  auto y_of = [&](int side, int r, int curve) {
    return SequencePlotY(sv.kind, sc, curve, Colour(side, r, sv.values[curve]));
  };
  const int selected = SelectedRow(a.rows);
  for (int side = 0; side < 2; ++side) {
    // Row 0 decides for the whole side: if its data value is exactly 0, neither curves nor marks
    // are drawn for that side.
    if (!SideDrawn(side, a.sides) || Colour(side, 0, sv.data_value) == 0) continue;
    for (int r = 0; r + 1 < a.rows; ++r)
      for (int curve = 0; curve < 3; ++curve) {
        // The pen tells the two sides apart, solid for side 0 and dotted for side 1, while the
        // colour tells the three values apart on both.
        dc.SelectPen(side == 0 ? gfx::Pen{gfx::PS_SOLID, 1, kCurveColours[curve]}
                               : gfx::Pen{gfx::PS_DOT, 2, kCurveColours[curve]});
        Line(dc, m.P(x_of(r), y_of(side, r, curve)), m.P(x_of(r + 1), y_of(side, r + 1, curve)));
      }
    if (selected < 0) continue;
    dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(200, 200, 200)});
    dc.SelectBrush(gfx::Brush::Solid(kSideStyles[side].mark));
    for (int curve = 0; curve < 3; ++curve) {
      const int x = x_of(selected), y = y_of(side, selected, curve);
      // The marks are 16 plot units wide and high, so they grow with the area and turn into
      // ellipses when it is stretched.
      const gfx::Rect r = m.Cell(x - 8, y - 8, x + 8, y + 8);
      dc.Ellipse(r.left, r.top, r.right, r.bottom);
    }
  }
}

// Stands in for kinds that no other family claims: a border with the kind's name from
// GraphKindList. A kind that is not in the list gets the border alone.
void PaintCaption(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  dc.SelectPen({gfx::PS_SOLID, 1, kGridColour});
  // Without a fill the border leaves the black ground as it is.
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(4, 4, w - 4, h - 4);
  LabelFont(dc, 12);
  for (const GraphKindEntry& e : GraphKindList)
    if (e.kind == a.kind) {
      dc.TextOut(12, 10, e.name);
      break;
    }
}

}  // namespace

// The step is picked for the whole width, twice the largest magnitude, and half of it lies on each
// side of 0: a step of 100 gives -50..50. The negated test turns away NaN as well as 0, and the
// empty result means that nothing was chosen.
AxisChoice SymmetricAxis(double largest_abs) {
  if (!(largest_abs > 0)) return {};
  const double step = PickScaleStep(2 * largest_abs);
  return {true, step, -step / 2};
}

AxisChoice RangeAxis(double largest, double smallest) {
  const double v = largest - smallest;
  // A range of exactly the smallest step chooses nothing; nor does an empty one (no rows),
  // which keeps the scale stored for the area rather than fitting it to no data.
  if (!(v > 0) || v == ScaleStepTable[0]) return {};
  // The spare room is split evenly above and below the data. Values from 0.3 to 0.5 on a step of
  // 0.4 would start at 0.3 - 0.1 = 0.2 and end at 0.6.
  const double step = PickScaleStep(v);
  return {true, step, smallest - (step - v) / 2};
}

// Starts at 0 whatever the smallest value is; without a positive maximum nothing is chosen and the
// caller or ResolveAxis decides.
AxisChoice FromZeroAxis(double largest_abs) {
  if (!(largest_abs > 0)) return {};
  return {true, PickScaleStep(largest_abs), 0};
}

// The tests run in order and the first match wins, so a kind that IsPanelKind claims never reaches
// the later ones. Whatever matches none of them falls to the caption painter.
PainterFamily PainterFamilyOf(int kind) {
  if (IsPanelKind(kind)) return PainterFamily::kPanel;
  if (kind == 0 || kind == 2 || kind == 5) return PainterFamily::kPlane;
  if (kind == 7 || kind == 15) return PainterFamily::kSpectral;
  if (kind >= 11 && kind <= 14) return PainterFamily::kSequence;
  if (Is3DKind(kind)) return PainterFamily::kView3D;
  return PainterFamily::kCaption;
}

void PaintGonioArea(gfx::Image& image, const AreaPaintArgs& args) {
  const int w = image.Width(), h = image.Height();
  gfx::Canvas dc(image);
  // Every area is painted whole, also without rows or with an unknown kind, so that rows
  // cleared since the last paint do not linger on the screen.
  dc.FillSolidRect(gfx::Rect{0, 0, w, h}, gfx::RGB(0, 0, 0));
  // Stands after the fill on purpose, so that an unknown kind leaves a black area and not the
  // previous picture.
  if (args.kind < 0 || args.kind >= kGraphKinds || w <= 0 || h <= 0) return;
  AreaPaintArgs a = args;
  // The painters index the side tables by row up to this count without a check of their own, so
  // the clamp has to come before the dispatch. It works on a copy and leaves the caller's
  // arguments alone.
  a.rows = std::clamp(a.rows, 0, core::kSideRows);
  switch (PainterFamilyOf(a.kind)) {
    case PainterFamily::kPlane:
      // The family only says that the kind is a plane; the table supplies the layout. A kind added
      // to the family without a table entry would leave the area black.
      for (const PlaneVariant& pv : kPlanes)
        if (pv.kind == a.kind) PaintPlane(dc, w, h, a, pv);
      break;
    case PainterFamily::kSpectral:
      PaintSpectral(dc, w, h, a);
      break;
    case PainterFamily::kSequence:
      for (const SequenceVariant& sv : kSequences)
        if (sv.kind == a.kind) PaintSequence(dc, w, h, a, sv);
      break;
    case PainterFamily::kView3D:
      PaintView3DFamily(dc, w, h, a);
      break;
    case PainterFamily::kPanel:
      PaintPanelKind(dc, w, h, a);
      break;
    case PainterFamily::kCaption:
      PaintCaption(dc, w, h, a);
      break;
  }
}

}  // namespace gui::gonio
