#pragma once
// The 3D view of the appearance dialogs: the shared view host with each dialog's own hit
// rule, bars and pop-up place, and the view presets. A dialog keeps one, and its handlers
// forward to it.

#include <array>
#include <functional>
#include <vector>

#include "gui/graphs/view3d_host.h"
#include "platform/ui/dialog.h"

namespace gui::appearance {

// The four view-preset picture buttons TRI, AB, LA and LB (1052 to 1055), one below the other
// at x and the rows y, each loading the pictures its caption names once the host is created.
void AddViewPresetButtons(std::vector<platform::ui::ControlTemplate>& c, int x, const std::array<int, 4>& y, int w,
                          int h);

// One standard view: where it puts the eye and the three bars.
struct ViewPreset {
  double distance;
  double offset_x, offset_y, offset_z;
  double tilt, turn;
  int bar_h, bar_v, bar_m;
};

class ViewHost : public graphs::View3DHost {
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
    bool popup_parented = true;   // the pop-up's owner window is the dialog
    bool preset_buttons = false;  // the four view buttons show the pop-up's pictures
    graphs::View3DMouseControl::Rules mouse{};
  };

  ViewHost(platform::ui::Dialog& owner, Rules rules);

  graphs::C3DSettingDialog* popup() const { return Popup(); }

  // Each answers whether it took the message (the dialog then runs the default handling); a
  // left press redraws.
  bool LeftDown(platform::ui::Point pt);
  // Writes the view, the bars and the axis scales; the caller redraws.
  void Apply(const ViewPreset& preset, double scale);
};

}  // namespace gui::appearance
