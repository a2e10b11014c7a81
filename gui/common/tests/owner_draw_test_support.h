#pragma once
// One owner-drawn button of a dialog painted into a picture of its own, as the dialog's
// owner-draw handler paints it for an item state, over a grey that no button face uses.

#include <array>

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

// The four item states a button is drawn in: the colour expected at the given corner pixel
// (`still` for a raised button, `pressed` for a focused one held down) and whether the focus
// frame shows.
struct OwnerButtonCase {
  unsigned state;
  platform::gfx::Color corner;
  bool frame;
};
inline std::array<OwnerButtonCase, 4> OwnerButtonCases(platform::gfx::Color still, platform::gfx::Color pressed) {
  namespace ui = platform::ui;
  return {{{0, still, false},
           {ui::ODS_SELECTED, still, false},
           {ui::ODS_FOCUS, still, true},
           {ui::ODS_FOCUS | ui::ODS_SELECTED, pressed, true}}};
}

}  // namespace gui::testing
