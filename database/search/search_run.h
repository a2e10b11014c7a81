#pragma once
// The one implementation behind SearchDatabase and SearchDatabaseWithTextList.

#include "database/store/search_types.h"

namespace database::detail {

// `textList`: header text 5 holds a car-maker code, compared by car-maker name (edition 3
// with a region set).
int RunSearch(int type, int stepMode, const DBCoatTypeFilter& coatFilter, int classFilter, bool textList);

}  // namespace database::detail
