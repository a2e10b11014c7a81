#pragma once
// The master-data picker's exchange words and the list its "MEASURE" kind shows: the
// caller writes the kind (and, for that kind, fills the list) before the picker runs and
// reads the picked entry's number after IDOK. User-interface thread.

#include <cstdint>

namespace core {

// Picker kinds the callers write (others belong to the colorant and target pickers).
inline constexpr std::int32_t kMasterPickMeasure = 6;  // the readings of an instrument's memory

struct MasterPickerArgsRecord {
  std::int32_t Kind = 0;
  std::int32_t PickedNumber = 0;  // 0-based
  std::int32_t PickedKind = 0;
};
extern MasterPickerArgsRecord MasterPickerArgs;

// One listed reading (344 bytes): its name, L*a*b* and display R, G, B per geometry, and six
// further values (for the BYK micro TRI effect readings the scale values of its two pictures).
inline constexpr int kMeasureMemoryEntries = 200;
struct MeasureMemoryEntry {
  char Name[64] = {};
  float Lab[10][3] = {};
  std::int32_t Rgb[10][3] = {};
  float Extra[6] = {};
  std::uint8_t Reserved[16] = {};
};
static_assert(sizeof(MeasureMemoryEntry) == 344);
struct MeasureMemoryListRecord {
  std::int32_t Count = 0;
  MeasureMemoryEntry Entries[kMeasureMemoryEntries];
};
extern MeasureMemoryListRecord MeasureMemoryList;

}  // namespace core
