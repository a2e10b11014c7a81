// The Re-Input arithmetic: the three commits, the final-weight rule, the unit switch, the
// other-materials rescale and the refusals, on small formulas whose results are known.

#include "gui/reinput/reinput_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "core/data/edition.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "platform/text/text.h"

namespace gui::reinput {
namespace {

// What an edit of `rules` holds once it shows `v`: the value as its format rounds it.
double Shown(const ReinputRules& rules, double v) { return *platform::text::ParseNumber(rules.Text(v)); }

struct Batch {
  core::ReinputExchangeRecord grouped{};
  core::ReinputSlotExchangeRecord slots{};
  std::array<double, kRows> previous{};
  std::array<float, kOthers> previous_others{};
  Batch() {
    core::ClearReinputExchange();
    grouped = core::ReinputExchange;
    core::ClearReinputSlotExchange();
    slots = core::ReinputSlotExchange;
  }
};

ReinputJob Job(int coat, bool append, int trial) {
  ReinputJob j;
  j.coat_type = coat, j.append = append, j.trial = trial, j.reference_trial = trial - 1;
  return j;
}

// Two absorption colorants in rows 0 and 1 (the base layer of the layered types).
void TwoColorants(core::ReinputExchangeRecord& x, double a, double b) {
  x.ids[0] = 3, x.amounts[0] = a;
  x.ids[1] = 5, x.amounts[1] = b;
}

TEST(ReinputRules, AppendCommitsAddTheAdditionsToTheReferenceBatch) {
  struct Case {
    const char* what;
    ReinputPolicy policy;
    bool slots;
    int layer;  // of the two rows
    double before, addition;
    double final_weight, first, second;
  };
  const Case cases[] = {
      {"single layer, whole-batch shares", kSingleLayerPolicy, false, 0, 200.0, 10.0, 210.0, 52.381, 47.619},
      {"slot form, top layer", kSlotPolicy, true, 1, 200.0, 10.0, 210.0, 52.381, 47.619},
      {"edition form onto the first batch", kEditionPolicy, false, 0, 400.0, 10.0, 410.0, 51.2195, 48.7805},
      {"edition slot form, top layer", kEditionSlotPolicy, true, 1, 200.0, 10.0, 210.0, 52.381, 47.619},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Batch b;
    b.previous[0] = b.previous[1] = 50.0;
    ReinputRules rules(c.policy);
    if (c.slots) {
      for (int k = 0; k < 2; ++k) b.slots.ids[k] = static_cast<std::int16_t>(4 + k), b.slots.layers[k] = 1;
      b.slots.totals[0] = c.before;  // the top layer's weight before adding
      rules.LoadSlots(b.slots, Job(108, true, 1), b.previous.data(), b.previous_others.data());
    } else {
      TwoColorants(b.grouped, 50.0, 50.0);
      b.grouped.totals[0] = c.before;
      rules.LoadGrouped(b.grouped, Job(0, true, 1), b.previous.data(), b.previous_others.data());
    }
    ASSERT_EQ(rules.EntryMode(), 1);
    rules.CommitRow(0, 10);
    rules.CommitRow(1, 0);
    EXPECT_DOUBLE_EQ(rules.Weight(c.layer, kFinalWeight), c.final_weight);
    EXPECT_NEAR(rules.Row(0).percent, c.first, 5e-4);
    EXPECT_NEAR(rules.Row(1).percent, c.second, 5e-4);
    EXPECT_FALSE(rules.RefusesZeroBeforeAdding());
    rules.CommitForOk();
    EXPECT_DOUBLE_EQ(rules.Row(0).append, c.addition);
    if (c.slots) {
      rules.StoreSlots(b.slots);
      EXPECT_FLOAT_EQ(b.slots.additions[0], 10.0f);
      EXPECT_FLOAT_EQ(b.slots.additions[1], 0.0f);
    }
  }
}

// The edition's slot entry: an addition's row has one amount, the quantity added. Entries
// and Del leave the row's append as it came (the list shows it); OK makes it the amount.
TEST(ReinputRules, EditionSlotEntryKeepsTheAppendsUntilOk) {
  Batch b;
  core::ReinputSlotExchangeRecord& x = b.slots;
  for (int k = 0; k < 3; ++k) x.ids[k] = static_cast<std::int16_t>(4 + k), x.layers[k] = 1;
  x.additions[0] = 4.0f, x.additions[1] = 7.0f, x.additions[2] = 2.5f;
  x.totals[kBeforeAdding] = 200.0;
  b.previous[0] = b.previous[1] = b.previous[2] = 30.0;
  ReinputRules rules(kEditionSlotPolicy);
  rules.LoadSlots(x, Job(108, true, 1), b.previous.data(), b.previous_others.data());
  EXPECT_DOUBLE_EQ(rules.Row(0).value, 4.0);  // the rows open with the stored added quantities
  rules.DeleteRow(1);
  rules.CommitRow(0, 10.0);
  EXPECT_DOUBLE_EQ(rules.Row(0).append, 4.0);
  EXPECT_DOUBLE_EQ(rules.Row(1).append, 7.0);
  EXPECT_DOUBLE_EQ(rules.Row(2).append, 2.5);
  // The final weight and the shares follow the amounts: 200 + 10 + 0 + 2.5.
  EXPECT_DOUBLE_EQ(rules.Weight(1, kFinalWeight), 212.5);
  EXPECT_NEAR(rules.Row(0).percent, (60.0 + 10.0) / 212.5 * 100.0, 1e-9);
  rules.CommitForOk();
  rules.StoreSlots(x);
  EXPECT_FLOAT_EQ(x.additions[0], 10.0f);
  EXPECT_FLOAT_EQ(x.additions[1], 0.0f);
  EXPECT_FLOAT_EQ(x.additions[2], 2.5f);
}

// The edition's slot entry opens a REMAKE formula in quantities of each layer's final weight
// and, having no limits, hands the stored ones back as they came.
// The mode goes to the family's program-wide word, which keeps it after the dialog.
TEST(ReinputRules, EntryModeGoesToTheFamilysWord) {
  core::ReinputEntryMode = core::EditionReinputEntryMode = -1;
  {
    Batch b;
    TwoColorants(b.grouped, 60.0, 40.0);
    ReinputRules rules(kSingleLayerPolicy);
    rules.LoadGrouped(b.grouped, Job(0, false, 0), nullptr, nullptr);
    EXPECT_EQ(core::ReinputEntryMode, 0);
    ASSERT_TRUE(rules.SetQuantityEntry());
  }
  EXPECT_EQ(core::ReinputEntryMode, 1);
  EXPECT_EQ(core::EditionReinputEntryMode, -1);
  {
    Batch b;
    TwoColorants(b.grouped, 60.0, 40.0);
    ReinputRules rules(kEditionThreeCoatPolicy);  // opens in quantities
    rules.LoadGrouped(b.grouped, Job(4, false, 0), nullptr, nullptr);
    EXPECT_EQ(core::EditionReinputEntryMode, 1);
    ASSERT_TRUE(rules.SetPercentEntry());
    EXPECT_EQ(core::EditionReinputEntryMode, 0);
  }
  EXPECT_EQ(core::ReinputEntryMode, 1);
}

TEST(ReinputRules, EditionSlotEntryOpensInQuantitiesAndLeavesTheLimits) {
  Batch b;
  core::ReinputSlotExchangeRecord& x = b.slots;
  x.ids[0] = 2, x.classes[0] = 0, x.layers[0] = 0, x.amounts[0] = 60.0;
  x.ids[1] = 3, x.classes[1] = 2, x.layers[1] = 1, x.amounts[1] = 30.0;
  x.limits[0][0] = 1.0f, x.limits[1][0] = 2.0f;
  x.totals[kFinalWeight] = 50.0;       // top
  x.totals[3 + kFinalWeight] = 200.0;  // base
  ReinputRules rules(kEditionSlotPolicy);
  rules.LoadSlots(x, Job(6, false, 0), nullptr, nullptr);
  EXPECT_EQ(rules.EntryMode(), 1);
  EXPECT_DOUBLE_EQ(rules.Row(0).value, 120.0);
  EXPECT_DOUBLE_EQ(rules.Row(1).value, 15.0);
  EXPECT_DOUBLE_EQ(rules.Weight(0, kOtherMaterials), 80.0);
  EXPECT_DOUBLE_EQ(rules.Weight(1, kOtherMaterials), 35.0);
  EXPECT_FALSE(rules.SetQuantityEntry());
  rules.CommitRow(1, 35);  // the top layer: 35 g of 70 g
  rules.StoreSlots(x);
  EXPECT_NEAR(x.amounts[0], 60.0, 1e-9);
  EXPECT_NEAR(x.amounts[1], 50.0, 1e-9);
  EXPECT_DOUBLE_EQ(x.totals[kFinalWeight], 70.0);
  EXPECT_EQ(x.limits[0][0], 1.0f);
  EXPECT_EQ(x.limits[1][0], 2.0f);
}

// The edition's three-coat entry: each layer opens in quantities at its own final weight (100
// for none), the rest of it other materials; a row's entry sums its layer, a final weight in
// quantities scales the layer, in percent it is only kept; Del is an entry of 0.
TEST(ReinputRules, ThreeCoatFaceWorksEachLayerByItsOwnWeight) {
  const auto open = [](Batch& b) {
    core::ReinputExchangeRecord& x = b.grouped;
    TwoColorants(x, 20.0, 30.0);                                              // base
    x.ids[core::kMetallicSlot0] = 3, x.amounts[core::kMetallicSlot0] = 10.0;  // top
    x.ids[core::kPearlSlot0] = 4, x.amounts[core::kPearlSlot0] = 70.0;        // top
    x.totals[kBeforeAdding] = 7.0;                                            // the top layer's
    x.totals[3 + kBeforeAdding] = 5.0;                                        // the base layer's
    x.totals[kFinalWeight] = 250.0;                                           // the top layer's; the base layer's is 0
    x.totals[3 + kOtherMaterials] = 9.0;                                      // replaced by the remainder
    auto rules = std::make_unique<ReinputRules>(kEditionThreeCoatPolicy);
    rules->LoadGrouped(x, Job(4, false, 1), nullptr, nullptr);
    rules->Commit();
    return rules;
  };
  const int metallic = core::kMetallicSlot0, pearl = core::kPearlSlot0;
  {
    Batch b;
    auto rules = open(b);
    ASSERT_EQ(rules->Row(core::kFlopSlot0).layer, 0);
    ASSERT_EQ(rules->Row(metallic).layer, 1);
    EXPECT_EQ(rules->EntryMode(), 1);
    EXPECT_DOUBLE_EQ(rules->Weight(0, kFinalWeight), 100.0);
    EXPECT_DOUBLE_EQ(rules->Row(0).value, 20.0);
    EXPECT_DOUBLE_EQ(rules->Weight(0, kOtherMaterials), 50.0);
    EXPECT_DOUBLE_EQ(rules->Row(metallic).value, 25.0);
    EXPECT_DOUBLE_EQ(rules->Row(pearl).value, 175.0);
    EXPECT_DOUBLE_EQ(rules->Weight(1, kOtherMaterials), 50.0);
    rules->CommitRow(metallic, 30);
    EXPECT_DOUBLE_EQ(rules->Weight(1, kFinalWeight), 255.0);
    EXPECT_DOUBLE_EQ(rules->Weight(0, kFinalWeight), 100.0);
    rules->DeleteRow(metallic);
    EXPECT_DOUBLE_EQ(rules->Row(metallic).value, 0.0);
    EXPECT_DOUBLE_EQ(rules->Weight(1, kFinalWeight), 225.0);
  }
  {
    Batch b;
    auto rules = open(b);
    rules->CommitWeight(1, kFinalWeight, 500);  // 250 g of the layer doubled
    EXPECT_DOUBLE_EQ(rules->Row(metallic).value, 50.0);
    EXPECT_DOUBLE_EQ(rules->Row(pearl).value, 350.0);
    EXPECT_DOUBLE_EQ(rules->Weight(1, kOtherMaterials), 100.0);
    EXPECT_DOUBLE_EQ(rules->Row(0).value, 20.0);  // the base layer is left alone
    rules->Commit();
    rules->StoreGrouped(b.grouped);
    EXPECT_NEAR(b.grouped.amounts[metallic], 10.0, 1e-9);
    EXPECT_NEAR(b.grouped.amounts[pearl], 70.0, 1e-9);
    EXPECT_NEAR(b.grouped.amounts[0], 20.0, 1e-9);
    EXPECT_DOUBLE_EQ(b.grouped.totals[kOtherMaterials], 100.0);
    EXPECT_DOUBLE_EQ(b.grouped.totals[kBeforeAdding], 7.0);
    EXPECT_DOUBLE_EQ(b.grouped.totals[3 + kBeforeAdding], 5.0);
  }
  {
    Batch b;
    auto rules = open(b);
    ASSERT_TRUE(rules->SetPercentEntry());
    EXPECT_FALSE(rules->SetPercentEntry());
    rules->CommitWeight(1, kFinalWeight, 500);
    EXPECT_DOUBLE_EQ(rules->Weight(1, kFinalWeight), 500.0);
    EXPECT_DOUBLE_EQ(rules->Row(metallic).value, 10.0);
    rules->Commit();
    rules->StoreGrouped(b.grouped);
    EXPECT_DOUBLE_EQ(b.grouped.amounts[metallic], 10.0);
    EXPECT_DOUBLE_EQ(b.grouped.totals[kOtherMaterials], 0.0);
    EXPECT_DOUBLE_EQ(b.grouped.totals[3 + kOtherMaterials], 0.0);
    EXPECT_DOUBLE_EQ(b.grouped.totals[kFinalWeight], 500.0);
    EXPECT_DOUBLE_EQ(b.grouped.totals[kBeforeAdding], 7.0);
    EXPECT_DOUBLE_EQ(b.grouped.totals[3 + kBeforeAdding], 0.0);
  }
}

TEST(ReinputRules, RemakeInQuantitiesCorrectsTheOtherMaterialsToTheFinalWeight) {
  // Candy base layer shown in quantities, 200 g and 300 g, with 100 g of other materials
  // while the final weight says otherwise (as after "Qt."): the other materials take up the
  // difference, never below 0.
  struct Case {
    double final_weight, other, first, second;
  } const cases[] = {{550.0, 50.0, 36.36, 54.55}, {450.0, 0.0, 40.0, 60.0}};
  for (const Case& c : cases) {
    Batch b;
    TwoColorants(b.grouped, 200.0 / c.final_weight * 100, 300.0 / c.final_weight * 100);
    b.grouped.totals[3 + kOtherMaterials] = 100.0;
    b.grouped.totals[3 + kFinalWeight] = c.final_weight;
    ReinputRules rules(kLayeredPolicy);
    rules.LoadGrouped(b.grouped, Job(6, false, 0), nullptr, nullptr);
    ASSERT_EQ(rules.Row(0).layer, 0);
    ASSERT_EQ(rules.Row(core::kFlopSlot0 + 2).layer, 1);
    rules.SetQuantityEntry();
    ASSERT_NEAR(rules.Row(0).value, 200.0, 1e-9);
    rules.Commit();
    EXPECT_NEAR(rules.Weight(0, kOtherMaterials), c.other, 1e-9);
    EXPECT_NEAR(rules.Row(0).percent, c.first, 5e-3);
    EXPECT_NEAR(rules.Row(1).percent, c.second, 5e-3);
    rules.StoreGrouped(b.grouped);
    EXPECT_NEAR(b.grouped.totals[3 + kOtherMaterials], c.other, 1e-9);
    EXPECT_DOUBLE_EQ(b.grouped.totals[3 + kBeforeAdding], 0.0);
  }
}

// The slot forms and the edition's three-coat entry commit quantities as shares of the rows
// plus the other materials of the layer; the other materials' own percents and, where the
// entry has no limits, the stored limits are not theirs to change.
TEST(ReinputRules, QuantityCommitLeavesOtherMaterialPercentsAndForeignLimits) {
  struct Case {
    const char* what;
    const ReinputPolicy* policy;
    bool slots;
    int coat_type;
    double first_limit;  // the stored minimum of row 0 after the commit
  } const cases[] = {
      {"slot form", &kSlotPolicy, true, 108, 2.0 / 600 * 100},
      {"edition slot form", &kEditionSlotPolicy, true, 6, 2.0},
      {"edition three-coat", &kEditionThreeCoatPolicy, false, 4, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Batch b;
    ReinputRules rules(*c.policy);
    if (c.slots) {
      core::ReinputSlotExchangeRecord& x = b.slots;
      x.ids[0] = 3, x.ids[1] = 5;  // both base
      x.limits[0][0] = 2.0f;
      x.additive_ids[0] = 1, x.additive_amounts[0] = 4.0f;
      rules.LoadSlots(x, Job(c.coat_type, false, 0), nullptr, nullptr);
    } else {
      core::ReinputExchangeRecord& x = b.grouped;
      TwoColorants(x, 0.0, 0.0);
      x.limits[0][0] = 2.0;
      x.additive_ids[0] = 1, x.additive_amounts[0] = 4.0f;
      rules.LoadGrouped(x, Job(c.coat_type, false, 0), nullptr, nullptr);
    }
    ASSERT_EQ(rules.Row(0).layer, 0);
    rules.SetQuantityEntry();
    ASSERT_EQ(rules.EntryMode(), 1);
    rules.CommitRow(0, 200);
    rules.CommitRow(1, 300);
    rules.CommitWeight(0, kOtherMaterials, 100);
    ASSERT_DOUBLE_EQ(rules.Weight(0, kFinalWeight), 600.0);
    rules.Commit();
    EXPECT_NEAR(rules.Row(0).percent, 200.0 / 6, 1e-9);
    EXPECT_NEAR(rules.Row(1).percent, 50.0, 1e-9);
    EXPECT_DOUBLE_EQ(rules.Weight(0, kOtherMaterials), 100.0);
    EXPECT_FLOAT_EQ(rules.Other(0).percent, 4.0f);
    EXPECT_NEAR(rules.Row(0).stored_min, c.first_limit, 1e-4);
  }
}

// The slot form's first batch entered by its total weight before anything is typed: the rows
// take the formula's percents at that weight, also beside other materials and when the
// layer's weight from the trial has already been counted at opening.
TEST(ReinputRules, SlotFirstBatchByItsTotalWeightTakesTheFormula) {
  struct Case {
    const char* what;
    double other, final_weight;
  } const cases[] = {
      {"nothing else in the layer", 0.0, 0.0},
      {"other materials and a final weight from the trial", 10.0, 100.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Batch b;
    core::ReinputSlotExchangeRecord& x = b.slots;
    x.ids[0] = 3, x.amounts[0] = 60.0;
    x.ids[1] = 5, x.amounts[1] = 40.0;
    x.totals[3 + kOtherMaterials] = c.other, x.totals[3 + kFinalWeight] = c.final_weight;
    ReinputRules rules(kSlotPolicy);
    rules.LoadSlots(x, Job(108, true, 0), nullptr, nullptr);
    rules.Commit();  // as the dialog does when it opens
    rules.CommitWeight(0, kFinalWeight, 250.0);
    EXPECT_NEAR(rules.Row(0).value, 150.0, 1e-9);
    EXPECT_NEAR(rules.Row(1).append, 100.0, 1e-9);
    EXPECT_NEAR(rules.Weight(0, kOtherMaterials), 0.0, 1e-9);
    rules.Commit();
    rules.StoreSlots(x);
    EXPECT_NEAR(x.amounts[0], 60.0, 1e-9);
    EXPECT_NEAR(x.amounts[1], 40.0, 1e-9);
  }
}

// A layer that holds nothing in quantity entry cannot turn typed limits into percents.
TEST(ReinputRules, QuantityCommitOfAnEmptyLayerKeepsTheStoredLimits) {
  Batch b;
  core::ReinputSlotExchangeRecord& x = b.slots;
  x.ids[0] = 3, x.amounts[0] = 60.0, x.limits[0][0] = 2.0f, x.limits[1][0] = 8.0f;
  ReinputRules rules(kSlotPolicy);
  rules.LoadSlots(x, Job(108, false, 0), nullptr, nullptr);
  rules.SetQuantityEntry();  // final weight 0: every quantity 0
  rules.CommitLimit(0, false, 5.0);
  rules.CommitLimit(0, true, 9.0);
  rules.Commit();
  rules.StoreSlots(x);
  EXPECT_FLOAT_EQ(x.limits[0][0], 2.0f);
  EXPECT_FLOAT_EQ(x.limits[1][0], 8.0f);
  EXPECT_DOUBLE_EQ(x.amounts[0], 60.0);
}

TEST(ReinputRules, TypedFinalWeightFollowsTheEntry) {
  struct Case {
    const char* what;
    bool append;
    int trial;
    bool quantities;
    double rows[2], other, typed;
    double want_rows[2], want_other;
  } const cases[] = {
      {"percent shown in percent: the rest is other material", false, 0, false, {30, 20}, 0, 200, {30, 20}, 100},
      {"percent shown in quantities: scaled", false, 0, true, {40, 60}, 0, 200, {80, 120}, 0},
      {"percent, all zero: the commit makes it other material", false, 0, true, {0, 0}, 0, 200, {0, 0}, 200},
      {"first batch by its total weight", true, 0, true, {40, 10}, 0, 250, {200, 50}, 0},
      {"first batch with nothing typed: all other material", true, 0, true, {0, 0}, 0, 250, {0, 0}, 250},
      {"no trial is a first batch too", true, -1, true, {30, 10}, 0, 200, {150, 50}, 0},
      {"a later trial only stores the weight", true, 2, true, {30, 10}, 5, 500, {30, 10}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Batch b;
    TwoColorants(b.grouped, 60.0, 40.0);
    b.grouped.totals[0] = c.append && c.trial >= 1 ? 100.0 : 0.0;
    ReinputRules rules(kSingleLayerPolicy);
    rules.LoadGrouped(b.grouped, Job(0, c.append, c.trial), b.previous.data(), b.previous_others.data());
    if (c.quantities) rules.SetQuantityEntry();
    rules.CommitRow(0, Shown(rules, c.rows[0]));
    rules.CommitRow(1, Shown(rules, c.rows[1]));
    rules.CommitWeight(0, kOtherMaterials, Shown(rules, c.other));
    rules.CommitWeight(0, kFinalWeight, Shown(rules, c.typed));
    EXPECT_NEAR(rules.Row(0).value, c.want_rows[0], 1e-9);
    EXPECT_NEAR(rules.Row(1).value, c.want_rows[1], 1e-9);
    EXPECT_NEAR(rules.Weight(0, kOtherMaterials), c.want_other, 1e-9);
    EXPECT_DOUBLE_EQ(rules.Weight(0, kFinalWeight), c.typed);
  }
}

// A layered first batch entered as additions, its base layer's final weight typed: the
// three-coat form redistributes the rows by their shares (none when they sum to 0), the candy
// form fills its base layer by the formula's percents as committed, also when nothing was typed.
TEST(ReinputRules, ALayeredFirstBatchFollowsItsTypedFinalWeightByItsOwnRule) {
  struct Case {
    const char* what;
    const ReinputPolicy* policy;
    int coat;
    double rows[2];
    double want_rows[2], want_other;
  } const cases[] = {
      {"three-coat by shares", &kLayeredPolicy, 4, {30, 10}, {150, 50}, 0},
      {"three-coat, nothing typed", &kLayeredPolicy, 4, {0, 0}, {0, 0}, 200},
      {"candy base by the formula as committed", &kCandyPolicy, 6, {30, 10}, {150, 50}, 0},
      {"candy base, nothing typed", &kCandyPolicy, 6, {0, 0}, {120, 80}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Batch b;
    TwoColorants(b.grouped, 60.0, 40.0);
    ReinputRules rules(*c.policy);
    rules.LoadGrouped(b.grouped, Job(c.coat, true, 0), nullptr, nullptr);
    ASSERT_EQ(rules.Row(0).layer, 0);
    rules.CommitRow(0, c.rows[0]);
    rules.CommitRow(1, c.rows[1]);
    rules.CommitWeight(0, kFinalWeight, 200.0);
    EXPECT_NEAR(rules.Row(0).value, c.want_rows[0], 1e-9);
    EXPECT_NEAR(rules.Row(1).value, c.want_rows[1], 1e-9);
    EXPECT_NEAR(rules.Weight(0, kOtherMaterials), c.want_other, 1e-9);
  }
}

TEST(ReinputRules, ZeroBasesKeepThePercents) {
  // An APPEND first batch with nothing typed, and an other-materials run that leaves the final
  // weight 0: the percents stay finite and as they were.
  for (const ReinputPolicy& policy : {kSingleLayerPolicy, kLayeredPolicy}) {
    Batch b;
    TwoColorants(b.grouped, 70.0, 30.0);
    ReinputRules rules(policy);
    rules.LoadGrouped(b.grouped, Job(0, true, 0), nullptr, nullptr);
    rules.Commit();
    EXPECT_DOUBLE_EQ(rules.Row(0).percent, 70.0);
    rules.PrepareOthers(0);
    rules.ApplyOthers(0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(rules.Row(0).percent, 70.0);
    EXPECT_DOUBLE_EQ(rules.Row(1).percent, 30.0);
  }
  // A remake in quantities whose other-materials run leaves the final weight 0 keeps the
  // quantities typed.
  Batch b;
  TwoColorants(b.grouped, 70.0, 30.0);
  ReinputRules rules(kLayeredPolicy);
  rules.LoadGrouped(b.grouped, Job(4, false, 0), nullptr, nullptr);
  rules.SetQuantityEntry();
  rules.CommitRow(0, 140.0);
  rules.CommitRow(1, 60.0);
  rules.PrepareOthers(0);
  rules.ApplyOthers(0, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(rules.Row(0).value, 140.0);
  EXPECT_DOUBLE_EQ(rules.Row(1).value, 60.0);
}

// The grouped forms' other materials rescale an empty row's leftover percent with the rest, as
// their sum counts it.
TEST(ReinputRules, OtherMaterialsRescaleAnEmptyRowsLeftoverInTheGroupedForms) {
  Batch b;
  TwoColorants(b.grouped, 60.0, 0.0);
  b.grouped.ids[1] = -1, b.grouped.amounts[1] = 20.0;
  b.grouped.totals[kFinalWeight] = 100.0;
  ReinputRules rules(kSingleLayerPolicy);
  rules.LoadGrouped(b.grouped, Job(0, false, 0), nullptr, nullptr);
  rules.SetQuantityEntry();
  rules.Commit();
  const double filled = rules.Row(0).percent, leftover = rules.Row(1).percent;
  ASSERT_GT(leftover, 0.0);
  rules.PrepareOthers(0);
  rules.ApplyOthers(0, 40.0, 1000.0);
  EXPECT_NE(rules.Row(1).percent, leftover);
  EXPECT_GT(rules.Row(1).percent, 0.0);
  EXPECT_DOUBLE_EQ(rules.Row(1).percent / rules.Row(0).percent, leftover / filled);
}

TEST(ReinputRules, WithoutATrialTheAdditionsAreTheWholeBatch) {
  // No trial (-1) is the first batch: a stale reference composition must not be added.
  Batch b;
  TwoColorants(b.grouped, 50.0, 50.0);
  b.grouped.totals[0] = 400.0;
  b.previous[0] = 90.0, b.previous[1] = 10.0;
  ReinputRules rules(kEditionPolicy);
  rules.LoadGrouped(b.grouped, Job(0, true, -1), b.previous.data(), b.previous_others.data());
  rules.CommitRow(0, 30);
  rules.CommitRow(1, 10);
  EXPECT_DOUBLE_EQ(rules.Weight(0, kFinalWeight), 440.0);
  EXPECT_NEAR(rules.Row(0).percent, 30.0 / 440 * 100, 1e-9);
  EXPECT_FALSE(rules.RefusesZeroBeforeAdding());
}

TEST(ReinputRules, EveryLayerWithColorantsNeedsAWeightBeforeAdding) {
  struct Case {
    const char* what;
    bool append;
    int trial;
    bool base_colorants;
    double base_before, top_before;
    bool refused;
    bool top_colorants = true;
  } const cases[] = {
      {"base empty of weight, holding colorants", true, 2, true, 0, 200, true},
      {"top empty of weight", true, 2, true, 150, 0, true},
      {"top without colorants still needs its weight", true, 2, true, 150, 0, true, false},
      {"base without colorants needs nothing", true, 2, false, 0, 200, false},
      {"both weighed", true, 2, true, 150, 200, false},
      {"the first batch", true, 0, true, 0, 0, false},
      {"no trial", true, -1, true, 0, 0, false},
      {"a remake", false, 3, true, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Batch b;
    if (c.base_colorants) TwoColorants(b.grouped, 10.0, 10.0);  // absorption 1-2: base of a three-coat
    if (c.top_colorants) b.grouped.ids[core::kMetallicSlot0] = 1, b.grouped.amounts[core::kMetallicSlot0] = 20;
    b.grouped.totals[0] = c.top_before;
    b.grouped.totals[3] = c.base_before;
    ReinputRules rules(kLayeredPolicy);
    rules.LoadGrouped(b.grouped, Job(4, c.append, c.trial), b.previous.data(), b.previous_others.data());
    EXPECT_EQ(rules.RefusesZeroBeforeAdding(), c.refused);
  }
  // A single-layer addition of other materials alone still needs the batch it goes onto.
  Batch b;
  ReinputRules single(kSingleLayerPolicy);
  single.LoadGrouped(b.grouped, Job(0, true, 2), b.previous.data(), b.previous_others.data());
  EXPECT_TRUE(single.RefusesZeroBeforeAdding());
}

TEST(ReinputRules, UnitSwitchConvertsOnceAndBack) {
  Batch b;
  TwoColorants(b.grouped, 40.0, 60.0);
  b.grouped.totals[2] = 500.0;
  ReinputRules rules(kSingleLayerPolicy);
  rules.LoadGrouped(b.grouped, Job(0, false, 0), nullptr, nullptr);
  EXPECT_FALSE(rules.SetPercentEntry());
  EXPECT_TRUE(rules.SetQuantityEntry());
  EXPECT_DOUBLE_EQ(rules.Row(0).value, 200.0);
  EXPECT_DOUBLE_EQ(rules.Row(1).value, 300.0);
  EXPECT_FALSE(rules.SetQuantityEntry());
  EXPECT_DOUBLE_EQ(rules.Row(0).value, 200.0);
  EXPECT_TRUE(rules.SetPercentEntry());
  EXPECT_DOUBLE_EQ(rules.Row(0).value, 40.0);
}

TEST(ReinputRules, RowButtonsAndDataClear) {
  Batch b;
  TwoColorants(b.grouped, 40.0, 60.0);
  b.grouped.mark = 3;
  ReinputRules rules(kSingleLayerPolicy);
  rules.LoadGrouped(b.grouped, Job(0, false, 3), nullptr, nullptr);
  rules.SetFixControl(0, 1);
  rules.SetFixControl(0, 1);
  EXPECT_EQ(rules.FixControl(0), 0);
  rules.SetFixControl(1, 1);
  rules.SetFixControl(1, 2);
  EXPECT_EQ(rules.FixControl(1), 2);
  rules.DeleteRow(1);
  EXPECT_EQ(rules.Row(1).id, -1);
  EXPECT_DOUBLE_EQ(rules.Row(1).percent, 0.0);
  rules.StoreGrouped(b.grouped);
  EXPECT_EQ(b.grouped.mark, 3);
  EXPECT_EQ(b.grouped.ids[1], -1);
  EXPECT_EQ(b.grouped.choices[1], 2);

  rules.DataClear();
  rules.StoreGrouped(b.grouped);
  EXPECT_EQ(b.grouped.mark, core::kReinputReentered);
  EXPECT_TRUE(std::all_of(std::begin(b.grouped.ids), std::end(b.grouped.ids), [](int id) { return id == -1; }));
  EXPECT_DOUBLE_EQ(b.grouped.amounts[0], 0.0);
}

// What "Data Clear" leaves differs by entry: the slot forms keep the fix-control choices and
// the other materials, the edition's picture entries the choices and the limits; the rest
// empty everything.
TEST(ReinputRules, DataClearKeepsWhatItsEntryLeaves) {
  struct Case {
    const char* what;
    const ReinputPolicy* policy;
    bool slots;
    bool keeps_choice, keeps_others, keeps_limits;
  } const cases[] = {
      {"single layer", &kSingleLayerPolicy, false, false, false, false},
      {"edition three-coat", &kEditionThreeCoatPolicy, false, true, false, true},
      {"edition two-coat", &kEditionPicturePolicy, false, true, false, true},
      {"slot form", &kSlotPolicy, true, true, true, false},
      {"edition slot form", &kEditionSlotPolicy, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Batch b;
    TwoColorants(b.grouped, 40.0, 60.0);
    b.grouped.limits[0][0] = 10.0, b.grouped.limits[1][0] = 50.0;
    b.grouped.choices[2] = 3;
    b.grouped.additive_ids[1] = 7, b.grouped.additive_amounts[1] = 4.0f;
    b.slots.ids[0] = 3, b.slots.amounts[0] = 40.0;
    b.slots.limits[0][0] = 10.0f, b.slots.limits[1][0] = 50.0f;
    b.slots.choices[2] = 3;
    b.slots.additive_ids[1] = 7, b.slots.additive_amounts[1] = 4.0f;
    ReinputRules rules(*c.policy);
    if (c.slots)
      rules.LoadSlots(b.slots, Job(108, false, 2), nullptr, nullptr);
    else
      rules.LoadGrouped(b.grouped, Job(4, false, 2), nullptr, nullptr);
    rules.SetFixControl(2, 1);  // a choice changed before the clear is not kept
    rules.DataClear();
    if (c.slots)
      rules.StoreSlots(b.slots);
    else
      rules.StoreGrouped(b.grouped);
    const auto& x = b.grouped;
    const auto& y = b.slots;
    EXPECT_EQ(c.slots ? y.ids[0] : x.ids[0], -1);
    EXPECT_EQ(c.slots ? y.choices[2] : x.choices[2], c.keeps_choice ? 3 : 0);
    EXPECT_EQ(c.slots ? y.additive_ids[1] : x.additive_ids[1], c.keeps_others ? 7 : -1);
    EXPECT_EQ(c.slots ? double(y.limits[1][0]) : x.limits[1][0], c.keeps_limits ? 50.0 : 0.0);
  }
}

TEST(ReinputRules, ConvertEntryCommitsPercentsOfTheBatch) {
  struct Case {
    bool quantities;
    double rows[2], other;
    double want[2];
  } const cases[] = {
      {true, {40, 60}, 100, {20, 30}},
      {true, {0, 0}, 0, {15, 85}},  // nothing entered: the formula stays
      {false, {25, 75}, 10, {25, 75}},
  };
  for (const Case& c : cases) {
    Batch b;
    TwoColorants(b.grouped, 15.0, 85.0);
    ReinputRules rules(kConvertPolicy);
    rules.LoadGrouped(b.grouped, Job(0, false, -1), nullptr, nullptr);
    if (c.quantities) rules.SetQuantityEntry();
    rules.CommitRow(0, Shown(rules, c.rows[0]));
    rules.CommitRow(1, Shown(rules, c.rows[1]));
    rules.CommitWeight(0, kOtherMaterials, Shown(rules, c.other));
    rules.Commit();
    EXPECT_DOUBLE_EQ(rules.Row(0).percent, c.want[0]);
    EXPECT_DOUBLE_EQ(rules.Row(1).percent, c.want[1]);
    EXPECT_DOUBLE_EQ(rules.Weight(0, kOtherMaterials), c.quantities ? c.other : 0.0);
  }
}

// The convert entry's final weight in quantities: a percent work scales the batch to it, an
// addition work weighs the formula's shares out at it.
TEST(ReinputRules, ConvertFinalWeightInQuantities) {
  struct Case {
    bool addition_work;
    double rows[2], final_weight;
    double want_rows[2], want_other, want_percent[2];
  } const cases[] = {
      {false, {40, 60}, 200, {80, 120}, 0, {40, 60}},
      {false, {0, 0}, 200, {0, 0}, 0, {30, 70}},  // nothing to scale: the formula stays
      {true, {0, 0}, 50, {15, 35}, 0, {30, 70}},  // the formula's percents at that weight
      {true, {10, 30}, 80, {20, 60}, 0, {25, 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.final_weight);
    Batch b;
    TwoColorants(b.grouped, 30.0, 70.0);
    ReinputRules rules(kConvertPolicy);
    ReinputJob job = Job(0, false, -1);
    job.addition_work = c.addition_work;
    rules.LoadGrouped(b.grouped, job, nullptr, nullptr);
    rules.SetQuantityEntry();
    rules.CommitRow(0, Shown(rules, c.rows[0]));
    rules.CommitRow(1, Shown(rules, c.rows[1]));
    rules.CommitWeight(0, kFinalWeight, Shown(rules, c.final_weight));
    EXPECT_DOUBLE_EQ(rules.Row(0).value, c.want_rows[0]);
    EXPECT_DOUBLE_EQ(rules.Row(1).value, c.want_rows[1]);
    EXPECT_DOUBLE_EQ(rules.Weight(0, kOtherMaterials), c.want_other);
    EXPECT_DOUBLE_EQ(rules.Weight(0, kFinalWeight), c.final_weight);
    rules.Commit();
    EXPECT_DOUBLE_EQ(rules.Row(0).percent, c.want_percent[0]);
    EXPECT_DOUBLE_EQ(rules.Row(1).percent, c.want_percent[1]);
  }
  // The convert entry of an addition work still opens in percent, with nothing added.
  core::WorkRecord w{};
  w.CorrectionType = 1;
  const ReinputJob job = JobFor(kConvertPolicy, w, -1);
  EXPECT_FALSE(job.append);
  EXPECT_TRUE(job.addition_work);
}

// The edition's picture entry edits no other materials and no limits: a remake committed in
// quantities leaves their percents, the trial's limits and the weight before adding as they
// came, and takes each row as its share of the rows and the other-materials weight.
TEST(ReinputRules, ThePictureEntrysRemakeLeavesTheOtherMaterialsAlone) {
  for (const bool quantities : {true, false}) {
    SCOPED_TRACE(quantities);
    Batch b;
    TwoColorants(b.grouped, 40.0, 30.0);
    b.grouped.additive_ids[0] = 4, b.grouped.additive_amounts[0] = 5.0f;
    b.grouped.totals[kBeforeAdding] = 7.0, b.grouped.totals[kFinalWeight] = 200.0;
    b.grouped.limits[0][0] = 5.0, b.grouped.limits[1][0] = 10.0;
    ReinputRules rules(kEditionPicturePolicy);
    rules.LoadGrouped(b.grouped, Job(0, false, 2), nullptr, nullptr);
    EXPECT_DOUBLE_EQ(rules.Weight(0, kOtherMaterials), 60.0);
    if (!quantities) rules.SetPercentEntry();
    rules.Commit();
    rules.StoreGrouped(b.grouped);
    EXPECT_DOUBLE_EQ(b.grouped.limits[0][0], 5.0);
    EXPECT_DOUBLE_EQ(b.grouped.limits[1][0], 10.0);
    EXPECT_NEAR(b.grouped.amounts[0], 40.0, 1e-9);
    EXPECT_NEAR(b.grouped.amounts[1], 30.0, 1e-9);
    EXPECT_FLOAT_EQ(b.grouped.additive_amounts[0], 5.0f);
    EXPECT_DOUBLE_EQ(b.grouped.totals[kBeforeAdding], 7.0);
    EXPECT_DOUBLE_EQ(b.grouped.totals[kOtherMaterials], 60.0);
  }
}

// The second eight-language edition opens the first batch of an addition work as its
// formula in quantities; the other edition, and a later trial, open the added quantities.
TEST(ReinputRules, TheSecondEditionsFirstAdditionOpensAsTheFormula) {
  struct Case {
    int edition, trial;
    double row0;
  } const cases[] = {{13, 0, 80.0}, {5, 0, 6.0}, {13, 1, 6.0}};
  const std::int32_t edition = core::EditionCode;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition * 10 + c.trial);
    core::EditionCode = c.edition;
    core::WorkRecord w{};
    w.CorrectionType = 1;
    Batch b;
    TwoColorants(b.grouped, 40.0, 30.0);
    b.grouped.additions[0] = 6.0;
    b.grouped.totals[kBeforeAdding] = 100.0, b.grouped.totals[kFinalWeight] = 200.0;
    ReinputRules rules(kEditionPicturePolicy);
    rules.LoadGrouped(b.grouped, JobFor(kEditionPicturePolicy, w, c.trial), nullptr, nullptr);
    EXPECT_TRUE(rules.Job().append);
    EXPECT_DOUBLE_EQ(rules.Row(0).value, c.row0);
  }
  core::EditionCode = edition;
}

TEST(ReinputRules, TheJobFollowsTheWorkAndThePolicy) {
  core::WorkRecord w{};
  w.CoatType = 4;
  w.CorrectionType = 1;
  struct Case {
    const ReinputPolicy* policy;
    int trial;
    bool append;
    int trial_after, reference;
    int addition_reference = 0;  // the work's: 0 onto the first batch, else the previous trial
  } const cases[] = {
      {&kLayeredPolicy, 3, true, 3, 2},           {&kEditionPolicy, 3, true, 3, 0},  // onto the first batch
      {&kEditionPolicy, 3, true, 3, 2, 1},        {&kEditionPicturePolicy, 3, true, 3, 2, 1},
      {&kEditionThreeCoatPolicy, 3, false, 3, 0}, {&kConvertPolicy, 3, false, -1, -1},
      {&kLayeredPolicy, 0, true, 0, -1},          {&kLayeredPolicy, 3, true, 3, 2, 1},
  };
  for (const Case& c : cases) {
    w.JobMode = c.addition_reference;
    const ReinputJob job = JobFor(*c.policy, w, c.trial);
    EXPECT_EQ(job.append, c.append);
    EXPECT_EQ(job.trial, c.trial_after);
    EXPECT_EQ(job.reference_trial, c.reference);
  }
}

// The candy entry takes every correction type but REMAKE as an addition, as its opener fills
// the additions; only APPEND proper fills a first batch from a typed final weight.
TEST(ReinputRules, TheCandyEntryTakesEveryTypeButRemakeAsAnAddition) {
  struct Case {
    const ReinputPolicy* policy;
    int type;
    bool append;
    double row0_after_typed_weight;
  } const cases[] = {
      {&kCandyPolicy, 0, false, 60.0}, {&kCandyPolicy, 1, true, 120.0},   {&kCandyPolicy, 2, true, 6.0},
      {&kCandyPolicy, 3, true, 6.0},   {&kLayeredPolicy, 2, false, 60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    core::WorkRecord w{};
    w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kCandy), w.CorrectionType = c.type;
    Batch b;
    TwoColorants(b.grouped, 60.0, 40.0);
    b.grouped.additions[0] = 6.0;
    ReinputRules rules(*c.policy);
    rules.LoadGrouped(b.grouped, JobFor(*c.policy, w, 0), nullptr, nullptr);
    EXPECT_EQ(rules.Job().append, c.append);
    EXPECT_EQ(rules.EntryMode(), c.append ? 1 : 0);
    EXPECT_DOUBLE_EQ(rules.Row(0).value, c.append ? 6.0 : 60.0);
    rules.CommitWeight(0, kFinalWeight, 200.0);
    EXPECT_NEAR(rules.Row(0).value, c.row0_after_typed_weight, 1e-9);
  }
}

// The slot entries, the multi-layer one and the edition's, take every correction type but
// REMAKE as an addition, and a final weight typed for the first batch fills the layer for each.
TEST(ReinputRules, TheSlotEntryTakesEveryTypeButRemakeAsAnAddition) {
  for (const ReinputPolicy* policy : {&kSlotPolicy, &kEditionSlotPolicy})
    for (int type : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << (policy == &kSlotPolicy ? "slot form, type " : "edition slot form, type ")
                                      << type);
      core::WorkRecord w{};
      w.CoatType = core::WorkSlotCoatTypeOf(core::CoatFamily::kMultiLayer), w.CorrectionType = type;
      Batch b;
      b.slots.ids[0] = 3, b.slots.amounts[0] = 60.0, b.slots.additions[0] = 6.0;
      b.slots.ids[1] = 4, b.slots.amounts[1] = 40.0, b.slots.additions[1] = 2.0;
      ReinputRules rules(*policy);
      rules.LoadSlots(b.slots, JobFor(*policy, w, 0), b.previous.data(), b.previous_others.data());
      const bool append = type != 0;
      EXPECT_EQ(rules.Job().append, append);
      EXPECT_DOUBLE_EQ(rules.Row(0).value, append ? 6.0 : 60.0);
      if (!append) continue;
      rules.CommitWeight(0, kFinalWeight, 200.0);
      EXPECT_NEAR(rules.Row(0).value + rules.Row(1).value, 200.0 - rules.Layer(0).weights[kOtherMaterials], 1e-9);
      EXPECT_NEAR(rules.Row(0).value / rules.Row(1).value, 3.0, 1e-9);
    }
}

TEST(ReinputRules, ConvertKeepsTheCalculationModeUnlessARuleChanges) {
  struct Case {
    int opened, rule;
    bool detached;
    int stored;
  } const cases[] = {
      {2, -1, false, 2},        // hiding-power simulation stays on
      {1005, 5, false, 1005},   // the rule it opened with
      {2, 7, false, 1007},      // a rule attached
      {1005, -1, true, 0},      // detached by Data Clear
      {1200, -1, false, 1200},  // names no rule: kept as it was
  };
  for (const Case& c : cases) EXPECT_EQ(CalculationModeAfterConvert(c.opened, c.rule, c.detached), c.stored);
  EXPECT_EQ(ConvertRuleOfMode(1005), 5);
  EXPECT_EQ(ConvertRuleOfMode(1100), -1);
  EXPECT_EQ(ConvertRuleOfMode(2), -1);
}

// "sort": the base rows grouped by class and colorant first, the empty rows split around the
// top block; each row takes what it holds along, its reference amount too.
TEST(ReinputRules, SortPutsTheBaseFirstAndSplitsTheEmptyRows) {
  const auto open = [](Batch& b) {
    auto rules = std::make_unique<ReinputRules>(kSlotPolicy);
    rules->LoadSlots(b.slots, Job(108, true, 1), b.previous.data(), b.previous_others.data());
    return rules;
  };
  {
    Batch b;  // no colorants: the first eight rows base, the rest top
    auto rules = open(b);
    ASSERT_TRUE(rules->SortByLayer());
    for (int r = 0; r < kRows; ++r) EXPECT_EQ(rules->Row(r).layer, r < 8 ? 0 : 1) << r;
  }
  {
    Batch b;  // every row a base colorant: nothing to split, nothing moves
    for (int r = 0; r < kRows; ++r) b.slots.ids[r] = static_cast<std::int16_t>(kRows - r), b.slots.layers[r] = 0;
    auto rules = open(b);
    EXPECT_FALSE(rules->SortByLayer());
    EXPECT_EQ(rules->Row(0).id, kRows);
  }
  {
    Batch b;
    core::ReinputSlotExchangeRecord& x = b.slots;
    const auto put = [&](int r, int id, int cls, int layer, double append) {
      x.ids[r] = static_cast<std::int16_t>(id), x.classes[r] = static_cast<std::uint8_t>(cls);
      x.layers[r] = static_cast<std::uint8_t>(layer), x.additions[r] = append;
      b.previous[static_cast<std::size_t>(r)] = 10.0 * (r + 1);
    };
    put(0, 3, 1, 1, 1.0);  // top metallic
    put(3, 7, 1, 0, 2.0);  // base metallic
    put(5, 5, 0, 0, 3.0);  // base absorption 5
    put(7, 2, 0, 0, 4.0);  // base absorption 2
    x.fix_flags[5] = 1;
    auto rules = open(b);
    ASSERT_TRUE(rules->SortByLayer());
    // Base 2, 5, metallic 7; six of the eleven empty rows (one more for the larger base); top.
    const int ids[kRows] = {2, 5, 7, -1, -1, -1, -1, -1, -1, 3, -1, -1, -1, -1, -1};
    for (int r = 0; r < kRows; ++r) {
      EXPECT_EQ(rules->Row(r).id, ids[r]) << r;
      EXPECT_EQ(rules->Row(r).layer, r < 9 ? 0 : 1) << r;
    }
    EXPECT_EQ(rules->Row(1).fix, 1);
    EXPECT_DOUBLE_EQ(rules->Row(1).value, 3.0);      // its addition
    EXPECT_DOUBLE_EQ(rules->Row(1).previous, 60.0);  // and the batch it goes onto
    EXPECT_DOUBLE_EQ(rules->Row(9).previous, 10.0);
    EXPECT_EQ(rules->Row(9).cls, 1);
  }
}

}  // namespace
}  // namespace gui::reinput
