// PrepareCalculation and PrepareFormulation: the choice of set-up, and what is left alone.

#include "calc/calculation_setup.h"

#include <functional>
#include <vector>

#include "calc/tests/setup_fixture.h"

namespace calc::testing {
namespace {

using core::kAbsorption, core::kMetallic, core::kFlopControl;

// A job whose counts differ in every set-up: lower absorption and metallic, upper
// absorption and flop control.
void AskBothLayers() {
  core::WorkRecord& w = core::WorkTable[0];
  w.ColorantCounts[kAbsorption] = 2;
  // Entries 0 to 3 count the lower layer's colorants by category, entries 4 to 7 the upper
  // layer's.
  w.ColorantCounts[kMetallic] = 1;
  w.ColorantCounts[4 + kAbsorption] = 1;
  w.ColorantCounts[4 + kFlopControl] = 1;
  // Six colorants for two places make 6 x 5 / 2 = 15 pairs, the total the last test expects for
  // the lower absorption stage.
  for (int id = 0; id < 6; ++id) w.SelectionStates[kAbsorption][id] = 1;
  for (int id = 0; id < 2; ++id) w.SelectionStates[kMetallic][id] = 1;
  for (int id = 0; id < 3; ++id) w.SelectionStates[4 + kAbsorption][id] = 1;
  for (int id = 0; id < 2; ++id) w.SelectionStates[4 + kFlopControl][id] = 1;
}

// Clears only the upper counts; the upper selection states stay set, so a set-up has to go by the
// counts to see an unused layer.
void AskLowerOnly() {
  AskBothLayers();
  core::WorkRecord& w = core::WorkTable[0];
  for (int kind = 0; kind < 4; ++kind) w.ColorantCounts[4 + kind] = 0;
}

// The mirror case: lower colorants stay selectable, but none is asked for.
void AskUpperOnly() {
  AskBothLayers();
  core::WorkRecord& w = core::WorkTable[0];
  for (int kind = 0; kind < 4; ++kind) w.ColorantCounts[kind] = 0;
}

// Calling a set-up directly gives the block that the choice by coat type is then measured against.
BlockCounts After(const std::function<void()>& setup) {
  setup();
  return ReadBlock();
}

TEST_F(SetupTest, FormulationChoosesTheSetUpByCoatType) {
  // Held as objects so that the cases can point to them and use null for no set-up.
  const std::function<void()> two_coat = PrepareTwoCoatProgress, joint = PrepareTwoCoatJointProgress,
                              solid = PrepareSolidProgress, three_coat = PrepareThreeCoatProgress,
                              candy = PrepareCandyProgress, multi = PrepareMultiLayerProgress,
                              multi_joint = PrepareMultiLayerJointProgress;
  // The job must tell the set-ups apart, or the choice cannot be seen.
  for (auto ask : {AskBothLayers, AskLowerOnly, AskUpperOnly}) {
    ask();
    const std::vector<const std::function<void()>*> all = {&two_coat, &joint, &solid,      &three_coat,
                                                           &candy,    &multi, &multi_joint};
    std::vector<BlockCounts> seen;
    for (const auto* f : all) seen.push_back(After(*f));
    // The seven set-ups make 21 pairs for each way of asking; if two left equal blocks, a wrong
    // choice between them would pass unnoticed.
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (std::size_t j = i + 1; j < seen.size(); ++j) EXPECT_FALSE(seen[i] == seen[j]) << i << " and " << j;
  }

  // From 108 up the layers asked for decide as well as the code: 108 with both layers is
  // multi-layer, 203 with the lower one alone is two-coat, and 108 with the upper one alone
  // prepares nothing. 109 goes to solid with the lower layer alone and to three-coat with both.
  struct Case {
    int coat;
    bool joint;
    void (*ask)();
    const std::function<void()>* expected;  // null: nothing is prepared
  } cases[] = {
      {0, false, AskBothLayers, &two_coat},     {1, false, AskBothLayers, &two_coat},
      {2, true, AskBothLayers, &joint},         {3, false, AskBothLayers, &solid},
      {3, true, AskBothLayers, &solid},         {4, false, AskBothLayers, &three_coat},
      {5, true, AskBothLayers, &three_coat},    {6, false, AskBothLayers, &candy},
      {7, true, AskBothLayers, &candy},         {108, false, AskBothLayers, &multi},
      {200, true, AskBothLayers, &multi_joint}, {203, false, AskLowerOnly, &two_coat},
      {204, true, AskLowerOnly, &joint},        {108, false, AskUpperOnly, nullptr},
      {109, false, AskLowerOnly, &solid},       {109, false, AskBothLayers, &three_coat},
      {201, true, AskLowerOnly, &solid},        {202, false, AskBothLayers, &three_coat},
      {205, false, AskUpperOnly, &three_coat},  {8, false, AskBothLayers, nullptr},
      {104, false, AskBothLayers, nullptr},     {-1, false, AskBothLayers, nullptr},
  };
  for (const Case& c : cases) {
    // Resets the fixture by hand, because the cases share one test and the counts of the last one
    // would otherwise remain.
    SetUp();
    c.ask();
    core::WorkTable[0].CoatType = c.coat;
    core::WorkTable[0].JobFlags[2] = c.joint ? 1 : 0;
    BlockCounts expected;
    // When nothing is to be prepared, the marked block itself is the expected result.
    if (c.expected == nullptr) {
      MarkBlock();
      expected = ReadBlock();
    } else {
      expected = After(*c.expected);
      // Marks over the block once the expected counts are read. Without this the values left by
      // the direct call would still be there, and the check would pass even if PrepareCalculation
      // wrote nothing.
      MarkBlock();
    }
    EXPECT_TRUE(PrepareCalculation(0));
    EXPECT_TRUE(ReadBlock() == expected) << "coat type " << c.coat << (c.joint ? " joint" : "");
  }
}

TEST_F(SetupTest, WhatLeavesTheBlockAsItWas) {
  struct Case {
    const char* name;
    int coat, mode;
    void (*ask)();
  } cases[] = {
      {"no colorant asked in either layer", 0, 0, [] {}},
      {"no colorant asked, multi-layer", 108, 0, [] {}},
      {"multi-layer asking only in the upper layer", 108, 0, AskUpperOnly},
      {"mode 2", 0, 2, AskBothLayers},
      {"mode -1", 0, -1, AskBothLayers},
  };
  for (const Case& c : cases) {
    SetUp();
    c.ask();
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = c.coat;
    w.JobFlags[0] = 1;  // a database check would replace the hits
    MarkBlock();
    // A hit count that a database check would replace; it must still be 3 at the end.
    database::DBHitTable.count = 3;
    const BlockCounts before = ReadBlock();
    // Having nothing to prepare is not a refusal: the call still returns true.
    EXPECT_TRUE(PrepareCalculation(c.mode)) << c.name;
    EXPECT_TRUE(ReadBlock() == before) << c.name;
    // The done counters are checked one by one as well, and must still hold the 7 they were marked
    // with.
    for (const auto& s : core::CalcProgressBlock.stageCount) EXPECT_EQ(s.done.load(), 7) << c.name;
    EXPECT_EQ(database::DBHitTable.count, 3) << c.name;
  }
}

TEST_F(SetupTest, NothingIsPreparedWhileACalculationRuns) {
  AskBothLayers();
  MarkBlock();
  // Set after MarkBlock, so that whatever the marking writes cannot undo the running status.
  core::CalcProgressBlock.CalcStatus = core::kCalcRunning;
  const BlockCounts before = ReadBlock();
  // Both modes must be refused, and neither may touch the block, whose counters belong to the
  // running worker.
  for (int mode : {0, 1}) {
    EXPECT_FALSE(PrepareCalculation(mode));
    EXPECT_TRUE(ReadBlock() == before) << "mode " << mode;
  }
  // Once the worker has ended, the next set-up runs.
  core::CalcProgressBlock.CalcStatus = core::kCalcDone;
  EXPECT_TRUE(PrepareCalculation(0));
  // Shows that the set-up really wrote its totals this time: 15 is the number of pairs from the
  // six lower absorption colorants.
  EXPECT_EQ(StageTotals()[core::AbsorptionLower], 15);
}

}  // namespace
}  // namespace calc::testing
