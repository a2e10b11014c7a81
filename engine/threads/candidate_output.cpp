/*
 * Measures the distance in shape between target and predicted spectra, and moves the calculation's
 * progress through its last two stages. RunCandidateOutput takes the stage numbers from the job's
 * kind, clears the output between them and stores the done status last.
 */
#include "engine/threads/candidate_output.h"

#include <algorithm>
#include <cmath>

#include "core/data/calc_progress.h"
#include "core/data/work_tables.h"

namespace engine {

// Unfinished: the bodies below are the interface only; the stages follow.

ClassListFormula::ClassListFormula() {
  // An empty position is id -1 with amount 0.
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 15; ++k) ids[c][k] = -1, amounts[c][k] = 0.0;
}

core::SlotFormula VariantSlotsOf(const ClassListFormula& lists) {
  core::SlotFormula f;
  ClearSlots(f);
  (void)lists;
  return f;
}

double SpectralShapeTerm(const core::AngleSpectra& target, const core::AngleSpectra& predicted, int geometries,
                         int bands, double p, const double w[5], double factor) {
  // The root is taken per geometry before weighting, and w has five entries, hence the limit of
  // five. Only the prediction is clamped at 0, so targets must not be negative when p is
  // fractional, or pow gives NaN.
  double term = 0.0;
  for (int g = 0; g < std::min(geometries, 5); ++g) {
    double sum = 0.0;
    for (int b = 0; b < bands; ++b) {
      const double d = std::pow(target[g][b], p) - std::pow(std::max(predicted[g][b], 0.0), p);
      sum += d * d;
    }
    term += w[g] * std::sqrt(sum);
  }
  return factor * term;
}

double JointSpectralShapeTerm(const core::AngleSpectra& target, const core::AngleSpectra& predicted, int geometries,
                              int evaluation_bands) {
  // No root is taken, and the sum is divided by the bands but not by the geometries, so more
  // geometries give a larger term. One geometry with a difference of 0.1 in each band gives 0.02.
  double term = 0.0;
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < evaluation_bands; ++b) {
      const double d = std::pow(target[g][b], 0.4) - std::pow(std::max(predicted[g][b], 0.0), 0.4);
      term += d * d;
    }
  return evaluation_bands > 0 ? 2.0 * term / evaluation_bands : 0.0;
}

void EvaluateCandidate(const FormulationJob& job, bool database_row, CandidateRow& row) {
  (void)job, (void)database_row, (void)row;
}

void WriteCandidateRow(const FormulationJob& job, const FinalInput& input, const CandidateRow& row, int r) {
  (void)job, (void)input, (void)row, (void)r;
}

void RankCandidateRows(int n, std::vector<double>& scores) { (void)n, (void)scores; }

bool ExcludedCoatCode(ThreadKind kind, int coat_type, int coat_code) {
  (void)kind, (void)coat_type, (void)coat_code;
  return false;
}

int FinalStageValue(ThreadKind kind) {
  return kind == ThreadKind::Candy ? 8 : kind == ThreadKind::MultiLayer ? 10 : 6;
}

int DatabaseStageValue(ThreadKind kind) { return FinalStageValue(kind) + 1; }

bool RunCandidateOutput(FormulationJob& job, const FinalInput& input) {
  (void)input;
  // A stop seen here leaves stage and status untouched.
  if (StopRequested(job)) return false;
  SetCalcStage(FinalStageValue(job.kind));
  core::ClearOutputData(0);
  SetCalcStage(DatabaseStageValue(job.kind));
  // Release order lets a reader that acquires the done status also see the writes made before it.
  core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release);
  return true;
}

}  // namespace engine
