/*
 * Runs the modal colour palette on the shared core::PaletteState. Mode 0 shows colorant mixes
 * predicted for a scrolling grid, or their colour-space plots; the other modes load records
 * through a palette source and draw them as a map whose items open detail pop-ups. The handlers
 * follow one pattern: write the new index, offset or view angle into the shared state, bring the
 * matching controls into step, and repaint at once. OnInitDialog allocates the item tables and, in
 * mode 0, switches the reference correction off; OnDestroy puts the switch back and the destructor
 * frees the tables.
 */
#include "gui/colourtools/palette_dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/colour/munsell_tables.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/palette_state.h"
#include "engine/optics/basedata/base_data.h"
#include "gui/colourtools/open.h"
#include "gui/colourtools/tool_support.h"
#include "gui/database/detail_info.h"
#include "gui/database/detail_item.h"
#include "gui/database/open.h"
#include "gui/graphs/view3d_settings.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::colourtools {

namespace ui = platform::ui;
using ui::ControlKind;
using namespace palette;

namespace {

// The control list and the template are built on the first call and kept as function statics, so
// the reference handed to the Dialog constructor stays valid for later openings too.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c = {
        {kArea, ControlKind::kFrame, "", 0, 0, 835, 435},
        {kRowBar, ControlKind::kScrollBar, "", 836, 0, 10, 435, ui::SBS_VERT},
        {kColumnBar, ControlKind::kScrollBar, "", 0, 435, 835, 10},
    };
    static const char* const kTypeCaptions[5] = {"Type A", "Type B", "Type C", "Type D", "Type E"};
    const int lamp_x[5] = {5, 83, 161, 239, 316}, button_x[5] = {16, 94, 172, 250, 327};
    // Lamp t and button t belong to display type t; PaintLamps and OnType rely on the same index.
    for (int t = 0; t < 5; ++t) {
      c.push_back({kLamps[t], ControlKind::kFrame, "", lamp_x[t], 449, 10, 15});
      c.push_back({kTypeButtons[t], ControlKind::kButton, kTypeCaptions[t], button_x[t], 449, 55, 15, ui::WS_TABSTOP});
    }
    const ui::ControlTemplate rest[] = {
        {kSizeList, ControlKind::kComboBox, "", 391, 449, 100, 46, ui::WS_TABSTOP | ui::WS_VSCROLL},
        {kSizeBar, ControlKind::kScrollBar, "", 499, 449, 110, 13},
        {kCoatList, ControlKind::kComboBox, "", 622, 449, 100, 46, ui::WS_TABSTOP | ui::WS_VSCROLL},
        {kOutlineLamp, ControlKind::kFrame, "", 747, 449, 10, 15},
        {kOutline, ControlKind::kButton, "Out Line", 758, 449, 51, 15, ui::WS_TABSTOP},
        {ui::IDCANCEL, ControlKind::kButton, "Return", 828, 449, 65, 15, ui::WS_TABSTOP},
        {kTri, ControlKind::kOwnerDrawButton, "TRI", 848, 293, 30, 26, ui::WS_TABSTOP},
        {kAb, ControlKind::kOwnerDrawButton, "AB", 848, 322, 30, 26, ui::WS_TABSTOP},
        {kLa, ControlKind::kOwnerDrawButton, "LA", 848, 350, 30, 26, ui::WS_TABSTOP},
        {kLb, ControlKind::kOwnerDrawButton, "LB", 848, 379, 30, 26, ui::WS_TABSTOP},
        {kTiltBar, ControlKind::kScrollBar, "", 879, 293, 10, 112, ui::SBS_VERT},
        {kTurnBar, ControlKind::kScrollBar, "", 850, 408, 40, 12},
        {kZoomBar, ControlKind::kScrollBar, "", 850, 423, 40, 12},
    };
    c.insert(c.end(), std::begin(rest), std::end(rest));
    return c;
  }();
  static const ui::DialogTemplate t{kColourPaletteDialogId,
                                    "Base Data Palett",
                                    893,
                                    466,
                                    "MS Shell Dlg",
                                    8,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

void SetPage(ui::ScrollBar bar, int page) {
  ui::ScrollInfo info;
  // With the page bit alone in the mask, the bar keeps its range and position.
  info.fMask = ui::SIF_PAGE;
  info.nPage = static_cast<unsigned>(page);
  bar.SetScrollInfo(info);
}

// size_index is shared by both uses of the size list: five grid sizes here and in GridPageRows,
// eleven magnifications in PanPage. Each clamps to its own table, so an index from the other use
// cannot read past the end.
int GridPageColumns() { return kPaletteGridColumns[std::clamp(core::PaletteState.size_index, 0, 4)]; }
int GridPageRows() { return kPaletteGridRows[std::clamp(core::PaletteState.size_index, 0, 4)]; }
int PanPage() { return kPalettePanPage[std::clamp(core::PaletteState.size_index, 0, 10)]; }

// An entry's pop-up: its detail information.
class EntryDetailPopup final : public DetailPopup {
 public:
  // Takes over the detail information, which therefore lives exactly as long as its pop-up.
  explicit EntryDetailPopup(std::unique_ptr<database::CDetailInfo> info) : info_(std::move(info)) {}
  int ItemIndex() const override { return info_->ItemIndex(); }

 private:
  std::unique_ptr<database::CDetailInfo> info_;
};

// The palette's source index s in its mode: a database hit, or a record of the measured-data
// list or of the measure-and-formulation file.
std::unique_ptr<DetailPopup> OpenEntryDetail(int s, ui::Window) {
  // Stays empty when there is nothing to show, such as a negative index in a record mode. The null
  // result then tells OnLButtonDown to add no pop-up.
  std::optional<database::DetailItem> item;
  if (core::PaletteState.mode == database::kSourceDatabaseHits)
    item = database::DatabaseHitItem(s);
  else if (s >= 0)
    item = database::DetailItem{.source = core::PaletteState.mode, .index = s};
  if (!item) return nullptr;
  std::unique_ptr<database::CDetailInfo> info = database::OpenDetailInfo(*item);
  if (!info) return nullptr;
  return std::make_unique<EntryDetailPopup>(std::move(info));
}

// Outlives the dialog, so the Munsell tables are loaded at the first opening and not again.
bool MunsellLoaded = false;

}  // namespace

// Predicts a cell's mix once and hands out the stored result afterwards. The coat is part of the
// key, so a change of coat needs no clearing. A further input to the mix formula would have to
// join the key, or cells that differ just in that input would share one result.
const core::AngleSpectra& PaletteMixCache::Get(const PaletteCell& cell, int coat, int s) {
  const std::array<int, 6> key{coat, cell.column_kind, cell.column_index, cell.row_kind, cell.row_index, s};
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  core::AngleSpectra& result = cache_[key];
  PredictPaletteMix(PaletteMixFormula(cell, coat, s), coat, result);
  return result;
}

// OpenEntryDetail is the default opener; OnLButtonDown goes through the open_detail_ member and
// does not call it by name.
CZQBasePalett::CZQBasePalett(ui::Window parent) : Dialog(Template(), parent), open_detail_(OpenEntryDetail) {}

CZQBasePalett::~CZQBasePalett() { core::PaletteTables.Free(); }

// Fills the controls for the mode and resets the shared state that the handlers use. In mode 0 the
// order matters: the size and coat indices first, then the colorant lists, then the bars, whose
// ranges come from the list counts and the page size.
bool CZQBasePalett::OnInitDialog() {
  Dialog::OnInitDialog();
  core::PaletteModuleState& p = core::PaletteState;
  core::PaletteTables.Allocate();
  graphs::EnsureViewButtonPictures();
  for (const int id : {kTri, kAb, kLa, kLb}) GetDlgItem<ui::Button>(id).AutoLoad();
  if (!MunsellLoaded) {
    core::LoadMunsellTables();
    MunsellLoaded = true;
  }
  // Turn and tilt run from 0 to 720 in steps of 5, two full turns; zoom runs from 0 to 400, where
  // 100 is a scale of 1.0. OnViewTri below sets the positions that go with the first view.
  SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kTurnBar), 720, 5, 360);
  SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kTiltBar), 720, 5, 360);
  SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kZoomBar), 400, 5, 100);
  auto size_list = GetDlgItem<ui::ComboBox>(kSizeList);
  auto coat_list = GetDlgItem<ui::ComboBox>(kCoatList);
  if (p.mode == 0) {
    for (const char* s : {"3 by 2", "4 by 3", "6 by 4", "9 by 6", "12 by 8"}) size_list.AddString(s);
    // Entry 2 is "6 by 4" here; in the record modes the same index stands for "X1.0".
    p.size_index = 2;
    size_list.SetCurSel(p.size_index);
    for (const char* s : {"2 Coat", "Solid", "3 Coat", "Candy"}) coat_list.AddString(s);
    p.coat_index = 0;
    coat_list.SetCurSel(0);
    BuildPaletteColorantLists();
    SetUpGridBars();
    SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kSizeBar), 4, 1, p.size_index);
    // The grid predicts without the reference correction; the switch comes back when the
    // palette closes, for the openers' own predictions.
    saved_reference_correction_ = core::ReferenceCorrectionSwitch;
    core::ReferenceCorrectionSwitch = 0;
    // The base data is calculated when no earlier step has set the shared flag, so later openings
    // skip the work.
    if (core::BaseDataReady == 0) {
      engine::CalculateBaseData();
      core::BaseDataReady = 1;
    }
  } else {
    // A source that is already set is kept. If none can be made for the mode, the dialog ends as
    // cancelled before any record is read.
    if (!source_) source_ = MakePaletteSource(p.mode);
    if (!source_) {
      EndDialog(ui::IDCANCEL);
      return true;
    }
    const PaletteLoadResult loaded = LoadPaletteItems(*source_);
    // More records than the tables can hold: the user is told both numbers and the palette closes,
    // with no partial map shown.
    if (loaded.too_many) {
      MessageBox(platform::text::Format("Total Data Number is %d and bigger than %d. Please search and select display "
                                        "item again.",
                                        loaded.source_count, core::kPaletteCapacity),
                 "", platform::prompt::MB_OK);
      OnCancel();
      return true;
    }
    for (const char* s : {"X0.5", "X0.67", "X1.0", "X2.0", "X3.0", "X4.0", "X5.0", "X7.5", "X10.0", "X15.0", "X20.0"})
      size_list.AddString(s);
    p.size_index = 2;
    size_list.SetCurSel(p.size_index);
    const auto& geometry = core::SettingsBlock.WorkingGeometry;
    const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
    p.angle_index = 0;
    for (int g = 0; g < geometries; ++g) {
      // The angle offered is the negated sum of the two: an incidence of -45 and a detection of 20
      // give 25.0.
      const float a = -geometry.IncidenceTheta[g] - geometry.DetectionTheta[g];
      coat_list.AddString(platform::text::Format("%5.1f", a));
      // 25 degrees is preselected if the list has it, the last one if there are several; otherwise
      // the first entry stays selected.
      if (a == 25.0f) p.angle_index = g;
    }
    coat_list.SetCurSel(p.angle_index);
    // A page of 100 on a range of 0 to 99 fills the whole bar, so there is nothing to scroll until
    // another magnification is chosen.
    SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kColumnBar), 99, 100, 0);
    SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kRowBar), 99, 100, 0);
    p.column_offset = p.row_offset = 0;
    SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kSizeBar), 6, 1, p.size_index);
  }
  p.detail_source = -1;
  // Matches no item, as OnLButtonDown compares it with hits of 0 or more.
  p.target_item = -1;
  OnViewTri();
  return true;
}

// The range ends at count - 1 and the page is what the grid shows. Ten columns at six per page
// give 0 to 9 with a page of 6, so the last reachable offset is 4, the same end that OnHScroll
// computes.
void CZQBasePalett::SetUpGridBars() {
  core::PaletteModuleState& p = core::PaletteState;
  const int page_columns = GridPageColumns(), page_rows = GridPageRows();
  SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kColumnBar), std::max(0, p.columns.count - 1), page_columns,
                   p.column_offset);
  SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kRowBar), std::max(0, p.rows.count - 1), page_rows, p.row_offset);
}

// Applies a new page size and pulls the offsets back so that the last page stays full: with ten
// columns, offset 4 becomes 1 when the page grows from 6 to 9. Outside mode 0 the offsets are
// parts of 100 of the map instead of cells.
void CZQBasePalett::SetPanPages() {
  core::PaletteModuleState& p = core::PaletteState;
  auto columns = GetDlgItem<ui::ScrollBar>(kColumnBar);
  auto rows = GetDlgItem<ui::ScrollBar>(kRowBar);
  if (p.mode == 0) {
    SetPage(columns, GridPageColumns());
    SetPage(rows, GridPageRows());
    p.column_offset = std::min(p.column_offset, std::max(0, p.columns.count - GridPageColumns()));
    p.row_offset = std::min(p.row_offset, std::max(0, p.rows.count - GridPageRows()));
  } else {
    const int page = PanPage();
    SetPage(columns, page);
    SetPage(rows, page);
    p.column_offset = std::min(p.column_offset, 100 - page);
    p.row_offset = std::min(p.row_offset, 100 - page);
  }
  // Set after the pages, so the bars show the offsets as just limited.
  columns.SetScrollPos(p.column_offset, true);
  rows.SetScrollPos(p.row_offset, true);
}

// Draws straight onto the lamp controls, which hold no picture of their own state; that is why
// OnPaint calls it again each time. A control that yields no canvas is skipped.
void CZQBasePalett::PaintLamps() {
  const core::PaletteModuleState& p = core::PaletteState;
  for (int t = 0; t < 5; ++t) {
    ui::Window lamp = GetDlgItem(kLamps[t]);
    if (auto dc = lamp.GetDC())
      dc->FillSolidRect(lamp.GetClientRect(),
                        t == p.display_type ? platform::gfx::RGB(0, 0, 255) : platform::gfx::RGB(0, 0, 0));
  }
  ui::Window lamp = GetDlgItem(kOutlineLamp);
  if (auto dc = lamp.GetDC())
    dc->FillSolidRect(lamp.GetClientRect(),
                      p.outline == 1 ? platform::gfx::RGB(255, 255, 0) : platform::gfx::RGB(0, 0, 0));
}

// Passes the shared mix cache. The view angles and the zoom are not in its key, so turning the
// plots reuses the predictions.
void CZQBasePalett::PaintColourSpacePlots() { PaintPaletteColourSpacePlots(GetDlgItem(kArea), mixes_); }

void CZQBasePalett::OnPaint() {
  // Must exist even though the drawing goes to the child controls: it marks the window as painted,
  // and without it the paint message would keep coming back.
  ui::PaintDC dc(*this);
  PaintLamps();
  const core::PaletteModuleState& p = core::PaletteState;
  ui::Window area = GetDlgItem(kArea);
  if (p.mode == 0) {
    // In mode 0 just the first two display types have a picture; with the other three the area is
    // left as it is.
    if (p.display_type == 0) PaintPaletteChipGrid(area, mixes_);
    if (p.display_type == 1) PaintColourSpacePlots();
  } else if (p.display_type >= 0 && p.display_type <= 4) {
    PaintPaletteMap(area, p.display_type);
  }
}

void CZQBasePalett::OnType(int id) {
  // Looks the id up in the table because the button ids are not taken to be consecutive. An
  // unknown id leaves the type unchanged.
  for (int t = 0; t < 5; ++t)
    if (kTypeButtons[t] == id) core::PaletteState.display_type = t;
  PaintLamps();
  OnPaint();
}

void CZQBasePalett::OnOutLine() {
  core::PaletteState.outline = core::PaletteState.outline == 1 ? 0 : 1;
  PaintLamps();
  OnPaint();
}

void CZQBasePalett::OnSizeChange() {
  core::PaletteModuleState& p = core::PaletteState;
  const int selection = GetDlgItem<ui::ComboBox>(kSizeList).GetCurSel();
  // A negative selection means that nothing is selected, and the state stays as it was.
  if (selection < 0) return;
  p.size_index = selection;
  // Keeps the size bar in step with the list; OnHScroll does the reverse. Setting a selection from
  // code sends no change notification, so the two do not call each other in a loop.
  GetDlgItem<ui::ScrollBar>(kSizeBar).SetScrollPos(p.size_index, true);
  if (p.mode == 0) {
    BuildPaletteColorantLists();
    SetUpGridBars();
  } else {
    SetPanPages();
  }
  OnPaint();
}

void CZQBasePalett::OnCoatOrAngleChange() {
  core::PaletteModuleState& p = core::PaletteState;
  const int selection = GetDlgItem<ui::ComboBox>(kCoatList).GetCurSel();
  if (selection < 0) return;
  // One list serves as coat list in mode 0 and as angle list otherwise, so both indices take the
  // selection. They are set before the lists are rebuilt for the new coat.
  p.coat_index = p.angle_index = selection;
  if (p.mode == 0) {
    BuildPaletteColorantLists();
    SetUpGridBars();
  }
  OnPaint();
}

void CZQBasePalett::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  core::PaletteModuleState& p = core::PaletteState;
  const int id = bar.GetDlgCtrlID();
  auto& view = core::View3DState;
  if (id == kTurnBar || id == kZoomBar) {
    const int end = id == kTurnBar ? 720 : 400;
    const int position = std::clamp(StepToolScroll(bar.GetScrollPos(), code, pos, 5, end), 0, end);
    bar.SetScrollPos(position, true);
    // The bar has its zero angle at 405: position 360 is -45 and 495 is 90. Preset's callers pass
    // positions that fit this offset.
    if (id == kTurnBar)
      view.turnAngle = position - 405;
    else
      view.scaleX = view.scaleY = view.scaleZ = position / 100.0;
    OnPaint();
    return;
  }
  // The end of a scroll brings no new position, so the picture is not drawn a second time.
  if (code == ui::SB_ENDSCROLL) return;
  if (id == kColumnBar) {
    const int page = p.mode == 0 ? GridPageColumns() : PanPage();
    // The end is the last offset that still fills a page, and 0 when all columns fit, which keeps
    // the clamp bounds in order.
    const int end = p.mode == 0 ? std::max(0, p.columns.count - page) : 100 - page;
    p.column_offset = std::clamp(StepToolScroll(bar.GetScrollPos(), code, pos, page, end), 0, end);
    bar.SetScrollPos(p.column_offset, true);
    OnPaint();
  } else if (id == kSizeBar) {
    const int end = p.mode == 0 ? 4 : 6;
    p.size_index = std::clamp(StepToolScroll(bar.GetScrollPos(), code, pos, 1, end), 0, end);
    bar.SetScrollPos(p.size_index, true);
    GetDlgItem<ui::ComboBox>(kSizeList).SetCurSel(p.size_index);
    SetPanPages();
    OnPaint();
  }
}

void CZQBasePalett::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  core::PaletteModuleState& p = core::PaletteState;
  const int id = bar.GetDlgCtrlID();
  if (id == kTiltBar) {
    const int position = std::clamp(StepToolScroll(bar.GetScrollPos(), code, pos, 5, 720), 0, 720);
    bar.SetScrollPos(position, true);
    // Here the zero angle is at 360, unlike the turn bar's 405, so the tilt runs from -360 to 360.
    core::View3DState.tiltAngle = position - 360;
    PaintColourSpacePlots();
    return;
  }
  if (id != kRowBar || code == ui::SB_ENDSCROLL) return;
  const int page = p.mode == 0 ? GridPageRows() : PanPage();
  const int end = p.mode == 0 ? std::max(0, p.rows.count - page) : 100 - page;
  p.row_offset = std::clamp(StepToolScroll(bar.GetScrollPos(), code, pos, page, end), 0, end);
  bar.SetScrollPos(p.row_offset, true);
  OnPaint();
}

// Resets the whole 3D view and moves the bars to match. The bar positions must agree with the
// angles by the offsets in OnHScroll and OnVScroll, or the view would jump at the first scroll
// step.
void CZQBasePalett::Preset(double tilt, double turn, int turn_bar, int tilt_bar) {
  auto& view = core::View3DState;
  view.viewerDistance = 5000;
  view.offsetX = view.offsetY = 0;
  view.offsetZ = -1000;
  view.scaleX = view.scaleY = view.scaleZ = 1.0;
  view.tiltAngle = tilt;
  view.rollAngle = 0;
  view.turnAngle = turn;
  GetDlgItem<ui::ScrollBar>(kTurnBar).SetScrollPos(turn_bar, true);
  GetDlgItem<ui::ScrollBar>(kTiltBar).SetScrollPos(tilt_bar, true);
  GetDlgItem<ui::ScrollBar>(kZoomBar).SetScrollPos(100, true);
  PaintColourSpacePlots();
}

void CZQBasePalett::OnViewTri() { Preset(15, -45, 360, 375); }
void CZQBasePalett::OnViewAB() { Preset(90, 90, 495, 450); }
// Bar position 315 stands for -90, the same direction as the 270 degrees passed as the turn.
void CZQBasePalett::OnViewLA() { Preset(0, 270, 315, 360); }
void CZQBasePalett::OnViewLB() { Preset(0, 0, 405, 360); }

// Finds the item under the pointer and opens its detail pop-up, one per source entry. The point is
// in dialog coordinates, and it can be compared with the area's client rectangle because the area
// control sits at (0, 0) of the template.
void CZQBasePalett::OnLButtonDown(unsigned flags, ui::Point pt) {
  core::PaletteModuleState& p = core::PaletteState;
  const core::PaletteItemTables& t = core::PaletteTables;
  const ui::Rect area = GetDlgItem(kArea).GetClientRect();
  // The 16-bit casts keep the sign, so a point left of or above the window fails the tests against
  // 0.
  const int x = static_cast<std::int16_t>(pt.x), y = static_cast<std::int16_t>(pt.y);
  if (p.mode == 0 || x < 0 || y < 0 || x > area.right || y > area.bottom || t.items.empty()) {
    Dialog::OnLButtonDown(flags, pt);
    return;
  }
  int hit = -1;
  for (int i = 0; i < t.count; ++i) {
    const float* r = t.items[i].hit;
    // The box is ordered left, right, top, bottom, edges included. The loop runs on after a match,
    // so the item with the highest index wins where boxes overlap.
    if (r[0] <= x && x <= r[1] && r[2] <= y && y <= r[3]) hit = i;
  }
  if (hit >= 0) {
    if (hit == p.target_item) {
      MessageBox("Selected Item is Target Color. No Information.", "", platform::prompt::MB_OK);
      return;
    }
    const int s = t.source[hit];
    if (popups_.IsOpen(s)) {
      MessageBox("The detail dialog has ALREADY been popuped!", "",
                 platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION | platform::prompt::MB_TOPMOST);
    } else {
      // Recorded before OnPaint, so the repaint already works with the new entry.
      p.detail_source = s;
      PaletteEntry entry;
      // The record buffers hold the clicked entry for its pop-up.
      if (source_) source_->Read(s, entry);
      OnPaint();
      // A null pop-up means there is no detail to show; the click then has no further effect.
      if (auto popup = open_detail_(s, *this)) popups_.Add(std::move(popup));
    }
  }
  Dialog::OnLButtonDown(flags, pt);
}

void CZQBasePalett::OnOK() {
  // The pop-ups are closed while the palette still exists, before the modal loop ends.
  CloseDetailPopups();
  EndDialog(ui::IDOK);
}

void CZQBasePalett::OnCancel() {
  CloseDetailPopups();
  EndDialog(ui::IDCANCEL);
}

void CZQBasePalett::OnDestroy() {
  CloseDetailPopups();
  // A value of 0 or more was saved by OnInitDialog in mode 0; the other modes leave the switch
  // alone. Setting it back to -1 keeps a second call from restoring it again.
  if (saved_reference_correction_ >= 0) {
    core::ReferenceCorrectionSwitch = saved_reference_correction_;
    saved_reference_correction_ = -1;
  }
}

const ui::MessageMap* CZQBasePalett::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQBasePalett>;
  // Messages not listed go to the Dialog map. The type buttons need two entries because the fifth
  // id is handled apart from the range of the first four.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQBasePalett::OnPaint),
          M::HScroll(&CZQBasePalett::OnHScroll),
          M::VScroll(&CZQBasePalett::OnVScroll),
          M::ClickedRange(kTypeButtons[0], kTypeButtons[3], &CZQBasePalett::OnType),
          M::ClickedRange(kTypeButtons[4], kTypeButtons[4], &CZQBasePalett::OnType),
          M::Clicked(kOutline, &CZQBasePalett::OnOutLine),
          M::CommandRange(ui::Notify::kSelChange, kSizeList, kSizeList, &CZQBasePalett::OnSizeChangeId),
          M::CommandRange(ui::Notify::kSelChange, kCoatList, kCoatList, &CZQBasePalett::OnCoatOrAngleChangeId),
          M::Clicked(kTri, &CZQBasePalett::OnViewTri),
          M::Clicked(kAb, &CZQBasePalett::OnViewAB),
          M::Clicked(kLa, &CZQBasePalett::OnViewLA),
          M::Clicked(kLb, &CZQBasePalett::OnViewLB),
          M::Mouse(ui::WM_LBUTTONDOWN, &CZQBasePalett::OnLButtonDown),
          M::Destroy(&CZQBasePalett::OnDestroy),
      });
  return &map;
}

int RunColourPalette(int mode) {
  // Set before DoModal, since OnInitDialog picks its whole set-up by the mode.
  if (mode >= 0) core::PaletteState.mode = mode;
  CZQBasePalett dlg;
  return dlg.DoModal();
}

}  // namespace gui::colourtools
