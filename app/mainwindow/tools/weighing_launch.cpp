#include "app/mainwindow/tools/weighing_launch.h"

#include <algorithm>
#include <memory>

#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/job_fields.h"
#include "platform/ui/styles.h"

namespace app {

namespace {

// The flop-control class of the clear component.
constexpr int kClearClass = 3;

int KindOfGroupedSlot(int slot) {
  if (slot < core::kMetallicSlot0) return core::kWeighAbsorption;
  if (slot < core::kPearlSlot0) return core::kWeighMetallic;
  if (slot < core::kFlopSlot0) return core::kWeighPearl;
  return core::kWeighFlopControl;
}

struct Components {
  int count = 0;
  double percent_sum = 0.0;
  int layer = 0;
  const WeighingBatch* sizing = nullptr;
  double fill = 0.0;
  // By coat: the grams of the rest up to 100 % that called for a clear line where the paint line
  // has no clear material. The colourist makes the coat up with its binder off the scale, so the
  // rest counts as weighed at its target: without it the coat's colorants would come back as its
  // whole. Percentages taken against the planned batch instead would not add up to 100 % once a
  // line is weighed off its target, and the totals would not be what is in the can.
  double unlisted_rest[2] = {0.0, 0.0};
  // `added` is the slot's addition in the step, weighed instead of the percent with append lines.
  double Target(double percent, double batch, double added) const {
    if (sizing && sizing->append_lines) return (sizing->with_fill ? percent * fill / 100.0 : 0.0) + added;
    return percent * batch / 100.0;
  }
  void Add(int kind, int colorant, int slot, double percent, double batch, bool counted, double added = 0.0) {
    if (count >= core::kWeighingComponents) return;
    core::WeighingComponent& c = core::WeighingJob.components[count++];
    c.kind = kind, c.colorant = colorant, c.layer = layer, c.slot = slot;
    c.target_weight = Target(percent, batch, added);
    if (counted) percent_sum += percent;
  }
};

// Whether a listed line counts towards the sum the clear component completes.
bool Counted(const WeighingPolicy& policy, int coat, int layer, int kind) {
  if (policy.sum == WeighingSum::kEveryLine) return true;
  if (policy.sum == WeighingSum::kColorants) return kind != core::kWeighAdditive;
  if (kind == core::kWeighAdditive) return false;
  if (layer == 1 && core::IsThreeCoat(coat)) return kind != core::kWeighAbsorption;
  if (layer == 1 && core::IsCandy(coat)) return kind == core::kWeighFlopControl;
  return true;
}

// The candidate shown becomes trial 0, made by the system.
void CandidateToFirstTrial(int work) {
  core::CurrentHistoryStep = 0;
  const core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
  core::HistoryRecord& h = core::HistoryTable[0];
  h.TrialSpectra = o.PredictedSpectra;
  std::copy(&o.ColourValues[0][0], &o.ColourValues[0][0] + 40, &h.ColourValues[0][0]);
  h.Formula = o.Formula;
  h.Slots = o.Slots;
  std::copy(std::begin(o.ExtraIds), std::end(o.ExtraIds), h.ExtraIds);
  std::copy(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), h.ExtraAmounts);
  h.StepValue = core::CurrentOutput;
  h.TrialKind = 1;
  core::AccessHistoryData(work, 0, core::kHistoryWrite);
}

bool InLayer(int coat, int layer, int slot_layer) {
  return core::LayeredCoat(coat) ? slot_layer == layer : slot_layer >= 0;
}

}  // namespace

bool LaunchWeighing(const WeighingPolicy& policy, int layer, const WeighingWindow& window) {
  return LaunchWeighing(policy, layer, window, {});
}

bool LaunchWeighing(const WeighingPolicy& policy, int layer, const WeighingWindow& window,
                    const WeighingPreparation& prepare) {
  if (layer != 0 && layer != 1) return false;
  if (policy.needs_scale && core::CurrentScaleModel == instruments::kNoScale) {
    window.message(policy.no_scale_message.Current());
    return false;
  }
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  // What a cancelled weighing puts back: the candidate shown, not a first batch nobody weighed.
  const int shown_step = core::CurrentHistoryStep;
  std::unique_ptr<core::HistoryRecord> first_before;
  if (core::CurrentHistoryStep == -1 && core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount) {
    // A first batch that was mixed, weighed or measured is never replaced by a candidate: its
    // weights and its measurement would be lost.
    if (policy.candidate_into_empty_first_batch_only && core::HistoryTable[0].TrialKind != 0) {
      core::CurrentHistoryStep = 0;
    } else {
      first_before = std::make_unique<core::HistoryRecord>(core::HistoryTable[0]);
      CandidateToFirstTrial(work);
    }
  }
  const int t = core::CurrentHistoryStep;
  if (t < 0 || t >= core::kHistorySteps) return false;  // nothing to weigh
  core::HistoryRecord& h = core::HistoryTable[t];
  core::WorkRecord& w = core::WorkTable[work];
  const int work_coat = w.CoatType;
  int coat = w.CoatType;
  const int candidate_coat =
      database::OutputCoatType(core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)]);
  if (coat == -1 && policy.free_coat_type_from_candidate) coat = candidate_coat;
  // The work becomes the candidate's before its references are gathered. A candidate without a
  // coat type leaves the work's, as the remaining-paint entry does: a weighing never leaves the
  // work without one.
  if (first_before && policy.candidate_coat_type && candidate_coat != -1) coat = w.CoatType = candidate_coat;
  if (policy.texture_kind_from_target) core::TextureKind = w.TextureValues[0] != 0.0f ? 3 : 0;
  core::ReferenceCorrectionSwitch.store(0);
  const bool measured_first = core::HistoryTable[0].TrialKind == 2;
  const bool trials = policy.trial_references_need_measured_first ? t > 0 && measured_first : t > 0 || measured_first;
  if (database::EvaluateSlot(work, trials ? 0 : 5) != 0) core::ReferenceCorrectionSwitch.store(1);
  WeighingBatch sizing;
  if (prepare) sizing = prepare(h, t, coat, layer, first_before != nullptr);
  const bool slots = core::IsWorkSlotCoatType(coat);
  // A multi-layer formula with a second coat: as an edition that sizes its batches counts its
  // coats, otherwise by the slots' layer bytes.
  bool slot_two_coats = false;
  if (prepare) slot_two_coats = slots && sizing.layered;
  for (int s = 0; s < core::kSlotCount && slots && !prepare; ++s)
    slot_two_coats = slot_two_coats || (h.Slots.Ids[s] != -1 && h.Slots.Layers[s] == 1);
  auto totals_of = [&](core::HistoryRecord& step) {
    if (policy.totals_by_weighed_coat && !prepare)
      return (core::LayeredCoat(coat) || slots) && layer == 0 ? step.SideDoubles : step.StepDoubles;
    if (slots && policy.slot_coat_totals && (!prepare || sizing.totals == WeighingBatch::Totals::kByCoatType))
      return slot_two_coats && layer == 0 ? step.SideDoubles : step.StepDoubles;
    if (!prepare || sizing.totals == WeighingBatch::Totals::kByCoatType)
      return core::TrialLayerTotals(step, coat, layer);
    return sizing.totals == WeighingBatch::Totals::kSide ? step.SideDoubles : step.StepDoubles;
  };
  const double batch = prepare ? sizing.batch : database::WorkBatchQuantity(core::WorkTable[work]);
  core::ClearWeighingJob();
  core::WeighingJob.batch_quantity = batch;
  core::WeighingJob.coat_type = coat;
  const bool whole = slots && policy.slot_formula_whole;
  if (policy.coat_weigh_mode) {
    const bool two_coats = core::LayeredCoat(coat) || slot_two_coats;
    const int state = h.SideInt16[two_coats ? layer : 0];
    constexpr int kWeighedAlready = 3;
    core::WeighingJob.weigh_mode =
        static_cast<std::int16_t>((two_coats ? 1 + layer : 0) + (state == 1 || state == 2 ? kWeighedAlready : 0));
  }
  Components list;  // a single-layer type has only the first coat's lines
  const bool known = core::IsGroupedCoatType(coat) || slots;
  const bool layered = core::LayeredCoat(coat) || slots;
  const int first_additive = layered && layer == 1 ? 5 : 0;
  const int additive_end = layered ? first_additive + 5 : core::kExtraMaterials;
  const bool append_lines = prepare && sizing.append_lines;
  if (prepare) {
    list.sizing = &sizing;
    // The fill paint makes up the batch beside what the step adds to the coat anyway.
    list.fill = sizing.fill;
    if (append_lines && sizing.with_fill) {
      // A slot formula of one coat was topped up over every slot and additive, whichever coat
      // the weighing lists; one of two coats over that coat's layer and additives only.
      const bool one_slot_coat = slots && !slot_two_coats;
      for (int s = 0; s < core::kSlotCount && slots; ++s)
        if (h.Slots.Ids[s] != -1 && (one_slot_coat || h.Slots.Layers[s] == layer))
          list.fill -= engine::SlotAdditions(h)[s];
      for (int s = 0; s < core::kGroupedSlots && !slots && known; ++s)
        if (InLayer(coat, layer, core::WeighedSlotLayer(coat, s)) && h.Formula.Ids[s] != -1)
          list.fill -= engine::GroupedAdditions(h)[s];
      const int fill_additive = one_slot_coat ? 0 : first_additive;
      const int fill_additive_end = one_slot_coat ? core::kExtraMaterials : additive_end;
      for (int k = fill_additive; k < fill_additive_end && known; ++k)
        if (h.ExtraIds[k] != -1) list.fill -= engine::AdditiveAdditions(h)[k];
    }
  }
  // Whether a line of `percent` (target `grams`) is weighed: any share but none, or with a least
  // line more than that share; a multi-layer slot more than that many grams, its additives both.
  const double least = policy.least_line;
  const auto group_line = [least](double percent) { return least > 0.0 ? percent > least : percent != 0.0; };
  const auto slot_line = [least](double percent, double grams) { return least > 0.0 ? grams > least : percent != 0.0; };
  const auto slot_additive = [least](double percent, double grams) {
    return percent != 0.0 && (least <= 0.0 || grams > least);
  };
  // Lists one coat's lines: its colorants, its additives and the clear line that makes the coat
  // up to 100 %.
  const auto list_coat = [&](int coat_layer) {
    // A layered formula's lines carry the coat they belong to, grouped ones too: the dialog
    // weighs a second coat's additives among that coat's colorants, not before the first coat's.
    list.layer = core::LayeredCoat(coat) || slots ? coat_layer : 0;
    list.percent_sum = 0.0;
    const int listed_before = list.count;
    const int coat_first_additive = layered && coat_layer == 1 ? 5 : 0;
    const int coat_additive_end = layered ? coat_first_additive + 5 : core::kExtraMaterials;
    if (slots) {
      for (int s = 0; s < core::kSlotCount; ++s)
        if (h.Slots.Ids[s] != -1 && h.Slots.Layers[s] == coat_layer &&
            (policy.slot_lines_at_any_share ||
             slot_line(h.Slots.Amounts[s], list.Target(h.Slots.Amounts[s], batch, engine::SlotAdditions(h)[s]))))
          list.Add(std::clamp<int>(h.Slots.Classes[s], 0, 3), h.Slots.Ids[s], s, h.Slots.Amounts[s], batch, true,
                   engine::SlotAdditions(h)[s]);
    } else if (core::IsGroupedCoatType(coat)) {
      for (int s = 0; s < core::kGroupedSlots; ++s)
        if (InLayer(coat, coat_layer, core::WeighedSlotLayer(coat, s)) && h.Formula.Ids[s] != -1 &&
            group_line(h.Formula.Amounts[s])) {
          const int k = KindOfGroupedSlot(s);
          list.Add(k, h.Formula.Ids[s], s, h.Formula.Amounts[s], batch, Counted(policy, coat, coat_layer, k),
                   engine::GroupedAdditions(h)[s]);
        }
    }
    if (known)
      for (int k = coat_first_additive; k < coat_additive_end; ++k)
        if (h.ExtraIds[k] != -1 &&
            (slots ? slot_additive(h.ExtraAmounts[k],
                                   list.Target(h.ExtraAmounts[k], batch, engine::AdditiveAdditions(h)[k]))
                   : group_line(h.ExtraAmounts[k])))
          list.Add(core::kWeighAdditive, h.ExtraIds[k], k, h.ExtraAmounts[k], batch,
                   Counted(policy, coat, coat_layer, core::kWeighAdditive), engine::AdditiveAdditions(h)[k]);
    // The clear component makes up the rest of the coat when no additive is given for it; paint
    // added to a cup already holds its base material. Its line belongs to the coat being weighed,
    // like every other line: marked as the first coat's, a second coat's clear would be taken
    // for part of the first coat. A coat of a whole formula that has no lines gets none.
    if (whole && list.count == listed_before) return;
    if (known && !append_lines && h.ExtraIds[coat_first_additive] == -1 && list.percent_sum < policy.fill_up_below &&
        (100.0 - list.percent_sum) * batch / 100.0 > policy.fill_up_above_grams) {
      const int n = std::clamp<int>(core::ColorantCount[core::kFlopControl], 0, core::kColorantSlots);
      bool cleared = false;
      for (int id = 0; id < n && !cleared; ++id)
        if (core::FfLayerRole[id] == kClearClass) {
          list.Add(core::kWeighAdditive, id, coat_first_additive, 100.0 - list.percent_sum, batch, false);
          cleared = true;
        }
      // A coat already over 100 % has no rest to make up.
      if (!cleared && list.percent_sum < 100.0)
        list.unlisted_rest[list.layer] += (100.0 - list.percent_sum) * batch / 100.0;
    }
  };
  if (whole) {
    list_coat(0);
    list_coat(1);
  } else {
    list_coat(layer);
  }
  // The trial's cup goes in as the cup already weighed; the dialog falls back on the trial's
  // cup when the colourist moves on from the cup step with nothing on the scale.
  float& trial_cup = h.CupGrams[policy.cup_per_layer ? layer : 0];
  core::WeighingJob.scale_value = trial_cup;
  core::WeighingJob.caller_flag = 1;
  if (window.run_dialog() != platform::ui::IDOK) {
    // Step 0 is put back as it stood rather than emptied: an emptied step 0 would throw away a
    // first batch weighed before, for a weighing that never happened.
    core::CurrentHistoryStep = shown_step;
    w.CoatType = work_coat;  // the candidate given back takes its coat type along
    if (first_before) {
      core::HistoryTable[0] = *first_before;
      core::AccessHistoryData(work, 0, core::kHistoryWrite);
      window.repaint();
    }
    return false;
  }
  if (!prepare || sizing.keep_cup) trial_cup = core::WeighingJob.scale_value;
  if (prepare && sizing.cup_all_steps)
    for (core::HistoryRecord& step : core::HistoryTable) step.CupGrams[policy.cup_per_layer ? layer : 0] = trial_cup;
  const bool take_back = !(slots && policy.slot_write_back_first_layer_only && layer != 0);
  const bool slot_lines = slots && take_back && policy.slot_lines_written_back;
  // A whole formula of one coat keeps that coat's totals where a single coat's are read.
  const bool two_coats = whole && slot_two_coats;
  // Takes back the lines of one coat (-1: every line listed) into that coat's totals.
  const auto take_back_coat = [&](int coat_layer) {
    const auto in_coat = [coat_layer](const core::WeighingComponent& c) {
      return coat_layer < 0 || c.layer == coat_layer;
    };
    const auto coat_totals = [&](core::HistoryRecord& step) {
      if (coat_layer >= 0) return coat_layer == 0 && two_coats ? step.SideDoubles : step.StepDoubles;
      return totals_of(step);
    };
    // A coat of a whole formula that listed nothing keeps everything it had.
    if (coat_layer >= 0 &&
        std::none_of(core::WeighingJob.components, core::WeighingJob.components + list.count, in_coat))
      return;
    double weighed = 0.0, additives = 0.0;
    for (int i = 0; i < list.count && take_back; ++i) {
      const core::WeighingComponent& c = core::WeighingJob.components[i];
      if (!in_coat(c)) continue;
      weighed += c.weighed;
      if (c.kind == core::kWeighAdditive) additives += c.weighed;
    }
    if (weighed != 0.0) {
      const double rest =
          coat_layer >= 0 ? list.unlisted_rest[coat_layer] : list.unlisted_rest[0] + list.unlisted_rest[1];
      weighed += rest;  // counted as a clear line would be: with the other materials
      additives += rest;
    }
    // Nothing weighed keeps the layer's totals and percentages (of a slot formula that takes its
    // lines back, the percentages only).
    if (weighed != 0.0 || slot_lines) {
      // What is in the can now: the layer's final weight, of which the additives, and the
      // weight the next step starts from before it adds anything.
      double* totals = coat_totals(h);
      const double before = totals[0];
      const core::HistoryRecord* previous = t > 0 ? &core::HistoryTable[t - 1] : nullptr;
      if (prepare && sizing.accumulate) {
        totals[2] += weighed;
        totals[1] += additives;
      } else if (append_lines) {
        totals[2] = before + weighed;
        totals[1] = (previous ? coat_totals(core::HistoryTable[t - 1])[1] : 0.0) + additives;
      } else {
        totals[2] = weighed;
        totals[1] = additives;
      }
      if (t + 1 < core::kHistorySteps) coat_totals(core::HistoryTable[t + 1])[0] = totals[2];
      for (int i = 0; i < list.count; ++i) {
        const core::WeighingComponent& c = core::WeighingJob.components[i];
        if (!in_coat(c)) continue;
        if (slot_lines) {
          if (c.kind == core::kWeighAdditive) {
            h.ExtraIds[c.slot] = static_cast<std::int16_t>(c.colorant);
          } else {
            h.Slots.Ids[c.slot] = static_cast<std::int16_t>(c.colorant);
            h.Slots.Layers[c.slot] = static_cast<std::uint8_t>(c.layer);
            h.Slots.Classes[c.slot] = static_cast<std::uint8_t>(c.kind);
          }
          if (weighed == 0.0) continue;
        }
        double percent = c.weighed / weighed * 100.0;
        if (append_lines) {
          // The paint in the cup keeps the previous step's share; what was weighed joins it.
          double before_percent = 0.0;
          if (previous && c.kind == core::kWeighAdditive) {
            before_percent = previous->ExtraAmounts[c.slot];
          } else if (previous && slots) {
            for (int s = 0; s < core::kSlotCount; ++s)
              if (previous->Slots.Ids[s] == h.Slots.Ids[c.slot] &&
                  previous->Slots.Layers[s] == h.Slots.Layers[c.slot] &&
                  previous->Slots.Classes[s] == h.Slots.Classes[c.slot]) {
                before_percent = previous->Slots.Amounts[s];
                break;
              }
          } else if (previous) {
            before_percent = previous->Formula.Amounts[c.slot];
          }
          percent = (before_percent * before / 100.0 + c.weighed) / (weighed + before) * 100.0;
          if (c.kind == core::kWeighAdditive)
            engine::AdditiveAdditions(h)[c.slot] = static_cast<float>(c.weighed);
          else if (slots)
            engine::SlotAdditions(h)[c.slot] = c.weighed;
          else
            engine::GroupedAdditions(h)[c.slot] = c.weighed;
        }
        if (c.kind == core::kWeighAdditive) {
          h.ExtraIds[c.slot] = static_cast<std::int16_t>(c.colorant);
          h.ExtraAmounts[c.slot] = static_cast<float>(percent);
        } else if (slots) {
          h.Slots.Amounts[c.slot] = percent;
        } else {
          h.Formula.Amounts[c.slot] = percent;
        }
      }
    }
  };
  if (whole) {
    take_back_coat(0);
    take_back_coat(1);
  } else {
    take_back_coat(-1);
  }
  if (prepare) {
    h.SideInt16[layer] = static_cast<std::int16_t>(sizing.mark);
    if (sizing.mark_both) h.SideInt16[1] = static_cast<std::int16_t>(sizing.mark);
  } else if (policy.layer_weighed_mark != 0)
    h.SideInt16[layer] = static_cast<std::int16_t>(policy.layer_weighed_mark);
  else
    h.SideInt16[1] = 1;  // weighed
  if (policy.weighed_sets_trial_kind) h.TrialKind = 1;
  core::AccessHistoryData(work, t, core::kHistoryWrite);
  if (w.CoatType != work_coat || policy.weighed_stores_target) core::AccessTargetData(work, core::kTargetWrite);
  if (prepare && sizing.cup_all_steps)
    for (int s = 0; s < core::kHistorySteps; ++s)
      if (s != t) core::AccessHistoryData(work, s, core::kHistoryWrite);
  window.repaint();
  return true;
}

}  // namespace app
