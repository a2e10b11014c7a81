#include "core/data/state/scatter_view_state.h"

namespace core {

std::int32_t ScatterPointSize = 0;
std::int32_t ScatterOffsetX = 0, ScatterOffsetY = 0, ScatterOffsetZ = 0;
std::int32_t ScatterZoomX = 0, ScatterZoomY = 0, ScatterZoomZ = 0;
std::int32_t ScatterSelectedEntry = -1;

void ResetScatterViewStateForTests() {
  ScatterPointSize = 0;
  ScatterOffsetX = ScatterOffsetY = ScatterOffsetZ = 0;
  ScatterZoomX = ScatterZoomY = ScatterZoomZ = 0;
  ScatterSelectedEntry = -1;
}

}  // namespace core
