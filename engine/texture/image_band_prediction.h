#pragma once
// Prediction of a formula's image bands (the mean neighbour contrast of its sample images
// at seven resolutions) from the effect colorants' calibration data: the effect colorants'
// band curves weighed by their hiding, placed between their values over black and over
// white by the substrate's reflectance, scaled by the flop-control colorants' calibration,
// and corrected by the job's reference formulas while core::ReferenceCorrectionSwitch is 1.
//
// Only the image angles that exist for the MeasureType are written. A flop-control
// colorant without image data for an angle is neutral there (factor 1 for its share).
// The third image angle has no calibration data: it is predicted as a formula without
// effect colorants (the two-coat floor 0.2, 0 in the layered models).

#include <cstdint>

#include "engine/optics/grouped_formula.h"
#include "engine/texture/image_band_values.h"

namespace engine {

// A formula of the stored form, by the current work's CoatType: 0..3 two-coat and solid,
// 4 and 5 three-coat, 6 and 7 candy; any other code leaves `bands` as it is. `substrate`
// is one reflectance curve (31 values; only value 14 is read, 0 meaning the white
// calibration substrate).
void PredictImageBands(const GroupedFormula& formula, ImageBandValues& bands, const double* substrate);

void PredictImageBandsTwoCoat(const GroupedFormula& formula, ImageBandValues& bands, const double* substrate);
void PredictImageBandsThreeCoat(const GroupedFormula& formula, ImageBandValues& bands, const double* substrate);
void PredictImageBandsCandy(const GroupedFormula& formula, ImageBandValues& bands, const double* substrate);

// A slot formula of two layers: each layer by the same pipeline, the base layer with the
// luminance of the substrate as its reference, the top layer with that of the predicted
// base layer; the base enters weighted by the top layer's contrast ratio to the power 1.8.
// `substrate` is the curve, at one geometry, of the surface under the base layer.
void PredictImageBandsSlots(const std::int16_t ids[15], const double amounts[15], const std::uint8_t layers[15],
                            const std::uint8_t classes[15], ImageBandValues& bands, const double* substrate);

}  // namespace engine
