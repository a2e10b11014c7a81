/*
 * Gives a sample-image bar its last position from the measure type, and turns a scroll code into a
 * new position within that range.
 */
#include "gui/common/image_angle_bar.h"

#include <algorithm>

#include "platform/ui/styles.h"

namespace gui {

int ImageAngleBarLast(int measure_type) {
  switch (measure_type) {
    case 3:
    case 4:
    case 5:
    case 7:
      return 1;
    case 6:
    case 8:
      return 2;
    default:
      return 0;
  }
}

int ImageAngleScroll(int code, int thumb, int current, int last) {
  namespace ui = platform::ui;
  int next = current;
  switch (code) {
    case ui::SB_LINELEFT:
    case ui::SB_PAGELEFT:
      next = current - 1;
      break;
    case ui::SB_LINERIGHT:
    case ui::SB_PAGERIGHT:
      next = current + 1;
      break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      next = thumb;
      break;
    default:
      break;
  }
  // With last 2, a page right from 2 gives 3 and comes back as 2. A negative last counts as 0,
  // because std::clamp needs an upper bound not below the lower one.
  return std::clamp(next, 0, std::max(0, last));
}

}  // namespace gui
