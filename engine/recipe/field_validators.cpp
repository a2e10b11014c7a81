#include "engine/recipe/field_validators.h"

namespace engine {

namespace {

unsigned char Byte(const char* p) { return static_cast<unsigned char>(*p); }

}  // namespace

int IsSingleByteText(const char* text) {
  for (const char* p = text; *p != '\0'; ++p)
    if (Byte(p) >= 0x80) return 0;
  return 1;
}

int IsCodeText(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    const unsigned char c = Byte(p);
    if (!(c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return 0;
  }
  return 1;
}

int HasNoLeadingBlank(const char* text) {
  if (Byte(text) == 0x20) return 0;
  // U+3000 in UTF-8; a text too short for it ends at its NUL before the third compare.
  if (Byte(text) == 0xE3 && Byte(text + 1) == 0x80 && Byte(text + 2) == 0x80) return 0;
  return 1;
}

}  // namespace engine
