#pragma once
// A work with a few named colorants in every category, whose primary data are complete except
// where a test says otherwise, stored in a work file of its own so that OK and Return reach
// the target record.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "core/data/records/data_paths.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "gui/pickers/tests/picker_fixture.h"
#include "gui/selection/selection_model.h"

namespace gui::selection::testing {

using pickers::testing::FillCurve;
using pickers::testing::Hue;
using pickers::testing::Name;

class SelectionTest : public pickers::testing::PickerTest {
 protected:
  static constexpr int kWork = 3;
  void SetUp() override {
    PickerTest::SetUp();
    core::DataFolder = "C:\\Sel\\Data";
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    core::CurrentWork = kWork;
    core::ClearWorkSlot(kWork);
    core::TextureKind = 0;
    incomplete_.clear();
    core::SelectionWorkState = core::SelectionWorkRecord{};
    const Hue hues[4] = {Hue::kRed, Hue::kGreen, Hue::kBlue, Hue::kGrey};
    for (int c = 0; c < 4; ++c)
      for (int id = 0; id < 8; ++id) {
        Name(core::ColorantName[c][id], std::string("C") + char('A' + c) + std::to_string(id));
        core::AngleSpectra* s = c == 0   ? &core::ClLevelSpectraW[id][0]
                                : c == 1 ? &core::EmLevelSpectraW[id][2]
                                : c == 2 ? &core::EpLevelSpectraB[id][2]
                                         : &core::FfLevelSpectraB[id][0];
        FillCurve(*s, hues[(c + id) % 4], 0.2 + 0.08 * id);
        if (c == 3) FillCurve(core::FfLevelSpectraB[id][1], hues[id % 4], 0.2 + 0.08 * id);  // its colour key
      }
    core::AngleSpectra& target = core::WorkTable[kWork].TargetSpectra;
    FillCurve(target, Hue::kRed, 0.4);
  }
  void TearDown() override {
    // The over-black panels, which the pickers' fixture leaves alone.
    for (auto* t : {&core::EffectTables[1]})
      for (auto& slot : t->LevelSpectraB)
        for (auto& sp : slot) sp = {};
    for (auto& slot : core::FfLevelSpectraB)
      for (auto& sp : slot) sp = {};
    PickerTest::TearDown();
  }
  // Stores the work and opens the working copy, as the dialog's opening does.
  void Store(int coat_type) {
    core::WorkTable[kWork].CoatType = coat_type;
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  }
  void Open() {
    OpenSelection(kWork, [this](int c, int, int id) { return incomplete_.count({c, id}) ? -1 : 0; });
  }
  static std::int32_t& State(int layer, int c, int id) { return core::SelectionWorkState.states[layer][c][id]; }
  std::set<std::pair<int, int>> incomplete_;  // (category, colorant) without complete data
};

}  // namespace gui::selection::testing
