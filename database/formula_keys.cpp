/*
 * Builds fixed-size keys from the formulas of stored steps and looks them up in a list. Each
 * builder clears the key, then passes its entries through KeyFiller one layer and class at a time,
 * and every group is sorted by id. That sorting removes the stored order within a group, so two
 * keys can be compared place by place.
 */
#include "database/formula_keys.h"

#include <cmath>

#include "core/data/tables/coat_layout.h"

namespace database {

namespace {

// The comparison reads all the places, so unused ones need fixed values too.
void Clear(FormulaKey& key) {
  for (int i = 0; i < kFormulaKeyPlaces; ++i) {
    key.ids[i] = -1;
    key.layers[i] = 0;
    key.classes[i] = kKeyClassEmpty;
    key.amounts[i] = 0.0f;
  }
  key.coat_code = -1;
}

// Fills places group by group; each group of two or more entries is sorted by id.
class KeyFiller {
 public:
  explicit KeyFiller(FormulaKey& key) : key_(key) {}

  void Begin() { group_start_ = next_; }
  void Put(int id, float amount, int layer, int cls) {
    // A rejected id takes no place, so gaps in the stored arrays close up: ids 12, -1, 7 fill two
    // places and sort to 7, 12.
    if (id < 0 || id > 99 || next_ >= kFormulaKeyPlaces) return;
    key_.ids[next_] = static_cast<std::int16_t>(id);
    key_.layers[next_] = static_cast<std::uint8_t>(layer);
    key_.classes[next_] = static_cast<std::uint8_t>(cls);
    key_.amounts[next_] = amount;
    ++next_;
  }
  void End() {
    if (next_ - group_start_ >= 2) SortFormulaKeyRange(key_, key_.amounts, group_start_, next_ - group_start_);
  }
  // One group of entries first..last of a stored array.
  template <class Id>
  void Group(const Id* ids, const float* amounts, int first, int last, int layer, int cls) {
    Begin();
    for (int i = first; i <= last; ++i) Put(ids[i], amounts[i], layer, cls);
    End();
  }
  void Additives(const DBCommentRecord& comment, int first, int last, int layer) {
    Group(comment.auxMaterialIds, comment.auxMaterialAmounts, first, last, layer, kKeyClassAdditive);
  }

 private:
  FormulaKey& key_;
  int next_ = 0;
  int group_start_ = 0;
};

}  // namespace

void MakeFormulaKey(const DBStepRecord& step, const DBCommentRecord& comment, FormulaKey& key) {
  Clear(key);
  key.coat_code = step.coatCode;
  // The grouped codes only, layer by layer: its groups, then its additives. A single-layer
  // code keys the whole grouped form.
  const core::CoatLayout& layout = core::CoatLayoutOfCode(step.coatCode);
  if (layout.form != core::CoatForm::kGrouped) return;
  const bool whole = layout.layers == 1;
  const core::FormulaBlocks blocks = whole ? core::WholeGroupedBlocks() : core::FormulaLayoutBlocks(layout);
  KeyFiller f(key);
  // Runs on across the layers without a reset, so the blocks must be ordered by layer.
  int b = 0;
  for (int layer = 0; layer < blocks.layers; ++layer) {
    for (; b < blocks.count && blocks.block[b].layer == layer; ++b) {
      const core::FormulaBlock& block = blocks.block[b];
      // Block ranges are half-open and Group takes an inclusive last index; an empty range gives
      // last < first and adds nothing.
      const int first = block.slots.from, last = block.slots.to - 1;
      switch (block.category) {
        case 0:
          f.Group(step.absorptionIds, step.absorptionAmounts, first, last, layer, 0);
          break;
        case 1:
          f.Group(step.metallicIds, step.metallicAmounts, first, last, layer, 1);
          break;
        case 2:
          f.Group(step.pearlIds, step.pearlAmounts, first, last, layer, 2);
          break;
        default:
          f.Group(step.flopIds, step.flopAmounts, first, last, layer, 3);
          break;
      }
    }
    const core::CoatRange additives = whole ? core::CoatRange{0, 10} : layout.layer[layer].additives;
    f.Additives(comment, additives.from, additives.to - 1, layer);
  }
}

void MakeFormulaKeyFromSlots(const DBSlotView& slots, std::int16_t coat_code, const DBCommentRecord& comment,
                             FormulaKey& key) {
  Clear(key);
  key.coat_code = coat_code;
  if (coat_code < database::kCoatMultiLayer) return;
  KeyFiller f(key);
  // Collects slots by their layer and class, wherever they stand; a slot with any other layer or
  // class adds nothing.
  for (int layer = 0; layer < 2; ++layer) {
    for (int cls = 0; cls < 4; ++cls) {
      f.Begin();
      for (int s = 0; s < database::kDBSlots; ++s)
        if (slots.slotLayer[s] == layer && slots.slotClass[s] == cls)
          f.Put(slots.slotIds[s], slots.slotAmounts[s], layer, cls);
      f.End();
    }
    f.Additives(comment, layer == 0 ? 0 : 5, layer == 0 ? 4 : 9, layer);
  }
}

// Moves only ids and amounts, so the range must lie within one group, where layer and class are
// the same throughout. Ids 7, 3, 5 become 3, 7, 5 after the first pass and 3, 5, 7 after the
// second.
void SortFormulaKeyRange(FormulaKey& key, float (&amounts)[kFormulaKeyPlaces], int first, int count) {
  if (count <= 1 || first < 0 || first + count > kFormulaKeyPlaces) return;
  const int last = first + count - 1;
  for (int i = first; i < last; ++i)
    for (int j = last; j > i; --j)
      if (key.ids[j - 1] > key.ids[j]) {
        std::swap(key.ids[j - 1], key.ids[j]);
        std::swap(amounts[j - 1], amounts[j]);
      }
}

// Searches linearly and stops at the first match. An amount of 12.5 matches 12.505 but not 12.52.
int FormulaKeyListContains(const FormulaKeyList& keys, const FormulaKey& key) {
  for (const FormulaKey& stored : keys) {
    if (stored.coat_code != key.coat_code) continue;
    bool equal = true;
    for (int i = 0; i < kFormulaKeyPlaces && equal; ++i)
      equal = stored.ids[i] == key.ids[i] && stored.layers[i] == key.layers[i] && stored.classes[i] == key.classes[i] &&
              std::fabs(stored.amounts[i] - key.amounts[i]) <= 0.01f;
    if (equal) return 1;
  }
  return 0;
}

}  // namespace database
