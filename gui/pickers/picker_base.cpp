/*
 * Runs the grid of a master-data picker: it paints one screen of entries, scrolls them, reorders
 * them and turns clicks on rows into highlights or a pick. All of it works on list_, whose TopRow
 * and HighlightEntry decide what a repaint shows, so handlers change the list first and call
 * PaintGrid afterwards. Derived pickers alter looks, texts, swatches and click behaviour through
 * virtual hooks, while GridFace supplies row counts, divisors and colours. OpenPicker must run
 * before the list is scrolled or painted.
 */
#include "gui/pickers/picker_base.h"

#include <cmath>

#include "core/data/settings_block.h"
#include "gui/graphs/off_screen.h"
#include "platform/ui/data_exchange.h"

namespace gui::pickers {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

// Script 2 gets the Chinese face only when the caller passes chinese as true; otherwise it shares
// the Japanese face with every remaining script value.
gfx::Font ScriptFont(int height, int width, bool chinese) {
  const int script = core::CurrentCharacterSet;
  if (script == 1)
    return gfx::Font::Create(height, width, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::HANGUL_CHARSET, "Dotumche");
  if (script == 2 && chinese)
    return gfx::Font::Create(height, width, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::GB2312_CHARSET, "SimSun");
  return gfx::Font::Create(height, width, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET,
                           "MS Gothic");
}

PickerBase::PickerBase(const ui::DialogTemplate& dialog_template, const GridFace& face, ListState& list,
                       ui::Window parent)
    : Dialog(dialog_template, parent), list_(list), face_(face) {}

// scroll_ has to be attached here before OpenPicker runs, because ResetScrollBar sends the range
// to that control.
void PickerBase::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, kScrollBarId, scroll_);
}

void PickerBase::OpenPicker(int count) {
  // The list is opened first since the scroll range is taken from its EntryCount.
  OpenList(list_, count);
  ResetScrollBar();
}

void PickerBase::ResetScrollBar() {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // Positions are entry indexes, so 100 entries give 0 to 99, and a 30-row page stops the thumb at
  // 70. An empty list gives 0 instead of -1.
  info.nMax = std::max(list_.EntryCount - 1, 0);
  info.nPage = static_cast<unsigned>(face_.rows);
  info.nPos = 0;
  scroll_.SetScrollInfo(info, true);
}

gfx::Font PickerBase::GridFont(float row_height) const { return ScriptFont(static_cast<int>(row_height * 0.7f)); }

RowLook PickerBase::LookOf(int entry) const {
  // Entry -1 marks a row without an entry; without this test such rows would light up whenever
  // HighlightEntry is -1 too.
  if (entry != -1 && entry == list_.HighlightEntry) return {face_.lit_background, face_.lit_text};
  return {face_.background, face_.text};
}

std::string PickerBase::RowText(int entry) const { return entry < 0 ? std::string() : EntryText(Kind(), entry); }

bool PickerBase::SwatchOf(int entry, Swatch& swatch) const {
  if (entry < 0) return false;
  // The qualifier is needed because the member of the same name hides the free function.
  swatch = pickers::SwatchOf(Kind(), entry, FlopTableOffset());
  return true;
}

void PickerBase::PaintGrid() {
  ui::Window grid = GetDlgItem<ui::Window>(kGridId);
  if (!grid) return;
  // Drawn into an image of the panel and copied in one transfer: a scroll step never shows the
  // list half drawn.
  graphs::PaintOffScreen(grid, [this](gfx::Canvas& dc, const gfx::Rect& rc) {
    const float row_height = static_cast<float>(rc.Height()) / face_.row_divisor;
    dc.FillSolidRect(rc, face_.background);
    PaintRows(dc, row_height);
  });
  PaintBesideGrid();
}

void PickerBase::PaintRows(gfx::Canvas& dc, float row_height) {
  dc.SelectFont(GridFont(row_height));
  // Opaque mode fills the cells behind the text with the row's background colour, which is what
  // makes a highlighted row visible.
  dc.SetBkMode(gfx::OPAQUE);
  for (int r = 0; r < face_.rows; ++r) {
    const int e = EntryAt(list_, r);
    // Each row is placed from the unrounded height, so rounding does not add up down the grid: at
    // 20.5 pixels, row 3 starts at 61 + 6 = 67.
    const int y = static_cast<int>(static_cast<float>(r) * row_height) + 6;
    const RowLook look = LookOf(e);
    dc.SetBkColor(look.background);
    dc.SetTextColor(look.text);
    const std::string text = RowText(e);
    if (!text.empty()) dc.TextOut(4, y, text);
    // Called for rows without an entry as well, so an override must cope with a negative entry.
    PaintRowExtras(dc, e, y);
  }
  // Swatches go over the texts and frames where they meet.
  for (int r = 0; r < face_.rows; ++r) {
    Swatch swatch;
    if (SwatchOf(EntryAt(list_, r), swatch)) graphs::PaintFlopSwatch(dc, swatch.rgb, face_.swatch, r, row_height);
  }
}

int PickerBase::GridRowAt(ui::Point pt) const {
  // From the grid's own place on the dialog, not a fixed pixel origin: that place follows the
  // dialog font's units, and a tap must mark the row it lands on.
  ui::Window grid = GetDlgItem<ui::Window>(kGridId);
  if (!grid) return -1;
  gfx::Rect at = grid.GetWindowRect();
  ScreenToClient(&at);
  const gfx::Rect rc = grid.GetClientRect();
  const int x = pt.x - at.left, y = pt.y - at.top;
  // Negative offsets must leave before the division, as truncation towards zero would turn a point
  // just above the grid into row 0.
  if (x < 0 || x > rc.Width() || y < 0 || y >= rc.Height()) return -1;
  // With a grid 600 high and a hit_divisor of 30, y = 45 gives 45 / 20 = 2.25, hence row 2.
  return static_cast<int>(static_cast<float>(y) / (static_cast<float>(rc.Height()) / face_.hit_divisor));
}

void PickerBase::Scrolled(int top) {
  list_.TopRow = ClampTop(top, list_.EntryCount);
  scroll_.SetScrollPos(list_.TopRow, true);
  PaintGrid();
}

void PickerBase::PickRow(int row) {
  // The dialog closes only if CommitPick accepts the entry; otherwise the picker stays open.
  if (CommitPick(PickEntry(Kind(), EntryAt(list_, row)), PickNamesKind())) EndDialog(ui::IDOK);
}

void PickerBase::GridClick(int row) {
  ToggleHighlight(list_, EntryAt(list_, row));
  PaintGrid();
}

void PickerBase::OnPaint() {
  ui::PaintDC dc(*this);
  PaintGrid();
}

// The list's own first row is the start (the bar may hold a page short of the last entry). The
// scroll and wheel bound the list by the entry count it was opened with: nothing changes the
// kind's count while the modal picker is open, so counting it again would give the same.
void PickerBase::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kScrollBarId) return;
  if (const auto top = ui::ScrollTarget(code, pos, list_.TopRow, face_.rows, list_.EntryCount - 1)) Scrolled(*top);
}

bool PickerBase::OnMouseWheel(unsigned flags, short delta, ui::Point pt) {
  if (!face_.wheel_scrolls) return Dialog::OnMouseWheel(flags, delta, pt);
  // One wheel notch is 120, and turning forward is positive: a delta of 240 at top row 10 asks for
  // row 8. Scrolled clamps the result.
  Scrolled(list_.TopRow - delta / 120);
  return true;
}

void PickerBase::OnLButtonDown(unsigned, ui::Point pt) {
  if (const int row = GridRowAt(pt); row >= 0) GridClick(row);
}

// Windows delivers the first press as an ordinary button-down, so GridClick has already run for
// the row by the time this is called.
void PickerBase::OnLButtonDblClk(unsigned, ui::Point pt) {
  if (const int row = GridRowAt(pt); row >= 0) GridDoubleClick(row);
}

// Row buttons carry consecutive ids, so the distance from the first is the screen row, not the
// entry.
void PickerBase::OnRowButton(int id) { RowCommand(id - kFirstRowButtonId); }

void PickerBase::OnSeq() {
  SeqOrder(list_);
  PaintGrid();
}

void PickerBase::OnName() {
  NameOrder(list_, Kind());
  PaintGrid();
}

void PickerBase::OnColor() {
  ColorOrder(list_, Kind(), Colours());
  PaintGrid();
}

// Built once on the first call and chained to the Dialog map. A derived picker's map has to chain
// to this one to keep painting, scrolling and the sort buttons. The row button range includes both
// ends, covering 30 ids.
const ui::MessageMap* PickerBase::GetThisMessageMap() {
  using M = ui::MessageMapOf<PickerBase>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&PickerBase::OnPaint),
          M::VScroll(&PickerBase::OnVScroll),
          M::MouseWheel(&PickerBase::OnMouseWheel),
          M::Mouse(ui::WM_LBUTTONDOWN, &PickerBase::OnLButtonDown),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &PickerBase::OnLButtonDblClk),
          M::ClickedRange(kFirstRowButtonId, kFirstRowButtonId + 29, &PickerBase::OnRowButton),
          M::Clicked(kSeqId, &PickerBase::OnSeq),
          M::Clicked(kNameId, &PickerBase::OnName),
          M::Clicked(kColorId, &PickerBase::OnColor),
      });
  return &map;
}

const ui::MessageMap* PickerBase::GetMessageMap() const { return GetThisMessageMap(); }

}  // namespace gui::pickers
