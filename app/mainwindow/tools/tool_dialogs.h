#pragma once
// The tool dialogs that the main windows open the same way, with what each keeps afterwards.

#include "platform/ui/window.h"

namespace app {

// The illuminant dialog; on OK the settings are written under the data folder.
void EditIlluminant();

// Which configuration passwords the password dialog guards: any that is set (the standard
// window), or only one beginning with "*" (the edition windows).
enum class ConfigurationLock { kWhenSet, kWhenStarred };

// The configuration dialog over `parent`, behind the password dialog when `lock` asks for it;
// a refused password opens nothing.
void EditConfiguration(platform::ui::Window parent, ConfigurationLock lock = ConfigurationLock::kWhenSet);

// The set-mode dialog on the record buffers of `work` as they stand; on OK the buffers are
// written and the work read back from them. True on OK.
bool EditSetMode(int work);

}  // namespace app
