/*
 * Supports dialogs whose face is a picture with clickable areas. HitArea turns a point into an
 * action and PressArea sends it to the dialog as a command. PictureFace loads a picture and draws
 * all or part of it, while DrawnFace paints a face from a title and a list of buttons.
 */
#include "gui/common/picture_face.h"

#include <algorithm>

#include "platform/fs/fs.h"

namespace gui {

namespace gfx = platform::gfx;

constexpr int kSmallestLabel = 11;

// The first match wins, so the order of overlapping areas matters. An area whose guard refuses is
// passed over, and a later one under the same point can still answer.
int HitArea(std::span<const ClickArea> areas, platform::ui::Point p, int none) {
  for (const ClickArea& area : areas)
    if (area.rect.Contains(p) && (!area.guard || area.guard())) return area.action;
  return none;
}

int PressArea(platform::ui::Dialog& dialog, std::span<const ClickArea> areas, platform::ui::Point p) {
  const int action = HitArea(areas, p);
  // Action 0 stands for no hit here and presses nothing, so an area cannot use it as a command.
  if (action != 0) dialog.PressCommand(action);
  return action;
}

void PictureFace::Load(const std::string& path) {
  // Drops the old picture first, so that an empty path or a failed load does not leave it showing.
  image_ = gfx::Image();
  if (!path.empty()) image_.Load(platform::fs::HostPath(path));
}

void PictureFace::Draw(gfx::Canvas& dc) const {
  if (!image_.IsNull()) dc.BitBlt(0, 0, image_.Width(), image_.Height(), image_, 0, 0, gfx::SRCCOPY);
}

void PictureFace::DrawStrip(gfx::Canvas& dc, int x, int y, int width, int height) const {
  // Source and target share x and y, so the strip falls exactly where Draw puts that part of the
  // picture.
  if (!image_.IsNull()) dc.BitBlt(x, y, width, height, image_, x, y, gfx::SRCCOPY);
}

platform::gfx::Image DrawnFace(int width, int height, std::string_view title, std::span<const DrawnButton> buttons) {
  namespace gfx = platform::gfx;
  // An image is at least one pixel each way, even for a width or height of 0.
  gfx::Image image = gfx::Image::Create(std::max(width, 1), std::max(height, 1));
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, width, height}, gfx::RGB(40, 44, 52));
  gfx::Font font;
  font.face = "MS UI Gothic";
  font.height = 18;
  font.weight = gfx::FW_BOLD;
  dc.SelectFont(font);
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  dc.TextOut(8, 2, title);
  for (const DrawnButton& b : buttons) {
    // The button's right and bottom are its last pixels, while a Rect ends one past them: 10 to 19
    // becomes 10 to 20, ten pixels wide.
    const gfx::Rect r{b.rect.left, b.rect.top, b.rect.right + 1, b.rect.bottom + 1};
    dc.FillSolidRect(r, b.fill);
    dc.Draw3dRect(r, gfx::RGB(200, 200, 210), gfx::RGB(20, 20, 24));
    // A label wider than its button is set smaller, down to a size still legible.
    gfx::Font fitted = font;
    // A button 60 pixels wide has 54 for its label. The height falls from 18 to 11 at the lowest,
    // and a label still too wide is drawn at 11.
    while (fitted.height > kSmallestLabel && dc.GetTextExtent(b.label).cx > r.Width() - 6) {
      --fitted.height;
      dc.SelectFont(fitted);
    }
    gfx::Rect text_rect = r;
    dc.DrawText(b.label, text_rect, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    // The next button's label starts again from the full height.
    dc.SelectFont(font);
  }
  return image;
}

}  // namespace gui
