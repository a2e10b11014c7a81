#pragma once
// The formulation worker for candy colours (CoatType 6 and 7): an effect base layer under a
// tinted clear top layer, both held in one grouped formula (absorption 0..3 base, 4 and 5
// top; metallic and pearl base; flop control 0 and 1 base, 2 top).
//
// The layers are searched one after the other. The base absorption combinations are tried
// with one colorant standing for the effects; the ten best become parents, to which the
// metallic, pearl and flop-control colorants are added in five effect stages, four
// formulas kept per parent. The base formulas so found are ranked, and the top layer's
// colorants are added to the ten best; the kept formulas of both layers go to the final
// and database stages.
//
// Progress goes to core::CalcProgressBlock: CalcStage 0 to 6, then 8 and 9; one count per
// optimisation in the stage's slot.

#include <array>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "calc/formulation_frame.h"

namespace calc {

// The working formula in the candy layout; `counts` are the base layer's counts, which the
// optimiser is given (it finds the top layer by position).
using CandyFormula = WorkingFormula;

// Places of the top layer in the candy layout.
inline constexpr int kCandyTopAbsorption0 = 4;
inline constexpr int kCandyTopFlop = 2;

// The job's per-formula counts as the thread reads them.
struct CandyCounts {
  int base_absorption = 0, metallic = 0, pearl = 0, base_flop = 0;  // n_a, n_m, n_p, n_f
  int top_absorption = 0, top_flop = 0;                             // n_ta, n_tf
};
CandyCounts ReadCandyCounts(int work);

// Why a candy job cannot run (counts beyond the layout, more must-use colorants than a
// formula holds), empty when it can. Only the selections the thread reads are checked:
// the base layer's four kinds and the top layer's absorption and flop control.
std::string CandyJobProblem(int work);

// The colorant that stands for the base layer's effects in the absorption stage.
// `target` is the prepared target (every value at least 0.0001).
EffectRepresentative ChooseEffectRepresentative(int work, const core::AngleSpectra& target);

// The first must-use base flop-control colorant, else the first may-use one, else -1.
int ChooseBaseFlopRepresentative(int work);

// The sets of ids with which one effect kind's combinations begin, the same for every
// parent unless they are chosen by evaluation (then `by_evaluation` and no sets yet).
struct LeadSets {
  int ids[4][3] = {};
  int size = 0;   // ids per set
  int count = 0;  // sets
  bool by_evaluation = false;
};
// n the per-formula count of the kind, with its lists.
LeadSets LeadSetsFor(int n, const ColorantLists& lists);

// The completions of lead set k of `leads` to n ids (lead ids first), in enumeration order.
std::vector<std::array<int, 3>> CompletionsOf(int n, const ColorantLists& lists, const LeadSets& leads, int k);

// The base flop-control combinations of n_f ids: chosen may-use ids first, must-use ids last.
std::vector<std::array<int, 3>> BaseFlopCombinations(int n_f, const ColorantLists& lists);

// The top absorption combinations (must-use first; one empty one when n_ta is 0) and the
// top flop-control choices (-1 for a pass without one).
std::vector<std::array<int, 2>> TopAbsorptionCombinations(int n_ta, const ColorantLists& lists);
std::vector<int> TopFlopChoices(int n_tf, const ColorantLists& lists);

// One evaluated stage of the thread: what its evaluations take.
struct CandyStep {
  int stage = 0;       // CalcStage
  int iterations = 0;  // of the optimiser
  int mask[10] = {};   // geometries of the spectral score
  bool appearance = false;
  bool flop_term = false;
  int row = 0;  // progress slot
};

struct CandyRun;
// Optimises a formula of a step in place and scores it (lower is better); thread-safe.
using CandyEvaluate = std::function<double(const CandyRun&, const CandyStep&, CandyFormula&)>;
// Scores a base formula for the base ranking (not optimised); thread-safe.
using CandyRank = std::function<double(const CandyRun&, const CandyFormula&)>;

// What every stage of one run reads.
struct CandyRun {
  FormulationJob job;
  CandyCounts n;
  double base_layer_factor = 1.0, effect_factor = 1.0;
  EffectRepresentative effect;
  int base_flop = -1;
  CandyEvaluate evaluate;
  CandyRank rank;
};

// Prepares the run of work `work`: the frame's job (the floored target copy; the work's
// table is left as it is), the counts, factors and the two representatives, with the
// thread's own evaluation and ranking.
CandyRun PrepareCandyRun(int work);

// (FormulaTotal - counted / BaseLayerFactor) x EffectFactor: an effect kind's share.
double CandyEffectShare(const CandyRun& run, double counted);

// The thread's own evaluation and ranking.
double EvaluateCandyStep(const CandyRun& run, const CandyStep& step, CandyFormula& f);
double RankCandyBase(const CandyRun& run, const CandyFormula& f);

// Runs the combination stages (CalcStage 0 to 6) and gives the formulas the final stage
// takes, in order (at most 40). False on a stop. `texture_off` and `texture_on` switch the
// appearance terms off and back on around the base absorption stage.
bool RunCandyStages(CandyRun& run, const std::function<void()>& texture_off, const std::function<void()>& texture_on,
                    std::vector<CandyFormula>& final_input);

// The worker body: runs one formulation of core::CurrentWork to its end or to a stop.
// `threads` sizes the evaluation pool (0 the machine, 1 one thread). A job that cannot
// run ends with CalcStatus -2 and the reason (calc_worker.h).
void FormulateCandyThread(std::stop_token stop, int threads = 0);
// The same with the stage evaluation wrapped by `evaluate` (given the thread's own), so a
// caller can watch the stages or stop the run between two evaluations.
void FormulateCandyThread(
    std::stop_token stop, int threads,
    const std::function<double(const CandyRun&, const CandyStep&, CandyFormula&, const CandyEvaluate&)>& evaluate);

}  // namespace calc
