#pragma once
// The formulation tests' fixture: the synthetic colorant set with eight colorants per
// category and its base data (made once per program, the base-data run being slow), a
// five-angle instrument, and work 0 as a clean two-coat job before each test.
//
// A job selects its colorants (may use) and counts per formula; its target is the
// prediction of a known formula, so a formulation has an exact answer to find.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "calc/two_coat_formulation.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/base_data_fixture.h"

namespace calc::testing {

inline constexpr int kSetSize = 8;

// A grouped formula with its counts.
struct Known {
  TwoCoatFormula f;
  Known& Add(int cls, int id, double amount) {
    f.ids[cls][f.counts[cls]] = id;
    f.amounts[cls][f.counts[cls]++] = amount;
    return *this;
  }
  double Total() const { return f.Sum(0) + f.Sum(1) + f.Sum(2) + f.Sum(3); }
};

// The instrument and the switches the set and every job are made with.
inline void ResetFormulationConditions() {
  core::MeasureConditions = core::MeasureConditionsRecord{};
  std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
  engine::synthetic::SetFiveAngleInstrument();
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.ObserverSetting = 1;
  core::BaseDataInProgress = 0;
  core::ReferenceCorrectionSwitch = 0;
}

// Whether the tables hold the set and its base data. A suite that loads another set clears
// it, and the next suite that needs the set makes it again: a program that runs one test
// (as ctest does) then pays for no set it does not use.
inline bool& SyntheticSetLoaded() {
  static bool loaded = false;
  return loaded;
}

// A fingerprint of the tables the set and its base data fill, so that a suite which changed
// them without saying so (another fixture's colorants, an edited spectrum) does not hand a
// later suite a different set under the loaded flag.
inline std::uint64_t SyntheticSetFingerprint() {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](const auto& table) {
    const auto* p = reinterpret_cast<const unsigned char*>(&table);
    for (std::size_t i = 0; i < sizeof table; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(core::StdSubstrateSpectraW), mix(core::StdSubstrateSpectraB), mix(core::ClLevelSpectraW);
  mix(core::ClLevelSpectraB), mix(core::ClLevelConc), mix(core::EffectTables), mix(core::FfLevelSpectraW);
  mix(core::FfLevelSpectraB), mix(core::FfLevelConc), mix(core::ColorantCount);
  mix(engine::AbsorptionScatterTable), mix(engine::AbsorptionAbsorbTable), mix(engine::SolidScatterTable);
  return h;
}

// The set and its base data, made once per program (again when the tables changed since).
inline void LoadSyntheticSet() {
  static std::uint64_t loaded_fingerprint = 0;
  ResetFormulationConditions();
  if (SyntheticSetLoaded() && SyntheticSetFingerprint() == loaded_fingerprint) return;
  engine::testing::ClearPrimaryAndConstants();
  engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(kSetSize));
  engine::CalculateBaseData();
  SyntheticSetLoaded() = true;
  loaded_fingerprint = SyntheticSetFingerprint();
}

// Whether another case runs in this process after the current one. ctest runs each case in a
// process of its own, where giving the shared set back for a next case is wasted work.
inline bool MoreTestsFollow() {
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  if (GTEST_FLAG_GET(repeat) != 1) return true;
  const ::testing::TestInfo* current = unit.current_test_info();
  bool seen = false;
  // In the order of the run, shuffled or not.
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestInfo* info = suite.GetTestInfo(t);
      if (seen && info->should_run()) return true;
      seen = seen || info == current;
    }
  }
  return false;
}

class TwoCoatTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { LoadSyntheticSet(); }

 protected:
  void SetUp() override {
    ResetConditions();
    ClearJobs();
  }
  void TearDown() override { ClearJobs(); }

  static void ResetConditions() { ResetFormulationConditions(); }
  static void ClearJobs() {
    for (int w = 0; w < 3; ++w) core::ClearWorkSlot(w);
    core::ClearOutputData(0);
    core::ClearCalcProgress();
    core::CurrentWork = 0;
    core::CurrentOutput = -1;
    core::CurrentHistoryStep = -1;
    core::TextureKind = 0;
    core::WorkTable[0].CoatType = 0;
  }

  // Colorants per formula and the may-use colorants of a class of work 0.
  static void Select(int cls, int per_formula, std::initializer_list<int> may, int state = 1) {
    core::WorkRecord& w = core::WorkTable[0];
    w.ColorantCounts[cls] = per_formula;
    for (int id : may) w.SelectionStates[cls][id] = state;
  }

  // Work 0's target becomes the prediction of `known`, at its total as the job's ratio.
  static void MakeTarget(const Known& known) {
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;
    w.KeepRatio = known.Total();
    SimulateFormulaReflectance(known.f.View(), w.TargetSpectra, w.SubstrateSpectra);
  }
};

}  // namespace calc::testing
