#pragma once
// The two-coat kernel shared by the two-coat and the three-coat top-layer models.

#include "core/data/spectra.h"
#include "engine/optics/models/model_support.h"

namespace engine::detail {

// flop_needs_effect: the three-coat rule, under which a layer without metallic or pearl
// amount gets the flop-control factor 1. keep_result: within a reuse scope, keep the run's
// result and answer a later run with the same inputs with it, leaving the layer tables as they
// are; only for a caller that runs the kernel again before anything reads them (the base layer
// of a layered prediction under its top layer, which a search that moves a top-layer slot
// predicts as before). The runs of a one-layer search hardly ever repeat (a repeated trial is
// answered by the search's own scores), and keeping them would cost more than it saves.
void RunTwoCoatKernel(const GroupedFormula& formula, core::AngleSpectra& result, const core::AngleSpectra& substrate,
                      int curve_mode, bool flop_needs_effect, bool keep_result);

// One run of the kernel over the background rg, which the result may be.
using TwoCoatKernelForm = void (*)(const GroupedFormula& formula, core::AngleSpectra& result,
                                   const core::AngleSpectra& rg, int curve_mode, bool flop_needs_effect);
// The form the kernel runs in while the band loops keep their band-by-band forms (a kernel
// set whose lane_forms is false); the set that has them brings it. Without one, the lane form.
void UseTwoCoatBandForm(TwoCoatKernelForm form);

// The measured offset of the top-coat (kind 2) flop-control colorant sf at geometry g, band b
// and the predicted reflectance r.
double TopCoatOffset(int sf, int g, int b, double r);

}  // namespace engine::detail
