#pragma once
// The one implementation behind SearchDatabase and SearchDatabaseWithTextList.

#include "database/store/search_types.h"

namespace database::detail {

// `textList`: header text 5 holds a car-maker code, compared by car-maker name (edition 3
// with a region set).
// `reference`: the colour search as it was before its pre-filter ran over the colour
// columns and its reads were cut to the parts it uses (the test oracle of both); the
// results are the same.
int RunSearch(int type, int stepMode, const DBCoatTypeFilter& coatFilter, int classFilter, bool textList,
              bool reference = false);

}  // namespace database::detail
