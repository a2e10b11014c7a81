#pragma once
// The graph kinds of the appearance measurement window that are panels of their own rather
// than members of the plane, curve and 3D families: the sides' sample images, the hue-angle
// panels (C*h-L*h and L*h-L*C*), the histogram and particle analysis, the sparkle plane, the
// colour image and the colour value table, the direction-vector graph, the multi-position
// calibration map and the LED mix's figures.

#include "gui/gonio/gonio_painters.h"
#include "platform/gfx/canvas.h"

namespace gui::gonio {

// Whether `kind` is one of these panels.
bool IsPanelKind(int kind);
// The whole area (w x h pixels) of a panel kind; may write the automatic spans of its area.
void PaintPanelKind(platform::gfx::Canvas& dc, int w, int h, const AreaPaintArgs& args);

// The calibration map's colour of a value c: black below 0, then seven bands of 10 from
// black through blue, cyan, green, yellow, red and magenta to white at 70 and above.
platform::gfx::Color ColourBandRamp(double c);

// The span of an axis chosen from its largest value (step 18, 100, for 0); in automatic mode
// written back with a start of 0, in fixed mode the stored span.
double PanelAxisSpan(int area, int axis, double largest);

// The summed viewing directions of the direction-vector graph, one curve of 31 bands per
// side and geometry set (0: the 45-degree incidence rows 0..9, 1: the 15-degree rows 10..18).
void DirectionVectorCurves(int side, double curves[2][31][3]);

}  // namespace gui::gonio
