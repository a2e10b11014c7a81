/*
 * Works out the next display mode, coat type or weighing choice after a click, from the arguments
 * alone.
 */
#include "app/wpx/wpx_click_areas.h"

namespace app {

// With mix 1 mode 1 goes on to 2, otherwise back to 0.
int WpxNextAmountMode(int mode, int mix) {
  const int last = mix == 1 ? 2 : 1;
  return mode < 0 || mode >= last ? 0 : mode + 1;
}

// Coat 3 passes through variants 0, 1 and 2 before 4, unless paint_system 2 skips them.
WpxCoatStep WpxNextCoatType(int coat, int variant, int paint_system) {
  if (coat >= 0 && coat <= 2) return {3, 0};
  if (coat == 3) {
    if (paint_system == 2 || variant == 2 || (variant != 0 && variant != 1)) return {4, 0};
    return {3, variant + 1};
  }
  if (coat == 4 || coat == 5) return {6, 0};
  if (coat == 6 || coat == 7) return {108, 1};
  return {0, 0};
}

int WpxDoubleClickWeighing(int area, int coat) {
  const bool multi = coat == 108 || coat == 109;
  switch (area) {
    case 1:
      return coat >= 0 && coat <= 3 ? 0 : -1;
    case 2:
      return coat == 4 || coat == 5 ? 0 : -1;
    case 3:
      return (coat >= 4 && coat <= 7) || multi ? 1 : -1;
    case 4:
      return coat == 6 || coat == 7 || multi ? 0 : -1;
    default:
      return -1;
  }
}

}  // namespace app
