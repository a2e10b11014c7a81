#pragma once
// The surface-and-map charts of the extended tolerance editor: a 41 x 41 grid of values
// around the target, drawn as wire-frame surfaces in a 400-unit box under the shared 3D view
// and as a 500 x 500 pixel colour map of 5 x 5 bilinear sub-cells per grid cell with a colour
// bar. Which offsets the rows and columns stand for and the texts come from the caller.

#include <array>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::graphs {

inline constexpr int kSurfaceGridSize = 41;
using SurfaceGrid = std::array<std::array<double, kSurfaceGridSize>, kSurfaceGridSize>;  // [row][column]

// The colour-difference ramp: black, blue, cyan, white, light green, green, yellow, brown over
// q = 0..600; no colour below 0.
platform::gfx::Color DifferenceColourRamp(int q);
// The texture-difference ramp: black, blue, cyan, white to q = 300, then green to yellow
// (450) and brown (600); no colour below 0.
platform::gfx::Color TextureColourRamp(int q);

struct SurfaceLabel {
  std::string text;
  double x, y, z;  // chart anchor
  int dx, dy;      // pixel offset of the text's top-left corner
  platform::gfx::Color colour;
};

// A point of the box marked with a circle of ±3 pixels, filled white.
struct SurfaceMark {
  double x, y, z;
  platform::gfx::Color colour;
};

// Where the parts of a chart go; the defaults are the colour-difference pages'.
struct SurfaceMapLayout {
  int plot = 1;  // the 3D plot: 0 none, 1 full size, 2 reduced to two thirds towards the top left
  bool zero_axes = true;
  // Where the plotted offset is 0 across the floor's x: the lightness and difference charts
  // centre it, the simulation's a*-b* plane puts b* 0 at 240.
  double zero_x = 200;
  bool map = true;
  int map_left = 630, map_top = 20;
  double map_scale = 1;      // the map's 500 x 500 square and its bar, times this
  int right_ticks_dx = 505;  // the right-hand scale's texts from the map's left (unscaled)
  double tick_pitch = 50;    // between the scales' texts (unscaled)
  int inner_lines = 0;       // 0 by plane (9 every 50, or 11 every 41.67 in plane 1); else 9 every 50
  int bar_row_shift = 0;  // the colour bar's rows from the map's top: the simulation and texture pages start one higher
  // Sub-cell rows counted down from the map's top (floor of 500 less the row's height above
  // the bottom), as the texture page places them; else up from the bottom, truncated.
  bool rows_from_top = false;
  int parameters_x = 10, parameters_y = 10;
  platform::gfx::Color parameters_colour = platform::gfx::RGB(220, 220, 50);
};

struct SurfaceMapChart {
  const SurfaceGrid* main = nullptr;    // the surface in olive, and the map
  const SurfaceGrid* second = nullptr;  // a surface in grey under it, or none
  // Plane 0: rows Δb*, columns Δa* (chart x = 200 - 40 Δb*, y = 200 - 40 Δa*; the map's
  // horizontal axis the columns). Plane 1: rows ΔC* (+5 first), columns ΔL* (x = 200 - 40 ΔL*,
  // y = 200 + 40 ΔC*; the map's horizontal axis the rows); its inner map grid has 11 lines.
  int plane = 0;
  std::vector<std::string> parameters;  // at (10, 10), 13 pixels apart
  std::vector<SurfaceLabel> labels;     // of the 3D view
  std::vector<std::string> map_x_ticks, map_y_ticks;
  std::vector<std::string> bar_ticks;  // right of the colour bar, from its top
  platform::gfx::Color (*ramp)(int q) = DifferenceColourRamp;
  SurfaceMapLayout layout;
  std::vector<SurfaceMark> marks;                 // drawn over the surface
  const platform::gfx::Image* picture = nullptr;  // copied at its own size after the map
  int picture_x = 635, picture_y = 20;
};

// Draws the chart on black into `rect` (client pixels, origin at its top-left corner).
void DrawSurfaceMapChart(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, const SurfaceMapChart& chart);

}  // namespace gui::graphs
