#pragma once
// The reference-based correction of the image-band and texture predictions: the
// predictions call these as their last step while core::ReferenceCorrectionSwitch is 1.
// Each weighs the references against the formula and pulls every predicted value toward
// what the similar references measured: a value v (percent) becomes 100 x (v / 100)^(1 + c),
// c the weighted residual of its references (reference_correction.h). The operations do not
// look at the switch themselves.

#include "core/data/texture_values.h"
#include "engine/optics/grouped_formula.h"
#include "engine/texture/image_band_values.h"

namespace engine {

// A grouped formula of the stored form, weighed by the CoatType of the current work:
// 0 two-coat, 4 and 5 three-coat, 6 and 7 candy; another coat type takes what the last
// weighing left. `substrate` and `reference` are the curves the prediction was made over.
// The image bands of the image angles the MeasureType has are corrected, the others stay.
void CorrectImageBandPrediction(const GroupedFormula& formula, ImageBandValues& bands, const double* substrate);
// The first `count` texture values, each first raised to 0.1 when below it.
void CorrectTexturePrediction(const GroupedFormula& formula, core::TextureValues& values, const double* reference,
                              int count);

// A formula of two layers; `data` is the data kind of the weighing (kReferenceData*). The
// image bands stay as they are when there is no reference to weigh.
void CorrectImageBandPredictionSlots(const LayerGroups& groups, ImageBandValues& bands, const double* substrate,
                                     int data);
void CorrectTexturePredictionSlots(const LayerGroups& groups, core::TextureValues& values, const double* reference,
                                   int count);

}  // namespace engine
