/*
 * Runs the modal editor that shows five geometries side by side, each with a chart of its
 * tolerance bodies above a column of edits. An edit that loses focus is checked, committed into
 * draft_ and written back as formatted text, and the charts are redrawn from the draft; the
 * caller's record changes only on OK. Control ids, rows and slots are tied together by
 * ToleranceCellId, which the layout, the data exchange and the focus handler all use. Mouse,
 * scroll and view messages go to view_, which calls back for the chart hit test and for redrawing.
 */
#include "gui/tolerance/tolerance_dialog.h"

#include <array>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/vexa_view_state.h"
#include "core/data/tolerance_editor_state.h"
#include "gui/graphs/tolerance_solids.h"
#include "gui/tolerance/open.h"
#include "gui/tolerance/tolerance_cells.h"
#include "platform/gfx/image.h"
#include "platform/ui/data_exchange.h"

namespace gui::tolerance {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

constexpr int kChartFrame0 = 1380;
constexpr int kColourTableFrame = 1465;
constexpr int kLamp0 = 1493;
// Lamps, buttons and the displayed type count alike from 0: lamp 1493 + t and button 1597 + t both
// belong to type t.
constexpr int kDeltaETypeButton0 = 1597;
constexpr int kBarHorizontal = kViewBarHorizontal, kBarVertical = kViewBarVertical, kBarZoom = kViewBarZoom;
constexpr int kViewTri = kViewButtonTri, kViewLb = kViewButtonLb;

// Client pixels where each chart starts; the hit test of the mouse is made against them.
constexpr int kChartX[5] = {3, 200, 400, 600, 800};
constexpr int kChartY = 15;
constexpr int kChartWidth = 190, kChartHeight = 180;

// A table, because the ids follow no single formula: the first slot runs Sl, Sc, Sh, while the
// later ones run Sl, Sh, Sc.
constexpr int kFactorIds[3][5] = {
    {1466, 1469, 1472, 1475, 1478}, {1467, 1471, 1474, 1477, 1480}, {1468, 1470, 1473, 1476, 1479}};

// Indexed by row number up to kRowDin6175; the flops get their labels directly in BuildControls.
const char* const kRowLabels[] = {
    "DE*ab",    "DE*cmc",   "DE*94",    "DL*",      "Da*",      "Db*", "Dab*", "DC*", "DH*",   "ODR",     "DOD",
    "Ofset L*", "Ofset a*", "Ofset b*", "Ofset C*", "Ofset H*", "Sl",  "Sc",   "Sh",  "Grav.", "DE*2000", "DIN 6175-2"};
// The order of the rows under each chart.
constexpr int kColumnRows[18] = {0, 1, 2, 20, 21, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const char* const kGeometryNames[5] = {"15", "25", "45", "75", "110"};

// Windows takes the tab order from the order of the controls, so the sequence here also sets how
// Tab travels: down one geometry's column, then on to the next geometry.
std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::WS_TABSTOP | ui::WS_BORDER;
  for (int k = 0; k < 5; ++k) {
    // The chart at pixel 200 gets its column at 200 * 4 / 7 = 114 units; the division drops the
    // fraction.
    const int du_x = kChartX[k] * 4 / 7;  // MS UI Gothic 9: 7 pixels per 4 units
    c.push_back({-1, ControlKind::kStatic, kGeometryNames[k], du_x + 50, 1, 20, 8});
    // Placed in pixels, unlike the texts and edits around it, so that the frame lies where
    // InsideChart looks for it.
    c.push_back({kChartFrame0 + k, ControlKind::kFrame, "", kChartX[k], kChartY, kChartWidth, kChartHeight,
                 ui::SS_BLACKFRAME, 0, ui::kPixels});
    for (int i = 0; i < 18; ++i) {
      // The last of the 18 rows starts at 134 + 11 * 17 = 321 and ends at 331, just above the
      // factor box at 336. A further row would run into that box.
      const int row = kColumnRows[i], y = 134 + 11 * i;
      c.push_back({-1, ControlKind::kStatic, kRowLabels[row], du_x, y + 1, 42, 9});
      c.push_back({ToleranceCellId(row, k), ControlKind::kEdit, "", du_x + 44, y, 48, 10, edit});
    }
  }
  c.push_back({-1, ControlKind::kStatic, "Display Delta E* Type", 572, 10, 94, 9});
  // The order gives the type number that OnDeltaEType derives from the button id, so it must not
  // change on its own.
  const char* const kTypes[] = {"DE*ab", "DE*cmc", "DE*94", "DE*2000", "DIN 6175-2"};
  for (int t = 0; t < 5; ++t) {
    c.push_back({kLamp0 + t, ControlKind::kFrame, "", 572, 26 + 18 * t, 10, 10, ui::SS_BLACKFRAME});
    c.push_back({kDeltaETypeButton0 + t, ControlKind::kButton, kTypes[t], 586, 24 + 18 * t, 70, 14, ui::WS_TABSTOP});
  }
  c.push_back({kColourTableFrame, ControlKind::kFrame, "", 2, 342, 200, 64, ui::SS_BLACKFRAME});
  c.push_back({-1, ControlKind::kGroupBox, "", 208, 336, 206, 70});
  for (int k = 0; k < 5; ++k) c.push_back({-1, ControlKind::kStatic, kGeometryNames[k], 250 + 32 * k, 343, 24, 9});
  for (int r = 16; r <= 19; ++r) {
    const int y = 354 + 12 * (r - 16);
    c.push_back({-1, ControlKind::kStatic, kRowLabels[r], 214, y + 1, 30, 9});
    for (int k = 0; k < 5; ++k)
      c.push_back({ToleranceCellId(r, k), ControlKind::kEdit, "", 246 + 32 * k, y, 30, 10, edit});
  }
  c.push_back({-1, ControlKind::kStatic, "Dupont Flop", 422, 343, 46, 9});
  c.push_back({ToleranceCellId(kRowFlops, 0), ControlKind::kEdit, "", 470, 342, 40, 10, edit});
  c.push_back({-1, ControlKind::kStatic, "Color Flop", 422, 357, 46, 9});
  c.push_back({ToleranceCellId(kRowFlops, 1), ControlKind::kEdit, "", 470, 356, 40, 10, edit});
  c.push_back({-1, ControlKind::kGroupBox, "View", 420, 372, 130, 84});
  const char* const kViews[] = {"TRI", "AB", "LA", "LB"};
  for (int v = 0; v < 4; ++v)
    c.push_back({kViewTri + v, ControlKind::kOwnerDrawButton, kViews[v], 426 + 25 * v, 384, 22, 25});
  c.push_back({kBarHorizontal, ControlKind::kScrollBar, "", 426, 414, 100, 10});
  c.push_back({kBarZoom, ControlKind::kScrollBar, "", 426, 428, 100, 10});
  c.push_back({kBarVertical, ControlKind::kScrollBar, "", 532, 384, 10, 56, ui::SBS_VERT});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 560, 478, 50, 16, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 615, 478, 50, 16, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template() {
  // Both statics are built on the first call and shared by every later dialog.
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kToleranceDialogId,
                                    "Tolerance",
                                    670,
                                    501,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

}  // namespace

// Gives 0 for a row and slot without an edit, which callers use as the test for whether the cell
// exists. Slots end at 4 here, although the record's rows hold ten geometries.
int ToleranceCellId(int row, int slot) {
  if (slot < 0 || slot > 4) return 0;
  // Slots lie 16 ids apart: row 3 of slot 2 is 1385 + 3 + 32 = 1420. The highest, row 15 of slot
  // 4, is 1464, right below the colour table's 1465.
  if (row >= kRowDeltaEab && row <= kRowOffsetH) return 1385 + row + 16 * slot;
  if (row >= kRowLightnessFactor && row <= kRowHueFactor) return kFactorIds[row - kRowLightnessFactor][slot];
  if (row == kRowGravFactor) return 1481 + slot;
  if (row == kRowDeltaE2000) return 1486 + slot;
  if (row == kRowDin6175) return 1498 + slot;
  if (row == kRowFlops && slot < 2) return 1491 + slot;
  return 0;
}

// Inverts ToleranceCellId by trying each pair, so a change to the id scheme needs no second edit
// here. When nothing matches, row and slot keep their old values.
bool ToleranceCellOf(int id, int& row, int& slot) {
  for (int r = 0; r <= kRowFlops; ++r)
    for (int s = 0; s < 5; ++s)
      if (ToleranceCellId(r, s) == id) {
        row = r;
        slot = s;
        return true;
      }
  return false;
}

// The draft starts as a copy, while record_ stays a reference, so the caller's record must outlive
// the dialog.
CTolerance::CTolerance(core::ToleranceRecord& record, ToleranceTarget target)
    : Dialog(Template()),
      record_(record),
      draft_(record),
      target_(target),
      view_(
          *this, [this](ui::Point pt) { return InsideChart(pt); }, [this] { DrawCharts(); }) {}

CTolerance::~CTolerance() = default;

namespace {

// Picks the string behind an edit. The extras hold DE*2000 at 0..4, DIN 6175-2 at 5..9 and the
// flops from 10, so row 21 of slot 3 is extras[8]. The slot is not checked here: callers first
// make sure that ToleranceCellId is not 0.
std::string* TextOf(std::string* cells, std::string* factors, std::string* extras, int row, int slot) {
  if (row >= kRowDeltaEab && row <= kRowOffsetH) return &cells[row * 5 + slot];
  if (row >= kRowLightnessFactor && row <= kRowGravFactor) return &factors[(row - kRowLightnessFactor) * 5 + slot];
  if (row == kRowDeltaE2000) return &extras[slot];
  if (row == kRowDin6175) return &extras[5 + slot];
  if (row == kRowFlops) return &extras[10 + slot];
  return nullptr;
}

}  // namespace

// Binds each existing edit to its string only; the numbers in draft_ are changed by CommitCell.
void CTolerance::DoDataExchange(ui::DataExchange& dx) {
  for (int row = 0; row <= kRowFlops; ++row)
    for (int slot = 0; slot < 5; ++slot)
      if (const int id = ToleranceCellId(row, slot))
        ui::DDX_Text(dx, id, *TextOf(cell_texts_, factor_texts_, extra_texts_, row, slot));
}

void CTolerance::FillTexts() {
  for (int row = 0; row <= kRowFlops; ++row)
    for (int slot = 0; slot < 5; ++slot)
      if (ToleranceCellId(row, slot))
        *TextOf(cell_texts_, factor_texts_, extra_texts_, row, slot) = CellText(draft_, row, slot);
}

bool CTolerance::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create(4);

  // The target's colour per geometry, for the charts and the colour table.
  const int count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < 10; ++g) {
    target_lab_[g] = {0, 0, 0};
    // Without spectra, or past the measured geometries, the target colour stays 0, 0, 0.
    if (!target_.spectra || g >= count) continue;
    const core::Spectrum31& s = (*target_.spectra)[g];
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(s, xyz, target_.illuminant, target_.observer);
    core::XYZToLab(xyz, target_lab_[g], target_.illuminant, target_.observer);
    // Display colours are needed just for the five geometries of the colour table, while Lab
    // values are kept for ten.
    if (g < 5) core::SpectrumToDisplayRGB(s.data(), target_rgb_[g]);
  }

  // The strings must be filled first, because UpdateData(false) copies them into the edits.
  FillTexts();
  UpdateData(false);
  core::DisplayedDeltaEType = draft_.DeltaEFormula;
  view_.Preset(kViewTri);
  core::PictureWidth = core::PictureHeight = 0;
  return true;
}

// A failed exchange leaves the dialog open and the caller's record untouched; otherwise the whole
// draft replaces it in one assignment.
void CTolerance::OnOK() {
  if (!UpdateData(true)) return;
  record_ = draft_;
  EndDialog(ui::IDOK);
}

// Takes one edit from typed text to draft value. The checked text is read into its string, the
// free CommitCell stores the number and returns its formatted form, and that form goes back to the
// edit. The free function is written with its namespace because this member hides its name.
void CTolerance::CommitCell(int row, int slot) {
  std::string* const text =
      ToleranceCellId(row, slot) ? TextOf(cell_texts_, factor_texts_, extra_texts_, row, slot) : nullptr;
  // A text that is no number, or none the cell keeps, is refused and the tolerance stays.
  if (text && !ui::UpdateTypedMember(*this, *text, gui::tolerance::CellRange(row))) return;
  if (!text) UpdateData(true);
  if (text) *text = gui::tolerance::CommitCell(draft_, row, slot, *text);
  // Drawn after the commit, since the charts read draft_ directly.
  DrawCharts();
  UpdateData(false);
}

// The message map sends a whole id range here, which also spans the colour table (1465) and the
// lamps (1493..1497); the lookup drops those.
void CTolerance::OnKillFocusCell(int id) {
  int row = 0, slot = 0;
  if (ToleranceCellOf(id, row, slot)) CommitCell(row, slot);
}

// Changes the shared display setting and the lamps but not draft_.DeltaEFormula, so OK does not
// carry this choice into the record.
void CTolerance::SetDisplayedDeltaEType(int type) {
  core::DisplayedDeltaEType = type;
  PaintDeltaETypeLamps();
}

void CTolerance::OnDeltaEType(int id) { SetDisplayedDeltaEType(id - kDeltaETypeButton0); }

void CTolerance::PaintDeltaETypeLamps() {
  const int type = core::DisplayedDeltaEType;
  // A type outside 0..4 has no lamp, so the lamps are left as they are.
  if (type < 0 || type > 4) return;
  for (int t = 0; t < 5; ++t) {
    ui::Window lamp = GetDlgItem(kLamp0 + t);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), t == type ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
}

// Renders each chart into an off-screen image and copies it over in one step, so that no
// half-drawn bodies appear while a drag redraws them. It uses the draft, so committed edits show
// before OK.
void CTolerance::DrawCharts() {
  const int count = core::MeasureConditions.GeometryCount;
  for (int g = 0; g < 5; ++g) {
    ui::Window frame = GetDlgItem(kChartFrame0 + g);
    const gfx::Rect r = frame.GetClientRect();
    // A frame without area gets no image and is skipped.
    if (r.Width() <= 0 || r.Height() <= 0) continue;
    gfx::Image image = gfx::Image::Create(r.Width(), r.Height());
    {
      // The inner block ends the canvas before its image is copied to the frame.
      gfx::Canvas dc(image);
      graphs::DrawToleranceSolids(dc, {0, 0, r.Width(), r.Height()}, {&draft_, g, count, target_lab_[g]});
    }
    ui::ClientDC dc(frame);
    dc.BitBlt(0, 0, r.Width(), r.Height(), image, 0, 0, gfx::SRCCOPY);
  }
  if (view_.Popup()) view_.Popup()->DrawViewAxes();
}

void CTolerance::PaintColourTable() {
  ui::Window frame = GetDlgItem(kColourTableFrame);
  ui::ClientDC dc(frame);
  // Capped at 5 because target_rgb_ is filled for the first five geometries only.
  graphs::DrawToleranceColourTable(dc, frame.GetClientRect(), target_lab_, target_rgb_,
                                   std::min(core::MeasureConditions.GeometryCount, 5));
}

void CTolerance::OnPaint() {
  // The PaintDC must exist even though the drawing goes to the child frames through their own
  // contexts: it validates the dialog's update region, and without it Windows would keep sending
  // WM_PAINT.
  ui::PaintDC paint(*this);
  DrawCharts();
  PaintColourTable();
  PaintDeltaETypeLamps();
}

// --- the view

void CTolerance::OnView(int id) { view_.Preset(id); }
void CTolerance::OnHScroll(int code, int pos, ui::ScrollBar bar) { view_.HScroll(code, pos, bar); }
void CTolerance::OnVScroll(int code, int pos, ui::ScrollBar bar) { view_.VScroll(code, pos, bar); }

// Each client rectangle starts at its own frame's origin, so the chart's position is added to
// compare it with a point of the dialog. The comparisons are strict: a client width of 190 makes
// the second chart take x from 201 to 389.
bool CTolerance::InsideChart(ui::Point pt) const {
  for (int k = 0; k < 5; ++k) {
    const gfx::Rect r = GetDlgItem(kChartFrame0 + k).GetClientRect();
    if (kChartX[k] + r.left < pt.x && pt.x < kChartX[k] + r.right && kChartY + r.top < pt.y &&
        pt.y < kChartY + r.bottom)
      return true;
  }
  return false;
}

void CTolerance::OnLButtonDown(unsigned, ui::Point pt) { view_.LeftDown(pt); }
void CTolerance::OnRButtonDown(unsigned, ui::Point pt) { view_.RightDown(pt); }
// Each release ends its own drag (and the other one running with it); the end of a turn drag
// makes the dialog active again.
void CTolerance::OnLButtonUp(unsigned, ui::Point) { view_.Release(true); }
void CTolerance::OnRButtonUp(unsigned, ui::Point) { view_.Release(false); }
void CTolerance::OnMouseMove(unsigned, ui::Point pt) { view_.Move(pt); }
bool CTolerance::OnMouseWheel(unsigned, short delta, ui::Point pt) { return view_.Wheel(delta, pt); }
void CTolerance::OnLButtonDblClk(unsigned, ui::Point pt) { view_.DoubleClick(pt); }

// True tells the sender that the data was handled, whatever view_ makes of it.
bool CTolerance::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

std::intptr_t CTolerance::OnViewChanged(std::uintptr_t, std::intptr_t lparam) { return view_.ViewChanged(lparam); }
void CTolerance::OnDestroy() { view_.Destroy(); }

// The map is built once and chained to the one of Dialog, which gets the messages not listed here.
// The focus range must cover every id that ToleranceCellId can give, from 1385 to 1502; an edit
// outside it would never be committed.
const ui::MessageMap* CTolerance::GetMessageMap() const {
  using M = ui::MessageMapOf<CTolerance>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CTolerance::OnPaint),
          M::CommandRange(ui::Notify::kKillFocus, 1385, 1502, &CTolerance::OnKillFocusCell),
          M::ClickedRange(kDeltaETypeButton0, kDeltaETypeButton0 + 4, &CTolerance::OnDeltaEType),
          M::ClickedRange(kViewTri, kViewLb, &CTolerance::OnView),
          M::HScroll(&CTolerance::OnHScroll),
          M::VScroll(&CTolerance::OnVScroll),
          M::Mouse(ui::WM_LBUTTONDOWN, &CTolerance::OnLButtonDown),
          M::Mouse(ui::WM_RBUTTONDOWN, &CTolerance::OnRButtonDown),
          M::Mouse(ui::WM_LBUTTONUP, &CTolerance::OnLButtonUp),
          M::Mouse(ui::WM_RBUTTONUP, &CTolerance::OnRButtonUp),
          M::Mouse(ui::WM_MOUSEMOVE, &CTolerance::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &CTolerance::OnLButtonDblClk),
          M::MouseWheel(&CTolerance::OnMouseWheel),
          M::CopyData(&CTolerance::OnCopyData),
          M::Message(graphs::kViewRedrawMessage, &CTolerance::OnViewChanged),
          M::Destroy(&CTolerance::OnDestroy),
      });
  return &map;
}

// Blocks until the dialog closes. The result is IDOK when the record took the draft; leaving by
// Return keeps the record as it was.
int RunToleranceEditor(core::ToleranceRecord& record, ToleranceTarget target) {
  CTolerance dialog(record, target);
  return dialog.DoModal();
}

}  // namespace gui::tolerance
