#pragma once
// The reflectance contour maps of the trend set: wavelength to the right and the items of the
// view downwards, the standard's reflectance above and the difference compare minus standard
// below, each interpolated on a fine sub-grid and with its colour bar. Drawn in map units of
// its own (8,400 across, so that the bars and their frames end inside; 11,200 down: the lower map
// and its last sub-rows end near 11,100) over the client rectangle, so that screen and paper share it.

#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

// Map units: band b at x = 20 * 10 b + kContourMapX, item line w (0..500) at y = top + 10 w.
inline constexpr int kContourMapX = 1200, kContourUpperTop = 600, kContourLowerTop = 6100;
inline constexpr int kContourWidth = 8400, kContourHeight = 11200;
// The colour bars' left edge: 800 right of the last band of 31.
inline constexpr int kContourBarX = 8000;

// The line of page position j of `positions` on the 0..500 item axis.
int ContourItemLine(int j, int positions);

// The colours of the two ramps (t: 0..70 above, -50..50 below).
platform::gfx::Color ContourRampUpper(double t);
platform::gfx::Color ContourRampLower(double t);

void PaintTrendContour(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const core::TrendDataSetRecord& t);

// The viewer's own contour graph (mode E): black, in pixels of the graph area, the reflectance
// over the standard's full scale S above and the difference over S / 2.5 below, each bar with
// its scale figures. The scale step is the viewer's (automatic: chosen and stored here).
void PaintReflectanceContourGraph(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                                  const core::TrendDataSetRecord& t);
// Its ramps: v 0..70 black, blue, cyan, green, yellow, red, magenta, white; and v 0..600 with
// 300 for no difference, black, blue, cyan, white, (200, 250, 200), green, yellow, brown.
platform::gfx::Color ContourColourRamp(double v);
platform::gfx::Color DifferenceColourRamp(double v);

}  // namespace gui::colordiff
