#pragma once
// The hit list of the database list windows, over DBHitTable: which hit each list position
// shows (recording order or one of eight sorts), the per-hit marks, removing hits from the
// list with the sort tables, and the changes of stored step status made from the list.
// Every access to a hit's stored data selects the hit's own set first, because one list
// can hold hits of several sets.
//
// The sort keys are built when a sort is first asked for, not when the list opens: an
// opening over 40,000 hits stays quick, and a list that is never sorted reads nothing for
// its keys. The keys and orders are those the list would have built at its opening: they
// are computed over the hits the list opened with, against the target of that moment, and
// the hits removed since are then taken out exactly as a removal takes them out of built
// tables.
//
// User-interface thread only; the state lives for one list window (OpenHitList to
// CloseHitList) and the list globals are reset at every opening.

#include <cstdint>
#include <string>
#include <vector>

namespace database {

// The list globals the handlers of both list windows share.
extern std::int32_t ListPagePosition;     // list position shown in row 0
extern std::int32_t ListCurrentPosition;  // list position of the current row
extern std::int32_t ListSortState;        // 0 recording order, 1-8 the sorts below
extern std::int32_t ListAmountMode;       // 0 percent, 1 weights
extern std::int32_t ListFormulaPart;      // 0 colorant lines, 1 additive lines
extern std::int32_t ListPanelMode;        // 0 images, 1-3 graphs and tables
extern std::int32_t ListAngleOffset;      // first geometry of the value panels
extern std::int32_t ListScrollScale;      // list positions per vertical scroll step

inline constexpr int kListRows = 5;
inline constexpr int kSortColumns = 8;
// Sort states.
inline constexpr int kSortRecording = 0, kSortColour = 1, kSortImage = 2, kSortTotal = 3, kSortText1 = 4;

// The column of SortOrderTable a sort state 1..8 uses (1, 2, 3 use 0, 1, 2; the text sorts
// 4..8 use 5, 3, 4, 6, 7); -1 for recording order and any other value.
int SortColumnOfState(int state);

struct SortKeyRecord {
  float colour_difference[10] = {};   // CIE 1976 per geometry
  float formula_difference[10] = {};  // by the tolerance's formula per geometry
  float texture_difference[4] = {};   // at 15, 45, 75 degrees, then the squared G difference
  float colour_key = 0, image_key = 0, total_key = 0;
  // The header texts in record order (bytes 0, 64, 96, 160, 192), NUL-terminated.
  char text0[64] = {}, text64[32] = {}, text96[64] = {}, text160[32] = {}, text192[32] = {};
};

// Which targets the current work had when the list opened.
struct ListTargets {
  bool colour = false;  // a measured target spectrum
  bool image = false;   // texture values
  bool both = false;
};

// Opening: remembers the hits and the current work's target, resets the list globals and
// ListSortState. Reads no database file.
void OpenHitList();
// Drops the sort state; the list globals stay as they are.
void CloseHitList();

ListTargets HitListTargets();

// Makes the order of `column` ready, building the keys over every hit of the opening first
// when no sort has been asked for yet. Returns false when the column has no order (its
// target is missing); the list then stays in recording order for it.
bool PrepareSortColumn(int column);

// The key record of hit `hit`; nullptr before the keys are built or outside the list.
const SortKeyRecord* SortKeyOf(int hit);

// The DBHitTable index shown at list position p: p itself in recording order (and in the
// compact list, which passes `sorted` false), else the row p of the state's column. -1 for
// a position at or past the hit count.
int HitAtListPosition(int position, bool sorted = true);

// Marks (the selection flags of DBHitTable).
int MarkedHitCount();
bool HitMarked(int hit);
void SetAllMarks(std::int16_t value);
void InvertMarks();
void ToggleMark(int hit);
std::vector<int> MarkedHits();

// Takes the hits `hits` (DBHitTable indexes, any order, repeats allowed) out of the list:
// the others close up in order, the freed slots become empty (entry and step -1, mark 0),
// ListCurrentPosition moves up by the removed hits shown before it, and the sort keys and
// orders lose their rows, the remaining hit numbers renumbered.
void RemoveHitsFromList(const std::vector<int>& hits);

// Status changes through ManageDatabaseEntry in each hit's own set, each (set, entry, step)
// once however often it is listed, so that a repeat cannot switch a step back. Deleting
// makes a live step deleted and a deleted one live again (a list of deleted data); the
// activation switches between self-learning and not. Returns the hits whose change failed.
std::vector<int> DeleteHitSteps(const std::vector<int>& hits);
std::vector<int> SwitchHitActivation(const std::vector<int>& hits);

// After a row moved: the page that keeps ListCurrentPosition visible; true when
// ListPagePosition changed.
bool KeepCurrentRowVisible();

}  // namespace database
