#pragma once
// The part both graph simulation dialogs share as a window: the graph view with its mouse,
// wheel, copy-data and redraw messages, the view buttons, and mirroring the model's bars.

#include <span>
#include <string>

#include "gui/simulation/graph/graph_simulation_model.h"
#include "gui/simulation/graph/graph_simulation_view.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui::simulation {

class GraphViewDialog : public platform::ui::Dialog {
 public:
  GraphViewDialog(const platform::ui::DialogTemplate& t, platform::ui::Window parent,
                  const GraphViewParameters& parameters);

  GraphSimulationView& view() { return view_; }

  void OnViewButton(int id);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window sender, const platform::ui::CopyData& data);
  std::intptr_t OnViewChanged(std::uintptr_t wparam, std::intptr_t lparam);
  void OnDestroy();

 protected:
  // The graph of the current mode, then the pop-up's axes.
  virtual void DrawGraph() = 0;
  // Each bar to the model's range and position (range first where it changed; page 100).
  void MirrorBars(std::span<const GraphBar> bars, int (*control_of)(int bar));
  // UpdateData(true) for a box's kill focus: a changed `text` is taken by the rule of typed
  // numbers in `range`; false once refused, the box showing its amount again.
  bool TakeTypedBox(std::string& text, const platform::ui::NumberRange& range);

  // The boxes' texts pass the 64-character work buffer and show as "%7.3f" there: an amount
  // is not negative; a share or total keeps its own limits, a thickness (a float) its own.
  static constexpr platform::ui::NumberRange kAmountBox = platform::ui::kAmountRange.Chars(63).Shown("%7.3f", 63);
  static constexpr platform::ui::NumberRange kShareBox = platform::ui::kAnyNumber.Chars(63).Shown("%7.3f", 63);
  static constexpr platform::ui::NumberRange kThicknessBox = kShareBox.InFloat();

  GraphSimulationView view_;
};

}  // namespace gui::simulation
