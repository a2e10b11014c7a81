/*
 * Runs a modal list of base paints or works in which painting, sorting, scrolling and picking all
 * meet in the shared list state core::PickerListState. The kind in core::MasterPickerArgs decides
 * what is listed: Initialise reads it, opens the list state, loads the pictures, drops the cached
 * row colours and sorts by sequence. The sort handlers rebuild DisplayOrder and ask for a repaint,
 * while scrolling changes TopRow and redraws the list directly. A pick maps the clicked row
 * through TopRow and DisplayOrder to an entry, and the dialog closes with OK only when the pick is
 * committed.
 */
#include "app/editions/touch/hrw_master.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/editions/touch/touch_page.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "gui/graphs/flop_swatch.h"
#include "gui/pickers/category_list.h"
#include "platform/text/text.h"
#include "platform/ui/window.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// The ten row buttons take consecutive ids from kFirstRowId, 1162 to 1171, because OnItem gets the
// row by subtracting the first id.
constexpr int kSeqId = 1595, kNameId = 1596, kColorId = 1597, kFirstRowId = 1162;
constexpr std::uintptr_t kRepeatTimer = 1;
constexpr float kRowPitch = 68.4f;
constexpr int kBarX = 577;

// A button of one pixel that is never shown: it exists so that its command id can reach the same
// handler as the drawn area does.
constexpr ui::ControlTemplate Hidden(int id, std::string_view text) {
  return {id, ui::ControlKind::kButton, text, 0, 0, 1, 1, 0, 0, ui::kHidden};
}
constexpr std::array<ui::ControlTemplate, 16> kControls = {{
    {kMasterCanvasId, ui::ControlKind::kFrame, "", 0, 0, 3, 4, ui::WS_VISIBLE | ui::SS_BLACKFRAME},
    Hidden(kSeqId, "Seq."),
    Hidden(kNameId, "Name"),
    Hidden(kColorId, "Color"),
    Hidden(kFirstRowId, ""),
    Hidden(kFirstRowId + 1, ""),
    Hidden(kFirstRowId + 2, ""),
    Hidden(kFirstRowId + 3, ""),
    Hidden(kFirstRowId + 4, ""),
    Hidden(kFirstRowId + 5, ""),
    Hidden(kFirstRowId + 6, ""),
    Hidden(kFirstRowId + 7, ""),
    Hidden(kFirstRowId + 8, ""),
    Hidden(kFirstRowId + 9, ""),
    Hidden(ui::IDOK, "Ok"),
    Hidden(ui::IDCANCEL, "Return"),
}};
constexpr ui::DialogTemplate kTemplate{kMasterDialogId,
                                       "",
                                       614,
                                       763,
                                       "MS UI Gothic",
                                       9,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls,
                                       true};

// Captions and header texts by kind (English, Japanese, Vietnamese).
struct KindTexts {
  Text3 caption, header;
};
// Indexed by kind, 0 to 5, so the order of the entries must stay that of the kinds. Readers clamp
// the kind before they index.
const KindTexts kKindTexts[6] = {
    {{"COLOR BASE", "カラーベース", "MAU SON NEN"}, {"  COLOR BASE ", "カラーベース", "  MAU SON NEN "}},
    {{"METALLIC BASE", "メタリックベース", "MAU ANH KIM"}, {"METALLIC BASE", " メタリック ", "MAU ANH KIM"}},
    {{"MICA BASE", "パールベース", "MAU NGOC TRAI"}, {"  MICA BASE  ", "マイカベース", "  MAU MICA  "}},
    {{"OTHER MATERIAL ", "その他の材料一覧", "VAT LIEU KHAC "},
     {"    OTHER    ", "その他の材料", "    VAT LIEU KHAC    "}},
    {{"WORK COLOR", "ワークリスト", "DANH SACH CONG VIEC"},
     {"  WORK LIST  ", "ワークリスト", "  DANH SACH CONG VIEC  "}},
    {{"ALL MATERIAL", "全ベース一覧", "TAT CA CO SO"}, {"  ALL BASE   ", "全ベース一覧", "  TAT CA CO SO   "}},
};

// Hit areas, client pixels, bounds included.
constexpr gui::ClickRect kSortAreas[3] = {{131, 104, 185, 123}, {193, 104, 452, 123}, {456, 104, 684, 123}};
// The pick areas follow the painted rows' pitch of 68.4: row 2 starts at 84 + 2 x 68.4 = 220.8,
// entered as 221. A change of the pitch needs new numbers here as well.
constexpr int kPickTop[10] = {84, 153, 221, 289, 359, 427, 495, 563, 631, 700};
constexpr int kPickBottom[10] = {110, 178, 247, 315, 385, 453, 521, 589, 657, 726};
constexpr int kPressTop[10] = {116, 171, 228, 284, 341, 396, 452, 510, 564, 619};
constexpr int kPressBottom[10] = {153, 208, 265, 321, 378, 433, 489, 547, 601, 656};
constexpr gui::ClickRect kSquares[5] = {
    {410, 24, 435, 41}, {445, 24, 470, 41}, {480, 24, 505, 41}, {515, 24, 540, 41}, {550, 24, 575, 41}};
// The kind each square switches to. The works (4) have no square, so the fifth square stands for
// kind 5 and the square's index cannot serve as the kind.
constexpr int kSquareKinds[5] = {0, 1, 2, 3, 5};
constexpr gui::ClickRect kScrollBar{572, 67, 588, 744};
constexpr gui::ClickRect PickArea(int r) { return {26, kPickTop[r], 52, kPickBottom[r]}; }
constexpr gui::ClickRect PressArea(int r) { return {95, kPressTop[r], 494, kPressBottom[r]}; }

// Colorant rows: strip columns; work rows: the eight target and trial columns.
constexpr int kColorantColumnX[5] = {300, 330, 345, 360, 375};
// Left and right edge of each column. The columns touch within a pair and leave a gap of four
// pixels between pairs (356 to 360), which keeps the four pairs apart to the eye.
constexpr int kWorkColumnX[8][2] = {{300, 328}, {328, 356}, {360, 388}, {388, 416},
                                    {420, 448}, {448, 476}, {480, 508}, {508, 535}};

// One layout for the strips of both row types, so that they differ only in their left and right
// edges; the row index and pitch are given to the painter with each call.
gui::graphs::FlopSwatchLayout StripLayout(int left, int right) {
  gui::graphs::FlopSwatchLayout l;
  l.left = left, l.right = right;
  l.steps = 12;
  l.pairs = gui::graphs::kFlopPairsFromFace;  // from the middle outwards: a curved panel
  l.y_offset = 70;
  l.row_strips = 88;
  return l;
}

// Read anew at each use rather than kept in a member, because SwitchCategory changes the kind
// while the dialog is open.
int ListKind() { return core::MasterPickerArgs.Kind; }

}  // namespace

HRW_Master::HRW_Master(ui::Window parent) : Dialog(kTemplate, parent) {}

int HRW_Master::TopIndex() const { return core::PickerListState.TopRow; }

bool HRW_Master::OnInitDialog() {
  Dialog::OnInitDialog();
  Initialise();
  return true;
}

// Runs at opening and again after each change of category, so whatever depends on the kind has to
// be reset here. The kind is clamped for the six-entry text table.
void HRW_Master::Initialise() {
  const int kind = std::clamp(ListKind(), 0, 5);
  if (core::IsTouchLanguage(core::CurrentLanguage)) SetWindowText(kKindTexts[kind].caption.Current());
  gui::pickers::OpenCategoryList(core::PickerListState);
  back_ = LoadTouchPicture("HRW_MASTER.bmp");
  // For the list of all bases, RowColours and DrawRow turn an entry into its category and number
  // through AllBaseTable, so the table has to be filled before the first row is drawn.
  gui::pickers::FillAllBaseTable(kind);
  drag_ = -1;
  thumb_ = LoadTouchPicture("HRW_scrollV.bmp");
  // A missing thumb picture leaves a track without a thumb instead of dividing by zero.
  track_.thumb_height = thumb_.IsNull() ? 0 : ThumbSide(thumb_.Height(), thumb_.Width());
  repeat_y_ = 0;
  // Colours and pictures of the former list are dropped, which also makes ComputedRows count from
  // zero again. The sort that follows sets the entry count and asks for the repaint.
  rows_.clear();
  images_.Clear();
  OnSortSeq();
}

// Returns the entry's colours, computing them on first use. The reference points into rows_, where
// a std::map keeps it valid while further entries are added; it ends when Initialise clears the
// map.
const gui::pickers::CategoryRowColours& HRW_Master::RowColours(int entry) {
  const int kind = ListKind();
  const int category = kind == gui::pickers::kCategoryAll ? core::AllBaseTable.Category[entry] : kind;
  const int number = kind == gui::pickers::kCategoryAll ? core::AllBaseTable.Number[entry] : entry;
  // Category 2 with number 37 gives key 2037. Keys of different categories stay apart as long as
  // the numbers are below 1000.
  const int key = category * 1000 + number;
  auto it = rows_.find(key);
  static constexpr gui::pickers::CategoryRowRules kRules{
      .first_geometry = 1, .standard_black = true, .flop_ratio = false, .corrected_prediction = false};
  // The tables and sample pictures cannot change while this modal list runs, so each entry's
  // colours (and each picture, images_) are worked out once instead of on every repaint.
  if (it == rows_.end()) it = rows_.emplace(key, gui::pickers::ComputeCategoryRow(category, number, kRules)).first;
  return it->second;
}

// The background covers the client area first; the list and the header then draw over it through
// canvases of their own, which is why both can also be called outside a paint message.
void HRW_Master::OnPaint() {
  ui::PaintDC dc(*this);
  if (!back_.IsNull()) dc.BitBlt(0, 0, back_.Width(), back_.Height(), back_, 0, 0, gfx::SRCCOPY);
  DrawList();
  DrawHeader();
}

void HRW_Master::DrawHeader() {
  ui::ClientDC dc(*this);
  const int kind = std::clamp(ListKind(), 0, 5);
  dc.SelectFont(TouchFont("MS Gothic", 24, 12, gfx::FW_NORMAL));
  // The whole band is filled before the text, since the header texts of the kinds differ in length
  // and a shorter one would leave the end of a longer one standing.
  dc.FillSolidRect(gfx::Rect{235, 14, 588, 51}, gfx::RGB(30, 30, 30));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(30, 30, 30));
  dc.SetTextColor(gfx::RGB(150, 200, 200));
  if (core::IsTouchLanguage(core::CurrentLanguage)) dc.TextOut(238, 20, kKindTexts[kind].header.Current());
  for (int s = 0; s < 5; ++s) {
    const gui::ClickRect& q = kSquares[s];
    // In the works list the squares take the colour of the band, 30, 30, 30, and so do not show.
    // Otherwise the square of the current kind is orange and the others are grey.
    const gfx::Color colour = kind == 4                 ? gfx::RGB(30, 30, 30)
                              : kSquareKinds[s] == kind ? gfx::RGB(220, 130, 30)
                                                        : gfx::RGB(150, 150, 150);
    dc.FillSolidRect(gfx::Rect{q.left, q.top, q.right, q.bottom}, colour);
  }
}

// Draws row r completely, including the blanks of a row without an entry, because scrolling
// redraws over the old rows without restoring the background picture first.
void HRW_Master::DrawRow(gfx::Canvas& dc, int r) {
  const int kind = ListKind();
  // The clamp keeps the index inside DisplayOrder when the list is scrolled near its end; a
  // negative entry there means an empty position.
  const int e = core::PickerListState.DisplayOrder[std::clamp(TopIndex() + r, 0, core::kPickerPositions - 1)];
  const int y0 = MasterRowTop(r);
  dc.SelectFont(TouchFont("MS Gothic", 28, 10, gfx::FW_NORMAL));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(55, 52, 52));
  dc.SetTextColor(gfx::RGB(150, 200, 200));
  const std::string name = e < 0 ? std::string() : std::string(gui::pickers::CategoryEntryName(kind, e));
  // The first five characters form the code column and the remainder the name column: "AB123Red"
  // is drawn as "AB123" and "Red". For a work the name column holds the whole name instead.
  const std::string code = name.substr(0, std::min<std::size_t>(name.size(), 5));
  const std::string rest = kind == 4 ? name : name.size() > 5 ? name.substr(5) : std::string();
  const int text_y = static_cast<int>(68.4 * r) + 85;
  // The text background is opaque, so five blanks wipe an old code. The name is padded to 16
  // characters on the next line for the same reason.
  dc.TextOut(65, text_y, code.empty() ? std::string("     ") : code);
  dc.TextOut(125, text_y, rest.empty() ? std::string(16, ' ') : Format("%-16s", rest.c_str()));
  // The two branches give a temporary and an existing object, so the result is a temporary copy in
  // both cases. Binding it to the reference keeps it alive until the function returns.
  const gui::pickers::CategoryRowColours& row = e < 0 ? gui::pickers::CategoryRowColours{} : RowColours(e);
  if (!row.has_data) {
    // Clears from the first strip at 300 to 557, the right edge of the second picture (435 + 62 +
    // 60), so that nothing of the row drawn here before remains.
    dc.FillSolidRect(gfx::Rect{300, y0, 557, y0 + 56}, gfx::RGB(55, 52, 52));
    return;
  }
  if (kind == 4) {
    for (int c = 0; c < 8; ++c)
      gui::graphs::PaintFlopSwatch(dc, row.columns[c], StripLayout(kWorkColumnX[c][0], kWorkColumnX[c][1]), r,
                                   kRowPitch);
    return;
  }
  for (int c = 0; c < 4; ++c)
    gui::graphs::PaintFlopSwatch(dc, row.columns[c], StripLayout(kColorantColumnX[c], kColorantColumnX[c + 1]), r,
                                 kRowPitch);
  // Eleven strips of five pixels: step 0 spans 377 to 382 and step 10 spans 427 to 432, just left
  // of the first picture at 435.
  for (int s = 0; s <= 10; ++s)
    gui::graphs::PaintFlopSwatch(dc, row.ladder[s], StripLayout(377 + 5 * s, 382 + 5 * s), r, kRowPitch);
  const int category = kind == gui::pickers::kCategoryAll ? core::AllBaseTable.Category[e] : kind;
  const int number = kind == gui::pickers::kCategoryAll ? core::AllBaseTable.Number[e] : e;
  // The absorption rows show the standard metallic colorant's images over black.
  const bool absorption = category == core::kAbsorption;
  const int image_category = absorption ? core::kMetallic : category;
  const int image_colorant = absorption ? core::StdMetallicIndex : number;
  const int background = absorption ? 1 : 0;
  // The second picture of an effect colorant is taken from level 0, that of the other categories
  // from level 1; the first picture uses level 1 throughout.
  const int second_level = category == core::kMetallic || category == core::kPearl ? 0 : 1;
  const std::string paths[2] = {
      core::BuildSampleImagePath(2, image_category, image_colorant, 1, background, 1),
      core::BuildSampleImagePath(2, image_category, image_colorant, second_level, background, 2)};
  for (int i = 0; i < 2; ++i)
    if (const gfx::Image* image = images_.Get(paths[i]))
      dc.BitBlt(435 + 62 * i, y0, 60, 56, *image, 0, 0, gfx::SRCCOPY);
  const std::string texture = MasterTextureText(category, number);
  if (texture.empty()) return;
  // A dark shadow under the light text keeps it readable on the pictures.
  dc.SelectFont(TouchFont("MS Gothic", 16, 6, 500));
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(50, 50, 50));
  dc.TextOut(440, y0 + 3, texture);
  dc.SetTextColor(gfx::RGB(255, 255, 170));
  dc.TextOut(439, y0 + 2, texture);
}

// The number is checked first because it indexes the texture tables directly; a number outside the
// slots gives an empty text, for which DrawRow draws nothing.
std::string MasterTextureText(int category, int number) {
  if (number < 0 || number >= core::kColorantSlots) return {};
  if (category == core::kMetallic || category == core::kPearl) {
    // The category's distance from kMetallic selects the effect table, so metallic reads entry 0.
    // Level index 1 is the second level.
    const core::TextureValues& t = core::EffectTables[category - core::kMetallic].LevelTextureW[number][1];
    return platform::text::Format("G:%4.1f    S:%4.1f", double{t[9]}, double{t[0]});
  }
  if (category == core::kFlopControl) {
    const core::TextureValues& first = core::FfStepTextureW[number][0];
    const core::TextureValues& fourth = core::FfStepTextureW[number][3];
    // The plus flag keeps the sign visible, as these are differences: 4.2 at the fourth step
    // against 3.0 at the first reads "DG:+1.2".
    return platform::text::Format("DG:%+3.1f   DS:%+3.1f", double{fourth[9]} - double{first[9]},
                                  double{fourth[0]} - double{first[0]});
  }
  return {};
}

// Draws the ten rows and then the scroll bar. It takes its own canvas, so scrolling can call it at
// once without waiting for a paint message.
void HRW_Master::DrawList() {
  ui::ClientDC dc(*this);
  for (int r = 0; r < 10; ++r) DrawRow(dc, r);
  // Puts back the bar's part of the background, 67 to 744, which removes the thumb from its former
  // place before it is drawn at the new one.
  if (!back_.IsNull()) dc.BitBlt(kBarX, 67, 16, 677, back_, kBarX, 67, gfx::SRCCOPY);
  // The thumb's place depends on the entry count, so the count is refreshed before ThumbTop is
  // asked.
  track_.count = core::PickerListState.EntryCount;
  if (!thumb_.IsNull() && track_.thumb_height > 0)
    dc.StretchBlt(kBarX, track_.ThumbTop(TopIndex()), 16, track_.thumb_height, thumb_, 0, 0, thumb_.Width(),
                  thumb_.Height(), gfx::SRCCOPY);
}

// The one place where scrolling writes TopRow. It does no range check itself, so callers pass
// values that track_ has worked out. An unchanged top row skips the redraw, which matters while a
// drag sends many moves.
void HRW_Master::ScrollTo(int top_index) {
  if (top_index == TopIndex()) return;
  core::PickerListState.TopRow = top_index;
  DrawList();
}

void HRW_Master::OnSortSeq() {
  gui::pickers::CategorySeqOrder(core::PickerListState, ListKind());
  // Taken after the order is built, so that the scroll bar works with the count of the list now
  // shown.
  track_.count = core::PickerListState.EntryCount;
  Invalidate(false);
}

void HRW_Master::OnSortName() {
  // The colorants sort past their five-character code; the works by their whole name.
  gui::pickers::CategoryNameOrder(core::PickerListState, ListKind(), 5);
  Invalidate(false);
}

void HRW_Master::OnSortColor() {
  // The list of all bases has no colour order here; the click leaves the present order as it is.
  if (ListKind() == gui::pickers::kCategoryAll) return;
  // This list counts a hue of exactly 0 with the reds.
  gui::pickers::CategoryColorOrder(core::PickerListState, ListKind(), {.zero_hue_is_red = true});
  Invalidate(false);
}

// Rows below the last entry are ignored: with TopRow 3 and 10 entries, row 8 is position 11 and
// nothing happens. If CommitPick refuses the entry, the dialog stays open.
void HRW_Master::PickRow(int r) {
  const int position = TopIndex() + r;
  if (position >= core::PickerListState.EntryCount) return;
  if (gui::pickers::CommitPick(gui::pickers::CategoryPick(ListKind(), core::PickerListState.DisplayOrder[position])))
    EndDialog(ui::IDOK);
}

void HRW_Master::OnItem(int id) { PickRow(id - kFirstRowId); }

void HRW_Master::SwitchCategory(int kind) {
  if (kind == ListKind()) return;
  // The kind must be written before Initialise, which reads it back through ListKind for the
  // texts, the table and the sort.
  core::MasterPickerArgs.Kind = kind;
  Initialise();
}

void HRW_Master::OnLButtonDown(unsigned, ui::Point pt) {
  for (int r = 0; r < 10; ++r)
    if (PressArea(r).Contains(pt)) DrawList();
  if (kScrollBar.Contains(pt) && (pt.y < track_.Top() || pt.y > track_.Bottom())) {
    // While the button stays down the timer repeats the step every 200 ms, using the height stored
    // at the press, so moving the pointer does not change the direction. The release stops it.
    SetTimer(kRepeatTimer, 200);
    repeat_y_ = pt.y;
    return;
  }
  drag_ = -1;
  // The drag starts with the press on the thumb: the platform has no drag detection that
  // waits for the pointer to move, and a press that never moves scrolls only on release.
  const int thumb = track_.ThumbTop(TopIndex());
  if (pt.x > kBarX && pt.x < kBarX + 16 && pt.y >= thumb && pt.y < thumb + track_.thumb_height) drag_ = 0;
}

void HRW_Master::OnMouseMove(unsigned, ui::Point pt) {
  if (drag_ == -1) return;
  ScrollTo(track_.TopIndexAt(pt.y));
}

void HRW_Master::OnTimer(std::uintptr_t id) {
  if (id == kRepeatTimer) ScrollTo(track_.Step(repeat_y_, TopIndex()));
}

// Each release ends the repeat and the drag before the areas are tested. The first area hit
// returns at once, so one release runs one action; the scroll bar comes last.
void HRW_Master::OnLButtonUp(unsigned, ui::Point pt) {
  KillTimer(kRepeatTimer);
  drag_ = -1;
  if (kSortAreas[0].Contains(pt)) return OnSortSeq();
  if (kSortAreas[1].Contains(pt)) return OnSortName();
  if (kSortAreas[2].Contains(pt)) return OnSortColor();
  for (int r = 0; r < 10; ++r)
    if (PickArea(r).Contains(pt)) return PickRow(r);
  for (int s = 0; s < 5; ++s)
    if (kSquares[s].Contains(pt)) return SwitchCategory(kSquareKinds[s]);
  if (kScrollBar.Contains(pt)) ScrollTo(track_.Step(pt.y, TopIndex()));
}

void HRW_Master::OnLButtonDblClk(unsigned, ui::Point pt) {
  for (int r = 0; r < 10; ++r)
    if (PressArea(r).Contains(pt)) return PickRow(r);
}

bool HRW_Master::OnMouseWheel(unsigned, short delta, ui::Point) {
  // The wheel and the bar both go through track_, so they work with the same entry count.
  ScrollTo(track_.Wheel(delta, TopIndex()));
  return true;
}

const ui::MessageMap* HRW_Master::GetMessageMap() const {
  using M = ui::MessageMapOf<HRW_Master>;
  // Built once, at the first call, and shared by later instances. Messages it does not list go on
  // to the map of Dialog. The hidden buttons' commands lead to the same sort and pick functions as
  // the mouse areas.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&HRW_Master::OnPaint),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &HRW_Master::OnLButtonDown),
                                      M::Mouse(ui::WM_LBUTTONUP, &HRW_Master::OnLButtonUp),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &HRW_Master::OnLButtonDblClk),
                                      M::Mouse(ui::WM_MOUSEMOVE, &HRW_Master::OnMouseMove),
                                      M::MouseWheel(&HRW_Master::OnMouseWheel),
                                      M::Timer(&HRW_Master::OnTimer),
                                      M::Clicked(kSeqId, &HRW_Master::OnSortSeq),
                                      M::Clicked(kNameId, &HRW_Master::OnSortName),
                                      M::Clicked(kColorId, &HRW_Master::OnSortColor),
                                      M::ClickedRange(kFirstRowId, kFirstRowId + 9, &HRW_Master::OnItem),
                                  });
  return &map;
}

}  // namespace app::touch
