#pragma once
// The weighing edition's formula panel (control 1010): the formula on display as the grams to
// put on the scale. One painter serves every coat group; a layout table per group says how the
// formula splits into coat blocks (which places in which order, or which layer of a slot
// formula), where each block's label, rows and totals box sit, the row height and how the rows
// are numbered. Rows, swatches, totals boxes, text lines, the progress line and the solid CCM
// labels are shared. The panel keeps nothing: every call clears it and draws it again from the
// view it is given.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/data/formula_types.h"
#include "platform/gfx/canvas.h"

namespace gui::panels {

// A run of places of the shown formula, in block order: grouped slots [from, to) of a
// category, additives [from, to), or every entry of slot-formula layer `from`.
enum class FormulaPlace { kAbsorption, kMetallic, kPearl, kFlopControl, kAdditive, kLayer };
struct FormulaRun {
  FormulaPlace place;
  int from, to;
};

// Where a part of a block sits: at a pixel y, at a row position, or `value` row positions after
// its anchor (a label after the box before it, the rows after their label, a box after the row
// that follows the block's last row).
enum class Anchor { kFixedY, kRow, kAfter };
struct BlockPlace {
  Anchor anchor;
  int value;
};

enum class CoatLabel { kNone, kFirst, kSecond };

struct WeighingBlockLayout {
  std::span<const FormulaRun> runs;
  CoatLabel label = CoatLabel::kNone;
  bool label_needs_both_layers = false;  // the multi-layer first coat is named only beside a second
  BlockPlace label_at{Anchor::kFixedY, 0}, rows_at{Anchor::kRow, 2}, box_at{Anchor::kAfter, 0};
  bool numbered_by_row = false;    // rows show their row position + 1, else 01 upwards
  bool only_with_entries = false;  // the block (label, rows, box) only when its layer has entries
};

struct WeighingFormulaLayout {
  int row_height;  // 0: 18 when both layers of the slot formula have entries, else 20
  int header_y;
  int row_x;
  std::array<WeighingBlockLayout, 2> blocks;
  int block_count;
  platform::gfx::Point progress_at;
  bool solid_swatches;     // a solid work's absorption swatches come from the colorant's solid set
  bool per_block_divisor;  // per 1000 g each block's weights add up to 1000, whatever its percentages
  // Swatches of a block go down before its box, which then lies over those of rows it reaches;
  // else all swatches come after the last box.
  bool swatches_before_box = false;
};

extern const WeighingFormulaLayout kWeighingTwoCoatLayout;    // coat codes 0..3
extern const WeighingFormulaLayout kWeighingThreeCoatLayout;  // 4, 5
extern const WeighingFormulaLayout kWeighingCandyLayout;      // 6, 7
extern const WeighingFormulaLayout kWeighingLayerLayout;      // 108, 109
// The layout of a coat code (-1 counts as 0); nullptr outside the four groups.
const WeighingFormulaLayout* WeighingFormulaLayoutFor(int coat_code);

// What the panel shows.
struct WeighingFormulaView {
  int step = -1;  // -1 a candidate, 0 the first batch, 1..9 a correction
  int candidate = 0;
  int language = 0;  // 5 Japanese, any other English
  bool two_decimals = false;
  int amount_mode = 0;  // 0 the batch, 1 per 1000 g, 2 the step's additions
  // The CURRENT WEIGHT of block 1 and block 2, already 1000 per 1000 g.
  std::array<double, 2> basis{};
  bool solid_work = false;  // the work's CoatType is 3
  int geometry_count = 0;
  core::GroupedFormula formula{};
  core::SlotFormula slots{};
  std::array<std::int16_t, 10> additive_ids{};
  std::array<float, 10> additive_amounts{};
  // The step's additions in grams (history view).
  std::array<double, core::kGroupedSlots> grouped_additions{};
  std::array<double, core::kSlotCount> slot_additions{};
  std::array<float, 10> additive_additions{};
  std::string car_producer, colour_code, id_number, notes;
  // LS number, first and second dilution, wet coats of the first and second coat, control
  // coats of the first and second coat; empty fields show "-".
  std::array<std::string, 7> spray;
  std::string progress;  // the running calculation's line, empty when none runs
  int ccm_labels = -1;   // -1 none, 0 "SOLID CCM", 2 with "HG WHITE CCM"
};

// A weight as the panel writes it: "%6.2f" with two decimals, else "%6.1f".
std::string WeighingWeight(double grams, bool two_decimals);

// Where the rows of a drawing went, for the caller's checks and click areas.
struct WeighingFormulaDrawn {
  int row_height = 0;
  std::array<int, 2> box_top{-1, -1};
  std::array<double, 2> total{};
};

WeighingFormulaDrawn PaintWeighingFormulaPanel(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                                               const WeighingFormulaLayout& layout, const WeighingFormulaView& view);

// The solid labels that start a solid formulation: selector 0 "SOLID CCM", 2 also "HG WHITE
// CCM"; other selectors draw nothing. Does not clear the panel.
void PaintWeighingCcmLabels(platform::gfx::Canvas& dc, int selector, int language);

}  // namespace gui::panels
