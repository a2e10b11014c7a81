#pragma once
// The ring target of the difference plots: a square of ten concentric rings around the zero
// difference with a grid, and a side bar for one-dimensional differences. A difference
// vector is drawn as a point with its projections onto the axes and its vector from the
// centre; one ring is a tenth of the scale, the outer ring the scale itself. The logical
// field is y upwards: the square 0..400 with its centre at (200, 200), the bar x from
// `bar_left` to `bar_right` over the same height with its zero at y 200.

#include <span>

#include "platform/gfx/canvas.h"

namespace gui::graphs {

// Full scales of the colour-difference targets; the first is only a lower bound.
inline constexpr double kRingTargetSteps[] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40};

// The first step s with the step before it below m and m at most s; without one (m of 0,
// negative or beyond the table) the last step.
double RingTargetScale(double m, std::span<const double> steps = kRingTargetSteps);

struct RingTargetLayout {
  int window_width = 1300, window_height = 500;
  double origin_x = 0.03, origin_y = 0.95;  // of the client size
  int bar_left = 430, bar_right = 600;
};

// Fills the client black, sets the mapping and draws the filled rings, the grid of the
// square and the bar's ticks. The caller has selected its font.
void DrawRingTarget(platform::gfx::Canvas& dc, platform::gfx::Size client, const RingTargetLayout& layout);

// The point of difference (dx, dy) on `scale` with its projections and its vector; the
// circle is filled with `fill`, or with the canvas's brush when there is none.
void PlotDifferencePoint(platform::gfx::Canvas& dc, double dx, double dy, double scale,
                         const platform::gfx::Brush* fill);

// A bar of seven one-unit lines centred on `xc` from the zero line to difference d.
void DrawDifferenceBar(platform::gfx::Canvas& dc, int xc, double d, double scale);

// The outlines of the square and the bar, the axes and the bar's zero line.
void DrawRingTargetFrames(platform::gfx::Canvas& dc, const RingTargetLayout& layout);

}  // namespace gui::graphs
