#pragma once
// The headless list of every master-data picker: the kinds of list with their sources and
// texts, the ALL list, the three exchange-sort orders, paging, highlight, picks, the colour
// data behind a row's swatch, the multiple work selection and the work list sent to an
// instrument. The picker dialogs only paint what it holds and call it from their handlers.
// User-interface thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/spectra.h"
#include "core/data/state/master_picker.h"

namespace gui::pickers {

using ListState = core::PickerListStateRecord;

// The number of entries, the window title and the name of entry `entry` (empty for -1 and
// the ALL list's blank entry) of a kind; kinds outside 0..7 list nothing.
int EntryCount(int kind);
std::string_view KindTitle(int kind);
std::string_view EntryName(int kind, int entry);
// "%04d:  %s" with entry + 1 and the name; "%04d:" alone for the ALL list's blank entry.
std::string EntryText(int kind, int entry);

// Every complete colorant in category and number order, then the blank entry.
void BuildAllMaterialList();

// Block `block` of spectral group `group` of a colorant: 0 the calibration levels over white,
// 1 the step series, 2 the levels over black (absorption three, metallic and pearl two,
// flop control none). A block holds data when its first value is not 0.
const core::AngleSpectra& ColorantBlock(int category, int group, int block, int colorant);
inline bool HoldsData(const core::AngleSpectra& s) { return s[0][0] != 0.0; }

// The opening state over `count` entries: first row 0, entry i at position i, no entry at
// and beyond the count, the three directions 1, no highlight.
void OpenList(ListState& s, int count);
// The entry a grid row shows; -1 for a row at or beyond the end of the list.
int EntryAt(const ListState& s, int row);
// A first row moved to `top`, kept within 0 .. count - 1.
int ClampTop(int top, int count);
void ToggleHighlight(ListState& s, int entry);

// Colour facts of a kind that differ between pickers: whether the readings of the MEASURE
// list sort by their stored L*a*b* (else they have no colour).
struct ColourRules {
  bool measure_has_colour = false;
  bool zero_hue_is_red = false;  // a hue of exactly 0 joins the reds (group 5) instead of group 0
};

// The three orders; each toggles its direction first and leaves the first row alone.
void SeqOrder(ListState& s);
void NameOrder(ListState& s, int kind);
void ColorOrder(ListState& s, int kind, ColourRules rules = {});
// Hue group × 100 + L* (L* alone in the FLOP list); 0 or 10000 by `color_flag` for an entry
// without colour.
double ColourSortKey(int kind, int entry, int color_flag, ColourRules rules = {});
int HueGroup(double hue, double chroma, bool zero_hue_is_red = false);

// A pick of `entry`: nothing for a row without an entry. The ALL list answers the
// colorant's number and category (-1 and -1 for its blank entry); every other kind the entry
// and the kind.
struct Pick {
  bool picked = false;
  int number = 0;
  int kind = 0;
};
Pick PickEntry(int kind, int entry);
// Writes a pick into core::MasterPickerArgs; false when there is none.
bool CommitPick(const Pick& pick, bool with_kind = true);

// The five display colours of a row's swatch, one per geometry from `offset`, and whether
// the block behind them holds data. The absorption list's block follows the primary-data
// editor's view unless `fixed_absorption_block`.
struct Swatch {
  int rgb[5][3] = {};
  bool has_data = false;
};
Swatch SwatchOf(int kind, int entry, int offset, bool fixed_absorption_block = false);
// The display colours of a block's five geometries from `offset` (bands of the second band
// count, the rest 0).
void BlockColours(const core::AngleSpectra& block, int offset, int (&rgb)[5][3]);
// The amount a mixture ladder starts a colorant from: four times the second calibration level
// of an absorption colorant (at most 100), the third of any other, scaled by its contents
// ratio when one is set; 0 for no colorant.
double LadderAmount(int category, int colorant);
// The four colour columns of a colorant row by category: (group, block) of each.
inline constexpr int kColorantColumnBlocks[4][4][2] = {
    {{0, 0}, {2, 0}, {0, 1}, {2, 1}},
    {{0, 1}, {2, 1}, {0, 0}, {1, 0}},
    {{0, 1}, {2, 1}, {0, 0}, {1, 0}},
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
};

// The 30-row picker's geometry offset: 1 when more than five geometries are matched and the
// instrument's first geometry is -15°.
int FlopTableOffset();
// 1 for the instruments whose first geometry is -15° (models 12, 15, 16 and 17).
int MinusFifteenOffset();

// The multiple work selection over core::MultiPickWorking (entries without colour cannot be
// selected, but a selected one can always be cleared).
bool EntryHasColour(int kind, int entry);
void ToggleWorking(int kind, int entry, int count);
void ToggleAllWorking(int kind, int count);
void ConfirmWorking(int kind, int count);

// The names of the marked works (marks[0 .. n - 1]) in ascending work number, each cut or
// padded with blanks to 20 characters and ended with a zero byte; the count of marks (the
// list holds at most 20 of them).
inline constexpr int kSendListMax = 20;
using SendNames = std::array<std::array<char, 21>, kSendListMax>;
int BuildSendList(const std::int32_t* marks, int n, SendNames& names);

}  // namespace gui::pickers
