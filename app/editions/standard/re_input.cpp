// "Re-Input" of the standard window: the conversion's source formula, or the shown formula
// through the shared Re-Input, with the total colour material shown afterwards.

#include <algorithm>

#include "app/editions/standard/standard_window_access.h"
#include "app/mainwindow/busy_gate.h"
#include "app/mainwindow/reentered_formula.h"
#include "app/mainwindow/tools/re_input_flow.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "gui/reinput/open.h"
#include "platform/text/text.h"
#include "platform/ui/styles.h"

namespace app {

using gui::reinput::RunReinput;
using gui::reinput::RunReinputCandy;
using gui::reinput::RunReinputConvert;
using gui::reinput::RunReinputSlots;
using gui::reinput::RunReinputThree;

namespace {

// The value passes through its own display text, so the stored number is the one the field shows:
// 12.346 is kept as 12.35.
double RoundedForField(double v) { return platform::text::LeadingDouble(platform::text::Format("%6.2f", v)); }

// The total colour material of the work from the shown candidate or trial, stored and shown.
void StoreTotalColourMaterial(StandardWindowAccess& window, int work) {
  core::WorkRecord& w = core::WorkTable[work];
  double sums[2] = {0.0, 0.0};
  ShownColourTotals(w.CoatType, sums);
  database::WorkLayerTotal1(w) = RoundedForField(sums[0]);
  database::WorkLayerTotal2(w) = RoundedForField(sums[1]);
  window.SetControlText(std_ids::kTotalColourBase, platform::text::Format("%6.2f", database::WorkLayerTotal1(w)));
  window.SetControlText(std_ids::kTotalColourTop, platform::text::Format("%6.2f", database::WorkLayerTotal2(w)));
  // Written only once both totals are in the record, so the stored work and the two fields agree.
  core::AccessTargetData(work, core::kTargetWrite);
  window.RefreshFields();
}

// ---- Conversion: the work's own source formula.

void ReInputConversion(StandardWindowAccess& window, int work) {
  core::WorkRecord& w = core::WorkTable[work];
  double total = 0.0;
  // On false the work's totals and the window stay as they were.
  if (!ReInputWorkFormula(work, RunReinputConvert, total, false)) return;
  window.RedrawPanels();
  // A conversion yields one total, so only the first layer total is replaced; the second keeps its
  // earlier value.
  database::WorkLayerTotal1(w) = RoundedForField(total);
  window.SetControlText(std_ids::kTotalColourBase, platform::text::Format("%6.2f", database::WorkLayerTotal1(w)));
  core::AccessTargetData(work, core::kTargetWrite);
  window.RefreshFields();
}

int RunGroupedDialog(int coat) {
  // This test has to come first: the last return takes every coat type the two tests before it let
  // through, so an unsupported one would open that dialog.
  if (!GroupedReinputOpens(coat)) return platform::ui::IDCANCEL;  // no Re-Input for this coat type
  if (core::IsSingleLayerGrouped(coat)) return RunReinput();
  if (core::IsThreeCoat(coat)) return RunReinputThree();
  return RunReinputCandy();
}

constexpr ReinputDialogs kStandardReinputDialogs{.grouped = RunGroupedDialog,
                                                 .slots = RunReinputSlots,
                                                 .grouped_opens = GroupedReinputOpens,
                                                 .candidate_target_at_once = false};

}  // namespace

void ReInputFromMainWindow(StandardWindowAccess& window) {
  if (!window.StartupLoaded()) return;
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::WorkRecord& w = core::WorkTable[work];
  const int t = core::CurrentHistoryStep;
  // A negative step means a candidate is shown, so only then must CurrentOutput be a valid index:
  // step -1 with output -1 returns, step 3 with output -1 goes on.
  if (t >= core::kHistorySteps || (t < 0 && (core::CurrentOutput < 0 || core::CurrentOutput >= core::kOutputCount)))
    return;  // nothing is shown
  // Cleared before the two fields are filled, so nothing from an earlier run mixes with them.
  core::ClearReinputExchange();
  core::ReinputExchange.mark = t;
  core::ReinputExchange.candidate = core::CurrentOutput;
  const int mode = w.CalculationMode;
  // The step must be exactly -1: mode 1000 with step 0 shown takes the shared path below, which
  // re-enters the trial instead of the source formula.
  if ((mode == 2 || mode >= 1000) && t == -1) {
    ReInputConversion(window, work);
    return;
  }
  const ReinputOutcome out = ReInputShown(work, kStandardReinputDialogs);
  if (out.reentered && t >= 0) window.LoadSampleImages(1);
  window.RedrawPanels();
  // The redraw happens whatever the outcome, but without ok the stored totals are left alone.
  if (out.ok) StoreTotalColourMaterial(window, work);
}

}  // namespace app
