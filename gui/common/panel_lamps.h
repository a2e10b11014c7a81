#pragma once
// Small pieces the check windows share: a lamp (a frame filled with its state's colour) and a
// scroll bar given range, page and position at once, visible but disabled when it cannot
// scroll.

#include "platform/gfx/gdi.h"
#include "platform/ui/controls.h"

namespace gui {

void FillLamp(platform::ui::Window lamp, bool lit, platform::gfx::Color colour);
void SetPagedScrollBar(platform::ui::ScrollBar bar, int last, int page, int position);

}  // namespace gui
