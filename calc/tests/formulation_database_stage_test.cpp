// The formulation's last stage: formulas of the database hits that the set-up left, read
// from each hit's own set, filtered by coat code and by the job's selection, written after
// the computed candidates, and every row ordered by score.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <stop_token>

#include "calc/tests/formulation_fixture.h"
#include "calc/two_coat_formulation.h"
#include "core/data/state/database_set.h"
#include "database/store/tests/db_entries.h"

namespace calc::testing {
namespace {

class FormulationDatabaseStageTest : public FormulationDatabaseTest {
 protected:
  void SetUp() override {
    FormulationDatabaseTest::SetUp();
    // A job without absorption colorants and one metallic: one computed candidate.
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;
    w.ColorantCounts[core::kMetallic] = 1;
    w.SelectionStates[core::kMetallic][0] = 1;
    w.KeepRatio = 12.0;
    TwoCoatFormula known;
    known.ids[0][0] = 1, known.amounts[0][0] = 2.0, known.counts[0] = 1;
    known.ids[1][0] = 0, known.amounts[1][0] = 10.0, known.counts[1] = 1;
    SimulateFormulaReflectance(known.View(), w.TargetSpectra, w.SubstrateSpectra);
    w.JobFlags[0] = 1;
  }
  static std::set<int> Absorption(int row) {
    std::set<int> s;
    for (int k = 0; k < 6; ++k)
      if (core::OutputTable[row].Formula.Ids[k] != -1) s.insert(core::OutputTable[row].Formula.Ids[k]);
    return s;
  }
};

TEST_F(FormulationDatabaseStageTest, ReadsTheFirstTenHitsFromTheirOwnSetsAndSkipsForeignCoatCodes) {
  // Entries 0..11 in the general set, each a tint and the metallic; entry 20 only in the private set.
  for (int e = 0; e < 12; ++e)
    database::testing::PutEntry(e, {"E"}, {Step(e == 3 ? 200 : 0, {{0, 1 + e % 3, 2.0f}, {1, 0, 10.0f}})});
  core::DBSetSelector = 1;
  database::testing::PutEntry(20, {"P"}, {Step(0, {{0, 2, 3.0f}, {1, 0, 9.0f}})});
  core::DBSetSelector = 0;
  for (int r = 0; r < 12; ++r) Hit(r, r, 0);
  Hit(5, 20, 1);  // a hit of the private set among the general ones

  FormulateTwoCoatThread(std::stop_token{}, 1);
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(b.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(b.CalcStage.load(), 7);
  EXPECT_EQ(core::DBSetSelector, 0) << "the set selection is given back";
  // Hits 0..9 are read; hit 3 holds a two-coat slot formula (code 200) and is skipped.
  EXPECT_EQ(b.stageCount[core::DatabaseCheck].done.load(), 9);
  EXPECT_EQ(b.stageCount[core::FinalMatch].done.load(), 1);
  int rows = 0;
  while (rows < core::kOutputCount && core::OutputTable[rows].Formula.Ids[core::kMetallicSlot0] != -1) ++rows;
  ASSERT_EQ(rows, 10);
  for (int r = 1; r < rows; ++r)
    EXPECT_LE(core::OutputTable[r - 1].ImageValues[1], core::OutputTable[r].ImageValues[1]) << "row " << r;
  // The known formula (tint 1 and the metallic) is among the hits and matches exactly.
  EXPECT_EQ(Absorption(0), (std::set<int>{1}));
  EXPECT_LT(core::OutputTable[0].ColourValues[2][3], 0.5);
  for (int r = 0; r < rows; ++r) {
    double total = 0.0;
    for (double a : core::OutputTable[r].Formula.Amounts) total += a;
    EXPECT_NEAR(total, 12.0, 1e-6) << "row " << r << " is brought to the job's ratio";
    EXPECT_EQ(core::OutputTable[r].OutputMark2, -1) << "rows keep no database entry";
  }
}

TEST_F(FormulationDatabaseStageTest, TheHitFilterDropsUnselectedColorantsAndPacksTheGroup) {
  database::testing::PutEntry(0, {"E"}, {Step(0, {{0, 4, 1.0f}, {0, 1, 2.0f}, {1, 0, 10.0f}})});
  database::testing::PutEntry(1, {"E"}, {Step(205, {{0, 1, 2.0f}, {1, 0, 10.0f}})});
  Hit(0, 0, 0);
  Hit(1, 1, 0);
  core::WorkRecord& w = core::WorkTable[0];
  w.JobFlags[1] = 1;
  w.SelectionStates[core::kAbsorption][1] = 1;  // colorant 4 stays 0: not used

  FormulateTwoCoatThread(std::stop_token{}, 1);
  // Code 205 is foreign to a coat type 2 job only: this job uses both hits.
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::DatabaseCheck].done.load(), 2);
  bool packed = false;
  for (int r = 0; r < 3; ++r)
    if (core::OutputTable[r].Formula.Ids[0] == 1 && core::OutputTable[r].Formula.Ids[1] == -1) packed = true;
  EXPECT_TRUE(packed) << "colorant 4 dropped, colorant 1 moved to the front";
  for (int r = 0; r < 3; ++r) EXPECT_EQ(Absorption(r).count(4), 0u) << "row " << r;

  core::ClearCalcProgress();
  w.CoatType = 2;
  FormulateTwoCoatThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::DatabaseCheck].done.load(), 1) << "205 skipped for coat type 2";
}

TEST_F(FormulationDatabaseStageTest, WithoutTheDatabaseFlagNoHitIsRead) {
  database::testing::PutEntry(0, {"E"}, {Step(0, {{0, 1, 2.0f}, {1, 0, 10.0f}})});
  Hit(0, 0, 0);
  core::WorkTable[0].JobFlags[0] = 0;
  FormulateTwoCoatThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::DatabaseCheck].done.load(), 0);
  EXPECT_EQ(core::OutputTable[1].Formula.Ids[core::kMetallicSlot0], -1);
}

}  // namespace
}  // namespace calc::testing
