/*
 * Draws one colour pair's difference as a point in a perspective space on the page, with the grid,
 * planes, tolerance bodies and markers around it. The pieces share the placement in DeltaLabGraph,
 * so they line up only when the caller passes the same graph to each call. Line work goes through
 * a pen from PagePen, while the bodies take the placement through their own mapping. `graph.style`
 * is dereferenced without a check by all the drawing routines except the hue plane, so it must be
 * set first.
 */
#include "gui/reports/delta_lab_report_graph.h"

#include <cmath>

#include "core/data/state/colour_diff_state.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/graphs/tolerance_solids.h"
#include "gui/graphs/view3d_state.h"

namespace gui::reports {

namespace gfx = platform::gfx;
namespace cd = gui::colordiff;

namespace {

// The mapping holds the address of the graph's placement and a view of the swaps, not copies, so
// both must outlive the returned pen.
cd::PlotPen PagePen(gfx::Canvas& dc, const DeltaLabGraph& graph, std::span<const graphs::PenSwap> pens) {
  cd::PlotMapping mapping;
  mapping.page = &graph.placement;
  mapping.pens = pens;
  return cd::PlotPen(dc, mapping);
}

// Graph units per unit of difference: a scale of 5 gives 200. A zero or negative scale gives 0,
// which puts each point at the origin instead of dividing by zero.
double Unit(const DeltaLabGraph& graph) { return graph.scale > 0 ? 1000.0 / graph.scale : 0.0; }

}  // namespace

// No pens are swapped here, and the label settings keep the defaults of the struct.
const DeltaLabGraphStyle& SingleWorkGraphStyle() {
  static const DeltaLabGraphStyle style{{},
                                        {},
                                        {},
                                        gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 250, 10)},
                                        gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 100, 100)}};
  return style;
}

const DeltaLabGraphStyle& TrendGraphStyle() {
  // The swap lists are static because the style keeps only spans of them. Outline and marker
  // replace the same grey with different pens, so they can't be merged into one list.
  static const graphs::PenSwap grid[] = {{gfx::RGB(40, 40, 130), {gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)}}};
  static const graphs::PenSwap outline[] = {{gfx::RGB(170, 170, 170), {gfx::PS_SOLID, 1, gfx::RGB(200, 220, 220)}}};
  static const graphs::PenSwap marker[] = {{gfx::RGB(170, 170, 170), {gfx::PS_SOLID, 20, gfx::RGB(255, 100, 100)}},
                                           {gfx::RGB(220, 220, 0), {gfx::PS_SOLID, 20, gfx::RGB(220, 220, 0)}}};
  // Filled by position, so reordering the struct's fields changes the meaning: the label is placed
  // in page units, 3 across and 2 up, black on white, and the pair's weights are on.
  static const DeltaLabGraphStyle style{grid,
                                        outline,
                                        marker,
                                        gfx::Pen{gfx::PS_SOLID, 20, gfx::RGB(50, 250, 10)},
                                        gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 200, 200)},
                                        false,
                                        3,
                                        2,
                                        gfx::RGB(0, 0, 0),
                                        true,
                                        true};
  return style;
}

// Indices run backwards because L* is the vertical axis. With scale 5, standard {50, 10, 5} and
// compare {52, 11, 8} give (600, 200, 400). Nothing is clamped, so a difference above the scale
// lands beyond 1000.
void DeltaLabPoint(const DeltaLabGraph& graph, const DeltaLabPair& pair, double (&p)[3]) {
  const double k = Unit(graph);
  p[0] = (pair.compare[2] - pair.standard[2]) * k;
  p[1] = (pair.compare[1] - pair.standard[1]) * k;
  p[2] = (pair.compare[0] - pair.standard[0]) * k;
}

void DrawDeltaLabGrid(gfx::Canvas& dc, const DeltaLabGraph& graph) {
  cd::PlotPen pen = PagePen(dc, graph, graph.style->grid_pens);
  cd::DrawSpaceGrid(pen);
}

void DrawDeltaLabHuePlane(gfx::Canvas& dc, const DeltaLabGraph& graph, const core::ColourTriple& standard) {
  cd::PlotPen pen = PagePen(dc, graph, {});
  cd::DrawHuePlane(pen, standard[1], standard[2]);
}

void DrawDeltaLabOutlines(gfx::Canvas& dc, const DeltaLabGraph& graph) {
  cd::PlotPen pen = PagePen(dc, graph, graph.style->outline_pens);
  cd::DrawSpaceOutlines(pen);
  cd::DrawSpaceArrows(pen);
}

void DrawDeltaLabBodies(gfx::Canvas& dc, const DeltaLabGraph& graph, const core::ToleranceRecord& record, int g,
                        const DeltaLabPair& pair) {
  graphs::ToleranceSolidMapping mapping;
  mapping.page = &graph.placement;
  graphs::ToleranceSolidInput input;
  input.record = &record;
  input.geometry = g;
  input.target_lab = pair.standard;
  graphs::ToleranceSolidOptions options;
  options.printed_bodies = true;
  // Set only for styles that weight by the pair; it points into the caller's pair, as the record
  // pointer does into the record.
  if (graph.style->pair_weights) options.sample_lab = &pair.compare;
  graphs::DrawToleranceBodies(dc, gfx::Rect{}, input, mapping, graph.scale, options);
}

// Later marks cover earlier ones: box, connecting line, dot, then label. The last pen and text
// colours stay set in `dc` on return.
void DrawDeltaLabMarkers(gfx::Canvas& dc, const DeltaLabGraph& graph, const DeltaLabPair& pair,
                         const DeltaLabPair* next, const DeltaLabMarks& marks, const std::string& label) {
  const DeltaLabGraphStyle& style = *graph.style;
  double p[3];
  DeltaLabPoint(graph, pair, p);
  cd::PlotPen pen = PagePen(dc, graph, style.marker_pens);
  cd::DrawPointBox(pen, {p[0], p[1], p[2]}, marks.flame, marks.line);
  if (marks.connect && next) {
    double q[3];
    DeltaLabPoint(graph, *next, q);
    dc.SelectPen(style.connect);
    pen.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
  }
  gfx::Point at;
  // A point that can't be placed loses its dot and label, but the box and connecting line have
  // already been drawn.
  if (!pen.Pixel(p[0], p[1], p[2], at)) return;
  if (marks.dot) {
    dc.SelectPen(style.dot);
    const int r = graph.dot_radius;
    dc.Ellipse(at.x - r, at.y - r, at.x + r, at.y + r);
  }
  if (!marks.number || label.empty()) return;
  gfx::Point text = at;
  if (style.label_projected) {
    // The label sits a fixed step from the point in view units, before the placement.
    double u = 0, v = 0;
    graphs::ProjectViewPoint(p[0], p[1], p[2], u, v);
    // Adding the step before placement makes it scale with the page factor, unlike the fixed
    // page-unit step below.
    if (!graphs::PlacePagePoint(graph.placement, u + style.label_dx, v + style.label_dy, text)) return;
  } else {
    text = gfx::Point{at.x + style.label_dx, at.y + style.label_dy};
  }
  if (style.label_on_white) dc.SetBkColor(gfx::RGB(255, 255, 255));
  dc.SetTextColor(style.label_colour);
  dc.TextOut(text.x, text.y, label);
}

// Only the value 1 switches a mark on. The order must match the fields of DeltaLabMarks, since
// they are filled by position.
DeltaLabMarks ViewerMarks() {
  const std::int32_t* t = core::ColorDiffToggles;
  return {t[core::kToggleFlame] == 1, t[core::kToggleLine] == 1, t[core::kToggleConnect] == 1, t[core::kToggleDot] == 1,
          t[core::kToggleNumber] == 1};
}

}  // namespace gui::reports
