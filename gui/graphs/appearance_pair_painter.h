#pragma once
// Target and trial side by side in one span of a window. The ray-traced presentation is one
// picture whose halves carry the two samples; the flake-strip presentation splits the span
// at its middle for two flake strips.

#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::graphs {

// The two halves of a span: (first, middle) and (middle, second), the middle rounded towards
// zero from the first value, so an odd span gives the first half the smaller part.
struct SpanHalves {
  int first[2];
  int second[2];
};
SpanHalves SplitAppearanceSpan(const int horizontal[2]);

// The ray-traced pair: each sample's render parameters from its texture values (no surface
// reading, so the default reflectivity), its angle colour tables from its spectra, then the
// picture in the span. Draws nothing while the renderer is not initialised.
void PaintAppearancePairRayTraced(platform::gfx::Canvas& canvas, const int horizontal[2], const int vertical[2],
                                  const core::AngleSpectra (&spectra)[2], core::ColourTriple (&triples)[2][10],
                                  const core::TextureValues (&texture)[2]);

// The pair in the span of `window`. Flake strips (ray_traced 0): the target in the first
// half, the trial in the second, each painted by PaintFlakeImage with the frame, extents,
// mapping mode, origin fractions, stripe count, colour mode and conversion mode as given.
// The ray-traced picture (ray_traced not 0) uses only the spans, spectra and texture values.
void PaintAppearancePair(const platform::ui::Window& window, const platform::gfx::Rect& frame, int extent_x,
                         int extent_y, int mapping_mode, float origin_x, float origin_y, const int horizontal[2],
                         const int vertical[2], int stripes, const core::AngleSpectra (&spectra)[2],
                         core::ColourTriple (&triples)[2][10], int colour_mode, const core::TextureValues (&texture)[2],
                         int ray_traced, int conversion_mode);

}  // namespace gui::graphs
