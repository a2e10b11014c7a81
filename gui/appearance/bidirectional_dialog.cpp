/*
 * Shows the current side's goniometric reflectance and colour as one of six pictures, or as a
 * calibration picture that takes precedence over them. Opening fills the controls, sorts the
 * imported rows into geometry cells and builds the model. After that, handlers change the shared
 * state in core and repaint through DrawCurrentView, which picks the painter from that state. The
 * selector bar holds either a colour quantity or a wavelength band, so a change of view has to
 * reset it before drawing. The relief, colour grid and panel strip are costly to evaluate and are
 * kept under a key of the settings they depend on, so turning the view only repaints them. Mouse,
 * zoom and pop-up handling is passed on to view_.
 */
#include "gui/appearance/bidirectional_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "appearance/cg/cg_output.h"
#include "core/colour/cielab.h"
#include "core/colour/gonio_tables.h"
#include "core/data/records/delimited_text.h"
#include "core/data/settings_block.h"
#include "core/data/state/angle_display_state.h"
#include "core/data/state/bidirectional_state.h"
#include "core/data/state/cg_image_bands.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_sides.h"
#include "gui/appearance/open.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/off_screen.h"
#include "gui/graphs/stepped_scale.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::appearance {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;
using namespace bidi;

::appearance::GeometryCellTable BidirectionalCells;

namespace {

// The pop-up of owner kind 17 reads the view kind from here.
std::int32_t& ViewKind() { return core::BrdfImageDisplayMode; }

// Both the control list and the template are function statics: they are built on the first call,
// and the reference handed to the Dialog base stays valid for each later opening.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c;
    const auto frame = [&](int id, int x, int y, int w, int h, bool shown = true) {
      c.push_back({id, ControlKind::kFrame, "", x, y, w, h, ui::SS_BLACKFRAME, 0, shown ? 0u : ui::kHidden});
    };
    const auto button = [&](int id, const char* text, int x, int y, int w, int h, bool shown = true) {
      c.push_back({id, ControlKind::kButton, text, x, y, w, h, ui::WS_TABSTOP, 0, shown ? 0u : ui::kHidden});
    };
    const auto label = [&](int id, const char* text, int x, int y, int w, bool shown = true) {
      c.push_back({id, ControlKind::kStatic, text, x, y, w, 10, ui::SS_LEFT, 0, shown ? 0u : ui::kHidden});
    };
    frame(kGraph, 1, 2, 650, 521);
    frame(kFlake, 654, 2, 85, 138);
    static const char* kViews[6] = {"L*a*b* Graph",      "REF Graph",         "REF Graph 2",
                                    "Color Image on 3D", "Color Image on 2D", "Total Image"};
    // Rows stand 15 units apart and are 14 high, so the sixth button starts at 144 + 75 = 219 and
    // ends at 233, just above the calibration button at 236. The index i is also the view kind
    // that OnViewButton stores and DrawMarks lights.
    for (int i = 0; i < 6; ++i) {
      button(kViewButtons[i], kViews[i], 666, 144 + 15 * i, 73, 14);
      frame(kViewMarks[i], 654, 144 + 15 * i, 10, 14);
    }
    button(kCalibration, "Calibration Coef.", 666, 236, 73, 14);
    frame(kCalibrationMark, 654, 236, 10, 14);
    label(-1, "Type", 654, 256, 20);
    c.push_back({kType, ControlKind::kComboBox, "", 676, 254, 63, 60, ui::CBS_DROPDOWNLIST | ui::WS_TABSTOP});
    frame(kRoleMarks[0], 654, 270, 10, 10);
    button(kRoleButtons[0], "", 666, 270, 10, 10);
    // From here the second role pair, the Phai list and the two cell buttons are created hidden.
    // They still exist as controls, so BuildGeometryCells can fill the list, and DrawMarks has to
    // test visibility before it paints the second mark.
    label(-2, "Phai", 680, 270, 20, false);
    frame(kRoleMarks[1], 654, 282, 10, 10, false);
    button(kRoleButtons[1], "", 666, 282, 10, 10, false);
    c.push_back({kPhai, ControlKind::kComboBox, "", 700, 270, 39, 60, ui::CBS_DROPDOWNLIST, 0, ui::kHidden});
    button(kNextCell, "<", 700, 284, 19, 10, false);
    button(kPreviousCell, ">", 720, 284, 19, 10, false);
    c.push_back({kSelectorBar, ControlKind::kScrollBar, "", 654, 298, 52, 10});
    label(kSelectorText, "", 708, 298, 31);
    label(-1, "Illuminant Angle(deg.)", 654, 312, 85);
    c.push_back({kIlluminantBar, ControlKind::kScrollBar, "", 654, 323, 52, 10});
    label(kIlluminantText, "", 708, 323, 31);
    AddViewPresetButtons(c, 654, {342, 368, 394, 420}, 22, 25);
    c.push_back({kViewV, ControlKind::kScrollBar, "", 680, 342, 10, 103, ui::SBS_VERT});
    c.push_back({kViewH, ControlKind::kScrollBar, "", 654, 448, 36, 10});
    c.push_back({kMagnify, ControlKind::kScrollBar, "", 654, 460, 36, 10});
    c.push_back({-1, ControlKind::kGroupBox, "Scale", 697, 336, 42, 92});
    button(kUp, "Up", 703, 347, 32, 16);
    button(kNt, "NT", 703, 365, 32, 16);
    button(kDown, "Down", 703, 383, 32, 16);
    frame(kAutoMark, 703, 404, 6, 16);
    button(kAuto, "Auto", 711, 404, 24, 16);
    button(kToCg, "to CG", 697, 432, 42, 16);
    button(kShader, "Shader", 697, 452, 42, 16);
    button(ui::IDCANCEL, "Return", 654, 500, 85, 20);
    return c;
  }();
  static const ui::DialogTemplate t{kBidirectionalDialogId,
                                    "Simulation",
                                    742,
                                    526,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Sets range, page and position in one call. A Windows scroll bar stops at nMax - nPage + 1, so
// with the page of 1 used here the thumb can reach max itself: 90 gives positions 0 to 90.
void SetBar(ui::ScrollBar bar, int max, int page, int position) {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = static_cast<unsigned>(page);
  info.nPos = position;
  bar.SetScrollInfo(info);
}

// The wavelength selector steps over the measuring conditions' bands of the instrument.
int SelectorBands() { return std::clamp(static_cast<int>(core::MeasureConditions.InstrumentBandCount), 1, 35); }

// Indexed by the selector position 0..7. The order has to match the array q in DrawHemisphere, or
// the label would name a different quantity from the one drawn.
const char* const kQuantityLabels[8] = {"L*", "a*", "b*", "c*", "h Deg.", "X", "Y", "Z"};

// Rows of the import that belong to the current cell. An index outside the table, as when no cells
// were built, yields a shared empty list, so callers can loop over it without a check of their own
// but must test empty() before taking the first row.
const std::vector<std::int32_t>& CellRows() {
  static const std::vector<std::int32_t> kNone;
  const auto& rows = BidirectionalCells.CellMemberRows;
  const int c = core::Sim6CurrentCell;
  return c >= 0 && c < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(c)] : kNone;
}

// The scroll position after `code`, clamped to 0 .. top; End goes to `end`.
int StepBar(int current, int code, int pos, int top, int end) {
  // Page clicks move by one step like the arrows. Codes not listed, such as the end-of-scroll
  // notice, leave the position as it is.
  int p = current;
  switch (code) {
    case ui::SB_LINELEFT:
    case ui::SB_PAGELEFT:
      --p;
      break;
    case ui::SB_LINERIGHT:
    case ui::SB_PAGERIGHT:
      ++p;
      break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      p = pos;
      break;
    case ui::SB_LEFT:
      p = 0;
      break;
    case ui::SB_RIGHT:
      p = end;
      break;
    default:
      break;
  }
  // Steps past either end and thumb positions out of range are caught here, so the result can
  // index the label table when top is 7.
  return std::clamp(p, 0, top);
}

}  // namespace

// Picks the entry of the step table that the graph is scaled to. Mode 2 takes the index set by Up
// and Down and ignores m; it is held to 1 or more, because entry 0 serves only as the lower bound
// of the first bracket. The other modes look up the bracket that holds m.
int Sim6ScaleIndexFor(double m, bool automatic_stores) {
  if (core::Sim6ScaleMode == 2) return std::clamp(static_cast<int>(core::Sim6ScaleIndex), 1, core::kSim6ScaleSteps - 1);
  const graphs::SteppedScaleRule rule{0, 18, -1, true, true};
  const int found = graphs::SteppedScaleIndex(core::Sim6ScaleSteps, m, rule);
  // The rule reports -1 when no bracket holds m; the last step, 19, is then used.
  const int index = found < 0 ? 19 : found;
  // A value past the table sets the last step in the automatic mode too.
  if (core::Sim6ScaleMode == 0 || automatic_stores || found < 0) core::Sim6ScaleIndex = index;
  return index;
}

// The view host gets the owner kind, the three view bars and three callbacks: the hit test, the
// repaint, and the pop-up's place, 360 left of the window's right edge. The callbacks capture
// this, so they are valid only while the dialog lives. The hemisphere grid is allocated once here
// and refilled at each draw.
CZQSimulate6::CZQSimulate6(ui::Window parent)
    : Dialog(Template(), parent),
      view_(*this, {17, kViewH, kViewV, kMagnify, [this](ui::Point pt) { return OverGraph(pt); },
                    [this] { DrawCurrentView(); },
                    [](const ui::Rect& own) {
                      return ui::Point{own.right - 360, own.top};
                    },
                    true, true, true}),
      hemisphere_(std::make_unique<HemisphereGrid>()) {}

CZQSimulate6::~CZQSimulate6() = default;

// The two text members reach the screen only through UpdateData(false), so a handler that changes
// one has to call it afterwards.
void CZQSimulate6::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, kSelectorText, selector_text_);
  ui::DDX_Text(dx, kIlluminantText, illuminant_text_);
}

// The base call comes first because it creates the controls used below. The model has to exist
// before OnViewTri, which draws at once and may dereference it. The view kind, the roles and the
// angle start afresh at each opening, while the calibration flag is kept as RunSimulation6 left
// it.
bool CZQSimulate6::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  ViewKind() = 0;
  core::Sim6AutoScale = 0;
  // Theta in is the selected role and phai in is not, which lights the first role mark.
  // BuildGeometryCells reads these roles further down, so they are set before it runs.
  const std::int32_t roles[4] = {1, 0, 2, 3};
  std::copy(std::begin(roles), std::end(roles), core::Sim6AxisRoles);
  core::Sim6CurrentCell = 0;
  core::Sim6IlluminantAngle = 45;
  illuminant_text_ = "45";
  SetBar(GetDlgItem<ui::ScrollBar>(kIlluminantBar), 90, 1, core::Sim6IlluminantAngle);
  core::SampleImageWidth = core::SampleImageHeight = 0;

  ui::ComboBox type = GetDlgItem<ui::ComboBox>(kType);
  // The order of the entries fixes the data mode: the list index is stored directly as
  // Sim6DataMode, and mode 0 is the one that evaluates free geometries for the hemisphere and the
  // relief.
  for (const char* t : {"BRDF", "5Angle", "InPlane"}) type.AddString(t);
  core::Sim6DataMode = 0;
  type.SetCurSel(0);
  BuildGeometryCells();

  model_ = ::appearance::BuildBidirectionalModel(core::CurrentSide, core::RuduMachineParams.PtbCorrection);
  core::Sim6GeometryCount = model_->geometry_count;
  core::Sim6BandCount = model_->band_count;
  // Opened on the calibration view, the selector reads bands from the start.
  if (core::Sim6CalibrationView == 1) {
    SetWavelengthSelector();
  } else {
    SetQuantitySelector();
  }
  OnViewTri();
  return true;
}

// Sorts the imported rows into cells by the current axis roles and lists the incident phai values.
// If nothing could be built it leaves early, the Phai list stays empty, and the other views can
// still draw from the model.
void CZQSimulate6::BuildGeometryCells() {
  const auto& r = core::Sim6AxisRoles;
  // The cell builder's axis order is theta in, theta out, phai in, phai out.
  const std::array<int, 4> roles = {r[0], r[2], r[1], r[3]};
  ::appearance::BuildGeometryCells(::appearance::SpectralCellRows(), roles, {200, 1000, 2}, BidirectionalCells);
  if (!BidirectionalCells.built) return;
  if (BidirectionalCells.SkippedRows > 0)
    platform::prompt::MessageBox(Format("%d rows do not fit the geometry cells and are not shown.",
                                        static_cast<int>(BidirectionalCells.SkippedRows)),
                                 "", platform::prompt::MB_OK);
  // Axis 2 in the builder's order is phai in. The list is emptied first so that a second build
  // would not append to the old values.
  ui::ComboBox phai = GetDlgItem<ui::ComboBox>(kPhai);
  phai.ResetContent();
  for (int h = 0; h < BidirectionalCells.AxisValueCounts[2]; ++h)
    phai.InsertString(-1, Format("%5.1f", BidirectionalCells.AxisValues[2][h]));
  phai.SetCurSel(0);
}

// Index, text and bar position are reset together. A band index left over from a wavelength view,
// say 20, would otherwise be taken as a quantity and clamped to Z.
void CZQSimulate6::SetQuantitySelector() {
  SetBar(GetDlgItem<ui::ScrollBar>(kSelectorBar), 7, 1, 0);
  core::Sim6SelectorIndex = 0;
  selector_text_ = "L*";
  UpdateData(false);
}

// The last position is one less than the band count, so 35 bands give positions 0 to 34. The text
// shows the first wavelength of the range, which is what index 0 stands for.
void CZQSimulate6::SetWavelengthSelector() {
  SetBar(GetDlgItem<ui::ScrollBar>(kSelectorBar), SelectorBands() - 1, 1, 0);
  core::Sim6SelectorIndex = 0;
  selector_text_ = Format("%3dnm", core::SettingsBlock.WavelengthRange[0]);
  UpdateData(false);
}

void CZQSimulate6::OnPaint() {
  // Constructing the paint context marks the window as painted; without it Windows would keep
  // sending paint messages. The drawing itself goes to the child frames and does not use this dc.
  ui::PaintDC dc(*this);
  DrawCurrentView();
  DrawFlakePanel();
  DrawMarks();
}

// The calibration view is tested first and covers whatever kind is stored. The kind is kept, so
// the pop-up that reads it and the yellow mark still refer to the last picture chosen.
void CZQSimulate6::DrawCurrentView() {
  if (core::Sim6CalibrationView == 1) {
    DrawReflectanceHemisphere();
  } else {
    switch (ViewKind()) {
      case 0:
        DrawColourHemisphere();
        break;
      case 1:
        DrawReflectanceHemisphere();
        break;
      case 2:
        DrawReflectanceRelief();
        break;
      case 3:
        DrawColourDome();
        break;
      case 4:
        DrawColourMap();
        break;
      case 5:
        DrawTotalImage();
        break;
      default:
        break;
    }
  }
  view_.DrawAxes();
}

void CZQSimulate6::DrawMarks() {
  const auto fill = [&](int id, gfx::Color c) {
    ui::Window w = GetDlgItem(id);
    if (auto dc = w.GetDC()) dc->FillSolidRect(w.GetClientRect(), c);
  };
  const auto lamp = [&](int id, int state, gfx::Color on) {
    // The template hides the second role button and its mark.
    if ((state == 0 || state == 1) && GetDlgItem(id).GetStyle() & ui::WS_VISIBLE)
      fill(id, state == 1 ? on : gfx::RGB(0, 0, 0));
  };
  // The six view marks work as one group: the chosen one is yellow and the rest are black. The
  // calibration mark is separate, so both it and a view mark can be lit.
  const int kind = ViewKind();
  if (kind >= 0 && kind <= 5)
    for (int i = 0; i < 6; ++i) fill(kViewMarks[i], i == kind ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  lamp(kCalibrationMark, core::Sim6CalibrationView, gfx::RGB(250, 100, 250));
  lamp(kAutoMark, core::Sim6AutoScale, gfx::RGB(0, 255, 0));
  lamp(kRoleMarks[0], core::Sim6AxisRoles[0], gfx::RGB(0, 255, 0));
  lamp(kRoleMarks[1], core::Sim6AxisRoles[1], gfx::RGB(0, 255, 0));
}

void CZQSimulate6::DrawFlakePanel() {
  ui::Window frame = GetDlgItem(kFlake);
  const gfx::Rect client = frame.GetClientRect();
  if (auto dc = frame.GetDC()) dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  // Static buffers keep the large tables off the stack. They hold the values of the previous call,
  // so they are cleared first; otherwise a side with fewer geometries would show rows of the one
  // before it.
  static graphs::GridSpectrum spectra[::appearance::kBidirectionalRows];
  std::fill(std::begin(spectra), std::end(spectra), graphs::GridSpectrum{});
  const int side = std::clamp(static_cast<int>(core::CurrentSide), 0, core::kSideCount - 1);
  // The stored count is clamped before it is used as a row bound, so a negative count copies
  // nothing and one above 100 stops at 100.
  for (int r = 0; r < std::clamp(static_cast<int>(core::Sim6GeometryCount), 0, 100); ++r)
    std::copy_n(core::SideSpectra[side][r], 35, spectra[r].begin());
  // The colours are handed over all zero; only the spectra carry data here.
  static core::ColourTriple xyz[::appearance::kBidirectionalRows];
  std::fill(std::begin(xyz), std::end(xyz), core::ColourTriple{});
  graphs::PaintFlakeImageOnGrid(frame, graphs::FlakeStripLayout(client, 300, 800, 0.1f, 1.0f, 0, 240, 100, 700, 500),
                                spectra, xyz, 0, 0);
}

// Largest magnitude of the selected band or quantity over the imported rows of the current cell,
// used to choose the scale. An empty cell gives 0. Values that are not finite are skipped, and
// since the absolute value counts, an a* of -30 asks for the same scale as +30.
double CZQSimulate6::CellMaximum(bool spectral) const {
  const int sel = core::Sim6SelectorIndex;
  double m = 0;
  for (const std::int32_t row : CellRows()) {
    double v = 0;
    if (spectral) {
      // The import holds percent from 380 nm; the goniometric spectra fractions of the range's bands.
      const int w = std::clamp((core::SettingsBlock.WavelengthRange[0] + 10 * sel - 380) / 10, 0, 40);
      v = core::SpectralRowTable.Values[row][w] / 100.0;
    } else if (sel >= 0 && sel < 5) {
      v = core::SpectralRowTable.Colour[row][sel];
    }  // the import has no X, Y, Z: those keep the first step
    if (std::isfinite(v)) m = std::max(m, std::fabs(v));
  }
  return m;
}

// Fills the hemisphere for the selected band or quantity and paints it. The grid is evaluated
// again at every call, with no cache, so changes of selector, angle or calibration view need no
// invalidation here.
void CZQSimulate6::DrawHemisphere(bool reflectance) {
  const int sel = core::Sim6SelectorIndex;
  const bool calibration = core::Sim6CalibrationView == 1;
  HemisphereGrid& g = *hemisphere_;
  // Clearing the grid is what gives the other data modes their zero values, since the loop below
  // is then skipped.
  g = HemisphereGrid{};
  // Only the BRDF data evaluates spectra; the five-angle and in-plane models have no values
  // for a hemisphere, whose surface then collapses to the centre.
  if (core::Sim6DataMode == 0) {
    const double ti = core::Sim6IlluminantAngle;
    // Nodes are 5 degrees apart: l runs over 0 to 360 in azimuth and i over 0 to 90 from the
    // normal, giving 73 by 19 nodes. Both 0 and 360 are stored, so the painter has a closing
    // column.
    for (int l = 0; l <= 72; ++l)
      for (int i = 0; i <= 18; ++i) {
        double geometry[4] = {ti, 0, 5.0 * i, 5.0 * l};
        // Every band of the 390..730 nm row, not only the measuring conditions' count: the
        // colour reads 400..700 nm from the second value on, and a count of 31 would leave its
        // 700 nm band at 0 and shift the hemisphere's colours.
        double s[35] = {};
        if (reflectance && calibration) {
          core::EvaluateGonioSpectrumIn(model_->calibration_set, geometry, s, 35);
          // A coefficient of 1 sits at 0.8 and every 0.1 of deviation moves 0.3. Without a
          // calibration set there are no coefficients: the surface stays at the centre rather
          // than mirrored through it at -2.2.
          if (model_->calibration)
            for (double& v : s) v = (v - 1) * 3 + 0.8;
        } else {
          core::EvaluateGonioSpectrum(geometry, s, 35);
        }
        float value = 0;
        if (reflectance) {
          value = static_cast<float>(s[std::clamp(sel, 0, 34)]);
        } else {
          // The colour path goes from spectrum to XYZ, then to L*a*b*, then to L*C*h. From lch
          // only chroma and hue are taken, because its lightness would repeat L*.
          const core::ColourTriple xyz = core::GonioRowXYZ(s);
          core::ColourTriple lab{}, lch{};
          core::XYZToLab(xyz, lab, 99, 99);
          core::LabToLCh(lab, lch);
          const double q[8] = {lab[0], lab[1], lab[2], lch[1], lch[2], xyz[0], xyz[1], xyz[2]};
          value = static_cast<float>(q[std::clamp(sel, 0, 7)]);
        }
        // A single node that is not finite falls to the centre instead of spoiling the projected
        // surface.
        g.value[l][i] = std::isfinite(value) ? value : 0.0f;
      }
  }
  hemisphere_factor_ = reflectance ? 1000 : 10;
  // The scale comes from the imported rows of the current cell, not from the grid just computed,
  // so the same cell and selector keep their scale while the illuminant angle moves.
  hemisphere_scale_ = core::Sim6ScaleSteps[Sim6ScaleIndexFor(CellMaximum(reflectance))];
  HemisphereLabels labels;
  labels.scale = hemisphere_scale_;
  // The angles in the label come from the first row of the cell. With no rows the label keeps its
  // defaults.
  const auto& rows = CellRows();
  if (!rows.empty()) {
    labels.theta = core::SpectralRowTable.Extra[0][rows[0]];
    labels.phai = core::SpectralRowTable.Extra[1][rows[0]];
  }
  graphs::PaintOffScreen(GetDlgItem(kGraph), [&](gfx::Canvas& dc, gfx::Rect client) {
    PaintHemisphere(dc, client, g, hemisphere_factor_, labels, core::Sim6IlluminantAngle, reflectance);
  });
}

void CZQSimulate6::DrawColourHemisphere() { DrawHemisphere(false); }
void CZQSimulate6::DrawReflectanceHemisphere() { DrawHemisphere(true); }

// Draws the selected band as a height field. Heights are logarithmic, so the scale step does not
// enter the grid or the paint call.
void CZQSimulate6::DrawReflectanceRelief() {
  // The step is still worked out and stored in both automatic modes, so that the shared index
  // follows the selected band while this view is open. In mode 2 it is left alone.
  if (core::Sim6ScaleMode != 2) Sim6ScaleIndexFor(CellMaximum(true), true);
  // The grid depends on the data mode, the illuminant angle and the band, so these form the key.
  // The model is not part of it, because it is built once per opening; code that replaces the
  // model would also have to drop the cached grids.
  const GridKey key{core::Sim6DataMode, core::Sim6IlluminantAngle, core::Sim6SelectorIndex};
  if (!relief_ || !(relief_key_ == key)) {
    if (!relief_) relief_ = std::make_unique<ReliefGrid>();
    const int sel = std::clamp(static_cast<int>(core::Sim6SelectorIndex), 0, 34);
    const double ti = core::Sim6IlluminantAngle;
    // Only the BRDF data has spectra at free geometries; the other modes lie flat on the floor.
    const bool brdf = core::Sim6DataMode == 0;
    FillReliefGrid(*relief_, [&](double to, double po) {
      if (!brdf) return 0.0f;
      double geometry[4] = {ti, 0, to, po};
      double s[35] = {};
      core::EvaluateGonioSpectrum(geometry, s, 35);
      return ::appearance::LogReflectanceHeight(s[sel]);
    });
    relief_key_ = key;
  }
  graphs::PaintOffScreen(GetDlgItem(kGraph), [&](gfx::Canvas& dc, gfx::Rect client) {
    PaintReliefView(dc, client, *relief_, core::Sim6IlluminantAngle);
  });
}

void CZQSimulate6::DrawColourDome() {
  const int rows = 30;
  // The third part of the key is fixed at 0 because colours do not depend on the selector, so
  // moving it causes no refill.
  const GridKey key{core::Sim6DataMode, core::Sim6IlluminantAngle, 0};
  // The grid is shared with DrawColourMap, which fills 60 rows. After the map the dome reuses that
  // grid, as 60 covers its 30; in the other order the map has to fill it again.
  if (!colours_ || !(colours_key_ == key) || colours_rows_ < rows) {
    if (!colours_) colours_ = std::make_unique<ColourGrid>();
    const int mode = core::Sim6DataMode;
    const double ti = core::Sim6IlluminantAngle;
    FillColourGrid(*colours_, rows,
                   [&](double to, double po) { return ::appearance::IlluminantNodeColour(*model_, mode, ti, to, po); });
    colours_key_ = key;
    colours_rows_ = rows;
  }
  graphs::PaintOffScreen(GetDlgItem(kGraph), [&](gfx::Canvas& dc, gfx::Rect client) {
    PaintColourDome(dc, client, *colours_, core::Sim6IlluminantAngle);
  });
}

// One pair of colours per measured geometry, measured beside modelled, in the order of the
// geometries. The count is clamped, so a count of 0 gives an empty list.
std::vector<GeometrySwatch> CZQSimulate6::Swatches() const {
  std::vector<GeometrySwatch> swatches;
  const int n = std::clamp(static_cast<int>(core::Sim6GeometryCount), 0, 100);
  for (int k = 0; k < n; ++k) {
    GeometrySwatch s;
    s.measured = ::appearance::MeasuredGeometryColour(*model_, k);
    s.model = ::appearance::MeasuredGeometryModelColour(*model_, core::Sim6DataMode, k);
    swatches.push_back(s);
  }
  return swatches;
}

// Evaluates the panel's 901 colour samples and, if asked, the spectral profile. A strip filled
// with its profile also serves a caller who wants colours alone, but not the other way round,
// hence the test on strip_profile_.
void CZQSimulate6::PanelSamples(bool profile) {
  // The gradation angle is scaled to whole thousandths so that it fits the integer key: 45.5
  // becomes 45500, and changes smaller than 0.001 degree may not trigger a refill.
  const GridKey key{core::Sim6DataMode, static_cast<int>(core::SettingsBlock.GradationAngle * 1000), 0};
  if (strip_ && strip_key_ == key && (strip_profile_ || !profile)) return;
  if (!strip_) strip_ = std::make_unique<PanelStrip>();
  PanelStrip& p = *strip_;
  const int mode = core::Sim6DataMode;
  const double lighting = core::SettingsBlock.GradationAngle;
  int bands = 0;
  for (int k = 0; k <= 900; ++k) {
    double s[35] = {};
    int n = 0;
    // Every fifth sample also yields a spectrum, so k = 0, 5 .. 900 fill the profile rows 0 to
    // 180. The other samples pass null and skip the spectral output.
    const bool row = profile && k % 5 == 0;
    p.colour[k] = ::appearance::PanelSampleColour(*model_, mode, k, lighting, row ? s : nullptr, row ? &n : nullptr);
    if (!row) continue;
    bands = std::clamp(std::min(static_cast<int>(core::Sim6BandCount), n), 2, 35);
    // Bands the sample did not deliver are set to 0 explicitly, since the strip is reused and
    // would otherwise keep heights from an earlier fill.
    for (int b = 0; b < 35; ++b) p.profile[k / 5][b] = b < n ? ::appearance::LogReflectanceHeight(s[b]) : 0.0f;
  }
  if (profile) p.bands = bands;
  strip_key_ = key;
  // Refilling without a profile records false here, because the profile rows still in the strip
  // belong to the old key.
  strip_profile_ = profile;
}

void CZQSimulate6::DrawColourMap() {
  const int rows = 60;
  const GridKey key{core::Sim6DataMode, core::Sim6IlluminantAngle, 0};
  // Needs the full 60 rows, so a grid left by the dome with 30 rows is refilled even when the key
  // matches.
  if (!colours_ || !(colours_key_ == key) || colours_rows_ < rows) {
    if (!colours_) colours_ = std::make_unique<ColourGrid>();
    const int mode = core::Sim6DataMode;
    const double ti = core::Sim6IlluminantAngle;
    FillColourGrid(*colours_, rows,
                   [&](double to, double po) { return ::appearance::IlluminantNodeColour(*model_, mode, ti, to, po); });
    colours_key_ = key;
    colours_rows_ = rows;
  }
  // Must run before the paint below, which is handed the strip. The colours are enough for this
  // view, so the profile is not requested.
  PanelSamples(false);
  const auto swatches = Swatches();
  graphs::PaintOffScreen(GetDlgItem(kGraph), [&](gfx::Canvas& dc, gfx::Rect client) {
    PaintColourMap(dc, client, colours_.get(), swatches, strip_.get(), core::Sim6IlluminantAngle);
  });
}

void CZQSimulate6::DrawTotalImage() {
  // Asks for the profile too and guarantees that strip_ exists, which the paint call relies on
  // when it dereferences it.
  PanelSamples(true);
  const auto swatches = Swatches();
  graphs::PaintOffScreen(GetDlgItem(kGraph), [&](gfx::Canvas& dc, gfx::Rect client) {
    PaintTotalView(dc, client, swatches, *strip_, core::Sim6IlluminantAngle);
  });
}

// Switches the picture. Pressing the button of the kind already stored does nothing, which keeps
// the user's turn and zoom.
void CZQSimulate6::OnViewButton(int id) {
  int kind = -1;
  for (int i = 0; i < 6; ++i)
    if (kViewButtons[i] == id) kind = i;
  if (kind < 0 || ViewKind() == kind) return;
  // The two hemisphere graphs start with a fresh fit to the data, dropping any manual step or
  // Auto. The other kinds keep the scale mode as it is.
  if (kind <= 1) {
    core::Sim6AutoScale = 0;
    core::Sim6ScaleMode = 0;
  }
  ViewKind() = kind;
  core::Sim6CalibrationView = 0;
  // The selector is reset before the redraw, since its index changes meaning between quantity and
  // band. Kinds 3 to 5 do not read it and leave it untouched.
  if (kind == 0) SetQuantitySelector();
  if (kind == 1 || kind == 2) SetWavelengthSelector();
  DrawMarks();
  // Resets the view angles for the new picture and draws it, so no separate repaint is needed.
  OnViewTri();
}

// Turns the calibration view on and leaves the stored kind alone. It goes off again in
// OnViewButton when another kind is chosen.
void CZQSimulate6::OnCalibrationCoef() {
  if (core::Sim6CalibrationView == 1) return;
  core::Sim6CalibrationView = 1;
  SetWavelengthSelector();
  DrawMarks();
  OnViewTri();
}

void CZQSimulate6::ScaleRepaint() {
  DrawMarks();
  DrawCurrentView();
  DrawFlakePanel();
}

void CZQSimulate6::OnScaleUp() {
  // Mode 2 has to be set before the repaint; in the other modes the draw would fit the scale again
  // and lose the step.
  core::Sim6ScaleMode = 2;
  // The highest step is 19 for the reflectance graph and 15 for the rest. An index already above
  // the limit, left by a fit to large data, is not pulled down; it just stops rising.
  const int limit = ViewKind() == 1 ? 19 : 15;
  if (core::Sim6ScaleIndex < limit) ++core::Sim6ScaleIndex;
  core::Sim6AutoScale = 0;
  ScaleRepaint();
}

// Returns to mode 0, in which each hemisphere draw fits the scale to the data and stores the step.
void CZQSimulate6::OnScaleNt() {
  core::Sim6ScaleMode = 0;
  core::Sim6AutoScale = 0;
  ScaleRepaint();
}

void CZQSimulate6::OnScaleDown() {
  core::Sim6ScaleMode = 2;
  // Stops at 1, because step 0 is only the lower bound of the first bracket and would make a scale
  // of zero.
  if (core::Sim6ScaleIndex > 1) --core::Sim6ScaleIndex;
  core::Sim6AutoScale = 0;
  ScaleRepaint();
}

void CZQSimulate6::OnScaleAuto() {
  core::Sim6AutoScale = core::Sim6AutoScale == 0 ? 1 : 0;
  // The flag doubles as the mode: on gives mode 1, off gives mode 0. The manual mode 2 ends either
  // way.
  core::Sim6ScaleMode = core::Sim6AutoScale;
  ScaleRepaint();
}

void CZQSimulate6::OnTypeChange() {
  const int sel = GetDlgItem<ui::ComboBox>(kType).GetCurSel();
  // A list without a selection reports a negative index; the previous data mode is then kept.
  if (sel >= 0) core::Sim6DataMode = sel;
  OnPaint();
}

void CZQSimulate6::OnPhaiChange() {
  if (core::Sim6AxisRoles[1] == 1) return;
  OnPaint();
}

// The two role buttons exclude each other, so each handler sets its own role and clears the other
// before the marks are redrawn.
void CZQSimulate6::OnRoleButton1() {
  core::Sim6AxisRoles[0] = 1;
  core::Sim6AxisRoles[1] = 0;
  DrawMarks();
}

void CZQSimulate6::OnRoleButton2() {
  core::Sim6AxisRoles[0] = 0;
  core::Sim6AxisRoles[1] = 1;
  DrawMarks();
}

void CZQSimulate6::OnNextCell() {
  // LastCell is the index of the last cell, not a count, so the step is allowed only while the
  // current cell is below it.
  if (core::Sim6CurrentCell < BidirectionalCells.LastCell) ++core::Sim6CurrentCell;
  OnPaint();
}

void CZQSimulate6::OnPreviousCell() {
  if (core::Sim6CurrentCell > 0) --core::Sim6CurrentCell;
  OnPaint();
}

// Hands the current side's spectra, its image bands and its sample name to the CG output. The
// buffers are static and cleared first, so rows and bands not copied below go out as zero rather
// than as leftovers of an earlier export.
void CZQSimulate6::OnToCg() {
  static ::appearance::MeasurementRow spectra[::appearance::kCgRows];
  std::fill(std::begin(spectra), std::end(spectra), ::appearance::MeasurementRow{});
  const int side = std::clamp(static_cast<int>(core::CurrentSide), 0, core::kSideCount - 1);
  const int bands = std::clamp(static_cast<int>(core::MeasureConditions.InstrumentBandCount), 0, 35);
  for (int r = 0; r < std::clamp(static_cast<int>(core::Sim6GeometryCount), 0, ::appearance::kCgRows); ++r)
    std::copy_n(core::SideSpectra[side][r], bands, spectra[r].begin());
  float image_bands[core::kCgImageAngles][core::kCgImageBandCount];
  core::CgImageBandFloats(image_bands);
  // The side's sample code, the first of its six values, stands bit for bit in place of the
  // first band value, as the export reads it.
  std::memcpy(&image_bands[0][0], &core::SideEffectValues[side].image_values[0], sizeof(float));
  float texture[10] = {};
  ::appearance::CgSample sample{spectra, nullptr, &image_bands[0][0], texture};
  // The length is bounded because a name that fills its 256 characters has no terminator. An empty
  // name is replaced by a fixed one in the call below.
  const std::string name(core::SideSampleName[side], strnlen(core::SideSampleName[side], 256));
  ::appearance::WriteCgOutput(sample, name.empty() ? "KVR_MTRL" : name);
}

void CZQSimulate6::OnShader() {}

// Applies one of the four view directions and redraws. The flat colour map, kind 4, has no
// direction to set, so it only gets its scales back to 1.
void CZQSimulate6::Preset(int button) {
  const int kind = ViewKind();
  if (kind != 4) {
    // "AB" and "LA" look from +90 degrees in the L*a*b* graph; the other kinds put the bar at
    // 315, and look from there (-90), so that the bar and the view agree.
    const bool lab = kind == 0;
    // In each row the tilt and turn angles are followed by the matching bar positions: tilt + 360
    // and turn + 405. For the first preset 15 gives 375 and -45 gives 360; a turn of 90 gives 495
    // and -90 gives 315. Change an angle and its bar position together, or the picture will jump
    // at the next scroll.
    const ViewPreset presets[4] = {{5000, 0, 0, -500, 15, -45, 360, 375, 100},
                                   {5000, 0, 0, -500, 90, lab ? 90.0 : -90.0, lab ? 495 : 315, 450, 100},
                                   {5000, 0, 0, -500, 0, lab ? 90.0 : -90.0, lab ? 495 : 315, 360, 100},
                                   {5000, 0, 0, -500, 0, 0, 405, 360, 100}};
    view_.Apply(presets[button], 1.0);
  } else {
    auto& v = core::View3DState;
    v.scaleX = v.scaleY = v.scaleZ = 1.0;
  }
  DrawCurrentView();
}

void CZQSimulate6::OnViewTri() { Preset(0); }
void CZQSimulate6::OnViewAb() { Preset(1); }
void CZQSimulate6::OnViewLa() { Preset(2); }
void CZQSimulate6::OnViewLb() { Preset(3); }

// Horizontal bars share this handler and are told apart by control id; those that are neither
// selector nor illuminant belong to the view host. Members and bar are updated before the redraw,
// because the draw reads the state in core.
void CZQSimulate6::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id == kSelectorBar) {
    const bool calibration = core::Sim6CalibrationView == 1;
    const int kind = ViewKind();
    if (kind == 0 && !calibration) {
      const int p = StepBar(bar.GetScrollPos(), code, pos, 7, 4);
      bar.SetScrollPos(p, true);
      core::Sim6SelectorIndex = p;
      selector_text_ = kQuantityLabels[p];
    } else if (kind == 1 || kind == 2 || calibration) {
      const int p = StepBar(bar.GetScrollPos(), code, pos, SelectorBands() - 1, SelectorBands() - 1);
      bar.SetScrollPos(p, true);
      core::Sim6SelectorIndex = p;
      // Bands are 10 nm apart: with a range that starts at 390 nm, position 5 reads 440nm.
      selector_text_ = Format("%3dnm", core::SettingsBlock.WavelengthRange[0] + 10 * p);
    }
    UpdateData(false);
    DrawCurrentView();
    return;
  }
  if (id == kIlluminantBar) {
    const int p = StepBar(bar.GetScrollPos(), code, pos, 90, 4);
    bar.SetScrollPos(p, true);
    // The position is the angle in whole degrees, 0 to 90. It is part of the keys of the relief
    // and colour grids, so the redraw below evaluates those again by itself.
    core::Sim6IlluminantAngle = p;
    illuminant_text_ = Format("%2d", p);
    UpdateData(false);
    DrawCurrentView();
    return;
  }
  view_.Scroll(code, pos, bar);
}

void CZQSimulate6::OnVScroll(int code, int pos, ui::ScrollBar bar) { view_.Scroll(code, pos, bar); }

// Tells the view host whether a point may start a drag or zoom. The flat map, kind 4, takes no
// part. The frame's size is measured from its own origin, so the test shifts it by 12 on both
// axes; the edges themselves do not count.
bool CZQSimulate6::OverGraph(ui::Point pt) const {
  const int kind = ViewKind();
  if (kind != 0 && kind != 1 && kind != 2 && kind != 3 && kind != 5) return false;
  const ui::Rect r = GetDlgItem(kGraph).GetClientRect();
  constexpr int kOffset = 12;
  return kOffset < pt.x && pt.x < r.Width() + kOffset && kOffset < pt.y && pt.y < r.Height() + kOffset;
}

void CZQSimulate6::OnLButtonDown(unsigned flags, ui::Point pt) {
  // A true result means that the view host did not take the press, and only then does the base
  // class see it. The right button and the double click work the same way.
  if (view_.LeftDown(pt)) Dialog::OnLButtonDown(flags, pt);
}

void CZQSimulate6::OnRButtonDown(unsigned flags, ui::Point pt) {
  if (view_.RightDown(pt)) Dialog::OnRButtonDown(flags, pt);
}

void CZQSimulate6::OnMouseMove(unsigned flags, ui::Point pt) {
  Dialog::OnMouseMove(flags, pt);
  view_.Move(pt);
}

// A release ends its own button's drag and the other one running with it; a button whose drag
// never started ends nothing, so a zoom drag outlives a left click off the graph. The end of a
// turn-and-tilt drag gives the dialog the activation back.
void CZQSimulate6::OnLButtonUp(unsigned flags, ui::Point pt) {
  Dialog::OnLButtonUp(flags, pt);
  view_.Release(true);
}

void CZQSimulate6::OnRButtonUp(unsigned flags, ui::Point pt) {
  view_.Release(false);
  Dialog::OnRButtonUp(flags, pt);
}

// The wheel is tested over the graph as the presses are, in client coordinates: measured from
// the window's outer corner the test would stand a caption's height off the graph.
bool CZQSimulate6::OnMouseWheel(unsigned, short delta, ui::Point pt) { return view_.Wheel(delta, pt); }

void CZQSimulate6::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  if (view_.DoubleClick(pt)) Dialog::OnLButtonDblClk(flags, pt);
}

// Copied data is passed straight to the view host, and the message is reported as handled whatever
// it held.
bool CZQSimulate6::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

std::intptr_t CZQSimulate6::OnViewSettingsChanged(std::uintptr_t, std::intptr_t lparam) {
  // Only a value of 1 asks for a redraw; the message is answered with 1 in any case.
  if (lparam == 1) DrawCurrentView();
  return 1;
}

void CZQSimulate6::OnDestroy() { view_.Destroy(); }

const ui::MessageMap* CZQSimulate6::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSimulate6>;
  // Built once and chained to the base class map, so messages not listed here still reach the
  // Dialog handlers. The range entry passes the button id on, and OnViewButton looks it up in
  // kViewButtons, so the range and that array have to agree.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQSimulate6::OnPaint),
                                      M::HScroll(&CZQSimulate6::OnHScroll),
                                      M::VScroll(&CZQSimulate6::OnVScroll),
                                      M::ClickedRange(1463, 1468, &CZQSimulate6::OnViewButton),
                                      M::Clicked(kCalibration, &CZQSimulate6::OnCalibrationCoef),
                                      M::Clicked(kTri, &CZQSimulate6::OnViewTri),
                                      M::Clicked(kAb, &CZQSimulate6::OnViewAb),
                                      M::Clicked(kLa, &CZQSimulate6::OnViewLa),
                                      M::Clicked(kLb, &CZQSimulate6::OnViewLb),
                                      M::Clicked(kUp, &CZQSimulate6::OnScaleUp),
                                      M::Clicked(kNt, &CZQSimulate6::OnScaleNt),
                                      M::Clicked(kDown, &CZQSimulate6::OnScaleDown),
                                      M::Clicked(kAuto, &CZQSimulate6::OnScaleAuto),
                                      M::SelChange(kType, &CZQSimulate6::OnTypeChange),
                                      M::SelChange(kPhai, &CZQSimulate6::OnPhaiChange),
                                      M::Clicked(kRoleButtons[0], &CZQSimulate6::OnRoleButton1),
                                      M::Clicked(kRoleButtons[1], &CZQSimulate6::OnRoleButton2),
                                      M::Clicked(kNextCell, &CZQSimulate6::OnNextCell),
                                      M::Clicked(kPreviousCell, &CZQSimulate6::OnPreviousCell),
                                      M::Clicked(kToCg, &CZQSimulate6::OnToCg),
                                      M::Clicked(kShader, &CZQSimulate6::OnShader),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CZQSimulate6::OnLButtonDown),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQSimulate6::OnLButtonUp),
                                      M::Mouse(ui::WM_RBUTTONDOWN, &CZQSimulate6::OnRButtonDown),
                                      M::Mouse(ui::WM_RBUTTONUP, &CZQSimulate6::OnRButtonUp),
                                      M::Mouse(ui::WM_MOUSEMOVE, &CZQSimulate6::OnMouseMove),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQSimulate6::OnLButtonDblClk),
                                      M::MouseWheel(&CZQSimulate6::OnMouseWheel),
                                      M::CopyData(&CZQSimulate6::OnCopyData),
                                      M::Message(graphs::kViewRedrawMessage, &CZQSimulate6::OnViewSettingsChanged),
                                      M::Destroy(&CZQSimulate6::OnDestroy),
                                  });
  return &map;
}

// Runs the dialog modally and returns its result. The view flag is set before the dialog opens
// because OnInitDialog chooses the selector from it; a value other than 0 or 1 keeps the flag of
// the previous run.
int RunSimulation6(int calibration_view) {
  if (calibration_view == 0 || calibration_view == 1) core::Sim6CalibrationView = calibration_view;
  CZQSimulate6 dlg;
  return dlg.DoModal();
}

}  // namespace gui::appearance
