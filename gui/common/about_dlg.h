#pragma once
// CAboutDlg: the "About Orbanth" box of the print frame's Help menu; OK or Esc closes it.

#include "platform/ui/dialog.h"

namespace gui {

inline constexpr int kAboutDialogId = 100;

class CAboutDlg : public platform::ui::Dialog {
 public:
  explicit CAboutDlg(platform::ui::Window parent = {});
};

}  // namespace gui
