#include "app/editions/weighing/wpx_weighing.h"

#include <algorithm>

#include "app/editions/weighing/wpx_remaining.h"
#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/local_text.h"
#include "core/data/tables/slot_classes.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

// The weighing's questions and refusals: Japanese under Japanese, English under every other language.
constexpr core::LocalText kOverwrite{"Already weighing completed. Next weighing result will overwrite.",
                                     "既に計量が完了しています。結果は上書きされますが計量を続けますか？"};
constexpr core::LocalText kBeforeCalculation{"Can not weighing before calculation.", "計算前に計量はできません。"};
constexpr core::LocalText kBeforeCorrection{"Can not weighing before correction calculation.",
                                            "計算前に計量はできません。"};
constexpr core::LocalText kNotCompleted{"Weighing is not completed.", "計量が完了していません。"};

// Adds d grams of the step's formula to the additions of the slots `in_coat` names and raises
// `quantity` to `target`, only when the quantity is below it.
template <typename InCoat, typename AdditiveInCoat>
void FillCoat(core::HistoryRecord& h, bool slot_form, double& quantity, double target, InCoat in_coat,
              AdditiveInCoat additive_in_coat) {
  if (!(target > quantity)) return;
  const double d = target - quantity;
  for (int i = 0; i < (slot_form ? core::kSlotCount : core::kGroupedSlots); ++i) {
    if (!in_coat(i)) continue;
    if (slot_form)
      engine::SlotAdditions(h)[i] += h.Slots.Amounts[i] * d / 100.0;
    else
      engine::GroupedAdditions(h)[i] += h.Formula.Amounts[i] * d / 100.0;
  }
  for (int k = 0; k < core::kExtraMaterials; ++k)
    if (h.ExtraIds[k] != -1 && additive_in_coat(k))
      engine::AdditiveAdditions(h)[k] += static_cast<float>(h.ExtraAmounts[k] * d / 100.0);
  quantity = target;
}

}  // namespace

std::optional<double> WpxRoundedQuantity(std::string& text, const std::string& before,
                                         const platform::ui::NumberRange& kind, std::size_t room) {
  return platform::ui::TakeTypedNumberShown(text, before, kind.Shown("%6.1f", room));
}

void WpxCommitQuantity(int work, bool second, double x) {
  if (work < 0 || work >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[work];
  const int t = core::CurrentHistoryStep;
  const bool step_shown = t >= 0 && t < core::kHistorySteps;
  const bool to_step = step_shown && (core::CurrentCorrectionMix == 0 || (t == 0 && core::UserDbEditMode == 1));
  core::HistoryRecord* h = to_step ? &core::HistoryTable[t] : nullptr;
  if (!second && core::IsCoatFree(WpxShownCoatType(work))) {
    // Without a coat there is no batch on a step to resize: the work's quantities only.
    engine::BatchSize(w) = engine::BaseBatchSize(w) = x;
    return;
  }
  if (second) {
    engine::BatchSize(w) = x;
    if (h) engine::WeightBeforeAdding(*h) = engine::FinalWeight(*h) = x;
  } else if (WpxRemainLayered(work)) {
    engine::BaseBatchSize(w) = x;
    if (h) engine::BaseWeightBeforeAdding(*h) = engine::BaseFinalWeight(*h) = x;
  } else {
    engine::BatchSize(w) = engine::BaseBatchSize(w) = x;
    if (h) engine::FinalWeight(*h) = engine::WeightBeforeAdding(*h) = engine::BaseFinalWeight(*h) = x;
  }
  if (h) core::AccessHistoryData(work, t, core::kHistoryWrite);
}

void WpxFillUpToDefaultQuantity(int work) {
  const int t = core::CurrentHistoryStep;
  if (work < 0 || work >= core::kWorkCount || t < 0 || t >= core::kHistorySteps) return;
  const int coat = core::WorkTable[work].CoatType;
  core::HistoryRecord& h = core::HistoryTable[t];
  const double first = core::DefaultBatchQuantity[0], second = core::DefaultBatchQuantity[1];
  if (core::IsGroupedCoatType(coat)) {
    const bool layered = core::IsLayeredGrouped(coat);
    auto slots_of = [&](int layer) {
      return [&h, coat, layer](int i) { return h.Formula.Ids[i] != -1 && core::WeighedSlotLayer(coat, i) == layer; };
    };
    auto additives_of = [coat](int layer) {
      return [coat, layer](int k) { return core::TrialAdditiveLayer(coat, k) == layer; };
    };
    if (!layered) {
      FillCoat(h, false, engine::FinalWeight(h), first, slots_of(0), additives_of(0));
    } else {
      FillCoat(h, false, engine::BaseFinalWeight(h), first, slots_of(0), additives_of(0));
      FillCoat(h, false, engine::FinalWeight(h), second, slots_of(1), additives_of(1));
    }
    return;
  }
  // Of the slot types the two-coat one has no default batch rule.
  if (!core::IsSlotCoatType(coat) || core::CoatLayoutOf(coat).family == core::CoatFamily::kTwoCoat) return;
  bool layered = false;
  for (int i = 0; i < core::kSlotCount; ++i) layered = layered || (h.Slots.Ids[i] != -1 && h.Slots.Layers[i] == 1);
  constexpr int kFirstCoatAdditives = 5;  // additives 0-4 go with layer 0, 5-9 with layer 1
  auto used = [&h](int i) { return h.Slots.Ids[i] != -1; };
  if (!layered) {
    FillCoat(h, true, engine::FinalWeight(h), first, used, [](int) { return true; });
    return;
  }
  FillCoat(
      h, true, engine::BaseFinalWeight(h), first, [&](int i) { return used(i) && h.Slots.Layers[i] == 0; },
      [](int k) { return k < kFirstCoatAdditives; });
  FillCoat(
      h, true, engine::FinalWeight(h), second, [&](int i) { return used(i) && h.Slots.Layers[i] == 1; },
      [](int k) { return k >= kFirstCoatAdditives; });
}

bool WpxSlotsMakeTwoCoats(unsigned source, int index) {
  int kinds[2] = {};
  const int structure = core::CountSlotsByClass(source, index, kinds);
  return structure != 0 && structure != 1;
}

WeighingBatch WpxWeighingBatch(int work, int kind, core::HistoryRecord& h, int t, int coat, bool from_candidate) {
  WeighingBatch b;
  if (work < 0 || work >= core::kWorkCount || t < 0 || t >= core::kHistorySteps) return b;
  core::WorkRecord& w = core::WorkTable[work];
  const bool append = core::CurrentCorrectionMix == 1;
  const bool correction = kind == kWpxWeighFirstCorrected || kind == kWpxWeighSecondCorrected;
  const int layer = kind % 2;
  const bool layered =
      core::LayeredCoat(coat) || (core::IsWorkSlotCoatType(coat) && WpxSlotsMakeTwoCoats(core::kSlotSourceHistory, t));
  b.layered = layered;
  const double first = core::DefaultBatchQuantity[0], second = core::DefaultBatchQuantity[1];
  if (from_candidate && !append) {
    engine::FinalWeight(h) = engine::BatchSize(w);
    engine::BaseFinalWeight(h) = engine::BaseBatchSize(w);
  } else if (from_candidate) {
    constexpr double kSingleCoatFirstQuantity = 100.0;  // a single coat has no first coat of its own
    engine::FinalWeight(h) = layered ? second : first;
    engine::BaseFinalWeight(h) = layered ? first : kSingleCoatFirstQuantity;
  }
  if (!append)
    b.batch = layered && layer == 0 ? engine::BaseBatchSize(w) : engine::BatchSize(w);
  else if (!correction)
    b.batch = layer == 0 ? first : layered ? second : 0.0;
  else
    b.batch = layered && layer == 0 ? engine::BaseBatchSize(w)
              : layered             ? engine::BatchSize(w)
              : layer == 0          ? engine::BatchSize(w)
                                    : 0.0;
  // The coat's totals as the weighing writes them back: before, other materials, after; the
  // first coat of a layered formula (slot formulas too) in the side doubles.
  b.totals = layered && layer == 0 ? WeighingBatch::Totals::kSide : WeighingBatch::Totals::kStep;
  auto totals_of = [&b](core::HistoryRecord& step) {
    return b.totals == WeighingBatch::Totals::kSide ? step.SideDoubles : step.StepDoubles;
  };
  double* totals = totals_of(h);
  if (append && (!layered || correction)) {
    b.fill = b.batch - totals[2];
    if (t > 0) totals[0] = totals_of(core::HistoryTable[t - 1])[2];
  }
  if (append && t == 0 && correction) b.batch -= totals[2];
  b.append_lines = append && t > 0;
  b.with_fill = correction;
  // Onto the cup a slot formula's single or second coat counts as weighed once both coats are;
  // a batch made afresh goes by the weighed coat's own state.
  const bool slot_single_or_second = b.append_lines && core::IsWorkSlotCoatType(coat) && (!layered || layer == 1);
  b.accumulate =
      correction && (slot_single_or_second ? h.SideInt16[0] != 0 && h.SideInt16[1] != 0 : WpxWeighState(h, layer) != 0);
  b.mark = correction ? 3 : 1;
  b.mark_both = !layered && layer == 0;
  b.cup_all_steps = append && t == 0;
  b.keep_cup = !append || t == 0;
  return b;
}

bool WpxWeighingMayStart(int kind, const WpxWeighingPrompts& prompts) {
  if (kind < kWpxWeighFirst || kind > kWpxWeighRemaining) return false;
  const bool append = core::CurrentCorrectionMix == 1;
  const bool scale = core::CurrentScaleModel != instruments::kNoScale;
  if (!scale && (!append || kind != kWpxWeighRemaining)) return false;
  if (kind == kWpxWeighRemaining && !append) return false;

  const int t = core::CurrentHistoryStep;
  const bool candidate_view = t < 0 || t >= core::kHistorySteps;
  core::HistoryRecord* step = candidate_view ? nullptr : &core::HistoryTable[t];
  // On the candidate view nothing of a step has been weighed.
  const int first_state = step ? WpxWeighState(*step, 0) : 0;
  const int second_state = step ? WpxWeighState(*step, 1) : 0;
  auto ask = [&](const core::LocalText& text) { return prompts.yes_no && prompts.yes_no(text.Current()); };
  auto refuse = [&](const core::LocalText& text) {
    if (prompts.refuse) prompts.refuse(text.Current());
    return false;
  };

  if (kind == kWpxWeighRemaining) {
    if ((first_state == 2 || second_state == 2) && !ask(kOverwrite)) return false;
    if (candidate_view) return true;
    if (step->TrialKind == -1 || step->TrialKind == 0) return refuse(kBeforeCorrection);
    if ((first_state == 0 || second_state == 0) && scale) return refuse(kNotCompleted);
    return true;
  }
  if (t == 0 && kind <= kWpxWeighSecond && core::HistoryTable[0].TrialKind == 2 && !ask(kOverwrite)) return false;
  if (candidate_view) {
    // No calculation result yet: the first output row is empty, whichever candidate is shown.
    if (core::OutputTable[0].PredictedSpectra[0][0] == 0.0) return refuse(kBeforeCalculation);
  }
  if (((kind == kWpxWeighFirst && first_state == 1) || (kind == kWpxWeighSecond && second_state == 1)) &&
      !ask(kOverwrite))
    return false;
  if (kind >= kWpxWeighFirstCorrected && step) {
    if (step->TrialKind == -1 || step->TrialKind == 0) return refuse(kBeforeCorrection);
    if (step->TrialKind == 2 && !ask(kOverwrite)) return false;
  }
  return true;
}

}  // namespace app
