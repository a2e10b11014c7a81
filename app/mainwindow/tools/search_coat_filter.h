#pragma once
// The coat-type filter the edition windows' database searches build from a work's CoatType.
// The first six words follow the coat family: the two-coat types set the three two-coat
// words, the solid its word, the three-coat types and their variant the three-coat word, the
// candy types theirs, the multi-layer type none. Only the seventh word, the multi-layer
// selector, differs from window to window, so each search gives its own column.

#include "database/store/search_types.h"

namespace app {

// The multi-layer selector a search gives each family; the window's own column.
struct CoatFilterColumn {
  int two_coat = 0;
  int solid = 0;
  int three_coat = 0;  // the three-coat types and the three-coat variant
  int candy = 0;
  int multi_layer = 0;
  bool multi_layer_admits_two_coat = false;  // a multi-layer work also sees the two-coat steps
  bool coat_free_admits_all = false;         // a work without a coat type sees every step
};

// The filter of a work coat type; every word 0 (no filter) for a type of no family above,
// the free coat among them unless the column admits everything for it.
database::DBCoatTypeFilter CoatTypeFilter(int coat_type, const CoatFilterColumn& column);

}  // namespace app
