#include "engine/optimise/layered_search_support.h"

namespace engine {

double FlopAdjusterStart(const double c[7], const double f[7], double target) {
  if (target > f[0]) return c[0];
  if (target < f[6]) return c[6];
  for (int k = 0; k < 6; ++k)
    if (f[k + 1] <= target && target <= f[k]) return (c[k] + c[k + 1]) / 2;
  return 0;
}

}  // namespace engine
