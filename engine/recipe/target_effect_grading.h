#pragma once
// Two classifiers of a target: how much the shape of its reflectance curves changes from
// geometry to geometry (the flop index of CapturedImageStats), and the kind of effect its
// captured image shows, from the statistics AnalyseCapturedImage has just computed.

#include "core/data/spectra.h"

namespace engine {

// Residual of each geometry's smoothed curve, scaled onto the middle geometry's, summed
// and multiplied by the spread of the curves' peak bands plus one. A curve or middle curve
// without reflectance adds no residual.
void AnalyseTargetFlop(const core::AngleSpectra& spectra);

// 1 metallic, 2 metallic and pearl, 3 pearl, by criterion mode 0 (a*b* ratio over the L*
// peak position), 1 (half width and chromaticity ratio) or 2 (half width, balance and
// cell counts, with the edge blocks). 0 for another mode.
int GradeTargetEffect(int mode);

}  // namespace engine
