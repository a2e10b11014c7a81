/*
 * Runs the 3D settings pop-up and the mouse control that lets an owner window turn and zoom the
 * same view. Both write core::View3DState and keep the pop-up's bars and edits in step with it,
 * using turn = position - 405, tilt = position - 360 and scale = position / 100. The pop-up then
 * sends its four positions and a redraw message to its owner; the mouse control sends nothing and
 * reports through its return values. View buttons go through PopupViewPresetFor, and for the
 * appearance measurement owner the result lands in that pane's own view set.
 */
#include "gui/graphs/view3d_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/data/state/graph_view_state.h"
#include "gui/graphs/axes_indicator.h"
#include "platform/gfx/resources.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::graphs {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

constexpr std::uint32_t kEditStyle = ui::ES_RIGHT | ui::WS_BORDER | ui::WS_TABSTOP;

// The axis-scale groups at the bottom have no function; they stay as inert controls.
constexpr ui::ControlTemplate kControls[] = {
    {ui::IDOK, ControlKind::kDefButton, "OK", 121, 66, 69, 37, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 121, 105, 69, 14, ui::WS_TABSTOP},
    {kView3DButtonTri, ControlKind::kOwnerDrawButton, "TRI", 5, 60, 22, 21},
    {kView3DButtonAb, ControlKind::kOwnerDrawButton, "AB", 30, 60, 22, 21},
    {kView3DButtonLa, ControlKind::kOwnerDrawButton, "LA", 55, 60, 22, 21},
    {kView3DButtonLb, ControlKind::kOwnerDrawButton, "LB", 81, 60, 22, 21},
    {kView3DBarHorizontal, ControlKind::kScrollBar, "", 5, 83, 97, 10},
    {kView3DBarVertical, ControlKind::kScrollBar, "", 105, 60, 11, 58, ui::SBS_VERT},
    {kView3DBarMagnification, ControlKind::kScrollBar, "", 5, 95, 97, 10},
    {kView3DBarPerspective, ControlKind::kScrollBar, "", 5, 107, 97, 10},
    {kView3DAxesPicture, ControlKind::kFrame, "", 121, 5, 69, 59, ui::SS_BLACKFRAME},
    {-1, ControlKind::kStatic, "Horizontal  Scroll", 9, 7, 57, 10},
    {-1, ControlKind::kStatic, "Vertical Scroll", 9, 20, 57, 10},
    {-1, ControlKind::kStatic, "Magnification", 9, 33, 57, 10},
    {-1, ControlKind::kStatic, "Perspective", 9, 46, 57, 10},
    {kView3DEditHorizontal, ControlKind::kEdit, "", 73, 7, 39, 12, kEditStyle},
    {kView3DEditVertical, ControlKind::kEdit, "", 73, 20, 39, 12, kEditStyle},
    {kView3DEditMagnification, ControlKind::kEdit, "", 73, 33, 39, 12, kEditStyle},
    {kView3DEditPerspective, ControlKind::kEdit, "", 73, 46, 39, 12, kEditStyle},
    {-1, ControlKind::kGroupBox, "X-Axis Scale", 5, 125, 185, 40},
    {-1, ControlKind::kStatic, "Start", 10, 137, 25, 10},
    {1056, ControlKind::kScrollBar, "", 38, 137, 80, 10},
    {2074, ControlKind::kEdit, "", 122, 136, 40, 12, kEditStyle},
    {2104, ControlKind::kButton, "N", 166, 136, 18, 12},
    {-1, ControlKind::kStatic, "Delta", 10, 150, 25, 10},
    {1057, ControlKind::kScrollBar, "", 38, 150, 80, 10},
    {2075, ControlKind::kEdit, "", 122, 149, 40, 12, kEditStyle},
    {2105, ControlKind::kButton, "N", 166, 149, 18, 12},
    {-1, ControlKind::kGroupBox, "Y-Axis Scale", 5, 168, 185, 40},
    {-1, ControlKind::kStatic, "Start", 10, 180, 25, 10},
    {1059, ControlKind::kScrollBar, "", 38, 180, 80, 10},
    {2076, ControlKind::kEdit, "", 122, 179, 40, 12, kEditStyle},
    {2106, ControlKind::kButton, "N", 166, 179, 18, 12},
    {-1, ControlKind::kStatic, "Delta", 10, 193, 25, 10},
    {1060, ControlKind::kScrollBar, "", 38, 193, 80, 10},
    {2077, ControlKind::kEdit, "", 122, 192, 40, 12, kEditStyle},
    {2107, ControlKind::kButton, "N", 166, 192, 18, 12},
    {-1, ControlKind::kGroupBox, "Z-Axis Scale", 5, 212, 185, 40},
    {-1, ControlKind::kStatic, "Start", 10, 224, 25, 10},
    {1061, ControlKind::kScrollBar, "", 38, 224, 80, 10},
    {2078, ControlKind::kEdit, "", 122, 223, 40, 12, kEditStyle},
    {2108, ControlKind::kButton, "N", 166, 223, 18, 12},
    {-1, ControlKind::kStatic, "Delta", 10, 237, 25, 10},
    {1062, ControlKind::kScrollBar, "", 38, 237, 80, 10},
    {2079, ControlKind::kEdit, "", 122, 236, 40, 12, kEditStyle},
    {2109, ControlKind::kButton, "N", 166, 236, 18, 12},
};
constexpr ui::DialogTemplate kTemplate{kView3DDialogId,
                                       "3DControl",
                                       195,
                                       255,
                                       "Arial",
                                       10,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// NaN stands for "no distance for this case", and the callers then leave the viewer distance as it
// was.
bool IsNumber(double v) { return !std::isnan(v); }

}  // namespace

// The button pictures, 39 x 38: arrows in the indicator's axis colours, looked at as the
// button's view looks at the axes; drawn plainly where the program registered none.
void EnsureViewButtonPictures() {
  // End point relative to the arrows' common origin, in pixels; y grows downwards, so dy = -14
  // points up.
  struct Arrow {
    int dx, dy;
    gfx::Color colour;
  };
  const gfx::Color y_col = gfx::RGB(255, 100, 100), x_col = gfx::RGB(220, 220, 0), z_col = gfx::RGB(255, 255, 255);
  struct Picture {
    const char* name;
    Arrow arrows[3];
  };
  // An axis that lies along the line of sight has the offset 0, 0 and is not drawn: AB looks along
  // Z, LA along X and LB along Y.
  const Picture pictures[] = {
      {"TRI", {{-12, 6, y_col}, {12, 6, x_col}, {0, -14, z_col}}},
      {"AB", {{0, -14, y_col}, {14, 0, x_col}, {0, 0, z_col}}},
      {"LA", {{14, 0, y_col}, {0, 0, x_col}, {0, -14, z_col}}},
      {"LB", {{0, 0, y_col}, {14, 0, x_col}, {0, -14, z_col}}},
  };
  for (const auto& pic : pictures) {
    for (const bool pressed : {false, true}) {
      // The up and pressed pictures differ by a last letter, for example TRIU and TRID. Each is
      // checked on its own, so a program may supply just one of the pair.
      const std::string name = std::string(pic.name) + (pressed ? "D" : "U");
      if (gfx::LoadResource(name)) continue;
      gfx::Image image = gfx::Image::Create(39, 38);
      {
        // The inner block ends the canvas's life before the image is registered.
        gfx::Canvas dc(image);
        dc.FillSolidRect(gfx::Rect{0, 0, 39, 38}, pressed ? gfx::RGB(60, 60, 60) : gfx::RGB(0, 0, 0));
        // The origin sits below the middle so that the 14 pixel upward arrow ends at y = 10. The
        // pressed picture shifts everything by one pixel right and down.
        const int cx = 19 + (pressed ? 1 : 0), cy = 24 + (pressed ? 1 : 0);
        for (const auto& a : pic.arrows) {
          if (a.dx == 0 && a.dy == 0) continue;
          dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, a.colour});
          dc.MoveTo(cx, cy);
          dc.LineTo(cx + a.dx, cy + a.dy);
        }
      }
      gfx::RegisterResource(name, image);
    }
  }
}

// Position 200 gives 1; position 0 gives 0.5 to the power 0.3, about 0.81. The position has to
// stay at or above -200, because a negative base with this exponent makes std::pow return NaN.
double PerspectiveScale(int position) {
  const double p = position + 200;
  return std::pow(p / 400.0, 0.3);
}

// The exponent grows with the position as well as the base. Position 200 gives exactly 6000, and
// position 0 gives 6000 * 0.5^(200/120), about 1890.
double PerspectiveDistanceNear(int position) {
  const double p = position + 200;
  return 6000.0 * std::pow(p / 400.0, p / 120.0);
}

// Position 200 gives the base distance itself. The fifth power falls off fast: position 0 gives
// 1/32 of the base, so 156.25 for a base of 5000.
double PerspectiveDistanceFar(int position, double base) {
  const double p = position + 200;
  return base * std::pow(p / 400.0, 5.0);
}

// Works out where a scroll request leads without touching the bar. The thumb value counts only for
// the two thumb codes, and an unknown code keeps the position. Every result is clamped, so at
// position 3 a page left ends at 0 and not at -2. The maximum must not be negative, as std::clamp
// needs ordered limits.
int StepScrollPosition(int position, int code, int thumb, int maximum) {
  switch (code) {
    case ui::SB_LINELEFT:
      position -= 1;
      break;
    case ui::SB_LINERIGHT:
      position += 1;
      break;
    case ui::SB_PAGELEFT:
      position -= 5;
      break;
    case ui::SB_PAGERIGHT:
      position += 5;
      break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      position = thumb;
      break;
    case ui::SB_LEFT:
      position = 0;
      break;
    case ui::SB_RIGHT:
      position = maximum;
      break;
    default:
      break;
  }
  return std::clamp(position, 0, maximum);
}

// The owner is kept as a bare pointer and used for every message, so it has to outlive the pop-up.
// It may be null, in which case CreatePopup makes the window without an owner.
C3DSettingDialog::C3DSettingDialog(ui::Dialog* owner) : Dialog(kTemplate), owner_(owner) {}

bool C3DSettingDialog::CreatePopup() { return owner_ ? Create(*owner_) : Create(); }

// Ties each edit to its string. UpdateData(false) copies all four strings to the edits at once, so
// each string has to be current before that call.
void C3DSettingDialog::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, kView3DEditHorizontal, horizontal_text_);
  ui::DDX_Text(dx, kView3DEditVertical, vertical_text_);
  ui::DDX_Text(dx, kView3DEditMagnification, magnification_text_);
  ui::DDX_Text(dx, kView3DEditPerspective, perspective_text_);
}

bool C3DSettingDialog::OnInitDialog() {
  Dialog::OnInitDialog();  // moves the still empty strings to the edits
  EnsureViewButtonPictures();
  for (int id : {kView3DButtonTri, kView3DButtonAb, kView3DButtonLa, kView3DButtonLb})
    GetDlgItem<ui::Button>(id).AutoLoad();
  // Kind 0 has no presets, so the view buttons do nothing until the owner writes its own kind.
  // That has to happen after the window is created, because this line resets it.
  owner_kind_ = 0;
  // These strings reach the edits only with the next UpdateData(false), so the edits stay blank
  // until a bar, a button or a drag updates them.
  horizontal_text_ = "360";
  vertical_text_ = "360";
  magnification_text_ = "100";
  perspective_text_ = "200";
  struct Start {
    int id, max, pos;
  };
  for (const Start& s :
       {Start{kView3DBarHorizontal, kAngleBarMax, 360}, Start{kView3DBarVertical, kAngleBarMax, 360},
        Start{kView3DBarMagnification, kZoomBarMax, 100}, Start{kView3DBarPerspective, kZoomBarMax, 200}}) {
    ui::ScrollInfo info;
    info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
    info.nMin = 0;
    info.nMax = s.max;
    // Matches the step of 5 that StepScrollPosition takes for a page click.
    info.nPage = 5;
    info.nPos = s.pos;
    GetDlgItem<ui::ScrollBar>(s.id).SetScrollInfo(info, true);
  }
  return true;
}

ViewBarPositions C3DSettingDialog::Positions() const {
  return {GetDlgItem<ui::ScrollBar>(kView3DBarHorizontal).GetScrollPos(),
          GetDlgItem<ui::ScrollBar>(kView3DBarVertical).GetScrollPos(),
          GetDlgItem<ui::ScrollBar>(kView3DBarMagnification).GetScrollPos(),
          GetDlgItem<ui::ScrollBar>(kView3DBarPerspective).GetScrollPos()};
}

// Reads the bar's whole state first and changes only the position, so range and page size survive
// the write. The view, the edits and the owner are not told; callers do that themselves.
void C3DSettingDialog::SetBarPosition(int bar_id, int position) {
  auto bar = GetDlgItem<ui::ScrollBar>(bar_id);
  ui::ScrollInfo info;
  bar.GetScrollInfo(&info, ui::SIF_ALL);
  info.fMask = ui::SIF_ALL;
  info.nPos = position;
  bar.SetScrollInfo(info, true);
}

// Replaces all four texts and pushes them to the edits. The bars are left alone, since a preset
// may show numbers that differ from the bar positions.
void C3DSettingDialog::ShowPositions(const ViewBarPositions& positions) {
  horizontal_text_ = platform::text::Format("%d", positions.h);
  vertical_text_ = platform::text::Format("%d", positions.v);
  magnification_text_ = platform::text::Format("%d", positions.m);
  perspective_text_ = platform::text::Format("%d", positions.p);
  UpdateData(false);
}

// Changes only the stored string; the edit follows with the caller's next UpdateData(false). An id
// that is none of the four edits is ignored.
void C3DSettingDialog::SetPositionText(int edit_id, int position) {
  std::string* text = edit_id == kView3DEditHorizontal      ? &horizontal_text_
                      : edit_id == kView3DEditVertical      ? &vertical_text_
                      : edit_id == kView3DEditMagnification ? &magnification_text_
                      : edit_id == kView3DEditPerspective   ? &perspective_text_
                                                            : nullptr;
  if (text) *text = platform::text::Format("%d", position);
}

// The owner has to answer each message with a nonzero result, because zero counts as not handled
// and brings up the error box.
void C3DSettingDialog::SendChecked(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  const ui::Window owner = owner_ ? ui::Window(*owner_) : ui::Window();
  if (owner.SendMessage(message, wparam, lparam) == 0) MessageBox("Dialog Message Error", {}, platform::prompt::MB_OK);
}

void C3DSettingDialog::SendViewSettings(const ViewBarPositions& positions) {
  // The order of the four values is the contract with the owner: horizontal, vertical,
  // magnification, perspective. The data is a local object passed by address, so the owner may
  // read it only while it handles the message and must copy what it keeps.
  const auto data = ui::CopyData::OfInts(0, {positions.h, positions.v, positions.m, positions.p});
  SendChecked(ui::WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&data));
  // Sent after the positions, so the owner already has them when it redraws.
  SendChecked(kViewRedrawMessage, 0, 1);
}

// Serves the three horizontal bars. It moves the bar, writes the view, then refreshes the edits
// and informs the owner, in that order, so the owner's redraw finds the new view.
void C3DSettingDialog::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id != kView3DBarHorizontal && id != kView3DBarMagnification && id != kView3DBarPerspective) return;
  // The end of a scroll brings no new position; the steps before it have already been applied.
  if (code == ui::SB_ENDSCROLL) return;
  auto& view = core::View3DState;
  const int max = id == kView3DBarHorizontal ? kAngleBarMax : kZoomBarMax;
  const int position = StepScrollPosition(bar.GetScrollPos(), code, pos, max);
  bar.SetScrollPos(position);
  if (id == kView3DBarHorizontal) {
    // Position 405 is a turn of 0, and 495 is 90 degrees.
    view.turnAngle = position - 405;
  } else if (id == kView3DBarMagnification) {
    view.scaleX = view.scaleY = view.scaleZ = position / 100.0;
  } else {
    // Perspective and magnification both write the three scales, so whichever bar moved last
    // decides them. A perspective move to 200 sets the scales to 1 even if the magnification bar
    // stands at 50.
    const double scale = PerspectiveScale(position);
    view.scaleX = view.scaleY = view.scaleZ = scale;
    // The colour-difference mode picks the distance curve and its base, whatever the owner kind
    // is. In a mode not listed the scales change but the distance stays.
    switch (core::ColourDiffDisplayMode) {
      case 0:
      case 1:
      case 22:
        view.viewerDistance = PerspectiveDistanceNear(position);
        break;
      case 2:
      case 17:
      case 20:
        view.viewerDistance = PerspectiveDistanceFar(position, 5000);
        break;
      case 3:
      case 8:
      case 16:
        view.viewerDistance = PerspectiveDistanceFar(position, 15000);
        break;
      default:
        break;
    }
    // The appearance measurement window's view of its current pane follows as well.
    const int pane = core::AppearanceGraphPane;
    if (pane >= 0 && pane < core::kAppearancePanes) {
      const int kind = core::AppearancePaneGraphKinds[pane];
      const int row = core::AppearanceViewRow(kind);
      // Stays NaN when the pane's graph kind has no view row, and the pane's view set is then left
      // untouched.
      double distance = std::numeric_limits<double>::quiet_NaN();
      if (kind == 16)
        distance = PerspectiveDistanceFar(position, 15000);
      else if (row >= 0)
        distance = PerspectiveDistanceNear(position);
      if (IsNumber(distance)) {
        auto& set = core::AppearanceViewSets[row][pane];
        set.scaleX = set.scaleY = set.scaleZ = scale;
        set.viewerDistance = distance;
      }
    }
  }
  // The moved bar's entry is overwritten with the computed position, so the edits and the owner
  // get the very number the view was set from, whatever the bar reports.
  ViewBarPositions now = Positions();
  (id == kView3DBarHorizontal ? now.h : id == kView3DBarMagnification ? now.m : now.p) = position;
  ShowPositions(now);
  SendViewSettings(now);
  Dialog::OnHScroll(code, pos, bar);
}

void C3DSettingDialog::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kView3DBarVertical) return;
  const int position = StepScrollPosition(bar.GetScrollPos(), code, pos, kAngleBarMax);
  bar.SetScrollPos(position);
  // Position 360 is level, and 450 is a tilt of 90 degrees, looking straight down the vertical
  // axis.
  core::View3DState.tiltAngle = position - 360;
  // This redraw goes out before the new positions; SendViewSettings below sends the positions and
  // a second redraw.
  SendChecked(kViewRedrawMessage, 0, 1);
  ViewBarPositions now = Positions();
  now.v = position;
  ShowPositions(now);
  SendViewSettings(now);
  Dialog::OnVScroll(code, pos, bar);
}

// Carries out a preset in a fixed order: view, redraw flag, bars, edits, owner. The state is
// complete before the owner hears of it. Without an action nothing changes and no message is sent.
void C3DSettingDialog::ApplyViewButton(ViewButton button) {
  const auto action = PopupViewPresetFor(owner_kind_, button, Positions().p);
  if (!action) return;
  using W = ViewPresetAction::Write;
  if (action->write == W::kView) {
    core::View3DStateRecord* target = &core::View3DState;
    if (owner_kind_ == kOwnerAppearanceMeasure) {
      const int pane = core::AppearanceGraphPane;
      // Row and pane both index AppearanceViewSets, so both are checked. If either is out of range
      // the view write is dropped, and the rest of the action still runs.
      const bool ok = action->appearance_row >= 0 && pane >= 0 && pane < core::kAppearancePanes;
      target = ok ? &core::AppearanceViewSets[action->appearance_row][pane] : nullptr;
    }
    if (target) {
      core::View3DStateRecord view = action->view;
      // The target's scales are copied into the new view before it replaces the whole record, or
      // they would be lost.
      if (action->keep_scales) {
        view.scaleX = target->scaleX;
        view.scaleY = target->scaleY;
        view.scaleZ = target->scaleZ;
      }
      *target = view;
    }
  } else if (action->write == W::kScalesToOne) {
    // Only the scales are reset; angles, offsets and distance keep their values.
    core::View3DState.scaleX = core::View3DState.scaleY = core::View3DState.scaleZ = 1.0;
  }
  if (action->set_redraw_flag) core::AppearancePaneRedraw = 1;
  if (action->move_bars) {
    SetBarPosition(kView3DBarHorizontal, action->bars.h);
    SetBarPosition(kView3DBarVertical, action->bars.v);
    SetBarPosition(kView3DBarMagnification, action->bars.m);
    // The action always carries 200 for perspective, but the bar moves there only for the kinds
    // that ask for it.
    if (action->move_perspective) SetBarPosition(kView3DBarPerspective, action->bars.p);
  }
  ShowPositions(action->shown);
  SendViewSettings(action->shown);
}

void C3DSettingDialog::DrawViewAxes() {
  ui::Window picture = GetDlgItem(kView3DAxesPicture);
  if (!picture) return;
  auto dc = picture.GetDC();
  if (!dc) return;
  // The qualified name is needed, because the member function of the same name hides the free one.
  gui::graphs::DrawViewAxes(*dc, picture.GetClientRect(), owner_kind_);
}

void C3DSettingDialog::OnPaint() {
  // The paint context has to exist even though nothing is drawn through it: it marks the window as
  // painted, and without it the system would keep sending paint messages. The axes go straight
  // onto the picture control's own context.
  ui::PaintDC dc(*this);
  DrawViewAxes();
}

const ui::MessageMap* C3DSettingDialog::GetMessageMap() const {
  using M = ui::MessageMapOf<C3DSettingDialog>;
  // Built once on the first call and kept for the program's life, so the returned pointer stays
  // valid. Messages not listed here pass on to the base dialog's map.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Clicked(kView3DButtonTri, &C3DSettingDialog::OnTri),
                                      M::HScroll(&C3DSettingDialog::OnHScroll),
                                      M::Clicked(kView3DButtonAb, &C3DSettingDialog::OnAb),
                                      M::VScroll(&C3DSettingDialog::OnVScroll),
                                      M::Clicked(kView3DButtonLa, &C3DSettingDialog::OnLa),
                                      M::Clicked(kView3DButtonLb, &C3DSettingDialog::OnLb),
                                      M::Paint(&C3DSettingDialog::OnPaint),
                                  });
  return &map;
}

// --- the owners' drags and wheel

View3DMouseControl::View3DMouseControl(ui::Dialog& owner, C3DSettingDialog& popup, Rules rules)
    : owner_(owner), popup_(popup), rules_(rules) {
  // Move divides by both values, so they are raised to at least 1; this rules out a division by
  // zero and a reversed drag direction.
  rules_.turn_divisor = std::max(rules_.turn_divisor, 1);
  rules_.zoom_divisor = std::max(rules_.zoom_divisor, 1);
}

// An owner with bars of its own hands them over here. For each one left empty the pop-up's bar is
// read and moved instead.
void View3DMouseControl::SetOwnerBars(ui::ScrollBar horizontal, ui::ScrollBar vertical, ui::ScrollBar magnification) {
  own_h_ = horizontal;
  own_v_ = vertical;
  own_m_ = magnification;
}

// Any id other than the horizontal or vertical bar is taken as magnification, so this must not be
// used for the perspective bar.
int View3DMouseControl::BarPosition(int id) const {
  const ui::ScrollBar own = id == kView3DBarHorizontal ? own_h_ : id == kView3DBarVertical ? own_v_ : own_m_;
  if (own) return own.GetScrollPos();
  return popup_.GetDlgItem<ui::ScrollBar>(id).GetScrollPos();
}

// Moves both bars, so that the owner's and the pop-up's stay in step.
void View3DMouseControl::MoveBar(int id, int position) {
  ui::ScrollBar own = id == kView3DBarHorizontal ? own_h_ : id == kView3DBarVertical ? own_v_ : own_m_;
  if (own) own.SetScrollPos(position, true);
  popup_.SetBarPosition(id, position);
}

void View3DMouseControl::LeftDown(ui::Point pt) {
  left_ = true;
  // Narrowed to signed 16 bits, so a coordinate above 32767 turns negative, as it does for
  // positions left of or above the window.
  left_start_ = {static_cast<std::int16_t>(pt.x), static_cast<std::int16_t>(pt.y)};
  left_step_x_ = left_step_y_ = 0;
  // Captured like the right drag: a button released outside the window still ends the drag.
  ui::SetCapture(owner_);
}

void View3DMouseControl::RightDown(ui::Point pt) {
  right_ = true;
  right_start_ = {static_cast<std::int16_t>(pt.x), static_cast<std::int16_t>(pt.y)};
  right_step_ = 0;
  ui::SetCapture(owner_);
}

// The magnification stays inside its bar's range, so one fast move past the bar's end cannot
// push the graph past the eye. Points, steps and positions are 16-bit words, as the mouse messages carry them.
bool View3DMouseControl::Move(ui::Point pt) {
  if (!left_ && !right_) return false;
  auto& view = core::View3DState;
  const auto word = [](int v) { return static_cast<int>(static_cast<std::int16_t>(v)); };
  if (left_) {
    // The step is measured from the press point, and only its difference from the step already
    // applied moves the bar, so rounding does not add up. With divisor 2 and a press at x = 100, x
    // = 110 gives step 5 and moves 405 to 410; x = 113 gives step 6 and moves it by one more to
    // 411.
    const int sx = word(word(word(pt.x) - left_start_.x) / rules_.turn_divisor);
    // Without turn_within_bars the angle follows the drag beyond the bar's ends.
    const auto turn_limit = [&](int position) {
      return rules_.turn_within_bars ? std::clamp(position, 0, kAngleBarMax) : position;
    };
    const int hpos = turn_limit(word(BarPosition(kView3DBarHorizontal) + sx - left_step_x_));
    left_step_x_ = sx;
    MoveBar(kView3DBarHorizontal, hpos);
    popup_.SetPositionText(kView3DEditHorizontal, hpos);
    view.turnAngle = hpos - 405;
    const int sy = word(word(word(pt.y) - left_start_.y) / rules_.turn_divisor);
    const int vpos = turn_limit(word(BarPosition(kView3DBarVertical) + sy - left_step_y_));
    left_step_y_ = sy;
    MoveBar(kView3DBarVertical, vpos);
    popup_.SetPositionText(kView3DEditVertical, vpos);
    view.tiltAngle = vpos - 360;
  }
  if (right_) {
    // Dragging down enlarges and dragging up shrinks, by the same difference method as the turn.
    const int s = word(word(word(pt.y) - right_start_.y) / rules_.zoom_divisor);
    const int mpos = std::clamp(word(BarPosition(kView3DBarMagnification) + s - right_step_), 0, kZoomBarMax);
    right_step_ = s;
    MoveBar(kView3DBarMagnification, mpos);
    popup_.SetPositionText(kView3DEditMagnification, mpos);
    view.scaleX = view.scaleY = view.scaleZ = mpos / 100.0;
  }
  // Only the moved bars' texts change: the others may show what a double click wrote there.
  popup_.UpdateData(false);
  // True means a drag is in progress and the view was updated. No message goes to the owner, so
  // the redraw is up to the caller.
  return true;
}

// Ends both drags, whichever button came up, and returns false when none was running.
bool View3DMouseControl::ButtonUp() {
  if (!left_ && !right_) return false;
  left_ = right_ = false;
  left_step_x_ = left_step_y_ = right_step_ = 0;
  left_start_ = right_start_ = {};
  // The capture is given back only if a window under the owner's top-level window holds it, so
  // that of an unrelated window is not taken away.
  if (ui::GetCapture().GetTopLevel() == ui::Window(owner_).GetTopLevel()) ui::ReleaseCapture();
  return true;
}

bool View3DMouseControl::Release(bool left) {
  // Releasing a button whose drag never started leaves the other button's drag running.
  if (left ? !left_ : !right_) return false;
  auto release = [&] {
    if (ui::GetCapture().GetTopLevel() == ui::Window(owner_).GetTopLevel()) ui::ReleaseCapture();
  };
  auto end_left = [&] {
    left_step_x_ = left_step_y_ = 0;
    left_start_ = {};
    left_ = false;
    release();
    // Only the end of a left drag activates the owner window.
    ui::SetActiveWindow(owner_);
  };
  auto end_right = [&] {
    right_step_ = 0;
    right_ = false;
    release();
  };
  // Ends the released button's drag first and then the other one if it is still running, so no
  // drag outlives this call.
  if (left) {
    end_left();
    if (right_) end_right();
  } else {
    end_right();
    if (left_) end_left();
  }
  return true;
}

bool View3DMouseControl::Wheel(short delta, const std::function<double(int position)>& distance) {
  // Only the sign of the delta counts, so a notch of any size moves by one wheel_step.
  int p = popup_.GetDlgItem<ui::ScrollBar>(kView3DBarPerspective).GetScrollPos();
  if (delta > 0) p += rules_.wheel_step;
  if (delta < 0) p -= rules_.wheel_step;
  // By default a notch past either end changes nothing: the view matches what the bar shows.
  const int shown = std::clamp(p, 0, kZoomBarMax);
  // Otherwise scales, distance and text use the overshoot while the bar stops at its end. With a
  // step of 5 at position 0, a notch down gives p = -5 and a bar at 0. The next notch starts from
  // the bar again, so the overshoot never exceeds one step.
  if (rules_.wheel_within_bar) p = shown;
  popup_.SetBarPosition(kView3DBarPerspective, shown);
  auto& view = core::View3DState;
  view.scaleX = view.scaleY = view.scaleZ = PerspectiveScale(p);
  // Without a distance function, or when it returns NaN, only the scales change.
  if (distance) {
    const double d = distance(p);
    if (IsNumber(d)) view.viewerDistance = d;
  }
  popup_.SetPositionText(kView3DEditPerspective, p);
  popup_.UpdateData(false);
  return true;
}

}  // namespace gui::graphs
