#pragma once
// The perspective delta L*a*b* graph of the printed colour-difference reports, placed straight
// on the twips page by an origin and a factor. One routine serves the single-work report and
// the trend reports; a style value holds the pens and marks in which they differ. The pieces
// are drawn separately because the layouts draw them at different moments.

#include <span>
#include <string>

#include "core/colour/colour_types.h"
#include "core/data/records/tolerance_record.h"
#include "gui/graphs/page_placement.h"
#include "platform/gfx/canvas.h"

namespace gui::reports {

struct DeltaLabGraphStyle {
  std::span<const graphs::PenSwap> grid_pens;     // for the grid's plain pen
  std::span<const graphs::PenSwap> outline_pens;  // for the plane squares and axis lines
  std::span<const graphs::PenSwap> marker_pens;   // for the "Flame" box and the "Line"
  platform::gfx::Pen connect, dot;
  // The item label: in graph units before projection (single-work report) or in page units
  // from the point's position (trend reports), in its colour on white or on the page's colour.
  bool label_projected = true;
  int label_dx = 15, label_dy = 12;
  platform::gfx::Color label_colour = platform::gfx::RGB(200, 200, 200);
  bool label_on_white = false;
  // The tolerance weights of the pair (the compare first) instead of the standard alone.
  bool pair_weights = false;
};

const DeltaLabGraphStyle& SingleWorkGraphStyle();
const DeltaLabGraphStyle& TrendGraphStyle();

struct DeltaLabGraph {
  graphs::PagePlacement placement;
  double scale = 1;  // the difference at the frame's half-width 1000
  int dot_radius = 20;
  const DeltaLabGraphStyle* style = nullptr;
};

struct DeltaLabPair {
  core::ColourTriple standard{}, compare{};
};

// The difference of the pair in graph units: (Db*, Da*, DL*) x 1000 / scale.
void DeltaLabPoint(const DeltaLabGraph& graph, const DeltaLabPair& pair, double (&p)[3]);

// The grid of the three mid-planes.
void DrawDeltaLabGrid(platform::gfx::Canvas& dc, const DeltaLabGraph& graph);
// The standard's hue plane; nothing for a standard on the a* or b* axis.
void DrawDeltaLabHuePlane(platform::gfx::Canvas& dc, const DeltaLabGraph& graph, const core::ColourTriple& standard);
// The plane squares, the axis lines and the six arrows.
void DrawDeltaLabOutlines(platform::gfx::Canvas& dc, const DeltaLabGraph& graph);
// The limits of geometry `g` of `record` around the standard; none past the record's ten.
void DrawDeltaLabBodies(platform::gfx::Canvas& dc, const DeltaLabGraph& graph, const core::ToleranceRecord& record,
                        int g, const DeltaLabPair& pair);

struct DeltaLabMarks {
  bool flame = false, line = false, connect = false, dot = false, number = false;
};
// The markers of the pair: "Flame", "Line", "Connect" to `next` (none when null), "Dot" and
// the label `label` in the selected font.
void DrawDeltaLabMarkers(platform::gfx::Canvas& dc, const DeltaLabGraph& graph, const DeltaLabPair& pair,
                         const DeltaLabPair* next, const DeltaLabMarks& marks, const std::string& label);

// The toggles of the viewers as marks.
DeltaLabMarks ViewerMarks();

}  // namespace gui::reports
