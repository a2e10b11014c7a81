#pragma once
// The primary-data dialogs other areas and the main windows open.

#include "gui/primarydata/accuracy_data.h"
#include "platform/ui/window.h"

namespace gui::primarydata {

// Runs the check over AccuracyInput as its opener filled it, over `parent` when one is given.
int RunAccuracyCheck(platform::ui::Window parent = {});
// Runs the viewer modally.
int RunBaseDataDetail();
// The same behind the primary-data lock: a lock (a leading '*') asks for the configuration
// password first, and a refused password opens nothing (IDCANCEL) and clears the check flag.
int RunLockedPrimaryDataEditor(platform::ui::Window parent);

}  // namespace gui::primarydata
