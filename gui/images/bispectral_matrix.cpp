/*
 * Fills the matrix in passes that build on each other: measured rows, rows between them, the main
 * diagonal, gaps along the parallels above it, and last a smoothed band on both sides of it. A
 * zero cell means "no value yet" until the end, so the passes depend on the clearing at the start
 * and on their order.
 */
#include "gui/images/bispectral_matrix.h"

#include <cmath>
#include <cstring>

#include "platform/bytes/bytes.h"

namespace gui::images::topography {

namespace {

constexpr std::size_t kReflectanceA = 0xCC, kReflectanceB = 0x1C4, kEmission = 0x14B0, kEmissionRow = 172;
constexpr int N = kBispectralSize;

// The diagonal's reflectance at 400..700 nm by 10 nm: the lower of the two rows, with the
// band where they cross replaced when the crossing lies near one of its ends.
void DiagonalReflectance(const float (&a)[31], const float (&b)[31], float (&d)[31]) {
  for (int j = 0; j < 31; ++j) d[j] = b[j] < a[j] ? b[j] : a[j];
  int x = 0;
  for (int j = 0; j <= 29; ++j)
    if (b[j] >= a[j] && a[j + 1] >= b[j + 1]) x = j;
  // x = 0 also stands for "no crossing found". The bounds keep x - 1 and x + 2 inside the 31
  // bands.
  if (x <= 0 || x >= 29) return;
  const float d1 = std::fabs(a[x] - b[x]), d2 = std::fabs(a[x + 1] - b[x + 1]);
  if (d1 + d2 == 0) {
    d[x + 1] = (a[x] + b[x + 2]) / 2;
    return;
  }
  // t tells where between x and x + 1 the rows cross: differences of 1 and 9 give 0.1, close to x,
  // so d[x] is replaced by the mean of its neighbours.
  const float t = d1 / (d1 + d2);
  if (t < 0.3f) d[x] = (a[x - 1] + b[x + 1]) / 2;
  if (t >= 0.7f) d[x + 1] = (a[x] + b[x + 2]) / 2;
}

}  // namespace

void BuildBispectralMatrix(std::span<const std::uint8_t> side, BispectralMatrix& m) {
  std::memset(m, 0, sizeof m);
  platform::bytes::ByteReader in(side);
  for (int k = 0; k < 12; ++k) {
    float x[35];
    for (int j = 0; j < 35; ++j) x[j] = in.F32(kEmission + kEmissionRow * k + 4 * j);
    float* row = m[kExcitationRows[k]];
    for (int j = 0; j < 35; ++j) {
      row[2 * j] = x[j];
      if (j < 34) row[2 * j + 1] = (x[j] + x[j + 1]) / 2;
    }
  }
  for (int k = 0; k < 11; ++k) {
    const int r0 = kExcitationRows[k], r1 = kExcitationRows[k + 1], n = r1 - r0;
    for (int c = 0; c < N; ++c) {
      const float a = m[r0][c], b = m[r1][c];
      // Interpolates only between two present values; otherwise the cells between stay zero for
      // the gap filling below.
      if (a == 0 || b == 0) continue;
      for (int i = 1; i < n; ++i) m[r0 + i][c] = static_cast<float>(i) / static_cast<float>(n) * (b - a) + a;
    }
  }
  float ra[31], rb[31], d[31];
  for (int j = 0; j < 31; ++j) {
    ra[j] = in.F32(kReflectanceA + 4 * j);
    rb[j] = in.F32(kReflectanceB + 4 * j);
  }
  DiagonalReflectance(ra, rb, d);
  for (int j = 0; j <= 30; ++j) {
    const int c = 2 * j + 8;
    m[c][c] = d[j];
    if (j < 30) m[c + 1][c + 1] = (d[j] + d[j + 1]) / 2;
  }
  const float a8 = m[8][8], a10 = m[10][10];
  // Extends the slope between rows 8 and 10 towards row 0: with a8 = 20 and a10 = 24, row 7 gets
  // 20 and row 6 gets 18.
  for (int k = 0; k <= 7; ++k) m[7 - k][7 - k] = (a8 - a10) / 2 * static_cast<float>(k) + a8;
  for (int i = 2; i <= 66; ++i) {
    const int dd = 68 - i;
    for (int j = 0; j <= i - 2; ++j) {
      const float a = m[j][j + dd], b = m[j + 1][j + 1 + dd];
      if ((a == 0) == (b == 0)) continue;
      if (a == 0) {
        m[j][j + dd] = b / 2;
        continue;
      }
      // A gap with a later value on the same parallel is bridged linearly: 9 at j = 3 and 3 at m0
      // = 6 give 7 and 5. Without one the value is halved, and the next j halves it again, so the
      // tail fades out.
      int m0 = -1;
      for (int q = j + 1; q <= i - 1; ++q)
        if (m[q][q + dd] != 0) {
          m0 = q;
          break;
        }
      if (m0 < 0) {
        m[j + 1][j + 1 + dd] = a / 2;
        continue;
      }
      const float e = m[m0][m0 + dd];
      for (int q = j + 1; q < m0; ++q)
        m[q][q + dd] = (static_cast<float>(m0 - q) * a + static_cast<float>(q - j) * e) / static_cast<float>(m0 - j);
    }
  }
  for (int k = 0; k <= 67; ++k) {
    m[k][k + 1] = m[k][k] * 0.1f;
    m[k + 1][k] = m[k][k] * 0.1f;
  }
  // s must rise, since each cell averages the neighbour nearer the diagonal, finished in the step
  // before, with the farther one. Column and row 68 have no farther neighbour and use their own
  // value.
  for (int s = 1; s <= 5; ++s)
    for (int k = 0; k <= 67 - s; ++k) {
      const int c = k + s + 1;
      m[k][c] = c == 68 ? (m[k][67] + m[k][68]) / 2 : (m[k][c - 1] + m[k][c + 1]) / 2;
      m[c][k] = c == 68 ? (m[67][k] + m[68][k]) / 2 : (m[c - 1][k] + m[c + 1][k]) / 2;
    }
}

}  // namespace gui::images::topography
