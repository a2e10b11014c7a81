#pragma once
// The two-coat model: one pigmented layer of absorption, metallic, pearl and flop-control
// colorants over a background, at every measuring geometry and band.
//
// Every model takes a formula as the ten-argument GroupedFormula: absorption ids int[6]
// and amounts double[6], metallic, pearl and flop-control ids int[3] and amounts double[3]
// (id -1 = empty entry, whatever its amount), the result AngleSpectra (geometry-major,
// written for the geometries and bands of the measuring conditions only, reflectance
// fractions) and the substrate AngleSpectra. A substrate whose entry [0][0] is exactly 0
// stands for the white calibration substrate.

#include <cstdint>

#include "core/data/spectra.h"

namespace engine {

// The entry of the two-coat model: the kernel, then the reference correction when
// ReferenceCorrectionSwitch is 1. curve_mode selects the effect colorants' panel set
// (0 main, 1 second); every caller passes 0. The caller's arrays are not changed.
void SimulateTwoCoatReflectance(const std::int32_t absorption_ids[6], const double absorption_amounts[6],
                                const std::int32_t metallic_ids[3], const double metallic_amounts[3],
                                const std::int32_t pearl_ids[3], const double pearl_amounts[3],
                                const std::int32_t flop_ids[3], const double flop_amounts[3],
                                core::AngleSpectra& result, const core::AngleSpectra& substrate, int curve_mode);

// The two-coat kernel with the groups as (ids, amounts, count), at most 15 entries each.
// It also leaves the layer quantities of the prediction in PredictionLayerTables.
void ComputeTwoCoatReflectance(const std::int32_t* absorption_ids, const double* absorption_amounts,
                               int absorption_count, const std::int32_t* metallic_ids,
                               const double* metallic_amounts, int metallic_count, const std::int32_t* pearl_ids,
                               const double* pearl_amounts, int pearl_count, const std::int32_t* flop_ids,
                               const double* flop_amounts, int flop_count, core::AngleSpectra& result,
                               const core::AngleSpectra& substrate, int curve_mode);

}  // namespace engine
