// The eight-language window's manual mode on the synthetic colorant set: the work's own
// colorants computed at once as output 0, the solid path that leaves the effect colorants out.

#include "app/editions/eight_language/rd_manual_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/tests/formulation_fixture.h"
#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/output_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"

namespace app::rd {
namespace {

using calc::testing::Known;
constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kFlop = core::kFlopControl;
// The first slot of each colorant group in the grouped formula, indexed by the group numbers that
// Known uses, so colorant i of group g sits in slot kFirst[g] + i.
constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

// A test calls Job to give work 0 a target that is known to be reachable, then Run to compute it,
// and reads the result from output 0 of the shared tables.
class RdManualModeTest : public calc::testing::FormulationDatabaseTest {
 protected:
  void SetUp() override {
    FormulationDatabaseTest::SetUp();
    const core::DataPathTableRecord& p = core::DataPathTable;
    for (const std::string* path :
         {&p.OPTdataPath, &p.OPTCMPLXdataPath, &p.OPTdataImagePath, &p.OPTdataImage2Path, &p.OPTdataImage3Path})
      Touch(*path);
  }
  // Work 0 of `coat_type` whose target is `known`'s prediction and whose formula names its
  // colorants (and `extra` too, not in the target) at other amounts.
  static void Job(const Known& known, int coat_type, const Known& extra = {}) {
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = coat_type;
    // The total comes from the known formula alone: an extra colorant adds nothing to it, nor to
    // the simulated target below.
    core::FormulaTotal(w) = known.Total();
    engine::SimulateFormulaReflectance(known.f.View(), w.TargetSpectra, w.SubstrateSpectra);
    // Empty slots hold -1, because 0 is a real colorant id. Both formulas fill a group from its
    // first slot, so an extra colorant must belong to a group the known one leaves empty, or it
    // would overwrite it. Each amount starts at 1.0, so the known amounts can only come back
    // through the computation.
    core::GroupedFormula& f = w.TargetFormula;
    for (int i = 0; i < core::kGroupedSlots; ++i) f.Ids[i] = -1, f.Amounts[i] = 0.0;
    for (const Known* k : {&known, &extra})
      for (int g = 0; g < 4; ++g)
        for (int i = 0; i < k->f.counts[g]; ++i) f.Ids[kFirst[g] + i] = k->f.ids[g][i], f.Amounts[kFirst[g] + i] = 1.0;
  }
  // Needs Job first. The callback appends to both lists for each stage shown, so equal positions
  // in them belong to the same stage.
  PreparationResult Run() {
    return RunManualMode(0, [this](const calc::WorkingFormula& f, std::string_view title) {
      stages_.emplace_back(title);
      shown_ids_.push_back(f.ids[kAbs][0]);
    });
  }
  // The largest value in column 3 of output 0 over the measured geometries, so one badly matched
  // angle is enough to fail a limit.
  static double WorstDeltaE() {
    double worst = 0.0;
    for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g)
      worst = std::max(worst, core::OutputTable[0].ColourValues[g][3]);
    return worst;
  }
  std::vector<std::string> stages_;
  std::vector<int> shown_ids_;
};

TEST_F(RdManualModeTest, TheWorksColorantsAreComputedShownAndStoredAsOutputZeroWithTheBandsLeftAlone) {
  Known known;
  known.Add(kAbs, 2, 3.0).Add(kAbs, 4, 1.5).Add(kMet, 1, 9.0);
  Job(known, 0);
  core::TextureKind = 0;
  core::OutputTable[0].ImageStats.Rows[0][3][0] = 0.75f;  // colour only: the image bands stay

  const PreparationResult r = Run();
  ASSERT_EQ(r.outcome, PreparationOutcome::kComputed) << r.message;
  EXPECT_EQ(stages_, (std::vector<std::string>{std::string(kManualInitialStage), std::string(kManualFinalStage)}));
  // Colorant 2 leads the absorption group at both stages, so the formula is already filled in when
  // the first one is shown.
  EXPECT_EQ(shown_ids_, (std::vector<int>{2, 2}));
  const core::OutputRecord& o = core::OutputTable[0];
  EXPECT_EQ(o.Formula.Ids[0], 2);
  EXPECT_EQ(o.Formula.Ids[1], 4);
  EXPECT_EQ(o.Formula.Ids[core::kMetallicSlot0], 1);
  EXPECT_LT(WorstDeltaE(), 1.0);
  // The amounts must add up to the work's total, 3.0 + 1.5 + 9.0 = 13.5, although Job started the
  // three at 1.0 each.
  EXPECT_NEAR(o.Formula.Amounts[0] + o.Formula.Amounts[1] + o.Formula.Amounts[core::kMetallicSlot0], known.Total(),
              1e-6);
  EXPECT_FLOAT_EQ(o.ImageStats.Rows[0][3][0], 0.75f);
  EXPECT_EQ(core::CurrentOutput, 0);

  // What the output file holds is what the table shows.
  const double amount = o.Formula.Amounts[0];
  // The table entry is emptied before the read, so the amount compared below can only have come
  // from the file. It was copied first because o refers to this same entry.
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_DOUBLE_EQ(core::OutputTable[0].Formula.Amounts[0], amount);
}

TEST_F(RdManualModeTest, ASolidWorkLeavesItsEffectColorantsOutAndKeepsThemAtZero) {
  Known known;
  known.Add(kAbs, 1, 4.0).Add(kAbs, 2, 2.0).Add(kFlop, 0, 94.0);
  // The 5.0 is not used: Job takes only the id from an extra formula and writes 1.0 as its amount.
  Known metallic;
  metallic.Add(kMet, 1, 5.0);
  Job(known, 3, metallic);

  const PreparationResult r = Run();
  ASSERT_EQ(r.outcome, PreparationOutcome::kComputed) << r.message;
  const core::OutputRecord& o = core::OutputTable[0];
  EXPECT_EQ(o.Formula.Ids[0], 1);
  EXPECT_EQ(o.Formula.Ids[1], 2);
  EXPECT_EQ(o.Formula.Ids[core::kFlopSlot0], 0);  // the work's own flop-control colorant
  // The metallic keeps its slot and id, and only its amount becomes exactly 0, so the work's
  // choice of colorants is not lost.
  EXPECT_EQ(o.Formula.Ids[core::kMetallicSlot0], 1);
  EXPECT_EQ(o.Formula.Amounts[core::kMetallicSlot0], 0.0);
  EXPECT_LT(WorstDeltaE(), 1.0);  // matched without the metallic
}

TEST_F(RdManualModeTest, TheCombinationSearchAndOtherWorksGoElsewhere) {
  Known known;
  known.Add(kAbs, 2, 3.0);
  Job(known, 0);
  const CalcPreparations p = RdPreparations({});
  EXPECT_NE(p.grouped(kCalcModeCombinationSearch, 0).outcome, PreparationOutcome::kComputed);
  // Slot 0 still reads -1, so the refused mode put no colorant of the work into output 0.
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], -1);  // the search is the worker's
  core::CurrentWork = 1;
  EXPECT_EQ(p.grouped(kCalcModeOneCombination, 0).outcome, PreparationOutcome::kFailed);
}

// A solid work's colorant total of exactly 0 takes the paint line's default before its run;
// another total, or a line without a default, stays.
TEST_F(RdManualModeTest, ASolidWithoutAColorantTotalTakesTheLinesDefault) {
  const std::int32_t edition = core::EditionCode;
  const std::int32_t line = core::CurrentPaintSystem;
  const struct {
    int edition, line;
    double before, after;
  } cases[] = {{5, 0, 0.0, 40.0}, {5, 2, 0.0, 100.0}, {13, 3, 0.0, 40.0}, {5, 1, 25.0, 25.0}, {5, 3, 0.0, 0.0}};
  for (const auto& c : cases) {
    core::EditionCode = c.edition, core::CurrentPaintSystem = c.line;
    core::FormulaTotal(core::WorkTable[0]) = c.before;
    EXPECT_EQ(SolidColorantTotalDefault(0), c.before == 0.0) << "the window shows the total again";
    EXPECT_DOUBLE_EQ(core::FormulaTotal(core::WorkTable[0]), c.after) << c.edition << "/" << c.line;
  }
  core::EditionCode = edition, core::CurrentPaintSystem = line;
}

// There is no fixture here, so the test saves the global records it changes and puts them back at
// the end.
TEST(RdPrepareCorrection, ATwoCoatStepWithoutEffectColorantsIsASolidAndTheRecalculationUsesTheFixedSet) {
  struct Case {
    int coat;
    bool effect;     // the current step holds a metallic colorant
    int route;       // 0 by added weight, 1 recalculating the trial
    int coat_after;  // the work's coat type afterwards
  };
  const Case cases[] = {
      {0, false, 0, 3}, {2, false, 1, 3}, {0, true, 1, 0}, {4, false, 1, 4},  // three-coat stays
  };
  core::HistoryRecord& measured = core::HistoryTable[0];
  const core::HistoryRecord saved_measured = measured;
  const core::WorkRecord saved_work = core::WorkTable[0];
  const core::HistoryRecord saved_step = core::HistoryTable[1];
  const int saved_step_index = core::CurrentHistoryStep;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.coat << " " << c.effect << " " << c.route);
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = c.coat;
    w.CorrectionAutoMode = static_cast<std::int16_t>(c.route);
    // Starting from 2 everywhere means that a 0 or 1 found later was written by PrepareCorrection.
    for (auto& row : w.SelectionStates) std::fill(std::begin(row), std::end(row), 2);
    core::HistoryRecord& h = core::HistoryTable[1];
    for (int& id : h.Formula.Ids) id = -1;
    // Colorant 7 is outside the fixed set checked below, so the two routes treat it differently:
    // by added weight it stays at 2, recalculating it drops to 0 although the trial contains it.
    h.Formula.Ids[0] = 7;
    if (c.effect) h.Formula.Ids[core::kMetallicSlot0] = 1;
    core::CurrentHistoryStep = 1;
    PrepareCorrection(0);
    EXPECT_EQ(w.CoatType, c.coat_after);
    // A step not made yet: the measured trial before it decides.
    w.CoatType = c.coat;
    // The formula must be copied to step 0 before step 1 is emptied. The coat type was reset as
    // well, since the first call may already have made it 3.
    measured.Formula = h.Formula;
    for (int& id : h.Formula.Ids) id = -1;
    PrepareCorrection(0);
    EXPECT_EQ(w.CoatType, c.coat_after) << "from the measured trial";
    if (c.route == 0) {
      EXPECT_EQ(w.SelectionStates[kAbs][7], 2) << "the added-weight correction keeps the selection";
      continue;
    }
    // The recalculation opens these absorption colorants whatever the trial holds.
    for (int id : {0, 5, 16, 25, 30, 38, 39, 40, 41, 42}) EXPECT_EQ(w.SelectionStates[kAbs][id], 1) << id;
    EXPECT_EQ(w.SelectionStates[kAbs][7], 0);
    for (int id : {0, 1, 2}) EXPECT_EQ(w.SelectionStates[kFlop][id], 1) << id;
    EXPECT_EQ(w.SelectionStates[kFlop][3], 0);
    EXPECT_EQ(w.SelectionStates[kMet][0], 0);
  }
  core::WorkTable[0] = saved_work;
  core::HistoryTable[1] = saved_step;
  measured = saved_measured;
  core::CurrentHistoryStep = saved_step_index;
}

}  // namespace
}  // namespace app::rd
