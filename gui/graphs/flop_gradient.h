#pragma once
// The flop bar of the attribute charts: a colour's display colours at five geometries as a
// vertical gradient, bottom up from the widest angle to the nearest and back two steps, as a
// curved effect panel looks under a light.

#include <cstdint>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::graphs {

// 48 one-unit rows from (x - half_width, y) up to y + 48 in logical units, in six runs of
// eight: c4 to c3, c3 to c2, c2 to c1, c1 to c0, c0 to c1, c1 to c2; each channel of a row
// is cut to an integer, its low 8 bits the colour. `colours` are c0..c4, three ints each.
// The same gradient from x0 to x1 in six runs of `rows` rows from y up.
void PaintFlopGradient(platform::gfx::Canvas& dc, int x0, int x1, int y, int rows,
                       const std::int32_t* const colours[5]);
void PaintFlopGradientBar(platform::gfx::Canvas& dc, int x, int y, int half_width,
                          const std::int32_t* const colours[5]);
// The bar written straight into `target`, the image that `dc` (no origin, clipped to the image
// only) draws on: the same pixels, without a canvas call per row, for charts of many bars.
void PaintFlopGradientBarInto(platform::gfx::Image& target, const platform::gfx::Canvas& dc, int x, int y,
                              int half_width, const std::int32_t* const colours[5]);

}  // namespace gui::graphs
