#pragma once
// The list font of the current character set: "Dotumche" with the Hangul set (1), "SimSun"
// with GB2312 (2), else "MS Gothic" with Shift-JIS; normal weight.

#include "platform/gfx/gdi.h"

namespace gui {

platform::gfx::Font ScriptFont(int height);

// "MS Gothic", normal weight, Shift-JIS: the font of the panels that do not follow the
// character set.
platform::gfx::Font GothicFont(int height);

}  // namespace gui
