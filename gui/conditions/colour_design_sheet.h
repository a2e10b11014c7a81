#pragma once
// The colour-design sheet: built from the sample (the current trial, else the current output)
// into core::ColourDesignSheet, and printed as the one-page "COLOR DESIGN INFO." document.

#include <string>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/state/colour_design_sheet.h"
#include "core/data/work_tables.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::conditions {

extern const char* const kTypeCaptions[5];  // "2 COAT", "SOLID", "3 COAT", "CANDY", "DOUBLE E."

// The caption a coat type starts the sheet with.
int TypeCaptionIndex(int coat_type);

struct SheetSample {
  const core::GroupedFormula* formula = nullptr;
  const std::int16_t* additive_ids = nullptr;  // ten
  const float* additive_amounts = nullptr;
  const core::SlotFormula* slots = nullptr;
  const core::AngleSpectra* spectra = nullptr;
  const float* texture = nullptr;       // ten TextureValues
  const float* image_values = nullptr;  // six, the gloss first
  const core::ImageStatFields* image_stats = nullptr;
};
// The current trial's, else the current output's; null members when there is neither.
SheetSample CurrentSheetSample();

// Clears the sheet and fills its entries (sorted by coat, class and colorant), class totals,
// remarks and `twoLayer` (from `work_coat_type`); film thicknesses start at 20.0.
void BuildColourDesignSheet(const SheetSample& sample, int sample_coat_type, int work_coat_type);

// The formula panel: each coat's formula with class captions, colour strips and totals, and
// the sample's colour and texture values, in device pixels of `rect`.
void DrawFormulaPanel(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, const SheetSample& sample);

// The slots of the sheet's base coat (entries 0..14 with a colorant, not of the second coat,
// an amount and a colorant class), the rest empty.
core::SlotFormula BaseCoatSlots(const core::ColourDesignSheetRecord& sheet);

// The layer picture: the finish's cross-section from BC1 to the clear coat in `frame` (cleared
// black), with the sample's flake images over the work's substrate and the film thicknesses.
void DrawLayerPicture(platform::ui::Window frame, const SheetSample& sample);

// The page in twips (MM_TWIPS set by the caller, y negative downwards), fonts built on `font`
// (the main window's logical font), `date` as printed beside the colour code.
void DrawColourDesignPage(platform::gfx::Canvas& dc, const platform::gfx::Font& font, const SheetSample& sample,
                          const std::string& date);

// The print dialog, then the page; false when nothing was printed (cancelled or failed, each
// failure said in a box captioned "PRINT OUT").
bool PrintColourDesignSheet(platform::ui::Window owner);

}  // namespace gui::conditions
