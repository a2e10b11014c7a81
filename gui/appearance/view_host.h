#pragma once
// The 3D view of the appearance dialogs: the shared view pop-up, the mouse over the graph
// (drags, wheel, double click) with each dialog's own hit rule, the three view bars and the
// view presets. A dialog keeps one, and its handlers forward to it.

#include <functional>
#include <memory>

#include "gui/graphs/view3d_settings.h"
#include "platform/ui/dialog.h"

namespace gui::appear {

// One standard view: where it puts the eye and the three bars.
struct ViewPreset {
  double distance;
  double offset_x, offset_y, offset_z;
  double tilt, turn;
  int bar_h, bar_v, bar_m;
};

class ViewHost {
 public:
  struct Rules {
    int owner_kind = 0;
    int bar_h = 0, bar_v = 0, bar_m = 0;
    // Whether a client point is on the graph while a kind with a 3D view shows.
    std::function<bool(platform::ui::Point)> over_graph;
    std::function<void()> redraw;
    // Where the pop-up's top-left corner goes when a double click shows it, from the owner's window rectangle.
    std::function<platform::ui::Point(const platform::ui::Rect&)> popup_corner;
    bool popup_topmost = false;
    bool popup_parented = true;  // the pop-up's owner window is the dialog
  };

  ViewHost(platform::ui::Dialog& owner, Rules rules);
  ~ViewHost();

  // In OnInitDialog: the hidden pop-up and the bars' ranges (0..720, 0..720, 0..400 at 360, 360, 100).
  void Create();
  graphs::C3DSettingDialog* popup() const { return popup_.get(); }
  void DrawAxes();

  // Each answers whether it took the message (the dialog then runs the default handling).
  bool LeftDown(platform::ui::Point pt);
  bool RightDown(platform::ui::Point pt);
  void Move(platform::ui::Point pt);
  bool Dragging() const;
  void ButtonUp();
  bool Wheel(short delta, platform::ui::Point pt);
  bool DoubleClick(platform::ui::Point pt);
  void CopyData(const platform::ui::CopyData& data);
  // The three view bars: turn = H - 405, tilt = V - 360, scales = M / 100; false for another bar.
  bool Scroll(int code, int pos, platform::ui::ScrollBar bar);
  // Writes the view, the bars and the axis scales; the caller redraws.
  void Apply(const ViewPreset& preset, double scale);
  void Destroy();

 private:
  platform::ui::Dialog& owner_;
  Rules rules_;
  std::unique_ptr<graphs::C3DSettingDialog> popup_;
  std::unique_ptr<graphs::View3DMouseControl> mouse_;
};

}  // namespace gui::appear
