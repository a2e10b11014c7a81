/*
 * Fills core::ReferenceFormulaSet with formulas whose measured data are compared with a
 * prediction. EvaluateSlot clears the set, picks the stages by `kind` and records the final count.
 * Each stage returns the next free index; trials come from HistoryTable, the candidate from the
 * current OutputTable row, and database hits from CollectDatabaseReferences. A job with a
 * dual-condition partner takes two neighbouring references per trial, one for each substrate.
 */
#include "database/evaluation/formula_evaluation.h"

#include <cstdint>

#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/reference_formula_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "database/evaluation/database_references.h"
#include "database/evaluation/reference_entries.h"
#include "engine/texture/texture_prediction.h"

namespace database {

namespace {

// The measured data of a trial or a history step of the partner work.
ReferenceMeasurement MeasurementOf(const core::AngleSpectra& spectra, const float (&rows)[3][4][8],
                                   const float (&texture)[10], const ReferencePresence& present) {
  // The flop factor is not filled in here; TrialStage sets it on the one measurement that needs
  // it.
  ReferenceMeasurement m;
  m.spectra = spectra;
  // Image bands and texture are taken only when both sides have them and the current texture kind
  // uses them; otherwise they keep their initial state.
  if (present.image && TextureKindWantsImageBands()) BandsFromImageRows(rows, m.bands);
  if (present.texture && TextureKindWantsTexture()) {
    for (int i = 0; i < 10; ++i) m.texture[i] = texture[i];
    NormaliseMeasuredTexture(m.texture, engine::TextureValueCount());
  }
  return m;
}

// Only the half that the coat's form uses is copied; the other stays as EmptyReferenceFormula made
// it.
ReferenceFormula FormulaOf(int coat, const core::GroupedFormula& grouped, const core::SlotFormula& slots) {
  ReferenceFormula f = EmptyReferenceFormula(coat);
  if (IsSlotForm(FormOfCoatCode(coat)))
    f.slots = slots;
  else
    f.grouped = grouped;
  return f;
}

// Trials are read in the current work's own coat type, so unlike CandidateStage this needs no
// change of CoatType. A stop request ends the loop but keeps the references already stored.
int TrialStage(int job, const core::WorkRecord& current, int r) {
  const int dual = LinkedDualCondition(job);
  const int partner = DualPartner(job);
  const int coat = current.CoatType;
  const FormulaForm form = FormOfCoatCode(coat);
  if (form == FormulaForm::kNoForm) return r;  // no formula form to take the trials in
  const bool flop_form = FormHasFlopFactor(form);
  const int band_count = core::MeasureConditions.BandCount;
  static core::HistoryRecord partner_step;
  for (int t = 0; t < core::kHistorySteps; ++t) {
    if (core::SearchStopRequested()) break;
    const core::HistoryRecord& trial = core::HistoryTable[t];
    // Only steps of kind 2 with a spectrum count; a first value of 0 marks a step without one.
    if (trial.TrialKind != 2 || trial.TrialSpectra[0][0] == 0.0) continue;
    // A pair needs two free places, so with one left a single trial still fits but a pair ends the
    // stage. No half pair is ever stored.
    if (r + (partner >= 0 ? 2 : 1) > core::kReferenceCapacity) break;
    if (partner >= 0) {
      // A partner step that cannot be read gives no pair: the trial is left out.
      if (core::AccessHistoryData(partner, t, core::kHistoryReadBuffers) != 0) continue;
      core::UnpackHistoryBuffers(partner_step);
    }
    ReferencePresence present;
    // A quantity counts only if both the current work and the trial have it, its first value being
    // the sign. An image present on one side alone is left out of the comparison.
    present.image = current.ImageStats.Rows[0][3][0] != 0.0f && trial.ImageStats.Rows[0][3][0] != 0.0f;
    present.texture = current.TextureValues[0] != 0.0f && trial.TextureValues[0] != 0.0f;
    present.flop = current.ImageValues[0] != 0.0f && trial.ImageValues[0] != 0.0f;

    const ReferenceFormula formula = FormulaOf(coat, trial.Formula, trial.Slots);
    StoreReferenceComposition(r, formula);
    const ReferenceMeasurement own =
        MeasurementOf(trial.TrialSpectra, trial.ImageStats.Rows, trial.TextureValues, present);
    if (partner < 0) {
      const core::AngleSpectra& substrate = core::WorkTable[job].SubstrateSpectra;
      core::ReferenceFormulaSet.substrateSpectra[r] = substrate;
      // Without a partner the trial is predicted over the job's own substrate and gives one
      // reference.
      ReferencePrediction p;
      PredictReference(formula, substrate, substrate[2], present, p);
      ReferenceMeasurement m = own;
      m.flop_factor = trial.ImageValues[0];
      StoreReferenceResiduals(r, m, p, present, band_count, flop_form);
      r += 1;
      continue;
    }
    // The pair in work order: the first prediction over the first work's substrate.
    const int first = dual == 1 ? job : partner, second = dual == 1 ? partner : job;
    const core::AngleSpectra& s0 = core::WorkTable[first].SubstrateSpectra;
    const core::AngleSpectra& s1 = core::WorkTable[second].SubstrateSpectra;
    // The composition was stored at r only; the second place is cleared here and gets its copy
    // after both residuals are stored.
    core::ClearReference(r + 1);
    core::ReferenceFormulaSet.substrateSpectra[r] = s0;
    core::ReferenceFormulaSet.substrateSpectra[r + 1] = s1;
    ReferencePrediction p0, p1;
    // One formula is predicted twice, and only the substrate differs between the two.
    PredictReference(formula, s0, s0[2], present, p0);
    PredictReference(formula, s1, s1[2], present, p1);
    // The partner's measurement is judged with the same presence flags, which were derived from
    // the job's trial.
    const ReferenceMeasurement other =
        MeasurementOf(partner_step.TrialSpectra, partner_step.ImageStats.Rows, partner_step.TextureValues, present);
    // Measurements follow the same work order as the substrates, so each is compared with the
    // prediction over its own substrate. m0 is a copy because its factor is set next.
    ReferenceMeasurement m0 = dual == 1 ? own : other;
    const ReferenceMeasurement& m1 = dual == 1 ? other : own;
    // The factor residual goes to the first reference, always from the trial's own factor.
    m0.flop_factor = trial.ImageValues[0];
    StoreReferenceResiduals(r, m0, p0, present, band_count, flop_form);
    // The flop flag is off for the second reference, so the factor is not counted twice for one
    // trial.
    StoreReferenceResiduals(r + 1, m1, p1, ReferencePresence{present.image, present.texture, false}, band_count, false);
    CopyReferenceComposition(r, r + 1);
    r += 2;
  }
  return r;
}

// Adds at most one reference, and only for an unpaired job with a valid current output row. In all
// other cases r is returned unchanged.
int CandidateStage(int job, const core::WorkRecord& current, int r) {
  if (LinkedDualCondition(job) != 0 || core::CurrentOutput < 0 || core::CurrentOutput >= core::kOutputCount) return r;
  if (r >= core::kReferenceCapacity) return r;
  const core::OutputRecord& candidate = core::OutputTable[core::CurrentOutput];
  // Mark 2 is the database entry the row was loaded from (-1 computed), mark 1 its coat code.
  if (candidate.PredictedSpectra[0][0] == 0.0 || candidate.OutputMark2 == -1) return r;
  // The row is evaluated in the coat type it was stored with, which may differ from the current
  // work's.
  const int coat = candidate.OutputMark1;
  if (FormOfCoatCode(coat) == FormulaForm::kNoForm) return r;
  ReferencePresence present;
  present.image = current.ImageStats.Rows[0][3][0] != 0.0f && candidate.ImageStats.Rows[0][3][0] != 0.0f;
  present.texture = current.TextureValues[0] != 0.0f && candidate.TextureValues[0] != 0.0f;
  const ReferenceFormula formula = FormulaOf(coat, candidate.Formula, candidate.Slots);
  // `current` normally refers to the very record changed here, so current.CoatType reads as the
  // candidate's coat until the guard restores it on return.
  ScopedCoatType coat_guard(core::CurrentWork);
  coat_guard.Set(coat);
  StoreReferenceComposition(r, formula);
  const core::AngleSpectra& substrate = core::WorkTable[job].SubstrateSpectra;
  core::ReferenceFormulaSet.substrateSpectra[r] = substrate;
  ReferencePrediction p;
  PredictReference(formula, substrate, substrate[2], present, p);
  StoreReferenceResiduals(
      r, MeasurementOf(candidate.PredictedSpectra, candidate.ImageStats.Rows, candidate.TextureValues, present), p,
      present, core::MeasureConditions.BandCount, false);
  // No flop factor is compared for a candidate, hence the false above.
  return r + 1;
}

}  // namespace

// Kind 0 takes trials, 1 the database, 2 both, 4 the candidate, 5 database and candidate, 6 the
// database with the hits already in DBHitTable. Any other kind runs no stage and gives 0. The
// clear comes before the range check, so a rejected job leaves no old reference data behind.
int EvaluateSlot(int job, int kind) {
  core::ClearReferenceData();
  if (job < 0 || job >= core::kWorkCount || core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return 0;
  const bool trials = kind == 0 || kind == 2;
  const bool database = kind == 1 || kind == 2 || kind == 5 || kind == 6;
  const bool candidate = kind == 4 || kind == 5;
  // Held until the function returns, so it covers every stage.
  ScopedUncorrectedPredictions uncorrected;
  const core::WorkRecord& current = core::WorkTable[core::CurrentWork];
  int r = 0;
  if (trials) r = TrialStage(job, current, 0);
  // The database references are numbered from 0 again: with kind 2 they take the place of
  // the trial references, each cleared before it is written.
  if (database) r = CollectDatabaseReferences(job, kind != 6);
  // The candidate is appended to what the database stage gave: after 12 references with kind 5 it
  // becomes index 12 and the count 13. With kind 4 it is index 0.
  if (candidate && !core::SearchStopRequested()) r = CandidateStage(job, current, r);
  core::ReferenceFormulaSet.referenceCount = r;
  return r;
}

}  // namespace database
