#pragma once
// Family dialogs. Most dialogs come as a family of near-copies (edition forks, coat-type or
// instrument-model variants). Each member keeps its own class, template, message map and
// handler names, so each window reads as one whole; what the members share lives once
// in a headless core (plain C++, tested as a table of cases) fed a constant policy value per
// variant. A handler is then one call of the core followed by its repaint list: the panels
// that call changed, drawn in order. The main windows follow this with app::MainWindowCore and
// their EditionHooks; a dialog whose face is a picture with painted buttons uses PictureFace.
//
// PictureFace: the picture is drawn at (0, 0) of the client area and the buttons it shows are
// painted on it. The template keeps the real buttons, hidden, for their ids and handlers; a
// mouse click goes through a constant click table instead: rectangles of client pixels, bounds
// included, each with its action and an optional guard; the first area that holds the point
// and whose guard lets it wins.

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui {

// A rectangle of client pixels, bounds included.
struct ClickRect {
  int left, top, right, bottom;
  constexpr bool Contains(platform::ui::Point p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
};

// One row of a click table. A guard answers whether the area acts now (e.g. only for some
// instrument models); none means always.
struct ClickArea {
  ClickRect rect;
  int action;
  bool (*guard)() = nullptr;
};

// The action of the first area that holds `p` and whose guard lets it; `none` when no area does.
int HitArea(std::span<const ClickArea> areas, platform::ui::Point p, int none = 0);

// A face drawn where the picture is not installed, so that its commands stay visible: a title
// and each area a raised button with its label.
struct DrawnButton {
  ClickRect rect;
  std::string_view label;
  platform::gfx::Color fill;
};
platform::gfx::Image DrawnFace(int width, int height, std::string_view title, std::span<const DrawnButton> buttons);

class PictureFace {
 public:
  // A picture that cannot be loaded leaves the dialog's background; the click table still acts.
  void Load(const std::string& path);
  // A face drawn in place of the picture.
  void Set(platform::gfx::Image image) { image_ = std::move(image); }
  void Draw(platform::gfx::Canvas& dc) const;
  // The picture's part under a rectangle of the client area, put back in place.
  void DrawStrip(platform::gfx::Canvas& dc, int x, int y, int width, int height) const;
  const platform::gfx::Image& image() const { return image_; }

 private:
  platform::gfx::Image image_;
};

}  // namespace gui
