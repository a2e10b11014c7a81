#pragma once
// The drawing the owner-drawn push buttons of several dialogs share.

#include <string>

#include "platform/gfx/canvas.h"
#include "platform/ui/message_map.h"

namespace gui {

// The focus frame as the system draws it: every other pixel of the rectangle's edge inverted,
// so that it shows on any face and a second drawing takes it away.
void DrawFocusFrame(platform::gfx::Canvas& dc, const platform::gfx::Rect& r);

// The button's text centred on one line over a transparent background, its raised edge, and,
// while it has the focus, a sunken edge inside the raised one when pressed and the dotted
// focus frame. The caller fills the face and chooses the text colour first.
void DrawButtonTextAndEdges(platform::gfx::Canvas& dc, const platform::ui::DrawItemStruct& item,
                            const std::string& text);

}  // namespace gui
