/*
 * Draws each complete formula from the four kinds' combination lists, optimises and scores it, and
 * passes the best ones to the final stage. The thread body prepares the job, its pool and the
 * lists, then runs the combination stage, which collects formulas into batches. Evaluation fills
 * in amounts and score within one batch item, while the kept pool, the counters and the progress
 * rows are written only when results are taken over. A stop in either stage ends the run through
 * EndStopped, and the output stage is not entered after a stopped combination stage.
 */
#include "calc/two_coat_joint_formulation.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "calc/candidate_output.h"
#include "calc/formulation_pool.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"
#include "engine/recipe/formula_objectives.h"

namespace calc {

namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl;
// The progress row of each kind.
constexpr int kDoneRow[4] = {core::AbsorptionLower, core::MetallicLower, core::PearlLower, core::FlopLower};
constexpr int kStageIterations = 10;

struct JointEntry {
  WorkingFormula f;
  double score = 0.0;
};

// One formula on its way through a batch. The index is copied from the enumeration because the
// cursors have moved on by the time the result is shown.
struct Item {
  WorkingFormula f;
  long long index[4] = {};
  double score = 0.0;
};

// The thread's own progress fields start from nothing.
void ClearJointProgress() {
  ShowFormula(WorkingFormula{});
  core::CalcProgressBlock.calculationsDone.store(0, std::memory_order_relaxed);
  for (int row : kDoneRow) core::CalcProgressBlock.stageCount[row].done.store(0, std::memory_order_relaxed);
}

// The combination stage; false on a stop.
bool JointStage(const FormulationJob& job, const JointLists& lists, CandidatePool<JointEntry>& kept,
                const EvaluationObserver& observer) {
  SetCalcStage(0);
  kept.Clear();
  int counts[4];
  for (int g = 0; g < 4; ++g) counts[g] = lists.kinds[g].per_formula;
  // Eight formulas per pool thread, so 4 threads give batches of 32; without a pool the batch is
  // 8.
  const std::size_t batch_size = 8 * static_cast<std::size_t>(job.pool ? job.pool->Threads() : 1);
  std::vector<Item> batch;
  batch.reserve(batch_size);
  long long taken = 0;
  bool stopped = false;
  // Writes nothing but its own item, so items of a batch can be evaluated side by side; everything
  // shared is left to commit.
  auto evaluate = [&](Item& item) { item.score = EvaluateJointFormula(job, item.f); };
  // Shown and counted as taken over, not as each evaluation ends: the done rows are positions in
  // the enumeration and would step back when a later formula finished first. A batch is a few
  // formulas per pool thread, so the count still moves with the work.
  auto commit = [&](Item& item) {
    ShowFormula(item.f);
    core::CalcProgressBlock.calculationsDone.fetch_add(1, std::memory_order_relaxed);
    ShowJointDone(counts, item.index);
    kept.Offer(JointEntry{item.f, item.score});
    if (observer) observer(++taken);
  };
  // The visitor must copy f and index, since the enumeration reuses both for the next formula.
  // Returning false after a stopped batch ends the enumeration.
  ForEachJointFormula(lists, [&](const WorkingFormula& f, const long long index[4]) {
    Item item;
    item.f = f;
    std::copy(index, index + 4, item.index);
    batch.push_back(item);
    if (batch.size() < batch_size) return true;
    stopped = !EvaluateInOrder(job, batch, evaluate, commit);
    return !stopped;
  });
  // The enumeration rarely ends on a full batch, so the remainder is evaluated here. After a stop
  // the short circuit skips it.
  return !stopped && EvaluateInOrder(job, batch, evaluate, commit);
}

}  // namespace

// With total 100, absorption sum 30 and two effect colorants, each effect amount becomes (100 -
// 30) / 2 = 35. Absorption and flop control amounts stay as estimated in that case.
void JointStartRule(WorkingFormula& f, double total) {
  const int effect = f.counts[kMet] + f.counts[kPearl];
  if (effect != 0) {
    // The cap leaves the effects at least a tenth of the total: an absorption sum of 95 counts as
    // 90, so two effects start at 5 each, not 2.5. The absorption amounts themselves are not
    // reduced.
    const double s = std::min(f.Sum(kAbs), 0.9 * total);
    for (int g : {kMet, kPearl})
      for (int k = 0; k < f.counts[g]; ++k) f.amounts[g][k] = (total - s) / effect;
  } else if (f.counts[kAbs] != 0) {
    // Amounts 20 and 30 become 40 and 60 for a total of 100. A sum of 0 has no proportions to
    // scale and would divide by zero, so it is left alone.
    const double s = f.Sum(kAbs);
    if (s != 0.0)
      for (int k = 0; k < f.counts[kAbs]; ++k) f.amounts[kAbs][k] *= total / s;
  }
  // Comes last, so the amounts need not add up to the total afterwards.
  ApplyStartFactors(f, true);
}

void ShowJointDone(const int counts[4], const long long index[4]) {
  for (int g = 0; g < 4; ++g)
    if (counts[g] > 0)
      core::CalcProgressBlock.stageCount[kDoneRow[g]].done.store(static_cast<std::int32_t>(index[g] + 1),
                                                                 std::memory_order_relaxed);
}

double JointFormulaScore(const FormulationJob& job, const WorkingFormula& f) {
  const core::WorkRecord& w = core::WorkTable[job.work];
  const engine::GroupedFormula view = f.View();
  core::AngleSpectra prediction{};
  engine::SimulateFormulaReflectance(view, prediction, w.SubstrateSpectra);
  double de[10] = {};
  CompareToTarget(prediction, job.target_lab, job.geometries, de);
  double score = engine::FormulaObjective(de, job.target, prediction);
  // The final stage's power term with weight 1 in place of 2 (halving is exact).
  score += JointSpectralShapeTerm(job.target, prediction, job.geometries, job.evaluation_bands) / 2.0;
  AddStageAppearanceTerms(job.work, view, score);
  return score;
}

// Works in place: on return f holds the optimised amounts that the score belongs to. The start
// rule needs the estimated absorption sum, so the estimate must come first.
double EvaluateJointFormula(const FormulationJob& job, WorkingFormula& f) {
  engine::EstimateStartAmounts(1, job.work, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1],
                               f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3]);
  JointStartRule(f, job.total);
  engine::OptimizeFormula(job.work, job.total, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1],
                          f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3], kStageIterations);
  return JointFormulaScore(job, f);
}

// A single kind with 0 combinations makes the whole product 0, and the enumeration then visits
// nothing.
long long JointLists::Formulas() const {
  long long m = 1;
  for (long long c : combinations) m *= c;
  return m;
}

JointLists BuildJointLists(int work) {
  JointLists l;
  for (int g = 0; g < 4; ++g) {
    l.kinds[g] = BuildColorantLists(work, g);
    l.combinations[g] = CombinationCount(l.kinds[g].may_count, l.kinds[g].free_slots);
  }
  return l;
}

void ForEachJointFormula(const JointLists& lists,
                         const std::function<bool(const WorkingFormula&, const long long index[4])>& visit) {
  // The loop below visits before it advances, so an empty enumeration has to be caught here.
  if (lists.Formulas() == 0) return;
  // Each kind's combinations are drawn one by one; an inner kind starts again from its
  // first combination whenever an outer one advances.
  CombinationCursor cursors[4] = {{lists.kinds[0].may_count, lists.kinds[0].free_slots},
                                  {lists.kinds[1].may_count, lists.kinds[1].free_slots},
                                  {lists.kinds[2].may_count, lists.kinds[2].free_slots},
                                  {lists.kinds[3].may_count, lists.kinds[3].free_slots}};
  long long index[4] = {};
  WorkingFormula f;
  for (;;) {
    // Drops the ids and counts of the previous formula before the cursors fill in the current
    // ones.
    f.Clear();
    for (int g = 0; g < 4; ++g) f.counts[g] = cursors[g].Fill(lists.kinds[g], f.ids[g]);
    if (!visit(f, index)) return;
    // Advances like an odometer from the innermost kind. With 2 absorption and 3 flop control
    // combinations and one of each other kind, the outer and inner indices run 0/0, 0/1, 0/2, 1/0,
    // 1/1, 1/2.
    int g = 3;
    for (; g >= 0; --g) {
      if (cursors[g].Next()) {
        ++index[g];
        break;
      }
      cursors[g] = CombinationCursor(lists.kinds[g].may_count, lists.kinds[g].free_slots);
      index[g] = 0;
    }
    // Every kind has wrapped round, so the last combination was already visited.
    if (g < 0) return;
  }
}

void FormulateTwoCoatJointThread(std::stop_token stop, int threads, const EvaluationObserver& observer) {
  BeginFormulation();
  ClearJointProgress();
  const int work = core::CurrentWork;
  if (!AcceptCounts(ThreadKind::Joint, work)) return;
  core::ScopedSearchStop installed(stop);
  FormulationJob job = PrepareFormulationJob(ThreadKind::Joint, work);
  job.stop = stop;
  FormulationPool pool(PoolThreads(threads));
  // The job only borrows the pool, which lives on this stack frame until the output stage has
  // returned.
  job.pool = &pool;

  const JointLists lists = BuildJointLists(work);
  CandidatePool<JointEntry> kept(kJointPoolCapacity);
  if (!JointStage(job, lists, kept, observer)) {
    EndStopped();
    return;
  }
  FinalInput input;
  // Fewer than 20 formulas may have been kept, so the smaller number bounds the loop.
  for (int i = 0; i < std::min(kept.Size(), kJointFinalInput); ++i) input.grouped.push_back(kept[i].f);
  for (int g = 0; g < 4; ++g) input.counts[0][g] = lists.kinds[g].per_formula;
  if (!RunCandidateOutput(job, input)) EndStopped();
}

}  // namespace calc
