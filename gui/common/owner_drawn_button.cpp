#include "gui/common/owner_drawn_button.h"

#include "platform/ui/styles.h"

namespace gui {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

void DrawButtonTextAndEdges(gfx::Canvas& dc, const ui::DrawItemStruct& item, const std::string& text) {
  dc.SetBkMode(gfx::TRANSPARENT);
  gfx::Rect r = item.rcItem;
  dc.DrawText(text, r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  dc.Draw3dRect(item.rcItem, gfx::RGB(255, 255, 255), gfx::RGB(64, 64, 64));
  if ((item.itemState & ui::ODS_FOCUS) == 0) return;
  const gfx::Rect& o = item.rcItem;
  if ((item.itemState & ui::ODS_SELECTED) != 0)
    dc.Draw3dRect({o.left + 1, o.top + 1, o.right - 1, o.bottom - 1}, gfx::RGB(64, 64, 64), gfx::RGB(255, 255, 255));
  dc.FrameRect({o.left + 3, o.top + 3, o.right - 3, o.bottom - 3}, gfx::Brush::Solid(gfx::RGB(0, 0, 0)));
}

}  // namespace gui
