#pragma once
// The measured-data panel of the primary-data editor: one frame for every colorant kind and
// panel mode, driven by a table of rows, extents, origins, plot height and list positions.
// Each row draws the spectra of its draw-down over white and over black on a shared scale,
// with the L*a*b* values of five geometries; beside them the rows with image data show
// colour histograms and image-band bars, or for effect colorants under the "Image" toggle
// sparkle diagrams of their texture values. The flop-control panel adds graphs over its
// concentration levels.

#include <cstdint>

#include "core/data/state/primary_editor_state.h"
#include "core/data/texture_values.h"
#include "gui/primarydata/editor_core.h"
#include "platform/gfx/canvas.h"

namespace gui::primarydata {

// Full-scale ladders in percent reflectance.
inline constexpr double kReflectanceScaleSteps[17] = {0,   2,   5,   10,  20,  30,  40,  50, 80,
                                                      100, 120, 150, 200, 250, 300, 350, 400};
inline constexpr double kEffectScaleSteps[15] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300, 350, 400};

// The full scale a row of `kind` in `mode` takes for its largest 100 x reflectance `m`.
double PanelRowFullScale(int kind, int mode, double m);

// What a panel row shows beside its spectra, over white [0] and over black [1].
struct PanelRowImage {
  std::int32_t profiles[2][3][100] = {};  // L*, a*, b* profiles of the colour histograms
  float bands[2][7] = {};                 // the seven image-band values
  core::TextureValues texture[2] = {};    // the sparkle and graininess values
};
// Reads the image data of panel row `row` under `view` (kind, mode, image angle) from the
// record buffers; a row without image data, and an image angle outside 0..2, give zeros.
PanelRowImage ReadPanelRowImage(const core::PrimaryEditorWords& view, int row);

// The height factor of the histogram profiles of an absorption row: the largest of the
// six profiles reaches the box top of 200; 0.018 when all are 0.
float NormalisedProfileFactor(const PanelRowImage& image);

// Whether a sparkle diagram of `kind` in `mode` marks the values `t`.
bool SparkleMarked(int kind, int mode, const core::TextureValues& t);

// Paints the panel of the view's kind and mode into `client` of `dc`; another kind or mode
// paints only the black fill.
void PaintPrimaryPanel(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                       const core::PrimaryEditorWords& view);

}  // namespace gui::primarydata
