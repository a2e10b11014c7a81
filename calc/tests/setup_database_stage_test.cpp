// The database stage of the formulation set-ups: the search by colour, the hit filter, the
// order of the hits and the DatabaseCheck total.

#include <map>
#include <string>
#include <vector>

#include "calc/progress_counts.h"
#include "core/data/state/calc_progress.h"
#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"

namespace calc::testing {
namespace {

using database::DBHitTable;
using database::testing::PutEntry;
using database::testing::Sample;
using database::testing::StepSpec;

class SetupDatabaseStageTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    for (auto& count : core::ColorantCount) count = core::kColorantSlots;
    core::ClearCalcProgress();
    core::WorkTable[0].TargetSpectra = Sample(0.2, 0.5, 12.0);
    core::WorkTable[0].JobFlags[0] = 1;  // database check on
  }
  static void BuildIndex() { ASSERT_EQ(database::ManageDatabaseEntry(4, 1, 0), 0); }
  static std::vector<int> Entries() {
    std::vector<int> e;
    for (int i = 0; i < DBHitTable.count; ++i) e.push_back(DBHitTable.entry[i]);
    return e;
  }
  static int DatabaseTotal() { return core::CalcProgressBlock.stageCount[core::DatabaseCheck].total.load(); }

  // Twelve two-coat entries whose colour lies further from the target in an order unlike
  // their numbers.
  static void PutTwelveAtMixedDistances() {
    for (int e = 0; e < 12; ++e) {
      StepSpec step;
      step.spectra = Sample(0.2, 0.5 + 0.004 * ((e * 5) % 12), 12.0);
      PutEntry(e, {"2CM", "E" + std::to_string(e), "", "", ""}, {step});
    }
    BuildIndex();
  }
};

TEST_F(SetupDatabaseStageTest, TwoCoatTakesTheTenClosestInOrderOfScore) {
  PutTwelveAtMixedDistances();
  database::DBCoatTypeFilter filter;
  filter.metallic_only = filter.metallic_and_pearl = filter.pearl_only = 1;
  ASSERT_EQ(database::SearchDatabase(1, 0, filter, 1), 12);
  std::map<int, double> score_of;
  for (int i = 0; i < DBHitTable.count; ++i) score_of[DBHitTable.entry[i]] = DBHitTable.score[i];
  ASSERT_EQ(score_of.size(), 12u);

  PrepareTwoCoatProgress();
  ASSERT_EQ(DBHitTable.count, 12);
  EXPECT_EQ(DatabaseTotal(), 10);
  for (int i = 0; i < DBHitTable.count; ++i) {
    EXPECT_EQ(DBHitTable.score[i], score_of.at(DBHitTable.entry[i])) << "the score moves with its hit, row " << i;
    EXPECT_EQ(DBHitTable.step[i], 0);
    if (i > 0) {
      EXPECT_LE(DBHitTable.score[i - 1], DBHitTable.score[i]) << "row " << i;
    }
  }
  // The closest colour is entry 0 (no offset), the furthest entry 7 (offset 11).
  EXPECT_EQ(DBHitTable.entry[0], 0);
  EXPECT_EQ(DBHitTable.entry[11], 7);
  EXPECT_EQ(core::CalcProgressBlock.totalCalculationNumber, 1 + 10);  // one empty-base final match

  // The joint set-up keeps the search order.
  PrepareTwoCoatJointProgress();
  EXPECT_EQ(Entries(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(DatabaseTotal(), 10);

  // Without the check nothing is searched and no hit is left for the worker.
  core::WorkTable[0].JobFlags[0] = 0;
  PrepareTwoCoatProgress();
  EXPECT_EQ(DBHitTable.count, 0);
  EXPECT_EQ(DatabaseTotal(), 0);
}

TEST_F(SetupDatabaseStageTest, CoatFilterAndHitFilterBySetUp) {
  // Pairs of entries per coat code: the first uses absorption colorant 1, the second 3.
  const std::int16_t coats[4] = {database::kCoatTwoCoat, database::kCoatSolid, database::kCoatThreeCoat,
                                 database::kCoatCandy};
  for (int k = 0; k < 4; ++k) {
    for (int j = 0; j < 2; ++j) {
      StepSpec step;
      step.coat_code = coats[k];
      step.formula = {{0, j == 0 ? 1 : 3, 50.0f}};
      if (coats[k] != database::kCoatSolid) step.formula.push_back({1, 2, 50.0f});
      PutEntry(2 * k + j, {"X", "E" + std::to_string(2 * k + j), "", "", ""}, {step});
    }
  }
  BuildIndex();
  core::WorkRecord& w = core::WorkTable[0];
  w.SelectionStates[core::kAbsorption][1] = 1;
  w.SelectionStates[core::kMetallic][2] = 2;
  w.JobFlags[1] = 1;  // keep only formulas of selected colorants, where the set-up filters

  struct Case {
    const char* name;
    void (*setup)();
    std::vector<int> entries;
  } cases[] = {
      {"two-coat", PrepareTwoCoatProgress, {0}},
      {"joint two-coat", PrepareTwoCoatJointProgress, {0}},
      {"joint multi-layer", PrepareMultiLayerJointProgress, {0}},
      {"solid", PrepareSolidProgress, {2}},
      {"three-coat, no hit filter", PrepareThreeCoatProgress, {4, 5}},
      {"candy, no hit filter", PrepareCandyProgress, {6, 7}},
      {"multi-layer, no hit filter", PrepareMultiLayerProgress, {0, 1}},
  };
  for (const Case& c : cases) {
    c.setup();
    EXPECT_EQ(Entries(), c.entries) << c.name;
    EXPECT_EQ(DatabaseTotal(), static_cast<int>(c.entries.size())) << c.name;
  }

  w.JobFlags[1] = 0;
  PrepareTwoCoatProgress();
  EXPECT_EQ(Entries(), (std::vector<int>{0, 1}));
}

TEST_F(SetupDatabaseStageTest, NoHitsNoDatabaseFormulas) {
  BuildIndex();
  DBHitTable.count = 4;
  PrepareSolidProgress();
  EXPECT_EQ(DBHitTable.count, 0);
  EXPECT_EQ(DatabaseTotal(), 0);
}

}  // namespace
}  // namespace calc::testing
