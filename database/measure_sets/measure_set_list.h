#pragma once
// The commands of the measured-data list that need no window: the paging rule, selection,
// search and navigation, deletion, and moving one measurement between the measure-data set
// (core/data/records/measure_data_files.h) and the current measurement (MeasurementResult with
// MeasurementAreas). The list dialog calls them and repaints; the state is
// core/data/state/measured_lists.h. User-interface thread only.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace database {

// The first row of the last page of a list of `count` records (0 for none): the page of ten
// that holds the last record, or five rows further when the count is a multiple of ten, so
// that the free position after the last record shows.
int LastPageTop(int count);

// Opening the list: counts the set (creating its files when missing), clears the marks,
// pre-marks the free position, W-Mode moves to the last page; the select mode and item
// switches are reset (the switches from the settings' row 0). False when the path names no
// file: the caller offers Folder Change.
bool OpenMeasureSetList();
// W-Mode: the first row to the last page; R-Mode keeps it.
void UpdateMeasureListScroll();

// Selection of row r (0..9) of the page; `shift` extends a multiple selection from the
// anchor. Rows past the mark table do nothing.
void ToggleMeasureRow(int row, bool shift);
void ToggleMeasureSelectMode();
void SelectAllMeasureRecords();
void ClearMeasureMarks();

// Marks the records whose ID matches the keyword (comma-separated patterns with * and ?):
// 0 becomes 3 and 1 becomes 2; earlier hits that no longer match lose their hit flag.
// Shows "%d Data Hit!!"; the first row moves to the first hit. -1 and "Not setted
// Key-word." for an empty keyword. Reads only the main records.
int SearchMeasureSet(std::string_view keyword);
// Previous / next hit from the first row `top` of a list of `count` records, or the first /
// last page when no mark (the free position after the last record included) is a hit. True
// when there were hits.
bool PreviousHit(std::int32_t& top, std::int32_t count, const std::int8_t* marks);
bool NextHit(std::int32_t& top, std::int32_t count, const std::int8_t* marks);
// The same on the measure-data set's list.
bool MeasureListPreviousHit();
bool MeasureListNextHit();

// Deletes the selected records after the Yes/No question, with their images. The kept
// records are written into copies of the set's files that replace them only when every
// read succeeded; each kept record's images follow it and the freed positions' images are
// removed. Returns the number deleted (0 when nothing happened).
int DeleteSelectedMeasureRecords();

// Load: the first marked record into the current measurement. True when the list is to
// close with OK.
bool LoadMeasureSetRecord();
// Save, in two steps around the identifier dialog (which the window runs on IdDialogRecord
// and IdDialogMode): the proposal for the current measurement at the first position marked
// exactly 1 (the free position after the last record included), that position or -1 when
// refused; then, after IDOK, the store there. True when stored.
int ProposeMeasureSetSave();
bool StoreMeasureSetRecord(int position);
// Data Edit, the same way: the first record marked 1 into the dialog (its position, or -1),
// then, after IDOK, the dialog's record written back. True when written.
int ProposeMeasureSetEdit();
bool StoreMeasureSetEdit(int position);

// A generated record at `position` (0-based, below 20,000): the current measurement's spectra,
// image values and texture values each scaled by factors from 0.9 to 1.1 (each from an integer
// 0..32767 that `random` draws; the process's own generator when none is given),
// "<work>-<position + 1>" and "TEST DATA" as its texts, with the measurement's images. The
// count and the mark move as after Save. No control writes one.
bool WriteMeasureSetTestRecord(int position);
bool WriteMeasureSetTestRecord(int position, std::minstd_rand& random);
// The first three words of an identifier, each ended by a blank or a "/", within 64 characters.
std::array<std::string, 3> MeasureIdWords(std::string_view id);
// Every record of the set becomes step 0 of the database entry of its number in the set of
// DBSetSelector, overwriting what was there: its words as header texts 3, 1 and 2, its spectra
// with their L*a*b* under D65 and the 10-degree observer. Records that do not read are skipped.
// Returns the entries written. No control runs it: it overwrites database entries.
int ConvertMeasureSetToDatabase();

// Folder Change to `folder`: the store becomes "<folder>\<its name>.mdat", opened or created,
// with its tolerance file and the settings saved. False, with a message, when the name or
// path does not fit the settings field.
bool ChangeMeasureSetFolder(const std::string& folder);
// The store of a folder: the file in it bearing the folder's own name, "<folder>\\<name>.mdat".
// Empty, after a message, when the name or the path would not fit the settings' fields.
std::string StorePathInFolder(const std::string& folder);

// The sample-image views of the measure-data set (0 base .. 7 the "_LAB" file) in the order
// the deletion renumbers them.
inline constexpr int kMeasureSetViews[8] = {0, 1, 2, 3, 4, 5, 6, 7};

}  // namespace database
