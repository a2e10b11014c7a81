#pragma once
// The one host of a 3D graph inside a dialog: the 3D settings pop-up, the drags and the
// wheel over the graph, the owner's own turn, tilt and magnification bars and the pop-up's
// two messages, all on the shared View3DState. What differs between the dialogs (where the
// graph lies, how it is drawn, the wheel's distance rule, where the pop-up shows, what an end
// of scrolling does) is the policy the owner passes.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "gui/graphs/view3d_settings.h"
#include "platform/ui/dialog.h"

namespace gui::graphs {

// A bar's range 0..max, page and position at once, redrawn; `extra_mask` adds to the
// range, page and position mask (SIF_DISABLENOSCROLL).
void SetBarRange(platform::ui::ScrollBar bar, int max, int page, int pos, unsigned extra_mask = 0);

// Whether a client point of `owner` lies strictly inside the control `id`.
bool PointOverControl(const platform::ui::Dialog& owner, int id, platform::ui::Point pt);

// The lParam of the repaint a coalesced move posts to the owner.
inline constexpr std::intptr_t kMoveRepaint = 2;

struct View3DHostPolicy {
  int owner_kind = 0;  // written into the pop-up
  int bar_h = kView3DBarHorizontal, bar_v = kView3DBarVertical, bar_m = kView3DBarMagnification;
  int start_zoom = 100;            // the magnification bar's opening position
  int tilt_bar_offset = 360;       // the tilt bar's position at tilt 0
  bool bars_always_shown = false;  // the bars open with SIF_DISABLENOSCROLL
  bool preset_buttons = false;     // the owner shows the four picture buttons of the pop-up's views
  bool popup_parented = true;      // the pop-up's owner window is the dialog
  bool popup_topmost = true;
  // Where a double click puts the pop-up's top-left corner; empty: where it stands.
  std::function<platform::ui::Point()> popup_corner;

  std::function<bool(platform::ui::Point)> over;  // a client point on the graph, with a 3D view shown
  std::function<void()> redraw;
  std::function<double(int position)> wheel_distance;  // empty: PerspectiveDistanceNear; NaN leaves it
  std::function<void()> after_wheel;                   // a view's own change after the wheel's, before the redraw
  bool axes_follow = false;                            // the pop-up's axes are redrawn with every change of the view
  bool coalesce_moves = false;                         // a drag repaints once per pass of the event loop

  // What SB_ENDSCROLL on a view bar does: nothing, store its position again, or that and redraw.
  enum class EndScroll { kIgnored, kApplied, kRedrawn };
  EndScroll end_scroll = EndScroll::kIgnored;
  // Whether a scroll step to `position` redraws; empty: every step does.
  std::function<bool(int bar_id, int position)> scroll_redraws;
  // The horizontal bars ask that before they take a position: one that did not change leaves
  // the bar and the view as they are.
  bool horizontal_asks_first = false;
  View3DMouseControl::Rules mouse_rules{};  // the drags' and the wheel's steps and limits
};

class View3DHost {
 public:
  View3DHost(platform::ui::Dialog& owner, View3DHostPolicy policy);
  ~View3DHost();
  View3DHost(const View3DHost&) = delete;
  View3DHost& operator=(const View3DHost&) = delete;

  // In OnInitDialog: the hidden pop-up, the button pictures and the bars at their starts.
  void Create() {
    CreatePopup();
    BindControls();
  }
  // The two halves of Create, for a window that loads its content between them.
  void CreatePopup();
  void BindControls();
  void Destroy();
  // The three bars back at their starts; the view itself stays.
  void ResetBars();
  C3DSettingDialog* Popup() const { return popup_.get(); }
  void DrawAxes();

  // Viewers that draw thousands of records per picture turn coalescing on after construction.
  void SetCoalescedMoves(bool on) { policy_.coalesce_moves = on; }
  // Where a double click shows the pop-up (its top-left corner, screen pixels) for a viewer
  // whose graph moves with its window; without it the policy's own placement holds.
  void SetPopupCorner(std::function<platform::ui::Point()> corner) { policy_.popup_corner = std::move(corner); }

  bool Over(platform::ui::Point pt) const;
  // Each answers whether the point was over the graph (and a drag started).
  bool LeftDown(platform::ui::Point pt);
  bool RightDown(platform::ui::Point pt);
  void ButtonUp();
  void Release(bool left);
  bool Dragging() const { return mouse_ && mouse_->Dragging(); }
  bool LeftDragging() const { return mouse_ && mouse_->LeftDragging(); }
  bool RightDragging() const { return mouse_ && mouse_->RightDragging(); }
  void Move(platform::ui::Point pt);
  bool Wheel(short delta, platform::ui::Point pt);
  // Shows the pop-up; false (nothing done) off the graph.
  bool DoubleClick(platform::ui::Point pt);

  // The owner's three view bars: turn = H - 405, tilt = V - the policy's tilt offset, scales =
  // M / 100; false for another bar.
  bool Scroll(int code, int pos, platform::ui::ScrollBar bar);
  // Moves the owner's three bars (the view is the caller's).
  void MoveBars(int h, int v, int m);
  // The pop-up's WM_COPYDATA: its first three positions onto the owner's bars; a payload
  // without three positions leaves them alone.
  void CopyData(const platform::ui::CopyData& data);
  // The pop-up's WM_USER + 1 (lParam 1) and a coalesced move's repaint (kMoveRepaint).
  std::intptr_t ViewChanged(std::intptr_t lparam);

  void Redraw() const {
    if (policy_.redraw) policy_.redraw();
  }

 protected:
  platform::ui::Dialog& owner() const { return owner_; }
  View3DHostPolicy& policy() { return policy_; }

 private:
  // Redraws the graph and, where the pop-up's axes follow the view, those.
  void ViewMoved();
  platform::ui::Dialog& owner_;
  View3DHostPolicy policy_;
  bool move_repaint_posted_ = false;
  std::unique_ptr<C3DSettingDialog> popup_;
  std::unique_ptr<View3DMouseControl> mouse_;
};

}  // namespace gui::graphs
