#pragma once
// The weighing edition's gate before a weighing on the scale: without a scale nothing is
// weighed in REMAKE (in APPEND only the remaining paint is entered); a finished weighing asks
// before it is overwritten, and a weighing that has nothing to weigh yet is refused. The
// weighing itself is the main windows' weighing launch.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/mainwindow/tools/weighing_launch.h"
#include "core/data/work_tables.h"
#include "platform/ui/data_exchange.h"

namespace app {

inline constexpr int kWpxWeighFirst = 0;           // single or first coat
inline constexpr int kWpxWeighSecond = 1;          // second coat
inline constexpr int kWpxWeighFirstCorrected = 2;  // the same after a correction
inline constexpr int kWpxWeighSecondCorrected = 3;
inline constexpr int kWpxWeighRemaining = 4;  // the paint left in the cup(s)

// A candidate goes into an empty first batch only (a mixed, weighed or measured one stays);
// the weighed layer is marked in its own state word; the base material fills a rest of more
// than 0.005 % (and more than the scale resolves, set per weighing). A line below 0.005 (% or,
// of a slot formula, grams) is not weighed; a candidate is weighed by its own coat type; the
// work's target record is stored with every weighed step.
inline constexpr WeighingPolicy kWpxWeighing{.candidate_into_empty_first_batch_only = true,
                                             .needs_scale = false,
                                             .no_scale_message = {},
                                             .sum = WeighingSum::kColorants,
                                             .fill_up_below = 99.995,
                                             .slot_write_back_first_layer_only = false,
                                             .layer_weighed_mark = 1,
                                             .cup_per_layer = true,
                                             .coat_weigh_mode = true,
                                             .trial_references_need_measured_first = true,
                                             .candidate_coat_type = true,
                                             .least_line = 0.005,
                                             .slot_lines_written_back = true,
                                             .texture_kind_from_target = true,
                                             .weighed_stores_target = true};

// Whether the slot formula of a source of CountSlotsByClass is weighed as two coats: one whose
// counted slots all lie in the first layer is one coat, any other (none counted too) two.
bool WpxSlotsMakeTwoCoats(unsigned source, int index);

// The state words of a step: 0 not weighed, 1 weighed, 2 remaining paint entered, 3 weighed
// after a correction; [0] the single or first coat, [1] the second coat.
inline std::int16_t& WpxWeighState(core::HistoryRecord& h, int coat) { return h.SideInt16[coat == 0 ? 0 : 1]; }

// The smallest weight the scale resolves (`WeightDecimals` 0 one decimal, 1 two, 2 three): a
// base-material line below it is not weighed.
constexpr double WpxSmallestWeight(int decimals) { return decimals == 2 ? 0.0005 : decimals == 1 ? 0.005 : 0.05; }

// Whether the remaining paint is typed in (RemainWpx) rather than weighed on the scale: without a
// scale, or with a code below the option dialog's scales, which the scale gate still lets pass.
constexpr bool WpxRemainTypedIn(int scale) {
  return scale == instruments::kNoScale || scale < instruments::kFirstScaleModel;
}

struct WpxWeighingPrompts {
  std::function<bool(std::string_view)> yes_no;  // true for Yes
  std::function<void(std::string_view)> refuse;  // an OK box
};

// Whether weighing `kind` may start on what the window shows now (CurrentHistoryStep, -1 the
// candidate view, and CurrentOutput), by CurrentCorrectionMix and CurrentScaleModel. Each
// question is asked in CurrentLanguage (Japanese for 5, English otherwise); No or a refusal
// ends with false.
bool WpxWeighingMayStart(int kind, const WpxWeighingPrompts& prompts);

// A typed batch quantity as the window keeps it: read by the rule of typed numbers, then
// rounded through "%6.1f"; `text` becomes the rounded text. A text that is no number of its
// `kind`, or none "%6.1f" shows in the edit's `room`, is refused (the message shown, `before`
// back in `text`) and gives nullopt.
std::optional<double> WpxRoundedQuantity(std::string& text, const std::string& before,
                                         const platform::ui::NumberRange& kind,
                                         std::size_t room = platform::ui::kNumberChars);

// A typed quantity `x` of the first (`second` false) or the second batch quantity field of
// `work`, by the coat group of the shown formula: the work's quantity of that coat and, while
// a history step is shown with REMAKE (or the first batch in user-database edit mode), the
// step's quantities, which are then stored. The caller stores the work.
void WpxCommitQuantity(int work, bool second, double x);

// The batch of weighing `kind` (0-3) of `work` on step `t` (`h`), weighing CoatType `coat`: the
// batch weight by mixing method, kind and coat; with APPEND the quantity before the step (taken
// from the step before, written into `h` at once) and the fill paint of a correction weighing.
// A candidate just taken over (`from_candidate`) first gets the batch quantities of the method.
WeighingBatch WpxWeighingBatch(int work, int kind, core::HistoryRecord& h, int t, int coat, bool from_candidate);

// APPEND: raises the coat quantities of step CurrentHistoryStep of `work` to the default batch
// quantities (the first for a single or first coat, the second for a second coat) where they
// are below them, the missing grams added as fresh paint of the step's formula to the step's
// additions. The caller stores the step.
void WpxFillUpToDefaultQuantity(int work);

}  // namespace app
