/*
 * Builds multi-layer colour formulas stage by stage, widening a small set of good partial formulas
 * rather than trying every full combination. PrepareMultiLayerRun fixes the run's totals, target
 * and representative colorants. RunMultiLayerStage is then called for stages 0 to 9 in order,
 * because each stage reads what earlier ones left in the shared MultiLayerStages: parents, lead
 * sets, metallic pools and carried pools. A stage enumerates colorant choices into batches, which
 * EvaluateBatch optimises and scores, on the pool if there is one, and commits in enumeration
 * order to small ranked pools. A stage returns false only when a stop was requested.
 * GatherFinalInputSet merges the carried pools into one ranked list.
 */
#include "engine/threads/multi_layer_formulation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/amount_search_tables.h"
#include "core/data/calc_progress.h"
#include "core/data/calculation_state.h"
#include "core/data/colorant_tables.h"
#include "core/data/flop_target.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/start_amounts.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "engine/threads/formulation_pool.h"

namespace engine {

namespace {

// These values serve both as the class stored in a slot and as array indices. Loops over classes 0
// to 2 rely on flop control being the last one.
constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
constexpr int kBase = 0, kTop = 1;
// Most colorants a formula takes of each class in one layer. The 6 is also the width of the id and
// amount arrays that stage 0 fills, so the two must change together.
constexpr int kGroupLimit[4] = {6, 3, 3, 3};
// Bounds how many evaluations wait in memory. It does not influence the ranking, since results are
// committed in enumeration order whatever the batch size.
constexpr int kChunk = 512;
// The type mark of the top-coat matting material among the flop-control colorants.
constexpr int kTopCoatMatting = 7;

// Numbers the eight groups, base layer first: base pearl is 2, top absorption 4, top pearl 6.
// GroupsBefore depends on this order matching the order in which the stages add groups.
int Group(int layer, int cls) { return layer * 4 + cls; }

void LabOf(const core::Spectrum31& curve, double lab[3]) {
  core::ColourTriple xyz{}, l{};
  core::SpectrumToXYZ(curve, xyz, 99, 99);
  core::XYZToLab(xyz, l, 99, 99);
  for (int c = 0; c < 3; ++c) lab[c] = l[c];
}

// Guards table lookups by id, because an empty slot or an unset representative is -1.
bool IsColorant(int id) { return id >= 0 && id < core::kColorantSlots; }

// The may-use (state 1) and must-use (state 2) colorants of a kind and layer, by id.
struct Lists {
  std::vector<int> may, must;
  // Colorants a formula takes from this group, with the must-use ones counted in.
  int per_formula = 0;
};

Lists ListsOf(int work, int layer, int kind) {
  Lists l;
  const core::WorkRecord& w = core::WorkTable[work];
  l.per_formula = w.ColorantCounts[Group(layer, kind)];
  const int count = std::clamp(core::ColorantCount[kind], 0, core::kColorantSlots);
  // Ids go in ascending order, so enumeration order, and with it the outcome between equal scores,
  // is reproducible.
  for (int id = 0; id < count; ++id) {
    const int state = w.SelectionStates[Group(layer, kind)][id];
    if (state == 1) l.may.push_back(id);
    if (state == 2) l.must.push_back(id);
  }
  return l;
}

// Calls visit(positions) for every choice of r of n positions in lexicographic order (the
// last position fastest); once with no position for r = 0, never for r outside 0..n.
// Stops and returns false as soon as visit does.
template <typename Visit>
bool ForEachChoice(int n, int r, Visit visit) {
  // An impossible choice counts as finished, not as stopped. The caller then simply gets no
  // candidates.
  if (r < 0 || r > n) return true;
  std::vector<int> idx(r);
  for (int p = 0; p < r; ++p) idx[p] = p;
  while (true) {
    if (!visit(static_cast<const std::vector<int>&>(idx))) return false;
    // Finds the rightmost position that can still move up. With n = 4 and r = 2, {0, 3} has its
    // last position at the limit 3, so the first moves to 1 and the next is reset to 2, giving {1,
    // 2}. For r = 0, p is -1 and the loop ends after its single visit.
    int p = r - 1;
    while (p >= 0 && idx[p] == n - r + p) --p;
    if (p < 0) return true;
    ++idx[p];
    for (int q = p + 1; q < r; ++q) idx[q] = idx[q - 1] + 1;
  }
}

void SetStage(int stage) { core::CalcProgressBlock.CalcStage.store(stage, std::memory_order_relaxed); }

// Shows `f` as the formula being worked on and counts one evaluation of progress row `row`.
void CountEvaluation(const MultiLayerFormula& f, int row) {
  // Copies all slots, not just the used ones, so colorants of a longer formula shown earlier do
  // not linger. EvaluateBatch calls this on its own thread after the parallel part.
  core::CalcProgressRecord& b = core::CalcProgressBlock;
  for (int k = 0; k < core::kSlotCount; ++k) {
    b.slotIds[k].store(f.ids[k], std::memory_order_relaxed);
    b.slotLayers[k].store(f.layers[k], std::memory_order_relaxed);
    b.slotClasses[k].store(f.classes[k], std::memory_order_relaxed);
    b.slotAmounts[k].store(f.amounts[k], std::memory_order_relaxed);
  }
  core::CountCalculation(row);
}

// Optimises `f` in place and returns its score: the spectral error over every measured
// geometry, with the image and texture terms when `appearance` (as the texture kind in force
// says), and with the flop-control term when `flop_term` and the target has a value.
// Thread-safe; writes no progress.
double EvaluateFormula(const MultiLayerRun& run, MultiLayerFormula& f, int iterations, bool appearance,
                       bool flop_term) {
  const core::WorkRecord& w = core::WorkTable[run.work];
  // The amounts in `f` are overwritten here, so the prediction and every score term below describe
  // the optimised formula, not the start.
  OptimizeSlotFormula(run.work, run.base_total, run.top_total, f.ids, f.layers, f.classes, f.amounts, iterations);
  core::AngleSpectra prediction{};
  SimulateSlotsReflectance(f.ids, f.amounts, f.layers, f.classes, prediction, w.SubstrateSpectra);
  double score = MultiAngleSpectralError(prediction, run.target, 0, run.angle_flags);
  if (appearance) {
    // Kind 1 adds the image term, 3 the texture term and 2 both. A first measured value of 0
    // leaves the corresponding term out.
    const int kind = core::TextureKind;
    const double* substrate = w.SubstrateSpectra[2].data();
    if ((kind == 1 || kind == 2) && w.ImageStats.Rows[0][0][0] != 0.0f) {
      ImageBandValues bands{};
      PredictImageBandsSlots(f.ids, f.amounts, f.layers, f.classes, bands, substrate);
      score += ImageBandDifference(w.ImageStats.Rows, bands);
    }
    if ((kind == 2 || kind == 3) && w.TextureValues[0] != 0.0f) {
      core::TextureValues predicted{}, measured{};
      PredictTextureSlots(f.ids, f.amounts, f.layers, f.classes, predicted, substrate);
      std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), measured.begin());
      score += TextureValuesDistance(measured, predicted);
    }
  }
  // A target of 0 means there is no flop target. Otherwise the absolute difference is added: a
  // factor of 1.2 against a target of 1.5 costs 0.3.
  if (flop_term && run.flop_target != 0.0f)
    score += std::abs(FlopControlFactorOfSlots(f.ids, f.amounts, f.layers, f.classes) - run.flop_target);
  return score;
}

// One evaluation of a stage: the formula, the parent it belongs to, the stage's tag, and
// its score once evaluated.
struct Evaluation {
  MultiLayerFormula f;
  int parent = 0;
  int tag = -1;
  // Only stage 0 sets this; its preparation treats index 0 differently from the rest.
  int index = 0;  // position in the stage's enumeration
  double score = 0.0;
};

// What distinguishes one stage's evaluations from another's: the progress row they count in, the
// optimiser iterations, and the optional score terms.
struct StageSettings {
  int row;
  int iterations;
  bool appearance;
  bool flop_term;
};

// Evaluates the batch (after `prepare` on each), on the pool where there is one, then takes
// the results over in order. False when a stop was requested: the batch is dropped, since a
// stopped optimisation is not a result.
template <typename Prepare, typename Commit>
bool EvaluateBatch(const MultiLayerRun& run, std::vector<Evaluation>& batch, const StageSettings& s, Prepare prepare,
                   Commit commit) {
  if (run.stop.stop_requested()) return false;
  auto one = [&](std::size_t i) {
    core::ScopedSearchStop stop(run.stop);
    // Items that start after a stop return at once and keep a score of 0.0, which would rank as a
    // perfect match. The check after the pool has finished keeps them from being committed.
    if (run.stop.stop_requested()) return;
    // Runs on a pool thread, so a `prepare` may write only to its own evaluation and must treat
    // the run as read-only.
    prepare(batch[i]);
    batch[i].score = EvaluateFormula(run, batch[i].f, s.iterations, s.appearance, s.flop_term);
  };
  if (run.pool != nullptr) {
    run.pool->ForEach(batch.size(), one);
  } else {
    for (std::size_t i = 0; i < batch.size(); ++i) one(i);
  }
  if (run.stop.stop_requested()) return false;
  // Taking results over in order, on one thread, lets `commit` change the pools without locking
  // and gives the same ranking for any number of threads.
  for (Evaluation& e : batch) {
    CountEvaluation(e.f, s.row);
    commit(e);
  }
  // Emptied for the caller to refill. After a stop the batch is left as it is, and the caller must
  // give up the stage.
  batch.clear();
  return true;
}

void NoPrepare(Evaluation&) {}

// Sets the texture kind to 0 for its lifetime and puts the value it found back on every exit.
class TextureKindOff {
 public:
  // Changes a global that EvaluateFormula reads, so an instance must be created before a batch
  // starts and outlive it.
  TextureKindOff() : saved_(core::TextureKind) { core::TextureKind = 0; }
  ~TextureKindOff() { core::TextureKind = saved_; }
  TextureKindOff(const TextureKindOff&) = delete;
  TextureKindOff& operator=(const TextureKindOff&) = delete;

 private:
  std::int32_t saved_;
};

// ---- CalcStage 0: base absorption.

bool BaseAbsorptionStage(const MultiLayerRun& run, MultiLayerStages& t) {
  SetStage(0);
  t.base_absorption.Clear();
  t.parent_count = 0;
  // The appearance terms stay out while the absorption colorants are chosen.
  TextureKindOff texture_off;
  const Lists abs = ListsOf(run.work, kBase, kAbs);
  const int na = abs.per_formula;
  // Without base absorption colorants one empty parent is kept, since the later stages loop over
  // parents and would otherwise produce nothing.
  if (na <= 0) {
    t.parents[0] = MultiLayerEntry{};
    t.parent_count = 1;
    return true;
  }
  const int m = static_cast<int>(abs.must.size());
  const int a = static_cast<int>(abs.may.size());
  // Colorants still to be chosen from the may-use list once the must-use ones are in. If that list
  // is too short, no combination is visited and the stage ends with no parents.
  const int k = na - m;

  auto prepare = [&run, na](Evaluation& e) {
    std::int32_t ids[4][6];
    double amounts[4][6] = {};
    int counts[4] = {na, 0, 0, 0};
    for (auto& g : ids) std::fill(std::begin(g), std::end(g), -1);
    for (int i = 0; i < na; ++i) ids[kAbs][i] = e.f.ids[i];
    // The representative effect colorant stands in for the metallic or pearl not chosen yet, so
    // the absorption colorants are judged in a plausible base layer.
    if (run.effect_id >= 0) {
      ids[run.effect_class][0] = run.effect_id;
      counts[run.effect_class] = 1;
    }
    // The flop-control group as the enumeration leaves it: empty for the stage's first
    // combination, the representative for every later one.
    if (e.index > 0 && run.base_flop >= 0) {
      ids[kFlop][0] = run.base_flop;
      counts[kFlop] = 1;
    }
    EstimateStartAmounts(1, run.work, ids[0], amounts[0], counts[0], ids[1], amounts[1], counts[1], ids[2],
                         amounts[2], counts[2], ids[3], amounts[3], counts[3]);
    // Scales the absorption, metallic and pearl amounts to the base total; flop control is left
    // out of the sum. A sum of 80 with a base total of 100 multiplies each by 1.25. A zero sum is
    // not divided by.
    double s = 0.0;
    for (int g = 0; g < 3; ++g)
      for (int i = 0; i < counts[g]; ++i) s += amounts[g][i];
    if (run.base_total != 0.0 && s != 0.0)
      for (int g = 0; g < 3; ++g)
        for (int i = 0; i < counts[g]; ++i) amounts[g][i] *= run.base_total / s;
    // Puts the flop-control representative in at amount 0 for every combination, the first
    // included, overriding whatever the estimate gave it.
    if (run.base_flop >= 0) {
      ids[kFlop][0] = run.base_flop;
      amounts[kFlop][0] = 0.0;
      counts[kFlop] = 1;
    }
    for (int g = 0; g < 4; ++g)
      for (int i = 0; i < counts[g]; ++i) {
        // The ratio is a percentage, and 0 leaves the amount unchanged. An amount of 30 with a
        // ratio of 80 becomes 24. This follows the scaling to the base total, so the converted
        // amounts need not add up to it.
        const double factor = IsColorant(ids[g][i]) ? core::ContentsRatioTable[g][ids[g][i]] : 0.0;
        if (factor != 0.0) amounts[g][i] *= factor / 100.0;
      }
    // Groups are appended in class order, which puts the absorption colorants in the first `na`
    // slots, where `commit` reads them.
    MultiLayerFormula f;
    for (int g = 0; g < 4; ++g)
      for (int i = 0; i < counts[g]; ++i) f.Append(ids[g][i], kBase, g, amounts[g][i]);
    e.f = f;
  };
  // Keeps only the absorption colorants with their optimised amounts. The representatives
  // influenced the score but are dropped, because the effect stages choose the real ones.
  auto commit = [&t, na](Evaluation& e) {
    MultiLayerEntry entry;
    for (int i = 0; i < na; ++i) entry.f.Append(e.f.ids[i], kBase, kAbs, e.f.amounts[i]);
    entry.score = e.score;
    t.base_absorption.Offer(entry);
  };

  std::vector<Evaluation> batch;
  int index = 0;
  const StageSettings settings{core::AbsorptionLower, 2, false, false};
  const bool done = ForEachChoice(a, k, [&](const std::vector<int>& pick) {
    Evaluation e;
    // The combination's ids wait in the first slots until the evaluation prepares them.
    for (int id : abs.must) e.f.ids[e.f.count++] = static_cast<std::int16_t>(id);
    for (int p : pick) e.f.ids[e.f.count++] = static_cast<std::int16_t>(abs.may[p]);
    e.index = index++;
    batch.push_back(e);
    if (batch.size() < kChunk) return true;
    return EvaluateBatch(run, batch, settings, prepare, commit);
  });
  // The last batch is usually only partly filled and is evaluated here. An empty one is skipped.
  if (!done || (!batch.empty() && !EvaluateBatch(run, batch, settings, prepare, commit))) return false;
  // The pool is in ascending order of score, so the parents are its best combinations, the best
  // first.
  t.parent_count = std::min(MultiLayerStages::kParents, t.base_absorption.Count());
  for (int p = 0; p < t.parent_count; ++p) t.parents[p] = t.base_absorption[p];
  return true;
}

// ---- CalcStage 1 and 3: the lead sets of an effect kind.

bool LeadStage(const MultiLayerRun& run, MultiLayerStages& t, int kind) {
  const bool pearl = kind == kPearl;
  SetStage(pearl ? 3 : 1);
  MultiLayerStages::LeadSets* leads = pearl ? t.pearl_leads : t.metallic_leads;
  // Cleared before any early return, so EffectStage cannot pick up lead sets from an earlier run.
  for (int p = 0; p < MultiLayerStages::kParents; ++p) leads[p] = MultiLayerStages::LeadSets{};
  const Lists l = ListsOf(run.work, kBase, kind);
  const int n = l.per_formula;
  if (n <= 0) return true;
  const int v = static_cast<int>(l.must.size());
  const int w = static_cast<int>(l.may.size());
  if (v > 3 || v > n) return true;  // no lead set; refused when the job starts
  // Must-use colorants belong in every formula, so together they form the single lead set of each
  // parent. EffectStage then chooses only the remaining n - v.
  if (v >= 1) {
    for (int p = 0; p < t.parent_count; ++p) {
      for (int i = 0; i < v; ++i) leads[p].ids[0][i] = l.must[i];
      leads[p].sizes[0] = v;
      leads[p].count = 1;
    }
    return true;
  }
  // With few enough candidates each one leads in turn and no trial is needed; -1 means there are
  // too many and they have to be ranked first.
  const int fixed = LeadSetCount(w, n);
  if (fixed >= 0) {
    for (int p = 0; p < t.parent_count; ++p) {
      for (int i = 0; i < fixed; ++i) leads[p].ids[i][0] = l.may[i], leads[p].sizes[i] = 1;
      leads[p].count = fixed;
    }
    return true;
  }
  // Every may-use colorant alone on every parent; the four best of each parent lead.
  std::vector<MultiLayerPool> trials(t.parent_count, MultiLayerPool(4));
  std::vector<Evaluation> batch;
  for (int m : l.may)
    for (int p = 0; p < t.parent_count; ++p) {
      Evaluation e;
      // Only the absorption part of the parent is taken. The pearl trials therefore also run
      // without the metallic colorants already found.
      e.f = t.parents[p].f.GroupsBefore(Group(kBase, kMet));
      // The start amount is what the absorption leaves of the base total, converted by the two
      // factors. With a total of 100, absorption 20, base factor 0.8 and effect factor 0.5 it is
      // (100 - 25) x 0.5 = 37.5.
      const double a = t.parents[p].f.Sum(kBase, kAbs);
      // No floor: a negative start goes to the optimiser as it is.
      e.f.Append(m, kBase, kind, (run.base_total - a / run.base_factor) * run.effect_factor);
      if (run.base_flop >= 0) e.f.Append(run.base_flop, kBase, kFlop, 0.0);
      e.parent = p;
      // Remembers which colorant was tried, so the ranking can be turned back into lead ids
      // without searching the slots.
      e.tag = m;
      batch.push_back(e);
    }
  const StageSettings settings{pearl ? core::PearlPre : core::MetallicPre, pearl ? 4 : 2, false, false};
  if (!EvaluateBatch(run, batch, settings, NoPrepare,
                     [&](Evaluation& e) { trials[e.parent].Offer(MultiLayerEntry{e.f, e.score, e.tag}); }))
    return false;
  // Leads are stored best first. That order matters, because EffectStage leaves earlier leads out
  // of the later leads' candidates.
  for (int p = 0; p < t.parent_count; ++p) {
    for (int i = 0; i < trials[p].Count(); ++i) leads[p].ids[i][0] = trials[p][i].tag, leads[p].sizes[i] = 1;
    leads[p].count = trials[p].Count();
  }
  return true;
}

// ---- CalcStage 2 and 4: every lead set completed to the kind's count.

bool EffectStage(const MultiLayerRun& run, MultiLayerStages& t, int kind) {
  const bool pearl = kind == kPearl;
  SetStage(pearl ? 4 : 2);
  // The pearl stage reads the metallic pools and writes the carried ones, so the formulas it
  // builds on stay unchanged while batches are committed.
  MultiLayerPool* out = pearl ? t.carried : t.metallic;
  for (int p = 0; p < MultiLayerStages::kParents; ++p) out[p].Clear();
  const Lists l = ListsOf(run.work, kBase, kind);
  const int n = l.per_formula;
  // A kind the job does not use passes its input through, so the next stage finds its formulas in
  // the same place either way.
  if (n <= 0) {
    for (int p = 0; p < t.parent_count; ++p) {
      if (pearl) {
        out[p] = t.metallic[p];
      } else {
        out[p].Offer(t.parents[p]);
      }
    }
    return true;
  }
  const MultiLayerStages::LeadSets* leads = pearl ? t.pearl_leads : t.metallic_leads;
  const int v = static_cast<int>(l.must.size());
  // Colorants still to add to a lead set: it already holds all the must-use ones, or a single
  // may-use one. With n = 3 and no must-use colorant, two more are chosen.
  const int r = n - std::max(v, 1);
  const StageSettings settings{pearl ? core::PearlLower : core::MetallicLower, 4, true, false};
  auto commit = [out](Evaluation& e) { out[e.parent].Offer(MultiLayerEntry{e.f, e.score, -1}); };
  std::vector<Evaluation> batch;
  for (int p = 0; p < t.parent_count; ++p) {
    // Pearls are added to each metallic result of the parent, metallics to the parent itself. The
    // pointers stay valid because neither source is changed during the stage.
    std::vector<const MultiLayerEntry*> bases;
    if (pearl) {
      for (int j = 0; j < t.metallic[p].Count(); ++j) bases.push_back(&t.metallic[p][j]);
    } else {
      bases.push_back(&t.parents[p]);
    }
    for (const MultiLayerEntry* base : bases)
      for (int i = 0; i < leads[p].count; ++i) {
        // Leaves out this lead and all earlier ones, so no colorant set is tried twice. With leads
        // 5, 2 and 7, the pair 5 and 2 is tried under lead 5 only. Comparing the first id is
        // enough, since a longer lead set holds must-use ids, which are not in the may-use list.
        std::vector<int> candidates;
        for (int id : l.may) {
          bool leads_before = false;
          for (int j = 0; j <= i; ++j) leads_before = leads_before || leads[p].ids[j][0] == id;
          if (!leads_before) candidates.push_back(id);
        }
        const bool done = ForEachChoice(static_cast<int>(candidates.size()), r, [&](const std::vector<int>& pick) {
          std::vector<int> group(leads[p].ids[i], leads[p].ids[i] + leads[p].sizes[i]);
          for (int c : pick) group.push_back(candidates[c]);
          Evaluation e;
          e.f = EffectStart(run, base->f, kind, group);
          e.parent = p;
          batch.push_back(e);
          if (batch.size() < kChunk) return true;
          return EvaluateBatch(run, batch, settings, NoPrepare, commit);
        });
        if (!done) return false;
      }
  }
  // One batch can span several parents and lead sets; each evaluation's parent index sends its
  // result to the right pool.
  return batch.empty() || EvaluateBatch(run, batch, settings, NoPrepare, commit);
}

// ---- CalcStage 5 to 9: one group added to every carried formula.

struct LayerAddition {
  int stage, layer, kind, row;
};
// Indexed by stage - 5, so the entries must stay in stage order.
constexpr LayerAddition kLayerAdditions[5] = {
    {5, kBase, kFlop, core::FlopLower},    {6, kTop, kAbs, core::AbsorptionUpper}, {7, kTop, kMet, core::MetallicUpper},
    {8, kTop, kPearl, core::PearlUpper}, {9, kTop, kFlop, core::FlopUpper},
};

bool LayerAdditionStage(const MultiLayerRun& run, MultiLayerStages& t, const LayerAddition& s) {
  SetStage(s.stage);
  const Lists l = ListsOf(run.work, s.layer, s.kind);
  const int n = l.per_formula;
  // The carried formulas go on unchanged when the job takes nothing from this group.
  if (n <= 0) return true;
  const bool top_flop = s.layer == kTop && s.kind == kFlop;
  // Results are gathered apart from the carried pools, which are still being read as starting
  // points until the last batch is done.
  std::vector<MultiLayerPool> kept(MultiLayerStages::kParents, MultiLayerPool(4));
  // Only the top flop-control stage scores against the flop target.
  const StageSettings settings{s.row, 10, true, top_flop};
  auto commit = [&kept](Evaluation& e) { kept[e.parent].Offer(MultiLayerEntry{e.f, e.score, -1}); };
  std::vector<Evaluation> batch;
  const bool done = ForEachChoice(
      static_cast<int>(l.may.size()), n - static_cast<int>(l.must.size()), [&](const std::vector<int>& pick) {
        std::vector<int> ids;
        for (int p : pick) ids.push_back(l.may[p]);
        ids.insert(ids.end(), l.must.begin(), l.must.end());
        for (int p = 0; p < t.parent_count; ++p)
          for (int j = 0; j < t.carried[p].Count(); ++j) {
            Evaluation e;
            e.f = LayerAdditionStart(run, t.carried[p][j].f, s.stage, ids);
            e.parent = p;
            batch.push_back(e);
          }
        // Checked once per choice, after all carried formulas have been queued for it, so a batch
        // can grow somewhat past kChunk.
        if (batch.size() < kChunk) return true;
        return EvaluateBatch(run, batch, settings, NoPrepare, commit);
      });
  if (!done || (!batch.empty() && !EvaluateBatch(run, batch, settings, NoPrepare, commit))) return false;
  // The new results replace the carried formulas without being compared with them, so a formula
  // lacking this group does not survive even if it scored lower. After a stop this line is not
  // reached and the carried pools keep the previous stage's formulas.
  for (int p = 0; p < MultiLayerStages::kParents; ++p) t.carried[p] = kept[p];
  return true;
}

}  // namespace

// Every slot is set to empty, not just those up to `count`, because the optimiser and the
// prediction functions are handed the arrays without a count.
MultiLayerFormula::MultiLayerFormula() {
  for (int k = 0; k < core::kSlotCount; ++k) ids[k] = -1, layers[k] = 0, classes[k] = 0, amounts[k] = 0.0;
}

// Leaves a full formula unchanged and returns false. The stage code does not read the result; it
// relies on MultiLayerCountProblem having shown that the job's formulas fit.
bool MultiLayerFormula::Append(int id, int layer, int cls, double amount) {
  if (count >= core::kSlotCount) return false;
  ids[count] = static_cast<std::int16_t>(id);
  layers[count] = static_cast<std::uint8_t>(layer);
  classes[count] = static_cast<std::uint8_t>(cls);
  amounts[count] = amount;
  ++count;
  return true;
}

double MultiLayerFormula::Sum(int layer, int cls) const {
  double s = 0.0;
  for (int k = 0; k < count; ++k)
    if (layers[k] == layer && classes[k] == cls) s += amounts[k];
  return s;
}

// Copies the slots of strictly lower groups and closes the gaps. Group 4, for example, keeps the
// whole base layer and drops the whole top layer.
MultiLayerFormula MultiLayerFormula::GroupsBefore(int group) const {
  MultiLayerFormula f;
  for (int k = 0; k < count; ++k)
    if (Group(layers[k], classes[k]) < group) f.Append(ids[k], layers[k], classes[k], amounts[k]);
  return f;
}

MultiLayerPool::MultiLayerPool(int capacity) : capacity_(capacity) { entries_.reserve(capacity); }

void MultiLayerPool::Clear() { entries_.clear(); }

// Keeps the lowest scores in ascending order, so the last entry is the one to beat. A full pool
// turns away an equal score, which favours the formula offered first.
void MultiLayerPool::Offer(const MultiLayerEntry& e) {
  if (Count() < capacity_) {
    entries_.push_back(e);
  } else if (e.score < entries_.back().score) {
    entries_.back() = e;
  } else {
    return;
  }
  // The exchange sort is not stable: adding 1 to 1, 2, 2 swaps the two entries scored 2. A stable
  // sort could therefore change which of two equal formulas is dropped later.
  const int n = Count();
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (entries_[i].score > entries_[j].score) std::swap(entries_[i], entries_[j]);
}

MultiLayerRun PrepareMultiLayerRun(int work) {
  MultiLayerRun run;
  run.work = work;
  const core::WorkRecord& w = core::WorkTable[work];
  const int metallic = core::StdMetallicIndex, black = core::StdBlackIndex;
  // Without a standard metallic there is no panel to take the hiding total from: the total
  // is the job's own.
  run.hiding_flag = IsColorant(metallic) &&
                    (w.MinimumDeOptimize == 1 || (w.HidingPowerValue != 0.0 && w.HidingPowerOptimize == 1));
  if (run.hiding_flag) {
    // Two concentrations of the standard metallic added and capped at 100: 45 and 70 give 100, not
    // 115.
    run.hiding_total = std::min(core::EmEbConc[metallic][2] + core::EmEbConc[metallic][3], 100.0);
    run.base_total = run.hiding_total;
  } else {
    // A stored total of 0 is read as 100 percent.
    run.base_total = core::FormulaTotal(w) != 0.0 ? core::FormulaTotal(w) : 100.0;
  }
  run.top_total = core::LayerRatio(w);
  // A ratio of 0 leaves the factor at its initial value. EffectStart and the other start amounts
  // divide by this factor, so it must not become 0.
  if (IsColorant(black) && core::ContentsRatioTable[kAbs][black] != 0.0)
    run.base_factor = core::ContentsRatioTable[kAbs][black] / 100.0;
  if (IsColorant(metallic) && core::ContentsRatioTable[kMet][metallic] != 0.0)
    run.effect_factor = core::ContentsRatioTable[kMet][metallic] / 100.0;
  run.flop_target = core::FlopTarget(const_cast<core::WorkRecord&>(w));
  run.geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // The run works on its own copy. Raising the non-positive bands below therefore leaves the work
  // record untouched, and the L*a*b* values are computed from the raised curve.
  run.target = w.TargetSpectra;
  for (int g = 0; g < run.geometries; ++g) {
    for (double& v : run.target[g])
      if (v <= 0.0) v = 0.0001;
    LabOf(run.target[g], run.target_lab[g]);
    run.angle_flags[g] = 1;
  }
  const int flop_count = std::clamp(core::ColorantCount[kFlop], 0, core::kColorantSlots);
  // Must-use colorants are searched before may-use ones, and the lowest id of the first state that
  // has any is taken.
  for (int state : {2, 1}) {
    for (int id = 0; id < flop_count && run.base_flop < 0; ++id)
      if (w.SelectionStates[Group(kBase, kFlop)][id] == state) run.base_flop = id;
    if (run.base_flop >= 0) break;
  }
  // Comes last because the choice reads the work, the geometry count and the prepared target from
  // the run.
  const EffectRepresentative rep = ChooseEffectRepresentative(run);
  run.effect_id = rep.id;
  run.effect_class = rep.cls;
  return run;
}

EffectRepresentative ChooseEffectRepresentative(const MultiLayerRun& run) {
  EffectRepresentative rep;
  const Lists met = ListsOf(run.work, kBase, kMet), pearl = ListsOf(run.work, kBase, kPearl);
  const int standard = core::StdMetallicIndex;
  auto contains = [](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); };
  // A metallic is preferred whenever the formula takes one. If that list turns out empty, the
  // representative stays unset and the pearls are not considered.
  if (met.per_formula >= 1) {
    const std::vector<int>& from = met.must.empty() ? met.may : met.must;
    // The standard metallic wins if it is among the selectable ones; otherwise the lowest id is
    // used.
    if (!from.empty()) rep.id = IsColorant(standard) && contains(from, standard) ? standard : from.front();
    if (rep.id >= 0) rep.cls = kMet;
    return rep;
  }
  if (pearl.per_formula >= 1) {
    if (!pearl.must.empty()) {
      rep.id = pearl.must.front();
    } else if (!pearl.may.empty() && run.geometries < 2) {
      rep.id = pearl.may.front();  // no second geometry to compare the hue at
    } else if (!pearl.may.empty()) {
      // The pearl closest in hue to the target at the second geometry; the lower id of equal ones.
      double t[3];
      LabOf(run.target[1], t);
      const double tc = std::hypot(t[1], t[2]);
      double best = 100000.0;
      for (int id : pearl.may) {
        double q[3];
        LabOf(core::EffectTables[1].LevelSpectraW[id][1][1], q);
        // dE*ab^2 - dL*^2 - dC*^2
        const double da = q[1] - t[1], db = q[2] - t[2], dc = std::hypot(q[1], q[2]) - tc;
        // With the chroma difference taken out, a pearl of the same hue but a different chroma
        // scores 0. For target a, b = 3, 4 and pearl 5, 0 both chromas are 5, so h = 4 + 16 - 0 =
        // 20.
        const double h = da * da + db * db - dc * dc;
        if (h < best) best = h, rep.id = id;
      }
    }
    if (rep.id >= 0) rep.cls = kPearl;
    return rep;
  }
  // The job takes neither effect kind, so the standard metallic stands in for the stage 0 estimate
  // alone; it does not reach the parents.
  if (IsColorant(standard)) rep.id = standard, rep.cls = kMet;
  return rep;
}

// Returns the text for the user, or an empty string when the counts fit. It must pass before the
// stages run, since their fixed arrays and the unread Append results depend on these limits.
std::string MultiLayerCountProblem(int work) {
  static const char* const kKind[4] = {"absorption", "metallic", "pearl", "flop-control"};
  static const char* const kLayer[2] = {"base", "top"};
  const core::WorkRecord& w = core::WorkTable[work];
  int slots = 0;
  for (int layer = 0; layer < 2; ++layer)
    for (int kind = 0; kind < 4; ++kind) {
      const Lists l = ListsOf(work, layer, kind);
      const std::string what = std::string(kLayer[layer]) + " layer's " + kKind[kind] + " colorants";
      if (l.per_formula < 0 || l.per_formula > kGroupLimit[kind])
        return "The " + what + " per formula must be 0 to " + std::to_string(kGroupLimit[kind]) + ".";
      if (static_cast<int>(l.must.size()) > l.per_formula)
        return "More of the " + what + " are marked must-use than a formula takes.";
      slots += l.per_formula;
    }
  // The base flop-control representative takes a slot until the base flop-control stage.
  bool flop_selected = false;
  for (int id = 0; id < core::kColorantSlots; ++id)
    flop_selected = flop_selected || w.SelectionStates[Group(kBase, kFlop)][id] == 1 ||
                    w.SelectionStates[Group(kBase, kFlop)][id] == 2;
  if (flop_selected && w.ColorantCounts[Group(kBase, kFlop)] == 0) ++slots;
  // The base absorption stage adds the effect and the flop-control representatives.
  slots = std::max(slots, w.ColorantCounts[Group(kBase, kAbs)] + 2);
  if (slots > core::kSlotCount)
    return "A formula of this job would hold " + std::to_string(slots) + " colorants; at most 15 fit.";
  return "";
}

// Start formula for stages 2 and 4. With absorption 10, metallic 50, a base total of 100 and both
// factors 1, a pearl start cuts the metallic to 30 and shares the remaining 60, so two pearls get
// 30 each.
MultiLayerFormula EffectStart(const MultiLayerRun& run, const MultiLayerFormula& base, int kind,
                              const std::vector<int>& group) {
  MultiLayerFormula f = base.GroupsBefore(Group(kBase, kMet));
  double s = f.Sum(kBase, kAbs);
  if (kind == kPearl)
    for (int k = 0; k < base.count; ++k)
      if (base.layers[k] == kBase && base.classes[k] == kMet) {
        const double reduced = base.amounts[k] * 0.6;
        f.Append(base.ids[k], kBase, kMet, reduced);
        s += reduced;
      }
  const int n = core::WorkTable[run.work].ColorantCounts[Group(kBase, kind)];
  // The floor of 2 applies to the whole group before it is divided, so a base layer already full
  // still gives two colorants 1 each instead of a zero or negative start.
  const double amount = std::max(2.0, (run.base_total - s / run.base_factor) * run.effect_factor) / std::max(n, 1);
  for (int id : group) f.Append(id, kBase, kind, amount);
  // GroupsBefore removed the flop-control representative along with the later groups, so it is put
  // back, again at 0.
  if (run.base_flop >= 0) f.Append(run.base_flop, kBase, kFlop, 0.0);
  return f;
}

MultiLayerFormula LayerAdditionStart(const MultiLayerRun& run, const MultiLayerFormula& carried, int stage,
                                     const std::vector<int>& ids) {
  const LayerAddition& s = kLayerAdditions[std::clamp(stage, 5, 9) - 5];
  const int group = Group(s.layer, s.kind);
  const int n = std::max(core::WorkTable[run.work].ColorantCounts[group], 1);
  // Drops whatever the carried formula holds in this group. In stage 5 that is the flop-control
  // representative, which makes way for the chosen colorants.
  MultiLayerFormula f = carried.GroupsBefore(group);
  // Top-layer colorants start small: 0.5 in all, shared by the group.
  double amount = 0.5 / n;
  if (s.layer == kBase) {
    // Metallic and pearl count at 95 percent, which leaves some room for flop control in a full
    // base. Absorption 10, metallic 40 and pearl 20 count as 10 + 38 + 19 = 67, leaving 33 of 100
    // when both factors are 1.
    const double counted =
        carried.Sum(kBase, kAbs) + 0.95 * carried.Sum(kBase, kMet) + 0.95 * carried.Sum(kBase, kPearl);
    amount = std::max(0.5, (run.base_total - counted / run.base_factor) * run.effect_factor) / n;
  }
  const bool top_flop = s.layer == kTop && s.kind == kFlop;
  for (int id : ids) {
    // With a flop target set, the matting material starts at 0 while the group's other colorants
    // start at their share, and the share is not redistributed.
    const bool matting = top_flop && run.flop_target != 0.0f && IsColorant(id) && core::FfLayerRole[id] == kTopCoatMatting;
    f.Append(id, s.layer, s.kind, matting ? 0.0 : amount);
  }
  return f;
}

// Lead i can pair only with the colorants after it, so just the first may - n + 1 can head a full
// group. Five candidates for three places give 3 leads. Eight for two places give 7, more than the
// four allowed, so -1 asks for ranking trials.
int LeadSetCount(int may, int n) {
  if (may <= 0) return 0;
  if (may == 1) return 1;
  const int l = may - n + 1;
  if (l <= 0) return 0;
  return l <= 4 ? l : -1;
}

// True means the stage ran to its end, even if it found no formula; numbers outside 0 to 9 do
// nothing and return true. After false, the stage's results are incomplete and must not be used.
bool RunMultiLayerStage(const MultiLayerRun& run, MultiLayerStages& t, int stage) {
  switch (stage) {
    case 0:
      return BaseAbsorptionStage(run, t);
    case 1:
      return LeadStage(run, t, kMet);
    case 2:
      return EffectStage(run, t, kMet);
    case 3:
      return LeadStage(run, t, kPearl);
    case 4:
      return EffectStage(run, t, kPearl);
    default:
      if (stage >= 5 && stage <= 9) return LayerAdditionStage(run, t, kLayerAdditions[stage - 5]);
      return true;
  }
}

// Joins the pools parent by parent, then applies the same unstable exchange sort as the pools. The
// joining order thus helps decide between equal scores.
std::vector<MultiLayerEntry> GatherFinalInputSet(const MultiLayerStages& t) {
  std::vector<MultiLayerEntry> set;
  for (int p = 0; p < t.parent_count; ++p)
    for (int j = 0; j < t.carried[p].Count(); ++j) set.push_back(t.carried[p][j]);
  const int n = static_cast<int>(set.size());
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (set[i].score > set[j].score) std::swap(set[i], set[j]);
  return set;
}

// The set itself is not shortened; the caller uses this count to take the best ten, or fewer when
// fewer exist.
int FinalInputCount(const std::vector<MultiLayerEntry>& set) { return std::min(static_cast<int>(set.size()), 10); }

}  // namespace engine
