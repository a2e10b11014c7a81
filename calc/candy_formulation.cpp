/*
 * Builds candidate formulas for a base layer under a tinted top layer by widening them step by
 * step and keeping only the best at each step. Stages 0 to 5 add base absorption, metallics,
 * pearls and base flop control, each reading the pools the stage before left in CandyTables. An
 * unnumbered ranking then compares the survivors of all parents on one score, and stage 6 adds the
 * top layer to the first ten. The stages must run in that order, and a stop ends the chain. The
 * resulting formulas go to RunCandidateOutput, which evaluates, ranks and ends the thread.
 */
#include "calc/candy_formulation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

#include "calc/calc_worker.h"
#include "calc/candidate_output.h"
#include "calc/formulation_pool.h"
#include "core/data/flop_target.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace calc {

namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
// The work's colorant sets 0..3 are the base layer's groups and 4..7 the same groups of the top
// layer, hence the offset of 4.
constexpr int kTopAbsorptionSet = 4 + core::kAbsorption, kTopFlopSet = 4 + core::kFlopControl;
constexpr int kParents = 10;
constexpr int kPerParent = 4;
constexpr int kAbsorptionPoolSize = 100;
// Ten parents with four formulas each give at most 40 entries, so the ranking array holds every
// survivor of the flop stage.
constexpr int kRankingSize = kParents * kPerParent;
constexpr int kTopPoolSize = 40;

// A kept formula with its score and the stage's tag (the lead colorant of a lead pool).
struct Kept {
  CandyFormula f;
  double score = 0.0;
  int tag = -1;
};
using KeptPool = CandidatePool<Kept>;

// One pool per parent, indexed by the parent's position, so that a strong parent cannot push out
// the formulas of the others before the common ranking.
std::vector<KeptPool> PerParentPools() { return std::vector<KeptPool>(kParents, KeptPool(kPerParent)); }

double SumOf(const CandyFormula& f, int group, int first, int n) {
  double s = 0.0;
  for (int k = first; k < first + n; ++k) s += f.amounts[group][k];
  return s;
}

// The parent's base absorption (ids and amounts of positions 0..n_a-1) alone.
CandyFormula AbsorptionOf(const CandyRun& run, const CandyFormula& parent) {
  // Effect and flop-control colorants of the parent are left behind. This also drops the effect
  // representative, which serves only while stage 0 screens the absorption.
  CandyFormula f;
  for (int k = 0; k < run.n.base_absorption; ++k)
    f.ids[kAbs][k] = parent.ids[kAbs][k], f.amounts[kAbs][k] = parent.amounts[kAbs][k];
  f.counts[kAbs] = run.n.base_absorption;
  return f;
}

// The base flop representative in flop-control position 0 at `amount` (count 0 without one).
void PutBaseFlop(const CandyRun& run, CandyFormula& f, double amount) { f.PutOnly(kFlop, run.base_flop, amount); }

double BaseFlopAmount(const CandyRun& run, const CandyFormula& f) {
  // The id is compared as well, so an amount belonging to another flop-control colorant is never
  // taken for the representative's.
  return run.base_flop >= 0 && f.ids[kFlop][0] == run.base_flop ? f.amounts[kFlop][0] : 0.0;
}

CandyStep MakeStep(int stage, int iterations, std::initializer_list<int> angles, bool appearance, bool flop_term,
                   int row) {
  CandyStep s;
  s.stage = stage;
  s.iterations = iterations;
  // Angles are given counting from 1 and the mask counts from 0: {2, 3, 4} sets mask[1], mask[2]
  // and mask[3].
  for (int a : angles) s.mask[a - 1] = 1;
  s.appearance = appearance;
  s.flop_term = flop_term;
  s.row = row;
  return s;
}

// One evaluation of a stage: the formula, the parent it belongs to and the stage's tag.
struct Screening {
  CandyFormula f;
  int parent = 0;
  int tag = -1;
  bool first = false;  // the stage's first combination
  double score = 0.0;
};

// Evaluates the screenings on the pool, showing and counting each as its optimisation ends,
// then takes them over in order. False when a stop was requested: a stopped optimisation is
// not a result. A stage gathers
// its formulas first (one allocation per stage, never per evaluation) so that the pool's
// threads can optimise them side by side; the pools themselves hold fixed storage.
//
// With `flop_carry`, the base flop representative's amount goes on from one optimisation to
// the next: each screening starts it where the one before ended, as one thread evaluates them.
template <typename Prepare, typename Commit>
bool RunBatch(const CandyRun& run, const CandyStep& step, std::vector<Screening>& batch, Prepare prepare, Commit commit,
              double* flop_carry = nullptr) {
  // Runs once an optimisation has ended, so the display shows the optimised amounts. The count
  // goes to the row of the stage's step.
  auto finished = [&](const Screening& s) {
    ShowFormula(s.f);
    CountCombination(step.row);
  };
  // Without a representative there is no amount to hand on, and the screenings are evaluated
  // independently even if the caller passed a carry.
  if (flop_carry != nullptr && run.base_flop >= 0)
    return EvaluateCarried(
        run.job.stop, run.job.pool, batch, *flop_carry,
        [&](Screening& s, double& amount) {
          prepare(s);
          // Must follow prepare and precede the evaluation: it replaces flop-control position 0
          // with the representative at the carried amount, and the optimisation then starts from
          // it.
          PutBaseFlop(run, s.f, amount);
          s.score = run.evaluate(run, step, s.f);
          amount = BaseFlopAmount(run, s.f);
        },
        commit, finished);
  return EvaluateInOrder(
      run.job.stop, run.job.pool, batch,
      [&](Screening& s) {
        prepare(s);
        s.score = run.evaluate(run, step, s.f);
      },
      commit, finished);
}

template <typename Commit>
bool RunBatch(const CandyRun& run, const CandyStep& step, std::vector<Screening>& batch, Commit commit,
              double* flop_carry = nullptr) {
  return RunBatch(
      run, step, batch, [](Screening&) {}, commit, flop_carry);
}

// The thread's work area: every pool and list of one run.
struct CandyTables {
  KeptPool absorption{kAbsorptionPoolSize};
  CandyFormula parents[kParents];
  int parent_count = 0;
  LeadSets metallic_leads[kParents], pearl_leads[kParents];
  std::vector<KeptPool> lead_pool = PerParentPools();
  std::vector<KeptPool> metallic = PerParentPools(), pearl = PerParentPools(), flop = PerParentPools();
  Kept ranking[kRankingSize];
  int ranking_count = 0;
  CandyFormula carried[kParents];
  int carried_count = 0;
  // Filled by stage 6 from all carried formulas together. Its content, at most 40 formulas, is the
  // input of the final stage.
  KeptPool top{kTopPoolSize};
  // The base flop representative's amount as the last optimisation left it.
  double base_flop_amount = 0.0;
};

// The stages communicate only through the tables: a stage clears its own output and reads its
// predecessors' pools. An empty group still has to fill its output pool, because the next stage
// loops over that pool and would otherwise find nothing to extend.
class CandyStages {
 public:
  CandyStages(CandyRun& run, CandyTables& t) : run_(run), t_(t) {}

  bool BaseAbsorption();
  bool Lead(int kind);
  bool Completion(int kind);
  bool BaseFlop();
  bool Ranking();
  bool TopLayer();

 private:
  CandyRun& run_;
  CandyTables& t_;
};

bool CandyStages::BaseAbsorption() {
  static const CandyStep step = MakeStep(0, 2, {2, 3, 4, 5}, false, false, core::AbsorptionLower);
  SetCalcStage(0);
  t_.absorption.Clear();
  t_.parent_count = 0;
  CandyFormula start;
  // The representative stands in for the effect colorants not chosen yet, so that absorption is
  // judged in a formula that already contains an effect pigment.
  if (run_.effect.kind >= 0) {
    start.ids[run_.effect.kind][0] = run_.effect.id;
    start.counts[run_.effect.kind] = 1;
  }
  const int n = run_.n.base_absorption;
  if (n == 0) {
    // One empty parent keeps the later stages going for a job without base absorption; with
    // parent_count 0 their loops would produce no formula.
    t_.parents[0] = CandyFormula{};
    t_.parent_count = 1;
    return true;
  }
  const ColorantLists lists = BuildColorantLists(run_.job.work, kAbs, 0);
  std::vector<Screening> batch;
  // The must colorants are fixed and the cursor chooses the rest: with n = 3, one must and five
  // may colorants it picks 2 of 5, which is 10 combinations.
  for (CombinationCursor c(lists.may_count, n - lists.must_count); c.Valid(); c.Next()) {
    Screening s;
    s.f = start;
    c.Fill(lists, s.f.ids[kAbs]);
    s.f.counts[kAbs] = n;
    // Set from the still empty batch before the push, so exactly the first screening carries the
    // flag that prepare reads.
    s.first = batch.empty();
    batch.push_back(s);
  }
  // The working formula is not cleared between combinations, so the flop representative,
  // placed after the first estimate, is in every later one.
  auto prepare = [this, n](Screening& s) {
    CandyFormula& f = s.f;
    if (!s.first) PutBaseFlop(run_, f, 0.0);
    engine::EstimateStartAmounts(1, run_.job.work, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1],
                                 f.counts[1], f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3]);
    // Replaces the estimate for the representative by what the estimated absorption leaves of the
    // total, so it has to come after EstimateStartAmounts.
    if (run_.effect.kind >= 0) f.amounts[run_.effect.kind][0] = CandyEffectShare(run_, SumOf(f, kAbs, 0, n));
    if (s.first) PutBaseFlop(run_, f, 0.0);
  };
  auto keep = [this](Screening& s) {
    t_.base_flop_amount = BaseFlopAmount(run_, s.f);
    t_.absorption.Offer({s.f, s.score});
  };
  if (!RunBatch(run_, step, batch, prepare, keep)) return false;
  // The pool keeps up to 100 combinations, but only the first ten become parents; the later stages
  // size their arrays by that number.
  t_.parent_count = std::min(t_.absorption.Size(), kParents);
  for (int p = 0; p < t_.parent_count; ++p) t_.parents[p] = t_.absorption[p].f;
  return true;
}

// Decides which colorants a kind's formulas are built around. Small choices follow from the lists
// alone through LeadSetsFor; larger ones are screened with one colorant of the kind per parent,
// and the best four lead that parent's completions.
bool CandyStages::Lead(int kind) {
  static const CandyStep metallic = MakeStep(1, 2, {2, 3, 4}, true, false, core::MetallicPre);
  static const CandyStep pearl = MakeStep(3, 4, {1, 3, 5}, true, false, core::PearlPre);
  const CandyStep& step = kind == kMet ? metallic : pearl;
  SetCalcStage(step.stage);
  LeadSets* leads = kind == kMet ? t_.metallic_leads : t_.pearl_leads;
  for (int p = 0; p < kParents; ++p) leads[p] = LeadSets{}, t_.lead_pool[p].Clear();
  const int n = kind == kMet ? run_.n.metallic : run_.n.pearl;
  // The leads stay empty here; Completion handles a count of 0 itself and passes its sources on.
  if (n == 0) return true;
  t_.base_flop_amount = 0.0;  // a lead stage that runs starts the representative afresh
  const ColorantLists lists = BuildColorantLists(run_.job.work, kind, 0);
  const LeadSets rule = LeadSetsFor(n, lists);
  if (!rule.by_evaluation) {
    // Leads that follow from the lists do not depend on the absorption, so all parents share them
    // and nothing is evaluated.
    for (int p = 0; p < t_.parent_count; ++p) leads[p] = rule;
    return true;
  }
  std::vector<Screening> batch;
  // Colorants run outside and parents inside. The order matters beyond the display, because the
  // flop representative's amount passes from each screening to the next.
  for (int i = 0; i < lists.may_count; ++i)
    for (int p = 0; p < t_.parent_count; ++p) {
      const int c = lists.may[i];
      // A parent whose metallic stage kept nothing takes no further part.
      if (kind == kPearl && t_.metallic[p].Size() == 0) continue;
      Screening s;
      // Pearl leads too are screened on the parent's absorption alone, without its metallics;
      // those join only in Completion.
      s.f = AbsorptionOf(run_, t_.parents[p]);
      s.f.ids[kind][0] = c;
      s.f.amounts[kind][0] = CandyEffectShare(run_, SumOf(s.f, kAbs, 0, run_.n.base_absorption));
      s.f.counts[kind] = 1;
      s.parent = p;
      // The tag takes the colorant's id through the pool, from which the lead list is read back
      // below.
      s.tag = c;
      batch.push_back(s);
    }
  if (!RunBatch(
          run_, step, batch,
          [this](Screening& s) {
            t_.lead_pool[s.parent].Offer({s.f, s.score, s.tag});
          },
          &t_.base_flop_amount))
    return false;
  for (int p = 0; p < t_.parent_count; ++p) {
    LeadSets& l = leads[p];
    l.size = 1;
    // The pool limits this to four leads, and a parent that kept nothing gets none. The order of
    // the pool becomes the lead order, which CompletionsOf relies on to avoid repeated sets.
    l.count = t_.lead_pool[p].Size();
    for (int k = 0; k < l.count; ++k) l.ids[k][0] = t_.lead_pool[p][k].tag;
  }
  return true;
}

// Fills the kind up to its full count around each lead and optimises the result over all five
// angles. Metallics are added to the parent's absorption, pearls to each of the parent's kept
// metallic formulas.
bool CandyStages::Completion(int kind) {
  static const CandyStep metallic = MakeStep(2, 4, {1, 2, 3, 4, 5}, true, false, core::MetallicLower);
  static const CandyStep pearl = MakeStep(4, 4, {1, 2, 3, 4, 5}, true, false, core::PearlLower);
  const bool is_pearl = kind == kPearl;
  const CandyStep& step = is_pearl ? pearl : metallic;
  SetCalcStage(step.stage);
  std::vector<KeptPool>& out = is_pearl ? t_.pearl : t_.metallic;
  for (int p = 0; p < kParents; ++p) out[p].Clear();
  const int n = is_pearl ? run_.n.pearl : run_.n.metallic;
  const int n_a = run_.n.base_absorption;
  if (n == 0) {
    for (int p = 0; p < t_.parent_count; ++p) {
      if (is_pearl) {
        // Formulas and scores pass through unchanged when the job uses no pearls.
        out[p] = t_.metallic[p];
      } else {
        Kept e;
        e.f = AbsorptionOf(run_, t_.parents[p]);
        // AbsorptionOf dropped the flop representative, so it is put back with the amount the
        // parent's own optimisation gave it.
        PutBaseFlop(run_, e.f, BaseFlopAmount(run_, t_.parents[p]));
        out[p].Offer(e);
      }
    }
    return true;
  }
  const ColorantLists lists = BuildColorantLists(run_.job.work, kind, 0);
  const LeadSets* leads = is_pearl ? t_.pearl_leads : t_.metallic_leads;
  std::vector<Screening> batch;
  for (int p = 0; p < t_.parent_count; ++p) {
    // The formulas the kind is added to: the parent itself, or its metallic formulas. The
    // flop representative starts where the optimisation before left it (RunBatch).
    std::vector<CandyFormula> sources;
    if (!is_pearl) {
      CandyFormula f = AbsorptionOf(run_, t_.parents[p]);
      PutBaseFlop(run_, f, 0.0);
      sources.push_back(f);
    } else {
      for (const Kept& e : t_.metallic[p]) sources.push_back(e.f);
    }
    for (const CandyFormula& source : sources)
      for (int k = 0; k < leads[p].count; ++k)
        for (const std::array<int, 3>& ids : CompletionsOf(n, lists, leads[p], k)) {
          Screening s;
          s.f = source;
          s.f.ClearGroup(kPearl);
          double counted = SumOf(s.f, kAbs, 0, n_a);
          if (is_pearl) {
            // Metallics give up 40 percent to make room for the pearls, and only the reduced
            // amounts are counted: with total 100, both factors 1, absorption 40 and metallic 50,
            // the metallics drop to 30, 70 is counted and 30 is left for the pearls.
            for (int i = 0; i < s.f.counts[kMet]; ++i) s.f.amounts[kMet][i] *= 0.6;
            counted += SumOf(s.f, kMet, 0, s.f.counts[kMet]);
          } else {
            s.f.ClearGroup(kMet);
          }
          // The floor of 2 keeps new colorants from starting at zero or below when the others
          // already fill the total. With unit factors, total 100, 99 counted and n = 2, the share
          // of 1 is raised to 2 and each gets 1.
          const double each = std::max(CandyEffectShare(run_, counted), 2.0) / n;
          for (int i = 0; i < n; ++i) s.f.ids[kind][i] = ids[i], s.f.amounts[kind][i] = each;
          s.f.counts[kind] = n;
          s.parent = p;
          batch.push_back(s);
        }
  }
  return RunBatch(
      run_, step, batch,
      [&out](Screening& s) {
        out[s.parent].Offer({s.f, s.score});
      },
      &t_.base_flop_amount);
}

bool CandyStages::BaseFlop() {
  static const CandyStep step = MakeStep(5, 10, {1, 2, 3, 4, 5}, true, false, core::FlopLower);
  SetCalcStage(5);
  for (KeptPool& pool : t_.flop) pool.Clear();
  const int n_f = run_.n.base_flop;
  if (n_f == 0) {
    for (int p = 0; p < t_.parent_count; ++p) {
      t_.flop[p] = t_.pearl[p];
      // The representative was only an aid to the screening. It is removed because the job asks
      // for no flop control in the base layer; the scores stay those of the stage before.
      for (int j = 0; j < t_.flop[p].Size(); ++j) t_.flop[p][j].f.ClearGroup(kFlop);
    }
    return true;
  }
  const ColorantLists lists = BuildColorantLists(run_.job.work, kFlop, 0);
  std::vector<Screening> batch;
  for (const std::array<int, 3>& ids : BaseFlopCombinations(n_f, lists))
    for (int p = 0; p < t_.parent_count; ++p)
      for (const Kept& e : t_.pearl[p]) {
        Screening s;
        s.f = e.f;
        // The representative makes way for the job's own flop-control combination, which may or
        // may not include it.
        s.f.ClearGroup(kFlop);
        // Counting effects at 95 percent leaves some room even in a full formula: with total 100,
        // unit factors, absorption 40, metallic 40 and pearl 20, 97 is counted and 3 remains, 1.5
        // each for two colorants. The floor here is 0.5 for the whole group.
        const double counted = SumOf(s.f, kAbs, 0, run_.n.base_absorption) +
                               0.95 * SumOf(s.f, kMet, 0, s.f.counts[kMet]) +
                               0.95 * SumOf(s.f, kPearl, 0, s.f.counts[kPearl]);
        const double each = std::max(CandyEffectShare(run_, counted), 0.5) / n_f;
        for (int i = 0; i < n_f; ++i) s.f.ids[kFlop][i] = ids[i], s.f.amounts[kFlop][i] = each;
        s.f.counts[kFlop] = n_f;
        s.parent = p;
        batch.push_back(s);
      }
  // No amount is carried here: every screening starts with its own flop-control share, so its
  // result does not depend on its neighbours.
  return RunBatch(run_, step, batch, [this](Screening& s) { t_.flop[s.parent].Offer({s.f, s.score}); });
}

// Brings the formulas of all parents into one list. Until here they competed only within their
// parent's pool; RankCandyBase gives them a common, stricter score without changing their amounts.
bool CandyStages::Ranking() {
  t_.ranking_count = 0;
  for (int p = 0; p < t_.parent_count; ++p)
    for (int j = 0; j < t_.flop[p].Size() && t_.ranking_count < kRankingSize; ++j)
      t_.ranking[t_.ranking_count++] = Kept{t_.flop[p][j].f, 0.0};
  // Scored without optimisation: nothing is shown or counted.
  std::vector<Kept*> batch;
  // Pointers let the evaluations write their scores straight into the ranking array, which must
  // not be reordered until all of them have ended.
  for (int i = 0; i < t_.ranking_count; ++i) batch.push_back(&t_.ranking[i]);
  if (!EvaluateInOrder(
          run_.job, batch, [this](Kept* e) { e->score = run_.rank(run_, e->f); }, [](Kept*) {}))
    return false;
  ExchangeSort(t_.ranking, t_.ranking_count);
  t_.carried_count = std::min(t_.ranking_count, kParents);
  for (int k = 0; k < t_.carried_count; ++k) t_.carried[k] = t_.ranking[k].f;
  return true;
}

// Combines every top-layer choice with the carried base formulas, at most ten, and re-optimises
// both layers together. This is the only stage whose score includes the flop target.
bool CandyStages::TopLayer() {
  static const CandyStep step = MakeStep(6, 2, {1, 2, 3, 4, 5}, true, true, core::AbsorptionUpper);
  SetCalcStage(6);
  t_.top.Clear();
  const int n_ta = run_.n.top_absorption, n_tf = run_.n.top_flop;
  if (n_ta == 0 && n_tf == 0) {
    // Without top colorants the carried formulas go on as they are, with no further optimisation.
    for (int k = 0; k < t_.carried_count; ++k) t_.top.Offer(Kept{t_.carried[k], 0.0});
    return true;
  }
  const std::vector<std::array<int, 2>> absorption =
      TopAbsorptionCombinations(n_ta, BuildColorantLists(run_.job.work, kAbs, 1));
  const std::vector<int> flops = TopFlopChoices(n_tf, BuildColorantLists(run_.job.work, kFlop, 1));
  std::vector<Screening> batch;
  for (const std::array<int, 2>& ids : absorption)
    for (int flop : flops)
      for (int k = 0; k < t_.carried_count; ++k) {
        Screening s;
        s.f = t_.carried[k];
        // Top-layer colorants share the group arrays with the base layer but sit at fixed
        // positions of their own. Only the ids are entered here; amounts and counts stay as
        // carried.
        for (int i = 0; i < n_ta; ++i) s.f.ids[kAbs][kCandyTopAbsorption0 + i] = ids[i];
        s.f.ids[kFlop][kCandyTopFlop] = flop;
        batch.push_back(s);
      }
  return RunBatch(run_, step, batch, [this](Screening& s) { t_.top.Offer({s.f, s.score}); });
}

}  // namespace

CandyCounts ReadCandyCounts(int work) {
  const core::WorkRecord& w = core::WorkTable[work];
  CandyCounts n;
  n.base_absorption = w.ColorantCounts[kAbs];
  n.metallic = w.ColorantCounts[kMet];
  n.pearl = w.ColorantCounts[kPearl];
  n.base_flop = w.ColorantCounts[kFlop];
  n.top_absorption = w.ColorantCounts[kTopAbsorptionSet];
  n.top_flop = w.ColorantCounts[kTopFlopSet];
  return n;
}

// Returns an empty string when the job can run, otherwise the message for the user. It has to pass
// before PrepareCandyRun, which indexes the work table with the same number.
std::string CandyJobProblem(int work) {
  if (work < 0 || work >= core::kWorkCount) return "There is no work to formulate.";
  const CandyCounts n = ReadCandyCounts(work);
  struct Limit {
    int kind, layer, count, most;
    const char* what;
  };
  // The limits match the fixed room in a formula and in the id arrays of this code, for example
  // three ids per effect combination and two for top absorption.
  const Limit limits[] = {{kAbs, 0, n.base_absorption, 4, "absorption colorants in the base layer"},
                          {kMet, 0, n.metallic, 3, "metallic colorants"},
                          {kPearl, 0, n.pearl, 3, "pearl colorants"},
                          {kFlop, 0, n.base_flop, 2, "flop-control colorants in the base layer"},
                          {kAbs, 1, n.top_absorption, 2, "absorption colorants in the top layer"},
                          {kFlop, 1, n.top_flop, 1, "flop-control colorants in the top layer"}};
  for (const Limit& l : limits) {
    if (l.count < 0 || l.count > l.most)
      return "A candy formula holds at most " + std::to_string(l.most) + " " + l.what + ", not " +
             std::to_string(l.count) + ".";
    // More must colorants than positions would leave a negative number to choose, since the stages
    // ask the cursor for count minus must_count.
    const int must = BuildColorantLists(work, l.kind, l.layer).must_count;
    if (must > l.count)
      return std::to_string(must) + " " + l.what + " must be used, but a formula holds " + std::to_string(l.count) +
             ".";
  }
  return {};
}

// Picks one effect colorant for the absorption screening: from the metallics if the job uses them,
// else from the pearls, else the standard metallic. The first kind in use decides, so a job with
// metallics never falls back to a pearl, even if no id was found.
EffectRepresentative ChooseEffectRepresentative(int work, const core::AngleSpectra& target) {
  EffectRepresentative r;
  const CandyCounts n = ReadCandyCounts(work);
  if (n.metallic > 0) {
    const ColorantLists l = BuildColorantLists(work, kMet, 0);
    const int u = l.must_count;
    // May colorants are considered only when nothing is obligatory; more than three must colorants
    // give no representative.
    if (u >= 1 && u <= 3)
      r.id = StandardOrFirst(l.must, u);
    else if (u == 0)
      r.id = StandardOrFirst(l.may, l.may_count);
    if (r.id >= 0) r.kind = kMet;
    return r;
  }
  if (n.pearl > 0) {
    const ColorantLists l = BuildColorantLists(work, kPearl, 0);
    if (l.must_count > 0) {
      r.id = l.must[0];
    } else if (core::MeasureConditions.GeometryCount > 1) {
      // The choice is made at the second geometry. A one-angle instrument measures none there:
      // the target's and the panels' values at it are no measurement (empty, or left from
      // another instrument), and a choice made on them would be arbitrary, so such a job has
      // no representative.
      double t[3];
      LabOf(target[1], t);
      r.id = NearestInHue(t, l.may, l.may_count, core::EpLevelSpectraB);  // the panel over black
    }
    if (r.id >= 0) r.kind = kPearl;
    return r;
  }
  r.id = StandardMetallic();
  if (r.id >= 0) r.kind = kMet;
  return r;
}

// The first obligatory colorant wins, then the first optional one; -1 means the stages run without
// a flop representative.
int ChooseBaseFlopRepresentative(int work) {
  const ColorantLists l = BuildColorantLists(work, kFlop, 0);
  if (l.must_count > 0) return l.must[0];
  if (l.may_count > 0) return l.may[0];
  return -1;
}

// Must colorants form one lead of up to three ids. Otherwise each lead is a single optional
// colorant, and by_evaluation tells Lead to find the best ones by screening.
LeadSets LeadSetsFor(int n, const ColorantLists& lists) {
  LeadSets l;
  const int u = lists.must_count, v = lists.may_count;
  if (n <= 0) return l;
  if (u >= 1) {
    if (u > 3) return l;
    l.size = u;
    l.count = 1;
    for (int i = 0; i < u; ++i) l.ids[0][i] = lists.must[i];
    return l;
  }
  l.size = 1;
  if (v == 1) {
    l.count = 1;
    l.ids[0][0] = lists.may[0];
  } else if (v - n + 1 <= 4) {
    l.count = std::max(v - n + 1, 0);
    for (int i = 0; i < l.count; ++i) l.ids[i][0] = lists.may[i];
  } else {
    l.by_evaluation = true;
  }
  return l;
}

std::vector<std::array<int, 3>> CompletionsOf(int n, const ColorantLists& lists, const LeadSets& leads, int k) {
  std::vector<std::array<int, 3>> out;
  if (k < 0 || k >= leads.count || n > 3) return out;
  const int g = leads.size;
  const bool two_must = lists.must_count == 2;
  ColorantLists remaining;
  for (int i = 0; i < lists.may_count; ++i) {
    const int id = lists.may[i];
    bool used = false;
    // Leads 0..k are all excluded, not just lead k, so no set appears twice: with may 7, 8, 9, n =
    // 2 and leads 7 and 8, lead 7 gives {7, 8} and {7, 9}, and lead 8 only {8, 9}.
    for (int j = 0; j <= k; ++j) used = used || id == leads.ids[j][0] || (two_must && id == leads.ids[j][1]);
    if (!used) remaining.may[remaining.may_count++] = id;
  }
  for (CombinationCursor c(remaining.may_count, n - g); c.Valid(); c.Next()) {
    std::array<int, 3> ids = {-1, -1, -1};
    for (int i = 0; i < g; ++i) ids[i] = leads.ids[k][i];
    for (int p = 0; p < c.Size(); ++p) ids[g + p] = remaining.may[c.Position(p)];
    out.push_back(ids);
  }
  return out;
}

std::vector<std::array<int, 3>> BaseFlopCombinations(int n_f, const ColorantLists& lists) {
  std::vector<std::array<int, 3>> out;
  const int u = lists.must_count;
  // An impossible request returns an empty list, and the flop stage then keeps no formula.
  if (n_f <= 0 || u > n_f || n_f > 3) return out;
  for (CombinationCursor c(lists.may_count, n_f - u); c.Valid(); c.Next()) {
    std::array<int, 3> ids = {-1, -1, -1};
    int k = 0;
    // Optional ids come first and obligatory ones after them: n_f = 2 with must 5 and may 1, 2
    // gives {1, 5, -1} and {2, 5, -1}.
    for (int p = 0; p < c.Size(); ++p) ids[k++] = lists.may[c.Position(p)];
    for (int i = 0; i < u; ++i) ids[k++] = lists.must[i];
    out.push_back(ids);
  }
  return out;
}

std::vector<std::array<int, 2>> TopAbsorptionCombinations(int n_ta, const ColorantLists& lists) {
  std::vector<std::array<int, 2>> out;
  if (n_ta < 0 || n_ta > 2 || lists.must_count > n_ta) return out;
  for (CombinationCursor c(lists.may_count, n_ta - lists.must_count); c.Valid(); c.Next()) {
    std::int32_t ids[2 + 100];
    const int k = c.Fill(lists, ids);
    // Unfilled positions become -1, so the caller can always read two ids.
    out.push_back({k > 0 ? ids[0] : -1, k > 1 ? ids[1] : -1});
  }
  return out;
}

std::vector<int> TopFlopChoices(int n_tf, const ColorantLists& lists) {
  // A single -1 rather than an empty list: TopLayer nests its loops, and an empty list would also
  // discard every top absorption combination.
  if (n_tf == 0) return {-1};
  if (n_tf != 1) return {};
  if (lists.must_count > 0) return {lists.must[0]};
  return std::vector<int>(lists.may, lists.may + lists.may_count);
}

CandyRun PrepareCandyRun(int work) {
  CandyRun run;
  run.job = PrepareFormulationJob(ThreadKind::Candy, work);
  run.n = ReadCandyCounts(work);
  const int black = core::StdBlackIndex, metallic = core::StdMetallicIndex;
  // Contents ratios are percentages, so 50 becomes 0.5. A ratio of 0 counts as not given and
  // leaves the default, which also keeps a zero out of the division in CandyEffectShare.
  if (black >= 0 && black < core::kColorantSlots && core::ContentsRatioTable[kAbs][black] != 0.0)
    run.base_layer_factor = core::ContentsRatioTable[kAbs][black] / 100.0;
  if (metallic >= 0 && metallic < core::kColorantSlots && core::ContentsRatioTable[kMet][metallic] != 0.0)
    run.effect_factor = core::ContentsRatioTable[kMet][metallic] / 100.0;
  run.effect = ChooseEffectRepresentative(work, run.job.target);
  run.base_flop = ChooseBaseFlopRepresentative(work);
  // The stages call evaluation and ranking only through these two members, so FormulateCandy can
  // put a wrapper around the evaluation before the stages start.
  run.evaluate = EvaluateCandyStep;
  run.rank = RankCandyBase;
  return run;
}

double CandyEffectShare(const CandyRun& run, double counted) {
  // With total 100, 30 counted, base factor 0.5 and effect factor 0.8, the counted part weighs 60,
  // 40 remains and the share is 32. The result turns negative once the weighted part exceeds the
  // total, hence the floors in Completion and BaseFlop.
  return (run.job.total - counted / run.base_layer_factor) * run.effect_factor;
}

// Optimises the amounts of f in place and returns the score of the result. Callers keep f together
// with that score, so the two must stay a pair.
double EvaluateCandyStep(const CandyRun& run, const CandyStep& step, CandyFormula& f) {
  const core::WorkRecord& w = core::WorkTable[run.job.work];
  engine::OptimizeFormula(run.job.work, run.job.total, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1],
                          f.counts[1], f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3],
                          step.iterations);
  // Taken after the optimisation, so that prediction, appearance and flop terms all see the final
  // amounts.
  const engine::GroupedFormula view = f.View();
  core::AngleSpectra prediction{};
  engine::SimulateFormulaReflectance(view, prediction, w.SubstrateSpectra);
  double score = engine::MultiAngleSpectralError(prediction, run.job.target, 0, step.mask);
  if (step.appearance) score += StageAppearanceTerms(run.job.work, view);
  const float flop_target = core::FlopTarget(core::WorkTable[run.job.work]);
  // A flop target of 0 means there is none, and the term is left out instead of pulling the factor
  // towards 0.
  if (step.flop_term && flop_target != 0.0f) score += std::abs(engine::FlopControlFactor(view) - flop_target);
  return score;
}

double RankCandyBase(const CandyRun& run, const CandyFormula& f) {
  static constexpr double kWeights[5] = {1.2, 1.1, 1.0, 0.9, 0.8};
  const FormulationJob& job = run.job;
  const core::WorkRecord& w = core::WorkTable[job.work];
  CandyFormula copy = f;
  const double s = copy.Total();
  // Scales the copy to the job's total so that formulas are compared at equal sums: at a sum of 80
  // and a total of 100 each amount is multiplied by 1.25. An empty formula is left alone to avoid
  // dividing by zero.
  if (s != 0.0)
    for (int g = 0; g < 4; ++g)
      for (double& a : copy.amounts[g]) a *= job.total / s;
  const engine::GroupedFormula view = copy.View();
  core::AngleSpectra prediction{};
  engine::SimulateFormulaReflectance(view, prediction, w.SubstrateSpectra);
  double de[10] = {};
  CompareToTarget(prediction, job.target_lab, job.geometries, de);
  return engine::FormulaObjective(de, job.target, prediction) +
         SpectralShapeTerm(job.target, prediction, job.geometries, job.bands, 0.5, kWeights, 8.0) +
         StageAppearanceTerms(job.work, view);
}

// Returns false on a stop, with final_input left empty. On success it holds the top pool's
// formulas in pool order, copied because the tables end with this call.
bool RunCandyStages(CandyRun& run, const std::function<void()>& texture_off, const std::function<void()>& texture_on,
                    std::vector<CandyFormula>& final_input) {
  auto tables = std::make_unique<CandyTables>();
  CandyStages stages(run, *tables);
  final_input.clear();
  texture_off();
  const bool absorbed = stages.BaseAbsorption();
  // Restored before the result is checked, so the texture setting also comes back when stage 0 was
  // stopped.
  texture_on();
  if (!absorbed) return false;
  // The short-circuit keeps the order and skips all later stages once one reports a stop.
  if (!(stages.Lead(kMet) && stages.Completion(kMet) && stages.Lead(kPearl) && stages.Completion(kPearl) &&
        stages.BaseFlop() && stages.Ranking() && stages.TopLayer()))
    return false;
  for (const Kept& e : tables->top) final_input.push_back(e.f);
  return true;
}

namespace {

using EvaluationWrapper = std::function<double(const CandyRun&, const CandyStep&, CandyFormula&, const CandyEvaluate&)>;

void FormulateCandy(std::stop_token stop, int threads, const EvaluationWrapper& wrapper) {
  BeginFormulation();
  core::ScopedSearchStop installed(stop);
  ScopedTextureKind texture_kind;
  const int work = core::CurrentWork;
  if (std::string problem = CandyJobProblem(work); !problem.empty()) {
    // A refused job ends here without EndStopped, so a refusal is not reported as a stop.
    RefuseCalculation(std::move(problem));
    return;
  }
  CandyRun run = PrepareCandyRun(work);
  // Must be set before the stages start, since every batch reads the stop token and the pool from
  // the job. The pool lives in this function and outlasts all uses of the pointer.
  run.job.stop = stop;
  FormulationPool pool(PoolThreads(threads));
  run.job.pool = &pool;
  if (wrapper)
    run.evaluate = [wrapper](const CandyRun& r, const CandyStep& step, CandyFormula& f) {
      return wrapper(r, step, f, EvaluateCandyStep);
    };
  FinalInput input;
  const int counts[2][4] = {{run.n.base_absorption, run.n.metallic, run.n.pearl, run.n.base_flop},
                            {run.n.top_absorption, 0, 0, run.n.top_flop}};
  // Copies all eight counts as one contiguous block, row 0 the base layer and row 1 the top layer;
  // top metallic and pearl are 0.
  std::copy(&counts[0][0], &counts[0][0] + 8, &input.counts[0][0]);
  // The output stage runs only when all candy stages finished. It stores the final status itself,
  // so nothing may follow on success; a stop in either part leads to EndStopped.
  const bool done = RunCandyStages(
                        run, [&] { texture_kind.Off(); }, [&] { texture_kind.Restore(); }, input.grouped) &&
                    RunCandidateOutput(run.job, input);
  if (!done) EndStopped();
}

}  // namespace

// The null wrapper becomes an empty function, so the evaluation set by PrepareCandyRun stays in
// place.
void FormulateCandyThread(std::stop_token stop, int threads) { FormulateCandy(stop, threads, nullptr); }

void FormulateCandyThread(std::stop_token stop, int threads, const EvaluationWrapper& evaluate) {
  FormulateCandy(stop, threads, evaluate);
}

}  // namespace calc
