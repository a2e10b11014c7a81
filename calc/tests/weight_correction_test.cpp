// The correction by added weight: what the can holds, the correction settings' paths, the
// two refusals, the trial row and history step it leaves, and what a stop leaves.

#include "calc/weight_correction.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "calc/tests/two_coat_fixture.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/record_buffers.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/under_tint.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kFlop = core::kFlopControl;

TEST(DualScanTotalTest, CandidatesSpreadAroundTheLayerTotalWithinFiveAndHundred) {
  const double expected[10] = {90, 54, 63, 72, 81, 90, 99, 100, 100, 100};
  for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(DualScanTotal(90.0, i), expected[i]) << i;
  EXPECT_DOUBLE_EQ(DualScanTotal(8.0, 1), 5.0);  // 4.8 raised to the lower limit
}

// Work 0 as a two-coat job whose first batch (row 0) was mixed and whose row 1 the Re-Input
// dialog filled; the history files live in a private data folder.
class WeightCorrectionTest : public TwoCoatTest {
 protected:
  void SetUp() override {
    TwoCoatTest::SetUp();
    root_ = std::filesystem::temp_directory_path() / ("orbanth_weight_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    platform::fs::SetDriveRoot(root_);
    saved_folder_ = core::DataFolder;
    core::DataFolder = "C:\\Orbanth\\Data";
    core::BuildDataPaths();
    const core::DataPathTableRecord& t = core::DataPathTable;
    Zeros(t.HSTdataPath, core::kHistoryRecordSize);
    Zeros(t.HSTSdataPath, core::kHistorySideRecordSize);
    for (const std::string* p : {&t.HSTdataImagePath, &t.HSTdataImage2Path, &t.HSTdataImage3Path})
      Zeros(*p, core::kImageDataRecordSize);
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    core::ClearHistoryData(0);
    for (int s = 0; s < core::kHistorySteps; ++s) {
      core::HistoryRecord& h = core::HistoryTable[s];
      for (auto& id : h.Formula.Ids) id = -1;
      for (auto& id : h.ExtraIds) id = -1;
      for (auto& id : h.Slots.Ids) id = -1;
    }
    core::WorkRecord& w = core::WorkTable[0];
    Known aim = Aim();
    MakeTarget(aim);
    core::FormulaTotal(w) = aim.Total();
    engine::BatchSize(w) = 1000.0;
    for (int c = 0; c < 4; ++c) w.ClassLists[1][c] = w.ClassLists[3][c] = 1;  // every class may be added to
    core::CurrentHistoryStep = 1;
    core::CalcProgressBlock.workIndex = 0;
    core::CalcProgressBlock.trialIndex = 1;
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    core::DataFolder = saved_folder_;
    core::BuildDataPaths();
    std::filesystem::remove_all(root_);
    core::ClearHistoryData(0);
    TwoCoatTest::TearDown();
  }

  static void Zeros(const std::string& path, std::size_t size) {
    std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
    platform::fs::RecordFile f;
    ASSERT_TRUE(f.Open(path, size, platform::fs::RecordFile::Access::ReadWriteCreate));
    ASSERT_TRUE(f.SetLength(2000));
  }

  static Known Aim() {
    Known k;
    k.Add(kAbs, 2, 6.0).Add(kAbs, 4, 1.5).Add(kAbs, 6, 0.6).Add(kMet, 1, 4.0).Add(kFlop, 2, 1.2);
    return k;
  }
  // The aim with one colorant at 90 %: absorption colorant 2 (the default) or another entry.
  static Known Short(int cls = kAbs, int entry = 0) {
    Known k = Aim();
    k.f.amounts[cls][entry] *= 0.9;
    return k;
  }
  static void PutFormula(core::HistoryRecord& h, const Known& k) {
    static constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    for (int g = 0; g < 4; ++g)
      for (int i = 0; i < k.f.counts[g]; ++i)
        h.Formula.Ids[kFirst[g] + i] = k.f.ids[g][i], h.Formula.Amounts[kFirst[g] + i] = k.f.amounts[g][i];
  }
  // Row 0 the mixed batch, row 1 the same ids with `weighed` as the entered amounts.
  static void Mix(const Known& batch, const Known& weighed, double quantity) {
    PutFormula(core::HistoryTable[0], batch);
    engine::WeightBeforeAdding(core::HistoryTable[0]) = quantity;
    engine::FinalWeight(core::HistoryTable[0]) = quantity;
    PutFormula(core::HistoryTable[1], weighed);
    engine::WeightBeforeAdding(core::HistoryTable[1]) = quantity;
  }

  // The grouped form of `k` after `limit` rounds of the optimiser at `total`.
  static core::GroupedFormula Optimised(const Known& k, double total, int limit) {
    core::HistoryRecord h{};
    for (auto& id : h.Formula.Ids) id = -1;
    PutFormula(h, k);
    core::GroupedFormula g = h.Formula;
    const int* n = k.f.counts;
    engine::OptimizeFormula(0, total, &g.Ids[0], &g.Amounts[0], n[0], &g.Ids[6], &g.Amounts[6], n[1], &g.Ids[9],
                            &g.Amounts[9], n[2], &g.Ids[12], &g.Amounts[12], n[3], limit);
    return g;
  }

  static double MeanDeltaE(const core::AngleSpectra& a) {
    double sum = 0.0;
    for (int g = 0; g < 5; ++g)
      sum += core::DeltaEab(core::SpectrumToLab(a[g]), core::SpectrumToLab(core::WorkTable[0].TargetSpectra[g]));
    return sum / 5.0;
  }
  // Whether history step 1 of work `work` is still the zero record of a fresh file.
  static bool StepOnFileIsEmpty(int work) {
    platform::fs::RecordFile f;
    std::vector<std::uint8_t> bytes(core::kHistoryRecordSize);
    EXPECT_TRUE(f.Open(core::DataPathTable.HSTdataPath, bytes.size(), platform::fs::RecordFile::Access::Read));
    EXPECT_EQ(f.ReadAt((work * 10 + 1) * bytes.size(), bytes), static_cast<long long>(bytes.size()));
    for (std::uint8_t b : bytes)
      if (b != 0) return false;
    return true;
  }

  std::filesystem::path root_;
  std::string saved_folder_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

TEST_F(WeightCorrectionTest, AppendCorrectsAShortBatchBackToTheTargetAndStoresTheStep) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 1;         // APPEND
  w.AppendMode = 0;             // with limit
  core::FormulaTotal(w) = 0.0;  // the can as weighed, not rescaled to a total
  Mix(Short(kAbs, 0), Short(kAbs, 0), 500.0);
  const double before = [] {
    core::AngleSpectra p{};
    SimulateFormulaReflectance(Short(kAbs, 0).f.View(), p, core::WorkTable[0].SubstrateSpectra);
    return MeanDeltaE(p);
  }();
  ASSERT_GT(before, 0.3);

  CorrectByWeightThread(std::stop_token{}, 1);

  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_TRUE(prompter_->Texts().empty());
  core::HistoryRecord& row = core::HistoryTable[1];
  // One add-only round, bounded by the search's per-colorant limits, closes a good part of the gap.
  EXPECT_LT(MeanDeltaE(row.TrialSpectra), 0.85 * before);
  EXPECT_GT(engine::FinalWeight(row), 500.0);
  EXPECT_EQ(row.TrialKind, 1);
  EXPECT_GT(engine::GroupedAdditions(row)[0], 0.0) << "colorant 2 is added";
  for (int g = 0; g < 5; ++g) {
    const core::ColourTriple p = core::SpectrumToLab(row.TrialSpectra[g]);
    const core::ColourTriple t = core::SpectrumToLab(w.TargetSpectra[g]);
    EXPECT_NEAR(row.ColourValues[g][0], p[0] - t[0], 1e-9);
    EXPECT_NEAR(row.ColourValues[g][3], core::DeltaEab(p, t), 1e-9);
  }
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 0);
  EXPECT_FALSE(StepOnFileIsEmpty(0));
  const core::HistoryRecord stored = row;
  core::HistoryTable[1] = core::HistoryRecord{};
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(core::HistoryTable[1].Formula.Ids[i], stored.Formula.Ids[i]) << i;
  EXPECT_NEAR(core::HistoryTable[1].Formula.Amounts[0], stored.Formula.Amounts[0], 1e-4);
}

// A can weighed over full (groups 79 %, additive 70 %) brought onto a formula total of 70: the
// additive is scaled to 100 % and the rest to exactly -70, so the balance rule finds nothing
// beside the groups and brings them to 100. A rest scaled in single precision misses -70 by a
// few millionths and divides the additive by that.
TEST_F(WeightCorrectionTest, ABalancedOverfullCanIsBalancedByItsGroups) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 1;  // APPEND
  w.AppendMode = 0;      // with limit, balance rule
  w.WarningMessage = 0;
  Known can;
  can.Add(kAbs, 2, 40.0).Add(kAbs, 4, 15.0).Add(kAbs, 6, 6.0).Add(kMet, 1, 14.0).Add(kFlop, 2, 4.0);
  Mix(can, can, 500.0);
  core::HistoryTable[0].ExtraIds[0] = core::HistoryTable[1].ExtraIds[0] = 1;
  core::HistoryTable[0].ExtraAmounts[0] = core::HistoryTable[1].ExtraAmounts[0] = 70.0f;
  core::FormulaTotal(w) = 70.0;

  CorrectByWeightThread(std::stop_token{}, 1);

  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  const core::HistoryRecord& row = core::HistoryTable[1];
  double groups = 0.0;
  for (int i = 0; i < 15; ++i)
    if (row.Formula.Ids[i] != -1) groups += row.Formula.Amounts[i];
  EXPECT_NEAR(groups, 100.0, 1e-6);
  EXPECT_NEAR(row.ExtraAmounts[0], 70.0f * static_cast<float>(30.0 / 21.0), 1e-4) << "the additive as rescaled";
}

// With the warning switched on, the level of a free re-optimisation of the corrected
// formula is left for the initial-charge warning; the row keeps the corrected formula.
TEST_F(WeightCorrectionTest, TheWarningLevelComesFromAFreeOptimisationOfTheCorrection) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 1;
  w.AppendMode = 2;  // up to limit
  w.WarningMessage = 1;
  Known small;
  small.Add(kAbs, 2, 6.0).Add(kMet, 1, 4.0);
  MakeTarget(small);
  core::FormulaTotal(w) = 0.0;
  Known batch = small;
  batch.f.amounts[kAbs][0] = 5.4;
  Mix(batch, batch, 500.0);
  core::FinalDeLevel = -1.0;
  CorrectByWeightThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);

  core::GroupedFormula free = core::HistoryTable[1].Formula;
  engine::OptimizeFormula(0, 0.0, &free.Ids[0], &free.Amounts[0], 1, &free.Ids[6], &free.Amounts[6], 1, &free.Ids[9],
                          &free.Amounts[9], 0, &free.Ids[12], &free.Amounts[12], 0, 1000);
  core::AngleSpectra p{};
  engine::SimulateFormulaReflectance(engine::GroupsOf(free), p, w.SubstrateSpectra);
  double de[10] = {};
  for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g)
    de[g] = core::DeltaEab(core::SpectrumToLab(p[g], 99, 99), core::SpectrumToLab(w.TargetSpectra[g], 99, 99));
  EXPECT_DOUBLE_EQ(core::FinalDeLevel, engine::FormulaObjective(de, w.TargetSpectra, p));
  core::AngleSpectra stored{};
  engine::SimulateFormulaReflectance(engine::GroupsOf(core::HistoryTable[1].Formula), stored, w.SubstrateSpectra);
  EXPECT_EQ(core::HistoryTable[1].TrialSpectra, stored) << "the row shows its own formula";
}

TEST_F(WeightCorrectionTest, RefusalsShowTheirMessageAndLeaveRowAndFilesAlone) {
  struct Case {
    const char* name;
    int append_mode;
    double quantity;  // in the can, against a batch size of 1000
    const char* message;
  };
  const Case cases[] = {
      {"append with limit, can already full", 0, 1000.0, kWeightSettingWrong},
      {"up to limit, can already full", 2, 1200.0, kWeightSettingWrong},
      {"up to limit with dump, too much in the can", 3, 1000.5, kTargetVolumeLarger},
      {"scale up, too much in the can", 4, 1200.0, kTargetVolumeLarger},
  };
  core::WorkTable[0].CorrectionType = 1;
  for (const Case& c : cases) {
    prompter_->Clear();
    core::WorkTable[0].AppendMode = static_cast<std::int16_t>(c.append_mode);
    Mix(Short(), Short(), c.quantity);
    core::FinalDeLevel = 7.5;
    const core::HistoryRecord before = core::HistoryTable[1];
    CorrectByWeightThread(std::stop_token{}, 1);
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcFailed) << c.name;
    EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(std::memcmp(&before, &core::HistoryTable[1], sizeof before), 0) << c.name;
    EXPECT_EQ(core::FinalDeLevel, 7.5) << c.name;
    EXPECT_TRUE(StepOnFileIsEmpty(0)) << c.name;
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_EQ(core::CurrentHistoryStep, 1);
  }
}

// The step a correction opens after a weighed and measured batch holds nothing yet: the can is
// that batch, and the correction is stored into the new step. Only when the batch before holds
// nothing either is there nothing to correct.
TEST_F(WeightCorrectionTest, AnUnenteredRowCorrectsTheBatchBeforeIt) {
  core::WorkTable[0].CorrectionType = 0;  // remake
  Mix(Short(), Aim(), 1000.0);
  for (auto& id : core::HistoryTable[1].Formula.Ids) id = -1;
  CorrectByWeightThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_TRUE(prompter_->Texts().empty());
  const core::HistoryRecord& row = core::HistoryTable[1];
  for (int i = 0; i < core::kGroupedSlots; ++i) EXPECT_EQ(row.Formula.Ids[i], core::HistoryTable[0].Formula.Ids[i]);
  EXPECT_EQ(row.TrialKind, 1);
  EXPECT_NE(row.TrialSpectra[0][0], 0.0);
  EXPECT_FALSE(StepOnFileIsEmpty(0));

  prompter_->Clear();
  for (int s : {0, 1}) {
    for (auto& id : core::HistoryTable[s].Formula.Ids) id = -1;
    for (auto& id : core::HistoryTable[s].Slots.Ids) id = -1;
  }
  const core::HistoryRecord before = core::HistoryTable[1];
  CorrectByWeightThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcFailed);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{kNothingWeighed});
  EXPECT_EQ(std::memcmp(&before, &core::HistoryTable[1], sizeof before), 0);
}

// A slot formula's unentered row takes the slots of the batch before it whole, colorants,
// layers and classes with the corrected amounts.
TEST_F(WeightCorrectionTest, AnUnenteredSlotRowTakesTheSlotsOfTheBatchBeforeIt) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 108;
  w.CorrectionType = 0;  // remake
  core::SlotFormula& mixed = core::HistoryTable[0].Slots;
  const struct {
    std::int16_t id;
    std::uint8_t layer, cls;
    double amount;
  } kSlots[] = {{2, 0, 0, 5.4}, {4, 0, 0, 1.5}, {1, 0, 1, 4.0}, {6, 1, 0, 0.6}};
  int n = 0;
  for (const auto& s : kSlots)
    mixed.Ids[n] = s.id, mixed.Layers[n] = s.layer, mixed.Classes[n] = s.cls, mixed.Amounts[n] = s.amount, ++n;
  engine::WeightBeforeAdding(core::HistoryTable[0]) = engine::FinalWeight(core::HistoryTable[0]) = 1000.0;
  engine::WeightBeforeAdding(core::HistoryTable[1]) = 1000.0;
  CorrectByWeightThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  const core::SlotFormula& stored = core::HistoryTable[1].Slots;
  for (int i = 0; i < core::kSlotCount; ++i) {
    EXPECT_EQ(stored.Ids[i], mixed.Ids[i]) << i;
    EXPECT_EQ(stored.Layers[i], mixed.Layers[i]) << i;
    EXPECT_EQ(stored.Classes[i], mixed.Classes[i]) << i;
  }
  for (int i = 0; i < n; ++i) EXPECT_GT(stored.Amounts[i], 0.0) << i;
  EXPECT_FALSE(StepOnFileIsEmpty(0));
}

TEST_F(WeightCorrectionTest, ScaleUpWithTheCanAtTheTargetStoresTheFormulaAsRead) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 1;
  w.AppendMode = 4;
  core::FormulaTotal(w) = 0.0;  // no rescaling of what the can holds
  Mix(Short(), Aim(), 1000.0);  // equal quantities pass
  CorrectByWeightThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_TRUE(prompter_->Texts().empty());
  // Nothing fixed: every amount is the one before the additions, not the one entered.
  EXPECT_DOUBLE_EQ(core::HistoryTable[1].Formula.Amounts[0], 5.4);
  EXPECT_DOUBLE_EQ(core::HistoryTable[1].Formula.Amounts[core::kMetallicSlot0], 4.0);
  EXPECT_FALSE(StepOnFileIsEmpty(0));
}

// Without a correction step (an unknown correction type) the row holds what step 2 and 3
// make of the can: fixed entries as entered, the rest from the row before, rescaled to the
// formula total; no divisor of 0 reaches the row.
TEST_F(WeightCorrectionTest, TheCanIsReadByFixMarksAndRescaledToTheFormulaTotal) {
  struct Case {
    const char* name;
    double formula_total;
    bool fix_all;
    double abs0, met0, additive;  // expected absorption 0, metallic 0 and additive 0
  };
  // Row 0: 5.4, 1.5, 0.6, 4.0, 1.2 (total 12.7) with additive 5; row 1 entered 6.0 for the first.
  const double up = 30.0 / 12.7;
  const Case cases[] = {
      {"formula total 0 keeps what was read", 0.0, false, 5.4, 4.0, 5.0},
      {"total 30: unfixed by 30/12.7, additive by 70/87.3", 30.0, false, 5.4 * up, 4.0 * up,
       5.0f * static_cast<float>(70.0 / 87.3)},
      {"everything fixed: T - fixed is 0, nothing rescaled", 30.0, true, 6.0, 4.0, 0.0},
  };
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 7;
  for (const Case& c : cases) {
    Known weighed = Short();
    weighed.f.amounts[kAbs][0] = 6.0;
    Mix(Short(), weighed, 500.0);
    core::HistoryTable[0].ExtraIds[0] = core::HistoryTable[1].ExtraIds[0] = 1;
    core::HistoryTable[0].ExtraAmounts[0] = 5.0f;
    core::HistoryTable[1].ExtraAmounts[0] = 0.0f;
    core::FormulaTotal(w) = c.formula_total;
    for (int i = 0; i < 15; ++i) core::FixFlags(w)[i] = c.fix_all ? 1 : 0;
    for (int k = 0; k < 10; ++k) w.ExtraFlags[k] = c.fix_all ? 1 : 0;
    CorrectByWeightThread(std::stop_token{}, 1);
    ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone) << c.name;
    const core::HistoryRecord& row = core::HistoryTable[1];
    EXPECT_NEAR(row.Formula.Amounts[0], c.abs0, 1e-9) << c.name;
    EXPECT_NEAR(row.Formula.Amounts[core::kMetallicSlot0], c.met0, 1e-9) << c.name;
    EXPECT_NEAR(row.ExtraAmounts[0], c.additive, 1e-6) << c.name;
    for (double a : row.Formula.Amounts) EXPECT_FALSE(std::isnan(a)) << c.name;
  }
}

TEST_F(WeightCorrectionTest, AStopLeavesRowFilesAndGlobalsAsTheyWere) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 0;
  Mix(Short(), Short(), 500.0);
  core::CurrentWork = 3;  // launch words name work 0, trial 1
  core::CurrentHistoryStep = 4;
  const core::HistoryRecord before = core::HistoryTable[1];
  std::stop_source source;
  source.request_stop();
  CorrectByWeightThread(source.get_token(), 1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
  EXPECT_EQ(std::memcmp(&before, &core::HistoryTable[1], sizeof before), 0);
  EXPECT_TRUE(StepOnFileIsEmpty(0));
  EXPECT_EQ(core::CurrentWork, 3);
  EXPECT_EQ(core::CurrentHistoryStep, 4);
  EXPECT_TRUE(prompter_->Texts().empty());
}

// REMAKE with a dual condition: the scan's candidates are independent and run on the pool,
// with the same row for any number of threads; the paired work gets its own history step.
// Work 199 paired with the next work is not paired at all.
TEST_F(WeightCorrectionTest, DualRemakeIsTheSameOnOneAndFourThreadsAndStoresThePartnerStep) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 0;
  w.DualCondition = 1;
  core::WorkRecord& p = core::WorkTable[1];
  p.CoatType = 0;
  for (auto& curve : p.SubstrateSpectra)
    for (double& v : curve) v = 0.5;
  // Two colorants keep the ten optimisations of the scan short.
  Known small;
  small.Add(kAbs, 2, 6.0).Add(kMet, 1, 4.0);
  MakeTarget(small);
  p.TargetSpectra = w.TargetSpectra;
  core::FormulaTotal(w) = small.Total();
  Known batch = small;
  batch.f.amounts[kAbs][0] = 5.4;
  Mix(batch, batch, 500.0);
  const core::HistoryRecord start = core::HistoryTable[1];

  CorrectByWeightThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  const core::HistoryRecord one = core::HistoryTable[1];
  EXPECT_FALSE(StepOnFileIsEmpty(1));
  EXPECT_LT(MeanDeltaE(one.TrialSpectra), MeanDeltaE(start.TrialSpectra) + 1.0);

  core::HistoryTable[1] = start;
  CorrectByWeightThread(std::stop_token{}, 4);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(core::HistoryTable[1].Formula.Amounts[i], one.Formula.Amounts[i]) << i;
  EXPECT_EQ(core::HistoryTable[1].TrialSpectra, one.TrialSpectra);
}

// A dual remake at a formula total of 100 whose winner lies below the layer total: the
// additives as read fill the rest, so the formula makes up 100 again.
TEST_F(WeightCorrectionTest, DualRemakeAtAWholeLayerTotalFillsTheRestWithTheAdditives) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 0;
  w.DualCondition = 1;
  core::WorkRecord& p = core::WorkTable[1];
  p.CoatType = 0;
  p.SubstrateSpectra = w.SubstrateSpectra;
  Known small;
  small.Add(kAbs, 2, 6.0).Add(kMet, 1, 4.0);
  MakeTarget(small);
  p.TargetSpectra = w.TargetSpectra;
  core::FormulaTotal(w) = 100.0;
  for (int k = 0; k < 10; ++k) w.ExtraFlags[k] = 0;
  Mix(small, small, 500.0);
  core::HistoryTable[0].ExtraIds[0] = core::HistoryTable[1].ExtraIds[0] = 1;
  core::HistoryTable[0].ExtraAmounts[0] = 5.0f;

  CorrectByWeightThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  const core::HistoryRecord& row = core::HistoryTable[1];
  double groups = 0.0;
  for (double a : row.Formula.Amounts) groups += a;
  ASSERT_LT(groups, 99.0) << "a candidate below the layer total wins against a target mixed at 10";
  EXPECT_NEAR(groups + row.ExtraAmounts[0], 100.0, 1e-3);
}

TEST_F(WeightCorrectionTest, APairingPastTheLastWorkIsNoPairing) {
  core::ClearWorkSlot(199);
  core::WorkRecord& last = core::WorkTable[199];
  last = core::WorkTable[0];
  last.CorrectionType = 7;
  last.DualCondition = 1;  // would be work 200
  core::CurrentWork = 199;
  core::CalcProgressBlock.workIndex = 199;
  Mix(Short(), Short(), 500.0);
  CorrectByWeightThread(std::stop_token{}, 1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_FALSE(StepOnFileIsEmpty(199));
  core::ClearWorkSlot(199);
}

// REMAKE on one work, first correction: the re-optimised formula, blended with the can's,
// makes up the layer total T, and the additives fill the rest of the layer. With a formula
// total of 0, T is 100 and the additives stay as read.
TEST_F(WeightCorrectionTest, RemakeBringsTheBlendToTheLayerTotalAndFillsTheRest) {
  struct Case {
    const char* name;
    double formula_total;
    double layer_total;
    float additive;
  };
  const Case cases[] = {
      {"formula total 30", 30.0, 30.0, 70.0f},  // 5 x (100 - 30) / 5
      {"formula total 0: T is 100, no fill", 0.0, 100.0, 5.0f},
  };
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 0;
  for (int i = 0; i < 15; ++i) core::FixFlags(w)[i] = 0;
  for (int k = 0; k < 10; ++k) w.ExtraFlags[k] = 0;
  for (const Case& c : cases) {
    Mix(Short(), Short(), 500.0);
    core::HistoryTable[0].ExtraIds[0] = core::HistoryTable[1].ExtraIds[0] = 1;
    core::HistoryTable[0].ExtraAmounts[0] = 5.0f;
    core::FormulaTotal(w) = c.formula_total;
    CorrectByWeightThread(std::stop_token{}, 1);
    ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone) << c.name;
    const core::HistoryRecord& row = core::HistoryTable[1];
    double sum = 0.0;
    for (double a : row.Formula.Amounts) sum += a;
    EXPECT_NEAR(sum, c.layer_total, 1e-9) << c.name;
    EXPECT_NEAR(row.ExtraAmounts[0], c.additive, 1e-4) << c.name;
    for (int i = 0; i < 15; ++i) EXPECT_EQ(row.Formula.Ids[i] == -1, row.Formula.Amounts[i] == 0.0) << c.name << i;
    EXPECT_FALSE(StepOnFileIsEmpty(0)) << c.name;
  }
}

// REMAKE of the solid and layered types brings the layer the total is kept in (the solid's
// absorption 0..5 and flop 0; the three-coat base, absorption 0..3 and flop 0; the candy's
// first layer, absorption 0..3, metallic, pearl, flop 0 and 1) to the formula total, caps the
// other layer at 100 and fills each layer's additives from it.
TEST_F(WeightCorrectionTest, RemakeScalesTheLayerOfEachCoatTypeByItsOwnEntries) {
  struct Case {
    const char* name;
    int coat_type;
    std::vector<int> first, second;  // grouped entries 0..14
  };
  const Case cases[] = {
      {"solid", 3, {0, 1, 2, 3, 4, 5, 12}, {}},
      {"three-coat", 4, {0, 1, 2, 3, 12}, {4, 5, 6, 7, 8, 9, 10, 11, 13, 14}},
      {"candy", 6, {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13}, {4, 5, 14}},
  };
  Known can;
  for (int id = 0; id < 6; ++id) can.Add(kAbs, id + 1, 1.0 + id);
  can.Add(kMet, 1, 3.0).Add(core::kPearl, 2, 2.0);
  for (int id = 0; id < 3; ++id) can.Add(kFlop, id + 1, 1.5);
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 0;
  for (int i = 0; i < 15; ++i) core::FixFlags(w)[i] = 0;
  for (int k = 0; k < 10; ++k) w.ExtraFlags[k] = 0;
  core::FormulaTotal(w) = 30.0;
  for (const Case& c : cases) {
    w.CoatType = c.coat_type;
    Mix(can, can, 500.0);
    for (int s : {0, 1}) {
      core::HistoryRecord& h = core::HistoryTable[s];
      h.ExtraIds[0] = h.ExtraIds[5] = 1;
      h.ExtraAmounts[0] = 5.0f, h.ExtraAmounts[5] = 4.0f;
    }
    CorrectByWeightThread(std::stop_token{}, 1);
    ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone) << c.name;
    const core::HistoryRecord& row = core::HistoryTable[1];
    auto sum = [&](const std::vector<int>& entries) {
      double s = 0.0;
      for (int i : entries) s += row.Formula.Amounts[i];
      return s;
    };
    EXPECT_NEAR(sum(c.first), 30.0, 1e-9) << c.name;
    if (c.second.empty()) {
      // One layer: every additive is filled from it, by the sum of all ten.
      EXPECT_NEAR(row.ExtraAmounts[0], 5.0 * 70.0 / 9.0, 1e-4) << c.name;
      EXPECT_NEAR(row.ExtraAmounts[5], 4.0 * 70.0 / 9.0, 1e-4) << c.name;
    } else {
      const double top = sum(c.second);
      EXPECT_LE(top, 100.0 + 1e-9) << c.name;
      EXPECT_NEAR(row.ExtraAmounts[0], 70.0, 1e-4) << c.name;         // 5 x (100 - 30) / 5
      EXPECT_NEAR(row.ExtraAmounts[5], 100.0 - top, 1e-4) << c.name;  // 4 x (100 - top) / 4
    }
  }
}

// Append without limit optimises the can freely, up to limit with dump (the can within the
// target quantity) for ten rounds; both at the formula total.
TEST_F(WeightCorrectionTest, AppendWithoutLimitOrWithDumpOptimisesTheCan) {
  struct Case {
    const char* name;
    int append_mode;
    int limit;
  };
  const Case cases[] = {{"append without limit", 1, 1000}, {"up to limit with dump", 3, 10}};
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 1;
  w.WarningMessage = 0;
  core::FormulaTotal(w) = 0.0;  // the can as weighed, not rescaled to a total
  for (int i = 0; i < 15; ++i) core::FixFlags(w)[i] = 0;
  for (const Case& c : cases) {
    w.AppendMode = static_cast<std::int16_t>(c.append_mode);
    Mix(Short(), Aim(), 900.0);  // nothing fixed: the can holds row 0's amounts
    CorrectByWeightThread(std::stop_token{}, 1);
    ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone) << c.name;
    EXPECT_TRUE(prompter_->Texts().empty()) << c.name;
    const core::GroupedFormula expected = Optimised(Short(), 0.0, c.limit);
    for (int i = 0; i < 15; ++i)
      EXPECT_EQ(core::HistoryTable[1].Formula.Amounts[i], expected.Amounts[i]) << c.name << " entry " << i;
  }
}

// The first batch's formula made safe for adding: row 0's colorants (not the row's own), no
// amount below 0.001 and no negative additive, then tinted under at the formula total.
TEST_F(WeightCorrectionTest, UnderTintStartsFromTheFirstBatchMadeSafe) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 2;
  core::FormulaTotal(w) = Aim().Total();
  Known batch = Aim();
  batch.f.amounts[kAbs][2] = 0.0;
  Known weighed = Aim();
  weighed.Add(kAbs, 3, 0.3);
  Mix(batch, weighed, 500.0);
  core::HistoryTable[0].ExtraIds[0] = 1;
  core::HistoryTable[0].ExtraAmounts[0] = -2.0f;
  core::HistoryTable[1].ExtraIds[0] = 4;
  core::HistoryTable[1].ExtraAmounts[0] = 1.0f;
  CorrectByWeightThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);

  core::HistoryRecord safe{};
  for (auto& id : safe.Formula.Ids) id = -1;
  batch.f.amounts[kAbs][2] = 0.001;
  PutFormula(safe, batch);
  core::GroupedFormula g = safe.Formula;
  const int* n = batch.f.counts;
  engine::UnderTintFormula(0, core::FormulaTotal(w), &g.Ids[0], &g.Amounts[0], n[0], &g.Ids[6], &g.Amounts[6], n[1],
                           &g.Ids[9], &g.Amounts[9], n[2], &g.Ids[12], &g.Amounts[12], n[3]);
  const core::HistoryRecord& row = core::HistoryTable[1];
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(row.Formula.Ids[i], g.Ids[i]) << i;
    EXPECT_EQ(row.Formula.Amounts[i], g.Amounts[i]) << i;
  }
  EXPECT_EQ(row.ExtraIds[0], 1);
  EXPECT_EQ(row.ExtraAmounts[0], 0.0f);
}

}  // namespace
}  // namespace calc::testing
