/*
 * Runs the modal list that shows four candidates or history steps at a time. CandidateListBase
 * supplies the paging, the mode and the adoption, while this dialog maps its buttons and panels to
 * entries and leaves the drawing of a panel to PaintTabletFormulaPanel. Select and Graph both
 * finish through OnOK, where a refused adoption keeps the list open. Graph first writes the list
 * into the global DBHitTable and then names the source to the scatter view, so the two hand-over
 * functions must judge the list alike. The marks in CandidateExportSelection carry the entry to
 * focus.
 */
#include "gui/candidates/tablet_dialog.h"

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/work_tables.h"
#include "database/exchange/shader_viewer_launch.h"
#include "database/store/search_types.h"
#include "gui/candidates/open.h"
#include "gui/candidates/tablet_panels.h"
#include "gui/common/edition_colours.h"
#include "gui/database/open.h"

namespace gui::candidates {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace byk;

namespace {

// Index k of kPanel, kSelect and kGraph means the same column, 129 units from the next, so a
// control moved here must keep its index. OK is a hidden one-unit default button; the visible ways
// to accept are Select and Graph.
constexpr ui::ControlTemplate kControls[] = {
    {kPanel[0], ControlKind::kFrame, "", 20, 16, 127, 234},
    {kPanel[1], ControlKind::kFrame, "", 149, 16, 127, 234},
    {kPanel[2], ControlKind::kFrame, "", 278, 16, 127, 234},
    {kPanel[3], ControlKind::kFrame, "", 407, 16, 127, 234},
    {kSelect[0], ControlKind::kOwnerDrawButton, "Select", 20, 2, 77, 12},
    {kSelect[1], ControlKind::kOwnerDrawButton, "Select", 149, 2, 77, 12},
    {kSelect[2], ControlKind::kOwnerDrawButton, "Select", 278, 2, 77, 12},
    {kSelect[3], ControlKind::kOwnerDrawButton, "Select", 407, 2, 77, 12},
    {kGraph[0], ControlKind::kOwnerDrawButton, "Graph", 98, 2, 49, 12},
    {kGraph[1], ControlKind::kOwnerDrawButton, "Graph", 227, 2, 49, 12},
    {kGraph[2], ControlKind::kOwnerDrawButton, "Graph", 356, 2, 49, 12},
    {kGraph[3], ControlKind::kOwnerDrawButton, "Graph", 485, 2, 49, 12},
    {kPageBack1, ControlKind::kOwnerDrawButton, "<", 1, 69, 16, 61},
    {kPageBack5, ControlKind::kOwnerDrawButton, "<<", 1, 132, 16, 61},
    {kPageForward1, ControlKind::kOwnerDrawButton, ">", 538, 69, 16, 61},
    {kPageForward5, ControlKind::kOwnerDrawButton, ">>", 538, 132, 16, 61},
    {ui::IDCANCEL, ControlKind::kOwnerDrawButton, "Cancel", 235, 253, 83, 13},
    {ui::IDOK, ControlKind::kDefButton, "OK", 0, 0, 1, 1, 0, 0, ui::kHidden},
};
constexpr ui::DialogTemplate kTemplate{kCandidateTabletDialogId,
                                       "Candidate",
                                       556,
                                       268,
                                       "Arial Unicode MS",
                                       12,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

int PanelOf(const int (&ids)[4], int id) {
  for (int k = 0; k < 4; ++k)
    if (ids[k] == id) return k;
  return -1;
}

// A first value of exactly zero marks an unused entry.
bool Filled(const core::AngleSpectra& s) { return s[0][0] != 0.0; }

}  // namespace

// The focus is the first marked list index, or 0 when nothing is marked; it is not a database
// entry number.
int HandOverToScatterView() {
  int focus = 0;
  for (int e = 0; e < core::kOutputCount; ++e)
    if (core::CandidateExportSelection[e] == 1) {
      focus = e;
      break;
    }
  ::database::DBHitTableRecord& hits = ::database::DBHitTable;
  std::fill(std::begin(hits.selected), std::end(hits.selected), std::int16_t{0});
  if (!CandidateListBase::HistoryMode()) {
    std::fill(std::begin(hits.entry), std::end(hits.entry), -1);
    std::fill(std::begin(hits.step), std::end(hits.step), std::int16_t{-1});
    int n = 0;
    // Each hit goes with its own set, so a merged list shows every entry from its set.
    for (; n < core::kOutputCount && core::OutputTable[n].OutputMark2 != -1; ++n) {
      const core::OutputRecord& o = core::OutputTable[n];
      hits.entry[n] = o.OutputMark2;
      hits.step[n] = o.OutputMark3;
      // OutputMark4 counts only beside an OutputMark5 of 1; any other row goes out with set 0.
      hits.set_code[n] = o.OutputMark5 == 1 ? o.OutputMark4 : 0;
      hits.selected[n] = 1;
    }
    // Without hits the list was computed: entry and step stay -1 and the count comes from the
    // spectra. The first empty one ends it, so entries 0, 1 and 3 filled with 2 empty give a count
    // of 2.
    if (n == 0)
      while (n < core::kOutputCount && Filled(core::OutputTable[n].PredictedSpectra)) ++n;
    hits.count = n;
  } else {
    int n = 0;
    while (n < core::kHistorySteps && Filled(core::HistoryTable[n].TrialSpectra)) hits.selected[n++] = 1;
    hits.count = n;
  }
  return focus;
}

// The source is named also with no hits: a mode left from another display would not be this
// dialog's, and an empty list shows nothing in any mode.
int ScatterSourceOfHandOver() {
  if (CandidateListBase::HistoryMode()) return database::kSourceHistory;
  // The hand-over stops at the first -1, so slot 0 alone tells whether it found any hits.
  return core::OutputTable[0].OutputMark2 != -1 ? database::kSourceDatabaseHits : database::kSourceOutputs;
}

CZQCandidateByk::CZQCandidateByk() : Dialog(kTemplate), CandidateListBase(kTabletEdition) {}

bool CZQCandidateByk::OnInitDialog() {
  Dialog::OnInitDialog();
  const int l = core::CurrentLanguage;
  // The buttons are drawn from their window text, so replacing the captions here is enough; other
  // languages keep the template's English.
  if (l == 5 || l == 9) {
    for (int id : kSelect) SetDlgItemText(id, "選択");
    for (int id : kGraph) SetDlgItemText(id, l == 5 ? "グラフ" : "図表");
    SetDlgItemText(ui::IDCANCEL, l == 5 ? "戻る" : "返回");
  }
  OpenList();
  SetWindowText(HistoryMode() ? "History" : "Candidate");
  const core::EditionProfile& edition = core::CurrentEdition();
  brushes_ = edition.tablet_dialogs;
  if (brushes_) {
    dialog_colour_ = ToColour(edition.dialog_colours.background);
    button_colour_ = ToColour(edition.dialog_colours.button_face);
    text_colour_ = ToColour(edition.dialog_colours.button_text);
  }
  for (int id : kGraph) GetDlgItem(id).ShowWindow(core::TabletOptionSwitches[6] != 0);
  // At most one mark is set at the start. A CurrentHistoryStep out of range leaves none, and the
  // hand-over then focuses entry 0.
  std::fill(std::begin(core::CandidateExportSelection), std::end(core::CandidateExportSelection), 0);
  if (!HistoryMode())
    core::CandidateExportSelection[0] = 1;
  else if (core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps)
    core::CandidateExportSelection[core::CurrentHistoryStep] = 1;
  return true;
}

void CZQCandidateByk::OnOK() {
  if (Accept() == Adoption::kRefused) return;  // an empty row: the list stays open
  Dialog::OnOK();
}

// Draws straight into the panel controls, which is why OnPage can call it directly after a page
// change. An entry beyond the table leaves its panel black.
void CZQCandidateByk::OnPaint() {
  for (int k = 0; k < 4; ++k) PaintTabletFormulaPanel(GetDlgItem(kPanel[k]), Entry(k));
}

void CZQCandidateByk::OnPage(int id) {
  if (Page(id)) OnPaint();
}

void CZQCandidateByk::OnSelect(int id) {
  if (Select(PanelOf(kSelect, id))) OnOK();
}

// All four buttons hand over the whole list, so the id is unused and the focus follows the mark,
// not the clicked column. After IDOK, CurrentOutput becomes CandidateChosen before OnOK adopts;
// any other result leaves the list open.
void CZQCandidateByk::OnGraph(int) {
  const int chosen = HandOverToScatterView();
  if (database::RunColourDifference3d(ScatterSourceOfHandOver(), chosen) != ui::IDOK) return;
  core::CandidateChosen = core::CurrentOutput;
  OnOK();
}

void CZQCandidateByk::OnLButtonDblClk(unsigned, ui::Point pt) {
  for (int k = 0; k < 4; ++k) {
    const gfx::Rect& r = kShaderAreas[k];
    // Both edges count as inside; x 300 lies between 290 and 326 and so hits no panel.
    if (pt.x < r.left || pt.x > r.right || pt.y < r.top || pt.y > r.bottom) continue;
    const int e = Entry(k);
    const bool history = HistoryMode();
    // Must precede the table reads below, which use e unchecked.
    if (e < 0 || e >= (history ? core::kHistorySteps : core::kOutputCount)) return;
    const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
    core::TextureValues target{}, sample{};
    std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), target.begin());
    const float* s = history ? core::HistoryTable[e].TextureValues : core::OutputTable[e].TextureValues;
    std::copy(s, s + 10, sample.begin());
    const float sample_gloss = history ? core::HistoryTable[e].ImageValues[0] : core::OutputTable[e].ImageValues[0];
    ::database::LaunchShaderViewer(w.TargetSpectra,
                                   history ? core::HistoryTable[e].TrialSpectra : core::OutputTable[e].PredictedSpectra,
                                   target, sample, w.ImageValues[0], sample_gloss);
    return;
  }
}

void CZQCandidateByk::OnDrawItem(int id, ui::DrawItemStruct& item) {
  if (item.hDC == nullptr) return Dialog::OnDrawItem(id, item);
  gfx::Canvas& dc = *item.hDC;
  dc.FillSolidRect(item.rcItem, brushes_ ? button_colour_ : gfx::RGB(240, 240, 240));
  dc.SetBkMode(gfx::TRANSPARENT);
  if (brushes_) dc.SetTextColor(text_colour_);
  gfx::Rect r = item.rcItem;
  dc.DrawText(GetDlgItemText(id), r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

gfx::Brush CZQCandidateByk::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  // Called even when its brush is dropped, so the settings it makes on dc still apply.
  const gfx::Brush standard = Dialog::OnCtlColor(dc, wnd, ctl_color);
  return brushes_ ? gfx::Brush::Solid(dialog_colour_) : standard;
}

const ui::MessageMap* CZQCandidateByk::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQCandidateByk>;
  // The kSelect ids 1156, 1161, 1166 and 1167 have the panel ids 1159 and 1164 among them, so each
  // gets its own range, while kGraph runs unbroken from 1169 to 1172. The map is static and shared
  // by every instance.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQCandidateByk::OnPaint),
                                      M::ClickedRange(kPageBack5, kPageForward5, &CZQCandidateByk::OnPage),
                                      M::ClickedRange(kSelect[0], kSelect[0], &CZQCandidateByk::OnSelect),
                                      M::ClickedRange(kSelect[1], kSelect[1], &CZQCandidateByk::OnSelect),
                                      M::ClickedRange(kSelect[2], kSelect[2], &CZQCandidateByk::OnSelect),
                                      M::ClickedRange(kSelect[3], kSelect[3], &CZQCandidateByk::OnSelect),
                                      M::ClickedRange(kGraph[0], kGraph[3], &CZQCandidateByk::OnGraph),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQCandidateByk::OnLButtonDblClk),
                                      M::DrawItem(&CZQCandidateByk::OnDrawItem),
                                      M::CtlColor(&CZQCandidateByk::OnCtlColor),
                                  });
  return &map;
}

int RunCandidateTablet() {
  CZQCandidateByk list;
  return list.DoModal();
}

}  // namespace gui::candidates
