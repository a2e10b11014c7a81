#pragma once
// The result panels of the touch job pages (screen three and the work screen draw them alike):
// the right panel of the colour page (target and trial appearance with their colour
// differences), the right panel of the sparkle page (the 15 and 45 degree sample pictures in
// four quadrants) and the trial trend graph with its swatches. Each painter first fills or
// restores what it owns, then draws; the data record says what to show, so a page hands its
// standard, sample and steps in and keeps no painter state.

#include <array>

#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace app::touch {

// The standard and the sample of the panels. The target's texture serves as standard only for
// the instruments that measure it (models 12 and 41); for every other one the sample's own
// values do, so that every texture difference is 0.
struct ResultPanelData {
  const core::AngleSpectra* standard = nullptr;
  const core::AngleSpectra* sample = nullptr;
  core::TextureValues standard_texture{}, sample_texture{};
  int instrument_model = 0;
  int language = 0;     // 0 English, 5 Japanese, 12 Vietnamese
  int render_mode = 0;  // the shared appearance mode: 0 flake pictures, 1 rendered, 2 rendered and enlarged
};
core::TextureValues StandardTexture(int instrument_model, const float* target, const float* sample);

// The colour page's right panel: the pair in the picture frame (338, 76, 291 x 263; mode 2
// spans 313..697 x 11..346 and is framed), then the black value panel (629..779) with the
// three dE*ab and, for instruments other than 12, 41 and 42, the trial's sparkle and grain.
void PaintAppearancePicture(const platform::ui::Window& window, platform::gfx::Canvas& dc, const ResultPanelData& d);

// The sparkle page's right panel: target 15 and 45 degrees on the left, the trial's on the
// right, each picture's centre in a 146 x 132 quadrant (black where none was loaded), and the
// sparkle-grade differences beside them.
struct QuadrantPictures {
  const platform::gfx::Image* target[2] = {};  // 15, 45 degrees; null or empty: black
  const platform::gfx::Image* trial[2] = {};
};
void PaintSampleQuadrants(platform::gfx::Canvas& dc, const QuadrantPictures& pictures, const ResultPanelData& d);
// The quadrants alone in a frame: each half the frame plus one pixel, the picture's centre
// copied in and labelled at the corner, black where there is none. The job pages' frame is
// (338, 76, 291 x 263); the database screen's detail panel is (373, 72, 262 x 160).
struct QuadrantFrame {
  int left = 338, top = 76, width = 291, height = 263;
};
// The labels: "MS Gothic" 14 in `mode` (TRANSPARENT or OPAQUE on black).
struct QuadrantLabelStyle {
  int mode = platform::gfx::TRANSPARENT;
  platform::gfx::Color text = platform::gfx::RGB(240, 240, 240);
  int font_width = 0, font_weight = 400;
};
void PaintPictureQuadrants(platform::gfx::Canvas& dc, const QuadrantFrame& frame, const QuadrantPictures& pictures,
                           const QuadrantLabelStyle& labels = {});
// One picture's centre in a box, its label at the corner (5, 5); a null or empty picture
// leaves the box black without a label.
void PaintCentredPicture(platform::gfx::Canvas& dc, const platform::gfx::Image* image, platform::gfx::Rect box,
                         const char* label);

// The trend graph: dE*ab of each geometry (not 0, 2, 4) across the candidate (F's start) and
// the steps of the four visible columns, over the tolerance bands of 1.5 and 3.0, with a
// target and step swatch and a state marker under each column.
struct TrendGraphData {
  const core::AngleSpectra* standard = nullptr;
  const core::AngleSpectra* candidate = nullptr;      // null: no candidate segment
  std::array<const core::AngleSpectra*, 10> steps{};  // null: an empty step
  // The colour the screen holds for the current step (null or empty: none). It stands for a
  // filled current step in the curves and paints the current step's swatch even while the
  // step itself is still empty.
  const core::AngleSpectra* current_sample = nullptr;
  std::array<int, 10> kinds{}, read{};  // TrialKind, StepInt16 (colour read)
  int current_step = -1, first_column = 0;
  int geometry_count = 0;
  int language = 0;
};
// The trend scale of the data: the largest dE*ab of the candidate and the steps, on the series
// 3 .. 100 (100 when none is above 0).
double TrendGraphScale(const TrendGraphData& d);
// `frame`: the graph's rectangle in the window's client pixels (logical 450 x 470, origin 5 %
// from the left and 3 % above the bottom).
void PaintTrialTrendGraph(const platform::ui::Window& window, platform::gfx::Canvas& dc, platform::gfx::Rect frame,
                          const TrendGraphData& d);

// The x of the trial slider's knob for `trial` (-1 none: the left end).
int TrialKnobX(int left, int right, int steps, int knob_width, int trial);

}  // namespace app::touch
