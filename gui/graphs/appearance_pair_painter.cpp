/*
 * Paints two samples side by side, either through the ray-traced renderer as one image or as two
 * flake images that split the horizontal span. The ray-traced path loads parameters and colour
 * tables for both samples before showing the image once; the flake path paints each half on its
 * own.
 */
#include "gui/graphs/appearance_pair_painter.h"

#include <span>

#include "engine/texture/texture_render.h"
#include "gui/graphs/appearance_renderer.h"
#include "gui/graphs/flake_painters.h"

namespace gui::graphs {

// The halves share the middle coordinate, and an odd width leaves the extra unit on the right: 10
// to 21 becomes 10 to 15 and 15 to 21.
SpanHalves SplitAppearanceSpan(const int horizontal[2]) {
  const int middle = horizontal[0] + (horizontal[1] - horizontal[0]) / 2;
  return {{horizontal[0], middle}, {middle, horizontal[1]}};
}

void PaintAppearancePairRayTraced(platform::gfx::Canvas& canvas, const int horizontal[2], const int vertical[2],
                                  const core::AngleSpectra (&spectra)[2], core::ColourTriple (&triples)[2][10],
                                  const core::TextureValues (&texture)[2]) {
  // Without a ready renderer nothing is set or drawn, and the caller is not told.
  if (!AppearanceRendererReady()) return;
  for (int sample = 0; sample < 2; ++sample) {
    const float surface[3] = {0.0f, 0.0f, 0.0f};
    AppearanceRenderParameters parameters{};
    engine::TextureToRenderParameters(texture[sample], surface, parameters);
    SetAppearanceRenderParameters(parameters, sample);
  }
  // The sample number picks the renderer slot, and must match the one its parameters were stored
  // under above.
  for (int sample = 0; sample < 2; ++sample) BuildAngleColourTables(spectra[sample], triples[sample], sample);
  ShowAppearanceImage(canvas, horizontal, vertical);
}

void PaintAppearancePair(const platform::ui::Window& window, const platform::gfx::Rect& frame, int extent_x,
                         int extent_y, int mapping_mode, float origin_x, float origin_y, const int horizontal[2],
                         const int vertical[2], int stripes, const core::AngleSpectra (&spectra)[2],
                         core::ColourTriple (&triples)[2][10], int colour_mode, const core::TextureValues (&texture)[2],
                         int ray_traced, int conversion_mode) {
  // This path ignores the frame, extents, mapping, origin, stripes and both colour settings; only
  // the spans, spectra, triples and texture count. The renderer is checked before the device
  // context is created.
  if (ray_traced != 0) {
    if (!AppearanceRendererReady()) return;
    platform::ui::ClientDC dc(window);
    PaintAppearancePairRayTraced(dc, horizontal, vertical, spectra, triples, texture);
    return;
  }
  const SpanHalves halves = SplitAppearanceSpan(horizontal);
  for (int sample = 0; sample < 2; ++sample) {
    // The layout is built afresh for each sample, and only the horizontal limits differ: sample 0
    // takes the first half, sample 1 the second.
    FlakeImageLayout layout;
    layout.target = frame;
    layout.logical_width = extent_x;
    layout.logical_height = extent_y;
    layout.placement = mapping_mode;
    layout.origin_x = origin_x;
    layout.origin_y = origin_y;
    layout.x_left = sample == 0 ? halves.first[0] : halves.second[0];
    layout.x_right = sample == 0 ? halves.first[1] : halves.second[1];
    layout.y0 = vertical[0];
    layout.y1 = vertical[1];
    layout.band_count = stripes;
    PaintFlakeImage(window, layout, std::span<const core::Spectrum31>(spectra[sample]),
                    std::span<const core::ColourTriple>(triples[sample]), colour_mode, conversion_mode);
  }
}

}  // namespace gui::graphs
