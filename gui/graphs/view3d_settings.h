#pragma once
// C3DSettingDialog (dialog 105 "3DControl"): the modeless pop-up that every 3D graph dialog
// owns. Its bars turn, tilt, magnify and change the perspective of the shared view, its four
// picture buttons put the owner's graph into a standard view (view3d_presets.h), and its
// picture shows the axes indicator. After every change it tells its owner with WM_COPYDATA
// (the four bar positions) and WM_USER + 1 (redraw).
//
// View3DMouseControl is the owners' side: the drags and the wheel over a 3D graph move the
// same bars and the same view.

#include <cstdint>
#include <functional>
#include <string>

#include "gui/graphs/view3d_presets.h"
#include "platform/ui/dialog.h"

namespace gui::graphs {

inline constexpr int kView3DDialogId = 105;
inline constexpr int kView3DBarHorizontal = 1050;
inline constexpr int kView3DBarVertical = 1051;
inline constexpr int kView3DBarMagnification = 1058;
inline constexpr int kView3DBarPerspective = 1094;
inline constexpr int kView3DEditHorizontal = 1002;
inline constexpr int kView3DEditVertical = 1003;
inline constexpr int kView3DEditMagnification = 1004;
inline constexpr int kView3DEditPerspective = 1005;
inline constexpr int kView3DButtonTri = 1052;
inline constexpr int kView3DButtonAb = 1053;
inline constexpr int kView3DButtonLa = 1054;
inline constexpr int kView3DButtonLb = 1055;
inline constexpr int kView3DAxesPicture = 2004;
// The redraw request that follows the copy-data message (lParam 1).
inline constexpr unsigned kViewRedrawMessage = platform::ui::WM_USER + 1;
inline constexpr int kAngleBarMax = 720;
inline constexpr int kZoomBarMax = 400;

// The perspective bar's effect: p = position + 200, scales (p / 400)^0.3, and the distance
// by the colour-difference viewers' display mode (unchanged, NaN here, for other modes).
// The view presets' button pictures "TRIU"/"TRID" ... "LBU"/"LBD", registered where the
// program has none.
void EnsureViewButtonPictures();

double PerspectiveScale(int position);
double PerspectiveDistanceNear(int position);              // 6000 (p / 400)^(p / 120)
double PerspectiveDistanceFar(int position, double base);  // base (p / 400)^5

class C3DSettingDialog : public platform::ui::Dialog {
 public:
  explicit C3DSettingDialog(platform::ui::Dialog* owner);

  // Creates the window hidden; the owner then writes its kind.
  bool CreatePopup();
  void SetOwnerKind(int kind) { owner_kind_ = static_cast<std::int16_t>(kind); }
  int OwnerKind() const { return owner_kind_; }

  // The four bars' positions (a bar with a page of 5 reads at most its maximum - 4, as the
  // framework's bars do), and moving one (range, page and position kept as they are).
  ViewBarPositions Positions() const;
  void SetBarPosition(int bar_id, int position);
  // Writes the four positions with "%d" into the edits' strings and moves them to the edits.
  void ShowPositions(const ViewBarPositions& positions);
  // Writes one position with "%d" into the string of edit `edit_id` (1002..1005); the other
  // strings keep what they hold. UpdateData(false) then shows them.
  void SetPositionText(int edit_id, int position);
  // WM_COPYDATA with the four positions, then WM_USER + 1, each answered 0 with
  // "Dialog Message Error".
  void SendViewSettings(const ViewBarPositions& positions);
  // A press of a view button, as the buttons do it.
  void ApplyViewButton(ViewButton button);

  // Paints the axes indicator into the picture (nothing shows while the pop-up is hidden).
  void DrawViewAxes();

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnTri() { ApplyViewButton(ViewButton::kTri); }
  void OnAb() { ApplyViewButton(ViewButton::kAb); }
  void OnLa() { ApplyViewButton(ViewButton::kLa); }
  void OnLb() { ApplyViewButton(ViewButton::kLb); }
  void OnPaint();

 private:
  void SendChecked(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
  platform::ui::Dialog* owner_;
  std::int16_t owner_kind_ = 0;
  std::string horizontal_text_, vertical_text_, magnification_text_, perspective_text_;
};

// One scroll code applied to a bar position: lines 1, pages 5, thumb, ends; clamped.
int StepScrollPosition(int position, int code, int thumb, int maximum);

// The owner's drags and wheel over its 3D graph. The owner does its own hit test, calls
// these from its mouse handlers and repaints its graph when they answer true.
//   left drag: every `turn_divisor` pixels right or down move the horizontal or vertical
//     bar by one (turn = H - 405, tilt = V - 360);
//   right drag: every `zoom_divisor` pixels down move the magnification bar by one
//     (scales = M / 100);
//   wheel: the perspective bar by `wheel_step` per notch, with the scales and the distance
//     of the perspective rule that `distance` gives for p = position + 200.
// The magnification stays inside its bar's range, the turn and the wheel as the rules say. The mouse is captured to the
// owner while a drag runs. The owner's own copies of the bars, where it has them, move with the pop-up's.
class View3DMouseControl {
 public:
  struct Rules {
    int turn_divisor = 10;
    int zoom_divisor = 3;
    int wheel_step = 10;
    // Whether a turn drag stops at the ends of the angle bars, and a wheel notch at the ends
    // of the perspective bar; otherwise the view takes the computed position the bar cannot show.
    bool turn_within_bars = true;
    bool wheel_within_bar = true;
  };
  View3DMouseControl(platform::ui::Dialog& owner, C3DSettingDialog& popup, Rules rules);
  View3DMouseControl(platform::ui::Dialog& owner, C3DSettingDialog& popup)
      : View3DMouseControl(owner, popup, Rules{}) {}

  void SetOwnerBars(platform::ui::ScrollBar horizontal, platform::ui::ScrollBar vertical,
                    platform::ui::ScrollBar magnification);

  void LeftDown(platform::ui::Point pt);
  void RightDown(platform::ui::Point pt);
  bool Move(platform::ui::Point pt);  // true when the view changed
  // Either release ends both drags; false when no drag was on.
  bool ButtonUp();
  // The release of one button: it ends its own drag (a left release also activates the
  // owner) and then the other one if that is running; without its own drag it changes nothing.
  bool Release(bool left);
  bool Wheel(short delta, const std::function<double(int position)>& distance);
  bool Dragging() const { return left_ || right_; }
  bool LeftDragging() const { return left_; }
  bool RightDragging() const { return right_; }

 private:
  int BarPosition(int id) const;
  void MoveBar(int id, int position);
  platform::ui::Dialog& owner_;
  C3DSettingDialog& popup_;
  Rules rules_;
  platform::ui::ScrollBar own_h_, own_v_, own_m_;
  bool left_ = false, right_ = false;
  platform::ui::Point left_start_, right_start_;
  int left_step_x_ = 0, left_step_y_ = 0, right_step_ = 0;
};

}  // namespace gui::graphs
