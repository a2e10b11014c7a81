#pragma once
// The colorant presets of the touch job screens: for a paint line and a coat type a fixed set of
// colorants per class that a calculation or the toner add-on may use (some must be used),
// those without a price dropped, and the pairs of colorants the calculations read. One engine
// over two tables: the toner add-on's preset of screen three and the work screen's
// calculation selection.

#include <cstdint>

namespace engine {

// Per class (absorption, metallic, pearl, flop control) 100 states: 0 not offered, 1 offered,
// 2 must be used.
using PresetStates = int[4][100];
// The unit price of each colorant of each class; 0 is no price (the colorant is not in use).
using PresetPrices = double[4][100];
// Per class 100 partner colorants (-1 none); only the absorption and flop-control tables are
// written.
using PresetPairs = std::int16_t[4][100];

enum class PresetTable { kTonerAddOn, kCalculation };

// Clears `states` and applies the table's row for the paint line and coat type (`solid_two_coat`
// tells a two-coat solid from a one-coat one where the table does). A line outside the table
// leaves every state 0 and the pairs unchanged.
void PresetColorants(PresetTable table, int paint_line, int coat_type, bool solid_two_coat, const PresetPrices& prices,
                     PresetStates& states, PresetPairs& pairs);

// The solid CCM of touch screen 2: for a paint line, the work's solid kind (0 one coat, 1 two
// coats; read by paint lines 0 to 2 only) and the pass (1 adds the second pass's colorants) the
// absorption colorants that may be used (unpriced ones dropped) and must be used, the must-use
// flop control, and the substitutes of the line: low-amount entries (an absorption entry only
// where its substitute is priced), high-amount entries with their thresholds. The tables are
// cleared first. False, with everything cleared, when the line (or its solid kind) has no
// preset: then no calculation starts.
struct SolidCcmPreset {
  PresetStates states{};
  PresetPairs low{}, high{};
  std::int16_t high_threshold[4][100]{};
};
bool PresetSolidCcm(int paint_line, int solid_kind, int pass, const PresetPrices& prices, SolidCcmPreset& out);

}  // namespace engine
