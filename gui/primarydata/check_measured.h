#pragma once
// Graphs 1, 2 and 10 of the primary-data check: the colorant's measured panels and the
// curves the optics engine derived from them, five geometries over white (upper row) and
// black (or the second quantity, lower row), in a normal and a "3-COAT SOLID MODE" form.

#include <string>
#include <vector>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"

namespace gui::primarydata {

// Full scales of the measured graphs: 27 values, the solid form one more (50000).
inline constexpr double kCheckMeasuredScaleSteps[28] = {0.001, 0.01, 0.1,  0.2,  0.5,  1,     2,     5,    10,  20,
                                                        30,    40,   50,   80,   100,  120,   150,   200,  250, 300,
                                                        400,   500,  1000, 2000, 5000, 10000, 20000, 50000};

struct CheckCurve {
  core::AngleSpectra upper{}, lower{};  // plotted values (percent or as stored)
  platform::gfx::Pen pen;
  bool drawn = true;
  bool scale_upper = true, scale_lower = true;  // take part in the full scale
};

struct CheckMeasuredGraph {
  std::string title;
  std::vector<CheckCurve> curves;  // in drawing order
  bool solid = false;
};

// The curves of CheckGraphNumber 0, 1 or 9 for colorant `number` of `kind`.
CheckMeasuredGraph BuildCheckMeasuredGraph(int kind, int number, int graph_number, bool solid);

// The scale index of the largest value m: the step above m, 0 at or below the first step,
// the last reachable step (25, solid 27) above it; then CheckScaleStep, clamped and stored.
int CheckMeasuredScaleIndex(double m, bool solid);

// The largest value over the curves that take part, at the five geometries from
// `first_geometry` and the computation bands.
double CheckMeasuredLargest(const CheckMeasuredGraph& graph, int first_geometry, int bands);

void PaintCheckMeasured(platform::gfx::Canvas& dc, platform::gfx::Size client);

}  // namespace gui::primarydata
