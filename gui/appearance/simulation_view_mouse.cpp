// The Simulation dialog's view of its graph: the preset views, and the mouse on the graph (turned,
// moved and magnified through the view host) and on the diagram (hovered and picked).

#include <cstdint>

#include "core/data/state/appearance_simulation.h"
#include "core/data/state/graph_view_state.h"
#include "gui/appearance/simulation_dialog.h"
#include "gui/appearance/simulation_dialog_parts.h"
#include "gui/appearance/simulation_painters.h"
#include "platform/ui/controls.h"

namespace gui::appearance {

namespace ui = platform::ui;
using namespace sim;

// Turns the preset buttons and the mouse into changes of the graph's view, which view_ holds, and
// of the hover state of the diagram's points. Press, wheel and double-click handlers ask view_
// first and hand the event to the base dialog when it answers true. Mouse moves feed a running
// drag or, without one, are tested against the points' rectangles. The preset index picks a table
// row unchecked, so it must be 0 to 3.
void CZQSimulate3::Preset(int button) {
  static constexpr ViewPreset kLab[4] = {{5000, 0, 0, -1000, 15, -45, 360, 375, 100},
                                         {5000, 0, 0, -1000, 90, 90, 495, 450, 100},
                                         {5000, 0, 0, -1000, 0, 90, 495, 360, 100},
                                         {5000, 0, 0, -1000, 0, 0, 405, 360, 100}};
  // The surfaces' magnification bar shows 60 while their scales are 1.4.
  static constexpr ViewPreset kSurface[4] = {{3000, -256, -256, -250, 15, -45, 360, 375, 60},
                                             {3000, -256, -256, -250, 90, 0, 405, 450, 60},
                                             {3000, -256, -256, -250, 0, 270, 315, 360, 60},
                                             {3000, -256, -256, -250, 0, 0, 405, 360, 60}};
  // Mode 1 takes the Lab table at scale 1.0, modes 4 and 5 the surface table at 1.4. In other
  // modes the view is unchanged and the graph is only redrawn.
  const int kind = core::AppearanceSimDisplayMode;
  if (kind == 1) view_.Apply(kLab[button], 1.0);
  if (kind == 4 || kind == 5) view_.Apply(kSurface[button], 1.4);
  DrawGraph();
}

void CZQSimulate3::OnViewTri() { Preset(0); }
void CZQSimulate3::OnViewAb() { Preset(1); }
void CZQSimulate3::OnViewLa() { Preset(2); }
void CZQSimulate3::OnViewLb() { Preset(3); }

bool CZQSimulate3::OverGraph(ui::Point pt) const {
  const int kind = core::AppearanceSimDisplayMode;
  if (kind != 0 && kind != 1) return false;
  const ui::Rect r = ChildRect(kGraph);
  const ui::Point tl{r.left, r.top};
  // The edges do not count: with left 10 and width 100, x from 11 to 109 is inside.
  return tl.x < pt.x && pt.x < tl.x + r.Width() && tl.y < pt.y && pt.y < tl.y + r.Height();
}

void CZQSimulate3::OnLButtonDown(unsigned flags, ui::Point pt) {
  if (view_.LeftDown(pt)) Dialog::OnLButtonDown(flags, pt);
}

void CZQSimulate3::OnRButtonDown(unsigned flags, ui::Point pt) {
  if (view_.RightDown(pt)) Dialog::OnRButtonDown(flags, pt);
}

void CZQSimulate3::OnMouseMove(unsigned flags, ui::Point pt) {
  Dialog::OnMouseMove(flags, pt);
  if (view_.Dragging()) {
    view_.Move(pt);
    // During a drag the points are not tested, so the hover state stays as it was.
    return;
  }
  core::AppearanceSimulationState& s = S();
  const ui::Rect r = ChildRect(kDiagram);
  const ui::Point tl{r.left, r.top};
  // The point is made relative to the diagram, as the rectangles it is compared with are.
  const int hit = FindDbPointAt(s, {pt.x - tl.x, pt.y - tl.y}, N());
  if (hit >= 0) {
    s.SimDbHoverX = pt.x - tl.x;
    s.SimDbHoverY = pt.y - tl.y;
    // Only the first hit from state 0 selects a point and redraws; later hits just update the
    // hover position, which spares a redraw on every mouse move.
    if (s.SimDbHoverState == 0) {
      s.SimDbHoverState = 1;
      // Set before the two draws, which get the selection through the state.
      s.SimDbSelected = hit;
      DrawSparkleMap(GetDlgItem(kSparkleMap), s, DisplayRow());
      DrawLabDiagram();
    }
  } else if (s.SimDbHoverState == 2) {
    // Leaving a point clears the selection from state 2 only, so moves over empty ground redraw
    // nothing.
    s.SimDbHoverState = 0;
    s.SimDbSelected = -1;
    DrawSparkleMap(GetDlgItem(kSparkleMap), s, DisplayRow());
    DrawLabDiagram();
  }
}

void CZQSimulate3::OnLButtonUp(unsigned flags, ui::Point pt) {
  Dialog::OnLButtonUp(flags, pt);
  const ui::Rect r = ChildRect(kDiagram);
  if (r.left < pt.x && pt.x < r.right && r.top < pt.y && pt.y < r.bottom)
    PickColourOnGraph(pt.x - r.left, pt.y - r.top);
  // A left release during a magnifying drag alone leaves that drag on.
  view_.Release(true);
}

void CZQSimulate3::OnRButtonUp(unsigned flags, ui::Point pt) {
  view_.Release(false);
  Dialog::OnRButtonUp(flags, pt);
}

bool CZQSimulate3::OnMouseWheel(unsigned flags, short delta, ui::Point pt) {
  // Off the graph the turn is taken here and goes no further.
  if (!view_.Wheel(delta, pt)) return true;
  return Dialog::OnMouseWheel(flags, delta, pt);
}

void CZQSimulate3::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  if (view_.DoubleClick(pt)) Dialog::OnLButtonDblClk(flags, pt);
}

bool CZQSimulate3::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

std::intptr_t CZQSimulate3::OnViewSettingsChanged(std::uintptr_t, std::intptr_t lparam) {
  // Only an lparam of 1 redraws the graph; the answer is 1 either way.
  if (lparam == 1) DrawGraph();
  return 1;
}
}  // namespace gui::appearance
