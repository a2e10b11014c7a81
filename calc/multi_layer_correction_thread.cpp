/*
 * Tries a base formula with one extra colorant at a time, ranks the tries, refines the best and
 * writes them out. CorrectMultiLayerThread fills one Run in a fixed order: ReadJob, then TakeBase,
 * then PlanStages, whose stages depend on the counts and the free slot TakeBase found; RunFlow
 * then does the evaluation. Pool tasks read the Run and write only to their own Pass or Output
 * element, while ranking, display and counting happen on the calling thread once a round has
 * returned. OutputTable and the trial row receive results only after the last stop check.
 */
#include "calc/multi_layer_correction_thread.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "calc/correction_flow.h"
#include "calc/formulation_frame.h"
#include "calc/formulation_pool.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/slot_correction.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace calc {

namespace {

constexpr int kSlots = core::kSlotCount;
constexpr double kRemovalThreshold = 0.003;  // an added colorant below this is taken out again
constexpr std::string_view kNotSlotFormula = "Only multi-layer formulas are corrected by the multi-layer correction.";

// The progress slot of group (layer, class).
constexpr int kStageSlot[4][2] = {{core::AbsorptionLower, core::AbsorptionUpper},
                                  {core::MetallicLower, core::MetallicUpper},
                                  {core::PearlLower, core::PearlUpper},
                                  {core::FlopLower, core::FlopUpper}};

// A slot counts only with an id set, layer 0 or 1 and class 0 to 3. The bounds keep the group
// index layer * 4 + class within 0 to 7, so Base::counts can be indexed without a further check.
bool Occupied(const core::SlotFormula& s, int i) { return s.Ids[i] != -1 && s.Layers[i] <= 1 && s.Classes[i] <= 3; }

// A slot formula with its additives and the two batch quantities.
struct SlotTry {
  double score = 0.0;  // the try's error, lower is better
  core::SlotFormula s{};
  std::int16_t additive_ids[10];
  float additives[10] = {};
  double a = 0.0, b = 0.0;
  // The ids need an explicit -1: a zeroed slot would pass Occupied as colorant 0 of the base
  // layer.
  SlotTry() {
    std::fill(std::begin(s.Ids), std::end(s.Ids), std::int16_t{-1});
    std::fill(std::begin(additive_ids), std::end(additive_ids), std::int16_t{-1});
  }
};

double LayerSum(const core::SlotFormula& s, int layer) {
  double sum = 0.0;
  for (int i = 0; i < kSlots; ++i)
    if (Occupied(s, i) && s.Layers[i] == layer) sum += s.Amounts[i];
  return sum;
}

// The formula being corrected, with the sums and flags TakeBase works out from it. It stays
// unchanged after that: every try starts as a copy of f, and RescaleAdditives measures against
// these totals.
struct Base {
  SlotTry f;
  int counts[8] = {};  // by group layer * 4 + class
  int occupied = 0;
  int free_slot = -1;  // the first empty slot, -1 when all 15 are taken
  // Summed from the occupied slots. For the top layer the optimisers are given Run::top_total, the
  // stored figure, instead of this sum.
  double layer_total[2] = {};
  // Index 0 sums additives 0 to 4, index 1 those from 5 on.
  float additive_total[2] = {};
  bool two_layer = false, base_effect = false;
};

// One colorant group to try, with the ids that the base formula does not hold yet. Each id becomes
// one Pass.
struct Stage {
  int layer = 0, cls = 0;
  std::vector<int> ids;
};

// Everything one correction shares between its steps. The pool pointer refers to a local of
// RunFlow, so it is usable only while that function runs.
struct Run {
  CorrectionJob job;
  Base base;
  double top_total = 0.0;  // the job's second-layer total as stored
  double start_a = 0.0, start_b = 0.0;
  std::vector<Stage> stages;
  FormulationPool* pool = nullptr;
};

// Additive k (0 to 4) and k + 5 rescaled with their layers' new colorant sums.
void RescaleAdditives(const Run& run, SlotTry& t, bool base_layer) {
  const Base& b = run.base;
  const double s0 = LayerSum(t.s, 0), s1 = LayerSum(t.s, 1);
  for (int k = 0; k < 5; ++k) {
    if (base_layer) {
      // The additives scale with the room the colorants leave in 100. With a base sum of 80 and a
      // new sum of 90, an additive of 4 becomes 4 * 10 / 20 = 2. The base amounts are always the
      // starting point, so a second call does not compound the first. With no room in the base
      // formula the amount is kept.
      const double d = 100.0 - b.layer_total[0];
      t.additives[k] = d > 0.0 ? static_cast<float>(b.f.additives[k] * (100.0 - s0) / d) : b.f.additives[k];
    }
    // The top layer uses the stored total as its reference, not the sum of the base formula's top
    // slots.
    const double d1 = 100.0 - run.top_total;
    t.additives[k + 5] = d1 > 0.0 ? static_cast<float>(b.f.additives[k + 5] * (100.0 - s1) / d1) : b.f.additives[k + 5];
  }
}

// Re-optimises `t` by the correction type; true when an add-only correction was found
// (always true for the other types).
bool Reoptimise(const Run& run, SlotTry& t, int limit, bool final_stage) {
  const int work = run.job.work;
  const double base_total = run.base.layer_total[0];
  // Type 0 gives the optimiser the colorant slots only, so the additives must be brought into line
  // afterwards. Type 1 hands the additives and both batch quantities to its optimiser as well.
  if (run.job.correction_type == 0) {
    engine::OptimizeSlotFormula(work, base_total, run.top_total, t.s.Ids, t.s.Layers, t.s.Classes, t.s.Amounts, limit);
    if (final_stage) {
      // The base layer keeps the base formula's total and its additives.
      const double s0 = LayerSum(t.s, 0);
      // Scales the base layer back to its old total: with a total of 40 and an optimised sum of
      // 50, each base amount is multiplied by 0.8. The zero test avoids dividing by an empty
      // layer.
      if (s0 != base_total && s0 != 0.0)
        for (int i = 0; i < kSlots; ++i)
          if (Occupied(t.s, i) && t.s.Layers[i] != 1) t.s.Amounts[i] *= base_total / s0;
      for (int k = 0; k < 5; ++k) t.additives[k] = run.base.f.additives[k];
      RescaleAdditives(run, t, false);
    } else {
      RescaleAdditives(run, t, true);
    }
    return true;
  }
  if (run.job.correction_type == 1)
    return engine::OptimizeSlotCorrection(work, base_total, run.top_total, t.s.Ids, t.s.Amounts, t.s.Layers,
                                          t.s.Classes, t.additive_ids, t.additives, limit, 0, &t.a, &t.b) == 0;
  // Any other type leaves the try as it was set up. In EvaluatePass the added colorant is then
  // still at 0.0 and is taken out again, so the base formula itself is scored.
  return true;
}

void Predict(const Run& run, const SlotTry& t, core::AngleSpectra& out) {
  const core::AngleSpectra& substrate = core::WorkTable[run.job.work].SubstrateSpectra;
  if (core::IsThreeCoatSlotType(run.job.coat_type))
    engine::SimulateSlotsReflectanceThreeCoat(t.s.Ids, t.s.Amounts, t.s.Layers, t.s.Classes, out, substrate);
  else
    engine::SimulateSlotsReflectance(t.s.Ids, t.s.Amounts, t.s.Layers, t.s.Classes, out, substrate);
}

// The image and texture part of a score together with the predicted values. The flags tell
// WriteOutput which values to copy and depend on the texture kind alone, not on whether a term was
// added.
struct Appearance {
  double term = 0.0;
  engine::ImageBandValues bands{};
  core::TextureValues texture{};
  bool write_bands = false, write_texture = false;
};

Appearance AppearanceOf(const Run& run, const SlotTry& t) {
  Appearance a;
  const core::WorkRecord& w = core::WorkTable[run.job.work];
  const double* substrate = w.SubstrateSpectra[2].data();
  const int kind = core::TextureKind;
  // Kind 1 uses the image bands, kind 3 the texture values and kind 2 both. With other kinds the
  // term stays 0 and nothing is marked for writing.
  if (kind == 1 || kind == 2) {
    a.write_bands = true;
    engine::PredictImageBandsSlots(t.s.Ids, t.s.Amounts, t.s.Layers, t.s.Classes, a.bands, substrate);
    a.term += engine::ImageBandDifference(w.ImageStats.Rows, a.bands);
  }
  if (kind == 2 || kind == 3) {
    a.write_texture = true;
    // A first measured value of 0 means there is nothing to compare with: the term gets no texture
    // share, but the write flag stays set and the predicted values stay zero.
    if (w.TextureValues[0] != 0.0f) {
      engine::PredictTextureSlots(t.s.Ids, t.s.Amounts, t.s.Layers, t.s.Classes, a.texture, substrate);
      core::TextureValues measured{};
      std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), measured.begin());
      a.term += engine::TextureValuesDistance(measured, a.texture);
    }
  }
  return a;
}

// One pass of step 10, evaluated on any thread.
struct Pass {
  int stage = 0, id = 0;
  SlotTry t;
  bool solved = false;
  core::AngleSpectra prediction{};
};

// Puts the candidate into the base formula's first free slot, re-optimises, drops the candidate if
// it came out negligible, and scores what remains. It needs free_slot to be 0 or more, which holds
// because PlanStages makes no stage without a free slot.
void EvaluatePass(const Run& run, Pass& p) {
  const Base& b = run.base;
  const Stage& st = run.stages[p.stage];
  p.t = b.f;
  const int n = b.free_slot;
  p.t.s.Ids[n] = static_cast<std::int16_t>(p.id);
  p.t.s.Layers[n] = static_cast<std::uint8_t>(st.layer);
  p.t.s.Classes[n] = static_cast<std::uint8_t>(st.cls);
  p.t.s.Amounts[n] = 0.0;
  p.t.a = run.start_a, p.t.b = run.start_b;
  p.solved = Reoptimise(run, p.t, 4, false);
  // An amount of 0.002 is removed, one of exactly 0.003 stays, and a negative one goes too. The
  // slot must be emptied before Predict, so that the score belongs to the formula that is ranked.
  if (p.t.s.Amounts[n] < kRemovalThreshold)
    p.t.s.Ids[n] = -1, p.t.s.Layers[n] = 0, p.t.s.Classes[n] = 0, p.t.s.Amounts[n] = 0.0;
  Predict(run, p.t, p.prediction);
  p.t.score = engine::MultiAngleSpectralError(p.prediction, run.job.target, 0, run.job.angle_flags) +
              AppearanceOf(run, p.t).term;
}

void ShowSlots(const SlotTry& t, const core::AngleSpectra& prediction) {
  ShowSlotFormula(t.s);
  core::SetCurrentCalcSpectra(prediction);
}

// The refined form of one ranked try. Its score is the final objective, whereas t.score still
// carries the score from the first round.
struct Output {
  double score = 0.0;
  SlotTry t;
  core::AngleSpectra prediction{};
  double colour[10][4] = {};
  Appearance appearance;
};

// Repeats the optimisation with the higher limit of 20 and scores by FormulaObjective, which takes
// the colour differences from CompareToTarget as well as the spectra. Final scores are therefore
// not on the scale used for ranking the tries.
void ComputeOutput(const Run& run, const SlotTry& entry, Output& o) {
  o.t = entry;
  Reoptimise(run, o.t, 20, true);
  Predict(run, o.t, o.prediction);
  double de[10] = {};
  CompareToTarget(o.prediction, run.job.target_lab, run.job.geometries, de, o.colour);
  o.score = engine::FormulaObjective(de, run.job.target, o.prediction);
  o.appearance = AppearanceOf(run, o.t);
  o.score += o.appearance.term;
  if (run.base.additive_total[1] != 0.0f) {
    // Pointers to the top-layer amounts are collected so that ShareSlotTopAdditives can scale them
    // in place inside this output's formula.
    double* top[kSlots];
    int count = 0;
    for (int i = 0; i < kSlots; ++i)
      if (Occupied(o.t.s, i) && o.t.s.Layers[i] != 0) top[count++] = &o.t.s.Amounts[i];
    ShareSlotTopAdditives(&run.base.f.additive_ids[5], &run.base.f.additives[5], &o.t.additives[5], top, count);
  }
}

void WriteOutput(const Run& run, const Output& r, core::OutputRecord& o) {
  o.PredictedSpectra = r.prediction;
  for (int g = 0; g < 10; ++g)
    for (int c = 0; c < 4; ++c) o.ColourValues[g][c] = r.colour[g][c];
  // The predicted bands go to row 3 of each angle and leave the other rows alone. Without the flag
  // the fields keep what ClearOutputData left there.
  if (r.appearance.write_bands)
    for (int a = 0; a < core::kImageAngles; ++a)
      for (int b = 0; b < engine::kImageBandCount; ++b) o.ImageStats.Rows[a][3][b] = r.appearance.bands[a][b];
  if (r.appearance.write_texture) std::copy(r.appearance.texture.begin(), r.appearance.texture.end(), o.TextureValues);
  o.Slots = r.t.s;
  for (int k = 0; k < core::kExtraMaterials; ++k)
    o.ExtraIds[k] = r.t.additive_ids[k], o.ExtraAmounts[k] = r.t.additives[k];
  // [0] the one layer or the top layer, [1] the base layer.
  o.BatchTotals[0] = r.t.a;
  o.BatchTotals[1] = run.base.two_layer ? r.t.b : 0.0;
}

bool ReadJob(Run& run, std::string_view& reason) {
  CorrectionJob& job = run.job;
  auto coat_type_problem = [](int coat_type) {
    return core::IsSlotCoatType(coat_type) ? std::string_view{} : kNotSlotFormula;
  };
  if (!ReadCorrectionTrial(job, reason, coat_type_problem)) return false;
  // Every measured geometry takes part in the spectral error of the tries.
  for (int g = 0; g < job.geometries; ++g) job.angle_flags[g] = 1;
  run.top_total = core::LayerRatio(core::WorkTable[job.work]);
  return true;
}

void TakeBase(Run& run) {
  Base& b = run.base;
  const core::HistoryRecord& row = core::HistoryTable[CorrectionBaseRow(run.job)];
  b.f.s = row.Slots;
  for (int k = 0; k < core::kExtraMaterials; ++k)
    b.f.additive_ids[k] = row.ExtraIds[k], b.f.additives[k] = row.ExtraAmounts[k];
  for (int i = 0; i < kSlots; ++i) {
    // A slot is free by its id alone. One with an id but a layer or class out of range is
    // therefore neither free nor counted as occupied.
    if (b.f.s.Ids[i] == -1 && b.free_slot < 0) b.free_slot = i;
    if (!Occupied(b.f.s, i)) continue;
    const int layer = b.f.s.Layers[i], cls = b.f.s.Classes[i];
    ++b.counts[layer * 4 + cls];
    ++b.occupied;
    b.layer_total[layer] += b.f.s.Amounts[i];
    if (layer == 1) b.two_layer = true;
    if (layer == 0 && (cls == 1 || cls == 2)) b.base_effect = true;
  }
  for (int k = 0; k < core::kExtraMaterials; ++k)
    if (b.f.additive_ids[k] != -1) b.additive_total[k < 5 ? 0 : 1] += b.f.additives[k];
  // The batch quantities start from the trial row itself, not from the row of the formula. A
  // one-layer formula's only coat keeps its quantity where a top coat does, as the optimiser
  // and every window read it; the base coat of two has the other field.
  core::HistoryRecord& trial = core::HistoryTable[run.job.trial];
  run.start_a = engine::WeightBeforeAdding(trial);
  run.start_b = b.two_layer ? engine::BaseWeightBeforeAdding(trial) : 0.0;
}

// Step 4 and the stage conditions of step 10; false when a group with candidates fills all
// 15 slots (step 6).
bool PlanStages(Run& run) {
  const Base& b = run.base;
  for (int layer = 0; layer < 2; ++layer)
    for (int cls = 0; cls < 4; ++cls) {
      Stage st{layer, cls, {}};
      for (int id : AddableColorants(cls, layer)) {
        bool held = false;
        // A candidate also counts as held when the base formula contains its low-amount substitute
        // in the same layer and class, so the pair is not combined.
        const std::int16_t substitute = core::LowAmountSubstitute[cls][id];
        for (int i = 0; i < kSlots; ++i)
          if (Occupied(b.f.s, i) && b.f.s.Layers[i] == layer && b.f.s.Classes[i] == cls &&
              (b.f.s.Ids[i] == id || (substitute != -1 && b.f.s.Ids[i] == substitute)))
            held = true;
        if (!held) st.ids.push_back(id);
      }
      // This test comes before the stage condition, so a full group with a candidate left ends the
      // run even if the group would not have been tried.
      if (!st.ids.empty() && b.counts[layer * 4 + cls] == kSlots) return false;
      // Top-layer groups need a base formula with a top layer, and base classes 1 and 2 need one
      // that already has a colorant of either class. Base classes 0 and 3 are open to every
      // formula.
      const bool condition = layer == 1 ? b.two_layer : (cls == 1 || cls == 2) ? b.base_effect : true;
      // No free slot: no addition can be placed.
      if (!st.ids.empty() && condition && b.free_slot >= 0) run.stages.push_back(std::move(st));
    }
  return true;
}

// Runs one round on the pool. A result of false means the round may be incomplete, because tasks
// reached after a stop return without working, so callers must discard its results.
bool OnPool(const Run& run, std::size_t n, const std::function<void(std::size_t)>& task) {
  if (run.job.stop.stop_requested()) return false;
  run.pool->ForEach(n, [&](std::size_t i) {
    // The stop scope is opened inside each task because a helper thread does not have the one
    // CorrectMultiLayerThread opened on its own thread.
    core::ScopedSearchStop installed(run.job.stop);
    if (run.job.stop.stop_requested()) return;
    task(i);
  });
  return !run.job.stop.stop_requested();
}

// Steps 7 to 15 once the base formula and the stages are known; false on a stop.
bool RunFlow(Run& run, int threads) {
  // Both preparations finish on this thread before the pool exists, so the tasks start from
  // settled tables.
  MakeOpticalConstantsCurrent(run.job.stop);
  if (run.job.stop.stop_requested()) return false;
  EvaluateJobTrials(run.job.work, 0);
  if (run.job.stop.stop_requested()) return false;
  // With the reference switch at 1 the pool gets one thread and runs the tasks inline in index
  // order, whatever the caller asked for.
  FormulationPool pool(core::ReferenceCorrectionSwitch.load() == 1 ? 1 : threads);
  run.pool = &pool;

  auto ranking = std::make_unique<CandidatePool<SlotTry>>(kRankingCapacity);
  int tries = 0, solved = 0;
  for (int s = 0; s < static_cast<int>(run.stages.size()); ++s) {
    const Stage& st = run.stages[s];
    // The vector gets its full size before the round, so it never reallocates while tasks hold
    // references to its elements.
    std::vector<Pass> passes(st.ids.size());
    for (std::size_t i = 0; i < passes.size(); ++i) passes[i].stage = s, passes[i].id = st.ids[i];
    if (!OnPool(run, passes.size(), [&](std::size_t i) { EvaluatePass(run, passes[i]); })) return false;
    // Results are offered in candidate order after the whole round, so the ranking does not depend
    // on which thread finished first.
    for (const Pass& p : passes) {
      ShowSlots(p.t, p.prediction);
      // This table is indexed class first and then layer, the reverse of the layer * 4 + class
      // order in Base::counts.
      core::CountCalculation(kStageSlot[st.cls][st.layer]);
      ranking->Offer(p.t);
      ++tries;
      solved += p.solved ? 1 : 0;
    }
  }
  // A failure is reported here and still returns true: false is kept for a stop, which the caller
  // reports differently.
  if (tries == 0) {
    FailCorrection(kNothingToTry);
    return true;
  }
  // One solved try is enough to go on; the run fails only when none of them was solved.
  if (run.job.correction_type == 1 && solved == 0) {
    FailCorrection(kNoAddOnlyCorrection);
    return true;
  }

  core::CalcProgressBlock.CalcStage.store(6, std::memory_order_relaxed);
  const int n = std::min({tries, ranking->Size(), core::kCorrectionOutputCount});
  std::vector<Output> outputs(n);
  if (!OnPool(run, n, [&](std::size_t k) { ComputeOutput(run, (*ranking)[static_cast<int>(k)], outputs[k]); }))
    return false;
  for (const Output& o : outputs) {
    ShowSlots(o.t, o.prediction);
    core::CountCalculation(core::FinalMatch);
  }
  // Sorting must come before the tables are written, because row 0 is taken as the best output
  // when the trial row is filled.
  if (n > 1) ExchangeSort(outputs.data(), n);

  // Past the last stop check: the outputs and the trial row are written together or not at all.
  if (run.job.stop.stop_requested()) return false;
  core::ClearOutputData(0);
  for (int k = 0; k < n; ++k) WriteOutput(run, outputs[k], core::OutputTable[k]);
  core::HistoryRecord& h = core::HistoryTable[run.job.trial];
  const core::OutputRecord& best = core::OutputTable[0];
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < run.job.second_bands; ++b) h.TrialSpectra[g][b] = best.PredictedSpectra[g][b];
  for (int g = 0; g < 10; ++g)
    for (int c = 0; c < 4; ++c) h.ColourValues[g][c] = best.ColourValues[g][c];
  std::copy(std::begin(best.TextureValues), std::end(best.TextureValues), h.TextureValues);
  core::CurrentOutput = 0;
  // Completion is reported last, once the outputs, the trial row and CurrentOutput are all in
  // place.
  MarkCorrectionDone();
  return true;
}

}  // namespace

void ShareSlotTopAdditives(const std::int16_t base_ids[5], const float base_amounts[5], float working[5],
                           double* const top_amounts[], int top_count) {
  // The range test guards the table lookup and also turns away the -1 of an empty place.
  auto kept = [&](int i) {
    return base_ids[i] >= 0 && base_ids[i] < core::kColorantSlots && core::FfLayerRole[base_ids[i]] == 5;
  };
  float fixed = 0.0f, current = 0.0f, total = 0.0f;
  for (int i = 0; i < 5; ++i) {
    if (base_ids[i] == -1) continue;
    total += base_amounts[i];
    if (kept(i)) fixed += base_amounts[i];
    current += working[i];
  }
  const float rest = total - fixed;
  // Example: base amounts of 4 (kept), 6 and 2 give fixed 4 and rest 8. If the working additives
  // sum to 8, the 4 beyond the kept one is split 6 to 2, giving 3 and 1, and the sum stays 8.
  if (current >= fixed) {
    for (int i = 0; i < 5; ++i) {
      if (base_ids[i] == -1) continue;
      if (kept(i))
        working[i] = base_amounts[i];
      else
        working[i] = rest != 0.0f ? (current - fixed) * base_amounts[i] / rest : 0.0f;
    }
    return;
  }
  for (int i = 0; i < 5; ++i)
    if (base_ids[i] != -1) working[i] = kept(i) ? base_amounts[i] : 0.0f;
  // Here current is still the sum from before the loop above rewrote the additives. With current 4
  // and fixed 10 the factor is 90 / 96, so colorants summing to 96 come down to 90 and make room
  // for the larger additives.
  const float divisor = 100.0f - current;
  if (divisor != 0.0f)
    for (int k = 0; k < top_count; ++k) *top_amounts[k] *= (100.0f - fixed) / divisor;
}

void CorrectMultiLayerThread(std::stop_token stop, int threads) {
  core::CalcProgressRecord& block = core::CalcProgressBlock;
  // Clears the ids shown from an earlier run before this one reports itself as running. The
  // absorption list has six places, the other three lists have three each.
  for (auto* ids : {block.absorptionIds, block.metallicIds, block.pearlIds, block.flopIds})
    for (int k = 0; k < (ids == block.absorptionIds ? 6 : 3); ++k) ids[k].store(-1, std::memory_order_relaxed);
  for (auto& id : block.slotIds) id.store(-1, std::memory_order_relaxed);
  MarkCorrectionRunning();
  core::ScopedSearchStop installed(stop);
  const std::int32_t reference = core::ReferenceCorrectionSwitch.load();
  auto run = std::make_unique<Run>();
  std::string_view reason;
  if (!ReadJob(*run, reason)) {
    FailCorrection(reason);
    return;
  }
  run->job.stop = stop;
  TakeBase(*run);
  if (!PlanStages(*run)) {
    FailCorrection(kNothingToTry);
    return;
  }
  if (!RunFlow(*run, threads)) {
    // After a stop the switch gets back the value it had at the start. A finished or failed run
    // leaves it as it stands.
    core::ReferenceCorrectionSwitch.store(reference);
    MarkCorrectionStopped();
  }
}

}  // namespace calc
