#pragma once
// The parameter accuracy check: how well the optics reproduce the stored works' targets with
// the parameters in memory. Every usable work's formula (its first batch when it has a
// history, else its first candidate) is predicted over its substrate with the model of its
// own coat type, and the mean colour difference to its target is taken per geometry.
//
// Only what the check needs is read: the ten step records of each work's history (for their
// status words and step 0's formula) and output 0's record, from the base files alone. The
// current work's tables are left as they were.

#include <string>
#include <vector>

#include "core/data/formula_types.h"

namespace engine {

// The works both parameter checks look at, in work order: a target that does not start with
// 0, a name that is neither empty nor begins with "_", and a formula with a colorant (the
// first batch's when any history step has a status, else the first candidate's).
struct CheckedWork {
  int work = 0;
  core::GroupedFormula formula{};
};
std::vector<CheckedWork> SelectCheckedWorks();

struct AccuracyCheckResult {
  double means[10] = {};  // per geometry below the geometry count
  double total = 0;       // TE: the first five means over 5
  int count = 0;          // the works compared
};

// Computes the optical constants first when they are not ready.
AccuracyCheckResult CheckParameterAccuracy();

// "TE:%5.2f V0:%5.2f V1:%5.2f V2:%5.2f V3:%5.2f V4:%5.2f C:%d"
std::string AccuracyCheckText(const AccuracyCheckResult& result);

}  // namespace engine
