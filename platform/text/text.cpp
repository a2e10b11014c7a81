/*
 * Cuts and counts UTF-8 text, fills and reads fixed fields, converts code page 932 through iconv,
 * and formats and parses numbers in the C locale. The formatting functions all end in FormatV,
 * which switches the calling thread's locale while it runs; the parsers pass the same shared
 * locale object to the _l functions instead. Both character counters step through CharacterBytes,
 * while FitOnBoundary looks only at the bytes around the cut.
 */
#include "platform/text/text.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::text {
namespace {

// One C locale object for the whole process; newlocale is not cheap.
locale_t CLocale() {
  // Initialised once, even when several threads arrive together, and kept until the process ends,
  // so a thread may hold it as its current locale at any time.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Switches the calling thread to the C locale for the life of the object.
class ScopedCLocale {
 public:
  // uselocale affects the calling thread alone, unlike setlocale, so other threads keep their
  // locale. The returned value is kept for the destructor to put back.
  ScopedCLocale() : previous_(uselocale(CLocale())) {}
  ~ScopedCLocale() { uselocale(previous_); }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  locale_t previous_;
};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The byte length of the UTF-8 character a lead byte opens; 1 for bytes that open none.
std::size_t LeadLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

// Converts all of `in` or nothing: an unsupported pair of encodings, an invalid sequence and a
// sequence cut short at the end all give nullopt. Each call opens its own descriptor, so no
// conversion state is shared between threads.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  // The added 16 keeps the buffer non-empty for empty input, where the flush below still needs a
  // place to write.
  std::vector<char> buffer(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  bool failed = false;
  while (src_left > 0) {
    char* dst = buffer.data();
    std::size_t dst_left = buffer.size();
    // iconv moves src and src_left past what it consumed. After E2BIG the loop therefore goes on
    // from there with an emptied buffer; any other error would repeat for ever on the same byte.
    const std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      failed = true;
      break;
    }
  }
  if (!failed) {
    char* dst = buffer.data();
    std::size_t dst_left = buffer.size();
    // A null input asks iconv to write out any pending shift state and return to the initial one.
    iconv(cd, nullptr, nullptr, &dst, &dst_left);
    out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
  }
  iconv_close(cd);
  if (failed) return std::nullopt;
  return out;
}

}  // namespace

std::size_t FitOnBoundary(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text.size();
  std::size_t n = max_bytes;
  // Step back over at most three continuation bytes to the lead byte of the cut character.
  std::size_t back = 0;
  // text[n] is the first byte left out. If it is a continuation byte, the cut may lie inside a
  // character. Reading it is in range because the text is longer than max_bytes.
  while (n > 0 && back < 3 && IsContinuation(static_cast<unsigned char>(text[n]))) {
    --n;
    ++back;
  }
  if (back == 0) return max_bytes;
  const std::size_t length = LeadLength(static_cast<unsigned char>(text[n]));
  // With "ab" and four 0x80 bytes cut at 4, three steps back reach 'b', whose length is 1, so the
  // cut stays at 4. A lead byte whose character already ended before the cut (length <= back)
  // leaves it alone too.
  if (length == 1 || length <= back) return max_bytes;  // not a character we cut: keep the bytes
  return n;
}

namespace {

// The bytes of the character at `i`: a broken sequence counts byte by byte.
std::size_t CharacterBytes(std::string_view text, std::size_t i) {
  const std::size_t length = LeadLength(static_cast<unsigned char>(text[i]));
  std::size_t k = 1;
  while (k < length && i + k < text.size() && IsContinuation(static_cast<unsigned char>(text[i + k]))) ++k;
  // For E6 97 'z' the lead byte asks for 3 but k stops at 2, so E6 counts as one byte and 97 is
  // then counted by itself.
  return k < length ? 1 : length;
}

}  // namespace

std::size_t FitCharacters(std::string_view text, std::size_t max_characters) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < max_characters && i < text.size(); ++n) i += CharacterBytes(text, i);
  return i;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) i += CharacterBytes(text, i);
  return n;
}

void CopyToField(std::string_view text, std::span<char> field) {
  if (field.empty()) return;
  const auto nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  // One byte is held back for the NUL; the empty-field return above keeps this subtraction from
  // wrapping.
  const std::size_t n = FitOnBoundary(text, field.size() - 1);
  std::memcpy(field.data(), text.data(), n);
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), '\0');
}

std::string FromField(std::span<const char> field) {
  const auto* end = static_cast<const char*>(std::memchr(field.data(), 0, field.size()));
  return std::string(field.data(), end ? end : field.data() + field.size());
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) { return Convert("UTF-8", "CP932", cp932); }
std::optional<std::string> Utf8ToCp932(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8); }

std::string FormatV(const char* fmt, va_list args) {
  ScopedCLocale c_locale;
  va_list copy;
  // vsnprintf uses up the list it is given, so the measuring pass works on a copy and `args` stays
  // fresh for the second pass.
  va_copy(copy, args);
  char small[256];
  const int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  // The extra byte takes vsnprintf's NUL and is cut off again by the resize.
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, args);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

void AppendFormat(std::string& out, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // The text is complete before `out` changes, so an argument may point into `out` itself.
  out += FormatV(fmt, args);
  va_end(args);
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = FormatV(fmt, args);
  va_end(args);
  return out;
}

double LeadingDouble(std::string_view s) {
  // strtod_l needs a terminated string, which a view doesn't promise.
  const std::string z(s.substr(0, s.find('\0')));
  return strtod_l(z.c_str(), nullptr, CLocale());
}

int LeadingInt(std::string_view s) {
  const std::string z(s.substr(0, s.find('\0')));
  const long long v = strtoll_l(z.c_str(), nullptr, 10, CLocale());
  // strtoll_l has already limited v to the long long range, so even longer digit strings end at
  // INT_MAX or INT_MIN here.
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Checks the form by hand before converting, since strtod_l alone would take inf, nan, hex and a
// number with text after it.
std::optional<double> ParseNumber(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  std::string z(s);
  std::size_t i = 0;
  if (i < z.size() && (z[i] == '+' || z[i] == '-')) ++i;
  int digits = 0;
  bool point = false;
  for (; i < z.size(); ++i) {
    const char c = z[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
      // Rewrites the comma in the copy, as strtod_l in the C locale knows only the point: "1,5"
      // becomes "1.5". A second separator breaks the loop and is refused as a leftover below.
      z[i] = '.';
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < z.size() && (z[i] == 'e' || z[i] == 'E')) {
    std::size_t k = i + 1;
    if (k < z.size() && (z[k] == '+' || z[k] == '-')) ++k;
    const std::size_t first = k;
    while (k < z.size() && z[k] >= '0' && z[k] <= '9') ++k;
    // An exponent needs a digit of its own, so "1e" is refused rather than read as 1.
    if (k == first) return std::nullopt;
    i = k;
  }
  if (i != z.size()) return std::nullopt;
  const double v = strtod_l(z.c_str(), nullptr, CLocale());
  // "1e999" has a valid form but overflows to infinity.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace platform::text
