// The headless rules of the touch screens: person texts, hit tables, list and scroll
// arithmetic, counts and texts.

#include "app/editions/touch/touch_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/editions/touch/touch_page.h"
#include "core/data/settings_block.h"

namespace app::touch {
namespace {

// Shape and broken are separate results. Shape 0 is a name with a bracketed originator, 1 a name
// alone, 2 an originator alone, 3 an empty text and -1 anything else. Turning the format check off
// does not lift the 16-character limit: the 17 letters before "[B]" then pass as shape 0, but the
// name comes back cut to 16.
TEST(PersonInChargeTest, ShapesAndParts) {
  struct Case {
    const char* text;
    bool check_format;
    int shape;
    bool broken;
    const char* name;
    const char* originator;
  };
  const Case cases[] = {
      {"A[B]", true, 0, false, "A", "B"},
      {"ABC", true, 1, false, "ABC", ""},
      {"[B]", true, 2, false, "", "B"},
      {"", true, 3, false, "", ""},
      {"[]", true, -1, false, "", ""},  // fits no shape, but breaks no rule: no message
      {"[]", false, -1, false, "", ""},
      {"A[B", true, -1, true, "", ""},
      {"A[B]C", true, -1, true, "", ""},                                // "]" must end the text
      {"A[[B]]", true, -1, true, "", ""},                               // one bracket of each kind
      {"A]B[", true, -1, true, "", ""},                                 // "]" before "["
      {"ABCDEFGHIJKLMNOPQ[B]", true, -1, true, "", ""},                 // "[" beyond position 16
      {"A[BCDEFGHIJKLMNOPQR]", true, -1, true, "", ""},                 // more than 16 between
      {"ABCDEFGHIJKLMNOPQRS", true, 1, false, "ABCDEFGHIJKLMNOP", ""},  // the part holds 16
      {"ABCDEFGHIJKLMNOPQ[B]", false, 0, false, "ABCDEFGHIJKLMNOP", "B"},
  };
  for (const Case& c : cases) {
    const PersonParts p = CheckPersonInChargeFormat(c.text, c.check_format);
    EXPECT_EQ(p.shape, c.shape) << c.text;
    EXPECT_EQ(p.broken, c.broken) << c.text;
    EXPECT_EQ(p.name, c.name) << c.text;
    EXPECT_EQ(p.originator, c.originator) << c.text;
  }
}

TEST(PersonInChargeTest, ANewPersonKeepsTheBracketedOriginatorWithinTheField) {
  EXPECT_EQ(RewritePersonText("OLD[ORIG]", "NEW"), "NEW[ORIG]");
  EXPECT_EQ(RewritePersonText("OLD", "NEW"), "NEW");
  EXPECT_EQ(RewritePersonText("]OLD[", "NEW"), "NEW");  // "]" before "[": no originator
  const std::string long_name(28, 'N');
  // The 28 letters plus the 12 characters of "[ORIGINATOR]" would make 40. The result stops at 31,
  // so the new name survives whole and only three characters are left for what follows it.
  const std::string rewritten = RewritePersonText("X[ORIGINATOR]", long_name);
  EXPECT_EQ(rewritten.size(), 31u) << "a 32-byte field with its terminator";
  EXPECT_EQ(rewritten.substr(0, 28), long_name);
}

// A position is the number of the leftmost card. With five cards on show, 20 works give 20 - 5 + 1
// = 16 positions and 100 works give 96. The thumb's left edge runs from 363 to 1210 less the
// thumb's own 48 pixels.
TEST(WorkListTrackTest, PositionsThumbAndSteps) {
  const WorkListTrack twenty{ListPositions(0), 48};
  EXPECT_EQ(twenty.positions, 16);
  EXPECT_EQ(twenty.Last(), 15) << "20 works end at list position 15";
  EXPECT_EQ((WorkListTrack{ListPositions(1), 48}.Last()), 95);
  EXPECT_EQ(twenty.ThumbLeft(0), 363);
  EXPECT_EQ(twenty.ThumbLeft(15), 1210 - 48);
  EXPECT_EQ(twenty.PositionAt(100), 0);
  EXPECT_EQ(twenty.PositionAt(1200), 15);
  // PositionAt has to undo ThumbLeft: if the two rounded differently, pressing the thumb where it
  // is drawn would move the list.
  EXPECT_EQ(twenty.PositionAt(twenty.ThumbLeft(7)), 7);
  EXPECT_EQ(twenty.Step(350, 0), 0) << "the left arrow stops at 0";
  EXPECT_EQ(twenty.Step(1215, 15), 15) << "the right arrow stops at the last";
  EXPECT_EQ(twenty.Step(1215, 3), 4);
  EXPECT_EQ(twenty.Step(twenty.ThumbLeft(9), 3), 9) << "the track jumps";
  // A missing thumb picture and an empty list divide by nothing.
  const WorkListTrack none{0, 0};
  EXPECT_EQ(none.ThumbLeft(0), 363);
  EXPECT_EQ(none.PositionAt(800), 0);
  EXPECT_EQ(ThumbSide(48, 0), 0);
}

// A hit comes back as the group's first id plus the card's index, so kCardHeader0 + 4 is the fifth
// card and kDataClear0 + 3 the fourth. The ids of a group must therefore stay consecutive.
TEST(WorkScreenHitsTest, HeadersClearAreasAndTheBar) {
  EXPECT_EQ(gui::HitArea(kWorkCardHits, {347, 75}), kCardHeader0);
  EXPECT_EQ(gui::HitArea(kWorkCardHits, {1227, 103}), kCardHeader0 + 4);
  EXPECT_EQ(gui::HitArea(kWorkCardHits, {515, 80}), kNoCardAction) << "between two cards";
  EXPECT_EQ(gui::HitArea(kWorkCardHits, {900, 599}), kDataClear0 + 3);
  EXPECT_EQ(gui::HitArea(kWorkCardHits, {800, 60}), kListScroll);
  EXPECT_EQ(CardLeft(4), 1063);
}

TEST(MatchCountTest, YearAndMonthRestartInAnotherYearOrMonth) {
  struct Case {
    MatchCounts before;
    int today;
    MatchCounts after;
  };
  // The stored date, written as yyyymmdd, decides what restarts. From 20260215 to 20260320 the
  // year count goes on from 5 to 6 while the month count falls back to 1. A date of 0 matches no
  // year or month, so a first match sets all three counts to 1.
  const Case cases[] = {
      {{10, 5, 2, 20260315}, 20260320, {11, 6, 3, 20260320}},
      {{10, 5, 2, 20260215}, 20260320, {11, 6, 1, 20260320}},
      {{10, 5, 2, 20250320}, 20260320, {11, 1, 1, 20260320}},  // the same month of another year
      {{0, 0, 0, 0}, 20261228, {1, 1, 1, 20261228}},
  };
  for (const Case& c : cases) {
    const MatchCounts got = CountOneMore(c.before, c.today);
    EXPECT_EQ(got.total, c.after.total) << c.today;
    EXPECT_EQ(got.year, c.after.year) << c.before.date;
    EXPECT_EQ(got.month, c.after.month) << c.before.date;
    EXPECT_EQ(got.date, c.after.date);
  }
}

TEST(MasterListTest, RowsAndScrollBar) {
  // The rows are not evenly 68 pixels apart: a fixed step would put row 3 at 274 instead of 275
  // and row 9 at 682 instead of 685.
  const int tops[10] = {70, 138, 206, 275, 343, 412, 480, 548, 617, 685};
  for (int r = 0; r < 10; ++r) EXPECT_EQ(MasterRowTop(r), tops[r]) << r;
  // Unlike the work list, this bar does not stop a page before the end: with 40 entries the top
  // index goes up to 39, the last entry itself.
  MasterTrack t{48, 40};
  EXPECT_EQ(t.Top(), 115);
  EXPECT_EQ(t.Bottom(), 696);
  EXPECT_EQ(t.ThumbTop(0), 115);
  EXPECT_EQ(t.ThumbTop(39), 696 - 48) << "the last entry puts the thumb at the end";
  EXPECT_EQ(t.TopIndexAt(100), 0);
  EXPECT_EQ(t.TopIndexAt(700), 39);
  EXPECT_EQ(t.TopIndexAt(t.ThumbTop(12)), 12);
  EXPECT_EQ(t.Step(80, 0), 0);
  EXPECT_EQ(t.Step(740, 39), 39);
  // One wheel notch is 120 and turning down is negative: -240 moves two entries on, from 5 to 7.
  // Three notches up from 2 would give -1 and are held at 0.
  EXPECT_EQ(t.Wheel(-240, 5), 7);
  EXPECT_EQ(t.Wheel(360, 2), 0);
  EXPECT_EQ((MasterTrack{48, 8}).Wheel(-120, 0), 0) << "fewer than ten entries never scroll";
  const MasterTrack empty{48, 0};
  EXPECT_EQ(empty.ThumbTop(0), empty.Top());
  EXPECT_EQ(empty.TopIndexAt(400), 0);
  EXPECT_EQ(empty.Step(740, 0), 0);
}

TEST(MenuTextsTest, TabsGuidanceAndGuards) {
  EXPECT_EQ(TabCaption(1, 0), "    WORK DATA SELECT    ");
  EXPECT_EQ(TabCaption(5, 12), "CO SO DU LIEU NGUOI DUNGE");
  EXPECT_EQ(TabCaption(3, 7), TabCaption(3, 0)) << "other languages read English";
  EXPECT_EQ(TabCaption(8, 0), "");
  const std::string vi = GuidanceText(1, 10, 12);
  EXPECT_EQ(vi.substr(0, 27), "Nhap vao TOP CAN CUOI CUNG.");
  EXPECT_EQ(vi.size(), 44u);
  EXPECT_EQ(GuidanceText(0, 0, 0), std::string(53, ' ')) << "step 0 clears the band";
  EXPECT_EQ(GuidanceText(0, 7, 0), "");
  EXPECT_EQ(GuidanceText(2, 1, 0), "");
  // The band is padded by display columns, not bytes. The 17 full-width characters take 34
  // columns, so ten blanks fill the line to 44; the literal's own size() supplies the byte length
  // of the text.
  EXPECT_EQ(GuidanceText(0, 1, 5).size(), std::string("計算または計量を実施してください。").size() + 44 - 34);
  EXPECT_EQ(gui::HitArea(kScreenTabRegions, {24, 50}), 1);
  EXPECT_EQ(gui::HitArea(kScreenTabRegions, {1252, 110}), 7);
  EXPECT_EQ(gui::HitArea(kScreenTabRegions, {400, 10}), kManualRegion);
  // This point lies in the gap between two tabs; 0 means no region, which is why the tab ids start
  // at 1.
  EXPECT_EQ(gui::HitArea(kScreenTabRegions, {197, 80}), 0);

  TabGuardFacts f;
  EXPECT_EQ(GuardTab(3, f), TabRefusal::kNotPossible) << "nothing computed, no trial: the refusal wins";
  // Trial numbers start at 0, so this is a real trial. It lifts the first refusal and lets the
  // missing coat type show as the next one.
  f.current_trial = 0;
  EXPECT_EQ(GuardTab(3, f), TabRefusal::kSelectCoatType);
  f.coat_type_chosen = true;
  EXPECT_EQ(GuardTab(3, f), TabRefusal::kNone);
  f.db_mode = 2;
  EXPECT_EQ(GuardTab(2, f), TabRefusal::kNotPossible);
  EXPECT_TRUE(UsesTwoLayerPage(5, false));
  EXPECT_FALSE(UsesTwoLayerPage(108, false));
  EXPECT_TRUE(UsesTwoLayerPage(109, true));
}

// The coat-type lists, the work cards' captions and the result lines share these items.
TEST(TouchCoatItems, ItemsOfEachCoatTypeAndTheTypesTheyStore) {
  const std::pair<int, TouchCoatItem> items[] = {
      {0, kTwoCoatItem},     {2, kTwoCoatItem},  {3, kSolidItem},    {4, kThreeCoatItem},    {5, kThreeCoatItem},
      {109, kThreeCoatItem}, {6, kCandyItem},    {7, kCandyItem},    {108, kMultiLayerItem}, {-1, kNoCoatItem},
      {8, kNoCoatItem},      {200, kNoCoatItem}, {201, kNoCoatItem}, {204, kNoCoatItem}};
  for (const auto& [coat, item] : items) EXPECT_EQ(CoatItemOf(coat), item) << coat;

  // The list shows a multi-layer work beside two-coat and candy and a variant beside solid and
  // three-coat: choosing that neighbour keeps the work's own type.
  struct Case {
    int item, current, stored;
  };
  // Item 2 on a work of type 5 stores 3, because 5 is not a type that the solid entry keeps, while
  // 109 stays under both item 2 and item 3. Items outside 1 to 5 store 0 whatever the current type
  // is.
  const Case cases[] = {{1, 0, 0},   {1, 108, 108}, {2, 5, 3},     {2, 109, 109}, {3, 109, 109},
                        {3, 0, 4},   {3, 108, 4},   {4, 108, 108}, {4, 3, 6},     {4, 109, 6},
                        {5, 0, 108}, {0, 7, 0},     {6, 108, 0}};
  for (const Case& c : cases) EXPECT_EQ(CoatTypeOfItem(c.item, c.current), c.stored) << c.item << " " << c.current;
  // Showing a type and storing it untouched must not change it. 109 depends on the current type
  // being passed in: it shows as the three-coat item, which would otherwise store 4.
  for (int coat : {0, 3, 4, 6, 108, 109}) EXPECT_EQ(CoatTypeOfItem(CoatItemOf(coat), coat), coat);
}

// The progress texts speak the edition's three languages and stay empty under any other;
// the message texts fall back to English.
TEST(TouchTextsTest, ProgressTextsAreEmptyUnderALanguageTheEditionDoesNotSpeak) {
  // The language is a global that other tests in the process read, so it is put back at the end.
  // The checks in the loop are EXPECTs, which do not leave the test before that happens.
  const int kept = core::CurrentLanguage;
  const Text3 text{"Calculate Completed", "計算完了.....", "Da tinh xong"};
  const std::pair<int, std::string_view> cases[] = {
      {0, "Calculate Completed"}, {5, "計算完了....."}, {12, "Da tinh xong"}, {1, ""}, {9, ""}};
  for (const auto& [language, spoken] : cases) {
    core::CurrentLanguage = language;
    EXPECT_EQ(text.Spoken(), spoken) << language;
    EXPECT_FALSE(text.Current().empty()) << language;
  }
  core::CurrentLanguage = kept;
}

}  // namespace
}  // namespace app::touch
