#pragma once
// The displays of the confocal microscope folder viewer, each drawing its whole picture into
// the rectangle it is given: one image at its own size, the four first images together, the
// height map as a point cloud and the optics image's Lab distribution box.

#include "gui/images/confocal_maps.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::images::microscope {

// The images of the folder in mode order, null for one not loaded.
using ConfocalImages = const platform::gfx::Image* const (&)[kConfocalImageCount];

// Modes 0..4: the image centred unscaled (cut at the edges) below its title.
void PaintConfocalImage(platform::gfx::Canvas& dc, const platform::gfx::Rect& r, int mode, ConfocalImages images);
// Mode 8: the top-left quarter of each of the first four loaded images, tiled about the centre.
void PaintConfocalAllImages(platform::gfx::Canvas& dc, const platform::gfx::Rect& r, ConfocalImages images);
// Mode 7: every flat pixel (edge class 5 or less) at its height in a 1024 x 768 x 512 box.
void PaintConfocalHeight3D(platform::gfx::Canvas& dc, const platform::gfx::Rect& r, const ConfocalMaps& maps);
// Mode 5: the a*-b* density on the floor, L*-a* and L*-b* on the back walls, from the shared
// captured-image tables.
void PaintConfocalLabBox(platform::gfx::Canvas& dc, const platform::gfx::Rect& r);

}  // namespace gui::images::microscope
