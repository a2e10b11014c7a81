#pragma once
// The amount searches' test fixture: the synthetic colorant set of the base-data round trip
// (four colorants per category: absorption 0 the standard black and 1..3 tints, metallic
// and pearl 0..3, flop control 0 the solid white and 1..3 flop controls), loaded once per
// suite because the base-data run is slow, and work 0 as a clean job before each test.
//
// A recovery case makes the target of work 0 with the optics engine from known amounts,
// then lets a search start from other amounts and checks what it finds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/base_data_fixture.h"
#include "engine/optics/tests/reference_band_kernels.h"
#include "engine/optimise/amount_search_support.h"

namespace engine::optimise_testing {

// Colorant ids of the set.
inline constexpr int kBlack = 0, kTint1 = 1, kTint2 = 2, kTint3 = 3;  // absorption
inline constexpr int kWhite = 0, kFlop1 = 1;                          // flop control

// A grouped formula with its counts, every entry empty.
struct Formula {
  std::int32_t ids[4][6] = {{-1, -1, -1, -1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
  double amounts[4][6] = {};
  int counts[4] = {};

  // Appends a colorant to a class.
  Formula& Add(int cls, int id, double amount) {
    ids[cls][counts[cls]] = id;
    amounts[cls][counts[cls]++] = amount;
    return *this;
  }
  FormulaArgs Args() {
    FormulaArgs f;
    for (int c = 0; c < 4; ++c) f.ids[c] = ids[c], f.amounts[c] = amounts[c], f.counts[c] = counts[c];
    return f;
  }
  GroupedFormula View() const {
    return {{ids[0], amounts[0], 6}, {ids[1], amounts[1], 3}, {ids[2], amounts[2], 3}, {ids[3], amounts[3], 3}};
  }
  // The amounts of the entries in use, class by class.
  std::vector<double> Amounts() const {
    std::vector<double> a;
    for (int c = 0; c < 4; ++c) a.insert(a.end(), amounts[c], amounts[c] + counts[c]);
    return a;
  }
  double Total() const {
    double s = 0.0;
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < counts[c]; ++k) s += amounts[c][k];
    return s;
  }
};

class RecoveryTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    testing::ClearPrimaryAndConstants();
    ResetConditions();
    synthetic::WritePrimaryData(synthetic::MakeColorantSet(4));
    CalculateBaseData();
  }
  static void TearDownTestSuite() {
    testing::ClearPrimaryAndConstants();
    core::BaseDataReady = 0;
    ClearJobs();
  }

 protected:
  void SetUp() override {
    ResetConditions();
    ClearJobs();
  }
  void TearDown() override { ClearJobs(); }

  static void ResetConditions() {
    core::MeasureConditions = core::MeasureConditionsRecord{};
    std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
    synthetic::SetFiveAngleInstrument();
    core::SettingsBlock.IlluminantIndexSetting = -1;  // the built-in D65 for the current illuminant
    core::SettingsBlock.ObserverSetting = 1;
    core::BaseDataInProgress = 0;
    core::ReferenceCorrectionSwitch = 0;
  }
  static void ClearJobs() {
    for (int w = 0; w < 3; ++w) core::ClearWorkSlot(w);
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    core::TextureKind = 0;
    std::memset(core::MinimumAmountTable, 0, sizeof core::MinimumAmountTable);
    std::memset(core::MaximumAmountTable, 0, sizeof core::MaximumAmountTable);
    std::memset(core::ContentsRatioTable, 0, sizeof core::ContentsRatioTable);
    std::memset(core::HistoryTable, 0, sizeof core::HistoryTable);
  }

  // Work `work` of coat type `coat_type` gets the prediction of `known` as its target.
  static void MakeTarget(const Formula& known, int coat_type, int work = 0) {
    const int saved_current = core::CurrentWork;
    core::CurrentWork = work;
    core::WorkTable[work].CoatType = coat_type;
    SimulateFormulaReflectance(known.View(), core::WorkTable[work].TargetSpectra,
                               core::WorkTable[work].SubstrateSpectra);
    core::CurrentWork = saved_current;
  }

  // The colour and appearance score of a formula against job 0's target.
  static double ScoreOf(const Formula& f, int job = 0) {
    AmountScore s;
    ScoreAmounts(f.View(), PrepareSearchTarget(job), AppearanceWeightsFor(job), kScoreAll, &s);
    return s.score;
  }
};

// The amounts that `search()` finds with the program's band kernels are those it finds with
// the reference kernels, as shown (to the hundredth).
template <typename Search>
void ExpectTheReferenceKernelsAmounts(Search search) {
  std::vector<double> reference;
  {
    const detail::reference::ScopedBandKernels use_reference;
    reference = search();
  }
  const std::vector<double> found = search();
  ASSERT_EQ(found.size(), reference.size());
  for (std::size_t i = 0; i < found.size(); ++i)
    EXPECT_EQ(std::llround(found[i] * 100.0), std::llround(reference[i] * 100.0))
        << "amount " << i << ": " << found[i] << ", reference " << reference[i];
}

}  // namespace engine::optimise_testing
