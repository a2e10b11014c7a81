#pragma once
// The formulation worker for solid colours (CoatType 3): absorption colorants and one white
// that fills the formula up to its total. One combination stage tries every absorption
// combination with the white; the best 90 go to the final stage, where each candidate is
// re-optimised, passed through the edition's substitution rules, the touch edition's series
// rule and, for a job linked to its neighbour, the search for the best total, before it is
// evaluated and written.
//
// The job is the work the launcher put into CalcProgressBlock.workIndex. The work's target
// is never changed: the thread scores against a copy floored at 0.0001.

#include <functional>
#include <stop_token>

#include "calc/formulation_frame.h"
#include "core/data/spectra.h"

namespace calc {

inline constexpr int kSolidPoolCapacity = 90;

// The white of job `work`: the first flop-control colorant in id order that the job may or
// must use; -1 none.
int SolidWhite(int work);

// Start rule of one combination: with s the sum of the `count` absorption amounts, the white
// gets (total - s / black_factor) x white_factor; when that is negative, the absorption
// amounts are brought to sum total x white_factor instead and the white gets 0.
void SolidStartRule(double* absorption, int count, double& white, double total, double black_factor,
                    double white_factor);

// The edition's substitution rule (EditionCode 3, 12 or 17; any other runs none) on the
// absorption group of `count` colorants and the white at flop-control position 0: an id is
// replaced by its substitute and the amount kept. True when any id was replaced.
bool ApplySubstitutionRule(int edition, WorkingFormula& f, int count);

// The touch edition's series rule: true when the candidate is to be dropped, that is when
// the colorants whose name begins with "4" (the white included) sum below 80 while the
// colorant line in use is 0, 1 or 2 and the job's series-rule switch is 0.
bool SeriesRuleDrops(const WorkingFormula& f, int count, int work);

// The totals the search for the linked job's total tries at step i (1..9): pass 0 goes
// down from 90 to 10; pass 1 spreads around the level L chosen in pass 0, within 10..100.
double ConcentrationLevel(int pass, int step, double chosen_level);

// The step with the lowest score among `n`; a later step wins only when strictly lower.
int BestConcentrationStep(const double* scores, int n);

// The score of a formula for a linked job: its objective over the job's substrate against
// the job's target plus its objective over the linked work's substrate against that one.
double LinkedJobScore(const FormulationJob& job, const WorkingFormula& f);

// Two passes of nine steps that vary the formula's total and re-optimise it at each level
// with 50 iterations; `f` becomes the best step of the second pass (its amounts sum to about
// that step's level, not to the job's total). False on a stop, `f` then unchanged.
bool ConcentrationSearch(const FormulationJob& job, WorkingFormula& f);

// The steps the solid thread adds to the final stage after the first re-optimisation of a
// candidate: the edition's substitution rule (re-optimised once more when it replaced a
// colorant), the touch edition's series rule and, for a linked job, the search for its
// total. False when the series rule drops the candidate.
bool SolidFinalSteps(const FormulationJob& job, WorkingFormula& f);

// The worker body: one solid formulation of the job in CalcProgressBlock.workIndex to its
// end or to a stop. `threads` sizes the evaluation pool (0 the machine, 1 one thread).
void FormulateSolidThread(std::stop_token stop, int threads = 0, const EvaluationObserver& observer = {});

}  // namespace calc
