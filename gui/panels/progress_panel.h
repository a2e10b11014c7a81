#pragma once
// The calculation progress panels of the main windows, drawn into the window's panel control
// (1010) while a calculation is prepared or runs:
//
// - the progress panel: the stage title, the formula the worker evaluates with its amounts, one
//   bar per stage with a done/total counter, the overall bar and, in the standard window, the
//   colour difference per geometry and a small reflectance graph of target against prediction;
// - the combination panel: the colorants of a formula before its calculation is confirmed, with
//   a title and a "PROC" counter (grouped and slot forms).
//
// One painter draws every window's progress panel from a constant table (line height, font,
// formula lines, stage bars, overall bar); a window adds a table, not a painter. The painters
// only read: the block is read without locks while the worker writes it, so a drawing may mix
// two neighbouring combinations, which the next tick corrects.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/state/calc_progress.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::panels {

inline constexpr int kProgressPanelControlId = 1010;

// --- the tables

// One formula line: entry `index` of colorant kind `kind` (core::kAbsorption ..
// core::kFlopControl) of the grouped formula, on row `row` of the panel.
struct FormulaLine {
  int row;
  int kind;
  int index;
  platform::gfx::Color colour;
};

// One stage bar: its row, label and stage count. A preliminary bar is drawn only while no
// history step is selected; otherwise its row is left as it was.
struct StageBar {
  int row;
  const char* label;
  core::StageSlot slot;
  bool preliminary = false;
  int frame_top = -1;  // this bar's own frame top below its line y; -1 the style's
};

// The look of a bar, positions relative to the bar's line y. The fill of a stage runs from
// fill_left to fill_left + trunc(done * span / total); a stage with total 0 is full.
struct BarStyle {
  int frame_left, frame_right, frame_top, frame_bottom;
  int fill_left, fill_top, fill_bottom, span;
  bool clamp;  // a done count above the total stops at the full bar; otherwise it runs past
  platform::gfx::Color label, frame, fill, counter;
};

// The slot form of the multi-layer coat types: the used slots of the lower layer, then those of
// the upper layer, on consecutive rows from first_row; the rows left up to last_row show the
// empty-entry line.
struct SlotLines {
  int first_row, last_row;
  platform::gfx::Color lower, upper, empty;
  bool by_slot = false;  // each slot on its own row, an empty one as its placeholder; else lower then upper, packed
};

// How the overall counter shows: as a bar row like a stage's (label and "%d/%d" counter beside
// it), or as a text line of its own with a separate bar under it.
struct TotalLine {
  const char* prefix;  // drawn before "done/total"; nullptr: no text line
  platform::gfx::Point at;
  platform::gfx::Color colour;
};

struct ProgressPanelTable {
  int line_height;
  platform::gfx::Point title;
  platform::gfx::Color title_colour;
  int formula_x;
  int name_width;  // names are padded to it; an empty entry prints as many hyphens
  std::span<const FormulaLine> formula;
  const SlotLines* slots;  // the slot form instead of `formula` when not null
  int label_x, counter_x;
  BarStyle bar;
  std::span<const StageBar> bars;
  const char* total_label;  // label of the overall bar; nullptr: no label and no counter
  int total_bar_row;
  BarStyle total_bar;
  TotalLine total_line;
  bool preview;                      // the per-geometry colour difference and the reflectance graph
  int name_skip = 0;                 // leading characters of each name left out
  const char* empty_name = nullptr;  // an empty entry's text, padded; nullptr: name_width hyphens
  // The search's difference per geometry as "DE<n>:<value>" lines from this row at this x,
  // drawn before the bars; nullptr: none.
  const platform::gfx::Point* delta_e_lines = nullptr;
  int amount_width = 7, amount_decimals = 3;  // a formula line's amount, "%7.3f"
};

// The standard window's table for a coat type, and the command-file window's table.
const ProgressPanelTable& StandardProgressTable(int coat_type);
const ProgressPanelTable& CommandProgressTable();

// The standard window's stage title for a coat type and a worker stage; a stage outside the
// coat type's list gives its "Calculating....." text.
std::string_view StageTitle(int coat_type, int stage);

// --- what a drawing reads besides the table

struct ProgressPreview {
  int geometry_count = 0;  // of the target and the prediction, at most 10
  int band_count = 0;      // at most 31
  core::AngleSpectra target{};
  float spectra[10][31] = {};  // the prediction the amount search evaluated last
  float delta_e[10] = {};      // its CIE 1976 difference per geometry
};

struct ProgressView {
  std::string_view title;
  bool clear = true;                   // fill the panel black first; otherwise draw over it
  bool history_step_selected = false;  // leaves the preliminary bars alone
  const ProgressPreview* preview = nullptr;
};

// The block's formula as the worker left it.
core::GroupedFormula WorkingFormula(const core::CalcProgressRecord& block);
core::SlotFormula WorkingSlotFormula(const core::CalcProgressRecord& block);

// The standard window's font: 14 pixels, by the character set setting (1 Hangul "Dotumche",
// 2 GB2312 "SimSun", anything else Shift-JIS "MS Gothic").
platform::gfx::Font PanelFont(int character_set);
// The command-file window's font.
platform::gfx::Font CommandPanelFont();

// --- the painters

// The progress panel on `canvas` over `client` in `font`.
void PaintProgressPanel(platform::gfx::Canvas& canvas, const platform::gfx::Rect& client,
                        const platform::gfx::Font& font, const ProgressPanelTable& table,
                        const core::CalcProgressRecord& block, const ProgressView& view);

// The formula a preparation has put on the progress counters, read once from the block.
struct ProgressCombination {
  std::array<std::int16_t, core::kSlotCount> ids{};
  std::array<std::uint8_t, core::kSlotCount> layers{}, classes{};
  std::array<std::int32_t, 6> absorption{};
  std::array<std::int32_t, 3> metallic{}, pearl{}, flop{};
};
ProgressCombination ReadProgressCombination(const core::CalcProgressRecord& block);

// The combination panels: the whole panel cleared, the title, the colorant names (amounts are
// not shown) and "PROC：done/total". The grouped form takes ids by kind (-1 empty); in the slot
// form every slot keeps its own row and an empty slot leaves its row blank.
void PaintCombinationPanel(platform::gfx::Canvas& canvas, const platform::gfx::Rect& client,
                           const platform::gfx::Font& font, std::span<const std::int32_t, 6> absorption,
                           std::span<const std::int32_t, 3> metallic, std::span<const std::int32_t, 3> pearl,
                           std::span<const std::int32_t, 3> flop, std::string_view title, int done, int total);
void PaintSlotCombinationPanel(platform::gfx::Canvas& canvas, const platform::gfx::Rect& client,
                               const platform::gfx::Font& font, std::span<const std::int16_t, 15> ids,
                               std::span<const std::uint8_t, 15> layers, std::span<const std::uint8_t, 15> classes,
                               std::string_view title, int done, int total);

// --- the windows' entries, on the panel control's client canvas

// The standard window's progress panel from the block, the current work (coat type, target),
// the measuring conditions, the live prediction, the shown history step and the character set.
// `repaint_flag` is the window's tick word as it stands at the drawing: 0 clears the panel
// first, any other value draws over the previous image.
void DrawCalcProgress(platform::ui::Window panel, int repaint_flag);
// The standard window's combination panels, in the font of the character set setting.
void DrawCombinationPanel(platform::ui::Window panel, std::span<const std::int32_t, 6> absorption,
                          std::span<const std::int32_t, 3> metallic, std::span<const std::int32_t, 3> pearl,
                          std::span<const std::int32_t, 3> flop, std::string_view title, int done, int total);
void DrawSlotCombinationPanel(platform::ui::Window panel, std::span<const std::int16_t, 15> ids,
                              std::span<const std::uint8_t, 15> layers, std::span<const std::uint8_t, 15> classes,
                              std::string_view title, int done, int total);

// The command-file window's progress panel with `stage_text` as its title, and its manual-mode
// panel (the grouped combination panel in the window's font).
void DrawCommandCalcProgress(platform::ui::Window panel, std::string_view stage_text);
void DrawManualProgress(platform::ui::Window panel, std::span<const std::int32_t, 6> absorption,
                        std::span<const std::int32_t, 3> metallic, std::span<const std::int32_t, 3> pearl,
                        std::span<const std::int32_t, 3> flop, std::string_view stage_text, int done, int total);

}  // namespace gui::panels
