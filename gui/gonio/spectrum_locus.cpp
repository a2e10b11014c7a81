#include "gui/gonio/spectrum_locus.h"

#include <algorithm>
#include <cmath>

#include "core/colour/colour_matching_tables.h"

namespace gui::gonio {

namespace {

LocusLine BuildLocus(int observer) {
  LocusLine line{};
  const auto& cmf = core::ColourMatchingTables[observer == 1 ? 1 : 0];
  for (int i = 0; i < kLocusPoints; ++i) {
    // The 1 nm points between the 5 nm rows of the matching functions: the program carries the
    // 5 nm tables only, and the points so found lie within 0.002 of the published 1 nm locus.
    const int k = std::min(i / 5, core::kCmfRows - 2);
    const double f = (i - 5 * k) / 5.0;
    double v[3];
    for (int c = 0; c < 3; ++c) v[c] = cmf[k][c] + (cmf[k + 1][c] - cmf[k][c]) * f;
    const double sum = v[0] + v[1] + v[2];
    if (sum > 0) line[i] = {v[0] / sum, v[1] / sum};
  }
  return line;
}

void ScanSegment(const LocusPoint& a, const LocusPoint& b, std::vector<float>& table) {
  const float u1 = static_cast<float>(a.x), v1 = static_cast<float>(a.y);
  const float u2 = static_cast<float>(b.x), v2 = static_cast<float>(b.y);
  const int last = static_cast<int>(table.size()) - 1;
  if (!std::isfinite(v1) || !std::isfinite(v2) || v2 < 0 || v1 > last + 1) return;
  const int from = std::max(static_cast<int>(v1), 0);
  const int to = std::min(static_cast<int>(std::min(v2, static_cast<float>(last + 1))), last);
  for (int y = from; y <= to; ++y)
    // A level segment stands at its start rather than dividing by its zero height.
    table[y] = (u1 == u2 || v1 == v2) ? u1 : u1 + (u2 - u1) / (v2 - v1) * (y - v1);
}

}  // namespace

const LocusLine& SpectrumLocus(int observer) {
  static const LocusLine two = BuildLocus(0), ten = BuildLocus(1);
  return observer == 1 ? ten : two;
}

bool LocusScan::Inside(double u, double v) const {
  if (!(v >= 0) || v >= static_cast<double>(left.size())) return false;
  const int k = static_cast<int>(v);
  return left[k] != 0 && right[k] != 0 && left[k] <= u && u <= right[k];
}

LocusScan ScanLocus(const LocusLine& plot, int rows, int left_last, int right_first) {
  LocusScan s;
  s.left.assign(rows, 0.0f);
  s.right.assign(rows, 0.0f);
  for (int i = 0; i < left_last; ++i) ScanSegment(plot[i], plot[i + 1], s.left);
  for (int i = kLocusPoints - 1; i >= right_first; --i) ScanSegment(plot[i], plot[i - 1], s.right);
  ScanSegment(plot[0], plot[kLocusPoints - 1], s.right);
  return s;
}

}  // namespace gui::gonio
