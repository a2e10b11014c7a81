/*
 * Runs the dialog that shows five entries of a longer list side by side, either candidates or
 * history steps. Each column has a marker, a list panel, a view and a formula panel, and Entry(k)
 * ties column k to its table row on the current page. Handlers change the shared state in core and
 * then repaint just the parts that show it, or everything through OnPaint. That state outlives the
 * dialog, so opening it resets the view, the bars and the export marks. OK adopts the chosen
 * entry, and a result taken from the colour difference view ends in the same way.
 */
#include "gui/candidates/candidate_dialog.h"

#include <algorithm>

#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/work_tables.h"
#include "gui/candidates/candidate_exports.h"
#include "gui/candidates/difference_views.h"
#include "gui/candidates/formula_panels.h"
#include "gui/candidates/open.h"
#include "gui/candidates/tablet_dialog.h"
#include "gui/common/image_angle_bar.h"
#include "gui/database/open.h"
#include "gui/graphs/enlarged_graph_window.h"
#include "gui/readings/open.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::candidates {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace cand;

namespace {

constexpr gfx::Color kBackground = gfx::RGB(95, 95, 95);

// Places a control in column k, the columns being 110 dialog units apart. The Select button of
// column 2 has dx 16 and so starts at 2 * 110 + 16 = 236.
constexpr ui::ControlTemplate Column(int id, ControlKind kind, int k, int y, int cx, int cy, int dx = 0,
                                     std::string_view text = {}) {
  return {id, kind, text, 110 * k + dx, y, cx, cy};
}

// The parts of a column stack without gaps: 9 + 82 + 76 + 182 = 349, the height of the dialog. A
// change to one height has to be made up in the y values of the parts below it, and the pixel
// bands in OnLButtonDblClk have to follow.
#define CANDIDATE_COLUMN(k)                                                \
  Column(kMarker[k], ControlKind::kFrame, k, 0, 16, 9),                    \
      Column(kSelect[k], ControlKind::kButton, k, 0, 94, 9, 16, "Select"), \
      Column(kListPanel[k], ControlKind::kFrame, k, 9, 110, 82),           \
      Column(kViewPanel[k], ControlKind::kFrame, k, 91, 110, 76),          \
      Column(kFormulaPanel[k], ControlKind::kFrame, k, 167, 110, 182)

// The five columns end at 550, and the buttons stand in the strip to the right of them. Labels and
// group boxes have the id -1 because no code looks them up.
constexpr ui::ControlTemplate kControls[] = {
    CANDIDATE_COLUMN(0),
    CANDIDATE_COLUMN(1),
    CANDIDATE_COLUMN(2),
    CANDIDATE_COLUMN(3),
    CANDIDATE_COLUMN(4),
    {kPageBack1, ControlKind::kButton, "<", 554, 2, 24, 12},
    {kPageForward1, ControlKind::kButton, ">", 579, 2, 24, 12},
    {kPageBack5, ControlKind::kButton, "<<", 554, 16, 24, 12},
    {kPageForward5, ControlKind::kButton, ">>", 579, 16, 24, 12},
    {-1, ControlKind::kGroupBox, "Graph", 554, 32, 50, 80},
    {kViewButton0, ControlKind::kButton, "Reflectnce", 556, 42, 46, 12},
    {kViewButton0 + 1, ControlKind::kButton, "Delta L*a*b*", 556, 55, 46, 12},
    {kViewButton0 + 2, ControlKind::kButton, "Image", 556, 68, 46, 12},
    {kViewButton0 + 3, ControlKind::kButton, "Delta Sa Si G", 556, 81, 46, 12},
    {kViewButton0 + 4, ControlKind::kButton, "Value", 556, 94, 46, 12},
    {-1, ControlKind::kGroupBox, "Export", 554, 114, 50, 116},
    {kExportData, ControlKind::kButton, "Export Data", 556, 124, 46, 12},
    {kOptionButtons[0], ControlKind::kButton, "", 557, 139, 10, 8},
    {kOptionButtons[1], ControlKind::kButton, "", 568, 139, 10, 8},
    {kOptionButtons[2], ControlKind::kButton, "", 579, 139, 10, 8},
    {kOptionButtons[3], ControlKind::kButton, "", 590, 139, 10, 8},
    {kOptionLamps[0], ControlKind::kFrame, "", 557, 148, 10, 4},
    {kOptionLamps[1], ControlKind::kFrame, "", 568, 148, 10, 4},
    {kOptionLamps[2], ControlKind::kFrame, "", 579, 148, 10, 4},
    {kOptionLamps[3], ControlKind::kFrame, "", 590, 148, 10, 4},
    {kOptionButtons[4], ControlKind::kButton, "", 557, 155, 10, 8},
    {kOptionButtons[5], ControlKind::kButton, "", 568, 155, 10, 8},
    {kOptionButtons[6], ControlKind::kButton, "", 579, 155, 10, 8},
    {kOptionButtons[7], ControlKind::kButton, "", 590, 155, 10, 8},
    {kOptionLamps[4], ControlKind::kFrame, "", 557, 164, 10, 4},
    {kOptionLamps[5], ControlKind::kFrame, "", 568, 164, 10, 4},
    {kOptionLamps[6], ControlKind::kFrame, "", 579, 164, 10, 4},
    {kOptionLamps[7], ControlKind::kFrame, "", 590, 164, 10, 4},
    {kExportFolder, ControlKind::kEdit, "", 556, 172, 34, 11, ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP},
    {kBrowse, ControlKind::kButton, "...", 591, 172, 11, 11},
    {kDataFile, ControlKind::kButton, "Data File", 556, 188, 46, 12},
    {kColDiff, ControlKind::kButton, "Col. Diff.", 556, 202, 46, 12},
    {-1, ControlKind::kStatic, "Angle", 556, 236, 46, 8},
    {kAngleBar, ControlKind::kScrollBar, "", 556, 245, 46, 9},
    {-1, ControlKind::kStatic, "Image", 556, 258, 46, 8},
    {kImageBar, ControlKind::kScrollBar, "", 556, 267, 46, 9},
    {ui::IDOK, ControlKind::kDefButton, "OK", 556, 300, 46, 14},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 556, 318, 46, 14},
};
#undef CANDIDATE_COLUMN

constexpr ui::DialogTemplate kTemplate{kCandidateDialogId,
                                       "Candidate",
                                       606,
                                       349,
                                       "Meiryo UI",
                                       11,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// Answers the column whose control has this id, or -1 if none has.
int IndexOf(const int (&ids)[5], int id) {
  for (int k = 0; k < 5; ++k)
    if (ids[k] == id) return k;
  return -1;
}

// A scroll bar can reach at most last - page + 1. With a page of 6, ten geometries (last 9) give
// the positions 0 to 4, and six geometries (last 5) fit on one page, so the bar is disabled. The
// test for last > 0 comes before the cast, which would turn a negative value into a huge one.
void SetUpBar(ui::ScrollBar bar, int last, unsigned page) {
  ui::ScrollInfo info;
  info.nMin = 0, info.nMax = last, info.nPage = page, info.nPos = 0;
  bar.SetScrollInfo(info);
  bar.EnableWindow(last > 0 && static_cast<unsigned>(last) >= page);
}

}  // namespace

CZQCandidate::CZQCandidate() : Dialog(kTemplate), CandidateListBase(kStandardEdition) {}

bool CZQCandidate::OnInitDialog() {
  Dialog::OnInitDialog();
  OpenList();
  SetWindowText(HistoryMode() ? "History" : "Candidate");
  core::CandidateViewKind = core::CandidateAngleOffset = core::CandidateImageIndex = 0;
  // The bars start at 0 too: a position handled in an earlier run would make the first move to
  // it look handled already, and the bar would never move.
  core::CandidateScrollLast[0] = core::CandidateScrollLast[1] = 0;
  // The count is held to 0 to 10 here and again in OnHScroll; both must use the same limits, or
  // the bar and its handler would disagree about the last position. With no geometries the bar
  // gets last 0 and is disabled.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  SetUpBar(GetDlgItem<ui::ScrollBar>(kAngleBar), std::max(0, geometries - 1), 6);
  SetUpBar(GetDlgItem<ui::ScrollBar>(kImageBar), ImageAngleBarLast(core::MeasureConditions.MeasureType), 1);
  LoadExportOptions();
  // One entry at most starts out marked for export: the first candidate, or the current history
  // step. A step outside the table marks nothing.
  std::fill(std::begin(core::CandidateExportSelection), std::end(core::CandidateExportSelection), 0);
  if (!HistoryMode())
    core::CandidateExportSelection[0] = 1;
  else if (core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps)
    core::CandidateExportSelection[core::CurrentHistoryStep] = 1;
  SetDlgItemText(kExportFolder, platform::text::FromField(core::SettingsBlock.ExportFolder));
  metamerism_.Invalidate();
  return true;
}

// Also called by OnColourDifference, so an entry chosen there passes the same test before the
// dialog closes.
void CZQCandidate::OnOK() {
  // An empty row is not adopted: the list stays open on it.
  if (Accept() == Adoption::kRefused) return;
  Dialog::OnOK();
}

// Each part draws straight into the child controls through their client DCs, which is why handlers
// can call this, or a single part, without waiting for a paint message.
void CZQCandidate::OnPaint() {
  PaintCandidateMarkers();
  PaintListPanels();
  PaintCandidateViews();
  PaintFormulaPanels();
}

void CZQCandidate::PaintCandidateMarkers() {
  for (int k = 0; k < 5; ++k) {
    const int e = Entry(k);
    gfx::Color c = gfx::RGB(0, 0, 0);
    // For candidates the chosen entry is yellow. For history a step mark gives green and takes
    // precedence over the dull yellow of trial kind 2. Anything else, including a column with no
    // valid step, stays black.
    if (!HistoryMode()) {
      if (core::CandidateChosen == e) c = gfx::RGB(255, 255, 0);
    } else if (e >= 0 && e < core::kHistorySteps) {
      if (core::CandidateStepMarks[e] == 1)
        c = gfx::RGB(0, 255, 0);
      else if (core::HistoryTable[e].TrialKind == 2)
        c = gfx::RGB(190, 190, 40);
    }
    ui::Window marker = GetDlgItem(kMarker[k]);
    ui::ClientDC dc(marker);
    dc.FillSolidRect(marker.GetClientRect(), c);
  }
  // i is the lamp's place on the dialog, and kOptionIndex turns it into the option's place in the
  // stored table. A lit lamp is green, except the eighth, which is red.
  for (int i = 0; i < 8; ++i) {
    const bool on = core::CandidateExportOptions[kOptionIndex[i]] == 1;
    const gfx::Color c = !on ? gfx::RGB(0, 0, 0) : i < 7 ? gfx::RGB(0, 250, 50) : gfx::RGB(250, 50, 50);
    ui::Window lamp = GetDlgItem(kOptionLamps[i]);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), c);
  }
  // The folder edit shows the stored export folder, but not over a folder being typed in: that
  // is stored when the edit loses the focus, and shown from there by the next paint.
  if (ui::GetFocus() != GetDlgItem(kExportFolder))
    SetDlgItemText(kExportFolder, platform::text::FromField(core::SettingsBlock.ExportFolder));
}

void CZQCandidate::PaintListPanels() {
  // Done once before the loop, since all five panels read the same result. The call is given only
  // the mode and the first entry of the page, so a change in the tables behind them has to be
  // announced with Invalidate.
  metamerism_.Refresh(core::CandidateDialogMode, core::CandidatePageFirst);
  for (int k = 0; k < 5; ++k) PaintCandidateListPanel(GetDlgItem(kListPanel[k]), Entry(k), k, metamerism_);
}

void CZQCandidate::PaintCandidateViews() {
  // The image view reloads the pictures at every paint: a new measurement shows at once, and a
  // picture that did not load is not drawn.
  if (core::CandidateViewKind == 2) {
    // One target picture serves all five columns, so it is loaded once ahead of the loop.
    target_picture_.Destroy();
    core::TargetPictureLoaded = target_picture_.Load(platform::fs::HostPath(
                                    core::BuildSampleImagePath(core::kImageSourceWork, 0, core::CurrentWork, 0, 0, 0)))
                                    ? 1
                                    : 0;
  }
  for (int k = 0; k < 5; ++k) {
    ui::Window panel = GetDlgItem(kViewPanel[k]);
    const gfx::Rect r = panel.GetClientRect();
    ui::ClientDC dc(panel);
    const gfx::Size size{r.Width(), r.Height()};
    switch (core::CandidateViewKind) {
      case 2: {
        // Dialog mode 1 takes the column's picture from part 2, any other mode from part 1.
        const int part = core::CandidateDialogMode == 1 ? 2 : 1;
        // The columns share this one picture object, so each must load and draw its own picture
        // before the next column replaces it.
        column_picture_.Destroy();
        core::ColumnPictureLoaded = column_picture_.Load(platform::fs::HostPath(core::BuildSampleImagePath(
                                        core::kImageSourceWork, part, core::CurrentWork, Entry(k), 0, 0)))
                                        ? 1
                                        : 0;
        // A null pointer stands for a picture that failed to load, so the view can still be
        // painted with the other one.
        PaintImageView(dc, size, core::TargetPictureLoaded == 1 ? &target_picture_ : nullptr,
                       core::ColumnPictureLoaded == 1 ? &column_picture_ : nullptr);
        break;
      }
      case 0:
        PaintReflectanceView(dc, size, Entry(k));
        break;
      case 1:
        PaintDeltaLabView(dc, size, Entry(k));
        break;
      case 3:
        PaintTextureDeltaView(dc, size, Entry(k));
        break;
      case 4:
        PaintValueView(dc, size, Entry(k));
        break;
      default:
        break;  // no view of that kind: the panel keeps what it shows
    }
  }
}

void CZQCandidate::PaintFormulaPanels() {
  for (int k = 0; k < 5; ++k) {
    ui::Window panel = GetDlgItem(kFormulaPanel[k]);
    const gfx::Rect r = panel.GetClientRect();
    ui::ClientDC dc(panel);
    PaintStandardFormulaPanel(dc, {r.Width(), r.Height()}, Entry(k));
  }
}

void CZQCandidate::OnPage(int id) {
  // Nothing is repainted when Page answers false.
  if (Page(id)) OnPaint();
}

// The message map sends only the five Select ids here, so the index is 0 to 4. Only the markers
// are repainted, as they show the choice.
void CZQCandidate::OnSelect(int id) {
  Select(IndexOf(kSelect, id));
  PaintCandidateMarkers();
}

void CZQCandidate::OnView(int id) {
  // The five view buttons have consecutive ids, so the difference is the view kind, 0 to 4, that
  // PaintCandidateViews switches on. Pressing the button of the current view does nothing, and so
  // does not reload the pictures.
  const int kind = id - kViewButton0;
  if (kind == core::CandidateViewKind) return;
  core::CandidateViewKind = kind;
  OnPaint();
}

void CZQCandidate::OnOption(int id) {
  for (int i = 0; i < 8; ++i)
    if (kOptionButtons[i] == id) {
      // Writes through to the stored option: 0 becomes 1 and any other value becomes 0. The lamps
      // are then redrawn from the same table.
      std::int32_t& o = core::CandidateExportOptions[kOptionIndex[i]];
      o = o == 0 ? 1 : 0;
    }
  PaintCandidateMarkers();
}

void CZQCandidate::OnExportData() { ReportExport(ExportSelectedEntries()); }

void CZQCandidate::OnKillFocusExportFolder() { SetExportFolder(GetDlgItemText(kExportFolder)); }

void CZQCandidate::OnBrowseFolder() {
  std::string folder = platform::text::FromField(core::SettingsBlock.ExportFolder);
  // The picker opens on the parent of the stored folder: C:\Data\Out opens at C:\Data. A text
  // without a backslash is passed whole.
  const std::size_t cut = folder.find_last_of('\\');
  const auto chosen = platform::prompt::PickFolder(
      {"Please Choose New Folder to Store Export Data", cut == std::string::npos ? folder : folder.substr(0, cut)});
  if (!chosen) return;
  std::string path = *chosen;
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  SetExportFolder(path);
  // The edit is filled from the settings and not from the path, so it shows the folder as it was
  // stored.
  SetDlgItemText(kExportFolder, platform::text::FromField(core::SettingsBlock.ExportFolder));
}

// The current state is handed over before the browser runs. Unless the browser ends with OK, the
// list is left as it was.
void CZQCandidate::OnDataFile() {
  HandOverToFileBrowser();
  if (readings::RunColorMatchingData() != ui::IDOK) return;
  // The page is kept across OpenList, so the user returns to the same columns. Mode and page are
  // then the same as before, and only Invalidate tells the metamerism values that the tables have
  // changed.
  const int page = core::CandidatePageFirst;
  OpenList();  // the choice and the marks from the tables the browser loaded
  core::CandidatePageFirst = page;
  metamerism_.Invalidate();
  OnPaint();
}

// The handover must come first, because it yields the entry to start from and the source is asked
// for after it. On OK the entry picked in the view is in CurrentOutput; it becomes the choice, and
// the dialog closes if that entry can be adopted.
void CZQCandidate::OnColourDifference() {
  const int chosen = HandOverToScatterView();
  if (database::RunColourDifference3d(ScatterSourceOfHandOver(), chosen) != ui::IDOK) return;
  core::CandidateChosen = core::CurrentOutput;
  OnOK();
}

// Scrolling can report the same position more than once. Each bar's last handled position is kept
// in core, and a repeat of it repaints nothing. The angle bar affects only the list panels and the
// image bar only the views.
void CZQCandidate::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() == kAngleBar) {
    const int next = AngleScrollTarget(code, pos, core::CandidateAngleOffset,
                                       std::clamp(core::MeasureConditions.GeometryCount, 0, 10));
    if (next != core::CandidateScrollLast[0]) {
      bar.SetScrollPos(next);
      core::CandidateAngleOffset = next;
      PaintListPanels();
    }
    core::CandidateScrollLast[0] = next;
  } else if (bar.GetDlgCtrlID() == kImageBar) {
    const int next =
        ImageAngleScroll(code, pos, core::CandidateImageIndex, ImageAngleBarLast(core::MeasureConditions.MeasureType));
    if (next != core::CandidateScrollLast[1]) {
      bar.SetScrollPos(next);
      core::CandidateImageIndex = next;
      PaintCandidateViews();
    }
    core::CandidateScrollLast[1] = next;
  }
}

void CZQCandidate::OnLButtonDblClk(unsigned, ui::Point pt) {
  // Limits x to the five columns, so the division below yields a column from 0 to 4. The bands are
  // in client pixels, unlike the template's dialog units: 385 to 813 is the formula panels and 100
  // to 380 the views. A double click elsewhere is ignored.
  if (pt.x < 0 || pt.x > 5 * kColumnPixels - 1) return;
  if (pt.y >= 385 && pt.y <= 813) {
    const int e = Entry(pt.x / kColumnPixels);
    // A column may have no entry behind it, so the index is checked before the table is touched.
    // Each entry is toggled by itself, and several can be marked for one export.
    if (e >= 0 && e < core::kOutputCount) {
      std::int32_t& s = core::CandidateExportSelection[e];
      s = s == 1 ? 0 : 1;
    }
    PaintFormulaPanels();
  } else if (pt.y >= 100 && pt.y <= 380) {
    // Picks the enlarged graph by the current view, whichever column was clicked: view 1 opens
    // kind 2, and views 2 and 3 both open kind 3. The clamp keeps the index inside the table.
    static constexpr int kGraphKind[5] = {0, 2, 3, 3, 2};
    core::ExGraphKind = kGraphKind[std::clamp(core::CandidateViewKind, 0, 4)];
    graphs::ExGraph graph;
    graph.DoModal();
  }
}

// For static controls the text background must match the brush, or the letters would stand on
// boxes of another colour. The dialog itself gets the same grey, and other controls keep the
// default colours.
gfx::Brush CZQCandidate::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  if (ctl_color == ui::CTLCOLOR_STATIC) {
    dc.SetTextColor(gfx::RGB(255, 255, 255));
    dc.SetBkColor(kBackground);
    return gfx::Brush::Solid(kBackground);
  }
  if (ctl_color == ui::CTLCOLOR_DLG) return gfx::Brush::Solid(kBackground);
  return Dialog::OnCtlColor(dc, wnd, ctl_color);
}

const ui::MessageMap* CZQCandidate::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQCandidate>;
  // Built at the first call and shared by all instances; it is chained to the base dialog's map. A
  // range covers only ids between its two ends, so the single-step page buttons must be numbered
  // between kPageBack5 and kPageForward5, and each row of four option buttons between its first
  // and last. The Select ids are entered one by one and need not be consecutive.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQCandidate::OnPaint),
                                      M::ClickedRange(kPageBack5, kPageForward5, &CZQCandidate::OnPage),
                                      M::ClickedRange(kSelect[0], kSelect[0], &CZQCandidate::OnSelect),
                                      M::ClickedRange(kSelect[1], kSelect[1], &CZQCandidate::OnSelect),
                                      M::ClickedRange(kSelect[2], kSelect[2], &CZQCandidate::OnSelect),
                                      M::ClickedRange(kSelect[3], kSelect[3], &CZQCandidate::OnSelect),
                                      M::ClickedRange(kSelect[4], kSelect[4], &CZQCandidate::OnSelect),
                                      M::ClickedRange(kViewButton0, kViewButton0 + 4, &CZQCandidate::OnView),
                                      M::ClickedRange(kOptionButtons[0], kOptionButtons[3], &CZQCandidate::OnOption),
                                      M::ClickedRange(kOptionButtons[4], kOptionButtons[7], &CZQCandidate::OnOption),
                                      M::Clicked(kExportData, &CZQCandidate::OnExportData),
                                      M::KillFocus(kExportFolder, &CZQCandidate::OnKillFocusExportFolder),
                                      M::Clicked(kBrowse, &CZQCandidate::OnBrowseFolder),
                                      M::Clicked(kDataFile, &CZQCandidate::OnDataFile),
                                      M::Clicked(kColDiff, &CZQCandidate::OnColourDifference),
                                      M::HScroll(&CZQCandidate::OnHScroll),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQCandidate::OnLButtonDblClk),
                                      M::CtlColor(&CZQCandidate::OnCtlColor),
                                  });
  return &map;
}

// Blocks until the dialog closes and returns its result code. The choice itself is left in the
// shared state in core.
int RunCandidate() {
  CZQCandidate dialog;
  return dialog.DoModal();
}

}  // namespace gui::candidates
