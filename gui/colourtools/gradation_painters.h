#pragma once
// The three previews of the gradation dialog: the sample as a 3D wire graph, the flake
// strips of a white reference and of the sample with a sketch of the flake-image angle, and
// the factor curve over the sample's colour curves along the aspecular angle.

#include "core/data/spectra.h"
#include "platform/ui/window.h"

namespace gui::colourtools {

// The scale steps of the 3D graph (percent) and the step the largest sample value M picks.
inline constexpr double kGradationScaleSteps[23] = {0.1, 0.2, 0.3, 0.5, 0.8, 1,   2,   3,   4,   5,   8,  10,
                                                    20,  30,  40,  50,  80,  100, 120, 150, 200, 250, 300};
double GradationGraphScale(double largest_percent);

// The bands the dialog copies, scales and draws: the instrument's, not the calculation's, as
// far as the rows' 31 hold them.
int GradationBands();

void Paint3DSpectraGraph(platform::ui::Window picture);
void PaintFlakePreview(platform::ui::Window picture);
void PaintGradationCurve(platform::ui::Window picture);

}  // namespace gui::colourtools
