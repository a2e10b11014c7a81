#include "gui/simulation/thickness/thickness_edition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/recipe/job_fields.h"
#include "gui/graphs/simulation_painters.h"
#include "gui/graphs/thickness_painters.h"
#include "gui/simulation/companions.h"
#include "gui/simulation/core/manual_simulation_core.h"
#include "gui/simulation/thickness/cost_edition.h"
#include "gui/simulation/thickness/tests/fork_fixture.h"
#include "gui/simulation/thickness/tests/substrate_library.h"

namespace gui::simulation::thickness {
namespace {

void Put(int t, int slot, int id, double percent) {
  core::HistoryTable[t].Formula.Ids[slot] = id;
  core::HistoryTable[t].Formula.Amounts[slot] = percent;
}

class ForkTest : public testing::ForkFixture {
 protected:
  // A core of the edition whose prediction only marks that it ran.
  ManualSimulationCore& Open(const EditionPolicy& policy) {
    sim_ = std::make_unique<ManualSimulationCore>(core::SimulationState, policy);
    sim_->SetPredictor([](core::ManualSimulationState& st, int) { st.PredictedOnMeasured[0][0] = 0.25; });
    sim_->SetPrompts(
        [this](const char* q) {
          questions_.push_back(q);
          return true;
        },
        [](const char*) {});
    sim_->Initialise();
    return *sim_;
  }

  std::unique_ptr<ManualSimulationCore> sim_;
  std::vector<std::string> questions_;
};

// Each coat's additives fill what its own colorants leave: the thickness edition asks before
// replacing a measured trial, the cost edition stores a candidate without asking.
TEST_F(ForkTest, StoreScalesEachCoatsAdditivesToItsOwnColorantTotal) {
  work().CoatType = 4;
  Put(0, 0, 1, 30.0);  // lower absorption
  Put(0, 6, 2, 12.0);  // upper metallic
  trial(0).TrialSpectra[0][0] = 0.4;
  const int ids[3] = {0, 1, 6};
  const float amounts[3] = {20.0f, 60.0f, 30.0f};
  for (int k = 0; k < 3; ++k) {
    trial(0).ExtraIds[ids[k]] = static_cast<std::int16_t>(k);
    trial(0).ExtraAmounts[ids[k]] = amounts[k];
  }
  ManualSimulationCore& mrt = Open(kThicknessEdition);
  ASSERT_EQ(mrt.Store(), StoreOutcome::kStored);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_FLOAT_EQ(trial(0).ExtraAmounts[0] + trial(0).ExtraAmounts[1], 70.0f);
  EXPECT_FLOAT_EQ(trial(0).ExtraAmounts[0], 17.5f);
  EXPECT_FLOAT_EQ(trial(0).ExtraAmounts[6], 88.0f);

  // A two-coat candidate: pigment 40, additives 10 and 30 become 15 and 45; no question.
  questions_.clear();
  work().CoatType = 1;
  core::CurrentHistoryStep = -1;
  core::OutputRecord& o = core::OutputTable[0];
  o.Formula.Ids[0] = 3;
  o.Formula.Amounts[0] = 40.0;
  o.ExtraIds[0] = 1, o.ExtraAmounts[0] = 10.0f;
  o.ExtraIds[3] = 2, o.ExtraAmounts[3] = 30.0f;
  o.TextureValues[0] = 7.0f;
  o.ImageValues[0] = 3.0f;
  ManualSimulationCore& rdm = Open(kCostEdition);
  s().PredictedGloss[0] = 9.0f;
  s().PredictedTexture[0].fill(5.0f);
  ASSERT_EQ(rdm.Store(), StoreOutcome::kStored);
  EXPECT_TRUE(questions_.empty());
  EXPECT_FLOAT_EQ(o.ExtraAmounts[0], 15.0f);
  EXPECT_FLOAT_EQ(o.ExtraAmounts[3], 45.0f);
  EXPECT_DOUBLE_EQ(o.PredictedSpectra[0][0], 0.25);
  // Instrument 0 predicts no texture in this edition and the flop value is the stored one.
  EXPECT_FLOAT_EQ(o.TextureValues[0], 7.0f);
  EXPECT_FLOAT_EQ(o.ImageValues[0], 3.0f);
}

// The cost edition has no shown coat: rows 21 and 22 are the upper coat's CMA total and Other,
// and moving them leaves the lower coat's rows as they were.
TEST_F(ForkTest, CostEditionCarriesTheUpperCoatInRows21And22) {
  work().CoatType = 4;
  Put(0, 0, 1, 30.0);
  Put(0, 6, 2, 12.0);
  ManualSimulationCore& rdm = Open(kCostEdition);
  std::array<std::string, kAmountRows> texts = rdm.AmountTexts();
  EXPECT_EQ(texts[kCmaRow], " 30.000");
  EXPECT_EQ(texts[kOtherRow], " 70.000");
  EXPECT_EQ(texts[kDumpRow], " 12.000");
  EXPECT_EQ(texts[kThicknessRow], " 88.000");
  EXPECT_EQ(rdm.bar(kDumpRow), 1200);
  const int lower_cma = rdm.bar(kCmaRow);
  rdm.EnterAmount(kDumpRow, "24");
  EXPECT_NEAR(s().SlotPercent[6], 24.0, 1e-9);
  EXPECT_NEAR(s().SlotPercent[0], 30.0, 1e-9);
  EXPECT_EQ(s().ShownCoat, 0);
  EXPECT_EQ(rdm.bar(kDumpRow), 2400);
  EXPECT_EQ(rdm.bar(kCmaRow), lower_cma);
  EXPECT_EQ(rdm.AmountTexts()[kThicknessRow], " 76.000");

  // A candy formula's upper coat is A4, A5 and F2: its CMA row doubles them and leaves the
  // lower coat, in percent and in quantity mode.
  for (int mode : {0, 1}) {
    work().CoatType = 6;
    Put(0, 0, 1, 30.0);
    Put(0, 6, 2, 0.0);
    Put(0, 4, 3, 6.0);
    Put(0, 14, 4, 6.0);
    ManualSimulationCore& candy = Open(kCostEdition);
    candy.SetAmountMode(mode);
    const double a4 = s().SlotQuantity[4], f2 = s().SlotQuantity[14], a0 = s().SlotQuantity[0];
    if (mode == 0) {
      candy.EnterAmount(kDumpRow, "24");
      EXPECT_NEAR(s().SlotPercent[4], 12.0, 1e-6);
      EXPECT_NEAR(s().SlotPercent[14], 12.0, 1e-6);
    } else {
      ASSERT_GT(a4, 0.0);
      candy.MoveBar(kDumpRow, BarPosition(2.0 * (a4 + f2), s().QuantityScale));
      EXPECT_NEAR(s().SlotQuantity[4], 2.0 * a4, 1e-3 * a4);
      EXPECT_NEAR(s().SlotQuantity[14], 2.0 * f2, 1e-3 * f2);
      EXPECT_NEAR(s().SlotQuantity[0], a0, 1e-9);
    }
    EXPECT_NEAR(s().SlotPercent[0], 30.0, 1e-6) << mode;
  }

  // The thickness edition keeps the Dump and thickness rows, and its texts stay percent in
  // quantity mode.
  ManualSimulationCore& mrt = Open(kThicknessEdition);
  mrt.SetAmountMode(1);
  texts = mrt.AmountTexts();
  EXPECT_EQ(texts[0], " 30.000");
  EXPECT_EQ(texts[kThicknessRow], " 20.000");
}

// Under Add Only the cost edition's CMA rows of a grouped formula show each coat's whole
// addition, the Other's included; a slot formula's and the standard edition's show the
// colorants' addition alone.
TEST_F(ForkTest, AddOnlyCmaRowsOfTheCostEdition) {
  const struct {
    const char* name;
    const EditionPolicy* policy;
    int coat_type;
    double lower, upper;  // the CMA rows, row 21 and (layered) row 22
  } cases[] = {{"two-coat", &kCostEdition, 0, 60.0, 0.0},
               {"three-coat", &kCostEdition, 4, 60.0, 45.0},
               {"candy", &kCostEdition, 6, 60.0, 45.0},
               {"multi-layer", &kCostEdition, 108, 10.0, 15.0},
               {"standard", &kStandardEdition, 0, 10.0, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    work().CoatType = c.coat_type;
    ManualSimulationCore& sim = Open(*c.policy);
    s().AmountMode = 1, s().AddOnly = 1;
    for (int coat = 0; coat < 2; ++coat) {
      for (int k = 0; k < 4; ++k) s().ClassQuantity[coat][k] = s().BaseClassQuantity[coat][k] = 0.0;
      // Absorption is held in both coats of every layered build.
      s().ClassQuantity[coat][0] = 110.0 + 5 * coat, s().BaseClassQuantity[coat][0] = 100.0;
      s().CoatQuantity[coat] = 560.0 + 5 * coat, s().BaseCoatQuantity[coat] = 500.0 + 20 * coat;
      s().OtherQuantity[coat] = 450.0, s().BaseOtherQuantity[coat] = 400.0;
    }
    const std::array<std::string, kAmountRows> texts = sim.AmountTexts();
    EXPECT_DOUBLE_EQ(std::stod(texts[kCmaRow]), c.lower);
    EXPECT_DOUBLE_EQ(std::stod(texts[kOtherRow]), 50.0);
    if (c.upper != 0.0) {
      EXPECT_DOUBLE_EQ(std::stod(texts[kDumpRow]), c.upper);
    }
  }
}

// The cost edition takes the databases' codes 200-205 as slot formulas: they load, edit and
// pick like 108; the standard edition leaves them alone.
TEST_F(ForkTest, CostEditionEditsTheDatabasesSlotCodes) {
  core::SlotFormula& f = trial(0).Slots;
  f.Ids[0] = 12, f.Layers[0] = 0, f.Classes[0] = 0, f.Amounts[0] = 20.0;
  f.Ids[1] = 5, f.Layers[1] = 0, f.Classes[1] = 0, f.Amounts[1] = 5.0;
  f.Ids[2] = 2, f.Layers[2] = 1, f.Classes[2] = 1, f.Amounts[2] = 10.0;
  for (int code : {200, 203, 205}) {
    work().CoatType = code;
    ManualSimulationCore& rdm = Open(kCostEdition);
    // The arrangement keeps the order of entry within a class: 12 before 5.
    EXPECT_EQ(s().SlotFormulaIds[0], 12) << code;
    EXPECT_EQ(s().SlotFormulaIds[1], 5) << code;
    EXPECT_NE(std::find(std::begin(s().SlotFormulaIds), std::end(s().SlotFormulaIds), 2), std::end(s().SlotFormulaIds))
        << code;
    EXPECT_EQ(rdm.AmountTexts()[0], " 20.000") << code;
    rdm.EnterAmount(0, "25");
    EXPECT_NEAR(s().SlotFormulaPercent[0], 25.0, 1e-9) << code;
    EXPECT_DOUBLE_EQ(s().PredictedOnMeasured[0][0], 0.25) << code;
    const auto pick = PickRowOf(code, 3, kCostEdition.database_slot_codes);
    ASSERT_TRUE(pick.has_value());
    EXPECT_TRUE(pick->slot_form);
    EXPECT_FALSE(PickRowOf(code, 3).has_value());
  }
  work().CoatType = 203;
  std::fill(std::begin(s().SlotFormulaIds), std::end(s().SlotFormulaIds), std::int16_t{-1});
  Open(kStandardEdition);
  EXPECT_EQ(s().SlotFormulaIds[0], -1);
  // The standard edition sorts a 108 formula by colorant id.
  work().CoatType = 108;
  Open(kStandardEdition);
  EXPECT_EQ(s().SlotFormulaIds[0], 5);
}

// A class total fits the slots the coat code gives the class: every lower-layer slot of 108,
// only the lower layer's absorption (and the upper layer's effects) of 109, none of a
// database code.
TEST_F(ForkTest, CostEditionClassTotalFitsTheSlotsOfItsCoatCode) {
  core::SlotFormula& f = trial(0).Slots;
  f.Ids[0] = 12, f.Layers[0] = 0, f.Classes[0] = 0, f.Amounts[0] = 20.0;
  f.Ids[1] = 5, f.Layers[1] = 0, f.Classes[1] = 1, f.Amounts[1] = 5.0;
  auto percent_of = [](int id) {
    for (int i = 0; i < core::kSlotCount; ++i)
      if (s().SlotFormulaIds[i] == id) return s().SlotFormulaPercent[i];
    return -1.0;
  };
  struct Case {
    int code;
    double absorption, metallic;
  };
  for (const Case& c : {Case{108, 30.0, 10.0}, Case{109, 30.0, 5.0}, Case{200, 20.0, 5.0}}) {
    SCOPED_TRACE(c.code);
    work().CoatType = c.code;
    ManualSimulationCore& rdm = Open(kCostEdition);
    rdm.MoveBar(kClassRow0 + 1, 1000);
    rdm.MoveBar(kClassRow0, 3000);
    EXPECT_NEAR(percent_of(12), c.absorption, 1e-9);
    EXPECT_NEAR(percent_of(5), c.metallic, 1e-9);
    // The lower CMA total follows what the slots hold.
    EXPECT_NEAR(s().LayerPercent[0], c.absorption + c.metallic, 1e-9);
  }
}

// Without a shown coat the slot bars of both layers move, each against its own layer's CMA
// total at opening; the class bars stand at 0 unless the formula uses the lower layer alone.
TEST_F(ForkTest, CostEditionSlotBarsByLayer) {
  work().CoatType = 108;
  core::SlotFormula& f = trial(0).Slots;
  f.Ids[0] = 12, f.Layers[0] = 0, f.Classes[0] = 0, f.Amounts[0] = 20.0;
  f.Ids[1] = 2, f.Layers[1] = 1, f.Classes[1] = 1, f.Amounts[1] = 12.0;
  f.Ids[2] = 5, f.Layers[2] = 1, f.Classes[2] = 0, f.Amounts[2] = 28.0;
  ManualSimulationCore& rdm = Open(kCostEdition);
  // The arrangement starts the upper layer at the middle slot.
  const int upper = static_cast<int>(std::find(std::begin(s().SlotFormulaIds), std::end(s().SlotFormulaIds), 2) -
                                     std::begin(s().SlotFormulaIds));
  ASSERT_LT(upper, core::kSlotCount);
  ASSERT_EQ(s().SlotFormulaLayer[upper], 1);
  EXPECT_EQ(rdm.bar(0), 10000);
  EXPECT_EQ(rdm.bar(upper), 3000);  // 12 of 40
  for (int k = 0; k < 4; ++k) EXPECT_EQ(rdm.bar(kClassRow0 + k), 0) << k;

  rdm.MoveBar(upper, 5000);
  EXPECT_NEAR(s().SlotFormulaPercent[upper], 20.0, 1e-9);
  rdm.EnterAmount(0, "10");
  EXPECT_EQ(rdm.bar(0), 5000);
  EXPECT_EQ(rdm.bar(upper), 5000);
  rdm.EnterAmount(upper, "8");
  EXPECT_EQ(rdm.bar(upper), 2000);
  EXPECT_NEAR(s().SlotFormulaPercent[0], 10.0, 1e-9);

  // The lower layer alone: the class bars show its class shares.
  for (int i : {1, 2}) f.Ids[i] = -1;
  ManualSimulationCore& lower = Open(kCostEdition);
  EXPECT_EQ(lower.bar(kClassRow0), 2000);

  // The standard edition keeps its shown layer's slots against the lower layer's total.
  f.Ids[1] = 2;
  ManualSimulationCore& standard = Open(kStandardEdition);
  const auto at = std::find(std::begin(s().SlotFormulaIds), std::end(s().SlotFormulaIds), 2);
  ASSERT_NE(at, std::end(s().SlotFormulaIds));
  EXPECT_EQ(standard.bar(static_cast<int>(at - std::begin(s().SlotFormulaIds))), 6000);
}

// In quantity mode the upper coat's CMA bar of a slot formula stands where its text does: at
// the upper layer's colorant quantity, without its Other.
TEST_F(ForkTest, CostEditionUpperCmaBarOfASlotFormulaFollowsItsText) {
  work().CoatType = 108;
  core::SlotFormula& f = trial(0).Slots;
  f.Ids[0] = 12, f.Layers[0] = 0, f.Classes[0] = 0, f.Amounts[0] = 20.0;
  f.Ids[1] = 2, f.Layers[1] = 1, f.Classes[1] = 1, f.Amounts[1] = 12.0;
  f.Ids[2] = 5, f.Layers[2] = 1, f.Classes[2] = 0, f.Amounts[2] = 28.0;
  ManualSimulationCore& rdm = Open(kCostEdition);
  rdm.SetAmountMode(1);
  const double colorants =
      s().ClassQuantity[1][0] + s().ClassQuantity[1][1] + s().ClassQuantity[1][2] + s().ClassQuantity[1][3];
  ASSERT_GT(colorants, 0.0);
  ASSERT_GT(s().CoatQuantity[1], colorants + 0.01 * s().QuantityScale);  // an Other to leave out
  EXPECT_NEAR(std::stod(rdm.AmountTexts()[kDumpRow]), colorants, 5e-4);
  EXPECT_EQ(rdm.bar(kDumpRow), BarPosition(colorants, s().QuantityScale));
  EXPECT_EQ(rdm.bar(kThicknessRow), BarPosition(s().CoatQuantity[1] - colorants, s().QuantityScale));
}

// A class quantity of a slot formula is shared over the class's slots in their proportions:
// in the cost edition also under Add Only, leaving the percentages to the next conversion;
// the standard edition holds the quantities under Add Only.
TEST_F(ForkTest, CostEditionClassQuantityFitsUnderAddOnly) {
  work().CoatType = 108;
  core::SlotFormula& f = trial(0).Slots;
  f.Ids[0] = 12, f.Layers[0] = 0, f.Classes[0] = 0, f.Amounts[0] = 20.0;
  f.Ids[1] = 5, f.Layers[1] = 0, f.Classes[1] = 0, f.Amounts[1] = 5.0;
  for (const EditionPolicy* policy : {&kCostEdition, &kStandardEdition}) {
    ManualSimulationCore& sim = Open(*policy);
    sim.SetAmountMode(1);
    if (s().AddOnly == 0) sim.ToggleAddOnly();
    ASSERT_EQ(s().AddOnly, 1);
    const double q0 = s().SlotFormulaQuantity[0], q1 = s().SlotFormulaQuantity[1];
    const double p0 = s().SlotFormulaPercent[0];
    ASSERT_GT(q0, 0.0);
    ASSERT_GT(q1, 0.0);
    ASSERT_NE(q0, q1);
    const double before = s().ClassQuantity[0][0];
    sim.MoveBar(kClassRow0, sim.bar(kClassRow0) + 500);
    const double after = s().ClassQuantity[0][0];
    ASSERT_GT(after, before);
    if (policy == &kCostEdition) {
      EXPECT_NEAR(s().SlotFormulaQuantity[0] + s().SlotFormulaQuantity[1], after, 1e-9);
      EXPECT_NEAR(s().SlotFormulaQuantity[0] / s().SlotFormulaQuantity[1], q0 / q1, 1e-9);
      EXPECT_DOUBLE_EQ(s().SlotFormulaPercent[0], p0);
    } else {
      EXPECT_DOUBLE_EQ(s().SlotFormulaQuantity[0], q0);
      EXPECT_DOUBLE_EQ(s().SlotFormulaQuantity[1], q1);
    }
  }
}

// The accuracy check of a slot formula gets the slots as edited, not the trial's stored ones.
TEST_F(ForkTest, AccuracyCheckTakesTheEditedSlotFormula) {
  work().CoatType = 108;
  core::SlotFormula& f = trial(0).Slots;
  f.Ids[0] = 12, f.Layers[0] = 0, f.Classes[0] = 0, f.Amounts[0] = 20.0;
  f.Ids[1] = 2, f.Layers[1] = 1, f.Classes[1] = 1, f.Amounts[1] = 12.0;
  ManualSimulationCore& rdm = Open(kCostEdition);
  const int upper = static_cast<int>(std::find(std::begin(s().SlotFormulaIds), std::end(s().SlotFormulaIds), 2) -
                                     std::begin(s().SlotFormulaIds));
  ASSERT_LT(upper, core::kSlotCount);
  rdm.EnterAmount(upper, "7.5");
  FillAccuracyFromSimulation(s());
  const core::AccuracyInputRecord& in = core::AccuracyInput;
  EXPECT_EQ(in.SlotIds[upper], 2);
  EXPECT_EQ(in.SlotLayers[upper], 1);
  EXPECT_EQ(in.SlotClasses[upper], 1);
  EXPECT_NEAR(in.SlotAmounts[upper], 7.5, 1e-9);
}

// The accuracy check is handed the image statistics of the work and of the trial whole: their
// band tables, their 4 x 8 tables, their colour histograms and the histograms' ranges.
TEST_F(ForkTest, AccuracyCheckTakesTheImageStatisticsWhole) {
  work().CoatType = 0;
  core::ImageStatFields& target = work().ImageStats;
  core::ImageStatFields& measured = trial(0).ImageStats;
  target.BandStats[2][3][6][13] = 1.25f, target.Rows[1][0][7] = 2.5f;
  target.Histogram[0][19][0][5] = 12, target.HistogramRanges[2][2][1] = 80.0f;
  measured.BandStats[0][0][0][0] = 3.5f, measured.Rows[2][3][4] = 4.5f;
  measured.Histogram[2][3][4][5] = 7, measured.HistogramRanges[1][0][0] = -20.0f;
  Open(kCostEdition);
  FillAccuracyFromSimulation(s());
  const core::AccuracyInputRecord& in = core::AccuracyInput;
  EXPECT_EQ(std::memcmp(&in.StandardImageStats, &target, sizeof target), 0);
  EXPECT_EQ(std::memcmp(&in.TrialImageStats, &measured, sizeof measured), 0);
  EXPECT_EQ(in.TrialImageStats.Histogram[2][3][4][5], 7);
}

// The accuracy check is handed the sample-picture paths of the target and of the trial, one
// pair per view of the image variation.
TEST_F(ForkTest, AccuracyCheckTakesTheSamplePicturePaths) {
  work().CoatType = 0;
  Open(kCostEdition);
  const int saved_type = core::MeasureConditions.MeasureType, saved_step = core::CurrentHistoryStep;
  const int saved_work = core::CurrentWork;
  core::CurrentWork = 4;
  core::CurrentHistoryStep = 2;
  struct Case {
    int type;
    std::vector<std::string> suffixes;
  } cases[] = {{4, {".bmp", "_S15.bmp", "_S45.bmp", "_S75.bmp"}}, {7, {".bmp", "_C2.bmp"}}, {1, {"_M.bmp"}}, {0, {}}};
  for (const Case& c : cases) {
    core::MeasureConditions.MeasureType = c.type;
    FillAccuracyFromSimulation(s());
    const core::AccuracyInputRecord& in = core::AccuracyInput;
    for (std::size_t k = 0; k < 4; ++k) {
      SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(k));
      if (k >= c.suffixes.size()) {
        EXPECT_TRUE(in.StandardImagePaths[k].empty());
        EXPECT_TRUE(in.TrialImagePaths[k].empty());
        continue;
      }
      EXPECT_TRUE(in.StandardImagePaths[k].ends_with("IWT004_TARGT" + c.suffixes[k])) << in.StandardImagePaths[k];
      EXPECT_TRUE(in.TrialImagePaths[k].ends_with("IWH004_H002T" + c.suffixes[k])) << in.TrialImagePaths[k];
    }
  }
  core::MeasureConditions.MeasureType = saved_type;
  core::CurrentHistoryStep = saved_step;
  core::CurrentWork = saved_work;
}

// The accuracy check is handed the simulation's substrate, also when it is the calibration one
// (first value 0), never the work's stored substrate in its place.
TEST_F(ForkTest, AccuracyCheckTakesTheSimulationsSubstrate) {
  work().CoatType = 0;
  for (auto& row : work().SubstrateSpectra) row.fill(0.45);
  for (const double shown : {0.3, 0.0}) {
    for (auto& row : s().MeasuredSubstrate) row.fill(shown);
    FillAccuracyFromSimulation(s());
    EXPECT_DOUBLE_EQ(core::AccuracyInput.SubstrateSpectra[0][0], shown);
    EXPECT_DOUBLE_EQ(core::AccuracyInput.SubstrateSpectra[2][5], shown);
  }
}

// The cost simulation has no substrate pairs: a paired work opens over the calibration white
// and black without a word, where the standard edition takes the pair and reports a broken one.
TEST_F(ForkTest, CostEditionIgnoresSubstratePairs) {
  work().CoatType = 0;
  Put(0, 0, 0, 3.0);
  work().SubstrateSpectra[0][0] = 0.5;
  core::WorkTable[1].SubstrateSpectra[0][0] = 0.25;
  for (const EditionPolicy* policy : {&kCostEdition, &kStandardEdition}) {
    for (int dual : {1, 2}) {
      work().DualCondition = static_cast<decltype(work().DualCondition)>(dual);
      std::vector<std::string> messages;
      ManualSimulationCore sim(core::SimulationState, *policy);
      sim.SetPredictor([](core::ManualSimulationState&, int) {});
      sim.SetPrompts([](const char*) { return true; }, [&messages](const char* m) { messages.emplace_back(m); });
      const OpenState open = sim.Initialise();
      if (policy == &kCostEdition) {
        EXPECT_TRUE(messages.empty()) << dual;
        EXPECT_FALSE(open.substrate_wrong) << dual;
        EXPECT_EQ(s().SubstrateA, core::StdSubstrateSpectraW) << dual;
        EXPECT_EQ(s().SubstrateB, core::StdSubstrateSpectraB) << dual;
        EXPECT_DOUBLE_EQ(s().MeasuredSubstrate[0][0], 0.5) << dual;
      } else {
        // Work 0 has no partner before it: pairing 2 is a broken pair.
        EXPECT_EQ(open.substrate_wrong, dual == 2) << dual;
        EXPECT_EQ(messages.size(), dual == 2 ? 1u : 0u) << dual;
        if (dual == 1) {
          EXPECT_DOUBLE_EQ(s().SubstrateB[0][0], 0.25);
        }
      }
    }
  }
  work().DualCondition = 0;
  core::WorkTable[1].SubstrateSpectra[0][0] = 0.0;
}

// MINIMUM DE starts from the trial the cost edition loaded as base: trial 0 of an APPEND work
// corrected from its first batch, where the standard rule takes the trial before.
TEST_F(ForkTest, CostEditionMinimumDeStartsFromTheBaseTrial) {
  work().CoatType = 0;
  work().CorrectionType = 1;
  for (int t = 0; t < 3; ++t) Put(t, 0, 1, 10.0 + t);
  core::CurrentHistoryStep = 2;
  double seen = 0.0;
  for (const EditionPolicy* policy : {&kCostEdition, &kStandardEdition}) {
    ManualSimulationCore& sim = Open(*policy);
    sim.SetOptimiser([&](const std::int32_t* [4], double* percent[4], const int[4], double& total, double&) {
      seen = percent[0][0];
      total = 1000.0;
      return 0;
    });
    ASSERT_EQ(sim.MinimumDe(), MinimumDeOutcome::kLoaded);
    EXPECT_DOUBLE_EQ(seen, policy == &kCostEdition ? 10.0 : 11.0);
  }
}

// MINIMUM DE sets the bars as every refresh does: row 4 of a three-coat formula is flop
// control 0 against the lower coat's total at opening, and the cost edition's row 21 keeps
// the upper coat's CMA total in quantity mode.
TEST_F(ForkTest, MinimumDeBarsFollowTheRowsAndTheirScales) {
  work().CoatType = 4;
  work().CorrectionType = 1;
  for (int t = 0; t < 2; ++t) {
    Put(t, 0, 1, 10.0);
    Put(t, 12, 2, 5.0);
    Put(t, 4, 3, 20.0);
    Put(t, 6, 4, 10.0);
    engine::BaseFinalWeight(trial(t)) = 400.0;
    engine::FinalWeight(trial(t)) = 600.0;
  }
  core::CurrentHistoryStep = 1;
  for (const EditionPolicy* policy : {&kStandardEdition, &kCostEdition}) {
    ManualSimulationCore& sim = Open(*policy);
    sim.SetOptimiser([](const std::int32_t* [4], double* [4], const int[4], double& total, double&) {
      total = 400.0;
      return 0;
    });
    // The APPEND work opens on add-only quantities: percent for the one, plain quantities
    // for the other.
    if (policy == &kStandardEdition) sim.SetAmountMode(0);
    if (policy == &kCostEdition && s().AddOnly == 1) sim.ToggleAddOnly();
    ASSERT_EQ(sim.MinimumDe(), MinimumDeOutcome::kLoaded);
    if (policy == &kStandardEdition) {
      EXPECT_EQ(sim.bar(4), 3333);  // 5 of 15
      EXPECT_EQ(sim.bar(0), 6666);
    } else {
      const int upper = sim.bar(kDumpRow);
      EXPECT_GT(upper, 0);
      sim.ApplyAmountChange(8, 0);  // balances nothing, sets the upper coat's bars again
      EXPECT_EQ(sim.bar(kDumpRow), upper);
    }
  }
}

// The cost edition shows a three-coat formula's lower coat over 100 % and its upper coat over
// twice the lower coat's colorant total; the thickness edition puts every slot over that total.
TEST_F(ForkTest, ThreeCoatPercentBarsByCoat) {
  work().CoatType = 4;
  Put(0, 0, 1, 5.0);   // lower absorption, row 0
  Put(0, 12, 2, 5.0);  // lower flop control, row 4
  Put(0, 4, 3, 5.0);   // upper absorption, row 5
  ManualSimulationCore& rdm = Open(kCostEdition);
  rdm.SetAmountMode(0);
  EXPECT_EQ(rdm.bar(0), 500);
  EXPECT_EQ(rdm.bar(5), 2500);
  rdm.MoveBar(5, 5000);
  EXPECT_NEAR(s().SlotPercent[4], 10.0, 1e-9);
  rdm.MoveBar(4, 2000);
  EXPECT_NEAR(s().SlotPercent[12], 20.0, 1e-9);
  rdm.EnterAmount(0, "8");
  EXPECT_EQ(rdm.bar(0), 800);

  ManualSimulationCore& mrt = Open(kThicknessEdition);
  mrt.SetAmountMode(0);
  EXPECT_EQ(mrt.bar(0), 5000);
  EXPECT_EQ(mrt.bar(5), 5000);

  // PREVIOUS puts the bars back on the same scales, over the previous trial's lower total.
  Put(1, 0, 1, 8.0);
  Put(1, 12, 2, 5.0);
  Put(1, 4, 3, 9.0);
  core::CurrentHistoryStep = 1;
  ManualSimulationCore& again = Open(kCostEdition);
  again.SetAmountMode(0);
  EXPECT_EQ(again.bar(kDumpRow), 900);  // the upper coat's CMA total, trial 1's 9 %
  ASSERT_NE(again.Previous(), 0u);
  EXPECT_NEAR(s().SlotPercent[4], 5.0, 1e-9);
  EXPECT_EQ(again.bar(0), 500);
  EXPECT_EQ(again.bar(5), 2500);
  // The upper coat's rows follow the base batch too.
  EXPECT_EQ(again.bar(kDumpRow), 500);
  EXPECT_EQ(again.bar(kThicknessRow), 9500);
}

// The thickness edition's balancing, one case a row: an empty class split over the slots
// that hold a colorant, the candy's A4 and A5 in the upper coat, an emptied coat rebuilt
// from the stored proportions.
TEST_F(ForkTest, BalancingFollowsTheCoatsOfEachSlot) {
  struct Slot {
    int slot;
    double percent;  // as stored (a colorant in every listed slot)
  };
  struct Case {
    const char* name;
    int coat_type;
    std::vector<Slot> stored;
    std::vector<std::pair<int, const char*>> typed;  // amount row, text
    std::vector<Slot> expected;
  } cases[] = {
      {"empty class split",
       4,
       {{1, 0.0}, {2, 0.0}, {4, 20.0}, {12, 5.0}},
       {{kClassRow0, "30"}},
       {{0, 0.0}, {1, 15.0}, {2, 15.0}, {3, 0.0}, {4, 20.0}}},
      {"candy upper absorption", 6, {{0, 10.0}, {4, 20.0}}, {{kCmaRow, "20"}}, {{0, 20.0}, {4, 20.0}}},
      {"emptied coat rebuilt", 0, {{0, 10.0}, {1, 5.0}}, {{0, "0"}, {1, "0"}, {kCmaRow, "30"}}, {{0, 20.0}, {1, 10.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < core::kGroupedSlots; ++i) Put(0, i, -1, 0.0);
    work().CoatType = c.coat_type;
    for (const Slot& slot : c.stored) Put(0, slot.slot, 1 + slot.slot, slot.percent);
    ManualSimulationCore& sim = Open(kThicknessEdition);
    for (const auto& [row, text] : c.typed) sim.EnterAmount(row, text);
    for (const Slot& slot : c.expected) EXPECT_NEAR(s().SlotPercent[slot.slot], slot.percent, 1e-9) << slot.slot;
  }
}

// A two-coat formula of the thickness simulation has one coat: after "Upper Coat" its thickness
// box still shows that coat's film, while the orientation follows the coat pressed.
TEST_F(ForkTest, AOneCoatFormulaShowsItsOwnThickness) {
  work().CoatType = 1;
  Put(0, 0, 1, 10.0);
  for (const EditionPolicy* policy : {&kThicknessEdition, &kStandardEdition}) {
    ManualSimulationCore& sim = Open(*policy);
    s().CoatThickness[0] = 20.0f, s().CoatThickness[1] = 30.0f;
    s().CoatOrientation[0] = 0.0f, s().CoatOrientation[1] = 2.0f;
    sim.SetShownCoat(1);
    const auto texts = sim.AmountTexts();
    EXPECT_EQ(texts[kThicknessRow], policy == &kThicknessEdition ? " 20.000" : " 30.000");
    EXPECT_EQ(texts[kOrientationRow], "  2.000");
  }
}

// In quantity mode the forks take a typed Other or Dump as the quantity its box shows; the
// standard edition reads a typed Dump as a share of the quantity scale. No edition dumps in
// percent mode or takes out the whole batch.
TEST_F(ForkTest, TypedOtherAndDumpAreQuantities) {
  work().CoatType = 0;
  Put(0, 0, 1, 10.0);
  Put(0, 1, 2, 5.0);
  engine::FinalWeight(trial(0)) = 1000.0;
  for (const EditionPolicy* policy : {&kThicknessEdition, &kCostEdition, &kStandardEdition}) {
    ManualSimulationCore& sim = Open(*policy);
    // In percent mode the Dump bar snaps to 0 and takes nothing out of the batch.
    sim.MoveBar(kDumpRow, 2000);
    EXPECT_EQ(sim.bar(kDumpRow), 0);
    EXPECT_DOUBLE_EQ(s().DumpQuantity[0], 0.0);
    EXPECT_NEAR(s().CoatQuantity[0], 1000.0, 1e-9);
    sim.SetAmountMode(1);
    ASSERT_NEAR(s().SlotQuantity[0], 100.0, 1e-9);
    sim.EnterAmount(kDumpRow, "20");
    if (policy == &kStandardEdition) {
      EXPECT_NEAR(s().DumpQuantity[0], 200.0, 1e-9);
      continue;
    }
    EXPECT_NEAR(s().DumpQuantity[0], 20.0, 1e-9);
    EXPECT_NEAR(s().CoatQuantity[0], 980.0, 1e-9);
    EXPECT_NEAR(s().SlotQuantity[0], 98.0, 1e-9);
    EXPECT_EQ(sim.AmountTexts()[kDumpRow], " 20.000");
    EXPECT_EQ(sim.bar(kDumpRow), 200);
    // The whole batch cannot be dumped: the dump stays as it was.
    sim.MoveBar(kDumpRow, kBarFullScale);
    EXPECT_NEAR(s().DumpQuantity[0], 20.0, 1e-9);
    EXPECT_EQ(sim.bar(kDumpRow), 200);
    // A typed dump is at most 100.
    sim.EnterAmount(kDumpRow, "1000");
    EXPECT_NEAR(s().DumpQuantity[0], 100.0, 1e-9);
    sim.EnterAmount(kDumpRow, "0");
    EXPECT_NEAR(s().CoatQuantity[0], 1000.0, 1e-9);
    EXPECT_NEAR(s().SlotQuantity[0], 100.0, 1e-9);
    sim.EnterAmount(kOtherRow, "600");
    EXPECT_NEAR(s().OtherQuantity[0], 600.0, 1e-9);
    EXPECT_NEAR(s().SlotPercent[0], 100.0 / 750.0 * 100.0, 1e-9);
    sim.EnterAmount(kOtherRow, "-5");
    EXPECT_NEAR(s().OtherQuantity[0], 0.0, 1e-9);
  }
}

// The thickness simulation takes a CMA total typed in quantity mode as the coat's total
// quantity: every quantity follows it and the percentages stay; the standard edition only
// rebalances.
TEST_F(ForkTest, TypedCmaTotalIsTheCoatsQuantity) {
  work().CoatType = 0;
  Put(0, 0, 1, 10.0);
  Put(0, 1, 2, 5.0);
  engine::FinalWeight(trial(0)) = 1000.0;
  for (const EditionPolicy* policy : {&kThicknessEdition, &kStandardEdition}) {
    ManualSimulationCore& sim = Open(*policy);
    sim.SetAmountMode(1);
    sim.EnterAmount(kCmaRow, "500");
    const double total = policy == &kThicknessEdition ? 500.0 : 1000.0;
    EXPECT_NEAR(s().CoatQuantity[0], total, 1e-9);
    EXPECT_NEAR(s().SlotQuantity[0], total / 10.0, 1e-9);
    EXPECT_NEAR(s().ClassQuantity[0][0], total * 0.15, 1e-9);
    EXPECT_NEAR(s().SlotPercent[0], 10.0, 1e-9);
    EXPECT_NEAR(s().SlotPercent[1], 5.0, 1e-9);
    if (policy == &kThicknessEdition) {
      EXPECT_EQ(sim.bar(kCmaRow), 5000);
    }
  }
}

// The view bars keep their last position; a move that lands on it changes nothing.
TEST_F(ForkTest, ViewBarsClampAndCompareWithTheLastPosition) {
  work().CoatType = 0;
  ManualSimulationCore& sim = Open(kThicknessEdition);
  EXPECT_FALSE(sim.MoveViewBar(0, 3, 5 - 5)) << "five geometries: the panel never moves";
  EXPECT_TRUE(sim.MoveViewBar(0, 7, 10 - 5));
  EXPECT_EQ(s().FirstShownGeometry, 5);
  EXPECT_FALSE(sim.MoveViewBar(0, 6, 10 - 5));
  EXPECT_EQ(s().LastVerticalBarPosition[0], 5);
  EXPECT_TRUE(sim.MoveViewBar(1, 2, 2));
  EXPECT_EQ(s().ShownImageAngle, 2);
  // Each opening starts the bars from 0 again.
  sim.Initialise();
  EXPECT_EQ(s().LastVerticalBarPosition[1], 0);
}

// The geometry bar pages by two rows, the image-angle bar by one and ignores its ends;
// the last position passed is the bar's range end.
TEST(ForkViewBars, ScrollCodesStepByTheBarsOwnRows) {
  namespace ui = platform::ui;
  struct Case {
    bool image_bar;
    int code, pos, current, last;
    std::optional<int> target;
  } cases[] = {
      {false, ui::SB_LINEUP, 0, 3, 9, 2},
      {false, ui::SB_LINEDOWN, 0, 3, 9, 4},
      {false, ui::SB_PAGEUP, 0, 3, 9, 1},
      {false, ui::SB_PAGEDOWN, 0, 3, 9, 5},
      {false, ui::SB_THUMBTRACK, 7, 3, 9, 7},
      {false, ui::SB_TOP, 0, 3, 9, 0},
      {false, ui::SB_BOTTOM, 0, 3, 9, 9},
      {false, ui::SB_ENDSCROLL, 0, 3, 9, std::nullopt},
      {true, ui::SB_PAGEUP, 0, 1, 2, 0},
      {true, ui::SB_PAGEDOWN, 0, 1, 2, 2},
      {true, ui::SB_THUMBPOSITION, 2, 0, 2, 2},
      {true, ui::SB_TOP, 0, 1, 2, std::nullopt},
      {true, ui::SB_BOTTOM, 0, 1, 2, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ViewBarTarget(c.image_bar, c.code, c.pos, c.current, c.last), c.target)
        << "image bar " << c.image_bar << ", code " << c.code;
}

TEST_F(ForkTest, OneDecimalEntries) {
  struct Case {
    const char* typed;
    const char* shown;
    double value;
  } cases[] = {{"18.26", "18.3", 18.3}, {"1.26", " 1.3", 1.3},
               {"", " 0.0", 0.0},       {"abc", " 0.0", 0.0},      // the dialog refuses a text that is no number first
               {"-4.04x", " 0.0", 0.0}, {"-4,04", "-4.0", -4.0}};  // a decimal comma reads as a point
  for (const Case& c : cases) {
    const OneDecimal d = ReadOneDecimal(c.typed);
    EXPECT_EQ(d.text, c.shown) << c.typed;
    EXPECT_DOUBLE_EQ(d.value, c.value) << c.typed;
  }
}

TEST_F(ForkTest, NearestLibrarySubstrateByLightness) {
  const float three[3] = {40.0f, 52.0f, 58.0f};
  EXPECT_EQ(NearestLightness(three, 52.0), 1);
  const float tie[2] = {50.0f, 54.0f};
  EXPECT_EQ(NearestLightness(tie, 52.0), 0);
  const float far[1] = {1.0e6f};
  EXPECT_EQ(NearestLightness(far, 52.0), -1);
}

// "Sub." takes the library record nearest in lightness into the simulation only: the work
// keeps its measured substrate until OK.
TEST_F(ForkTest, SubstrateLibraryChoiceStaysInTheSimulation) {
  using testing::FlatReflectance;
  const testing::SubstrateLibrary library({40.0, 52.0, 58.0});
  ASSERT_TRUE(library.ok());
  for (int b = 0; b < 31; ++b) {
    trial(0).TrialSpectra[1][b] = FlatReflectance(50.0);
    trial(0).TrialSpectra[2][b] = FlatReflectance(54.0);
  }
  for (auto& row : work().SubstrateSpectra) row.fill(0.45);
  s().MeasuredSubstrate = work().SubstrateSpectra;

  EXPECT_EQ(ChooseLibrarySubstrate(s()), 1);
  EXPECT_STREQ(s().SubstrateName, "Panel 1");
  EXPECT_NEAR(s().MeasuredSubstrate[2][5], FlatReflectance(52.0), 1e-6);
  EXPECT_DOUBLE_EQ(work().SubstrateSpectra[2][5], 0.45);
}

TEST_F(ForkTest, ClickAreasAndDifferenceViews) {
  EXPECT_EQ(HitArea(1216, 52), 1);
  EXPECT_EQ(HitArea(1216, 53), 0);
  EXPECT_EQ(HitArea(1232, 56), 2);
  EXPECT_EQ(HitArea(1232, 377), 15);
  EXPECT_EQ(HitArea(985, 692), kOkArea);
  EXPECT_EQ(HitArea(604, 689), kViewArea);
  EXPECT_EQ(HitArea(0, 0), 0);
  int view = 0;
  std::vector<int> seen;
  for (int k = 0; k < 4; ++k) seen.push_back(view = NextDifferenceView(view, 0, 41));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  view = 0, seen.clear();
  for (int k = 0; k < 3; ++k) seen.push_back(view = NextDifferenceView(view, 3, 41));
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(NextDifferenceView(7, 0, 42), 0);
  EXPECT_STREQ(CostFormat(4), "%9.2f EUR/Kg");
  EXPECT_STREQ(CostFormat(2), "%9.2f USD/Kg");
  EXPECT_STREQ(CostFormat(11), "%9.2f USD/Kg");
  EXPECT_EQ(FacePath(3), "C:\\Corvane\\TL_RDM\\SIMULATION_ENG.BMP");
  EXPECT_EQ(FacePath(10), "C:\\Corvane\\TL_RDM\\SIMULATION_ALB.BMP");
}

// A slot formula that uses one layer is priced for that layer only.
TEST_F(ForkTest, EmptyLayerCostsNothing) {
  const std::int32_t saved_base = core::BinderClearIndex;
  const float saved_price[2] = {core::ColorantCost[0][2], core::ColorantCost[core::kFlopControl][5]};
  core::BinderClearIndex = 5;
  core::ColorantCost[core::kFlopControl][5] = 4.0f;  // the base material
  core::ColorantCost[0][2] = 20.0f;
  for (auto& id : s().SlotFormulaIds) id = -1;
  s().SlotFormulaIds[0] = 2;
  s().SlotFormulaLayer[0] = 0;
  s().SlotFormulaClass[0] = 0;
  s().SlotFormulaStartPercent[0] = 10.0;
  // 10 % at 20 plus 90 % base at 4; the missing upper layer adds nothing.
  EXPECT_NEAR(SimulationCost(s(), 108), 2.0 + 3.6, 1e-6);
  s().SlotFormulaIds[1] = 2;
  s().SlotFormulaLayer[1] = 1;
  s().SlotFormulaStartPercent[1] = 50.0;
  EXPECT_NEAR(SimulationCost(s(), 108), 5.6 + 10.0 + 2.0, 1e-6);
  core::BinderClearIndex = saved_base;
  core::ColorantCost[0][2] = saved_price[0];
  core::ColorantCost[core::kFlopControl][5] = saved_price[1];
}

// The scales of the cost edition's colour and texture planes.
TEST(CostPanelScaleTest, ColourTwoStepsAboveItsBracketTextureOneAndAtLeastEight) {
  struct Case {
    double largest, colour, texture;
  };
  const Case cases[] = {
      {0.0, 50, 8},    // identical pair
      {0.3, 2, 8},     //
      {1.0, 2, 8},     // an upper edge belongs to its bracket
      {3.0, 4, 8},     //
      {4.5, 8, 8},     //
      {9.0, 12, 10},   //
      {35.0, 50, 50},  //
      {51.0, 50, 50},  // beyond the table
  };
  for (const Case& c : cases) {
    EXPECT_EQ(graphs::CostScale(graphs::CostColourScaleIndex(c.largest)), c.colour) << c.largest;
    EXPECT_EQ(graphs::CostScale(graphs::CostTextureScaleIndex(c.largest)), c.texture) << c.largest;
  }
  EXPECT_EQ(graphs::CostScale(graphs::CostColourScaleIndex(std::nan(""))), 50);
  EXPECT_EQ(graphs::CostScale(graphs::CostTextureScaleIndex(std::nan(""))), 8);
}

// On the paint line without "Other" the grouped forms blank the lower coat's Other box; a
// slot formula keeps its value there.
TEST_F(ForkTest, CostOtherBoxBlankOnlyForTheGroupedForms) {
  const std::int32_t saved_edition = core::EditionCode;
  const std::int16_t saved_paint = core::CurrentPaintSystem;
  core::EditionCode = 5;
  core::CurrentPaintSystem = 2;
  core::SlotFormula& f = trial(0).Slots;
  f.Ids[0] = 12, f.Layers[0] = 0, f.Classes[0] = 0, f.Amounts[0] = 20.0;
  Put(0, 0, 1, 30.0);
  for (const int coat_type : {0, 4, 6, 108, 203}) {
    work().CoatType = coat_type;
    ManualSimulationCore& rdm = Open(kCostEdition);
    std::array<std::string, kAmountRows> texts = rdm.AmountTexts();
    ASSERT_FALSE(texts[kOtherRow].empty()) << coat_type;
    ApplyCostTextRules(texts, s(), coat_type);
    EXPECT_EQ(texts[kOtherRow].empty(), coat_type < 100) << coat_type;
    EXPECT_EQ(OtherRowHidden(coat_type), coat_type < 100) << coat_type;
  }
  core::CurrentPaintSystem = 1;
  EXPECT_FALSE(OtherRowHidden(0));
  core::EditionCode = saved_edition;
  core::CurrentPaintSystem = saved_paint;
}

// The texture plane's tolerance contour passes through a sample whose difference lies on it:
// a pure sparkle-area or pure sparkle-intensity step lands on the contour's own point.
TEST(CostTexturePlaneTest, ContourAndSampleShareTheirAxes) {
  const core::TextureTriple standard{4.0, 9.0, 0.0};
  core::ContourPoint points[180];
  core::TextureToleranceContour(standard, 1.0, points, 0, 0);
  const double s = graphs::CostScale(6);
  // Direction 0 moves Si alone, direction 90 degrees Sa alone.
  const core::ContourPoint si_step = points[0], sa_step = points[45];
  ASSERT_GT(si_step.x, 0.1);
  ASSERT_GT(sa_step.y, 0.1);
  ASSERT_GT(std::fabs(si_step.x - sa_step.y), 0.05);  // the two axes differ, so a swap shows
  const platform::gfx::Point on_si = graphs::TexturePlanePoint(0.0, si_step.x, s);
  const platform::gfx::Point on_sa = graphs::TexturePlanePoint(sa_step.y, 0.0, s);
  EXPECT_EQ(on_si.x, 200);
  EXPECT_GT(on_si.y, 200);
  EXPECT_EQ(graphs::TextureContourPoint(si_step, s).x, on_si.x);
  EXPECT_EQ(graphs::TextureContourPoint(si_step, s).y, on_si.y);
  EXPECT_EQ(graphs::TextureContourPoint(sa_step, s).x, on_sa.x);
  EXPECT_EQ(graphs::TextureContourPoint(sa_step, s).y, on_sa.y);
}

// The cost edition's spectral graphs: three rows of every second geometry; geometries 1 and 3
// are neither drawn nor in the range.
TEST(CostSpectralGraphTest, EverySecondGeometryInThreeRows) {
  core::AngleSpectra target{};
  for (int g = 0; g < 5; ++g) target[g].fill(0.5);
  const core::AngleSpectra flat = target;
  struct Case {
    int geometry;
    const char* label;
  };
  for (const Case& c : {Case{1, "80.0  15 deg."}, Case{3, "80.0 105 deg."}, Case{0, "500.0  15 deg."}}) {
    target = flat;
    target[c.geometry][10] = 4.3;  // 430 %
    graphs::SpectralGraphInput in;
    in.target = in.start = in.prediction = &target;
    in.geometries = 5;
    in.layout = &graphs::kCostSpectralLayout;
    auto dc = platform::gfx::Canvas::Recording({300, 760});
    graphs::PaintSpectralGraph(*dc, {300, 760}, in);
    const auto calls = dc->Calls();
    const std::string text = "TextOut(0,220,\"" + std::string(c.label) + "\")";
    EXPECT_NE(std::find(calls.begin(), calls.end(), text), calls.end()) << c.geometry;
    int labels = 0;
    for (const std::string& call : calls) labels += call.find("deg.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(labels, 6) << "three rows of two graphs";
  }
}

// The thickness edition's formula panel: rows of 32.9 pixels from y 8, the two-coat text at
// x 45, the three-coat's fixed dashes for the effect classes of its lower coat.
TEST_F(ForkTest, ThicknessFormulaPanelRowsFollowTheirEdits) {
  core::ManualSimulationState& s = core::SimulationState;
  std::fill(std::begin(s.SlotIds), std::end(s.SlotIds), -1);
  graphs::FormulaPanelLines p = SimulationFormulaLines(s, 0, kThicknessFormulaPanel);
  ASSERT_EQ(p.lines.size(), 24u);
  const int tops[] = {8,   40,  73,  106, 139, 172, 205, 238, 271, 304, 337, 369,
                      402, 435, 468, 501, 534, 567, 600, 633, 666, 698, 731, 764};
  for (int r = 0; r < 24; ++r) EXPECT_EQ(p.lines[r].y, tops[r]) << r;
  EXPECT_EQ(p.lines[0].x, 45);
  EXPECT_EQ(p.lines[0].text, "---------------------------      0.000");
  EXPECT_EQ(p.font_height, 18);
  s.ShownCoat = 0;
  p = SimulationFormulaLines(s, 4, kThicknessFormulaPanel);
  EXPECT_EQ(p.lines[0].x, 35);
  EXPECT_EQ(p.lines[16].text, "      Metallic                ----.---");
  ASSERT_EQ(p.rules.size(), 2u);
  EXPECT_EQ(p.rules[0].y, 131);
  EXPECT_EQ(p.rules[1].x1, 385);
  // The dump is always taken from the lower coat: showing the upper coat changes its totals and
  // thickness line but not "Dump".
  s.DumpQuantity[0] = 20.0;
  s.CoatThickness[1] = 12.5f;
  s.ShownCoat = 1;
  p = SimulationFormulaLines(s, 4, kThicknessFormulaPanel);
  EXPECT_EQ(p.lines[21].text, "      Dump                      20.000");
  EXPECT_EQ(p.lines[22].text, "      Thickness(Top)             12.50");
}

// The text of the cost panel's line at row r (its top trunc(23.1 r + 5)), empty for none.
std::string CostRow(const graphs::FormulaPanelLines& p, int row) {
  const int y = static_cast<int>(static_cast<float>(row) * 23.1f + 5.0f);
  for (const graphs::PanelLine& line : p.lines)
    if (line.y == y && line.x == 35) return line.text;
  return "";
}

// The cost edition's formula panel lists the stored formula in 23.1-pixel rows and shows a
// layered formula's two coats at once, with one batch for both.
TEST_F(ForkTest, CostFormulaPanelShowsBothCoatsOfALayeredFormula) {
  work().CoatType = 4;
  Put(0, 0, 1, 30.0);  // lower absorption
  Put(0, 6, 2, 12.0);  // upper metallic
  std::fill(std::begin(s().SlotIds), std::end(s().SlotIds), -1);
  for (int slot : {0, 6}) s().SlotIds[slot] = core::HistoryTable[0].Formula.Ids[slot];
  s().SlotPercent[0] = 50.0;  // an edit changes neither the rows nor the cost
  s().ShownCoat = 1;          // nor does the coat shown elsewhere
  graphs::FormulaPanelLines p = SimulationFormulaLines(s(), 4, kCostFormulaPanel);
  const int tops[] = {5, 28, 51, 74, 97, 120, 143, 166, 189, 212, 236, 259};
  for (int r = 0; r < 12; ++r) EXPECT_EQ(p.lines[r].y, tops[r]) << r;
  EXPECT_EQ(p.font_region, 1);
  EXPECT_EQ(CostRow(p, 1), "--------------------   0.000");
  EXPECT_EQ(CostRow(p, 15), "");  // no group totals
  EXPECT_EQ(CostRow(p, 19), "CMA(Base) Total       30.000");
  EXPECT_EQ(CostRow(p, 20), "Other(Base)           70.000");
  EXPECT_EQ(CostRow(p, 21), "CMA(Top)  Total       12.000");
  EXPECT_EQ(CostRow(p, 22), "Other(Top)            88.000");
  EXPECT_EQ(CostRow(p, 23), "");  // no orientation
  ASSERT_EQ(p.rules.size(), 2u);
  EXPECT_EQ(p.rules[0].y, 90);

  // Quantity mode: one batch for every slot and both coats, the one stored batch that is set,
  // else 1000.
  s().AmountMode = 1;
  struct Batches {
    double upper, lower;
    const char *base_other, *top_other;
  };
  for (const Batches& b : {Batches{0, 0, "Other(Base)          700.000", "Other(Top)           880.000"},
                           Batches{0, 500, "Other(Base)          350.000", "Other(Top)           440.000"},
                           Batches{2000, 0, "Other(Base)         1400.000", "Other(Top)          1760.000"},
                           Batches{2000, 500, "Other(Base)          700.000", "Other(Top)           880.000"}}) {
    engine::FinalWeight(trial(0)) = b.upper;
    engine::BaseFinalWeight(trial(0)) = b.lower;
    p = SimulationFormulaLines(s(), 4, kCostFormulaPanel);
    EXPECT_EQ(CostRow(p, 20), b.base_other) << b.upper << " " << b.lower;
    EXPECT_EQ(CostRow(p, 22), b.top_other) << b.upper << " " << b.lower;
  }
  // The standard panel keeps its shown coat and its coat's own batch.
  p = SimulationFormulaLines(s(), 4);
  EXPECT_EQ(p.lines.size(), 24u);
}

// A slot formula on the lower coat alone reads as a two-coat one; any other as base and top.
// The edition's paint line 2 hides every "Other".
TEST_F(ForkTest, CostFormulaPanelOfASlotFormulaByItsLayers) {
  const std::int32_t saved_edition = core::EditionCode;
  const std::int16_t saved_paint = core::CurrentPaintSystem;
  std::fill(std::begin(s().SlotFormulaIds), std::end(s().SlotFormulaIds), std::int16_t{-1});
  auto slot = [&](int i, int layer, int cls, double amount) {
    s().SlotFormulaIds[i] = 0;
    s().SlotFormulaLayer[i] = static_cast<std::uint8_t>(layer);
    s().SlotFormulaClass[i] = static_cast<std::uint8_t>(cls);
    s().SlotFormulaStartPercent[i] = amount;
  };
  slot(0, 0, 0, 20.0);
  slot(1, 0, 1, 5.0);
  s().DumpQuantity[0] = 3.0;
  s().CoatThickness[0] = 15.0f;
  s().ShownCoat = 1;
  struct Case {
    int edition, paint;
    bool other;
  };
  for (int code : {108, 203}) {
    for (const Case& c : {Case{17, 2, true}, Case{5, 1, true}, Case{5, 2, false}}) {
      core::EditionCode = c.edition;
      core::CurrentPaintSystem = static_cast<std::int16_t>(c.paint);
      const graphs::FormulaPanelLines p = SimulationFormulaLines(s(), code, kCostFormulaPanel);
      EXPECT_EQ(p.lines[0].y, 8);
      EXPECT_EQ(CostRow(p, 15), "      Absorption      20.000") << code;
      EXPECT_EQ(CostRow(p, 16), "      Metallic         5.000") << code;
      EXPECT_EQ(CostRow(p, 19), "      CMA Total       25.000") << code;
      EXPECT_EQ(CostRow(p, 20), c.other ? "      Other           75.000" : "") << code << " " << c.paint;
      EXPECT_EQ(CostRow(p, 21), "      Dump             3.000") << code;
      EXPECT_EQ(CostRow(p, 22), "      Thickness       15.00") << code;
    }
  }
  core::EditionCode = 17;
  slot(2, 1, 0, 40.0);  // both coats
  graphs::FormulaPanelLines p = SimulationFormulaLines(s(), 108, kCostFormulaPanel);
  EXPECT_EQ(CostRow(p, 19), "CMA(Base) Total       25.000");
  EXPECT_EQ(CostRow(p, 21), "CMA(Top)  Total       40.000");
  EXPECT_EQ(CostRow(p, 22), "Other(Top)            60.000");
  for (int i = 0; i < 2; ++i) s().SlotFormulaIds[i] = -1;  // the upper coat alone
  p = SimulationFormulaLines(s(), 108, kCostFormulaPanel);
  EXPECT_EQ(CostRow(p, 19), "CMA(Base) Total        0.000");
  EXPECT_EQ(CostRow(p, 15), "");
  core::EditionCode = saved_edition;
  core::CurrentPaintSystem = saved_paint;
}

// The cost line prices the listed formula: neither an amount edit nor the amount mode moves it,
// and the rest of 100 is base material only while there is one.
TEST_F(ForkTest, CostLinePricesTheListedFormula) {
  const std::int32_t saved_base = core::BinderClearIndex;
  const float saved_price[2] = {core::ColorantCost[0][2], core::ColorantCost[core::kFlopControl][5]};
  core::ColorantCost[core::kFlopControl][5] = 4.0f;
  core::ColorantCost[0][2] = 20.0f;
  work().CoatType = 0;
  Put(0, 0, 2, 10.0);
  s().SlotIds[0] = 2;
  struct Case {
    int base;
    double percent, cost;
  };
  for (const Case& c : {Case{5, 10.0, 2.0 + 3.6}, Case{-1, 10.0, 2.0}, Case{5, 100.0, 20.0}, Case{5, 120.0, 24.0}}) {
    core::BinderClearIndex = c.base;
    core::HistoryTable[0].Formula.Amounts[0] = c.percent;
    s().SlotPercent[0] = 1.0;
    s().AmountMode = 0;
    EXPECT_NEAR(SimulationCost(s(), 0), c.cost, 1e-6) << c.base << " " << c.percent;
    s().AmountMode = 1;
    EXPECT_NEAR(SimulationCost(s(), 0), c.cost, 1e-6) << c.base << " " << c.percent;
  }
  core::BinderClearIndex = saved_base;
  core::ColorantCost[0][2] = saved_price[0];
  core::ColorantCost[core::kFlopControl][5] = saved_price[1];
}

// The cost line is the formula panel's first line, so it is drawn right after the panel's
// background in the panel's font, on the face above the panel; a coat type without a panel
// gets neither.
TEST_F(ForkTest, CostLineLeadsTheFormulaPanelAndNeedsOne) {
  const std::int32_t saved_language = core::CurrentLanguage;
  core::CurrentLanguage = 5;
  Put(0, 0, 2, 10.0);
  s().SlotIds[0] = 2;
  for (int code : {0, 4, 7, 108, 203}) {
    work().CoatType = code;
    const std::optional<graphs::FormulaPanelLines> p = CostFormulaPanelLines(s(), code);
    ASSERT_TRUE(p) << code;
    char cost[48];
    std::snprintf(cost, sizeof cost, "%9.2f YEN/Kg", SimulationCost(s(), code));
    ASSERT_FALSE(p->lines.empty());
    const graphs::PanelLine& first = p->lines.front();
    EXPECT_EQ(first.text, cost) << code;
    EXPECT_EQ(first.x, 120) << code;
    EXPECT_EQ(first.y, -14) << code;
    EXPECT_EQ(first.colour, platform::gfx::RGB(30, 250, 250)) << code;
    EXPECT_EQ(p->lines.size(), SimulationFormulaLines(s(), code, kCostFormulaPanel).lines.size() + 1) << code;
  }
  for (int code : {8, 50, 110, 206}) EXPECT_FALSE(CostFormulaPanelLines(s(), code)) << code;
  core::CurrentLanguage = saved_language;
}

// The compared pair's figures are the sample's less the standard's, for the measured
// geometries only.
TEST_F(ForkTest, CostPairFiguresAreSampleMinusStandard) {
  core::AngleSpectra grey{}, light{};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) grey[g][b] = 0.2 / (1.0 + 0.3 * g), light[g][b] = 0.3 / (1.0 + 0.3 * g);
  const graphs::CostDifferenceFigures same = graphs::CompareCostPair(grey, grey, 5);
  EXPECT_EQ(same.count, 5);
  for (int g = 0; g < 5; ++g) {
    EXPECT_DOUBLE_EQ(same.de[g], 0.0);
    EXPECT_DOUBLE_EQ(same.delta[g][0], 0.0);
  }
  EXPECT_DOUBLE_EQ(same.flop_sample, same.flop_standard);
  const graphs::CostDifferenceFigures f = graphs::CompareCostPair(grey, light, 5);
  for (int g = 0; g < 5; ++g) {
    EXPECT_GT(f.delta[g][0], 5.0) << g;
    EXPECT_GT(f.de[g], 0.0) << g;
  }
  EXPECT_EQ(f.de[5], 0.0);
  EXPECT_EQ(graphs::CompareCostPair(grey, light, 12).count, 10);
}

// The prediction through the optics engine on a small synthetic colorant set.
class ForkPredictionTest : public ForkTest {
 protected:
  static void SetUpTestSuite() { LoadSyntheticColorants(); }
  static void TearDownTestSuite() { UnloadSyntheticColorants(); }
  static core::AngleSpectra Predict(const core::GroupedFormula& f, int coat_type, const core::AngleSpectra& under) {
    core::AngleSpectra out{};
    if (coat_type == 4)
      engine::SimulateThreeCoatReflectance(engine::GroupsOf(f), out, under, 0);
    else
      engine::SimulateReflectanceByCoatType(engine::GroupsOf(f), out, under, coat_type);
    return out;
  }
  static core::GroupedFormula Scaled(int coat_type, double lower, double upper) {
    core::GroupedFormula f = trial(0).Formula;
    for (int i = 0; i < 15; ++i) f.Amounts[i] *= core::GroupedSlotLayer(coat_type, i) == 1 ? upper : lower;
    return f;
  }
};

// The cost edition predicts the amounts as they stand: a changed film thickness moves no
// colour, where the standard prediction scales the coat by it.
TEST_F(ForkPredictionTest, CostEditionPredictsWithoutThicknessFactors) {
  work().CoatType = 0;
  work().JobFloats5240[0] = work().JobFloats5240[1] = 20.0f;
  Put(0, 0, 0, 3.0);
  ManualSimulationCore sim(core::SimulationState, kCostEdition);
  sim.SetPredictor(PredictCostEdition);
  sim.Initialise();
  const core::AngleSpectra as_stored = Predict(trial(0).Formula, 0, s().MeasuredSubstrate);
  s().CoatThickness[0] = 10.0f;
  PredictCostEdition(s(), 0);
  EXPECT_EQ(s().PredictedOnMeasured, as_stored);
  PredictSimulation(s(), 0);
  EXPECT_NE(s().PredictedOnMeasured, as_stored);
  EXPECT_EQ(s().PredictedOnMeasured, Predict(Scaled(0, 0.5, 0.5), 0, s().MeasuredSubstrate));
}

// A database three-coat code predicts its lower layer alone by the three-coat model, as the
// build itself: the lower-coat spectra are those of the lower slots through that model.
TEST_F(ForkPredictionTest, CostEditionLowerLayerOfAThreeCoatCodeTakesTheThreeCoatModel) {
  work().CoatType = 202;
  core::ManualSimulationState& st = s();
  std::fill(std::begin(st.SlotFormulaIds), std::end(st.SlotFormulaIds), std::int16_t{-1});
  std::fill(std::begin(st.SlotFormulaPercent), std::end(st.SlotFormulaPercent), 0.0);
  struct Slot {
    int id, layer, cls;
    double percent;
  };
  const Slot slots[] = {{0, 0, 0, 30.0}, {0, 0, 1, 5.0}, {1, 1, 0, 10.0}, {1, 1, 2, 4.0}};
  for (int i = 0; i < 4; ++i) {
    st.SlotFormulaIds[i] = static_cast<std::int16_t>(slots[i].id);
    st.SlotFormulaLayer[i] = static_cast<std::uint8_t>(slots[i].layer);
    st.SlotFormulaClass[i] = static_cast<std::uint8_t>(slots[i].cls);
    st.SlotFormulaPercent[i] = slots[i].percent;
  }
  for (auto& row : st.MeasuredSubstrate) row.fill(testing::FlatReflectance(60.0));
  PredictCostEdition(st, 202);
  double lower[core::kSlotCount] = {30.0, 5.0};
  core::AngleSpectra three{}, plain{};
  engine::SimulateSlotsReflectanceThreeCoat(st.SlotFormulaIds, lower, st.SlotFormulaLayer, st.SlotFormulaClass, three,
                                            st.MeasuredSubstrate);
  engine::SimulateSlotsReflectance(st.SlotFormulaIds, lower, st.SlotFormulaLayer, st.SlotFormulaClass, plain,
                                   st.MeasuredSubstrate);
  ASSERT_NE(three, plain);
  EXPECT_EQ(st.PredictedLayerSpectra, three);
}

// Thickness 10 and 30 against a work's 20 and 20 halves the lower and multiplies the upper
// amounts by 1.5; the variants scale against the standard film of 20 over each substrate.
TEST_F(ForkPredictionTest, ThicknessAndItsVariantsScaleEachCoat) {
  work().CoatType = 4;
  work().JobFloats5240[0] = work().JobFloats5240[1] = 20.0f;
  Put(0, 0, 0, 3.0);  // lower
  Put(0, 6, 0, 2.0);  // upper
  ManualSimulationCore sim(core::SimulationState, kThicknessEdition);
  sim.SetPredictor(PredictWithThicknessVariants);
  sim.Initialise();
  s().CoatThickness[0] = 10.0f;
  s().CoatThickness[1] = 30.0f;
  s().ThicknessVariants[0][0] = 10.0f;
  s().ThicknessVariants[1][0] = 30.0f;
  PredictWithThicknessVariants(s(), 4);
  const core::AngleSpectra scaled = Predict(Scaled(4, 0.5, 1.5), 4, s().MeasuredSubstrate);
  EXPECT_NE(scaled, Predict(trial(0).Formula, 4, s().MeasuredSubstrate));
  EXPECT_EQ(s().PredictedOnMeasured, scaled);
  EXPECT_EQ(s().ThicknessSpectra[0][0], scaled);
  // The standard variant (20, 20) is the formula as stored, over white too.
  EXPECT_EQ(s().ThicknessSpectra[1][1], Predict(trial(0).Formula, 4, s().SubstrateA));

  // Three equal variants give three equal colours and no difference in the table.
  for (auto& row : s().ThicknessVariants) row[0] = row[1] = row[2] = 20.0f;
  PredictThicknessVariants(s(), 4);
  const VariantLab lab = VariantLabValues(s(), 0);
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(lab[0][a], lab[1][a]);
    EXPECT_EQ(lab[2][a], lab[1][a]);
  }
  EXPECT_GT(lab[1][0][0], 0.0);
  // A model with a -15 degree geometry first reads each row one geometry further.
  EXPECT_EQ(VariantLabValues(s(), 15)[1][0], VariantLabValues(s(), 0)[1][1]);
}

// A solid on a substrate pair is predicted with the two-coat model; its standard thickness
// variant shows the same colour as the prediction at the work's own thickness.
TEST_F(ForkPredictionTest, SolidOnASubstratePairKeepsItsModelAtEveryThickness) {
  work().CoatType = 3;
  work().JobFloats5240[0] = work().JobFloats5240[1] = 20.0f;
  Put(0, 0, 0, 3.0);
  ManualSimulationCore sim(core::SimulationState, kThicknessEdition);
  sim.SetPredictor(PredictWithThicknessVariants);
  sim.Initialise();
  for (auto& row : s().ThicknessVariants) row[0] = 16.0f, row[1] = 20.0f, row[2] = 24.0f;
  work().DualCondition = 1;
  PredictWithThicknessVariants(s(), 3);
  work().DualCondition = 0;
  const core::AngleSpectra solid = Predict(trial(0).Formula, 3, s().MeasuredSubstrate);
  ASSERT_NE(s().PredictedOnMeasured, solid);
  EXPECT_EQ(s().ThicknessSpectra[1][0], s().PredictedOnMeasured);
  core::AngleSpectra two_coat{};
  engine::SimulateTwoCoatReflectance(engine::GroupsOf(Scaled(3, 16.0f / 20.0f, 16.0f / 20.0f)), two_coat,
                                     s().SubstrateA, 0);
  EXPECT_EQ(s().ThicknessSpectra[0][1], two_coat);
}

// The three-coat variant's thickness variants take its own slot model, as its prediction does:
// the variant at the coats' own thickness is the prediction.
TEST_F(ForkPredictionTest, TheThreeCoatVariantKeepsItsModelAtEveryThickness) {
  work().CoatType = 109;
  work().JobFloats5240[0] = work().JobFloats5240[1] = 20.0f;
  core::SlotFormula& f = trial(0).Slots;
  f.Ids[0] = 12, f.Layers[0] = 0, f.Classes[0] = 0, f.Amounts[0] = 20.0;
  f.Ids[1] = 2, f.Layers[1] = 1, f.Classes[1] = 1, f.Amounts[1] = 12.0;
  f.Ids[2] = 5, f.Layers[2] = 1, f.Classes[2] = 0, f.Amounts[2] = 28.0;
  ManualSimulationCore sim(core::SimulationState, kThicknessEdition);
  sim.SetPredictor(PredictWithThicknessVariants);
  sim.Initialise();
  for (auto& row : s().ThicknessVariants) row[0] = 16.0f, row[1] = 20.0f, row[2] = 24.0f;
  PredictWithThicknessVariants(s(), 109);
  ASSERT_NE(s().PredictedOnMeasured, core::AngleSpectra{});
  EXPECT_EQ(s().ThicknessSpectra[1][0], s().PredictedOnMeasured);
}

// What each change re-sets: a slot change moves the totals but no slot bar, a class total
// moves every slot bar and the other classes but not its own, a CMA total leaves its own bar
// and an Other its own, thickness and orientation bars follow the shown coat.
TEST_F(ForkTest, EachChangeMovesOnlyTheBarsItMadeStale) {
  work().CoatType = 0;
  Put(0, 0, 1, 10.0);  // absorption, the lower coat's scale is 15 %
  Put(0, core::kMetallicSlot0, 2, 5.0);
  struct Case {
    const char* name;
    void (*change)(core::ManualSimulationState&);
    int code, index;
    std::vector<std::pair<int, int>> bars;  // row, position after the change
  } cases[] = {
      {"slot",
       [](core::ManualSimulationState& st) { st.SlotPercent[0] = 20.0; },
       0,
       0,
       {{0, 6666}, {kClassRow0, 2000}, {kCmaRow, 2500}, {kOtherRow, 7500}}},
      {"metallic total",
       [](core::ManualSimulationState& st) { st.ClassPercent[0][1] = 10.0; },
       4,
       1,
       {{6, 6666}, {kClassRow0 + 1, 500}, {kClassRow0, 1000}, {kCmaRow, 2000}, {kOtherRow, 8000}}},
      {"CMA total",
       [](core::ManualSimulationState& st) { st.CoatCmaPercent[0] = 12.0; },
       5,
       3,
       {{0, 5333}, {6, 2666}, {kCmaRow, 1500}}},
      {"Other",
       [](core::ManualSimulationState& st) { st.CoatCmaPercent[0] = 12.0; },
       6,
       3,
       {{0, 5333}, {kOtherRow, 8500}}},
      {"thickness",
       [](core::ManualSimulationState& st) {
         st.ShownCoat = 1;
         st.CoatThickness[1] = 12.5f;
       },
       8,
       0,
       {{kThicknessRow, 1250}, {0, 6666}}},
      {"orientation",
       [](core::ManualSimulationState& st) { st.CoatOrientation[0] = 0.0f; },
       9,
       0,
       {{kOrientationRow, 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualSimulationCore& sim = Open(kThicknessEdition);
    ASSERT_EQ(sim.bar(0), 6666);
    c.change(s());
    sim.ApplyAmountChange(c.code, c.index);
    for (const auto& [row, position] : c.bars) EXPECT_EQ(sim.bar(row), position) << "row " << row;
  }
}

// The cost edition's own table of the bars a change re-sets: slot and class changes leave the
// CMA-total and Other bars where they stand although their texts change, class bars that
// address no one coat keep their positions, and the upper coat's rows move only with an
// upper-coat change.
TEST_F(ForkTest, CostEditionReSetsOnlyTheBarsOfItsTable) {
  auto slot = [](int i, int id, int layer, int cls, double amount) {
    core::SlotFormula& f = trial(0).Slots;
    f.Ids[i] = static_cast<std::int16_t>(id), f.Layers[i] = static_cast<std::uint8_t>(layer);
    f.Classes[i] = static_cast<std::uint8_t>(cls), f.Amounts[i] = amount;
  };
  auto row_of_slot = [](int ct, int slot_index) {
    for (int r = 0; r < kSlotRows; ++r)
      if (core::AmountRowSlot(ct, r) == slot_index) return r;
    return -1;
  };
  auto twice = [](double v) { return std::to_string(2.0 * v); };
  struct Case {
    const char* name;
    int coat_type;
    bool quantity;
    std::function<void()> formula;
    std::function<void(ManualSimulationCore&)> before, change;
    std::vector<int> kept;          // rows whose bar must not move
    std::vector<int> moved;         // rows whose bar must move
    std::vector<int> texts_change;  // rows whose text must change, so that a kept bar is stale
    std::function<void(ManualSimulationCore&)> check;
  };
  std::array<double, core::kSlotCount> percents{};
  double coat_total = 0.0;
  const Case cases[] = {
      {"grouped slot, two coats, quantity mode",
       4,
       true,
       [&] {
         Put(0, 0, 1, 30.0);
         Put(0, 6, 2, 12.0);
       },
       {},
       [&](ManualSimulationCore& rdm) {
         rdm.EnterAmount(row_of_slot(4, 0), twice(s().SlotQuantity[0]));
         rdm.EnterAmount(row_of_slot(4, 6), twice(s().SlotQuantity[6]));
       },
       {kClassRow0, kClassRow0 + 1, kClassRow0 + 2, kClassRow0 + 3, kCmaRow, kOtherRow, kDumpRow, kThicknessRow},
       {row_of_slot(4, 0), row_of_slot(4, 6)},
       {kCmaRow},
       {}},
      {"grouped slot, candy, quantity mode with Add Only",
       6,
       true,
       [&] {
         Put(0, 0, 1, 30.0);
         Put(0, 4, 3, 10.0);
       },
       [](ManualSimulationCore& rdm) {
         if (s().AddOnly == 0) rdm.ToggleAddOnly();
         ASSERT_EQ(s().AddOnly, 1);
       },
       [&](ManualSimulationCore& rdm) { rdm.EnterAmount(row_of_slot(6, 0), twice(s().SlotQuantity[0])); },
       {kClassRow0, kClassRow0 + 1, kClassRow0 + 2, kClassRow0 + 3, kCmaRow, kOtherRow, kDumpRow, kThicknessRow,
        row_of_slot(6, 4)},
       {row_of_slot(6, 0)},
       {kCmaRow},
       {}},
      {"slot formula 109, class total, quantity mode",
       109,
       true,
       [&] {
         slot(0, 12, 0, 0, 20.0);
         slot(1, 5, 0, 0, 10.0);
       },
       {},
       [](ManualSimulationCore& rdm) { rdm.MoveBar(kClassRow0, rdm.bar(kClassRow0) + 500); },
       {kCmaRow, kOtherRow, kDumpRow, kThicknessRow},
       {0, 1, kClassRow0},
       {kCmaRow},
       {}},
      {"grouped class total, one coat, percent mode",
       0,
       false,
       [&] {
         Put(0, 0, 1, 10.0);
         Put(0, core::kMetallicSlot0, 2, 5.0);
       },
       {},
       [](ManualSimulationCore& rdm) { rdm.MoveBar(kClassRow0 + 1, 1000); },
       {kCmaRow, kOtherRow},
       {6},
       {kCmaRow, kOtherRow},
       {}},
      {"grouped upper Other, two coats, percent mode",
       5,
       false,
       [&] {
         Put(0, 0, 1, 30.0);
         Put(0, 6, 2, 12.0);
       },
       {},
       [](ManualSimulationCore& rdm) { rdm.MoveBar(kThicknessRow, 9400); },
       {kClassRow0, kClassRow0 + 1, kClassRow0 + 2, kClassRow0 + 3, kCmaRow, kOtherRow},
       {row_of_slot(5, 6), kDumpRow, kThicknessRow},
       {kDumpRow},
       [](ManualSimulationCore&) { EXPECT_NEAR(s().SlotPercent[6], 6.0, 1e-9); }},
      {"slot formula, both layers, quantity mode",
       108,
       true,
       [&] {
         slot(0, 12, 0, 0, 20.0);
         slot(1, 2, 1, 1, 12.0);
         slot(2, 5, 1, 0, 28.0);
       },
       [&](ManualSimulationCore& rdm) {
         rdm.MoveBar(kClassRow0, 2500);  // a class bar the refresh does not address
         std::copy(std::begin(s().SlotFormulaPercent), std::end(s().SlotFormulaPercent), percents.begin());
       },
       [&](ManualSimulationCore& rdm) {
         // An upper slot's quantity, then a lower one's.
         for (int i = 0; i < core::kSlotCount; ++i) {
           if (s().SlotFormulaIds[i] == -1 || s().SlotFormulaLayer[i] != 1) continue;
           rdm.EnterAmount(i, twice(s().SlotFormulaQuantity[i]));
           break;
         }
         rdm.EnterAmount(0, twice(s().SlotFormulaQuantity[0]));
       },
       {kClassRow0, kCmaRow, kOtherRow, kDumpRow, kThicknessRow},
       {0},
       {},
       [&](ManualSimulationCore& rdm) {
         EXPECT_NE(rdm.bar(kClassRow0), 0);
         // The upper layer keeps its percentages; the lower one follows its quantities.
         for (int i = 0; i < core::kSlotCount; ++i) {
           if (s().SlotFormulaIds[i] != -1 && s().SlotFormulaLayer[i] == 1) {
             EXPECT_DOUBLE_EQ(s().SlotFormulaPercent[i], percents[i]) << i;
           }
         }
       }},
      {"slot formula, lower Other, percent mode",
       108,
       false,
       [&] {
         slot(0, 12, 0, 0, 20.0);
         slot(1, 5, 0, 1, 5.0);
       },
       [&](ManualSimulationCore&) {
         std::copy(std::begin(s().SlotFormulaPercent), std::end(s().SlotFormulaPercent), percents.begin());
       },
       [](ManualSimulationCore& rdm) { rdm.MoveBar(kOtherRow, 8000); },
       // The CMA bar is re-set from the class totals, which an Other leaves as they were.
       {kClassRow0, kClassRow0 + 1, kCmaRow, kDumpRow, kThicknessRow, 0, 1},
       {kOtherRow},
       {kCmaRow},
       [&](ManualSimulationCore& rdm) {
         // Other balances nothing: the slots keep their amounts.
         for (int i = 0; i < core::kSlotCount; ++i) EXPECT_DOUBLE_EQ(s().SlotFormulaPercent[i], percents[i]) << i;
         EXPECT_EQ(rdm.bar(kCmaRow), 2500);
       }},
      {"slot formula with a class-4 flop control, lower Other, percent mode",
       108,
       false,
       [&] {
         slot(0, 12, 0, 0, 20.0);
         slot(1, 5, 0, 4, 5.0);
       },
       {},
       [](ManualSimulationCore& rdm) { rdm.MoveBar(kOtherRow, 8000); },
       {0, 1, kCmaRow},
       {kOtherRow},
       {kCmaRow},
       [](ManualSimulationCore& rdm) { EXPECT_EQ(rdm.bar(kCmaRow), 2500) << "every colorant of the layer counts"; }},
      {"slot formula, lower Other, quantity mode",
       108,
       true,
       [&] {
         slot(0, 12, 0, 0, 20.0);
         slot(1, 5, 0, 1, 5.0);
       },
       {},
       [](ManualSimulationCore& rdm) { rdm.MoveBar(kOtherRow, rdm.bar(kOtherRow) + 500); },
       {0, 1, kClassRow0, kClassRow0 + 1, kDumpRow, kThicknessRow},
       {kOtherRow},
       {kOtherRow},
       [](ManualSimulationCore& rdm) {
         // The CMA bar shows the colorants, as its text does, not the batch with its Other.
         const double colorants = s().SlotFormulaQuantity[0] + s().SlotFormulaQuantity[1];
         EXPECT_EQ(rdm.bar(kCmaRow), BarPosition(colorants, s().QuantityScale));
       }},
      {"slot formula, lower CMA total, quantity mode",
       108,
       true,
       [&] {
         slot(0, 12, 0, 0, 20.0);
         slot(1, 5, 0, 1, 5.0);
       },
       [&](ManualSimulationCore& rdm) {
         // The bar opens at the colorants, as its text reads.
         EXPECT_EQ(rdm.bar(kCmaRow),
                   BarPosition(s().SlotFormulaQuantity[0] + s().SlotFormulaQuantity[1], s().QuantityScale));
         std::copy(std::begin(s().SlotFormulaQuantity), std::end(s().SlotFormulaQuantity), percents.begin());
         coat_total = s().CoatQuantity[0];
       },
       [](ManualSimulationCore& rdm) { rdm.MoveBar(kCmaRow, rdm.bar(kCmaRow) + 1000); },
       {0, 1, kClassRow0, kClassRow0 + 1, kOtherRow, kDumpRow, kThicknessRow},
       {kCmaRow},
       {},
       [&](ManualSimulationCore&) {
         // The coat's total stays the sum of its slots and Other: the bar stores nothing.
         EXPECT_DOUBLE_EQ(s().CoatQuantity[0], coat_total);
         for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(s().SlotFormulaQuantity[i], percents[i]) << i;
       }},
      {"slot formula, lower CMA total, percent mode",
       108,
       false,
       [&] {
         slot(0, 12, 0, 0, 20.0);
         slot(1, 5, 0, 1, 5.0);
       },
       {},
       [](ManualSimulationCore& rdm) { rdm.MoveBar(kCmaRow, 5000); },
       {kDumpRow, kThicknessRow},
       {0, 1, kOtherRow},
       {kOtherRow},
       [](ManualSimulationCore& rdm) {
         EXPECT_EQ(rdm.bar(kCmaRow), 5000);
         EXPECT_EQ(rdm.bar(kOtherRow), 5000);
         EXPECT_NEAR(s().SlotFormulaPercent[0], 40.0, 1e-9);
       }},
      {"slot formula, upper Other typed, percent mode",
       108,
       false,
       [&] {
         slot(0, 12, 0, 0, 20.0);
         slot(1, 2, 1, 1, 12.0);
         slot(2, 5, 1, 0, 28.0);
       },
       [&](ManualSimulationCore&) {
         std::copy(std::begin(s().SlotFormulaPercent), std::end(s().SlotFormulaPercent), percents.begin());
       },
       [](ManualSimulationCore& rdm) { rdm.EnterAmount(kThicknessRow, "70"); },
       // The upper CMA bar stays at its classes' total; the typed Other's bar takes its value.
       {0, 1, 2, kClassRow0, kCmaRow, kOtherRow, kDumpRow},
       {kThicknessRow},
       {kDumpRow, kThicknessRow},
       [&](ManualSimulationCore& rdm) {
         EXPECT_EQ(rdm.bar(kThicknessRow), 7000);
         for (int i = 0; i < core::kSlotCount; ++i) EXPECT_DOUBLE_EQ(s().SlotFormulaPercent[i], percents[i]) << i;
       }},
      {"grouped thickness, one coat",
       2,
       false,
       [&] { Put(0, 0, 1, 10.0); },
       {},
       [](ManualSimulationCore& rdm) { rdm.EnterAmount(kThicknessRow, "12.5"); },
       {0, kClassRow0, kCmaRow, kOtherRow, kDumpRow},
       {kThicknessRow},
       {kThicknessRow},
       [](ManualSimulationCore& rdm) { EXPECT_EQ(rdm.bar(kThicknessRow), 1250); }},
      {"slot formula, class total, percent mode",
       108,
       false,
       [&] {
         slot(0, 12, 0, 0, 20.0);
         slot(1, 5, 0, 1, 5.0);
       },
       {},
       [](ManualSimulationCore& rdm) { rdm.MoveBar(kClassRow0 + 1, 1000); },
       {kCmaRow, kOtherRow, kDumpRow, kThicknessRow},
       {1, kClassRow0 + 1},
       {kCmaRow, kOtherRow},
       [](ManualSimulationCore&) { EXPECT_NEAR(s().SlotFormulaPercent[1], 10.0, 1e-9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (core::HistoryRecord* h : {&trial(0)}) {
      *h = core::HistoryRecord{};
      std::fill(std::begin(h->Formula.Ids), std::end(h->Formula.Ids), -1);
      std::fill(std::begin(h->Slots.Ids), std::end(h->Slots.Ids), std::int16_t{-1});
    }
    work().CoatType = c.coat_type;
    c.formula();
    ManualSimulationCore& rdm = Open(kCostEdition);
    if (c.quantity) rdm.SetAmountMode(1);
    if (c.before) c.before(rdm);
    std::array<int, kAmountRows> before{};
    for (int r = 0; r < kAmountRows; ++r) before[r] = rdm.bar(r);
    const std::array<std::string, kAmountRows> texts = rdm.AmountTexts();
    c.change(rdm);
    for (int r : c.kept) EXPECT_EQ(rdm.bar(r), before[r]) << "row " << r;
    for (int r : c.moved) EXPECT_NE(rdm.bar(r), before[r]) << "row " << r;
    for (int r : c.texts_change) EXPECT_NE(rdm.AmountTexts()[r], texts[r]) << "row " << r;
    if (c.check) c.check(rdm);
  }
}

}  // namespace
}  // namespace gui::simulation::thickness
