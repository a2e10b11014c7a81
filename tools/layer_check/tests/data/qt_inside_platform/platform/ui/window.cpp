// The platform's window, on Qt.

#include "platform/ui/window.h"

#include <QWidget>

namespace platform::ui {

void Show() { QWidget().show(); }

}  // namespace platform::ui
