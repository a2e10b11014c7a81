/*
 * Defines the scatter views' settings with their start values and a reset that puts them back
 * between tests.
 */
#include "core/data/state/scatter_view_state.h"

namespace core {

std::int32_t ScatterPointSize = 0;
std::int32_t ScatterOffsetX = 0, ScatterOffsetY = 0, ScatterOffsetZ = 0;
std::int32_t ScatterZoomX = 0, ScatterZoomY = 0, ScatterZoomZ = 0;
std::int32_t ScatterSelectedEntry = -1;
std::int32_t ScatterMarkedEntry = -1;
std::int32_t ScatterAngleIndex = 0;
std::int32_t ScatterGraphType = 0;
std::int32_t ScatterScaleLabels = 1, ScatterShowTarget = 1, ScatterInRangeOnly = 0, ScatterOutline = 0;
std::int32_t ScatterBackground = 0;
std::int32_t PaletteMode = 0;

// Repeats the initialisers above by hand: a setting added there needs its line here too, or its
// value carries over from one test to the next.
void ResetScatterViewStateForTests() {
  ScatterPointSize = 0;
  ScatterOffsetX = ScatterOffsetY = ScatterOffsetZ = 0;
  ScatterZoomX = ScatterZoomY = ScatterZoomZ = 0;
  ScatterSelectedEntry = ScatterMarkedEntry = -1;
  ScatterAngleIndex = ScatterGraphType = 0;
  ScatterScaleLabels = ScatterShowTarget = 1;
  ScatterInRangeOnly = ScatterOutline = ScatterBackground = 0;
  PaletteMode = 0;
}

}  // namespace core
