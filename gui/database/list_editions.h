#pragma once
// What the database list windows and their rows do by edition; an edition without a row
// shows the standard list.

#include <cstdint>

#include "core/data/edition.h"

namespace gui::database {

struct ListEdition {
  std::int32_t edition = -1;
  // The touch edition's user-data list: its own window texts and fewer commands, the colour
  // code, car maker and comment in the record text in place of the history and self-learning
  // lines, the three-angle value line, and the compact window's inversion of the marks.
  bool user_data = false;
  // Accuracy, data check, both activation changes and Delete All are hidden.
  bool hides_maintenance = false;
};

inline constexpr ListEdition kListEditions[] = {
    {.edition = 3, .user_data = true},
    {.edition = 5, .hides_maintenance = true},
};

inline const ListEdition& CurrentListEdition() {
  static constexpr ListEdition kStandardList{};
  for (const ListEdition& row : kListEditions)
    if (row.edition == core::EditionCode) return row;
  return kStandardList;
}

}  // namespace gui::database
