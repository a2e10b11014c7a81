/*
 * Paints standard and compared rows of a trend data set side by side, one page column at a time,
 * for five illuminants and two observers. PaintTrendMetamerism clears the area, works out how many
 * columns fit and hands them to one of two painters: colour patches for mode 9, traces or numbers
 * for modes 11 and 12. Both painters ask TrendPositionRows which rows a column compares and move
 * the canvas origin to a new block per column and observer. The second painter first collects the
 * differences of the whole page, because its traces share one scale. Canvas state changed on the
 * way is put back by the SaveDC and RestoreDC pair in PaintTrendMetamerism.
 */
#include "gui/colordiff/trend_metamerism_views.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/trend_data.h"
#include "gui/common/script_font.h"
#include "gui/graphs/flake_painters.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

const gfx::Color kBlack = gfx::RGB(0, 0, 0), kHeading = gfx::RGB(0x1E, 0xFF, 0x1E), kFrame = gfx::RGB(0x6E, 0x6E, 0x6E);
// Both label sets are padded to three characters and follow the illuminant index 0 to 4 of the
// tables, so their order must match the data.
const char* const kLabels[5] = {"  A", "  C", "D65", " F6", "F10"};     // modes H and J
const char* const kGraphLabels[5] = {"A ", "C ", "D65", "F6 ", "F10"};  // mode I
const char* const kObserverNames[2] = {"View: 2 Deg.", "View: 10 Deg."};

// Entries 0 to 3 of the returned row are read here as L*, a*, b* and C*, entries 5 to 7 as X, Y
// and Z. An observer other than 0 selects the 10 degree table, and no index is checked.
const float* Values(const core::TrendDataSetRecord& t, int row, int observer, int illuminant) {
  return observer == 0 ? t.IlluminantTable2[row][illuminant] : t.IlluminantTable10[row][illuminant];
}

// Each block's mapping: one logical unit a pixel, y upwards from the block origin (pixels from
// the area's top-left corner).
void BlockMapping(gfx::Canvas& dc, const DeviceFrame& frame, const gfx::Rect& client, int x, int y) {
  // The window and viewport extents have the same size, so a unit stays one pixel; only the
  // negative height turns y upwards. Both sizes must be nonzero, which PaintTrendMetamerism checks
  // before it calls a painter.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(client.Width(), client.Height());
  frame.SetViewportExt(dc, client.Width(), -client.Height());
  frame.SetViewportOrg(dc, client.left + x, client.top + y);
}

void Text(gfx::Canvas& dc, int x, int y, gfx::Color colour, const std::string& text) {
  dc.SetBkColor(kBlack);  // the patches' fills take the background colour
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

// "No.", and the geometry's incidence and detection angles where `geometry` is one.
void ColumnHeading(gfx::Canvas& dc, int c, int geometry, int y_number) {
  // Columns count from 0 but are shown from 1. A geometry outside the settings' slots ends the
  // heading after the number, which keeps the angle arrays from being read out of range.
  Text(dc, 10, y_number, kHeading, Format("No.%d:", c + 1));
  if (geometry < 0 || static_cast<std::size_t>(geometry) >= core::kGeometrySlots) return;
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  Text(dc, 10, y_number - 12, kHeading,
       Format("IN : %6.1f %6.1f", wg.IncidenceTheta[geometry], wg.IncidencePhi[geometry]));
  Text(dc, 10, y_number - 24, kHeading,
       Format("OUT: %6.1f %6.1f", wg.DetectionTheta[geometry], wg.DetectionPhi[geometry]));
}

void Segment(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  const gfx::Point p[2] = {{x0, y0}, {x1, y1}};
  dc.PolySegments(p);
}

void PaintColourImage(gfx::Canvas& dc, const DeviceFrame& frame, const gfx::Rect& client,
                      const core::TrendDataSetRecord& t, int column_top, int columns) {
  // The 50 pixels are the top margin; the rest is halved between the observers. A client 646 high
  // gives B = 298, with block origins 348 and 646 pixels down and y rising from each.
  const int B = std::max(0, (client.Height() - 50) / 2);
  const int G = std::max(0, static_cast<int>(t.GeometryCount));
  // A strip shows at most ten angles, and a data set without geometries gives empty strips.
  const int images = std::min(G, 10);
  const std::vector<core::Spectrum31> no_spectra(static_cast<std::size_t>(images));
  std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(images));
  for (int i = 0; i < columns; ++i) {
    const int c = column_top + i;
    const TrendRows r = TrendPositionRows(t, c);
    // A skipped column leaves its place empty, since the block position comes from i and not from
    // a count of drawn columns.
    if (!r.valid) continue;
    // The images sweep over the angles of the two sets the column compares.
    const int standard_base = r.standard - r.geometry, compare_base = r.sample - r.geometry;
    for (int o = 0; o < 2; ++o) {
      BlockMapping(dc, frame, client, 50 + 180 * i, 50 + (o + 1) * B);
      if (o == 0) {
        Text(dc, 10, B + 38, kHeading, Format("No.%d:", c + 1));
        if (t.AxisMode == 0) ColumnHeading(dc, c, r.geometry, B + 38);
      }
      Text(dc, 10, B + 2, gfx::RGB(0xC8, 0xC8, 0x1E), kObserverNames[o]);
      for (int k = 0; k < 5; ++k) {
        // The five patches stack downwards from A to F10. Both edges use the same fifths of B -
        // 25, and the offsets 14 and 6 leave a gap of 8 units. With B = 298, patch A spans 232 to
        // 279 and patch C ends at 224.
        const int y0 = static_cast<int>(static_cast<float>(B - 25) * (1.0f - static_cast<float>(k + 1) / 5.0f)) + 14;
        const int y1 = static_cast<int>(static_cast<float>(B - 25) * (1.0f - static_cast<float>(k) / 5.0f)) + 6;
        for (int side = 0; side < 2; ++side) {
          const int base = side == 0 ? standard_base : compare_base;
          for (int j = 0; j < images; ++j) {
            // The clamp repeats the first or last table row where the sweep would leave the table.
            const int e = std::clamp(base + j, 0, core::kTrendRows - 1);
            const float* v = Values(t, e, o, k);
            xyz[static_cast<std::size_t>(j)] = {v[5], v[6], v[7]};
          }
          graphs::FlakeImageLayout layout;
          // The strips fill x 0 to 80, standard on the left, and the flat colours 85 to 165 in the
          // same order, so a block fits the 180 pixel column pitch.
          layout.x_left = 40 * side;
          layout.x_right = 40 * side + 40;
          layout.y0 = y0;
          layout.y1 = y1;
          layout.band_count = 500;
          graphs::PaintFlakeBands(dc, layout, no_spectra, xyz, 1, 0);
          const float* v = Values(t, side == 0 ? r.standard : r.sample, o, k);
          int rgb[3] = {0, 0, 0};
          core::XYZToDisplayRGB({v[5], v[6], v[7]}, rgb);
          dc.FillSolidRect(gfx::Rect{85 + 40 * side, y0, 125 + 40 * side, y1},
                           gfx::RGB(rgb[0] & 255, rgb[1] & 255, rgb[2] & 255));
        }
        if (i == 0) {
          Text(dc, -30, y0 + (y1 - y0) / 2 + 12, gfx::RGB(0xC8, 0xC8, 0xC8), kLabels[k]);
        }
      }
    }
  }
}

// The pen order is dl, da, db, dc, dh, de. The values array of the traces and the names of the
// legend are indexed by the same m, so all three must change together.
const gfx::Color kTracePens[6] = {gfx::RGB(255, 255, 255), gfx::RGB(255, 0, 0),   gfx::RGB(255, 255, 0),
                                  gfx::RGB(0, 255, 255),   gfx::RGB(255, 0, 255), gfx::RGB(0, 255, 0)};

void PaintGraphOrValues(gfx::Canvas& dc, const DeviceFrame& frame, const gfx::Rect& client, int mode,
                        const core::TrendDataSetRecord& t, int column_top, int columns) {
  // Ten entries per column, five for each observer: column 2, observer 1, F6 is entry 2 * 10 + 5 +
  // 3 = 28. Invalid columns keep their zeros and are skipped again when drawing.
  std::vector<IlluminantDifference> d(static_cast<std::size_t>(columns) * 10);
  std::vector<TrendRows> rows(static_cast<std::size_t>(columns));
  double largest = 0;
  for (int i = 0; i < columns; ++i) {
    rows[static_cast<std::size_t>(i)] = TrendPositionRows(t, column_top + i);
    const TrendRows& r = rows[static_cast<std::size_t>(i)];
    if (!r.valid) continue;
    for (int o = 0; o < 2; ++o)
      for (int k = 0; k < 5; ++k) {
        IlluminantDifference& v = d[static_cast<std::size_t>(i * 10 + o * 5 + k)];
        v = TrendIlluminantDifference(t, r.standard, r.sample, o, k);
        // One maximum over both observers and the whole page keeps the columns comparable. dl, da
        // and db can't exceed de in size, so the largest de bounds their traces too.
        largest = std::max(largest, v.de);
      }
  }
  // A page without any difference draws its traces at zero.
  const double M = largest > 0 ? largest : 1.0;
  for (int i = 0; i < columns; ++i) {
    const TrendRows& r = rows[static_cast<std::size_t>(i)];
    if (!r.valid) continue;
    const int c = column_top + i;
    for (int o = 0; o < 2; ++o) {
      BlockMapping(dc, frame, client, 10 + 128 * i, 385 + 350 * o);
      if (o == 0) ColumnHeading(dc, c, r.geometry, 368);
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kFrame});
      if (mode == 11) {
        for (int k = 0; k < 5; ++k) Text(dc, 10, 295 - 75 * k, gfx::RGB(0x32, 0xC8, 0x32), kGraphLabels[k]);
        Text(dc, 10, 320, gfx::RGB(0x32, 0xC8, 0x32), kObserverNames[o]);
        dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kFrame});
        // The points are read in pairs: four sides, the vertical centre line at x = 60 and three
        // horizontals at the heights of C, D65 and F6.
        const gfx::Point frame_lines[] = {{0, 0},   {120, 0},   {120, 0}, {120, 300}, {120, 300}, {0, 300},
                                          {0, 300}, {0, 0},     {60, 0},  {60, 300},  {0, 225},   {120, 225},
                                          {0, 150}, {120, 150}, {0, 75},  {120, 75}};
        dc.PolySegments(frame_lines);
        for (int m = 0; m < 6; ++m) {
          gfx::Point trace[5];
          for (int k = 0; k < 5; ++k) {
            const IlluminantDifference& v = d[static_cast<std::size_t>(i * 10 + o * 5 + k)];
            const double values[6] = {v.dl, v.da, v.db, v.dc, v.dh, v.de};
            // The signed differences start from the centre line, while de has no sign and uses the
            // full width from the left edge. With M = 2, da = -1 lands at x = 30 and de = 1 at x =
            // 60.
            const int x = m < 5 ? static_cast<int>(values[m] / M * 60 + 60) : static_cast<int>(values[m] / M * 120);
            trace[k] = {x, 300 - 75 * k};
          }
          dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kTracePens[m]});
          dc.Polyline(trace);
        }
      } else {
        Text(dc, 10, 303, gfx::RGB(0x1E, 0x96, 0x1E), kObserverNames[o]);
        dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kFrame});
        const gfx::Point box[5] = {{0, -15}, {118, -15}, {118, 285}, {0, 285}, {0, -15}};
        dc.Polyline(box);
        const char* const heads[4] = {"L*:", "a*:", "b*:", "DE*:"};
        const gfx::Color colours[4] = {gfx::RGB(0xC8, 0xC8, 0xC8), gfx::RGB(0xC8, 0x32, 0x32),
                                       gfx::RGB(0xC8, 0xC8, 0x32), gfx::RGB(0x32, 0xC8, 0x32)};
        for (int q = 0; q < 4; ++q) {
          // Each quantity takes six lines of 12 units, a heading and five illuminants. The last
          // one, q = 3 and k = 4, stands at 280 - 12 * 23 = 4, still inside the box.
          Text(dc, 10, 280 - 12 * (6 * q), colours[q], heads[q]);
          for (int k = 0; k < 5; ++k) {
            const IlluminantDifference& v = d[static_cast<std::size_t>(i * 10 + o * 5 + k)];
            const float* s = Values(t, r.standard, o, k);
            const double diffs[3] = {v.dl, v.da, v.db};
            // The first three groups show the standard's value and then the difference. DE* has no
            // value of its own for one row, so it prints one number, and diffs is not read past
            // its third entry.
            const std::string line =
                q < 3 ? Format("%3s:%6.2f %6.2f", kLabels[k], s[q], diffs[q]) : Format("%3s:%6.2f", kLabels[k], v.de);
            Text(dc, 10, 280 - 12 * (6 * q + 1 + k), colours[q], line);
          }
        }
      }
    }
  }
  if (mode == 11) {
    // The legend is drawn once per page, 50 pixels below the origin of the lower blocks.
    BlockMapping(dc, frame, client, 10, 785);
    const char* const names[6] = {"DL*", "Da*", "Db*", "DC*", "DH*", "DE*"};
    for (int m = 0; m < 6; ++m) {
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kTracePens[m]});
      Segment(dc, 100 * m, 0, 100 * m + 50, 0);
      Text(dc, 100 * m + 60, 5, gfx::RGB(0x96, 0xC8, 0x96), names[m]);
    }
  }
}

}  // namespace

// Subtracts the standard from the sample, so a positive dl means the sample is lighter. dh is what
// remains of de after lightness and chroma and carries no sign: dl = 1, da = 2, db = 2 give de =
// 3, and with dc = 2 dh is sqrt(9 - 1 - 4) = 2.
IlluminantDifference TrendIlluminantDifference(const core::TrendDataSetRecord& t, int standard, int sample,
                                               int observer, int illuminant) {
  const float* s = Values(t, standard, observer, illuminant);
  const float* m = Values(t, sample, observer, illuminant);
  IlluminantDifference d;
  d.dl = double{m[0]} - s[0];
  d.da = double{m[1]} - s[1];
  d.db = double{m[2]} - s[2];
  d.dc = double{m[3]} - s[3];
  d.de = std::sqrt(d.dl * d.dl + d.da * d.da + d.db * d.db);
  // Rounding of the stored values can leave the square a hair below 0.
  d.dh = std::sqrt(std::max(0.0, d.de * d.de - d.dl * d.dl - d.dc * d.dc));
  return d;
}

// Mode 9 keeps 50 pixels for the illuminant labels on the left, so 590 pixels hold three columns.
// The other modes need 130 pixels a column, and the blocks' pitch of 128 plus their offset of 10
// stays within that.
int TrendMetamerismColumns(int mode, int width) {
  if (mode == 9) return std::max(0, (width - 50) / 180);
  return std::max(0, width / 130);
}

int PaintTrendMetamerism(gfx::Canvas& dc, const gfx::Rect& client, int mode, const core::TrendDataSetRecord& t,
                         int column_top) {
  const DeviceFrame frame(dc);
  dc.FillSolidRect(client, kBlack);
  if (mode != 9 && mode != 11 && mode != 12) return 0;
  const int columns = TrendMetamerismColumns(mode, client.Width());
  // Leaving here comes before SaveDC, so nothing needs restoring, and it keeps zero extents out of
  // the block mapping.
  if (columns == 0 || client.Height() <= 0) return columns;
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(12));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  if (mode == 9)
    PaintColourImage(dc, frame, client, t, column_top, columns);
  else
    PaintGraphOrValues(dc, frame, client, mode, t, column_top, columns);
  dc.RestoreDC(saved);
  return columns;
}

}  // namespace gui::colordiff
