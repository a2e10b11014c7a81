#pragma once
// The view control that both tolerance editors give their 3D charts: the four view buttons,
// the dialog's three view bars, drags and the wheel over the charts, and the 3D settings
// pop-up, all on the shared View3DState. The dialogs keep their handlers and call these.

#include <functional>
#include <memory>

#include "gui/graphs/view3d_settings.h"
#include "platform/ui/dialog.h"

namespace gui::tolerance {

inline constexpr int kViewBarHorizontal = 1050, kViewBarVertical = 1051, kViewBarZoom = 1058;
inline constexpr int kViewButtonTri = 1052, kViewButtonLb = 1055;

class ToleranceView {
 public:
  // `inside`: whether a client point lies over a chart; `redraw`: draws the charts.
  ToleranceView(platform::ui::Dialog& owner, std::function<bool(platform::ui::Point)> inside,
                std::function<void()> redraw);
  ~ToleranceView();

  // In OnInitDialog: the hidden pop-up with its owner kind, the view buttons' pictures and the
  // three bars at their opening positions.
  void Create(int owner_kind);
  void Destroy();
  graphs::C3DSettingDialog* Popup() const { return popup_.get(); }

  // The view buttons 1052..1055: the view of the button's row, the dialog's bars to match.
  // Kind 0 looks at the tolerance bodies, kind 1 at the 400-unit box of the surface charts
  // (from nearer, the box centred).
  void Preset(int button_id, int kind = 0);
  void HScroll(int code, int pos, platform::ui::ScrollBar bar);
  void VScroll(int code, int pos, platform::ui::ScrollBar bar);
  void LeftDown(platform::ui::Point pt);
  void RightDown(platform::ui::Point pt);
  void ButtonUp();
  void Move(platform::ui::Point pt);
  bool Wheel(short delta, platform::ui::Point pt);
  void DoubleClick(platform::ui::Point pt);
  void CopyData(const platform::ui::CopyData& data);
  std::intptr_t ViewChanged(std::intptr_t lparam);

 private:
  platform::ui::Dialog& owner_;
  std::function<bool(platform::ui::Point)> inside_;
  std::function<void()> redraw_;
  std::unique_ptr<graphs::C3DSettingDialog> popup_;
  std::unique_ptr<graphs::View3DMouseControl> mouse_;
};

}  // namespace gui::tolerance
