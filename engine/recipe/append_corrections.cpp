/*
 * Computes how a batch grows towards the current trial's percents by adding material, and writes
 * additions, weights and in some modes percents into the trial's history record. Run picks the
 * trial to compare with and has MakePlan split the 25 entries into one or two layers. A two-layer
 * trial is normalised first, because the weight ratios that follow use its percents. Run then sets
 * the final weights and, for an append, enters the branch of the job's mode. The weight before
 * adding has to be in the record beforehand.
 */
#include "engine/recipe/append_corrections.h"

#include <algorithm>

#include "core/data/work_tables.h"
#include "engine/recipe/amount_conversion.h"
#include "engine/recipe/job_fields.h"

namespace engine {

namespace {

enum class Member { OneLayer, ThreeCoat, Candy, Slots };

// One trial seen as 25 entries: the 15 formula entries (grouped or slot form), then the
// ten additives, whose percents and additions are floats.
class TrialEntries {
 public:
  // The record is held by reference, so a Set call changes the history table at once and later
  // reads see the new value.
  TrialEntries(core::HistoryRecord& h, bool slots) : h_(h), slots_(slots) {}
  static bool IsAdditive(int e) { return e >= 15; }
  bool IsSet(int e) const {
    if (IsAdditive(e)) return h_.ExtraIds[e - 15] != -1;
    return slots_ ? h_.Slots.Ids[e] != -1 : h_.Formula.Ids[e] != -1;
  }
  double Percent(int e) const {
    if (IsAdditive(e)) return h_.ExtraAmounts[e - 15];
    return slots_ ? h_.Slots.Amounts[e] : h_.Formula.Amounts[e];
  }
  void SetPercent(int e, double v) {
    if (IsAdditive(e))
      h_.ExtraAmounts[e - 15] = static_cast<float>(v);
    else
      (slots_ ? h_.Slots.Amounts[e] : h_.Formula.Amounts[e]) = v;
  }
  double Addition(int e) const {
    if (IsAdditive(e)) return AdditiveAdditions(h_)[e - 15];
    return (slots_ ? SlotAdditions(h_) : GroupedAdditions(h_))[e];
  }
  void SetAddition(int e, double v) {
    if (IsAdditive(e))
      AdditiveAdditions(h_)[e - 15] = static_cast<float>(v);
    else
      (slots_ ? SlotAdditions(h_) : GroupedAdditions(h_))[e] = v;
  }
  core::HistoryRecord& record() { return h_; }

 private:
  core::HistoryRecord& h_;
  bool slots_;
};

struct Layer {
  int entries[25];
  int n = 0;
  bool base = false;  // the base-layer weight set and batch limit
  void Add(int e) { entries[n++] = e; }
};

// With two layers, layers[0] is the base and layers[1] the top; a single layer sits in layers[0]
// with base left false.
struct Plan {
  Member member;
  Layer layers[2];
  int count = 0;
};

Plan MakePlan(Member member, const core::HistoryRecord& trial) {
  Plan p{member, {}, 0};
  auto range = [](Layer& l, int from, int to) {
    for (int e = from; e < to; ++e) l.Add(e);
  };
  switch (member) {
    case Member::OneLayer:
      range(p.layers[0], 0, 25);
      p.count = 1;
      break;
    case Member::ThreeCoat:
      // Entries 0 to 5 are absorption, 6 to 8 metallic, 9 to 11 pearl and 12 to 14 flop control,
      // the order in which ConvertWhole passes them. The three-coat base therefore takes four
      // absorption entries, the first flop-control entry and the first five additives.
      range(p.layers[0], 0, 4), p.layers[0].Add(12), range(p.layers[0], 15, 20);
      range(p.layers[1], 4, 12), range(p.layers[1], 13, 15), range(p.layers[1], 20, 25);
      p.layers[0].base = true;
      p.count = 2;
      break;
    case Member::Candy:
      range(p.layers[0], 0, 4), range(p.layers[0], 6, 14), range(p.layers[0], 15, 20);
      p.layers[1].Add(4), p.layers[1].Add(5), p.layers[1].Add(14), range(p.layers[1], 20, 25);
      p.layers[0].base = true;
      p.count = 2;
      break;
    case Member::Slots: {
      const bool two = std::any_of(std::begin(trial.Slots.Layers), std::end(trial.Slots.Layers),
                                   [](std::uint8_t l) { return l == 1; });
      if (!two) {
        // A one-layer slot formula keeps the one-layer weights; mixing the two sets would
        // store the base layer's results into the top layer's weights.
        range(p.layers[0], 0, 25);
        p.count = 1;
        break;
      }
      for (int e = 0; e < 15; ++e) {
        // A byte other than 0 and 1 passes both this test and the one for the top layer, which
        // puts the slot in both layers.
        if (trial.Slots.Layers[e] != 1) p.layers[0].Add(e);
      }
      range(p.layers[0], 15, 20);
      for (int e = 0; e < 15; ++e) {
        if (trial.Slots.Layers[e] != 0) p.layers[1].Add(e);
      }
      range(p.layers[1], 20, 25);
      p.layers[0].base = true;
      p.count = 2;
      break;
    }
  }
  return p;
}

double& Before(core::HistoryRecord& h, const Layer& l) {
  return l.base ? BaseWeightBeforeAdding(h) : WeightBeforeAdding(h);
}
double& Others(core::HistoryRecord& h, const Layer& l) {
  return l.base ? BaseOtherMaterialsWeight(h) : OtherMaterialsWeight(h);
}
double& Final(core::HistoryRecord& h, const Layer& l) { return l.base ? BaseFinalWeight(h) : FinalWeight(h); }
double Size(core::WorkRecord& job, const Layer& l) { return l.base ? BaseBatchSize(job) : BatchSize(job); }

// Brings each layer of the trial back to 100 %.
void Normalise(const Plan& p, TrialEntries& cur) {
  // Candy sums all entries, set or not, and only scales down from above 100; the other forms count
  // set entries and also scale up. A base layer adding up to 80 is left alone for candy but
  // multiplied by 1.25 otherwise.
  const bool candy = p.member == Member::Candy;
  auto counted = [&](int e) { return candy || cur.IsSet(e); };
  auto needs = [&](double sum) { return candy ? sum > 100.0 : sum != 100.0; };
  {
    const Layer& l = p.layers[0];
    double sum = 0.0;
    for (int i = 0; i < l.n; ++i)
      if (counted(l.entries[i])) sum += cur.Percent(l.entries[i]);
    if (needs(sum) && sum != 0.0)
      for (int i = 0; i < l.n; ++i)
        if (counted(l.entries[i])) cur.SetPercent(l.entries[i], cur.Percent(l.entries[i]) * (100.0 / sum));
  }
  const Layer& l = p.layers[1];
  // In the top layer, colorants below 100 keep their percents when there are additives to take up
  // the difference. Colorants of 90 with additives of 5 stay as they are, and the additives double
  // to 10.
  double colorants = 0.0, additives = 0.0;
  for (int i = 0; i < l.n; ++i) {
    const int e = l.entries[i];
    if (!counted(e)) continue;
    (TrialEntries::IsAdditive(e) ? additives : colorants) += cur.Percent(e);
  }
  const double total = colorants + additives;
  if (!needs(total) || total == 0.0) return;
  for (int i = 0; i < l.n; ++i) {
    const int e = l.entries[i];
    if (!counted(e)) continue;
    const double v = cur.Percent(e);
    if (!TrialEntries::IsAdditive(e)) {
      if (additives == 0.0 || colorants >= 100.0) cur.SetPercent(e, v * (100.0 / total));
    } else if (additives != 0.0) {
      if (colorants >= 100.0)
        cur.SetPercent(e, p.member == Member::Slots ? v * (100.0 / total) : 0.0);
      else
        cur.SetPercent(e, v * ((100.0 - colorants) / additives));
    }
  }
}

// One add-only conversion over the whole formula at batch `batch`; false when refused.
bool ConvertWhole(TrialEntries& cur, const TrialEntries& old, double batch, double& total, double& rest_addition) {
  // Local arrays bridge the storage forms: the additives are floats in the record, while the
  // conversion takes doubles.
  std::int32_t ids[25];
  double a[25], b[25], c[25];
  for (int e = 0; e < 25; ++e) {
    ids[e] = cur.IsSet(e) ? 0 : -1;
    a[e] = cur.Percent(e);
    b[e] = old.Percent(e);
    c[e] = cur.Addition(e);
  }
  const int status = ConvertLayerFormulaAmounts(ids, a, b, c, ids + 6, a + 6, b + 6, c + 6, ids + 9, a + 9, b + 9,
                                                c + 9, ids + 12, a + 12, b + 12, c + 12, ids + 15, a + 15, b + 15,
                                                c + 15, 0.0, batch, total, rest_addition, kAmountAddOnly, 0);
  if (status != 0) return false;
  for (int e = 0; e < 25; ++e)
    if (cur.IsSet(e)) cur.SetAddition(e, c[e]);
  return true;
}

int AppendWithoutLimit(TrialEntries& cur, const TrialEntries& old, bool dump) {
  core::HistoryRecord& h = cur.record();
  auto refuse = [&] {
    for (int e = 0; e < 25; ++e) cur.SetAddition(e, 0.0);
    FinalWeight(h) = WeightBeforeAdding(h);
    return -1;
  };
  double total = 0.0, rest = 0.0;
  if (!ConvertWhole(cur, old, WeightBeforeAdding(h), total, rest)) return refuse();
  FinalWeight(h) = total;
  OtherMaterialsWeight(h) = rest;
  const double limit = BatchSize(CurrentJob());
  if (dump && FinalWeight(h) > limit) {
    // The final weight is proportional to the starting weight, so scaling the start by limit /
    // final lands on the limit. Starting from 100 with a final weight of 150 and a limit of 120,
    // 80 is kept and the second conversion ends at 120.
    const double kept = WeightBeforeAdding(h) * limit / FinalWeight(h);
    if (!ConvertWhole(cur, old, kept, total, rest)) return refuse();
    FinalWeight(h) = total;
    OtherMaterialsWeight(h) = rest;
    // Assigned only after the second conversion succeeds, because a refusal copies this weight
    // into the final weight.
    WeightBeforeAdding(h) = kept;
  }
  return 0;
}

int Run(Member member) {
  const int t = core::CurrentHistoryStep;
  // Trial t - 1 is read below, so trial 0 cannot be corrected.
  if (t < 1 || t >= core::kHistorySteps) return -1;
  core::WorkRecord& job = CurrentJob();
  const bool slots = member == Member::Slots;
  core::HistoryRecord& h = core::HistoryTable[t];
  TrialEntries cur(h, slots);
  TrialEntries prev(core::HistoryTable[t - 1], slots);
  const Plan plan = MakePlan(member, h);
  if (plan.count == 2) Normalise(plan, cur);

  const bool append = job.CorrectionType == 1;
  // An append with basis 0 compares with trial 0; every other case compares with the trial just
  // before.
  TrialEntries old(core::HistoryTable[CorrectionBasis(job) == 0 && append ? 0 : t - 1], slots);
  TrialEntries first(core::HistoryTable[0], slots);

  for (int li = 0; li < plan.count; ++li) {
    const Layer& l = plan.layers[li];
    // r becomes the largest old-to-new ratio among the layer's entries. If an entry falls from 30
    // to 20 percent at a weight of 100, r is 1.5, and the 30 already there are 20 percent of 150.
    // When no entry has a share in both trials r stays 0, and outside correction type 0 the final
    // weight then keeps its stored value.
    double r = 0.0;
    for (int i = 0; i < l.n; ++i) {
      const int e = l.entries[i];
      if (cur.Percent(e) != 0.0 && old.Percent(e) / cur.Percent(e) > r) r = old.Percent(e) / cur.Percent(e);
    }
    if (job.CorrectionType == 0)
      Final(h, l) = Before(h, l);
    else if (r != 0.0)
      Final(h, l) = Before(h, l) * r;
  }
  if (!append) return 0;

  const int mode = job.AppendMode;
  switch (mode) {
    case kAppendWithLimit: {
      double others[2] = {0.0, 0.0};
      for (int li = 0; li < plan.count; ++li) {
        const Layer& l = plan.layers[li];
        const double before = Before(h, l), final = Final(h, l);
        double p = 0.0, f0 = 0.0;
        for (int i = 0; i < l.n; ++i) {
          const int e = l.entries[i];
          if (TrialEntries::IsAdditive(e)) continue;
          // A component already above its share stays as it is; the batch cannot give it back.
          const double add = std::max(0.0, (final * cur.Percent(e) - before * old.Percent(e)) / 100.0);
          cur.SetAddition(e, add);
          p += add;
          f0 += first.Addition(e);
        }
        const double keep = TcamKeepRatio(job);
        // When the colorant additions are small against those of trial 0, only they are added.
        // With before at 114, p at 6 and final at 150, the layer ends at 120 and f is 1.25: a 20
        // percent share of 150 is 30, which is 25 percent of 120.
        if (keep != 0.0 && f0 != 0.0 && p / f0 * 100.0 <= keep && before + p != 0.0) {
          const double f = final / (before + p);
          Final(h, l) = before + p;
          Others(h, l) = 0.0;
          double s = 0.0, a = 0.0;
          for (int i = 0; i < l.n; ++i) {
            const int e = l.entries[i];
            if (TrialEntries::IsAdditive(e)) {
              cur.SetAddition(e, 0.0);
              if (cur.IsSet(e)) a += cur.Percent(e);
            } else if (cur.IsSet(e)) {
              cur.SetPercent(e, cur.Percent(e) * f);
              s += cur.Percent(e);
            }
          }
          // The additives share what the colorants leave, in their existing proportions: with s at
          // 90, additives of 1 and 3 become 2.5 and 7.5.
          if (a != 0.0)
            for (int i = 0; i < l.n; ++i) {
              const int e = l.entries[i];
              if (TrialEntries::IsAdditive(e) && cur.IsSet(e)) cur.SetPercent(e, (100.0 - s) * cur.Percent(e) / a);
            }
        } else {
          for (int i = 0; i < l.n; ++i) {
            const int e = l.entries[i];
            if (!TrialEntries::IsAdditive(e)) continue;
            const double add = std::max(0.0, (final * cur.Percent(e) - before * old.Percent(e)) / 100.0);
            cur.SetAddition(e, add);
            p += add;
          }
          others[li] = std::max(0.0, final - before - p);
          Others(h, l) = others[li];
        }
      }
      for (int li = 0; li < plan.count; ++li) {
        const Layer& l = plan.layers[li];
        const double before = Before(h, l), final = Final(h, l), size = Size(job, l);
        if (!(final > size)) continue;
        const double grow = final - before, room = size - before;
        if (room > 0.0) {
          // Here grow exceeds room, which is positive, so k lies below 1 and the division is
          // defined. Going from 100 towards 150 with a size of 120, k is 0.4 and an addition of 30
          // becomes 12.
          const double k = room / grow;
          for (int i = 0; i < l.n; ++i) {
            const int e = l.entries[i];
            if (TrialEntries::IsAdditive(e))
              cur.SetAddition(e, static_cast<float>(cur.Addition(e)) * static_cast<float>(k));
            else
              cur.SetAddition(e, cur.Addition(e) * k);
          }
          Others(h, l) = others[li] * k;
          Final(h, l) = size;
          for (int i = 0; i < l.n; ++i) {
            const int e = l.entries[i];
            if (slots && !TrialEntries::IsAdditive(e) && !cur.IsSet(e)) continue;
            // The capped batch stops short of its target, so the percents are rebuilt from the
            // previous trial plus the reduced additions: 10 percent of 100 and an addition of 12
            // make 18.33 percent of 120.
            cur.SetPercent(e, (prev.Percent(e) / 100.0 * before + cur.Addition(e)) / size * 100.0);
          }
        } else {
          for (int i = 0; i < l.n; ++i) cur.SetAddition(l.entries[i], 0.0);
          Others(h, l) = 0.0;
          Final(h, l) = before;
        }
      }
      return 0;
    }
    case kAppendWithoutLimit:
      // For candy and slot formulas no additions are computed; the final weights from the loop
      // above stand.
      if (member != Member::OneLayer && member != Member::ThreeCoat) return 0;
      return AppendWithoutLimit(cur, old, false);
    case kUpToLimitWithDump:
      if (member != Member::OneLayer) return 0;
      return AppendWithoutLimit(cur, old, true);
    case kUpToLimit:
      for (int li = 0; li < plan.count; ++li) {
        const Layer& l = plan.layers[li];
        const double before = Before(h, l), size = Size(job, l);
        double p = 0.0;
        for (int i = 0; i < l.n; ++i) {
          const int e = l.entries[i];
          const bool additive = TrialEntries::IsAdditive(e);
          if (additive && slots && !cur.IsSet(e)) continue;
          // The target is the full batch size, not the weight derived from r: 20 percent of 150
          // less 10 percent of 100 calls for 20 more. A surplus gives 0.
          const double add = std::max(0.0, (size * cur.Percent(e) - before * old.Percent(e)) / 100.0);
          cur.SetAddition(e, add);
          if (!additive) p += add;
        }
        Others(h, l) = std::max(0.0, size - before - p);
        Final(h, l) = size;
      }
      return 0;
    case kScaleUp:
      for (int li = 0; li < plan.count; ++li) {
        const Layer& l = plan.layers[li];
        const double before = Before(h, l), size = Size(job, l);
        for (int i = 0; i < l.n; ++i) {
          const int e = l.entries[i];
          if (slots && !cur.IsSet(e)) continue;
          // The old percents play no part, since the added weight itself is mixed at the trial's
          // percents: 20 percent of 50 added gives 10.
          cur.SetAddition(e, cur.Percent(e) / 100.0 * (size - before));
        }
        Others(h, l) = size - before;
        Final(h, l) = size;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// Run does not check the job's coat type, so the caller has to pick the entry point that matches
// the formula form.
int ComputeAppendCorrection() { return Run(Member::OneLayer); }
int ComputeAppendCorrectionThreeCoat() { return Run(Member::ThreeCoat); }
int ComputeAppendCorrectionCandy() { return Run(Member::Candy); }
int ComputeAppendCorrectionSlots() { return Run(Member::Slots); }

}  // namespace engine
