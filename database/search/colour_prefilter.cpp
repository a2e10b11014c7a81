// sqrt without errno, so that the column loop runs as vector code; the values are the same.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-math-errno")
#endif

#include "database/search/colour_prefilter.h"

#include <algorithm>
#include <cmath>

namespace database::detail {

namespace {

// Tags hold fifty times the colour value, hence the division. A tag of 2500 against a target L of
// 20 gives dL = 30; with equal a and b that is sqrt(900 / 1.2), about 27.4, at the first angle.
inline double Distance(double tL, double ta, double tb, const double (&t)[3], bool first_angle) {
  const double dL = tL / 50.0 - t[0];
  const double da = ta / 50.0 - t[1];
  const double db = tb / 50.0 - t[2];
  return std::sqrt((first_angle ? dL * dL / 1.2 : dL * dL) + da * da + db * db);
}

}  // namespace

// An unmeasured angle keeps distance 0 and so cannot reject the row. The limits are exclusive:
// exactly 30 fails.
bool PassesColourPrefilter(const std::int16_t (&tag)[3][3], const PrefilterTarget& target) {
  double d[3] = {0.0, 0.0, 0.0};
  for (int a = 0; a < 3; ++a)
    if (target.measured[a]) d[a] = Distance(tag[a][0], tag[a][1], tag[a][2], target.lab[a], a == 0);
  return d[0] < 30.0 && d[1] < 15.0 && d[2] < 15.0;
}

int PrefilterColourColumns(const DBSearchIndexCopy& index, int rows, const PrefilterTarget& target, std::int32_t* out) {
  constexpr int kBlock = 512;
  const double limit[3] = {30.0, 15.0, 15.0};
  int kept = 0;
  for (int start = 0; start < rows; start += kBlock) {
    const int n = std::min(kBlock, rows - start);
    unsigned char pass[kBlock];
    std::fill(pass, pass + n, static_cast<unsigned char>(1));
    for (int a = 0; a < 3; ++a) {
      if (!target.measured[a]) continue;  // its distance counts as 0
      const std::int16_t* L = index.colour.tag[a][0] + start;
      const std::int16_t* A = index.colour.tag[a][1] + start;
      const std::int16_t* B = index.colour.tag[a][2] + start;
      const double(&t)[3] = target.lab[a];
      const double lim = limit[a];
      // The angle is tested outside the row loops, so the flag is constant within each of them.
      if (a == 0) {
        for (int i = 0; i < n; ++i) pass[i] &= Distance(L[i], A[i], B[i], t, true) < lim ? 1 : 0;
      } else {
        for (int i = 0; i < n; ++i) pass[i] &= Distance(L[i], A[i], B[i], t, false) < lim ? 1 : 0;
      }
    }
    // The row number is written unconditionally and kept only if the count moves on; otherwise the
    // next row overwrites it. `out` therefore needs room for `rows` values, even when few pass.
    for (int i = 0; i < n; ++i) {
      out[kept] = start + i;
      kept += pass[i];
    }
  }
  return kept;
}

}  // namespace database::detail
