// SEARCH COR of the eight-language window on a small database set: the five nearest records by
// the sum of their differences become the candidates in ascending order, the history is
// emptied, and a search without hits keeps the stored candidates.

#include "app/editions/eight_language/rd_search.h"

#include <gtest/gtest.h>

#include <string>

#include "app/mainwindow/tests/formulation_run_fixture.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"

namespace app::testing {
namespace {

using database::testing::PutEntry;
using database::testing::Sample;
using database::testing::StepSpec;
using platform::text::FromField;
constexpr int kWork = 5;

class RdSearchCorTest : public FormulationRunTest {
 protected:
  void SetUp() override {
    FormulationRunTest::SetUp();
    core::DBSetSelector = 0;
    core::TextureKind = 0;
    core::ClearWorkSlot(kWork);
    core::WorkTable[kWork].TargetSpectra = Sample(0.10, 0.50, 12.0);
    core::CurrentWork = kWork;
  }
  static StepSpec Metallic(double centre) {
    StepSpec s;
    s.coat_code = 0;
    s.spectra = Sample(0.10, 0.50, centre);
    return s;
  }
};

TEST_F(RdSearchCorTest, TheFiveNearestBecomeTheCandidatesInAscendingOrder) {
  // Six records, the nearest put in the middle.
  const double centres[6] = {12.5, 12.3, 12.05, 12.2, 12.6, 12.1};
  for (int e = 0; e < 6; ++e) PutEntry(e, {"E" + std::to_string(e), "", "", "", ""}, {Metallic(centres[e])});
  database::BuildSearchIndex(0);
  core::HistoryTable[0].TrialKind = 2;
  EXPECT_EQ(rd::SearchCorrectionCandidates(kWork), "");
  const char* expected[5] = {"E2", "E5", "E3", "E1", "E0"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(FromField(core::OutputTable[c].HeaderText1), expected[c]) << c;
  EXPECT_EQ(core::OutputTable[5].PredictedSpectra[0][0], 0.0) << "only five";
  EXPECT_EQ(core::CurrentOutput, 0);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0) << "the history is emptied and stored";
}

TEST_F(RdSearchCorTest, WithoutAHitTheStoredCandidatesStay) {
  database::BuildSearchIndex(0);
  core::OutputTable[0].PredictedSpectra[0][0] = 0.3;
  ASSERT_EQ(core::AccessOutputData(kWork, core::kOutputWriteAll, 0), 0);
  EXPECT_EQ(rd::SearchCorrectionCandidates(kWork), "Nothing Data.     ");
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.3);
}

}  // namespace
}  // namespace app::testing
