/*
 * Searches for two-layer formulas group by group, keeping a few of the best per parent after each
 * step instead of trying every full combination. MultiLayerStages carries the state: stage 0
 * leaves the parents, stages 1 to 4 add the base layer's metallic and pearl colorants, and stages
 * 5 to 9 extend the carried formulas with the remaining groups. Each stage reads what earlier ones
 * left, so RunMultiLayerStage must be called from 0 to 9 in order. Formulas are gathered into
 * batches, scored on the pool by EvaluateBatch and committed in order. FormulateMultiLayerThread
 * drives the stages and passes the survivors to RunCandidateOutput.
 */
#include "calc/multi_layer_formulation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "calc/calc_worker.h"
#include "calc/candidate_output.h"
#include "calc/formulation_pool.h"
#include "core/data/flop_target.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/start_amounts.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace calc {

namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
constexpr int kBase = 0, kTop = 1;
// The most colorants of each kind that one layer may hold, indexed by kind. MultiLayerCountRefusal
// turns down jobs that exceed it.
constexpr int kGroupLimit[4] = {6, 3, 3, 3};
// A batch is evaluated once it reaches this size, which bounds the memory a long enumeration
// takes.
constexpr std::size_t kChunk = 512;
// The type mark of the top-coat matting material among the flop-control colorants.
constexpr int kTopCoatMatting = 7;

// Base groups are 0 to 3 and top groups 4 to 7, in the order the stages add them. GroupsBefore
// depends on this order to cut a formula back to what came before a given group.
int Group(int layer, int cls) { return layer * 4 + cls; }

// Must hold before an id indexes a colorant table; -1 stands for no colorant and fails it.
bool IsColorant(int id) { return id >= 0 && id < core::kColorantSlots; }

int CountOf(int work, int layer, int kind) { return core::WorkTable[work].ColorantCounts[Group(layer, kind)]; }

// Calls visit(cursor) for every choice of r of n list positions, in the frame's order; false
// as soon as visit is.
template <typename Visit>
bool ForEachChoice(int n, int r, Visit visit) {
  for (CombinationCursor c(n, r); c.Valid(); c.Next())
    if (!visit(static_cast<const CombinationCursor&>(c))) return false;
  return true;
}

// Optimises `f` in place and returns its score: the spectral error over every measured
// geometry, with the image and texture terms when `appearance` (as the texture kind in force
// says), and with the flop-control term when `flop_term` and the target has a value.
// Thread-safe; writes no progress.
double EvaluateFormula(const MultiLayerRun& run, MultiLayerFormula& f, int iterations, bool appearance,
                       bool flop_term) {
  const core::WorkRecord& w = core::WorkTable[run.job.work];
  core::SlotFormula& s = f.slots;
  engine::OptimizeSlotFormula(run.job.work, run.base_total, run.top_total, s.Ids, s.Layers, s.Classes, s.Amounts,
                              iterations);
  // Every prediction is over the stored substrate, as it is stored.
  core::AngleSpectra prediction{};
  engine::SimulateSlotsReflectance(s.Ids, s.Amounts, s.Layers, s.Classes, prediction, w.SubstrateSpectra);
  double score = engine::MultiAngleSpectralError(prediction, run.job.target, 0, run.angle_flags.data());
  if (appearance) {
    const int kind = core::TextureKind;
    const double* substrate = w.SubstrateSpectra[2].data();
    // The image term also needs a measurement: a first value of 0 counts as none. The texture term
    // below has the same rule.
    if ((kind == 1 || kind == 2) && w.ImageStats.Rows[0][0][0] != 0.0f) {
      engine::ImageBandValues bands{};
      engine::PredictImageBandsSlots(s.Ids, s.Amounts, s.Layers, s.Classes, bands, substrate);
      score += engine::ImageBandDifference(w.ImageStats.Rows, bands);
    }
    if ((kind == 2 || kind == 3) && w.TextureValues[0] != 0.0f) {
      core::TextureValues predicted{}, measured{};
      engine::PredictTextureSlots(s.Ids, s.Amounts, s.Layers, s.Classes, predicted, substrate);
      std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), measured.begin());
      score += engine::TextureValuesDistance(measured, predicted);
    }
  }
  // The distance is added to the error as it is: a target of 1.2 and a factor of 1.5 raise the
  // score by 0.3. A target of 0 means there is none.
  if (flop_term && run.flop_target != 0.0f)
    score += std::abs(engine::FlopControlFactorOfSlots(s.Ids, s.Amounts, s.Layers, s.Classes) - run.flop_target);
  return score;
}

// One evaluation of a stage: the formula, the parent it belongs to, the stage's tag, and
// its score once evaluated.
struct Evaluation {
  MultiLayerFormula f;
  int parent = 0;
  int tag = -1;
  int index = 0;  // position in the stage's enumeration
  double score = 0.0;
};

// What differs between stages when a batch is scored: the progress counter to raise, the
// optimiser's iteration limit and the optional score terms.
struct StageSettings {
  int row;
  int iterations;
  bool appearance;
  bool flop_term;
};

// Evaluates the batch (after `prepare` on each) on the pool, showing and counting each as it
// ends, then commits the results in order. False on a stop: the batch is dropped.
template <typename Prepare, typename Commit>
bool EvaluateBatch(const MultiLayerRun& run, std::vector<Evaluation>& batch, const StageSettings& s, Prepare prepare,
                   Commit commit) {
  // The stages go on filling the same vector after a successful call, so they depend on the batch
  // being empty when this returns true.
  return EvaluateInOrder(
      run.job, batch,
      [&](Evaluation& e) {
        prepare(e);
        e.score = EvaluateFormula(run, e.f, s.iterations, s.appearance, s.flop_term);
      },
      commit,
      [&](const Evaluation& e) {
        ShowSlotFormula(e.f.slots);
        CountCombination(s.row);
      });
}

void NoPrepare(Evaluation&) {}

// ---- CalcStage 0: base absorption.

bool BaseAbsorptionStage(const MultiLayerRun& run, MultiLayerStages& t) {
  SetCalcStage(0);
  t.base_absorption.Clear();
  t.parent_count = 0;
  // The appearance terms stay out while the absorption colorants are chosen; the kind in
  // force comes back when the stage ends, stopped or not.
  ScopedTextureKind texture_kind;
  texture_kind.Off();
  const ColorantLists abs = BuildColorantLists(run.job.work, kAbs, kBase);
  const int na = abs.per_formula;
  // A job without base absorption colorants still gets one empty parent, because the later stages
  // only extend parents and would otherwise produce nothing.
  if (na <= 0) {
    t.parents[0] = MultiLayerEntry{};
    t.parent_count = 1;
    return true;
  }

  auto prepare = [&run, na](Evaluation& e) {
    WorkingFormula g;
    for (int i = 0; i < na; ++i) g.ids[kAbs][i] = e.f.slots.Ids[i];
    g.counts[kAbs] = na;
    // The effect representative takes part in the estimate and in the scoring, so absorption
    // colorants are judged beside an effect colorant. The commit step drops it again.
    if (run.effect_id >= 0) {
      g.ids[run.effect_class][0] = run.effect_id;
      g.counts[run.effect_class] = 1;
    }
    // The flop-control group as the enumeration leaves it: empty for the stage's first
    // combination, the representative for every later one.
    if (e.index > 0 && run.base_flop >= 0) {
      g.ids[kFlop][0] = run.base_flop;
      g.counts[kFlop] = 1;
    }
    engine::EstimateStartAmounts(1, run.job.work, g.ids[0], g.amounts[0], g.counts[0], g.ids[1], g.amounts[1],
                                 g.counts[1], g.ids[2], g.amounts[2], g.counts[2], g.ids[3], g.amounts[3], g.counts[3]);
    const double s = g.Sum(kAbs) + g.Sum(kMet) + g.Sum(kPearl);
    // Scales the estimate to the base layer's total, leaving flop control out: with a total of 60
    // and an estimated sum of 120 every amount is halved. The tests skip a missing total and a
    // zero divisor.
    if (run.base_total != 0.0 && s != 0.0)
      for (int k = 0; k < 3; ++k)
        for (int i = 0; i < g.counts[k]; ++i) g.amounts[k][i] *= run.base_total / s;
    // Every combination, the first included, is scored with the representative in the flop-control
    // group. What the group held during the estimate is dropped here.
    g.ClearGroup(kFlop);
    if (run.base_flop >= 0) {
      g.ids[kFlop][0] = run.base_flop;
      g.counts[kFlop] = 1;
    }
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < g.counts[k]; ++i) {
        // The contents ratio is a percentage: at 80 an amount of 10 becomes 8. An unusable id or a
        // ratio of 0 leaves the amount unchanged.
        const double factor = IsColorant(g.ids[k][i]) ? core::ContentsRatioTable[k][g.ids[k][i]] : 0.0;
        if (factor != 0.0) g.amounts[k][i] *= factor / 100.0;
      }
    // The formula is rebuilt from empty because e.f held only the waiting ids. Absorption is
    // appended first, so the commit step can take it from the first na slots.
    MultiLayerFormula f;
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < g.counts[k]; ++i) f.Append(g.ids[k][i], kBase, k, g.amounts[k][i]);
    e.f = f;
  };
  auto commit = [&t, na](Evaluation& e) {
    // The entry keeps only the absorption colorants with their optimised amounts, but its score is
    // that of the full formula including the representatives.
    MultiLayerEntry entry;
    for (int i = 0; i < na; ++i) entry.f.Append(e.f.slots.Ids[i], kBase, kAbs, e.f.slots.Amounts[i]);
    entry.score = e.score;
    t.base_absorption.Offer(entry);
  };

  std::vector<Evaluation> batch;
  int index = 0;
  const StageSettings settings{core::AbsorptionLower, 2, false, false};
  const bool done = ForEachChoice(abs.may_count, abs.free_slots, [&](const CombinationCursor& c) {
    Evaluation e;
    // The combination's ids wait in the first slots until the evaluation prepares them.
    e.f.count = c.Fill(abs, e.f.slots.Ids);
    e.index = index++;
    batch.push_back(e);
    if (batch.size() < kChunk) return true;
    // A false from here ends the enumeration, so a stop is noticed between batches.
    return EvaluateBatch(run, batch, settings, prepare, commit);
  });
  // The last batch is usually only partly filled and needs its own evaluation after the
  // enumeration.
  if (!done || (!batch.empty() && !EvaluateBatch(run, batch, settings, prepare, commit))) return false;
  t.parent_count = std::min(MultiLayerStages::kParents, t.base_absorption.Size());
  for (int p = 0; p < t.parent_count; ++p) t.parents[p] = t.base_absorption[p];
  return true;
}

// ---- CalcStage 1 and 3: the lead sets of an effect kind.

bool LeadStage(const MultiLayerRun& run, MultiLayerStages& t, int kind) {
  const bool pearl = kind == kPearl;
  SetCalcStage(pearl ? 3 : 1);
  MultiLayerStages::LeadSets* leads = pearl ? t.pearl_leads : t.metallic_leads;
  // The sets of all parents are reset, including those beyond parent_count, so nothing from an
  // earlier run is left.
  for (int p = 0; p < MultiLayerStages::kParents; ++p) leads[p] = MultiLayerStages::LeadSets{};
  const ColorantLists l = BuildColorantLists(run.job.work, kind, kBase);
  const int n = l.per_formula;
  if (n <= 0) return true;
  const int v = l.must_count;
  if (v > 3 || v > n) return true;  // no lead set; such a job is refused when it starts
  // All must-use colorants together form the only lead set, since every group has to contain them.
  if (v >= 1) {
    for (int p = 0; p < t.parent_count; ++p) {
      for (int i = 0; i < v; ++i) leads[p].ids[0][i] = l.must[i];
      leads[p].sizes[0] = v;
      leads[p].count = 1;
    }
    return true;
  }
  // When the list is short enough, its first colorants each lead alone and no evaluation is spent
  // on choosing them. A negative result means the trials below are needed.
  const int fixed = LeadSetCount(l.may_count, n);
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
  for (int i = 0; i < l.may_count; ++i)
    for (int p = 0; p < t.parent_count; ++p) {
      Evaluation e;
      e.f = t.parents[p].f.GroupsBefore(Group(kBase, kMet));
      // The absorption sum is divided by its contents factor before it is taken from the total,
      // and the rest is multiplied by the effect factor. With a total of 60, a sum of 16 and
      // factors of 0.8 and 0.5 the start is (60 - 20) * 0.5 = 20.
      const double a = t.parents[p].f.Sum(kBase, kAbs);
      // No floor: a negative start goes to the optimiser as it is.
      e.f.Append(l.may[i], kBase, kind, (run.base_total - a / run.base_factor) * run.effect_factor);
      if (run.base_flop >= 0) e.f.Append(run.base_flop, kBase, kFlop, 0.0);
      e.parent = p;
      e.tag = l.may[i];
      batch.push_back(e);
    }
  const StageSettings settings{pearl ? core::PearlPre : core::MetallicPre, pearl ? 4 : 2, false, false};
  if (!EvaluateBatch(run, batch, settings, NoPrepare, [&](Evaluation& e) {
        trials[e.parent].Offer(MultiLayerEntry{e.f, e.score, e.tag});
      }))
    return false;
  // Only the colorant ids move on, through the tag. The optimised trial amounts are dropped, and
  // EffectStart sets new ones.
  for (int p = 0; p < t.parent_count; ++p) {
    for (int i = 0; i < trials[p].Size(); ++i) leads[p].ids[i][0] = trials[p][i].tag, leads[p].sizes[i] = 1;
    leads[p].count = trials[p].Size();
  }
  return true;
}

// ---- CalcStage 2 and 4: every lead set completed to the kind's count.

bool EffectStage(const MultiLayerRun& run, MultiLayerStages& t, int kind) {
  const bool pearl = kind == kPearl;
  SetCalcStage(pearl ? 4 : 2);
  std::vector<MultiLayerPool>& out = pearl ? t.carried : t.metallic;
  for (MultiLayerPool& pool : out) pool.Clear();
  const ColorantLists l = BuildColorantLists(run.job.work, kind, kBase);
  const int n = l.per_formula;
  if (n <= 0) {
    // Without colorants of this kind the formulas are passed on as they are, so the following
    // stage still finds its input filled.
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
  // The places left after the lead set: three colorants without must-use ones leave 2, and three
  // with two must-use ones leave 1.
  const int r = n - std::max(l.must_count, 1);
  const StageSettings settings{pearl ? core::PearlLower : core::MetallicLower, 4, true, false};
  auto commit = [&out](Evaluation& e) { out[e.parent].Offer(MultiLayerEntry{e.f, e.score, -1}); };
  std::vector<Evaluation> batch;
  for (int p = 0; p < t.parent_count; ++p) {
    std::vector<const MultiLayerEntry*> bases;
    if (pearl) {
      for (const MultiLayerEntry& e : t.metallic[p]) bases.push_back(&e);
    } else {
      bases.push_back(&t.parents[p]);
    }
    for (const MultiLayerEntry* base : bases)
      for (int i = 0; i < leads[p].count; ++i) {
        // Without the colorants that began this lead set and the ones before it.
        int candidates[100], nc = 0;
        // Leaving out earlier leads keeps a combination from being tried twice: with A and B both
        // leading, the group A and B comes up under A only.
        for (int k = 0; k < l.may_count; ++k) {
          bool leads_before = false;
          for (int j = 0; j <= i; ++j) leads_before = leads_before || leads[p].ids[j][0] == l.may[k];
          if (!leads_before) candidates[nc++] = l.may[k];
        }
        const bool done = ForEachChoice(nc, r, [&](const CombinationCursor& c) {
          std::vector<int> group(leads[p].ids[i], leads[p].ids[i] + leads[p].sizes[i]);
          for (int k = 0; k < c.Size(); ++k) group.push_back(candidates[c.Position(k)]);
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
  // Evaluates what is left in the batch; with nothing left the stage has already succeeded.
  return batch.empty() || EvaluateBatch(run, batch, settings, NoPrepare, commit);
}

// ---- CalcStage 5 to 9: one group added to every carried formula.

struct LayerAddition {
  int stage, layer, kind, row;
};
// Entry i belongs to stage i + 5. Both RunMultiLayerStage and LayerAdditionStart index by stage -
// 5, so the order must not change.
constexpr LayerAddition kLayerAdditions[5] = {
    {5, kBase, kFlop, core::FlopLower},  {6, kTop, kAbs, core::AbsorptionUpper}, {7, kTop, kMet, core::MetallicUpper},
    {8, kTop, kPearl, core::PearlUpper}, {9, kTop, kFlop, core::FlopUpper},
};

bool LayerAdditionStage(const MultiLayerRun& run, MultiLayerStages& t, const LayerAddition& s) {
  SetCalcStage(s.stage);
  const ColorantLists l = BuildColorantLists(run.job.work, s.kind, s.layer);
  if (l.per_formula <= 0) return true;  // the carried formulas go on without this group
  // Results go into fresh pools because the carried formulas are still being read while
  // combinations are enumerated. They replace the carried ones only after the last batch has
  // succeeded, so a stop leaves the old set in place.
  std::vector<MultiLayerPool> kept(MultiLayerStages::kParents, MultiLayerPool(4));
  // The flop-control term counts only in the last stage, when the top layer's flop-control
  // colorants are added.
  const StageSettings settings{s.row, 10, true, s.layer == kTop && s.kind == kFlop};
  auto commit = [&kept](Evaluation& e) { kept[e.parent].Offer(MultiLayerEntry{e.f, e.score, -1}); };
  std::vector<Evaluation> batch;
  const bool done = ForEachChoice(l.may_count, l.free_slots, [&](const CombinationCursor& c) {
    // Here the chosen may-use colorants come first and the must-use ones after them.
    std::vector<int> ids;
    for (int k = 0; k < c.Size(); ++k) ids.push_back(l.may[c.Position(k)]);
    ids.insert(ids.end(), l.must, l.must + l.must_count);
    for (int p = 0; p < t.parent_count; ++p)
      for (const MultiLayerEntry& carried : t.carried[p]) {
        Evaluation e;
        e.f = LayerAdditionStart(run, carried.f, s.stage, ids);
        e.parent = p;
        batch.push_back(e);
      }
    // The size is checked after a combination has been paired with all carried formulas, so a
    // batch can run slightly past kChunk.
    if (batch.size() < kChunk) return true;
    return EvaluateBatch(run, batch, settings, NoPrepare, commit);
  });
  if (!done || (!batch.empty() && !EvaluateBatch(run, batch, settings, NoPrepare, commit))) return false;
  t.carried = std::move(kept);
  return true;
}

}  // namespace

MultiLayerFormula::MultiLayerFormula() { ClearSlots(slots); }

// Places a colorant after the last used slot. A full formula is left unchanged and false is
// returned; the stages do not test this, because MultiLayerCountRefusal has already refused jobs
// that would need more slots.
bool MultiLayerFormula::Append(int id, int layer, int cls, double amount) {
  if (count >= core::kSlotCount) return false;
  slots.Ids[count] = static_cast<std::int16_t>(id);
  slots.Layers[count] = static_cast<std::uint8_t>(layer);
  slots.Classes[count] = static_cast<std::uint8_t>(cls);
  slots.Amounts[count] = amount;
  ++count;
  return true;
}

double MultiLayerFormula::Sum(int layer, int cls) const {
  double s = 0.0;
  for (int k = 0; k < count; ++k)
    if (slots.Layers[k] == layer && slots.Classes[k] == cls) s += slots.Amounts[k];
  return s;
}

// Copies the slots whose group number is lower, in their existing order. Group 1 keeps the base
// absorption colorants only, and group 4 keeps the whole base layer.
MultiLayerFormula MultiLayerFormula::GroupsBefore(int group) const {
  MultiLayerFormula f;
  for (int k = 0; k < count; ++k)
    if (Group(slots.Layers[k], slots.Classes[k]) < group)
      f.Append(slots.Ids[k], slots.Layers[k], slots.Classes[k], slots.Amounts[k]);
  return f;
}

// Collects the totals, factors and representatives that the stages only read. The job has to be
// filled first, because choosing the effect representative reads the work row, the geometry count
// and the target from it.
MultiLayerRun PrepareMultiLayerRun(int work) {
  MultiLayerRun run;
  run.job = PrepareFormulationJob(ThreadKind::MultiLayer, work);
  const core::WorkRecord& w = core::WorkTable[work];
  const int metallic = core::StdMetallicIndex, black = core::StdBlackIndex;
  // Without a standard metallic there is no panel to take the hiding total from: the hiding
  // rule is off and the base layer's total is the job's own.
  run.hiding_flag =
      IsColorant(metallic) && (w.MinimumDeOptimize == 1 || (w.HidingPowerValue != 0.0 && w.HidingPowerOptimize == 1));
  if (run.hiding_flag) {
    // The two panel concentrations are added and capped at 100, so 70 and 45 give 100.
    run.hiding_total = std::min(core::EmEbConc[metallic][2] + core::EmEbConc[metallic][3], 100.0);
    run.base_total = run.hiding_total;
  } else {
    run.base_total = run.job.total;
  }
  run.top_total = core::LayerRatio(w);
  // A ratio of 0 leaves the factor at its default. This matters because the start amounts divide
  // by base_factor.
  if (IsColorant(black) && core::ContentsRatioTable[kAbs][black] != 0.0)
    run.base_factor = core::ContentsRatioTable[kAbs][black] / 100.0;
  if (IsColorant(metallic) && core::ContentsRatioTable[kMet][metallic] != 0.0)
    run.effect_factor = core::ContentsRatioTable[kMet][metallic] / 100.0;
  run.flop_target = core::FlopTarget(core::WorkTable[work]);
  run.angle_flags = GeometryMask(run.job, 1, 10);
  const ColorantLists flop = BuildColorantLists(work, kFlop, kBase);
  // A must-use colorant is preferred, then the first may-use one; -1 means no representative, and
  // every place that adds it tests for that.
  run.base_flop = flop.must_count > 0 ? flop.must[0] : flop.may_count > 0 ? flop.may[0] : -1;
  const EffectRepresentative rep = ChooseEffectRepresentative(run);
  run.effect_id = rep.id;
  run.effect_class = rep.kind;
  return run;
}

// Picks the one effect colorant that accompanies the absorption colorants in stage 0. A job with
// metallics gets one of them, a job with only pearls gets a pearl, and the kind is set only when
// an id was found.
EffectRepresentative ChooseEffectRepresentative(const MultiLayerRun& run) {
  EffectRepresentative rep;
  const ColorantLists met = BuildColorantLists(run.job.work, kMet, kBase);
  const ColorantLists pearl = BuildColorantLists(run.job.work, kPearl, kBase);
  if (met.per_formula >= 1) {
    rep.id = met.must_count > 0 ? StandardOrFirst(met.must, met.must_count) : StandardOrFirst(met.may, met.may_count);
    if (rep.id >= 0) rep.kind = kMet;
    return rep;
  }
  if (pearl.per_formula >= 1) {
    if (pearl.must_count > 0)
      rep.id = pearl.must[0];
    else if (pearl.may_count > 0 && run.job.geometries < 2)
      rep.id = pearl.may[0];  // no second geometry to compare the hue at
    else                      // a pearl is compared by its panel over black
      rep.id = NearestInHue(run.job.target_lab[1], pearl.may, pearl.may_count, core::EffectTables[1].LevelSpectraB);
    if (rep.id >= 0) rep.kind = kPearl;
    return rep;
  }
  // With neither kind in the base layer, the standard metallic is used if there is one.
  rep.id = StandardMetallic();
  if (rep.id >= 0) rep.kind = kMet;
  return rep;
}

// Returns the reason a job cannot be run, or nothing when it fits. It adds up the places of all
// eight groups and those the representatives hold for a while, because Append silently drops what
// does not fit.
std::optional<std::string> MultiLayerCountRefusal(int work) {
  if (std::optional<std::string> reason = CountRefusal(ThreadKind::MultiLayer, work)) return reason;
  static const char* const kKind[4] = {"absorption", "metallic", "pearl", "flop-control"};
  static const char* const kLayer[2] = {"base", "top"};
  int slots = 0;
  for (int layer = 0; layer < 2; ++layer)
    for (int kind = 0; kind < 4; ++kind) {
      const int n = CountOf(work, layer, kind);
      if (n > kGroupLimit[kind])
        return "A formula's " + std::string(kLayer[layer]) + " layer holds at most " +
               std::to_string(kGroupLimit[kind]) + " " + kKind[kind] + " colorants, not " + std::to_string(n) + ".";
      slots += n;
    }
  // The base flop-control representative holds a slot up to the base flop-control stage, and
  // to the end when that stage has no count.
  const ColorantLists flop = BuildColorantLists(work, kFlop, kBase);
  if (flop.per_formula == 0 && flop.may_count + flop.must_count > 0) ++slots;
  // The base absorption stage holds both representatives beside the absorption colorants.
  slots = std::max(slots, CountOf(work, kBase, kAbs) + 2);
  if (slots > core::kSlotCount)
    return "A formula of this job needs " + std::to_string(slots) + " colorants; at most " +
           std::to_string(core::kSlotCount) + " fit.";
  return std::nullopt;
}

// The number of first colorants that covers every choice of n from the list. With 5 colorants and
// groups of 3 it is 3: the first leads 6 groups, the second 3 and the third 1, which makes all 10.
// More than 4 returns -1 to ask for trials, and a list too short for the group returns 0.
int LeadSetCount(int may, int n) {
  if (may <= 0) return 0;
  if (may == 1) return 1;
  const int l = may - n + 1;
  if (l <= 0) return 0;
  return l <= 4 ? l : -1;
}

// Builds the starting formula for a group of metallics or pearls: the base's absorption colorants,
// for pearls also its metallics, then the new group sharing the remaining amount and the
// flop-control representative at 0.
MultiLayerFormula EffectStart(const MultiLayerRun& run, const MultiLayerFormula& base, int kind,
                              const std::vector<int>& group) {
  MultiLayerFormula f = base.GroupsBefore(Group(kBase, kMet));
  double s = f.Sum(kBase, kAbs);
  if (kind == kPearl)
    for (int k = 0; k < base.count; ++k)
      if (base.slots.Layers[k] == kBase && base.slots.Classes[k] == kMet) {
        // The metallics give up 40 percent to make room for the pearls: 20 becomes 12, and only
        // the 12 counts against the base total.
        const double reduced = base.slots.Amounts[k] * 0.6;
        f.Append(base.slots.Ids[k], kBase, kMet, reduced);
        s += reduced;
      }
  const int n = std::max(CountOf(run.job.work, kBase, kind), 1);
  // The floor applies to the whole group before it is divided: if only 1 is left, two colorants
  // still start at 1 each. A lower bound of 1 on n avoids dividing by zero.
  const double amount = std::max(2.0, (run.base_total - s / run.base_factor) * run.effect_factor) / n;
  for (int id : group) f.Append(id, kBase, kind, amount);
  if (run.base_flop >= 0) f.Append(run.base_flop, kBase, kFlop, 0.0);
  return f;
}

MultiLayerFormula LayerAdditionStart(const MultiLayerRun& run, const MultiLayerFormula& carried, int stage,
                                     const std::vector<int>& ids) {
  // A stage outside 5 to 9 is clamped to the nearest one, so the table is never read out of range.
  const LayerAddition& s = kLayerAdditions[std::clamp(stage, 5, 9) - 5];
  const int group = Group(s.layer, s.kind);
  const int n = std::max(CountOf(run.job.work, s.layer, s.kind), 1);
  // The base flop-control stage drops the representative with the groups from its own on.
  MultiLayerFormula f = carried.GroupsBefore(group);
  // Top-layer groups begin with a small total of 0.5 shared among their colorants; only base flop
  // control takes its start from the remaining room.
  double amount = 0.5 / n;
  if (s.layer == kBase) {
    // Metallic and pearl amounts count at 95 percent, which leaves some room even in a full layer.
    // With a total of 60, absorption 20, metallic 20 and factors of 1, 39 is counted and 21
    // remains to be shared.
    const double counted =
        carried.Sum(kBase, kAbs) + 0.95 * carried.Sum(kBase, kMet) + 0.95 * carried.Sum(kBase, kPearl);
    amount = std::max(0.5, (run.base_total - counted / run.base_factor) * run.effect_factor) / n;
  }
  const bool top_flop = s.layer == kTop && s.kind == kFlop;
  for (int id : ids) {
    // With a flop target in force a matting colorant starts at 0 and the optimiser decides whether
    // it is used.
    const bool matting =
        top_flop && run.flop_target != 0.0f && IsColorant(id) && core::FfLayerRole[id] == kTopCoatMatting;
    f.Append(id, s.layer, s.kind, matting ? 0.0 : amount);
  }
  return f;
}

// Runs one stage on the shared state. False means a stop; a number outside 0 to 9 does nothing and
// counts as success.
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

// Joins the carried formulas of all parents into one sorted list, so that they compete with each
// other for the first time.
std::vector<MultiLayerEntry> GatherFinalInputSet(const MultiLayerStages& t) {
  std::vector<MultiLayerEntry> set;
  for (int p = 0; p < t.parent_count; ++p)
    for (const MultiLayerEntry& e : t.carried[p]) set.push_back(e);
  ExchangeSort(set.data(), static_cast<int>(set.size()));
  return set;
}

// The slots and slot_scores lists run in parallel: entry i of one belongs to entry i of the other,
// so both must be filled together.
FinalInput MultiLayerFinalInput(const MultiLayerRun& run, const std::vector<MultiLayerEntry>& set) {
  FinalInput input;
  for (const MultiLayerEntry& e : set) {
    input.slots.push_back(e.f.slots);
    input.slot_scores.push_back(e.score);
  }
  for (int layer = 0; layer < 2; ++layer)
    for (int kind = 0; kind < 4; ++kind) input.counts[layer][kind] = CountOf(run.job.work, layer, kind);
  input.base_layer_total = run.base_total;
  input.top_layer_total = run.top_total;
  input.hiding = run.hiding_flag;
  input.hiding_total = run.hiding_total;
  return input;
}

void FormulateMultiLayerThread(std::stop_token stop, int threads) {
  BeginFormulation();
  core::ScopedSearchStop installed(stop);
  const int work = core::CurrentWork;
  // The counts are checked before the pool and the run are set up, so a refused job starts no
  // work.
  if (std::optional<std::string> reason = MultiLayerCountRefusal(work)) {
    RefuseCalculation(std::move(*reason));
    return;
  }
  // The job holds a pointer to this local pool, which therefore has to outlive all stages and the
  // candidate output.
  FormulationPool pool(PoolThreads(threads));
  MultiLayerRun run = PrepareMultiLayerRun(work);
  run.job.stop = stop;
  run.job.pool = &pool;
  auto stages = std::make_unique<MultiLayerStages>();
  for (int s = 0; s < 10; ++s)
    if (!RunMultiLayerStage(run, *stages, s)) {
      EndStopped();
      return;
    }
  if (!RunCandidateOutput(run.job, MultiLayerFinalInput(run, GatherFinalInputSet(*stages)))) EndStopped();
}

}  // namespace calc
