/*
 * Works out what must be weighed into a can that already holds one trial's batch so that it comes
 * to hold the next trial's formula, and what the batch then weighs. AddOnlyFactor solves one
 * layer; RunPasses calls it once, or twice for a two-layer formula, on filtered 25-entry lists.
 * The two trial functions fill those lists from neighbouring steps of core::HistoryTable and store
 * the additions and weights in the later step. The old weights come from the step before, so its
 * final weights have to be in place first.
 */
#include "engine/recipe/trial_additions.h"

#include <cmath>
#include <cstring>

#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"

namespace engine {

namespace {

constexpr int kN = kAdditionEntries;

// Below this an addition is weighing noise, stored as exactly 0.
constexpr double kAdditionZero = 1e-5;

// Gives the index of the first old entry with this id and class, or -1. With need_percent set,
// entries at 0 percent are passed over, so a component that is listed but was never weighed in
// does not count as being in the can.
int FindOld(const std::int16_t* ids, const std::uint8_t* classes, const double* percents, std::int16_t id,
            std::uint8_t cls, bool need_percent) {
  for (int j = 0; j < kN; ++j)
    if (ids[j] != -1 && ids[j] == id && classes[j] == cls && (!need_percent || percents[j] != 0.0)) return j;
  return -1;
}

// One formula as 25 parallel entries, the 15 slots first and the 10 additives after them. Id -1
// marks an empty entry.
struct List {
  std::int16_t ids[kN];
  std::uint8_t layers[kN];
  std::uint8_t classes[kN];
  double percents[kN];

  void Clear() {
    for (int i = 0; i < kN; ++i) ids[i] = -1, layers[i] = 0, classes[i] = 0, percents[i] = 0.0;
  }
  // The entries of one pass: a layer byte other than `excluded`.
  List Pass(std::uint8_t excluded) const {
    // Entries keep their index instead of being packed together, so an addition computed from a
    // pass lands at the right place in the full list. A layer byte other than 0 and 1 is taken by
    // both passes.
    List p;
    p.Clear();
    for (int i = 0; i < kN; ++i)
      if (ids[i] != -1 && layers[i] != excluded)
        p.ids[i] = ids[i], p.layers[i] = layers[i], p.classes[i] = classes[i], p.percents[i] = percents[i];
    return p;
  }
};

// Two passes over the lists into `additions` (cleared once): pass 0 then, with two layers,
// pass 1. `took_part[i]` tells which entries a pass covered.
int RunPasses(bool two_layer, const List& old_list, const List& new_list, double old_w0, double old_w1,
              double (&additions)[kN], double& new_w0, double& new_w1, bool (&took_part)[kN],
              double max_growth = kAddOnlyMaxGrowth) {
  for (int i = 0; i < kN; ++i) additions[i] = 0.0, took_part[i] = false;
  int status = 0;
  for (int pass = 0; pass < (two_layer ? 2 : 1); ++pass) {
    const std::uint8_t excluded = pass == 0 ? 1 : 0;
    const List o = old_list.Pass(excluded), n = new_list.Pass(excluded);
    double w = 0.0;
    const double old_w = pass == 0 ? old_w0 : old_w1;
    // Both passes share one additions array. AddOnlyFactor writes just at the indexes of set new
    // entries, so pass 1 leaves the other results of pass 0 alone.
    const int reached =
        AddOnlyFactor(o.ids, o.classes, o.percents, old_w, n.ids, n.classes, n.percents, additions, w, max_growth);
    if (reached != 0) {
      // Unreachable: the can stays as it is and the caller is told.
      w = old_w;
      // One failed layer makes the whole call return -1, yet the other layer is still computed and
      // its additions and weight stand.
      status = -1;
      for (int i = 0; i < kN; ++i)
        if (n.ids[i] != -1) additions[i] = 0.0;
    }
    (pass == 0 ? new_w0 : new_w1) = w;
    for (int i = 0; i < kN; ++i)
      if (n.ids[i] != -1) took_part[i] = true;
  }
  return status;
}

// Layer byte of grouped list entry i (0..24: the 15 slots, then the 10 additives) for a coat
// type; every other code keeps the whole list in layer 0.
std::uint8_t GroupedLayer(int coat, int i) {
  if (!core::IsLayeredGrouped(coat)) return 0;
  return static_cast<std::uint8_t>(i < 15 ? core::GroupedSlotLayer(coat, i) : core::AdditiveLayer(coat, i - 15));
}

// The grouped formula stores no class, so it follows from the position: entries 0 to 5 get class
// 0, 6 to 8 class 1, 9 to 11 class 2, 12 to 14 and the additives class 3. Both trials go through
// the same rule, so their entries can be matched.
void GroupedList(const core::HistoryRecord& h, int coat, List& l) {
  for (int i = 0; i < 15; ++i) {
    l.ids[i] = static_cast<std::int16_t>(h.Formula.Ids[i]);  // only the low 16 bits compare
    l.classes[i] = static_cast<std::uint8_t>(i < 6 ? 0 : i < 9 ? 1 : i < 12 ? 2 : 3);
    l.percents[i] = h.Formula.Amounts[i];
  }
  for (int k = 0; k < 10; ++k) {
    l.ids[15 + k] = h.ExtraIds[k];
    l.classes[15 + k] = 3;
    l.percents[15 + k] = h.ExtraAmounts[k];
  }
  for (int i = 0; i < kN; ++i) l.layers[i] = GroupedLayer(coat, i);
  // Has to follow the layer loop, which gives empty entries a layer too.
  for (int i = 0; i < kN; ++i)
    if (l.ids[i] == -1) l.layers[i] = 0, l.classes[i] = 0, l.percents[i] = 0.0;
}

// Slots bring their own layer and class. Additives have neither, so they get class 3 and, in a
// two-layer formula, split five and five between the layers.
void SlotList(const core::HistoryRecord& h, bool two_layer, List& l) {
  for (int i = 0; i < 15; ++i) {
    l.ids[i] = h.Slots.Ids[i];
    l.layers[i] = h.Slots.Layers[i];
    l.classes[i] = h.Slots.Classes[i];
    l.percents[i] = h.Slots.Amounts[i];
  }
  for (int k = 0; k < 10; ++k) {
    l.ids[15 + k] = h.ExtraIds[k];
    l.layers[15 + k] = two_layer && k >= 5 ? 1 : 0;
    l.classes[15 + k] = 3;
    l.percents[15 + k] = h.ExtraAmounts[k];
  }
}

// One set slot in layer 1 is enough to make a slot formula two-layered; the layer byte of an empty
// slot is ignored.
bool HasTopSlot(const core::HistoryRecord& h) {
  for (int i = 0; i < 15; ++i)
    if (h.Slots.Ids[i] != -1 && h.Slots.Layers[i] == 1) return true;
  return false;
}

}  // namespace

// The component whose share shrinks most sets the growth, since its weight in the can must become
// its new, smaller share. Example: 100 in the can with A 60 and B 40 percent, new formula 50 and
// 50. The ratios are 1.2 and 0.8, so the factor is 1.2 and the new weight 120; A needs 60 - 60 = 0
// and B needs 60 - 40 = 20.
int AddOnlyFactor(const std::int16_t* old_ids, const std::uint8_t* old_classes, const double* old_percents,
                  double old_weight, const std::int16_t* new_ids, const std::uint8_t* new_classes,
                  const double* new_percents, double* additions, double& new_weight, double max_growth) {
  // The batch can only grow: a factor below 1 would record less than is in the can.
  double factor = 1.0;
  for (int i = 0; i < kN; ++i) {
    if (new_ids[i] == -1) continue;
    const int j = FindOld(old_ids, old_classes, old_percents, new_ids[i], new_classes[i], true);
    if (j < 0) continue;
    if (new_percents[i] == 0.0) return -1;  // it is in the can and cannot be taken out
    double r = old_percents[j] / new_percents[i];
    // Capping does not fail at once; the shortfall shows below as a negative addition. With 100 in
    // the can and a component going from 30 to 10 percent, the ratio 3 is cut to 2, the weight
    // becomes 200 and the addition 20 - 30 = -10, which returns -1.
    if (r > max_growth) r = max_growth;
    if (r > factor) factor = r;
  }
  // Written as a negated comparison so that a NaN weight is refused along with 0 and negative
  // ones.
  if (!(old_weight > 0.0)) return -1;
  const double w = old_weight * factor;
  // Results gather here first, because a later entry may still fail and the caller's array must
  // then be untouched.
  double add[kN];
  for (int i = 0; i < kN; ++i) {
    if (new_ids[i] == -1) continue;
    add[i] = w * new_percents[i] / 100.0;
    const int j = FindOld(old_ids, old_classes, old_percents, new_ids[i], new_classes[i], false);
    if (j >= 0) {
      // What the can already holds of this component is taken off its new total; a component new
      // to the can keeps the full amount.
      add[i] -= old_percents[j] * old_weight / 100.0;
      // Must come before the negative test: the component that set the factor should come out at
      // 0, and rounding may leave it a hair below, which would otherwise fail the whole layer.
      if (std::fabs(add[i]) < kAdditionZero) add[i] = 0.0;
    }
    // Not reachable within the growth allowed.
    if (add[i] < 0.0) return -1;
  }
  for (int i = 0; i < kN; ++i)
    if (new_ids[i] != -1) additions[i] = add[i];
  new_weight = w;
  return 0;
}

// Fills all 25 additions, with 0 for entries that no pass covered. Without two_layer, entries of
// layer 1 are in no pass and so get 0.
int ComputeLayerAdditions(int two_layer, const std::int16_t* old_ids, const std::uint8_t* old_layers,
                          const std::uint8_t* old_classes, const double* old_percents, double old_weight0,
                          double old_weight1, const std::int16_t* new_ids, const std::uint8_t* new_layers,
                          const std::uint8_t* new_classes, const double* new_percents, double* additions,
                          double& new_weight0, double& new_weight1) {
  List o, n;
  for (int i = 0; i < kN; ++i) {
    o.ids[i] = old_ids[i], o.layers[i] = old_layers[i], o.classes[i] = old_classes[i], o.percents[i] = old_percents[i];
    n.ids[i] = new_ids[i], n.layers[i] = new_layers[i], n.classes[i] = new_classes[i], n.percents[i] = new_percents[i];
  }
  double local[kN];
  bool took_part[kN];
  // A local stands in for the second weight, so a one-layer call leaves the caller's new_weight1
  // as it was.
  double w1 = new_weight1;
  const int status = RunPasses(two_layer != 0, o, n, old_weight0, old_weight1, local, new_weight0, w1, took_part);
  if (two_layer != 0) new_weight1 = w1;
  for (int i = 0; i < kN; ++i) additions[i] = local[i];
  return status;
}

int ComputeSplitLayerAdditions(int two_layer, const std::int16_t* old_slot_ids, const std::uint8_t* old_layers,
                               const std::uint8_t* old_classes, const double* old_slot_percents,
                               const std::int16_t* old_additive_ids, const float* old_additive_percents,
                               double old_weight0, double old_weight1, const std::int16_t* new_slot_ids,
                               const std::uint8_t* new_layers, const std::uint8_t* new_classes,
                               const double* new_slot_percents, const std::int16_t* new_additive_ids,
                               const float* new_additive_percents, double* slot_additions, double* additive_additions,
                               double& new_weight0, double& new_weight1, double max_growth) {
  List o, n;
  for (int i = 0; i < 15; ++i) {
    o.ids[i] = old_slot_ids[i], o.layers[i] = old_layers[i], o.classes[i] = old_classes[i];
    o.percents[i] = old_slot_percents[i];
    n.ids[i] = new_slot_ids[i], n.layers[i] = new_layers[i], n.classes[i] = new_classes[i];
    n.percents[i] = new_slot_percents[i];
  }
  for (int k = 0; k < 10; ++k) {
    // Old and new additives get the same layer from their position, so an additive is matched
    // within its own half of the list.
    const std::uint8_t layer = two_layer != 0 && k >= 5 ? 1 : 0;
    o.ids[15 + k] = old_additive_ids[k], o.layers[15 + k] = layer, o.classes[15 + k] = 3;
    o.percents[15 + k] = old_additive_percents[k];
    n.ids[15 + k] = new_additive_ids[k], n.layers[15 + k] = layer, n.classes[15 + k] = 3;
    n.percents[15 + k] = new_additive_percents[k];
  }
  double local[kN];
  bool took_part[kN];
  double w1 = new_weight1;
  const int status =
      RunPasses(two_layer != 0, o, n, old_weight0, old_weight1, local, new_weight0, w1, took_part, max_growth);
  if (two_layer != 0) new_weight1 = w1;
  // Entries outside the passes keep the caller's values, unlike in ComputeLayerAdditions, which
  // sets them to 0.
  for (int i = 0; i < 15; ++i)
    if (took_part[i]) slot_additions[i] = local[i];
  for (int k = 0; k < 10; ++k)
    if (took_part[15 + k]) additive_additions[k] = static_cast<float>(local[15 + k]);
  return status;
}

// Takes its coat type and correction type from the current job and handles grouped and slot
// formulas through the same 25-entry lists.
int ComputeCurrentTrialAdditions() {
  const int t = core::CurrentHistoryStep;
  // Step 0 has no step before it to add to.
  if (t < 1 || t >= core::kHistorySteps) return 0;
  core::WorkRecord& job = CurrentJob();
  core::HistoryRecord& prev = core::HistoryTable[t - 1];
  core::HistoryRecord& cur = core::HistoryTable[t];
  const int coat = job.CoatType;
  const bool grouped = core::IsGroupedCoatType(coat);
  const bool two_layer = grouped ? core::IsLayeredGrouped(coat) : HasTopSlot(cur);
  // FinalWeight holds the only layer or, with two layers, the top one; the base layer then has its
  // own field. With one layer old_w1 goes unused by the passes.
  const double old_w0 = two_layer ? BaseFinalWeight(prev) : FinalWeight(prev);
  const double old_w1 = FinalWeight(prev);
  // Starting from the old weights matters when a grouped formula has correction type 0: no
  // computation runs and these values are stored below as they are.
  double w0 = old_w0, w1 = old_w1;
  int status = 0;
  List o, n;
  double add[kN];
  if (grouped) {
    if (job.CorrectionType != 0) {
      GroupedList(prev, coat, o);
      GroupedList(cur, coat, n);
      status = ComputeLayerAdditions(two_layer, o.ids, o.layers, o.classes, o.percents, old_w0, old_w1, n.ids, n.layers,
                                     n.classes, n.percents, add, w0, w1);
      for (int i = 0; i < 15; ++i) GroupedAdditions(cur)[i] = add[i];
      for (int k = 0; k < 10; ++k) AdditiveAdditions(cur)[k] = static_cast<float>(add[15 + k]);
    }
  } else {
    // The current trial decides whether there are two layers, and the previous trial's additives
    // are split by that same answer.
    SlotList(prev, two_layer, o);
    SlotList(cur, two_layer, n);
    status = ComputeLayerAdditions(two_layer, o.ids, o.layers, o.classes, o.percents, old_w0, old_w1, n.ids, n.layers,
                                   n.classes, n.percents, add, w0, w1);
    for (int i = 0; i < 15; ++i) SlotAdditions(cur)[i] = add[i];
    for (int k = 0; k < 10; ++k) AdditiveAdditions(cur)[k] = static_cast<float>(add[15 + k]);
  }
  if (two_layer) {
    BaseFinalWeight(cur) = w0;
    FinalWeight(cur) = w1;
  } else {
    FinalWeight(cur) = w0;
  }
  return status;
}

// Differs from ComputeCurrentTrialAdditions in that the caller names the step and coat, and the
// correction type is not looked at.
int ComputeTrialAdditions(int trial, int coat) {
  const int t = trial;
  if (t <= 0 || t >= core::kHistorySteps) return 0;
  core::HistoryRecord& prev = core::HistoryTable[t - 1];
  core::HistoryRecord& cur = core::HistoryTable[t];
  const bool slot_form = coat < 0 || !core::HoldsGroupedFormula(coat);
  const bool two_layer = core::IsLayeredGrouped(coat) || (!core::HoldsGroupedFormula(coat) && HasTopSlot(cur));
  // The other-materials weights are summed up in the last loop, so they have to start at 0.
  BaseFinalWeight(cur) = FinalWeight(cur) = 0.0;
  BaseOtherMaterialsWeight(cur) = OtherMaterialsWeight(cur) = 0.0;

  std::int16_t oid[15], nid[15];
  std::uint8_t ol[15], nl[15], oc[15], nc[15];
  double op[15], np[15];
  for (int i = 0; i < 15; ++i) {
    if (slot_form) {
      oid[i] = prev.Slots.Ids[i], ol[i] = prev.Slots.Layers[i], oc[i] = prev.Slots.Classes[i];
      op[i] = prev.Slots.Amounts[i];
      nid[i] = cur.Slots.Ids[i], nl[i] = cur.Slots.Layers[i], nc[i] = cur.Slots.Classes[i];
      np[i] = cur.Slots.Amounts[i];
    } else {
      const std::uint8_t cls = static_cast<std::uint8_t>(i < 6 ? 0 : i < 9 ? 1 : i < 12 ? 2 : 3);
      oid[i] = static_cast<std::int16_t>(prev.Formula.Ids[i]), nid[i] = static_cast<std::int16_t>(cur.Formula.Ids[i]);
      ol[i] = nl[i] = GroupedLayer(coat, i);
      oc[i] = nc[i] = cls;
      op[i] = prev.Formula.Amounts[i], np[i] = cur.Formula.Amounts[i];
    }
  }
  const double old_w0 = two_layer ? BaseFinalWeight(prev) : FinalWeight(prev);
  const double old_w1 = FinalWeight(prev);
  double w0 = old_w0, w1 = old_w1;
  double entry_additions[15], additive_additions[10];
  // Loaded with the stored additions first, because entries that take part in no pass are not
  // written and would otherwise be stored back uninitialised.
  for (int i = 0; i < 15; ++i) entry_additions[i] = slot_form ? SlotAdditions(cur)[i] : GroupedAdditions(cur)[i];
  for (int k = 0; k < 10; ++k) additive_additions[k] = AdditiveAdditions(cur)[k];
  const int status =
      ComputeSplitLayerAdditions(two_layer, oid, ol, oc, op, prev.ExtraIds, prev.ExtraAmounts, old_w0, old_w1, nid, nl,
                                 nc, np, cur.ExtraIds, cur.ExtraAmounts, entry_additions, additive_additions, w0, w1);
  for (int i = 0; i < 15; ++i) (slot_form ? SlotAdditions(cur) : GroupedAdditions(cur))[i] = entry_additions[i];
  if (two_layer) {
    BaseFinalWeight(cur) = w0;
    FinalWeight(cur) = w1;
  } else {
    FinalWeight(cur) = w0;
  }
  for (int k = 0; k < 10; ++k) {
    // Each additive weighs its percent of its own layer's new weight: 10 percent of a batch of 120
    // adds 12. If the layer could not be reached, w0 or w1 is the old weight and the share is
    // taken of that.
    const double share = cur.ExtraAmounts[k];
    if (!two_layer)
      OtherMaterialsWeight(cur) += share * w0 / 100.0;
    else if (k < 5)
      BaseOtherMaterialsWeight(cur) += share * w0 / 100.0;
    else
      OtherMaterialsWeight(cur) += share * w1 / 100.0;
    AdditiveAdditions(cur)[k] = static_cast<float>(additive_additions[k]);
  }
  return status;
}

// Gives 0 for a step outside the table, and for a coat type that holds a grouped formula without
// being a grouped coat type.
double TrialPigmentTotal(int trial) {
  if (trial < 0 || trial >= core::kHistorySteps) return 0.0;
  const core::HistoryRecord& h = core::HistoryTable[trial];
  const int coat = CurrentJob().CoatType;
  double s = 0.0;
  if (!core::HoldsGroupedFormula(coat)) {
    // Slots of the top layer are left out, so a two-layer formula gives the total of its base.
    for (int i = 0; i < 15; ++i)
      if (h.Slots.Ids[i] != -1 && h.Slots.Layers[i] == 0) s += h.Slots.Amounts[i];
  } else if (core::IsGroupedCoatType(coat)) {
    // The colorants of the base (or only) layer. A solid's and a three-coat's flop control 1
    // counts whether or not a colorant is set.
    const bool flop_always = core::IsSolid(coat) || core::IsThreeCoat(coat);
    for (int i = 0; i < 15; ++i)
      if (core::StructureSlotLayer(coat, i) == 0 && (h.Formula.Ids[i] != -1 || (flop_always && i == core::kFlopSlot0)))
        s += h.Formula.Amounts[i];
  }
  return s;
}

}  // namespace engine
