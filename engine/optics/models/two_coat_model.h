#pragma once
// The two-coat model: one pigmented layer of absorption, metallic, pearl and flop-control
// colorants over a background, at every measuring geometry and band.
//
// Every model takes a GroupedFormula (grouped_formula.h; id -1 = empty entry, whatever
// its amount), the result AngleSpectra (geometry-major, written for the geometries and
// bands of the measuring conditions only, reflectance fractions) and the substrate
// AngleSpectra. A substrate whose entry [0][0] is exactly 0 stands for the white
// calibration substrate.

#include "core/data/spectra.h"
#include "engine/optics/grouped_formula.h"

namespace engine {

// The entry of the two-coat model for a formula of the stored form: the kernel, then the
// reference correction when core::ReferenceCorrectionSwitch is 1. curve_mode selects the
// effect colorants' panel set (0 main, 1 second); every caller passes 0.
void SimulateTwoCoatReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                const core::AngleSpectra& substrate, int curve_mode);

// The two-coat kernel, the first `count` entries of each group, at most 15 each. It also
// leaves the layer quantities of the prediction in PredictionLayerTables.
void ComputeTwoCoatReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                               const core::AngleSpectra& substrate, int curve_mode);

}  // namespace engine
