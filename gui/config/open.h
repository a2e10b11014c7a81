#pragma once
// The configuration dialogs other areas and the main windows open.

#include "platform/ui/window.h"

namespace gui::config {

// The openers' protocol: the password prompt first when the configuration password begins
// with "*" (unless it ends with OK, nothing more), then the dialog. Returns the dialog's
// result, or the prompt's when the dialog did not run.
int RunConfigurationWithPassword(platform::ui::Window parent = {});

// The network dialog's "Update" modally without a parent, as the weighing options' "Initialize" does.
int RunNetworkUpdate();

}  // namespace gui::config
