#pragma once
// Drawing a control through an image of its client size, copied to it in one transfer, so a
// full redraw never shows a half-drawn picture or flickers.

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace gui::graphs {

// `paint`(canvas, rectangle at 0, 0 of the client size); nothing for an empty control.
template <class Paint>
void PaintOffScreen(platform::ui::Window control, Paint paint) {
  const platform::gfx::Rect r = control.GetClientRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  platform::gfx::Image image = platform::gfx::Image::Create(r.Width(), r.Height());
  {
    platform::gfx::Canvas dc(image);
    paint(dc, platform::gfx::Rect{0, 0, r.Width(), r.Height()});
  }
  platform::ui::ClientDC dc(control);
  dc.BitBlt(0, 0, r.Width(), r.Height(), image, 0, 0, platform::gfx::SRCCOPY);
}

}  // namespace gui::graphs
