// SEARCH through the command-file window's protocol on small database sets: the passes over
// the private, user and general sets, the merged ranking, the candidate rows, the coat-kind
// row and the refusals, and the re-evaluation of the best hits.

#include "app/editions/command_file/search_command.h"

#include <gtest/gtest.h>

#include "app/editions/command_file/tests/command_run_fixture.h"
#include "core/data/state/database_set.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"

namespace app::testing {
namespace {

using database::testing::PutEntry;
using database::testing::Sample;
using database::testing::StepSpec;
using platform::text::FromField;
constexpr int kWork = 6;
const std::vector<std::string> kCompleted = {"2:PROGRESS", "3:COMPLETED", "1:IDLE"};
const std::vector<std::string> kError = {"2:PROGRESS", "5:ERROR", "1:IDLE"};

class SearchCommandTest : public CommandRunTest {
 protected:
  // Writes the work's target, a light solid, and gives a solid step whose stored colour is its
  // own formula's: near the target, not on it.
  static StepSpec TargetAndNearSolid() {
    core::WorkRecord& w = core::WorkTable[kWork];
    w.SubstrateSpectra = engine::ConditionedStdSubstrateSpectraW();
    engine::SimulateFormulaReflectance(
        calc::testing::Known().Add(0, kSetBlack, 1.0).Add(0, 1, 8.0).Add(3, kSetWhite, 91.0).f.View(), w.TargetSpectra,
        w.SubstrateSpectra);
    EXPECT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    StepSpec near = Solid(0, 0, 0);
    engine::SimulateFormulaReflectance(
        calc::testing::Known().Add(0, kSetBlack, 1.5).Add(0, 1, 6.0).Add(3, kSetWhite, 92.5).f.View(), near.spectra,
        w.SubstrateSpectra);
    return near;
  }
  void SetUp() override {
    CommandRunTest::SetUp();
    // General set: entries 0 and 1 of solid colours, 1 the closer one to the target; a
    // two-coat entry 2. Private set: entry 0, further away.
    core::DBSetSelector = 0;
    PutEntry(0, {"1CS", "CODE-A", "PRODUCT-A", "", "MAKER-A"}, {Solid(0.12, 0.46, 12.8)});
    PutEntry(1, {"1CS", "CODE-B", "PRODUCT-B", "", "MAKER-B"}, {Solid(0.10, 0.50, 12.5)});
    PutEntry(2, {"2CM/P", "CODE-C", "PRODUCT-C", "", "MAKER-C"}, {Metallic()});
    core::DBSetSelector = 1;
    PutEntry(0, {"1CS", "CODE-P", "PRODUCT-P", "", "MAKER-P"}, {Solid(0.14, 0.42, 13.2)});
    core::DBSetSelector = 0;
    database::BuildSearchIndex(0);
    core::ClearWorkSlot(kWork);
    core::WorkTable[kWork].TargetSpectra = Sample(0.10, 0.50, 12.0);
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  }
  static StepSpec Solid(double base, double peak, double centre) {
    StepSpec s;
    s.coat_code = 1;
    s.spectra = Sample(base, peak, centre);
    s.formula = {{0, kSetBlack, 1.5f}, {0, 1, 6.0f}, {3, kSetWhite, 92.5f}};
    s.aux = {{3, 0, 2.0f}};
    return s;
  }
  static StepSpec Metallic() {
    StepSpec s;
    s.coat_code = 0;
    s.spectra = Sample(0.10, 0.50, 12.0);
    return s;
  }
  static std::string Search(const std::string& sets, const std::string& kinds, const std::string& mode,
                            const std::string& texts = "\r\n\r\n\r\n") {
    return "SEARCH\r\n" + sets + "\r\n" + texts + kinds + "\r\n" + mode + "\r\n";
  }
};

TEST_F(SearchCommandTest, TheSetsAreSearchedAndTheHitsRankedIntoCandidates) {
  RecordingWindow window;
  ASSERT_EQ(Run(window, 7, Search("111", "10000000", "0")), 0);
  EXPECT_EQ(window.statuses, kCompleted);
  // Two general hits and the private one, best first; the two-coat entry is filtered out.
  const core::OutputRecord* o = core::OutputTable;
  EXPECT_EQ(o[0].OutputMark2, 1);
  EXPECT_EQ(o[0].OutputMark4, 0);
  EXPECT_EQ(FromField(o[0].Comment), "0000000100G");
  EXPECT_EQ(FromField(o[0].HeaderText2), "CODE-B");
  EXPECT_LT(o[0].ColourValues[2][3], o[1].ColourValues[2][3]);
  EXPECT_EQ(o[0].OutputMark1, 3) << "coat code 1 is a solid";
  EXPECT_EQ(o[0].Formula.Ids[0], kSetBlack);
  EXPECT_FLOAT_EQ(static_cast<float>(o[0].Formula.Amounts[core::kFlopSlot0]), 92.5f);
  EXPECT_EQ(o[0].ExtraIds[0], 0);
  EXPECT_EQ(o[2].OutputMark4, 1) << "the private hit is the furthest";
  EXPECT_EQ(o[3].PredictedSpectra[0][0], 0.0) << "three hits";
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 3);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  EXPECT_EQ(core::WorkTable[kWork].AngleWeights[5], 90);
  const std::string result = Result(7);
  EXPECT_EQ(result.rfind("SEARCH RESULT\r\n01\r\nG\r\n1-0\r\nMAKER-B\r\nCODE-B\r\n", 0), 0u) << result;
}

TEST_F(SearchCommandTest, OnlyTheChosenSetsAreSearched) {
  RecordingWindow window;
  ASSERT_EQ(Run(window, 7, Search("001", "10000000", "0")), 0);
  EXPECT_EQ(core::OutputTable[0].OutputMark4, 1);
  EXPECT_EQ(core::OutputTable[1].PredictedSpectra[0][0], 0.0);
  ASSERT_EQ(Run(window, 7, Search("000", "10000000", "0")), 0);
  EXPECT_EQ(window.statuses, kCompleted);
  EXPECT_EQ(Result(7), "SEARCH RESULT\r\nNO Hit Data.\r\n\r\n");
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.0);
}

TEST_F(SearchCommandTest, SeveralCoatKindsJoinThePatternAndOpenTheFilter) {
  RecordingWindow window;
  ASSERT_EQ(Run(window, 7, Search("100", "00010100", "0")), 0);
  EXPECT_EQ(FromField(database::DBSearchCriteria.header_pattern1), "2CM/P,3CM/P");
  // The two-coat entry matches its pattern; the solids do not.
  EXPECT_EQ(core::OutputTable[0].OutputMark2, 2);
  EXPECT_EQ(core::OutputTable[1].PredictedSpectra[0][0], 0.0);
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 0);
  const database::DBCoatTypeFilter two = commandfile::SearchCoatFilter(0, 0);
  EXPECT_EQ(two.metallic_only + two.metallic_and_pearl + two.pearl_only, 3);
  EXPECT_EQ(two.high_complex, 2);
  EXPECT_EQ(commandfile::SearchCoatFilter(108, 1).high_complex, 6);
  EXPECT_EQ(commandfile::SearchCoatFilter(108, 1).metallic_only, 0);
  EXPECT_EQ(commandfile::SearchCoatFilter(6, 0).candy_only, 1);
  EXPECT_EQ(commandfile::CoatTypeOfCoatKind(7), 108);
  EXPECT_EQ(commandfile::SearchCoatFilter(3, 0).solid_only, 1);
  EXPECT_EQ(commandfile::SearchCoatFilter(4, 0).three_coat_only, 1);
  // Only the types a stored coat code loads as filter: the others search with no filter.
  for (int coat : {1, 2, 5, 7, 109, 200, 204, -1})
    EXPECT_TRUE(commandfile::SearchCoatFilter(coat, 0).AllZero()) << coat;
}

TEST_F(SearchCommandTest, MalformedRowsAreRefused) {
  core::WorkTable[kWork].CoatType = 6;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  struct Case {
    const char* kinds;
    const char* mode;
    int coat_type_after;
  };
  // A short kinds row changes nothing; a bad mode is found after the first kind was stored.
  const Case cases[] = {{"1001", "0", 6}, {"00000000", "0", 6}, {"01000000", "2", 3}};
  for (const Case& c : cases) {
    RecordingWindow window;
    EXPECT_EQ(Run(window, 7, Search("111", c.kinds, c.mode)), -1) << c.kinds;
    EXPECT_EQ(window.statuses, kError) << c.kinds;
    EXPECT_EQ(Result(7), "<none>");
    core::ClearTargetData(0);
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[kWork].CoatType, c.coat_type_after) << c.kinds;
  }
}

TEST_F(SearchCommandTest, HeaderTextsNarrowTheSearch) {
  RecordingWindow window;
  ASSERT_EQ(Run(window, 7, Search("110", "10000000", "0", "MAKER-A\r\n\r\n\r\n")), 0);
  EXPECT_EQ(core::OutputTable[0].OutputMark2, 0);
  EXPECT_EQ(core::OutputTable[1].PredictedSpectra[0][0], 0.0);
}

// Mode 1 re-optimises each hit's formula against the target: the best candidate then
// matches better than the stored colour it came with.
TEST_F(SearchCommandTest, ReevaluationReoptimisesTheHitsFormulas) {
  const StepSpec near = TargetAndNearSolid();
  core::DBSetSelector = 0;
  PutEntry(3, {"1CS", "CODE-D", "PRODUCT-D", "", "MAKER-D"}, {near});
  database::BuildSearchIndex(0);
  RecordingWindow window;
  ASSERT_EQ(Run(window, 7, Search("100", "10000000", "0")), 0);
  ASSERT_EQ(core::OutputTable[0].OutputMark2, 3);
  const double stored = core::OutputTable[0].ColourValues[3][3];
  ASSERT_EQ(Run(window, 7, Search("100", "10000000", "1")), 0);
  EXPECT_EQ(window.statuses, kCompleted);
  EXPECT_LT(core::OutputTable[0].ColourValues[3][3], stored);
  EXPECT_LT(core::OutputTable[0].ColourValues[3][3], 1.0);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(Result(7).rfind("SEARCH RESULT\r\n01\r\n", 0), 0u);
}

// The work takes the coat type of the best candidate after the re-evaluation, not of the
// search's best hit: a two-coat entry whose stored colour is the target's, but whose formula
// cannot give that colour, falls behind a solid one.
TEST_F(SearchCommandTest, ReevaluationLeavesTheWorkInTheBestCandidatesCoatType) {
  core::WorkRecord& w = core::WorkTable[kWork];
  const StepSpec near = TargetAndNearSolid();
  StepSpec exact = Metallic();
  exact.spectra = w.TargetSpectra;
  exact.formula = {{0, kSetBlack, 100.0f}};  // black alone cannot give a light colour
  core::DBSetSelector = 0;
  PutEntry(3, {"1CS", "CODE-D", "PRODUCT-D", "", "MAKER-D"}, {near});
  PutEntry(4, {"2CM/P", "CODE-E", "PRODUCT-E", "", "MAKER-E"}, {exact});
  database::BuildSearchIndex(0);
  RecordingWindow window;
  ASSERT_EQ(Run(window, 7, Search("100", "10010000", "0")), 0);
  ASSERT_EQ(core::OutputTable[0].OutputMark2, 4) << "the stored colour ranks the two-coat entry first";
  ASSERT_EQ(core::WorkTable[kWork].CoatType, 0);
  ASSERT_EQ(Run(window, 7, Search("100", "10010000", "1")), 0);
  EXPECT_EQ(window.statuses, kCompleted);
  ASSERT_EQ(core::OutputTable[0].OutputMark1, 3) << "the solid candidate is the best after the re-evaluation";
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 3);
  core::ClearTargetData(0);
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 3) << "and it is stored";
}

}  // namespace
}  // namespace app::testing
