/*
 * Runs two modal pickers that show ten rows of colorants or works with name, colour swatches and
 * sample images, and commit the chosen one. CZQMasterWpx does nearly all the work from a
 * CategoryFace that supplies template, texts, click areas and edition rules; CZQMasterKvrs passes
 * another face and adds an edit mode. Opening a list or switching its category runs OnInitDialog,
 * which fills the tables, builds the order and empties the row cache. Painting then asks
 * RowColours for each visible row, which computes it at first use. The list state and the current
 * kind are globals, so they are shared beyond one dialog object.
 */
#include "gui/pickers/category_picker.h"

#include <algorithm>
#include <cstring>

#include "core/colour/screen_colours.h"
#include "core/data/edition.h"
#include "core/data/formula_types.h"
#include "core/data/records/history_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/two_coat_model.h"
#include "gui/common/edition_colours.h"
#include "gui/pickers/master_input.h"
#include "gui/pickers/open.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::pickers {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// The ten row buttons are not evenly spaced: the first step is 29 units, the later ones 28.
constexpr int kRowButtonY[10] = {73, 102, 130, 158, 186, 214, 242, 270, 298, 326};
constexpr int kPictureHost = 2220;
constexpr std::uint32_t kInvisibleOwnerDraw = ui::kHidden;

// Slots 6 to 15 belong to the ten row buttons, so the controls after them start at 16. A control
// added here needs a larger array and a free index.
constexpr auto kControls = [] {
  std::array<ui::ControlTemplate, 19> c{};
  c[0] = {kCategoryStripId, ControlKind::kFrame, "", 280, 11, 96, 30};
  c[1] = {kSeqId, ControlKind::kOwnerDrawButton, "Seq.", 63, 48, 25, 19, 0, 0, kInvisibleOwnerDraw};
  c[2] = {kNameId, ControlKind::kOwnerDrawButton, "Name", 89, 48, 131, 19, 0, 0, kInvisibleOwnerDraw};
  c[3] = {kColorId, ControlKind::kOwnerDrawButton, "Color", 221, 48, 125, 19, 0, 0, kInvisibleOwnerDraw};
  c[4] = {kGridId, ControlKind::kFrame, "", 63, 70, 283, 283};
  c[5] = {kScrollBarId, ControlKind::kScrollBar, "", 361, 70, 14, 283, ui::SBS_VERT};
  for (int r = 0; r < 10; ++r)
    c[6 + r] = {kFirstRowButtonId + r, ControlKind::kOwnerDrawButton, "", 24, kRowButtonY[r], 33, 26, 0, 0,
                kInvisibleOwnerDraw};
  c[16] = {kPictureHost, ControlKind::kFrame, "", 0, 0, 5, 6};
  c[17] = {ui::IDOK, ControlKind::kOwnerDrawButton, "Ok", 146, 358, 58, 27, 0, 0, kInvisibleOwnerDraw};
  c[18] = {ui::IDCANCEL, ControlKind::kOwnerDrawButton, "Return", 207, 358, 58, 27, 0, 0, kInvisibleOwnerDraw};
  return c;
}();
constexpr ui::DialogTemplate kTemplate{kCategoryPickerDialogId,
                                       "",
                                       394,
                                       387,
                                       "MS UI Gothic",
                                       11,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

const GridFace kFace{10,
                     10.0f,
                     10.0f,
                     gfx::RGB(0, 0, 0),
                     gfx::RGB(150, 200, 200),
                     gfx::RGB(150, 200, 200),
                     gfx::RGB(0, 0, 0),
                     graphs::FlopSwatchLayout{0, 0, 12, graphs::kFlopPairsFromFace, 1}};

// The first index is the result of TextColumn, the second the kind up to kCategoryAll = 5.
// TextColumn can also give -1, so both are checked before use.
constexpr const char* const kWpxTitles[2][6] = {
    {"ABSORPTION", "METALLIC", "PEARLE", "FLOP", "TARGET COLOR", "ALL MATERIAL"},
    {"着色ベース一覧", "メタリックベース一覧", "パールベース一覧", "フロップ調整材一覧", "調色リスト", "全ベース一覧"}};
constexpr const char* const kWpxLabels[2][6] = {
    {"  COLOR BASE ", "METALLIC BASE", "  PEARL BASE ", "FF CONTROLER ", "  WORK LIST  ", "  ALL BASE   "},
    {" 着色材ベース ", "  メタリック  ", " パールベース ", "フロップ調整材", "  調色リスト  ", " 全ベース一覧 "}};

// Row rectangles, the painted buttons and the category squares (client pixels, bounds in).
constexpr int kRowTop[10] = {116, 171, 228, 284, 341, 396, 452, 510, 564, 619};
constexpr int kRowBottom[10] = {153, 208, 265, 321, 378, 433, 489, 547, 601, 656};
constexpr int kNumberBoxY[10] = {138, 191, 245, 299, 352, 404, 457, 511, 564, 616};
int RowAt(ui::Point pt) {
  // Both bounds count as inside. The gaps between rows belong to none: y = 160 lies between 153
  // and 171 and gives -1.
  if (pt.x < 95 || pt.x > 494) return -1;
  for (int r = 0; r < 10; ++r)
    if (pt.y >= kRowTop[r] && pt.y <= kRowBottom[r]) return r;
  return -1;
}
// The picture's areas press the hidden OK, Return and sort buttons; the number boxes and the
// category squares press commands of their own, by row and by category.
enum Action : int {
  kNone = 0,
  kOk = ui::IDOK,
  kReturn = ui::IDCANCEL,
  kSeq = kSeqId,
  kName = kNameId,
  kColor = kColorId,
  // Row r presses 2850 + r, up to 2859, and kind k presses 2870 + k, up to 2875. The ranges in
  // GetMessageMap and the subtractions in the two area handlers depend on these bases.
  kNumber0 = 2850,
  kCategory0 = 2870
};
const auto kClicks = [] {
  std::array<ClickArea, 20> a{};
  a[0] = {{282, 682, 405, 717}, kOk};
  a[1] = {{413, 682, 536, 717}, kReturn};
  a[2] = {{131, 104, 185, 123}, kSeq};
  a[3] = {{193, 104, 452, 123}, kName};
  a[4] = {{456, 104, 684, 123}, kColor};
  for (int r = 0; r < 10; ++r) a[5 + r] = {{39, kNumberBoxY[r], 101, kNumberBoxY[r] + 37}, kNumber0 + r};
  constexpr int kSquareKinds[5] = {0, 1, 2, 3, kCategoryAll};
  // The fifth square skips kind 4 and stands for all bases: k = 4 covers x 710 to 735 and presses
  // 2875.
  for (int k = 0; k < 5; ++k) a[15 + k] = {{570 + 35 * k, 60, 595 + 35 * k, 75}, kCategory0 + kSquareKinds[k]};
  return a;
}();

// Five edges make four touching columns: column c runs from entry c to entry c + 1.
constexpr int kColorantColumnX[5] = {330, 360, 375, 390, 405};
// The eight columns form four pairs, a target beside a trial, with a gap of 4 pixels between
// pairs.
constexpr int kWorkColumnX[8][2] = {{330, 358}, {358, 386}, {390, 418}, {418, 446},
                                    {450, 478}, {478, 506}, {510, 538}, {538, 565}};

// The display block of each category: (group, block).
constexpr int kDisplayBlock[4][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 1}};

constexpr CategoryEdition kWpxEditions[] = {{.edition = 12, .picture_face = true, .coded_names = true}};

const CategoryFace kWpxFace{&kTemplate,
                            kWpxTitles,
                            kWpxLabels,
                            false,
                            true,
                            kClicks,
                            24,
                            {4, 5},
                            40,
                            55,
                            {{10, 35}, {45, 70}, {80, 105}, {115, 140}, {150, 175}},
                            kWpxEditions,
                            false};

// --- CZQMasterKvrs

constexpr int kKvrsRowY[10] = {50, 72, 94, 116, 138, 160, 182, 204, 226, 248};
// Here the sort, row, OK and Cancel buttons are visible controls. The second Edit Mode button at
// index 21 is hidden, and both run the same handler.
constexpr auto kKvrsControls = [] {
  std::array<ui::ControlTemplate, 22> c{};
  c[0] = {kCategoryStripId, ControlKind::kFrame, "", 46, 3, 250, 25};
  c[1] = {kSeqId, ControlKind::kOwnerDrawButton, "Seq.", 46, 30, 22, 16};
  c[2] = {kNameId, ControlKind::kOwnerDrawButton, "Name", 69, 30, 116, 16};
  c[3] = {kColorId, ControlKind::kOwnerDrawButton, "Color", 185, 30, 112, 16};
  c[4] = {kGridId, ControlKind::kFrame, "", 46, 48, 251, 223};
  c[5] = {kScrollBarId, ControlKind::kScrollBar, "", 303, 48, 14, 223, ui::SBS_VERT};
  for (int r = 0; r < 10; ++r)
    c[6 + r] = {kFirstRowButtonId + r, ControlKind::kOwnerDrawButton, "", 5, kKvrsRowY[r], 37, 21};
  c[16] = {kPictureHost, ControlKind::kFrame, "", 0, 0, 5, 7};
  c[17] = {kEditModeIndicatorId, ControlKind::kFrame, "", 5, 274, 6, 18};
  c[18] = {kEditModeId, ControlKind::kButton, "Edit Mode", 12, 274, 62, 18};
  c[19] = {ui::IDOK, ControlKind::kOwnerDrawButton, "OK", 101, 274, 66, 18};
  c[20] = {ui::IDCANCEL, ControlKind::kOwnerDrawButton, "Cancel", 170, 274, 66, 18};
  c[21] = {kEditModeHiddenId, ControlKind::kOwnerDrawButton, "Edit Mode", 244, 274, 62, 18, 0, 0, ui::kHidden};
  return c;
}();
constexpr ui::DialogTemplate kKvrsTemplate{
    kKvrsDialogId, "", 326, 294, "Meiryo UI", 11, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
    kKvrsControls};
constexpr const char* const kKvrsTitles[2][6] = {
    {"ABSORPTION", "METALLIC", "PEARL", "FLOP", "TARGET COLOR", "ALL MATERIAL"},
    {"着色ベース一覧", "メタリックベース一覧", "パールベース一覧", "フロップ調整材一覧", "調色リスト", "全ベース一覧"}};
constexpr const char* const kKvrsLabels[2][6] = {
    {"COLOR BASE   ", "METALLIC BASE", "PEARL BASE   ", "FF CONTROLER ", "WORK LIST    ", "ALL BASE     "},
    {"着色材ベース  ", "メタリック    ", "パールベース  ", "フロップ調整材", "調色リスト    ", "全ベース一覧  "}};
// Just the category squares need click areas in this face, because its buttons take their own
// clicks.
constexpr ClickArea kKvrsSquares[] = {
    {{465, 28, 490, 49}, kCategory0 + 0},
    {{499, 28, 525, 49}, kCategory0 + 1},
    {{535, 28, 560, 49}, kCategory0 + 2},
    {{570, 28, 595, 49}, kCategory0 + 3},
    {{605, 28, 642, 49}, kCategory0 + kCategoryAll},
};
// An edition not listed gets the default rules, so a rule that is not named here is simply off for
// it.
constexpr CategoryEdition kKvrsEditions[] = {
    {.edition = 9, .grey_brushes = true},
    {.edition = 10, .single_colour_column = true, .edit_mode = true},
    {.edition = 12, .picture_face = true, .coded_names = true},
};
const CategoryFace kKvrsFace{&kKvrsTemplate,
                             kKvrsTitles,
                             kKvrsLabels,
                             true,
                             false,
                             kKvrsSquares,
                             28,
                             {15, 20},
                             20,
                             40,
                             {{360, 385}, {395, 420}, {430, 455}, {465, 490}, {500, 535}},
                             kKvrsEditions,
                             true};

}  // namespace

core::GroupedFormula CategoryLadderFormula(int category, int n, int step, const CategoryRowRules& rules) {
  core::GroupedFormula f;
  // Id -1 with amount 0 marks an unused slot. An invalid category, slot number or out-of-range
  // colorant returns this empty formula.
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  std::fill(std::begin(f.Amounts), std::end(f.Amounts), 0.0);
  if (category < core::kAbsorption || category > core::kFlopControl || n < 0 || n >= core::kColorantSlots) return f;
  static constexpr int kSlot0[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  // One part rises with the square of the step and the other falls in a straight line. Step 5
  // gives 0.25 and 0.5, so the two factors do not add up to 1. At step 0 the rising part is
  // absent, at step 10 the falling one.
  const double rise = (step / 10.0) * (step / 10.0), fall = (10 - step) / 10.0;
  // An absorption colorant is the rising part against the reference metallic, so its ladder runs
  // from pure metallic to the pure colorant. The other categories run the opposite way, from the
  // pure colorant to the absorption reference.
  if (category == core::kAbsorption) {
    const int metallic = core::StdMetallicIndex;
    f.Ids[core::kMetallicSlot0] = metallic;
    f.Amounts[core::kMetallicSlot0] = LadderAmount(core::kMetallic, metallic) * fall;
    f.Ids[0] = n;
    f.Amounts[0] = LadderAmount(core::kAbsorption, n) * rise;
    return f;
  }
  const int absorption = rules.standard_black ? core::StdBlackIndex : core::ClReferenceIndex;
  // Without the flop_ratio rule a flop colorant takes its full amount from FfLevelConc, not from
  // LadderAmount.
  const double amount =
      category == core::kFlopControl && !rules.flop_ratio ? core::FfLevelConc[n][2] : LadderAmount(category, n);
  // The colorant goes into the first slot of its own category's group; slot 0 is the absorption
  // group's and takes the reference.
  f.Ids[kSlot0[category]] = n;
  f.Amounts[kSlot0[category]] = amount * fall;
  f.Ids[0] = absorption;
  f.Amounts[0] = LadderAmount(core::kAbsorption, absorption) * rise;
  return f;
}

CategoryRowColours ComputeCategoryRow(int category, int n, const CategoryRowRules& rules) {
  CategoryRowColours row;
  // A first geometry of 0 or more from the rules wins; a negative one leaves the choice to
  // MinusFifteenOffset.
  const int offset = rules.first_geometry >= 0 ? rules.first_geometry : MinusFifteenOffset();
  if (category == core::kMasterPickTarget) {
    // A work without target spectra returns with has_data still false, and no history is read for
    // it.
    if (n < 0 || n >= core::kWorkCount || !HoldsData(core::WorkTable[n].TargetSpectra)) return row;
    row.has_data = true;
    for (int k = 0; k < 4; ++k) {
      // The target is repeated beside each of the four trials, in columns 0, 2, 4 and 6, so each
      // trial can be compared with its neighbour.
      BlockColours(core::WorkTable[n].TargetSpectra, offset, row.columns[2 * k]);
      // The trial of step k read into a local record: the current work's history stays.
      core::HistoryRecord trial{};
      // The read fills shared buffers, so they have to be unpacked before the next k reads again.
      // If the read fails, trial stays as initialised and its column is still computed from that.
      if (core::AccessHistoryData(n, k, core::kHistoryReadBuffers) == 0) core::UnpackHistoryBuffers(trial);
      BlockColours(trial.TrialSpectra, offset, row.columns[2 * k + 1]);
    }
    return row;
  }
  if (category < core::kAbsorption || category > core::kFlopControl || n < 0 || n >= core::kColorantSlots) return row;
  // The first block alone decides whether the colorant has data. Without it the ladder is not
  // computed at all.
  row.has_data = HoldsData(ColorantBlock(category, 0, 0, n));
  if (!row.has_data) return row;
  BlockColours(ColorantBlock(category, kDisplayBlock[category][0], kDisplayBlock[category][1], n), offset, row.display);
  for (int c = 0; c < 4; ++c)
    BlockColours(
        ColorantBlock(category, kColorantColumnBlocks[category][c][0], kColorantColumnBlocks[category][c][1], n),
        offset, row.columns[c]);
  static const core::AngleSpectra kWhiteSubstrate{};
  // Eleven mixtures are calculated for one colorant. This is the expensive part of a row and the
  // reason RowColours keeps its results.
  for (int u = 0; u <= 10; ++u) {
    const core::GroupedFormula f = CategoryLadderFormula(category, n, u, rules);
    core::AngleSpectra mixture{};
    if (rules.corrected_prediction)
      engine::SimulateTwoCoatReflectance(engine::GroupsOf(f), mixture, kWhiteSubstrate, 0);
    else
      engine::ComputeTwoCoatReflectance(engine::GroupsOf(f), mixture, kWhiteSubstrate, 0);
    BlockColours(mixture, offset, row.ladder[u]);
  }
  return row;
}

CZQMasterWpx::CZQMasterWpx(ui::Window parent) : CZQMasterWpx(kWpxFace, parent) {}

CZQMasterWpx::CZQMasterWpx(const CategoryFace& face, ui::Window parent)
    : PickerBase(*face.dialog_template, kFace, core::PickerListState, parent), category_face_(face) {}

// The row of the text tables: 0 English, 1 Japanese, -1 none.
int CZQMasterWpx::TextColumn() const {
  static constexpr core::LocalChoice<int> kColumn{0, 1};
  // Own gives a value for languages with a text of their own. For the rest the face decides
  // between the English row and -1, and callers must test for -1 before indexing a text table.
  return kColumn.Own(core::CurrentLanguage).value_or(category_face_.english_for_other_languages ? 0 : -1);
}

const CategoryEdition& CZQMasterWpx::EditionRules() const {
  static constexpr CategoryEdition kNoRules{};
  // The first matching row wins. The reference points to static data, so it stays good after the
  // call.
  for (const CategoryEdition& row : category_face_.editions)
    if (row.edition == core::EditionCode) return row;
  return kNoRules;
}

bool CZQMasterWpx::OnInitDialog() {
  // SwitchCategory runs this method again on an open dialog, so each step has to bear repetition.
  PickerBase::OnInitDialog();
  const int kind = Kind();
  const int column = TextColumn();
  if (column >= 0 && kind >= 0 && kind <= kCategoryAll) SetWindowText(category_face_.titles[column][kind]);
  OpenCategoryList(list_);
  static constexpr core::LocalText kFacePicture{"C:\\Corvane\\TL_WPX\\WPX_MASTER_ENG.bmp",
                                                "C:\\Corvane\\TL_WPX\\WPX_MASTER.bmp"};
  face_picture_.Load(ShowsPicture() ? std::string(kFacePicture.Current()) : std::string());
  // The all-bases list is built from this table, so it must be filled before CategorySeqOrder. For
  // the other kinds the call just clears it.
  FillAllBaseTable(kind);
  ForgetRows();
  // OpenCategoryList has set the direction to 1; the flip in here turns it to 0, so a new list
  // starts in ascending slot order.
  CategorySeqOrder(list_, kind);
  ResetScrollBar();
  // The pending test keeps a category switch from making the brushes again.
  if (BrushesPending()) {
    const core::EditionProfile& edition = core::CurrentEdition();
    // Tablet editions use their own colours, then come editions with grey_brushes, and others get
    // no brush. OnCtlColor and OnDrawItem repeat this choice, because brushes_made_ becomes true
    // even when no brush was created.
    const core::OwnerDrawColours* colours = edition.tablet_dialogs        ? &edition.dialog_colours
                                            : EditionRules().grey_brushes ? &core::edition_detail::kGreyTablet
                                                                          : nullptr;
    if (colours) {
      dialog_brush_ = gfx::Brush::Solid(ToColour(colours->background));
      button_brush_ = gfx::Brush::Solid(ToColour(colours->button_face));
    }
    brushes_made_ = true;
    BrushesDone();
  }
  if (category_face_.startup_timer) SetTimer(1, 200);
  return true;
}

// OK picks the highlighted row; without one it says so and stays.
void CZQMasterWpx::OnOK() {
  if (list_.HighlightEntry == -1) {
    // Only English and Japanese say so, also where the other languages get English titles.
    static constexpr core::LocalText kNoItem{"No Item Selected.", "対象が選択されていません。"};
    if (const std::string_view text = kNoItem.Spoken(); !text.empty()) MessageBox(text);
    return;
  }
  // The dialog stays open when CommitPick refuses the pick.
  if (CommitPick(CategoryPick(Kind(), list_.HighlightEntry))) EndDialog(ui::IDOK);
}

void CZQMasterWpx::RowCommand(int row) {
  // The row is a place on the screen; EntryAt turns it into an entry under the current scroll
  // position, with -1 for an empty row.
  if (CommitPick(CategoryPick(Kind(), EntryAt(list_, row)))) EndDialog(ui::IDOK);
}

void CZQMasterWpx::SwitchCategory(int kind) {
  // Pressing the square of the current category keeps its order, scroll position and highlight,
  // all of which a new start would reset.
  if (kind == Kind()) return;
  core::MasterPickerArgs.Kind = kind;
  // The call is virtual, so in CZQMasterKvrs it also resets the edit mode. The kind has to be
  // stored first, as the initialisation reads it.
  OnInitDialog();
  PaintGrid();
  PaintStrip();
}

void CZQMasterWpx::ForgetRows() {
  // Colours and images go together, since both belong to the colorant and go out of date with it.
  rows_.clear();
  images_.Clear();
}

const CategoryRowColours& CZQMasterWpx::RowColours(int entry) {
  const int kind = Kind();
  // An all-bases entry is translated to the colorant's own category and number; the clamp bounds
  // the table index.
  const int category = kind == kCategoryAll ? core::AllBaseTable.Category[std::clamp(entry, 0, 2999)] : kind;
  const int number = kind == kCategoryAll ? core::AllBaseTable.Number[std::clamp(entry, 0, 2999)] : entry;
  // Numbers stay below 1000, so keys of different categories cannot meet: category 2, number 7
  // gives 2007. ForgetRows empties the map, so the returned reference must not be held across it.
  const int key = category * 1000 + number;
  auto it = rows_.find(key);
  if (it == rows_.end()) it = rows_.emplace(key, ComputeCategoryRow(category, number)).first;
  return it->second;
}

void CZQMasterWpx::PaintRows(gfx::Canvas& dc, float row_height) {
  const int kind = Kind();
  dc.SelectFont(
      gfx::Font::Create(27, 8, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetBkMode(gfx::OPAQUE);
  // The cut of three characters matches the prefix OnNameWpx skips, so coded names appear in the
  // order their visible part suggests. Work names are shown whole.
  const bool skip_prefix = EditionRules().coded_names && kind != core::kMasterPickTarget;
  for (int r = 0; r < 10; ++r) {
    const int e = EntryAt(list_, r);
    const int top = static_cast<int>(static_cast<float>(r) * row_height);
    // The highlight follows the entry and not the row, so it moves with the list when it is
    // scrolled or sorted. The test for -1 keeps empty rows dark when nothing is highlighted.
    const bool lit = e != -1 && e == list_.HighlightEntry;
    dc.SetBkColor(lit ? kFace.lit_background : kFace.background);
    dc.SetTextColor(lit ? kFace.lit_text : kFace.text);
    std::string name(CategoryEntryName(kind, e));
    if (skip_prefix) name = name.size() > 3 ? name.substr(3) : std::string();
    // The shown number is the slot plus 1. Padding the name to 30 characters with an opaque
    // background overwrites what a longer name left in the row.
    dc.TextOut(4, top + 11, e < 0 ? std::string(28, ' ') : platform::text::Format(" %03d: %-30s", e + 1, name.c_str()));
    // The conditional yields a temporary whose life the reference extends, so row is a copy of the
    // cached entry and not the entry itself.
    const CategoryRowColours& row = e < 0 ? CategoryRowColours{} : RowColours(e);
    if (!row.has_data) {
      // The black area from 330 to 565 covers all swatch and image places, so nothing of the row
      // shown there before remains.
      dc.FillSolidRect(gfx::Rect{330, top + 1, 565, static_cast<int>(static_cast<float>(r + 1) * row_height) + 1},
                       gfx::RGB(0, 0, 0));
      continue;
    }
    graphs::FlopSwatchLayout strip = kFace.swatch;
    if (kind == core::kMasterPickTarget) {
      for (int c = 0; c < 8; ++c) {
        // The copy of the layout keeps the face's other settings; just the left and right edges
        // change from column to column.
        strip.left = kWorkColumnX[c][0], strip.right = kWorkColumnX[c][1];
        graphs::PaintFlopSwatch(dc, row.columns[c], strip, r, row_height);
      }
      continue;
    }
    // This edition shows the display block as one wide swatch in place of the four block columns
    // and the ladder.
    if (EditionRules().single_colour_column) {
      strip.left = 400, strip.right = 500;
      graphs::PaintFlopSwatch(dc, row.display, strip, r, row_height);
    } else {
      for (int c = 0; c < 4; ++c) {
        strip.left = kColorantColumnX[c], strip.right = kColorantColumnX[c + 1];
        graphs::PaintFlopSwatch(dc, row.columns[c], strip, r, row_height);
      }
      for (int u = 0; u <= 10; ++u) {
        // Each ladder step is 5 pixels wide: step 0 covers 407 to 412 and step 10 covers 457 to
        // 462, which ends just before the first image at 465.
        strip.left = 407 + 5 * u, strip.right = 412 + 5 * u;
        graphs::PaintFlopSwatch(dc, row.ladder[u], strip, r, row_height);
      }
    }
    // No clamp is needed here, since empty rows have already left the loop and e is at least 0.
    const int category = kind == kCategoryAll ? core::AllBaseTable.Category[e] : kind;
    const int number = kind == kCategoryAll ? core::AllBaseTable.Number[e] : e;
    // The absorption rows show the reference metallic colorant's images.
    const bool absorption = category == core::kAbsorption;
    const int image_category = absorption ? core::kMetallic : category;
    const int image_colorant = absorption ? core::StdMetallicIndex : number;
    const int type = absorption ? 1 : 0;
    // This tests the row's own category, not image_category, so an absorption row gets 1 although
    // its images come from the metallic group.
    const int second_index = category == core::kMetallic || category == core::kPearl ? 0 : 1;
    const std::string paths[2] = {core::BuildSampleImagePath(2, image_category, image_colorant, 1, type, 1),
                                  core::BuildSampleImagePath(2, image_category, image_colorant, second_index, type, 2)};
    // Two 49-pixel squares go at x 465 and 515, one pixel below the row's top. An image that
    // cannot be had is skipped.
    for (int i = 0; i < 2; ++i)
      if (const gfx::Image* image = images_.Get(paths[i]))
        dc.BitBlt(465 + 50 * i, static_cast<int>(static_cast<float>(r) * row_height + 1.0f), 49, 49, *image, 0, 0,
                  gfx::SRCCOPY);
  }
}

void CZQMasterWpx::PaintStrip() {
  ui::Window strip = GetDlgItem<ui::Window>(kCategoryStripId);
  if (!strip) return;
  const CategoryFace& f = category_face_;
  // The strip is painted directly and not through a paint message, so whatever changes the
  // category has to call this method itself.
  ui::ClientDC dc(strip);
  dc.SelectFont(gfx::Font::Create(f.strip_font_height, 12, 0, 0, gfx::FW_NORMAL, false, false, false,
                                  gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  // The whole strip is cleared first, since without a text for the language no label would replace
  // the old one.
  dc.FillSolidRect(strip.GetClientRect(), gfx::RGB(0, 0, 0));
  const int kind = Kind();
  if (const int column = TextColumn(); column >= 0 && kind >= 0 && kind <= kCategoryAll) {
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetTextColor(gfx::RGB(150, 200, 200));
    dc.TextOut(f.label_at.x, f.label_at.y, f.labels[column][kind]);
  }
  constexpr int kSquareKinds[5] = {0, 1, 2, 3, kCategoryAll};
  for (int k = 0; k < 5; ++k) {
    // In the works list the squares are all dark; otherwise the current category's square is green
    // and the others grey.
    const gfx::Color colour = kind == core::kMasterPickTarget ? gfx::RGB(30, 30, 30)
                              : kind == kSquareKinds[k]       ? gfx::RGB(100, 250, 100)
                                                              : gfx::RGB(150, 150, 150);
    dc.FillSolidRect(gfx::Rect{f.square_x[k][0], f.square_top, f.square_x[k][1], f.square_bottom}, colour);
  }
}

void CZQMasterWpx::OnPaintWpx() {
  ui::PaintDC dc(*this);
  // The picture is the background, so it must go down before grid and strip.
  if (ShowsPicture()) face_picture_.Draw(dc);
  PaintGrid();
  PaintStrip();
}

void CZQMasterWpx::OnTimerWpx(std::uintptr_t) {
  PaintGrid();
  PaintStrip();
  // The timer serves for one extra paint after opening and ends itself here.
  KillTimer(1);
}

// After an order the whole dialog is painted again: the edition's face, the list, the strip.
void CZQMasterWpx::Rebuilt() {
  // A rebuilt list starts at its first row again, so the scroll bar has to follow before anything
  // is painted.
  ResetScrollBar();
  if (ShowsPicture()) {
    ui::ClientDC dc(*this);
    face_picture_.Draw(dc);
  }
  PaintGrid();
  PaintStrip();
}

void CZQMasterWpx::OnSeqWpx() {
  CategorySeqOrder(list_, Kind());
  Rebuilt();
}
void CZQMasterWpx::OnNameWpx() {
  const bool whole_names = core::CurrentEdition().tablet_dialogs || category_face_.tablet_rules_everywhere;
  // Coded names are sorted past their three characters and whole names from the start. Elsewhere
  // the entries get empty keys, so the button still flips its flag but the list stays in Seq.
  // order.
  CategoryNameOrder(list_, Kind(), EditionRules().coded_names ? 3 : whole_names ? 0 : kNoNameKeys);
  Rebuilt();
}
void CZQMasterWpx::OnColorWpx() {
  // Without this the all-bases list would be repainted from the top although its order had not
  // changed.
  if (Kind() == kCategoryAll) return;
  CategoryColorOrder(list_, Kind());
  Rebuilt();
}

void CZQMasterWpx::OnVScrollWpx(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kScrollBarId) return;
  // A scroll is carried out just when ScrollTarget gives a new top row; an empty result leaves the
  // grid untouched.
  if (const auto top = ui::ScrollTarget(code, pos, list_.TopRow, 10, list_.EntryCount - 1)) Scrolled(*top);
}

void CZQMasterWpx::OnRowDown(unsigned, ui::Point pt) {
  // A single press highlights the row, a double click runs RowCommand on it. Clicks in the gaps do
  // nothing.
  if (const int r = RowAt(pt); r >= 0) GridClick(r);
}

void CZQMasterWpx::OnRowDblClk(unsigned, ui::Point pt) {
  if (const int r = RowAt(pt); r >= 0) RowCommand(r);
}

// The areas react to the release of the button, while the rows already react to the press.
void CZQMasterWpx::OnLButtonUp(unsigned, ui::Point pt) { PressArea(*this, category_face_.clicks, pt); }

void CZQMasterWpx::OnNumberArea(int id) { RowCommand(id - kNumber0); }
void CZQMasterWpx::OnCategoryArea(int id) { SwitchCategory(id - kCategory0); }

gfx::Brush CZQMasterWpx::OnCtlColor(gfx::Canvas& dc, ui::Window window, int code) {
  // Every picker that made its brushes paints its background with them (the simulation
  // picker's grey also in the start-menu edition).
  if (!ShowsPicture() && code == ui::CTLCOLOR_DLG && brushes_made_ &&
      (core::CurrentEdition().tablet_dialogs || EditionRules().grey_brushes))
    return dialog_brush_;
  return Dialog::OnCtlColor(dc, window, code);
}

void CZQMasterWpx::OnDrawItem(int id, ui::DrawItemStruct& item) {
  // In editions with a picture the buttons are part of it, and drawing here would paint over them.
  if (ShowsPicture()) return;
  gfx::Canvas& dc = *item.hDC;
  const core::EditionProfile& edition = core::CurrentEdition();
  // The test is the same as the one that created the brush; with brushes_made_ alone an edition
  // without colours would fill with an empty brush.
  if (brushes_made_ && (edition.tablet_dialogs || EditionRules().grey_brushes))
    dc.FillRect(item.rcItem, button_brush());
  else
    dc.FillSolidRect(item.rcItem, gfx::RGB(240, 240, 240));
  dc.SetBkMode(gfx::TRANSPARENT);
  // Black, white in the blue tablet edition; the list picker leaves the colour alone outside the
  // tablet editions.
  if (edition.tablet_dialogs || category_face_.tablet_rules_everywhere)
    dc.SetTextColor(ToColour(edition.dialog_colours.button_text));
  gfx::Rect text = item.rcItem;
  dc.DrawText(GetDlgItemText(id), text, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  // Raised edge; sunken while a focused button is pressed, then the focus frame.
  const bool focused = (item.itemState & ui::ODS_FOCUS) != 0;
  // Losing the focus raises the button again even if it is still marked as selected. Swapping the
  // two edge colours is what makes it look sunken.
  const bool pressed = focused && (item.itemState & ui::ODS_SELECTED) != 0;
  dc.Draw3dRect(item.rcItem, pressed ? gfx::RGB(64, 64, 64) : gfx::RGB(255, 255, 255),
                pressed ? gfx::RGB(255, 255, 255) : gfx::RGB(64, 64, 64));
  if (focused) {
    // The frame is drawn on a copy three pixels inside, so it does not touch the raised or sunken
    // edge.
    gfx::Rect focus = item.rcItem;
    focus.left += 3, focus.top += 3, focus.right -= 3, focus.bottom -= 3;
    dc.FrameRect(focus, gfx::Brush::Solid(gfx::RGB(0, 0, 0)));
  }
}

const ui::MessageMap* CZQMasterWpx::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMasterWpx>;
  // The map is built once, at the first call, and is shared by later dialogs. Handlers not listed
  // here are found through the base map.
  static const ui::MessageMap map(
      PickerBase::GetThisMessageMap(),
      {
          M::Paint(&CZQMasterWpx::OnPaintWpx),
          M::Timer(&CZQMasterWpx::OnTimerWpx),
          M::VScroll(&CZQMasterWpx::OnVScrollWpx),
          M::Mouse(ui::WM_LBUTTONUP, &CZQMasterWpx::OnLButtonUp),
          M::Mouse(ui::WM_LBUTTONDOWN, &CZQMasterWpx::OnRowDown),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQMasterWpx::OnRowDblClk),
          M::Clicked(kSeqId, &CZQMasterWpx::OnSeqWpx),
          M::Clicked(kNameId, &CZQMasterWpx::OnNameWpx),
          M::Clicked(kColorId, &CZQMasterWpx::OnColorWpx),
          M::ClickedRange(kNumber0, kNumber0 + 9, &CZQMasterWpx::OnNumberArea),
          M::ClickedRange(kCategory0, kCategory0 + kCategoryAll, &CZQMasterWpx::OnCategoryArea),
          M::CtlColor(&CZQMasterWpx::OnCtlColor),
          M::DrawItem(&CZQMasterWpx::OnDrawItem),
      });
  return &map;
}

// ============================================================== CZQMasterKvrs

CZQMasterKvrs::CZQMasterKvrs(ui::Window parent) : CZQMasterWpx(kKvrsFace, parent) { core::KvrsBrushPending = 1; }

// The constructor sets this flag, so each new dialog makes its brushes at its first
// initialisation, and BrushesDone stops later category switches from doing so again.
bool CZQMasterKvrs::BrushesPending() const { return core::KvrsBrushPending == 1; }
void CZQMasterKvrs::BrushesDone() { core::KvrsBrushPending = 0; }

bool CZQMasterKvrs::OnInitDialog() {
  // The base part has to come first: it sets up list and brushes, and the texts below replace
  // those of the template.
  CZQMasterWpx::OnInitDialog();
  // Any language other than Japanese gets the English button texts here.
  const bool japanese = TextColumn() == 1;
  SetDlgItemText(ui::IDOK, japanese ? "ＯＫ" : "OK");
  SetDlgItemText(ui::IDCANCEL, japanese ? "戻る" : "Cancel");
  SetDlgItemText(kSeqId, japanese ? "No." : "Seq.");
  SetDlgItemText(kNameId, japanese ? "名称" : "Name");
  SetDlgItemText(kColorId, japanese ? "色相" : "Color");
  core::MasterEditMode = 0;
  // Edit mode needs both the edition's rule and sub-variant 1. Otherwise button and lamp are
  // hidden, and the rows go on picking because MasterEditMode stays 0.
  const bool editable = EditionRules().edit_mode && core::EditionSubVariant == 1;
  GetDlgItem<ui::Window>(kEditModeId).ShowWindow(editable ? ui::SW_SHOW : ui::SW_HIDE);
  GetDlgItem<ui::Window>(kEditModeIndicatorId).ShowWindow(editable ? ui::SW_SHOW : ui::SW_HIDE);
  // A category switch ends edit mode: the lamp must not stay yellow while the rows pick.
  PaintIndicator();
  return true;
}

// In edit mode a row re-measures its colorant and the picker stays open.
void CZQMasterKvrs::RowCommand(int row) {
  if (core::MasterEditMode != 1) return CZQMasterWpx::RowCommand(row);
  // The pick is committed before the input dialog opens, and a refused one, as from an empty row,
  // opens nothing.
  if (!CommitPick(CategoryPick(Kind(), EntryAt(list_, row)))) return;
  CZQMasterInput input;
  input.DoModal();
  // The colorant may now have other spectra and images.
  ForgetRows();
  PaintGrid();
  PaintStrip();
}

void CZQMasterKvrs::OnEditMode() {
  // Any value other than 1 counts as off, so the first press turns the mode on.
  core::MasterEditMode = core::MasterEditMode == 1 ? 0 : 1;
  PaintIndicator();
}

void CZQMasterKvrs::PaintIndicator() {
  ui::Window indicator = GetDlgItem<ui::Window>(kEditModeIndicatorId);
  // In editions without edit mode the lamp is hidden and nothing is painted for it.
  if (!indicator || !indicator.IsWindowVisible()) return;
  ui::ClientDC dc(indicator);
  dc.FillSolidRect(indicator.GetClientRect(), core::MasterEditMode == 1 ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
}

void CZQMasterKvrs::OnPaintKvrs() {
  // This repeats the base class's painting with the lamp added; calling the base handler as well
  // would open a second PaintDC for the same message.
  ui::PaintDC dc(*this);
  if (ShowsPicture()) face_picture().Draw(dc);
  PaintIndicator();
  PaintGrid();
  PaintStrip();
}

const ui::MessageMap* CZQMasterKvrs::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMasterKvrs>;
  // Only what differs from the base picker is listed; sorting, scrolling and the mouse come
  // through the chained map.
  static const ui::MessageMap map(CZQMasterWpx::GetMessageMap(),
                                  {
                                      M::Paint(&CZQMasterKvrs::OnPaintKvrs),
                                      M::Clicked(kEditModeId, &CZQMasterKvrs::OnEditMode),
                                      M::Clicked(kEditModeHiddenId, &CZQMasterKvrs::OnEditMode),
                                  });
  return &map;
}

int RunCategoryPicker(platform::ui::Window parent) {
  CZQMasterWpx picker(parent);
  // The result is IDOK after a committed pick, and the caller finds the choice in the shared
  // picker state, since the dialog object ends here.
  return picker.DoModal();
}

int RunAllBasesPicker(platform::ui::Window parent) {
  CZQMasterKvrs picker(parent);
  return picker.DoModal();
}

}  // namespace gui::pickers
