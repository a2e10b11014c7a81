/*
 * Computes the next amount mode or coat step from the arguments alone, storing nothing.
 */
#include "app/editions/weighing/wpx_click_areas.h"

#include "core/data/tables/coat_layout.h"

namespace app {

int WpxNextAmountMode(int mode, int mix) {
  const int last = mix == 1 ? 2 : 1;
  // A negative mode also restarts at 0.
  return mode < 0 || mode >= last ? 0 : mode + 1;
}

WpxCoatStep WpxNextCoatType(int coat, int variant, int paint_system) {
  if (core::IsTwoCoat(coat)) return {3, 0};
  if (core::IsSolid(coat)) {
    if (paint_system == 2 || variant == 2 || (variant != 0 && variant != 1)) return {4, 0};
    // Only variants 0 and 1 get here, giving 1 and 2.
    return {3, variant + 1};
  }
  if (core::IsThreeCoat(coat)) return {6, 0};
  if (core::IsCandy(coat)) return {108, 1};
  return {0, 0};
}

}  // namespace app
