/*
 * Turns one solid job into a short list of formulas. The worker sets up the job, tries each
 * absorption combination the cursor yields with the one white at flop-control position 0, and
 * hands the entries its pool kept to the shared candidate output, which calls SolidFinalSteps
 * back. Formulas travel as WorkingFormula values, ids, amounts and counts by category, so each
 * trial changes its own copy. The texture terms are off for the combination stage and must be
 * restored before the output. A stage that reports a stop ends the run through EndStopped.
 */
#include "calc/solid_formulation.h"

#include <algorithm>
#include <array>
#include <vector>

#include "calc/candidate_output.h"
#include "calc/formulation_pool.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"
#include "engine/recipe/formula_objectives.h"

namespace calc {

namespace {

constexpr int kAbs = core::kAbsorption, kFlop = core::kFlopControl;
// Step 0 is the formula as it came in; the other nine are optimised at a level of their own.
constexpr int kSearchSteps = 10;
constexpr int kSearchIterations = 50;
constexpr int kFinalIterations = 4;
// Spent once per combination, so raising it lengthens the run far more than raising the two above,
// which apply only to kept candidates.
constexpr int kStageIterations = 2;

// The id must lie below both the loaded count and the fixed table width; the category itself is
// not checked and must be valid.
bool IsColorant(int category, int id) {
  return id >= 0 && id < core::ColorantCount[category] && id < core::kColorantSlots;
}

// The substitute of `id` in `table`, or -1 when there is none that names a colorant.
int SubstituteOf(const core::SubstituteTable& table, int category, int id) {
  if (!IsColorant(category, id)) return -1;
  const int s = table[category][id];
  // The entry read is checked like the id, so one that names no loaded colorant leaves the formula
  // as it is.
  return IsColorant(category, s) ? s : -1;
}

double HighLimit(int category, int id) { return IsColorant(category, id) ? core::HighAmountLimit[category][id] : 0.0; }

// Replaces the id at `slot` by its low-amount substitute when the amount is below `limit`.
bool SubstituteLow(WorkingFormula& f, int category, int slot, double limit) {
  const int s = SubstituteOf(core::LowAmountSubstitute, category, f.ids[category][slot]);
  // An amount equal to the limit keeps its colorant, and so does one that is not a number, because
  // the comparison is negated.
  if (s < 0 || !(f.amounts[category][slot] < limit)) return false;
  f.ids[category][slot] = s;
  return true;
}

bool SubstituteHigh(WorkingFormula& f, int category, int slot) {
  const int id = f.ids[category][slot];
  const int s = SubstituteOf(core::HighAmountSubstitute, category, id);
  // The limit is that of the colorant being replaced, not of its substitute. Without a substitute
  // the limit is not looked up at all.
  if (s < 0 || !(f.amounts[category][slot] > HighLimit(category, id))) return false;
  f.ids[category][slot] = s;
  return true;
}

// The amount below which the limit edition substitutes: the colorant's "Sub Name Limit".
double LowLimit(int category, int id) {
  return IsColorant(category, id) ? core::ColorantSubNameLimit[category][id] : 0.0;
}

double ObjectiveOver(const engine::GroupedFormula& view, const core::AngleSpectra& substrate,
                     const core::AngleSpectra& target, const double (*lab)[3], int geometries) {
  core::AngleSpectra prediction{};
  engine::SimulateFormulaReflectance(view, prediction, substrate);
  // Starts at zero, so a geometry that the comparison leaves out enters the objective as 0 and not
  // as an undefined value.
  double de[10] = {};
  CompareToTarget(prediction, lab, geometries, de);
  return engine::FormulaObjective(de, target, prediction);
}

// One factor for all groups keeps the ratios between the colorants, so only the total of the
// formula moves.
void Scale(WorkingFormula& f, double factor) {
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < f.counts[g]; ++k) f.amounts[g][k] *= factor;
}

// Works in place: the group arrays of f are handed over directly, so callers that need the old
// amounts must copy f first.
void Optimize(int work, double total, WorkingFormula& f, int iterations) {
  engine::OptimizeFormula(work, total, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1],
                          f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3], iterations);
}

}  // namespace

int SolidWhite(int work) {
  const core::WorkRecord& w = core::WorkTable[work];
  const int n = std::clamp(core::ColorantCount[kFlop], 0, core::kColorantSlots);
  // The lowest id wins whichever of the two states it has: with states 0, 2, 1 for ids 0, 1, 2 the
  // result is 1.
  for (int id = 0; id < n; ++id)
    if (w.SelectionStates[kFlop][id] == 1 || w.SelectionStates[kFlop][id] == 2) return id;
  return -1;
}

void SolidStartRule(double* absorption, int count, double& white, double total, double black_factor,
                    double white_factor) {
  double s = 0.0;
  for (int k = 0; k < count; ++k) s += absorption[k];
  // With total 100 and both factors 1, amounts 30 and 20 leave the white 50. Amounts 90 and 60
  // give a rest of -50, so they are multiplied by 100 / 150 to 60 and 40 and the white gets 0.
  const double rest = (total - s / black_factor) * white_factor;
  if (rest < 0.0) {
    // Amounts that are all zero have no ratio to keep, and dividing by their sum would spoil them.
    if (s != 0.0)
      for (int k = 0; k < count; ++k) absorption[k] *= total * white_factor / s;
    white = 0.0;
  } else {
    white = rest;
  }
}

bool ApplySubstitutionRule(int edition, WorkingFormula& f, int count) {
  bool changed = false;
  // Results are gathered with |=, which does not short-circuit as || would: each position is still
  // tested after an earlier one has changed.
  switch (core::ProfileFor(edition).substitution_rule) {
    case core::SubstitutionRule::kTouch:
      // The white's high test comes first and its low test last, so a white replaced here is
      // tested again under its new id.
      changed |= SubstituteHigh(f, kFlop, 0);
      for (int k = 0; k < count; ++k) {
        changed |= SubstituteLow(f, kAbs, k, 1.0);
        changed |= SubstituteHigh(f, kAbs, k);  // the colorant now at the position
      }
      changed |= SubstituteLow(f, kFlop, 0, 1.0);
      break;
    case core::SubstitutionRule::kLowLimits:
      // The limit is looked up before the call replaces the id, so each colorant is judged by its
      // own limit.
      for (int k = 0; k < count; ++k) changed |= SubstituteLow(f, kAbs, k, LowLimit(kAbs, f.ids[kAbs][k]));
      changed |= SubstituteLow(f, kFlop, 0, LowLimit(kFlop, f.ids[kFlop][0]));
      break;
    case core::SubstitutionRule::kCommandFile:
      for (int k = 0; k < count; ++k) changed |= SubstituteLow(f, kAbs, k, 1.0);
      changed |= SubstituteLow(f, kFlop, 0, 1.0);
      break;
    case core::SubstitutionRule::kNone:
      break;
  }
  return changed;
}

bool SeriesRuleDrops(const WorkingFormula& f, int count, int work) {
  auto in_series = [](int category, int id) {
    return IsColorant(category, id) && core::ColorantName[category][id][0] == '4';
  };
  // Amounts 50 and 20 in the series with a white of 15 in it sum to 85 and pass; with a white
  // outside the series the sum is 70 and the candidate can be dropped. A sum of exactly 80 passes.
  double sum = 0.0;
  for (int k = 0; k < count; ++k)
    if (in_series(kAbs, f.ids[kAbs][k])) sum += f.amounts[kAbs][k];
  if (in_series(kFlop, f.ids[kFlop][0])) sum += f.amounts[kFlop][0];
  const int line = core::CurrentPaintSystem;
  return line >= 0 && line <= 2 && sum < 80.0 && core::SeriesRuleMode(core::WorkTable[work]) == 0;
}

double ConcentrationLevel(int pass, int step, double chosen_level) {
  // Step 1 gives 90, step 9 gives 10.
  if (pass == 0) return (10 - step) * 100.0 / 10.0;
  // Around a chosen level of 50, step 1 gives 54, step 5 gives 50 and step 9 gives 46. Around 100,
  // steps 1 to 4 would exceed 100 and are clamped to it.
  const double level = ((5 - step) / 50.0 + 1.0) * chosen_level;
  return std::clamp(level, 10.0, 100.0);
}

int BestConcentrationStep(const double* scores, int n) {
  int best = 0;
  for (int i = 1; i < n; ++i)
    if (scores[i] < scores[best]) best = i;
  return best;
}

double LinkedJobScore(const FormulationJob& job, const WorkingFormula& f) {
  // job.linked must be a valid work index here, so callers test it first. Both halves use the
  // job's own geometry count.
  const engine::GroupedFormula view = f.View();
  return ObjectiveOver(view, core::WorkTable[job.work].SubstrateSpectra, job.target, job.target_lab, job.geometries) +
         ObjectiveOver(view, core::WorkTable[job.linked].SubstrateSpectra, job.linked_target, job.linked_lab,
                       job.geometries);
}

bool ConcentrationSearch(const FormulationJob& job, WorkingFormula& f) {
  WorkingFormula current = f;
  double chosen = 100.0;    // L
  double from = job.total;  // the total that step 0's amounts belong to
  for (int pass = 0; pass < 2; ++pass) {
    WorkingFormula steps[kSearchSteps];
    double scores[kSearchSteps];
    // Step 0 competes without being optimised again, so the second pass can keep the formula the
    // first one chose.
    steps[0] = current;
    scores[0] = LinkedJobScore(job, current);
    for (int i = 1; i < kSearchSteps; ++i) {
      if (StopRequested(job)) return false;
      const double level = ConcentrationLevel(pass, i, chosen);
      // Each step starts from step 0, not from its predecessor, so one poor optimisation does not
      // carry over to the next level.
      steps[i] = steps[0];
      // Brings the amounts near the new total before the optimiser starts: from 100 to a level of
      // 70 they are multiplied by 0.7.
      Scale(steps[i], level / from);
      Optimize(job.work, level, steps[i], kSearchIterations);
      scores[i] = LinkedJobScore(job, steps[i]);
    }
    // The check in the loop comes before each optimisation, so a stop during the last one is
    // noticed only here.
    if (StopRequested(job)) return false;
    const int best = BestConcentrationStep(scores, kSearchSteps);
    current = steps[best];
    // Repeats the level rule of pass 0: best step 3 gives 70, which pass 1 uses both as its centre
    // and as the total it scales from.
    chosen = from = (10 - best) * 100.0 / 10.0;
  }
  f = current;
  return true;
}

bool SolidFinalSteps(const FormulationJob& job, WorkingFormula& f) {
  const int count = f.counts[kAbs];
  // A replaced id keeps the amount fitted for the old colorant, so the formula has to be fitted
  // again.
  if (ApplySubstitutionRule(core::EditionCode, f, count)) Optimize(job.work, job.total, f, kFinalIterations);
  // Tested after the substitution, which can change names and amounts, and before the search, so a
  // dropped candidate is spared up to 18 optimisations.
  if (core::CurrentEdition().series_rule && SeriesRuleDrops(f, count, job.work)) return false;
  // A stop leaves f as it was, so the return value speaks only of the series rule.
  if (job.linked >= 0) ConcentrationSearch(job, f);
  return true;
}

namespace {

struct SolidEntry {
  WorkingFormula f;
  double score = 0.0;
};

// What all combinations share: filled before the stage starts and only read by the evaluations,
// which may run side by side.
struct SolidStage {
  ColorantLists lists;
  int count = 0;  // absorption colorants per formula
  int white = -1;
  double black_factor = 1.0, white_factor = 1.0;
  std::array<int, 10> angles{};  // geometries 2 to 4 (counted from 1) enter the stage score
};

// One combination: start amounts, the white's rest, 2 iterations, the score over geometries
// 2 to 4. Thread-safe; writes no progress.
double EvaluateCombination(const FormulationJob& job, const SolidStage& st, WorkingFormula& f) {
  engine::EstimateStartAmountsSolid(job.work, f.ids[0], f.amounts[0], st.count, f.ids[1], f.amounts[1], 0, f.ids[2],
                                    f.amounts[2], 0, f.ids[3], f.amounts[3], 1);
  // Sets the white's amount in either branch, replacing the estimate, and must come before the
  // optimiser, which starts from these amounts.
  SolidStartRule(f.amounts[kAbs], st.count, f.amounts[kFlop][0], job.total, st.black_factor, st.white_factor);
  Optimize(job.work, job.total, f, kStageIterations);
  core::AngleSpectra prediction{};
  engine::SimulateFormulaReflectance(f.View(), prediction, job.substrate);
  return engine::MultiAngleSpectralError(prediction, job.target, 1, st.angles.data());
}

// Holds its own formula and score, so parallel evaluations never write to the same place.
struct Item {
  WorkingFormula f;
  double score = 0.0;
};

bool AbsorptionStage(const FormulationJob& job, const SolidStage& st, CandidatePool<SolidEntry>& kept,
                     const EvaluationObserver& observer) {
  SetCalcStage(0);
  kept.Clear();
  // Without absorption colorants there is nothing to combine: the stage succeeds with an empty
  // pool unless a stop was asked for.
  if (st.count <= 0) return !StopRequested(job);
  WorkingFormula start;
  start.counts[kAbs] = st.count;
  start.counts[kFlop] = 1;
  start.ids[kFlop][0] = st.white;
  const std::size_t batch_size = 8 * static_cast<std::size_t>(job.pool ? job.pool->Threads() : 1);
  std::vector<Item> batch;
  batch.reserve(batch_size);
  long long taken = 0;
  // Touches only its own item; the kept pool, the running count and the progress display are left
  // to the two callbacks below.
  auto evaluate = [&](Item& item) { item.score = EvaluateCombination(job, st, item.f); };
  auto finished = [](const Item& item) {
    ShowFormula(item.f);
    CountCombination(core::AbsorptionLower);
  };
  auto commit = [&](Item& item) {
    kept.Offer(SolidEntry{item.f, item.score});
    if (observer) observer(++taken);
  };
  for (CombinationCursor c(st.lists.may_count, st.lists.free_slots); c.Valid(); c.Next()) {
    Item item;
    item.f = start;
    c.Fill(st.lists, item.f.ids[kAbs]);
    batch.push_back(item);
    // The loop counts on EvaluateInOrder to empty the batch; otherwise the size would pass
    // batch_size and this test would not hold again.
    if (batch.size() == batch_size && !EvaluateInOrder(job, batch, evaluate, commit, finished)) return false;
  }
  // Takes the rest that did not fill a batch: with 4 threads a batch is 32, so 70 combinations
  // leave 6 for this call.
  return EvaluateInOrder(job, batch, evaluate, commit, finished);
}

}  // namespace

void FormulateSolidThread(std::stop_token stop, int threads, const EvaluationObserver& observer) {
  BeginFormulation();
  const int work = core::CalcProgressBlock.workIndex.load();
  if (!AcceptCounts(ThreadKind::Solid, work)) return;
  core::ScopedSearchStop installed(stop);
  ScopedTextureKind texture_kind;
  FormulationJob job = PrepareFormulationJob(ThreadKind::Solid, work);
  job.stop = stop;
  FormulationPool pool(PoolThreads(threads));
  // The job only points to the pool, a local of this function, so the job must not be used after
  // it returns.
  job.pool = &pool;

  SolidStage st;
  st.lists = BuildColorantLists(work, kAbs);
  st.count = st.lists.per_formula;
  st.white = SolidWhite(work);
  st.black_factor = StartFactor(kAbs, core::StdBlackIndex);
  st.white_factor = StartFactor(kFlop, core::StdTiO2Index);
  st.angles = GeometryMask(job, 2, 4);

  // No appearance term enters the predictions of the absorption stage.
  texture_kind.Off();
  CandidatePool<SolidEntry> kept(kSolidPoolCapacity);
  if (!AbsorptionStage(job, st, kept, observer)) {
    EndStopped();
    return;
  }
  // Without this the final stage would also predict without the appearance terms.
  texture_kind.Restore();

  FinalInput input;
  for (const SolidEntry& e : kept) input.grouped.push_back(e.f);
  // One set of counts serves all the formulas, since each combination has the same number of
  // absorption colorants and one white.
  input.counts[0][kAbs] = st.count;
  input.counts[0][kFlop] = 1;
  input.solid_final_steps = SolidFinalSteps;
  if (!RunCandidateOutput(job, input)) EndStopped();
}

}  // namespace calc
