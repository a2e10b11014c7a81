/*
 * Paints three axes and three plane labels on black, turned like a 3D graph. The view comes from
 * the shared View3DState or, for the appearance owner, from the set of the current pane; every
 * point then goes through the same projection and plot mapping to pixels.
 */
#include "gui/graphs/axes_indicator.h"

#include "core/data/state/graph_view_state.h"
#include "gui/graphs/view3d_state.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

void DrawViewAxes(gfx::Canvas& dc, const gfx::Rect& client, int owner_kind) {
  // Both exits restore this, which undoes the font, colours, pen, clipping and shifted origin for
  // the caller.
  const int saved = dc.SaveDC();
  const gfx::Font font =
      gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  dc.SelectFont(font);
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  dc.IntersectClipRect(client);
  // Set after the fill and the clipping, so these cover the unshifted rectangle while the drawing
  // moves down 10 pixels.
  dc.SetViewportOrg(0, 10);

  int row = -1;
  core::View3DStateRecord view = core::View3DState;
  if (owner_kind == kOwnerAppearanceMeasure) {
    const int pane = core::AppearanceGraphPane;
    const bool pane_ok = pane >= 0 && pane < core::kAppearancePanes;
    row = pane_ok ? core::AppearanceViewRow(core::AppearancePaneGraphKinds[pane]) : -1;
    if (row < 0) {  // no view to follow: the background alone
      dc.RestoreDC(saved);
      return;
    }
    view = core::AppearanceViewSets[row][pane];
  }

  // The offsets are taken back out so the axes start at the centre of rotation.
  const double ox = view.offsetX, oy = view.offsetY, oz = view.offsetZ;
  const gfx::Rect plot{0, 0, client.Width(), client.Height()};
  auto at = [&](double x, double y, double z, gfx::Point& p) {
    double u = 0, v = 0;
    ProjectPoint(view, x - ox, y - oy, z - oz, u, v);
    MapToPlotRect(plot, plot.Width(), plot.Height(), 1, -1, 0.5f, 0.5f, 1, u, v);
    return ToPixel(u, v, p);
  };
  auto axis = [&](gfx::Color colour, double x, double y, double z) {
    gfx::Point from, to;
    // An axis is dropped whole if either end has no pixel position.
    if (!at(0, 0, 0, from) || !at(x, y, z, to)) return;
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, colour});
    dc.MoveTo(from);
    dc.LineTo(to);
  };
  axis(gfx::RGB(255, 100, 100), 0, 60, 0);
  axis(gfx::RGB(220, 220, 0), 60, 0, 0);
  axis(gfx::RGB(255, 255, 255), 0, 0, 60);

  auto label = [&](double x, double y, double z, const char* text) {
    gfx::Point p;
    if (at(x, y, z, p)) dc.TextOut(p.x, p.y, text);
  };
  // Each label has one zero coordinate and so lies in a coordinate plane: x-y, y-z, then x-z.
  label(30, 40, 0, "\u2160");
  label(0, 43, 32, "\u2161");
  label(30, 0, 30, "\u2162");
  dc.RestoreDC(saved);
}

}  // namespace gui::graphs
