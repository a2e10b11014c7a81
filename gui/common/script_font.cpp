/*
 * Makes fonts on request: ScriptFont reads core::CurrentCharacterSet at each call, so a font made
 * before the set changes keeps its old face.
 */
#include "gui/common/script_font.h"

#include "core/data/settings_block.h"

namespace gui {

namespace gfx = platform::gfx;

gfx::Font ScriptFont(int height) {
  switch (core::CurrentCharacterSet) {
    case 1:
      return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::HANGUL_CHARSET, "Dotumche");
    case 2:
      return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::GB2312_CHARSET, "SimSun");
    // Any value but 1 and 2 lands here, with the same font as GothicFont.
    default:
      return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET,
                               "MS Gothic");
  }
}

gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

}  // namespace gui
