#pragma once
// The instrument pictures of the measurement windows and the compact measurement dialogs: a
// bitmap resource per model, drawn here as a named plate where the installation has none.

#include "platform/gfx/canvas.h"

namespace gui::graphs {

// The bitmap resource id of a model's picture, 0 when the model has none. The Vexa window's
// table ends at model 42, and its models 37 to 40 have none either.
int InstrumentPictureResource(int model, bool vexa);
// Registers a drawn picture (a framed plate with the instrument's name) for each picture id
// that has no registered bitmap yet; an installation's own bitmaps registered earlier stay.
void RegisterInstrumentPictures();
// White, then the model's picture at (0, 0), clipped to the pane.
void PaintInstrumentPicture(platform::gfx::Canvas& dc, platform::gfx::Size size, int model, bool vexa);

}  // namespace gui::graphs
