/*
 * Runs the modal database window whose face is a bitmap: releasing the mouse on one of the
 * picture's areas becomes a command that registers the current work or searches one or both
 * database sets. Opening fills the edits and the shared search patterns from the work; later each
 * edit writes its own pattern when it loses focus, so the commands go by the patterns. A search
 * leaves its hits in the global DBHitTable, tags them with a set code and opens the compact result
 * list over them. Set selection, busy state and hit table are globals, so the order select,
 * search, tag, show has to be kept.
 */
#include "gui/database/database_control_rd.h"

#include <algorithm>
#include <cstring>

#include "core/data/edition.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/database_control.h"
#include "database/search/database_search.h"
#include "database/store/control_state.h"
#include "database/store/entry_registration.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "gui/database/database_painters.h"
#include "gui/database/dialog_helpers.h"
#include "gui/database/open.h"
#include "gui/database/update_command.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace dbrd;
using ::database::DBSearchCriteria;
using dbdialog::Cut;
using dbdialog::Pattern;
using dbdialog::SetPattern;
using dbdialog::ShowsStep;
using dbdialog::TargetMeasured;
using dbdialog::Work;

namespace {

constexpr std::uint32_t kEditStyle = ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;

// Positions here are template units, while kDatabaseControlAreas holds client pixels: Return sits
// at x 328 here and its click area begins at pixel 820. Moving a control therefore does not move
// its area. The buttons are created hidden because the picture shows them; the edits and the graph
// frame are the visible controls. The anchor frame at 0, 0 lends its canvas to the picture
// drawing.
constexpr ui::ControlTemplate kControls[] = {
    {kRegistration, ControlKind::kDefButton, "Data Base Registration", 328, 169, 42, 12, 0, 0, ui::kHidden},
    {kReturn, ControlKind::kButton, "Return", 328, 10, 42, 12, 0, 0, ui::kHidden},
    {kEditText3, ControlKind::kEdit, "", 100, 64, 111, 12, kEditStyle},
    {kEditText1, ControlKind::kEdit, "", 100, 79, 111, 12, kEditStyle},
    {kEditText2, ControlKind::kEdit, "", 100, 95, 111, 12, kEditStyle},
    {kEditText4, ControlKind::kEdit, "", 100, 110, 111, 12, kEditStyle},
    {kEditText5, ControlKind::kEdit, "", 100, 126, 111, 12, kEditStyle},
    {kComment, ControlKind::kEdit, "", 100, 142, 111, 33, kEditStyle},
    {kRdmByCode, ControlKind::kButton, "RDM DB Search (Name, ID, Code)", 36, 233, 46, 27, 0, 0, ui::kHidden},
    {kRdmByColor, ControlKind::kButton, "RDM DB Search (Color)", 83, 233, 46, 27, 0, 0, ui::kHidden},
    {kPrivateByCode, ControlKind::kButton, "PRIVATE DB Search (Code)", 151, 232, 46, 27, 0, 0, ui::kHidden},
    {kPrivateByColor, ControlKind::kButton, "PRIVATE DB Search (Disactivate Data)", 198, 232, 46, 27, 0, 0,
     ui::kHidden},
    {kAllByCode, ControlKind::kButton, "Search for All (Code)", 261, 233, 46, 27, 0, 0, ui::kHidden},
    {kAllByColor, ControlKind::kButton, "Search for All Color)", 309, 233, 46, 27, 0, 0, ui::kHidden},
    {kUpdate, ControlKind::kButton, "Update", 291, 4, 23, 22, 0, 0, ui::kHidden},
    {kGraph, ControlKind::kFrame, "", 214, 43, 169, 120},
    {kPictureAnchor, ControlKind::kFrame, "", 0, 0, 7, 7},
};
constexpr ui::DialogTemplate kTemplate{kDatabaseControlRdDialogId,
                                       "Data Base Control",
                                       384,
                                       304,
                                       "Dotum",
                                       14,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

constexpr gfx::Color kBackground = gfx::RGB(45, 45, 45);
// Indexed by header text number less one, not by place on the screen: the topmost edit, at y 64,
// is kEditText3 and has index 2.
constexpr int kTextEdit[5] = {kEditText1, kEditText2, kEditText3, kEditText4, kEditText5};

// Clears the set code of the whole table before tagging the first hits, so that no code of an
// earlier, longer result stays behind. A count of zero or less leaves every slot at -1.
void MarkHits(int count, int set) {
  for (int i = 0; i < ::database::kHitCapacity; ++i) ::database::DBHitTable.set_code[i] = -1;
  for (int i = 0; i < count; ++i) ::database::DBHitTable.set_code[i] = static_cast<std::int16_t>(set);
}

// The plant layout's panel exists in English and Korean.
constexpr core::LocalText kPlantPicture{.english = "C:\\Corvane\\TL_RDM\\DATABASE_CONTROL2_ENG.BMP",
                                        .korean = "C:\\Corvane\\TL_RDM\\DATABASE_CONTROL2_KOR.BMP"};

}  // namespace

// The plant layout has one picture for each of its languages, the standard layout builds the name
// from a language suffix, and other layouts get an empty path. An empty path makes the dialog load
// no picture and draw labelled areas instead.
std::string DatabaseControlPicturePath(int edition, int language) {
  const core::EightLanguageLayout layout = core::ProfileFor(edition).eight_language_layout;
  if (layout == core::EightLanguageLayout::kPlant) return std::string(kPlantPicture.For(language));
  if (layout != core::EightLanguageLayout::kStandard) return {};
  return std::string("C:\\Corvane\\TL_RDM\\DATABASE_CONTROL_") + core::LanguagePictureSuffix(language) + ".BMP";
}

// The area table is a compile-time constant, so it keeps the address of this function rather than
// its answer; the edition is looked up when an area is about to be used.
bool PrivateSearchAreasAct() { return core::CurrentEdition().private_database_searches; }

CDBctlDialogRd::CDBctlDialogRd(ui::Window parent) : Dialog(kTemplate, parent) {}

bool CDBctlDialogRd::OnInitDialog() {
  Dialog::OnInitDialog();
  // A refused opening returns before the shared patterns are cleared, so the criteria of the last
  // search are not touched here.
  if (dbdialog::EndWhileCalculating(*this)) return true;
  // The patterns outlive the dialog. When the window is opened from a measurement only pattern 3
  // is set below, so without this the other header patterns would still hold the texts of an
  // earlier search.
  dbdialog::ClearSearchPatterns();
  const core::WorkRecord& w = core::WorkTable[Work()];
  for (auto& t : texts_) t.clear();
  comment_.clear();
  texts_[2] = platform::text::FromField(w.HeaderText3);
  // Header text 3 is the key a registration needs, so a blank one is replaced by the work's name,
  // and its pattern is set whichever way the window was opened.
  if (texts_[2].empty()) texts_[2] = platform::text::FromField(w.Name);
  SetPattern(3, texts_[2]);
  if (::database::DbOpenedFromMeasurement == 0) {
    texts_[0] = platform::text::FromField(w.HeaderText1);
    texts_[1] = platform::text::FromField(w.HeaderText2);
    texts_[3] = platform::text::FromField(w.HeaderText4);
    texts_[4] = platform::text::FromField(w.HeaderText5);
    // Number 3 is left out because its pattern was set above.
    for (int k : {1, 2, 4, 5}) SetPattern(k, texts_[k - 1]);
    // The comment comes from the history step when one is shown, otherwise from the current output
    // if its index is in range; with neither it stays empty.
    if (ShowsStep())
      comment_ = platform::text::FromField(core::HistoryTable[core::CurrentHistoryStep].Comment);
    else if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount)
      comment_ = platform::text::FromField(core::OutputTable[core::CurrentOutput].Comment);
    platform::text::CopyToField(comment_, DBSearchCriteria.comment_pattern);
    core::PackTolerance(w.Tolerance, DBSearchCriteria.tolerance);
    ShowStrings();
  }
  ::database::DbBusyState = 0;
  picture_path_ = DatabaseControlPicturePath(core::EditionCode, core::CurrentLanguage);
  picture_.Destroy();
  update_picture_.Destroy();
  if (!picture_path_.empty()) picture_.Load(platform::fs::HostPath(picture_path_));
  update_picture_.Load(platform::fs::HostPath("C:\\Corvane\\TL_RDM\\UPDATE.BMP"));
  return true;
}

void CDBctlDialogRd::ReadEdits() {
  for (int k = 1; k <= 5; ++k) texts_[k - 1] = GetDlgItemText(kTextEdit[k - 1]);
  comment_ = GetDlgItemText(kComment);
}

void CDBctlDialogRd::ShowStrings() {
  for (int k = 1; k <= 5; ++k) SetDlgItemText(kTextEdit[k - 1], texts_[k - 1]);
  SetDlgItemText(kComment, comment_);
}

// ShowStrings rewrites all six edits, so all six are read first; otherwise text typed elsewhere
// would be replaced by older strings. Only text k is then cut and stored as a pattern, and the
// edit shows the cut text.
void CDBctlDialogRd::OnKillFocusText(int k) {
  ReadEdits();
  // The text is cut to one character less than the pattern's length: a length of 21 would keep 20
  // characters.
  texts_[k - 1] = Cut(texts_[k - 1], static_cast<std::size_t>(::database::HeaderPatternLength(k) - 1));
  SetPattern(k, texts_[k - 1]);
  ShowStrings();
}

void CDBctlDialogRd::OnKillFocusComment() {
  ReadEdits();
  // The search pattern holds 31 characters; the edit keeps the comment that is registered.
  platform::text::CopyToField(Cut(comment_, 31), DBSearchCriteria.comment_pattern);
  ShowStrings();
}

// --- drawing

void CDBctlDialogRd::DrawBackgroundPicture() {
  // One paint draws the pictures once. The first call sets the flag, the second call of the same
  // paint returns here, and OnPaint clears the flag at its end so that the next paint draws again.
  if (pictures_drawn_) return;
  auto dc = GetDlgItem(kPictureAnchor).GetDC();
  if (!picture_.IsNull()) picture_.Draw(*dc, 0, 0);
  if (!update_picture_.IsNull()) update_picture_.Draw(*dc, 700, 2);
  if (picture_.IsNull()) DrawStandInAreas(*dc);
  pictures_drawn_ = true;
}

void CDBctlDialogRd::DrawStandInAreas(gfx::Canvas& dc) {
  // Without the installation's picture each area that acts gets a labelled place, so that the
  // commands can be found; the update area keeps its own picture where there is one.
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  for (const ClickArea& a : kDatabaseControlAreas) {
    // Where the edition has no private searches, the four private and all-set areas fail their
    // guard and get no place.
    if (a.guard && !a.guard()) continue;
    if (a.action == dbrd::kUpdate && !update_picture_.IsNull()) continue;
    // An area's right and bottom pixels belong to it, while a Rect ends before its own, hence the
    // added one: 820 to 923 becomes 820 to 924, which is 104 pixels wide.
    const gfx::Rect r{a.rect.left, a.rect.top, a.rect.right + 1, a.rect.bottom + 1};
    dc.FillSolidRect(r, gfx::RGB(70, 110, 150));
    dc.Draw3dRect(r, gfx::RGB(200, 200, 210), gfx::RGB(20, 20, 24));
    // The dialog's own font is too wide for these places: a label is set smaller until it fits.
    gfx::Font font;
    font.face = "Arial";
    // Heights 15 down to 10 are tried until the caption fits with 6 pixels to spare. If none fits,
    // the font of height 10 is still selected and the label is drawn with it.
    for (font.height = 15; font.height > 9; --font.height) {
      dc.SelectFont(font);
      if (dc.GetTextExtent(a.caption).cx <= r.Width() - 6) break;
    }
    gfx::Rect text = r;
    dc.DrawText(a.caption, text, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  }
}

// Without a shown step the trial is the target itself, so both curves coincide. The style depends
// on DbBusyState, which is why the commands call this right after changing the state: the graph
// shows 1 while registering, 2 while searching and 0 at rest without waiting for a paint message.
void CDBctlDialogRd::DrawSpectralGraph() {
  const core::AngleSpectra& target = core::WorkTable[Work()].TargetSpectra;
  const core::AngleSpectra& trial = ShowsStep() ? core::HistoryTable[core::CurrentHistoryStep].TrialSpectra : target;
  dbpaint::DrawEditionGraph(GetDlgItem(kGraph), target, trial,
                            dbpaint::EightLanguageGraphStyle(::database::DbBusyState));
}

void CDBctlDialogRd::OnPaint() {
  DrawBackgroundPicture();
  DrawSpectralGraph();
  DrawBackgroundPicture();
  pictures_drawn_ = false;
}

// Edits get white text on the same dark colour as the dialog. Statics only have their text
// background made transparent and then take the brush of the base class.
gfx::Brush CDBctlDialogRd::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  if (ctl_color == ui::CTLCOLOR_DLG) return gfx::Brush::Solid(kBackground);
  if (ctl_color == ui::CTLCOLOR_EDIT || ctl_color == ui::CTLCOLOR_LISTBOX || ctl_color == ui::CTLCOLOR_SCROLLBAR) {
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SetTextColor(gfx::RGB(255, 255, 255));
    return gfx::Brush::Solid(kBackground);
  }
  if (ctl_color == ui::CTLCOLOR_STATIC) dc.SetBkMode(gfx::TRANSPARENT);
  return Dialog::OnCtlColor(dc, wnd, ctl_color);
}

void CDBctlDialogRd::OnLButtonUp(unsigned, ui::Point pt) {
  // A click on the picture moves no focus, so the text being typed would not reach its pattern
  // before the command reads it.
  if (HitArea(kDatabaseControlAreas, pt) != 0) CommitFocusedEdit();
  PressArea(*this, kDatabaseControlAreas, pt);
}

// --- commands

void CDBctlDialogRd::OnRegister() {
  // The key is read from the pattern, which OnLButtonUp has brought up to date. A leading space
  // counts as no key: " A12" is refused and "A12" is accepted.
  const std::string key = Pattern(3);
  if (key.empty() || key[0] == ' ') {
    MessageBox("Not Input Header Data.");
    return;
  }
  // The comment as typed, up to a step comment's 127 characters, not the search pattern's 31.
  const std::string comment = Cut(GetDlgItemText(kComment), 127);
  // The comment is put into the shown step or the current output before the entry is registered,
  // because the registration call is given only an operation and the index of the work, not the
  // text.
  comment_ = comment;
  if (ShowsStep())
    platform::text::CopyToField(comment, core::HistoryTable[core::CurrentHistoryStep].Comment);
  else if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount)
    platform::text::CopyToField(comment, core::OutputTable[core::CurrentOutput].Comment);
  platform::text::CopyToField(comment, DBSearchCriteria.comment_pattern);
  ::database::SelectDatabaseSet(1);
  ::database::DbBusyState = 1;
  DrawSpectralGraph();
  // The operation depends on how the window was opened: 6 from a measurement, 1 otherwise.
  const int op = ::database::DbOpenedFromMeasurement == 1 ? 6 : 1;
  // On failure the graph goes back to its idle style and the window stays open with its texts, so
  // the user can try again.
  if (::database::ManageDatabaseEntry(op, 0, Work()) == -1) {
    ::database::DbBusyState = 0;
    DrawSpectralGraph();
    return;
  }
  ::database::DbBusyState = 0;
  DrawSpectralGraph();
  MessageBox("Data Base Registrate Completed.");
  // Set 1 and the patterns are still in force, so this text search runs over the set just written
  // to, and its hits are tagged 1 to match.
  const int found = ::database::SearchDatabase(0, 0, ::database::DBCoatTypeFilter{}, 0);
  MarkHits(found, 1);
  RunResultListLite();
  EndDialog(ui::IDOK);
}

// Type 0 searches by the texts and type 1 by colour; set 0 is the general set and set 1 the
// private one. Only type 1 has a precondition, a measured target. The window closes whatever the
// result list answers, unlike in SearchJoined.
void CDBctlDialogRd::SearchOne(int type, int set) {
  if (type == 1 && !TargetMeasured()) {
    MessageBox("Target Color Information not Input.");
    return;
  }
  ::database::DbBusyState = 2;
  DrawSpectralGraph();
  dbpaint::RunBusyAnimation(GetDlgItem(kGraph));
  ::database::SelectDatabaseSet(set);
  const int found = ::database::SearchDatabase(type, 0, ::database::DBCoatTypeFilter{}, 0);
  MarkHits(found, set);
  RunResultListLite();
  EndDialog(ui::IDOK);
}

// Searches the private set first, puts those hits aside, searches the general set into the same
// table and appends the private hits. With 30 general and 12 private hits, slots 0 to 29 hold the
// general ones, 30 to 41 the private ones, and the count is 42.
void CDBctlDialogRd::SearchJoined(int type) {
  using ::database::DBHitTable;
  if (type == 0) {
    bool any = false;
    // One header pattern is enough for a text search; a comment alone is not.
    for (int k = 1; k <= 5; ++k) any = any || !Pattern(k).empty();
    if (!any) {
      MessageBox("Code Information not Input.");
      return;
    }
  } else if (!TargetMeasured()) {
    MessageBox("Target Color Information not Input.");
    return;
  }
  ::database::DbBusyState = 2;
  DrawSpectralGraph();
  dbpaint::RunBusyAnimation(GetDlgItem(kGraph));
  ::database::SelectDatabaseSet(1);
  ::database::DBSearchScope = 2;
  // Clamping makes a negative result count as no hits and keeps the number within the table.
  const int p =
      std::clamp(::database::SearchDatabase(type, 0, ::database::DBCoatTypeFilter{}, 0), 0, ::database::kHitCapacity);
  std::vector<::database::KeptHit> kept = ::database::KeepHits(0, p);
  ::database::MakeSearchIndexCurrent(0);
  // The index has just been made current for set 0, so the same criteria now run against the
  // general set. This search fills the table anew, which is why the private hits had to be kept
  // first.
  const int g =
      std::clamp(::database::SearchDatabase(type, 0, ::database::DBCoatTypeFilter{}, 0), 0, ::database::kHitCapacity);
  for (int i = 0; i < g; ++i) DBHitTable.set_code[i] = 0;
  // The private hits follow the general ones with set code 1 and no score; those that do
  // not fit the table are left out.
  for (::database::KeptHit& r : kept) r.set_code = 1, r.score = r.texture_distance = r.metamerism = 0;
  const int taken = ::database::PutHits(kept, g);
  DBHitTable.count = g + taken;
  // The window closes only when the list was left with IDOK; after any other answer it stays open
  // for another search.
  if (RunResultListLite() == ui::IDOK) EndDialog(ui::IDOK);
}

void CDBctlDialogRd::OnUpdate() { StartEditionUpdate(core::DataFolder, ui::AppName()); }

const ui::MessageMap* CDBctlDialogRd::GetMessageMap() const {
  using M = ui::MessageMapOf<CDBctlDialogRd>;
  // The map is built at the first call and shared by all instances, since it holds only member
  // pointers. kRegisterArea has no control in the template, so its command comes from the picture;
  // the hidden kRegistration button leads to an empty handler.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CDBctlDialogRd::OnPaint),
                                      M::CtlColor(&CDBctlDialogRd::OnCtlColor),
                                      M::Mouse(ui::WM_LBUTTONUP, &CDBctlDialogRd::OnLButtonUp),
                                      M::KillFocus(kEditText3, &CDBctlDialogRd::OnKillFocusHeaderText3),
                                      M::KillFocus(kEditText1, &CDBctlDialogRd::OnKillFocusHeaderText1),
                                      M::KillFocus(kEditText2, &CDBctlDialogRd::OnKillFocusHeaderText2),
                                      M::KillFocus(kEditText4, &CDBctlDialogRd::OnKillFocusHeaderText4),
                                      M::KillFocus(kEditText5, &CDBctlDialogRd::OnKillFocusHeaderText5),
                                      M::KillFocus(kComment, &CDBctlDialogRd::OnKillFocusComment),
                                      M::Clicked(kRegistration, &CDBctlDialogRd::OnButtonRegistration),
                                      M::Clicked(kReturn, &CDBctlDialogRd::OnReturn),
                                      M::Clicked(kRdmByCode, &CDBctlDialogRd::OnRdmDbSearchByCode),
                                      M::Clicked(kRdmByColor, &CDBctlDialogRd::OnRdmDbSearchByColor),
                                      M::Clicked(kPrivateByCode, &CDBctlDialogRd::OnPrivateDbSearchByCode),
                                      M::Clicked(kPrivateByColor, &CDBctlDialogRd::OnPrivateDbSearchByColor),
                                      M::Clicked(kAllByCode, &CDBctlDialogRd::OnAllSearchByCode),
                                      M::Clicked(kAllByColor, &CDBctlDialogRd::OnAllSearchByColor),
                                      M::Clicked(kUpdate, &CDBctlDialogRd::OnUpdate),
                                      M::Clicked(kRegisterArea, &CDBctlDialogRd::OnRegister),
                                  });
  return &map;
}

int RunDatabaseControlEightLanguage(platform::ui::Window parent) {
  CDBctlDialogRd dialog(parent);
  return dialog.DoModal();
}

}  // namespace gui::database
