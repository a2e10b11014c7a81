#pragma once
// The two-coat amount search: a coordinate search with fixed steps over the amounts of one
// colorant combination, within the colorants' bounds, the job's fix modes, class limits
// and the formula total; and its step, which scores a set of amounts or performs one move
// (a line search of one colorant over the step sizes).

#include <cstdint>

#include "engine/optimise/amount_search_support.h"

namespace engine {

// The working record of one two-coat search, prepared by the search and read by its step.
// Classes 0 absorption, 1 metallic, 2 pearl, 3 flop control; only the first counts[c]
// slots of a class take part, the others are predicted with the caller's amounts.
struct TwoCoatSearchState {
  int job = 0;
  const std::int32_t* ids[kClassCount] = {};
  int counts[kClassCount] = {};
  double outside[kClassCount][6] = {};  // the caller's amounts, for the slots beyond the counts
  double current[kClassCount][6] = {};
  double saved[kClassCount][6] = {};
  double lower[kClassCount][6] = {};
  double upper[kClassCount][6] = {};
  std::int16_t fixed[kClassCount][6] = {};
  bool top_coat[kClassCount][6] = {};  // flop-control colorant of kind 2: held at 0
  double keep[kClassCount] = {};
  double class_maximum[kClassCount] = {};  // the job's, 0 = none
  double class_minimum[kClassCount] = {};
  std::int16_t modes[5] = {};  // absorption, metallic, pearl, flop control, effect
  int enforce_lower = 0;
  bool weighted = false;
  double total = 100.0;
  SearchTarget target;
  AppearanceWeights weights;
  RecentScores recent;
};

// Stage 0: the score of the current amounts. Any other stage: the move of (moveClass,
// moveSlot), which leaves the best accepted trial in `current` and returns the smaller of
// the best score and the last trial's. Both stages write LivePrediction at entry.
double TwoCoatAmountStep(int stage, TwoCoatSearchState& state, int moveClass, int moveSlot, double bestScore,
                         int scoreKind);

// The search; `total` is used only when the passed amounts sum to 0. The first `count`
// amounts of each group hold the result. With `kept`, the search starts from the scores it
// holds and leaves its own there: those of an earlier search of the same job and colorants
// with the same amounts beyond the counts (the runs of one optimisation).
void TwoCoatAmountSearch(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                         const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                         double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                         int flopCount, int iterationLimit, int enforceLower, RecentScores* kept = nullptr);

}  // namespace engine
