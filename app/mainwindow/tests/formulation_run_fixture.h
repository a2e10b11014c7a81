#pragma once
// The main windows' calculations on the synthetic colorant set: the paint line's data folder
// with empty work files and the formulation database, the set's black and white, and the
// targets the tests store.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "calc/tests/formulation_fixture.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/sparkle_grade.h"
#include "core/data/state/command_loop.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/paint_line.h"
#include "core/data/work_tables.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace app::testing {

// The black and the white that the formulation command's colorant sets must use.
inline constexpr int kSetBlack = 3;
inline constexpr int kSetWhite = 2;

class FormulationRunTest : public calc::testing::FormulationDatabaseTest {
 public:
  // The synthetic set with every absorption id the colorant sets name up to 35, the black
  // at 3 and the white at 2; the set the other suites share is made again when one of them
  // starts.
  static void SetUpTestSuite() {
    calc::testing::ResetFormulationConditions();
    calc::testing::SyntheticSetLoaded() = false;
    engine::synthetic::ColorantSet set = engine::synthetic::MakeColorantSet(36);
    std::erase_if(set.effects, [](const auto& e) { return e.id >= 2; });
    std::erase_if(set.flop_controls, [](const auto& f) { return f.id >= 4; });
    for (auto& a : set.absorption) a.id = a.id == 0 ? kSetBlack : a.id == kSetBlack ? 0 : a.id;
    for (auto& f : set.flop_controls) f.id = f.id == 0 ? kSetWhite : f.id == kSetWhite ? 0 : f.id;
    set.standard_black = kSetBlack;
    set.standard_white = kSetWhite;
    engine::testing::ClearPrimaryAndConstants();
    engine::synthetic::WritePrimaryData(set);
    engine::CalculateBaseData();
  }
  static void TearDownTestSuite() {
    engine::testing::ClearPrimaryAndConstants();
    calc::testing::ResetFormulationConditions();
  }

 protected:
  void SetUp() override {
    FormulationDatabaseTest::SetUp();
    RestoreLayerRoles();
    core::PaintLine = core::kDeliveredPaintLine;
    core::CurrentPaintSystem = 3;
    core::CommandState = core::kCommandIdle;
    core::CommandNumber = 0;
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    saved_substitutes_ = core::LowAmountSubstitute;
    std::copy(std::begin(core::ColorantCount), std::end(core::ColorantCount), saved_counts_);
  }
  void TearDown() override {
    core::LowAmountSubstitute = saved_substitutes_;
    std::copy(std::begin(saved_counts_), std::end(saved_counts_), core::ColorantCount);
    for (int w = 0; w < 8; ++w) core::ClearWorkSlot(w);
    core::ClearHistoryData(0);
    core::ClearOutputData(0);
    core::CurrentPaintSystem = 0;
    core::CommandState = core::kCommandIdle;
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    FormulationDatabaseTest::TearDown();
  }

  // Work `work`'s target: the prediction of `known` over the white substrate, stored.
  static void StoreTarget(int work, const calc::testing::Known& known) {
    core::ClearWorkSlot(work);
    core::WorkRecord& w = core::WorkTable[work];
    w.CoatType = 0;
    w.SubstrateSpectra = engine::ConditionedStdSubstrateSpectraW();
    engine::SimulateFormulaReflectance(known.f.View(), w.TargetSpectra, w.SubstrateSpectra);
    ASSERT_EQ(core::AccessTargetData(work, core::kTargetWrite), 0);
  }

 private:
  core::SubstituteTable saved_substitutes_{};
  std::int32_t saved_counts_[core::kColorantCategories] = {};
};

}  // namespace app::testing
