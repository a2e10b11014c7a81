#pragma once
// TouchPage: the base of every page of the touch edition. A page is a child dialog of the
// touch menu window, placed 120 pixels below the window's top; its face is one 1280 x 768
// picture of the whole window (drawn at y -120 so that its lower part shows), painted texts
// and images, and no visible buttons. What a page offers:
//  - a constant hit table (gui::ClickArea rows, first match wins) that its mouse handlers
//    look up with HitAt;
//  - the canvas: control 2605 of the page's template, a tiny static whose device context
//    covers the whole page; every painter of a page draws through Canvas();
//  - the screen picture of the current TouchGeneration ("HRW_" or "HRW2_" + name), loaded
//    from the edition's picture folder or, where the installation has none, drawn by
//    RegisterTouchBitmaps;
//  - the wait cursor for long handlers (platform::ui::WaitCursor);
//  - texts in the edition's three languages (Text3, by core::LanguageCode: 5 Japanese,
//    12 Vietnamese, English for every other code) and its fonts (TouchFont).
// A page's handlers should each be one call of its headless core followed by its repaints.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/data/tables/local_text.h"
#include "gui/common/picture_face.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/image.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

namespace app::touch {

inline constexpr int kCanvasId = 2605;
inline constexpr int kPageTop = 120;  // pages sit this far below the menu window's top
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 768;
inline constexpr std::string_view kMessageTitle = "Tavrin";

// The language the touch texts use for a LanguageCode: 5, 12, or 0 for every other code.
int TouchLanguage(int code);
// A text of the edition's three languages (the system's text type, under its old name).
using Text3 = core::LocalText;

// A Shift-JIS font of the edition (its faces go through the font map).
platform::gfx::Font TouchFont(std::string_view face, int height, int width, int weight);
// A font's size, for the sizes chosen by language (core::LocalChoice rows).
struct TouchFontSize {
  int height, width, weight;
};
platform::gfx::Font TouchFont(std::string_view face, const TouchFontSize& size);
// The screens' "Meiryo UI" label size: the Japanese face draws narrower and lighter.
inline constexpr core::LocalChoice<TouchFontSize> kTouchLabelFont{{18, 6, 700}, TouchFontSize{18, 0, 500}};

// The rows of a hit's display texts that hold its car model and its comments (base and top
// layer): the Japanese ones under Japanese, the English ones else.
inline constexpr core::LocalChoice<int> kHitModelRow{9, 8};
inline constexpr core::LocalChoice<int> kHitCommentRow{14, 13};
inline constexpr core::LocalChoice<int> kHitTopCommentRow{16, 15};
// A caption in that font drawn at (x, y); one wider than `width` pixels (the mapped faces draw
// Latin wider than the edition's own) is condensed to fit the room before its control.
void TextOutWithin(platform::gfx::Canvas& dc, std::string_view face, int height, int weight, int x, int y,
                   std::string_view text, int width);

// "C:\Corvane\TL_HRW\<name>".
std::string TouchPicturePath(std::string_view name);
// The screen picture's file name of the current generation: "HRW_<screen>.bmp" or
// "HRW2_<screen>.bmp".
std::string ScreenBitmapName(std::string_view screen);
// A picture of the edition's folder; the drawn one of the same name when the file is missing;
// a null image when neither exists.
platform::gfx::Image LoadTouchPicture(std::string_view file_name);

// A message box of the edition (title "Tavrin").
int TouchMessage(std::string_view text, unsigned type);

// Whether a press on a thumb has become a drag: the pointer has left the system's drag
// rectangle around the press, so a resting finger's wobble moves nothing.
bool MovedOffPress(platform::ui::Point pressed, platform::ui::Point now);

class TouchPage : public platform::ui::Dialog {
 public:
  TouchPage(const platform::ui::DialogTemplate& dialog_template, platform::ui::Window parent,
            std::span<const gui::ClickArea> hits);

  // Enter and Esc on a page of the menu window end nothing: the framework's ending would hide
  // the page and leave the screen blank. A screen run modally ends as a dialog does.
  void OnOK() override;
  void OnCancel() override;

 protected:
  // The action of the first hit area that holds `p`, `none` when none does.
  int HitAt(platform::ui::Point p, int none = 0) const { return gui::HitArea(hits_, p, none); }
  std::span<const gui::ClickArea> Hits() const { return hits_; }
  // The device context of control 2605: the whole page, origin at the page's origin.
  std::unique_ptr<platform::ui::ClientDC> Canvas() const;
  // Loads the screen picture of the current generation ("SELECT", "SEARCH", ...); none for a
  // generation without a picture set.
  void LoadScreen(std::string_view screen);
  const platform::gfx::Image& ScreenImage() const { return screen_; }
  // The screen picture, whole, at (0, -120).
  void DrawScreen(platform::gfx::Canvas& dc) const;
  // The screen picture's block at page coordinates (x, y) copied to (to_x, to_y).
  void DrawScreenBlock(platform::gfx::Canvas& dc, int x, int y, int width, int height, int to_x, int to_y) const;

 private:
  std::span<const gui::ClickArea> hits_;
  platform::gfx::Image screen_;
};

// The page template of a touch screen: a child dialog with the canvas static 2605 first.
platform::ui::ControlTemplate CanvasControl();

}  // namespace app::touch
