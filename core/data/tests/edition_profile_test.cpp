// The edition profiles: what each edition code switches, and the profile of a code that
// names no edition.

#include "core/data/tables/edition_profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string_view>
#include <vector>

#include "core/data/edition.h"

namespace core {
namespace {

// Copies the list into a vector, so that it is compared by content and order with the one in a
// Case.
std::vector<std::int32_t> Languages(const EditionProfile& p) { return {p.languages.begin(), p.languages.end()}; }

// Compares each row with the profile that ProfileFor returns for its code. Values that vary widely
// stand in the table, while switches that belong to one or two editions are worked out from the
// code inside the loop. A new edition therefore needs a row here and a look at each of those
// conditions.
TEST(EditionProfileTest, EachEditionSwitchesWhatItsWindowsAndServicesSay) {
  struct Case {
    std::int32_t code;
    EditionWindow window;
    bool unattended;
    PainterMode painter;
    std::vector<std::int32_t> languages;
    EditionSplash splash;
    // Only the number of folders is compared here; the next but one test checks the folder names
    // of editions 5 and 13.
    std::size_t paint_systems;
  };
  // An empty language list does not mark an unknown edition: codes 1, 16 and 18 have none and are
  // still expected to be available. Codes 5 and 13 agree in window, languages and splash and
  // differ in this table only by 3 against 4 paint systems.
  const Case cases[] = {
      {0, EditionWindow::kStandardWindow, false, PainterMode::kHiddenOnly, {0}, EditionSplash::kNone, 0},
      {1, EditionWindow::kNone, false, PainterMode::kOff, {}, EditionSplash::kNone, 0},
      {2,
       EditionWindow::kFiveLanguage,
       false,
       PainterMode::kHiddenOnly,
       {0, 1, 2, 3, 4},
       EditionSplash::kFiveLanguage,
       4},
      {3, EditionWindow::kTouchMenu, false, PainterMode::kHiddenOnly, {0, 5, 12}, EditionSplash::kNone, 0},
      {5,
       EditionWindow::kEightLanguage,
       false,
       PainterMode::kHiddenOnly,
       {0, 4, 5, 6, 7, 8, 9, 10},
       EditionSplash::kEightLanguage,
       3},
      {7, EditionWindow::kCommandFolder, false, PainterMode::kHiddenOnly, {0, 1, 2, 3, 4}, EditionSplash::kNone, 0},
      {8, EditionWindow::kTablet, false, PainterMode::kTabletWindow, {0, 5, 9}, EditionSplash::kNone, 0},
      {9, EditionWindow::kStartMenu, false, PainterMode::kStandardWindow, {0}, EditionSplash::kNone, 0},
      {10, EditionWindow::kNone, false, PainterMode::kHiddenOnly, {0, 5, 9}, EditionSplash::kNone, 0},
      {12, EditionWindow::kWeighing, false, PainterMode::kHiddenOnly, {0, 5}, EditionSplash::kWeighing, 6},
      {13,
       EditionWindow::kEightLanguage,
       false,
       PainterMode::kHiddenOnly,
       {0, 4, 5, 6, 7, 8, 9, 10},
       EditionSplash::kEightLanguage,
       4},
      {16, EditionWindow::kNone, false, PainterMode::kHiddenOnly, {}, EditionSplash::kNone, 0},
      {17, EditionWindow::kCommandFile, true, PainterMode::kHiddenOnly, {5}, EditionSplash::kNone, 0},
      {18, EditionWindow::kUnattendedMerge, true, PainterMode::kHiddenOnly, {}, EditionSplash::kNone, 0},
  };
  for (const Case& c : cases) {
    // Adds the code to each failure message, since the rows share the same check lines.
    SCOPED_TRACE(c.code);
    const EditionProfile& p = ProfileFor(c.code);
    EXPECT_EQ(p.code, c.code);
    EXPECT_TRUE(p.available);
    EXPECT_EQ(p.main_window, c.window);
    EXPECT_EQ(p.unattended, c.unattended);
    EXPECT_EQ(p.painter_mode, c.painter);
    EXPECT_EQ(Languages(p), c.languages);
    EXPECT_EQ(p.splash, c.splash);
    // Having a splash is not enough: 5, 12 and 13 have one too, but only 2 draws it while loading.
    EXPECT_EQ(p.splash_drawn_while_loading, c.code == 2);
    EXPECT_EQ(p.paint_system_folders.size(), c.paint_systems);

    // Each switch below belongs to the editions that name it, and to no other.
    const bool touch = c.code == 3;
    EXPECT_EQ(p.hit_text_table, touch);
    EXPECT_EQ(p.region_search, touch);
    EXPECT_EQ(p.region_hit_filters, touch);
    EXPECT_EQ(p.series_hit_filter, touch);
    EXPECT_EQ(p.additive_rules, touch);
    EXPECT_EQ(p.series_rule, touch);
    // Each code has one rule at most: 3, 12 and 17 have their own, and another code, such as 5,
    // falls through to kNone.
    const SubstitutionRule rule = touch          ? SubstitutionRule::kTouch
                                  : c.code == 12 ? SubstitutionRule::kLowLimits
                                  : c.code == 17 ? SubstitutionRule::kCommandFile
                                                 : SubstitutionRule::kNone;
    EXPECT_EQ(p.substitution_rule, rule);
    EXPECT_EQ(p.silent_instrument_errors, c.code == 16);
    EXPECT_EQ(p.basic_hit_load, c.code == 5);
    EXPECT_EQ(p.shader_viewer_variant, c.code == 8 || c.code == 12);
    // Codes 5 and 13 open the same kind of window, so the layout is what tells them apart;
    // editions with another window have kNone.
    const EightLanguageLayout layout = c.code == 5    ? EightLanguageLayout::kStandard
                                       : c.code == 13 ? EightLanguageLayout::kPlant
                                                      : EightLanguageLayout::kNone;
    EXPECT_EQ(p.eight_language_layout, layout);
    // Here the expected value is on, and edition 13 alone turns it off; database_dialog_searches
    // works the same way with edition 8.
    EXPECT_EQ(p.private_database_searches, c.code != 13);
    EXPECT_EQ(p.last_reading_number, c.code == 5 ? 10 : 20);
    EXPECT_EQ(p.tablet_dialogs, c.code == 8 || c.code == 10);
    EXPECT_EQ(p.database_picture_face, c.code == 12);
    EXPECT_EQ(p.database_dialog_searches, c.code != 8);
    EXPECT_EQ(p.user_database_captions, c.code == 8);
    EXPECT_EQ(p.user_database_convert, c.code == 10);
  }
}

TEST(EditionProfileTest, TheTwoTabletEditionsPaintTheirDialogsInTheirOwnColours) {
  // All channels of a grey are equal, so a mix-up of their order would not show here; the blue
  // values of edition 10, such as 77, 124, 168, would reveal it.
  const OwnerDrawColours grey = ProfileFor(8).dialog_colours;
  EXPECT_EQ(grey.background, (Rgb{105, 105, 105}));
  EXPECT_EQ(grey.button_face, (Rgb{240, 240, 240}));
  EXPECT_EQ(grey.button_text, (Rgb{0, 0, 0}));
  const OwnerDrawColours blue = ProfileFor(10).dialog_colours;
  EXPECT_EQ(blue.background, (Rgb{233, 239, 244}));
  EXPECT_EQ(blue.button_face, (Rgb{77, 124, 168}));
  EXPECT_EQ(blue.button_text, (Rgb{255, 255, 255}));
}

TEST(EditionProfileTest, TheEightLanguageEditionsEachHaveTheirOwnPaintSystems) {
  const std::span<const std::string_view> standard = ProfileFor(5).paint_system_folders;
  const std::span<const std::string_view> plant = ProfileFor(13).paint_system_folders;
  ASSERT_EQ(standard.size(), 3u);
  ASSERT_EQ(plant.size(), 4u);
  // The folders of the window's paint-line rows, entry 0 the fallback.
  const std::vector<std::string_view> standard_folders(standard.begin(), standard.end());
  // Vectors compare in order, so moving a folder within its list fails the test even if the set of
  // folders stays the same.
  const std::vector<std::string_view> plant_folders(plant.begin(), plant.end());
  EXPECT_EQ(standard_folders, (std::vector<std::string_view>{"C:\\TL_RDM", "C:\\TL_VELBAR", "C:\\TL_TORNEC"}));
  EXPECT_EQ(plant_folders,
            (std::vector<std::string_view>{"C:\\TL_PX3317", "C:\\TL_2K_SOLID", "C:\\TL_TEMP", "C:\\TL_PX318"}));
  // Compares all 3 x 4 = 12 pairs, so one folder cannot serve both editions.
  for (std::string_view folder : standard)
    for (std::string_view other : plant) EXPECT_NE(folder, other);
}

TEST(EditionProfileTest, ACodeThatNamesNoEditionHasTheEmptyProfile) {
  // The codes cover the gaps between the known ones, the first code after 18, a negative one and
  // both ends of the range, so a lookup that used the code as an index would fail here.
  for (std::int32_t code : {4, 6, 11, 14, 15, 19, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(code);
    const EditionProfile& p = ProfileFor(code);
    // Compares addresses: an unknown code gets a reference to the one shared profile, not a copy
    // of it.
    EXPECT_EQ(&p, &kUnknownEdition);
    EXPECT_FALSE(p.available);
    EXPECT_EQ(p.main_window, EditionWindow::kNone);
    EXPECT_FALSE(p.unattended);
    EXPECT_TRUE(p.languages.empty());
    // The empty profile is not zero throughout: the painter mode and the last reading number 20
    // are the same as edition 0 has.
    EXPECT_EQ(p.painter_mode, PainterMode::kHiddenOnly);
    EXPECT_EQ(p.substitution_rule, SubstitutionRule::kNone);
    EXPECT_FALSE(p.basic_hit_load || p.hit_text_table || p.silent_instrument_errors || p.tablet_dialogs);
    EXPECT_EQ(p.last_reading_number, 20);
  }
  // Codes are unique, so that a lookup cannot depend on the order of the table.
  std::set<std::int32_t> codes;
  // The insert reports false in second when the code is already in the set.
  for (const EditionProfile& p : kEditionProfiles) EXPECT_TRUE(codes.insert(p.code).second) << p.code;
  // Checked while compiling, so ProfileFor and the table have to stay usable in constant
  // expressions.
  static_assert(ProfileFor(17).main_window == EditionWindow::kCommandFile);
}

TEST(EditionProfileTest, TheCurrentEditionFollowsTheEditionCode) {
  // The edition code is global and outlives this test, so it is put back at the end. The checks
  // are EXPECT and not ASSERT, because a failed ASSERT would return before that line.
  const std::int32_t saved = EditionCode;
  EditionCode = kDefaultEditionCode;
  EXPECT_EQ(CurrentEdition().main_window, EditionWindow::kCommandFile);
  // The profile is asked for again after each change, which shows that it follows the code and is
  // not kept from the first call.
  EditionCode = 5;
  EXPECT_TRUE(CurrentEdition().basic_hit_load);
  EditionCode = 42;
  EXPECT_FALSE(CurrentEdition().available);
  EditionCode = saved;
}

}  // namespace
}  // namespace core
