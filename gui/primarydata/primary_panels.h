#pragma once
// The measured-data panel of the primary-data editor: one frame for every colorant kind and
// panel mode, driven by a table of rows, extents, origins, plot height and list positions.
// Each row draws the spectra of its draw-down over white and over black on a shared scale,
// with the L*a*b* values of five geometries.

#include "platform/gfx/canvas.h"

namespace gui::primarydata {

// Full-scale ladders in percent reflectance.
inline constexpr double kReflectanceScaleSteps[17] = {0,   2,   5,   10,  20,  30,  40,  50, 80,
                                                      100, 120, 150, 200, 250, 300, 350, 400};
inline constexpr double kEffectScaleSteps[15] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300, 350, 400};

// Paints the panel of `kind` in `mode` into `client` of `dc`; another kind or mode paints
// only the black fill.
void PaintPrimaryPanel(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int kind, int mode);

}  // namespace gui::primarydata
