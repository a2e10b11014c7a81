/*
 * Turns a coat type into the search filter. The family tests run in order and only the first match
 * sets words; the caller's column supplies the multi-layer selector and two exceptions. A type
 * that passes no test gets the filter as constructed.
 */
#include "app/mainwindow/tools/search_coat_filter.h"

#include "core/data/tables/coat_layout.h"

namespace app {

database::DBCoatTypeFilter CoatTypeFilter(int coat_type, const CoatFilterColumn& column) {
  database::DBCoatTypeFilter f;
  auto two_coat = [&f] { f.metallic_only = f.metallic_and_pearl = f.pearl_only = 1; };
  if (core::IsCoatFree(coat_type)) {
    if (column.coat_free_admits_all) {
      two_coat();
      f.solid_only = f.three_coat_only = f.candy_only = f.high_complex = 1;
    }
  } else if (core::IsTwoCoat(coat_type)) {
    two_coat();
    f.high_complex = column.two_coat;
  } else if (core::IsSolid(coat_type)) {
    f.solid_only = 1;
    f.high_complex = column.solid;
  } else if (core::IsThreeCoat(coat_type) || core::IsThreeCoatVariant(coat_type)) {
    f.three_coat_only = 1;
    f.high_complex = column.three_coat;
  } else if (core::IsCandy(coat_type)) {
    f.candy_only = 1;
    f.high_complex = column.candy;
  } else if (core::IsMultiLayer(coat_type)) {
    // With the flag off and column.multi_layer 1, only high_complex is set.
    if (column.multi_layer_admits_two_coat) two_coat();
    f.high_complex = column.multi_layer;
  }
  return f;
}

}  // namespace app
