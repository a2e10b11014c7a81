#pragma once
// Prediction of a formula's texture values (sparkle grade, intensity and area at 15, 45
// and 75 degrees, and graininess) from the effect colorants' texture calibration: each
// effect colorant's texture at the effect total, changed by the tint of the absorption
// colorants, placed between its values over white and over black by the substrate level,
// weighed by the colorants' hiding, scaled by the flop-control colorants (two-coat), floored
// at 0.1, corrected by the job's reference formulas while core::ReferenceCorrectionSwitch is 1,
// and the three sparkle grades recomputed from intensity and area.
//
// With InstrumentModel 41 or 42 (three-angle effect instruments) only the 15 and 45 degree
// values are predicted; the others stay 0.

#include <cstdint>

#include "core/data/texture_values.h"
#include "engine/optics/grouped_formula.h"

namespace engine {

// A formula of the stored form. Sets all ten values to 0, then by the current work's
// CoatType: 0..3 two-coat, 4 and 5 three-coat, 6 and 7 candy; other codes leave them 0.
// Only value 14 of the reference curve is read (0 meaning the white calibration substrate).
void PredictTexture(const GroupedFormula& formula, core::TextureValues& values, const double* reference);

// The models expect `values` to be 0 on entry. Three-coat and candy apply no flop-control
// factor.
void PredictTextureTwoCoat(const GroupedFormula& formula, core::TextureValues& values, const double* reference);
void PredictTextureThreeCoat(const GroupedFormula& formula, core::TextureValues& values, const double* reference);
void PredictTextureCandy(const GroupedFormula& formula, core::TextureValues& values, const double* reference);

// A slot formula: each layer by the three-coat model with its own totals, the two blended
// by their effect weights. Without any weighted effect colorant the result is the floor
// texture (0.1 for every intensity, area and graininess).
void PredictTextureSlots(const std::int16_t ids[15], const double amounts[15], const std::uint8_t layers[15],
                         const std::uint8_t classes[15], core::TextureValues& values, const double* reference);

// 6 for the three-angle effect instruments (InstrumentModel 41 and 42), else 10.
int TextureValueCount();

}  // namespace engine
