#pragma once
// What a detail pop-up shows: the item of its source, with the identity of a database hit
// (set code, entry, step) taken when the pop-up opens and kept by the pop-up itself, and the
// owner's list of its open pop-ups, at most one per item.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/common/detail_popup_list.h"
#include "gui/database/open.h"

namespace gui::database {

struct DetailItem {
  int source = 0;
  int index = -1;       // the item of the source
  bool target = false;  // the view's own target entry, not an item of the source
  int set_code = 0;
  int entry = -1;
  int step = 0;
};

// The database hit `index` of DBHitTable as a detail item; nothing for an index outside the
// table.
std::optional<DetailItem> DatabaseHitItem(int index);

// Only a database hit (never a view's target) can be edited, taken into the work as a hit,
// or exported as a database result.
inline bool ItemIsDatabaseEntry(const DetailItem& item) {
  return item.source == kSourceDatabaseHits && !item.target && item.entry >= 0;
}

inline constexpr const char* kDetailAlreadyOpen = "The detail dialog has ALREADY been popuped!";

// The pop-ups an owner created, one per item.
template <class Popup>
using DetailPopupList = gui::DetailPopupList<Popup>;

}  // namespace gui::database
