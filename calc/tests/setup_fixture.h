#pragma once
// A job in work 0 with its colorant settings, and readers of the progress block, for the
// set-up tests.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/data/state/calc_progress.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"

namespace calc::testing {

using Totals = std::array<std::int32_t, core::kStageSlotCount>;

inline Totals StageTotals() {
  Totals t{};
  for (int s = 0; s < core::kStageSlotCount; ++s)
    t[static_cast<std::size_t>(s)] = core::CalcProgressBlock.stageCount[s].total.load();
  return t;
}

// Everything of the block a set-up writes, for comparisons of whole set-ups.
struct BlockCounts {
  Totals totals{};
  std::int32_t combination[4][2]{}, selected[4][2]{}, essential[4][2]{};
  std::int32_t number = 0, load = 0, stage = 0, status = 0;
  bool operator==(const BlockCounts& o) const {
    auto same = [](const std::int32_t(&a)[4][2], const std::int32_t(&b)[4][2]) {
      for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 2; ++l)
          if (a[k][l] != b[k][l]) return false;
      return true;
    };
    return totals == o.totals && same(combination, o.combination) && same(selected, o.selected) &&
           same(essential, o.essential) && number == o.number && load == o.load && stage == o.stage &&
           status == o.status;
  }
};

inline BlockCounts ReadBlock() {
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  BlockCounts c;
  c.totals = StageTotals();
  for (int k = 0; k < 4; ++k)
    for (int l = 0; l < 2; ++l)
      c.combination[k][l] = b.combination[k][l], c.selected[k][l] = b.selected[k][l],
      c.essential[k][l] = b.essential[k][l];
  c.number = b.totalCalculationNumber;
  c.load = b.totalCalculationLoad;
  c.stage = b.CalcStage.load();
  c.status = b.CalcStatus.load();
  return c;
}

// Fills every counted field of the block with marks no set-up writes.
inline void MarkBlock() {
  core::CalcProgressRecord& b = core::CalcProgressBlock;
  for (int s = 0; s < core::kStageSlotCount; ++s) b.stageCount[s].total = 1000 + s, b.stageCount[s].done = 7;
  for (int k = 0; k < 4; ++k)
    for (int l = 0; l < 2; ++l) b.combination[k][l] = b.selected[k][l] = b.essential[k][l] = 55;
  b.totalCalculationNumber = b.totalCalculationLoad = 4321;
  b.CalcStage = 6;
  b.CalcStatus = core::kCalcStopped;
}

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ClearWorkSlot(0);
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    core::ClearHistoryData(0);
    for (auto& count : core::ColorantCount) count = core::kColorantSlots;
    core::ResetLowAmountSubstitutes();
    core::ClearCalcProgress();
    core::CorrectionSelection = core::CorrectionSelectionRecord{};
    database::DBHitTable.count = 0;
  }
  // A test may narrow the category counts; the tests after it see the loaded counts again.
  void TearDown() override {
    for (auto& count : core::ColorantCount) count = core::kColorantSlots;
  }

  static core::WorkRecord& Job() { return core::WorkTable[0]; }

  // The job asks for c colorants of a kind in a layer; the first m colorants from `first`
  // are must-use, the next n may-use.
  static void Ask(int kind, int layer, int c, int n, int m, int first = 0) {
    core::WorkRecord& w = Job();
    const int set = layer * 4 + kind;
    w.ColorantCounts[set] = c;
    for (auto& s : w.SelectionStates[set]) s = 0;
    for (int i = 0; i < m; ++i) w.SelectionStates[set][first + i] = 2;
    for (int i = 0; i < n; ++i) w.SelectionStates[set][first + m + i] = 1;
  }
};

}  // namespace calc::testing
