#pragma once
// The sample-image viewer's graphs of the image analysis, each drawing its whole picture into
// the rectangle it is given: the colour distribution as needles or density planes on the
// faces of a 3D box (CIELAB or RGB), the channel profiles with their peak figures, the block
// a*-b* scatter with its regression line, and the particle and fractal panels.

#include "platform/gfx/canvas.h"

namespace gui::images {

enum class ColourSpace { kLab, kRgb };

// Needles a tenth of each occupied cell's count long, standing into the box from its face;
// without an image only the frame.
void PaintDistribution3D(platform::gfx::Canvas& dc, const platform::gfx::Rect& r, ColourSpace space, bool loaded);
// The three pair tables as density planes (square-root levels) on the floor and back walls.
void PaintDistributionPlanes(platform::gfx::Canvas& dc, const platform::gfx::Rect& r, ColourSpace space);
// Profiles of L*, a*, b* (CIELAB) or R, G, B and their mean (RGB), with the peak analysis of L*
// or of the mean and the occupancy figures.
void PaintChannelProfiles(platform::gfx::Canvas& dc, const platform::gfx::Rect& r, ColourSpace space);
// The a*, b* of the first columns x rows 8 x 8 blocks and the line of b* on a*.
void PaintBlockAbScatter(platform::gfx::Canvas& dc, const platform::gfx::Rect& r, int columns, int rows);
// The contrast at seven resolutions, and the mean block range at seven box sizes with the
// fractal dimensions, of the captured image's statistics.
void PaintParticleInfo(platform::gfx::Canvas& dc, const platform::gfx::Rect& r);
void PaintFractalInfo(platform::gfx::Canvas& dc, const platform::gfx::Rect& r);

}  // namespace gui::images
