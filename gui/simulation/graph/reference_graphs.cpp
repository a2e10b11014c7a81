/*
 * Paints the pictures that set a trial's spectra against the target's: a reflectance graph by
 * angle, pairs of spectral maps and a shaded appearance pair. The two map painters only describe
 * their rows in a MapRows; PaintMaps then prepares the canvas and has PaintMap draw the trial map
 * above and the difference map below. Both maps are scaled by the target's largest reflectance, so
 * their colours are relative to the target and not absolute. Geometry and band counts come from
 * global settings.
 */
#include "gui/simulation/graph/reference_graphs.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/colour/geometry_angles.h"
#include "core/data/settings_block.h"
#include "core/numeric/exchange_sort.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/reflectance_graphs.h"
#include "platform/text/text.h"

namespace gui::simulation {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// Turns 0 to 10 into a colour channel in steps of 16: 5 gives 128, and 10 would give 256, hence
// the cap.
int Channel(double x) { return std::min(255, 16 * static_cast<int>(1.6 * x)); }

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
// The coat-wise dialog's maps and shading read the second (goniometric) band count; the
// dialog with appearance data reads the instrument's measured count, as its angle graph does.
int Bands() { return std::clamp(core::MeasureConditions.InstrumentBandCount2, 0, 31); }
int MeasuredBands() { return std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31); }

// How the rows of a map run between the geometries: row r lies on segment `segment(r)`
// between geometries first + s and first + s + 1, at fraction `fraction(s, r)` at its top and
// `fraction(s, r + 1)` at its foot.
struct MapRows {
  int count = 0;
  int window_height = 0;  // the logical height of the whole picture
  // Rows are five units high, so this must be five times `count`: 100 rows need 500 and 95 need
  // 475.
  int map_height = 0;
  int upper_origin = 0, lower_origin = 0;
  int first_geometry = 0;
  // These are plain function pointers, so the lambdas assigned to them cannot capture anything.
  int (*segment)(int r) = nullptr;
  double (*fraction)(int s, int r) = nullptr;
  int upper_cell_height = 1;
  double lower_scale = 0;  // the difference map's colour value per percent, times the largest target
  std::vector<std::pair<int, std::string>> labels;  // y and text, at x -20
  std::vector<int> rules;                           // horizontal grid lines
  const char* const* upper_captions = nullptr;
  const char* const* lower_captions = nullptr;
};

template <typename Value>
double Interpolated(const Value& value, int g0, int s, int band, double along, double t) {
  // Neighbours past the last geometry or band repeat the last one, which keeps the reads in range
  // and leaves the colour flat there. Blending runs along the bands first, then between
  // geometries: 10 and 20 on one, 30 and 40 on the next, both halfway, give 15 and 35 and then 25.
  const int g = std::clamp(g0 + s, 0, 9), h = std::clamp(g0 + s + 1, 0, 9), b1 = std::min(band + 1, 30);
  const double a = value(g, band) + (value(g, b1) - value(g, band)) * along;
  const double c = value(h, band) + (value(h, b1) - value(h, band)) * along;
  return a + (c - a) * t;
}

template <typename Value, typename Colour>
void PaintMap(gfx::Canvas& dc, gfx::Size size, const MapRows& rows, bool upper, const Value& value, double scale,
              const Colour& colour, double bar_top, double bar_span) {
  // The picture is 600 logical units wide at any pixel size. The origin sits a quarter of the way
  // in, at pixel 200 of 800, which leaves room for the labels and captions at negative x.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(600, rows.window_height);
  dc.SetViewportExt(size.cx, size.cy);
  dc.SetViewportOrg(size.cx * 150 / 600,
                    size.cy * (upper ? rows.upper_origin : rows.lower_origin) / rows.window_height);
  if (upper)
    for (int k = 0; k < 4; ++k) dc.TextOut(100 * k - 10, -20, Format("%dnm", 400 + 100 * k));
  for (const auto& [y, text] : rows.labels) dc.TextOut(-20, y, text);
  if (const char* const* captions = upper ? rows.upper_captions : rows.lower_captions)
    for (int k = 0; captions[k]; ++k) dc.TextOut(-100, 20 + 17 * k, captions[k]);
  const int cell_height = upper ? rows.upper_cell_height : 1;
  // The 31 bands make 30 intervals of 10 units, and each interval of a row is split into 5 by 5
  // cells.
  for (int i = 0; i < 30; ++i)
    for (int r = 0; r < rows.count; ++r) {
      const int s = rows.segment(r);
      // The foot is asked for with the row's own segment, so `fraction` must return 1 for the row
      // just past a segment's end, not 0 for the start of the next.
      const double top = rows.fraction(s, r), foot = rows.fraction(s, r + 1);
      for (int d = 0; d < 5; ++d) {
        const double t = top + (foot - top) * d / 5.0;
        for (int c = 0; c < 5; ++c) {
          const double v = scale * Interpolated(value, rows.first_geometry, s, i, c / 5.0, t);
          // An upper cell of height 2 reaches into the sub-row below, which is painted later and
          // covers the overlap; only the last sub-row spills one unit below the map.
          const gfx::Rect cell{10 * i + 2 * c, 5 * r + d, 10 * i + 2 * c + 2, 5 * r + d + cell_height};
          dc.FillSolidRect(cell, colour(v));
        }
      }
    }
  const int h = rows.map_height;
  // The colour bar runs down from `bar_top` by `bar_span`: from 70 towards 0 for the trial map,
  // and from 50 towards -50 for the difference map.
  for (int k = 0; k < h; ++k) dc.FillSolidRect({350, k, 380, k + 1}, colour(bar_top - k * bar_span / h));
  auto box = [&](int l, int t, int r, int b) {
    dc.MoveTo(l, t);
    dc.LineTo(r, t);
    dc.LineTo(r, b);
    dc.LineTo(l, b);
    dc.LineTo(l, t);
  };
  // The frames and grid come after the cells, which would otherwise paint over them.
  box(0, 0, 300, h);
  box(350, 0, 380, h);
  for (int x = 50; x <= 250; x += 50) dc.MoveTo(x, 0), dc.LineTo(x, h);
  for (int y : rows.rules) dc.MoveTo(0, y), dc.LineTo(300, y);
}

void PaintMaps(gfx::Canvas& dc, gfx::Size size, const core::AngleSpectra& target, const core::AngleSpectra& trial,
               const MapRows& rows, int bands, bool clear) {
  // PaintMap changes the mapping and origin, so the state is saved here and restored at the end.
  // The clearing fill must precede PaintMap, while the canvas still has the caller's mapping.
  const int saved = dc.SaveDC();
  if (clear) dc.FillSolidRect({0, 0, size.cx, size.cy}, gfx::RGB(0, 0, 0));
  dc.SelectFont(
      gfx::Font::Create(15, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  dc.SetTextColor(gfx::RGB(120, 120, 150));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  const int geometries = Geometries();
  double largest = 0;
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) largest = std::max(largest, target[g][b] * 100.0);
  // A target without any positive reflectance would otherwise make both scales divide by zero.
  if (largest == 0) largest = 1;
  // Geometries and bands the instrument has not are 0 in both maps.
  auto inside = [&](int g, int b) { return g < geometries && b < bands; };
  auto trial_percent = [&](int g, int b) { return inside(g, b) ? trial[g][b] * 100.0 : 0.0; };
  auto difference = [&](int g, int b) { return inside(g, b) ? (trial[g][b] - target[g][b]) * 100.0 : 0.0; };
  // A trial equal to the target's peak maps to 50, and one 1.4 times as high reaches 70, where the
  // palette turns white.
  PaintMap(dc, size, rows, true, trial_percent, 50.0 / largest, SpectralMapColour, 70.0, 70.0);
  // With a largest target of 80 percent, a lower scale of 500 reaches the palette's end of 50 at a
  // difference of 8 percent; a scale of 100 needs 40 percent.
  PaintMap(dc, size, rows, false, difference, rows.lower_scale / largest, DifferenceMapColour, 50.0, 100.0);
  dc.RestoreDC(saved);
}

}  // namespace

gfx::Color SpectralMapColour(double v) {
  // Written as a negation so that a NaN turns black along with negative values. The palette then
  // climbs through blue, cyan, green, yellow, red and magenta to white; 25 gives green with a blue
  // channel of 128.
  if (!(v >= 0)) return gfx::RGB(0, 0, 0);
  if (v < 10) return gfx::RGB(0, 0, Channel(v));
  if (v < 20) return gfx::RGB(0, Channel(v - 10), 255);
  if (v < 30) return gfx::RGB(0, 255, Channel(30 - v));
  if (v < 40) return gfx::RGB(Channel(v - 30), 255, 0);
  if (v < 50) return gfx::RGB(255, Channel(50 - v), 0);
  if (v < 60) return gfx::RGB(255, 0, Channel(v - 50));
  if (v < 70) return gfx::RGB(255, Channel(v - 60), 255);
  return gfx::RGB(255, 255, 255);
}

gfx::Color DifferenceMapColour(double v) {
  if (!std::isfinite(v)) return gfx::RGB(0, 0, 0);
  // Negative differences darken from blue to black at -50, and positive ones fade from blue to
  // white at 50. So -25 gives (0, 0, 128), 0 gives pure blue and 25 gives (128, 128, 255).
  if (v < 0) return gfx::RGB(0, 0, std::clamp(16 * static_cast<int>(16 * (v + 50) / 50), 0, 255));
  const int rg = std::clamp(16 * static_cast<int>(16 * v / 50), 0, 255);
  return gfx::RGB(rg, rg, 255);
}

AngleGraphRows AngleGraphRowsOf(const core::AngleSpectra& target, const core::AngleSpectra& trial) {
  AngleGraphRows rows;
  const core::WorkingGeometryArrays& w = core::SettingsBlock.WorkingGeometry;
  for (int g = 0; g < 10; ++g) {
    const int use = core::SettingsBlock.GeometryKinds[g];
    if (use != 3 && use != 4 && use != 7 && use != 8) continue;
    const float in[4] = {w.IncidenceTheta[g], w.IncidencePhi[g], w.DetectionTheta[g], w.DetectionPhi[g]};
    float out[4] = {};
    core::NormaliseGeometry(in, out);
    rows.angles[rows.count] = out[2];
    // Rows are packed, so `slots` records which geometry each came from. The sort reorders it
    // along with the angles, and the spectra are copied only afterwards through it.
    rows.slots[rows.count++] = g;
  }
  // Equal angles come out in the double loop's order, which the graph's rows have always had.
  core::ExchangeSortNumbers<float>(std::span(rows.angles, rows.count), std::span(rows.slots, rows.count));
  const int bands = MeasuredBands();
  for (int r = 0; r < rows.count; ++r)
    for (int b = 0; b < bands; ++b) {
      rows.pair[0][r][b] = target[rows.slots[r]][b];
      rows.pair[1][r][b] = trial[rows.slots[r]][b];
    }
  return rows;
}

void PaintAngleGraph(platform::ui::Window frame, const core::AngleSpectra& target, const core::AngleSpectra& trial) {
  const AngleGraphRows rows = AngleGraphRowsOf(target, trial);
  // Only the sorted geometries: padding up to the instrument's count would draw the first
  // geometry's spectra again at an aspecular angle of 0.
  graphs::DrawReflectanceGraph(frame, frame.GetClientRect(), rows.pair, rows.angles, rows.count, 1);
}

void PaintSpectralMaps(gfx::Canvas& dc, gfx::Size size, const core::AngleSpectra& target,
                       const core::AngleSpectra& trial, int first_geometry, bool clear) {
  static const char* const kUpper[] = {"ISOMETRIC GRAPH", "TRIAL, ABSOLUTE", nullptr};
  static const char* const kLower[] = {"ISOMETRIC GRAPH", "DIFFERENCIAL", "TRIAL - TARGET", nullptr};
  // Five geometries 125 units apart, 25 rows between two of them.
  MapRows rows;
  rows.count = 100;
  rows.window_height = 1100;
  rows.map_height = 500;
  rows.upper_origin = 30;
  rows.lower_origin = 560;
  rows.first_geometry = first_geometry;
  // Row 30 falls on segment 1 and runs from fraction 0.2 to 0.24. Four segments span five
  // geometries, starting at first_geometry.
  rows.segment = [](int r) { return r / 25; };
  rows.fraction = [](int s, int r) { return (r - 25 * s) / 25.0; };
  rows.upper_cell_height = 2;
  rows.lower_scale = 500.0;
  for (int h = 0; h < 5; ++h) rows.labels.push_back({125 * h + 1, Format("%2d", first_geometry + h + 1)});
  rows.rules = {125, 250, 375};
  rows.upper_captions = kUpper;
  rows.lower_captions = kLower;
  PaintMaps(dc, size, target, trial, rows, Bands(), clear);
}

void PaintDegreeSpectralMaps(gfx::Canvas& dc, gfx::Size size, const core::AngleSpectra& target,
                             const core::AngleSpectra& trial, bool clear) {
  // One row a degree from 15 to 110 across the geometries at 15, 25, 45, 75 and 110 degrees.
  static constexpr int kStart[5] = {0, 10, 30, 60, 95};
  MapRows rows;
  rows.count = 95;
  rows.window_height = 1020;
  rows.map_height = 475;
  rows.upper_origin = 30;
  rows.lower_origin = 525;
  rows.segment = [](int r) { return r < 10 ? 0 : r < 30 ? 1 : r < 60 ? 2 : 3; };
  // Row 20 stands for 35 degrees: segment 1, fraction (20 - 10) / 20 = 0.5, halfway between 25 and
  // 45. As first_geometry stays 0, the first five geometries must be the listed angles in that
  // order.
  rows.fraction = [](int s, int r) { return static_cast<double>(r - kStart[s]) / (kStart[s + 1] - kStart[s]); };
  rows.lower_scale = 100.0;
  // Each label sits five units below its geometry's line at 5 * kStart, so 45 degrees has its line
  // at 150 and its label at 155.
  rows.labels = {{5, " 15"}, {55, " 25"}, {155, " 45"}, {305, " 75"}, {480, "110"}};
  rows.rules = {50, 150, 300};
  PaintMaps(dc, size, target, trial, rows, MeasuredBands(), clear);
}

void PaintShadingPair(platform::ui::Window frame, const core::AngleSpectra& target, const core::AngleSpectra& trial,
                      const core::TextureValues& target_texture, const core::TextureValues& trial_texture, bool clear) {
  const gfx::Rect r = frame.GetClientRect();
  if (clear)
    if (auto dc = frame.GetDC()) dc->FillSolidRect(r, gfx::RGB(0, 0, 0));
  // Centres a 768-pixel square: a frame 1000 wide starts it at 116. In a smaller frame it starts
  // at 0 and runs past the right or bottom edge.
  const int x0 = std::max(0, (r.Width() - 768) / 2), y0 = std::max(0, (r.Height() - 768) / 2);
  const int horizontal[2] = {x0, x0 + 768}, vertical[2] = {y0, y0 + 768};
  // Zeroed first, because only the instrument's geometries and bands are copied in; the rest must
  // reach the painter as 0.
  core::AngleSpectra pair[2]{};
  for (int g = 0; g < Geometries(); ++g)
    for (int b = 0; b < Bands(); ++b) pair[0][g][b] = target[g][b], pair[1][g][b] = trial[g][b];
  core::ColourTriple triples[2][10]{};
  const core::TextureValues textures[2] = {target_texture, trial_texture};
  graphs::PaintAppearancePair(frame, r, 1, 1, 1, 1.0f, 1.0f, horizontal, vertical, 500, pair, triples, 0, textures, 1,
                              0);
}

}  // namespace gui::simulation
