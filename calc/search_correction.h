#pragma once
// Search and correction ("S.A.C."): the worker that takes the database hits its launcher
// left in DBHitTable, reads the formula of each hit's history step, re-optimises its amounts
// against the current work's target for the hit's own coat type, predicts and scores it,
// and leaves the results, best first, as the work's candidates (OutputTable rows, saved to
// the work's output file); the stale view images of the work's outputs are removed.
//
// CalcStatus: 1 while running, then 0 (done), -2 (a hit could not be read, or no hit gave a
// candidate) or -1 (stopped; the worker ends at its next hit or inside the optimiser). On
// every exit the work's CoatType, which follows the hit being worked on, is put back, and so
// is the work's target, whose values at or below 0 are raised to 0.0001 for the run only;
// the target data are never written.
//
// The hits are worked on one after the other: each changes the work's coat type, which the
// optimisers, predictions and reference evaluation read.

#include <cstdint>
#include <stop_token>

#include "core/data/formula_types.h"
#include "core/data/texture_values.h"

namespace calc {

// The working formula of one hit: the grouped form with the colorants taken at their stored
// positions, and the slot form (for a grouped hit the colorants taken, in the order taken).
struct HitFormula {
  core::GroupedFormula grouped;
  core::SlotFormula slots;
  int counts[2][4] = {};  // per layer and class, the colorants taken
  HitFormula();           // ids -1, amounts, layers and classes 0
};

// The grouped formula of a stored step (its ids and amounts by group, 6 + 3 + 3 + 3) read by
// the segments of `coat_type` (a work CoatType 0 to 7). Within a segment the scan stops at
// the first empty id; with `hit_filter` a colorant whose state in `selection` (by class,
// colorant) is 0 is left out and the scan goes on. Other codes give an empty formula.
HitFormula GroupedHitFormula(int coat_type, const core::GroupedFormula& stored, bool hit_filter,
                             const std::int32_t (*selection)[100]);

// The 15 stored slots as they are, counting each colorant with layer 0 or 1 and class 0 to 3.
HitFormula SlotHitFormula(const core::SlotFormula& stored);

// A solid hit with no flop-control colorant takes `default_flop` (when there is one) in its
// first flop-control place at amount 0, so that the optimiser may add it.
void AddDefaultFlopColorant(int coat_type, int default_flop, HitFormula& f);

// The first- and second-layer sums of a formula's amounts (non-empty ids) for `coat_type`.
void LayerSums(int coat_type, const HitFormula& f, double& first, double& second);

// True when a hit of step coat code `step_code` is skipped while the work's current coat
// type is `coat_type`.
bool SkipsHit(int coat_type, int step_code);

// The same for the re-evaluation of a command-file search, which keeps to its own pairs of
// the current coat type and the stored step code.
bool SkipsCommandHit(int coat_type, int step_code);

// Whose rules the worker keeps: the main window's, or those of a command-file search, which
// also passes over a hit it cannot read instead of giving up.
enum class HitRules { kMainWindow, kCommandFile };

// The weights of the score by TextureKind and the work's priority bars 01, 09 and 10.
struct SearchScoreWeights {
  double colour = 1.0, appearance = 0.0, image = 0.0, texture = 0.0;
};
SearchScoreWeights ScoreWeights(int texture_kind, int p01, int p09, int p10);

// The appearance multiplier by the trial index (1.5 up to 1 and for -1, then 1.8, 2.0, 2.2).
double AppearanceMultiplier(int trial_index);

// The additives' factor for one layer: (100 - optimised sum) / (100 - stored sum), 1 when
// the stored formula leaves no rest.
double AdditiveFactor(double stored_sum, double optimised_sum);

// The additives of one candidate (ids, -1 empty; amounts) after its formula `f` of
// `coat_type` was optimised from layer sums s1/s2 to o1/o2. Normally the first five follow
// the first layer's rest and the others the second layer's. On a line whose upper layer
// carries a fixed additive (`fixed_upper_additive`), the first additive 5 to 9 with that
// id keeps its amount, the others 5 to 9 take the rest left beside it, the lower ones stay
// as they are; when the optimised upper layer leaves no rest at all, its colorants are
// brought back so that they and the fixed additive make up the whole.
void ScaleHitAdditives(int coat_type, bool fixed_upper_additive, double s1, double s2, double o1, double o2,
                       std::int16_t* ids, float* amounts, HitFormula& f);

// Orders candidate rows 0..k-1 by ascending `scores` with the exchange sort; every field
// of a row moves with it.
void OrderCandidates(int k, float* scores);

// The worker body: works through the hits for core::CurrentWork. 0 when candidates were
// written and saved; -1 when a hit could not be read, no hit gave a candidate or it was
// stopped. `threads` is not used: the hits share the work's coat type.
int SearchAndCorrectThread(std::stop_token stop, int threads = 0, HitRules rules = HitRules::kMainWindow);

// Starts it on the one calculation worker (calc_worker.h); false while a worker runs.
bool StartSearchAndCorrect();

// What a launcher leaves in the progress block for `hits` hits of `work`: the totals of the
// counters the worker advances (the database check and the overall count) and the work.
void SetSearchAndCorrectTotals(int work, int hits);

}  // namespace calc
