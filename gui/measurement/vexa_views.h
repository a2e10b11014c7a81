#pragma once
// The eight views of the Vexa measurement window's view pane over one slot (core::VexaDataSet)
// of the Vexa record and of the appearance export arrays derived from it: the L* image, its
// projection density, the L* mesh with its peaks, the measured and calculated L*-C*
// distributions per hue range, the frequency curve, the sample images and the peak profile
// distribution. Each painter clears the pane and repaints it whole from the globals.

#include "platform/gfx/canvas.h"
#include "platform/gfx/types.h"

namespace gui::measurement {

// The continuous false-colour scale of the views (RainbowScale banded by tens over 0..70);
// `factor` 255, or 256 for the peak profile cells (a component of 256 becomes 255).
platform::gfx::Color VexaScaleColour(double v, int factor = 255);

// The figures view 0 prints, over the pixels it drew.
struct LImageFigures {
  int drawn = 0;
  double l_average = 0, l_deviation = 0, y_average = 0, y_deviation = 0;
};

LImageFigures DrawLImageView(platform::gfx::Canvas& dc, platform::gfx::Size size);
void DrawLProjectionView(platform::gfx::Canvas& dc, platform::gfx::Size size);
// The sampling window the 3-D view shows at the current zoom and pan.
struct L3dWindow {
  int step = 2, n = 501, x0 = 50, y0 = 50;
};
L3dWindow VexaL3dWindow();
// The window shown and S.I., the mean height of the window points that lie in the image.
struct L3dFigures {
  L3dWindow window;
  int taken = 0;
  double si = 0;
};
L3dFigures DrawL3dView(platform::gfx::Canvas& dc, platform::gfx::Size size);
void DrawActDistributionView(platform::gfx::Canvas& dc, platform::gfx::Size size);
void DrawCalDistributionView(platform::gfx::Canvas& dc, platform::gfx::Size size);
void DrawFrequencyView(platform::gfx::Canvas& dc, platform::gfx::Size size);
void DrawPeakProfileView(platform::gfx::Canvas& dc, platform::gfx::Size size);

// On, the views draw each image pixel, cell and mark with its own canvas call instead of
// writing them into their image buffers; the pixels are the same, only slower. For checks.
void SetVexaReferencePaint(bool on);

// The views keep their last picture and copy it when painted again from the same record,
// slot, zoom, pan, 3-D view and pane; this drops the kept pictures.
void ForgetVexaViewPictures();

// One pan bar at a zoom level: range 0 .. picture - 1, its page and start position, and the
// largest position.
struct VexaPanBar {
  int page = 0, position = 0, max = 0;
};
VexaPanBar VexaPanBarAt(int level, int picture, int client);

}  // namespace gui::measurement
