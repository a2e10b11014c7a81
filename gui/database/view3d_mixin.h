#pragma once
// The 3D interaction that the database's 3D windows share: the shared view host over the
// graph, whose pop-up's axes follow the view, and the windows' own view bars (with each
// window's offsets and limits), all on View3DState. The windows keep their handlers and call
// these.

#include <functional>

#include "gui/database/scatter_view_core.h"
#include "gui/graphs/view3d_host.h"
#include "platform/ui/dialog.h"

namespace gui::database {

// Range 0..max, page and position of a bar in one step.
inline void SetViewBar(platform::ui::ScrollBar bar, int max, int page, int pos) {
  graphs::SetBarRange(bar, max, page, pos);
}

class View3DMixin : public graphs::View3DHost {
 public:
  // `inside`: whether a client point lies over the graph; `redraw`: draws it.
  View3DMixin(platform::ui::Dialog& owner, View3DWindow window, std::function<bool(platform::ui::Point)> inside,
              std::function<void()> redraw);

  // In OnInitDialog: the hidden pop-up of `owner_kind`, the angle and magnification bars.
  void Create(int owner_kind);

  // A scroll message on one of the window's bars; false for a bar it does not own.
  bool Scroll(int code, int pos, platform::ui::ScrollBar bar);
  void Preset(graphs::ViewButton button);
  // Shows the pop-up where it stands, over the graph only.
  void ShowPopup(platform::ui::Point pt) { DoubleClick(pt); }

 private:
  View3DWindow window_;
};

}  // namespace gui::database
