#pragma once
// The weight gauge of both weighing dialogs: the scale, the weight bar, in a step the approach
// bar that spreads the last stretch up to the target, the target line and the three value
// lines. The timer repaints it without clearing the panel: it clears only above each bar and
// overdraws the previous labels, which GaugeMemory remembers between paints. A layout value
// holds what differs between the dialogs (formats, texts and where the value lines stand).

#include "core/data/state/weighing_job.h"
#include "gui/weighing/weighing_run.h"
#include "platform/gfx/canvas.h"

namespace gui::weighing {

struct GaugeLayout {
  const char* bar_format;  // the bars' labels, e.g. "%7.1fg"
  const char* target_format;
  const char* no_target;
  const char* actual_format;
  const char* delta_format;
  const char* no_delta;
  int text_x, target_y, actual_y, delta_y;  // the 24-pixel value lines
  int star_x;                               // "*" while a session holds the scale
  const char* scale_format = "%6.1f";       // the scale's labels
};

inline constexpr GaugeLayout kStandardGauge{"%7.1fg",
                                            "TARGET %7.1f g",
                                            "TARGET ------- g",
                                            "ACTUAL %7.1f g",
                                            "DELTA %+8.1f g",
                                            "DELTA  ------- g",
                                            80,
                                            470,
                                            505,
                                            540,
                                            400};
inline constexpr GaugeLayout kEditionGauge{"%7.2fg",
                                           "TARGET %7.2f g",
                                           "TARGET ------- g",
                                           "ACTUAL %7.2f g",
                                           "DELTA %+8.2f g",
                                           "DELTA  ------- g",
                                           300,
                                           220,
                                           260,
                                           300,
                                           450};
// The standard dialog's texts in Japanese (5) and Chinese (9), English otherwise, with the
// weights in the installation's decimals (0 one, 1 two, 2 three, else one).
const GaugeLayout& StandardGaugeLayout(int language, int decimals = 0);

// Where the last paint left the bars' tops and the target line.
using GaugeMemory = core::WeighingGaugeMarks;

// The gauge's full scale and divisions for its mode, target and shown value.
struct GaugeScale {
  double full;
  int divisions;
};
GaugeScale GaugeScaleOf(const Gauge& g);

// `redraw`: the panel was just filled (a step change or a paint); the scale labels are drawn
// anew. `step` the run's step (-1 none, 0 the cup), `component` whether that step weighs a
// component (a step past the last has none: no approach bar, the plain ACTUAL colour),
// `session` whether the scale is held.
void PaintWeightGauge(platform::gfx::Canvas& dc, const Gauge& g, int step, bool component, bool session, bool redraw,
                      const GaugeLayout& layout, GaugeMemory& memory);

}  // namespace gui::weighing
