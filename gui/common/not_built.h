#pragma once
// The one way to say that a dialog or routine is not in this build: an information box
// "<name> is not available in this build." and `answer` (by default IDCANCEL, as a dialog
// closed without a change would). `dialog_id` is the id the dialog will have: a test stands
// in for it under that id (platform::testkit::ModalAnswers), as it will for the built dialog.
// The change that builds the dialog replaces the call with the direct one.

#include <string_view>

#include "platform/ui/styles.h"

namespace gui {

int NotBuilt(std::string_view name, int dialog_id = 0, int answer = platform::ui::IDCANCEL);

}  // namespace gui
