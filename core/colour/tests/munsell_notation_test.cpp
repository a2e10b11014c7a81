/*
 * Runs MunsellNotationText over tables of cases in both directions: hue text to a hue number with
 * the text rewritten, and hue and chroma to text in two styles. The hue number is ten per family
 * plus the step within it, in the order R, YR, Y, GY, G, BG, B, PB, P, RP, so 2.5RP is 90 + 2.5 =
 * 92.5.
 */
#include "core/colour/munsell_notation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace core {
namespace {

void Fill(char (&text)[kNotationTextSize], const char* value) {
  // Bytes after the terminator stay '#', which lets a test see whether the whole buffer was
  // rewritten. The value must be shorter than the buffer, as strcpy does not check.
  std::memset(text, '#', sizeof text);
  std::strcpy(text, value);
}

TEST(MunsellNotationText, ParsesHueTexts) {
  struct Case {
    const char* text;
    int result;
    double H;
    const char* rewritten;
  } cases[] = {
      {"5YR", 0, 15, " 5.00YR"},     {"2.5RP", 0, 92.5, " 2.50RP"}, {"10RP", 0, 100, "10.00RP"},
      {"7.5GY", 0, 37.5, " 7.50GY"}, {"5BG", 0, 55, " 5.00BG"},     {"3PB", 0, 73, " 3.00PB"},
      {"5R", 0, 5, " 5.00R"},        {"5Y", 0, 25, " 5.00Y"},       {"5G", 0, 45, " 5.00G"},
      {"5B", 0, 65, " 5.00B"},       {"5P", 0, 85, " 5.00P"},       {"N", 0, 0, " 0.00N"},
      {" 5.00YR", 0, 15, " 5.00YR"},                            // its own output reads back
      {"5.00NYR", 0, 15, " 5.00YR"},                            // a near-neutral form
      {"5X", -1, -1, "5X"},          {"11RP", -1, -1, "11RP"},  // no family; above 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The hue starts at -1, so a refused text shows that it was left alone.
    ColourTriple hvc{-1, 4, 6};
    char text[kNotationTextSize];
    Fill(text, c.text);
    EXPECT_EQ(MunsellNotationText(hvc, text, kHueTextParse), c.result);
    EXPECT_EQ(hvc[0], c.H);
    EXPECT_STREQ(text, c.rewritten);
  }
}

TEST(MunsellNotationText, FormatsHues) {
  struct Case {
    double H, C;
    int mode, result;
    const char* text;
  } cases[] = {
      {15, 6, kHueTextFormat, 0, "5.00YR"},   {15, 0.5, kHueTextFormat, 0, "5.00NYR"},
      {15, 0, kHueTextFormat, 0, "N"},        {120, 0, kHueTextFormat, 0, "N"},
      {100, 6, kHueTextFormat, -1, "old"},    {10, 6, kHueTextFormat, 0, "10.00R"},
      {10.5, 6, kHueTextFormat, 0, "0.50YR"}, {92.5, 1, kHueTextFormat, 0, "2.50RP"},
      {0, 6, kHueTextFormat, 0, "10.00RP"},  // hue 0 is 10RP
      {17.6, 6, kHueTextWholeStep, 0, "8YR"}, {17.6, 0, kHueTextWholeStep, 0, "8YR"},
      {100, 0, kHueTextWholeStep, -1, "old"}, {15, 6, 3, -1, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "H " << c.H << " C " << c.C << " mode " << c.mode);
    ColourTriple hvc{c.H, 5, c.C};
    char text[kNotationTextSize];
    Fill(text, "old");
    EXPECT_EQ(MunsellNotationText(hvc, text, c.mode), c.result);
    EXPECT_STREQ(text, c.text);
    // A refused call keeps the old text, so the zero padding is expected on success only.
    if (c.result == 0) {
      // The whole buffer is written: nothing of the old bytes is left behind the text.
      for (std::size_t i = std::strlen(text); i < sizeof text; ++i) EXPECT_EQ(text[i], '\0') << i;
    }
  }
}

}  // namespace
}  // namespace core
