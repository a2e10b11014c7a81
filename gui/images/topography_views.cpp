// The topography viewer's instrument views (the bispectral surface and the profiler map with
// their zoom windows) and its analysis graphs (the Lab cloud, the level slice, the mean paths
// and the entropy curves).

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/topography_state.h"
#include "gui/graphs/off_screen.h"
#include "gui/images/bispectral_matrix.h"
#include "gui/images/density_ramp.h"
#include "gui/images/lab_analysis.h"
#include "gui/images/topography_dialog.h"
#include "gui/images/topography_shared.h"
#include "gui/images/view_plot.h"
#include "instruments/model_traits.h"
#include "platform/bytes/bytes.h"
#include "platform/text/text.h"

namespace gui::images::topography {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using namespace shared;

// The unit grows as the point count falls, so the last point always lands on 544: 68 * 8, 34 * 16
// or 17 * 32. Unpanned, zoom 1 starts at 34 - 17 = 17 and covers indices 17 to 51. A positive pan
// lowers the first index. The pan is not limited here, so a window may reach outside 0..68 and
// whoever reads the matrix must check the index.
ZoomWindow BispectralWindow(int zoom, int pan_x, int pan_y) {
  // One matrix step is 8 plot units at "X1"; every window fills the 544-unit box.
  const int step = zoom <= 0 ? 1 : zoom == 1 ? 2 : 4;
  const int n = zoom <= 0 ? 69 : zoom == 1 ? 35 : 18;
  return {8 * step, n, 68 / 2 - n / 2 - pan_x, 68 / 2 - n / 2 - pan_y};
}

// Zooming goes in powers of two: zoom 2 gives 4 units per point, 128 points and a first index of
// 256 - 64 = 192. The clamp keeps the shift defined and leaves at least 16 points. As above, the
// pan can move the window off the 512 x 512 data.
ZoomWindow ProfilerWindow(int zoom, int pan_x, int pan_y) {
  const int f = 1 << std::clamp(zoom, 0, 5), n = 512 / f;
  return {f, n, 256 - n / 2 - pan_x, 256 - n / 2 - pan_y};
}

// Only kind 2 fits the scale to the data; the other kinds keep a full scale of 100. The callers
// divide by the result, so it must not be zero: it lies between 10 and 100.
float BispectralHeightScale(int kind, const float (&m)[69][69]) {
  if (kind != 2) return 100;
  float top = 0;
  for (const auto& row : m)
    for (float v : row)
      if (v > top) top = v;
  // Without a positive value there is nothing to fit, so the default scale stays. Negative values
  // never raise the top, which starts at 0.
  if (top == 0) return 100;
  // Rounds up to the next ten strictly above the top: 37.2 gives 40, and 40 gives 50, so the peak
  // stays below the ceiling unless the cap of 100 applies.
  const float z = static_cast<float>((std::trunc(top / 10) + 1) * 10);
  return z > 100 ? 100 : z;
}

namespace {

// The instrument views' box: floor `w` x `d`, height 500, from the origin.
void PaintFloorBox(gfx::Canvas& dc, const ViewPlot& p, int w, int d) {
  // The pen set here stays selected afterwards, so a caller that draws more lines must choose its
  // own.
  UsePen(dc, gfx::RGB(0, 255, 255));
  // Four corners give three strokes per face. The missing fourth stroke of each wall runs along
  // the floor, where the floor's own outline covers it.
  const int path[3][4][3] = {{{0, 0, 0}, {0, d, 0}, {w, d, 0}, {w, 0, 0}},
                             {{0, 0, 0}, {0, 0, 500}, {0, d, 500}, {0, d, 0}},
                             {{0, 0, 0}, {0, 0, 500}, {w, 0, 500}, {w, 0, 0}}};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i)
      p.Line(dc, path[k][i][0], path[k][i][1], path[k][i][2], path[k][i + 1][0], path[k][i + 1][1], path[k][i + 1][2]);
  // Closes the floor along y = 0, the one edge that none of the three paths draws.
  p.Line(dc, w, 0, 0, 0, 0, 0);
}

// A wire-frame surface over a zoom window: polylines along j for every i, then along i for
// every j; points outside the data (`height` gives NaN) are skipped, each polyline starting
// at its first point inside.
template <class Height>
void PaintWireFrame(gfx::Canvas& dc, const ViewPlot& p, const ZoomWindow& win, Height height) {
  // `height` is asked with data indices, while the point is plotted at its place inside the
  // window. The surface therefore fills the same box at every zoom, and panning only changes which
  // data is read.
  UsePen(dc, gfx::RGB(230, 230, 0));
  for (int pass = 0; pass < 2; ++pass)
    for (int outer = 0; outer < win.points; ++outer) {
      // Reset for each polyline, otherwise the first line of a row would start at the end of the
      // previous one. It is not reset at a gap, so points on both sides of a skipped one are
      // joined directly.
      bool started = false;
      for (int inner = 0; inner < win.points; ++inner) {
        const int i = pass == 0 ? outer : inner, j = pass == 0 ? inner : outer;
        const double z = height(i + win.first_x, j + win.first_y);
        gfx::Point q;
        // The NaN test comes first, so a missing height never reaches the projection. A point that
        // cannot be mapped is dropped in the same way.
        if (std::isnan(z) || !p.Map(win.unit * i, win.unit * j, z, q)) continue;
        if (!started) dc.MoveTo(q);
        dc.LineTo(q);
        started = true;
      }
    }
}

void YellowText(gfx::Canvas& dc) {
  dc.SelectFont(GothicFont(14));
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  // The opaque black background blanks the grid lines already drawn under a label.
  dc.SetBkMode(gfx::OPAQUE);
}

}  // namespace

// The order of the tests decides: a model that reports both kinds of data gets the bispectral
// surface, and one that reports neither falls back to the Lab cloud.
void CZQImage3::PaintImage3InstrumentView() {
  const int model = core::CurrentInstrumentModel;
  if (instruments::DeliversBispectralMatrix(model))
    PaintImage3BispectralSurface();
  else if (instruments::DeliversSurfaceMaps(model))
    PaintImage3ProfilerMap();
  else
    PaintImage3LabCloud();
}

void CZQImage3::PaintImage3BispectralSurface() {
  // Static storage keeps the 69 x 69 floats off the stack. One matrix serves all calls and is
  // filled again from the shared buffer at each paint, so calls must not overlap.
  static BispectralMatrix m;
  BuildBispectralMatrix(core::DatSideBuffer, m);
  const int kind = core::Image3GraphKind;
  const float zmax = BispectralHeightScale(kind, m);
  // Painting has a side effect: the shared sample size becomes 68, the highest matrix index and
  // not the count of 69. The profiler map stores 512 in the same variables.
  core::SampleImageWidth = core::SampleImageHeight = 68;
  const ZoomWindow win = BispectralWindow(core::Image3Zoom, core::Image3PanX, core::Image3PanY);
  graphs::PaintOffScreen(GetDlgItem(kGraphArea), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    YellowText(dc);
    dc.IntersectClipRect(r);
    // The plot keeps a reference to `r`, so it is created inside the painter and must not outlive
    // it.
    const ViewPlot p{r, 1300, 800};
    const auto text = [&](double x, double y, double z, const std::string& s_text) {
      gfx::Point at;
      if (p.Map(x, y, z, at)) dc.TextOut(at.x, at.y, s_text);
    };
    // Wavelengths advance in steps of 5 nm, so these round values are hit exactly. The two ends of
    // the scale get a label but keep the blue pen; only 400, 500 and 600 are drawn in green.
    const auto labelled = [](int nm) { return nm == 360 || nm == 400 || nm == 500 || nm == 600 || nm == 700; };
    const auto pen = [&](int nm) {
      UsePen(dc, nm == 400 || nm == 500 || nm == 600 ? gfx::RGB(50, 180, 50) : gfx::RGB(50, 50, 200));
    };
    const int unit = win.unit;
    for (int i = 0; i < win.points; ++i) {
      // The wavelength follows the window and not the screen position: at zoom 1 without pan the
      // first line is 360 + 5 * 17 = 445 nm. When panned past the data the lines go on, but no
      // label matches there.
      const int x = unit * i, e = 360 + 5 * (i + win.first_x);
      pen(e);
      p.Line(dc, x, 0, 0, x, 544, 0);
      p.Line(dc, x, 0, 0, x, 0, 500);
      if (labelled(e)) text(x, 624, 0, Format("%dnm", e));
    }
    text(220, 744, 0, "[Emission]");
    for (int j = 0; j < win.points; ++j) {
      // Excitation falls as y grows, from 700 nm at y = 0 to 360 nm at index 68. The surface reads
      // its rows in reverse to agree with this, so the two must be changed together.
      const int y = unit * j, g = 700 - 5 * (j + win.first_y);
      pen(g);
      p.Line(dc, 0, y, 0, 544, y, 0);
      p.Line(dc, 0, y, 0, 0, y, 500);
      if (labelled(g)) text(624, y, 0, Format("%dnm", g));
    }
    text(764, 280, 0, "[Excitation]");
    // Kind 0 has a logarithmic height axis with 125 units per decade: the lines at 0, 125, 250,
    // 375 and 500 stand for 0.01, 0.1, 1, 10 and 100 percent.
    if (kind == 0) {
      for (int i = 0; i <= 4; ++i) {
        const int z = 125 * i;
        p.Line(dc, 0, 0, z, 0, 544, z);
        p.Line(dc, 0, 0, z, 544, 0, z);
        text(-30, 594, z + 5, Format("%6.2f", std::pow(10.0, i - 2)));
      }
      text(-10, 574, 540, "[Log(R%)]");
    } else {
      for (int i = 0; i <= 20; ++i) {
        const int z = 25 * i;
        p.Line(dc, 0, 0, z, 0, 544, z);
        p.Line(dc, 0, 0, z, 544, 0, z);
        // Labelling every second line leaves whole percentages, because zmax is a multiple of ten:
        // with zmax 40 the line i = 2 stands for 4.
        if (i % 2 == 0) text(-10, 574, z + 5, Format("%3d", static_cast<int>(static_cast<float>(i) / 20 * zmax)));
      }
      text(-10, 574, 540, "[R%]");
    }
    PaintFloorBox(dc, p, 544, 544);
    PaintWireFrame(dc, p, win, [&](int x, int y) {
      // This test must come before the matrix is read, since a panned window asks for indices
      // outside it. NaN tells the wire frame to leave the point out.
      if (x < 0 || x > 68 || y < 0 || y > 68) return std::nan("");
      // Row 0 holds 360 nm excitation, while y = 0 is the 700 nm edge, hence the reversed row.
      // Emission runs along the columns unreversed.
      const float v = m[68 - y][x];
      // Matches the decade lines above: 1 percent gives 125 * (0 + 2) = 250. Values up to 0.01 lie
      // on the floor, which also keeps zero and negative values out of the logarithm.
      if (kind == 0) return v <= 0.01f ? 0.0 : 125 * (std::log10(v) + 2);
      // Full scale reaches the top of the box at 500: with zmax 40 a value of 30 is drawn at 375.
      // With the fixed scale, values above 100 rise out of the box.
      return 500.0 * v / zmax;
    });
    // These are matrix indices, not wavelengths, and the second number is one past the last point:
    // the unzoomed view shows 0 - 69.
    dc.TextOut(10, 25, Format("X =  %3d - %3d  DX = %d", win.first_x, win.first_x + win.points, win.points));
    dc.TextOut(10, 40, Format("Y =  %3d - %3d  DY = %d", win.first_y, win.first_y + win.points, win.points));
    dc.TextOut(10, 55, kind == 0 ? std::string("Z = 0.01 - 100") : Format("Z =    0 - %3d", static_cast<int>(zmax)));
  });
}

void CZQImage3::PaintImage3ProfilerMap() {
  const int kind = core::Image3GraphKind;
  core::SampleImageWidth = core::SampleImageHeight = 512;
  const ZoomWindow win = ProfilerWindow(core::Image3Zoom, core::Image3PanX, core::Image3PanY);
  platform::bytes::ByteReader reflection(core::DaBBuffer), heights(core::DaCBuffer);
  graphs::PaintOffScreen(GetDlgItem(kGraphArea), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    YellowText(dc);
    dc.IntersectClipRect(r);
    const ViewPlot p{r, 1300, 800};
    UsePen(dc, gfx::RGB(50, 50, 200));
    // The grid is fixed at 32 cells of 16 units whatever the zoom, unlike the bispectral grid,
    // which moves with its window. Only the surface shows the zoom and pan here.
    for (int i = 0; i <= 32; ++i) {
      p.Line(dc, 16 * i, 0, 0, 16 * i, 512, 0);
      p.Line(dc, 16 * i, 0, 0, 16 * i, 0, 500);
      p.Line(dc, 0, 16 * i, 0, 512, 16 * i, 0);
      p.Line(dc, 0, 16 * i, 0, 0, 16 * i, 500);
    }
    // Stops at 475 because the box drawn next supplies the edges at 500.
    for (int k = 0; k <= 19; ++k) {
      p.Line(dc, 0, 0, 25 * k, 0, 512, 25 * k);
      p.Line(dc, 0, 0, 25 * k, 512, 0, 25 * k);
    }
    PaintFloorBox(dc, p, 512, 512);
    // The maps are 512 x 512 floats indexed [x][y].
    PaintWireFrame(dc, p, win, [&](int x, int y) {
      // The offset below is computed from x and y, so an index off the map has to be turned away
      // first; y = 512 would otherwise read the start of the next x.
      if (x < 0 || x > 511 || y < 0 || y > 511) return std::nan("");
      // Byte offset of a 4-byte float with y running fastest: x = 1, y = 2 gives (512 + 2) * 4 =
      // 2056.
      const std::size_t at = (static_cast<std::size_t>(x) * 512 + y) * 4;
      // Both maps are scaled to the 500-unit height. A reflection value of 20000 gives 500;
      // heights are centred, so -125 becomes 0, 0 becomes 250 and 125 becomes 500. The legend text
      // below repeats these ranges and must follow any change of the factors.
      const double v = kind == 0 ? 0.025 * reflection.F32(at) : 2.0 * heights.F32(at) + 250;
      // Infinite and NaN samples are skipped like points off the map. Finite but huge ones are
      // limited, so that the projection works with bounded numbers.
      return std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : std::nan("");
    });
    dc.TextOut(10, 25, Format("X =  %3d - %3d  DX = %d", win.first_x, win.first_x + win.points, win.points));
    dc.TextOut(10, 40, Format("Y =  %3d - %3d  DY = %d", win.first_y, win.first_y + win.points, win.points));
    dc.TextOut(10, 55, kind == 0 ? Format("Z =    0 - %d", 20000) : std::string("Z = -125 - 125(Micrometer)"));
  });
}

void CZQImage3::PaintImage3LabCloud() {
  // The shared selector is clamped before it is used as an index into the image table.
  const int kind = core::Image3GraphKind, image = std::clamp<int>(core::Image3Illuminant, 0, kLabImages - 1);
  const auto& pixels = core::MeasurementImageTable[image];
  graphs::PaintOffScreen(GetDlgItem(kGraphArea), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    dc.SelectFont(GothicFont(16));
    dc.IntersectClipRect(r);
    const ViewPlot p{r, 1300, 800};
    UsePen(dc, gfx::RGB(50, 50, 200));
    // The grid ends at 700 by 500, one cell short on both sides; the 720 x 520 box closes it.
    for (int d = 0; d <= 35; ++d) {
      p.Line(dc, 20 * d, 0, 0, 20 * d, 520, 0);
      p.Line(dc, 20 * d, 0, 0, 20 * d, 0, 500);
    }
    for (int c = 0; c <= 25; ++c) {
      p.Line(dc, 0, 20 * c, 0, 720, 20 * c, 0);
      p.Line(dc, 0, 20 * c, 0, 0, 20 * c, 500);
    }
    for (int b = 0; b <= 19; ++b) {
      p.Line(dc, 0, 0, 25 * b, 0, 520, 25 * b);
      p.Line(dc, 0, 0, 25 * b, 720, 0, 25 * b);
    }
    PaintFloorBox(dc, p, 720, 520);
    DotCloud dots(r);
    for (int x = 0; x < core::kMeasureImageRows; ++x)
      for (int y = 0; y < core::kMeasureImageColumns; ++y) {
        const float* px = pixels[x][y];
        const float chroma = std::sqrt(px[1] * px[1] + px[2] * px[2]);
        // All three kinds use 2.5 units of height per unit, so 200 reaches the top. Kind 0 shows
        // lightness, kind 1 chroma, and kind 2 lightness weighted by chroma: L* 50 with chroma 40
        // gives 125 * 0.4 = 50.
        const double z = kind == 0   ? px[0] * 500.0 / 200
                         : kind == 1 ? chroma * 500.0 / 200
                                     : px[0] * 500.0 / 200 * chroma / 100;
        gfx::Point q;
        if (std::isfinite(z) && p.Map(x, y, std::clamp(z, -1e6, 1e6), q)) dots.Add(q);
      }
    // The dots are collected first and filled together here, after the grid, so they lie on top of
    // it.
    dots.Paint(dc, gfx::RGB(220, 220, 0));
  });
}

void CZQImage3::PaintImage3LevelSlice() {
  const LabAnalysisTables& t = LabTables();
  // One histogram cell is 6 plot units wide and the half width of a panel is 600, so the frames
  // span -100 to 100 on the colour axes.
  constexpr double S = 100, unit = 600 / S;
  const int level = std::clamp<int>(core::Image3LSLevel, 0, 200);
  // Zeroed before the call, so that an image for which it stores nothing shows 0 and not a random
  // number.
  double entropy[3] = {};
  int count[3] = {};
  SliceColourEntropy(t, Image3LabImageCount(ImageVariation()), level, entropy, count);
  graphs::PaintOffScreen(GetDlgItem(kGraphArea), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    dc.SelectFont(GothicFont(14));
    for (int k = 0; k < kLabImages; ++k) {
      // Horizontal centres of the three panels: 700, 2000 and 3300 of 4000 units. Each panel is
      // 1200 wide, which leaves a gap of 100 between neighbours.
      const float fx = static_cast<float>((1300.0 * k + 700) / 4000);
      const ViewPlot upper{r, 4000, 2700, fx, 0.26f, false};
      long slice_pixels = 0;
      const auto& plane = t.LabVolumeHistogram[k][level];
      DensityCells(
          301, 301,
          [&](int a, int b) {
            // An index past 300 counts as empty, so the density routine may ask beyond the edge
            // without reading outside the plane.
            const std::int32_t c = a <= 300 && b <= 300 ? plane[a][b] : 0;
            return c;
          },
          [&](double a0, double b0, double a1, double b1, gfx::Color c) {
            // Index 150 is the zero of the axis: index 250 maps to (250 - 150) * 6 = 600, the
            // right edge of the frame.
            FillBetween(dc, upper, (a0 - 150) * unit, (b0 - 150) * unit, (a1 - 150) * unit, (b1 - 150) * unit, c);
          });
      // Sums the whole plane, including colours beyond the 100 units that the frame covers.
      for (const auto& row : plane)
        for (std::int32_t c : row) slice_pixels += c;
      // The grid follows the density fills because they would paint over it. The centre line, i =
      // 10, is left to the brighter pen.
      UsePen(dc, gfx::RGB(50, 50, 50));
      for (int i = 1; i <= 19; ++i) {
        if (i == 10) continue;
        upper.Line(dc, -600, 60 * i - 600, 600, 60 * i - 600);
        upper.Line(dc, 60 * i - 600, -600, 60 * i - 600, 600);
      }
      UsePen(dc, gfx::RGB(150, 150, 150));
      const int box[5][2] = {{-600, 600}, {-600, -600}, {600, -600}, {600, 600}, {-600, 600}};
      for (int s = 0; s < 4; ++s) upper.Line(dc, box[s][0], box[s][1], box[s + 1][0], box[s + 1][1]);
      upper.Line(dc, 0, -600, 0, 600);
      upper.Line(dc, -600, 0, 600, 0);

      const ViewPlot lower{r, 4000, 2700, fx, 0.85f, false};
      DensityCells(
          200, 300, [&](int l, int a) { return l <= 200 && a <= 300 ? t.ImageLAHistogram[k][l][a] : 0; },
          [&](double l0, double a0, double l1, double a1, gfx::Color c) {
            // The colour axis stays horizontal as in the upper map, so the two line up, and
            // lightness rises from the bottom at 6 units per level.
            FillBetween(dc, lower, (a0 - 150) * unit, l0 * unit, (a1 - 150) * unit, l1 * unit, c);
          });
      UsePen(dc, gfx::RGB(50, 50, 50));
      for (int i = 1; i <= 19; ++i)
        if (i != 10) lower.Line(dc, 60 * i - 600, 0, 60 * i - 600, 900);
      for (int i = 1; i <= 14; ++i) lower.Line(dc, -600, 60 * i, 600, 60 * i);
      UsePen(dc, gfx::RGB(220, 50, 50));
      // Marks the slice shown in the upper map, on the same scale as the fills: level 50 lies at
      // 300.
      lower.Line(dc, -600, 6 * level, 600, 6 * level);
      UsePen(dc, gfx::RGB(150, 150, 150));
      const int frame[5][2] = {{-600, 900}, {-600, 0}, {600, 0}, {600, 900}, {-600, 900}};
      for (int s = 0; s < 4; ++s) lower.Line(dc, frame[s][0], frame[s][1], frame[s + 1][0], frame[s + 1][1]);
      lower.Line(dc, 0, 0, 0, 900);
      lower.Line(dc, -600, 0, 600, 0);

      // The maps' fills leave their colour as the text background.
      dc.SetBkMode(gfx::OPAQUE);
      dc.SetBkColor(gfx::RGB(0, 0, 0));
      const auto text = [&](int x, int y, const std::string& s_text) {
        gfx::Point at;
        // The caption is placed through the lower plot, where a negative y falls below the frame,
        // so it moves with its panel when the window is resized.
        if (lower.Map(x, y, 0, at)) dc.TextOut(at.x, at.y, s_text);
      };
      const float* lo = t.ImageLabMin[k];
      const float* hi = t.ImageLabMax[k];
      dc.SetTextColor(gfx::RGB(255, 0, 0));
      text(-600, -20, Format("LS-Level:%6d", level));
      dc.SetTextColor(gfx::RGB(220, 220, 0));
      text(-600, -80, Format("Color CT:%6d", static_cast<int>(slice_pixels)));
      text(0, -80, Format("Color No:%6d", t.LevelPixelCount[k][level]));
      text(-600, -140, Format("Entropy :%6.2f", entropy[k]));
      text(-600, -200, Format("Color No:%6d", count[k]));
      text(0, -140, Format("All Entropy :%6.2f", static_cast<double>(t.ImageColourEntropy[k])));
      text(0, -200, Format("All Color No:%6d", t.ImageColourCount[k]));
      text(-600, -260,
           Format("Min: L*=%7.2f a*=%7.2f b*=%7.2f", static_cast<double>(lo[0]), static_cast<double>(lo[1]),
                  static_cast<double>(lo[2])));
      text(-600, -320,
           Format("Max: L*=%7.2f a*=%7.2f b*=%7.2f", static_cast<double>(hi[0]), static_cast<double>(hi[1]),
                  static_cast<double>(hi[2])));
    }
  });
}

void CZQImage3::PaintImage3MeanPaths() {
  const LabAnalysisTables& t = LabTables();
  graphs::PaintOffScreen(GetDlgItem(kGraphArea), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    dc.SelectFont(GothicFont(12));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetTextColor(gfx::RGB(255, 0, 0));
    dc.TextOut(15, 15, Format("SCALE:%4.1f", 100.0));
    dc.SetTextColor(gfx::RGB(220, 220, 0));
    // One total over the three images, not a count for each.
    dc.TextOut(15, 35, Format("Color Area:%5d", t.ColorAreaCount[0] + t.ColorAreaCount[1] + t.ColorAreaCount[2]));
    const ViewPlot p{r};
    const gfx::Color grid = gfx::RGB(90, 90, 90), edge = gfx::RGB(170, 170, 170);
    UsePen(dc, grid);
    for (int i = 1; i <= 19; ++i) {
      const int d = 100 * i - 1000;
      p.Line(dc, 1000, d, 0, -1000, d, 0);
      p.Line(dc, d, 1000, 0, d, -1000, 0);
    }
    UsePen(dc, edge);
    const int sq[5][2] = {{-1000, -1000}, {-1000, 1000}, {1000, 1000}, {1000, -1000}, {-1000, -1000}};
    for (int k = 0; k < 4; ++k) p.Line(dc, sq[k][0], sq[k][1], 0, sq[k + 1][0], sq[k + 1][1], 0);
    for (int plane = 0; plane < 2; ++plane) {
      // plane 0: x = 0; plane 1: y = 0.
      const auto pt = [plane](double along, double z, double(&o)[3]) {
        o[0] = plane == 0 ? 0 : along;
        o[1] = plane == 0 ? along : 0;
        o[2] = z;
      };
      UsePen(dc, grid);
      double a[3], b[3];
      for (int i = 1; i <= 19; ++i) {
        const int d = 100 * i - 1000;
        pt(d, 0, a), pt(d, 2000, b);
        p.Line(dc, a[0], a[1], a[2], b[0], b[1], b[2]);
      }
      for (int i = 1; i <= 19; ++i) {
        pt(-1000, 100 * i, a), pt(1000, 100 * i, b);
        p.Line(dc, a[0], a[1], a[2], b[0], b[1], b[2]);
      }
      UsePen(dc, edge);
      const int outline[5][2] = {{1000, 0}, {-1000, 0}, {-1000, 2000}, {1000, 2000}, {1000, 0}};
      for (int k = 0; k < 4; ++k) {
        pt(outline[k][0], outline[k][1], a), pt(outline[k + 1][0], outline[k + 1][1], b);
        p.Line(dc, a[0], a[1], a[2], b[0], b[1], b[2]);
      }
    }
    p.Line(dc, 0, 0, 0, 0, 0, 2000);
    const gfx::Color fills[3] = {gfx::RGB(150, 50, 50), gfx::RGB(50, 150, 150), gfx::RGB(150, 250, 250)};
    for (int k = 0; k < kLabImages; ++k) {
      UsePen(dc, grid);
      dc.SelectBrush(gfx::Brush::Solid(fills[k]));
      // A mean of exactly (0, 0) is taken to mean that the level has no pixels. Without this test,
      // empty levels would pull the path back to the neutral axis.
      const auto empty = [&](int j) { return t.LevelMeanAB[k][j][0] == 0 && t.LevelMeanAB[k][j][1] == 0; };
      // Stops at 198 because the body also looks at level j + 1. Level 199 can therefore end a
      // line but gets no marker of its own.
      for (int j = 0; j <= 198; ++j) {
        if (empty(j)) continue;
        const float* m = t.LevelMeanAB[k][j];
        gfx::Point c;
        // b* on x and a* on y, as in every colour graph of the viewer and as its arrows show.
        if (!p.Map(10.0 * m[1], 10.0 * m[0], 10.0 * j, c)) continue;
        dc.Ellipse(c.x - 2, c.y - 2, c.x + 2, c.y + 2);
        // Only neighbouring filled levels are joined, so an empty level leaves a visible break in
        // the path.
        if (!empty(j + 1)) {
          const float* n = t.LevelMeanAB[k][j + 1];
          p.Line(dc, 10.0 * m[1], 10.0 * m[0], 10.0 * j, 10.0 * n[1], 10.0 * n[0], 10.0 * (j + 1));
        }
      }
    }
    const gfx::Color paths[3] = {gfx::RGB(255, 255, 255), gfx::RGB(255, 255, 0), gfx::RGB(50, 200, 200)};
    for (int k = 0; k < kLabImages; ++k) {
      UsePen(dc, paths[k]);
      // Joins successive windows in index order and, unlike the level paths, has no test for empty
      // entries. The stored order is L*, a*, b*, so the indices are reversed to put b* on x and L*
      // on z.
      for (int w = 0; w + 1 < kWindows; ++w) {
        const float* a = t.WindowMeanLab[k][w];
        const float* b = t.WindowMeanLab[k][w + 1];
        p.Line(dc, 10.0 * a[2], 10.0 * a[1], 10.0 * a[0], 10.0 * b[2], 10.0 * b[1], 10.0 * b[0]);
      }
    }
    PaintLabArrows(dc, p);
  });
}

void CZQImage3::PaintImage3EntropyCurves() {
  const LabAnalysisTables& t = LabTables();
  const bool by_level = core::Image3ViewMode == 10;
  // The one selector serves both modes: as a lightness level in the first, and as a position along
  // the window sequence in the second.
  const int s = std::clamp<int>(core::Image3LSLevel, 0, 200);
  graphs::PaintOffScreen(GetDlgItem(kGraphArea), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    dc.SetBkMode(gfx::TRANSPARENT);
    for (int i = 0; i < kLabImages; ++i) {
      // The origin is the lower left corner of the panel and not its centre: 200, 1400 and 2600 of
      // 3800 units for panels 1000 wide.
      const ViewPlot p{r, 3800, 2200, static_cast<float>((1200.0 * i + 200) / 3800), 0.85f, false};
      UsePen(dc, gfx::RGB(50, 50, 50));
      for (int f = 1; f <= 19; ++f) p.Line(dc, 50 * f, 0, 50 * f, 2000);
      for (int e = 1; e <= 49; ++e) p.Line(dc, 0, 40 * e, 1000, 40 * e);
      UsePen(dc, gfx::RGB(220, 50, 50));
      p.Line(dc, 0, 10 * s, 1000, 10 * s);
      if (by_level) {
        // Runs to 199 since each segment reads j + 1, and level 200 is the last entry used. The
        // curves lie on their side: the level runs upwards and the value to the right.
        for (int j = 0; j < 200; ++j) {
          UsePen(dc, gfx::RGB(255, 255, 0));
          p.Line(dc, 75.0 * t.LevelColourEntropy[i][j], 10 * j, 75.0 * t.LevelColourEntropy[i][j + 1], 10 * (j + 1));
          UsePen(dc, gfx::RGB(0, 255, 255));
          // Two colours per unit, in agreement with the labels at 200 per 100 units: a count of
          // 400 is drawn at x = 200.
          p.Line(dc, t.LevelColourCount[i][j] / 2, 10 * j, t.LevelColourCount[i][j + 1] / 2, 10 * (j + 1));
        }
      } else {
        for (int j = 0; j < kWindows - 1; ++j) {
          // Window 0 is at the top and window 630 at the bottom, so the axis runs against the
          // index.
          const double y0 = 2000 - 2000.0 * j / 630, y1 = 2000 - 2000.0 * (j + 1) / 630;
          UsePen(dc, gfx::RGB(255, 255, 0));
          p.Line(dc, 75.0 * t.WindowColourEntropy[i][j], y0, 75.0 * t.WindowColourEntropy[i][j + 1], y1);
          UsePen(dc, gfx::RGB(0, 255, 255));
          // Windows use ten colours per unit, which is why the labels switch to steps of 1000.
          p.Line(dc, t.WindowColourCount[i][j] / 10, y0, t.WindowColourCount[i][j + 1] / 10, y1);
        }
      }
      UsePen(dc, gfx::RGB(150, 150, 150));
      const int frame[5][2] = {{0, 0}, {0, 2000}, {1000, 2000}, {1000, 0}, {0, 0}};
      for (int k = 0; k < 4; ++k) p.Line(dc, frame[k][0], frame[k][1], frame[k + 1][0], frame[k + 1][1]);
      dc.SelectFont(GothicFont(10));
      gfx::Point at;
      // The entropy labels follow the curves' 75 units per bit.
      dc.SetTextColor(gfx::RGB(255, 255, 0));
      for (int j = 0; j <= 10; ++j)
        if (p.Map(100 * j - 15, 2080, 0, at)) dc.TextOut(at.x, at.y, Format("%4.1f", 100.0 * j / 75.0));
      dc.SetTextColor(gfx::RGB(0, 255, 255));
      for (int j = 0; j <= 10; ++j)
        if (p.Map(100 * j - 15, 2040, 0, at)) dc.TextOut(at.x, at.y, Format("%d", (by_level ? 200 : 1000) * j));
      // A second mapping with a taller range and its own origin places the readings under the
      // curves; its coordinates cannot be mixed with those of `p`.
      const ViewPlot text{r, 3800, 2700, static_cast<float>((1200.0 * i + 760) / 3800), 0.9f, false};
      dc.SelectFont(GothicFont(14));
      dc.SetBkMode(gfx::OPAQUE);
      dc.SetBkColor(gfx::RGB(0, 0, 0));
      const auto line = [&](int y, gfx::Color c, const std::string& s_text) {
        if (!text.Map(-600, y, 0, at)) return;
        dc.SetTextColor(c);
        dc.TextOut(at.x, at.y, s_text);
      };
      if (by_level) {
        line(-20, gfx::RGB(255, 0, 0), Format("L*:%6d", s));
        line(-80, gfx::RGB(30, 250, 50), Format("CountorNo :%6d", t.LevelPixelCount[i][s]));
        line(-140, gfx::RGB(255, 255, 0), Format("Entropy   :%6.3f", static_cast<double>(t.LevelColourEntropy[i][s])));
        line(-200, gfx::RGB(0, 255, 255), Format("ColorNo   :%6d", t.LevelColourCount[i][s]));
      } else {
        // Turns the selector into a window index that agrees with the red line: s = 100 gives 630
        // - 315 = 315, drawn at 2000 - 1000 = 1000, which is 10 * s. The result stays within
        // 0..630.
        const int w = 630 - (630 * s) / 200;
        line(-20, gfx::RGB(255, 0, 0), Format("Anglel:%5.1f", static_cast<double>(s * 6.3f / 2)));
        line(-140, gfx::RGB(255, 255, 0), Format("Entropy :%6.3f", static_cast<double>(t.WindowColourEntropy[i][w])));
        line(-200, gfx::RGB(0, 255, 255), Format("ColorNo :%6d", t.WindowColourCount[i][w]));
      }
      // Restores the mode for the next panel, whose axis labels are drawn without a background.
      dc.SetBkMode(gfx::TRANSPARENT);
    }
  });
}

}  // namespace gui::images::topography
