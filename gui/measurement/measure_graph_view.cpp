// The measurement windows' result graph: the reflectance surface or the L*a*b* 3-D view of
// the result, turned and zoomed by the window's bars, preset buttons, mouse drags, the wheel
// and the view settings pop-up. The Vexa window shares the handlers and differs only in
// where its view area and slot rows lie, its presets and its redraws (the virtual hooks).

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/geometry_angles.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vexa_view_state.h"
#include "core/data/work_tables.h"
#include "gui/graphs/reflectance_graphs.h"
#include "gui/graphs/view3d_settings.h"
#include "gui/graphs/view3d_state.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/vexa_measure_dialog.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::measurement {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

// Neighbouring entries form the brackets LabViewScale searches, so the values must stay in
// ascending order and the loop bound there must follow the table's length.
constexpr double kLabScaleTable[16] = {0, 1, 2.5, 5, 7.5, 10, 15, 20, 25, 40, 50, 75, 100, 125, 150, 200};

// The windows whose mouse capture the zoom drag takes and gives back (the measurement
// window's own captions for a target and a substrate among them).
constexpr const char* kCaptureTitles[3] = {"TARGET COLOR", "TRIAL COLOR", "SUBSTRATE"};

// Both ReflectanceViewGeometries and the angle labels of PaintLabView filter by this test, so a
// change here alters both views.
bool ShownInGraph(int kind) { return kind == 3 || kind == 4 || kind == 7 || kind == 8; }

// All four comparisons are strict: a point on the border counts as outside, and an empty rectangle
// holds no point.
bool Inside(const gfx::Rect& r, ui::Point pt) {
  return r.left < pt.x && pt.x < r.right && r.top < pt.y && pt.y < r.bottom;
}

gfx::Font GothicFont() {
  return gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

gfx::Pen SolidPen(gfx::Color c) { return gfx::Pen{gfx::PS_SOLID, 1, c}; }

// Projects into the frame: 3600 units across the smaller side, the view's centre in the middle.
class LabPlot {
 public:
  explicit LabPlot(gfx::Size size) : rect_{0, 0, size.cx, size.cy} {}
  // Returns false when the point has no pixel, and p must then not be used. With a viewer distance
  // of 5000, a depth of 4750 or more is refused; with a distance of 0 or less the depth test is
  // skipped.
  bool At(double x, double y, double z, gfx::Point& p) const {
    const auto& view = core::View3DState;
    double u = 0, v = 0, depth = 0;
    graphs::ProjectPoint(view, x, y, z, u, v, depth);
    // A point at or behind the eye would mirror or divide by zero: it is left out.
    if (view.viewerDistance > 0 && depth >= 0.95 * view.viewerDistance) return false;
    graphs::MapToPlotRect(rect_, 3600, 3600, 1, -1, 0.5f, 0.5f, 1, u, v);
    return graphs::ToPixel(u, v, p);
  }

 private:
  gfx::Rect rect_;
};

void ViewToPopup(graphs::C3DSettingDialog* popup, int bar_id, int position) {
  if (!popup || !*popup) return;
  popup->SetBarPosition(bar_id, position);
  // The positions are read back after the move and the moved one is replaced by the value asked
  // for, because the bar may have stopped short of it near the end of its range.
  graphs::ViewBarPositions shown = popup->Positions();
  if (bar_id == graphs::kView3DBarHorizontal) shown.h = position;
  if (bar_id == graphs::kView3DBarVertical) shown.v = position;
  if (bar_id == graphs::kView3DBarMagnification) shown.m = position;
  if (bar_id == graphs::kView3DBarPerspective) shown.p = position;
  popup->ShowPositions(shown);
}

void SetScales(double scale) { core::View3DState.scaleX = core::View3DState.scaleY = core::View3DState.scaleZ = scale; }

}  // namespace

// Fills two parallel arrays with the indices of the shown geometries and their normalised angles,
// in ascending order of angle. The return value, 0 to 10, is the number of entries filled; those
// after it are left untouched.
int ReflectanceViewGeometries(int geometry[10], float angle[10]) {
  int count = 0;
  const auto& g = core::SettingsBlock.WorkingGeometry;
  for (int i = 0; i < 10; ++i) {
    if (!ShownInGraph(core::SettingsBlock.GeometryKinds[i])) continue;
    const float in[4] = {g.IncidenceTheta[i], g.IncidencePhi[i], g.DetectionTheta[i], g.DetectionPhi[i]};
    float out[4] = {};
    core::NormaliseGeometry(in, out);
    geometry[count] = i;
    angle[count] = out[2];
    ++count;
  }
  // Both arrays are swapped together so that geometry[k] still belongs to angle[k]. Angles 45, 15,
  // 25 with indices 0, 1, 2 end as 15, 25, 45 with indices 1, 2, 0.
  for (int k = 0; k + 1 < count; ++k)
    for (int l = k + 1; l < count; ++l)
      if (angle[k] > angle[l]) {
        std::swap(angle[k], angle[l]);
        std::swap(geometry[k], geometry[l]);
      }
  return count;
}

// Takes the upper end of the first bracket that holds the value, both ends included: 62 gives 75,
// 50 gives 50 and 0 gives 1. Anything above 200 still gets 200, so such points land outside the
// frame.
double LabViewScale(double largest) {
  for (int j = 0; j < 15; ++j)
    if (kLabScaleTable[j] <= largest && largest <= kLabScaleTable[j + 1]) return kLabScaleTable[j + 1];
  return 200;
}

void PaintLabView(gfx::Canvas& dc, gfx::Size size) {
  const gfx::Rect client{0, 0, size.cx, size.cy};
  // The matching RestoreDC at the end puts back the clip region, pens, fonts and colours, so the
  // caller's canvas keeps its own settings.
  const int saved = dc.SaveDC();
  const gfx::Pen grid_pen = SolidPen(RGB(40, 40, 130)), frame_pen = SolidPen(RGB(50, 200, 200)),
                 ray_pen = SolidPen(RGB(255, 255, 0)), join_pen = SolidPen(RGB(50, 250, 10)),
                 circle_pen = SolidPen(RGB(255, 0, 0));
  const gfx::Font scale_font = GothicFont(), label_font = GothicFont();
  dc.FillSolidRect(client, RGB(0, 0, 0));
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 255, 255));

  float labels[10] = {};
  int label_count = 0;
  const auto& g = core::SettingsBlock.WorkingGeometry;
  for (int i = 0; i < 10; ++i)
    if (ShownInGraph(core::SettingsBlock.GeometryKinds[i]))
      labels[label_count++] = -g.IncidenceTheta[i] - g.DetectionTheta[i];

  // The work index is checked before it reaches WorkTable; outside the table the current
  // illuminant and observer are used.
  const int work = core::CurrentWork;
  const bool work_ok = work >= 0 && work < core::kWorkCount;
  const int illuminant = work_ok ? core::WorkTable[work].Illuminant : core::kIlluminantCurrent;
  const int observer = work_ok ? core::WorkTable[work].Observer : core::kObserverCurrent;
  const int count = core::SlotGeometryCount();
  const auto& spectra = core::MeasurementResult.Spectra;
  // The first value of the first geometry decides for the whole result: nonzero spectra are
  // converted to L*a*b*, otherwise stored L*a*b* values are taken, and with neither the loop below
  // values no point.
  const bool has_spectra = spectra[0][0] != 0;
  const bool has_lab = !has_spectra && core::ResultLab[0][0] != 0;
  core::ColourTriple lab[10] = {};
  bool valued[10] = {};
  double m = 0;
  for (int i = 0; i < count; ++i) {
    if (has_spectra) {
      core::ColourTriple xyz{};
      core::SpectrumToXYZ(spectra[i], xyz, illuminant, observer);
      core::XYZToLab(xyz, lab[i], illuminant, observer);
    } else if (has_lab) {
      lab[i] = {core::ResultLab[i][0], core::ResultLab[i][1], core::ResultLab[i][2]};
    } else {
      continue;  // no colour value: no point, ray, joining line or label
    }
    // A NaN or infinite coordinate has no pixel and an infinite one would spoil the common scale,
    // so such a geometry is left out of the scale and gets no ray, join, circle or label.
    valued[i] = std::isfinite(lab[i][0]) && std::isfinite(lab[i][1]) && std::isfinite(lab[i][2]);
    if (valued[i])
      for (double c : lab[i]) m = std::max(m, std::fabs(c));
  }
  // One scale serves all three axes: L* 62, a* -80 and b* 10 give a largest value of 80 and a
  // scale of 100. It is at least 1, so point() below can divide by it.
  const double s = LabViewScale(m);

  dc.SelectFont(scale_font);
  dc.SetTextColor(RGB(255, 0, 0));
  dc.TextOut(15, 15, Format("SCALE:%4.1f", s));
  dc.IntersectClipRect(client);

  const LabPlot plot(size);
  // A segment is drawn when both ends can be projected. With one end refused the whole segment is
  // dropped; it is not cut at the depth limit.
  auto line = [&](double x0, double y0, double z0, double x1, double y1, double z1) {
    gfx::Point a, b;
    if (!plot.At(x0, y0, z0, a) || !plot.At(x1, y1, z1, b)) return;
    dc.MoveTo(a);
    dc.LineTo(b);
  };

  dc.SelectPen(grid_pen);
  for (int j = 1; j <= 39; ++j) {
    const double v = 50.0 * j - 1000, w = 50.0 * j;
    line(v, -1000, 0, v, 1000, 0);
    line(-1000, v, 0, 1000, v, 0);
    line(0, v, 0, 0, v, 2000);
    line(v, 0, 0, v, 0, 2000);
    line(0, -1000, w, 0, 1000, w);
    line(-1000, 0, w, 1000, 0, w);
  }

  dc.SelectPen(frame_pen);
  // The modulo joins the last corner to the first, so four corners give a closed outline.
  auto loop = [&](const double(&c)[4][3]) {
    for (int k = 0; k < 4; ++k) {
      const double* a = c[k];
      const double* b = c[(k + 1) % 4];
      line(a[0], a[1], a[2], b[0], b[1], b[2]);
    }
  };
  loop({{-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}});
  loop({{0, -1000, 0}, {0, -1000, 2000}, {0, 1000, 2000}, {0, 1000, 0}});
  loop({{-1000, 0, 0}, {-1000, 0, 2000}, {1000, 0, 2000}, {1000, 0, 0}});
  line(-1000, 0, 0, 1000, 0, 0);
  line(0, -1000, 0, 0, 1000, 0);
  line(0, 0, 0, 0, 0, 2000);

  struct Arrow {
    gfx::Color colour;
    double tip[3], ends[3][3];
  };
  // Arrowheads just beyond the frame mark the directions in their own hue. The plot's y carries a*
  // and its x carries b*, so red and green lie along y, yellow and blue along x, and white points
  // up L*.
  const Arrow arrows[] = {
      {RGB(255, 255, 255), {0, 0, 2300}, {{0, 0, 2150}, {22, -22, 2250}, {-22, 22, 2250}}},
      {RGB(255, 0, 0), {0, 1300, 0}, {{0, 1150, 0}, {30, 1250, 0}, {-30, 1250, 0}}},
      {RGB(0, 255, 0), {0, -1300, 0}, {{0, -1150, 0}, {30, -1250, 0}, {-30, -1250, 0}}},
      {RGB(255, 255, 0), {1300, 0, 0}, {{1150, 0, 0}, {1250, 30, 0}, {1250, -30, 0}}},
      {RGB(0, 100, 255), {-1300, 0, 0}, {{-1150, 0, 0}, {-1250, 30, 0}, {-1250, -30, 0}}},
  };
  for (const Arrow& a : arrows) {
    dc.SelectPen(SolidPen(a.colour));
    for (const auto& e : a.ends) line(a.tip[0], a.tip[1], a.tip[2], e[0], e[1], e[2]);
  }

  // Swaps the axes and scales to plot units: b* goes to x, a* to y and L* to z, where L* has 2000
  // units and the others 1000 each way. At scale 100, L* 60, a* 20, b* -30 becomes (-300, 200,
  // 1200).
  auto point = [&](int i, double p[3]) {
    p[0] = lab[i][2] * 1000 / s;
    p[1] = lab[i][1] * 1000 / s;
    p[2] = lab[i][0] * 2000 / s;
  };
  dc.SelectFont(label_font);
  for (int i = 0; i < count; ++i) {
    if (!valued[i]) continue;
    double p[3];
    point(i, p);
    dc.SelectPen(ray_pen);
    line(0, 0, 0, p[0], p[1], p[2]);
    // The fifth and sixth geometries belong to different series; the last joins nothing.
    if (i != 4 && i + 1 < count && valued[i + 1]) {
      double q[3];
      point(i + 1, q);
      dc.SelectPen(join_pen);
      line(p[0], p[1], p[2], q[0], q[1], q[2]);
    }
    gfx::Point c;
    if (!plot.At(p[0], p[1], p[2], c)) continue;
    dc.SelectPen(circle_pen);
    dc.SelectStockObject(gfx::WHITE_BRUSH);
    dc.Ellipse(c.x - 5, c.y - 5, c.x + 5, c.y + 5);
    if (i < label_count) {
      dc.SetTextColor(RGB(100, 100, 100));
      dc.SetBkColor(RGB(0, 0, 0));
      dc.TextOut(c.x + 15, c.y + 12, Format("%5.1f", labels[i]));
    }
  }
  dc.RestoreDC(saved);
}

// --- the painters

void CZQMeasureDlg::RedrawGraph() {
  // Mode 1 is the L*a*b* view; every other value draws the reflectance surface.
  if (core::MeasureGraphMode == 1) {
    DrawLabView();
  } else {
    DrawReflectanceView();
  }
  // The pop-up's axes are redrawn with the graph so that both show the same view state.
  if (view_settings_ && *view_settings_) view_settings_->DrawViewAxes();
}

void CZQMeasureDlg::DrawReflectanceView() {
  int geometry[10] = {};
  float angles[10] = {};
  const int count = ReflectanceViewGeometries(geometry, angles);
  if (count == 0) return;  // the frame keeps its last picture
  core::AngleSpectra spectra[2] = {};
  // The chosen spectra are packed into consecutive rows, so that row i belongs to angles[i]. The
  // second set stays all zeros.
  for (int i = 0; i < count; ++i) spectra[0][i] = core::MeasurementResult.Spectra[geometry[i]];
  graphs::DrawReflectanceGraph(graph_pane_, graph_pane_.GetClientRect(), spectra, angles, count, 0);
}

void CZQMeasureDlg::DrawLabView() {
  const gfx::Rect client = graph_pane_.GetClientRect();
  // A pane without area has nothing to show, and no image of zero size is created for it.
  if (client.IsEmpty()) return;
  gfx::Image image = gfx::Image::Create(client.Width(), client.Height());
  {
    // The picture is built off screen and copied in one go, so the pane does not flicker. The
    // inner block ends this canvas before BitBlt reads the image.
    gfx::Canvas memory(image);
    PaintLabView(memory, {client.Width(), client.Height()});
  }
  auto dc = graph_pane_.GetDC();
  if (dc) dc->BitBlt(0, 0, client.Width(), client.Height(), image, 0, 0, gfx::SRCCOPY);
}

// --- view state

void CZQMeasureDlg::InitGraphView() {
  // The mode is set before ApplyViewPreset at the end, which picks its angles and distances by it.
  core::MeasureGraphMode = 0;
  rotate_drag_ = {};
  zoom_drag_ = {};
  // Owned by this window rather than free: an owned pop-up stays above the modal window it
  // steers, where a free one can fall behind it and leave the view with no settings to reach.
  view_settings_ = std::make_unique<graphs::C3DSettingDialog>(this);
  view_settings_->CreatePopup();
  view_settings_->SetOwnerKind(graphs::kOwnerMeasurement);
  // With a page of 5 a bar stops at its maximum minus 4, so a maximum of 100 would let it reach
  // 96.
  auto range = [](ui::ScrollBar& bar, int max, int pos) {
    ui::ScrollInfo info;
    info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
    info.nMin = 0;
    info.nMax = max;
    info.nPage = 5;
    info.nPos = pos;
    bar.SetScrollInfo(info, true);
  };
  // The ranges have to stand before a preset moves the bars, since a position is limited to the
  // range. These starting positions remain where an override of ApplyViewPreset returns without
  // setting a view.
  range(azimuth_bar_, graphs::kAngleBarMax, 360);
  range(elevation_bar_, graphs::kAngleBarMax, 360);
  range(magnification_bar_, graphs::kZoomBarMax, 100);
  ApplyViewPreset(0);
}

// Sets the view state and the bars together, because moving a bar from code does not call the
// scroll handlers. It does not redraw; the caller does that afterwards.
void CZQMeasureDlg::SetViewPreset(const ViewPreset& p) {
  core::View3DStateRecord& view = core::View3DState;
  view.viewerDistance = p.distance;
  view.offsetX = p.offsets[0];
  view.offsetY = p.offsets[1];
  view.offsetZ = p.offsets[2];
  view.tiltAngle = p.elevation;
  // The bars and drags here change turn and tilt but not roll, so a roll left in the shared view
  // state has to be cleared by the preset.
  view.rollAngle = 0;
  view.turnAngle = p.azimuth;
  azimuth_bar_.SetScrollPos(p.bar_azimuth);
  elevation_bar_.SetScrollPos(p.bar_elevation);
  magnification_bar_.SetScrollPos(p.bar_magnification);
  SetScales(p.scale);
}

void CZQMeasureDlg::ApplyViewPreset(int button) {
  struct Angles {
    double elevation, azimuth;
    int bar_azimuth, bar_elevation;
  };
  // The bar positions must agree with the scroll handlers: azimuth plus 405 and elevation plus
  // 360. So -45 stands at 360 and 15 at 375, while 270 is entered as -90, at 315. A pair out of
  // step would make the view jump at the next bar movement.
  static constexpr Angles kAngles[2][4] = {
      {{15, -45, 360, 375}, {90, 270, 315, 450}, {0, 270, 315, 360}, {0, 0, 405, 360}},
      {{15, -45, 360, 375}, {90, 90, 495, 450}, {0, 90, 495, 360}, {0, 0, 405, 360}},
  };
  const int mode = core::MeasureGraphMode == 1 ? 1 : 0;
  const Angles& a = kAngles[mode][std::clamp(button, 0, 3)];
  ViewPreset p;
  p.distance = mode == 0 ? 1500 : 5000;
  p.offsets[0] = p.offsets[1] = mode == 0 ? -150 : 0;
  p.offsets[2] = mode == 0 ? -150 : -1000;
  p.elevation = a.elevation;
  p.azimuth = a.azimuth;
  p.bar_azimuth = a.bar_azimuth;
  p.bar_elevation = a.bar_elevation;
  SetViewPreset(p);
  RedrawGraph();
}

// The preset buttons' ids are taken as consecutive from the first one; ApplyViewPreset clamps a
// number outside 0 to 3.
void CZQMeasureDlg::OnViewPreset(int id) { ApplyViewPreset(id - kMeasureViewTri); }

void CZQMeasureDlg::SetGraphMode(int mode) {
  // Switches only from the opposite mode: a request for 1 needs the present mode to be 0. The
  // preset below is applied either way, so choosing the current mode again resets the view.
  if (core::MeasureGraphMode == 1 - mode) core::MeasureGraphMode = mode;
  DrawSelectorLamps();
  ApplyViewPreset(0);
  // An override of ApplyViewPreset may draw another view or none, so the graph is drawn here in
  // any case.
  RedrawGraph();
}

// GetWindowRect answers in screen coordinates, while the mouse handlers compare client points,
// hence the conversion.
gfx::Rect CZQMeasureDlg::ControlRect(int id) const {
  gfx::Rect r = GetDlgItem(id).GetWindowRect();
  ScreenToClient(&r);
  return r;
}

gfx::Rect CZQMeasureDlg::ViewArea() const { return ControlRect(kMeasureGraphPane); }

// The flag tells OnLButtonDown whether a click on the edge of the box counts as inside.
gfx::Rect CZQMeasureDlg::SlotBox(bool& inclusive) const {
  inclusive = true;
  return ControlRect(kMeasureSlotPane);
}

// --- bars

void CZQMeasureDlg::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id != kMeasureAzimuthBar && id != kMeasureMagnificationBar) {
    Dialog::OnHScroll(code, pos, bar);
    return;
  }
  // The end of a scroll brings no new position, so there is nothing to redraw.
  if (code == ui::SB_ENDSCROLL) return;
  const bool azimuth = id == kMeasureAzimuthBar;
  const int position =
      graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, azimuth ? graphs::kAngleBarMax : graphs::kZoomBarMax);
  bar.SetScrollPos(position);
  // The position asked for, not the bar's (its page keeps it 4 short of the end).
  if (azimuth) {
    // Position 405 is an azimuth of 0 degrees, and 360 gives -45.
    core::View3DState.turnAngle = position - 405;
  } else {
    SetScales(position / 100.0);
  }
  RedrawAfterViewChange();
  Dialog::OnHScroll(code, pos, bar);
}

void CZQMeasureDlg::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kMeasureElevationBar) {
    Dialog::OnVScroll(code, pos, bar);
    return;
  }
  const int position = graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, graphs::kAngleBarMax);
  bar.SetScrollPos(position);
  // Position 360 is level, and 375 gives a tilt of 15 degrees.
  core::View3DState.tiltAngle = position - 360;
  RedrawAfterViewChange();
  Dialog::OnVScroll(code, pos, bar);
}

// --- mouse

void CZQMeasureDlg::OnLButtonDown(unsigned flags, ui::Point pt) {
  bool inclusive = true;
  const gfx::Rect box = SlotBox(inclusive);
  const bool in_box =
      inclusive ? (box.left <= pt.x && pt.x <= box.right && box.top <= pt.y && pt.y <= box.bottom) : Inside(box, pt);
  // The height is tested because the row below is found by dividing by an eighth of it.
  if (in_box && box.Height() > 0) {
    // The box has eight rows and the first is the header, hence the minus one. In a box 160 high,
    // a click 50 below the top gives 50 / 20 = 2.5, so row 1, the second slot. A click on the
    // header gives -1 and is dropped by the range test.
    const int row = static_cast<int>((pt.y - box.top) / (box.Height() / 8.0)) - 1;
    if (row >= 0 && row < core::kMeasurementSlots) {
      // A click toggles between 1 and 2; a slot with any other value stays as it is.
      int& use = core::SlotUse[row];
      if (use == 1) {
        use = 2;
      } else if (use == 2) {
        use = 1;
      }
      UpdateResultAverage();
    }
    // The panels are drawn after the average has been renewed, since they show the result as well
    // as the slots.
    DrawSlotPanel();
    DrawSpectralPanel();
    DrawValuesPanel();
    RedrawGraph();
  }
  if (Inside(ViewArea(), pt)) {
    rotate_drag_ = {true, pt, 0, 0};
    // With the capture held, the drag goes on receiving moves when the pointer leaves the window.
    ui::SetCapture(*this);
  }
  Dialog::OnLButtonDown(flags, pt);
}

void CZQMeasureDlg::OnMouseMove(unsigned flags, ui::Point pt) {
  Dialog::OnMouseMove(flags, pt);
  auto& view = core::View3DState;
  if (rotate_drag_.active) {
    // One bar step for every 10 pixels, counted from the start of the drag so that leftover pixels
    // are not lost. At 25 pixels h is 2; if the last move had reached 1, the bar advances by 1.
    const int h = (pt.x - rotate_drag_.start.x) / 10;
    const int v = (pt.y - rotate_drag_.start.y) / 10;
    const int azimuth = azimuth_bar_.GetScrollPos() + (h - rotate_drag_.last_h);
    rotate_drag_.last_h = h;
    const int elevation = elevation_bar_.GetScrollPos() + (v - rotate_drag_.last_v);
    rotate_drag_.last_v = v;
    azimuth_bar_.SetScrollPos(azimuth);
    ViewToPopup(view_settings_.get(), graphs::kView3DBarHorizontal, azimuth);
    elevation_bar_.SetScrollPos(elevation);
    ViewToPopup(view_settings_.get(), graphs::kView3DBarVertical, elevation);
    view.turnAngle = azimuth - 405;
    view.tiltAngle = elevation - 360;
    RedrawAfterViewChange();
  }
  // Tested separately from the rotation, so both drags can run at once. Each 3 pixels downwards
  // add one step: 30 pixels take the bar from 60 to 70 and the scale to 0.7.
  if (zoom_drag_.active) {
    const int s = (pt.y - zoom_drag_.start.y) / 3;
    const int magnification = magnification_bar_.GetScrollPos() + (s - zoom_drag_.last);
    zoom_drag_.last = s;
    magnification_bar_.SetScrollPos(magnification);
    ViewToPopup(view_settings_.get(), graphs::kView3DBarMagnification, magnification);
    SetScales(magnification / 100.0);
    RedrawAfterViewChange();
  }
}

void CZQMeasureDlg::EndRotateDrag() {
  rotate_drag_ = {};
  ui::ReleaseCapture();
  ui::SetActiveWindow(*this);
}

// Mirrors OnRButtonDown: the capture is given back when a window with one of the listed captions
// exists.
void CZQMeasureDlg::EndZoomDrag() {
  zoom_drag_ = {};
  for (const char* title : kCaptureTitles)
    if (ui::FindWindow("", title)) ui::ReleaseCapture();
}

void CZQMeasureDlg::OnLButtonUp(unsigned flags, ui::Point pt) {
  Dialog::OnLButtonUp(flags, pt);
  // A left release ends a zoom drag as well, but only when a rotation was running.
  if (!rotate_drag_.active) return;
  EndRotateDrag();
  if (zoom_drag_.active) EndZoomDrag();
}

void CZQMeasureDlg::OnRButtonDown(unsigned flags, ui::Point pt) {
  if (!Inside(ViewArea(), pt)) return;
  zoom_drag_ = {true, pt, 0};
  // With any other caption of this window the drag runs without a capture.
  for (const char* title : kCaptureTitles)
    if (ui::Window w = ui::FindWindow("", title)) ui::SetCapture(w);
  Dialog::OnRButtonDown(flags, pt);
}

void CZQMeasureDlg::OnRButtonUp(unsigned flags, ui::Point pt) {
  if (zoom_drag_.active) EndZoomDrag();
  if (rotate_drag_.active) EndRotateDrag();
  Dialog::OnRButtonUp(flags, pt);
}

bool CZQMeasureDlg::OnMouseWheel(unsigned flags, short delta, ui::Point pt) {
  if (!Inside(ViewArea(), pt)) return true;
  // The pop-up's perspective bar is the wheel's memory between notches. Without the pop-up each
  // notch starts again from 200 and gives 210 or 190. The size of delta is ignored; its sign alone
  // counts.
  int p = view_settings_ && *view_settings_ ? view_settings_->Positions().p : 200;
  if (delta > 0) p += 10;
  if (delta < 0) p -= 10;
  ViewToPopup(view_settings_.get(), graphs::kView3DBarPerspective, p);
  // Scale and viewer distance both follow from the perspective position, so a turn of the wheel
  // replaces the scale set by the magnification bar.
  SetScales(graphs::PerspectiveScale(p));
  core::View3DState.viewerDistance = graphs::PerspectiveDistanceNear(p);
  RedrawGraph();
  return Dialog::OnMouseWheel(flags, delta, pt);
}

// The pop-up answers a double-click on the graph pane where this window's own layout puts the
// pane, not at the pane's place in another layout.
void CZQMeasureDlg::ShowViewSettingsPopup(ui::Point pt) {
  if (Inside(ControlRect(kMeasureGraphPane), pt) && (core::MeasureGraphMode == 0 || core::MeasureGraphMode == 1) &&
      view_settings_ && *view_settings_) {
    // The pop-up is placed in screen coordinates, 360 pixels left of the pane. SWP_NOSIZE makes
    // the two zeros for its size irrelevant.
    const gfx::Rect pane = graph_pane_.GetWindowRect();
    view_settings_->SetWindowPos(ui::ZOrder::kTopMost, pane.left - 360, pane.top, 0, 0,
                                 ui::SWP_NOSIZE | ui::SWP_SHOWWINDOW);
  }
}

// --- the pop-up's messages; both answer 1, since a 0 makes the pop-up report an error

bool CZQMeasureDlg::OnCopyData(ui::Window sender, const ui::CopyData& data) {
  // Takes azimuth, elevation and magnification, in that order. Only the bars move here; the redraw
  // has its own message, handled in OnViewRedrawRequest.
  azimuth_bar_.SetScrollPos(data.IntAt(0));
  elevation_bar_.SetScrollPos(data.IntAt(1));
  magnification_bar_.SetScrollPos(data.IntAt(2));
  Dialog::OnCopyData(sender, data);
  return true;
}

std::intptr_t CZQMeasureDlg::OnViewRedrawRequest(std::uintptr_t /*wparam*/, std::intptr_t lparam) {
  if (lparam == 1) RedrawGraph();
  return 1;
}

void CZQMeasureDlg::OnDestroy() {
  Dialog::OnDestroy();
  // The pop-up's window is destroyed before its object is released. The empty pointer then makes
  // the tests on view_settings_ fail for any later call.
  if (view_settings_ && *view_settings_) view_settings_->DestroyWindow();
  view_settings_.reset();
}

// --- the Vexa window

void CZQMeasureDlgMarrett::ApplyViewPreset(int button) {
  if (core::VexaView == 5) {
    CZQMeasureDlg::ApplyViewPreset(button);
    return;
  }
  // Other views have no presets, so the view state and bars stay untouched.
  if (core::VexaView != 2) return;
  struct Angles {
    double elevation, azimuth;
    int bar_azimuth, bar_elevation;
  };
  // The bar positions follow the same 405 and 360 offsets as in the base window, because the
  // scroll handlers are shared.
  static constexpr Angles kAngles[4] = {{15, -45, 360, 375}, {90, 0, 405, 450}, {0, 270, 315, 360}, {0, 0, 405, 360}};
  const Angles& a = kAngles[std::clamp(button, 0, 3)];
  ViewPreset p;
  p.distance = 4000;
  p.offsets[0] = p.offsets[1] = -500;
  p.offsets[2] = -250;
  p.elevation = a.elevation;
  p.azimuth = a.azimuth;
  p.scale = 0.9;
  p.bar_azimuth = a.bar_azimuth;
  p.bar_elevation = a.bar_elevation;
  p.bar_magnification = 60;
  SetViewPreset(p);
  DrawVexaView();
}

void CZQMeasureDlgMarrett::RedrawAfterViewChange() {
  // A view other than 2 or 5 draws nothing here, though the shared handlers have already changed
  // the view state.
  if (core::VexaView == 2) DrawVexaView();
  if (core::VexaView == 5) RedrawGraph();
}

gfx::Rect CZQMeasureDlgMarrett::ViewArea() const {
  return ControlRect(core::VexaView == 2 ? kMeasureImagePane : kMeasureGraphPane);
}

gfx::Rect CZQMeasureDlgMarrett::SlotBox(bool& inclusive) const {
  // Edge clicks do not count in this window, unlike in the base one.
  inclusive = false;
  return ControlRect(kMeasureSlotPane);
}

}  // namespace gui::measurement
