// The palette's painters: the chip grid and the CIELAB plots of the mixing grid, and the five
// attribute maps of the loaded items.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/palette_state.h"
#include "core/data/state/search_target.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/colourtools/palette_dialog.h"
#include "gui/common/script_font.h"
#include "gui/graphs/flop_gradient.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::colourtools {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// The members start at zero, so in the painters' eleven-entry arrays the steps that are not
// computed stay black. A header-column cell fills entry 0 only and must read only that one.
struct StepColours {
  int chip[5][3] = {};  // the display colour at the five chip geometries
};

// Fractions are cut off, not rounded, and only the low byte is kept: 127.9 gives 127, while 256
// would wrap to 0. The callers pass weighted averages of display colours, so a result lies between
// the colours it was blended from.
gfx::Color Low8(double r, double g, double b) {
  return gfx::RGB(static_cast<int>(r) & 0xFF, static_cast<int>(g) & 0xFF, static_cast<int>(b) & 0xFF);
}

StepColours ChipColours(const core::AngleSpectra& spectra) {
  StepColours c;
  for (int l = 0; l < 5; ++l) {
    // The instrument's offset can push the index past the last geometry, so it is held in 0..9.
    // With an offset of 6 the five chips read 6, 7, 8, 9 and 9: the last two then show the same
    // colour.
    const int g = std::clamp(PaletteChipGeometry(l), 0, 9);
    core::SpectrumToDisplayRGB(spectra[g].data(), c.chip[l]);
  }
  return c;
}

// The cell's label: "%03d:%s" with the 1-based list position, at most 63 characters.
std::string Label(int position, int category, int index) {
  // The name sits in a fixed-size array. strnlen stops at the array's end, so a name that fills it
  // without a terminator is still read within bounds.
  const std::string name(core::ColorantName[category][index],
                         strnlen(core::ColorantName[category][index], sizeof core::ColorantName[category][index]));
  return Format("%03d:%s", position, name.c_str()).substr(0, 63);
}

// Everything but kind 1 counts as flop-control here, kind 0 included, and RowCategory treats pearl
// the same way. Callers therefore test for kind 0 before they ask for a category or build a label.
int ColumnCategory(int kind) { return kind == 1 ? core::kAbsorption : core::kFlopControl; }
int RowCategory(int kind) { return kind == 1 ? core::kMetallic : core::kPearl; }

// x0, dx, y0 and dy are fractions of the window; ext_x and ext_y are the logical units that span
// all of it. A cell's origin is its lower left corner, since logical y runs upwards. At size 0 the
// columns start at 0.30, 0.54 and 0.78 of the width and the header column (j = -1) at 0.06.
struct GridLayout {
  double x0, dx, y0, dy;
  int ext_x, ext_y;
};
// Indexed by size_index in step with kPaletteGridColumns and kPaletteGridRows; a changed count
// there needs new fractions here. A chip is 336 units wide, so at size 4 the twelfth column starts
// at 0.10 + 11 * 0.075 = 0.925 and ends near 0.987, just inside the window.
constexpr GridLayout kChipLayouts[5] = {{0.30, 0.24, 0.55, 0.39, 1780, 650},
                                        {0.25, 0.19, 0.40, 0.29, 2015, 900},
                                        {0.18, 0.14, 0.312, 0.223, 3015, 1200},
                                        {0.13, 0.096, 0.22, 0.15, 3685, 1800},
                                        {0.10, 0.075, 0.15, 0.113, 5415, 2700}};

// The steps of one cell: 0..10, or step 0 only for the header column.
int CellSteps(int j) { return j >= 0 ? 11 : 1; }

// The cell mapping of the chip grid done by hand: a chip is thousands of one-pixel
// rectangles, which go straight into the picture's pixels.
struct DeviceMap {
  // ox and oy are the cell's origin in pixels, sx and sy the pixels per logical unit. Y subtracts
  // because logical y goes up and pixel rows go down. Edges are rounded, not widths, so two
  // rectangles that share a logical edge meet on the same pixel without gap or overlap.
  double ox, oy, sx, sy;
  int X(double lx) const { return static_cast<int>(std::lround(ox + lx * sx)); }
  int Y(double ly) const { return static_cast<int>(std::lround(oy - ly * sy)); }
};

void FillPixels(gfx::Image& image, int x0, int y0, int x1, int y1, gfx::Color c) { image.FillRect(x0, y0, x1, y1, c); }

}  // namespace

// The grid is built in an off-screen picture and copied to the window once at the end. For a cell,
// the mixtures' spectra come from the cache by coat type and step, become five chip colours per
// step, and are blended in two directions: upwards through the geometries and across through the
// mixing steps.
void PaintPaletteChipGrid(platform::ui::Window area, PaletteMixCache& mixes) {
  auto target = area.GetDC();
  if (!target) return;
  const gfx::Rect client = area.GetClientRect();
  const int W = client.Width(), H = client.Height();
  if (W <= 0 || H <= 0) return;
  const core::PaletteModuleState& p = core::PaletteState;
  // The clamped size indexes three five-entry tables below, so a size index beyond the grid's
  // sizes still selects a valid row.
  const int size = std::clamp(p.size_index, 0, 4);
  const GridLayout& lay = kChipLayouts[size];
  const int columns = kPaletteGridColumns[size], rows = kPaletteGridRows[size];
  gfx::Image buffer = gfx::Image::Create(W, H);
  buffer.Fill(gfx::RGB(0, 0, 0));
  // Each label goes into the picture just before its cell's chip, so a chip drawn later lies
  // over a long label's tail.
  auto label = [&](const DeviceMap& map, int x, int y, const std::string& text) {
    // The canvas lives for one label only and is flushed before the chip's rectangles are written
    // straight into the same picture. Text still pending at that point could otherwise land over
    // the chip.
    gfx::Canvas dc(buffer);
    dc.SelectFont(ScriptFont(24));
    dc.SetTextColor(gfx::RGB(0, 255, 255));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(lay.ext_x, lay.ext_y);
    // The negative height turns the y axis upwards. Together with the window extents this gives
    // the same scale and direction as DeviceMap, so label positions and chip positions share one
    // coordinate system.
    dc.SetViewportExt(W, -H);
    dc.SetViewportOrg(static_cast<int>(map.ox), static_cast<int>(map.oy));
    dc.TextOut(x, y, text);
    dc.Flush();
  };
  for (int j = -1; j < columns; ++j)
    for (int k = -1; k < rows; ++k) {
      if (j == -1 && k == -1) continue;
      // The origin is cut to a whole pixel before it is stored, because the label's viewport
      // origin takes integers. With a width of 1010 at size 0 the header column starts at 60.6 and
      // both the text and the chip use 60.
      const DeviceMap map{static_cast<double>(static_cast<int>(W * (j * lay.dx + lay.x0))),
                          static_cast<double>(static_cast<int>(H * (k * lay.dy + lay.y0))),
                          static_cast<double>(W) / lay.ext_x, static_cast<double>(H) / lay.ext_y};
      const PaletteCell cell = PaletteCellAt(j, k);
      // The number shown is the place in the colorant list, not on the screen: with a column
      // offset of 12 the first visible column reads 013.
      if (k == -1 && cell.column_kind != 0)
        label(map, 0, 76, Label(j + p.column_offset + 1, ColumnCategory(cell.column_kind), cell.column_index));
      if (j == -1 && cell.row_kind != 0)
        label(map, -80, 130, Label(k + p.row_offset + 1, RowCategory(cell.row_kind), cell.row_index));
      // A position past the end of its list shows nothing.
      if ((j >= 0 && cell.column_kind == 0) || (k >= 0 && p.coat_index != 1 && cell.row_kind == 0)) continue;
      // Cells of coat type 1 get this far without a row colorant, since the test above exempts
      // them. In the header column only step 0 is fetched and only band[0] is read.
      const int steps = CellSteps(j);
      StepColours colour[11];
      for (int s = 0; s < steps; ++s) colour[s] = ChipColours(mixes.Get(cell, p.coat_index, s));
      // A band is 2 units high and a chip has six segments of B bands. A header-row chip is
      // therefore 6 * 4 * 2 = 48 units high, any other 6 * 20 * 2 = 240.
      const int B = k == -1 ? 4 : 20;
      // Read from the bottom upwards, the segments run through chips 4, 3, 2, 1, 0, 1, 2. Each
      // segment starts with the chip on which the previous one ended, which keeps the gradient
      // continuous.
      static constexpr int kFrom[6] = {4, 3, 2, 1, 0, 1}, kTo[6] = {3, 2, 1, 0, 1, 2};
      // The device columns are the same for every band of the cell: map them once. A band or
      // a column that falls within one device pixel fills nothing, so it is not computed.
      int columns_x[10][12];
      // Step s starts at 28 * s and its sub-columns are 2.8 units wide, cut to whole units: for s
      // = 1 the edges are 28, 30, 33 and so on. Sub-column n = 10 runs from 56 to 58, into the
      // next step's block; that block is drawn later and begins with the same colour.
      for (int s = 1; s <= 10; ++s)
        for (int n = 0; n <= 11; ++n) columns_x[s - 1][n] = map.X(28 * s + static_cast<int>(2.8 * n));
      // Plain blocks of steps 0 and 10 close the chip at both ends, from 0 to 28 and from 308 to
      // 336.
      const int first_x0 = map.X(0), first_x1 = map.X(28), last_x0 = map.X(308), last_x1 = map.X(336);
      const int row_x0 = map.X(230), row_x1 = map.X(324);
      for (int i = 0; i < 6; ++i)
        for (int m = 0; m < B; ++m) {
          const int top = map.Y(2 * (m + i * B) + 2), bottom = map.Y(2 * (m + i * B));
          if (top == bottom) continue;
          double band[11][3];
          // The blend is linear and m stays below B, so a segment stops just short of its end chip
          // and the next one opens with that chip's exact colour. With B = 4 and m = 1 the mix is
          // 3/4 kFrom and 1/4 kTo.
          for (int s = 0; s < steps; ++s)
            for (int ch = 0; ch < 3; ++ch)
              band[s][ch] = (colour[s].chip[kFrom[i]][ch] * static_cast<double>(B - m) +
                             colour[s].chip[kTo[i]][ch] * static_cast<double>(m)) /
                            B;
          auto fill = [&](int x0, int x1, const double* c) {
            FillPixels(buffer, x0, top, x1, bottom, Low8(c[0], c[1], c[2]));
          };
          if (j == -1) {
            fill(row_x0, row_x1, band[0]);
            continue;
          }
          fill(first_x0, first_x1, band[0]);
          for (int s = 1; s <= 10; ++s)
            for (int n = 0; n <= 10; ++n) {
              const int x0 = columns_x[s - 1][n], x1 = columns_x[s - 1][n + 1];
              if (x0 == x1) continue;
              double c[3];
              // At n = 3 the colour is 0.7 of step s - 1 and 0.3 of step s. The steps are equally
              // wide on screen although kMixStepRatios is uneven, so a distance across the chip is
              // not a mixing ratio.
              for (int ch = 0; ch < 3; ++ch) c[ch] = (10 - n) / 10.0 * band[s - 1][ch] + n / 10.0 * band[s][ch];
              fill(x0, x1, c);
            }
          fill(last_x0, last_x1, band[10]);
        }
    }
  target->BitBlt(0, 0, W, H, buffer, 0, 0, gfx::SRCCOPY);
}

namespace {

// The fractions equal those of kChipLayouts, so both views keep their cells in the same places.
// n_top and n_left are the bands per segment of the header strips; at 2 pixels a band and six
// segments, size 0 gives strips 48 and 264 pixels high.
struct PlotLayout {
  double x0, dx, y0, dy;
  int font;
  int n_top, n_left;
};
constexpr PlotLayout kPlotLayouts[5] = {{0.3, 0.24, 0.55, 0.39, 24, 4, 22},
                                        {0.25, 0.19, 0.4, 0.29, 20, 3, 16},
                                        {0.18, 0.14, 0.312, 0.223, 12, 3, 11},
                                        {0.13, 0.096, 0.22, 0.15, 10, 2, 8},
                                        {0.1, 0.075, 0.15, 0.113, 9, 1, 6}};

struct CellMapper {
  gfx::Rect client;
  int range_x, range_y;
  float origin_x, origin_y;
  // The point is turned by the current 3-D view, then placed in the cell's part of the window,
  // then made a pixel. The result is ToPixel's answer, and out may be used only when it is true.
  bool Point(double x, double y, double z, gfx::Point& out) const {
    double u = 0, v = 0;
    graphs::ProjectViewPoint(x, y, z, u, v);
    graphs::MapToPlotRect(client, range_x, range_y, 1, -1, origin_x, origin_y, 1, u, v);
    return graphs::ToPixel(u, v, out);
  }
};

// A line is dropped whole when either end has no pixel; it is not shortened to the part that could
// be shown.
void Line(gfx::Canvas& dc, const CellMapper& m, std::array<double, 3> a, std::array<double, 3> b) {
  gfx::Point p, q;
  if (!m.Point(a[0], a[1], a[2], p) || !m.Point(b[0], b[1], b[2], q)) return;
  dc.MoveTo(p);
  dc.LineTo(q);
}

void Closed(gfx::Canvas& dc, const CellMapper& m, std::initializer_list<std::array<double, 3>> corners) {
  const std::vector<std::array<double, 3>> v(corners);
  // The modulo joins the last corner to the first, so four corners give four edges and the caller
  // does not repeat the first one. An empty list draws nothing.
  for (std::size_t i = 0; i < v.size(); ++i) Line(dc, m, v[i], v[(i + 1) % v.size()]);
}

void Pen(gfx::Canvas& dc, gfx::Color c) { dc.SelectPen({gfx::PS_SOLID, 1, c}); }

}  // namespace

// Inner cells get a 3-D plot of their mixtures, header cells a colour strip with a label. The
// canvas lives in its own block and is flushed there, so the picture is complete before it is
// copied to the window.
void PaintPaletteColourSpacePlots(platform::ui::Window area, PaletteMixCache& mixes) {
  auto target = area.GetDC();
  if (!target) return;
  const gfx::Rect client = area.GetClientRect();
  const int W = client.Width(), H = client.Height();
  if (W <= 0 || H <= 0) return;
  const core::PaletteModuleState& p = core::PaletteState;
  gfx::Image buffer = gfx::Image::Create(W, H);
  {
    gfx::Canvas dc(buffer);
    dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
    dc.IntersectClipRect(client);
    // The view handlers reach this painter in the map modes too, whose sizes run past the grid's.
    if (p.size_index >= 0 && p.size_index <= 4) {
      const PlotLayout& lay = kPlotLayouts[p.size_index];
      const int columns = kPaletteGridColumns[p.size_index], rows = kPaletteGridRows[p.size_index];
      // lab has room for ten geometries, which is why the instrument's count is limited to 10. A
      // count of 0 leaves the plots with their grid and axes but no curves.
      const int G = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
      dc.SelectFont(ScriptFont(lay.font));
      dc.SetBkColor(gfx::RGB(0, 0, 0));
      dc.SetBkMode(gfx::OPAQUE);
      const bool solid = p.coat_index == 1;
      for (int j = -1; j < columns; ++j)
        for (int k = -1; k < rows; ++k) {
          if (j == -1 && k == -1) continue;
          const PaletteCell cell = PaletteCellAt(j, k);
          // A header cell needs only its own colorant, an inner cell both. For coat type 1 the row
          // colorant does not count, so a column colorant alone is enough.
          const bool has_colorants = (j < 0 || cell.column_kind != 0) && (k < 0 || solid || cell.row_kind != 0);
          const int steps = CellSteps(j);
          StepColours colour[11];
          double lab[11][10][3] = {};
          if (has_colorants)
            for (int s = 0; s < steps; ++s) {
              const core::AngleSpectra& spectra = mixes.Get(cell, p.coat_index, s);
              colour[s] = ChipColours(spectra);
              for (int g = 0; g < G; ++g) {
                core::ColourTriple xyz{}, out{};
                core::SpectrumToXYZ(spectra[g], xyz, 99, 99);
                core::XYZToLab(xyz, out, 99, 99);
                for (int i = 0; i < 3; ++i) lab[s][g][i] = out[i];
              }
            }
          if (j >= 0 && k >= 0) {
            if (!has_colorants) continue;
            // The ranges grow with the grid, to 10800 by 7200 for the 3 by 2 layout, while the
            // origin stays a fraction of the whole window. At size 0 the first plot's origin lies
            // at 0.3 + 0.4 * 0.24 = 0.396 across and 0.55 - 0.5 * 0.39 = 0.355 down.
            const CellMapper m{client, 3600 * columns, 3600 * rows, static_cast<float>(lay.x0 + (j + 0.4) * lay.dx),
                               static_cast<float>(lay.y0 + (k - 0.5) * lay.dy)};
            Pen(dc, gfx::RGB(50, 50, 200));
            // The grid covers the floor and two upright planes through the axes. Coordinates are
            // ten times the CIELAB values, so a spacing of 50 stands for 5 units. The outer edges
            // at 1000 and 1500 are left to the lighter outlines.
            for (int t = -950; t <= 950; t += 50) {
              Line(dc, m, {double(t), -1000, 0}, {double(t), 1000, 0});
              Line(dc, m, {-1000, double(t), 0}, {1000, double(t), 0});
              Line(dc, m, {0, double(t), 0}, {0, double(t), 1500});
              Line(dc, m, {double(t), 0, 0}, {double(t), 0, 1500});
            }
            for (int z = 50; z <= 1450; z += 50) {
              Line(dc, m, {0, -1000, double(z)}, {0, 1000, double(z)});
              Line(dc, m, {-1000, 0, double(z)}, {1000, 0, double(z)});
            }
            // Drawing order decides what stays visible: the outlines go over the grid, the
            // coloured half axes over the outlines, and the mixture curves over everything else in
            // the plot.
            Pen(dc, gfx::RGB(200, 200, 200));
            Closed(dc, m, {{-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}});
            Closed(dc, m, {{0, -1000, 0}, {0, -1000, 1500}, {0, 1000, 1500}, {0, 1000, 0}});
            Closed(dc, m, {{-1000, 0, 0}, {-1000, 0, 1500}, {1000, 0, 1500}, {1000, 0, 0}});
            Line(dc, m, {-1000, 0, 0}, {1000, 0, 0});
            Line(dc, m, {0, -1000, 0}, {0, 1000, 0});
            Line(dc, m, {0, 0, 0}, {0, 0, 1500});
            // The half axes wear the hue they point to: red for +a*, green for -a*, yellow for
            // +b*, blue for -b*. The a* axis is the plot's y and the b* axis its x, as point()
            // below places them.
            Pen(dc, gfx::RGB(255, 0, 0));
            Line(dc, m, {0, 0, 0}, {0, 1000, 0});
            Pen(dc, gfx::RGB(0, 255, 0));
            Line(dc, m, {0, 0, 0}, {0, -1000, 0});
            Pen(dc, gfx::RGB(255, 255, 0));
            Line(dc, m, {0, 0, 0}, {1000, 0, 0});
            Pen(dc, gfx::RGB(0, 100, 255));
            Line(dc, m, {0, 0, 0}, {-1000, 0, 0});
            Pen(dc, gfx::RGB(255, 0, 255));
            // CIELAB is stored as L*, a*, b* and plotted as x = b*, y = a*, z = L*. A colour of L*
            // 60, a* 10, b* -20 lands at (-200, 100, 600).
            auto point = [&](int s, int g) -> std::array<double, 3> {
              return {10 * lab[s][g][2], 10 * lab[s][g][1], 10 * lab[s][g][0]};
            };
            // This pass joins the geometries of one mixing step and the next one joins the steps
            // at one geometry, so together they form a net.
            for (int s = 0; s < 11; ++s)
              for (int g = 0; g + 1 < G; ++g) Line(dc, m, point(s, g), point(s, g + 1));
            for (int g = 0; g < G; ++g)
              for (int s = 0; s < 10; ++s) Line(dc, m, point(s, g), point(s + 1, g));
            continue;
          }
          // A header strip, then its label.
          const bool column_strip = k == -1;
          const int N = column_strip ? lay.n_top : lay.n_left;
          const int X0 =
              column_strip ? static_cast<int>(W * (lay.x0 + j * lay.dx)) : static_cast<int>(W * (lay.x0 - lay.dx));
          const int Y0 = column_strip ? static_cast<int>(H * (lay.y0 - 1.15 * lay.dy))
                                      : static_cast<int>(H * (lay.y0 + (k - 0.91) * lay.dy));
          if (has_colorants) {
            // The same path through the chips as kFrom and kTo in the chip grid, but listed from
            // the top down, because these strips are placed in pixels, whose rows run downwards.
            static constexpr int kA[6] = {2, 1, 0, 1, 2, 3}, kB[6] = {1, 0, 1, 2, 3, 4};
            for (int i = 0; i < 6; ++i)
              for (int m = 0; m < N; ++m) {
                const int top = Y0 + 2 * N * i + 2 * m;
                double band[11][3];
                for (int s = 0; s < steps; ++s)
                  for (int ch = 0; ch < 3; ++ch)
                    band[s][ch] = colour[s].chip[kA[i]][ch] * static_cast<double>(N - m) / N +
                                  colour[s].chip[kB[i]][ch] * static_cast<double>(m) / N;
                auto fill = [&](int x0, int x1, const double* c) {
                  dc.FillSolidRect(gfx::Rect{X0 + x0, top, X0 + x1, top + 2},
                                   gfx::RGB(static_cast<int>(c[0]) & 0xFF, static_cast<int>(c[1]) & 0xFF,
                                            static_cast<int>(c[2]) & 0xFF));
                };
                if (!column_strip) {
                  // The left strip has a fixed pixel size that does not follow the window: at size
                  // 0 it starts 120 pixels right of X0 and is about 96 wide.
                  const int x = static_cast<int>(400 * lay.x0);
                  fill(x, x + static_cast<int>(400 * lay.dx), band[0]);
                  continue;
                }
                fill(0, static_cast<int>(5 * N), band[0]);
                for (int s = 1; s <= 10; ++s)
                  for (int n = 0; n <= 10; ++n) {
                    double c[3];
                    for (int ch = 0; ch < 3; ++ch) c[ch] = (10 - n) / 10.0 * band[s - 1][ch] + n / 10.0 * band[s][ch];
                    // A step takes 5 * N pixels and a sub-column half of N, so N = 4 gives 20 and
                    // 2. With N = 1 a sub-column is half a pixel, and after truncation some of the
                    // rectangles are empty.
                    fill(static_cast<int>(N * (5 * s + 0.5 * n)), static_cast<int>(N * (5 * s + 0.5 * (n + 1))), c);
                  }
              }
          }
          dc.SetTextColor(gfx::RGB(0, 255, 255));
          if (column_strip) {
            std::string text;
            // For coat type 1 only absorption columns are named, the other columns show dashes.
            // For the other coat types a column past the end of its list gets no text at all.
            if (cell.column_kind != 0 && !(solid && cell.column_kind != 1))
              text = Label(j + p.column_offset + 1, ColumnCategory(cell.column_kind), cell.column_index);
            else if (solid)
              text = "------";
            if (!text.empty()) dc.TextOut(X0, Y0 - static_cast<int>(100 * lay.dy), text);
          } else {
            std::string text;
            if (solid)
              text = "------";
            else if (cell.row_kind != 0)
              text = Label(k + p.row_offset + 1, RowCategory(cell.row_kind), cell.row_index);
            if (!text.empty()) dc.TextOut(X0 - static_cast<int>(30 * lay.x0), Y0, text);
          }
        }
    }
    dc.Flush();
  }
  target->BitBlt(0, 0, W, H, buffer, 0, 0, gfx::SRCCOPY);
}

namespace {

// Positions are in the map's logical units with y upwards, so a negative y lies below the plot.
// column_dx, row_dx and row_dy shift a number away from its grid line. Rows follow the order of
// PaletteMap, whose value is the index.
struct MapTexts {
  const char* title;
  int title_x, title_y;
  const char* axis;
  int axis_x, axis_y;
  int label_font, title_font;
  int column_dx, column_y;
  int row_dx, row_dy;
  bool frame_pen;  // true: RGB(150, 150, 150); false: the grid pen
};
constexpr MapTexts kMapTexts[5] = {
    {"BRIGHTNESS", 0, 1550, "HUE", 3620, 30, 28, 40, -40, -15, -100, 12, false},
    {"TONE", 0, 1235, "HUE", 3613, 16, 32, 32, 0, -18, -140, 80, true},
    {"CHROMA", 0, 1040, "HUE", 3620, 24, 24, 32, -45, -10, -120, 12, false},
    {"FLOP", 0, 1245, "HUE", 3620, 24, 24, 32, -45, -10, -120, 12, true},
    {"FLOP", 0, 1245, "G", 3620, 24, 24, 32, -45, -10, -120, 12, true},
};

gfx::Font MapFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void ClosedRect(gfx::Canvas& dc, int left, int bottom, int right, int top) {
  // Polyline does not close a figure, so the first corner is repeated as the fifth point. Nothing
  // is filled, which lets a frame go over a finished swatch.
  const gfx::Point pts[5] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}, {left, bottom}};
  dc.Polyline(pts);
}

void DrawValueGrid(gfx::Canvas& dc, int map) {
  const PaletteMapLayout& l = PaletteMapLayoutOf(map);
  const MapTexts& t = kMapTexts[map];
  const PaletteMapScale s = PaletteMapScaleOf(map);
  dc.SelectFont(MapFont(t.label_font));
  dc.SetTextColor(gfx::RGB(130, 130, 130));
  Pen(dc, gfx::RGB(80, 80, 80));
  // Only the inner lines are drawn here, as the outer ones belong to the frame below. The numbers
  // run from 0 to l.columns inclusive and so label both edges as well.
  for (int k = 1; k < l.columns; ++k) {
    dc.MoveTo(k * l.column_width, 0);
    dc.LineTo(k * l.column_width, l.plot_height);
  }
  for (int k = 0; k <= l.columns; ++k) {
    // On FLOP over G, column_step is the span of 20 columns and is divided here. With a span of 40
    // and a left value of 10, column 5 reads 5 * 40 / 20 + 10 = 20.
    const float value = map == kFlopGrainMap ? k * s.column_step / 20.0f + s.left : k * s.column_step + s.left;
    dc.TextOut(k * l.column_width + t.column_dx, t.column_y, Format("%5.1f", value));
  }
  for (int k = 1; k < l.rows; ++k) {
    dc.MoveTo(0, 100 * k);
    dc.LineTo(3600, 100 * k);
  }
  // Values count down from the top edge while y counts up from the bottom, hence l.rows - k. On a
  // 15-row map k = 2 sits at y = 1300 and reads s.top minus two steps.
  for (int k = 0; k <= l.rows; ++k)
    dc.TextOut(t.row_dx, (l.rows - k) * 100 + t.row_dy, Format("%5.1f", s.top - k * s.row_step));
  Pen(dc, t.frame_pen ? gfx::RGB(150, 150, 150) : gfx::RGB(80, 80, 80));
  ClosedRect(dc, 0, 0, 3600, l.plot_height);
  dc.SelectFont(MapFont(t.title_font));
  dc.SetTextColor(gfx::RGB(250, 250, 150));
  dc.TextOut(t.title_x, t.title_y, t.title);
  dc.TextOut(t.axis_x, t.axis_y, t.axis);
}

void DrawToneGrid(gfx::Canvas& dc) {
  static const char* const kFamilies[11] = {"R", "YR", "Y", "GY", "G", "BG", "B", "PB", "P", "RP", "N"};
  static const char* const kTones[12] = {"dkg", "g", "ltg", "p", "dk", "d", "sf", "lt", "dp", "s", "b", "v"};
  dc.SelectFont(MapFont(32));
  dc.SetTextColor(gfx::RGB(250, 250, 150));
  dc.TextOut(0, 1235, "TONE");
  dc.TextOut(3613, 16, "HUE");
  Pen(dc, gfx::RGB(80, 80, 80));
  const float span = static_cast<float>(PaletteToneHueSpan());
  for (int i = 0; i <= 10; ++i) {
    // A hue family is 10 units wide and column_offset is the hue at the left edge. With a span of
    // 50 and an offset of 25, family 3 lies at (30 - 25) * 3000 / 50 = 300. Lines outside 0..3000
    // are skipped, which keeps them out of the strip on the right.
    const int x = static_cast<int>((10.0f * i - static_cast<float>(core::PaletteState.column_offset)) * 3000.0f / span);
    if (x < 0 || x > 3000) continue;
    dc.MoveTo(x, 0);
    dc.LineTo(x, 1200);
    dc.TextOut(x, -18, kFamilies[i]);
  }
  for (int k = 1; k <= 11; ++k) {
    dc.MoveTo(0, 100 * k);
    dc.LineTo(3600, 100 * k);
  }
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  for (int t = 0; t < 12; ++t) dc.TextOut(-140, 100 * t + 80, kTones[t]);
  Pen(dc, gfx::RGB(150, 150, 150));
  ClosedRect(dc, 0, 0, 3600, 1200);
  dc.MoveTo(3000, 0);
  dc.LineTo(3000, 1200);
}

}  // namespace

// Besides painting, this fills in what mouse handling needs: the hit box of a drawn item and the
// index of the framed target item. Both describe the last painting and are out of date once the
// items, the scale or the window size change.
void PaintPaletteMap(platform::ui::Window area, int map) {
  auto target = area.GetDC();
  if (!target) return;
  const gfx::Rect client = area.GetClientRect();
  const int R = client.Width(), B = client.Height();
  core::PaletteItemTables& t = core::PaletteTables;
  core::PaletteModuleState& p = core::PaletteState;
  // The boxes are cleared before the size check, so an empty window leaves none behind. An item
  // that the map leaves out keeps zeros and thereby counts as not drawn.
  for (core::PaletteItem& item : t.items) std::fill(std::begin(item.hit), std::end(item.hit), 0.0f);
  p.target_item = -1;
  if (R <= 0 || B <= 0) return;
  const PaletteMapLayout& l = PaletteMapLayoutOf(map);
  gfx::Image buffer = gfx::Image::Create(R, B);
  {
    gfx::Canvas dc(buffer);
    dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
    dc.IntersectClipRect(client);
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(4000, l.window_height);
    dc.SetViewportExt(R, -B);
    dc.SetViewportOrg(static_cast<int>(0.05 * R), static_cast<int>(l.origin_factor * B));
    // The canvas mapping is repeated by hand for the hit boxes, which are kept in window pixels.
    // Scale and origin here must change together with the extents and origin set above.
    const float xs = static_cast<float>(R) / 4000.0f, ys = static_cast<float>(B) / static_cast<float>(l.window_height);
    const float xo = 0.05f * static_cast<float>(R), yo = l.origin_factor * static_cast<float>(B);
    if (map == kToneMap)
      DrawToneGrid(dc);
    else
      DrawValueGrid(dc, map);

    const int n = std::min(t.count, kPaletteMapEntries);
    const int w = l.half_width;
    const int c = PaletteColourOffset();
    const bool flop_map = map == kFlopHueMap || map == kFlopGrainMap;
    for (int e = 0; e < n; ++e) {
      // Later items cover earlier ones, so the order decides which swatch stays on top. BRIGHTNESS
      // goes by chroma, TONE by load order, the other maps by lightness; i is the item and e only
      // its turn.
      const int i = map == kBrightnessMap ? t.keys[e].by_chroma : map == kToneMap ? e : t.keys[e].by_lightness;
      if (i < 0 || i >= t.count) continue;
      core::PaletteItem& item = t.items[i];
      const double flop = flop_map ? PaletteFlopValue(item) : 0.0;
      int X = 0, Y = 0;
      if (!PaletteMapPosition(map, item, flop, X, Y)) continue;
      auto s16 = [](float v) { return static_cast<float>(static_cast<std::int16_t>(static_cast<int>(v))); };
      // The box is left, right, top, bottom. Y is the swatch's lower edge and the swatch is 48
      // units high, so Y + 48 gives the smaller pixel row. s16 drops the fraction and keeps 16
      // bits.
      item.hit[0] = s16(static_cast<float>(X - w) * xs + xo);
      item.hit[1] = s16(static_cast<float>(X + w) * xs + xo);
      item.hit[2] = s16(yo - static_cast<float>(Y + 48) * ys);
      item.hit[3] = s16(yo - static_cast<float>(Y) * ys);
      const std::int32_t* T[5];
      // Five geometries from the instrument's offset on feed the gradient bar. The limit of 9
      // repeats the last one when the offset runs over: 6 gives 6, 7, 8, 9, 9.
      for (int q = 0; q < 5; ++q) T[q] = item.set[1].rgb[std::min(c + q, 9)];
      graphs::PaintFlopGradientBar(dc, X, Y, w, T);
      if (p.outline == 1) {
        dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(30, 150, 30)});
        ClosedRect(dc, X - w, Y + 1, X + w, Y + 47);
      }
      // Drawn after the plain outline and over the same edges, so the item shown in detail stands
      // out even when outlines are on.
      if (t.source[i] == p.detail_source) {
        dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
        ClosedRect(dc, X - w, Y + 1, X + w, Y + 47);
      }
      // Only the last turn can be the target, so no later swatch covers its frame. target_item
      // takes the item index i, not the turn e, and stays -1 when the map left that item out.
      if (e == t.count - 1 && core::SearchTargetState.flag == 1) {
        dc.SelectPen({gfx::PS_SOLID, 2, gfx::RGB(255, 255, 0)});
        ClosedRect(dc, X - w - 3, Y - 2, X + w + 3, Y + 50);
        p.target_item = i;
      }
    }
    dc.Flush();
  }
  target->BitBlt(0, 0, R, B, buffer, 0, 0, gfx::SRCCOPY);
}

}  // namespace gui::colourtools
