// A dialog on the platform's window.

#include <queue>

#include "platform/ui/window.h"

namespace gui::area {

void Open() { platform::ui::Show(); }

}  // namespace gui::area
