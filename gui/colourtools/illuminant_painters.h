#pragma once
// The five panels of the light-source settings dialog: the list of user illuminants, the
// SPD graph, the chromaticity diagram with Tc, Duv and the rendering indices, the display
// colour of the SPD and the observer lamps. They only read the dialog's state.

#include "gui/colourtools/illuminant_dialog.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::colourtools {

// Each takes the canvas of its panel and the panel's client rectangle.
void PaintIlluminantList(platform::gfx::Canvas& dc, const platform::gfx::Rect& panel, const IlluminantDialogState& s);
void PaintSpdGraph(platform::gfx::Canvas& dc, const platform::gfx::Rect& panel, const IlluminantDialogState& s);
void PaintChromaticityPanel(platform::gfx::Canvas& dc, const platform::gfx::Rect& panel,
                            const IlluminantDialogState& s);
void PaintSpdSwatch(platform::gfx::Canvas& dc, const platform::gfx::Rect& panel, const IlluminantDialogState& s);
void PaintObserverLamp(platform::gfx::Canvas& dc, const platform::gfx::Rect& panel, bool lit);

// The list row text of record e ("%03d: %-30s" and the first of its assignment marks).
std::string IlluminantListRow(const IlluminantDialogState& s, int e);
// The colour field of the chromaticity diagram, one pixel per logical cell (400 x 450), row
// 0 at chromaticity y 0.898 (the top).
platform::gfx::Image ChromaticityField();
// Display colour of an XYZ as the panels show it: all three dimmed to 0.4 when any working
// RGB component is exactly 0, then 0..255.
platform::gfx::Color PanelColour(double x, double y, double z);

}  // namespace gui::colourtools
