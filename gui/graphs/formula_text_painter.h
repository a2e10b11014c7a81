#pragma once
// The formulation text of a stored formula in the fixed-pitch text blocks of the lists: the
// numbered colorant lines of each layer with their category totals (grouped formulas by the
// blocks of core::FormulaLayoutBlocks, slot formulas by layer), the additive lines, the
// batch-size lines, and beside each colorant line a colour strip of the colorant over the
// viewing angles. Lines are 13 pixels apart; the caller selects the font and fills the
// background.

#include <array>
#include <cstdint>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"

namespace gui::graphs {

// Which text layout a formula takes: one block (two-coat and solid), a top and a base block
// (three-coat, candy), or a slot list.
enum class FormulaTextKind { kWhole, kThreeCoat, kCandy, kSlots };

struct FormulaTextInput {
  FormulaTextKind kind = FormulaTextKind::kWhole;
  // Grouped: ids and percents of the 15 slots (6 absorption, 3 metallic, 3 pearl, 3 flop).
  std::int32_t grouped_ids[15] = {};
  float grouped_amounts[15] = {};
  // Slot form.
  std::int16_t slot_ids[15] = {};
  std::uint8_t slot_layers[15] = {};
  std::uint8_t slot_classes[15] = {};
  float slot_amounts[15] = {};
  // Additives 0-4 base, 5-9 top; named by the flop-control names.
  std::int16_t additive_ids[10] = {};
  float additive_amounts[10] = {};
  float batch[2] = {100, 100};  // a stored 0 already counts as 100 here
};

struct FormulaTextStyle {
  bool japanese = false;
  int amount_mode = 0;      // 0 percent, 1 weights
  int formula_part = 0;     // 0 colorant lines, 1 additive lines
  bool one_batch = false;   // every weight and batch line by batch [1] (the compact list)
  int geometry_offset = 0;  // first geometry of the strips
};

// A colorant's spectral block `block` (0..2) of its primary data; nullptr for an id outside
// 0..99 or a category outside the four colorant lists.
const core::AngleSpectra* ColorantLevelSpectra(int category, int id, int block);

// The five display colours of a colorant at geometries offset .. offset + 4, from the first
// spectral block of its primary data (the second for pearl); black for an id outside 0..99.
std::array<platform::gfx::Color, 5> SwatchColours(int category, int id, int geometry_offset);
// The same from the spectra `spectra`.
std::array<platform::gfx::Color, 5> SwatchColoursOf(const core::AngleSpectra& spectra, int geometry_offset);

// The sixty-step strip 2-1-0-1-2-3-4 between x `left` and `right` for text row `row`, d the
// row's offset (0.45 or 0.55): step k fills y from 13 (row - d + k / 80) to 13 (row - d + (k + 1) / 80).
void PaintSwatch(platform::gfx::Canvas& dc, const std::array<platform::gfx::Color, 5>& c, int left, int right, int row,
                 double d);

// Draws the colorant lines (with their strips) or the additive lines of `input`.
void PaintFormulaText(platform::gfx::Canvas& dc, const FormulaTextInput& input, const FormulaTextStyle& style);

}  // namespace gui::graphs
