#pragma once
// The correction workers' fixture: the formulation tests' synthetic set and instrument,
// work 0 as a job whose target is the prediction of a known formula, a measured first batch
// mixed from that formula with one colorant short, batch sizes that leave room to add, a
// private data folder with empty history files, and scripted prompts.
//
// The workers run on the test's own thread, so their message boxes are answered at once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "calc/calculation_setup.h"
#include "calc/correction_flow.h"
#include "calc/tests/two_coat_fixture.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace calc::testing {

inline constexpr double kTrialBatch = 500.0;  // in the can before adding
inline constexpr double kBatchSize = 1000.0;  // what the can may reach
inline constexpr double kUntouched = -77.0;   // a sentinel in rows a run must leave alone

// `aim` as mixed with 10 % too little of colorant (group, entry), its pigments made up to
// the aim's total again (the searches keep a formula's total).
inline Known OneShort(const Known& aim, int group, int entry) {
  Known k = aim;
  k.f.amounts[group][entry] *= 0.9;
  const double scale = aim.Total() / k.Total();
  for (int g = 0; g < 4; ++g)
    for (int i = 0; i < 6; ++i) k.f.amounts[g][i] *= scale;
  return k;
}

class CorrectionThreadTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { LoadSyntheticSet(); }

 protected:
  void SetUp() override {
    ResetFormulationConditions();
    saved_folder_ = core::DataFolder;
    saved_primary_ = core::PrimaryDataFolder;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("orbanth_corr_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::fs::SetDriveRoot(root_);
    core::DataFolder = "C:\\Corvane\\RiVodi";
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);

    for (int w = 0; w < 3; ++w) core::ClearWorkSlot(w);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::ClearCalcProgress();
    core::CurrentWork = 0;
    core::CurrentOutput = -1;
    core::CurrentHistoryStep = 1;
    core::TextureKind = 0;
    core::ReferenceCorrectionSwitch = 0;
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    for (int w = 0; w < 3; ++w) core::ClearWorkSlot(w);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::ClearCalcProgress();
    core::CorrectionSelection = core::CorrectionSelectionRecord{};
    core::CurrentHistoryStep = -1;
    core::TextureKind = 0;
    core::ReferenceCorrectionSwitch = 0;
    core::DataFolder = saved_folder_;
    core::PrimaryDataFolder = saved_primary_;
    core::BuildDataPaths();
    std::filesystem::remove_all(root_);
  }

  // Empty history files, as a fresh data folder holds them.
  static void MakeHistoryFiles() {
    const core::DataPathTableRecord& t = core::DataPathTable;
    Zeros(t.HSTdataPath, core::kHistoryRecordSize);
    Zeros(t.HSTSdataPath, core::kHistorySideRecordSize);
    for (const std::string* p : {&t.HSTdataImagePath, &t.HSTdataImage2Path, &t.HSTdataImage3Path})
      Zeros(*p, core::kImageDataRecordSize);
  }
  static void Zeros(const std::string& path, std::size_t record_size) {
    std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
    platform::fs::RecordFile f;
    ASSERT_TRUE(f.Open(path, record_size, platform::fs::RecordFile::Access::ReadWriteCreate));
    ASSERT_TRUE(f.SetLength(2000));
  }

  // Work 0 as a `coat` job aiming at `aim`, with every class's "Add" switch on in both coats.
  static void MakeJob(int coat, const Known& aim, int correction_type = 1) {
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = coat;
    w.CorrectionType = correction_type;
    w.JobMode = 1;  // "Batch Correction"
    engine::BatchSize(w) = kBatchSize;
    engine::BaseBatchSize(w) = kBatchSize;
    for (int c = 0; c < 4; ++c) w.ClassLists[1][c] = w.ClassLists[3][c] = 1;
    SimulateFormulaReflectance(aim.f.View(), w.TargetSpectra, w.SubstrateSpectra);
  }

  // Trial row `row` holds `formula` as mixed, `batch` in the can (both coats).
  static void SetTrialRow(int row, const Known& formula, double batch = kTrialBatch) {
    core::HistoryRecord& h = core::HistoryTable[row];
    static constexpr int kSlot0[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    static constexpr int kSize[4] = {6, 3, 3, 3};
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < kSize[g]; ++k) {
        h.Formula.Ids[kSlot0[g] + k] = formula.f.ids[g][k];
        h.Formula.Amounts[kSlot0[g] + k] = formula.f.ids[g][k] >= 0 ? formula.f.amounts[g][k] : 0.0;
      }
    engine::WeightBeforeAdding(h) = batch;
    engine::BaseWeightBeforeAdding(h) = batch;
  }

  // May-add colorants of a kind and layer of work 0.
  static void Allow(int kind, int layer, std::initializer_list<int> ids) {
    for (int id : ids) core::WorkTable[0].SelectionStates[layer * 4 + kind][id] = 1;
  }

  // Marks rows the worker must not touch when it fails, and checks them afterwards.
  static void MarkUntouched() {
    core::OutputTable[0].ColourValues[0][3] = kUntouched;
    core::HistoryTable[std::max(core::CurrentHistoryStep, 0)].ColourValues[0][3] = kUntouched;
  }
  static void ExpectUntouched(const char* what) {
    EXPECT_EQ(core::OutputTable[0].ColourValues[0][3], kUntouched) << what;
    EXPECT_EQ(core::HistoryTable[std::max(core::CurrentHistoryStep, 0)].ColourValues[0][3], kUntouched) << what;
  }

  static int Status() { return core::CalcProgressBlock.CalcStatus.load(); }
  static int Done(int slot) { return core::CalcProgressBlock.stageCount[slot].done.load(); }

  // The outputs a run left: those with a colorant.
  static int OutputCount() {
    int n = 0;
    while (n < core::kOutputCount && core::OutputTable[n].Formula.Ids[0] + core::OutputTable[n].Formula.Ids[6] +
                                             core::OutputTable[n].Formula.Ids[9] +
                                             core::OutputTable[n].Formula.Ids[12] !=
                                         -4)
      ++n;
    return n;
  }

  // The largest ΔE*ab of a formula's prediction against work 0's target.
  static double WorstDeltaE(const Known& k) {
    core::AngleSpectra p{};
    SimulateFormulaReflectance(k.f.View(), p, core::WorkTable[0].SubstrateSpectra);
    double worst = 0.0;
    for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g) {
      double a[3], b[3];
      LabOf(p[g], a);
      LabOf(core::WorkTable[0].TargetSpectra[g], b);
      worst = std::max(worst, DeltaEOf(a, b));
    }
    return worst;
  }

  // The largest ΔE*ab over the matching geometries of an output.
  static double WorstDeltaE(int output) {
    double worst = 0.0;
    for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g)
      worst = std::max(worst, core::OutputTable[output].ColourValues[g][3]);
    return worst;
  }

  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
  std::filesystem::path root_;
  std::string saved_folder_, saved_primary_;
};

}  // namespace calc::testing
