#pragma once
// The panels of the accuracy check, drawn from its state (accuracy_check.h) and the input
// block alone.

#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::primarydata {

void PaintAccuracyLegend(platform::gfx::Canvas& dc, platform::gfx::Size client);
void PaintAccuracyCurves(platform::gfx::Canvas& dc, platform::gfx::Size client);
// Once per opening; later paints leave the strips as they are.
void PaintAccuracyFlakes(platform::ui::Window panel);
void PaintAccuracyValueTable(platform::gfx::Canvas& dc, platform::gfx::Size client);
void PaintAccuracyBandBars(platform::gfx::Canvas& dc, platform::gfx::Size client);
void PaintAccuracySparkleChart(platform::gfx::Canvas& dc, platform::gfx::Size client);
void PaintAccuracyLabTable(platform::gfx::Canvas& dc, platform::gfx::Size client);
void PaintAccuracyFormula(platform::gfx::Canvas& dc, platform::gfx::Size client);

}  // namespace gui::primarydata
