/*
 * Searches for candy formulas stage by stage. Base absorption sets come first; metallic, pearl and
 * base flop-control colorants are then added to the best of them, a ranking carries up to ten
 * formulas on, and top-layer colorants are tried on those. RunCandyStages fixes the order, and the
 * CandyStages methods read pools in CandyTables that earlier methods filled, so they cannot be
 * rearranged. A screening stage lists its combinations, RunBatch optimises and scores them in
 * parallel, and the results enter small ranked pools in list order. PrepareCandyRun must come
 * before all this, as it sets target, factors and scoring functions.
 */
#include "engine/threads/candy_formulation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/amount_search_tables.h"
#include "core/data/calc_progress.h"
#include "core/data/calculation_state.h"
#include "core/data/colorant_tables.h"
#include "core/data/flop_target.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "engine/threads/formulation_pool.h"

namespace engine {

namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
// The selection sets of the top layer follow the four of the base layer, at 4 plus the class.
constexpr int kTopAbsorptionSet = 4 + core::kAbsorption, kTopFlopSet = 4 + core::kFlopControl;
// Ten parents with up to four kept formulas each fill the 40 places of the ranking, which cuts
// them back to ten.
constexpr int kParents = 10;
constexpr int kPerParent = 4;
constexpr int kAbsorptionPoolSize = 100;
constexpr int kRankingSize = kParents * kPerParent;
constexpr int kTopPoolSize = 40;

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

void LabOf(const core::Spectrum31& curve, double lab[3]) {
  core::ColourTriple xyz{}, l{};
  core::SpectrumToXYZ(curve, xyz, 99, 99);
  core::XYZToLab(xyz, l, 99, 99);
  for (int c = 0; c < 3; ++c) lab[c] = l[c];
}

// Relaxed order is enough for a bare progress number; a reader must not take it as a sign that
// other data is ready.
void SetStage(int stage) { core::CalcProgressBlock.CalcStage.store(stage, std::memory_order_relaxed); }

// A kept formula with its score and the stage's tag (the lead colorant of a lead pool).
struct Kept {
  CandyFormula f;
  double score = 0.0;
  int tag = -1;
};

// A ranked list of at most N formulas: appended while there is room, otherwise written
// over the last entry only when strictly better; then ordered by an exchange sort that
// never exchanges equal scores.
template <int N>
struct Pool {
  Kept entries[N];
  int count = 0;
  void Clear() { count = 0; }
  // Lower scores are better. In a full pool of four with scores 1, 2, 3 and 5, an offer of 5 is
  // turned away and an offer of 4 replaces the 5.
  void Offer(const Kept& e) {
    if (count < N) {
      entries[count++] = e;
    } else if (entries[N - 1].score > e.score) {
      entries[N - 1] = e;
    } else {
      return;
    }
    Order();
  }
  // Exchanges over a distance can still reorder ties: 2a, 2b, 1 becomes 1, 2b, 2a. A stable sort
  // could therefore keep other formulas.
  void Order() {
    for (int i = 0; i + 1 < count; ++i)
      for (int j = i + 1; j < count; ++j)
        if (entries[i].score > entries[j].score) std::swap(entries[i], entries[j]);
  }
};

// Advances a lexicographic index tuple of k positions over a items; false after the last.
bool NextTuple(std::vector<int>& idx, int a) {
  const int k = static_cast<int>(idx.size());
  for (int p = k - 1; p >= 0; --p) {
    // Position p may rise to a - k + p at most, which leaves room for the larger indices behind
    // it. With a = 5 and k = 3, the tuple 0 3 4 is followed by 1 2 3.
    if (idx[p] < a - k + p) {
      ++idx[p];
      for (int q = p + 1; q < k; ++q) idx[q] = idx[q - 1] + 1;
      return true;
    }
  }
  return false;
}

// Every choice of k of a, in lexicographic order of positions; one (empty) for k = 0.
std::vector<std::vector<int>> Choices(int a, int k) {
  std::vector<std::vector<int>> out;
  // Too few candidates, or more fixed colorants than places, give no choice at all, and the stage
  // using it then has nothing to screen.
  if (k < 0 || k > a) return out;
  std::vector<int> idx(k);
  for (int p = 0; p < k; ++p) idx[p] = p;
  do out.push_back(idx);
  while (k > 0 && NextTuple(idx, a));
  return out;
}

double SumOf(const CandyFormula& f, int group, int first, int n) {
  double s = 0.0;
  for (int k = first; k < first + n; ++k) s += f.amounts[group][k];
  return s;
}

void ClearGroup(CandyFormula& f, int g) {
  for (int k = 0; k < 6; ++k) f.ids[g][k] = -1, f.amounts[g][k] = 0.0;
  f.counts[g] = 0;
}

// The parent's base absorption (ids and amounts of positions 0..n_a-1) alone.
CandyFormula AbsorptionOf(const CandyRun& run, const CandyFormula& parent) {
  // Copying absorption alone drops the representative effect colorant that a parent was screened
  // with, so it cannot slip into the stages that choose the real ones.
  CandyFormula f;
  for (int k = 0; k < run.n.base_absorption; ++k)
    f.ids[kAbs][k] = parent.ids[kAbs][k], f.amounts[kAbs][k] = parent.amounts[kAbs][k];
  f.counts[kAbs] = run.n.base_absorption;
  return f;
}

// The base flop representative in flop-control position 0 at `amount` (count 0 without one).
void PutBaseFlop(const CandyRun& run, CandyFormula& f, double amount) {
  ClearGroup(f, kFlop);
  if (run.base_flop < 0) return;
  f.ids[kFlop][0] = run.base_flop;
  f.amounts[kFlop][0] = amount;
  f.counts[kFlop] = 1;
}

double BaseFlopAmount(const CandyRun& run, const CandyFormula& f) {
  // The id check keeps the amount of some other colorant in position 0 from being taken for the
  // representative's.
  return run.base_flop >= 0 && f.ids[kFlop][0] == run.base_flop ? f.amounts[kFlop][0] : 0.0;
}

// The appearance terms of a stage score while the texture kind asks for them.
double AppearanceTerms(const core::WorkRecord& w, const GroupedFormula& view) {
  double score = 0.0;
  // Kind 1 adds the image bands, kind 3 the texture values and kind 2 both. A first measured value
  // of 0 counts as no measurement, and its term is left out.
  const int kind = core::TextureKind;
  const double* substrate = w.SubstrateSpectra[2].data();
  if ((kind == 1 || kind == 2) && w.ImageStats.Rows[0][0][0] != 0.0f) {
    ImageBandValues bands{};
    PredictImageBands(view, bands, substrate);
    score += ImageBandDifference(w.ImageStats.Rows, bands);
  }
  if ((kind == 2 || kind == 3) && w.TextureValues[0] != 0.0f) {
    core::TextureValues predicted{}, measured{};
    PredictTexture(view, predicted, substrate);
    std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), measured.begin());
    score += TextureValuesDistance(measured, predicted);
  }
  return score;
}

// The spectral shape term of the final score: F x the weighted root-sum-square distances of
// the p-th powers, over the first five geometries the instrument has.
double ShapeTerm(const core::AngleSpectra& target, const core::AngleSpectra& predicted, int geometries,
                 double exponent, const double weights[5], double factor) {
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  double term = 0.0;
  for (int g = 0; g < std::min(geometries, 5); ++g) {
    double sum = 0.0;
    for (int b = 0; b < bands; ++b) {
      // Only the prediction is clamped. The target can go into pow as it is because
      // PrepareCandyRun has lifted its values of 0 or less to 0.0001. With exponent 0.5,
      // reflectances 0.25 and 0.16 differ by 0.1.
      const double d = std::pow(target[g][b], exponent) - std::pow(std::max(predicted[g][b], 0.0), exponent);
      sum += d * d;
    }
    term += weights[g] * std::sqrt(sum);
  }
  return factor * term;
}

CandyStep MakeStep(int stage, int iterations, std::initializer_list<int> angles, bool appearance, bool flop_term,
                   int row) {
  CandyStep s;
  s.stage = stage;
  s.iterations = iterations;
  // Angles are given from 1, the mask counts from 0: {2, 3, 4, 5} sets entries 1 to 4.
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
  double score = 0.0;
};

// Evaluates the screenings on the pool, then counts and takes them over in order. False
// when a stop was requested: a stopped optimisation is not a result.
template <typename Prepare, typename Commit>
bool RunBatch(const CandyRun& run, const CandyStep& step, std::vector<Screening>& batch, Prepare prepare,
              Commit commit) {
  if (run.stop.stop_requested()) return false;
  // Items run concurrently, so prepare may change nothing but the screening it is handed.
  run.pool->ForEach(batch.size(), [&](std::size_t i) {
    core::ScopedSearchStop stop(run.stop);
    if (run.stop.stop_requested()) return;
    prepare(batch[i], i);
    batch[i].score = run.evaluate(run, step, batch[i].f);
  });
  // Entries skipped by a stop still have score 0, which would rank as the best, so the whole batch
  // is given up.
  if (run.stop.stop_requested()) return false;
  // Committing in batch order on the calling thread makes the pools, ties included, independent of
  // which worker finished first.
  for (Screening& s : batch) {
    CountScreening(s.f, step.row);
    commit(s);
  }
  batch.clear();
  return true;
}

template <typename Commit>
bool RunBatch(const CandyRun& run, const CandyStep& step, std::vector<Screening>& batch, Commit commit) {
  return RunBatch(run, step, batch, [](Screening&, std::size_t) {}, commit);
}

// The thread's work area: every pool and list of one run.
struct CandyTables {
  Pool<kAbsorptionPoolSize> absorption;
  // The per-parent arrays share one index: metallic[p], pearl[p] and flop[p] all descend from
  // parents[p].
  CandyFormula parents[kParents];
  int parent_count = 0;
  LeadSets metallic_leads[kParents], pearl_leads[kParents];
  Pool<kPerParent> lead_pool[kParents];
  Pool<kPerParent> metallic[kParents], pearl[kParents], flop[kParents];
  Kept ranking[kRankingSize];
  int ranking_count = 0;
  CandyFormula carried[kParents];
  int carried_count = 0;
  Pool<kTopPoolSize> top;
};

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
  SetStage(0);
  t_.absorption.Clear();
  t_.parent_count = 0;
  CandyFormula start;
  // Absorption sets are screened together with one representative effect colorant, whose amount is
  // set in prepare below.
  if (run_.effect.kind >= 0) {
    start.ids[run_.effect.kind][0] = run_.effect.id;
    start.counts[run_.effect.kind] = 1;
  }
  const int n = run_.n.base_absorption;
  // Later stages loop over the parents, so a job without base absorption still needs one empty
  // parent to build on.
  if (n == 0) {
    t_.parents[0] = CandyFormula{};
    t_.parent_count = 1;
    return true;
  }
  const CandyLists lists = CandyListsOf(run_.work, kAbs);
  const int m = static_cast<int>(lists.must.size()), a = static_cast<int>(lists.may.size());
  std::vector<Screening> batch;
  // The must colorants are in each set and the rest is chosen from the may list: with n = 3, one
  // must and five may colorants there are 10 sets.
  for (const std::vector<int>& pick : Choices(a, n - m)) {
    Screening s;
    s.f = start;
    int k = 0;
    for (int id : lists.must) s.f.ids[kAbs][k++] = id;
    for (int p : pick) s.f.ids[kAbs][k++] = lists.may[p];
    s.f.counts[kAbs] = n;
    batch.push_back(s);
  }
  // The working formula is not cleared between combinations, so the flop representative,
  // placed after the first estimate, is in every later one.
  auto prepare = [this, n](Screening& s, std::size_t index) {
    CandyFormula& f = s.f;
    if (index > 0) PutBaseFlop(run_, f, 0.0);
    EstimateStartAmounts(1, run_.work, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1],
                         f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3]);
    // Whatever the estimate gave the effect colorant is replaced by the share that the absorption
    // leaves of the total.
    if (run_.effect.kind >= 0)
      f.amounts[run_.effect.kind][0] = CandyEffectShare(run_, SumOf(f, kAbs, 0, n));
    // The position in the batch decides this, not a shared flag, so parallel workers reproduce the
    // sequential course. Which combination comes first therefore affects its result.
    if (index == 0) PutBaseFlop(run_, f, 0.0);
  };
  if (!RunBatch(run_, step, batch, prepare, [this](Screening& s) { t_.absorption.Offer({s.f, s.score}); }))
    return false;
  // The pool keeps up to 100 sets, but no more than the best ten become parents.
  t_.parent_count = std::min(t_.absorption.count, kParents);
  for (int p = 0; p < t_.parent_count; ++p) t_.parents[p] = t_.absorption.entries[p].f;
  return true;
}

bool CandyStages::Lead(int kind) {
  static const CandyStep metallic = MakeStep(1, 2, {2, 3, 4}, true, false, core::MetallicPre);
  static const CandyStep pearl = MakeStep(3, 4, {1, 3, 5}, true, false, core::PearlPre);
  const CandyStep& step = kind == kMet ? metallic : pearl;
  SetStage(step.stage);
  LeadSets* leads = kind == kMet ? t_.metallic_leads : t_.pearl_leads;
  // All ten entries are reset, not just those in use, so nothing remains from an earlier pass.
  for (int p = 0; p < kParents; ++p) leads[p] = LeadSets{}, t_.lead_pool[p].Clear();
  const int n = kind == kMet ? run_.n.metallic : run_.n.pearl;
  if (n == 0) return true;
  const CandyLists lists = CandyListsOf(run_.work, kind);
  const LeadSets rule = LeadSetsFor(n, lists);
  // Where the selection alone settles the leads, all parents share them and no evaluation is
  // spent.
  if (!rule.by_evaluation) {
    for (int p = 0; p < t_.parent_count; ++p) leads[p] = rule;
    return true;
  }
  std::vector<Screening> batch;
  // Leads are evaluated only when no colorant is a must, so the may list is complete here. Twelve
  // candidates on ten parents make 120 screenings.
  for (int c : lists.may)
    for (int p = 0; p < t_.parent_count; ++p) {
      // A parent whose metallic stage kept nothing takes no further part.
      if (kind == kPearl && t_.metallic[p].count == 0) continue;
      Screening s;
      s.f = AbsorptionOf(run_, t_.parents[p]);
      s.f.ids[kind][0] = c;
      s.f.amounts[kind][0] = CandyEffectShare(run_, SumOf(s.f, kAbs, 0, run_.n.base_absorption));
      s.f.counts[kind] = 1;
      PutBaseFlop(run_, s.f, 0.0);
      s.parent = p;
      // The tag carries the colorant through the batch and the pool, from where it is read back as
      // a lead id.
      s.tag = c;
      batch.push_back(s);
    }
  if (!RunBatch(run_, step, batch, [this](Screening& s) { t_.lead_pool[s.parent].Offer({s.f, s.score, s.tag}); }))
    return false;
  // The best colorants of a parent, four at most, become its leads, so different parents can go on
  // with different ones.
  for (int p = 0; p < t_.parent_count; ++p) {
    LeadSets& l = leads[p];
    l.size = 1;
    l.count = t_.lead_pool[p].count;
    for (int k = 0; k < l.count; ++k) l.ids[k][0] = t_.lead_pool[p].entries[k].tag;
  }
  return true;
}

bool CandyStages::Completion(int kind) {
  static const CandyStep metallic = MakeStep(2, 4, {1, 2, 3, 4, 5}, true, false, core::MetallicLower);
  static const CandyStep pearl = MakeStep(4, 4, {1, 2, 3, 4, 5}, true, false, core::PearlLower);
  const bool is_pearl = kind == kPearl;
  const CandyStep& step = is_pearl ? pearl : metallic;
  SetStage(step.stage);
  Pool<kPerParent>* out = is_pearl ? t_.pearl : t_.metallic;
  for (int p = 0; p < kParents; ++p) out[p].Clear();
  const int n = is_pearl ? run_.n.pearl : run_.n.metallic;
  const int n_a = run_.n.base_absorption;
  // The next stage reads these pools in any case, so they are filled even when the kind is not
  // used: pearl takes over the metallic pools, and metallic keeps the parent itself as its one
  // entry.
  if (n == 0) {
    for (int p = 0; p < t_.parent_count; ++p) {
      if (is_pearl) {
        out[p] = t_.metallic[p];
      } else {
        Kept e;
        e.f = AbsorptionOf(run_, t_.parents[p]);
        PutBaseFlop(run_, e.f, BaseFlopAmount(run_, t_.parents[p]));
        out[p].Offer(e);
      }
    }
    return true;
  }
  const CandyLists lists = CandyListsOf(run_.work, kind);
  const LeadSets* leads = is_pearl ? t_.pearl_leads : t_.metallic_leads;
  std::vector<Screening> batch;
  for (int p = 0; p < t_.parent_count; ++p) {
    // The formulas the kind is added to: the parent itself, or its metallic formulas.
    std::vector<CandyFormula> sources;
    if (!is_pearl) {
      // The flop-control representative goes along with the amount the absorption stage found for
      // it.
      CandyFormula f = AbsorptionOf(run_, t_.parents[p]);
      PutBaseFlop(run_, f, BaseFlopAmount(run_, t_.parents[p]));
      sources.push_back(f);
    } else {
      for (int j = 0; j < t_.metallic[p].count; ++j) sources.push_back(t_.metallic[p].entries[j].f);
    }
    for (const CandyFormula& source : sources)
      for (int k = 0; k < leads[p].count; ++k)
        for (const std::array<int, 3>& ids : CompletionsOf(n, lists, leads[p], k)) {
          Screening s;
          s.f = source;
          ClearGroup(s.f, kPearl);
          double counted = SumOf(s.f, kAbs, 0, n_a);
          if (is_pearl) {
            // Reducing the metallics to 60 percent frees part of the total as a starting amount
            // for the pearls.
            for (int i = 0; i < s.f.counts[kMet]; ++i) s.f.amounts[kMet][i] *= 0.6;
            counted += SumOf(s.f, kMet, 0, s.f.counts[kMet]);
          } else {
            ClearGroup(s.f, kMet);
          }
          // The share can be small or negative when the formula is already full. The minimum of 2
          // keeps the start amounts positive: a share of 1 for two colorants starts them at 1
          // each.
          const double each = std::max(CandyEffectShare(run_, counted), 2.0) / n;
          for (int i = 0; i < n; ++i) s.f.ids[kind][i] = ids[i], s.f.amounts[kind][i] = each;
          s.f.counts[kind] = n;
          s.parent = p;
          batch.push_back(s);
        }
  }
  return RunBatch(run_, step, batch, [out](Screening& s) { out[s.parent].Offer({s.f, s.score}); });
}

bool CandyStages::BaseFlop() {
  static const CandyStep step = MakeStep(5, 10, {1, 2, 3, 4, 5}, true, false, core::FlopLower);
  SetStage(5);
  for (Pool<kPerParent>& pool : t_.flop) pool.Clear();
  const int n_f = run_.n.base_flop;
  if (n_f == 0) {
    for (int p = 0; p < t_.parent_count; ++p) {
      t_.flop[p] = t_.pearl[p];
      // The representative served the earlier stages only; a job without base flop-control
      // colorants must not keep it.
      for (int j = 0; j < t_.flop[p].count; ++j) ClearGroup(t_.flop[p].entries[j].f, kFlop);
    }
    return true;
  }
  const CandyLists lists = CandyListsOf(run_.work, kFlop);
  std::vector<Screening> batch;
  for (const std::array<int, 3>& ids : BaseFlopCombinations(n_f, lists))
    for (int p = 0; p < t_.parent_count; ++p)
      for (int j = 0; j < t_.pearl[p].count; ++j) {
        Screening s;
        s.f = t_.pearl[p].entries[j].f;
        // The real combination takes the place of the representative.
        ClearGroup(s.f, kFlop);
        // Effect amounts count at 95 percent, which leaves the flop-control colorants some of the
        // total even in a full formula.
        const double counted = SumOf(s.f, kAbs, 0, run_.n.base_absorption) +
                               0.95 * SumOf(s.f, kMet, 0, s.f.counts[kMet]) +
                               0.95 * SumOf(s.f, kPearl, 0, s.f.counts[kPearl]);
        // The minimum here is 0.5, so a share of 0.2 starts two colorants at 0.25 each.
        const double each = std::max(CandyEffectShare(run_, counted), 0.5) / n_f;
        for (int i = 0; i < n_f; ++i) s.f.ids[kFlop][i] = ids[i], s.f.amounts[kFlop][i] = each;
        s.f.counts[kFlop] = n_f;
        s.parent = p;
        batch.push_back(s);
      }
  return RunBatch(run_, step, batch, [this](Screening& s) { t_.flop[s.parent].Offer({s.f, s.score}); });
}

bool CandyStages::Ranking() {
  t_.ranking_count = 0;
  // Formulas of all parents now compete in one list. Their stage scores are dropped and replaced
  // by the rank score, which looks at colour and spectral shape together.
  for (int p = 0; p < t_.parent_count; ++p)
    for (int j = 0; j < t_.flop[p].count && t_.ranking_count < kRankingSize; ++j)
      t_.ranking[t_.ranking_count++] = Kept{t_.flop[p].entries[j].f, 0.0};
  if (run_.stop.stop_requested()) return false;
  run_.pool->ForEach(t_.ranking_count, [this](std::size_t i) {
    core::ScopedSearchStop stop(run_.stop);
    if (run_.stop.stop_requested()) return;
    t_.ranking[i].score = run_.rank(run_, t_.ranking[i].f);
  });
  if (run_.stop.stop_requested()) return false;
  // The exchange order is the same as in Pool::Order, so ties behave alike.
  for (int i = 0; i + 1 < t_.ranking_count; ++i)
    for (int j = i + 1; j < t_.ranking_count; ++j)
      if (t_.ranking[i].score > t_.ranking[j].score) std::swap(t_.ranking[i], t_.ranking[j]);
  t_.carried_count = std::min(t_.ranking_count, kParents);
  for (int k = 0; k < t_.carried_count; ++k) t_.carried[k] = t_.ranking[k].f;
  return true;
}

bool CandyStages::TopLayer() {
  static const CandyStep step = MakeStep(6, 2, {1, 2, 3, 4, 5}, true, true, core::AbsorptionUpper);
  SetStage(6);
  t_.top.Clear();
  const int n_ta = run_.n.top_absorption, n_tf = run_.n.top_flop;
  // Without top colorants the carried formulas pass on in ranking order. Their score of 0 is not
  // read again; only the order counts.
  if (n_ta == 0 && n_tf == 0) {
    for (int k = 0; k < t_.carried_count; ++k) t_.top.entries[t_.top.count++] = Kept{t_.carried[k], 0.0};
    return true;
  }
  const std::vector<std::array<int, 2>> absorption =
      TopAbsorptionCombinations(n_ta, CandyListsOf(run_.work, kTopAbsorptionSet));
  const std::vector<int> flops = TopFlopChoices(n_tf, CandyListsOf(run_.work, kTopFlopSet));
  std::vector<Screening> batch;
  // Each absorption choice meets each flop choice on each carried formula: 3 by 2 by 10 gives 60
  // screenings, of which the pool keeps 40.
  for (const std::array<int, 2>& ids : absorption)
    for (int flop : flops)
      for (int k = 0; k < t_.carried_count; ++k) {
        Screening s;
        s.f = t_.carried[k];
        for (int i = 0; i < n_ta; ++i) s.f.ids[kAbs][kCandyTopAbsorption0 + i] = ids[i];
        // An id of -1 means no top flop-control colorant; TopFlopChoices returns it as a single
        // choice so that the loop still runs once.
        s.f.ids[kFlop][kCandyTopFlop] = flop;
        batch.push_back(s);
      }
  return RunBatch(run_, step, batch, [this](Screening& s) { t_.top.Offer({s.f, s.score}); });
}

bool ValidSet(int set) { return set >= 0 && set < 8; }

}  // namespace

// The work index is not checked here; CandyJobProblem checks it before calling.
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

// An empty string means the job can be run; otherwise the first broken limit is reported. Three
// must metallics with a count of 2 give "More metallic colorants must be used (3) than a formula
// holds (2)."
std::string CandyJobProblem(int work) {
  if (work < 0 || work >= core::kWorkCount) return "There is no work to formulate.";
  const CandyCounts n = ReadCandyCounts(work);
  struct Limit {
    int set, count, most;
    const char* what;
  };
  const Limit limits[] = {{kAbs, n.base_absorption, 4, "absorption colorants in the base layer"},
                          {kMet, n.metallic, 3, "metallic colorants"},
                          {kPearl, n.pearl, 3, "pearl colorants"},
                          {kFlop, n.base_flop, 2, "flop-control colorants in the base layer"},
                          {kTopAbsorptionSet, n.top_absorption, 2, "absorption colorants in the top layer"},
                          {kTopFlopSet, n.top_flop, 1, "flop-control colorant in the top layer"}};
  for (const Limit& l : limits) {
    if (l.count < 0 || l.count > l.most)
      return "A candy formula holds at most " + std::to_string(l.most) + " " + l.what + ".";
    const int must = static_cast<int>(CandyListsOf(work, l.set).must.size());
    if (must > l.count)
      return "More " + std::string(l.what) + " must be used (" + std::to_string(must) + ") than a formula holds (" +
             std::to_string(l.count) + ").";
  }
  return {};
}

CandyLists CandyListsOf(int work, int set) {
  CandyLists l;
  if (!ValidSet(set)) return l;
  const core::WorkRecord& w = core::WorkTable[work];
  // Base and top sets of a class share one colorant count, hence the remainder: set 4 + c uses the
  // count of class c.
  const int count = std::clamp(core::ColorantCount[set % 4], 0, core::kColorantSlots);
  for (int id = 0; id < count; ++id) {
    // State 1 allows a colorant and state 2 demands it, so no id is in both lists. Ids come out
    // ascending, and the order of the combinations rests on that.
    if (w.SelectionStates[set][id] == 1) l.may.push_back(id);
    if (w.SelectionStates[set][id] == 2) l.must.push_back(id);
  }
  return l;
}

EffectRepresentative ChooseEffectRepresentative(int work, const core::AngleSpectra& target) {
  EffectRepresentative r;
  const CandyCounts n = ReadCandyCounts(work);
  const int standard =
      core::StdMetallicIndex >= 0 && core::StdMetallicIndex < core::kColorantSlots ? core::StdMetallicIndex : -1;
  auto contains = [](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); };
  if (n.metallic > 0) {
    const CandyLists l = CandyListsOf(work, kMet);
    // A single must metallic is taken outright. With two or three, or with none, the standard
    // metallic is preferred if it is in the list, and the first entry otherwise.
    const std::size_t u = l.must.size();
    if (u == 1)
      r.id = l.must.front();
    else if (u >= 2 && u <= 3)
      r.id = standard >= 0 && contains(l.must, standard) ? standard : l.must.front();
    else if (u == 0)
      r.id = standard >= 0 && contains(l.may, standard) ? standard : l.may.empty() ? -1 : l.may.front();
    if (r.id >= 0) r.kind = kMet;
    return r;
  }
  if (n.pearl > 0) {
    const CandyLists l = CandyListsOf(work, kPearl);
    if (!l.must.empty()) {
      r.id = l.must.front();
    } else if (Geometries() > 1) {
      // The pearl closest in hue to the target at the second geometry.
      double t[3];
      LabOf(target[1], t);
      const double tc = std::hypot(t[1], t[2]);
      double best = 100000.0;
      for (int id : l.may) {
        double p[3];
        LabOf(core::EpLevelSpectraW[id][1][1], p);
        const double da = t[1] - p[1], db = t[2] - p[2], dc = tc - std::hypot(p[1], p[2]);
        // Squared hue difference: what remains of the a/b distance after the chroma difference is
        // taken out. A target at (3, 4) and a pearl at (5, 0) both have chroma 5, so the result is
        // 4 + 16 - 0 = 20. On a tie the lower id stays.
        const double dh2 = da * da + db * db - dc * dc;
        if (dh2 < best) best = dh2, r.id = id;
      }
    }
    if (r.id >= 0) r.kind = kPearl;
    return r;
  }
  // A job with neither metallics nor pearls still uses the standard metallic as its
  // representative, if there is one.
  if (standard >= 0) r.id = standard, r.kind = kMet;
  return r;
}

// A must colorant goes before an allowed one; -1 makes PutBaseFlop leave the group empty.
int ChooseBaseFlopRepresentative(int work) {
  const CandyLists l = CandyListsOf(work, kFlop);
  if (!l.must.empty()) return l.must.front();
  if (!l.may.empty()) return l.may.front();
  return -1;
}

LeadSets LeadSetsFor(int n, const CandyLists& lists) {
  LeadSets l;
  const int u = static_cast<int>(lists.must.size()), v = static_cast<int>(lists.may.size());
  if (n <= 0) return l;
  // Must colorants belong to every combination, so together they form the one lead set.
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

std::vector<std::array<int, 3>> CompletionsOf(int n, const CandyLists& lists, const LeadSets& leads, int k) {
  std::vector<std::array<int, 3>> out;
  if (k < 0 || k >= leads.count) return out;
  const int g = leads.size;
  const bool two_must = lists.must.size() == 2;
  std::vector<int> remaining;
  for (int id : lists.may) {
    bool used = false;
    // Leads before k are excluded as well, so no combination is tried twice: with leads 4 and 7,
    // the pair 4 and 7 arises under 4 only.
    for (int j = 0; j <= k; ++j) used = used || id == leads.ids[j][0] || (two_must && id == leads.ids[j][1]);
    if (!used) remaining.push_back(id);
  }
  // When the lead set already fills the formula there is one empty pick, which yields the lead set
  // alone.
  for (const std::vector<int>& pick : Choices(static_cast<int>(remaining.size()), n - g)) {
    std::array<int, 3> ids = {-1, -1, -1};
    for (int i = 0; i < g; ++i) ids[i] = leads.ids[k][i];
    for (std::size_t i = 0; i < pick.size(); ++i) ids[g + i] = remaining[pick[i]];
    out.push_back(ids);
  }
  return out;
}

std::vector<std::array<int, 3>> BaseFlopCombinations(int n_f, const CandyLists& lists) {
  std::vector<std::array<int, 3>> out;
  const int u = static_cast<int>(lists.must.size());
  // The id array holds three places, which bounds n_f.
  if (n_f <= 0 || u > n_f || n_f > 3) return out;
  for (const std::vector<int>& pick : Choices(static_cast<int>(lists.may.size()), n_f - u)) {
    std::array<int, 3> ids = {-1, -1, -1};
    int k = 0;
    // Allowed colorants go before the must ones here, the reverse of TopAbsorptionCombinations,
    // and this settles their positions in the formula.
    for (int p : pick) ids[k++] = lists.may[p];
    for (int id : lists.must) ids[k++] = id;
    out.push_back(ids);
  }
  return out;
}

std::vector<std::array<int, 2>> TopAbsorptionCombinations(int n_ta, const CandyLists& lists) {
  std::vector<std::array<int, 2>> out;
  const int u = static_cast<int>(lists.must.size());
  if (n_ta < 0 || n_ta > 2 || u > n_ta) return out;
  // With n_ta = 0 the single empty pick yields one pair of -1, so top flop-control colorants are
  // still tried.
  for (const std::vector<int>& pick : Choices(static_cast<int>(lists.may.size()), n_ta - u)) {
    std::array<int, 2> ids = {-1, -1};
    int k = 0;
    for (int id : lists.must) ids[k++] = id;
    for (int p : pick) ids[k++] = lists.may[p];
    out.push_back(ids);
  }
  return out;
}

std::vector<int> TopFlopChoices(int n_tf, const CandyLists& lists) {
  if (n_tf == 0) return {-1};
  if (n_tf != 1) return {};
  if (!lists.must.empty()) return {lists.must.front()};
  // An empty list here means a colorant is required but none is selected, and the top stage then
  // has nothing to screen.
  return lists.may;
}

CandyRun PrepareCandyRun(int work) {
  CandyRun run;
  run.work = work;
  const core::WorkRecord& w = core::WorkTable[work];
  run.n = ReadCandyCounts(work);
  run.total = core::FormulaTotal(w) != 0.0 ? core::FormulaTotal(w) : 100.0;
  const int black = core::StdBlackIndex, metallic = core::StdMetallicIndex;
  // Ratios are percentages. A ratio of 0 is passed over, which matters because CandyEffectShare
  // divides by this factor.
  if (black >= 0 && black < core::kColorantSlots && core::ContentsRatioTable[kAbs][black] != 0.0)
    run.base_layer_factor = core::ContentsRatioTable[kAbs][black] / 100.0;
  if (metallic >= 0 && metallic < core::kColorantSlots && core::ContentsRatioTable[kMet][metallic] != 0.0)
    run.effect_factor = core::ContentsRatioTable[kMet][metallic] / 100.0;
  run.geometries = Geometries();
  run.target = w.TargetSpectra;
  for (int g = 0; g < run.geometries; ++g) {
    for (double& v : run.target[g])
      if (v <= 0.0) v = 0.0001;
    LabOf(run.target[g], run.target_lab[g]);
  }
  run.effect = ChooseEffectRepresentative(work, run.target);
  run.base_flop = ChooseBaseFlopRepresentative(work);
  // The stages call evaluate and rank through the run. Its stop token and pool are not set here;
  // the caller must supply a pool before RunCandyStages.
  run.evaluate = EvaluateCandyStep;
  run.rank = RankCandyBase;
  return run;
}

// What the counted amounts leave of the total, put on the effect colorants' scale. With total 100,
// counted 30 and factors 0.5 and 0.9 the share is (100 - 60) * 0.9 = 36. A large counted amount
// makes it negative, so Completion and BaseFlop set a minimum.
double CandyEffectShare(const CandyRun& run, double counted) {
  return (run.total - counted / run.base_layer_factor) * run.effect_factor;
}

double EvaluateCandyStep(const CandyRun& run, const CandyStep& step, CandyFormula& f) {
  const core::WorkRecord& w = core::WorkTable[run.work];
  // The formula is optimised in place, so the pools keep the optimised amounts, not the start
  // amounts.
  OptimizeFormula(run.work, run.total, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1],
                  f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3], step.iterations);
  const GroupedFormula view = f.View();
  core::AngleSpectra prediction{};
  SimulateFormulaReflectance(view, prediction, w.SubstrateSpectra);
  double score = MultiAngleSpectralError(prediction, run.target, 0, step.mask);
  if (step.appearance) score += AppearanceTerms(w, view);
  const double flop_target = w.ImageValues[0];  // core::FlopTarget
  // A flop target of 0 means none is set.
  if (step.flop_term && flop_target != 0.0f) score += std::abs(FlopControlFactor(view) - flop_target);
  return score;
}

double RankCandyBase(const CandyRun& run, const CandyFormula& f) {
  // Earlier geometries weigh more in the shape term.
  static constexpr double kWeights[5] = {1.2, 1.1, 1.0, 0.9, 0.8};
  const core::WorkRecord& w = core::WorkTable[run.work];
  CandyFormula copy = f;
  double s = 0.0;
  for (int g = 0; g < 4; ++g)
    for (double a : copy.amounts[g]) s += a;
  // Scaling to the run's total makes formulas of different sums comparable: a sum of 80 for a
  // total of 100 is multiplied by 1.25. The copy leaves the kept amounts as they were, and an
  // empty formula is not scaled.
  if (s != 0.0)
    for (int g = 0; g < 4; ++g)
      for (double& a : copy.amounts[g]) a *= run.total / s;
  const GroupedFormula view = copy.View();
  core::AngleSpectra prediction{};
  SimulateFormulaReflectance(view, prediction, w.SubstrateSpectra);
  // Entries beyond the measured geometries stay 0.
  double de[10] = {};
  for (int g = 0; g < run.geometries; ++g) {
    double lab[3];
    LabOf(prediction[g], lab);
    de[g] = core::DeltaEab(core::ColourTriple{lab[0], lab[1], lab[2]},
                           core::ColourTriple{run.target_lab[g][0], run.target_lab[g][1], run.target_lab[g][2]});
  }
  return FormulaObjective(de, run.target, prediction) +
         ShapeTerm(run.target, prediction, run.geometries, 0.5, kWeights, 8.0) + AppearanceTerms(w, view);
}

bool RunCandyStages(CandyRun& run, const std::function<void()>& texture_off, const std::function<void()>& texture_on,
                    std::vector<CandyFormula>& final_input) {
  auto tables = std::make_unique<CandyTables>();
  CandyStages stages(run, *tables);
  final_input.clear();
  texture_off();
  const bool absorbed = stages.BaseAbsorption();
  // Called before the result is looked at, so that texture is switched on again after a stop as
  // well.
  texture_on();
  if (!absorbed) return false;
  // The order is binding: the pearl leads read the metallic pools, and each later stage builds on
  // the one before. The chain ends at the first stage that was stopped.
  if (!(stages.Lead(kMet) && stages.Completion(kMet) && stages.Lead(kPearl) && stages.Completion(kPearl) &&
        stages.BaseFlop() && stages.Ranking() && stages.TopLayer()))
    return false;
  // The formulas are copied out best first, since the tables end with this function. After a stop
  // final_input stays empty.
  for (int k = 0; k < tables->top.count; ++k) final_input.push_back(tables->top.entries[k].f);
  return true;
}

}  // namespace engine
