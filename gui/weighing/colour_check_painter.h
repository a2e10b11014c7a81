#pragma once
// How far the colour of what is in the cup lies from the colour of the whole formula, as both
// weighing dialogs show it: the differences per geometry, the chart's automatic scale, and the
// chart of Δa*/Δb* lines, ΔL* bars and the lightness-flop bar. A chart value places the
// chart in its panel; the dialogs differ in that placement and in the geometries shown.

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"

namespace gui::weighing {

struct ColourDifferences {
  // ΔL*, Δa*, Δb*, ΔE*ab; while either prediction is empty see EmptyPrediction.
  double d[10][4] = {};
  double flop = 0.0;  // the lightness flop index's difference, signed
  int geometries = 0;
};
// What an empty prediction (L* 0 at the first geometry) leaves: in the standard dialog the
// ΔE*ab of the geometries other than 1 and 3 (the angles shown) against it, the rest 0; in the
// eight-language dialog every difference 0.
enum class EmptyPrediction { kAnglesStillDiffer, kNoDifferences };
ColourDifferences DifferencesOf(const core::AngleSpectra& reference, const core::AngleSpectra& current,
                                EmptyPrediction empty_rule = EmptyPrediction::kAnglesStillDiffer);

// The chart's scale: the first listed step at or above the largest difference (geometries 1
// and 3 left out, the flop difference counted); 200 when nothing differs or more than 200.
double DifferenceScale(double largest);
double ChartScale(const ColourDifferences& d);

struct DifferenceChart {
  int world_x, world_y;      // the world the panel's client area shows, one scale for both axes
  float origin_x, origin_y;  // where world (0, 0) lies, as fractions of the client area; y upwards
  int bar_x0, bar_pitch, bar_width;
  int flop_x0, flop_x1;
  bool flop_angles;  // the three geometries from the instrument's 15/45/110 degree positions
};
inline constexpr DifferenceChart kStandardChart{750, 1350, 0.135f, 0.955f, 427, 40, 20, 570, 590, true};
inline constexpr DifferenceChart kEditionChart{640, 470, 0.01f, 0.95f, 430, 46, 12, 575, 595, false};

// Where the chart's picture is not installed: the a*-b* cross and the bars' zero line.
void DrawChartAxes(platform::gfx::Canvas& dc, platform::gfx::Rect client, const DifferenceChart& chart);
// The chart's lines, end circles and bars; `predicted` tells whether the cup has a prediction
// (the flop bar needs one).
void DrawDifferenceChart(platform::gfx::Canvas& dc, platform::gfx::Rect client, const ColourDifferences& d,
                         double scale, bool predicted, const DifferenceChart& chart);

}  // namespace gui::weighing
