#pragma once
// The colour pre-filter of the colour searches over the index's colour columns.

#include <cstdint>

#include "database/store/search_index.h"

namespace database::detail {

// The target's L*a*b* at the three tag angles; an angle that is not measured is not compared.
struct PrefilterTarget {
  double lab[3][3];
  bool measured[3];
};

// Whether tags of one row pass: distances below 30 (15° with L* weighed 1/1.2), 15 and 15.
bool PassesColourPrefilter(const std::int16_t (&tag)[3][3], const PrefilterTarget& target);

// The rows 0..rows-1 of `index` that pass, in index order, into `out`; returns how many.
// The columns must be those of the rows (RefreshColourColumns).
int PrefilterColourColumns(const DBSearchIndexCopy& index, int rows, const PrefilterTarget& target, std::int32_t* out);

}  // namespace database::detail
