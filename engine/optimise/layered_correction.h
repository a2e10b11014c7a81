#pragma once
// The add-only correction of a measured trial of a two-layer grouped formula: three-coat
// (coat types 4 and 5) and candy (6 and 7). Both coats were mixed; the search adds to each
// coat in the can, each coat below its own cap, and returns new percents of the new coat
// totals. The two differ in which entries belong to which coat, the order in which the
// groups are visited and a few per-coat rules.
//
//               three-coat                              candy
//   base coat   absorption 1-4, flop control 1         absorption 1-4, metallic, pearl,
//                                                       flop control 1-2
//   top coat    absorption 5-6, metallic, pearl,       absorption 5-6, flop control 3
//               flop control 2-3
//
// Within a group the colorants are visited in an order taken from their amounts; no class
// is stepped as a whole, and there is no dual-condition partner.

#include <cstdint>

namespace engine {

// job: the current work. ratio and second_ratio: accepted, not used. The four groups as ids,
// amounts in percent of their coat (overwritten for the entries of the coats' groups) and
// counts, which are not read (the members are the non-empty ids). iteration_limit: the
// most passes. mode 1 enlarges the upper limits by a quarter and damps the additions.
// top_total and base_total receive the new coat totals.
//
// 0 after a search; -1 with nothing written when there is no measured trial, or a coat's
// batch or batch size is 0, or a batch already holds its batch size. A stop request ends the
// search early with the best formula found so far.
int ThreeCoatCorrectionSearch(int job, double ratio, double second_ratio, const std::int32_t* absorption_ids,
                              double* absorption_amounts, int absorption_count, const std::int32_t* metallic_ids,
                              double* metallic_amounts, int metallic_count, const std::int32_t* pearl_ids,
                              double* pearl_amounts, int pearl_count, const std::int32_t* flop_ids,
                              double* flop_amounts, int flop_count, int iteration_limit, int mode, double* top_total,
                              double* base_total);
int CandyCorrectionSearch(int job, double ratio, double second_ratio, const std::int32_t* absorption_ids,
                          double* absorption_amounts, int absorption_count, const std::int32_t* metallic_ids,
                          double* metallic_amounts, int metallic_count, const std::int32_t* pearl_ids,
                          double* pearl_amounts, int pearl_count, const std::int32_t* flop_ids, double* flop_amounts,
                          int flop_count, int iteration_limit, int mode, double* top_total, double* base_total);

}  // namespace engine
