/*
 * Corrects one history step of a job: it loads a starting formula, searches for new amounts,
 * shares out the additives, sets the weights, predicts the result and stores the step.
 * RunWpxCorrection builds a WpxCorrectionRun, which refers straight into the global work and
 * history tables, and passes it from helper to helper. Each helper relies on what the one before
 * left in the run or the record, so their order must stay. Grouped and slot formulas share this
 * path and part where ids, amounts and layers are read or written. The blend, room and scale-up
 * arithmetic works on figures handed in as arguments.
 */
#include "app/editions/weighing/wpx_correction.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/mainwindow/tools/trial_prediction.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/correction_entry.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/slot_correction.h"
#include "engine/recipe/append_corrections.h"
#include "engine/recipe/effect_pair_code.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/trial_additions.h"
#include "engine/texture/texture_prediction.h"
#include "platform/bytes/bytes.h"

namespace app {

namespace {

using core::kExtraMaterials;
using core::kFlopSlot0;
using core::kGroupedSlots;
using core::kMetallicSlot0;
using core::kPearlSlot0;

bool IsFlop(int i) { return i >= kFlopSlot0; }

// Adds by layer flag without looking at ids, so an empty slot must hold 0; LoadCorrectionFormula
// sees to that.
double LayerSum(const std::array<bool, kGroupedSlots>& layer, const WpxAmounts& a) {
  double s = 0.0;
  for (int i = 0; i < kGroupedSlots; ++i)
    if (layer[i]) s += a[i];
  return s;
}

// Slots outside the layer stay as they are, so the layers of one formula can be scaled one after
// the other.
void ScaleLayer(const std::array<bool, kGroupedSlots>& layer, WpxAmounts& a, double factor) {
  for (int i = 0; i < kGroupedSlots; ++i)
    if (layer[i]) a[i] *= factor;
}

// The additive slots of a layer: the ten of a one-layer formula, 1-5 and 6-10 of a layered one.
std::array<bool, kExtraMaterials> AdditiveLayer(bool layered, bool top) {
  std::array<bool, kExtraMaterials> out{};
  for (int k = 0; k < kExtraMaterials; ++k) out[k] = !layered || (top ? k >= 5 : k < 5);
  return out;
}

struct Counts {
  int absorption = 0, metallic = 0, pearl = 0, flop = 0;
};

// An id of -1 marks an empty slot. The group follows from the slot's position alone, by comparing
// it with the first slot of each later group.
Counts CountPresent(const WpxIds& ids) {
  Counts n;
  for (int i = 0; i < kGroupedSlots; ++i) {
    if (ids[i] == -1) continue;
    int& c = i < kMetallicSlot0 ? n.absorption : i < kPearlSlot0 ? n.metallic : i < kFlopSlot0 ? n.pearl : n.flop;
    ++c;
  }
  return n;
}

// A slot formula's search: its layers' ratio goes with the work's ratio.
void OptimizeSlots(int job, double ratio, core::SlotFormula& s, WpxAmounts& a, int iterations) {
  engine::OptimizeSlotFormula(job, ratio, core::LayerRatio(core::WorkTable[job]), s.Ids, s.Layers, s.Classes, a.data(),
                              iterations);
}

// The four groups are passed as pointers into the same two arrays, so the new amounts land in `a`
// itself and the caller must copy the old ones first if it still needs them.
void Optimize(int job, double ratio, WpxIds& ids, WpxAmounts& a, int iterations) {
  const Counts n = CountPresent(ids);
  engine::OptimizeFormula(job, ratio, ids.data(), a.data(), n.absorption, ids.data() + kMetallicSlot0,
                          a.data() + kMetallicSlot0, n.metallic, ids.data() + kPearlSlot0, a.data() + kPearlSlot0,
                          n.pearl, ids.data() + kFlopSlot0, a.data() + kFlopSlot0, n.flop, iterations);
}

// The addresses of the step's two final weights go along, so the search works on the record's own
// fields. CorrectByMethod takes a result of -1 as a refusal.
int OptimizeAppend(int job, double ratio, WpxIds& ids, WpxAmounts& a, core::HistoryRecord& step) {
  const Counts n = CountPresent(ids);
  return engine::OptimizeCorrection(job, ratio, ids.data(), a.data(), n.absorption, ids.data() + kMetallicSlot0,
                                    a.data() + kMetallicSlot0, n.metallic, ids.data() + kPearlSlot0,
                                    a.data() + kPearlSlot0, n.pearl, ids.data() + kFlopSlot0, a.data() + kFlopSlot0,
                                    n.flop, kWpxCorrectionPolicy.remake.iterations, 1, &engine::FinalWeight(step),
                                    &engine::BaseFinalWeight(step));
}

int OptimizeSlotAppend(int job, double ratio, core::SlotFormula& s, WpxAmounts& a, const WpxAdditiveIds& additive_ids,
                       const WpxAdditiveAmounts& additives, core::HistoryRecord& step) {
  // The optimiser rescales the additives it is given; the room rules share them out afresh.
  float scratch[kExtraMaterials];
  for (int k = 0; k < kExtraMaterials; ++k) scratch[k] = static_cast<float>(additives[k]);
  return engine::OptimizeSlotCorrection(job, ratio, core::LayerRatio(core::WorkTable[job]), s.Ids, a.data(), s.Layers,
                                        s.Classes, additive_ids.data(), scratch, kWpxCorrectionPolicy.remake.iterations,
                                        1, &engine::FinalWeight(step), &engine::BaseFinalWeight(step));
}

// The correction messages are in English and Japanese only: another language shows none.
constexpr core::LocalText kWeightWrong{kWpxCorrectionPolicy.weight_wrong, "計量値の設定に不都合があります。"};
constexpr core::LocalText kVolumeWrong{kWpxCorrectionPolicy.volume_wrong,
                                       "計量値の設定に不都合があります。（目標重量が現在重量よりも小さい）"};

}  // namespace

std::string_view WpxWeightWrongText(int language) { return kWeightWrong.Own(language); }

std::string_view WpxVolumeWrongText(int language) { return kVolumeWrong.Own(language); }

WpxLayers WpxLayersOf(int coat) {
  WpxLayers l;
  l.layered = core::IsLayeredGrouped(coat);
  // A slot whose layer is neither 0 nor 1 joins no layer, so sums and scaling pass over it.
  for (int i = 0; i < kGroupedSlots; ++i) {
    const int layer = core::StructureSlotLayer(coat, i);
    if (layer == 0) l.base[i] = true;
    if (layer == 1) l.top[i] = true;
  }
  return l;
}

WpxLayers WpxSlotLayersOf(const core::SlotFormula& slots) {
  WpxLayers l;
  // Set even when no slot lies in the top layer, so the additives are split five and five for
  // every slot formula.
  l.layered = true;
  for (int i = 0; i < core::kSlotCount; ++i) {
    if (slots.Layers[i] == 0) l.base[i] = true;
    if (slots.Layers[i] == 1) l.top[i] = true;
  }
  return l;
}

void WpxRemakeSlotAmounts(const WpxLayers& layers, int t, const WpxIds& ids, const WpxAmounts& previous,
                          WpxAmounts& amounts) {
  constexpr double kPreviousShare = 0.2;
  // Only the first step is damped. With 10 before and 20 optimised, a slot gets 0.2 x 10 + 0.8 x
  // 20 = 18; later steps take the optimised amounts as they are.
  if (t == 1)
    for (int i = 0; i < kGroupedSlots; ++i)
      if (ids[i] != -1) amounts[i] = kPreviousShare * previous[i] + (1.0 - kPreviousShare) * amounts[i];
  for (const auto* layer : {&layers.base, &layers.top}) {
    const double sum = LayerSum(*layer, amounts);
    // Scales down only: a sum of 125 gives the factor 0.8, while a sum of 80 stays, and the room
    // rules deal with what is left.
    if (sum > 100.0) ScaleLayer(*layer, amounts, 100.0 / sum);
  }
}

void WpxRemakeAmounts(int coat, int t, const WpxIds& ids, const WpxAmounts& previous, double base_total,
                      WpxAmounts& amounts) {
  if (t == 1) {
    for (int i = 0; i < kGroupedSlots; ++i) {
      if (ids[i] == -1) continue;
      // The share of the amounts before the optimisation.
      const double w = core::IsTwoCoat(coat) ? (IsFlop(i) ? 0.6 : 0.35) : 0.2;
      // For 10 before and 20 optimised, a two-coat flop slot gets 0.6 x 10 + 0.4 x 20 = 14,
      // another two-coat slot 0.35 x 10 + 0.65 x 20 = 16.5, and a slot of any other coat type 18.
      amounts[i] = w * previous[i] + (1.0 - w) * amounts[i];
    }
  }
  const WpxLayers l = WpxLayersOf(coat);
  const double base = LayerSum(l.base, amounts);
  if (base > 0.0) {
    // Brings the base colorants back to the total they had before the search, so that REMAKE
    // changes their proportions and not their sum: with a total of 80 and a blended sum of 50 the
    // factor is 1.6. The test above also keeps a zero sum out of the division.
    ScaleLayer(l.base, amounts, base_total / base);
  } else if (core::IsSolid(coat)) {
    // Nothing left to share: the balance colorant takes the whole total.
    for (int i = 0; i < 6; ++i) amounts[i] = 0.0;
    amounts[kFlopSlot0] = base_total;
  }
  if (l.layered) {
    const double top = LayerSum(l.top, amounts);
    if (top > 100.0) ScaleLayer(l.top, amounts, 100.0 / top);
  }
}

// Works layer by layer. Take colorants of 70, a kind-5 additive of 10 and two others of 10 and 20:
// the room is 100 - 70 - 10 = 20, the others are scaled by 20 / 30 to 6.67 and 13.33, and the
// colorants keep the factor 70 / 70 = 1. The amounts in `previous` set the proportions and
// `current` is only the starting value of the result.
WpxAdditiveAmounts WpxApplyRoomRules(const WpxRoomInput& in, WpxAmounts& amounts) {
  const WpxLayers l = in.layers ? *in.layers : WpxLayersOf(in.coat_type);
  WpxAdditiveAmounts out = in.current;
  // An empty additive slot, or an input without a kind function, gives -1, so it is never treated
  // as kind 5.
  auto kind = [&](int k) { return in.additive_ids[k] == -1 || !in.kind_of ? -1 : in.kind_of(in.additive_ids[k]); };
  for (const bool top : {false, true}) {
    if (top && !l.layered) break;
    const auto& layer = top ? l.top : l.base;
    // The totals count additives 1-5 of a one-layer formula, the rules apply to all ten.
    const std::array<bool, kExtraMaterials> totals = AdditiveLayer(true, top);
    const std::array<bool, kExtraMaterials> slots = AdditiveLayer(l.layered, top);
    WpxAdditiveTotals a;
    for (int k = 0; k < kExtraMaterials; ++k) {
      if (!totals[k] || in.additive_ids[k] == -1) continue;
      a.all += in.previous[k];
      if (kind(k) == 5) a.kind5 += in.previous[k];
    }
    const double s = LayerSum(layer, amounts);
    // Can be negative. Colorants of 95 with a kind-5 additive of 10 leave -5: the other additives
    // become 0, and the colorants are then scaled by 90 / 95 to make way for the 10.
    const double room = 100.0 - s - a.kind5;
    double additive_sum = 0.0;
    for (int k = 0; k < kExtraMaterials; ++k) {
      if (!slots[k]) continue;
      const bool present = in.additive_ids[k] != -1;
      if (room <= 0.001 || (present && kind(k) == 5))
        out[k] = present && kind(k) == 5 ? in.previous[k] : 0.0;
      else if (present && a.all <= a.kind5)
        out[k] = 0.0;
      else if (present)
        out[k] = in.previous[k] * room / (a.all - a.kind5);
      // Taken from the new amounts, so the colorants below fill exactly what the additives really
      // use. An empty slot that kept its `current` amount counts too.
      additive_sum += out[k];
    }
    if (s > 0.0) ScaleLayer(layer, amounts, (100.0 - additive_sum) / s);
  }
  return out;
}

// With a current weight of 200, a target of 250 and an amount of 40, the slot's addition is 0.4 x
// 50 = 20. If colorants and additives sum to 96, the remainder is 0.04 x 50 = 2, so all additions
// and the remainder together make up the 50.
WpxScaleUp WpxScaleUpLayer(const std::array<bool, kGroupedSlots>& layer, const WpxAmounts& amounts,
                           const std::array<bool, kExtraMaterials>& additive_layer,
                           const WpxAdditiveAmounts& previous_additives, double current, double target) {
  WpxScaleUp out;
  const double added = target - current;  // C x f
  double colorants = 0.0, additives = 0.0;
  for (int i = 0; i < kGroupedSlots; ++i) {
    if (!layer[i]) continue;
    out.additions[i] = amounts[i] / 100.0 * added;
    colorants += amounts[i];
  }
  for (int k = 0; k < kExtraMaterials; ++k) {
    if (!additive_layer[k]) continue;
    out.additive_additions[k] = previous_additives[k] / 100.0 * added;
    additives += previous_additives[k];
  }
  out.remainder = (1.0 - (colorants + additives) / 100.0) * added;
  out.batch = target;
  return out;
}

void WpxCanWeightLoan::Lend(int step) {
  // Ends an earlier loan first; otherwise its kept weights would be overwritten and its step could
  // not be restored.
  Return();
  if (step < 1 || step >= core::kHistorySteps) return;
  core::HistoryRecord& before = core::HistoryTable[step - 1];
  core::HistoryRecord& shown = core::HistoryTable[step];
  kept_[0] = engine::WeightBeforeAdding(before), kept_[1] = engine::BaseWeightBeforeAdding(before);
  // The chained assignment takes the lent value back out of the record, so the exact comparison in
  // Return holds for as long as nobody writes the field.
  lent_[0] = engine::WeightBeforeAdding(before) = engine::WeightBeforeAdding(shown);
  lent_[1] = engine::BaseWeightBeforeAdding(before) = engine::BaseWeightBeforeAdding(shown);
  step_ = step;
}

void WpxCanWeightLoan::Return() {
  if (step_ < 1) return;
  core::HistoryRecord& before = core::HistoryTable[step_ - 1];
  // Both weights must still be the lent ones. If either differs, the record has been written
  // since, and putting the old values back would spoil the newer ones.
  if (engine::WeightBeforeAdding(before) == lent_[0] && engine::BaseWeightBeforeAdding(before) == lent_[1]) {
    engine::WeightBeforeAdding(before) = kept_[0];
    engine::BaseWeightBeforeAdding(before) = kept_[1];
  }
  // Marks the loan as ended, so a further Return, such as the one in the destructor, does nothing.
  step_ = -1;
}

bool WpxCorrectsInWindow(int coat_type) {
  return core::IsGroupedCoatType(coat_type) || core::IsWorkSlotCoatType(coat_type);
}

namespace {

// One correction of step t of a job in the window: the step's colorants with the amounts of the
// step before (a step that holds no colorant yet carries the formula forward), their layers and
// additives, and the optimisers over them.
struct WpxCorrectionRun {
  // Needs t of at least 1, because `prev` is bound to the record at t - 1; RunWpxCorrection checks
  // the range first.
  WpxCorrectionRun(int job, int t)
      : job(job),
        t(t),
        w(core::WorkTable[job]),
        coat(w.CoatType),
        slots(core::IsWorkSlotCoatType(coat)),
        cur(core::HistoryTable[t]),
        prev(core::HistoryTable[t - 1]) {}

  // Members are initialised in the order they are declared: `coat` reads `w`, and `slots` reads
  // `coat`, so keep that order.
  int job, t;
  core::WorkRecord& w;
  int coat;
  bool slots;
  core::HistoryRecord& cur;
  core::HistoryRecord& prev;
  core::SlotFormula slot{};  // the slot form's ids and layer and class bytes
  WpxIds ids{};
  WpxAmounts amounts{};
  WpxLayers layers{};
  WpxRoomInput room;
  // Taken before any search. It serves both the base layer's ratio and the total that REMAKE
  // scales back to.
  double d = 0.0;  // the base layer's colorant sum
  double ratio = 100.0;

  void Optimise(WpxAmounts& x, int iterations) {
    if (slots)
      OptimizeSlots(job, ratio, slot, x, iterations);
    else
      Optimize(job, ratio, ids, x, iterations);
  }
  int OptimiseAppend() {
    // A local object, so the step before gets its weights back on leaving this method, after the
    // search's result has been worked out.
    WpxCanWeightLoan loan;
    loan.Lend(t);
    return slots ? OptimizeSlotAppend(job, ratio, slot, amounts, room.additive_ids, room.previous, cur)
                 : OptimizeAppend(job, ratio, ids, amounts, cur);
  }
  // The step's slot form takes the run's amounts, so the slot prediction reads them.
  void PlaceSlots(const WpxAmounts& x) {
    if (!slots) return;
    // Copies ids, layers and classes along with the amounts, since the step may have been empty
    // and then has none of its own.
    cur.Slots = slot;
    std::copy(x.begin(), x.end(), cur.Slots.Amounts);
  }
};

// Ids and layout come from the step itself, or from the step before if it has none, but the
// amounts come from the step before, slot by slot. A colorant newly put into a slot therefore
// starts with whatever amount that slot held there.
void LoadCorrectionFormula(WpxCorrectionRun& r) {
  auto empty = [&r](const core::HistoryRecord& h) {
    return r.slots ? std::all_of(h.Slots.Ids, h.Slots.Ids + core::kSlotCount, [](auto id) { return id == -1; })
                   : std::all_of(h.Formula.Ids, h.Formula.Ids + kGroupedSlots, [](auto id) { return id == -1; });
  };
  const core::HistoryRecord& shape = empty(r.cur) ? r.prev : r.cur;
  r.slot = shape.Slots;
  for (int i = 0; i < kGroupedSlots; ++i) {
    r.ids[i] = r.slots ? r.slot.Ids[i] : shape.Formula.Ids[i];
    r.amounts[i] = r.ids[i] == -1 ? 0.0 : r.slots ? r.prev.Slots.Amounts[i] : r.prev.Formula.Amounts[i];
  }
  r.layers = r.slots ? WpxSlotLayersOf(r.slot) : WpxLayersOf(r.coat);
  r.room.coat_type = r.coat;
  if (r.slots) r.room.layers = r.layers;
  // Ids outside the colorant table give -1 and so count as an ordinary additive, without an index
  // past the table's ends.
  r.room.kind_of = [](int id) { return id >= 0 && id < core::kColorantSlots ? core::ColorantType[3][id] : -1; };
  for (int k = 0; k < kExtraMaterials; ++k) {
    r.room.additive_ids[k] = shape.ExtraIds[k];
    r.room.previous[k] = r.room.additive_ids[k] == -1 ? 0.0 : r.prev.ExtraAmounts[k];
    r.room.current[k] = r.cur.ExtraAmounts[k];
  }
  r.d = LayerSum(r.layers.base, r.amounts);
}

// The correction by the mixing method (0 REMAKE, 1 APPEND) and APPEND's kind; false, with its
// message said, when a weight check refuses it. `warn_check`: the initial-charge warning is due.
bool CorrectByMethod(WpxCorrectionRun& r, int mix, int kind, const std::function<void(std::string_view)>& say,
                     bool& warn_check) {
  const int language = core::CurrentLanguage;
  if (mix == 0) {
    // The search overwrites r.amounts, and the blend needs the amounts from before it.
    const WpxAmounts before = r.amounts;
    r.Optimise(r.amounts, kWpxCorrectionPolicy.remake.iterations);
    if (r.slots)
      WpxRemakeSlotAmounts(r.layers, r.t, r.ids, before, r.amounts);
    else
      WpxRemakeAmounts(r.coat, r.t, r.ids, before, r.d, r.amounts);
  } else if (mix == 1) {
    switch (kind) {
      case engine::kAppendWithLimit:
        // These flags are set and the target data written before the case falls through to the
        // search, which also starts from the final weights of the step before. Up to Limit enters
        // below and leaves all of this as it stands.
        for (int c : {1, 3})
          for (auto& flag : r.w.ClassLists[c]) flag = 1;
        core::AccessTargetData(r.job, core::kTargetWrite);
        engine::FinalWeight(r.cur) = engine::FinalWeight(r.prev);
        engine::BaseFinalWeight(r.cur) = engine::BaseFinalWeight(r.prev);
        [[fallthrough]];
      case engine::kUpToLimit:
        if (r.OptimiseAppend() == -1) {
          say(WpxWeightWrongText(language));
          return false;
        }
        // Read after the search, so that it reflects the work record as the search left it.
        warn_check = r.w.WarningMessage == 1;
        break;
      case engine::kAppendWithoutLimit:
        r.Optimise(r.amounts, kWpxCorrectionPolicy.remake.iterations);
        break;
      case engine::kUpToLimitWithDump:
      case engine::kScaleUp:
        // Only the one or top layer's weights are compared, also for the layered coat types.
        if (engine::WeightBeforeAdding(r.cur) > engine::BatchSize(r.w)) {
          say(WpxVolumeWrongText(language));
          return false;
        }
        // Scale Up skips the search: its formula stays as loaded and only the quantity grows.
        // Equal weights pass the check above.
        if (kind == engine::kUpToLimitWithDump) r.Optimise(r.amounts, kWpxLongIterations);
        break;
      default:
        break;
    }
  }
  return true;
}

// The warning looks at the corrected formula optimised once more; the run goes on with the
// corrected formula itself.
void CheckInitialCharge(WpxCorrectionRun& r, const WpxCorrectionWindow& window) {
  WpxAmounts check = r.amounts;
  r.Optimise(check, kWpxLongIterations);
  // The slot prediction reads the step's record, so the trial amounts must stand there for the
  // moment. PlaceCorrectedFormula later puts the corrected amounts over them.
  r.PlaceSlots(check);
  double de[10] = {};
  PredictTrialFormula(r.w, GroupedFormulaOf(r.ids, check), r.cur, de);
  // Must follow the prediction, which supplies the differences and the step's trial spectra used
  // here.
  core::FinalDeLevel = engine::FormulaObjective(de, r.w.TargetSpectra, r.cur.TrialSpectra);
  if (engine::NeedsInitialChargeWarning(kWpxCorrectionPolicy, core::FinalDeLevel) && window.warning)
    window.warning(core::FinalDeLevel);
}

// The corrected formula into the step, after the room rules; paint system 5 pairs its effect
// colorants as the shown output's code says.
void PlaceCorrectedFormula(WpxCorrectionRun& r) {
  // Also scales r.amounts in place, so it has to run before the amounts are copied into the record
  // below.
  const WpxAdditiveAmounts additives = WpxApplyRoomRules(r.room, r.amounts);
  for (int k = 0; k < kExtraMaterials; ++k) {
    r.cur.ExtraIds[k] = r.room.additive_ids[k];
    r.cur.ExtraAmounts[k] = static_cast<float>(additives[k]);
  }
  if (r.slots) {
    r.PlaceSlots(r.amounts);
  } else {
    std::copy(r.ids.begin(), r.ids.end(), r.cur.Formula.Ids);
    std::copy(r.amounts.begin(), r.amounts.end(), r.cur.Formula.Amounts);
  }
  if (core::CurrentPaintSystem == 5) {
    const auto& out = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
    // Joins two bytes with the low one first: the bytes 1 and 2 give 1 + 2 x 256 = 513.
    const auto code = static_cast<std::int16_t>(out.ComplexValue848[0] | (out.ComplexValue848[1] << 8));
    engine::ApplyEffectPairCode(engine::kEffectPairSourceHistory, code, r.coat, r.t);
    // The pairing works on the stored step, so its amounts are read back; otherwise Scale Up would
    // work out additions from amounts that differ from the record.
    std::copy_n(r.slots ? r.cur.Slots.Amounts : r.cur.Formula.Amounts, kGroupedSlots, r.amounts.begin());
  }
}

// The step's batch weights by the method: REMAKE the work's, Append with Limit the additions,
// Scale Up each layer's additions up to the work's quantity.
void SetCorrectedWeights(WpxCorrectionRun& r, int mix, int kind) {
  // Runs after PlaceCorrectedFormula, since the additions are worked out from the placed formula.
  // The append kinds not named here keep the final weights the record already holds.
  core::HistoryRecord& cur = r.cur;
  if (mix == 0) {
    engine::FinalWeight(cur) = engine::BatchSize(r.w);
    engine::BaseFinalWeight(cur) = engine::BaseBatchSize(r.w);
  } else if (mix == 1 && kind == engine::kAppendWithLimit) {
    engine::ComputeTrialAdditions(r.t, r.coat);
  } else if (mix == 1 && kind == engine::kScaleUp) {
    const WpxLayers& layers = r.layers;
    for (const bool top : {false, true}) {
      // The only layer and the top layer use the one-layer figures; a layered base its own.
      const bool base_of_layered = layers.layered && !top;
      if (top && !layers.layered) break;
      const auto& layer = layers.layered ? (top ? layers.top : layers.base) : layers.base;
      const double c = base_of_layered ? engine::BaseWeightBeforeAdding(cur) : engine::WeightBeforeAdding(cur);
      const double target = base_of_layered ? engine::BaseBatchSize(r.w) : engine::BatchSize(r.w);
      const std::array<bool, kExtraMaterials> additive_layer = AdditiveLayer(layers.layered, top);
      const WpxScaleUp s = WpxScaleUpLayer(layer, r.amounts, additive_layer, r.room.previous, c, target);
      double* additions = r.slots ? engine::SlotAdditions(cur) : engine::GroupedAdditions(cur);
      // Copies this layer's slots alone; the others are 0 in the result and would wipe out the
      // additions of the layer done before.
      for (int i = 0; i < kGroupedSlots; ++i)
        if (layer[i]) additions[i] = s.additions[i];
      for (int k = 0; k < kExtraMaterials; ++k) {
        if (!additive_layer[k]) continue;
        engine::AdditiveAdditions(cur)[k] = static_cast<float>(s.additive_additions[k]);
        // The additions were worked out from the loaded additive amounts, so these replace the
        // ones the room rules had stored.
        cur.ExtraAmounts[k] = static_cast<float>(r.room.previous[k]);
      }
      (base_of_layered ? engine::BaseOtherMaterialsWeight(cur) : engine::OtherMaterialsWeight(cur)) = s.remainder;
      (base_of_layered ? engine::BaseFinalWeight(cur) : engine::FinalWeight(cur)) = s.batch;
    }
  }
}

// The corrected step's prediction, with its texture when the run weighs texture.
void PredictCorrectedStep(WpxCorrectionRun& r) {
  // Local and not read afterwards; the call is made for what it leaves in the step's record.
  double de[10] = {};
  PredictTrialFormula(r.w, r.cur.Formula, r.cur, de);
  if (core::TextureKind != 3) return;
  core::TextureValues values{};
  if (r.slots)
    engine::PredictTextureSlots(r.cur.Slots.Ids, r.cur.Slots.Amounts, r.cur.Slots.Layers, r.cur.Slots.Classes, values,
                                r.w.SubstrateSpectra[2].data());
  else
    engine::PredictTexture(engine::GroupsOf(r.cur.Formula), values, r.w.SubstrateSpectra[2].data());
  std::copy(values.begin(), values.end(), r.cur.TextureValues);
}

}  // namespace

bool RunWpxCorrection(int job, const WpxCorrectionWindow& window) {
  if (job < 0 || job >= core::kWorkCount) return false;
  int& t = core::CurrentHistoryStep;
  // `t` refers to the global step, so a correction asked for at step 0 also moves the current step
  // to 1.
  if (t == 0) t = 1;
  if (t < 1 || t >= core::kHistorySteps) return false;
  if (!WpxCorrectsInWindow(core::WorkTable[job].CoatType)) return false;
  WpxCorrectionRun r(job, t);
  auto say = [&](std::string_view text) {
    // An empty text stands for a language without messages. The callback is tested because calling
    // an empty std::function throws.
    if (!text.empty() && window.message) window.message(text);
  };
  LoadCorrectionFormula(r);
  double a = 0.0;
  // Additives 1-5 only, the ones that serve the base layer, to match the colorant sum `d`, which
  // is also that of the base layer.
  for (int k = 0; k < 5; ++k)
    if (r.room.additive_ids[k] != -1) a += r.room.previous[k];

  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    // Set only after the calculation has finished, so the flag never announces base data that is
    // still being made.
    core::BaseDataReady.store(1);
  }
  // Must come before the prediction, which adds texture values only for kind 3.
  core::TextureKind = r.w.TextureValues[core::kTextureSg15] != 0.0f ? 3 : 0;
  core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(job, t < 1 ? 5 : 0) != 0 ? 1 : 0);
  // The evaluated reference serves this run only, refused or not.
  struct ClearReference {
    ~ClearReference() { core::ReferenceCorrectionSwitch.store(0); }
  } clear_reference;
  // The colorants' share of the base layer in percent: 72 of colorants and 8 of additives give 90.
  // An empty layer gives 100 and avoids dividing by 0.
  r.ratio = r.d + a > 0.0 ? r.d / (r.d + a) * 100.0 : 100.0;
  engine::JobRatioPercent(r.w) = r.ratio;

  const int mix = core::CurrentCorrectionMix;
  const int kind = r.w.AppendMode;
  bool warn_check = false;
  // A refusal leaves here, before the formula is placed and the step is written to its file.
  if (!CorrectByMethod(r, mix, kind, say, warn_check)) return false;
  if (warn_check) CheckInitialCharge(r, window);
  PlaceCorrectedFormula(r);
  SetCorrectedWeights(r, mix, kind);
  PredictCorrectedStep(r);
  // Puts back the coat type read at the start, so the work record leaves the run with the type it
  // came with.
  r.w.CoatType = r.coat;
  // Comes after the prediction so that the stored step holds formula, weights and predicted values
  // together, and before the redraw so that the window shows a step already saved.
  core::AccessHistoryData(job, t, core::kHistoryWrite);
  if (window.redraw) window.redraw();
  return true;
}

}  // namespace app
