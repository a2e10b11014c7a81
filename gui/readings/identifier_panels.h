#pragma once
// The panels of the identifier dialog (CInputID): the mode banner over the appearance strip,
// the spectral graph, the toggle lamps, the gloss panel and the image panel, which shows the
// sample images or, for the BYK Spectra2Profiler (model 44) and Spectra2Guide (model 43),
// their reflection map and FL map. Each painter draws into a canvas of its own panel whose
// client size it is given; none writes any data it shows.

#include <array>
#include <cstdint>
#include <span>

#include "core/data/records/measure_record_codec.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace gui::readings::id_panels {

// The graph's full scale (percent) for the largest reflectance in percent; 400 when no step fits.
double ReflectanceFullScale(double peak_percent);
// The gloss profiles' full scale for their largest value: the first step that holds it, the
// value itself above 200, and 1 for nothing above 0.
float GlossFullScale(float peak);
// The false-colour ramp of the maps: black below 0 through blue, cyan, green, yellow, red and
// magenta to white from 70.
platform::gfx::Color FalseColourRamp(double x);

// The four toggles in the dialog's order.
enum Toggle { kMeasureReload = 0, kImageReload = 1, kMeasureDelete = 2, kImageDelete = 3 };

struct Curves {
  const float (*record)[31];   // SetSpectra of the record, 10 rows
  const double (*staged)[31];  // the staged measurement, 10 rows
  const int* toggles;          // 4 words
};

// Panel 1377: the mode banner ("APPEND: %05d" ...) and the record's appearance strip, with
// the staged measurement over its right part while the measure re-load toggle is on.
void PaintModeAndAppearance(platform::ui::Window panel, int mode, int index, const Curves& curves);
// Panel 1379: grid, the record's curves of geometries 0..4 (and the staged ones), frame and scale.
void PaintSpectralGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const Curves& curves);
void PaintToggleLamp(platform::gfx::Canvas& dc, platform::gfx::Size client, int on);
// Panel 2086: the gloss values and the two BRDF profiles of the measurement's gloss data.
void PaintGlossPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, const core::measure_codec::GlossRecord& g);

// The preview images: slots 0..3 the current measurement's, 4..7 those stored with the record.
struct PreviewImages {
  std::array<platform::gfx::Image, 8> image;
  std::array<int, 8> loaded{};
};
// Part 0 loads the current measurement's images (its image paths), part 1 the stored images
// of measure-set record `index`, by MeasureType. A file that does not load leaves its slot empty.
void LoadPreviewImages(PreviewImages& previews, int part, int measure_type, int index);
void PaintImagePanel(platform::gfx::Canvas& dc, platform::gfx::Size client, int measure_type,
                     const PreviewImages& previews, bool image_reload, bool image_delete);
// The 512 x 512 reflection map of a topography record (element [i][j] at pixel i, j).
void PaintProfilerMap(platform::gfx::Canvas& dc, platform::gfx::Size client, std::span<const std::uint8_t> topography,
                      bool image_delete);
// The FL map of a gonio record's 12 FL spectra, wavelength on both axes.
void PaintGuideMap(platform::gfx::Canvas& dc, platform::gfx::Size client, std::span<const std::uint8_t> gonio,
                   bool image_delete);

}  // namespace gui::readings::id_panels
