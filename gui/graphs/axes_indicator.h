#pragma once
// The view-axes indicator: three short axes turned and foreshortened as the owner's 3D graph
// is viewed, with the three coordinate planes marked I, II and III.

#include "gui/graphs/view3d_presets.h"
#include "platform/gfx/canvas.h"

namespace gui::graphs {

// Paints the indicator over the whole of `client` (a picture's client rectangle, left and
// top 0) with View3DState, or for owner kind 6 with the current pane's view set. A pane
// whose graph kind has no 3D view shows the black background only.
void DrawViewAxes(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int owner_kind);

}  // namespace gui::graphs
