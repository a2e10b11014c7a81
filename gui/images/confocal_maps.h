#pragma once
// The confocal microscope folder viewer's pixel maps and height map: the loaded bitmaps copied
// into fixed 1024 x 768 maps, the colour-coded height image decoded into heights, scaled to
// 0..500, isolated outliers replaced and the sharpest edges flattened. The maps keep their
// contents between readings; they are allocated at first use (about 47 MB).

#include <cstdint>

#include "core/data/state/confocal_maps.h"
#include "platform/gfx/image.h"

namespace gui::images::microscope {

using PixelMap = std::int16_t[core::kConfocalWidth][core::kConfocalHeight][4];

enum ConfocalImage { kOptics, kLaser, kOpticsLaser, kHeight, kScanner, kConfocalImageCount };

struct ConfocalMaps {
  PixelMap optics, laser, optics_laser, height_colour;  // the scanner map is core::ConfocalScannerMap
  std::int16_t height[core::kConfocalWidth][core::kConfocalHeight];
  std::int16_t marks[core::kConfocalWidth + 2][core::kConfocalHeight + 2];
  double height_min = 10000, height_max = 0;
  PixelMap chroma;    // each pixel's a*, b* at L* = 50 as red, green, blue
  PixelMap gradient;  // grey 0..255 of the chroma image's local change, in words 0..2
};
ConfocalMaps& ConfocalMapTables();

// The height of one pixel of the colour scale black, blue, cyan, green, yellow, red: 0..1279;
// a colour off the scale gives `previous`.
int DecodeHeightPixel(int r, int g, int b, int previous);

// Copies `image` into `map`; positions outside the bitmap read as white.
void CopyPixelMap(const platform::gfx::Image& image, PixelMap& map);

// Steps after the copies: the height map decoded from the height-colour map (when
// `height_loaded`), scaled, outliers replaced and edges flattened; the mark map ends holding
// each interior pixel's edge class. Over the top-left `width` x `height` pixels (the
// microscope's whole 1024 x 768, or the analysis window of a measurement's images).
void AnalyseConfocalHeights(bool height_loaded, ConfocalMaps& maps, int width = core::kConfocalWidth,
                            int height = core::kConfocalHeight);

// Every loaded image copied (`images[k]` null for one not loaded), then the height steps.
void AnalyseConfocalImages(const platform::gfx::Image* const (&images)[kConfocalImageCount]);

}  // namespace gui::images::microscope
