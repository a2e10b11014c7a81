/*
 * Answers what each display mode supports and picks the full-scale step of its graphs. The mode
 * queries read one table by mode number, and a number outside it gets the answer of a mode without
 * view or scale. The scale functions share a chooser that either applies the stepped rule and
 * stores its result or reads the stored index, both kept in the shared colour-difference state.
 */
#include "gui/colordiff/common/view_modes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data/state/colour_diff_state.h"
#include "gui/graphs/view3d_settings.h"

namespace gui::colordiff {

namespace {

// Rows are found by position, so their order is the mode numbering. The two fields are
// independent: modes 14 and 15 do not turn in 3D, yet step their scale up to 22.
struct ModeRow {
  bool view;
  int last_step;  // -1: no scale buttons
};
// clang-format off
constexpr ModeRow kModes[kModeCount] = {
    {true, 11}, {true, 11}, {true, 15}, {true, 22}, {false, -1}, {false, -1}, {false, -1}, {false, -1},
    {true, 11}, {false, -1}, {false, -1}, {false, -1}, {false, -1}, {false, -1}, {false, 22}, {false, 22},
    {true, 22}, {false, -1}, {false, -1}, {false, -1}, {false, -1}, {false, -1}, {false, -1}, {false, -1},
    {true, 11}, {true, 11},
};
// clang-format on

bool InTable(int mode) { return mode >= 0 && mode < kModeCount; }

}  // namespace

bool IsViewMode(int mode) { return InTable(mode) && kModes[mode].view; }

int LastScaleStep(int mode) { return InTable(mode) ? kModes[mode].last_step : -1; }

double WheelDistance(int mode, int position) {
  switch (mode) {
    case 0:
    case 1:
      return graphs::PerspectiveDistanceNear(position);
    case 2:
    case 17:
    case 20:
      return graphs::PerspectiveDistanceFar(position, 5000);
    case 3:
    case 8:
    case 16:
      return graphs::PerspectiveDistanceFar(position, 15000);
    default:
      return std::numeric_limits<double>::quiet_NaN();
  }
}

namespace {

// The table needs at least one step, since the index is clamped to 0..last.
template <typename Step>
int ChooseIndex(std::span<const Step> table, double m, const graphs::SteppedScaleRule& rule, int automatic, int& stored,
                bool zero_reads_one) {
  const int last = static_cast<int>(table.size()) - 1;
  if (automatic == 1) {
    // The rule's choice is stored as it comes and only the returned index is clamped, so switching
    // automatic off continues from this step.
    stored = graphs::SteppedScaleIndex(table, m, rule);
    return std::clamp(stored, 0, last);
  }
  // The stored value itself stays untouched here: 40 in a table of 12 steps reads as 11, and 0
  // reads as 1 when zero_reads_one is set.
  const int index = std::clamp(static_cast<int>(stored), 0, last);
  return index == 0 && zero_reads_one ? std::min(1, last) : index;
}

}  // namespace

int ChooseScaleIndex(std::span<const double> table, double m, const graphs::SteppedScaleRule& rule, int automatic,
                     int& stored, bool zero_reads_one) {
  return ChooseIndex(table, m, rule, automatic, stored, zero_reads_one);
}

int ChooseScaleIndex(std::span<const float> table, double m, const graphs::SteppedScaleRule& rule, int automatic,
                     int& stored, bool zero_reads_one) {
  return ChooseIndex(table, m, rule, automatic, stored, zero_reads_one);
}

double DifferenceScale(double m) {
  const auto& steps = core::ColorDiffScaleSteps;
  const graphs::SteppedScaleRule rule{0, 10, 11, true, true};
  int stored = core::ColorDiffScaleIndex;
  const int index = ChooseScaleIndex(steps, m, rule, core::ColorDiffAutoScale, stored);
  core::ColorDiffScaleIndex = stored;
  return steps[index];
}

// Works on the same stored index as DifferenceScale, so with automatic off a step left by one
// graph is also the one the other reads.
double ReflectanceScale(double peak) {
  const auto& steps = core::ReflectanceScaleSteps;
  const graphs::SteppedScaleRule rule{0, 21, 22, true, false};
  int stored = core::ColorDiffScaleIndex;
  const int index = ChooseScaleIndex(steps, peak, rule, core::ColorDiffAutoScale, stored, false);
  core::ColorDiffScaleIndex = stored;
  return steps[index];
}

}  // namespace gui::colordiff
