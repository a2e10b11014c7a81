#pragma once
// The comparison under five illuminants (A, C, D65, F6, F10) and two observers: mode 8 the
// difference vectors of each illuminant in five difference cells (10 degree observer), mode
// 11 the difference profiles over the shown geometries per illuminant and observer, mode 12
// the values, and under both the metamerism indices of the shown geometries.

#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

struct MetamerismInput {
  const core::ColorDiffDataRecord* data = nullptr;
  const float* angles = nullptr;
  int geometry_count = 0;
  int first_shown = 0;
  const int* toggles = nullptr;
  // The multi-angle viewer's form of the difference cells: only the geometries below the count
  // get a cell, named by its place (15 to 110 degrees) rather than by its aspecular angle, and
  // the L*a*b* values are those it keeps, in single precision: the differences are taken
  // between the rounded triples.
  bool multi_angle_form = false;
};

// The largest difference over the geometries and illuminants of observer `observer` (-1: both).
double LargestMetamerismDifference(const MetamerismInput& input, int observer);

void PaintDeltaLabMetamerism(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const MetamerismInput& input,
                             double scale);
// Mode 11 (profiles) or 12 (values).
void PaintMetamerismPanels(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                           const MetamerismInput& input);

// The two lines of metamerism indices (2 and 10 degrees) of the shown geometries at the foot
// of the picture, in device pixels.
void PaintMetamerismIndexLines(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                               const MetamerismInput& input);

}  // namespace gui::colordiff
