// Formula keys of stored steps and their comparison.

#include "database/formula_keys.h"

#include <gtest/gtest.h>

#include <cstring>

namespace database {
namespace {

// Holds one editable step, slot view and comment record, which the tests fill before asking for a
// key. Key and SlotKey build a fresh key from whatever those members hold at the call, so a test
// compares two states by keeping the first key, changing a field and building again.
class FormulaKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&step, 0, sizeof step);
    std::memset(&slots, 0, sizeof slots);
    std::memset(&comment, 0, sizeof comment);
    // Id 0 is a real colorant, as the twenty-five place test stores it, so zeroed ids would read
    // as used places. The -1 that marks an empty place has to be written after the memset calls.
    for (auto& id : step.absorptionIds) id = -1;
    for (auto* ids : {step.metallicIds, step.pearlIds, step.flopIds})
      for (int i = 0; i < 6; ++i) ids[i] = -1;
    for (auto& id : slots.slotIds) id = -1;
    for (auto& id : comment.auxMaterialIds) id = -1;
  }
  FormulaKey Key() {
    FormulaKey key;
    MakeFormulaKey(step, comment, key);
    return key;
  }
  FormulaKey SlotKey(std::int16_t code) {
    FormulaKey key;
    MakeFormulaKeyFromSlots(slots, code, comment, key);
    return key;
  }
  static bool Same(const FormulaKey& a, const FormulaKey& b) { return FormulaKeyListContains({a}, b) == 1; }
  static void ExpectPlace(const FormulaKey& k, int place, int id, int layer, int cls, float amount) {
    EXPECT_EQ(k.ids[place], id) << place;
    EXPECT_EQ(k.layers[place], layer) << place;
    EXPECT_EQ(k.classes[place], cls) << place;
    EXPECT_EQ(k.amounts[place], amount) << place;
  }
  DBStepRecord step;
  DBSlotView slots;
  DBCommentRecord comment;
};

TEST_F(FormulaKeysTest, TwoCoatGroupsSortedByIdWithinGroup) {
  step.coatCode = 0;
  // Within class 0 the ids 9 and 3 are stored out of order and come out as 3, 9, each still with
  // its own amount, 10 and 20.
  step.absorptionIds[0] = 9, step.absorptionAmounts[0] = 10;
  step.absorptionIds[2] = 3, step.absorptionAmounts[2] = 20;
  step.absorptionIds[3] = 120, step.absorptionAmounts[3] = 5;  // outside 0..99: never enters a key
  step.pearlIds[1] = 4, step.pearlAmounts[1] = 30;
  step.flopIds[0] = 2, step.flopAmounts[0] = 15;
  // Additives from positions 7 and 1 both land in layer 0 with coat code 0, while the three-coat
  // test puts position 5 in layer 1.
  comment.auxMaterialIds[7] = 6, comment.auxMaterialAmounts[7] = 25;
  comment.auxMaterialIds[1] = 1, comment.auxMaterialAmounts[1] = 5;
  const FormulaKey k = Key();
  EXPECT_EQ(k.coat_code, 0);
  ExpectPlace(k, 0, 3, 0, 0, 20);
  ExpectPlace(k, 1, 9, 0, 0, 10);
  ExpectPlace(k, 2, 4, 0, 2, 30);
  ExpectPlace(k, 3, 2, 0, 3, 15);
  ExpectPlace(k, 4, 1, 0, 4, 5);
  ExpectPlace(k, 5, 6, 0, 4, 25);
  for (int p = 6; p < kFormulaKeyPlaces; ++p) ExpectPlace(k, p, -1, 0, kKeyClassEmpty, 0);

  // The same colorants in another order within their groups give an equal key.
  const FormulaKey first = k;
  // Position 5 is empty, so id 9 moves behind id 3 along with its amount. Swapping ids without
  // their amounts would make a different formula.
  std::swap(step.absorptionIds[0], step.absorptionIds[5]),
      std::swap(step.absorptionAmounts[0], step.absorptionAmounts[5]);
  std::swap(comment.auxMaterialIds[1], comment.auxMaterialIds[9]);
  std::swap(comment.auxMaterialAmounts[1], comment.auxMaterialAmounts[9]);
  EXPECT_TRUE(Same(first, Key()));
  // Another class or another coat code is another formula.
  step.flopIds[0] = -1, step.metallicIds[0] = 2, step.metallicAmounts[0] = 15;
  EXPECT_FALSE(Same(first, Key()));
  step.metallicIds[0] = -1, step.flopIds[0] = 2;
  step.coatCode = 1;
  EXPECT_FALSE(Same(first, Key()));
}

TEST_F(FormulaKeysTest, AmountsWithinOneHundredth) {
  step.coatCode = 0;
  step.absorptionIds[0] = 1, step.absorptionAmounts[0] = 12.5f;
  const FormulaKey a = Key();
  // Distances from 12.5 are 0.005 and 0.02, well clear of the 0.01 limit, so float rounding cannot
  // tip a case over.
  const struct {
    float amount;
    bool equal;
  } cases[] = {{12.505f, true}, {12.495f, true}, {12.52f, false}, {12.48f, false}, {12.5f, true}};
  for (const auto& c : cases) {
    step.absorptionAmounts[0] = c.amount;
    EXPECT_EQ(Same(a, Key()), c.equal) << c.amount;
  }
}

TEST_F(FormulaKeysTest, LayersOfThreeCoatAndCandySteps) {
  step.absorptionIds[0] = 1, step.absorptionIds[4] = 2;
  step.metallicIds[0] = 3;
  for (int i = 0; i < 3; ++i) step.flopIds[i] = 10 + i;
  comment.auxMaterialIds[0] = 20, comment.auxMaterialIds[5] = 21;
  step.coatCode = 2;  // three-coat: flop control 1 base, 2 and 3 top
  FormulaKey k = Key();
  // Rows give id, layer and class. Places are ordered by layer first, then class, then id, so id 2
  // of class 0 in layer 1 comes after additive 20 of layer 0.
  const int three_coat[][3] = {{1, 0, 0}, {10, 0, 3}, {20, 0, 4}, {2, 1, 0},
                               {3, 1, 1}, {11, 1, 3}, {12, 1, 3}, {21, 1, 4}};
  for (int p = 0; p < 8; ++p) ExpectPlace(k, p, three_coat[p][0], three_coat[p][1], three_coat[p][2], 0);
  EXPECT_EQ(k.ids[8], -1);
  step.coatCode = 3;  // candy: flop control 1 and 2 base, 3 top
  k = Key();
  // Besides the second flop control, the metallic id 3 changes sides: layer 1 for code 2, layer 0
  // for code 3.
  const int candy[][3] = {{1, 0, 0}, {3, 0, 1}, {10, 0, 3}, {11, 0, 3}, {20, 0, 4}, {2, 1, 0}, {12, 1, 3}, {21, 1, 4}};
  for (int p = 0; p < 8; ++p) ExpectPlace(k, p, candy[p][0], candy[p][1], candy[p][2], 0);
}

TEST_F(FormulaKeysTest, CodesWithoutPlaces) {
  // Both forms hold a usable id, so the empty keys below come from the code and not from missing
  // colorants.
  step.absorptionIds[0] = 1;
  slots.slotIds[0] = 1;
  for (const std::int16_t code : {4, 99, -1}) {
    step.coatCode = code;
    const FormulaKey k = Key();
    EXPECT_EQ(k.coat_code, code);
    EXPECT_EQ(k.ids[0], -1);
    EXPECT_EQ(k.classes[0], kKeyClassEmpty);
    EXPECT_TRUE(Same(k, Key()));  // two such steps with one code compare equal
  }
  for (const std::int16_t code : {100, 103}) {
    const FormulaKey k = SlotKey(code);
    EXPECT_EQ(k.coat_code, code);
    EXPECT_EQ(k.ids[0], -1);
  }
  step.coatCode = 4;
  // Neither key has a filled place, which leaves the coat code, 4 against 103, to tell them apart.
  EXPECT_FALSE(Same(Key(), SlotKey(103)));
}

TEST_F(FormulaKeysTest, SlotFormByLayerAndClass) {
  // Columns are id, layer, class and amount. Ids 5 and 2 share layer 0 and class 0, so they test
  // the sort by id: 2 takes place 0 and 5 takes place 1.
  const int slot_layout[][4] = {{7, 1, 0, 5}, {3, 0, 3, 6}, {5, 0, 0, 7}, {2, 0, 0, 8}, {8, 1, 2, 9}, {1, 0, 1, 10}};
  for (int s = 0; s < 6; ++s) {
    slots.slotIds[s] = static_cast<std::int16_t>(slot_layout[s][0]);
    slots.slotLayer[s] = static_cast<std::uint8_t>(slot_layout[s][1]);
    slots.slotClass[s] = static_cast<std::uint8_t>(slot_layout[s][2]);
    slots.slotAmounts[s] = static_cast<float>(slot_layout[s][3]);
  }
  slots.slotIds[6] = 4, slots.slotClass[6] = 5;  // a class outside 0..3 never enters
  comment.auxMaterialIds[2] = 30, comment.auxMaterialAmounts[2] = 1;
  comment.auxMaterialIds[6] = 31, comment.auxMaterialAmounts[6] = 2;
  const FormulaKey k = SlotKey(104);
  ExpectPlace(k, 0, 2, 0, 0, 8);
  ExpectPlace(k, 1, 5, 0, 0, 7);
  ExpectPlace(k, 2, 1, 0, 1, 10);
  ExpectPlace(k, 3, 3, 0, 3, 6);
  ExpectPlace(k, 4, 30, 0, 4, 1);
  ExpectPlace(k, 5, 7, 1, 0, 5);
  ExpectPlace(k, 6, 8, 1, 2, 9);
  ExpectPlace(k, 7, 31, 1, 4, 2);
  EXPECT_EQ(k.ids[8], -1);
  // Moving a slot to the other layer changes the key.
  slots.slotLayer[1] = 1;
  EXPECT_FALSE(Same(k, SlotKey(104)));
}

TEST_F(FormulaKeysTest, TwentyFivePlacesAndPrefixes) {
  step.coatCode = 0;
  for (int i = 0; i < 6; ++i) step.absorptionIds[i] = i, step.absorptionAmounts[i] = 1;
  for (auto* ids : {step.metallicIds, step.pearlIds, step.flopIds})
    for (int i = 0; i < 3; ++i) ids[i] = 10 + i;
  // Six absorption ids and three ids in each of three more classes fill 15 places; the ten
  // additives then take places 15 to 24.
  const FormulaKey without_additives = Key();
  for (int i = 0; i < 10; ++i)
    comment.auxMaterialIds[i] = static_cast<std::int16_t>(40 + i), comment.auxMaterialAmounts[i] = 2;
  const FormulaKey full = Key();
  EXPECT_EQ(full.ids[24], 49);
  EXPECT_EQ(full.classes[24], kKeyClassAdditive);
  EXPECT_EQ(full.amounts[24], 2);
  // A stored key whose places are a prefix of the given key's is not equal.
  EXPECT_FALSE(Same(without_additives, full));
  comment.auxMaterialAmounts[9] = 2.5f;  // additive amounts count like colorant amounts
  EXPECT_FALSE(Same(full, Key()));
}

TEST_F(FormulaKeysTest, SortKeepsTheOrderOfEqualIds) {
  FormulaKey k;
  step.coatCode = 0;
  MakeFormulaKey(step, comment, k);
  const std::int16_t ids[5] = {4, 2, 4, 1, 2};
  // Amounts record the starting position, so they reveal the order of ties: the two 2s from
  // positions 1 and 4 must come out as 1, 4.
  for (int i = 0; i < 5; ++i) k.ids[i] = ids[i], k.amounts[i] = static_cast<float>(i);
  SortFormulaKeyRange(k, k.amounts, 0, 5);
  const std::int16_t sorted[5] = {1, 2, 2, 4, 4};
  const float amounts[5] = {3, 1, 4, 0, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(k.ids[i], sorted[i]) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(k.amounts[i], amounts[i]) << i;
  SortFormulaKeyRange(k, k.amounts, 23, 5);  // a range past the key is refused
  // A single place is already sorted, so id 4 stays at place 3.
  SortFormulaKeyRange(k, k.amounts, 3, 1);
  EXPECT_EQ(k.ids[3], 4);
}

}  // namespace
}  // namespace database
