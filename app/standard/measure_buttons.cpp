/*
 * Carries out the standard window's target, trial and substrate measurements. Each handler returns
 * at once if the window's gate refuses, puts the current record into the shared measurement
 * result, runs the dialog modally and goes on only after IDOK. It then takes the measured data
 * into the global work or history tables, saves the changed records and redraws the panels. Target
 * and trial go through Exchange and also renew the colour differences, since these depend on both
 * spectra.
 */
#include "app/standard/measure_buttons.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "app/mainwindow/busy_gate.h"
#include "app/mainwindow/work_context.h"
#include "app/standard/standard_dialogs.h"
#include "app/standard/standard_window.h"
#include "app/standard/standard_window_access.h"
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
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/vexa_measure_dialog.h"
#include "platform/text/text.h"
#include "platform/ui/styles.h"

namespace app {

namespace {

// The measurement result's slots, as its first argument word names them.
constexpr int kTargetSlot = 0, kTrialSlot = 1, kSubstrateSlot = 2;

// Direction of an exchange: kPut fills the measurement result before the dialog opens, kTake
// brings the measured sample back after IDOK.
constexpr int kPut = 0, kTake = 1;

// A sample's measured parts as the work, output and history tables keep them.
struct SampleParts {
  // The members are references, so a take writes straight into the table record that the parts
  // were made from; that record must outlive the call.
  core::AngleSpectra& spectra;
  core::ImageStatFields& stats;
  float (&image_values)[6];
  float (&texture)[10];
};

// The texture goes through a local array because the core call wants a TextureValues, not a plain
// float array. It is copied back only on a take, so a put leaves the record's texture as it was.
void Exchange(int slot, SampleParts s, char (&name)[64], int direction) {
  core::TextureValues texture{};
  std::copy(std::begin(s.texture), std::end(s.texture), texture.begin());
  core::ExchangeMeasurementDataEx(slot, s.spectra, s.stats.Histogram, s.stats.HistogramRanges, s.stats.BandStats,
                                  s.stats.Rows, s.image_values, texture, name, direction);
  if (direction == kTake) std::copy(texture.begin(), texture.end(), s.texture);
}

SampleParts TargetParts(core::WorkRecord& w) { return {w.TargetSpectra, w.ImageStats, w.ImageValues, w.TextureValues}; }
SampleParts StepParts(core::HistoryRecord& h) { return {h.TrialSpectra, h.ImageStats, h.ImageValues, h.TextureValues}; }
SampleParts OutputParts(core::OutputRecord& o) {
  return {o.PredictedSpectra, o.ImageStats, o.ImageValues, o.TextureValues};
}

// The clamp keeps the loops over angles within 0 to 10: a stored count of 12 is handled as 10, a
// negative one as no geometry at all.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
// An index outside the work table falls back to its nearest end, so -1 works on record 0 and the
// table access stays in range.
int CurrentWorkIndex() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }
bool CandidateValid() { return core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount; }

// The step's colour block against the work's target: ΔL*, Δa*, Δb* (step minus target), ΔE*ab.
void StepDifferences(core::HistoryRecord& h, const core::WorkRecord& w, int illuminant, int observer) {
  // Only the geometries in use are rewritten; rows of ColourValues beyond that count keep what
  // they held.
  for (int g = 0; g < Geometries(); ++g) {
    const auto at = static_cast<std::size_t>(g);
    const core::ColourTriple step = core::SpectrumToLab(h.TrialSpectra[at], illuminant, observer);
    const core::ColourTriple target = core::SpectrumToLab(w.TargetSpectra[at], illuminant, observer);
    for (std::size_t c = 0; c < 3; ++c) h.ColourValues[g][c] = step[c] - target[c];
    h.ColourValues[g][3] = core::DeltaEab(step, target);
  }
}

// The measured sample name (a field that may fill all 64 bytes) into a 64-byte field.
void TakeName(const char (&measured)[64], char (&field)[64]) {
  platform::text::CopyToField(platform::text::FromField(measured), field);
}

}  // namespace

// Variant 20 has a measurement dialog class of its own. Both run modally and report through the
// same return value, so callers need not know which one was shown.
int RunMeasurementDialog() {
  if (core::DeltaEVariant == 20) {
    gui::measurement::CZQMeasureDlgMarrett dialog;
    return dialog.DoModal();
  }
  gui::measurement::CZQMeasureDlg dialog;
  return dialog.DoModal();
}

void MeasureTargetFromMainWindow(StandardWindowAccess& window) {
  if (!window.Gate().MayAct()) return;
  const int work = CurrentWorkIndex();
  core::WorkRecord& w = core::WorkTable[work];
  char name[64];
  // The exchange gets a copy of the name, which leaves w.Name out of its reach.
  std::memcpy(name, w.Name, sizeof name);
  Exchange(kTargetSlot, TargetParts(w), name, kPut);
  if (RunMeasurementDialog() != platform::ui::IDOK) return;

  if (w.CorrectionType == 2) {  // Initial Formula: the measured sample is trial 0 as well
    core::CurrentHistoryStep = 0;
    core::HistoryRecord& first = core::HistoryTable[0];
    first.TrialSpectra = w.TargetSpectra;
    char step_name[64] = {};
    Exchange(kTrialSlot, StepParts(first), step_name, kTake);
    // Trial 0 and the target are the same sample here, so all its differences start from zero.
    for (auto& block : first.ColourValues) std::fill(std::begin(block), std::end(block), 0.0);
    first.TrialKind = 2;
    core::AccessHistoryData(work, 0, core::kHistoryWrite);
  }
  char measured[64] = {};
  // The target must be taken before the loop below, because StepDifferences compares every step
  // with w.TargetSpectra.
  Exchange(kTargetSlot, TargetParts(w), measured, kTake);

  // Every step is compared under D65 and 10 degrees, whatever the window shows.
  for (int step = 0; step < core::kHistorySteps; ++step) {
    core::HistoryRecord& h = core::HistoryTable[step];
    // A first reading of exactly zero marks the end of the measured steps: with steps 0 to 2
    // filled and step 3 empty, three are recalculated and saved.
    if (h.TrialSpectra[0][0] == 0.0) break;
    StepDifferences(h, w, core::kIlluminantD65, core::kObserver10);
    core::AccessHistoryData(work, step, core::kHistoryWrite);
  }
  // A name the work already has is kept; the measured one only fills an empty field.
  if (w.Name[0] == '\0') TakeName(measured, w.Name);
  // An ASC import of this installation carries the comment, then the name in two parts.
  const core::MeasurementResultRecord& r = core::MeasurementResult;
  // Here the name is replaced even if the work had one. Each text occupies 128 bytes; parts "Blue"
  // and "12" become "Blue 12", and the comment is cut to 64 characters.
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
  if (!window.Gate().MayAct()) return;
  const int work = CurrentWorkIndex();
  core::WorkRecord& w = core::WorkTable[work];
  core::ClearMeasurementResult();
  char name[64] = {};
  const int shown = core::CurrentHistoryStep;
  // The dialog starts from the history step shown, otherwise from the current candidate. With
  // neither there is nothing to put, so only the slot word is set to say that a trial is being
  // measured.
  if (shown >= 0 && shown < core::kHistorySteps)
    Exchange(kTrialSlot, StepParts(core::HistoryTable[shown]), name, kPut);
  else if (CandidateValid())
    Exchange(kTrialSlot, OutputParts(core::OutputTable[core::CurrentOutput]), name, kPut);
  else
    core::MeasurementResult.ViewerArgs[0] = kTrialSlot;

  // Step 0 stands in for "no step" only while the dialog runs. The old value is restored before
  // the answer is tested, so a cancel changes nothing and the check below still sees that no step
  // was shown.
  if (shown == -1) core::CurrentHistoryStep = 0;
  const int answer = RunMeasurementDialog();
  core::CurrentHistoryStep = shown;
  if (answer != platform::ui::IDOK) return;

  if (core::CurrentHistoryStep < 0 || core::CurrentHistoryStep >= core::kHistorySteps) {
    core::CurrentHistoryStep = 0;
    core::HistoryRecord& first = core::HistoryTable[0];
    // The candidate's formula is copied only into an unused trial 0; a trial already there keeps
    // its formula and just receives the new measurement.
    if (first.TrialKind == 0 && CandidateValid()) {
      const core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
      first.Formula = o.Formula;
      first.Slots = o.Slots;
      std::copy(std::begin(o.ExtraIds), std::end(o.ExtraIds), first.ExtraIds);
      std::copy(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), first.ExtraAmounts);
      StepSourceCandidate(first) = core::CurrentOutput;
      const int coat = database::OutputCoatType(core::OutputTable[core::CurrentOutput]);
      // A coat type of -1 from the candidate leaves the work's own type in place.
      if (coat != -1) w.CoatType = coat;
    }
    window.EnableControl(std_ids::kPreviousCandidate, false);
    window.EnableControl(std_ids::kNextCandidate, false);
    window.EnableControl(std_ids::kReInput, true);
  }
  const int step = core::CurrentHistoryStep;
  core::HistoryRecord& h = core::HistoryTable[step];
  char measured[64] = {};
  Exchange(kTrialSlot, StepParts(h), measured, kTake);
  // Unlike the target path, this uses the current illuminant and observer.
  StepDifferences(h, w, core::kIlluminantCurrent, core::kObserverCurrent);
  h.TrialKind = 2;
  core::TrialMeasuredMark(h) = 1;
  core::AccessHistoryData(work, step, core::kHistoryWrite);
  // The work is saved along with the step because its coat type may have changed above.
  core::AccessTargetData(work, core::kTargetWrite);

  window.DrawFormulaList();
  window.LoadSampleImages(1);
  window.RedrawPanels();
}

void MeasureSubstrateFromMainWindow(StandardWindowAccess& window) {
  if (!window.Gate().MayAct()) return;
  const int work = CurrentWorkIndex();
  core::WorkRecord& w = core::WorkTable[work];
  // The substrate has no images: empty parts go with its spectra.
  std::int16_t histogram[20][20][20] = {};
  float ranges[3][2] = {}, grid[4][7][14] = {}, rows[4][8] = {};
  char name[64];
  std::memcpy(name, w.SubstrateName, sizeof name);
  core::ExchangeMeasurementData(kSubstrateSlot, w.SubstrateSpectra, histogram, ranges, grid, rows, name, kPut, 0);
  if (RunMeasurementDialog() != platform::ui::IDOK) return;

  // The substrate is read directly from the measurement result instead of through a take, and its
  // name is overwritten even when one was set.
  w.SubstrateSpectra = core::MeasurementResult.Spectra;
  TakeName(core::MeasurementResult.Texts[0], w.SubstrateName);
  core::AccessTargetData(work, core::kTargetWrite);
  window.RedrawPanels();
}

}  // namespace app
