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
// inputs, the candidate lists, the ranking list and the exchange sort, the start and end
// of a run) are shared with the slot-formula correction.
//
// Rules every correction worker keeps:
//  - Progress goes to core::CalcProgressBlock; CalcStatus 1 while running, then 0 done,
//    -1 stopped (the worker writes it itself when its stop token is set) or -2 failed with
//    a message the user sees (platform::prompt).
//  - The stop is cooperative: checked between evaluations and before anything is written
//    to the outputs, the trial row or a file. A stopped or failed run leaves the
//    OutputTable, the HistoryTable and the history files as they were.
//  - A failed add-only correction (APPEND, and no try the correction search could solve)
//    ends with -2 and writes nothing, rather than offering unoptimised tries.
//  - The tries of a stage, and the outputs of the final stage, are independent and are
//    evaluated on the FormulationPool; results are taken over in order, so every value
//    written is the same for any number of threads. While the reference correction is on
//    (it weighs into a shared table) everything runs on one thread.

#include <cstdint>
#include <stop_token>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/spectra.h"
#include "core/data/work_tables.h"
#include "engine/threads/two_coat_formulation.h"

namespace engine {

// ---- Pieces shared by every correction worker.

inline constexpr int kRankingCapacity = 100;  // ranked tries kept

// The job as a correction reads it (step 2), with the trial being corrected.
struct CorrectionJob {
  int work = 0;
  int trial = 0;                // CurrentHistoryStep, 0 to 9
  int coat_type = 0;
  int correction_type = 0;      // 0 REMAKE, 1 APPEND, other values: amounts are not optimised
  int refinish_mode = 0;        // 0 "Laboratory Refinishing", 1 "Batch Correction"
  double formula_total = 100;   // FormulaTotal, 0 read as 100
  int geometries = 0;           // matching geometries, at most 10
  int second_bands = 31;        // bands of the second wavelength range, at most 31
  core::AngleSpectra target{};  // a copy of the work's target; the work's own is never changed
  double target_lab[10][3] = {};
  int angle_flags[10] = {};     // 1 for every matching geometry (step 9)
  std::stop_token stop;
};

// Step 2 with the checks a run needs before anything is done: the current work and trial
// in range and the correction set-up made for this work (core::CorrectionSelection).
// False with `reason` (the text for the user) when the run cannot start.
bool ReadCorrectionJob(CorrectionJob& job, std::string_view& reason);

// The trial row that holds the formula which made the trial (step 3): row trial - 1; row 0
// for trial 0, and when the job corrects a laboratory refinish by appending.
int CorrectionBaseRow(const CorrectionJob& job);
// The row before the trial, row 0 for trial 0 (there is no row -1).
int RowBefore(int trial);

// Step 4: the ids 0..99 that the correction set-up left at state 1 for colorant class
// `kind` (0 absorption, 1 metallic, 2 pearl, 3 flop control) of `layer` (0 base or only,
// 1 top), in ascending order.
std::vector<int> AddableColorants(int kind, int layer);

// Step 7: the optical constants, computed when they are not current.
void MakeOpticalConstantsCurrent();

// Step 8: the job's trials evaluated as references with `kind`; the reference correction
// of the appearance predictions is on when there is at least one.
void EvaluateJobTrials(int work, int kind);

// L*a*b* of a curve under the current illuminant and observer, and the ΔE*ab of two.
void CorrectionLab(const core::Spectrum31& curve, double lab[3]);
double CorrectionDeltaE(const double a[3], const double b[3]);

// The exchange sort of the ranking list and the outputs: for each position i from the
// first, every later position j whose key is strictly lower is exchanged with i; an
// element moves whole. Keys 2, 2, 1 come out as the third, second, first element.
template <typename T, typename Key>
void CorrectionExchangeSort(T* entries, int n, Key key) {
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (key(entries[j]) < key(entries[i])) std::swap(entries[i], entries[j]);
}

// Step 10's ranking: up to kRankingCapacity results in ascending order of `error`. While
// there is room a result is added; a full list takes it only in place of its last entry
// and only when its error is strictly lower. `Entry` has a double `error`.
template <typename Entry>
class RankingList {
 public:
  RankingList() : entries_(kRankingCapacity) {}
  void Clear() { size_ = 0; }
  bool Add(const Entry& e) {
    if (size_ < kRankingCapacity) {
      entries_[size_++] = e;
    } else if (e.error < entries_[kRankingCapacity - 1].error) {
      entries_[kRankingCapacity - 1] = e;
    } else {
      return false;
    }
    CorrectionExchangeSort(entries_.data(), size_, [](const Entry& x) { return x.error; });
    return true;
  }
  int size() const { return size_; }
  const Entry& operator[](int i) const { return entries_[i]; }
  Entry& operator[](int i) { return entries_[i]; }

 private:
  std::vector<Entry> entries_;  // allocated once per run
  int size_ = 0;
};

// The ends of a run. Each stores CalcStatus with release, so a poller that sees it also
// sees everything written before. FailCorrection tells the user `reason`.
void MarkCorrectionRunning();
void MarkCorrectionDone();
void MarkCorrectionStopped();
void FailCorrection(std::string_view reason);

// The texts a failed run shows.
inline constexpr std::string_view kNothingToTry = "There is no colorant left to add to this formula.";
inline constexpr std::string_view kNoAddOnlyCorrection =
    "The trial cannot be corrected by adding: check the batch quantity and the target quantity.";
inline constexpr std::string_view kSlotCoatType = "Multi-layer formulas are corrected by the multi-layer correction.";
inline constexpr std::string_view kNoTrial = "There is no measured trial to correct.";
inline constexpr std::string_view kNotPrepared = "The correction was not prepared for this work.";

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

// One ranked try: its error, the formula's four groups, its batch total and the pass
// that made it (0: the base formula without an addition).
struct RankedTry {
  double error = 0.0;
  TwoCoatFormula f;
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

}  // namespace engine
