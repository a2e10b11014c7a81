#pragma once
// The standard list's "Export" group: the selected entries as result text files (or
// formula files for the installation variant that writes those), the export folder, and
// the hand-over of the selected entries to the measure-and-formulation file browser.

#include <string>

namespace gui::candidates {

// Fills core::ResultExportRecord for entry `e` of the list's mode.
void FillResultRecord(int e);

struct ExportCount {
  int selected = 0;
  int written = 0;
};

// The eight option toggles (0..6 and 20) from their settings bytes, and back.
void LoadExportOptions();
void StoreExportOptions();

// Writes every selected entry and saves the option toggles with the settings; counts what
// was asked and what reached its file.
ExportCount ExportSelectedEntries();
// "Data Export Completed." only when every selected entry was written; otherwise what was not.
void ReportExport(const ExportCount& count);

// The export folder as typed (its first 255 bytes), stored with the settings.
void SetExportFolder(const std::string& folder);

// The browser's caller word and entry list from the selection.
void HandOverToFileBrowser();

}  // namespace gui::candidates
