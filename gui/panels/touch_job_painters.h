#pragma once
// Painters of the touch job screens: the colour-difference charts of the three geometries
// (an a*b* point and an L* point around each centre on one DifferenceScale), the calculation
// progress panel that shows them under a title while a correction runs, and the sparkle
// quadrants of 15 and 45 degrees. Each painter takes a layout record, so screen three, the
// work screen and paper draw the same pictures at their own places.

#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::panels {

// Sample minus standard at the highlight, 45 degree and shade geometries (slots 1, 3, 5).
struct TouchDifferences {
  core::ColourTriple delta[3]{};  // dL*, da*, db*
  double delta_e[3]{};
  double largest = 0;  // the largest |dL*|, |da*| or |db*| of the three
};
TouchDifferences ComputeTouchDifferences(const core::AngleSpectra& standard, const core::AngleSpectra& sample);

// Three charts side by side: centres (x[k], y); the name 65 pixels above and to the left by
// 58, the value 56 below; 48 pixels are one full scale.
struct DifferenceChartsLayout {
  int centre_x[3] = {404, 554, 704};
  int centre_y = 424;
  int name_dy = -65, value_dy = 56, label_dx = -58, lightness_dx = 61;
  int pixels_per_scale = 48;
};
inline constexpr DifferenceChartsLayout kScreenThreeCharts{};
inline constexpr DifferenceChartsLayout kProgressPanelCharts{{594, 744, 894}, 269};

// Names and values in a language (0 English, 5 Japanese, 12 Vietnamese, others English).
void PaintDifferenceCharts(platform::gfx::Canvas& dc, const DifferenceChartsLayout& layout,
                           const TouchDifferences& values, double scale, int language);

// The progress panel: its box, the background strip of the screen bitmap, the title of the
// stage and the charts. Kinds: 0 calculating, 1 complete, 2 reading learning data, 3 the
// automatic add-on with its counters.
struct ProgressPanelLayout {
  platform::gfx::Rect box{300, 190, 980, 350};
  platform::gfx::Rect background_source{340, 480, 780, 610};  // of the screen bitmap
  platform::gfx::Point background_at{530, 205};
  platform::gfx::Point title{308, 230}, title_first{308, 220}, title_second{308, 260}, counter{360, 300};
  DifferenceChartsLayout charts = kProgressPanelCharts;
};
// The two screens word a few Vietnamese titles differently.
enum class ProgressTexts { kScreenThree, kWorkScreen };
struct ProgressPanelState {
  int kind = 0, first = 0, second = 0;
  int language = 0;
  ProgressTexts texts = ProgressTexts::kScreenThree;
};
// `scale` is the panel's kept full scale: kind 0 chooses it anew from the differences, the
// others keep it, so the add-on's tries are plotted on the scale of the formula it starts
// from. A null or empty background leaves the strip as it is.
void PaintProgressPanel(platform::gfx::Canvas& dc, const ProgressPanelLayout& layout, const ProgressPanelState& state,
                        const TouchDifferences& values, double& scale, const platform::gfx::Image* background);
// The title lines of a stage; empty for a language without titles.
struct ProgressTitle {
  const char* first = "";
  const char* second = "";
};
ProgressTitle ProgressPanelTitle(int kind, int language, ProgressTexts texts);

// The sparkle quadrants: at 15 and 45 degrees the (dSa, dSi) vector from the centre, and a
// panel of the scale and the four differences.
struct SparkleChartsLayout {
  int centre_x[2] = {413, 563};
  int centre_y = 425;
  platform::gfx::Point chart_at[2] = {{344, 355}, {493, 355}};
  platform::gfx::Rect panel{642, 355, 782, 495};
  int text_x = 680, text_y = 362, text_step = 18;
};
void PaintSparkleCharts(platform::gfx::Canvas& dc, const SparkleChartsLayout& layout,
                        const core::TextureValues& standard, const core::TextureValues& sample, int language,
                        const platform::gfx::Image* chart_back);

}  // namespace gui::panels
