#pragma once
// The 3D interaction that the database's 3D windows share: their own view bars (with each
// window's offsets and limits), the drags and the wheel over the graph, the settings pop-up
// and its messages, all on View3DState. The windows keep their handlers and call these.

#include <functional>
#include <memory>

#include "gui/database/scatter_view_core.h"
#include "gui/graphs/view3d_settings.h"
#include "platform/ui/dialog.h"

namespace gui::db {

// Range 0..max, page and position of a bar in one step.
void SetViewBar(platform::ui::ScrollBar bar, int max, int page, int pos);

class View3DMixin {
 public:
  // `inside`: whether a client point lies over the graph; `redraw`: draws it.
  View3DMixin(platform::ui::Dialog& owner, View3DWindow window, std::function<bool(platform::ui::Point)> inside,
              std::function<void()> redraw);
  ~View3DMixin();

  // In OnInitDialog: the hidden pop-up of `owner_kind`, the angle and magnification bars.
  void Create(int owner_kind);
  void Destroy();
  graphs::C3DSettingDialog* Popup() const { return popup_.get(); }

  // A scroll message on one of the window's bars; false for a bar it does not own.
  bool Scroll(int code, int pos, platform::ui::ScrollBar bar);
  void Preset(graphs::ViewButton button);
  bool LeftDown(platform::ui::Point pt);  // false outside the graph
  void RightDown(platform::ui::Point pt);
  void ButtonUp();
  bool Dragging() const { return mouse_ && mouse_->Dragging(); }
  void Move(platform::ui::Point pt);
  bool Wheel(short delta, platform::ui::Point pt);
  void ShowPopup(platform::ui::Point pt);
  void CopyData(const platform::ui::CopyData& data);
  std::intptr_t ViewChanged(std::intptr_t lparam);

 private:
  platform::ui::Dialog& owner_;
  View3DWindow window_;
  std::function<bool(platform::ui::Point)> inside_;
  std::function<void()> redraw_;
  std::unique_ptr<graphs::C3DSettingDialog> popup_;
  std::unique_ptr<graphs::View3DMouseControl> mouse_;
};

}  // namespace gui::db
