/*
 * Sets the angle display's starting words; AxisRoles {2, 3, 0, 1} makes Theta Out vary in a cell.
 */
#include "core/data/state/angle_display_state.h"

namespace core {

std::int32_t AngleAutoScale = 0;
std::int32_t AngleScaleMode = 0;
std::int32_t AngleScaleIndex = 0;
std::int32_t AxisRoles[4] = {2, 3, 0, 1};
std::int32_t CurrentCell = 0;
AngleSpectra AngleViewSpectra{};
std::int32_t BrdfSampleCode = 0;

}  // namespace core
