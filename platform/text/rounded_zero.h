#pragma once

#include <cmath>

namespace platform::text {

// `value`, or 0 where it rounds to zero at `decimals` places: printf shows a tiny negative
// remainder, such as 100 % less the colorants' sum, as "-0.00".
inline double RoundedZero(double value, int decimals) {
  return std::abs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : value;
}

}  // namespace platform::text
