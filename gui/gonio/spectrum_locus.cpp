/*
 * Turns the outline of a locus into two tables with one edge per whole plot row, so that testing a
 * point costs a single row lookup. ScanLocus zeroes both tables and feeds the outline's segments
 * to ScanSegment, and LocusScan::Inside compares against the result. A row counts as inside only
 * where both tables hold an edge.
 */
#include "gui/gonio/spectrum_locus.h"

#include <algorithm>
#include <cmath>

namespace gui::gonio {

namespace {

void ScanSegment(const LocusPoint& a, const LocusPoint& b, std::vector<float>& table) {
  const float u1 = static_cast<float>(a.x), v1 = static_cast<float>(a.y);
  const float u2 = static_cast<float>(b.x), v2 = static_cast<float>(b.y);
  const int last = static_cast<int>(table.size()) - 1;
  // Segments have to rise from a to b: when b lies in a lower row the loop below runs empty, so
  // the order of the end points decides what is written.
  if (!std::isfinite(v1) || !std::isfinite(v2) || v2 < 0 || v1 > last + 1) return;
  const int from = std::max(static_cast<int>(v1), 0);
  const int to = std::min(static_cast<int>(std::min(v2, static_cast<float>(last + 1))), last);
  for (int y = from; y <= to; ++y)
    // A level segment stands at its start rather than dividing by its zero height.
    table[y] = (u1 == u2 || v1 == v2) ? u1 : u1 + (u2 - u1) / (v2 - v1) * (y - v1);
}

}  // namespace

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
