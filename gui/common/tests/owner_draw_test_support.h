#pragma once
// One owner-drawn button of a dialog painted into a picture of its own, as the dialog's
// owner-draw handler paints it for an item state, over a grey that no button face uses.

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/message_map.h"

namespace gui::testing {

template <class DialogT>
platform::gfx::Image DrawnOwnerButton(DialogT& dialog, int id, unsigned state, int width, int height) {
  platform::gfx::Image button = platform::gfx::Image::Create(width, height);
  button.Fill(platform::gfx::RGB(200, 200, 200));
  {
    platform::gfx::Canvas dc(button);
    platform::ui::DrawItemStruct item;
    item.itemState = state;
    item.hDC = &dc;
    item.rcItem = {0, 0, width, height};
    dialog.OnDrawItem(id, item);
    dc.Flush();
  }
  return button;
}

}  // namespace gui::testing
