// Text decoding and number parsing on any bytes: Shift-JIS both ways, fixed fields, and the
// leading-number parsers, which must agree with the C library in the C locale.

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in = fuzz::Text(data, size);
  using namespace platform::text;

  // atoi and atof read up to the first NUL, as C strings do.
  const std::string c_string(in.substr(0, in.find('\0')));
  errno = 0;
  long wide = std::strtol(c_string.c_str(), nullptr, 10);
  if (wide > INT_MAX) wide = INT_MAX;
  if (wide < INT_MIN) wide = INT_MIN;
  if (LeadingInt(in) != static_cast<int>(wide)) std::abort();
  // Plain decimal numbers only: hexadecimal floats, infinities and NaN are not what the
  // system's files hold, and the two need not spell them alike.
  if (c_string.find_first_of("xXiInN") == std::string::npos) {
    const double want = std::strtod(c_string.c_str(), nullptr);
    const double got = LeadingDouble(in);
    if (std::isfinite(want) && got != want) std::abort();
  }

  if (const auto utf8 = Cp932ToUtf8(in)) {
    if (const auto back = Utf8ToCp932(*utf8); back && Cp932ToUtf8(*back) != *utf8) std::abort();
  }
  if (const auto sjis = Utf8ToCp932(in)) (void)Cp932ToUtf8(*sjis);

  for (std::size_t max : {std::size_t{0}, std::size_t{1}, std::size_t{7}, size}) {
    const std::size_t fit = FitOnBoundary(in, max);
    if (fit > max || fit > size) std::abort();
  }
  char field[12];
  std::memset(field, 0x55, sizeof field);
  CopyToField(in, field);
  const std::string back = FromField(field);
  if (back.size() >= sizeof field || in.substr(0, back.size()) != back) std::abort();
  (void)FromField(std::span<const char>(reinterpret_cast<const char*>(data), size));
  return 0;
}
