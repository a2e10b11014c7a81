/*
 * Each switch builds a fresh value from a stock index and keeps no state, its default serving both
 * the commonest object of that kind and indexes that belong to another kind.
 */
#include "platform/gfx/gdi.h"

namespace platform::gfx {

Pen StockPen(int index) {
  switch (index) {
    case WHITE_PEN:
      return {PS_SOLID, 0, RGB(255, 255, 255)};
    case NULL_PEN:
      return {PS_NULL, 0, 0};
    // BLACK_PEN has no case and lands here, as does StockPen(4), though 4 is BLACK_BRUSH.
    default:
      return {PS_SOLID, 0, RGB(0, 0, 0)};
  }
}

Brush StockBrush(int index) {
  switch (index) {
    case LTGRAY_BRUSH:
      return Brush::Solid(RGB(192, 192, 192));
    case GRAY_BRUSH:
      return Brush::Solid(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
      return Brush::Solid(RGB(64, 64, 64));
    case BLACK_BRUSH:
      return Brush::Solid(RGB(0, 0, 0));
    // HOLLOW_BRUSH is the same number, so a second case for it would not compile.
    case NULL_BRUSH:
      return Brush::Null();
    default:
      return Brush::Solid(RGB(255, 255, 255));
  }
}

Font StockFont(int index) {
  Font f;
  switch (index) {
    case OEM_FIXED_FONT:
      f.face = "Terminal";
      f.height = 12;
      f.charset = OEM_CHARSET;
      break;
    case ANSI_FIXED_FONT:
      f.face = "Courier";
      f.height = 13;
      f.charset = ANSI_CHARSET;
      break;
    case ANSI_VAR_FONT:
      f.face = "MS Sans Serif";
      f.height = 13;
      f.charset = ANSI_CHARSET;
      break;
    case SYSTEM_FIXED_FONT:
      f.face = "Fixedsys";
      f.height = 15;
      break;
    case DEFAULT_GUI_FONT:
      f.face = "MS Shell Dlg";
      // Negative, so RealizeFont takes 11 units as the em height and skips the EmPerCell scaling
      // that the positive heights get.
      f.height = -11;
      break;
    // Reached by SYSTEM_FONT and DEVICE_DEFAULT_FONT too.
    default:
      f.face = "System";
      f.height = 16;
      f.weight = FW_BOLD;
      break;
  }
  return f;
}

}  // namespace platform::gfx
