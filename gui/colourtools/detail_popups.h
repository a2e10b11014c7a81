#pragma once
// The detail pop-ups of the chart windows: whatever window a window opens for one of its
// entries, kept in the one pop-up list of the dialog kit.

#include "gui/common/detail_popup_list.h"

namespace gui::colourtools {

class DetailPopup {
 public:
  virtual ~DetailPopup() = default;
  virtual int ItemIndex() const = 0;  // -1 once closed
};

using DetailPopupList = gui::DetailPopupList<DetailPopup>;

}  // namespace gui::colourtools
