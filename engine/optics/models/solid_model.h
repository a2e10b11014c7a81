#pragma once
// The solid-colour models: one film of absorption colorants lightened with a white (the
// formula's first flop-control entry), from the solid constants of the colorants'
// seven-level series, measured over the white and over the black substrate. The opaque
// model takes the film as hiding completely; the transparent model lets the substrate show
// through a film of incomplete hiding. Either is followed by AddSolidAngleExcess.

#include "core/data/spectra.h"
#include "engine/optics/grouped_formula.h"

namespace engine {

// A formula of the stored form; corrects the result by the references (solid weighing)
// when core::ReferenceCorrectionSwitch is 1.
void SimulateSolidReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                              const core::AngleSpectra& substrate);

// The kernels. Of the counts only the absorption count is read, and no metallic or pearl
// entry; flop-control entry 0 is the white, entries 0..2 are searched for a top coat, so
// the flop-control group holds at least three entries.
void ComputeSolidReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                             const core::AngleSpectra& substrate);
// ComputeSolidReflectance of a base layer under a top layer: within a reuse scope, a base
// predicted as before (a search that moved a top-layer slot) answers from what the scope kept.
void ComputeSolidBaseReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                 const core::AngleSpectra& substrate);
// The row of one geometry of ComputeSolidReflectance, bit for bit what the whole prediction
// gives there (every row depends on its own geometry's data alone); the other rows are left
// as they were. A geometry outside the measuring conditions computes every row.
void ComputeSolidReflectanceAtGeometry(const GroupedFormula& formula, core::AngleSpectra& result,
                                       const core::AngleSpectra& substrate, int geometry);
void ComputeSolidReflectanceOpaque(const GroupedFormula& formula, core::AngleSpectra& result,
                                   const core::AngleSpectra& substrate);
void ComputeSolidReflectanceTransparent(const GroupedFormula& formula, core::AngleSpectra& result,
                                        const core::AngleSpectra& substrate);

// Adds the near-specular excess of the colorants' series panels and the offset of a
// top-coat colorant to what a model wrote.
void AddSolidAngleExcess(const GroupedFormula& formula, core::AngleSpectra& result,
                         const core::AngleSpectra& substrate);

}  // namespace engine
