#pragma once
// Tuning of the calculation parameters against the stored works: for each parameter row a
// grid of trial values, each scored by the mean colour difference, geometry by geometry,
// between the works' measured targets and the predictions of their first output formulas.
// The fitted values stay in the ParameterTable in memory; nothing is saved. No operation
// of the system calls it.

#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/work_tables.h"

namespace engine {

inline constexpr int kParameterRows = 20;

// A row's trial values are lower + (upper - lower) / steps x s for s = 0..steps, as floats;
// a row with steps 0 is not fitted. Written by the parameter-fit dialog.
struct ParameterFitRange {
  double lower = 0.0;
  double upper = 0.0;
  int steps = 0;
};
extern ParameterFitRange ParameterFitRangeTable[kParameterRows];

// Written by the parameter fit's set-up: per work its first output formula (ids -1 and
// amounts 0 when empty) and whether it takes
// part: 0 no, 1 absorption colorants only, 2 metallic without pearl, 4 with pearl,
// 5 flop-control colorants only.
extern core::GroupedFormula ParameterFitFormulaTables[core::kWorkCount];
extern std::int32_t ParameterFitWorkFlags[core::kWorkCount];

// Collects the taking-part works, then fits rows 0 and 1 together and rows 2 to 14, 18
// and 19 one by one.
void FitParameterTable();

// Fits one row; with no taking-part work the row keeps its values.
void FitParameterRow(int row);

// Fits rows 0 and 1 over the grid of both, their upper bounds left out.
void FitParameterRowPair();

}  // namespace engine
