#pragma once
// The multi-angle viewer's views of one record under the five built-in illuminants (A, C, D65,
// F6, F10) and both observers, ten panels each: mode H the colour strips of standard and
// sample over the five angles, mode I the difference profiles over the geometries, mode J the
// values behind them.

#include "gui/colordiff/multi_angle_views.h"

namespace gui::colordiff {

struct MultiAngleMetamerismInput {
  const core::MultiAngleDataSetRecord* set = nullptr;
  int current = 0;
  int stored_band_count = 31;      // bands of the colour values (modes I and J)
  int instrument_band_count = 31;  // bands of the strips' colours (mode H)
};

// Mode H (9), I (11) or J (12) over `client`, cleared to black first.
void PaintMultiAngleMetamerism(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                               const MultiAngleMetamerismInput& input);

// The full scale of mode I for its largest difference: the first of the difference steps that
// holds it, 100 above them.
double MultiAngleMetamerismScale(double largest);

}  // namespace gui::colordiff
