// The text-field checks of the touch entry screens, on UTF-8 texts: the ideographic space
// U+3000 and full-width characters stand where a Shift-JIS text had double-byte characters.

#include "engine/recipe/field_validators.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FieldValidatorsTest, Table) {
  const struct {
    const char* text;
    int single_byte, code, no_leading_blank;
  } cases[] = {
      {"", 1, 1, 1},
      {"AB-12", 1, 1, 1},
      {"ab-12", 1, 0, 1},
      {"AB 12", 1, 0, 1},
      {"AB_12", 1, 0, 1},
      {" AB", 1, 0, 0},
      {"AB ", 1, 0, 1},
      {" ", 1, 0, 0},
      {"A", 1, 1, 1},
      {"\xE3\x80\x80"
       "AB",
       0, 0, 0},                    // starts with the ideographic space
      {"AB\xE3\x80\x80", 0, 0, 1},  // ends with it
      {"\xE3\x80\x81"
       "AB",
       0, 0, 1},                    // U+3001, not a blank
      {"\xE3\x80", 0, 0, 1},        // a cut sequence is no space
      {"AB\xEF\xBC\xA1", 0, 0, 1},  // full-width A at the end
      {"\xE8\x89\xB2"
       "12",
       0, 0, 1},                  // a kanji first
      {"\xEF\xBD\xB1", 0, 0, 1},  // half-width katakana, three bytes in UTF-8
      {"-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, 1, 1},
      {"@", 1, 0, 1},  // the neighbours of 'A'
      {"[", 1, 0, 1},
      {"/", 1, 0, 1},
      {":", 1, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSingleByteText(c.text), c.single_byte) << c.text;
    EXPECT_EQ(IsCodeText(c.text), c.code) << c.text;
    EXPECT_EQ(HasNoLeadingBlank(c.text), c.no_leading_blank) << c.text;
  }
}

}  // namespace
}  // namespace engine
