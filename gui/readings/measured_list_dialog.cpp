/*
 * Pages ten rows at a time through a list of measured records held in globals, which it reaches
 * through the references and function pointers of its MeasuredListState. The message map sends
 * clicks, wheel turns and bar moves to handlers that call the list's routines or move `top`, and
 * these then paint straight onto the controls. Rows, marks and scroll position all follow `top`,
 * so whoever changes it must also move the bar and redraw. Handlers that touch only marks repaint
 * just the mark column.
 */
#include "gui/readings/measured_list_dialog.h"

#include <algorithm>

#include "core/data/records/file_utilities.h"
#include "core/data/settings_block.h"
#include "database/measure_sets/measure_set_list.h"
#include "gui/colourtools/open.h"
#include "gui/database/open.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::readings {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {
constexpr gfx::Color kGrey = gfx::RGB(95, 95, 95);
}  // namespace

namespace measured_list {
// Any character set other than 1 or 2 gets the Shift-JIS font, so an unexpected setting still
// yields a usable one.
gfx::Font RowFont() {
  switch (core::CurrentCharacterSet) {
    case 1:
      return gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::HANGUL_CHARSET, "Dotumche");
    case 2:
      return gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::GB2312_CHARSET, "SimSun");
    default:
      return gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  }
}
}  // namespace measured_list

// The struct is copied, but its members are references, so writes through `list_` still reach the
// globals, which must outlive the dialog.
MeasuredListDialog::MeasuredListDialog(const ui::DialogTemplate& dialog_template, const MeasuredListState& list)
    : Dialog(dialog_template), list_(list), brush_(gfx::Brush::Solid(kGrey)) {}

void MeasuredListDialog::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, kMeasureScrollBarId, scroll_);
  ui::DDX_Text(dx, kMeasureKeywordId, keyword_);
}

// `path` is taken by value because SplitFileName cuts it down in place; the caller keeps the full
// path.
void MeasuredListDialog::ShowFolderCaption(std::string path) {
  core::SplitFileName(path);
  SetWindowText(platform::text::Format("Measure Data in %s", path.c_str()));
}

// The list's own routine runs first, so the bar is drawn from whatever count and top it leaves.
void MeasuredListDialog::UpdateScrollRange() {
  list_.update_scroll();
  ShowScrollRange();
}

void MeasuredListDialog::ShowScrollRange() {
  // A list shorter than a page must not give a negative range, hence the floor of 0.
  const int x = std::max(0, ::database::LastPageTop(list_.record_count));
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // A bar's furthest position is nMax - nPage + 1, so adding 9 makes it stop exactly at `x`: with
  // x = 20 the range is 0 to 29 and the last position is 20.
  info.nMax = x + 9;
  info.nPage = 10;
  scroll_.SetScrollInfo(info, true);
  scroll_.SetScrollPos(list_.top, true);
}

void MeasuredListDialog::Redraw() {
  PaintRows();
  PaintMarks();
}

// Nothing is drawn through `dc`; it brackets the paint message while the boxes are filled through
// their own device contexts.
void MeasuredListDialog::OnPaint() {
  ui::PaintDC dc(*this);
  Redraw();
}

void MeasuredListDialog::FillBox(int id, gfx::Color colour) {
  ui::Window box = GetDlgItem<ui::Window>(id);
  ui::ClientDC dc(box);
  dc.FillSolidRect(box.GetClientRect(), colour);
}

void MeasuredListDialog::PaintMarkColumn(gfx::Color selected_hit) {
  for (int r = 0; r < 10; ++r) {
    const int i = list_.top + r;
    // A page may start near the end of the list: with `top` at capacity - 1 only the first row has
    // a mark to read, and the rest count as unmarked.
    const std::int8_t mark = i < core::kMeasuredListCapacity ? list_.marks[i] : core::kMarkNone;
    FillBox(kMeasureMarkBoxFirst + r, mark == core::kMarkSelected      ? measured_list::kYellow
                                      : mark == core::kMarkSelectedHit ? selected_hit
                                      : mark == core::kMarkHit         ? gfx::RGB(0, 0, 255)
                                                                       : gfx::RGB(0, 0, 0));
  }
}

// The limit is the list's capacity, not its record count, so a page can lie beyond the last record
// and PaintRows must cope with empty rows.
void MeasuredListDialog::Scrolled(int top) {
  list_.top = std::clamp(top, 0, core::kMeasuredListCapacity - 1);
  scroll_.SetScrollPos(list_.top, true);
  Redraw();
}

void MeasuredListDialog::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kMeasureScrollBarId) return;
  if (const auto top = ui::ScrollTarget(code, pos, scroll_.GetScrollPos(), 10, core::kMeasuredListCapacity - 1))
    Scrolled(*top);
}

bool MeasuredListDialog::OnMouseWheel(unsigned, short delta, ui::Point) {
  // One wheel notch is 120, so a notch away from the user moves up one row; smaller deltas divide
  // to 0 and leave the page where it is.
  Scrolled(scroll_.GetScrollPos() - delta / 120);
  return true;
}

// The text background has to match the brush, or each label would show as a differently coloured
// strip. The brush is a member because it must outlive this call.
gfx::Brush MeasuredListDialog::OnCtlColor(gfx::Canvas& dc, ui::Window, int) {
  dc.SetBkColor(kGrey);
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  return brush_;
}

void MeasuredListDialog::OnRow(int id) {
  // The button id gives the row on the page, not the record: 1339 is row 3. A negative key state
  // means Shift is down.
  list_.toggle_row(id - kMeasureRowButtonFirst, ui::GetKeyState(ui::VK_SHIFT) < 0);
  PaintMarks();
}

void MeasuredListDialog::OnSearch() {
  // Brings the typed text into `keyword_`; without it the search would use the previous keyword.
  UpdateData(true);
  list_.search(keyword_);
  Redraw();
}

void MeasuredListDialog::OnClearSelect() {
  core::ClearMarks(list_.marks);
  PaintMarks();
}

void MeasuredListDialog::OnDelete() {
  list_.delete_selected();
  Redraw();
}

void MeasuredListDialog::OnAllSelect() {
  list_.select_all();
  PaintMarks();
}

// The address of the marks array tells which of the two lists this dialog shows. An OK from the
// palette closes this list with OK too, while any other answer returns to it.
void MeasuredListDialog::OnColourCoordinate() {
  // The palette reads the list's own file: the measure-and-formulation file's list or the set's.
  const int mode = &list_.marks == &core::MatchFileMarks ? 3 : 2;
  if (colourtools::RunColourPalette(mode) == ui::IDOK) EndDialog(ui::IDOK);
}
void MeasuredListDialog::OnColourCoordinate3d() {
  const int mode = &list_.marks == &core::MatchFileMarks ? database::kSourceMeasureFile : database::kSourceMeasuredList;
  if (database::RunColourCoordinate3d(mode) == ui::IDOK) EndDialog(ui::IDOK);
}
void MeasuredListDialog::OnColourDifference3d() {
  const int mode = &list_.marks == &core::MatchFileMarks ? database::kSourceMeasureFile : database::kSourceMeasuredList;
  if (database::RunColourDifference3d(mode) == ui::IDOK) EndDialog(ui::IDOK);
}

const ui::MessageMap* MeasuredListDialog::GetThisMessageMap() {
  using M = ui::MessageMapOf<MeasuredListDialog>;
  // Built once on the first call. Messages not listed here go on to Dialog's map, and a derived
  // dialog chains to this one in the same way.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&MeasuredListDialog::OnPaint),
          M::VScroll(&MeasuredListDialog::OnVScroll),
          M::MouseWheel(&MeasuredListDialog::OnMouseWheel),
          M::CtlColor(&MeasuredListDialog::OnCtlColor),
          M::ClickedRange(kMeasureRowButtonFirst, kMeasureRowButtonFirst + 9, &MeasuredListDialog::OnRow),
          M::Clicked(kMeasureSearchId, &MeasuredListDialog::OnSearch),
          M::Clicked(kMeasureClearSelectId, &MeasuredListDialog::OnClearSelect),
          M::Clicked(kMeasureDeleteId, &MeasuredListDialog::OnDelete),
          M::Clicked(kMeasureAllSelectId, &MeasuredListDialog::OnAllSelect),
          M::Clicked(kMeasureColourCoordinateId, &MeasuredListDialog::OnColourCoordinate),
          M::Clicked(kMeasureColourCoordinate3dId, &MeasuredListDialog::OnColourCoordinate3d),
          M::Clicked(kMeasureColourDifference3dId, &MeasuredListDialog::OnColourDifference3d),
      });
  return &map;
}

const ui::MessageMap* MeasuredListDialog::GetMessageMap() const { return GetThisMessageMap(); }

}  // namespace gui::readings
