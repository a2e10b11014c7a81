#pragma once
// The accuracy check's own state and actions, apart from its painting: which graphs are
// shown, the difference reference, the fixed scales, the pages, and the working formula the
// fifteen amount sliders move, re-simulated after every change. The state outlives one
// opening; a fixed scale is kept for the next.

#include <array>
#include <optional>

#include "gui/graphs/quantity_panels.h"
#include "gui/primarydata/accuracy_data.h"

namespace gui::primarydata {

inline constexpr int kAccuracySliders = 15;
inline constexpr int kAccuracySliderRange = 15000;

struct AccuracyView {
  graphs::QuantityShown shown{};
  int delta_reference = 0;  // 0 "Actual DE" (the trial), 1 "Target DE" (the standard)
  int scale_fixed = 0;
  std::array<int, graphs::kQuantityKinds> scale_steps{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int image_index = 0, image_last = 0;
  int angle_offset = 0, angle_page = 5;
  int table_mode = 0;  // 0 image bands, 1 sparkle
  bool flakes_pending = true;
  AccuracyFormula formula;  // the working amounts; the slot list regrouped by layer and class
  double total = 0, base_total = 0, top_total = 0;
  double slot_saved[kAccuracySliders]{};
  AccuracyResults results;
};
AccuracyView& Accuracy();

// Opening over AccuracyInput: graphs Reflectance and O.D. on, the formula and slot list
// taken, the first simulation, the pages at their first positions.
void OpenAccuracy();
// A slider's position for its amount (10000 the whole total as opened); 0 without a total.
int AccuracySliderPosition(int slider);
// Where a scroll code moves an amount slider; none for the end of a scroll.
std::optional<int> AccuracySliderTarget(int code, int thumb, int current);
// The slider's new position: its amount and a new simulation.
void MoveAccuracySlider(int slider, int position);
// The amounts as opened and a new simulation.
void ResetAccuracy();
// A page bar's new position (image angle or first geometry) within 0..last; none for the end
// of a scroll. Moves re-simulate.
std::optional<int> AccuracyPageTarget(int code, int thumb, int current, int last);
void SetAccuracyPage(bool image, int position);

// The full-scale steps of the quantity panels for the kinds' maxima: rebuilt while not
// fixed; while fixed only kinds without one get one. A kind with nothing to show keeps -1.
inline constexpr double kAccuracyScaleTable[27] = {0.2, 0.5,  1,    2,    5,     10,    20,    30,     40,
                                                   50,  80,   100,  120,  150,   200,   250,   300,    400,
                                                   500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000};
void UpdateAccuracyScales(const std::array<double, graphs::kQuantityKinds>& maxima);
int AccuracyScaleStep(double maximum);  // -1 for 0

}  // namespace gui::primarydata
