/*
 * Routes a grouped correction to one of three searches by the coat type of the current work and
 * returns that search's result unchanged. Single-layer coats take a path with one total, while
 * layered coats take one that adds a second ratio and a second total. A coat type in neither
 * family is refused before a search runs, so the caller's arrays stay untouched.
 */
#include "engine/optimise/correction_entry.h"

#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optimise/correction_support.h"
#include "engine/optimise/layered_correction.h"
#include "engine/optimise/two_coat_correction.h"
#include "engine/recipe/job_fields.h"

namespace engine {

int OptimizeCorrection(int job, double ratio, const std::int32_t* absorption_ids, double* absorption_amounts,
                       int absorption_count, const std::int32_t* metallic_ids, double* metallic_amounts,
                       int metallic_count, const std::int32_t* pearl_ids, double* pearl_amounts, int pearl_count,
                       const std::int32_t* flop_ids, double* flop_amounts, int flop_count, int iteration_limit,
                       int mode, double* first_total, double* second_total) {
  const PredictionReuseScope reuse;  // what the search predicts again, kept
  // Must come first, because job indexes WorkTable further down.
  if (job < 0 || job >= core::kWorkCount) return kCorrectionRefused;
  const int coat = CurrentJob().CoatType;
  if (core::IsSingleLayerGrouped(coat))
    return TwoCoatCorrectionSearch(job, ratio, absorption_ids, absorption_amounts, absorption_count, metallic_ids,
                                   metallic_amounts, metallic_count, pearl_ids, pearl_amounts, pearl_count, flop_ids,
                                   flop_amounts, flop_count, iteration_limit, mode, first_total);
  if (!core::IsLayeredGrouped(coat)) return kCorrectionRefused;
  const double layer_ratio = core::LayerRatio(core::WorkTable[job]);
  // Only an exact 0 is replaced; a stored ratio of 40 goes through as 40.
  const double second_ratio = layer_ratio == 0.0 ? 100.0 : layer_ratio;
  // Both layered searches share one signature, so the single call below serves either.
  auto* search = core::IsThreeCoat(coat) ? &ThreeCoatCorrectionSearch : &CandyCorrectionSearch;
  return search(job, ratio, second_ratio, absorption_ids, absorption_amounts, absorption_count, metallic_ids,
                metallic_amounts, metallic_count, pearl_ids, pearl_amounts, pearl_count, flop_ids, flop_amounts,
                flop_count, iteration_limit, mode, first_total, second_total);
}

}  // namespace engine
