#pragma once
// The weighing launch of the main windows: the shown trial's layer listed in WeighingJob with
// its target weights (plus a clear component that makes the layer up to 100 %), the guided
// weighing dialog run, and what was weighed taken back as the trial's percentages and batch
// totals. A shown candidate first becomes the first batch. What differs between the windows
// is a WeighingPolicy value. User-interface thread only.

#include <functional>
#include <limits>
#include <string_view>

#include "core/data/tables/local_text.h"
#include "instruments/instrument_models.h"

namespace core {
struct HistoryRecord;
}

namespace app {

// Which percentages the clear component makes up to 100 %.
enum class WeighingSum {
  kEveryLine,    // every line listed, additives included
  kColorants,    // the layer's colorant lines, additives not counted
  kLayerPigment  // the layer's colorants without additives; a second layer counts without its
                 // absorption colorants (three-coat) or with its flop control only (candy)
};

struct WeighingPolicy {
  // A candidate goes into step 0 only when that step holds nothing yet; otherwise step 0 is
  // weighed as it stands.
  bool candidate_into_empty_first_batch_only = false;
  // Refuse with `no_scale_message` while no scale is chosen.
  bool needs_scale = false;
  core::LocalText no_scale_message{};
  WeighingSum sum = WeighingSum::kEveryLine;
  // The clear line is added only while the sum is below this (above 100: always).
  double fill_up_below = 1000.0;
  // Multi-layer (slot) formulas take back only the first layer's lines.
  bool slot_write_back_first_layer_only = false;
  // The weighed mark goes to the weighed layer's state word (first coat, second coat) with
  // this value; 0 marks the second word 1 whatever the layer.
  int layer_weighed_mark = 0;
  // The clear line is added only while the rest weighs more than this many grams (minus
  // infinity: whatever it weighs).
  double fill_up_above_grams = -std::numeric_limits<double>::infinity();
  // A work of no coat type (-1) is weighed by the coat type of the candidate shown.
  bool free_coat_type_from_candidate = false;
  // The trial keeps a cup weight per layer (the top layer's in its second place); otherwise
  // every layer's weighing shares the first.
  bool cup_per_layer = false;
  // The job names the coat weighed and whether it was weighed in this step already (the
  // dialog's cup fallback and its remain row follow it); otherwise it stays 0.
  bool coat_weigh_mode = false;
  // The trials serve as references only once the first batch was measured and a later step
  // is weighed; otherwise already from a later step or a measured first batch.
  bool trial_references_need_measured_first = false;
  // A candidate taken over is weighed by its own coat type, which the work takes too.
  bool candidate_coat_type = false;
  // Above 0: a group line or additive is weighed only above this share (percent), a slot line
  // or a slot formula's additive only above this many grams; 0: every share but none.
  double least_line = 0.0;
  // A multi-layer (slot) formula takes back each line's colorant, layer and class, and its
  // totals, also when nothing was weighed; only the percentages wait for weighed grams.
  bool slot_lines_written_back = false;
  // The weighing weighs texture when the work's target has texture values (TextureKind 3),
  // colour only otherwise; without it the kind the last calculation chose stays.
  bool texture_kind_from_target = false;
  // A multi-layer (slot) formula lists every slot that holds a colorant, a share of none too.
  bool slot_lines_at_any_share = false;
  // A multi-layer (slot) formula is weighed whole, both coats in one job whichever coat was
  // chosen: each coat's lines take their percentages from that coat's weighed sum, and its
  // totals go where that coat's are read (of two coats the first coat's in the side doubles,
  // the second's in the step doubles; a single coat's in the step doubles). For a launch that
  // sizes no batch of its own.
  bool slot_formula_whole = false;
  // A multi-layer (slot) formula weighed coat by coat keeps its totals where the formula panel
  // and Re-Input read them: of two coats the first coat's in the side doubles and the second's in
  // the step doubles, a single coat's in the step doubles. Otherwise by the coat type's layers.
  bool slot_coat_totals = false;
  // A completed weighing makes the trial a weighed one (kind 1), whatever its kind before:
  // an opened step, or a measured one whose reading no longer belongs to the formula.
  bool weighed_sets_trial_kind = false;
  // A completed weighing stores the work's target record with the step, whether or not the
  // work took a candidate's coat type; otherwise only when it did.
  bool weighed_stores_target = false;
  // The totals follow the coat the button weighed: the first coat of a layered or multi-layer
  // formula keeps them in the side doubles, a one-coat formula (by either button) and a second
  // coat in the step doubles, where the formula panel reads the batch. Otherwise by the coat
  // type's layers, which give a one-coat formula's second button the side doubles.
  bool totals_by_weighed_coat = false;
};

// The standard window's and the tablet's values.
inline constexpr WeighingPolicy kStandardWeighing{.slot_coat_totals = true};
inline constexpr WeighingPolicy kTabletWeighing{.candidate_into_empty_first_batch_only = true,
                                                .needs_scale = true,
                                                .no_scale_message = {"Need Scale Setting.", "天秤設定が必要です。"},
                                                .sum = WeighingSum::kLayerPigment,
                                                .fill_up_below = 99.95,
                                                .slot_write_back_first_layer_only = true,
                                                .free_coat_type_from_candidate = true,
                                                .slot_lines_at_any_share = true,
                                                .totals_by_weighed_coat = true};

struct WeighingWindow {
  std::function<int()> run_dialog;  // the guided weighing dialog; IDOK when weighed
  std::function<void(std::string_view)> message;
  std::function<void()> repaint;
};

// How one edition sizes a weighing on the step it weighs: the batch weight, whether the lines
// weigh the step's additions onto the paint already in the cup, and what the weighing marks.
struct WeighingBatch {
  double batch = 0.0;          // the batch weight the lines are made for
  bool append_lines = false;   // targets are the step's additions (plus fill paint below)
  bool with_fill = false;      // append lines also weigh `fill` grams of fresh paint by percent
  double fill = 0.0;           // before the coat's additions are taken off it
  bool accumulate = false;     // the coat was weighed in this step already: add to its totals
  int mark = 1;                // the weighed coat's state word
  bool mark_both = false;      // a single coat: the second word takes the same mark
  bool cup_all_steps = false;  // the confirmed cup goes into every step of the work
  bool keep_cup = true;        // otherwise the confirmed cup is not stored
  bool layered = false;        // weighed as two coats, a first and a second, as the edition counts them
  // Which batch doubles of the step hold the weighed coat's totals: by the coat type's layers,
  // or as the edition counts its coats (a multi-layer formula with a second layer keeps its
  // first coat in the side doubles, every single coat in the step doubles).
  enum class Totals { kByCoatType, kStep, kSide } totals = Totals::kByCoatType;
};
// Called once the step to weigh is known; `from_candidate` when a candidate became that first
// batch in this weighing (a cancel gives it back).
using WeighingPreparation =
    std::function<WeighingBatch(core::HistoryRecord& step, int t, int coat, int layer, bool from_candidate)>;

// Weighs `layer` (0 first coat, 1 second coat) of the current work's shown trial. False when
// nothing was weighed (no scale, nothing shown, or the dialog cancelled).
bool LaunchWeighing(const WeighingPolicy& policy, int layer, const WeighingWindow& window);
bool LaunchWeighing(const WeighingPolicy& policy, int layer, const WeighingWindow& window,
                    const WeighingPreparation& prepare);

}  // namespace app
