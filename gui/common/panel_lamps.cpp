/*
 * Paints a lamp directly in its window and sets a scroll bar in one call; neither keeps anything,
 * so a lamp needs filling again after its window is repainted.
 */
#include "gui/common/panel_lamps.h"

namespace gui {

namespace ui = platform::ui;

void FillLamp(ui::Window lamp, bool lit, platform::gfx::Color colour) {
  ui::ClientDC dc(lamp);
  dc.FillSolidRect(lamp.GetClientRect(), lit ? colour : platform::gfx::RGB(0, 0, 0));
}

void SetPagedScrollBar(ui::ScrollBar bar, int last, int page, int position) {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = last;
  // The page shortens the travel: with last 99 and page 10 the highest position is 90.
  info.nPage = static_cast<unsigned>(page);
  info.nPos = position;
  bar.SetScrollInfo(info, true);
}

}  // namespace gui
