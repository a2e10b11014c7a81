#pragma once
// The spectral page (kind 0: reflectance curves and the image statistics of target and
// sample), the history trend page (kind 1) and the status panel (kind 3) of the enlarged graph window, drawn with the
// conventions of enlarged_graph_painters.h.

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::graphs {

void PaintSpectralGraph(platform::gfx::Canvas& canvas, platform::gfx::Size frame);
void PaintHistoryTrend(platform::gfx::Canvas& canvas, platform::gfx::Size frame);
// Kind 3: the shown sample's state, its L*a*b* table and the window's images (each drawn
// only when its ExGraphImageLoaded flag is 1).
void PaintStatusPanel(platform::gfx::Canvas& canvas, platform::gfx::Size frame,
                      const platform::gfx::Image (&images)[9]);

}  // namespace gui::graphs
