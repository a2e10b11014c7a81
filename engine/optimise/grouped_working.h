#pragma once
// A grouped formula of the optimiser arguments as one 15-entry working array (absorption
// 0..5, metallic 6..8, pearl 9..11, flop control 12..14), for the coordinate searches that
// move colorant by colorant over the first count entries of each class.

#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/tables/amount_search_tables.h"
#include "engine/optimise/amount_search_support.h"

namespace engine::grouped_working {

inline constexpr int kOffset[kClassCount] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
inline constexpr int kSlots = core::kGroupedSlots;

// The formula's amounts as one 15-entry array (entries beyond the counts 0) and back.
struct Working {
  std::int32_t ids[kSlots];
  int counts[kClassCount];
  explicit Working(const FormulaArgs& f) {
    for (int s = 0; s < kSlots; ++s) ids[s] = -1;
    for (int c = 0; c < kClassCount; ++c) {
      counts[c] = f.Count(c);
      for (int i = 0; i < counts[c]; ++i) ids[kOffset[c] + i] = f.ids[c][i];
    }
  }
  GroupedFormula View(const double* amounts) const {
    return {{&ids[0], &amounts[0], 6},
            {&ids[kOffset[1]], &amounts[kOffset[1]], 3},
            {&ids[kOffset[2]], &amounts[kOffset[2]], 3},
            {&ids[kOffset[3]], &amounts[kOffset[3]], 3}};
  }
};

// Components: the colorants of the classes with a count, in class and array order.
inline int ListComponents(const Working& w, int components[kSlots]) {
  int n = 0;
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) components[n++] = kOffset[c] + i;
  return n;
}

inline void ReadAmounts(const FormulaArgs& f, const Working& w, double out[kSlots]) {
  for (int s = 0; s < kSlots; ++s) out[s] = 0;
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) out[kOffset[c] + i] = f.amounts[c][i];
}

inline void WriteAmounts(const FormulaArgs& f, const Working& w, const double in[kSlots]) {
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) f.amounts[c][i] = in[kOffset[c] + i];
}

inline FormulaArgs ArgsOf(const std::int32_t* absIds, double* absAmounts, int absCount, const std::int32_t* metIds,
                          double* metAmounts, int metCount, const std::int32_t* pearlIds, double* pearlAmounts,
                          int pearlCount, const std::int32_t* flopIds, double* flopAmounts, int flopCount) {
  return {{absIds, metIds, pearlIds, flopIds},
          {absAmounts, metAmounts, pearlAmounts, flopAmounts},
          {absCount, metCount, pearlCount, flopCount}};
}

// One class of a trial of one step: the step on the moved entry (a negative result becomes
// 0.001), each entry at most `upper` and, when `lower` is given, at least `lower`. With
// `factor`, adds the class's amounts over their contents factors to `*total`.
inline void StepClass(const Working& w, int c, const double current[kSlots], int moved, double step,
                      const double upper[kSlots], const double* lower, const double* factor, double* total,
                      double trial[kSlots]) {
  for (int i = 0; i < w.counts[c]; ++i) {
    const int s = kOffset[c] + i;
    double t = current[s];
    if (s == moved) {
      t += step;
      if (t < 0) t = 0.001;
    }
    if (t > upper[s]) t = upper[s];
    if (lower && t < lower[s]) t = lower[s];
    trial[s] = t;
    if (factor) *total += t / factor[s];
  }
}

// Scales a class of the trial down to the job's class maximum (0 = none).
inline void LimitToClassMaximum(const Working& w, const core::WorkRecord& jw, int c, double trial[kSlots]) {
  const double maximum = core::ClassMaximum(jw)[c];
  double class_sum = 0;
  for (int i = 0; i < w.counts[c]; ++i) class_sum += trial[kOffset[c] + i];
  if (maximum != 0 && class_sum > maximum)
    for (int i = 0; i < w.counts[c]; ++i) trial[kOffset[c] + i] *= maximum / class_sum;
}

// A trial of one step over every class, each class then within its maximum. Returns the
// trial's total over the contents factors, taken before the class maxima.
inline double StepWithinClassMaximum(const Working& w, const core::WorkRecord& jw, const double current[kSlots],
                                     int moved, double step, const double upper[kSlots], const double* lower,
                                     const double factor[kSlots], double trial[kSlots]) {
  double total = 0;
  for (int c = 0; c < kClassCount; ++c) {
    StepClass(w, c, current, moved, step, upper, lower, factor, &total, trial);
    LimitToClassMaximum(w, jw, c, trial);
  }
  return total;
}

// Brings the caller's start amounts from their sum `sum` to `total` (unless they are equal or
// `sum` is 0), none below 0.001.
inline void BringStartToTotal(const FormulaArgs& f, const Working& w, double sum, double total) {
  for (int c = 0; c < kClassCount; ++c)
    for (int i = 0; i < w.counts[c]; ++i) {
      double& a = f.amounts[c][i];
      if (sum != total && sum != 0) a *= total / sum;
      if (a < 0.001) a = 0.001;
    }
}

}  // namespace engine::grouped_working
