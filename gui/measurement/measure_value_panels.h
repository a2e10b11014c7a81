#pragma once
// Painters of the panes of the measurement windows that depend on the instrument only through
// the global measurement state: the instrument picture, the spectral plot, the slot panel and
// the values panel. Both windows (the standard one and the Vexa variant) call them with their
// own client canvas.

#include "gui/graphs/instrument_pictures.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::measurement {

using graphs::InstrumentPictureResource;
using graphs::PaintInstrumentPicture;
using graphs::RegisterInstrumentPictures;

// The spectral panel without its appearance strips: black, then in its logical mapping the grid,
// the curves of every measured slot and of the result on the automatic full scale, the frame
// and the scale caption. The canvas is left in the text mapping. Returns the full scale in
// percent.
double PaintSpectralPlot(platform::gfx::Canvas& dc, platform::gfx::Size size);
// The full scale in percent of the spectral panel for the largest reflectance in percent: the
// first step of the scale table at or above it, 500 when it is 0 or above 500.
double SpectralFullScale(double largest);

// The slot panel: per slot the largest, smallest and mean deviation from the result, its grade
// and use, a frame round the current slot; in calibration mode the instrument's instructions
// (the Vexa window has none for the CM36-dG).
void PaintSlotPanel(platform::gfx::Canvas& dc, platform::gfx::Size size, int model, bool vexa);

// The geometries with the result's L*a*b*, then the instrument's own block: the effect values
// with their spread and the camera figures of models 12 and 13, the Micro Tri Effect's
// values (41, 42), the Spectra2 figures (43, 44) and the CM36-dG's 60-degree gloss (45).
// The Vexa window shows the block of models 12 and 13 only.
void PaintValuesPanel(platform::gfx::Canvas& dc, platform::gfx::Size size, int model, bool vexa);

// The four pictures of the Micro Tri Effect models: holders 1..4 (15 degree contour and
// monochromatic, 45 degree contour and monochromatic), 320 x 240 centre crops with captions;
// a holder is drawn when its SampleImageState is above 0 and it holds a picture.
void PaintTriEffectImages(platform::gfx::Canvas& dc, platform::gfx::Size size,
                          const platform::gfx::Image (&holders)[5]);

// A w x h rectangle taken from the centre of `image`, drawn at (x, y); what of the rectangle
// lies outside the picture is left as it is.
void DrawCentreCrop(platform::gfx::Canvas& dc, const platform::gfx::Image& image, int x, int y, int w, int h);

}  // namespace gui::measurement
