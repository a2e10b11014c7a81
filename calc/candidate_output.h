#pragma once
// The end every formulation thread shares: the final stage (the last stage's formulas
// re-optimised, evaluated against the target and written as candidate rows of the
// OutputTable), the database stage (up to ten formulas of the database hits fitted to the
// job's colorants and written the same way), the ranking of all rows by their final score
// and the end of the thread (CalcStatus 0 as its last store).
//
// The threads differ in the values of the tables of this stage; a thread passes its kind,
// its final input in order and the counts it holds, and RunCandidateOutput does the rest.

#include <cstdint>
#include <functional>
#include <vector>

#include "calc/formulation_frame.h"
#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "database/store/db_records.h"
#include "engine/texture/image_band_values.h"

namespace calc {

// The per-class lists of the three-coat variant's last stage: ids (-1 empty) and amounts of
// each class, read up to the first empty position. Absorption 0..3 and flop control 0 are
// the base layer, the rest the top layer.
struct ClassListFormula {
  std::int32_t ids[4][15];
  double amounts[4][15];
  ClassListFormula();  // every id -1, amounts 0
};

// The variant's lists as slots: absorption 0..3 (layer 0, class 0), flop control 0 (0, 3),
// absorption 4..14 (1, 0), metallic (1, 1), pearl (1, 2), flop control 1..14 (1, 3).
core::SlotFormula VariantSlotsOf(const ClassListFormula& lists);

// What a thread hands to its final stage.
struct FinalInput {
  // The last stage's formulas, best first, in the order the thread's final input takes them
  // (grouped threads); the frame takes at most the thread's number of them.
  std::vector<WorkingFormula> grouped;
  // Slot threads: the multi-layer's final input set with its scores (entries whose score is
  // non-zero are counted, at most 10 taken); the variant's entries, as slots or as lists.
  std::vector<core::SlotFormula> slots;
  std::vector<double> slot_scores;
  std::vector<ClassListFormula> class_lists;
  // The per-formula counts the thread holds, [layer][kind]: the joint and solid threads the
  // job's, the three-coat thread absorption 0 and its effect counts, the candy thread its
  // base-layer counts (layer 0) and top-layer counts (layer 1).
  int counts[2][4] = {};
  // Multi-layer: the two layer totals and the hiding level loop; variant: the two totals.
  double base_layer_total = 100.0;
  double top_layer_total = 100.0;
  bool hiding = false;
  double hiding_total = 100.0;
  // Solid: the steps its final stage adds after the 4-iteration optimisation of each entry
  // (substitution, series and the concentration search of a linked job). It runs on the
  // pool's threads, one entry each: it may read the shared tables and change only `f`.
  // False when the candidate is dropped: it is counted like the others but writes no row.
  std::function<bool(const FormulationJob&, WorkingFormula&)> solid_final_steps;
};

// One evaluated candidate, as the row it is written to.
struct CandidateRow {
  WorkingFormula f;
  core::SlotFormula slots{};
  bool slot_form = false;
  core::AngleSpectra spectra{}, linked_spectra{};
  double delta[10][4] = {}, linked_delta[10][4] = {};
  engine::ImageBandValues bands{};
  core::TextureValues texture{};
  bool has_bands = false, has_texture = false, has_flop = false;
  double flop_factor = 0.0;
  double score = 0.0;
};

// The start-amount factor of a colorant: its contents ratio / 100, 1 when none is given (or
// `id` names no colorant).
double StartFactor(int kind, int id);
// Every amount of a position that holds a colorant times its start-amount factor: the
// counted positions of each group, or all 6 + 3 + 3 + 3.
void ApplyStartFactors(WorkingFormula& f, bool counted_only);

// Evaluates `row`'s formula for a thread of `kind`: own and linked substrate, the spectral
// shape term of final or database candidates, the appearance and flop-control terms.
void EvaluateCandidate(const FormulationJob& job, bool database_row, CandidateRow& row);

// The d-term of the spectral shape: F x sum of w[g] d[g] over the first five geometries
// (0 for a geometry the job does not have), d[g] the root of the summed squared
// differences of T^p and P^p over the bands.
double SpectralShapeTerm(const core::AngleSpectra& target, const core::AngleSpectra& predicted, int geometries,
                         int bands, double p, const double w[5], double factor);
// The joint form: 2 x the sum over geometries of the summed squared differences of T^0.4
// and P^0.4 over the evaluation bands, divided by their count.
double JointSpectralShapeTerm(const core::AngleSpectra& target, const core::AngleSpectra& predicted, int geometries,
                              int evaluation_bands);

// Which positions of a row's formula are written: the counted entries of each group, all
// 6 + 3 + 3 + 3, the solid form (counted absorption and flop control 0), or the 15 slots.
enum class RowFormula { Counted, All, Solid, Slots };

// Writes `row` into OutputTable row r: spectra of `geometries` x `bands`, differences, the
// linked tables when `linked`, image bands, texture, flop factor, score and formula.
void WriteCandidateRow(const CandidateRow& row, int r, int geometries, int bands, bool linked, RowFormula form);

// Orders rows 0..n-1 by `scores` with the exchange sort; every field of a row moves with it,
// and its linked tables when `move_linked`.
void RankCandidateRows(int n, std::vector<double>& scores, bool move_linked = true);

// The multi-layer thread's final re-optimisation of one entry: 20 iterations, or with hiding
// the level loop (the base layer brought to 0.3, 0.5, ... 2.1 times the hiding total while that
// stays at most 100, optimised at each level from the one before); `levels` receives the
// formula after each level, in order, which the progress display shows.
void ReoptimizeMultiLayerFinal(const FormulationJob& job, const FinalInput& input, core::SlotFormula& s,
                               std::vector<core::SlotFormula>& levels);

// The preparation of a final entry's formula before its optimisation (joint, solid and
// candy threads; the three-coat thread uses its entries as they are).
void PrepareFinalFormula(const FormulationJob& job, const FinalInput& input, WorkingFormula& f);

// A database step's formula as a grouped thread of job.kind takes it into `f` (the
// three-coat thread copies its top layer into `f` in place and leaves absorption 0..3).
void FillDatabaseFormula(const FormulationJob& job, const database::DBStepRecord& step, WorkingFormula& f);
// The same for the slot threads: the two-coat and slot-view copies of the multi-layer
// thread (an empty formula for any other code) and the three-coat conversion of the variant.
void FillDatabaseSlots(const FormulationJob& job, const database::DBStepRecord& step, const database::DBSlotView& view,
                       core::SlotFormula& s);
// A grouped database formula brought to the job's total (when its sum is not 0) and
// multiplied by the start-amount factors where the thread uses them.
void PrepareDatabaseFormula(const FormulationJob& job, WorkingFormula& f);

// The hits by ascending score with the exchange sort when there are more than ten (the
// solid thread's order), every column of a hit moving with it.
void OrderSolidHits();

// Whether a database step of `coat_code` is skipped by a thread of `kind` for a job of
// `coat_type`.
bool ExcludedCoatCode(ThreadKind kind, int coat_type, int coat_code);

// The final stage, the database stage, the ranking and the end of the thread: CalcStatus 0
// as its last store. False on a stop: nothing is ranked and the caller ends with EndStopped().
bool RunCandidateOutput(FormulationJob& job, const FinalInput& input);

// The stage values of the final and the database stage of a thread.
int FinalStageValue(ThreadKind kind);
int DatabaseStageValue(ThreadKind kind);

}  // namespace calc
