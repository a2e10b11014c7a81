#include "gui/simulation/core/manual_simulation_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/graph_simulation_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/base_data_fixture.h"
#include "engine/recipe/job_fields.h"

namespace gui::simulation {
namespace {

// One work at index 0 with its trials, the simulation block cleared and a prediction that
// only counts its calls.
class SimulationCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetSimulationStateForTests();
    core::ClearWorkSlot(0);
    for (auto& h : core::HistoryTable) h = core::HistoryRecord{};
    for (auto& h : core::HistoryTable) Empty(h);
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::CurrentOutput = 0;
    core::MeasureConditions.GeometryCount = 3;
    core::MeasureConditions.BandCount = 31;
    work().CoatType = 0;
    work().CorrectionType = 0;
    work().AppendMode = 0;
  }

  static void Empty(core::HistoryRecord& h) {
    for (auto& id : h.Formula.Ids) id = -1;
    for (auto& id : h.Slots.Ids) id = -1;
    for (auto& id : h.ExtraIds) id = -1;
  }
  static core::WorkRecord& work() { return core::WorkTable[0]; }
  static core::HistoryRecord& trial(int t) { return core::HistoryTable[t]; }
  static void Put(int t, int slot, int id, double percent) {
    trial(t).Formula.Ids[slot] = id;
    trial(t).Formula.Amounts[slot] = percent;
  }
  static void PutSlot(int t, int slot, int layer, int cls, int id, double percent) {
    trial(t).Slots.Ids[slot] = static_cast<std::int16_t>(id);
    trial(t).Slots.Layers[slot] = static_cast<std::uint8_t>(layer);
    trial(t).Slots.Classes[slot] = static_cast<std::uint8_t>(cls);
    trial(t).Slots.Amounts[slot] = percent;
  }

  // A core whose prediction counts and whose prompts are recorded.
  ManualSimulationCore& Open() {
    sim_ = std::make_unique<ManualSimulationCore>();
    sim_->SetPredictor([this](core::ManualSimulationState& s, int) {
      ++predicted_;
      s.PredictedOnMeasured[0][0] = 0.25;
    });
    sim_->SetPrompts(
        [this](const char* q) {
          questions_.push_back(q);
          return answer_;
        },
        [this](const char* m) { messages_.push_back(m); });
    sim_->Initialise();
    return *sim_;
  }

  core::ManualSimulationState& s() { return core::SimulationState; }

  std::unique_ptr<ManualSimulationCore> sim_;
  int predicted_ = 0;
  bool answer_ = true;
  std::vector<std::string> questions_, messages_;
};

TEST_F(SimulationCoreTest, RemakeTrialWithoutBatchOpensInPercentWithTheDefaultBatch) {
  Put(0, 0, 3, 10.0);
  Put(0, 1, 4, 40.0);
  ManualSimulationCore& sim = Open();
  EXPECT_EQ(s().AmountMode, 0);
  EXPECT_EQ(s().AddOnly, 0);
  EXPECT_FALSE(sim.open_state().add_only_enabled);
  EXPECT_FALSE(sim.open_state().minimum_de_enabled);
  EXPECT_FALSE(sim.open_state().coat_buttons_enabled);
  EXPECT_DOUBLE_EQ(s().QuantityScale, 1000.0);
  EXPECT_DOUBLE_EQ(s().PercentScale, 50.0);
  EXPECT_DOUBLE_EQ(s().OtherQuantity[0], 500.0);
  EXPECT_DOUBLE_EQ(s().SlotQuantity[1], 400.0);
  EXPECT_EQ(s().FormulaOrigin, 1);
  EXPECT_EQ(predicted_, 1);  // one prediction for the whole opening
  EXPECT_EQ(sim.bar(0), 2000);
  EXPECT_EQ(sim.bar(kCmaRow), 5000);
}

TEST_F(SimulationCoreTest, AppendOpensInAddOnlyQuantitiesAndEnablesMinimumDeFromTheSecondTrial) {
  work().CorrectionType = 1;
  Put(0, 0, 3, 5.0);
  Put(1, 0, 3, 10.0);
  core::CurrentHistoryStep = 1;
  ManualSimulationCore& sim = Open();
  EXPECT_EQ(s().AmountMode, 1);
  EXPECT_EQ(s().AddOnly, 1);
  EXPECT_TRUE(sim.open_state().minimum_de_enabled);

  work().AppendMode = 2;
  EXPECT_FALSE(Open().open_state().minimum_de_enabled);
}

TEST_F(SimulationCoreTest, TypedSlotAmountInPercentAndAsAnAddition) {
  Put(0, 0, 3, 10.0);
  Put(0, 1, 4, 40.0);
  ManualSimulationCore& sim = Open();
  sim.EnterAmount(0, "25");
  EXPECT_DOUBLE_EQ(s().SlotPercent[0], 25.0);
  EXPECT_EQ(sim.bar(0), 5000);
  EXPECT_EQ(s().FormulaOrigin, 0);
  EXPECT_DOUBLE_EQ(s().ClassPercent[0][0], 65.0);

  // Quantity mode, Add Only: base 10 of a batch of 200.
  work().CorrectionType = 1;
  Put(0, 0, 3, 5.0);
  Put(1, 0, 3, 10.0);
  engine::FinalWeight(trial(1)) = 200.0;
  engine::WeightBeforeAdding(trial(1)) = 200.0;
  core::CurrentHistoryStep = 1;
  ManualSimulationCore& append = Open();
  ASSERT_DOUBLE_EQ(s().BaseSlotQuantity[0], 10.0);
  ASSERT_DOUBLE_EQ(s().QuantityScale, 200.0);
  append.EnterAmount(0, "25");
  EXPECT_DOUBLE_EQ(s().SlotQuantity[0], 35.0);
  EXPECT_EQ(append.AmountTexts()[0], " 25.000");
  EXPECT_EQ(append.bar(0), 1250);
}

// The class rows of the shown coat read 0 for a class its layer of the structure leaves out:
// metallic and pearl in a three-coat base and a candy top.
TEST_F(SimulationCoreTest, ClassTextsOfAClassTheShownCoatCannotHold) {
  struct Case {
    int coat_type, shown;
    const char* metallic;
  } cases[] = {{0, 0, " 11.000"}, {0, 1, " 11.000"}, {3, 0, " 11.000"}, {4, 0, "  0.000"},
               {4, 1, " 11.000"}, {6, 0, " 11.000"}, {7, 1, "  0.000"}, {108, 0, " 11.000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coat_type * 10 + c.shown);
    work().CoatType = c.coat_type;
    ManualSimulationCore& sim = Open();
    s().ShownCoat = c.shown;
    for (int coat = 0; coat < 2; ++coat)
      for (int k = 0; k < 4; ++k) s().ClassPercent[coat][k] = 10.0 + k;
    const auto texts = sim.AmountTexts();
    EXPECT_EQ(texts[kClassRow0], " 10.000");
    EXPECT_EQ(texts[kClassRow0 + 1], c.metallic);
    EXPECT_EQ(texts[kClassRow0 + 2], std::string(c.metallic) == "  0.000" ? "  0.000" : " 12.000");
    EXPECT_EQ(texts[kClassRow0 + 3], " 13.000");
  }
}

TEST_F(SimulationCoreTest, TypedTextEdgeCases) {
  Put(0, 0, 3, 12.34567);
  ManualSimulationCore& sim = Open();
  struct Case {
    std::string text;
    double slot0;
  } cases[] = {{"12.346", 12.346}, {"abc", 0.0}, {"7xyz", 0.0},
               {" 7,5 ", 7.5},     {"-3", 0.0},  {"4" + std::string(100, '0'), 0.0}};
  for (const Case& c : cases) {
    sim.EnterAmount(0, c.text);
    if (c.text.size() < 20)
      EXPECT_DOUBLE_EQ(s().SlotPercent[0], c.slot0) << c.text;
    else  // cut to the 63 characters the work buffer holds
      EXPECT_DOUBLE_EQ(s().SlotPercent[0], 4e62);
  }
  // An empty slot's box takes nothing and keeps the formula's origin.
  s().FormulaOrigin = 1;
  const int before = predicted_;
  sim.EnterAmount(6, "5");
  EXPECT_EQ(s().FormulaOrigin, 1);
  EXPECT_DOUBLE_EQ(s().SlotPercent[6], 0.0);
  EXPECT_EQ(predicted_, before);

  sim.EnterAmount(kOrientationRow, "-5");
  EXPECT_FLOAT_EQ(s().CoatOrientation[0], -5.0f);
  EXPECT_EQ(sim.bar(kOrientationRow), 500);
  sim.EnterAmount(kOrientationRow, "20");
  EXPECT_EQ(sim.bar(kOrientationRow), 2000);
  sim.EnterAmount(kThicknessRow, "12.5");
  EXPECT_EQ(sim.bar(kThicknessRow), 1250);
  sim.EnterAmount(kOrientationRow, "0");
  EXPECT_EQ(sim.bar(kOrientationRow), 1000);
  sim.EnterAmount(kThicknessRow, "80");
  EXPECT_FLOAT_EQ(s().CoatThickness[0], 80.0f);
  EXPECT_EQ(sim.bar(kThicknessRow), kThicknessBarEnd);
  sim.EnterAmount(kClassRow0, "150");
  EXPECT_EQ(sim.bar(kClassRow0), 10000);
}

// A typed CMA or Other percentage is taken as typed, finer than the bar's steps, so leaving
// either box as it stands keeps the formula.
TEST_F(SimulationCoreTest, TypedCoatTotalsKeepTheirDecimals) {
  Put(0, 0, 3, 10.0);
  Put(0, 1, 4, 15.678);
  ManualSimulationCore& sim = Open();
  sim.EnterAmount(kCmaRow, sim.AmountTexts()[kCmaRow]);
  EXPECT_NEAR(s().CoatCmaPercent[0], 25.678, 1e-9);
  EXPECT_NEAR(s().SlotPercent[1], 15.678, 1e-9);
  sim.EnterAmount(kOtherRow, sim.AmountTexts()[kOtherRow]);
  EXPECT_NEAR(s().SlotPercent[1], 15.678, 1e-9);

  sim.EnterAmount(kCmaRow, "51.356");
  EXPECT_NEAR(s().CoatCmaPercent[0], 51.356, 1e-9);
  EXPECT_NEAR(s().SlotPercent[0], 20.0, 1e-9);
  EXPECT_EQ(sim.bar(kCmaRow), 5135);
  sim.EnterAmount(kOtherRow, "74.322");
  EXPECT_NEAR(s().CoatCmaPercent[0], 25.678, 1e-9);
  EXPECT_NEAR(s().SlotPercent[1], 15.678, 1e-9);
  EXPECT_EQ(sim.bar(kOtherRow), 7432);
}

// Amounts that fill the coat exactly add up to a hair over 100 in binary: the Other box reads
// 0.000, not "-0.000".
TEST_F(SimulationCoreTest, AFullCoatLeavesNoOther) {
  Put(0, 0, 3, 0.008);
  Put(0, 1, 4, 5.267);
  Put(0, 2, 5, 100.0 - 0.008 - 5.267);  // the rest, as a slider's rebalance leaves it
  ManualSimulationCore& sim = Open();
  ASSERT_LT(100.0 - s().CoatCmaPercent[0], 0.0) << "the sum's round-off this case is about";
  EXPECT_EQ(sim.AmountTexts()[kOtherRow], "  0.000");
  EXPECT_EQ(sim.AmountTexts()[kCmaRow], "100.000");
}

// Percent mode dumps nothing: leaving the Dump box or moving its bar keeps the percent edits.
TEST_F(SimulationCoreTest, PercentModeDumpKeepsTheEdits) {
  Put(0, 0, 3, 10.0);
  Put(0, 1, 4, 30.0);
  ManualSimulationCore& sim = Open();
  sim.EnterAmount(0, "15");
  sim.EnterAmount(kDumpRow, sim.AmountTexts()[kDumpRow]);
  sim.MoveBar(kDumpRow, 3000);
  EXPECT_EQ(sim.bar(kDumpRow), 0);
  EXPECT_DOUBLE_EQ(s().SlotPercent[0], 15.0);
  EXPECT_DOUBLE_EQ(s().SlotPercent[1], 30.0);
  EXPECT_DOUBLE_EQ(s().CoatCmaPercent[0], 45.0);
  EXPECT_DOUBLE_EQ(s().DumpQuantity[0], 0.0);
}

TEST_F(SimulationCoreTest, ClassTotalsAreSharedOverTheirSlots) {
  Put(0, 0, 3, 2.0);
  Put(0, 1, 4, 6.0);
  Put(0, 6, 1, 0.0);
  Put(0, 7, 2, 0.0);
  ManualSimulationCore& sim = Open();
  sim.EnterAmount(kClassRow0, "4");
  EXPECT_DOUBLE_EQ(s().SlotPercent[0], 1.0);
  EXPECT_DOUBLE_EQ(s().SlotPercent[1], 3.0);
  // A class whose slots hold nothing shares its total over the loaded colorants only.
  sim.EnterAmount(kClassRow0 + 1, "6");
  EXPECT_DOUBLE_EQ(s().SlotPercent[6], 3.0);
  EXPECT_DOUBLE_EQ(s().SlotPercent[7], 3.0);
  EXPECT_DOUBLE_EQ(s().SlotPercent[8], 0.0);
  EXPECT_DOUBLE_EQ(s().CoatCmaPercent[0], 10.0);
  EXPECT_EQ(sim.bar(kCmaRow), 1000);
  EXPECT_EQ(sim.bar(kOtherRow), 9000);
}

TEST_F(SimulationCoreTest, BarPositionsTruncateAndStayInRange) {
  struct Case {
    double value, scale;
    int end, position;
  } cases[] = {{7.25, 40.0, 10000, 1812},     {37.5, 500.0, 10000, 750}, {-2.5, 500.0, 10000, 0},
               {900.0, 500.0, 10000, 10000},  {5.0, 0.0, 10000, 0},      {NAN, 10.0, 10000, 0},
               {6000.0, 10000.0, 5000, 5000}, {1.0, INFINITY, 10000, 0}};
  for (const Case& c : cases) EXPECT_EQ(BarPosition(c.value, c.scale, c.end), c.position) << c.value;
}

// Percent class totals, thickness and orientation are already in bar units once multiplied
// by 100; a second division and multiplication must not cost a unit on truncation.
TEST_F(SimulationCoreTest, ClassThicknessAndOrientationBarsTruncateTheirHundredfold) {
  Put(0, 0, 3, 0.35);
  Put(0, 6, 4, 0.03);
  ManualSimulationCore& sim = Open();
  sim.ApplyAmountChange(0, 0);
  EXPECT_EQ(sim.bar(kClassRow0), 35);
  EXPECT_EQ(sim.bar(kClassRow0 + 1), 3);
  s().CoatThickness[0] = 14.25f;
  sim.ApplyAmountChange(8, 0);
  EXPECT_EQ(sim.bar(kThicknessRow), 1425);
  s().CoatOrientation[0] = 4.25f;
  sim.ApplyAmountChange(9, 0);
  EXPECT_EQ(sim.bar(kOrientationRow), 1425);
}

TEST_F(SimulationCoreTest, StoreRescalesAdditivesAndWritesThePrediction) {
  Put(0, 0, 3, 10.0);
  Put(0, 1, 4, 20.0);
  trial(0).ExtraIds[0] = 1;
  trial(0).ExtraAmounts[0] = 50.0f;
  trial(0).ExtraIds[1] = 2;
  trial(0).ExtraAmounts[1] = 30.0f;
  trial(0).ExtraIds[2] = -1;
  trial(0).ExtraAmounts[2] = 9.0f;
  ManualSimulationCore& sim = Open();
  EXPECT_EQ(sim.Store(), StoreOutcome::kStored);
  EXPECT_TRUE(questions_.empty());  // an empty trial spectrum is overwritten without asking
  EXPECT_FLOAT_EQ(trial(0).ExtraAmounts[0], 43.75f);
  EXPECT_FLOAT_EQ(trial(0).ExtraAmounts[1], 26.25f);
  EXPECT_FLOAT_EQ(trial(0).ExtraAmounts[2], 9.0f);
  EXPECT_DOUBLE_EQ(trial(0).TrialSpectra[0][0], 0.25);
  EXPECT_DOUBLE_EQ(engine::FinalWeight(trial(0)), 0.0);  // percent mode leaves the batch alone

  // A measured trial asks first, and No writes nothing.
  answer_ = false;
  trial(0).TrialSpectra[0][0] = 0.5;
  sim.EnterAmount(0, "15");
  EXPECT_EQ(sim.Store(), StoreOutcome::kDeclined);
  EXPECT_DOUBLE_EQ(trial(0).Formula.Amounts[0], 10.0);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], "This Data will be store VIRTUAL DATA. Is it OK?");
}

TEST_F(SimulationCoreTest, StoreInQuantityModeWritesAdditionsAndBatchWeights) {
  work().CorrectionType = 1;
  Put(0, 0, 3, 5.0);
  Put(1, 0, 3, 10.0);
  engine::FinalWeight(trial(1)) = 200.0;
  engine::WeightBeforeAdding(trial(1)) = 200.0;
  core::CurrentHistoryStep = 1;
  ManualSimulationCore& sim = Open();
  sim.EnterAmount(0, "25");  // 25 added to the base's 10
  ASSERT_EQ(sim.Store(), StoreOutcome::kStored);
  EXPECT_DOUBLE_EQ(engine::GroupedAdditions(trial(1))[0], 25.0);
  // The base's 200 plus the addition and the change of Other (180 now against 190).
  EXPECT_DOUBLE_EQ(engine::FinalWeight(trial(1)), 215.0);
  EXPECT_DOUBLE_EQ(engine::BatchSize(work()), 0.0);  // an append keeps the work's batch
}

TEST_F(SimulationCoreTest, ReturnKeepsOnlyTheStartingBatchInQuantityMode) {
  Put(0, 0, 3, 10.0);
  ManualSimulationCore& sim = Open();
  sim.Leave();
  EXPECT_DOUBLE_EQ(engine::FinalWeight(trial(0)), 0.0) << "percent mode writes nothing";
  sim.SetAmountMode(1);
  sim.EnterAmount(0, "300");
  sim.Leave();
  EXPECT_DOUBLE_EQ(engine::FinalWeight(trial(0)), 1000.0);
  EXPECT_DOUBLE_EQ(trial(0).Formula.Amounts[0], 10.0);
}

TEST_F(SimulationCoreTest, PreviousRestoresTheBaseBatchAndResetTheLoadedFormula) {
  work().CorrectionType = 1;
  for (int t = 0; t < 4; ++t) {
    Put(t, 0, 3, 5.0 + t);
    engine::FinalWeight(trial(t)) = engine::WeightBeforeAdding(trial(t)) = 200.0;
  }
  core::CurrentHistoryStep = 3;
  struct Case {
    int basis;  // 0: every correction adds to the first batch
    double restored;
  } cases[] = {{0, 5.0}, {1, 7.0}};
  for (const Case& c : cases) {
    engine::CorrectionBasis(work()) = c.basis;
    ManualSimulationCore& sim = Open();
    sim.EnterAmount(0, "50");
    ASSERT_NE(sim.Previous(), 0u);
    EXPECT_DOUBLE_EQ(s().SlotPercent[0], c.restored) << c.basis;
    EXPECT_EQ(s().FormulaOrigin, 3);
    // Nothing is added to the base batch: every addition bar at 0.
    for (int row : {0, kClassRow0, kCmaRow, kOtherRow}) EXPECT_EQ(sim.bar(row), 0) << row;
  }
  ManualSimulationCore& sim = Open();
  sim.EnterAmount(0, "50");
  sim.Reset();
  EXPECT_DOUBLE_EQ(s().SlotPercent[0], 8.0);
  EXPECT_EQ(s().FormulaOrigin, 0) << "RESET does not mark the formula as loaded again";
  core::CurrentHistoryStep = 0;
  EXPECT_EQ(Open().Previous(), 0u) << "the first batch has no base";
}

// In quantity mode a grouped coat's CMA bar shows its colorants; a step of the bar moves them
// by that step and the batch with them, the Other staying, in every edition and under Add Only.
TEST_F(SimulationCoreTest, CmaBarStepMovesTheColorantsByThatStep) {
  Put(0, 0, 3, 30.0);
  Put(0, core::kMetallicSlot0, 4, 10.0);
  for (const EditionPolicy* policy : {&kStandardEdition, &kCostEdition}) {
    sim_ = std::make_unique<ManualSimulationCore>(core::SimulationState, *policy);
    sim_->SetPredictor([](core::ManualSimulationState&, int) {});
    sim_->Initialise();
    sim_->SetAmountMode(1);
    ASSERT_DOUBLE_EQ(s().CoatQuantity[0], 1000.0);
    ASSERT_EQ(sim_->bar(kCmaRow), 4000);
    sim_->MoveBar(kCmaRow, 4010);
    EXPECT_NEAR(s().SlotQuantity[0], 300.75, 1e-9);
    EXPECT_NEAR(s().SlotQuantity[core::kMetallicSlot0], 100.25, 1e-9);
    EXPECT_NEAR(s().OtherQuantity[0], 600.0, 1e-9);
    EXPECT_NEAR(s().CoatQuantity[0], 1001.0, 1e-9);
    EXPECT_NEAR(s().SlotPercent[0], 300.75 / 1001.0 * 100.0, 1e-9);
    // After a dump the bar still shows the colorants, so the next step moves them by a step.
    sim_->MoveBar(kDumpRow, 1000);
    const double colorants = s().ClassQuantity[0][0] + s().ClassQuantity[0][1];
    EXPECT_LT(colorants, 401.0);
    ASSERT_EQ(sim_->bar(kCmaRow), BarPosition(colorants, 1000.0));
    sim_->MoveBar(kCmaRow, sim_->bar(kCmaRow) + 10);
    EXPECT_NEAR(s().ClassQuantity[0][0] + s().ClassQuantity[0][1], sim_->bar(kCmaRow) / 10.0, 1e-9);
  }
}

TEST_F(SimulationCoreTest, SortArrangesTheSlotFormulaByLayer) {
  work().CoatType = 108;
  PutSlot(0, 0, 1, 0, 7, 5.0);
  PutSlot(0, 2, 0, 1, 3, 6.0);
  PutSlot(0, 3, 0, 0, 9, 7.0);
  PutSlot(0, 4, 0, 0, 2, 8.0);
  Open();
  const int expected_ids[4][2] = {{0, 2}, {1, 9}, {2, 3}, {9, 7}};
  for (const auto& e : expected_ids) EXPECT_EQ(s().SlotFormulaIds[e[0]], e[1]) << e[0];
  for (int i = 3; i < 9; ++i) EXPECT_EQ(s().SlotFormulaIds[i], -1) << i;
  for (int i = 0; i < 15; ++i) EXPECT_EQ(s().SlotFormulaLayer[i], i < 9 ? 0 : 1) << i;
  EXPECT_DOUBLE_EQ(s().SlotFormulaStartPercent[0], 8.0);
  EXPECT_DOUBLE_EQ(s().LayerPercent[0], 21.0);
  EXPECT_DOUBLE_EQ(s().LayerPercent[1], 5.0);
}

// The graph simulations' control range belongs to the formula it was drawn from: the thickness
// simulation empties it when it arranges a slot formula and on every refresh of its amounts,
// the cost simulation only when it arranges one, the standard simulation never.
TEST_F(SimulationCoreTest, ArrangingOrRebalancingASlotFormulaEmptiesTheControlRangeByEdition) {
  work().CoatType = 108;
  PutSlot(0, 0, 1, 0, 7, 5.0);
  PutSlot(0, 1, 0, 0, 9, 7.0);
  const struct {
    const char* name;
    const EditionPolicy* policy;
    bool sort, amount, mode;
  } cases[] = {{"standard", &kStandardEdition, false, false, false},
               {"thickness", &kThicknessEdition, true, true, true},
               {"cost", &kCostEdition, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim_ = std::make_unique<ManualSimulationCore>(core::SimulationState, *c.policy);
    sim_->SetPredictor([](core::ManualSimulationState&, int) {});
    sim_->Initialise();
    const auto emptied = [](const auto& act) {
      core::ControlRangePoints.Count = 7;
      act();
      return core::ControlRangePoints.Count == 0;
    };
    EXPECT_EQ(emptied([&] { sim_->Sort(); }), c.sort);
    EXPECT_EQ(emptied([&] { sim_->EnterAmount(0, "6"); }), c.amount);
    EXPECT_EQ(emptied([&] { sim_->SetAmountMode(1); }), c.mode);
  }
  core::ControlRangePoints.Count = 0;
}

// Which bars a change re-sets: the changed row keeps where its caller put it, and each
// kind of change re-sets the rows its figures moved. Percent mode, one coat, the slots'
// full scale is the 60 % the formula held at opening.
TEST_F(SimulationCoreTest, AChangeReSetsTheBarsItMadeStaleAndLeavesItsOwn) {
  Put(0, 0, 3, 10.0);
  Put(0, 1, 4, 20.0);
  Put(0, core::kMetallicSlot0, 5, 15.0);
  Put(0, core::kPearlSlot0, 6, 5.0);
  Put(0, core::kFlopSlot0, 7, 10.0);
  const int metallic_row = kClassRow0 + 1;
  struct Case {
    const char* what;
    int code, index;
    void (*change)(core::ManualSimulationState&);
    int kept_row;                            // its re-set position would differ from the one it has
    std::vector<std::pair<int, int>> reset;  // (row, position)
  };
  const Case cases[] = {
      {"absorption slot",
       0,
       1,
       [](core::ManualSimulationState& st) { st.SlotPercent[1] = 30.0; },
       1,
       {{kClassRow0, 4000}, {kCmaRow, 7000}, {kOtherRow, 3000}}},
      {"metallic total",
       4,
       1,
       [](core::ManualSimulationState& st) { st.ClassPercent[0][1] = 30.0; },
       metallic_row,
       {{core::kMetallicSlot0, 5000}}},
      {"CMA total",
       5,
       0,
       [](core::ManualSimulationState& st) { st.CoatCmaPercent[0] = 90.0; },
       kCmaRow,
       {{kOtherRow, 1000}, {0, 2500}}},
      {"Other",
       6,
       0,
       [](core::ManualSimulationState& st) { st.CoatCmaPercent[0] = 90.0; },
       kOtherRow,
       {{kCmaRow, 9000}, {0, 2500}}},
      {"film thickness",
       8,
       0,
       [](core::ManualSimulationState& st) { st.CoatThickness[0] = 12.5f; },
       -1,
       {{kThicknessRow, 1250}}},
      {"orientation",
       9,
       0,
       [](core::ManualSimulationState& st) { st.CoatOrientation[0] = 0.0f; },
       -1,
       {{kOrientationRow, 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim_ = std::make_unique<ManualSimulationCore>(core::SimulationState, kThicknessEdition);
    sim_->SetPredictor([](core::ManualSimulationState&, int) {});
    sim_->Initialise();
    ASSERT_DOUBLE_EQ(s().PercentScale, 60.0);
    const int kept = c.kept_row >= 0 ? sim_->bar(c.kept_row) : 0;
    c.change(s());
    sim_->ApplyAmountChange(c.code, c.index);
    if (c.kept_row >= 0) {
      EXPECT_EQ(sim_->bar(c.kept_row), kept) << "row " << c.kept_row;
    }
    for (const auto& [row, position] : c.reset) EXPECT_EQ(sim_->bar(row), position) << "row " << row;
  }
}

// What an opening sets and what it leaves: the modes of an APPEND opening stay for a work
// of another correction type, no base batch without a previous trial, a missing film
// thickness is 20, and a slot of class 4 counts in no class total.
TEST_F(SimulationCoreTest, OpeningSetsTheWorkingStateAndKeepsTheModesOfOtherCorrectionTypes) {
  work().CorrectionType = 1;
  work().JobFloats5240[0] = 0.0f;
  work().JobFloats5240[1] = 35.0f;
  Put(0, 0, 3, 10.0);
  Put(0, 6, 4, 5.0);
  Open();
  EXPECT_EQ(s().AmountMode, 1);
  EXPECT_EQ(s().AddOnly, 1);
  EXPECT_FLOAT_EQ(s().CoatThickness[0], 20.0f);
  EXPECT_FLOAT_EQ(s().CoatThickness[1], 35.0f);
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    EXPECT_EQ(s().BaseSlotIds[i], -1) << i;
    EXPECT_DOUBLE_EQ(s().BaseSlotQuantity[i], 0.0) << i;
  }
  EXPECT_DOUBLE_EQ(s().BaseCmaPercent, 0.0);
  EXPECT_DOUBLE_EQ(s().BaseCoatQuantity[0], 0.0);

  work().CorrectionType = 2;
  Open();
  EXPECT_EQ(s().AmountMode, 1);
  EXPECT_EQ(s().AddOnly, 1);

  work().CorrectionType = 0;
  work().CoatType = 108;
  PutSlot(0, 0, 0, 4, 7, 10.0);
  PutSlot(0, 1, 0, 0, 9, 30.0);
  Open();
  EXPECT_EQ(s().AmountMode, 0);
  EXPECT_DOUBLE_EQ(s().PercentScale, 30.0);
  EXPECT_DOUBLE_EQ(s().ClassPercent[0][0], 30.0);
}

// Leaving a slot formula's Other box in quantity mode rebalances as its bar does: the CMA bar
// follows the coat's new total, the Other bar stays where it was.
TEST_F(SimulationCoreTest, TypedSlotFormulaOtherMovesTheCmaBar) {
  work().CoatType = 108;
  PutSlot(0, 0, 0, 0, 9, 30.0);
  PutSlot(0, 1, 0, 1, 7, 10.0);
  ManualSimulationCore& sim = Open();
  sim.SetAmountMode(1);
  const int other_bar = sim.bar(kOtherRow);
  ASSERT_EQ(sim.bar(kCmaRow), kBarFullScale);
  s().CoatQuantity[0] = 800.0;  // a batch the bars do not show yet
  sim.EnterAmount(kOtherRow, sim.AmountTexts()[kOtherRow]);
  EXPECT_EQ(sim.bar(kCmaRow), BarPosition(s().CoatQuantity[0], s().QuantityScale));
  EXPECT_EQ(sim.bar(kOtherRow), other_bar);
}

// The row each colorant button picks for, by coat type: grouped slots by their layer's rows.
TEST(SimulationPickRows, RowsMapToTheSlotsOfTheirCoat) {
  struct Case {
    int coat_type, row;
    bool picks, slot_form;
    int slot, category;
  } const cases[] = {
      {0, 4, true, false, 4, 0},    {0, 6, true, false, 6, 1},     {0, 14, true, false, 14, 3},
      {4, 4, true, false, 12, 3},   {4, 5, true, false, 4, 0},     {4, 13, true, false, 13, 3},
      {6, 11, true, false, 13, 3},  {6, 12, true, false, 4, 0},    {6, 14, true, false, 14, 3},
      {108, 7, true, true, 7, 0},   {109, 14, true, true, 14, 0},  {0, 15, false, false, -1, 0},
      {-1, 0, false, false, -1, 0}, {200, 0, false, false, -1, 0},
  };
  for (const Case& c : cases) {
    const auto row = PickRowOf(c.coat_type, c.row);
    ASSERT_EQ(row.has_value(), c.picks) << c.coat_type << " row " << c.row;
    if (!row) continue;
    EXPECT_EQ(row->slot_form, c.slot_form) << c.coat_type << " row " << c.row;
    EXPECT_EQ(row->slot, c.slot) << c.coat_type << " row " << c.row;
    if (!c.slot_form) {
      EXPECT_EQ(row->category, c.category) << c.coat_type << " row " << c.row;
    }
  }
}

TEST_F(SimulationCoreTest, PickedColorantTakesOverTheAmountAndAnUnnamedOneEmptiesTheSlot) {
  std::strcpy(core::ColorantName[0][7], "BLUE");
  core::ColorantName[0][8][0] = 0;
  Put(0, 2, 3, 12.0);
  ManualSimulationCore& sim = Open();
  const double total = s().ClassPercent[0][0];
  const int before = predicted_;
  const auto row = PickRowOf(0, 2);
  ASSERT_TRUE(row);
  EXPECT_NE(sim.PickColorant(*row, 7, 0), 0u);
  EXPECT_EQ(s().SlotIds[2], 7);
  EXPECT_DOUBLE_EQ(s().SlotPercent[2], 12.0);
  EXPECT_EQ(predicted_, before + 1);
  sim.PickColorant(*row, 8, 0);
  EXPECT_EQ(s().SlotIds[2], -1);
  EXPECT_DOUBLE_EQ(s().SlotPercent[2], 0.0);
  EXPECT_DOUBLE_EQ(s().ClassPercent[0][0], total);  // totals wait for the next amount change
  core::ColorantName[0][7][0] = 0;
}

TEST_F(SimulationCoreTest, SlotPickStoresTheCategoryAndAdditiveFlopControlAsClassFour) {
  work().CoatType = 108;
  std::strcpy(core::ColorantName[3][5], "FLOP");
  std::strcpy(core::ColorantName[3][6], "ADDITIVE");
  std::strcpy(core::ColorantName[1][2], "ALU");
  const std::int16_t role = core::FfLayerRole[6];
  core::FfLayerRole[5] = 0;
  core::FfLayerRole[6] = 5;
  ManualSimulationCore& sim = Open();
  const int slot = 3;
  s().SlotFormulaIds[slot] = 9;
  s().SlotFormulaLayer[slot] = 1;
  s().SlotFormulaPercent[slot] = 6.0;
  s().SlotFormulaQuantity[slot] = 60.0;
  const PickRow row{true, slot, 0};
  sim.PickColorant(row, 2, 1);
  EXPECT_EQ(s().SlotFormulaIds[slot], 2);
  EXPECT_EQ(s().SlotFormulaClass[slot], 1);
  EXPECT_EQ(s().SlotFormulaLayer[slot], 1);
  EXPECT_DOUBLE_EQ(s().SlotFormulaQuantity[slot], 60.0);
  sim.PickColorant(row, 5, 3);
  EXPECT_EQ(s().SlotFormulaClass[slot], 3);
  sim.PickColorant(row, 6, 3);
  EXPECT_EQ(s().SlotFormulaClass[slot], 4);
  core::ColorantName[2][40][0] = 0;
  sim.PickColorant(row, 40, 2);  // an empty master record
  EXPECT_EQ(s().SlotFormulaIds[slot], -1);
  EXPECT_DOUBLE_EQ(s().SlotFormulaQuantity[slot], 0.0);
  EXPECT_DOUBLE_EQ(s().SlotFormulaPercent[slot], 6.0);
  core::FfLayerRole[6] = role;
  core::ColorantName[3][5][0] = core::ColorantName[3][6][0] = core::ColorantName[1][2][0] = 0;
}

// A mode switch and Add Only run the amount change of every slot, class, the CMA and the
// Other in turn, each with its refresh: 21 predictions a press.
TEST_F(SimulationCoreTest, ModeSwitchRefreshesEveryAmountAndIgnoresTheModeInForce) {
  Put(0, 0, 3, 10.0);
  ManualSimulationCore& sim = Open();
  const int before = predicted_;
  EXPECT_EQ(sim.SetAmountMode(0), 0u);
  EXPECT_EQ(predicted_, before);
  EXPECT_NE(sim.SetAmountMode(1), 0u);
  EXPECT_EQ(predicted_, before + 21);
  EXPECT_EQ(sim.bar(0), 1000);  // 100 of 1000
}

TEST_F(SimulationCoreTest, AddOnlyTwiceReturnsToItsDisplayAfter42Refreshes) {
  work().CorrectionType = 1;
  Put(0, 0, 3, 5.0);
  Put(1, 0, 3, 10.0);
  engine::FinalWeight(trial(1)) = engine::WeightBeforeAdding(trial(1)) = 200.0;
  core::CurrentHistoryStep = 1;
  ManualSimulationCore& sim = Open();  // an append trial opens in quantity mode with Add Only
  ASSERT_EQ(s().AmountMode, 1);
  ASSERT_EQ(s().AddOnly, 1);
  const int added = sim.bar(0);
  ASSERT_EQ(added, 500);  // 10 added to the base's 10, of 200
  const int before = predicted_;
  sim.ToggleAddOnly();
  EXPECT_EQ(s().AddOnly, 0);
  EXPECT_EQ(predicted_, before + 21);
  EXPECT_EQ(sim.bar(0), 1000);  // the whole 20, no longer the addition
  sim.ToggleAddOnly();
  EXPECT_EQ(s().AddOnly, 1);
  EXPECT_EQ(predicted_, before + 42);
  EXPECT_EQ(sim.bar(0), added);
}

// The search is fitted to the work's measured trials: a press collects them first and
// switches the reference correction on only when there is one.
TEST_F(SimulationCoreTest, MinimumDeCollectsTheMeasuredTrialsAsReferences) {
  for (const bool measured : {false, true}) {
    work().CorrectionType = 1;
    Put(0, 0, 3, 5.0);
    Put(1, 0, 3, 6.0);
    trial(0).TrialKind = measured ? 2 : 0;
    trial(0).TrialSpectra[0][0] = 0.4;
    core::CurrentHistoryStep = 1;
    core::ReferenceCorrectionSwitch.store(measured ? 0 : 1);
    Open().MinimumDe();
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), measured ? 1 : 0) << measured;
  }
  core::ReferenceCorrectionSwitch.store(0);
}

TEST_F(SimulationCoreTest, MinimumDeLoadsTheKeptCorrection) {
  work().CorrectionType = 1;
  Put(0, 0, 3, 5.0);
  Put(1, 0, 3, 6.0);
  Put(1, 1, 4, 2.0);
  engine::FinalWeight(trial(1)) = 1000.0;
  engine::WeightBeforeAdding(trial(1)) = 1200.0;
  core::CurrentHistoryStep = 1;
  ManualSimulationCore& sim = Open();
  int runs = 0;
  sim.SetOptimiser(
      [&](const std::int32_t* ids[4], double* percent[4], const int counts[4], double& total, double& second) {
        ++runs;
        EXPECT_EQ(ids[0][1], 4);
        EXPECT_EQ(counts[0], 2);
        EXPECT_DOUBLE_EQ(percent[0][1], 0.0);  // trial 0 held no colorant there
        percent[0][0] = 5.0;
        percent[0][1] = 2.0;
        total = 1050.0;
        second = 12.5;
        return 0;
      });
  ASSERT_EQ(sim.MinimumDe(), MinimumDeOutcome::kLoaded);
  EXPECT_DOUBLE_EQ(s().MinimumDeAuxResult, 12.5);  // kept, though no window shows it
  EXPECT_DOUBLE_EQ(s().SlotQuantity[0], 60.0);     // 52.5 raised to the base's 60
  EXPECT_DOUBLE_EQ(s().SlotQuantity[1], 21.0);
  EXPECT_DOUBLE_EQ(s().OtherQuantity[0], 1050.0 * 0.93);
  EXPECT_DOUBLE_EQ(s().CoatQuantity[0], 60.0 + 21.0 + 1050.0 * 0.93);  // the raise adds to the batch
  EXPECT_EQ(s().FormulaOrigin, 2);
  sim.EnterAmount(0, "99");
  sim.Reset();
  ASSERT_EQ(sim.MinimumDe(), MinimumDeOutcome::kLoaded);
  EXPECT_EQ(runs, 1);
  EXPECT_DOUBLE_EQ(s().SlotPercent[0], 5.0);
}

// --- Faults of the layered builds, one fixture each.

class LayeredSimulationTest : public SimulationCoreTest {
 protected:
  // Lower coat 400, upper coat 600 of batch; lower slots 0 and 12, upper slots 4 and 6.
  void ThreeCoat(int coat_type, int correction_type) {
    work().CoatType = coat_type;
    work().CorrectionType = correction_type;
    const bool candy = coat_type == 6 || coat_type == 7;
    Put(0, 0, 1, 10.0);
    Put(0, candy ? 6 : 12, 2, 5.0);
    Put(0, 4, 3, 20.0);
    Put(0, candy ? 14 : 6, 4, 10.0);
    engine::BaseFinalWeight(trial(0)) = 400.0;
    engine::FinalWeight(trial(0)) = 600.0;
  }
  // An APPEND slot formula: a lower colorant in slot 0, an upper one in slot 1; batches 400 and 600.
  void TwoLayerSlotAppend() {
    work().CoatType = 108;
    work().CorrectionType = 1;
    PutSlot(0, 0, 0, 0, 1, 10.0);
    PutSlot(0, 1, 1, 0, 2, 20.0);
    engine::BaseFinalWeight(trial(0)) = 400.0;
    engine::FinalWeight(trial(0)) = 600.0;
  }
};

// The thickness simulation takes a typed Dump as the quantity poured away, at most 100.
TEST_F(SimulationCoreTest, ATypedDumpIsHeldBetweenZeroAndHundred) {
  work().CorrectionType = 1;
  Put(0, 0, 3, 10.0);
  engine::FinalWeight(trial(0)) = engine::WeightBeforeAdding(trial(0)) = 1000.0;
  sim_ = std::make_unique<ManualSimulationCore>(core::SimulationState, kThicknessEdition);
  sim_->SetPredictor([](core::ManualSimulationState&, int) {});
  sim_->Initialise();
  ASSERT_EQ(s().AmountMode, 1);
  s().AddOnly = 0;
  sim_->EnterAmount(kDumpRow, "150");
  EXPECT_DOUBLE_EQ(s().DumpQuantity[0], 100.0);
  sim_->EnterAmount(kDumpRow, "-5");
  EXPECT_DOUBLE_EQ(s().DumpQuantity[0], 0.0);
}

// The cost dialog's class rows of a three-coat or candy work address no one coat: they open on
// the lower coat's quantities, and in percent mode with no sum (CMA 0, Other 100 %).
TEST_F(LayeredSimulationTest, TheCostDialogOpensALayeredFormulasClassRowsOnTheLowerCoat) {
  for (int coat_type : {4, 6}) {
    for (int mode : {0, 1}) {
      SCOPED_TRACE(coat_type * 10 + mode);
      ThreeCoat(coat_type, mode);
      sim_ = std::make_unique<ManualSimulationCore>(core::SimulationState, kCostEdition);
      sim_->SetPredictor([](core::ManualSimulationState&, int) {});
      sim_->Initialise();
      ASSERT_EQ(s().AmountMode, mode);
      if (mode == 0) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(sim_->bar(kClassRow0 + k), 0) << k;
        EXPECT_EQ(sim_->bar(kCmaRow), 0);
        EXPECT_EQ(sim_->bar(kOtherRow), kBarFullScale);
      } else {
        ASSERT_GT(s().ClassQuantity[0][0], 0.0);
        const double opened = s().ClassQuantity[0][0] - (s().AddOnly ? s().BaseClassQuantity[0][0] : 0.0);
        EXPECT_EQ(sim_->bar(kClassRow0), static_cast<int>(opened / s().QuantityScale * kBarFullScale));
      }
    }
  }
}

TEST_F(LayeredSimulationTest, EachCoatIsQuantifiedAndConvertedWithItsOwnBatch) {
  for (int coat_type : {4, 6}) {
    SCOPED_TRACE(coat_type);
    ThreeCoat(coat_type, 1);
    ManualSimulationCore& sim = Open();
    EXPECT_DOUBLE_EQ(s().CoatQuantity[0], 400.0);
    EXPECT_DOUBLE_EQ(s().CoatQuantity[1], 600.0);
    EXPECT_DOUBLE_EQ(s().SlotQuantity[4], 120.0);
    sim.EnterAmount(0, "80");  // lower slot 0: 80 of 400 + 40
    EXPECT_NEAR(s().SlotPercent[0], 80.0 / 440.0 * 100.0, 1e-9);
    EXPECT_NEAR(s().SlotPercent[4], 20.0, 1e-9);
    EXPECT_NEAR(s().CoatCmaPercent[1], 30.0, 1e-9);
  }
}

TEST_F(LayeredSimulationTest, PercentEditsSurviveTheSwitchToQuantities) {
  ThreeCoat(4, 0);
  ManualSimulationCore& sim = Open();
  sim.EnterAmount(0, "25");
  sim.EnterAmount(5, "30");  // row 5 shows upper slot 4
  sim.SetAmountMode(1);
  EXPECT_NEAR(s().SlotPercent[0], 25.0, 1e-9);
  EXPECT_NEAR(s().SlotPercent[4], 30.0, 1e-9);
  EXPECT_NEAR(s().SlotQuantity[0], 100.0, 1e-9);
}

TEST_F(LayeredSimulationTest, DumpScalesTheLowerCoatOnly) {
  ThreeCoat(4, 1);
  ManualSimulationCore& sim = Open();
  sim.MoveBar(kDumpRow, 1000);  // 40 of the lower coat's 400 out
  EXPECT_NEAR(s().SlotQuantity[0], 36.0, 1e-9);
  EXPECT_NEAR(s().SlotQuantity[12], 18.0, 1e-9);
  EXPECT_NEAR(s().SlotQuantity[4], 120.0, 1e-9);
  EXPECT_NEAR(s().CoatQuantity[0], 360.0, 1e-9);
  EXPECT_NEAR(s().CoatQuantity[1], 600.0, 1e-9);
}

// A slot bar holds its own coat to 100 %; the other coat keeps what was typed into it.
TEST_F(LayeredSimulationTest, SlotBarNormalisesOnlyItsOwnCoat) {
  ThreeCoat(4, 0);  // percent mode; the lower coat's 15 % is the bars' full scale
  ManualSimulationCore& sim = Open();
  sim.EnterAmount(7, "90");     // row 7 shows upper slot 6: the upper coat at 110 %
  sim.MoveBar(4, kSlotBarEnd);  // row 4 shows lower slot 12: 1.5 x 15 %
  EXPECT_NEAR(s().SlotPercent[12], 22.5, 1e-9);
  EXPECT_NEAR(s().SlotPercent[0], 10.0, 1e-9);
  EXPECT_NEAR(s().SlotPercent[6], 90.0, 1e-9) << "the upper coat is not the bar's";
  sim.MoveBar(5, kBarFullScale);  // upper slot 4 at 15 %: the upper coat at 105 % is scaled
  EXPECT_NEAR(s().SlotPercent[4], 15.0 * 100.0 / 105.0, 1e-9);
  EXPECT_NEAR(s().SlotPercent[6], 90.0 * 100.0 / 105.0, 1e-9);
  EXPECT_NEAR(s().SlotPercent[12], 22.5, 1e-9);
}

TEST_F(LayeredSimulationTest, StoreRefusesImpossibleAmounts) {
  ThreeCoat(4, 0);
  ManualSimulationCore& sim = Open();
  sim.EnterAmount(5, "95");  // upper slot 4: the upper coat at 105 %
  EXPECT_EQ(sim.Store(), StoreOutcome::kRefused);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_DOUBLE_EQ(trial(0).Formula.Amounts[4], 20.0);

  // A colorant below what the base batch holds.
  work().CorrectionType = 1;
  Put(1, 0, 1, 10.0);
  Put(1, 12, 2, 5.0);
  Put(1, 4, 3, 20.0);
  Put(1, 6, 4, 10.0);
  engine::BaseFinalWeight(trial(1)) = engine::BaseWeightBeforeAdding(trial(1)) = 400.0;
  engine::FinalWeight(trial(1)) = engine::WeightBeforeAdding(trial(1)) = 600.0;
  core::CurrentHistoryStep = 1;
  ManualSimulationCore& append = Open();
  s().AddOnly = 0;
  append.EnterAmount(0, "10");  // base 40
  EXPECT_EQ(append.Store(), StoreOutcome::kRefused);
  EXPECT_DOUBLE_EQ(trial(1).Formula.Amounts[0], 10.0);

  // A base colorant dropped from the trial, in either form of the formula.
  ManualSimulationCore& grouped = Open();
  grouped.PickColorant(PickRow{false, 0, 0}, -1, 0);
  ASSERT_EQ(s().SlotIds[0], -1);
  messages_.clear();
  EXPECT_EQ(grouped.Store(), StoreOutcome::kRefused);
  EXPECT_EQ(messages_, (std::vector<std::string>{"A colorant would have to be taken out of the batch."}));
  EXPECT_EQ(trial(1).Formula.Ids[0], 1);

  core::ClearHistoryData(0);
  TwoLayerSlotAppend();
  trial(1).Slots = trial(0).Slots;
  engine::BaseFinalWeight(trial(1)) = engine::BaseWeightBeforeAdding(trial(1)) = 400.0;
  engine::FinalWeight(trial(1)) = engine::WeightBeforeAdding(trial(1)) = 600.0;
  core::CurrentHistoryStep = 1;
  ManualSimulationCore& slots = Open();
  ASSERT_EQ(s().SlotFormulaIds[0], 1);
  ASSERT_GT(s().SlotFormulaBaseQuantity[0], 0.0);
  slots.PickColorant(PickRow{true, 0, 0}, -1, 0);
  messages_.clear();
  EXPECT_EQ(slots.Store(), StoreOutcome::kRefused);
  EXPECT_EQ(messages_, (std::vector<std::string>{"A colorant would have to be taken out of the batch."}));
  EXPECT_EQ(trial(1).Slots.Ids[0], 1);
}

// A slot emptied in the dialog keeps its old percentage, which must not count in its coat:
// the additives fill what the remaining colorants leave, and the coat is not refused as full.
TEST_F(LayeredSimulationTest, AnEmptiedSlotCountsInNoCoatWhenStored) {
  work().CoatType = 108;
  PutSlot(0, 0, 0, 0, 1, 60.0);
  PutSlot(0, 1, 0, 0, 2, 50.0);
  trial(0).ExtraIds[0] = 5;
  trial(0).ExtraAmounts[0] = 10.0f;
  ManualSimulationCore& sim = Open();
  sim.PickColorant(PickRow{true, 1, 0}, -1, 0);
  ASSERT_EQ(s().SlotFormulaIds[1], -1);
  ASSERT_EQ(sim.Store(), StoreOutcome::kStored);
  EXPECT_FLOAT_EQ(trial(0).ExtraAmounts[0], 40.0f);  // 100 - 60
}

// The slot additions are rewritten whole: a slot left empty by the store holds no addition from
// the trial's earlier formula, which the weighing would otherwise still find there.
TEST_F(LayeredSimulationTest, AQuantityStoreLeavesNoStaleAdditionInAnEmptySlot) {
  for (const EditionPolicy* policy : {&kStandardEdition, &kCostEdition}) {
    SCOPED_TRACE(policy == &kCostEdition ? "cost" : "standard");
    core::ClearHistoryData(0);
    TwoLayerSlotAppend();
    double* additions = engine::SlotAdditions(trial(0));
    for (int i = 0; i < core::kSlotCount; ++i) additions[i] = 7.0;
    sim_ = std::make_unique<ManualSimulationCore>(core::SimulationState, *policy);
    sim_->SetPredictor([](core::ManualSimulationState&, int) {});
    sim_->Initialise();
    ASSERT_EQ(s().AmountMode, 1);
    ASSERT_EQ(sim_->Store(), StoreOutcome::kStored);
    for (int i = 0; i < core::kSlotCount; ++i) {
      SCOPED_TRACE(i);
      if (trial(0).Slots.Ids[i] == -1)
        EXPECT_DOUBLE_EQ(additions[i], 0.0);
      else
        EXPECT_NE(additions[i], 7.0);
    }
  }
}

TEST_F(LayeredSimulationTest, SlotFormulaQuantitiesReachThePercentagesOfTheirOwnLayer) {
  TwoLayerSlotAppend();
  ManualSimulationCore& sim = Open();
  // Sorted: the lower colorant first, the upper one after the lower part's free slots.
  ASSERT_EQ(s().SlotFormulaIds[0], 1);
  const int upper = 8;
  ASSERT_EQ(s().SlotFormulaIds[upper], 2);
  EXPECT_DOUBLE_EQ(s().SlotFormulaQuantity[upper], 120.0);
  sim.EnterAmount(0, "80");  // against the lower layer's Other of 360, not the upper batch
  EXPECT_NEAR(s().SlotFormulaPercent[0], 80.0 / (80.0 + 360.0) * 100.0, 1e-9);
  EXPECT_NEAR(s().SlotFormulaPercent[upper], 20.0, 1e-9);
}

// A slot formula's CMA change moves the Other bar, and an Other change the CMA bar.
TEST_F(LayeredSimulationTest, SlotFormulaCoatTotalsMoveTheirPartnerBar) {
  work().CoatType = 108;
  PutSlot(0, 0, 0, 0, 3, 10.0);
  PutSlot(0, 1, 0, 4, 4, 5.0);  // counts to the coat's total, to no class
  PutSlot(0, 8, 1, 0, 5, 20.0);
  ManualSimulationCore& sim = Open();
  EXPECT_DOUBLE_EQ(s().LayerPercent[0], 15.0);
  EXPECT_DOUBLE_EQ(s().ClassPercent[0][0], 10.0);
  sim.EnterAmount(kCmaRow, "42");
  EXPECT_EQ(sim.bar(kCmaRow), 4200);
  EXPECT_EQ(sim.bar(kOtherRow), 5800);
  sim.MoveBar(kOtherRow, 7000);
  EXPECT_NEAR(s().LayerPercent[0], 30.0, 1e-9);
  EXPECT_EQ(sim.bar(kCmaRow), 3000);
  EXPECT_EQ(sim.bar(kOtherRow), 7000);
}

TEST_F(LayeredSimulationTest, OneLayerSlotFormulaKeepsItsEditsOnATotalChange) {
  work().CoatType = 108;
  PutSlot(0, 0, 0, 0, 1, 10.0);
  PutSlot(0, 1, 0, 0, 2, 20.0);
  ManualSimulationCore& sim = Open();
  sim.EnterAmount(0, "15");
  sim.MoveBar(kCmaRow, 5000);
  EXPECT_NEAR(s().SlotFormulaPercent[0] / s().SlotFormulaPercent[1], 0.75, 1e-9);
  EXPECT_NEAR(s().SlotFormulaPercent[0] + s().SlotFormulaPercent[1], 50.0, 1e-9);
}

TEST_F(LayeredSimulationTest, MinimumDeNeedsAGroupedTypeAPreviousTrialAndAWrittenTotal) {
  struct Case {
    int coat_type, trial;
    bool enabled;
  } cases[] = {{4, 1, true}, {4, 0, false}, {108, 1, false}, {6, 2, true}};
  for (const Case& c : cases) {
    ThreeCoat(c.coat_type, 1);
    core::CurrentHistoryStep = c.trial;
    EXPECT_EQ(Open().open_state().minimum_de_enabled, c.enabled) << c.coat_type << " " << c.trial;
  }
  // An optimiser that says 0 but leaves the total unwritten has failed; the total of an
  // earlier opening is not reused.
  core::SimulationState.MinimumDeBatchTotal = 777.0;
  ThreeCoat(4, 1);
  core::CurrentHistoryStep = 1;
  ManualSimulationCore& sim = Open();
  EXPECT_DOUBLE_EQ(s().MinimumDeBatchTotal, 0.0);
  sim.SetOptimiser([](const std::int32_t**, double**, const int*, double&, double&) { return 0; });
  EXPECT_EQ(sim.MinimumDe(), MinimumDeOutcome::kWeightsWrong);
  EXPECT_EQ(messages_.back(), "Weight Setting is Wrong!");
  EXPECT_EQ(s().MinimumDeComputed, 0);
}

}  // namespace
}  // namespace gui::simulation

namespace gui::simulation {
namespace {

// The prediction through the optics engine on a small synthetic colorant set.
class SimulationPredictionTest : public SimulationCoreTest {
 protected:
  static void SetUpTestSuite() {
    std::memcpy(saved_names_, core::ColorantName, sizeof saved_names_);
    engine::synthetic::SetFiveAngleInstrument();
    engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(2));
    engine::CalculateBaseData();
  }
  static void TearDownTestSuite() {
    engine::testing::ClearPrimaryAndConstants();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    std::memcpy(core::ColorantName, saved_names_, sizeof saved_names_);
  }
  static inline char saved_names_[core::kColorantCategories][core::kColorantSlots][64];
  void SetUp() override {
    SimulationCoreTest::SetUp();
    core::MeasureConditions.GeometryCount = 5;
  }
  static core::AngleSpectra Predict(const core::GroupedFormula& f, int coat_type, const core::AngleSpectra& under,
                                    int variant = -1) {
    core::AngleSpectra out{};
    if (variant < 0)
      engine::SimulateReflectanceByCoatType(engine::GroupsOf(f), out, under, coat_type);
    else
      engine::SimulateThreeCoatReflectance(engine::GroupsOf(f), out, under, variant);
    return out;
  }
};

TEST_F(SimulationPredictionTest, ThicknessScalesEachCoatAndTheThreeCoatShowsItsTopOverWhiteAndBlack) {
  Put(0, 0, 0, 3.0);
  Put(0, 6, 0, 2.0);
  work().JobFloats5240[0] = 20.0f;
  ManualSimulationCore sim;
  sim.Initialise();
  sim.EnterAmount(kThicknessRow, "40");
  core::GroupedFormula doubled = trial(0).Formula;
  doubled.Amounts[0] = 6.0;
  doubled.Amounts[6] = 4.0;
  EXPECT_EQ(s().PredictedOnMeasured, Predict(doubled, 0, s().MeasuredSubstrate));
  EXPECT_NE(s().PredictedOnMeasured, core::AngleSpectra{});

  work().CoatType = 4;
  Put(0, 4, 1, 4.0);  // upper absorption
  ManualSimulationCore three;
  three.Initialise();
  core::GroupedFormula upper = trial(0).Formula, lower = trial(0).Formula;
  for (int i = 0; i < 15; ++i) (core::GroupedSlotLayer(4, i) == 1 ? lower : upper).Amounts[i] = 0.0;
  EXPECT_EQ(s().PredictedOnMeasured, Predict(trial(0).Formula, 4, s().MeasuredSubstrate, 0));
  EXPECT_EQ(s().PredictedOnWhite, Predict(upper, 4, s().SubstrateA, 1));
  EXPECT_EQ(s().PredictedLayerSpectra, Predict(lower, 4, s().MeasuredSubstrate, 2));
}

// A solid over a substrate pair is predicted with the model the opener recomputes the stored
// formula with after OK, so the simulation shows what OK will store.
TEST_F(SimulationPredictionTest, SolidOverASubstratePairTakesTheOpenersModel) {
  work().CoatType = 3;
  Put(0, 0, 0, 3.0);
  Put(0, 6, 0, 2.0);
  ManualSimulationCore sim;
  sim.Initialise();
  const core::AngleSpectra solid = Predict(trial(0).Formula, 3, s().MeasuredSubstrate);
  ASSERT_EQ(s().PredictedOnMeasured, solid);
  work().DualCondition = 1;
  PredictSimulation(s(), 3);
  core::AngleSpectra opener{};
  engine::SimulateFormulaReflectance(engine::GroupsOf(trial(0).Formula), opener, s().MeasuredSubstrate);
  EXPECT_EQ(s().PredictedOnMeasured, opener);
  EXPECT_NE(s().PredictedOnMeasured, solid);
  work().DualCondition = 0;
}

}  // namespace
}  // namespace gui::simulation
