#pragma once
// The joint formulation worker for two-coat colours (CoatType 0 to 2 with the job's joint
// enumeration flag, JobFlags[2] = 1): one combination stage tries every combination of all
// four colorant kinds at once (absorption outermost, flop control innermost), optimises and
// scores each complete formula with the appearance terms the job asks for, keeps the best
// 200 and hands the best 20 to the final stage.
//
// The work's target is never changed: the thread scores against a copy floored at 0.0001.

#include <cstdint>
#include <functional>
#include <stop_token>

#include "calc/formulation_frame.h"

namespace calc {

inline constexpr int kJointPoolCapacity = 200;
inline constexpr int kJointFinalInput = 20;

// Start rule of one joint formula (counts in `f.counts`): the effect colorants share what
// the absorption colorants leave of `total` (those counted at most 0.9 x total); without
// effect colorants the absorption amounts are brought to `total`. Then every amount whose
// colorant has a contents ratio is multiplied by it / 100.
void JointStartRule(WorkingFormula& f, double total);

// The progress of one joint evaluation: for each kind with colorants, its row shows the
// position (index + 1) of its combination within the kind.
void ShowJointDone(const int counts[4], const long long index[4]);

// The score of an optimised joint formula: the objective against the target's L*a*b*, the
// spectral power term and, as core::TextureKind and the target's data allow, the image-band
// and texture terms. Predicts over the job's stored substrate. Thread-safe.
double JointFormulaScore(const FormulationJob& job, const WorkingFormula& f);

// Start amounts, the start rule, 10 iterations and the score of one joint formula whose ids
// and counts are set. Thread-safe; writes no progress.
double EvaluateJointFormula(const FormulationJob& job, WorkingFormula& f);

// The four kinds' combination lists of a joint stage.
struct JointLists {
  ColorantLists kinds[4];
  long long combinations[4] = {};  // C_k; 1 for a kind without colorants
  long long Formulas() const;      // M, their product
};
JointLists BuildJointLists(int work);

// Calls `visit(f, index)` for every formula of the joint enumeration in its order
// (absorption outermost, flop control innermost), `f` holding the ids and counts and
// `index` each kind's combination index; stops early when `visit` returns false.
void ForEachJointFormula(const JointLists& lists,
                         const std::function<bool(const WorkingFormula&, const long long index[4])>& visit);

// The worker body: one joint formulation of core::CurrentWork to its end or to a stop.
// `threads` sizes the evaluation pool (0 the machine, 1 one thread).
void FormulateTwoCoatJointThread(std::stop_token stop, int threads = 0, const EvaluationObserver& observer = {});

}  // namespace calc
