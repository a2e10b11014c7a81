#pragma once
// The edition profile's colours as drawing colours.

#include "core/data/tables/edition_profile.h"
#include "platform/gfx/types.h"

namespace gui {

constexpr platform::gfx::Color ToColour(core::Rgb c) { return platform::gfx::RGB(c.r, c.g, c.b); }

}  // namespace gui
