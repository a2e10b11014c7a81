// The parameter-table fit against works stored in a data folder.

#include <gtest/gtest.h>

#include "core/data/records/data_paths.h"
#include "core/data/records/output_files.h"
#include "core/data/records/parameter_file.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/tests/data_test_support.h"
#include "engine/optics/basedata/parameter_fit.h"
#include "engine/optics/tests/base_data_fixture.h"

namespace engine {
namespace {

class ParameterFitTest : public core::testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    testing::ClearPrimaryAndConstants();
    synthetic::SetFiveAngleInstrument();
    ASSERT_TRUE(core::CreateEmptyPrimaryDataFiles());
    core::ParameterTable = core::ParameterTableRecord{};
    std::uint8_t bytes[core::kParameterFileSize];
    core::PackParameterTable(core::ParameterTable, bytes);
    Put(core::DataPathTable.prdataPath, std::vector<std::uint8_t>(bytes, bytes + sizeof bytes));
    Put(core::DataPathTable.prdataImgPath, std::vector<std::uint8_t>(core::kParameterImageFileSize, 0));
    stored_ = Bytes(core::DataPathTable.prdataPath);
    core::LoadAllPrimaryData();
    for (auto& w : core::WorkTable) w.Name[0] = '\0';
    // The output files of a data folder (the image files only with image angles).
    Zeros(core::DataPathTable.OPTdataPath, core::kOutputRecordSize, 0);
    Zeros(core::DataPathTable.OPTCMPLXdataPath, core::kOutputComplexRecordSize, 0);
  }
  void TearDown() override {
    testing::ClearPrimaryAndConstants();
    for (auto& w : core::WorkTable) w.Name[0] = '\0';
    DataFolderTest::TearDown();
  }
  // A named work with a measured target whose first output is `formula`.
  static void StoreWork(int w, const core::GroupedFormula& formula, double target) {
    std::snprintf(core::WorkTable[w].Name, sizeof core::WorkTable[w].Name, "Work %d", w);
    for (auto& row : core::WorkTable[w].TargetSpectra) row.fill(target);
    core::WorkTable[w].CoatType = 0;
    for (auto& o : core::OutputTable) o = core::OutputRecord{};
    core::OutputTable[0].Formula = formula;
    ASSERT_EQ(core::AccessOutputData(w, core::kOutputWriteAll, 0), 0);
  }
  static core::GroupedFormula Empty() {
    core::GroupedFormula f{};
    for (int i = 0; i < core::kGroupedSlots; ++i) f.Ids[i] = -1;
    return f;
  }
  std::vector<std::uint8_t> stored_;
};

TEST_F(ParameterFitTest, WorksWithoutAFormulaOrWithoutATargetLeaveTheTableUnchanged) {
  core::GroupedFormula one = Empty();
  one.Ids[0] = 0, one.Amounts[0] = 5.0;
  StoreWork(3, Empty(), 0.5);
  StoreWork(4, one, 0.0);
  core::ParameterTable.CalcParameters[2][1] = 3.25f;
  const core::ParameterTableRecord before = core::ParameterTable;
  FitParameterTable();
  EXPECT_EQ(std::memcmp(&before, &core::ParameterTable, sizeof before), 0);
  EXPECT_EQ(ParameterFitWorkFlags[3], 0);
  EXPECT_EQ(ParameterFitWorkFlags[4], 0);
  EXPECT_EQ(ParameterFitFormulaTables[4].Ids[0], 0);
  EXPECT_EQ(ParameterFitFormulaTables[4].Amounts[0], 5.0);
  EXPECT_EQ(ParameterFitFormulaTables[5].Ids[0], -1);
  EXPECT_EQ(ParameterFitRangeTable[1].steps, 20);
  EXPECT_EQ(ParameterFitRangeTable[16].steps, 0);
}

TEST_F(ParameterFitTest, ARowFitKeepsTheTrialTableAcrossItsReloadsAndSavesNothing) {
  FitParameterTable();  // no work: only the ranges are set
  // Each trial reloads the primary data and runs the base data: three trials show that as well
  // as the fifty-one of the full range.
  ParameterFitRangeTable[4].steps = 2;
  core::GroupedFormula one = Empty();
  one.Ids[0] = 0, one.Amounts[0] = 5.0;
  ParameterFitFormulaTables[0] = one;
  ParameterFitWorkFlags[0] = 1;
  for (auto& row : core::WorkTable[0].TargetSpectra) row.fill(0.4);
  core::ParameterTable.CalcParameters[5][3] = 0.77f;  // fitted before, not in the file
  FitParameterRow(4);
  // Nothing reads row 4 yet, so every step scores alike and the lower bound wins.
  for (int g = 0; g < 10; ++g) EXPECT_EQ(core::ParameterTable.CalcParameters[4][g], 0.0f) << g;
  EXPECT_EQ(core::ParameterTable.CalcParameters[5][3], 0.77f);
  EXPECT_EQ(Bytes(core::DataPathTable.prdataPath), stored_);
  EXPECT_EQ(core::BaseDataReady.load(), 1);
}

}  // namespace
}  // namespace engine
