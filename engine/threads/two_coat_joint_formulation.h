#pragma once
// The joint formulation worker for two-coat colours (CoatType 0 to 2 with the job's joint
// enumeration flag, JobFlags[2] = 1): one combination stage tries every combination of all
// four colorant kinds at once (absorption outermost, flop control innermost), optimises and
// scores each complete formula with the appearance terms the job asks for, keeps the best
// 200 and hands the best 20 to the final stage.
//
// The work's target is never changed: the thread scores against a copy floored at 0.0001.

#include <cstdint>
#include <stop_token>

#include "engine/threads/two_coat_formulation.h"

namespace engine {

inline constexpr int kJointPoolCapacity = 200;
inline constexpr int kJointFinalInput = 20;

// Start rule of one joint formula (counts in `f.counts`): the effect colorants share what
// the absorption colorants leave of `total` (those counted at most 0.9 x total); without
// effect colorants the absorption amounts are brought to `total`. Then every amount whose
// colorant has a contents ratio is multiplied by it / 100.
void JointStartRule(TwoCoatFormula& f, double total);

// The progress of one joint evaluation: for each kind with colorants, its row shows the
// position (index + 1) of its combination within the kind.
void ShowJointDone(const int counts[4], const long long index[4]);

// The worker body: one joint formulation of core::CurrentWork to its end or to a stop.
// `threads` sizes the evaluation pool (0 the machine, 1 one thread).
void FormulateTwoCoatJointThread(std::stop_token stop, int threads = 0);

}  // namespace engine
