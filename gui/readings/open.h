#pragma once
// The measured-data lists and file choosers other areas and the main windows open.

namespace gui::readings {

// Each list or chooser modally without a parent, on what the caller set up (the measured-list
// and file-picker state); its result.
int RunMeasureDataList();
int RunColorMatchingData();
int RunFileList();
int RunDataFileList();

}  // namespace gui::readings
