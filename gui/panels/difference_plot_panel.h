#pragma once
// The colour-difference plot of the standard main window: how the shown sample (the current
// history step's trial, or the current candidate) differs from the work's target. Two pages:
// the a*-b* plane with a point per geometry, a column of dL* bars, a flop and a gloss bar and
// the tolerance figures of the work; or the sparkle plane (Sa across, Si up) with a point per
// angle class, dSg bars, a graininess bar and the texture tolerance contours.
//
// The field (plane square, lightness ramp column, right-hand bar column) is one painter; a
// window that shows the same field with other scale steps or extents passes its own
// DifferenceFieldLayout. Nothing is kept between drawings except the zoom step written back.

#include <span>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace gui::panels {

inline constexpr int kDifferencePlotPanelId = 1024;
// The zoom buttons beside the plot.
inline constexpr int kDifferenceZoomUpId = 2377;
inline constexpr int kDifferenceZoomDownId = 2378;
inline constexpr int kDifferenceZoomResetId = 2379;

struct DifferenceFieldCache;

// What the main window holds for the plot (and, for the page, the history chart beside it).
struct DifferencePlotDisplay {
  int page = 0;                                 // 0 colour, 1 texture; another value draws nothing
  int auto_scale = 1;                           // 1 the scale step comes from the data alone, 0 the zoom step is added
  std::int32_t zoom_step = 0;                   // signed steps added; each drawing writes back the value it could use
  DifferenceFieldCache* field_cache = nullptr;  // none: the field is drawn on every call
};

inline constexpr double kColourDifferenceSteps[] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80, 100};
inline constexpr double kTextureDifferenceSteps[] = {0, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80};

// The parameters of one window's difference field. The field itself is laid out in logical
// units: the plane square 0..400 (differences from its centre 200, 200), the left column
// 420..540 and the right column 560..605, labels at y 435.
struct DifferenceFieldLayout {
  int window_width = 640;  // logical extents, y pointing up
  int window_height = 470;
  double origin_x = 0.03;  // viewport origin as fractions of the client size
  double origin_y = 0.95;
  int label_font = 26;
  int number_font = 24;
  std::span<const double> colour_steps = kColourDifferenceSteps;  // index 0 is only a lower bound
  std::span<const double> texture_steps = kTextureDifferenceSteps;
};

inline constexpr DifferenceFieldLayout kMainWindowDifferenceField{};

// The field under the points (black ground, hue plane, lightness ramp, grid), rendered once for
// a client size, page and layout and copied on every later drawing; a window that repaints
// often keeps one.
struct DifferenceFieldCache {
  platform::gfx::Image image;
  platform::gfx::Size client{};
  int page = -1;
  const DifferenceFieldLayout* layout = nullptr;
  int renders = 0;  // how often the field was drawn afresh
};

// The step index for largest difference m: the first i with steps[i - 1] < m <= steps[i], else
// the top index (m of 0 or beyond the table). Without auto scale the zoom step is added,
// first clamped so that the index stays within 1 .. top, and the clamped value written back.
int DifferenceScaleIndex(std::span<const double> steps, double m, DifferencePlotDisplay& display);

// The buttons "up", "down" and "=" (by control id); false for another id. The caller redraws
// the plot alone.
bool ApplyDifferenceZoomButton(DifferencePlotDisplay& display, int control_id);

// The page switch by a click on the plot: texture back to colour always, colour to texture
// only on the instruments that measure sparkle and graininess (12, 13, 41, 42). Returns
// whether the page changed (then the plot and the history chart are redrawn).
bool SwitchDifferencePage(DifferencePlotDisplay& display, int instrument_model);

// Paints the page that display.page names for `work` onto `dc` over `client`; returns the
// scale drawn (0 when no page was drawn).
double PaintDifferencePlot(platform::gfx::Canvas& dc, platform::gfx::Size client, int work,
                           DifferencePlotDisplay& display,
                           const DifferenceFieldLayout& layout = kMainWindowDifferenceField);

// The plot on its control (the window's control 1024), at once.
void DrawDifferencePlot(platform::ui::Window panel, int work, DifferencePlotDisplay& display);

}  // namespace gui::panels
