/*
 * Paints reflectance over angle and wavelength as curves in a 3D box, the Lab values of the
 * geometries as a 3D path, and two flat colour maps. The 3D plots send their points through the
 * shared view projection and leave out a line when one of its ends has no pixel. The box and the
 * maps take the caller's spectra, where index 0 sets the scale and index 1 is compared with it;
 * the Lab plot reads the global measurement result. The Paint functions work on a given canvas,
 * and the Draw functions supply that of a control.
 */
#include "gui/graphs/reflectance_graphs.h"

#include <algorithm>
#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "gui/graphs/off_screen.h"
#include "gui/graphs/view3d_state.h"
#include "platform/text/text.h"

namespace gui::graphs {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// Both ladders must stay ascending, and the loops that search them stop one entry before the end
// because they read the entry after the current one.
constexpr double kReflectanceLadder[25] = {0.1, 0.2, 0.3, 0.5, 0.8, 1,   2,   3,   4,   5,   8,   10, 20,
                                           30,  40,  50,  80,  100, 120, 150, 200, 250, 300, 400, 500};
constexpr double kLabLadder[16] = {0, 1, 2.5, 5, 7.5, 10, 15, 20, 25, 40, 50, 75, 100, 125, 150, 200};

gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

gfx::Pen SolidPen(gfx::Color c) { return gfx::Pen{gfx::PS_SOLID, 1, c}; }

// Projects, maps into the client rectangle and truncates; false for a point with no pixel.
class GraphPlot {
 public:
  GraphPlot(gfx::Canvas& dc, gfx::Size size) : dc_(dc), rect_{0, 0, size.cx, size.cy} {}
  bool At(double x, double y, double z, gfx::Point& p) const {
    double u = 0, v = 0;
    ProjectViewPoint(x, y, z, u, v);
    MapToPlotRect(rect_, 561, 532, 1, -1, 0.5f, 0.5f, 1, u, v);
    return ToPixel(u, v, p);
  }
  void Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    gfx::Point a, b;
    if (!At(x0, y0, z0, a) || !At(x1, y1, z1, b)) return;
    dc_.MoveTo(a);
    dc_.LineTo(b);
  }

 private:
  // Held by reference, so the canvas must outlive the plot.
  gfx::Canvas& dc_;
  gfx::Rect rect_;
};

// The upper limit keeps band loops inside the 31 values of a row; the lower one keeps bands - 1
// from going negative.
int BandCount() { return std::clamp(core::MeasureConditions.InstrumentBandCount, 1, 31); }

}  // namespace

// Picks the ladder step at or just above the peak: 60 gives 80, and 80 itself still gives 80. The
// lower bound is strict, so a peak of 0.1 or less matches no bracket and gets 500, as does one
// above 500.
double ReflectanceScale(double peak) {
  for (int j = 0; j < 24; ++j)
    if (kReflectanceLadder[j] < peak && peak <= kReflectanceLadder[j + 1]) return kReflectanceLadder[j + 1];
  return 500;
}

// Both bounds are inclusive, so 0 falls in the first bracket and gives 1, and 5 gives 5. The
// result is never 0, which lets callers divide by it.
double LabScale(double largest) {
  for (int j = 0; j < 15; ++j)
    if (kLabLadder[j] <= largest && largest <= kLabLadder[j + 1]) return kLabLadder[j + 1];
  return 200;
}

// The box is 300 units on each axis: x is the angle, y the wavelength and z the reflectance. The
// grid and frame are drawn first and the curves over them. The second spectrum is read only in
// mode 1.
void PaintReflectanceGraph(gfx::Canvas& dc, gfx::Size size, const core::AngleSpectra spectra[2], const float* angles,
                           int count, int mode) {
  const gfx::Rect client{0, 0, size.cx, size.cy};
  const int bands = BandCount();
  const auto& range = core::SettingsBlock.WavelengthRange;
  // An unset or reversed wavelength range falls back to an end of 700 nm, an unset step to 10.
  const int end_wl = range[1] > range[0] ? range[1] : 700;
  const int step = range[2] > 0 ? range[2] : 10;

  dc.SelectFont(GothicFont(10));
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));

  // Rows that can be placed on the angle axis; none when the layout cannot be drawn.
  const bool rows_ok = spectra && angles && count >= 2 && count <= 10 && std::isfinite(angles[0]) &&
                       std::isfinite(angles[count - 1]) && angles[count - 1] != angles[0];
  // With 0 rows the loops over angles do nothing, so the null or unusable arrays are not read and
  // an empty box remains.
  const int rows = rows_ok ? count : 0;

  // Only the first spectrum sets the scale, so it does not move when the trial changes.
  double peak = 0;
  for (int i = 0; i < rows; ++i)
    for (int k = 0; k < bands; ++k) peak = std::max(peak, spectra[0][i][k] * 100.0);
  // Adds headroom before the ladder: a peak of 50 percent becomes 60 and the scale 80, on which a
  // reflectance of 0.4 reaches 0.4 * 30000 / 80 = 150, half the box.
  peak *= 1.2;
  const double scale = ReflectanceScale(peak);

  dc.IntersectClipRect(client);
  GraphPlot plot(dc, size);
  float x_pos[10] = {};
  for (int i = 0; i < rows; ++i) {
    // Angles are spaced by their true distance: over 15 to 110 degrees, 45 lands at 30 * 300 / 95
    // = 94.7.
    const float num = angles[i] - angles[0];
    const float den = angles[rows - 1] - angles[0];
    x_pos[i] = static_cast<float>(num * 300.0 / den);
  }
  // A trial above the target's scale rises above the box, as its values say.
  auto height = [&](double r) { return r * 30000.0 / scale; };

  dc.SetTextColor(gfx::RGB(150, 200, 200));
  for (int i = 0; i < rows; ++i) {
    gfx::Point p;
    if (plot.At(x_pos[i], 300, 0, p)) dc.TextOut(p.x - 30, p.y + 5, Format("%3.0f", angles[i]));
  }
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(10, 10, Format("SCALE:%4.1f", scale));
  const gfx::Pen target_pen = SolidPen(mode == 1 ? gfx::RGB(50, 170, 30) : gfx::RGB(255, 255, 0));
  const gfx::Pen trial_pen = SolidPen(gfx::RGB(255, 255, 0));
  if (mode == 1) {
    dc.SelectPen(target_pen);
    dc.MoveTo(10, 27);
    dc.LineTo(30, 27);
    dc.TextOut(38, 22, "Target");
    dc.SelectPen(trial_pen);
    dc.MoveTo(10, 37);
    dc.LineTo(30, 37);
    dc.TextOut(38, 32, "Trial");
  }

  dc.SelectPen(SolidPen(gfx::RGB(40, 40, 130)));
  for (int k = 0; k < bands; ++k) {
    const int pos = k * step;
    // The wavelength falls as the position grows, so the longest one lies at y = 0.
    const int wl = end_wl - k * step;
    if (wl % 100 == 0) {
      gfx::Point p;
      if (plot.At(300, pos, 0, p)) {
        dc.SetTextColor(gfx::RGB(150, 200, 200));
        dc.TextOut(p.x, p.y + 5, Format("%dnm", wl));
      }
    }
    plot.Line(pos, 0, 0, pos, 300, 0);
    plot.Line(0, pos, 0, 300, pos, 0);
    plot.Line(0, pos, 0, 0, pos, 300);
    plot.Line(0, 0, pos, 0, 300, pos);
    plot.Line(pos, 0, 0, pos, 0, 300);
    plot.Line(0, 0, pos, 300, 0, pos);
  }

  dc.SelectPen(SolidPen(gfx::RGB(50, 200, 200)));
  plot.Line(0, 0, 0, 0, 300, 0);
  plot.Line(0, 300, 0, 300, 300, 0);
  plot.Line(300, 300, 0, 300, 0, 0);
  plot.Line(300, 0, 0, 0, 0, 0);
  plot.Line(0, 0, 0, 0, 0, 300);
  plot.Line(0, 0, 300, 0, 300, 300);
  plot.Line(0, 300, 300, 0, 300, 0);
  plot.Line(0, 0, 0, 0, 0, 300);
  plot.Line(0, 0, 300, 300, 0, 300);
  plot.Line(300, 0, 300, 300, 0, 0);

  const gfx::Pen grey = SolidPen(gfx::RGB(110, 110, 110));
  dc.SelectPen(grey);
  // The first and last angles lie on the box's own edges at 0 and 300, so only those between get
  // grid lines.
  for (int i = 1; i < rows - 1; ++i) {
    plot.Line(x_pos[i], 0, 0, x_pos[i], 300, 0);
    plot.Line(x_pos[i], 0, 0, x_pos[i], 0, 300);
  }

  // Draws a net in two passes: first across the angles for each band, then along the wavelengths
  // for each angle.
  auto curves = [&](const core::AngleSpectra& set, const gfx::Pen& pen, bool drops) {
    for (int k = 0; k < bands; ++k) {
      // Reverses the band order to match the wavelength labels: of 31 bands, band 0 lies at 300
      // and band 30 at 0.
      const double y = (bands - 1 - k) * 10.0;
      for (int i = 0; i + 1 < rows; ++i) {
        // Selected again for each segment, because a drop line leaves the grey pen on the canvas.
        dc.SelectPen(pen);
        plot.Line(x_pos[i], y, height(set[i][k]), x_pos[i + 1], y, height(set[i + 1][k]));
        // Drop lines stand only under the curve of band 0, and the first angle gets none because
        // they are placed at a segment's far end.
        if (drops && k == 0) {
          dc.SelectPen(grey);
          plot.Line(x_pos[i + 1], y, 0, x_pos[i + 1], y, height(set[i + 1][k]));
        }
      }
    }
    dc.SelectPen(pen);
    for (int i = 0; i < rows; ++i) {
      for (int k = 0; k + 1 < bands; ++k) {
        plot.Line(x_pos[i], (bands - 1 - k) * 10.0, height(set[i][k]), x_pos[i], (bands - 2 - k) * 10.0,
                  height(set[i][k + 1]));
      }
    }
  };
  // Having rows implies that the spectra pointer is not null. The trial comes second and so lies
  // over the target.
  if (rows > 0) {
    curves(spectra[0], target_pen, true);
    if (mode == 1) curves(spectra[1], trial_pen, false);
  }
}

// The rectangle argument is not used; the size comes from the control's client area.
void DrawReflectanceGraph(platform::ui::Window control, gfx::Rect, const core::AngleSpectra spectra[2],
                          const float* angles, int count, int mode) {
  PaintOffScreen(control, [&](gfx::Canvas& memory, gfx::Rect client) {
    PaintReflectanceGraph(memory, {client.Width(), client.Height()}, spectra, angles, count, mode);
  });
}

// Plots b along x, a along y and L upwards. The scale text and background are drawn in pixels
// before the mapping is set, and the saved canvas state is restored at the end because mapping,
// clip, pens and fonts all change on the way.
void PaintFlopLabGraph(gfx::Canvas& dc, gfx::Rect rect) {
  const int saved = dc.SaveDC();
  const gfx::Font scale_font = GothicFont(12);
  const gfx::Font label_font = GothicFont(50);
  dc.SelectFont(scale_font);
  dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));

  const int work = core::CurrentWork;
  // The current work can be outside the table; the current illuminant and observer then stand in
  // for its own.
  const bool work_ok = work >= 0 && work < core::kWorkCount;
  const int illuminant = work_ok ? core::WorkTable[work].Illuminant : core::kIlluminantCurrent;
  const int observer = work_ok ? core::WorkTable[work].Observer : core::kObserverCurrent;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  core::ColourTriple lab[10] = {};
  bool finite[10] = {};
  double m = 0;
  for (int g = 0; g < geometries; ++g) {
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(core::MeasurementResult.Spectra[g], xyz, illuminant, observer);
    core::XYZToLab(xyz, lab[g], illuminant, observer);
    // A geometry with a value that is not finite is kept out of the scale here, and out of the
    // path and markers below.
    finite[g] = std::isfinite(lab[g][0]) && std::isfinite(lab[g][1]) && std::isfinite(lab[g][2]);
    if (!finite[g]) continue;
    for (double c : lab[g]) m = std::max(m, std::fabs(c));
  }
  const double s = LabScale(m);
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(15, 15, Format("SCALE:%4.1f", s));

  // From here on 3600 units span the control each way, with the origin in the middle and y
  // upwards.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(3600, 3600);
  dc.SetViewportExt(rect.right, -rect.bottom);
  dc.SetViewportOrg(rect.right / 2, rect.bottom / 2);
  // The clip is given in logical units, so the pixel rectangle is converted, and only after the
  // mapping is in place.
  dc.IntersectClipRect(dc.DPtoLP(rect));
  auto at = [](double x, double y, double z, gfx::Point& p) {
    double u = 0, v = 0;
    ProjectViewPoint(x, y, z, u, v);
    return ToPixel(u, v, p);
  };
  auto line = [&](double x0, double y0, double z0, double x1, double y1, double z1) {
    gfx::Point a, b;
    if (!at(x0, y0, z0, a) || !at(x1, y1, z1, b)) return;
    dc.MoveTo(a);
    dc.LineTo(b);
  };

  dc.SelectPen(SolidPen(gfx::RGB(40, 40, 130)));
  // Grid lines run at -950 to 950 across and 50 to 1950 upwards, leaving the outer edges to the
  // frame.
  for (int a = 1; a <= 39; ++a) {
    const double w = 50.0 * a - 1000, h = 50.0 * a;
    line(w, -1000, 0, w, 1000, 0);
    line(-1000, w, 0, 1000, w, 0);
    line(0, w, 0, 0, w, 2000);
    line(w, 0, 0, w, 0, 2000);
    line(0, -1000, h, 0, 1000, h);
    line(-1000, 0, h, 1000, 0, h);
  }
  dc.SelectPen(SolidPen(gfx::RGB(50, 200, 200)));
  line(-1000, -1000, 0, 1000, -1000, 0);
  line(1000, -1000, 0, 1000, 1000, 0);
  line(1000, 1000, 0, -1000, 1000, 0);
  line(-1000, 1000, 0, -1000, -1000, 0);
  line(0, -1000, 0, 0, 1000, 0);
  line(0, 1000, 0, 0, 1000, 2000);
  line(0, 1000, 2000, 0, -1000, 2000);
  line(0, -1000, 2000, 0, -1000, 0);
  line(-1000, 0, 0, 1000, 0, 0);
  line(1000, 0, 0, 1000, 0, 2000);
  line(1000, 0, 2000, -1000, 0, 2000);
  line(-1000, 0, 2000, -1000, 0, 0);
  line(0, 0, 0, 0, 0, 2000);

  struct Arrow {
    gfx::Color colour;
    double tip[3], shaft[3], barb1[3], barb2[3];
  };
  // White points to higher L, red and green to positive and negative a, yellow and blue to
  // positive and negative b.
  const Arrow arrows[] = {
      {gfx::RGB(255, 255, 255), {0, 0, 2300}, {0, 0, 2150}, {22, -22, 2250}, {-22, 22, 2250}},
      {gfx::RGB(255, 0, 0), {0, 1300, 0}, {0, 1150, 0}, {30, 1250, 0}, {-30, 1250, 0}},
      {gfx::RGB(0, 255, 0), {0, -1300, 0}, {0, -1150, 0}, {30, -1250, 0}, {-30, -1250, 0}},
      {gfx::RGB(255, 255, 0), {1300, 0, 0}, {1150, 0, 0}, {1250, 30, 0}, {1250, -30, 0}},
      {gfx::RGB(0, 100, 255), {-1300, 0, 0}, {-1150, 0, 0}, {-1250, 30, 0}, {-1250, -30, 0}},
  };
  for (const Arrow& a : arrows) {
    dc.SelectPen(SolidPen(a.colour));
    // Three strokes leave the tip: the shaft and the two barbs.
    for (const double* end : {a.shaft, a.barb1, a.barb2}) line(a.tip[0], a.tip[1], a.tip[2], end[0], end[1], end[2]);
  }

  // The path joins the geometries in order and ends at the last one there is; only the
  // first five carry their angle.
  const char* labels[5] = {"15", "25", "45", "75", "110"};
  dc.SelectFont(label_font);
  dc.SetTextColor(gfx::RGB(100, 100, 100));
  // L has twice the units of a and b, since it fills one direction only. On a scale of 100, L 50,
  // a 20, b -10 becomes x -100, y 200, z 1000.
  auto point = [&](int g, double out[3]) {
    out[0] = lab[g][2] * 1000 / s;
    out[1] = lab[g][1] * 1000 / s;
    out[2] = lab[g][0] * 2000 / s;
  };
  for (int g = 0; g < geometries; ++g) {
    if (!finite[g]) continue;
    double p[3];
    point(g, p);
    dc.SelectPen(SolidPen(gfx::RGB(255, 255, 0)));
    line(0, 0, 0, p[0], p[1], p[2]);
    // No segment joins the fifth geometry to a sixth, and a geometry that is not finite leaves a
    // gap instead of being bridged.
    if (g != 4 && g + 1 < geometries && finite[g + 1]) {
      double q[3];
      point(g + 1, q);
      dc.SelectPen(SolidPen(gfx::RGB(50, 250, 10)));
      line(p[0], p[1], p[2], q[0], q[1], q[2]);
    }
    gfx::Point c;
    if (!at(p[0], p[1], p[2], c)) continue;
    dc.SelectPen(SolidPen(gfx::RGB(255, 0, 0)));
    dc.SelectStockObject(gfx::WHITE_BRUSH);
    // Drawn after this geometry's lines, so the marker covers the point where they meet.
    dc.Ellipse(c.x - 10, c.y - 10, c.x + 10, c.y + 10);
    if (g < 5) dc.TextOut(c.x + 15, c.y + 12, labels[g]);
  }
  dc.RestoreDC(saved);
}

void DrawFlopLabGraph(platform::ui::Window control, gfx::Rect rect) {
  auto dc = control.GetDC();
  if (dc) PaintFlopLabGraph(*dc, rect);
}

namespace {

// Turns 0 to 16 into sixteen visible steps: 8.7 is cut to 8 and gives 128, while 16 gives 256,
// limited to 255. The cast comes before the clamp, so callers must bound v to the range of int.
int Ramp(double v) { return std::clamp(static_cast<int>(v) * 16, 0, 255); }

}  // namespace

// Runs from black through blue, cyan, green, yellow, red and magenta to white, ten units per
// stage; 25 gives (0, 255, 128). For a negative value or NaN it returns false and leaves the
// colour as it was, which the maps rely on.
bool RainbowColour(double a, gfx::Color& colour) {
  if (!(a >= 0)) return false;
  auto c = [](double v) { return std::min(static_cast<int>(v) * 16, 255); };
  if (a < 10)
    colour = gfx::RGB(0, 0, c(16 * a / 10));
  else if (a < 20)
    colour = gfx::RGB(0, c(16 * (a - 10) / 10), 255);
  else if (a < 30)
    colour = gfx::RGB(0, 255, c(16 * (30 - a) / 10));
  else if (a < 40)
    colour = gfx::RGB(c(16 * (a - 30) / 10), 255, 0);
  else if (a < 50)
    colour = gfx::RGB(255, c(16 * (50 - a) / 10), 0);
  else if (a < 60)
    colour = gfx::RGB(255, 0, c(16 * (a - 50) / 10));
  else if (a < 70)
    colour = gfx::RGB(255, c(16 * (a - 60) / 10), 255);
  else
    colour = gfx::RGB(255, 255, 255);
  return true;
}

// Black at -50 and below, full blue at 0, white from 50 up: -25 gives (0, 0, 128) and 25 gives
// (128, 128, 255). The inner limits keep huge values within int for the cast.
gfx::Color DifferenceColour(double b) {
  if (std::isnan(b)) return gfx::RGB(0, 0, 0);
  if (b < 0) return gfx::RGB(0, 0, Ramp(std::max(16 * (b + 50) / 50, -1.0)));
  const int v = Ramp(std::min(16 * b / 50, 1e6));
  return gfx::RGB(v, v, 255);
}

// The same colours with the zero moved to 50, so that position 25 on the bar matches a difference
// of -25.
gfx::Color DifferenceBarColour(double c) {
  if (c < 50) return gfx::RGB(0, 0, Ramp(std::max(16 * c / 50, -1.0)));
  if (c < 100) {
    const int v = Ramp(16 * (c - 50) / 50);
    return gfx::RGB(v, v, 255);
  }
  return gfx::RGB(255, 255, 255);
}

// Paints two maps one above the other, angle downwards and wavelength to the right: the second
// spectrum at the top, and the second minus the first below. Both spectra are needed, and the peak
// of the first scales the two maps.
void PaintReflectanceMaps(gfx::Canvas& dc, gfx::Rect rect, const core::AngleSpectra spectra[2], const float* angles,
                          int count) {
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(15));
  dc.SetTextColor(gfx::RGB(120, 120, 150));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  const gfx::Pen frame_pen = SolidPen(gfx::RGB(110, 110, 110));
  dc.SelectPen(frame_pen);
  // Without the full repaint flag the earlier picture stays and is drawn over.
  if (core::ColourDiffFullRepaint == 1) dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));

  const int bands = BandCount();
  const auto& range = core::SettingsBlock.WavelengthRange;
  const int start = range[0] > 0 ? range[0] : 400;
  // The end is above the start for ordinary settings, which keeps the divisor in band_x from being
  // 0.
  const int end = range[1] > start ? range[1] : 700;
  const int step = range[2] > 0 ? range[2] : 10;
  const bool rows_ok = spectra && angles && count >= 2 && count <= 10 && std::isfinite(angles[0]) &&
                       std::isfinite(angles[count - 1]) && angles[count - 1] - angles[0] >= 1;
  const int rows = rows_ok ? count : 0;
  // The row check demands at least one degree between first and last angle, so the cut to whole
  // degrees cannot make this divisor 0.
  const int span = rows_ok ? static_cast<int>(angles[rows - 1] - angles[0]) : 1;

  double peak = 0;
  for (int i = 0; i < rows; ++i)
    for (int k = 0; k < bands; ++k) peak = std::max(peak, spectra[0][i][k] * 100.0);
  // An all-zero first spectrum would otherwise divide by 0 in the colour scaling.
  if (peak == 0) peak = 1;

  auto band_x = [&](int k) { return k * step * 300 / (end - start); };
  // Over 15 to 110 degrees this is 5 units per degree, the height of a cell, so 45 degrees lies at
  // 150.
  auto row_y = [&](int j) { return static_cast<int>((angles[j] - angles[0]) * 475 / span); };

  // Draws one whole map with its bar; the first argument is its top edge on a height of 1020
  // units.
  auto map = [&](int origin_y_of_1020, bool difference) {
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(600, 1020);
    dc.SetViewportExt(rect.right, rect.bottom);
    dc.SetViewportOrg(rect.right * 150 / 600, rect.bottom * origin_y_of_1020 / 1020);
    if (!difference) {
      for (int k = 0; k < bands; ++k) {
        const int wl = start + k * step;
        if (wl % 100 == 0) dc.TextOut(band_x(k) - 10, -20, Format("%3dnm", wl));
      }
    }
    for (int j = 0; j < rows; ++j) dc.TextOut(-20, row_y(j) + 5, Format("%3d", static_cast<int>(angles[j])));

    gfx::Color colour = gfx::RGB(0, 0, 0);  // before any cell: black
    // Whole degrees of each interval and where it starts on the map; the cells then run band
    // by band, so a negative value keeps the colour of the cell before it in that order.
    int whole[10] = {}, first_row[10] = {};
    for (int j = 0, c_j = 0; j + 1 < rows; ++j) {
      const double d = angles[j + 1] - angles[j];
      // Angles that do not rise get 0 cells, so the division by d in the cells is never reached
      // for them. Angles 15, 25 and 45 give 10 and 20 cells, starting at rows 0 and 10.
      whole[j] = d > 0 ? static_cast<int>(std::min(d, 1000.0)) : 0;
      first_row[j] = c_j;
      c_j += whole[j];
    }
    for (int k = 0; k + 1 < bands; ++k) {
      for (int j = 0; j + 1 < rows; ++j) {
        const double d = angles[j + 1] - angles[j];
        // The frame holds 95 degrees (15 to 110); rows of a wider span would run past it into
        // the lower map or off the bottom of the control, so they stop at its edge.
        for (int l = 0; l < whole[j] && (first_row[j] + l) * 5 <= 480; ++l) {
          // Interpolates linearly between two measured angles: from 40 to 60 percent over 10
          // degrees, degree 3 gives 46.
          auto value = [&](int band, int degree) {
            const double r0 = spectra[1][j][band] * 100, r1 = spectra[1][j + 1][band] * 100;
            double v = r0 + (r1 - r0) / d * degree;
            if (difference) {
              const double t0 = spectra[0][j][band] * 100, t1 = spectra[0][j + 1][band] * 100;
              v -= t0 + (t1 - t0) / d * degree;
            }
            return v;
          };
          // The four corners of a cell: this band and the next, at this degree and the next.
          const double D = value(k, l), F = value(k + 1, l), G = value(k, l + 1), H = value(k + 1, l + 1);
          for (int i = 0; i < 5; ++i) {
            // Interpolates along the wavelength at both degrees; the inner loop then goes from one
            // to the other, giving 5 by 5 patches in a cell 10 units wide and 5 high.
            const double K = D + (F - D) / 5 * i, L = G + (H - G) / 5 * i;
            for (int m = 0; m < 5; ++m) {
              const double v = K + (L - K) / 5 * m;
              if (difference) {
                // A difference of a tenth of the peak already gives 50, the white end of the
                // scale.
                colour = DifferenceColour(500 / peak * v);
              } else {
                // The peak itself comes out at 50, pure red, leaving magenta and white for values
                // above it.
                RainbowColour(50 / peak * v, colour);
              }
              const int x = k * 10 + 2 * i, y = (first_row[j] + l) * 5 + m;
              // Patches are two units high at a spacing of one, so neighbours overlap and scaling
              // leaves no gaps between them.
              dc.FillSolidRect(gfx::Rect{x, y, x + 2, y + 2}, colour);
            }
          }
        }
      }
    }
    // The bar runs downwards from the highest value: 100 for the difference, 70 for the rainbow,
    // both white.
    for (int f = 0; f <= 474; ++f) {
      gfx::Color bar = gfx::RGB(0, 0, 0);
      if (difference)
        bar = DifferenceBarColour((475.0 - f) * 100 / 475);
      else
        RainbowColour((475.0 - f) * 70 / 475, bar);
      dc.FillSolidRect(gfx::Rect{350, f, 380, f + 1}, bar);
    }
    dc.SelectPen(frame_pen);
    // An empty brush is needed here, since a filled rectangle would wipe out the cells just
    // painted.
    dc.SelectStockObject(gfx::NULL_BRUSH);
    dc.Rectangle(0, 0, 300, 475);
    dc.Rectangle(350, 0, 380, 475);
    for (int k = 0; k < bands; ++k) {
      if ((start + k * step) % 50 != 0) continue;
      dc.MoveTo(band_x(k), 0);
      dc.LineTo(band_x(k), 475);
    }
    // The first and last angles coincide with the frame and get no line.
    for (int j = 1; j < rows - 1; ++j) {
      dc.MoveTo(0, row_y(j));
      dc.LineTo(300, row_y(j));
    }
  };
  // The upper map ends at 30 + 475 = 505, 20 units above the start of the lower one.
  map(30, false);
  map(525, true);
  dc.RestoreDC(saved);
}

void DrawReflectanceMaps(platform::ui::Window control, gfx::Rect rect, const core::AngleSpectra spectra[2],
                         const float* angles, int count) {
  // Paints straight onto the control, and does nothing when no canvas is obtained.
  auto dc = control.GetDC();
  if (dc) PaintReflectanceMaps(*dc, rect, spectra, angles, count);
}

}  // namespace gui::graphs
