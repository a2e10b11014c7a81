// The Simulation dialog's bars: each moves its value of the working layer, records the step once
// let go and repaints what it changed; the angle bar scrolls the angles shown and the pan bars
// the surface maps.

#include <algorithm>
#include <cstdint>

#include "appearance/layer_simulation.h"
#include "core/data/state/appearance_simulation.h"
#include "gui/appearance/simulation_dialog.h"
#include "gui/appearance/simulation_dialog_parts.h"
#include "gui/appearance/simulation_painters.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::appearance {

namespace ui = platform::ui;
namespace model = ::appearance;
using platform::text::Format;
using namespace sim;

// Each branch works out the new position itself and writes it back with SetScrollPos, because a
// Windows scroll bar does not keep a dragged or stepped position on its own. The branches are
// tried in order and the first match takes the message, with the view's own bars asked before the
// X pan bar.
void CZQSimulate3::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  core::AppearanceSimulationState& s = S();
  const int id = bar.GetDlgCtrlID();
  const int n = N();
  // The edited row follows the layer mode, not the layer on display, so a bar can move a layer
  // that the painters below are not showing.
  const int e = model::WorkingLayer(s.SimLayerMode);
  // On this closing message StepPosition returns the current position, so the same value is
  // applied once more and a whole drag records one step instead of one for each notification.
  const bool end = code == ui::SB_ENDSCROLL;
  const int current = bar.GetScrollPos();
  int i;
  if ((i = IndexOf(kColourBars, 5, id)) >= 0) {
    const bool all = s.SimAngleSelection == 0;
    // Positions are hundredths: a click moves hue by 0.02 and the other four by 0.01. Home is
    // -180.00 for hue and -100.00 for bars 1 and 2. For bars 0 and 3 it is 0.01 while the mean of
    // all angles is edited, and 0 for a single angle.
    const int line = i == 4 ? 2 : 1;
    const int home = i == 0 || i == 3 ? (all ? 1 : 0) : i == 4 ? -18000 : -10000;
    const int top = i == 0 ? 20000 : i == 4 ? 18000 : 10000;
    const int p = model::LimitColourBar(i, StepPosition(current, code, pos, line, 100, home, top), all);
    bar.SetScrollPos(p, true);
    model::ApplyColourBar(s, e, i, p, n);
    ShowColourValues(e, s.SimAngleSelection);
    UpdateData(false);
    // The step is recorded once the Final layer is composed, so the entry's Final matches its
    // base and top.
    if (end) RecordHistory();
    RepaintColour();
  } else if ((i = IndexOf(kSaBars, 3, id)) >= 0 || IndexOf(kSiBars, 3, id) >= 0) {
    // The second lookup in the condition does not store its result, so a negative `i` here means
    // that an Si bar matched; its index is then looked up again.
    const bool sa = i >= 0;
    if (!sa) i = IndexOf(kSiBars, 3, id);
    const int p = std::clamp(StepPosition(current, code, pos, 1, 50, 5000, 0), 0, 5000);
    bar.SetScrollPos(p, true);
    model::ApplyEffectBar(s, sa ? 6 : 7, e, i, p);
    (sa ? sa_text_ : si_text_)[i] = Format("%6.2f", p / 100.0f);
    UpdateData(false);
    if (sa) model::RecomposeFinal(s, n);
    if (end) RecordHistory();
    RepaintSparkle();
  } else if (id == kGBar) {
    const int p = std::clamp(StepPosition(current, code, pos, 1, 20, 2000, 0), 0, 2000);
    bar.SetScrollPos(p, true);
    s.SimGraininess[e] = p / 100.0f;
    g_text_ = Format("%6.2f", s.SimGraininess[e]);
    UpdateData(false);
    if (end) RecordHistory();
    RepaintSparkle();
  } else if ((i = IndexOf(kTransparenceBars, 7, id)) >= 0) {
    // Positions are tenths, so 1000 stands for 100.0. All seven texts and bars are rewritten from
    // the state afterwards, and the Final layer is recomposed before the step is recorded.
    const int p = std::clamp(StepPosition(current, code, pos, 1, 10, 0, 1000), 0, 1000);
    bar.SetScrollPos(p, true);
    model::ApplyTransparenceBar(s, i, p);
    SetTransparenceBars();
    UpdateData(false);
    model::RecomposeFinal(s, n);
    if (end) RecordHistory();
    RepaintColour();
  } else if (id == kReflectBar || id == kTopoBar) {
    const int p = std::clamp(StepPosition(current, code, pos, 1, 20, 2000, 0), 0, 2000);
    bar.SetScrollPos(p, true);
    s.SimSurfaceGain[id == kReflectBar ? 0 : 1] = static_cast<float>(p);
    ShowGains();
    UpdateData(false);
    if (end) RecordHistory();
    DrawGraph();
    DrawHistoryStrip();
  } else if (id == kIlluminationBar) {
    const int p = std::clamp(StepPosition(current, code, pos, 1, 5, 0, 185), 0, 180);
    bar.SetScrollPos(p, true);
    // Half a degree for each position: 0 gives 45, 90 gives 0 and 180 gives -45.
    s.SimIlluminationAngle = 45.0f - p / 2.0f;
    DrawGraph();
  } else if (id == kHistoryBar) {
    const int limit = model::HistoryFirstShownLimit(s.SimHistoryCount);
    const int p = std::clamp(StepPosition(current, code, pos, 1, 10, 0, limit), 0, limit);
    bar.SetScrollPos(p, true);
    s.SimHistoryFirstShown = p;
    DrawHistoryStrip();
  } else if (view_.Scroll(code, pos, bar)) {
  } else if (id == kPanX) {
    Pan(bar, code, pos, s.SimSurfaceMaxX, s.SimSurfaceOffsetX);
  }
  // Whatever bar moved: an edit or reading since the last request may have turned a hue.
  model::RememberHues(s, e, n);
}

void CZQSimulate3::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  core::AppearanceSimulationState& s = S();
  const int id = bar.GetDlgCtrlID();
  const int current = bar.GetScrollPos();
  if (id == kAngleBar) {
    const int n = N();
    // With a page of five angles the last useful start is n - 5: 12 angles allow 0 to 7. The max
    // with 0 keeps the bounds in order for fewer than five, as std::clamp needs.
    const int p = std::clamp(StepPosition(current, code, pos, 1, 2, 0, n - 1), 0, std::max(0, n - 5));
    // The graph is drawn below whether or not the bar moved, which covers a changed position.
    if (p != s.SimAngleScrollLast) {
      bar.SetScrollPos(p, true);
      s.SimAngleScroll = p;
    }
    s.SimAngleScrollLast = p;
    UpdateData(false);
    DrawGraph();
    GraphRepaint();
    DrawSparkleMap(GetDlgItem(kSparkleMap), s, DisplayRow());
  } else if (id == kPanY) {
    Pan(bar, code, pos, s.SimSurfaceMaxY, s.SimSurfaceOffsetY);
  } else {
    view_.Scroll(code, pos, bar);
  }
}

// Serves both axes through the `offset` reference. The offset is counted from the middle, so it
// falls as the bar advances: with `largest` 255, position 0 gives 127 and position 255 gives -128.
// The closing message is skipped because the last move has already been applied and drawn.
void CZQSimulate3::Pan(ui::ScrollBar bar, int code, int pos, int largest, std::int32_t& offset) {
  if (code == ui::SB_ENDSCROLL) return;
  const int p = std::clamp(StepPosition(bar.GetScrollPos(), code, pos, 1, 5, 0, largest), 0, std::max(0, largest));
  bar.SetScrollPos(p, true);
  offset = largest / 2 - p;
  DrawGraph();
}

}  // namespace gui::appearance
