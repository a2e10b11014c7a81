/*
 * Copies one row of the shared hit table into a DetailItem, so that the item keeps its set code,
 * entry and step when the table is filled again.
 */
#include "gui/database/detail_item.h"

#include "database/store/search_types.h"

namespace gui::database {

std::optional<DetailItem> DatabaseHitItem(int index) {
  const auto& hits = ::database::DBHitTable;
  if (index < 0 || index >= hits.count || index >= ::database::kHitCapacity) return std::nullopt;
  DetailItem item;
  item.source = kSourceDatabaseHits;
  item.index = index;
  item.set_code = hits.set_code[index];
  item.entry = hits.entry[index];
  item.step = hits.step[index];
  return item;
}

}  // namespace gui::database
