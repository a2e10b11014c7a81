/*
 * Runs one search for the data it leaves behind: the shared criteria are blanked, a flat target
 * stands in for the current work's own while the search runs, and the saved copy is put back
 * afterwards.
 */
#include "database/master_start.h"

#include <algorithm>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "database/search/database_search.h"
#include "database/store/search_types.h"

namespace database {

void BuildDbMasterData() {
  core::ClearOutputData(0);
  DBSearchCriteriaRecord& c = DBSearchCriteria;
  for (int k = 1; k <= 5; ++k) std::memset(HeaderPattern(c, k), 0, static_cast<std::size_t>(HeaderPatternLength(k)));
  std::memset(c.comment_pattern, 0, sizeof c.comment_pattern);

  // Without a valid current work there is no row to borrow, so the clearing is done but no search
  // runs.
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return;
  core::AngleSpectra& target = core::WorkTable[core::CurrentWork].TargetSpectra;
  const core::AngleSpectra saved = target;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) target[g][b] = 0.5;

  DBCoatTypeFilter filter;
  filter.metallic_only = filter.metallic_and_pearl = filter.pearl_only = 1;
  SearchDatabase(1, 0, filter, 1);
  target = saved;
}

}  // namespace database
