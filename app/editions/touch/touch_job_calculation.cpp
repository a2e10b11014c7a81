#include "app/editions/touch/touch_job_calculation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/editions/touch/touch_instruments.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "core/data/touch_weighing_job.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/correction_entry.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/slot_correction.h"
#include "engine/optimise/under_tint.h"
#include "engine/recipe/additive_rules.h"
#include "engine/recipe/batch_additions.h"
#include "engine/recipe/batch_amounts.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/touch_calculation.h"
#include "engine/recipe/touch_presets.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace app::touch {

engine::StepFormula StepFormulaOf(const core::HistoryRecord& h) {
  engine::StepFormula f;
  f.grouped = h.Formula;
  f.slots = h.Slots;
  std::copy(std::begin(h.ExtraIds), std::end(h.ExtraIds), f.additive_ids);
  std::copy(std::begin(h.ExtraAmounts), std::end(h.ExtraAmounts), f.additives);
  return f;
}

engine::StepFormula StepFormulaOf(const core::OutputRecord& o) {
  engine::StepFormula f;
  f.grouped = o.Formula;
  f.slots = o.Slots;
  std::copy(std::begin(o.ExtraIds), std::end(o.ExtraIds), f.additive_ids);
  std::copy(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), f.additives);
  return f;
}

void StoreStepFormula(const engine::StepFormula& f, core::HistoryRecord& h) {
  h.Formula = f.grouped;
  h.Slots = f.slots;
  std::copy(std::begin(f.additive_ids), std::end(f.additive_ids), h.ExtraIds);
  std::copy(std::begin(f.additives), std::end(f.additives), h.ExtraAmounts);
}

engine::StepAdditions StepAdditionsOf(const core::HistoryRecord& h) {
  engine::StepAdditions a;
  std::copy(std::begin(h.SecondAmounts), std::end(h.SecondAmounts), a.grouped);
  std::copy(std::begin(h.SecondSlotAmounts), std::end(h.SecondSlotAmounts), a.slots);
  std::copy(std::begin(h.ExtraValues), std::end(h.ExtraValues), a.additives);
  return a;
}

namespace {

// The grouped form as the optimisers take it: ids and amounts of each class in place.
struct GroupCounts {
  int n[4];
};
GroupCounts CountsOf(const core::GroupedFormula& f) {
  static constexpr int kFrom[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  static constexpr int kSize[4] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots, core::kEffectSlots};
  GroupCounts c{};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < kSize[k]; ++i)
      if (f.Ids[kFrom[k] + i] != -1) c.n[k] = i + 1;
  return c;
}

// The colorant total the optimisers aim at: the job's colorant ratio, which the correction fills
// with the loaded formula's base total when it is unset. A ratio still 0 (no base colorant to
// fill it from) goes in as 100, as the searches' own minimum-amount pass reads a total of 0, so
// that both passes of a search aim at the same total.
double ColorantRatioOf(core::WorkRecord& w) {
  const double ratio = engine::JobRatioPercent(w);
  return ratio != 0 ? ratio : 100.0;
}

void OptimiseStep(engine::StepFormula& f, int iterations) {
  const int job = core::CurrentWork;
  const int coat = core::WorkTable[job].CoatType;
  const double ratio = ColorantRatioOf(core::WorkTable[job]);
  if (core::IsSlotCoatType(coat)) {
    // The slot search sets each layer's amounts by its own rules and reads neither ratio, so a
    // second-layer fallback other than 100 would change nothing.
    engine::OptimizeSlotFormula(job, ratio, engine::LayerRatioOf(job), f.slots.Ids, f.slots.Layers, f.slots.Classes,
                                f.slots.Amounts, iterations);
    return;
  }
  core::GroupedFormula& g = f.grouped;
  const GroupCounts c = CountsOf(g);
  engine::OptimizeFormula(job, ratio, &g.Ids[0], &g.Amounts[0], c.n[0], &g.Ids[core::kMetallicSlot0],
                          &g.Amounts[core::kMetallicSlot0], c.n[1], &g.Ids[core::kPearlSlot0],
                          &g.Amounts[core::kPearlSlot0], c.n[2], &g.Ids[core::kFlopSlot0], &g.Amounts[core::kFlopSlot0],
                          c.n[3], iterations);
}

// The add-only search of the step's correction and of the toner add-on's tries: ten iterations
// in search mode 1.
int CorrectStep(engine::StepFormula& f, engine::StepVolumes& v) {
  const int job = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[job];
  const double ratio = ColorantRatioOf(w);
  constexpr int kIterations = 10, kSearchMode = 1;
  double first = v.current_volume, second = v.base_current_volume;
  int result;
  if (core::IsSlotCoatType(w.CoatType)) {
    result = engine::OptimizeSlotCorrection(job, ratio, engine::LayerRatioOf(job), f.slots.Ids, f.slots.Amounts,
                                            f.slots.Layers, f.slots.Classes, nullptr, f.additives, kIterations,
                                            kSearchMode, &first, &second);
  } else {
    core::GroupedFormula& g = f.grouped;
    const GroupCounts c = CountsOf(g);
    result = engine::OptimizeCorrection(
        job, ratio, &g.Ids[0], &g.Amounts[0], c.n[0], &g.Ids[core::kMetallicSlot0], &g.Amounts[core::kMetallicSlot0],
        c.n[1], &g.Ids[core::kPearlSlot0], &g.Amounts[core::kPearlSlot0], c.n[2], &g.Ids[core::kFlopSlot0],
        &g.Amounts[core::kFlopSlot0], c.n[3], kIterations, kSearchMode, &first, &second);
  }
  if (result == -1) return -1;
  v.current_volume = first;
  v.base_current_volume = second;
  return 0;
}

template <int N>
void Split(const double* from, double (&to)[N]) {
  std::copy(from, from + N, to);
}
template <int N>
void Split(const std::int32_t* from, std::int32_t (&to)[N]) {
  std::copy(from, from + N, to);
}

void BatchAdditions(const engine::StepFormula& now, const engine::StepFormula& before, engine::StepAdditions& a,
                    engine::StepVolumes& v) {
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  static constexpr int kFrom[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  std::int32_t abs_ids[6], met_ids[3], pearl_ids[3], flop_ids[3];
  double abs_new[6], abs_cur[6], abs_add[6]{}, met_new[3], met_cur[3], met_add[3]{}, pearl_new[3], pearl_cur[3],
      pearl_add[3]{}, flop_new[3], flop_cur[3], flop_add[3]{}, slot_add[15]{};
  float additive_add[10]{};
  Split(now.grouped.Ids + kFrom[0], abs_ids);
  Split(now.grouped.Ids + kFrom[1], met_ids);
  Split(now.grouped.Ids + kFrom[2], pearl_ids);
  Split(now.grouped.Ids + kFrom[3], flop_ids);
  Split(now.grouped.Amounts + kFrom[0], abs_new);
  Split(now.grouped.Amounts + kFrom[1], met_new);
  Split(now.grouped.Amounts + kFrom[2], pearl_new);
  Split(now.grouped.Amounts + kFrom[3], flop_new);
  Split(before.grouped.Amounts + kFrom[0], abs_cur);
  Split(before.grouped.Amounts + kFrom[1], met_cur);
  Split(before.grouped.Amounts + kFrom[2], pearl_cur);
  Split(before.grouped.Amounts + kFrom[3], flop_cur);
  engine::BatchCans cans{engine::BaseBatchSize(w),
                         engine::BatchSize(w),
                         v.base_start_weight,
                         v.start_weight,
                         v.base_current_volume,
                         v.current_volume,
                         0,
                         0};
  engine::ComputeBatchAdditions(w.CoatType, abs_ids, abs_new, abs_cur, abs_add, met_ids, met_new, met_cur, met_add,
                                pearl_ids, pearl_new, pearl_cur, pearl_add, flop_ids, flop_new, flop_cur, flop_add,
                                now.slots.Ids, now.slots.Amounts, before.slots.Amounts, slot_add, now.slots.Layers,
                                now.additive_ids, now.additives, before.additives, additive_add, cans);
  std::copy(std::begin(abs_add), std::end(abs_add), a.grouped + kFrom[0]);
  std::copy(std::begin(met_add), std::end(met_add), a.grouped + kFrom[1]);
  std::copy(std::begin(pearl_add), std::end(pearl_add), a.grouped + kFrom[2]);
  std::copy(std::begin(flop_add), std::end(flop_add), a.grouped + kFrom[3]);
  std::copy(std::begin(slot_add), std::end(slot_add), a.slots);
  std::copy(std::begin(additive_add), std::end(additive_add), a.additives);
  v.base_current_volume = cans.base_step;
  v.current_volume = cans.main_step;
  v.base_rest_addition = cans.base_remainder;
  v.rest_addition = cans.main_remainder;
}

double ScoreStep(const engine::StepFormula& f) {
  core::AngleSpectra predicted{};
  PredictStep(f, predicted);
  static const int enabled[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  return engine::MultiAngleSpectralError(predicted, core::WorkTable[core::CurrentWork].TargetSpectra, 0, enabled);
}

engine::ImageBandValues PredictBands(const engine::StepFormula& f) {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  engine::ImageBandValues bands{};
  if (core::IsSlotCoatType(w.CoatType))
    engine::PredictImageBandsSlots(f.slots.Ids, f.slots.Amounts, f.slots.Layers, f.slots.Classes, bands,
                                   w.SubstrateSpectra[2].data());
  else
    engine::PredictImageBands(engine::GroupsOf(f.grouped), bands, w.SubstrateSpectra[2].data());
  return bands;
}

core::TextureValues PredictTextureOf(const engine::StepFormula& f) {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  core::TextureValues predicted{};
  if (core::IsSlotCoatType(w.CoatType))
    engine::PredictTextureSlots(f.slots.Ids, f.slots.Amounts, f.slots.Layers, f.slots.Classes, predicted,
                                w.SubstrateSpectra[2].data());
  else
    engine::PredictTexture(engine::GroupsOf(f.grouped), predicted, w.SubstrateSpectra[2].data());
  return predicted;
}

bool TextureKindHasBands() { return core::TextureKind == 1 || core::TextureKind == 2; }
bool TextureKindHasValues() { return core::TextureKind == 2 || core::TextureKind == 3; }

// The appearance the add-on's scores weigh besides the colour: the image bands (texture kind
// 1 or 2) and the texture values (2 or 3), each where the target has them. A texture kind
// follows the starting formula's appearance and may stand while the target has none; against
// that empty target the distance would only measure how much sparkle a try has and rank the
// tries by it, so the term is left out there.
double AppearanceTerm(const engine::StepFormula& f) {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  double term = 0;
  if (TextureKindHasBands() && w.ImageStats.Rows[0][0][0] != 0.0f)
    term += engine::ImageBandDifference(w.ImageStats.Rows, PredictBands(f));
  if (TextureKindHasValues() && w.TextureValues[0] != 0.0f) {
    core::TextureValues target{};
    std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), target.begin());
    term += engine::TextureValuesDistance(target, PredictTextureOf(f));
  }
  return term;
}

core::ColourTriple LabOf(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

// The add-on's second score: the objective of the per-angle colour differences, and eight
// times the angles' distance between the square roots of the reflectances, weighted by the
// job's angle weights (evenly when they add up to nothing); a solid on screen three weighs
// its first five angles 1.2 down to 0.8.
double FineScoreStep(const engine::StepFormula& f, bool solid_weights) {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  core::AngleSpectra predicted{};
  PredictStep(f, predicted);
  const int n = std::clamp(core::SlotGeometryCount(), 0, 10);
  // The calculation range's bands, not the instrument's (the edition's spectral band count): a
  // prediction holds those only, and a band past them would weigh the target against a 0.
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  double de[10] = {};
  for (int g = 0; g < n; ++g) de[g] = core::DeltaEab(LabOf(predicted[g]), LabOf(w.TargetSpectra[g]));
  double score = engine::FormulaObjective(de, w.TargetSpectra, predicted);
  const auto distance = [&](int g) {
    double sum = 0;
    for (int b = 0; b < bands; ++b) {
      const double d = std::sqrt(std::max(w.TargetSpectra[g][b], 0.0)) - std::sqrt(std::max(predicted[g][b], 0.0));
      sum += d * d;
    }
    return std::sqrt(sum);
  };
  double term = 0;
  if (solid_weights) {
    static constexpr double kSolid[5] = {1.2, 1.1, 1.0, 0.9, 0.8};
    for (int g = 0; g < std::min(n, 5); ++g) term += kSolid[g] * distance(g);
  } else {
    double total = 0;
    for (int g = 0; g < n; ++g) total += w.AngleWeights[g];
    for (int g = 0; g < n; ++g) term += distance(g) * (total < 0.01 ? 1.0 / n : w.AngleWeights[g] / total);
  }
  return score + 8.0 * term + AppearanceTerm(f);
}

// The instruments whose mean difference leaves geometries out.
bool GeometryLeftOut(int model, int g) { return TouchInstrumentOf(model).LeavesOut(g); }

}  // namespace

void StoreStepAdditions(const engine::StepAdditions& a, core::HistoryRecord& h) {
  std::copy(std::begin(a.grouped), std::end(a.grouped), h.SecondAmounts);
  std::copy(std::begin(a.slots), std::end(a.slots), h.SecondSlotAmounts);
  std::copy(std::begin(a.additives), std::end(a.additives), h.ExtraValues);
}

engine::StepVolumes VolumesOf(core::HistoryRecord& h) {
  engine::StepVolumes v;
  v.start_weight = engine::WeightBeforeAdding(h);
  v.current_volume = engine::FinalWeight(h);
  v.rest_addition = engine::OtherMaterialsWeight(h);
  v.base_start_weight = engine::BaseWeightBeforeAdding(h);
  v.base_current_volume = engine::BaseFinalWeight(h);
  v.base_rest_addition = engine::BaseOtherMaterialsWeight(h);
  return v;
}

void StoreVolumes(const engine::StepVolumes& v, core::HistoryRecord& h) {
  engine::WeightBeforeAdding(h) = v.start_weight;
  engine::FinalWeight(h) = v.current_volume;
  engine::OtherMaterialsWeight(h) = v.rest_addition;
  engine::BaseWeightBeforeAdding(h) = v.base_start_weight;
  engine::BaseFinalWeight(h) = v.base_current_volume;
  engine::BaseOtherMaterialsWeight(h) = v.base_rest_addition;
}

void PredictStep(const engine::StepFormula& f, core::AngleSpectra& out) {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  engine::SimulateStoredFormulaReflectance(w.CoatType, f.grouped, f.slots, out, w.SubstrateSpectra);
}

double MeanDifference(const core::AngleSpectra& target, const core::AngleSpectra& sample) {
  double sum = 0;
  int n = 0;
  for (int g = 0; g < std::min(core::SlotGeometryCount(), 10); ++g) {
    if (GeometryLeftOut(core::CurrentInstrumentModel, g)) continue;
    sum += core::DeltaEab(LabOf(sample[g]), LabOf(target[g]));
    ++n;
  }
  return n > 0 ? sum / n : 0.0;
}

void StoreColourValues(core::HistoryRecord& h, const core::AngleSpectra& target) {
  for (int g = 0; g < std::min(core::SlotGeometryCount(), 10); ++g) {
    const core::ColourTriple t = LabOf(target[g]), s = LabOf(h.TrialSpectra[g]);
    for (int c = 0; c < 3; ++c) h.ColourValues[g][c] = s[c] - t[c];
    h.ColourValues[g][3] = core::DeltaEab(s, t);
  }
}

bool HasSpectrum(const core::AngleSpectra& s) { return s[0][0] != 0.0; }

namespace {

// A preset of the paint line's table into the work's four selection states; the pairs it
// writes go into the substitute table, whose other entries keep what they held.
void PresetWorkColorants(engine::PresetTable table, bool solid_two_coat, core::WorkRecord& w) {
  engine::PresetPrices prices;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 100; ++i) prices[c][i] = core::ColorantCost[c][i];
  engine::PresetStates states{};
  engine::PresetPairs pairs;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 100; ++i) pairs[c][i] = core::LowAmountSubstitute[c][i];
  engine::PresetColorants(table, core::PaintType, w.CoatType, solid_two_coat, prices, states, pairs);
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 100; ++i) {
      w.SelectionStates[c][i] = states[c][i];
      core::LowAmountSubstitute[c][i] = pairs[c][i];
    }
}

}  // namespace

void SelectCalculationColorants(core::WorkRecord& w) {
  for (auto& row : w.SelectionStates) std::fill(std::begin(row), std::end(row), 0);
  PresetWorkColorants(engine::PresetTable::kCalculation, false, w);
}

void PresetTonerColorants(core::WorkRecord& w) {
  PresetWorkColorants(engine::PresetTable::kTonerAddOn, w.SolidCoatKind != 0, w);
}

void ShowReloadedJob(const core::WorkRecord& w) {
  core::CurrentHistoryStep = -1;
  for (int step = 0; step < core::kHistorySteps; ++step)
    if (core::HistoryTable[step].TrialKind != 0) core::CurrentHistoryStep = step;
  const int source = core::HistoryTable[0].StepValue;  // the first step's candidate
  core::CurrentOutput = source >= 0 && source < core::kOutputCount ? source : 0;
  core::TextureKind = core::IsSolid(w.CoatType) || w.TextureValues[core::kTextureSg15] == 0 ? 0 : 3;
}

engine::CorrectionHooks EngineCorrectionHooks() {
  engine::CorrectionHooks hooks;
  hooks.optimise = &OptimiseStep;
  hooks.correct = &CorrectStep;
  hooks.under_tint = [](engine::StepFormula& f) {
    core::GroupedFormula& g = f.grouped;
    const GroupCounts c = CountsOf(g);
    engine::UnderTintFormula(core::CurrentWork, ColorantRatioOf(core::WorkTable[core::CurrentWork]), &g.Ids[0],
                             &g.Amounts[0], c.n[0], &g.Ids[core::kMetallicSlot0], &g.Amounts[core::kMetallicSlot0],
                             c.n[1], &g.Ids[core::kPearlSlot0], &g.Amounts[core::kPearlSlot0], c.n[2],
                             &g.Ids[core::kFlopSlot0], &g.Amounts[core::kFlopSlot0], c.n[3]);
  };
  hooks.batch_additions = &BatchAdditions;
  hooks.initial_charge = [](const engine::StepFormula& corrected) {
    const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    engine::StepFormula free = corrected;
    OptimiseStep(free, 10);
    core::AngleSpectra predicted{};
    PredictStep(free, predicted);
    double de[10] = {};
    for (int g = 0; g < std::min(core::SlotGeometryCount(), 10); ++g)
      de[g] = core::DeltaEab(LabOf(predicted[g]), LabOf(w.TargetSpectra[g]));
    core::FinalDeLevel = engine::FormulaObjective(de, w.TargetSpectra, predicted);
  };
  return hooks;
}

engine::AddOnHooks EngineAddOnHooks(engine::JobScreen screen) {
  engine::AddOnHooks hooks;
  hooks.optimise = [](engine::StepFormula& f, engine::StepVolumes& v) {
    const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    // An initial formula (or a mode the job does not know) keeps each try's amounts as they are.
    if (w.CorrectionType != 0 && w.CorrectionType != 1) return true;
    // An append correction may only add: each try is searched as the step's correction. The
    // first calculation of an append job runs as a remake (its mode is 0 meanwhile), and there
    // is no batch in the can yet to add to.
    if (w.CorrectionType == 1 && core::CurrentHistoryStep >= 1) return CorrectStep(f, v) != -1;
    OptimiseStep(f, 10);
    return true;
  };
  const bool solid =
      screen == engine::JobScreen::kScreenThree && core::IsSolid(core::WorkTable[core::CurrentWork].CoatType);
  // A solid's tries are ranked by their colour alone; its appearance counts in the fine score.
  hooks.quick_score = [solid](const engine::StepFormula& f) {
    return ScoreStep(f) + (solid ? 0.0 : AppearanceTerm(f));
  };
  hooks.fine_score = [solid](const engine::StepFormula& f) { return FineScoreStep(f, solid); };
  return hooks;
}

// The adopted two-layer formula takes the base formula's additives, each layer's scaled to what
// its colorants leave; an additive of kind 5 keeps its amount, and a layer its colorants fill
// keeps no other additive.
void RefitTrialAdditives(const engine::LayerPlan& plan, const engine::StepFormula& base, engine::StepFormula& f) {
  const auto kind5 = [&](int i) {
    const int id = base.additive_ids[i];
    return id >= 0 && id < core::kColorantSlots && core::FfLayerRole[id] == 5;
  };
  for (int layer = 0; layer < 2; ++layer) {
    const core::CoatRange range = core::CoatLayoutOf(plan.coat_type()).layer[layer].additives;
    double all = 0, kept = 0;
    for (int i = range.from; i < range.to; ++i) {
      if (base.additive_ids[i] == -1) continue;
      all += base.additives[i];
      if (kind5(i)) kept += base.additives[i];
    }
    const double rest = 100.0 - plan.ColorantTotal(f, layer) - kept;
    for (int i = range.from; i < range.to; ++i) {
      f.additive_ids[i] = base.additive_ids[i];
      // An empty entry is never looked up as a kind.
      if (rest > 0.001 && !kind5(i)) {
        if (base.additive_ids[i] != -1)
          f.additives[i] = all > kept ? static_cast<float>(base.additives[i] * rest / (all - kept)) : 0.0f;
      } else {
        f.additives[i] = kind5(i) ? base.additives[i] : 0.0f;
      }
    }
  }
}

CalculationStart PrepareStepCalculation(const StepCalculation& c) {
  core::WorkRecord& w = core::WorkTable[c.job];
  if (core::CurrentHistoryStep == -1 && !HasSpectrum(core::OutputTable[c.candidate].PredictedSpectra))
    return CalculationStart::kNotExecuted;
  if (core::IsSolid(w.CoatType)) core::TextureKind = 0;
  // The grades a target lacks are filled in first; they stay even when the step stops below.
  engine::CompleteSparkleGrades(w.TextureValues);
  if (!HasSpectrum(w.TargetSpectra)) {
    core::TextureKind = -1;
    return CalculationStart::kNoTarget;
  }
  // The texture the correction works with, as far as the starting formula carries one.
  const int step = core::CurrentHistoryStep;
  const bool from_step = step >= 0 && step < core::kHistorySteps;
  const float* bands = from_step ? &core::HistoryTable[step].ImageStats.BandStats[0][0][0][0]
                                 : &core::OutputTable[c.candidate].ImageStats.BandStats[0][0][0][0];
  const float* texture =
      from_step ? core::HistoryTable[step].TextureValues : core::OutputTable[c.candidate].TextureValues;
  core::TextureKind = engine::CalculationTextureKind(core::TextureKind, core::CurrentInstrumentModel,
                                                     w.TextureValues[core::kTextureSg15], *bands != 0,
                                                     texture[core::kTextureSg15] != 0);
  engine::PresetTouchJobCondition(core::CurrentInstrumentModel, w.CorrectionType == 1, c.two_cans, w);
  return CalculationStart::kReady;
}

engine::AddOnRequest AddOnRequestOf(const core::WorkRecord& w, engine::JobScreen screen,
                                    const engine::StepFormula& loaded, const engine::StepFormula& working,
                                    const engine::StepVolumes& volumes, int step) {
  engine::AddOnRequest addon;
  addon.coat_type = w.CoatType;
  addon.screen = screen;
  addon.base = step >= 1 ? loaded : working;
  addon.volumes = volumes;
  const engine::LayerPlan plan(w.CoatType);
  for (const engine::AddOnGroup& g : engine::AddOnGroups(w.CoatType, screen)) {
    // A group's members are those of the formula the tries start from: the default flop
    // colorant the correction held in an empty place is no member of the step before.
    std::vector<int> members;
    plan.ForEachColorantEntry(addon.base, g.layer, [&](int entry, int category) {
      if (category == g.category)
        members.push_back(plan.slots() ? addon.base.slots.Ids[entry] : addon.base.grouped.Ids[entry]);
    });
    const bool paired = engine::AddOnPairingApplies(screen, w.CoatType, g.category);
    // The top layer's groups take the first set's lists too: the toner preset offers its
    // colorants in that set only, and a new formulation clears the second, so with the second
    // set the top layer would never be tried.
    addon.candidates.push_back(engine::AddOnCandidates(
        w.SelectionStates[g.category], members, paired ? core::LowAmountSubstitute[g.category].data() : nullptr));
  }
  return addon;
}

namespace {

// The toner add-on's tries from the previous step's amounts (the first step's own, corrected);
// the chosen one, with its own batch totals, replaces the corrected formula before the
// additions are computed. `base` receives the formula the tries started from. The paints are
// the current step's: a paint the colourist added to this step has no amount in the one before
// and must not be dropped from the tries.
engine::AddOnResult RunAddOn(const StepCalculation& c, const StepCalculationView& view,
                             const engine::CorrectionHooks& hooks, const engine::StepFormula& loaded,
                             engine::StepFormula& working, engine::StepAdditions& additions,
                             engine::StepVolumes& volumes, int step, engine::StepFormula& base) {
  const core::WorkRecord& w = core::WorkTable[c.job];
  PresetTonerColorants(core::WorkTable[c.job]);
  const engine::AddOnRequest addon = AddOnRequestOf(w, c.screen, loaded, working, volumes, step);
  base = addon.base;
  // The tablet window's poll says a calculation runs while the tries do, and the detail stage
  // from the fine phase on; the caller says done once the step and the candidates are stored.
  core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning);
  engine::AddOnHooks addon_hooks = EngineAddOnHooks(c.screen);
  engine::PanelThrottle throttle;
  // The closing caption shows the last try scored, which the throttle may have left unshown.
  engine::StepFormula last_try{};
  bool scored = false;
  addon_hooks.show = [&](int cycle, int count, const engine::StepFormula& f) {
    last_try = f, scored = true;
    if (!throttle.Due()) return;
    view.show_try(f, cycle, count);  // the panel counts from 1 itself
  };
  // The tries run one after the other on this thread, as the rest of the screen's correction does.
  if (view.add_on_start) view.add_on_start();
  const engine::AddOnResult result = engine::RunTonerAddOn(addon, addon_hooks);
  if (view.add_on_end) view.add_on_end(scored ? &last_try : nullptr);
  if (result.ran && result.chosen >= 0) {
    // The adopted try brings its own batch totals, before the additions are computed.
    const engine::AddOnTry& chosen = result.candidates[static_cast<std::size_t>(result.chosen)];
    working = chosen.formula;
    volumes = chosen.volumes;
    if (c.screen == engine::JobScreen::kWorkScreen) RefitTrialAdditives(engine::LayerPlan(w.CoatType), base, working);
    if (w.CorrectionType != 0 && step >= 1) hooks.batch_additions(working, loaded, additions, volumes);
  }
  return result;
}

// The work screen's candidates take the base formula's additives refitted to their own top
// layer: the base additives where neither the top additives nor the top colorants make 100 %,
// the top additives scaled to what the top colorants leave (all of it on the first when the
// base formula has none there).
void RefitCandidateAdditives(const engine::LayerPlan& plan, const engine::StepFormula& base,
                             const engine::StepFormula& f, core::OutputRecord& o) {
  const double top = std::min(plan.ColorantTotal(f, 1), 100.0);
  double base_top = 0;
  for (int i = 5; i < core::kExtraMaterials; ++i)
    if (base.additive_ids[i] != -1) base_top += base.additives[i];
  if (base_top != 100.0 && top != 100.0)
    for (int i = 0; i < 5; ++i) o.ExtraIds[i] = base.additive_ids[i], o.ExtraAmounts[i] = base.additives[i];
  if (base_top == 0.0) {
    o.ExtraIds[5] = base.additive_ids[5];
    o.ExtraAmounts[5] = static_cast<float>(100.0 - top);
    return;
  }
  for (int i = 5; i < core::kExtraMaterials; ++i) {
    o.ExtraIds[i] = base.additive_ids[i];
    o.ExtraAmounts[i] = static_cast<float>(base.additives[i] * (100.0 - top) / base_top);
  }
}

// The add-on's ranked candidates are kept as the work's correction candidates, on disk beside
// the formulation's. The screens go on showing the formulation candidates: they are put back
// as memory held them rather than read from disk, which has no place for their batch totals
// and the targets of edited entries.
void StoreCorrectionCandidates(const StepCalculation& c, const engine::StepFormula& base,
                               const engine::AddOnResult& result) {
  const core::WorkRecord& w = core::WorkTable[c.job];
  const bool screen_three = c.screen == engine::JobScreen::kScreenThree;
  // Nothing was tried: the correction file keeps the candidates of the last add-on that ran,
  // rather than taking the formulation's for add-on tries.
  if (result.refused || !result.ran) return;
  const std::vector<core::OutputRecord> shown(std::begin(core::OutputTable), std::end(core::OutputTable));
  const std::vector<core::AngleSpectra> targets(std::begin(core::CandidateTargetSpectra),
                                                std::end(core::CandidateTargetSpectra));
  const std::vector<core::TextureValues> textures(std::begin(core::CandidateTargetTexture),
                                                  std::end(core::CandidateTargetTexture));
  core::ClearOutputData(0);
  const engine::LayerPlan plan(w.CoatType);
  const int geometries = std::clamp(core::SlotGeometryCount(), 0, 10);
  const std::size_t n = std::min<std::size_t>(result.candidates.size(), core::kCorrectionOutputCount);
  for (std::size_t r = 0; r < n; ++r) {
    const engine::AddOnTry& t = result.candidates[r];
    core::OutputRecord& o = core::OutputTable[r];
    PredictStep(t.formula, o.PredictedSpectra);
    for (int g = 0; g < geometries; ++g) {
      const core::ColourTriple p = LabOf(o.PredictedSpectra[g]), target = LabOf(w.TargetSpectra[g]);
      for (int k = 0; k < 3; ++k) o.ColourValues[g][k] = p[k] - target[k];
      o.ColourValues[g][3] = core::DeltaEab(p, target);
    }
    if (TextureKindHasBands()) {
      const engine::ImageBandValues bands = PredictBands(t.formula);
      for (int a = 0; a < core::kImageAngles; ++a)
        for (int b = 0; b < engine::kImageBandCount; ++b) o.ImageStats.Rows[a][3][b] = bands[a][b];
    }
    if (TextureKindHasValues()) {
      const core::TextureValues texture = PredictTextureOf(t.formula);
      std::copy(texture.begin(), texture.end(), o.TextureValues);
    }
    o.Formula = t.formula.grouped;
    if (!screen_three) {
      o.Slots = t.formula.slots;
      RefitCandidateAdditives(plan, base, t.formula, o);
    }
    o.BatchTotals[0] = t.volumes.current_volume;
    o.BatchTotals[1] = t.volumes.base_current_volume;
  }
  core::AccessOutputData(c.job, core::kOutputWriteAll, 1);
  std::copy(shown.begin(), shown.end(), std::begin(core::OutputTable));
  std::copy(targets.begin(), targets.end(), std::begin(core::CandidateTargetSpectra));
  std::copy(textures.begin(), textures.end(), std::begin(core::CandidateTargetTexture));
}

// The additive rules of the coat type over the step's formula.
void ApplyAdditiveRules(int coat_type, bool two_cans, engine::StepFormula& working) {
  if (core::IsSlotCoatType(coat_type)) {
    engine::ApplySlotAdditiveRules(working.slots.Ids, working.slots.Amounts, working.slots.Layers,
                                   working.slots.Classes, working.additive_ids, working.additives, two_cans ? 1 : 0);
  } else if (core::IsGroupedCoatType(coat_type)) {
    // The rules read the coat type from the job: a three-coat or candy step has them per can.
    static constexpr int kFrom[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    std::int32_t abs_ids[6], met_ids[3], pearl_ids[3], flop_ids[3];
    double abs[6], met[3], pearl[3], flop[3];
    Split(working.grouped.Ids + kFrom[0], abs_ids);
    Split(working.grouped.Ids + kFrom[1], met_ids);
    Split(working.grouped.Ids + kFrom[2], pearl_ids);
    Split(working.grouped.Ids + kFrom[3], flop_ids);
    Split(working.grouped.Amounts + kFrom[0], abs);
    Split(working.grouped.Amounts + kFrom[1], met);
    Split(working.grouped.Amounts + kFrom[2], pearl);
    Split(working.grouped.Amounts + kFrom[3], flop);
    engine::ApplyAdditiveRules(abs_ids, abs, met_ids, met, pearl_ids, pearl, flop_ids, flop, working.additive_ids,
                               working.additives, 0);
    std::copy(std::begin(abs), std::end(abs), working.grouped.Amounts + kFrom[0]);
    std::copy(std::begin(met), std::end(met), working.grouped.Amounts + kFrom[1]);
    std::copy(std::begin(pearl), std::end(pearl), working.grouped.Amounts + kFrom[2]);
    std::copy(std::begin(flop), std::end(flop), working.grouped.Amounts + kFrom[3]);
  }
}

// The candidate becomes the first step, its prediction standing for the step's colour.
// Returns the step the calculation works on.
int TakeCandidateAsFirstStep(int job, int candidate, int step, const core::WorkRecord& w) {
  if (step == -1 || (step == 0 && core::HistoryTable[0].TrialKind != 2)) {
    step = core::CurrentHistoryStep = 0;
    core::HistoryRecord& h0 = core::HistoryTable[0];
    const core::OutputRecord& o = core::OutputTable[candidate];
    h0.TrialSpectra = o.PredictedSpectra;
    StoreColourValues(h0, w.TargetSpectra);
    h0.StepInt16 = 1;
    h0.TrialKind = 2;
    StoreStepFormula(StepFormulaOf(o), h0);
    h0.StepValue = candidate;  // the step records the candidate it holds
    core::AccessHistoryData(job, 0, core::kHistoryWrite);
  }
  return step;
}

engine::StepVolumes StartingVolumes(const StepCalculation& c, core::WorkRecord& w, core::HistoryRecord& h, int step,
                                    engine::CorrectionMode mode) {
  engine::StepVolumes volumes = VolumesOf(h);
  const bool two = c.two_cans;
  engine::StartStepVolumes(step, mode, {engine::BatchSize(w), two ? engine::BaseBatchSize(w) : 0.0}, volumes,
                           &engine::AdjustBatchAmount);
  // The first step holds what the page offers for each can.
  if (step == 0) {
    volumes.current_volume = c.shown_target_volume;
    if (two) volumes.base_current_volume = c.shown_base_target_volume;
  }
  return volumes;
}

// The step's own entries with the amounts it starts from: the step before, or the candidate
// at the first step; an empty entry weighs nothing.
engine::StepFormula StartingFormula(const core::HistoryRecord& h, int step, int candidate) {
  engine::StepFormula loaded = StepFormulaOf(h);
  const engine::StepFormula from =
      step >= 1 ? StepFormulaOf(core::HistoryTable[step - 1]) : StepFormulaOf(core::OutputTable[candidate]);
  for (int i = 0; i < core::kGroupedSlots; ++i)
    loaded.grouped.Amounts[i] = loaded.grouped.Ids[i] != -1 ? from.grouped.Amounts[i] : 0.0;
  for (int i = 0; i < core::kSlotCount; ++i)
    loaded.slots.Amounts[i] = loaded.slots.Ids[i] != -1 ? from.slots.Amounts[i] : 0.0;
  for (int i = 0; i < core::kExtraMaterials; ++i)
    loaded.additives[i] = loaded.additive_ids[i] != -1 ? from.additives[i] : 0.0f;
  return loaded;
}

// The optics' base data when they changed, and the job's reference data evaluated again for
// every correction: the step before, or the candidate at the first step. An unset colorant
// ratio becomes the loaded formula's base total and stays so.
void PrepareCorrectionData(int job, int step, core::WorkRecord& w, const engine::StepFormula& loaded) {
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  core::ReferenceCorrectionSwitch.store(0);
  core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(job, step >= 1 ? 0 : 5) != 0 ? 1 : 0);
  if (engine::JobRatioPercent(w) == 0)
    engine::JobRatioPercent(w) = engine::LayerPlan(w.CoatType).ColorantTotal(loaded, 0);
}

// The request keeps pointers to `loaded` and `step_zero`: both must outlive the correction.
engine::CorrectionRequest CorrectionRequestOf(const StepCalculation& c, core::WorkRecord& w, int step,
                                              engine::CorrectionMode mode, const engine::StepFormula& loaded,
                                              const engine::StepFormula& step_zero) {
  engine::CorrectionRequest request;
  request.coat_type = w.CoatType;
  request.step = step;
  request.mode = mode;
  request.append_kind = w.AppendMode;
  request.target_volume = engine::BatchSize(w);
  request.base_target_volume = engine::BaseBatchSize(w);
  request.loaded = &loaded;
  request.step_zero = &step_zero;
  request.previous = &loaded;
  request.screen = c.screen;
  // The job's initial-charge check is the work's warning word, as in the weighing edition.
  request.initial_charge_check = w.WarningMessage == 1;
  return request;
}

// The corrected step on file: its formula as the paint line's rules leave it, its additions,
// volumes, colour and appearance.
void StoreCorrectedStep(const StepCalculation& c, int step, engine::CorrectionMode mode,
                        const engine::CorrectionHooks& hooks, engine::StepFormula& working,
                        const engine::StepFormula& loaded, engine::StepAdditions& additions,
                        engine::StepVolumes& volumes, bool adopted_add_on) {
  core::WorkRecord& w = core::WorkTable[c.job];
  core::HistoryRecord& h = core::HistoryTable[step];
  h.TrialKind = 1;
  ApplyAdditiveRules(w.CoatType, c.two_cans, working);
  // A correction of an append job is weighed as its additions, worked out from the formula as
  // the paint line's rules left it whichever search corrected it; a simple scale-up keeps the
  // additions of its own rule, which come to the same.
  const bool scale_up =
      mode == engine::CorrectionMode::kAppend && w.AppendMode == static_cast<int>(engine::AppendKind::kSimpleScaleUp);
  if (w.CorrectionType != 0 && step >= 1 && !scale_up) hooks.batch_additions(working, loaded, additions, volumes);
  StoreStepFormula(working, h);
  StoreStepAdditions(additions, h);
  StoreVolumes(volumes, h);
  PredictStep(working, h.TrialSpectra);
  StoreColourValues(h, w.TargetSpectra);
  // The step's appearance is that of its corrected formula, not of the one the page held
  // before. Texture values need a target texture to be worth predicting, except for an
  // adopted add-on candidate, which always carries them.
  if (TextureKindHasBands()) {
    const engine::ImageBandValues bands = PredictBands(working);
    for (int a = 0; a < core::kImageAngles; ++a)
      for (int b = 0; b < engine::kImageBandCount; ++b) h.ImageStats.Rows[a][3][b] = bands[a][b];
  }
  if (TextureKindHasValues() && (w.TextureValues[core::kTextureSg15] != 0 || adopted_add_on)) {
    const core::TextureValues texture = PredictTextureOf(working);
    std::copy(texture.begin(), texture.end(), std::begin(h.TextureValues));
  }
  core::AccessHistoryData(c.job, step, core::kHistoryWrite);
}

}  // namespace

engine::CorrectionStatus RunStepCalculation(const StepCalculation& c, const StepCalculationView& view) {
  const int job = c.job;
  const int candidate = c.candidate;
  core::WorkRecord& w = core::WorkTable[job];
  const int saved_mode = w.CorrectionType;
  core::AccessTargetData(job, core::kTargetWrite);

  // The first calculation of an append job runs as a remake. The switch stays in memory: a
  // run that never ends must not leave the work on file as a remake job.
  int step = core::CurrentHistoryStep;
  if (step <= 0 && w.CorrectionType == 1) w.CorrectionType = 0;
  auto restore_mode = [&] {
    if (w.CorrectionType != saved_mode) {
      w.CorrectionType = saved_mode;
      core::AccessTargetData(job, core::kTargetWrite);
    }
  };

  step = TakeCandidateAsFirstStep(job, candidate, step, w);
  core::HistoryRecord& h = core::HistoryTable[step];
  const engine::CorrectionMode mode = w.CorrectionType >= 0 && w.CorrectionType <= 2
                                          ? static_cast<engine::CorrectionMode>(w.CorrectionType)
                                          : engine::CorrectionMode::kNone;
  const bool two = c.two_cans;
  engine::StepVolumes volumes = StartingVolumes(c, w, h, step, mode);
  engine::StepFormula loaded = StartingFormula(h, step, candidate);
  PrepareCorrectionData(job, step, w, loaded);
  const engine::StepFormula step_zero = StepFormulaOf(core::HistoryTable[0]);
  // The mean is taken from the step before, and a geometry the step itself lacks is not filled
  // in from there first: the copy would change no figure of a run that ends, whose prediction
  // replaces every geometry of the step, and would leave a run that stops or finds nothing
  // with a step whose colour is partly the earlier trial's, stored as its own.
  const core::AngleSpectra& reference =
      step >= 1 ? core::HistoryTable[step - 1].TrialSpectra : core::OutputTable[candidate].PredictedSpectra;
  const double before = MeanDifference(w.TargetSpectra, reference);

  const engine::CorrectionRequest request = CorrectionRequestOf(c, w, step, mode, loaded, step_zero);
  engine::StepFormula working = loaded;
  engine::StepAdditions additions = StepAdditionsOf(h);
  const engine::FlopFiller filler =
      engine::PlaceDefaultFlopColorant(c.screen, w.CoatType, core::StdTiO2Index, core::FfLayerRole, working);
  // A new formulation of the work screen takes the paint line's base paints.
  if (two && (mode == engine::CorrectionMode::kRemake || step == 0)) {
    SelectCalculationColorants(w);
    // The selection goes on file with the job, which keeps its own mode there.
    const int running = w.CorrectionType;
    w.CorrectionType = saved_mode;
    core::AccessTargetData(job, core::kTargetWrite);
    w.CorrectionType = running;
  }
  const engine::CorrectionHooks hooks = EngineCorrectionHooks();
  if (view.reference) view.reference(loaded);
  // An append's search would draw this same panel again: nothing on it changes before then.
  view.progress(0);
  // The correction by correction type, and the add-on below, are called as such: no other
  // window asks which of the two a calculation ran, so no per-work word records it.
  const engine::CorrectionStatus status = engine::CorrectStepByType(request, hooks, working, additions, volumes);
  if (status != engine::CorrectionStatus::kDone) {
    // A refused correction stores nothing and leaves the step as it was.
    restore_mode();
    return status;
  }
  core::AngleSpectra after_spectra{};
  PredictStep(working, after_spectra);
  const double after = MeanDifference(w.TargetSpectra, after_spectra);
  view.pause();

  engine::AddOnResult add_on_result;
  engine::StepFormula add_on_base;
  const bool add_on = engine::TonerAddOnRuns(c.automatic_add_on, core::IsSolid(w.CoatType), before, after);
  // Once the add-on has started, the poll sees it running until the step and its correction
  // candidates are on file, whichever way the calculation ends.
  struct DoneAtExit {
    bool armed = false;
    ~DoneAtExit() {
      if (armed) core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release);
    }
  } done_at_exit;
  if (add_on) {
    done_at_exit.armed = true;
    // After the add-on the job is taken up as it stands: an unset batch becomes 1000 g before
    // the additions are worked out.
    if (engine::BatchSize(w) == 0) engine::BatchSize(w) = 1000.0;
    add_on_result = RunAddOn(c, view, hooks, loaded, working, additions, volumes, step, add_on_base);
  }
  view.progress(1);
  engine::RemoveFlopFiller(filler, working);

  StoreCorrectedStep(c, step, mode, hooks, working, loaded, additions, volumes, add_on_result.chosen >= 0);
  if (add_on) {
    StoreCorrectionCandidates(c, add_on_base, add_on_result);
    // A solid job also goes back to the candidate its first step came from, not to candidate
    // 0: the labels and sheets printed next name that candidate's model and comment.
    ShowReloadedJob(w);
  }
  restore_mode();
  return engine::CorrectionStatus::kDone;
}

void RecalculateStep(int step, bool drop_emptied, int slot, bool two_cans) {
  // Without a step there is nothing of the job's to recalculate or store.
  if (step < 0 || step >= core::kHistorySteps) return;
  const int job = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[job];
  core::HistoryRecord& h = core::HistoryTable[step];
  if (drop_emptied) {
    if (core::IsThreeCoat(w.CoatType)) {
      if (h.Formula.Amounts[core::kFlopSlot0] == 0.0) h.Formula.Ids[core::kFlopSlot0] = -1;
    } else if (core::IsThreeCoatVariant(w.CoatType) && slot >= 0 && slot < core::kSlotCount &&
               h.Slots.Amounts[slot] == 0.0) {
      h.Slots.Ids[slot] = -1;
      h.Slots.Layers[slot] = 0;
      h.Slots.Classes[slot] = 0;
    }
  }
  h.TrialKind = 1;
  engine::StepFormula f = StepFormulaOf(h);
  // Only the two-can types are predicted here; any other keeps the colour the step had.
  if (core::IsLayeredGrouped(w.CoatType) || core::IsWorkSlotCoatType(w.CoatType)) {
    ApplyAdditiveRules(w.CoatType, two_cans, f);
    StoreStepFormula(f, h);
    PredictStep(f, h.TrialSpectra);
  }
  // An appended step is weighed as its additions to the step before; the first has none before it.
  if (w.CorrectionType != 0 && step >= 1) {
    engine::StepAdditions additions = StepAdditionsOf(h);
    engine::StepVolumes volumes = VolumesOf(h);
    BatchAdditions(f, StepFormulaOf(core::HistoryTable[step - 1]), additions, volumes);
    StoreStepAdditions(additions, h);
    StoreVolumes(volumes, h);
  }
  StoreColourValues(h, w.TargetSpectra);
  core::AccessHistoryData(job, step, core::kHistoryWrite);
}

}  // namespace app::touch
