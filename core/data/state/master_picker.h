#pragma once
// The master-data picker's exchange words and the list its "MEASURE" kind shows: the
// caller writes the kind (and, for that kind, fills the list) before the picker runs and
// reads the picked entry's number after IDOK. User-interface thread.

#include <cstdint>

namespace core {

// Picker kinds the callers write: the colorants of one category (0..3, as the category),
// the works, the convert rules, the readings of an instrument's memory and every complete
// colorant.
inline constexpr std::int32_t kMasterPickAbsorption = 0;
inline constexpr std::int32_t kMasterPickMetallic = 1;
inline constexpr std::int32_t kMasterPickPearl = 2;
inline constexpr std::int32_t kMasterPickFlop = 3;
inline constexpr std::int32_t kMasterPickTarget = 4;
inline constexpr std::int32_t kMasterPickConvert = 5;
inline constexpr std::int32_t kMasterPickMeasure = 6;
inline constexpr std::int32_t kMasterPickAll = 7;

struct MasterPickerArgsRecord {
  std::int32_t Kind = 0;
  std::int32_t PickedNumber = 0;  // 0-based
  std::int32_t PickedKind = 0;
};
extern MasterPickerArgsRecord MasterPickerArgs;

// The open list of a picker: entries are indexes into the kind's source table, positions
// places in DisplayOrder (-1 where no entry is). Reset at every opening; one instance is
// shared by the pickers, the ten-row colorant picker keeps its own.
inline constexpr int kPickerPositions = 3000;
struct PickerListStateRecord {
  std::int32_t EntryCount = 0;
  std::int32_t TopRow = 0;  // the position shown in the first grid row
  std::int32_t DisplayOrder[kPickerPositions] = {};
  std::int32_t SortFlags[3] = {1, 1, 1};  // Seq., Name, Color
  std::int32_t HighlightEntry = -1;
};
extern PickerListStateRecord PickerListState;
extern PickerListStateRecord ColorantPickerListState;  // the ten-row colorant picker's own

// The ALL list: every complete colorant, rebuilt at each opening, ending with one blank entry
// (number and category -1). 401 slots so that the blank entry fits when all 400 are complete.
inline constexpr int kAllMaterialEntries = 401;
struct AllMaterialListRecord {
  std::int32_t Count = 0;
  std::int32_t Number[kAllMaterialEntries] = {};    // the colorant's number in its category
  std::int32_t Category[kAllMaterialEntries] = {};  // its ColorantCategory
};
extern AllMaterialListRecord AllMaterialList;

// The category pickers' list of all colorants: entry 100 c + i is colorant i of category c
// (filled only for the all-bases list), the rest empty (number and category -1).
inline constexpr int kAllBaseEntries = 3000;
struct AllBaseTableRecord {
  std::int32_t Number[kAllBaseEntries] = {};
  std::int32_t Category[kAllBaseEntries] = {};
  char Name[kAllBaseEntries][64] = {};
};
extern AllBaseTableRecord AllBaseTable;

// The multiple work selection: MultiPickFlags (calc_launch_state.h) is its confirmed result;
// the working flags and the all-toggle live for the whole run, across openings.
extern std::int16_t MultiPickWorking[200];
extern std::int32_t MultiPickAllToggle;

// Words the pickers read that their owners set: the colorant a simulation is about to
// replace (-1 none), the primary-data editor's view, the pickers' frame mark per work (1
// yellow, 2 green) and the tablet edition's work-list length (0 elsewhere).
extern std::int32_t MarkedColorant;
extern std::int32_t PrimaryEditorView;
extern std::int16_t WorkFrameMark[200];
extern std::int32_t TabletWorkListLength;
// The tablet main window's sub-variant (1 after its start-up set-up, else 0), and the
// category picker's edit mode (0 picking, 1 re-measuring the clicked colorant).
extern std::int32_t EditionSubVariant;
extern std::int32_t MasterEditMode;
// 1 from the construction of the simulations' category picker until its first opening has
// made its brushes, then 0: each picker object makes them once.
extern std::int32_t KvrsBrushPending;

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
