#pragma once
// The thickness simulation's panels: the formula's appearance at three film thicknesses
// over the measured substrate and between white and black, and the table of its L*a*b* at
// 25, 45 and 75 degrees for the thinner and thicker film against the standard.

#include <array>
#include <string>

#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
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

// The colour differences of a prediction against the target, one row per geometry.
struct DifferenceRow {
  float angle = 0.0f;
  double dl = 0.0, da = 0.0, db = 0.0, de = 0.0;
};
struct DifferencePanelInput {
  DifferenceRow rows[10];
  int count = 0;
};
// As a table of dL*, da*, db* and dE*ab per angle.
void PaintDifferenceTable(platform::gfx::Canvas& dc, platform::gfx::Size client, const DifferencePanelInput& in);
// As points on the da*-db* plane (upper half) and dL* bars (lower half), scaled to the
// largest difference in whole units.
void PaintDifferencePlane(platform::gfx::Canvas& dc, platform::gfx::Size client, const DifferencePanelInput& in);

}  // namespace gui::graphs
