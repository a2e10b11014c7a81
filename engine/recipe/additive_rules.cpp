/*
 * Rebalances the additives and colorants of a formula in place, one coat layer at a time. An entry
 * point checks the edition, gathers pointers to the caller's amounts into a Layer with its range
 * of additive entries, and picks a rule by paint line and coat type. The rules set certain
 * additives, some from a reference list, and scale what remains to fill the layer. Where a base
 * pass returns false, the top pass is skipped too. Rule D works differently: it takes no layer and
 * edits the list stored in the history or output table.
 */
#include "engine/recipe/additive_rules.h"

#include <cmath>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/work_tables.h"
#include "engine/recipe/append_corrections.h"
#include "engine/recipe/job_fields.h"

namespace engine {

namespace {

// The same single-precision value is stored as the additive's amount and subtracted from 100, so
// the colorants are scaled to exactly the share the list leaves them.
constexpr float kSixth = 16.666666f;  // 100 / 6 in single precision
constexpr float kThird = 33.333332f;  // 100 / 3 in single precision
constexpr float kRuleDAdditive11 = 9.1f;

// A colorant of a layer: its amount, class (0 absorption .. 3 flop control) and id.
struct Member {
  // Points into the caller's amount array: scaling a member changes the formula itself, nothing is
  // copied back, and a layer must not outlive those arrays.
  double* amount;
  int cls;
  int id;
};

// Two parallel arrays of ten entries, where id -1 marks an empty one. In a two-layer formula the
// slot rules give entries 0 to 4 to the base and 5 to 9 to the top.
struct Additives {
  std::int16_t* ids;
  float* amounts;
};

struct Layer {
  std::vector<Member> members;
  int first, last;  // the additive range
};

// A read-only additive list (the reference formula's).
struct Reference {
  // Null means that there is no reference formula at all, which is not the same as a reference
  // without the wanted additive: rule C stops on the first and reads the second as amount 0.
  const std::int16_t* ids = nullptr;
  const float* amounts = nullptr;
  explicit operator bool() const { return ids != nullptr; }
};

// The last entry of the range whose id is n, or -1.
int Find(const std::int16_t* ids, int first, int last, int n) {
  int found = -1;
  for (int i = first; i <= last; ++i)
    if (ids[i] == n) found = i;
  return found;
}

// The entry of additive n in the range, given the first empty entry when the range holds
// none; -1 when it holds neither (nothing is written then).
int Ensure(Additives a, int first, int last, int n, float amount) {
  // The whole range is searched before an empty entry is taken, so an additive already listed
  // keeps its place and only its amount is replaced.
  int i = Find(a.ids, first, last, n);
  for (int k = first; i == -1 && k <= last; ++k)
    if (a.ids[k] == -1) i = k;
  if (i == -1) return -1;
  a.ids[i] = static_cast<std::int16_t>(n);
  a.amounts[i] = amount;
  return i;
}

// The factor is narrowed to float first, while colorants are scaled in double, so a rescaled layer
// meets its sum only to within single-precision rounding.
void ScaleAdditive(float& amount, double f) { amount = amount * static_cast<float>(f); }

bool Excluded(int id, std::initializer_list<int> ids) {
  for (const int e : ids)
    if (id == e) return true;
  return false;
}

// Sum of the layer's colorants and of its used additives other than `excluded`.
double LayerSum(const Layer& l, Additives a, std::initializer_list<int> excluded) {
  double sum = 0.0;
  for (const Member& m : l.members) sum += *m.amount;
  for (int i = l.first; i <= l.last; ++i)
    if (a.ids[i] != -1 && !Excluded(a.ids[i], excluded)) sum += a.amounts[i];
  return sum;
}

// Needs the same exclusion list as the LayerSum call that produced the factor. With a sum of 64
// and an aim of 80 the factor is 1.25, and the parts that were counted then add up to 80.
void ScaleLayer(const Layer& l, Additives a, std::initializer_list<int> excluded, double f) {
  for (const Member& m : l.members) *m.amount *= f;
  for (int i = l.first; i <= l.last; ++i)
    if (a.ids[i] != -1 && !Excluded(a.ids[i], excluded)) ScaleAdditive(a.amounts[i], f);
}

// ---- The current job ---------------------------------------------------------------

int PaintLine() { return core::CurrentPaintSystem; }
int CoatType() { return CurrentJob().CoatType; }

Reference SelectedCandidateList() {
  const int c = core::CurrentOutput;
  if (c < 0 || c >= core::kOutputCount) return {};
  return {core::OutputTable[c].ExtraIds, core::OutputTable[c].ExtraAmounts};
}

// Trial 3 reads entry 2 of the history; trial 0 or a negative step falls back to the chosen
// candidate. A step past the end of the table gives no reference, without that fallback.
Reference ReferenceList() {
  const int t = core::CurrentHistoryStep;
  if (t >= 1 && t < core::kHistorySteps)
    return {core::HistoryTable[t - 1].ExtraIds, core::HistoryTable[t - 1].ExtraAmounts};
  if (t >= core::kHistorySteps) return {};
  return SelectedCandidateList();
}

// ---- Layers ------------------------------------------------------------------------

struct Grouped {
  // Indexed by class number, so the arrays must be listed as absorption, metallic, pearl, flop
  // control.
  std::int32_t* ids[4];
  double* amounts[4];
};

void AddGroup(Layer& l, const Grouped& g, int cls, int from, int to) {
  for (int i = from; i <= to; ++i)
    if (g.ids[cls][i] != -1) l.members.push_back({&g.amounts[cls][i], cls, g.ids[cls][i]});
}

// The members of one paint layer, class by class, with its additive range.
Layer LayoutLayer(const Grouped& g, const core::CoatLayer& layer) {
  // The layout's ranges exclude their end and Layer's include it, hence the -1: a range from 5 to
  // 10 becomes entries 5 to 9.
  Layer l{{}, layer.additives.from, layer.additives.to - 1};
  for (int cls = 0; cls < 4; ++cls) AddGroup(l, g, cls, layer.kinds[cls].from, layer.kinds[cls].to - 1);
  return l;
}

Layer SingleLayer(const Grouped& g) { return LayoutLayer(g, core::kWholeGroupedLayer); }
Layer BaseLayer(const Grouped& g, int coat) { return LayoutLayer(g, core::CoatLayoutOf(coat).layer[0]); }
Layer TopLayer(const Grouped& g, int coat) { return LayoutLayer(g, core::CoatLayoutOf(coat).layer[1]); }

struct Slots {
  std::int16_t* ids;
  double* amounts;
  std::uint8_t* layers;
  std::uint8_t* classes;
};

// A slot belongs to a layer by its own layer number, not by its position, so all 15 are scanned
// and the empty ones skipped.
Layer SlotLayer(const Slots& s, int layer, int first, int last) {
  Layer l{{}, first, last};
  for (int i = 0; i < 15; ++i)
    if (s.ids[i] != -1 && s.layers[i] == layer) l.members.push_back({&s.amounts[i], s.classes[i], s.ids[i]});
  return l;
}

// ---- Rule A ------------------------------------------------------------------------

void RuleA(const Layer& top, Additives a, Reference ref) {
  if (!ref) return;
  const int rf6 = Find(ref.ids, 5, 9, 6), rf12 = Find(ref.ids, 5, 9, 12);
  if (rf6 == -1 && rf12 == -1) return;
  const float F = rf6 == -1 ? 0.0f : ref.amounts[rf6], G = rf12 == -1 ? 0.0f : ref.amounts[rf12];
  const int f6 = Find(a.ids, 5, 9, 6), f12 = Find(a.ids, 5, 9, 12), f10 = Find(a.ids, 5, 9, 10);
  const float L = f6 == -1 ? 0.0f : a.amounts[f6], K = f12 == -1 ? 0.0f : a.amounts[f12];
  // Amounts that already match the reference to within 0.01 end the rule here, before additive 10
  // or the colorants are touched.
  if (std::fabs(F - L) < 0.01f && std::fabs(G - K) < 0.01f) return;
  double H = 0.0;
  for (const Member& m : top.members) H += *m.amount;
  if (100.0 - H <= 0.0) return;
  if (f6 != -1) a.amounts[f6] = F;
  if (f12 != -1) a.amounts[f12] = G;
  // With colorants H = 60, F = 10 and G = 15, additive 10 gets the remaining 15. With H = 80 and F
  // = G = 15 the rest is -10: additive 10 goes to 0 and the colorants are scaled by 70 / 80 to
  // make room.
  const double rest = 100.0 - H - F - G;
  if (rest < 0.0) {
    if (f10 != -1) a.amounts[f10] = 0.0f;
    if (H != 0.0)
      for (const Member& m : top.members) *m.amount *= (100.0 - F - G) / H;
  } else if (f10 != -1) {
    a.amounts[f10] = static_cast<float>(rest);
  }
}

// ---- Rule B ------------------------------------------------------------------------

int LineAdditive() { return PaintLine() == 1 ? 8 : 9; }

// An id counts only together with its class: flop control 2 is in the first group, absorption 2 is
// not. Pearls fall in the second group.
bool FirstGroup(const Member& m) {
  return (m.cls == 0 && m.id == 67) || m.cls == 1 || (m.cls == 3 && (m.id == 2 || m.id == 3));
}

// One layer pass; false when the layer holds nothing (the top step is then skipped too).
bool RuleBLayer(const Layer& l, Additives a, Reference ref, bool keep_additive_11) {
  const int line = LineAdditive();
  const int rv = ref ? Find(ref.ids, l.first, l.last, line) : -1;
  const bool ref_has_line = rv != -1;
  const float v = ref_has_line ? ref.amounts[rv] : 0.0f;
  double u = 0.0, o = 0.0;
  for (const Member& m : l.members) (FirstGroup(m) ? u : o) += *m.amount;
  // The second group also takes in the other additives. Additive 11 and the line additive stay out
  // because the rule sets their amounts separately.
  for (int i = l.first; i <= l.last; ++i)
    if (a.ids[i] != -1 && a.ids[i] != 11 && a.ids[i] != line) o += a.amounts[i];
  const int fw = Find(a.ids, l.first, l.last, line);
  const double w = fw == -1 ? 0.0 : a.amounts[fw];
  const double all = u + o + w;
  // Additive 11 is not part of this sum, so a layer holding nothing else counts as empty.
  // Returning here also protects the division by `all` below.
  if (all == 0.0) return false;
  // A mixed layer needs a second group to hold its ratio to; without one it is scaled as a
  // layer that the first group dominates.
  if (u / all < 0.75 && o != 0.0) {
    const double r = u / o;
    // Solves three conditions at once: the groups keep their ratio r, additive 11 is one fifth of
    // second group plus line additive (O + v = 5 A), and U + O + v + A = 100. For r = 0.8 and v =
    // 10, A = 108 / 10 = 10.8, O = 44 and U = 35.2, which with v make 100.
    const double A = (r * v + 100.0) / (5.0 * r + 6.0);
    const double O = 5.0 * A - v;
    const double U = r * O;
    if (ref_has_line) Ensure(a, l.first, l.last, line, v);
    Ensure(a, l.first, l.last, 11, static_cast<float>(A));
    // For a nonzero u both factors are equal, as U / u = r O / u = O / o; the test only avoids
    // dividing by 0 when the first group is empty.
    const double fu = u != 0.0 ? U / u : 1.0, fo = O / o;
    for (const Member& m : l.members) *m.amount *= FirstGroup(m) ? fu : fo;
    for (int i = l.first; i <= l.last; ++i)
      if (a.ids[i] != -1 && a.ids[i] != 11 && a.ids[i] != line) ScaleAdditive(a.amounts[i], fo);
    return true;
  }
  // Must come before the sum below. Once removed, additive 11 no longer takes a share of the
  // layer; when kept, it is counted and scaled along with the colorants.
  if (!keep_additive_11)
    for (int i = l.first; i <= l.last; ++i)
      if (a.ids[i] == 11) a.ids[i] = -1, a.amounts[i] = 0.0f;
  // The line additive keeps the reference amount and the others share what is left: with v = 12
  // and a sum of 110 they are scaled by 88 / 110 = 0.8.
  double aim = 100.0;
  if (ref_has_line) {
    Ensure(a, l.first, l.last, line, v);
    aim = 100.0 - v;
  }
  const double sum = LayerSum(l, a, {line});
  if (sum != 0.0) ScaleLayer(l, a, {line}, aim / sum);
  return true;
}

// Additive 11 gets a flat 20 percent here, whatever the reference says, and everything else in the
// top layer is scaled to 80.
void RuleBTop(const Layer& top, Additives a) {
  Ensure(a, 5, 9, 11, 20.0f);
  const double T = LayerSum(top, a, {11});
  if (T != 0.0) ScaleLayer(top, a, {11}, 80.0 / T);
}

// ---- Rule C ------------------------------------------------------------------------

// False when there is no reference list at all (the whole call then changes nothing).
bool RuleC467(const Layer& l, Additives a, Reference ref) {
  if (!ref) return false;
  const int r4 = Find(ref.ids, l.first, l.last, 4);
  // Additives 4, 6 and 7 get set amounts, so they are left out of the sum that is scaled. With 10
  // of additive 4 the others must fill 100 - 33.33 - 10 = 56.67; if they sum to 85, the factor is
  // 0.667.
  const double T = LayerSum(l, a, {4, 6, 7});
  float a4 = 0.0f;
  if (r4 != -1) {
    a4 = ref.amounts[r4];
    Ensure(a, l.first, l.last, 4, a4);
  }
  Ensure(a, l.first, l.last, 6, kSixth);
  Ensure(a, l.first, l.last, 7, kSixth);
  if (T != 0.0) ScaleLayer(l, a, {4, 6, 7}, (100.0 - kSixth - kSixth - a4) / T);
  return true;
}

// Needs no reference list. The given additive takes a third and the rest of the layer two thirds:
// a sum of 80 is scaled by 66.67 / 80 = 0.833.
void RuleC5(const Layer& l, Additives a, int additive) {
  const double T = LayerSum(l, a, {additive});
  Ensure(a, l.first, l.last, additive, kThird);
  if (T != 0.0) ScaleLayer(l, a, {additive}, (100.0 - kThird) / T);
}

// ---- Rule D ------------------------------------------------------------------------

bool BinderOrAux(int id) {
  // The range test also turns away the -1 of an empty entry, so callers can pass ids unchecked.
  if (id < 0 || id >= core::kColorantSlots) return false;
  return core::FfLayerRole[id] == 3 || core::FfLayerRole[id] == 5;
}

// Edits the additive list of the current trial, or of the chosen candidate before the first.
void RuleD() {
  Additives a{};
  // Edits the list of step t itself, whereas ReferenceList reads that of step t - 1. A step past
  // the table's end changes nothing.
  const int t = core::CurrentHistoryStep;
  if (t >= 0 && t < core::kHistorySteps) {
    a = {core::HistoryTable[t].ExtraIds, core::HistoryTable[t].ExtraAmounts};
  } else if (t < 0 && core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount) {
    a = {core::OutputTable[core::CurrentOutput].ExtraIds, core::OutputTable[core::CurrentOutput].ExtraAmounts};
  } else {
    return;
  }
  const int i11 = Find(a.ids, 5, 9, 11);
  double B = 0.0;
  for (int i = 5; i <= 9; ++i)
    if (BinderOrAux(a.ids[i])) B += a.amounts[i];
  // Without additive 11, or without binder or auxiliary amounts to exchange with, there is nothing
  // to shift; B is also a divisor below.
  if (i11 == -1 || a.amounts[i11] == 0.0f || B == 0.0) return;
  // What additive 11 holds above its set amount goes to the others: at 12.1 with B = 30, d is 3, f
  // is 33 / 30 = 1.1, and the sum stays 42.1. A second run finds d exactly 0 and stops, because
  // the stored value is the same float constant.
  const double d = static_cast<double>(a.amounts[i11]) - static_cast<double>(kRuleDAdditive11);
  if (d == 0.0) return;
  a.amounts[i11] = kRuleDAdditive11;
  const double f = d > 0.0 ? (B + d) / B : B / (B - d);
  for (int i = 5; i <= 9; ++i) {
    if (i == i11) continue;
    if (a.ids[i] == -1) break;
    if (BinderOrAux(a.ids[i])) ScaleAdditive(a.amounts[i], f);
  }
}

bool RulesApply() { return core::CurrentEdition().additive_rules; }

// When this holds, the one-layer grouped form of rule B keeps additive 11 in a layer dominated by
// the first group; its other callers pass false.
bool AppendWithLimitAfterFirstTrial() {
  const core::WorkRecord& w = CurrentJob();
  return w.CorrectionType == 1 && w.AppendMode == kAppendWithLimit && core::CurrentHistoryStep >= 1;
}

}  // namespace

void ApplyAdditiveRules(std::int32_t (&absorption_ids)[6], double (&absorption)[6], std::int32_t (&metallic_ids)[3],
                        double (&metallic)[3], std::int32_t (&pearl_ids)[3], double (&pearl)[3],
                        std::int32_t (&flop_ids)[3], double (&flop)[3], std::int16_t (&additive_ids)[10],
                        float (&additives)[10], int /*unused*/) {
  if (!RulesApply()) return;
  const Grouped g{{absorption_ids, metallic_ids, pearl_ids, flop_ids}, {absorption, metallic, pearl, flop}};
  const Additives a{additive_ids, additives};
  const int coat = CoatType();
  const bool one_layer = core::IsSingleLayerGrouped(coat), two_layers = core::IsLayeredGrouped(coat);
  switch (PaintLine()) {
    case 0:
      if (two_layers) RuleA(TopLayer(g, 4), a, ReferenceList());  // the three-coat top members, also for candy
      break;
    case 1:
    case 2:
      if (one_layer) {
        RuleBLayer(SingleLayer(g), a, ReferenceList(), AppendWithLimitAfterFirstTrial());
      } else if (two_layers && RuleBLayer(BaseLayer(g, coat), a, ReferenceList(), false)) {
        // Reached only if the base pass found something to work on; an empty base layer leaves the
        // top layer unchanged.
        RuleBTop(TopLayer(g, coat), a);
      }
      break;
    case 3:
    case 6:
      if (core::IsTwoCoat(coat)) {
        RuleC467(SingleLayer(g), a, ReferenceList());
      } else if (core::IsSolid(coat)) {
        RuleC5(BaseLayer(g, coat), a, 5);  // the solid's own colorants only
      } else if (core::IsThreeCoat(coat)) {
        RuleC5(BaseLayer(g, coat), a, 5);
        RuleC5(TopLayer(g, coat), a, 6);
      } else if (core::IsCandy(coat)) {
        // Without a reference list the first rule returns false, and the top layer is then left
        // alone as well, although its own rule needs no reference.
        if (RuleC467(BaseLayer(g, coat), a, ReferenceList())) RuleC5(TopLayer(g, coat), a, 6);
      }
      break;
    case 8:
      if (core::IsThreeCoat(coat)) RuleD();
      break;
    default:
      break;
  }
}

void ApplySlotAdditiveRulesOneLayer(std::int16_t (&ids)[15], double (&amounts)[15], std::uint8_t (&layers)[15],
                                    std::uint8_t (&classes)[15], std::int16_t (&additive_ids)[10],
                                    float (&additives)[10]) {
  if (!RulesApply()) return;
  const Slots s{ids, amounts, layers, classes};
  const Additives a{additive_ids, additives};
  const int coat = CoatType();
  switch (PaintLine()) {
    case 1:
    case 2:
      // Only slots of layer 0 become members, but the additive range spans all ten entries, so
      // additives in entries 5 to 9 count towards this layer too.
      RuleBLayer(SlotLayer(s, 0, 0, 9), a, ReferenceList(), false);
      break;
    case 3:
    case 6:
      if (core::IsMultiLayerSlotType(coat) && core::CanHaveOneLayer(coat))
        RuleC467(SlotLayer(s, 0, 0, 9), a, ReferenceList());
      if (core::IsThreeCoatSlotType(coat) && core::CanHaveOneLayer(coat)) RuleC5(SlotLayer(s, 0, 0, 9), a, 5);
      break;
    default:
      break;
  }
}

void ApplySlotAdditiveRulesTwoLayers(std::int16_t (&ids)[15], double (&amounts)[15], std::uint8_t (&layers)[15],
                                     std::uint8_t (&classes)[15], std::int16_t (&additive_ids)[10],
                                     float (&additives)[10]) {
  if (!RulesApply()) return;
  const Slots s{ids, amounts, layers, classes};
  const Additives a{additive_ids, additives};
  const int coat = CoatType();
  switch (PaintLine()) {
    case 0:
      // The reference here is the chosen candidate whatever the current trial; the grouped variant
      // goes through ReferenceList and can use the previous trial.
      RuleA(SlotLayer(s, 1, 5, 9), a, SelectedCandidateList());
      break;
    case 1:
    case 2:
      if (RuleBLayer(SlotLayer(s, 0, 0, 4), a, ReferenceList(), false)) RuleBTop(SlotLayer(s, 1, 5, 9), a);
      break;
    case 3:
    case 6:
      if (core::IsMultiLayerSlotType(coat) && core::CanHaveTwoLayers(coat)) {
        if (RuleC467(SlotLayer(s, 0, 0, 4), a, ReferenceList())) RuleC5(SlotLayer(s, 1, 5, 9), a, 6);
      } else if (core::IsThreeCoatSlotType(coat) && core::CanHaveTwoLayers(coat)) {
        // Neither call depends on a reference or on the other's result, so both layers are treated
        // unconditionally, each within its own half of the additive list.
        RuleC5(SlotLayer(s, 0, 0, 4), a, 5);
        RuleC5(SlotLayer(s, 1, 5, 9), a, 6);
      }
      break;
    case 8:
      // Rule D takes none of the arguments: it finds its list through the current step or
      // candidate, so that selection must be right before the call.
      if (core::IsThreeCoatVariant(coat)) RuleD();
      break;
    default:
      break;
  }
}

void ApplySlotAdditiveRules(std::int16_t (&ids)[15], double (&amounts)[15], std::uint8_t (&layers)[15],
                            std::uint8_t (&classes)[15], std::int16_t (&additive_ids)[10], float (&additives)[10],
                            int kind) {
  if (kind == 0) ApplySlotAdditiveRulesOneLayer(ids, amounts, layers, classes, additive_ids, additives);
  if (kind == 1) ApplySlotAdditiveRulesTwoLayers(ids, amounts, layers, classes, additive_ids, additives);
}

}  // namespace engine
