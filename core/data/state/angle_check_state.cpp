/*
 * Keeps the angle check's selections, all 0 at start, and its mixture table: 441 cells of 2480
 * bytes, about 1.1 MB.
 */
#include "core/data/state/angle_check_state.h"

namespace core {

std::int32_t CheckKind = 0;
std::int32_t CheckNumber = 0;
std::int32_t AngleCheckTypeIndex = 0;
std::int32_t AngleCheckPartnerNumber = 0;
std::int32_t AngleCheckSubstrate = 0;
std::int32_t AngleCheckIlluminantTheta = 0;
std::int32_t AngleCheckWavelengthIndex = 0;
std::int32_t AngleCheckAngleIndex = 0;
AngleSpectra MixedReflectanceTable[21][21];

}  // namespace core
