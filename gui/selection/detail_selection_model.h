#pragma once
// The detail selection of one category without its window: core::SelectionDetailState holds a
// copy of the work's lower-coat states and Combination of the category, so a Return leaves the
// work exactly as it was and only OK writes the copy into the work and saves it. The dialog
// (detail_selection_dialog.h) calls one function per handler and repaints.

#include <string>

#include "core/data/state/colorant_selection_state.h"
#include "gui/selection/selection_model.h"

namespace gui::selection {

inline constexpr int kDetailCombinationLimit = 3;

// Every opening: the copy of `work`'s category from core::SelectionDetailArgs, the colorants
// that fail `check` unavailable and cleared in the copy, the lists in number order, every
// measured geometry shown, zoom and offsets 0. The bulk step stays.
void OpenDetail(int work, int category, const CompletenessCheck& check);
// The correction's detail selection: the same rules on the work's own tables, every change
// written through at once, the flag from the work's CorrectionAutoMode, "*" on its own cycle;
// a colorant whose first calibration level is unmeasured or without amount is cleared in the work.
void OpenCorrectionDetail(int work, int category);
bool CorrectionDetailAvailable(int category, int id);

// The colorant id of list row `row` (0..29), or -1.
int DetailColorantAtRow(int row);
// The state cycle of a row's colorant; false for an unnamed colorant.
bool ToggleDetailRow(int row);
void DetailBulkStep();  // "*": all available selected, essential, then all cleared
void DetailAllClear();
void DetailCombinationDown();
void DetailCombinationUp();

struct DetailCounters {
  int select = 0, essential = 0, total = 0, combination = 0;
};
// With the manual flag exactly 1 the Combination becomes the number of essentials first.
DetailCounters RefreshDetailCounters();

// Sort keys 0 "Seq.", 1 "Name", 2 "Color", 3 "Total", 4..9 "N0".."N5"; false when nothing was
// sorted (a score key of the flop-control category).
bool SortDetail(int key);

// The seven values of a row from the automatic selection's scores; all 0 for flop control.
void DetailRowValues(int category, int id, double values[7]);
// The text of a list row: number and name, with the seven values once the colorant has a score.
std::string DetailRowText(int category, int id);

void ToggleDetailGeometry(int row);  // the geometry table's row 1..10
void DetailZoom(int step);           // +1 "▲", -1 "▼", 0 "■"
// A list scroll: the new first row, 0..70, stored.
int ScrollDetailList(int code, int thumb, int current);
// A geometry-table scroll: the new geometry offset, stored.
int ScrollDetailGeometry(int code, int thumb, int current, int geometry_count);

// The charts' scale steps: the flop index and the image value that map to the chart's top,
// and the a*b* value that maps to its edge (the zoom offset clamped and stored back).
double FlopChartScale(double largest_flop);
double ImageChartScale(double largest_image);
double AbChartScale(double largest_ab, std::int32_t& zoom_offset);

// OK: 0 after the copy was written into the work and its target record saved, else the refusal
// code (engine::SelectionRefusalText) with nothing written. The category's own check comes
// first; then the whole work, with the copy in place, must pass the check the threads make.
int CommitDetail();

}  // namespace gui::selection
