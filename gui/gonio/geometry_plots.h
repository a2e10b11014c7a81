#pragma once
// The "Measure Define" editor's geometry plot: the NORMAL plot of light and receiver
// directions over a spherical grid about the sample (every defined row or the current one),
// and the RUDU plot of the goniometer's arms, tilted and rotated plate and the resulting
// directions for the current row. Both project with the shared View3DState; their labels
// stay where they are while the view turns.

#include "platform/gfx/canvas.h"

namespace gui::gonio {

struct GeometryPlotInput {
  float norm[4] = {};  // Theta-in, Phai-in, Theta-out, Phai-out of the current row
  float rudu[4] = {};  // ILMNT, RCV, TILT, ROT
  int status = 0;      // 0 within the goniometer's limits
  int row = 0;         // the current row, shown as its variation number
  int show_mode = 1;   // 0 every row of the editor's table, 1 the current one
  int optical_mode = 0;
};

// The aspecular angle and the in-out angle of a NORMAL geometry, degrees.
double GeometryAspecularAngle(const float norm[4]);
double GeometryInOutAngle(const float norm[4]);

void DrawNormalGeometryPlot(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const GeometryPlotInput& in);
void DrawRuduGeometryPlot(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const GeometryPlotInput& in);

}  // namespace gui::gonio
