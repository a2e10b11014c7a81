#pragma once
// The view controls of a colour-difference viewer: the four view presets, the viewer's own
// turn, tilt and magnification bars, drags and the wheel over its picture, the scale buttons
// and the 3D settings pop-up, all on the shared View3DState and chosen by the display mode
// in ColourDiffDisplayMode. The window keeps its handlers and calls these.

#include <functional>
#include <memory>

#include "gui/colordiff/common/view_modes.h"
#include "gui/graphs/view3d_presets.h"
#include "gui/graphs/view3d_settings.h"
#include "platform/ui/dialog.h"

namespace gui::colordiff {

inline constexpr int kBarTurn = 1050, kBarTilt = 1051, kBarZoom = 1058;
inline constexpr int kButtonTri = 1052, kButtonLb = 1055;

// A bar's range 0..max, page and position at once, redrawn.
void SetBarRange(platform::ui::ScrollBar bar, int max, int page, int pos);

class ColourDiffView {
 public:
  // `picture`: the control the 3D modes draw in; `repaint`: draws the current mode.
  ColourDiffView(platform::ui::Dialog& owner, int picture, int owner_kind, std::function<void()> repaint);
  ~ColourDiffView();

  // The last step "▲" reaches per mode (-1: no scale buttons) where a viewer's table differs
  // from the single-work viewer's.
  void SetLastScaleStep(int (*last_step)(int)) { last_step_ = last_step; }

  // Viewers that draw thousands of records per picture repaint a drag once per pass of the
  // event loop: the moves of one pass change the view, the posted repaint draws it once.
  void SetCoalescedMoves(bool on) { coalesce_moves_ = on; }

  // In OnInitDialog: the hidden pop-up and the bars at their opening positions.
  void Create();
  void Destroy();
  graphs::C3DSettingDialog* Popup() const { return popup_.get(); }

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
  bool Active(platform::ui::Point pt) const;
  void LeftDown(platform::ui::Point pt);
  void RightDown(platform::ui::Point pt);
  void ButtonUp();
  void Move(platform::ui::Point pt);
  // False (nothing done) outside the picture or in a mode without a view.
  bool Wheel(short delta, platform::ui::Point pt);
  // Shows the pop-up beside the picture, topmost.
  void DoubleClick(platform::ui::Point pt);
  void CopyData(const platform::ui::CopyData& data);
  std::intptr_t ViewChanged(std::intptr_t lparam);

 private:
  platform::ui::Dialog& owner_;
  int picture_, owner_kind_;
  std::function<void()> repaint_;
  int (*last_step_)(int) = LastScaleStep;
  bool coalesce_moves_ = false, move_repaint_posted_ = false;
  std::unique_ptr<graphs::C3DSettingDialog> popup_;
  std::unique_ptr<graphs::View3DMouseControl> mouse_;
};

}  // namespace gui::colordiff
