/*
 * Pages through a binary file of fixed-size records, painting a target and its trial in one row
 * and turning button clicks into calls of the database layer. Paging, marks and export switches
 * live in core globals that the database functions share, so a handler changes those first and
 * repaints afterwards. PaintRows reads the visible records afresh from disk at each repaint, which
 * is why commands that alter the file need no cache refresh, just a new scroll range where the
 * record count may differ. OnInitDialog has to open the list before the other handlers can rely on
 * the count and the top row.
 */
#include "gui/readings/color_matching_dialog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/data/records/file_utilities.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/explanation_state.h"
#include "core/data/state/measured_lists.h"
#include "database/exchange/list_table_exports.h"
#include "database/measure_sets/measure_formulation_csv.h"
#include "database/measure_sets/measure_formulation_list.h"
#include "database/measure_sets/measure_set_csv.h"
#include "database/measure_sets/measure_set_list.h"
#include "gui/colourtools/open.h"
#include "gui/common/explanation.h"
#include "gui/database/open.h"
#include "gui/graphs/flake_painters.h"
#include "gui/readings/measure_data_dialog.h"
#include "gui/readings/open.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::readings {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace codec = core::measure_codec;
using ui::ControlKind;

namespace {

// Width handed to the shared row and panel layouts. The button panel starts further right, at
// kPanelX, so widening the rows past 1260 would run them under the buttons.
constexpr int kRowW = 1150;
constexpr int kPanelX = 1260;
using measured_list::Button;
using measured_list::kButtonW;

// Boxes step by 20 pixels from the panel's left edge and are 16 wide, which leaves a gap of 4: box
// 0 lies at x 1260 and box 11 at 1480.
#define TERM(k) \
  { kMatchTermBoxes[k], ControlKind::kFrame, "", kPanelX + (k)*20, 420, 16, 12, 0, 0, ui::kPixels }
// The item switches A to I keep their buttons, hidden in this list.
#define ITEM(k, text) \
  { kMeasureItemButtons[k], ControlKind::kButton, text, kPanelX + (k)*20, 440, 16, 16, 0, 0, ui::kPixels | ui::kHidden }

// The last two numbers of a Button are its place in the panel's grid, not pixels. Entries here
// take up the grid from row 6, after the controls the shared panel brings. TERM and ITEM index the
// id arrays, so their order has to follow kMatchTermBoxes and kMeasureItemButtons.
constexpr auto kControls = JoinControls(
    measured_list::RowControls(kRowW), measured_list::PanelControls(kRowW, kPanelX),
    std::to_array<ui::ControlTemplate>({
        Button(kPanelX, kMatchExportTextId, "Export (txt)", 0, 6),
        Button(kPanelX, kMatchExportBitmapId, "Export (bmp)", 1, 6),
        Button(kPanelX, kMatchExportTermSetId, "Export term Set", 0, 7),
        Button(kPanelX, kMeasureImportId, "Import", 1, 7),
        Button(kPanelX, kMeasureCustomImportId, "Custom Import", 0, 8),
        Button(kPanelX, kMeasureFolderChangeId, "Folder Change", 1, 8),
        Button(kPanelX, kMatchOptionId, "Option", 0, 9),
        Button(kPanelX, kMeasureColourCoordinateId, "Color Coordinate", 1, 9),
        Button(kPanelX, kMeasureColourCoordinate3dId, "Color Coordinate (3D)", 0, 10),
        Button(kPanelX, kMeasureColourDifference3dId, "Color Difference (3D)", 1, 10),
        {kMeasureSelectModeBoxId, ControlKind::kFrame, "", kPanelX, 8 + 11 * 30, 24, 24, 0, 0, ui::kPixels},
        TERM(0),
        TERM(1),
        TERM(2),
        TERM(3),
        TERM(4),
        TERM(5),
        TERM(6),
        TERM(7),
        TERM(8),
        TERM(9),
        TERM(10),
        TERM(11),
        ITEM(0, "A"),
        ITEM(1, "B"),
        ITEM(2, "C"),
        ITEM(3, "D"),
        ITEM(4, "E"),
        ITEM(5, "F"),
        ITEM(6, "G"),
        ITEM(7, "H"),
        ITEM(8, "I"),
        measured_list::ReturnButton(kPanelX),
    }));
#undef TERM
#undef ITEM

// The base class paints and scrolls by the control ids in this template, so the shared row and
// panel parts must stay in kControls.
constexpr ui::DialogTemplate kTemplate =
    measured_list::Template(kColorMatchingDialogId, "Measure and Formulation File", 1010, kControls);
using measured_list::kYellow;

// The settings hold the path in a fixed character field. It is converted anew at each call, so a
// folder change is seen by the next repaint.
std::string FilePath() { return platform::text::FromField(core::SettingsBlock.MeasureDataFilePath); }

// The view of image slots 1..4 by MeasureType; -1 none.
void SlotViews(int mt, int (&views)[4]) {
  // Type 3 gives views 1, 2, 3, 4; type 4 gives 0, 2, 3, 4; type 6 gives 0, 5, 6 and an empty
  // fourth slot; type 7 gives 0 and 5 with two empty slots. A type outside 1..8 leaves the four
  // slots at -1, so the row shows no pictures.
  views[0] = mt == 1 || mt == 3 ? 1 : (mt >= 2 && mt <= 8 ? 0 : -1);
  views[1] = mt == 3 || mt == 4 ? 2 : (mt >= 5 && mt <= 8 ? 5 : -1);
  views[2] = mt == 3 || mt == 4 ? 3 : (mt == 6 || mt == 8 ? 6 : -1);
  views[3] = mt == 3 || mt == 4 ? 4 : -1;
}

// Paints one row straight into its box. A null `m` means there is no record for the row: the box
// is blacked out first, so what an earlier page left there disappears, and nothing else is drawn.
void PaintMatchRow(ui::Window box, int index, const codec::MeasureFormulationSummary* m) {
  ui::ClientDC dc(box);
  const gfx::Rect rc = box.GetClientRect();
  dc.FillSolidRect(rc, gfx::RGB(0, 0, 0));
  if (!m) return;
  // The labels are right-aligned in 16 characters: they line up in the fixed-pitch row font.
  dc.SelectFont(measured_list::RowFont());
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(kYellow);
  dc.TextOut(1000, 50, platform::text::Format("NUMBER:%04d", index + 1));
  dc.SetTextColor(gfx::RGB(250, 200, 100));
  auto label = [](int n) {
    return platform::text::FromField(std::span<const char>(core::SettingsBlock.TermCaptions[n], 64));
  };
  // Captions come from the user's settings and do not follow the order of the record's headers:
  // caption 0 goes with header 2, caption 1 with header 0 and caption 2 with header 1. Changing
  // one side alone would put texts under the wrong label.
  const struct {
    int x, y;
    std::string label, text;
  } lines[6] = {{430, 4, "ID", m->name},
                {430, 18, label(0), m->headers[2]},
                {430, 34, label(1), m->headers[0]},
                {430, 50, label(2), m->headers[1]},
                {730, 4, label(3), m->headers[3]},
                {730, 18, label(4), m->headers[4]}};
  for (const auto& l : lines) dc.TextOut(l.x, l.y, platform::text::Format("%16s:%s", l.label.c_str(), l.text.c_str()));

  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // Side 0 is the target and side 1 the trial. A first value of exactly zero marks a side without
  // a measurement, which is skipped, so its half of the flake picture stays black.
  for (int side = 0; side < 2; ++side) {
    const auto& s = side == 0 ? m->target : m->trial;
    if (s[0][0] == 0.0f) continue;
    // The record stores plain float arrays while the painter takes Spectrum31 values, hence the
    // copy. The geometry count was clamped to 0..10 above, so a bad setting cannot index past the
    // record's curves.
    std::vector<core::Spectrum31> spectra(static_cast<std::size_t>(geometries));
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < 31; ++b) spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = s[g][b];
    graphs::FlakeImageLayout layout;
    layout.target = rc;
    layout.logical_width = 680;
    layout.logical_height = 800;
    layout.origin_x = 0.01f;
    layout.origin_y = 0.85714287f;
    // The target takes logical x 0 to 25 and the trial 25 to 50, so the two meet without a gap and
    // a colour difference shows at the seam.
    layout.x_left = side == 0 ? 0 : 25;
    layout.x_right = side == 0 ? 25 : 50;
    layout.y0 = 0;
    layout.y1 = 600;
    layout.band_count = 500;
    graphs::PaintFlakeImage(box, layout, spectra, {}, 0, 0);
  }
  int views[4];
  SlotViews(core::MeasureConditions.MeasureType, views);
  // Each pair of x positions is 40 apart, the width of the picture cut below, so target and trial
  // touch. The next pair starts 5 pixels after the last one ends, as 140 + 40 = 180 and then 185.
  static constexpr int kX[4][2] = {{100, 140}, {185, 225}, {270, 310}, {355, 395}};
  for (int k = 0; k < 4; ++k) {
    if (views[k] < 0) continue;
    for (int side = 0; side < 2; ++side) {
      gfx::Image image;
      // A picture that cannot be loaded is passed over and its place stays black; the remaining
      // ones are still tried.
      if (!image.Load(platform::fs::HostPath(
              core::BuildSampleImagePath(core::kImageSourceMeasureFile, side, index, 0, 0, views[k]))))
        continue;
      // Copies the middle 40 x 55 pixels unscaled. For a picture of 640 x 480 the cut starts at x
      // (640 - 40) / 2 = 300 and y (480 - 55) / 2 = 212.
      dc.BitBlt(kX[k][side], 5, 40, 55, image, (image.Width() - 40) / 2, (image.Height() - 55) / 2, gfx::SRCCOPY);
    }
  }
}

// Ties the shared list dialog to this list's globals and database functions. The entries are
// positional, so their order must match MeasuredListState.
constexpr MeasuredListState kList{core::MatchListTop,
                                  core::MeasureDataRecordCount,
                                  core::MatchFileMarks,
                                  ::database::UpdateMatchListScroll,
                                  ::database::ToggleMatchRow,
                                  ::database::SearchMeasureFormulationFile,
                                  ::database::DeleteSelectedMatchRecords,
                                  ::database::SelectAllMatchRecords};

}  // namespace

CColorMatchingData::CColorMatchingData() : MeasuredListDialog(kTemplate, kList) {}

// When the file cannot be opened the user is asked for a folder at once. OnFolderChange then sets
// caption and scroll range itself, hence the early return; the dialog opens even if that question
// is cancelled.
bool CColorMatchingData::OnInitDialog() {
  Dialog::OnInitDialog();
  if (!::database::OpenMeasureFormulationList()) {
    OnFolderChange();
    return true;
  }
  ShowFolderCaption(FilePath());
  UpdateScrollRange();
  return true;
}

// The rows' "_LAB" measurement image files (types 7 and 8) are not read: a row shows nothing
// of them, and reading them into the one shared image table would leave the last row's images
// in place of the sample in hand when the list is cancelled. Load copies each record's own file.
void CColorMatchingData::PaintRows() {
  // Each row reads its own main record only.
  platform::fs::RecordFile file;
  // A failed open is not reported here: IsOpen is tested per row, and the ten rows come out black.
  file.Open(FilePath(), core::kMeasureDataRecordSize, platform::fs::RecordFile::Access::Read);
  std::vector<std::uint8_t> bytes(core::kMeasureDataRecordSize);
  // One static summary serves the rows in turn, so the pointer given to PaintMatchRow holds good
  // until the next Unpack and must not be kept.
  static codec::MeasureFormulationSummary m;
  for (int r = 0; r < 10; ++r) {
    const int i = core::MatchListTop + r;
    // A row past the last record, or a record read short, counts as absent. With the top at 20 and
    // 25 records, rows 0 to 4 show records 20 to 24 and rows 5 to 9 are black.
    const bool present = i < core::MeasureDataRecordCount && file.IsOpen() &&
                         file.Read(static_cast<std::uint64_t>(i), bytes) == static_cast<long long>(bytes.size());
    if (present) codec::Unpack(bytes, m);
    PaintMatchRow(GetDlgItem<ui::Window>(kMeasureRowBoxFirst + r), i, present ? &m : nullptr);
  }
}

void CColorMatchingData::PaintMarks() {
  PaintMarkColumn(gfx::RGB(100, 200, 80));
  FillBox(kMeasureSelectModeBoxId, core::MatchListSelectMode == 1 ? kYellow : gfx::RGB(0, 0, 0));
  // Terms 0 to 9 light yellow, while 10 and 11, the continuous and one-line styles, light red.
  for (int k = 0; k < 12; ++k)
    FillBox(kMatchTermBoxes[k], core::ExportTerms[k] == 0 ? gfx::RGB(0, 0, 0) : k < 10 ? kYellow : gfx::RGB(255, 0, 0));
}

// The lamps show the export terms, not these switches.
void CColorMatchingData::OnItem(int id) {
  // The message map sends a whole id range here, so the id is looked up in the button table. One
  // that is not among the nine changes no switch and merely repaints.
  for (int k = 0; k < 9; ++k)
    if (kMeasureItemButtons[k] == id) core::MatchListItems[k] = core::MatchListItems[k] == 0 ? 1 : 0;
  PaintMarks();
}

// After a search the two buttons step from hit to hit, as in the measured-data list.
void CColorMatchingData::OnTopOfFile() {
  if (!::database::PreviousHit(core::MatchListTop, core::MeasureDataRecordCount, core::MatchFileMarks))
    ShowScrollRange();
  Redraw();
}

void CColorMatchingData::OnEndOfFile() {
  if (!::database::NextHit(core::MatchListTop, core::MeasureDataRecordCount, core::MatchFileMarks)) UpdateScrollRange();
  Redraw();
}

// Marks are dropped on the switch, so a choice made in one mode does not carry over into the
// other.
void CColorMatchingData::OnSelectMode() {
  core::MatchListSelectMode = core::MatchListSelectMode == 0 ? 1 : 0;
  core::ClearMarks(core::MatchFileMarks);
  PaintMarks();
}

// The dialog closes just when the load succeeded, since IDOK tells the opener to refresh. After a
// failure it stays open for another choice.
void CColorMatchingData::OnLoad() {
  if (::database::LoadMeasureFormulationRecords()) EndDialog(ui::IDOK);
}

void CColorMatchingData::OnSave() {
  // A negative result means the save did not go through, and the list is left as it stands.
  if (::database::SaveMeasureFormulationRecords() < 0) return;
  UpdateScrollRange();
  Redraw();
}

// The editor is passed in as a callback, so the database layer need not know the window. Without
// the leading colons `database` means gui::database here; `::database` is the data layer.
void CColorMatchingData::OnDataEdit() {
  if (::database::EditMeasureFormulationRecord(database::RunMeasuredRecordEditor)) Redraw();
}

bool CColorMatchingData::WriteCsvRows(const std::string& path, int index) {
  return platform::fs::AppendToFile(path, ::database::MatchListGeometryRows(index));
}

void CColorMatchingData::OnExportText() {
  // Works on a copy because the last two terms are taken from ExportContinuous and ExportOneLine,
  // not from ExportTerms. One-line style, exactly 1 in slot 11, diverts to the table export.
  int terms[12];
  for (int k = 0; k < 12; ++k) terms[k] = core::ExportTerms[k];
  terms[10] = core::ExportContinuous;
  terms[11] = core::ExportOneLine;
  if (terms[11] == 1) {
    ExportMarkedAsTable(terms);
    return;
  }
  ::database::ExportMeasureFormulationText(terms);
}

// One Line Style writes this list's marked records as one table, as the database lists write
// their hits; the current work's candidates have no place in an export of this file.
void CColorMatchingData::ExportMarkedAsTable(const int (&terms)[12]) {
  // The clamp keeps the index inside the mark array should the record count be out of range.
  const int count = std::clamp(core::MeasureDataRecordCount, 0, core::kMeasuredListCapacity);
  // The table export takes its choice from the measure browser's marks, so that list's earlier
  // marks are replaced here. Marks 2, 0, 1 become 1, 0, 1.
  auto& marks = core::MeasureBrowserList.marks;
  marks.assign(static_cast<std::size_t>(count), 0);
  for (int j = 0; j < count; ++j) marks[static_cast<std::size_t>(j)] = core::MatchFileMarks[j] != 0 ? 1 : 0;
  ::database::ExportMeasureListTable({terms[0], terms[1], terms[2]});
}

void CColorMatchingData::OnRButtonDblClk(unsigned /*flags*/, ui::Point pt) {
  // The rectangle is fixed in client pixels and includes its edges; it does not follow the
  // controls, so moving the buttons means changing it too.
  if (pt.x < 1195 || pt.x > 1337 || pt.y < 530 || pt.y > 555) return;
  std::snprintf(core::ExplanationFileName, sizeof core::ExplanationFileName, "%s", "EXPORT-1.bmp");
  Explanation explanation;
  explanation.DoModal();
}

void CColorMatchingData::OnExportBitmaps() { ::database::ExportMeasureFormulationBitmaps(core::ExportBitmapTerms); }

void CColorMatchingData::OnExportTermSet() {
  // After a cancel neither the two style settings nor the lamps are touched. After OK both must be
  // copied out of terms 10 and 11, because OnExportText reads the separate settings.
  if (database::RunExportTermSet() != ui::IDOK) return;
  core::ExportContinuous = core::ExportTerms[10];
  core::ExportOneLine = core::ExportTerms[11];
  PaintMarks();
}

void CColorMatchingData::OnImport() {
  platform::prompt::FileRequest request;
  request.default_extension = "csv";
  request.initial_name = "*.csv";
  const auto path = platform::prompt::PickFile(request);
  // A cancelled file choice or a result of -1 leaves the list alone. Other results go on to the
  // new scroll range, and selection returns to mode 0.
  if (!path || ::database::ImportMeasureFormulationCsv(*path) == -1) return;
  UpdateScrollRange();
  core::MatchListSelectMode = 0;
  Redraw();
}

void CColorMatchingData::OnOption() {
  // The option dialog is offered under settings 2 and 20 alone; with another setting the button
  // does nothing.
  if (core::SettingsBlock.DeltaEVariantSetting != 2 && core::SettingsBlock.DeltaEVariantSetting != 20) return;
  colourtools::RunCharacteristicsDialog(2);
  core::AccessMeasureDataFile(core::kMeasureDataCount, 0);
}

void CColorMatchingData::OnFolderChange() {
  const std::string chosen = AskMeasureFolder(FilePath());
  // An empty answer or a refused folder keeps the old caption, range and rows. The caption is
  // written after the change has succeeded, so it names the folder in use.
  if (chosen.empty() || !::database::ChangeMeasureFormulationFolder(chosen)) return;
  SetWindowText(platform::text::Format("Measure Data in %s\\", chosen.c_str()));
  UpdateScrollRange();
  Redraw();
}

const ui::MessageMap* CColorMatchingData::GetMessageMap() const {
  using M = ui::MessageMapOf<CColorMatchingData>;
  // Built once, on the first call. Messages without an entry here pass to the shared list dialog's
  // map, given as the first argument.
  static const ui::MessageMap map(MeasuredListDialog::GetThisMessageMap(),
                                  {
                                      M::Mouse(ui::WM_RBUTTONDBLCLK, &CColorMatchingData::OnRButtonDblClk),
                                      M::ClickedRange(1007, 1029, &CColorMatchingData::OnItem),
                                      M::Clicked(kMeasureTopOfFileId, &CColorMatchingData::OnTopOfFile),
                                      M::Clicked(kMeasureEndOfFileId, &CColorMatchingData::OnEndOfFile),
                                      M::Clicked(kMeasureSelectModeId, &CColorMatchingData::OnSelectMode),
                                      M::Clicked(kMeasureLoadId, &CColorMatchingData::OnLoad),
                                      M::Clicked(kMeasureSaveId, &CColorMatchingData::OnSave),
                                      M::Clicked(kMeasureDataEditId, &CColorMatchingData::OnDataEdit),
                                      M::Clicked(kMatchExportTextId, &CColorMatchingData::OnExportText),
                                      M::Clicked(kMatchExportBitmapId, &CColorMatchingData::OnExportBitmaps),
                                      M::Clicked(kMatchExportTermSetId, &CColorMatchingData::OnExportTermSet),
                                      M::Clicked(kMeasureImportId, &CColorMatchingData::OnImport),
                                      M::Clicked(kMatchOptionId, &CColorMatchingData::OnOption),
                                      M::Clicked(kMeasureFolderChangeId, &CColorMatchingData::OnFolderChange),
                                  });
  return &map;
}

// Runs modally and returns the closing code, IDOK after a successful load.
int RunColorMatchingData() {
  CColorMatchingData browser;
  return browser.DoModal();
}

}  // namespace gui::readings
