#pragma once
// The spectral page (kind 0: reflectance curves and the image statistics of target and
// sample) and the history trend page (kind 1) of the enlarged graph window, drawn with the
// conventions of enlarged_graph_painters.h.

#include "platform/gfx/canvas.h"

namespace gui {

void PaintSpectralGraph(platform::gfx::Canvas& canvas, platform::gfx::Size frame);
void PaintHistoryTrend(platform::gfx::Canvas& canvas, platform::gfx::Size frame);

}  // namespace gui
