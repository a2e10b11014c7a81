#pragma once
// The colour palette's state and rules that its painters and handlers share: the module
// state (kept between openings where the palette keeps it), the mixing grid's colorant
// lists and mixtures, the map scales and item positions, and the detail pop-up bookkeeping.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/state/palette_state.h"
#include "gui/colourtools/detail_popups.h"
#include "gui/colourtools/palette_items.h"

namespace gui::colourtools {

inline constexpr int kPaletteGridColumns[5] = {3, 4, 6, 9, 12};
inline constexpr int kPaletteGridRows[5] = {2, 3, 4, 6, 8};
// Pan page of the maps by magnification step.
inline constexpr int kPalettePanPage[11] = {100, 100, 100, 50, 33, 25, 20, 13, 10, 7, 5};

// Fills both lists from the present colorants for the coat type, offsets to 0.
void BuildPaletteColorantLists();

inline constexpr double kMixStepRatios[11] = {0, 0.03, 0.1, 0.2, 0.3, 0.5, 0.7, 0.8, 0.9, 0.97, 1.0};

// One cell's colorants: the column (kind 1 absorption, 2 flop-control) and the row (kind 1
// metallic, 2 pearl); kind 0 is none.
struct PaletteCell {
  int column_kind = 0, column_index = -1;
  int row_kind = 0, row_index = -1;
};
// The cell at screen column j and row k (-1 the header row or column).
PaletteCell PaletteCellAt(int j, int k);
// The formula of mixing step s of a cell for the coat type.
core::GroupedFormula PaletteMixFormula(const PaletteCell& cell, int coat, int s);
// The predicted spectra of a formula for the coat type over the current work's substrate.
void PredictPaletteMix(const core::GroupedFormula& formula, int coat, core::AngleSpectra& result);

// Chip geometry l (0..4) of the instrument.
inline int PaletteChipGeometry(int l) { return l + PaletteColourOffset(); }

// The five attribute maps.
enum PaletteMap { kBrightnessMap = 0, kToneMap, kChromaMap, kFlopHueMap, kFlopGrainMap };

struct PaletteMapLayout {
  int window_height;
  float origin_factor;
  int plot_height;
  int columns, column_width, rows;
  int half_width;
  int x_min, x_max, y_min, y_max;  // visible ranges (TONE: see PaletteMapPosition)
};
const PaletteMapLayout& PaletteMapLayoutOf(int map);

struct PaletteMapScale {
  float column_step;  // FLOP over G: the span of its 20 columns
  float row_step;
  float range;
  float left;  // value at the left edge
  float top;   // value at the top edge
};
PaletteMapScale PaletteMapScaleOf(int map);
int PaletteToneHueSpan();

// The flop value of an item: twice the lightness flop of its second set.
double PaletteFlopValue(const core::PaletteItem& item);
// The logical position of an item on a map; false when the map leaves it out.
bool PaletteMapPosition(int map, const core::PaletteItem& item, double flop, int& x, int& y);

}  // namespace gui::colourtools
