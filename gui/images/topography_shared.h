#pragma once
// What the parts of the topography viewer share, read by them only: the window and its pages
// (topography_dialog.cpp) and its instrument views and analysis graphs (topography_views.cpp).
// The measurement's image variation, the label font, pens and lines, the density cells of
// the distribution pages and a filled rectangle between two plot points.

#include <algorithm>
#include <cmath>

#include "core/data/settings_block.h"
#include "gui/images/density_ramp.h"
#include "gui/images/view_plot.h"
#include "platform/gfx/canvas.h"

namespace gui::images::topography::shared {

namespace gfx = platform::gfx;

inline int ImageVariation() { return core::MeasureConditions.MeasureType; }

inline gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

inline void UsePen(gfx::Canvas& dc, gfx::Color c) { dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c}); }

// The density map rule of the distribution pages: level 10 c^(1/4) of a pixel count, 5 x 5
// sub-cells of a fifth of a bin each.
template <class Count, class Fill>
inline void DensityCells(int ni, int nj, Count count, Fill fill) {
  images::DensityCells(
      ni, nj, count, [](double c) { return 10 * std::pow(c, 0.25); }, fill, 0.2);
}

// A filled rectangle between two mapped plot points.
inline void FillBetween(gfx::Canvas& dc, const ViewPlot& plot, double x0, double y0, double x1, double y1,
                        gfx::Color c) {
  gfx::Point a, b;
  if (!plot.Map(x0, y0, 0, a) || !plot.Map(x1, y1, 0, b)) return;
  dc.FillSolidRect(gfx::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, c);
}

inline void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

}  // namespace gui::images::topography::shared
