// The correction set-up: what the trial takes out of the copied selection, the counts it
// leaves, and the job's own selection, which stays as it was.

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calc/calculation_setup.h"
#include "calc/tests/setup_fixture.h"

namespace calc::testing {
namespace {

using core::kAbsorption, core::kMetallic, core::kPearl, core::kFlopControl;
using Selection = std::int32_t[8][100];

// The helpers write the job and the trial row, then read back the copied selection and the
// progress block. A test has to fill Job() and Trial() before it calls PrepareCorrectionProgress,
// because the copy and the counts come from that call; a later change to the job shows only after
// another call.
class CorrectionSetupTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    // Set after the base set-up so that nothing there can overwrite it. Step 1 stands for row 0,
    // the row that Trial() returns.
    core::CurrentHistoryStep = 1;  // the first batch is corrected
  }
  static core::HistoryRecord& Trial() { return core::HistoryTable[0]; }
  // Colorants 0 to 9 may be used in every kind and both layers.
  static void SelectTen() {
    // With ten colorants in each of the eight sets, a count of 9 means one colorant was taken out,
    // and 0 means the whole set was closed or its layer is not counted.
    for (auto& set : Job().SelectionStates)
      for (int id = 0; id < 10; ++id) set[id] = 1;
  }
  // Sets are ordered by layer first, then kind: kind 2 in layer 1 is set 1 * 4 + 2 = 6.
  static int CopyState(int kind, int layer, int id) { return core::CorrectionSelection.states[layer * 4 + kind][id]; }
  // The counts the block shows: [kind][layer].
  static void ExpectCounts(const std::int32_t (&expected)[4][2], const std::string& label) {
    static constexpr int kSlots[4][2] = {{core::AbsorptionLower, core::AbsorptionUpper},
                                         {core::MetallicLower, core::MetallicUpper},
                                         {core::PearlLower, core::PearlUpper},
                                         {core::FlopLower, core::FlopUpper}};
    const core::CalcProgressRecord& b = core::CalcProgressBlock;
    std::int32_t sum = 0;
    for (int k = 0; k < 4; ++k) {
      for (int l = 0; l < 2; ++l) {
        const std::string at = label + " kind " + std::to_string(k) + " layer " + std::to_string(l);
        EXPECT_EQ(b.selected[k][l], expected[k][l]) << at;
        // Zero is expected even where the copy still holds a must-use mark, as colorant 10 does in
        // the first test.
        EXPECT_EQ(b.essential[k][l], 0) << at;
        // The combination size is one wherever anything can be added, so the stage total equals
        // the number of selectable colorants: 7 selected give 7 combinations, not pairs.
        EXPECT_EQ(b.combination[k][l], expected[k][l] > 0 ? 1 : 0) << at;
        EXPECT_EQ(b.stageCount[kSlots[k][l]].total.load(), expected[k][l]) << at;
        sum += expected[k][l];
      }
    }
    // Counts of 7 and 5 give a final match of 12 and a grand total of 24; counts adding up to 30
    // give 20 and 50.
    const std::int32_t final_match = std::min(sum, 20);
    EXPECT_EQ(b.stageCount[core::FinalMatch].total.load(), final_match) << label;
    for (int s : {core::MetallicPre, core::PearlPre, core::DatabaseCheck})
      EXPECT_EQ(b.stageCount[s].total.load(), 0) << label;
    EXPECT_EQ(b.totalCalculationNumber, sum + final_match) << label;
    EXPECT_EQ(b.totalCalculationLoad, sum + final_match) << label;
  }
};

// Ten optional colorants less 3, 7 and 8 leave the 7 that are counted. Colorant 11 goes as well,
// but as a must-use one it would not have been counted. Substitutes are looked up in their own
// category's table, so metallic 4 stays although its entry also names 3.
TEST_F(CorrectionSetupTest, TrialColorantsAndTheirSubstitutesLeaveTheCopy) {
  core::WorkRecord& w = Job();
  w.CoatType = 0;
  for (int id = 0; id < 10; ++id) w.SelectionStates[kAbsorption][id] = 1;
  w.SelectionStates[kAbsorption][10] = 2;  // must use, not in the trial
  w.SelectionStates[kAbsorption][11] = 2;  // must use, in the trial
  for (int id = 0; id < 5; ++id) w.SelectionStates[kMetallic][id] = 1;
  Trial().Formula.Ids[0] = 3;
  Trial().Formula.Ids[1] = 11;
  core::LowAmountSubstitute[kAbsorption][7] = 3;   // 7 stands in for 3's place: taken out
  core::LowAmountSubstitute[kAbsorption][8] = 11;  // and 8 for 11's
  core::LowAmountSubstitute[kAbsorption][9] = 42;  // not in the trial: stays
  core::LowAmountSubstitute[kMetallic][4] = 3;     // another category: stays
  // Taken after the last change to the job and before the call, so any difference found later
  // comes from the set-up itself.
  Selection before;
  std::memcpy(before, w.SelectionStates, sizeof before);

  PrepareCorrectionProgress();

  for (int id = 0; id < 100; ++id) {
    // Reading the expectation from the job makes every other colorant keep its exact mark: 1, the
    // 2 of colorant 10, or 0 from 12 upwards.
    const int expected = (id == 3 || id == 7 || id == 8 || id == 11) ? 0 : w.SelectionStates[kAbsorption][id];
    EXPECT_EQ(CopyState(kAbsorption, 0, id), expected) << "absorption " << id;
  }
  EXPECT_EQ(CopyState(kMetallic, 0, 4), 1);
  EXPECT_EQ(CopyState(kAbsorption, 0, 10), 2);  // still must use, but not counted
  ExpectCounts({{7, 0}, {5, 0}, {0, 0}, {0, 0}}, "two-coat");
  EXPECT_EQ(core::CorrectionSelection.work, 0);
  EXPECT_EQ(std::memcmp(before, w.SelectionStates, sizeof before), 0);

  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  // An empty entry is -1 because 0 is a usable colorant number.
  for (const auto& id : b.absorptionIds) EXPECT_EQ(id.load(), -1);
  for (const auto& id : b.metallicIds) EXPECT_EQ(id.load(), -1);
  for (const auto& id : b.pearlIds) EXPECT_EQ(id.load(), -1);
  for (const auto& id : b.flopIds) EXPECT_EQ(id.load(), -1);
  for (const auto& id : b.slotIds) EXPECT_EQ(id.load(), -1);
}

TEST_F(CorrectionSetupTest, RemovalsByCoatType) {
  struct Slot {
    int id, layer, cls;
  };
  // Colorants from 50 up are not among the ten selected, so a zero count beside them comes from
  // occupied places, not from a removed colorant. Colorants below 10 show which set a place
  // belongs to.
  struct Case {
    const char* name;
    int coat;
    // The coat type decides the layer of a place: place 4 is lower absorption for coat type 0 but
    // upper for 4, where colorant 5 in it brings the upper count down to 9.
    std::vector<std::pair<int, int>> grouped;  // (place, colorant)
    // For a slot formula the grouped places are ignored: with coat type 108, colorant 5 in place 0
    // takes nothing, and the lower absorption count of 9 is due to slot colorant 1 alone.
    std::vector<Slot> slots;
    std::int32_t counts[4][2];
  } cases[] = {
      {"two-coat, six absorption colorants fill the group",
       0,
       {{0, 50}, {1, 51}, {2, 52}, {3, 53}, {4, 54}, {5, 55}},
       {},
       {{0, 10}, {10, 0}, {10, 0}, {10, 0}}},
      {"two-coat, two absorption places and one metallic",
       1,
       {{0, 2}, {1, 3}, {6, 1}},
       {},
       {{8, 10}, {9, 0}, {10, 0}, {10, 0}}},
      {"three-coat, the lower flop-control place taken",
       4,
       {{0, 1}, {4, 5}, {6, 7}, {12, 60}, {13, 2}},
       {},
       {{9, 9}, {10, 9}, {10, 10}, {0, 9}}},
      {"three-coat, both upper absorption places", 5, {{4, 1}, {5, 2}}, {}, {{10, 0}, {10, 10}, {10, 10}, {10, 10}}},
      {"solid with its first flop-control place", 3, {{0, 0}, {12, 1}}, {}, {{9, 10}, {10, 0}, {10, 0}, {0, 0}}},
      {"solid with a later flop-control place", 3, {{13, 4}}, {}, {{10, 10}, {10, 0}, {10, 0}, {9, 0}}},
      {"candy, full lower flop control and full top flop control",
       6,
       {{12, 1}, {13, 2}, {14, 3}, {4, 5}, {6, 50}, {7, 51}, {8, 52}},
       {},
       {{10, 9}, {0, 10}, {10, 10}, {0, 0}}},
      {"a coat type without removals", 999, {{0, 1}}, {}, {{10, 10}, {10, 0}, {10, 0}, {10, 0}}},
      {"slot formula with an upper slot; layers and classes outside the range take nothing",
       108,
       {{0, 5}},
       {{1, 0, 0}, {2, 1, 2}, {3, 2, 0}, {4, 0, 5}},
       {{9, 10}, {10, 10}, {10, 9}, {10, 10}}},
      {"slot formula in the lower layer only", 109, {}, {{1, 0, 3}}, {{10, 10}, {10, 0}, {10, 0}, {9, 0}}},
  };
  for (const Case& c : cases) {
    // Every case needs an empty trial row. Colorants 52 to 55 left from the first case would keep
    // the absorption group full in the second, giving 0 instead of 8.
    SetUp();
    SelectTen();
    Job().CoatType = c.coat;
    for (const auto& [place, id] : c.grouped) Trial().Formula.Ids[place] = id;
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      Trial().Slots.Ids[i] = static_cast<std::int16_t>(c.slots[i].id);
      Trial().Slots.Layers[i] = static_cast<std::uint8_t>(c.slots[i].layer);
      Trial().Slots.Classes[i] = static_cast<std::uint8_t>(c.slots[i].cls);
    }
    Selection before;
    std::memcpy(before, Job().SelectionStates, sizeof before);
    PrepareCorrectionProgress();
    ExpectCounts(c.counts, c.name);
    EXPECT_EQ(std::memcmp(before, Job().SelectionStates, sizeof before), 0) << c.name;
  }
}

// The slot colorants start at 40 and match none of the ten selected, so the zeros show that a
// formula without a free slot closes all eight sets of the copy, whatever their kind or layer.
TEST_F(CorrectionSetupTest, FullSlotFormulaLeavesNothingToAdd) {
  SelectTen();
  Job().CoatType = 200;
  for (int i = 0; i < core::kSlotCount; ++i) {
    Trial().Slots.Ids[i] = static_cast<std::int16_t>(40 + i);
    Trial().Slots.Layers[i] = static_cast<std::uint8_t>(i % 2);
    Trial().Slots.Classes[i] = static_cast<std::uint8_t>(i % 4);
  }
  PrepareCorrectionProgress();
  ExpectCounts({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, "full");
  for (int set = 0; set < 8; ++set)
    for (int id = 0; id < 100; ++id) EXPECT_EQ(core::CorrectionSelection.states[set][id], 0);
  EXPECT_EQ(Job().SelectionStates[0][0], 1);
}

TEST_F(CorrectionSetupTest, FinalMatchIsTheSumOfTheCountsUpToTwenty) {
  core::WorkRecord& w = Job();
  w.CoatType = 108;
  for (int id = 0; id < 10; ++id) w.SelectionStates[kAbsorption][id] = 1;
  for (int id = 0; id < 5; ++id) w.SelectionStates[4 + kPearl][id] = 1;
  // Colorant 50 is not selected anywhere, so this upper-layer slot takes nothing out of the
  // counts.
  Trial().Slots.Ids[0] = 50, Trial().Slots.Layers[0] = 1, Trial().Slots.Classes[0] = kMetallic;
  PrepareCorrectionProgress();
  ExpectCounts({{10, 0}, {0, 0}, {0, 5}, {0, 0}}, "15 selectable");

  for (int id = 0; id < 15; ++id) w.SelectionStates[4 + kFlopControl][id] = 1;
  // The second call copies the job afresh and so picks up the 15 new colorants; the sum of 30 now
  // exceeds the limit.
  PrepareCorrectionProgress();
  ExpectCounts({{10, 0}, {0, 0}, {0, 5}, {0, 15}}, "30 selectable");
}

TEST_F(CorrectionSetupTest, TheTrialIndexChoosesTheRow) {
  SelectTen();
  core::HistoryTable[0].Formula.Ids[0] = 2;
  core::HistoryTable[2].Formula.Ids[0] = 1;
  // Steps 1 and 0 both read row 0 and take colorant 2, step 3 reads row 2 and takes colorant 1,
  // and -1 and 11 take nothing. A colorant taken in one round must be back in the next.
  struct Case {
    int trial_index;
    std::vector<int> taken;
  } cases[] = {{3, {1}}, {1, {2}}, {0, {2}}, {-1, {}}, {11, {}}};
  for (const Case& c : cases) {
    core::CurrentHistoryStep = c.trial_index;
    PrepareCorrectionProgress();
    for (int id = 0; id < 10; ++id) {
      const bool taken = std::find(c.taken.begin(), c.taken.end(), id) != c.taken.end();
      EXPECT_EQ(CopyState(kAbsorption, 0, id), taken ? 0 : 1) << "trial " << c.trial_index << " colorant " << id;
    }
  }
}

// A correction prepared and then cancelled at the confirmation leaves the user's selection
// for the next calculation.
TEST_F(CorrectionSetupTest, ACancelledCorrectionLeavesTheSelectionForTheNextFormulation) {
  core::WorkRecord& w = Job();
  w.CoatType = 0;
  w.ColorantCounts[kAbsorption] = 1;
  for (int id = 0; id < 6; ++id) w.SelectionStates[kAbsorption][id] = 1;
  w.SelectionStates[kAbsorption][6] = 2;
  for (int id = 0; id < 6; ++id) Trial().Formula.Ids[id] = id;  // every absorption place taken
  EXPECT_TRUE(PrepareCalculation(1));
  EXPECT_EQ(core::CalcProgressBlock.selected[kAbsorption][0], 0);
  // Colorant 6 is not in the trial; its must-use mark goes because all six absorption places are
  // taken.
  EXPECT_EQ(CopyState(kAbsorption, 0, 6), 0);

  // With two colorants to a combination and one of them must-use, one place is left for the six
  // optional ones.
  w.ColorantCounts[kAbsorption] = 2;
  EXPECT_TRUE(PrepareCalculation(0));
  EXPECT_EQ(core::CalcProgressBlock.selected[kAbsorption][0], 6);
  EXPECT_EQ(core::CalcProgressBlock.essential[kAbsorption][0], 1);
  EXPECT_EQ(StageTotals()[core::AbsorptionLower], 6);  // the must-use one with each of six
}

}  // namespace
}  // namespace calc::testing
