#pragma once
// The 3D view controls that the image, Munsell, gamut and confocal viewers share: the four
// view presets, the turn, tilt and magnification bars, drags and the wheel over the graph,
// the double click that shows the 3D settings pop-up and the pop-up's two messages, all on
// the shared View3DState. Each viewer gives a parameter record; its handlers call these.

#include <functional>

#include "core/data/state/graph_view_state.h"
#include "gui/graphs/view3d_host.h"
#include "gui/graphs/view3d_presets.h"
#include "platform/ui/dialog.h"

namespace gui::images {

// A bar's range 0..max, page and position at once, redrawn.
using graphs::SetBarRange;

inline constexpr int kBarTurn = 1050, kBarTilt = 1051, kBarZoom = 1058;
inline constexpr int kButtonTri = 1052, kButtonAb = 1053, kButtonLa = 1054, kButtonLb = 1055;

// The last position applied per scroll-message kind; kept per viewer class for the program run.
// With `per_bar` the magnification bar keeps a word of its own instead of sharing the
// horizontal one with the turn bar.
struct RememberedBars {
  int horizontal = 0;
  int vertical = 0;
  int zoom = 0;
  bool per_bar = false;
};

// Where a double click shows the 3D settings pop-up: left of the picture, at its right edge,
// at the dialog's corner, or 210 pixels inside its right edge; always at the picture's top
// but for the corner.
enum class PopupAnchor { kLeftOfPicture, kRightOfPicture, kDialogCorner, kInsidePictureRight };

struct ViewParams {
  int owner_kind = 0;
  int picture = 0;       // the graph the mouse acts over
  int start_zoom = 100;  // the magnification bar's opening position
  double preset_offset_z = -1000;
  PopupAnchor anchor = PopupAnchor::kRightOfPicture;
  RememberedBars* remembered = nullptr;
  std::function<bool()> mouse_allowed;                 // the graph shown has a 3D view
  std::function<double(int position)> wheel_distance;  // NaN leaves the distance
  std::function<void()> redraw;
  bool horizontal_asks_first = false;  // see View3DHostPolicy
};

// A preset's view and the bar positions that agree with its angles.
struct PresetView {
  core::View3DStateRecord view;
  int h = 360, v = 360, m = 100;
};
PresetView PresetFor(graphs::ViewButton button, double offset_z);

// The wheel rule of every viewer but the image viewer: the pop-up's perspective position p
// gives, with s = p + 200, scales (s / 400)^0.3 and distance 6000 (s / 400)^(s / 120).
double NearWheelDistance(int position);
// The image viewer's: by the colour-difference viewers' display mode.
double ImageWheelDistance(int position);

class ImageView3D : public graphs::View3DHost {
 public:
  ImageView3D(platform::ui::Dialog& owner, ViewParams params);

  // Writes the preset into View3DState and the bars, then redraws.
  void Preset(graphs::ViewButton button);
  void ApplyPreset(const PresetView& preset);
  bool PresetButton(int id);

  // The view bars; false for another bar. An unchanged position redraws nothing.
  bool HScroll(int code, int pos, platform::ui::ScrollBar bar);
  bool VScroll(int code, int pos, platform::ui::ScrollBar bar);
  // The remembered-position test for a viewer's own bars: true (and remembered) when `pos`
  // differs from the last position of its message kind.
  bool Remember(bool horizontal, int pos);
  // The same for one of the three view bars, by its id.
  bool RememberBar(int bar_id, int pos);

 private:
  double preset_offset_z_;
  RememberedBars* remembered_;
  RememberedBars own_remembered_;
};

}  // namespace gui::images
