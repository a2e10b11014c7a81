#include "gui/colourtools/detail_popups.h"

namespace gui::colourtools {

int DetailPopupList::FindDetailPopup(int s) {
  if (s < 0) return 0;
  int found = 0;
  for (std::size_t i = 0; i < popups_.size();) {
    // A removed slot is not skipped: the next one moves into its place.
    if (!popups_[i] || popups_[i]->source_index() == -1) {
      popups_.erase(popups_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (popups_[i]->source_index() == s) found = 1;
    ++i;
  }
  return found;
}

}  // namespace gui::colourtools
