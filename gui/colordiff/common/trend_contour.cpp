/*
 * Paints a page of trend positions as two colour maps, one above the other: the standard's
 * reflectance, and the sample's difference from it, with wavelength across and positions down.
 * PaintTrendContour does this on a white page in logical units stretched over the client, while
 * PaintReflectanceContourGraph works on black in device pixels with a design grid of its own. Both
 * interpolate between neighbouring bands and positions, fill small rectangles from a colour ramp,
 * and draw frames and lines last so that the fills cannot cover them. Each map has a colour bar
 * painted with the same ramp, so ramp and value scaling must change together.
 */
#include "gui/colordiff/common/trend_contour.h"

#include <algorithm>
#include <cmath>

#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_views.h"
#include "gui/common/script_font.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;

namespace {

// Expects 0 to 10 and answers in 16 steps: 3 gives 4 * 16 = 64, and 10 gives 256, cut to 255.
int Channel(double d) { return std::min(255, static_cast<int>(1.6 * d) * 16); }
// The fraction is dropped before the multiplication, so the result moves in steps of 16: 7.9 gives
// 112, and 16 is cut to 255.
int Level(double v) { return std::clamp(static_cast<int>(v) * 16, 0, 255); }

// A value that is not a number takes the ramp's lowest colour.
double Finite(double t, double low) { return std::isfinite(t) ? t : low; }

}  // namespace

// Spreads the positions over the map's 500 units: with 6 positions, the second lies at 100 and the
// last at 500. A single position lies at 0 and avoids the division by zero.
int ContourItemLine(int j, int positions) { return positions > 1 ? 500 * j / (positions - 1) : 0; }

// Every ten units move one channel, from black through blue, cyan, green, yellow, red and magenta
// to white. 25 gives (0, 255, 128), halfway from cyan to green.
gfx::Color ContourRampUpper(double t) {
  t = Finite(t, 0);
  if (t < 0) return gfx::RGB(0, 0, 0);
  if (t < 10) return gfx::RGB(0, 0, Channel(t));
  if (t < 20) return gfx::RGB(0, Channel(t - 10), 255);
  if (t < 30) return gfx::RGB(0, 255, Channel(30 - t));
  if (t < 40) return gfx::RGB(Channel(t - 30), 255, 0);
  if (t < 50) return gfx::RGB(255, Channel(50 - t), 0);
  if (t < 60) return gfx::RGB(255, 0, Channel(t - 50));
  if (t < 70) return gfx::RGB(255, Channel(t - 60), 255);
  return gfx::RGB(255, 255, 255);
}

// Negative values go from black at -50 to blue near 0, positive ones from blue to white at 50. -25
// gives (0, 0, 128) and 25 gives (128, 128, 255); values beyond either end keep the end colour.
gfx::Color ContourRampLower(double t) {
  t = Finite(t, -50);
  if (t < 0) return gfx::RGB(0, 0, Level((t + 50) * 16 / 50));
  const int rg = Level(16 * t / 50);
  return gfx::RGB(rg, rg, 255);
}

// Maps a fixed logical page onto the client, so positions and font sizes are in page units and the
// picture stretches with the window.
void PaintTrendContour(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t) {
  const DeviceFrame frame(dc);
  dc.FillSolidRect(client, gfx::RGB(255, 255, 255));
  const int W = client.Width(), H = client.Height();
  if (W <= 0 || H <= 0) return;
  const int saved = dc.SaveDC();
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(kContourWidth, kContourHeight);
  frame.SetViewportExt(dc, W, H);
  frame.SetViewportOrg(dc, client.left, client.top);

  // At least two positions and two bands are needed, since a cell lies between neighbours and the
  // height divides by P - 1.
  const int P = std::max(2, static_cast<int>(t.PageSize));
  const int N = std::clamp(static_cast<int>(t.BandCount), 2, 35);
  const int last = 10 * (N - 1);
  // A cell is 2 * e units high and is filled with strips of 2. The extra strip covers the fraction
  // lost in the cut: 8 positions give e = 35.7 and K = 36, so 72 units cover a cell of 71.4
  // without a gap.
  const float e = 250.0f / static_cast<float>(P - 1);
  const int K = static_cast<int>(e) + 1;
  // With ShowAll set the page start is ignored and numbering begins at the first position.
  const int first = t.ShowAll != 0 ? 0 : t.PageStart;
  const gfx::Pen pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};
  auto X = [](int u) { return 20 * u + kContourMapX; };
  for (int map = 0; map < 2; ++map) {
    const bool upper = map == 0;
    const int top = upper ? kContourUpperTop : kContourLowerTop;
    auto Y = [top](int w) { return top + 10 * w; };
    dc.SelectFont(GothicFont(P >= 30 ? 100 : 200));
    dc.SetBkColor(gfx::RGB(255, 255, 255));
    dc.SetTextColor(gfx::RGB(0, 0, 0));
    for (int b = 0; b < N; ++b) {
      const int nm = t.FirstWavelength + b * t.WavelengthStep;
      // Only wavelengths at full hundreds are labelled, which are the same ones that get a
      // vertical line below.
      if (nm % 100 == 0) dc.TextOut(X(10 * b - 5), top - (upper ? 200 : 400), platform::text::Format("%3dnm", nm));
    }
    for (int j = 0; j < P; ++j)
      dc.TextOut(kContourMapX - 800, Y(ContourItemLine(j, P) - 5), platform::text::Format("No.%4d", first + j + 1));

    double rm = t.MaxReflectance * 100;
    // Keeps the divisor below from being 0. The lower map also raises peaks under 1 percent to 1,
    // so a very dark set does not blow up its differences.
    if (upper ? rm == 0 : rm < 1) rm = 1;
    for (int b = 0; b + 1 < N; ++b)
      for (int j = 0; j + 1 < P; ++j) {
        const TrendRows r0 = TrendPositionRows(t, first + j), r1 = TrendPositionRows(t, first + j + 1);
        // A cell needs both of its positions; without one of them it keeps the white background.
        if (!r0.valid || !r1.valid) continue;
        auto value = [&](const TrendRows& r, int band) {
          // Differences are weighted ten times as strongly as reflectances. With a peak of 0.8, a
          // reflectance of 0.4 and a difference of 0.04 both arrive at 25 on their ramps.
          return upper ? t.SpectraTable[r.standard][band] * 100.0
                       : (double{t.SpectraTable[r.sample][band]} - t.SpectraTable[r.standard][band]) * 1000.0;
        };
        const double A = value(r0, b), B = value(r0, b + 1), C = value(r1, b), D = value(r1, b + 1);
        for (int m = 0; m < 5; ++m) {
          // Interpolates along the upper and lower edge of the cell first, then between the two in
          // the strip loop. With A = 10 and B = 20, step 2 of 5 gives 14.
          const double a = (B - A) / 5 * m + A, c = (D - C) / 5 * m + C;
          for (int l = 0; l < K; ++l) {
            const double v = (c - a) / K * l + a, tv = v * 50 / rm;
            // The cell's top is worked out from j each time rather than summed up, so the cut
            // fractions do not add up down the page.
            const int u0 = 10 * b + 2 * m, w0 = static_cast<int>(static_cast<float>(j) * 2 * e) + 2 * l;
            dc.FillSolidRect(gfx::Rect{X(u0), Y(w0), X(u0 + 2), Y(w0 + 2)},
                             upper ? ContourRampUpper(tv) : ContourRampLower(tv));
          }
        }
      }
    // The bars stand at a fixed place on the page (9,800 twips), whatever the band count.
    const int bar0 = kContourBarX, bar1 = bar0 + 300;
    for (int n = 0; n < 500; ++n) {
      // The bar covers 70 down to 0 for the upper ramp and 50 down to -50 for the lower one, in
      // the units these ramps take.
      const double v = upper ? (500 - n) * 70.0 / 500 : (500 - n) * 100.0 / 500 - 50;
      dc.FillSolidRect(gfx::Rect{bar0, Y(n), bar1, Y(n + 1)}, upper ? ContourRampUpper(v) : ContourRampLower(v));
    }
    dc.SelectPen(pen);
    const gfx::Point map_frame[5] = {{X(0), Y(0)}, {X(last), Y(0)}, {X(last), Y(500)}, {X(0), Y(500)}, {X(0), Y(0)}};
    dc.Polyline(map_frame);
    const gfx::Point bar_frame[5] = {{bar0, Y(0)}, {bar1, Y(0)}, {bar1, Y(500)}, {bar0, Y(500)}, {bar0, Y(0)}};
    dc.Polyline(bar_frame);
    for (int b = 0; b < N; ++b)
      if ((t.FirstWavelength + b * t.WavelengthStep) % 100 == 0) {
        dc.MoveTo(X(10 * b), Y(0));
        dc.LineTo(X(10 * b), Y(500));
      }
    for (int j = 0; j < P; ++j) {
      dc.MoveTo(X(0), Y(ContourItemLine(j, P)));
      dc.LineTo(X(last), Y(ContourItemLine(j, P)));
    }
  }
  dc.RestoreDC(saved);
}

namespace {

// The same 16 steps as Channel, for arguments from 0 to 10: 5 gives 8 * 16 = 128.
int Q(double x) { return std::min(255, static_cast<int>(16 * x / 10) * 16); }
int Whole(double c) { return std::clamp(static_cast<int>(c), 0, 255); }

}  // namespace

// A value that is not finite is treated as -1 and so comes out black. 35 gives (128, 255, 0),
// halfway from green to yellow.
gfx::Color ContourColourRamp(double v) {
  v = Finite(v, -1);
  if (v < 0) return gfx::RGB(0, 0, 0);
  if (v < 10) return gfx::RGB(0, 0, Q(v));
  if (v < 20) return gfx::RGB(0, Q(v - 10), 255);
  if (v < 30) return gfx::RGB(0, 255, Q(30 - v));
  if (v < 40) return gfx::RGB(Q(v - 30), 255, 0);
  if (v < 50) return gfx::RGB(255, Q(50 - v), 0);
  if (v < 60) return gfx::RGB(255, 0, Q(v - 50));
  if (v < 70) return gfx::RGB(255, Q(v - 60), 255);
  return gfx::RGB(255, 255, 255);
}

// Takes 0 to 600 with no difference at 300, which is the pale green (200, 250, 200). Below it the
// colours run through cyan and blue to black; above it through green at 400 and yellow at 500 to
// dark brown from 600 on.
gfx::Color DifferenceColourRamp(double v) {
  v = Finite(v, -1);
  if (v < 0) return gfx::RGB(0, 0, 0);
  if (v < 100) return gfx::RGB(0, 0, Whole(250 * v / 100));
  if (v < 200) return gfx::RGB(0, Whole((v - 100) * 250 / 100), 250);
  if (v < 300) return gfx::RGB(Whole((v - 200) * 250 / 100), 250, 250);
  if (v < 400) {
    const double d = v - 300;
    return gfx::RGB(Whole(200 - d * 200 / 100), Whole(250 - d * 70 / 100), Whole(200 - d * 200 / 100));
  }
  if (v < 500) return gfx::RGB(Whole((v - 400) * 250 / 100), Whole((v - 400) * 70 / 100 + 180), 0);
  if (v < 600) {
    const double d = v - 500;
    return gfx::RGB(Whole(250 - d * 150 / 100), Whole(250 - d * 210 / 100), Whole(d * 20 / 100));
  }
  return gfx::RGB(100, 40, 20);
}

// Starts at PageStart in all cases and does not look at ShowAll. No mapping mode is set; the X and
// Y helpers scale each coordinate to pixels themselves.
void PaintReflectanceContourGraph(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t) {
  const int W = client.Width(), H = client.Height();
  if (W <= 0 || H <= 0) return;
  // A fresh picture has no earlier graph to keep.
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  const double S = TrendReflectanceScale(t.MaxReflectance);
  // The lower limit of 2 also protects the divisions by L - 1 here and in row_line.
  const int L = std::max(2, static_cast<int>(t.PageSize));
  const int B = std::clamp(static_cast<int>(t.BandCount), 2, 35);
  const int top = t.PageStart;
  const float fp = 250.0f / static_cast<float>(L - 1);
  const int strips = static_cast<int>(fp) + 1;
  const int right = (B - 1) * 10;
  const gfx::Color black = gfx::RGB(0, 0, 0);
  const gfx::Pen pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};
  const int saved = dc.SaveDC();
  dc.SetBkMode(gfx::OPAQUE);
  auto row_line = [L](int k) { return k * 500 / (L - 1); };
  auto wavelength = [&t](int b) { return t.FirstWavelength + b * t.WavelengthStep; };
  for (int panel = 0; panel < 2; ++panel) {
    const bool upper = panel == 0;
    const int oy = upper ? 30 : 575;
    // The grid is 700 by 1120 for the whole client, and the 120 on the left leaves room for the
    // position numbers. In a client 1400 wide, x = 0 lies 240 pixels from the left edge.
    auto X = [&](int x) { return client.left + static_cast<int>((x + 120) * static_cast<double>(W) / 700); };
    auto Y = [&](int y) { return client.top + static_cast<int>((y + oy) * static_cast<double>(H) / 1120); };
    // Panel values of a row's band: the standard's reflectance, or the difference around 300.
    auto value = [&](const TrendRows& r, int b) {
      // Scales S to 70, the top of the upper ramp: at S = 100 a reflectance of 0.4 gives 28.
      if (upper) return 70 * (100.0 * t.SpectraTable[r.standard][b]) / S;
      const double v = 250 * (double{t.SpectraTable[r.sample][b]} - t.SpectraTable[r.standard][b]);
      // At S = 100 a difference of 0.04 gives 10, and 10 * 300 / 40 + 300 = 375, on the green side
      // of the ramp; equal spectra give exactly 300.
      return v * 300 / (S / 2.5) + 300;
    };
    auto colour = [upper](double v) { return upper ? ContourColourRamp(v) : DifferenceColourRamp(v); };

    // A solid fill leaves its colour as the text background: texts set black again.
    dc.SelectFont(GothicFont(L >= 30 ? 10 : 12));
    dc.SetBkColor(black);
    dc.SetTextColor(gfx::RGB(120, 120, 150));
    for (int b = 0; b < B; ++b)
      if (wavelength(b) % 100 == 0) dc.TextOut(X(10 * b - 5), Y(-20), platform::text::Format("%3dnm", wavelength(b)));
    for (int k = 0; k < L; ++k) dc.TextOut(X(-40), Y(row_line(k) - 5), platform::text::Format("No.%4d", top + k + 1));

    for (int k = 0; k + 1 < L; ++k) {
      const TrendRows r0 = TrendPositionRows(t, top + k), r1 = TrendPositionRows(t, top + k + 1);
      if (!r0.valid || !r1.valid) continue;
      // Uses the unrounded height, so the rows stay in step with the lines of row_line to within
      // about a unit.
      const int y0 = static_cast<int>(static_cast<float>(k) * (2 * fp));
      for (int b = 0; b + 1 < B; ++b) {
        const double tl = value(r0, b), tr = value(r0, b + 1), bl = value(r1, b), br = value(r1, b + 1);
        for (int s = 0; s < 5; ++s) {
          const double K = (tr - tl) / 5 * s + tl, M = (br - bl) / 5 * s + bl;
          const int x = 10 * b + 2 * s;
          for (int l = 0; l < strips; ++l) {
            // One strip more than the whole part of the height, so neighbouring rows meet without
            // a gap.
            const double V = (M - K) / strips * l + K;
            const int y = y0 + 2 * l;
            dc.FillSolidRect(gfx::Rect{X(x), Y(y), X(x + 2), Y(y + 2)}, colour(V));
          }
        }
      }
    }

    dc.SetTextColor(gfx::RGB(200, 200, 200));
    // Both ends are included, so the figure for the last step at 500 is printed as well. The
    // middle of the lower bar, j = 250, gives 300, the colour of no difference.
    for (int j = 0; j <= 500; ++j) {
      dc.FillSolidRect(gfx::Rect{X(450), Y(j), X(480), Y(j + 1)},
                       colour(upper ? (500 - j) * 70.0 / 500 : (500 - j) * 1.2));
      if (j % 50 == 0) {
        // The fill just before has taken over the text background, so black is set again ahead of
        // each figure.
        dc.SetBkColor(black);
        const double figure = upper ? (500 - j) * S / 500 : (1 - j / 250.0) * S / 2.5;
        // The 45 and 5 are plain pixels outside the scaling, so the figures keep their distance
        // from the bar at any window size.
        dc.TextOut(X(450) - 45, Y(j) - 5, platform::text::Format("%5.1f", figure));
      }
    }

    dc.SelectPen(pen);
    const gfx::Point frame[5] = {{X(0), Y(0)}, {X(right), Y(0)}, {X(right), Y(500)}, {X(0), Y(500)}, {X(0), Y(0)}};
    dc.Polyline(frame);
    const gfx::Point bar[5] = {{X(450), Y(0)}, {X(480), Y(0)}, {X(480), Y(500)}, {X(450), Y(500)}, {X(450), Y(0)}};
    dc.Polyline(bar);
    // One tick for each figure printed beside the bar, at the same spacing of 50.
    for (int tick = 0; tick <= 10; ++tick) {
      dc.MoveTo(X(444), Y(50 * tick));
      dc.LineTo(X(450), Y(50 * tick));
    }
    for (int b = 0; b < B; ++b)
      if (wavelength(b) % 100 == 0) {
        dc.MoveTo(X(10 * b), Y(0));
        dc.LineTo(X(10 * b), Y(500));
      }
    for (int k = 0; k < L; ++k) {
      dc.MoveTo(X(0), Y(row_line(k)));
      dc.LineTo(X(right), Y(row_line(k)));
    }
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
