#pragma once
// The paint structure of a work, one row per coat type: the coat code stored for it, the
// form its formula is kept in and which colorants and additives make up each paint layer.
//
// A work's CoatType: 0 to 2 two-coat, 3 solid, 4 and 5 three-coat, 6 and 7 candy, 108
// multi-layer, 109 the three-coat variant; 200 to 205 come from the text import and the
// command files. Database steps and measure-and-formulation records store a coat code
// instead: 0 two-coat, 1 solid, 2 three-coat, 3 candy, 104 multi-layer, 105 the three-coat
// variant; 200 to 205 and every other code stand for themselves in both directions.
//
// A value without a row has no layout: every predicate is false and it has no layers.

#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/work_tables.h"

namespace core {

// Positions [from, to) within one colorant group or within the ten additives.
struct CoatRange {
  std::int8_t from = 0, to = 0;
  constexpr bool Contains(int i) const { return i >= from && i < to; }
  constexpr bool Empty() const { return from >= to; }
};

// One paint layer. In the grouped form `kinds` gives, for absorption, metallic, pearl and
// flop control (in that order), the group positions the layer holds. In the 15-slot form a
// layer is the slots whose layer byte is the layer's index, of any class, and `kinds` is
// left empty.
struct CoatLayer {
  CoatRange kinds[4];
  CoatRange additives;
};

enum class CoatForm : std::uint8_t { kNone, kGrouped, kSlots };

// The paint structure a coat type names, as the coat-type display names group them.
enum class CoatFamily : std::uint8_t {
  kNone,
  kTwoCoat,
  kSolid,
  kThreeCoat,
  kCandy,
  kMultiLayer,
  kThreeCoatVariant,
  kClearSolid
};

// How a slot formula is predicted: both layers by the two-coat kernel, or a solid base under
// a two-coat top.
enum class SlotModel : std::uint8_t { kNone, kMultiLayer, kSolidBase };

struct CoatLayout {
  int coat_type = -1;
  int coat_code = -1;
  bool code_names_this_type = false;  // the type a load of `coat_code` gives the work
  CoatForm form = CoatForm::kNone;
  CoatFamily family = CoatFamily::kNone;
  int display_group = -1;
  int layers = 0;
  bool top_by_slots = false;  // the second layer is there only when some slot is given to it
  CoatLayer layer[2] = {};
  SlotModel slot_model = SlotModel::kNone;
};

namespace coat_layout_detail {

inline constexpr CoatRange kAll6{0, 6}, kAll3{0, 3}, kNone{0, 0}, kAdditives{0, 10}, kBaseAdditives{0, 5},
    kTopAdditives{5, 10};

inline constexpr CoatLayer kTwoCoatLayer{{kAll6, kAll3, kAll3, kAll3}, kAdditives};
inline constexpr CoatLayer kSolidLayer{{kAll6, kNone, kNone, {0, 1}}, kAdditives};
inline constexpr CoatLayer kThreeCoatBase{{{0, 4}, kNone, kNone, {0, 1}}, kBaseAdditives};
inline constexpr CoatLayer kThreeCoatTop{{{4, 6}, kAll3, kAll3, {1, 3}}, kTopAdditives};
inline constexpr CoatLayer kCandyBase{{{0, 4}, kAll3, kAll3, {0, 2}}, kBaseAdditives};
inline constexpr CoatLayer kCandyTop{{{4, 6}, kNone, kNone, {2, 3}}, kTopAdditives};
inline constexpr CoatLayer kSlotBase{{}, kBaseAdditives};
inline constexpr CoatLayer kSlotTop{{}, kTopAdditives};

constexpr CoatLayout Grouped(int type, int code, bool names, CoatFamily family, int group, CoatLayer base,
                             CoatLayer top, int layers) {
  return {type, code, names, CoatForm::kGrouped, family, group, layers, false, {base, top}, SlotModel::kNone};
}
constexpr CoatLayout Slots(int type, int code, CoatFamily family, int group, int layers, bool by_slots,
                           SlotModel model) {
  return {type, code, true, CoatForm::kSlots, family, group, layers, by_slots, {kSlotBase, kSlotTop}, model};
}

// Grouped: type, code, whether a load of the code gives this type, family, display group,
// base and top layer, layer count. Slots: type, code, family, display group, layer count,
// whether the top layer depends on the slots, prediction model.
inline constexpr CoatLayout kRows[] = {
    Grouped(0, 0, true, CoatFamily::kTwoCoat, 0, kTwoCoatLayer, {}, 1),
    Grouped(1, 0, false, CoatFamily::kTwoCoat, 0, kTwoCoatLayer, {}, 1),
    Grouped(2, 0, false, CoatFamily::kTwoCoat, 0, kTwoCoatLayer, {}, 1),
    Grouped(3, 1, true, CoatFamily::kSolid, 1, kSolidLayer, {}, 1),
    Grouped(4, 2, true, CoatFamily::kThreeCoat, 2, kThreeCoatBase, kThreeCoatTop, 2),
    Grouped(5, 2, false, CoatFamily::kThreeCoat, 2, kThreeCoatBase, kThreeCoatTop, 2),
    Grouped(6, 3, true, CoatFamily::kCandy, 3, kCandyBase, kCandyTop, 2),
    Grouped(7, 3, false, CoatFamily::kCandy, 3, kCandyBase, kCandyTop, 2),
    Slots(108, 104, CoatFamily::kMultiLayer, 4, 2, true, SlotModel::kMultiLayer),
    Slots(109, 105, CoatFamily::kThreeCoatVariant, 5, 2, true, SlotModel::kSolidBase),
    Slots(200, 200, CoatFamily::kTwoCoat, 0, 1, false, SlotModel::kMultiLayer),
    Slots(201, 201, CoatFamily::kSolid, 1, 1, false, SlotModel::kSolidBase),
    Slots(202, 202, CoatFamily::kThreeCoat, 2, 2, false, SlotModel::kSolidBase),
    Slots(203, 203, CoatFamily::kCandy, 3, 2, false, SlotModel::kMultiLayer),
    Slots(204, 204, CoatFamily::kMultiLayer, 4, 2, false, SlotModel::kMultiLayer),
    Slots(205, 205, CoatFamily::kClearSolid, 6, 2, false, SlotModel::kSolidBase),
};

}  // namespace coat_layout_detail

inline constexpr auto& kCoatLayouts = coat_layout_detail::kRows;

// The whole grouped form as one layer, as a single-layer formula is read and totalled.
inline constexpr CoatLayer kWholeGroupedLayer = coat_layout_detail::kTwoCoatLayer;

inline constexpr CoatLayout kNoCoatLayout{};
// The coat type of a work whose coat type is not chosen yet.
inline constexpr int kNoCoatType = -1;

// The row of a work coat type; the empty layout (no form, no layers) for any other value.
constexpr const CoatLayout& CoatLayoutOf(int coat_type) {
  for (const CoatLayout& row : kCoatLayouts)
    if (row.coat_type == coat_type) return row;
  return kNoCoatLayout;
}

// The row of the coat type a database coat code stands for; the empty layout when none does.
constexpr const CoatLayout& CoatLayoutOfCode(int coat_code) {
  for (const CoatLayout& row : kCoatLayouts)
    if (row.coat_code == coat_code && row.code_names_this_type) return row;
  return kNoCoatLayout;
}

// 0-2 give 0, 3 gives 1, 4-5 give 2, 6-7 give 3, 108 gives 104, 109 gives 105.
constexpr int CoatCodeFromCoatType(int coat_type) {
  const CoatLayout& row = CoatLayoutOf(coat_type);
  return row.form == CoatForm::kNone ? coat_type : row.coat_code;
}
// 0 gives 0, 1 gives 3, 2 gives 4, 3 gives 6, 104 gives 108, 105 gives 109.
constexpr int CoatTypeFromCoatCode(int coat_code) {
  const CoatLayout& row = CoatLayoutOfCode(coat_code);
  return row.form == CoatForm::kNone ? coat_code : row.coat_type;
}

// The coat type of the six codes a database step is stored with (0 to 3, 104, 105);
// `fallback` for any other code.
constexpr int StepCoatType(int coat_code, int fallback) {
  switch (coat_code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 104:
    case 105:
      return CoatTypeFromCoatCode(coat_code);
    default:
      return fallback;
  }
}

// --- Formula blocks: the lines of a grouped formula by layer and colorant category.

// The group positions `slots` of category `category` (0 absorption .. 3 flop control) in
// layer `layer` (0 base or the only layer, 1 top).
struct FormulaBlock {
  std::int8_t layer = 0;
  std::int8_t category = 0;
  CoatRange slots;
};

struct FormulaBlocks {
  int count = 0;
  FormulaBlock block[8] = {};
  int layers = 0;
};

// The blocks of a grouped layout, layer by layer and in category order within a layer; the
// categories a layer does not hold are left out. What prices, totals and prints a grouped
// formula by its layers walks these.
constexpr FormulaBlocks FormulaLayoutBlocks(const CoatLayout& layout) {
  FormulaBlocks b;
  if (layout.form != CoatForm::kGrouped) return b;
  b.layers = layout.layers;
  for (int l = 0; l < layout.layers; ++l)
    for (int c = 0; c < 4; ++c)
      if (!layout.layer[l].kinds[c].Empty())
        b.block[b.count++] = {static_cast<std::int8_t>(l), static_cast<std::int8_t>(c), layout.layer[l].kinds[c]};
  return b;
}

// By work coat type; a type without the grouped form has no blocks.
constexpr FormulaBlocks FormulaLayoutBlocks(int coat_type) { return FormulaLayoutBlocks(CoatLayoutOf(coat_type)); }

// The whole grouped form as one layer (6 absorption, 3 metallic, 3 pearl, 3 flop control).
constexpr FormulaBlocks WholeGroupedBlocks() {
  CoatLayout whole;
  whole.form = CoatForm::kGrouped;
  whole.layers = 1;
  whole.layer[0] = coat_layout_detail::kTwoCoatLayer;
  return FormulaLayoutBlocks(whole);
}

// --- Work coat types.

// The grouped form (0 to 7) and the 15-slot form (108, 109 and 200 to 205).
constexpr bool IsGroupedCoatType(int coat_type) { return CoatLayoutOf(coat_type).form == CoatForm::kGrouped; }
constexpr bool IsSlotCoatType(int coat_type) { return CoatLayoutOf(coat_type).form == CoatForm::kSlots; }

// The grouped structures: two-coat 0-2, solid 3, three-coat 4-5, candy 6-7.
constexpr bool IsGroupedFamily(int coat_type, CoatFamily family) {
  const CoatLayout& row = CoatLayoutOf(coat_type);
  return row.form == CoatForm::kGrouped && row.family == family;
}
constexpr bool IsTwoCoat(int coat_type) { return IsGroupedFamily(coat_type, CoatFamily::kTwoCoat); }
constexpr bool IsSolid(int coat_type) { return IsGroupedFamily(coat_type, CoatFamily::kSolid); }
constexpr bool IsThreeCoat(int coat_type) { return IsGroupedFamily(coat_type, CoatFamily::kThreeCoat); }
constexpr bool IsCandy(int coat_type) { return IsGroupedFamily(coat_type, CoatFamily::kCandy); }

// The first grouped coat type of a family (solid: 3), -1 where the family has none.
constexpr int GroupedCoatTypeOf(CoatFamily family) {
  for (const CoatLayout& row : kCoatLayouts)
    if (row.form == CoatForm::kGrouped && row.family == family) return row.coat_type;
  return -1;
}
static_assert(IsSolid(GroupedCoatTypeOf(CoatFamily::kSolid)));

// Grouped types of one layer (0 to 3) and of a base and a top layer (4 to 7).
constexpr bool IsSingleLayerGrouped(int coat_type) {
  return IsGroupedCoatType(coat_type) && CoatLayoutOf(coat_type).layers == 1;
}
constexpr bool IsLayeredGrouped(int coat_type) {
  return IsGroupedCoatType(coat_type) && CoatLayoutOf(coat_type).layers == 2;
}

// The solid colours of either form (3, 201, 205), judged by the solid colour difference.
constexpr bool IsSolidColour(int coat_type) {
  const CoatFamily f = CoatLayoutOf(coat_type).family;
  return f == CoatFamily::kSolid || f == CoatFamily::kClearSolid;
}

// The slot types a work holds itself, the multi-layer 108 and the variant 109.
constexpr bool IsWorkSlotCoatType(int coat_type) { return CoatLayoutOf(coat_type).top_by_slots; }

// Of those, the multi-layer type 108 and its three-coat variant 109.
constexpr bool IsMultiLayer(int coat_type) {
  return IsWorkSlotCoatType(coat_type) && CoatLayoutOf(coat_type).family == CoatFamily::kMultiLayer;
}
constexpr bool IsThreeCoatVariant(int coat_type) {
  return IsWorkSlotCoatType(coat_type) && CoatLayoutOf(coat_type).family == CoatFamily::kThreeCoatVariant;
}

// The work slot type of a family (multi-layer: 108), -1 where the family has none.
constexpr int WorkSlotCoatTypeOf(CoatFamily family) {
  for (const CoatLayout& row : kCoatLayouts)
    if (row.top_by_slots && row.family == family) return row.coat_type;
  return -1;
}
static_assert(IsMultiLayer(WorkSlotCoatTypeOf(CoatFamily::kMultiLayer)));

// The type a load of its coat code gives the work, the first of the types that share a code
// (0, 3, 4, 6, 108, 109 and 200 to 205): the rules that set type 0 apart from 1 and 2, or 4
// and 6 apart from 5 and 7, ask it.
constexpr bool IsCodeNamedType(int coat_type) { return CoatLayoutOf(coat_type).code_names_this_type; }

// Whether a formula of the type may have one layer (a single-layer type, or one whose top
// layer depends on its slots) and whether it may have two.
constexpr bool CanHaveOneLayer(int coat_type) {
  const CoatLayout& row = CoatLayoutOf(coat_type);
  return row.layers == 1 || row.top_by_slots;
}
constexpr bool CanHaveTwoLayers(int coat_type) { return CoatLayoutOf(coat_type).layers == 2; }

// Slot types predicted with a solid base under the two-coat top (109, 201, 202, 205), and
// those predicted by the two-coat kernel in both layers (108, 200, 203, 204).
constexpr bool IsThreeCoatSlotType(int coat_type) {
  return CoatLayoutOf(coat_type).slot_model == SlotModel::kSolidBase;
}
constexpr bool IsMultiLayerSlotType(int coat_type) {
  return CoatLayoutOf(coat_type).slot_model == SlotModel::kMultiLayer;
}

// The layer (0 base, 1 top) of grouped slot 0..14 (6 absorption, 3 metallic, 3 pearl, 3 flop
// control) among the colorants the structure holds; -1 for a slot it leaves out (a solid's
// metallic, pearl and second and third flop-control slots), a slot outside the form or a
// type without the grouped form.
constexpr int StructureSlotLayer(int coat_type, int slot) {
  const CoatLayout& row = CoatLayoutOf(coat_type);
  if (row.form != CoatForm::kGrouped || slot < 0 || slot >= kGroupedSlots) return -1;
  const int kind = slot < kMetallicSlot0 ? 0 : slot < kPearlSlot0 ? 1 : slot < kFlopSlot0 ? 2 : 3;
  const int first[4] = {0, kMetallicSlot0, kPearlSlot0, kFlopSlot0};
  for (int l = 0; l < row.layers; ++l)
    if (row.layer[l].kinds[kind].Contains(slot - first[kind])) return l;
  return -1;
}

// The same, except that a single-layer type keeps every slot in its one layer, even those
// its structure leaves empty.
constexpr int GroupedSlotLayer(int coat_type, int slot) {
  if (IsSingleLayerGrouped(coat_type)) return slot >= 0 && slot < kGroupedSlots ? 0 : -1;
  return StructureSlotLayer(coat_type, slot);
}

// The layer of additive 0..9: the first five with the base, the others with the top of a
// two-layer type; all with the one layer otherwise (-1 without a layout).
constexpr int AdditiveLayer(int coat_type, int additive) {
  const CoatLayout& row = CoatLayoutOf(coat_type);
  if (row.form == CoatForm::kNone || additive < 0 || additive >= 10) return -1;
  if (row.layers == 1) return 0;
  return row.layer[1].additives.Contains(additive) ? 1 : 0;
}

// The grouped slot shown on amount row 0..14 of the simulations: the base layer's slots in
// slot order, then the top layer's (slot order itself for one layer); -1 outside.
constexpr int AmountRowSlot(int coat_type, int row) {
  if (row < 0 || row >= kGroupedSlots) return -1;
  if (!IsLayeredGrouped(coat_type)) return row;
  int n = 0;
  for (int layer = 0; layer < 2; ++layer)
    for (int slot = 0; slot < kGroupedSlots; ++slot)
      if (GroupedSlotLayer(coat_type, slot) == layer && n++ == row) return slot;
  return -1;
}

// The single-layer types a database coat code loads a work as (0 two-coat, 3 solid); the
// other two-coat types 1 and 2 are not among them.
constexpr bool IsSingleLayerCodeType(int coat_type) {
  return IsSingleLayerGrouped(coat_type) && CoatLayoutOf(coat_type).code_names_this_type;
}

// Values above 100 are numbered as the slot form (108, 109, 200 to 205), whether they have a
// row or not; those up to 100 as the grouped form.
constexpr bool InSlotCodeRange(int coat_type) { return coat_type > 100; }

// The work's own slot type (108 or 109) predicted by the same model as a slot type; -1 for a
// type without a slot model.
constexpr int WorkSlotTypeOfModel(int coat_type) {
  const SlotModel model = CoatLayoutOf(coat_type).slot_model;
  if (model == SlotModel::kNone) return -1;
  for (const CoatLayout& row : kCoatLayouts)
    if (row.top_by_slots && row.slot_model == model) return row.coat_type;
  return -1;
}
// The grouped slots of layer `layer` (0 base or the only layer, 1 top) in slot order, as a
// formula is listed layer by layer; a single-layer type keeps every slot in its one layer.
struct LayerSlotList {
  int count = 0;
  std::int8_t slot[kGroupedSlots] = {};
  constexpr const std::int8_t* begin() const { return slot; }
  constexpr const std::int8_t* end() const { return slot + count; }
};
constexpr LayerSlotList GroupedLayerSlots(int coat_type, int layer) {
  LayerSlotList list;
  for (int s = 0; s < kGroupedSlots; ++s)
    if (GroupedSlotLayer(coat_type, s) == layer) list.slot[list.count++] = static_cast<std::int8_t>(s);
  return list;
}

// A record of any coat type or code below 100 holds its formula in the grouped form, one of 100
// or more in the slot form, whether or not the value has a row.
inline constexpr int kFirstSlotFormValue = 100;
constexpr bool HoldsGroupedFormula(int coat) { return coat < kFirstSlotFormValue; }
// A work whose coat type is left open ("coat free", -1): no structure, so no layout either.
inline constexpr int kCoatFree = -1;
constexpr bool IsCoatFree(int coat_type) { return coat_type == kCoatFree; }

// --- Database coat codes (0 two-coat, 1 solid, 2 three-coat, 3 candy, 104, 105, 200-205).

constexpr bool IsGroupedCoatCode(int coat_code) { return CoatLayoutOfCode(coat_code).form == CoatForm::kGrouped; }
constexpr bool IsSlotCoatCode(int coat_code) { return CoatLayoutOfCode(coat_code).form == CoatForm::kSlots; }
constexpr bool IsTwoCoatCode(int coat_code) { return IsTwoCoat(CoatLayoutOfCode(coat_code).coat_type); }
constexpr bool IsSolidCode(int coat_code) { return IsSolid(CoatLayoutOfCode(coat_code).coat_type); }
constexpr bool IsThreeCoatCode(int coat_code) { return IsThreeCoat(CoatLayoutOfCode(coat_code).coat_type); }
constexpr bool IsCandyCode(int coat_code) { return IsCandy(CoatLayoutOfCode(coat_code).coat_type); }
constexpr bool IsSingleLayerGroupedCode(int coat_code) {
  return IsSingleLayerGrouped(CoatLayoutOfCode(coat_code).coat_type);
}
constexpr bool IsThreeCoatSlotCode(int coat_code) { return IsThreeCoatSlotType(CoatLayoutOfCode(coat_code).coat_type); }
// The codes of the slot types a work holds itself: 104 and 105.
constexpr bool IsWorkSlotCoatCode(int coat_code) { return IsWorkSlotCoatType(CoatLayoutOfCode(coat_code).coat_type); }

// --- The layers a work's trial is weighed and re-entered by: the layered grouped types (three-coat
// and candy) split their formula between base and top, every other type is one layer.

constexpr bool LayeredCoat(int coat_type) { return IsLayeredGrouped(coat_type); }

// 0 first layer, 1 second layer, for grouped slot 0..14; a type that is not layered puts every
// slot in the first layer.
constexpr int TrialSlotLayer(int coat_type, int slot) {
  if (LayeredCoat(coat_type)) return GroupedSlotLayer(coat_type, slot);
  return slot >= 0 && slot < kGroupedSlots ? 0 : -1;
}

// The same for the formulas a person weighs or re-enters: a solid uses only the slots its
// structure holds (-1 for the others).
constexpr int WeighedSlotLayer(int coat_type, int slot) {
  return IsSolid(coat_type) ? StructureSlotLayer(coat_type, slot) : TrialSlotLayer(coat_type, slot);
}

// Additives 0..4 with the first layer, 5..9 with the second of a layered type; all with the
// first otherwise.
constexpr int TrialAdditiveLayer(int coat_type, int k) {
  return LayeredCoat(coat_type) ? AdditiveLayer(coat_type, k) : 0;
}

// The three batch doubles of a trial's layer: the batch total (weight before adding), the
// weight of other paint materials and the final weight that the next step starts from. The
// single layer and the top layer keep them in the step doubles, a layered type's base layer
// in the side doubles (a single-layer trial keeps a second total there too).
inline double* TrialLayerTotals(HistoryRecord& h, int coat_type, int layer) {
  const bool side = LayeredCoat(coat_type) ? layer == 0 : layer == 1;
  return side ? h.SideDoubles : h.StepDoubles;
}

}  // namespace core
