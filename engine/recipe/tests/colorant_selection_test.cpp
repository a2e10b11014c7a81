#include "engine/recipe/colorant_selection.h"

#include <gtest/gtest.h>

#include "core/data/work_tables.h"

namespace engine {
namespace {

// One coat's states and counts, built from a few marks.
struct Layer {
  std::int32_t states[4][100] = {};
  int comb[4] = {};
  Layer& Mark(int category, int first, int n, int state) {
    for (int i = 0; i < n; ++i) states[category][first + i] = state;
    return *this;
  }
  Layer& Comb(int category, int n) {
    comb[category] = n;
    return *this;
  }
};

TEST(ColorantSelectionRules, ALayerIsRefusedByTheLastTestThatHolds) {
  const int two_coat[4] = {6, 3, 3, 3};
  struct Case {
    const char* what;
    Layer layer;
    int code;
  } cases[] = {
      {"six selected for six", Layer().Mark(0, 0, 6, 1).Comb(0, 6), 0},
      {"two essentials for one", Layer().Mark(0, 0, 2, 2).Comb(0, 1), 2},
      {"one metallic for two", Layer().Mark(1, 0, 1, 1).Comb(1, 2), 1},
      {"nothing selected", Layer(), 3},
      {"nothing, count above the limit", Layer().Comb(0, 7), 4},
      {"seven for six", Layer().Mark(0, 0, 7, 1).Comb(0, 7), 4},
      {"two top coats over an empty layer", Layer().Mark(3, 4, 2, 3), 5},
      {"one top coat with one selected", Layer().Mark(3, 4, 1, 3).Mark(0, 0, 1, 1).Comb(0, 1), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValidateSelectionLayer(c.layer.states, c.layer.comb, two_coat), c.code) << c.what;
  EXPECT_STREQ(SelectionRefusalText(2), "CAUTION: Essencial Numbers are larger than Combination.");
  EXPECT_STREQ(SelectionRefusalText(1), "CAUTION: Total Selection Numbers are smaller than Combination.");
  EXPECT_STREQ(SelectionRefusalText(0), "");
}

TEST(ColorantSelectionRules, LimitsFollowTheCoatType) {
  int limits[2][4] = {{-7, -7, -7, -7}, {-7, -7, -7, -7}};
  ASSERT_TRUE(SelectionLimitsFor(3, limits));
  EXPECT_EQ(limits[0][1], 0);
  EXPECT_EQ(limits[0][3], 1);
  ASSERT_TRUE(SelectionLimitsFor(6, limits));
  EXPECT_EQ(limits[1][0], 2);
  EXPECT_EQ(limits[1][3], 1);
  ASSERT_TRUE(SelectionLimitsFor(108, limits));
  EXPECT_EQ(limits[1][2], 15);
  limits[0][0] = -7;
  EXPECT_FALSE(SelectionLimitsFor(200, limits));
  EXPECT_EQ(limits[0][0], -7);
  EXPECT_FALSE(HasUpperCoat(2));
  EXPECT_TRUE(HasUpperCoat(109));
}

// Both coats of a work as the threads read them, the lower in sets 0..3, the upper in 4..7.
void StoreLayer(core::WorkRecord& w, int layer, const Layer& l) {
  for (int c = 0; c < 4; ++c) {
    w.ColorantCounts[layer * 4 + c] = l.comb[c];
    for (int id = 0; id < 100; ++id) w.SelectionStates[layer * 4 + c][id] = l.states[c][id];
  }
}

TEST(ColorantSelectionRules, EveryCoatInUseIsChecked) {
  core::WorkRecord& w = core::WorkTable[3];
  const Layer empty;
  const Layer sixteen = Layer().Mark(0, 0, 16, 1).Comb(0, 16);
  const Layer fifteen = Layer().Mark(0, 0, 15, 1).Comb(0, 15);
  const Layer too_many_essentials = Layer().Mark(0, 0, 3, 2).Comb(0, 2);
  const Layer fine = Layer().Mark(0, 0, 2, 1).Comb(0, 2);
  const Layer solid_metallic = Layer().Mark(1, 0, 1, 1).Comb(1, 1);
  struct Case {
    int coat;
    const Layer* lower;
    const Layer* upper;
    int code;
  } cases[] = {
      {108, &sixteen, &empty, 4},                              // above 15 in the lower coat of a multi-layer work
      {108, &empty, &sixteen, 4},                              // and in its upper coat
      {109, &fifteen, &fifteen, 0}, {108, &empty, &empty, 0},  // coats the formulation may leave empty
      {5, &empty, &fine, 0},        {5, &too_many_essentials, &fine, 2},  // a lower coat in use is checked as well
      {7, &fine, &empty, 3},        {0, &fine, &sixteen, 0},              // a two-coat work has no upper coat
      {4, &fine, &empty, 3},        {3, &solid_metallic, &empty, 4},      // solid: no metallic
  };
  for (const Case& c : cases) {
    w.CoatType = c.coat;
    StoreLayer(w, 0, *c.lower);
    StoreLayer(w, 1, *c.upper);
    EXPECT_EQ(ValidateWorkSelection(3), c.code) << "coat type " << c.coat;
  }
  // The stored counts are read as signed 16-bit numbers, as the dialogs write them.
  w.CoatType = 0;
  StoreLayer(w, 0, Layer().Mark(0, 0, 1, 1));
  w.ColorantCounts[0] = 0x10001;
  EXPECT_EQ(ValidateWorkSelection(3), 0);
  EXPECT_EQ(ValidateWorkSelection(-1), 0);
  EXPECT_EQ(ValidateWorkSelection(200), 0);
}

TEST(ColorantSelectionRules, TheColourKeyGroupsByChromaAndHue) {
  EXPECT_EQ(static_cast<int>(ColourSortKey(50.0, 8.0, 5.0, 5) / 100), 9);  // chroma 9.4
  struct Case {
    double hue;
    int group;
  } cases[] = {{60.0, 5}, {60.5, 4}, {120.0, 4}, {120.5, 3}, {230.0, 3}, {300.0, 2}, {340.0, 1}, {340.5, 5}, {360, 5}};
  for (const Case& c : cases) EXPECT_EQ(ColourSortGroup(20.0, c.hue, 5), c.group) << c.hue;
  EXPECT_EQ(ColourSortGroup(20.0, 0.0, 5), 5);
  EXPECT_EQ(ColourSortGroup(20.0, 0.0, 0), 0);
  EXPECT_EQ(ColourSortGroup(10.99, 100.0, 5), 9);
  // A hue from atan2 below zero goes round: b* < 0 with a* > 0 lies in (300, 340] here.
  EXPECT_DOUBLE_EQ(ColourSortKey(40.0, 20.0, -10.0, 5), 140.0);
}

TEST(ColorantSelectionRules, TheListsSortAsTheExchangeSortDoes) {
  // Not a stable sort: equal keys never swap with each other, but a swap with a third entry
  // can carry one past its equal.
  double keys[] = {2, 1, 2, 3, 1};
  std::int32_t order[] = {0, 1, 2, 3, 4};
  ExchangeSortByKey(keys, order, 5, true);
  const std::int32_t descending[] = {3, 2, 0, 1, 4};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(order[i], descending[i]) << i;
  double up[] = {2, 1, 1};
  std::int32_t up_order[] = {0, 1, 2};
  ExchangeSortByKey(up, up_order, 3, false);
  const std::int32_t ascending[] = {1, 2, 0};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(up_order[i], ascending[i]) << i;
}

}  // namespace
}  // namespace engine
