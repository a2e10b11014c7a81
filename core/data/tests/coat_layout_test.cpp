#include "core/data/tables/coat_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace core {
namespace {

// The layer of each grouped slot (6 absorption, 3 metallic, 3 pearl, 3 flop control) and of
// each of the ten additives as a string, '-' where the structure holds none.
std::string SlotLayers(int coat_type) {
  std::string s;
  for (int slot = 0; slot < kGroupedSlots; ++slot) {
    const int layer = StructureSlotLayer(coat_type, slot);
    s += layer < 0 ? '-' : static_cast<char>('0' + layer);
  }
  return s;
}
std::string AdditiveLayers(int coat_type) {
  std::string s;
  for (int k = 0; k < 10; ++k) {
    const int layer = AdditiveLayer(coat_type, k);
    s += layer < 0 ? '-' : static_cast<char>('0' + layer);
  }
  return s;
}

TEST(CoatLayout, EveryCoatTypeAsItsStructureGivesIt) {
  // Formula forms and layers as the reference formulas, the formula cost and the hit loader
  // lay them out; display groups as the coat-type names group them; solid colours as the
  // colour difference of the job picks them; the slot models as the slot predictions split
  // them.
  enum Shape { kTwoCoat, kSolid, kThreeCoat, kCandy, kSlots };
  struct Row {
    int type, code;
    Shape shape;
    int group, layers;
    bool top_by_slots, solid_colour, solid_base;
    const char* slots;
    const char* additives;
  };
  const Row rows[] = {
      {0, 0, kTwoCoat, 0, 1, false, false, false, "000000000000000", "0000000000"},
      {1, 0, kTwoCoat, 0, 1, false, false, false, "000000000000000", "0000000000"},
      {2, 0, kTwoCoat, 0, 1, false, false, false, "000000000000000", "0000000000"},
      {3, 1, kSolid, 1, 1, false, true, false, "000000------0--", "0000000000"},
      {4, 2, kThreeCoat, 2, 2, false, false, false, "000011111111011", "0000011111"},
      {5, 2, kThreeCoat, 2, 2, false, false, false, "000011111111011", "0000011111"},
      {6, 3, kCandy, 3, 2, false, false, false, "000011000000001", "0000011111"},
      {7, 3, kCandy, 3, 2, false, false, false, "000011000000001", "0000011111"},
      {108, 104, kSlots, 4, 2, true, false, false, "---------------", "0000011111"},
      {109, 105, kSlots, 5, 2, true, false, true, "---------------", "0000011111"},
      {200, 200, kSlots, 0, 1, false, false, false, "---------------", "0000000000"},
      {201, 201, kSlots, 1, 1, false, true, true, "---------------", "0000000000"},
      {202, 202, kSlots, 2, 2, false, false, true, "---------------", "0000011111"},
      {203, 203, kSlots, 3, 2, false, false, false, "---------------", "0000011111"},
      {204, 204, kSlots, 4, 2, false, false, false, "---------------", "0000011111"},
      {205, 205, kSlots, 6, 2, false, true, true, "---------------", "0000011111"},
  };
  ASSERT_EQ(std::size(rows), std::size(kCoatLayouts));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    const CoatLayout& row = CoatLayoutOf(r.type);
    EXPECT_EQ(row.coat_type, r.type);
    EXPECT_EQ(CoatCodeFromCoatType(r.type), r.code);
    EXPECT_EQ(row.display_group, r.group);
    EXPECT_EQ(row.layers, r.layers);
    EXPECT_EQ(row.top_by_slots, r.top_by_slots);
    EXPECT_EQ(IsWorkSlotCoatType(r.type), r.top_by_slots);
    EXPECT_EQ(CanHaveOneLayer(r.type), r.layers == 1 || r.top_by_slots);
    EXPECT_EQ(CanHaveTwoLayers(r.type), r.layers == 2);
    EXPECT_EQ(IsMultiLayer(r.type), r.top_by_slots && !r.solid_base);
    EXPECT_EQ(IsThreeCoatVariant(r.type), r.top_by_slots && r.solid_base);
    EXPECT_EQ(IsTwoCoat(r.type), r.shape == kTwoCoat);
    EXPECT_EQ(IsSolid(r.type), r.shape == kSolid);
    EXPECT_EQ(IsThreeCoat(r.type), r.shape == kThreeCoat);
    EXPECT_EQ(IsCandy(r.type), r.shape == kCandy);
    EXPECT_EQ(IsSlotCoatType(r.type), r.shape == kSlots);
    EXPECT_EQ(IsGroupedCoatType(r.type), r.shape != kSlots);
    EXPECT_EQ(IsSingleLayerGrouped(r.type), r.shape != kSlots && r.layers == 1);
    EXPECT_EQ(IsLayeredGrouped(r.type), r.shape != kSlots && r.layers == 2);
    EXPECT_EQ(IsSolidColour(r.type), r.solid_colour);
    EXPECT_EQ(IsThreeCoatSlotType(r.type), r.shape == kSlots && r.solid_base);
    EXPECT_EQ(IsMultiLayerSlotType(r.type), r.shape == kSlots && !r.solid_base);
    EXPECT_EQ(SlotLayers(r.type), r.slots);
    EXPECT_EQ(AdditiveLayers(r.type), r.additives);
    // A single-layer grouped formula keeps even the slots its structure leaves empty in its
    // one layer; a layered one puts every slot in a layer.
    for (int slot = 0; slot < kGroupedSlots; ++slot) {
      const int expected = r.shape == kSlots ? -1 : r.layers == 1 ? 0 : r.slots[slot] - '0';
      EXPECT_EQ(GroupedSlotLayer(r.type, slot), expected) << slot;
    }
  }
}

TEST(CoatLayout, ValuesWithoutARowHaveNoLayout) {
  // A work without a chosen coat type (what it stores as -1) is among them.
  for (const int type : {kCoatFree, 8, 99, 100, 104, 105, 110, 199, 206, 1000}) {
    SCOPED_TRACE(type);
    const CoatLayout& row = CoatLayoutOf(type);
    EXPECT_EQ(row.form, CoatForm::kNone);
    EXPECT_EQ(row.layers, 0);
    EXPECT_EQ(row.display_group, -1);
    EXPECT_FALSE(IsGroupedCoatType(type) || IsSlotCoatType(type) || IsTwoCoat(type) || IsSolid(type) ||
                 IsThreeCoat(type) || IsCandy(type) || IsSolidColour(type) || IsThreeCoatSlotType(type) ||
                 IsMultiLayerSlotType(type) || IsWorkSlotCoatType(type) || IsMultiLayer(type) ||
                 IsThreeCoatVariant(type) || IsSingleLayerGrouped(type) || IsLayeredGrouped(type) ||
                 CanHaveOneLayer(type) || CanHaveTwoLayers(type));
    EXPECT_EQ(SlotLayers(type), "---------------");
    EXPECT_EQ(AdditiveLayers(type), "----------");
    EXPECT_EQ(GroupedSlotLayer(type, 0), -1);
  }
  // Positions outside the form have no layer either.
  for (const int type : {0, 3, 4, 6}) {
    EXPECT_EQ(GroupedSlotLayer(type, -1), -1);
    EXPECT_EQ(GroupedSlotLayer(type, kGroupedSlots), -1);
    EXPECT_EQ(AdditiveLayer(type, 10), -1);
  }
}

TEST(CoatLayout, PrincipalTypesAreTheOnesStoredCodesLoadAs) {
  for (int type = -1; type <= 210; ++type) {
    const bool principal =
        type == 0 || type == 3 || type == 4 || type == 6 || type == 108 || type == 109 || (type >= 200 && type <= 205);
    EXPECT_EQ(IsCodeNamedType(type), principal) << type;
  }
}

TEST(CoatLayout, CoatCodesAndTheirPredicates) {
  enum Shape { kNoRow, kTwoCoat, kSolid, kThreeCoat, kCandy, kSlots };
  struct Code {
    int code, type;
    Shape shape;
    bool work_slots, solid_base;
  };
  const Code codes[] = {
      {0, 0, kTwoCoat, false, false},   {1, 3, kSolid, false, false},     {2, 4, kThreeCoat, false, false},
      {3, 6, kCandy, false, false},     {104, 108, kSlots, true, false},  {105, 109, kSlots, true, true},
      {200, 200, kSlots, false, false}, {201, 201, kSlots, false, true},  {202, 202, kSlots, false, true},
      {203, 203, kSlots, false, false}, {204, 204, kSlots, false, false}, {205, 205, kSlots, false, true},
      {4, 4, kNoRow, false, false},     {7, 7, kNoRow, false, false},     {108, 108, kNoRow, false, false},
      {109, 109, kNoRow, false, false}, {-1, -1, kNoRow, false, false},   {99, 99, kNoRow, false, false},
  };
  for (const Code& c : codes) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CoatTypeFromCoatCode(c.code), c.type);
    EXPECT_EQ(IsGroupedCoatCode(c.code), c.shape >= kTwoCoat && c.shape <= kCandy);
    EXPECT_EQ(IsSingleLayerGroupedCode(c.code), c.shape == kTwoCoat || c.shape == kSolid);
    EXPECT_EQ(IsTwoCoatCode(c.code), c.shape == kTwoCoat);
    EXPECT_EQ(IsSolidCode(c.code), c.shape == kSolid);
    EXPECT_EQ(IsThreeCoatCode(c.code), c.shape == kThreeCoat);
    EXPECT_EQ(IsCandyCode(c.code), c.shape == kCandy);
    EXPECT_EQ(IsSlotCoatCode(c.code), c.shape == kSlots);
    EXPECT_EQ(IsWorkSlotCoatCode(c.code), c.work_slots);
    EXPECT_EQ(IsThreeCoatSlotCode(c.code), c.solid_base);
  }
}

TEST(CoatLayout, StoringAndLoadingKeepsTheStructure) {
  // 1, 2, 5 and 7 share a code with 0, 4 and 6: a load gives the first type of the code,
  // with the same structure.
  for (const CoatLayout& row : kCoatLayouts) {
    SCOPED_TRACE(row.coat_type);
    const int code = CoatCodeFromCoatType(row.coat_type);
    const CoatLayout& loaded = CoatLayoutOf(CoatTypeFromCoatCode(code));
    EXPECT_EQ(loaded.coat_type == row.coat_type, row.code_names_this_type);
    EXPECT_EQ(loaded.family, row.family);
    EXPECT_EQ(loaded.form, row.form);
    EXPECT_EQ(loaded.layers, row.layers);
    EXPECT_EQ(CoatCodeFromCoatType(loaded.coat_type), code);
  }
}

// Usable where a constant is needed.
static_assert(IsThreeCoatSlotType(109) && !IsThreeCoatSlotType(108) && CoatTypeFromCoatCode(104) == 108);

}  // namespace
}  // namespace core

namespace core {
namespace {

// (layer, category, from, to) of every block, in walking order.
using Blocks = std::vector<std::array<int, 4>>;
Blocks Of(const FormulaBlocks& b) {
  Blocks out;
  for (int k = 0; k < b.count; ++k)
    out.push_back({b.block[k].layer, b.block[k].category, b.block[k].slots.from, b.block[k].slots.to});
  return out;
}

TEST(FormulaLayoutBlocksTest, BlocksFollowTheLayersOfEachCoatType) {
  const Blocks whole = {{0, 0, 0, 6}, {0, 1, 0, 3}, {0, 2, 0, 3}, {0, 3, 0, 3}};
  EXPECT_EQ(Of(FormulaLayoutBlocks(0)), whole);
  EXPECT_EQ(Of(WholeGroupedBlocks()), whole);
  EXPECT_EQ(Of(FormulaLayoutBlocks(3)), (Blocks{{0, 0, 0, 6}, {0, 3, 0, 1}}));  // a solid: no effect pigments
  const Blocks three = {{0, 0, 0, 4}, {0, 3, 0, 1}, {1, 0, 4, 6}, {1, 1, 0, 3}, {1, 2, 0, 3}, {1, 3, 1, 3}};
  EXPECT_EQ(Of(FormulaLayoutBlocks(4)), three);
  EXPECT_EQ(Of(FormulaLayoutBlocks(5)), three);
  EXPECT_EQ(Of(FormulaLayoutBlocks(6)),
            (Blocks{{0, 0, 0, 4}, {0, 1, 0, 3}, {0, 2, 0, 3}, {0, 3, 0, 2}, {1, 0, 4, 6}, {1, 3, 2, 3}}));
  EXPECT_EQ(FormulaLayoutBlocks(6).layers, 2);
  for (int slot_type : {108, 109, 200, -1, 8}) EXPECT_EQ(FormulaLayoutBlocks(slot_type).count, 0) << slot_type;
  // Every grouped slot of a layered type lies in exactly the block of its layer.
  for (int type : {4, 6})
    for (int slot = 0; slot < kGroupedSlots; ++slot) {
      const int category = slot < kMetallicSlot0 ? 0 : slot < kPearlSlot0 ? 1 : slot < kFlopSlot0 ? 2 : 3;
      const int first[4] = {0, kMetallicSlot0, kPearlSlot0, kFlopSlot0};
      int layer = -1;
      for (const auto& b : Of(FormulaLayoutBlocks(type)))
        if (b[1] == category && slot - first[category] >= b[2] && slot - first[category] < b[3]) layer = b[0];
      EXPECT_EQ(layer, StructureSlotLayer(type, slot)) << type << " " << slot;
    }
}

TEST(FormulaLayoutBlocksTest, TrialLayersKeepOneLayerUnlessLayered) {
  EXPECT_EQ(TrialSlotLayer(4, 0), 0);
  EXPECT_EQ(TrialSlotLayer(4, 4), 1);
  EXPECT_EQ(TrialSlotLayer(108, 14), 0);  // slot types weigh as one layer here
  EXPECT_EQ(TrialSlotLayer(108, 15), -1);
  EXPECT_EQ(WeighedSlotLayer(3, kMetallicSlot0), -1);
  EXPECT_EQ(TrialAdditiveLayer(6, 7), 1);
  EXPECT_EQ(TrialAdditiveLayer(108, 7), 0);
  HistoryRecord h{};
  EXPECT_EQ(TrialLayerTotals(h, 4, 0), h.SideDoubles);
  EXPECT_EQ(TrialLayerTotals(h, 0, 0), h.StepDoubles);
  EXPECT_EQ(TrialLayerTotals(h, 0, 1), h.SideDoubles);
}

TEST(CoatLayout, AmountRowsShowTheBaseLayerFirst) {
  struct Case {
    int coat_type;
    int slots[15];
  } cases[] = {{0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
               {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
               {4, {0, 1, 2, 3, 12, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14}},
               {7, {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 4, 5, 14}}};
  for (const Case& c : cases)
    for (int row = 0; row < 15; ++row) EXPECT_EQ(AmountRowSlot(c.coat_type, row), c.slots[row]) << c.coat_type;
  EXPECT_EQ(AmountRowSlot(4, 15), -1);
  EXPECT_EQ(AmountRowSlot(4, -1), -1);
}

// The simulations' readings of a coat type: which single-layer types a database code loads,
// where the two numberings split, and which work slot type shares a slot type's model.
TEST(CoatLayout, LoadedTypesNumberingAndSlotModels) {
  struct Case {
    int coat_type;
    bool single_layer_code_type, slot_code_range;
    int work_slot_type;
  } cases[] = {{-1, false, false, -1},  {0, true, false, -1},    {1, false, false, -1},   {2, false, false, -1},
               {3, true, false, -1},    {4, false, false, -1},   {7, false, false, -1},   {100, false, false, -1},
               {101, false, true, -1},  {108, false, true, 108}, {109, false, true, 109}, {150, false, true, -1},
               {200, false, true, 108}, {201, false, true, 109}, {202, false, true, 109}, {203, false, true, 108},
               {204, false, true, 108}, {205, false, true, 109}, {206, false, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coat_type);
    EXPECT_EQ(IsSingleLayerCodeType(c.coat_type), c.single_layer_code_type);
    EXPECT_EQ(InSlotCodeRange(c.coat_type), c.slot_code_range);
    EXPECT_EQ(WorkSlotTypeOfModel(c.coat_type), c.work_slot_type);
  }
}

// Each layer's slots in slot order: the three-coat and candy splits, every slot in one layer
// for the single-layer types, none for a slot type or a layer the type has not.
TEST(CoatLayout, GroupedLayerSlotsListEachLayerInSlotOrder) {
  const auto of = [](int coat, int layer) {
    const LayerSlotList list = GroupedLayerSlots(coat, layer);
    return std::vector<int>(list.begin(), list.end());
  };
  const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  struct Case {
    int coat_type, layer;
    std::vector<int> slots;
  };
  for (const Case& c : std::vector<Case>{{0, 0, all},
                                         {3, 0, all},
                                         {3, 1, {}},
                                         {4, 0, {0, 1, 2, 3, 12}},
                                         {5, 1, {4, 5, 6, 7, 8, 9, 10, 11, 13, 14}},
                                         {6, 0, {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13}},
                                         {7, 1, {4, 5, 14}},
                                         {108, 0, {}},
                                         {-1, 0, {}}})
    EXPECT_EQ(of(c.coat_type, c.layer), c.slots) << c.coat_type << " " << c.layer;
}

// The grouped form is held below 100 whatever the value names; 100 and above is the slot form.
TEST(CoatLayout, GroupedFormulaBelowOneHundred) {
  for (int coat : {-1, 0, 3, 7, 8, 99}) EXPECT_TRUE(HoldsGroupedFormula(coat)) << coat;
  for (int coat : {100, 104, 108, 109, 200, 205, 999}) EXPECT_FALSE(HoldsGroupedFormula(coat)) << coat;
}

TEST(CoatLayout, TheTypeACodeNamesIsTheFirstOfItsCode) {
  const std::vector<int> named = {0, 3, 4, 6, 108, 109, 200, 201, 202, 203, 204, 205};
  for (const int type : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 104, 108, 109, 200, 201, 202, 203, 204, 205, 206}) {
    const bool expected = std::find(named.begin(), named.end(), type) != named.end();
    EXPECT_EQ(IsCodeNamedType(type), expected) << type;
    if (expected) {
      EXPECT_EQ(CoatTypeFromCoatCode(CoatCodeFromCoatType(type)), type) << type;
    }
  }
}

TEST(CoatLayout, OnlyMinusOneIsTheFreeCoat) {
  struct Case {
    int type;
    bool free;
  };
  for (const Case c : {Case{-1, true}, {0, false}, {3, false}, {108, false}, {-2, false}, {199, false}}) {
    EXPECT_EQ(IsCoatFree(c.type), c.free) << c.type;
    if (c.free) {
      EXPECT_EQ(CoatLayoutOf(c.type).form, CoatForm::kNone);
    }
  }
}

}  // namespace
}  // namespace core
