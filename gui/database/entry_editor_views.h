#pragma once
// The three views of the database entry editor, drawn from its working copy alone: the
// appearance (flake strips of substrate, target, trial and substrate), the spectra with the
// image histogram profiles and band bars of one image angle, and the trial's difference
// from the target on a ring target with a table of five geometries.

#include "gui/database/entry_editor_core.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::database {

void PaintEntryAppearanceView(platform::ui::Window panel, const EntryEditBuffer& edit);
void PaintEntrySpectralView(platform::gfx::Canvas& dc, platform::gfx::Size client, const EntryEditBuffer& edit,
                            int image_angle);
void PaintEntryDifferenceView(platform::gfx::Canvas& dc, platform::gfx::Size client, const EntryEditBuffer& edit,
                              int angle_offset);

// The formulation rows (name, percent and quantity of each of the fifteen rows, with a colour
// swatch) and the totals line of each layer panel; `top` is filled light grey without text for
// the one-layer layouts. Answers the two layer labels.
struct FormulationLabels {
  const char* base;
  const char* top;
};
FormulationLabels PaintEntryFormulation(platform::gfx::Canvas& rows, platform::gfx::Size rows_size,
                                        platform::gfx::Canvas& base, platform::gfx::Size base_size,
                                        platform::gfx::Canvas& top, platform::gfx::Size top_size,
                                        const EntryEditBuffer& edit);

// The spectral graph's full scale (percent) for a largest reflectance m.
double EntrySpectralScale(double m);

}  // namespace gui::database
