// "Re-Input" of the main windows: the formula actually mixed for the shown candidate or trial
// handed to the Re-Input dialog of the coat type, and on OK written back and saved, with the
// data the old formula produced removed when the formula was entered anew.

#include "app/mainwindow/tools/re_input_flow.h"

#include <algorithm>
#include <cstring>

#include "app/mainwindow/reentered_formula.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "platform/ui/styles.h"

namespace app {

namespace {

// The work's ratio/volume/value choice of each of the five colorant groups.
std::int16_t* Choices(core::WorkRecord& w) { return w.JobInt16_5294; }

// A trial's two limit sets of the slot form, fifteen floats a row.
float SlotLimit(const core::HistoryRecord& h, int row, int slot) {
  float v;
  std::memcpy(&v, &h.SlotValueRows[row][slot * 4], sizeof v);
  return v;
}
void SetSlotLimit(core::HistoryRecord& h, int row, int slot, float v) {
  std::memcpy(&h.SlotValueRows[row][slot * 4], &v, sizeof v);
}

bool Ok(int result) { return result == platform::ui::IDOK; }

// A candidate's batch totals: the additive amounts as the other paint materials of their
// layer, the final weights the colorant sums plus those.
void CandidateTotals(int coat, const core::OutputRecord& o, double totals[6]) {
  std::fill(totals, totals + 6, 0.0);
  double colorants[2];
  ReinputLayerSums(coat, o.Formula, o.Slots, colorants);
  const bool layered = core::LayeredCoat(coat);
  // totals[0..2] the single or top layer, [3..5] the base layer.
  auto at = [&](int layer) { return layered && layer == 0 ? 3 : 0; };
  for (int layer = 0; layer < (layered ? 2 : 1); ++layer) totals[at(layer) + 2] += colorants[layer];
  for (int k = 0; k < core::kExtraMaterials; ++k) {
    if (o.ExtraIds[k] == -1) continue;
    const int base = at(core::TrialAdditiveLayer(coat, k));
    totals[base + 1] += o.ExtraAmounts[k];
    totals[base + 2] += o.ExtraAmounts[k];
  }
}

bool ReInputGrouped(int work, const ReinputDialogs& dialogs) {
  core::WorkRecord& w = core::WorkTable[work];
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  const int t = core::CurrentHistoryStep;
  const bool trial = t >= 0 && t < core::kHistorySteps;
  const bool appending = w.CorrectionType != 0;
  for (int k = 0; k < core::kGroupedSlots; ++k) x.fix_flags[k] = w.FormulaSlotFlags[k];
  for (int k = 0; k < core::kExtraMaterials; ++k) x.additive_fix_flags[k] = w.ExtraFlags[k];
  for (int g = 0; g < 5; ++g) x.choices[g] = Choices(w)[g];
  if (trial) {
    core::HistoryRecord& h = core::HistoryTable[t];
    for (int k = 0; k < core::kGroupedSlots; ++k) {
      x.ids[k] = h.Formula.Ids[k], x.amounts[k] = h.Formula.Amounts[k];
      x.additions[k] = appending ? engine::GroupedAdditions(h)[k] : 0.0;
      x.limits[0][k] = h.ThirdAmounts[k], x.limits[1][k] = h.FourthAmounts[k];
    }
    std::copy(h.StepDoubles, h.StepDoubles + 3, x.totals);
    std::copy(h.SideDoubles, h.SideDoubles + 3, x.totals + 3);
    for (int k = 0; k < core::kExtraMaterials; ++k) {
      x.additive_ids[k] = h.ExtraIds[k], x.additive_amounts[k] = h.ExtraAmounts[k];
      x.additive_additions[k] = appending ? engine::AdditiveAdditions(h)[k] : 0.0f;
    }
  } else {
    const core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    for (int k = 0; k < core::kGroupedSlots; ++k) x.ids[k] = o.Formula.Ids[k], x.amounts[k] = o.Formula.Amounts[k];
    for (int k = 0; k < core::kExtraMaterials; ++k)
      x.additive_ids[k] = o.ExtraIds[k], x.additive_amounts[k] = o.ExtraAmounts[k];
    CandidateTotals(w.CoatType, o, x.totals);
  }
  if (!Ok(dialogs.grouped(w.CoatType))) return false;

  for (int k = 0; k < core::kGroupedSlots; ++k) w.FormulaSlotFlags[k] = x.fix_flags[k];
  for (int k = 0; k < core::kExtraMaterials; ++k) w.ExtraFlags[k] = x.additive_fix_flags[k];
  for (int g = 0; g < 5; ++g) Choices(w)[g] = static_cast<std::int16_t>(x.choices[g]);
  const bool reentered = x.mark == core::kReinputReentered;
  if (trial) {
    core::HistoryRecord& h = core::HistoryTable[t];
    for (int k = 0; k < core::kGroupedSlots; ++k) {
      h.Formula.Ids[k] = x.ids[k], h.Formula.Amounts[k] = x.amounts[k];
      engine::GroupedAdditions(h)[k] = x.additions[k];
      h.ThirdAmounts[k] = x.limits[0][k], h.FourthAmounts[k] = x.limits[1][k];
    }
    std::copy(x.totals, x.totals + 3, h.StepDoubles);
    std::copy(x.totals + 3, x.totals + 6, h.SideDoubles);
    for (int k = 0; k < core::kExtraMaterials; ++k) {
      h.ExtraIds[k] = static_cast<std::int16_t>(x.additive_ids[k]), h.ExtraAmounts[k] = x.additive_amounts[k];
      engine::AdditiveAdditions(h)[k] = x.additive_additions[k];
    }
  } else {
    core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    for (int k = 0; k < core::kGroupedSlots; ++k) o.Formula.Ids[k] = x.ids[k], o.Formula.Amounts[k] = x.amounts[k];
    for (int k = 0; k < core::kExtraMaterials; ++k)
      o.ExtraIds[k] = static_cast<std::int16_t>(x.additive_ids[k]), o.ExtraAmounts[k] = x.additive_amounts[k];
    if (reentered) ClearDerived(o, o.PredictedSpectra);
  }
  return true;
}

// ---- Slot formulas (108, 109).

bool ReInputSlots(int work, const ReinputDialogs& dialogs) {
  core::WorkRecord& w = core::WorkTable[work];
  core::ReinputSlotExchangeRecord& x = core::ReinputSlotExchange;
  core::ClearReinputSlotExchange();
  const int t = core::CurrentHistoryStep;
  const bool trial = t >= 0 && t < core::kHistorySteps;
  const bool appending = w.CorrectionType != 0;
  for (int k = 0; k < core::kSlotCount; ++k) x.fix_flags[k] = w.SlotFlags[k];
  for (int k = 0; k < core::kExtraMaterials; ++k) x.additive_fix_flags[k] = w.ExtraFlags[k];
  for (int g = 0; g < 5; ++g) x.choices[g] = Choices(w)[g];
  const core::SlotFormula& from = trial ? core::HistoryTable[t].Slots : core::OutputTable[core::CurrentOutput].Slots;
  for (int k = 0; k < core::kSlotCount; ++k)
    x.ids[k] = from.Ids[k], x.layers[k] = from.Layers[k], x.classes[k] = from.Classes[k],
    x.amounts[k] = from.Amounts[k];
  if (trial) {
    core::HistoryRecord& h = core::HistoryTable[t];
    if (!appending) {
      // A remake adds nothing: the stored additions go as well.
      std::fill(engine::SlotAdditions(h), engine::SlotAdditions(h) + core::kSlotCount, 0.0);
      std::fill(engine::AdditiveAdditions(h), engine::AdditiveAdditions(h) + core::kExtraMaterials, 0.0f);
    }
    for (int k = 0; k < core::kSlotCount; ++k) {
      x.additions[k] = engine::SlotAdditions(h)[k];
      x.limits[0][k] = SlotLimit(h, 0, k), x.limits[1][k] = SlotLimit(h, 1, k);
    }
    std::copy(h.StepDoubles, h.StepDoubles + 3, x.totals);
    std::copy(h.SideDoubles, h.SideDoubles + 3, x.totals + 3);
    for (int k = 0; k < core::kExtraMaterials; ++k) {
      x.additive_ids[k] = h.ExtraIds[k], x.additive_amounts[k] = h.ExtraAmounts[k];
      x.additive_additions[k] = engine::AdditiveAdditions(h)[k];
    }
  } else {
    const core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    for (int k = 0; k < core::kExtraMaterials; ++k)
      x.additive_ids[k] = o.ExtraIds[k], x.additive_amounts[k] = o.ExtraAmounts[k];
  }
  if (!Ok(dialogs.slots())) return false;
  core::ReinputExchange.mark = x.mark;

  for (int k = 0; k < core::kSlotCount; ++k) w.SlotFlags[k] = x.fix_flags[k];
  for (int k = 0; k < core::kExtraMaterials; ++k) w.ExtraFlags[k] = x.additive_fix_flags[k];
  for (int g = 0; g < 5; ++g) Choices(w)[g] = static_cast<std::int16_t>(x.choices[g]);
  core::SlotFormula& to = trial ? core::HistoryTable[t].Slots : core::OutputTable[core::CurrentOutput].Slots;
  for (int k = 0; k < core::kSlotCount; ++k)
    to.Ids[k] = x.ids[k], to.Layers[k] = x.layers[k], to.Classes[k] = x.classes[k], to.Amounts[k] = x.amounts[k];
  std::int16_t* extra_ids = trial ? core::HistoryTable[t].ExtraIds : core::OutputTable[core::CurrentOutput].ExtraIds;
  float* extra_amounts =
      trial ? core::HistoryTable[t].ExtraAmounts : core::OutputTable[core::CurrentOutput].ExtraAmounts;
  for (int k = 0; k < core::kExtraMaterials; ++k)
    extra_ids[k] = static_cast<std::int16_t>(x.additive_ids[k]), extra_amounts[k] = x.additive_amounts[k];
  if (trial) {
    core::HistoryRecord& h = core::HistoryTable[t];
    for (int k = 0; k < core::kSlotCount; ++k) {
      engine::SlotAdditions(h)[k] = x.additions[k];
      SetSlotLimit(h, 0, k, x.limits[0][k]), SetSlotLimit(h, 1, k, x.limits[1][k]);
    }
    for (int k = 0; k < core::kExtraMaterials; ++k) engine::AdditiveAdditions(h)[k] = x.additive_additions[k];
    std::copy(x.totals, x.totals + 3, h.StepDoubles);
    std::copy(x.totals + 3, x.totals + 6, h.SideDoubles);
  } else if (x.mark == core::kReinputReentered) {
    core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    ClearDerived(o, o.PredictedSpectra);
  }
  return true;
}

}  // namespace

// The base and top sums of a formula's colorant amounts by the layer table.
void ReinputLayerSums(int coat, const core::GroupedFormula& f, const core::SlotFormula& s, double sums[2]) {
  sums[0] = sums[1] = 0.0;
  if (core::IsWorkSlotCoatType(coat)) {
    for (int k = 0; k < core::kSlotCount; ++k)
      if (s.Ids[k] != -1 && s.Layers[k] <= 1) sums[s.Layers[k]] += s.Amounts[k];
    return;
  }
  for (int k = 0; k < core::kGroupedSlots; ++k) {
    const int layer = core::WeighedSlotLayer(coat, k);
    if (f.Ids[k] != -1 && layer >= 0) sums[layer] += f.Amounts[k];
  }
}

void ShownColourTotals(int coat_type, double sums[2]) {
  sums[0] = sums[1] = 0.0;
  const int t = core::CurrentHistoryStep;
  if (t >= 0 && t < core::kHistorySteps) {
    ReinputLayerSums(coat_type, core::HistoryTable[t].Formula, core::HistoryTable[t].Slots, sums);
  } else if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount) {
    const core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    ReinputLayerSums(coat_type, o.Formula, o.Slots, sums);
  }
}

ReinputOutcome ReInputShown(int work, const ReinputDialogs& dialogs) {
  ReinputOutcome out;
  core::WorkRecord& w = core::WorkTable[work];
  const int t = core::CurrentHistoryStep;
  const bool slots = core::IsWorkSlotCoatType(w.CoatType);
  out.ok = slots ? ReInputSlots(work, dialogs) : ReInputGrouped(work, dialogs);
  if (!out.ok) return out;
  out.reentered = core::ReinputExchange.mark == core::kReinputReentered;
  if (t >= 0) {
    core::HistoryRecord& h = core::HistoryTable[t];
    if (out.reentered) {
      // Not made by a calculation any more, from no candidate, and with nothing measured.
      h.TrialKind = 0;
      h.StepValue = -1;
      core::TrialMeasuredMark(h) = 0;
      ClearDerived(h, h.TrialSpectra);
    }
    core::AccessHistoryData(work, t, core::kHistoryWrite);
    core::AccessTargetData(work, core::kTargetWrite);
    if (out.reentered) core::CurrentHistoryStep = t - 1;
  } else {
    core::AccessOutputData(work, core::kOutputWriteAll, 0);
    core::AccessTargetData(work, core::kTargetWrite);
  }
  return out;
}

}  // namespace app
