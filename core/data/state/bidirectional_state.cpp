/*
 * Sets the bidirectional display's starting words. Sim6AxisRoles is indexed theta in, phai in,
 * theta out, phai out, whereas AxisRoles puts both thetas first.
 */
#include "core/data/state/bidirectional_state.h"

namespace core {

std::int32_t Sim6CalibrationView = 0;
std::int32_t Sim6DataMode = 0;
std::int32_t Sim6SelectorIndex = 0;
std::int32_t Sim6IlluminantAngle = 0;
std::int32_t Sim6ScaleMode = 0;
std::int32_t Sim6AutoScale = 0;
std::int32_t Sim6ScaleIndex = 0;
std::int32_t Sim6AxisRoles[4] = {1, 0, 2, 3};
std::int32_t Sim6CurrentCell = 0;
std::int32_t Sim6GeometryCount = 0;
std::int32_t Sim6BandCount = 0;

}  // namespace core
