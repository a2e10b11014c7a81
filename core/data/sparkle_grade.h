#pragma once
// The sparkle grade of one angle class from its sparkle intensity and area. The primary-data
// loader recomputes the grades of every effect colorant it reads with it, and the texture
// prediction grades what it predicts.

namespace core {

// c = 0.35 * sqrt(si * sa); 0.2 * c^5 below c = 1, else c - 0.8.
float SparkleGradeFromSiSa(float si, float sa);
// c - 0.8, at least 0.
float SparkleGradeFromSiSaLinear(float si, float sa);

}  // namespace core
