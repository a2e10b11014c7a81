/*
 * Puts the global tables and settings of core into a known state before each test, so that tests
 * sharing one process do not see each other's work. The colorant data is loaded and dropped once
 * per suite through static functions, while SetUp rebuilds the records and selections for each
 * test.
 */
#pragma once
// The simulation forks' tests: work 0 with empty trials and candidates, a five-geometry
// instrument under D65, and for the suites that predict through the optics engine a small
// synthetic colorant set.

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/state/simulation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/base_data_fixture.h"

namespace gui::simulation::thickness::testing {

class ForkFixture : public ::testing::Test {
 protected:
  // The synthetic colorants, for a suite's SetUpTestSuite and TearDownTestSuite.
  static void LoadSyntheticColorants() {
    // Copied before the synthetic set is written, since UnloadSyntheticColorants puts these names
    // back.
    std::memcpy(saved_names_, core::ColorantName, sizeof saved_names_);
    engine::synthetic::SetFiveAngleInstrument();
    engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(2));
    engine::CalculateBaseData();
  }
  static void UnloadSyntheticColorants() {
    engine::testing::ClearPrimaryAndConstants();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    std::memcpy(core::ColorantName, saved_names_, sizeof saved_names_);
  }

  void SetUp() override {
    core::ResetSimulationStateForTests();
    core::ClearWorkSlot(0);
    for (auto& h : core::HistoryTable) {
      h = core::HistoryRecord{};
      // A cleared record holds id 0, which is a valid colorant index, so empty slots need -1.
      for (auto& id : h.Formula.Ids) id = -1;
      for (auto& id : h.Slots.Ids) id = -1;
      for (auto& id : h.ExtraIds) id = -1;
    }
    for (auto& o : core::OutputTable) {
      o = core::OutputRecord{};
      for (auto& id : o.Formula.Ids) id = -1;
      for (auto& id : o.Slots.Ids) id = -1;
      for (auto& id : o.ExtraIds) id = -1;
    }
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::CurrentOutput = 0;
    core::CurrentLanguage = 0;
    core::CurrentInstrumentModel = 0;
    // Set again for each test because a test may change it, for example to 10 geometries, and
    // TearDown does not restore it.
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.BandCount = 31;
    saved_illuminant_ = core::SettingsBlock.IlluminantIndexSetting;
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
  }
  // A derived SetUp must call this class's SetUp, or the initial 0 is written back here instead of
  // the saved setting.
  void TearDown() override { core::SettingsBlock.IlluminantIndexSetting = saved_illuminant_; }

  static core::WorkRecord& work() { return core::WorkTable[0]; }
  static core::HistoryRecord& trial(int t) { return core::HistoryTable[t]; }
  static core::ManualSimulationState& s() { return core::SimulationState; }

 private:
  // Static because the suite functions run without a fixture object; one shared copy means loads
  // must not nest.
  static inline char saved_names_[core::kColorantCategories][core::kColorantSlots][64];
  int saved_illuminant_ = 0;
};

}  // namespace gui::simulation::thickness::testing
