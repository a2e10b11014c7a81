#include "gui/database/record_dialog_wpx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "calc/database_search_threads.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/state/database_set.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/record_wpx_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/database_control.h"
#include "database/search/database_search.h"
#include "database/store/control_state.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "gui/candidates/open.h"
#include "gui/database/database_painters.h"
#include "gui/database/dialog_helpers.h"
#include "gui/database/hit_candidates.h"
#include "gui/database/open.h"
#include "gui/database/user_database_dialog.h"
#include "gui/simulation/open.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace wpx;
using ::database::DBHitTable;
using ::database::DBSearchCriteria;

using dbdialog::Candidate;
using dbdialog::Cut;
using dbdialog::Pattern;
using dbdialog::SetPattern;
using dbdialog::ShownSpectra;
using dbdialog::ShowsStep;
using dbdialog::Work;

namespace {

constexpr std::uint32_t kEditStyle = ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;

constexpr ui::ControlTemplate kControls[] = {
    {kCarMaker, ControlKind::kComboBox, "", 74, 27, 120, 56,
     ui::CBS_DROPDOWN | ui::CBS_SORT | ui::WS_VSCROLL | ui::WS_TABSTOP},
    {kColorCode, ControlKind::kEdit, "", 74, 45, 120, 12, kEditStyle},
    {kIdNumber, ControlKind::kEdit, "", 74, 62, 120, 12, kEditStyle},
    {kComment, ControlKind::kEdit, "", 74, 80, 120, 26,
     ui::ES_MULTILINE | ui::ES_AUTOVSCROLL | ui::WS_BORDER | ui::WS_TABSTOP},
    {kCodes[0], ControlKind::kEdit, "", 72, 111, 13, 12, kEditStyle},
    {kCodes[1], ControlKind::kEdit, "", 137, 111, 18, 12, kEditStyle},
    {kCodes[2], ControlKind::kEdit, "", 177, 111, 18, 12, kEditStyle},
    {kCodes[3], ControlKind::kEdit, "", 137, 128, 18, 12, kEditStyle},
    {kCodes[4], ControlKind::kEdit, "", 177, 128, 18, 12, kEditStyle},
    {kCodes[5], ControlKind::kEdit, "", 137, 145, 18, 12, kEditStyle},
    {kCodes[6], ControlKind::kEdit, "", 177, 145, 18, 12, kEditStyle},
    {kFormulaPanel, ControlKind::kFrame, "", 207, 36, 142, 120},
    {kGraph, ControlKind::kFrame, "", 8, 166, 105, 37},
    {kPictureAnchor, ControlKind::kFrame, "", 0, 0, 4, 4},
    {kEdit, ControlKind::kButton, "Edit", 133, 175, 51, 17, 0, 0, ui::kHidden},
    {kSearch, ControlKind::kButton, "Delete", 187, 175, 51, 17, 0, 0, ui::kHidden},
    {kSave, ControlKind::kButton, "Save", 241, 175, 51, 17, 0, 0, ui::kHidden},
    {kCansel, ControlKind::kButton, "Cansel", 295, 175, 51, 17, 0, 0, ui::kHidden},
    {2745, ControlKind::kStatic, "Car Maker", 18, 27, 45, 12, 0, 0, ui::kHidden},
    {2746, ControlKind::kStatic, "Color Code", 18, 45, 45, 12, 0, 0, ui::kHidden},
    {2747, ControlKind::kStatic, "ID Number", 18, 62, 45, 12, 0, 0, ui::kHidden},
    {2748, ControlKind::kStatic, "Comment", 18, 80, 45, 13, 0, 0, ui::kHidden},
};
// The template's caption is the placeholder "Dialog"; the window takes the name of the
// database control it is this edition's form of.
constexpr ui::DialogTemplate kTemplate{kRecordDialogWpxId,
                                       "Data Base Control",
                                       351,
                                       208,
                                       "メイリオ",
                                       14,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// Code field k: offset and width in the 14-character code row, largest value.
constexpr int kCodeOffset[7] = {0, 2, 6, 10, 11, 12, 13};
constexpr int kCodeWidth[7] = {2, 4, 4, 1, 1, 1, 1};
constexpr int kCodeMax[7] = {99, 9999, 9999, 9, 9, 9, 9};
constexpr int kMaxCandidates = 100;
constexpr int kGeneralHits = 10;

std::string CodeText(const char* codes, int k) {
  return std::string(codes + kCodeOffset[k],
                     ::strnlen(codes + kCodeOffset[k], static_cast<std::size_t>(kCodeWidth[k])));
}

// The leading decimal integer of a text (leading blanks and one sign allowed), 0 for none.
long LeadingNumber(const std::string& s) { return std::strtol(s.c_str(), nullptr, 10); }

// The two length messages of the texts: Japanese under Japanese, English under every other
// language, so that no text is cut without saying so.
constexpr core::LocalText kIdNumberTooLong{"Charactor length is more than 20. Please reduce sentence.",
                                           "入力文字数が半角20文字を超えています。文字数を減らしてください。"};
constexpr core::LocalText kCommentTooLong{"Charactor length is more than 120. Please reduce sentence.",
                                          "入力文字数が半角120文字を超えています。文字数を減らしてください。"};
// The other messages are in English and Japanese only: another language shows no box.
constexpr core::LocalText kNothingToSearch{"Target Color and Registration Information are not Inputed.",
                                           "目標色も、登録情報も入力されていません."};
constexpr core::LocalText kNoHits{"There is nothing Search Result.", "検索の結果、該当は有りません。"};
constexpr core::LocalText kTooManyHits{"Search Result is more than 100. Please Modefy Search Condition.",
                                       "検索結果が100件を超えています。検索条件を変更して下さい。"};
constexpr core::LocalText kEditModeStarts{"Start User Data Base Edit Mode.",
                                          "ユーザーデータベース編集モードに入ります。"};
constexpr core::LocalText kNoHeader{"Not Input Header Data.", "項目データが入力されていません."};
constexpr core::LocalText kNoActual{"Actual data is nothing.", "実績データがありません."};
constexpr core::LocalText kNotRegistered{"Warning!! Data Base Registrate not Completed.",
                                         "何らかの障害で登録ができませんでした."};
constexpr core::LocalText kRegistered{"Data Base Registrate Completed.", "登録を完了しました."};
constexpr core::LocalText kPicture{"C:\\Corvane\\TL_WPX\\WPX_DATABASE_ENG.BMP",
                                   "C:\\Corvane\\TL_WPX\\WPX_DATABASE.BMP"};

// The stored views 1 and 3 of hit `hit`'s step become candidate `hit`'s images of the
// current work; a view that does not load is skipped.
void CopyPrivateHitImages(int hit) {
  core::DBSetSelector = DBHitTable.set_code[hit];
  for (const int view : {1, 3}) {
    const std::string from =
        core::BuildSampleImagePath(core::kImageSourceDatabase, 1, DBHitTable.entry[hit], DBHitTable.step[hit], 0, view);
    const std::string to = core::BuildSampleImagePath(core::kImageSourceWork, 1, Work(), hit, 0, view);
    if (from.empty() || to.empty()) continue;
    gfx::Image image;
    if (image.Load(platform::fs::HostPath(from))) image.Save(platform::fs::HostPath(to));
  }
}

}  // namespace

CDBctlDialogWpxD::CDBctlDialogWpxD(ui::Window parent) : Dialog(kTemplate, parent) {}

void CDBctlDialogWpxD::Say(const core::LocalText& text) {
  if (const std::string_view spoken = text.Spoken(); !spoken.empty()) MessageBox(spoken);
}

bool CDBctlDialogWpxD::OnInitDialog() {
  Dialog::OnInitDialog();
  if (dbdialog::EndWhileCalculating(*this)) return true;
  dbdialog::ClearSearchPatterns();
  const core::WorkRecord& w = core::WorkTable[Work()];
  colour_code_ = platform::text::FromField(w.HeaderText3);
  id_number_ = Cut(platform::text::FromField(w.HeaderText2), 31);
  comment_ = ShowsStep() ? platform::text::FromField(core::HistoryTable[core::CurrentHistoryStep].Comment)
                         : platform::text::FromField(core::OutputTable[Candidate()].Comment);
  SetSearchPatterns(false);
  core::PackTolerance(w.Tolerance, DBSearchCriteria.tolerance);
  FillCarMakerList(GetDlgItem<ui::ComboBox>(kCarMaker));
  SetPattern(4, CarMakerText(::database::MakerListSelection));
  picture_.Destroy();
  picture_.Load(platform::fs::HostPath(kPicture.Current()));
  // Without the picture its labels and command areas are missing: the template's own stand in,
  // the search button named for what it does.
  if (picture_.IsNull()) {
    for (int item : {kEdit, kSearch, kSave, kCansel, 2745, 2746, 2747, 2748}) GetDlgItem(item).ShowWindow(ui::SW_SHOW);
    SetDlgItemText(kSearch, "Search");
  }
  ::database::CandidatesLoaded = 0;
  std::memcpy(codes_, ::database::CoatingProcessCodes(Work()), sizeof codes_);
  for (int k = 0; k < 7; ++k) code_texts_[k] = CodeText(codes_, k);
  ShowStrings();
  return true;
}

bool CDBctlDialogWpxD::PreTranslateMessage(ui::Msg& msg) {
  // Enter and Esc reach the edits only: the dialog has no default button and no cancel key.
  if (msg.message == ui::WM_KEYDOWN && (msg.wParam == 13 || msg.wParam == 27)) return false;
  return Dialog::PreTranslateMessage(msg);
}

// No 1,024-character refusal on reading: the ID number and the comment are cut to 20 and 120
// the moment their edit is left, and every store of them is bounded by its field.
void CDBctlDialogWpxD::ReadEdits() {
  colour_code_ = GetDlgItemText(kColorCode);
  id_number_ = GetDlgItemText(kIdNumber);
  comment_ = GetDlgItemText(kComment);
  for (int k = 0; k < 7; ++k) code_texts_[k] = GetDlgItemText(kCodes[k]);
}

void CDBctlDialogWpxD::ShowStrings() {
  SetDlgItemText(kColorCode, colour_code_);
  SetDlgItemText(kIdNumber, id_number_);
  SetDlgItemText(kComment, comment_);
  for (int k = 0; k < 7; ++k) SetDlgItemText(kCodes[k], code_texts_[k]);
}

void CDBctlDialogWpxD::SetSearchPatterns(bool prefix) {
  const auto put = [prefix](int k, std::string text) {
    const auto width = static_cast<std::size_t>(::database::HeaderPatternLength(k));
    // A '*' that does not fit its field is dropped; a pattern ending in one keeps it alone.
    if (prefix && !text.empty() && text.back() != '*' && text.size() + 1 < width) text += '*';
    SetPattern(k, text);
  };
  put(3, colour_code_);
  put(2, id_number_);
  if (prefix)
    for (int k : {1, 4, 5}) put(k, Pattern(k));
  platform::text::CopyToField(Cut(comment_, 127), DBSearchCriteria.comment_pattern);
}

void CDBctlDialogWpxD::OnKillFocusColorCode() {
  ReadEdits();
  colour_code_ = Cut(colour_code_, 63);
  SetPattern(3, colour_code_);
  ShowStrings();
}

void CDBctlDialogWpxD::OnKillFocusIdNumber() {
  ReadEdits();
  // Twenty half-width places, and never more than the 31 bytes the header text holds (a
  // half-width katakana takes three of them).
  if (dbdialog::HalfWidthLength(id_number_) > 20 || id_number_.size() > 31) {
    MessageBox(kIdNumberTooLong.Current());
    id_number_ = Cut(dbdialog::CutHalfWidth(id_number_, 20), 31);
  }
  SetPattern(2, id_number_);
  ShowStrings();
}

void CDBctlDialogWpxD::OnKillFocusComment() {
  ReadEdits();
  // Counted in bytes of the stored text, not in half-width units: a full-width character
  // takes three bytes here, and the step's comment field holds 127.
  if (comment_.size() > 120) {
    MessageBox(kCommentTooLong.Current());
    comment_ = Cut(comment_, 120);
  }
  platform::text::CopyToField(comment_, DBSearchCriteria.comment_pattern);
  ShowStrings();
}

void CDBctlDialogWpxD::OnKillFocusCode(int id) {
  ReadEdits();
  const int k = static_cast<int>(std::find(std::begin(kCodes), std::end(kCodes), id) - std::begin(kCodes));
  if (k < 0 || k >= 7) return;
  std::memset(codes_ + kCodeOffset[k], 0, static_cast<std::size_t>(kCodeWidth[k]));
  std::string& text = code_texts_[k];
  const long value = LeadingNumber(text);
  if (value < 0 || value > kCodeMax[k]) {
    text.clear();
  } else if (value == 0) {
    // Only a typed "0" is a zero: blanks or a sign before it leave the code unset.
    if (!text.empty() && text[0] == '0') {
      codes_[kCodeOffset[k]] = '0';
      text.assign(1, '0');
    } else {
      text.clear();
    }
  } else {
    const std::string digits = std::to_string(value);
    std::memcpy(codes_ + kCodeOffset[k], digits.data(), digits.size());
    if (k == 1 || k == 2) text = digits;
  }
  ShowStrings();
}

void CDBctlDialogWpxD::OnSelChangeMaker() {
  const int i = GetDlgItem<ui::ComboBox>(kCarMaker).GetCurSel();
  if (i < 0) return;
  ::database::MakerListSelection = i;
  const std::string text = CarMakerText(i);
  platform::text::CopyToField(text, core::WorkTable[Work()].HeaderText4);
  SetPattern(4, text);
}

void CDBctlDialogWpxD::OnCansel() {
  if (::database::CandidatesLoaded == 1) core::ClearOutputData(0);
  core::AccessOutputData(Work(), core::kOutputWriteAll, 0);
  EndDialog(ui::IDCANCEL);
}

void CDBctlDialogWpxD::OpenFormulaEdit() {
  core::SimulationEditMode = 1;  // FORMULA EDIT
  if (simulation::RunWeighingFormulaEdit() == ui::IDOK) DrawFormulaPanel();
}

// --- drawing

void CDBctlDialogWpxD::DrawSpectralGraph() {
  dbpaint::DrawEditionGraph(GetDlgItem(kGraph), core::WorkTable[Work()].TargetSpectra, ShownSpectra(),
                            dbpaint::TabletGraphStyle());
}

void CDBctlDialogWpxD::DrawFormulaPanel() { dbpaint::DrawFormulaPanel(GetDlgItem(kFormulaPanel), {true}); }

void CDBctlDialogWpxD::OnPaint() {
  if (!picture_drawn_ && !picture_.IsNull()) {
    auto dc = GetDlgItem(kPictureAnchor).GetDC();
    picture_.Draw(*dc, 0, 0);
    picture_drawn_ = true;
  }
  // The picture goes down once a paint, under everything else, so a single graph call
  // already leaves the graph on top; drawing it a second time would only repeat it.
  DrawSpectralGraph();
  DrawFormulaPanel();
  picture_drawn_ = false;
}

void CDBctlDialogWpxD::OnLButtonUp(unsigned, ui::Point pt) {
  if (!core::CurrentEdition().database_picture_face) return;
  switch (dbdialog::PictureCommandArea(pt)) {
    case 1:
      OpenFormulaEdit();
      break;
    case 2:
      OnSearch();
      break;
    case 3:
      OnSave();
      break;
    case 4:
      OnCansel();
      break;
    default:
      break;
  }
}

// --- search

void CDBctlDialogWpxD::OnSearch() {
  if (!core::CurrentEdition().database_dialog_searches) return;
  OnKillFocusColorCode();
  OnKillFocusIdNumber();
  OnKillFocusComment();
  DrawSpectralGraph();
  const bool measured = core::WorkTable[Work()].TargetSpectra[0][0] != 0;
  bool texts = false;
  for (int k = 1; k <= 5; ++k) texts = texts || !Pattern(k).empty();
  if (!measured && !texts) {
    Say(kNothingToSearch);
    return;
  }
  const int type = !measured ? 0 : texts ? 2 : 1;
  core::ColourTriple lab[10];
  CurrentTargetLab(lab);
  dbpaint::RunBusyAnimation(GetDlgItem(kGraph));

  // The prefix '*' belongs to the searches only: the patterns are put back after each.
  const auto search = [this, type](int set) {
    std::string kept[5];
    for (int k = 1; k <= 5; ++k) kept[k - 1] = Pattern(k);
    ::database::SelectDatabaseSet(set);
    SetSearchPatterns(true);
    const int n =
        std::clamp(::database::SearchDatabase(type, 0, ::database::DBCoatTypeFilter{}, 1), 0, ::database::kHitCapacity);
    for (int k = 1; k <= 5; ++k) SetPattern(k, kept[k - 1]);
    return n;
  };
  const int found = search(1);
  if (found == 0) {
    Say(kNoHits);
    return;
  }
  if (!measured) {
    if (found > kMaxCandidates) {
      Say(kTooManyHits);
      return;
    }
    Say(kEditModeStarts);
    ::database::UserDbEditMode = 1;
    core::ClearCandidateTargets();
  }
  for (int i = 0; i < found; ++i) DBHitTable.set_code[i] = 1;
  calc::OrderHitsByScore(found, found);
  // The candidate list holds 100 rows: the private hits first, then up to ten general ones.
  std::vector<::database::KeptHit> joined = ::database::KeepHits(0, std::min(found, kMaxCandidates));
  if (measured) {
    const int general = search(0);
    for (int i = 0; i < general; ++i) DBHitTable.set_code[i] = 0;
    calc::OrderHitsByScore(general, std::min(general, kGeneralHits));
    const int room = kMaxCandidates - static_cast<int>(joined.size());
    for (const ::database::KeptHit& r : ::database::KeepHits(0, std::min({general, kGeneralHits, room})))
      joined.push_back(r);
  }
  ::database::ClearHitTable();
  const int count = ::database::PutHits(joined, 0);
  DBHitTable.count = count;
  if (count > 1) calc::OrderHitsByScore(count, count);
  CandidateLoad how;
  // In edit mode a private entry is compared with its own stored target; a general hit stays
  // compared with the work's measured target, which the private entry before it has no part in.
  how.private_against_own_target = how.private_target_texture = ::database::UserDbEditMode == 1;
  how.private_whole_text3 = true;
  const int loaded = LoadHitsAsCandidates(count, lab, how);
  // Only private-set entries bring their stored sample images (the "_M" and "_S45" views);
  // the general set's candidates keep none.
  if (instruments::TraitsOf(core::CurrentInstrumentModel).images == instruments::InstrumentImages::kImageStores)
    for (int i = 0; i < loaded; ++i)
      if (DBHitTable.set_code[i] == ::database::kPrivateSet) CopyPrivateHitImages(i);
  // The kind word and the shared-set text of each loaded candidate.
  for (int i = 0; i < loaded; ++i) {
    core::DBSetSelector = DBHitTable.set_code[i];
    core::CandidateKindWord[i] = 0;
    if (::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, DBHitTable.entry[i],
                                         DBHitTable.step[i]) != 0)
      continue;
    const char* item0 = reinterpret_cast<const char*>(core::DBHeader3RecordBuffer + ::database::layout::Item16(0));
    core::CandidateKindWord[i] = static_cast<std::int16_t>(std::atoi(std::string(item0, ::strnlen(item0, 16)).c_str()));
    std::memcpy(core::OutputTable[i].ComplexBlock444, core::DBHeader3RecordBuffer + ::database::layout::Item64(9), 64);
  }
  // Written once the candidates are complete: the file ends as a write after every hit would
  // leave it, without rewriting it a hundred times.
  if (::database::UserDbEditMode != 1) core::AccessOutputData(Work(), core::kOutputWriteAll, 0);
  if (loaded > 0) {
    ::database::CandidatesLoaded = 1;
    // The work takes the first loaded entry's coating-process codes.
    core::DBSetSelector = DBHitTable.set_code[0];
    if (::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, DBHitTable.entry[0],
                                         DBHitTable.step[0]) == 0) {
      char* row = ::database::CoatingProcessCodes(Work());
      std::memset(row, 0, 32);
      for (int k = 0; k < 7; ++k) {
        const char* item =
            reinterpret_cast<const char*>(core::DBHeader3RecordBuffer + ::database::layout::Item16(k + 1));
        std::memcpy(row + kCodeOffset[k], item, ::strnlen(item, static_cast<std::size_t>(kCodeWidth[k])));
      }
    }
  }
  core::CurrentOutput = 0;
  core::WorkTable[Work()].SelectedOutput = 0;
  core::AccessTargetData(Work(), core::kTargetWrite);
  core::CandidateDialogMode = 0;
  if (candidates::RunCandidateWeighing() == ui::IDOK) EndDialog(ui::IDOK);
}

// --- save

void CDBctlDialogWpxD::OnSave() {
  ReadEdits();
  colour_code_ = Cut(colour_code_, 63);
  if (colour_code_.empty() || colour_code_[0] == ' ') {
    Say(kNoHeader);
    return;
  }
  const bool edit_mode = ::database::UserDbEditMode == 1;
  const core::OutputRecord& shown = core::OutputTable[Candidate()];
  // In edit mode only a private-set candidate's own record is rewritten.
  if (edit_mode && !dbdialog::IsPrivateEntryCandidate(shown)) {
    MessageBox("The shown candidate is not a User DB entry: it can not be rewritten.");
    ::database::UserDbEditMode = 0;
    return;
  }
  if (!edit_mode && !ShowsStep()) {
    Say(kNoActual);
    return;
  }
  core::WorkRecord& w = core::WorkTable[Work()];
  platform::text::CopyToField(colour_code_, w.HeaderText3);
  // The edits cut what is typed into them when they are left; a text the dialog opened with
  // is stored whole, up to its field.
  platform::text::CopyToField(id_number_, w.HeaderText2);
  platform::text::CopyToField(CarMakerText(::database::MakerListSelection), w.HeaderText4);
  ::database::WorkMakerSelection[Work()] = static_cast<std::int16_t>(::database::MakerListSelection);
  const std::string comment = Cut(comment_, 127);
  if (!edit_mode) {
    platform::text::CopyToField(comment, core::HistoryTable[core::CurrentHistoryStep].Comment);
    core::AccessTargetData(Work(), core::kTargetWrite);
    core::AccessHistoryData(Work(), core::CurrentHistoryStep, core::kHistoryWrite);
  } else {
    platform::text::CopyToField(comment, ::database::WorkComment(w));
    core::AccessTargetData(Work(), core::kTargetWrite);
  }
  ::database::DBSearchScope = 1;
  core::DBSetSelector = 1;
  DrawSpectralGraph();

  // The registration fields from the strings, never from the search's patterns.
  SetPattern(3, colour_code_);
  SetPattern(2, platform::text::FromField(w.HeaderText2));
  SetPattern(1, platform::text::FromField(w.HeaderText1));
  SetPattern(4, platform::text::FromField(w.HeaderText4));
  SetPattern(5, "");
  int kind = 0;
  if (core::IsSolid(w.CoatType)) {
    const int solid = ::database::WorkSolidKind[Work()];
    if (solid == 0 && shown.HeaderText5[0] == '1') kind = 1;
    if (solid == 0 && shown.HeaderText5[0] == '2') kind = 2;
    if (solid == 1 || solid == 2) kind = solid;
  }
  if (kind != 0) SetPattern(5, kind == 1 ? "1S" : "2S");
  platform::text::CopyToField(comment, DBSearchCriteria.comment_pattern);
  ::database::DBHeader3Record& h3 = DBSearchCriteria.header3;
  // Items 8 and 9 are cleared with the rest: nothing in this dialog sets them, so what they
  // held came from another window's entry and does not belong to this one.
  for (int k = 0; k < 10; ++k) std::memset(h3.item16[k], 0, 16);
  const int kind_word = core::CandidateKindWord[Candidate()];
  for (int k = 0; k < 7; ++k)
    std::memcpy(h3.item16[k + 1], codes_ + kCodeOffset[k], static_cast<std::size_t>(kCodeWidth[k]));

  if (edit_mode) {
    const int entry = shown.OutputMark2, step = shown.OutputMark3;
    if (::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, entry, step) != 0) return;
    ::database::DBHeaderRecord header;
    ::database::DBStepRecord record;
    ::database::DBCommentRecord c;
    ::database::DBHeader3Record items;
    ::database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    ::database::UnpackStepRecord(core::DBStepRecordBuffer, record);
    ::database::UnpackCommentRecord(core::DBCommentRecordBuffer, c);
    ::database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
    const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
    const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
    const core::HistoryRecord& trial = core::HistoryTable[std::max(core::CurrentHistoryStep, 0)];
    for (int g = 0; g < geometries; ++g) {
      double target[31] = {}, sample[31] = {};
      for (int b = 0; b < bands; ++b) {
        header.targetSpectra[g][b] =
            static_cast<float>(w.TargetSpectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
        record.trialSpectra[g][b] =
            static_cast<float>(trial.TrialSpectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
        target[b] = header.targetSpectra[g][b], sample[b] = record.trialSpectra[g][b];
      }
      const core::ColourTriple t = core::SpectrumToLab(target), s = core::SpectrumToLab(sample);
      for (int i = 0; i < 3; ++i) {
        header.targetLab[g][i] = static_cast<float>(t[static_cast<std::size_t>(i)]);
        record.trialLab[g][i] = static_cast<float>(s[static_cast<std::size_t>(i)]);
      }
    }
    std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), c.targetTexture);
    std::copy(std::begin(trial.TextureValues), std::end(trial.TextureValues), c.stepTexture);
    const int coat = shown.OutputMark1;
    if (core::IsGroupedCoatType(coat)) {
      std::int32_t* ids[4] = {record.absorptionIds, record.metallicIds, record.pearlIds, record.flopIds};
      float* amounts[4] = {record.absorptionAmounts, record.metallicAmounts, record.pearlAmounts, record.flopAmounts};
      constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
      constexpr int kSize[4] = {6, 3, 3, 3};
      for (int g = 0; g < 4; ++g)
        for (int s = 0; s < kSize[g]; ++s) {
          ids[g][s] = trial.Formula.Ids[kFirst[g] + s];
          amounts[g][s] = static_cast<float>(trial.Formula.Amounts[kFirst[g] + s]);
        }
      ::database::PackStepRecord(record, core::DBStepRecordBuffer);
    } else if (core::IsWorkSlotCoatType(coat)) {
      ::database::PackStepRecord(record, core::DBStepRecordBuffer);
      ::database::DBSlotView slots;
      ::database::UnpackSlotView(core::DBStepRecordBuffer2, slots);
      for (int s = 0; s < core::kSlotCount; ++s) {
        slots.slotIds[s] = trial.Slots.Ids[s];
        slots.slotLayer[s] = trial.Slots.Layers[s];
        slots.slotClass[s] = trial.Slots.Classes[s];
        slots.slotAmounts[s] = static_cast<float>(trial.Slots.Amounts[s]);
      }
      ::database::PackSlotView(slots, core::DBStepRecordBuffer2);
    }
    std::copy(std::begin(shown.ExtraIds), std::end(shown.ExtraIds), c.auxMaterialIds);
    platform::text::CopyToField(Pattern(1), header.headerText1);
    platform::text::CopyToField(colour_code_, header.headerText3);
    platform::text::CopyToField(Pattern(2), header.headerText2);
    platform::text::CopyToField(platform::text::FromField(w.HeaderText4), header.headerText4);
    platform::text::CopyToField(Pattern(5), header.headerText5);
    platform::text::CopyToField(comment, c.comment);
    std::memcpy(items.item64[9], shown.ComplexBlock444, 64);
    for (int k = 0; k < 10; ++k) std::memset(items.item16[k], 0, 16);
    if (kind_word == 1 || kind_word == 2) items.item16[0][0] = static_cast<char>('0' + kind_word);
    for (int k = 0; k < 7; ++k) std::memcpy(items.item16[k + 1], h3.item16[k + 1], 16);
    ::database::PackHeaderRecord(header, core::DBHeaderRecordBuffer);
    ::database::PackCommentRecord(c, core::DBCommentRecordBuffer);
    ::database::PackHeader3Record(items, core::DBHeader3RecordBuffer);
    if (::database::AccessDatabaseRecord(::database::kDbWrite, ::database::kPartAll, entry, step) != 0) return;
  } else {
    platform::text::CopyToField(std::to_string(kind_word), h3.item16[0]);
    // Nothing of the work belongs here: an earlier search's text must not be registered.
    std::memset(h3.item64[0], 0, sizeof h3.item64[0]);
    if (::database::ManageDatabaseEntry(1, 0, Work()) == -1) {
      Say(kNotRegistered);
      return;
    }
  }
  std::memcpy(::database::CoatingProcessCodes(Work()), codes_, sizeof codes_);
  core::AccessTargetData(Work(), core::kTargetWrite);
  ::database::ManageDatabaseEntry(4, 0, 0);
  ::database::DBSearchScope = 0;
  DrawSpectralGraph();
  Say(kRegistered);
  EndDialog(ui::IDOK);
}

const ui::MessageMap* CDBctlDialogWpxD::GetMessageMap() const {
  using M = ui::MessageMapOf<CDBctlDialogWpxD>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CDBctlDialogWpxD::OnPaint),
          M::Mouse(ui::WM_LBUTTONUP, &CDBctlDialogWpxD::OnLButtonUp),
          M::KillFocus(kColorCode, &CDBctlDialogWpxD::OnKillFocusColorCode),
          M::KillFocus(kIdNumber, &CDBctlDialogWpxD::OnKillFocusIdNumber),
          M::KillFocus(kComment, &CDBctlDialogWpxD::OnKillFocusComment),
          M::SelChange(kCarMaker, &CDBctlDialogWpxD::OnSelChangeMaker),
          M::Clicked(kCansel, &CDBctlDialogWpxD::OnCansel),
          M::Clicked(kEdit, &CDBctlDialogWpxD::OpenFormulaEdit),
          M::Clicked(kSearch, &CDBctlDialogWpxD::OnSearch),
          M::Clicked(kSave, &CDBctlDialogWpxD::OnSave),
          M::CommandRange(ui::Notify::kKillFocus, kCodes[0], kCodes[6], &CDBctlDialogWpxD::OnKillFocusCode),
      });
  return &map;
}

int RunWeighingRecords(platform::ui::Window parent) {
  CDBctlDialogWpxD dialog(parent);
  return dialog.DoModal();
}

}  // namespace gui::database
