#pragma once
// What the add-only correction searches share: the trial being corrected and its batch
// words, the score of a corrected formula against the job's aim, the step multipliers, the
// upper-limit power rule and the damping of a result.
//
// A correction works on quantities in the can (the units of the batch words); no member of
// a correction ever ends below its quantity in the batch. The batch words are fields of
// the history table under the names of engine/recipe/job_fields.h: the weight before
// adding is the trial's batch total, the final weight its corrected total (the same pair
// for the base coat), and the job's batch sizes are the largest totals a coat may reach.
// The classes a correction may change in each coat are core::BaseSwitch and TopSwitch.
//
// The aim is the in-memory target the caller prepared, moved by the colour offsets of the
// work's in-memory tolerance record; no search reads a file.

#include <cstdint>

#include "core/data/correction_switches.h"
#include "core/data/work_tables.h"
#include "engine/optimise/amount_search_support.h"

namespace engine {

// The result of a correction that the batch words do not allow; nothing has been written.
inline constexpr int kCorrectionRefused = -1;

// Step multipliers of every correction search: additions first, largest first, then the
// removals, which only take back additions of the same search.
inline constexpr int kCorrectionSteps = 16;
inline constexpr double kCorrectionStepMultipliers[kCorrectionSteps] = {
    2, 1, 0.75, 0.5, 0.3, 0.1, 0.05, 0.02, -0.02, -0.05, -0.1, -0.3, -0.5, -0.75, -1, -2};

// The sixteen step quantities for a pigment quantity: multiplier x pigment / 200.
void CorrectionStepTable(double pigment, double steps[kCorrectionSteps]);

// Power exponents of the upper-limit rule by colorant class (absorption, metallic, pearl,
// flop control).
inline constexpr double kUpperLimitExponent[kClassCount] = {1.5, 1.08, 1.08, 1.25};

// The upper-limit power rule: share^(1/K) of the pigment share, in batch units; a colorant
// with a small share may grow by a larger factor than one with a large share. `percent`
// and `share` are percents of the coat, `batch` its quantity. 0 when either percent is not
// positive (the caller's floors then decide).
double UpperLimitByShare(double percent, double share, double exponent, double batch);

// A top-coat material among the flop-control colorants (its FlopControlType is 2): the
// corrections never step it.
bool IsTopCoatMaterial(std::int32_t flop_id);

// The order in which the layered and slot corrections visit the n colorants of a group:
// the group's amounts are sorted ascending by an exchange sort that carries each entry's
// position along (two entries swap only when the earlier amount is strictly greater);
// visit[m] is the entry at which position m ended up. Amounts 5, 1 and 3 are visited as
// the entries 2, 0 and 1; two colorants smaller amount first. n is at most 15.
void CorrectionVisitOrder(const double* amounts, int n, int* visit);

// The trial being corrected: entry t - 1 of the history table for the current trial index
// t. Null when no trial was measured yet (t below 1) or t lies past the table.
core::HistoryRecord* CorrectedTrial();
int CorrectedTrialIndex();  // t, valid only when CorrectedTrial() is not null

// Damping fractions by trial index (1 to 5; 0 for every other index) times the Dumper
// factor (Dumper + 50) / 50. `table` holds the fractions of t = 1..5.
double DampingFraction(const double (&table)[5], int trial_index, int dumper);

// The score of a corrected formula: the job's colour term (FormulaObjective, or the mean
// colour difference when the aim is shifted) averaged with the dual partner's, plus the
// image and texture terms that TextureKind asks for, as
//   colour x wS + (image x wI + texture x wT) x (1 - wS).
// It keeps the job's own prediction of its last score for the progress panel.
class CorrectionScorer {
 public:
  // Without `with_partner` the job is scored against its own aim alone, whatever its dual
  // condition says.
  explicit CorrectionScorer(int job, bool with_partner = true);

  const SearchTarget& target() const { return target_; }
  bool shifted() const { return target_.shifted; }

  // Scores a formula; counts as one evaluation.
  double Score(const FormulaPredictor& formula);
  // Writes the job's own prediction of the last scored formula into the progress panel
  // (for a dual-condition job the job's, not the partner's).
  void PublishLast(const FormulaPredictor& formula);

  long evaluations() const { return evaluations_; }

 private:
  SearchTarget target_;
  AppearanceWeights weights_;
  AmountScore last_;
  long evaluations_ = 0;
};

}  // namespace engine
