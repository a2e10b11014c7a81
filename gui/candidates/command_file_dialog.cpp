/*
 * Shows three entries of a candidate or history list at a time on fixed pixel places, and lets the
 * user adopt one, page or go back. RunCommandFileCandidates sets core::CandidateDialogMode before
 * it runs the dialog, while RunCandidateFiveLanguage takes the mode as it finds it. The buttons
 * are hidden, so mouse clicks are tested against the header's rectangles and passed to the
 * handlers the button commands use. Painting goes from the background to the panels, whose content
 * comes from PaintCommandFilePanel. The double-click modes are kept in core::CandidatePanelMode,
 * which the panel code reads at each paint.
 */
#include "gui/candidates/command_file_dialog.h"

#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "gui/candidates/command_file_panels.h"
#include "gui/candidates/open.h"
#include "platform/fs/fs.h"
#include "platform/ui/styles.h"

namespace gui::candidates {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace qd;

namespace {

constexpr gfx::Color kDialogColour = gfx::RGB(46, 44, 45);
constexpr std::uint32_t kHid = ui::kHidden;

// The face's rectangles are fixed in pixels, so the template is laid out in pixels too: the
// panels stand on their double-click bodies and the window has the size of the face.
constexpr ui::ControlTemplate Panel(int k) {
  const gfx::Rect& r = kPanelBodies[k];
  // The rectangles include their right and bottom edges, hence the + 1: body 0 runs from 57 to 292
  // and from 87 to 604, which gives a frame of 236 by 518 pixels.
  return {kPanel[k], ControlKind::kFrame, "", r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1};
}

// The three small frames above each panel: hidden, nothing draws into them.
constexpr ui::ControlTemplate Marker(int id, int k, int n) {
  // Frames stand 40 pixels apart from the body's left edge: for panel 0 they start at x 57, 97 and
  // 137, the last one 27 wide instead of 18.
  return {id,
          ControlKind::kFrame,
          "",
          kPanelBodies[k].left + 40 * n,
          26,
          n == 2 ? 27 : 18,
          10,
          ui::SS_BLACKFRAME,
          ui::WS_EX_STATICEDGE,
          kHid};
}

// The select and return buttons repeat kSelectStrips and kReturnArea as position and size, so a
// change to one needs the other: strip 0 from 51 to 300 is a button 250 wide.
constexpr ui::ControlTemplate kControls[] = {
    {ui::IDOK, ControlKind::kDefButton, "OK", 556, 631, 14, 14, 0, 0, kHid},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 415, 616, 102, 35, 0, 0, kHid},
    {kSelect[0], ControlKind::kButton, "", 51, 53, 250, 22, 0, 0, kHid},
    {kSelect[1], ControlKind::kButton, "", 336, 53, 254, 22, 0, 0, kHid},
    {kSelect[2], ControlKind::kButton, "", 626, 53, 252, 22, 0, 0, kHid},
    {kPageBack1, ControlKind::kButton, "<", 511, 622, 14, 14, 0, 0, kHid},
    {kPageForward1, ControlKind::kButton, ">", 529, 622, 14, 14, 0, 0, kHid},
    {kPageBack5, ControlKind::kButton, "<<", 511, 641, 14, 14, 0, 0, kHid},
    {kPageForward5, ControlKind::kButton, ">>", 529, 641, 14, 14, 0, 0, kHid},
    Panel(0),
    Panel(1),
    Panel(2),
    {kAnchor, ControlKind::kFrame, "", 0, 0, 4, 4},
    Marker(1152, 0, 0),
    Marker(1153, 0, 1),
    Marker(1155, 0, 2),
    Marker(1157, 1, 0),
    Marker(1158, 1, 1),
    Marker(1160, 1, 2),
    Marker(1162, 2, 0),
    Marker(1163, 2, 1),
    Marker(1165, 2, 2),
};
constexpr ui::DialogTemplate kTemplate{kCandidateCommandFileDialogId,
                                       "Candidate",
                                       920,
                                       660,
                                       "Times New Roman",
                                       12,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls,
                                       true};

// The five languages have a background picture; under another the list is drawn without one.
constexpr core::LocalText kBackground{.english = "C:\\Corvane\\TL_OSD\\VLD_CANDIDATE_E.bmp",
                                      .italian = "C:\\Corvane\\TL_OSD\\VLD_CANDIDATE_I.bmp",
                                      .french = "C:\\Corvane\\TL_OSD\\VLD_CANDIDATE_F.bmp",
                                      .german = "C:\\Corvane\\TL_OSD\\VLD_CANDIDATE_G.bmp",
                                      .spanish = "C:\\Corvane\\TL_OSD\\VLD_CANDIDATE_S.bmp"};

}  // namespace

void DrawStandInPlace(gfx::Canvas& dc, const gfx::Rect& r, const char* text) {
  gfx::Rect t{r.left, r.top, r.right + 1, r.bottom + 1};  // the rectangles include their edges
  // The fill comes before the text, which is drawn with a transparent background so that the box
  // colour stays visible between the letters.
  dc.FillSolidRect(t, gfx::RGB(90, 88, 92));
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  dc.DrawText(text, t, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

CZQCandidateQd::CZQCandidateQd() : Dialog(kTemplate), CandidateListBase(kCommandFileEdition) {}

bool CZQCandidateQd::OnInitDialog() {
  Dialog::OnInitDialog();
  OpenList();
  SetWindowText(HistoryMode() ? "History" : "Candidate");
  // The modes are global and outlive the dialog, so they are cleared here; otherwise a new list
  // would open with the delta modes of the last one.
  for (std::int32_t& m : core::CandidatePanelMode) m = 0;
  // A null view must not reach HostPath as a file name. Without a load background_ stays null, and
  // DrawBackground then draws plain click places instead.
  if (const std::string_view file = kBackground.Spoken(); file.data() != nullptr)
    background_.Load(platform::fs::HostPath(file));
  // Loaded in the order of kRatingPictures, because RatingPictureIndex returns a position in that
  // array and the painter uses it as an index into ratings_.
  for (int i = 0; i < 4; ++i)
    ratings_[i].Load(platform::fs::HostPath(std::string("C:\\Corvane\\TL_OSD\\") + kRatingPictures[i]));
  return true;
}

void CZQCandidateQd::OnOK() {
  if (Accept() == Adoption::kRefused) return;  // an empty row: the list stays open
  Dialog::OnOK();
}

// The background must come first: it is drawn over the whole face, and the panels then fill their
// own areas on top of it.
void CZQCandidateQd::OnPaint() {
  DrawBackground();
  DrawPanels();
}

void CZQCandidateQd::DrawBackground() {
  // The anchor frame sits at 0, 0 of the dialog, so the picture and the click rectangles can be
  // drawn in the dialog's own pixel coordinates.
  ui::ClientDC dc(GetDlgItem(kAnchor));
  if (!background_.IsNull()) {
    dc.BitBlt(0, 0, background_.Width(), background_.Height(), background_, 0, 0, gfx::SRCCOPY);
    return;
  }
  for (const gfx::Rect& r : kSelectStrips) DrawStandInPlace(dc, r, HistoryMode() ? "Mark" : "Select");
  DrawStandInPlace(dc, kReturnArea, "Return");
}

void CZQCandidateQd::DrawPanels() {
  if (core::CandidateDialogMode != 0 && core::CandidateDialogMode != 1) return;  // neither list: no panels
  // Entry(k) turns the panel's place on the page into a table index. An index outside the table
  // leaves the panel unpainted.
  for (int k = 0; k < 3; ++k) PaintCommandFilePanel(GetDlgItem(kPanel[k]), Entry(k), ratings_);
}

void CZQCandidateQd::OnPage(int id) {
  // Page reports whether the page changed the list; only then is everything drawn again, the
  // background included, so that a panel without an entry doesn't keep the old one.
  if (Page(id)) OnPaint();
}

// Finds the panel from its button id, which lets hidden buttons and mouse clicks share this path.
// OnOK runs only if Select(k) agrees; otherwise the dialog stays open.
void CZQCandidateQd::OnSelectPanel(int id) {
  for (int k = 0; k < 3; ++k)
    if (kSelect[k] == id && Select(k)) OnOK();
}

// The strips, the panel bodies and the return area don't overlap, so a point matches one place at
// most, and the release that ends a double click on a body triggers nothing here.
void CZQCandidateQd::OnLButtonUp(unsigned, ui::Point pt) {
  for (int k = 0; k < 3; ++k)
    if (InArea(kSelectStrips[k], pt)) return OnSelectPanel(kSelect[k]);
  if (InArea(kReturnArea, pt)) OnCancel();
}

void CZQCandidateQd::OnLButtonDblClk(unsigned, ui::Point pt) {
  for (int k = 0; k < 3; ++k)
    if (InArea(kPanelBodies[k], pt)) {
      std::int32_t& m = core::CandidatePanelMode[k];
      // Cycles 0, 1, 2 and back to 0; any other value also returns to 0.
      m = m == 0 ? 1 : m == 1 ? 2 : 0;
      break;
    }
  DrawPanels();
}

gfx::Brush CZQCandidateQd::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  // The base handler runs for its effect on the canvas; its brush is dropped in favour of the
  // dialog's one colour.
  Dialog::OnCtlColor(dc, wnd, ctl_color);
  return gfx::Brush::Solid(kDialogColour);
}

const ui::MessageMap* CZQCandidateQd::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQCandidateQd>;
  // Built once and chained to the base map. The select ids 1156, 1161 and 1166 are registered one
  // by one, since a single range would also take in the panel ids 1159 and 1164.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQCandidateQd::OnPaint),
                                      M::ClickedRange(kPageBack5, kPageForward5, &CZQCandidateQd::OnPage),
                                      M::ClickedRange(kSelect[0], kSelect[0], &CZQCandidateQd::OnSelectPanel),
                                      M::ClickedRange(kSelect[1], kSelect[1], &CZQCandidateQd::OnSelectPanel),
                                      M::ClickedRange(kSelect[2], kSelect[2], &CZQCandidateQd::OnSelectPanel),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQCandidateQd::OnLButtonUp),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQCandidateQd::OnLButtonDblClk),
                                      M::CtlColor(&CZQCandidateQd::OnCtlColor),
                                  });
  return &map;
}

void RunCommandFileCandidates() {
  core::CandidateDialogMode = core::CurrentHistoryStep != -1 ? 1 : 0;
  CZQCandidateQd list;
  list.DoModal();
  // The mode is read again after the dialog has closed; a history list leaves the stored history
  // alone.
  if (core::CandidateDialogMode != 0) return;
  // The first batch records the candidate it is made from, whatever the list answered.
  core::AccessHistoryData(core::CurrentWork, 0, core::kHistoryRead);
  // Step 0 is read first, so that writing it back changes StepValue and keeps the other fields as
  // they were read.
  core::HistoryTable[0].StepValue = core::CurrentOutput;
  core::AccessHistoryData(core::CurrentWork, 0, core::kHistoryWrite);
}

// Needs CandidateDialogMode set by the caller. It returns the dialog's answer and writes no
// history record itself.
int RunCandidateFiveLanguage() {
  CZQCandidateQd dialog;
  return dialog.DoModal();
}

}  // namespace gui::candidates
