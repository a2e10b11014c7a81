#pragma once
// Text in the system code page (UTF-8), fixed text fields, and number formatting and
// parsing that never follow the process locale.

#include <cstdarg>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::text {

// The longest prefix of `text` of at most `max_bytes` bytes that does not end inside a
// UTF-8 character. Bytes that are not valid UTF-8 are treated as single characters.
std::size_t FitOnBoundary(std::string_view text, std::size_t max_bytes);
// The byte length of the longest prefix of `text` of at most `max_characters` characters,
// invalid bytes counted as characters as above.
std::size_t FitCharacters(std::string_view text, std::size_t max_characters);
// The number of characters of `text`, counted as FitCharacters counts them.
std::size_t CharacterCount(std::string_view text);

// Copies `text` (up to its first NUL) into a fixed field: truncated on a character
// boundary so that a terminating NUL fits, the rest of the field zero-filled.
// An empty field receives nothing.
void CopyToField(std::string_view text, std::span<char> field);
template <std::size_t N>
void CopyToField(std::string_view text, char (&field)[N]) {
  CopyToField(text, std::span<char>(field, N));
}

// The text of a fixed field: up to the first NUL, or the whole field.
std::string FromField(std::span<const char> field);
template <std::size_t N>
std::string FromField(const char (&field)[N]) {
  return FromField(std::span<const char>(field, N));
}

// Shift-JIS (code page 932) conversions for the few places that name those bytes.
// Bytes that do not convert give nullopt.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// printf in the C locale, whatever the process locale is.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Format, appended to `out`.
void AppendFormat(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
std::string FormatV(const char* fmt, va_list args);

// C atof / atoi: skip leading white space, read the longest leading number, else 0.
// Locale-free; atoi's overflow is clamped to the int range.
double LeadingDouble(std::string_view s);
int LeadingInt(std::string_view s);

// A number as a person types it into an edit: white space around it, an optional sign, digits
// with one decimal point or one decimal comma (read as a point), an optional exponent, and
// nothing else. Any other text (empty, letters, "12abc", "1,2.3", inf, nan, hex, a value past
// the double range) gives nullopt. Locale-free.
std::optional<double> ParseNumber(std::string_view s);

}  // namespace platform::text
