// The tablet window's measurement, colorant selection and simulation buttons: Target Color,
// Trial Color and the substrate in the dialog of the instrument in use, Set Components, and
// Formula Edit and the three simulations on the shown candidate or step.

#include <functional>
#include <string>

#include "app/editions/tablet/tablet_window.h"
#include "app/editions/tablet/tablet_window_shared.h"
#include "app/mainwindow/tools/measure_take.h"
#include "app/mainwindow/tools/sample_pictures.h"
#include "app/mainwindow/tools/set_components.h"
#include "app/mainwindow/tools/shown_simulation.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/job_fields.h"
#include "gui/measurement/open.h"
#include "gui/readings/open.h"
#include "gui/simulation/open.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace app {

namespace ui = platform::ui;
namespace id = kvrs_ids;
using tablet::CurrentWorkIndex;

namespace {

// The instruments the compact measure dialog reads.
bool CompactInstrument(int model) { return instruments::IsThreeAngleModel(model) || instruments::IsTriEffect(model); }

constexpr int kBusyPreparing = 3, kBusyCommunicating = 4;

}  // namespace

// The measurement window for instrument 12, the compact measure dialog for the ones it reads;
// any other instrument measures nothing.
int COrbanthDlgKVRS::RunMeasurementDialog() {
  const int model = core::CurrentInstrumentModel;
  if (instruments::IsBykMacI(model)) {
    return gui::measurement::RunMeasureDialog(*this);
  }
  if (CompactInstrument(model)) {
    return gui::readings::RunCompactMeasureTablet(*this);
  }
  return ui::IDCANCEL;
}

// Every stored step is compared with the new target under D65 and 10 degrees; with the
// correction type 2 the reading is the first trial as well. The target's pictures are loaded
// again after the reading.
void COrbanthDlgKVRS::OnTargetColor() {
  if (!startup_done_) return;
  const int work = CurrentWorkIndex();
  DrawBusyText(kBusyCommunicating);
  char measured[64] = {};
  bool taken = false;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    taken = MeasureWorkTarget(
        work, [this] { return RunMeasurementDialog(); }, true, measured);
  }
  if (taken) {
    core::AccessTargetData(work, core::kTargetWrite);
    LoadWorkSamplePictures(0, samples_, sample_loaded_);
    LoadWorkSamplePictures(2, samples_, sample_loaded_);
  }
  DrawBusyText(0);
  UpdateNavigation();
  Invalidate();
}

// A reading of the candidate view makes the first batch: the work takes the candidate's coat
// type when it has none, an empty step 0 its formula, and step 0 the work's amount.
void COrbanthDlgKVRS::OnTrialColor() {
  if (!startup_done_) return;
  const int work = CurrentWorkIndex();
  const std::string name = ShownSamplePicturePath(work);
  DrawBusyText(kBusyCommunicating);
  TrialMeasure taken = TrialMeasure::kCancelled;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    taken = MeasureShownTrial(
        work, [this] { return RunMeasurementDialog(); },
        {.coat_type_only_when_unset = true, .first_batch_amount_from_work = true, .sample_name = name});
  }
  DrawBusyText(0);
  if (taken == TrialMeasure::kTakenAsFirstBatch) {
    UpdateNavigation();
    GetDlgItem(id::kPreviousCandidate).EnableWindow(false);
    GetDlgItem(id::kNextCandidate).EnableWindow(false);
    GetDlgItem(id::kCandidate).EnableWindow(false);
    GetDlgItem(id::kFormulaEdit).EnableWindow(true);
  }
  if (taken != TrialMeasure::kCancelled) {
    DrawFormulaList();
    LoadWorkSamplePictures(1, samples_, sample_loaded_);
  }
  Invalidate();
}

// The substrate is read with the compact dialog, which stays the instrument in use.
void COrbanthDlgKVRS::OnSubstrate() {
  if (!startup_done_) return;
  bool taken = false;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    taken = MeasureWorkSubstrate(CurrentWorkIndex(), [this] {
      core::CurrentInstrumentModel = 19;
      return gui::readings::RunCompactMeasureTablet(*this);
    });
  }
  if (!taken) return;
  DrawSummaryPanel();
  DrawPicturePanel();
}

void COrbanthDlgKVRS::OnSetComponents() {
  if (!startup_done_) return;
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
  // A correction's selection works with the base data and the appearance data the target holds.
  if (core::CurrentHistoryStep >= 1) {
    if (core::BaseDataReady.load() == 0) {
      engine::CalculateBaseData();
      core::BaseDataReady.store(1);
    }
    const int kind = TabletTextureKind(CurrentWorkIndex(), core::CurrentOutput);
    if (kind >= 0) core::TextureKind = kind;
  }
  RunSetComponents(CurrentWorkIndex(), core::CurrentHistoryStep,
                   {.evaluate_trials = true,
                    .trial_textures = true,
                    .coat_type = TabletCoatType(CurrentWorkIndex(), core::CurrentOutput)},
                   [this] {
                     if (const std::string_view text = kTabletNoTargetRefusal.Spoken(); !text.empty()) MessageBox(text);
                   });
}

void COrbanthDlgKVRS::OnFormulaEdit() { RunShownSimulationButton(id::kFormulaEdit); }

void COrbanthDlgKVRS::OnSimulation() { RunShownSimulationButton(id::kSimulation); }

void COrbanthDlgKVRS::OnSimulation2() { RunShownSimulationButton(id::kSimulation2); }

void COrbanthDlgKVRS::OnSimulation3() { RunShownSimulationButton(id::kSimulation3); }

// The compact simulation dialog on the shown candidate or step. Formula Edit stores the edited
// formula as it is; the simulations predict it again. Simulation 2 and 3 open the dialog in
// whichever mode it was left; Simulation 3 predicts a candidate in the work's own coat type and
// keeps the window out of sight meanwhile.
void COrbanthDlgKVRS::RunShownSimulationButton(int button) {
  if (!startup_done_) return;
  const bool edit = button == id::kFormulaEdit;
  const bool first = edit || button == id::kSimulation;  // busy text, amount shown
  DrawFormulaList();
  if (first) DrawBusyText(kBusyPreparing);
  const ShownSimulationPolicy policy{.hide_window = button == id::kSimulation3,
                                     .candidate_coat_type = button != id::kSimulation3,
                                     .evaluate = !edit,
                                     .appearance = true,
                                     .repredict = !edit,
                                     .step_amount_to_work = first};
  const std::function<int()> run = edit ? &gui::simulation::RunCompactFormulaEdit
                                   : button == id::kSimulation
                                       ? &gui::simulation::RunCompactSimulation
                                       : std::function<int()>(&gui::simulation::RunCompactSimulationAsSet);
  const bool candidate = core::CurrentHistoryStep < 0 || core::CurrentHistoryStep >= core::kHistorySteps;
  int answer = ui::IDCANCEL;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    answer = RunShownSimulation(*this, CurrentWorkIndex(), run, policy);
  }
  // The dialog leaves a candidate's new batch in the work: it is stored with the candidate, so
  // that the grams typed are still the grams shown when the work is opened again.
  if (answer == ui::IDOK && candidate) core::AccessTargetData(CurrentWorkIndex(), core::kTargetWrite);
  if (first) {
    // The amount after these dialogs has one decimal, whatever the amount format.
    batch_amount_ = platform::text::Format("%6.1f", engine::BatchSize(engine::CurrentJob()));
    UpdateData(false);
  }
  DrawBusyText(0);
  DrawFormulaList();
}

}  // namespace app
