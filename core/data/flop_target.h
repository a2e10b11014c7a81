#pragma once
// The flop-control value a work's formula should reach: the first of the six floats kept
// with the work's first image record (WorkRecord::ImageValues), comparable with the
// formula's flop-control factor; 0 = none.

#include "core/data/work_tables.h"

namespace core {

inline float& FlopTarget(WorkRecord& w) { return w.ImageValues[0]; }

}  // namespace core
