#pragma once
// The aspecular angle and rotation of a geometry live with the colour science, where the
// goniometer's tables below the appearance models use them too.

#include "core/colour/aspecular_rotation.h"

namespace appearance {

using core::AspecularAngleAndRotation;
using core::kAppearancePi;

}  // namespace appearance
