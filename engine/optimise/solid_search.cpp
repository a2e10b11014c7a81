/*
 * Finds amounts for a solid formula in two ways, both on absorption and flop-control colorants
 * with the metallic and pearl ones predicted at 0. SolidAmountSearch steps one slot at a time,
 * rebuilds the whole formula under the fix modes, bounds and total, and keeps a trial that lowers
 * the score. SolidAmountNewton fits three absorption amounts to the target's X, Y, Z at one
 * geometry and gives the rest of the total to the first flop slot. Both set up a SolidFormula with
 * total and bounds, then run StartNormalisation and StartAmounts in that order.
 */
#include "engine/optimise/solid_search.h"

#include <algorithm>
#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "core/numeric/matrix_inversion.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/optics_access.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/reference_correction.h"
#include "engine/optimise/amount_search_support.h"

namespace engine {

namespace {

// The two searched groups: absorption (6 slots) and flop control (3 slots).
constexpr int kGroups = 2;
constexpr int kGroupSlots[kGroups] = {6, 3};
constexpr int kCategory[kGroups] = {core::kAbsorption, core::kFlopControl};
constexpr int kFixFlagOffset[kGroups] = {0, core::kFlopSlot0};
// Position of the group in the fix modes and in the class limits; positions 1 and 2 are skipped
// because metallic and pearl are not searched.
constexpr int kModeIndex[kGroups] = {0, 3};

using Amounts = double[kGroups][6];

// What both solid searches share of one call.
struct SolidFormula {
  const std::int32_t* ids[kGroups] = {};
  int counts[kGroups] = {};
  const std::int32_t* met_ids = nullptr;
  const std::int32_t* pearl_ids = nullptr;
  double outside[kGroups][6] = {};  // the caller's amounts beyond the counts
  double zero_effects[2][3] = {};   // metallic and pearl are predicted at 0

  double total = 100.0;  // T
  bool weighted = false;
  double lower[kGroups][6] = {};
  double upper[kGroups][6] = {};

  // The formula a prediction sees.
  struct View {
    double amounts[kGroups][6];
  };
  // The result refers to the arrays in v, so v must live as long as it does, and the next call
  // with the same v overwrites them. Slots beyond the counts show the caller's amounts, so they
  // still take part in the prediction.
  GroupedFormula Groups(const Amounts& a, View& v) const {
    for (int g = 0; g < kGroups; ++g)
      for (int k = 0; k < kGroupSlots[g]; ++k) v.amounts[g][k] = k < counts[g] ? a[g][k] : outside[g][k];
    return {{ids[0], v.amounts[0], 6},
            {met_ids, zero_effects[0], 3},
            {pearl_ids, zero_effects[1], 3},
            {ids[1], v.amounts[1], 3}};
  }
  double Weighted(int g, int k, double amount) const {
    return WeightedAmount(kCategory[g], ids[g][k], amount, weighted);
  }
  double Sum(const Amounts& a, int g) const {
    double s = 0.0;
    for (int k = 0; k < counts[g]; ++k) s += a[g][k];
    return s;
  }
};

int ClampCount(int n, int size) { return std::clamp(n, 0, size); }

bool ValidId(int id) { return id >= 0 && id < core::kColorantSlots; }

// The formula total: the given amounts' sum, else `total`; at most 100, 0 read as 100.
double SolidTotal(const SolidFormula& f, const double* const amounts[kGroups], double total) {
  double sum = 0.0;
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k) sum += amounts[g][k];
  // The given amounts win over the argument: 40 and 20 make a total of 60 even when 100 is passed.
  // All further scaling aims at this value.
  double t = sum != 0.0 ? sum : total;
  if (t > 100.0) t = 100.0;
  if (t == 0.0) t = 100.0;
  return t;
}

// The colorants of a search with `abs_count` absorption colorants, the caller's amounts
// beyond the counts, and the total (weighted when it is 100).
void InitSolidFormula(SolidFormula& f, const std::int32_t* absIds, int abs_count, const std::int32_t* flopIds,
                      int flopCount, const std::int32_t* metIds, const std::int32_t* pearlIds,
                      const double* const amounts[kGroups], double total) {
  f.ids[0] = absIds, f.ids[1] = flopIds;
  f.counts[0] = abs_count, f.counts[1] = ClampCount(flopCount, 3);
  f.met_ids = metIds, f.pearl_ids = pearlIds;
  // Reads all 6 absorption and 3 flop entries whatever the counts, so the caller's arrays must
  // have that size.
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < kGroupSlots[g]; ++k) f.outside[g][k] = amounts[g][k];
  f.total = SolidTotal(f, amounts, total);
  f.weighted = f.total == 100.0;
}

void ScaleGroup(const SolidFormula& f, Amounts& a, int g, double factor) {
  for (int k = 0; k < f.counts[g]; ++k) a[g][k] *= factor;
}

void ApplyClassLimits(const SolidFormula& f, Amounts& a, int g, const core::WorkRecord& job) {
  const double cmax = core::ClassMaximum(job)[kModeIndex[g]];
  const double cmin = core::ClassMinimum(job)[kModeIndex[g]];
  double sum = f.Sum(a, g);
  if (cmax != 0.0 && sum > cmax && sum > 0.0) {
    ScaleGroup(f, a, g, cmax / sum);
    // The sum is taken again so that the minimum is tested against the reduced amounts. A class at
    // 0 is left alone, as no factor could raise it.
    sum = f.Sum(a, g);
  }
  if (cmin != 0.0 && sum < cmin && sum > 0.0) ScaleGroup(f, a, g, cmin / sum);
}

// Step 8 of the preparation: pinning at the bounds, the class limits and the rescale of the
// unpinned amounts to the total.
void StartAmounts(const SolidFormula& f, const Amounts& given, const bool flagged[kGroups][6],
                  const core::WorkRecord& job, Amounts& current) {
  // Pinned slots are left out of the rescale to the total: the flagged ones, whose given amount is
  // not checked against the bounds, and those moved to a bound.
  bool pinned[kGroups][6] = {};
  for (int g = 0; g < kGroups; ++g) {
    for (int k = 0; k < f.counts[g]; ++k) {
      double v = given[g][k];
      if (flagged[g][k]) {
        pinned[g][k] = true;
      } else if (f.upper[g][k] != 0.0 && v > f.upper[g][k]) {
        v = f.upper[g][k], pinned[g][k] = true;
      } else if (f.lower[g][k] != 0.0 && v < f.lower[g][k]) {
        v = f.lower[g][k], pinned[g][k] = true;
      }
      current[g][k] = v;
    }
    const double sum = f.Sum(current, g);
    const double cmax = core::ClassMaximum(job)[kModeIndex[g]];
    const double cmin = core::ClassMinimum(job)[kModeIndex[g]];
    if (cmax != 0.0 && sum > cmax && sum > 0.0)
      ScaleGroup(f, current, g, cmax / sum);
    else if (cmin != 0.0 && sum < cmin && sum > 0.0)
      ScaleGroup(f, current, g, cmin / sum);
  }
  double p = 0.0, a = 0.0;
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k) {
      a += current[g][k];
      if (pinned[g][k]) p += current[g][k];
    }
  // With a total of 100, a sum of 90 and 30 of it pinned, the others are multiplied by 70/60 and
  // go from 60 to 70. If all is pinned there is nothing to scale and the divisor would be 0.
  if (a != 0.0 && a != f.total && a - p != 0.0) {
    for (int g = 0; g < kGroups; ++g)
      for (int k = 0; k < f.counts[g]; ++k)
        if (!pinned[g][k]) current[g][k] *= (f.total - p) / (a - p);
  }
}

// Step 7 of the preparation, in `amounts`.
void StartNormalisation(const SolidFormula& f, Amounts& amounts, const bool flagged[kGroups][6]) {
  double fixed = 0.0, lower = 0.0, w = 0.0;
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k) {
      if (flagged[g][k]) fixed += amounts[g][k];
      lower += f.lower[g][k];
      w += f.Weighted(g, k, amounts[g][k]);
    }
  // The flagged amounts and all lower bounds are set aside and the factor comes from the
  // remainder: total 100, weighted sum 60 and 10 held give 90/50. Only unflagged slots with a
  // lower bound take it.
  const double held = fixed + lower;
  if (w == f.total || w == 0.0 || w - held == 0.0) return;
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k)
      if (!flagged[g][k] && f.lower[g][k] != 0.0) amounts[g][k] *= (f.total - held) / (w - held);
}

void Copy(const Amounts& from, Amounts& to) {
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < 6; ++k) to[g][k] = from[g][k];
}

}  // namespace

void SolidAmountSearch(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                       const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                       double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                       int flopCount, int iterationLimit, int enforceLower) {
  static_cast<void>(metAmounts), static_cast<void>(metCount);
  static_cast<void>(pearlAmounts), static_cast<void>(pearlCount);
  const int w = std::clamp(job, 0, core::kWorkCount - 1);
  core::WorkRecord& work = core::WorkTable[w];
  double* const amounts[kGroups] = {absAmounts, flopAmounts};

  SolidFormula f;
  InitSolidFormula(f, absIds, ClampCount(absCount, 6), flopIds, flopCount, metIds, pearlIds, amounts, total);
  const double t = f.total;

  // 1. to 3. The target as the caller prepared it, with the linked work's.
  const SearchTarget target = PrepareSearchTarget(w);
  const bool linked = target.linked >= 0;
  const AppearanceWeights colour_only;

  // 4. Fix settings.
  int modes[kGroups] = {core::FixControl(work)[0], core::FixControl(work)[3]};
  bool flagged[kGroups][6] = {};
  for (int g = 0; g < kGroups; ++g) {
    bool any = false;
    for (int k = 0; k < f.counts[g]; ++k) {
      flagged[g][k] = core::FixFlags(work)[kFixFlagOffset[g] + k] != 0;
      any = any || flagged[g][k];
    }
    // Flags without a mode hold those slots by value; a mode without flags takes in the whole
    // group. From here on a non-zero mode comes with at least one flag, provided the group has a
    // slot.
    if (modes[g] == 0 && any) modes[g] = core::kFixValue;
    if (modes[g] != 0 && !any)
      for (int k = 0; k < f.counts[g]; ++k) flagged[g][k] = true;
  }

  // 5. and 6. The current trial's limits (below 1e-8 none) and the bounds.
  const double* trial_lower = nullptr;
  const double* trial_upper = nullptr;
  if (core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps) {
    trial_lower = core::TrialAmountLower(core::HistoryTable[core::CurrentHistoryStep]);
    trial_upper = core::TrialAmountUpper(core::HistoryTable[core::CurrentHistoryStep]);
  }
  // Read, not rewritten: combinations are optimised on several threads at once.
  auto limit = [](const double* limits, int slot) { return limits && limits[slot] >= 1e-8 ? limits[slot] : 0.0; };
  for (int g = 0; g < kGroups; ++g) {
    for (int k = 0; k < f.counts[g]; ++k) {
      const int id = f.ids[g][k];
      const int slot = kFixFlagOffset[g] + k;
      double lower = ValidId(id) ? core::MinimumAmountTable[kCategory[g]][id] : 0.0;
      if (limit(trial_lower, slot) != 0.0) lower = limit(trial_lower, slot);
      // The flop group is bounded by the total alone; for absorption the trial's limit replaces
      // the table's, and neither may pass the total.
      double upper = t;
      if (g == 0) {
        if (ValidId(id) && core::MaximumAmountTable[0][id] != 0.0) upper = core::MaximumAmountTable[0][id];
        if (limit(trial_upper, slot) != 0.0) upper = limit(trial_upper, slot);
        upper = std::min(upper, t);
      }
      f.lower[g][k] = lower;
      f.upper[g][k] = upper;
    }
  }

  // 7. and 8. Start normalisation and current amounts.
  Amounts given = {};
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k) given[g][k] = amounts[g][k];
  // Works on a copy, so the caller's amounts stay as passed until the write-back at the end.
  StartNormalisation(f, given, flagged);
  Amounts current = {};
  StartAmounts(f, given, flagged, work, current);

  // 9. Search-start amounts.
  Amounts start = {};
  double flagged_start[kGroups] = {};
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k) {
      start[g][k] = f.ids[g][k] == -1 ? 0.0 : current[g][k];
      if (flagged[g][k]) flagged_start[g] += start[g][k];
    }

  // 10. First score.
  AmountScore scored;
  SolidFormula::View view;
  ScoreAmounts(f.Groups(current, view), target, colour_only, kScoreColour, &scored);
  PublishLivePrediction(scored);
  double best = scored.score;

  // Writes the complete trial for one step. The order matters: class limits and the total first,
  // then the upper bounds, and the fix modes last, because the scaling before them can also move
  // amounts that have to be held.
  auto build = [&](int visited_group, int visited_slot, double step, Amounts& trial) {
    bool counts_in_total[kGroups] = {true, true};
    for (int g = 0; g < kGroups; ++g) {
      const int n = f.counts[g];
      const int mode = modes[g];
      if (mode == core::kFixRatio) {
        const double sa = flagged_start[g];
        for (int k = 0; k < n; ++k) {
          // Start amounts 10 and 30 with a step of 4 become 11 and 33: the sum grows from 40 to 44
          // and the ratio stays. The step acts here whichever slot is visited.
          double v = flagged[g][k] && sa != 0.0 ? (sa + step) * start[g][k] / sa : step / n;
          if (v < 0.0) v = 0.001;
          trial[g][k] = v;
        }
      } else if (mode == 0 || mode == core::kFixVolume || mode == core::kFixValue || mode == 4) {
        for (int k = 0; k < n; ++k) {
          double v = current[g][k];
          if (g == visited_group && k == visited_slot) {
            v += step;
            // A small positive amount can still be raised by the scalings that follow; 0 could
            // not.
            if (v < 0.0) v = 0.001;
          }
          // With a linked work this clamp is skipped, but the upper bounds are still applied after
          // the total.
          if (!linked) {
            if (v > f.upper[g][k]) v = f.upper[g][k];
            if (enforceLower == 1 && v < f.lower[g][k]) v = f.lower[g][k];
          }
          trial[g][k] = v;
        }
      } else {
        for (int k = 0; k < n; ++k) trial[g][k] = current[g][k];
        counts_in_total[g] = false;
      }
      ApplyClassLimits(f, trial, g, work);
    }
    // 3. The total.
    double e = 0.0;
    for (int g = 0; g < kGroups; ++g)
      if (counts_in_total[g])
        for (int k = 0; k < f.counts[g]; ++k) e += f.Weighted(g, k, trial[g][k]);
    // Flagged amounts count in e without being scaled. With weights of 1, t 100, e 125 and 25
    // flagged, the others go from 100 to 80 and the sum is 105; unless a work is linked, the last
    // step takes down such a surplus.
    if (e > 0.0)
      for (int g = 0; g < kGroups; ++g)
        for (int k = 0; k < f.counts[g]; ++k)
          if (!flagged[g][k]) trial[g][k] *= t / e;
    // 4. Upper bounds; the others take up the excess.
    double excess = 0.0, others = 0.0;
    // An amount of 60 at a bound of 50 leaves 10 to the others; if these hold 40 they are
    // multiplied by 50/40.
    bool capped[kGroups][6] = {};
    for (int g = 0; g < kGroups; ++g)
      for (int k = 0; k < f.counts[g]; ++k) {
        if (trial[g][k] > f.upper[g][k]) {
          excess += trial[g][k] - f.upper[g][k];
          trial[g][k] = f.upper[g][k];
          capped[g][k] = true;
        } else {
          others += trial[g][k];
        }
      }
    if (excess > 0.0 && others > 0.0)
      for (int g = 0; g < kGroups; ++g)
        for (int k = 0; k < f.counts[g]; ++k)
          if (!capped[g][k]) trial[g][k] *= (others + excess) / others;
    // 5. Fix modes.
    double kept = 0.0, free = 0.0;
    auto held = [&](int g, int k) {
      return flagged[g][k] && (modes[g] == core::kFixVolume || modes[g] == core::kFixValue);
    };
    for (int g = 0; g < kGroups; ++g)
      for (int k = 0; k < f.counts[g]; ++k) {
        // Undoes the class limits and the excess scaling, so a Value slot has its start amount in
        // every trial.
        if (flagged[g][k] && modes[g] == core::kFixValue) trial[g][k] = start[g][k];
        if (held(g, k))
          kept += trial[g][k];
        else
          free += trial[g][k];
      }
    // Lowers a sum above the total and leaves one below it: 20 kept and 90 free at t 100 give a
    // factor of 80/90.
    if (!linked && free + kept > t && free > 0.0)
      for (int g = 0; g < kGroups; ++g)
        for (int k = 0; k < f.counts[g]; ++k)
          if (!held(g, k)) trial[g][k] *= (t - kept) / free;
  };

  // 11. to 14. Sweeps; trials clamped to a bound come back.
  double previous = 0.0;
  Amounts trial = {};
  RecentScores recent;
  bool stopped = false;
  for (int sweep = 0; sweep < iterationLimit && best >= kStopScore && !stopped; ++sweep) {
    int trials = 0;
    // The last visit, with v equal to the absorption count, is for the first flop slot; further
    // flop slots get no visit of their own.
    for (int v = 0; v <= f.counts[0] && !stopped; ++v) {
      const int g = v < f.counts[0] ? 0 : 1;
      const int k = v < f.counts[0] ? v : 0;
      if (g == 1 && f.counts[1] > 0) {
        const int id = f.ids[1][0];
        if (ValidId(id) && core::FfLayerRole[id] == 2) continue;
      }
      if (k < f.counts[g] && flagged[g][k] && modes[g] == core::kFixValue) continue;
      for (const double step : kStepSizes) {
        // The same step is repeated from the new amounts as long as it lowers the score.
        for (;;) {
          if (core::SearchStopRequested()) {
            stopped = true;
            break;
          }
          // Entries beyond the counts are not set by build, so they come from current and stay
          // equal from trial to trial, as the lookup of the whole array below needs.
          Copy(current, trial);
          build(g, k, step, trial);
          const AmountScore* trial_score = &recent.FindOrMake(
              &trial[0][0], kGroups * 6, kScoreColour, scored,
              [&](AmountScore* out) { ScoreAmounts(f.Groups(trial, view), target, colour_only, kScoreColour, out); });
          ++trials;
          // A tie or a NaN score ends the run of this step as well, without the trial being taken.
          if (!(best > trial_score->score)) break;
          if (best - trial_score->score < 0.0001 && trials > 500) break;
          Copy(trial, current);
          best = trial_score->score;
          PublishLivePrediction(*trial_score);
        }
        if (stopped) break;
      }
    }
    // Equal scores mean that no step was accepted in this sweep, and another sweep would repeat
    // the same trials.
    if (best == previous) break;
    previous = best;
  }

  // 15. Write-back.
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k) amounts[g][k] = current[g][k];
}

// Damped Newton iteration on three absorption amounts. Returns 0 with the candidate of smallest
// colour difference written. Returns -1 with the arrays untouched when geometries or colorants are
// too few, after the start normalisation when no state was predicted, and with the result written
// when the fit needed damping and stayed above 5.
int SolidAmountNewton(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                      const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                      double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                      int flopCount, int iterationLimit, int enforceLower) {
  static_cast<void>(metAmounts), static_cast<void>(metCount), static_cast<void>(pearlAmounts);
  static_cast<void>(pearlCount), static_cast<void>(iterationLimit), static_cast<void>(enforceLower);
  const int geometries = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
  // Without a fourth geometry there is no geometry to fit at; the solid search serves.
  if (geometries < 4 || absCount < 3) return -1;
  // The fit looks at one row: the third with five geometries, the fourth otherwise, which the test
  // above guarantees to exist.
  const int s = geometries == 5 ? 2 : 3;
  const int w = std::clamp(job, 0, core::kWorkCount - 1);
  core::WorkRecord& work = core::WorkTable[w];
  double* const amounts[kGroups] = {absAmounts, flopAmounts};

  SolidFormula f;
  // The count is fixed at 3: absorption slots four to six are not fitted, enter the prediction
  // with the caller's amounts and are not part of the total.
  InitSolidFormula(f, absIds, 3, flopIds, flopCount, metIds, pearlIds, amounts, total);
  const double t = f.total;

  // Target: X, Y, Z and L*a*b* per geometry, no offsets.
  const bool spectral = work.TargetSpectra[0][0] != 0.0;
  core::ColourTriple target_xyz[10] = {}, target_lab[10] = {};
  for (int g = 0; g < geometries; ++g) {
    if (spectral)
      core::SpectrumToXYZ(work.TargetSpectra[g], target_xyz[g], core::kIlluminantCurrent, core::kObserverCurrent);
    else
      target_xyz[g] = {core::WorkTable[w].TargetColourValues[g][0], core::WorkTable[w].TargetColourValues[g][1],
                       core::WorkTable[w].TargetColourValues[g][2]};
    core::XYZToLab(target_xyz[g], target_lab[g], core::kIlluminantCurrent, core::kObserverCurrent);
  }

  // Bounds; the trial limits are not used.
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k) {
      const int id = f.ids[g][k];
      f.lower[g][k] = ValidId(id) ? core::MinimumAmountTable[kCategory[g]][id] : 0.0;
      double upper = t;
      if (g == 0 && ValidId(id) && core::MaximumAmountTable[0][id] != 0.0)
        upper = std::min(core::MaximumAmountTable[0][id], t);
      f.upper[g][k] = upper;
    }

  // Start normalisation in the caller's arrays (no slot counts as fixed), then the current
  // amounts.
  const bool none_flagged[kGroups][6] = {};
  Amounts given = {};
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k) given[g][k] = amounts[g][k];
  StartNormalisation(f, given, none_flagged);
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k) amounts[g][k] = given[g][k];
  Amounts current = {};
  StartAmounts(f, given, none_flagged, work, current);

  double a[3] = {current[0][0], current[0][1], current[0][2]};
  double f0 = current[1][0];
  SolidFormula::View view;
  core::AngleSpectra prediction{};
  double delta_e[10] = {};
  core::ColourTriple xyz_s{};

  auto formula_with = [&](const double x[3], double first_flop) -> GroupedFormula {
    Amounts q;
    Copy(current, q);
    q[0][0] = x[0], q[0][1] = x[1], q[0][2] = x[2];
    q[1][0] = first_flop;
    // Entry 0 of the flop-control group carries the rest even without a flop colorant.
    const GroupedFormula groups = f.Groups(q, view);
    // Groups fills this entry from the caller's amount when the flop count is 0, so it has to be
    // replaced after the call.
    view.amounts[1][0] = first_flop;
    return groups;
  };
  // The sensitivities read geometry s alone: with reuse, and where the prediction is the solid
  // model's without reference correction, only that row is computed.
  const core::WorkRecord* predicted_work = detail::CurrentWorkRecord();
  const bool row_alone = detail::PredictionReuseStamp() != 0 && !ReferenceCorrectionOn() && predicted_work &&
                         core::IsSolid(predicted_work->CoatType) && predicted_work->DualCondition == 0;
  // Predicts the amounts; with `full` also L*a*b*, the differences and LivePrediction.
  auto predict = [&](const double x[3], double first_flop, bool full, core::ColourTriple& xyz_at_s) {
    if (!full && row_alone)
      ComputeSolidReflectanceAtGeometry(formula_with(x, first_flop), prediction, work.SubstrateSpectra, s);
    else
      SimulateFormulaReflectance(formula_with(x, first_flop), prediction, work.SubstrateSpectra);
    NoteSearchPrediction();
    if (!full) {
      // Without full, geometry s alone is valid, the other rows may be left from an earlier
      // prediction, and the returned 0 is not a colour difference.
      core::SpectrumToXYZ(prediction[s], xyz_at_s, core::kIlluminantCurrent, core::kObserverCurrent);
      return 0.0;
    }
    for (int g = 0; g < geometries; ++g) {
      core::ColourTriple xyz{}, lab{};
      core::SpectrumToXYZ(prediction[g], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
      core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
      delta_e[g] = core::DeltaEab(lab, target_lab[g]);
      if (g == s) xyz_at_s = xyz;
    }
    core::WriteLivePrediction(prediction, delta_e, geometries, core::MeasureConditions.BandCount);
    return delta_e[s];
  };

  struct Candidate {
    double d;
    double a[3];
  };
  Candidate history[51];
  int candidates = 0;
  double d_prev = 0.0, a_prev[3] = {a[0], a[1], a[2]};
  bool damped = false;
  for (int k = 0; k < 50; ++k) {
    if (core::SearchStopRequested()) break;
    double d = predict(a, f0, true, xyz_s);
    if (d < 0.01 || (k > 30 && std::fabs(d - d_prev) < 0.0001)) {
      history[candidates++] = {d, {a[0], a[1], a[2]}};
      break;
    }
    if (k > 0 && d > 0.3 && d > d_prev) {
      // A step that made the difference larger is cut to a tenth: from 10 to 14 becomes 10 to
      // 10.4. The shortened state is taken without a further comparison.
      for (int j = 0; j < 3; ++j) a[j] = a_prev[j] + 0.1 * (a[j] - a_prev[j]);
      const double sum = a[0] + a[1] + a[2];
      f0 = t - sum;
      if (f0 < 0.0) {
        for (double& v : a) v *= t / sum;
        f0 = 0.0;
      }
      d = predict(a, f0, true, xyz_s);
      damped = true;
    }
    d_prev = d;
    for (int j = 0; j < 3; ++j) a_prev[j] = a[j];
    history[candidates++] = {d, {a[0], a[1], a[2]}};

    // Three rows in a layout of stride 6: the row is the colorant, the column X, Y or Z.
    double sensitivity[18] = {}, inverse[18] = {};
    for (int j = 0; j < 3; ++j) {
      double x[3] = {a[0], a[1], a[2]};
      // Five percent of the amount, but 0.05 for amounts below 1, so that a colorant near 0 still
      // gets a usable change: 20 is raised by 1, 0.5 by 0.05.
      double delta = x[j] < 1.0 ? 0.05 : x[j] * 0.05;
      x[j] += delta;
      const double sum = x[0] + x[1] + x[2];
      double first_flop = t - sum;
      if (sum > t) {
        for (double& v : x) v *= t / sum;
        // delta shrinks with the amounts: at t 100 and a sum of 125 both are multiplied by 0.8.
        delta *= t / sum;
        first_flop = 0.0;
      }
      core::ColourTriple xyz{};
      predict(x, first_flop, false, xyz);
      for (int o = 0; o < 3; ++o) sensitivity[j * 6 + o] = delta != 0.0 ? (xyz[o] - xyz_s[o]) / delta : 0.0;
    }
    // A singular sensitivity gives no usable update; the best state so far stands.
    if (core::InvertMatrix6(3, sensitivity, inverse) != 0) break;
    const double dx = target_xyz[s][0] - xyz_s[0], dy = target_xyz[s][1] - xyz_s[1], dz = target_xyz[s][2] - xyz_s[2];
    double x[3];
    bool finite = true;
    for (int o = 0; o < 3; ++o) {
      // Half of the full Newton step. The rows of the inverse belong to X, Y, Z and its columns to
      // the colorants, so an amount sums down its own column.
      x[o] = a[o] + 0.5 * (dx * inverse[0 * 6 + o] + dy * inverse[1 * 6 + o] + dz * inverse[2 * 6 + o]);
      // A NaN passes this floor, which is why isfinite is checked as well.
      if (x[o] < 0.001) x[o] = 0.001;
      finite = finite && std::isfinite(x[o]);
    }
    if (!finite) break;
    const double sum = x[0] + x[1] + x[2];
    if (sum >= t) {
      for (double& v : x) v *= t / sum;
      f0 = 0.0;
    } else {
      f0 = t - sum;
    }
    for (int j = 0; j < 3; ++j) a[j] = x[j];
  }

  if (candidates == 0) return -1;
  // The smallest difference wins, not the last state, since a step can also make it worse; of
  // equal ones the earliest is kept.
  int best = 0;
  for (int i = 1; i < candidates; ++i)
    if (history[i].d < history[best].d) best = i;
  for (int j = 0; j < 3; ++j) absAmounts[j] = history[best].a[j];
  // Written even when the flop count is 0, so the array needs at least one entry.
  flopAmounts[0] = std::max(t - (absAmounts[0] + absAmounts[1] + absAmounts[2]), 0.0);
  return damped && history[best].d > 5.0 ? -1 : 0;
}

}  // namespace engine
