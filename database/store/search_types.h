#pragma once
// The shared state of the database searches: the hit table and its merge table, the
// search criteria (which also carry the texts of a new entry into a registration), the
// colorant flags of the "Search for All" filter and the coat-type filter.

#include <cstdint>

#include "core/data/records/tolerance_record.h"
#include "database/store/db_records.h"

namespace database {

inline constexpr int kHitCapacity = 40000;
// A search stops adding hits here, one slot below the table's size.
inline constexpr int kHitLimit = 39999;
inline constexpr int kMergeEntryCapacity = 50000;

// Parallel columns; slots 0..count-1 are valid. Entry and step -1 mark an empty or
// dropped slot.
struct DBHitTableRecord {
  std::int32_t entry[kHitCapacity];
  std::int16_t step[kHitCapacity];
  std::int16_t set_code[kHitCapacity];    // DBSetSelector of the set searched
  double score[kHitCapacity];             // colour match, smaller is closer; 0 for text searches
  double texture_distance[kHitCapacity];  // search types 7 and 8
  double metamerism[kHitCapacity];        // angle-weighted metamerism index of colour searches
  std::int16_t selected[kHitCapacity];    // set by the result lists
  std::int32_t count;
};

struct DBHitMergeTableRecord {
  std::int32_t entry[kMergeEntryCapacity];
  std::int16_t step[kMergeEntryCapacity];
  std::int16_t set_code[kHitCapacity];
  double score[kHitCapacity];
  double texture_distance[kHitCapacity];
  double metamerism[kHitCapacity];
};

// Moves hit row i of one table to row j of another (or the same), every search column with
// it; the selection flag is the lists' own and stays.
template <typename To, typename From>
void CopyHitRow(To& to, int j, const From& from, int i) {
  to.entry[j] = from.entry[i];
  to.step[j] = from.step[i];
  to.set_code[j] = from.set_code[i];
  to.score[j] = from.score[i];
  to.texture_distance[j] = from.texture_distance[i];
  to.metamerism[j] = from.metamerism[i];
}

// Written by the searches and their filters, read by the lists and the hit loads.
extern DBHitTableRecord DBHitTable;
extern DBHitMergeTableRecord DBHitMergeTable;

// Patterns are NUL-terminated. The header-text patterns, the comment, the tolerance block
// and the extra-header block are also the registration fields of a new entry.
struct DBSearchCriteriaRecord {
  char header_pattern1[64];
  char header_pattern2[32];
  char header_pattern3[64];
  char header_pattern4[32];
  char header_pattern5[32];  // edition 3 with a region: a car-maker code
  char comment_pattern[256];
  std::int16_t DBControlSource;  // 0 the current work, 1 the appearance measurement's sides, 2 a snapshot
  std::int16_t DBControlSlot;
  std::uint8_t tolerance[core::kToleranceRecordSize];
  DBHeader3Record header3;  // the extra-header patterns, or a new entry's items
};

// Written by the search dialogs, read by the searches.
extern DBSearchCriteriaRecord DBSearchCriteria;

// The header-text pattern k (1..5) of the criteria and its field length.
char* HeaderPattern(DBSearchCriteriaRecord& criteria, int k);
int HeaderPatternLength(int k);

// [class][colorant id]: 1 = flagged (absorption, metallic, pearl, flop control). Written by
// the search dialogs.
extern std::int16_t DBSearchColorantFlags[4][100];

// All seven zero: no filtering.
struct DBCoatTypeFilter {
  std::int32_t metallic_only = 0;       // 1: 2-coat metallic only
  std::int32_t metallic_and_pearl = 0;  // 2: 2-coat metallic and pearl
  std::int32_t pearl_only = 0;          // 3: 2-coat pearl only
  std::int32_t solid_only = 0;          // 4
  std::int32_t three_coat_only = 0;     // 5
  std::int32_t candy_only = 0;          // 6
  std::int32_t high_complex = 0;        // 7: 0 none, 1 any multi-layer structure, 2..10 one structure
  bool AllZero() const {
    return metallic_only == 0 && metallic_and_pearl == 0 && pearl_only == 0 && solid_only == 0 &&
           three_coat_only == 0 && candy_only == 0 && high_complex == 0;
  }
};
// The seven words in their order, as the editions' coat-type tables give them.
inline DBCoatTypeFilter MakeCoatFilter(std::int32_t metallic_only, std::int32_t metallic_and_pearl,
                                       std::int32_t pearl_only, std::int32_t solid_only, std::int32_t three_coat_only,
                                       std::int32_t candy_only, std::int32_t high_complex) {
  return {metallic_only, metallic_and_pearl, pearl_only, solid_only, three_coat_only, candy_only, high_complex};
}

// Entry numbers and steps -1, set codes, the doubles and the selection flags 0, count 0.
void ClearHitTable();

}  // namespace database
