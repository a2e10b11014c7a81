#pragma once
// The thickness simulation's panels: the formula's appearance at three film thicknesses
// over the measured substrate and between white and black, and the table of its L*a*b* at
// 25, 45 and 75 degrees for the thinner and thicker film against the standard.

#include <array>
#include <string>

#include "core/colour/colour_types.h"
#include "core/colour/texture_difference.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::graphs {

struct ThicknessImagesInput {
  const core::AngleSpectra (*variants)[3] = nullptr;  // [variant][measured, white, black]
  const core::AngleSpectra* substrate = nullptr;
  const core::AngleSpectra* white = nullptr;
  const core::AngleSpectra* black = nullptr;
  std::string substrate_name;
  int geometries = 0;
  int bands = 31;
  bool clear = true;  // black first (a whole-dialog repaint), else over the last picture
};
void PaintThicknessImages(platform::ui::Window window, const ThicknessImagesInput& in);

// lab[variant][angle row]: the STD column is variant 1, TRIAL and DELTA the other two.
void PaintTrialStandardTable(platform::gfx::Canvas& dc, platform::gfx::Size client,
                             const std::array<std::array<core::ColourTriple, 3>, 3>& lab);

}  // namespace gui::graphs

namespace gui::graphs {

// The cost simulation's lower panel compares a pair of colours (the first the standard):
// geometry by geometry the edition's colour difference and sample minus standard of L*, a*
// and b*, and the flop values of both; geometries at or beyond the count stay 0.
struct CostDifferenceFigures {
  int count = 0;
  double de[10] = {};
  core::ColourTriple delta[10] = {};
  double flop_standard = 0.0, flop_sample = 0.0;
};
CostDifferenceFigures CompareCostPair(const core::AngleSpectra& standard, const core::AngleSpectra& sample,
                                      int geometries);

// The scales of the colour and the texture plane: indices into {0, 1, 2, 3, 4, 5, 8, 10, 12,
// 15, 20, 25, 30, 50} for the largest difference. Colour: two steps above its bracket, at most
// the last (also for 0 or beyond 50); texture: one step above, at least 8 (also for 0).
int CostColourScaleIndex(double largest);
int CostTextureScaleIndex(double largest);
double CostScale(int index);

// The images of the panel's first form: the target over white and black beside the
// simulation, and the simulation over white beside it over black.
struct CostImageInput {
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* on_white = nullptr;
  const core::AngleSpectra* on_black = nullptr;
  const core::AngleSpectra* white = nullptr;
  const core::AngleSpectra* black = nullptr;
  int geometries = 0;
};
// Each form clears the panel black first when `clear` (a whole repaint).
void PaintCostImagePanel(platform::ui::Window window, const CostDifferenceFigures& f, const CostImageInput& in,
                         bool clear);
// Three Da*-Db* planes over a fixed colour field, with a lightness bar, at geometries 0, 2, 4.
void PaintCostColourPlane(platform::ui::Window window, const CostDifferenceFigures& f, bool clear);
// The texture of the sample against the standard's at 15 and 45 degrees: the figures and a
// dSa-dSi plane with the tolerance contours 1.0 and 1.5 and the sparkle-grade bars.
void PaintCostTexturePanel(platform::ui::Window window, const core::TextureValues& standard,
                           const core::TextureValues& sample, bool clear);
// Where the texture plane puts a sample's differences (dSa across, dSi up, about the centre
// 200, 200 at full scale `scale`), and a point of the Si-against-Sa tolerance contour.
platform::gfx::Point TexturePlanePoint(double d_sa, double d_si, double scale);
platform::gfx::Point TextureContourPoint(const core::ContourPoint& offset, double scale);

}  // namespace gui::graphs
