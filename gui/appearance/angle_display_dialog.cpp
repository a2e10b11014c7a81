/*
 * Runs a modal dialog that shows measured and computed reflectance by geometry as a Lab box, a 3D
 * reflectance graph, colour maps or colour gradients. Nearly all its state lives in globals under
 * core: display mode, scale mode and index, axis roles and current cell. Handlers change those
 * values and then repaint, and the painters read them back. Opening the dialog sets the mode
 * before the first view preset, then groups the rows into geometry cells, which the table and the
 * reflectance graph read through the current cell. Mouse and scroll input goes to the view host,
 * which calls back into the hit test and the graph repaint.
 */
#include "gui/appearance/angle_display_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "appearance/cg/cg_output.h"
#include "core/colour/screen_colours.h"
#include "core/data/records/delimited_text.h"
#include "core/data/settings_block.h"
#include "core/data/state/angle_display_state.h"
#include "core/data/state/bidirectional_state.h"
#include "core/data/state/cg_image_bands.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "gui/appearance/illuminant_painters.h"
#include "gui/appearance/open.h"
#include "gui/appearance/simulation_graphs.h"
#include "gui/graphs/flop_gradient.h"
#include "gui/graphs/off_screen.h"
#include "gui/graphs/stepped_scale.h"
#include "gui/graphs/view3d_state.h"
#include "instruments/model_traits.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::appearance {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;
using namespace angle;

::appearance::GeometryCellTable AngleDisplayCells;

namespace {

// Indexed by axis role, so the varying axis, role 3, gets the brightest mark.
constexpr gfx::Color kOptionGreens[4] = {gfx::RGB(60, 120, 60), gfx::RGB(70, 160, 70), gfx::RGB(80, 200, 80),
                                         gfx::RGB(100, 250, 100)};

// The control list and the template are built on the first call and kept for the life of the
// program, so each later dialog gets a reference to the same object.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c;
    const auto frame = [&](int id, int x, int y, int w, int h) {
      c.push_back({id, ControlKind::kFrame, "", x, y, w, h, ui::SS_BLACKFRAME});
    };
    const auto button = [&](int id, const char* text, int x, int y, int w, int h) {
      c.push_back({id, ControlKind::kButton, text, x, y, w, h, ui::WS_TABSTOP});
    };
    frame(kGraph, 0, 2, 540, 503);
    frame(kLabTable, 541, 2, 98, 503);
    frame(kColourStrip, 642, 2, 84, 138);
    static const char* kViews[6] = {"L*a*b* Graph", "REF Graph",      "REF Graph 2",
                                    "Color Image",  "Particle Image", "Total Image"};
    static const int kViewY[6] = {140, 154, 170, 184, 198, 212};
    for (int i = 0; i < 6; ++i) {
      button(kViewButtons[i], kViews[i], 654, kViewY[i], 70, 14);
      frame(kViewMarks[i], 642, kViewY[i], 10, 14);
    }
    static const char* kAxes[4] = {"Theta In", "Theta Out", "Phai In", "Phai Out"};
    for (int g = 0; g < 4; ++g) {
      // Each axis takes a block 30 units high: the label on top, four marks below it, then the
      // four role buttons 11 units apart, with the value list to their right. Axis 2, for example,
      // starts at y = 290.
      const int y = 230 + 30 * g;
      c.push_back({-1, ControlKind::kStatic, kAxes[g], 642, y, 40, 9, ui::SS_LEFT});
      for (int k = 0; k < 4; ++k) {
        frame(RoleMark(g, k), 642 + 11 * k, y + 10, 10, 5);
        button(kRoleButtons[g][k], "", 642 + 11 * k, y + 16, 10, 9);
      }
      c.push_back(
          {kValueLists[g], ControlKind::kComboBox, "", 687, y + 12, 40, 80, ui::CBS_DROPDOWNLIST | ui::WS_TABSTOP});
    }
    button(kNextCell, "<", 687, 228, 20, 10);
    button(kPreviousCell, ">", 707, 228, 20, 10);
    AddViewPresetButtons(c, 647, {354, 380, 405, 431}, 22, 25);
    c.push_back({kViewV, ControlKind::kScrollBar, "", 677, 355, 10, 100, ui::SBS_VERT});
    c.push_back({kViewH, ControlKind::kScrollBar, "", 647, 459, 40, 10});
    c.push_back({kMagnify, ControlKind::kScrollBar, "", 647, 471, 40, 10});
    c.push_back({-1, ControlKind::kGroupBox, "Scale", 692, 345, 38, 95});
    button(kUp, "Up", 697, 355, 30, 17);
    button(kNt, "NT", 697, 375, 30, 17);
    button(kDown, "Down", 697, 395, 30, 17);
    button(kAuto, "Auto", 705, 415, 22, 17);
    frame(kAutoMark, 697, 415, 5, 17);
    button(kBrdf, "BRDF", 697, 441, 30, 40);
    button(ui::IDCANCEL, "Return", 642, 485, 85, 20);
    return c;
  }();
  static const ui::DialogTemplate t{kAngleDisplayDialogId,
                                    "Simulation",
                                    730,
                                    510,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

gfx::Font Gothic12() {
  return gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// The row's value on an axis (0 Theta In, 1 Theta Out, 2 Phai In, 3 Phai Out).
float AxisValue(int row, int axis) {
  static constexpr int kField[4] = {0, 2, 1, 3};  // the import's fields: theta in, phai in, theta out, phai out
  // The field index comes first and the row second. Axis 1, Theta Out, therefore reads
  // Extra[2][row], because the two middle fields are swapped against the axis order.
  return core::SpectralRowTable.Extra[kField[axis]][row];
}

// The axis with role 3 (the last of them in axis order); -1 when none has it.
int VaryingAxis() {
  int axis = -1;
  for (int g = 0; g < 4; ++g)
    if (core::AxisRoles[g] == 3) axis = g;
  return axis;
}

// Gives the table rows that belong to the current cell. An index outside the built cells yields a
// shared empty list, so the painters can loop over the result without a check of their own. The
// reference points into the cell table and must not be held across a rebuild.
const std::vector<std::int32_t>& CellRows() {
  static const std::vector<std::int32_t> kNone;
  const auto& rows = AngleDisplayCells.CellMemberRows;
  const int c = core::CurrentCell;
  return c >= 0 && c < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(c)] : kNone;
}

}  // namespace

// Option 0 has its own run of ids, 1800 to 1803, and options 1 to 3 follow in threes from 1808.
// Axis 0 option 1 is 1808 and axis 3 option 3 is 1807 + 9 + 3 = 1819. The template and the mark
// painter both use this, so the two stay in step.
int angle::RoleMark(int axis, int option) { return option == 0 ? 1800 + axis : 1807 + 3 * axis + option; }

// In manual mode (2) the stored index is used, held to 1..27, and the data maximum is ignored. In
// other modes the index is fitted to m and stored, which is what lets Up and Down continue from
// the scale last shown.
int RefGraphScaleIndex(double m) {
  if (core::AngleScaleMode == 2) return std::clamp(core::AngleScaleIndex, 1, 27);
  const int index = graphs::SteppedScaleIndex(kGraphScaleSteps, m, 27);
  core::AngleScaleIndex = index;
  return index;
}

// Works like the reflectance version but over a different step table, with 19 as the highest
// index. Both write the same AngleScaleIndex, so an index fitted for one graph means something
// else in the other.
int LabGraphScaleIndexFor(double m) {
  if (core::AngleScaleMode == 2) return std::clamp(static_cast<int>(core::AngleScaleIndex), 1, 19);
  const int index = graphs::SteppedScaleIndex(core::Sim6ScaleSteps, m, graphs::SteppedScaleRule{0, 18, 19, true, true});
  core::AngleScaleIndex = index;
  return index;
}

// The host gets the three scroll bar ids and callbacks that capture this object, so the dialog
// must stay at one address while the host lives. OverGraph decides which mouse positions count,
// and DrawAngleView repaints after a view change.
CZQSimulate5::CZQSimulate5(ui::Window parent)
    : Dialog(Template(), parent),
      view_(*this, {16,
                    kViewH,
                    kViewV,
                    kMagnify,
                    [this](ui::Point pt) { return OverGraph(pt); },
                    [this] { DrawAngleView(); },
                    [](const ui::Rect& own) {
                      return ui::Point{own.right - 360, own.top};
                    },
                    true,
                    true,
                    true,
                    // The turn follows the drag past what the angle bars show, and the wheel moves the
                    // eye by one notch past the ends of the perspective bar.
                    {.turn_within_bars = false, .wheel_within_bar = false}}) {}

CZQSimulate5::~CZQSimulate5() = default;

// The CG hand-over names the sample by the first value of its identifier record, bit for bit.
void TakeCgSampleCode() {
  // A history step inside the table takes precedence over the current output. The output index is
  // clamped, so an out-of-range selection still reads an existing entry.
  const bool trial = core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps;
  const float* identifier =
      trial ? core::HistoryTable[core::CurrentHistoryStep].ImageValues
            : core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)].ImageValues;
  // The bytes are copied rather than converted, since a numeric conversion would change the code.
  // OnBrdf copies the same bytes back into a float slot.
  std::memcpy(&core::BrdfSampleCode, identifier, sizeof core::BrdfSampleCode);
}

// The order matters. The display mode has to be 0 before OnViewTri, because the preset table is
// picked by mode. That call already paints, which works before the cells exist because the Lab
// graph reads the whole row table and not a cell.
bool CZQSimulate5::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  core::BrdfDisplayMode = 0;
  core::AngleAutoScale = 0;
  // Theta Out starts with role 3, so the reflectance graph and the table's first column run over
  // the outgoing theta at first.
  const std::int32_t roles[4] = {2, 3, 0, 1};
  std::copy(std::begin(roles), std::end(roles), core::AxisRoles);
  core::CurrentCell = 0;
  core::SampleImageWidth = core::SampleImageHeight = 0;
  OnViewTri();
  BuildGeometryCells();
  TakeCgSampleCode();
  return true;
}

// Groups the spectral rows into cells by the current axis roles and refills the four value lists.
// The leading :: on the inner call reaches the free function of the same name; without it the name
// would resolve to this method.
void CZQSimulate5::BuildGeometryCells() {
  const std::array<int, 4> roles = {core::AxisRoles[0], core::AxisRoles[1], core::AxisRoles[2], core::AxisRoles[3]};
  ::appearance::BuildGeometryCells(::appearance::SpectralCellRows(), roles, {}, AngleDisplayCells);
  // When no cells could be built the value lists keep what they had.
  if (!AngleDisplayCells.built) return;
  if (AngleDisplayCells.SkippedRows > 0)
    platform::prompt::MessageBox(Format("%d rows do not fit the geometry cells and are not shown.",
                                        static_cast<int>(AngleDisplayCells.SkippedRows)),
                                 "", platform::prompt::MB_OK);
  for (int g = 0; g < 4; ++g) {
    ui::ComboBox list = GetDlgItem<ui::ComboBox>(kValueLists[g]);
    list.ResetContent();
    for (int h = 0; h < AngleDisplayCells.AxisValueCounts[g]; ++h)
      list.InsertString(-1, Format("%5.1f", AngleDisplayCells.AxisValues[g][h]));
    list.SetCurSel(0);
  }
}

void CZQSimulate5::OnPaint() {
  // The painters below draw through the controls' own device contexts. This object is still needed
  // during a paint message: as with BeginPaint, it marks the window as painted, and without that
  // the message would keep coming back.
  ui::PaintDC dc(*this);
  DrawAngleView();
  DrawLabTable();
  DrawColourStrip();
  DrawSelectionMarks();
}

// Picks the painter by display mode. It serves as the repaint for paint messages, presets, scale
// changes and the view host's callback.
void CZQSimulate5::DrawAngleView() {
  // The particle and total images have no picture in this display: the frame shows black
  // rather than the last view under the new mark.
  const int kind = core::BrdfDisplayMode;
  if (kind == 0) {
    DrawLabGraph();
  } else if (kind == 1) {
    DrawReflectanceGraph();
  } else if (kind == 2) {
    DrawReflectanceMaps();
  } else if (kind == 3) {
    DrawColourImage();
  } else if (kind >= 4 && kind <= 5) {
    if (auto dc = GetDlgItem(kGraph).GetDC()) dc->FillSolidRect(GetDlgItem(kGraph).GetClientRect(), gfx::RGB(0, 0, 0));
  }
  // Runs after the picture in each mode, because the painters fill the whole frame and would cover
  // anything put there earlier.
  view_.DrawAxes();
}

// Exactly one view mark is lit for modes 0 to 5, and one mark per axis for roles 0 to 3. The
// others are filled black, so an earlier selection is wiped without keeping track of it.
void CZQSimulate5::DrawSelectionMarks() {
  const auto fill = [&](int id, gfx::Color c) {
    ui::Window w = GetDlgItem(id);
    if (auto dc = w.GetDC()) dc->FillSolidRect(w.GetClientRect(), c);
  };
  for (int i = 0; i < 6; ++i)
    fill(kViewMarks[i], i == core::BrdfDisplayMode ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  fill(kAutoMark, core::AngleAutoScale == 1 ? gfx::RGB(0, 255, 0) : gfx::RGB(0, 0, 0));
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < 4; ++k) fill(RoleMark(g, k), core::AxisRoles[g] == k ? kOptionGreens[k] : gfx::RGB(0, 0, 0));
}

// Lists the Lab values of the current cell's rows, led by each row's angle on the varying axis.
// With an empty cell just the heading remains.
void CZQSimulate5::DrawLabTable() {
  ui::Window frame = GetDlgItem(kLabTable);
  auto dc = frame.GetDC();
  if (!dc) return;
  // Saved before the font and colours change and restored at the end, so the frame's context is
  // given back as it was found.
  dc->SaveDC();
  dc->SelectFont(Gothic12());
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->FillSolidRect(frame.GetClientRect(), gfx::RGB(0, 0, 0));
  dc->SetTextColor(gfx::RGB(200, 200, 200));
  dc->TextOut(2, 50, "         L*     a*     b*");
  dc->SetTextColor(gfx::RGB(50, 200, 200));
  const int axis = VaryingAxis();
  const auto& rows = CellRows();
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const int e = rows[n];
    const float* lab = core::SpectralRowTable.Colour[e];
    // Without a varying axis the first column has nothing to show: it shows 0.
    const float v = axis >= 0 ? AxisValue(e, axis) : 0.0f;
    // Lines are 20 units apart below the heading: the third row, n = 2, lands at y = 110. Nothing
    // scrolls, so rows past the bottom of the frame are not seen.
    dc->TextOut(2, 70 + 20 * static_cast<int>(n), Format("%6.1f:%6.2f %6.2f %6.2f", v, lab[0], lab[1], lab[2]));
  }
  dc->RestoreDC(-1);
}

// Draws the current cell as a wire mesh in a cube 600 units on a side: x is the varying angle, y
// the wavelength band and z the reflectance. It is built in an off-screen image and copied in one
// step, so the partly drawn mesh never reaches the screen.
void CZQSimulate5::DrawReflectanceGraph() {
  ui::Window frame = GetDlgItem(kGraph);
  const gfx::Rect client = frame.GetClientRect();
  const int W = client.Width(), H = client.Height();
  if (W <= 0 || H <= 0) return;
  gfx::Image image = gfx::Image::Create(W, H);
  gfx::Canvas dc(image);
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc.SelectFont(Gothic12());
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));

  const auto& rows = CellRows();
  const int count = static_cast<int>(rows.size());
  const int axis = VaryingAxis();
  std::vector<double> v(static_cast<std::size_t>(count), 0.0);
  // The peak starts at zero, so negative values do not count towards the scale. A NaN is skipped
  // as well, because std::max keeps its first argument when the comparison fails.
  double m = 0;
  for (int n = 0; n < count; ++n) {
    v[static_cast<std::size_t>(n)] = axis >= 0 ? AxisValue(rows[static_cast<std::size_t>(n)], axis) : 0.0;
    for (int w = 0; w < 41; ++w) m = std::max(m, static_cast<double>(core::SpectralRowTable.Values[rows[n]][w]));
  }
  // Fitting also stores the scale index. S is fixed here once, so the printed scale and the mesh
  // heights agree.
  const double S = kGraphScaleSteps[RefGraphScaleIndex(m)];
  // A lone member, or members at one angle, stand at the box's middle.
  const double span = count > 1 ? v.back() - v.front() : 0.0;
  const auto x_of = [&](int n) {
    // The first and last members mark the ends of the box, which assumes the cell's rows are
    // ordered along the varying axis. Angles 15, 45 and 75 give a span of 60 and x = 0, 300 and
    // 600. Descending order works too, as the signs cancel.
    return span != 0 ? (v[static_cast<std::size_t>(n)] - v.front()) * 600 / span : 300.0;
  };
  // Turns a point of the cube into a pixel through the current 3D view. A false result means the
  // position does not fit a pixel, and callers then leave the item out.
  const auto plot = [&](double x, double y, double z, gfx::Point& p) {
    double u = 0, q = 0;
    graphs::ProjectViewPoint(x, y, z, u, q);
    graphs::MapToPlotRect(client, 1200, 1200, 1, -1, 0.5f, 0.5f, 1, u, q);
    return graphs::ToPixel(u, q, p);
  };
  // Maps without the 3D projection, so the text placed this way stays put while the cube is
  // turned.
  const auto flat = [&](double x, double y, gfx::Point& p) {
    graphs::MapToPlotRect(client, 1200, 1200, 1, -1, 0.5f, 0.5f, 1, x, y);
    return graphs::ToPixel(x, y, p);
  };
  const auto line = [&](double x0, double y0, double z0, double x1, double y1, double z1) {
    gfx::Point a, b;
    // One unusable end drops the whole segment; it is not clipped.
    if (!plot(x0, y0, z0, a) || !plot(x1, y1, z1, b)) return;
    dc.MoveTo(a);
    dc.LineTo(b);
  };
  const auto pen = [&](gfx::Color c) { dc.SelectPen({gfx::PS_SOLID, 1, c}); };

  dc.SetTextColor(gfx::RGB(180, 220, 150));
  static const char* kWavelengths[4] = {"400nm", "500nm", "600nm", "700nm"};
  for (int j = 0; j < 4; ++j) {
    gfx::Point p;
    if (plot(600, 555 - 150 * j, 0, p)) dc.TextOut(p.x, p.y + 10, kWavelengths[j]);
  }
  dc.SetTextColor(gfx::RGB(150, 200, 200));
  for (int n = 0; n < count; ++n) {
    gfx::Point p;
    if (plot(x_of(n), 600, 0, p)) dc.TextOut(p.x - 30, p.y - 10, Format("%6.1f", v[static_cast<std::size_t>(n)]));
  }
  dc.SetTextColor(gfx::RGB(150, 240, 150));
  static const char* kCellLabels[4] = {"THETA ILM:", "THETA OBS:", "PHAI  ILM:", "PHAI  OBJ:"};
  for (int g = 0; g < 4; ++g) {
    gfx::Point p;
    if (!flat(-700, 575 - 25 * g, p)) continue;
    // The first member speaks for the cell on the fixed axes, while the varying axis shows dashes.
    // The test for an empty cell comes before rows[0] is read.
    const std::string value =
        core::AxisRoles[g] == 3 || count == 0 ? std::string("------") : Format("%6.1f", AxisValue(rows[0], g));
    dc.TextOut(p.x, p.y, std::string(kCellLabels[g]) + value);
  }
  dc.SetTextColor(gfx::RGB(240, 70, 70));
  gfx::Point scale_at;
  if (flat(-700, 460, scale_at)) dc.TextOut(scale_at.x, scale_at.y, Format("SCALE    :%6.1f", S));

  // There is no depth test, so later lines simply cover earlier ones. The faint grid goes first,
  // then the member and wavelength lines, the box edges and last the data.
  pen(gfx::RGB(40, 40, 130));
  // The 15-unit pitch is one band: 41 bands have 40 gaps, and 40 x 15 = 600. The loop stops at 585
  // because the box edges supply the last line.
  for (int i = 0; i < 40; ++i) {
    const double g = 15.0 * i;
    line(g, 0, 0, g, 600, 0);
    line(0, g, 0, 600, g, 0);
    line(0, g, 0, 0, g, 600);
    line(0, 0, g, 0, 600, g);
    line(g, 0, 0, g, 0, 600);
    line(0, 0, g, 600, 0, g);
  }
  pen(gfx::RGB(110, 110, 110));
  for (int n = 0; n < count; ++n) {
    line(x_of(n), 0, 0, x_of(n), 600, 0);
    line(x_of(n), 0, 0, x_of(n), 0, 600);
  }
  for (int j = 0; j < 4; ++j) {
    const double y = 555 - 150 * j;
    line(0, y, 0, 600, y, 0);
    line(0, y, 0, 0, y, 600);
  }
  pen(gfx::RGB(50, 200, 200));
  line(0, 0, 0, 0, 600, 0);
  line(0, 600, 0, 600, 600, 0);
  line(600, 600, 0, 600, 0, 0);
  line(600, 0, 0, 0, 0, 0);
  line(0, 0, 0, 0, 0, 600);
  line(0, 0, 600, 0, 600, 600);
  line(0, 600, 600, 0, 600, 0);
  line(0, 0, 600, 600, 0, 600);
  line(600, 0, 600, 600, 0, 0);
  if (count > 0) {
    pen(gfx::RGB(255, 255, 0));
    // The rows hold percent: z = percent x 600 / S.
    const auto z = [&](int n, int w) {
      // With S at 100, a reading of 50 percent stands at z = 300. A manual scale smaller than the
      // peak lets the mesh rise out of the box.
      return core::SpectralRowTable.Values[rows[static_cast<std::size_t>(n)]][w] * 600.0 / S;
    };
    // Joins neighbouring members at the same band. A cell with one member has no neighbours and
    // draws nothing here; the next loop still gives its spectrum. Band 0 lies at y = 600 and band
    // 40 at y = 0.
    for (int w = 0; w <= 40; ++w)
      for (int n = 0; n + 1 < count; ++n)
        line(x_of(n), (40 - w) * 15.0, z(n, w), x_of(n + 1), (40 - w) * 15.0, z(n + 1, w));
    // Follows each member's own spectrum from band to band, stopping at 39 because each step also
    // reads band w + 1.
    for (int w = 0; w < 40; ++w)
      for (int n = 0; n < count; ++n) line(x_of(n), (40 - w) * 15.0, z(n, w), x_of(n), (39 - w) * 15.0, z(n, w + 1));
  }
  if (auto out = frame.GetDC()) out->BitBlt(0, 0, W, H, image, 0, 0, gfx::SRCCOPY);
}

// Plots the Lab values of the whole row table, not just the current cell, so stepping through
// cells leaves this picture unchanged.
void CZQSimulate5::DrawLabGraph() {
  ui::Window frame = GetDlgItem(kGraph);
  const gfx::Rect client = frame.GetClientRect();
  const int W = client.Width(), H = client.Height();
  if (W <= 0 || H <= 0) return;
  // The first five rows are a five-angle measurement's, labelled and chained; later rows chain
  // among themselves.
  CielabSeries rows{{}, {}, gfx::RGB(120, 120, 0), gfx::RGB(10, 120, 10), gfx::RGB(120, 0, 0), gfx::RGB(100, 100, 100),
                    4};
  rows.labels = {"15", "25", "45", "75", "110"};
  // The stored count is held to the table's capacity before it is used as a loop bound.
  const int n = std::clamp(static_cast<int>(core::SpectralRowTable.RowCount), 0, core::kSpectralRowCapacity);
  // One scale serves all three coordinates, taken from the largest magnitude among them. Once
  // infinity is stored it stays, since no later finite value exceeds it. The fitted index is
  // ignored in manual mode.
  double m = 0;
  for (int i = 0; i < n; ++i) {
    const float* c = core::SpectralRowTable.Colour[i];
    rows.lab.push_back({c[0], c[1], c[2]});
    // A value without a finite magnitude leaves no step to fit, so the scale is the largest.
    for (int k = 0; k < 3; ++k)
      m = std::isfinite(c[k]) ? std::max(m, std::fabs(static_cast<double>(c[k])))
                              : std::numeric_limits<double>::infinity();
  }
  // With fewer than five rows the surplus labels are cut, so no label is left without a point.
  if (static_cast<int>(rows.labels.size()) > n) rows.labels.resize(static_cast<std::size_t>(n));
  gfx::Image image = gfx::Image::Create(W, H);
  {
    gfx::Canvas dc(image);
    PaintCielabBox(dc, client, core::Sim6ScaleSteps[LabGraphScaleIndexFor(m)], std::span(&rows, 1));
  }
  if (auto out = frame.GetDC()) out->BitBlt(0, 0, W, H, image, 0, 0, gfx::SRCCOPY);
}

namespace {

// The display colours of a table's five angles (15 .. 110 degrees) from row `first`.
void FiveAngleColours(const core::AngleSpectra& t, int first, std::int32_t colours[5][3]) {
  // Reads rows first to first + 4, so a start at row 1 needs six rows in the table.
  for (int k = 0; k < 5; ++k) {
    int rgb[3] = {};
    core::SpectrumToDisplayRGB(t[static_cast<std::size_t>(first + k)].data(), rgb);
    for (int c = 0; c < 3; ++c) colours[k][c] = rgb[c];
  }
}

// Models that lead with a -15 degree geometry hold it in row 0, which moves the 15 degree row to
// index 1.
int FiveAngleFirstRow() { return instruments::LeadsWithMinus15Geometry(core::CurrentInstrumentModel) ? 1 : 0; }

// A picture's logical space: `w` x `h` units over the client, origin at (ox, oy) pixels.
void Anisotropic(gfx::Canvas& dc, const gfx::Rect& client, int w, int h, bool y_up, int ox, int oy) {
  // The mode has to be set first, because the fixed mapping modes ignore changes to the window and
  // viewport extents.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(w, h);
  // A negative viewport height makes y grow upwards, which is why callers asking for that pass the
  // bottom edge as origin.
  dc.SetViewportExt(client.Width(), y_up ? -client.Height() : client.Height());
  dc.SetViewportOrg(ox, oy);
}

void Gradient(gfx::Canvas& dc, const core::AngleSpectra& t, int x0, int x1) {
  std::int32_t colours[5][3];
  FiveAngleColours(t, FiveAngleFirstRow(), colours);
  // These pointers refer to the local array above and are valid only during this call.
  const std::int32_t* const rows[5] = {colours[0], colours[1], colours[2], colours[3], colours[4]};
  graphs::PaintFlopGradient(dc, x0, x1, 100, 100, rows);
}

// Quantises a fraction to steps of 16, which gives the maps visible bands. 0.5 becomes 8 x 16 =
// 128, and 1.0 reaches 256 and is clamped to 255.
int Q16(double f) { return std::clamp(static_cast<int>(16 * f) * 16, 0, 255); }

// The upper map's colour of v: blue, cyan, green, yellow, red, magenta, white every 10.
gfx::Color UpperColour(double v) {
  // Written as a negated comparison so that NaN also ends up black.
  if (!(v >= 0)) return gfx::RGB(0, 0, 0);  // negative reflectances have no colour here
  if (v < 10) return gfx::RGB(0, 0, Q16(v / 10));
  if (v < 20) return gfx::RGB(0, Q16((v - 10) / 10), 255);
  // In each ramp one channel moves while the other two hold still, and falling channels count down
  // from the upper end. A value of 25 gives (30 - 25) / 10 = 0.5 and so RGB(0, 255, 128).
  if (v < 30) return gfx::RGB(0, 255, Q16((30 - v) / 10));
  if (v < 40) return gfx::RGB(Q16((v - 30) / 10), 255, 0);
  if (v < 50) return gfx::RGB(255, Q16((50 - v) / 10), 0);
  if (v < 60) return gfx::RGB(255, 0, Q16((v - 50) / 10));
  if (v < 70) return gfx::RGB(255, Q16((v - 60) / 10), 255);
  return gfx::RGB(255, 255, 255);
}

// The difference map's colour of c: black at -50, blue at 0, white at +50.
gfx::Color LowerColour(double c) {
  if (!(c >= 0)) {
    // NaN and minus infinity arrive here too and give black; casting them to int would be
    // undefined. For c = -25 the blue is 25 x 16 / 50 = 8, times 16 = 128.
    const int b = std::isfinite(c) ? std::clamp(static_cast<int>((c + 50) * 16 / 50) * 16, 0, 255) : 0;
    return gfx::RGB(0, 0, b);
  }
  // Red and green rise together from blue towards white: c = 25 gives 8 x 16 = 128, and c = 50 is
  // clamped to 255.
  const int g = std::clamp(static_cast<int>(16 * c / 50) * 16, 0, 255);
  return gfx::RGB(g, g, 255);
}

// Table value of band i at angle row a (15 + a degrees) in the segment of `segment_of`.
double AngleRowValue(const core::AngleSpectra& t, int segment_of, double p, int i) {
  // Offsets from 15 degrees of the measured angles 15, 25, 45 and 75, with the distance to the
  // next one; the last segment ends at 110.
  static constexpr int kStart[4] = {0, 10, 30, 60}, kSpan[4] = {10, 20, 30, 35};
  const int s = segment_of < 10 ? 0 : segment_of < 30 ? 1 : segment_of < 60 ? 2 : 3;
  const double lo = t[static_cast<std::size_t>(s)][static_cast<std::size_t>(i)];
  const double hi = t[static_cast<std::size_t>(s + 1)][static_cast<std::size_t>(i)];
  // Linear between two measured angles. At offset 20 the segment is 1, and (20 - 10) / 20 puts the
  // result halfway between rows 1 and 2. The segment comes from a separate argument, so both edges
  // of a one-degree cell use the same pair of rows.
  return lo + (hi - lo) / kSpan[s] * (p - kStart[s]);
}

}  // namespace

void CZQSimulate5::DrawColourStrip() {
  ui::Window frame = GetDlgItem(kColourStrip);
  auto dc = frame.GetDC();
  if (!dc) return;
  const gfx::Rect client = frame.GetClientRect();
  dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc->SaveDC();
  // The origin sits a tenth of the width in, and the gradient's 240 of 300 units cover eight
  // tenths, which leaves equal margins left and right.
  Anisotropic(*dc, client, 300, 800, true, static_cast<int>(client.Width() * 0.1), client.Height());
  Gradient(*dc, core::MeasurementResult.Spectra, 0, 240);
  dc->RestoreDC(-1);
}

void CZQSimulate5::DrawColourImage() {
  ui::Window frame = GetDlgItem(kGraph);
  auto dc = frame.GetDC();
  if (!dc) return;
  const gfx::Rect client = frame.GetClientRect();
  dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc->SaveDC();
  Anisotropic(*dc, client, 300, 800, true, 0, client.Height());
  // The measurement fills x 50 to 100 and the view spectra 100 to 250. They meet at 100 without a
  // gap, so the two gradients can be compared along the seam.
  Gradient(*dc, core::MeasurementResult.Spectra, 50, 100);
  Gradient(*dc, core::AngleViewSpectra, 100, 250);
  dc->RestoreDC(-1);
}

// Paints two maps of band against angle: the view spectra on top and their difference from the
// measurement below. Each has a colour bar beside it.
void CZQSimulate5::DrawReflectanceMaps() {
  ui::Window frame = GetDlgItem(kGraph);
  const gfx::Rect client = frame.GetClientRect();
  const int W = client.Width(), H = client.Height();
  if (W <= 0 || H <= 0) return;
  const core::AngleSpectra& t = core::AngleViewSpectra;
  const core::AngleSpectra& r = core::MeasurementResult.Spectra;
  // Both maps are scaled by the measurement's highest reflectance in percent, taken over its valid
  // geometries and bands. The view spectra do not affect it.
  double M = 0;
  const int geometries = std::clamp(static_cast<int>(core::MeasureConditions.GeometryCount), 0, 10);
  // The measurement's own bands, those of the instrument.
  const int bands = std::clamp(static_cast<int>(core::MeasureConditions.InstrumentBandCount), 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) M = std::max(M, r[g][b] * 100);
  // An empty or all-zero measurement would otherwise cause a division by zero further down.
  if (!(M > 0)) M = 1;
  graphs::PaintOffScreen(frame, [&](gfx::Canvas& dc, gfx::Rect) {
    dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
    dc.SelectFont(
        gfx::Font::Create(15, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetTextColor(gfx::RGB(120, 120, 150));
    for (int panel = 0; panel < 2; ++panel) {
      const bool upper = panel == 0;
      // A map is 475 units high, 95 degrees at 5 units each. The tops at 30 and 525 therefore
      // leave 20 units between the two panels. The origin is moved per panel, so the drawing code
      // below uses the same coordinates for both.
      Anisotropic(dc, client, 600, 1020, false, W * 150 / 600, H * (upper ? 30 : 525) / 1020);
      const auto value = [&](int a, double p, int i) {
        const double v = AngleRowValue(t, a, p, i);
        return 100 * (upper ? v : v - AngleRowValue(r, a, p, i));
      };
      // Each cell spans two bands and two degrees, so the loops end one short: the last cell reads
      // band 30 and offset 95, which is 110 degrees.
      for (int i = 0; i < 30; ++i)
        for (int a = 0; a < 95; ++a) {
          const double A = value(a, a, i), B = value(a, a, i + 1), C = value(a, a + 1, i), D = value(a, a + 1, i + 1);
          // Blends the four corners over a 5 by 5 grid, first along the band and then along the
          // angle. Each piece is 2 by 1 units, so together they fill the 10 by 5 cell.
          for (int j = 0; j < 5; ++j) {
            const double tt = A + (B - A) / 5 * j, u = C + (D - C) / 5 * j;
            for (int l = 0; l < 5; ++l) {
              const double v = tt + (u - tt) / 5 * l;
              // A value equal to the peak M maps to 50, pure red, and white begins at 1.4 times M.
              // The difference map is ten times as sensitive: a tenth of M already reaches the end
              // of its range at 50.
              const gfx::Color colour = upper ? UpperColour(50 * v / M) : LowerColour(500 * v / M);
              dc.FillSolidRect(gfx::Rect{10 * i + 2 * j, 5 * a + l, 10 * i + 2 * j + 2, 5 * a + l + 1}, colour);
            }
          }
        }
      // The bar runs through the same colour functions as the map, so the two cannot drift apart.
      // The top shows 70 in the upper panel and +50 in the lower one, both white.
      for (int d = 0; d < 475; ++d) {
        const double w = (475 - d) * (upper ? 70.0 : 100.0) / 475;
        const gfx::Color colour = upper ? UpperColour(w) : LowerColour(w - 50);
        dc.FillSolidRect(gfx::Rect{350, d, 380, d + 1}, colour);
      }
      dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
      const auto line = [&](int x0, int y0, int x1, int y1) {
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1);
      };
      for (const auto& box : {std::array<int, 4>{0, 0, 300, 475}, std::array<int, 4>{350, 0, 380, 475}}) {
        line(box[0], box[1], box[2], box[1]);
        line(box[2], box[1], box[2], box[3]);
        line(box[2], box[3], box[0], box[3]);
        line(box[0], box[3], box[0], box[1]);
      }
      for (int x = 50; x <= 250; x += 50) line(x, 0, x, 475);
      // These heights are 5 units times the offsets 10, 30 and 60, that is 25, 45 and 75 degrees.
      for (const int y : {50, 150, 300}) line(0, y, 300, y);
      if (upper) {
        static const char* kNm[4] = {"400nm", "500nm", "600nm", "700nm"};
        for (int k = 0; k < 4; ++k) dc.TextOut(-10 + 100 * k, -20, kNm[k]);
      }
      static const char* kAngles[5] = {" 15", " 25", " 45", " 75", "110"};
      // Each label stands 5 units below its angle's line: 45 degrees is 30 x 5 + 5 = 155.
      static const int kAngleY[5] = {5, 55, 155, 305, 480};
      for (int k = 0; k < 5; ++k) dc.TextOut(-20, kAngleY[k], kAngles[k]);
    }
  });
}

void CZQSimulate5::OnViewButton(int id) {
  int kind = -1;
  for (int i = 0; i < 6; ++i)
    if (kViewButtons[i] == id) kind = i;
  // Pressing the button of the view already shown does nothing, so it does not reset the viewing
  // angle.
  if (kind < 0 || core::BrdfDisplayMode == kind) return;
  // The Lab and reflectance graphs share one scale index but use different step tables. Entering
  // either one therefore drops the manual mode and lets the data set the scale.
  if (kind <= 1) {
    core::AngleAutoScale = 0;
    core::AngleScaleMode = 0;
  }
  // Must be stored before the two calls below, which read it to light the mark, choose the preset
  // and paint the picture.
  core::BrdfDisplayMode = kind;
  DrawSelectionMarks();
  OnViewTri();
}

void CZQSimulate5::ScaleRepaint() {
  DrawSelectionMarks();
  DrawAngleView();
  DrawLabTable();
  DrawColourStrip();
}

void CZQSimulate5::OnScaleUp() {
  // Mode 2 stops the fitting, and the stored index, normally the one last fitted, is the starting
  // point. An index already past the limit is left where it is.
  core::AngleScaleMode = 2;
  const int limit = core::BrdfDisplayMode == 1 ? 19 : 15;
  if (core::AngleScaleIndex < limit) ++core::AngleScaleIndex;
  core::AngleAutoScale = 0;
  ScaleRepaint();
}

void CZQSimulate5::OnScaleNt() {
  // Leaving mode 2 makes the repaint fit the index to the data again, which overwrites the manual
  // choice.
  core::AngleScaleMode = 0;
  core::AngleAutoScale = 0;
  ScaleRepaint();
}

void CZQSimulate5::OnScaleDown() {
  core::AngleScaleMode = 2;
  // Stops at 1, the same floor the scale functions clamp to.
  if (core::AngleScaleIndex > 1) --core::AngleScaleIndex;
  core::AngleAutoScale = 0;
  ScaleRepaint();
}

void CZQSimulate5::OnScaleAuto() {
  core::AngleAutoScale = core::AngleAutoScale == 0 ? 1 : 0;
  // The mode becomes 0 or 1 and never 2, so this button also ends a manual scale, whichever way it
  // toggles.
  core::AngleScaleMode = core::AngleAutoScale;
  ScaleRepaint();
}

void CZQSimulate5::OnAxisRoleButton(int id) {
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < 4; ++k)
      if (kRoleButtons[g][k] == id) {
        core::AxisRoles[g] = k;
        DrawSelectionMarks();
        return;
      }
}

void CZQSimulate5::OnAxisValueSelected(int id) {
  for (int g = 0; g < 4; ++g)
    if (kValueLists[g] == id && core::AxisRoles[g] != 3) OnPaint();
}

void CZQSimulate5::OnNextCell() {
  // Stops at the last cell and does not wrap round. The repaint follows even when the index did
  // not move.
  if (core::CurrentCell < AngleDisplayCells.LastCell) ++core::CurrentCell;
  OnPaint();
}

void CZQSimulate5::OnPreviousCell() {
  if (core::CurrentCell > 0) --core::CurrentCell;
  OnPaint();
}

// Collects the view spectra, image bands and texture values into one sample and passes it to the
// material export.
void CZQSimulate5::OnBrdf() {
  static ::appearance::MeasurementRow spectra[::appearance::kCgRows];
  static core::ColourTriple xyz[::appearance::kCgRows];
  // The buffers are static and still hold the previous export, so they are cleared first. Rows and
  // bands beyond the current measurement then go out in their default state.
  std::fill(std::begin(spectra), std::end(spectra), ::appearance::MeasurementRow{});
  std::fill(std::begin(xyz), std::end(xyz), core::ColourTriple{});
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31);
  for (int r = 0; r < geometries; ++r)
    for (int b = 0; b < bands; ++b) spectra[r][b] = core::AngleViewSpectra[r][b];
  float image_bands[core::kCgImageAngles][core::kCgImageBandCount];
  core::CgImageBandFloats(image_bands);
  // The sample code stands in place of the first band value, as the export reads it.
  std::memcpy(&image_bands[0][0], &core::BrdfSampleCode, sizeof(float));
  const core::TextureValues texture = core::MeasurementResult.TextureValues;
  ::appearance::CgSample sample{spectra, xyz, &image_bands[0][0], texture.data()};
  ::appearance::ExportCgMaterial(sample);
}

// button runs from 0 to 3 and picks a row of the table for the current graph. The flat views have
// no preset, so for them just the three view scales go back to 1. The repaint at the end also
// serves OnViewButton, which relies on it to show a newly chosen view.
void CZQSimulate5::Preset(int button) {
  static constexpr ViewPreset kLab[4] = {{5000, 0, 0, -1000, 15, -45, 360, 375, 100},
                                         {5000, 0, 0, -1000, 90, 90, 495, 450, 100},
                                         {5000, 0, 0, -1000, 0, 90, 495, 360, 100},
                                         {5000, 0, 0, -1000, 0, 0, 405, 360, 100}};
  static constexpr ViewPreset kRef[4] = {{1500, -300, -300, -300, 15, -45, 360, 375, 100},
                                         {1500, -300, -300, -300, 90, 270, 315, 450, 100},
                                         {1500, -300, -300, -300, 0, 270, 315, 360, 100},
                                         {1500, -300, -300, -300, 0, 0, 405, 360, 100}};
  const int kind = core::BrdfDisplayMode;
  if (kind == 0 || kind == 1) {
    view_.Apply((kind == 0 ? kLab : kRef)[button], 1.0);
  } else {
    auto& v = core::View3DState;
    v.scaleX = v.scaleY = v.scaleZ = 1.0;
  }
  DrawAngleView();
}

void CZQSimulate5::OnViewTri() { Preset(0); }
void CZQSimulate5::OnViewAb() { Preset(1); }
void CZQSimulate5::OnViewLa() { Preset(2); }
void CZQSimulate5::OnViewLb() { Preset(3); }

void CZQSimulate5::OnHScroll(int code, int pos, ui::ScrollBar bar) { view_.Scroll(code, pos, bar); }

void CZQSimulate5::OnVScroll(int code, int pos, ui::ScrollBar bar) { view_.Scroll(code, pos, bar); }

bool CZQSimulate5::OverGraph(ui::Point pt) const {
  // The Lab and reflectance graphs are the ones drawn through the 3D view. Elsewhere the mouse
  // must not turn anything.
  if (core::BrdfDisplayMode != 0 && core::BrdfDisplayMode != 1) return false;
  // The graph's own size from the dialog's corner: the frame stands there.
  const ui::Rect r = GetDlgItem(kGraph).GetClientRect();
  return 0 < pt.x && pt.x < r.Width() && 0 < pt.y && pt.y < r.Height();
}

void CZQSimulate5::OnLButtonDown(unsigned flags, ui::Point pt) {
  // A true result means the press was not taken over by the view, and the base class then handles
  // it as usual. The right button and the double click follow the same pattern.
  if (view_.LeftDown(pt)) Dialog::OnLButtonDown(flags, pt);
}

void CZQSimulate5::OnRButtonDown(unsigned flags, ui::Point pt) {
  if (view_.RightDown(pt)) Dialog::OnRButtonDown(flags, pt);
}

void CZQSimulate5::OnMouseMove(unsigned flags, ui::Point pt) {
  Dialog::OnMouseMove(flags, pt);
  view_.Move(pt);
}

// A release ends its own button's drag, then the other one; the end of a turn-and-tilt drag
// gives the dialog the activation back. A release without its own drag leaves a drag alone.
void CZQSimulate5::OnLButtonUp(unsigned flags, ui::Point pt) {
  view_.Release(true);
  Dialog::OnLButtonUp(flags, pt);
}

void CZQSimulate5::OnRButtonUp(unsigned flags, ui::Point pt) {
  view_.Release(false);
  Dialog::OnRButtonUp(flags, pt);
}

// The wheel is tested over the graph as the presses are, in client coordinates: measured from
// the window's outer corner the test would stand a caption's height off the graph.
bool CZQSimulate5::OnMouseWheel(unsigned, short delta, ui::Point pt) { return view_.Wheel(delta, pt); }

void CZQSimulate5::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  if (view_.DoubleClick(pt)) Dialog::OnLButtonDblClk(flags, pt);
}

bool CZQSimulate5::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

std::intptr_t CZQSimulate5::OnViewSettingsChanged(std::uintptr_t, std::intptr_t lparam) {
  // The message is answered with 1 in either case, but the graph is redrawn just for an lparam of
  // 1.
  if (lparam == 1) DrawAngleView();
  return 1;
}

void CZQSimulate5::OnDestroy() { view_.Destroy(); }

// The map is built once and falls back to the base dialog's map for anything not listed. The id
// ranges are literal numbers, so a button or list given an id outside them would get no handler
// until the range is widened as well.
const ui::MessageMap* CZQSimulate5::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSimulate5>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQSimulate5::OnPaint),
          M::HScroll(&CZQSimulate5::OnHScroll),
          M::VScroll(&CZQSimulate5::OnVScroll),
          M::ClickedRange(1463, 1468, &CZQSimulate5::OnViewButton),
          M::Clicked(kTri, &CZQSimulate5::OnViewTri),
          M::Clicked(kAb, &CZQSimulate5::OnViewAb),
          M::Clicked(kLa, &CZQSimulate5::OnViewLa),
          M::Clicked(kLb, &CZQSimulate5::OnViewLb),
          M::Clicked(kBrdf, &CZQSimulate5::OnBrdf),
          M::Clicked(kUp, &CZQSimulate5::OnScaleUp),
          M::Clicked(kNt, &CZQSimulate5::OnScaleNt),
          M::Clicked(kDown, &CZQSimulate5::OnScaleDown),
          M::Clicked(kAuto, &CZQSimulate5::OnScaleAuto),
          M::ClickedRange(1475, 1491, &CZQSimulate5::OnAxisRoleButton),
          M::CommandRange(ui::Notify::kSelChange, 1804, 1807, &CZQSimulate5::OnAxisValueSelected),
          M::Clicked(kNextCell, &CZQSimulate5::OnNextCell),
          M::Clicked(kPreviousCell, &CZQSimulate5::OnPreviousCell),
          M::Mouse(ui::WM_LBUTTONDOWN, &CZQSimulate5::OnLButtonDown),
          M::Mouse(ui::WM_LBUTTONUP, &CZQSimulate5::OnLButtonUp),
          M::Mouse(ui::WM_RBUTTONDOWN, &CZQSimulate5::OnRButtonDown),
          M::Mouse(ui::WM_RBUTTONUP, &CZQSimulate5::OnRButtonUp),
          M::Mouse(ui::WM_MOUSEMOVE, &CZQSimulate5::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQSimulate5::OnLButtonDblClk),
          M::MouseWheel(&CZQSimulate5::OnMouseWheel),
          M::CopyData(&CZQSimulate5::OnCopyData),
          M::Message(graphs::kViewRedrawMessage, &CZQSimulate5::OnViewSettingsChanged),
          M::Destroy(&CZQSimulate5::OnDestroy),
      });
  return &map;
}

// Blocks until the dialog closes and returns its result. The choices made in it stay in the core
// globals afterwards.
int RunAngleDisplay() {
  CZQSimulate5 dlg;
  return dlg.DoModal();
}

}  // namespace gui::appearance
