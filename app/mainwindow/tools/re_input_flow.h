#pragma once
// The main windows' "Re-Input": the shown trial (or candidate, before any trial) through the
// Re-Input dialog of its coat type, written back and saved. The windows differ only in the
// dialogs they open and in how they show the totals afterwards.

#include <string>

#include "core/data/formula_types.h"
#include "core/data/state/reinput_exchange.h"

namespace app {

struct ReinputDialogs {
  int (*grouped)(int coat_type);  // IDCANCEL for a coat type without a dialog
  int (*slots)();
  // Whether `grouped` has a dialog for the coat type (nullptr: every coat type); one without
  // opens nothing and is handed nothing, so the shown step is left as it is.
  bool (*grouped_opens)(int coat_type) = nullptr;
  // The five-language, command-folder and weighing windows hand over less: no limits, no other
  // paint materials and no group choices, and a candidate's batch weights stay 0. What they
  // leave out keeps its stored values.
  bool formula_only = false;
  // Whether a trial keeps its additions: -1 by the work's correction type, else the window's
  // own setting (0 remake, 1 append).
  int appending = -1;
  // A window that keeps its candidates at the first image angle writes them back so, and
  // leaves the other angles' stored pictures alone.
  bool outputs_first_image = false;
  // A candidate's target is stored with its outputs; the standard window stores it only with
  // the totals that follow.
  bool candidate_target_at_once = true;
};

struct ReinputOutcome {
  bool ok = false;         // the dialog ended with OK and the formula was written back
  bool reentered = false;  // entered anew: a trial lost its data and the shown step moved back
};

// Expects the exchange records cleared and their marks set to the shown step and candidate.
ReinputOutcome ReInputShown(int work, const ReinputDialogs& dialogs);

// The work's own formula (a convert-mode or hiding-power work before any trial) through
// `dialog`, written back with the work's per-slot marks cleared and the target stored; a formula
// entered anew drops what the shown candidate predicted. On OK `total` is the sum of the
// returned amounts. Expects the exchange record cleared and marked as for ReInputShown.
// `formula_only` as in ReinputDialogs: the other paint materials and group choices are neither
// handed over nor taken back, and stay out of the total.
bool ReInputWorkFormula(int work, int (*dialog)(), double& total, bool formula_only);

// The eight-language window's dialogs: two-coat and solid formulas (coat types 0 to 3), three-coat
// ones (4, 5), and candy ones (6, 7) in the slot form of the multi-layer ones (108, 109), turned
// back into the grouped formula on OK.
int EditionGroupedReinput(int coat_type);
int EditionSlotReinput();
// The coat types the standard and edition Re-Input faces take: single-layer, three-coat and candy.
bool GroupedReinputOpens(int coat_type);
inline constexpr ReinputDialogs kEditionReinputDialogs{EditionGroupedReinput, EditionSlotReinput, GroupedReinputOpens};

// A candy formula's places for slot rows: each filled row goes to the next free place of its
// class in its layer. Empty when every row has one; else the refusal to show.
std::string CandySlotRefusal(int coat_type, const core::ReinputSlotExchangeRecord& slots);

// The base and top colorant sums of the shown formula by the coat type's layers.
void ShownColourTotals(int coat_type, double sums[2]);

// The same sums of a given formula.
void ReinputLayerSums(int coat, const core::GroupedFormula& f, const core::SlotFormula& s, double sums[2]);

}  // namespace app
