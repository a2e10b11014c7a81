/*
 * Draws the parts of a push button that lie over its face, going by the state flags in the
 * DrawItemStruct.
 */
#include "gui/common/owner_drawn_button.h"

#include "platform/ui/styles.h"

namespace gui {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

void DrawFocusFrame(gfx::Canvas& dc, const gfx::Rect& r) {
  // Nothing is left to frame when a button is 6 pixels wide or less, after the inset of 3 on
  // either side.
  if (r.right <= r.left || r.bottom <= r.top) return;
  const auto dot = [&](int x, int y) {
    // Counted from the top left corner, so the dots run on evenly around the corners.
    if ((x - r.left + y - r.top) % 2 == 0) dc.InvertRect({x, y, x + 1, y + 1});
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // In a frame one pixel high both edges are the same row, and a second inversion would remove
    // the dots.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  // Leaves out the corner rows, which the loop above has already inverted.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}

void DrawButtonTextAndEdges(gfx::Canvas& dc, const ui::DrawItemStruct& item, const std::string& text) {
  dc.SetBkMode(gfx::TRANSPARENT);
  gfx::Rect r = item.rcItem;
  dc.DrawText(text, r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  dc.Draw3dRect(item.rcItem, gfx::RGB(255, 255, 255), gfx::RGB(64, 64, 64));
  if ((item.itemState & ui::ODS_FOCUS) == 0) return;
  const gfx::Rect& o = item.rcItem;
  if ((item.itemState & ui::ODS_SELECTED) != 0)
    dc.Draw3dRect({o.left + 1, o.top + 1, o.right - 1, o.bottom - 1}, gfx::RGB(64, 64, 64), gfx::RGB(255, 255, 255));
  DrawFocusFrame(dc, {o.left + 3, o.top + 3, o.right - 3, o.bottom - 3});
}

}  // namespace gui
