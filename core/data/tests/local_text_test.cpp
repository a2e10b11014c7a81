/*
 * Checks how a text or value given for some languages is picked by language code. For takes the
 * code as an argument, while Current and Spoken use the global CurrentLanguage, which the tests
 * set before each call. A language left out takes the English entry, except in Spoken, which gives
 * an empty text, and Own, which gives nullopt.
 */
#include "core/data/tables/local_text.h"

#include <gtest/gtest.h>

#include "core/data/settings_block.h"

namespace core {
namespace {

// CurrentLanguage is a global shared with other tests. Its value is captured when the fixture is
// constructed, before the test body runs, and put back afterwards.
class LocalTextTest : public ::testing::Test {
 protected:
  void TearDown() override { CurrentLanguage = saved_; }
  std::int32_t saved_ = CurrentLanguage;
};

TEST_F(LocalTextTest, ChoosesTheLanguageAndFallsBackToEnglish) {
  constexpr LocalText kTwo{"Save", "保存"};
  constexpr LocalText kThree{"Save", "保存", "Luu"};
  constexpr LocalText kKorean{.english = "Save", .korean = "저장"};
  struct Case {
    int code;
    std::string_view two, three, korean;
  };
  // Italian is a known language without a text here, while -1 and 99 belong to no language; both
  // kinds end at English. The Korean-only text shows that Japanese falls back too when its entry
  // is skipped.
  for (const Case& c : {Case{kLanguageEnglish, "Save", "Save", "Save"}, Case{kLanguageJapanese, "保存", "保存", "Save"},
                        Case{kLanguageVietnamese, "Save", "Luu", "Save"}, Case{kLanguageKorean, "Save", "Save", "저장"},
                        Case{kLanguageItalian, "Save", "Save", "Save"}, Case{-1, "Save", "Save", "Save"},
                        Case{99, "Save", "Save", "Save"}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(kTwo.For(c.code), c.two);
    EXPECT_EQ(kThree.For(c.code), c.three);
    EXPECT_EQ(kKorean.For(c.code), c.korean);
    CurrentLanguage = c.code;
    EXPECT_EQ(kThree.Current(), c.three);
  }
  // Holds the lookup to being usable at compile time.
  static_assert(kThree.For(kLanguageVietnamese) == "Luu");
}

// A text given empty stays empty (a blank caption of one language), where one left out takes
// English; the spoken text never falls back.
TEST_F(LocalTextTest, AnEmptyTextIsNotALeftOutOne) {
  constexpr LocalText kBlankVietnamese{"Note", "メモ", ""};
  EXPECT_EQ(kBlankVietnamese.For(kLanguageVietnamese), "");
  constexpr LocalText kTwo{"Note", "メモ"};
  for (const auto& [code, spoken] : {std::pair<int, std::string_view>{kLanguageEnglish, "Note"},
                                     {kLanguageJapanese, "メモ"},
                                     {kLanguageVietnamese, ""},
                                     {kLanguageFrench, ""}}) {
    CurrentLanguage = code;
    EXPECT_EQ(kTwo.Spoken(), spoken) << code;
  }
}

TEST_F(LocalTextTest, AChoiceFallsBackAsATextDoes) {
  constexpr LocalChoice<int> kColumn{686, 697};
  static_assert(kColumn.For(kLanguageJapanese) == 697 && kColumn.For(kLanguageVietnamese) == 686);
  // Japanese is left out with nullopt and Vietnamese is given as 0. The 0 must be returned as a
  // real value and not be mistaken for a missing one, which would yield 4.
  constexpr LocalChoice<int> kZeroForVietnamese{4, std::nullopt, 0};
  CurrentLanguage = kLanguageVietnamese;
  EXPECT_EQ(kZeroForVietnamese.Current(), 0);
  CurrentLanguage = kLanguageGerman;
  EXPECT_EQ(kZeroForVietnamese.Current(), 4);
}

// A choice given for some languages only: the others and a code of no language take English, and
// the choice's own value tells a language it leaves out.
TEST_F(LocalTextTest, AChoiceTellsTheLanguagesItGives) {
  // The given values are all true, so For returns true even for Italian. Own alone can tell a
  // given true from a borrowed one.
  constexpr LocalChoice<bool> kShown{.english = true, .spanish = true, .korean = true};
  static_assert(kShown.For(kLanguageItalian) && kShown.For(99));
  struct Case {
    int code;
    std::optional<bool> own;
  };
  for (const Case& c : {Case{kLanguageEnglish, true}, Case{kLanguageSpanish, true}, Case{kLanguageKorean, true},
                        Case{kLanguageItalian, std::nullopt}, Case{kLanguageVietnamese, std::nullopt},
                        Case{-1, std::nullopt}, Case{99, std::nullopt}})
    EXPECT_EQ(kShown.Own(c.code), c.own) << c.code;
}

TEST(LanguageTableTest, TheTouchEditionSpeaksThreeLanguages) {
  // Walks the whole language table, so a row added later has to be refused by IsTouchLanguage or
  // this list must change with it.
  for (const LanguageRow& row : kLanguages)
    EXPECT_EQ(IsTouchLanguage(row.code),
              row.code == kLanguageEnglish || row.code == kLanguageJapanese || row.code == kLanguageVietnamese)
        << row.name;
  EXPECT_FALSE(IsTouchLanguage(-1));
}

}  // namespace
}  // namespace core
