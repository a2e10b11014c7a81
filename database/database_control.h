#pragma once
// The commands of the standard database control window that do not need the window: set
// selection, registration into one set, the searches over several sets with append mode
// and private reading folders, the preparation of a private-set folder and the clean-up of
// the measurement tool's temporary images. User-interface thread.

#include <cstdint>
#include <string>
#include <vector>

namespace database {

// Hit rows kept aside while another search reuses the hit table (the searches use the
// table's merge table as their own scratch, so the windows keep theirs apart).
struct KeptHit {
  std::int32_t entry;
  std::int16_t step;
  std::int16_t set_code;
  double score, texture_distance, metamerism;
};
// Rows first..first+count-1 of DBHitTable.
std::vector<KeptHit> KeepHits(int first, int count);
// The kept rows into DBHitTable from row `at` on, as far as the table has room; the rows
// written.
int PutHits(const std::vector<KeptHit>& rows, int at);

// DBSearchScope := set, DBSetSelector := set and that set's index copy made current; false
// (nothing changed) for a code other than 0, 1 and 2.
bool SelectDatabaseSet(int set);

// The search each search button runs per set.
enum class ControlSearch {
  kText,           // "Search (Name, ID, Code)": header texts, then extra header and comment
  kColour,         // "Search (Color)"
  kTextAndColour,  // "Search (Name and Color)"
  kDeleted,        // "Search (Deleted Data)"
  kAll,            // "Search for All", then the colorant flags of the detail conditions
};

enum class ControlSearchResult {
  kDone,
  kNoSet,           // "Need more than one DB Type selection for Search."
  kTooManyFolders,  // "Private Reading File is now more than 10."
};

// One search over the sets chosen in DBControlState, merged with the hits kept from the
// previous search while append mode is on: general hits get set code 0, user hits 2,
// private hits 1, or 10 + n with append mode on (the shared folder then becomes reading
// folder n). The merged rows never exceed the hit table's 40,000; the rest is left out.
ControlSearchResult RunControlSearch(ControlSearch search);

// Whether any of the 400 colorant flags of the detail conditions is set.
bool AnyColorantFlagged();

// Registration into set `set` (0, 1, 2) by store operation `op` (1 the work, 8 the
// measurement tool's samples): select it, register, rebuild its index and select it again.
// -1 when the store refused (it said why).
int RegisterIntoSet(int set, int op);

// Deletes the measurement tool's temporary sample images of `measure_type`; missing files
// are skipped.
void DeleteMeasurementToolImages(int measure_type);

// Makes `folder` the private set's folder: it becomes the settings' shared folder (written
// to the settings file), its empty database files are created when it holds no database
// (DBT.dat) yet, the private set's paths point into it (DBT2.dat and DBSM.dat stay) and its
// index is rebuilt. `created` tells whether the files were made; `failures` lists the
// messages of files that could not be made.
struct FolderPreparation {
  bool created = false;
  std::vector<std::string> failures;
};
FolderPreparation PreparePrivateFolder(const std::string& folder);

// Serial numbers of the general set's entry codes ("%s%3.3s%07d" in the fourth 16-character
// extra header item). NextSerialNumber: the largest seven-digit number of the codes of exactly
// 13 characters, plus 1 (0 when none qualifies). AssignSerialNumbers: gives every readable
// entry whose code is empty the code of (prefix, text, n) from n = first on, n advancing
// with each successful write; returns the next n. Both leave the general set selected.
int NextSerialNumber();
int AssignSerialNumbers(const std::string& prefix, const std::string& text, int first);

// Turns append mode off: no reading folders are kept.
void ClearAppendMode();

}  // namespace database
