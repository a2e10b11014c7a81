// "Convert": the start amounts and the candidate's mean, and whole conversions between two paint
// systems written from the synthetic set (so the source formula itself is there to find).

#include "gui/selection/formula_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "calc/tests/formulation_fixture.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/base_data_fixture.h"
#include "engine/recipe/convert_rule.h"

namespace gui::selection {
namespace {

using calc::testing::Known;
constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic;

// ConvertedStart takes the ids from the mapped formula and the amounts from the work, slot by slot
// within a group, each times the factor: 4, 2 and 10 at 0.5 become 2, 1 and 5.
TEST(ConvertedFormula, StartAmountsPairByPositionAndTheMeanIsCappedAt100) {
  core::GroupedFormula work{};
  // The ids stay -1 even where an amount is set below, so the expected amounts can only come from
  // the slot's position in its group, not from matching colorants.
  for (int i = 0; i < core::kGroupedSlots; ++i) work.Ids[i] = -1;
  work.Amounts[0] = 4, work.Amounts[1] = 2, work.Amounts[core::kMetallicSlot0] = 10;
  calc::WorkingFormula mapped;
  mapped.ids[kAbs][0] = 2, mapped.ids[kAbs][1] = 4, mapped.ids[kAbs][2] = 9;
  mapped.counts[kAbs] = 3;
  mapped.ids[kMet][0] = 17, mapped.counts[kMet] = 1;
  const calc::WorkingFormula start = ConvertedStart(work, mapped, 0.5);
  EXPECT_EQ(start.amounts[kAbs][0], 2.0);
  EXPECT_EQ(start.amounts[kAbs][1], 1.0);
  EXPECT_EQ(start.amounts[kAbs][2], 0.0) << "the work's third slot is empty";
  EXPECT_EQ(start.amounts[kMet][0], 5.0);
  EXPECT_EQ(start.ids[kAbs][2], 9);

  struct Case {
    double white[2], black[2];
    bool metallic_used;
    // Expected absorption and metallic amounts. In the third case the means are 75 and 50,
    // together 125, so both are multiplied by 100/125 = 0.8, which gives 60 and 40 and keeps their
    // ratio.
    double expected[2];
  } const cases[] = {
      {{40, 30}, {60, 20}, true, {50, 25}},  // 75: left alone
      {{60, 40}, {40, 60}, true, {50, 50}},  // exactly 100: left alone
      {{80, 45}, {70, 55}, true, {60, 40}},  // 125 scales to 100
      {{80, 45}, {70, 55}, false, {75, 0}},  // a group the source did not use gets 0
  };
  for (const Case& c : cases) {
    calc::WorkingFormula white, black;
    for (calc::WorkingFormula* f : {&white, &black}) {
      f->ids[kAbs][0] = 2, f->ids[kMet][0] = 17;
      f->counts[kAbs] = f->counts[kMet] = 1;
    }
    white.amounts[kAbs][0] = c.white[0], white.amounts[kMet][0] = c.white[1];
    black.amounts[kAbs][0] = c.black[0], black.amounts[kMet][0] = c.black[1];
    // An unused group must drop out before the total is capped. In the last case 75 is left alone
    // under 100; capping first would have shrunk it to 60.
    const bool used[4] = {true, c.metallic_used, false, false};
    const calc::WorkingFormula mean = MeanOfSearches(white, black, used);
    EXPECT_DOUBLE_EQ(mean.amounts[kAbs][0], c.expected[0]);
    EXPECT_DOUBLE_EQ(mean.amounts[kMet][0], c.expected[1]);
    EXPECT_EQ(mean.ids[kMet][0], 17);
  }
}

// Writes the same synthetic colorants to disk as two paint systems, the source folder a rule names
// and the working folder. Both hold identical data, so a conversion that maps colorants to
// themselves should come back close to the formula it started from.
class ConvertTest : public calc::testing::FormulationDatabaseTest {
 protected:
  static constexpr const char* kSourceFolder = "C:\\Corvane\\SourceSystem";

  void SetUp() override {
    FormulationDatabaseTest::SetUp();
    const core::DataPathTableRecord& p = core::DataPathTable;
    for (const std::string* path :
         {&p.OPTdataPath, &p.OPTCMPLXdataPath, &p.OPTdataImagePath, &p.OPTdataImage2Path, &p.OPTdataImage3Path})
      Touch(*path);
    core::CurrentHistoryStep = -1;
    WritePaintSystem(kSourceFolder);
    // The working folder gets its files only after the source folder; each call puts the data
    // paths back, so the load below reads the working system.
    WritePaintSystem(core::PrimaryDataFolder);
    ASSERT_EQ(core::LoadAllPrimaryData(), 0);
    // Base data are derived from the primary data, so they are computed after the load.
    engine::CalculateBaseData();
  }
  void TearDown() override {
    // The shared set back for the program's other tests, computed again only if it changed
    // and another test follows.
    if (calc::testing::MoreTestsFollow()) calc::testing::LoadSyntheticSet();
    // A test may leave a filler pattern in this global buffer, which would otherwise reach the
    // tests that follow.
    std::memset(core::ConvertRuleRecordBuffer, 0, sizeof core::ConvertRuleRecordBuffer);
    FormulationDatabaseTest::TearDown();
  }

  // Writes the colorants now in memory as a complete set of primary files under the folder. The
  // target is chosen through the global PrimaryDataFolder, so the paths are rebuilt after
  // redirecting it and again after restoring it.
  static void WritePaintSystem(const std::string& folder) {
    const std::string kept = core::PrimaryDataFolder;
    core::PrimaryDataFolder = folder;
    core::BuildDataPaths();
    ASSERT_TRUE(core::CreateEmptyPrimaryDataFiles());
    for (int category = 0; category < 4; ++category)
      for (int c = 0; c < calc::testing::kSetSize; ++c) {
        // Packing fills the record buffer that the next call writes, so the two must stay paired
        // for each colorant.
        core::PackPrimaryRecord(category, c);
        ASSERT_EQ(core::WritePrimaryData(core::kPrimaryWriteTaken + category, c), 0);
      }
    core::PrimaryDataFolder = kept;
    core::BuildDataPaths();
  }

  // Builds rule n in the shared record buffer and stores it. Each tuple holds a group, a source
  // colorant and its target ids, at most five, since the next source colorant's entries start
  // right after.
  static void WriteRule(int n, const std::vector<std::tuple<int, int, std::vector<int>>>& targets) {
    // Bytes of 0xff read as -1 in every 16-bit entry, meaning no target. The first 320 bytes are
    // then zeroed, which also terminates the folder name copied to offset 64.
    std::memset(core::ConvertRuleRecordBuffer, 0xff, sizeof core::ConvertRuleRecordBuffer);
    std::memset(core::ConvertRuleRecordBuffer, 0, 64 + 256);
    std::memcpy(core::ConvertRuleRecordBuffer + 64, kSourceFolder, std::strlen(kSourceFolder));
    for (const auto& [group, source, ids] : targets)
      for (std::size_t j = 0; j < ids.size(); ++j) {
        const auto v = static_cast<std::int16_t>(ids[j]);
        // Source 4 with its second target (j = 1) lands (4 * 5 + 1) * 2 = 42 bytes past the start
        // of its group's map.
        std::memcpy(core::ConvertRuleRecordBuffer + engine::kColorantMapOffset[group] + (source * 5 + j) * 2, &v, 2);
      }
    std::memcpy(core::ConvertRuleNames[n], "rule", 5);
    Touch(core::DataPathTable.ConvertPath);
    ASSERT_EQ(core::AccessConvertRule(core::kConvertRuleWrite, n), 0);
  }

  // Work 0 whose target is `known` predicted over its substrate, with `known` as its formula.
  static void Work(const Known& known, int mode) {
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;
    core::FormulaTotal(w) = known.Total();
    engine::SimulateFormulaReflectance(known.f.View(), w.TargetSpectra, w.SubstrateSpectra);
    // First slot of each group in the flat formula, where group g's colorant k goes to kFirst[g] +
    // k.
    static constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    for (int i = 0; i < core::kGroupedSlots; ++i) w.TargetFormula.Ids[i] = -1, w.TargetFormula.Amounts[i] = 0.0;
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < known.f.counts[g]; ++k) {
        w.TargetFormula.Ids[kFirst[g] + k] = known.f.ids[g][k];
        w.TargetFormula.Amounts[kFirst[g] + k] = known.f.amounts[g][k];
      }
    // The mode selects the rule: the tests pair 1003 with rule 3 and 1004 with rule 4, while 999
    // converts nothing.
    w.CalculationMode = static_cast<std::int16_t>(mode);
  }
};

TEST_F(ConvertTest, TheWorksRuleConvertsIntoOutputZeroAndTheEditorsRuleStays) {
  Known known;
  known.Add(kAbs, 2, 3.0).Add(kAbs, 4, 1.5).Add(kMet, 1, 9.0);
  Work(known, 1003);
  // Colorant 2 is a target of both absorption sources, yet the result must list it once: ids 2 and
  // 4, then an empty slot.
  WriteRule(3, {{kAbs, 2, {2}}, {kAbs, 4, {4, 2}}, {kMet, 1, {1}}});
  // The editor meanwhile shows another rule, unsaved.
  std::memset(core::ConvertRuleRecordBuffer, 0x5a, sizeof core::ConvertRuleRecordBuffer);
  // A marker in another output, looked for after the file is read back.
  core::OutputTable[7].Formula.Ids[0] = 5;
  // An old prediction beyond the instrument's geometries must not survive.
  core::MeasureConditions.GeometryCount = 4;
  core::OutputTable[0].PredictedSpectra[4][0] = 0.5;
  const core::WorkRecord before = core::WorkTable[0];

  const ConversionResult r = ConvertWorkFormula(0);
  ASSERT_EQ(r.outcome, ConversionOutcome::kConverted) << r.message;
  for (std::uint8_t b : core::ConvertRuleRecordBuffer) ASSERT_EQ(b, 0x5a);
  const core::OutputRecord& o = core::OutputTable[0];
  EXPECT_EQ(o.Formula.Ids[0], 2);
  EXPECT_EQ(o.Formula.Ids[1], 4);
  EXPECT_EQ(o.Formula.Ids[2], -1);
  EXPECT_EQ(o.Formula.Ids[core::kMetallicSlot0], 1);
  // The amounts come from a search, so they are held to within a tenth of the source amounts
  // rather than to equality.
  EXPECT_NEAR(o.Formula.Amounts[0], 3.0, 0.3);
  EXPECT_NEAR(o.Formula.Amounts[core::kMetallicSlot0], 9.0, 0.9);
  EXPECT_EQ(core::CurrentOutput, 0);
  EXPECT_EQ(o.PredictedSpectra[4][0], 0.0);
  const core::WorkRecord& w = core::WorkTable[0];
  EXPECT_EQ(std::memcmp(&w.TargetSpectra, &before.TargetSpectra, sizeof w.TargetSpectra), 0);
  EXPECT_EQ(std::memcmp(&w.SubstrateSpectra, &before.SubstrateSpectra, sizeof w.SubstrateSpectra), 0);
  // Candidate minus target at every geometry, from the prediction over the white substrate.
  core::AngleSpectra over_white{};
  engine::SimulateFormulaReflectance(engine::GroupsOf(o.Formula), over_white,
                                     engine::ConditionedStdSubstrateSpectraW());
  for (int g = 0; g < 4; ++g) {
    EXPECT_DOUBLE_EQ(o.PredictedSpectra[g][15], over_white[g][15]) << g;
    double lp[3], lt[3];
    calc::LabOf(over_white[g], lp);
    calc::LabOf(w.TargetSpectra[g], lt);
    EXPECT_NEAR(o.ColourValues[g][0], lp[0] - lt[0], 1e-9) << g;
    EXPECT_NEAR(o.ColourValues[g][3], calc::DeltaEOf(lp, lt), 1e-9) << g;
  }
  // What the file holds, other outputs written again as they were.
  core::ClearOutputData(0);
  // Output 0 was cleared in memory first, so what is checked next can only come from the file.
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kMetallicSlot0], 1);
  EXPECT_EQ(core::OutputTable[7].Formula.Ids[0], 5);
}

TEST_F(ConvertTest, NothingToConvertAndFailuresStopWithTheWorkingSystemLoaded) {
  Known known;
  known.Add(kAbs, 2, 3.0);
  Work(known, 999);
  core::OutputTable[0].Formula.Ids[0] = 6;
  EXPECT_EQ(ConvertWorkFormula(0).outcome, ConversionOutcome::kNothing);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 6);

  // A rule whose paint system cannot be read: no prediction with the wrong system's data.
  Work(known, 1004);
  WriteRule(4, {{kAbs, 2, {2}}});
  // The rule stays readable; only the paint system it points to is gone.
  std::filesystem::remove_all(Host(std::string(kSourceFolder)));
  core::AngleSpectra probe_before{};
  // The same formula is predicted before and after the failed conversion. Exact equality shows
  // that the colorant data in memory again give the working system's results.
  engine::SimulateFormulaReflectance(known.f.View(), probe_before, core::WorkTable[0].SubstrateSpectra);
  const core::AngleSpectra target = core::WorkTable[0].TargetSpectra;
  const ConversionResult r = ConvertWorkFormula(0);
  EXPECT_EQ(r.outcome, ConversionOutcome::kFailed);
  EXPECT_EQ(r.message, "The colorant data of the paint system to convert from could not be read.");
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 6);
  core::AngleSpectra probe_after{};
  engine::SimulateFormulaReflectance(known.f.View(), probe_after, core::WorkTable[0].SubstrateSpectra);
  EXPECT_EQ(probe_after, probe_before);
  EXPECT_EQ(core::WorkTable[0].TargetSpectra, target);

  // An empty formula converts nothing.
  Work(Known{}, 1004);
  // The source folder is still missing here, so this message also shows that the empty formula is
  // detected before the source system is read.
  EXPECT_EQ(ConvertWorkFormula(0).message, "There is no colorant in the formula.");
}

}  // namespace
}  // namespace gui::selection
