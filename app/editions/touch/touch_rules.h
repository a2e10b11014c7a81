#pragma once
// The headless rules of the touch menu window and of touch screens 1 and 2, and of the
// base-paint master list: hit tables, texts, list and scroll arithmetic, person texts and the
// colour-matching counts. Plain values in, plain values out; the pages only paint and store.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/editions/touch/touch_page.h"
#include "gui/common/picture_face.h"

namespace app::touch {

// ---- the touch menu window

inline constexpr int kManualRegion = 8;
// The seven screen tabs and the manual button, in client pixels of the menu window.
extern const std::array<gui::ClickArea, 8> kScreenTabRegions;
// The tab caption of screen 1..7 (24-character fields with their leading blanks).
std::string_view TabCaption(int screen, int language_code);
// The guidance line of a set (0 single-layer, 1 base and top coat) and step, padded to the
// set's width; empty for a set or step that has none (nothing is drawn).
std::string GuidanceText(int set, int step, int language_code);
inline constexpr platform::gfx::Rect kGuidanceBand{730, 6, 1280, 56};
// The menu bitmap of screen 0..7 ("START", "SELECT", ... "CONFIG"); empty outside.
std::string_view MenuBitmapName(int screen);
// The version caption of a generation.
std::string_view VersionCaption(int generation);

// Why a tab touch may not change the screen.
enum class TabRefusal { kNone, kNotPossible, kSelectCoatType };
struct TabGuardFacts {
  int db_mode = 0;  // WorkDbMode of the current work
  bool coat_type_chosen = false;
  bool candidate_computed = false;  // the current candidate's first reflectance is not 0
  int current_trial = -1;
};
TabRefusal GuardTab(int screen, const TabGuardFacts& facts);
// Screen 3's page: true for the base-and-top-coat page.
bool UsesTwoLayerPage(int coat_type, bool candidate_has_second_layer_colorant);

// The items of the touch coat-type lists, the captions the screens give a work's coat type and
// the types an item stores.
enum TouchCoatItem { kNoCoatItem = 0, kTwoCoatItem, kSolidItem, kThreeCoatItem, kCandyItem, kMultiLayerItem };
// Two-coat 0 to 2, solid 3, three-coat 4 and 5 with the variant 109, candy 6 and 7, multi-layer
// 108; no item for any other type.
TouchCoatItem CoatItemOf(int coat_type);
// The type an item stores: a multi-layer work keeps 108 on the two-coat and candy items, a
// variant work keeps 109 on the solid and three-coat items; 0 for no item.
int CoatTypeOfItem(int item, int current_coat_type);

// ---- screen 1: the list of work cards

// The list's positions: 16 for 20 works, 96 for 100; position p shows works p .. p + 4.
struct WorkListTrack {
  int positions = 16;
  int thumb_length = 0;  // the thumb's width; 0 when its bitmap is missing
  static constexpr int kLeft = 363, kRight = 1210;
  int Last() const { return positions > 0 ? positions - 1 : 0; }
  int ThumbLeft(int position) const;
  int PositionAt(int x) const;
  // One step toward x (arrow zones) or a jump to it (track); the new position.
  int Step(int x, int position) const;
};
int ListPositions(int max_work_number_setting);  // 96 when the setting is 1, else 16

// Screen 1's hit table, by the commands its areas press: card headers 1..5, DATA CLEAR 1..5,
// the scroll bar; a double click on a card's appearance square.
enum WorkScreenAction {
  kNoCardAction = 0,
  kCardHeader0 = 3001,
  kDataClear0 = 3011,
  kListScroll = 3021,
  kAppearance0 = 3031,
};
extern const std::array<gui::ClickArea, 11> kWorkCardHits;
extern const std::array<gui::ClickArea, 5> kAppearanceSquares;
// Card k's left edge.
inline int CardLeft(int k) { return 347 + static_cast<int>(k * 179.0); }

// The colour-matching counts of the settings block; `today` and `last` as yyyymmdd.
struct MatchCounts {
  std::int32_t total = 0, year = 0, month = 0, date = 0;
};
// One more finished colour matching today: the year count restarts in another year, the month
// count in another month of any year.
MatchCounts CountOneMore(MatchCounts counts, int today_yyyymmdd);

// A person text rewritten for a new person: "<person>[<originator>]" when the old text had a
// bracketed originator, "<person>" otherwise; cut to fit `width` bytes with its terminator.
std::string RewritePersonText(std::string_view old_text, std::string_view person, std::size_t width = 32);

// ---- screen 2: the person in charge

// The shape of a person text (at most 32 bytes): 0 name and originator "A[B]", 1 plain name,
// 2 originator alone "[B]", 3 empty, -1 a text that breaks the format (when `check_format`)
// or fits no shape ("[]"). Each part holds at most 16 characters. Only a text that breaks the
// format is told to the user.
struct PersonParts {
  int shape = -1;
  bool broken = false;
  std::string name, originator;
};
PersonParts CheckPersonInChargeFormat(std::string_view text, bool check_format);
// The message of a text that breaks the format.
extern const Text3 kPersonFormatMessage;
// The message of a person text too long for its field.
extern const Text3 kPersonLengthMessage;

// ---- the base-paint master list

// Row r's top: 70, 138, 206, 275, 343, 412, 480, 548, 617, 685.
int MasterRowTop(int row);
// The scroll bar of the list: thumb height from the bitmap's size (0 without a bitmap).
struct MasterTrack {
  int thumb_height = 0;
  int count = 0;
  int Top() const { return thumb_height + 67; }
  int Bottom() const { return 744 - thumb_height; }
  int ThumbTop(int top_index) const;
  int TopIndexAt(int y) const;
  // One repeat step toward y, from `top_index`.
  int Step(int y, int top_index) const;
  // The top index after a wheel turn of `delta`.
  int Wheel(short delta, int top_index) const;
};
inline int ThumbSide(int bitmap_side, int other_side) { return other_side > 0 ? bitmap_side * 16 / other_side : 0; }

}  // namespace app::touch
