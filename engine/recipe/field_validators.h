#pragma once
// The checks that the touch edition's entry screens run when the user leaves a text field
// (car-maker and colour codes, database keys, names). Texts are zero-terminated byte
// strings in the system code page, UTF-8. Each returns 1 when the text passes, 0 when not.

namespace engine {

// Every byte below 0x80: any multi-byte character fails.
int IsSingleByteText(const char* text);

// Only '-', '0' to '9' and 'A' to 'Z'.
int IsCodeText(const char* text);

// 0 when the text begins with a blank or with the ideographic space U+3000; only the start
// is examined.
int HasNoLeadingBlank(const char* text);

}  // namespace engine
