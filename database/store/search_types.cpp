/*
 * Defines the tables shared by the database searches and the helpers that address the criteria's
 * text patterns and empty the hit table. The merge table is not touched by the clearing.
 */
#include "database/store/search_types.h"

#include <algorithm>
#include <cstring>

namespace database {

DBHitTableRecord DBHitTable;
DBHitMergeTableRecord DBHitMergeTable;
DBSearchCriteriaRecord DBSearchCriteria;
std::int16_t DBSearchColorantFlags[4][100];

char* HeaderPattern(DBSearchCriteriaRecord& c, int k) {
  switch (k) {
    case 1:
      return c.header_pattern1;
    case 2:
      return c.header_pattern2;
    case 3:
      return c.header_pattern3;
    case 4:
      return c.header_pattern4;
    // Every k outside 1..4 ends up at pattern 5, and HeaderPatternLength matches this with 32.
    default:
      return c.header_pattern5;
  }
}

int HeaderPatternLength(int k) { return k == 1 || k == 3 ? 64 : 32; }

void ClearHitTable() {
  std::fill(std::begin(DBHitTable.entry), std::end(DBHitTable.entry), -1);
  // Step -1 as well: a row past the count then reads as no hit, as a dropped one does.
  std::fill(std::begin(DBHitTable.step), std::end(DBHitTable.step), std::int16_t{-1});
  // All-zero bytes also read as 0.0 in the double columns, so memset serves for every column that
  // starts at zero.
  std::memset(DBHitTable.set_code, 0, sizeof DBHitTable.set_code);
  std::memset(DBHitTable.score, 0, sizeof DBHitTable.score);
  std::memset(DBHitTable.texture_distance, 0, sizeof DBHitTable.texture_distance);
  std::memset(DBHitTable.metamerism, 0, sizeof DBHitTable.metamerism);
  std::memset(DBHitTable.selected, 0, sizeof DBHitTable.selected);
  DBHitTable.count = 0;
}

}  // namespace database
