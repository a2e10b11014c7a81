/*
 * Shows the database hits five rows at a time in a modal window and runs the commands on them:
 * loading, marking, deleting, sorting, editing, checking and exporting. One class serves a full
 * and a compact window, which differ in their control template and in a ListVariant that the
 * handlers consult. The hits and the state of the view (page, current row, sort, display modes)
 * are globals. A row is a list position, which has to be turned into a hit index before DBHitTable
 * is read. Handlers change the state and then repaint the rows, the indicators or both themselves.
 */
#include "gui/database/database_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/data_file_picker.h"
#include "core/data/state/database_set.h"
#include "core/data/state/explanation_state.h"
#include "core/data/state/hit_load_state.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/merge_state.h"
#include "core/data/state/side_images.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/local_text.h"
#include "database/hit_list.h"
#include "database/hit_list_exports.h"
#include "database/hit_loading.h"
#include "database/maintenance/entry_check.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "gui/colordiff/open.h"
#include "gui/colourtools/open.h"
#include "gui/common/explanation.h"
#include "gui/database/coordinate_scatter_view.h"
#include "gui/database/database_check_dialog.h"
#include "gui/database/detail_item.h"
#include "gui/database/entry_editor.h"
#include "gui/database/export_options.h"
#include "gui/database/header_dialogs.h"
#include "gui/database/list_editions.h"
#include "gui/database/open.h"
#include "gui/primarydata/open.h"
#include "gui/readings/open.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"
#include "platform/ui/data_exchange.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace prompt = platform::prompt;
using ::database::DBHitTable;
using ui::ControlKind;
using namespace list_id;

namespace {

constexpr gfx::Color kGrey = gfx::RGB(95, 95, 95);
constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kLit = gfx::RGB(250, 250, 60);
// Upper limit of a position taken from the list bar. It does not follow the number of hits; a row
// past the last hit is painted as empty.
constexpr int kLastBarPosition = 39999;

// The count is a global that other code writes; clamping it here keeps every loop and comparison
// below within the table.
int HitCount() { return std::clamp(DBHitTable.count, 0, ::database::kHitCapacity); }

ui::ControlTemplate Button(int id, std::string_view text, int x, int y, int cx, int cy, std::uint32_t flags = 0) {
  return {id, ControlKind::kButton, text, x, y, cx, cy, ui::WS_TABSTOP, 0, flags};
}
ui::ControlTemplate Field(int id, int x, int y, int cx, int cy) { return {id, ControlKind::kFrame, "", x, y, cx, cy}; }

// The rows, bars and command column shared by both templates.
void Rows(std::vector<ui::ControlTemplate>& c, int first_y, int panel_width, int text_x, int bar_x) {
  // Each control of row k has its base id plus k, which lets the handlers reach a row by
  // arithmetic, so these ids must stay consecutive. Rows are 70 units high: with first_y 13 the
  // fifth begins at 293 and ends at 363, just inside the full window's height of 365.
  for (int k = 0; k < 5; ++k) {
    const int y = first_y + 70 * k;
    c.push_back(Field(kRowIndicator + k, 2, y, 9, 42));
    c.push_back(Field(kMarkIndicator + k, 2, y + 48, 9, 22));
    c.push_back(Button(kRowButton + k, "", 12, y, 15, 70));
    c.push_back(Field(kRowPanel + k, 28, y, panel_width, 70));
    c.push_back(Field(kRowText + k, text_x, y, 342, 70));
  }
  c.push_back({kListBar, ControlKind::kScrollBar, "", bar_x, first_y + 1, 10, 349, ui::SBS_VERT});
}

// Stacks the buttons downwards in steps of 10 units. A full-only command is skipped before y
// advances, so the compact column closes up without a gap: its 17 buttons run from 88 to 258 and
// Re-Calc follows there, while the full window's 19 run from 104 to 294. A new command must still
// leave room for the angle bar below.
void Commands(std::vector<ui::ControlTemplate>& c, int x, int y, bool full) {
  struct Command {
    int id;
    std::string_view text;
    bool full_only;
  };
  static constexpr Command kColumn[] = {
      {kReadData, "Read Data", false},
      {kReadDataWithHistory, "Read Data with History", false},
      {kSelectContinue, "Select (Continue)", false},
      {kSelectAll, "Select (All)", false},
      {kUnSelect, "UnSelect", false},
      {kDelete, "Delete", false},
      {kDeleteAll, "Delete All Selected", false},
      {kChangeActivation, "Change Activation", false},
      {kChangeActivationAll, "Change Activation         All Selected", false},
      {kDataDisplay, "Data Display", false},
      {kDataEdit, "Data Edit", false},
      {kAccuracy, "Accuracy", false},
      {kDataCheck, "Data Check", false},
      {kColourCoordinate, "Color Coordinate", false},
      {kColourCoordinate3d, "Color Coordinate (3D)", false},
      {kColourDifference3d, "Color Difference (3D)", false},
      {kColourComp, "Color Comp", true},
      {kDataFile, "Data File", false},
      {kOption, "Option", true},
  };
  for (const Command& cmd : kColumn) {
    if (cmd.full_only && !full) continue;
    // The compact window's template keeps "Color Difference (3D)" hidden.
    const std::uint32_t flags = !full && cmd.id == kColourDifference3d ? ui::kHidden : 0;
    c.push_back(Button(cmd.id, cmd.text, x, y, 78, 10, flags));
    y += 10;
  }
  if (!full) c.push_back(Button(kReCalc, "Re-Calc", x, y, 78, 10, ui::kHidden));
}

std::vector<ui::ControlTemplate> FullControls() {
  std::vector<ui::ControlTemplate> c;
  Rows(c, 13, 227, 256, 599);
  static constexpr std::string_view kSortText[8] = {"Sort DE", "Sort Image", "Sort Total", "Sort1",
                                                    "Sort2",   "Sort3",      "Sort4",      "Sort5"};
  // Only the first three sorts have an indicator; for the five text sorts the window title tells
  // which one is in force.
  for (int s = 0; s < 3; ++s) {
    c.push_back(Button(kSortButtons[s], kSortText[s], 28 + 62 * s, 1, 50, 11));
    c.push_back(Field(kSortIndicators[s], 79 + 62 * s, 2, 8, 9));
  }
  for (int s = 3; s < 8; ++s) c.push_back(Button(kSortButtons[s], kSortText[s], 256 + 45 * (s - 3), 1, 43, 11));
  c.push_back(Button(kReplace, "Replace", 486, 1, 43, 11));
  c.push_back(Button(kAmountToggle, "%/Weight", 617, 1, 40, 14));
  c.push_back(Button(kFormulaPart, "AMPF/AUX", 657, 1, 40, 14));
  c.push_back(Button(kImage, "Image", 617, 15, 40, 14));
  c.push_back(Button(kGraph, "Graph", 657, 15, 40, 14));
  c.push_back(Button(kExportText, "Data Export (.txt)", 617, 54, 78, 13));
  // The integer division adds one unit after every fourth field, which parts the twelve into
  // groups of four: field 3 starts at 635 and ends at 641, field 4 starts at 642.
  for (int t = 0; t < 12; ++t) c.push_back(Field(kTermIndicators[t], 617 + 6 * t + t / 4, 68, 6, 5));
  c.push_back(Button(kExportBitmap, "Data Export (.bmp)", 617, 74, 78, 10));
  for (int t = 0; t < 5; ++t) c.push_back(Field(kBitmapIndicators[t], 618 + 15 * t, 85, 14, 4));
  c.push_back(Button(kExportTermSet, "Export Term Set", 617, 91, 78, 11));
  // The term buttons are part of the template but are not shown: the Export dialog sets the terms.
  static constexpr std::string_view kTermText[8] = {"A", "B", "C", "D", "E", "F", "G", "H"};
  for (int t = 0; t < 8; ++t) c.push_back(Button(kTermButtons[t], kTermText[t], 617 + 8 * t, 40, 8, 6, ui::kHidden));
  for (int t = 0; t < 5; ++t) c.push_back(Button(kBitmapButtons[t], "", 617 + 15 * t, 47, 14, 6, ui::kHidden));
  Commands(c, 617, 104, true);
  c.push_back({kAngleLabel, ControlKind::kStatic, "Angle", 617, 310, 22, 8});
  c.push_back({kAngleBar, ControlKind::kScrollBar, "", 641, 310, 49, 8, ui::SBS_HORZ});
  c.push_back(Button(kReturn, "Return", 617, 340, 78, 14));
  return c;
}

std::vector<ui::ControlTemplate> LiteControls() {
  std::vector<ui::ControlTemplate> c;
  Rows(c, 2, 176, 204, 547);
  c.push_back(Button(kAmountToggle, "%/Weight", 560, 2, 38, 12));
  c.push_back(Button(kFormulaPart, "AMPF/AUX", 600, 2, 38, 12));
  c.push_back(Button(kImage, "Image", 560, 16, 38, 12));
  c.push_back(Button(kGraph, "Graph", 600, 16, 38, 12));
  c.push_back(Button(kExportText, "Data Export (.txt)", 560, 31, 78, 12));
  // Each indicator lies directly under its button. The eighth pair does not stand for term 7 but
  // for term 10, as OnTermToggle and PaintListIndicators both arrange.
  for (int t = 0; t < 8; ++t) {
    c.push_back(Button(kTermButtons[t], "", 560 + 10 * t, 45, 8, 6));
    c.push_back(Field(list_id::kLiteTermIndicators[t], 560 + 10 * t, 51, 8, 3));
  }
  c.push_back(Button(kExportBitmap, "Data Export (.bmp)", 560, 58, 78, 12));
  for (int t = 0; t < 5; ++t) {
    c.push_back(Button(kBitmapButtons[t], "", 560 + 16 * t, 72, 14, 6));
    c.push_back(Field(kBitmapIndicators[t], 560 + 16 * t, 78, 14, 3));
  }
  Commands(c, 560, 88, false);
  c.push_back({kAngleLabel, ControlKind::kStatic, "Angle", 560, 300, 22, 8});
  c.push_back({kAngleBar, ControlKind::kScrollBar, "", 584, 300, 49, 8, ui::SBS_HORZ});
  c.push_back(Button(kReturn, "Return", 560, 332, 78, 14));
  return c;
}

constexpr std::uint32_t kStyle = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME;

// The template is built from the vector, so the vector is declared first, and both are static so
// that they last as long as any dialog made from them.
const ui::DialogTemplate& FullTemplate() {
  static const std::vector<ui::ControlTemplate> controls = FullControls();
  static const ui::DialogTemplate t{kDBDispDialogId, "Data Base", 699, 365, "Meiryo UI", 10, kStyle, controls};
  return t;
}

const ui::DialogTemplate& LiteTemplate() {
  static const std::vector<ui::ControlTemplate> controls = LiteControls();
  static const ui::DialogTemplate t{kDBDispLiteDialogId, "Data Base", 638, 353, "Meiryo UI", 10, kStyle, controls};
  return t;
}

// The default member values of ListVariant describe the full window; only the compact one needs
// changes.
ListVariant FullVariant() { return {}; }

// The compact window keeps one bar step per row however long the list is, moves the angles with a
// page of 5, and has a Graph button that always shows the same graph instead of stepping through
// three.
ListVariant LiteVariant() {
  ListVariant v;
  v.full = false;
  v.caption = "Tavrin";
  v.compact_rows = true;
  v.scroll_scale = false;
  v.angle_page = 5;
  v.graph_cycles = false;
  v.delete_done = "Delete Completed. Please Restart Tavrin";
  return v;
}

const char* const kRightMessage = "This Tessaline setting not permissibly Database Authority.";

}  // namespace

// The brush is made once and kept, because OnCtlColor hands out the same one for every control.
DatabaseList::DatabaseList(const ui::DialogTemplate& dialog_template, ListVariant variant)
    : Dialog(dialog_template), variant_(std::move(variant)), brush_(gfx::Brush::Solid(kGrey)) {}

CDBDisp::CDBDisp() : DatabaseList(FullTemplate(), FullVariant()) {}
CDBDisp::~CDBDisp() { ::database::CloseHitList(); }
DBDispLite::DBDispLite() : DatabaseList(LiteTemplate(), LiteVariant()) {}

// The set-up and scrolling of both bars go through these members, so this exchange has to run
// before OpenListState.
void DatabaseList::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, kListBar, list_bar_);
  ui::DDX_Control(dx, kAngleBar, angle_bar_);
}

int DatabaseList::Say(const std::string& text, unsigned style) const {
  return prompt::MessageBox(text, variant_.caption, style);
}

// Gives the index into DBHitTable for the current row, or a negative number when that row holds no
// hit. Under a sort the row's position and the hit's index differ, so a command must use this and
// not ListCurrentPosition.
int DatabaseList::CurrentHit() const {
  return ::database::HitAtListPosition(::database::ListCurrentPosition, variant_.full);
}

// A zero flag grants the right; any other value refuses with a message. Callers ask before they
// show their own questions, so a refused user is not asked to confirm anything.
bool DatabaseList::DatabaseRight() const {
  if (core::SettingsBlock.AuthorityFlags[1] == 0) return true;
  Say(kRightMessage, prompt::MB_OK);
  return false;
}

void DatabaseList::SetUpListBar(int page_position) {
  // At least five rows are assumed, so the range is never shorter than a page. With five hits or
  // fewer the whole range fits one page, and SIF_DISABLENOSCROLL greys the bar instead of hiding
  // it.
  const int n = std::max(HitCount(), 5);
  ::database::ListScrollScale = variant_.scroll_scale && n >= 32768 ? 2 : 1;
  // The thumb stands for the page in the scale just chosen, not in the one the list had before.
  const int position = page_position / ::database::ListScrollScale;
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // At scale 1 the range ends at the last row: 12 hits give a maximum of 11, and with a page of 5
  // the thumb stops at 7, showing rows 7 to 11. At scale 2 a step stands for two rows: 40000 hits
  // give 20000 and 40001 give 20002.
  info.nMax = ::database::ListScrollScale == 1 ? n - 1 : (n % 2 == 0 ? n / 2 : n / 2 + 2);
  info.nPage = 5;
  info.nPos = position;
  list_bar_.SetScrollInfo(info, true);
}

// One step of this bar is one measuring geometry. Without any geometry the maximum is held at 0
// rather than -1.
void DatabaseList::SetUpAngleBar() {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = std::max(core::MeasureConditions.GeometryCount - 1, 0);
  info.nPage = static_cast<unsigned>(variant_.angle_page);
  info.nPos = 0;
  angle_bar_.SetScrollInfo(info, true);
}

bool DatabaseList::OnInitDialog() {
  Dialog::OnInitDialog();
  OpenListState();
  return true;
}

void DatabaseList::OpenListState() {
  ::database::OpenHitList();
  // The bar is set up for the first row, and with it ListScrollScale, which every later conversion
  // between bar position and row relies on.
  SetUpListBar(0);
  SetUpAngleBar();
  ::database::ListAmountMode = ::database::ListFormulaPart = ::database::ListPagePosition = 0;
  ::database::ListCurrentPosition = ::database::ListPanelMode = ::database::ListAngleOffset = 0;
  // This must agree with the angle offset just set to zero, because OnHScroll ignores a target
  // equal to it.
  applied_angle_offset_ = 0;
  if (variant_.full) {
    // The full window starts from the saved options: bytes 24 to 35 for the text terms and 36 to
    // 40 for the bitmap terms. Any byte other than 1 counts as off, so the flags are strictly 0 or
    // 1, the two values the toggles accept.
    for (int t = 0; t < 12; ++t) core::ExportTerms[t] = core::SettingsBlock.DialogOptionBytes[24 + t] == 1 ? 1 : 0;
    for (int t = 0; t < 5; ++t) core::ExportBitmapTerms[t] = core::SettingsBlock.DialogOptionBytes[36 + t] == 1 ? 1 : 0;
  } else {
    // The compact window starts from fixed choices instead: terms 0 to 6 and the first three
    // bitmap terms are on. Terms 7 to 11 keep the values they had.
    for (int t = 0; t < 7; ++t) core::ExportTerms[t] = 1;
    for (int t = 0; t < 5; ++t) core::ExportBitmapTerms[t] = t < 3 ? 1 : 0;
  }
  // These two repeat terms 10 and 11 under their own names, so they must be set after the terms
  // and again whenever those change.
  core::ExportContinuous = core::ExportTerms[10];
  core::ExportOneLine = core::ExportTerms[11];
  // This comes last because it sets ListAmountMode to 1 for the user-data edition; called earlier,
  // that would be undone by the resets above.
  ApplyEditionFaces();
}

void DatabaseList::ApplyEditionFaces() {
  auto hide = [this](int id) {
    // An id that the current template lacks yields no window and is passed over, so one list of
    // ids can serve both templates. Hiding also disables the control.
    ui::Window w = GetDlgItem<ui::Window>(id);
    if (!w) return;
    w.EnableWindow(false);
    w.ShowWindow(ui::SW_HIDE);
  };
  auto caption = [this](int id, std::string_view text) {
    if (ui::Window w = GetDlgItem<ui::Window>(id)) w.SetWindowText(text);
  };
  const ListEdition& edition = CurrentListEdition();
  if (edition.hides_maintenance)
    for (int id : {kAccuracy, kDataCheck, kChangeActivation, kChangeActivationAll, kDeleteAll}) hide(id);
  if (!edition.user_data) return;
  for (int id : {kAmountToggle, kDataDisplay, kDataEdit, kExportText, kExportBitmap, kAccuracy, kDataCheck, kReadData,
                 kReadDataWithHistory, kChangeActivation, kColourCoordinate, kColourCoordinate3d, kImage, kGraph,
                 kAngleLabel, kAngleBar, kDataFile})
    hide(id);
  // In the compact window this button stays, because there it inverts the marks in this edition
  // and gets a caption for that below.
  if (variant_.full) hide(kChangeActivationAll);
  for (int id : kTermButtons) hide(id);
  for (int id : kBitmapButtons) hide(id);
  for (int id : kTermIndicators) hide(id);
  for (int id : kBitmapIndicators) hide(id);
  static constexpr core::LocalText kUserTitle{"User Data Search Result", "ユーザーデータの検索結果"};
  static constexpr core::LocalText kMultiDelete{"Multi Delete", "複数削除"};
  static constexpr core::LocalText kInversion{"Inversion", "選択項目の反転"};
  // Japanese captions; under another language the template's English ones stand.
  static constexpr struct {
    int id;
    core::LocalText text;
  } kUserCaptions[] = {{kFormulaPart, {.english = {}, .japanese = "原色/バインダー"}},
                       {kDelete, {.english = {}, .japanese = "一件削除"}},
                       {kSelectContinue, {.english = {}, .japanese = "次を選択"}},
                       {kSelectAll, {.english = {}, .japanese = "全件選択"}},
                       {kUnSelect, {.english = {}, .japanese = "複数選択の解除"}},
                       {kReturn, {.english = {}, .japanese = "戻る"}}};
  SetWindowText(kUserTitle.Current());
  caption(kDeleteAll, kMultiDelete.Current());
  if (!variant_.full) caption(kChangeActivationAll, kInversion.Current());
  for (const auto& c : kUserCaptions)
    if (const std::string_view text = c.text.Spoken(); text.data() != nullptr) caption(c.id, text);
  ::database::ListAmountMode = 1;
}

// Reads the records of the five visible rows from the store each time, so a call after an edit, a
// deletion or a switch shows the stored state. Rows beyond the list are painted with has_hit
// false, which clears what stood there before.
void DatabaseList::RefreshListPage() {
  const int count = HitCount();
  for (int k = 0; k < 5; ++k) {
    const int p = ::database::ListPagePosition + k;
    ui::Window text = GetDlgItem<ui::Window>(kRowText + k);
    ui::Window panel = GetDlgItem<ui::Window>(kRowPanel + k);
    int hit = p;
    bool has_hit = false;
    if (p < count && ::database::HitAtListPosition(p, variant_.full) >= 0) {
      hit = ::database::HitAtListPosition(p, variant_.full);
      // Entry and step numbers count within one set, and a joined search mixes both sets in one
      // list, so the set has to be selected for every row before its record is read.
      core::DBSetSelector = DBHitTable.set_code[hit];
      // A row whose records cannot be read is shown empty, never with another entry's data.
      has_hit = DBHitTable.entry[hit] >= 0 && DBHitTable.step[hit] >= 0 &&
                ::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, DBHitTable.entry[hit],
                                                 DBHitTable.step[hit]) == 0;
      if (has_hit) {
        // All rows share images_. It is filled for this row and painted below before the next row
        // overwrites it, so loading and painting cannot be split into two loops.
        LoadEntrySampleImages(images_, 0, DBHitTable.entry[hit], DBHitTable.step[hit]);
        LoadEntrySampleImages(images_, 1, DBHitTable.entry[hit], DBHitTable.step[hit]);
      }
    }
    PaintEntryText(text, hit, has_hit, variant_.compact_rows);
    PaintEntryValuePanel(panel, hit, has_hit, variant_.compact_rows, images_);
  }
}

// Fills the small fields straight through their own canvases and reads no records, so a change of
// marks, terms or current row can call this alone and spare the slower page refresh.
void DatabaseList::PaintListIndicators() {
  auto fill = [this](int id, gfx::Color c) {
    ui::Window w = GetDlgItem<ui::Window>(id);
    if (!w) return;
    ui::ClientDC dc(w);
    dc.FillSolidRect(w.GetClientRect(), c);
  };
  const int count = HitCount();
  for (int k = 0; k < 5; ++k) {
    const int p = ::database::ListPagePosition + k;
    fill(kRowIndicator + k, ::database::ListCurrentPosition == p ? gfx::RGB(255, 255, 0) : kBlack);
    // The count is checked first, so a row beyond the list never has its mark looked up.
    const bool marked = p < count && ::database::HitMarked(::database::HitAtListPosition(p, variant_.full));
    fill(kMarkIndicator + k, marked ? gfx::RGB(0, 220, 220) : kBlack);
  }
  if (variant_.full) {
    for (int t = 0; t < 12; ++t) fill(kTermIndicators[t], core::ExportTerms[t] == 1 ? kLit : kBlack);
    // States 1 to 3 belong to the three sort buttons with an indicator; in recording order or
    // under a text sort all three are dark.
    for (int s = 0; s < 3; ++s) fill(kSortIndicators[s], ::database::ListSortState == s + 1 ? kLit : kBlack);
  } else {
    for (int t = 0; t < 7; ++t) fill(list_id::kLiteTermIndicators[t], core::ExportTerms[t] == 1 ? kLit : kBlack);
    // The eighth field shows term 10, in red to set it apart from the seven ordinary terms.
    fill(list_id::kLiteTermIndicators[7], core::ExportTerms[10] == 1 ? gfx::RGB(250, 50, 60) : kBlack);
  }
  for (int t = 0; t < 5; ++t) fill(kBitmapIndicators[t], core::ExportBitmapTerms[t] == 1 ? kLit : kBlack);
}

void DatabaseList::OnPaint() {
  // The canvas is not drawn on, but creating it tells the system that the damaged region has been
  // dealt with; without it the paint message would keep coming back. The rows and indicators are
  // painted through their own controls.
  ui::PaintDC dc(*this);
  RefreshListPage();
  PaintListIndicators();
}

// Takes a bar position, not a row: at scale 2, position 150 shows the page that starts at row 300.
// The current row stays where it is, even when it scrolls out of view.
void DatabaseList::ScrollListTo(int bar_position) {
  ::database::ListPagePosition = bar_position * ::database::ListScrollScale;
  list_bar_.SetScrollPos(bar_position, true);
  RefreshListPage();
  PaintListIndicators();
}

void DatabaseList::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kListBar) return;
  // Scroll codes that ask for no movement give no target, and the list then stays as it is. A page
  // is five positions.
  if (const auto p = ui::ScrollTarget(code, pos, list_bar_.GetScrollPos(), 5, kLastBarPosition))
    ScrollListTo(std::clamp(*p, 0, kLastBarPosition));
}

bool DatabaseList::OnMouseWheel(unsigned, short delta, ui::Point) {
  // A wheel notch is 120 and positive when turned away from the user, so it is subtracted: from
  // position 10, a delta of -120 leads to 11. Parts of a notch are dropped by the integer
  // division. The outer maximum turns the -1 of an empty list into 0.
  const int v = std::max(std::min(list_bar_.GetScrollPos() - delta / 120, HitCount() - 1), 0);
  ScrollListTo(v);
  return true;
}

void DatabaseList::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kAngleBar) return;
  const int geometries = core::MeasureConditions.GeometryCount;
  const auto target = ui::ScrollTarget(code, pos, angle_bar_.GetScrollPos(), 2, geometries - 1);
  if (!target) return;
  // The offset stops where five geometries are still left to show: 11 geometries allow 0 to 6, and
  // five or fewer allow only 0.
  const int p = std::min(std::max(*target, 0), std::max(geometries - 5, 0));
  // Dragging the thumb can ask for the same offset many times; returning here saves reading five
  // records again for nothing.
  if (p == applied_angle_offset_) return;
  angle_bar_.SetScrollPos(p, true);
  ::database::ListAngleOffset = p;
  RefreshListPage();
  applied_angle_offset_ = p;
}

gfx::Brush DatabaseList::OnCtlColor(gfx::Canvas& dc, ui::Window, int) {
  dc.SetBkColor(kGrey);
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  return brush_;
}

// The ids of the row buttons are consecutive, so the distance from the first is the row on the
// page. A row without a hit can become current too, which is why the commands test the result of
// CurrentHit.
void DatabaseList::OnRowButton(int id) {
  ::database::ListCurrentPosition = ::database::ListPagePosition + (id - kRowButton);
  PaintListIndicators();
}

void DatabaseList::OnReturn() { EndDialog(ui::IDCANCEL); }

void DatabaseList::OnAmountToggle() {
  ::database::ListAmountMode = 1 - ::database::ListAmountMode;
  RefreshListPage();
}

void DatabaseList::OnFormulaPartToggle() {
  ::database::ListFormulaPart = 1 - ::database::ListFormulaPart;
  RefreshListPage();
}

void DatabaseList::OnImage() {
  ::database::ListPanelMode = 0;
  RefreshListPage();
}

void DatabaseList::OnGraph() {
  int& mode = ::database::ListPanelMode;
  // From the image (mode 0) the first press leads to graph 1, and further presses go 2, 3 and back
  // to 1. The compact window stays at 1.
  mode = !variant_.graph_cycles ? 1 : mode == 1 ? 2 : mode == 2 ? 3 : 1;
  RefreshListPage();
}

// --- loading

void DatabaseList::OnReadData() {
  // HitLoadTarget[0] chooses where the hit goes: 0 loads it into the work, 1 into the preview of
  // the side named by HitLoadTarget[1]. The window closes with IDOK in every case, even when the
  // current row holds no hit and nothing was loaded.
  const int h = CurrentHit();
  if (h >= 0) {
    core::DBSetSelector = DBHitTable.set_code[h];
    if (core::HitLoadTarget[0] == 0) ::database::LoadSearchHitIntoWork(h);
    if (core::HitLoadTarget[0] == 1) {
      // The hit's images replace the side's: a view the hit has none of must not keep the
      // picture of the sample it replaces.
      core::DeleteSideImageFiles(core::HitLoadTarget[1], 7);
      ::database::LoadSearchHitPreview(h);
    }
  }
  EndDialog(ui::IDOK);
}

void DatabaseList::OnReadDataWithHistory() {
  const int h = CurrentHit();
  if (h < 0) return;  // no hit in the current row: nothing to load
  // Only a completed load closes the list; after any other outcome it stays open on the same row.
  if (::database::LoadSearchEntryWithHistory(h, variant_.caption).outcome == ::database::HistoryLoadResult::kDone)
    EndDialog(ui::IDOK);
}

// --- marks, deletion, activation

void DatabaseList::ShowCurrentRow() {
  // A false answer means the page did not have to move, so the rows on the screen are still right
  // and their records need not be read again.
  if (!::database::KeepCurrentRowVisible()) return;
  list_bar_.SetScrollPos(::database::ListPagePosition / ::database::ListScrollScale, true);
  RefreshListPage();
}

// Toggles the mark of the current row and then moves one row down, so repeated presses mark
// consecutive hits. At the end the row cannot advance, and another press takes the last hit's mark
// away again.
void DatabaseList::OnSelectContinue() {
  const int count = HitCount();
  if (count == 0) return;
  ::database::ToggleMark(CurrentHit());
  ::database::ListCurrentPosition = std::min(::database::ListCurrentPosition + 1, count - 1);
  ShowCurrentRow();
  PaintListIndicators();
}

void DatabaseList::OnSelectAll() {
  ::database::SetAllMarks(1);
  PaintListIndicators();
}

void DatabaseList::OnUnSelect() {
  ::database::SetAllMarks(0);
  PaintListIndicators();
}

void DatabaseList::OnChangeActivation() {
  if (!DatabaseRight()) return;
  if (Say("Are you Sure?", prompt::MB_YESNO) != prompt::IDYES) return;
  // A single hit goes through the same function as a marked group, as a list of one.
  if (const int h = CurrentHit(); h >= 0) ::database::SwitchHitActivation({h});
  RefreshListPage();
  PaintListIndicators();
}

void DatabaseList::OnChangeActivationAll() {
  if (!variant_.full) {
    // The compact window's button inverts the marks in the user-data edition and does nothing elsewhere.
    if (CurrentListEdition().user_data) {
      ::database::InvertMarks();
      PaintListIndicators();
    }
    return;
  }
  if (!DatabaseRight()) return;
  if (Say("Are you Sure?", prompt::MB_YESNO) != prompt::IDYES) return;
  const std::vector<int> marked = ::database::MarkedHits();
  if (marked.empty()) {
    Say("Total Selected Count is Zero.", prompt::MB_OK);
    return;
  }
  // The result lists the hits that could not be switched. The page is read again in any case,
  // since the other records have changed.
  const std::vector<int> failed = ::database::SwitchHitActivation(marked);
  RefreshListPage();
  PaintListIndicators();
  // The store has named each step it could not write; the count tells how many marks that leaves unchanged.
  if (!failed.empty())
    Say(platform::text::Format("%zu of %zu selected steps could not be changed.", failed.size(), marked.size()),
        prompt::MB_OK);
}

void DatabaseList::OnDelete() {
  if (!DatabaseRight()) return;
  const int h = CurrentHit();
  if (h < 0) return;
  static constexpr core::LocalText kDeleteOne{"Are you Sure Delte Data(Yellow Indicator Selected)?",
                                              "黄色で選択された配合を削除します。よろしいですか？"};
  // No is the default button, so pressing Enter by habit does not delete.
  if (Say(std::string(kDeleteOne.Current()), prompt::MB_YESNO | prompt::MB_ICONQUESTION | prompt::MB_DEFBUTTON2) !=
      prompt::IDYES)
    return;
  // A step that could not be deleted stays in the list: its data are still live.
  if (::database::DeleteHitSteps({h}).empty()) ::database::RemoveHitsFromList({h});
  RefreshListPage();
  PaintListIndicators();
}

void DatabaseList::OnDeleteAll() {
  if (!DatabaseRight()) return;
  // Yellow is the current row and blue the marked ones, matching the colours in
  // PaintListIndicators; OnDelete acts on the first and this command on the second.
  static constexpr core::LocalText kNoneMarked{"Total Selected Count is Zero.", "青色で配合を選択してください。"};
  static constexpr core::LocalText kDeleteMarked{"Are you Sure all Selected Data Delete? (Blue indicator selected)",
                                                 "青色で選択された配合を削除します。よろしいですか？"};
  const std::vector<int> marked = ::database::MarkedHits();
  if (marked.empty()) {
    Say(std::string(kNoneMarked.Current()), prompt::MB_OK | prompt::MB_ICONSTOP);
    return;
  }
  if (Say(std::string(kDeleteMarked.Current()), prompt::MB_YESNO | prompt::MB_ICONQUESTION | prompt::MB_DEFBUTTON2) !=
      prompt::IDYES)
    return;
  const std::vector<int> failed = ::database::DeleteHitSteps(marked);
  ::database::ManageDatabaseEntry(4, 0, 0);
  // Only steps that were really deleted leave the list: with 10 marked and 2 failed, 8 are removed
  // and the message reports 2 of 10. The marks are then cleared for all, so a second attempt at
  // the failed ones needs them marked again.
  std::vector<int> removed;
  for (int h : marked)
    if (std::find(failed.begin(), failed.end(), h) == failed.end()) removed.push_back(h);
  ::database::RemoveHitsFromList(removed);
  ::database::SetAllMarks(0);
  ::database::ListCurrentPosition = std::clamp(::database::ListCurrentPosition, 0, std::max(HitCount() - 1, 0));
  ::database::KeepCurrentRowVisible();
  // The list is now shorter, so the bar's range and perhaps its scale are worked out anew. The
  // current row has been clamped and the page moved first, so the thumb is set to the final page.
  SetUpListBar(::database::ListPagePosition);
  RefreshListPage();
  PaintListIndicators();
  std::string done = variant_.delete_done;
  if (!failed.empty())
    done += platform::text::Format("\n%zu of %zu selected steps could not be deleted and stay in the list.",
                                   failed.size(), marked.size());
  Say(done, prompt::MB_OK);
}

// --- sorts

void DatabaseList::OnSort(int id) {
  // The place of the button in kSortButtons plus one is the sort state: the first button gives 1,
  // the eighth gives 8. States 1 to 3 sort by colour, image and both, the rest by a text column,
  // so the order of that array matters.
  const int state =
      static_cast<int>(std::find(std::begin(kSortButtons), std::end(kSortButtons), id) - std::begin(kSortButtons)) + 1;
  const ::database::ListTargets targets = ::database::HitListTargets();
  static const char* const kRefusal[3] = {"This function need Target Color Measurement.",
                                          "This function need Target Image Measurement.",
                                          "This function need Target Color and Image Measurement."};
  const bool have[3] = {targets.colour, targets.image, targets.both};
  // The table has three entries, so the state must be tested before it is used as an index. The
  // text sorts need no target and are never refused.
  if (state <= 3 && !have[state - 1]) {
    Say(kRefusal[state - 1], prompt::MB_OK);
    return;
  }
  // Pressing the button of the sort in force returns to recording order and keeps the page. A new
  // sort prepares its column before the state names it, and starts again at the top of the list.
  if (::database::ListSortState == state) {
    ::database::ListSortState = ::database::kSortRecording;
    SetWindowText("Data Base     Recording Order");
  } else {
    ::database::PrepareSortColumn(::database::SortColumnOfState(state));
    ::database::ListSortState = state;
    static const char* const kTitles[3] = {"Data Base     Sort by Color", "Data Base     Sort by Image",
                                           "Data Base     Sort by Total, Color and Image"};
    if (state <= 3) {
      SetWindowText(kTitles[state - 1]);
    } else {
      // The caption is a setting held in a field of 64 characters, so it is read with that length
      // given instead of relying on a terminator.
      const std::string caption = platform::text::FromField(
          std::span<const char>(core::SettingsBlock.TermCaptions[state - ::database::kSortText1], 64));
      SetWindowText(platform::text::Format("Data Base     Sort by %s", caption.c_str()));
    }
    ::database::ListPagePosition = 0;
    // The current row is kept as a position, so after sorting it usually stands for another hit.
    list_bar_.SetScrollPos(0, true);
  }
  RefreshListPage();
  PaintListIndicators();
}

// --- companion windows

void DatabaseList::OnDataDisplay() { colordiff::RunMultiAngleViewer(); }

void DatabaseList::OnDataEdit() {
  // No item comes back when the current row has no hit, and the editor answers false when there is
  // nothing to show anew; both leave the page alone.
  const std::optional<DetailItem> hit = DatabaseHitItem(CurrentHit());
  if (!hit) return;
  if (!EditDatabaseHit(hit->set_code, hit->entry, hit->step)) return;
  // The full list lets the time stamp settle before it reads the page again.
  if (variant_.full) platform::thread::SleepMs(1000);
  RefreshListPage();
}

namespace {

// AccuracyInput of database hit `hit`, read from its own set; false when it cannot be read.
bool FillAccuracyFromHit(int hit) {
  // The record is read into the store's shared blocks, unpacked from there and then copied field
  // by field into the global AccuracyInput. Another read in between would replace the blocks, so
  // nothing may access the database before the image blocks have been copied.
  core::DBSetSelector = DBHitTable.set_code[hit];
  if (::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, DBHitTable.entry[hit],
                                       DBHitTable.step[hit]) != 0)
    return false;
  ::database::LoadedRecords r;
  ::database::UnpackLoadedRecords(r);
  const ::database::CheckedEntry e = ::database::EntryFromRecords(r);
  core::AccuracyInputRecord& in = core::AccuracyInput;
  // Cleared only after the read has succeeded, so a failed read leaves the previous input as it
  // was. Clearing also empties the formula form that this hit's coat code does not fill.
  core::ClearAccuracyInput();
  for (int k = 0; k < 5; ++k) in.Texts[k] = e.header[static_cast<std::size_t>(k)];
  in.StandardSpectra = e.standard;
  in.TrialSpectra = e.trial;
  in.SubstrateSpectra = e.substrate;
  // The two-dimensional bands are copied as 21 values in a row, which is right only while source
  // and target have the same row length.
  std::copy(&e.standard_image_bands[0][0], &e.standard_image_bands[0][0] + 21, &in.StandardBands[0][0]);
  std::copy(&e.image_bands[0][0], &e.image_bands[0][0] + 21, &in.TrialBands[0][0]);
  // The read leaves the entry's and the step's three image angles in the store's blocks.
  in.StandardImageStats = ::database::DBEntryImageBlocks;
  in.TrialImageStats = ::database::DBStepImageBlocks;
  // Both forms share the step's formula bytes: only the form of the step's coat code is a
  // formula, and a step of an unknown code hands over none.
  if (core::IsGroupedCoatCode(e.coat_code))
    for (int i = 0; i < core::kGroupedSlots; ++i)
      in.GroupedIds[i] = e.grouped.Ids[i], in.GroupedAmounts[i] = e.grouped.Amounts[i];
  if (core::IsSlotCoatCode(e.coat_code))
    for (int k = 0; k < core::kSlotCount; ++k) {
      in.SlotIds[k] = e.slots.Ids[k];
      in.SlotLayers[k] = e.slots.Layers[k];
      in.SlotClasses[k] = e.slots.Classes[k];
      in.SlotAmounts[k] = e.slots.Amounts[k];
    }
  in.StructureCode = e.coat_code;
  constexpr int kEntryPart = 0, kStepPart = 1;
  core::FillAccuracyImagePaths(core::kImageSourceDatabase, kEntryPart, kStepPart, DBHitTable.entry[hit],
                               DBHitTable.step[hit]);
  return true;
}

}  // namespace

void DatabaseList::OnAccuracy() {
  const int hit = CurrentHit();
  // The accuracy window works on the global input, so it is opened only after that has been filled
  // from this hit.
  if (hit < 0 || !FillAccuracyFromHit(hit)) return;
  primarydata::RunAccuracyCheck();
}

void DatabaseList::OnDataCheck() {
  // Opened from the list, the check waits for its start button.
  core::DBCheckAutoParams.automatic = 0;
  RunDatabaseCheck();
  if (variant_.full) {
    // The check may have changed the entries or left its findings as the hits: the keys and
    // orders are built anew, and the list starts again as it opened.
    // A sort title would name an order the list no longer shows.
    if (::database::ListSortState != ::database::kSortRecording) SetWindowText("Data Base");
    OpenListState();
    RefreshListPage();
    PaintListIndicators();
    return;
  }
  // A consistency check or "Auto with List" may have left its findings as the hits.
  ::database::ListCurrentPosition = std::clamp(::database::ListCurrentPosition, 0, std::max(HitCount() - 1, 0));
  ::database::KeepCurrentRowVisible();
  // The compact window keeps its display modes and, where it still exists, its row. As the number
  // of hits may have changed, the row is clamped first and the bar rebuilt from the resulting
  // page.
  SetUpListBar(::database::ListPagePosition);
  RefreshListPage();
  PaintListIndicators();
}

void DatabaseList::OnColourCoordinate() {
  // An IDOK from the companion window closes the list with IDOK as well, so the caller sees the
  // same answer as after Read Data. Any other answer returns to the list unchanged. The two 3D
  // windows below follow the same rule.
  if (colourtools::RunColourPalette(1) == ui::IDOK) EndDialog(ui::IDOK);
}

void DatabaseList::OnColourCoordinate3d() {
  if (database::RunColourCoordinate3d() == ui::IDOK) EndDialog(ui::IDOK);
}

void DatabaseList::OnColourDifference3d() {
  if (database::RunColourDifference3d() == ui::IDOK) EndDialog(ui::IDOK);
}

void DatabaseList::OnColourComp() {
  // The path is printed through "%s", so a percent sign in it is plain text, and it is cut to the
  // buffer with its terminator.
  std::snprintf(core::PickedDataFilePath, sizeof core::PickedDataFilePath, "%s",
                platform::text::FromField(core::SettingsBlock.MeasureDataSetPath).c_str());
  colordiff::RunColourDifferenceTrend(core::kTrendFromHits);
}

void DatabaseList::OnDataFile() {
  const std::vector<int> marked = ::database::MarkedHits();
  core::MatchListSource = 2;
  // An unused pick is -1, so picks left from an earlier call must be wiped first. With nothing
  // marked all of them stay -1 and the window opens all the same.
  std::fill(std::begin(core::MatchListPicks), std::end(core::MatchListPicks), -1);
  const std::size_t taken = std::min(marked.size(), static_cast<std::size_t>(core::kMatchListPickCount));
  for (std::size_t i = 0; i < taken; ++i) {
    core::MatchListPicks[i] = DBHitTable.entry[marked[i]];
    core::MatchListPickSteps[i] = DBHitTable.step[marked[i]];
  }
  // Too many marks stop the command instead of opening the window with a part of them; the picks
  // that fitted have been written by then.
  if (marked.size() > taken) {
    Say("All selected data more than 1000.", prompt::MB_OK);
    return;
  }
  if (readings::RunColorMatchingData() == ui::IDOK) {
    RefreshListPage();
    PaintListIndicators();
  }
}

void DatabaseList::OnOption() {
  // For any other variant the button does nothing.
  if (core::DeltaEVariant == 2 || core::DeltaEVariant == 20) colourtools::RunCharacteristicsDialog(1);
}

void DatabaseList::OnReplace() {
  if (!DatabaseRight()) return;
  if (::database::MarkedHitCount() == 0) {
    Say("Nothing Selected Item.", prompt::MB_OK);
    return;
  }
  // A negative result means that nothing was replaced, so the page need not be read again.
  if (ReplaceMarkedHeaderTexts(*this) >= 0) {
    RefreshListPage();
    PaintListIndicators();
  }
}

void DatabaseList::OnRButtonDblClk(unsigned, ui::Point pt) {
  // Opens an explanation picture on a double click of the right button within fixed client pixels,
  // borders included, and only in the full window. The limits are not derived from the template,
  // so a change of layout has to be repeated here. The dialog takes the file name from a global,
  // which must be set first.
  if (!variant_.full || pt.x < 1125 || pt.x > 1288 || pt.y < 159 || pt.y > 168) return;
  std::snprintf(core::ExplanationFileName, sizeof core::ExplanationFileName, "%s", "EXPORT-1.bmp");
  Explanation explanation;
  explanation.DoModal();
}

// --- exports

void DatabaseList::OnDataExportText() {
  if (!::database::HitExportAllowed(variant_.caption)) return;
  int terms[12];
  // The exporter gets a copy, so whatever it does to the terms does not alter the flags the
  // indicators show.
  std::copy(core::ExportTerms, core::ExportTerms + 12, terms);
  ::database::HitExportVariant v;
  v.caption = variant_.caption;
  // The compact window's terms start from fixed values and not from the settings, so it also asks
  // for them not to be saved.
  if (!variant_.full) {
    v.one_line_style = false;
    v.extended_codes = false;
    v.save_terms = false;
    v.text_done = "Color Data Text Out Completed.";
  }
  ::database::ExportHitListText(terms, v);
}

void DatabaseList::OnDataExportBmp() {
  if (!::database::HitExportAllowed(variant_.caption)) return;
  ::database::HitExportVariant v;
  v.caption = variant_.caption;
  // Only the full window took its bitmap terms from the settings, so only it has them saved.
  v.save_terms = variant_.full;
  ::database::ExportHitListBitmaps(core::ExportBitmapTerms, v);
}

void DatabaseList::OnExportTermSet() {
  if (!::database::HitExportAllowed(variant_.caption)) return;
  if (RunExportTermSet() == ui::IDOK) PaintListIndicators();
}

// The term buttons' range holds the bitmap-term buttons too.
void DatabaseList::OnTermToggle(int id) {
  const int k =
      static_cast<int>(std::find(std::begin(kTermButtons), std::end(kTermButtons), id) - std::begin(kTermButtons));
  // A search that finds nothing ends at 8, the number of term buttons, so 8 means that the id is
  // not a term button.
  if (k == 8) {
    if (std::find(std::begin(kBitmapButtons), std::end(kBitmapButtons), id) != std::end(kBitmapButtons))
      OnBitmapTermToggle(id);
    return;
  }
  // The eighth button, index 7, switches term 10, the continuous export; the first seven switch
  // the term of their own index. A flag that is neither 0 nor 1 is left as it is.
  std::int32_t& flag = core::ExportTerms[k == 7 ? 10 : k];
  if (flag == 0 || flag == 1) flag = 1 - flag;
  core::ExportContinuous = core::ExportTerms[10];
  PaintListIndicators();
}

void DatabaseList::OnBitmapTermToggle(int id) {
  // The id must be one of the bitmap buttons, because a search without a match would give an index
  // past the five terms. OnTermToggle checks this before it calls.
  const int k = static_cast<int>(std::find(std::begin(kBitmapButtons), std::end(kBitmapButtons), id) -
                                 std::begin(kBitmapButtons));
  std::int32_t& flag = core::ExportBitmapTerms[k];
  if (flag == 0 || flag == 1) flag = 1 - flag;
  PaintListIndicators();
}

const ui::MessageMap* DatabaseList::GetMessageMap() const {
  using M = ui::MessageMapOf<DatabaseList>;
  // The ranges need consecutive ids from first to last. The bitmap-term buttons have no entry of
  // their own and reach their handler through OnTermToggle.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&DatabaseList::OnPaint),
                                      M::VScroll(&DatabaseList::OnVScroll),
                                      M::HScroll(&DatabaseList::OnHScroll),
                                      M::MouseWheel(&DatabaseList::OnMouseWheel),
                                      M::CtlColor(&DatabaseList::OnCtlColor),
                                      M::Mouse(ui::WM_RBUTTONDBLCLK, &DatabaseList::OnRButtonDblClk),
                                      M::ClickedRange(kRowButton, kRowButton + 4, &DatabaseList::OnRowButton),
                                      M::Clicked(kReadData, &DatabaseList::OnReadData),
                                      M::Clicked(kReturn, &DatabaseList::OnReturn),
                                      M::Clicked(kReadDataWithHistory, &DatabaseList::OnReadDataWithHistory),
                                      M::Clicked(kAmountToggle, &DatabaseList::OnAmountToggle),
                                      M::Clicked(kFormulaPart, &DatabaseList::OnFormulaPartToggle),
                                      M::Clicked(kImage, &DatabaseList::OnImage),
                                      M::Clicked(kGraph, &DatabaseList::OnGraph),
                                      M::Clicked(kSelectContinue, &DatabaseList::OnSelectContinue),
                                      M::Clicked(kSelectAll, &DatabaseList::OnSelectAll),
                                      M::Clicked(kUnSelect, &DatabaseList::OnUnSelect),
                                      M::Clicked(kChangeActivation, &DatabaseList::OnChangeActivation),
                                      M::Clicked(kChangeActivationAll, &DatabaseList::OnChangeActivationAll),
                                      M::Clicked(kDelete, &DatabaseList::OnDelete),
                                      M::Clicked(kDeleteAll, &DatabaseList::OnDeleteAll),
                                      M::ClickedRange(kSortButtons[0], kSortButtons[7], &DatabaseList::OnSort),
                                      M::Clicked(kDataDisplay, &DatabaseList::OnDataDisplay),
                                      M::Clicked(kDataEdit, &DatabaseList::OnDataEdit),
                                      M::Clicked(kAccuracy, &DatabaseList::OnAccuracy),
                                      M::Clicked(kDataCheck, &DatabaseList::OnDataCheck),
                                      M::Clicked(kColourCoordinate, &DatabaseList::OnColourCoordinate),
                                      M::Clicked(kColourCoordinate3d, &DatabaseList::OnColourCoordinate3d),
                                      M::Clicked(kColourDifference3d, &DatabaseList::OnColourDifference3d),
                                      M::Clicked(kColourComp, &DatabaseList::OnColourComp),
                                      M::Clicked(kDataFile, &DatabaseList::OnDataFile),
                                      M::Clicked(kOption, &DatabaseList::OnOption),
                                      M::Clicked(kReplace, &DatabaseList::OnReplace),
                                      M::Clicked(kExportText, &DatabaseList::OnDataExportText),
                                      M::Clicked(kExportBitmap, &DatabaseList::OnDataExportBmp),
                                      M::Clicked(kExportTermSet, &DatabaseList::OnExportTermSet),
                                      M::ClickedRange(kTermButtons[0], kTermButtons[7], &DatabaseList::OnTermToggle),
                                  });
  return &map;
}

// The list object lives only for this call. Its destructor closes the hit list after the window
// has gone, so the caller gets the answer with the list already closed.
int RunResultList() {
  CDBDisp list;
  return list.DoModal();
}

// Answers IDOK after Read Data and IDCANCEL after Return, which is how a caller such as
// SearchJoined decides whether to close too.
int RunResultListLite() {
  DBDispLite list;
  return list.DoModal();
}

}  // namespace gui::database
