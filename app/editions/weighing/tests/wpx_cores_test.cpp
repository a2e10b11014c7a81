// The weighing edition's headless rules: the correction arithmetic, the solid completion and
// its second pass, the weighing gate and the click tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/editions/weighing/wpx_click_areas.h"
#include "app/editions/weighing/wpx_correction.h"
#include "app/editions/weighing/wpx_progress.h"
#include "app/editions/weighing/wpx_remaining.h"
#include "app/editions/weighing/wpx_results.h"
#include "app/editions/weighing/wpx_weighing.h"
#include "app/editions/weighing/wpx_window.h"
#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"

namespace app {
namespace {

WpxIds NoIds() {
  WpxIds ids;
  ids.fill(-1);
  return ids;
}

double Round1(double v) { return std::round(v * 10.0) / 10.0; }

// One coat or two for a slot formula by the layer structure of its counted slots: a second-layer
// slot of a class the count skips leaves one coat, a formula without a counted slot has two. The
// weighing and the remaining paint answer alike.
TEST(WpxWeighingCoats, ASlotFormulaHasTwoCoatsUnlessItsCountedSlotsAreAllInTheFirstLayer) {
  struct Slot {
    int layer, cls;
  };
  const struct Case {
    const char* name;
    std::vector<Slot> slots;
    bool layered;
  } cases[] = {
      {"first layer only", {{0, 0}, {0, 1}}, false},
      {"both layers", {{0, 0}, {1, 0}}, true},
      {"a second-layer slot the count skips", {{0, 0}, {1, 4}}, false},
      {"no counted slot", {{0, 4}}, true},
  };
  const core::HistoryRecord saved = core::HistoryTable[0];
  const int saved_coat = core::WorkTable[0].CoatType, saved_step = core::CurrentHistoryStep,
            saved_mix = core::CurrentCorrectionMix;
  core::CurrentCorrectionMix = 0;  // REMAKE
  core::CurrentHistoryStep = 0;
  core::WorkTable[0].CoatType = 108;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::HistoryRecord& h = core::HistoryTable[0];
    for (auto& id : h.Slots.Ids) id = -1;
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      h.Slots.Ids[i] = static_cast<std::int16_t>(10 + i);
      h.Slots.Layers[i] = static_cast<std::uint8_t>(c.slots[i].layer);
      h.Slots.Classes[i] = static_cast<std::uint8_t>(c.slots[i].cls);
    }
    const WeighingBatch b = WpxWeighingBatch(0, kWpxWeighFirst, h, 0, 108, false);
    EXPECT_EQ(b.layered, c.layered);
    EXPECT_EQ(b.totals, c.layered ? WeighingBatch::Totals::kSide : WeighingBatch::Totals::kStep);
    EXPECT_EQ(b.mark_both, !c.layered);
    EXPECT_EQ(WpxRemainLayered(0), c.layered);
  }
  core::HistoryTable[0] = saved;
  core::WorkTable[0].CoatType = saved_coat;
  core::CurrentHistoryStep = saved_step;
  core::CurrentCorrectionMix = saved_mix;
}

TEST(WpxCorrection, FirstRemakeBlendsScalesToThePreviousTotalThenFillsTheLayer) {
  // Coat type 1, previous 20 / 10, optimised 30 / 10: blended 26.5 / 10, scaled to 30, then
  // to 100 by the room rules with no additives.
  WpxIds ids = NoIds();
  ids[0] = 4, ids[1] = 7;
  WpxAmounts previous{}, amounts{};
  previous[0] = 20, previous[1] = 10;
  amounts[0] = 30, amounts[1] = 10;
  WpxRemakeAmounts(1, 1, ids, previous, 30.0, amounts);
  EXPECT_NEAR(amounts[0] + amounts[1], 30.0, 1e-12);
  WpxRoomInput room;
  room.coat_type = 1;
  room.additive_ids.fill(-1);
  const WpxAdditiveAmounts additives = WpxApplyRoomRules(room, amounts);
  EXPECT_EQ(Round1(amounts[0]), 72.6);
  EXPECT_EQ(Round1(amounts[1]), 27.4);
  for (double a : additives) EXPECT_EQ(a, 0.0);
}

TEST(WpxCorrection, RemakeSharesAndLayersByCoatType) {
  struct Case {
    const char* name;
    int coat, t;
    std::vector<std::pair<int, double>> previous, optimised;  // slot, amount
    double base_total;
    std::vector<std::pair<int, double>> expected;
  };
  const Case cases[] = {
      // A flop-control colorant keeps 60 % of its previous amount in a two-coat blend.
      {"two-coat flop", 0, 1, {{0, 50}, {12, 50}}, {{0, 50}, {12, 0}}, 100, {{0, 50 / 0.8 * 1.0}, {12, 30 / 0.8}}},
      // After the first correction the optimised amounts stand, scaled to the previous total.
      {"later step", 1, 2, {{0, 20}, {1, 10}}, {{0, 40}, {1, 20}}, 30, {{0, 20}, {1, 10}}},
      // A solid base that optimised to nothing hands the total to the balance colorant.
      {"solid empty", 3, 2, {{0, 0}, {12, 0}}, {{0, 0}, {12, 0}}, 40, {{0, 0}, {12, 40}}},
      // A three-coat top layer above 100 comes back to 100; the base to its total.
      {"three-coat top",
       4,
       2,
       {{0, 10}, {4, 80}, {6, 60}},
       {{0, 20}, {4, 80}, {6, 70}},
       10,
       {{0, 10}, {4, 80 / 1.5}, {6, 70 / 1.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WpxIds ids = NoIds();
    WpxAmounts previous{}, amounts{};
    for (auto [slot, v] : c.previous) ids[slot] = slot + 1, previous[slot] = v;
    for (auto [slot, v] : c.optimised) amounts[slot] = v;
    WpxRemakeAmounts(c.coat, c.t, ids, previous, c.base_total, amounts);
    for (auto [slot, v] : c.expected) EXPECT_NEAR(amounts[slot], v, 1e-9) << "slot " << slot;
  }
}

TEST(WpxCorrection, RoomRulesKeepAConsistentFormulaAndKindFiveMaterials) {
  struct Case {
    const char* name;
    double colorants;              // one absorption colorant
    std::vector<double> previous;  // additives 1.., -1 none
    std::vector<int> kinds;
    std::vector<double> expected;
    double expected_colorant;
  };
  const Case cases[] = {
      {"consistent", 70, {20, 10}, {0, 0}, {20, 10}, 70},
      // The kind-5 material keeps 5; the other shares the room 100 - 70 - 5.
      {"kind five", 70, {10, 5}, {0, 5}, {25, 5}, 70},
      // Colorants that fill the layer leave no room: only the kind-5 material stays.
      {"no room", 100, {10, 5}, {0, 5}, {0, 5}, 95},
      // Every additive of kind 5: the others (none) get nothing, the colorants the rest.
      {"all kind five", 60, {8}, {5}, {8}, 92},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WpxAmounts amounts{};
    amounts[0] = c.colorants;
    WpxRoomInput room;
    room.coat_type = 1;
    room.additive_ids.fill(-1);
    std::vector<int> kinds = c.kinds;
    for (std::size_t k = 0; k < c.previous.size(); ++k) {
      room.additive_ids[k] = static_cast<std::int16_t>(10 + k);
      room.previous[k] = room.current[k] = c.previous[k];
    }
    room.kind_of = [&](int id) { return kinds[static_cast<std::size_t>(id - 10)]; };
    const WpxAdditiveAmounts out = WpxApplyRoomRules(room, amounts);
    for (std::size_t k = 0; k < c.expected.size(); ++k) EXPECT_NEAR(out[k], c.expected[k], 1e-9) << k;
    EXPECT_NEAR(amounts[0], c.expected_colorant, 1e-9);
  }
}

TEST(WpxCorrection, ScaleUpAddsInProportionAndAnEmptyCupTakesTheWholeBatch) {
  std::array<bool, core::kGroupedSlots> layer{};
  layer.fill(true);
  std::array<bool, core::kExtraMaterials> additive_layer{};
  additive_layer.fill(true);
  WpxAmounts amounts{};
  amounts[0] = 60, amounts[1] = 40;
  const WpxScaleUp s = WpxScaleUpLayer(layer, amounts, additive_layer, {}, 500.0, 1000.0);
  EXPECT_DOUBLE_EQ(s.additions[0], 300.0);
  EXPECT_DOUBLE_EQ(s.additions[1], 200.0);
  EXPECT_DOUBLE_EQ(s.remainder, 0.0);
  EXPECT_DOUBLE_EQ(s.batch, 1000.0);
  // Nothing in the cup yet: the additions are the batch itself, never a division by zero.
  WpxAdditiveAmounts previous{};
  previous[0] = 10;
  amounts[1] = 30;
  const WpxScaleUp empty = WpxScaleUpLayer(layer, amounts, additive_layer, previous, 0.0, 500.0);
  EXPECT_DOUBLE_EQ(empty.additions[0], 300.0);
  EXPECT_DOUBLE_EQ(empty.additions[1], 150.0);
  EXPECT_DOUBLE_EQ(empty.additive_additions[0], 50.0);
  EXPECT_DOUBLE_EQ(empty.remainder, 0.0);
}

TEST(WpxCorrection, WeightMessagesInTheEditionsLanguagesOnly) {
  EXPECT_EQ(WpxVolumeWrongText(0), "Weight Setting is Wrong! (Target Volume need smaller than Current Volume)");
  EXPECT_EQ(WpxVolumeWrongText(5), "計量値の設定に不都合があります。（目標重量が現在重量よりも小さい）");
  EXPECT_EQ(WpxWeightWrongText(5), "計量値の設定に不都合があります。");
  EXPECT_TRUE(WpxWeightWrongText(3).empty());
}

// --- the solid completion and the second pass

class WpxSolidCompletion : public ::testing::Test {
 protected:
  void SetUp() override { core::ClearOutputData(0); }
  void TearDown() override { core::ClearOutputData(0); }
  static void Fill(int n, double a0, double a1) {
    core::OutputRecord& o = core::OutputTable[n];
    for (int& id : o.Formula.Ids) id = -1;
    for (auto& id : o.ExtraIds) id = -1;
    for (float& a : o.ExtraAmounts) a = 0.0f;
    o.PredictedSpectra[0][0] = 0.3;
    o.Formula.Ids[0] = 1, o.Formula.Amounts[0] = a0;
    o.Formula.Ids[1] = 2, o.Formula.Amounts[1] = a1;
  }
};

TEST_F(WpxSolidCompletion, OnlyOutputsBeforeTheFirstEmptyOneAreCompleted) {
  for (int n = 0; n < 5; ++n) Fill(n, 30, 20);
  Fill(6, 30, 20);  // after the empty output 5: left alone
  const int done = WpxCompleteSolidOutputs(core::OutputTable, {.paint_system = 0, .coat_variant = 0, .balance = 9});
  EXPECT_EQ(done, 5);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(core::OutputTable[n].OutputMark1, 3);
    EXPECT_EQ(core::OutputTable[n].Formula.Ids[core::kFlopSlot0], 9);
    EXPECT_DOUBLE_EQ(core::OutputTable[n].Formula.Amounts[core::kFlopSlot0], 50.0);
  }
  EXPECT_NE(core::OutputTable[6].OutputMark1, 3);
  EXPECT_EQ(core::OutputTable[6].Formula.Ids[core::kFlopSlot0], -1);
}

TEST_F(WpxSolidCompletion, PaintSystemsReduceTheFormulaAndAddTheirBase) {
  struct Case {
    int paint_system, variant;
    double factor;
    int additive;
    float amount;
  };
  const Case cases[] = {{3, 0, 0.84, 3, 16.0f}, {1, 2, 0.9, 6, 10.0f}, {1, 1, 1.0, -1, 0.0f}, {0, 2, 1.0, -1, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paint_system * 10 + c.variant);
    Fill(0, 30, 20);
    WpxCompleteSolidOutputs(core::OutputTable,
                            {.paint_system = c.paint_system, .coat_variant = c.variant, .balance = 9});
    const core::OutputRecord& o = core::OutputTable[0];
    EXPECT_NEAR(o.Formula.Amounts[0], 30 * c.factor, 1e-12);
    EXPECT_NEAR(o.Formula.Amounts[1], 20 * c.factor, 1e-12);
    EXPECT_NEAR(o.Formula.Amounts[core::kFlopSlot0], 50 * c.factor, 1e-12);
    EXPECT_EQ(o.ExtraIds[0], c.additive);
    EXPECT_EQ(o.ExtraAmounts[0], c.amount);
  }
  EXPECT_NEAR(25.2, 30 * 0.84, 1e-12);  // the figures the paint line prints: 25.2, 16.8, 42.0
}

TEST(WpxSolidRules, BalanceColorantIsTheFirstMustUseFlopControlElseTheDefaultOne) {
  const auto kept = std::make_pair(core::StdTiO2Index, core::BinderClearIndex);
  core::StdTiO2Index = 7;
  core::BinderClearIndex = 9;
  core::WorkRecord w{};
  EXPECT_EQ(WpxBalanceColorant(w), 7) << "the default flop-control colorant, not the binder";
  w.SelectionStates[3][4] = 1;
  w.SelectionStates[3][12] = 2;
  w.SelectionStates[3][20] = 2;
  EXPECT_EQ(WpxBalanceColorant(w), 12);
  core::StdTiO2Index = -1;
  EXPECT_EQ(WpxBalanceColorant(core::WorkRecord{}), -1);
  std::tie(core::StdTiO2Index, core::BinderClearIndex) = kept;
}

TEST(WpxSolidRules, OneSecondPassAboveTheLevel) {
  std::int32_t flag = 0;
  EXPECT_FALSE(WpxSecondPassDue(1.2, flag));
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(WpxSecondPassDue(1.2001, flag));
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(WpxSecondPassDue(3.0, flag)) << "a second pass never starts a third";
  flag = 0;
  EXPECT_FALSE(WpxSecondPassDue(std::nan(""), flag));
}

// --- the solid formulation's colorants from the usage codes

class WpxSolidMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_info_, core::ColorantInfo, sizeof saved_info_);
    std::memcpy(saved_parent_, core::ColorantParent, sizeof saved_parent_);
    saved_substitutes_ = core::LowAmountSubstitute;
    std::memset(core::ColorantInfo, '0', sizeof core::ColorantInfo);
    for (auto& row : core::ColorantParent) std::fill(std::begin(row), std::end(row), -1);
    saved_work_ = core::WorkTable[0];
    core::WorkTable[0].TextureValues[0] = 0.0f;
  }
  void TearDown() override {
    std::memcpy(core::ColorantInfo, saved_info_, sizeof saved_info_);
    std::memcpy(core::ColorantParent, saved_parent_, sizeof saved_parent_);
    core::LowAmountSubstitute = saved_substitutes_;
    core::WorkTable[0] = saved_work_;
  }
  static void Code(int kind, int id, int place, char c) { core::ColorantInfo[kind][id][place] = c; }
  static int State(int kind, int id) { return core::WorkTable[0].SelectionStates[kind][id]; }

  char saved_info_[core::kColorantCategories][core::kColorantSlots][32];
  std::int16_t saved_parent_[core::kColorantCategories][core::kColorantSlots];
  core::SubstituteTable saved_substitutes_;
  core::WorkRecord saved_work_;
};

TEST_F(WpxSolidMarks, TheUsageCodeAtTheLinesPlaceMarksMayAndMustUse) {
  struct Case {
    int line, variant, pass, paint_system;
    int place;          // where the codes are read
    bool second_codes;  // "2" marks may-use
    bool wider;         // "2" at place 9 marks may-use, and the amount search becomes 4
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, false, false},  {0, 1, 0, 0, 0, false, false},  {0, 2, 0, 0, 9, false, false},
      {1, 0, 0, 0, 11, false, false}, {1, 2, 0, 0, 12, false, false}, {0, 1, 1, 0, 0, true, false},
      {0, 1, 1, 1, 0, true, true},    {0, 2, 1, 1, 9, true, false},   {1, 0, 1, 1, 11, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.line << " " << c.variant << " " << c.pass << " " << c.paint_system);
    std::memset(core::ColorantInfo, '0', sizeof core::ColorantInfo);
    Code(core::kAbsorption, 1, c.place, '1');
    Code(core::kAbsorption, 2, c.place, '2');
    Code(core::kAbsorption, 3, c.place, '3');
    Code(core::kAbsorption, 4, 9, '2');
    Code(core::kFlopControl, 5, c.place, '3');  // the one coded flop-control colorant
    core::WorkTable[0].SolidCoatKind = static_cast<std::int16_t>(c.variant);
    core::WorkTable[0].ColorantCounts[0] = 5;
    core::WorkTable[0].JobFlags[0] = 1;
    core::FixControl(core::WorkTable[0])[0] = 0;
    core::WorkTable[0].SelectionStates[core::kMetallic][0] = 1;  // cleared
    EXPECT_TRUE(WpxMarkSolidColorants(0, c.line, c.pass, c.paint_system, 9));
    EXPECT_EQ(State(core::kAbsorption, 1), 1);
    EXPECT_EQ(State(core::kAbsorption, 2), c.second_codes ? 1 : 0);
    EXPECT_EQ(State(core::kAbsorption, 3), 2);
    if (c.place != 9) {
      EXPECT_EQ(State(core::kAbsorption, 4), c.wider ? 1 : 0);
    }
    EXPECT_EQ(core::FixControl(core::WorkTable[0])[0], c.wider ? 4 : 0);
    EXPECT_EQ(State(core::kFlopControl, 5), 2);
    EXPECT_EQ(State(core::kFlopControl, 9), 0) << "one coded flop-control colorant replaces the default";
    EXPECT_EQ(State(core::kMetallic, 0), 0);
    EXPECT_EQ(core::WorkTable[0].ColorantCounts[0], 3);
    EXPECT_EQ(core::WorkTable[0].JobFlags[0], 0);
  }
}

TEST_F(WpxSolidMarks, TwoCodedFlopControlColorantsGiveTheDefaultAndPartnersFollowTheMarks) {
  Code(core::kAbsorption, 1, 0, '1');
  Code(core::kAbsorption, 2, 0, '0');
  Code(core::kFlopControl, 5, 0, '1');
  Code(core::kFlopControl, 6, 0, '3');
  core::ColorantParent[core::kAbsorption][1] = 40;
  core::ColorantParent[core::kAbsorption][2] = 41;  // not marked: no partner
  core::ColorantParent[core::kFlopControl][9] = 42;
  core::LowAmountSubstitute[core::kPearl][0] = 7;  // cleared
  core::WorkTable[0].SolidCoatKind = 0;
  EXPECT_TRUE(WpxMarkSolidColorants(0, 0, 0, 0, 9));
  EXPECT_EQ(State(core::kFlopControl, 5), 0);
  EXPECT_EQ(State(core::kFlopControl, 6), 0);
  EXPECT_EQ(State(core::kFlopControl, 9), 2);
  EXPECT_EQ(core::LowAmountSubstitute[core::kAbsorption][1], 40);
  EXPECT_EQ(core::LowAmountSubstitute[core::kAbsorption][2], -1);
  EXPECT_EQ(core::LowAmountSubstitute[core::kFlopControl][9], 42);
  EXPECT_EQ(core::LowAmountSubstitute[core::kPearl][0], -1);

  // A variant outside 0 to 2 marks nothing and formulates nothing.
  core::WorkTable[0].SolidCoatKind = 3;
  EXPECT_FALSE(WpxMarkSolidColorants(0, 0, 0, 0, 9));
  EXPECT_EQ(State(core::kAbsorption, 1), 0);
  EXPECT_EQ(State(core::kFlopControl, 9), 0);
}

// --- the weighing gate

class WpxWeighingGate : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ClearHistoryData(0);
    core::ClearOutputData(0);
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::CurrentLanguage = 0;
    core::CurrentCorrectionMix = 0;  // REMAKE, whatever an earlier test left
  }
  void TearDown() override {
    SetUp();
    core::CurrentScaleModel = 0;
  }
  bool MayStart(int kind) {
    asked_.clear();
    refused_.clear();
    return WpxWeighingMayStart(kind, {[this](std::string_view t) {
                                        asked_.emplace_back(t);
                                        return yes_;
                                      },
                                      [this](std::string_view t) { refused_.emplace_back(t); }});
  }
  std::vector<std::string> asked_, refused_;
  bool yes_ = true;
};

TEST_F(WpxWeighingGate, WithoutAScaleOnlyTheRemainingPaintOfAnAppendIsEntered) {
  core::CurrentScaleModel = instruments::kNoScale;
  core::OutputTable[0].PredictedSpectra[0][0] = 0.3;
  core::CurrentCorrectionMix = 0;  // REMAKE
  for (int kind = 0; kind <= 4; ++kind) EXPECT_FALSE(MayStart(kind)) << kind;
  core::CurrentCorrectionMix = 1;  // APPEND
  for (int kind = 0; kind <= 3; ++kind) EXPECT_FALSE(MayStart(kind)) << kind;
  EXPECT_TRUE(MayStart(kWpxWeighRemaining));
  EXPECT_TRUE(asked_.empty());
  EXPECT_TRUE(refused_.empty());
}

TEST_F(WpxWeighingGate, QuestionsAndRefusalsInOrder) {
  core::CurrentScaleModel = 100;
  // The candidate view before any calculation.
  EXPECT_FALSE(MayStart(kWpxWeighFirst));
  EXPECT_EQ(refused_, std::vector<std::string>{"Can not weighing before calculation."});
  // Whether a result exists is read off the first output row, whichever candidate is shown.
  core::CurrentOutput = 2;
  core::OutputTable[2].PredictedSpectra[0][0] = 0.3;
  EXPECT_FALSE(MayStart(kWpxWeighFirst));
  core::OutputTable[2].PredictedSpectra[0][0] = 0.0;
  core::OutputTable[0].PredictedSpectra[0][0] = 0.3;
  EXPECT_TRUE(MayStart(kWpxWeighFirst));
  core::CurrentOutput = 0;
  core::OutputTable[0].PredictedSpectra[0][0] = 0.0;
  // A measured first batch: overwriting it is asked first; No ends it.
  core::CurrentHistoryStep = 0;
  core::HistoryTable[0].TrialKind = 2;
  yes_ = false;
  EXPECT_FALSE(MayStart(kWpxWeighFirst));
  EXPECT_EQ(asked_.size(), 1u);
  // Yes, and the coat weighed already: a second question follows.
  yes_ = true;
  WpxWeighState(core::HistoryTable[0], 0) = 1;
  EXPECT_TRUE(MayStart(kWpxWeighFirst));
  EXPECT_EQ(asked_.size(), 2u);
  // After a correction: a step not corrected yet is refused, in Japanese for language 5.
  core::CurrentLanguage = 5;
  core::CurrentHistoryStep = 1;
  EXPECT_FALSE(MayStart(kWpxWeighFirstCorrected));
  EXPECT_EQ(refused_, std::vector<std::string>{"計算前に計量はできません。"});
  // The remaining paint of a REMAKE is never entered; of an APPEND only after the weighing.
  core::CurrentLanguage = 0;
  core::HistoryTable[1].TrialKind = 1;
  EXPECT_FALSE(MayStart(kWpxWeighRemaining));
  EXPECT_TRUE(refused_.empty());
  core::CurrentCorrectionMix = 1;
  EXPECT_FALSE(MayStart(kWpxWeighRemaining));
  EXPECT_EQ(refused_, std::vector<std::string>{"Weighing is not completed."});
}

// --- the fill-up to the default batch quantities

class WpxFillUp : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {core::DefaultBatchQuantity[0], core::DefaultBatchQuantity[1]};
    core::DefaultBatchQuantity[0] = 1000.0f;
    core::DefaultBatchQuantity[1] = 500.0f;
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = 1;
    h_ = core::HistoryRecord{};
    for (int& id : h_.Formula.Ids) id = -1;
    for (auto& id : h_.Slots.Ids) id = -1;
    for (auto& id : h_.ExtraIds) id = -1;
    for (double& g : h_.SecondAmounts) g = 1.0;  // what the correction already adds
  }
  void TearDown() override {
    core::DefaultBatchQuantity[0] = saved_[0];
    core::DefaultBatchQuantity[1] = saved_[1];
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = -1;
    core::WorkTable[0].CoatType = 0;
  }
  core::HistoryRecord& Fill(int coat) {
    core::WorkTable[0].CoatType = coat;
    core::HistoryTable[1] = h_;
    WpxFillUpToDefaultQuantity(0);
    return core::HistoryTable[1];
  }
  std::array<float, 2> saved_{};
  core::HistoryRecord h_;
};

TEST_F(WpxFillUp, ASingleCoatBelowTheDefaultGetsTheMissingGramsOfItsFormula) {
  h_.Formula.Ids[0] = 3, h_.Formula.Amounts[0] = 60.0;
  h_.Formula.Ids[core::kFlopSlot0] = 4, h_.Formula.Amounts[core::kFlopSlot0] = 30.0;
  h_.Formula.Ids[core::kMetallicSlot0] = 5, h_.Formula.Amounts[core::kMetallicSlot0] = 5.0;
  h_.ExtraIds[7] = 2, h_.ExtraAmounts[7] = 5.0f;
  struct Case {
    int coat;
    double quantity;  // of the step before the fill-up
    double added;     // grams of fresh paint
    bool metallic;    // whether the coat weighs the metallic slot
  };
  const Case cases[] = {
      {0, 400.0, 600.0, true},
      {3, 400.0, 600.0, false},  // a solid has no metallic slot
      {0, 1000.0, 0.0, true},    // equal: unchanged
      {0, 1200.0, 0.0, true},    // larger: never taken down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coat * 10000 + c.quantity);
    engine::FinalWeight(h_) = c.quantity;
    core::HistoryRecord& h = Fill(c.coat);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h), std::max(c.quantity, 1000.0));
    EXPECT_DOUBLE_EQ(engine::GroupedAdditions(h)[0], 1.0 + 0.6 * c.added);
    EXPECT_DOUBLE_EQ(engine::GroupedAdditions(h)[core::kFlopSlot0], 1.0 + 0.3 * c.added);
    EXPECT_DOUBLE_EQ(engine::GroupedAdditions(h)[core::kMetallicSlot0], 1.0 + (c.metallic ? 0.05 * c.added : 0.0));
    EXPECT_DOUBLE_EQ(engine::GroupedAdditions(h)[1], 1.0) << "an empty slot gets nothing";
    EXPECT_FLOAT_EQ(engine::AdditiveAdditions(h)[7], static_cast<float>(0.05 * c.added));
  }
}

TEST_F(WpxFillUp, ALayeredFormulaFillsEachCoatToItsOwnDefault) {
  // Three-coat: absorption 0 in the first coat, absorption 4 in the second; additives 0-4
  // with the first coat, 5-9 with the second.
  h_.Formula.Ids[0] = 3, h_.Formula.Amounts[0] = 80.0;
  h_.Formula.Ids[4] = 4, h_.Formula.Amounts[4] = 20.0;
  h_.ExtraIds[0] = 1, h_.ExtraAmounts[0] = 10.0f;
  h_.ExtraIds[5] = 2, h_.ExtraAmounts[5] = 10.0f;
  engine::BaseFinalWeight(h_) = 800.0;  // 200 g short of the first default
  engine::FinalWeight(h_) = 500.0;      // at the second default
  core::HistoryRecord& h = Fill(4);
  EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h), 1000.0);
  EXPECT_DOUBLE_EQ(engine::FinalWeight(h), 500.0);
  EXPECT_DOUBLE_EQ(engine::GroupedAdditions(h)[0], 1.0 + 160.0);
  EXPECT_DOUBLE_EQ(engine::GroupedAdditions(h)[4], 1.0);
  EXPECT_FLOAT_EQ(engine::AdditiveAdditions(h)[0], 20.0f);
  EXPECT_FLOAT_EQ(engine::AdditiveAdditions(h)[5], 0.0f);
}

TEST_F(WpxFillUp, ASlotFormulaIsLayeredOnlyWithAUsedSlotInLayerOne) {
  h_.Slots.Ids[0] = 3, h_.Slots.Layers[0] = 0, h_.Slots.Amounts[0] = 50.0;
  h_.Slots.Ids[1] = 4, h_.Slots.Layers[1] = 1, h_.Slots.Amounts[1] = 40.0;
  h_.Slots.Ids[2] = -1, h_.Slots.Layers[2] = 1, h_.Slots.Amounts[2] = 10.0;  // an empty slot counts for nothing
  engine::BaseFinalWeight(h_) = 900.0;
  engine::FinalWeight(h_) = 400.0;
  core::HistoryRecord& two = Fill(108);
  EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(two), 1000.0);
  EXPECT_DOUBLE_EQ(engine::FinalWeight(two), 500.0);
  EXPECT_DOUBLE_EQ(engine::SlotAdditions(two)[0], 50.0);
  EXPECT_DOUBLE_EQ(engine::SlotAdditions(two)[1], 40.0);
  EXPECT_DOUBLE_EQ(engine::SlotAdditions(two)[2], 0.0);

  h_.Slots.Ids[1] = -1;  // layer 0 only: one coat against the first default
  core::HistoryRecord& one = Fill(201);
  EXPECT_DOUBLE_EQ(engine::FinalWeight(one), 1000.0);
  EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(one), 900.0);
  EXPECT_DOUBLE_EQ(engine::SlotAdditions(one)[0], 300.0);

  core::HistoryRecord& none = Fill(200);  // the two-coat slot type has no such rule
  EXPECT_DOUBLE_EQ(engine::FinalWeight(none), 400.0);
  EXPECT_DOUBLE_EQ(engine::SlotAdditions(none)[0], 0.0);
}

// --- the click tables and texts

TEST(WpxClickAreas, FirstAreaHoldingThePointWinsBoundsIncluded) {
  namespace id = wpx_ids;
  struct Case {
    platform::ui::Point pt;
    int step, edit_mode;
    int command;
  };
  const Case cases[] = {
      {{157, 162}, -1, 0, id::kType},
      {{386, 203}, -1, 0, id::kType},
      {{387, 203}, -1, 0, 0},
      {{700, 680}, -1, 0, id::kSolid},  // inside both Solid areas
      {{700, 710}, -1, 0, id::kSolid},
      {{1253, 36}, -1, 0, id::kExit},
      {{1254, 36}, -1, 0, 0},
      {{1002, 45}, -1, 0, id::kAmountMode},
      {{261, 212}, -1, 0, id::kWeighFirst},
      {{386, 292}, -1, 0, id::kWeighSecondCorrected},
      {{700, 610}, -1, 0, id::kWeighRemaining},
      {{600, 610}, -1, 0, id::kSearchCorrection},  // "Correct" on a candidate
      {{600, 610}, 1, 0, id::kCorrection},         // and on a trial
      {{440, 610}, 1, 0, id::kPreviousHistory},
      {{500, 610}, 1, 1, id::kEditModeRefusal},
      {{0, 0}, -1, 0, 0},
  };
  for (const Case& c : cases) {
    core::CurrentHistoryStep = c.step;
    core::UserDbEditMode = c.edit_mode;
    EXPECT_EQ(gui::HitArea(kWpxClickAreas, c.pt), c.command) << c.pt.x << "," << c.pt.y;
  }
  core::CurrentHistoryStep = -1;
  core::UserDbEditMode = 0;
}

// A double click on a total box weighs the layer the work's coat type has there; where boxes 1
// and 3 overlap box 1 decides. The other areas switch the views of a tri-effect instrument only.
TEST(WpxClickAreas, DoubleClickWeighsTheLayerOfTheCoatType) {
  namespace id = wpx_ids;
  struct Case {
    platform::ui::Point pt;
    int coat, command;
  };
  const platform::ui::Point box1{900, 400}, box2{900, 240}, box3{900, 460}, box4{900, 300}, overlap{900, 433};
  const Case cases[] = {{box1, 0, id::kWeighFirst},
                        {box1, 3, id::kWeighFirst},
                        {box1, 4, 0},
                        {box2, 5, id::kWeighFirst},
                        {box2, 3, 0},
                        {box3, 4, id::kWeighSecond},
                        {box3, 109, id::kWeighSecond},
                        {box3, 3, 0},
                        {box4, 6, id::kWeighFirst},
                        {box4, 108, id::kWeighFirst},
                        {box4, 5, 0},
                        {overlap, 4, 0},
                        {overlap, 0, id::kWeighFirst},
                        {{500, 200}, 0, 0}};
  const int work = core::CurrentWork, model = core::CurrentInstrumentModel;
  core::CurrentWork = 0;
  core::CurrentInstrumentModel = 0;  // no tri-effect views, whatever ran before
  for (const Case& c : cases) {
    engine::CurrentJob().CoatType = c.coat;
    EXPECT_EQ(gui::HitArea(kWpxDoubleClickAreas, c.pt), c.command) << c.pt.x << "," << c.pt.y << "/" << c.coat;
  }
  for (const auto& [m, command] : {std::pair{0, 0}, std::pair{41, id::kDifferenceView}}) {
    core::CurrentInstrumentModel = m;
    EXPECT_EQ(gui::HitArea(kWpxDoubleClickAreas, {500, 200}), command) << m;
  }
  core::CurrentInstrumentModel = model;
  core::CurrentWork = work;
  engine::CurrentJob().CoatType = 0;
}

TEST(WpxTexts, StageTextsArePaddedAndOnlyInEnglishAndJapanese) {
  // Characters, not bytes: half-width katakana take one byte each in the edition's code page.
  auto characters = [](std::string_view s) {
    return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(characters(WpxStageText(s, 0)), 24) << s;
    EXPECT_EQ(characters(WpxStageText(s, 5)), 24) << s;
  }
  EXPECT_EQ(WpxStageText(0, 0), "Solid CCM Stage         ");
  EXPECT_TRUE(WpxStageText(8, 0).empty());
  EXPECT_TRUE(WpxStageText(-1, 0).empty());
  EXPECT_TRUE(WpxStageText(0, 3).empty());
  EXPECT_EQ(WpxSearchStageText(1, 0), "Correction Stage    ");
  EXPECT_EQ(WpxStatusText(1, 5), "計算中です。");
  EXPECT_TRUE(WpxStatusText(1, 3).empty());
}

}  // namespace
}  // namespace app
