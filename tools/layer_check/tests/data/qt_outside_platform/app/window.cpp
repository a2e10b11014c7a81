// A main window that reaches Qt through a platform header.

#include "platform/ui/qt_view.h"

namespace app {

void Show() {}

}  // namespace app
