#include "core/numeric/matrix_inversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace core {
namespace {

template <int Stride>
void ExpectInverse(int n, const double* a, const double* inv, double tolerance) {
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += a[r * Stride + k] * inv[k * Stride + c];
      EXPECT_NEAR(s, r == c ? 1.0 : 0.0, tolerance) << r << "," << c;
    }
  }
}

TEST(MatrixInversionTest, OrdersZeroAndOne) {
  double a[36] = {4.0}, d[36] = {};
  EXPECT_EQ(InvertMatrix6(0, a, d), 0);
  EXPECT_EQ(d[0], 0.0);
  EXPECT_EQ(InvertMatrix6(1, a, d), 0);
  EXPECT_EQ(d[0], 0.25);
  EXPECT_EQ(InvertMatrix6(7, a, d), -1);
  EXPECT_EQ(InvertMatrix10(11, a, d), -1);
}

TEST(MatrixInversionTest, RandomMatricesInPlaceAndApart) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> u(-5.0, 5.0);
  for (int n = 2; n <= 6; ++n) {
    double a[36], d[36];
    for (double& v : a) v = u(rng);
    ASSERT_EQ(InvertMatrix6(n, a, d), 0);
    ExpectInverse<6>(n, a, d, 1e-9);
    double same[36];
    for (int i = 0; i < 36; ++i) same[i] = a[i];
    ASSERT_EQ(InvertMatrix6(n, same, same), 0);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) EXPECT_EQ(same[r * 6 + c], d[r * 6 + c]);
  }
  double a[100], d[100];
  for (double& v : a) v = u(rng);
  ASSERT_EQ(InvertMatrix10(7, a, d), 0);
  ExpectInverse<10>(7, a, d, 1e-9);
}

TEST(MatrixInversionTest, PermutationInvertsToItsTranspose) {
  // Rows: e2, e0, e3, e1 of order 4.
  double p[36] = {};
  const int perm[4] = {2, 0, 3, 1};
  for (int r = 0; r < 4; ++r) p[r * 6 + perm[r]] = 1.0;
  double d[36];
  ASSERT_EQ(InvertMatrix6(4, p, d), 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(d[r * 6 + c], p[c * 6 + r]);
}

TEST(MatrixInversionTest, SingularColumnsStopAtOnce) {
  // A zero first column: -1 before any other column is touched (only the copy is made).
  double a[36] = {0, 1, 2, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 5, 7};
  double d[36];
  for (double& v : d) v = -9;
  EXPECT_EQ(InvertMatrix6(3, a, d), -1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(d[r * 6 + c], a[r * 6 + c]);
  EXPECT_EQ(d[3], -9);  // outside the block: never written
}

TEST(MatrixInversionTest, TiesKeepTheUpperRowAsPivot) {
  // |1| and |-1| tie in column 0; with row 0 as pivot, row 1 becomes zero and the second
  // column fails, leaving row 0 divided by +1 (a lower pivot would have divided it by -1
  // after the swap).
  double a[36] = {1, 1, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 1};
  double d[36];
  EXPECT_EQ(InvertMatrix6(3, a, d), -1);
  EXPECT_EQ(d[0], 1.0);
  EXPECT_EQ(d[1], 1.0);
  EXPECT_EQ(d[6], 1.0);  // row 1 after elimination: the factor times 1/pivot in column 0
  EXPECT_EQ(d[7], 0.0);
}

}  // namespace
}  // namespace core
