#pragma once
// The graph kinds of the appearance measurement window drawn through the area's own 3D view:
// the colour spaces in perspective (kinds 1, 3, 6), the spectral surfaces (8, 16), the
// measuring geometries (9, 10) and the detection directions of the rows (22).

#include "gui/gonio/gonio_painters.h"
#include "platform/gfx/canvas.h"

namespace gui::gonio {

// The whole area (w x h pixels) of a kind of the 3D family; may write the automatic spans of
// its area.
void PaintView3DFamily(platform::gfx::Canvas& dc, int w, int h, const AreaPaintArgs& args);

}  // namespace gui::gonio
