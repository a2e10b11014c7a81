#pragma once
// The two file copies of the settings block: the system copy
// "X:\Corvane\RiVodi\WorkData\OCdata.dat" on the first of the drives A:, C:, D:, E:, F:
// that holds it, and the data-folder copy "<DataFolder>\WorkData\OCdata.dat".

#include <string>

namespace core {

// Modes of AccessSettingsFile.
inline constexpr int kSettingsReadData = 0;  // the data-folder copy
inline constexpr int kSettingsWriteData = 1;
inline constexpr int kSettingsReadSystem = 2;  // the system copy
inline constexpr int kSettingsWriteSystem = 3;

// Any other mode transfers nothing and returns 0. Reads fill the live copies of their copy
// and CurrentWeightDecimals; writes first store those live copies back into the block.
// A write never creates a missing copy. The path used is left in DataPathTable.OCdataPath.
// 0 on success, -1 after a message box.
int AccessSettingsFile(int mode);

// The system copy that the system modes use: the first candidate that opens for reading and
// writing, else the F: candidate.
std::string FindSystemSettingsFile();
// Whether any drive holds the system copy: without it the folder holds no data of this system.
bool SystemSettingsFileFound();

// Start-up steps around the two reads: the folder globals from the system copy's fields,
// the live values that are taken once, and the default captions of empty TermCaptions.
void SetFolderGlobalsFromSettings();
void TakeStartupLiveValues();
void FillEmptyTermCaptions();

}  // namespace core
