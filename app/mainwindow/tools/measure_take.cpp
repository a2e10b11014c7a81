/*
 * Measures a target, a substrate or a trial through a dialog that the caller supplies. Each path
 * puts the present sample into the shared measurement result, runs the dialog, and takes the
 * result back into the work or history tables only when the answer is IDOK. Colour differences are
 * worked out after the take, because they read the newly taken spectra, and the touched history
 * steps are then stored. The paths share the global current step and current output, which decide
 * what a trial measurement is shown and where it lands.
 */
#include "app/mainwindow/tools/measure_take.h"

#include <algorithm>
#include <cstring>

#include "app/mainwindow/tools/colour_block.h"
#include "app/mainwindow/work_context.h"
#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/measurement/open.h"
#include "platform/text/text.h"
#include "platform/ui/styles.h"

namespace app {

namespace {

// The measurement result's slots, as its first argument word names them.
constexpr int kTargetSlot = 0, kTrialSlot = 1;

constexpr int kPut = 0, kTake = 1;

// A sample's measured parts as the work, output and history tables keep them.
struct SampleParts {
  // The members refer into the record itself, so a take fills the table entry in place; the record
  // has to outlive this object.
  core::AngleSpectra& spectra;
  core::ImageStatFields& stats;
  float (&image_values)[6];
  float (&texture)[10];
};

void Exchange(int slot, SampleParts s, char (&name)[64], int direction) {
  // The exchange works on this local texture, so the record's own array changes only through the
  // copy back after a take.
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

// Checks the index alone; whether the output holds anything to copy is decided by HoldsFormula.
bool CandidateValid() { return core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount; }

// A work that was never calculated reads its outputs from zeroed records: ids 0, no amount
// and coat code 0 (two-coat). Such a record is no formula to make a trial of.
bool HoldsFormula(const core::OutputRecord& o) {
  const auto some = [](const auto& amounts) {
    return std::any_of(std::begin(amounts), std::end(amounts), [](auto a) { return a > 0; });
  };
  return some(o.Formula.Amounts) || some(o.Slots.Amounts) || some(o.ExtraAmounts);
}

// The step's colour block against the work's target: ΔL*, Δa*, Δb* (step minus target), ΔE*ab.
void StepDifferences(core::HistoryRecord& h, const core::WorkRecord& w, int illuminant, int observer) {
  ColourBlockAgainstTarget(h.TrialSpectra, w, h.ColourValues, illuminant, observer);
}

}  // namespace

int RunMeasurementDialog() {
  if (core::DeltaEVariant == 20) return gui::measurement::RunMeasureDialogVexa();
  return gui::measurement::RunMeasureDialog();
}

// A cancelled dialog returns before any record or `measured` is changed. After IDOK the new target
// is left in the work table, and only history steps are stored here.
bool MeasureWorkTarget(int work, const std::function<int()>& run_dialog, bool recompute_steps, char (&measured)[64],
                       bool past_empty_steps, bool initial_formula_trial) {
  if (work < 0 || work >= core::kWorkCount) return false;
  core::WorkRecord& w = core::WorkTable[work];
  char name[64];
  std::memcpy(name, w.Name, sizeof name);
  Exchange(kTargetSlot, TargetParts(w), name, kPut);
  if (run_dialog() != platform::ui::IDOK) return false;

  if (initial_formula_trial && w.CorrectionType == 2) {  // Initial Formula: the measured sample is trial 0 as well
    core::CurrentHistoryStep = 0;
    core::HistoryRecord& first = core::HistoryTable[0];
    first.TrialSpectra = w.TargetSpectra;
    char step_name[64] = {};
    Exchange(kTrialSlot, StepParts(first), step_name, kTake);
    for (auto& block : first.ColourValues) std::fill(std::begin(block), std::end(block), 0.0);
    first.TrialKind = 2;
    core::AccessHistoryData(work, 0, core::kHistoryWrite);
  }
  std::fill(std::begin(measured), std::end(measured), '\0');
  // The target has to be taken before the loop below, which compares every step with it.
  Exchange(kTargetSlot, TargetParts(w), measured, kTake);

  // Every step is compared under D65 and 10 degrees, whatever the window shows.
  for (int step = 0; step < core::kHistorySteps && recompute_steps; ++step) {
    core::HistoryRecord& h = core::HistoryTable[step];
    // A first spectral value of 0 marks a step without a measurement. With step 0 measured and
    // step 1 empty, the loop ends at step 1, or with `past_empty_steps` goes on to the later
    // steps.
    if (h.TrialSpectra[0][0] == 0.0) {
      if (past_empty_steps) continue;
      break;
    }
    StepDifferences(h, w, core::kIlluminantD65, core::kObserver10);
    core::AccessHistoryData(work, step, core::kHistoryWrite);
  }
  return true;
}

bool MeasureWorkSubstrate(int work, const std::function<int()>& run_dialog) {
  if (work < 0 || work >= core::kWorkCount) return false;
  core::WorkRecord& w = core::WorkTable[work];
  // The table takes 16,000 bytes (20 x 20 x 20 two-byte counts), and being static it stays off the
  // stack. It keeps its contents between calls, hence the clearing each time.
  static std::int16_t histogram[20][20][20];
  std::memset(histogram, 0, sizeof histogram);
  float ranges[3][2] = {}, grid[4][7][14] = {}, rows[4][8] = {};
  char name[64] = {};
  core::ExchangeMeasurementData(2, w.SubstrateSpectra, histogram, ranges, grid, rows, name, kPut, 0);
  if (run_dialog() != platform::ui::IDOK) return false;
  // Only the spectra are taken over; the work keeps no other part of a substrate measurement here.
  w.SubstrateSpectra = core::MeasurementResult.Spectra;
  core::AccessTargetData(work, core::kTargetWrite);
  return true;
}

TrialMeasure MeasureShownTrial(int work, const std::function<int()>& run_dialog, const TrialMeasurePolicy& policy) {
  if (work < 0 || work >= core::kWorkCount) return TrialMeasure::kCancelled;
  core::WorkRecord& w = core::WorkTable[work];
  // With neither a step nor a candidate to show, only the slot number is set below, so the dialog
  // then starts from this cleared result.
  core::ClearMeasurementResult();
  char name[64] = {};
  if (!policy.sample_name.empty()) platform::text::CopyToField(policy.sample_name, name);
  const int shown = core::CurrentHistoryStep;
  if (shown >= 0 && shown < core::kHistorySteps)
    Exchange(kTrialSlot, StepParts(core::HistoryTable[shown]), name, kPut);
  else if (CandidateValid())
    Exchange(kTrialSlot, OutputParts(core::OutputTable[core::CurrentOutput]), name, kPut);
  else
    core::MeasurementResult.ViewerArgs[0] = kTrialSlot;

  // The dialog runs with step 0 in place of -1. The old value is put back before the answer is
  // looked at, so a cancel leaves the selection alone and the range test below still sees that no
  // step was shown.
  if (shown == -1) core::CurrentHistoryStep = 0;
  const int answer = run_dialog();
  core::CurrentHistoryStep = shown;
  if (answer != platform::ui::IDOK) return TrialMeasure::kCancelled;

  TrialMeasure taken = TrialMeasure::kTaken;
  if (core::CurrentHistoryStep < 0 || core::CurrentHistoryStep >= core::kHistorySteps) {
    core::CurrentHistoryStep = 0;
    core::HistoryRecord& first = core::HistoryTable[0];
    const bool candidate = CandidateValid() && HoldsFormula(core::OutputTable[core::CurrentOutput]);
    // A first step that already has a trial kind keeps its formula; only its measured parts are
    // replaced further down.
    const bool copies = first.TrialKind == 0 && candidate;
    if (copies) {
      const core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
      first.Formula = o.Formula;
      first.Slots = o.Slots;
      std::copy(std::begin(o.ExtraIds), std::end(o.ExtraIds), first.ExtraIds);
      std::copy(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), first.ExtraAmounts);
      StepSourceCandidate(first) = core::CurrentOutput;
    }
    // Example: the work's type is -1 and step 0 already holds a trial. With
    // `coat_type_only_when_unset` the candidate's type is adopted; without it nothing changes, as
    // no formula was copied.
    if (candidate && (policy.coat_type_only_when_unset ? w.CoatType == -1 : copies)) {
      const int coat = database::OutputCoatType(core::OutputTable[core::CurrentOutput]);
      if (coat != -1) w.CoatType = coat;
    }
    if (policy.first_batch_amount_from_work || (copies && policy.copied_first_batch_amount_from_work))
      engine::FinalWeight(first) = engine::BatchSize(w);
    if (copies && policy.copied_first_batch_amount_from_work) engine::WeightBeforeAdding(first) = engine::BatchSize(w);
    taken = TrialMeasure::kTakenAsFirstBatch;
  }
  // Read again because the branch above may have moved the current step to 0; from here it is a
  // valid index.
  const int step = core::CurrentHistoryStep;
  core::HistoryRecord& h = core::HistoryTable[step];
  char measured[64] = {};
  Exchange(kTrialSlot, StepParts(h), measured, kTake);
  // Uses the current illuminant and observer, unlike the fixed pair applied after a target
  // measurement.
  StepDifferences(h, w, core::kIlluminantCurrent, core::kObserverCurrent);
  h.TrialKind = 2;
  core::TrialMeasuredMark(h) = 1;
  core::AccessHistoryData(work, step, core::kHistoryWrite);
  // The work is stored too, since its coat type may have been set from the candidate.
  core::AccessTargetData(work, core::kTargetWrite);
  return taken;
}

std::string ShownSamplePicturePath(int work) {
  // A negative step selects the candidate's picture, and a negative output index counts as output
  // 0.
  const int step = core::CurrentHistoryStep;
  return step >= 0
             ? core::BuildSampleImagePath(core::kImageSourceWork, 2, work, step, 0, 0)
             : core::BuildSampleImagePath(core::kImageSourceWork, 1, work, std::max(core::CurrentOutput, 0), 0, 0);
}

}  // namespace app
