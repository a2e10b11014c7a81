/*
 * Searches for additions to a measured batch by moving one colorant at a time and keeping a move
 * only when the predicted score falls. Percentages become quantities in the can, which are also
 * the lower bounds, and the search runs on those quantities. Each member is first tried alone from
 * the same start, which gives the order for the repeated passes. The current quantities, the
 * binder rest and the best score change together, so they must be accepted or reset together. At
 * the end the quantities may be damped and are turned back into percentages of the new total.
 */
#include "engine/optimise/two_coat_correction.h"

#include <algorithm>

#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "engine/optimise/correction_support.h"
#include "engine/recipe/job_fields.h"

namespace engine {

namespace {

// Least upper limit per class in percent of the batch, so a colorant with amount 0 can still grow:
// in a batch of 500, class 0 gets room up to 2.
constexpr double kFloorPercent[kClassCount] = {0.4, 0.4, 0.4, 1.0};
constexpr double kDamping[5] = {0.2, 0.1, 0.04, 0.02, 0.01};
constexpr double kGoodEnough = 0.2;
constexpr int kClassSlot0[kClassCount] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

struct Member {
  int cls = 0;
  int pos = 0;
  int slot = 0;    // grouped slot 0..14, the index of FixFlags and the trial amounts
  double d = 0.0;  // quantity in the can, the lower bound
  double c = 0.0;  // current quantity
  double e = 0.0;  // upper limit
  double x = 0.0;  // quantity of the trial being built
};

struct RankEntry {
  int member = 0;
  double score = 0.0;
};

class TwoCoatCorrection {
 public:
  TwoCoatCorrection(int job, const FormulaArgs& f, int mode) : job_(job), f_(f), mode_(mode), scorer_(job) {}

  int Run(int iteration_limit, double* total);

 private:
  double ScoreQuantities(bool trial, double total);
  double Step(int m);
  // Latches the request: once seen, it ends every later loop of this object, even if the shared
  // request is cleared meanwhile.
  bool Stopped() {
    if (!stopped_ && core::SearchStopRequested()) stopped_ = true;
    return stopped_;
  }
  // Restores quantities, rest and score, but not the limits or the stop state.
  void Reset() {
    for (int i = 0; i < n_; ++i) members_[i].c = members_[i].d;
    rest_ = rest0_;
    j_ = j0_;
  }

  int job_;
  FormulaArgs f_;
  int mode_;
  CorrectionScorer scorer_;
  Member members_[core::kGroupedSlots];
  int n_ = 0;
  // Run ensures 0 < b0_ < cap_, which the scaling onto the cap divides and multiplies by.
  double b0_ = 0.0, cap_ = 0.0;
  double rest_ = 0.0, rest0_ = 0.0;
  double steps_[kCorrectionSteps] = {};
  std::int16_t class_mode_[5] = {};
  const std::int16_t* base_switch_ = nullptr;
  const std::int32_t* fix_ = nullptr;
  double amounts_[core::kGroupedSlots] = {};  // the formula the predictions see
  double j_ = 0.0, j0_ = 0.0;
  bool stopped_ = false;
};

// Scores the current (trial = false) or trial quantities as percents of `total`.
double TwoCoatCorrection::ScoreQuantities(bool trial, double total) {
  for (int i = 0; i < n_; ++i) amounts_[members_[i].slot] = (trial ? members_[i].x : members_[i].c) / total * 100.0;
  GroupedPredictor p({{f_.ids[0], &amounts_[0], 6},
                      {f_.ids[1], &amounts_[kClassSlot0[1]], 3},
                      {f_.ids[2], &amounts_[kClassSlot0[2]], 3},
                      {f_.ids[3], &amounts_[kClassSlot0[3]], 3}});
  const double score = scorer_.Score(p);
  // j_ still holds the previous best here, so rejected trials are not published; the caller must
  // update j_ only afterwards.
  if (!trial || score < j_) scorer_.PublishLast(p);
  return score;
}

// One member through the step table, each step repeated while it improves the score.
double TwoCoatCorrection::Step(int m) {
  const Member& moved = members_[m];
  double sum_c = 0.0;
  for (int i = 0; i < n_; ++i) sum_c += members_[i].c;
  // The batch's ratio of binder to pigment, which every accepted trial keeps. A batch
  // without pigment has no such ratio: its binder then stays as it is.
  const bool has_ratio = sum_c != 0.0;
  const double rho = has_ratio ? rest_ / sum_c : 0.0;
  for (int s = 0; s < kCorrectionSteps; ++s) {
    for (;;) {
      if (Stopped()) return j_;
      for (int i = 0; i < n_; ++i) {
        Member& mb = members_[i];
        const bool moved_group = mb.cls == moved.cls && base_switch_[mb.cls] == 1;
        // In ratio mode the step is a percentage applied to the whole class, whichever member is
        // moved: step 5 turns 20 into 21. Otherwise it is a quantity added to the one member.
        if (class_mode_[mb.cls] == core::kFixRatio) {
          mb.x = moved_group ? (1.0 + steps_[s] / 100.0) * mb.c : mb.c;
        } else {
          mb.x = mb.c + (moved_group && i == m ? steps_[s] : 0.0);
          if (fix_[mb.slot] == 1) mb.x = mb.d;
        }
        // Nothing can be taken out of the can, so a negative step can at most undo earlier
        // additions.
        mb.x = std::min(std::max(mb.x, mb.d), mb.e);
      }
      auto totals = [&](double& rest, double& t) {
        double sum_x = 0.0;
        for (int i = 0; i < n_; ++i) sum_x += members_[i].x;
        rest = has_ratio ? rho * sum_x : rest_;
        t = sum_x + rest;
      };
      double rest = 0.0, t = 0.0;
      totals(rest, t);
      if (t > cap_) {
        // Shrinks only the additions, with the binder following in proportion. With 500 in the
        // can, a cap of 600 and a trial of 700, f is 0.5 and an addition of 40 becomes 20.
        const double f = (cap_ - b0_) / (t - b0_);
        for (int i = 0; i < n_; ++i) {
          Member& mb = members_[i];
          if (base_switch_[mb.cls] == 1) mb.x = mb.d + (mb.x - mb.d) * f;
        }
        totals(rest, t);
      }
      const double score = ScoreQuantities(true, t);
      // Written as a negation so that a NaN score also ends the repeats.
      if (!(score < j_)) break;
      for (int i = 0; i < n_; ++i) members_[i].c = members_[i].x;
      rest_ = rest;
      j_ = score;
    }
  }
  return j_;
}

int TwoCoatCorrection::Run(int iteration_limit, double* total) {
  core::HistoryRecord* trial = CorrectedTrial();
  if (trial == nullptr) return kCorrectionRefused;
  core::WorkRecord& work = CurrentJob();
  b0_ = WeightBeforeAdding(*trial);
  const double quantity = BatchSize(work);
  // The negated comparisons also refuse NaN, and a full batch leaves no room to add.
  if (!(b0_ > 0.0) || !(quantity > 0.0) || b0_ >= quantity) return kCorrectionRefused;

  // A stored corrected total is the cap of this call; one below the batch (the searches
  // never store one) would push members below their batch quantities, so it is not used.
  const double stored = FinalWeight(*trial);
  cap_ = stored != 0.0 && stored != b0_ && stored > b0_ ? stored : quantity;

  std::copy(std::begin(core::FixControl(work)), std::end(core::FixControl(work)), class_mode_);
  // A nonzero fifth mode overrides those of classes 1 and 2, whose members then take individual
  // steps.
  if (class_mode_[4] != 0) class_mode_[1] = class_mode_[2] = 0;
  base_switch_ = core::BaseSwitch(work);
  fix_ = core::FixFlags(work);

  // The formula as given, entries past the counts included.
  for (int cls = 0; cls < kClassCount; ++cls)
    for (int p = 0; p < kClassSlots[cls]; ++p) amounts_[kClassSlot0[cls] + p] = f_.amounts[cls][p];

  const core::GroupedFormula& first = core::HistoryTable[0].Formula;
  double s_sum = 0.0, first_share = 0.0;
  for (int cls = 0; cls < kClassCount; ++cls) {
    for (int p = 0; p < f_.Count(cls); ++p) {
      // n_ counts up from 0 and is not reset, so an object serves a single Run.
      Member& mb = members_[n_++];
      mb.cls = cls;
      mb.pos = p;
      mb.slot = kClassSlot0[cls] + p;
      mb.d = mb.c = f_.amounts[cls][p] * b0_ / 100.0;
      s_sum += mb.d;
      first_share += first.Amounts[mb.slot];
    }
  }
  // Whatever the members do not account for is treated as binder.
  rest0_ = rest_ = b0_ - s_sum;
  for (int i = 0; i < n_; ++i) {
    Member& mb = members_[i];
    // The limit is the largest of three values. For 10 in a batch of 500 in class 3, the floor
    // gives 5 and the 1.1 factor 11, so the limit is at least 11, or 13.75 in mode 1.
    double e = UpperLimitByShare(f_.amounts[mb.cls][mb.pos], first_share, kUpperLimitExponent[mb.cls], b0_);
    e = std::max(e, kFloorPercent[mb.cls] * b0_ / 100.0);
    e = std::max(e, 1.1 * mb.c);
    if (mode_ == 1) e *= 1.25;
    mb.e = e;
  }
  CorrectionStepTable(s_sum, steps_);

  // Must precede the ranking, because Reset returns to this score and Step compares against it.
  j0_ = j_ = ScoreQuantities(false, b0_);

  // Rank the members by the score each reaches alone.
  RankEntry rank[core::kGroupedSlots] = {};
  // A stop leaves the remaining entries at zero, but the passes that would read them are then
  // skipped too.
  for (int i = 0; i < n_ && !Stopped(); ++i) {
    Reset();
    rank[i] = {i, Step(i)};
  }
  for (int i = 0; i + 1 < n_; ++i)
    for (int k = i + 1; k < n_; ++k)
      if (rank[i].score > rank[k].score) std::swap(rank[i], rank[k]);
  Reset();

  double previous = 0.0;
  for (int pass = 0; pass < iteration_limit && !Stopped(); ++pass) {
    // Checked before each pass, so a start already below the threshold adds nothing.
    if (j_ < kGoodEnough) break;
    for (int r = 0; r < n_ && !Stopped(); ++r) {
      const Member& mb = members_[rank[r].member];
      if (mb.cls == 3 && IsTopCoatMaterial(f_.ids[3][mb.pos])) continue;
      if (fix_[mb.slot] == 1) continue;
      j_ = std::min(j_, Step(rank[r].member));
    }
    // j_ changes only when a trial is accepted, so exact equality means the pass improved nothing.
    if (j_ == previous) break;
    previous = j_;
  }

  double before = 0.0, after = 0.0;
  for (int i = 0; i < n_; ++i) before += members_[i].c;
  if (mode_ == 1) {
    const double f = DampingFraction(kDamping, CorrectedTrialIndex(), core::WorkTable[job_].DumperSetting);
    // Damps the addition, not the quantity: with f at 0.2, growth from 40 to 50 becomes growth to
    // 48.
    for (int i = 0; i < n_; ++i) members_[i].c = members_[i].d + (members_[i].c - members_[i].d) * (1.0 - f);
  }
  for (int i = 0; i < n_; ++i) after += members_[i].c;
  double rest = rest_;
  // The binder shrinks with the pigments, which keeps the ratio the search predicted with.
  if (before != 0.0) rest *= after / before;
  const double t = after + rest;
  // Refuses before the first write, so the caller's amounts and total stay untouched.
  if (!(t > 0.0)) return kCorrectionRefused;
  for (int i = 0; i < n_; ++i) f_.amounts[members_[i].cls][members_[i].pos] = members_[i].c / t * 100.0;
  *total = t;
  return 0;
}

}  // namespace

int TwoCoatCorrectionSearch(int job, double /*ratio*/, const std::int32_t* absorption_ids, double* absorption_amounts,
                            int absorption_count, const std::int32_t* metallic_ids, double* metallic_amounts,
                            int metallic_count, const std::int32_t* pearl_ids, double* pearl_amounts, int pearl_count,
                            const std::int32_t* flop_ids, double* flop_amounts, int flop_count, int iteration_limit,
                            int mode, double* total) {
  if (job < 0 || job >= core::kWorkCount) return kCorrectionRefused;
  const FormulaArgs f =
      MakeFormulaArgs(absorption_ids, absorption_amounts, absorption_count, metallic_ids, metallic_amounts,
                      metallic_count, pearl_ids, pearl_amounts, pearl_count, flop_ids, flop_amounts, flop_count);
  TwoCoatCorrection search(job, f, mode);
  return search.Run(iteration_limit, total);
}

}  // namespace engine
