#pragma once
// The position a scroll code asks for, from the bar's position `p`: one step per line,
// `page` per page, the thumb's position, and `top` / `bottom` for the ends (a bar that has
// no ends to jump to passes `p` for both). The caller keeps the result in its range.

#include "platform/ui/styles.h"

namespace gui::primarydata {

inline int ScrollTarget(int code, int p, int thumb, int page, int top, int bottom) {
  namespace ui = platform::ui;
  switch (code) {
    case ui::SB_LINEUP:
      return p - 1;
    case ui::SB_LINEDOWN:
      return p + 1;
    case ui::SB_PAGEUP:
      return p - page;
    case ui::SB_PAGEDOWN:
      return p + page;
    case ui::SB_THUMBTRACK:
    case ui::SB_THUMBPOSITION:
      return thumb;
    case ui::SB_TOP:
      return top;
    case ui::SB_BOTTOM:
      return bottom;
    default:
      return p;
  }
}

}  // namespace gui::primarydata
