#pragma once
// The instrument windows the measurement windows open.

#include "platform/ui/window.h"

namespace gui::instruments {

// Each window modally; its result. The CM-3600d (and CM36-dG) settings, "BYK Multi Control",
// and the Canon RA-532H surface measurement.
int RunCm3600dSettings(platform::ui::Window parent = {});
int RunByk3Control(platform::ui::Window parent = {});
int RunRa532hMeasure(platform::ui::Window parent = {});

}  // namespace gui::instruments
