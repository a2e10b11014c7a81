#pragma once
// A step's working formula seen by paint layer: which entries are the colorants and which the
// additives of the base and the top layer of a coat type, read from the coat layout table.
// The touch job's corrections, weighings and prints total, scale and refill by layer through it.

#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/tables/coat_layout.h"

namespace engine {

// One step's formula: the grouped form, the 15-slot form and the ten additives.
struct StepFormula {
  core::GroupedFormula grouped{};
  core::SlotFormula slots{};
  std::int16_t additive_ids[core::kExtraMaterials]{};
  float additives[core::kExtraMaterials]{};

  StepFormula();  // every entry empty (-1), every amount 0
};

class LayerPlan {
 public:
  explicit LayerPlan(int coat_type) : coat_type_(coat_type), layout_(&core::CoatLayoutOf(coat_type)) {}

  int coat_type() const { return coat_type_; }
  bool slots() const { return layout_->form == core::CoatForm::kSlots; }
  bool grouped() const { return layout_->form == core::CoatForm::kGrouped; }
  // The slot form always has a base and a top layer (slots of layer 0 and of any other layer).
  int layers() const { return slots() ? 2 : layout_->layers; }

  // Calls f(entry, category) for every used colorant of `layer` (id not -1): in the grouped
  // form `entry` is the position 0..14 and `category` 0 absorption .. 3 flop control; in the slot
  // form `entry` is the slot and `category` its class byte.
  template <class F>
  void ForEachColorantEntry(const StepFormula& formula, int layer, F&& f) const {
    if (slots()) {
      for (int s = 0; s < core::kSlotCount; ++s)
        if (formula.slots.Ids[s] != -1 && (formula.slots.Layers[s] == 0) == (layer == 0))
          f(s, formula.slots.Classes[s]);
      return;
    }
    if (!grouped() || layer >= layout_->layers) return;
    static constexpr int kGroupStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    for (int k = 0; k < 4; ++k)
      for (int i = layout_->layer[layer].kinds[k].from; i < layout_->layer[layer].kinds[k].to; ++i)
        if (formula.grouped.Ids[kGroupStart[k] + i] != -1) f(kGroupStart[k] + i, k);
  }
  // The amount of a colorant entry.
  double& Amount(StepFormula& formula, int entry) const {
    return slots() ? formula.slots.Amounts[entry] : formula.grouped.Amounts[entry];
  }
  double Amount(const StepFormula& formula, int entry) const {
    return slots() ? formula.slots.Amounts[entry] : formula.grouped.Amounts[entry];
  }
  // Calls f(amount&) for every used colorant of `layer` (a const formula gives const amounts).
  template <class Formula, class F>
  void ForEachColorant(Formula& formula, int layer, F&& f) const {
    ForEachColorantEntry(formula, layer, [&](int entry, int) { f(Amount(formula, entry)); });
  }
  // Calls f(amount&) for every used additive of `layer`.
  template <class Formula, class F>
  void ForEachAdditive(Formula& formula, int layer, F&& f) const {
    if (layer >= layers()) return;
    const core::CoatRange range = layout_->layer[layer].additives;
    for (int i = range.from; i < range.to; ++i)
      if (formula.additive_ids[i] != -1) f(formula.additives[i]);
  }

  double ColorantTotal(const StepFormula& formula, int layer) const;
  double AdditiveTotal(const StepFormula& formula, int layer) const;
  // Multiplies the colorants of `layer` by `factor`.
  void ScaleColorants(StepFormula& formula, int layer, double factor) const;

 private:
  int coat_type_;
  const core::CoatLayout* layout_;
};

}  // namespace engine
