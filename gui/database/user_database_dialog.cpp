/*
 * Runs the modal user database window: it edits the header texts and comment of the current work,
 * registers them in a database set, and searches the sets by terms or by colour. Text travels from
 * the edits through ReadEdits into texts_ and comment_, and from there into the global
 * DBSearchCriteria, which serves both searching and registration and so must be filled afresh
 * before either. A search leaves its hits in the global DBHitTable; they are loaded as candidates
 * and shown in a candidate list. UserDbEditMode, switched on by the joined colour search, makes a
 * later save rewrite an existing entry instead of adding one.
 */
#include "gui/database/user_database_dialog.h"

#include <algorithm>
#include <cstring>

#include "calc/database_search_threads.h"
#include "core/data/records/history_files.h"
#include "core/data/records/master_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/state/database_set.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/database_control.h"
#include "database/hit_ranking.h"
#include "database/search/database_search.h"
#include "database/store/control_state.h"
#include "database/store/entry_registration.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "database/user_db_convert.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/open.h"
#include "gui/common/edition_colours.h"
#include "gui/common/owner_drawn_button.h"
#include "gui/database/database_painters.h"
#include "gui/database/dialog_helpers.h"
#include "gui/database/hit_candidates.h"
#include "gui/database/open.h"
#include "gui/simulation/open.h"
#include "platform/fs/fs.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace userdb;
using ::database::DBSearchCriteria;
using ::database::kMakerListKeys;
using ::database::MakerListIndex;
using ::database::MakerListKeys;
using ::database::MakerListSelection;
using ::database::WorkMakerSelection;

using dbdialog::Candidate;
using dbdialog::Cut;
using dbdialog::SetPattern;
using dbdialog::ShownSpectra;
using dbdialog::ShowsStep;
using dbdialog::TargetMeasured;
using dbdialog::Work;

namespace {

constexpr std::uint32_t kEditStyle = ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
constexpr ControlKind kOwner = ControlKind::kOwnerDrawButton;

// The edits for header texts 1, 4 and 5 are hidden but still in use: ReadEdits reads all five, so
// a text set only in texts_ and not in its edit is lost at the next read.
constexpr ui::ControlTemplate kControls[] = {
    {kSaveInUserDb, kOwner, "Save in User DB", 7, 4, 149, 14, ui::WS_TABSTOP},
    {kLabels[0], ControlKind::kStatic, "Car Maker", 7, 27, 48, 10},
    {kCarMaker, ControlKind::kComboBox, "", 59, 27, 97, 56,
     ui::CBS_DROPDOWN | ui::CBS_SORT | ui::WS_VSCROLL | ui::WS_TABSTOP},
    {kLabels[1], ControlKind::kStatic, "Color Code", 7, 48, 48, 10},
    {kColorCode, ControlKind::kEdit, "", 59, 48, 97, 12, kEditStyle},
    {kLabels[2], ControlKind::kStatic, "ID Number", 7, 68, 48, 10},
    {kIdNumber, ControlKind::kEdit, "", 59, 68, 97, 12, kEditStyle},
    {kLabels[3], ControlKind::kStatic, "Comment", 7, 89, 48, 10},
    {kComment, ControlKind::kEdit, "", 59, 89, 97, 36,
     ui::ES_MULTILINE | ui::ES_AUTOVSCROLL | ui::WS_BORDER | ui::WS_TABSTOP},
    {kSaveInDb, ControlKind::kButton, "Save in DB", 7, 129, 149, 14, ui::WS_TABSTOP},
    {kText4, ControlKind::kEdit, "", 171, 12, 97, 12, kEditStyle, 0, ui::kHidden},
    {kText5, ControlKind::kEdit, "", 170, 27, 21, 12, kEditStyle, 0, ui::kHidden},
    {kText1, ControlKind::kEdit, "", 193, 27, 21, 12, kEditStyle, 0, ui::kHidden},
    {kFormulaPanel, ControlKind::kFrame, "", 165, 4, 154, 142},
    {kGraph, ControlKind::kFrame, "", 6, 149, 115, 69},
    {kPictureAnchor, ControlKind::kFrame, "", 0, 0, 3, 3},
    {kUserDbSearchByColor, kOwner, "User DB Search (by Color)", 125, 149, 93, 14, ui::WS_TABSTOP},
    {kDbSearchByColor, kOwner, "DB Search (by Color)", 125, 166, 93, 14, ui::WS_TABSTOP},
    {kAllSearchByColor, kOwner, "All Search (by Color)", 125, 183, 93, 14, ui::WS_TABSTOP},
    {kUserDbSearchByTerms, kOwner, "User DB Search (by Terms)", 226, 149, 93, 14, ui::WS_TABSTOP},
    {kDbSearchByTerms, kOwner, "DB Search (by Terms)", 226, 166, 93, 14, ui::WS_TABSTOP},
    {kAllSearchByTerms, kOwner, "All Search (by Terms)", 226, 183, 93, 14, ui::WS_TABSTOP},
    {kDataEdit, kOwner, "Data Edit", 125, 203, 44, 15, ui::WS_TABSTOP},
    {kConvert, kOwner, "Convert", 174, 203, 44, 15, ui::WS_TABSTOP},
    {kCancel, kOwner, "Cancel", 275, 203, 44, 15, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kUserDatabaseDialogId,
                                       "User DB",
                                       324,
                                       222,
                                       "Arial Unicode MS",
                                       14,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// Header text k: its edit, pattern width and longest text at registration.
constexpr int kTextEdit[5] = {kText1, kIdNumber, kColorCode, kText4, kText5};
// Indexed by k - 1, like kTextEdit. For example the ID number is header text 2, so it is cut to 31
// characters, and the color code is header text 3, cut to 63.
constexpr std::size_t kTextLongest[5] = {63, 31, 63, 31, 29};
constexpr std::size_t kCommentLongest = 127;  // a step comment
// Shorter than the registered comment: a comment of 80 characters is stored whole but searched by
// its first 31.
constexpr std::size_t kCommentSearch = 31;    // the comment as a search pattern
// The single-set searches cut their hits to this number and go on; the joined searches stop when
// the sum of both sets exceeds it.
constexpr int kMaxCandidates = 100;
// The joined colour search's private hits: their entry's own target, header text 3 whole.
constexpr CandidateLoad kPrivateOwnTarget{.private_against_own_target = true, .private_whole_text3 = true};

// The window's messages are in English, Japanese and Chinese; under another language it says nothing.
constexpr core::LocalText kFacePicture{"C:\\Corvane\\TL_WPX\\WPX_DATABASE_ENG.BMP",
                                       "C:\\Corvane\\TL_WPX\\WPX_DATABASE.BMP"};

constexpr core::LocalText kNoHeaderData{
    .english = "Not Input Header Data.", .japanese = "項目データが入力されていません.", .chinese = "未輸入字段数据"};
constexpr core::LocalText kNoActualData{
    .english = "Actual data is nothing.", .japanese = "実績データがありません.", .chinese = "没有実績数据"};
constexpr core::LocalText kRegistered{
    .english = "Data Base Registrate Completed.", .japanese = "登録を完了しました.", .chinese = "注冊已完成"};
constexpr core::LocalText kNoTarget{.english = "Target Color Information not Input.",
                                    .japanese = "目標色が計測されていません.",
                                    .chinese = "未測量目標顔色"};
// The user database's own searches end the Chinese text with a stop.
constexpr core::LocalText kNoTargetForUserDb{
    .english = kNoTarget.english, .japanese = kNoTarget.japanese, .chinese = "未測量目標顔色."};
constexpr core::LocalText kNoCodes{.english = "Code Information not Input.",
                                   .japanese = "コード情報が入力されていません。",
                                   .chinese = "未輸入代符信息"};
// Used by the single-set search; it differs from kNoCodes only in the Chinese full stop.
constexpr core::LocalText kNoCodesForOneSet{
    .english = kNoCodes.english, .japanese = kNoCodes.japanese, .chinese = "未輸入代符信息。"};
constexpr core::LocalText kWorkAreaHasData{.english = "Work Area has Data. Please operate again after data clear.",
                                           .japanese = "データが存在します。データクリアの後、再度実行して下さい。",
                                           .chinese = "数据存在。擦除数据，然后重試。"};
constexpr core::LocalText kOverHundred{.english = "Search Result more than 100.",
                                       .japanese = "検索結果が100件を超えています.",
                                       .chinese = "超寸 100 件捜索結果"};
constexpr core::LocalText kOverHundredNarrow{
    .english = "Search Result is more than 100. Please Modefy Search Condition.",
    .japanese = "検索結果が100件を超えています。検索条件を変更して下さい。",
    .chinese = "超寸 100 件捜索結果。更改捜索条件。"};
constexpr core::LocalText kEditModeStarts{.english = "Start User Data Base Edit Mode.",
                                          .japanese = "ユーザーデータベース編集モードに入ります。",
                                          .chinese = "更改数据編集模式。"};
constexpr core::LocalText kNothingFound{.english = "There is nothing Search Result.",
                                        .japanese = "検索の結果、該当は有りません。",
                                        .chinese = "捜索結果不。"};

// Both signs must agree: no history record holds a first spectrum value, and no step is current. A
// leftover spectrum alone is enough to count as data.
bool WorkAreaEmpty() {
  for (const core::HistoryRecord& h : core::HistoryTable)
    if (h.TrialSpectra[0][0] != 0) return false;
  return core::CurrentHistoryStep == -1;
}

}  // namespace

CDBctlDialogByk::CDBctlDialogByk(ui::Window parent) : Dialog(kTemplate, parent) {}

bool CDBctlDialogByk::Say(const core::LocalText& text) { return dbdialog::Say(*this, text); }

// Takes over the texts before anything is shown, then adapts captions and visible controls to the
// edition. The order matters: the patterns and the edits are both filled from texts_ and comment_.
bool CDBctlDialogByk::OnInitDialog() {
  Dialog::OnInitDialog();
  // Nothing below runs in this case, so the patterns, texts and maker list are left untouched.
  if (dbdialog::EndWhileCalculating(*this)) return true;
  dbdialog::ClearSearchPatterns();
  const core::WorkRecord& w = core::WorkTable[Work()];
  // In edit mode the texts come from the shown candidate, since a save will rewrite the entry it
  // was loaded from; otherwise they come from the work.
  if (::database::UserDbEditMode == 1) {
    const core::OutputRecord& o = core::OutputTable[Candidate()];
    texts_[0] = platform::text::FromField(o.HeaderText1);
    texts_[1] = platform::text::FromField(o.HeaderText2);
    texts_[2] = platform::text::FromField(o.HeaderText3);
    texts_[3] = platform::text::FromField(o.HeaderText4);
    texts_[4] = platform::text::FromField(o.HeaderText5);
  } else {
    texts_[0] = platform::text::FromField(w.HeaderText1);
    texts_[1] = platform::text::FromField(w.HeaderText2);
    texts_[2] = platform::text::FromField(w.HeaderText3);
    texts_[3] = platform::text::FromField(w.HeaderText4);
    texts_[4] = platform::text::FromField(w.HeaderText5);
  }
  // The comment follows what is shown, a history step or a candidate, and not the edit mode that
  // chose the header texts.
  comment_ = ShowsStep() ? platform::text::FromField(core::HistoryTable[core::CurrentHistoryStep].Comment)
                         : platform::text::FromField(core::OutputTable[Candidate()].Comment);
  SetSearchPatterns(false);
  // The colour searches and the conversion read the tolerance from the criteria, so it is packed
  // here once for the life of the window.
  core::PackTolerance(w.Tolerance, DBSearchCriteria.tolerance);
  ShowStrings();
  FillMakerList();

  const core::EditionProfile& edition = core::CurrentEdition();
  // Only the first matching branch runs, so an edition with its own captions skips the Convert
  // switch and the picture layout even if those flags are set too.
  if (edition.user_database_captions) {
    // Japanese and Chinese captions; under another language the template's English ones stand.
    struct Caption {
      int id;
      core::LocalText text;
    };
    static constexpr Caption kCaptions[] = {
        {kSaveInUserDb, {.english = {}, .japanese = "ユーザーＤＢ登録", .chinese = "个人数据注冊"}},
        {kUserDbSearchByColor,
         {.english = {}, .japanese = "ユーザーＤＢ検索 (カラー)", .chinese = "个人数据捜索 (顔色)"}},
        {kUserDbSearchByTerms,
         {.english = {}, .japanese = "ユーザーＤＢ検索 (項目)", .chinese = "个人数据捜索 (項目)"}},
        {kDbSearchByColor, {.english = {}, .japanese = "ＤＢ検索 (カラー)", .chinese = "数据捜索 (顔色)"}},
        {kDbSearchByTerms, {.english = {}, .japanese = "ＤＢ検索 (項目)", .chinese = "数据捜索 (項目)"}},
        {kAllSearchByColor, {.english = {}, .japanese = "全ＤＢ検索 (カラー)", .chinese = "全部数据捜索 (顔色)"}},
        {kAllSearchByTerms, {.english = {}, .japanese = "全ＤＢ検索 (項目)", .chinese = "全部数据捜索 (項目)"}},
        {kDataEdit, {.english = {}, .japanese = "データ編集", .chinese = "数据編集"}},
        {kConvert, {.english = {}, .japanese = "コンバート", .chinese = "変換"}},
        {kCancel, {.english = {}, .japanese = "戻る", .chinese = "返回"}},
        {kLabels[0], {.english = {}, .japanese = "カーメーカー", .chinese = "汽車制造商"}},
        {kLabels[1], {.english = {}, .japanese = "カラーコード", .chinese = "顔色代符"}},
        {kLabels[2], {.english = {}, .japanese = "ＩＤナンバー", .chinese = "ＩＤ代符"}},
        {kLabels[3], {.english = {}, .japanese = "コメント", .chinese = "注釈"}},
    };
    // A language without a caption yields a view with a null data pointer, and the template text
    // then stays in place.
    for (const Caption& c : kCaptions)
      if (const std::string_view text = c.text.Spoken(); text.data() != nullptr) SetDlgItemText(c.id, text);
  } else if (edition.user_database_convert) {
    GetDlgItem(kConvert).ShowWindow(core::EditionVariant == 1 ? ui::SW_SHOW : ui::SW_HIDE);
  } else if (edition.database_picture_face) {
    // The picture takes the place of these controls; OnLButtonUp turns clicks on its areas into
    // commands. The graph and formula panel stay visible because they are drawn over it.
    for (int id :
         {kSaveInUserDb, kUserDbSearchByColor, kUserDbSearchByTerms, kDbSearchByColor, kDbSearchByTerms,
          kAllSearchByTerms, kAllSearchByColor, kConvert, kCancel, kLabels[0], kLabels[1], kLabels[2], kLabels[3]})
      GetDlgItem(id).ShowWindow(ui::SW_HIDE);
  }
  // Any earlier picture is released first, so an edition without a picture face ends up with none
  // and OnPaint skips it.
  picture_.Destroy();
  if (edition.database_picture_face) picture_.Load(platform::fs::HostPath(kFacePicture.Current()));
  // Set for every edition after the branches above, because the template creates this button
  // visible.
  GetDlgItem(kSaveInDb).ShowWindow(edition.user_database_convert && core::EditionVariant == 1 ? ui::SW_SHOW
                                                                                              : ui::SW_HIDE);
  return true;
}

// Refreshes the members from the window. Handlers that check or use texts_ call this first,
// because text typed since the last focus change is otherwise missed. Only the comment is cut
// here; the header texts are cut where they are used.
void CDBctlDialogByk::ReadEdits() {
  for (int k = 1; k <= 5; ++k) texts_[k - 1] = GetDlgItemText(kTextEdit[k - 1]);
  comment_ = Cut(GetDlgItemText(kComment), kCommentLongest);
}

void CDBctlDialogByk::ShowStrings() {
  for (int k = 1; k <= 5; ++k) SetDlgItemText(kTextEdit[k - 1], texts_[k - 1]);
  SetDlgItemText(kComment, comment_);
}

// Fills the criteria for a search from texts_ and comment_ without changing them. With prefix set,
// each text that is not empty gets a trailing '*' and so matches longer entries as well; an empty
// text stays empty.
void CDBctlDialogByk::SetSearchPatterns(bool prefix) {
  for (int k = 1; k <= 5; ++k) {
    std::string p = texts_[k - 1];
    // The test below keeps one position free after the '*'. With a width of 32, a text of 30
    // characters gets its '*' since 31 is less than 32, while one of 31 characters is searched as
    // it stands.
    const auto width = static_cast<std::size_t>(::database::HeaderPatternLength(k));
    // A '*' that does not fit its field is dropped.
    if (prefix && !p.empty() && p.size() + 1 < width) p += '*';
    SetPattern(k, p);
  }
  platform::text::CopyToField(Cut(comment_, kCommentSearch), DBSearchCriteria.comment_pattern);
}

// Fills the same criteria fields as SetSearchPatterns, but with registration lengths, the whole
// comment and no '*'. It has to run after any search pattern was set and before
// ManageDatabaseEntry, or the entry would be stored with search text.
void CDBctlDialogByk::SetRegistrationFields() {
  for (int k = 1; k <= 5; ++k) SetPattern(k, Cut(texts_[k - 1], kTextLongest[k - 1]));
  platform::text::CopyToField(comment_, DBSearchCriteria.comment_pattern);
}

// k is the header text number from 1 to 5, not the array index. The text is cut to one less than
// its pattern width and written back, so the user sees at once what is kept.
void CDBctlDialogByk::OnKillFocusText(int k) {
  ReadEdits();
  texts_[k - 1] = Cut(texts_[k - 1], static_cast<std::size_t>(::database::HeaderPatternLength(k) - 1));
  SetPattern(k, texts_[k - 1]);
  ShowStrings();
}

void CDBctlDialogByk::OnKillFocusComment() {
  ReadEdits();
  // The search pattern holds 31 characters; the string keeps the comment as registered.
  platform::text::CopyToField(Cut(comment_, kCommentSearch), DBSearchCriteria.comment_pattern);
  ShowStrings();
}

// Fills the maker box and the tables that lead from a list position back to a row of the master
// table. Position n in the list, in MakerListIndex and in MakerListKeys must mean the same maker,
// which is why each line is inserted at an explicit position.
void FillCarMakerList(ui::ComboBox list) {
  MakerListSelection = WorkMakerSelection[Work()];
  // -1 marks a position without a maker; CarMakerText turns it into an empty text.
  std::fill(std::begin(MakerListIndex), std::end(MakerListIndex), -1);
  std::memset(MakerListKeys, 0, sizeof MakerListKeys);
  list.ResetContent();
  // Position 0 is a blank line for no maker, so the makers start at position 1.
  list.InsertString(0, "");
  int n = 1;
  int r = 0;
  const char* previous = nullptr;
  for (; r < core::kDbMasterEntries && core::DbMasterTable[r][0] != 0; ++r) {
    const char* key = reinterpret_cast<const char*>(core::DbMasterTable[r]);
    // Rows are compared only with the last maker taken, so repeats are dropped when they stand
    // next to each other. For rows with keys A, A, B the list gets A at position 1 with row 0, and
    // B at position 2 with row 2.
    if (previous != nullptr && std::memcmp(previous, key, 12) == 0) continue;
    if (n >= kMakerListKeys) break;  // room for 299 makers
    // The shown line starts at byte 65 of the row and is read for at most 60 bytes, so it need not
    // end in a zero.
    const char* line = key + 65;
    list.InsertString(n, std::string(line, ::strnlen(line, 60)));
    MakerListIndex[n] = r;
    std::memcpy(MakerListKeys[n], key, 13);
    previous = key;
    ++n;
  }
  // The position after the last maker holds the row at which the scan stopped. For a full table
  // that is kDbMasterEntries, which CarMakerText refuses as a row number.
  MakerListIndex[n] = r;
  list.SetCurSel(MakerListSelection);
}

// The blank line, a position out of range and a position without a valid row all give an empty
// text, so choosing the blank line clears the maker.
std::string CarMakerText(int i) {
  if (i <= 0 || i >= 1000 || MakerListIndex[i] < 0 || MakerListIndex[i] >= core::kDbMasterEntries) return {};
  const char* line = reinterpret_cast<const char*>(core::DbMasterTable[MakerListIndex[i]]) + 65;
  // 31 characters is also the length to which header text 4 is cut at registration.
  return Cut(std::string(line, ::strnlen(line, 60)), 31);
}

void CDBctlDialogByk::FillMakerList() { FillCarMakerList(GetDlgItem<ui::ComboBox>(kCarMaker)); }

// Takes effect at once: the work record and its remembered selection change without a save.
// FillCarMakerList restores that selection when the window opens again.
void CDBctlDialogByk::OnSelChangeCarMaker() {
  const int i = GetDlgItem<ui::ComboBox>(kCarMaker).GetCurSel();
  // A negative index means that no list line is selected, as when the user typed into the box; the
  // previous maker then stays.
  if (i < 0) return;
  MakerListSelection = i;
  core::WorkRecord& w = core::WorkTable[Work()];
  const std::string text = CarMakerText(i);
  platform::text::CopyToField(text, w.HeaderText4);
  texts_[3] = text;
  SetPattern(4, text);
  // The hidden edit has to follow, because the next ReadEdits takes texts_[3] from it and would
  // bring back the old maker.
  SetDlgItemText(kText4, text);
  WorkMakerSelection[Work()] = static_cast<std::int16_t>(i);
}

// --- drawing

void CDBctlDialogByk::DrawSpectralGraph() {
  dbpaint::DrawEditionGraph(GetDlgItem(kGraph), core::WorkTable[Work()].TargetSpectra, ShownSpectra(),
                            dbpaint::TabletGraphStyle());
}

void CDBctlDialogByk::DrawFormulaPanel() { dbpaint::DrawFormulaPanel(GetDlgItem(kFormulaPanel)); }

// Draws only for tablet and picture editions. The picture goes first, since the graph and the
// formula panel lie on top of it.
void CDBctlDialogByk::OnPaint() {
  const core::EditionProfile& edition = core::CurrentEdition();
  if (edition.tablet_dialogs) {
    DrawSpectralGraph();
    DrawFormulaPanel();
  } else if (edition.database_picture_face) {
    if (!picture_drawn_ && !picture_.IsNull()) {
      auto dc = GetDlgItem(kPictureAnchor).GetDC();
      picture_.Draw(*dc, 0, 0);
      picture_drawn_ = true;
    }
    DrawSpectralGraph();
    DrawFormulaPanel();
  }
  // Cleared after each paint, so the next one draws the picture again.
  picture_drawn_ = false;
}

// The base class is asked first so that its own settings on the canvas are made; only the brush
// for the dialog's background is replaced.
gfx::Brush CDBctlDialogByk::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  const gfx::Brush standard = Dialog::OnCtlColor(dc, wnd, ctl_color);
  if (ctl_color != ui::CTLCOLOR_DLG) return standard;
  const core::EditionProfile& edition = core::CurrentEdition();
  return edition.tablet_dialogs ? gfx::Brush::Solid(ToColour(edition.dialog_colours.background)) : standard;
}

void CDBctlDialogByk::OnDrawItem(int id, ui::DrawItemStruct& item) {
  const core::EditionProfile& edition = core::CurrentEdition();
  const core::OwnerDrawColours& colours = edition.dialog_colours;
  // Without a canvas, or outside the tablet editions, the base class draws the button.
  if (item.hDC == nullptr || !edition.tablet_dialogs) {
    Dialog::OnDrawItem(id, item);
    return;
  }
  gfx::Canvas& dc = *item.hDC;
  dc.FillSolidRect(item.rcItem, ToColour(colours.button_face));
  dc.SetTextColor(ToColour(colours.button_text));
  DrawButtonTextAndEdges(dc, item, GetDlgItemText(id));
}

// In the picture editions the buttons are hidden and these four areas stand in for them. Area 3
// saves to the private set, as its argument 1 shows.
void CDBctlDialogByk::OnLButtonUp(unsigned, ui::Point pt) {
  if (!core::CurrentEdition().database_picture_face) return;
  switch (dbdialog::PictureCommandArea(pt)) {
    case 1:
      OpenFormulaEdit();
      break;
    case 2:
      OnAllSearchByColor();
      break;
    case 3:
      SaveWorkToDatabase(1);
      break;
    case 4:
      OnCancelButton();
      break;
    default:
      break;
  }
}

// Fires once: it redraws both panels and then stops the timer whose number is held in
// SharedTimerWord.
void CDBctlDialogByk::OnTimer(std::uintptr_t) {
  DrawSpectralGraph();
  DrawFormulaPanel();
  KillTimer(static_cast<std::uintptr_t>(core::SharedTimerWord));
}

void CDBctlDialogByk::OpenFormulaEdit() {
  // The edition-12 picture's formula edit only shows the edited formula; Data Edit stores it.
  core::SimulationEditMode = 1;
  simulation::RunCompactFormulaEdit();
  DrawSpectralGraph();
  DrawFormulaPanel();
}

// Lets the user edit the formula and stores it on OK. What is stored depends on what the window
// shows: all candidates of the work, or the current history step.
void CDBctlDialogByk::OnDataEdit() {
  core::SimulationEditMode = 1;  // FORMULA EDIT
  if (simulation::RunCompactFormulaEdit() == ui::IDOK) {
    if (!ShowsStep()) {
      // The edited candidates are stored without their image files.
      const std::int32_t measure_type = core::MeasureConditions.MeasureType;
      // The measure type is changed only for the length of this write and put back right after,
      // because it is a global setting that other code reads.
      core::MeasureConditions.MeasureType = 1;
      core::AccessOutputData(Work(), core::kOutputWriteAll, 0);
      core::MeasureConditions.MeasureType = measure_type;
    } else {
      // The work takes the edited trial's batch total.
      engine::BatchSize(core::WorkTable[Work()]) =
          ::database::TrialBatchTotal(core::HistoryTable[core::CurrentHistoryStep]);
      core::AccessHistoryData(Work(), core::CurrentHistoryStep, core::kHistoryWrite);
      core::AccessTargetData(Work(), core::kTargetWrite);
    }
  }
  // Done after a cancel as well, since the edit window covered the graph and panel.
  Invalidate();
}

void CDBctlDialogByk::OnConvert() {
  // Into the set last selected, after its existing entries.
  const int set = core::DBSetSelector >= 0 && core::DBSetSelector <= 2 ? core::DBSetSelector : 0;
  ::database::ConvertUserDatabaseText(set, DBSearchCriteria.tolerance);
}

// --- saving

bool CDBctlDialogByk::SaveWorkToDatabase(int set) {
  // The checks below work on what is in the edits now. They all come before the first change to
  // the work record, so a refused save leaves that record as it was.
  ReadEdits();
  // Header text 3, the color code, is the one required text. A leading blank counts as no input,
  // so " AB1" is refused just like an empty field.
  const std::string key = Cut(texts_[2], 63);
  if (key.empty() || key[0] == ' ') {
    Say(kNoHeaderData);
    return false;
  }
  const bool edit_mode = ::database::UserDbEditMode == 1;
  // In edit mode a save rewrites only the private-set entry that the shown candidate was
  // loaded from; any other candidate ends the edit mode instead of naming an unrelated entry.
  const core::OutputRecord& shown = core::OutputTable[Candidate()];
  // Three conditions must hold: edit mode, a candidate that came from a private entry, and the
  // private set as destination. Saving to set 0 in edit mode therefore never rewrites.
  const bool rewrite = edit_mode && dbdialog::IsPrivateEntryCandidate(shown) && set == ::database::kPrivateSet;
  if (edit_mode && !rewrite) {
    MessageBox("The shown candidate is not a User DB entry: it can not be rewritten.");
    ::database::UserDbEditMode = 0;
    return false;
  }
  // A new entry is made from a history step, so one must be shown. A rewrite has the candidate
  // instead and skips this check.
  if (!edit_mode && !ShowsStep()) {
    Say(kNoActualData);
    return false;
  }
  // The texts are cut to their registration lengths here and again in SetRegistrationFields, so
  // the work record and the database entry hold the same strings.
  core::WorkRecord& w = core::WorkTable[Work()];
  platform::text::CopyToField(Cut(texts_[0], 63), w.HeaderText1);
  platform::text::CopyToField(Cut(texts_[2], 63), w.HeaderText3);
  platform::text::CopyToField(Cut(texts_[1], 31), w.HeaderText2);
  platform::text::CopyToField(Cut(texts_[3], 31), w.HeaderText4);
  platform::text::CopyToField(Cut(texts_[4], 29), w.HeaderText5);
  // A new registration first writes the target and history to their files. A rewrite leaves both
  // alone and changes only the database entry.
  if (!rewrite) {
    core::AccessTargetData(Work(), core::kTargetWrite);
    if (ShowsStep()) {
      // The comment goes to every step up to the current one. With step 2 current, steps 0, 1 and
      // 2 all receive it.
      for (int s = 0; s <= core::CurrentHistoryStep; ++s)
        platform::text::CopyToField(comment_, core::HistoryTable[s].Comment);
      core::AccessHistoryData(Work(), core::CurrentHistoryStep, core::kHistoryWrite);
    }
  }
  ::database::DBSearchScope = static_cast<std::int16_t>(set);
  // OnConvert later converts into the set remembered here.
  core::DBSetSelector = static_cast<std::int16_t>(set);
  DrawSpectralGraph();
  SetRegistrationFields();
  // Command 2 rewrites the entry numbered in the candidate's OutputMark2; command 1 adds a new one
  // from the work.
  const int result = rewrite ? ::database::ManageDatabaseEntry(2, shown.OutputMark2, Work())
                             : ::database::ManageDatabaseEntry(1, 0, Work());
  // A result of -1 keeps the window open with the texts still in it, and no completion message is
  // shown.
  if (result == -1) return false;
  ::database::ManageDatabaseEntry(4, 0, 0);
  ::database::DBSearchScope = 0;
  DrawSpectralGraph();
  Say(kRegistered);
  EndDialog(ui::IDOK);
  return true;
}

// --- searches

void CDBctlDialogByk::SingleSetSearch(int set, int type, bool colour, bool needs_texts, bool lite_list) {
  // One path for the four single-set buttons. The input is checked in the order target, texts,
  // work area, and the first failure is reported alone; after the search the window closes
  // whatever the list answers.
  ReadEdits();
  if (colour && !TargetMeasured()) {
    Say(set == 1 ? kNoTargetForUserDb : kNoTarget);
    return;
  }
  // Only the user database search by terms asks for at least one text. The general one runs with
  // all texts empty.
  if (needs_texts &&
      std::all_of(std::begin(texts_), std::end(texts_), [](const std::string& t) { return t.empty(); })) {
    Say(kNoCodesForOneSet);
    return;
  }
  // The general search by terms is also the one that may run over existing work data, since
  // neither flag is set for it.
  if ((colour || needs_texts) && !WorkAreaEmpty()) {
    Say(kWorkAreaHasData);
    return;
  }
  DrawSpectralGraph();
  dbpaint::RunBusyAnimation(GetDlgItem(kGraph));
  // Set again here because registration and focus changes write to the same criteria fields.
  SetSearchPatterns(false);
  ::database::SelectDatabaseSet(set);
  int found = ::database::SearchDatabase(type, 0, ::database::DBCoatTypeFilter{}, 0);
  // The set is noted with each hit, before the count is cut, because a hit's entry number alone
  // does not tell which set it belongs to.
  for (int i = 0; i < found; ++i) ::database::DBHitTable.set_code[i] = static_cast<std::int16_t>(set);
  core::ColourTriple lab[10];
  CurrentTargetLab(lab);
  // The user is told and the first 100 hits are used: with 130 hits, the last 30 are not loaded.
  if (found > kMaxCandidates) {
    Say(kOverHundred);
    found = kMaxCandidates;
  }
  LoadHitsAsCandidates(found, lab);
  // The candidates are stored before the list opens, so a cancel has to clear the stored ones
  // again.
  core::AccessOutputData(Work(), core::kOutputWriteAll, 0);
  // The list adopts a candidate: left as the last opener set it, it could open as the
  // history list (the history tool's mode) over these hits.
  core::CandidateDialogMode = 0;
  const int answer = lite_list ? RunResultListLite() : candidates::RunCandidateTablet();
  if (answer == ui::IDCANCEL) ClearStoredCandidates();
  EndDialog(ui::IDOK);
}

// The arguments are set, search type, needs a measured colour, needs a text, and the short list.
// Set 0 is the general database and set 1 the user's; type 0 searches by terms and type 1 by
// colour.
void CDBctlDialogByk::OnDbSearchByTerms() { SingleSetSearch(0, 0, false, false, true); }
void CDBctlDialogByk::OnDbSearchByColor() { SingleSetSearch(0, 1, true, false, false); }
void CDBctlDialogByk::OnUserDbSearchByTerms() { SingleSetSearch(1, 0, false, true, false); }
void CDBctlDialogByk::OnUserDbSearchByColor() { SingleSetSearch(1, 1, true, false, false); }

// Searches the user's set and then the general one, and shows both in one list with the general
// hits first. Both searches fill the same DBHitTable, so the first result has to be copied out
// before the second starts.
void CDBctlDialogByk::OnAllSearchByTerms() {
  using ::database::DBHitTable;
  ReadEdits();
  DrawSpectralGraph();
  if (std::all_of(std::begin(texts_), std::end(texts_), [](const std::string& t) { return t.empty(); })) {
    Say(kNoCodes);
    return;
  }
  core::ColourTriple lab[10];
  CurrentTargetLab(lab);
  dbpaint::RunBusyAnimation(GetDlgItem(kGraph));
  SetSearchPatterns(false);
  ::database::SelectDatabaseSet(1);
  ::database::DBSearchScope = 2;
  // The count is held between 0 and the table's capacity, because it is used below as a loop bound
  // and as an offset into the table.
  const int n_user =
      std::clamp(::database::SearchDatabase(0, 0, ::database::DBCoatTypeFilter{}, 0), 0, ::database::kHitCapacity);
  // The copy outlives the next search, which overwrites the table.
  std::vector<::database::KeptHit> kept = ::database::KeepHits(0, n_user);
  ::database::MakeSearchIndexCurrent(0);
  ::database::DBSearchScope = 2;
  const int n_general =
      std::clamp(::database::SearchDatabase(0, 0, ::database::DBCoatTypeFilter{}, 0), 0, ::database::kHitCapacity);
  for (int i = 0; i < n_general; ++i) DBHitTable.set_code[i] = 0;
  const int total = n_general + n_user;
  // Unlike a single-set search this one loads nothing when there are too many: 60 user hits and 41
  // general ones make 101, and the window stays open for narrower terms.
  if (total > kMaxCandidates) {
    Say(kOverHundredNarrow);
    return;
  }
  // The user's hits go behind the general ones. With 30 general and 12 user hits they start at
  // position 30 and the count becomes 42.
  for (::database::KeptHit& r : kept) r.set_code = 1;
  ::database::PutHits(kept, n_general);
  // The count is set by hand, as the table still holds that of the general search alone.
  DBHitTable.count = total;
  LoadHitsAsCandidates(total, lab);
  core::CandidateDialogMode = 0;  // adopt a candidate, as above
  if (candidates::RunCandidateTablet() == ui::IDCANCEL) ClearStoredCandidates();
  EndDialog(ui::IDOK);
}

// Searches both sets by colour with prefix patterns and shows one list ordered by score. On the
// way it turns on the edit mode, so that a listed private entry can be rewritten later.
void CDBctlDialogByk::OnAllSearchByColor() {
  using ::database::DBHitTable;
  if (!core::CurrentEdition().database_dialog_searches) return;
  ReadEdits();
  DrawSpectralGraph();
  if (!TargetMeasured()) {
    Say(kNoTarget);
    return;
  }
  core::ColourTriple lab[10];
  CurrentTargetLab(lab);
  dbpaint::RunBusyAnimation(GetDlgItem(kGraph));
  // Prefix patterns for the search only; the strings stay as typed.
  SetSearchPatterns(true);
  // Shared by the two exits for too many hits. It also takes the '*' out of the criteria again,
  // which the early return would otherwise leave there.
  const auto too_many = [this] {
    Say(kOverHundredNarrow);
    SetSearchPatterns(false);
  };
  ::database::SelectDatabaseSet(1);
  const int n_user =
      std::clamp(::database::SearchDatabase(2, 0, ::database::DBCoatTypeFilter{}, 1), 0, ::database::kHitCapacity);
  // Checked before the edit mode starts, so too many private hits alone leave the mode and the
  // candidates as they were.
  if (n_user > kMaxCandidates) {
    too_many();
    return;
  }
  // From this point the edit mode stays on even if the search ends early below.
  Say(kEditModeStarts);
  ::database::UserDbEditMode = 1;
  // Targets kept from earlier candidates go before new ones are loaded; the private hits bring
  // those of their own entries.
  core::ClearCandidateTargets();
  // Each set's hits are ranked by themselves before the joined table is: the ranking is an
  // exchange sort, so where scores are equal the order it ends in depends on the order it
  // starts from.
  calc::OrderHitsByScore(n_user, n_user);
  // Taken after the ranking, so the copy keeps the ranked order while the general search
  // overwrites the table.
  std::vector<::database::KeptHit> joined = ::database::KeepHits(0, n_user);
  for (::database::KeptHit& r : joined) r.set_code = 1;
  ::database::SelectDatabaseSet(0);
  const int n_general =
      std::clamp(::database::SearchDatabase(2, 0, ::database::DBCoatTypeFilter{}, 1), 0, ::database::kHitCapacity);
  // With 70 private and 40 general hits the sum is 110: the 70 become candidates, but no list
  // opens and the window stays.
  if (n_user + n_general > kMaxCandidates) {
    // The private hits still become the candidates, as far as they can be read.
    ::database::PutHits(joined, 0);
    DBHitTable.count = n_user;
    LoadHitsAsCandidates(n_user, lab, kPrivateOwnTarget);
    too_many();
    return;
  }
  // Both searches are done, so the criteria return to the texts as typed before anything else
  // reads them.
  SetSearchPatterns(false);
  calc::OrderHitsByScore(n_general, n_general);
  // Private hits stay in front of the general ones. Together with the separate rankings this fixes
  // the starting order for the joined ranking.
  for (::database::KeptHit& r : ::database::KeepHits(0, n_general)) {
    r.set_code = 0;
    joined.push_back(r);
  }
  const int total = n_user + n_general;
  ::database::ClearHitTable();
  ::database::PutHits(joined, 0);
  DBHitTable.count = total;
  // Tested only after the table was cleared, so no hits of the last search remain in it. The
  // window stays open for another try.
  if (total == 0) {
    Say(kNothingFound);
    return;
  }
  // The joined hits by ascending score; the candidates are loaded in that order.
  calc::OrderHitsByScore(total, total);
  // The general hits bring their sample image along; every candidate also keeps its step's
  // image statistics, which describe that same sample (cleared ones would describe none).
  CandidateLoad how = kPrivateOwnTarget;
  how.copy_images = true;
  LoadHitsAsCandidates(total, lab, how);
  core::CandidateDialogMode = 0;
  // A cancelled list takes its stored candidates with it; the window closes in either case.
  if (candidates::RunCandidateTablet() == ui::IDCANCEL) ClearStoredCandidates();
  EndDialog(ui::IDOK);
}

// Built once and shared by all instances. It names the base class's map as its parent, so messages
// without an entry here are still handled there.
const ui::MessageMap* CDBctlDialogByk::GetMessageMap() const {
  using M = ui::MessageMapOf<CDBctlDialogByk>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CDBctlDialogByk::OnPaint),
                                      M::CtlColor(&CDBctlDialogByk::OnCtlColor),
                                      M::DrawItem(&CDBctlDialogByk::OnDrawItem),
                                      M::Mouse(ui::WM_LBUTTONUP, &CDBctlDialogByk::OnLButtonUp),
                                      M::Timer(&CDBctlDialogByk::OnTimer),
                                      M::KillFocus(kText1, &CDBctlDialogByk::OnKillFocusHeaderText1),
                                      M::KillFocus(kIdNumber, &CDBctlDialogByk::OnKillFocusHeaderText2),
                                      M::KillFocus(kColorCode, &CDBctlDialogByk::OnKillFocusHeaderText3),
                                      M::KillFocus(kText4, &CDBctlDialogByk::OnKillFocusHeaderText4),
                                      M::KillFocus(kText5, &CDBctlDialogByk::OnKillFocusHeaderText5),
                                      M::KillFocus(kComment, &CDBctlDialogByk::OnKillFocusComment),
                                      M::SelChange(kCarMaker, &CDBctlDialogByk::OnSelChangeCarMaker),
                                      M::Clicked(kSaveInUserDb, &CDBctlDialogByk::OnSaveInUserDb),
                                      M::Clicked(kSaveInDb, &CDBctlDialogByk::OnSaveInDb),
                                      M::Clicked(kDbSearchByTerms, &CDBctlDialogByk::OnDbSearchByTerms),
                                      M::Clicked(kDbSearchByColor, &CDBctlDialogByk::OnDbSearchByColor),
                                      M::Clicked(kUserDbSearchByTerms, &CDBctlDialogByk::OnUserDbSearchByTerms),
                                      M::Clicked(kUserDbSearchByColor, &CDBctlDialogByk::OnUserDbSearchByColor),
                                      M::Clicked(kAllSearchByTerms, &CDBctlDialogByk::OnAllSearchByTerms),
                                      M::Clicked(kAllSearchByColor, &CDBctlDialogByk::OnAllSearchByColor),
                                      M::Clicked(kDataEdit, &CDBctlDialogByk::OnDataEdit),
                                      M::Clicked(kConvert, &CDBctlDialogByk::OnConvert),
                                      M::Clicked(kCancel, &CDBctlDialogByk::OnCancelButton),
                                  });
  return &map;
}

// Blocks until the window is closed and returns the code given to EndDialog.
int RunUserDatabase(platform::ui::Window parent) {
  CDBctlDialogByk dialog(parent);
  return dialog.DoModal();
}

}  // namespace gui::database
