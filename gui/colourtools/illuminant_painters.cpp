/*
 * Draws the panels of the illuminant editor from an IlluminantDialogState taken by const
 * reference, so a repaint needs nothing but the state and the canvas. The list, graph and diagram
 * painters save the canvas, change its fonts, pens and mapping, and restore it at the end. The
 * graph and the diagram work in fixed logical units that MapPanel stretches to the panel.
 * WhitePoint turns an SPD into XYZ for the markers and the swatch, and PanelColour turns XYZ into
 * screen RGB for the swatch and the diagram's field.
 */
#include "gui/colourtools/illuminant_painters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/colour/colour_rendering.h"
#include "core/colour/colour_temperature.h"
#include "core/colour/screen_colours.h"
#include "core/colour/spectrum_locus.h"
#include "core/colour/tristimulus.h"
#include "platform/text/text.h"

namespace gui::colourtools {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kListYellow = gfx::RGB(210, 210, 90);

// MS Gothic has a fixed pitch, so the padded fields of the list rows and of the rendering indices
// line up in columns.
gfx::Font GothicFont(int height, int weight) {
  return gfx::Font::Create(height, 0, 0, 0, weight, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// y up, the logical origin at (ox, oy) fractions of the panel from its top left.
void MapPanel(gfx::Canvas& dc, const gfx::Rect& r, int width, int height, double ox, double oy) {
  // The negative viewport height turns y upwards. With 450 units and the origin at 0.05 and 0.97,
  // the graph's 400-unit square spans 5% to about 94% of the width and 97% up to about 8% of the
  // height, which leaves a strip for the text above it.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(width, height);
  dc.SetViewportExt(r.Width(), -r.Height());
  dc.SetViewportOrg(r.left + static_cast<int>(r.Width() * ox), r.top + static_cast<int>(r.Height() * oy));
}

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// Serves as the test for any light at all. One NaN point makes the sum NaN, the callers' > 0 test
// then fails, and the SPD counts as dark.
double SpdSum(const double* spd) {
  double sum = 0.0;
  for (int i = 0; i < core::kSpdPoints; ++i) sum += spd[i];
  return sum;
}

// The white point of an SPD: a reflectance of 1 everywhere, over the instrument's range.
core::ColourTriple WhitePoint(const double* spd, int observer) {
  static const double kWhite[core::kSpdPoints] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  core::ColourTriple xyz{};
  core::SpectrumToXYZUserSPD(observer, kWhite, spd, xyz, 1);
  return xyz;
}

}  // namespace

gfx::Color PanelColour(double x, double y, double z) {
  float rgb[3];
  core::XYZToWorkingRGB(core::ColourTriple{x, y, z}, rgb);
  // The dimming sets such colours apart from those with all three components present: (1.0, 0.5,
  // 0) becomes (0.4, 0.2, 0) and ends as 102, 51, 0.
  if (rgb[0] == 0.0f || rgb[1] == 0.0f || rgb[2] == 0.0f)
    for (float& c : rgb) c *= 0.4f;
  int c8[3];
  for (int k = 0; k < 3; ++k) c8[k] = std::clamp(static_cast<int>(rgb[k] * 255.0f), 0, 255);
  return gfx::RGB(c8[0], c8[1], c8[2]);
}

std::string IlluminantListRow(const IlluminantDialogState& s, int e) {
  // strnlen stops at the 64 bytes of the slot, so a name that fills it without a terminator is
  // still read within bounds. A record outside the table gets an empty name.
  const std::string name = (e >= 0 && e < core::kUserIlluminantCount)
                               ? std::string(s.NameTable[e], strnlen(s.NameTable[e], sizeof s.NameTable[e]))
                               : std::string();
  // The order of the tests is the precedence: a record that is both the default and MI-1 shows
  // (DFLT) alone. An assignment of -1 matches no listed record.
  const char* mark = e == s.DefaultRecord ? " (DFLT)"
                     : e == s.MiRecord1   ? " (MI-1)"
                     : e == s.MiRecord2   ? " (MI-2)"
                                          : "";
  return Format("%03d: %-30s%s", e + 1, name.c_str(), mark);
}

void PaintIlluminantList(gfx::Canvas& dc, const gfx::Rect& panel, const IlluminantDialogState& s) {
  dc.SaveDC();
  // Twenty rows share 20.5 row heights, which keeps the last one clear of the bottom edge. A panel
  // 410 high gives h = 20, with row 0 at 8 and row 1 at 28.
  const double h = panel.Height() / 20.5;
  dc.FillSolidRect(panel, kBlack);
  dc.SelectFont(GothicFont(14, gfx::FW_NORMAL));
  // Opaque text paints its own background, and that is what makes the selection bar; it is as wide
  // as the row's text.
  dc.SetBkMode(gfx::OPAQUE);
  for (int r = 0; r < illum::kRows; ++r) {
    const int e = s.FirstVisibleRow + r;
    const bool selected = e == s.SelectedRecord;
    dc.SetTextColor(selected ? kBlack : kListYellow);
    dc.SetBkColor(selected ? kListYellow : kBlack);
    dc.TextOut(panel.left + 4, panel.top + static_cast<int>((r + 0.3) * h) + 2, IlluminantListRow(s, e));
  }
  dc.RestoreDC(-1);
}

void PaintSpdGraph(gfx::Canvas& dc, const gfx::Rect& panel, const IlluminantDialogState& s) {
  dc.SaveDC();
  dc.FillSolidRect(panel, kBlack);
  dc.SelectFont(GothicFont(24, gfx::FW_NORMAL));
  MapPanel(dc, panel, 450, 450, 0.05, 0.97);
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
  for (int x = 10; x <= 390; x += 10) Line(dc, x, 0, x, 400);
  for (int y = 20; y <= 380; y += 20) Line(dc, 0, y, 400, y);
  double peak = 0.0;
  // A NaN compares false in std::max, so a half-typed value leaves the peak as it was.
  for (double v : s.WorkingSpd) peak = std::max(peak, v);
  // The 15% of headroom puts the peak at 400 / 1.15, about 347 of the 400 units. An SPD of zeros
  // gives scale 0; the curve is then left out, as it would divide by zero, while the grid, frame
  // and scale text are still drawn.
  const double scale = 1.15 * peak;
  if (scale > 0.0) {
    dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(220, 220, 0)});
    // A value being typed may not be a number yet: it is drawn at 0 until it is one.
    const auto y = [scale](double v) {
      return std::isfinite(v) ? static_cast<int>(std::clamp(v * 400.0 / scale, -1e6, 1e6)) : 0;
    };
    dc.MoveTo(0, y(s.WorkingSpd[0]));
    // Bands are 5 nm apart, so one unit across is 1 nm: band 80, at 780 nm, lands on 400, the
    // right edge of the frame.
    for (int i = 1; i < core::kSpdPoints; ++i) dc.LineTo(5 * i, y(s.WorkingSpd[i]));
  }
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
  const gfx::Point frame[] = {{0, 0}, {0, 400}, {400, 400}, {400, 0}, {0, 0}};
  dc.Polyline(frame);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(0, 425, Format("SCALE:%4.1f", scale));
  if (SpdSum(s.WorkingSpd) > 0.0) {
    double tc[2];
    core::CorrelatedColourTemperature(s.WorkingSpd, tc, s.Observer);
    dc.SetTextColor(gfx::RGB(0, 255, 255));
    dc.TextOut(300, 425, Format("Tc:%5.0fK°", tc[0]));
  }
  dc.RestoreDC(-1);
}

gfx::Image ChromaticityField() {
  gfx::Image field = gfx::Image::Create(400, 450);
  for (int y = 0; y < 450; ++y) {
    for (int x = 0; x < 400; ++x) {
      // Chromaticity in percent at 500 units per 1.0, with z as the remainder. Pixel (150, 150)
      // gives 30, 30, 40, which is scaled by 2.5 to 75, 75, 100, so that each cell is as bright as
      // its largest component allows.
      double m = x / 5.0, o = y / 5.0, z = 100.0 - m - o;
      // Never 0: the three add up to 100, so the largest is at least a third of that, even where z
      // is negative beyond the line x + y = 1.
      const double top = std::max({m, o, z});
      const double f = 100.0 / top;
      field.SetPixel(x, 449 - y, PanelColour(m * f, o * f, z * f));
    }
  }
  return field;
}

void PaintChromaticityPanel(gfx::Canvas& dc, const gfx::Rect& panel, const IlluminantDialogState& s) {
  dc.SaveDC();
  dc.FillSolidRect(panel, kBlack);
  const gfx::Font small = GothicFont(10, gfx::FW_NORMAL);
  const gfx::Font large = GothicFont(14, gfx::FW_BOLD);
  MapPanel(dc, panel, 436, 487, 0.06, 0.95);

  // The field is written into an image and stretched over its cells in one transfer.
  {
    // The cells must be converted to device units while the panel mapping is active. The inner
    // save then drops to plain pixels for the transfer, and its restore brings the mapping back
    // for the lines and texts that follow.
    const gfx::Rect cells = dc.LPtoDP(gfx::Rect{0, 450, 400, 0});
    const gfx::Image field = ChromaticityField();
    dc.SaveDC();
    dc.SetMapMode(gfx::MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.StretchBlt(cells.left, cells.top, cells.Width(), cells.Height(), field, 0, 0, 400, 450, gfx::SRCCOPY);
    dc.RestoreDC(-1);
  }
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(100, 100, 100)});
  for (int x = 25; x <= 375; x += 25) Line(dc, x, 0, x, 450);
  for (int y = 25; y <= 425; y += 25) Line(dc, 0, y, 400, y);
  dc.SelectFont(small);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  dc.SetTextColor(gfx::RGB(100, 100, 100));
  for (int y = 0; y <= 450; y += 50) dc.TextOut(-18, y + 5, Format("%3.1f", y / 500.0));
  for (int x = 0; x <= 400; x += 50) dc.TextOut(x - 5, -5, Format("%3.1f", x / 500.0));
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(255, 255, 255)});
  const gfx::Point frame[] = {{0, 0}, {0, 450}, {400, 450}, {400, 0}, {0, 0}};
  dc.Polyline(frame);
  gfx::Point locus[core::kLocusPoints + 1];
  const core::SpectrumLocusLine& spectrum = core::SpectrumLocus(s.Observer);
  for (int i = 0; i < core::kLocusPoints; ++i)
    locus[i] = {static_cast<int>(500.0 * spectrum[i].x), static_cast<int>(500.0 * spectrum[i].y)};
  locus[core::kLocusPoints] = locus[0];  // the line of purples
  dc.Polyline(locus);

  struct Marker {
    const double* spd;
    const char* label;
    gfx::Color over;
    int arm;
  };
  // Drawn in this order, so the working SPD, with longer arms and no label, lies on top of the
  // three assigned ones.
  const Marker markers[] = {{s.DefaultSpd, "Default", gfx::RGB(255, 255, 255), 7},
                            {s.MiSpd1, "Index-1", gfx::RGB(220, 220, 0), 7},
                            {s.MiSpd2, "Index-2", gfx::RGB(220, 220, 0), 7},
                            {s.WorkingSpd, nullptr, gfx::RGB(255, 0, 255), 10}};
  for (const Marker& m : markers) {
    const core::ColourTriple w = WhitePoint(m.spd, s.Observer);
    const double sum = w[0] + w[1] + w[2];
    // Written as a negation so that a NaN sum is skipped as well as a dark SPD, before the
    // division below.
    if (!(sum > 0.0)) continue;
    const int px = static_cast<int>(500.0 * w[0] / sum), py = static_cast<int>(500.0 * w[1] / sum);
    if (px == 0 || py == 0) continue;
    if (m.label) {
      dc.SetTextColor(gfx::RGB(150, 150, 150));
      dc.TextOut(px + 6, py, m.label);
    }
    const int a = m.arm;
    // A wide black cross goes first and the coloured one is set off by one unit, so the marker
    // stays visible on light parts of the field.
    dc.SelectPen({gfx::PS_SOLID, 2, kBlack});
    Line(dc, px - a, py, px + a, py);
    Line(dc, px, py - a, px, py + a);
    dc.SelectPen({gfx::PS_SOLID, 1, m.over});
    Line(dc, px - a - 1, py + 1, px + a - 1, py + 1);
    Line(dc, px - 1, py - a + 1, px - 1, py + a + 1);
  }

  const bool lit = SpdSum(s.WorkingSpd) > 0.0;
  dc.SelectFont(large);
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  double tc[2] = {0.0, 0.0};
  if (lit) core::CorrelatedColourTemperature(s.WorkingSpd, tc, s.Observer);
  dc.TextOut(230, 440, lit ? Format("Tc:%4.0fK°Duv:%5.3f", tc[0], tc[1]) : std::string("Tc:----K°Duv:-----"));
  // With no temperature there is no reference light, and no index to show.
  if (lit && tc[0] > 0.0) {
    double r[core::kTestColourSamples + 1] = {};
    core::ColourRenderingIndex(s.WorkingSpd, 0, r, s.Observer);
    dc.SelectFont(small);
    double ra = 0.0;
    // Sample i is held in r[i - 1]. The mean Ra takes the first eight; samples 9 to 15 are listed
    // in a second column and do not enter it.
    for (int i = 1; i <= 8; ++i) {
      dc.TextOut(250, 420 - 12 * (i - 1), Format("Ra%2d =%5.1f", i, r[i - 1]));
      ra += r[i - 1];
    }
    dc.TextOut(250, 318, Format("Ra =%5.1f", ra / 8.0));
    for (int i = 9; i <= 15; ++i) dc.TextOut(320, 420 - 12 * (i - 9), Format("Ra%2d =%5.1f", i, r[i - 1]));
  }
  dc.RestoreDC(-1);
}

void PaintSpdSwatch(gfx::Canvas& dc, const gfx::Rect& panel, const IlluminantDialogState& s) {
  // The XYZ is passed on as WhitePoint returns it, without the scaling to a largest component of
  // 100 that ChromaticityField applies.
  const core::ColourTriple w = WhitePoint(s.WorkingSpd, s.Observer);
  dc.FillSolidRect(panel, PanelColour(w[0], w[1], w[2]));
}

void PaintObserverLamp(gfx::Canvas& dc, const gfx::Rect& panel, bool lit) {
  dc.FillSolidRect(panel, lit ? gfx::RGB(255, 255, 0) : kBlack);
}

}  // namespace gui::colourtools
