/*
 * Checks how a slot list is reduced to a structure code, an effect code for each of two layers and
 * a bit mask of the layers in use. The lists are built in memory and put into the global output,
 * history and database-step storage, and the counting function then finds them by source and
 * index. Because that storage is global, the fixture empties it after each test.
 */
#include "core/data/tables/slot_classes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/data/records/record_buffers.h"
#include "core/data/work_tables.h"

namespace core {
namespace {

struct Slot {
  std::int16_t id;
  std::uint8_t layer, cls;
};

// Slots are filled from the front and the rest keep id -1, which counts as empty, so ListOf({}) is
// a list with no slot in use. The slots given must fit the formula's arrays, as the index is not
// checked.
SlotFormula ListOf(const std::vector<Slot>& slots) {
  SlotFormula f{};
  for (auto& id : f.Ids) id = -1;
  for (std::size_t i = 0; i < slots.size(); ++i)
    f.Ids[i] = slots[i].id, f.Layers[i] = slots[i].layer, f.Classes[i] = slots[i].cls;
  return f;
}

class SlotClassesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    OutputTable[4] = OutputRecord{};
    HistoryTable[2] = HistoryRecord{};
    HistoryTable[3] = HistoryRecord{};
    ClearDbStepBuffers();
  }
};

TEST_F(SlotClassesTest, StructureEffectKindsAndLayerMask) {
  constexpr std::uint8_t kAbs = 0, kMet = 1, kPearl = 2, kFlop = 3;
  const struct {
    std::vector<Slot> slots;
    int structure, kind0, kind1, mask;
  } cases[] = {
      {{}, -1, 0, 0, 0},
      {{{1, 0, kAbs}}, 1, 0, 0, 1},
      {{{1, 0, kAbs}, {2, 0, kPearl}}, 0, 2, 0, 1},
      {{{1, 0, kMet}, {2, 1, kAbs}}, 4, 1, 0, 3},
      {{{1, 0, kMet}, {2, 1, kAbs}, {3, 1, kPearl}}, 5, 1, 2, 3},
      {{{1, 0, kAbs}, {2, 1, kMet}}, 3, 0, 1, 3},
      {{{1, 0, kFlop}, {2, 1, kAbs}}, 2, 0, 0, 3},   // flop control never makes an effect layer
      {{{1, 1, kMet}, {2, 1, kPearl}}, 9, 0, 3, 2},  // layer 1 alone: 9, its effect code still given
      {{{1, 1, kAbs}}, 9, 0, 0, 2},
      {{{1, 0, 4}, {2, 1, kAbs}}, 9, 0, 0, 3},  // class 4 is not counted, but marks its layer
      {{{1, 0, 7}}, -1, 0, 0, 1},
      {{{1, 2, kMet}, {2, 0, kAbs}}, 1, 0, 0, 1},  // a layer byte of 2 counts for no layer
      {{{-1, 0, kMet}, {2, 0, kAbs}}, 1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    OutputTable[4].Slots = ListOf(c.slots);
    // No row expects -5, so a kind left unwritten fails, even for the empty list, where both must
    // become 0. Kinds add up within a layer: metallic 1 and pearl 2 on layer 1 give 3.
    int kinds[2] = {-5, -5};
    EXPECT_EQ(CountSlotsByClass(kSlotSourceOutput, 4, kinds), c.structure) << c.slots.size() << " " << c.structure;
    EXPECT_EQ(kinds[0], c.kind0) << c.structure;
    EXPECT_EQ(kinds[1], c.kind1) << c.structure;
    // Layer 0 sets bit 1 and layer 1 sets bit 2, whatever the class: class 7 yields structure -1
    // but still mask 1.
    EXPECT_EQ(SlotLayerMask(OutputTable[4].Slots.Ids, OutputTable[4].Slots.Layers), c.mask) << c.structure;
  }
}

TEST_F(SlotClassesTest, EachSourceReadsItsOwnList) {
  const SlotFormula two_layers = ListOf({{3, 0, 1}, {4, 1, 0}});  // structure 4
  HistoryTable[2].Slots = two_layers;
  HistoryTable[3].Slots = ListOf({});
  // The database step's slot view: ids int16 at 2600, layer bytes at 2660, class bytes at 2690.
  ClearDbStepBuffers();
  for (int i = 0; i < kSlotCount; ++i) {
    const std::int16_t id = two_layers.Ids[i];
    // Ids go in low byte first, so the empty id -1 becomes FF FF. The 60 bytes from 2600 to 2660
    // have room for 30 ids.
    DBStepRecordBuffer2[2600 + 2 * i] = static_cast<std::uint8_t>(id & 0xFF);
    DBStepRecordBuffer2[2601 + 2 * i] = static_cast<std::uint8_t>((id >> 8) & 0xFF);
    DBStepRecordBuffer2[2660 + i] = two_layers.Layers[i];
    DBStepRecordBuffer2[2690 + i] = two_layers.Classes[i];
  }
  int kinds[2];
  EXPECT_EQ(CountSlotsByClass(kSlotSourceHistory, 2, kinds), 4);
  EXPECT_EQ(CountSlotsByClass(kSlotSourceDatabaseStep, 77, kinds), 4);  // the index is not read
  EXPECT_EQ(kinds[0], 1);
  EXPECT_EQ(CountSlotsByClass(kSlotSourceHistory, 3, kinds), -1);
  EXPECT_EQ(CountSlotsByClass(kSlotSourceSpare, 0, kinds), -1);
  // No table behind these: nothing is counted.
  for (auto [source, index] : {std::pair{4u, 0}, {kSlotSourceHistory, kHistorySteps}, {kSlotSourceOutput, -1}}) {
    // Preset to 7 to show that both kinds are zeroed even when the source or index is refused.
    kinds[0] = kinds[1] = 7;
    EXPECT_EQ(CountSlotsByClass(source, index, kinds), -1) << source << " " << index;
    EXPECT_EQ(kinds[0], 0);
    EXPECT_EQ(kinds[1], 0);
  }
}

}  // namespace
}  // namespace core
