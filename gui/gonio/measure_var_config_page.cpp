// The appearance measurement window's configuration page: the definition's geometries as a 3D
// view and a list, the goniometer's option unit, measuring kind and aperture, and the dialogs
// the page opens.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_var_state.h"
#include "gui/colourtools/open.h"
#include "gui/config/open.h"
#include "gui/gonio/maintenance_dialog.h"
#include "gui/gonio/measure_define_dialog.h"
#include "gui/gonio/measure_var_page_support.h"
#include "gui/gonio/measure_var_pages.h"
#include "gui/graphs/view3d_state.h"
#include "gui/primarydata/scroll_steps.h"
#include "instruments/gonio/gonio_angle_tables.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::gonio {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;
using var_pages::FillLamp;
using var_pages::kBlack;
using var_pages::kPageStyle;
using var_pages::kYellow;

namespace {

// The page has no "Load" edit: it does nothing when it loses focus, and the page is full to its
// last row, so it could only be had by shortening the geometry list or moving the rows below it.
const ui::DialogTemplate& ConfigPageTemplate() {
  // The table is static because the template built from it below is static as well and is returned
  // by reference. Labels have the id -1 since no code looks them up. A combo box's height includes
  // its dropped list, so the 60 units of the option box overlap the rows beneath it on purpose.
  static const ui::ControlTemplate controls[] = {
      {c3::kView, ControlKind::kFrame, "", 3, 3, 146, 98, 0, ui::WS_EX_STATICEDGE},
      {c3::kList, ControlKind::kFrame, "", 3, 103, 136, 148, 0, ui::WS_EX_STATICEDGE},
      {c3::kListBar, ControlKind::kScrollBar, "", 140, 103, 9, 148, ui::SBS_VERT},
      {c3::kDefine, ControlKind::kButton, "Measure Angle Define", 3, 254, 72, 12, ui::WS_TABSTOP},
      {c3::kMaintenance, ControlKind::kButton, "Maintnance", 77, 254, 72, 12, ui::WS_TABSTOP},
      {c3::kSystemConfig, ControlKind::kButton, "System Config.", 3, 267, 72, 12, ui::WS_TABSTOP},
      {c3::kCondition, ControlKind::kButton, "Condition", 77, 267, 72, 12, ui::WS_TABSTOP},
      {-1, ControlKind::kStatic, "Opt.", 3, 283, 16, 9},
      {c3::kOption, ControlKind::kComboBox, "", 20, 281, 92, 60, ui::CBS_DROPDOWNLIST | ui::WS_TABSTOP},
      {c3::kRef, ControlKind::kButton, "REF.", 115, 281, 34, 12},
      {c3::kKind, ControlKind::kComboBox, "", 3, 295, 62, 60, ui::CBS_DROPDOWNLIST | ui::WS_TABSTOP},
      {c3::kAperture, ControlKind::kComboBox, "", 67, 295, 24, 40, ui::CBS_DROPDOWNLIST | ui::WS_TABSTOP},
      {-1, ControlKind::kStatic, "AVT", 94, 297, 14, 9},
      {c3::kAvtEdit, ControlKind::kEdit, "", 109, 295, 30, 12, ui::WS_BORDER | ui::ES_READONLY},
      {c3::kAvtSpin, ControlKind::kUpDown, "", 139, 295, 10, 12},
      {c3::kAutoConvLamp, ControlKind::kFrame, "", 98, 298, 5, 11, 0, 0, ui::kHidden},
      {c3::kAutoConv, ControlKind::kButton, "Auto Conv.", 104, 298, 45, 11, 0, 0, ui::kHidden},
  };
  static const ui::DialogTemplate t{kConfigPageId, "", 152, 310, "Arial", 12, kPageStyle, controls};
  return t;
}

constexpr gfx::Color kSpoke = gfx::RGB(40, 40, 130), kDarkSpoke = gfx::RGB(10, 10, 100);
constexpr gfx::Color kAxis = gfx::RGB(50, 200, 200), kGrey = gfx::RGB(110, 110, 110);

// Gives the number of geometries in use: rows are filled from the top, and the first row with four
// zero angles ends them. With rows 0 to 2 filled and row 3 all zero it returns 3. A geometry whose
// four angles are truly 0 therefore cannot be told from an unused row and cuts off the rows after
// it.
int FirstEmptyRow() {
  const auto& w = core::SettingsBlock.WorkingGeometry;
  for (int i = 0; i < core::kGonioAngleRows; ++i)
    if (w.IncidenceTheta[i] == 0 && w.IncidencePhi[i] == 0 && w.DetectionTheta[i] == 0 && w.DetectionPhi[i] == 0)
      return i;
  return 0;  // every row used: the count stays 0, as the list has always shown it
}

}  // namespace

CMeasureVarC3::CMeasureVarC3() : Dialog(ConfigPageTemplate()) {}

// Just the AVT text goes through the exchange; the combo boxes are read directly by their change
// handlers.
void CMeasureVarC3::DoDataExchange(ui::DataExchange& dx) { ui::DDX_Text(dx, c3::kAvtEdit, avt_text_); }

// Brings the page and the shared goniometer state to the stored settings. The base call comes
// first because the controls filled below must exist by then.
bool CMeasureVarC3::OnInitDialog() {
  Dialog::OnInitDialog();
  instruments::gonio::RebuildAngleTables();
  // The first row of the machine target table becomes the current target, taken after the rebuild
  // above.
  for (int k = 0; k < 4; ++k) core::GonioMachineState.TargetAngles[k] = core::MachineTargetTable[0][k];
  const auto& b = core::SettingsBlock;
  core::GonioMachineState.OptionUnit = b.GonioOptionSetting;
  auto opt = GetDlgItem<ui::ComboBox>(c3::kOption);
  // The order of these texts is the meaning of the stored setting: index 0 is the bare unit, 1
  // adds the tilt unit, 2 adds tilt and rotate. Inserting or reordering an entry would change what
  // existing settings select.
  for (const char* o : {"RUDU-2B", "RUDU-2B + Tilt Unit", "RUDU-2B + Tilt & Rotate Unit"}) opt.InsertString(-1, o);
  opt.SetCurSel(b.GonioOptionSetting);
  // The aperture is not a stored setting: it starts at 0, "S", whenever the page is initialised.
  core::ApertureSize = 0;
  auto aperture = GetDlgItem<ui::ComboBox>(c3::kAperture);
  aperture.InsertString(-1, "S");
  aperture.InsertString(-1, "L");
  aperture.SetCurSel(0);
  // As with the option unit, the list position is the stored value, 0 for "R%-Normal" up to 3 for
  // "T%-Diffuse", so the order must stay.
  core::MeasureKind = b.MeasureKindSetting;
  auto kind = GetDlgItem<ui::ComboBox>(c3::kKind);
  for (const char* k : {"R%-Normal", "R%-Speculer", "T%-Air", "T%-Diffuse"}) kind.InsertString(-1, k);
  kind.SetCurSel(b.MeasureKindSetting);
  auto_conv_ = 1;
  avt_text_.assign(1, '0');  // GCC 12 at -O2 warns falsely on assigning the literal here
  UpdateData(false);
  return true;
}

// Sets the bar from geometry_count_ and GeometryListTop, so both must be up to date before the
// call. With SIF_DISABLENOSCROLL the bar is greyed rather than hidden when there is nothing to
// scroll. Five geometries give the range 0..4.
void CMeasureVarC3::SetListBar() {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = geometry_count_ - 1;  // no geometry: the empty range 0..-1
  info.nPage = c3::kListRows;
  info.nPos = core::GeometryListTop;
  GetDlgItem<ui::ScrollBar>(c3::kListBar).SetScrollInfo(info);
}

// Draws the hemisphere grid, then the geometries, then the selected one, so that later strokes lie
// over earlier ones. It draws straight into the frame control and can be called outside a paint
// message, as OnDefine does.
void CMeasureVarC3::PaintView() {
  ui::Window view = GetDlgItem(c3::kView);
  auto dc = view.GetDC();
  if (!dc) return;
  const ui::Rect r = view.GetClientRect();
  // Filling and clipping use the client rectangle in pixels, so both must come before the mapping
  // mode changes what the coordinates mean.
  dc->FillSolidRect(r, kBlack);
  dc->IntersectClipRect(r);
  dc->SetMapMode(gfx::MM_ANISOTROPIC);
  // The logical area is 3400 by 2800 whatever the control's size. The negative viewport height
  // makes y grow upwards and the origin is the centre, so x runs from -1700 to 1700 and y from
  // -1400 to 1400; the caption at y -1200 is near the bottom edge.
  dc->SetWindowExt(3400, 2800);
  dc->SetViewportExt(r.Width(), -r.Height());
  dc->SetViewportOrg(r.Width() / 2, r.Height() / 2);
  dc->SelectFont(
      gfx::Font::Create(200, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetTextColor(kYellow);
  dc->SetBkColor(kBlack);
  dc->TextOut(-1600, -1200,
              core::CurrentGeometryCoordinates == 0 ? "DIFINE by NORM Coordinate" : "DIFINE by RUDU Coordinate");
  // This is a reference to the shared view state, reset on each drawing. The camera must be set
  // before pt is first used, since pt hands ProjectViewPoint nothing but the point itself.
  auto& v = core::View3DState;
  v = core::View3DStateRecord{};
  v.scaleX = v.scaleY = v.scaleZ = 1;
  v.tiltAngle = 20;
  v.turnAngle = -45;
  v.viewerDistance = 5000;
  auto pt = [](double x, double y, double z) {
    double u = 0, w = 0;
    graphs::ProjectViewPoint(x, y, z, u, w);
    gfx::Point p;
    graphs::ToPixel(u, w, p);
    return p;
  };
  // Leaves its pen selected, so code that draws without this helper selects its own pen first.
  auto line = [&](gfx::Color c, int width, double x0, double y0, double z0, double x1, double y1, double z1) {
    dc->SelectPen({gfx::PS_SOLID, width, c});
    dc->MoveTo(pt(x0, y0, z0));
    dc->LineTo(pt(x1, y1, z1));
  };
  constexpr double kRad = graphs::kGraphPi / 180;
  // The floor at z = 0. The first point is repeated at the end because Polyline does not close a
  // figure.
  const gfx::Point square[] = {pt(-1000, -1000, 0), pt(1000, -1000, 0), pt(1000, 1000, 0), pt(-1000, 1000, 0),
                               pt(-1000, -1000, 0)};
  dc->SelectPen({gfx::PS_SOLID, 1, kGrey});
  dc->Polyline(square);
  // The two upright planes, x = 0 here and y = 0 below, reach from the floor up to z = 1000.
  const gfx::Point plane_x[] = {pt(0, -1000, 0), pt(0, -1000, 1000), pt(0, 1000, 1000), pt(0, 1000, 0),
                                pt(0, -1000, 0)};
  const gfx::Point plane_y[] = {pt(-1000, 0, 0), pt(-1000, 0, 1000), pt(1000, 0, 1000), pt(1000, 0, 0),
                                pt(-1000, 0, 0)};
  dc->Polyline(plane_x);
  dc->Polyline(plane_y);
  for (int d = 0; d < 360; d += 10) line(kSpoke, 1, 1000 * std::cos(d * kRad), 1000 * std::sin(d * kRad), 0, 0, 0, 0);
  // Spokes of both upright planes, in steps of 10 degrees downwards from the vertical: k = 1 is 80
  // degrees, k = 9 is 0 and k = 18 is -90. From k = 19 on they lie on the negative side of x or y
  // and are drawn darker. The vertical itself, k = 0, is left to the z axis below.
  for (int k = 1; k <= 35; ++k) {
    const double e = (90 - 10 * k) * kRad;
    const gfx::Color c = k <= 18 ? kSpoke : kDarkSpoke;
    line(c, 1, 1000 * std::cos(e), 0, 1000 * std::sin(e), 0, 0, 0);
    line(c, 1, 0, 1000 * std::cos(e), 1000 * std::sin(e), 0, 0, 0);
  }
  for (int k = 1; k <= 10; ++k) {
    const double rr = 100 * k;
    // A ring is made of 180 chords of 2 degrees, because a projected circle is no longer a circle
    // that the canvas could draw directly.
    for (int d = 0; d < 360; d += 2) {
      const double a = d * kRad, b = (d + 2) * kRad;
      const gfx::Color ring = k < 10 ? kSpoke : kAxis;
      // In the upright planes the angles from 180 degrees on have a negative sine and lie below
      // the floor. The outermost ring is grey there and has the axis colour above.
      const gfx::Color lower = k < 10 ? kSpoke : (d >= 180 ? kGrey : kAxis);
      line(ring, 1, rr * std::cos(a), rr * std::sin(a), 0, rr * std::cos(b), rr * std::sin(b), 0);
      line(lower, 1, rr * std::cos(a), 0, rr * std::sin(a), rr * std::cos(b), 0, rr * std::sin(b));
      line(lower, 1, 0, rr * std::cos(a), rr * std::sin(a), 0, rr * std::cos(b), rr * std::sin(b));
    }
  }
  line(kAxis, 1, -1000, 0, 0, 1000, 0, 0);
  line(kAxis, 1, 0, -1000, 0, 0, 1000, 0);
  line(kAxis, 1, 0, 0, 0, 0, 0, 1000);
  // A red arrow outside the grid marks the positive x direction, with its tip at 1300 and two
  // short barbs.
  line(gfx::RGB(255, 0, 0), 7, 1300, 0, 0, 1150, 0, 0);
  line(gfx::RGB(255, 0, 0), 7, 1300, 0, 0, 1250, 30, 0);
  line(gfx::RGB(255, 0, 0), 7, 1300, 0, 0, 1250, -30, 0);
  // Theta is measured from the vertical z axis and phi from x within the floor. Theta 45, phi 0
  // and radius 1200 give about (849, 0, 849). The value dot is half the marker's width, in logical
  // units.
  auto direction = [&](double theta, double phi, double radius, gfx::Color pen, gfx::Color fill, int width, int dot) {
    const double t = theta * kRad, f = phi * kRad;
    const double x = radius * std::sin(t) * std::cos(f), y = radius * std::sin(t) * std::sin(f),
                 z = radius * std::cos(t);
    line(pen, width, 0, 0, 0, x, y, z);
    const gfx::Point p = pt(x, y, z);
    dc->SelectPen({gfx::PS_SOLID, 1, pen});
    dc->SelectBrush(gfx::Brush::Solid(fill));
    dc->Ellipse(p.x - dot, p.y - dot, p.x + dot, p.y + dot);
  };
  const int count = FirstEmptyRow();
  const auto& n = core::NormAngleTable;
  // Columns 0 and 1 are the incidence theta and phi, columns 2 and 3 those of the detection. The
  // different radii keep the two end markers apart when both directions coincide.
  for (int i = 0; i < count; ++i) {
    direction(n[i][0], n[i][1], 1200, gfx::RGB(10, 120, 10), gfx::RGB(0, 120, 0), 1, 15);
    direction(n[i][2], n[i][3], 1300, gfx::RGB(120, 120, 0), gfx::RGB(120, 120, 0), 1, 15);
  }
  // The selection is loaded once so that the range check and the indexing use the same value. A
  // value outside the table, such as -1, highlights nothing.
  const int s = core::SelectedGeometry.load();
  if (s >= 0 && s < core::kGonioAngleRows) {
    // Adding 180 to phi turns the incidence direction around the normal and so gives its mirror
    // direction. For theta 45 and phi 0 the end point is about (-778, 0, 778).
    direction(n[s][0], n[s][1] + 180, 1100, gfx::RGB(255, 255, 255), gfx::RGB(255, 0, 0), 1, 5);
    direction(n[s][0], n[s][1], 1200, gfx::RGB(0, 255, 0), gfx::RGB(0, 255, 0), 7, 15);
    direction(n[s][2], n[s][3], 1300, kYellow, kYellow, 7, 15);
  }
}

// Draws kListRows rows from GeometryListTop on. Rows are 14 pixels apart below two heading lines
// at 7 and 21, so the first geometry is at y = 35.
void CMeasureVarC3::PaintList() {
  ui::Window list = GetDlgItem(c3::kList);
  auto dc = list.GetDC();
  if (!dc) return;
  dc->FillSolidRect(list.GetClientRect(), kBlack);
  dc->SelectFont(
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetBkColor(kBlack);
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  dc->TextOut(10, 7, "    :    Illuminant         Receive");
  dc->TextOut(10, 21, "No. :   \xCE\xB8       \xCF\x86       \xCE\xB8       \xCF\x86   ");
  const auto& w = core::SettingsBlock.WorkingGeometry;
  for (int c = 0; c < c3::kListRows; ++c) {
    const int g = core::GeometryListTop + c;
    if (g >= core::kGonioAngleRows) break;
    const int y = (c + 2) * 14 + 7;
    // An empty row is skipped, not taken as the end, unlike in FirstEmptyRow. Emptiness is judged
    // by WorkingGeometry while the printed angles come from NormAngleTable, so the two must be in
    // step before the list is drawn.
    if (w.IncidenceTheta[g] == 0 && w.IncidencePhi[g] == 0 && w.DetectionTheta[g] == 0 && w.DetectionPhi[g] == 0) {
      dc->TextOut(10, y, std::string(28, ' '));
      continue;
    }
    const float* a = core::NormAngleTable[g];
    // A kind of -1 or a set error flag turns the row red and appends "Error"; its angles are still
    // printed.
    const bool error = core::SettingsBlock.GeometryKinds[g] == -1 || core::GeometryErrorFlags[g] != 0;
    dc->SetTextColor(error ? gfx::RGB(255, 50, 50) : gfx::RGB(100, 200, 200));
    dc->TextOut(10, y,
                Format(error ? "%4d: %6.1f   %6.1f   %6.1f   %6.1f Error" : "%4d: %6.1f   %6.1f   %6.1f   %6.1f", g + 1,
                       a[0], a[1], a[2], a[3]));
  }
}

void CMeasureVarC3::PaintAutoConvLamp() {
  // The lamp is hidden with its button; a fill would show through.
  ui::Window lamp = GetDlgItem(c3::kAutoConvLamp);
  if (lamp.IsWindowVisible()) FillLamp(lamp, auto_conv_ ? kYellow : kBlack);
}

// The PaintDC is there to answer the paint message; the drawing goes through the controls' own
// contexts. The count comes first because SetListBar works from it. A repaint also takes the list
// back to its first row.
void CMeasureVarC3::OnPaint() {
  ui::PaintDC dc(*this);
  geometry_count_ = FirstEmptyRow();
  core::GeometryListTop = 0;
  SetListBar();
  PaintView();
  PaintList();
  PaintAutoConvLamp();
}

// The text background and the returned brush share one colour, so labels show no box around them.
gfx::Brush CMeasureVarC3::OnCtlColor(gfx::Canvas& dc, ui::Window, int) {
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  dc.SetBkColor(gfx::RGB(135, 105, 135));
  return gfx::Brush::Solid(gfx::RGB(135, 105, 135));
}

void CMeasureVarC3::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != c3::kListBar) return;
  // With no geometry count - 1 would be -1, and std::clamp needs a lower bound that is not above
  // the upper one. Five geometries allow top rows 0 to 4.
  const int last = std::max(geometry_count_ - 1, 0);
  core::GeometryListTop =
      std::clamp(gui::primarydata::ScrollTarget(code, core::GeometryListTop, pos, c3::kListRows, 0, last), 0, last);
  bar.SetScrollPos(core::GeometryListTop);
  PaintList();
}

// The tables are rebuilt after the dialog closes and before the drawing, because both the view and
// the list print from NormAngleTable.
void CMeasureVarC3::OnDefine() {
  gonio::RunMeasureDefine();
  geometry_count_ = 0;
  instruments::gonio::RebuildAngleTables();
  core::GeometryListTop = 0;
  SetListBar();
  PaintView();
  PaintList();
}

void CMeasureVarC3::OnMaintenance() { RunMaintenanceDialog(); }

void CMeasureVarC3::OnSystemConfig() { gui::config::RunConfigurationWithPassword(); }

void CMeasureVarC3::OnCondition() {
  // The settings file is written just when the dialog ends with OK.
  if (gui::colourtools::RunIlluminantDialog() == ui::IDOK) core::AccessSettingsFile(core::kSettingsWriteData);
}

void CMeasureVarC3::OnAutoConv() {
  auto_conv_ = auto_conv_ ? 0 : 1;
  PaintAutoConvLamp();
  instruments::gonio::RebuildAngleTables();
  // The invalidation leads to a full OnPaint, which also returns the list to its top.
  Invalidate();
}

void CMeasureVarC3::OnOptionChange() {
  const int i = GetDlgItem<ui::ComboBox>(c3::kOption).GetCurSel();
  // The box reports a negative index when nothing is selected; that must not reach the settings.
  if (i < 0) return;
  // The live state and the stored setting are changed together, and the file is written at once,
  // so the next OnInitDialog finds the same choice.
  core::GonioMachineState.OptionUnit = i;
  core::SettingsBlock.GonioOptionSetting = static_cast<std::int16_t>(i);
  core::AccessSettingsFile(core::kSettingsWriteData);
}

// Works like OnOptionChange: the list index goes to the live value and the setting, then to the
// file.
void CMeasureVarC3::OnKindChange() {
  const int i = GetDlgItem<ui::ComboBox>(c3::kKind).GetCurSel();
  if (i < 0) return;
  core::MeasureKind = i;
  core::SettingsBlock.MeasureKindSetting = static_cast<std::int16_t>(i);
  core::AccessSettingsFile(core::kSettingsWriteData);
}

void CMeasureVarC3::OnApertureChange() {
  const int i = GetDlgItem<ui::ComboBox>(c3::kAperture).GetCurSel();
  // Kept in memory and not written to the settings, in line with OnInitDialog, which starts again
  // at "S".
  if (i >= 0) core::ApertureSize = i;
}

const ui::MessageMap* CMeasureVarC3::GetMessageMap() const {
  using M = ui::MessageMapOf<CMeasureVarC3>;
  // Built once on the first call and chained to the base dialog's map, which gets the messages not
  // listed here.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CMeasureVarC3::OnPaint),
                                      M::CtlColor(&CMeasureVarC3::OnCtlColor),
                                      M::VScroll(&CMeasureVarC3::OnVScroll),
                                      M::Clicked(c3::kDefine, &CMeasureVarC3::OnDefine),
                                      M::Clicked(c3::kMaintenance, &CMeasureVarC3::OnMaintenance),
                                      M::Clicked(c3::kSystemConfig, &CMeasureVarC3::OnSystemConfig),
                                      M::Clicked(c3::kCondition, &CMeasureVarC3::OnCondition),
                                      M::Clicked(c3::kAutoConv, &CMeasureVarC3::OnAutoConv),
                                      M::SelChange(c3::kOption, &CMeasureVarC3::OnOptionChange),
                                      M::SelChange(c3::kKind, &CMeasureVarC3::OnKindChange),
                                      M::SelChange(c3::kAperture, &CMeasureVarC3::OnApertureChange),
                                  });
  return &map;
}

}  // namespace gui::gonio
