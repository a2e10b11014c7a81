#pragma once
// The colour-difference history chart: how the trials of a work developed over its history
// steps, one line per quantity across the steps with data, on a colour page (dL*, da*, db*,
// dE of every shown geometry) or a texture page (the differences of the ten texture values
// from the work's), with step labels, markers of the actual trials and a flake image of the
// target and of each step. In the hiding-power simulation mode the steps are labelled by
// panel and the two substrate steps stay on the zero line.
//
// One painter serves every window that charts its steps this way; a window adds a layout.
// It keeps no state: each call clears the control and draws it again from the global tables.

#include <span>

#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/panels/colour_values_panel.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::panels {

inline constexpr int kHistoryChartId = 1025;

// Where a trend chart puts its parts, in logical units with y up.
struct TrendChartLayout {
  int window_width = 450, window_height = 200;
  float origin_x = 0.05f, origin_y = 0.97f;  // fractions of the client size, truncated
  int steps = 10;                            // history steps charted
  int step_width = 40;                       // column of step s from step_width x s
  int point_offset = 20;                     // a step's points lie at step_width x s + point_offset
  int box_width = 400, box_height = 100;
  int zero_y = 50, half_height = 50;  // a value v at zero_y + trunc(v x half_height / S)
  int grid_dx = 20, grid_dy = 5;      // grid spacing; the zero line is drawn on its own
  std::span<const double> scale_steps = graphs::kPlaneScaleSteps;
  int scale_x = 0, legend_x = 100, text_y = 110;
  int legend_stroke_y = 106;
  int legend_strokes[4] = {105, 175, 245, 315};
  int legend_stroke_length = 30;
  int marker_width = 38, marker_y0 = 114, marker_y1 = 118;
  int flake_half = 19, flake_y0 = 120, flake_y1 = 180, flake_bands = 200;
  int label_offset = 15, hiding_label_offset = 5, label_y = 191;
  int font_divisor = 40;  // text height trunc(client height / font_divisor) logical units
};

// The standard main window's chart, control 1025.
inline constexpr TrendChartLayout kMainWindowHistoryChart{};

// The pages onto a canvas of the control's client size: the differences of the steps of the
// HistoryTable from work `work`'s target (the scale start and the step labels follow
// CurrentWork's calculation mode).
void PaintColourDifferenceHistory(platform::gfx::Canvas& dc, platform::gfx::Size client, int work,
                                  const TrendChartLayout& layout = kMainWindowHistoryChart);
void PaintTextureDifferenceHistory(platform::gfx::Canvas& dc, platform::gfx::Size client, int work,
                                   const TrendChartLayout& layout = kMainWindowHistoryChart);
// The page that display.difference_panel_page names: 0 colour, 1 texture, any other nothing.
void PaintDifferenceHistory(platform::gfx::Canvas& dc, platform::gfx::Size client, int work,
                            const ColourValuesDisplay& display);
// The same onto the control.
void DrawDifferenceHistory(platform::ui::Window chart, int work, const ColourValuesDisplay& display);

}  // namespace gui::panels
