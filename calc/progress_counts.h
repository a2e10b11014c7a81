#pragma once
// The formulation set-ups: before a formulation worker starts, they foresee how many
// combinations each of its stages optimises and write the counts into CalcProgressBlock
// (the confirmation table prints them, the progress panels measure the worker's done
// counters against them), and they leave the database hits that the worker's last stage
// starts from in DBHitTable.
//
// All of them work on CurrentWork, run on the user-interface thread while no worker runs,
// and begin by clearing the whole block. A count too large for the block's 32-bit fields
// is written as the largest 32-bit value.

#include <cstdint>

namespace calc {

// The number of ways to choose r of p; 0 when r is negative or greater than p. Exact for
// every result that fits 63 bits (the multiplicative form never divides inexactly), and
// so for every p up to 100 with r up to 6.
std::int64_t Comb(std::int64_t p, std::int64_t r);

// The metallic and pearl stages of a coat, counted from the kind's colorants per formula
// c, its may-use count n, its must-use count m and the number of carried absorption
// candidates a.
struct EffectStageCounts {
  std::int64_t screened = 0;       // single colorants screened first, n x a when screening
  int first_choices = 0;           // colorants a combination may begin with, per candidate (0 to 4)
  std::int64_t per_first[4] = {};  // combinations whose best-ranked member is the f-th first choice
  std::int64_t combinations = 0;   // a x the sum of per_first
  std::int64_t kept = 0;           // variants carried on per candidate: at most 4
};
EffectStageCounts EffectRule(int c, int n, int m, std::int64_t a);

// The seven set-ups, chosen by PrepareFormulation (calculation_setup.h).
void PrepareTwoCoatProgress();
void PrepareTwoCoatJointProgress();
void PrepareSolidProgress();
void PrepareThreeCoatProgress();
void PrepareCandyProgress();
void PrepareMultiLayerProgress();
void PrepareMultiLayerJointProgress();

}  // namespace calc
