#pragma once
// The flake appearance image of one effect-paint sample: a curved panel seen under one light,
// drawn as a stack of bands from +45 degrees about the surface normal (band 0) to -45 (the
// last), each in the paint's colour at that viewing angle, with the light IlluminationAngle
// degrees off the viewing direction. The colours come from the sample's multi-angle spectra
// through the incidence-group tables (brdf_tables.h). One member adds grain and sparkle from
// the sample's texture values.
//
// The window painters render their bands into an image and copy it to the window once, so
// two calls that paint two halves of one picture leave each other's half alone.

#include <cstdint>
#include <span>

#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui {

struct FlakeImageLayout {
  platform::gfx::Rect target;  // device pixels of the window's client area
  int logical_width = 0, logical_height = 0;
  // 0: logical mapping (y upwards), band 0 at the y1 end; 1: device pixels, band 0 at y0.
  int placement = 0;
  float origin_x = 0, origin_y = 1.0f;  // where the logical origin lies, as fractions of the target
  int x_left = 0, x_right = 0;
  int y0 = 0, y1 = 0;
  int band_count = 0;
};

// The sample's texture values at 15, 45 and 75 degrees and its graininess.
struct FlakeSparkle {
  float sparkle_area[3] = {};
  float sparkle_intensity[3] = {};
  float graininess = 0;
};

// The viewing angle of band j of h, and of the light (radians, as single precision).
void FlakeBandAngles(int j, int h, float& theta, float& theta_light);
// The y bounds of band j of h for a placement (first, second).
void FlakeBandBounds(int placement, int y0, int y1, int j, int h, int& first, int& second);

// Paints the bands in the canvas's current mapping (the window painters below set the
// placement's). `spectra` and `xyz`: one row per WorkingGeometry row; colour source 0 computes the XYZ,
// 1 takes `xyz`; shading 0 and 1 multiply by the cosine of the light's polar angle, 2 does
// not. A row the grouping names beyond the tables reads as zero; without any in-plane
// geometry the bands are black.
void PaintFlakeBands(platform::gfx::Canvas& dc, const FlakeImageLayout& layout, std::span<const core::Spectrum31> spectra,
                     std::span<const core::ColourTriple> xyz, int colour_source, int shading,
                     const FlakeSparkle* sparkle = nullptr);

void PaintFlakeImage(platform::ui::Window window, const FlakeImageLayout& layout,
                     std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                     int colour_source, int shading);
// With grain and sparkle drawn from the process-wide generator (CrtRand), which it does not seed.
void PaintLitFlakeImage(platform::ui::Window window, const FlakeImageLayout& layout,
                        std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                        int colour_source, int shading, const FlakeSparkle& sparkle);

// 301 samples from +45 degrees (sample 0) through 0 (sample 150) to -45 (sample 300), as
// 16-bit red, green, blue 0..255.
inline constexpr int kFlakeSamples = 301;
void RenderFlakeImagePixels(std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                            int colour_source, int shading, std::uint16_t out[kFlakeSamples][3]);

}  // namespace gui
