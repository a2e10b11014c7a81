#include "engine/recipe/trial_additions.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/data/work_tables.h"
#include "engine/recipe/append_corrections.h"
#include "engine/recipe/job_fields.h"

namespace engine {
namespace {

struct Lists {
  std::int16_t ids[25];
  std::uint8_t classes[25] = {};
  double percents[25] = {};
  Lists() {
    for (auto& id : ids) id = -1;
  }
  Lists& Set(int i, std::int16_t id, double percent, std::uint8_t cls = 0) {
    ids[i] = id, percents[i] = percent, classes[i] = cls;
    return *this;
  }
};

TEST(AddOnlyFactorTest, Cases) {
  struct Case {
    const char* what;
    Lists old_list, new_list;
    double old_weight;
    int status;
    double weight;
    double add0, add1;
    double max_growth = kAddOnlyMaxGrowth;
  };
  const Case cases[] = {
      {"50/50 to 60/40", Lists().Set(0, 1, 50).Set(1, 2, 50), Lists().Set(0, 1, 60).Set(1, 2, 40), 100, 0, 125, 25, 0},
      // A's ratio of 3 capped at 2 would leave an addition of -30: a correction the can
      // cannot take is a failure.
      {"90/10 to 30/70", Lists().Set(0, 1, 90).Set(1, 2, 10), Lists().Set(0, 1, 30).Set(1, 2, 70), 100, -1, 0, 0, 0},
      // Without a limit the batch grows to three times its weight and only B is added.
      {"90/10 to 30/70 unlimited", Lists().Set(0, 1, 90).Set(1, 2, 10), Lists().Set(0, 1, 30).Set(1, 2, 70), 100, 0,
       300, 0, 200, std::numeric_limits<double>::infinity()},
      {"dropped to 0 %", Lists().Set(0, 1, 50).Set(1, 2, 50), Lists().Set(0, 1, 0).Set(1, 2, 50), 100, -1, 0, 0, 0},
      {"no batch", Lists().Set(0, 1, 50), Lists().Set(0, 1, 50), 0, -1, 0, 0, 0},
      // Another class byte is another component: nothing matches, the batch keeps its
      // weight, and the new component is added whole.
      {"other class", Lists().Set(0, 1, 50, 0), Lists().Set(0, 1, 50, 1), 100, 0, 100, 50, -5},
      // A colorant left out of the new list stays in the can and gets nothing.
      {"left out", Lists().Set(0, 1, 40).Set(1, 2, 10), Lists().Set(0, 1, 40), 100, 0, 100, 0, -5},
      // Weighing noise below 1e-5 is stored as exactly 0; a colorant new to the formula is
      // added whole, however small.
      {"noise", Lists().Set(0, 1, 50), Lists().Set(0, 1, 50 + 1e-6).Set(1, 3, 1e-6), 100, 0, 100, 0, 1e-6},
  };
  for (const Case& c : cases) {
    double additions[25];
    for (double& a : additions) a = -5;
    double w = -3;
    const int status =
        AddOnlyFactor(c.old_list.ids, c.old_list.classes, c.old_list.percents, c.old_weight, c.new_list.ids,
                      c.new_list.classes, c.new_list.percents, additions, w, c.max_growth);
    EXPECT_EQ(status, c.status) << c.what;
    if (status != 0) {
      EXPECT_EQ(w, -3) << c.what;  // nothing written on failure
      EXPECT_EQ(additions[0], -5) << c.what;
      continue;
    }
    EXPECT_NEAR(w, c.weight, 1e-9) << c.what;
    EXPECT_EQ(additions[0], c.add0) << c.what;
    EXPECT_NEAR(additions[1], c.add1, 1e-15) << c.what;
  }
}

class TrialTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::CurrentWork = 0;
    core::WorkTable[0] = core::WorkRecord{};
    for (auto& h : core::HistoryTable) {
      h = core::HistoryRecord{};
      for (auto& id : h.Formula.Ids) id = -1;
      for (auto& id : h.Slots.Ids) id = -1;
      for (auto& id : h.ExtraIds) id = -1;
    }
    core::CurrentHistoryStep = 1;
  }
  void TearDown() override {
    for (auto& h : core::HistoryTable) h = core::HistoryRecord{};
    core::WorkTable[0] = core::WorkRecord{};
    core::CurrentHistoryStep = -1;
  }
  static void Grouped(core::HistoryRecord& h, int slot, int id, double percent) {
    h.Formula.Ids[slot] = id;
    h.Formula.Amounts[slot] = percent;
  }
};

TEST_F(TrialTableTest, ThreeCoatLayersAreCorrectedApart) {
  core::WorkTable[0].CoatType = 4;
  core::WorkTable[0].CorrectionType = 1;
  auto& prev = core::HistoryTable[0];
  auto& cur = core::HistoryTable[1];
  // Base layer: absorption 1. Top layer: metallic 1 and absorption 5.
  Grouped(prev, 0, 7, 50), Grouped(cur, 0, 7, 40);
  Grouped(prev, 6, 2, 10), Grouped(cur, 6, 2, 20);
  Grouped(prev, 4, 3, 20), Grouped(cur, 4, 3, 0);  // dropped from the top: unreachable
  BaseFinalWeight(prev) = 200;
  FinalWeight(prev) = 100;
  FinalWeight(cur) = 100;
  GroupedAdditions(cur)[6] = 99;

  EXPECT_EQ(ComputeCurrentTrialAdditions(), -1);
  // The base layer is computed as usual: its colorant's share falls from 50 % to 40 %, so
  // the batch grows by 50 / 40 and the colorant in the can already makes the new share.
  EXPECT_DOUBLE_EQ(BaseFinalWeight(cur), 250);
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[0], 0);
  // The top layer keeps the can as it is, and no weight of -1 is stored.
  EXPECT_DOUBLE_EQ(FinalWeight(cur), 100);
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[6], 0);

  Grouped(cur, 4, 3, 20);
  EXPECT_EQ(ComputeCurrentTrialAdditions(), 0);
  EXPECT_DOUBLE_EQ(FinalWeight(cur), 100);
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[6], 10);
}

TEST_F(TrialTableTest, RemakeKeepsTheGroupedTrial) {
  core::WorkTable[0].CoatType = 0;
  core::WorkTable[0].CorrectionType = 0;
  auto& prev = core::HistoryTable[0];
  auto& cur = core::HistoryTable[1];
  Grouped(prev, 0, 7, 50), Grouped(cur, 0, 7, 60);
  FinalWeight(prev) = 80;
  GroupedAdditions(cur)[0] = 4.5;
  EXPECT_EQ(ComputeCurrentTrialAdditions(), 0);
  EXPECT_DOUBLE_EQ(FinalWeight(cur), 80);
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[0], 4.5);
  // A slot formula is corrected whatever the correction type.
  core::WorkTable[0].CoatType = 108;
  prev.Slots.Ids[0] = 7, prev.Slots.Amounts[0] = 50;
  cur.Slots.Ids[0] = 7, cur.Slots.Amounts[0] = 60;
  EXPECT_EQ(ComputeCurrentTrialAdditions(), 0);
  EXPECT_DOUBLE_EQ(SlotAdditions(cur)[0], 0.6 * 80 * 1.0 - 40);  // factor 1: 48 - 40
  EXPECT_DOUBLE_EQ(FinalWeight(cur), 80);
}

TEST_F(TrialTableTest, ExplicitTrialFillsOtherMaterials) {
  auto& prev = core::HistoryTable[0];
  auto& cur = core::HistoryTable[1];
  Grouped(prev, 0, 7, 50), Grouped(cur, 0, 7, 50);
  prev.ExtraIds[0] = cur.ExtraIds[0] = 4;
  prev.ExtraAmounts[0] = 20, cur.ExtraAmounts[0] = 10;  // the additive's share halves
  FinalWeight(prev) = 100;
  EXPECT_EQ(ComputeTrialAdditions(1, 0), 0);
  EXPECT_DOUBLE_EQ(FinalWeight(cur), 200);
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[0], 50);
  EXPECT_FLOAT_EQ(AdditiveAdditions(cur)[0], 0);
  EXPECT_DOUBLE_EQ(OtherMaterialsWeight(cur), 20);
  EXPECT_EQ(ComputeTrialAdditions(0, 0), 0);  // trial 0 has nothing before it
}

// Coat code 100 is already the slot form; 99 is still the grouped form, whatever slots a trial holds.
TEST_F(TrialTableTest, ExplicitTrialTakesTheSlotFormFromCode100) {
  auto& prev = core::HistoryTable[0];
  auto& cur = core::HistoryTable[1];
  prev.Slots.Ids[0] = cur.Slots.Ids[0] = 7;
  prev.Slots.Amounts[0] = cur.Slots.Amounts[0] = 50;
  prev.ExtraIds[0] = cur.ExtraIds[0] = 4;
  prev.ExtraAmounts[0] = 20, cur.ExtraAmounts[0] = 10;
  for (const int coat : {99, 100}) {
    FinalWeight(prev) = 100;
    SlotAdditions(cur)[0] = 0;
    EXPECT_EQ(ComputeTrialAdditions(1, coat), 0) << coat;
    EXPECT_DOUBLE_EQ(SlotAdditions(cur)[0], coat == 100 ? 50 : 0) << coat;
  }
  core::WorkTable[0].CoatType = 100;
  EXPECT_DOUBLE_EQ(TrialPigmentTotal(1), 50);
}

TEST_F(TrialTableTest, PigmentTotalsByCoatType) {
  auto& h = core::HistoryTable[2];
  for (int i = 0; i < 15; ++i) Grouped(h, i, i, 1 + i);
  h.Formula.Ids[12] = -1;  // flop control 1 empty
  struct Case {
    int coat;
    double total;
  };
  const double absorption = 1 + 2 + 3 + 4 + 5 + 6, effect = 7 + 8 + 9 + 10 + 11 + 12;
  for (const Case c : {Case{0, absorption + effect + 14 + 15}, Case{3, absorption + 13}, Case{5, 1 + 2 + 3 + 4 + 13.0},
                       Case{6, 10 + effect + 14}, Case{9, 0}}) {
    core::WorkTable[0].CoatType = c.coat;
    EXPECT_DOUBLE_EQ(TrialPigmentTotal(2), c.total) << c.coat;
  }
}

class AppendCorrectionTest : public TrialTableTest {
 protected:
  void SetUp() override {
    TrialTableTest::SetUp();
    core::WorkTable[0].CorrectionType = 1;
    core::WorkTable[0].JobMode = 1;  // batch correction: against the previous trial
  }
};

TEST_F(AppendCorrectionTest, RemakeOnlySetsTheFinalWeight) {
  core::WorkTable[0].CorrectionType = 0;
  auto& cur = core::HistoryTable[1];
  Grouped(core::HistoryTable[0], 0, 1, 20), Grouped(cur, 0, 1, 10);
  WeightBeforeAdding(cur) = 300;
  FinalWeight(cur) = 1;
  EXPECT_EQ(ComputeAppendCorrection(), 0);
  EXPECT_DOUBLE_EQ(FinalWeight(cur), 300);
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[0], 0);
}

TEST_F(AppendCorrectionTest, ScaleUpAndUpToLimit) {
  auto& cur = core::HistoryTable[1];
  Grouped(core::HistoryTable[0], 0, 1, 10), Grouped(cur, 0, 1, 10);
  cur.ExtraIds[0] = 5, cur.ExtraAmounts[0] = 5;
  WeightBeforeAdding(cur) = 400;
  BatchSize(core::WorkTable[0]) = 1000;
  core::WorkTable[0].AppendMode = kScaleUp;
  EXPECT_EQ(ComputeAppendCorrection(), 0);
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[0], 60);
  EXPECT_DOUBLE_EQ(OtherMaterialsWeight(cur), 600);
  EXPECT_DOUBLE_EQ(FinalWeight(cur), 1000);

  // Up to limit: the other-materials weight leaves the additives' additions out.
  core::WorkTable[0].AppendMode = kUpToLimit;
  EXPECT_EQ(ComputeAppendCorrection(), 0);
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[0], 60);
  EXPECT_FLOAT_EQ(AdditiveAdditions(cur)[0], 50);
  EXPECT_DOUBLE_EQ(OtherMaterialsWeight(cur), 540);
}

TEST_F(AppendCorrectionTest, AppendWithLimit) {
  auto& prev = core::HistoryTable[0];
  auto& cur = core::HistoryTable[1];
  Grouped(prev, 0, 1, 20), Grouped(cur, 0, 1, 10);  // the colorant's share halves
  Grouped(prev, 1, 2, 10), Grouped(cur, 1, 2, 20);
  WeightBeforeAdding(cur) = 100;
  BatchSize(core::WorkTable[0]) = 1000;
  core::WorkTable[0].AppendMode = kAppendWithLimit;
  EXPECT_EQ(ComputeAppendCorrection(), 0);
  EXPECT_DOUBLE_EQ(FinalWeight(cur), 200);
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[0], 0);  // already 20 in the can
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[1], 30);
  EXPECT_DOUBLE_EQ(OtherMaterialsWeight(cur), 70);

  // The limit already reached: nothing can be added.
  WeightBeforeAdding(cur) = 150;
  BatchSize(core::WorkTable[0]) = 150;
  EXPECT_EQ(ComputeAppendCorrection(), 0);
  EXPECT_DOUBLE_EQ(FinalWeight(cur), 150);
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[1], 0);
  EXPECT_DOUBLE_EQ(OtherMaterialsWeight(cur), 0);
}

TEST_F(AppendCorrectionTest, AppendWithoutLimitRefusal) {
  auto& cur = core::HistoryTable[1];
  Grouped(core::HistoryTable[0], 0, 1, 20), Grouped(cur, 0, 1, 0);
  Grouped(core::HistoryTable[0], 1, 2, 10), Grouped(cur, 1, 2, 20);
  WeightBeforeAdding(cur) = 100;
  GroupedAdditions(cur)[1] = 7;
  core::WorkTable[0].AppendMode = kAppendWithoutLimit;
  // The first colorant would have to come out of the can.
  EXPECT_EQ(ComputeAppendCorrection(), -1);
  EXPECT_DOUBLE_EQ(FinalWeight(cur), 100);
  EXPECT_DOUBLE_EQ(GroupedAdditions(cur)[1], 0);
  core::CurrentHistoryStep = 0;
  EXPECT_EQ(ComputeAppendCorrection(), -1);
}

TEST_F(AppendCorrectionTest, SlotMemberNeverStoresNegativeAdditions) {
  auto& prev = core::HistoryTable[0];
  auto& cur = core::HistoryTable[1];
  prev.Slots.Ids[0] = cur.Slots.Ids[0] = 1;
  prev.Slots.Amounts[0] = 30, cur.Slots.Amounts[0] = 70;  // base layer, already 100 % each
  prev.Slots.Ids[1] = cur.Slots.Ids[1] = 2;
  prev.Slots.Layers[1] = cur.Slots.Layers[1] = 1;
  prev.Slots.Amounts[1] = 60, cur.Slots.Amounts[1] = 10;
  prev.Slots.Ids[2] = cur.Slots.Ids[2] = 3;
  prev.Slots.Layers[2] = cur.Slots.Layers[2] = 1;
  prev.Slots.Amounts[2] = 40, cur.Slots.Amounts[2] = 90;
  prev.Slots.Ids[3] = cur.Slots.Ids[3] = 4;
  prev.Slots.Amounts[3] = 70, cur.Slots.Amounts[3] = 30;
  // Dropped to 0 % in the base layer: it stays in the can; its addition cannot be -10.
  prev.Slots.Ids[4] = cur.Slots.Ids[4] = 5;
  prev.Slots.Amounts[4] = 10, cur.Slots.Amounts[4] = 0;
  WeightBeforeAdding(cur) = 100;
  BaseWeightBeforeAdding(cur) = 100;
  BatchSize(core::WorkTable[0]) = BaseBatchSize(core::WorkTable[0]) = 10000;
  core::WorkTable[0].AppendMode = kAppendWithLimit;
  EXPECT_EQ(ComputeAppendCorrectionSlots(), 0);
  for (int i = 0; i < 5; ++i) EXPECT_GE(SlotAdditions(cur)[i], 0.0) << i;
  EXPECT_DOUBLE_EQ(SlotAdditions(cur)[4], 0.0);
  EXPECT_NEAR(SlotAdditions(cur)[2], 500.0, 1e-9);
  EXPECT_DOUBLE_EQ(BaseFinalWeight(cur), 100 * 70.0 / 30.0);
  EXPECT_DOUBLE_EQ(FinalWeight(cur), 600);
}

}  // namespace
}  // namespace engine
