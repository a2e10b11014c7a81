// Report type 7: per trend item the appearance images of the standard and compare batches
// and the colour patches of the item's own rows, in a grid of cells by the view's size.

#include <algorithm>
#include <array>

#include "core/colour/screen_colours.h"
#include "core/data/state/colour_diff_state.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_views.h"
#include "gui/graphs/flake_painters.h"
#include "gui/reports/colour_data_layouts.h"
#include "gui/reports/colour_data_report.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
namespace cd = gui::colordiff;

namespace {

// The grid and scaling for one range of view sizes. `width_parts` and `height_parts` split the
// canvas into cells and `rows` is the number filled before the next column starts. `kx`, `ox`,
// `ky` and `oy` turn a canvas position into image units, `s` turns those units into twips, and `f`
// stretches them horizontally only. `d` moves the item number left of the image.
struct ImageCells {
  int rows, width_parts, height_parts;
  float kx, ox, ky, oy, s, f;
  int d, font;
};

// One entry per CellsIndex result. `rows` times `width_parts` must hold the largest view of its
// range: 5, 6, 10, 20, 30 and 50 items.
constexpr ImageCells kCells[6] = {
    {5, 1, 5, 2000, 0, 2000, 400, 5, 1.5f, 50, 200},     {3, 2, 3, 1750, 0, 2000, 400, 4, 1.5f, 50, 200},
    {5, 2, 5, 1750, 0, 2500, 400, 4, 1.5f, 50, 200},     {5, 4, 5, 3750, 0, 2500, 800, 3, 1.0f, 90, 130},
    {6, 5, 6, 5500, 200, 4000, 1800, 2, 1.0f, 120, 100}, {10, 5, 10, 5500, 200, 5000, 2000, 2, 1.0f, 120, 80},
};

int CellsIndex(int view_size) {
  if (view_size <= 5) return 0;
  if (view_size <= 6) return 1;
  if (view_size <= 10) return 2;
  if (view_size <= 20) return 3;
  if (view_size <= 30) return 4;
  return 5;
}

}  // namespace

void DrawColorImageReport(gfx::Canvas& dc, gfx::Size rc, std::time_t now) {
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  // At least 1, because the cell origins below are divided by both.
  const int w = std::max(1, rc.cx), h = std::max(1, rc.cy);
  dc.FillSolidRect(gfx::Rect{0, 0, rc.cx, rc.cy}, gfx::RGB(255, 255, 255));
  DrawReportHeader(dc, now);
  // The last grid has 50 cells, so a larger page size is cut to that.
  const int size = std::clamp(static_cast<int>(t.PageSize), 1, 50);
  const int first = colordiff::TrendReportFirstItem(t);
  // The six label fonts, one per cell size; the view's size takes its own.
  std::array<gfx::Font, 6> fonts;
  for (std::size_t i = 0; i < fonts.size(); ++i)
    fonts[i] = gfx::Font::Create(kCells[i].font, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET,
                                 "MS Gothic");
  const int index = CellsIndex(size);
  const ImageCells& cells = kCells[index];
  dc.SelectFont(fonts[static_cast<std::size_t>(index)]);
  // The loaded set's own geometry and band counts, not the instrument's: a set is G rows long,
  // and reading further would take the next set's rows.
  const int G = t.GeometryCount, bands = std::clamp(static_cast<int>(t.BandCount), 0, 31);
  const bool single = t.AxisMode == 0 && t.SetCount == 1;
  // The colours of every geometry of the set whose first row is `row0`.
  auto set_colours = [&](int row0) {
    // Geometries that are missing, past the tenth or outside the table keep a zero triple.
    std::array<core::ColourTriple, 10> xyz{};
    for (int g = 0; g < std::min(G, 10); ++g) {
      const int row = row0 + g;
      if (row >= 0 && row < core::kTrendRows)
        xyz[static_cast<std::size_t>(g)] = {t.XYZTable[row][0], t.XYZTable[row][1], t.XYZTable[row][2]};
    }
    return xyz;
  };
  const std::array<core::Spectrum31, 10> no_spectra{};
  for (int j = 0; j < size; ++j) {
    const int k = first + j;
    const cd::TrendRows rows = cd::TrendPositionRows(t, k);
    // The cell of an item without data stays blank; `j` still advances, so later items keep their
    // places.
    if (!rows.valid) continue;
    // Cells fill downwards first: with 5 rows, j = 7 lands in column 1, row 2.
    const int column = j / cells.rows, row = j % cells.rows;
    const int cw = w / cells.width_parts, ch = h / cells.height_parts;
    // The origin is in image units, not twips. In the one-column grid, `cw` equals `w`, so x0 =
    // 0.17 * 2000 = 340.
    const float x0 =
        (static_cast<float>(column * cw) + 0.17f * static_cast<float>(cw)) * cells.kx / static_cast<float>(w) +
        cells.ox;
    const float y0 =
        (static_cast<float>(row * ch) + 0.9f * static_cast<float>(ch)) * cells.ky / static_cast<float>(h) + cells.oy;
    const int a = static_cast<int>(x0), c = static_cast<int>(y0);
    auto X = [&](double x) { return static_cast<int>((a + x) * cells.s * cells.f); };
    // Negated because y grows upwards in MM_TWIPS, while the cells are counted down the page.
    auto Y = [&](double y) { return -static_cast<int>((c + y) * cells.s); };
    dc.SetMapMode(gfx::MM_TWIPS);
    graphs::FlakeImageLayout layout;
    layout.y0 = 7, layout.y1 = 393, layout.band_count = 500;
    // Set numbers become first rows by multiplying by G: set 2 of a five-geometry set starts at
    // row 10. In axis mode 0 all items share one compare set; otherwise the item's own index picks
    // it.
    const int standard_set = single ? 0 : t.StandardSet * G;
    const int compare_set = single ? G : t.AxisMode == 0 ? t.CompareSet * G : k * G;
    layout.x_left = 0, layout.x_right = 200;
    graphs::PrintFlakeImage(dc, x0, y0, layout, no_spectra, set_colours(standard_set), 1, 0, cells.s, cells.f);
    dc.SetBkColor(gfx::RGB(255, 255, 255));
    dc.SetTextColor(gfx::RGB(0, 0, 0));
    dc.TextOut(static_cast<int>(cells.s * (a - cells.d) * cells.f), -static_cast<int>(cells.s * (c + 153)),
               platform::text::Format("%d", k + 1));
    layout.x_left = 200, layout.x_right = 400;
    graphs::PrintFlakeImage(dc, x0, y0, layout, no_spectra, set_colours(compare_set), 1, 0, cells.s, cells.f);
    const int patch_rows[2] = {rows.standard, rows.sample};
    for (int side = 0; side < 2; ++side) {
      core::Spectrum31 curve{};
      // Bands the set lacks stay zero in the curve.
      for (int b = 0; b < bands; ++b) curve[static_cast<std::size_t>(b)] = t.SpectraTable[patch_rows[side]][b];
      int rgb[3] = {};
      core::SpectrumToDisplayRGB(curve.data(), rgb);
      // The patches continue the images' strip: images span 0 to 400, patches 400 to 800, at the
      // same height. With x0 = 340, s = 5 and f = 1.5, the first patch starts at (340 + 400) * 7.5
      // = 5550 twips.
      dc.FillSolidRect(gfx::Rect{X(400 + 200 * side), Y(7), X(600 + 200 * side), Y(393)},
                       gfx::RGB(rgb[0], rgb[1], rgb[2]));
    }
  }
}

}  // namespace gui::reports
