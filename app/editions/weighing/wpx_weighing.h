#pragma once
// The weighing edition's gate before a weighing on the scale: without a scale nothing is
// weighed in REMAKE (in APPEND only the remaining paint is entered); a finished weighing asks
// before it is overwritten, and a weighing that has nothing to weigh yet is refused. The
// weighing itself is the main windows' weighing launch.

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/mainwindow/tools/weighing_launch.h"
#include "core/data/work_tables.h"

namespace app {

inline constexpr int kWpxWeighFirst = 0;           // single or first coat
inline constexpr int kWpxWeighSecond = 1;          // second coat
inline constexpr int kWpxWeighFirstCorrected = 2;  // the same after a correction
inline constexpr int kWpxWeighSecondCorrected = 3;
inline constexpr int kWpxWeighRemaining = 4;  // the paint left in the cup(s)

// A candidate goes into an empty first batch only (a mixed, weighed or measured one stays);
// the weighed layer is marked in its own state word.
inline constexpr WeighingPolicy kWpxWeighing{.candidate_into_empty_first_batch_only = true,
                                             .needs_scale = false,
                                             .no_scale_message = {},
                                             .sum = WeighingSum::kEveryLine,
                                             .fill_up_below = 1000.0,
                                             .slot_write_back_first_layer_only = false,
                                             .layer_weighed_mark = 1};

// The state words of a step: 0 not weighed, 1 weighed, 2 remaining paint entered, 3 weighed
// after a correction; [0] the single or first coat, [1] the second coat.
inline std::int16_t& WpxWeighState(core::HistoryRecord& h, int coat) { return h.SideInt16[coat == 0 ? 0 : 1]; }

struct WpxWeighingPrompts {
  std::function<bool(std::string_view)> yes_no;  // true for Yes
  std::function<void(std::string_view)> refuse;  // an OK box
};

// Whether weighing `kind` may start on what the window shows now (CurrentHistoryStep, -1 the
// candidate view, and CurrentOutput), by CurrentCorrectionMix and CurrentScaleModel. Each
// question is asked in CurrentLanguage (Japanese for 5, English otherwise); No or a refusal
// ends with false.
bool WpxWeighingMayStart(int kind, const WpxWeighingPrompts& prompts);

}  // namespace app
