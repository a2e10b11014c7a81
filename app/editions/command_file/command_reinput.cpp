/*
 * Takes the formula on show through the Re-Input dialog and stores what comes back. Formula, slot
 * flags and, for a trial, additions and totals travel both ways through the one shared exchange
 * record, so it is cleared and filled before the dialog opens and read back only after OK. Any
 * other ending returns with ok still false and writes no file. After OK the total is derived from
 * the same record, and the target data is written with it as the last step.
 */
#include "app/editions/command_file/command_reinput.h"

#include <algorithm>

#include "app/mainwindow/reentered_formula.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/reinput/open.h"
#include "platform/text/text.h"
#include "platform/ui/styles.h"

namespace app {

namespace {

void TakeFormula(core::ReinputExchangeRecord& x, const core::GroupedFormula& f) {
  for (int k = 0; k < core::kGroupedSlots; ++k) x.ids[k] = f.Ids[k], x.amounts[k] = f.Amounts[k];
}
void GiveFormula(const core::ReinputExchangeRecord& x, core::GroupedFormula& f) {
  for (int k = 0; k < core::kGroupedSlots; ++k) f.Ids[k] = x.ids[k], f.Amounts[k] = x.amounts[k];
}

// The work's total colour material: the filled rows of the formula taken back, to one decimal.
void StoreTotal(core::WorkRecord& w, const core::ReinputExchangeRecord& x) {
  double total = 0.0;
  for (int k = 0; k < core::kGroupedSlots; ++k)
    if (x.ids[k] != -1) total += x.amounts[k];
  // The sum passes through text so that the stored number is the one a single decimal shows: 12.34
  // becomes "  12.3" and is stored as 12.3.
  database::WorkLayerTotal1(w) = platform::text::LeadingDouble(platform::text::Format("%6.1f", total));
}

}  // namespace

CommandReinputResult ReInputFromCommandWindow() {
  CommandReinputResult result;
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::WorkRecord& w = core::WorkTable[work];
  const int t = core::CurrentHistoryStep;
  const int c = core::CurrentOutput;
  core::ClearReinputExchange();
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  for (int k = 0; k < core::kGroupedSlots; ++k) x.fix_flags[k] = w.FormulaSlotFlags[k];
  const bool candidate = c >= 0 && c < core::kOutputCount;

  // The order of the branches decides: mode 2, or 1000 and above, takes the target formula only
  // while no trial is shown (step -1). With trial 0 shown the same work goes to the trial branch,
  // and a candidate is taken only when neither applies.
  if ((w.CalculationMode == 2 || w.CalculationMode >= 1000) && t == -1) {
    TakeFormula(x, w.TargetFormula);
    if (gui::reinput::RunReinputConvert() != platform::ui::IDOK) return result;
    GiveFormula(x, w.TargetFormula);
    for (int k = 0; k < core::kGroupedSlots; ++k) w.FormulaSlotFlags[k] = x.fix_flags[k];
    if (x.mark == core::kReinputReentered && candidate)
      ClearDerived(core::OutputTable[c], core::OutputTable[c].PredictedSpectra);
  } else if (t >= 0 && t < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[t];
    x.mark = t, x.candidate = c;
    TakeFormula(x, h.Formula);
    // An entry of a whole formula carries no additions, in the trial neither.
    if (w.CorrectionType == 0)
      std::fill(engine::GroupedAdditions(h), engine::GroupedAdditions(h) + core::kGroupedSlots, 0.0);
    std::copy(engine::GroupedAdditions(h), engine::GroupedAdditions(h) + core::kGroupedSlots, x.additions);
    // Six totals share one array: places 0 to 2 hold StepDoubles and 3 to 5 SideDoubles. The copy
    // back after the dialog must use the same split.
    std::copy(h.StepDoubles, h.StepDoubles + 3, x.totals);
    std::copy(h.SideDoubles, h.SideDoubles + 3, x.totals + 3);
    if (gui::reinput::RunReinput() != platform::ui::IDOK) return result;
    GiveFormula(x, h.Formula);
    std::copy(x.additions, x.additions + core::kGroupedSlots, engine::GroupedAdditions(h));
    std::copy(x.totals, x.totals + 3, h.StepDoubles);
    std::copy(x.totals + 3, x.totals + 6, h.SideDoubles);
    for (int k = 0; k < core::kGroupedSlots; ++k) w.FormulaSlotFlags[k] = x.fix_flags[k];
    if (x.mark == core::kReinputReentered) DiscardReenteredTrial(h);
    core::AccessHistoryData(work, t, core::kHistoryWrite);
    core::AccessTargetData(work, core::kTargetWrite);  // with the step, and again with the total
    // A trial entered anew no longer counts as shown: from trial 2 the view goes to trial 1, from
    // trial 0 to -1, which means no trial.
    if (x.mark == core::kReinputReentered) {
      core::CurrentHistoryStep = t - 1;
      result.trial_cleared = true;
    }
  } else if (candidate) {
    core::OutputRecord& o = core::OutputTable[c];
    x.mark = -1, x.candidate = c;
    TakeFormula(x, o.Formula);
    if (gui::reinput::RunReinput() != platform::ui::IDOK) return result;
    GiveFormula(x, o.Formula);
    for (int k = 0; k < core::kGroupedSlots; ++k) w.FormulaSlotFlags[k] = x.fix_flags[k];
    if (x.mark == core::kReinputReentered) ClearDerived(o, o.PredictedSpectra);
    core::AccessOutputData(work, core::kOutputWriteAll, 0);
    core::AccessTargetData(work, core::kTargetWrite);
  } else {
    return result;
  }
  StoreTotal(w, x);
  core::AccessTargetData(work, core::kTargetWrite);
  result.ok = true;
  return result;
}

}  // namespace app
