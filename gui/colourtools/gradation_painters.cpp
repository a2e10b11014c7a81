/*
 * Draws the three previews of the gradation dialog into picture windows, taking its input from the
 * settings block, the measuring conditions and the gradation state. The 3D graph projects each
 * point through the shared view, composes the picture off-screen and copies it over at the end.
 * The flake preview lets the flake painter fill six strips and then sketches the angle to their
 * left. The curve preview groups the geometries by incidence, builds colour tables from the
 * working spectra and plots them over the lightness factors. Nothing here changes the spectra or
 * the factors, so a preview can be repainted at will after its inputs change.
 */
#include "gui/colourtools/gradation_painters.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "appearance/incidence_group_tables.h"
#include "appearance/incidence_groups.h"
#include "core/data/settings_block.h"
#include "core/data/state/gradation_state.h"
#include "core/data/state/graph_view_state.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/stepped_scale.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::colourtools {

namespace gfx = platform::gfx;

namespace {

// Degrees by geometry index. The first five are the ones the curves are drawn through; the zeros
// fill the table up to the ten rows Geometries() allows.
constexpr int kGeometryAngles[10] = {15, 25, 45, 75, 110, 0, 0, 0, 0, 0};

// The clamp keeps a count from the settings within the ten sample rows and the ten angles, as the
// result is used directly as a loop bound on both.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

void Pen(gfx::Canvas& dc, gfx::Color c) { dc.SelectPen({gfx::PS_SOLID, 1, c}); }

// A graph point projected under the shared view and mapped into the picture.
struct GraphMapper {
  gfx::Rect client;
  // Projection comes first, then the mapping, which rewrites u and v in place. The result is false
  // when the point gives no usable pixel, and p must not be used then.
  bool Point3(double x, double y, double z, gfx::Point& p) const {
    double u = 0, v = 0;
    graphs::ProjectViewPoint(x, y, z, u, v);
    graphs::MapToPlotRect(client, 561, 532, 1, -1, 0.5f, 0.5f, 1, u, v);
    return graphs::ToPixel(u, v, p);
  }
  // For text fixed in the picture: it skips the projection, so turning the view does not move it.
  // x and y are by-value parameters, so the in-place mapping stays local.
  bool Point2(double x, double y, gfx::Point& p) const {
    graphs::MapToPlotRect(client, 561, 532, 1, -1, 0.5f, 0.5f, 1, x, y);
    return graphs::ToPixel(x, y, p);
  }
};

// Both ends must convert, or the whole line is dropped; it is not clipped to the end that did.
void Line3(gfx::Canvas& dc, const GraphMapper& m, double x0, double y0, double z0, double x1, double y1, double z1) {
  gfx::Point a, b;
  if (!m.Point3(x0, y0, z0, a) || !m.Point3(x1, y1, z1, b)) return;
  dc.MoveTo(a);
  dc.LineTo(b);
}

// A point that fails to convert breaks the line: neither the segment into it nor the one out of it
// is drawn, and drawing resumes between the next two good points.
void Polyline3(gfx::Canvas& dc, const GraphMapper& m, std::initializer_list<std::array<double, 3>> points) {
  gfx::Point previous{};
  bool have = false;
  for (const auto& q : points) {
    gfx::Point p;
    const bool ok = m.Point3(q[0], q[1], q[2], p);
    if (ok && have) {
      dc.MoveTo(previous);
      dc.LineTo(p);
    }
    previous = p;
    have = ok;
  }
}

// Spreads 15 to 110 degrees over the 300 units of the axis: 15 gives 0, 45 gives 30 * 300 / 95 =
// 94.7, and 110 gives 300.
double GeometryX(int angle) { return (angle - 15) * 300.0 / 95.0; }

}  // namespace

int GradationBands() { return std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31); }

double GradationGraphScale(double largest_percent) {
  const int index = graphs::SteppedScaleIndex(kGradationScaleSteps, largest_percent, {0, 21, 22, true});
  return kGradationScaleSteps[index];
}

void Paint3DSpectraGraph(platform::ui::Window picture) {
  auto target = picture.GetDC();
  if (!target) return;
  const gfx::Rect client = picture.GetClientRect();
  // Drawn off-screen and copied in one transfer: the graph repaints on every drag step.
  gfx::Image buffer = gfx::Image::Create(std::max(1, client.Width()), std::max(1, client.Height()));
  {
    // The canvas has its own block, so it is flushed and destroyed before the buffer is used as
    // the source of the copy.
    gfx::Canvas dc(buffer);
    dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.IntersectClipRect(client);
    dc.SelectFont(
        gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
    const auto& sample = core::SettingsBlock.GradationReferenceSpectra;
    // The maximum starts at 0, so an empty sample still picks a step from the table. Its smallest
    // step is 0.1, which keeps the division by scale in z() away from zero.
    double largest = 0.0;
    for (int g = 0; g < Geometries(); ++g)
      for (int j = 0; j < GradationBands(); ++j) largest = std::max(largest, sample[g][j] * 100.0);
    const double scale = GradationGraphScale(largest);
    const GraphMapper m{client};
    // The anchor turns with the view while the offsets are plain pixels: dx to the side and ten
    // pixels up.
    auto label = [&](double x, double y, double z, int dx, const std::string& text) {
      gfx::Point p;
      if (m.Point3(x, y, z, p)) dc.TextOut(p.x + dx, p.y - 10, text);
    };
    dc.SetTextColor(gfx::RGB(180, 220, 150));
    const char* wavelengths[] = {"700nm", "600nm", "500nm", "400nm"};
    for (int i = 0; i < 4; ++i) label(300, 100 * i, 0, 0, wavelengths[i]);
    dc.SetTextColor(gfx::RGB(150, 200, 200));
    for (int g = 0; g < Geometries(); ++g)
      label(GeometryX(kGeometryAngles[g]), 300, 0, -30, platform::text::Format("%d", kGeometryAngles[g]));
    dc.SetTextColor(gfx::RGB(255, 0, 0));
    gfx::Point s;
    if (m.Point2(-275, 260, s)) dc.TextOut(s.x, s.y, platform::text::Format("SCALE:%4.1f", scale));

    Pen(dc, gfx::RGB(40, 40, 130));
    // The grid lines stop at 290; the far edges at 300 belong to the frames drawn after them, in a
    // brighter pen that also covers the lines at 0.
    for (int g = 0; g < 300; g += 10) {
      Line3(dc, m, g, 0, 0, g, 300, 0);
      Line3(dc, m, 0, g, 0, 300, g, 0);
      Line3(dc, m, 0, g, 0, 0, g, 300);
      Line3(dc, m, 0, 0, g, 0, 300, g);
      Line3(dc, m, g, 0, 0, g, 0, 300);
      Line3(dc, m, 0, 0, g, 300, 0, g);
    }
    Pen(dc, gfx::RGB(50, 200, 200));
    Polyline3(dc, m, {{0, 0, 0}, {0, 300, 0}, {300, 300, 0}, {300, 0, 0}, {0, 0, 0}});
    Polyline3(dc, m, {{0, 0, 0}, {0, 0, 300}, {0, 300, 300}, {0, 300, 0}});
    Polyline3(dc, m, {{0, 0, 0}, {0, 0, 300}, {300, 0, 300}, {300, 0, 0}});
    Pen(dc, gfx::RGB(110, 110, 110));
    // Offsets from 15 degrees, so these lines mark 25, 45 and 75 degrees on the floor and up the
    // wall; 15 and 110 already lie on the frame.
    for (int offset : {10, 30, 60}) {
      const double x = offset * 300.0 / 95.0;
      Line3(dc, m, x, 0, 0, x, 300, 0);
      Line3(dc, m, x, 0, 0, x, 0, 300);
    }
    // A factor becomes percent (* 100) and then a share of the 300 unit height (* 300 / scale):
    // 0.6 at scale 80 gives 225.
    auto z = [&](int i, int j) { return sample[i][j] * 30000.0 / scale; };
    for (int j = 0; j < GradationBands(); ++j) {
      // Wavelength runs backwards along y: band 0 lies at 300 beside the 400nm label, band 30 at 0
      // beside 700nm.
      const double y = (30 - j) * 10.0;
      for (int i = 0; i < 4; ++i) {
        const double x0 = GeometryX(kGeometryAngles[i]), x1 = GeometryX(kGeometryAngles[i + 1]);
        Pen(dc, gfx::RGB(200, 200, 0));
        Line3(dc, m, x0, y, z(i, j), x1, y, z(i + 1, j));
        // Only the first band gets drop lines to the floor. They stand at the right end of each
        // segment, so 15 degrees has none.
        if (j == 0) {
          Pen(dc, gfx::RGB(110, 110, 110));
          Line3(dc, m, x1, y, 0, x1, y, z(i + 1, 0));
        }
      }
    }
    Pen(dc, gfx::RGB(200, 200, 0));
    // Each segment reads band j + 1, so j ends at 29 to stay within the 31 bands.
    for (int j = 0; j < 30; ++j)
      for (int i = 0; i < 5; ++i) {
        const double x = GeometryX(kGeometryAngles[i]);
        Line3(dc, m, x, (30 - j) * 10.0, z(i, j), x, (29 - j) * 10.0, z(i, j + 1));
      }
    dc.Flush();
  }
  target->BitBlt(0, 0, client.Width(), client.Height(), buffer, 0, 0, gfx::SRCCOPY);
}

void PaintFlakePreview(platform::ui::Window picture) {
  const gfx::Rect client = picture.GetClientRect();
  if (core::GradationState.GradationPaintFlag == 1)
    if (auto dc = picture.GetDC()) dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  struct Strip {
    int x0, x1;
    const core::AngleSpectra* spectra;
    int mode;
  };
  // The strips adjoin from 320 to 760 on an 800 unit width. The unit spectra fill the left three
  // and the working spectra the right three, with the modes mirrored about 540 so that the two
  // mode 0 strips meet there.
  const Strip strips[] = {{320, 360, &core::GradationState.GradationUnitSpectra, 2},
                          {360, 410, &core::GradationState.GradationUnitSpectra, 1},
                          {410, 540, &core::GradationState.GradationUnitSpectra, 0},
                          {540, 670, &core::GradationState.GradationWorkingSpectra, 0},
                          {670, 720, &core::GradationState.GradationWorkingSpectra, 1},
                          {720, 760, &core::GradationState.GradationWorkingSpectra, 2}};
  const core::ColourTriple xyz[10] = {};
  for (const Strip& s : strips) {
    graphs::FlakeImageLayout layout;
    layout.target = client;
    layout.logical_width = layout.logical_height = 800;
    layout.placement = 0;
    layout.origin_x = 0.0f;
    layout.origin_y = 1.0f;
    layout.x_left = s.x0;
    layout.x_right = s.x1;
    layout.y0 = 100;
    layout.y1 = 700;
    layout.band_count = 600;
    graphs::PaintFlakeImage(picture, layout, std::span<const core::Spectrum31>(*s.spectra), xyz, 0, s.mode);
  }

  auto dc = picture.GetDC();
  if (!dc) return;
  dc->SaveDC();
  const int width = client.Width(), height = client.Height();
  // Clipped while logical units are still pixels, so this must precede the mapping mode. The limit
  // of 310/800 keeps the sketch off the strips, which begin at 320.
  dc->IntersectClipRect(0, client.top, width * 310 / 800, client.bottom);
  // One unit remains one pixel, but y now points up and the origin sits near the left edge at half
  // height.
  dc->SetMapMode(gfx::MM_ANISOTROPIC);
  dc->SetWindowExt(width, height);
  dc->SetViewportExt(width, -height);
  dc->SetViewportOrg(static_cast<int>(0.02 * width), static_cast<int>(0.5 * height));
  const double pi = 3.1415926;
  const double s45 = std::sin(45.0 * pi / 180.0), c45 = std::cos(45.0 * pi / 180.0);
  // r is chosen so that the arc's ends at 45 degrees lie R above and below the axis. A height of
  // 200 gives R = 75, r = 106 and L = 127; the longest rays then reach 90, inside the half height
  // of 100.
  const double R = std::abs(client.top - client.bottom) * 0.5 * 0.75;
  const double r = R / s45, L = 1.2 * r;
  auto line = [&](double x0, double y0, double x1, double y1) {
    dc->MoveTo(static_cast<int>(x0), static_cast<int>(y0));
    dc->LineTo(static_cast<int>(x1), static_cast<int>(y1));
  };
  const int half = (client.bottom - client.top) / 2;
  dc->FillSolidRect(gfx::Rect{-5, half, static_cast<int>(L) + 5, -half}, gfx::RGB(0, 0, 0));
  Pen(*dc, gfx::RGB(255, 255, 255));
  line(0, 0, c45 * L, s45 * L);
  line(0, 0, c45 * L, -s45 * L);
  Pen(*dc, gfx::RGB(170, 170, 170));
  line(0, 0, L, 0);
  Pen(*dc, gfx::RGB(255, 255, 255));
  const int ri = static_cast<int>(r);
  dc->Arc(-ri, ri, ri, -ri, static_cast<int>(c45 * r), static_cast<int>(-s45 * r), static_cast<int>(c45 * r),
          static_cast<int>(s45 * r));
  line(r, 1.1 * s45 * r, r, -1.1 * s45 * r);
  Pen(*dc, gfx::RGB(170, 170, 170));
  line(0, s45 * r, L, s45 * r);
  line(0, -s45 * r, L, -s45 * r);
  Pen(*dc, gfx::RGB(255, 100, 100));
  // The angle is in degrees from the middle line, positive upwards: 30 ends the ray at 0.87 L
  // across and 0.5 L up.
  const double a = core::SettingsBlock.GradationAngle * pi / 180.0;
  line(0, 0, L * std::cos(a), L * std::sin(a));
  dc->RestoreDC(-1);
}

void PaintGradationCurve(platform::ui::Window picture) {
  float aspecular[appearance::kMaxIncidenceGroups][100];
  int counts[appearance::kMaxIncidenceGroups];
  float incidence[appearance::kMaxIncidenceGroups];
  int rows[100];
  int groups = 0;
  appearance::GroupGeometriesByIncidence(aspecular, counts, incidence, groups, rows);
  // Static storage keeps the tables off the stack and shares them between calls, so two threads
  // must not paint this preview at once.
  static appearance::IncidenceGroupColorTable colours[appearance::kMaxIncidenceGroups];
  int list = 0;
  const int used_groups = std::clamp(groups, 0, appearance::kMaxIncidenceGroups);
  for (int g = 0; g < used_groups; ++g) {
    const int members = std::clamp(counts[g], 0, 100);
    double spectra[100][35] = {};
    double triples[100][3] = {};
    for (int m = 0; m < members; ++m) {
      // rows holds the groups one after another; list is where this group's part begins.
      const int row = list + m < 100 ? rows[list + m] : -1;
      // The sample holds ten geometries; a row beyond them has no spectrum to show.
      if (row < 0 || row >= 10) continue;
      for (int j = 0; j < GradationBands(); ++j) spectra[m][j] = core::GradationState.GradationWorkingSpectra[row][j];
    }
    // Advances by the full count, not the clamped one, so the next group still finds its own rows.
    list += std::max(counts[g], 0);
    appearance::BuildAspecularColorTables(spectra, triples, 0, colours[g], aspecular[g], members);
  }

  auto dc = picture.GetDC();
  if (!dc) return;
  const gfx::Rect client = picture.GetClientRect();
  dc->SaveDC();
  dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  const int width = client.Width(), height = client.Height();
  dc->SetMapMode(gfx::MM_ANISOTROPIC);
  // 700 x 500 units around a 640 x 400 plot: the origin at 30 and 450 leaves 30 units at each side
  // and 50 above and below.
  dc->SetWindowExt(700, 500);
  dc->SetViewportExt(width, -height);
  dc->SetViewportOrg(static_cast<int>(width * 30 / 700), static_cast<int>(height * 450 / 500));
  auto line = [&](int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
  };
  // The 33 factors span 32 steps of 20 units, so every vertical line stands at a factor and the
  // brighter one marks the middle, index 16.
  for (int i = 1; i <= 31; ++i) {
    Pen(*dc, i == 16 ? gfx::RGB(150, 150, 150) : gfx::RGB(80, 80, 80));
    line(20 * i, 0, 20 * i, 400);
  }
  // The brighter line at 200 is the height of a factor of 1.0; a factor of 2.0 reaches the top of
  // the frame at 400.
  for (int i = 1; i <= 19; ++i) {
    Pen(*dc, i == 10 ? gfx::RGB(150, 150, 150) : gfx::RGB(80, 80, 80));
    line(0, 20 * i, 640, 20 * i);
  }
  Pen(*dc, gfx::RGB(255, 255, 255));
  const gfx::Point frame[] = {{0, 0}, {640, 0}, {640, 400}, {0, 400}, {0, 0}};
  dc->Polyline(frame);
  const float* f = core::SettingsBlock.GradationFactors;
  Pen(*dc, gfx::RGB(255, 255, 0));
  for (int k = 0; k < 32; ++k)
    line(20 * k, static_cast<int>(f[k] * 200), 20 * (k + 1), static_cast<int>(f[k + 1] * 200));
  const gfx::Color pens[3] = {gfx::RGB(255, 100, 100), gfx::RGB(50, 250, 10), gfx::RGB(0, 100, 255)};
  for (int g = 0; g < used_groups; ++g)
    for (int c = 0; c < 3; ++c) {
      Pen(*dc, pens[c]);
      // 180 steps share the 640 units, so i = 45 starts at x = 160. The last step reads entry 180,
      // so a table needs 181 entries. A value of 4.0 reaches the top of the frame.
      for (int i = 0; i < 180; ++i)
        line(static_cast<int>(i / 180.0f * 640.0f), static_cast<int>(colours[g][i][c] * 100.0f),
             static_cast<int>((i + 1) / 180.0f * 640.0f), static_cast<int>(colours[g][i + 1][c] * 100.0f));
    }
  dc->RestoreDC(-1);
}

}  // namespace gui::colourtools
