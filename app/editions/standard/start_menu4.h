#pragma once
// CStartMenu4 (dialog 367): a second start menu with a "Start" button and a combo box. It has
// no handlers of its own; Esc or the system menu close it. No edition opens it.

#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kStartMenu4Id = 367;

namespace start4_ids {
inline constexpr int kStart = 1008;
inline constexpr int kChoice = 1600;
}  // namespace start4_ids

class CStartMenu4 : public platform::ui::Dialog {
 public:
  explicit CStartMenu4(platform::ui::Window parent = {});
};

}  // namespace app
