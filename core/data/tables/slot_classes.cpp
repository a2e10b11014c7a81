#include "core/data/tables/slot_classes.h"

#include <span>

#include "core/data/records/record_buffers.h"
#include "core/data/work_tables.h"
#include "platform/bytes/bytes.h"

namespace core {

SlotFormula SpareSlotList = [] {
  SlotFormula empty{};
  for (auto& id : empty.Ids) id = -1;
  return empty;
}();

namespace {

// The slot view of a database step record: ids, layer bytes and class bytes of the
// formula area (the store's DBSlotView).
constexpr std::size_t kStepSlotIds = 2600, kStepSlotLayers = 2660, kStepSlotClasses = 2690;

struct SlotList {
  std::int16_t ids[kSlotCount];
  std::uint8_t layers[kSlotCount];
  std::uint8_t classes[kSlotCount];
};

void Take(const SlotFormula& f, SlotList& list) {
  for (int i = 0; i < kSlotCount; ++i) {
    list.ids[i] = f.Ids[i];
    list.layers[i] = f.Layers[i];
    list.classes[i] = f.Classes[i];
  }
}

bool SourceList(unsigned source, int index, SlotList& list) {
  switch (source) {
    case kSlotSourceOutput:
      if (index < 0 || index >= kOutputCount) return false;
      Take(OutputTable[index].Slots, list);
      return true;
    case kSlotSourceHistory:
      if (index < 0 || index >= kHistorySteps) return false;
      Take(HistoryTable[index].Slots, list);
      return true;
    case kSlotSourceDatabaseStep: {
      platform::bytes::ByteReader r{std::span<const std::uint8_t>(DBStepRecordBuffer2)};
      for (int i = 0; i < kSlotCount; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        list.ids[i] = r.I16(kStepSlotIds + 2 * k);
        list.layers[i] = r.U8(kStepSlotLayers + k);
        list.classes[i] = r.U8(kStepSlotClasses + k);
      }
      return true;
    }
    case kSlotSourceSpare:
      Take(SpareSlotList, list);
      return true;
    default:
      return false;
  }
}

}  // namespace

int SlotLayerMask(const std::int16_t (&ids)[kSlotCount], const std::uint8_t (&layers)[kSlotCount]) {
  bool used[2] = {false, false};
  for (int i = 0; i < kSlotCount; ++i)
    if (ids[i] != -1 && layers[i] <= 1) used[layers[i]] = true;
  return (used[0] ? 1 : 0) + (used[1] ? 2 : 0);
}

int CountSlotsByClass(unsigned source, int index, int (&effect_kinds)[2]) {
  SlotList list{};
  int slots[2] = {0, 0};
  int by_class[2][4] = {};
  if (SourceList(source, index, list)) {
    for (int i = 0; i < kSlotCount; ++i) {
      const int cls = list.classes[i], layer = list.layers[i];
      if (list.ids[i] == -1 || cls > 3 || layer > 1) continue;
      ++slots[layer];
      ++by_class[layer][cls];
    }
  }
  bool effect[2];
  for (int l = 0; l < 2; ++l) {
    const bool metallic = by_class[l][1] >= 1, pearl = by_class[l][2] >= 1;
    effect[l] = slots[l] >= 1 && (metallic || pearl);
    effect_kinds[l] = (metallic ? 1 : 0) + (pearl ? 2 : 0);
  }
  if (slots[0] == 0 && slots[1] == 0) return -1;
  if (slots[1] == 0) return effect[0] ? 0 : 1;
  if (slots[0] == 0) return 9;
  if (!effect[0] && !effect[1]) return 2;
  if (!effect[0]) return 3;
  if (!effect[1]) return 4;
  return 5;
}

}  // namespace core
