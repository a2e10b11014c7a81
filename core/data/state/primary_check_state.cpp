/*
 * Defines the check's shared words, which start at 0 except for the curve selectors.
 */
#include "core/data/state/primary_check_state.h"

namespace core {

std::int32_t CheckScaleStep = 0;
std::int32_t CheckGraphNumber = 0;
std::int32_t CheckBPMode = 0;
std::int32_t CheckPartnerNumber = 0;
std::int32_t CheckPartnerCategory = 0;
std::int32_t CheckRatioStep = 0;
std::int32_t CheckAngleIndex = 0;
std::int32_t CheckImageIndex = 0;
std::int32_t CheckSolidMode = 0;
// All nine curves start switched on.
std::int32_t CheckSelectors[kCheckSelectorCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

}  // namespace core
