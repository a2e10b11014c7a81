/*
 * Supplies the arithmetic and the scoring that correction searches build on. The free functions
 * work from their arguments and the shared core tables, while CorrectionScorer keeps a prepared
 * target, its weights and the last score. Score has to run before PublishLast, which may publish
 * that stored result.
 */
#include "engine/optimise/correction_support.h"

#include <algorithm>
#include <cmath>

#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"

namespace engine {

void CorrectionStepTable(double pigment, double steps[kCorrectionSteps]) {
  for (int s = 0; s < kCorrectionSteps; ++s) steps[s] = kCorrectionStepMultipliers[s] * pigment / 200.0;
}

// With percent 10, share 80, exponent 1.5 and batch 500, the ratio 0.125 becomes 0.25, so the
// limit is 20 percent, or 100 units against the 50 now present. At percent equal to share the
// limit is the share itself.
double UpperLimitByShare(double percent, double share, double exponent, double batch) {
  if (!(percent > 0.0) || !(share > 0.0)) return 0.0;
  return share * std::pow(10.0, std::log10(percent / share) / exponent) * batch / 100.0;
}

bool IsTopCoatMaterial(std::int32_t flop_id) {
  return flop_id >= 0 && flop_id < core::kColorantSlots && core::FfLayerRole[flop_id] == 2;
}

void CorrectionVisitOrder(const double* amounts, int n, int* visit) {
  n = std::clamp(n, 0, 15);
  double a[15];
  int order[15];
  for (int p = 0; p < n; ++p) a[p] = amounts[p], order[p] = p;
  // Equal amounts can still change places: 2, 2, 1 ends with order 2, 1, 0.
  for (int p = 0; p + 1 < n; ++p)
    for (int q = p + 1; q < n; ++q)
      if (a[p] > a[q]) std::swap(a[p], a[q]), std::swap(order[p], order[q]);
  for (int p = 0; p < n; ++p) visit[order[p]] = p;
}

int CorrectedTrialIndex() { return core::CurrentHistoryStep; }

core::HistoryRecord* CorrectedTrial() {
  const int t = core::CurrentHistoryStep;
  if (t < 1 || t > core::kHistorySteps) return nullptr;
  return &core::HistoryTable[t - 1];
}

double DampingFraction(const double (&table)[5], int trial_index, int dumper) {
  if (trial_index < 1 || trial_index > 5) return 0.0;
  // A dumper of 0 leaves the fraction as tabled, -50 cancels it and 50 doubles it.
  return table[trial_index - 1] * (dumper + 50) / 50.0;
}

CorrectionScorer::CorrectionScorer(int job, bool with_partner)
    : target_(PrepareSearchTarget(job)), weights_(AppearanceWeightsFor(job)) {
  // The corrections weigh appearance without the trial-index multiplier of the formulation.
  weights_.multiplier = 1.0;
  if (!with_partner && target_.linked >= 0) {
    // The partner's offsets must not mark the job's own aim as shifted either.
    target_.linked = -1;
    target_.shifted = false;
    TargetLabOfWork(target_.job, target_.geometries, target_.lab, &target_.shifted);
  }
}

double CorrectionScorer::Score(const FormulaPredictor& formula) {
  ScoreFormula(formula, target_, weights_, kScoreAll, &last_);
  ++evaluations_;
  return last_.score;
}

void CorrectionScorer::PublishLast(const FormulaPredictor& formula) {
  if (target_.linked < 0) {
    PublishLivePrediction(last_);
    return;
  }
  // The score's last prediction is the partner's; the panel shows the job's own.
  SearchTarget own = target_;
  // Clearing the link on a copy leaves the target used by later scores intact.
  own.linked = -1;
  AmountScore mine;
  ScoreFormula(formula, own, weights_, kScoreColour, &mine);
  PublishLivePrediction(mine);
}

}  // namespace engine
