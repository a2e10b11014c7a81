#pragma once
// The flake appearance image of one effect-paint sample: a curved panel seen under one light,
// drawn as a stack of bands from +45 degrees about the surface normal (band 0) to -45 (the
// last), each in the paint's colour at that viewing angle, with the light IlluminationAngle
// degrees off the viewing direction. The colours come from the sample's multi-angle spectra
// through the appearance model's incidence-group tables. One member adds grain and sparkle
// from the sample's texture values.
//
// The window painters render their bands into an image and copy it to the window once, so
// two calls that paint two halves of one picture leave each other's half alone.

#include <array>
#include <cstdint>
#include <span>

#include "appearance/flake_colours.h"
#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace gui::graphs {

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

// A logical-mapping layout (placement 0) of one strip from x0 to x1 and y0 to y1.
FlakeImageLayout FlakeStripLayout(platform::gfx::Rect target, int logical_width, int logical_height, float origin_x,
                                  float origin_y, int x0, int x1, int y0, int y1, int band_count);

// The check windows' comparison strips over the whole window (cleared black first): the
// standard, the trial, the simulation and the standard again, side by side (x 40..960 of
// 1000, y 50..650 of 700), from each sample's first `geometries` geometries and `bands`
// bands.
void PaintComparisonStrips(platform::ui::Window window, const core::AngleSpectra& standard,
                           const core::AngleSpectra& trial, const core::AngleSpectra& simulation, int geometries,
                           int bands);

// The sample's texture values at 15, 45 and 75 degrees and its graininess.
struct FlakeSparkle {
  float sparkle_area[3] = {};
  float sparkle_intensity[3] = {};
  float graininess = 0;
};

using ::appearance::FlakeBandAngles;
// The y bounds of band j of h for a placement (first, second).
void FlakeBandBounds(int placement, int y0, int y1, int j, int h, int& first, int& second);

// Paints the bands in the canvas's current mapping (the window painters below set the
// placement's). `spectra` and `xyz`: one row per WorkingGeometry row; colour source 0 computes the XYZ,
// 1 takes `xyz`; shading 0 and 1 multiply by the cosine of the light's polar angle, 2 does
// not. A row the grouping names beyond the tables reads as zero; without any in-plane
// geometry the bands are black.
void PaintFlakeBands(platform::gfx::Canvas& dc, const FlakeImageLayout& layout,
                     std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                     int colour_source, int shading, const FlakeSparkle* sparkle = nullptr);

void PaintFlakeImage(platform::ui::Window window, const FlakeImageLayout& layout,
                     std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                     int colour_source, int shading);

// A colorant's chip on a 1280 x 768 touch screen: flake strips of `reflectance` over every
// geometry and band in use, from x0 to x1 and y0 to y1.
void PaintFlakeChip(platform::ui::Window window, const core::AngleSpectra& reflectance, int x0, int x1, int y0, int y1);
// The same into a canvas whose origin is the screen's.
void PaintFlakeChip(platform::gfx::Canvas& dc, const core::AngleSpectra& reflectance, int x0, int x1, int y0, int y1);
// What PaintFlakeImage copies to the window: the image of the device pixels the bands cover
// and, in `box`, where they lie in the client area; a null image when they cover none.
platform::gfx::Image RenderFlakeImage(const FlakeImageLayout& layout, std::span<const core::Spectrum31> spectra,
                                      std::span<const core::ColourTriple> xyz, int colour_source, int shading,
                                      platform::gfx::Rect& box);
// With grain and sparkle drawn from the process-wide generator (CrtRand), which it does not seed.
void PaintLitFlakeImage(platform::ui::Window window, const FlakeImageLayout& layout,
                        std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                        int colour_source, int shading, const FlakeSparkle& sparkle);

// The same over spectra of 35 values on the measurement wavelength grid, up to 100
// geometries an incidence group; always with the logical mapping (placement 0).
using GridSpectrum = std::array<double, 35>;
void PaintFlakeImageOnGrid(platform::ui::Window window, FlakeImageLayout layout, std::span<const GridSpectrum> spectra,
                           std::span<const core::ColourTriple> xyz, int colour_source, int shading);

// The same with the colours from the per-geometry log tables (the first 31 of 35 values);
// with colour source 0 it writes every geometry's computed XYZ into `xyz`. Nothing is drawn
// when the tables stay empty (no in-plane geometry, or a first value of 0).
void PaintFlakeImageFromLogTables(platform::ui::Window window, FlakeImageLayout layout,
                                  std::span<const GridSpectrum> spectra, std::span<core::ColourTriple> xyz,
                                  int colour_source, int shading);

// Onto a printer page: the device context goes to the twips mapping (y upwards) and stays
// so; the spans are layout units moved by the offsets (truncated) and multiplied by
// `scale` (and x by `extra_x_scale`). `layout`'s target, extents and placement are not used.
void PrintFlakeImage(platform::gfx::Canvas& dc, float offset_x, float offset_y, const FlakeImageLayout& layout,
                     std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                     int colour_source, int shading, float scale, float extra_x_scale);

// From a ready table of 61 colours (0..1) for the aspecular angles -180 to +180 degrees in
// 6 degree steps, one table for every incidence angle, evaluated with `mode`; no shading.
// The drawing area is `width` x `height` device pixels from the client origin; placement 0
// sets its viewport extent, any other leaves the extent as the device context has it.
void PaintFlakeImageFromColorTable(platform::ui::Window window, int width, int height, FlakeImageLayout layout,
                                   const float table61[61][3], int mode);

using ::appearance::kFlakeSamples;
using ::appearance::RenderFlakeImagePixels;

}  // namespace gui::graphs
