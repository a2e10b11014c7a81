/*
 * Passes a dialog's mouse, wheel, copy-data and view messages on to the shared graph view, copies
 * the model's bars to the scroll-bar controls and checks typed boxes. Repaints requested by the
 * view come back through a callback to the virtual DrawGraph, which the derived dialog supplies.
 */
#include "gui/simulation/graph/graph_view_dialog.h"

#include "gui/colordiff/common/view_control.h"
#include "platform/ui/data_exchange.h"

namespace gui::simulation {

namespace ui = platform::ui;

// The callback reaches a pure virtual method, so no redraw may run before the derived dialog is
// constructed.
GraphViewDialog::GraphViewDialog(const ui::DialogTemplate& t, ui::Window parent, const GraphViewParameters& parameters)
    : Dialog(t, parent), view_(*this, parameters, [this] { DrawGraph(); }) {}

void GraphViewDialog::MirrorBars(std::span<const GraphBar> bars, int (*control_of)(int bar)) {
  for (std::size_t i = 0; i < bars.size(); ++i) {
    ui::ScrollBar control = GetDlgItem<ui::ScrollBar>(control_of(static_cast<int>(i)));
    ui::ScrollInfo info;
    control.GetScrollInfo(&info);
    if (info.nMax != bars[i].max)
      colordiff::SetBarRange(control, bars[i].max, 100, bars[i].pos);
    else
      control.SetScrollPos(bars[i].pos, true);
  }
}

void GraphViewDialog::OnViewButton(int id) {
  // The button ids must run on from kView3DButtonTri in the order of the ViewButton values.
  view_.Preset(static_cast<graphs::ViewButton>(id - graphs::kView3DButtonTri));
}
void GraphViewDialog::OnLButtonDown(unsigned, ui::Point pt) { view_.LeftDown(pt); }
void GraphViewDialog::OnLButtonUp(unsigned, ui::Point) { view_.LeftUp(); }
void GraphViewDialog::OnRButtonDown(unsigned, ui::Point pt) { view_.RightDown(pt); }
void GraphViewDialog::OnRButtonUp(unsigned, ui::Point) { view_.RightUp(); }
void GraphViewDialog::OnMouseMove(unsigned, ui::Point pt) { view_.Move(pt); }
void GraphViewDialog::OnLButtonDblClk(unsigned, ui::Point pt) { view_.DoubleClick(pt); }
bool GraphViewDialog::OnMouseWheel(unsigned, short delta, ui::Point pt) {
  // A turn on the graph has been used on the view: reported unused it would also scroll a
  // dialog the screen shows only in part.
  view_.Wheel(delta, pt);
  return true;
}
bool GraphViewDialog::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}
std::intptr_t GraphViewDialog::OnViewChanged(std::uintptr_t, std::intptr_t lparam) { return view_.ViewChanged(lparam); }
void GraphViewDialog::OnDestroy() { view_.Destroy(); }

bool GraphViewDialog::TakeTypedBox(std::string& text, const platform::ui::NumberRange& range) {
  // `text` has to be the member bound to the box, because UpdateData overwrites it; the old text
  // is kept first for comparison. Unchanged text passes without a check.
  const std::string shown = text;
  UpdateData(true);
  if (text == shown || platform::ui::TakeTypedNumber(text, shown, range)) return true;
  UpdateData(false);
  return false;
}

}  // namespace gui::simulation
