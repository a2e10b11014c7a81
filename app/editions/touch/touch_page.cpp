/*
 * Supplies what the touch edition's pages share: the text language, fonts, the loading of pictures
 * and the drawing of the screen picture. A page calls LoadScreen first, which keeps one picture of
 * the whole window; DrawScreen and DrawScreenBlock then copy from it, shifted by kPageTop, and
 * draw nothing while no picture is held. The picture set follows the shared core::TouchGeneration
 * at the time of loading, so a page has to load again after that changes.
 */
#include "app/editions/touch/touch_page.h"

#include <cstdlib>

#include "core/data/settings_block.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/touch_state.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/prompt/prompt.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

int TouchLanguage(int code) { return core::IsTouchLanguage(code) ? code : core::kLanguageEnglish; }

bool MovedOffPress(platform::ui::Point pressed, platform::ui::Point now) {
  // Half the width of the system's default drag rectangle (4 x 4 pixels around the press).
  constexpr int kDragSlop = 2;
  // A move of 2 pixels along an axis still counts as a press, one of 3 as a drag.
  return std::abs(now.x - pressed.x) > kDragSlop || std::abs(now.y - pressed.y) > kDragSlop;
}

gfx::Font TouchFont(std::string_view face, int height, int width, int weight) {
  return gfx::Font::Create(height, width, 0, 0, weight, false, false, false, gfx::SHIFTJIS_CHARSET, std::string(face));
}

gfx::Font TouchFont(std::string_view face, const TouchFontSize& size) {
  return TouchFont(face, size.height, size.width, size.weight);
}

void TextOutWithin(gfx::Canvas& dc, std::string_view face, int height, int weight, int x, int y, std::string_view text,
                   int width) {
  dc.SelectFont(TouchFont(face, height, 0, weight));
  const int natural = dc.GetTextExtent(text).cx;
  if (width > 0 && natural > width) {
    // The first guess scales the average character width by the room: 8 pixels with 150 of 200
    // available gives 6. Glyph widths do not shrink evenly, so the loop narrows further until the
    // text fits or the width is 1. The floor of 1 matters because a font width of 0 asks for the
    // face's normal width again.
    int condensed = std::max(1, dc.GetTextMetrics().tmAveCharWidth * width / natural);
    dc.SelectFont(TouchFont(face, height, condensed, weight));
    while (condensed > 1 && dc.GetTextExtent(text).cx > width)
      dc.SelectFont(TouchFont(face, height, --condensed, weight));
  }
  dc.TextOut(x, y, text);
  // The uncondensed font goes back in, so that the caller's next text is not drawn narrowed.
  dc.SelectFont(TouchFont(face, height, 0, weight));
}

std::string TouchPicturePath(std::string_view name) {
  return std::string(core::kTouchPictureFolder) + "\\" + std::string(name);
}

std::string ScreenBitmapName(std::string_view screen) {
  return std::string(core::TouchGeneration == 1 ? "HRW2_" : "HRW_") + std::string(screen) + ".bmp";
}

gfx::Image LoadTouchPicture(std::string_view file_name) {
  gfx::Image image;
  if (image.Load(platform::fs::HostPath(TouchPicturePath(file_name)))) return image;
  const std::string_view stem = file_name.substr(0, file_name.rfind('.'));
  if (auto drawn = gfx::LoadResource(stem)) return *drawn;
  return gfx::Image();
}

int TouchMessage(std::string_view text, unsigned type) {
  return platform::prompt::MessageBox(text, kMessageTitle, type);
}

TouchPage::TouchPage(const ui::DialogTemplate& dialog_template, ui::Window parent, std::span<const gui::ClickArea> hits)
    : Dialog(dialog_template, parent), hits_(hits) {}

void TouchPage::OnOK() {
  if (!(GetStyle() & ui::WS_CHILD)) Dialog::OnOK();
}

void TouchPage::OnCancel() {
  if (!(GetStyle() & ui::WS_CHILD)) Dialog::OnCancel();
}

std::unique_ptr<ui::ClientDC> TouchPage::Canvas() const {
  // The static draws with its parent's clipping: its device context is the page's own.
  return std::make_unique<ui::ClientDC>(*this);
}

void TouchPage::LoadScreen(std::string_view screen) {
  // Only the two picture sets (0 "HRW_", 1 "HRW2_") have faces.
  const bool known = core::TouchGeneration == 0 || core::TouchGeneration == 1;
  // ScreenBitmapName gives the "HRW_" name for every generation but 1, so without this test a
  // further generation would show the pictures of generation 0.
  screen_ = known ? LoadTouchPicture(ScreenBitmapName(screen)) : gfx::Image();
}

void TouchPage::DrawScreen(gfx::Canvas& dc) const {
  if (!screen_.IsNull()) dc.BitBlt(0, -kPageTop, screen_.Width(), screen_.Height(), screen_, 0, 0, gfx::SRCCOPY);
}

void TouchPage::DrawScreenBlock(gfx::Canvas& dc, int x, int y, int width, int height, int to_x, int to_y) const {
  // Page row 0 is row 120 of the picture: a block at page y 50 is read from row 170.
  if (!screen_.IsNull()) dc.BitBlt(to_x, to_y, width, height, screen_, x, y + kPageTop, gfx::SRCCOPY);
}

ui::ControlTemplate CanvasControl() {
  return {kCanvasId, ui::ControlKind::kFrame, "", 0, 0, 3, 3, ui::WS_VISIBLE | ui::SS_BLACKFRAME};
}

}  // namespace app::touch
