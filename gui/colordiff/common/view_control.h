#pragma once
// The view controls of a colour-difference viewer: the shared view host over its picture in
// the 3D modes, the four view presets, the viewer's own turn, tilt and magnification bars and
// the scale buttons, all on the shared View3DState and chosen by the display mode in
// ColourDiffDisplayMode. The window keeps its handlers and calls these.

#include <functional>
#include <utility>

#include "gui/colordiff/common/view_modes.h"
#include "gui/graphs/view3d_host.h"
#include "gui/graphs/view3d_presets.h"
#include "platform/ui/dialog.h"

namespace gui::colordiff {

inline constexpr int kBarTurn = 1050, kBarTilt = 1051, kBarZoom = 1058;
inline constexpr int kButtonTri = 1052, kButtonLb = 1055;

// A bar's range 0..max, page and position at once, redrawn.
using graphs::SetBarRange;

class ColourDiffView : public graphs::View3DHost {
 public:
  // `picture`: the control the 3D modes draw in; `repaint`: draws the current mode.
  ColourDiffView(platform::ui::Dialog& owner, int picture, int owner_kind, std::function<void()> repaint);

  // The last step "▲" reaches per mode (-1: no scale buttons) where a viewer's table differs
  // from the single-work viewer's.
  void SetLastScaleStep(int (*last_step)(int)) { last_step_ = last_step; }

  // The preset of `button` for the current mode: a mode with a view gets its class's offsets,
  // distance, the button's angles, scales 1 and the bars to match; any other mode only the
  // scales 1. Repaints.
  void Preset(graphs::ViewButton button);
  void PresetButton(int id) { Preset(static_cast<graphs::ViewButton>(id - kButtonTri)); }

  // The three view bars; false for another bar.
  bool HScroll(int code, int pos, platform::ui::ScrollBar bar);
  bool VScroll(int code, int pos, platform::ui::ScrollBar bar);

  // Scale buttons "▲", "▼" and "■"; they act only in modes with a scale table.
  void ScaleUp();
  void ScaleDown();
  void ScaleAuto();

  // Whether a client point lies over the picture in a 3D mode.
  bool Active(platform::ui::Point pt) const { return Over(pt); }

 private:
  int owner_kind_;
  int (*last_step_)(int) = LastScaleStep;
};

}  // namespace gui::colordiff
