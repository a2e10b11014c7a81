#pragma once
// A window's commands sent straight to its message map as its controls would send them,
// whatever the controls' enabled state: for the tests of what a busy window refuses.

#include <initializer_list>

#include "platform/ui/dialog.h"

namespace app::testing {

// A click (BN_CLICKED) or, with `code`, the control's notification, e.g. EN_KILLFOCUS.
inline void SendCommand(platform::ui::Dialog& window, int id, unsigned code = platform::ui::BN_CLICKED) {
  platform::ui::Window(window).SendMessage(
      platform::ui::WM_COMMAND, (static_cast<std::uintptr_t>(code) << 16) | static_cast<std::uintptr_t>(id & 0xFFFF));
}

inline void SendCommands(platform::ui::Dialog& window, std::initializer_list<int> ids,
                         unsigned code = platform::ui::BN_CLICKED) {
  for (int id : ids) SendCommand(window, id, code);
}

}  // namespace app::testing
