#include "engine/recipe/formula_cost.h"

#include <utility>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"

namespace engine {

namespace {

// The unit price of a colorant; an id outside the category's price table has none.
float Price(int category, int id) {
  if (category < 0 || category >= core::kColorantCategories) return 0.0f;
  if (id < 0 || id >= core::kCostEntries[category]) return 0.0f;
  return core::ColorantCost[category][id];
}

struct Block {
  double cost = 0.0;
  double sum = 0.0;
  bool any_additive = false;

  void Colorant(int category, int id, double percent) {
    cost += static_cast<double>(Price(category, id)) * percent / 100.0;
    sum += percent;
  }
  void Additive(int id, float amount) {
    const float product = amount * Price(core::kFlopControl, id);
    cost += static_cast<double>(product) / 100.0;
    sum += amount;
    any_additive = true;
  }
  double Total() const {
    const int base = core::BinderClearIndex;
    if (any_additive || !(sum < 100.0) || base == -1) return cost;
    return cost + (100.0 - sum) * static_cast<double>(Price(core::kFlopControl, base)) / 100.0;
  }
};

}  // namespace

double FormulaCost(const GroupedFormula& formula, const std::int16_t* additive_ids, const float* additive_amounts,
                   unsigned coat_type) {
  // Each layer is priced as a block of its own.
  const int type = std::in_range<int>(coat_type) ? static_cast<int>(coat_type) : -1;
  if (!core::IsGroupedCoatType(type)) return 0.0;
  const core::CoatLayout& layout = core::CoatLayoutOf(type);
  const core::FormulaBlocks blocks = core::FormulaLayoutBlocks(layout);

  const ColorantGroup* groups[4] = {&formula.absorption, &formula.metallic, &formula.pearl, &formula.flop_control};
  double cost = 0.0;
  for (int layer = 0; layer < blocks.layers; ++layer) {
    const core::CoatLayer& r = layout.layer[layer];
    Block b;
    for (int k = 0; k < blocks.count; ++k) {
      const core::FormulaBlock& block = blocks.block[k];
      if (block.layer != layer) continue;
      const ColorantGroup& group = *groups[block.category];
      for (int i = block.slots.from; i < block.slots.to; ++i)
        if (group.ids[i] != -1) b.Colorant(block.category, group.ids[i], group.amounts[i]);
    }
    for (int k = r.additives.from; k < r.additives.to; ++k)
      if (additive_ids[k] != -1) b.Additive(additive_ids[k], additive_amounts[k]);
    cost += b.Total();
  }
  return cost;
}

double SlotFormulaCost(const std::int16_t* ids, const std::uint8_t* layers, const std::uint8_t* classes,
                       const double* percents, const std::int16_t* additive_ids, const float* additive_amounts) {
  double cost = 0.0;
  for (int layer = 0; layer < 2; ++layer) {
    const std::uint8_t excluded = layer == 0 ? 1 : 0;
    Block b;
    bool used = false;
    for (int i = 0; i < 15; ++i) {
      if (ids[i] == -1 || layers[i] == excluded) continue;
      // A class outside the four categories has no price, but its share still counts.
      b.Colorant(classes[i] <= 3 ? classes[i] : -1, ids[i], percents[i]);
      used = true;
    }
    for (int k = layer * 5; k < layer * 5 + 5; ++k)
      if (additive_ids[k] != -1) b.Additive(additive_ids[k], additive_amounts[k]);
    // A slot formula of one layer has no other layer: nothing of it is weighed, so it costs
    // nothing rather than a unit of base material.
    if (used || b.any_additive) cost += b.Total();
  }
  return cost;
}

}  // namespace engine
