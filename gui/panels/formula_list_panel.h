#pragma once
// The formula list of the standard main window: one formula of the current work (the shown
// candidate, or a history step: the first batch or a correction) as colorant lines with
// percent, quantity for the batch weight and, for an added correction, the quantity to add;
// a colour strip per colorant from face to flop; per block the remainder "Others or Clear",
// the total and the batch weight; then the correction type, the work's five identification
// texts, the formula's comment and a caption naming the work in progress.
//
// The layouts of the grouped formula are constant tables (blocks of lines on rows with their
// weights); the slot layout builds its blocks from the formula. All of them share one line
// engine, one strip painter and one footer. The panel keeps no state: every call repaints it.

#include <cstddef>
#include <span>
#include <string>

#include "core/data/spectra.h"
#include "core/data/work_tables.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::panels {

inline constexpr int kFormulaListPanelId = 1010;

// What the main window holds and the panel reads.
struct FormulaListDisplay {
  // The work in progress: 0 none, 1 a calculation, 2 a database search, 3 the
  // colour-difference viewer, 4 a simulation.
  int work_in_progress = 0;
};

// Which weights a block uses: the single-layer (or top-layer) target weight and the step's
// first weight pair, the base-layer ones, or none (all 0).
enum class FormulaBlockWeights { kSingle, kBase, kNone };

struct FormulaListLine {
  int slot;    // index in the grouped formula (0..5 absorption, 6..8 metallic, 9..11 pearl, 12..14 flop control)
  double row;  // rows of the line pitch; fractional rows are allowed
};

struct FormulaListBlock {
  FormulaBlockWeights weights;
  std::span<const FormulaListLine> lines;
  double others_row, total_row, weight_row;
};

// The frame and footer of a layout.
struct FormulaListFrame {
  int header_y;
  int caption_font;             // height of the work-in-progress caption's font
  bool dual_condition;          // draws the dual-condition mark beside the header
  double first_ident_row;       // the five identification lines follow at 0.9 rows
  std::size_t comment_chars;    // how much of the comment is shown
  int caption_x, caption_lift;  // the caption stands at x, 34 rows less the lift
};

struct FormulaListLayout {
  FormulaListFrame frame;
  std::span<const FormulaListBlock> blocks;
  double correction_row;
};

extern const FormulaListLayout kTwoCoatFormulaList;    // coat types 0, 2, 3
extern const FormulaListLayout kThreeCoatFormulaList;  // 4, 5
extern const FormulaListLayout kCandyFormulaList;      // 1, 6, 7
extern const FormulaListFrame kSlotFormulaListFrame;   // 108, 109, 200..205

// The coat code that chooses the layout: the work's CoatType, or for a shown candidate that
// holds a prediction its stored coat code (when it has one).
int FormulaListCoatCode(int work);
// The layout of a grouped formula for a coat code; nullptr for the slot codes and unknown ones.
const FormulaListLayout* GroupedFormulaListLayout(int coat_code);
bool IsSlotFormulaListCode(int coat_code);

// Pieces the formula panels of the other main windows share with this one.

// The shown candidate's row (CurrentOutput), or an empty row when none is shown.
const core::OutputRecord& ShownCandidateRecord();
// A colorant's name; ids and categories outside the tables read the nearest entry.
std::string FormulaColorantName(int category, int id);
// The spectral set a colorant's strip shows: absorption the first level set (a solid work's
// third step set), metallic and flop control the first, pearl the second.
const core::AngleSpectra& FormulaStripSet(int category, int id, bool solid);

// A colorant's colour strip beside its line on `row`: 60 bands in six segments of ten, from
// the third geometry to the first, back and out to the fifth, over the upper three quarters
// of the row.
struct FormulaStripStyle {
  double pitch;                     // the line pitch in pixels
  int left, right;                  // x of the bands
  int first_geometry;               // the set row of the first geometry
  int geometries;                   // measured geometries from there; the missing ones of five repeat the last
  platform::gfx::Color background;  // the text background after the fills
  int top = 0;                      // pixels added to every band's y
  // The six segments' from and to geometries; null: third to first, back and out to the fifth.
  const int (*segments)[2] = nullptr;
  bool single_precision = false;  // the band edges computed in float (the weighing panel's rounding)
  int steps_per_row = 80;         // the row is cut in this many band heights, of which the strip takes 60
};
void PaintFormulaStrip(platform::gfx::Canvas& dc, const core::AngleSpectra* set, double row,
                       const FormulaStripStyle& style);

// Paints the list onto `dc` over the control's `client` size. An unknown coat code draws
// nothing and returns false (the control keeps its last picture).
bool PaintFormulaList(platform::gfx::Canvas& dc, platform::gfx::Size client, int work,
                      const FormulaListDisplay& display);

// The list on its control (the window's control 1010), at once.
void DrawFormulaList(platform::ui::Window panel, int work, const FormulaListDisplay& display);

}  // namespace gui::panels
