#pragma once
// The panels of the tablet main window's information frame (control 1010): the calculation
// progress tables for the shared progress painter, the start-up panel with its moving wave,
// the busy line, and the formula panels (a weighing list per coat with its totals box). The
// panels draw on black in pixels from the frame's top-left corner; each drawing fills what it
// owns and rebuilds it from the values it is given.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/formula_types.h"
#include "gui/panels/progress_panel.h"
#include "platform/gfx/canvas.h"

namespace gui::panels {

// The calculation progress table: the three-coat layout for coat types 4 and 5, else the usual one.
const ProgressPanelTable& TabletProgressTable(int coat_type);
// "MS Gothic" of the given height, Shift-JIS.
platform::gfx::Font TabletPanelFont(int height, int width = 0);

// --- start-up panel
struct StartupPanelState {
  std::array<int, 10> stages{};  // words 0..5 the loading stages, 9 the overall state
};
// Draws the panel and advances `phase` by 10 (back to 0 past 300).
void PaintTabletStartupPanel(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                             const StartupPanelState& state, int& phase);
// The grey of wave strip u (0..299) at `phase`.
int StartupWaveGrey(int u, int phase);

// --- busy line: kinds 0 (blanks) to 4, blanks for an unknown kind; none in a language without busy texts.
std::string_view TabletBusyText(int kind, int language);
void PaintTabletBusyText(platform::gfx::Canvas& dc, int kind, int language);

// --- formula panels
// A weight in grams with the decimals of `decimal_mode` (0 one, 1 two, 2 three, other one), six wide.
std::string TabletWeight(double grams, int decimal_mode);
// "%02d:%-22s %6.Nf(g)".
std::string TabletFormulaLine(int number, std::string_view name, double grams, int decimal_mode);

struct TabletFormulaView {
  int coat_type = 0;    // 0..3 one coat, 4/5 three-coat, 6/7 candy, 108/109 multi-layer
  int shown_step = -1;  // -1 a candidate, 0 the first batch, 1..9 a correction
  int candidate = 0;    // -1: no candidate chosen (no database block)
  int decimal_mode = 0;
  int language = 0;
  double batch = 0.0;  // grams: the work's batch for a candidate, the step's total for a step
  core::GroupedFormula formula{};
  core::SlotFormula slots{};
  std::array<std::int16_t, 10> additive_ids{};
  std::array<float, 10> additive_amounts{};
  // The database block of a candidate.
  bool has_reflectance = false;
  int origin_mark = 0;
  std::array<std::string, 5> term_labels, terms;
  std::string comment;
};
// The panel of the view's coat type; false, with nothing drawn, for a code without a panel.
bool PaintTabletFormulaPanel(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                             const TabletFormulaView& view);

}  // namespace gui::panels
