/*
 * Shows a file of fixed-size measure-and-formulation records ten rows at a time and hands the
 * button commands to the database layer. The top row, the marks, the select mode and the export
 * terms are core globals, not dialog members, so a handler changes them first and then repaints.
 * Redraw paints rows and marks. A command that changes only marks calls PaintMarks alone, which
 * spares the ten record reads of PaintRows. Loading and the colour views end the dialog with IDOK
 * when they succeed, and otherwise it stays open.
 */
#include "gui/measured/color_matching_dialog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/data/file_utilities.h"
#include "core/data/measure_data_files.h"
#include "core/data/measure_data_layout.h"
#include "core/data/measure_record_codec.h"
#include "core/data/measured_lists.h"
#include "core/data/sample_images.h"
#include "core/data/settings_block.h"
#include "database/measured/measure_formulation_list.h"
#include "database/exchange/list_table_exports.h"
#include "database/measured/measure_set_list.h"
#include "gui/common/explanation.h"
#include "gui/graphs/flake_painters.h"
#include "gui/measured/measure_data_dialog.h"
#include "gui/measured/unbuilt_dialogs.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace codec = core::measure_codec;
using ui::ControlKind;

namespace {

// Ten rows of height 74 at a step of 78 leave gaps of 4 pixels. Row 9 starts at 8 + 9 * 78 = 710
// and ends at 784, which is also where the scroll bar of height 10 * 78 - 4 ends.
constexpr int kRowX = 40, kRowY = 8, kRowW = 1150, kRowH = 74, kRowStep = 78;
constexpr int kPanelX = 1260, kButtonW = 118, kButtonH = 24;

// One list row is three controls, each with the id of its family's base plus the row number.
// PaintRows, PaintMarks and OnRow get from row to control and back by that arithmetic, so the ids
// have to stay consecutive. The offset of 22 centres the 30 pixel button in the 74 pixel row.
#define ROW(r)                                                                                                   \
  {kMeasureRowBoxFirst + (r), ControlKind::kFrame, "", kRowX, kRowY + (r)*kRowStep, kRowW, kRowH, 0, 0, ui::kPixels}, \
      {kMeasureMarkBoxFirst + (r), ControlKind::kFrame, "", 8, kRowY + (r)*kRowStep, 26, kRowH, 0, 0, ui::kPixels},   \
      {kMeasureRowButtonFirst + (r), ControlKind::kButton, "", 1194, kRowY + (r)*kRowStep + 22, 30, 30, 0, 0,       \
       ui::kPixels}
// Places a button on a grid with a pitch of 124 by 30 pixels. Delete, at column 1 and row 5, lands
// at x = 1260 + 124 = 1384 and y = 8 + 150 = 158.
#define BUTTON(id, text, col, row)                                                                          \
  {id, ControlKind::kButton, text, kPanelX + (col) * (kButtonW + 6), 8 + (row) * (kButtonH + 6), kButtonW, \
   kButtonH, ui::WS_TABSTOP, 0, ui::kPixels}
// The term lamps are 16 wide at a step of 20. Their ids come from kMatchTermBoxes, so lamp k
// belongs to ExportTerms[k] wherever its id lies.
#define TERM(k) {kMatchTermBoxes[k], ControlKind::kFrame, "", kPanelX + (k) * 20, 420, 16, 12, 0, 0, ui::kPixels}

// The kMeasure ids are shared with the measured data list, while the kMatch ids belong to this
// dialog. The select mode lamp sits at 8 + 11 * 30, the first grid row below the buttons.
const ui::ControlTemplate kControls[] = {
    ROW(0), ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6), ROW(7), ROW(8), ROW(9),
    {kMeasureScrollBarId, ControlKind::kScrollBar, "", 1230, kRowY, 20, 10 * kRowStep - 4, ui::SBS_VERT, 0,
     ui::kPixels},
    {kMeasureKeywordId, ControlKind::kEdit, "", kPanelX, 8, 2 * kButtonW + 6, kButtonH,
     ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_AUTOHSCROLL, 0, ui::kPixels},
    BUTTON(kMeasureSearchId, "Search", 0, 1), BUTTON(kMeasureClearSelectId, "Clear Select", 1, 1),
    BUTTON(kMeasureTopOfFileId, "Top of file \xE2\x96\xB2", 0, 2),
    BUTTON(kMeasureEndOfFileId, "End of file \xE2\x96\xBC", 1, 2),
    BUTTON(kMeasureSelectModeId, "Select Mode", 0, 3), BUTTON(kMeasureAllSelectId, "All Select", 1, 3),
    BUTTON(kMeasureLoadId, "Load", 0, 4), BUTTON(kMeasureSaveId, "Save", 1, 4),
    BUTTON(kMeasureDataEditId, "Data Edit", 0, 5), BUTTON(kMeasureDeleteId, "Delete", 1, 5),
    BUTTON(kMatchExportTextId, "Export (txt)", 0, 6), BUTTON(kMatchExportBitmapId, "Export (bmp)", 1, 6),
    BUTTON(kMatchExportTermSetId, "Export term Set", 0, 7), BUTTON(kMeasureImportId, "Import", 1, 7),
    BUTTON(kMeasureCustomImportId, "Custom Import", 0, 8), BUTTON(kMeasureFolderChangeId, "Folder Change", 1, 8),
    BUTTON(kMatchOptionId, "Option", 0, 9), BUTTON(kMeasureColourCoordinateId, "Color Coordinate", 1, 9),
    BUTTON(kMeasureColourCoordinate3dId, "Color Coordinate (3D)", 0, 10),
    BUTTON(kMeasureColourDifference3dId, "Color Difference (3D)", 1, 10),
    {kMeasureSelectModeBoxId, ControlKind::kFrame, "", kPanelX, 8 + 11 * 30, 24, 24, 0, 0, ui::kPixels},
    TERM(0), TERM(1), TERM(2), TERM(3), TERM(4), TERM(5), TERM(6), TERM(7), TERM(8), TERM(9), TERM(10), TERM(11),
    {ui::IDCANCEL, ControlKind::kButton, "Return", kPanelX, 740, 2 * kButtonW + 6, 40, ui::WS_TABSTOP, 0, ui::kPixels},
};
#undef ROW
#undef BUTTON
#undef TERM

constexpr ui::DialogTemplate kTemplate{kColorMatchingDialogId,
                                       "Measure and Formulation File",
                                       1010,
                                       520,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

constexpr gfx::Color kGrey = gfx::RGB(95, 95, 95);
constexpr gfx::Color kYellow = gfx::RGB(255, 255, 0);

// Zero and values outside 1 to 3 give black, the same as an empty box, so an unmarked row and a
// row without a record look alike here.
gfx::Color MarkColour(std::int8_t mark) {
  switch (mark) {
    case 1:
      return kYellow;
    case 2:
      return gfx::RGB(100, 200, 80);
    case 3:
      return gfx::RGB(0, 0, 255);
    default:
      return gfx::RGB(0, 0, 0);
  }
}

// Builds the path anew on each call, so a path changed in the settings block is used by the next
// paint.
std::string FilePath() { return platform::text::FromField(core::SettingsBlock.MeasureDataFilePath); }

// The view of image slots 1..4 by MeasureType; -1 none.
void SlotViews(int mt, int (&views)[4]) {
  // The first matching test wins, which matters for type 3: it also lies in the range 2 to 8 but
  // takes view 1. Type 3 gives 1, 2, 3, 4, type 6 gives 0, 5, 6, -1, and type 1 gives 1, -1, -1,
  // -1.
  views[0] = mt == 1 || mt == 3 ? 1 : (mt >= 2 && mt <= 8 ? 0 : -1);
  views[1] = mt == 3 || mt == 4 ? 2 : (mt >= 5 && mt <= 8 ? 5 : -1);
  views[2] = mt == 3 || mt == 4 ? 3 : (mt == 6 || mt == 8 ? 6 : -1);
  views[3] = mt == 3 || mt == 4 ? 4 : -1;
}

// Draws straight into the child box. A null record leaves the box black, and that is how rows past
// the end of the list are wiped.
void PaintMatchRow(ui::Window box, int index, const codec::MeasureFormulationSummary* m) {
  ui::ClientDC dc(box);
  const gfx::Rect rc = box.GetClientRect();
  dc.FillSolidRect(rc, gfx::RGB(0, 0, 0));
  if (!m) return;
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(kYellow);
  // The index counts from 0 but the shown number from 1, so record 0 reads NUMBER:0001.
  dc.TextOut(1000, 50, platform::text::Format("NUMBER:%04d", index + 1));
  dc.SetTextColor(gfx::RGB(250, 200, 100));
  auto label = [](int n) {
    return platform::text::FromField(std::span<const char>(core::SettingsBlock.TermCaptions[n], 64));
  };
  // The captions and the header texts run in different orders: caption 0 goes with headers[2],
  // caption 1 with headers[0] and caption 2 with headers[1]. Only captions 3 and 4 match their
  // header's index.
  const struct {
    int x, y;
    std::string label, text;
  } lines[6] = {{430, 4, "ID", m->name},           {430, 18, label(0), m->headers[2]}, {430, 34, label(1), m->headers[0]},
                {430, 50, label(2), m->headers[1]}, {730, 4, label(3), m->headers[3]},  {730, 18, label(4), m->headers[4]}};
  for (const auto& l : lines)
    dc.TextOut(l.x, l.y, platform::text::Format("%16s:%s", l.label.c_str(), l.text.c_str()));

  // The count becomes a vector size and an index into the record's spectra. Without the clamp a
  // negative count would turn into a huge size, and one above 10 would go past the ten geometries
  // allowed for here.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int side = 0; side < 2; ++side) {
    const auto& s = side == 0 ? m->target : m->trial;
    // A first value of exactly zero stands for a side without spectra, and nothing is drawn for
    // it.
    if (s[0][0] == 0.0f) continue;
    std::vector<core::Spectrum31> spectra(static_cast<std::size_t>(geometries));
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < 31; ++b) spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = s[g][b];
    FlakeImageLayout layout;
    layout.target = rc;
    layout.logical_width = 680;
    layout.logical_height = 800;
    layout.origin_x = 0.01f;
    layout.origin_y = 0.85714287f;
    // The two sides share everything in the layout but the x range: the target takes 0 to 25 and
    // the trial 25 to 50, so they stand next to each other in one box.
    layout.x_left = side == 0 ? 0 : 25;
    layout.x_right = side == 0 ? 25 : 50;
    layout.y0 = 0;
    layout.y1 = 600;
    layout.band_count = 500;
    PaintFlakeImage(box, layout, spectra, {}, 0, 0);
  }
  int views[4];
  SlotViews(core::MeasureConditions.MeasureType, views);
  // Left edges of target and trial for each slot. Pictures are 40 wide, so a pair touches (100 and
  // 140) and the next pair starts 5 pixels after it (185).
  static constexpr int kX[4][2] = {{100, 140}, {185, 225}, {270, 310}, {355, 395}};
  for (int k = 0; k < 4; ++k) {
    if (views[k] < 0) continue;
    for (int side = 0; side < 2; ++side) {
      gfx::Image image;
      // A picture that cannot be loaded is skipped and its place stays black; the other pictures
      // are still tried.
      if (!image.Load(platform::fs::HostPath(
              core::BuildSampleImagePath(core::kImageSourceMeasureFile, side, index, 0, 0, views[k]))))
        continue;
      // Cuts a 40 by 55 piece from the middle of the picture without scaling. For a 640 by 480
      // picture the piece starts at (600 / 2, 425 / 2) = (300, 212).
      dc.BitBlt(kX[k][side], 5, 40, 55, image, (image.Width() - 40) / 2, (image.Height() - 55) / 2, gfx::SRCCOPY);
    }
  }
}

}  // namespace

// The brush is a member because OnCtlColor returns it again and again while the dialog is open.
CColorMatchingData::CColorMatchingData() : Dialog(kTemplate), brush_(gfx::Brush::Solid(kGrey)) {}

void CColorMatchingData::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, kMeasureScrollBarId, scroll_);
  ui::DDX_Text(dx, kMeasureKeywordId, keyword_);
}

bool CColorMatchingData::OnInitDialog() {
  Dialog::OnInitDialog();
  // When the list does not open, the dialog still appears, but with the template's title and
  // without the scroll range being set.
  if (!database::OpenMeasureFormulationList()) return true;
  std::string folder = FilePath();
  core::SplitFileName(folder);
  SetWindowText(platform::text::Format("Measure Data in %s", folder.c_str()));
  UpdateScrollRange();
  return true;
}

// Run when the dialog opens, after a save and for End of file.
void CColorMatchingData::UpdateScrollRange() {
  // Comes first because the record count and MatchListTop are read below, and the bar has to show
  // the values this call leaves.
  database::UpdateMatchListScroll();
  const int x = std::max(0, database::LastPageTop(core::MeasureDataRecordCount));
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_DISABLENOSCROLL;
  // A Windows scroll bar stops at nMax - nPage + 1, which is x here. With a last page top of 15,
  // nMax is 24 and the thumb stops at 24 - 10 + 1 = 15. With x = 0 the page covers the whole
  // range, and SIF_DISABLENOSCROLL greys the bar instead of hiding it.
  info.nMax = x + 9;
  info.nPage = 10;
  scroll_.SetScrollInfo(info, true);
  scroll_.SetScrollPos(core::MatchListTop, true);
}

void CColorMatchingData::Redraw() {
  PaintRows();
  PaintMarks();
}

void CColorMatchingData::OnPaint() {
  // Nothing is drawn through this canvas, but creating it validates the window's update region.
  // Without it Windows would keep sending paint messages.
  ui::PaintDC dc(*this);
  Redraw();
}

void CColorMatchingData::PaintRows() {
  // Each row reads its own main record only.
  platform::fs::RecordFile file;
  // The file is opened for each repaint and closed with the local object. If it does not open,
  // each row is painted empty.
  file.Open(FilePath(), core::kMeasureDataRecordSize, platform::fs::RecordFile::Access::Read);
  std::vector<std::uint8_t> bytes(core::kMeasureDataRecordSize);
  // One static summary serves all rows and later repaints, so PaintMatchRow must be done with it
  // before the next Unpack overwrites it.
  static codec::MeasureFormulationSummary m;
  for (int r = 0; r < 10; ++r) {
    const int i = core::MatchListTop + r;
    // The tests run from left to right, so no read is tried past the record count or on a closed
    // file, and a short read counts as no record. With the top at 95 and 98 records, rows 0 to 2
    // show records 95 to 97 and the other seven are black.
    const bool present = i < core::MeasureDataRecordCount && file.IsOpen() &&
                         file.Read(static_cast<std::uint64_t>(i), bytes) == static_cast<long long>(bytes.size());
    if (present) codec::Unpack(bytes, m);
    PaintMatchRow(GetDlgItem<ui::Window>(kMeasureRowBoxFirst + r), i, present ? &m : nullptr);
  }
}

void CColorMatchingData::PaintMarks() {
  for (int r = 0; r < 10; ++r) {
    const int i = core::MatchListTop + r;
    ui::Window box = GetDlgItem<ui::Window>(kMeasureMarkBoxFirst + r);
    ui::ClientDC dc(box);
    // The top may be as high as the capacity less one, so the lower rows can point past the mark
    // array. The bound is tested before the array is read, and such rows are black.
    dc.FillSolidRect(box.GetClientRect(), MarkColour(i < core::kMeasuredListCapacity ? core::MatchFileMarks[i] : 0));
  }
  auto lamp = [this](int id, gfx::Color c) {
    ui::Window box = GetDlgItem<ui::Window>(id);
    ui::ClientDC dc(box);
    dc.FillSolidRect(box.GetClientRect(), c);
  };
  lamp(kMeasureSelectModeBoxId, core::MatchListSelectMode == 1 ? kYellow : gfx::RGB(0, 0, 0));
  // A set term lights yellow for terms 0 to 9 and red for terms 10 and 11, the two that
  // OnExportTermSet copies into flags of their own.
  for (int k = 0; k < 12; ++k)
    lamp(kMatchTermBoxes[k], core::ExportTerms[k] == 0 ? gfx::RGB(0, 0, 0) : k < 10 ? kYellow : gfx::RGB(255, 0, 0));
}

void CColorMatchingData::Scrolled(int top) {
  // The limit is the list's capacity, not the record count, so the top can pass the last record;
  // the rows there are painted empty.
  core::MatchListTop = std::clamp(top, 0, core::kMeasuredListCapacity - 1);
  scroll_.SetScrollPos(core::MatchListTop, true);
  Redraw();
}

void CColorMatchingData::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kMeasureScrollBarId) return;
  // An empty target means that the scroll code asks for no move, and then nothing is repainted.
  if (const auto top = ui::ScrollTarget(code, pos, scroll_.GetScrollPos(), 10, core::kMeasuredListCapacity - 1))
    Scrolled(*top);
}

bool CColorMatchingData::OnMouseWheel(unsigned, short delta, ui::Point) {
  // One wheel notch is 120 and moves one row; a delta of -240 moves two rows down. A delta smaller
  // than 120 divides to 0 and leaves the position as it is.
  Scrolled(scroll_.GetScrollPos() - delta / 120);
  return true;
}

gfx::Brush CColorMatchingData::OnCtlColor(gfx::Canvas& dc, ui::Window, int) {
  // The text background has the brush's grey, so captions show no box around their letters.
  dc.SetBkColor(kGrey);
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  return brush_;
}

void CColorMatchingData::OnRow(int id) {
  // GetKeyState is negative while the key is down, so the second argument is true for a click with
  // Shift held. The message map lets through only the ten row ids, which keeps the row number
  // within 0 to 9.
  database::ToggleMatchRow(id - kMeasureRowButtonFirst, ui::GetKeyState(ui::VK_SHIFT) < 0);
  PaintMarks();
}

void CColorMatchingData::OnSearch() {
  // Fetches the typed text into keyword_; without this the search would run with the keyword of
  // the last exchange.
  UpdateData(true);
  database::SearchMeasureFormulationFile(keyword_);
  Redraw();
}

void CColorMatchingData::OnClearSelect() {
  core::ClearMarks(core::MatchFileMarks);
  PaintMarks();
}

void CColorMatchingData::OnDelete() {
  database::DeleteSelectedMatchRecords();
  Redraw();
}

void CColorMatchingData::OnTopOfFile() {
  core::MatchListTop = 0;
  scroll_.SetScrollPos(0, true);
  Redraw();
}

void CColorMatchingData::OnEndOfFile() {
  UpdateScrollRange();
  Redraw();
}

void CColorMatchingData::OnSelectMode() {
  core::MatchListSelectMode = core::MatchListSelectMode == 0 ? 1 : 0;
  // Marks made in one mode are not carried into the other.
  core::ClearMarks(core::MatchFileMarks);
  PaintMarks();
}

void CColorMatchingData::OnAllSelect() {
  database::SelectAllMatchRecords();
  PaintMarks();
}

void CColorMatchingData::OnLoad() {
  if (database::LoadMeasureFormulationRecords()) EndDialog(ui::IDOK);
}

void CColorMatchingData::OnSave() {
  // A negative result leaves the view untouched. Otherwise the range is set before the repaint,
  // because the rows are painted from the top that UpdateScrollRange leaves.
  if (database::SaveMeasureFormulationRecords() < 0) return;
  UpdateScrollRange();
  Redraw();
}

// The record is edited with the database entry editor, which this build does not have;
// nothing is read or written.
void CColorMatchingData::OnDataEdit() { measured::RunDatabaseEntryEditor(); }

void CColorMatchingData::OnExportText() {
  int terms[12];
  for (int k = 0; k < 12; ++k) terms[k] = core::ExportTerms[k];
  // Terms 10 and 11 are taken from the two separate flags, not from ExportTerms, so a change to
  // those terms counts only once OnExportTermSet has copied it. Term 11 then chooses between the
  // table and the text export.
  terms[10] = core::ExportContinuous;
  terms[11] = core::ExportOneLine;
  if (terms[11] == 1) {
    ExportMarkedAsTable(terms);
    return;
  }
  database::ExportMeasureFormulationText(terms);
}

// The table export is given only three terms and no marks, so this dialog's marks are first put
// into the measured data list's own mark array, whose previous contents are lost. Any nonzero mark
// becomes 1: marks 0, 2, 3 turn into 0, 1, 1. The clamp keeps the loop inside MatchFileMarks.
void CColorMatchingData::ExportMarkedAsTable(const int (&terms)[12]) {
  const int count = std::clamp(core::MeasureDataRecordCount, 0, core::kMeasuredListCapacity);
  auto& marks = core::MeasureBrowserList.marks;
  marks.assign(static_cast<std::size_t>(count), 0);
  for (int j = 0; j < count; ++j) marks[static_cast<std::size_t>(j)] = core::MatchFileMarks[j] != 0 ? 1 : 0;
  database::ExportMeasureListTable({terms[0], terms[1], terms[2]});
}

void CColorMatchingData::OnRButtonDblClk(unsigned /*flags*/, ui::Point pt) {
  // Only a double-click inside this fixed pixel rectangle, bounds included, opens the explanation
  // picture.
  if (pt.x < 1195 || pt.x > 1337 || pt.y < 530 || pt.y > 555) return;
  std::snprintf(ExplanationFileName, sizeof ExplanationFileName, "%s", "EXPORT-1.bmp");
  Explanation explanation;
  explanation.DoModal();
}

void CColorMatchingData::OnExportBitmaps() { database::ExportMeasureFormulationBitmaps(core::ExportBitmapTerms); }

void CColorMatchingData::OnExportTermSet() {
  // Any answer but IDOK leaves both flags and the lamps as they were.
  if (measured::RunExportOptions() != ui::IDOK) return;
  core::ExportContinuous = core::ExportTerms[10];
  core::ExportOneLine = core::ExportTerms[11];
  PaintMarks();
}

void CColorMatchingData::OnImport() {
  platform::prompt::MessageBox("The CSV import of the measure-and-formulation file is not available in this build.");
}

void CColorMatchingData::OnOption() {
  // With any other variant setting the button does nothing.
  if (core::SettingsBlock.DeltaEVariantSetting != 2 && core::SettingsBlock.DeltaEVariantSetting != 20) return;
  measured::RunCharacteristicsDialog();
  core::AccessMeasureDataFile(core::kMeasureDataCount, 0);
}

void CColorMatchingData::OnColourCoordinate() {
  if (measured::RunColourPalette() == ui::IDOK) EndDialog(ui::IDOK);
}
void CColorMatchingData::OnColourCoordinate3d() {
  if (measured::RunColourCoordinate3d() == ui::IDOK) EndDialog(ui::IDOK);
}
void CColorMatchingData::OnColourDifference3d() {
  if (measured::RunColourDifference3d() == ui::IDOK) EndDialog(ui::IDOK);
}

const ui::MessageMap* CColorMatchingData::GetMessageMap() const {
  using M = ui::MessageMapOf<CColorMatchingData>;
  // Built once, on the first call, and chained to the base class's map. The Return button has no
  // entry here, so its IDCANCEL falls through to Dialog.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CColorMatchingData::OnPaint),
          M::VScroll(&CColorMatchingData::OnVScroll),
          M::MouseWheel(&CColorMatchingData::OnMouseWheel),
          M::CtlColor(&CColorMatchingData::OnCtlColor),
          M::Mouse(ui::WM_RBUTTONDBLCLK, &CColorMatchingData::OnRButtonDblClk),
          M::ClickedRange(kMeasureRowButtonFirst, kMeasureRowButtonFirst + 9, &CColorMatchingData::OnRow),
          M::Clicked(kMeasureSearchId, &CColorMatchingData::OnSearch),
          M::Clicked(kMeasureClearSelectId, &CColorMatchingData::OnClearSelect),
          M::Clicked(kMeasureDeleteId, &CColorMatchingData::OnDelete),
          M::Clicked(kMeasureTopOfFileId, &CColorMatchingData::OnTopOfFile),
          M::Clicked(kMeasureEndOfFileId, &CColorMatchingData::OnEndOfFile),
          M::Clicked(kMeasureSelectModeId, &CColorMatchingData::OnSelectMode),
          M::Clicked(kMeasureAllSelectId, &CColorMatchingData::OnAllSelect),
          M::Clicked(kMeasureLoadId, &CColorMatchingData::OnLoad),
          M::Clicked(kMeasureSaveId, &CColorMatchingData::OnSave),
          M::Clicked(kMeasureDataEditId, &CColorMatchingData::OnDataEdit),
          M::Clicked(kMatchExportTextId, &CColorMatchingData::OnExportText),
          M::Clicked(kMatchExportBitmapId, &CColorMatchingData::OnExportBitmaps),
          M::Clicked(kMatchExportTermSetId, &CColorMatchingData::OnExportTermSet),
          M::Clicked(kMeasureImportId, &CColorMatchingData::OnImport),
          M::Clicked(kMatchOptionId, &CColorMatchingData::OnOption),
          M::Clicked(kMeasureColourCoordinateId, &CColorMatchingData::OnColourCoordinate),
          M::Clicked(kMeasureColourCoordinate3dId, &CColorMatchingData::OnColourCoordinate3d),
          M::Clicked(kMeasureColourDifference3dId, &CColorMatchingData::OnColourDifference3d),
      });
  return &map;
}

}  // namespace gui
