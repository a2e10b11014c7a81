#pragma once
// The drawing the owner-drawn push buttons of several dialogs share.

#include <string>

#include "platform/gfx/canvas.h"
#include "platform/ui/message_map.h"

namespace gui {

// The button's text centred on one line over a transparent background, its raised edge, and,
// while it has the focus, a sunken edge inside the raised one when pressed and the focus
// frame. The caller fills the face and chooses the text colour first. The focus frame is a
// solid one: the canvas draws no inverted dotted frame.
void DrawButtonTextAndEdges(platform::gfx::Canvas& dc, const platform::ui::DrawItemStruct& item,
                            const std::string& text);

}  // namespace gui
