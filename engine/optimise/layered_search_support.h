#pragma once
// Pieces shared by the amount searches of the layered formulas (three-coat, candy and slot
// formulas): runs of slots of one colorant group and the start amount of a flop adjuster.

#include <cstdint>

namespace engine {

// A run of consecutive entries of one colorant group in a 15-entry amount array.
struct SlotRange {
  int first = 0, count = 0;
};

inline double RangeSum(SlotRange r, const double* v) {
  double sum = 0;
  for (int i = 0; i < r.count; ++i) sum += v[r.first + i];
  return sum;
}

inline void ScaleRange(SlotRange r, double factor, double* v) {
  for (int i = 0; i < r.count; ++i) v[r.first + i] *= factor;
}

// The number of colorants from entry `first` up to the first empty one (-1), at most `size`:
// a colorant behind an empty entry of its group takes no part.
inline int LeadingCount(const std::int32_t* ids, int first, int size) {
  int n = 0;
  while (n < size && ids[first + n] != -1) ++n;
  return n;
}

// The start amount of a flop adjuster (layer role 7) for the flop target `target`, from its
// seven calibration amounts `c` and their flop values `f` (descending): the first amount
// above the first value, the last below the last, else the mean of the bracketing pair.
double FlopAdjusterStart(const double c[7], const double f[7], double target);

}  // namespace engine
