#pragma once
// The extended tolerance editor's chart parameters: three weighting factors, the aspecular
// angle, the section value and the flop exponent, each an edit with a scroll bar; the
// Option page's chart choice and the weighting-factor presets. Headless: the dialog passes
// texts and positions through these so that a typed value and a moved bar agree.

#include <string>
#include <string_view>

namespace gui::tolerance {

// Parameter k: 0..2 the factors kL, kC, kH, 3 gamma, 4 the section value, 5 the flop.
inline constexpr int kChartParameterCount = 6;
inline constexpr int kParamGamma = 3, kParamSection = 4, kParamFlop = 5;

struct ChartParameter {
  int edit, bar;
  const char* label;
  int min, max, page, position;  // the bar at opening
  int page_step;                 // a line moves 1
  int low, high;                 // positions the value is read from
};
extern const ChartParameter kChartParameters[kChartParameterCount];

// The value at bar position p (limited first) in the plane shown (0 a*-b*, 1 L*-C*).
float ChartValueAt(int k, int p, int plane);
// The bar position of a value, truncated.
int ChartPositionOf(int k, float value, int plane);
// A value limited to what parameter k may take.
float LimitChartValue(int k, float value, int plane);

// A typed text: read as a number (none reads 0), limited, shown with two decimals, and
// stored as that text reads back, with the bar position that matches.
struct CommittedChartValue {
  float value;
  std::string text;
  int position;
};
CommittedChartValue CommitChartText(int k, std::string_view typed, int plane);

// Where a scroll notification moves bar k from `current` (nothing for a code that does not
// move it), limited.
bool ScrolledChartPosition(int k, int code, int thumb, int current, int* position);

// Buttons A to D: on the Option page a second press of B steps its judge mode 0..4 round;
// any other press of B starts it at 0; the chart becomes n on every page.
void SelectOptionChartState(int n);

// "DIN-1", "DIN-2", "DE2000": the factors kL, kC, kH.
struct WeightPreset {
  int button;
  float factors[3];
};
inline constexpr WeightPreset kWeightPresets[3] = {
    {1631, {1.00f, 1.00f, 1.00f}}, {1632, {2.00f, 1.80f, 1.20f}}, {1633, {4.00f, 3.00f, 2.00f}}};

}  // namespace gui::tolerance
