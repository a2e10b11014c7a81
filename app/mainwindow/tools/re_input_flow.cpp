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
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/reinput/open.h"
#include "platform/text/text.h"
#include "platform/ui/styles.h"

namespace app {

namespace {

// The work's ratio/volume/value choice of each of the five colorant groups.
std::int16_t* Choices(core::WorkRecord& w) { return w.JobInt16_5294; }

// A trial's two limit sets of the slot form, fifteen floats a row.
float SlotLimit(const core::HistoryRecord& h, int row, int slot) {
  // Slot s starts at element s * 4 of its row, so slot 3 is read from element 12. Going through
  // memcpy reads the float without casting the row's pointer to another type.
  float v;
  std::memcpy(&v, &h.SlotValueRows[row][slot * 4], sizeof v);
  return v;
}
void SetSlotLimit(core::HistoryRecord& h, int row, int slot, float v) {
  // The offset has to match the one in SlotLimit, or limits come back in another slot.
  std::memcpy(&h.SlotValueRows[row][slot * 4], &v, sizeof v);
}

bool Ok(int result) { return result == platform::ui::IDOK; }

// A candidate's batch totals: the additive amounts as the other paint materials of their
// layer, the final weights the colorant sums plus those.
void CandidateTotals(int coat, const core::OutputRecord& o, double totals[6]) {
  std::fill(totals, totals + 6, 0.0);
  // Index 0 is the base layer and 1 the top. For a layered coat with 80 of base colorants, 20 of
  // top colorants and a base additive of 5, totals[5] becomes 85, totals[4] 5 and totals[2] 20. An
  // unlayered coat uses only the first three totals. Elements 0 and 3 stay 0 here.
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
  // The exchange record carries the formula both ways: filled from the shown trial or candidate,
  // edited by the dialog, then copied back into the same record. Storing to file is left to
  // ReInputShown. Outside the trial range CurrentOutput is used as an index without a check, so a
  // candidate must then be shown.
  core::WorkRecord& w = core::WorkTable[work];
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  const int t = core::CurrentHistoryStep;
  const bool trial = t >= 0 && t < core::kHistorySteps;
  // An explicit 0 or 1 from the window wins over the work: with `appending` 0, a work of
  // correction type 2 is still treated as a remake.
  const bool appending = dialogs.appending >= 0 ? dialogs.appending != 0 : w.CorrectionType != 0;
  const bool full = !dialogs.formula_only;
  for (int k = 0; k < core::kGroupedSlots; ++k) x.fix_flags[k] = w.FormulaSlotFlags[k];
  if (full) {
    for (int k = 0; k < core::kExtraMaterials; ++k) x.additive_fix_flags[k] = w.ExtraFlags[k];
    for (int g = 0; g < 5; ++g) x.choices[g] = Choices(w)[g];
  }
  if (trial) {
    core::HistoryRecord& h = core::HistoryTable[t];
    if (!appending) {
      // A remake adds nothing: the stored additions go as well.
      std::fill(engine::GroupedAdditions(h), engine::GroupedAdditions(h) + core::kGroupedSlots, 0.0);
      if (full) std::fill(engine::AdditiveAdditions(h), engine::AdditiveAdditions(h) + core::kExtraMaterials, 0.0f);
    }
    for (int k = 0; k < core::kGroupedSlots; ++k) {
      x.ids[k] = h.Formula.Ids[k], x.amounts[k] = h.Formula.Amounts[k];
      x.additions[k] = engine::GroupedAdditions(h)[k];
      if (full) x.limits[0][k] = h.ThirdAmounts[k], x.limits[1][k] = h.FourthAmounts[k];
    }
    // The order is the one CandidateTotals fills: three values for the single or top layer, then
    // three for the base. The copy back after OK has to split them the same way.
    std::copy(h.StepDoubles, h.StepDoubles + 3, x.totals);
    std::copy(h.SideDoubles, h.SideDoubles + 3, x.totals + 3);
    for (int k = 0; k < core::kExtraMaterials && full; ++k) {
      x.additive_ids[k] = h.ExtraIds[k], x.additive_amounts[k] = h.ExtraAmounts[k];
      x.additive_additions[k] = engine::AdditiveAdditions(h)[k];
    }
  } else {
    const core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    for (int k = 0; k < core::kGroupedSlots; ++k) x.ids[k] = o.Formula.Ids[k], x.amounts[k] = o.Formula.Amounts[k];
    if (full) {
      for (int k = 0; k < core::kExtraMaterials; ++k)
        x.additive_ids[k] = o.ExtraIds[k], x.additive_amounts[k] = o.ExtraAmounts[k];
      // A candidate's totals are worked out here from its amounts, where a trial's are copied from
      // its record.
      CandidateTotals(w.CoatType, o, x.totals);
    }
  }
  if (!Ok(dialogs.grouped(w.CoatType))) return false;

  for (int k = 0; k < core::kGroupedSlots; ++k) w.FormulaSlotFlags[k] = x.fix_flags[k];
  if (full) {
    for (int k = 0; k < core::kExtraMaterials; ++k) w.ExtraFlags[k] = x.additive_fix_flags[k];
    for (int g = 0; g < 5; ++g) Choices(w)[g] = static_cast<std::int16_t>(x.choices[g]);
  }
  // The dialog reports through the mark whether the formula was entered anew. A candidate is dealt
  // with below, while a trial is left to ReInputShown, which reads the same mark again.
  const bool reentered = x.mark == core::kReinputReentered;
  if (trial) {
    core::HistoryRecord& h = core::HistoryTable[t];
    for (int k = 0; k < core::kGroupedSlots; ++k) {
      h.Formula.Ids[k] = x.ids[k], h.Formula.Amounts[k] = x.amounts[k];
      engine::GroupedAdditions(h)[k] = x.additions[k];
      if (full) h.ThirdAmounts[k] = x.limits[0][k], h.FourthAmounts[k] = x.limits[1][k];
    }
    std::copy(x.totals, x.totals + 3, h.StepDoubles);
    std::copy(x.totals + 3, x.totals + 6, h.SideDoubles);
    for (int k = 0; k < core::kExtraMaterials && full; ++k) {
      h.ExtraIds[k] = static_cast<std::int16_t>(x.additive_ids[k]), h.ExtraAmounts[k] = x.additive_amounts[k];
      engine::AdditiveAdditions(h)[k] = x.additive_additions[k];
    }
  } else {
    core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    for (int k = 0; k < core::kGroupedSlots; ++k) o.Formula.Ids[k] = x.ids[k], o.Formula.Amounts[k] = x.amounts[k];
    for (int k = 0; k < core::kExtraMaterials && full; ++k)
      o.ExtraIds[k] = static_cast<std::int16_t>(x.additive_ids[k]), o.ExtraAmounts[k] = x.additive_amounts[k];
    // The predicted data belongs to the formula just replaced, so it must not outlive it. An edit
    // without the re-entered mark keeps it.
    if (reentered) ClearDerived(o, o.PredictedSpectra);
  }
  return true;
}

// ---- Slot formulas (108, 109).

bool ReInputSlots(int work, const ReinputDialogs& dialogs) {
  // Works like ReInputGrouped but on the slot exchange record, which it clears itself. It reads
  // neither `formula_only` nor `appending` from the dialogs: everything is handed over, and the
  // work's correction type alone decides whether additions are kept.
  core::WorkRecord& w = core::WorkTable[work];
  core::ReinputSlotExchangeRecord& x = core::ReinputSlotExchange;
  core::ClearReinputSlotExchange();
  const int t = core::CurrentHistoryStep;
  const bool trial = t >= 0 && t < core::kHistorySteps;
  const bool appending = w.CorrectionType != 0;
  for (int k = 0; k < core::kSlotCount; ++k) x.fix_flags[k] = w.SlotFlags[k];
  for (int k = 0; k < core::kExtraMaterials; ++k) x.additive_fix_flags[k] = w.ExtraFlags[k];
  for (int g = 0; g < 5; ++g) x.choices[g] = Choices(w)[g];
  // One reference serves both sources because trials and candidates hold their rows in the same
  // SlotFormula layout. `to` below makes the same choice for the way back, so `t` and
  // CurrentOutput have to stay unchanged while the dialog runs for `trial` to mean the same
  // record.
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
    // Only ids and amounts of the additives are added for a candidate. Its additions, limits and
    // totals are not filled here, so they stay as ClearReinputSlotExchange left them.
    const core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    for (int k = 0; k < core::kExtraMaterials; ++k)
      x.additive_ids[k] = o.ExtraIds[k], x.additive_amounts[k] = o.ExtraAmounts[k];
  }
  if (!Ok(dialogs.slots())) return false;
  // ReInputShown looks for the re-entered mark in the grouped record only, so the slot dialog's
  // mark has to be passed on to it. Without this a formula entered anew would be judged by an old
  // mark.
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
    // Only the candidate's derived data is dropped here; a re-entered trial is discarded by
    // ReInputShown before it is stored.
    core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    ClearDerived(o, o.PredictedSpectra);
  }
  return true;
}

// ---- Candy formulas in the edition's slot form.

constexpr int kGroupFirst[5] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0, core::kGroupedSlots};
int GroupOfPlace(int k) {
  // Needs k from 0 to kGroupedSlots - 1. The last table entry ends the search for every such k,
  // but a larger k would run past the table. For k equal to kMetallicSlot0 the loop steps once and
  // gives group 1.
  int g = 0;
  while (k >= kGroupFirst[g + 1]) ++g;
  return g;
}

// The grouped place of each slot row (-1 empty or without a place), in row order.
bool PlaceRows(int coat, const core::ReinputSlotExchangeRecord& s, int place[core::kSlotCount], int* refused) {
  // Each place takes at most one row, and rows are served in order. Two absorption rows of the
  // same layer therefore get the first and second absorption places of that layer, and a third
  // needs another free one.
  bool used[core::kGroupedSlots] = {};
  for (int r = 0; r < core::kSlotCount; ++r) {
    place[r] = -1;
    if (s.ids[r] == -1) continue;
    // Classes above 3 count as 3, which keeps cls + 1 inside kGroupFirst.
    const int cls = std::min<int>(s.classes[r], 3);
    for (int k = kGroupFirst[cls]; k < kGroupFirst[cls + 1] && place[r] < 0; ++k)
      if (!used[k] && core::TrialSlotLayer(coat, k) == s.layers[r]) place[r] = k, used[k] = true;
    if (place[r] < 0) {
      *refused = r;
      // The first row without a place ends the work and leaves the rows after it in `place`
      // unwritten, so the array is complete only when the result is true.
      return false;
    }
  }
  return true;
}

// Each grouped place keeps its own row, gaps included: packed rows would come back through
// PlaceRows into the first free places of their class, moving an entry after a gap (with its
// addition, limits and mark) to another place of the formula. The marks are the grouped ones, as
// only the grouped formula is written back.
void GroupedToSlots(int coat, const core::ReinputExchangeRecord& x, core::ReinputSlotExchangeRecord& s) {
  core::ClearReinputSlotExchange();
  // When `s` is the global record itself, as EditionGroupedReinput passes it, this changes
  // nothing; another record gets the cleared state. Either way, fields not set below start out
  // cleared.
  s = core::ReinputSlotExchange;
  for (int k = 0; k < core::kGroupedSlots; ++k) {
    s.ids[k] = static_cast<std::int16_t>(x.ids[k]);
    // A negative layer is raised to 0 first, since a plain cast of -1 to an unsigned byte would
    // give 255.
    s.layers[k] = static_cast<std::uint8_t>(std::max(0, core::TrialSlotLayer(coat, k)));
    // An empty place also gets its class and layer, with the id left at -1, so row k describes
    // place k whether or not it is filled.
    s.classes[k] = static_cast<std::uint8_t>(GroupOfPlace(k));
    s.amounts[k] = x.amounts[k];
    s.additions[k] = x.additions[k];
    s.limits[0][k] = static_cast<float>(x.limits[0][k]), s.limits[1][k] = static_cast<float>(x.limits[1][k]);
    s.fix_flags[k] = x.fix_flags[k];
  }
  std::copy(std::begin(x.additive_ids), std::end(x.additive_ids), s.additive_ids);
  std::copy(std::begin(x.additive_amounts), std::end(x.additive_amounts), s.additive_amounts);
  std::copy(std::begin(x.additive_additions), std::end(x.additive_additions), s.additive_additions);
  std::copy(std::begin(x.additive_fix_flags), std::end(x.additive_fix_flags), s.additive_fix_flags);
  std::copy(std::begin(x.totals), std::end(x.totals), s.totals);
  std::copy(std::begin(x.choices), std::end(x.choices), s.choices);
  // The mark goes along so that the slot dialog starts from the state the caller set in the
  // grouped record.
  s.mark = x.mark;
}

void SlotsToGrouped(int coat, const core::ReinputSlotExchangeRecord& s, core::ReinputExchangeRecord& x) {
  int place[core::kSlotCount];
  int refused = -1;
  PlaceRows(coat, s, place, &refused);  // the dialog's check let only placeable rows through
  // Every place is emptied before the rows are entered. A place whose row was deleted in the
  // dialog would otherwise keep the colorant, addition, limits and mark that were handed over.
  for (int k = 0; k < core::kGroupedSlots; ++k) {
    x.ids[k] = -1, x.amounts[k] = 0.0, x.additions[k] = 0.0;
    x.limits[0][k] = x.limits[1][k] = 0.0;
    x.fix_flags[k] = 0;
  }
  for (int r = 0; r < core::kSlotCount; ++r) {
    // The row number and the place may differ: if row 5 was given place 2, all its values land in
    // element 2 of the grouped arrays.
    const int k = place[r];
    if (k < 0) continue;
    x.ids[k] = s.ids[r], x.amounts[k] = s.amounts[r], x.additions[k] = s.additions[r];
    x.limits[0][k] = s.limits[0][r], x.limits[1][k] = s.limits[1][r];
    x.fix_flags[k] = s.fix_flags[r];
  }
  std::copy(std::begin(s.additive_ids), std::end(s.additive_ids), x.additive_ids);
  std::copy(std::begin(s.additive_amounts), std::end(s.additive_amounts), x.additive_amounts);
  std::copy(std::begin(s.additive_additions), std::end(s.additive_additions), x.additive_additions);
  std::copy(std::begin(s.additive_fix_flags), std::end(s.additive_fix_flags), x.additive_fix_flags);
  std::copy(std::begin(s.totals), std::end(s.totals), x.totals);
  std::copy(std::begin(s.choices), std::end(s.choices), x.choices);
  // The re-entered mark set in the slot form reaches ReInputGrouped and ReInputShown through this
  // copy.
  x.mark = s.mark;
}

// CheckCandySlots receives only the slot record, so the coat type reaches it through this
// variable, which EditionGroupedReinput sets before it opens the dialog.
int CheckedCandyCoat = 6;  // the coat type the slot form's OK is checked against (UI thread only)
std::string CheckCandySlots(const core::ReinputSlotExchangeRecord& s) { return CandySlotRefusal(CheckedCandyCoat, s); }

}  // namespace

std::string CandySlotRefusal(int coat_type, const core::ReinputSlotExchangeRecord& slots) {
  // The names follow the order of the groups in kGroupFirst, so a change there has to be made here
  // too.
  static constexpr const char* kClasses[4] = {"absorption", "metallic", "pearl", "flop control"};
  int place[core::kSlotCount];
  int refused = -1;
  // The check uses the same placement as SlotsToGrouped, so rows accepted here for a coat type
  // also find their places when they are turned back.
  if (PlaceRows(coat_type, slots, place, &refused)) return {};
  // Rows are counted from 1 for the user. With refused 2, layer 1 and class 1 the text reads "Row
  // 3: the top layer of this candy formula has no metallic place left."
  return platform::text::Format("Row %d: the %s layer of this candy formula has no %s place left.", refused + 1,
                                slots.layers[refused] == 1 ? "top" : "base",
                                kClasses[std::min<int>(slots.classes[refused], 3)]);
}

// The formula goes into the slot record as well for every grouped coat type; only the candy
// dialog edits it, and only its edits come back from there.
bool GroupedReinputOpens(int coat_type) {
  return core::IsSingleLayerGrouped(coat_type) || core::IsThreeCoat(coat_type) || core::IsCandy(coat_type);
}

int EditionGroupedReinput(int coat_type) {
  // ReInputShown asks the same question through `grouped_opens` before it hands anything over;
  // here it also covers a direct call, which ends as a cancel.
  if (!GroupedReinputOpens(coat_type)) return platform::ui::IDCANCEL;
  GroupedToSlots(coat_type, core::ReinputExchange, core::ReinputSlotExchange);
  if (core::IsSingleLayerGrouped(coat_type)) return gui::reinput::RunEditionReinput();
  if (core::IsThreeCoat(coat_type)) return gui::reinput::RunEditionReinputThree();
  // Must be set before the dialog runs, because the check is called with whatever coat type stands
  // here.
  CheckedCandyCoat = coat_type;
  const int result = gui::reinput::RunEditionReinputSlots(CheckCandySlots);
  // On a cancel the slot edits are not carried over, and the grouped record keeps what was handed
  // to the dialog.
  if (result == platform::ui::IDOK) SlotsToGrouped(coat_type, core::ReinputSlotExchange, core::ReinputExchange);
  return result;
}

// No check is passed: ReInputSlots stores the rows as rows, so they need no grouped places.
int EditionSlotReinput() { return gui::reinput::RunEditionReinputSlots(); }

// The base and top sums of a formula's colorant amounts by the layer table.
void ReinputLayerSums(int coat, const core::GroupedFormula& f, const core::SlotFormula& s, double sums[2]) {
  // sums[0] is the base and sums[1] the top. In slot form each row names its own layer, and rows
  // with a layer above 1 are left out. In grouped form the place decides: amounts 30 and 12 in
  // places of layer 0 and 8 in one of layer 1 give 42 and 8.
  sums[0] = sums[1] = 0.0;
  if (core::IsWorkSlotCoatType(coat)) {
    for (int k = 0; k < core::kSlotCount; ++k)
      if (s.Ids[k] != -1 && s.Layers[k] <= 1) sums[s.Layers[k]] += s.Amounts[k];
    return;
  }
  for (int k = 0; k < core::kGroupedSlots; ++k) {
    // A negative layer marks a place that is not weighed in either sum; testing it also keeps the
    // index valid.
    const int layer = core::WeighedSlotLayer(coat, k);
    if (f.Ids[k] != -1 && layer >= 0) sums[layer] += f.Amounts[k];
  }
}

void ShownColourTotals(int coat_type, double sums[2]) {
  // The zeros remain when neither a trial nor a candidate index is in range. A valid trial step
  // takes precedence over the shown candidate.
  sums[0] = sums[1] = 0.0;
  const int t = core::CurrentHistoryStep;
  if (t >= 0 && t < core::kHistorySteps) {
    ReinputLayerSums(coat_type, core::HistoryTable[t].Formula, core::HistoryTable[t].Slots, sums);
  } else if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount) {
    const core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    ReinputLayerSums(coat_type, o.Formula, o.Slots, sums);
  }
}

bool ReInputWorkFormula(int work, int (*dialog)(), double& total, bool formula_only) {
  core::WorkRecord& w = core::WorkTable[work];
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  for (int k = 0; k < core::kGroupedSlots; ++k)
    x.ids[k] = w.TargetFormula.Ids[k], x.amounts[k] = w.TargetFormula.Amounts[k];
  if (!formula_only)
    for (int k = 0; k < core::kExtraMaterials; ++k)
      x.additive_ids[k] = w.ExtraIds[k], x.additive_amounts[k] = w.ExtraAmounts[k];
  if (!Ok(dialog())) return false;
  // `total` is reset only after OK, so a cancelled dialog leaves the caller's value alone.
  // Colorants of 60 and 40 with an additive of 5 give 105, or 100 with `formula_only`; amounts
  // under id -1 are not counted.
  total = 0.0;
  for (int k = 0; k < core::kGroupedSlots; ++k) {
    w.TargetFormula.Ids[k] = x.ids[k], w.TargetFormula.Amounts[k] = x.amounts[k];
    w.FormulaSlotFlags[k] = 0;
    if (x.ids[k] != -1) total += x.amounts[k];
  }
  if (!formula_only) {
    for (int k = 0; k < core::kExtraMaterials; ++k) {
      w.ExtraIds[k] = static_cast<std::int16_t>(x.additive_ids[k]), w.ExtraAmounts[k] = x.additive_amounts[k];
      w.ExtraFlags[k] = 0;
      if (x.additive_ids[k] != -1) total += x.additive_amounts[k];
    }
    for (int g = 0; g < 5; ++g) Choices(w)[g] = static_cast<std::int16_t>(x.choices[g]);
  }
  // The index is checked because the work's own formula can be entered while no candidate is
  // shown.
  if (x.mark == core::kReinputReentered && core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount) {
    core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    ClearDerived(o, o.PredictedSpectra);
  }
  // Stored last, once the formula, flags and choices in the work record are all updated.
  core::AccessTargetData(work, core::kTargetWrite);
  return true;
}

ReinputOutcome ReInputShown(int work, const ReinputDialogs& dialogs) {
  ReinputOutcome out;
  core::WorkRecord& w = core::WorkTable[work];
  const int t = core::CurrentHistoryStep;
  const bool slots = core::IsWorkSlotCoatType(w.CoatType);
  // Left before ReInputGrouped is called, because that clears a remake's stored additions even
  // before its dialog opens. The outcome then still has `ok` false.
  if (!slots && dialogs.grouped_opens && !dialogs.grouped_opens(w.CoatType)) return out;
  out.ok = slots ? ReInputSlots(work, dialogs) : ReInputGrouped(work, dialogs);
  if (!out.ok) return out;
  // Both paths leave their mark in the grouped record, so one test serves slot and grouped
  // formulas.
  out.reentered = core::ReinputExchange.mark == core::kReinputReentered;
  if (t >= 0) {
    core::HistoryRecord& h = core::HistoryTable[t];
    // The old data is discarded before the write, so that the stored trial holds the new formula
    // without the readings of the old one.
    if (out.reentered) DiscardReenteredTrial(h);
    core::AccessHistoryData(work, t, core::kHistoryWrite);
    core::AccessTargetData(work, core::kTargetWrite);
    // Moved back only after step t has been written. A re-entered step 2 leaves step 1 shown, and
    // step 0 leaves -1, the candidate view.
    if (out.reentered) core::CurrentHistoryStep = t - 1;
  } else {
    if (dialogs.outputs_first_image)
      core::WriteOutputsFirstImageOnly(work);
    else
      core::AccessOutputData(work, core::kOutputWriteAll, 0);
    // When the window leaves this out, the flags and choices written into the work record are so
    // far only in memory.
    if (dialogs.candidate_target_at_once) core::AccessTargetData(work, core::kTargetWrite);
  }
  return out;
}

}  // namespace app
