#include "app/wpx/wpx_click_areas.h"

namespace app {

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
