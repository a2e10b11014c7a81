#include "gui/common/picture_face.h"

#include "platform/fs/fs.h"

namespace gui {

namespace gfx = platform::gfx;

int HitArea(std::span<const ClickArea> areas, platform::ui::Point p, int none) {
  for (const ClickArea& area : areas)
    if (area.rect.Contains(p) && (!area.guard || area.guard())) return area.action;
  return none;
}

void PictureFace::Load(const std::string& path) {
  image_ = gfx::Image();
  if (!path.empty()) image_.Load(platform::fs::HostPath(path));
}

void PictureFace::Draw(gfx::Canvas& dc) const {
  if (!image_.IsNull()) dc.BitBlt(0, 0, image_.Width(), image_.Height(), image_, 0, 0, gfx::SRCCOPY);
}

void PictureFace::DrawStrip(gfx::Canvas& dc, int x, int y, int width, int height) const {
  if (!image_.IsNull()) dc.BitBlt(x, y, width, height, image_, x, y, gfx::SRCCOPY);
}

}  // namespace gui
