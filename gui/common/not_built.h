#pragma once
// The stand-in for a dialog or routine that a later build brings: it says so in an
// information box ("<what> is not available in this build.") and answers `answer`, by
// default IDCANCEL, as a dialog closed without a change would.

#include <string_view>

#include "platform/ui/styles.h"

namespace gui {

int ReportNotBuilt(std::string_view what, int answer = platform::ui::IDCANCEL);

}  // namespace gui
