/*
 * Runs two modal windows that show database colours as turnable 3D scatter graphs, one for colour
 * coordinates and one for colour differences. A single class does the work, and a policy supplies
 * the loader, painter, hit test and starting values of each window. A Run function sets the source
 * globals, the opening dialog loads the points, and from then on each handler changes the shared
 * Scatter globals of core and calls DrawGraph. Mouse drags, the wheel and most bar moves go
 * through view_, which redraws through a callback. Both windows use the same globals, so opening
 * resets them.
 */
#include "gui/database/coordinate_scatter_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/scatter_state.h"
#include "core/data/state/scatter_view_state.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/local_text.h"
#include "gui/common/edition_colours.h"
#include "gui/database/coordinate_scatter_types.h"
#include "gui/database/open.h"
#include "gui/database/scatter_points.h"
#include "gui/graphs/view3d_presets.h"
#include "platform/fs/fs.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace text = platform::text;
using ui::ControlKind;
using namespace scatter_id;

namespace {

// The index is the graph type. Entries 0 to 8 follow the rows of the coordinate graph table, and 9
// is L*-a*-b*, which has a painter of its own.
constexpr const char* kGraphTypes[10] = {"L*-h-C*", "L*-h-Flop", "L*-h-Sparkle", "L*-h-Graininess", "L*-C*-Flop",
                                         "W-Tw-L*", "L*-h-CT",   "Si-G-Sa",      "Flop-L*-G",       "L*-a*-b*"};
constexpr int kLabGraph = 9;
// The index is the zoom index. Index 3, scale 1.00, is where the y and z lists start, and the x
// list too when the wide steps are not in use.
constexpr const char* kScaleSteps[10] = {"0.50", "0.67", "0.80", "1.00", "1.25",
                                         "1.50", "2.00", "3.00", "4.00", "5.00"};
// The x scales of the coordinate graphs other than L*-a*-b*, whose zoom index 0 shows the
// whole axis.
constexpr const char* kWideScaleSteps[10] = {"1.00", "1.25", "1.50", "2.00", "2.50",
                                             "3.00", "4.00", "5.00", "6.00", "8.00"};

// The index is the difference graph's type. Types 2 to 4 are the flat graphs that SetGraphType
// shows from above.
constexpr const char* kDifferenceTypes[6] = {"L*-a*-b*", "Flop-Sg-G", "L*-Flop", "Sg-G", "a*-b*", "G-Si-Sa"};

constexpr ControlKind kOwner = ControlKind::kOwnerDrawButton;

// The difference view paints these buttons itself, in its edition's button colours.
bool IsOwnerDrawn(int id) {
  // Used for building the template as well as in OnDrawItem, so a button is made owner-drawn
  // exactly where this view also paints it.
  return id == ui::IDCANCEL || id == kGraphButtons[0] || id == kGraphButtons[1] || id == kGraphButtons[2] ||
         id == kOutline || id == kGraphButtons[5] || id == kScale;
}

// The buttons of graph types 0..n-1, each with its lamp, under the graph; the difference view's
// types 3 and 4 ("Sg-G", "a*-b*") have hidden buttons and lamps.
std::vector<ui::ControlTemplate> Controls(bool difference) {
  std::vector<ui::ControlTemplate> c;
  const int buttons = difference ? 6 : kGraphButtonCount;
  for (int t = 0; t < buttons; ++t) {
    const int x = 2 + 60 * t;
    // Hidden entries keep their place in the row, so the index of a button stays equal to its
    // graph type.
    const std::uint32_t hidden = difference && (t == 3 || t == 4) ? ui::kHidden : 0;
    c.push_back({kGraphLamps[t], ControlKind::kFrame, "", x, 316, 6, 10, 0, 0, hidden});
    c.push_back({kGraphButtons[t], difference && IsOwnerDrawn(kGraphButtons[t]) ? kOwner : ControlKind::kButton,
                 difference ? kDifferenceTypes[t] : kGraphTypes[t], x + 8, 314, 50, 14, ui::WS_TABSTOP, 0, hidden});
  }
  c.push_back({kPicture, ControlKind::kFrame, "", 0, 0, 420, 300});
  c.push_back({kBarOffsetZ, ControlKind::kScrollBar, "", 422, 0, 8, 300, ui::SBS_VERT});
  c.push_back({kBarOffsetX, ControlKind::kScrollBar, "", 0, 302, 205, 8, ui::SBS_HORZ});
  c.push_back({kBarOffsetY, ControlKind::kScrollBar, "", 215, 302, 205, 8, ui::SBS_HORZ});
  const int x = 436;
  c.push_back({-1, ControlKind::kGroupBox, "Axis", x, 2, 118, 128});
  c.push_back({kGeometryList, ControlKind::kComboBox, "", x + 4, 12, 110, 120, ui::WS_TABSTOP | ui::CBS_DROPDOWNLIST});
  // The view buttons take the size of their pictures; the bars start below them.
  c.push_back({kTri, ControlKind::kOwnerDrawButton, "TRI", x + 4, 28, 26, 14, ui::WS_TABSTOP});
  c.push_back({kAb, ControlKind::kOwnerDrawButton, "AB", x + 32, 28, 26, 14, ui::WS_TABSTOP});
  c.push_back({kLa, ControlKind::kOwnerDrawButton, "LA", x + 60, 28, 26, 14, ui::WS_TABSTOP});
  c.push_back({kLb, ControlKind::kOwnerDrawButton, "LB", x + 88, 28, 26, 14, ui::WS_TABSTOP});
  c.push_back({kBarTurn, ControlKind::kScrollBar, "", x + 4, 56, 96, 8, ui::SBS_HORZ});
  c.push_back({kBarTilt, ControlKind::kScrollBar, "", x + 104, 56, 8, 70, ui::SBS_VERT});
  c.push_back({kBarMagnification, ControlKind::kScrollBar, "", x + 4, 70, 96, 8, ui::SBS_HORZ});
  c.push_back({-1, ControlKind::kStatic, "Point", x + 4, 82, 30, 10});
  c.push_back({kBarPointSize, ControlKind::kScrollBar, "", x + 4, 94, 96, 8, ui::SBS_HORZ});
  // The difference view's types are chosen by its buttons alone.
  if (!difference)
    c.push_back({kGraphTypeList, ControlKind::kComboBox, "", x, 136, 118, 160, ui::WS_TABSTOP | ui::CBS_DROPDOWNLIST});
  c.push_back({kScaleX, ControlKind::kComboBox, "", x, 154, 38, 120, ui::WS_TABSTOP | ui::CBS_DROPDOWNLIST});
  c.push_back({kScaleY, ControlKind::kComboBox, "", x + 40, 154, 38, 120, ui::WS_TABSTOP | ui::CBS_DROPDOWNLIST});
  c.push_back({kScaleZ, ControlKind::kComboBox, "", x + 80, 154, 38, 120, ui::WS_TABSTOP | ui::CBS_DROPDOWNLIST});
  struct Toggle {
    int id, lamp;
    const char* text;
  };
  const Toggle toggles[4] = {{kOutline, kOutlineLamp, "Out Line"},
                             {kScale, kScaleLamp, difference ? "Number" : "Scale"},
                             {kInRange, kInRangeLamp, "In Range"},
                             {kTarget, kTargetLamp, "Target"}};
  for (int i = 0; i < 4; ++i) {
    const int y = 174 + 16 * i;
    c.push_back({toggles[i].lamp, ControlKind::kFrame, "", x, y + 2, 8, 10});
    c.push_back({toggles[i].id, difference && IsOwnerDrawn(toggles[i].id) ? kOwner : ControlKind::kButton,
                 toggles[i].text, x + 10, y, 50, 14, ui::WS_TABSTOP});
  }
  const char* backgrounds[3] = {"Black", "Gray", "White"};
  for (int i = 0; i < 3; ++i) {
    const int y = 174 + 16 * i;
    c.push_back({kBackgroundLamps[i], ControlKind::kFrame, "", x + 64, y + 2, 8, 10});
    // The three ids have to follow one another from kBlack, because OnBackground gets the
    // background number by subtracting kBlack from the id.
    c.push_back({kBlack + i, ControlKind::kButton, backgrounds[i], x + 74, y, 44, 14, ui::WS_TABSTOP});
  }
  c.push_back({kMemory, ControlKind::kButton, "Mem.", x, 240, 38, 14, ui::WS_TABSTOP});
  c.push_back({kRecall, ControlKind::kButton, "RPD", x + 40, 240, 38, 14, ui::WS_TABSTOP});
  c.push_back({kScreenShot, ControlKind::kButton, "SCR. Shot", x + 80, 240, 38, 14, ui::WS_TABSTOP});
  c.push_back(
      {ui::IDCANCEL, difference ? kOwner : ControlKind::kButton, "Return", x + 60, 292, 58, 16, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template(int dialog_id) {
  // The lists and templates are built once and kept, because the template is returned by reference
  // and has to outlive this call.
  static const std::vector<ui::ControlTemplate> controls = Controls(true);
  static const std::vector<ui::ControlTemplate> with_buttons = Controls(false);
  static const ui::DialogTemplate difference{kDifferenceScatterDialogId,
                                             "Data Base Display",
                                             558,
                                             330,
                                             "MS UI Gothic",
                                             9,
                                             ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                             controls};
  if (dialog_id == kDifferenceScatterDialogId) return difference;
  static const ui::DialogTemplate t{kCoordinateScatterDialogId,
                                    "Data Base Display",
                                    558,
                                    330,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    with_buttons};
  return t;
}

// Entries read like "X:1.00". The array type fixes ten steps, so that a list position can serve
// directly as the zoom index. The list is emptied first because the x list is refilled with each
// change of graph type.
void FillScale(ui::ComboBox box, char axis, int selected, const char* const (&steps)[10] = kScaleSteps) {
  box.ResetContent();
  for (const char* step : steps) box.AddString(text::Format("%c:%s", axis, step));
  box.SetCurSel(selected);
}

}  // namespace

// The base class is built before the members, so the template comes from the parameter and not
// from policy_. The two callbacks let view_ ask whether a point lies in the plot and redraw it
// without knowing this class.
ScatterView::ScatterView(const ScatterViewPolicy& policy)
    : Dialog(Template(policy.dialog_id)),
      policy_(policy),
      view_(
          *this, policy.window, [this](ui::Point pt) { return InsidePlot(pt); }, [this] { DrawGraph(); }) {}

// The point lists are globals and outlive the window. Clearing alone would keep their capacity, so
// shrink_to_fit is called to give the memory back as well.
ScatterView::~ScatterView() {
  popups_.Clear();
  core::ScatterPoints.clear();
  core::ScatterPoints.shrink_to_fit();
  core::ScatterDifferences.clear();
  core::ScatterDifferences.shrink_to_fit();
}

// The order counts: the points are loaded before any list is filled, the globals are set before
// the bars and lists that show them, and the preset comes last because it draws the first picture.
bool ScatterView::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create(graphs::kOwnerDatabaseScatter);
  // A double click brings the pop-up over the view's top-left corner.
  view_.SetPopupCorner([this] {
    const ui::Rect r = GetWindowRect();
    return ui::Point{r.left, r.top};
  });
  core::ScatterPointSize = policy_.point_size;
  SetViewBar(GetDlgItem<ui::ScrollBar>(kBarPointSize), 200, 5, policy_.point_size);
  // The image viewers draw nothing until they load an image again.
  if (policy_.window == View3DWindow::kDifference) core::SampleImageWidth = core::SampleImageHeight = 0;
  // A mode without a source of its own loads no item, but the coordinate view's target still.
  const ScatterLoadResult load = policy_.load();
  // A refusal closes the dialog and leaves at once, so the lists, bars and view below are not set
  // up for a window without data.
  if (load.refusal) {
    MessageBox(*load.refusal);
    CloseAll(ui::IDCANCEL);
    return true;
  }
  if (policy_.window == View3DWindow::kDifference && core::ScatterEntryCount == 0) {
    MessageBox("Display Data Number is Zero....");
    CloseAll(ui::IDCANCEL);
    return true;
  }
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  auto geometry_list = GetDlgItem<ui::ComboBox>(kGeometryList);
  // The first geometry is the fallback, and one at exactly 25 degrees is preferred. If several are
  // at 25, the last one wins.
  core::ScatterAngleIndex = 0;
  for (int g = 0; g < geometries; ++g) {
    const float a = core::MeasureConditions.AspecularAngles[g];
    geometry_list.AddString(text::Format("%5.1f", a));
    if (a == 25.0f) core::ScatterAngleIndex = g;
  }
  // The entry "ALL" lands at the index equal to the number of geometries: with 6 angles at 0 to 5
  // it is 6. OnGeometryChange and HitCoordinatePoint recognise it by that.
  geometry_list.AddString("ALL");
  geometry_list.SetCurSel(core::ScatterAngleIndex);
  // Remembers the last accepted choice, to which the list goes back when "ALL" is refused.
  angle_choice_ = core::ScatterAngleIndex;
  core::ScatterGraphType = 0;
  if (policy_.window == View3DWindow::kCoordinate) {
    auto types = GetDlgItem<ui::ComboBox>(kGraphTypeList);
    for (const char* t : policy_.graph_types) types.AddString(t);
    types.SetCurSel(core::ScatterGraphType);
  }
  core::ScatterZoomX = core::ScatterZoomY = core::ScatterZoomZ = 3;
  core::ScatterOffsetX = policy_.offset_start_x;
  core::ScatterOffsetY = core::ScatterOffsetZ = policy_.offset_start_yz;
  // This needs the graph type and the starting offsets, both set above. In the coordinate view,
  // type 0 takes the wide steps, so the x zoom goes from 3 to 0 here.
  FillScaleXList();
  FillScale(GetDlgItem<ui::ComboBox>(kScaleY), 'Y', 3);
  FillScale(GetDlgItem<ui::ComboBox>(kScaleZ), 'Z', 3);
  if (policy_.window == View3DWindow::kCoordinate) {
    SetOffsetBars();
  } else {
    for (int axis = 0; axis < 3; ++axis) SetDifferenceOffsetBar(axis);
  }
  if (policy_.window == View3DWindow::kDifference && core::CurrentEdition().difference_view_captions) {
    // The captions are in English, Japanese and Chinese; another language keeps the template's.
    static constexpr struct {
      int id;
      core::LocalText text;
    } kCaptions[] = {{kOutline, {.english = "Outline", .japanese = "ｱｳﾄﾗｲﾝ", .chinese = "辺縁物作"}},
                     {kScale, {.english = "Number", .japanese = "ナンバー", .chinese = "数字"}},
                     {ui::IDCANCEL, {.english = "Return", .japanese = "戻る", .chinese = "返回"}}};
    for (const auto& c : kCaptions)
      if (const std::string_view text = c.text.Spoken(); text.data() != nullptr) SetDlgItemText(c.id, text);
  }
  core::ScatterSelectedEntry = -1;
  // The difference view opens with its numbers, target mark and range filter off.
  core::ScatterScaleLabels = core::ScatterShowTarget = policy_.window == View3DWindow::kDifference ? 0 : 1;
  core::ScatterInRangeOnly = core::ScatterBackground = 0;
  // Draws the first picture, so the globals the painter reads have to be set by this point.
  Preset(graphs::ViewButton::kTri);
  return true;
}

// The template puts the picture at the dialog's top-left corner, so a point in dialog coordinates
// can be compared with the picture's client area directly. The hit test relies on the same
// placement. Points on the right and bottom edges count as inside.
bool ScatterView::InsidePlot(ui::Point pt) {
  const gfx::Rect r = GetDlgItem(kPicture).GetClientRect();
  return pt.x >= 0 && pt.x <= r.right && pt.y >= 0 && pt.y <= r.bottom;
}

void ScatterView::DrawGraph() {
  ui::Window picture = GetDlgItem(kPicture);
  // view_ can ask for a drawing through its callback, so a missing picture window is passed over
  // quietly.
  if (!picture) return;
  const gfx::Rect r = picture.GetClientRect();
  // An image needs at least one pixel each way, even when the picture has no area.
  const int w = std::max(r.right - r.left, 1), h = std::max(r.bottom - r.top, 1);
  // The frame is kept between drawings and made anew only for a new size. DrawCoordinateScatter
  // returns without painting when there are no points, and the old picture then stays visible.
  if (frame_.IsNull() || frame_.Width() != w || frame_.Height() != h) frame_ = gfx::Image::Create(w, h);
  {
    // The inner block ends the canvas before its image is copied to the screen.
    gfx::Canvas memory(frame_);
    policy_.draw(memory, gfx::Size{w, h});
  }
  ui::ClientDC dc(picture);
  dc.BitBlt(0, 0, w, h, frame_, 0, 0, gfx::SRCCOPY);
}

// The lamps are plain frames filled directly on the screen. They do not follow the globals by
// themselves, so a handler that changes a flag, the background or the type calls this, and OnPaint
// restores them.
void ScatterView::PaintIndicators() {
  auto lamp = [&](int id, bool on, gfx::Color colour) {
    ui::Window w = GetDlgItem(id);
    ui::ClientDC dc(w);
    dc.FillSolidRect(w.GetClientRect(), on ? colour : gfx::RGB(0, 0, 0));
  };
  const gfx::Color yellow = gfx::RGB(255, 255, 0), cyan = gfx::RGB(0, 255, 255);
  lamp(kOutlineLamp, core::ScatterOutline == 1, yellow);
  lamp(kScaleLamp, core::ScatterScaleLabels == 1, yellow);
  lamp(kInRangeLamp, core::ScatterInRangeOnly == 1, yellow);
  lamp(kTargetLamp, core::ScatterShowTarget == 1, yellow);
  for (int i = 0; i < 3; ++i) lamp(kBackgroundLamps[i], core::ScatterBackground == i, cyan);
  // The coordinate view's policy flag also stands for its full row of buttons; the difference view
  // has six, and the hidden ones among them are skipped below.
  const int buttons = policy_.wide_x_scale ? kGraphButtonCount : 6;
  for (int t = 0; t < buttons; ++t)
    if (GetDlgItem(kGraphLamps[t]).IsWindowVisible())
      lamp(kGraphLamps[t], core::ScatterGraphType == t, gfx::RGB(0, 0, 255));
}

// The message map sends one whole range of ids here, and this sorts them to their handlers. An id
// that fits none of the tests is ignored.
void ScatterView::OnCommandButton(int id) {
  if (std::find(std::begin(kGraphButtons), std::end(kGraphButtons), id) != std::end(kGraphButtons))
    return OnGraphButton(id);
  if (id == kOutline || id == kScale || id == kInRange || id == kTarget) return OnToggle(id);
  if (id >= kBlack && id <= kWhite) return OnBackground(id);
  if (id == kMemory) return OnMemory();
  if (id == kRecall) return OnRecall();
  if (id == kScreenShot) OnScreenShot();
}

void ScatterView::OnGraphButton(int id) {
  const int* at = std::find(std::begin(kGraphButtons), std::end(kGraphButtons), id);
  if (at == std::end(kGraphButtons)) return;
  // The position in the button array is the graph type.
  const int type = static_cast<int>(at - std::begin(kGraphButtons));
  // Keeps the list in step with the button; the change itself is made by the call below. The
  // difference view has no such list.
  if (policy_.window == View3DWindow::kCoordinate) GetDlgItem<ui::ComboBox>(kGraphTypeList).SetCurSel(type);
  SetGraphType(type);
}

gfx::Brush ScatterView::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  if (ctl_color == ui::CTLCOLOR_BTN || ctl_color == ui::CTLCOLOR_MSGBOX) return Dialog::OnCtlColor(dc, wnd, ctl_color);
  // The difference view's background follows the tablet editions' colours; the controls stay dark grey.
  gfx::Color back = gfx::RGB(85, 85, 85);
  const core::EditionProfile& edition = core::CurrentEdition();
  if (policy_.window == View3DWindow::kDifference && edition.tablet_dialogs)
    back = ToColour(edition.dialog_colours.background);
  // For the dialog itself the brush is enough. Controls also need text and background colours set
  // on their canvas.
  if (ctl_color != ui::CTLCOLOR_DLG) {
    dc.SetBkColor(gfx::RGB(85, 85, 85));
    dc.SetTextColor(gfx::RGB(255, 255, 255));
  }
  return gfx::Brush::Solid(back);
}

void ScatterView::OnDrawItem(int id, ui::DrawItemStruct& item) {
  if (policy_.window == View3DWindow::kDifference && IsOwnerDrawn(id) && item.hDC != nullptr) {
    gfx::Canvas& dc = *item.hDC;
    const core::EditionProfile& edition = core::CurrentEdition();
    const bool tablet = edition.tablet_dialogs;
    // Tablet editions take the face and text colours from their profile. Other editions get a
    // light grey face and keep the canvas's own text colour.
    dc.FillSolidRect(item.rcItem, tablet ? ToColour(edition.dialog_colours.button_face) : gfx::RGB(240, 240, 240));
    dc.SetBkMode(gfx::TRANSPARENT);
    if (tablet) dc.SetTextColor(ToColour(edition.dialog_colours.button_text));
    gfx::Rect r = item.rcItem;
    dc.DrawText(GetDlgItemText(id), r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  }
  Dialog::OnDrawItem(id, item);
}

void ScatterView::OnPaint() {
  ui::PaintDC dc(*this);
  PaintIndicators();
  DrawGraph();
}

void ScatterView::OnScroll(int code, int pos, ui::ScrollBar bar) { view_.Scroll(code, pos, bar); }

void ScatterView::OnLButtonDown(unsigned, ui::Point pt) {
  if (!InsidePlot(pt)) return;
  const int e = policy_.hit(pt.x, pt.y);
  // A click that hits no entry starts a drag of the view, while a click on an entry tries to open
  // its pop-up.
  if (e < 0 || e >= core::ScatterEntryCount) {
    view_.LeftDown(pt);
    return;
  }
  // An appended target is the last entry, after the loaded items. When it is plotted as the marked
  // target, it has no pop-up and a message says so.
  const bool target = core::ScatterTargetAppended && e == core::ScatterEntryCount - 1;
  if (target && core::ScatterPlot.target_plot >= 0) {
    MessageBox("Selected Item is Target Color. No Information.");
    return;
  }
  // An entry's number in the graph is not its number in the source list, so the pop-up needs this
  // translation.
  const int source = core::ScatterEntrySource[static_cast<std::size_t>(e)];
  std::optional<DetailItem> item;
  if (target) {
    // Unmarked, the target is an ordinary point whose pop-up shows the target and its trial.
    item = DetailItem{core::PaletteMode, source, true};
  } else if (core::PaletteMode == kSourceDatabaseHits) {
    item = DatabaseHitItem(source);
  } else {
    item = DetailItem{core::PaletteMode, source};
  }
  // A database hit may yield no item; the click then changes nothing.
  if (!item) return;
  if (OpenDetailPopup(popups_, *item)) {
    // The selection moves only after the pop-up has opened, so a failed opening leaves the earlier
    // selection as it was.
    core::ScatterSelectedEntry = e;
    DrawGraph();
  }
}

void ScatterView::OnRButtonDown(unsigned, ui::Point pt) { view_.RightDown(pt); }
// Each release ends its own drag (and the other one running with it); a release without its
// own drag ends nothing.
void ScatterView::OnLButtonUp(unsigned, ui::Point) { view_.Release(true); }
void ScatterView::OnRButtonUp(unsigned, ui::Point) { view_.Release(false); }
void ScatterView::OnMouseMove(unsigned, ui::Point pt) { view_.Move(pt); }

void ScatterView::OnLButtonDblClk(unsigned, ui::Point pt) {
  const bool coordinate = policy_.window == View3DWindow::kCoordinate;
  // In the coordinate view a double click drops the selection even when it lies outside the plot
  // or no source is set, because this comes before the checks.
  if (coordinate) core::ScatterSelectedEntry = -1;
  if (core::PaletteMode == 0 || !InsidePlot(pt)) return;
  view_.ShowPopup(pt);
  // The coordinate view's pop-up shows the view as it stands; its bars are left alone.
  if (coordinate && view_.Popup() != nullptr) {
    const core::View3DStateRecord& v = core::View3DState;
    // Bar positions are not negative, so the angles are shifted: a turn of -45 stands at 360 and a
    // tilt of 15 at 375. A scale of 0.85 stands at 85.
    view_.Popup()->ShowPositions({static_cast<int>(std::trunc(v.turnAngle + 405)),
                                  static_cast<int>(std::trunc(v.tiltAngle + 360)),
                                  static_cast<int>(std::trunc(v.scaleX * 100)), 200});
  }
}

bool ScatterView::OnMouseWheel(unsigned, short delta, ui::Point pt) { return view_.Wheel(delta, pt); }

bool ScatterView::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

std::intptr_t ScatterView::OnViewChanged(std::uintptr_t, std::intptr_t lparam) { return view_.ViewChanged(lparam); }

void ScatterView::OnDestroy() {
  // The detail pop-ups go first, while the window and its view still exist.
  popups_.Clear();
  view_.Destroy();
}

void ScatterView::OnGeometryChange() {
  const int s = GetDlgItem<ui::ComboBox>(kGeometryList).GetCurSel();
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // The index equal to the number of geometries is valid, since it is the entry "ALL". A negative
  // index means that nothing is selected.
  if (s < 0 || s > geometries) return;
  // Only the coordinate view plots every geometry's points at once; the difference view draws
  // one point per entry whatever the choice.
  if (s == geometries && policy_.window == View3DWindow::kCoordinate) {
    // A message means that too many points would be plotted. The list goes back to the last
    // accepted choice, and the index the painter reads has not been touched.
    if (auto refusal = AllGeometriesLimitMessage(geometries, core::ScatterEntryCount)) {
      MessageBox(*refusal);
      GetDlgItem<ui::ComboBox>(kGeometryList).SetCurSel(angle_choice_);
      return;
    }
  }
  core::ScatterAngleIndex = angle_choice_ = s;
  DrawGraph();
}

void ScatterView::OnGraphTypeChange() { SetGraphType(GetDlgItem<ui::ComboBox>(kGraphTypeList).GetCurSel()); }

// Reached from the buttons and from the list. The range check covers a list without a selection as
// well as a number past the policy's own types.
void ScatterView::SetGraphType(int s) {
  if (s < 0 || s >= static_cast<int>(policy_.graph_types.size())) return;
  if (policy_.window == View3DWindow::kDifference) {
    // The flat difference graphs are seen from above; the view turns before the type changes.
    Preset(s >= 2 && s <= 4 ? graphs::ViewButton::kAb : graphs::ViewButton::kTri);
    core::ScatterGraphType = s;
    PaintIndicators();
  } else {
    // The type is set first because both the x scale list and the preset below depend on it.
    core::ScatterGraphType = s;
    PaintIndicators();
    FillScaleXList();
    Preset(graphs::ViewButton::kTri);
  }
  DrawGraph();
}

// The coordinate graphs other than L*-a*-b* start with the whole x axis.
void ScatterView::FillScaleXList() {
  // The x zoom and offset start afresh with each new type, while the y and z scales stay as the
  // user left them.
  const bool wide = policy_.wide_x_scale && core::ScatterGraphType != kLabGraph;
  core::ScatterZoomX = wide ? 0 : 3;
  core::ScatterOffsetX = policy_.offset_start_x;
  FillScale(GetDlgItem<ui::ComboBox>(kScaleX), 'X', core::ScatterZoomX, wide ? kWideScaleSteps : kScaleSteps);
  if (policy_.window == View3DWindow::kCoordinate) SetOffsetBars();
}

// The coordinate view's offset bars scroll only as far as the chosen scales leave the axes
// to show: each bar's page is the visible share of its axis.
void ScatterView::SetOffsetBars() {
  // Reads the zooms, offsets and type from the globals, so it has to be called after they have
  // changed. The L*-a*-b* graph has bar ranges of its own.
  const bool lab = core::ScatterGraphType == kLabGraph;
  const int bars[3] = {kBarOffsetX, kBarOffsetY, kBarOffsetZ};
  const int zooms[3] = {core::ScatterZoomX, core::ScatterZoomY, core::ScatterZoomZ};
  const int offsets[3] = {core::ScatterOffsetX, core::ScatterOffsetY, core::ScatterOffsetZ};
  for (int a = 0; a < 3; ++a) {
    const OffsetBarRange range = CoordinateOffsetBar(a, zooms[a], lab);
    SetViewBar(GetDlgItem<ui::ScrollBar>(bars[a]), range.max, range.page, offsets[a]);
  }
}

// The difference view's offset bars span the whole cube; the thumb is the share the axis's
// scale shows, and a step still stops where that share meets the cube's end.
void ScatterView::SetDifferenceOffsetBar(int axis) {
  const int bars[3] = {kBarOffsetX, kBarOffsetY, kBarOffsetZ};
  const int zooms[3] = {core::ScatterZoomX, core::ScatterZoomY, core::ScatterZoomZ};
  const int offsets[3] = {core::ScatterOffsetX, core::ScatterOffsetY, core::ScatterOffsetZ};
  // The page equals the visible width, so offset and page together end at 2000 when the window
  // touches the far side of the cube.
  SetViewBar(GetDlgItem<ui::ScrollBar>(bars[axis]), 2000, VisibleWidth(zooms[axis]), offsets[axis]);
}

void ScatterView::OnScaleChange(int id) {
  const int s = GetDlgItem<ui::ComboBox>(id).GetCurSel();
  if (s < 0 || s > 9) return;
  // The message map passes the three scale lists alone, so an id that is neither x nor y is z.
  const int axis = id == kScaleX ? 0 : id == kScaleY ? 1 : 2;
  std::int32_t& zoom = axis == 0 ? core::ScatterZoomX : axis == 1 ? core::ScatterZoomY : core::ScatterZoomZ;
  // zoom is a reference to the global, so the old index has to be saved before it is overwritten.
  const int old = zoom;
  zoom = s;
  if (policy_.window == View3DWindow::kDifference) {
    // The centre of the visible window stays where it was, as far as the range allows.
    std::int32_t& offset = axis == 0 ? core::ScatterOffsetX : axis == 1 ? core::ScatterOffsetY : core::ScatterOffsetZ;
    const int w0 = VisibleWidth(old), w1 = VisibleWidth(s);
    // If the visible width goes from 1000 to 500 at offset 500, the new offset is 500 + 500 - 250
    // = 750, and the centre stays at 1000. The limits below then move the window back inside 0 to
    // 2000, which can shift the centre near the ends.
    int p = offset + w0 / 2 - w1 / 2;
    if (p < 0) p = 0;
    if (w1 + p > 2000) p = 2000 - w1;
    offset = p;
    SetDifferenceOffsetBar(axis);
  } else if (axis == 0) {
    // A new x scale starts again at the axis's beginning; L*-a*-b* has twice the range.
    core::ScatterOffsetX = 0;
    const OffsetBarRange range = CoordinateOffsetBar(0, s, core::ScatterGraphType == kLabGraph);
    SetViewBar(GetDlgItem<ui::ScrollBar>(kBarOffsetX), range.max, range.page, 0);
  } else {
    // y and z go to the top of their range (the painter's axis then starts at 0).
    std::int32_t& offset = axis == 1 ? core::ScatterOffsetY : core::ScatterOffsetZ;
    const OffsetBarRange range = CoordinateOffsetBar(axis, s, false);
    // This is the last position the bar can reach, as far from the top of the axis as the scale
    // allows.
    offset = range.max - range.page;
    SetViewBar(GetDlgItem<ui::ScrollBar>(axis == 1 ? kBarOffsetY : kBarOffsetZ), range.max, range.page, offset);
  }
  DrawGraph();
}

void ScatterView::OnToggle(int id) {
  // The four toggles share one path: the id picks the global, which then changes between 0 and 1.
  // The lamps are repainted before the graph.
  std::int32_t* flag = id == kOutline   ? &core::ScatterOutline
                       : id == kScale   ? &core::ScatterScaleLabels
                       : id == kInRange ? &core::ScatterInRangeOnly
                       : id == kTarget  ? &core::ScatterShowTarget
                                        : nullptr;
  if (flag == nullptr) return;
  *flag = *flag == 1 ? 0 : 1;
  PaintIndicators();
  DrawGraph();
}

void ScatterView::OnBackground(int id) {
  // Choosing the background already shown costs no redraw.
  if (core::ScatterBackground == id - kBlack) return;
  core::ScatterBackground = id - kBlack;
  PaintIndicators();
  DrawGraph();
}

void ScatterView::OnViewButton(int id) {
  static constexpr graphs::ViewButton kButtons[4] = {graphs::ViewButton::kTri, graphs::ViewButton::kAb,
                                                     graphs::ViewButton::kLa, graphs::ViewButton::kLb};
  // Relies on the four button ids following one another in the order of kButtons.
  Preset(kButtons[std::clamp(id - kTri, 0, 3)]);
}

// The coordinate view's presets centre the 3600-unit box of graph types 0..8; L*-a*-b*
// lies around the origin and is seen a little larger. The difference view's cube lies around
// (1000, 1000, 1000) and has presets of its own, written straight into the view and its own
// bars (the settings pop-up's presets are the coordinate view's).
void ScatterView::Preset(graphs::ViewButton button) {
  if (policy_.window == View3DWindow::kDifference) {
    struct Direction {
      double turn, tilt;
      int bar_turn, bar_tilt;
    };
    // Rows in the order of the buttons. The bar values are the angles shifted by 405 and 360: turn
    // -45 and tilt 15 stand at 360 and 375, turn 90 and tilt 90 at 495 and 450.
    static constexpr Direction kDirections[4] = {
        {-45, 15, 360, 375}, {90, 90, 495, 450}, {90, 0, 495, 360}, {0, 0, 405, 360}};
    const Direction& d = kDirections[static_cast<int>(button) - static_cast<int>(graphs::ViewButton::kTri)];
    core::View3DStateRecord& v = core::View3DState;
    // Moves the centre of the cube to the origin, so the view turns about the middle of the cube.
    v.offsetX = v.offsetY = v.offsetZ = -1000;
    v.scaleX = v.scaleY = v.scaleZ = 0.88;
    v.viewerDistance = 5000;
    v.rollAngle = 0;
    v.turnAngle = d.turn;
    v.tiltAngle = d.tilt;
    GetDlgItem<ui::ScrollBar>(kBarTurn).SetScrollPos(d.bar_turn, true);
    GetDlgItem<ui::ScrollBar>(kBarTilt).SetScrollPos(d.bar_tilt, true);
    // The bar counts hundredths of the scale, so 88 belongs to the 0.88 above and the two have to
    // change together.
    GetDlgItem<ui::ScrollBar>(kBarMagnification).SetScrollPos(88, true);
    DrawGraph();
    return;
  }
  // The magnification bar stands at the preset's scale, so that its next step goes on from the
  // view as shown rather than jumping. The settings pop-up keeps its own bars and edits: the
  // preset is the window's, not the pop-up's.
  const auto action = graphs::ViewPresetFor(graphs::kOwnerDatabaseScatter, button, 200);
  // Without a preset that writes the view, the picture and the bars stay as they are and nothing
  // is drawn.
  if (!action || action->write != graphs::ViewPresetAction::Write::kView) return;
  core::View3DStateRecord& v = core::View3DState;
  v = action->view;
  GetDlgItem<ui::ScrollBar>(kBarTurn).SetScrollPos(action->bars.h, true);
  GetDlgItem<ui::ScrollBar>(kBarTilt).SetScrollPos(action->bars.v, true);
  GetDlgItem<ui::ScrollBar>(kBarMagnification).SetScrollPos(action->bars.m, true);
  // The general preset has been applied in full by now, and for L*-a*-b* some of its values are
  // replaced. The third axis is moved by half of its 2000 units, while the other two already lie
  // around the origin.
  if (policy_.wide_x_scale && core::ScatterGraphType == kLabGraph) {
    v.offsetX = v.offsetY = 0;
    v.offsetZ = -1000;
    v.scaleX = v.scaleY = v.scaleZ = 0.85;
    if (button == graphs::ViewButton::kTri) v.turnAngle = -45;
    GetDlgItem<ui::ScrollBar>(kBarMagnification).SetScrollPos(85, true);
  }
  DrawGraph();
}

// "Mem.": the view and its scales go into the settings file.
void ScatterView::OnMemory() {
  auto& b = core::SettingsBlock;
  const core::View3DStateRecord& v = core::View3DState;
  // OnRecall reads these ten values, and the seven below, by position. A change of order here
  // needs the same change there and would misread settings stored earlier.
  const double fields[10] = {v.offsetX, v.offsetY,   v.offsetZ,   v.scaleX,    v.scaleY,
                             v.scaleZ,  v.tiltAngle, v.rollAngle, v.turnAngle, v.viewerDistance};
  std::copy(std::begin(fields), std::end(fields), b.StoredViewState);
  const std::int32_t scales[7] = {core::ScatterPointSize, core::ScatterZoomX,   core::ScatterZoomY,  core::ScatterZoomZ,
                                  core::ScatterOffsetX,   core::ScatterOffsetY, core::ScatterOffsetZ};
  std::copy(std::begin(scales), std::end(scales), b.StoredGraphPosition);
  // A failed write has shown its own message.
  if (core::AccessSettingsFile(core::kSettingsWriteData) == 0) MessageBox("Position Data was Stored.");
}

// "RPD": the stored view, each value brought into its range (the file may hold anything).
void ScatterView::OnRecall() {
  const auto& b = core::SettingsBlock;
  core::View3DStateRecord& v = core::View3DState;
  double* fields[10] = {&v.offsetX, &v.offsetY,   &v.offsetZ,   &v.scaleX,    &v.scaleY,
                        &v.scaleZ,  &v.tiltAngle, &v.rollAngle, &v.turnAngle, &v.viewerDistance};
  // A NaN or an infinity becomes 0. It would otherwise spoil the projection, and turning it into
  // an int for the bars below is undefined.
  for (int i = 0; i < 10; ++i) *fields[i] = std::isfinite(b.StoredViewState[i]) ? b.StoredViewState[i] : 0.0;
  core::ScatterPointSize = std::clamp(b.StoredGraphPosition[0], 0, 200);
  // The zooms are indexes into lists of ten steps, so a stored value such as 12 becomes 9.
  core::ScatterZoomX = std::clamp(b.StoredGraphPosition[1], 0, 9);
  core::ScatterZoomY = std::clamp(b.StoredGraphPosition[2], 0, 9);
  core::ScatterZoomZ = std::clamp(b.StoredGraphPosition[3], 0, 9);
  // The offsets' limits follow the recalled scales.
  core::ScatterOffsetX = std::clamp(b.StoredGraphPosition[4], 0, OffsetLimit(policy_.window, 0));
  core::ScatterOffsetY = std::clamp(b.StoredGraphPosition[5], 0, OffsetLimit(policy_.window, 1));
  core::ScatterOffsetZ = std::clamp(b.StoredGraphPosition[6], 0, OffsetLimit(policy_.window, 2));
  auto bar = [&](int id, double value) {
    GetDlgItem<ui::ScrollBar>(id).SetScrollPos(static_cast<int>(std::trunc(value)), true);
  };
  // The same shifts as in the presets, 405 for the turn and 360 for the tilt, so the next step of
  // a bar goes on from the recalled view.
  bar(kBarTurn, v.turnAngle + 360 + 45);
  bar(kBarTilt, v.tiltAngle + 360);
  bar(kBarMagnification, v.scaleX * 100);
  bar(kBarPointSize, core::ScatterPointSize);
  if (policy_.window == View3DWindow::kCoordinate) {
    SetOffsetBars();
  } else {
    for (int axis = 0; axis < 3; ++axis) SetDifferenceOffsetBar(axis);
  }
  // The lists are set by hand as well, since nothing else here brings them to the recalled zooms.
  GetDlgItem<ui::ComboBox>(kScaleX).SetCurSel(core::ScatterZoomX);
  GetDlgItem<ui::ComboBox>(kScaleY).SetCurSel(core::ScatterZoomY);
  GetDlgItem<ui::ComboBox>(kScaleZ).SetCurSel(core::ScatterZoomZ);
  DrawGraph();
}

void ScatterView::OnScreenShot() {
  const gfx::Rect r = GetDlgItem(kPicture).GetClientRect();
  DrawGraph();
  // The painter runs again into an image of the picture's size, so the file does not depend on
  // what covers the window on the screen.
  const bool saved = SaveScatterScreenShot(policy_.draw, gfx::Size{r.right - r.left, r.bottom - r.top},
                                           static_cast<long long>(std::time(nullptr)));
  // A picture that was not written is not reported as written.
  MessageBox(saved ? "Output Completed." : "The screen shot could not be written.");
}

// Returns false without a painter, for an empty size or when saving fails, which lets the caller
// word its message by the result.
bool SaveScatterScreenShot(void (*draw)(gfx::Canvas&, gfx::Size), gfx::Size size, long long seconds) {
  if (draw == nullptr || size.cx <= 0 || size.cy <= 0) return false;
  gfx::Image image = gfx::Image::Create(size.cx, size.cy);
  {
    // The canvas ends with this block, before the image is saved.
    gfx::Canvas dc(image);
    draw(dc, size);
  }
  // The name carries the low 32 bits of the time as a signed number.
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds & 0xFFFFFFFFLL));
  const std::string path = text::Format("%s\\Bmp\\SC%d.bmp", core::DataFolder.c_str(), low);
  return image.Save(platform::fs::HostPath(path));
}

// Both ends close every pop-up first, so none outlives the view's records.
void ScatterView::CloseAll(int result) {
  popups_.Clear();
  EndDialog(result);
}

void ScatterView::OnOK() { CloseAll(ui::IDOK); }
void ScatterView::OnCancel() { CloseAll(ui::IDCANCEL); }

const ui::MessageMap* ScatterView::GetMessageMap() const {
  using M = ui::MessageMapOf<ScatterView>;
  // Built on first use and shared by both windows; messages not listed go on to the base dialog's
  // map. The scale range runs from kScaleZ to kScaleY and has to take in kScaleX, and the handler
  // tells the three apart by id.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&ScatterView::OnPaint),
          M::CtlColor(&ScatterView::OnCtlColor),
          M::HScroll(&ScatterView::OnScroll),
          M::VScroll(&ScatterView::OnScroll),
          M::Mouse(ui::WM_LBUTTONDOWN, &ScatterView::OnLButtonDown),
          M::Mouse(ui::WM_RBUTTONDOWN, &ScatterView::OnRButtonDown),
          M::Mouse(ui::WM_LBUTTONUP, &ScatterView::OnLButtonUp),
          M::Mouse(ui::WM_RBUTTONUP, &ScatterView::OnRButtonUp),
          M::Mouse(ui::WM_MOUSEMOVE, &ScatterView::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &ScatterView::OnLButtonDblClk),
          M::MouseWheel(&ScatterView::OnMouseWheel),
          M::CopyData(&ScatterView::OnCopyData),
          M::Message(graphs::kViewRedrawMessage, &ScatterView::OnViewChanged),
          M::Destroy(&ScatterView::OnDestroy),
          M::DrawItem(&ScatterView::OnDrawItem),
          M::SelChange(kGeometryList, &ScatterView::OnGeometryChange),
          M::SelChange(kGraphTypeList, &ScatterView::OnGraphTypeChange),
          M::CommandRange(ui::Notify::kSelChange, kScaleZ, kScaleY, &ScatterView::OnScaleChange),
          // The graph-type buttons, toggles, backgrounds and view commands share one id range.
          M::ClickedRange(kGraphButtons[0], kScreenShot, &ScatterView::OnCommandButton),
          M::ClickedRange(kTri, kLb, &ScatterView::OnViewButton),
      });
  return &map;
}

namespace {

int HitCoordinatePoint(int x, int y) {
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // The last argument tells the hit test that "ALL" is chosen and the points of all geometries are
  // plotted.
  return HitScatterEntry(x, y, core::ScatterAngleIndex == geometries);
}

void DrawCoordinateGraph(gfx::Canvas& dc, gfx::Size size) {
  // The L*-a*-b* type has to be caught here, because the coordinate painter would clamp it to type
  // 8 and draw the wrong graph.
  if (core::ScatterGraphType == kLabGraph) {
    DrawLabScatter(dc, size);
  } else {
    DrawCoordinateScatter(dc, size);
  }
}
// The starting offsets are 0 for x and 1000 for y and z. At zoom index 3 a y or z axis of span 200
// shows 100, and offset 1000 then puts its low end at 0.
constexpr ScatterViewPolicy kCoordinatePolicy{
    kCoordinateScatterDialogId, View3DWindow::kCoordinate, 5,   0, 1000, kGraphTypes, &LoadScatterHits,
    &DrawCoordinateGraph,       &HitCoordinatePoint,       true};

// The last value is left out, so the x list keeps the normal steps and PaintIndicators counts six
// buttons.
constexpr ScatterViewPolicy kDifferencePolicy{
    kDifferenceScatterDialogId, View3DWindow::kDifference, 100,           500, 500, kDifferenceTypes,
    &LoadScatterDifferences,    &DrawDifferenceScatter,    &HitScatterBox};

}  // namespace

DBDisp2::DBDisp2() : ScatterView(kCoordinatePolicy) {}
DBDisp3::DBDisp3() : ScatterView(kDifferencePolicy) {}

int RunColourCoordinate3d(int source) {
  // The source and the target have to be in place before DoModal, since the opening dialog loads
  // its points by them.
  core::PaletteMode = source;
  SetScatterTargetFromCurrentWork();
  DBDisp2 view;
  return view.DoModal();
}

int RunColourDifference3d(int source, int marked) {
  core::PaletteMode = source;
  // The marked entry and the reference are handed over through globals, so they too are set before
  // the window opens and loads.
  core::ScatterMarkedEntry = marked;
  SetReferenceFromCurrentWork();
  DBDisp3 view;
  return view.DoModal();
}

// Sets neither source nor target, so the window shows whatever the globals already name.
int RunColourCoordinateView() {
  DBDisp2 view;
  return view.DoModal();
}

}  // namespace gui::database
