#include "engine/recipe/effect_pair_code.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"

namespace engine {

namespace {

// A colorant of a layer: its amount and where its effect rule is found.
struct Member {
  double* amount;
  int category;
  int id;
};

struct Formula {
  core::GroupedFormula* grouped;
  core::SlotFormula* slots;
  std::int16_t* additive_ids;
  float* additives;
};

struct Layer {
  std::vector<Member> members;
  int first, last;  // additive range
};

// The highest flop-control number whose name begins with the code; -1 when none.
int EffectAdditive(const char* code) {
  if (code[0] == '\0') return -1;
  int found = -1;
  for (int n = 0; n < core::kColorantSlots; ++n) {
    const char* name = core::ColorantName[core::kFlopControl][n];
    if (name[0] != '\0' && std::strncmp(name, code, core::kEffectAdditiveCodeLength) == 0) found = n;
  }
  return found;
}

void AddGroup(Layer& l, core::GroupedFormula& f, int slot0, int category, int from, int to) {
  for (int i = from; i <= to; ++i)
    if (f.Ids[slot0 + i] != -1) l.members.push_back({&f.Amounts[slot0 + i], category, f.Ids[slot0 + i]});
}

// The layers of the coat type: [0] base, [1] top; false for a coat type without layers.
bool Layers(int coat, Formula f, Layer (&layers)[2]) {
  core::GroupedFormula& g = *f.grouped;
  layers[0] = {{}, 0, 4};
  layers[1] = {{}, 5, 9};
  if (core::IsTwoCoat(coat)) {
    layers[0].last = 9;
    AddGroup(layers[0], g, 0, core::kAbsorption, 0, 5);
    AddGroup(layers[0], g, core::kMetallicSlot0, core::kMetallic, 0, 2);
    AddGroup(layers[0], g, core::kPearlSlot0, core::kPearl, 0, 2);
    AddGroup(layers[0], g, core::kFlopSlot0, core::kFlopControl, 0, 2);
    return true;
  }
  if (core::IsSolid(coat)) {
    layers[0].last = 9;
    AddGroup(layers[0], g, 0, core::kAbsorption, 0, 5);
    AddGroup(layers[0], g, core::kFlopSlot0, core::kFlopControl, 0, 0);
    return true;
  }
  if (core::IsThreeCoat(coat)) {
    AddGroup(layers[0], g, 0, core::kAbsorption, 0, 3);
    AddGroup(layers[0], g, core::kFlopSlot0, core::kFlopControl, 0, 0);
    AddGroup(layers[1], g, 0, core::kAbsorption, 4, 5);
    AddGroup(layers[1], g, core::kMetallicSlot0, core::kMetallic, 0, 2);
    AddGroup(layers[1], g, core::kPearlSlot0, core::kPearl, 0, 2);
    AddGroup(layers[1], g, core::kFlopSlot0, core::kFlopControl, 1, 2);
    return true;
  }
  if (core::IsCandy(coat)) {
    AddGroup(layers[0], g, 0, core::kAbsorption, 0, 3);
    AddGroup(layers[0], g, core::kMetallicSlot0, core::kMetallic, 0, 2);
    AddGroup(layers[0], g, core::kPearlSlot0, core::kPearl, 0, 2);
    AddGroup(layers[0], g, core::kFlopSlot0, core::kFlopControl, 0, 1);
    AddGroup(layers[1], g, 0, core::kAbsorption, 4, 5);
    AddGroup(layers[1], g, core::kFlopSlot0, core::kFlopControl, 2, 2);
    return true;
  }
  // The work's own slot types (multi-layer and its three-coat variant).
  if (core::IsWorkSlotCoatType(coat)) {
    core::SlotFormula& sf = *f.slots;
    for (int s = 0; s < core::kSlotCount; ++s) {
      if (sf.Ids[s] == -1 || sf.Layers[s] > 1) continue;
      layers[sf.Layers[s]].members.push_back({&sf.Amounts[s], sf.Classes[s], sf.Ids[s]});
    }
    return true;
  }
  return false;
}

// Limit modes [base, top] of the whole code.
void LimitModes(int code, int (&modes)[2]) {
  modes[0] = modes[1] = 0;
  switch (code) {
    case 1100:
      modes[0] = 1;
      break;
    case 1011:
      modes[0] = 2;
      break;
    case 3300:
      modes[0] = modes[1] = 1;
      break;
    case 3122:
      modes[0] = 1, modes[1] = 2;
      break;
    case 3211:
      modes[0] = 2, modes[1] = 1;
      break;
    case 3033:
      modes[0] = modes[1] = 2;
      break;
    default:
      break;
  }
}

bool Selects(int digit, int layer, bool one_layer) {
  if (one_layer) return layer == 0 && (digit == 1 || digit == 3);
  return digit == 3 || digit == layer + 1;
}

double Curve(double s) { return std::pow(2.4, -60.0 * std::pow(1.5, -0.7 * s)); }

struct RuleSums {
  double s = 0.0, sk = 0.0, sl = 0.0;
  bool contributed = false;
};

bool Counted(int id, int a, int b) { return id != a && id != b; }

// Writes an effect additive into the layer's range; returns the amount written (0 when
// the range has no entry for it).
float WriteAdditive(Formula f, const Layer& l, int additive, float value) {
  int entry = -1;
  for (int i = l.first; i <= l.last; ++i)
    if (f.additive_ids[i] == additive) entry = i;
  for (int i = l.first; entry == -1 && i <= l.last; ++i)
    if (f.additive_ids[i] == -1) entry = i;
  if (entry == -1) return 0.0f;
  f.additive_ids[entry] = static_cast<std::int16_t>(additive);
  f.additives[entry] = value;
  return value;
}

// One layer; false when its sum is 0.
bool ProcessLayer(Formula f, const Layer& l, int layer, const int (&digits)[4], int mode, bool one_layer, int a,
                  int b) {
  double s = 0.0;
  for (const Member& m : l.members) s += *m.amount;
  for (int i = l.first; i <= l.last; ++i)
    if (f.additive_ids[i] != -1 && Counted(f.additive_ids[i], a, b)) s += f.additives[i];
  if (s == 0.0) return false;
  for (const Member& m : l.members) *m.amount = *m.amount * 100.0 / s;
  for (int i = l.first; i <= l.last; ++i)
    if (f.additive_ids[i] != -1 && Counted(f.additive_ids[i], a, b))
      f.additives[i] = static_cast<float>(f.additives[i] * 100.0 / s);

  float acc[core::kColorantSlots] = {};
  RuleSums kind2, kind3;
  for (const Member& m : l.members) {
    if (m.category < 0 || m.category > 3 || m.id < 0 || m.id >= core::kColorantSlots) continue;
    const int kind = core::EffectPairCodes[m.category][m.id][0];
    const int linked = core::EffectPairCodes[m.category][m.id][1];
    const double k = core::EffectPairFactors[m.category][m.id][0], lf = core::EffectPairFactors[m.category][m.id][1];
    const double x = *m.amount;
    if (kind < 1 || kind > 3 || x == 0.0 || !Selects(digits[kind - 1], layer, one_layer)) continue;
    if (kind == 1) {
      if (linked >= 1 && linked <= core::kColorantSlots) acc[linked - 1] = static_cast<float>(acc[linked - 1] + k * x);
      continue;
    }
    RuleSums& r = kind == 2 ? kind2 : kind3;
    r.s += x, r.sk += k * x, r.sl += lf * x, r.contributed = true;
  }
  if (Selects(digits[1], layer, one_layer) && kind2.contributed && kind2.s > 0.0)
    acc[a] = static_cast<float>(acc[a] + kind2.sk / kind2.s + kind2.sl / kind2.s * Curve(kind2.s));
  if (Selects(digits[2], layer, one_layer) && kind3.contributed && kind3.s > 0.0)
    acc[b] = static_cast<float>(acc[b] + kind3.sk / kind3.s + kind3.sl / kind3.s * Curve(kind3.s - 25.0));
  if (Selects(digits[3], layer, one_layer)) acc[b] = static_cast<float>(acc[b] + 10.0);
  if (mode == 1 && acc[a] > 25.0f) acc[a] = 25.0f;
  if (mode == 2 && static_cast<double>(acc[a]) + acc[b] > 20.0) {
    const double factor = 20.0 / (static_cast<double>(acc[a]) + acc[b]);
    acc[a] = static_cast<float>(acc[a] * factor);
    acc[b] = static_cast<float>(acc[b] * factor);
  }
  double t = 0.0;
  for (const int additive : {a, b})
    if (acc[additive] != 0.0f) t += WriteAdditive(f, l, additive, acc[additive]);
  if (t > 0.0 && t < 100.0) {
    const double factor = (100.0 - t) / 100.0;
    for (const Member& m : l.members) *m.amount *= factor;
    for (int i = l.first; i <= l.last; ++i)
      if (f.additive_ids[i] != -1 && Counted(f.additive_ids[i], a, b))
        f.additives[i] = static_cast<float>(f.additives[i] * factor);
  }
  return true;
}

template <class Record>
void Apply(Record& stored, std::int16_t code, int coat) {
  const int a = EffectAdditive(core::EffectAdditiveCodes[0]), b = EffectAdditive(core::EffectAdditiveCodes[1]);
  if (a == -1 || b == -1) return;
  // Working copies, written back only when the formula was processed.
  core::GroupedFormula grouped = stored.Formula;
  core::SlotFormula slots = stored.Slots;
  std::int16_t ids[core::kExtraMaterials];
  float amounts[core::kExtraMaterials];
  std::copy(std::begin(stored.ExtraIds), std::end(stored.ExtraIds), ids);
  std::copy(std::begin(stored.ExtraAmounts), std::end(stored.ExtraAmounts), amounts);
  const Formula f{&grouped, &slots, ids, amounts};
  Layer layers[2];
  if (!Layers(coat, f, layers)) return;
  int digits[4] = {};
  if (code >= 0 && code <= 9999)
    for (int k = 3, c = code; k >= 0; --k, c /= 10) digits[k] = c % 10;
  int modes[2];
  LimitModes(code, modes);
  const bool one_layer = core::IsSingleLayerGrouped(coat);
  if (one_layer) {
    if (!ProcessLayer(f, layers[0], 0, digits, modes[0], true, a, b)) return;
  } else {
    for (int layer = 0; layer < 2; ++layer) ProcessLayer(f, layers[layer], layer, digits, modes[layer], false, a, b);
  }
  stored.Formula = grouped;
  stored.Slots = slots;
  std::copy(ids, ids + core::kExtraMaterials, stored.ExtraIds);
  std::copy(amounts, amounts + core::kExtraMaterials, stored.ExtraAmounts);
}

}  // namespace

void ApplyEffectPairCode(int source, std::int16_t code, int coat_type, int index) {
  if (source == kEffectPairSourceOutput && index >= 0 && index < core::kOutputCount)
    Apply(core::OutputTable[index], code, coat_type);
  else if (source == kEffectPairSourceHistory && index >= 0 && index < core::kHistorySteps)
    Apply(core::HistoryTable[index], code, coat_type);
}

}  // namespace engine
