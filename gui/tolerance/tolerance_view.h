#pragma once
// The view control that both tolerance editors give their 3D charts: the shared view host over
// the charts with the four view buttons, all on the shared View3DState. The dialogs keep their
// handlers and call these.

#include <functional>
#include <utility>

#include "gui/graphs/view3d_host.h"
#include "platform/ui/dialog.h"

namespace gui::tolerance {

inline constexpr int kViewBarHorizontal = 1050, kViewBarVertical = 1051, kViewBarZoom = 1058;
inline constexpr int kViewButtonTri = 1052, kViewButtonLb = 1055;

class ToleranceView : public graphs::View3DHost {
 public:
  // `inside`: whether a client point lies over a chart; `redraw`: draws the charts.
  ToleranceView(platform::ui::Dialog& owner, std::function<bool(platform::ui::Point)> inside,
                std::function<void()> redraw);

  // In OnInitDialog: the hidden pop-up with its owner kind, the view buttons' pictures and the
  // three bars at their opening positions.
  void Create(int owner_kind);

  // The view buttons 1052..1055: the view of the button's row, the dialog's bars to match.
  // Kind 0 looks at the tolerance bodies, kind 1 at the 400-unit box of the surface charts
  // (from nearer, the box centred).
  void Preset(int button_id, int kind = 0);
  void HScroll(int code, int pos, platform::ui::ScrollBar bar);
  void VScroll(int code, int pos, platform::ui::ScrollBar bar);
  // A press on a chart redraws at once.
  void LeftDown(platform::ui::Point pt);
  void RightDown(platform::ui::Point pt);
};

}  // namespace gui::tolerance
