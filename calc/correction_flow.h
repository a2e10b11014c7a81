#pragma once
// The correction flow that every correction worker follows: take the formula that made the
// measured trial, try it with one more colorant from each group that may still take one,
// re-optimise the amounts of every try against the target, rank the tries, re-optimise the
// best once more, and leave them as the work's outputs with the best in the trial row.
//
// The steps, in order, by the names the workers share:
//   1 mark running, 2 read the job inputs, 3 take the base formula, 4 list the addable
//   colorants, 5 clear the result lists, 6 drop full groups, 7 make optical constants
//   current, 8 evaluate the job's trials, 9 enable all geometries, 10 try additions,
//   11 final stage, 12 sort the outputs, 13 store the best into the trial row, 14 dump,
//   15 store the history step (the workers that store it themselves), 16 mark done.
//
// The grouped-formula workers (two-coat, solid, three-coat, candy) run this flow through
// RunGroupedCorrection with a CorrectionLayout; the layouts differ only in the parameters
// below. The pieces that do not depend on the formula's form (the row choice, the job
// inputs, the candidate lists, the start and end of a run, the top-layer additive rule)
// are shared with the slot-formula correction; the ranking list is the frame's
// CandidatePool of kRankingCapacity and the sort of the outputs its ExchangeSort.
//
// Rules every correction worker keeps:
//  - Progress goes to core::CalcProgressBlock; CalcStatus 1 while running, then 0 done,
//    -1 stopped (the worker writes it itself when its stop token is set) or -2 failed with
//    the reason the user interface shows (RefuseCalculation, calc_worker.h).
//  - The stop is cooperative: checked between evaluations and before anything is written
//    to the outputs, the trial row or a file. A stopped or failed run leaves the
//    OutputTable, the HistoryTable and the history files as they were, except a history
//    step that cannot be stored: that run fails after writing the outputs and the row.
//  - A failed add-only correction (APPEND, and no try the correction search could solve)
//    ends with -2 and writes nothing, rather than offering unoptimised tries.
//  - The tries of all stages (each starts from the base formula), and the outputs of the
//    final stage, are independent and are evaluated on the FormulationPool
//    (EvaluateInOrder), one batch each; results are taken over in order,
//    so every value written is the same for any number of threads. While the reference
//    correction is on (it weighs into a shared table) everything runs on one thread.

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "calc/formulation_frame.h"
#include "core/data/spectra.h"
#include "core/data/work_tables.h"

namespace calc {

// ---- Pieces shared by every correction worker.

inline constexpr int kRankingCapacity = 100;  // ranked tries kept (a CandidatePool of this capacity)

// The job as a correction reads it (step 2), with the trial being corrected.
struct CorrectionJob {
  int work = 0;
  int trial = 0;  // CurrentHistoryStep, 0 to 9
  int coat_type = 0;
  int correction_type = 0;      // 0 REMAKE, 1 APPEND, other values: amounts are not optimised
  int refinish_mode = 0;        // 0 "Laboratory Refinishing", 1 "Batch Correction"
  double formula_total = 100;   // FormulaTotal, 0 read as 100
  int geometries = 0;           // matching geometries, at most 10
  int second_bands = 31;        // bands of the second wavelength range, at most 31
  core::AngleSpectra target{};  // the thread's floored copy (PrepareTargetCopy); the work's is never changed
  double target_lab[10][3] = {};
  int angle_flags[10] = {};  // 1 for every matching geometry (step 9)
  std::stop_token stop;
};

// Step 2 with the checks a run needs before anything is done: the current work and trial
// in range and the correction set-up made for this work (core::CorrectionSelection).
// False with `reason` (the text for the user) when the run cannot start.
bool ReadCorrectionJob(CorrectionJob& job, std::string_view& reason);
// What every worker's job reading shares: the checks above, with `coat_type_problem` giving
// the reason a work's code is not this worker's (empty when it is), and every field but the
// formula total and the angle flags.
bool ReadCorrectionTrial(CorrectionJob& job, std::string_view& reason,
                         const std::function<std::string_view(int coat_type)>& coat_type_problem);

// The trial row that holds the formula which made the trial (step 3): row trial - 1; row 0
// for trial 0, and when the job corrects a laboratory refinish by appending.
int CorrectionBaseRow(const CorrectionJob& job);
// The row before the trial, row 0 for trial 0 (there is no row -1).
int RowBefore(int trial);

// Step 4: the ids 0..99 that the correction set-up left at state 1 for colorant class
// `kind` (0 absorption, 1 metallic, 2 pearl, 3 flop control) of `layer` (0 base or only,
// 1 top), in ascending order.
std::vector<int> AddableColorants(int kind, int layer);

// Step 7: the optical constants, computed when they are not current; a stop ends the
// computation early (the constants then stay marked as not current).
void MakeOpticalConstantsCurrent(std::stop_token stop);

// Step 8: the job's trials evaluated as references with `kind`; the reference correction
// of the appearance predictions is on when there is at least one.
void EvaluateJobTrials(int work, int kind);

// The ends of a run. Each stores CalcStatus with release, so a poller that sees it also
// sees everything written before. FailCorrection leaves `reason` for the user interface.
void MarkCorrectionRunning();
void MarkCorrectionDone();
void MarkCorrectionStopped();
void FailCorrection(std::string_view reason);

// The texts a failed run shows.
inline constexpr std::string_view kNothingToTry = "There is no colorant left to add to this formula.";
// No try could be corrected by adding alone: the batch quantities allow no correction.
inline constexpr std::string_view kNoAddOnlyCorrection = "Weight Setting is Wrong!";
inline constexpr std::string_view kSlotCoatType = "Multi-layer formulas are corrected by the multi-layer correction.";
inline constexpr std::string_view kNoCorrectionForCoatType =
    "There is no correction for the coating type of this work.";
inline constexpr std::string_view kNoTrial = "There is no measured trial to correct.";
inline constexpr std::string_view kNotPrepared = "The correction was not prepared for this work.";
inline constexpr std::string_view kHistoryNotStored = "The corrected trial could not be stored in the history file.";

// The top-layer additive rule of the layered corrections: the additives of kind 5 keep
// their amounts; the others share what the top layer's colorants leave of 100 percent in
// proportion to their amounts. When the colorants leave less than the kind-5 additives
// need, the other additives get 0 and every colorant amount is scaled by
// (100 - kind-5 sum) / colorant sum. Sums are single precision as the formula stores
// additives. `ids`/`amounts` are the five top additives (-1 empty: amount 0);
// `colorants` the top layer's used colorant amounts, scaled in place. A divisor of 0
// leaves the amounts it would divide as they are (the others' share is then 0).
void ShareTopLayer(const std::int16_t ids[5], const float amounts[5], float shared[5], double* const colorants[],
                   int colorant_count);

// ---- The grouped-formula flow.

enum class CorrectionLayout { kTwoCoat, kSolid, kThreeCoat, kCandy };

// One ranked try: its error (`score`, for the CandidatePool), the formula's four groups,
// its batch total and the pass that made it (0: the base formula without an addition).
struct RankedTry {
  double score = 0.0;
  WorkingFormula f;
  double batch_total = 0.0;
  int pass = 0;
};

// The candy worker's sweep of the base-layer total (one output): row 0 the re-optimised
// formula at the base-layer total, rows 1 to 9 at SweepTotal(r0, i).
inline constexpr int kSweepRows = 10;
double SweepTotal(double r0, int row);  // (10 - row) x r0 / 10 + min((100 - r0) / 10, r0 / 2)
// R0 of the sweep: the third plus the fourth calibration concentration of the designated
// effect colorant, at most 100; 0 when there is none (the sweep is then left out).
double SweepStartTotal();
// The row the job's switches choose (lowest objective, or the hiding rule, which decides
// when both are on); `hiding` holds the differences over white and black per geometry.
int ChooseSweepRow(const CorrectionJob& job, const double objective[kSweepRows], const double hiding[kSweepRows][10]);

// Runs the whole flow for CurrentWork with `layout`, to its end or to a stop. `threads`
// sizes the evaluation pool (0 the machine, 1 one thread).
void RunGroupedCorrection(CorrectionLayout layout, std::stop_token stop, int threads);

}  // namespace calc
