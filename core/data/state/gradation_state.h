#pragma once
// The gradation dialog's working spectra and factors, shared between the dialog and its
// painters. User-interface thread.

#include "core/data/spectra.h"

namespace core {

struct GradationModuleState {
  AngleSpectra GradationWorkingSpectra{};
  AngleSpectra GradationUnitSpectra{};  // the white reference
  int GradationPaintFlag = 0;
  float GradationAllFactor = 1.0f;
  float InitialGradationFactors[33] = {};
  float InitialFlakeImageAngle = 0.0f;
};
extern GradationModuleState GradationState;

}  // namespace core
