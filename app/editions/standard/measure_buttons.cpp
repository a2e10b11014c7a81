#include "app/editions/standard/measure_buttons.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "app/editions/standard/standard_window.h"
#include "app/editions/standard/standard_window_access.h"
#include "app/mainwindow/busy_gate.h"
#include "app/mainwindow/tools/measure_take.h"
#include "app/mainwindow/work_context.h"
#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "platform/text/text.h"
#include "platform/ui/styles.h"

namespace app {

namespace {

// The measurement result's slots, as its first argument word names them.
constexpr int kSubstrateSlot = 2;
constexpr int kPut = 0;

int CurrentWorkIndex() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }

// The measured sample name (a field that may fill all 64 bytes) into a 64-byte field.
void TakeName(const char (&measured)[64], char (&field)[64]) {
  platform::text::CopyToField(platform::text::FromField(measured), field);
}

}  // namespace

void MeasureTargetFromMainWindow(StandardWindowAccess& window) {
  const int work = CurrentWorkIndex();
  core::WorkRecord& w = core::WorkTable[work];
  char measured[64] = {};
  if (!MeasureWorkTarget(work, &RunMeasurementDialog, true, measured)) return;
  if (w.Name[0] == '\0') TakeName(measured, w.Name);
  // An ASC import of this installation carries the comment, then the name in two parts.
  const core::MeasurementResultRecord& r = core::MeasurementResult;
  if (core::DeltaEVariant == 15 && r.ViewerArgs[1] == 15) {
    const char* texts = &r.Texts[0][0];
    const auto text = [texts](int t) { return platform::text::FromField(std::span<const char>(texts + 128 * t, 128)); };
    platform::text::CopyToField(text(0).substr(0, 64), database::WorkComment(w));
    platform::text::CopyToField(text(1) + " " + text(2), w.Name);
  }

  core::AccessTargetData(work, core::kTargetWrite);
  window.LoadSampleImages(0);
  window.LoadSampleImages(2);
  window.RedrawPanels();
}

void MeasureTrialFromMainWindow(StandardWindowAccess& window) {
  // The measuring window is given the sample it replaces by its picture name, the shown
  // step's or, before the first batch, the shown candidate's.
  const std::string picture = ShownSamplePicturePath(CurrentWorkIndex());
  const TrialMeasure taken = MeasureShownTrial(CurrentWorkIndex(), &RunMeasurementDialog, {.sample_name = picture});
  if (taken == TrialMeasure::kCancelled) return;
  if (taken == TrialMeasure::kTakenAsFirstBatch) {
    window.EnableControl(std_ids::kPreviousCandidate, false);
    window.EnableControl(std_ids::kNextCandidate, false);
    window.EnableControl(std_ids::kReInput, true);
  }
  window.DrawFormulaList();
  window.LoadSampleImages(1);
  window.RedrawPanels();
}

void MeasureSubstrateFromMainWindow(StandardWindowAccess& window) {
  const int work = CurrentWorkIndex();
  core::WorkRecord& w = core::WorkTable[work];
  // The substrate has no images: empty parts go with its spectra.
  std::int16_t histogram[20][20][20] = {};
  float ranges[3][2] = {}, grid[4][7][14] = {}, rows[4][8] = {};
  char name[64];
  std::memcpy(name, w.SubstrateName, sizeof name);
  core::ExchangeMeasurementData(kSubstrateSlot, w.SubstrateSpectra, histogram, ranges, grid, rows, name, kPut, 0);
  if (RunMeasurementDialog() != platform::ui::IDOK) return;

  w.SubstrateSpectra = core::MeasurementResult.Spectra;
  TakeName(core::MeasurementResult.Texts[0], w.SubstrateName);
  core::AccessTargetData(work, core::kTargetWrite);
  // Only the colour values and the spectral graph show the substrate; the window redraws its
  // panels as one set, the others unchanged.
  window.RedrawPanels();
}

}  // namespace app
