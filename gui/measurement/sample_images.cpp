/*
 * Fills the pane black, then draws the pictures a measure type calls for as centre crops in a
 * block of equal cells. The measure type picks both the arrangement (which holder goes in which
 * cell) and the layout entry with cell size and caption. Cell size and arrangement together fix
 * the block's origin, which also places the caption. Nothing is kept between calls, so the result
 * depends on the arguments alone.
 */
#include "gui/measurement/sample_images.h"

#include <algorithm>

namespace gui::measurement {

namespace gfx = platform::gfx;
using gfx::RGB;

// Indexed by measure type. Cells are sized so that the whole block stays within 640 x 480: 2 x 320
// by 2 x 240 for types 3 and 4, 3 x 212 = 636 wide for types 6 and 8.
const SampleImageLayout kMeasureSampleImages = {
    .types = {{{},
               {640, 480, {}},
               {640, 480, {}},
               {320, 240, "Reading Data"},
               {320, 240, "Reading Data"},
               {320, 480, "Reading Data"},
               {212, 480, "Reading Data"},
               {320, 480, "Reading Data"},
               {212, 480, "Reading Data"}}},
    .shift_down = 0,
};

const SampleImageLayout kVexaSampleImages = {
    .types = {{{},
               {512, 384, {}},
               {512, 384, {}},
               {512, 384, "BYK-MAC Reading Data"},
               {256, 192, "BYK-MAC Reading Data"},
               {256, 384, "Reading Data"},
               {172, 384, "Reading Data"},
               {256, 384, "Reading Data"},
               {172, 384, "Reading Data"}}},
    .shift_down = 10,
};

namespace {

// Where each MeasureType puts which holder, in cells from the block's top left.
struct Placement {
  int holder, column, row;
};
struct Arrangement {
  int columns, rows;
  std::span<const Placement> cells;
};

constexpr Placement kOne[] = {{0, 0, 0}};
// Holder 0 comes last, at the bottom right; holders 1, 2 and 3 fill the other cells row by row.
constexpr Placement kSparkle[] = {{1, 0, 0}, {2, 1, 0}, {3, 0, 1}, {0, 1, 1}};
constexpr Placement kTwoAngles[] = {{0, 0, 0}, {3, 1, 0}};
constexpr Placement kThreeAngles[] = {{0, 0, 0}, {3, 1, 0}, {4, 2, 0}};

Arrangement ArrangementOf(int measure_type) {
  switch (measure_type) {
    case 1:
    case 2:
      return {1, 1, kOne};
    case 3:
    case 4:
      return {2, 2, kSparkle};
    case 5:
    case 7:
      return {2, 1, kTwoAngles};
    case 6:
    case 8:
      return {3, 1, kThreeAngles};
    default:
      return {0, 0, {}};
  }
}

}  // namespace

void DrawSampleImages(gfx::Canvas& dc, gfx::Size size, const SampleImageLayout& layout, int measure_type,
                      std::span<const gfx::Image, 5> holders, std::span<const std::int32_t, 5> states,
                      std::string_view path_text) {
  dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, RGB(0, 0, 0));
  const Arrangement arrangement = ArrangementOf(measure_type);
  // This must come before the layout lookup: a type outside 1..8, such as -1 or 9, has no cells
  // and would index past the table.
  if (arrangement.cells.empty()) return;
  const SampleImageLayout::Type& type = layout.types[static_cast<std::size_t>(measure_type)];
  const auto shown = [&](int holder) { return states[holder] > 0 && !holders[holder].IsNull(); };
  int w = type.cell_width, h = type.cell_height;
  if (measure_type <= 2) {
    // One picture, and without it neither picture nor caption.
    if (!shown(0)) return;
    // Shrinking the cell to the picture centres a small one and starts the caption at its left
    // edge: a 400 x 300 picture in a 640 x 480 cell gives w = 400, h = 300.
    if (measure_type == 2) w = std::min(holders[0].Width(), w), h = std::min(holders[0].Height(), h);
  }
  const int x0 = (size.cx - w * arrangement.columns) / 2;
  const int y0 = (size.cy - h * arrangement.rows) / 2 + layout.shift_down;
  dc.SelectFont(
      gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetTextColor(RGB(255, 255, 0));
  dc.SetBkColor(RGB(0, 0, 0));
  dc.TextOut(x0, 5, type.caption.empty() ? path_text : type.caption);
  for (const Placement& cell : arrangement.cells) {
    if (!shown(cell.holder)) continue;
    // The w x h rectangle from the centre of the picture; what of it lies outside the picture
    // stays black.
    const gfx::Image& image = holders[cell.holder];
    const int x = x0 + cell.column * w, y = y0 + cell.row * h;
    // A negative sx means the picture is narrower than the cell. With w = 320, a 200 wide picture
    // gives sx = -60, so cx = 60 and cw = 200; a 640 wide one gives sx = 160, cx = 0 and cw = 320.
    const int sx = (image.Width() - w) / 2, sy = (image.Height() - h) / 2;
    const int cx = std::max(0, -sx), cy = std::max(0, -sy);
    const int cw = std::min(w - cx, image.Width() - std::max(sx, 0));
    const int ch = std::min(h - cy, image.Height() - std::max(sy, 0));
    if (cw > 0 && ch > 0) dc.BitBlt(x + cx, y + cy, cw, ch, image, std::max(sx, 0), std::max(sy, 0), gfx::SRCCOPY);
  }
}

}  // namespace gui::measurement
