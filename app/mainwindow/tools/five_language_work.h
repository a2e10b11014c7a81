#pragma once
// The work routines of the two five-language windows (the painted one and the one driven
// through the command folder) that do not paint: what their panels are fed, the
// reference formula of a candidate, the identification lists, the calculation's job settings,
// the trial steps, the measurements, the clearing of a work, the hand-over to the receiving
// program and the accuracy of the predictions over all works. They work on the current work's
// tables and files; the window only calls them and repaints. User-interface thread only.

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/mainwindow/tools/match_search.h"
#include "app/mainwindow/tools/re_input_flow.h"
#include "app/mainwindow/tools/sample_pictures.h"
#include "core/data/work_tables.h"
#include "gui/panels/qf_formula_panel.h"
#include "gui/panels/qf_summary_panel.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/window.h"

namespace app {

// The stage panel of a manual calculation, drawn on `panel` while the calculation computes:
// the stage title, the names of the grouped formula now in CalcProgressBlock and process 1 of
// 1. Any other stage, and a formula in slot form, leave the panel alone.
void DrawQfManualStage(platform::ui::Window panel, std::string_view title, bool slot_form);

// The amounts of a candidate's database formula, slot by slot as the formula panels list them:
// the 15 grouped colorant slots, then the 10 additives.
using ReferenceAmounts = std::array<double, gui::panels::kQfFormulaSlots>;
// The 15 slot amounts of the same step's slot form, which the command-folder window keeps
// beside them (no panel lists them).
using ReferenceSlotAmounts = std::array<double, core::kSlotCount>;

// The shown candidate or step as the panels take it; `reference` is the candidate's database
// formula (the candidate's previous formula).
gui::panels::QfFormulaView QfFormulaViewOfShown(const ReferenceAmounts& reference);
gui::panels::QfSummaryView QfSummaryViewOfShown(int solid_flag);
// The command-folder window's formula view, of the same design: its balance line is named by
// `paint_line`; a work without candidates shows the car maker, colour code and CB code that
// this window keeps in the work's header texts 3, 2 and 4, and its one-coat panel the shown
// candidate's note all the same. The three-coat and candy panels count the balance line in the
// second coat's total when it is printed.
gui::panels::QfFormulaView VldFormulaViewOfShown(const ReferenceAmounts& reference, int paint_line);

// The amounts of the database formula that candidate `candidate` came from: the grouped ones of
// its step record and the additives of its comment record. All zero when the candidate names no
// database entry and step (a computed candidate) or the step cannot be read, so that an
// unrelated entry's formula never shows as its reference; the additives alone are zero when
// only the comment record cannot be read. `slots`, when given, receives the step's slot
// amounts: zero for a step without a slot form and whenever the grouped ones are.
ReferenceAmounts ReadReferenceFormula(int candidate, ReferenceSlotAmounts* slots = nullptr);

// An identification list: its texts (item 0 the blank one) and each item's master record
// (-1 for the blank one).
struct QfIdentificationList {
  std::vector<std::string> texts;
  std::vector<int> records;
};
// The groups of the master table by first key (their first records), for list 1600; the
// record after the last group is kept as the end (40,000). At most 300 groups.
QfIdentificationList FirstKeyGroups();
// The records of the group `selected` of `starts` whose third key differs from the last one
// listed, for list 1602, then the record where the scan stopped; only the blank item when no
// group is selected.
QfIdentificationList ThirdKeyItems(const std::vector<int>& starts, int selected);
// Key n (1..5) of master record `record`, at most 12 characters; empty for a record outside
// the table.
std::string MasterKeyText(int record, int n);
// Identification text n (1..4) of `w` from key n of master record `record` (at most 12
// characters); record -1 empties it.
void SetIdentificationText(core::WorkRecord& w, int n, int record);

// Whether the Calculation command has a job for the current work: a correction of a measured
// trial, or a new formulation while candidates are shown and the work's formula is not entered.
bool QfCalculationWanted(int job);
// The job settings the five-language calculation rewrites before each run: missing sparkle
// grades, the angle, priority and texture weights by whether the target carries texture, and
// the criterion switch (off for a solid work).
// The presets of the two windows: the same angle weights (also in the tolerance record) and
// sparkle weights; their priority bytes differ without texture.
inline constexpr MatchSearchPolicy kQfCalculationPresets{{70, 0, 100, 0, 90},
                                                         true,
                                                         {100, 100, 100, 100, 100, 100, 100, 100, 0, 100},
                                                         {50, 100, 100, 100, 100, 100, 100, 100, 0, 100},
                                                         false};
inline constexpr MatchSearchPolicy kVldCalculationPresets{{70, 0, 100, 0, 90},
                                                          true,
                                                          {100, 100, 100, 100, 100, 100, 100, 100, 100, 0},
                                                          {50, 100, 100, 100, 100, 100, 100, 100, 0, 100},
                                                          false};
void PrepareFiveLanguageJob(int job, const MatchSearchPolicy& presets = kQfCalculationPresets);
// What a five-language calculation matches besides the spectra: 3 (texture) when the target has
// a sparkle grade at 15 degrees, else 0 (always 0 for a solid work); -1 without a target.
int FiveLanguageTargetDataKind(int job);

enum class NextTrialAnswer { kNone, kProceed, kAsk };
// Whether the trial ">" moves on now, after asking, or not at all.
NextTrialAnswer NextTrialCase();
// Step t prepared as the trial ">" leaves it: from the step before (its formula, and its batch
// as the start weight) when it is empty, step 0 from the current candidate unless it was
// already made from that candidate; stored.
void PrepareStep(int job, int t);
// CurrentHistoryStep one further, and that step prepared.
void AdvanceTrial(int job);

// The work, its candidates and its steps emptied in memory and in its files, with their
// sample images; candidate 0 shown.
void ClearWorkData(int job);

// The measurement window for the target and for the shown trial; true on OK, with the
// measurement taken and stored.
bool MeasureTarget(int job);
bool MeasureTrial(int job);
// A trial measured from the candidate view is the first batch: step 0 shown, taking the shown
// candidate's formula when it is still empty, with the work's batch as its weights.
void TakeFirstBatch(int job);

// The simulations of the five-language windows (1 the graph one, 2 the manual one, 3 the
// appearance one, with `window` moved out of sight while it is open): the reference formulas
// evaluated, the dialog run, and on OK the shown formula predicted again over the work's
// substrate with its colour block by the job's colour difference and its image band values,
// and stored; a measured trial becomes a formula-set one. The dialog's answer.
int RunFiveLanguageSimulation(platform::ui::Window window, int job, int which);

// A numeric field's value to one decimal, as the field then shows it ("%6.1f" in its 15 characters). By the rule of
// typed numbers: a text that is no number of its `kind` is refused (the message shown, `before` back in `text`) and
// gives nullopt.
std::optional<double> TakeOneDecimal(std::string& text, const std::string& before,
                                     const platform::ui::NumberRange& kind);

// The five-language windows' Re-Input of the shown formula (the conversion entry for a work
// whose own formula is entered). On OK the work's colour material becomes the entered
// formula's total to one decimal, stored, with `ratio_text` its field's text. The dialog gets
// the formula, its additions, fix flags and batch weights only; `appending` and
// `outputs_first_image` as in ReinputDialogs.
ReinputOutcome FiveLanguageReInput(int work, std::string& ratio_text, int appending = -1,
                                   bool outputs_first_image = false);

// The folder of the five-language windows' pictures.
inline constexpr const char* kFiveLanguagePictureFolder = "C:\\Corvane\\TL_OSD\\";
// The background picture of a paint type and language ("VLD_MAINm_F.bmp" for paint type 1).
std::string QfBackgroundPath(int paint_type, int language);

// The text shown while the formula goes to Dunmark, by language (0..4; none for others).
std::string_view DunmarkWaitText(int language);

// The shown formula handed over under `base` (".csv", ".bmp") with the batch it is shown for.
bool HandOverShown(const std::string& base, std::string_view balance_code, std::time_t now);

struct AccuracySummary {
  std::array<double, 10> mean{};  // per geometry
  double total = 0.0;             // of the first five
  int works = 0;
};
// Over every work with a target and a first candidate: the mean colour difference per
// geometry between the candidate's prediction and the target. The OutputTable holds the
// current work's candidates again afterwards.
AccuracySummary ComputeAccuracySummary();
std::string AccuracySummaryText(const AccuracySummary& s);

}  // namespace app
