/*
 * Lowers the predicted score of a trial made of two coats by adding material to each coat, trying
 * one change at a time. RunLayered builds a LayeredCorrection from one of two Variant tables; Run
 * turns the percents into weights, steps through the groups, and turns the best weights back into
 * percents. Candidate builds a trial from best_ into cand_ and percents_, Evaluate scores
 * percents_, and Run copies cand_ to best_ when the score falls. Candidate must therefore come
 * before each Evaluate of a step, and j_ must stay the score of best_.
 */
#include "engine/optimise/layered_correction.h"

#include <algorithm>

#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "engine/optimise/correction_support.h"
#include "engine/recipe/job_fields.h"

namespace engine {

namespace {

constexpr int kSlots = core::kGroupedSlots;
constexpr int kBase = 0, kTop = 1;
// Lies past the colorant classes 0 to 3, so it must not index the per-class arrays. The binder
// groups carry Switch::kNone, which keeps Allowed from doing that.
constexpr int kBinder = 4;  // the class of the top binder's group
// Smallest upper limit by class, in percent of the coat's batch, so that a slot with little or no
// amount can still grow. At 0.5 percent and a batch of 200, the limit is at least 1.
constexpr double kFloorPercent[kClassCount] = {0.1, 0.5, 0.5, 1.0};
constexpr double kDamping[5] = {0.2, 0.08, 0.04, 0.02, 0.01};
constexpr double kGoodEnough = 0.1;
// The pass index must exceed this before an unchanged score ends the search.
constexpr int kUnchangedPasses = 50;
constexpr int kClassSlot0[kClassCount] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

enum class Switch { kNone, kBase, kTop };

struct GroupSpec {
  int cls;       // colorant class, or kBinder
  int first;     // first grouped slot of the group's range
  int last;      // last grouped slot
  Switch sw;     // the class switch that allows the group's steps
  bool exclude;  // top-coat materials of the group are not stepped
  bool single;   // the group is its first entry alone
};

// The tables must agree: a group's range stays inside one class and one coat, and holds at most
// four slots, the size of the member arrays in Run.
struct Variant {
  int coat_of_slot[kSlots];
  GroupSpec groups[7];
  bool rescale_base[kClassCount];
  bool rescale_top[kClassCount];
};

// The single group at slot 12 has no switch, so its steps are tried whatever the base switches
// say.
constexpr Variant kThreeCoat = {
    {kBase, kBase, kBase, kBase, kTop, kTop, kTop, kTop, kTop, kTop, kTop, kTop, kBase, kTop, kTop},
    {{0, 0, 3, Switch::kBase, false, false},
     {3, 12, 12, Switch::kNone, false, true},
     {0, 4, 5, Switch::kTop, false, false},
     {1, 6, 8, Switch::kTop, false, false},
     {2, 9, 11, Switch::kTop, false, false},
     {3, 13, 14, Switch::kTop, true, false},
     {kBinder, 0, 0, Switch::kNone, false, true}},
    {true, false, false, true},
    {true, true, true, true}};

// Slot 14 is stepped whatever its material, while top-coat materials in slots 12 and 13 are passed
// over.
constexpr Variant kCandy = {
    {kBase, kBase, kBase, kBase, kTop, kTop, kBase, kBase, kBase, kBase, kBase, kBase, kBase, kBase, kTop},
    {{0, 4, 5, Switch::kTop, false, false},
     {3, 14, 14, Switch::kTop, false, false},
     {kBinder, 0, 0, Switch::kNone, false, true},
     {0, 0, 3, Switch::kBase, false, false},
     {1, 6, 8, Switch::kBase, false, false},
     {2, 9, 11, Switch::kBase, false, false},
     {3, 12, 13, Switch::kBase, true, false}},
    {true, true, true, true},
    {true, false, false, true}};

// The bounds must match kClassSlot0, because IdOf and AmountOf subtract that start to get the
// position inside the class array.
int ClassOfSlot(int slot) { return slot < 6 ? 0 : slot < 9 ? 1 : slot < 12 ? 2 : 3; }

// All values are weights, not percents. The start values stay as Run sets them, the best values
// belong to best_, and the cand values belong to the trial in cand_.
struct Coat {
  double batch = 0.0, cap = 0.0;
  double start_pigment = 0.0;
  double start_binder = 0.0, best_binder = 0.0, cand_binder = 0.0;
  double best_total = 0.0, cand_total = 0.0;
};

// Serves one Run: start_pigment is summed onto its old value and stopped_ is not cleared, so a
// second search needs a new object.
class LayeredCorrection {
 public:
  LayeredCorrection(const Variant& v, int job, double* const amounts[kClassCount], const std::int32_t* const ids[4],
                    int mode)
      : v_(v), job_(job), mode_(mode), scorer_(job, false) {  // aims at the job's own target only
    for (int c = 0; c < kClassCount; ++c) amounts_in_[c] = amounts[c], ids_[c] = ids[c];
  }

  int Run(int iteration_limit, double* top_total, double* base_total);

 private:
  std::int32_t IdOf(int slot) const { return ids_[ClassOfSlot(slot)][slot - kClassSlot0[ClassOfSlot(slot)]]; }
  // Refers straight into the caller's array. Run writes through it just at its end, so a refusal
  // leaves the amounts as they came.
  double& AmountOf(int slot) { return amounts_in_[ClassOfSlot(slot)][slot - kClassSlot0[ClassOfSlot(slot)]]; }
  // Reads the switch pointers that Run sets, so it must not be called before that.
  bool Allowed(const GroupSpec& g) const {
    switch (g.sw) {
      case Switch::kBase:
        return base_switch_[g.cls] == 1;
      case Switch::kTop:
        return top_switch_[g.cls] == 1;
      default:
        return true;
    }
  }
  void Candidate(int group, int slot, int s);
  double Evaluate(bool publish);
  // Remembers a stop once seen, so that all the nested loops of Run end even if the request is
  // withdrawn meanwhile.
  bool Stopped() {
    if (!stopped_ && core::SearchStopRequested()) stopped_ = true;
    return stopped_;
  }

  const Variant& v_;
  int job_;
  int mode_;
  CorrectionScorer scorer_;
  double* amounts_in_[kClassCount] = {};
  const std::int32_t* ids_[kClassCount] = {};
  const std::int16_t* base_switch_ = nullptr;
  const std::int16_t* top_switch_ = nullptr;
  const std::int32_t* fix_ = nullptr;
  Coat coat_[2];
  double start_[kSlots] = {}, best_[kSlots] = {}, cand_[kSlots] = {}, limit_[kSlots] = {};
  double top_binder_limit_ = 0.0;
  double steps_[kCorrectionSteps] = {};
  // Percent of the slot's own coat, not of both coats together; this is the array the predictor
  // reads.
  double percents_[kSlots] = {};
  double j_ = 0.0;
  bool stopped_ = false;
};

// The candidate for moving `slot` (-1 none, or the top binder when `group` names it) by step s.
void LayeredCorrection::Candidate(int group, int slot, int s) {
  const GroupSpec& g = v_.groups[group];
  // With the switch off the step adds nothing, and the candidate repeats the best amounts instead
  // of being skipped.
  const bool step_allowed = Allowed(g);
  for (int e = 0; e < kSlots; ++e) {
    double c = best_[e] + (e == slot && step_allowed ? steps_[s] : 0.0);
    if (fix_[e] == 1) c = start_[e];
    // Nothing can be taken out of the can, so the start weight is the lower bound. Run keeps each
    // limit at 1.1 times the start or more, so the two bounds do not cross.
    cand_[e] = std::min(std::max(c, start_[e]), limit_[e]);
  }
  Coat& base = coat_[kBase];
  Coat& top = coat_[kTop];
  // The base binder follows the base pigments in their starting proportion. With 40 of pigment and
  // 60 of binder at the start, 44 of pigment gives 66 of binder and a total of 110. Without
  // starting pigment there is no proportion, and the binder keeps the start weight set by Run.
  auto base_totals = [&] {
    double sum = 0.0;
    for (int e = 0; e < kSlots; ++e)
      if (v_.coat_of_slot[e] == kBase) sum += cand_[e];
    if (base.start_pigment != 0.0) base.cand_binder = base.start_binder * sum / base.start_pigment;
    base.cand_total = sum + base.cand_binder;
  };
  base_totals();
  // Unlike the base binder, the top binder does not follow its pigments; it grows by its own
  // group's steps.
  double tb = top.best_binder + (g.cls == kBinder ? steps_[s] : 0.0);
  top.cand_binder = std::min(std::max(tb, top.start_binder), top_binder_limit_);
  double top_sum = 0.0;
  for (int e = 0; e < kSlots; ++e)
    if (v_.coat_of_slot[e] == kTop) top_sum += cand_[e];
  top.cand_total = top_sum + top.cand_binder;

  if (base.cand_total > base.cap) {
    // Share of the addition that fits. With a batch of 100, a cap of 150 and a candidate of 200, f
    // is 0.5 and an addition of 10 becomes 5. Run has checked that the cap is above the batch, so
    // f lies between 0 and 1.
    const double f = (base.cap - base.batch) / (base.cand_total - base.batch);
    for (int e = 0; e < kSlots; ++e) {
      const int cls = ClassOfSlot(e);
      if (v_.coat_of_slot[e] == kBase && v_.rescale_base[cls] && base_switch_[cls] == 1)
        cand_[e] = start_[e] + (cand_[e] - start_[e]) * f;
    }
    // Binder and total depend on the pigments just scaled; the old total would give wrong percents
    // below.
    base_totals();
  }
  if (top.cand_total > top.cap) {
    const double f = (top.cap - top.batch) / (top.cand_total - top.batch);
    for (int e = 0; e < kSlots; ++e) {
      const int cls = ClassOfSlot(e);
      if (v_.coat_of_slot[e] == kTop && v_.rescale_top[cls] && top_switch_[cls] == 1)
        cand_[e] = start_[e] + (cand_[e] - start_[e]) * f;
    }
    // The binder is not scaled with the pigments; what of its addition would still take the
    // coat past its cap is not added, so the coat's total is its cap and the percents
    // describe what the coat holds.
    double sum = 0.0;
    for (int e = 0; e < kSlots; ++e)
      if (v_.coat_of_slot[e] == kTop) sum += cand_[e];
    // With a cap of 150 and 70 of pigment, a binder of 90 is cut to 80, but not below what is
    // already in the can.
    top.cand_binder = std::max(top.start_binder, std::min(top.cand_binder, top.cap - sum));
    top.cand_total = top.cap;
  }
  for (int e = 0; e < kSlots; ++e) {
    const double t = coat_[v_.coat_of_slot[e]].cand_total;
    // The total includes the binder, so 44 of pigment in a coat of 110 is 40 percent.
    percents_[e] = t != 0.0 ? cand_[e] / t * 100.0 : 0.0;
  }
}

double LayeredCorrection::Evaluate(bool publish) {
  GroupedPredictor p({{ids_[0], &percents_[0], 6},
                      {ids_[1], &percents_[kClassSlot0[1]], 3},
                      {ids_[2], &percents_[kClassSlot0[2]], 3},
                      {ids_[3], &percents_[kClassSlot0[3]], 3}});
  const double score = scorer_.Score(p);
  // Uses the same test as the acceptance in Run, so a published step is also an accepted one. The
  // first call has no earlier score to beat and must force publishing.
  if (publish || score < j_) scorer_.PublishLast(p);
  return score;
}

int LayeredCorrection::Run(int iteration_limit, double* top_total, double* base_total) {
  core::HistoryRecord* trial = CorrectedTrial();
  if (trial == nullptr) return kCorrectionRefused;
  core::WorkRecord& job = core::WorkTable[job_];
  Coat& base = coat_[kBase];
  Coat& top = coat_[kTop];
  base.batch = BaseWeightBeforeAdding(*trial);
  base.cap = BaseBatchSize(job);
  top.batch = WeightBeforeAdding(*trial);
  top.cap = BatchSize(job);
  // The negated tests refuse NaN as well as zero. A batch equal to its cap leaves no room to add
  // and is refused too.
  for (const Coat* c : {&base, &top})
    if (!(c->batch > 0.0) || !(c->cap > 0.0) || c->batch >= c->cap) return kCorrectionRefused;

  base_switch_ = core::BaseSwitch(job);
  top_switch_ = core::TopSwitch(job);
  fix_ = core::FixFlags(job);

  // Members of each group by their non-empty ids, and the slot each member m stands for.
  int members[7] = {};
  int member_slot[7][4] = {};
  for (int gi = 0; gi < 7; ++gi) {
    const GroupSpec& g = v_.groups[gi];
    if (g.cls == kBinder) {
      // One member makes the loop in Run visit the binder once; its member_slot entry is not read.
      members[gi] = 1;
      continue;
    }
    int n = 0;
    for (int e = g.first; e <= g.last; ++e) n += IdOf(e) != -1 ? 1 : 0;
    if (g.single) n = IdOf(g.first) != -1 ? 1 : 0;
    members[gi] = n;
    double a[4];
    int visit[4];
    for (int p = 0; p < n; ++p) a[p] = AmountOf(g.first + p);
    CorrectionVisitOrder(a, n, visit);
    // The visit order holds positions inside the group: position 2 of a group starting at slot 6
    // is slot 8.
    for (int m = 0; m < n; ++m) member_slot[gi][m] = g.first + visit[m];
  }

  double first_share[2] = {};
  double amount_sum[2] = {};
  for (int e = 0; e < kSlots; ++e) {
    const int c = v_.coat_of_slot[e];
    Coat& coat = coat_[c];
    // Percent of the coat becomes weight in the can: 5 percent of a batch of 200 is 10.
    start_[e] = best_[e] = AmountOf(e) * coat.batch / 100.0;
    coat.start_pigment += start_[e];
    amount_sum[c] += AmountOf(e);
    if (IdOf(e) != -1) first_share[c] += core::HistoryTable[0].Formula.Amounts[e];
  }
  for (int c = 0; c < 2; ++c) {
    Coat& coat = coat_[c];
    // The binder has no entry of its own; it is what the pigments leave of 100 percent, and 0 when
    // they exceed that. Pigments of 30 percent in a batch of 200 leave 140.
    coat.start_binder = coat.best_binder = coat.cand_binder = std::max(0.0, 100.0 - amount_sum[c]) * coat.batch / 100.0;
    coat.best_total = coat.batch;
  }
  // One table, scaled from the base coat's pigment, serves the steps of both coats and of the top
  // binder.
  CorrectionStepTable(base.start_pigment, steps_);
  for (int e = 0; e < kSlots; ++e) {
    const int cls = ClassOfSlot(e);
    const Coat& coat = coat_[v_.coat_of_slot[e]];
    double l = UpperLimitByShare(AmountOf(e), first_share[v_.coat_of_slot[e]], kUpperLimitExponent[cls], coat.batch);
    l = std::max(l, kFloorPercent[cls] * coat.batch / 100.0);
    // Leaves at least a tenth of growth whatever the share rule gives. A start of 20 gets a limit
    // of 22 or more, and mode 1 then raises 22 to 27.5.
    l = std::max(l, 1.1 * start_[e]);
    if (mode_ == 1) l *= 1.25;
    limit_[e] = l;
  }
  const double top_binder_percent = std::max(0.0, 100.0 - amount_sum[kTop]);
  // With 60 percent binder, 40 x 0.8 + 60 is 92 percent; for a batch of 200 that is 184, and 230
  // after the factor 1.25, which applies in both modes.
  top_binder_limit_ = ((100.0 - top_binder_percent) * 0.8 + top_binder_percent) * top.batch / 100.0 * 1.25;
  top_binder_limit_ = std::max(top_binder_limit_, 1.1 * top.start_binder);

  // The first score is that of the formula as passed in, the one the steps have to beat.
  for (int e = 0; e < kSlots; ++e) percents_[e] = AmountOf(e);
  j_ = Evaluate(true);

  double previous = 0.0;
  // A limit of 0 runs no pass and leaves the starting formula as the best.
  for (int pass = 0; pass != iteration_limit && !(j_ < kGoodEnough) && !Stopped(); ++pass) {
    for (int gi = 0; gi < 7 && !Stopped(); ++gi) {
      const GroupSpec& g = v_.groups[gi];
      for (int m = 0; m < members[gi] && !Stopped(); ++m) {
        const int slot = g.cls == kBinder ? -1 : member_slot[gi][m];
        // The binder's slot of -1 must not reach IdOf; its group has exclude false, so the test
        // stops before the call.
        if (g.exclude && IsTopCoatMaterial(IdOf(slot))) continue;
        for (int s = 0; s < kCorrectionSteps && !Stopped(); ++s) {
          // Repeats a step while it pays, each time from the weights just accepted.
          for (;;) {
            if (Stopped()) break;
            Candidate(gi, slot, s);
            const double score = Evaluate(false);
            if (!(score < j_)) break;
            std::copy(std::begin(cand_), std::end(cand_), best_);
            // Binders and totals must move together with best_, since the final percents divide by
            // best_total.
            for (Coat& c : coat_) c.best_binder = c.cand_binder, c.best_total = c.cand_total;
            j_ = score;
          }
        }
      }
    }
    if (j_ == previous && pass > kUnchangedPasses) break;
    previous = j_;
  }

  if (mode_ == 1) {
    const double f = DampingFraction(kDamping, CorrectedTrialIndex(), job.DumperSetting);
    for (int e = 0; e < kSlots; ++e) {
      const double removed = f * (best_[e] - start_[e]);
      best_[e] -= removed;
      // Takes the same weight off the total, so it stays the sum of its parts. With f 0.2, a slot
      // that went from 10 to 15 ends at 14 and the total drops by 1.
      coat_[v_.coat_of_slot[e]].best_total -= removed;
    }
    for (Coat& c : coat_) {
      const double removed = f * (c.best_binder - c.start_binder);
      c.best_binder -= removed;
      c.best_total -= removed;
    }
  }
  // Comes before the write-back, which divides by these totals, so a refusal here changes no
  // amount.
  for (const Coat& c : coat_)
    if (!(c.best_total > 0.0)) return kCorrectionRefused;
  for (int e = 0; e < kSlots; ++e) AmountOf(e) = best_[e] / coat_[v_.coat_of_slot[e]].best_total * 100.0;
  *top_total = top.best_total;
  *base_total = base.best_total;
  return 0;
}

int RunLayered(const Variant& v, int job, const std::int32_t* absorption_ids, double* absorption_amounts,
               const std::int32_t* metallic_ids, double* metallic_amounts, const std::int32_t* pearl_ids,
               double* pearl_amounts, const std::int32_t* flop_ids, double* flop_amounts, int iteration_limit, int mode,
               double* top_total, double* base_total) {
  // Must come before the object is built, because the scorer takes the job number and Run indexes
  // WorkTable with it.
  if (job < 0 || job >= core::kWorkCount) return kCorrectionRefused;
  double* const amounts[kClassCount] = {absorption_amounts, metallic_amounts, pearl_amounts, flop_amounts};
  const std::int32_t* const ids[kClassCount] = {absorption_ids, metallic_ids, pearl_ids, flop_ids};
  LayeredCorrection search(v, job, amounts, ids, mode);
  return search.Run(iteration_limit, top_total, base_total);
}

}  // namespace

// Differs from CandyCorrectionSearch just in the Variant it passes.
int ThreeCoatCorrectionSearch(int job, double /*ratio*/, double /*second_ratio*/, const std::int32_t* absorption_ids,
                              double* absorption_amounts, int /*absorption_count*/, const std::int32_t* metallic_ids,
                              double* metallic_amounts, int /*metallic_count*/, const std::int32_t* pearl_ids,
                              double* pearl_amounts, int /*pearl_count*/, const std::int32_t* flop_ids,
                              double* flop_amounts, int /*flop_count*/, int iteration_limit, int mode,
                              double* top_total, double* base_total) {
  return RunLayered(kThreeCoat, job, absorption_ids, absorption_amounts, metallic_ids, metallic_amounts, pearl_ids,
                    pearl_amounts, flop_ids, flop_amounts, iteration_limit, mode, top_total, base_total);
}

int CandyCorrectionSearch(int job, double /*ratio*/, double /*second_ratio*/, const std::int32_t* absorption_ids,
                          double* absorption_amounts, int /*absorption_count*/, const std::int32_t* metallic_ids,
                          double* metallic_amounts, int /*metallic_count*/, const std::int32_t* pearl_ids,
                          double* pearl_amounts, int /*pearl_count*/, const std::int32_t* flop_ids,
                          double* flop_amounts, int /*flop_count*/, int iteration_limit, int mode, double* top_total,
                          double* base_total) {
  return RunLayered(kCandy, job, absorption_ids, absorption_amounts, metallic_ids, metallic_amounts, pearl_ids,
                    pearl_amounts, flop_ids, flop_amounts, iteration_limit, mode, top_total, base_total);
}

}  // namespace engine
