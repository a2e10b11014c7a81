/*
 * Turns sparkle intensity and area into a grade, by a two-part curve or its straight part alone.
 */
#include "core/data/sparkle_grade.h"

#include <algorithm>
#include <cmath>

namespace core {

float SparkleGradeFromSiSa(float si, float sa) {
  const double c = 0.35 * std::sqrt(static_cast<double>(si) * static_cast<double>(sa));
  // Both parts give 0.2 at c = 1, so the grade has no jump.
  return static_cast<float>(c < 1.0 ? 0.2 * std::pow(c, 5) : c - 0.8);
}

float SparkleGradeFromSiSaLinear(float si, float sa) {
  const double c = 0.35 * std::sqrt(static_cast<double>(si) * static_cast<double>(sa));
  return static_cast<float>(std::max(c - 0.8, 0.0));
}

}  // namespace core
