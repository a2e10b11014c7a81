/*
 * Paints the multi-angle views: the record list, the difference and L*a*b* spaces, the trend and
 * lightness graphs, the reflectance boxes, the contour maps, the value columns and the colour
 * image. A painter blacks its panel (the contour and image views when asked to), leaves early when
 * it has no set to read, and puts its canvas changes between SaveDC and RestoreDC. Data is read
 * from the set's tables by record, then geometry slot, then component or band. The scale is an
 * argument of some painters, while the lightness view and the reflectance scale functions choose a
 * step through indices in core that outlive the call. Those functions can therefore change what a
 * later view shows, so the order of calls matters.
 */
#include "gui/colordiff/multi_angle_views.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/gamut_solids.h"
#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "engine/texture/tolerance_judgement.h"
#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/colordiff/common/trend_frame.h"
#include "gui/colordiff/common/verdict_table.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/graphs/tolerance_solids.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// kRed and kCyan also mark a failed and a passed verdict in the record list and the difference
// views, so changing either one changes the meaning of those words on screen as well as the look.
const gfx::Color kBlack = gfx::RGB(0, 0, 0), kRed = gfx::RGB(255, 0, 0), kCyan = gfx::RGB(0, 255, 255),
                 kHeader = gfx::RGB(50, 200, 200), kGrey = gfx::RGB(200, 200, 200), kGreen = gfx::RGB(50, 200, 50),
                 kConnect = gfx::RGB(50, 250, 10), kCurrentDot = gfx::RGB(255, 100, 100);
// The dots of the five geometries.
const gfx::Color kPanelDot[5] = {gfx::RGB(50, 200, 200), gfx::RGB(40, 40, 130), gfx::RGB(110, 110, 110),
                                 gfx::RGB(220, 220, 0), gfx::RGB(150, 150, 0)};
// Each name is padded to nine characters, which keeps the numbers right-aligned from one cell to
// the next.
const char* const kAngleNames[5] = {"  15 Deg.", "  25 Deg.", "  45 Deg.", "  75 Deg.", " 110 Deg."};

// A null toggle array reads as everything off, and just the value 1 counts as on: 2 or -1 is off.
// The angle switches are tested separately, and the L*a*b* view accepts any nonzero value for
// them.
bool On(const int* toggles, int slot) { return toggles && toggles[slot] == 1; }

// The mask keeps the low eight bits and does not clamp, so a channel of 260 would come out as 4.
// Callers pass channels that already lie in 0..255.
gfx::Color ToColour(const int rgb[3]) { return gfx::RGB(rgb[0] & 255, rgb[1] & 255, rgb[2] & 255); }

// The strip's six blends from the 110 degree colour up through the highlight to 45 degrees.
constexpr int kStripSegments[6][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}};

// A strip of six blends of `rows` rows each from `base` upwards, its colours the display
// colours of `spectra` at slots first .. first + 4, each from its first `bands` values (the
// bands past the instrument's stay 0).
void BlendStrip(gfx::Canvas& dc, const float (*spectra)[31], int first, int bands, int x0, int x1, int base, int rows) {
  // The five colours are worked out once, before any row is drawn, because the six blends use
  // several of them twice.
  int colours[5][3] = {};
  // The band count comes from the caller and bounds the copy below, so it must stay within the 31
  // floats of a row. A count of 0 gives five colours of an all-zero spectrum.
  const int taken = std::clamp(bands, 0, 31);
  for (int l = 0; l < 5; ++l) {
    // Declared inside the loop so that it starts from zero for each angle; otherwise bands past
    // `taken` would have to be cleared by hand.
    double spectrum[31] = {};
    // The clamp keeps the read inside the ten slots. With first = 6 the five angles come from
    // slots 6, 7, 8, 9 and 9 again.
    const float* row = spectra[std::clamp(first + l, 0, 9)];
    std::copy(row, row + taken, spectrum);
    core::SpectrumToDisplayRGB(spectrum, colours[l]);
  }
  // Segment sg ends on the colour where segment sg + 1 begins, so the strip has no jump between
  // blends. It covers 6 * rows units: base 100 with 80 rows fills 100 to 580, just below the
  // callers' tick marks at 585.
  for (int sg = 0; sg < 6; ++sg)
    for (int l = 0; l < rows; ++l) {
      int rgb[3];
      const int* a = colours[kStripSegments[sg][0]];
      const int* b = colours[kStripSegments[sg][1]];
      // Weights run from all `a` at l = 0 to one step short of `b` at the last row; the next
      // segment starts with `b` itself, so that colour is not drawn twice. With a = 200, b = 100,
      // rows = 80 and l = 20 the channel is 150 + 25 = 175.
      for (int ch = 0; ch < 3; ++ch)
        rgb[ch] =
            static_cast<int>(a[ch] * (rows - l) / static_cast<double>(rows) + b[ch] * l / static_cast<double>(rows));
      const int y = base + rows * sg + l;
      dc.FillSolidRect(gfx::Rect{x0, y, x1, y + 1}, ToColour(rgb));
    }
}

}  // namespace

// The slot where the current instrument stores its 15 degree reading, from which callers count
// five slots upwards. A model outside the table falls back to slot 0 and does not index past the
// table.
int FifteenDegreeSlot() {
  const int model = core::CurrentInstrumentModel;
  return model >= 0 && model < core::kFlopAngleModels ? core::FlopAngleIndexTable[model][0] : 0;
}

// Draws one row per record with its own viewport origin, so the drawing code inside the loop uses
// the same logical coordinates for each row. Rows past the last record still get their strips, in
// black, but no text.
void PaintRecordList(gfx::Canvas& dc, const gfx::Rect& client, const RecordListInput& in) {
  const int w = client.Width(), h = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (w <= 0 || h <= 0 || !in.set) return;
  const core::MultiAngleDataSetRecord& set = *in.set;
  // The share of the panel height one row takes, which has to agree with the 800 * size window
  // height below. For 20 rows and h = 600 a row steps 600 * 0.05 = 30 pixels, and 800 of 16000
  // units are also 30 pixels. The starting value serves a page of ten.
  double k = 0.1;
  switch (in.page_size) {
    case 20:
      k = 0.05;
      break;
    case 30:
      k = 0.0333;
      break;
    case 50:
      k = 0.02;
      break;
    case 100:
      k = 0.01;
      break;
    default:
      break;
  }
  // Keeps the window extent above zero and the loop to at most 100 rows.
  const int size = std::clamp(in.page_size, 1, 100);
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(160));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  for (int r = 0; r < size; ++r) {
    const int n = in.page_top + r;
    const bool exists = n >= 0 && n < set.RecordCount;
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(500, 800 * size);
    // The negative height turns the y axis upwards, which is why the origin below is set at the
    // lower edge of row r, at (r + 1) * k, and not at its top.
    dc.SetViewportExt(w, -h);
    // A tenth of the width is 50 of the 500 units, so the frame of the current record, from -20 to
    // 440, runs from 30 to 490 inside the panel.
    dc.SetViewportOrg(client.left + static_cast<int>(w * 0.1), client.top + static_cast<int>(h * (r + 1) * k));
    // The standard takes units 0 to 40 and the sample 40 to 80, touching each other so that a
    // colour difference shows along the shared edge.
    for (int side = 0; side < 2; ++side) {
      int colours[5][3] = {};
      if (exists)
        for (int g = 0; g < 5; ++g) {
          const int slot = std::clamp(in.first_slot + g, 0, 9);
          const float* row = side == 0 ? set.StdSpectraTable[n][slot] : set.SmpSpectraTable[n][slot];
          double spectrum[31];
          std::copy(row, row + 31, spectrum);
          core::SpectrumToDisplayRGB(spectrum, colours[g]);
        }
      const int x0 = 40 * side, x1 = x0 + 40;
      for (int s = 0; s < 6; ++s) {
        const int* a = colours[kStripSegments[s][0]];
        const int* b = colours[kStripSegments[s][1]];
        for (int j = 0; j < 100; ++j) {
          int c[3];
          for (int ch = 0; ch < 3; ++ch) c[ch] = static_cast<int>(a[ch] * (100 - j) / 100.0 + b[ch] * j / 100.0);
          // The strip fills units 100 to 700 of the row's 800, leaving 100 free at each end so
          // that neighbouring records do not touch.
          const int y = 100 * (s + 1) + j;
          dc.FillSolidRect(gfx::Rect{x0, y, x1, y + 1}, ToColour(c));
        }
      }
    }
    if (exists) {
      dc.SetBkColor(kBlack);  // the strip fills took the background colour
      dc.SetTextColor(gfx::RGB(255, 255, 0));
      // Records are numbered from 1 on screen and from 0 in the tables. The %.64s stops after 64
      // characters even if a name has no terminator before that.
      dc.TextOut(120, 600, Format("%05d:%.64s", n + 1, set.RecordNameTable[n]));
      const bool fail = set.RecordFailTable[n] != 0;
      dc.SetTextColor(fail ? kRed : kCyan);
      dc.TextOut(120, 400, fail ? "FAIL" : "PASS");
    }
    if (n == in.current) {
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 255, 0)});
      dc.MoveTo(-20, 20);
      dc.LineTo(-20, 780);
      dc.LineTo(440, 780);
      dc.LineTo(440, 20);
      dc.LineTo(-20, 20);
    }
  }
  dc.RestoreDC(saved);
}

// Plots sample minus standard for each record and geometry. Mode 0 puts five geometries into one
// shared space with a table of the current record; mode 1 gives each geometry its own cell with
// its values and verdict. Any other mode leaves the panel black.
void PaintMultiAngleDifference(gfx::Canvas& dc, const gfx::Rect& client, int mode, const MultiAngleGraphInput& in,
                               double scale) {
  const int width = client.Width(), height = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (width <= 0 || height <= 0 || !in.set || (mode != 0 && mode != 1)) return;
  const core::MultiAngleDataSetRecord& set = *in.set;
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(12));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  const double s = scale > 0 ? scale : 1.0;  // a stored step of 0 shows the smallest scale
  dc.SetTextColor(kRed);
  dc.TextOut(client.left + 15, client.top + 15, Format("SCALE:%4.1f", s));
  const int count = std::min(set.GeometryCount, 5);
  // The join runs on to the next measured geometry, also past the five shown.
  const int measured = std::clamp(set.GeometryCount, 0, 10);
  // An index outside the set is pulled to the nearest record, and an empty set gives -1, which the
  // tests below use to leave out the box, the texts and the table.
  const int current = set.RecordCount > 0 ? std::clamp(in.current, 0, set.RecordCount - 1) : -1;
  // The tables hold L*, a*, b* in that order while the plot's axes are b*, a*, L*, hence the
  // reversed indices. A difference equal to the scale lands 1000 units out: with s = 2, a b*
  // difference of 0.5 gives 250.
  auto point = [&](int k, int g) {
    const float* t = set.StdLabTable[k][g];
    const float* p = set.SmpLabTable[k][g];
    return SpacePoint{(p[2] - t[2]) * 1000.0 / s, (p[1] - t[1]) * 1000.0 / s, (p[0] - t[0]) * 1000.0 / s};
  };
  const gfx::Brush white = gfx::Brush::Solid(gfx::RGB(255, 255, 255));
  for (int g = 0; g < 5; ++g) {
    // Declared per geometry because mode 1 changes its range and origin; in mode 0 the five passes
    // use equal mappings and so land in the same space.
    PlotMapping mapping{client, 3600, 3600, 0.5f, 0.5f};
    gfx::Rect cell = client;
    if (mode == 1) {
      const int L = client.left, T = client.top, R = client.right, B = client.bottom;
      // Two cells above, one centred, two below. The outer right and bottom edges are R and B
      // themselves, so pixels lost in the divisions go to the last cells and leave no uncovered
      // border.
      const gfx::Rect cells[5] = {{L, T, L + (R - L) / 2, T + (B - T) / 3},
                                  {L + (R - L) / 2, T, R, T + (B - T) / 3},
                                  {L + (R - L) / 4, T + (B - T) / 3, L + 3 * (R - L) / 4, T + 2 * (B - T) / 3},
                                  {L, T + 2 * (B - T) / 3, L + (R - L) / 2, B},
                                  {L + (R - L) / 2, T + 2 * (B - T) / 3, R, B}};
      cell = cells[g];
      mapping.range_x = 10800, mapping.range_y = 7200;
      // The origin is the cell's centre as a fraction of the whole client. For a client 800 wide
      // the right half gives (200 + 400) / 800 = 0.75.
      mapping.origin_x = ((cell.right - cell.left) / 2.0f + (cell.left - L)) / static_cast<float>(width);
      mapping.origin_y = ((cell.bottom - cell.top) / 2.0f + (cell.top - T)) / static_cast<float>(height);
    }
    // A second save level inside `saved`: it holds this cell's clip, which must be taken off again
    // before the next cell or nothing would be visible there.
    const int clip = dc.SaveDC();
    dc.IntersectClipRect(cell);
    PlotPen pen(dc, mapping);
    // True when this geometry was measured and there is a current record. The table reads that use
    // `current` as an index depend on it, since `current` may be -1.
    const bool shown = g < count && current >= 0;
    const bool limit = mode == 1 && On(in.toggles, core::kToggleLimit) && shown;
    // In mode 0 the grid belongs to five geometries at once and is drawn on the first pass alone;
    // repeating it would paint over the dots of the earlier ones.
    if (mode == 1 || g == 0) {
      DrawSpaceGrid(pen);
      if (limit) DrawHuePlane(pen, set.StdLabTable[current][g][1], set.StdLabTable[current][g][2]);
      DrawSpaceOutlines(pen);
      DrawSpaceArrows(pen);
    }
    if (limit && in.tolerance) {
      const float* t = set.StdLabTable[current][g];
      const float* p = set.SmpLabTable[current][g];
      // The options keep a pointer to `sample`, so it must live until DrawToleranceBodies has
      // returned, as it does in this block.
      const core::ColourTriple standard{t[0], t[1], t[2]}, sample{p[0], p[1], p[2]};
      graphs::ToleranceSolidOptions options;
      options.sample_lab = &sample;
      // The sphere, the CMC and CIE 1994 bodies and the boxes only: the CIEDE2000 and
      // DIN 6175-2 limits judge the cell but have no body here.
      options.printed_bodies = true;
      graphs::DrawToleranceBodies(dc, client, {in.tolerance, g, count, standard},
                                  {mapping.range_x, mapping.range_y, mapping.origin_x, mapping.origin_y}, s, options);
    }
    if (g < count) {
      gfx::Point last{};
      bool last_shown = false;
      // The dots go out in batches of one pen, in record order.
      std::vector<gfx::Rect> dots;
      // The colour of the dots now waiting in `dots`. It may change when the batch has been
      // flushed, as the flush draws the whole batch with this one pen.
      gfx::Color dots_pen = kPanelDot[g];
      auto flush_dots = [&] {
        if (dots.empty()) return;
        dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, dots_pen});
        dc.SelectBrush(white);
        dc.Ellipses(dots);
        dots.clear();
      };
      const bool dot = On(in.toggles, core::kToggleDot);
      for (int k = 0; k < set.RecordCount; ++k) {
        const SpacePoint p = point(k, g);
        if (k == current) {
          // Earlier dots must be on the canvas before the box is drawn, so that the box lies over
          // them and later dots lie over the box.
          flush_dots();
          DrawPointBox(pen, p, On(in.toggles, core::kToggleFlame), On(in.toggles, core::kToggleLine));
          // The join needs the same record at the next slot, so it is bounded by the measured
          // count and not by the five panels: with six geometries the fifth still joins on to slot
          // 5.
          if (mode == 0 && On(in.toggles, core::kToggleConnect) && g + 1 < measured) {
            const SpacePoint q = point(k, g + 1);
            pen.Select(kConnect);
            pen.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
          }
        }
        gfx::Point px;
        // Overwritten for each record, so after the loop it tells whether the final record could
        // be projected. The number below is written beside that record's dot, and left out if the
        // point has no pixel, even when earlier ones had.
        last_shown = pen.Pixel(p[0], p[1], p[2], px);
        if (!last_shown) continue;
        last = px;
        if (dot) {
          const gfx::Color colour = k == current ? kCurrentDot : kPanelDot[g];
          // A change of colour closes the batch. With records 0 to 4 and record 2 current, the
          // dots go out as 0 and 1, then 2, then 3 and 4.
          if (colour != dots_pen) flush_dots();
          dots_pen = colour;
          dots.push_back({px.x - 5, px.y - 5, px.x + 5, px.y + 5});
        }
      }
      flush_dots();
      if (mode == 0 && On(in.toggles, core::kToggleNumber) && last_shown) {
        dc.SetTextColor(kGrey);
        dc.TextOut(last.x + 15, last.y + 12, Format("%02d", g + 1));
      }
    }
    if (mode == 1 && shown) {
      const float* t = set.StdLabTable[current][g];
      const float* p = set.SmpLabTable[current][g];
      // These differences keep their signs so the reader sees the direction; DE is the length of
      // the three together, so differences of 2, -1 and 2 give 3.00.
      const double dl = p[0] - t[0], da = p[1] - t[1], db = p[2] - t[2];
      PlotText(dc, pen, 1100, -600, kHeader, kAngleNames[g]);
      PlotText(dc, pen, 1100, -760, kGrey, Format("DL:%6.2f", dl));
      PlotText(dc, pen, 1100, -920, kGrey, Format("Da:%6.2f", da));
      PlotText(dc, pen, 1100, -1080, kGrey, Format("Db:%6.2f", db));
      PlotText(dc, pen, 1100, -1240, kGreen, Format("DE:%6.2f", std::sqrt(dl * dl + da * da + db * db)));
      if (in.tolerance) {
        // -1 is a fail and 1 a pass; for another result the cell shows no word.
        const int verdict = engine::JudgeTolerance(*in.tolerance, {t[0], t[1], t[2]}, {p[0], p[1], p[2]}, g);
        if (verdict == -1) PlotText(dc, pen, -1700, -1150, kRed, "FAIL");
        if (verdict == 1) PlotText(dc, pen, -1700, -1150, kCyan, "PASS");
      }
    }
    dc.RestoreDC(clip);
    // Drawn after the last geometry and after the cell's clip is gone, so the table ends up on top
    // of the plots.
    if (mode == 0 && g == 4 && current >= 0) {
      PlotPen table(dc, mapping);
      PlotText(dc, table, 730, -1480, kHeader, "      15     25     45     75    110");
      const char* const heads[4] = {"DL:", "Da:", "Db:", "DE:"};
      for (int row = 0; row < 4; ++row) {
        std::string line = heads[row];
        for (int j = 0; j < 5; ++j) {
          // Six blanks, the width of the %6.2f field, so that an angle that was not measured
          // leaves a gap and the following columns stay under their headings.
          std::string cell_text = "      ";
          if (j < count) {
            const float* t = set.StdLabTable[current][j];
            const float* p = set.SmpLabTable[current][j];
            const double d[3] = {p[0] - t[0], p[1] - t[1], p[2] - t[2]};
            const double v = row < 3 ? d[row] : std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            cell_text = Format("%6.2f", v);
          }
          line += (j ? " " : "") + cell_text;
        }
        PlotText(dc, table, 730, -1540 - 60 * row, row < 3 ? kGrey : kGreen, line);
      }
    }
  }
  dc.RestoreDC(saved);
}

namespace {

// The solid of optimal colours in mode C (fixed factor 15, so it meets the points at scale
// 100): with "Flame" the boundary as colour squares, with "Line" its wireframe, with "Connect"
// the ring where the L* bar cuts it. Rows above the level are left out unless "Connect"
// (squares) or "Limit" (wireframe) asks for all of them.
void DrawOptimalSolid(gfx::Canvas& dc, PlotPen& pen, const MultiAngleGraphInput& in) {
  // Row k of the table is the boundary at L* = 2k, with one chroma per degree of hue. Rows 0 to 50
  // are drawn, and since the links between rows read k + 1, row 51 is read too.
  const auto& boundary = core::OptimalGamutBoundaryTable;
  const int level = in.lab_level;
  constexpr double kDegree = 3.14159265358979323846 / 180;
  // The wrap lets callers ask for d + 1 at 359 degrees and get hue 0, which closes the rings.
  auto chroma = [&](int k, int d) { return static_cast<double>(boundary[k][d % 360]); };
  // A boundary point of row k at hue d, each coordinate truncated.
  auto ring_point = [&](int k, int d, double& x, double& y) {
    const double c = chroma(k, d);
    // Sine gives b* and cosine a*, matching the b*, a*, L* axis order of the plot. The factor 15
    // equals the points' 1500 / s at s = 100, and it turns L* = 2k into the height 30k used below.
    x = std::trunc(15 * c * std::sin(d * kDegree));
    y = std::trunc(15 * c * std::cos(d * kDegree));
  };
  if (On(in.toggles, core::kToggleFlame)) {
    for (int k = 1; k <= 50; ++k) {
      if (!On(in.toggles, core::kToggleConnect) && 2 * k > level) continue;
      for (int d = 0; d < 360; ++d) {
        const double c = chroma(k, d);
        // The square is coloured from its own position in the space, so it shows the colour that
        // the boundary has at that lightness and hue.
        const core::ColourTriple lab{2.0 * k, c * std::cos(d * kDegree), c * std::sin(d * kDegree)};
        gfx::Point px;
        if (!pen.Pixel(std::trunc(15 * lab[2]), std::trunc(15 * lab[1]), std::trunc(15 * lab[0]), px)) continue;
        core::ColourTriple xyz{};
        core::LabToXYZ(lab, xyz, 99, 99);
        int rgb[3];
        core::XYZToDisplayRGB(xyz, rgb);
        dc.FillSolidRect(gfx::Rect{px.x - 4, px.y - 4, px.x + 4, px.y + 4}, ToColour(rgb));
      }
    }
  }
  if (On(in.toggles, core::kToggleLine)) {
    pen.Select(gfx::RGB(110, 110, 110));
    auto row_shown = [&](int k) { return On(in.toggles, core::kToggleLimit) || 2 * k <= level; };
    for (int k = 0; k <= 50; ++k) {
      if (!row_shown(k)) continue;
      for (int d = 0; d < 360; ++d) {
        // A hue with no chroma in the table sits on the L* axis; linking it to its neighbour would
        // draw a spoke through the inside of the solid.
        if (chroma(k, d) == 0 || chroma(k, d + 1) == 0) continue;
        double x0, y0, x1, y1;
        ring_point(k, d, x0, y0);
        ring_point(k, d + 1, x1, y1);
        pen.Line(x0, y0, 30.0 * k, x1, y1, 30.0 * k);
      }
    }
    // Upright lines at every third degree, enough to show the shape. A shown row is joined to the
    // row above it, so with the level at 50 the lines from row 25 end at L* = 52.
    for (int d = 0; d < 360; d += 3)
      for (int k = 0; k <= 50; ++k) {
        if (!row_shown(k)) continue;
        double x0, y0, x1, y1;
        ring_point(k, d, x0, y0);
        ring_point(k + 1, d, x1, y1);
        pen.Line(x0, y0, 30.0 * k, x1, y1, 30.0 * k + 30);
      }
  }
  if (On(in.toggles, core::kToggleConnect)) {
    pen.Select(gfx::RGB(255, 255, 255));
    const int r = std::clamp(level / 2, 0, 50);
    // How far the level lies between rows r and r + 1. At level 51, r is 25 and t is 0.5, so the
    // ring is halfway between L* = 50 and 52, at height 765. The lower bound of 0 keeps a negative
    // level on row 0.
    const double t = std::max(0.0, (level - 2 * r) / 2.0);
    auto cut = [&](int d, double& x, double& y) {
      double xa, ya, xb, yb;
      ring_point(r, d, xa, ya);
      ring_point(r + 1, d, xb, yb);
      x = std::trunc((1 - t) * xa + t * xb);
      y = std::trunc((1 - t) * ya + t * yb);
    };
    for (int d = 0; d < 360; ++d) {
      double x0, y0, x1, y1;
      cut(d, x0, y0);
      cut(d + 1, x1, y1);
      pen.Line(x0, y0, 15.0 * level, x1, y1, 15.0 * level);
    }
  }
}

}  // namespace

// Plots absolute colours, not differences: each shown slot of each record as a standard and a
// sample point, with the optimal solid drawn last over them.
void PaintMultiAngleLab(gfx::Canvas& dc, const gfx::Rect& client, const MultiAngleGraphInput& in, double scale) {
  const int width = client.Width(), height = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (width <= 0 || height <= 0 || !in.set) return;
  const core::MultiAngleDataSetRecord& set = *in.set;
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(12));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  const double s = scale > 0 ? scale : 1.0;
  dc.SetTextColor(kRed);
  dc.TextOut(client.left + 15, client.top + 15, Format("SCALE:%4.1f   L* = %d", s, in.lab_level));
  dc.IntersectClipRect(client);
  PlotPen pen(dc, {client, 3600, 3600, 0.5f, 0.5f});
  DrawColourSpaceBox(pen, 1000, 1500);
  // Built on the first call and kept, because neither the arrows nor the change to the first stem
  // depends on the scale or the set.
  static const std::vector<SpaceArrow> arrows = [] {
    std::vector<SpaceArrow> a = SpaceArrows(1800, 1300, false);
    a[0].ends[0][2] = 1650;  // the +L* stem starts above the walls
    return a;
  }();
  DrawArrows(pen, arrows);

  // Only the first six slots have a switch, and only slots below the count hold data.
  const int slots = std::min(set.GeometryCount, 6);
  // Tests the range before it reads the switch, so a slot number past the end is simply not shown.
  // A null switch array hides the points but not the box or the solid.
  auto shown = [&](int f) { return f >= 0 && f < slots && in.angle_switches && in.angle_switches[f] != 0; };
  const gfx::Color slot_pens[5] = {gfx::RGB(50, 200, 200), gfx::RGB(40, 40, 130), gfx::RGB(110, 110, 110),
                                   gfx::RGB(220, 220, 0), gfx::RGB(120, 120, 0)};
  dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
  for (int e = 0; e < set.RecordCount; ++e) {
    for (int side = 0; side < 2; ++side) {
      const auto& lab = side == 0 ? set.StdLabTable[e] : set.SmpLabTable[e];
      auto at = [&](int f) {
        // Here the scale lies 1500 units out, against 1000 in the difference view: at s = 100 an
        // L* of 50 stands 750 high.
        return SpacePoint{lab[f][2] * 1500.0 / s, lab[f][1] * 1500.0 / s, lab[f][0] * 1500.0 / s};
      };
      // Unlike the difference view, `current` is compared as it comes, so an index outside the set
      // joins nothing. The two toggles used here also switch the solid's wireframe and its ring.
      const bool joins = e == in.current && On(in.toggles, side == 0 ? core::kToggleLine : core::kToggleConnect);
      for (int f = 0; f < slots; ++f) {
        if (!shown(f)) continue;
        const SpacePoint p = at(f);
        if (joins) {
          pen.Select(side == 0 ? gfx::RGB(120, 120, 0) : gfx::RGB(255, 255, 0));
          // The ray runs from the space's origin to the point. It is drawn before the pixel test,
          // so a point without a pixel can still have its lines.
          pen.Line(0, 0, 0, p[0], p[1], p[2]);
          // A join needs a shown slot at both ends: the far slot's switch and data are read
          // only when it is one of the switched slots below the count.
          if (f != 4 && shown(f + 1)) {
            const SpacePoint q = at(f + 1);
            pen.Select(side == 0 ? gfx::RGB(10, 120, 10) : gfx::RGB(0, 255, 0));
            pen.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
          }
        }
        gfx::Point px;
        if (!pen.Pixel(p[0], p[1], p[2], px)) continue;
        // With "Dot" the point's square covers its own ring: only the square is drawn.
        if (On(in.toggles, core::kToggleNumber) && !On(in.toggles, core::kToggleDot)) {
          // A sixth slot has no ring colour of its own: it takes the last slot's.
          const gfx::Color ring = side == 0 ? gfx::RGB(120, 0, 0) : slot_pens[std::min(f, 4)];
          // The joins above change the canvas pen, so the pen in use is compared here and replaced
          // when it differs; long runs of equal rings then need no new pen.
          if (!(dc.CurrentPen() == gfx::Pen{gfx::PS_SOLID, 1, ring})) dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, ring});
          const gfx::Rect box{px.x - 3, px.y - 3, px.x + 3, px.y + 3};
          dc.Ellipses({&box, 1});
        }
        if (On(in.toggles, core::kToggleDot)) {
          // The set's XYZ is the one its L*a*b* came from: no way back through L*a*b* per point.
          const auto& xyz = side == 0 ? set.StdXYZTable[e][f] : set.SmpXYZTable[e][f];
          int rgb[3];
          core::XYZToDisplayRGB({xyz[0], xyz[1], xyz[2]}, rgb);
          dc.FillSolidRect(gfx::Rect{px.x - 4, px.y - 4, px.x + 4, px.y + 4}, ToColour(rgb));
        }
      }
    }
  }
  DrawOptimalSolid(dc, pen, in);
  dc.RestoreDC(saved);
}

// Stacks one trend panel per switched slot in the upper 70 percent of the client and the samples'
// colour strips below them, with one column per record of the page.
void PaintMultiAngleTrend(gfx::Canvas& dc, const gfx::Rect& client, const MultiAngleGraphInput& in,
                          const MultiAnglePage& page, double scale) {
  const int W = client.Width(), H = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0 || !in.set || !in.angle_switches) return;
  const core::MultiAngleDataSetRecord& set = *in.set;
  // Collected first because the height of each panel depends on how many slots are on. Just the
  // value 1 selects a slot, and with none selected the panel stays black.
  std::vector<int> slots;
  for (int s = 0; s < 6; ++s)
    if (in.angle_switches[s] == 1) slots.push_back(s);
  const int c = static_cast<int>(slots.size());
  if (c == 0) return;
  const int kHeights[6] = {2200, 3800, 5000, 6200, 7800, 8900};
  // More panels need a taller logical window, so that the 1000 units of each graph still fit its
  // share. With two panels the spacing is 0.35 * 3800 = 1330 units, with six about 1038.
  const int hc = kHeights[c - 1];
  const double S = scale > 0 ? scale : 0.1;  // a stored step of 0 shows the smallest scale
  // A page size of 0 or less becomes 1, since the column width below divides by it.
  const int N = std::max(1, page.size);
  const double d = 2000.0 / N;
  const int saved = dc.SaveDC();
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(2200, hc);
  dc.SetViewportExt(W, -H);
  // Ratio of horizontal to vertical logical units per pixel, which keeps the dots round. With W =
  // 1100, H = 950 and hc = 3800 it is 2 / 4 = 0.5, so radius 20 becomes 10 across and both are 5
  // pixels.
  const double aspect = (2200.0 / W) / (static_cast<double>(hc) / H);
  // Gives -1 past the last record, where the column loops stop, so a short last page leaves its
  // right side empty. page.top has to be 0 or more.
  auto record_of = [&](int k) { return page.top + k < set.RecordCount ? page.top + k : -1; };
  const char* const kCaptions[6] = {" 15", " 25", " 45", " 75", "110", "110"};
  const gfx::Color series[4] = {gfx::RGB(200, 220, 220), gfx::RGB(255, 100, 100), gfx::RGB(150, 150, 0),
                                gfx::RGB(50, 250, 10)};
  for (int p = 0; p < c; ++p) {
    const int slot = slots[static_cast<std::size_t>(p)];
    dc.SetViewportOrg(client.left + static_cast<int>(0.08 * W), client.top + static_cast<int>(H * (p + 1) * 0.7 / c));
    DrawTrendFrame(dc, N);
    // Zero lies at 500 and plus or minus S at 1000 and 0, matching the three scale labels written
    // beside the frame. With S = 2 a value of 1 is at 750; larger values run out of the frame, as
    // nothing is clamped.
    auto y_of = [&](double v) { return static_cast<int>(v * 500 / S + 500); };
    int prev[5] = {};
    for (int k = 0; k < N; ++k) {
      const int r = record_of(k);
      if (r < 0) break;
      const int x = TrendColumnX(k, N);
      const float* t = set.StdLabTable[r][slot];
      const float* m = set.SmpLabTable[r][slot];
      const double de = set.DeltaEabTable[r][slot];
      // The total difference has no sign, so it is plotted both above and below zero and encloses
      // the L*, a* and b* lines. Both curves share the fourth colour through std::min(v, 3).
      const int now[5] = {y_of(m[0] - t[0]), y_of(m[1] - t[1]), y_of(m[2] - t[2]), y_of(de), y_of(-de)};
      // The first column has no left neighbour and `prev` holds just zeros there, so drawing
      // starts with the second.
      if (k > 0)
        for (int v = 0; v < 5; ++v)
          TrendSegment(dc, series[std::min(v, 3)], TrendColumnX(k - 1, N), prev[v], x, now[v]);
      if (On(in.toggles, core::kToggleDot)) {
        dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, set.RecordFailTable[r] ? gfx::RGB(255, 0, 0) : gfx::RGB(50, 200, 200)});
        dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
        // The dot of the current record is larger, and it sits on the positive total difference,
        // now[3].
        const int radius = r == in.current ? 50 : 20, rx = static_cast<int>(radius * aspect);
        dc.Ellipse(x - rx, now[3] - radius, x + rx, now[3] + radius);
      }
      std::copy(now, now + 5, prev);
    }
    dc.SelectFont(GothicFont(200));
    dc.SetTextColor(gfx::RGB(200, 200, 200));
    dc.TextOut(-150, c == 1 ? 1200 : 800, kCaptions[slot]);
    dc.SelectFont(GothicFont(120));
    dc.SetTextColor(gfx::RGB(150, 255, 150));
    dc.TextOut(-105, 1000, Format("%5.1f", S));
    dc.TextOut(-105, 560, "  0.0");
    dc.TextOut(-105, 60, Format("%5.1f", -S));
  }
  // The samples' strips under the graphs.
  dc.SetWindowExt(2200, 2500);
  // A second coordinate system for the lower part, 2500 units high and counted up from the
  // client's bottom edge. The marks end at 675 and the numbers start at 730, below the 30 percent
  // (750 units) that the graphs leave free.
  dc.SetViewportExt(W, -H);
  dc.SetViewportOrg(client.left + static_cast<int>(0.08 * W), client.top + H);
  // From the instrument's 15 degree slot, as the colour image reads them, so that a list
  // starting at -15 degrees shows the same five angles.
  const int first_slot = FifteenDegreeSlot();
  const gfx::Color tick = gfx::RGB(100, 100, 100);
  for (int k = 0; k < N; ++k) {
    const int r = record_of(k);
    if (r < 0) break;
    // The extra unit covers the gap that truncation could leave. With N = 30 the columns are 66.67
    // wide: column 1 runs from 66 to 133 and column 2 starts at 133.
    const int x0 = static_cast<int>(k * d), x1 = x0 + static_cast<int>(d) + 1;
    BlendStrip(dc, set.SmpSpectraTable[r], first_slot, in.instrument_bands, x0, x1, 100, 80);
    // The left marks are needed for the first column alone; after that each column's right marks
    // serve as the left ones of the next.
    if (k == 0) {
      TrendSegment(dc, tick, x0, 585, x0, 675);
      TrendSegment(dc, tick, x0, 45, x0, 95);
    }
    TrendSegment(dc, tick, x0 + static_cast<int>(d), 585, x0 + static_cast<int>(d), 675);
    TrendSegment(dc, tick, x0 + static_cast<int>(d), 45, x0 + static_cast<int>(d), 95);
    // The bar marks the current record in yellow. For the others it is filled with black, which
    // wipes a marker left there.
    dc.FillSolidRect(gfx::Rect{x0 + static_cast<int>(0.1 * d), 615, x0 + static_cast<int>(0.9 * d), 645},
                     r == in.current ? gfx::RGB(255, 255, 0) : kBlack);
  }
  dc.SelectFont(GothicFont(50));
  dc.SetBkColor(kBlack);
  dc.SetTextColor(gfx::RGB(150, 255, 255));
  dc.TextOut(0, 730, Format("%d", page.top + 1));
  dc.TextOut(1930, 730, Format("%d", page.top + N));
  dc.RestoreDC(saved);
}

// Draws lightness and chroma as two meshes over records and angles. Mode 21 plots the stored
// values; any other mode plots their logarithm.
void PaintMultiAngleLightnessChroma(gfx::Canvas& dc, const gfx::Rect& client, int mode, const MultiAngleGraphInput& in,
                                    const MultiAnglePage& page) {
  const int W = client.Width(), H = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0 || !in.set || !in.angle_switches) return;
  const core::MultiAngleDataSetRecord& set = *in.set;
  const int saved = dc.SaveDC();
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.IntersectClipRect(client);
  PlotPen pen(dc, {client, 561, 532, 0.5f, 0.5f});
  const double kAngles[6] = {-15, 15, 25, 45, 75, 110};
  const int G = std::min(set.GeometryCount, 6);
  // At least two columns, because x_of divides by N - 1.
  const int N = std::max(2, page.size);
  // Spreads -15 to 110 degrees over the 300 units of the box: 45 degrees lies at 60 * 2.4 = 144.
  auto y_of = [&](int g) { return (kAngles[g] + 15) * 2.4; };
  auto x_of = [&](int m) { return m * 300.0 / (N - 1); };
  auto record_of = [&](int m) { return page.top + m < set.RecordCount ? page.top + m : -1; };
  // The plotted value; false where it has none (the logarithm of 0 or less).
  auto value = [&](int r, int g, int c, double& v) {
    // Component 0 is L* and component 3 is C*. The standard alone is plotted in this view, not the
    // sample.
    const double stored = set.StdLabTable[r][g][c == 0 ? 0 : 3];
    if (mode == 21) {
      v = stored;
      return true;
    }
    // Written as a negated test so that a NaN is turned away along with zero and negative values.
    if (!(stored > 0)) return false;
    // The natural logarithm raised by 3, so that small values stay in the box: 50 gives 6.91 and
    // the zero line is reached at about 0.05. Smaller values still go below it.
    v = std::log(stored) + 3;
    return true;
  };
  double scales[2] = {1, 1};
  const auto& steps = core::ReflectanceScaleSteps;
  for (int c = 0; c < 2; ++c) {
    // Starting from 0 means negative logarithms do not affect the scale, and a page without values
    // asks for the step of 0.
    double largest = 0;
    for (int m = 0; m < N && record_of(m) >= 0; ++m)
      for (int g = 0; g < G; ++g) {
        double v = 0;
        if (value(record_of(m), g, c, v) && v > largest) largest = v;
      }
    // Lightness and chroma each have their own stored index. The choice is made on a copy and
    // written back just when automatic scaling is 1, so painting with a fixed scale leaves the
    // user's step alone.
    int& stored = c == 0 ? core::ColorDiffScaleIndex : core::ColorDiffChromaScaleIndex;
    int index = stored;
    index = ChooseScaleIndex(steps, largest, {0, 21, 22, true, false}, core::ColorDiffAutoScale, index, false);
    if (core::ColorDiffAutoScale == 1) stored = index;
    scales[c] = steps[static_cast<std::size_t>(index)];
  }
  dc.SelectFont(GothicFont(12));
  auto label = [&](double x, double y, gfx::Color colour, const std::string& text) {
    gfx::Point p;
    if (!pen.Pixel(x, y, 0, p)) return;
    dc.SetTextColor(colour);
    dc.TextOut(p.x, p.y, text);
  };
  for (int g = 0; g < G; ++g)
    label(315, y_of(g) - 4, gfx::RGB(180, 220, 150), Format("%d", static_cast<int>(kAngles[g])));
  // Labels each fifth of the page with its record number: a page of 30 from top 60 shows 66, 72,
  // 78, 84 and 90.
  for (int j = 0; j < 5; ++j)
    label((j + 1) * 60 - 7, 320, gfx::RGB(150, 200, 200), Format("%d", (j + 1) * page.size / 5 + page.top));
  DrawSpectraBoxGrid(pen, 300, 10);
  DrawSpectraBoxOutline(pen, 300);
  // Here the walls' outlines are closed.
  pen.Line(0, 300, 0, 0, 0, 0);
  pen.Line(300, 0, 0, 0, 0, 0);
  pen.Select(gfx::RGB(110, 110, 110));
  // Starts at 1, since the line of the first angle would fall on the edge of the box at y = 0.
  for (int g = 1; g < G; ++g) {
    pen.Line(0, y_of(g), 0, 300, y_of(g), 0);
    pen.Line(0, y_of(g), 0, 0, y_of(g), 300);
  }
  for (int j = 60; j <= 300; j += 60) {
    pen.Line(j, 0, 0, j, 300, 0);
    pen.Line(j, 0, 0, j, 0, 300);
  }
  const gfx::Color mesh[2] = {gfx::RGB(255, 255, 0), gfx::RGB(50, 200, 200)};
  auto segment = [&](int c, int r0, int g0, double x0, int r1, int g1, double x1) {
    // In this view the first two angle switches do not select angles: entry 0 turns the lightness
    // mesh on and entry 1 the chroma mesh.
    if (in.angle_switches[c] != 1) return;
    double v0 = 0, v1 = 0;
    // A line needs a value at both ends; where the logarithm is undefined the mesh has a gap and
    // no false drop to zero.
    if (!value(r0, g0, c, v0) || !value(r1, g1, c, v1)) return;
    pen.Select(mesh[c]);
    pen.Line(x0, y_of(g0), v0 * 300 / scales[c], x1, y_of(g1), v1 * 300 / scales[c]);
  };
  // First the lines across the angles of one record, then the lines from record to record at one
  // angle; together they make the mesh.
  for (int m = 0; m < N && record_of(m) >= 0; ++m)
    for (int g = 0; g + 1 < G; ++g)
      for (int c = 0; c < 2; ++c) segment(c, record_of(m), g, x_of(m), record_of(m), g + 1, x_of(m));
  for (int g = 0; g < G; ++g)
    for (int m = 0; m + 1 < N && record_of(m + 1) >= 0; ++m)
      for (int c = 0; c < 2; ++c) segment(c, record_of(m), g, x_of(m), record_of(m + 1), g, x_of(m + 1));
  dc.SelectFont(GothicFont(14));
  if (in.angle_switches[0] == 1) PlotText(dc, pen, -250, 250, mesh[0], Format("SCALE:%4.1f", scales[0]));
  if (in.angle_switches[1] == 1) PlotText(dc, pen, -250, 230, mesh[1], Format("SCALE:%4.1f", scales[1]));
  dc.RestoreDC(saved);
}

namespace {

// The step of the reflectance boxes for reference value `v` percent.
double ReflectanceStep(double v) {
  // More than a lookup: the index in core is written back on each call, so the caller's choice of
  // scale also becomes the stored one. The paint functions take the returned step as their scale.
  const auto& steps = core::ReflectanceScaleSteps;
  int stored = core::ColorDiffScaleIndex;
  const int index = ChooseScaleIndex(steps, v, {0, 21, 22, true, false}, core::ColorDiffAutoScale, stored, false);
  core::ColorDiffScaleIndex = stored;
  return steps[static_cast<std::size_t>(index)];
}

}  // namespace

double MultiAngleReflectanceScale(double max_reflectance) { return ReflectanceStep(max_reflectance * 100); }

namespace {

constexpr double kReflectanceAngles[5] = {15, 25, 45, 75, 110};
// Maps 15 to 110 degrees on to 0 to 300: 45 degrees gives 30 * 300 / 95, about 94.7.
double AngleX(double angle) { return (angle - 15) * 300 / 95; }

// The wavelength and angle labels on the floor of the reflectance boxes.
void DrawReflectanceBoxLabels(gfx::Canvas& dc, PlotPen& pen) {
  auto label = [&](double x, double y, double z, int dx, int dy, gfx::Color colour, const std::string& text) {
    gfx::Point p;
    if (!pen.Pixel(x, y, z, p)) return;
    dc.SetTextColor(colour);
    dc.TextOut(p.x + dx, p.y + dy, text);
  };
  const char* const kNm[4] = {"700nm", "600nm", "500nm", "400nm"};
  // The wavelength axis runs backwards, with 700 nm at y = 0 and 400 nm at 300. This agrees with
  // the surfaces, which put band b at (30 - b) * 10, so band 0 is 400 nm and band 30 is 700 nm.
  for (int k = 0; k < 4; ++k) label(300, 100.0 * k, 0, 0, -10, gfx::RGB(180, 220, 150), kNm[k]);
  for (double a : kReflectanceAngles)
    label(AngleX(a), 300, 0, -30, -10, gfx::RGB(150, 200, 200), Format("%d", static_cast<int>(a)));
}

// The scale and the current record's ODR and DOD at the five angles, each judged against its
// limit where both spectra have a first band and the limit is set.
void DrawDensityLists(gfx::Canvas& dc, const PlotPen& pen, const MultiAngleGraphInput& in, double s) {
  const core::MultiAngleDataSetRecord& set = *in.set;
  PlotText(dc, pen, -270, 270, kRed, Format("SCALE:%4.1f", s));
  const int count = std::min(set.GeometryCount, 5);
  // -1 stands for an empty set: the lists are then printed with zeros and get no verdicts.
  const int r = set.RecordCount > 0 ? std::clamp(in.current, 0, set.RecordCount - 1) : -1;
  const int labels[5] = {15, 25, 45, 75, 110};
  for (int g = 0; g < 5; ++g) {
    const double odr = r >= 0 ? set.ODRTable[r][g] : 0.0, dod = r >= 0 ? set.DODTable[r][g] : 0.0;
    PlotText(dc, pen, 170, 270 - 10 * g, gfx::RGB(200, 200, 200),
             Format(g == 0 ? "ODR  %3d:%6.2f" : "     %3d:%6.2f", labels[g], odr));
    PlotText(dc, pen, 170, 220 - 10 * g, gfx::RGB(50, 200, 50),
             Format(g == 0 ? "DOD  %3d:%6.2f" : "     %3d:%6.2f", labels[g], dod));
    // A first band of exactly 0 is taken as a spectrum that was not measured, and its values are
    // shown without a word beside them.
    if (r < 0 || g >= count || !in.tolerance || set.StdSpectraTable[r][g][0] == 0 || set.SmpSpectraTable[r][g][0] == 0)
      continue;
    const gfx::Color fail = gfx::RGB(200, 50, 50), pass = gfx::RGB(50, 200, 200);
    const float odr_limit = in.tolerance->Odr[g], dod_limit = in.tolerance->Dod[g];
    if (odr_limit != 0) {
      // JudgeDensity takes both quantities at once. Each call here gives the real value and limit
      // of one and a fixed value with limit 0 for the other, so that ODR and DOD get separate
      // verdicts.
      const bool ok = JudgeDensity(set.ODRTable[r][g], 0, odr_limit, 0) == RowVerdict::kPass;
      PlotText(dc, pen, 240, 270 - 10 * g, ok ? pass : fail, ok ? "PASS" : "FAIL");
    }
    if (dod_limit != 0) {
      const bool ok = JudgeDensity(100, set.DODTable[r][g], 0, dod_limit) == RowVerdict::kPass;
      PlotText(dc, pen, 240, 220 - 10 * g, ok ? pass : fail, ok ? "PASS" : "FAIL");
    }
  }
}

}  // namespace

namespace {

// The black panel, its font and clip for the two reflectance boxes; the saved state to restore,
// 0 when there is nothing to draw.
int BeginReflectanceBox(gfx::Canvas& dc, const gfx::Rect& client, const MultiAngleGraphInput& in) {
  // The fill comes before the test, so a panel without a set is still blacked. A nonzero result
  // must be handed to RestoreDC by the caller, which also removes the clip; on 0 nothing was
  // saved.
  dc.FillSolidRect(client, kBlack);
  if (client.Width() <= 0 || client.Height() <= 0 || !in.set) return 0;
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(12));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.IntersectClipRect(client);
  return saved;
}

}  // namespace

void PaintMultiAngleReflectance3D(gfx::Canvas& dc, const gfx::Rect& client, const MultiAngleGraphInput& in,
                                  double scale) {
  const int saved = BeginReflectanceBox(dc, client, in);
  if (saved == 0) return;
  const core::MultiAngleDataSetRecord& set = *in.set;
  PlotPen pen(dc, {client, 561, 532, 0.5f, 0.5f});
  const double s = scale > 0 ? scale : 0.1;
  const double* const kAngles = kReflectanceAngles;
  auto x_of = [](double angle) { return AngleX(angle); };
  DrawReflectanceBoxLabels(dc, pen);
  DrawSpectraBoxGrid(pen, 300, 10);
  DrawSpectraBoxOutline(pen, 300);
  pen.Select(gfx::RGB(110, 110, 110));
  // Dividers at 25, 45 and 75 degrees; 15 and 110 fall on the edges of the box and are drawn with
  // its outline.
  for (int g = 1; g < 4; ++g) {
    pen.Line(x_of(kAngles[g]), 0, 0, x_of(kAngles[g]), 300, 0);
    pen.Line(x_of(kAngles[g]), 0, 0, x_of(kAngles[g]), 0, 300);
  }
  // Every record at each of its angles, whatever the page and angle switches say; but an angle
  // the set did not measure is left out, since its empty slot would draw as a reflectance of 0.
  const int count = std::min(set.GeometryCount, 5);
  const int bands = std::clamp(in.wavelength_bands, 0, 31);
  // Each point of a surface is projected once, and its lines go out as polylines, broken
  // where a point cannot be shown.
  gfx::Point pixel[5][31];
  bool shown[5][31];
  // The lines of every record go out in large batches of polylines, each with its colour, in
  // the order they overlap: per side the first band, the standard's drop lines at 25, 45, 75
  // and 110 degrees, the other bands, then the geometries.
  std::vector<gfx::Point> runs;
  // One entry here and one in `colours` for each finished polyline in `runs`. The counts must add
  // up to the points in `runs` when a batch is drawn, which close_run sees to.
  std::vector<int> counts;
  std::vector<gfx::Color> colours;
  constexpr std::size_t kBatchPoints = 1 << 20;
  runs.reserve(kBatchPoints + 5 * 31 * 2);
  int run_start = 0;
  gfx::Color colour = 0;
  // Ends the polyline begun at run_start. A lone point makes no line and is taken out again, since
  // leaving it would shift the points of the polylines after it. Called with nothing added it does
  // nothing, so it may be called twice in a row.
  auto close_run = [&] {
    const int n = static_cast<int>(runs.size()) - run_start;
    if (n >= 2) {
      counts.push_back(n);
      colours.push_back(colour);
    } else {
      runs.resize(static_cast<std::size_t>(run_start));
    }
    run_start = static_cast<int>(runs.size());
  };
  auto draw_batch = [&] {
    if (!counts.empty()) dc.PolyPolylineColours(runs, counts, colours);
    runs.clear();
    counts.clear();
    colours.clear();
    run_start = 0;
  };
  // A point that cannot be shown splits the line. If the third of five is hidden, the result is
  // two polylines of two points; if the second is hidden, the first point is dropped and the last
  // three form one line.
  auto add = [&](int g, int b) {
    if (shown[g][b])
      runs.push_back(pixel[g][b]);
    else
      close_run();
  };
  const gfx::Color drop = gfx::RGB(110, 110, 110);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, drop});
  gfx::Point feet[5];
  bool foot_shown[5];
  // The feet of the drop lines do not depend on the record, so they are projected once ahead of
  // the loop.
  for (int g = 0; g < 5; ++g) foot_shown[g] = pen.Pixel(x_of(kAngles[g]), 300, 0, feet[g]);
  for (int e = 0; e < set.RecordCount; ++e) {
    for (int side = 0; side < 2; ++side) {
      const auto& spectra = side == 0 ? set.StdSpectraTable[e] : set.SmpSpectraTable[e];
      // The count is tested first, so an angle that was not measured is never projected; its pixel
      // stays unset and is not read, because `shown` is false. The height is the percentage times
      // 300 / s: a reflectance of 0.5 at s = 100 stands at 150.
      for (int g = 0; g < 5; ++g)
        for (int b = 0; b < bands; ++b)
          shown[g][b] =
              g < count && pen.Pixel(x_of(kAngles[g]), (30 - b) * 10.0, spectra[g][b] * 30000.0 / s, pixel[g][b]);
      const bool current = e == in.current;
      const gfx::Color surface = side == 0 ? (current ? gfx::RGB(0, 255, 0) : gfx::RGB(50, 250, 10))
                                           : (current ? gfx::RGB(255, 255, 0) : gfx::RGB(150, 150, 0));
      colour = surface;
      for (int b = 0; b < bands; ++b) {
        for (int g = 0; g < 5; ++g) add(g, b);
        close_run();
        // The drop lines borrow the shared `colour`, which close_run stores with each polyline, so
        // it has to be set back to the surface's colour before the next band.
        if (b == 0 && side == 0) {
          colour = drop;
          for (int g = 1; g < 5; ++g) {
            // The line at angle g also asks for the point at g - 1, so a drop line stands where
            // the first band's curve arrives from the angle before it.
            if (!shown[g][0] || !shown[g - 1][0] || !foot_shown[g]) continue;
            runs.push_back(feet[g]);
            runs.push_back(pixel[g][0]);
            close_run();
          }
          colour = surface;
        }
      }
      // Each curve ends at the set's last band: the bands past it hold nothing, and a line to
      // them would draw a reflectance of 0 that was never measured.
      for (int g = 0; g < 5; ++g) {
        for (int b = 0; b < bands; ++b) add(g, b);
        close_run();
      }
      // Tested after each side, so a batch holds whole sides. What is left over goes out with the
      // call after the loops.
      if (runs.size() >= kBatchPoints) draw_batch();
    }
  }
  draw_batch();
  DrawDensityLists(dc, pen, in, s);
  dc.RestoreDC(saved);
}

// Looks at the current record alone and takes the largest absolute difference in percent, so the
// scale follows the selection. An index outside the set gives 0. The chosen step is stored in core
// as a side effect.
double MultiAngleDeltaReflectanceScale(const core::MultiAngleDataSetRecord& set, int current, int bands) {
  double v = 0;
  const int n = std::clamp(bands, 0, 31);
  if (current >= 0 && current < set.RecordCount)
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < n; ++b)
        v = std::max(v, 100.0 * std::fabs(static_cast<double>(set.SmpSpectraTable[current][g][b]) -
                                          set.StdSpectraTable[current][g][b]));
  return ReflectanceStep(v);
}

// Draws the current record's sample minus standard as a surface around a zero plane at half the
// height of the box.
void PaintMultiAngleDeltaReflectance3D(gfx::Canvas& dc, const gfx::Rect& client, const MultiAngleGraphInput& in,
                                       double scale) {
  const int saved = BeginReflectanceBox(dc, client, in);
  if (saved == 0) return;
  const core::MultiAngleDataSetRecord& set = *in.set;
  PlotPen pen(dc, {client, 561, 532, 0.5f, 0.5f});
  const double s = scale > 0 ? scale : 0.1;
  DrawReflectanceBoxLabels(dc, pen);
  // The floor's grid lies in the zero plane; the walls keep theirs.
  pen.Select(gfx::RGB(40, 40, 130));
  for (double v = 0; v < 300; v += 10) {
    pen.Line(v, 0, 150, v, 300, 150);
    pen.Line(0, v, 150, 300, v, 150);
    pen.Line(0, v, 0, 0, v, 300);
    pen.Line(0, 0, v, 0, 300, v);
    pen.Line(v, 0, 0, v, 0, 300);
    pen.Line(0, 0, v, 300, 0, v);
  }
  pen.Select(gfx::RGB(170, 170, 170));
  // The first chain outlines the zero plane at z = 150, the other two the walls at x = 0 and y =
  // 0. Each repeats its first point at the end to close the outline.
  const double zero[5][3] = {{0, 0, 150}, {0, 300, 150}, {300, 300, 150}, {300, 0, 150}, {0, 0, 150}};
  const double wall_x[5][3] = {{0, 0, 0}, {0, 0, 300}, {0, 300, 300}, {0, 300, 0}, {0, 0, 0}};
  const double wall_y[5][3] = {{0, 0, 0}, {0, 0, 300}, {300, 0, 300}, {300, 0, 0}, {0, 0, 0}};
  pen.Chain(zero, 5), pen.Chain(wall_x, 5), pen.Chain(wall_y, 5);
  const gfx::Color divider = gfx::RGB(110, 110, 110);
  pen.Select(divider);
  for (int g = 1; g < 4; ++g) {
    const double x = AngleX(kReflectanceAngles[g]);
    pen.Line(x, 0, 0, x, 300, 0);
    pen.Line(x, 0, 150, x, 300, 150);
    pen.Line(x, 0, 0, x, 0, 300);
  }
  const double far_edges[3][3] = {{300, 0, 0}, {300, 300, 0}, {0, 300, 0}};
  const double nm600[3][3] = {{0, 100, 300}, {0, 100, 0}, {300, 100, 0}};
  const double nm500[3][3] = {{0, 200, 300}, {0, 200, 0}, {300, 200, 0}};
  pen.Chain(far_edges, 3), pen.Chain(nm600, 3), pen.Chain(nm500, 3);
  const int r = set.RecordCount > 0 ? std::clamp(in.current, 0, set.RecordCount - 1) : -1;
  if (r >= 0) {
    // A set with fewer than five geometries has no difference at the missing angles: a line
    // on the zero plane there would read as an exact match.
    const int count = std::min(set.GeometryCount, 5);
    // The surface stops at the last band of the set: a band past it has no difference, and a
    // line out to it would lie on the zero plane as an exact match.
    const int bands = std::clamp(in.wavelength_bands, 0, 31);
    // A difference of plus or minus s percent reaches the top or bottom of the box. With s = 10 a
    // difference of 0.05 gives 75 + 150 = 225. The values are widened to double before they are
    // subtracted.
    auto z_of = [&](int g, int b) {
      return (static_cast<double>(set.SmpSpectraTable[r][g][b]) - set.StdSpectraTable[r][g][b]) * 15000 / s + 150;
    };
    const gfx::Color surface = gfx::RGB(255, 255, 0);
    pen.Select(surface);
    for (int b = 0; b < bands; ++b)
      for (int g = 0; g + 1 < count; ++g) {
        const double x0 = AngleX(kReflectanceAngles[g]), x1 = AngleX(kReflectanceAngles[g + 1]), y = (30 - b) * 10.0;
        pen.Line(x0, y, z_of(g, b), x1, y, z_of(g + 1, b));
        // On the first band alone, a line from the zero plane to the surface marks the angle at
        // x1. The pen has to go back to the surface's colour, or the following lines would be
        // drawn grey.
        if (b == 0) {
          pen.Select(divider);
          pen.Line(x1, 300, 150, x1, 300, z_of(g + 1, 0));
          pen.Select(surface);
        }
      }
    for (int b = 0; b + 1 < bands; ++b)
      for (int g = 0; g < count; ++g) {
        const double x = AngleX(kReflectanceAngles[g]);
        pen.Line(x, (30 - b) * 10.0, z_of(g, b), x, (29 - b) * 10.0, z_of(g, b + 1));
      }
  }
  DrawDensityLists(dc, pen, in, s);
  dc.RestoreDC(saved);
}

namespace {

// The contour map's ramp over 0..70: black, blue, cyan, green, yellow, red, magenta, white.
gfx::Color ContourColour(double c) {
  // Each step of ten moves a single channel, so neighbouring ranges meet in the same colour. At c
  // = 15 the result is (0, 127, 255), halfway from blue to cyan. The clamp also turns a negative c
  // into black.
  auto ch = [](double v) { return std::clamp(static_cast<int>(v), 0, 255); };
  if (c < 10) return gfx::RGB(0, 0, ch(25.5 * c));
  if (c < 20) return gfx::RGB(0, ch(25.5 * (c - 10)), 255);
  if (c < 30) return gfx::RGB(0, 255, ch(25.5 * (30 - c)));
  if (c < 40) return gfx::RGB(ch(25.5 * (c - 30)), 255, 0);
  if (c < 50) return gfx::RGB(255, ch(25.5 * (50 - c)), 0);
  if (c < 60) return gfx::RGB(255, 0, ch(25.5 * (c - 50)));
  if (c < 70) return gfx::RGB(255, ch(25.5 * (c - 60)), 255);
  return gfx::RGB(255, 255, 255);
}

// The difference map's colour: blue at no difference, to black at -50 and white at +50.
gfx::Color ContourDifferenceColour(double c) {
  // Tested first because a NaN fails the comparison below and would then reach a conversion to
  // int, which has no defined result.
  if (std::isnan(c)) return kBlack;
  // At -25 the blue is 127 and at +25 the colour is (127, 127, 255); beyond 50 either way the end
  // colours hold.
  if (c < 0) return gfx::RGB(0, 0, static_cast<int>(std::max(0.0, (c + 50) * 255 / 50)));
  const int v = static_cast<int>(std::min(255.0, 255 * c / 50));
  return gfx::RGB(v, v, 255);
}

}  // namespace

// Draws two maps of the current record, the sample's reflectance above and its difference from the
// standard below, with wavelength across and angle down. Without `erase` the old picture stays and
// is painted over.
void PaintMultiAngleContour(gfx::Canvas& dc, const gfx::Rect& client, const MultiAngleGraphInput& in, int band_count,
                            bool erase) {
  const int W = client.Width(), H = client.Height();
  if (erase) dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0 || !in.set) return;
  const core::MultiAngleDataSetRecord& set = *in.set;
  const int r = set.RecordCount > 0 ? std::clamp(in.current, 0, set.RecordCount - 1) : -1;
  const int bands = std::clamp(band_count, 0, 31);
  // `upper` is the sample's largest reflectance in percent, and `lower` half the larger of the two
  // sides' maxima. The first map thus shows its peak as 50 on the ramp, which is red. With a
  // maximum of 80 percent, a difference of 20 points comes to 100 / 40 * 20 = 50, which is white.
  double upper = 0, lower = 0;
  if (r >= 0)
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < bands; ++b) {
        const double t = set.StdSpectraTable[r][g][b], p = set.SmpSpectraTable[r][g][b];
        upper = std::max(upper, 100 * p);
        lower = std::max({lower, 50 * t, 50 * p});
      }
  // An all-zero record would otherwise divide by zero in the colour formulas below.
  if (upper == 0) upper = 1;
  lower = std::max(lower, 1.0);
  // The degree rows between two measured angles: first row, span and slots.
  struct Bracket {
    int offset, span, from;
  };
  // Rows are degrees above 15, so the measured angles lie at 0, 10, 30, 60 and 95. Row 40, for
  // example, is 55 degrees and falls in the third bracket, a third of the way from slot 2 to slot
  // 3.
  constexpr Bracket kBrackets[4] = {{0, 10, 0}, {10, 20, 1}, {30, 30, 2}, {60, 35, 3}};
  auto bracket_of = [&](int l) { return kBrackets[l < 10 ? 0 : l < 30 ? 1 : l < 60 ? 2 : 3]; };
  const int saved = dc.SaveDC();
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(600, 1020);
  // The height is positive here, so y runs downwards in this view, unlike in the strips and trend
  // graphs.
  dc.SetViewportExt(W, H);
  dc.SelectFont(GothicFont(15));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  const gfx::Pen grey{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};
  for (int graph = 0; graph < 2; ++graph) {
    dc.SetViewportOrg(client.left + W * 150 / 600, client.top + H * (graph == 0 ? 30 : 525) / 1020);
    dc.SetTextColor(gfx::RGB(120, 120, 150));
    if (graph == 0) {
      const char* const kNm[4] = {"400nm", "500nm", "600nm", "700nm"};
      for (int k = 0; k < 4; ++k) dc.TextOut(100 * k - 10, -20, kNm[k]);
    }
    const char* const kDegrees[5] = {" 15", " 25", " 45", " 75", "110"};
    const int kDegreeY[5] = {5, 55, 155, 305, 480};
    for (int k = 0; k < 5; ++k) dc.TextOut(-20, kDegreeY[k], kDegrees[k]);
    if (r >= 0) {
      auto spectrum = [&](int g, int b) {
        const double p = set.SmpSpectraTable[r][g][b];
        return graph == 0 ? p : p - set.StdSpectraTable[r][g][b];
      };
      for (int k = 0; k < 30; ++k)
        for (int l = 0; l < 95; ++l) {
          const Bracket br = bracket_of(l);
          // Interpolates between the two measured angles of row l's bracket. At t = l + 1 the end
          // of the bracket may be reached: for l = 9 that is t = 10, which gives exactly the value
          // at slot 1, so the brackets join without a step.
          auto value = [&](int b, int t) {
            const double from = spectrum(br.from, b), to = spectrum(br.from + 1, b);
            return 100 * (from + (to - from) / br.span * (t - br.offset));
          };
          const double A = value(k, l), B = value(k + 1, l), C = value(k, l + 1), D = value(k + 1, l + 1);
          // Each cell of one band by one degree is blended between its four corners in five steps
          // each way. A step is 2 units wide and 1 high, so 30 by 95 cells fill the map's 300 by
          // 475 units.
          for (int i = 0; i < 5; ++i) {
            const double top = A + (B - A) / 5 * i, bottom = C + (D - C) / 5 * i;
            for (int j = 0; j < 5; ++j) {
              const double v = top + (bottom - top) / 5 * j;
              // Below zero (a negative reflectance) the ramp has no colour: black.
              const gfx::Color colour = graph == 0 ? (v < 0 ? kBlack : ContourColour(50 / upper * v))
                                                   : ContourDifferenceColour(100 / lower * v);
              const int x = 10 * k + 2 * i, y = 5 * l + j;
              dc.FillSolidRect(gfx::Rect{x, y, x + 2, y + 1}, colour);
            }
          }
        }
    }
    // The key beside each map, with the high end at the top. The second one runs from 100 down to
    // 0, which stands for +50 to -50 in the difference map, so its plain blue lies in the middle.
    for (int row = 0; row < 475; ++row) {
      gfx::Color colour;
      if (graph == 0) {
        colour = ContourColour((475 - row) * 70.0 / 475);
      } else {
        const double K = (475 - row) * 100.0 / 475;
        colour = K < 50    ? gfx::RGB(0, 0, static_cast<int>(255 * K / 50))
                 : K < 100 ? gfx::RGB(static_cast<int>((K - 50) * 255 / 50), static_cast<int>((K - 50) * 255 / 50), 255)
                           : gfx::RGB(255, 255, 255);
      }
      dc.FillSolidRect(gfx::Rect{350, row, 380, row + 1}, colour);
    }
    dc.SelectPen(grey);
    const gfx::Point map[5] = {{0, 0}, {300, 0}, {300, 475}, {0, 475}, {0, 0}};
    const gfx::Point bar[5] = {{350, 0}, {380, 0}, {380, 475}, {350, 475}, {350, 0}};
    dc.Polyline(map);
    dc.Polyline(bar);
    // Upright lines at every fifth band; the level ones at 50, 150 and 300 are the measured angles
    // of 25, 45 and 75 degrees at five units per degree.
    for (int x = 50; x <= 250; x += 50) dc.MoveTo(x, 0), dc.LineTo(x, 475);
    for (int y : {50, 150, 300}) dc.MoveTo(0, y), dc.LineTo(300, y);
  }
  dc.RestoreDC(saved);
}

void PaintMultiAngleColourValues(gfx::Canvas& dc, const gfx::Rect& client, const MultiAngleGraphInput& in) {
  dc.FillSolidRect(client, kBlack);
  if (!in.set || in.set->RecordCount <= 0) return;
  const core::MultiAngleDataSetRecord& set = *in.set;
  const int r = std::clamp(in.current, 0, set.RecordCount - 1);
  // Stands in when there is no tolerance, so the rows are printed with limits of 0 and the code
  // below needs no test for null.
  const core::ToleranceRecord none{};
  const core::ToleranceRecord& t = in.tolerance ? *in.tolerance : none;
  const int count = std::clamp(set.GeometryCount, 0, 10);
  const int saved = dc.SaveDC();
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  const VerdictColours colours;
  const gfx::Pen grey{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};
  const int angles[5] = {15, 25, 45, 75, 110};
  ColumnVerdict total;
  // Kept outside the loop because the total at the end is placed from the last column's position.
  int x0 = client.left + 10;
  for (int g = 0; g < count; ++g) {
    x0 = client.left + 128 * g + 10;
    const int y0 = client.top;
    dc.SelectPen(grey);
    const gfx::Point box[5] = {{x0, y0 + 30}, {x0 + 124, y0 + 30}, {x0 + 124, y0 + 630}, {x0, y0 + 630}, {x0, y0 + 30}};
    dc.Polyline(box);
    dc.SelectFont(GothicFont(12));
    dc.SetTextColor(kGreen);
    dc.TextOut(x0 + 10, y0 + 15, Format("   %3d Degree", g < 5 ? angles[g] : 0));
    const float* ts = set.StdLabTable[r][g];
    const float* ss = set.SmpLabTable[r][g];
    // The limits apply to magnitudes, so the signs are dropped here; the signed differences are
    // printed further down.
    const double dl = std::fabs(static_cast<double>(ss[0]) - ts[0]), da = std::fabs(static_cast<double>(ss[1]) - ts[1]),
                 db = std::fabs(static_cast<double>(ss[2]) - ts[2]),
                 dc_ = std::fabs(static_cast<double>(ss[3]) - ts[3]);
    // The hue difference is what remains of the total after lightness and chroma. With dl = 1, da
    // = 3, db = 4 and dc_ = 3 the square of de is 26, and dh is the root of 26 - 1 - 9, which is
    // 4.
    const double de = std::sqrt(dl * dl + da * da + db * db);
    // Near-equal hues can leave the radicand a rounding below zero: no hue difference.
    const double dh = std::sqrt(std::max(0.0, de * de - dl * dl - dc_ * dc_));
    const double dab = std::sqrt(da * da + db * db);
    std::vector<VerdictRow> rows;
    // Adds a row that is judged against the limit it prints; `plain` adds one that counts for
    // neither pass nor fail. The line number sets the height of the row, and the skipped numbers
    // leave blank lines between groups.
    auto tested = [&](int line, const char* format, double value, float limit, RowTest test = RowTest::kMagnitude) {
      rows.push_back({line, Format(format, value, static_cast<double>(limit)), JudgeRow(value, limit, test)});
    };
    auto plain = [&](int line, std::string text) { rows.push_back({line, std::move(text), RowVerdict::kNeutral}); };
    tested(0, "DEab :%6.2f %6.2f", set.DeltaEabTable[r][g], t.DeltaEab[g]);
    tested(1, "DEcmc:%6.2f %6.2f", set.DeltaECmcTable[r][g], t.DeltaECmc[g]);
    tested(2, "DE94 :%6.2f %6.2f", set.DeltaE94Table[r][g], t.DeltaE94[g]);
    tested(4, "DL*  :%6.2f %6.2f", dl, t.DeltaL[g]);
    tested(5, "Da*  :%6.2f %6.2f", da, t.DeltaA[g]);
    tested(6, "Db*  :%6.2f %6.2f", db, t.DeltaB[g]);
    tested(7, "DC*  :%6.2f %6.2f", dc_, t.DeltaC[g]);
    tested(8, "DH*  :%6.2f %6.2f", dh, t.DeltaH[g]);
    tested(9, "Dab* :%6.2f %6.2f", dab, t.DeltaAbRadius[g]);
    tested(11, "ODR  :%6.2f %6.2f", set.ODRTable[r][g], t.Odr[g], RowTest::kOdr);
    // The density difference keeps its sign, as the record list judges it.
    tested(12, "DOD  :%6.2f %6.2f", set.DODTable[r][g], t.Dod[g], RowTest::kAtMost);
    const float* tx = set.StdXYZTable[r][g];
    const float* sx = set.SmpXYZTable[r][g];
    const char* const kXyz[5] = {"X    :%6.2f %6.2f ", "Y    :%6.2f %6.2f ", "Z    :%6.2f %6.2f ", "x    :%6.4f %6.4f ",
                                 "y    :%6.4f %6.4f "};
    for (int k = 0; k < 5; ++k) plain(14 + k, Format(kXyz[k], tx[k], sx[k]));
    const char* const kLab[5] = {"L*   :%6.2f %6.2f ", "a*   :%6.2f %6.2f ", "b*   :%6.2f %6.2f ", "c*   :%6.2f %6.2f ",
                                 "h*   :%6.2f %6.2f "};
    for (int k = 0; k < 5; ++k) plain(20 + k, Format(kLab[k], ts[k], ss[k]));
    const char* const kPrimed[5] = {"DL*' :%6.2f %6.2f", "Da*' :%6.2f %6.2f", "Db*' :%6.2f %6.2f", "DC*' :%6.2f %6.2f",
                                    "DH*' :%6.2f %6.2f"};
    const float primed_limits[5] = {t.DeltaL[g], t.DeltaA[g], t.DeltaB[g], t.DeltaC[g], t.DeltaH[g]};
    // These differences keep their signs and print the limits for comparison, but they are neutral
    // rows and do not affect the column's verdict.
    for (int k = 0; k < 5; ++k) plain(26 + k, Format(kPrimed[k], ss[k] - ts[k], primed_limits[k]));
    const char* const kRgb[3] = {"R    :%6d %6d", "G    :%6d %6d", "B    :%6d %6d"};
    for (int k = 0; k < 3; ++k)
      plain(32 + k,
            Format(kRgb[k], static_cast<int>(set.StdRGBTable[r][g][k]), static_cast<int>(set.SmpRGBTable[r][g][k])));
    const ColumnVerdict column = DrawVerdictRows(dc, rows, x0 + 4, y0 + 45, 15, colours);
    // An empty word means that no row was judged, and then nothing is written under the column.
    if (*VerdictWord(column)) {
      dc.SelectFont(GothicFont(24));
      dc.SetTextColor(column.fail ? colours.fail : colours.pass);
      dc.TextOut(x0 + 30, y0 + 600, VerdictWord(column));
    }
    // Pass and fail are gathered separately over the columns. The total takes the fail colour as
    // soon as one column has failed, however many others passed.
    total.pass = total.pass || column.pass;
    total.fail = total.fail || column.fail;
  }
  if (*VerdictWord(total)) {
    dc.SelectFont(GothicFont(40));
    dc.SetTextColor(total.fail ? colours.fail : colours.pass);
    dc.TextOut(TotalVerdictX(client.left, x0), client.top + 660, std::string("TOTAL:") + VerdictWord(total));
  }
  dc.RestoreDC(saved);
}

// Shows the page's records side by side as colour strips: above, the standard and the sample next
// to each other, and below, the sample over the full width.
void PaintMultiAngleColourImage(gfx::Canvas& dc, const gfx::Rect& client, const MultiAngleGraphInput& in,
                                const MultiAnglePage& page, bool erase) {
  const int W = client.Width(), H = client.Height();
  if (erase) dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0 || !in.set) return;
  const core::MultiAngleDataSetRecord& set = *in.set;
  const DeviceFrame frame(dc);
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(12));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(1100, 1260);
  frame.SetViewportExt(dc, W, -H);
  frame.SetViewportOrg(dc, client.left, client.top + H);
  const int first_slot = FifteenDegreeSlot();
  const gfx::Pen tick{gfx::PS_SOLID, 1, gfx::RGB(100, 100, 100)}, half{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 50)};
  for (int i = 0; i < page.size; ++i) {
    const int r = page.top + i;
    if (r < 0 || r >= set.RecordCount) break;
    // Each record takes 100 units after a margin of 50, so ten records end at 1050 and leave the
    // same margin in the 1100-unit window.
    const int x0 = 100 * i + 50;
    // Six blends of 80 rows from 680 end at 1160, just under the marks at 1165; the lower strip
    // from 100 ends at 580, under those at 585.
    BlendStrip(dc, set.StdSpectraTable[r], first_slot, in.instrument_bands, x0, x0 + 50, 680, 80);
    BlendStrip(dc, set.SmpSpectraTable[r], first_slot, in.instrument_bands, x0 + 50, x0 + 100, 680, 80);
    BlendStrip(dc, set.SmpSpectraTable[r], first_slot, in.instrument_bands, x0, x0 + 100, 100, 80);
    std::vector<gfx::Point> ticks;
    for (int x : {x0, x0 + 100}) {
      // Adjacent records share a mark, so the left one is added for the first record alone.
      if (x == x0 && i != 0) continue;
      for (const auto& [y0, y1] : {std::pair{585, 675}, std::pair{45, 95}, std::pair{1165, 1215}}) {
        ticks.push_back({x, y0});
        ticks.push_back({x, y1});
      }
    }
    dc.SelectPen(tick);
    dc.PolySegments(ticks);
    // Points are taken in pairs, so these eight make four short marks at the line where standard
    // and sample meet.
    const gfx::Point halves[8] = {{x0 + 50, 585}, {x0 + 50, 605}, {x0 + 50, 655},  {x0 + 50, 675},
                                  {x0 + 50, 75},  {x0 + 50, 95},  {x0 + 50, 1165}, {x0 + 50, 1185}};
    dc.SelectPen(half);
    dc.PolySegments(halves);
    dc.FillSolidRect(gfx::Rect{x0 + 10, 615, x0 + 90, 645}, r == in.current ? gfx::RGB(255, 255, 0) : kBlack);
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
