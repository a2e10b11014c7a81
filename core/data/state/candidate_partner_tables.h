#pragma once
// The candidates of a dual-condition job seen against the partner work: per output row the
// colour values (dL*, da*, db*, dE*ab per geometry) against the partner's target and the
// predicted reflectance over the partner's substrate. Written by the formulation workers
// beside the OutputTable; the clear of the OutputTable leaves them as they are.

#include "core/data/spectra.h"
#include "core/data/work_tables.h"

namespace core {

extern double PartnerDeltaTable[kOutputCount][10][4];
extern AngleSpectra PartnerSpectraTable[kOutputCount];

}  // namespace core
