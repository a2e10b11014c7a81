#pragma once
// The one entry through which a colorant combination's amounts are optimised against a
// job's target, and the per-coat-type wrappers that run a search twice around the
// minimum-amount rule (amount_search_support.h).
//
// Arguments of every entry: `job` the work matched (0..199), `total` the formula total in
// percent (0 stands for 100), the four groups (ids, amounts read and written in place,
// count of used entries; 6, 3, 3 and 3 entries) and `iterationLimit`, the most sweeps of
// each search run. No result: the optimised amounts are the amount arrays.

#include <cstdint>

namespace engine {

// Chooses the search by the CoatType of CurrentWork (the job is not used for the choice):
// 0..2 two-coat, 3 solid, 4 and 5 three-coat, 6 and 7 candy; any other code leaves the
// amounts as passed.
void OptimizeFormula(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                     const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                     double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                     int flopCount, int iterationLimit);

// The two-coat search twice around the rule over every slot.
void OptimizeTwoCoat(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                     const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                     double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                     int flopCount, int iterationLimit);

// The solid Newton step (three absorption colorants, no dual link) or the solid search,
// twice around the rule over the absorption and flop-control slots.
void OptimizeSolid(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                   const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                   double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                   int flopCount, int iterationLimit);

}  // namespace engine
