/*
 * Answers the touch pages' questions about texts, tab changes, coat types, scroll bars, match
 * counts and person texts. The functions keep no state between calls: what they need arrives as
 * arguments or in the fields of the two track structs, and the tables are constant. Each track
 * pairs a method that turns a position into a thumb coordinate with one that turns a coordinate
 * back; both use the same step and rounding, so they must be changed together.
 */
#include "app/editions/touch/touch_rules.h"

#include <algorithm>
#include <cstring>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/language_table.h"

namespace app::touch {

// ---- the touch menu window

const std::array<gui::ClickArea, 8> kScreenTabRegions = {{
    {{24, 50, 196, 110}, 1},
    {{198, 50, 373, 110}, 2},
    {{375, 50, 549, 110}, 3},
    {{551, 50, 723, 110}, 4},
    {{725, 50, 900, 110}, 5},
    {{902, 50, 1076, 110}, 6},
    {{1078, 50, 1252, 110}, 7},
    {{336, 1, 445, 22}, kManualRegion},
}};

namespace {

// Captions with the leading blanks that place them on their tabs; the middle dot of screen 3
// is the half-width one.
constexpr Text3 kTabCaptions[7] = {
    {"    WORK DATA SELECT    ", "       ワーク選択       ", "     CHON CONG VIEC     "},
    {"         SEARCH         ", "        配合検索        ", "        TIM KIEM        "},
    {" CALCULATION･SIMULATION ", "  計算･シミュレーション ", "  TINH TOAN ･ MO PHONG  "},
    {"        COLOR QC        ", "        色彩管理        ", "    QUAN LY MAU SAC     "},
    {"     USER DATA BASE     ", "ユーザー配合データベース", "CO SO DU LIEU NGUOI DUNGE"},
    {"       DATA UPDATE      ", "       データ更新       ", "    CAP NHAT DU LIEU    "},
    {"      CONFIGURATION     ", "     各種情報･設定      ", "        CAU HINH        "},
};

// Row k holds step k + 1, because GuidanceText answers step 0 itself; a new row also needs the
// step limit there raised.
constexpr Text3 kGuidance0[6] = {
    {"Please click CALCULATION or WEIGHING.", "計算または計量を実施してください。", "Nhap vao TINH TOAN hoac CAN."},
    {"Please click WEIGHING.", "計量を実施してください。", "Nhap vao CAN."},
    {"Please click READING OF TRIAL COLOR.", "現在色を読み込んでください。", "Nhap vao DOC MAU THUC TE."},
    {"Please click WEIGHING IN CUP.", "残塗料計量を実施してください。", "Nhap vao CAN PHAN CON LAI."},
    {"Please click the triangle on the left side of screen.", "次の修正回に進んでください。",
     "Nhap vao hinh tam giac o ben trai man hinh."},
    {"Please click CALCULATION or FINAL WEIGHING.", "計算または最終計量を実施してください。",
     "Nhap vao TINH TOAN hoac CAN CUOI CUNG."},
};

constexpr Text3 kGuidance1[10] = {
    {"Please click CALCULATION or BASE WEIGHING.", "計算またはベース計量を実施してください。　",
     "Nhap vao TINH toan hoac BASE CAN.　"},
    {"Please click BASE WEIGHING.", "ベース計量を実施してください。", "Nhap vao BASE CAN."},
    {"Please click TOP WEIGHING.", "トップ計量を実施してください。", "Nhap vao TOP CAN."},
    {"Please click READING OF TRIAL COLOR.", "現在色を読み込んでください。", "Nhap vao DOC MAU THUC TE."},
    {"Please click BASE LEFT OVER.", "ベース残塗料計量を実施してください。", "Nhap vao BASE CAN PHAN CON LAI."},
    {"Please click TOP LEFT OVER.", "トップ残塗料計量を実施してください。", "Nhap vao TOP CAN PHAN CON LAI."},
    {"Please click the triangle on the left side of screen.", "次の修正回に進んでください。",
     "Nhap vao hinh tam giac o ben trai man hinh."},
    {"Please click CALCULATION or BASE FINAL WEIGHING.", "計算またはベース最終計量を実施してください。",
     "Nhap vao TINH TOAN hoac BASE CAN CUOI CUNG.　　　"},
    {"Please click BASE FINAL WEIGH.", "ベース最終計量を実施してください。", "Nhap vao BASE CAN CUOI CUNG."},
    {"Please click TOP FINAL WEIGH.", "トップ最終計量を実施してください。", "Nhap vao TOP CAN CUOI CUNG."},
};

// Bytes of a UTF-8 text in Shift-JIS: ASCII and half-width katakana one, the rest two.
std::size_t ShiftJisWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = c;
    // Only three-byte sequences are decoded, since the half-width katakana lie there: EF BD A5,
    // the middle dot of the captions, becomes U+FF65 and counts one. A sequence cut off by the end
    // of the text counts two.
    if (n == 3 && i + 2 < text.size())
      cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
           (static_cast<unsigned char>(text[i + 2]) & 0x3F);
    width += (n == 1 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 1 : 2;
    i += n;
  }
  return width;
}

}  // namespace

std::string_view TabCaption(int screen, int language_code) {
  if (screen < 1 || screen > 7) return {};
  return kTabCaptions[screen - 1].For(language_code);
}

std::string GuidanceText(int set, int step, int language_code) {
  // The band holds 53 English characters, 44 of the wider Japanese and Vietnamese ones.
  static constexpr core::LocalChoice<std::size_t> kWidth{53, 44, 44};
  const std::size_t width = kWidth.For(language_code);
  // Step 0 passes this test and yields a line of blanks as wide as the set width, while an unknown
  // set or step yields an empty string.
  if (set < 0 || set > 1 || step < 0 || step > (set == 0 ? 6 : 10)) return {};
  std::string text =
      step == 0 ? std::string() : std::string((set == 0 ? kGuidance0 : kGuidance1)[step - 1].For(language_code));
  const std::size_t used = ShiftJisWidth(text);
  // The 22 columns of "Please click WEIGHING." get 31 blanks to reach 53. The test also keeps the
  // unsigned subtraction from wrapping when a text is wider than the band.
  if (used < width) text.append(width - used, ' ');
  return text;
}

std::string_view MenuBitmapName(int screen) {
  static constexpr std::string_view kNames[8] = {"START",    "SELECT",  "SEARCH", "CALCSIM1",
                                                 "COLORDIF", "DBINPUT", "UPDATE", "CONFIG"};
  return screen >= 0 && screen < 8 ? kNames[screen] : std::string_view();
}

std::string_view VersionCaption(int generation) {
  return generation == 1 ? "Tavrin2  Version 2.0.4.37TT" : "Tavrin   Version 2.0.4.37TT";
}

TabRefusal GuardTab(int screen, const TabGuardFacts& f) {
  if (screen == 2 && (f.db_mode == 1 || f.db_mode == 2)) return TabRefusal::kNotPossible;
  if (screen == 3) {
    // In mode 0 either a computed candidate or a trial is enough to open the page. This comes
    // before the coat type test, so a work that lacks all three is told kNotPossible.
    if (f.db_mode == 0 && !f.candidate_computed && f.current_trial == -1) return TabRefusal::kNotPossible;
    if (!f.coat_type_chosen) return TabRefusal::kSelectCoatType;
  }
  return TabRefusal::kNone;
}

bool UsesTwoLayerPage(int coat_type, bool candidate_has_second_layer_colorant) {
  if (core::IsLayeredGrouped(coat_type)) return true;
  if (core::IsWorkSlotCoatType(coat_type)) return candidate_has_second_layer_colorant;
  return false;
}

// The three-coat types and their variant share one item, so the item alone cannot lead back to the
// stored type; CoatTypeOfItem needs the current type for that.
TouchCoatItem CoatItemOf(int coat_type) {
  if (core::IsTwoCoat(coat_type)) return kTwoCoatItem;
  if (core::IsSolid(coat_type)) return kSolidItem;
  if (core::IsThreeCoat(coat_type) || core::IsThreeCoatVariant(coat_type)) return kThreeCoatItem;
  if (core::IsCandy(coat_type)) return kCandyItem;
  if (core::IsMultiLayer(coat_type)) return kMultiLayerItem;
  return kNoCoatItem;
}

int CoatTypeOfItem(int item, int current_coat_type) {
  struct Item {
    int coat_type;                    // what the item stores
    bool (*keeps)(int current_type);  // the work's own slot type it keeps instead
  };
  // Indexed by TouchCoatItem, so the rows must follow the enum's order; the first row only fills
  // the place of kNoCoatItem.
  static constexpr Item kItems[] = {{0, nullptr},
                                    {0, core::IsMultiLayer},
                                    {3, core::IsThreeCoatVariant},
                                    {4, core::IsThreeCoatVariant},
                                    {6, core::IsMultiLayer},
                                    {108, nullptr}};
  if (item < kTwoCoatItem || item > kMultiLayerItem) return 0;
  const Item& i = kItems[item];
  // With a current type of 109 the solid item returns 109; with 4 it returns 3.
  return i.keeps && i.keeps(current_coat_type) ? current_coat_type : i.coat_type;
}

// ---- screen 1

int WorkListTrack::ThumbLeft(int position) const {
  if (positions <= 0) return kLeft;
  const float step = static_cast<float>(kRight - kLeft) / static_cast<float>(positions);
  // With 16 positions the step is 847 / 16 = 52.94, so position 3 lands at 363 + 158.81, cut to
  // 521.
  const int x = static_cast<int>(kLeft + position * step);
  if (x < kLeft) return kLeft;
  if (position == Last() || x + thumb_length > kRight) return kRight - thumb_length;
  return x;
}

int WorkListTrack::PositionAt(int x) const {
  if (x < kLeft || positions <= 0) return 0;
  if (x + thumb_length > kRight) return Last();
  const float step = static_cast<float>(kRight - kLeft) / static_cast<float>(positions);
  // The cell edges are cut to whole pixels just as ThumbLeft cuts them, so x = 521 finds position
  // 3 again. What lies beyond the last tested cell belongs to the last position.
  for (int i = 0; i <= positions - 2; ++i)
    if (static_cast<int>(kLeft + i * step) <= x && x < static_cast<int>(kLeft + (i + 1) * step)) return i;
  return Last();
}

// The scroll bar's hit area spans 347 to 1226 but the track only 363 to 1210; the strips at both
// ends are the arrow zones that move one position.
int WorkListTrack::Step(int x, int position) const {
  if (x < kLeft) return std::max(position - 1, 0);
  if (x > kRight) return std::min(position + 1, Last());
  return PositionAt(x);
}

// Five cards show at once, so 20 works give 20 - 5 + 1 = 16 positions and 100 give 96.
int ListPositions(int max_work_number_setting) { return max_work_number_setting == 1 ? 96 : 16; }

// The card columns lie 179 pixels apart, the pitch that CardLeft and kAppearanceSquares also use.
const std::array<gui::ClickArea, 11> kWorkCardHits = {{
    {{347, 75, 511, 103}, kCardHeader0},
    {{526, 75, 690, 103}, kCardHeader0 + 1},
    {{705, 75, 869, 103}, kCardHeader0 + 2},
    {{884, 75, 1048, 103}, kCardHeader0 + 3},
    {{1063, 75, 1227, 103}, kCardHeader0 + 4},
    {{363, 572, 495, 599}, kDataClear0},
    {{542, 572, 674, 599}, kDataClear0 + 1},
    {{721, 572, 853, 599}, kDataClear0 + 2},
    {{900, 572, 1032, 599}, kDataClear0 + 3},
    {{1079, 572, 1211, 599}, kDataClear0 + 4},
    {{347, 52, 1226, 68}, kListScroll},
}};

const std::array<gui::ClickArea, 5> kAppearanceSquares = {{
    {{357, 114, 501, 268}, kAppearance0},
    {{536, 114, 680, 268}, kAppearance0 + 1},
    {{715, 114, 859, 268}, kAppearance0 + 2},
    {{894, 114, 1038, 268}, kAppearance0 + 3},
    {{1073, 114, 1217, 268}, kAppearance0 + 4},
}};

// The date of the previous match decides what restarts, so it is overwritten last. A match on 31
// January followed by one on 1 February raises the year count and sets the month count to 1; a
// date of 0 starts both at 1.
MatchCounts CountOneMore(MatchCounts c, int today) {
  const int year = today / 10000, month = today % 10000 / 100;
  const int last_year = c.date / 10000, last_month = c.date % 10000 / 100;
  c.total += 1;
  c.year = last_year == year ? c.year + 1 : 1;
  c.month = last_year == year && last_month == month ? c.month + 1 : 1;
  c.date = today;
  return c;
}

std::string RewritePersonText(std::string_view old_text, std::string_view person, std::size_t width) {
  old_text = old_text.substr(0, std::min(old_text.find('\0'), width));
  const std::size_t open = old_text.rfind('[');
  std::size_t close = old_text.rfind(']');
  if (close == 0) close = std::string_view::npos;  // a "]" in the first byte counts as none
  std::string out(person);
  // The order test keeps the length close - open - 1 from going below 0. Empty brackets are
  // carried over as "[]".
  if (open != std::string_view::npos && close != std::string_view::npos && close > open)
    out += "[" + std::string(old_text.substr(open + 1, close - open - 1)) + "]";
  // The cut takes from the end, so a long person text can cost the originator its last characters
  // or its bracket.
  if (out.size() > width - 1) out.resize(width - 1);
  return out;
}

// ---- screen 2

const Text3 kPersonFormatMessage = {"It is not follow the Person in charge input format.",
                                    "担当者の[ ]の入力に誤りがあります。　調色担当者[配合元担当者]",
                                    "Loi khi nhap cho [ ] trong CONG NHAN."};
const Text3 kPersonLengthMessage = {"Within 32 charactor required.", "入力文字数が多すぎます。",
                                    "Da vuot qua gioi han ky tu."};

PersonParts CheckPersonInChargeFormat(std::string_view text, bool check_format) {
  text = text.substr(0, std::min(text.find('\0'), std::size_t{32}));
  // Position 0 stands both for no bracket and for one in the first byte; the shape tests below
  // build on that.
  int opens = 0, closes = 0, open_at = 0, close_at = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[') ++opens, open_at = static_cast<int>(i);
    if (text[i] == ']') ++closes, close_at = static_cast<int>(i);
  }
  const int length = static_cast<int>(text.size());
  PersonParts parts;
  if (check_format) {
    // At most one pair, in order, with at most 16 bytes before and inside it and nothing after it:
    // "A[B]C" fails because its length 5 is not 3 + 1.
    const bool broken = opens != closes || opens > 1 || closes > 1 || close_at < open_at || open_at > 16 ||
                        close_at - open_at - 1 > 16 || (close_at > 0 && length != close_at + 1);
    if (broken) {
      parts.broken = true;
      return parts;
    }
  }
  // "A[B]" has its brackets at 1 and 3 and takes shape 0, "[B]" at 0 and 2 takes shape 2, and "[]"
  // at 0 and 1 keeps -1.
  if (open_at > 0 && close_at > 0) parts.shape = 0;
  if (open_at == 0 && close_at == 0) parts.shape = 1;
  if (open_at == 0 && close_at > 1) parts.shape = 2;
  // Has to follow the other tests, because an empty text has just matched shape 1.
  if (length == 0) parts.shape = 3;
  const auto cut = [](std::string_view s) { return std::string(s.substr(0, std::min<std::size_t>(s.size(), 16))); };
  if (parts.shape == 0) parts.name = cut(text.substr(0, static_cast<std::size_t>(open_at)));
  if (parts.shape == 1) parts.name = cut(text);
  // Without the format check "A]B[" also reaches shape 0; the order test then leaves the
  // originator empty instead of forming a negative length.
  if ((parts.shape == 0 || parts.shape == 2) && close_at > open_at)
    parts.originator =
        cut(text.substr(static_cast<std::size_t>(open_at) + 1, static_cast<std::size_t>(close_at - open_at - 1)));
  return parts;
}

// ---- the base-paint master list

int MasterRowTop(int row) { return static_cast<int>(68.4 * row) + 70; }

int MasterTrack::ThumbTop(int top_index) const {
  if (count <= 0) return Top();
  // Whole pixels: a thumb of 20 and 40 entries give (724 - 87) / 40 = 15, so index 10 lands at
  // 237.
  const int step = (Bottom() - Top()) / count;
  int y = step * top_index + Top();
  if (y < Top()) y = Top();
  // The division drops a remainder, so the last entry is set flush with the bottom rather than
  // left short of it.
  if (top_index == count - 1 || y + thumb_height > Bottom()) y = Bottom() - thumb_height;
  return y;
}

int MasterTrack::TopIndexAt(int y) const {
  if (count <= 0 || y < Top()) return 0;
  if (y + thumb_height > Bottom()) return count - 1;
  const int step = (Bottom() - Top()) / count;
  // The same step as in ThumbTop, so y = 237 gives index 10 back.
  for (int i = 0; i <= count - 2; ++i)
    if (Top() + step * i <= y && y < Top() + step * (i + 1)) return i;
  return count - 1;
}

int MasterTrack::Step(int y, int top_index) const {
  if (y < Top()) return std::max(top_index - 1, 0);
  // An empty list makes count - 1 equal to -1; the outer max brings the result back to 0.
  if (y > Bottom()) return std::max(std::min(top_index + 1, count - 1), 0);
  return TopIndexAt(y);
}

int MasterTrack::Wheel(short delta, int top_index) const {
  // A wheel notch is 120 and a positive delta moves toward the start: -240 from index 3 gives 5. A
  // turn of less than a notch moves nothing.
  int top = top_index - delta / 120;
  if (top > count - 1) top = count - 1;
  // Follows the upper limit because an empty list has just set top to -1. Fewer than ten entries
  // leave the list at its start.
  if (top < 0 || count < 10) top = 0;
  return top;
}

}  // namespace app::touch
