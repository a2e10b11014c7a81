/*
 * Corrects a mixed trial by additions alone: amounts become weights in the can, and the search may
 * raise them but not go below what is already there. Run sets up weights, limits and steps, then
 * calls Step for each colorant and for the top-coat binder. Step builds a candidate, fits it to
 * the caps, turns it into percents and lets Evaluate score it. Accepted weights and the best score
 * persist in the object between steps. At the end Run converts the weights back to percents in the
 * caller's array.
 */
#include "engine/optimise/slot_correction.h"

#include <algorithm>

#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/work_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optimise/correction_support.h"
#include "engine/recipe/job_fields.h"

namespace engine {

namespace {

constexpr int kSlots = core::kSlotCount;
constexpr int kColorantGroups = 8;  // base coat classes 0..3, then top coat classes 0..3
constexpr int kBinderGroup = 8;
// Least upper limit per class, in percent of the coat's batch: for a batch of 200, a limit is at
// least 1.0, or 2.0 in the last class.
constexpr double kFloorPercent[kClassCount] = {0.5, 0.5, 0.5, 1.0};
constexpr double kDamping[5] = {0.2, 0.1, 0.05, 0.02, 0.01};
constexpr int kBinderSteps = 8;
constexpr double kBinderStep[kBinderSteps] = {4, 2, 1.5, 1, 0.6, 0.2, 0.1, 0.04};
constexpr double kGoodEnough = 0.1;
constexpr int kUnchangedPasses = 50;
constexpr int kClassSlot0[kClassCount] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

// One colorant's weights: q0 at the start, q as last accepted, cand under trial and u the upper
// limit. A candidate stays between q0 and u.
struct SlotMember {
  int slot = 0;
  int index = 0;  // member index inside its group
  double q0 = 0.0, q = 0.0, u = 0.0, cand = 0.0;
};

// Weights of one coat, index 0 for the base and 1 for the top. The batch is what is there before
// adding and the cap is the most it may become; the binder and the total each have an accepted
// value and a candidate.
struct CoatState {
  double batch = 0.0, cap = 0.0;
  double share = 0.0;           // pigment percent of the coat as passed in
  double binder_percent = 0.0;  // r
  double b_start = 0.0, b = 0.0, b_cand = 0.0;
  double total = 0.0, t_cand = 0.0;
};

// Good for one Run per object, because the group counts and pigment shares are added up from zero.
// The arrays passed in are not copied and must outlive it.
class SlotCorrection {
 public:
  SlotCorrection(int job, const std::int16_t* ids, double* amounts, const std::uint8_t* layers,
                 const std::uint8_t* classes, int mode, bool three_coat)
      : job_(job),
        ids_(ids),
        amounts_(amounts),
        layers_(layers),
        classes_(classes),
        mode_(mode),
        three_coat_(three_coat),
        scorer_(job) {}

  int Run(int mask, float* additives, int pass_limit, double* first_total, double* second_total);

 private:
  static int ClassOf(int group) { return group % 4; }
  static int CoatOf(int group) { return group / 4; }
  void Step(int g, int k, int s);
  void BaseTotals();
  double Evaluate(bool publish);
  bool Fixed(int group, int index) const {
    const int cls = ClassOf(group);
    // A member past the class's slots has no flag to read and counts as free.
    return index < kClassSlots[cls] && fix_[kClassSlot0[cls] + index] == 1;
  }
  bool Switched(int group) const { return (CoatOf(group) == 0 ? base_switch_ : top_switch_)[ClassOf(group)] == 1; }
  // A stop is remembered, so all the nested loops unwind even if the request is later cleared.
  // Whatever was accepted by then is still written out.
  bool Stopped() {
    if (!stopped_ && core::SearchStopRequested()) stopped_ = true;
    return stopped_;
  }

  int job_;
  const std::int16_t* ids_;
  double* amounts_;
  const std::uint8_t* layers_;
  const std::uint8_t* classes_;
  int mode_;
  bool three_coat_;
  CorrectionScorer scorer_;
  const std::int16_t* base_switch_ = nullptr;
  const std::int16_t* top_switch_ = nullptr;
  const std::int32_t* fix_ = nullptr;
  SlotMember members_[kColorantGroups][kSlots];
  int count_[kColorantGroups] = {};
  int visit_[kColorantGroups][kSlots] = {};  // the member moved in each turn
  CoatState coat_[2];
  double pigment_reference_ = 0.0;  // P
  double binder_limit_ = 0.0;       // Ub
  double steps_[kCorrectionSteps] = {};
  double percents_[kSlots] = {};
  double j_ = 0.0;
  bool stopped_ = false;
};

double SlotCorrection::Evaluate(bool publish) {
  SlotPredictor p(ids_, percents_, layers_, classes_, three_coat_);
  const double score = scorer_.Score(p);
  // Compares with the best score so far, so the caller must update j_ after this call, not before.
  if (publish || score < j_) scorer_.PublishLast(p);
  return score;
}

// The base-coat binder follows the base-coat pigments in the proportion of the start.
void SlotCorrection::BaseTotals() {
  // With a reference of 40 and a starting binder of 60, pigments of 50 call for a binder of 75. A
  // zero reference, a base without pigments, keeps the starting binder.
  CoatState& base = coat_[0];
  double sum = 0.0;
  for (int g = 0; g < 4; ++g)
    for (int i = 0; i < count_[g]; ++i) sum += members_[g][i].cand;
  // Binder cannot be taken out of the can: a keep ratio that lowers the proportion leaves
  // the binder at its start until the pigments have grown past the reference.
  base.b_cand =
      pigment_reference_ != 0.0 ? std::max(base.b_start, sum / pigment_reference_ * base.b_start) : base.b_start;
  base.t_cand = sum + base.b_cand;
}

// Moves one member, or the top binder for the binder group, by one step size and repeats it for as
// long as the score falls.
void SlotCorrection::Step(int g, int k, int s) {
  if (g == kBinderGroup && s >= kBinderSteps) return;  // the binder has eight steps
  CoatState& base = coat_[0];
  CoatState& top = coat_[1];
  for (;;) {
    if (Stopped()) return;
    for (int gg = 0; gg < kColorantGroups; ++gg) {
      for (int i = 0; i < count_[gg]; ++i) {
        SlotMember& m = members_[gg][i];
        // Candidates are rebuilt from the accepted weights in each round, so nothing of a rejected
        // trial remains.
        double c = m.q + (gg == g && i == visit_[gg][k] && Switched(gg) ? steps_[s] : 0.0);
        if (Fixed(gg, i)) c = m.q0;
        // The upper limit is at least 1.1 times q0, so applying it last cannot push the weight
        // below what is already in the can.
        m.cand = std::min(std::max(c, m.q0), m.u);
      }
    }
    BaseTotals();
    double top_sum = 0.0;
    auto top_totals = [&] {
      top_sum = 0.0;
      for (int gg = 4; gg < kColorantGroups; ++gg)
        for (int i = 0; i < count_[gg]; ++i) top_sum += members_[gg][i].cand;
      top.t_cand = top_sum + top.b_cand;
    };
    top.b_cand = std::min(std::max(top.b + (g == kBinderGroup ? kBinderStep[s] : 0.0), top.b_start), binder_limit_);
    top_totals();
    for (int c = 0; c < 2; ++c) {
      CoatState& coat = coat_[c];
      if (!(coat.t_cand > coat.cap)) continue;
      // The fraction of the additions that fits: with a batch of 100, a cap of 120 and a candidate
      // total of 140, f is 0.5 and the pigment additions are halved. Run has checked that the
      // batch is below the cap, so the divisor is positive.
      const double f = (coat.cap - coat.batch) / (coat.t_cand - coat.batch);
      for (int gg = 4 * c; gg < 4 * c + 4; ++gg) {
        // A group that is switched off has had no additions, so skipping it loses nothing.
        if (!Switched(gg)) continue;
        for (int i = 0; i < count_[gg]; ++i) {
          SlotMember& m = members_[gg][i];
          m.cand = m.q0 + (m.cand - m.q0) * f;
        }
      }
      if (c == 0) {
        // The base binder follows the pigments, so it is worked out again from the reduced
        // weights.
        BaseTotals();
      } else {
        // The binder is not scaled with the pigments; what of its addition would still take
        // the coat past its cap is not added, so the total is the cap and the percents
        // describe what the coat holds.
        top_totals();
        if (top.t_cand > top.cap) {
          top.b_cand = std::max(top.b_start, top.b_cand - (top.t_cand - top.cap));
          top_totals();
        }
      }
    }
    // Percents are relative to the member's own coat. An empty coat gives 0 instead of a division
    // by zero.
    for (int gg = 0; gg < kColorantGroups; ++gg) {
      const double t = coat_[CoatOf(gg)].t_cand;
      for (int i = 0; i < count_[gg]; ++i)
        percents_[members_[gg][i].slot] = t != 0.0 ? members_[gg][i].cand / t * 100.0 : 0.0;
    }
    const double score = Evaluate(false);
    // An equal score also ends the repeats, so a step swallowed by a limit costs one evaluation
    // and the loop cannot circle. The negated form rejects a NaN score too.
    if (!(score < j_)) return;
    // All members are taken over, not just the moved one, because fitting to the cap may have
    // changed others as well.
    for (int gg = 0; gg < kColorantGroups; ++gg)
      for (int i = 0; i < count_[gg]; ++i) members_[gg][i].q = members_[gg][i].cand;
    base.b = base.b_cand, base.total = base.t_cand;
    top.b = top.b_cand, top.total = top.t_cand;
    j_ = score;
  }
}

int SlotCorrection::Run(int mask, float* additives, int pass_limit, double* first_total, double* second_total) {
  core::HistoryRecord* trial = CorrectedTrial();
  if (trial == nullptr) return kCorrectionRefused;
  core::WorkRecord& current = CurrentJob();
  CoatState& base = coat_[0];
  CoatState& top = coat_[1];
  // With mask 1 the base coat is the whole batch. The top coat then keeps a batch and cap of 0, so
  // its binder limit is 0 and the binder turn changes nothing.
  if (mask == 1) {
    base.batch = WeightBeforeAdding(*trial);
    base.cap = BatchSize(current);
  } else {
    base.batch = BaseWeightBeforeAdding(*trial);
    base.cap = BaseBatchSize(current);
    if (!(base.batch > 0.0) || !(base.cap > 0.0) || base.batch >= base.cap) return kCorrectionRefused;
    top.batch = WeightBeforeAdding(*trial);
    top.cap = BatchSize(current);
  }
  {
    const double b = WeightBeforeAdding(*trial), cap = BatchSize(current);
    // A batch already at its cap leaves no room for additions, so the correction is refused before
    // any amount is touched.
    if (!(b > 0.0) || !(cap > 0.0) || b >= cap) return kCorrectionRefused;
  }
  base_switch_ = core::BaseSwitch(current);
  top_switch_ = core::TopSwitch(current);
  // The fix flags belong to the work given by the job number, whereas switches and weights come
  // from the current job.
  fix_ = core::FixFlags(core::WorkTable[job_]);

  for (int i = 0; i < kSlots; ++i) {
    // Filled before the skip below, so the first evaluation sees each slot as passed.
    percents_[i] = amounts_[i];
    // Besides empty slots this drops layers and classes that would index past the groups.
    if (ids_[i] == -1 || layers_[i] > 1 || classes_[i] > 3) continue;
    const int g = layers_[i] * 4 + classes_[i];
    SlotMember& m = members_[g][count_[g]];
    m.slot = i;
    m.index = count_[g]++;
    coat_[layers_[i]].share += amounts_[i];
  }
  for (int g = 0; g < kColorantGroups; ++g) {
    double a[kSlots];
    for (int i = 0; i < count_[g]; ++i) a[i] = amounts_[members_[g][i].slot];
    // The order is settled once from the starting amounts and does not change as the search moves
    // them.
    CorrectionVisitOrder(a, count_[g], visit_[g]);
  }
  double q0_base = 0.0;
  for (int g = 0; g < kColorantGroups; ++g) {
    const CoatState& coat = coat_[CoatOf(g)];
    const int cls = ClassOf(g);
    for (int i = 0; i < count_[g]; ++i) {
      SlotMember& m = members_[g][i];
      // 12 percent of a batch of 250 is 30 in the can.
      m.q0 = m.q = m.cand = amounts_[m.slot] * coat.batch / 100.0;
      if (g < 4) q0_base += m.q0;
      double u = UpperLimitByShare(amounts_[m.slot], coat.share, kUpperLimitExponent[cls], coat.batch);
      u = std::max(u, kFloorPercent[cls] * coat.batch / 100.0);
      // Leaves room for at least a tenth more than is there. A starting weight of 10 has a limit
      // of 11 or higher, and of 13.75 or higher in mode 1.
      u = std::max(u, 1.1 * m.q0);
      if (mode_ == 1) u *= 1.25;
      m.u = u;
    }
  }
  // Needs the complete shares from the loop over the slots. Whatever the pigments leave of 100
  // percent is binder, never less than 0.
  for (CoatState& c : coat_) {
    c.binder_percent = std::max(0.0, 100.0 - c.share);
    c.b_start = c.b = c.b_cand = c.binder_percent * c.batch / 100.0;
    c.total = c.t_cand = c.batch;
  }
  pigment_reference_ = base.batch * base.share / 100.0;
  const double keep = TcamKeepRatio(current);
  // A keep ratio of 10 turns a reference of 80 into 88, so the pigments must grow past 88 before
  // binder is added.
  if (keep != 0.0) pigment_reference_ *= 1.0 + keep / 100.0;
  // A top coat of 200 with 60 percent binder starts at 120 and may reach 184, which is the binder
  // plus 0.8 of the rest.
  binder_limit_ = top.batch / 100.0 * (0.8 * (100.0 - top.binder_percent) + top.binder_percent);
  if (mode_ == 1) binder_limit_ *= 1.25;
  CorrectionStepTable(q0_base, steps_);

  // Sets the score that the first step must beat; it is published unconditionally, since there is
  // no earlier score to improve on.
  j_ = Evaluate(true);

  double previous = 0.0;
  // A negative limit is never reached, which leaves the score, a stop or the unchanged test to end
  // the loop.
  for (int pass = 0; pass != pass_limit && !(j_ < kGoodEnough) && !Stopped(); ++pass) {
    for (int g = 0; g <= kBinderGroup && !Stopped(); ++g) {
      const int turns = g == kBinderGroup ? 1 : count_[g];
      for (int k = 0; k < turns && !Stopped(); ++k) {
        if (g == 7 && IsTopCoatMaterial(ids_[members_[g][k].slot])) continue;
        for (int s = 0; s < kCorrectionSteps && !Stopped(); ++s) Step(g, k, s);
      }
    }
    // Compares whole passes, and takes effect only once the pass index exceeds 50.
    if (j_ == previous && pass > kUnchangedPasses) break;
    previous = j_;
  }

  if (mode_ == 1) {
    // Mode 1 takes back a fraction d of each addition after the search: with d = 0.2, a weight
    // raised from 10 to 15 ends at 14. The damped result is not scored again.
    const double d = DampingFraction(kDamping, CorrectedTrialIndex(), core::WorkTable[job_].DumperSetting);
    for (int c = 0; c < 2; ++c) {
      CoatState& coat = coat_[c];
      double sum = 0.0;
      for (int g = 4 * c; g < 4 * c + 4; ++g) {
        for (int i = 0; i < count_[g]; ++i) {
          SlotMember& m = members_[g][i];
          m.q = m.q0 + (m.q - m.q0) * (1.0 - d);
          sum += m.q;
        }
      }
      coat.b = coat.b_start + (coat.b - coat.b_start) * (1.0 - d);
      // The total must be formed again from the damped weights, or the percents below would not
      // fit it.
      coat.total = sum + coat.b;
    }
  }
  if (!(base.total > 0.0)) return kCorrectionRefused;
  for (int c = 0; c < 2; ++c) {
    CoatState& coat = coat_[c];
    // A job without a top coat has a total of 0 here and must not be divided by it.
    if (c == 1 && coat.total == 0.0) continue;
    for (int g = 4 * c; g < 4 * c + 4; ++g)
      for (int i = 0; i < count_[g]; ++i) amounts_[members_[g][i].slot] = members_[g][i].q / coat.total * 100.0;
    const double new_percent = coat.b / coat.total * 100.0;
    // Additives follow the binder's share, five entries per coat: 3.0 becomes 2.0 when the binder
    // goes from 60 to 40 percent. A zero share on either side leaves them as passed.
    if (coat.binder_percent != 0.0 && new_percent != 0.0)
      for (int a = 5 * c; a < 5 * c + 5; ++a)
        additives[a] = static_cast<float>(additives[a] * new_percent / coat.binder_percent);
  }
  // The first total is the base coat's for a single layer but the top coat's for two, with the
  // base second.
  if (mask == 1) {
    *first_total = base.total;
    *second_total = 0.0;
  } else {
    *first_total = top.total;
    *second_total = base.total;
  }
  return 0;
}

}  // namespace

int OptimizeSlotCorrection(int job, double /*value*/, double /*second_ratio*/, const std::int16_t ids[15],
                           double amounts[15], const std::uint8_t layers[15], const std::uint8_t classes[15],
                           const void* /*unused*/, float additives[10], int pass_limit, int mode, double* first_total,
                           double* second_total) {
  const PredictionReuseScope reuse;  // what the search predicts again, kept
  if (job < 0 || job >= core::kWorkCount) return kCorrectionRefused;
  // The mask is taken from copies, so the caller's ids and layers stay as passed.
  std::int16_t id_copy[kSlots];
  std::uint8_t layer_copy[kSlots];
  std::copy(ids, ids + kSlots, id_copy);
  std::copy(layers, layers + kSlots, layer_copy);
  const int mask = core::SlotLayerMask(id_copy, layer_copy);
  // With no layer in use this counts as success, and the totals are not written.
  if (mask == 0) return 0;
  const int coat = CurrentJob().CoatType;
  const core::SlotModel model = SlotModelOf(coat);
  if (model == core::SlotModel::kNone) return kCorrectionRefused;
  SlotCorrection search(job, ids, amounts, layers, classes, mode, model == core::SlotModel::kSolidBase);
  return search.Run(mask, additives, pass_limit, first_total, second_total);
}

}  // namespace engine
