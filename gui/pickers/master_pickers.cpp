/*
 * Runs five modal list pickers: a plain one, one that marks several entries, one that sends work
 * names to an instrument, and two operated through a picture. Templates and grid faces come first
 * as constants; PickerBase carries the common list handling, and the classes override row colours,
 * texts, swatches and clicks where they differ. The five hand PickerBase the same
 * core::PickerListState, so they work on one shared list. Each OnInitDialog runs the base first
 * and then OpenPicker, ahead of the steps that read the entry count or order. Marks sit in core
 * arrays indexed by entry, not by displayed row.
 */
#include "gui/pickers/master_pickers.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/picker_marks_state.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "gui/colourtools/open.h"
#include "gui/common/edition_colours.h"
#include "gui/pickers/open.h"
#include "gui/pickers/work_deletion.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/byk_multi.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::pickers {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// The templates below share this style, so a change here alters the frame and caption of the five
// dialogs together.
constexpr std::uint32_t kModal = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME;

// --- templates

// Row y of template 135's buttons (and of 352's), dialog units.
constexpr int kRowY135[30] = {20,  34,  48,  62,  76,  90,  104, 118, 133, 147, 161, 175, 189, 203, 217,
                              231, 245, 259, 274, 288, 302, 316, 330, 344, 358, 372, 386, 400, 414, 428};

// The indexes must fill the array exactly: 1 grid frame, 30 row buttons and 6 further controls
// make 37. An index left out would stay a default entry in the dialog. Option starts hidden, and
// CZQMaster::OnInitDialog shows it where it applies.
constexpr auto kMasterControls = [] {
  std::array<ui::ControlTemplate, 37> c{};
  c[0] = {kGridId, ControlKind::kFrame, "", 36, 19, 239, 424};
  for (int r = 0; r < 30; ++r) c[1 + r] = {kFirstRowButtonId + r, ControlKind::kButton, "", 5, kRowY135[r], 25, 13};
  c[31] = {kScrollBarId, ControlKind::kScrollBar, "", 279, 18, 12, 422, ui::SBS_VERT};
  c[32] = {kSeqId, ControlKind::kButton, "Seq.", 36, 4, 29, 14};
  c[33] = {kNameId, ControlKind::kButton, "Name", 65, 4, 165, 14};
  c[34] = {kColorId, ControlKind::kButton, "Color", 231, 4, 42, 14};
  c[35] = {ui::IDCANCEL, ControlKind::kButton, "Return", 98, 447, 100, 20};
  c[36] = {kOptionId, ControlKind::kButton, "Option", 202, 447, 73, 20, 0, 0, ui::kHidden};
  return c;
}();
constexpr ui::DialogTemplate kMasterTemplate{kMasterDialogId, "", 294, 470, "MS UI Gothic", 9, kModal, kMasterControls};

// Row mark statics of template 352: rows 0..6 are 2570 + r, rows 7..29 2571 + r.
constexpr int MarkId(int row) { return row < 7 ? 2570 + row : 2571 + row; }

// The grid frame is at 0, the row buttons at 1..30, their mark frames at 31..60 and six more
// controls from 61. The mark ids skip 2577 (row 6 is 2576, row 7 is 2578), so code that looks for
// a mark must go through MarkId and not add the row to a base number.
constexpr auto kMultiControls = [] {
  std::array<ui::ControlTemplate, 67> c{};
  c[0] = {kGridId, ControlKind::kFrame, "", 36, 19, 239, 424};
  for (int r = 0; r < 30; ++r) {
    c[1 + r] = {kFirstRowButtonId + r, ControlKind::kButton, "", 17, kRowY135[r], 16, 13};
    c[31 + r] = {MarkId(r), ControlKind::kFrame, "", 7, r == 17 ? 260 : kRowY135[r], 9, 13};
  }
  c[61] = {kScrollBarId, ControlKind::kScrollBar, "", 279, 18, 12, 422, ui::SBS_VERT};
  c[62] = {kSeqId, ControlKind::kButton, "Seq.", 36, 4, 29, 14};
  c[63] = {kNameId, ControlKind::kButton, "Name", 65, 4, 165, 14};
  c[64] = {kColorId, ControlKind::kButton, "Color", 231, 4, 42, 14};
  c[65] = {kAllToggleId, ControlKind::kButton, "*", 17, 4, 16, 13};
  c[66] = {ui::IDOK, ControlKind::kButton, "OK", 62, 446, 76, 20};
  return c;
}();
// Return takes index 67, directly behind the copied controls. The copy loop follows the size of
// kMultiControls, so a control added there needs this array enlarged and Return moved one further.
constexpr auto kMultiControlsAll = [] {
  std::array<ui::ControlTemplate, 68> c{};
  for (std::size_t i = 0; i < kMultiControls.size(); ++i) c[i] = kMultiControls[i];
  c[67] = {ui::IDCANCEL, ControlKind::kButton, "Return", 157, 445, 76, 20};
  return c;
}();
constexpr ui::DialogTemplate kMultiTemplate{kMasterMultiDialogId, "", 294,    470,
                                            "MS UI Gothic",       9,  kModal, kMultiControlsAll};

constexpr int kRowY375[20] = {15,  27,  39,  51,  63,  75,  87,  99,  111, 123,
                              135, 147, 159, 171, 183, 195, 207, 219, 232, 244};

// The visible buttons are owner-drawn: CZQMasterByk::OnDrawItem has to paint their face, caption
// and edges, and a button added here as owner-drawn gets its look from there too.
constexpr auto kBykControls = [] {
  std::array<ui::ControlTemplate, 38> c{};
  c[0] = {kGridId, ControlKind::kFrame, "", 29, 14, 209, 241};
  for (int r = 0; r < 20; ++r)
    c[1 + r] = {kFirstRowButtonId + r, ControlKind::kOwnerDrawButton, "", 10, kRowY375[r], 17, 11};
  // The grid shows 20 rows, but rows 20..29 still get hidden buttons, so the 30 row ids name a
  // control here as they do in the other templates.
  for (int k = 0; k < 10; ++k)
    c[21 + k] = {kFirstRowButtonId + 20 + k, ControlKind::kButton, "", 48, 162 + 8 * k, 25, 8, 0, 0, ui::kHidden};
  c[31] = {kScrollBarId, ControlKind::kScrollBar, "", 239, 14, 12, 241, ui::SBS_VERT};
  c[32] = {kSeqId, ControlKind::kOwnerDrawButton, "Seq.", 29, 1, 31, 12};
  c[33] = {kNameId, ControlKind::kOwnerDrawButton, "Name", 60, 1, 131, 12};
  c[34] = {kColorId, ControlKind::kOwnerDrawButton, "Color", 191, 1, 46, 12};
  c[35] = {kSendToInstrumentId, ControlKind::kOwnerDrawButton, "Send to Instrument", 29, 256, 67, 13};
  c[36] = {kDeleteInstrumentMemoryId, ControlKind::kOwnerDrawButton, "Delete Instrument Memory", 98, 256, 89, 13};
  c[37] = {ui::IDCANCEL, ControlKind::kOwnerDrawButton, "Cancel", 189, 256, 49, 13};
  return c;
}();
constexpr ui::DialogTemplate kBykTemplate{kMasterBykDialogId, "", 252,    269,
                                          "Arial Unicode MS", 12, kModal, kBykControls};

constexpr int kRowY317[30] = {66,  77,  88,  99,  110, 121, 132, 143, 155, 166, 177, 188, 199, 210, 221,
                              232, 243, 254, 266, 277, 288, 299, 310, 321, 332, 343, 354, 365, 376, 387};
constexpr int kPictureHostId = 2220;

// A picture-faced picker's controls: the picture host, the grid, the scroll bar and hidden
// Return, sort and row buttons (their commands come from the picture), then `extra`.
struct PictureFacedLayout {
  // These six are placed in the order in which they are declared, and the initialisers of the
  // layouts are positional, so a reordering here must be repeated in them.
  ui::ControlTemplate grid, scroll, ret, seq, name, color;
  int row_x, row_w, row_h;
  // PictureFacedControls reads entries 0..29 without a length to check against, so the table must
  // hold at least 30.
  const int* row_y;
};
// The picture host, six named controls and 30 row buttons take indexes 0..36, and the extras start
// at 37. With Extra = 1 the result has 38 entries, the last of them the extra one.
template <std::size_t Extra>
constexpr std::array<ui::ControlTemplate, 37 + Extra> PictureFacedControls(
    const PictureFacedLayout& l, std::array<ui::ControlTemplate, Extra> extra = {}) {
  std::array<ui::ControlTemplate, 37 + Extra> c{};
  c[0] = {kPictureHostId, ControlKind::kFrame, "", 0, 0, 5, 7};
  c[1] = l.grid, c[2] = l.scroll, c[3] = l.ret, c[4] = l.seq, c[5] = l.name, c[6] = l.color;
  for (int r = 0; r < 30; ++r)
    c[7 + r] = {
        kFirstRowButtonId + r, ControlKind::kButton, "", l.row_x, l.row_y[r], l.row_w, l.row_h, 0, 0, ui::kHidden};
  for (std::size_t i = 0; i < Extra; ++i) c[37 + i] = extra[i];
  return c;
}
// A hidden button keeps its id and caption, so a click area of the picture can press it and the
// command then takes the same way as that of a visible button.
constexpr ui::ControlTemplate Hidden(int id, std::string_view text, int x, int y, int cx, int cy) {
  return {id, ControlKind::kButton, text, x, y, cx, cy, 0, 0, ui::kHidden};
}

constexpr auto kQdControls = PictureFacedControls<0>({
    {kGridId, ControlKind::kFrame, "", 68, 64, 224, 339},
    {kScrollBarId, ControlKind::kScrollBar, "", 304, 60, 16, 350, ui::SBS_VERT},
    Hidden(ui::IDCANCEL, "Return", 131, 413, 66, 22),
    Hidden(kSeqId, "Seq.", 72, 37, 34, 14),
    Hidden(kNameId, "Name", 115, 37, 144, 14),
    Hidden(kColorId, "Color", 265, 37, 33, 14),
    37,
    25,
    10,
    kRowY317,
});
constexpr ui::DialogTemplate kQdTemplate{kMasterQdDialogId, "", 335, 440, "MS UI Gothic", 9, kModal, kQdControls};

// --- faces

const GridFace kMasterFace{30,
                           30.1f,
                           30.0f,
                           gfx::RGB(0, 0, 0),
                           gfx::RGB(0, 255, 255),
                           gfx::RGB(0, 255, 255),
                           gfx::RGB(0, 0, 0),
                           graphs::FlopSwatchLayout{340, 410, 10, graphs::kFlopPairsFromFlop}};
// The one face with 20 rows. Its row count also decides in CZQMasterByk::OnInitDialog whether the
// scroll bar is needed, and LookOf takes the colours of unmarked rows from here.
const GridFace kBykFace{20,
                        20.1f,
                        20.0f,
                        gfx::RGB(52, 52, 52),
                        gfx::RGB(255, 255, 255),
                        gfx::RGB(255, 255, 255),
                        gfx::RGB(0, 0, 0),
                        graphs::FlopSwatchLayout{370, 460, 10, graphs::kFlopPairsFromFace},
                        false};
const GridFace kQdFace{30,
                       30.4f,
                       30.0f,
                       gfx::RGB(39, 37, 40),
                       gfx::RGB(150, 200, 200),
                       gfx::RGB(150, 200, 200),
                       gfx::RGB(0, 0, 0),
                       graphs::FlopSwatchLayout{330, 390, 10, graphs::kFlopPairsFromFlop}};

// The 30 rows of a picture-faced list in client pixels: the number column (bounds included)
// and the list area (its bottom edge left out), rows spread over top .. bottom.
struct PictureList {
  // In client pixels of the dialog, like the mouse points handed in. It must end left of the list
  // area: the number column answers a button release and the list a press, and an overlap would
  // let one click do both.
  ClickRect number_column;
  int left, right, top, bottom;
  // Scales in floating point and cuts off the fraction: with top 100 and bottom 602, y = 350 gives
  // 250 / 502 * 30 = 14.94, which is row 14. There is no range check here, so y = bottom gives 30
  // and the callers have to limit y or the result.
  constexpr int Row(int y) const { return static_cast<int>(static_cast<double>(y - top) / (bottom - top) * 30); }
  // The column counts its bottom edge in, where Row gives 30; the second test turns that one pixel
  // line into -1 instead of a row that does not exist.
  constexpr int NumberRow(ui::Point pt) const { return number_column.Contains(pt) && Row(pt.y) < 30 ? Row(pt.y) : -1; }
  // Leaving out the bottom edge keeps the result at 29 or below. The test against top is needed as
  // well, because the cut-off goes towards zero and would put a point just above the list into row
  // 0.
  constexpr int ListRow(ui::Point pt) const {
    return pt.x >= left && pt.x <= right && pt.y >= top && pt.y < bottom ? Row(pt.y) : -1;
  }
};

constexpr gfx::Color kLightGreen = gfx::RGB(80, 255, 80);
constexpr gfx::Color kYellow = gfx::RGB(255, 255, 0);

// Asked twice by CZQMaster: at the opening to show the button, and again in OnOption before the
// command acts.
bool ShowsOption() { return core::DeltaEVariant == 2 || core::DeltaEVariant == 20; }
// A range test, which holds only while the colorant kinds keep consecutive numbers from absorption
// to flop.
bool IsColorantKind(int kind) { return kind >= core::kMasterPickAbsorption && kind <= core::kMasterPickFlop; }

// The yellow or green frame of a marked work around its row text.
void PaintWorkFrame(gfx::Canvas& dc, int work, int y) {
  // Takes -1 for an empty row as well as entries beyond the works, so callers may pass a row's
  // entry unchecked; without this test they would index outside the marks.
  if (work < 0 || work >= core::kWorkCount) return;
  const int mark = core::WorkFrameMark[work];
  if (mark != 1 && mark != 2) return;
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, mark == 1 ? gfx::RGB(220, 220, 0) : gfx::RGB(50, 250, 10)});
  // The fifth point repeats the first, because Polyline does not close a figure by itself. For y =
  // 100 the frame runs from 97 to 116.
  const gfx::Point frame[5] = {{2, y - 3}, {2, y + 16}, {413, y + 16}, {413, y - 3}, {2, y - 3}};
  dc.Polyline(frame);
}

}  // namespace

// ============================================================== CZQMaster

CZQMaster::CZQMaster(ui::Window parent) : PickerBase(kMasterTemplate, kMasterFace, core::PickerListState, parent) {}

// The order of the steps matters: OpenPicker sets up the list, ColorOrder may then rearrange it,
// and only after that can the marked colorant be looked up and scrolled into view.
bool CZQMaster::OnInitDialog() {
  PickerBase::OnInitDialog();
  BuildAllMaterialList();
  const int kind = Kind();
  SetWindowText(KindTitle(kind));
  OpenPicker(EntryCount(kind));
  if (ShowsOption()) {
    // Has to come before the search below, which looks for the marked colorant's position in the
    // order the list will be shown in.
    if (IsColorantKind(kind)) ColorOrder(list_, kind);
    if (core::MarkedColorant != -1) {
      for (int p = 0; p < 100 && p < list_.EntryCount; ++p)
        if (list_.DisplayOrder[p] == core::MarkedColorant) {
          // Places the marked colorant 14 rows below the top, near the middle of the 30: position
          // 20 gives top row 6, while position 5 would give -9 and is held at 0. The scroll bar is
          // set along with it so that both name the same top row.
          list_.TopRow = std::max(p - 14, 0);
          scroll_.SetScrollPos(list_.TopRow, true);
          break;
        }
    }
    GetDlgItem<ui::Window>(kOptionId).ShowWindow(ui::SW_SHOW);
  }
  return true;
}

// The marked colorant is one of a colorant list: a work or rule of the same number is not it.
RowLook CZQMaster::LookOf(int entry) const {
  // Without the test for -1, empty rows would turn green whenever no colorant is marked, since -1
  // stands for both.
  if (entry != -1 && entry == core::MarkedColorant && IsColorantKind(Kind())) return {kLightGreen, gfx::RGB(0, 0, 0)};
  return PickerBase::LookOf(entry);
}

// The frame marks are indexed by work number, so in a list of another kind, entry 7 would wrongly
// take the frame of work 7.
void CZQMaster::PaintRowExtras(gfx::Canvas& dc, int entry, int y) {
  if (Kind() == core::kMasterPickTarget) PaintWorkFrame(dc, entry, y);
}

// The chart marks a colorant of the open category, so only a colorant list takes its answer.
void CZQMaster::OnOption() {
  // The button is shown for lists that hold no colorants too, so the kind is tested here and the
  // command does nothing for them.
  if (!ShowsOption() || !IsColorantKind(Kind())) return;
  // The chart answers through core::MarkedColorant and not through a return value. With -1 nothing
  // is marked and the picker stays open; otherwise the marked number becomes the picked one and
  // the picker closes as if a row had been picked.
  colourtools::RunCharacteristicsDialog(0);
  if (core::MarkedColorant != -1) {
    core::MasterPickerArgs.PickedNumber = core::MarkedColorant;
    EndDialog(ui::IDOK);
  }
}

const ui::MessageMap* CZQMaster::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMaster>;
  // Built at the first call and kept for the life of the program, so the returned pointer stays
  // valid. Messages not listed here go on to the map of PickerBase, which is why each picker lists
  // only what it adds.
  static const ui::MessageMap map(PickerBase::GetThisMessageMap(), {M::Clicked(kOptionId, &CZQMaster::OnOption)});
  return &map;
}

// ============================================================== CZQMasterMulti

CZQMasterMulti::CZQMasterMulti(ui::Window parent)
    : PickerBase(kMultiTemplate, kMasterFace, core::PickerListState, parent) {}

// Reads the shared highlight before OpenPicker and puts it back after it; moved below the call,
// the reading would come too late to keep the old value.
bool CZQMasterMulti::OnInitDialog() {
  PickerBase::OnInitDialog();
  const int kind = Kind();
  // The ALL list is not one of this picker's.
  SetWindowText(kind == core::kMasterPickAll ? std::string_view{} : KindTitle(kind));
  // This picker neither shows nor sets a highlight, so it leaves the shared one as it found it.
  const int highlight = list_.HighlightEntry;
  // The count is held to kWorkCount, the same bound LookOf and PaintBesideGrid use before they
  // index MultiPickWorking, so a longer list cannot show rows that have no mark.
  OpenPicker(kind == core::kMasterPickAll ? 0 : std::min(EntryCount(kind), static_cast<int>(core::kWorkCount)));
  list_.HighlightEntry = highlight;
  return true;
}

// ConfirmWorking is called only on this way out and needs the kind and entry count of the open
// list, so it runs before the dialog ends. Return has no handler in this class and so does not
// pass through here.
void CZQMasterMulti::OnOK() {
  ConfirmWorking(Kind(), list_.EntryCount);
  EndDialog(ui::IDOK);
}

// RowLook takes the background first and then the text: a marked row is black on cyan and any
// other row cyan on black. The range test covers empty rows (-1), which therefore look unmarked.
RowLook CZQMasterMulti::LookOf(int entry) const {
  if (entry >= 0 && entry < core::kWorkCount && core::MultiPickWorking[entry] == 1)
    return {gfx::RGB(0, 255, 255), gfx::RGB(0, 0, 0)};
  return {gfx::RGB(0, 0, 0), gfx::RGB(0, 255, 255)};
}

// The range check is left to PaintWorkFrame, which draws nothing for an empty row.
void CZQMasterMulti::PaintRowExtras(gfx::Canvas& dc, int entry, int y) { PaintWorkFrame(dc, entry, y); }

// EntryHasColour alone decides whether a swatch is drawn; the has_data flag of the result is not
// consulted here, unlike in the pickers below. The pickers:: prefix is needed, because inside the
// class the plain name finds this method and hides the free function.
bool CZQMasterMulti::SwatchOf(int entry, Swatch& swatch) const {
  if (entry < 0 || !EntryHasColour(Kind(), entry)) return false;
  swatch = pickers::SwatchOf(Kind(), entry, MinusFifteenOffset());
  return true;
}

// A row button marks its entry instead of picking it, so the dialog stays open and several rows
// can be chosen. The row is first turned into an entry, which keeps the mark with the entry when
// the list is scrolled or sorted.
void CZQMasterMulti::RowCommand(int row) {
  ToggleWorking(Kind(), EntryAt(list_, row), list_.EntryCount);
  PaintGrid();
}

// Works on the whole list, including entries scrolled out of view, which is why it passes the
// entry count and no row.
void CZQMasterMulti::OnAllToggle() {
  ToggleAllWorking(Kind(), list_.EntryCount);
  PaintGrid();
}

// Fills the mark box of each of the 30 rows, empty ones included: a box left alone after scrolling
// would keep the yellow of the entry that stood there before.
void CZQMasterMulti::PaintBesideGrid() {
  for (int r = 0; r < 30; ++r) {
    ui::Window box = GetDlgItem<ui::Window>(MarkId(r));
    if (!box) continue;
    const int e = EntryAt(list_, r);
    ui::ClientDC dc(box);
    dc.FillSolidRect(box.GetClientRect(),
                     e >= 0 && e < core::kWorkCount && core::MultiPickWorking[e] == 1 ? kYellow : gfx::RGB(0, 0, 0));
  }
}

const ui::MessageMap* CZQMasterMulti::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMasterMulti>;
  static const ui::MessageMap map(PickerBase::GetThisMessageMap(),
                                  {
                                      M::Clicked(kAllToggleId, &CZQMasterMulti::OnAllToggle),
                                  });
  return &map;
}

// ============================================================== CZQMasterByk

namespace {

// The two families are told apart by the traits of the model and not by its number, so a new model
// needs only its traits entry to be served by the sending, clearing and swatch code below.
bool IsMicroTri(int model) { return instruments::TraitsOf(model).family == instruments::ModelFamily::kBykXml; }
bool IsByk3Angle(int model) { return instruments::TraitsOf(model).family == instruments::ModelFamily::kBykThreeAngle; }
// The micro tri instruments in their MA68-compatible mode list no -15 degree geometry first.
bool IsMicroTriMa68(int model) {
  // Both conditions count: the layout alone could belong to a model of another family.
  return IsMicroTri(model) && instruments::TraitsOf(model).layout == instruments::GeometryLayout::kMa68;
}

// What CZQMasterByk does in one edition beside the tablet editions' owner-drawn colours.
struct BykEdition {
  // The default of -1 marks the row as belonging to no edition; BykEditionRules hands out such a
  // row, with its switches off, when the table has no match.
  std::int32_t edition = -1;
  bool grey_brushes = false;               // the grey tablet colours, in an edition without tablet dialogs
  bool hides_instrument_commands = false;  // "Send to Instrument" and "Delete Instrument Memory" hidden
  bool control_colours = false;            // its controls' text and background colours
  core::Rgb control_text = {}, control_background = {};
};
// An edition may set the switches independently. Edition 5 gets grey brushes and loses the two
// instrument commands, while editions 8 and 10 only set control colours, white on dark grey and
// black on light grey.
constexpr BykEdition kBykEditions[] = {
    {.edition = 5, .grey_brushes = true, .hides_instrument_commands = true},
    {.edition = 8, .control_colours = true, .control_text = {255, 255, 255}, .control_background = {105, 105, 105}},
    {.edition = 10, .control_colours = true, .control_text = {0, 0, 0}, .control_background = {240, 240, 240}},
};
// Returns a reference, so the fallback row is static as the table is; a plain local would be gone
// when the caller reads it.
const BykEdition& BykEditionRules() {
  static constexpr BykEdition kNoRules{};
  for (const BykEdition& row : kBykEditions)
    if (row.edition == core::EditionCode) return row;
  return kNoRules;
}
// The rows' mark covers works 0..99, the ones the sending scans.
constexpr int kMarkedEntries = 100;

}  // namespace

namespace {
// The work list and the memory of the two BYK families; -1 for any other model, which has
// no work list to take.
int SendWorkNames(int model, const char (*names)[21], int count) {
  // The two families are asked in turn, and the result is the instrument call's own code. The
  // caller treats 0 as success and any other value as failure, so the -1 for other models ends in
  // the failure message.
  if (IsByk3Angle(model)) return instruments::BykMacSendNameList(names, count);
  if (IsMicroTri(model)) return instruments::BykXmlSendJobList(names, count);
  return -1;
}
// Follows the same convention as SendWorkNames: 0 is success, and a model of neither family gives
// -1 without any instrument call.
int ClearInstrumentMemory(int model) {
  if (IsByk3Angle(model)) return instruments::BykMacClearMemory();
  if (IsMicroTri(model)) return instruments::BykXmlDeleteAllMeasurements();
  return -1;
}
}  // namespace

CZQMasterByk::CZQMasterByk(ui::Window parent) : PickerBase(kBykTemplate, kBykFace, core::PickerListState, parent) {
  // The next instrument operation connects afresh.
  if (IsMicroTri(core::CurrentInstrumentModel)) instruments::BykXmlConnection(1);
}

bool CZQMasterByk::OnInitDialog() {
  PickerBase::OnInitDialog();
  const int kind = Kind();
  SetWindowText(kind == core::kMasterPickAll ? std::string_view{} : KindTitle(kind));
  int count = kind == core::kMasterPickAll ? 0 : EntryCount(kind);
  // The target list takes the length of the tablet work list when there is one and 100 otherwise,
  // overriding EntryCount. The clamp in the next line keeps either value between 0 and kWorkCount.
  if (kind == core::kMasterPickTarget) count = core::TabletWorkListLength != 0 ? core::TabletWorkListLength : 100;
  OpenPicker(std::clamp(count, 0, static_cast<int>(core::kWorkCount)));
  // Up to 20 entries fit the grid, so there is nothing to scroll; a list of 21 keeps its bar.
  if (list_.EntryCount <= kBykFace.rows) scroll_.ShowWindow(ui::SW_HIDE);
  // The marks live in core and outlast the dialog. Cleared here, marks of an earlier opening
  // cannot be sent along with the new ones.
  std::fill(std::begin(core::SendMarks), std::end(core::SendMarks), 0);
  const core::EditionProfile& edition = core::CurrentEdition();
  const BykEdition& rules = BykEditionRules();
  // Tablet editions bring their own colours, and an edition with grey_brushes borrows the grey
  // set. For other editions the brushes are made all the same, but has_brushes_ stays false and
  // neither OnCtlColor nor OnDrawItem uses them.
  has_brushes_ = edition.tablet_dialogs || rules.grey_brushes;
  const core::OwnerDrawColours& colours =
      edition.tablet_dialogs ? edition.dialog_colours : core::edition_detail::kGreyTablet;
  dialog_brush_ = gfx::Brush::Solid(ToColour(colours.background));
  button_brush_ = gfx::Brush::Solid(ToColour(colours.button_face));
  if (rules.hides_instrument_commands) {
    GetDlgItem<ui::Window>(kSendToInstrumentId).ShowWindow(ui::SW_HIDE);
    GetDlgItem<ui::Window>(kDeleteInstrumentMemoryId).ShowWindow(ui::SW_HIDE);
  }
  return true;
}

// SendMarks is read only for entries 0..99. Later entries and empty rows take the normal colours.
RowLook CZQMasterByk::LookOf(int entry) const {
  if (entry >= 0 && entry < kMarkedEntries && core::SendMarks[entry] == 1)
    return {gfx::RGB(255, 255, 255), gfx::RGB(0, 0, 0)};
  return {kBykFace.background, kBykFace.text};
}

// An empty row is not left blank: it shows "0000:" and 30 spaces, 35 characters in all.
std::string CZQMasterByk::RowText(int entry) const {
  if (entry < 0) return "0000:" + std::string(30, ' ');
  return EntryText(Kind(), entry);
}

// The text takes 70 percent of the row height with the fraction cut off: a row of 25 pixels gives
// 17.5, so 17.
gfx::Font CZQMasterByk::GridFont(float row_height) const {
  return ScriptFont(static_cast<int>(row_height * 0.7f), 0, false);
}

// The offset of 1 passes over the leading -15 degree geometry, which the MA68 mode of the micro
// tri does not have, hence 0 there. A measurement row gets its swatch even without data; other
// kinds need has_data, and the convert list has no swatches.
bool CZQMasterByk::SwatchOf(int entry, Swatch& swatch) const {
  const int kind = Kind();
  if (entry < 0 || kind == core::kMasterPickConvert) return false;
  const int model = core::CurrentInstrumentModel;
  swatch = pickers::SwatchOf(kind, entry, IsMicroTriMa68(model) ? 0 : 1);
  return kind == core::kMasterPickMeasure || swatch.has_data;
}

// A work without a name cannot be marked; the marks cover the works the sending scans.
void CZQMasterByk::GridClick(int row) {
  const int e = EntryAt(list_, row);
  if (e < 0 || e >= kMarkedEntries || core::WorkTable[e].Name[0] == 0) return;
  core::SendMarks[e] = core::SendMarks[e] == 1 ? 0 : 1;
  PaintGrid();
}

namespace {

// Lets the BYK and the picture-faced picker share one sending routine and keep their own wording;
// the texts for success and failure are common to both.
struct SendTexts {
  const char* question;
  const char* too_many;
  const char* none;
};
constexpr SendTexts kBykSendTexts{"Are you sure? (y/n)", "Total Selected Number is more than 20.",
                                  "Please Select at least one entry!"};
constexpr SendTexts kRdSendTexts{"Start Sending Work List. (y/n)",
                                 "Total Selected Number is more than 20. Please set less than 20.",
                                 "Please Select at least one entry"};

// The marked works' names to the current instrument; nothing is sent for too many or none.
void SendMarkedWorks(ui::Dialog& dlg, const std::int32_t* marks, int n, const SendTexts& texts) {
  // The question comes before the marks are counted, so a user who marked nothing is asked first
  // and told afterwards.
  if (dlg.MessageBox(texts.question, {}, platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  SendNames names{};
  const int count = BuildSendList(marks, n, names);
  // This test has to stand before the copying below: the local array has kSendListMax rows, and a
  // larger count would write past its end.
  if (count > kSendListMax) {
    dlg.MessageBox(texts.too_many);
    return;
  }
  if (count == 0) {
    dlg.MessageBox(texts.none);
    return;
  }
  // The instrument calls take a pointer to rows of 21 characters, so the names are laid out in one
  // plain array of that shape.
  char list[kSendListMax][21];
  for (int i = 0; i < count; ++i) std::copy(names[i].begin(), names[i].end(), list[i]);
  const int result = SendWorkNames(core::CurrentInstrumentModel, list, count);
  if (result == 0)
    dlg.MessageBox("Send Work List Completed.", {}, platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
  else
    dlg.MessageBox("Send Work List Failer.");
}

}  // namespace

// Passes the 100 marks that GridClick can set as the range to scan, so marking and sending agree
// on which works count.
void CZQMasterByk::OnSendToInstrument() { SendMarkedWorks(*this, core::SendMarks, kMarkedEntries, kBykSendTexts); }

// Acts on the instrument selected at the moment of the click. The method itself changes neither
// the marks nor the list, so no repaint follows.
void CZQMasterByk::OnDeleteInstrumentMemory() {
  if (MessageBox("Are you sure? (y/n)", {}, platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  const int result = ClearInstrumentMemory(core::CurrentInstrumentModel);
  if (result == 0)
    MessageBox("Work List and Reading Memory Data Clear Completed.", {},
               platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
  else
    MessageBox("Deelte Work List Failer.");
}

// Three cases in order: without brushes the default applies, the dialog's background gets its own
// brush, and controls may get the edition's text and background colours. Editions 8 and 10 set no
// grey_brushes, so their control colours take effect only if their profile has tablet dialogs.
gfx::Brush CZQMasterByk::OnCtlColor(gfx::Canvas& dc, ui::Window window, int code) {
  if (!has_brushes_) return Dialog::OnCtlColor(dc, window, code);
  if (code == ui::CTLCOLOR_DLG) return dialog_brush_;
  if (const BykEdition& rules = BykEditionRules(); rules.control_colours) {
    dc.SetTextColor(ToColour(rules.control_text));
    dc.SetBkColor(ToColour(rules.control_background));
  }
  return Dialog::OnCtlColor(dc, window, code);
}

// Paints from back to front: face, caption, edge, focus frame. The fill covers the whole button,
// so it must stay the first step or it would wipe out the rest.
void CZQMasterByk::OnDrawItem(int id, ui::DrawItemStruct& item) {
  gfx::Canvas& dc = *item.hDC;
  // Editions without their own brushes get the system's button face: an unfilled button would
  // keep the edges and text of its previous state under the new ones.
  dc.FillRect(item.rcItem, has_brushes_ ? button_brush_ : gfx::Brush::Solid(gfx::RGB(240, 240, 240)));
  // Keeps the button face visible between the letters; an opaque background would put a box in the
  // canvas's background colour behind the caption.
  dc.SetBkMode(gfx::TRANSPARENT);
  if (const core::EditionProfile& edition = core::CurrentEdition(); edition.tablet_dialogs)
    dc.SetTextColor(ToColour(edition.dialog_colours.button_text));
  // DrawText is given a copy, so the edge and the focus frame below still work from the button's
  // own bounds.
  gfx::Rect text_rect = item.rcItem;
  dc.DrawText(GetDlgItemText(id), text_rect, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  // Raised edge; sunken while a focused button is pressed, then the focus frame.
  const bool pressed = (item.itemState & ui::ODS_FOCUS) != 0 && (item.itemState & ui::ODS_SELECTED) != 0;
  // Pressing swaps the two edge colours, light and dark, and that alone makes the button look
  // sunken.
  dc.Draw3dRect(item.rcItem, pressed ? gfx::RGB(64, 64, 64) : gfx::RGB(255, 255, 255),
                pressed ? gfx::RGB(255, 255, 255) : gfx::RGB(64, 64, 64));
  // The focus frame is a solid one: the canvas draws no inverted dotted frame.
  if ((item.itemState & ui::ODS_FOCUS) != 0) {
    gfx::Rect focus = item.rcItem;
    focus.left += 3, focus.top += 3, focus.right -= 3, focus.bottom -= 3;
    dc.FrameRect(focus, gfx::Brush::Solid(gfx::RGB(0, 0, 0)));
  }
}

const ui::MessageMap* CZQMasterByk::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMasterByk>;
  static const ui::MessageMap map(PickerBase::GetThisMessageMap(),
                                  {
                                      M::Clicked(kSendToInstrumentId, &CZQMasterByk::OnSendToInstrument),
                                      M::Clicked(kDeleteInstrumentMemoryId, &CZQMasterByk::OnDeleteInstrumentMemory),
                                      M::CtlColor(&CZQMasterByk::OnCtlColor),
                                      M::DrawItem(&CZQMasterByk::OnDrawItem),
                                  });
  return &map;
}

// ============================================================== CZQMasterQd

namespace {

// The sort and Return areas press their hidden buttons.
constexpr ClickArea kQdClicks[] = {
    {{120, 53, 189, 77}, kSeqId, nullptr, "Seq."},
    {{196, 53, 457, 77}, kNameId, nullptr, "Name"},
    {{462, 53, 521, 77}, kColorId, nullptr, "Color"},
    {{228, 619, 330, 653}, ui::IDCANCEL, nullptr, "Return"},
};
// The number column picks, the list area highlights; rows over the list's 502 pixels.
constexpr PictureList kQdList{{53, 100, 103, 602}, 121, 516, 100, 602};

}  // namespace

// The language code indexes the five suffix letters, so it is checked first. Code 2 gives a name
// ending in F.bmp, and a language outside the five gives an empty path.
std::string QdPicturePath(int language) {
  static constexpr char kSuffix[5] = {'E', 'I', 'F', 'G', 'S'};
  if (!core::IsFiveLanguageCode(language)) return {};
  return std::string("C:\\Corvane\\TL_OSD\\VLD_TARGET_") + kSuffix[language] + ".bmp";
}

CZQMasterQd::CZQMasterQd(ui::Window parent) : PickerBase(kQdTemplate, kQdFace, core::PickerListState, parent) {}

// A kind outside the known range opens an empty list without a title, and neither KindTitle nor
// EntryCount is called with it. The picture is tested only after the load, because a missing file
// shows itself as a null image.
bool CZQMasterQd::OnInitDialog() {
  PickerBase::OnInitDialog();
  const int kind = Kind();
  const bool listed = kind >= 0 && kind <= core::kMasterPickConvert;
  SetWindowText(listed ? KindTitle(kind) : std::string_view{});
  OpenPicker(listed ? EntryCount(kind) : 0);
  face_picture_.Load(QdPicturePath(core::CurrentLanguage));
  // Without the installation's picture the sort keys and Return are drawn and named, so that
  // the picker can still be sorted and left.
  if (face_picture_.image().IsNull()) {
    std::vector<DrawnButton> buttons;
    // The drawn buttons take their rectangles from the same table that answers the clicks, so what
    // the user sees and what reacts cannot drift apart.
    for (const ClickArea& area : kQdClicks) buttons.push_back({area.rect, area.caption, gfx::RGB(70, 96, 130)});
    const gfx::Rect client = GetClientRect();
    face_picture_.Set(DrawnFace(client.right, client.bottom, "", buttons));
  }
  return true;
}

// The row height is ignored: the size is fixed, unlike in CZQMasterByk, so a change of the row
// spacing does not carry the text along.
gfx::Font CZQMasterQd::GridFont(float) const {
  return gfx::Font::Create(14, 12, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// Numbers are shown from 1, so entry 4 reads "005 : " and its name. The name is copied into a
// string first, because %s needs terminated text.
std::string CZQMasterQd::RowText(int entry) const {
  if (entry < 0) return {};
  const std::string name(EntryName(Kind(), entry));
  return platform::text::Format("%03d : %s", entry + 1, name.c_str());
}

// The first geometry is skipped only by the absorption swatches of the -15° instruments.
bool CZQMasterQd::SwatchOf(int entry, Swatch& swatch) const {
  if (entry < 0) return false;
  const int kind = Kind();
  swatch = pickers::SwatchOf(kind, entry, kind == core::kMasterPickAbsorption ? MinusFifteenOffset() : 0);
  return swatch.has_data;
}

// The picture is drawn first because the grid lies on top of it; in the other order the picture
// could cover the rows.
void CZQMasterQd::OnPaintQd() {
  ui::PaintDC dc(*this);
  face_picture_.Draw(dc);
  PaintGrid();
}

// A release that hit a sort or Return area is finished with it. Only otherwise is the number
// column tried, and a release there picks the row.
void CZQMasterQd::OnLButtonUp(unsigned, ui::Point pt) {
  if (PressArea(*this, kQdClicks, pt) != 0) return;
  if (const int row = kQdList.NumberRow(pt); row >= 0) PickRow(row);
}

// The list reacts to the press and not to the release, so the highlight is set before a possible
// double-click arrives.
void CZQMasterQd::OnListDown(unsigned, ui::Point pt) {
  if (const int row = kQdList.ListRow(pt); row >= 0) GridClick(row);
}

// Windows sends the second press of a double-click as this message instead of another button-down,
// so the first press highlights the row and the second one picks it.
void CZQMasterQd::OnListDblClk(unsigned, ui::Point pt) {
  if (const int row = kQdList.ListRow(pt); row >= 0) PickRow(row);
}

const ui::MessageMap* CZQMasterQd::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMasterQd>;
  static const ui::MessageMap map(PickerBase::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQMasterQd::OnPaintQd),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQMasterQd::OnLButtonUp),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CZQMasterQd::OnListDown),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQMasterQd::OnListDblClk),
                                  });
  return &map;
}

// ============================================================== CZQMasterRd

namespace {

constexpr int kRowY322[30] = {33,  45,  55,  67,  77,  89,  99,  111, 123, 133, 145, 155, 167, 177, 189,
                              199, 211, 221, 233, 245, 255, 267, 277, 289, 299, 311, 321, 333, 343, 355};
constexpr auto kRdControls = PictureFacedControls<1>(
    {
        {kGridId, ControlKind::kFrame, "", 34, 25, 248, 443},
        {kScrollBarId, ControlKind::kScrollBar, "", 288, 9, 12, 478, ui::SBS_VERT},
        Hidden(ui::IDCANCEL, "Return", 118, 470, 66, 18),
        Hidden(kSeqId, "Seq.", 38, 1, 34, 14),
        Hidden(kNameId, "Name", 81, 1, 144, 14),
        Hidden(kColorId, "Color", 231, 1, 33, 14),
        0,
        25,
        10,
        kRowY322,
    },
    std::array<ui::ControlTemplate, 1>{{{kSelectModeIndicatorId, ControlKind::kFrame, "", 8, 488, 53, 4}}});
// The picture's rectangles are laid out for a 7 x 12 dialog unit, whatever face the text uses.
constexpr ui::DialogTemplate kRdTemplate{kMasterRdDialogId, "", 305, 492, "MS UI Gothic", 9, kModal, kRdControls};

// LookOf of this picker reads the normal and lit colours from here for highlighted and for marked
// rows alike, so both look the same.
const GridFace kRdFace{30,
                       30.1f,
                       30.0f,
                       gfx::RGB(0, 0, 0),
                       gfx::RGB(150, 200, 200),
                       gfx::RGB(150, 200, 200),
                       gfx::RGB(0, 0, 0),
                       graphs::FlopSwatchLayout{360, 430, 10, graphs::kFlopPairsFromFlop}};

// The click table is constant and holds this function, not its answer, so the instrument selected
// at the time of the click counts.
bool MicroTriSelected() { return IsMicroTri(core::CurrentInstrumentModel); }
// The sort and Return areas press their hidden buttons; sending the marked works is for a Micro
// Tri instrument only.
constexpr ClickArea kRdClicks[] = {
    {{1, 2, 50, 27}, kSeqId},
    {{29, 2, 408, 27}, kNameId},
    {{410, 2, 494, 27}, kColorId},
    {{226, 715, 307, 733}, ui::IDCANCEL},
    {{16, 715, 108, 733}, kModeSwitchAreaId},
    {{122, 715, 216, 733}, kDeleteMarkedAreaId},
    {{378, 706, 495, 729}, kSendMarkedAreaId, MicroTriSelected},
};
// Private to this dialog. It lies in the WM_USER range, so it cannot collide with a system
// message.
constexpr unsigned kRdFaceAgainMessage = ui::WM_USER + 1;
// The picture's number column and list: 30 rows over y 42..698.
constexpr PictureList kRdList{{1, 42, 50, 698}, 60, 491, 42, 698};

}  // namespace

// The eight-language layout is asked first, so an edition that also has tablet dialogs still gets
// the picture of its language, with a separate one for a micro tri. An edition with neither gives
// an empty path.
std::string RdPicturePath(int edition, int model, int language) {
  const char* suffix = core::LanguagePictureSuffix(language);
  const core::EditionProfile& profile = core::ProfileFor(edition);
  if (profile.eight_language_layout != core::EightLanguageLayout::kNone)
    return std::string("C:\\Corvane\\TL_RDM\\") + (IsMicroTri(model) ? "LISTM_" : "LIST_") + suffix + ".bmp";
  if (profile.tablet_dialogs) return "C:\\Corvane\\TL_STD\\LIST_ENG.bmp";
  return {};
}

CZQMasterRd::CZQMasterRd(ui::Window parent)
    : PickerBase(kRdTemplate, kRdFace, core::PickerListState, parent),
      brush_(gfx::Brush::Solid(gfx::RGB(45, 45, 45))) {}

// Marks start empty at every opening, so a deletion acts only on what this opening shows.
bool CZQMasterRd::OnInitDialog() {
  PickerBase::OnInitDialog();
  const int kind = Kind();
  const bool listed = kind >= 0 && kind <= core::kMasterPickConvert;
  SetWindowText(listed ? KindTitle(kind) : std::string_view{});
  OpenPicker(listed ? EntryCount(kind) : 0);
  // The mode lives in core like the marks, so it is set back as well; the picker then opens with
  // clicks that pick and not with clicks that mark.
  core::SelectMode = 0;
  std::fill(std::begin(core::SelectMarks), std::end(core::SelectMarks), 0);
  face_picture_.Load(RdPicturePath(core::EditionCode, core::CurrentInstrumentModel, core::CurrentLanguage));
  return true;
}

gfx::Font CZQMasterRd::GridFont(float) const {
  // The eight-language editions write the work names in the Korean face.
  if (core::CurrentEdition().eight_language_layout != core::EightLanguageLayout::kNone)
    return gfx::Font::Create(18, 12, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::HANGUL_CHARSET, "Dotumche");
  return gfx::Font::Create(18, 12, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// Only one kind of light shows at a time: the marks in mark mode, the highlight otherwise. The
// test for -1 keeps empty rows dark when the highlight itself is -1.
RowLook CZQMasterRd::LookOf(int entry) const {
  const bool lit = core::SelectMode == 1 ? entry >= 0 && entry < core::kWorkCount && core::SelectMarks[entry] == 1
                                         : entry != -1 && entry == list_.HighlightEntry;
  return lit ? RowLook{kRdFace.lit_background, kRdFace.lit_text} : RowLook{kRdFace.background, kRdFace.text};
}

// Work names whatever the kind: the picker serves the work list.
std::string CZQMasterRd::RowText(int entry) const {
  if (entry < 0) return {};
  const std::string name(EntryName(core::kMasterPickTarget, entry));
  return platform::text::Format("%03d : %s", entry + 1, name.c_str());
}

bool CZQMasterRd::SwatchOf(int entry, Swatch& swatch) const {
  if (entry < 0) return false;
  swatch = pickers::SwatchOf(Kind(), entry, 0, true);
  // Geometries the instrument does not have stay black.
  for (int g = std::max(core::MeasureConditions.GeometryCount, 0); g < 5; ++g)
    for (int& c : swatch.rgb[g]) c = 0;
  return swatch.has_data;
}

// The mode decides what a row does: pick and close, or toggle a mark and stay open. The mark is
// stored under the entry, so it moves with its work when the list is sorted or scrolled.
void CZQMasterRd::RowCommand(int row) {
  if (core::SelectMode == 0) return PickRow(row);
  const int e = EntryAt(list_, row);
  if (e < 0 || e >= core::kWorkCount) return;
  core::SelectMarks[e] = core::SelectMarks[e] == 1 ? 0 : 1;
  PaintGrid();
}

// In mark mode a press in the list does the same as the number column; otherwise the base handles
// it.
void CZQMasterRd::GridClick(int row) {
  if (core::SelectMode == 1) return RowCommand(row);
  PickerBase::GridClick(row);
}

// Shows the mode as a filled bar, yellow for marking and black for picking. It is called at each
// switch and again by DrawFace.
void CZQMasterRd::PaintIndicator() {
  ui::Window indicator = GetDlgItem<ui::Window>(kSelectModeIndicatorId);
  if (!indicator) return;
  ui::ClientDC dc(indicator);
  dc.FillSolidRect(indicator.GetClientRect(), core::SelectMode == 1 ? kYellow : gfx::RGB(0, 0, 0));
}

// Marks are kept when the mode changes: they stop being lit in pick mode and light up again on
// return. The grid is repainted because LookOf depends on the mode.
void CZQMasterRd::OnModeSwitch() {
  core::SelectMode = core::SelectMode == 1 ? 0 : 1;
  PaintIndicator();
  PaintGrid();
}

void CZQMasterRd::OnDeleteMarked() {
  // With nothing marked there is neither a question nor a message.
  if (std::none_of(std::begin(core::SelectMarks), std::end(core::SelectMarks), [](std::int32_t m) { return m == 1; }))
    return;
  if (MessageBox("OK?", {}, platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  const DeletionResult result = DeleteMarkedWorks(core::SelectMarks);
  // Must follow the deletion, which reads the marks. They are dropped even if some works failed,
  // and the repaint comes before the message, so the list behind the box is already current.
  std::fill(std::begin(core::SelectMarks), std::end(core::SelectMarks), 0);
  PaintGrid();
  if (result.failed == 0)
    MessageBox("All Data Delete Completed.");
  else
    MessageBox(platform::text::Format("%d of %d works could not be deleted.", result.failed, result.deleted));
}

// Scans marks up to kWorkCount, the range RowCommand can set here, and not just the 100 of the BYK
// picker.
void CZQMasterRd::OnSendMarked() { SendMarkedWorks(*this, core::SelectMarks, core::kWorkCount, kRdSendTexts); }

// Shared by the paint handler and the posted redraw, so both leave the same result. Indicator and
// grid lie over the picture and therefore follow it.
void CZQMasterRd::DrawFace(gfx::Canvas& dc) {
  face_picture_.Draw(dc);
  PaintIndicator();
  PaintGrid();
}

void CZQMasterRd::OnPaintRd() {
  ui::PaintDC dc(*this);
  DrawFace(dc);
  // The frames of the picture host and the indicator are drawn after this paint, over the
  // picture's corner and the indicator's rim: the face goes over them again once they are.
  if (!face_again_posted_) face_again_posted_ = PostMessage(kRdFaceAgainMessage);
}

// The flag is cleared first, so a later paint can post again; while it is set, repeated paints
// lead to only one redraw. A ClientDC is used because drawing through it raises no new paint
// message, which would otherwise keep the two handlers calling each other.
std::intptr_t CZQMasterRd::OnFaceAgain(std::uintptr_t, std::intptr_t) {
  face_again_posted_ = false;
  ui::ClientDC dc(*this);
  DrawFace(dc);
  return 0;
}

void CZQMasterRd::OnLButtonUp(unsigned, ui::Point pt) {
  if (PressArea(*this, kRdClicks, pt) != 0) return;
  if (const int row = kRdList.NumberRow(pt); row >= 0) RowCommand(row);
}

// In pick mode this highlights the row, and in mark mode it toggles the mark at once.
void CZQMasterRd::OnListDown(unsigned, ui::Point pt) {
  if (const int row = kRdList.ListRow(pt); row >= 0) GridClick(row);
}

// Goes to RowCommand, so the mode counts here too. In mark mode the first press has already
// toggled the row and this second one toggles it back, so a double-click leaves the mark as it
// was.
void CZQMasterRd::OnListDblClk(unsigned, ui::Point pt) {
  if (const int row = kRdList.ListRow(pt); row >= 0) RowCommand(row);
}

// The dialog and its non-static controls get the dark brush, the controls with white text on it.
// Statics only lose their text background and keep the default brush.
gfx::Brush CZQMasterRd::OnCtlColor(gfx::Canvas& dc, ui::Window window, int code) {
  if (code == ui::CTLCOLOR_DLG) return brush_;
  if (code == ui::CTLCOLOR_STATIC) {
    dc.SetBkMode(gfx::TRANSPARENT);
    return Dialog::OnCtlColor(dc, window, code);
  }
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  return brush_;
}

// The three mark commands arrive as clicks of the area ids in kRdClicks, for which the template
// has no buttons.
const ui::MessageMap* CZQMasterRd::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMasterRd>;
  static const ui::MessageMap map(PickerBase::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQMasterRd::OnPaintRd),
                                      M::Message(kRdFaceAgainMessage, &CZQMasterRd::OnFaceAgain),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQMasterRd::OnLButtonUp),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CZQMasterRd::OnListDown),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQMasterRd::OnListDblClk),
                                      M::CtlColor(&CZQMasterRd::OnCtlColor),
                                      M::Clicked(kModeSwitchAreaId, &CZQMasterRd::OnModeSwitch),
                                      M::Clicked(kDeleteMarkedAreaId, &CZQMasterRd::OnDeleteMarked),
                                      M::Clicked(kSendMarkedAreaId, &CZQMasterRd::OnSendMarked),
                                  });
  return &map;
}

// The dialog lives only for this call and DoModal returns after it has closed, so the caller gets
// the closing code here and has to take the choice from the core state.
int RunMasterPicker(platform::ui::Window parent) {
  CZQMaster picker(parent);
  return picker.DoModal();
}

int RunMasterPickerMulti(platform::ui::Window parent) {
  CZQMasterMulti picker(parent);
  return picker.DoModal();
}

int RunMasterPickerByk(platform::ui::Window parent) {
  CZQMasterByk picker(parent);
  return picker.DoModal();
}

// Unlike the other four, it takes no parent and opens with an empty window handle as its owner.
int RunMasterPickerFiveLanguage() {
  CZQMasterQd dialog;
  return dialog.DoModal();
}

int RunMasterPickerEightLanguage(platform::ui::Window parent) {
  CZQMasterRd dialog(parent);
  return dialog.DoModal();
}

}  // namespace gui::pickers
