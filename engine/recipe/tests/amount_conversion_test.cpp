#include "engine/recipe/amount_conversion.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

// A grouped formula with its additives, every array filled with a marker.
struct Formula {
  std::int32_t ids[25];
  double a[25], b[25], c[25];
  double total = -7, base_addition = -7;
  Formula() {
    for (int i = 0; i < 25; ++i) ids[i] = -1, a[i] = -9, b[i] = 0, c[i] = -9;
  }
  int Grouped(double base, double batch, int mode) {
    return ConvertFormulaAmounts(ids, a, b, c, ids + 6, a + 6, b + 6, c + 6, ids + 9, a + 9, b + 9, c + 9, ids + 12,
                                 a + 12, b + 12, c + 12, base, batch, total, base_addition, mode);
  }
  int Layer(double base, double batch, int mode, int part) {
    return ConvertLayerFormulaAmounts(ids, a, b, c, ids + 6, a + 6, b + 6, c + 6, ids + 9, a + 9, b + 9, c + 9,
                                      ids + 12, a + 12, b + 12, c + 12, ids + 15, a + 15, b + 15, c + 15, base, batch,
                                      total, base_addition, mode, part);
  }
};

TEST(AmountConversionTest, AddOnlyCorrection) {
  struct Case {
    double current, next;  // percent of the one colorant
    int status;
    double batch, addition, base_addition;
  };
  const Case cases[] = {
      {10, 10, 0, 100, 0, 0},       // the same formula: nothing to add
      {10, 20, 0, 112.5, 12.5, 0},  // ratio max(10/20, 90/80) = 1.125
      {40, 20, 0, 200, 0, 100},     // the colorant's share halves: the batch doubles
      {10, 0, -1, 0, 0, 0},         // it would have to be taken out
  };
  for (const Case& k : cases) {
    Formula f;
    f.ids[0] = 3;
    f.b[0] = k.current;
    f.a[0] = k.next;
    EXPECT_EQ(f.Grouped(0, 100, kAmountAddOnly), k.status) << k.current << " -> " << k.next;
    if (k.status != 0) {
      EXPECT_EQ(f.total, -7);  // nothing written
      EXPECT_EQ(f.c[0], -9);
      continue;
    }
    EXPECT_DOUBLE_EQ(f.total, k.batch);
    EXPECT_DOUBLE_EQ(f.c[0], k.addition);
    EXPECT_NEAR(f.base_addition, k.base_addition, 1e-12);
  }
}

TEST(AmountConversionTest, AddOnlyRests) {
  // Both formulas all colorant: the colorant ratios alone decide.
  Formula full;
  full.ids[0] = 1, full.ids[1] = 2;
  full.b[0] = 60, full.b[1] = 40, full.a[0] = 50, full.a[1] = 50;
  ASSERT_EQ(full.Grouped(0, 100, kAmountAddOnly), 0);
  EXPECT_DOUBLE_EQ(full.total, 120);
  EXPECT_DOUBLE_EQ(full.c[1], 20);
  // All colorant against a current formula with a rest: the base would have to go.
  Formula rest = full;
  rest.b[0] = 50, rest.b[1] = 30;
  EXPECT_EQ(rest.Grouped(0, 100, kAmountAddOnly), -1);
  // A new sum a hair below 100 in the grouped form counts as no rest.
  Formula hair = full;
  hair.a[1] = 50 - 5e-11;
  EXPECT_EQ(hair.Grouped(0, 100, kAmountAddOnly), 0);
  EXPECT_DOUBLE_EQ(hair.base_addition, 0.0);
  // The layer form: -5e-6 is no rest; a new sum beyond 100 % would need base taken out.
  Formula layer = full;
  layer.a[1] = 50 + 5e-6;
  EXPECT_EQ(layer.Layer(0, 100, kAmountAddOnly, 0), 0);
  layer.a[1] = 50 + 2e-5;
  EXPECT_EQ(layer.Layer(0, 100, kAmountAddOnly, 0), -1);
}

TEST(AmountConversionTest, QuantitiesAndPercents) {
  Formula f;
  // All empty with a base of 50: the total is the base, the pigment share 0, and the
  // empty entries receive the percent of what their B holds.
  f.b[2] = 5;
  ASSERT_EQ(f.Grouped(50, 0, kAmountQuantitiesToPercent), 0);
  EXPECT_DOUBLE_EQ(f.total, 0.0);
  EXPECT_DOUBLE_EQ(f.a[2], 10.0);
  EXPECT_EQ(f.Grouped(0, 0, kAmountQuantitiesToPercent), -1);

  Formula q;
  q.ids[0] = 1, q.ids[7] = 2;
  q.b[0] = 30, q.b[7] = 10;
  ASSERT_EQ(q.Grouped(60, 0, kAmountQuantitiesToPercent), 0);
  EXPECT_DOUBLE_EQ(q.a[0], 30.0);
  EXPECT_DOUBLE_EQ(q.a[7], 10.0);
  EXPECT_DOUBLE_EQ(q.total, 40.0);
  ASSERT_EQ(q.Grouped(0, 250, kAmountPercentToQuantities), 0);
  EXPECT_DOUBLE_EQ(q.a[0], 75.0);
  EXPECT_EQ(q.Grouped(0, 0, kAmountPercentToQuantities), -1);

  // Percent after additions: 20 % of 100 plus 5 added; the new total adds the batch amount
  // to the components' quantities.
  Formula after;
  after.ids[0] = 1;
  after.b[0] = 20, after.c[0] = 5;
  ASSERT_EQ(after.Grouped(0, 100, kAmountPercentAfterAdditions), 0);
  EXPECT_DOUBLE_EQ(after.total, 125.0);
  EXPECT_DOUBLE_EQ(after.a[0], 20.0);
  ASSERT_EQ(after.Grouped(0, 0, kAmountQuantitiesAfterAdditions), 0);
  EXPECT_DOUBLE_EQ(after.a[0], 100.0);
  // A mode outside 0..4 changes nothing and is not a failure.
  EXPECT_EQ(after.Grouped(0, 100, 9), 0);
}

TEST(AmountConversionTest, LayerPartsAndSlots) {
  // Layer part 4, the candy top layer: absorption 5 and 6, flop control 3 and additives 6..10.
  Formula f;
  for (int i = 0; i < 25; ++i) f.ids[i] = i, f.b[i] = 1;
  ASSERT_EQ(f.Layer(0, 0, kAmountQuantitiesToPercent, 4), 0);
  for (int i = 0; i < 25; ++i) {
    const bool in = i == 4 || i == 5 || i == 14 || i >= 20;
    EXPECT_EQ(f.a[i] != -9, in) << i;
  }
  EXPECT_EQ(f.Layer(0, 0, kAmountQuantitiesToPercent, 5), -1);

  // The slot form writes only set slots of the layer.
  std::int16_t ids[15];
  std::uint8_t layers[15] = {}, classes[15] = {};
  double a[15], b[15], c[15];
  for (int i = 0; i < 15; ++i) ids[i] = -1, a[i] = -9, b[i] = 2, c[i] = 0;
  ids[0] = 1, ids[1] = 2, layers[1] = 1;
  std::int32_t add_ids[10];
  double aa[10], ab[10], ac[10];
  for (int k = 0; k < 10; ++k) add_ids[k] = -1, aa[k] = -9, ab[k] = 0, ac[k] = 0;
  add_ids[6] = 5, ab[6] = 2;
  double total = 0, base_add = 0;
  ASSERT_EQ(ConvertSlotFormulaAmounts(ids, layers, classes, a, b, c, add_ids, aa, ab, ac, 0, 0, total, base_add, 1,
                                      kAmountQuantitiesToPercent),
            0);
  EXPECT_EQ(a[0], -9);  // base layer
  EXPECT_EQ(a[2], -9);  // empty slot keeps its A
  EXPECT_DOUBLE_EQ(a[1], 50.0);
  EXPECT_DOUBLE_EQ(aa[6], 50.0);
  EXPECT_EQ(ConvertSlotFormulaAmounts(ids, layers, classes, a, b, c, add_ids, aa, ab, ac, 0, 0, total, base_add, 2, 0),
            -1);
}

}  // namespace
}  // namespace engine
