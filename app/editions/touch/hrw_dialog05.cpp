/*
 * Runs the touch page where a work's header texts are entered, its stored candidates are listed
 * and one record is shown in detail. OnShowWindow reads the current work from its files, fills the
 * fields and then sets active_; the field handlers write each change into the shared WorkTable
 * entry and save it, and hiding the page writes the fields back. A touch goes from OnLButtonUp
 * through the click-area table to PressCommand and on to a handler in the message map. Painting
 * goes in layers: PaintScreen lays the face, PaintRecordDetail shows the current history step or
 * else the current candidate, PaintResultRows shows four rows from list_top_, and the open-mode
 * menu comes last. The work, candidate and step indices are globals shared with other screens, so
 * the code bounds the step and candidate before most uses.
 */
#include "app/editions/touch/hrw_dialog05.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

#include "app/editions/touch/hrw_dialog07.h"
#include "app/editions/touch/hrw_measure.h"
#include "app/editions/touch/touch_car_makers.h"
#include "app/editions/touch/touch_instruments.h"
#include "app/editions/touch/touch_result_panels.h"
#include "app/editions/touch/touch_rules.h"
#include "app/editions/touch/touch_search_steps.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/global_objects.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/touch_state.h"
#include "database/search/touch_search.h"
#include "engine/recipe/field_validators.h"
#include "engine/texture/texture_prediction.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/formula_text_painter.h"
#include "gui/measurement/open.h"
#include "gui/panels/touch_job_painters.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using platform::text::FromField;
using namespace screen5;

namespace {

// Names the timer that repeats a press on the ends of the scroll bar: OnLButtonDown starts it,
// OnTimer answers it and OnLButtonUp stops it.
constexpr std::uintptr_t kRepeatTimer = 1;
// drag_ has three values: -1 for no drag, this one for a thumb pressed but not yet moved far
// enough, and 0 while the list follows the finger.
constexpr int kDragPending = 1;

// The page's button mode (ScreenButtonState) for the current work.
int CurrentButtonState() {
  return ScreenButtonState(JobTargetSource(core::WorkTable[core::CurrentWork]), JobOpenMode(core::CurrentWork));
}
// A job read on screen two and not opened yet has nothing to search, show or read again; colour-
// matching work nothing to read again.
bool ListButtonsIdle() { return CurrentButtonState() == 1; }
// States 1 and 2 are a read target not opened yet and a work opened for colour matching, as
// ScreenButtonState numbers them.
bool RemeasureIdle() {
  const int state = CurrentButtonState();
  return state == 1 || state == 2;
}

// The buttons, the first rows taking the click of a button that the page's mode does not act
// on; then the open-mode menu's buttons and the appearance area of the double click.
constexpr std::array<gui::ClickArea, 19> kDatabaseScreenRects = {{
    {{122, 502, 203, 552}, 0, &ListButtonsIdle},
    {{209, 502, 290, 552}, 0, &ListButtonsIdle},
    {{36, 563, 163, 614}, 0, &RemeasureIdle},
    {{36, 502, 117, 552}, kRegist},
    {{122, 502, 203, 552}, kSearch},
    {{209, 502, 290, 552}, kDisplay},
    {{1200, 77, 1216, 584}, kScrollBar},
    {{447, 48, 464, 65}, kRedraw},
    {{735, 90, 874, 199}, kRow0},
    {{735, 213, 874, 321}, kRow0 + 1},
    {{735, 336, 874, 444}, kRow0 + 2},
    {{735, 459, 874, 567}, kRow0 + 3},
    {{374, 234, 673, 602}, kDetail},
    {{36, 563, 163, 614}, kRemeasure},
    {{168, 563, 290, 614}, kPrinting},
    {{401, 225, 774, 275}, kMenuColourMatching},
    {{401, 295, 774, 345}, kMenuDbEdit},
    {{401, 365, 774, 415}, kMenuCancel},
    {{374, 72, 633, 229}, 0},
}};
// The buttons under the open-mode menu, and the menu's own.
constexpr std::span<const gui::ClickArea> kScreenButtons(kDatabaseScreenRects.data(), 15);
// The spans and the rectangle below are cut from the table by position: rows 0 to 14 are the
// screen's, 15 to 17 the menu's and 18 the double-click area. A row added or moved means changing
// these numbers as well as the array's size.
constexpr std::span<const gui::ClickArea> kMenuButtons(kDatabaseScreenRects.data() + 15, 3);
// Its row carries action 0 and lies outside both spans, so a single touch there presses nothing;
// OnLButtonDblClk tests the rectangle itself.
constexpr gui::ClickRect kAppearanceArea = kDatabaseScreenRects[18].rect;

// The rectangle of a button's own row.
const gui::ClickRect& ButtonRect(int id) {
  // The three guard rows carry action 0, so a search by a button's id passes over them and finds
  // the row with the real action.
  for (const gui::ClickArea& a : kScreenButtons)
    if (a.action == id) return a.rect;
  return kAppearanceArea;  // not reached: every button has its row
}
// These tops equal the tops of the kRow0 click areas, 123 pixels apart. PaintResultRows draws the
// pictures from them, so a change here needs the same change in the table above.
constexpr int kRowTop[kListRows] = {90, 213, 336, 459};
constexpr gfx::Rect kOpenModePanel{300, 200, 874, 440};

// Pixels, as on every touch page: the face is a 1280-pixel picture with captions painted at
// pixel places, which the template's dialog units miss under the unit table. The rows are the
// template's rows in pixels; the fields start further right, leaving the captions their room.
constexpr int kEntryX = 150, kEntryWidth = 200;
// The extra styles are added to the common ones. OnPaint compares the field's real rectangle with
// the menu panel, so a different position or height needs no change there.
ui::ControlTemplate Edit(int id, int y, unsigned extra = 0, int height = 26) {
  return {id,     ui::ControlKind::kEdit,
          "",     kEntryX,
          y,      kEntryWidth,
          height, ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL | extra};
}
// The height of 220 includes the dropped list, as Windows combo boxes count it. That is why
// OnPaint cuts the rectangle to 26 pixels when it tests whether the closed box is covered.
ui::ControlTemplate Combo(int id, int y, unsigned extra = 0) {
  return {id,  ui::ControlKind::kComboBox,
          "",  kEntryX,
          y,   kEntryWidth,
          220, ui::WS_VISIBLE | ui::WS_VSCROLL | ui::WS_TABSTOP | extra};
}

// Each visible field has WS_TABSTOP, which lets Enter move on through OnOK. The person copy is
// hidden and disabled and has no tab stop; it just carries the text that SetPersonCombo gives it.
const std::array<ui::ControlTemplate, 10> kControls = {{
    CanvasControl(),
    Combo(kCarMaker, 137, ui::CBS_DROPDOWN),
    Edit(kColorCode, 165, 0, 24),
    Edit(kColorName, 194, 0, 24),
    Combo(kCoatType, 222, ui::CBS_DROPDOWNLIST),
    Edit(kUniqueCode, 251, 0, 24),
    Edit(kCarModel, 279, 0, 24),
    Combo(kPerson, 308, ui::CBS_DROPDOWN),
    {kPersonCopy, ui::ControlKind::kEdit, "", 0, 0, 10, 10, ui::ES_AUTOHSCROLL | ui::WS_DISABLED, 0, ui::kHidden},
    // A comment wraps at the field's edge and scrolls down as it grows.
    {kComment, ui::ControlKind::kEdit, "", kEntryX, 336, kEntryWidth, 150,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_MULTILINE | ui::ES_WANTRETURN | ui::ES_AUTOVSCROLL},
}};
// The page is shorter than the screen by kPageTop, while the background picture covers the full
// screen. A strip restored from the picture is therefore read that much lower than it is drawn.
const ui::DialogTemplate kTemplate{
    kScreen5DialogId, "",  kScreenWidth, kScreenHeight - kPageTop, "メイリオ", 10, ui::WS_CHILD | ui::DS_CONTROL,
    kControls,        true};

// The fonts and widths by language: the Japanese faces draw narrower and lighter.
constexpr core::LocalChoice<TouchFontSize> kButtonFont{
    {20, 10, 700}, TouchFontSize{20, 12, 400}, TouchFontSize{20, 8, 500}};
// The first value serves the languages without one of their own, the second Japanese. As in GDI, a
// width of 0 leaves the choice to the font, while 7 fixes it.
constexpr core::LocalChoice<int> kDetailFontWidth{0, 7};
constexpr core::LocalChoice<int> kSmallWeight{700, 400};
// The paint line is named in Japanese or, for every other language, in English.
constexpr core::LocalChoice<int> kPaintLineNameLanguage{core::kLanguageEnglish, core::kLanguageJapanese};
// In Japanese the COLOR NAME is the shown record's Japanese colour name.
constexpr core::LocalChoice<bool> kJapaneseColourName{false, true};

// An empty text shows no box. Only3 gives one for a language it has no text for, so such a message
// is dropped there.
void Tell(std::string_view text, unsigned icon = platform::prompt::MB_ICONERROR) {
  if (!text.empty()) TouchMessage(text, platform::prompt::MB_OK | icon);
}

// Most messages quote the entry through their %s, so the caller passes the text as typed, not the
// corrected one.
std::string EntryMessageText(EntryMessage m, int id, const std::string& text) {
  const bool code_field = id == kColorCode;
  // Both code fields go through CheckCodeEntry and can end in kNonAscii; this flag only picks
  // between the two wordings of that message.
  switch (m) {
    case EntryMessage::kNonAscii:
      return Format(std::string(code_field ? Text3{"Input sentence is included NONE ASCII character:\n%s",
                                                   "入力の文字列にはASCII以外の文字が含まれます:\n%s",
                                                   "Cac ky tu khong phai ASCII ton tai:\n%s"}
                                                 .Current()
                                           : Text3{"Input include NONE ASCII character:\n%s",
                                                   "入力にはASCII以外の文字が含まれます:\n%s",
                                                   "Cac ky tu khong phai ASCII ton tai:\n%s"}
                                                 .Current())
                        .c_str(),
                    text.c_str());
    case EntryMessage::kNotCode:
      return Format(std::string(Text3{"Input sentence is included character except Capital, Numeric and -:\n%s",
                                      "半角大文字英数または-以外の文字が含まれます:\n%s",
                                      "Input sentence is included character except Capital, Numeric and -:\n%s"}
                                    .Current())
                        .c_str(),
                    text.c_str());
    case EntryMessage::kTooLong:
      return std::string(
          Text3{"The character limit has been exceeded.", "制限文字数を超えています。", "Da vuot qua gioi han ky tu."}
              .Current());
    case EntryMessage::kLeadingSpace:
      return Format(std::string(Text3{"Input sentence is included space character:\n%s",
                                      "先頭に空白文字が含まれます:\n%s", "Khong the bao gom dau cach.:\n%s"}
                                    .Current())
                        .c_str(),
                    text.c_str());
    // No message gives the empty text, which Tell ignores.
    case EntryMessage::kNone:
      break;
  }
  return {};
}

}  // namespace

// Gives a text for language numbers 0, 5 and 12 and an empty view for any other number.
// PaintOpenModeMenu uses the empty answer to leave its buttons without captions.
std::string_view Only3(const Text3& t) {
  const int l = core::CurrentLanguage;
  return l == 0 || l == 5 || l == 12 ? t.For(l) : std::string_view();
}

CoatItems CoatTypeItems(int paint_line, int language) {
  // The same four paint lines are tested in CoatItemOfWork and CoatOfItem. All three tests must
  // agree, or a chosen item would be stored as a different coat.
  const bool one_solid = paint_line == 3 || paint_line == 6 || paint_line == 7 || paint_line == 8;
  static constexpr Text3 kOne[5] = {{"2 Coat", "２コート", "2 lop ao"},
                                    {"Solid", "ソリッド", "SOLID"},
                                    {"3 Coat", "３コート", "3 lop ao"},
                                    {"Candy", "キャンディ", "CANDY"},
                                    {"Multi Layer", "マルチ", "MULTI"}};
  static constexpr Text3 kTwo[6] = {{"2 Coat", "２コート", "2 lop ao"},
                                    {"Solid 1 Coat", "ソリッド（１コート）", "SOLID (1 lop ao)"},
                                    {"Solid 2 Coat", "ソリッド（２コート）", "SOLID (2 lop ao)"},
                                    {"3 Coat", "３コート", "3 lop ao"},
                                    {"Candy", "キャンディ", "CANDY"},
                                    {"Multi Layer", "マルチ", "MULTI"}};
  CoatItems items;
  items.texts[0] = "";
  const int n = one_solid ? 5 : 6;
  for (int i = 0; i < n; ++i) items.texts[static_cast<std::size_t>(i + 1)] = (one_solid ? kOne : kTwo)[i].For(language);
  items.count = n + 1;
  return items;
}

int CoatItemOfWork(int paint_line, int coat_type, int solid_kind) {
  const bool one_solid = paint_line == 3 || paint_line == 6 || paint_line == 7 || paint_line == 8;
  const TouchCoatItem item = CoatItemOf(coat_type);
  if (item == kNoCoatItem || item == kTwoCoatItem) return item;
  if (item == kSolidItem) return one_solid ? 2 : solid_kind == 0 ? 2 : solid_kind == 1 ? 3 : 0;
  return item + (one_solid ? 0 : 1);
}

CoatChoice CoatOfItem(int paint_line, int item, int current) {
  const bool one_solid = paint_line == 3 || paint_line == 6 || paint_line == 7 || paint_line == 8;
  if (!one_solid) {
    // Items 2 and 3 are the solids, so subtracting 2 gives kind 0 for one coat and kind 1 for two.
    if (item == 2 || item == 3) return {CoatTypeOfItem(kSolidItem, current), item - 2};
    if (item > 3) --item;  // the rest as in the one-solid list
  }
  return {CoatTypeOfItem(item, current)};
}

// Turns a formula into text rows and a table of grams that share one numbering. Headers and totals
// take a position too, so a row's position gives both its height on the screen and its index in
// the table; the table places of headers and totals stay unfilled.
RecordLines BuildRecordLines(int coat_type, const core::GroupedFormula& grouped, const core::SlotFormula& slots,
                             const std::int16_t (&extra_ids)[10], const float (&extra_amounts)[10], int language) {
  RecordLines out;
  const core::CoatLayout& layout = core::CoatLayoutOf(coat_type);
  // A formula is stored in one of two forms: slots that carry their own layer and class, or groups
  // whose layer and class follow from the position in the layout. The two halves below read one
  // form each.
  const bool slot_form = core::IsWorkSlotCoatType(coat_type);
  // The text-import types keep slots the panel has no layout for: nothing is listed.
  if (!core::IsGroupedCoatType(coat_type) && !slot_form) return out;
  const bool known = core::IsTouchLanguage(language);
  const bool two_coat = CoatItemOf(coat_type) == kTwoCoatItem;
  // This changes the third language's wording alone: a three-coat formula is headed BASE and TOP
  // there instead of BASE COAT and TOP COAT.
  const bool three_coat = core::IsLayeredGrouped(coat_type) && CoatItemOf(coat_type) == kThreeCoatItem;
  // p counts rows over the whole panel, while k numbers the materials within a layer and starts
  // again after each total.
  int p = 0, k = 0;
  double total = 0.0;
  auto header = [&](int layer) {
    const Text3 base =
        three_coat ? Text3{"BASE COAT", "ベースコート ", "BASE"} : Text3{"BASE COAT", "ベースコート ", "BASE COAT"};
    const Text3 top =
        three_coat ? Text3{"TOP COAT ", "トップコート ", "TOP "} : Text3{"TOP COAT ", "トップコート ", "TOP COAT "};
    // An unknown language gets no header text, but the position is still used up, so the rows
    // below stand at the same height in every language.
    if (known)
      out.shown.push_back({p, RecordLines::Shown::kHeader, std::string((layer == 0 ? base : top).For(language))});
    ++p;
  };
  // Adds one material row, or nothing for an empty place. The class goes into the table unchanged,
  // so additives keep 4 there, although their names come from category 3.
  auto item = [&](int id, int layer, int cls, double amount) {
    // A place without an amount is empty too: a step never filled holds id 0 with nothing.
    if (id == -1 || amount == 0.0 || p >= static_cast<int>(out.table.size())) return;
    // Amounts are parts of 100 and the panel shows grams per 1,000 g, so an amount of 12.5 becomes
    // 125.0 g. Empty places have returned by now, so the total is the sum of the listed rows.
    const double grams = amount * 10.0;
    total += grams;
    const int category = std::min(cls, 3);  // the additives are flop-control materials
    // An id outside the colorant table is listed with a blank name instead of reading past the
    // table.
    const char* name = id >= 0 && id < core::kColorantSlots ? core::ColorantName[category][id] : "";
    // The name is cut at 64 characters because it may fill its field without a closing zero. This
    // line still uses the position that the table line below moves on, so the two must stay in
    // this order.
    out.shown.push_back({p, RecordLines::Shown::kItem,
                         Format("%2d:%-27s %6.1fg", ++k, std::string(name, ::strnlen(name, 64)).c_str(), grams)});
    out.table[static_cast<std::size_t>(p++)] = {static_cast<std::int16_t>(id), static_cast<std::uint8_t>(layer),
                                                static_cast<std::uint8_t>(cls), grams};
  };
  // Ends a layer with its total, then clears the sum and the numbering, so that a second layer is
  // added up and numbered on its own.
  auto close = [&] {
    const Text3 text = two_coat
                           ? Text3{"                        TOTAL :%6.1fg", "                         合計 :%6.1fg",
                                   "                       TOAN BO:%6.1fg"}
                           : Text3{"                        TOTAL :%6.1fg", "                         合計 :%6.1fg",
                                   "                        TOTAL :%6.1fg"};
    // The chosen text is itself the format and must keep its one %f place in each language.
    out.shown.push_back({p, RecordLines::Shown::kTotal, Format(std::string(text.For(language)).c_str(), total)});
    ++p;
    total = 0.0;
    k = 0;
  };
  if (slot_form) {
    // Bit 1 of the mask says that some slot lies in the second layer. With slots in layer 0 alone
    // one layer is listed, still under a BASE COAT header; the grouped form below writes headers
    // only when its layout has two layers.
    const int layers = (core::SlotLayerMask(slots.Ids, slots.Layers) & 2) != 0 ? 2 : 1;
    for (int l = 0; l < layers; ++l) {
      header(l);
      // Going through the slots once per class lists them by class, whatever order they were
      // filled in: a class 0 material in the last slot comes before a class 1 material in the
      // first.
      for (int cls = 0; cls < 4; ++cls)
        for (int i = 0; i < core::kSlotCount; ++i)
          if (slots.Layers[i] == l && slots.Classes[i] == cls) item(slots.Ids[i], l, cls, slots.Amounts[i]);
      // The ten additive places are split five to a layer: 0 to 4 belong to the base coat and 5 to
      // 9 to the top coat.
      for (int i = 5 * l; i < 5 * l + 5; ++i) item(extra_ids[i], l, 4, extra_amounts[i]);
      close();
    }
    return out;
  }
  // The grouped arrays hold the four classes one after another. A layout range counts from the
  // start of its class, so the start is added to reach the place in the array.
  static constexpr int kGroupStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  for (int l = 0; l < layout.layers; ++l) {
    if (layout.layers == 2) header(l);
    const core::CoatLayer& layer = layout.layer[l];
    for (int cls = 0; cls < 4; ++cls)
      for (int i = layer.kinds[cls].from; i < layer.kinds[cls].to; ++i)
        item(grouped.Ids[kGroupStart[cls] + i], l, cls, grouped.Amounts[kGroupStart[cls] + i]);
    // The layout says which additive places belong to the layer, unlike the fixed five of the slot
    // form.
    for (int i = layer.additives.from; i < layer.additives.to; ++i) item(extra_ids[i], l, 4, extra_amounts[i]);
    close();
  }
  return out;
}

// Scales the thumb picture to a width of 16 and keeps one thumb height free at each end of the bar
// from 77 to 584. A picture of 16 by 32 gives a height of 32 and a track from 109 to 552. A width
// of 0 gives height 0: the thumb is then neither drawn nor caught, but the bar still answers
// touches.
ResultTrack ResultTrack::ForThumb(int bitmap_width, int bitmap_height) {
  ResultTrack t;
  t.thumb_height = bitmap_width > 0 ? bitmap_height * 16 / bitmap_width : 0;
  t.top = 77 + t.thumb_height;
  t.bottom = 584 - t.thumb_height;
  return t;
}

// Divides the track evenly among the positions and cuts the result to whole pixels.
int ResultTrack::ThumbTop(int p) const {
  const float step = static_cast<float>(bottom - top) / static_cast<float>(kPositions);
  int y = top + static_cast<int>(static_cast<float>(p) * step);
  if (y < top) y = top;
  // The last position is set flush with the track's lower end, and earlier ones whose thumb would
  // stick out are held there too.
  if (p == kPositions - 1 || y + thumb_height > bottom) y = bottom - thumb_height;
  return y;
}

// Finds the position whose piece of the track holds y. It compares against the same truncated
// edges that ThumbTop computes instead of dividing, so that rounding cannot put the answer one
// position away from the drawn thumb.
int ResultTrack::PositionForY(int y) const {
  if (y < top) return 0;
  if (y + thumb_height > bottom) return kPositions - 1;
  const float step = static_cast<float>(bottom - top) / static_cast<float>(kPositions);
  for (int i = 0; i <= kPositions - 2; ++i)
    if (top + static_cast<int>(static_cast<float>(i) * step) <= y &&
        y < top + static_cast<int>(static_cast<float>(i + 1) * step))
      return i;
  // Reached for a y behind the last compared piece, which belongs to the last position.
  return kPositions - 1;
}

// A touch above the track goes one position up and one below it goes one down, both stopping at
// the ends of the list. A touch on the track jumps straight to that place.
int ResultTrack::Click(int y, int position) const {
  if (y < top) return std::max(position - 1, 0);
  if (y > bottom) return std::min(position + 1, kPositions - 1);
  return PositionForY(y);
}

// A refused code comes back empty with its reason, and a good one comes back unchanged. The
// single-byte test runs first, so Japanese text is told as non-ASCII and not as a wrong character.
CheckedEntry CheckCodeEntry(std::string_view text) {
  CheckedEntry c{std::string(text)};
  if (engine::IsSingleByteText(c.text.c_str()) == 0) return {"", EntryMessage::kNonAscii};
  if (engine::IsCodeText(c.text.c_str()) == 0) return {"", EntryMessage::kNotCode};
  return c;
}

// The limit itself counts as too long: with 63, a text of 62 bytes passes and one of 63 is told.
// Length is tested before the leading blank, so a long text gets the length message alone.
CheckedEntry CheckNameEntry(std::string_view text, std::size_t limit) {
  if (text.size() >= limit) {
    // A text at the limit keeps its whole characters and is still told.
    return {std::string(text.substr(0, platform::text::FitOnBoundary(text, limit))), EntryMessage::kTooLong};
  }
  if (engine::HasNoLeadingBlank(std::string(text).c_str()) == 0) return {"", EntryMessage::kLeadingSpace};
  return {std::string(text)};
}

// The base class receives the whole area table. The choice between the screen's rows and the
// menu's is made on each release in OnLButtonUp.
HRWDialog05::HRWDialog05(MainWindowCore& core, TouchWorkAccess& access, ui::Window parent)
    : TouchPage(kTemplate, parent, kDatabaseScreenRects), core_(core), access_(access) {}

bool HRWDialog05::OnInitDialog() {
  TouchPage::OnInitDialog();
  LoadScreen("DBINPUT");
  // The menu starts closed here; OnShowWindow decides from the work whether it has to open.
  list_top_ = detail_mode_ = menu_state_ = 0;
  drag_ = -1;
  thumb_ = LoadTouchPicture("HRW_scrollV.bmp");
  // Without the picture the track covers the whole bar, so touches still scroll the list.
  track_ = thumb_.IsNull() ? ResultTrack::ForThumb(0, 0) : ResultTrack::ForThumb(thumb_.Width(), thumb_.Height());
  click_y_ = 0;
  // The list has to be filled before an item can be selected in it.
  FillCoatCombo();
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const int item = CoatItemOfWork(core::PaintType, w.CoatType, w.SolidCoatKind);
  // Item 0 means that the work's coat has no entry in the list, and the box is then left without a
  // selection.
  if (auto coat = GetDlgItem<ui::ComboBox>(kCoatType); coat && item > 0) coat.SetCurSel(item);
  return true;
}

void HRWDialog05::OnOK() {
  // Enter moves on; the page never closes.
  if (ui::Window next = GetNextDlgTabItem(ui::GetFocus())) next.SetFocus();
}

std::string HRWDialog05::Entry(int id) const { return GetDlgItemText(id); }

// Saves a change of the header texts. The guard holds the measure type at 1 until the function
// ends, which limits the write to the first image; SaveWorkWhole does the same write under the
// real measure type.
void HRWDialog05::SaveWork() {
  const core::ScopedMeasureType first_image(1);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

// The person, the chosen row and the open mode are saved with the work as it is measured,
// every image file with it.
void HRWDialog05::SaveWorkWhole() { core::AccessTargetData(core::CurrentWork, core::kTargetWrite); }

// Clearing the list also drops its selection, so a caller has to select again afterwards. It is
// refilled on every showing, because its items depend on the paint line and the language.
void HRWDialog05::FillCoatCombo() {
  auto combo = GetDlgItem<ui::ComboBox>(kCoatType);
  if (!combo) return;
  combo.ResetContent();
  const CoatItems items = CoatTypeItems(core::PaintType, core::CurrentLanguage);
  // Index -1 appends, which keeps the order from CoatTypeItems that the item numbers rely on.
  for (int i = 0; i < items.count; ++i) combo.InsertString(-1, items.texts[static_cast<std::size_t>(i)]);
}

void HRWDialog05::FillCarMakerCombo() { FillCarMakerList(GetDlgItem<ui::ComboBox>(kCarMaker)); }

// Rebuilds the list as an empty item and, when there is a text, the person as item 1. The choice
// is also noted in the work, 1 for the person and 0 for the empty item, but not saved; that is
// left to the caller.
void HRWDialog05::SetPersonCombo(const std::string& text, int chosen) {
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  auto combo = GetDlgItem<ui::ComboBox>(kPerson);
  SetDlgItemText(kPersonCopy, text);
  if (!combo) return;
  combo.ResetContent();
  combo.InsertString(-1, "");
  if (!text.empty()) combo.InsertString(-1, text);
  // With -1 the box shows nothing and the work's own choice is left as it was.
  if (chosen == -1) {
    combo.SetCurSel(-1);
  } else if (!text.empty()) {
    combo.SetCurSel(chosen == 1 ? 1 : 0);
    JobPersonSet(w) = chosen == 1 ? 1 : 0;
  } else {
    combo.SetCurSel(0);
    JobPersonSet(w) = 0;
  }
}

// Counts from the first candidate up to the first one whose first spectral value is 0. If
// candidates 0 to 11 are filled the count is 12; whatever stands behind a gap is not counted.
int HRWDialog05::CountFilledCandidates() const {
  for (int i = 0; i < core::kOutputCount; ++i)
    if (core::OutputTable[i].PredictedSpectra[0][0] == 0.0) return i;
  return core::kOutputCount;
}

// Handles both showing and hiding. active_ stays false while the fields are filled, so the
// selection handlers that test it do not write half-filled fields into the work.
void HRWDialog05::OnShowWindow(bool show, unsigned) {
  active_ = false;
  // With this status neither direction runs: the fields are not filled on showing and the work is
  // not written on hiding.
  if (core::PaintDataSetStatus == -1) return;
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  const auto step_candidate = [] {
    // The first history record names the candidate the work came from. A value of -1 means none
    // and gives candidate 0; any other is held inside the table, so the result can be used as an
    // index at once.
    const int c = core::HistoryTable[0].StepValue;
    return c == -1 ? 0 : std::clamp(c, 0, core::kOutputCount - 1);
  };
  if (!show) {
    // A row only pointed at in the result list is not the work's: leaving the page goes back
    // to the candidate the work came from. The work is not read back from its files first: the
    // fields go into the work as the other screens left it.
    core::CurrentOutput = step_candidate();
    hit_count_ = found_ = 0;
    click_y_ = 0;
    // The candidate index has to be set back first: in Japanese the colour name is written into
    // the display texts of the current candidate, and with the old index it would land in a row
    // that was merely being looked at.
    ExchangeJobFields(1);
    // CAR MODEL and COMMENT live in the record's display texts; the next showing reads them back.
    const int c = core::CurrentOutput;
    core::HitDisplayRows[c][kHitModelRow.Current()] = Entry(kCarModel);
    core::HitDisplayRows[c][kHitCommentRow.Current()] = Entry(kComment);
    return;
  }
  {
    // The braces end the guard right after the read, so the picture loading further down sees the
    // real measure type again.
    const core::ScopedMeasureType first_image(1);
    core::AccessTargetData(work, core::kTargetRead);
  }
  core::CurrentOutput = step_candidate();
  hit_count_ = found_ = 0;
  click_y_ = 0;
  FillCarMakerCombo();
  FillCoatCombo();
  // The person on showing: the work's text, or the person it came with.
  const std::string text = FromField(std::span<const char>(core::WorkPersonText(work, 0), 32));
  // The person's source depends on how the work came about: an opened work uses its person in
  // charge, while a target read but not yet opened uses its second person text.
  const bool opened = JobOpenMode(work) == 1 || JobOpenMode(work) == 2;
  const bool read_target = JobTargetSource(w) == 1 && JobOpenMode(work) == 0;
  if (!text.empty()) {
    // The empty item stays chosen when the operator left the person out of the search.
    SetPersonCombo(text, JobPersonSet(w) == 1 ? 1 : 0);
  } else if (!opened && !read_target) {
    // No person comes with the work: nothing is chosen, and the work's choice is not touched.
    SetPersonCombo("", -1);
  } else {
    const std::string from = opened ? FromField(std::span<const char>(core::WorkPersonInCharge(work), 32))
                                    : FromField(std::span<const char>(core::WorkPersonText(work, 1), 32));
    SetPersonCombo(from);
    // A person found this way is copied into the work's own text and saved, so the next showing
    // finds it there and takes the first branch.
    if (!from.empty()) {
      platform::text::CopyToField(from, std::span<char>(core::WorkPersonText(work, 0), 32));
      SaveWorkWhole();
    }
  }
  SetDlgItemText(kCarModel, core::HitDisplayRows[core::CurrentOutput][kHitModelRow.Current()]);
  SetDlgItemText(kComment, core::HitDisplayRows[core::CurrentOutput][kHitCommentRow.Current()]);
  ExchangeJobFields(0);
  // The menu comes up for a work that has neither a target source nor an open mode yet, and the
  // screen's other buttons stay dead until it is gone.
  menu_state_ = JobTargetSource(w) == 0 && JobOpenMode(work) == 0 ? 1 : 0;
  if ((JobOpenMode(work) == 1 || JobOpenMode(work) == 2) && JobTargetSource(w) == 2)
    hit_count_ = CountFilledCandidates();
  // A work read from its files brings no separate total of hits, so the heading shows the number
  // of filled candidates.
  found_ = hit_count_;
  // Both sides are loaded here, so a picture from the work shown before does not stay in the
  // detail view.
  LoadSampleImages(0);
  LoadSampleImages(1);
  // Set last, once every field holds the work's values.
  active_ = true;
  Invalidate(true);
}

// Leaving the page takes the focus from the person combo without its kill-focus reaching it.
void HRWDialog05::OnKillFocusEntry() {
  // The test keeps this from running while the fields are being filled or after the page has been
  // hidden.
  if (active_) OnKillFocusPerson();
}

// Direction 1 takes the fields into the work and saves it; any other value shows the work in the
// fields. CAR MODEL and, on showing, COMMENT are handled by OnShowWindow itself.
void HRWDialog05::ExchangeJobFields(int to_work) {
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  auto coat = GetDlgItem<ui::ComboBox>(kCoatType);
  auto maker = GetDlgItem<ui::ComboBox>(kCarMaker);
  const std::string name = core::TrimText(FromField(w.Name));
  // The work's name can stand in the Unique Code field in place of the code. While it does, the
  // field is not copied back, so the name is not stored as a code.
  const bool name_is_code = !name.empty() && core::WorkNameInTitle == 1;
  // In Japanese the COLOR NAME is the shown record's Japanese colour name.
  const bool japanese = kJapaneseColourName.Current();
  std::string& japanese_name = core::HitDisplayRows[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)][6];
  if (to_work == 1) {
    // The fields are fixed character arrays. They are zeroed first so that a shorter text leaves
    // nothing of a longer one behind.
    std::memset(JobColorName(w), 0, sizeof JobColorName(w));
    std::memset(JobUniqueCode(w), 0, sizeof JobUniqueCode(w));
    std::memset(JobColorCode(w), 0, sizeof JobColorCode(w));
    std::memset(JobSecondCode(w), 0, sizeof JobSecondCode(w));
    std::memset(JobCarMakerCode(w), 0, sizeof JobCarMakerCode(w));
    std::memset(w.LongText, 0, sizeof w.LongText);
    // Without a combo box item 0 is used. The work's present type is passed along for the lookup,
    // where the selection handler passes -1.
    const CoatChoice choice = CoatOfItem(core::PaintType, coat ? coat.GetCurSel() : 0, w.CoatType);
    w.CoatType = choice.coat_type;
    // The solid kind changes only when a solid was picked; the other coats leave the stored kind
    // untouched.
    if (choice.solid_kind >= 0) w.SolidCoatKind = static_cast<std::int16_t>(choice.solid_kind);
    const int item = maker ? maker.GetCurSel() : 0;
    // Item 0 is the empty entry, and the maker code then stays cleared.
    if (item > 0) platform::text::CopyToField(CarMakerCodeOfItem(item).substr(0, 28), JobCarMakerCode(w));
    platform::text::CopyToField(core::TrimText(Entry(kColorCode)), JobColorCode(w));
    if (japanese)
      japanese_name = core::TrimText(Entry(kColorName));
    else
      platform::text::CopyToField(core::TrimText(Entry(kColorName)), JobColorName(w));
    if (!name_is_code) platform::text::CopyToField(core::TrimText(Entry(kUniqueCode)), JobUniqueCode(w));
    platform::text::CopyToField(core::TrimText(Entry(kComment)), w.LongText);
    SaveWork();
    return;
  }
  // A coat type of 0 is a real type as well as the value of an untouched work, so the type alone
  // cannot tell whether the operator chose one. The chosen mark decides, and without it the empty
  // item is shown.
  if (coat)
    coat.SetCurSel(core::WorkCoatTypeChosen[static_cast<std::size_t>(work)] == 0
                       ? 0
                       : CoatItemOfWork(core::PaintType, w.CoatType, w.SolidCoatKind));
  if (maker) maker.SetCurSel(CarMakerItemOfCode(FromField(JobCarMakerCode(w))));
  SetDlgItemText(kColorCode, FromField(JobColorCode(w)));
  SetDlgItemText(kColorName, japanese ? japanese_name : FromField(JobColorName(w)));
  SetDlgItemText(kUniqueCode, name_is_code ? name : FromField(JobUniqueCode(w)));
}

// A selection is stored and saved at once, without waiting for the page to be left.
void HRWDialog05::OnSelChangeCarMaker() {
  if (!active_) return;
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  auto maker = GetDlgItem<ui::ComboBox>(kCarMaker);
  const int item = maker ? maker.GetCurSel() : 0;
  std::memset(JobCarMakerCode(w), 0, sizeof JobCarMakerCode(w));
  platform::text::CopyToField(CarMakerCodeOfItem(item).substr(0, 29), JobCarMakerCode(w));
  // The list starts with an empty item, so the maker number is one less than the item: item 3
  // gives 2 and the empty item gives -1.
  JobCarMakerNo(w) = static_cast<std::int16_t>(item - 1);
  SaveWork();
  // A direct call redraws the page at once instead of waiting for the next paint message.
  OnPaint();
}

void HRWDialog05::OnSelChangeCoatingType() {
  if (!active_) return;
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  auto coat = GetDlgItem<ui::ComboBox>(kCoatType);
  const int item = coat ? coat.GetCurSel() : 0;
  // Passes -1 in place of the present type, so the new type follows from the picked item and not
  // from the old one.
  const CoatChoice choice = CoatOfItem(core::PaintType, item, -1);
  w.CoatType = choice.coat_type;
  if (choice.solid_kind >= 0) w.SolidCoatKind = static_cast<std::int16_t>(choice.solid_kind);
  // No selection writes type 0 as the empty item does, and is no choice either: marked chosen,
  // the fields would come back showing "2 Coat", which the operator never picked.
  core::WorkCoatTypeChosen[static_cast<std::size_t>(core::CurrentWork)] = item > 0 ? 1 : 0;
  SaveWork();
  OnPaint();
}

namespace {
// Runs a check on an entry: the corrected text goes back, its message is shown.
template <typename Check>
void CheckEntry(HRWDialog05& page, int id, Check check) {
  // The entry is kept as typed for the whole function, because the message quotes it even after
  // the field has been corrected.
  const std::string text = page.GetDlgItemText(id);
  const CheckedEntry c = check(text);
  // A good entry is not written back.
  if (c.message == EntryMessage::kNone) return;
  // A cut text is shown before it is told; a refused one is told while the operator still sees it.
  if (c.message == EntryMessage::kTooLong) page.SetDlgItemText(id, c.text);
  Tell(EntryMessageText(c.message, id, text));
  if (c.message != EntryMessage::kTooLong) page.SetDlgItemText(id, c.text);
}
}  // namespace

void HRWDialog05::OnKillFocusColorCode() { CheckEntry(*this, kColorCode, CheckCodeEntry); }
void HRWDialog05::OnKillFocusUniqueCode() { CheckEntry(*this, kUniqueCode, CheckCodeEntry); }
void HRWDialog05::OnKillFocusColorName() {
  // The entry is first cut to 255 bytes, then checked against 63, so 62 bytes pass unchanged.
  CheckEntry(*this, kColorName, [](std::string_view t) { return CheckNameEntry(t.substr(0, 255), 63); });
}
void HRWDialog05::OnKillFocusCarModel() {
  CheckEntry(*this, kCarModel, [](std::string_view t) { return CheckNameEntry(t.substr(0, 255), 63); });
}
void HRWDialog05::OnKillFocusComment() {
  // The same check with room for a longer text: 510 bytes pass, and from 511 the operator is told.
  CheckEntry(*this, kComment, [](std::string_view t) { return CheckNameEntry(t.substr(0, 1023), 511); });
}

// Stores whether the person is to take part, as item 1 or 0, and leaves the person's text alone.
void HRWDialog05::OnSelChangePerson() {
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  auto combo = GetDlgItem<ui::ComboBox>(kPerson);
  // A box without a selection reports -1, which is raised to 0 before it goes into the unsigned
  // field, where it would turn into 255.
  JobPersonSet(w) = static_cast<std::uint8_t>(std::max(combo ? combo.GetCurSel() : 0, 0));
  // A work without a person text has no person to choose, so the choice goes back to the empty
  // item.
  if (core::WorkPersonText(core::CurrentWork, 0)[0] == '\0') {
    if (combo) combo.SetCurSel(0);
    JobPersonSet(w) = 0;
  }
  SaveWorkWhole();
}

// Takes a typed person into the work. Typed text matches no list item, so the box reports -1 and
// the text goes through the check; the empty item merely switches the person off and keeps the
// stored text.
void HRWDialog05::OnKillFocusPerson() {
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  auto combo = GetDlgItem<ui::ComboBox>(kPerson);
  const int item = combo ? combo.GetCurSel() : 0;
  if (item == 0) {
    JobPersonSet(w) = 0;
  } else {
    std::string text = GetDlgItemText(kPerson);
    char* stored = core::WorkPersonText(work, 0);
    const database::PersonForm form = database::CheckPersonFormat(text);
    // A text longer than the field is refused like a broken one: it is never cut silently.
    if (form.form == -1 || text.size() > database::kPersonTextBytes) {
      // The message appears for a wrong format or a text that is too long. Any other refusal
      // brings the stored text back without a message.
      if (form.format_error || text.size() > database::kPersonTextBytes) Tell(Only3(kPersonFormatText));
      text = FromField(std::span<const char>(stored, 32));
    } else {
      platform::text::CopyToField(text, std::span<char>(stored, 32));
    }
    // Rebuilding the list gives item 1 the accepted or restored text.
    SetPersonCombo(text);
  }
  SaveWorkWhole();
}

// Used by both the release and the repeat timer. At an end of the list the position does not
// change, and the early return saves a repaint on each tick.
void HRWDialog05::ScrollListByClick(int y) {
  const int next = track_.Click(y, list_top_);
  if (next == list_top_) return;
  list_top_ = next;
  PaintResultRows();
}

void HRWDialog05::OnLButtonUp(unsigned, ui::Point pt) {
  // Stopped before the hit test, so that lifting the finger outside every area ends the repeat and
  // the drag as well.
  KillTimer(kRepeatTimer);
  drag_ = -1;
  // While the menu is up only its own buttons are tested, although the detail area lies underneath
  // them.
  const int button = gui::HitArea(menu_state_ == 1 ? kMenuButtons : kScreenButtons, pt);
  if (button == 0) return;
  // Stored before the command is pressed, because OnScrollBarArea receives no point and reads the
  // height from here. A short tap on a bar end thus gives one step even if the timer has not
  // fired.
  released_at_ = pt;
  ui::WaitCursor wait;
  PressCommand(button);
}

void HRWDialog05::OnScrollBarArea() { ScrollListByClick(released_at_.y); }
// The row ids follow one another, so the difference is the row on the screen, 0 to 3.
void HRWDialog05::OnResultRow(int id) { SelectResultRow(id - kRow0); }
// The menu ids follow one another as well: 0 is colour matching, 1 is DB edit and 2 is cancel.
void HRWDialog05::OnMenuArea(int id) { ChooseOpenMode(id - kMenuColourMatching); }

void HRWDialog05::OnDetailArea() {
  // Other instruments keep the drawn appearance pair; for them a touch here changes nothing.
  if (!instruments::IsTriEffect(core::CurrentInstrumentModel)) return;
  detail_mode_ = core::FlipRenderMode(detail_mode_);
  PaintRecordDetail();
}

// Fills one side of the picture quadrants: 0 is the work's target, 1 the record on show. The
// record follows the same order as the detail panel, a history step before a candidate.
void HRWDialog05::LoadSampleImages(int kind) {
  if (!instruments::DeliversSparkle(core::CurrentInstrumentModel) || kind < 0 || kind > 1) return;
  // Read at the moment of loading, so this must not run while a ScopedMeasureType guard is in
  // force.
  const int type = core::MeasureConditions.MeasureType;
  const int step = core::CurrentHistoryStep;
  if (kind == 0)
    gui::panels::LoadSamplePictures(pictures_[0], gui::panels::PictureSource::kTarget, core::CurrentWork, 0, type);
  else if (step >= 0)
    gui::panels::LoadSamplePictures(pictures_[1], gui::panels::PictureSource::kStep, core::CurrentWork, step, type);
  else  // without a chosen candidate no file answers, and the record's slots are left empty
    gui::panels::LoadSamplePictures(pictures_[1], gui::panels::PictureSource::kCandidate, core::CurrentWork,
                                    core::CurrentOutput, type);
}

// Measures the record on show again and writes the reading over it. The references below point
// straight into the history or candidate table, so taking over the result changes the record
// itself.
void HRWDialog05::RemeasureRecord() {
  const int step = core::CurrentHistoryStep;
  const bool from_step = step >= 0 && step < core::kHistorySteps;
  // Without a step or a candidate there is no record to measure.
  if (!from_step && (core::CurrentOutput < 0 || core::CurrentOutput >= core::kOutputCount)) return;
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  core::HistoryRecord* h = from_step ? &core::HistoryTable[step] : nullptr;
  core::OutputRecord* o = from_step ? nullptr : &core::OutputTable[core::CurrentOutput];
  core::AngleSpectra& spectra = h ? h->TrialSpectra : o->PredictedSpectra;
  core::ImageStatFields& stats = h ? h->ImageStats : o->ImageStats;
  float(&values)[6] = h ? h->ImageValues : o->ImageValues;
  float(&texture)[10] = h ? h->TextureValues : o->TextureValues;
  // The reading's name carries the record's picture name, as the measuring screens save it.
  const std::string name = core::BuildSampleImagePath(core::kImageSourceWork, from_step ? 2 : 1, core::CurrentWork,
                                                      from_step ? step : core::CurrentOutput, 0, 0);
  auto exchange = [&](int direction) {
    ExchangeSampleMeasurement(1, spectra, stats, values, texture, name, direction);
  };
  // An older reading is dropped before the record's own values are put into the exchange, so the
  // measuring screen starts from this record alone.
  core::ClearMeasurementResult();
  exchange(0);
  const int mode = from_step ? kMeasureHistoryStep : kMeasureCandidate;
  // Starts as cancelled, so an instrument without a way to measure leaves the record as it was.
  int result = ui::IDCANCEL;
  switch (TouchInstrumentOf(core::CurrentInstrumentModel).measuring) {
    case TouchMeasuring::kSensorMemory:
      result = RunTouchMeasure(mode, *this);
      break;
    case TouchMeasuring::kMeasureDialog: {
      result = gui::measurement::RunMeasureDialog();
      break;
    }
    case TouchMeasuring::kNone:
      break;
  }
  if (result == ui::IDOK) {
    // The reading is taken over only after OK, and before the differences are computed, since they
    // use the new spectra.
    exchange(1);
    // Held to the ten geometries the arrays have room for; a count of 0 skips the loop.
    const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
    for (int g = 0; g < geometries; ++g) {
      const core::ColourTriple record = core::SpectrumToLab(spectra[g], 99, 99);
      const core::ColourTriple target = core::SpectrumToLab(w.TargetSpectra[g], 99, 99);
      double* block = h ? h->ColourValues[g] : o->ColourValues[g];
      // Differences are record minus target: a lightness of 52.0 against 50.0 is stored as +2.0.
      // With the other two equal, the fourth value, the total difference, is 2.0 as well.
      for (int c = 0; c < 3; ++c) block[c] = record[c] - target[c];
      block[3] = core::DeltaEab(record, target);
    }
    // The pictures in memory belong to the earlier reading, so they are loaded again before the
    // repaint.
    LoadSampleImages(0);
    LoadSampleImages(1);
  }
  Invalidate(false);
}

// Sorts a press on the scroll bar: beyond the track it starts the repeat, on the thumb it prepares
// a drag. Everything else waits for the release.
void HRWDialog05::OnLButtonDown(unsigned, ui::Point pt) {
  drag_ = -1;
  // These limits are those of the kScrollBar click area; the two strips outside the track act as
  // step buttons.
  if (pt.x >= 1200 && pt.x <= 1216 && pt.y >= 77 && pt.y <= 584 && (pt.y < track_.top || pt.y > track_.bottom)) {
    SetTimer(kRepeatTimer, 200);
    // The timer has no point of its own, so each tick scrolls from the height kept here.
    click_y_ = pt.y;
    return;
  }
  const int t = track_.ThumbTop(list_top_);
  if (pt.x > 1201 && pt.x < 1201 + 16 && pt.y > t && pt.y < t + track_.thumb_height) {
    drag_ = kDragPending;
    pressed_at_ = pt;
  }
}

void HRWDialog05::OnMouseMove(unsigned, ui::Point pt) {
  // A finger resting on the thumb wobbles: the list follows only once the press has moved off
  // the system's drag rectangle around it.
  if (drag_ == kDragPending && MovedOffPress(pressed_at_, pt)) drag_ = 0;
  // Both a pending press and no press at all stop here.
  if (drag_ != 0) return;
  // The finger's height sets the position directly, without the distance between the press and the
  // thumb's top.
  list_top_ = track_.PositionForY(pt.y);
  PaintResultRows();
}

void HRWDialog05::OnTimer(std::uintptr_t id) {
  if (id == kRepeatTimer) ScrollListByClick(click_y_);
}

void HRWDialog05::OnLButtonDblClk(unsigned, ui::Point pt) {
  if (!kAppearanceArea.Contains(pt)) return;
  // This mode is global and both the detail panel and the result rows draw with it, so both are
  // repainted.
  core::AppearanceRenderMode = core::FlipRenderMode(core::AppearanceRenderMode);
  PaintRecordDetail();
  PaintResultRows();
}

// Draws from back to front: the face, the record, the list, then the menu. Another order would let
// the face wipe out what was painted before it.
void HRWDialog05::OnPaint() {
  { ui::PaintDC begin(*this); }
  PaintScreen();
  PaintRecordDetail();
  PaintResultRows();
  if (menu_state_ == 1) PaintOpenModeMenu();
  // The entry fields over the freshly drawn page. A field is a window of its own and would
  // paint over the open-mode menu's left edge: those the menu covers stay hidden while it is
  // shown, as only its buttons react then.
  for (int id : {kCarMaker, kCoatType, kPerson, kColorCode, kColorName, kUniqueCode, kCarModel, kComment}) {
    ui::Window c = GetDlgItem(id);
    if (!c) continue;
    gfx::Rect at = c.GetWindowRect();
    // The window rectangle is in screen coordinates and the menu panel in the page's, so it is
    // converted before the two are compared.
    ScreenToClient(&at);
    // A closed combo box shows one row; its window reaches down over its list.
    if (id == kCarMaker || id == kCoatType || id == kPerson) at.bottom = std::min(at.bottom, at.top + 26);
    // The fields span x 150 to 350 and the panel starts at x 300, y 200, so height decides: CAR
    // MAKER at 137 stays visible, while COLOR NAME, from 194 to 218, is hidden.
    const bool covered = menu_state_ == 1 && !at.Intersected(kOpenModePanel).IsEmpty();
    // SW_SHOWNA shows a field without activating it, so a repaint does not take the focus away
    // from the one being typed in.
    c.ShowWindow(covered ? ui::SW_HIDE : ui::SW_SHOWNA);
    if (!covered) c.Invalidate(true);
  }
}

// The open mode outweighs the target source: mode 1 gives 2 and mode 2 gives 3 whatever the
// source. State 1 needs source 1 without a mode, and the rest is 0. State 1 makes SEARCH, DISPLAY
// and REMEASURE idle, state 2 only REMEASURE.
int ScreenButtonState(int target_source, int open_mode) {
  int state = 0;
  if (target_source == 1 && open_mode == 0) state = 1;
  if (open_mode == 1) state = 2;
  if (open_mode == 2) state = 3;
  return state;
}

// The view points into a constant table, so a caller may keep it.
std::span<const gui::ClickArea> DatabaseScreenButtons() { return kScreenButtons; }

void HRWDialog05::PaintScreen() {
  auto dc = Canvas();
  DrawScreen(*dc);
  // Without the face picture a plain ground is filled, so that the captions do not pile up over
  // older ones.
  if (ScreenImage().IsNull()) dc->FillSolidRect(gfx::Rect{0, 0, kScreenWidth, kScreenHeight}, gfx::RGB(64, 60, 60));
  const int language = core::CurrentLanguage;
  const bool known = core::IsTouchLanguage(language);
  dc->SetBkMode(gfx::TRANSPARENT);
  // An unknown language draws the English captions in the context's own font.
  if (known) dc->SelectFont(TouchFont("MS Gothic", kButtonFont.For(language)));
  const int work = core::CurrentWork;
  static constexpr Text3 kButtons[5] = {{"REGIST", "登録", "DANG KY"},
                                        {"SEARCH", "検索", "TIM KIEM"},
                                        {"DISPLAY", "一覧", "DANH SACH"},
                                        {"REMEASURE", "再測定", "XIN LOIE"},
                                        {"PRINTING", "ラベル印刷", "NHAN MAC IN"}};
  // Same order as the captions above; the two lists are read with one index.
  static constexpr int kButtonIds[5] = {kRegist, kSearch, kDisplay, kRemeasure, kPrinting};
  for (int b = 0; b < 5; ++b) {
    const gui::ClickRect& r = ButtonRect(kButtonIds[b]);
    // Yellow marks a button the screen does not act on in this state: a click there presses nothing.
    const bool idle = gui::HitArea(kScreenButtons, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}) == 0;
    // The test at the button's centre meets the guard rows before the button's own row, so the
    // colour follows the same rule as the click.
    dc->SetTextColor(idle ? gfx::RGB(255, 255, 0) : gfx::RGB(220, 220, 220));
    gfx::Rect box{r.left, r.top, r.right + 1, r.bottom + 1};
    dc->DrawText(kButtons[b].For(language), box, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  }
  dc->SetBkMode(gfx::TRANSPARENT);
  if (known) dc->SelectFont(TouchFont("Meiryo UI", kTouchLabelFont.For(language)));
  dc->SetTextColor(gfx::RGB(50, 50, 50));
  if (known) {
    const std::string person = FromField(std::span<const char>(core::WorkPersonInCharge(work), 16));
    const Text3 work_line{"Work No.%d:%s", "ワークNo.%d:%s", "CONG VIEC so %d:%s"};
    // Works are counted from 0 inside the program and from 1 on the screen.
    dc->TextOut(30, 80, Format(std::string(work_line.For(language)).c_str(), work + 1, person.c_str()));
    dc->TextOut(30, 110, Text3{"PAINT LINE", "塗料タイプ", "LOAI SON"}.For(language));
  }
  // The face names the paint line in Japanese or, for every other language, in English: the
  // product names are the same in the Vietnamese installation.
  if (core::PaintType >= 0 && core::PaintType <= 8)
    dc->TextOut(120, 110,
                PaintLineDisplayName(core::PaintType, core::PaintTypeVariant, kPaintLineNameLanguage.For(language)));
  if (known) {
    // The captions stand beside their entry fields.
    static constexpr Text3 kLabels[8] = {{"CAR MAKER", "カーメーカー", "HANG XE HOI"},
                                         {"COLOR CODE", "カラーコード", "MA MAU"},
                                         {"COLOR NAME", "色名", "TEN MAU"},
                                         {"COATING TYPE", "コートタイプ", "LOAI SON"},
                                         {"Unique Code", "vor番号", "vor"},
                                         {"CAR MODEL", "車種", "MAU XE"},
                                         {"PERSON", "担当者", "CONG NHAN"},
                                         {"COMMENT", "コメント", "NHAN XET"}};
    // Each caption starts 2 pixels below the top of its field, as 139 for the field at 137 and 338
    // for the one at 336. Moving a field in kControls means moving its caption here.
    static constexpr int kLabelY[8] = {139, 167, 196, 224, 253, 281, 310, 338};
    for (int i = 0; i < 8; ++i) dc->TextOut(30, kLabelY[i], kLabels[i].For(language));
  }
  dc->SelectFont(TouchFont("Meiryo UI", 20, 0, 500));
  dc->SetTextColor(gfx::RGB(180, 250, 250));
  const int open_mode = JobOpenMode(work);
  if (known && (open_mode == 1 || open_mode == 2))
    dc->TextOut(760, 10,
                open_mode == 1
                    ? Text3{"Color Matching Mode", "     調色モード    ", "  Che do khop mau  "}.For(language)
                    : Text3{"   DB Edit Mode    ", "   DB編集モード    ", "Che do chinh sua co so du"}.For(language));
}

QuadrantLabelStyle RecordDetailLabelStyle(int language) {
  return {.mode = gfx::OPAQUE,
          .text = gfx::RGB(220, 220, 220),
          .font_width = kDetailFontWidth.For(language),
          .font_weight = 500};
}

// Gives the material cost of 1,000 g. An amount of 25.0 is 250 g; at a price of 40 per kilogram
// that adds 250 * 40 / 1000 = 10.0. Places without a valid id add nothing.
double RecordCost(int coat_type, const core::GroupedFormula& grouped, const core::SlotFormula& slots,
                  const std::int16_t (&extra_ids)[10], const float (&extra_amounts)[10]) {
  // Only the layouts the panel lists are in grams per 1,000 g; any other type's amounts stay
  // as stored.
  const double grams = core::IsGroupedCoatType(coat_type) || core::IsWorkSlotCoatType(coat_type) ? 10.0 : 1.0;
  double cost = 0.0;
  // Unit prices per kilogram; the additives are priced as flop-control materials.
  if (!core::IsSlotCoatType(coat_type)) {
    for (int s = 0; s < core::kGroupedSlots; ++s) {
      // The grouped form stores no class, so it is worked out from where the slot lies between the
      // group starts.
      const int category = s < core::kMetallicSlot0 ? 0 : s < core::kPearlSlot0 ? 1 : s < core::kFlopSlot0 ? 2 : 3;
      const int id = grouped.Ids[s];
      if (id >= 0 && id < core::kColorantSlots) cost += core::ColorantCost[category][id] * grouped.Amounts[s] * grams;
    }
  } else {
    for (int s = 0; s < core::kSlotCount; ++s) {
      const int id = slots.Ids[s];
      // There are four price lists, so a slot with a class of 4 or more is passed over.
      if (id >= 0 && id < core::kColorantSlots && slots.Classes[s] < 4)
        cost += core::ColorantCost[slots.Classes[s]][id] * slots.Amounts[s] * grams;
    }
  }
  for (int i = 0; i < core::kExtraMaterials; ++i)
    if (extra_ids[i] >= 0 && extra_ids[i] < core::kColorantSlots)
      cost += core::ColorantCost[3][extra_ids[i]] * extra_amounts[i] * grams;
  // Grams times a price per kilogram, hence the division by 1,000.
  return cost / 1000.0;
}

// Draws the record on show against the target. It may run on its own after a touch, so it first
// restores the formula area from the background, which removes the lines of the record shown
// before.
void HRWDialog05::PaintRecordDetail() {
  auto dc = Canvas();
  if (!ScreenImage().IsNull())
    ScreenImage().Draw(*dc, gfx::Rect{323, 233, 721, 598}, gfx::Rect{323, 353, 721, 718});
  else
    dc->FillSolidRect(gfx::Rect{323, 233, 721, 598}, gfx::RGB(40, 38, 38));
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const int language = core::CurrentLanguage;
  // The record: the work's current step, else the current candidate.
  const int step = core::CurrentHistoryStep;
  // A step outside the history table counts as no step, and the panel falls back on the candidate.
  // RemeasureRecord makes the same choice, so the record seen is the one measured.
  const bool from_step = step >= 0 && step < core::kHistorySteps;
  const core::OutputRecord& o = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  const core::HistoryRecord* h = from_step ? &core::HistoryTable[step] : nullptr;
  const core::AngleSpectra& spectra = h ? h->TrialSpectra : o.PredictedSpectra;
  const core::GroupedFormula& grouped = h ? h->Formula : o.Formula;
  const core::SlotFormula& slots = h ? h->Slots : o.Slots;
  const std::int16_t(&extra_ids)[10] = h ? h->ExtraIds : o.ExtraIds;
  const float(&extra_amounts)[10] = h ? h->ExtraAmounts : o.ExtraAmounts;
  const float(&stored_texture)[10] = h ? h->TextureValues : o.TextureValues;

  // The mean CIE 1994 difference over the measured geometries.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 1, 10);
  // At least one geometry is taken, so the division further down has no zero. Differences of 1.2,
  // 0.8 and 1.0 at three geometries show as 1.00.
  double sum = 0.0;
  for (int g = 0; g < geometries; ++g) {
    core::ColourTriple weights{};
    sum += core::ColourDifference(core::SpectrumToLab(spectra[g], 99, 99),
                                  core::SpectrumToLab(w.TargetSpectra[g], 99, 99), weights, core::kDeltaE94, 0);
  }
  // The texture is the model's own, without the correction by reference formulas.
  core::TextureValues predicted{};
  {
    // The correction is a global switch. It is turned off for this prediction alone and set back
    // below, so any return added in between would leave it off for the rest of the program.
    const std::int32_t kept = core::ReferenceCorrectionSwitch.exchange(0);
    double reference[31];
    std::fill(std::begin(reference), std::end(reference), 1.0);
    // The prediction needs the formula in the form its coat type is stored in; the other form does
    // not describe this record.
    if (!core::IsSlotCoatType(w.CoatType))
      engine::PredictTexture(engine::GroupsOf(grouped), predicted, reference);
    else
      engine::PredictTextureSlots(slots.Ids, slots.Amounts, slots.Layers, slots.Classes, predicted, reference);
    core::ReferenceCorrectionSwitch = kept;
    // Very small predictions count as no texture: 0.1 becomes 0, while 0.2 stays.
    for (float& v : predicted)
      if (v < 0.101f) v = 0.0f;
  }
  const int model = core::CurrentInstrumentModel;
  const bool sparkle_instrument = instruments::DeliversSparkle(model);
  // Appearance area.
  if (detail_mode_ == 1) {
    // The measured pictures at 15 and 45 degrees, target left and record right.
    QuadrantPictures q;
    // Places 0 and 2 of the loaded pictures are used for the two quadrant rows. A picture that is
    // not loaded is not handed over.
    for (int k = 0; k < 2; ++k) {
      if (pictures_[0].loaded[2 * k]) q.target[k] = &pictures_[0].images[2 * k];
      if (pictures_[1].loaded[2 * k]) q.trial[k] = &pictures_[1].images[2 * k];
    }
    PaintPictureQuadrants(*dc, QuadrantFrame{373, 72, 262, 160}, q, RecordDetailLabelStyle(language));
  } else if (detail_mode_ == 0) {
    const int horizontal[2] = {373, 635}, vertical[2] = {72, 232};
    const core::AngleSpectra pair[2] = {w.TargetSpectra, spectra};
    core::ColourTriple triples[2][10] = {};
    // The target starts with the record's predicted texture. Only an instrument that stores a
    // target texture replaces it; otherwise both halves share one texture and differ by colour
    // alone.
    core::TextureValues target = predicted;
    if (TouchInstrumentOf(model).stored_target_texture)
      std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), target.begin());
    const core::TextureValues textures[2] = {target, predicted};
    gui::graphs::PaintAppearancePair(*this, gfx::Rect{0, 768, 1280, 0}, 1, 1, 1, 1.0f, 1.0f, horizontal, vertical, 500,
                                     pair, triples, 0, textures, core::AppearanceRenderMode, 0);
  }
  // The value column.
  dc->SelectFont(TouchFont("MS Gothic", 14, kDetailFontWidth.For(language), 500));
  // The value column lies above the strip restored at the start, so its texts carry their own
  // ground and cover the earlier figures.
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(55, 52, 52));
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  dc->TextOut(
      641, 77,
      Format(std::string(Text3{"DLTA: %4.2f", "色差: %4.2f", "DLTA: %4.2f"}.For(language)).c_str(), sum / geometries));
  if (sparkle_instrument) {
    dc->TextOut(641, 92, Text3{"15\xC2\xB0SPARKLE", "15\xC2\xB0ｽﾊﾟｰｸﾙ", "15\xC2\xB0SPARKLE"}.For(language));
    // Record minus target: a positive figure means the record sparkles more. Place 0 holds the
    // value for 15 degrees and place 3 the one for 45.
    dc->TextOut(641, 107, Format("  %6.2f", stored_texture[0] - w.TextureValues[0]));
    dc->TextOut(641, 122, Text3{"45\xC2\xB0SPARKLE", "45\xC2\xB0ｽﾊﾟｰｸﾙ", "45\xC2\xB0SPARKLE"}.For(language));
    dc->TextOut(641, 137, Format("  %6.2f", stored_texture[3] - w.TextureValues[3]));
  } else {
    // A solid coat shows 0 for both, and a prediction below 0 is shown as 0 too.
    const bool solid = core::IsSolid(w.CoatType);
    const double grain = solid ? 0.0 : std::max(0.0f, predicted[9]);
    const double sparkle = solid ? 0.0 : std::max(0.0f, predicted[0]);
    dc->TextOut(641, 92,
                Format(std::string(Text3{"GRIN:%6.1f", "粗さ:%6.1f", "GRIN:%6.1f"}.For(language)).c_str(), grain));
    dc->TextOut(641, 107,
                Format(std::string(Text3{"SPRC:%6.1f", "ｽﾊﾟｰｸﾙ:%6.1f", "SPRC:%6.1f"}.For(language)).c_str(), sparkle));
  }
  // The cost is shown only while this setting is 0.
  if (core::SettingsBlock.WorkScreenChoices[0] == 0) {
    const double cost = RecordCost(w.CoatType, grouped, slots, extra_ids, extra_amounts);
    dc->TextOut(641, 152,
                Format(std::string(Text3{"COST:%6.1f", "価格:%6.1f", "GIA:%6.1f"}.For(language)).c_str(), cost));
  }
  // The formulation lines.
  lines_ = BuildRecordLines(w.CoatType, grouped, slots, extra_ids, extra_amounts, language);
  const int item_x = CoatItemOf(w.CoatType) == kTwoCoatItem ? 408 : 403;
  for (const RecordLines::Shown& line : lines_.shown) {
    // Rows are 17 pixels apart from 237 down, so position 5 stands at 322. About 21 rows fit
    // before the restored area ends at 598.
    const int y = 237 + 17 * line.position;
    if (line.kind == RecordLines::Shown::kHeader) dc->TextOut(340, y, line.text);
    if (line.kind == RecordLines::Shown::kTotal) dc->TextOut(item_x, y + 2, line.text);
    if (line.kind != RecordLines::Shown::kItem) continue;
    dc->TextOut(item_x, y, line.text);
    // Text row and table row share the position, so the id and class found here belong to the line
    // just drawn.
    const FormulaLine& f = lines_.table[static_cast<std::size_t>(line.position)];
    // The colorant's flake strips beside its line, from its own second spectral block.
    if (f.cls < 4 && f.id >= 0 && f.id < core::kColorantSlots)
      if (const core::AngleSpectra* chip = gui::graphs::ColorantLevelSpectra(f.cls, f.id, 1))
        gui::graphs::PaintFlakeChip(*dc, *chip, 386, 403, y, y + 15);
  }
}

// Coat items count from 1 and the table from 0. A type without an item gives an empty text,
// without even the colon.
std::string ResultCoatText(int coat_type, int language) {
  static constexpr Text3 kCoats[5] = {{": 2-COAT", ": ２コート", ": 2 LOP AO"},
                                      {": SOLID", ": ソリッド", ": SOLID"},
                                      {": 3-COAT", ": ３コート", ": 3 LOP AO"},
                                      {": CANDY", ": キャンディ", ": CANDY"},
                                      {": DOUBLE", ": ダブル", ": DOUBLE"}};
  const TouchCoatItem item = CoatItemOf(coat_type);
  if (item == kNoCoatItem) return {};
  return std::string(kCoats[item - 1].For(language));
}

// A and B give A[B], B alone gives [B] and A alone gives A, so the brackets mark the origin in
// each case.
std::string ResultPersonText(const std::string& matching, const std::string& origin) {
  if (!matching.empty() && !origin.empty()) return matching + "[" + origin + "]";
  if (!origin.empty()) return "[" + origin + "]";
  return matching;
}

// Draws the four visible rows, the hit count and the thumb. Scrolling calls it alone, so it
// restores its own background and leaves the rest of the page untouched.
void HRWDialog05::PaintResultRows() {
  auto dc = Canvas();
  // The strip beside the images comes back from the background, the scroll bar's track with it;
  // only a page without its face draws them here.
  if (!ScreenImage().IsNull()) {
    ScreenImage().Draw(*dc, gfx::Rect{876, 77, 1226, 584}, gfx::Rect{876, 77 + kPageTop, 1226, 584 + kPageTop});
  } else {
    dc->FillSolidRect(gfx::Rect{876, 77, 1226, 584}, gfx::RGB(40, 38, 38));
    dc->FillSolidRect(gfx::Rect{1200, 77, 1217, 585}, gfx::RGB(90, 90, 95));
  }
  const int language = core::CurrentLanguage;
  const gfx::Font small = TouchFont("MS Gothic", 14, 6, kSmallWeight.For(language));
  const gfx::Font big = TouchFont("Meiryo UI", kTouchLabelFont.For(language));
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const bool texture_target = TouchInstrumentOf(core::CurrentInstrumentModel).stored_target_texture;
  static constexpr Text3 kLabels[7] = {{"CAR MAKER", "メーカー", "HANG XE HOI"},
                                       {"COLOR CODE", "カラーコード", "MA MAU"},
                                       {"COATING TYPE", "コートタイプ", "LOAI SON"},
                                       {"VOR", "VOR", "VOR"},
                                       {"QIV VOR", "QIV VOR", "QIV VOR"},
                                       {"Person", "担当者", "Cong nhan"},
                                       {"Comment", "コメント", "Nhan xet"}};
  for (int r = 0; r < kListRows; ++r) {
    // Rows that would run past the last candidate repeat it, which keeps the index inside the
    // table at the end of the list.
    const int h = std::min(list_top_ + r, core::kOutputCount - 1);
    const core::OutputRecord& out = core::OutputTable[h];
    // Without hits the rows keep their numbers and captions, but zero spectra are drawn and no
    // values are written.
    const bool shown = hit_count_ > 0;
    const int y = kRowTop[r];
    const int horizontal[2] = {735, 875}, vertical[2] = {y, y + 110};
    const core::AngleSpectra pair[2] = {w.TargetSpectra, shown ? out.PredictedSpectra : core::AngleSpectra{}};
    core::TextureValues candidate{};
    if (shown) std::copy(std::begin(out.TextureValues), std::end(out.TextureValues), candidate.begin());
    // As in the detail panel, the target borrows the candidate's texture unless the instrument
    // stores one for the target.
    core::TextureValues target = candidate;
    if (texture_target) std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), target.begin());
    core::ColourTriple triples[2][10] = {};
    const core::TextureValues textures[2] = {target, candidate};
    gui::graphs::PaintAppearancePair(*this, gfx::Rect{0, 768, 1280, 0}, 1, 1, 1, 1.0f, 1.0f, horizontal, vertical, 500,
                                     pair, triples, 0, textures, core::AppearanceRenderMode, 0);
    dc->SelectFont(big);
    dc->SetBkMode(gfx::TRANSPARENT);
    const std::string number = Format("No:%02d", h + 1);
    // The number is drawn twice, dark and then light one pixel up and to the left, which keeps it
    // readable on any colour.
    dc->SetTextColor(gfx::RGB(30, 30, 30));
    dc->TextOut(740, y + 5, number);
    dc->SetTextColor(gfx::RGB(220, 220, 220));
    dc->TextOut(739, y + 4, number);
    dc->SelectFont(small);
    dc->SetBkMode(gfx::OPAQUE);
    dc->SetBkColor(gfx::RGB(55, 52, 52));
    // The codes come from the record's header texts in the places the registration stores them,
    // as the search takes them into the work.
    // The maker's name as the record's display texts give it, in the record's own region.
    const std::string values[6] = {": " + core::HitDisplayRows[h][1],
                                   ": " + FromField(out.HeaderText3),
                                   ResultCoatText(out.OutputMark1, language),
                                   ": " + FromField(out.HeaderText2),
                                   ": " + FromField(out.HeaderText4),
                                   ": " + ResultPersonText(CandidatePerson(out, 0), CandidatePerson(out, 1))};
    // Seven lines of 15 pixels take 105, which fits beside the picture of 110. The values follow
    // the order of the captions, with the comment as the seventh.
    for (int line = 0; line < 7; ++line) {
      const int top = y + 15 * line;
      gfx::Rect label{879, top, 970, top + 15};
      dc->DrawText(kLabels[line].For(language), label, gfx::DT_LEFT | gfx::DT_SINGLELINE);
      if (!shown) continue;
      if (line < 6) {
        gfx::Rect value{970, top, 1200, top + 15};
        dc->DrawText(values[line], value, gfx::DT_LEFT | gfx::DT_SINGLELINE);
      } else {
        gfx::Rect colon{970, top, 980, top + 15};
        dc->DrawText(":", colon, gfx::DT_LEFT | gfx::DT_SINGLELINE);
        // The comment may wrap, so it gets a box of its own, 29 pixels high, right of the colon;
        // its second line then starts under the first and not under the colon.
        gfx::Rect comment{980, top, 1200, top + 29};
        dc->DrawText(core::HitDisplayRows[h][kHitCommentRow.For(language)], comment, gfx::DT_LEFT | gfx::DT_WORDBREAK);
      }
    }
  }
  dc->SelectFont(big);
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(55, 52, 52));
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  dc->TextOut(
      1090, 54,
      Format(std::string(Text3{"SEARCH RESULT:%d", "検索結果:%d", "KET QUA TIM KIEM :%d"}.For(language)).c_str(),
             found_));
  // The list holds at most kOutputCount candidates while found_ may be larger, so the heading
  // gives the full number and this line says that some are not listed.
  if (found_ > core::kOutputCount) {
    dc->SetTextColor(gfx::RGB(217, 162, 39));
    dc->TextOut(726, 54,
                Text3{"search result exceed 100 records", "検索結果が100件を超えています",
                      "Ket qua tim kiem vuot qua 100 ban ghi."}
                    .For(language));
  }
  if (!thumb_.IsNull() && track_.thumb_height > 0) {
    const int t = track_.ThumbTop(list_top_);
    thumb_.Draw(*dc, gfx::Rect{1201, t, 1217, t + track_.thumb_height});
  }
}

// Draws the menu as plain graphics, not as a window. The touches are taken by kMenuButtons, which
// OnLButtonUp uses while menu_state_ is 1.
void HRWDialog05::PaintOpenModeMenu() {
  auto dc = Canvas();
  // An outline drawn corner by corner, back to the top-left corner.
  auto outline = [&](int x, int y, int width, int height) {
    dc->MoveTo(x, y);
    dc->LineTo(x + width, y);
    dc->LineTo(x + width, y + height);
    dc->LineTo(x, y + height);
    dc->LineTo(x, y);
  };
  dc->FillSolidRect(kOpenModePanel, gfx::RGB(72, 72, 72));
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 2, gfx::RGB(255, 125, 10)});
  outline(300, 200, 574, 240);
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 255, 50)});
  // The buttons start at 225, 295 and 365 and are 50 high, matching the menu rows of the click
  // table; the two must be moved together.
  for (int k = 0; k < 3; ++k) {
    dc->FillSolidRect(gfx::Rect{400, 225 + 70 * k, 774, 275 + 70 * k}, gfx::RGB(42, 42, 42));
    outline(400, 225 + 70 * k, 374, 50);
  }
  // The texts keep their padding: they start at one x and so look centred.
  static constexpr Text3 kItems[3] = {{"For Color Matching Work.", "調色作業用に開く", "    Che do khop mau     "},
                                      {"      For DB Edit       ", "ＤＢ編集用に開く", "Che do chinh sua co so du"},
                                      {"         Cancel         ", "戻る", "         Huy bo         "}};
  // One caption is enough for the test, since Only3 looks at the language alone.
  const std::string_view probe = Only3(kItems[0]);
  if (probe.empty()) return;  // another language: the panel and its buttons stay empty
  dc->SelectFont(TouchFont("MS Gothic", 28, 0, 400));
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(gfx::RGB(240, 240, 240));
  for (int k = 0; k < 3; ++k) dc->TextOut(420, 235 + 70 * k, Only3(kItems[k]));
}

const ui::MessageMap* HRWDialog05::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWDialog05>;
  // Built once, on the first call, and shared by all pages of this type. An area's action does
  // something only if its id has an entry here, so a new button needs a row in the click table and
  // a line in this map.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&HRWDialog05::OnPaint),
          M::ShowWindow(&HRWDialog05::OnShowWindow),
          M::Mouse(ui::WM_LBUTTONUP, &HRWDialog05::OnLButtonUp),
          M::Mouse(ui::WM_LBUTTONDOWN, &HRWDialog05::OnLButtonDown),
          M::Mouse(ui::WM_MOUSEMOVE, &HRWDialog05::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &HRWDialog05::OnLButtonDblClk),
          // Every button of the face is gated.
          M::Gated(M::Clicked(kRegist, &HRWDialog05::RegisterRecord)),
          M::Gated(M::Clicked(kSearch, &HRWDialog05::SearchRecords)),
          M::Gated(M::Clicked(kDisplay, &HRWDialog05::DisplayRecords)),
          M::Gated(M::Clicked(kScrollBar, &HRWDialog05::OnScrollBarArea)),
          M::Gated(M::Clicked(kRedraw, &HRWDialog05::PaintRecordDetail)),
          M::Gated(M::ClickedRange(kRow0, kRow0 + kListRows - 1, &HRWDialog05::OnResultRow)),
          M::Gated(M::Clicked(kDetail, &HRWDialog05::OnDetailArea)),
          M::Gated(M::Clicked(kRemeasure, &HRWDialog05::RemeasureRecord)),
          M::Gated(M::Clicked(kPrinting, &HRWDialog05::PrintLabel)),
          M::Gated(M::ClickedRange(kMenuColourMatching, kMenuCancel, &HRWDialog05::OnMenuArea)),
          M::Timer(&HRWDialog05::OnTimer),
          M::SelChange(kCarMaker, &HRWDialog05::OnSelChangeCarMaker),
          M::SelChange(kCoatType, &HRWDialog05::OnSelChangeCoatingType),
          M::SelChange(kPerson, &HRWDialog05::OnSelChangePerson),
          M::KillFocus(kPerson, &HRWDialog05::OnKillFocusPerson),
          M::KillFocus(kColorCode, &HRWDialog05::OnKillFocusColorCode),
          M::KillFocus(kUniqueCode, &HRWDialog05::OnKillFocusUniqueCode),
          M::KillFocus(kColorName, &HRWDialog05::OnKillFocusColorName),
          M::KillFocus(kCarModel, &HRWDialog05::OnKillFocusCarModel),
          M::KillFocus(kComment, &HRWDialog05::OnKillFocusComment),
      });
  return &map;
}

}  // namespace app::touch
