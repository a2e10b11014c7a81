#include "engine/optimise/two_coat_search.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/prediction_reuse.h"

namespace engine {

namespace {

constexpr int kSlotOffset[kClassCount] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

using Amounts = double[kClassCount][6];

// The formula a score sees: the trial amounts of the searched slots, the caller's beyond.
struct TrialFormula {
  double amounts[kClassCount][6] = {};
  TrialFormula(const TwoCoatSearchState& s, const Amounts& trial) {
    for (int c = 0; c < kClassCount; ++c)
      for (int k = 0; k < kClassSlots[c]; ++k) amounts[c][k] = k < s.counts[c] ? trial[c][k] : s.outside[c][k];
  }
  GroupedFormula View(const TwoCoatSearchState& s) const {
    return {{s.ids[0], amounts[0], 6}, {s.ids[1], amounts[1], 3}, {s.ids[2], amounts[2], 3}, {s.ids[3], amounts[3], 3}};
  }
};

// The score of these amounts: the kept one, or one made in the entry that keeps it (in spare
// where none is kept). It holds until the next score is taken.
const AmountScore& Score(TwoCoatSearchState& s, const Amounts& amounts, int score_kind, AmountScore& spare) {
  const TrialFormula f(s, amounts);
  const double* key = &f.amounts[0][0];
  constexpr int kKey = kClassCount * 6;
  return s.recent.FindOrMake(key, kKey, score_kind, spare,
                             [&](AmountScore* out) { ScoreAmounts(f.View(s), s.target, s.weights, score_kind, out); });
}

bool EffectClass(int c) { return c == 1 || c == 2; }

double ClassSum(const TwoCoatSearchState& s, const Amounts& t, int c) {
  double sum = 0.0;
  for (int k = 0; k < s.counts[c]; ++k) sum += t[c][k];
  return sum;
}

void ScaleClass(const TwoCoatSearchState& s, Amounts& t, int c, double factor) {
  for (int k = 0; k < s.counts[c]; ++k) t[c][k] *= factor;
}

void ZeroTopCoats(const TwoCoatSearchState& s, Amounts& t, int c) {
  for (int k = 0; k < s.counts[c]; ++k)
    if (s.top_coat[c][k]) t[c][k] = 0.0;
}

// Rule 1: the moved slot takes the step, within its bounds.
void BuildByStep(const TwoCoatSearchState& s, Amounts& t, int c, int move_class, int move_slot, double step) {
  for (int k = 0; k < s.counts[c]; ++k) {
    double v = s.current[c][k];
    if (c == move_class && k == move_slot) {
      v += step;
      if (v < 0.0) v = 0.001;
    }
    if (v > s.upper[c][k]) v = s.upper[c][k];
    if (s.enforce_lower == 1 && v < s.lower[c][k]) v = s.lower[c][k];
    t[c][k] = v;
  }
  ZeroTopCoats(s, t, c);
}

// Rule 2 ("Ratio"): the class's fixed slots keep their saved proportions of keep + step.
void BuildByRatio(const TwoCoatSearchState& s, Amounts& t, int c, double keep, double step) {
  for (int k = 0; k < s.counts[c]; ++k) {
    double v;
    if (keep != 0.0 && s.fixed[c][k])
      v = (keep + step) * s.saved[c][k] / keep;
    else
      v = step / s.counts[c];
    if (v < 0.0) v = 0.001;
    t[c][k] = v;
  }
  ZeroTopCoats(s, t, c);
}

void ApplyClassLimits(const TwoCoatSearchState& s, Amounts& t, int c) {
  double sum = ClassSum(s, t, c);
  if (s.class_maximum[c] != 0.0 && sum > s.class_maximum[c] && sum > 0.0) {
    ScaleClass(s, t, c, s.class_maximum[c] / sum);
    ZeroTopCoats(s, t, c);
    sum = ClassSum(s, t, c);
  }
  if (s.class_minimum[c] != 0.0 && sum < s.class_minimum[c] && sum > 0.0) {
    ScaleClass(s, t, c, s.class_minimum[c] / sum);
    ZeroTopCoats(s, t, c);
  }
}

double LimitFactor(const TwoCoatSearchState& s, const Amounts& t, int c) {
  const double sum = ClassSum(s, t, c);
  if (sum <= 0.0) return 1.0;
  if (s.class_maximum[c] != 0.0 && sum > s.class_maximum[c]) return s.class_maximum[c] / sum;
  if (s.class_minimum[c] != 0.0 && sum < s.class_minimum[c]) return s.class_minimum[c] / sum;
  return 1.0;
}

// Whether a fixed slot of class c is held at its saved amount (3) or counts as kept (2).
bool HeldByValue(const TwoCoatSearchState& s, int c) {
  return s.modes[c] == core::kFixValue || (EffectClass(c) && s.modes[4] == core::kFixValue);
}
bool HeldByVolume(const TwoCoatSearchState& s, int c) {
  return s.modes[c] == core::kFixVolume || (EffectClass(c) && s.modes[4] == core::kFixVolume);
}

void BuildTrial(const TwoCoatSearchState& s, Amounts& t, int move_class, int move_slot, double step,
                double effect_total, double effect_keep) {
  const int effect_mode = s.modes[4];
  for (int c = 0; c < kClassCount; ++c) {
    if (EffectClass(c) && effect_mode != 0) continue;
    if (s.modes[c] == core::kFixRatio)
      BuildByRatio(s, t, c, s.keep[c], step);
    else
      BuildByStep(s, t, c, move_class, move_slot, step);
    ApplyClassLimits(s, t, c);
  }
  if (effect_mode != 0) {
    for (int c = 1; c <= 2; ++c) {
      if (effect_mode == core::kFixRatio)
        BuildByRatio(s, t, c, effect_keep, step);
      else
        BuildByStep(s, t, c, move_class, move_slot, step);
    }
    const double fm = LimitFactor(s, t, 1), fp = LimitFactor(s, t, 2);
    if (fm > fp) {
      ScaleClass(s, t, 1, fm), ScaleClass(s, t, 2, fm);
    } else if (fp > fm) {
      ScaleClass(s, t, 1, fp), ScaleClass(s, t, 2, fp);
    }
  }
  // The weighted total of the built classes; the effect volume rescale below leaves it.
  double w = 0.0;
  for (int c = 0; c < kClassCount; ++c)
    for (int k = 0; k < s.counts[c]; ++k) w += WeightedAmount(c, s.ids[c][k], t[c][k], s.weighted);
  if (effect_mode == core::kFixVolume && effect_total != 0.0) {
    const double sum = ClassSum(s, t, 1) + ClassSum(s, t, 2);
    if (sum > 0.0) ScaleClass(s, t, 1, effect_total / sum), ScaleClass(s, t, 2, effect_total / sum);
  }
  if (w > 0.0) {
    for (int c = 0; c < kClassCount; ++c)
      for (int k = 0; k < s.counts[c]; ++k)
        if (!s.fixed[c][k]) t[c][k] *= s.total / w;
  }
  // Upper bounds again; the slots below them take up what the capped ones gave away.
  double excess = 0.0, free_sum = 0.0;
  bool capped[kClassCount][6] = {};
  for (int c = 0; c < kClassCount; ++c) {
    for (int k = 0; k < s.counts[c]; ++k) {
      if (t[c][k] > s.upper[c][k]) {
        excess += t[c][k] - s.upper[c][k];
        t[c][k] = s.upper[c][k];
        capped[c][k] = true;
      } else {
        free_sum += t[c][k];
      }
    }
  }
  if (excess > 0.0 && free_sum > 0.0) {
    for (int c = 0; c < kClassCount; ++c)
      for (int k = 0; k < s.counts[c]; ++k)
        if (!capped[c][k]) t[c][k] *= (free_sum + excess) / free_sum;
  }
  // Fixed slots.
  double kept = 0.0, rest = 0.0;
  for (int c = 0; c < kClassCount; ++c) {
    for (int k = 0; k < s.counts[c]; ++k) {
      if (s.fixed[c][k] && HeldByValue(s, c)) {
        t[c][k] = s.saved[c][k];
        kept += t[c][k];
      } else if (s.fixed[c][k] && HeldByVolume(s, c)) {
        kept += t[c][k];
      } else {
        rest += t[c][k];
      }
    }
  }
  if (rest + kept > s.total && rest > 0.0) {
    for (int c = 0; c < kClassCount; ++c)
      for (int k = 0; k < s.counts[c]; ++k)
        if (!(s.fixed[c][k] && (HeldByValue(s, c) || HeldByVolume(s, c)))) t[c][k] *= (s.total - kept) / rest;
  }
}

void CopyAmounts(const Amounts& from, Amounts& to) {
  for (int c = 0; c < kClassCount; ++c)
    for (int k = 0; k < 6; ++k) to[c][k] = from[c][k];
}

}  // namespace

double TwoCoatAmountStep(int stage, TwoCoatSearchState& s, int moveClass, int moveSlot, double bestScore,
                         int scoreKind) {
  static_cast<void>(bestScore);  // the entry score replaces it
  AmountScore spare;
  const AmountScore& entry = Score(s, s.current, scoreKind, spare);
  // The two-coat step shows the instrument's bands of every curve.
  const int shown_bands = core::MeasureConditions.InstrumentBandCount;
  PublishLivePrediction(entry, shown_bands);
  double best = entry.score;
  if (stage == 0) return best;

  double effect_total = 0.0;
  for (int c = 1; c <= 2; ++c)
    for (int k = 0; k < s.counts[c]; ++k) effect_total += s.saved[c][k];
  const double effect_keep = s.keep[1] + s.keep[2];
  int evaluations = 0;
  double last = best;
  Amounts trial = {};
  for (const double step : kStepSizes) {
    for (int repeats = 0;;) {
      if (core::SearchStopRequested()) return std::min(last, best);
      CopyAmounts(s.current, trial);
      BuildTrial(s, trial, moveClass, moveSlot, step, effect_total, effect_keep);
      const AmountScore& scored = Score(s, trial, scoreKind, spare);
      ++evaluations;
      last = scored.score;
      if (!(scored.score < best)) break;
      if (best - scored.colour < 0.0001 && evaluations > 500) break;
      CopyAmounts(trial, s.current);
      best = scored.score;
      PublishLivePrediction(scored, shown_bands);
      ++repeats;
      if (scoreKind == kScoreAppearance && repeats > 80) break;
    }
  }
  return std::min(last, best);
}

namespace {

// A ranked move with what its line search from the saved amounts left: a sweep's line search
// of the move from those same amounts makes the same trials to the same scores.
struct Move {
  double score;
  int cls;
  int slot;
  Amounts end;
};

bool SameAmounts(const Amounts& a, const Amounts& b) { return std::memcmp(a, b, sizeof(Amounts)) == 0; }

// A sweep's move whose line search starts where its ranking did, while nothing has moved the
// saved amounts, takes the ranking's end instead of making every trial again (a move the
// ranking put first is the first sweep's first move). Within a reuse scope only, as the kept
// scores are. The step's last write of LivePrediction is the prediction of the amounts it
// ends on, which is written again; the trials in between it wrote at the ranking.
bool RankedStepAgain(TwoCoatSearchState& s, const Move& m) {
  if (detail::PredictionReuseStamp() == 0 || !SameAmounts(s.current, s.saved)) return false;
  CopyAmounts(m.end, s.current);
  if (core::ThreadWritesLivePrediction()) {
    AmountScore spare;
    PublishLivePrediction(Score(s, s.current, kScoreAll, spare), core::MeasureConditions.InstrumentBandCount);
  }
  return true;
}

// Upper bound of a slot before the trial's "Max." and the cap at the total.
double DefaultUpper(int c, int id, double total, int coat_type) {
  if (id < 0 || id >= core::kColorantSlots) return 0.0;
  const double maximum = core::MaximumAmountTable[c][id];
  if (maximum != 0.0) return maximum;
  switch (c) {
    case 0:
      if (core::IsSolid(coat_type)) return total;
      if (core::ClLevelConc[id][2] != 0.0) return 4.0 * core::ClLevelConc[id][2];
      return 4.0 * core::ClLevelConc[id][1];
    case 1:
    case 2:
      return 1.2 * core::EffectTables[c - 1].LevelConc[id][2];
    default: {
      double largest = core::FfStepConc[id][0];
      for (int l = 1; l < 7; ++l) largest = std::max(largest, core::FfStepConc[id][l]);
      return 2.0 * largest;
    }
  }
}

}  // namespace

void TwoCoatAmountSearch(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                         const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                         double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                         int flopCount, int iterationLimit, int enforceLower, RecentScores* kept) {
  const FormulaArgs f = MakeFormulaArgs(absIds, absAmounts, absCount, metIds, metAmounts, metCount, pearlIds,
                                        pearlAmounts, pearlCount, flopIds, flopAmounts, flopCount);

  TwoCoatSearchState s;
  if (kept != nullptr) s.recent = std::move(*kept);
  s.job = std::clamp(job, 0, core::kWorkCount - 1);
  s.enforce_lower = enforceLower;
  for (int c = 0; c < kClassCount; ++c) {
    s.ids[c] = f.ids[c];
    s.counts[c] = f.Count(c);
    for (int k = 0; k < kClassSlots[c]; ++k) s.outside[c][k] = f.amounts[c][k];
  }
  core::WorkRecord& job_record = core::WorkTable[s.job];
  core::WorkRecord& current_work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const int coat_type = current_work.CoatType;

  // A. The target, as the caller prepared it.
  s.target = PrepareSearchTarget(s.job);
  s.weights = AppearanceWeightsFor(s.job);
  for (int c = 0; c < kClassCount; ++c) {
    s.class_maximum[c] = core::ClassMaximum(job_record)[c];
    s.class_minimum[c] = core::ClassMinimum(job_record)[c];
  }

  // B. Fix modes and fixed slots.
  for (int m = 0; m < 5; ++m) s.modes[m] = core::FixControl(current_work)[m];
  if (s.modes[4] != 0) {
    if (s.modes[1] != 0) s.modes[1] = 0;
    if (s.modes[2] != 0) s.modes[2] = 0;
  }
  for (int c = 0; c < kClassCount; ++c) {
    bool any = false;
    for (int k = 0; k < s.counts[c]; ++k) {
      s.fixed[c][k] = core::FixFlags(current_work)[kSlotOffset[c] + k] != 0 ? 1 : 0;
      any = any || s.fixed[c][k];
    }
    if (s.modes[c] == 0 && any) s.modes[c] = core::kFixValue;
    if (s.modes[c] != 0 && !any)
      for (int k = 0; k < s.counts[c]; ++k) s.fixed[c][k] = 1;
  }
  if (s.modes[4] != 0) {
    bool any = false;
    for (int c = 1; c <= 2; ++c)
      for (int k = 0; k < s.counts[c]; ++k) {
        s.fixed[c][k] = core::FixFlags(current_work)[kSlotOffset[c] + k] != 0 ? 1 : 0;
        any = any || s.fixed[c][k];
      }
    if (!any)
      for (int c = 1; c <= 2; ++c)
        for (int k = 0; k < s.counts[c]; ++k) s.fixed[c][k] = 1;
  }
  for (int k = 0; k < s.counts[3]; ++k) {
    const int id = s.ids[3][k];
    s.top_coat[3][k] = id >= 0 && id < core::kColorantSlots && core::FfLayerRole[id] == 2;
  }

  // C. The search total.
  double plain = 0.0;
  for (int c = 0; c < kClassCount; ++c)
    for (int k = 0; k < s.counts[c]; ++k) plain += f.amounts[c][k];
  double t = plain != 0.0 ? plain : total;
  if (t > 100.0) t = 100.0;
  if (t == 0.0) t = 100.0;
  s.total = t;
  s.weighted = t == 100.0;

  // D. The current trial's limits; values below 1e-8 count as none.
  const double* trial_lower = nullptr;
  const double* trial_upper = nullptr;
  if (core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[core::CurrentHistoryStep];
    trial_lower = core::TrialAmountLower(h);
    trial_upper = core::TrialAmountUpper(h);
  }
  // Combinations are optimised on several threads at once, all reading this trial, so the
  // shared limits are not rewritten: a value below 1e-8 is read as none instead.
  auto trial_limit = [](const double* limits, int slot) {
    if (!limits) return 0.0;
    return limits[slot] < 1e-8 ? 0.0 : limits[slot];
  };

  // E. Bounds and the start normalisation.
  Amounts given = {};
  double weighted_sum = 0.0, fixed_sum = 0.0, lower_sum = 0.0;
  for (int c = 0; c < kClassCount; ++c) {
    for (int k = 0; k < s.counts[c]; ++k) {
      const int id = s.ids[c][k];
      const bool valid = id >= 0 && id < core::kColorantSlots;
      const int slot = kSlotOffset[c] + k;
      double lower = valid ? core::MinimumAmountTable[c][id] : 0.0;
      if (trial_limit(trial_lower, slot) != 0.0) lower = trial_limit(trial_lower, slot);
      double upper = DefaultUpper(c, id, t, coat_type);
      const double trial_max = trial_limit(trial_upper, slot);
      if (c == 2) {
        upper = std::min(upper, t);
        if (trial_max != 0.0) upper = trial_max;
      } else {
        if (trial_max != 0.0) upper = trial_max;
        upper = std::min(upper, t);
      }
      if (c == 3 && core::IsSolid(coat_type)) upper = t;
      s.lower[c][k] = lower;
      s.upper[c][k] = upper;
      given[c][k] = f.amounts[c][k];
      weighted_sum += WeightedAmount(c, id, given[c][k], s.weighted);
      if (s.fixed[c][k]) fixed_sum += given[c][k];
      lower_sum += lower;
    }
  }
  const double held = fixed_sum + lower_sum;
  if (weighted_sum != t && weighted_sum != 0.0 && weighted_sum - held != 0.0) {
    for (int c = 0; c < kClassCount; ++c)
      for (int k = 0; k < s.counts[c]; ++k)
        if (!s.fixed[c][k] && s.lower[c][k] != 0.0) given[c][k] *= (t - held) / (weighted_sum - held);
  }

  // F. Start amounts.
  bool pinned[kClassCount][6] = {};
  for (int c = 0; c < kClassCount; ++c) {
    for (int k = 0; k < s.counts[c]; ++k) {
      double v = given[c][k];
      if (s.fixed[c][k]) {
        pinned[c][k] = true;
      } else if (s.upper[c][k] != 0.0 && v > s.upper[c][k]) {
        v = s.upper[c][k], pinned[c][k] = true;
      } else if (s.lower[c][k] != 0.0 && v < s.lower[c][k]) {
        v = s.lower[c][k], pinned[c][k] = true;
      }
      s.current[c][k] = v;
    }
    const double sum = ClassSum(s, s.current, c);
    const double cmax = core::ClassMaximum(current_work)[c], cmin = core::ClassMinimum(current_work)[c];
    if (cmax != 0.0 && sum > cmax && sum > 0.0)
      ScaleClass(s, s.current, c, cmax / sum);
    else if (cmin != 0.0 && sum < cmin && sum > 0.0)
      ScaleClass(s, s.current, c, cmin / sum);
  }
  double grand = 0.0, pinned_sum = 0.0;
  for (int c = 0; c < kClassCount; ++c)
    for (int k = 0; k < s.counts[c]; ++k) {
      grand += s.current[c][k];
      if (pinned[c][k]) pinned_sum += s.current[c][k];
    }
  if (grand != 0.0 && grand != t && grand - pinned_sum != 0.0) {
    for (int c = 0; c < kClassCount; ++c)
      for (int k = 0; k < s.counts[c]; ++k)
        if (!pinned[c][k]) s.current[c][k] *= (t - pinned_sum) / (grand - pinned_sum);
  }

  // G. Saved amounts and keep sums.
  for (int c = 0; c < kClassCount; ++c) {
    for (int k = 0; k < s.counts[c]; ++k) {
      if (s.ids[c][k] == -1) s.current[c][k] = 0.0;
      s.saved[c][k] = s.current[c][k];
      if (s.fixed[c][k]) s.keep[c] += s.saved[c][k];
    }
  }

  // H. Start score.
  const double start = TwoCoatAmountStep(0, s, 0, 0, 0.0, kScoreAll);
  double best = start;

  // I. Moves ranked by what each reaches alone.
  Move moves[15];
  int move_count = 0;
  for (int c = 0; c < kClassCount; ++c) {
    for (int k = 0; k < s.counts[c]; ++k) {
      if (core::SearchStopRequested()) break;
      CopyAmounts(s.saved, s.current);
      Move& m = moves[move_count++];
      m = {TwoCoatAmountStep(1, s, c, k, start, kScoreAll), c, k, {}};
      CopyAmounts(s.current, m.end);
    }
  }
  for (int i = 0; i < move_count; ++i)
    for (int j = i + 1; j < move_count; ++j)
      if (moves[i].score > moves[j].score) std::swap(moves[i], moves[j]);
  CopyAmounts(s.saved, s.current);

  // J. Sweeps.
  double previous = 0.0;
  // A negative limit sets none; the score and a sweep without change still end the search.
  for (int sweep = 0; sweep != iterationLimit; ++sweep) {
    if (best < kStopScore || core::SearchStopRequested()) break;
    for (int i = 0; i < move_count; ++i) {
      const Move& m = moves[i];
      if (m.cls == 3 && s.top_coat[3][m.slot]) continue;
      if (s.fixed[m.cls][m.slot] && s.modes[m.cls] == core::kFixValue) continue;
      if (EffectClass(m.cls) && s.fixed[m.cls][m.slot] && s.modes[4] == core::kFixValue) continue;
      if (core::SearchStopRequested()) break;
      const double r = RankedStepAgain(s, m) ? m.score : TwoCoatAmountStep(1, s, m.cls, m.slot, best, kScoreAll);
      if (r < best) best = r;
    }
    if (best == previous) break;
    previous = best;
  }

  // K. Write-back.
  for (int c = 0; c < kClassCount; ++c)
    for (int k = 0; k < s.counts[c]; ++k) f.amounts[c][k] = s.current[c][k];
  if (kept != nullptr) *kept = std::move(s.recent);
}

}  // namespace engine
