#pragma once
// The difference graph of a standard and a sample in CIELAB, geometry by geometry: the
// difference sample minus standard of five shown geometries as points in a space whose
// origin is the standard (x = Db*, y = Da*, z = DL*, a difference d at d * 1000 / S), inside
// the grids of the three coordinate planes. Mode 0 draws one graph with a value table; mode 1
// one cell per geometry with its values, its verdict and, with "Limit", the standard's hue
// plane and the tolerance bodies. The same painter serves the screen and the paper through
// its layout record.

#include <string>

#include "core/data/records/tolerance_record.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

// What the graph shows, per geometry (at most 10).
struct DeltaLabInput {
  const double (*target)[5] = nullptr;         // L*, a*, b*, C*, h of the standard
  const double (*trial)[5] = nullptr;          // the same of the sample
  const double* formula_difference = nullptr;  // by the judging formula, per geometry
  std::string formula_name;
  const float* angles = nullptr;  // the geometries' aspecular angles
  int geometry_count = 0;
  int first_shown = 0;
  const core::ToleranceRecord* tolerance = nullptr;  // the limits the cells judge and draw
  const int* toggles = nullptr;                      // ColorDiffToggles
  double scale = 1;                                  // S, the full scale of the frame
};

// The frame constants: plot ranges, the value table's place and the cells' text places in
// plot units, and the text font height.
struct DeltaLabLayout {
  int one_range_x = 3600, one_range_y = 3600;
  int cell_range_x = 10800, cell_range_y = 7200;
  int font_height = 12;
  platform::gfx::Point scale_text{15, 15};  // pixels
  int table_x = 550, table_y = -1300, table_dy = -60;
  int cell_text_x = 1100, cell_angle_y = -640, cell_line_dy = -160, formula_x = 430, formula_y = -1280;
  int verdict_x = -1700, verdict_y = -1150;
};

// The cell of shown geometry k (0..4) in mode 1 within `client`.
platform::gfx::Rect DeltaLabCell(const platform::gfx::Rect& client, int k);

// Paints mode 0 or 1 onto `dc` (cleared to black first) over `client`.
void PaintDeltaLabGraph(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                        const DeltaLabInput& input, const DeltaLabLayout& layout = {});

// The signed hue difference: its size from the total, lightness and chroma differences,
// positive when 0 < h(sample) - h(standard) <= 180 degrees.
double SignedHueDifference(const double target[5], const double trial[5]);

}  // namespace gui::colordiff
