#pragma once
// The banner the five-language windows write over their formula panel while they work (a
// correction, a hand-over): large yellow text with a black shadow, just above the panel.

#include <string_view>

#include "platform/ui/window.h"

namespace app {

void DrawPanelBanner(platform::ui::Window panel, std::string_view text);

}  // namespace app
