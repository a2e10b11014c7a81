#pragma once
// The new formulation's colorant selection without its window: the working copy of the work's
// selection in core::SelectionWorkState, every operation of the dialog's buttons and lists,
// the counters, the sorts, and the commit with its check of every coat in use. The dialog
// (colorant_selection_dialog.h) calls one function per handler and repaints.

#include <cstdint>
#include <functional>

#include "core/data/state/colorant_selection_state.h"

namespace gui::selection {

inline constexpr int kListRows = 30;
inline constexpr int kLastPageStart = 70;

// CheckPrimaryDataComplete(category, requirement, colorant): 0 when complete.
using CompletenessCheck = std::function<int(int category, int requirement, int colorant)>;

// Loads the working copy of `work` and decides availability by its coat type.
void OpenSelection(int work, const CompletenessCheck& check);

// The colorant id a list row shows (page start + row through the list order); -1 out of range.
int ColorantAtRow(int category, int row);

// The state cycle of a click on colorant `id` of `category` in the current layer; false, with
// nothing changed, for an unnamed or unavailable colorant.
bool ClickColorant(int category, int id);

void BulkStep(int category);  // "*"
void AllClear();              // every lower-coat state 0
bool ToggleManualMode();      // true when it turned on (states and counts cleared)
void CombinationDown(int category);
void CombinationUp(int category);
bool SetLayer(int layer);  // false when it is already shown
void ToggleJobFlag(int flag);

// A scroll bar's code and thumb position from its current position: the new page start.
int ScrollPosition(int code, int thumb, int current);

struct SelectionCounters {
  int select[4], essential[4], total[4], combination[4];
};
// The counters of the current layer; with the manual flag exactly 1 every Combination of the
// current layer becomes its number of essentials first.
SelectionCounters RefreshCounters();

// The sorts of the category columns: 0 "Seq.", 1 "Name", 2 "Color".
void SortColorants(int category, int key);
// The colour key of a colorant ("Color"): from the spectrum the list's colour sort reads;
// `has_data` false for a colorant whose spectrum begins with 0.
double ColourKeyOf(int category, int id, bool& has_data);

// "Auto Capture" after the image dialog ended with OK: both coats from the automatic selection,
// manual off, captured on. False, with nothing changed, for a coat type it does not handle.
bool TakeAutoCapture();

// OK: 0 after the commit (the work's tables written and its target record saved), else the
// refusal code of the first coat that fails, with nothing written.
int CommitSelection();
// Return: the work's stored record read again.
void ReturnSelection();

// Every opening: the work's counts and both coats' states into `s`, page starts 0, the lower
// coat shown, `mode` as its manual or Auto Mode flag; then the lists in number order with the
// lower coat's sort flags 1, the automatic selection's scores cleared and its lamp off.
void LoadWorkingCopy(core::SelectionWorkRecord& s, int work, int mode);
// The caption of the work's coat type over the colorant lists; empty for a type without one.
const char* SelectionCoatCaption(int coat_type);
void ResetListsAndScores(core::SelectionWorkRecord& s);

// The same operations on another selection record: the correction selection keeps one of its
// own (correction_selection_model.h).
int ColorantAtRow(const core::SelectionWorkRecord& s, int category, int row);
bool SetLayer(core::SelectionWorkRecord& s, int layer);
SelectionCounters RefreshCounters(core::SelectionWorkRecord& s);  // `manual` exactly 1: Auto Mode
void SortColorants(core::SelectionWorkRecord& s, int category, int key);
double ColourKeyOf(const core::SelectionWorkRecord& s, int category, int id, bool& has_data);
// The hue group x 100 + L* of every category, flop control included: the detail list sorts its
// flop-control agents by hue as well, where the page's columns take their L* alone.
double HueKeyOf(const core::SelectionWorkRecord& s, int category, int id, bool& has_data);

}  // namespace gui::selection
