#pragma once
// The display modes of the colour-difference viewers as the view controls see them: which
// modes turn in 3D, which view preset class and scale-step table each takes, and the
// automatic or stored choice of a full-scale step.

#include <span>

#include "gui/graphs/stepped_scale.h"

namespace gui::colordiff {

inline constexpr int kModeCount = 26;  // 0..25; 23 has no painter

// The modes that turn with the mouse, the wheel and the 3D settings pop-up.
bool IsViewMode(int mode);

// The last step "▲" reaches in `mode`, or -1 where the scale buttons do nothing.
int LastScaleStep(int mode);

// The viewer distance the perspective bar at `position` gives in `mode` (p = position + 200);
// NaN where the mode keeps its distance.
double WheelDistance(int mode, int position);

// The step index in use: with `automatic` 1 the rule's choice for `m`, which is stored;
// otherwise the stored index, held to the table (and read as 1 when it is 0 and
// `zero_reads_one`).
int ChooseScaleIndex(std::span<const double> table, double m, const graphs::SteppedScaleRule& rule, int automatic,
                     int& stored, bool zero_reads_one = true);
int ChooseScaleIndex(std::span<const float> table, double m, const graphs::SteppedScaleRule& rule, int automatic,
                     int& stored, bool zero_reads_one = true);

// The full scale of the difference graphs (ColorDiffScaleSteps, first bracket with m on
// either edge, 100 above) under ColorDiffAutoScale and ColorDiffScaleIndex.
double DifferenceScale(double m);

// The full scale in percent of the reflectance graphs (ReflectanceScaleSteps, peak above a
// step and at most the next, 300 otherwise; a stored 0 is the first step).
double ReflectanceScale(double peak);

}  // namespace gui::colordiff
