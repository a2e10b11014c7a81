#include "core/data/tolerance_editor_state.h"

namespace core {

std::int32_t DisplayedDeltaEType = 0;
std::int32_t DeltaESettingCode = 0;
std::int32_t ToleranceChartGeometry = 0;

}  // namespace core
