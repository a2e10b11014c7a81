#include "calc/correction_flow.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "calc/calc_worker.h"
#include "calc/formulation_frame.h"
#include "calc/formulation_pool.h"
#include "calc/two_coat_formulation.h"
#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/correction_entry.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace calc {

namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
constexpr int kGroupSize[4] = {6, 3, 3, 3};
constexpr int kGroupSlot0[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kAdditiveKindKept = 5;  // "AUX": keeps its amount when the top layer is shared out

// A range of entries of one group that belongs to one layer.
struct EntryRange {
  int group, first, size;
};

int UsedIn(const WorkingFormula& f, const EntryRange& r) {
  int n = 0;
  for (int k = r.first; k < r.first + r.size; ++k) n += f.ids[r.group][k] >= 0 ? 1 : 0;
  return n;
}

// Moves the colorants of a range to its front, in their order, so that "the entry after
// the used ones" is always free and the optimisers' leading counts cover every colorant.
void PackRange(WorkingFormula& f, const EntryRange& r) {
  int to = r.first;
  for (int k = r.first; k < r.first + r.size; ++k) {
    if (f.ids[r.group][k] < 0) continue;
    const std::int32_t id = f.ids[r.group][k];
    const double amount = f.amounts[r.group][k];
    f.ids[r.group][k] = -1, f.amounts[r.group][k] = 0.0;
    f.ids[r.group][to] = id, f.amounts[r.group][to] = amount;
    ++to;
  }
}

WorkingFormula FromStored(const core::GroupedFormula& stored) {
  WorkingFormula f;
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < kGroupSize[g]; ++k) {
      const std::int32_t id = stored.Ids[kGroupSlot0[g] + k];
      const bool held = id >= 0 && id < core::kColorantSlots;
      f.ids[g][k] = held ? id : -1;
      f.amounts[g][k] = held ? stored.Amounts[kGroupSlot0[g] + k] : 0.0;
    }
  return f;
}

void ToStored(const WorkingFormula& f, core::GroupedFormula& stored) {
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < kGroupSize[g]; ++k) {
      stored.Ids[kGroupSlot0[g] + k] = f.ids[g][k];
      stored.Amounts[kGroupSlot0[g] + k] = f.ids[g][k] >= 0 ? f.amounts[g][k] : 0.0;
    }
}

double SumOf(const WorkingFormula& f) {
  double s = 0.0;
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < kGroupSize[g]; ++k) s += f.ids[g][k] >= 0 ? f.amounts[g][k] : 0.0;
  return s;
}

// What sets the layouts apart, besides their stages.
struct LayoutRules {
  int stage_iterations = 10, final_iterations = 20;
  int correction_mode = 1;
  int max_outputs = core::kCorrectionOutputCount;
  bool additives_from_first_batch = false;  // else from the row of the base formula
  bool batch_from_trial_row = false;        // else from the row before the trial
  bool appearance = true;                   // image-band and texture terms by TextureKind
  bool stores_history = false;
  bool progress_spectra = false;       // the prediction worked on goes to the progress block
  bool texture_always_written = true;  // with TextureKind 2 or 3, predicted or not
  bool texture_into_trial = false;
  bool layered_additives = false;  // base and top additives written apart, the top ones shared out
};

LayoutRules RulesOf(CorrectionLayout layout) {
  LayoutRules r;
  switch (layout) {
    case CorrectionLayout::kTwoCoat:
      r.texture_into_trial = true;
      break;
    case CorrectionLayout::kSolid:
      r.stage_iterations = 4, r.final_iterations = 5, r.correction_mode = 0, r.max_outputs = 5;
      r.batch_from_trial_row = true, r.appearance = false, r.stores_history = true;
      break;
    case CorrectionLayout::kThreeCoat:
      r.stage_iterations = 4, r.correction_mode = 0;
      r.additives_from_first_batch = r.batch_from_trial_row = r.stores_history = r.progress_spectra = true;
      r.texture_always_written = false, r.layered_additives = true;
      break;
    case CorrectionLayout::kCandy:
      r.stage_iterations = 4, r.correction_mode = 0;
      r.additives_from_first_batch = r.batch_from_trial_row = r.stores_history = r.progress_spectra = true;
      r.layered_additives = true;
      break;
  }
  return r;
}

// One addition stage: the list it takes colorants from, the entry that receives them, the
// counts the optimisers are given and its progress count.
struct Stage {
  int kind = 0, layer = 0;
  int entry = 0;
  int counts[4] = {};
  int slot = 0;
  bool plain_pass = false;  // a first pass that adds nothing
  int plain_counts[4] = {};
  std::vector<int> colorants;
};

// The base formula and what the stages are made from.
struct Base {
  WorkingFormula f;
  std::int16_t additive_ids[core::kExtraMaterials];
  float additive_amounts[core::kExtraMaterials];
  float base_additive_sum = 0.0f, top_additive_sum = 0.0f;
  double base_layer_total = 0.0;  // candy: the base layer's amounts; three-coat: base-coat absorption and flop 0
  std::vector<Stage> stages;
  bool nothing_to_try = false;
};

// A stage of `range`, whose first free entry is `entry`. A colorant the range already
// holds is not offered again (the set-up takes out those of the trial before the current
// one, which need not be the row the formula came from).
Stage MakeStage(const WorkingFormula& f, const EntryRange& range, int layer, int entry, const int (&counts)[4],
                int slot) {
  Stage s;
  s.kind = range.group, s.layer = layer, s.entry = entry, s.slot = slot;
  std::copy(std::begin(counts), std::end(counts), s.counts);
  for (int id : AddableColorants(range.group, layer)) {
    bool held = false;
    for (int k = range.first; k < range.first + range.size; ++k) held = held || f.ids[range.group][k] == id;
    if (!held) s.colorants.push_back(id);
  }
  return s;
}

void PlanTwoCoat(Base& b) {
  int used[4];
  for (int g = 0; g < 4; ++g) {
    PackRange(b.f, {g, 0, kGroupSize[g]});
    used[g] = UsedIn(b.f, {g, 0, kGroupSize[g]});
  }
  static constexpr int kSlots[4] = {core::AbsorptionLower, core::MetallicLower, core::PearlLower, core::FlopLower};
  for (int g = 0; g < 4; ++g) {
    if (used[g] >= kGroupSize[g]) continue;  // a full group adds nothing, absorption not even its plain pass
    int counts[4] = {used[0], used[1], used[2], used[3]};
    ++counts[g];
    Stage s = MakeStage(b.f, {g, 0, kGroupSize[g]}, 0, used[g], counts, kSlots[g]);
    if (g == kAbs) {
      s.plain_pass = true;
      std::copy(std::begin(used), std::end(used), s.plain_counts);
    }
    if (s.plain_pass || !s.colorants.empty()) b.stages.push_back(std::move(s));
  }
  b.nothing_to_try = b.stages.empty();
}

void PlanSolid(Base& b) {
  b.f.ClearGroup(kMet);
  b.f.ClearGroup(kPearl);
  PackRange(b.f, {kAbs, 0, 6});
  PackRange(b.f, {kFlop, 0, 3});
  const int used_a = UsedIn(b.f, {kAbs, 0, 6}), used_f = UsedIn(b.f, {kFlop, 0, 3});
  if (used_a >= 6 || used_f >= 3) {
    b.nothing_to_try = true;
    return;
  }
  // The first flop-control entry takes part; an empty one is not counted, so the
  // optimisers never see a counted entry without a colorant.
  const int flop = std::min(used_f, 1);
  Stage s = MakeStage(b.f, {kAbs, 0, 6}, 0, used_a, {used_a + 1, 0, 0, flop}, core::AbsorptionLower);
  s.plain_pass = true;
  const int plain[4] = {used_a, 0, 0, flop};
  std::copy(std::begin(plain), std::end(plain), s.plain_counts);
  b.stages.push_back(std::move(s));
}

void PlanThreeCoat(Base& b) {
  PackRange(b.f, {kAbs, 0, 4});
  PackRange(b.f, {kAbs, 4, 2});
  PackRange(b.f, {kFlop, 1, 2});
  PackRange(b.f, {kMet, 0, 3});
  PackRange(b.f, {kPearl, 0, 3});
  const int base_a = UsedIn(b.f, {kAbs, 0, 4}), top_a = UsedIn(b.f, {kAbs, 4, 2});
  const int met = UsedIn(b.f, {kMet, 0, 3}), pearl = UsedIn(b.f, {kPearl, 0, 3});
  const int top_f = UsedIn(b.f, {kFlop, 1, 2});
  const int top[4] = {top_a, met, pearl, top_f};
  struct Plan {
    EntryRange range;
    int layer, used, grow, slot;
  };
  const Plan plans[5] = {{{kAbs, 0, 4}, 0, base_a, -1, core::AbsorptionLower},
                         {{kAbs, 4, 2}, 1, top_a, 0, core::AbsorptionUpper},
                         {{kMet, 0, 3}, 1, met, 1, core::MetallicUpper},
                         {{kPearl, 0, 3}, 1, pearl, 2, core::PearlUpper},
                         {{kFlop, 1, 2}, 1, top_f, 3, core::FlopUpper}};
  for (const Plan& p : plans) {
    if (p.used >= p.range.size) continue;
    int counts[4] = {top[0], top[1], top[2], top[3]};
    if (p.grow >= 0) ++counts[p.grow];
    Stage s = MakeStage(b.f, p.range, p.layer, p.range.first + p.used, counts, p.slot);
    if (!s.colorants.empty()) b.stages.push_back(std::move(s));
  }
  b.nothing_to_try = b.stages.empty();
  for (int k = 0; k < 4; ++k) b.base_layer_total += b.f.ids[kAbs][k] >= 0 ? b.f.amounts[kAbs][k] : 0.0;
  b.base_layer_total += b.f.ids[kFlop][0] >= 0 ? b.f.amounts[kFlop][0] : 0.0;
}

void PlanCandy(Base& b) {
  PackRange(b.f, {kAbs, 0, 4});
  PackRange(b.f, {kAbs, 4, 2});
  PackRange(b.f, {kMet, 0, 3});
  PackRange(b.f, {kPearl, 0, 3});
  PackRange(b.f, {kFlop, 0, 2});
  const int base_a = UsedIn(b.f, {kAbs, 0, 4}), top_a = UsedIn(b.f, {kAbs, 4, 2});
  const int met = UsedIn(b.f, {kMet, 0, 3}), pearl = UsedIn(b.f, {kPearl, 0, 3});
  const int base_f = UsedIn(b.f, {kFlop, 0, 2}), top_f = UsedIn(b.f, {kFlop, 2, 1});
  struct Plan {
    EntryRange range;
    int layer, used, slot;
    int counts[4];
  };
  const Plan plans[6] = {
      {{kAbs, 0, 4}, 0, base_a, core::AbsorptionLower, {base_a, met, pearl, base_f}},
      {{kMet, 0, 3}, 0, met, core::MetallicLower, {base_a, met + 1, pearl, base_f}},
      {{kPearl, 0, 3}, 0, pearl, core::PearlLower, {base_a, met, pearl + 1, base_f}},
      {{kFlop, 0, 2}, 0, base_f, core::FlopLower, {base_a, met, pearl, base_f + 1}},
      {{kAbs, 4, 2}, 1, top_a, core::AbsorptionUpper, {top_a, met, pearl, base_f}},
      {{kFlop, 2, 1}, 1, top_f, core::FlopUpper, {base_a, met, pearl, base_f}},
  };
  for (const Plan& p : plans) {
    Stage s = MakeStage(b.f, p.range, p.layer, p.range.first + p.used, p.counts, p.slot);
    // A full metallic or pearl group while its colorants are still offered is a job the
    // correction cannot serve.
    const int g = p.range.group;
    if ((g == kMet || g == kPearl) && p.used >= p.range.size && !s.colorants.empty()) {
      b.stages.clear();
      break;
    }
    if (p.used < p.range.size && !s.colorants.empty()) b.stages.push_back(std::move(s));
  }
  b.nothing_to_try = b.stages.empty();
  for (int k = 0; k < 4; ++k) b.base_layer_total += b.f.ids[kAbs][k] >= 0 ? b.f.amounts[kAbs][k] : 0.0;
  for (int g : {kMet, kPearl})
    for (int k = 0; k < 3; ++k) b.base_layer_total += b.f.ids[g][k] >= 0 ? b.f.amounts[g][k] : 0.0;
  for (int k = 0; k < 2; ++k) b.base_layer_total += b.f.ids[kFlop][k] >= 0 ? b.f.amounts[kFlop][k] : 0.0;
}

// Step 3 and the plan of steps 4 and 6.
Base TakeBase(const CorrectionJob& job, CorrectionLayout layout, const LayoutRules& rules) {
  Base b;
  const core::HistoryRecord& row = core::HistoryTable[CorrectionBaseRow(job)];
  b.f = FromStored(row.Formula);
  const core::HistoryRecord& additives = rules.additives_from_first_batch ? core::HistoryTable[0] : row;
  for (int i = 0; i < core::kExtraMaterials; ++i) {
    b.additive_ids[i] = additives.ExtraIds[i];
    b.additive_amounts[i] = additives.ExtraAmounts[i];
    (i < 5 ? b.base_additive_sum : b.top_additive_sum) += additives.ExtraAmounts[i];
  }
  switch (layout) {
    case CorrectionLayout::kTwoCoat:
      PlanTwoCoat(b);
      break;
    case CorrectionLayout::kSolid:
      PlanSolid(b);
      break;
    case CorrectionLayout::kThreeCoat:
      PlanThreeCoat(b);
      break;
    case CorrectionLayout::kCandy:
      PlanCandy(b);
      break;
  }
  return b;
}

// What an optimisation call came to.
enum class Solved { kNotRun, kSolved, kRefused };

Solved Optimise(const CorrectionJob& job, double total, WorkingFormula& f, const int counts[4], int iterations,
                int mode, double& batch_total, double& second_total) {
  if (job.correction_type == 0) {
    engine::OptimizeFormula(job.work, total, f.ids[0], f.amounts[0], counts[0], f.ids[1], f.amounts[1], counts[1],
                            f.ids[2], f.amounts[2], counts[2], f.ids[3], f.amounts[3], counts[3], iterations);
    return Solved::kSolved;
  }
  if (job.correction_type == 1) {
    double first = batch_total, second = second_total;
    const int r = engine::OptimizeCorrection(job.work, total, f.ids[0], f.amounts[0], counts[0], f.ids[1], f.amounts[1],
                                             counts[1], f.ids[2], f.amounts[2], counts[2], f.ids[3], f.amounts[3],
                                             counts[3], iterations, mode, &first, &second);
    if (r != 0) return Solved::kRefused;
    batch_total = first, second_total = second;
    return Solved::kSolved;
  }
  return Solved::kNotRun;
}

// The image-band and texture terms that TextureKind asks for, with what was predicted.
struct Appearance {
  double term = 0.0;
  engine::ImageBandValues bands{};
  core::TextureValues texture{};
  bool bands_predicted = false, texture_predicted = false;
};

Appearance AppearanceOf(const CorrectionJob& job, const WorkingFormula& f) {
  Appearance a;
  const core::WorkRecord& w = core::WorkTable[job.work];
  const int kind = core::TextureKind;
  const double* substrate = w.SubstrateSpectra[2].data();
  const engine::GroupedFormula view = f.View();
  if (kind == 1 || kind == 2) {
    engine::PredictImageBands(view, a.bands, substrate);
    a.term += engine::ImageBandDifference(w.ImageStats.Rows, a.bands);
    a.bands_predicted = true;
  }
  if ((kind == 2 || kind == 3) && w.TextureValues[0] != 0.0f) {
    core::TextureValues measured{};
    std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), measured.begin());
    engine::PredictTexture(view, a.texture, substrate);
    a.term += engine::TextureValuesDistance(measured, a.texture);
    a.texture_predicted = true;
  }
  return a;
}

// The colour block of a prediction against the target, and the ΔE*ab per geometry.
void ColourBlock(const CorrectionJob& job, const core::AngleSpectra& prediction, double block[10][4], double de[10]) {
  for (int g = 0; g < 10; ++g) {
    de[g] = 0.0;
    for (int c = 0; c < 4; ++c) block[g][c] = 0.0;
  }
  CompareToTarget(prediction, job.target_lab, job.geometries, de, block);
}

double ObjectiveOf(const CorrectionJob& job, const core::AngleSpectra& prediction) {
  double block[10][4], de[10];
  ColourBlock(job, prediction, block, de);
  return engine::FormulaObjective(de, job.target, prediction);
}

// One try of step 10.
struct Try {
  WorkingFormula f;
  int counts[4] = {};
  int pass = 0;
  int stage = 0;  // index in Base::stages
  double batch_total = 0.0, second_total = 0.0;
  Solved solved = Solved::kNotRun;
  bool dropped = false;  // counted as done, but neither predicted nor ranked
  core::AngleSpectra prediction{};
  double error = 0.0;
};

// One output of step 11.
struct Output {
  int entry = 0;  // the ranking entry it is made from
  WorkingFormula f;
  core::AngleSpectra prediction{};
  double colour[10][4] = {};
  Appearance appearance;
  bool write_bands = false, write_texture = false;
  float top_additives[5] = {};
  double totals[2] = {};
  double score = 0.0;
  Solved solved = Solved::kNotRun;
};

struct Flow {
  CorrectionLayout layout;
  LayoutRules rules;
  CorrectionJob job;
  Base base;
  double stage_total = 100.0;  // the total the optimisers are given
  double start_batch = 0.0, start_second = 0.0;
  FormulationPool* pool = nullptr;
  int attempts = 0, solved = 0;  // add-only searches run and solved
};

// The counts the final stage gives the optimisers for a rebuilt formula.
void FinalCounts(const Flow& flow, const WorkingFormula& f, int counts[4]) {
  switch (flow.layout) {
    case CorrectionLayout::kTwoCoat:
    case CorrectionLayout::kCandy:
      for (int g = 0; g < 4; ++g) counts[g] = UsedIn(f, {g, 0, kGroupSize[g]});
      break;
    case CorrectionLayout::kSolid:
      counts[0] = UsedIn(f, {kAbs, 0, 6}), counts[1] = counts[2] = 0, counts[3] = UsedIn(f, {kFlop, 0, 1});
      break;
    case CorrectionLayout::kThreeCoat:
      counts[0] = UsedIn(f, {kAbs, 4, 2}), counts[1] = UsedIn(f, {kMet, 0, 3}), counts[2] = UsedIn(f, {kPearl, 0, 3});
      counts[3] = UsedIn(f, {kFlop, 1, 2});
      break;
  }
}

void EvaluateTry(const Flow& flow, Try& t) {
  const core::WorkRecord& w = core::WorkTable[flow.job.work];
  const bool added = t.pass > 0;
  if (!(flow.layout == CorrectionLayout::kSolid && !added))
    t.solved = Optimise(flow.job, flow.stage_total, t.f, t.counts, flow.rules.stage_iterations,
                        flow.rules.correction_mode, t.batch_total, t.second_total);
  if (flow.layout == CorrectionLayout::kSolid) {
    // An addition the optimiser drove below 0.01 is taken out again; the try goes on as the
    // base formula with the amounts the optimiser found, which is the correction itself
    // (the pass without an addition is never optimised, here or in the final stage: dropping
    // such tries would leave a trial that only needs other amounts uncorrected).
    const int entry = t.counts[kAbs] - 1;
    if (added && t.f.amounts[kAbs][entry] < 0.01) {
      // Without amounts an optimiser found, the try would only repeat the plain pass.
      if (t.solved != Solved::kSolved) {
        t.dropped = true;
        return;
      }
      t.f.ids[kAbs][entry] = -1, t.f.amounts[kAbs][entry] = 0.0;
      --t.counts[kAbs];
    }
    engine::SimulateFormulaReflectance(t.f.View(), t.prediction, w.SubstrateSpectra);
    t.error = ObjectiveOf(flow.job, t.prediction);
    return;
  }
  engine::SimulateFormulaReflectance(t.f.View(), t.prediction, w.SubstrateSpectra);
  t.error = engine::MultiAngleSpectralError(t.prediction, flow.job.target, 0, flow.job.angle_flags);
  if (flow.rules.appearance) t.error += AppearanceOf(flow.job, t.f).term;
}

// Every stage starts from the base formula, so the tries of all stages are independent and
// are evaluated as one batch; they are taken over stage by stage, in order.
bool TryAdditions(Flow& flow, CandidatePool<RankedTry>& ranking) {
  std::vector<Try> tries;
  for (std::size_t s = 0; s < flow.base.stages.size(); ++s) {
    const Stage& stage = flow.base.stages[s];
    auto start = [&](int pass) {
      Try t;
      t.f = flow.base.f;
      t.pass = pass;
      t.stage = static_cast<int>(s);
      // A try's new total starts at 0; a search that solves gives it back.
      t.batch_total = flow.start_batch, t.second_total = 0.0;
      return t;
    };
    if (stage.plain_pass) {
      Try t = start(0);
      std::copy(std::begin(stage.plain_counts), std::end(stage.plain_counts), t.counts);
      tries.push_back(t);
    }
    int pass = 1;
    for (int id : stage.colorants) {
      Try t = start(pass++);
      t.f.ids[stage.kind][stage.entry] = id;
      t.f.amounts[stage.kind][stage.entry] = 0.0;
      std::copy(std::begin(stage.counts), std::end(stage.counts), t.counts);
      tries.push_back(t);
    }
  }
  auto commit = [&](const Try& t) {
    ShowFormula(t.f);
    core::CountCalculation(flow.base.stages[t.stage].slot);
    if (t.solved != Solved::kNotRun && flow.job.correction_type == 1) {
      ++flow.attempts;
      flow.solved += t.solved == Solved::kSolved ? 1 : 0;
    }
    // A dropped try has no prediction to show.
    if (t.dropped) return;
    if (flow.rules.progress_spectra) core::SetCurrentCalcSpectra(t.prediction);
    RankedTry r;
    r.score = t.error;
    r.f = t.f;
    if (flow.layout == CorrectionLayout::kSolid) {
      // A solid ranking entry keeps the absorption group and the first flop-control entry.
      for (int k = 1; k < 3; ++k) r.f.ids[kFlop][k] = -1, r.f.amounts[kFlop][k] = 0.0;
    }
    r.batch_total = t.batch_total;
    r.pass = t.pass;
    ranking.Offer(r);
  };
  return EvaluateInOrder(
      flow.job.stop, flow.pool, tries, [&](Try& t) { EvaluateTry(flow, t); }, commit);
}

// The candy worker's sweep of the base-layer total on output `o`, whose formula is row 0.
void SweepBaseLayer(const Flow& flow, Output& o, const int counts[4], double r0) {
  const core::WorkRecord& w = core::WorkTable[flow.job.work];
  WorkingFormula rows[kSweepRows];
  double objective[kSweepRows] = {}, hiding[kSweepRows][10] = {};
  auto evaluate = [&](int i) {
    core::AngleSpectra p{}, white{}, black{};
    engine::SimulateFormulaReflectance(rows[i].View(), p, w.SubstrateSpectra);
    objective[i] = ObjectiveOf(flow.job, p);
    SimulateFormulaReflectance(rows[i].View(), white, engine::ConditionedStdSubstrateSpectraW());
    SimulateFormulaReflectance(rows[i].View(), black, engine::ConditionedStdSubstrateSpectraB());
    for (int g = 0; g < flow.job.geometries; ++g) {
      double lw[3], lb[3];
      LabOf(white[g], lw);
      LabOf(black[g], lb);
      hiding[i][g] = DeltaEOf(lw, lb);
    }
  };
  rows[0] = o.f;
  evaluate(0);
  static constexpr EntryRange kBaseLayer[] = {{kAbs, 0, 4}, {kMet, 0, 3}, {kPearl, 0, 3}, {kFlop, 0, 2}};
  for (int i = 1; i < kSweepRows; ++i) {
    if (flow.job.stop.stop_requested()) return;
    const double c = SweepTotal(r0, i);
    rows[i] = rows[i - 1];  // the top layer goes on from the previous row's optimisation
    for (const EntryRange& r : kBaseLayer)
      for (int k = r.first; k < r.first + r.size; ++k)
        rows[i].amounts[r.group][k] = rows[0].amounts[r.group][k] * c / r0;
    WorkingFormula& f = rows[i];
    engine::OptimizeFormula(flow.job.work, c, f.ids[0], f.amounts[0], counts[0], f.ids[1], f.amounts[1], counts[1],
                            f.ids[2], f.amounts[2], counts[2], f.ids[3], f.amounts[3], counts[3], 50);
    evaluate(i);
  }
  o.f = rows[ChooseSweepRow(flow.job, objective, hiding)];
}

void ComputeOutput(const Flow& flow, const RankedTry& entry, Output& o, double sweep_r0) {
  const core::WorkRecord& w = core::WorkTable[flow.job.work];
  o.f = entry.f;
  int counts[4];
  FinalCounts(flow, o.f, counts);
  double total = flow.stage_total;
  if (flow.layout == CorrectionLayout::kTwoCoat) total = SumOf(o.f);
  if (flow.layout == CorrectionLayout::kSolid) total = flow.job.formula_total;
  o.totals[0] = flow.layout == CorrectionLayout::kSolid ? flow.start_batch : entry.batch_total;
  o.totals[1] = flow.rules.layered_additives ? flow.start_second : 0.0;
  if (!(flow.layout == CorrectionLayout::kSolid && entry.pass == 0))
    o.solved = Optimise(flow.job, total, o.f, counts, flow.rules.final_iterations, flow.rules.correction_mode,
                        o.totals[0], o.totals[1]);
  if (flow.layout == CorrectionLayout::kCandy && sweep_r0 > 0.0) SweepBaseLayer(flow, o, counts, sweep_r0);

  engine::SimulateFormulaReflectance(o.f.View(), o.prediction, w.SubstrateSpectra);
  double de[10];
  ColourBlock(flow.job, o.prediction, o.colour, de);
  o.score = engine::FormulaObjective(de, flow.job.target, o.prediction);
  if (flow.rules.appearance) {
    o.appearance = AppearanceOf(flow.job, o.f);
    o.score += o.appearance.term;
    const int kind = core::TextureKind;
    o.write_bands = o.appearance.bands_predicted;
    o.write_texture = flow.rules.texture_always_written ? (kind == 2 || kind == 3) : o.appearance.texture_predicted;
  }

  if (flow.rules.layered_additives && flow.base.top_additive_sum != 0.0f) {
    // The prediction and the score stay those of the formula before the top layer is shared out.
    double* colorants[15];
    int n = 0;
    auto take = [&](int g, int first, int size) {
      for (int k = first; k < first + size; ++k)
        if (o.f.ids[g][k] >= 0) colorants[n++] = &o.f.amounts[g][k];
    };
    take(kAbs, 4, 2);
    if (flow.layout == CorrectionLayout::kThreeCoat) {
      take(kMet, 0, 3), take(kPearl, 0, 3), take(kFlop, 1, 2);
    } else {
      take(kFlop, 2, 1);
    }
    ShareTopLayer(&flow.base.additive_ids[5], &flow.base.additive_amounts[5], o.top_additives, colorants, n);
  }
}

void WriteOutput(const Flow& flow, const Output& r, core::OutputRecord& o) {
  o.PredictedSpectra = r.prediction;
  for (int g = 0; g < 10; ++g)
    for (int c = 0; c < 4; ++c) o.ColourValues[g][c] = r.colour[g][c];
  if (r.write_bands)
    for (int a = 0; a < core::kImageAngles; ++a)
      for (int b = 0; b < engine::kImageBandCount; ++b) o.ImageStats.Rows[a][3][b] = r.appearance.bands[a][b];
  if (r.write_texture) std::copy(r.appearance.texture.begin(), r.appearance.texture.end(), o.TextureValues);
  ToStored(r.f, o.Formula);
  const Base& b = flow.base;
  if (!flow.rules.layered_additives) {
    for (int i = 0; i < core::kExtraMaterials; ++i)
      o.ExtraIds[i] = b.additive_ids[i], o.ExtraAmounts[i] = b.additive_amounts[i];
  } else {
    if (b.base_additive_sum != 0.0f)
      for (int i = 0; i < 5; ++i) o.ExtraIds[i] = b.additive_ids[i], o.ExtraAmounts[i] = b.additive_amounts[i];
    if (b.top_additive_sum != 0.0f)
      for (int i = 0; i < 5; ++i) o.ExtraIds[5 + i] = b.additive_ids[5 + i], o.ExtraAmounts[5 + i] = r.top_additives[i];
  }
  o.BatchTotals[0] = r.totals[0];
  o.BatchTotals[1] = r.totals[1];
}

void StoreBestIntoTrialRow(const Flow& flow) {
  const core::OutputRecord& o = core::OutputTable[0];
  core::HistoryRecord& h = core::HistoryTable[flow.job.trial];
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < flow.job.second_bands; ++b) h.TrialSpectra[g][b] = o.PredictedSpectra[g][b];
  for (int g = 0; g < 10; ++g)
    for (int c = 0; c < 4; ++c) h.ColourValues[g][c] = o.ColourValues[g][c];
  if (flow.rules.texture_into_trial) std::copy(std::begin(o.TextureValues), std::end(o.TextureValues), h.TextureValues);
  h.Formula = o.Formula;
}

// Steps 5 to 16 once the job and the base formula are known; false on a stop.
bool RunFlow(Flow& flow, int threads) {
  auto ranking = std::make_unique<CandidatePool<RankedTry>>(kRankingCapacity);
  if (flow.base.nothing_to_try) {
    FailCorrection(kNothingToTry);
    return true;
  }
  MakeOpticalConstantsCurrent(flow.job.stop);
  if (flow.job.stop.stop_requested()) return false;
  EvaluateJobTrials(flow.job.work, flow.layout == CorrectionLayout::kTwoCoat && flow.job.trial == 0 ? 5 : 0);
  if (flow.job.stop.stop_requested()) return false;
  if (flow.layout == CorrectionLayout::kSolid) {
    core::CalcProgressRecord& b = core::CalcProgressBlock;
    for (auto* ids : {b.absorptionIds, b.metallicIds, b.pearlIds, b.flopIds})
      for (int k = 0; k < (ids == b.absorptionIds ? 6 : 3); ++k) ids[k].store(-1, std::memory_order_relaxed);
  }
  FormulationPool pool(PoolThreads(threads));
  flow.pool = &pool;

  if (!TryAdditions(flow, *ranking)) return false;
  if (flow.job.correction_type == 1 && flow.attempts > 0 && flow.solved == 0) {
    FailCorrection(kNoAddOnlyCorrection);
    return true;
  }

  core::CalcProgressBlock.CalcStage.store(6, std::memory_order_relaxed);
  const int n = std::min(ranking->Size(), flow.rules.max_outputs);
  const double r0 = flow.layout == CorrectionLayout::kCandy ? SweepStartTotal() : 0.0;
  const core::WorkRecord& w = core::WorkTable[flow.job.work];
  const bool sweep = w.MinimumDeOptimize == 1 || (w.HidingPowerValue != 0.0 && w.HidingPowerOptimize == 1);
  std::vector<Output> outputs(n), done;
  for (int k = 0; k < n; ++k) outputs[k].entry = k;
  done.reserve(n);
  auto compute = [&](Output& o) { ComputeOutput(flow, (*ranking)[o.entry], o, sweep ? r0 : 0.0); };
  auto commit = [&](Output& o) {
    ShowFormula(o.f);
    if (flow.rules.progress_spectra) core::SetCurrentCalcSpectra(o.prediction);
    core::CountCalculation(core::FinalMatch);
    done.push_back(o);
  };
  if (!EvaluateInOrder(flow.job.stop, flow.pool, outputs, compute, commit)) return false;
  if (n > 1) ExchangeSort(done.data(), n);
  outputs.swap(done);

  // Past the last stop check: the outputs, the trial row and the history step are written
  // together or not at all.
  if (flow.job.stop.stop_requested()) return false;
  core::ClearOutputData(0);
  for (int k = 0; k < n; ++k) WriteOutput(flow, outputs[k], core::OutputTable[k]);
  if (n > 0) StoreBestIntoTrialRow(flow);
  core::CurrentOutput = 0;
  if (flow.rules.stores_history && core::AccessHistoryData(flow.job.work, flow.job.trial, core::kHistoryWrite) != 0) {
    // The history routine has shown its own message; the run is not reported as done.
    FailCorrection(kHistoryNotStored);
    return true;
  }
  MarkCorrectionDone();
  return true;
}

}  // namespace

bool ReadCorrectionTrial(CorrectionJob& job, std::string_view& reason,
                         const std::function<std::string_view(int coat_type)>& coat_type_problem) {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount || core::CorrectionSelection.work != work) {
    reason = kNotPrepared;
    return false;
  }
  const core::WorkRecord& w = core::WorkTable[work];
  if (const std::string_view problem = coat_type_problem(w.CoatType); !problem.empty()) {
    reason = problem;
    return false;
  }
  const int trial = core::CurrentHistoryStep;
  // Refused before any step: the evaluation of a trial below 0 would read the history and batch
  // rows before the table's first.
  if (trial < 0 || trial >= core::kHistorySteps) {
    reason = kNoTrial;
    return false;
  }
  job.work = work;
  job.trial = trial;
  job.coat_type = w.CoatType;
  job.correction_type = w.CorrectionType;
  job.refinish_mode = w.JobMode;
  job.geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  job.second_bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  PrepareTargetCopy(work, job.geometries, job.target, job.target_lab);
  return true;
}

bool ReadCorrectionJob(CorrectionJob& job, std::string_view& reason) {
  auto coat_type_problem = [](int coat_type) -> std::string_view {
    if (core::IsSlotCoatType(coat_type)) return kSlotCoatType;
    // A code without a grouped model would be predicted as nothing and scored on that.
    if (!core::IsGroupedCoatType(coat_type)) return kNoCorrectionForCoatType;
    return {};
  };
  if (!ReadCorrectionTrial(job, reason, coat_type_problem)) return false;
  const double total = core::FormulaTotal(core::WorkTable[job.work]);
  job.formula_total = total == 0.0 ? 100.0 : total;
  for (int g = 0; g < 10; ++g) job.angle_flags[g] = g < job.geometries ? 1 : 0;
  return true;
}

int CorrectionBaseRow(const CorrectionJob& job) {
  if (job.trial <= 0) return 0;
  if (job.refinish_mode == 0 && job.correction_type == 1) return 0;
  return job.trial - 1;
}

int RowBefore(int trial) { return trial <= 0 ? 0 : trial - 1; }

std::vector<int> AddableColorants(int kind, int layer) {
  std::vector<int> ids;
  if (kind < 0 || kind > 3 || layer < 0 || layer > 1) return ids;
  const std::int32_t* states = core::CorrectionSelection.states[layer * 4 + kind];
  for (int id = 0; id < core::kColorantSlots; ++id)
    if (states[id] == 1) ids.push_back(id);
  return ids;
}

void MakeOpticalConstantsCurrent(std::stop_token stop) {
  if (core::BaseDataReady.load(std::memory_order_acquire) == 0) engine::CalculateBaseData(stop);
}

void EvaluateJobTrials(int work, int kind) {
  core::ReferenceCorrectionSwitch.store(0);
  if (database::EvaluateSlot(work, kind) != 0) core::ReferenceCorrectionSwitch.store(1);
}

void MarkCorrectionRunning() {
  core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning, std::memory_order_relaxed);
}
void MarkCorrectionDone() { core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release); }
void MarkCorrectionStopped() {
  core::CalcProgressBlock.CalcStatus.store(core::kCalcStopped, std::memory_order_release);
}

void FailCorrection(std::string_view reason) { RefuseCalculation(std::string(reason)); }

void ShareTopLayer(const std::int16_t ids[5], const float amounts[5], float shared[5], double* const colorants[],
                   int colorant_count) {
  auto kept = [&](int i) {
    return ids[i] >= 0 && ids[i] < core::kColorantSlots && core::FfLayerRole[ids[i]] == kAdditiveKindKept;
  };
  float fixed = 0.0f, sum = 0.0f, pigment = 0.0f;
  for (int i = 0; i < 5; ++i) {
    sum += amounts[i];
    if (kept(i)) fixed += amounts[i];
  }
  for (int k = 0; k < colorant_count; ++k) pigment += static_cast<float>(*colorants[k]);
  const float rest = 100.0f - pigment;
  const bool room = rest >= fixed;
  for (int i = 0; i < 5; ++i) {
    if (ids[i] < 0) {
      shared[i] = 0.0f;
    } else if (kept(i)) {
      shared[i] = amounts[i];
    } else if (!room) {
      shared[i] = 0.0f;
    } else {
      const float divisor = sum - fixed;
      shared[i] = divisor != 0.0f ? amounts[i] * (rest - fixed) / divisor : amounts[i];
    }
  }
  if (!room && pigment != 0.0f)
    for (int k = 0; k < colorant_count; ++k) *colorants[k] *= (100.0f - fixed) / pigment;
}

double SweepTotal(double r0, int row) { return CoarseSweepRatio(r0, row); }

double SweepStartTotal() {
  const int m = core::StdMetallicIndex;
  if (m < 0 || m >= core::kColorantSlots) return 0.0;
  const double r0 = std::min(core::EmEbConc[m][2] + core::EmEbConc[m][3], 100.0);
  return r0 > 0.0 ? r0 : 0.0;
}

int ChooseSweepRow(const CorrectionJob& job, const double objective[kSweepRows], const double hiding[kSweepRows][10]) {
  const core::WorkRecord& w = core::WorkTable[job.work];
  double limits[3];
  HidingLimitsOf(w, limits);
  const bool hiding_power = w.HidingPowerOptimize == 1;
  // The hiding choice replaces the lowest objective when both switches are on.
  return ChooseSweepSlot(kSweepRows, objective, hiding, job.geometries, !hiding_power, hiding_power, w.HidingPowerValue,
                         limits);
}

void RunGroupedCorrection(CorrectionLayout layout, std::stop_token stop, int threads) {
  MarkCorrectionRunning();
  core::ScopedSearchStop installed(stop);
  Flow flow{layout, RulesOf(layout), {}, {}};
  std::string_view reason;
  if (!ReadCorrectionJob(flow.job, reason)) {
    FailCorrection(reason);
    return;
  }
  flow.job.stop = stop;
  flow.base = TakeBase(flow.job, layout, flow.rules);
  if (layout == CorrectionLayout::kThreeCoat) {
    // The base coat's total replaces the formula total once the base coat takes additions.
    const bool base_stage = !flow.base.stages.empty() && flow.base.stages.front().layer == 0;
    flow.stage_total = base_stage ? flow.base.base_layer_total : flow.job.formula_total;
  } else if (layout == CorrectionLayout::kCandy) {
    flow.stage_total = flow.base.base_layer_total;
  } else {
    flow.stage_total = flow.job.formula_total;
  }
  const int batch_row = flow.rules.batch_from_trial_row ? flow.job.trial : RowBefore(flow.job.trial);
  flow.start_batch = engine::FinalWeight(core::HistoryTable[batch_row]);
  flow.start_second = engine::BaseFinalWeight(core::HistoryTable[batch_row]);
  if (!RunFlow(flow, threads)) MarkCorrectionStopped();
}

}  // namespace calc
