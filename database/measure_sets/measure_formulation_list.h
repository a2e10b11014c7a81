#pragma once
// The commands of the measure-and-formulation list that need no window: opening, selection,
// search, deletion, moving records between the file (core/data/records/measure_data_files.h) and the
// opener's place (outputs or history steps of the current work, or the formula database),
// and the bitmap export. State in core/data/state/measured_lists.h. User-interface thread only.

#include <functional>
#include <string>
#include <string_view>

namespace database {

// Counts the file (creating it when missing), clears the marks, pre-marks the free position
// and moves the first row to the last page; the ten switches come from the settings' row 4.
// False when the path names no file.
bool OpenMeasureFormulationList();
void UpdateMatchListScroll();
// Moves the list to the store of `folder` (see StorePathInFolder), opens or creates it, saves
// the settings and starts the list afresh on it. False, nothing changed, when the name does
// not fit.
bool ChangeMeasureFormulationFolder(const std::string& folder);

// Row r of the page: 0 becomes 2 in multiple selection and 1 in single selection; any other
// mark becomes 0. Shift ranges from the anchor as in the measured-data list.
void ToggleMatchRow(int row, bool shift);
void SelectAllMatchRecords();  // multiple selection only: every record 2
// Marks the records whose name matches; see SearchMeasureSet.
int SearchMeasureFormulationFile(std::string_view keyword);
// Deletes the selected records (mark 1 or 2) with their target and trial images, as the
// measured-data list does. Returns the number deleted.
int DeleteSelectedMatchRecords();

// Load: every marked record into the place MatchListSource names (0 outputs 0, 1, ... of the
// current work, 1 its history steps, 2 new database entries; 3 nothing). A work takes at most
// its 100 outputs or 10 steps: further marked records are not loaded, with a message. True
// when the list is to close with OK.
bool LoadMeasureFormulationRecords();
// Save: the picked items (MatchListPicks from 0, -1 ends) as records p, p + 1, ... from the
// first position marked exactly 1, up to the list's 20,000 records. Returns the number stored,
// -1 when refused.
int SaveMeasureFormulationRecords();

// Data Edit: the first record marked exactly 1 through the database entry editor. The record
// is unpacked into the database entry buffers (user set) and its images, with the "_LAB"
// files of MeasureType 7 and 8, are copied into the image-view files; `run_editor` opens the
// editor on them. On IDOK the buffers are packed over the record as read (the fields the
// packing does not carry keep their values), the record is written and the image-view files
// are copied back. True when written. A record that does not read is not edited.
bool EditMeasureFormulationRecord(const std::function<int()>& run_editor);

// Export (bmp): one flake picture of each marked record's trial, named
// "<data folder>\Bmp\BMP%05d" with "_<header>" for each bitmap term on (header texts reduced
// to file-name characters and bounded), from the BLANK2 template. Returns the pictures
// written; "No Selected." when nothing is marked.
int ExportMeasureFormulationBitmaps(const int (&bitmap_terms)[5]);

// Export (txt): each marked record through the result-text export, one file each, or all
// appended to the common file when `continuous` is 1; then the ten terms and the two flags are
// stored in the settings' row 2 and "Data Text Out Completed." is shown. Returns the records
// exported. The one-line style (`one_line` on) writes a table instead: that choice is the
// caller's, so here the flag is only stored.
int ExportMeasureFormulationText(const int (&terms)[12]);

// The bitmap name of record `index` with the header texts of the terms that are on.
std::string MeasureFormulationBitmapName(int index, const std::string (&headers)[5], const int (&bitmap_terms)[5]);

}  // namespace database
