#pragma once
// The solid-colour models: one film of absorption colorants lightened with a white (the
// formula's first flop-control entry), from the solid constants of the colorants'
// seven-level series, measured over the white and over the black substrate. The opaque
// model takes the film as hiding completely; the transparent model lets the substrate show
// through a film of incomplete hiding. Either is followed by AddSolidAngleExcess.

#include <cstdint>

#include "core/data/spectra.h"

namespace engine {

// The ten GroupedFormula arguments; corrects the result by the references (solid
// weighing) when ReferenceCorrectionSwitch is 1.
void SimulateSolidReflectance(const std::int32_t absorption_ids[6], const double absorption_amounts[6],
                              const std::int32_t metallic_ids[3], const double metallic_amounts[3],
                              const std::int32_t pearl_ids[3], const double pearl_amounts[3],
                              const std::int32_t flop_ids[3], const double flop_amounts[3],
                              core::AngleSpectra& result, const core::AngleSpectra& substrate);

// The kernels take the groups as (ids, amounts, count). Only the absorption count is read;
// flop-control entry 0 is the white, entries 0..2 are searched for a top coat, so the
// flop-control arrays hold at least three entries.
void ComputeSolidReflectance(const std::int32_t* absorption_ids, const double* absorption_amounts,
                             int absorption_count, const std::int32_t* metallic_ids, const double* metallic_amounts,
                             int metallic_count, const std::int32_t* pearl_ids, const double* pearl_amounts,
                             int pearl_count, const std::int32_t* flop_ids, const double* flop_amounts, int flop_count,
                             core::AngleSpectra& result, const core::AngleSpectra& substrate);
void ComputeSolidReflectanceOpaque(const std::int32_t* absorption_ids, const double* absorption_amounts,
                                   int absorption_count, const std::int32_t* metallic_ids,
                                   const double* metallic_amounts, int metallic_count, const std::int32_t* pearl_ids,
                                   const double* pearl_amounts, int pearl_count, const std::int32_t* flop_ids,
                                   const double* flop_amounts, int flop_count, core::AngleSpectra& result,
                                   const core::AngleSpectra& substrate);
void ComputeSolidReflectanceTransparent(const std::int32_t* absorption_ids, const double* absorption_amounts,
                                        int absorption_count, const std::int32_t* metallic_ids,
                                        const double* metallic_amounts, int metallic_count,
                                        const std::int32_t* pearl_ids, const double* pearl_amounts, int pearl_count,
                                        const std::int32_t* flop_ids, const double* flop_amounts, int flop_count,
                                        core::AngleSpectra& result, const core::AngleSpectra& substrate);

// Adds the near-specular excess of the colorants' series panels and the offset of a
// top-coat colorant to what a model wrote.
void AddSolidAngleExcess(const std::int32_t* absorption_ids, const double* absorption_amounts, int absorption_count,
                         const std::int32_t* metallic_ids, const double* metallic_amounts, int metallic_count,
                         const std::int32_t* pearl_ids, const double* pearl_amounts, int pearl_count,
                         const std::int32_t* flop_ids, const double* flop_amounts, int flop_count,
                         core::AngleSpectra& result, const core::AngleSpectra& substrate);

}  // namespace engine
