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

// The configuration dialog modally on parent; the caller has already asked for the password where one is set.
int RunConfiguration(platform::ui::Window parent = {});
// The eight-language edition's correction-mode dialogs (the first and the second layout).
int RunCorrectionMode(platform::ui::Window parent = {});
int RunCorrectionModeSecond(platform::ui::Window parent = {});

}  // namespace gui::config
