/*
 * Lays out the accuracy window and connects its buttons and scroll bars to the shared state behind
 * Accuracy(). Handlers change that state, through the accuracy check's functions where amounts or
 * pages move, and then redraw every panel directly with PaintAll. The panels are plain frame
 * controls that serve as drawing surfaces, found again by their ids. On opening, the state is
 * filled before the scroll bars, which take their ranges and positions from it.
 */
#include "gui/primarydata/accuracy_dialog.h"

#include "core/data/settings_block.h"
#include "gui/common/panel_lamps.h"
#include "gui/primarydata/accuracy_check.h"
#include "gui/primarydata/accuracy_painters.h"
#include "gui/primarydata/open.h"
#include "platform/gfx/gdi.h"
#include "platform/ui/controls.h"

namespace gui::primarydata {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace accuracy_id;

namespace {

// The order is that of AccuracyView::shown: caption k, button kGraphFirst + k, lamp
// kGraphLampFirst + k and shown[k] belong together, so a change here must be made in all of them.
constexpr const char* kGraphCaptions[12] = {
    "Reflectance",   "O.D.",       "Scattering",  "Absorbing",    "Front Light Path", "Back Light Path",
    "Metallic Ref.", "Pearl Ref.", "Effect Ref.", "Orient Coef.", "Hiding Power",     "K/S"};

std::vector<ui::ControlTemplate> Controls() {
  std::vector<ui::ControlTemplate> c;
  const auto frame = [&c](int id, int x, int y, int w, int h) {
    c.push_back({id, ControlKind::kFrame, "", x, y, w, h});
  };
  const auto button = [&c](int id, const char* text, int x, int y, int w, int h) {
    c.push_back({id, ControlKind::kButton, text, x, y, w, h, ui::WS_TABSTOP});
  };
  // Positions are in dialog units. The four columns are 200, 130, 120 and 190 wide, 640 together,
  // which is the width of the curves frame below them at y 295.
  frame(kFlakes, 0, 0, 200, 200);
  frame(kLegend, 0, 200, 200, 95);
  frame(kValues, 200, 0, 130, 150);
  frame(kBands, 200, 150, 130, 145);
  frame(kLab, 330, 0, 120, 295);
  frame(kFormula, 450, 0, 190, 295);
  frame(kCurves, 0, 295, 640, 210);
  // The amount sliders beside the formula's lines.
  for (int p = 0; p < 15; ++p)
    c.push_back({kSliders[p], ControlKind::kScrollBar, "", 642, static_cast<int>((6.75 + p) * 295 / 24.1), 84, 9,
                 ui::SBS_HORZ});
  // Two columns of six, each button with its lamp 6 units to the left: k = 7 gives x 786, y 19 and
  // a lamp at x 780.
  for (int k = 0; k < 12; ++k) {
    const int x = k < 6 ? 736 : 786, y = 4 + 15 * (k % 6);
    frame(kGraphLampFirst + k, x - 6, y, 5, 13);
    button(kGraphFirst + k, kGraphCaptions[k], x, y, 44, 13);
  }
  button(kReset, "Reset", 736, 100, 94, 15);
  frame(kActualLamp, 730, 120, 5, 15);
  button(kActualDe, "Actual DE", 736, 120, 44, 15);
  frame(kTargetLamp, 780, 120, 5, 15);
  button(kTargetDe, "Target DE", 786, 120, 44, 15);
  frame(kScaleLamp, 730, 140, 5, 15);
  button(kScaleFix, "Scale Fix", 736, 140, 44, 15);
  button(kImageBp, "Image/BP", 786, 140, 44, 15);
  c.push_back({-1, ControlKind::kStatic, "Image", 730, 162, 40, 8});
  c.push_back({kImageBar, ControlKind::kScrollBar, "", 730, 172, 100, 10, ui::SBS_HORZ});
  c.push_back({-1, ControlKind::kStatic, "Angle", 730, 188, 40, 8});
  c.push_back({kAngleBar, ControlKind::kScrollBar, "", 730, 198, 100, 10, ui::SBS_HORZ});
  // IDCANCEL is also what Windows sends for the Esc key. The message map here has no entry for it,
  // so it is left to the Dialog base.
  button(ui::IDCANCEL, "Return", 730, 486, 100, 19);
  return c;
}

const ui::DialogTemplate& Template() {
  // Static and declared before the template that is built from it, so it is ready first and lives
  // as long as the template does.
  static const std::vector<ui::ControlTemplate> controls = Controls();
  static const ui::DialogTemplate t{kAccuracyDialogId,
                                    "Accuracy",
                                    832,
                                    506,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

}  // namespace

CZQAccuracy::CZQAccuracy(platform::ui::Window parent) : Dialog(Template(), parent) {}

bool CZQAccuracy::OnInitDialog() {
  Dialog::OnInitDialog();
  // Must precede SetSliders and the page bars: the totals, image_last and angle_page they use are
  // set here.
  OpenAccuracy();
  SetSliders();
  const AccuracyView& v = Accuracy();
  // Both ranges count from 0. A paged Windows bar stops at maximum - page + 1, so 6 geometries
  // shown 5 at a time allow offsets 0 and 1, the same limit that OnHScroll works out.
  SetPagedScrollBar(GetDlgItem<ui::ScrollBar>(kImageBar), v.image_last, 1, 0);
  SetPagedScrollBar(GetDlgItem<ui::ScrollBar>(kAngleBar), std::max(core::MeasureConditions.GeometryCount - 1, 0),
                    v.angle_page, 0);
  return true;
}

void CZQAccuracy::SetSliders() {
  for (int p = 0; p < kAccuracySliders; ++p)
    SetPagedScrollBar(GetDlgItem<ui::ScrollBar>(kSliders[p]), kAccuracySliderRange, 100, AccuracySliderPosition(p));
}

void CZQAccuracy::PaintIndicators() {
  const AccuracyView& v = Accuracy();
  const gfx::Color yellow = gfx::RGB(255, 255, 0), green = gfx::RGB(0, 255, 0);
  for (int k = 0; k < 12; ++k)
    FillLamp(GetDlgItem(kGraphLampFirst + k), v.shown[static_cast<std::size_t>(k)] == 1, yellow);
  FillLamp(GetDlgItem(kActualLamp), v.delta_reference == 0, green);
  FillLamp(GetDlgItem(kTargetLamp), v.delta_reference == 1, green);
  FillLamp(GetDlgItem(kScaleLamp), v.scale_fixed == 1, yellow);
}

void CZQAccuracy::PaintAll() {
  // Draws through a client DC, so handlers can repaint at once without invalidating the window.
  // The size is read from the control each time because the template's dialog units are not
  // pixels.
  auto paint = [this](int id, void (*painter)(gfx::Canvas&, gfx::Size)) {
    ui::Window w = GetDlgItem(id);
    ui::ClientDC dc(w);
    const gfx::Rect r = w.GetClientRect();
    painter(dc, {r.right - r.left, r.bottom - r.top});
  };
  paint(kLegend, PaintAccuracyLegend);
  PaintAccuracyFlakes(GetDlgItem(kFlakes));
  paint(kCurves, PaintAccuracyCurves);
  paint(kValues, PaintAccuracyValueTable);
  paint(kBands, Accuracy().table_mode == 0 ? PaintAccuracyBandBars : PaintAccuracySparkleChart);
  paint(kLab, PaintAccuracyLabTable);
  paint(kFormula, PaintAccuracyFormula);
  PaintIndicators();
}

void CZQAccuracy::OnPaint() {
  // Needed although the panels are drawn through their own DCs: it validates the update region,
  // without which Windows would keep sending paint messages.
  ui::PaintDC dc(*this);
  // A repaint of the window shows the strips again.
  Accuracy().flakes_pending = true;
  PaintAll();
}

void CZQAccuracy::OnGraph(int id) {
  int& shown = Accuracy().shown[static_cast<std::size_t>(id - kGraphFirst)];
  shown = shown ? 0 : 1;
  PaintAll();
}

void CZQAccuracy::OnReset() {
  // The amounts go back first, since SetSliders derives the grouped positions from them.
  ResetAccuracy();
  SetSliders();
  PaintAll();
}

void CZQAccuracy::OnActualDe() {
  // Only the reference of the difference changes, so a repaint is enough and no simulation is run.
  Accuracy().delta_reference = 0;
  PaintAll();
}

void CZQAccuracy::OnTargetDe() {
  Accuracy().delta_reference = 1;
  PaintAll();
}

void CZQAccuracy::OnScaleFix() {
  // Fixing keeps the steps already in scale_steps; after releasing, the next UpdateAccuracyScales
  // rebuilds them.
  Accuracy().scale_fixed = Accuracy().scale_fixed ? 0 : 1;
  PaintAll();
}

void CZQAccuracy::OnImageBp() {
  Accuracy().table_mode = Accuracy().table_mode ? 0 : 1;
  PaintAll();
}

void CZQAccuracy::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  AccuracyView& v = Accuracy();
  if (id == kImageBar || id == kAngleBar) {
    const bool image = id == kImageBar;
    // The last offset still fills a page: 8 geometries at 5 a page give 3, and fewer geometries
    // than a page give 0.
    const int last = image ? v.image_last : std::max(core::MeasureConditions.GeometryCount - v.angle_page, 0);
    const auto p = AccuracyPageTarget(code, pos, image ? v.image_index : v.angle_offset, last);
    // The end of a scroll brings no position, so it costs no further simulation or repaint.
    if (!p) return;
    // Windows does not keep a dragged thumb where it was dropped; the handler has to set the
    // position itself.
    bar.SetScrollPos(*p);
    SetAccuracyPage(image, *p);
    PaintAll();
    return;
  }
  for (int s = 0; s < kAccuracySliders; ++s) {
    if (kSliders[s] != id) continue;
    // The current position comes from the bar, not from AccuracySliderPosition, which truncates
    // and, for slots, gives the opened position.
    const auto p = AccuracySliderTarget(code, pos, bar.GetScrollPos());
    if (!p) return;
    bar.SetScrollPos(*p);
    MoveAccuracySlider(s, *p);
    PaintAll();
    return;
  }
}

const ui::MessageMap* CZQAccuracy::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQAccuracy>;
  // Built once and chained to the base dialog's map, which gets what has no entry here. OnGraph
  // uses its id as an index into shown, so the range must hold just the twelve consecutive graph
  // ids.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQAccuracy::OnPaint),
                                      M::ClickedRange(kGraphFirst, kGraphLast, &CZQAccuracy::OnGraph),
                                      M::Clicked(kReset, &CZQAccuracy::OnReset),
                                      M::Clicked(kActualDe, &CZQAccuracy::OnActualDe),
                                      M::Clicked(kTargetDe, &CZQAccuracy::OnTargetDe),
                                      M::Clicked(kScaleFix, &CZQAccuracy::OnScaleFix),
                                      M::Clicked(kImageBp, &CZQAccuracy::OnImageBp),
                                      M::HScroll(&CZQAccuracy::OnHScroll),
                                  });
  return &map;
}

int RunAccuracyCheck(platform::ui::Window parent) {
  // AccuracyInput must be filled before this call, as the dialog reads it while it opens. The view
  // state outlasts the dialog object.
  CZQAccuracy dialog(parent);
  return dialog.DoModal();
}

}  // namespace gui::primarydata
