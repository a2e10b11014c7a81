/*
 * Checks the text helpers against literal bytes and values: cutting UTF-8 by bytes and by
 * characters, fixed fields, code page 932, and printf-style output and number reading under a
 * decimal-comma locale. Most cases are tables of input and expected result run in one loop, with
 * the input streamed into the failure message. The locale fixture changes process-wide state and
 * puts it back, so the other tests here run in the C locale.
 */
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "platform/text/rounded_zero.h"

namespace platform::text {
namespace {

TEST(FitOnBoundary, NeverSplitsACharacter) {
  // The characters start at bytes 0, 1, 3 and 6 and the string ends at 10, so those offsets are
  // the permitted cuts. A limit of 5 falls inside the third character and goes back to 3.
  const std::string s = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";  // a, é (2), 日 (3), 😀 (4)
  struct Case {
    std::size_t max;
    std::size_t expected;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{4, 3}, Case{5, 3}, Case{6, 6}, Case{7, 6},
                       Case{9, 6}, Case{10, 10}, Case{50, 10}}) {
    EXPECT_EQ(FitOnBoundary(s, c.max), c.expected) << "max " << c.max;
  }
  // Stray continuation bytes are not characters: cut where asked.
  EXPECT_EQ(FitOnBoundary("ab\x80\x80\x80\x80", 4), 4u);
}

TEST(FitCharacters, CountsCharactersNotBytes) {
  const std::string s = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";  // a, é (2), 日 (3), 😀 (4)
  struct Case {
    std::size_t max;
    std::size_t expected;
  };
  // The limit counts characters and the result is bytes: three characters take 1 + 2 + 3 = 6
  // bytes. A limit past the end gives the whole length, 10.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 6}, Case{4, 10}, Case{9, 10}})
    EXPECT_EQ(FitCharacters(s, c.max), c.expected) << "max " << c.max;
  // A stray continuation byte and a sequence cut short are one character each byte.
  EXPECT_EQ(FitCharacters("\x80\xE6\x97z", 3), 3u);
  EXPECT_EQ(CharacterCount(s), 4u);
  EXPECT_EQ(CharacterCount(""), 0u);
  EXPECT_EQ(CharacterCount("\x80\xE6\x97z"), 4u);
}

TEST(CopyToField, TruncatesTerminatesAndClears) {
  char field[6];
  std::memset(field, 'X', sizeof field);
  CopyToField("hello world", field);
  // The explicit length of 6 brings the terminating NUL into the comparison, which a plain C
  // string would drop.
  EXPECT_EQ(std::string(field, 6), std::string("hello\0", 6));
  CopyToField("ab", field);
  EXPECT_EQ(std::string(field, 6), std::string("ab\0\0\0\0", 6)) << "no stale tail";
  // Five bytes of text fit beside the NUL, but the fifth would be the lead byte of a three-byte
  // character, so the cut goes back to 4.
  CopyToField("abcd\xE6\x97\xA5", field);
  EXPECT_EQ(FromField(field), "abcd");
  CopyToField(std::string_view("x\0yz", 4), field);
  EXPECT_EQ(FromField(field), "x");
  char full[3] = {'a', 'b', 'c'};
  EXPECT_EQ(FromField(full), "abc") << "a field without NUL ends at its width";
}

TEST(Cp932, RoundTripsJapaneseAndRejectsBadBytes) {
  const std::string utf8 = "\xE8\x89\xB2\xE5\xB7\xAE";  // 色差
  const auto sjis = Utf8ToCp932(utf8);
  ASSERT_TRUE(sjis.has_value());
  EXPECT_EQ(*sjis, "\x90\x46\x8D\xB7");
  EXPECT_EQ(Cp932ToUtf8(*sjis), utf8);
  EXPECT_EQ(Cp932ToUtf8("abc"), "abc");
  EXPECT_FALSE(Cp932ToUtf8("\x81").has_value()) << "a lone lead byte does not convert";
}

// Runs its tests under a locale that writes 1.5 as "1,5". Without such a locale SetUp skips the
// test body, so the checks can't pass by accident in a locale with a point.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8", "nl_NL.UTF-8"}) {
      if (std::setlocale(LC_ALL, name)) {
        active_ = true;
        break;
      }
    }
    if (!active_) {
      GTEST_SKIP() << "no decimal-comma locale: scripts/setup installs the locales package and generates de_DE.UTF-8";
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5") << "the locale must really use a decimal comma";
  }
  // GoogleTest calls this after a skip as well. setlocale acts on the whole process, so a locale
  // left behind would reach later tests.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
  bool active_ = false;
};

TEST_F(CommaLocale, FormatAndParseStayInTheCLocale) {
  EXPECT_EQ(Format("%6.2f", 3.14159), "  3.14");
  EXPECT_EQ(Format("%s=%d;%8.3e", "x", -7, 12345.678), "x=-7;1.235e+04");
  EXPECT_EQ(LeadingDouble("2.5"), 2.5);
  // Reading stops at the comma, as atof does in the C locale; ParseNumber is the one that takes a
  // comma as the decimal sign.
  EXPECT_EQ(LeadingDouble("2,5"), 2.0);
}

TEST(Format, LongOutputsAreComplete) {
  // 500 digits and "|end" make 504 characters, past FormatV's 256-byte stack buffer, so this takes
  // its second, heap-sized pass.
  const std::string s = Format("%0500d|%s", 1, "end");
  EXPECT_EQ(s.size(), 504u);
  EXPECT_EQ(s.substr(495), "00001|end");
}

TEST(Format, ARemainderThatRoundsAwayShowsNoMinusSign) {
  EXPECT_EQ(Format("%.2f", RoundedZero(-1e-12, 2)), "0.00");
  EXPECT_EQ(Format("%+.1f", RoundedZero(-0.04, 1)), "+0.0");
  // The threshold at two decimals is 0.005: 0.006 lies above it and is passed through unchanged.
  EXPECT_EQ(Format("%.2f", RoundedZero(-0.006, 2)), "-0.01") << "a value that rounds to -0.01 keeps its sign";
  EXPECT_EQ(RoundedZero(-3.25, 1), -3.25);
}

TEST(Leading, BehaveLikeAtofAndAtoi) {
  struct DCase {
    const char* in;
    double out;
  };
  for (const DCase c : {DCase{"  12.5abc", 12.5}, DCase{"-0.25", -0.25}, DCase{"1e3", 1000.0}, DCase{"abc", 0.0},
                        DCase{"", 0.0}, DCase{" +7.", 7.0}, DCase{".5", 0.5}}) {
    EXPECT_EQ(LeadingDouble(c.in), c.out) << c.in;
  }
  struct ICase {
    const char* in;
    int out;
  };
  for (const ICase c : {ICase{"42", 42}, ICase{"  -17xyz", -17}, ICase{"3.9", 3}, ICase{"x1", 0}, ICase{"", 0},
                        ICase{"99999999999", 2147483647}, ICase{"-99999999999", -2147483647 - 1}}) {
    EXPECT_EQ(LeadingInt(c.in), c.out) << c.in;
  }
  // The literal is split because "\034" in one piece would be read as a single octal escape. The
  // length 5 keeps the NUL and the digits behind it in the view.
  EXPECT_EQ(LeadingInt(std::string_view("12\0"
                                        "34",
                                        5)),
            12)
      << "stops at an embedded NUL";
}

TEST(ParseNumber, TakesATypedNumberWholeAndADecimalComma) {
  struct Case {
    const char* in;
    std::optional<double> out;
  };
  // The refused entries include texts strtod would accept in part or whole, such as "12abc", "1e",
  // "inf" and "0x10".
  const Case cases[] = {
      {"1,5", 1.5},
      {"1.5", 1.5},
      {" 2 ", 2.0},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"1e3", 1000.0},
      {"99999999", 99999999.0},
      {"-1", -1.0},
      {"12abc", std::nullopt},
      {"\t-0,25\n", -0.25},
      {"+7.", 7.0},
      {",5", 0.5},
      {"1,2.3", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1 000", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1e", std::nullopt},
      {"2E-2", 0.02},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
      {"1e999", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.in), c.out) << '"' << c.in << '"';
}

}  // namespace
}  // namespace platform::text
