#pragma once
// The pictures of a sample lit from one incidence angle and seen from many directions at once:
// the radial hemisphere of a colour quantity or a reflectance, the log-reflectance relief, the
// colour dome, the flat colour map and the total image with the curved-panel strip. Each
// painter takes its grid of node values or colours already computed (the callers fill them
// through a node callback and may keep them between repaints, as only the view changes on a
// drag) and paints a whole frame of `client` size onto `dc`.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "appearance/bidirectional_model.h"
#include "platform/gfx/canvas.h"

namespace gui::appearance {

using ::appearance::NodeColour;

// The radial hemisphere: value[l][i] at phi = 5l, theta = 5i degrees; radius value x factor / scale.
struct HemisphereGrid {
  float value[73][19] = {};
};
struct HemisphereLabels {
  double theta = 0, phai = 0, scale = 1;
};
// `reflectance` also rings the meridians' nodes.
void PaintHemisphere(platform::gfx::Canvas& dc, platform::gfx::Rect client, const HemisphereGrid& grid, double factor,
                     const HemisphereLabels& labels, int illuminant_angle, bool reflectance);

// Relief heights h[i][j] at phi out = 3i, theta out = 3j degrees (0..360, 0..180).
struct ReliefGrid {
  float h[121][61] = {};
};
void PaintReliefView(platform::gfx::Canvas& dc, platform::gfx::Rect client, const ReliefGrid& grid,
                     int illuminant_angle);

// Node colours c[i][j] at phi out = 3i, theta out = 3j degrees; the dome reads i < 120, j < 30.
struct ColourGrid {
  NodeColour c[121][61] = {};
};
// How the light's dot is filled: white, or with the colour of the last patch drawn.
enum class DomeDot { kWhite, kLastPatch };
void PaintColourDome(platform::gfx::Canvas& dc, platform::gfx::Rect client, const ColourGrid& grid,
                     int illuminant_angle, DomeDot dot = DomeDot::kWhite);

// Per measured geometry the measured colour and the model's.
struct GeometrySwatch {
  NodeColour measured, model;
};
// The curved panel's samples 0..900 and, every fifth, the profile rows of `bands` values.
struct PanelStrip {
  NodeColour colour[901] = {};
  float profile[181][35] = {};
  int bands = 2;
};
// Without a grid or a strip the map's frame, grid and labels alone.
void PaintColourMap(platform::gfx::Canvas& dc, platform::gfx::Rect client, const ColourGrid* grid,
                    const std::vector<GeometrySwatch>& swatches, const PanelStrip* strip, int illuminant_angle);
void PaintTotalView(platform::gfx::Canvas& dc, platform::gfx::Rect client, const std::vector<GeometrySwatch>& swatches,
                    const PanelStrip& strip, int illuminant_angle);

// The grids from a node callback: (theta out, phi out) in degrees.
void FillReliefGrid(ReliefGrid& grid, const std::function<float(double to, double po)>& height);
// Rows j <= `last_row` (30 for the dome, 60 for the map).
void FillColourGrid(ColourGrid& grid, int last_row, const std::function<NodeColour(double to, double po)>& colour);

}  // namespace gui::appearance
