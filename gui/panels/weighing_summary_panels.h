#pragma once
// The weighing edition's summary panels: the colour summary (control 1014: formulation number,
// mixing method, flake images of target and trial, the differences at the highlight, face and
// shade geometries with markers, and a match gauge), the texture summary (the sparkle-grade
// differences and the sample pictures of target and trial), the correction history chart
// (control 1025: the first batch and corrections 1 to 3 as bars on an automatic scale, with step
// labels and flake images) and the version panel (control 2090). Each call clears what it owns
// and draws it again from the view it is given.

#include <array>
#include <string_view>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::panels {

// --- colour summary
struct WeighingColourSummaryView {
  int work = 0;  // shown as work + 1
  int language = 0;
  int mixing_method = 0;  // 0 REMAKE, 1 APPEND
  bool solid_work = false;
  int geometry_count = 0;
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* trial = nullptr;
  // The shown step holds a new formula whose trial is not measured yet: labels without a gauge.
  bool unmeasured_formula = false;
  // The work's coat kind, drawn over a grey box above the panel's frame; none when empty.
  std::string_view structure_label;
};

// What the colour summary computed: the panel state (1 valid, 0 a geometry-0 spectrum
// missing, -1 an unmeasured new formula; 2 no comparison data) and the differences.
struct WeighingColourSummary {
  int state = 2;
  std::array<double, 10> de{};
  double score = 0;
};

// The match score of the differences: per geometry 100 (1 - d / L), 0 above L; solid works
// average FACE and SHADE at L 5, others HILITE at 20 and FACE and SHADE at 10; geometries the
// instrument lacks are left out of the average; never below 60.
double WeighingMatchScore(const std::array<double, 10>& de, int geometry_count, bool solid);
// The gauge's full colour for a score: red through yellow below 80, yellow to green above.
platform::gfx::Color WeighingGaugeColour(double score);
// Green below t1, yellow below t2, red otherwise.
platform::gfx::Color WeighingJudgedColour(double v, double t1, double t2);

WeighingColourSummary PaintWeighingColourSummary(platform::gfx::Canvas& dc, platform::gfx::Size client,
                                                 const WeighingColourSummaryView& view);

// --- texture summary
struct WeighingTextureSummaryView {
  int work = 0;
  int language = 0;
  int measure_type = 0;
  int instrument_model = 0;
  std::array<float, 10> target_texture{}, trial_texture{};
  // Target pictures 1 to 4, trial pictures 1 to 4, the target's D picture; null when not loaded.
  std::array<const platform::gfx::Image*, 9> pictures{};
  std::string_view structure_label;  // as in the colour summary
};
void PaintWeighingTextureSummary(platform::gfx::Canvas& dc, platform::gfx::Size client,
                                 const WeighingTextureSummaryView& view);

// --- correction history chart
struct WeighingHistoryColumn {
  const core::AngleSpectra* trial = nullptr;  // null: zero spectra
  std::array<double, 10> stored_de{};         // the step's or candidate's stored dE per geometry
  std::array<float, 10> texture{};
  int kind = 0;      // the step's kind (2 trial measured)
  int measured = 0;  // the step's measured mark
};
struct WeighingHistoryView {
  int language = 0;
  int view_mode = 0;    // 0 colour differences, 1 sparkle grades
  int shown_step = -1;  // -1 the candidate view
  int geometry_count = 0;
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* shown_trial = nullptr;  // the shown candidate or step: whether colours compare
  std::array<float, 10> target_texture{};
  std::array<WeighingHistoryColumn, 4> columns;  // the candidate view fills column 0 only
};
// The chart's scale top for the largest value: the first of 4, 5, 6, 8, ... 200 whose bracket
// holds it (4 for 0), 200 above.
double WeighingHistoryScale(double largest);
// Draws the chart; returns the scale top.
double PaintWeighingHistoryChart(platform::gfx::Canvas& dc, platform::gfx::Size client,
                                 const WeighingHistoryView& view);

// --- version panel: the version with its shadow, and the amount mode's label left of the frame.
void PaintWeighingVersionPanel(platform::gfx::Canvas& dc, int amount_mode, int language);
inline constexpr std::string_view kWeighingVersion = "Version 3.58";

}  // namespace gui::panels
