/*
 * Spreads the four colorant groups of a formula over at most fifteen slots, then sums the slots by
 * layer, class and clear type. FormulaToSlotList only decides which entries go to which layer and
 * hands its local arrays to SlotListShares, which can also be called directly with a ready list.
 * There the finest sums are built first, every total is derived from them, and scaling to percent
 * and the threshold comparison come last.
 */
#include "engine/recipe/slot_list.h"

#include <cstring>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/model_support.h"

namespace engine {

std::int16_t FormulaToSlotList(int mode, int coat_type, const std::int32_t (&absorption_ids)[6],
                               const double (&absorption)[6], const std::int32_t (&metallic_ids)[3],
                               const double (&metallic)[3], const std::int32_t (&pearl_ids)[3],
                               const double (&pearl)[3], const std::int32_t (&flop_ids)[3], const double (&flop)[3],
                               SlotListSums& sums, SlotListSelection selection, double threshold) {
  std::int16_t ids[15];
  std::uint8_t layers[15] = {}, classes[15] = {};
  double amounts[15] = {};
  // Slots that no group fills keep -1, which the summing skips; a coat type matching no branch
  // therefore gives all-zero sums.
  for (auto& id : ids) id = -1;
  const ColorantGroup a{absorption_ids, absorption, 6}, m{metallic_ids, metallic, 3}, p{pearl_ids, pearl, 3},
      f{flop_ids, flop, 3};
  detail::SlotAppender add{ids, amounts, layers, classes};
  if (core::IsTwoCoat(coat_type)) {
    // Each call names the group, its first and last entry, the layer and the class. This is the
    // fullest case: 6 + 3 + 3 + 3 entries fill all fifteen slots.
    add.Add(a, 0, 5, 0, 0), add.Add(m, 0, 2, 0, 1), add.Add(p, 0, 2, 0, 2), add.Add(f, 0, 2, 0, 3);
  } else if (core::IsSolid(coat_type)) {  // a solid formula carries only its first flop-control entry
    add.Add(a, 0, 5, 0, 0), add.Add(f, 0, 0, 0, 3);
  } else if (core::IsThreeCoat(coat_type)) {
    // Absorption entries 0..3 and flop control 0 belong to layer 0; the remaining entries and all
    // effect pigments go to layer 1.
    add.Add(a, 0, 3, 0, 0), add.Add(f, 0, 0, 0, 3);
    add.Add(a, 4, 5, 1, 0), add.Add(m, 0, 2, 1, 1), add.Add(p, 0, 2, 1, 2), add.Add(f, 1, 2, 1, 3);
  } else if (core::IsCandy(coat_type)) {
    // Here the effect pigments lie in layer 0, and flop control splits after entry 1 instead of
    // entry 0.
    add.Add(a, 0, 3, 0, 0), add.Add(m, 0, 2, 0, 1), add.Add(p, 0, 2, 0, 2), add.Add(f, 0, 1, 0, 3);
    add.Add(a, 4, 5, 1, 0), add.Add(f, 2, 2, 1, 3);
  }
  return SlotListShares(mode, ids, layers, classes, amounts, sums, selection, threshold);
}

std::int16_t SlotListShares(int mode, const std::int16_t (&ids)[15], const std::uint8_t (&layers)[15],
                            const std::uint8_t (&classes)[15], const double (&amounts)[15], SlotListSums& sums,
                            SlotListSelection selection, double threshold) {
  std::memset(&sums, 0, sizeof sums);
  for (int i = 0; i < 15; ++i) {
    const int id = ids[i], layer = layers[i], cls = classes[i];
    // These checks must precede the table lookup below, which is indexed by class and id.
    if (id < 0 || id >= core::kColorantSlots || layer > 1 || cls > 3) continue;
    const int clear = core::ColorantType[cls][id];  // the colorant's ClearType
    if (clear < 0 || clear > 2) continue;
    sums.shares[layer][cls][clear] += amounts[i];
  }
  for (int l = 0; l < 2; ++l) {
    for (int c = 0; c < 4; ++c)
      for (int t = 0; t < 3; ++t) {
        sums.class_totals[l][c] += sums.shares[l][c][t];
        sums.clear_type_totals[l][t] += sums.shares[l][c][t];
      }
    for (int t = 0; t < 3; ++t) sums.layer_totals[l] += sums.clear_type_totals[l][t];
    // An empty layer is left at zero, which avoids dividing by 0.
    if (mode == kSlotListPercent && sums.layer_totals[l] != 0.0) {
      // Shares of 30 and 10 give a layer total of 40 and a factor of 2.5, so they become 75 and
      // 25. The layer total itself stays an amount.
      const double f = 100.0 / sums.layer_totals[l];
      for (int c = 0; c < 4; ++c) {
        sums.class_totals[l][c] *= f;
        for (int t = 0; t < 3; ++t) sums.shares[l][c][t] *= f;
      }
      for (int t = 0; t < 3; ++t) sums.clear_type_totals[l][t] *= f;
    }
  }
  const int l = selection.layer == -1 ? 0 : selection.layer, c = selection.colorant_class, t = selection.clear_type;
  // `sums` is already complete here, so callers who only want the sums can leave the selection
  // unset and ignore the result.
  if (l < 0 || l > 1 || c < -1 || c > 3 || t < -1 || t > 2) return 0;
  double v;
  if (c == -1 && t == -1) {
    // Without class and clear type, the layer must be given explicitly; the default of layer 0
    // serves only the narrower selections.
    if (selection.layer == -1) return 0;
    v = sums.layer_totals[l];
  } else if (c == -1) {
    v = sums.clear_type_totals[l][t];
  } else if (t == -1) {
    v = sums.class_totals[l][c];
  } else {
    v = sums.shares[l][c][t];
  }
  if (v < threshold) return -1;
  return v == threshold ? 0 : 1;
}

}  // namespace engine
