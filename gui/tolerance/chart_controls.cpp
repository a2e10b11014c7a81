/*
 * Converts between scroll bar positions, chart values and edit texts so that a dragged bar and a
 * typed number end in the same state. Typed text is limited, formatted and read back before its
 * bar position is derived; a scroll notification yields a clamped position, which ChartValueAt
 * turns into a value. The option chart choice is kept in core's shared editor state.
 */
#include "gui/tolerance/chart_controls.h"

#include <algorithm>
#include <cmath>

#include "core/data/tolerance_editor_state.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::tolerance {

const ChartParameter kChartParameters[kChartParameterCount] = {
    {1517, 1056, "kL/gL", 1, 101, 2, 10, 2, 1, 100},    {1518, 1057, "kC/gC/ga", 1, 101, 2, 10, 2, 1, 100},
    {1519, 1059, "KH/gH/gb", 1, 101, 2, 10, 2, 1, 100}, {1520, 1060, "Ganma", -15, 115, 5, 45, 5, -15, 110},
    {1521, 1061, "L* / h", 0, 364, 5, 120, 2, 0, 360},  {1533, 1062, "Flop", 0, 200, 5, 100, 2, 1, 200},
};

namespace {

bool ValidParameter(int k) { return k >= 0 && k < kChartParameterCount; }

}  // namespace

// An unknown k gives 0. The section bar runs 0 to 360 in both planes, so plane 0 squeezes it onto
// 0 to 150: position 120 gives 50 there and 120 in plane 1.
float ChartValueAt(int k, int p, int plane) {
  if (!ValidParameter(k)) return 0;
  p = std::clamp(p, kChartParameters[k].low, kChartParameters[k].high);
  switch (k) {
    case kParamGamma:
      return static_cast<float>(p);
    case kParamSection:
      return plane == 0 ? static_cast<float>(p * 150.0 / 360.0) : static_cast<float>(p);
    case kParamFlop:
      return static_cast<float>(p / 100.0 - 1.0);
    default:
      return static_cast<float>(p / 10.0);
  }
}

// In single precision, as the values are kept: 1.8 gives 18, not 17.
int ChartPositionOf(int k, float value, int plane) {
  switch (k) {
    case kParamGamma:
      return static_cast<int>(value);
    case kParamSection:
      return static_cast<int>(plane == 0 ? value * 360.0f / 150.0f : value);
    case kParamFlop:
      return static_cast<int>((value + 1.0f) * 100.0f);
    default:
      return static_cast<int>(value * 10.0f);
  }
}

float LimitChartValue(int k, float value, int plane) {
  switch (k) {
    case kParamGamma:
      return std::clamp(value, -15.0f, 110.0f);
    case kParamSection:
      return plane == 0 ? std::clamp(value, 1.0f, 150.0f) : std::clamp(value, 0.0f, 360.0f);
    case kParamFlop:
      return std::clamp(value, -1.0f, 1.0f);
    default:
      return std::clamp(value, 0.1f, 10.0f);
  }
}

CommittedChartValue CommitChartText(int k, std::string_view typed, int plane) {
  const float read = static_cast<float>(platform::text::LeadingDouble(typed));
  CommittedChartValue c;
  c.text = platform::text::Format("%5.2f", LimitChartValue(k, read, plane));
  // Taken from the rounded text, not from the typed number, so the edit and the stored value
  // agree: 1.236 shows as 1.24, is stored as 1.24 and puts the bar at 12.
  c.value = static_cast<float>(platform::text::LeadingDouble(c.text));
  c.position = ChartPositionOf(k, c.value, plane);
  return c;
}

bool ScrolledChartPosition(int k, int code, int thumb, int current, int* position) {
  if (!ValidParameter(k)) return false;
  const ChartParameter& p = kChartParameters[k];
  int target = 0;
  if (code == platform::ui::SB_TOP) {
    target = p.low;
  } else if (code == platform::ui::SB_BOTTOM) {
    target = k == kParamGamma ? p.max : p.high;  // the gamma bar's end lies past its last value
  } else {
    const auto moved = platform::ui::ScrollTarget(code, thumb, current, p.page_step, p.high);
    // *position stays untouched when false is returned.
    if (!moved) return false;
    target = *moved;
  }
  *position = std::clamp(target, p.low, p.high);
  return true;
}

void SelectOptionChartState(int n) {
  if (core::ToleranceChartPage == 4 && n == 1) {
    // Tests the chart chosen before this press, so it must run before the assignment below. From
    // mode 4 a repeated press gives (4 + 1) % 5 = 0.
    core::ToleranceOptionJudgeMode = core::ToleranceOptionChart == 1 ? (core::ToleranceOptionJudgeMode + 1) % 5 : 0;
  }
  core::ToleranceOptionChart = n;
}

}  // namespace gui::tolerance
