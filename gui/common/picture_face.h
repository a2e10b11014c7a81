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
// included, each with the command it presses and an optional guard; the first area that holds
// the point and whose guard lets it wins. PressArea presses that command through the dialog's
// own message map, so the handler, and whether a busy window refuses the click, come from the
// command's one entry there. An area with no button of its own (a panel, a drawn key) presses
// a command id of its own with its own entry; what an area does only for some edition, model or
// mode is a guarded row above it.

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

// One row of a click table: the command id the area presses; 0 takes the click and presses
// nothing (it keeps its part of an area from the rows below). A guard answers whether the row
// acts now (e.g. only for some instrument models); none means always. The caption names the
// area where a face is drawn in place of a missing picture.
struct ClickArea {
  ClickRect rect;
  int action;
  bool (*guard)() = nullptr;
  std::string_view caption = {};
};

// The action of the first area that holds `p` and whose guard lets it; `none` when no area does.
int HitArea(std::span<const ClickArea> areas, platform::ui::Point p, int none = 0);

// Presses the command of the area under `p` (HitArea) as a click of its hidden button: through
// the dialog's message map, so a gated entry does nothing while the dialog is busy. Returns the
// command pressed (or refused), 0 when no area holds the point or its row has none.
int PressArea(platform::ui::Dialog& dialog, std::span<const ClickArea> areas, platform::ui::Point p);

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
