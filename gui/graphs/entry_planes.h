#pragma once
// The small comparison graphs of a database entry against a reference, drawn on a logical
// canvas whose origin the caller has set (x to the right, y upward, a graph 1000 high): the
// spectral curves, the colour plane (a* b* field at L* 50 with a lightness strip) and the
// texture plane (Sa-Si field with the Sg and G strip). Marks show absolute values or, with
// `differences`, the sample minus the reference from the centre.
//
// The colour field depends only on the current illuminant's white point (observer included)
// and the RGB working space; its colours are computed once for each such setting and kept,
// since every row of a list paints it on every refresh.

#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "platform/gfx/canvas.h"

namespace gui::graphs {

void PaintEntrySpectralGraph(platform::gfx::Canvas& dc, const core::AngleSpectra& reference,
                             const core::AngleSpectra& trial, int geometries, int bands);

// `reference_lab` and `trial_lab` per geometry: the stored values (absolute form) or the
// colours of the spectra (difference form).
void PaintEntryColourPlane(platform::gfx::Canvas& dc, const core::ColourTriple* reference_lab,
                           const core::ColourTriple* trial_lab, int geometries, bool differences);

// `frame_pen` draws the outlines (the compact list draws them lighter); `axes` draws the
// centre lines of the difference form.
void PaintEntryTexturePlane(platform::gfx::Canvas& dc, const core::TextureValues& reference,
                            const core::TextureValues& trial, bool differences, bool light_frames = false);

}  // namespace gui::graphs
