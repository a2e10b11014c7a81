/*
 * Settles the scroll bars and the view first, then places the outer frame, because centring and
 * clamping both need its final size.
 */
#include "platform/ui/placement.h"

#include <algorithm>

namespace platform::ui {

WindowFit FitWindow(const FitRequest& r) {
  WindowFit fit;
  const int max_w = std::max(1, r.area.Width() - r.frame.cx), max_h = std::max(1, r.area.Height() - r.frame.cy);
  const int bar = r.scrollable ? r.bar : 0;
  // A scroll bar in one direction takes room from the other, which may then need its own.
  for (int pass = 0; pass < 2; ++pass) {
    // A 1000x600 client with 1000x590 available and a bar of 17 sets only scroll_y in the first
    // pass; the second finds 1017 > 1000 and sets scroll_x.
    fit.scroll_x = r.scrollable && r.client.cx + (fit.scroll_y ? bar : 0) > max_w;
    fit.scroll_y = r.scrollable && r.client.cy + (fit.scroll_x ? bar : 0) > max_h;
  }
  const int bar_w = fit.scroll_y ? bar : 0, bar_h = fit.scroll_x ? bar : 0;
  fit.view = {std::max(1, std::min(r.client.cx, max_w - bar_w)), std::max(1, std::min(r.client.cy, max_h - bar_h))};
  const int w = fit.view.cx + bar_w + r.frame.cx, h = fit.view.cy + bar_h + r.frame.cy;
  Point at;
  if (r.at) {
    at = *r.at;
  } else {
    const Point centre = r.owner.IsEmpty() ? r.area.CenterPoint() : r.owner.CenterPoint();
    at = {centre.x - w / 2, centre.y - h / 2};
  }
  // The left and top limits are applied last, so a frame larger than the area overflows to the
  // right and bottom.
  at.x = std::max(std::min(at.x, r.area.right - w), r.area.left);
  at.y = std::max(std::min(at.y, r.area.bottom - h), r.area.top);
  fit.frame = {at.x, at.y, at.x + w, at.y + h};
  return fit;
}

}  // namespace platform::ui
