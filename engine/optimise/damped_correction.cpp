/*
 * Corrects a measured batch by coordinate search over quantities, then writes the formula back as
 * percents of the new total. Run turns the caller's percents into quantities, sets a floor and a
 * cap for each colorant, takes a start from the subset search and improves it colorant by colorant
 * through Evaluate. The current quantities, their total and the best score move together whenever
 * a trial is accepted. In mode 0 part of the additions is taken back at the end. The caller's
 * amounts and total are written only after the last refusal check.
 */
#include "engine/optimise/damped_correction.h"

#include <algorithm>
#include <cmath>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/correction_switches.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/correction_support.h"
#include "engine/optimise/subset_search.h"
#include "engine/recipe/job_fields.h"

namespace engine {

namespace {

constexpr int kSteps = 10;
// Additions come first, largest first; the three removals can only undo additions, since each
// trial is held at or above the starting quantity.
constexpr double kStepFactors[kSteps] = {1.0, 0.75, 0.5, 0.3, 0.1, 0.05, 0.02, -0.02, -0.05, -0.1};
constexpr double kCapDivisor[kClassCount] = {1.5, 1.08, 1.08, 1.25};
// Percent of the batch that a cap allows at least, by class, so that a colorant with a tiny or
// zero amount can still grow.
constexpr double kCapFloorPercent[kClassCount] = {0.1, 0.5, 0.5, 1.0};
constexpr double kDamping[5] = {0.2, 0.08, 0.04, 0.02, 0.01};
constexpr double kGoodEnough = 0.2;
constexpr int kPassesBeforeStall = 10;  // passes 0..10 always run
constexpr int kSubsetIterations = 1000;
constexpr int kClassSlot0[kClassCount] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

// Made for one Run. The formula arguments point into the caller's arrays, so writing through f_ at
// the end of Run is what delivers the result.
class DampedCorrection {
 public:
  DampedCorrection(int job, const FormulaArgs& f, int mode) : job_(job), f_(f), mode_(mode) {
    target_ = PrepareSearchTarget(job);
    target_.linked = -1;  // this search aims at the job's own target only
    // The shade offsets are those of the current work, the batch in hand, whichever job's
    // target is aimed at; the work table is already the live copy of the target files, so
    // nothing is read from them here (a failed read would prompt from inside a search).
    target_.shifted = false;
    TargetLabOfWork(target_.job, target_.geometries, target_.lab, &target_.shifted, core::CurrentWork);
    weights_.colour = weights_.appearance = weights_.image = weights_.texture = weights_.multiplier = 1.0;
  }

  int Run(double ratio, int iteration_limit, double* total);

 private:
  // The objective of quantities q (stored form) as percents of `over`; with `appearance`
  // the image and texture terms that TextureKind asks for are added.
  double Evaluate(const double* q, double over, bool appearance);
  // Latches the request: once a stop has been seen, every loop level unwinds without asking again.
  bool Stopped() {
    if (!stopped_ && core::SearchStopRequested()) stopped_ = true;
    return stopped_;
  }

  int job_;
  FormulaArgs f_;
  int mode_;
  SearchTarget target_;
  AppearanceWeights weights_;
  double amounts_[core::kGroupedSlots] = {};  // the formula the predictions see
  bool stopped_ = false;
};

double DampedCorrection::Evaluate(const double* q, double over, bool appearance) {
  // Only the counted entries are refreshed; the others keep what Run loaded before the first call.
  // A quantity of 40 over 500 is predicted as 8 percent.
  for (int cls = 0; cls < kClassCount; ++cls)
    for (int p = 0; p < f_.Count(cls); ++p) amounts_[kClassSlot0[cls] + p] = q[kClassSlot0[cls] + p] / over * 100.0;
  const GroupedPredictor formula({{f_.ids[0], &amounts_[0], 6},
                                  {f_.ids[1], &amounts_[kClassSlot0[1]], 3},
                                  {f_.ids[2], &amounts_[kClassSlot0[2]], 3},
                                  {f_.ids[3], &amounts_[kClassSlot0[3]], 3}});
  AmountScore s;
  ScoreFormula(formula, target_, weights_, appearance ? kScoreAll : kScoreColour, &s);
  double e = s.colour;
  if (mode_ == 0 && target_.geometries > 0) {
    core::ColourTriple predicted[10] = {}, aim[10] = {};
    for (int g = 0; g < target_.geometries; ++g) {
      predicted[g] = core::SpectrumToLab(s.prediction[g]);
      aim[g] = {target_.lab[g][0], target_.lab[g][1], target_.lab[g][2]};
    }
    const double flop = core::FlopIndex(predicted, 0) - core::FlopIndex(aim, 0);
    // Penalises a prediction with less flop than the aim: an index 1.5 too low multiplies the
    // colour term by 4, while an excess costs nothing.
    if (flop <= 0.0) e *= 1.0 + 2.0 * std::fabs(flop);
    const double lightness = predicted[0][0] - aim[0][0];
    // The same one-sided rule for lightness at the first geometry: 2 units too dark multiplies by
    // 2.1, on top of any flop penalty.
    if (lightness <= 0.0) e *= 1.0 + 0.55 * std::fabs(lightness);
  }
  // Adds just the part of the score beyond colour, so the penalties above do not scale the image
  // and texture terms.
  if (appearance) e += s.score - s.colour;
  // Keeps NaN and infinity out of the comparisons that accept a trial.
  return std::isfinite(e) ? e : kUnusableScore;
}

int DampedCorrection::Run(double ratio, int iteration_limit, double* total) {
  // The batch corrected is the measured trial before the current step, as in every other
  // correction; while the first batch is still being prepared nothing has been measured yet.
  core::HistoryRecord* trial = CorrectedTrial();
  if (trial == nullptr) return kCorrectionRefused;
  core::WorkRecord& current_work = CurrentJob();
  const core::WorkRecord& job = core::WorkTable[job_];
  const double b = WeightBeforeAdding(*trial);
  const double m = BatchSize(current_work);
  if (!(b > 0.0) || !(m > 0.0) || b >= m) return kCorrectionRefused;

  // Three records are mixed here: the class switches come from the current work, the fixed slots
  // from the job, and the reference formula from the first history entry.
  const std::int16_t* switches = core::BaseSwitch(current_work);
  const std::int32_t* locked = core::FixFlags(job);
  const core::GroupedFormula& first = core::HistoryTable[0].Formula;

  double start[core::kGroupedSlots] = {}, current[core::kGroupedSlots] = {}, trial_q[core::kGroupedSlots] = {};
  double cap[core::kGroupedSlots] = {};
  int order[kClassCount][6] = {};
  double p0 = 0.0, s0 = 0.0, fixed_sum = 0.0;
  for (int cls = 0; cls < kClassCount; ++cls) {
    const int n = f_.Count(cls);
    double sorted[6];
    for (int p = 0; p < n; ++p) {
      const int slot = kClassSlot0[cls] + p;
      // Percent to quantity: 12 percent of a batch of 500 is 60. From here on the search works in
      // quantities.
      start[slot] = current[slot] = f_.amounts[cls][p] * b / 100.0;
      p0 += start[slot];
      s0 += first.Amounts[slot];
      if (switches[cls] == 0) fixed_sum += start[slot];
      sorted[p] = f_.amounts[cls][p];
      order[cls][p] = p;
    }
    for (int i = 0; i + 1 < n; ++i)
      for (int k = i + 1; k < n; ++k)
        if (sorted[k] < sorted[i]) std::swap(sorted[i], sorted[k]), std::swap(order[cls][i], order[cls][k]);
  }
  for (int slot = 0; slot < core::kGroupedSlots; ++slot) amounts_[slot] = 0.0;
  // Reads every slot of each class, beyond the count too, so the caller's arrays must have their
  // full length even when a count is smaller.
  for (int cls = 0; cls < kClassCount; ++cls)
    for (int p = 0; p < kClassSlots[cls]; ++p) amounts_[kClassSlot0[cls] + p] = f_.amounts[cls][p];
  // The part of the batch that is not a listed colorant. Trials carry it along unchanged when they
  // form their total.
  const double rest = b - p0;
  for (int cls = 0; cls < kClassCount; ++cls) {
    for (int p = 0; p < f_.Count(cls); ++p) {
      const int slot = kClassSlot0[cls] + p;
      double c = UpperLimitByShare(f_.amounts[cls][p], s0, kCapDivisor[cls], b);
      // The power rule gives 0 for a colorant at 0 percent, and this floor then decides: with a
      // batch of 500 a flop-control colorant may reach 5, or 6.25 in mode 1.
      c = std::max(c, kCapFloorPercent[cls] * b / 100.0);
      if (mode_ == 1) c *= 1.25;
      cap[slot] = c;
    }
  }
  // The largest fraction of the total the colorants may take: a first formula summing to 80
  // percent with an allowance of 10 gives 0.88.
  const double largest_share = (1.0 + core::AdditionAllowance[core::CurrentWork] / 100.0) * s0 / 100.0;
  double steps[kSteps];
  // Steps scale with the colorant quantity in the batch: for 60 they run from 0.3 down to 0.006,
  // then removals to -0.03.
  for (int k = 0; k < kSteps; ++k) steps[k] = kStepFactors[k] * p0 / 200.0;

  // The start: the subset search's additions, never below the batch as mixed.
  {
    std::int32_t ids[kClassCount][6] = {};
    // A copy, because the subset search returns its quantities in the same arrays and the caller's
    // amounts must survive a later refusal.
    double q[kClassCount][6] = {};
    for (int cls = 0; cls < kClassCount; ++cls)
      for (int p = 0; p < kClassSlots[cls]; ++p) {
        ids[cls][p] = f_.ids[cls][p];
        q[cls][p] = p < f_.Count(cls) ? start[kClassSlot0[cls] + p] : 0.0;
      }
    OptimizeFormulaSubset(job_, ratio, ids[0], q[0], f_.Count(0), ids[1], q[1], f_.Count(1), ids[2], q[2], f_.Count(2),
                          ids[3], q[3], f_.Count(3), kSubsetIterations);
    for (int cls = 0; cls < kClassCount; ++cls)
      for (int p = 0; p < f_.Count(cls); ++p) {
        const int slot = kClassSlot0[cls] + p;
        current[slot] = std::max(q[cls][p], start[slot]);
      }
  }
  double t = b;
  for (int slot = 0; slot < core::kGroupedSlots; ++slot) t += current[slot] - start[slot];
  // The start is scored over the batch as mixed, so its percentages may add up past 100.
  double best = Evaluate(current, b, false);

  double previous = 0.0;
  // A negative limit sets no limit: the passes run until the objective stops improving.
  for (int iteration = 0; iteration != iteration_limit && best >= kGoodEnough && !Stopped();) {
    for (int cls = 0; cls < kClassCount && !Stopped(); ++cls) {
      const int n = f_.Count(cls);
      for (int r = 0; r < n && !Stopped(); ++r) {
        int moved = 0;
        while (moved < n && order[cls][moved] != r) ++moved;
        const int moved_slot = kClassSlot0[cls] + moved;
        for (int k = 0; k < kSteps && !Stopped(); ++k) {
          // Repeats the same step from the newly accepted quantities for as long as it helps, then
          // goes on to the next step size.
          for (;;) {
            double s = 0.0;
            for (int c2 = 0; c2 < kClassCount; ++c2)
              for (int p = 0; p < f_.Count(c2); ++p) {
                const int slot = kClassSlot0[c2] + p;
                double x = current[slot];
                if (slot == moved_slot && switches[cls] == 1) x += steps[k];
                // Placed after the step so that a fixed slot discards it and stays at its starting
                // quantity.
                if (locked[slot] == 1) x = start[slot];
                x = std::min(std::max(x, start[slot]), cap[slot]);
                trial_q[slot] = x;
                s += x;
              }
            const double d = s / (s + rest);
            double trial_total = d > largest_share ? b * d / largest_share : s + rest;
            if (trial_total > m) {
              // Only classes that may change absorb the excess: with a batch size of 1000, 200 in
              // switched-off classes and a trial total of 1200, the factor is 800 / 1000 = 0.8.
              const double f = (m - fixed_sum) / (trial_total - fixed_sum);
              for (int c2 = 0; c2 < kClassCount; ++c2)
                if (switches[c2] == 1)
                  for (int p = 0; p < f_.Count(c2); ++p) trial_q[kClassSlot0[c2] + p] *= f;
              trial_total = m;
            }
            const double e = Evaluate(trial_q, trial_total, true);
            // The strict comparison ends the repetition when a step changes nothing, as at a cap
            // or floor, where the score would merely repeat.
            if (!(e < best)) break;
            std::copy(std::begin(trial_q), std::end(trial_q), current);
            t = trial_total;
            best = e;
            if (Stopped()) break;
          }
        }
      }
    }
    // Exact equality is enough here, because best changes only when a trial is accepted; a pass
    // without one leaves the same value.
    if (best == previous && iteration > kPassesBeforeStall) break;
    previous = best;
    ++iteration;
  }

  if (mode_ == 0) {
    const double share = DampingFraction(kDamping, CorrectedTrialIndex(), job.DumperSetting);
    for (int slot = 0; slot < core::kGroupedSlots; ++slot) {
      const double added = current[slot] - start[slot];
      // The total falls by what is held back: with a share of 0.08, an addition of 10 to a start
      // of 50 ends at 59.2 and the total drops by 0.8.
      t -= added * share;
      current[slot] = start[slot] + added * (1.0 - share);
    }
  }
  // Stands before the first write to the caller's data, so a refusal leaves the formula and total
  // as they were.
  if (!(t > 0.0)) return kCorrectionRefused;
  for (int cls = 0; cls < kClassCount; ++cls)
    for (int p = 0; p < f_.Count(cls); ++p) f_.amounts[cls][p] = current[kClassSlot0[cls] + p] / t * 100.0;
  *total = t;
  return 0;
}

}  // namespace

int DampedCorrectionSearch(int job, double ratio, const std::int32_t* absorption_ids, double* absorption_amounts,
                           int absorption_count, const std::int32_t* metallic_ids, double* metallic_amounts,
                           int metallic_count, const std::int32_t* pearl_ids, double* pearl_amounts, int pearl_count,
                           const std::int32_t* flop_ids, double* flop_amounts, int flop_count, int iteration_limit,
                           int mode, double* total) {
  const PredictionReuseScope reuse;  // what the search predicts again, kept
  // Has to precede the constructor, which already uses job to prepare the target.
  if (job < 0 || job >= core::kWorkCount) return kCorrectionRefused;
  const FormulaArgs f =
      MakeFormulaArgs(absorption_ids, absorption_amounts, absorption_count, metallic_ids, metallic_amounts,
                      metallic_count, pearl_ids, pearl_amounts, pearl_count, flop_ids, flop_amounts, flop_count);
  DampedCorrection search(job, f, mode);
  return search.Run(ratio, iteration_limit, total);
}

}  // namespace engine
