#include "gui/graphs/appearance_pair_painter.h"

#include "engine/texture/texture_render.h"
#include "gui/graphs/appearance_renderer.h"

namespace gui {

SpanHalves SplitAppearanceSpan(const int horizontal[2]) {
  const int middle = horizontal[0] + (horizontal[1] - horizontal[0]) / 2;
  return {{horizontal[0], middle}, {middle, horizontal[1]}};
}

void PaintAppearancePairRayTraced(platform::gfx::Canvas& canvas, const int horizontal[2], const int vertical[2],
                                  const core::AngleSpectra (&spectra)[2], core::ColourTriple (&triples)[2][10],
                                  const core::TextureValues (&texture)[2]) {
  if (!AppearanceRendererReady()) return;
  for (int sample = 0; sample < 2; ++sample) {
    const float surface[3] = {0.0f, 0.0f, 0.0f};
    AppearanceRenderParameters parameters{};
    engine::TextureToRenderParameters(texture[sample], surface, parameters);
    SetAppearanceRenderParameters(parameters, sample);
  }
  for (int sample = 0; sample < 2; ++sample) BuildAngleColourTables(spectra[sample], triples[sample], sample);
  ShowAppearanceImage(canvas, horizontal, vertical);
}

}  // namespace gui
