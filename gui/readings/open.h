#pragma once

#include "platform/ui/window.h"
// The measured-data lists and file choosers other areas and the main windows open.

namespace gui::readings {

// Each list or chooser modally without a parent, on what the caller set up (the measured-list
// and file-picker state); its result.
int RunMeasureDataList();
int RunColorMatchingData();
int RunFileList();
int RunDataFileList();

// The compact measuring dialogs of the five-language, eight-language, tablet and weighing editions.
int RunCompactMeasureFiveLanguage(platform::ui::Window parent = {});
int RunCompactMeasureEightLanguage();
int RunCompactMeasureTablet(platform::ui::Window parent = {});
int RunCompactMeasureWeighing();

}  // namespace gui::readings
