/*
 * Orders the fifteen parallel slots of a formula, either by moving their contents or by computing
 * a list of slot indexes. SortSlotFormula works alone and swaps the arrays in place.
 * OrderSlotFormula leaves the formula untouched: it splits the filled slots into base and top, has
 * SortSlotsByClass order each block, and writes a permutation that ArrangeSlotLayers then applies.
 * An id of -1 marks a free slot throughout.
 */
#include "engine/recipe/slot_ordering.h"

#include <utility>

namespace engine {

namespace {

constexpr int kSlots = 15;

}  // namespace

// Rearranges only `list`; `key` is indexed through it and stays as it is. Equal keys are not
// swapped, so duplicates keep their order.
void SortIndexesByKey(const std::int16_t* key, std::int16_t* list, int count) {
  if (count <= 1) return;
  for (int i = 0; i <= count - 2; ++i)
    for (int j = count - 1; j >= i + 1; --j)
      if (key[list[j - 1]] > key[list[j]]) std::swap(list[j - 1], list[j]);
}

void SortSlotsByClass(const std::int16_t* ids, const std::uint8_t* classes, std::int16_t* list, int count, int keep) {
  if (count <= 1) return;
  // Classes 0..3, then any other class byte, so that no slot is lost.
  std::int16_t groups[5][kSlots];
  // Each group can hold all fifteen slots, so `count` must not exceed 15.
  int sizes[5] = {};
  for (int i = 0; i < count; ++i) {
    const int c = classes[list[i]] <= 3 ? classes[list[i]] : 4;
    groups[c][sizes[c]++] = list[i];
  }
  // The fifth group is left out and stays in list order whatever `keep` says.
  if (keep == 0)
    for (int c = 0; c < 4; ++c) SortIndexesByKey(ids, groups[c], sizes[c]);
  int n = 0;
  for (int c = 0; c < 5; ++c)
    for (int i = 0; i < sizes[c]; ++i) list[n++] = groups[c][i];
}

void SortSlotFormula(std::int16_t* ids, std::uint8_t* layers, std::uint8_t* classes, double* amounts1, double* amounts2,
                     double* amounts3, int mode) {
  int key[kSlots];
  int filled = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (ids[i] == -1) {
      // Lies above the keys of filled slots in layers 0 and 1: layer 1, class 3, id 99 gives 1000
      // + 600 + 99 + 1 = 1700.
      key[i] = 10000;
      continue;
    }
    ++filled;
    // Classes lie 200 apart and layers 1000 apart, so an id below 200 cannot reach the next class,
    // nor class 3 the next layer.
    key[i] = layers[i] * 1000 + classes[i] * 200 + (mode == 0 ? ids[i] : i) + 1;
  }
  if (filled <= 1) return;
  // All fifteen positions, so that a filled slot behind an empty one is ordered too.
  for (int i = 0; i < kSlots - 1; ++i)
    for (int j = i + 1; j < kSlots; ++j)
      if (key[i] > key[j]) {
        // All arrays must move together or an amount would end up with another colorant. The swaps
        // reach over distance, so slots with equal keys (the same id twice in mode 0) may change
        // their relative order.
        std::swap(ids[i], ids[j]);
        std::swap(layers[i], layers[j]);
        std::swap(classes[i], classes[j]);
        std::swap(amounts1[i], amounts1[j]);
        std::swap(amounts2[i], amounts2[j]);
        std::swap(amounts3[i], amounts3[j]);
        std::swap(key[i], key[j]);
      }
}

int OrderSlotFormula(const std::int16_t* ids, const std::uint8_t* layers, const std::uint8_t* classes,
                     std::int16_t* order, std::uint8_t spread, std::int16_t layout, int keep) {
  if (layout != 102 && layout != 103 && layout != 104) return -1;
  std::int16_t base[kSlots], top[kSlots];
  int b = 0, t = 0;
  bool in_top[kSlots] = {};
  for (int i = 0; i < kSlots; ++i) {
    if (ids[i] == -1) continue;
    if (layers[i] == 0) {
      base[b++] = static_cast<std::int16_t>(i);
    } else {
      top[t++] = static_cast<std::int16_t>(i);
      in_top[i] = true;
    }
  }
  SortSlotsByClass(ids, classes, base, b, keep);
  SortSlotsByClass(ids, classes, top, t, keep);
  bool used[kSlots] = {};
  int pos = 0;
  for (int i = 0; i < b; ++i) order[pos++] = base[i], used[base[i]] = true;
  int gap = 0;
  if (spread != 0) {
    const int free = kSlots - b - t;
    // With 5 base and 3 top slots, 7 are free: the gap is 3 for layout 102 and 4 for 103, and also
    // 4 for 104 because the base is not the smaller block. The top block then begins at 8 or 9.
    gap = free / 2;
    if (free % 2 != 0 && (layout == 103 || (layout == 104 && b >= t))) ++gap;
  }
  auto lowest_free = [&](bool skip_top) {
    for (int i = 0; i < kSlots; ++i)
      if (!used[i] && !(skip_top && in_top[i])) return i;
    return -1;
  };
  for (int k = 0; k < gap; ++k) {
    // The top slots are not yet marked used, so they must be skipped here, or one would be placed
    // twice.
    const int i = lowest_free(true);
    if (i < 0) return -1;
    order[pos++] = static_cast<std::int16_t>(i), used[i] = true;
  }
  const int s = pos;
  for (int i = 0; i < t; ++i) order[pos++] = top[i], used[top[i]] = true;
  // Completes the permutation: every slot index appears exactly once, which ArrangeSlotLayers
  // relies on to lose nothing.
  while (pos < kSlots) {
    const int i = lowest_free(false);
    if (i < 0) return -1;
    order[pos++] = static_cast<std::int16_t>(i), used[i] = true;
  }
  return s;
}

int OrderSlotsByLayer(const std::int16_t* ids, const std::uint8_t* layers, const std::uint8_t* classes,
                      std::int16_t* order, std::uint8_t spread, std::int16_t layout) {
  return OrderSlotFormula(ids, layers, classes, order, spread, layout, 0);
}

void ArrangeSlotLayers(std::int16_t* ids, std::uint8_t* layers, std::uint8_t* classes, double* amounts, int keep,
                       std::uint8_t spread, std::int16_t layout) {
  std::int16_t order[kSlots];
  const int s = OrderSlotFormula(ids, layers, classes, order, spread, layout, keep);
  // A start of 15 means that fifteen base slots leave no top block.
  if (s < 0 || s > 14) return;
  // `order` refers to the old positions, so the result is built in copies; writing in place would
  // overwrite slots still to be read.
  std::int16_t new_ids[kSlots];
  std::uint8_t new_classes[kSlots];
  double new_amounts[kSlots];
  for (int k = 0; k < kSlots; ++k) {
    new_ids[k] = ids[order[k]];
    new_classes[k] = classes[order[k]];
    new_amounts[k] = amounts[order[k]];
  }
  for (int k = 0; k < kSlots; ++k) {
    ids[k] = new_ids[k];
    classes[k] = new_classes[k];
    amounts[k] = new_amounts[k];
    layers[k] = k < s ? 0 : 1;
  }
}

}  // namespace engine
