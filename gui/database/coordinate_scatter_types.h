#pragma once
// The nine colour-coordinate graphs of DBDisp2 besides L*-a*-b* (graph types 0..8): which
// quantity lies on each axis, its span, ticks and zoom table, the mapping into the graph box
// (x 0..3600, y and z 0..2000), the titles and statistics lines, and the painter that draws
// them all.

#include <span>

#include "core/data/state/scatter_state.h"
#include "gui/database/scatter_points.h"
#include "platform/gfx/canvas.h"

namespace gui::database {

inline constexpr int kCoordinateGraphTypes = 9;

enum class ScatterQuantity { kHue, kChroma, kLightness, kFlop, kSg, kSi, kSa, kG, kWhiteness, kTint, kTravel };

struct ScatterAxis {
  ScatterQuantity quantity;
  const char* name;
  double span;
  double base;
  int ticks;
  std::span<const double, 10> zoom;  // the displayed range of zoom index 0..9
};

struct CoordinateGraphLayout {
  ScatterAxis axis[3];  // x, y, z
  const char* title;
  const char* count_line;  // "%d": the drawn points
  const char* stats[3];    // formats of the z, x and y lines
};

// The layout of graph type 0..8 (others clamp).
const CoordinateGraphLayout& CoordinateGraph(int type);

// An axis's window under the zoom index and offset bar: the value at the box's low face and
// the displayed range. x counts its offset in thousandths of the span, y and z in
// two-thousandths from the top.
struct AxisWindow {
  double low = 0, range = 1;
};
AxisWindow AxisWindowOf(const ScatterAxis& axis, int axis_index, int zoom, int offset);
// The graph units of a value on an axis (x 0..3600, y and z 0..2000 inside the box).
double AxisUnits(const AxisWindow& w, int axis_index, double value);

// A quantity of a point's plotted colour set at geometry g (k0 the colour start geometry).
double QuantityOf(const core::ScatterPoint& p, ScatterQuantity q, int g, int k0);

// The graph of ScatterGraphType 0..8 of the loaded points into a canvas of `size`.
void DrawCoordinateScatter(platform::gfx::Canvas& dc, platform::gfx::Size size);

}  // namespace gui::database
