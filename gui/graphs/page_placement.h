#pragma once
// A projected graph point placed straight onto a printed page instead of into a plot
// rectangle: origin and factor in page units, y upwards as on a twips page. Also a pen that
// stands in for the plain pen of one colour, for pages that draw the same pieces with other
// pens and widths.

#include <span>

#include "platform/gfx/canvas.h"

namespace gui::graphs {

struct PagePlacement {
  double factor = 1;
  double x0 = 0, y0 = 0;
  // true: (x0 + trunc(u) * factor, y0 + trunc(v) * factor), so positions move in steps of the
  // factor; false: (trunc(factor * u + x0), trunc(factor * v + y0)).
  bool truncate_first = false;
};

// False when (u, v) gives no finite position.
bool PlacePagePoint(const PagePlacement& placement, double u, double v, platform::gfx::Point& p);

struct PenSwap {
  platform::gfx::Color from;
  platform::gfx::Pen to;
};

// The pen for `colour`: its swap in `swaps`, else the solid pen of width 1.
platform::gfx::Pen SwappedPen(std::span<const PenSwap> swaps, platform::gfx::Color colour);

}  // namespace gui::graphs
